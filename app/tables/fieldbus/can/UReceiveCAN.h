#pragma once

#include "app/tables/fieldbus/can/CANFrameEditor.h"

// The CAN receive table: the frames the gateway listens for on a plain CAN
// bus, with the input data-area position (0..1999) of each data byte;
// stored in "CAN_Rec_Frames.xml", rows under the root.
class TFReceiveCAN : public TCANFrameEditor {
public:
    explicit TFReceiveCAN(QWidget* parent = nullptr);
    ~TFReceiveCAN() override;

    TExColumnGrid* ACG_CAN_Receive() const { return Grid(0); }

protected:
    QString FilePath() const override;
};

// The file as the editor reads and writes it.
const TableFile& ReceiveCAN_File();

extern TFReceiveCAN* FReceiveCAN;
