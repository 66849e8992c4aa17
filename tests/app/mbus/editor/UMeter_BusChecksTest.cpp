// The checks of the node and variable pages and the register collision test,
// run by the add and modify buttons on the sample network: what each page
// content shows, in order, and whether the network changed.

#include "tests/app/mbus/MBusTestHelpers.h"
#include "tests/app/mbus/editor/MBusEditorFixture.h"

#include "grid/cells/columns/ExColumnGrid.h"
#include "platform/ui/window/Dialogs.h"

namespace {

using mbustest::MBusEditor;
using testsupport::Click;

// The add and modify presses share one button per kind; what is selected in the tree decides which
// of the two happens. ModifyNode and AddVariable select the first node beforehand, ModifyVariable
// its first variable, and AddNode selects nothing.
enum class Press { AddNode, ModifyNode, AddVariable, ModifyVariable };

// One press on a new window. The page function types only what differs from a passing page, so an
// expected message can be put down to that input. Cases that name no network run on the sample
// one.
struct CheckCase {
    const char* name;
    Press press;
    std::function<void(TFMeter_Bus&)> page;
    QStringList messages; // in order; none: the item is added or changed
    QByteArray network = mbustest::Meter_Network;
};

using mbustest::T;

// A wireless node page that passes as it is.
void Wireless(TFMeter_Bus& e)
{
    // Eight number fields are set to 0, which passes although they are all alike. A case then
    // changes just the field it is about.
    e.CB_MBus_Type->SetItemIndex(0);
    for (TEdit* edit : {e.E_wMBus_ManID, e.E_wMBus_Add, e.E_wMBus_Ver, e.E_wMBus_DevType, e.E_wMBus_NodeState,
                        e.E_wMBus_Ident, e.E_wMBus_RSSI, e.E_wMBus_Access_Number})
        edit->SetText(QStringLiteral("0"));
}

// The identifier is passed as text, so that a value out of range such as 256 can be typed as a
// user would.
void Primary(TFMeter_Bus& e, const char* id)
{
    e.RB_ID_Primary->SetChecked(true);
    e.E_New_Node_ID_Pri->SetText(QString::fromLatin1(id));
}

// A variable page that passes as it is on the sample network.
void Variable(TFMeter_Bus& e, const char* positionData = "10")
{
    // Register 10 is free in the sample network, so a case that keeps the default cannot fail on a
    // collision.
    e.E_New_Var_Desc->SetText(QStringLiteral("New"));
    e.E_Var_MR->SetText(QString::fromLatin1(positionData));
}

// Item 20 is the "Time Point" type. The year field gives the first register of a block of six:
// with 100 the block covers 100 to 105. This is why register 105 is refused and 106 accepted in
// the cases below.
void TimePointAt(TFMeter_Bus& e, const char* year)
{
    e.CB_Var_ToD->SetItemIndex(20);
    e.CB_TP_MR->SetChecked(true);
    e.E_TP_Year->SetText(QString::fromLatin1(year));
}

// The pair of attributes is matched together so that only the node with primary identifier 5
// changes, and the identifier is put back behind the new ones. If the sample's text stopped
// matching, replace would return it unchanged and the cases would run on the plain network.
QByteArray MeterWith(const char* attributes)
{
    return QByteArray(mbustest::Meter_Network)
        .replace(R"(Node_Enable="1" ID_Primary="5")", QByteArray(attributes) + R"( ID_Primary="5")");
}

// These two messages are written out in full, while others are built from the text table. The
// wording and the joining of the parts with the names are thus compared too.
const QString FlowTimePoint = QStringLiteral(R"(Error!! ModBus Register already use in the Node "Meter", Variable "Flow" (Time Point))");
const QString MeterNodeState = QStringLiteral(R"(Error!! ModBus Register already use in the Node "Meter" (Node State))");

// Each case presses one button once and compares the messages, the lists and the tree. Limits
// mostly come as a pair, the last value accepted beside the first refused, so a limit moved by one
// fails a case.
TEST_F(MBusEditor, PageChecksAndCollisionsShowTheirTextsAndChangeNothingOnAFault)
{
    const CheckCase cases[] = {
        {"another primary 5", Press::AddNode, [](TFMeter_Bus& e) { Primary(e, "5"); }, {T(1892)}},
        {"a secondary 5 is free", Press::AddNode,
         [](TFMeter_Bus& e) {
             // Primary and secondary identifiers are separate number ranges: the sample's primary
             // 5 does not block a secondary 5.
             e.RB_ID_Secondary->SetChecked(true);
             e.E_New_Node_ID_Sec->SetText(QStringLiteral("5"));
         },
         {}},
        {"the modified node keeps its 5", Press::ModifyNode, [](TFMeter_Bus&) {}, {}},
        {"identifier in use, then the node state", Press::AddNode,
         [](TFMeter_Bus& e) {
             // An identifier in use does not end the check. The node state of 2000 is still looked
             // at and brings a second message, so the order of the two matters here.
             Primary(e, "5");
             e.CB_Node_State->SetChecked(true);
             e.E_Node_State->SetText(QStringLiteral("2000"));
         },
         {T(1892), T(1877)}},
        {"primary 256", Press::AddNode, [](TFMeter_Bus& e) { Primary(e, "256"); }, {T(1875)}},
        {"wireless state and RSSI alike", Press::AddNode,
         [](TFMeter_Bus& e) {
             // Each 10 would pass alone; the refusal is for two fields sharing one number. Equal
             // zeros do not count as sharing, as the next case shows.
             Wireless(e);
             e.E_wMBus_NodeState->SetText(QStringLiteral("10"));
             e.E_wMBus_RSSI->SetText(QStringLiteral("10"));
         },
         {T(1872)}},
        {"wireless address 0xFFFFFFFF", Press::AddNode,
         [](TFMeter_Bus& e) {
             // 0xFFFFFFFF is 4294967295, the greatest 32-bit value, and also shows that
             // hexadecimal input is accepted. The case after it types one more and is refused.
             Wireless(e);
             e.E_wMBus_Add->SetText(QStringLiteral("0xFFFFFFFF"));
         },
         {}},
        {"wireless address 4294967296", Press::AddNode,
         [](TFMeter_Bus& e) {
             Wireless(e);
             e.E_wMBus_Add->SetText(QStringLiteral("4294967296"));
         },
         {T(1846)}},
        {"key byte 3 of 256", Press::AddNode,
         [](TFMeter_Bus& e) {
             // All key fields get a valid 1 first, so that the third one, index 2, is the only
             // fault. 256 is one above the greatest byte.
             Wireless(e);
             e.CB_wMBus_EnKey->SetChecked(true);
             for (TEdit* key : e.E_wMBus_K)
                 key->SetText(QStringLiteral("1"));
             e.E_wMBus_K[2]->SetText(QStringLiteral("256"));
         },
         {T(1851)}},
        {"key 1 of 300 without Key Enable", Press::AddNode,
         [](TFMeter_Bus& e) {
             // Key Enable stays off, so the key bytes are not checked and 300 passes, though it
             // does not fit a byte.
             Wireless(e);
             e.E_wMBus_K[0]->SetText(QStringLiteral("300"));
         },
         {}},
        {"manufacturer data 200 + 42", Press::AddNode,
         [](TFMeter_Bus& e) {
             // Length and offset are limited by their sum: 200 + 42 = 242 is refused, while 200 +
             // 41 = 241 in the next case passes. Identifier 9 is free, so only this check can
             // speak.
             Primary(e, "9");
             e.CB_Manu_Spec_Data->SetChecked(true);
             e.E_Manu_Spec_Data->SetText(QStringLiteral("3"));
             e.E_MSD_Length->SetText(QStringLiteral("200"));
             e.E_MSD_Offset->SetText(QStringLiteral("42"));
         },
         {T(1885)}},
        {"manufacturer data 200 + 41", Press::AddNode,
         [](TFMeter_Bus& e) {
             Primary(e, "9");
             e.CB_Manu_Spec_Data->SetChecked(true);
             e.E_Manu_Spec_Data->SetText(QStringLiteral("3"));
             e.E_MSD_Length->SetText(QStringLiteral("200"));
             e.E_MSD_Offset->SetText(QStringLiteral("41"));
         },
         {}},
        {"storage 4294967296", Press::AddVariable,
         [](TFMeter_Bus& e) {
             // 4294967296 is 2 to the power of 32, one more than 32 bits hold.
             Variable(e);
             e.E_Sto_Num->SetText(QStringLiteral("4294967296"));
         },
         {T(1838)}},
        {"tariff 0xFFFFF", Press::AddVariable,
         [](TFMeter_Bus& e) {
             // 0xFFFFF is 1048575, the greatest 20-bit value. The next case types 1048576 and is
             // refused.
             Variable(e);
             e.E_Tariff->SetText(QStringLiteral("0xFFFFF"));
         },
         {}},
        {"tariff 1048576", Press::AddVariable,
         [](TFMeter_Bus& e) {
             Variable(e);
             e.E_Tariff->SetText(QStringLiteral("1048576"));
         },
         {T(1839)}},
        {"position data 0", Press::AddVariable, [](TFMeter_Bus& e) { Variable(e, "0"); }, {T(1835)}},
        {"own register in its own time point", Press::AddVariable,
         [](TFMeter_Bus& e) {
             // The block typed here covers 100 to 105 and so contains the variable's own register
             // 103. It also lies on Flow's block, yet only the message about the variable itself
             // is shown.
             Variable(e, "103");
             TimePointAt(e, "100");
         },
         {T(1842)}},
        {"position 513", Press::AddVariable,
         [](TFMeter_Bus& e) {
             // Register 10 stays valid; it is the position field that is out of range at 513.
             Variable(e);
             e.E_Position->SetText(QStringLiteral("513"));
         },
         {T(1844)}},
        {"register 105 in Flow's time point", Press::AddVariable, [](TFMeter_Bus& e) { Variable(e, "105"); },
         {FlowTimePoint}},
        {"register 106 after it", Press::AddVariable, [](TFMeter_Bus& e) { Variable(e, "106"); }, {}},
        {"time point at 105 meets Flow's", Press::AddVariable,
         [](TFMeter_Bus& e) {
             // Register 20 is free, so the block alone collides: 105 to 110 shares register 105
             // with Flow's 100 to 105.
             Variable(e, "20");
             TimePointAt(e, "105");
         },
         {T(1829) + "Meter" + T(1830) + "Flow" + T(1831)}},
        {"time point at 106", Press::AddVariable,
         [](TFMeter_Bus& e) {
             // The block from 106 to 111 starts right behind Flow's last register, 105, and is
             // accepted.
             Variable(e, "20");
             TimePointAt(e, "106");
         },
         {}},
        {"the node's state register", Press::AddVariable, [](TFMeter_Bus& e) { Variable(e, "7"); },
         {MeterNodeState}, MeterWith(R"(Node_Enable="1" Node_State="7")")},
        {"a disabled node's state register", Press::AddVariable, [](TFMeter_Bus& e) { Variable(e, "7"); }, {},
         MeterWith(R"(Node_Enable="0" Node_State="7")")},
        {"Flow modified keeping 50", Press::ModifyVariable, [](TFMeter_Bus&) {}, {}},
        {"a new variable at Flow's 50", Press::AddVariable, [](TFMeter_Bus& e) { Variable(e, "50"); },
         {T(1805) + "Meter" + T(1806) + "Flow" + T(1807)}},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The pages keep what was typed from one showing to the next; every case starts on a new window.
        delete FMeter_Bus;
        FMeter_Bus = platform::CreateForm<TFMeter_Bus>();
        // The file must be in place before Open, because the editor reads the network when it is
        // shown.
        WriteNetwork(c.network);
        Open([&] {
            if (c.press == Press::ModifyNode || c.press == Press::AddVariable)
                ClickEntry(Entry(0));
            if (c.press == Press::ModifyVariable)
                ClickEntry(Entry(0, 0));
            // The counts are taken after the selection and before the press, so the comparison
            // below measures the press alone.
            const size_t nodes = E().Nodi_List().size();
            const size_t variables = E().Nodi_List()[0]->Var_List.size();
            const QString caption = Entry(0)->text(0);
            // The page is filled after the selection, because selecting an entry puts its values
            // on the page. The modify cases that type nothing rely on those values, for instance
            // Flow's register 50, which must not collide with itself.
            c.page(E());
            // The messages shown so far are dropped, so that the list read after the press holds
            // only what the press caused.
            NewMessages();
            // A message box blocks until it is answered, so one OK for each expected message is
            // queued before the press. A case without messages queues none.
            Ok(int(c.messages.size()));
            const bool node = c.press == Press::AddNode || c.press == Press::ModifyNode;
            Click(node ? E().btn_Add_Node : E().btn_Add_Var);
            EXPECT_EQ(NewMessages(), c.messages);
            // A modification that passes shows no message either, but leaves both counts as they
            // were; only the two add presses make a list grow.
            const bool added = c.messages.isEmpty() && (c.press == Press::AddNode || c.press == Press::AddVariable);
            EXPECT_EQ(E().Nodi_List().size(), nodes + (added && node ? 1 : 0));
            EXPECT_EQ(E().Nodi_List()[0]->Var_List.size(), variables + (added && !node ? 1 : 0));
            // The tree must mirror the lists after every press, refused or not: one entry per
            // node, and under the first node one per variable.
            EXPECT_EQ(E().NODE_ORIG()->childCount(), int(E().Nodi_List().size()));
            EXPECT_EQ(Entry(0)->childCount(), int(E().Nodi_List()[0]->Var_List.size()));
            if (!c.messages.isEmpty()) {
                // Only a refused press must leave the caption alone; a modification that passes
                // may rewrite it.
                EXPECT_EQ(Entry(0)->text(0), caption);
            }
        });
        NewMessages();
    }
}

// An address already held by another wireless node is no fault. The manufacturer number is wrong
// at first and gives the only message; once it is corrected, the node joins with the same address
// as "Radio".
TEST_F(MBusEditor, NodeCheckTellsAWirelessAddressInUseNeverAndStopsAtTheFirstRangeFault)
{
    WriteNetwork(mbustest::Meter_Network);
    Open([&] {
        Wireless(E());
        E().E_wMBus_Add->SetText(QStringLiteral("12345678")); // the address of "Radio"
        // 65536 is one above 0xFFFF. One OK is enough, because the address in use adds no message
        // of its own.
        E().E_wMBus_ManID->SetText(QStringLiteral("65536"));
        NewMessages();
        Ok();
        Click(E().btn_Add_Node);
        EXPECT_EQ(NewMessages(), QStringList({T(1845)}));
        E().E_wMBus_ManID->SetText(QStringLiteral("0xFFFF"));
        Click(E().btn_Add_Node);
        EXPECT_EQ(NewMessages(), QStringList());
        ASSERT_EQ(E().Nodi_List().size(), 3u);
        EXPECT_EQ(E().NODE_ORIG()->child(2)->text(0), "wM-Bus Node - Address 12345678 - ");
        // The number is kept as the text that was typed, not turned into 65535.
        EXPECT_EQ(E().Nodi_List()[2]->wMBus_ManID, "0xFFFF");
    });
}

// The two tests answer in opposite senses. Check_Node_ID2 returns true when the identifier is
// free, Check_Registers returns true when a register is taken.
TEST_F(MBusEditor, TheDialogsTestsFindIdentifiersOfEveryKindAndRegisterScaleCollisions)
{
    WriteNetwork(mbustest::Meter_Network);
    Open([&] {
        NewMessages();
        Ok(2);
        // The second argument is the kind, 0 for primary and 1 for secondary. 5 is taken as a
        // primary only, and 77 is the wired node's secondary, so it is free as a primary. The two
        // false answers each show a message, hence the two queued OKs.
        EXPECT_FALSE(E().Check_Node_ID2(5, 0));
        EXPECT_TRUE(E().Check_Node_ID2(5, 1));
        EXPECT_TRUE(E().Check_Node_ID2(77, 0));
        EXPECT_FALSE(E().Check_Node_ID2(1, 0)) << "the wireless node's primary identifier is 1 and counts too";
        EXPECT_EQ(NewMessages(), QStringList({T(1890), T(1890)}));
        Ok(3);
        // 901 is held by the identification number of "Radio", and 60 further down collides with
        // its variable "Heat". Three of the four calls find a collision, which matches the three
        // OKs queued above.
        EXPECT_TRUE(E().Check_Registers(1000, 901, 0, true));
        EXPECT_EQ(NewMessages(),
                  QStringList({R"(Error!! ModBus Register Scale already use in the Node "Radio" (Identification Number))"}));
        EXPECT_TRUE(E().Check_Registers(1000, 60, 0, true));
        EXPECT_EQ(NewMessages(), QStringList({T(1814) + "Radio" + T(1815) + "Heat" + T(1816)}));
        // Zeros mean that there is nothing to compare, so no collision is found.
        EXPECT_FALSE(E().Check_Registers(1000, 0, 0, true));
        // The third argument is the start of a block. Six registers from 896 reach 901, the one
        // that the first call found held by "Radio".
        EXPECT_TRUE(E().Check_Registers(1000, 0, 896, true));
        EXPECT_EQ(NewMessages(), QStringList({T(1799) + "Radio" + T(1800)}));
    });
}

} // namespace

// ------------------------------------------------------------ collisions that join the network

namespace {

// "Pump" holds X at 10 and Y at 20, "Boiler" Z at 100; "Old" is disabled and
// holds V and W at the registers the case gives (V with a time point at
// `year` when it is above 0, X at `xYear` likewise).
QByteArray JoiningNetwork(int v, int year, int w, int xYear = 0)
{
    // A variable with a block is a "Time Point": on these "By Type" nodes
    // only that type owns its block.
    const auto variable = [](const char* desc, int reg, int tp) {
        // Each arg call fills the lowest place marker still open, whatever its position in the
        // text. The type is marker 5 and therefore comes last in the chain, although it stands
        // near the front of the tag. A year of 200 gives type 20 with the block switched on, a
        // year of 0 gives type 0 with it off.
        return QStringLiteral(R"(<Variabile Enable="1" Desc="%1" Type="%5" Fun_Field="0" Dim="2" PositionData="%2")"
                              R"( TP_Mod_Regs="%3" TP_Mod_Year="%4" Position="1"/>)")
            .arg(QString::fromLatin1(desc))
            .arg(reg)
            .arg(tp > 0 ? 1 : 0)
            .arg(tp)
            .arg(tp > 0 ? 20 : 0);
    };
    const auto node = [](int enable, int id, const char* desc) {
        return QStringLiteral(R"(<Nodo Node_Enable="%1" ID_Primary="%2" Descrizione="%3" Node_ID_Type="0" MBus_Type="1">)")
            .arg(enable)
            .arg(id)
            .arg(QString::fromLatin1(desc));
    };
    // The order of the nodes matters to the test: "Pump" is entry 0, "Boiler" entry 1 and the
    // disabled "Old" entry 2.
    const QString network = QStringLiteral("<M-Bus_Network>") + node(1, 5, "Pump") + variable("X", 10, xYear) +
                            variable("Y", 20, 0) + QStringLiteral("</Nodo>") + node(1, 6, "Boiler") +
                            variable("Z", 100, 0) + QStringLiteral("</Nodo>") + node(0, 7, "Old") +
                            variable("V", v, year) + variable("W", w, 0) +
                            QStringLiteral("</Nodo></M-Bus_Network><!--SW_VERSION = 1.002-->");
    return network.toUtf8();
}

// The message names the node and the variable that already hold the register, not the ones being
// added.
QString VariableHeld(const char* node, const char* variable)
{
    return T(1805) + QString::fromLatin1(node) + T(1806) + QString::fromLatin1(variable) + T(1807);
}

enum class Joins { PasteNode, PasteVariable, EnableNode };

// Each group stands for one pasted variable and fills three rows: its register, its second
// register and the start of its block. {"300", "0", "298"} puts the block on 298 to 303, around
// the variable's own register 300. Enabling a node opens no dialog and has no groups.
struct JoinCase {
    const char* name;
    Joins joins;
    QList<QStringList> groups; // what the paste dialog's user types
    QByteArray network;
    QString message;
};

} // namespace

// A register the variable page would refuse gets into the network by no
// other way: not through the paste dialog of a node or a variable, nor by
// enabling a disabled node again. Each is refused with its message, and OK
// then saves the network as it was.
TEST_F(MBusEditor, ARegisterThePageRefusesJoinsTheNetworkByNoOtherWay)
{
    const QByteArray plain = JoiningNetwork(30, 0, 40);
    // With two equal groups the message names "Pump" and X, because the first pasted variable is a
    // copy of X and takes 300 before the second is tested. The block cases give X a block at 200,
    // so that the third row counts. In the enable case V at 32 lies in its own block of 30 to 35.
    const JoinCase cases[] = {
        {"paste node: two groups equal", Joins::PasteNode, {{"300", "0", "0"}, {"300", "0", "0"}}, plain,
         VariableHeld("Pump", "X")},
        {"paste node: a register in its own block", Joins::PasteNode, {{"300", "0", "298"}, {"400", "0", "0"}},
         JoiningNetwork(30, 0, 40, 200), T(1842)},
        {"paste node: 1537", Joins::PasteNode, {{"1537", "0", "0"}, {"400", "0", "0"}}, plain, T(1835)},
        {"paste node: 20000", Joins::PasteNode, {{"20000", "0", "0"}, {"400", "0", "0"}}, plain, T(1835)},
        {"paste node: another enabled node's", Joins::PasteNode, {{"100", "0", "0"}, {"400", "0", "0"}}, plain,
         VariableHeld("Boiler", "Z")},
        {"paste variable: the register of its node's own", Joins::PasteVariable, {{"100", "0", "0"}}, plain,
         VariableHeld("Boiler", "Z")},
        {"paste variable: a register in its own block", Joins::PasteVariable, {{"300", "0", "298"}},
         JoiningNetwork(30, 0, 40, 200), T(1842)},
        {"paste variable: 1537", Joins::PasteVariable, {{"1537", "0", "0"}}, plain, T(1835)},
        {"paste variable: 20000", Joins::PasteVariable, {{"20000", "0", "0"}}, plain, T(1835)},
        {"paste variable: another enabled node's", Joins::PasteVariable, {{"20", "0", "0"}}, plain,
         VariableHeld("Pump", "Y")},
        {"enable node: two variables equal", Joins::EnableNode, {}, JoiningNetwork(30, 0, 30), VariableHeld("Old", "V")},
        {"enable node: a register in its own block", Joins::EnableNode, {}, JoiningNetwork(32, 30, 40), T(1842)},
        {"enable node: 1537", Joins::EnableNode, {}, JoiningNetwork(1537, 0, 40), T(1835)},
        {"enable node: 20000", Joins::EnableNode, {}, JoiningNetwork(20000, 0, 40), T(1835)},
        {"enable node: another enabled node's", Joins::EnableNode, {}, JoiningNetwork(100, 0, 40),
         VariableHeld("Boiler", "Z")},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteNetwork(c.network);
        // Opening the network and pressing OK rewrites the file in the editor's own form. Without
        // this first pass the comparison at the end would report differences of layout between the
        // text above and a saved file.
        Open([&] { Click(E().Btn_OK); });
        const QByteArray saved = ReadNetwork();
        Open([&] {
            NewMessages();
            if (c.joins == Joins::EnableNode) {
                ClickEntry(Entry(2));
                Tick(E().CB_Node_En, true);
                Ok();
                Click(E().btn_Add_Node);
                // The tick on the page must not reach the node when the press is refused.
                EXPECT_EQ(E().Nodi_List()[2]->Enable, 0);
            } else {
                const bool node = c.joins == Joins::PasteNode;
                ClickEntry(node ? Entry(0) : Entry(0, 0));
                Menu(node ? 4 : 1); // Copy Node, Copy Variable
                // The variable X was copied from "Pump"; selecting "Boiler" now makes it the
                // target of the paste. A node paste needs no other selection.
                if (!node)
                    ClickEntry(Entry(1));
                // The menu is a modal showing itself, so the handler for the dialog is queued from
                // the menu's callback and not ahead of the menu.
                Menu(node ? 5 : 2, [&] { seams->HandleModal(Dialog(), [&] { // Paste Node, Paste Variable
                    // 5, 6 and 7 are in use, so 9 keeps a pasted node from being refused for its
                    // identifier before its registers are tested.
                    Dialog().E_New_Node_ID_Pri->SetText(QStringLiteral("9"));
                    for (int k = 0; k < c.groups.size(); ++k)
                        for (int i = 0; i < 3; ++i)
                            Dialog().ESG_MR_Var->SetCells(1, 3 * k + 1 + i, c.groups[k][i]);
                    Ok();
                    Click(Dialog().Btn_OK);
                    // A refusal can leave the dialog open. Cancel then ends it, since the paste
                    // cannot return while the dialog is showing.
                    if (Dialog().IsModalShowing())
                        Click(Dialog().Btn_Cancel);
                }); });
            }
            EXPECT_EQ(NewMessages(), QStringList({c.message}));
            // An answer no message took would fall to the next case's window.
            while (seams->Pending() > 0)
                MessageDlg(QStringLiteral("no message was shown"), mtError, mbOK, 0);
            // The network is saved after the refusal, so a register that slipped in without a
            // message would show up in the file.
            Click(E().Btn_OK);
        });
        EXPECT_EQ(QString::fromUtf8(ReadNetwork()), QString::fromUtf8(saved));
    }
}
