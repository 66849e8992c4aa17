// The bank image builder over the three project files it reads. The input is
// cut at zero bytes into "ParGen.xml", "LoRaWAN_SetAccess.xml" and
// "SNMP_Trap.xml"; a part that is missing leaves that file out. When the
// check before Update Device lets the tables through, the build must succeed
// and every LoRaWAN entry must be one the table's rules accept under the
// parameters in force.

#include "fuzz/FuzzSupport.h"

#include "app/communication/USaveBincc.h"
#include "app/communication/USaveBinccChecks.h"
#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/tables/network/lorawan/ULoRa_Set_AccessChecks.h"

#include <QDir>

#include <cstdlib>

namespace {

quint16 Word(const QByteArray& bank, int at)
{
    return quint16(quint8(bank[at]) | quint8(bank[at + 1]) << 8);
}

// Every entry built lies within the rules of its table under the parameters
// in force: the table's entry count, the start and size ranges, the FPort.
void CheckLoRaEntries()
{
    const LoRa_Parameters parameters = Read_LoRa_Parameters();
    const QByteArray& bank = Bank2_Buffer();
    for (const int table : {0, 1}) {
        const int count = Word(bank, 80 + 2 * table);
        if (count > LoRa_Table_Entries_For(parameters))
            std::abort();
        for (int i = 0; i < count; ++i) {
            const int at = (table ? 0x1000 : 0x400) + 12 * i;
            const int fport = quint8(bank[at + 5]);
            if (Word(bank, at) > 1536 || Word(bank, at + 2) > parameters.MaxPayloadSize - 2)
                std::abort();
            if (!parameters.FPortFixed && (fport < 1 || fport > 223))
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    static const bool texts = (Load_Default_Texts(), true); // the check's messages
    (void)texts;
    const std::vector<QByteArray> parts = fuzz::SplitParts(fuzz::Bytes(data, size), 3);
    Path_Project = fuzz::ScratchFolder() + QStringLiteral("/PROJECTS/Plant");
    QDir().mkpath(Path_Project + QStringLiteral("/bin"));
    const QString names[] = {QStringLiteral("ParGen.xml"), QStringLiteral("LoRaWAN_SetAccess.xml"),
                             QStringLiteral("SNMP_Trap.xml")};
    QString* paths[] = {&File_ParGen, &File_LoRaWAN_SetAccess, &File_SNMP_Trap};
    for (int i = 0; i < 3; ++i) {
        const bool present = size_t(i) < parts.size();
        *paths[i] = fuzz::PutFile(QStringLiteral("PROJECTS/Plant/") + names[i],
                                  present ? parts[size_t(i)] : QByteArray(), present);
    }

    QString message;
    const bool checked = Check_Bank_Tables(message);
    if (!checked && message.isEmpty())
        std::abort(); // a refusal says why
    QString error;
    const bool built = Compile_Bin_Banks(error);
    // Tables that pass their checks can be built; an unreadable parameter
    // file is the payload check's to report, before the tables are checked,
    // and the build's message names it.
    if (checked && !built && !error.contains(QDir::toNativeSeparators(File_ParGen)))
        std::abort();
    if (checked && built)
        CheckLoRaEntries();
    if (built) {
        if (Bank1_Buffer().size() != Bank1_Size || Bank2_Buffer().size() != Bank2_Size)
            std::abort(); // the images must keep the sizes the gateway loads
    } else if (error.isEmpty()) {
        std::abort(); // a stopped build names the file and the fault
    }
    return 0;
}
