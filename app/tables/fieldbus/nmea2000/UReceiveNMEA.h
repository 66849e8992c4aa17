#pragma once

#include "app/tables/fieldbus/j1939/FrameTableEditor.h"

// The NMEA 2000 receive table: the frames the gateway captures from the bus and which of their bytes
// go into the input data area (NUM_BYTE_IN bytes); stored in "NMEA_Rec_Frames.xml", rows under the
// root, keyed by the PGN.
class TFReceiveNMEA : public TFrameTableEditor {
public:
    explicit TFReceiveNMEA(QWidget* parent = nullptr);
    ~TFReceiveNMEA() override;

    bool Controllo_dati() override;

    int NUM_BYTE_IN = 512;

protected:
    void PrepareTables() override;
    QString FilePath() const override;
};

// The file as the editor reads and writes it.
const TableFile& ReceiveNMEA_File();

extern TFReceiveNMEA* FReceiveNMEA;
