#include "app/communication/USaveBinccChecks.h"

#include "app/communication/USaveBinccState.h"
#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/tables/network/lorawan/ULoRa_Set_AccessChecks.h"
#include "app/tables/network/snmp/USNMP_Trap_AccessChecks.h"
#include "platform/core/Files.h"
#include "platform/xml/XmlDocument.h"

namespace {

constexpr int Text_Payload_Size_Outside = 497;

// A hand-edited payload size that the image's byte cannot hold is refused
// with the parameter form's message instead of being built cut. A file that
// cannot be read is left to the build, which names it.
bool Check_LoRa_Payload_Size(QString& message)
{
    platform::XmlDocument parameters;
    if (!FileExists(File_ParGen) || !Load_ParGen(parameters))
        return true;
    const qint64 size = savebin::LoRa_Payload_Size_Number(parameters.Root());
    if (size >= 0 && size <= savebin::Largest_Payload_Size)
        return true;
    message = Lang_Format(Text_Payload_Size_Outside, {int(savebin::Largest_Payload_Size)});
    return false;
}

} // namespace

bool Check_Bank_Tables(QString& message)
{
    message.clear();
    return Check_LoRa_Payload_Size(message) && Check_LoRa_Access_File(message) && Check_SNMP_Trap_File(message);
}
