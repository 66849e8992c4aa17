// The configuration road played through the main window's own buttons (Set
// Communication, the two table editors, SNMP MIB, Update Device) with the
// hand edits that once reached the gateway silently or were refused without
// saying where: each gives what the user wrote, or a refusal that names the
// file, the element or table and row, and the rule; a refused file is kept
// byte for byte.

#include "tests/app/communication/ConfigurationRoadFixture.h"

namespace {

using roadtest::ConfigurationRoad;

using configfiles::LoRaTable;
using configfiles::Parameters;
using configfiles::TrapRow;
using configfiles::TrapTable;

QString Hex(quint32 value)
{
    return QString::number(value, 16);
}


QByteArray Version3(const QByteArray& level, const QByteArray& auth, const QByteArray& priv)
{
    return Parameters("SNMP_Agent_VERSION1", "1")
        .replace("</Par_Gen>", "<SNMP_Agent_VERSION2>1</SNMP_Agent_VERSION2><SNMP_Agent_VERSION3>1</SNMP_Agent_VERSION3>"
                               "<SNMP_Agent_VER3_USER>admin</SNMP_Agent_VER3_USER>"
                               "<SNMP_Agent_VER3_SECURITY_LEVEL>" + level + "</SNMP_Agent_VER3_SECURITY_LEVEL>"
                               "<SNMP_Agent_VER3_AUTHORITY>authkey01</SNMP_Agent_VER3_AUTHORITY>"
                               "<SNMP_Agent_VER3_AUTHORITY_MODE>" + auth + "</SNMP_Agent_VER3_AUTHORITY_MODE>"
                               "<SNMP_Agent_VER3_PRIVACY>privkey01</SNMP_Agent_VER3_PRIVACY>"
                               "<SNMP_Agent_VER3_PRIVACY_MODE>" + priv + "</SNMP_Agent_VER3_PRIVACY_MODE></Par_Gen>");
}

// A version 3 setting that names no item is refused by Set Communication's
// OK (naming its field) and by Update Device (naming file and element),
// never built as the weakest security; one that names its item in any
// letter case builds that item's flags and keys.
TEST_F(ConfigurationRoad, SecuritySettingsThatNameNoItemAreRefused)
{
    const struct {
        QByteArray level, auth, priv;
        const char* element; // refused, or nullptr
        quint32 flags;
    } cases[] = {
        {"authPriv", "SHA", "AES", "SNMP_Agent_VER3_SECURITY_LEVEL", 0},
        {"authNoPriv", "SHA", "AES", "SNMP_Agent_VER3_SECURITY_LEVEL", 0},
        {"Authority  Privacy", "SHA", "AES", "SNMP_Agent_VER3_SECURITY_LEVEL", 0},
        {"Authority-Privacy", "SHA", "AES", "SNMP_Agent_VER3_SECURITY_LEVEL", 0},
        {"Authority Privacy", "SHA-1", "AES", "SNMP_Agent_VER3_AUTHORITY_MODE", 0},
        {"Authority Privacy", "SHA256", "AES", "SNMP_Agent_VER3_AUTHORITY_MODE", 0},
        {"Authority Privacy", "SHA", "AES128", "SNMP_Agent_VER3_PRIVACY_MODE", 0},
        {"Authority Privacy", "SHA", "3DES", "SNMP_Agent_VER3_PRIVACY_MODE", 0},
        {" authority privacy ", "sha", "aes", nullptr, 0x2B7},
        {"Authority NoPrivacy", "MD5", "DES", nullptr, 0x57},
        {"", "", "", nullptr, 0x7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level.toStdString() + " / " + c.auth.toStdString() + " / " + c.priv.toStdString());
        const QByteArray file = Version3(c.level, c.auth, c.priv);
        testsupport::WriteFileBytes(File_ParGen, file);
        if (c.element) {
            const QStringList form = OkIn(main->Btn_Prm_Gen, *FParGen, FParGen->Btn_OK, 1);
            ASSERT_EQ(form.size(), 1);
            EXPECT_TRUE(form[0].contains("the value must be one of the items")) << form[0].toStdString();
            EXPECT_EQ(testsupport::ReadFileBytes(File_ParGen), file);
            const QStringList update = UpdateDevice(false);
            ASSERT_EQ(update.size(), 1);
            EXPECT_TRUE(update[0].contains("ParGen.xml") && update[0].contains(QLatin1String(c.element)))
                << update[0].toStdString();
            EXPECT_FALSE(QFile::exists(Path_Project + "/bin/bank1.bin"));
            continue;
        }
        EXPECT_TRUE(UpdateDevice(true).isEmpty());
        const QByteArray bank1 = Bank(1);
        ASSERT_EQ(bank1.size(), 2048);
        const quint32 flags = quint8(bank1[0x5AC]) | quint32(quint8(bank1[0x5AD])) << 8;
        EXPECT_EQ(Hex(flags), Hex(c.flags));
        EXPECT_EQ(bank1.mid(0x5C4, 9), c.flags & 0x10 ? QByteArray("authkey01") : QByteArray(9, '\0'));
        EXPECT_EQ(bank1.mid(0x5D4, 9), c.flags & 0x20 ? QByteArray("privkey01") : QByteArray(9, '\0'));
    }
}

// An element of the form holding elements instead of its value is not read
// as missing (a security setting would become the weakest one, a name
// empty): Update Device refuses, naming the file and the element.
TEST_F(ConfigurationRoad, AnElementHoldingElementsIsRefusedNotReadAsMissing)
{
    const struct {
        QByteArray file;
        const char* element;
    } cases[] = {
        {Version3("Authority Privacy<!-- x --><b/>", "SHA", "AES"), "SNMP_Agent_VER3_SECURITY_LEVEL"},
        {Version3("Authority Privacy", "<i>SHA</i>", "AES"), "SNMP_Agent_VER3_AUTHORITY_MODE"},
        {Parameters("Eth_Conn_Device_Name", "gw<b>x</b>y"), "Eth_Conn_Device_Name"},
        {Parameters().replace("</Par_Gen>", "<LoRa_Transmit_Interval><n>60</n></LoRa_Transmit_Interval></Par_Gen>"),
         "LoRa_Transmit_Interval"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        QFile::remove(Path_Project + "/bin/bank1.bin");
        testsupport::WriteFileBytes(File_ParGen, c.file);
        const QStringList update = UpdateDevice(false);
        ASSERT_EQ(update.size(), 1);
        EXPECT_TRUE(update[0].contains("ParGen.xml") && update[0].contains(QLatin1String(c.element))
                    && update[0].contains("holds elements"))
            << update[0].toStdString();
        EXPECT_FALSE(QFile::exists(Path_Project + "/bin/bank1.bin"));
    }
}

// An element of the form written in another letter case or with a prefix is
// not read as missing (a key would be built empty): Update Device refuses
// and Set Communication says so at showing, each naming the element and
// asking to correct the file.
TEST_F(ConfigurationRoad, AnElementInAnotherLetterCaseIsRefusedNotReadAsMissing)
{
    const QByteArray file = Parameters();
    const struct {
        QByteArray written;
        const char* element;
    } cases[] = {
        {"lora_device_address", "\"lora_device_address\" is not written as the form's \"LoRa_Device_Address\""},
        {"x:LoRa_Device_Address", "\"x:LoRa_Device_Address\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        QFile::remove(Path_Project + "/bin/bank1.bin");
        testsupport::WriteFileBytes(File_ParGen, QByteArray(file).replace("LoRa_Device_Address>", c.written + ">"));
        const QStringList update = UpdateDevice(false);
        ASSERT_EQ(update.size(), 1);
        EXPECT_TRUE(update[0].contains("ParGen.xml") && update[0].contains(QLatin1String(c.element))
                    && update[0].contains("correct the file by hand"))
            << update[0].toStdString();
        EXPECT_FALSE(QFile::exists(Path_Project + "/bin/bank1.bin"));
        const QStringList shown = OkIn(main->Btn_Prm_Gen, *FParGen, FParGen->Btn_Cancel, 0, mrOk, 1);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_TRUE(shown[0].contains(QLatin1String(c.element))) << shown[0].toStdString();
    }
}

// A text of bank 1 holds only characters one byte carries as shown: any
// other is refused by Set Communication's OK naming the field and the
// character, and by Update Device naming file, element and character;
// Latin-1 letters are stored as their byte.
TEST_F(ConfigurationRoad, TextsOutsideLatin1AreRefusedNamingTheCharacter)
{
    const struct {
        QByteArray element;
        QString text;
        QString character; // refused, or empty
        int offset;
        QByteArray bytes;
    } cases[] = {
        {"Eth_Conn_Device_Name", QString::fromUtf8("Łódź hala 2"), QString::fromUtf8("Ł"), 0, {}},
        {"Eth_Conn_Device_Name", QString::fromUtf8("Černá Hora"), QString::fromUtf8("Č"), 0, {}},
        {"Eth_Conn_Device_Name", QString::fromUtf8("Москва"), QString::fromUtf8("М"), 0, {}},
        {"SNMP_Agent_Contact", QString::fromUtf8("Āris Bērziņš"), QString::fromUtf8("Ā"), 0, {}},
        {"SNMP_Agent_Contact", QString::fromUtf8("一号楼 ops"), QString::fromUtf8("一"), 0, {}},
        {"Eth_Conn_Device_Name", QString::fromUtf8("gw-😀-north"), QString::fromUtf8("😀"), 0, {}},
        {"SNMP_Agent_Location", QString::fromUtf8("Zürich €5"), QString::fromUtf8("€"), 0, {}},
        {"SNMP_Agent_Location", QString::fromUtf8("Zürich ß"), {}, 0x750, QByteArray("Z\xFCrich \xDF", 8)},
        {"Eth_Conn_Device_Name", QString::fromUtf8("hall é"), {}, 0x514, QByteArray("hall \xE9", 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element.toStdString() + " = " + c.text.toStdString());
        const QByteArray file = Parameters(c.element, c.text.toUtf8());
        testsupport::WriteFileBytes(File_ParGen, file);
        if (!c.character.isEmpty()) {
            const QStringList form = OkIn(main->Btn_Prm_Gen, *FParGen, FParGen->Btn_OK, 1);
            ASSERT_EQ(form.size(), 1);
            EXPECT_TRUE(form[0].contains("\"" + c.character + "\"")) << form[0].toStdString();
            EXPECT_EQ(testsupport::ReadFileBytes(File_ParGen), file);
            const QStringList update = UpdateDevice(false);
            ASSERT_EQ(update.size(), 1);
            EXPECT_TRUE(update[0].contains("ParGen.xml") && update[0].contains("\"" + c.element + "\"")
                        && update[0].contains("\"" + c.character + "\""))
                << update[0].toStdString();
            continue;
        }
        EXPECT_TRUE(OkIn(main->Btn_Prm_Gen, *FParGen, FParGen->Btn_OK, 0).isEmpty());
        EXPECT_TRUE(UpdateDevice(true).isEmpty());
        EXPECT_EQ(Bank(1).mid(c.offset, c.bytes.size() + 1).toHex(), (c.bytes + '\0').toHex());
    }
}

// A character that shows nothing is named by what it is: a quoted blank
// tells the user nothing about the line break or tab a paste brought.
TEST_F(ConfigurationRoad, ControlCharactersAreRefusedByTheirName)
{
    const struct {
        QByteArray element;
        QByteArray text;
        const char* named;
    } cases[] = {
        {"Eth_Conn_Device_Name", "hall\n2", "the line break (U+000A)"},
        {"SNMP_Agent_Contact", "ops\tdesk", "the tab (U+0009)"},
        {"SNMP_Agent_Location", "north&#13;side", "the line break (U+000D)"},
        {"SNMP_Agent_Location", "north\xC2\x85side", "the line break (U+0085)"},
        {"SNMP_Agent_Contact", "ops\xE2\x80\x8B" "desk", "the zero-width space (U+200B)"},
        {"SNMP_Agent_Contact", "ops\xC2\xAD" "desk", "the soft hyphen (U+00AD)"},
        {"SNMP_Agent_Location", "hall\xE2\x81\xA0" "2", "the word joiner (U+2060)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element.toStdString() + " = " + c.text.toStdString());
        testsupport::WriteFileBytes(File_ParGen, Parameters(c.element, c.text));
        const QStringList form = OkIn(main->Btn_Prm_Gen, *FParGen, FParGen->Btn_OK, 1);
        ASSERT_EQ(form.size(), 1);
        EXPECT_TRUE(form[0].contains(QLatin1String(c.named))) << form[0].toStdString();
        EXPECT_FALSE(form[0].contains("\"\"")) << form[0].toStdString();
        const QStringList update = UpdateDevice(false);
        ASSERT_EQ(update.size(), 1);
        EXPECT_TRUE(update[0].contains(QLatin1String(c.named))) << update[0].toStdString();
    }
}

// The transmit interval no window shows: OK keeps it as the file holds it,
// with every other element the form does not show, and the image takes it;
// one that is no number is refused saying to correct the file.
TEST_F(ConfigurationRoad, ElementsTheFormDoesNotShowAreKeptByOk)
{
    const QByteArray kept = "<LoRa_Transmit_Interval>60</LoRa_Transmit_Interval><BACnet_Type>1</BACnet_Type>"
                            "<Site_Note>hall 2</Site_Note>";
    testsupport::WriteFileBytes(File_ParGen, Parameters().replace("</Par_Gen>", kept + "</Par_Gen>"));
    EXPECT_TRUE(OkIn(main->Btn_Prm_Gen, *FParGen, FParGen->Btn_OK, 0).isEmpty());
    EXPECT_TRUE(testsupport::ReadFileBytes(File_ParGen).contains(kept));
    EXPECT_TRUE(UpdateDevice(true).isEmpty());
    EXPECT_EQ(Bank(2).mid(68, 4).toHex(), QByteArray("3c000000"));

    for (const char* text : {"-1", "60 ", "4294967296"}) {
        SCOPED_TRACE(text);
        testsupport::WriteFileBytes(File_ParGen, Parameters("LoRa_Transmit_Interval", text));
        EXPECT_TRUE(OkIn(main->Btn_Prm_Gen, *FParGen, FParGen->Btn_OK, 0).isEmpty());
        EXPECT_TRUE(testsupport::ReadFileBytes(File_ParGen).contains(QByteArray("<LoRa_Transmit_Interval>") + text + "<"));
        const QStringList update = UpdateDevice(false);
        ASSERT_EQ(update.size(), 1);
        EXPECT_TRUE(update[0].contains("correct it in the file") && update[0].contains("\"LoRa_Transmit_Interval\""))
            << update[0].toStdString();
    }
}

// A section written twice is refused whole: the editor says so naming file
// and section, its OK keeps the file byte for byte, Update Device and the MIB
// export refuse it naming both.
TEST_F(ConfigurationRoad, ASectionWrittenTwiceIsRefusedWhole)
{
    testsupport::WriteFileBytes(File_ParGen, Parameters());
    const QByteArray uplink = R"(<row Enable="Y" StartByte="0" NumByte="10" OnChange="N" OnCMD="N" OnTimer="N" Time="" FPort=""/>)";
    const QByteArray loRa = LoRaTable(uplink).replace("<LoRaWAN_Downlink>", "<LoRaWAN_Uplink>" + uplink + uplink
                                                                            + "</LoRaWAN_Uplink><LoRaWAN_Downlink>");
    testsupport::WriteFileBytes(File_LoRaWAN_SetAccess, loRa);
    // The refusal at showing, then again at OK, which replaces nothing.
    const QStringList shown = OkIn(main->Btn_LoRaWAN_Access, *FLoRa_Set_Access, FLoRa_Set_Access->Btn_OK, 1, mrOk, 1);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].contains("LoRaWAN_SetAccess.xml") && shown[0].contains("\"LoRaWAN_Uplink\""))
        << shown[0].toStdString();
    EXPECT_EQ(testsupport::ReadFileBytes(File_LoRaWAN_SetAccess), loRa);
    QStringList update = UpdateDevice(false);
    ASSERT_EQ(update.size(), 1);
    EXPECT_TRUE(update[0].contains("LoRaWAN_SetAccess.xml") && update[0].contains("\"LoRaWAN_Uplink\""))
        << update[0].toStdString();

    QFile::remove(File_LoRaWAN_SetAccess);
    const QByteArray trap = TrapTable(TrapRow("Y", "public", "temp"))
                                .replace("<SNMP_Trap_Write>", "<SNMP_Trap_Read>" + TrapRow("Y", "public", "press")
                                                                  + "</SNMP_Trap_Read><SNMP_Trap_Write>");
    testsupport::WriteFileBytes(File_SNMP_Trap, trap);
    const QStringList editor = OkIn(main->Btn_SNMP_Trap, *FSNMP_Trap_Access, FSNMP_Trap_Access->Btn_OK, 1, mrOk, 1);
    ASSERT_EQ(editor.size(), 2);
    EXPECT_TRUE(editor[0].contains("SNMP_Trap.xml") && editor[0].contains("\"SNMP_Trap_Read\"")) << editor[0].toStdString();
    EXPECT_EQ(testsupport::ReadFileBytes(File_SNMP_Trap), trap);
    update = UpdateDevice(false);
    ASSERT_EQ(update.size(), 1);
    EXPECT_TRUE(update[0].contains("\"SNMP_Trap_Read\"")) << update[0].toStdString();
    const QStringList mib = ExportMib();
    ASSERT_EQ(mib.size(), 1);
    EXPECT_TRUE(mib[0].contains("\"SNMP_Trap_Read\"")) << mib[0].toStdString();
    EXPECT_FALSE(QFile::exists(Path_Project + "/gateway.mib"));
}

// A row too long for the payload, or one the table does not keep, is refused
// by Update Device naming the file, the table, the row and the limit.
TEST_F(ConfigurationRoad, ARowTooLongForThePayloadIsRefusedNamingRowAndLimit)
{
    const auto row = [](const char* start, const char* bytes) {
        return QByteArray(R"(<row Enable="Y" StartByte=")") + start + R"(" NumByte=")" + bytes
            + R"(" OnChange="N" OnCMD="N" OnTimer="N" Time="" FPort=""/>)";
    };
    const struct {
        QByteArray band, rate, rows;
        const char* said; // what the refusal says besides the file and the table
    } cases[] = {
        {"US915", "3 - LoRa: SF7/125kHz 5470 [bit/s]", row("0", "241"), "row 1"},
        {"EU868", "3 - LoRa: SF9/125kHz 1760 [bit/s]", row("0", "10") + row("10", "10") + row("20", "200"), "between 0 and 113"},
        {"EU868", "3 - LoRa: SF9/125kHz 1760 [bit/s]", row("0", "10") + row("", "10") + row("20", "200"), "row 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows.toStdString());
        testsupport::WriteFileBytes(File_ParGen, Parameters("LoRa_RF_Band", c.band)
                                                     .replace("5 -\tLoRa: SF7/125kHz 5470 [bit/s]", c.rate));
        testsupport::WriteFileBytes(File_LoRaWAN_SetAccess, LoRaTable(c.rows));
        const QStringList update = UpdateDevice(false);
        ASSERT_EQ(update.size(), 1);
        EXPECT_TRUE(update[0].contains("LoRaWAN_SetAccess.xml") && update[0].contains("\"LoRaWAN_Uplink\"")
                    && update[0].contains(QLatin1String(c.said)))
            << update[0].toStdString();
    }
}

// Descriptions that differ only in letter case from a name the MIB imports
// are refused by the table's OK and by the MIB export.
TEST_F(ConfigurationRoad, NamesTheMibImportsAreRefusedInAnyCase)
{
    testsupport::WriteFileBytes(File_ParGen, Parameters());
    for (const char* description : {"displayString", "timeStamp", "ipAddress", "counter32", "integer32", "gauge32",
                                    "timeTicks", "opaque", "counter64", "unsigned32", "objectName"}) {
        SCOPED_TRACE(description);
        const QByteArray file = TrapTable(TrapRow("Y", "public", description));
        testsupport::WriteFileBytes(File_SNMP_Trap, file);
        const QStringList editor = OkIn(main->Btn_SNMP_Trap, *FSNMP_Trap_Access, FSNMP_Trap_Access->Btn_OK, 1);
        ASSERT_EQ(editor.size(), 1);
        EXPECT_TRUE(editor[0].contains("must not be a name")) << editor[0].toStdString();
        EXPECT_EQ(testsupport::ReadFileBytes(File_SNMP_Trap), file);
        EXPECT_EQ(ExportMib().size(), 1);
        EXPECT_FALSE(QFile::exists(Path_Project + "/gateway.mib"));
    }
}

// The MIB export describes only what the gateway will have: a table Update
// Device refuses gives no MIB, with the same message.
TEST_F(ConfigurationRoad, TheMibExportRefusesRowsTheGatewayWillNeverHave)
{
    testsupport::WriteFileBytes(File_ParGen, Parameters());
    QByteArray many;
    for (int i = 0; i < 300; ++i)
        many += TrapRow("Y", "public", "v" + QByteArray::number(i));
    const struct {
        QByteArray rows;
        const char* said;
    } cases[] = {
        {many, "keeps 256 rows"},
        {TrapRow("Y", "public", "temp") + TrapRow("Y", "", "press") + TrapRow("Y", "public", "flow"), "row 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        testsupport::WriteFileBytes(File_SNMP_Trap, TrapTable(c.rows));
        const QStringList update = UpdateDevice(false);
        const QStringList mib = ExportMib();
        ASSERT_EQ(mib.size(), 1);
        ASSERT_EQ(update.size(), 1);
        EXPECT_TRUE(mib[0].contains("SNMP_Trap.xml") && mib[0].contains(QLatin1String(c.said))) << mib[0].toStdString();
        EXPECT_TRUE(update[0].contains("SNMP_Trap.xml") && update[0].contains(QLatin1String(c.said)))
            << update[0].toStdString();
        EXPECT_FALSE(QFile::exists(Path_Project + "/gateway.mib"));
    }
}

} // namespace
