// Outside forms on the configuration road, played through the main window's
// own buttons: keys written in groups apart by any blank a person writes, C
// arrays as source code has them (decimal ones name two keys and are
// refused naming both), dotted texts pasted into one byte box of an address
// (read as the same keys typed from that box on). Each gives the value the
// user meant in the window, the file and both banks (compared byte for byte
// with the banks of the file that names it plainly), or a refusal that
// changes nothing.

#include "tests/app/communication/ConfigurationRoadFixture.h"

#include "platform/core/locale/FormatSettings.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/window/Beep.h"
#include "tests/support/OutsideForms.h"
#include "tests/app/tables/common/GridTyping.h"

#include <QApplication>
#include <QClipboard>

#include <functional>

namespace {

using configfiles::Parameters;
using testsupport::Blanks;
using testsupport::Character;

using RoadForms = roadtest::ConfigurationRoad;

// Pastes over the whole text and lets the field say what it refused; true
// when the paste beeped.
bool PastedBeeps(TEdit* edit, const QString& text)
{
    const int beeps = platform::BeepCount();
    QApplication::clipboard()->setText(text);
    edit->SetFocus();
    edit->selectAll();
    edit->paste();
    QCoreApplication::sendPostedEvents(edit, QEvent::MetaCall);
    return platform::BeepCount() > beeps;
}

QString JoinedBy(const QStringList& groups, const QString& blank)
{
    return groups.join(blank);
}

// A key written in groups apart by any blank, the no-break, figure, thin and
// ideographic spaces as much as the space and the tab: groups of whole
// bytes give the key, a group of an odd number of digits is no key, pasted
// (refused with a beep and a message saying why, the field keeps its key) or written into the file
// (Update Device refuses naming the element). Both banks equal those of the
// plain key.
TEST_F(RoadForms, AKeyInGroupsApartByAnyBlankIsWholeBytesOrRefused)
{
    const QStringList whole = {"26", "01", "1B", "DA"};
    const QStringList odd = {"26", "1", "1B", "DA"};
    const auto expected = BanksOf(Parameters("LoRa_Device_Address", "26011BDA"));
    ASSERT_GE(Blanks().size(), 18u);
    testsupport::WriteFileBytes(File_ParGen, Parameters("LoRa_Device_Address", "11223344"));
    const QStringList said = EditAndOk([&] {
        TEdit* field = FParGen->E_LoRa_Device_Address;
        for (const char32_t blank : Blanks()) {
            SCOPED_TRACE(QString::number(quint32(blank), 16).toStdString());
            field->SetText(QStringLiteral("11223344"));
            seams->AnswerMessage(mrOk);
            EXPECT_TRUE(PastedBeeps(field, JoinedBy(odd, Character(blank))));
            EXPECT_EQ(field->Text(), "11223344");
            EXPECT_FALSE(PastedBeeps(field, JoinedBy(whole, Character(blank))));
            EXPECT_EQ(field->Text(), "26011BDA");
        }
    });
    // each refused paste says why, naming the group
    ASSERT_EQ(said.size(), qsizetype(Blanks().size()));
    for (const QString& message : said)
        EXPECT_TRUE(message.contains("the group \"1\" of an odd number of digits")) << message.toStdString();
    ExpectBanks(expected);
    for (const char32_t blank : Blanks()) {
        SCOPED_TRACE(QString::number(quint32(blank), 16).toStdString());
        const QByteArray spaced = JoinedBy(whole, Character(blank)).toUtf8();
        testsupport::WriteFileBytes(File_ParGen, Parameters("LoRa_Device_Address", spaced));
        ExpectBanks(expected);
        const QByteArray broken = Parameters("LoRa_Device_Address", JoinedBy(odd, Character(blank)).toUtf8());
        testsupport::WriteFileBytes(File_ParGen, broken);
        const QStringList refused = UpdateDevice(false);
        ASSERT_EQ(refused.size(), 1);
        EXPECT_TRUE(refused[0].contains("LoRa_Device_Address")) << refused[0].toStdString();
        EXPECT_EQ(testsupport::ReadFileBytes(File_ParGen), broken);
    }
}

// A key pasted or written into the file that is refused says why: an array
// of decimal numbers names the bytes C reads in it and says they are not
// taken; a number's suffix, a comment copied with the source, a group of an
// odd number of digits and a character that shows nothing are named.
TEST_F(RoadForms, ARefusedKeySaysWhy)
{
    const struct {
        QString text;
        const char* why;
    } cases[] = {
        {"{ 200, 1, 2, 3 }", "decimal numbers (the bytes C8010203), which a key does not take"},
        {"{ 0x2bU, 0x7eU, 0x15U, 0x16U }", "the suffix \"U\" cannot stand in a key"},
        {"{ 0x2b, 0x7e, 0x15, 0x16 }; /* addr */", "the comment \"/* addr */\" cannot stand in a key"},
        {"{ 0x2b, 0x7e, 0x15, 0x16 }; // addr", "the comment \"// addr\" cannot stand in a key"},
        {"DevAddr 26011BDA", "the key must be hexadecimal digits, at most 8"},
        // the group or the character at fault
        {"26 011 BDA", "the group \"011\" of an odd number of digits cannot stand in a key"},
        {QString("2601") + QChar(0x200B) + "1BDA", "the zero-width space (U+200B) cannot stand in a key"},
    };
    const QByteArray start = Parameters("LoRa_Device_Address", "11223344");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        testsupport::WriteFileBytes(File_ParGen, start);
        const QStringList said = EditAndOk([&] {
            seams->AnswerMessage(mrOk);
            EXPECT_TRUE(PastedBeeps(FParGen->E_LoRa_Device_Address, c.text));
        });
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said[0].contains(QLatin1String(c.why))) << said[0].toStdString();
        testsupport::WriteFileBytes(File_ParGen, Parameters("LoRa_Device_Address", c.text.toUtf8()));
        const QStringList update = UpdateDevice(false);
        ASSERT_EQ(update.size(), 1);
        EXPECT_TRUE(update[0].contains("LoRa_Device_Address") && update[0].contains(QLatin1String(c.why)))
            << update[0].toStdString();
    }
}

// A C array whose items carry neither "0x" nor a letter names two keys (C
// reads its items as decimal numbers, a key sheet as hexadecimal digits), and
// so does one that mixes such items with "0x" items: pasted, the field keeps
// its key and a message names both; in the file, OK and Update Device refuse
// naming both. Where both readings give the same bytes (single digits), and
// where an item without "0x" has a letter (a dump of hexadecimal bytes), the
// key is taken; an array as it stands in source, with its declaration and
// ";", is its bytes.
TEST_F(RoadForms, ACArrayOfDecimalLookingItemsIsRefusedNamingBothReadings)
{
    const QString source = QStringLiteral("{ 0x2b, 0x7e, 0x15, 0x16 };");
    const char* const tens = "decimal 0A141E28, hexadecimal 10203040";
    const struct {
        QString text;
        QByteArray key;       // taken; empty: refused naming both readings
        const char* readings; // as the refusal names them
    } cases[] = {
        {"{ 10, 20, 30, 40 }", {}, tens},
        {"10, 20, 30, 40", {}, tens},
        {"{ 38, 1, 27, 21 }", {}, "decimal 26011B15, hexadecimal 38012721"},
        {"static const uint8_t addr[4] = { 10, 20, 30, 40 };", {}, tens},
        {"{ 0x10, 20, 0x30, 40 }", {}, "decimal 10143028, hexadecimal 10203040"},
        {"{ 1, 2, 3, 4 }", "01020304", ""},
        {"{ 0x10, 2, 0x30, 4 }", "10023004", ""},
        {"{ 0x10, 1B, 0x30, 40 }", "101B3040", ""},
        {"{ 1A, 2B, 3C, 4D }", "1A2B3C4D", ""},
        {source, "2B7E1516", ""},
        {"static const uint8_t addr[4] = { 0x2b, 0x7e, 0x15, 0x16 };", "2B7E1516", ""},
        {"const unsigned char ADDR[] =\n{ 0x2B,\n 0x7E, 0x15, 0x16 }\t;", "2B7E1516", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QByteArray start = Parameters("LoRa_Device_Address", "11223344");
        const bool taken = !c.key.isEmpty();
        const auto expected = BanksOf(Parameters("LoRa_Device_Address", taken ? c.key : QByteArray("11223344")));
        testsupport::WriteFileBytes(File_ParGen, start);
        QString shown;
        const QStringList said = EditAndOk([&] {
            if (!taken)
                seams->AnswerMessage(mrOk);
            PastedBeeps(FParGen->E_LoRa_Device_Address, c.text);
            shown = FParGen->E_LoRa_Device_Address->Text();
        });
        EXPECT_EQ(shown, taken ? QString::fromLatin1(c.key) : QStringLiteral("11223344"));
        if (taken) {
            EXPECT_TRUE(said.isEmpty()) << said.join("\n").toStdString();
        } else {
            ASSERT_EQ(said.size(), 1);
            EXPECT_TRUE(said[0].contains(QLatin1String(c.readings))) << said[0].toStdString();
        }
        ExpectBanks(expected);
        // The same text written into the file by hand.
        const QByteArray file = Parameters("LoRa_Device_Address", c.text.toUtf8());
        testsupport::WriteFileBytes(File_ParGen, file);
        if (taken) {
            ExpectBanks(expected);
            continue;
        }
        const QStringList update = UpdateDevice(false);
        ASSERT_EQ(update.size(), 1);
        EXPECT_TRUE(update[0].contains("LoRa_Device_Address") && update[0].contains(QLatin1String(c.readings)))
            << update[0].toStdString();
        const QStringList ok = EditAndOk([] {}, 1);
        ASSERT_EQ(ok.size(), 1);
        EXPECT_TRUE(ok[0].contains(QLatin1String(c.readings))) << ok[0].toStdString();
        EXPECT_EQ(testsupport::ReadFileBytes(File_ParGen), file);
    }
}

// A dotted text pasted into one byte box is read as the same keys typed
// from that box on: "1.2.3" fills three boxes and leaves the fourth; a part
// above 255, more parts than boxes left or any other character refuses the
// whole paste with a beep and no box changes; a whole address fills its
// four boxes from any of them. OK and Update Device put into bank 1 what the
// boxes show.
TEST_F(RoadForms, ADottedTextPastedIntoAByteBoxIsTheKeysTyped)
{
    const struct {
        int box; // of the agent's address, 0 to 3
        QString pasted;
        const char* address; // what the four boxes show after
        bool beep;
    } cases[] = {
        {0, "1.2.3", "1.2.3.40", false},
        {0, "10.0", "10.0.30.40", false},
        {0, "9.9.9", "9.9.9.40", false},
        {1, "7.8", "10.7.8.40", false},
        {2, "5.6", "10.20.5.6", false},
        {2, "127.0.0.1", "127.0.0.1", false},
        {3, " 192.168.1.2\n", "192.168.1.2", false},
        {0, QStringLiteral("1\u00A0.\u20092\u3000.3"), "1.2.3.40", false},
        {0, "10.0.0.300", "10.20.30.40", true},
        {0, "1.2.3.4.5", "10.20.30.40", true},
        {1, "1.2.3.4.5", "10.20.30.40", true},
        {3, "1.2", "10.20.30.40", true},
        {0, "1..3", "10.20.30.40", true},
        {0, "1.a.3", "10.20.30.40", true},
        {0, "256", "10.20.30.40", true},
        {0, "1.2\n.3", "10.20.30.40", true},
        {0, "1.2-3", "10.20.30.40", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted.toStdString());
        testsupport::WriteFileBytes(File_ParGen, Parameters());
        const QByteArray address(c.address);
        const QList<QByteArray> parts = address.split('.');
        const auto expected = BanksOf(Parameters("SNMP_Agent_IP1", parts[0])
                                          .replace("<SNMP_Agent_IP2>20<", "<SNMP_Agent_IP2>" + parts[1] + "<")
                                          .replace("<SNMP_Agent_IP3>30<", "<SNMP_Agent_IP3>" + parts[2] + "<")
                                          .replace("<SNMP_Agent_IP4>40<", "<SNMP_Agent_IP4>" + parts[3] + "<"));
        testsupport::WriteFileBytes(File_ParGen, Parameters());
        QString shown;
        bool beeped = false;
        EXPECT_TRUE(EditAndOk([&] {
                        TEdit* boxes[] = {FParGen->E_SNMP_Agent_IP1, FParGen->E_SNMP_Agent_IP2,
                                          FParGen->E_SNMP_Agent_IP3, FParGen->E_SNMP_Agent_IP4};
                        beeped = PastedBeeps(boxes[c.box], c.pasted);
                        shown = boxes[0]->Text() + "." + boxes[1]->Text() + "." + boxes[2]->Text() + "."
                            + boxes[3]->Text();
                    }).isEmpty());
        EXPECT_EQ(shown.toStdString(), c.address);
        EXPECT_EQ(beeped, c.beep);
        ExpectBanks(expected);
    }
}

// A text pasted longer than its field is refused whole with a message
// naming how many characters the field holds; the field keeps its text. A
// key typed past the end only beeps.
TEST_F(RoadForms, AnOverLongPasteSaysHowMuchTheFieldHolds)
{
    testsupport::WriteFileBytes(File_ParGen, Parameters("SNMP_Agent_Contact", "ops"));
    QStringList said;
    int limit = 0;
    EXPECT_TRUE(EditAndOk([&] {
                    TEdit* contact = FParGen->E_SNMP_Agent_Contact;
                    limit = contact->MaxLength();
                    ASSERT_GT(limit, 0);
                    seams->AnswerMessage(mrOk);
                    EXPECT_TRUE(PastedBeeps(contact, QString(limit + 1, u'x')));
                    EXPECT_EQ(contact->Text(), "ops");
                    EXPECT_FALSE(PastedBeeps(contact, QString(limit, u'y')));
                    EXPECT_EQ(contact->Text(), QString(limit, u'y'));
                    said = NewMessages();
                }).isEmpty());
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains(QStringLiteral("at most %1 characters").arg(limit))) << said[0].toStdString();
}

// A control character (a line break, a tab, the vertical tab, form feed and
// next line, ...), the line or paragraph separator or a character that shows
// nothing (every format character: the soft hyphen, the zero-width spaces and joiners, the word
// joiner, the byte-order mark, ...) pasted into a text field is refused
// there with a message naming it; the field keeps its text, and OK writes
// that text.
TEST_F(RoadForms, ACharacterATextFieldDoesNotShowIsRefusedAtThePaste)
{
    const struct {
        QString pasted;
        const char* named;
    } named[] = {
        {QStringLiteral("ops\u00ADdesk"), "the soft hyphen (U+00AD)"},
        {QStringLiteral("ops\ndesk"), "the line break (U+000A)"},
        {QStringLiteral("ops\r\ndesk"), "the line break (U+000D)"},
        {QStringLiteral("ops\tdesk"), "the tab (U+0009)"},
        {QStringLiteral("ops\u200Bdesk"), "the zero-width space (U+200B)"},
        {QStringLiteral("\uFEFFops"), "the zero-width no-break space (U+FEFF)"},
        {QStringLiteral("ops\vdesk"), "the line break (U+000B)"},
        {QStringLiteral("ops\fdesk"), "the line break (U+000C)"},
        {QStringLiteral("ops\u0085desk"), "the line break (U+0085)"},
        {QStringLiteral("ops\u2028desk"), "the line break (U+2028)"},
        {QStringLiteral("ops\u2029desk"), "the line break (U+2029)"},
        {QStringLiteral("ops\u0001desk"), "the control character (U+0001)"},
        {QStringLiteral("ops\u001Bdesk"), "the control character (U+001B)"},
        {QStringLiteral("ops\u007Fdesk"), "the control character (U+007F)"},
        {QStringLiteral("ops\u0080desk"), "the control character (U+0080)"},
        {QStringLiteral("ops\u009Fdesk"), "the control character (U+009F)"},
    };
    testsupport::WriteFileBytes(File_ParGen, Parameters("SNMP_Agent_Contact", "ops"));
    const auto expected = BanksOf(Parameters("SNMP_Agent_Contact", "ops"));
    const std::vector<char32_t>& invisibles = testsupport::Invisibles();
    ASSERT_GT(invisibles.size(), 100u);
    QStringList said;
    size_t refusals = 0;
    EXPECT_TRUE(EditAndOk([&] {
                    TEdit* contact = FParGen->E_SNMP_Agent_Contact;
                    for (const auto& c : named) {
                        seams->AnswerMessage(mrOk);
                        EXPECT_FALSE(PastedBeeps(contact, c.pasted));
                        EXPECT_EQ(contact->Text(), "ops") << c.named;
                    }
                    // A character the clipboard itself drops (a byte-order
                    // mark inside a text) never reaches the field.
                    for (const char32_t invisible : invisibles) {
                        contact->SetText(QStringLiteral("ops"));
                        if (seams->Pending() == 0)
                            seams->AnswerMessage(mrOk);
                        PastedBeeps(contact, QStringLiteral("a") + Character(invisible) + QStringLiteral("b"));
                        const bool refused = seams->Pending() == 0;
                        EXPECT_EQ(contact->Text(), refused ? "ops" : "ab") << std::hex << quint32(invisible);
                        refusals += refused ? 1 : 0;
                    }
                    if (seams->Pending() > 0)
                        PastedBeeps(contact, QStringLiteral("a\u00ADb"));
                    said = NewMessages();
                }).isEmpty());
    EXPECT_GE(refusals + 8, invisibles.size());
    ASSERT_GE(said.size(), qsizetype(std::size(named) + refusals));
    for (size_t i = 0; i < std::size(named); ++i)
        EXPECT_TRUE(said[qsizetype(i)].contains(QLatin1String(named[i].named))) << said[qsizetype(i)].toStdString();
    EXPECT_TRUE(testsupport::ReadFileBytes(File_ParGen).contains("<SNMP_Agent_Contact>ops<"));
    ExpectBanks(expected);
}

// Digits of every script the toolkit knows, in the number cells of the
// LoRaWAN table file, are the numbers they show: both banks equal those of
// the same table written in "0".."9".
TEST_F(RoadForms, DigitsOfAnyScriptInANumberCellAreTheirValues)
{
    const std::vector<char32_t>& zeros = testsupport::DigitZeros();
    ASSERT_GT(zeros.size(), 40u);
    testsupport::WriteFileBytes(File_ParGen, Parameters());
    constexpr size_t Rows = 32;
    for (size_t first = 0; first < zeros.size(); first += Rows) {
        QByteArray plain, scripts;
        for (size_t i = first; i < std::min(zeros.size(), first + Rows); ++i) {
            const qint64 start = qint64(i * 37 % 1500);
            const auto row = [&](const QString& startByte, const QString& numByte) {
                return QByteArray(R"(<row Enable="Y" StartByte=")") + startByte.toUtf8() + R"(" NumByte=")"
                    + numByte.toUtf8() + R"(" OnChange="N" OnCMD="N" OnTimer="N" Time="" FPort=""/>)";
            };
            plain += row(QString::number(start), QStringLiteral("19"));
            scripts += row(testsupport::DigitsOfScript(start, zeros[i]), testsupport::DigitsOfScript(19, zeros[i]));
        }
        SCOPED_TRACE(QString::number(quint32(zeros[first]), 16).toStdString());
        testsupport::WriteFileBytes(File_LoRaWAN_SetAccess, configfiles::LoRaTable(plain));
        EXPECT_TRUE(UpdateDevice(true).isEmpty());
        const QByteArray expected = Bank(2);
        testsupport::WriteFileBytes(File_LoRaWAN_SetAccess, configfiles::LoRaTable(scripts));
        const QStringList said = UpdateDevice(true);
        EXPECT_TRUE(said.isEmpty()) << said.join("\n").toStdString();
        EXPECT_EQ(Bank(2).toHex(), expected.toHex());
    }
}

// A number written in groups of thousands in a number cell as the user's
// locale does not group (the point, the apostrophe or any blank between them
// in en_US) is refused saying that the text is not a whole number, not
// naming the range: by the editor's OK, which keeps the file, and by Update
// Device, which builds no bank. The locale's own groups ("1,000") are its
// number.
TEST_F(RoadForms, ANumberInGroupsIsNoWholeNumberNotOutOfRange)
{
    const platform::ScopedFormatSettings locale(platform::FormatSettingsFromLocale(QLocale(QStringLiteral("en_US"))));
    testsupport::WriteFileBytes(File_ParGen, Parameters());
    const struct {
        int file; // 1 the LoRaWAN table, 2 the SNMP traps
        QString cell;
        const char* range; // what the refusal of a number past the end says
    } cases[] = {
        {1, "1 000", "between"},    {1, "1.800", "between"}, {1, QString("86") + QChar(0x202F) + "400", "between"},
        {2, "1 000", "1000000000"}, {2, "1.800", "1000000000"}, {2, "1'000", "1000000000"},
    };
    // the refusal names the table and the column of the cell, then the text
    const char* const places[] = {"", "!! [LoraWAN Uplink] Time (s): '", "!! [SNMP Read] Time: '"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell.toStdString());
        const QByteArray cell = c.cell.toUtf8();
        const QByteArray file =
            c.file == 1 ? configfiles::LoRaTable(R"(<row Enable="Y" StartByte="0" NumByte="10" OnChange="N" OnCMD="N" OnTimer="Y" Time=")"
                                                 + cell + R"(" FPort=""/>)")
                        : configfiles::TrapTable(configfiles::TrapRow("Y", "public", "temp")
                                                     .replace(R"(On_Timer="N" Time="")", R"(On_Timer="Y" Time=")" + cell + "\""));
        const QString path = c.file == 1 ? File_LoRaWAN_SetAccess : File_SNMP_Trap;
        QFile::remove(File_LoRaWAN_SetAccess);
        QFile::remove(File_SNMP_Trap);
        testsupport::WriteFileBytes(path, file);
        const QStringList said = c.file == 1
                                     ? OkIn(main->Btn_LoRaWAN_Access, *FLoRa_Set_Access, FLoRa_Set_Access->Btn_OK, 1)
                                     : OkIn(main->Btn_SNMP_Trap, *FSNMP_Trap_Access, FSNMP_Trap_Access->Btn_OK, 1);
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said[0].contains(places[c.file] + c.cell + "' is not a valid integer value")) << said[0].toStdString();
        EXPECT_FALSE(said[0].contains(QLatin1String(c.range))) << said[0].toStdString();
        EXPECT_EQ(testsupport::ReadFileBytes(path), file);
        const QStringList update = UpdateDevice(false);
        ASSERT_EQ(update.size(), 1);
        EXPECT_TRUE(update[0].contains("is not a valid integer value")) << update[0].toStdString();
        EXPECT_FALSE(QFile::exists(Path_Project + "/bin/bank1.bin"));
        EXPECT_FALSE(QFile::exists(Path_Project + "/bin/bank2.bin"));
    }
}

// A number typed into a list cell's typed search in the form of another
// program ("1,024" into an SNMP Position) beeps at the key that makes it
// match no item; the cell shows an item of its list, and OK, the file and
// both banks name that item.
TEST_F(RoadForms, ATypedSearchMissInAListCellBeepsAndTheBanksHoldWhatTheCellShows)
{
    testsupport::WriteFileBytes(File_ParGen, Parameters());
    testsupport::WriteFileBytes(File_SNMP_Trap, configfiles::TrapTable(configfiles::TrapRow("Y", "public", "temp")));
    constexpr int Position = 8;
    QString shown;
    int beeps = 0;
    seams->HandleModal(*FSNMP_Trap_Access, [&] {
        TExColumnGrid* grid = FSNMP_Trap_Access->ACG_SNMP_Read();
        QApplication::setActiveWindow(grid->window());
        beeps = platform::BeepCount();
        testsupport::TypeInCell(grid, grid->RealToDisplayCol(Position), 1, QStringLiteral("1,024"));
        beeps = platform::BeepCount() - beeps;
        shown = grid->AllCells(Position, 1);
        testsupport::Click(FSNMP_Trap_Access->Btn_OK);
        if (FSNMP_Trap_Access->IsModalShowing())
            FSNMP_Trap_Access->SetModalResult(mrCancel);
    });
    main->Btn_Click(main->Btn_SNMP_Trap);
    EXPECT_TRUE(NewMessages().isEmpty());
    EXPECT_GE(beeps, 1) << "the comma matches no item";
    bool number = false;
    shown.toInt(&number);
    ASSERT_TRUE(number) << shown.toStdString();
    const QByteArray written = testsupport::ReadFileBytes(File_SNMP_Trap);
    EXPECT_TRUE(written.contains(R"(Position=")" + shown.toUtf8() + "\"")) << written.toStdString();
    const QByteArray plain = configfiles::TrapTable(
        configfiles::TrapRow("Y", "public", "temp").replace(R"(Position="3")", R"(Position=")" + shown.toUtf8() + "\""));
    testsupport::WriteFileBytes(File_SNMP_Trap, plain);
    EXPECT_TRUE(UpdateDevice(true).isEmpty());
    const std::pair<QByteArray, QByteArray> expected{Bank(1), Bank(2)};
    testsupport::WriteFileBytes(File_SNMP_Trap, written);
    ExpectBanks(expected);
}

} // namespace
