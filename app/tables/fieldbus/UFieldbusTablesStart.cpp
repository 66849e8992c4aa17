/*
 * Builds the fieldbus table windows at program start and takes them down again at its end.
 * Creation fills the global window pointers and enters the windows in the registry under their
 * names, and the commands that write the EDS, GSD and GSDML files are registered along the way.
 * Destruction runs through the same windows in exactly the reverse order, so a window added to one
 * function needs its counterpart at the mirrored place in the other.
 */
#include "app/tables/fieldbus/UFieldbusTablesStart.h"

#include "app/shell/WindowRegistry.h"
#include "app/tables/fieldbus/canopen/UEds.h"
#include "app/tables/fieldbus/ethernetip/UEtherNetIP_EDS.h"
#include "app/tables/fieldbus/ethernetip/UEtherNetIP_Master_Access.h"
#include "app/tables/fieldbus/profibus/UProfibus_GSD.h"
#include "app/tables/fieldbus/profinet/UProfinetFileName.h"
#include "app/tables/fieldbus/profinet/UProfinetXML.h"
#include "app/tables/fieldbus/canopen/USet_PDO_Access.h"
#include "app/tables/fieldbus/canopen/USet_SDO_Client_Access.h"
#include "app/tables/fieldbus/canopen/USet_SDO_Server_Access.h"
#include "app/tables/fieldbus/can/UReceiveCAN.h"
#include "app/tables/fieldbus/can/UTransmitCAN.h"
#include "app/tables/fieldbus/knx/UKNXAccess.h"
#include "app/tables/fieldbus/devicenet/UDefOffset.h"
#include "app/tables/fieldbus/devicenet/UDNet.h"
#include "app/tables/fieldbus/dmx/UDMXDefVal.h"
#include "app/tables/fieldbus/j1939/UReceiveJ1939.h"
#include "app/tables/fieldbus/j1939/UTransmitJ1939.h"
#include "app/tables/fieldbus/nmea2000/UReceiveNMEA.h"
#include "app/tables/fieldbus/nmea2000/UTransmitNMEA.h"
#include "app/tables/fieldbus/modbus/UModbus_TCP_Master_Set_Access.h"
#include "app/tables/fieldbus/modbus/USetAccess.h"

void Create_Fieldbus_Table_Windows()
{
    Create_Registered_Window(FSetAccess, "FSetAccess");
    Create_Registered_Window(FModbus_TCP_Master_Set_Access, "FModbus_TCP_Master_Set_Access");
    Create_Registered_Window(FReceiveCAN, "FReceiveCAN");
    Create_Registered_Window(FTransmitCAN, "FTransmitCAN");
    Create_Registered_Window(FSet_PDO_Access, "FSet_PDO_Access");
    Create_Registered_Window(FSet_SDO_Client_Access, "FSet_SDO_Client_Access");
    Create_Registered_Window(FSet_SDO_Server_Access, "FSet_SDO_Server_Access");
    Create_Registered_Window(FDefOffset, "FDefOffset");
    Create_Registered_Window(FDNet, "FDNet");
    Create_Registered_Window(FDMXDefVal, "FDMXDefVal");
    Create_Registered_Window(FReceiveJ1939, "FReceiveJ1939");
    Create_Registered_Window(FTransmitJ1939, "FTransmitJ1939");
    Create_Registered_Window(FKNXAccess, "FKNXAccess");
    Create_Registered_Window(FReceiveNMEA, "FReceiveNMEA");
    Create_Registered_Window(FTransmitNMEA, "FTransmitNMEA");
    // Registered as it stands, because it already takes a text argument (here the file name) and
    // the error text, and answers with a bool.
    Register_Command(QStringLiteral("Write_EDS_File"), Write_EDS_File);
    Create_Registered_Window(FEtherNEtIP_EDS, "FEtherNEtIP_EDS");
    Create_Registered_Window(FEtherNetIP_Master_Access, "FEtherNetIP_Master_Access");
    // The export takes no argument, so the lambda accepts the command's text, ignores it and
    // passes on only the error.
    Register_Command(QStringLiteral("Export_GSD_File"), [](const QString&, QString& error) {
        return Export_GSD_File(error);
    });
    // This dialog is created and registered in separate steps because its registry entry carries
    // callbacks of its own: one to set its language and one to read a field.
    FProfinetFileName = platform::CreateForm<TFProfinetFileName>();
    // A lambda cannot capture a global, so the pointer is copied to a local first. The callbacks
    // then stay tied to this very dialog, and must not run once it is destroyed.
    TFProfinetFileName* nameDialog = FProfinetFileName;
    // The field reader knows a single name, "Name_File_XML"; for any other it answers an invalid
    // QVariant, which a caller can tell apart from an empty file name.
    Register_Window(QStringLiteral("FProfinetFileName"),
                    {nameDialog, [nameDialog] { nameDialog->Set_Lang(); }, {},
                     [nameDialog](const QString& field) {
                         return field == QLatin1String("Name_File_XML") ? QVariant(nameDialog->Name_File_XML)
                                                                         : QVariant();
                     },
                     {}});
    Register_Command(QStringLiteral("Export_GSDML_File"), Export_GSDML_File);
}

void Destroy_Fieldbus_Table_Windows()
{
    // Registered by hand above, yet released through the same helper as the other windows.
    Destroy_Registered_Window(FProfinetFileName);
    Destroy_Registered_Window(FEtherNetIP_Master_Access);
    Destroy_Registered_Window(FEtherNEtIP_EDS);
    Destroy_Registered_Window(FTransmitNMEA);
    Destroy_Registered_Window(FReceiveNMEA);
    Destroy_Registered_Window(FKNXAccess);
    Destroy_Registered_Window(FTransmitJ1939);
    Destroy_Registered_Window(FReceiveJ1939);
    Destroy_Registered_Window(FDMXDefVal);
    Destroy_Registered_Window(FDNet);
    Destroy_Registered_Window(FDefOffset);
    Destroy_Registered_Window(FSet_SDO_Server_Access);
    Destroy_Registered_Window(FSet_SDO_Client_Access);
    Destroy_Registered_Window(FSet_PDO_Access);
    Destroy_Registered_Window(FTransmitCAN);
    Destroy_Registered_Window(FReceiveCAN);
    Destroy_Registered_Window(FModbus_TCP_Master_Set_Access);
    Destroy_Registered_Window(FSetAccess);
}
