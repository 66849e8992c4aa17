// The reader of "DMX_Default_Values.xml": the editor shows the file as at every showing, checks
// every row as OK does and saves; what it saved reads back as it held.

#include "fuzz/FuzzTableFile.h"

#include "app/tables/fieldbus/dmx/UDMXDefVal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ReplayTableFile<TFDMXDefVal>(data, size, QStringLiteral("DMX_Default_Values.xml"), DMXDefVal_File());
    return 0;
}
