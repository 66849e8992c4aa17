// The reader of "KNX_SetAccess.xml": the editor shows the file as at every showing,
// checks every row as OK does and saves; what it saved reads back as it held.

#include "fuzz/FuzzTableFile.h"

#include "app/tables/fieldbus/knx/UKNXAccess.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ReplayTableFile<TFKNXAccess>(data, size, QStringLiteral("KNX_SetAccess.xml"), KNXAccess_File());
    return 0;
}
