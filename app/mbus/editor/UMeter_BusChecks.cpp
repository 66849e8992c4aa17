// The checks of the M-Bus network editor: the node page, the variable page,
// the identifier-in-use tests and the register collision test that the new
// identifier dialog runs too. Every fault shows its error box at once.

#include "app/mbus/editor/UMeter_Bus.h"

#include "app/mbus/editor/UMeter_BusPrivate.h"
#include "app/shell/ULanguage.h"
#include "app/tables/common/TableEditorFrame.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/RadioButton.h"
#include "platform/ui/window/Dialogs.h"

#include <array>

namespace {

// Both registers set and the same.
bool Same(qint64 a, qint64 b)
{
    return a > 0 && b > 0 && a == b;
}

// A register inside the time-point block of six that starts at `year`; a
// block whose year is 0 is not set.
bool InBlock(qint64 reg, qint64 year)
{
    return reg > 0 && year > 0 && reg >= year && reg <= year + 5;
}

// A collision message: the first text, the node's description, the middle
// text, then for a variable its description and the last text. The texts
// bring the quotation marks around the descriptions.
QString Collision_Text(int first, const TNodo& node, const TVariabile* variable)
{
    QString text = Lang_Texts[first] + node.Description + Lang_Texts[first + 1];
    if (variable)
        text += variable->Description + Lang_Texts[first + 2];
    return text;
}

bool Collides(int first, const TNodo& node, const TVariabile* variable = nullptr)
{
    MessageDlg(Collision_Text(first, node, variable), mtError, mbOK, 0);
    return true;
}

// A register of a node's own: its value (0: not set), the first text of
// the message that names it, whether another node's register meets it, and
// for a register whose collision has no texts of its own the text that
// names it (0: its texts name it).
struct NodeRegister {
    qint64 reg;
    int first;
    bool amongNodes;
    int label = 0;
};

// A collision with a node's register: the first text of its message (0:
// none) and the text that names the register, as in NodeRegister.
struct NodeHit {
    int first = 0;
    int label = 0;
};

bool Collides(const NodeHit& hit, const TNodo& node)
{
    if (!hit.label)
        return Collides(hit.first, node);
    const QString text = Lang_Texts[hit.first] + node.Description + QStringLiteral("\" (") + Lang_Texts[hit.label] +
                         QLatin1Char(')');
    MessageDlg(text, mtError, mbOK, 0);
    return true;
}

// The node-state, identification-number and (wireless) RSSI registers, in
// this order. A variable's register meets them whatever their boxes; among
// nodes a wired node's register counts as its page counts it, only with its
// box ticked, and a wireless node's always. The manufacturer specific data
// and the access number are published at their registers while their boxes
// are ticked: there they meet a variable or another node as the others do,
// named by their boxes' captions.
std::array<NodeRegister, 5> NodeRegisters(const TNodo& node)
{
    const bool wireless = node.MBus_Type == 0;
    return {{{node.Node_State, 1787, wireless || node.Enable_NS == 1},
             {node.Ident_Num, 1789, wireless || node.Enable_IN == 1},
             {wireless ? node.RSSI : 0, 1791, true},
             {node.Enable_MS == 1 ? node.Manufacturer_Spec : 0, 1787, true, 1720},
             {node.Enable_AN == 1 ? node.Access_Number : 0, 1787, true, wireless ? 1786 : 1785}}};
}

// The first collision of a node's own registers with R, S or the block at T.
NodeHit NodeCollision(const TNodo& node, qint64 R, qint64 S, qint64 T)
{
    // The texts of one register for R, S and T lie 6 and 12 after its first.
    const auto registers = NodeRegisters(node);
    for (const auto& r : registers)
        if (Same(r.reg, R))
            return {r.first, r.label};
    for (const auto& r : registers)
        if (Same(r.reg, S))
            return {r.first + 6, r.label};
    for (const auto& r : registers)
        if (InBlock(r.reg, T))
            return {r.first + 12, r.label};
    return {};
}

// The first collision of a variable's registers with R, S or the block at T.
int VariableCollision(const TVariabile& v, qint64 R, qint64 S, qint64 T)
{
    const qint64 year = v.TP_Mod_Regs ? v.TP_Mod_Year : 0;
    const bool blocksMeet = T > 0 && year > 0 && year <= T + 5 && T <= year + 5;
    const struct {
        bool hit;
        int first;
    } tests[] = {
        {Same(v.PositionData, R), 1805}, {InBlock(R, year), 1811},         {Same(v.PositionData, S), 1814},
        {InBlock(S, year), 1820},        {InBlock(v.PositionData, T), 1823}, {blocksMeet, 1829},
    };
    for (const auto& test : tests)
        if (test.hit)
            return test.first;
    return 0;
}

// The first collision of R, S and the block at T with the node's registers
// and its enabled variables but `skip`: its message is shown.
bool NodeCollides(const TNodo& node, qint64 R, qint64 S, qint64 T, const TVariabile* skip)
{
    if (const NodeHit hit = NodeCollision(node, R, S, T); hit.first)
        return Collides(hit, node);
    for (const auto& variable : node.Var_List) {
        if (!variable->Enable || variable.get() == skip)
            continue;
        if (const int first = VariableCollision(*variable, R, S, T))
            return Collides(first, node, variable.get());
    }
    return false;
}

} // namespace

void TFMeter_Bus::showCheckFault(int text) const
{
    MessageDlg(Lang_Texts[text], mtError, mbOK, 0);
}

bool TFMeter_Bus::Controllo_Dati_New_Nodo()
{
    const auto fault = [this](int text) {
        showCheckFault(text);
        return false;
    };
    bool result = true;
    const bool wireless = CB_MBus_Type->ItemIndex() == 0;
    qint64 nodeState = 0;
    qint64 identNum = 0;
    if (wireless) {
        if (Outside(Box_Int(E_wMBus_ManID), 0, 65535))
            return fault(1845);
        if (Outside(Box_Int64(E_wMBus_Add), 0, 4294967295LL))
            return fault(1846);
        if (Outside(Box_Int(E_wMBus_Ver), 0, 255))
            return fault(1847);
        if (Outside(Box_Int(E_wMBus_DevType), 0, 255))
            return fault(1848);
        if (CB_wMBus_EnKey->Checked()) {
            for (int n = 1; n <= 16; ++n)
                if (Outside(Box_Int(E_wMBus_K[size_t(n - 1)]), 0, 255))
                    return fault(1848 + n);
        }
        const qint64 registers[] = {Box_Int(E_wMBus_NodeState), Box_Int(E_wMBus_Ident), Box_Int(E_wMBus_RSSI),
                                    Box_Int(E_wMBus_Access_Number)};
        for (int i = 0; i < 4; ++i)
            if (Outside(registers[i], 0, 59999))
                return fault(1865 + i);
        const auto [ns, in, rssi, an] = registers;
        const struct {
            qint64 a, b;
            int text;
        } pairs[] = {{ns, in, 1869}, {rssi, in, 1870}, {an, in, 1871}, {ns, rssi, 1872}, {ns, an, 1873}, {rssi, an, 1874}};
        for (const auto& pair : pairs)
            if (Same(pair.a, pair.b))
                return fault(pair.text);
        nodeState = ns;
        identNum = in;
    } else {
        const bool primary = RB_ID_Primary->Checked();
        const int id = Box_Int(primary ? E_New_Node_ID_Pri : E_New_Node_ID_Sec);
        if (primary && Outside(id, 0, 255))
            return fault(1875);
        if (!primary && Outside(id, 0, 99999999))
            return fault(1876);
        // An identifier in use is told, and the rest of the page is still checked.
        if (!Check_Node_ID(id, primary ? 0 : 1))
            result = false;
        if (CB_Node_State->Checked()) {
            nodeState = Box_Int(E_Node_State);
            if (Outside(nodeState, 0, 1536))
                return fault(1877);
        }
        if (CB_Ident_Num->Checked()) {
            identNum = Box_Int(E_Iden);
            if (Outside(identNum, 0, 1536))
                return fault(1878);
        }
        if (Same(nodeState, identNum))
            return fault(1879);
    }
    qint64 msd = 0;
    if (CB_Manu_Spec_Data->Checked()) {
        msd = Box_Int(E_Manu_Spec_Data);
        if (Outside(msd, 0, 1536))
            return fault(1880);
        if (Same(msd, identNum))
            return fault(1881);
        if (Same(msd, nodeState))
            return fault(1882);
    }
    if (msd > 0) {
        const int length = Box_Int(E_MSD_Length);
        const int offset = Box_Int(E_MSD_Offset);
        if (Outside(length, 1, 241))
            return fault(1883);
        if (Outside(offset, 0, 240))
            return fault(1884);
        if (length + offset > 241)
            return fault(1885);
    }
    if (!wireless && CB_Access_Number->Checked()) {
        const qint64 an = Box_Int(E_Access_Number);
        if (Outside(an, 0, 1536))
            return fault(1886);
        if (Same(an, identNum))
            return fault(1887);
        if (Same(an, nodeState))
            return fault(1888);
        if (Same(an, msd))
            return fault(1889);
    }
    return result;
}

bool TFMeter_Bus::Check_Node_ID(int ID, int type_ID)
{
    for (int k = 0; k < int(d->Nodi_List.size()); ++k) {
        const TNodo& node = *d->Nodi_List[size_t(k)];
        const bool self = k == d->IND_NODO;
        // A modified node is not compared with itself; with a variable
        // selected the button adds a new node, so its node counts too.
        const bool compared = self ? d->IND_VAR >= 0 : node.MBus_Type != 0;
        if (!compared || node.Node_ID_Type != type_ID)
            continue;
        if ((type_ID == 1 ? node.Node_Sec : node.Node_Pri) == ID) {
            showCheckFault(self ? 1891 : 1892);
            return false;
        }
    }
    return true;
}

bool TFMeter_Bus::Check_Node_ID2(int ID, int type_ID)
{
    for (const auto& node : d->Nodi_List) {
        if (node->Node_ID_Type == type_ID && (type_ID == 1 ? node->Node_Sec : node->Node_Pri) == ID) {
            showCheckFault(1890);
            return false;
        }
    }
    return true;
}

bool TFMeter_Bus::Controllo_Dati_New_Var(bool newvar)
{
    const auto fault = [this](int text) {
        showCheckFault(text);
        return false;
    };
    const int R = Box_Int(E_Var_MR);
    if (Outside(R, 1, 1536))
        return fault(1835);
    if (Outside(Box_Int64(E_Sto_Num), 0, 4294967295LL))
        return fault(1838);
    if (Outside(Box_Int(E_Tariff), 0, 1048575))
        return fault(1839);
    if (CB_Var_Dim->ItemIndex() == Dim_Variable_Length && Outside(Box_Int(E_Length), 0, 191))
        return fault(1840);
    int T = 0;
    if (timePointOn()) {
        T = Box_Int(E_TP_Year);
        if (Outside(T, 1, 59995))
            return fault(1841);
        if (R >= T && R <= T + 5)
            return fault(1842);
    }
    if (Outside(Box_Int(E_Position), 1, 512))
        return fault(1844);
    return !Check_Registers(R, 0, T, newvar);
}

bool TFMeter_Bus::Check_Registers(int Reg_Mod, int Reg_RE_Mod, int Reg_TP, bool NewVar)
{
    // The variable being modified is not compared with itself.
    const TVariabile* modified = nullptr;
    if (!NewVar && d->IND_NODO >= 0 && d->IND_NODO < int(d->Nodi_List.size())) {
        const TNodo& node = *d->Nodi_List[size_t(d->IND_NODO)];
        if (d->IND_VAR >= 0 && d->IND_VAR < int(node.Var_List.size()))
            modified = node.Var_List[size_t(d->IND_VAR)].get();
    }
    for (const auto& node : d->Nodi_List) {
        if (node->Enable == 1 && NodeCollides(*node, Reg_Mod, Reg_RE_Mod, Reg_TP, modified))
            return true;
    }
    return false;
}

bool TFMeter_Bus::Check_Node_Registers(const TNodo& Node, int Self)
{
    const auto own = NodeRegisters(Node);
    for (int k = 0; k < int(d->Nodi_List.size()); ++k) {
        const TNodo& other = *d->Nodi_List[size_t(k)];
        // The node being modified has its new registers; its variables meet
        // them as they meet any node's.
        if (k != Self && other.Enable != 1)
            continue;
        if (k != Self) {
            for (const auto& mine : own) {
                for (const auto& theirs : NodeRegisters(other)) {
                    if (mine.amongNodes && theirs.amongNodes && Same(mine.reg, theirs.reg))
                        return Collides(NodeHit{theirs.first, theirs.label}, other);
                }
            }
        }
        for (const auto& variable : other.Var_List) {
            if (!variable->Enable)
                continue;
            for (const auto& mine : own) {
                if (const int first = VariableCollision(*variable, mine.reg, 0, 0))
                    return Collides(first, other, variable.get());
            }
        }
    }
    return false;
}

bool TFMeter_Bus::Check_Registers_Joining(int Reg_Mod, int Reg_RE_Mod, int Reg_TP, const TNodo& Joining)
{
    return Check_Registers(Reg_Mod, Reg_RE_Mod, Reg_TP, true) ||
           NodeCollides(Joining, Reg_Mod, Reg_RE_Mod, Reg_TP, nullptr);
}
