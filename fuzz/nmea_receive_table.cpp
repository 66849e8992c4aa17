// The reader of "NMEA_Rec_Frames.xml": the editor shows the file as at every showing, checks
// every row as OK does and saves; what it saved reads back as it held.

#include "fuzz/FuzzTableFile.h"

#include "app/tables/fieldbus/nmea2000/UReceiveNMEA.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ReplayTableFile<TFReceiveNMEA>(data, size, QStringLiteral("NMEA_Rec_Frames.xml"), ReceiveNMEA_File());
    return 0;
}
