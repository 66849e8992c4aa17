// The reader of "J1939_Send_Frames.xml": the editor shows the file as at every showing, checks
// every row as OK does and saves; what it saved reads back as it held.

#include "fuzz/FuzzTableFile.h"

#include "app/tables/fieldbus/j1939/UTransmitJ1939.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ReplayTableFile<TFTransmitJ1939>(data, size, QStringLiteral("J1939_Send_Frames.xml"), TransmitJ1939_File());
    return 0;
}
