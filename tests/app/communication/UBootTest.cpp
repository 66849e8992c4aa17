#include "app/communication/UBoot.h"
#include "grid/cells/columns/ExColumnGrid.h"

#include "app/shell/buttons/LbButton.h"
#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "platform/core/runtime/Clock.h"
#include "platform/core/files/ExeFolder.h"
#include "platform/net/Ping.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/panels/Label.h"
#include "platform/ui/window/ModalSeams.h"
#include "platform/ui/panels/Panel.h"
#include "platform/xml/XmlDocument.h"
#include "tests/support/TempExeFolder.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Answers echo requests from a script and advances the test clock by each
// try's duration, so the ping's time rules run without waiting.
class ScriptedPinger : public platform::Pinger {
public:
    explicit ScriptedPinger(quint64& now) : now_(now) {}
    std::vector<platform::PingReply::Status> script; // repeats its last entry
    int tries = 0;
    QString lastAddress;
    QByteArray lastData;

    platform::PingReply Echo(const QString& address, const QByteArray& data, int timeoutMs) override
    {
        lastAddress = address;
        lastData = data;
        const auto status = script.empty() ? platform::PingReply::Status::NoReply
                                           : script[std::min<size_t>(size_t(tries), script.size() - 1)];
        ++tries;
        now_ += status == platform::PingReply::Status::Answered ? 20 : quint64(timeoutMs);
        return {status, status == platform::PingReply::Status::Answered ? int(data.size()) : 0,
                status == platform::PingReply::Status::Failed ? "no route" : ""};
    }

private:
    quint64& now_;
};

class UpdateForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        Load_Default_Texts();
        Path_Exe = platform::ExeFolder();
        Path_Master = Path_Exe + QDir::separator() + "MASTER";
        Path_Project = Path_Exe + QDir::separator() + "PROJECTS" + QDir::separator() + "Plant";
        SW_Code = "SVX91";
        Last_IP_Address.clear();
        Update_Option_Index = 0;
        Update_Read_Back = true;
        platform::SetClockForTesting([this] { return now; });
        platform::SetPingerForTesting(&pinger);
        form = std::make_unique<TFBoot>();
        form->Form_Type = 1;
    }
    void TearDown() override
    {
        form.reset();
        platform::SetPingerForTesting(nullptr);
        platform::ResetClock();
    }

    // Shows the form modally and runs `work` inside it.
    void WhileShown(const std::function<void()>& work)
    {
        seams.HandleModal(*form, [&] {
            work();
            form->SetModalResult(mrCancel);
        });
        form->ShowModal();
    }

    void TypeAddress(const QString& a, const QString& b, const QString& c, const QString& e)
    {
        form->E_IP1->SetText(a);
        form->E_IP2->SetText(b);
        form->E_IP3->SetText(c);
        form->E_IP4->SetText(e);
    }

    platform::XmlElement JobOperations(platform::XmlDocument& doc)
    {
        QString error;
        EXPECT_TRUE(doc.LoadFile(Path_Exe + "/Ethernet_Update.xml", &error)) << error.toStdString();
        return doc.Root().Child("Operations");
    }

    quint64 now = 1000;
    ScriptedPinger pinger{now};
    platform::ModalSeams seams;
    std::unique_ptr<TFBoot> form;
};

TEST_F(UpdateForm, EthernetLayoutAndStoredAddress)
{
    Last_IP_Address = "192.168.2.205";
    Update_Option_Index = 2;
    WhileShown([&] {
        EXPECT_EQ(form->ClientWidth(), 449);
        EXPECT_EQ(form->ClientHeight(), 230);
        EXPECT_EQ(form->Caption(), "Update Device by Ethernet (UDP)");
        EXPECT_EQ(form->L_SW_Code->Caption(), "SVX91");
        EXPECT_TRUE(form->P_IP_Address->isVisible());
        EXPECT_FALSE(form->P_Eth_Search->isVisible());
        EXPECT_FALSE(form->P_Serial->isVisible());
        EXPECT_EQ(form->E_IP1->Text(), "192");
        EXPECT_EQ(form->E_IP4->Text(), "205");
        EXPECT_EQ(form->CB_Update_Options->ItemIndex(), 2); // restored after the texts reset it
        EXPECT_EQ(form->P_IP_Address->TabOrder(), 1);
        EXPECT_EQ(form->P_Options->TabOrder(), 3);
        platform::SaveScreenshot(*form, QStringLiteral("update_device_ethernet"));
    });

    Last_IP_Address = "10.0.1";
    WhileShown([&] { EXPECT_EQ(form->E_IP1->Text(), "192"); }); // a three-part address leaves the edits
}

// The panels under the title, top to bottom, with their tops and heights, as
// the user sees them.
QStringList PanelStack(TFBoot& form)
{
    const std::pair<const char*, TPanel*> panels[] = {
        {"P_Title", form.P_Title},           {"P_IP_Address", form.P_IP_Address}, {"P_Serial", form.P_Serial},
        {"P_Eth_Search", form.P_Eth_Search}, {"P_Options", form.P_Options},       {"P_Button", form.P_Button}};
    std::vector<std::pair<int, QString>> shown;
    for (const auto& [name, panel] : panels) {
        if (panel->isVisible())
            shown.emplace_back(panel->Top(), QStringLiteral("%1 %2+%3").arg(name).arg(panel->Top()).arg(panel->Height()));
    }
    std::sort(shown.begin(), shown.end());
    QStringList stack;
    for (const auto& entry : shown)
        stack << entry.second;
    return stack;
}

// From the first showing after the start on, every showing stacks the panels
// in the order address (or serial port), then options, under the title.
TEST_F(UpdateForm, EveryShowingStacksThePanelsAlike)
{
    const QStringList ethernet{"P_Title 0+69", "P_IP_Address 69+49", "P_Options 118+72", "P_Button 190+40"};
    const QStringList serial{"P_Title 0+69", "P_Serial 69+51", "P_Options 120+72", "P_Button 192+40"};
    const struct {
        const char* why;
        std::vector<int> types; // Form_Type of each showing
    } cases[] = {
        {"Ethernet, three showings", {1, 1, 1}},
        {"serial, two showings", {0, 0}},
        {"serial first, then Ethernet and back", {0, 1, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        form = std::make_unique<TFBoot>(); // a fresh start of the program
        for (size_t i = 0; i < c.types.size(); ++i) {
            form->Form_Type = c.types[i];
            WhileShown([&] {
                EXPECT_EQ(PanelStack(*form).join(" / ").toStdString(),
                          (c.types[i] == 1 ? ethernet : serial).join(" / ").toStdString())
                    << "showing " << i + 1;
                if (i < 2 && c.types[i] == 1)
                    platform::SaveScreenshot(*form, QStringLiteral("update_device_showing_%1").arg(i + 1));
            });
        }
    }
}

// The update button's caption is drawn whole, in bold as while pressed too,
// and the button stays inside the form beside Cancel.
TEST_F(UpdateForm, TheUpdateButtonCaptionFits)
{
    WhileShown([&] {
        TLbButton* button = form->Btn_Update;
        EXPECT_EQ(button->Caption(), "Execute Update Firmware");
        QFont bold = button->font();
        bold.setBold(true);
        EXPECT_LE(QFontMetrics(bold).horizontalAdvance(button->Caption()) + 8, button->Width());
        EXPECT_EQ(button->Left() + button->Width(), 433) << "the right edge of the design";
        EXPECT_GT(button->Left(), form->Btn_Cancel->Left() + form->Btn_Cancel->Width());
        EXPECT_EQ(button->Height(), 28);
    });
}

TEST_F(UpdateForm, SerialLayoutHeight)
{
    form->Form_Type = 0;
    WhileShown([&] {
        EXPECT_EQ(form->ClientHeight(), 232);
        EXPECT_TRUE(form->P_Serial->isVisible());
        EXPECT_FALSE(form->P_IP_Address->isVisible());
        EXPECT_EQ(form->Caption(), "Update Device by Serial");
    });
}

TEST_F(UpdateForm, DotMovesToTheNextAddressEditAndIsNeverEntered)
{
    WhileShown([&] {
        QChar key('.');
        form->E_IP2->SetFocus();
        form->KeyPress(form->E_IP2, key);
        EXPECT_EQ(key, QChar(0));
        EXPECT_TRUE(form->focusWidget() == form->E_IP3);
        key = '.';
        form->KeyPress(form->E_IP4, key);
        EXPECT_EQ(key, QChar(0));
        EXPECT_TRUE(form->focusWidget() == form->E_IP3);
        key = '7';
        form->KeyPress(form->E_IP1, key);
        EXPECT_EQ(key, QChar('7'));
    });
}

namespace {

// Each character as typed into the box that holds the form's focus.
void TypeInForm(TFBoot& form, const QString& text)
{
    for (const QChar c : text) {
        QWidget* box = form.focusWidget();
        ASSERT_TRUE(box);
        QKeyEvent press(QEvent::KeyPress, c.unicode() < 0x7F ? int(c.toUpper().unicode()) : int(Qt::Key_unknown),
                        Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

void SendFocus(QWidget* box, QEvent::Type type)
{
    QFocusEvent event(type, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(box, &event);
}

void ClickInto(QWidget* box, int x)
{
    const QPointF at(x, box->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, box->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, box->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(box, &release);
}

} // namespace

// A box of the address never holds more than three digits: typing on in a
// full box goes on in the next one, as the dot would move there; in the last
// box the character is dropped.
TEST_F(UpdateForm, TypingIntoAFullAddressBoxGoesOnInTheNextBox)
{
    const struct {
        int caret; // in the first box, which holds "192", nothing selected
        const char* typed;
        const char* address;
    } cases[] = {
        {3, "7.8.9", "192.7.8.9"},
        {2, "127.3.3.3", "192.127.3.33"},
        {0, "10", "192.10.0.0"},
        {3, "4567890123456", "192.456.789.012"},
    };
    WhileShown([&] {
        for (const auto& c : cases) {
            TypeAddress("192", "0", "0", "0");
            form->E_IP1->SetFocus();
            form->E_IP1->deselect();
            form->E_IP1->setCursorPosition(c.caret);
            TypeInForm(*form, c.typed);
            const QString address = form->E_IP1->Text() + "." + form->E_IP2->Text() + "." + form->E_IP3->Text() + "."
                + form->E_IP4->Text();
            EXPECT_EQ(address.toStdString(), c.address) << c.typed;
        }
    });
}

// After a message the window becomes active again only after the click into
// a box has ended: the click still selects the box's text, so the address
// typed replaces the old one instead of going into the middle of it.
TEST_F(UpdateForm, AClickIntoABoxAfterAMessageSelectsItsText)
{
    WhileShown([&] {
        form->activateWindow();
        QApplication::processEvents();
        TypeAddress("192", "168", "2", "205");
        form->E_IP1->SetFocus();
        form->E_IP2->SetFocus();
        SendFocus(form->E_IP1, QEvent::FocusOut); // it left with its window
        ClickInto(form->E_IP1, 14);               // between "19" and "2", the window not yet active
        EXPECT_FALSE(form->E_IP1->hasFocus());
        form->E_IP1->setFocus(Qt::ActiveWindowFocusReason); // the window active again
        ASSERT_TRUE(form->E_IP1->hasFocus());
        EXPECT_EQ(form->E_IP1->selectedText(), "192");
        TypeInForm(*form, "127.3.3.3");
        EXPECT_EQ(form->E_IP1->Text(), "127");
        EXPECT_EQ(form->E_IP4->Text(), "3");
    });
}

// A paste is read as the keys typed from the box it lands in: a dotted
// text fills the boxes from there on, a whole address the four boxes from
// any of them; a part above 255, more parts than boxes left or another
// character refuses it whole and changes no box.
TEST_F(UpdateForm, APastedAddressFillsTheFourBoxes)
{
    const struct {
        int box; // 0 to 3, its text selected
        const char* pasted;
        const char* address;
    } cases[] = {
        {0, "127.0.0.1", "127.0.0.1"},
        {2, " 10.1.2.3\n", "10.1.2.3"},
        {0, "1.2.3", "1.2.3.205"},
        {0, "1.5", "1.5.2.205"},
        {2, "7.8", "192.168.7.8"},
        {3, "1234", "192.168.2.205"},
        {3, "1.2", "192.168.2.205"},
        {0, "1.2.3.4.5", "192.168.2.205"},
        {1, "1000.1.1.1", "192.168.2.205"},
        {0, "10.0.0.300", "192.168.2.205"},
        {0, "1..2.3", "192.168.2.205"},
    };
    WhileShown([&] {
        TEdit* boxes[] = {form->E_IP1, form->E_IP2, form->E_IP3, form->E_IP4};
        for (const auto& c : cases) {
            TypeAddress("192", "168", "2", "205");
            boxes[c.box]->SetFocus();
            boxes[c.box]->selectAll();
            QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
            boxes[c.box]->paste();
            const QString address = form->E_IP1->Text() + "." + form->E_IP2->Text() + "." + form->E_IP3->Text() + "."
                + form->E_IP4->Text();
            EXPECT_EQ(address.toStdString(), c.address) << c.pasted;
        }
    });
}

// The window shows that the ping runs until it ends: the pointer over it is
// busy meanwhile, and the address boxes keep the address pinged.
TEST_F(UpdateForm, ThePointerIsBusyWhileThePingRuns)
{
    class WatchingPinger : public platform::Pinger {
    public:
        explicit WatchingPinger(TFBoot& form) : form_(form) {}
        platform::PingReply Echo(const QString&, const QByteArray& data, int) override
        {
            shapes.push_back(form_.cursor().shape());
            boxesKept.push_back(form_.E_IP1->ReadOnly() && form_.E_IP4->ReadOnly());
            return {platform::PingReply::Status::Answered, int(data.size()), ""};
        }
        std::vector<Qt::CursorShape> shapes;
        std::vector<bool> boxesKept;

    private:
        TFBoot& form_;
    } watching(*form);
    platform::SetPingerForTesting(&watching);
    TypeAddress("127", "0", "0", "1");
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(form->Send_Ping());
    EXPECT_EQ(watching.shapes, (std::vector<Qt::CursorShape>{Qt::BusyCursor, Qt::BusyCursor}));
    EXPECT_EQ(watching.boxesKept, (std::vector<bool>{true, true}));
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(form->E_IP1->ReadOnly());
    platform::SetPingerForTesting(&pinger);
}

TEST_F(UpdateForm, JobFileOperationsPerOption)
{
    struct Case {
        int option;
        bool readBack;
        std::vector<const char*> starts;
        std::vector<const char*> goToApp;
    } cases[] = {
        {0, true, {"0x8000", "0x07000", "0x80000"}, {"0", "0", "1"}},
        {1, false, {"0x8000"}, {"1"}},
        {2, true, {"0x07000", "0x80000"}, {"0", "1"}},
    };
    form->Set_Lang();
    TypeAddress("192", "168", "2", "205");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        form->CB_Update_Options->SetItemIndex(c.option);
        form->CB_Update_Option_Read_Back->SetChecked(c.readBack);
        QString error;
        ASSERT_TRUE(form->Compile_XML_Parameter_New_Boot(error)) << error.toStdString();
        platform::XmlDocument doc;
        const auto operations = JobOperations(doc).Children();
        ASSERT_EQ(operations.size(), int(c.starts.size()));
        for (int i = 0; i < operations.size(); ++i) {
            EXPECT_EQ(operations[i].ChildText("Ope_Start_Address"), c.starts[i]);
            EXPECT_EQ(operations[i].ChildText("Ope_GoToApp_After"), c.goToApp[i]);
            EXPECT_EQ(operations[i].ChildText("Ope_Read_Back"), c.readBack ? "1" : "0");
            EXPECT_EQ(operations[i].Children().size(), 20);
        }
        EXPECT_EQ(doc.Root().ChildText("IP_Address_Dev"), "192.168.2.205");
    }
}

TEST_F(UpdateForm, JobFileHeaderAndBankOperation)
{
    form->Set_Lang();
    TypeAddress("10", "0", "0", "7");
    form->CB_Update_Options->SetItemIndex(2);
    QString error;
    ASSERT_TRUE(form->Compile_XML_Parameter_New_Boot(error));
    platform::XmlDocument doc;
    const auto bank1 = JobOperations(doc).Children().at(0);
    const platform::XmlElement root = doc.Root();
    EXPECT_EQ(root.Name(), "Ethernet_Update");
    const std::pair<const char*, const char*> header[] = {
        {"Version", "1000"}, {"Title", "Telvor - SVX91 Ethernet Update"}, {"Application_Port", "10000"},
        {"Boot_Port", "2008"}, {"Boot_Port_Sec", "2007"}, {"Address_Protection", "0x07800"}};
    for (const auto& [name, text] : header)
        EXPECT_EQ(root.ChildText(name), text) << name;
    EXPECT_EQ(root.Child("Protections").ChildText("Protection"), "0x422");
    QStringList names;
    for (const auto& child : bank1.Children())
        names << child.Name() + "=" + child.Text();
    EXPECT_EQ(names.join(";"),
              "Ope_Protection_Enabled=;Ope_GoToBoot_Before=0;Ope_GoToApp_Before=0;Ope_IP_Address=;Ope_Port=2008;"
              "Ope_Port_Sec=2007;Ope_Erase_Memory=0;Ope_FileName=" + Path_Project + QDir::separator() + "bin"
              + QDir::separator() + "bank1.bin;Ope_Start_Address=0x07000;Ope_Memory_Type=0;Ope_Bank_Type=2;"
              "Ope_Read_Back=1;Ope_Write_CSS=0;Ope_Address_CSS=0x07A00;Ope_Command_CSS=0x02;"
              "Ope_Write_Internal_Data=1;Ope_WID_Address=0x07810;Ope_WID_Command=0x02;"
              "Ope_WID_Data=0x00, 0x00, 0x00, 0x01;Ope_GoToApp_After=0");
}

TEST_F(UpdateForm, PingRules)
{
    using S = platform::PingReply::Status;
    struct Case {
        std::vector<S> script;
        bool result;
        int tries;
    } cases[] = {
        {{S::Answered}, true, 2},
        {{S::NoReply, S::Answered}, true, 3},
        {{S::Answered, S::NoReply}, false, 14}, // tries go on for 5 s; the last one failed
        {{S::NoReply}, false, 13},
        {{S::Failed}, false, 1},
    };
    TypeAddress("192", "168", "2", "205");
    for (const Case& c : cases) {
        pinger.script = c.script;
        pinger.tries = 0;
        EXPECT_EQ(form->Send_Ping(), c.result);
        EXPECT_EQ(pinger.tries, c.tries);
    }
    EXPECT_EQ(pinger.lastAddress, "192.168.2.205");
    EXPECT_EQ(pinger.lastData, "192.168.2.205");
}

TEST_F(UpdateForm, FailedUpdatesShowTheirTextAndWriteNothing)
{
    using S = platform::PingReply::Status;
    struct Case {
        QString fourth;
        S reply;
        const char* text;
        int tries;
    } cases[] = {
        {"205", S::NoReply, "Device Not Found!", 13},
        {"205", S::Failed, "Error!!! Check the Ip Address\nno route", 1},
        {"256", S::Answered, "Error!!! Check the Ip Address", 0},
        {"", S::Answered, "Error!!! Check the Ip Address", 0},
    };
    form->Set_Lang();
    for (const Case& c : cases) {
        TypeAddress("192", "168", "2", c.fourth);
        pinger.script = {c.reply};
        pinger.tries = 0;
        seams.AnswerMessage(mrOk);
        form->Btn_UpdateClick(form->Btn_Update);
        EXPECT_EQ(seams.Messages().last(), c.text);
        EXPECT_EQ(pinger.tries, c.tries);
        EXPECT_FALSE(QFile::exists(Path_Exe + "/Ethernet_Update.xml"));
        EXPECT_TRUE(form->Btn_Update->Enabled());
    }
    EXPECT_TRUE(Last_IP_Address.isEmpty());
}

} // namespace

TEST_F(UpdateForm, DeviceListIsAColumnGridLabelledFromTheTexts)
{
    Lang_Texts.SetStrings(1011, "Device address");
    Lang_Texts.SetStrings(1012, "Device name");
    Lang_Texts.SetStrings(1030, "Found devices");
    form->Set_Lang();
    TExColumnGrid* grid = form->ACG_List_Devices;
    EXPECT_EQ(grid->ColCount(), 2);
    EXPECT_EQ(grid->FixedCols(), 0);
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ(grid->ColWidths(c), 180);
    EXPECT_EQ(grid->Cells(0, 0), "Device address");
    EXPECT_EQ(grid->Cells(1, 0), "Device name");
    EXPECT_EQ(grid->Hint(), "Found devices");
}
