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

namespace {

template <class Form>
void Create(Form*& form, const char* name)
{
    form = platform::CreateForm<Form>();
    Form* created = form;
    Register_Window(QLatin1String(name), {created, [created] { created->Set_Lang(); }, {}, {}, {}});
}

template <class Form>
void Destroy(Form*& form)
{
    delete form;
    form = nullptr;
}

} // namespace

void Create_Fieldbus_Table_Windows()
{
    Create(FSetAccess, "FSetAccess");
    Create(FModbus_TCP_Master_Set_Access, "FModbus_TCP_Master_Set_Access");
    Create(FReceiveCAN, "FReceiveCAN");
    Create(FTransmitCAN, "FTransmitCAN");
    Create(FSet_PDO_Access, "FSet_PDO_Access");
    Create(FSet_SDO_Client_Access, "FSet_SDO_Client_Access");
    Create(FSet_SDO_Server_Access, "FSet_SDO_Server_Access");
    Create(FKNXAccess, "FKNXAccess");
    Register_Command(QStringLiteral("Write_EDS_File"), Write_EDS_File);
}

void Destroy_Fieldbus_Table_Windows()
{
    Destroy(FKNXAccess);
    Destroy(FSet_SDO_Server_Access);
    Destroy(FSet_SDO_Client_Access);
    Destroy(FSet_PDO_Access);
    Destroy(FTransmitCAN);
    Destroy(FReceiveCAN);
    Destroy(FModbus_TCP_Master_Set_Access);
    Destroy(FSetAccess);
}
