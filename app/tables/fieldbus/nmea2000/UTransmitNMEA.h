#pragma once

#include "app/tables/fieldbus/j1939/FrameTableEditor.h"

// The NMEA 2000 transmit table: the frames the gateway sends, their byte counts within the output data
// area (NUM_BYTE_OUT bytes) and when each is sent; stored in "NMEA_Send_Frames.xml" under the same
// root name as the receive file, rows up to the first empty Priority.
class TFTransmitNMEA : public TFrameTableEditor {
public:
    explicit TFTransmitNMEA(QWidget* parent = nullptr);
    ~TFTransmitNMEA() override;

    bool Controllo_dati() override;

    int NUM_BYTE_OUT = 512;

protected:
    void PrepareTables() override;
    QString FilePath() const override;
};

// The file as the editor reads and writes it.
const TableFile& TransmitNMEA_File();

extern TFTransmitNMEA* FTransmitNMEA;
