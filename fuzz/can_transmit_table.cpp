// The reader of "CAN_Send_Frames.xml": the editor shows the file as at every showing,
// checks every row as OK does and saves; what it saved reads back as it held.

#include "fuzz/FuzzTableFile.h"

#include "app/tables/fieldbus/can/UTransmitCAN.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ReplayTableFile<TFTransmitCAN>(data, size, QStringLiteral("CAN_Send_Frames.xml"), TransmitCAN_File());
    return 0;
}
