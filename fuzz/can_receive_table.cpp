// The reader of "CAN_Rec_Frames.xml": the editor shows the file as at every showing,
// checks every row as OK does and saves; what it saved reads back as it held.

#include "fuzz/FuzzTableFile.h"

#include "app/tables/fieldbus/can/UReceiveCAN.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ReplayTableFile<TFReceiveCAN>(data, size, QStringLiteral("CAN_Rec_Frames.xml"), ReceiveCAN_File());
    return 0;
}
