// The reader of "ModbusTCPM_SetAccess.xml": the editor shows the file as at every showing,
// checks every row as OK does and saves; what it saved reads back as it held.

#include "fuzz/FuzzTableFile.h"

#include "app/tables/fieldbus/modbus/UModbus_TCP_Master_Set_Access.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ReplayTableFile<TFModbus_TCP_Master_Set_Access>(data, size, QStringLiteral("ModbusTCPM_SetAccess.xml"), Modbus_TCP_Master_File());
    return 0;
}
