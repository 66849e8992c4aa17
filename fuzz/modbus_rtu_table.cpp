// The reader of "ModbusM_SetAccess.xml": the editor shows the file as at every showing,
// checks every row as OK does and saves; what it saved reads back as it held.

#include "fuzz/FuzzTableFile.h"

#include "app/tables/fieldbus/modbus/USetAccess.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ReplayTableFile<TFSetAccess>(data, size, QStringLiteral("ModbusM_SetAccess.xml"), SetAccess_File());
    return 0;
}
