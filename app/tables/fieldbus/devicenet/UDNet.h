#pragma once

#include "app/tables/common/TableEditorFrame.h"

// The DeviceNet network: the slaves of the gateway's DeviceNet master, up to
// 64, each with its node ID and its numbers of input and output bytes;
// stored in "DNETM_Net.xml", rows under the root. The table ends at the first
// ID cell that is empty as it stands (a blank counts as an ID), and there is
// no Enable column: every row above it is checked and written.
class TFDNet : public TableEditorFrame {
public:
    explicit TFDNet(QWidget* parent = nullptr);
    ~TFDNet() override;

    bool Controllo_dati() override;
    TExColumnGrid* ESG() const { return Grid(0); }

protected:
    QString FilePath() const override;
};

// The file as the editor reads and writes it.
const TableFile& DNet_File();

extern TFDNet* FDNet;
