// The open configuration the readers of project files work in: a project
// folder in the scratch folder with the file paths set, the built-in texts
// loaded, and boxes answered at once (a warning or fault box is a sound
// result for a fuzz input).
#pragma once

#include "fuzz/FuzzSupport.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "platform/ui/window/ModalSeams.h"

#include <QDir>

namespace fuzz {

// Fills globals that hold for the whole process, so one call serves every input: the targets make
// it inside a static initialiser, after EnsureApplication and before the form that reads these
// paths is created.
inline void OpenScratchProject()
{
    // Installed ahead of the other steps, so the hook is already in place for whatever they
    // report.
    platform::SetModalFailureHook([](const QString&) {});
    Load_Default_Texts();
    SW_Code = QStringLiteral("SVX91");
    // Has no trailing slash, because each name appended below brings its own. It must stay in step
    // with the "PROJECTS/Plant/" prefix that targets pass to PutFile, or the input lands where no
    // reader looks.
    Path_Project = ScratchFolder() + QStringLiteral("/PROJECTS/Plant");
    // mkpath also makes the missing parents, so the project folder itself comes into being here.
    QDir().mkpath(Path_Project + QStringLiteral("/bin"));
    // Only paths are set from here on; no file is created. PutFile("PROJECTS/Plant/ParGen.xml",
    // ...) writes exactly the file this path names, while a table whose file no target has put
    // stays absent on disk.
    File_ParGen = Path_Project + QStringLiteral("/ParGen.xml");
    File_LoRaWAN_SetAccess = Path_Project + QStringLiteral("/LoRaWAN_SetAccess.xml");
    File_SNMP_Trap = Path_Project + QStringLiteral("/SNMP_Trap.xml");
    File_BACnet_Slave_SetAccess = Path_Project + QStringLiteral("/BACnet_Slave_SetAccess.xml");
    File_SNMP_Manager = Path_Project + QStringLiteral("/SNMP_Manager.xml");
    File_S7_Protocol = Path_Project + QStringLiteral("/S7_Protocol.xml");
    File_IEC61850_Variables = Path_Project + QStringLiteral("/IEC61850_Variables.xml");
    File_PDO_CANopen = Path_Project + QStringLiteral("/PDO_CANopen.xml");
    File_SDO_Client_CANopen = Path_Project + QStringLiteral("/SDO_Client_CANopen.xml");
    File_SDO_Server_CANopen = Path_Project + QStringLiteral("/SDO_Server_CANopen.xml");
    File_ModbusM_SetAccess = Path_Project + QStringLiteral("/ModbusM_SetAccess.xml");
    File_ModbusTCPM_SetAccess = Path_Project + QStringLiteral("/ModbusTCPM_SetAccess.xml");
    File_CAN_Rec_Frames = Path_Project + QStringLiteral("/CAN_Rec_Frames.xml");
    File_CAN_Send_Frames = Path_Project + QStringLiteral("/CAN_Send_Frames.xml");
    File_KNX_SetAccess = Path_Project + QStringLiteral("/KNX_SetAccess.xml");
    File_TLS_Known_Cert = Path_Project + QStringLiteral("/TLS_Known_Cert.xml");
    File_OPC_UA_Server = Path_Project + QStringLiteral("/OPC_UA_Server.xml");
    File_MQTT_Set_Topic = Path_Project + QStringLiteral("/MQTT_Set_Topic.xml");
    File_DNETM_Net = Path_Project + QStringLiteral("/DNETM_Net.xml");
    File_DNETM_DefOff = Path_Project + QStringLiteral("/DNETM_DefOff.xml");
    File_DMX_Default_Values = Path_Project + QStringLiteral("/DMX_Default_Values.xml");
    File_J1939_Rec_Frames = Path_Project + QStringLiteral("/J1939_Rec_Frames.xml");
    File_J1939_Send_Frames = Path_Project + QStringLiteral("/J1939_Send_Frames.xml");
    File_NMEA_Rec_Frames = Path_Project + QStringLiteral("/NMEA_Rec_Frames.xml");
    File_NMEA_Send_Frames = Path_Project + QStringLiteral("/NMEA_Send_Frames.xml");
}

}  // namespace fuzz
