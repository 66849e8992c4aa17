/*
 * Drives the parameter form by program and checks what its OK button refuses and what its edits
 * accept from the keyboard and the clipboard. Code that works on the window is a callback handed
 * to the fixture's Show, Open or OpenAndSave, and runs while the form is showing. An answer to a
 * message box has to be queued through seams before the call that raises the message. Expected
 * messages are compared with Lang_Texts or with fixed English text, and saved values are read back
 * from the parameter file.
 */
#include "tests/app/communication/UParGenTestFixture.h"

#include "platform/xml/XmlDocument.h"
#include "tests/support/KeyStrokes.h"
#include "tests/support/MouseClicks.h"
#include "platform/ui/window/Beep.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

namespace {

// Types one character into an edit as the keyboard does.
void Type(QWidget* edit, QChar character)
{
    // Qt names letter keys by their capital, so 'a' is sent with the key code of 'A'; the event's
    // text below keeps the small letter.
    const int key = character == QLatin1Char(' ') ? int(Qt::Key_Space) : int(character.toUpper().unicode());
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(character));
    // sendEvent delivers at once, so the event may live on the stack. It goes to the given edit
    // whether or not that edit has the focus.
    QApplication::sendEvent(edit, &press);
}

// Sends one key press per character, so the edit judges every intermediate text. All of them go to
// the same edit, even if a dot among them moves the focus.
void Type(QWidget* edit, const QString& text)
{
    for (const QChar c : text)
        Type(edit, c);
}

// Goes through the real clipboard and overwrites what it held; the text lands at the cursor or
// replaces the selection, so callers set either one first where it matters.
void Paste(TEdit* edit, const QString& text)
{
    QApplication::clipboard()->setText(text);
    edit->paste();
}

} // namespace

using ParGenChecks = ParGenForm;

// Each case breaks one entry of a form showing the defaults; OK must stop at
// that entry's check with its text and write nothing.
TEST_F(ParGenChecks, OkStopsAtTheFirstFaultWithItsText)
{
    // Each row names the case for failure output, the change that spoils the form, and the index
    // in Lang_Texts of the message OK must show.
    const struct {
        const char* what;
        std::function<void(TFParGen&)> spoil;
        int text;
    } cases[] = {
        {"primary DNS 1", [](TFParGen& f) { f.CB_EthConn_Enable_DNS->SetChecked(true); f.E_EthConn_Pri_DNS_IP1->SetText("300"); }, 2925},
        {"primary DNS 4", [](TFParGen& f) { f.CB_EthConn_Enable_DNS->SetChecked(true); f.E_EthConn_Pri_DNS_IP4->SetText("x"); }, 2928},
        {"secondary DNS 2", [](TFParGen& f) { f.CB_EthConn_Enable_DNS->SetChecked(true); f.E_EthConn_Sec_DNS_IP2->SetText(""); }, 2930},
        {"secondary DNS 3", [](TFParGen& f) { f.CB_EthConn_Enable_DNS->SetChecked(true); f.E_EthConn_Sec_DNS_IP3->SetText("-1"); }, 2931},
        {"band", [](TFParGen& f) { f.CB_LoRa_RF_Band->SetItemIndex(-1); }, 493},
        {"network type", [](TFParGen& f) { f.CB_LoRa_Network_Type->SetItemIndex(-1); }, 494},
        {"data rate", [](TFParGen& f) { f.CB_LoRa_DataRate->SetItemIndex(-1); }, 495},
        {"transmission type", [](TFParGen& f) { f.CB_LoRa_Transmission_Type->SetItemIndex(-1); }, 496},
        {"activation method", [](TFParGen& f) { f.CB_LoRa_Activation_Method->SetItemIndex(-1); }, 499},
        {"agent IP 4", [](TFParGen& f) { f.E_SNMP_Agent_IP4->SetText("256"); }, 2885},
        {"agent mask 1", [](TFParGen& f) { f.E_SNMP_Agent_SM1->SetText(" "); }, 2886},
        {"agent gateway 2", [](TFParGen& f) { f.CB_SNMP_Agent_GAT->SetChecked(true); f.E_SNMP_Agent_GAT2->SetText("2x"); }, 2891},
        {"DNS before band", [](TFParGen& f) {
             // Two faults at once: the band alone would give text 493, as its own row shows, so
             // getting 2932 proves that the DNS bytes are checked first.
             f.CB_LoRa_RF_Band->SetItemIndex(-1);
             f.CB_EthConn_Enable_DNS->SetChecked(true);
             f.E_EthConn_Sec_DNS_IP4->SetText("999");
         }, 2932},
        {"first byte of a row first", [](TFParGen& f) { f.E_SNMP_Agent_IP3->SetText("a"); f.E_SNMP_Agent_IP2->SetText("b"); }, 2883},
        {"disabled bytes are checked too", [](TFParGen& f) {
             // The cable DHCP box is checked first, then the last mask byte is put out of range;
             // the message must still come, so the check may not skip the agent's bytes because of
             // DHCP.
             f.CB_EthConn_En_DHCP_Cable->SetChecked(true);
             f.E_SNMP_Agent_SM4->SetText("1000");
         }, 2889},
    };
    // The same form is shown again for each row. This relies on every showing restoring the
    // defaults: a DNS byte left at 300 by the first row would otherwise stop the later DNS rows at
    // text 2925.
    for (const auto& c : cases) {
        const TModalResult result = Show([&] {
            c.spoil(*form);
            // Queued before the click because the message box opens inside Click and needs its
            // answer there.
            seams.AnswerMessage(mrOk);
            form->Btn_OK->Click();
            EXPECT_TRUE(form->IsModalShowing()) << c.what;
            // OK has left the window open, so the callback has to end the modal showing itself;
            // this is where the mrCancel expected below comes from.
            form->Btn_Cancel->Click();
        });
        EXPECT_EQ(result, mrCancel) << c.what;
        // An ASSERT, since back() on an empty list is undefined.
        ASSERT_FALSE(seams.Shown().empty());
        EXPECT_EQ(seams.Shown().back().text, Lang_Texts[c.text]) << c.what;
        EXPECT_EQ(seams.Shown().back().type, mtError) << c.what;
        EXPECT_FALSE(QFile::exists(File_ParGen)) << c.what;
    }
}

// Calls Controllo_Dati directly instead of clicking OK, so its return value is tested apart from
// the saving. The values used are the neighbours just outside the range, 0 and 231, an empty text,
// a text that is no number, and the lower limit itself.
TEST_F(ParGenChecks, ThePayloadSizeMustLieBetweenOneAndTheMaximum)
{
    for (const char* payload : {"0", "231", "", "abc"}) {
        Show([&] {
            form->E_LoRa_Payload_Size->SetText(QLatin1String(payload));
            seams.AnswerMessage(mrOk);
            EXPECT_FALSE(form->Controllo_Dati()) << payload;
            form->Btn_Cancel->Click();
        });
        EXPECT_EQ(seams.Messages().last(), QStringLiteral("Error LoRa!! Payload Size must be between 1 and 230"));
    }
    // No answer is queued here, since 1 is inside the range and no message is expected.
    Show([&] {
        form->E_LoRa_Payload_Size->SetText(QStringLiteral("1"));
        EXPECT_TRUE(form->Controllo_Dati());
        form->Btn_Cancel->Click();
    });
}

TEST_F(ParGenChecks, AMessageTextWithForeignDirectivesDoesNotBreakTheCheck)
{
    // A language file may replace the text with one whose directives do not
    // fit the one number given.
    Lang_Texts.SetStrings(497, QStringLiteral("Payload %s %d %d"));
    // With %s the one number would be taken for a string, and the two %d would ask for more values
    // than there are. The replaced text must therefore not be used for formatting at all.
    Show([&] {
        form->E_LoRa_Payload_Size->SetText(QStringLiteral("0"));
        seams.AnswerMessage(mrOk);
        EXPECT_FALSE(form->Controllo_Dati());
        form->Btn_Cancel->Click();
    });
    // The fixed English sentence appears in place of the replaced text, with the maximum of 230
    // still filled in.
    EXPECT_EQ(seams.Messages().last(), QStringLiteral("Error LoRa!! Payload Size must be between 1 and 230"));
}

// The DNS and gateway boxes are unchecked by default, so faulty bytes in their rows must not stop
// OK, and the 31-character name and the five-digit key must pass as well. The agent's own address
// is checked here: "$C0" passes because $ marks a hexadecimal number in Delphi and C++Builder, and
// C0 is 192, which fits a byte.
TEST_F(ParGenChecks, UncheckedOptionsAndFreeTextsAreNotChecked)
{
    OpenAndSave([&] {
        form->E_EthConn_Pri_DNS_IP1->SetText(QStringLiteral("300"));
        form->E_EthConn_Sec_DNS_IP1->SetText(QStringLiteral("x"));
        form->E_SNMP_Agent_GAT3->SetText(QStringLiteral("-4"));
        form->E_EthConn_Device_Name->SetText(QString(31, QLatin1Char('d')));
        form->E_LoRa_Network_Session_Key->SetText(QStringLiteral("12345"));
        form->E_SNMP_Agent_IP1->SetText(QStringLiteral("$C0"));
    });
    const QByteArray written = ReadParGen();
    // The faulty byte is not corrected or dropped on saving; 300 goes into the file as it stands.
    EXPECT_TRUE(written.contains("<Eth_Conn_Primary_DNS1>300</Eth_Conn_Primary_DNS1>"));
    EXPECT_TRUE(written.contains("<SNMP_Agent_GAT3>-4</SNMP_Agent_GAT3>"));
    // Both spellings are the same empty element in XML, so the test does not depend on which one
    // the writer chooses.
    EXPECT_TRUE(written.contains("<LoRa_Device_Address/>") || written.contains("<LoRa_Device_Address></LoRa_Device_Address>"));
    EXPECT_TRUE(written.contains("<SNMP_Agent_IP1>$C0</SNMP_Agent_IP1>")) << "bytes are stored as typed";
}

TEST_F(ParGenChecks, KeyFiltersLetThroughWhatTheFieldsTake)
{
    // Tab and backspace arrive as characters too and have to pass, or they would stop working in
    // the field. The refused set below includes the separators, a no-break space, an accented
    // letter and an Arabic-Indic zero, which Unicode counts as a digit, so a plain isDigit test
    // would not do.
    for (const QChar c : QStringLiteral("0123456789ABCDEFabcdef\t\b"))
        EXPECT_TRUE(Hex_Key_Passes(c)) << int(c.unicode());
    // A blank is no hexadecimal digit: it would reach the image as a zero.
    for (const QChar c : QStringLiteral("GgZz-.:! \u00a0\u00e9\u0660"))
        EXPECT_FALSE(Hex_Key_Passes(c)) << int(c.unicode());
}

// A key typed a character at a time is read whole, as the file's reading
// reads it: separators and a "0x" in front stay until the field is left and
// mean nothing; a character that makes no key, or a digit past the field's,
// is refused with a beep.
TEST_F(ParGenChecks, TypedKeysInTheHexadecimalFieldsAreReadWholeAndUpperCased)
{
    Open([&] {
        // The counter is not reset for the test, so beeps are measured from its value at the
        // start.
        const int beeps = platform::BeepCount();
        // Only the G is dropped while typing; the hyphen, the blank and the colon stay visible
        // until editing ends, and the letters turn into capitals at once.
        Type(form->E_LoRa_JoinEUI, QStringLiteral("a1-G b2:c3"));
        EXPECT_EQ(form->E_LoRa_JoinEUI->Text(), QStringLiteral("A1- B2:C3"));
        EXPECT_EQ(platform::BeepCount(), beeps + 1) << "the G";
        // Emitting the signal stands in for leaving the field, which is when the separators are
        // removed.
        Q_EMIT form->E_LoRa_JoinEUI->editingFinished();
        EXPECT_EQ(form->E_LoRa_JoinEUI->Text(), QStringLiteral("A1B2C3"));
        // The prefix does not count as digits: 0x is accepted, 1 to 8 fill the eight places, and
        // the F would be the ninth digit, so it is refused.
        Type(form->E_LoRa_Device_Address, QStringLiteral("0x12345678F"));
        Q_EMIT form->E_LoRa_Device_Address->editingFinished();
        EXPECT_EQ(form->E_LoRa_Device_Address->Text(), QStringLiteral("12345678")) << "at most 8 digits";
        EXPECT_EQ(platform::BeepCount(), beeps + 2) << "the F";
    });
}

// A paste is read whole: a key in any form people write it shows as its
// digits; anything else, or one digit too many, leaves the field as it was.
TEST_F(ParGenChecks, PastedKeysAreReadWholeOrRefusedWhole)
{
    Open([&] {
        // Eight bytes of two digits each fill the 16-digit field exactly once the colons are gone.
        Paste(form->E_LoRa_JoinEUI, QStringLiteral("70:b3:d5:7e:d0:01:23:45"));
        EXPECT_EQ(form->E_LoRa_JoinEUI->Text(), QStringLiteral("70B3D57ED0012345"));
        // The separators need not stand between single bytes: four groups of eight digits make the
        // 32 digits of the key.
        Paste(form->E_LoRa_Application_Key, QStringLiteral("2B7E1516-28AED2A6-ABF71588-09CF4F3C"));
        EXPECT_EQ(form->E_LoRa_Application_Key->Text(), QStringLiteral("2B7E151628AED2A6ABF7158809CF4F3C"));
        form->E_LoRa_Device_Address->SetText(QString());
        Paste(form->E_LoRa_Device_Address, QStringLiteral("26 01 1B\tDA"));
        EXPECT_EQ(form->E_LoRa_Device_Address->Text(), QStringLiteral("26011BDA")) << "blanks are dropped";
        // Every row ends with 26011BDA, either as the digits of the pasted text or as the text
        // that was there before a refused paste. The refused rows have nine digits, five bytes, a
        // letter that is no digit, an open brace and a doubled prefix.
        const struct {
            const char* pasted;
            const char* shown;
        } cases[] = {
            {"0x26011BDA", "26011BDA"},
            {"{ 0x26, 0x01, 0x1b, 0xda }", "26011BDA"},
            {"0x26, 0x1, 0x1B, 0xDA,", "26011BDA"},
            {"0x26011BDA0", "26011BDA"},
            {"{ 0x26, 0x01, 0x1B, 0xDA, 0x00 }", "26011BDA"},
            {"26011BDX", "26011BDA"},
            {"{ 0x26, 0x01 ", "26011BDA"},
            {"0x0x26", "26011BDA"},
        };
        for (const auto& c : cases) {
            // Without the selection the paste would be added to the eight digits already there and
            // be refused for its length, whatever its form.
            form->E_LoRa_Device_Address->selectAll();
            Paste(form->E_LoRa_Device_Address, QString::fromLatin1(c.pasted));
            Q_EMIT form->E_LoRa_Device_Address->editingFinished();
            EXPECT_EQ(form->E_LoRa_Device_Address->Text(), QString::fromLatin1(c.shown)) << c.pasted;
        }
    });
}

TEST_F(ParGenChecks, PastedTextPassesTheSameFilterAsTypedKeys)
{
    Open([&] {
        // A dotted text is the keys typed: each dot moves on to the next box.
        form->E_SNMP_Agent_IP1->SetText(QString());
        // The 1 goes into the first box, the dot moves on, and the 0 replaces the byte the second
        // box held.
        Paste(form->E_SNMP_Agent_IP1, QStringLiteral("1.0"));
        EXPECT_EQ(form->E_SNMP_Agent_IP1->Text(), QStringLiteral("1"));
        EXPECT_EQ(form->E_SNMP_Agent_IP2->Text(), QStringLiteral("0"));
        // The cursor stands behind the 8, so the leading dot ends this byte without adding to it,
        // and the 9 replaces the content of the third box. The cursor of the box pasted into stays
        // where it was.
        form->E_EthConn_Pri_DNS_IP2->setCursorPosition(1);
        Paste(form->E_EthConn_Pri_DNS_IP2, QStringLiteral(".9"));
        EXPECT_EQ(form->E_EthConn_Pri_DNS_IP2->Text(), QStringLiteral("8"));
        EXPECT_EQ(form->E_EthConn_Pri_DNS_IP3->Text(), QStringLiteral("9"));
        EXPECT_EQ(form->E_EthConn_Pri_DNS_IP2->cursorPosition(), 1);
        // A whole address fills the four boxes of the address pasted into;
        // a box never holds more than three characters.
        form->E_SNMP_Agent_IP1->selectAll();
        Paste(form->E_SNMP_Agent_IP1, QStringLiteral("10.1.2.3"));
        // Pasted into the third box of the mask, yet the address is expected from the mask's first
        // box on, not shifted to start at the third.
        Paste(form->E_SNMP_Agent_SM3, QStringLiteral("255.255.255.0"));
        const QString agent = form->E_SNMP_Agent_IP1->Text() + "." + form->E_SNMP_Agent_IP2->Text() + "." +
            form->E_SNMP_Agent_IP3->Text() + "." + form->E_SNMP_Agent_IP4->Text() + "/" + form->E_SNMP_Agent_SM1->Text() +
            "." + form->E_SNMP_Agent_SM2->Text() + "." + form->E_SNMP_Agent_SM3->Text() + "." + form->E_SNMP_Agent_SM4->Text() +
            "/" + form->E_SNMP_Agent_GAT1->Text();
        EXPECT_EQ(agent.toStdString(), "10.1.2.3/255.255.255.0/" + form->E_SNMP_Agent_GAT1->Text().toStdString());
        // The box holds the 3 of the address pasted above; four characters do not fit, and the
        // text is not cut to its first three.
        Paste(form->E_SNMP_Agent_IP4, QStringLiteral("4567"));
        EXPECT_EQ(form->E_SNMP_Agent_IP4->Text(), QStringLiteral("3")) << "refused whole";
    });
}

// A stored text that is no key is shown as it stands, for OK to name; an
// edit of it that still makes no key is refused, and a paste that extends a
// key is read with it.
TEST_F(ParGenChecks, EditingAroundStoredTextKeepsIt)
{
    WriteParGen("<Par_Gen><LoRa_Device_Address>ZZ</LoRa_Device_Address><LoRa_JoinEUI>70B3</LoRa_JoinEUI></Par_Gen>");
    Open([&] {
        EXPECT_EQ(form->E_LoRa_Device_Address->Text(), QStringLiteral("ZZ"));
        // The cursor stands at the end, so the paste would make "ZZ-1", which is still no key.
        form->E_LoRa_Device_Address->setCursorPosition(2);
        Paste(form->E_LoRa_Device_Address, QStringLiteral("-1"));
        EXPECT_EQ(form->E_LoRa_Device_Address->Text(), QStringLiteral("ZZ"));
        // The stored 70B3 and the pasted part are read together as "70B3:d5:7e", so the colon at
        // the join is dropped like the others.
        form->E_LoRa_JoinEUI->setCursorPosition(4);
        Paste(form->E_LoRa_JoinEUI, QStringLiteral(":d5:7e"));
        EXPECT_EQ(form->E_LoRa_JoinEUI->Text(), QStringLiteral("70B3D57E"));
    });
}

TEST_F(ParGenChecks, APointMovesTheFocusAlongTheAddressChains)
{
    Open([&] {
        // Qt gives the keyboard focus only to widgets of the active window.
        QApplication::setActiveWindow(form.get());
        // The primary DNS row leads on into the secondary one, and the agent's address into its
        // mask and then its gateway. At the last box of each chain, from and to are the same, so
        // the focus must stay.
        const struct {
            TEdit* from;
            TEdit* to;
        } moves[] = {
            {form->E_EthConn_Pri_DNS_IP1, form->E_EthConn_Pri_DNS_IP2},
            {form->E_EthConn_Pri_DNS_IP4, form->E_EthConn_Sec_DNS_IP1},
            {form->E_EthConn_Sec_DNS_IP4, form->E_EthConn_Sec_DNS_IP4},
            {form->E_SNMP_Agent_IP4, form->E_SNMP_Agent_SM1},
            {form->E_SNMP_Agent_SM4, form->E_SNMP_Agent_GAT1},
            {form->E_SNMP_Agent_GAT4, form->E_SNMP_Agent_GAT4},
        };
        for (const auto& move : moves) {
            move.from->SetFocus();
            const QString before = move.from->Text();
            Type(move.from, QLatin1Char('.'));
            EXPECT_EQ(form->focusWidget(), move.to) << move.from->Name().toStdString();
            EXPECT_EQ(move.from->Text(), before) << "the point itself is never typed";
        }
        form->E_EthConn_Pri_DNS_IP1->SetFocus();
        // Placed behind the default 8, the typed "1x" gives "81x". Byte boxes take letters while
        // typing; a wrong byte is only reported by the check on OK.
        form->E_EthConn_Pri_DNS_IP1->setCursorPosition(1);
        Type(form->E_EthConn_Pri_DNS_IP1, QStringLiteral("1x"));
        EXPECT_EQ(form->E_EthConn_Pri_DNS_IP1->Text(), QStringLiteral("81x")) << "other keys pass unchanged";
    });
}

// Dotted addresses typed through the keys over the bytes the form holds are
// saved as typed: the dot moves along each chain with the next byte selected,
// however the focus came into the chain's first byte.
TEST_F(ParGenChecks, DottedAddressesTypedOverOldOnesAreSavedAsTyped)
{
    // One typed string runs through a whole chain without a break: in the first row, the fifth
    // number already belongs to the secondary DNS address.
    const struct {
        const char* name;
        std::function<void()> enter; // brings the focus into the chain's first byte
        const char* typed;
        std::vector<std::pair<const char*, const char*>> saved; // element prefix, address
    } cases[] = {
        {"DNS, clicked", [this] { testsupport::ClickAsPerson(form->E_EthConn_Pri_DNS_IP1); }, "1.1.1.1.9.9.9.9",
         {{"Eth_Conn_Primary_DNS", "1.1.1.1"}, {"Eth_Conn_Secondary_DNS", "9.9.9.9"}}},
        {"SNMP agent, Shift+Tab from the second byte",
         [this] {
             form->E_SNMP_Agent_IP2->SetFocus();
             testsupport::TypeKey(*form, Qt::Key_Backtab, Qt::ShiftModifier);
         },
         "10.20.30.40.255.255.0.0.10.20.0.1",
         {{"SNMP_Agent_IP", "10.20.30.40"}, {"SNMP_Agent_SM", "255.255.0.0"}, {"SNMP_Agent_GAT", "10.20.0.1"}}},
        {"SNMP agent, focus set by the program", [this] { form->E_SNMP_Agent_IP1->SetFocus(); }, "127.2.2.2",
         {{"SNMP_Agent_IP", "127.2.2.2"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenAndSave([&] {
            QApplication::setActiveWindow(form.get());
            // DHCP off and both options on, so that the rows can be typed into and are part of the
            // check on OK.
            form->CB_EthConn_En_DHCP_Cable->SetChecked(false);
            form->CB_EthConn_Enable_DNS->SetChecked(true);
            form->CB_SNMP_Agent_GAT->SetChecked(true);
            const TFParGen& f = *form;
            // Three digits fill a box to its limit, so a typed byte can only get in if the old one
            // is selected and replaced; any arrival that fails to select shows up as 168 in the
            // file.
            for (TEdit* edit : {f.E_EthConn_Pri_DNS_IP1, f.E_EthConn_Pri_DNS_IP2, f.E_EthConn_Pri_DNS_IP3,
                                f.E_EthConn_Pri_DNS_IP4, f.E_EthConn_Sec_DNS_IP1, f.E_EthConn_Sec_DNS_IP2,
                                f.E_EthConn_Sec_DNS_IP3, f.E_EthConn_Sec_DNS_IP4, f.E_SNMP_Agent_IP1, f.E_SNMP_Agent_IP2,
                                f.E_SNMP_Agent_IP3, f.E_SNMP_Agent_IP4, f.E_SNMP_Agent_SM1, f.E_SNMP_Agent_SM2,
                                f.E_SNMP_Agent_SM3, f.E_SNMP_Agent_SM4, f.E_SNMP_Agent_GAT1, f.E_SNMP_Agent_GAT2,
                                f.E_SNMP_Agent_GAT3, f.E_SNMP_Agent_GAT4})
                edit->SetText(QStringLiteral("168")); // an old byte of three digits
            c.enter();
            // The form is passed and not an edit, so the keys depend on the focus that enter() set
            // and the dots move.
            testsupport::TypeText(*form, QLatin1String(c.typed));
            platform::SaveScreenshot(*form, QStringLiteral("ParGen_typed_addresses"));
        });
        platform::XmlDocument doc;
        ASSERT_TRUE(doc.LoadFile(File_ParGen));
        for (const auto& [prefix, address] : c.saved) {
            QStringList bytes;
            // The elements are numbered from 1, for example SNMP_Agent_IP1 to SNMP_Agent_IP4, and
            // are joined back into one dotted address.
            for (int i = 1; i <= 4; ++i)
                bytes << doc.Root().ChildText(QLatin1String(prefix) + QString::number(i));
            EXPECT_EQ(bytes.join(QLatin1Char('.')), QLatin1String(address)) << prefix;
        }
    }
}
