// Every register a variable or a node takes is tested wherever it is set:
// the time-point block of a variable on the page, on a "By Position" node
// as with the type "Time Point", and in the paste dialog; a node's own
// node-state, identification-number and RSSI registers on ADD NODE, MODIFY
// NODE, paste and enable. A collision is refused with its message and
// nothing is saved; what the editor accepts, it never refuses afterwards
// when an untouched neighbour is modified.

#include "tests/app/mbus/MBusTestHelpers.h"
#include "tests/app/mbus/editor/MBusEditorFixture.h"

#include "grid/cells/columns/ExColumnGrid.h"
#include "platform/ui/window/Dialogs.h"

namespace {

using mbustest::MBusEditor;
using mbustest::T;
using testsupport::Click;

// "Pos" lists its variables by position and publishes its node state at
// 300; it holds A at 102, M at 700 and Q at 710 with a time point at 720.
// "Typ" lists them by type and holds H at 60 and N at 730. "Radio" is a
// wireless node with its registers at 500, 501 and 502, holding R1 at 600.
// "Old" is disabled, with the attributes the case gives.
QByteArray RegisterNetwork(const char* old = R"(ID_Primary="3" MBus_Type="1")", const char* typExtra = "")
{
    const auto variable = [](const char* desc, int reg, int year = 0) {
        return QStringLiteral(R"(<Variabile Enable="1" Desc="%1" Type="0" Fun_Field="0" Dim="2" PositionData="%2")"
                              R"( TP_Mod_Regs="%3" TP_Mod_Year="%4" Position="1"/>)")
            .arg(QString::fromLatin1(desc))
            .arg(reg)
            .arg(year > 0 ? 1 : 0)
            .arg(year);
    };
    QString network = QStringLiteral("<M-Bus_Network>");
    network += QStringLiteral(R"(<Nodo Node_Enable="1" ID_Primary="1" Descrizione="Pos" Node_ID_Type="0" MBus_Type="1")"
                              R"( Var_List_Type="1" Enable_Node_State="1" Node_State="300">)");
    network += variable("A", 102) + variable("M", 700) + variable("Q", 710, 720) + QStringLiteral("</Nodo>");
    network += QStringLiteral(R"(<Nodo Node_Enable="1" ID_Primary="2" Descrizione="Typ" Node_ID_Type="0" MBus_Type="1">)");
    network += variable("H", 60) + variable("N", 730) + QString::fromLatin1(typExtra) + QStringLiteral("</Nodo>");
    network += QStringLiteral(R"(<Nodo Node_Enable="1" Descrizione="Radio" MBus_Type="0" wMBus_ManID="11" wMBus_Add="12345678")"
                              R"( wMBus_Ver="1" wMBus_DevType="7" Node_State="500" Ident_Num="501" wMBus_RSSI="502">)");
    network += variable("R1", 600) + QStringLiteral("</Nodo>");
    network += QStringLiteral(R"(<Nodo Node_Enable="0" Descrizione="Old" %1></Nodo>)").arg(QString::fromLatin1(old));
    network += QStringLiteral("</M-Bus_Network><!--SW_VERSION = 1.002-->");
    return network.toUtf8();
}

QString HeldByVariable(int first, const char* node, const char* variable)
{
    return T(first) + QString::fromLatin1(node) + T(first + 1) + QString::fromLatin1(variable) + T(first + 2);
}

QString HeldByNode(int first, const char* node)
{
    return T(first) + QString::fromLatin1(node) + T(first + 1);
}

class MBusRegisters : public MBusEditor {
protected:
    // Saves the network as the editor writes it, so that a case's file can
    // be compared with it.
    QByteArray Saved(const QByteArray& network)
    {
        WriteNetwork(network);
        Open([&] { Click(E().Btn_OK); });
        return ReadNetwork();
    }
    // Clicks the button that saves the page; the messages it showed.
    QStringList Press(TLbButton* button, int answers)
    {
        NewMessages();
        Ok(answers);
        Click(button);
        return NewMessages();
    }
    // Pastes the copied node or variable: the dialog's user types the
    // values, presses OK, and cancels when the dialog stays open. The
    // messages shown.
    QStringList Paste(int item, int answers, const std::function<void()>& type)
    {
        NewMessages();
        Menu(item, [&] {
            seams->HandleModal(Dialog(), [&] {
                type();
                Ok(answers);
                Click(Dialog().Btn_OK);
                if (Dialog().IsModalShowing())
                    Click(Dialog().Btn_Cancel);
            });
        });
        return NewMessages();
    }
    void Group(int k, const QString& r, const QString& t)
    {
        Dialog().ESG_MR_Var->SetCells(1, 3 * k + 1, r);
        Dialog().ESG_MR_Var->SetCells(1, 3 * k + 2, QStringLiteral("0"));
        Dialog().ESG_MR_Var->SetCells(1, 3 * k + 3, t);
    }
    // No answer may be left for the next window.
    void NoAnswerLeft()
    {
        EXPECT_EQ(seams->Pending(), 0);
        while (seams->Pending() > 0)
            MessageDlg(QStringLiteral("no message was shown"), mtError, mbOK, 0);
    }
    // The untouched neighbours are modified as they are: nothing refuses them.
    void NeighboursStillModify()
    {
        for (const auto& [node, variable] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{2, 0}}) {
            ClickEntry(Entry(node, variable));
            EXPECT_EQ(Press(E().btn_Add_Var, 0).join(u'|').toStdString(), "") << "variable " << variable << " of node "
                                                                              << node;
        }
    }
};

// ------------------------------------------------------------ the time-point block

enum class VarAct { Add, Modify, Paste };

struct BlockCase {
    const char* name;
    int node;     // 0 "Pos" (by position), 1 "Typ" (by type, the box left ticked)
    VarAct act;
    int reg, year;
    QString message; // empty: saved, without a block on "Typ"
};

TEST_F(MBusRegisters, ATimePointBlockIsTestedWheneverItWillBeSaved)
{
    const QString own = T(1842);
    const QString overA = HeldByVariable(1823, "Pos", "A");
    const QString overNodeState = HeldByNode(1799, "Pos");
    std::vector<BlockCase> cases;
    for (const VarAct act : {VarAct::Add, VarAct::Modify, VarAct::Paste}) {
        cases.push_back({"by position, own register in the block", 0, act, 203, 200, own});
        cases.push_back({"by position, block over A's 102", 0, act, 50, 100, overA});
        cases.push_back({"by position, block over Pos's node state", 0, act, 50, 298, overNodeState});
        cases.push_back({"by position, no collision", 0, act, 50, 110, QString()});
        cases.push_back({"by type, box left ticked, own register in the block", 1, act, 203, 200, QString()});
        cases.push_back({"by type, box left ticked, block over H's 60", 1, act, 62, 60, QString()});
        cases.push_back({"by type, box left ticked, block over Pos's node state", 1, act, 62, 298, QString()});
    }
    const QByteArray before = Saved(RegisterNetwork());
    for (const BlockCase& c : cases) {
        const char* acts[] = {"add", "modify", "paste"};
        SCOPED_TRACE(std::string(acts[int(c.act)]) + ": " + c.name);
        delete FMeter_Bus;
        FMeter_Bus = platform::CreateForm<TFMeter_Bus>();
        WriteNetwork(before);
        const bool byPosition = c.node == 0;
        Open([&] {
            // On "Typ" the block is set with the type "Time Point", which is
            // then put back: the box stays ticked in a disabled group.
            const auto setBlock = [&] {
                if (!byPosition)
                    Choose(E().CB_Var_ToD, 20);
                Tick(E().CB_TP_MR, true);
                Type(E().E_TP_Year, QString::number(c.year));
                if (!byPosition)
                    Choose(E().CB_Var_ToD, 0);
            };
            QStringList shown;
            if (c.act == VarAct::Add || c.act == VarAct::Modify) {
                // Modify: M of "Pos", N of "Typ".
                ClickEntry(c.act == VarAct::Add ? Entry(c.node) : Entry(c.node, 1));
                ShowPage(E().ExTabSheet2);
                if (c.act == VarAct::Add)
                    Type(E().E_New_Var_Desc, QStringLiteral("B"));
                Type(E().E_Var_MR, QString::number(c.reg));
                setBlock();
                shown = Press(E().btn_Add_Var, int(c.message.isEmpty() ? 0 : 1));
            } else {
                // The copy of Q (a block of its own) on "Pos"; on "Typ" of a
                // variable its page saved with the box left ticked.
                if (byPosition) {
                    ClickEntry(Entry(0, 2));
                } else {
                    ClickEntry(Entry(1, 1));
                    setBlock();
                    ASSERT_EQ(Press(E().btn_Add_Var, 0), QStringList());
                    ClickEntry(Entry(1, 1));
                }
                Menu(1); // Copy Variable
                ClickEntry(Entry(c.node));
                shown = Paste(2, int(c.message.isEmpty() ? 0 : 1),
                              [&] { Group(0, QString::number(c.reg), QString::number(c.year)); });
            }
            EXPECT_EQ(shown.join(u'|').toStdString(), c.message.toStdString());
            NoAnswerLeft();
            if (c.message.isEmpty()) {
                const TNodo& node = *E().Nodi_List()[size_t(c.node)];
                const TVariabile& saved = *node.Var_List[c.act == VarAct::Modify ? size_t(1) : node.Var_List.size() - 1];
                EXPECT_EQ(saved.PositionData, c.reg);
                EXPECT_EQ(saved.TP_Mod_Regs, byPosition) << "a box in a disabled group is saved unticked";
                NeighboursStillModify();
            }
            Click(E().Btn_OK);
        });
        if (!c.message.isEmpty()) {
            EXPECT_TRUE(ReadNetwork() == before) << "nothing is saved";
        }
        NewMessages();
    }
}

// A block whose box an earlier version saved ticked on a "By Type" node,
// for a variable that is no "Time Point", reserves nothing: it is read
// unticked, and changing the node to "By Position" wakes nothing that was
// never tested. Changing a node to "By Type" unticks the boxes it disables.
TEST_F(MBusRegisters, AChangeOfListTypeWakesNoUntestedBlock)
{
    const struct {
        const char* name;
        int node;      // the node changed: 0 "Pos" to By Type, 1 "Typ" to By Position
        const char* e; // E on "Typ"
        bool ticked;   // E's box after the change (Q's on "Pos")
    } cases[] = {
        {"stored block over H's 60", 1,
         R"(<Variabile Enable="1" Desc="E" Type="4" Fun_Field="0" Dim="2" PositionData="70" TP_Mod_Regs="1" TP_Mod_Year="58" Position="1"/>)",
         false},
        {"stored block over its own register", 1,
         R"(<Variabile Enable="1" Desc="E" Type="4" Fun_Field="0" Dim="2" PositionData="82" TP_Mod_Regs="1" TP_Mod_Year="80" Position="1"/>)",
         false},
        {"stored block over Pos's node state", 1,
         R"(<Variabile Enable="1" Desc="E" Type="4" Fun_Field="0" Dim="2" PositionData="90" TP_Mod_Regs="1" TP_Mod_Year="298" Position="1"/>)",
         false},
        {"stored block off, over H's 60", 1,
         R"(<Variabile Enable="1" Desc="E" Type="4" Fun_Field="0" Dim="2" PositionData="70" TP_Mod_Regs="0" TP_Mod_Year="58" Position="1"/>)",
         false},
        {"a time point's own block stays", 1,
         R"(<Variabile Enable="1" Desc="E" Type="20" Fun_Field="0" Dim="2" PositionData="90" TP_Mod_Regs="1" TP_Mod_Year="80" Position="1"/>)",
         true},
        {"Pos to By Type unticks Q's block", 0,
         R"(<Variabile Enable="1" Desc="E" Type="4" Fun_Field="0" Dim="2" PositionData="90" Position="1"/>)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delete FMeter_Bus;
        FMeter_Bus = platform::CreateForm<TFMeter_Bus>();
        WriteNetwork(RegisterNetwork(R"(ID_Primary="3" MBus_Type="1")", c.e));
        const size_t changed = 2; // Q on "Pos", E on "Typ"
        Open([&] {
            ClickEntry(Entry(c.node));
            ShowPage(E().ExTabSheet1);
            Choose(E().CB_Var_Type, c.node == 0 ? 0 : 1);
            EXPECT_EQ(Press(E().btn_Add_Node, 0).join(u'|').toStdString(), "");
            NoAnswerLeft();
            const TNodo& node = *E().Nodi_List()[size_t(c.node)];
            EXPECT_EQ(node.Var_List_Type, c.node == 0 ? 0 : 1);
            EXPECT_EQ(node.Var_List[changed]->TP_Mod_Regs, c.ticked);
            if (c.node == 0) {
                // Back to By Position: the block stays off until it is ticked and tested.
                ClickEntry(Entry(0));
                ShowPage(E().ExTabSheet1);
                Choose(E().CB_Var_Type, 1);
                EXPECT_EQ(Press(E().btn_Add_Node, 0).join(u'|').toStdString(), "");
                EXPECT_FALSE(node.Var_List[changed]->TP_Mod_Regs);
            }
            NeighboursStillModify();
            ClickEntry(Entry(c.node, int(changed)));
            EXPECT_EQ(Press(E().btn_Add_Var, 0).join(u'|').toStdString(), "");
            NoAnswerLeft();
            Click(E().Btn_OK);
        });
        const QByteArray saved = ReadNetwork();
        const QByteArray name = c.node == 0 ? R"(Desc="Q")" : R"(Desc="E")";
        const qsizetype at = saved.indexOf(name);
        ASSERT_GE(at, 0);
        const QByteArray element = saved.mid(at, saved.indexOf("/>", at) - at);
        EXPECT_TRUE(element.contains(c.ticked ? R"(TP_Mod_Regs="1")" : R"(TP_Mod_Regs="0")")) << element.toStdString();
        NewMessages();
    }
}

// ------------------------------------------------------------ a node's own registers

enum class NodeAct { AddNode, ModifyNode, PasteNode, Enable };
enum class Register { NodeState, Ident, RSSI };

struct NodeCase {
    NodeAct act;
    Register reg;
    int value;
    QString message; // empty: saved
};

const char* const Act_Names[] = {"ADD NODE", "MODIFY NODE", "paste node", "enable"};
const char* const Register_Names[] = {"node state", "identification", "RSSI"};

// "Old" disabled: wired with the register published, or wireless.
QByteArray OldWith(Register reg, int value)
{
    QByteArray old;
    switch (reg) {
    case Register::NodeState:
        old = R"(ID_Primary="3" MBus_Type="1" Enable_Node_State="1" Node_State="%1")";
        break;
    case Register::Ident:
        old = R"(ID_Primary="3" MBus_Type="1" Enable_Ident_Num="1" Ident_Num="%1")";
        break;
    case Register::RSSI:
        old = R"(MBus_Type="0" wMBus_ManID="1" wMBus_Add="7" wMBus_Ver="1" wMBus_DevType="7" wMBus_RSSI="%1")";
        break;
    }
    return RegisterNetwork(old.replace("%1", QByteArray::number(value)).constData());
}

TEST_F(MBusRegisters, ANodesOwnRegistersAreTestedWhereverTheyAreSet)
{
    const QString heldByA = HeldByVariable(1805, "Pos", "A");
    const QString heldByPos = HeldByNode(1787, "Pos");
    std::vector<NodeCase> cases;
    for (const NodeAct act : {NodeAct::AddNode, NodeAct::ModifyNode, NodeAct::PasteNode, NodeAct::Enable}) {
        for (const Register reg : {Register::NodeState, Register::Ident, Register::RSSI}) {
            cases.push_back({act, reg, 102, heldByA});
            cases.push_back({act, reg, 300, heldByPos});
            cases.push_back({act, reg, 800, QString()});
        }
    }
    for (const NodeCase& c : cases) {
        SCOPED_TRACE(std::string(Act_Names[int(c.act)]) + ", " + Register_Names[int(c.reg)] + " at " +
                     std::to_string(c.value));
        delete FMeter_Bus;
        FMeter_Bus = platform::CreateForm<TFMeter_Bus>();
        const QByteArray before = Saved(OldWith(c.reg, c.value));
        const QString value = QString::number(c.value);
        const int answers = c.message.isEmpty() ? 0 : 1;
        const bool wireless = c.reg == Register::RSSI;
        Open([&] {
            QStringList shown;
            size_t nodes = E().Nodi_List().size();
            switch (c.act) {
            case NodeAct::AddNode:
            case NodeAct::ModifyNode:
                if (c.act == NodeAct::ModifyNode)
                    ClickEntry(Entry(wireless ? 2 : 1)); // "Radio" or "Typ"
                else
                    Tick(E().CB_Node_En, true);
                if (wireless) {
                    if (c.act == NodeAct::AddNode) {
                        Choose(E().CB_MBus_Type, 0);
                        for (TEdit* edit : {E().E_wMBus_ManID, E().E_wMBus_Add, E().E_wMBus_Ver, E().E_wMBus_DevType,
                                            E().E_wMBus_NodeState, E().E_wMBus_Ident, E().E_wMBus_Access_Number})
                            Type(edit, QStringLiteral("0"));
                    }
                    Type(E().E_wMBus_RSSI, value);
                } else {
                    if (c.act == NodeAct::AddNode)
                        Type(E().E_New_Node_ID_Pri, QStringLiteral("9"));
                    const bool state = c.reg == Register::NodeState;
                    Tick(state ? E().CB_Node_State : E().CB_Ident_Num, true);
                    Type(state ? E().E_Node_State : E().E_Iden, value);
                }
                shown = Press(E().btn_Add_Node, answers);
                if (c.act == NodeAct::AddNode)
                    ++nodes;
                break;
            case NodeAct::PasteNode:
                ClickEntry(Entry(2));
                Menu(4); // Copy Node
                shown = Paste(5, answers, [&] {
                    Dialog().E_wMBus_Add->SetText(QStringLiteral("99"));
                    TEdit* boxes[] = {Dialog().E_MR_NodeState, Dialog().E_MR_IdentNum, Dialog().E_wMBus_RSSI};
                    for (TEdit* box : boxes)
                        box->SetText(QStringLiteral("0"));
                    boxes[int(c.reg)]->SetText(value);
                    Group(0, QStringLiteral("650"), QStringLiteral("0"));
                });
                ++nodes;
                break;
            case NodeAct::Enable:
                ClickEntry(Entry(3));
                Tick(E().CB_Node_En, true);
                shown = Press(E().btn_Add_Node, answers);
                break;
            }
            EXPECT_EQ(shown.join(u'|').toStdString(), c.message.toStdString());
            NoAnswerLeft();
            if (c.message.isEmpty()) {
                EXPECT_EQ(E().Nodi_List().size(), nodes);
                NeighboursStillModify();
            } else {
                EXPECT_EQ(E().Nodi_List()[3]->Enable, 0);
            }
            Click(E().Btn_OK);
        });
        if (!c.message.isEmpty()) {
            EXPECT_TRUE(ReadNetwork() == before) << "nothing is saved";
        }
        NewMessages();
    }
}

// A pasted wired node publishes no register, but its node-state and
// identification registers still meet the variables; a wireless one's
// registers must differ and lie in their range, as its page asks.
TEST_F(MBusRegisters, APastedNodesRegistersMeetTheVariablesAndItsPagesRules)
{
    const struct {
        const char* name;
        int node;
        const char* state;
        const char* ident;
        const char* rssi;
        QString message;
    } cases[] = {
        {"wired, node state at A's 102", 1, "102", "0", "0", HeldByVariable(1805, "Pos", "A")},
        {"wired, identification at A's 102", 1, "0", "102", "0", HeldByVariable(1805, "Pos", "A")},
        {"wired, node state at Pos's published 300", 1, "300", "0", "0", QString()},
        {"wireless, keeping Radio's registers", 2, "500", "501", "502", HeldByNode(1787, "Radio")},
        {"wireless, node state and identification alike", 2, "10", "10", "0", T(1869)},
        {"wireless, RSSI and node state alike", 2, "10", "0", "10", T(1872)},
        {"wireless, RSSI 60000", 2, "0", "0", "60000", T(1867)},
        {"wireless, node state not a number", 2, "x", "0", "0", T(1865)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delete FMeter_Bus;
        FMeter_Bus = platform::CreateForm<TFMeter_Bus>();
        WriteNetwork(RegisterNetwork());
        Open([&] {
            ClickEntry(Entry(c.node));
            Menu(4); // Copy Node
            const QStringList shown = Paste(5, c.message.isEmpty() ? 0 : 1, [&] {
                Dialog().E_New_Node_ID_Pri->SetText(QStringLiteral("9"));
                Dialog().E_wMBus_Add->SetText(QStringLiteral("99"));
                Dialog().E_MR_NodeState->SetText(QString::fromLatin1(c.state));
                Dialog().E_MR_IdentNum->SetText(QString::fromLatin1(c.ident));
                Dialog().E_wMBus_RSSI->SetText(QString::fromLatin1(c.rssi));
                for (int k = 0; k < (Dialog().ESG_MR_Var->RowCount() - 1) / 3; ++k)
                    Group(k, QString::number(900 + k), QStringLiteral("0"));
            });
            EXPECT_EQ(shown.join(u'|').toStdString(), c.message.toStdString());
            NoAnswerLeft();
            EXPECT_EQ(E().Nodi_List().size(), c.message.isEmpty() ? 5u : 4u);
        });
        NewMessages();
    }
}

// The manufacturer specific data and the access number are published at
// their registers while their boxes are ticked: a variable or another
// node's register there is refused, the message naming the register by its
// box's caption; with the box unticked the register reserves nothing.
TEST_F(MBusRegisters, PublishedDataAndAccessNumberRegistersAreTested)
{
    const auto named = [](const char* node, int caption) {
        return T(1787) + QString::fromLatin1(node) + QStringLiteral("\" (") + T(caption) + QLatin1Char(')');
    };
    QByteArray network = RegisterNetwork();
    network.replace(R"(Node_State="300">)", R"(Node_State="300" Enable_Manufacturer_Specific_Data="1")"
                                             R"( Manufacturer_Specific_Data="400" MSD_Length="4")"
                                             R"( Enable_Access_Number="1" Access_Number="410">)");
    network.replace(R"(wMBus_RSSI="502">)", R"(wMBus_RSSI="502" Enable_Access_Number="1" Access_Number="503")"
                                             R"( Enable_Manufacturer_Specific_Data="0" Manufacturer_Specific_Data="420")"
                                             R"( MSD_Length="4">)");
    enum class Act { AddVariable, TickData, TickAccess, UntickedData };
    const struct {
        const char* name;
        Act act;
        int value;
        QString message; // empty: saved
    } cases[] = {
        {"a variable at Pos's published data", Act::AddVariable, 400, named("Pos", 1720)},
        {"a variable at Pos's published access number", Act::AddVariable, 410, named("Pos", 1785)},
        {"a variable at Radio's published access number", Act::AddVariable, 503, named("Radio", 1786)},
        {"a variable at Radio's unpublished data register", Act::AddVariable, 420, QString()},
        {"Typ's data at A's 102", Act::TickData, 102, HeldByVariable(1805, "Pos", "A")},
        {"Typ's data at Pos's node state", Act::TickData, 300, HeldByNode(1787, "Pos")},
        {"Typ's data at Pos's access number", Act::TickData, 410, named("Pos", 1785)},
        {"Typ's data at Radio's unpublished data register", Act::TickData, 420, QString()},
        {"Typ's access number at Pos's data", Act::TickAccess, 400, named("Pos", 1720)},
        {"Typ's access number at Radio's RSSI", Act::TickAccess, 502, HeldByNode(1791, "Radio")},
        {"Typ's access number free", Act::TickAccess, 800, QString()},
        {"Typ's data unticked at A's 102", Act::UntickedData, 102, QString()},
    };
    const QByteArray before = Saved(network);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delete FMeter_Bus;
        FMeter_Bus = platform::CreateForm<TFMeter_Bus>();
        WriteNetwork(before);
        const QString value = QString::number(c.value);
        const int answers = c.message.isEmpty() ? 0 : 1;
        Open([&] {
            QStringList shown;
            if (c.act == Act::AddVariable) {
                ClickEntry(Entry(1));
                ShowPage(E().ExTabSheet2);
                Type(E().E_New_Var_Desc, QStringLiteral("B"));
                Type(E().E_Var_MR, value);
                shown = Press(E().btn_Add_Var, answers);
            } else {
                ClickEntry(Entry(1));
                ShowPage(E().ExTabSheet1);
                if (c.act == Act::TickAccess) {
                    Tick(E().CB_Access_Number, true);
                    Type(E().E_Access_Number, value);
                } else {
                    Tick(E().CB_Manu_Spec_Data, c.act == Act::TickData);
                    Type(E().E_Manu_Spec_Data, value);
                    Type(E().E_MSD_Length, QStringLiteral("4"));
                    Type(E().E_MSD_Offset, QStringLiteral("0"));
                }
                shown = Press(E().btn_Add_Node, answers);
            }
            EXPECT_EQ(shown.join(u'|').toStdString(), c.message.toStdString());
            NoAnswerLeft();
            if (c.message.isEmpty())
                NeighboursStillModify();
            Click(E().Btn_OK);
        });
        if (!c.message.isEmpty()) {
            EXPECT_TRUE(ReadNetwork() == before) << "nothing is saved";
        }
        NewMessages();
    }
}

} // namespace
