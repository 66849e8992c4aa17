// Every way a value arrives on the configuration road, played through the
// main window's own buttons: a key pasted or typed as network servers show
// it, table files with rows nested, wrapped or misplaced, a data rate that
// names no rate of the band, rows the MIB would describe but Update Device
// refuses, decomposed letters, a bank file that cannot be replaced. Each
// gives the value the user meant in the window, the file and both banks
// (compared byte for byte with the banks of the file that names it plainly),
// or a refusal that keeps the file byte for byte.

#include "tests/app/communication/ConfigurationRoadFixture.h"

#include "platform/ui/controls/Edit.h"
#include "platform/ui/window/Beep.h"
#include "grid/engine/ExGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include <functional>

namespace {

using configfiles::LoRaTable;
using configfiles::Parameters;
using configfiles::TrapRow;
using configfiles::TrapTable;

using RoadValues = roadtest::ConfigurationRoad;

void PasteOver(TEdit* edit, const QString& text)
{
    QApplication::clipboard()->setText(text);
    edit->selectAll();
    edit->paste();
}

void TypeInto(TEdit* edit, const QString& text)
{
    edit->SetFocus();
    edit->selectAll();
    for (const QChar c : text) {
        const int key = c == u' ' ? int(Qt::Key_Space) : int(c.toUpper().unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
    }
}

TEdit* KeyEdit(const QByteArray& element)
{
    if (element == "LoRa_Device_Address")
        return FParGen->E_LoRa_Device_Address;
    if (element == "LoRa_JoinEUI")
        return FParGen->E_LoRa_JoinEUI;
    if (element == "LoRa_Network_Session_Key")
        return FParGen->E_LoRa_Network_Session_Key;
    return FParGen->E_LoRa_Application_Session_Key;
}

// A key pasted or typed as network servers and data sheets show it reaches
// the file and bank 2 as that key; a text that is no key of the field, or
// one digit too long for it, is refused with a beep (a paste with a message
// saying why) and the field keeps its key. The same texts written into the file build the same banks.
TEST_F(RoadValues, AKeyPastedOrTypedInAnyOutsideFormIsThatKey)
{
    const QString array = QStringLiteral(
        "{ 0x2B, 0x7E, 0x15, 0x16, 0x28, 0xAE, 0xD2, 0xA6, 0xAB, 0xF7, 0x15, 0x88, 0x09, 0xCF, 0x4F, 0x3C }");
    const struct {
        QByteArray element;
        QString text;
        bool typed;
        QByteArray key; // what the field, the file and the bank hold after
        bool refused;   // with a beep
    } cases[] = {
        {"LoRa_Device_Address", "0x26011BDA", false, "26011BDA", false},
        {"LoRa_Device_Address", "0x26011BDA", true, "26011BDA", false},
        {"LoRa_Device_Address", "0X26011bda", false, "26011BDA", false},
        {"LoRa_JoinEUI", "0x70B3D57ED0000001", false, "70B3D57ED0000001", false},
        {"LoRa_JoinEUI", "70:b3:d5:7e:d0:00:00:01", true, "70B3D57ED0000001", false},
        {"LoRa_Network_Session_Key", array, false, "2B7E151628AED2A6ABF7158809CF4F3C", false},
        {"LoRa_Network_Session_Key", array, true, "2B7E151628AED2A6ABF7158809CF4F3C", false},
        {"LoRa_Application_Session_Key", array.mid(2, array.size() - 4), false, "2B7E151628AED2A6ABF7158809CF4F3C", false},
        {"LoRa_Device_Address", "26-01-1B-DA", false, "26011BDA", false},
        // bytes as tools print them, each with its "0x"
        {"LoRa_Device_Address", "0x26 0x01 0x1B 0xDA", false, "26011BDA", false},
        {"LoRa_Device_Address", "0x26 0x01 0x1B 0xDA", true, "26011BDA", false},
        {"LoRa_JoinEUI", "0x70:0xb3:0xd5:0x7e:0xd0:0x00:0x00:0x01", false, "70B3D57ED0000001", false},
        {"LoRa_Device_Address", "0x26 0x1 0x1B 0xDA", false, "11223344", true},
        {"LoRa_Device_Address", "0x26 0x0x01 0x1B", false, "11223344", true},
        {"LoRa_Device_Address", "0x26011BDA1", false, "11223344", true},
        {"LoRa_Device_Address", "26011BDAF", true, "26011BDA", true},
        {"LoRa_Device_Address", "DevAddr 26011BDA", false, "11223344", true},
        {"LoRa_Device_Address", "26:1:1B:DA", false, "11223344", true},
        // an empty group names a byte left out without saying which
        {"LoRa_Device_Address", "26::1B:DA", false, "11223344", true},
        {"LoRa_Device_Address", "26--1B-DA", false, "11223344", true},
        {"LoRa_Device_Address", "::26011BDA", false, "11223344", true},
        {"LoRa_Device_Address", "26011BDA::", false, "11223344", true},
        {"LoRa_JoinEUI", "70:B3::7E:D0:00:00:01", false, "0102", true},
        // a run of blanks, a ":" among them, is one separator
        {"LoRa_Device_Address", "26  01  1B  DA", false, "26011BDA", false},
        {"LoRa_Device_Address", "26 :01: 1B :DA", false, "26011BDA", false},
        {"LoRa_JoinEUI", "70-B3-D5-7E-D0-0-0-1", false, "0102", true},
        {"LoRa_Network_Session_Key", "2B7E1516-28AED2A6-ABF71588-09CF4F3", false, "0102", true},
        {"LoRa_JoinEUI", "{ 0x70, 0xB3, 0xD5, 0x7E, 0xD0, 0x00, 0x00, 0x01, 0x02 }", false, "0102", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element.toStdString() + (c.typed ? " typed " : " pasted ") + c.text.toStdString());
        const QByteArray start = Parameters(c.element, c.element == "LoRa_Device_Address" ? "11223344" : "0102");
        const auto expected = BanksOf(Parameters(c.element, c.key));
        testsupport::WriteFileBytes(File_ParGen, start);
        const int beeps = platform::BeepCount();
        QString shown;
        const QStringList said = EditAndOk([&] {
            TEdit* edit = KeyEdit(c.element);
            if (c.refused && !c.typed)
                seams->AnswerMessage(mrOk);
            if (c.typed)
                TypeInto(edit, c.text);
            else
                PasteOver(edit, c.text);
            QCoreApplication::sendPostedEvents(edit, QEvent::MetaCall);
            // Leaving the field shows what it reads.
            FParGen->E_SNMP_Agent_IP1->SetFocus();
            Q_EMIT edit->editingFinished();
            shown = edit->Text();
        });
        EXPECT_EQ(platform::BeepCount() > beeps, c.refused);
        // a refused paste says why; a key typed beeps
        EXPECT_EQ(said.size(), c.refused && !c.typed ? 1 : 0) << said.join("\n").toStdString();
        EXPECT_EQ(shown, QString::fromLatin1(c.key));
        EXPECT_TRUE(testsupport::ReadFileBytes(File_ParGen).contains("<" + c.element + ">" + c.key + "<"))
            << testsupport::ReadFileBytes(File_ParGen).toStdString();
        ExpectBanks(expected);
        if (c.refused || c.typed)
            continue;
        // The same text written into the file by hand.
        testsupport::WriteFileBytes(File_ParGen, Parameters(c.element, c.text.toUtf8()));
        ExpectBanks(expected);
    }
}

// A section pasted inside its own section, rows wrapped in another element,
// rows under the root and a section named in another case: the editor says
// so at showing naming the file, its OK says it again and keeps the file
// byte for byte, Update Device refuses with the same words and builds
// nothing; no message asks to confirm the table with OK.
TEST_F(RoadValues, RowsNestedWrappedOrMisplacedAreRefusedWhole)
{
    testsupport::WriteFileBytes(File_ParGen, Parameters());
    const QByteArray up = R"(<row Enable="Y" StartByte="0" NumByte="10" OnChange="N" OnCMD="N" OnTimer="N" Time="" FPort=""/>)";
    const QByteArray two = up + QByteArray(up).replace("StartByte=\"0\"", "StartByte=\"10\"");
    const QByteArray trapRows = TrapRow("Y", "public", "temp") + TrapRow("Y", "public", "press");
    const struct {
        bool loRa;
        QByteArray file;
        const char* said;
    } cases[] = {
        {true, LoRaTable(two + "<LoRaWAN_Uplink>" + two + "</LoRaWAN_Uplink>"), "\"LoRaWAN_Uplink\", row 3"},
        {true, LoRaTable("<rows>" + two + two + "</rows>"), "\"LoRaWAN_Uplink\", row 1"},
        {true, LoRaTable(two).replace("</LoRaWAN_Set_Access>", two + "</LoRaWAN_Set_Access>"), "\"row\""},
        {true, LoRaTable(two).replace("</LoRaWAN_Set_Access>", "<lorawan_uplink>" + two + "</lorawan_uplink></LoRaWAN_Set_Access>"),
         "\"lorawan_uplink\""},
        {true, LoRaTable(QByteArray(two).replace("/>", "><x/></row>")), "\"LoRaWAN_Uplink\", row 1"},
        {false, TrapTable(trapRows + "<SNMP_Trap_Read>" + trapRows + "</SNMP_Trap_Read>"), "\"SNMP_Trap_Read\", row 3"},
        {false, TrapTable({}, "<rows>" + trapRows + "</rows>"), "\"SNMP_Trap_Write\", row 1"},
        {false, TrapTable(trapRows).replace("</SNMP_Trap>", "<snmp_trap_write>" + trapRows + "</snmp_trap_write></SNMP_Trap>"),
         "\"snmp_trap_write\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QString path = c.loRa ? File_LoRaWAN_SetAccess : File_SNMP_Trap;
        const QString name = c.loRa ? "LoRaWAN_SetAccess.xml" : "SNMP_Trap.xml";
        QFile::remove(File_LoRaWAN_SetAccess);
        QFile::remove(File_SNMP_Trap);
        testsupport::WriteFileBytes(path, c.file);
        const QStringList editor = c.loRa
            ? OkIn(main->Btn_LoRaWAN_Access, *FLoRa_Set_Access, FLoRa_Set_Access->Btn_OK, 1, mrOk, 1)
            : OkIn(main->Btn_SNMP_Trap, *FSNMP_Trap_Access, FSNMP_Trap_Access->Btn_OK, 1, mrOk, 1);
        ASSERT_EQ(editor.size(), 2);
        for (const QString& message : editor) {
            EXPECT_TRUE(message.contains(name) && message.contains(QLatin1String(c.said))
                        && message.contains("correct the file by hand"))
                << message.toStdString();
            EXPECT_FALSE(message.contains("confirm it with OK")) << message.toStdString();
        }
        EXPECT_EQ(testsupport::ReadFileBytes(path), c.file);
        const QStringList update = UpdateDevice(false);
        ASSERT_EQ(update.size(), 1);
        EXPECT_TRUE(update[0].contains(name) && update[0].contains(QLatin1String(c.said))) << update[0].toStdString();
        EXPECT_FALSE(update[0].contains("confirm it with OK")) << update[0].toStdString();
        EXPECT_FALSE(QFile::exists(Path_Project + "/bin/bank1.bin"));
    }
}

// OK in a table editor keeps what the file holds beside the table's
// sections; the banks built after OK are those built before.
TEST_F(RoadValues, TableEditorOkKeepsWhatItDoesNotShow)
{
    testsupport::WriteFileBytes(File_ParGen, Parameters());
    const QByteArray up = R"(<row Enable="Y" StartByte="0" NumByte="10" OnChange="N" OnCMD="N" OnTimer="N" Time="" FPort=""/>)";
    const QByteArray kept = R"(<Site_Notes><note text="hall 2"/></Site_Notes>)";
    testsupport::WriteFileBytes(File_LoRaWAN_SetAccess,
                                LoRaTable(up).replace("</LoRaWAN_Set_Access>", kept + "</LoRaWAN_Set_Access>"));
    testsupport::WriteFileBytes(File_SNMP_Trap,
                                TrapTable(TrapRow("Y", "public", "temp")).replace("</SNMP_Trap>", kept + "</SNMP_Trap>"));
    EXPECT_TRUE(UpdateDevice(true).isEmpty());
    const QByteArray bank1 = Bank(1), bank2 = Bank(2);
    EXPECT_TRUE(OkIn(main->Btn_LoRaWAN_Access, *FLoRa_Set_Access, FLoRa_Set_Access->Btn_OK, 0).isEmpty());
    EXPECT_TRUE(OkIn(main->Btn_SNMP_Trap, *FSNMP_Trap_Access, FSNMP_Trap_Access->Btn_OK, 0).isEmpty());
    EXPECT_TRUE(testsupport::ReadFileBytes(File_LoRaWAN_SetAccess).contains(kept));
    EXPECT_TRUE(testsupport::ReadFileBytes(File_SNMP_Trap).contains(kept));
    EXPECT_TRUE(UpdateDevice(true).isEmpty());
    EXPECT_EQ(Bank(1).toHex(), bank1.toHex());
    EXPECT_EQ(Bank(2).toHex(), bank2.toHex());
}

// An element that is not a row, among a table's rows, is no row: the editor
// asks nothing about it, its OK keeps it where it stood byte for byte with
// every row, and Update Device builds the banks of the rows alone. A row
// element in another letter case is refused, naming it.
TEST_F(RoadValues, AnElementAmongTheRowsIsNoRowAndOkKeepsIt)
{
    testsupport::WriteFileBytes(File_ParGen, Parameters());
    const QByteArray a = R"(<row Enable="Y" StartByte="100" NumByte="10" OnChange="N" OnCMD="N" OnTimer="N" Time="" FPort=""/>)";
    const QByteArray b = QByteArray(a).replace(R"(StartByte="100" NumByte="10")", R"(StartByte="120" NumByte="4")");
    const QByteArray temp = TrapRow("Y", "public", "temp"), press = TrapRow("Y", "public", "press");
    const struct {
        bool loRa;
        QByteArray rows;
        bool afterFirstRow; // else before it
        QByteArray element;
    } cases[] = {
        {true, a + b, false, "<note/>"},
        {true, a + b, true, "<note>x</note>"},
        {true, a, true, "<note/>"},
        {false, temp + press, false, "<note/>"},
        {false, temp + press, true, R"(<note site="2">x</note>)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element.toStdString());
        const QString path = c.loRa ? File_LoRaWAN_SetAccess : File_SNMP_Trap;
        const auto ok = [&] {
            return c.loRa ? OkIn(main->Btn_LoRaWAN_Access, *FLoRa_Set_Access, FLoRa_Set_Access->Btn_OK, 0)
                          : OkIn(main->Btn_SNMP_Trap, *FSNMP_Trap_Access, FSNMP_Trap_Access->Btn_OK, 0);
        };
        QFile::remove(File_LoRaWAN_SetAccess);
        QFile::remove(File_SNMP_Trap);
        testsupport::WriteFileBytes(path, c.loRa ? LoRaTable(c.rows) : TrapTable(c.rows));
        ASSERT_TRUE(ok().isEmpty());
        ASSERT_TRUE(UpdateDevice(true).isEmpty());
        const std::pair<QByteArray, QByteArray> banks{Bank(1), Bank(2)};
        QByteArray file = testsupport::ReadFileBytes(path);
        const qsizetype first = file.indexOf("<row");
        ASSERT_GE(first, 0);
        file.insert(c.afterFirstRow ? file.indexOf("/>", first) + 2 : first, c.element);
        testsupport::WriteFileBytes(path, file);
        EXPECT_TRUE(ok().isEmpty());
        EXPECT_EQ(testsupport::ReadFileBytes(path), file);
        ExpectBanks(banks);
    }
    testsupport::WriteFileBytes(File_LoRaWAN_SetAccess, LoRaTable(a + QByteArray(b).replace("<row", "<Row")));
    const QStringList update = UpdateDevice(false);
    ASSERT_EQ(update.size(), 1);
    EXPECT_TRUE(update[0].contains("\"Row\" in \"LoRaWAN_Uplink\"") && update[0].contains("correct the file by hand"))
        << update[0].toStdString();
}

// A data rate is one of the band's rates, named in either case with any
// blanks or tabs around its separator; one that names none is refused by
// Set Communication's OK and by Update Device, never built as the band's
// first rate.
TEST_F(RoadValues, ADataRateThatNamesNoRateOfTheBandIsRefused)
{
    const QByteArray exact = "5 -\tLoRa: SF7/125kHz 5470 [bit/s]";
    const auto expected = BanksOf(Parameters());
    for (const QByteArray& rate : {QByteArray("5 - lora: sf7/125khz 5470 [bit/s]"), QByteArray("  5  -  LoRa: SF7/125kHz 5470 [bit/s] ")}) {
        SCOPED_TRACE(rate.toStdString());
        testsupport::WriteFileBytes(File_ParGen, Parameters("LoRa_DataRate", rate));
        ExpectBanks(expected);
    }
    const struct {
        QByteArray band, rate;
    } refused[] = {{"EU868", "5"}, {"EU868", "9 - nothing"}, {"US915", exact}, {"EU868", "fast"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.band.toStdString() + " / " + c.rate.toStdString());
        const QByteArray file = Parameters("LoRa_DataRate", c.rate).replace("<LoRa_RF_Band>EU868<", "<LoRa_RF_Band>" + c.band + "<");
        testsupport::WriteFileBytes(File_ParGen, file);
        // The window shows no rate, and its OK says that one must be chosen.
        const QStringList form = EditAndOk([] {}, 1);
        ASSERT_EQ(form.size(), 1);
        EXPECT_TRUE(form[0].contains("DataRate cannot be empty")) << form[0].toStdString();
        EXPECT_EQ(testsupport::ReadFileBytes(File_ParGen), file);
        const QStringList update = UpdateDevice(false);
        ASSERT_EQ(update.size(), 1);
        EXPECT_TRUE(update[0].contains("ParGen.xml") && update[0].contains("\"LoRa_DataRate\"")) << update[0].toStdString();
        EXPECT_FALSE(QFile::exists(Path_Project + "/bin/bank1.bin"));
    }
}

// The MIB export refuses what Update Device refuses, with its message; a
// position past the last is refused naming the last one.
TEST_F(RoadValues, TheMibExportRefusesEveryRowUpdateDeviceRefuses)
{
    testsupport::WriteFileBytes(File_ParGen, Parameters());
    const QByteArray row = TrapRow("Y", "public", "temp");
    const struct {
        QByteArray row;
        const char* said;
    } cases[] = {
        {TrapRow("Y", "public", "temp", "Float"), "Type must be selected"},
        {QByteArray(row).replace("Position=\"3\"", "Position=\"1440\""), "Position must be between 0 and 1439"},
        {QByteArray(row).replace("NumBits=\"16\"", "NumBits=\"65\""), "between 1 and 64 bits"},
        {QByteArray(row).replace("192.168.1.10", "1.2.3"), "IP Address must be a valid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        testsupport::WriteFileBytes(File_SNMP_Trap, TrapTable(c.row));
        const QStringList update = UpdateDevice(false);
        const QStringList mib = ExportMib();
        ASSERT_EQ(update.size(), 1);
        ASSERT_EQ(mib.size(), 1);
        EXPECT_TRUE(update[0].contains(QLatin1String(c.said))) << update[0].toStdString();
        EXPECT_TRUE(mib[0].contains(update[0])) << mib[0].toStdString();
        EXPECT_FALSE(QFile::exists(Path_Project + "/gateway.mib"));
    }
    // A position that is none still says to select one.
    testsupport::WriteFileBytes(File_SNMP_Trap, TrapTable(QByteArray(row).replace("Position=\"3\"", "Position=\"\"")));
    const QStringList update = UpdateDevice(false);
    ASSERT_EQ(update.size(), 1);
    EXPECT_TRUE(update[0].contains("Position must be selected")) << update[0].toStdString();
}

// A decomposed letter is the letter it shows; a field's own lower case never
// adds a character: "İzmir" typed into Name of Station stays what the user
// typed, and OK refuses its capital I with dot above, which the device's one
// byte cannot carry, with the file left as it was.
TEST_F(RoadValues, DecomposedLettersAndCaseChangesKeepTheTextShown)
{
    const QString decomposed = QStringLiteral("Zu\u0308rich");
    const auto zurich = BanksOf(Parameters("SNMP_Agent_Location", QStringLiteral("Zürich").toUtf8()));
    testsupport::WriteFileBytes(File_ParGen, Parameters());
    EXPECT_TRUE(EditAndOk([&] { PasteOver(FParGen->E_SNMP_Agent_Location, decomposed); }).isEmpty());
    EXPECT_TRUE(testsupport::ReadFileBytes(File_ParGen).contains(QStringLiteral("Zürich").toUtf8()));
    ExpectBanks(zurich);
    testsupport::WriteFileBytes(File_ParGen, Parameters("SNMP_Agent_Location", decomposed.toUtf8()));
    ExpectBanks(zurich);

    testsupport::WriteFileBytes(File_ParGen, Parameters());
    const QByteArray before = testsupport::ReadFileBytes(File_ParGen);
    QString shown;
    const QStringList refused = EditAndOk([&] {
        TypeInto(FParGen->E_SNMP_Agent_NameStation, QStringLiteral("İzmir"));
        shown = FParGen->E_SNMP_Agent_NameStation->Text();
    }, 1);
    EXPECT_EQ(shown, QStringLiteral("İzmir"));
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused[0].contains("0130")) << refused[0].toStdString();
    EXPECT_EQ(testsupport::ReadFileBytes(File_ParGen), before);
    testsupport::WriteFileBytes(File_ParGen, Parameters("SNMP_Agent_Name_of_Station", QStringLiteral("İZMIR").toUtf8()));
    const QStringList update = UpdateDevice(false);
    ASSERT_EQ(update.size(), 1);
    EXPECT_TRUE(update[0].contains("0130")) << update[0].toStdString();
}

// A bank file that cannot be replaced leaves both old files, and the
// refusal says so: the two files on disk stay one configuration.
TEST_F(RoadValues, ABankFileThatCannotBeReplacedLeavesBothOldFiles)
{
    testsupport::WriteFileBytes(File_ParGen, Parameters());
    EXPECT_TRUE(UpdateDevice(true).isEmpty());
    const QByteArray bank1 = Bank(1), bank2 = Bank(2);
    testsupport::WriteFileBytes(File_ParGen, Parameters("SNMP_Agent_IP4", "41"));
    for (int locked : {1, 2}) {
        SCOPED_TRACE(locked);
        const QString path = Path_Project + QStringLiteral("/bin/bank%1.bin").arg(locked);
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        seams->AnswerMessage(mrOk);
        main->Btn_Click(main->Btn_CreateBin);
        const QStringList said = NewMessages();
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said[0].contains(QStringLiteral("bank%1.bin").arg(locked)) && said[0].contains("neither bank file was replaced"))
            << said[0].toStdString();
        EXPECT_EQ(Bank(1).toHex(), bank1.toHex());
        EXPECT_EQ(Bank(2).toHex(), bank2.toHex());
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        EXPECT_EQ(QDir(Path_Project + "/bin").entryList(QDir::Files).size(), 2) << "no new name left behind";
    }
}

void PressKey(TEdit* edit, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(edit, &release);
}

// A stored key in a form the field refuses (a group of an odd number of
// digits) is corrected by deleting: Backspace, Delete and a cut are each
// taken without a beep, and OK still refuses what is no key, naming the
// field, keeping the file as it was (an empty group between two separators
// names a byte left out: "26::1B:DA" is no key either).
TEST_F(RoadValues, ADeletionIsAlwaysTakenInAKeyField)
{
    const QByteArray stored = Parameters("LoRa_Device_Address", "26:1:1B:DA");
    const struct {
        const char* name;
        std::function<void(TEdit*)> act;
        QString left;
        bool key = false;
    } cases[] = {
        {"Backspace at the end", [](TEdit* e) { e->setCursorPosition(int(e->text().size())); PressKey(e, Qt::Key_Backspace); }, "26:1:1B:D"},
        {"Delete before the lone digit", [](TEdit* e) { e->setCursorPosition(3); PressKey(e, Qt::Key_Delete); }, "26::1B:DA"},
        {"a cut of the last group", [](TEdit* e) { e->setSelection(7, 3); PressKey(e, Qt::Key_X, Qt::ControlModifier); }, "26:1:1B"},
        {"Backspace over a selection", [](TEdit* e) { e->setSelection(0, 3); PressKey(e, Qt::Key_Backspace); }, "1:1B:DA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::WriteFileBytes(File_ParGen, stored);
        QString shown;
        int beeps = 0;
        const QStringList said = EditAndOk(
            [&] {
                TEdit* edit = FParGen->E_LoRa_Device_Address;
                edit->SetFocus();
                beeps = platform::BeepCount();
                c.act(edit);
                beeps = platform::BeepCount() - beeps;
                shown = edit->text();
            },
            c.key ? 0 : 1);
        EXPECT_EQ(shown, c.left);
        EXPECT_EQ(beeps, 0);
        if (c.key) {
            EXPECT_TRUE(said.isEmpty()) << said.join("\n").toStdString();
            ExpectBanks(BanksOf(Parameters("LoRa_Device_Address", "00261BDA")));
            continue;
        }
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said[0].contains("Device Address")) << said[0].toStdString();
        EXPECT_EQ(testsupport::ReadFileBytes(File_ParGen), stored);
    }
    // Deleting down to a key: the field, the file and both banks hold it.
    testsupport::WriteFileBytes(File_ParGen, stored);
    const QStringList said = EditAndOk([] {
        TEdit* edit = FParGen->E_LoRa_Device_Address;
        edit->SetFocus();
        edit->setCursorPosition(4);
        PressKey(edit, Qt::Key_Backspace);
        PressKey(edit, Qt::Key_Backspace);
    });
    EXPECT_TRUE(said.isEmpty()) << said.join("\n").toStdString();
    EXPECT_TRUE(testsupport::ReadFileBytes(File_ParGen).contains("<LoRa_Device_Address>261BDA<") ||
                testsupport::ReadFileBytes(File_ParGen).contains("<LoRa_Device_Address>26:1B:DA<"));
    ExpectBanks(BanksOf(Parameters("LoRa_Device_Address", "00261BDA")));
}

// Typing, a blank after a group of an odd number of digits is refused with
// a beep and the digits after it are taken: the field never stands where
// every digit beeps. What is no key then is refused by OK, naming the field.
TEST_F(RoadValues, ABlankThatWouldCloseAnOddGroupIsNotTaken)
{
    const QByteArray stored = Parameters("LoRa_Device_Address", "11223344");
    const struct {
        QString typed, shown;
        int beeps;
    } cases[] = {
        {"26 1 1B DA", "26 11BDA", 2},
        {"2 6011BDA", "26011BDA", 1},
        {"0x 26 01", "0X 26 01", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        testsupport::WriteFileBytes(File_ParGen, stored);
        QString shown;
        int beeps = 0;
        const bool key = c.beeps < 2;
        const QStringList said = EditAndOk(
            [&] {
                beeps = platform::BeepCount();
                TypeInto(FParGen->E_LoRa_Device_Address, c.typed);
                beeps = platform::BeepCount() - beeps;
                shown = FParGen->E_LoRa_Device_Address->text();
            },
            key ? 0 : 1);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(beeps, c.beeps);
        if (key) {
            EXPECT_TRUE(said.isEmpty()) << said.join("\n").toStdString();
            continue;
        }
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said[0].contains("Device Address")) << said[0].toStdString();
        EXPECT_EQ(testsupport::ReadFileBytes(File_ParGen), stored);
    }
}

// What a person writes by hand into a file the program wrote, where no
// window shows it: comments between rows and under the root, attributes of
// rows, sections, the root and the parameter elements. An OK without an edit
// leaves each file byte for byte and the banks as they were; an OK after an
// edit keeps each where it stood.
struct HandShape {
    const char* name;
    int file; // 0 the parameters, 1 the LoRaWAN table, 2 the SNMP traps
    QByteArray after, inserted; // inserted after the first `after`
};

const HandShape Hand_Shapes[] = {
    {"comment between rows", 1, "/>", "<!-- spare row below -->"},
    {"comment under the root", 1, "<LoRaWAN_Set_Access>", "<!-- north hall -->"},
    {"attribute of a LoRaWAN row", 1, "<row", R"( Unit="degC")"},
    {"attribute of an SNMP row", 2, "<row", R"( OID="1.3.6.1.4.1.9")"},
    {"attribute of a section", 2, "<SNMP_Trap_Read", R"( site="hall 2")"},
    {"attribute of a table's root", 2, "<SNMP_Trap", R"( owner="plant")"},
    {"attribute of a parameter", 0, "<LoRa_RF_Band", R"( note="by hand")"},
    {"comment and attribute of the parameters' root", 0, "<Par_Gen", R"( site="north"><!-- by hand --)"},
    {"carriage returns in a kept element", 0, "<Par_Gen>", "<Keep>x&#13;y&#13;\nz</Keep>"},
    {"carriage return in a kept element among rows", 1, "/>", "<Keep>x&#13;y</Keep>"},
};

class HandWritten : public roadtest::ConfigurationRoad {
protected:
    struct Window {
        QString path;
        TLbButton* step;
        TForm* form;
        TLbButton* ok;
    };
    Window Of(int file) const
    {
        if (file == 0)
            return {File_ParGen, main->Btn_Prm_Gen, FParGen, FParGen->Btn_OK};
        if (file == 1)
            return {File_LoRaWAN_SetAccess, main->Btn_LoRaWAN_Access, FLoRa_Set_Access, FLoRa_Set_Access->Btn_OK};
        return {File_SNMP_Trap, main->Btn_SNMP_Trap, FSNMP_Trap_Access, FSNMP_Trap_Access->Btn_OK};
    }
    QStringList Ok(int file)
    {
        const Window w = Of(file);
        return OkIn(w.step, *w.form, w.ok, 0);
    }
    // The three files as the program's OKs wrote them, two rows in each table.
    void WrittenByTheProgram()
    {
        const QByteArray up = R"(<row Enable="Y" StartByte="0" NumByte="10" OnChange="N" OnCMD="N" OnTimer="N" Time="" FPort=""/>)";
        const QByteArray second = QByteArray(up).replace(R"(StartByte="0")", R"(StartByte="20")");
        testsupport::WriteFileBytes(File_ParGen, Parameters());
        testsupport::WriteFileBytes(File_LoRaWAN_SetAccess, LoRaTable(up + second));
        testsupport::WriteFileBytes(File_SNMP_Trap,
                                    TrapTable(TrapRow("Y", "public", "temp") + TrapRow("Y", "public", "press")));
        for (int file = 0; file < 3; ++file)
            ASSERT_TRUE(Ok(file).isEmpty());
    }
    // The program's file with the shape written into it by hand.
    QByteArray HandEdited(const HandShape& shape)
    {
        const QString path = Of(shape.file).path;
        QByteArray bytes = testsupport::ReadFileBytes(path);
        const qsizetype at = bytes.indexOf(shape.after);
        EXPECT_GE(at, 0) << shape.name;
        bytes.insert(at + shape.after.size(), shape.inserted);
        testsupport::WriteFileBytes(path, bytes);
        return bytes;
    }
};

TEST_F(HandWritten, AnOkWithoutAnEditLeavesEachShapeByteForByte)
{
    WrittenByTheProgram();
    EXPECT_TRUE(UpdateDevice(true).isEmpty());
    const std::pair<QByteArray, QByteArray> banks{Bank(1), Bank(2)};
    for (const HandShape& shape : Hand_Shapes) {
        SCOPED_TRACE(shape.name);
        WrittenByTheProgram();
        const QByteArray edited = HandEdited(shape);
        EXPECT_TRUE(Ok(shape.file).isEmpty());
        EXPECT_EQ(testsupport::ReadFileBytes(Of(shape.file).path), edited);
        ExpectBanks(banks);
    }
}

// A row deleted in the editor takes its own attributes with it; the row
// below keeps its own, and the comments stay; an element's text changed in
// Set Communication keeps the attributes around it.
TEST_F(HandWritten, AnOkAfterAnEditKeepsWhatTheWindowDoesNotShow)
{
    WrittenByTheProgram();
    QByteArray loRa = testsupport::ReadFileBytes(File_LoRaWAN_SetAccess);
    loRa.replace(R"(<row Enable="Y" StartByte="0")", R"(<row Unit="K" Enable="Y" StartByte="0")");
    loRa.replace(R"(<row Enable="Y" StartByte="20")", R"(<!-- kept --><row Unit="degC" Enable="Y" StartByte="20")");
    loRa.replace("<LoRaWAN_Set_Access>", R"(<LoRaWAN_Set_Access site="north"><!-- root -->)");
    testsupport::WriteFileBytes(File_LoRaWAN_SetAccess, loRa);
    seams->HandleModal(*FLoRa_Set_Access, [&] {
        FLoRa_Set_Access->StringGrid(0)->FocusCell(2, 1);
        seams->AnswerMessage(mrYes);
        testsupport::Click(FLoRa_Set_Access->Btn_DelRow);
        testsupport::Click(FLoRa_Set_Access->Btn_OK);
    });
    main->Btn_Click(main->Btn_LoRaWAN_Access);
    EXPECT_TRUE(NewMessages().size() == 1) << "the question of the deletion";
    const QByteArray written = testsupport::ReadFileBytes(File_LoRaWAN_SetAccess);
    EXPECT_TRUE(written.startsWith(R"(<LoRaWAN_Set_Access site="north"><!-- root --><LoRaWAN_Uplink><!-- kept --><row Unit="degC" Enable="Y" StartByte="20")"))
        << written.toStdString();
    EXPECT_FALSE(written.contains(R"(Unit="K")")) << written.toStdString();

    QByteArray parameters = testsupport::ReadFileBytes(File_ParGen);
    parameters.replace("<Eth_Conn_Device_Name>", R"(<!-- name --><Eth_Conn_Device_Name note="by hand">)");
    testsupport::WriteFileBytes(File_ParGen, parameters);
    EXPECT_TRUE(EditAndOk([] { FParGen->E_EthConn_Device_Name->SetText("south"); }).isEmpty());
    EXPECT_EQ(testsupport::ReadFileBytes(File_ParGen),
              QByteArray(parameters).replace(R"(note="by hand">gw<)", R"(note="by hand">south<)"));
}

} // namespace
