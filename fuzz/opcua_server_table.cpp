// The reader of "OPC_UA_Server.xml": the editor shows the file as at every showing,
// locks the Length cells by type, checks the positions as OK does and saves; what it
// saved reads back as it held.

#include "fuzz/FuzzTableFile.h"

#include "app/tables/network/opcua/UOPC_UA_Server_Access.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ReplayTableFile<TFOPC_UA_Server_Access>(data, size, QStringLiteral("OPC_UA_Server.xml"),
                                                  OPC_UA_Server_File());
    return 0;
}
