// Names a configuration file nearly spells, played through the main window's
// buttons: a row attribute, a row or a section element in another letter
// case or with a namespace prefix, and an element of another name carrying a
// row's attributes, are refused by the editor at showing and at OK (the file
// kept byte for byte), by Update Device (no bank built) and by the MIB
// export, each naming the file, the table, the row and the name. Names the
// readers do not read (a declared prefix, "xsi:" attributes, a note among
// the rows) build both banks byte for byte as the file without them.

#include "tests/app/communication/ConfigurationRoadFixture.h"

#include "app/tables/network/snmp/USNMPManagerAccess.h"

namespace {

using roadtest::ConfigurationRoad;

using configfiles::LoRaTable;
using configfiles::Parameters;
using configfiles::TrapRow;
using configfiles::TrapTable;

const QByteArray Uplink = R"(<row Enable="N" StartByte="0" NumByte="10" OnChange="N" OnCMD="N" OnTimer="Y" Time="60" FPort=""/>)";
const QByteArray Uplink2 = R"(<row Enable="Y" StartByte="10" NumByte="4" OnChange="Y" OnCMD="N" OnTimer="N" Time="" FPort=""/>)";

QByteArray Trap(const QByteArray& description, const QByteArray& rest = {})
{
    return R"(<row Enable="Y" Community_Name="public" Type="Int" On_Change="N" On_Command="N" On_Timer="Y" Time="60" )"
           R"(Position="3" Bit="0" NumBits="16" Description=")"
        + description + R"(" IP_Address="192.168.1.10" Conversion="Float * 10" Mnemonic=""/>)" + rest;
}

QByteArray Swap(QByteArray bytes, const QByteArray& from, const QByteArray& to)
{
    return bytes.replace(from, to);
}

struct NearCase {
    const char* label;
    bool loRa;         // else the SNMP trap table
    QByteArray file;   // the table file as written
    const char* named; // what every refusal names besides the file; nullptr: read as the plain file
};

QList<NearCase> NearCases()
{
    const QByteArray loRa = LoRaTable(Uplink + Uplink2);
    const QByteArray trap = TrapTable(Trap("lantern") + Trap("heater"));
    const QByteArray declared = " xmlns:lw=\"urn:lorawan\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";
    return {
        {"enable in lower case", true, Swap(loRa, "<row Enable=\"N\"", "<row enable=\"N\""),
         "\"LoRaWAN_Uplink\", row 1: the attribute \"enable\" is not written as the table's \"Enable\""},
        {"Enable with a declared prefix", true,
         Swap(Swap(loRa, "<row Enable=\"N\"", "<row lw:Enable=\"N\""), "<LoRaWAN_Set_Access>",
              "<LoRaWAN_Set_Access" + declared + ">"),
         "row 1: the attribute \"lw:Enable\""},
        {"a prefixed row", true,
         Swap(Swap(loRa, "<row Enable=\"Y\"", "<lw:row Enable=\"Y\""), "<LoRaWAN_Set_Access>",
              "<LoRaWAN_Set_Access" + declared + ">"),
         "\"lw:row\" in \"LoRaWAN_Uplink\""},
        {"a prefixed section", true,
         Swap(Swap(Swap(loRa, "LoRaWAN_Downlink>", "lw:LoRaWAN_Downlink>"), "<LoRaWAN_Set_Access>",
                   "<LoRaWAN_Set_Access" + declared + ">"),
              "<LoRaWAN_Uplink>", "<LoRaWAN_Downlink/><LoRaWAN_Uplink>"),
         "\"lw:LoRaWAN_Downlink\""},
        {"a row named entry", true, Swap(loRa, "<row Enable=\"N\"", "<entry Enable=\"N\""),
         "\"entry\" in \"LoRaWAN_Uplink\", row 1 carries the attribute \"Enable\""},
        {"conversion in lower case", false, Swap(trap, "Conversion=\"Float * 10\" Mnemonic=\"\"/><row", "conversion=\"Float * 10\" Mnemonic=\"\"/><row"),
         "\"SNMP_Trap_Read\", row 1: the attribute \"conversion\""},
        {"on_timer in lower case", false, Swap(trap, "On_Timer=\"Y\" Time=\"60\" Position=\"3\" Bit=\"0\" NumBits=\"16\" Description=\"heater\"",
                                               "on_timer=\"Y\" Time=\"60\" Position=\"3\" Bit=\"0\" NumBits=\"16\" Description=\"heater\""),
         "\"SNMP_Trap_Read\", row 2: the attribute \"on_timer\""},
        {"a prefixed trap row", false,
         Swap(Swap(trap, "<row", "<s:row"), "<SNMP_Trap>", "<SNMP_Trap xmlns:s=\"urn:snmp\">"),
         "\"s:row\" in \"SNMP_Trap_Read\""},
        {"an item carrying a row's attributes", false, Swap(trap, "</SNMP_Trap_Read>", "<item Enable=\"Y\" Description=\"x\"/></SNMP_Trap_Read>"),
         "\"item\" in \"SNMP_Trap_Read\", row 3 carries the attribute \"Enable\""},
        {"xsi:type on a row of a table with a Type column", false,
         Swap(Swap(trap, "<row", "<row xsi:type=\"reading\""), "<SNMP_Trap>",
              "<SNMP_Trap xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"),
         "\"SNMP_Trap_Read\", row 1: the attribute \"xsi:type\" is not written as the table's \"Type\""},
        // read as the plain file
        {"prefixes declared, no name of the table's", true,
         Swap(Swap(loRa, "<LoRaWAN_Set_Access>", "<LoRaWAN_Set_Access" + declared + ">"), "<row Enable=\"N\"",
              "<row xsi:type=\"uplink\" Enable=\"N\""),
         nullptr},
        {"a note among the rows", false, Swap(trap, "</SNMP_Trap_Read>", "<note text=\"checked 2024\"/></SNMP_Trap_Read>"),
         nullptr},
    };
}

class NearNames : public ConfigurationRoad {
protected:
    // The MIB export of tables it takes: no message, the file written.
    QByteArray MibBuilt()
    {
        const QString mib = Path_Project + "/gateway.mib";
        QFile::remove(mib);
        seams->ChooseFile(mib);
        main->Btn_Click(main->Btn_SNMP_MIB);
        EXPECT_EQ(NewMessages(), QStringList());
        return testsupport::ReadFileBytes(mib);
    }
};

TEST_F(NearNames, NamesTheTableFilesNearlySpellAreRefusedNamingRowAndName)
{
    testsupport::WriteFileBytes(File_ParGen, Parameters());
    const QByteArray loRaPlain = LoRaTable(Uplink + Uplink2);
    const QByteArray trapPlain = TrapTable(Trap("lantern") + Trap("heater"));
    testsupport::WriteFileBytes(File_LoRaWAN_SetAccess, loRaPlain);
    testsupport::WriteFileBytes(File_SNMP_Trap, trapPlain);
    ASSERT_TRUE(UpdateDevice(true).isEmpty());
    const std::pair<QByteArray, QByteArray> plain = {Bank(1), Bank(2)};
    ASSERT_EQ(plain.first.size(), 2048);
    const QByteArray plainMib = MibBuilt();
    ASSERT_FALSE(plainMib.isEmpty());
    for (const NearCase& c : NearCases()) {
        SCOPED_TRACE(c.label);
        const QString path = c.loRa ? File_LoRaWAN_SetAccess : File_SNMP_Trap;
        const QString fileName = c.loRa ? "LoRaWAN_SetAccess.xml" : "SNMP_Trap.xml";
        testsupport::WriteFileBytes(File_LoRaWAN_SetAccess, loRaPlain);
        testsupport::WriteFileBytes(File_SNMP_Trap, trapPlain);
        testsupport::WriteFileBytes(path, c.file);
        if (!c.named) {
            ExpectBanks(plain);
            EXPECT_EQ(MibBuilt(), plainMib);
            continue;
        }
        const auto names = [&](const QString& said) {
            return said.contains(fileName) && said.contains(QString::fromUtf8(c.named));
        };
        // At showing and again at OK; OK keeps the file byte for byte.
        const QStringList shown = c.loRa ? OkIn(main->Btn_LoRaWAN_Access, *FLoRa_Set_Access, FLoRa_Set_Access->Btn_OK, 1, mrOk, 1)
                                         : OkIn(main->Btn_SNMP_Trap, *FSNMP_Trap_Access, FSNMP_Trap_Access->Btn_OK, 1, mrOk, 1);
        ASSERT_EQ(shown.size(), 2) << shown.join("\n").toStdString();
        EXPECT_TRUE(names(shown[0]) && names(shown[1])) << shown.join("\n").toStdString();
        EXPECT_EQ(testsupport::ReadFileBytes(path), c.file);
        const QStringList update = UpdateDevice(false);
        ASSERT_EQ(update.size(), 1);
        EXPECT_TRUE(names(update[0])) << update[0].toStdString();
        EXPECT_FALSE(QFile::exists(Path_Project + "/bin/bank1.bin"));
        EXPECT_FALSE(QFile::exists(Path_Project + "/bin/bank2.bin"));
        if (!c.loRa) {
            const QStringList mib = ExportMib();
            ASSERT_EQ(mib.size(), 1);
            EXPECT_TRUE(names(mib[0])) << mib[0].toStdString();
            EXPECT_FALSE(QFile::exists(Path_Project + "/gateway.mib"));
        }
    }
}

// The SNMP manager table reads its attributes by the same rule.
TEST_F(NearNames, TheManagerTableRefusesANameItNearlySpells)
{
    ASSERT_NE(FSNMPManagerAccess, nullptr);
    TableRows rows;
    QString error;
    const QByteArray file = R"(<SNMP_Manager_Access><row Enable="Y" ip_address="10.0.0.1"/></SNMP_Manager_Access>)";
    testsupport::WriteFileBytes(File_SNMP_Manager, file);
    const TableFile& description = FSNMPManagerAccess->Description();
    EXPECT_FALSE(Read_Table_File(description, File_SNMP_Manager, rows, error));
    EXPECT_TRUE(error.contains("SNMP_Manager.xml") && error.contains("row 1") && error.contains("\"ip_address\""))
        << error.toStdString();
}

} // namespace
