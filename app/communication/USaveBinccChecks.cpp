#include "app/communication/USaveBinccChecks.h"

#include "app/tables/network/lorawan/ULoRa_Set_AccessChecks.h"
#include "app/tables/network/snmp/USNMP_Trap_AccessChecks.h"

bool Check_Bank_Tables(QString& message)
{
    message.clear();
    return Check_LoRa_Access_File(message) && Check_SNMP_Trap_File(message);
}
