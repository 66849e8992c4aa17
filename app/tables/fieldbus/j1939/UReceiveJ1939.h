#pragma once

#include "app/tables/fieldbus/j1939/FrameTableEditor.h"

// The J1939 receive table: the frames the gateway captures from the bus and
// which of their bytes go into the input data area (NUM_BYTE_IN bytes);
// stored in "J1939_Rec_Frames.xml", rows under the root, keyed by the PGN.
class TFReceiveJ1939 : public TFrameTableEditor {
public:
    explicit TFReceiveJ1939(QWidget* parent = nullptr);
    ~TFReceiveJ1939() override;

    bool Controllo_dati() override;

    int NUM_BYTE_IN = 1440;

protected:
    void PrepareTables() override;
    QString FilePath() const override;
};

// The file as the editor reads and writes it.
const TableFile& ReceiveJ1939_File();

extern TFReceiveJ1939* FReceiveJ1939;
