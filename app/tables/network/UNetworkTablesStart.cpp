/*
 * Creates the editor windows for the network protocol tables, keeps them in global pointers and
 * registers them with the shell's window registry; a second function deletes them again. Creation
 * follows one pattern: make the form, store it in its global, then register it under that global's
 * name with a callback that sets its language texts. Two export functions are registered as
 * commands, with no window of their own. The globals are the state both functions share, so a
 * window added to the first needs its delete and reset in the second.
 */
#include "app/tables/network/UNetworkTablesStart.h"

#include "app/shell/WindowRegistry.h"
#include "app/tables/network/bacnet/UBACnetAccess.h"
#include "app/tables/network/bacnet/UBACnetSlaveSetAccess.h"
#include "app/tables/network/bacnet/UBACnet_EDE_File.h"
#include "app/tables/network/bacnet/UBACnet_Eng_Unit.h"
#include "app/tables/network/iec61850/UIEC61850_Variables.h"
#include "app/tables/network/iec61850/UIEC_61850_Access.h"
#include "app/tables/network/bacnet/UImportEDEFile.h"
#include "app/tables/network/lorawan/ULoRa_Set_Access.h"
#include "app/tables/network/opcua/UOPC_UA_Add_Server.h"
#include "app/tables/network/opcua/UOPC_UA_Client_Access.h"
#include "app/tables/network/opcua/UOPC_UA_Scan_Server.h"
#include "app/tables/network/opcua/UOPC_UA_Server_Access.h"
#include "app/tables/network/mqtt/UMQTT_Set_Topic.h"
#include "app/tables/network/mqtt/UTopicTemplate.h"
#include "app/tables/network/tls/UTLS_Server_Known_Cert.h"
#include "app/tables/network/s7/US7_Protocol_Set_Access.h"
#include "app/tables/network/snmp/USNMPManagerAccess.h"
#include "app/tables/network/snmp/USNMP_MIB.h"
#include "app/tables/network/snmp/USNMP_Trap_Access.h"

// Call this once for each later Destroy_Network_Table_Windows: a second call in between would
// overwrite the globals, and the earlier forms could no longer be deleted through them.
void Create_Network_Table_Windows()
{
    FLoRa_Set_Access = platform::CreateForm<TFLoRa_Set_Access>();
    // The entry is built from the global's value at this moment, so the form has to be created
    // first. The lambda captures nothing and reads the global again when it is called, so it must
    // not run after Destroy_Network_Table_Windows has set that global to null.
    Register_Window(QStringLiteral("FLoRa_Set_Access"),
                    {FLoRa_Set_Access, [] { FLoRa_Set_Access->Set_Lang(); }, {}, {}, {}});
    FBACnet_Eng_Unit = platform::CreateForm<TFBACnet_Eng_Unit>();
    // The key is a plain string that the compiler does not compare with the variable, so renaming
    // a global means changing its string by hand to keep the two equal.
    Register_Window(QStringLiteral("FBACnet_Eng_Unit"),
                    {FBACnet_Eng_Unit, [] { FBACnet_Eng_Unit->Set_Lang(); }, {}, {}, {}});
    FBACnetSlaveSetAccess = platform::CreateForm<TFBACnetSlaveSetAccess>();
    Register_Window(QStringLiteral("FBACnetSlaveSetAccess"),
                    {FBACnetSlaveSetAccess, [] { FBACnetSlaveSetAccess->Set_Lang(); }, {}, {}, {}});
    // A command hands over the function itself, uncalled. No form belongs to it, so
    // Destroy_Network_Table_Windows has no counterpart for this line.
    Register_Command(QStringLiteral("Export_EDE_File"), Export_EDE_File);
    FBACnetAccess = platform::CreateForm<TFBACnetAccess>();
    Register_Window(QStringLiteral("FBACnetAccess"), {FBACnetAccess, [] { FBACnetAccess->Set_Lang(); }, {}, {}, {}});
    FImportEDEFile = platform::CreateForm<TFImportEDEFile>();
    Register_Window(QStringLiteral("FImportEDEFile"),
                    {FImportEDEFile, [] { FImportEDEFile->Set_Lang(); }, {}, {}, {}});
    FIEC_61850_Access = platform::CreateForm<TFIEC_61850_Access>();
    Register_Window(QStringLiteral("FIEC_61850_Access"),
                    {FIEC_61850_Access, [] { FIEC_61850_Access->Set_Lang(); }, {}, {}, {}});
    FIEC61850_Variables = platform::CreateForm<TFIEC61850_Variables>();
    Register_Window(QStringLiteral("FIEC61850_Variables"),
                    {FIEC61850_Variables, [] { FIEC61850_Variables->Set_Lang(); }, {}, {}, {}});
    FTLS_Server_Known_Cert = platform::CreateForm<TFTLS_Server_Known_Cert>();
    Register_Window(QStringLiteral("FTLS_Server_Known_Cert"),
                    {FTLS_Server_Known_Cert, [] { FTLS_Server_Known_Cert->Set_Lang(); }, {}, {}, {}});
    FMQTT_Set_Topic = platform::CreateForm<TFMQTT_Set_Topic>();
    Register_Window(QStringLiteral("FMQTT_Set_Topic"),
                    {FMQTT_Set_Topic, [] { FMQTT_Set_Topic->Set_Lang(); }, {}, {}, {}});
    FTopicTemplate = platform::CreateForm<TFTopicTemplate>();
    Register_Window(QStringLiteral("FTopicTemplate"),
                    {FTopicTemplate, [] { FTopicTemplate->Set_Lang(); }, {}, {}, {}});
    FOPC_UA_Add_Server = platform::CreateForm<TFOPC_UA_Add_Server>();
    Register_Window(QStringLiteral("FOPC_UA_Add_Server"),
                    {FOPC_UA_Add_Server, [] { FOPC_UA_Add_Server->Set_Lang(); }, {}, {}, {}});
    FOPC_UA_Client_Access = platform::CreateForm<TFOPC_UA_Client_Access>();
    Register_Window(QStringLiteral("FOPC_UA_Client_Access"),
                    {FOPC_UA_Client_Access, [] { FOPC_UA_Client_Access->Set_Lang(); }, {}, {}, {}});
    FOPC_UA_Scan_Server = platform::CreateForm<TFOPC_UA_Scan_Server>();
    Register_Window(QStringLiteral("FOPC_UA_Scan_Server"),
                    {FOPC_UA_Scan_Server, [] { FOPC_UA_Scan_Server->Set_Lang(); }, {}, {}, {}});
    FOPC_UA_Server_Access = platform::CreateForm<TFOPC_UA_Server_Access>();
    Register_Window(QStringLiteral("FOPC_UA_Server_Access"),
                    {FOPC_UA_Server_Access, [] { FOPC_UA_Server_Access->Set_Lang(); }, {}, {}, {}});
    FS7_Protocol_Set_Access = platform::CreateForm<TFS7_Protocol_Set_Access>();
    Register_Window(QStringLiteral("FS7_Protocol_Set_Access"),
                    {FS7_Protocol_Set_Access, [] { FS7_Protocol_Set_Access->Set_Lang(); }, {}, {}, {}});
    FSNMPManagerAccess = platform::CreateForm<TFSNMPManagerAccess>();
    Register_Window(QStringLiteral("FSNMPManagerAccess"),
                    {FSNMPManagerAccess, [] { FSNMPManagerAccess->Set_Lang(); }, {}, {}, {}});
    FSNMP_Trap_Access = platform::CreateForm<TFSNMP_Trap_Access>();
    Register_Window(QStringLiteral("FSNMP_Trap_Access"),
                    {FSNMP_Trap_Access, [] { FSNMP_Trap_Access->Set_Lang(); }, {}, {}, {}});
    Register_Command(QStringLiteral("Export_SNMP_MIB"), Export_SNMP_MIB);
}

// Deleting a null pointer does nothing in C++, so with each global reset after its delete a second
// call has no effect. The order is not the reverse of creation: FBACnet_Eng_Unit, for example, is
// created before FBACnetAccess and also deleted before it. A form's destructor should therefore
// not count on another of these forms still existing.
void Destroy_Network_Table_Windows()
{
    delete FOPC_UA_Server_Access;
    // The reset lets a later null test see that the window is gone instead of finding the address
    // of a deleted object.
    FOPC_UA_Server_Access = nullptr;
    delete FOPC_UA_Scan_Server;
    FOPC_UA_Scan_Server = nullptr;
    delete FOPC_UA_Client_Access;
    FOPC_UA_Client_Access = nullptr;
    delete FOPC_UA_Add_Server;
    FOPC_UA_Add_Server = nullptr;
    delete FTopicTemplate;
    FTopicTemplate = nullptr;
    delete FMQTT_Set_Topic;
    FMQTT_Set_Topic = nullptr;
    delete FTLS_Server_Known_Cert;
    FTLS_Server_Known_Cert = nullptr;
    delete FSNMPManagerAccess;
    FSNMPManagerAccess = nullptr;
    delete FS7_Protocol_Set_Access;
    FS7_Protocol_Set_Access = nullptr;
    delete FIEC61850_Variables;
    FIEC61850_Variables = nullptr;
    delete FImportEDEFile;
    FImportEDEFile = nullptr;
    delete FBACnetSlaveSetAccess;
    FBACnetSlaveSetAccess = nullptr;
    delete FBACnet_Eng_Unit;
    FBACnet_Eng_Unit = nullptr;
    delete FBACnetAccess;
    FBACnetAccess = nullptr;
    delete FLoRa_Set_Access;
    FLoRa_Set_Access = nullptr;
    delete FSNMP_Trap_Access;
    FSNMP_Trap_Access = nullptr;
    delete FIEC_61850_Access;
    FIEC_61850_Access = nullptr;
}
