#include "app/communication/USaveBinccChecks.h"

#include "app/communication/USaveBinccState.h"

#include "app/shell/config/UParGenValues.h"
#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/tables/network/lorawan/ULoRa_Set_Access.h"
#include "app/tables/network/lorawan/ULoRa_Set_AccessChecks.h"
#include "app/tables/network/snmp/USNMP_Trap_AccessChecks.h"


namespace {

constexpr int Text_Parameters_Unreadable = 1111;

// The parameters as Set Communication shows them must pass its verdict: a
// value the form refuses would otherwise reach the image by a fallback. A
// file that cannot be read is left to the build, which names it.
ParGen_Fault Parameters_Fault()
{
    TParGen_Values values;
    if (!Read_ParGen_Values(values) || !values.Exists)
        return {};
    return ParGen_First_Fault(values);
}

bool Check_Parameters(QString& message)
{
    // A file that cannot be read (an element written twice among them) is
    // refused here too, so that no later check passes it by its defaults.
    TParGen_Values values;
    QString reason;
    if (!Read_ParGen_Values(values, &reason)) {
        message = Lang_Texts[Text_Parameters_Unreadable] + File_Fault(File_ParGen, reason);
        return false;
    }
    const ParGen_Fault fault = Parameters_Fault();
    if (fault)
        message = ParGen_Fault_Report(fault);
    return !fault;
}

} // namespace

bool Check_Config_LoraWAN(QString& error)
{
    error.clear();
    QString reason;
    const LoRa_Parameters parameters = Read_LoRa_Parameters(&reason);
    if (!reason.isEmpty()) {
        error = File_Fault(File_ParGen, reason);
        return false;
    }
    // Parameters the form refuses have no payload size to hold rows against:
    // the check of the tables that follows names the element instead.
    if (Parameters_Fault())
        return true;
    TableRows rows;
    if (!Read_Table_File(LoRa_Access_File(), File_LoRaWAN_SetAccess, rows, reason)) {
        error = File_Fault(File_LoRaWAN_SetAccess, reason);
        return false;
    }
    if (LoRa_Uplink_Fits(rows, parameters))
        return true;
    // A row that does not fit is refused as the table's check refuses it:
    // the file, the table, the row and the limit, or the row the table does
    // not keep, never a message that says none of them.
    Check_LoRa_Access_File(error);
    return false;
}

bool Check_Bank_Tables(QString& message)
{
    message.clear();
    return Check_Parameters(message) && Check_LoRa_Access_File(message) && Check_SNMP_Trap_File(message);
}
