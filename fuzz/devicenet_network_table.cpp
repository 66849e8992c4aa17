// The reader of "DNETM_Net.xml": the editor shows the file as at every showing, checks
// every row as OK does and saves; what it saved reads back as it held.

#include "fuzz/FuzzTableFile.h"

#include "app/tables/fieldbus/devicenet/UDNet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ReplayTableFile<TFDNet>(data, size, QStringLiteral("DNETM_Net.xml"), DNet_File());
    return 0;
}
