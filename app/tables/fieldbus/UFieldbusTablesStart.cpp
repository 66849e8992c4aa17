#include "app/tables/fieldbus/UFieldbusTablesStart.h"

#include "app/shell/WindowRegistry.h"
#include "app/tables/fieldbus/canopen/UEds.h"
#include "app/tables/fieldbus/canopen/USet_PDO_Access.h"
#include "app/tables/fieldbus/canopen/USet_SDO_Client_Access.h"
#include "app/tables/fieldbus/canopen/USet_SDO_Server_Access.h"
#include "app/tables/fieldbus/can/UReceiveCAN.h"
#include "app/tables/fieldbus/can/UTransmitCAN.h"
#include "app/tables/fieldbus/knx/UKNXAccess.h"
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
    Create_Registered_Window(FKNXAccess, "FKNXAccess");
    Register_Command(QStringLiteral("Write_EDS_File"), Write_EDS_File);
}

void Destroy_Fieldbus_Table_Windows()
{
    Destroy_Registered_Window(FKNXAccess);
    Destroy_Registered_Window(FSet_SDO_Server_Access);
    Destroy_Registered_Window(FSet_SDO_Client_Access);
    Destroy_Registered_Window(FSet_PDO_Access);
    Destroy_Registered_Window(FTransmitCAN);
    Destroy_Registered_Window(FReceiveCAN);
    Destroy_Registered_Window(FModbus_TCP_Master_Set_Access);
    Destroy_Registered_Window(FSetAccess);
}
