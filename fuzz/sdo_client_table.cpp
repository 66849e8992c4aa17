// The reader of "SDO_Client_CANopen.xml": the editor shows the file as at
// every showing, checks every row as OK does and saves; what it saved reads
// back as it held.

#include "fuzz/FuzzTableFile.h"

#include "app/tables/fieldbus/canopen/USet_SDO_Client_Access.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ReplayTableFile<TFSet_SDO_Client_Access>(data, size, QStringLiteral("SDO_Client_CANopen.xml"),
                                                   SDO_Client_CANopen_File());
    return 0;
}
