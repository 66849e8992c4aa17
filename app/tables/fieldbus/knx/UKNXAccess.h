#pragma once

#include "app/tables/common/TableEditorFrame.h"

// The KNX access table: the KNX telegrams the gateway exchanges, each by its
// source and destination address, APCI, priority and format, when it is sent,
// and where its data lie in the gateway's data array (Max_Num_Byte bytes);
// stored in "KNX_SetAccess.xml" under the section "KNX_in_Write". A loaded
// Priority that is none of the four items shows "Normal".
class TFKNXAccess : public TableEditorFrame {
public:
    explicit TFKNXAccess(QWidget* parent = nullptr);
    ~TFKNXAccess() override;

    bool Controllo_dati() override;
    TExColumnGrid* ACG_KNX_in_Write() const { return Grid(0); }

    int Max_Num_Byte = 1500;

protected:
    void PrepareTables() override;
    void RowLoaded(int grid, int row, const platform::XmlElement& element) override;
    QString FilePath() const override;
};

// The file as the editor reads and writes it.
const TableFile& KNXAccess_File();

extern TFKNXAccess* FKNXAccess;
