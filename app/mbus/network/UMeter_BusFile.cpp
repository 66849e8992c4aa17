// Reading and writing "M_Bus.xml". The writer gives the attributes in the
// order the file has always had them; the reader asks for each by name, so
// files of the scan tool (fewer attributes, extra ones, "ID") read as well.

#include "app/mbus/network/UMeter_BusFile.h"

#include "platform/core/runtime/Exceptions.h"
#include "platform/core/files/FileReadBack.h"
#include "platform/core/files/Files.h"
#include "platform/core/text/SysUtils.h"
#include "platform/xml/XmlDocument.h"

using platform::XmlDocument;
using platform::XmlElement;

namespace {

// Loading tests only this name. The two below are used when a save creates elements, so changing
// them alters what new elements are called but not which files can be read.
const QString RootName = QStringLiteral("M-Bus_Network");
const QString NodeName = QStringLiteral("Nodo");
const QString VariableName = QStringLiteral("Variabile");
// Loading never looks at this text, so no file is accepted or refused because of it.
const QString VersionComment = QStringLiteral("SW_VERSION = 1.002");

// The index counts from 0 and the attribute from 1: keyAttribute(0) is "wMBus_Key_1" and
// keyAttribute(15) is "wMBus_Key_16". Reader and writer both go through here, so the sixteen names
// cannot drift apart.
QString keyAttribute(int i)
{
    return QStringLiteral("wMBus_Key_") + QString::number(i + 1);
}

// --- reading ---------------------------------------------------------------

qint32 whole(const XmlElement& e, const QString& name, qint32 def)
{
    // Nothing is checked against a list's bounds here. A "Swap_IN" of 7 is kept as 7 although
    // Swap_List has two entries, so code that indexes a list with a loaded value has to check the
    // range itself.
    return StrToIntDef(e.Attribute(name), def);
}

// Keeps the low eight bits of the number and does not clamp it: "300" becomes 44, "256" becomes 0
// and "-1" becomes 255. The next save writes the reduced value.
quint8 lowByte(const XmlElement& e, const QString& name, qint32 def)
{
    return static_cast<quint8>(whole(e, name, def));
}

bool flag(const XmlElement& e, const QString& name)
{
    // The match is exact, so "true", "01" or a missing attribute all read as false. MBus_Flag_Text
    // writes the one text accepted here.
    return e.Attribute(name) == QLatin1String("1");
}

// Raises rather than returning a result, so one bad item unwinds through readNode or readVariable
// to the catch in Load_MBus_Network, which turns the message into its error text.
[[noreturn]] void missing(const QString& name)
{
    throw EConvertError(QStringLiteral("Attribute \"%1\" is missing").arg(name));
}

QString requiredText(const XmlElement& e, const QString& name)
{
    // Tests for presence, not content: a description that is there but empty is accepted. For a
    // required number the empty text still fails, in the conversion that follows.
    if (!e.HasAttribute(name))
        missing(name);
    return e.Attribute(name);
}

qint32 requiredWhole(const XmlElement& e, const QString& name)
{
    return StrToInt(requiredText(e, name)); // raises for a text that is not a number
}

// "StoNumber" holds the full unsigned 32-bit range.
quint32 storageNumber(const XmlElement& e)
{
    // Read in 64 bits because 4294967295 does not fit a signed 32-bit number. Values outside the
    // range, such as -1 or 4294967296, become 0 instead of wrapping round to some other storage
    // number.
    const qint64 v = StrToInt64Def(e.Attribute(QStringLiteral("StoNumber")), 0);
    return v >= 0 && v <= 0xFFFFFFFFLL ? static_cast<quint32>(v) : 0;
}

// Needs n.Node_ID_Type to be set already, since a lone "ID" goes to the field that type selects.
// An "ID" that is not a number is ignored and the two separate attributes are read instead.
void readIdentifier(const XmlElement& e, TNodo& n)
{
    int id = 0;
    if (e.HasAttribute(QStringLiteral("ID")) && TryStrToInt(e.Attribute(QStringLiteral("ID")), id)) {
        // The scan tool writes one identifier of the kind Node_ID_Type names.
        if (n.Node_ID_Type >= 1) {
            // The identifier the file does not give is set to 1, the same value the two separate
            // attributes fall back to.
            n.Node_Sec = id;
            n.Node_Pri = 1;
        } else {
            n.Node_Pri = id;
            n.Node_Sec = 1;
        }
        return;
    }
    n.Node_Pri = whole(e, QStringLiteral("ID_Primary"), 1);
    n.Node_Sec = whole(e, QStringLiteral("ID_Secondary"), 1);
}

// Some defaults differ from those of a fresh TNodo: a node without "Node_Enable" is read as
// enabled, while a new record starts disabled.
std::unique_ptr<TNodo> readNode(const XmlElement& e)
{
    auto n = std::make_unique<TNodo>();
    n->Enable = lowByte(e, QStringLiteral("Node_Enable"), 1);
    // When this raises, the record is freed on the way out and never reaches the network, so no
    // half-read node is left behind.
    n->Description = requiredText(e, QStringLiteral("Descrizione"));
    n->Send_SNK = lowByte(e, QStringLiteral("Send_SND_NKE"), 0);
    n->Reset_App = lowByte(e, QStringLiteral("Reset_App"), 0);
    n->Enable_NS = lowByte(e, QStringLiteral("Enable_Node_State"), 0);
    n->Node_State = whole(e, QStringLiteral("Node_State"), 0);
    n->Enable_IN = lowByte(e, QStringLiteral("Enable_Ident_Num"), 0);
    n->Ident_Num = whole(e, QStringLiteral("Ident_Num"), 0);
    n->BCDtoINT_IN = lowByte(e, QStringLiteral("BCDtoINT_IN"), 0);
    n->Swap_Ident = whole(e, QStringLiteral("Swap_IN"), 0);
    n->Node_ID_Type = lowByte(e, QStringLiteral("Node_ID_Type"), 0);
    // Must stay below the line that reads Node_ID_Type. Moved above it, an "ID" would be stored as
    // the primary identifier even for a node addressed by its secondary one.
    readIdentifier(e, *n);
    n->Var_List_Type = lowByte(e, QStringLiteral("Var_List_Type"), 0);
    n->Cut_After = lowByte(e, QStringLiteral("Cut_After"), 0);
    n->Enable_MS = lowByte(e, QStringLiteral("Enable_Manufacturer_Specific_Data"), 0);
    n->Manufacturer_Spec = whole(e, QStringLiteral("Manufacturer_Specific_Data"), 0);
    n->MSD_Length = lowByte(e, QStringLiteral("MSD_Length"), 0);
    n->MSD_Offset = lowByte(e, QStringLiteral("MSD_Offset"), 0);
    n->Enable_AN = lowByte(e, QStringLiteral("Enable_Access_Number"), 0);
    n->Access_Number = whole(e, QStringLiteral("Access_Number"), 0);
    // Without this attribute the node counts as wired (1), although a fresh TNodo starts as
    // wireless (0).
    n->MBus_Type = lowByte(e, QStringLiteral("MBus_Type"), 1);
    n->wMBus_ManID = e.Attribute(QStringLiteral("wMBus_ManID"));
    n->wMBus_Add = e.Attribute(QStringLiteral("wMBus_Add"));
    n->wMBus_Ver = e.Attribute(QStringLiteral("wMBus_Ver"));
    n->wMBus_DevType = e.Attribute(QStringLiteral("wMBus_DevType"));
    n->wMBus_En_Key = lowByte(e, QStringLiteral("wMBus_En_Key"), 0);
    for (int i = 0; i < 16; ++i)
        n->wMBus_Key[i] = e.Attribute(keyAttribute(i));
    n->Enable_RSSI = lowByte(e, QStringLiteral("wMBus_Enable_RSSI"), 0);
    n->RSSI = whole(e, QStringLiteral("wMBus_RSSI"), 0);
    return n;
}

std::unique_ptr<TVariabile> readVariable(const XmlElement& e)
{
    auto v = std::make_unique<TVariabile>();
    // A variable without "Enable" is read as switched off, the opposite of what readNode does for
    // a node.
    v->Enable = flag(e, QStringLiteral("Enable"));
    v->Description = requiredText(e, QStringLiteral("Desc"));
    // These three must be whole numbers, but their range is not tested; a type of 40 loads
    // although Type_Of_Data_List ends at 25.
    v->Type_Of_Data = requiredWhole(e, QStringLiteral("Type"));
    v->Function_Field = requiredWhole(e, QStringLiteral("Fun_Field"));
    v->Dimension = requiredWhole(e, QStringLiteral("Dim"));
    v->Unita = whole(e, QStringLiteral("Unit"), 0);
    v->PositionData = whole(e, QStringLiteral("PositionData"), 0);
    v->Storage_Number = storageNumber(e);
    v->Tariff = whole(e, QStringLiteral("Tariff"), 0);
    v->VIFE = lowByte(e, QStringLiteral("VIFE"), 0);
    v->BCDtoINT = flag(e, QStringLiteral("BCDtoINT"));
    v->VIF_ASCII = e.Attribute(QStringLiteral("VIF_ASCII"));
    v->Length = whole(e, QStringLiteral("Length"), 0);
    v->Conv_Float = flag(e, QStringLiteral("Conv_Float"));
    v->Force_Int32 = flag(e, QStringLiteral("Force_Int32"));
    v->TP_Mod_Regs = flag(e, QStringLiteral("TP_Mod_Regs"));
    v->TP_Mod_Year = whole(e, QStringLiteral("TP_Mod_Year"), 0);
    // Narrowed to 16 bits, so 65537 becomes 1. A missing position also gives 1, whereas a fresh
    // record holds 0.
    v->Position = static_cast<quint16>(whole(e, QStringLiteral("Position"), 1));
    v->Post_Operation = lowByte(e, QStringLiteral("Post_Operation"), 0);
    return v;
}

// --- writing ---------------------------------------------------------------

void writeNode(XmlElement e, const TNodo& n)
{
    // The element is passed by value but acts as a handle: what is set here lands in the caller's
    // document. Attributes not named in this function are left as they are.
    e.SetAttribute(QStringLiteral("Node_Enable"), MBus_Number_Text(n.Enable));
    // Both identifiers are written whatever Node_ID_Type says, so the unused one survives a save
    // and is still there if the type is switched back.
    e.SetAttribute(QStringLiteral("ID_Primary"), MBus_Number_Text(n.Node_Pri));
    e.SetAttribute(QStringLiteral("ID_Secondary"), MBus_Number_Text(n.Node_Sec));
    e.SetAttribute(QStringLiteral("Descrizione"), n.Description);
    e.SetAttribute(QStringLiteral("Send_SND_NKE"), MBus_Number_Text(n.Send_SNK));
    e.SetAttribute(QStringLiteral("Reset_App"), MBus_Number_Text(n.Reset_App));
    e.SetAttribute(QStringLiteral("Enable_Node_State"), MBus_Number_Text(n.Enable_NS));
    e.SetAttribute(QStringLiteral("Node_State"), MBus_Number_Text(n.Node_State));
    e.SetAttribute(QStringLiteral("Enable_Ident_Num"), MBus_Number_Text(n.Enable_IN));
    e.SetAttribute(QStringLiteral("Ident_Num"), MBus_Number_Text(n.Ident_Num));
    e.SetAttribute(QStringLiteral("BCDtoINT_IN"), MBus_Number_Text(n.BCDtoINT_IN));
    e.SetAttribute(QStringLiteral("Swap_IN"), MBus_Number_Text(n.Swap_Ident));
    e.SetAttribute(QStringLiteral("Node_ID_Type"), MBus_Number_Text(n.Node_ID_Type));
    e.SetAttribute(QStringLiteral("Var_List_Type"), MBus_Number_Text(n.Var_List_Type));
    e.SetAttribute(QStringLiteral("Cut_After"), MBus_Number_Text(n.Cut_After));
    e.SetAttribute(QStringLiteral("Enable_Manufacturer_Specific_Data"), MBus_Number_Text(n.Enable_MS));
    e.SetAttribute(QStringLiteral("Manufacturer_Specific_Data"), MBus_Number_Text(n.Manufacturer_Spec));
    e.SetAttribute(QStringLiteral("MSD_Length"), MBus_Number_Text(n.MSD_Length));
    e.SetAttribute(QStringLiteral("MSD_Offset"), MBus_Number_Text(n.MSD_Offset));
    e.SetAttribute(QStringLiteral("Enable_Access_Number"), MBus_Number_Text(n.Enable_AN));
    e.SetAttribute(QStringLiteral("Access_Number"), MBus_Number_Text(n.Access_Number));
    e.SetAttribute(QStringLiteral("MBus_Type"), MBus_Number_Text(n.MBus_Type));
    e.SetAttribute(QStringLiteral("wMBus_ManID"), n.wMBus_ManID);
    e.SetAttribute(QStringLiteral("wMBus_Add"), n.wMBus_Add);
    e.SetAttribute(QStringLiteral("wMBus_Ver"), n.wMBus_Ver);
    e.SetAttribute(QStringLiteral("wMBus_DevType"), n.wMBus_DevType);
    e.SetAttribute(QStringLiteral("wMBus_En_Key"), MBus_Number_Text(n.wMBus_En_Key));
    for (int i = 0; i < 16; ++i)
        e.SetAttribute(keyAttribute(i), n.wMBus_Key[i]);
    e.SetAttribute(QStringLiteral("wMBus_Enable_RSSI"), MBus_Number_Text(n.Enable_RSSI));
    e.SetAttribute(QStringLiteral("wMBus_RSSI"), MBus_Number_Text(n.RSSI));
}

void writeVariable(XmlElement e, const TVariabile& v)
{
    // Each name must match the one readVariable asks for. A mistake in "Desc", "Type", "Fun_Field"
    // or "Dim" would give a file whose load stops at its first variable; in the others the value
    // would silently return to its default.
    e.SetAttribute(QStringLiteral("Enable"), MBus_Flag_Text(v.Enable));
    e.SetAttribute(QStringLiteral("Desc"), v.Description);
    e.SetAttribute(QStringLiteral("Type"), MBus_Number_Text(v.Type_Of_Data));
    e.SetAttribute(QStringLiteral("Fun_Field"), MBus_Number_Text(v.Function_Field));
    e.SetAttribute(QStringLiteral("Dim"), MBus_Number_Text(v.Dimension));
    e.SetAttribute(QStringLiteral("Unit"), MBus_Number_Text(v.Unita));
    e.SetAttribute(QStringLiteral("PositionData"), MBus_Number_Text(v.PositionData));
    // The unsigned number widens to 64 bits in the call, so 4294967295 is written in full and not
    // as -1.
    e.SetAttribute(QStringLiteral("StoNumber"), MBus_Number_Text(v.Storage_Number));
    e.SetAttribute(QStringLiteral("Tariff"), MBus_Number_Text(v.Tariff));
    e.SetAttribute(QStringLiteral("VIFE"), MBus_Number_Text(v.VIFE));
    e.SetAttribute(QStringLiteral("BCDtoINT"), MBus_Flag_Text(v.BCDtoINT));
    e.SetAttribute(QStringLiteral("VIF_ASCII"), v.VIF_ASCII);
    e.SetAttribute(QStringLiteral("Length"), MBus_Number_Text(v.Length));
    e.SetAttribute(QStringLiteral("Conv_Float"), MBus_Flag_Text(v.Conv_Float));
    e.SetAttribute(QStringLiteral("Force_Int32"), MBus_Flag_Text(v.Force_Int32));
    e.SetAttribute(QStringLiteral("TP_Mod_Regs"), MBus_Flag_Text(v.TP_Mod_Regs));
    e.SetAttribute(QStringLiteral("TP_Mod_Year"), MBus_Number_Text(v.TP_Mod_Year));
    e.SetAttribute(QStringLiteral("Position"), MBus_Number_Text(v.Position));
    e.SetAttribute(QStringLiteral("Post_Operation"), MBus_Number_Text(v.Post_Operation));
}

} // namespace

// The 64-bit parameter takes every integer field of the records without loss, and a quint8 comes
// out as digits rather than as a character.
QString MBus_Number_Text(qint64 v)
{
    return QString::number(v);
}

QString MBus_Flag_Text(bool v)
{
    return v ? QStringLiteral("1") : QStringLiteral("0");
}

// The list, the error and the document are emptied before the file is looked for, so nothing of a
// network loaded earlier remains when the file is missing or unreadable.
bool Load_MBus_Network(const QString& fileName, TNodo_List& nodes, QString& error, XmlDocument* document)
{
    nodes.clear();
    error.clear();
    XmlDocument own;
    // Without a document from the caller the XML is held by the local one, which ends with this
    // function. That is why the records are given their elements only when the caller supplied the
    // document.
    XmlDocument& doc = document ? *document : own;
    doc.Clear();
    if (!FileExists(fileName))
        return true;
    if (!doc.LoadFileWithRoot(fileName, RootName, &error))
        return false;
    // Inside this function the name hides the whole() helper above.
    bool whole = true;
    try {
        for (const XmlElement& nodeElement : doc.Root().Children()) {
            // The node joins the list before its variables are read. If its third variable fails,
            // the node stays with the first two; if the node itself fails, it is not added at all.
            nodes.push_back(readNode(nodeElement));
            TNodo& node = *nodes.back();
            if (document)
                node.Read_From.Element = nodeElement;
            for (const XmlElement& variableElement : nodeElement.Children()) {
                node.Var_List.push_back(readVariable(variableElement));
                if (document)
                    node.Var_List.back()->Read_From.Element = variableElement;
            }
        }
    } catch (const Exception& e) {
        error = e.Message();
        whole = false;
    }
    // What a stopped load keeps, up to the node it stopped in, is read by the
    // same rule as a whole file, so that a save of it loads back the same.
    for (const auto& node : nodes)
        Untick_Dead_Time_Point_Blocks(*node);
    return whole;
}

// Builds a new document from the records alone, so attributes or comments of an existing file that
// the records do not hold are not carried over. Read_From is neither used nor changed.
bool Save_MBus_Network(const QString& fileName, const TNodo_List& nodes, QString* error)
{
    XmlDocument doc;
    XmlElement root = doc.CreateRoot(RootName);
    doc.AppendComment(VersionComment);
    for (const auto& node : nodes) {
        XmlElement nodeElement = root.AppendChild(NodeName);
        writeNode(nodeElement, *node);
        for (const auto& variable : node->Var_List)
            writeVariable(nodeElement.AppendChild(VariableName), *variable);
    }
    return doc.SaveFile(fileName, error);
}

bool Save_MBus_Network_Into(XmlDocument& document, platform::FileReadBack& file, TNodo_List& nodes, QString* error)
{
    if (document.Root().IsNull() || document.Root().Name() != RootName)
        document.CreateRoot(RootName);
    document.SetComment(QStringLiteral("SW_VERSION"), VersionComment);
    XmlElement root = document.Root();
    // Taken before any record is placed, so it lists just the elements that stood in the document
    // on entry. Those not in takenNodes when the loop ends belong to removed records.
    const QList<XmlElement> readNodes = root.Children();
    QList<XmlElement> takenNodes;
    XmlElement previousNode;
    for (const auto& node : nodes) {
        XmlElement nodeElement = Place_Record(root, node->Read_From, NodeName, readNodes, takenNodes, previousNode);
        writeNode(nodeElement, *node);
        // The editor's identifiers replace the scan tool's one, which a
        // reader would otherwise take before them.
        nodeElement.RemoveAttribute(QStringLiteral("ID"));
        const QList<XmlElement> readVariables = nodeElement.Children();
        QList<XmlElement> takenVariables;
        XmlElement previousVariable;
        for (const auto& variable : node->Var_List) {
            previousVariable = Place_Record(nodeElement, variable->Read_From, VariableName, readVariables,
                                           takenVariables, previousVariable);
            writeVariable(previousVariable, *variable);
        }
        // Has to wait until the loop has placed every variable; run earlier, it would remove
        // elements that later records still claim.
        Remove_Untaken(nodeElement, readVariables, takenVariables);
        previousNode = nodeElement;
    }
    Remove_Untaken(root, readNodes, takenNodes);
    return document.SaveFile(file, error);
}
