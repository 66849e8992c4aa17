#pragma once

#include "app/tables/fieldbus/can/CANFrameEditor.h"

// The CAN transmit table: the frames the gateway sends on a plain CAN bus,
// when it sends them (on a data change, on command, on its timer) and the
// output data-area position (0..3399) each data byte is taken from; stored
// in "CAN_Send_Frames.xml", rows under the root. A file without Time gives
// "0" to a row sent on its timer.
class TFTransmitCAN : public TCANFrameEditor {
public:
    explicit TFTransmitCAN(QWidget* parent = nullptr);
    ~TFTransmitCAN() override;

    TExColumnGrid* ACG_CAN_Transmit() const { return Grid(0); }

protected:
    void RowLoaded(int grid, int row, const platform::XmlElement& element) override;
    QString FilePath() const override;
};

// The file as the editor reads and writes it.
const TableFile& TransmitCAN_File();

extern TFTransmitCAN* FTransmitCAN;
