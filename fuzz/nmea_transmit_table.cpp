// The reader of "NMEA_Send_Frames.xml": the editor shows the file as at every showing, checks
// every row as OK does and saves; what it saved reads back as it held.

#include "fuzz/FuzzTableFile.h"

#include "app/tables/fieldbus/nmea2000/UTransmitNMEA.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ReplayTableFile<TFTransmitNMEA>(data, size, QStringLiteral("NMEA_Send_Frames.xml"), TransmitNMEA_File());
    return 0;
}
