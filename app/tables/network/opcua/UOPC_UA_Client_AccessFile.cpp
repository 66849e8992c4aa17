/*
 * Turns the OPC UA client XML into the server model and back. Reading goes down from root to
 * server to variable, with one Reader carrying the first fault, and leaves in each record's
 * Read_From the element it came from. Writing has two ways that share WriteServer and
 * WriteVariable: one builds a fresh document from the model alone, the other updates the document
 * that was read, placing each record through its Read_From. The second therefore needs the same
 * document that was given to the reading, still loaded.
 */
#include "app/tables/network/opcua/UOPC_UA_Client_AccessFile.h"

#include "app/tables/common/TableCheckBox.h"
#include "app/shell/FileElement.h"
#include "platform/core/files/FileReadBack.h"
#include "platform/core/files/Files.h"
#include "platform/core/text/SysUtils.h"
#include "platform/xml/XmlDocument.h"

using platform::XmlElement;

namespace {

const QString Root = QStringLiteral("OPC_UA_Client");
const QString Server_List = QStringLiteral("OPC_UA_Server_List");
const QString Variables = QStringLiteral("OPC_UA_Variables");
const QString Read_List = QStringLiteral("OPC_UA_Read_Var");
const QString Write_List = QStringLiteral("OPC_UA_Write_Var");

QString FlagText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Only the exact text "1" ticks the box; a missing attribute reads as unticked.
QString YesNoFromFlag(const QString& flag)
{
    return Check_Box_Text(flag == QLatin1String("1"));
}

// The reading stops at the first fault; `fault` says where it is.
class Reader {
public:
    explicit Reader(QString& fault) : fault_(fault) {}

    // On a fault the null element is returned all the same, so the caller has to ask failed()
    // before going on with it.
    XmlElement child(const XmlElement& parent, const QString& name, const QString& where)
    {
        const XmlElement element = parent.Child(name);
        if (element.IsNull())
            fail(where + QStringLiteral(": no element \"") + name + QLatin1Char('"'));
        return element;
    }
    // An attribute without a default must be there.
    QString needed(const XmlElement& element, const char* name, const QString& where)
    {
        const QString attribute = QString::fromLatin1(name);
        if (!element.HasAttribute(attribute))
            fail(where + QStringLiteral(": no attribute \"") + attribute + QLatin1Char('"'));
        return element.Attribute(attribute);
    }
    bool failed() const { return failed_; }
    // The first fault wins, because ReadVariable and ReadServer go on through their other
    // attributes after one is missing and would otherwise replace its text. Without a fault the
    // caller's string is left untouched.
    void fail(const QString& text)
    {
        if (!failed_)
            fault_ = text;
        failed_ = true;
    }

private:
    QString& fault_;
    bool failed_ = false;
};

// Attributes read through needed() are compulsory; the others fall back on a default, so an
// element without VarArray, Start, Length and StartBit reads as "Variable" with "0" for the other
// three. The result is null once the Reader holds a fault.
std::unique_ptr<TOPC_UA_Variable> ReadVariable(Reader& in, const XmlElement& e, const QString& where)
{
    auto v = std::make_unique<TOPC_UA_Variable>();
    v->Enable = e.Attribute(QStringLiteral("Enable")) == QLatin1String("1");
    v->DispalyName = in.needed(e, "DisplayName", where);
    v->SetNodeType(in.needed(e, "NodeType", where));
    v->SetNodeID(in.needed(e, "NodeID", where));
    v->SetVarType(in.needed(e, "VarType", where));
    const QString index = in.needed(e, "NameSpaceIndex", where);
    int number = 0;
    if (!in.failed() && !TryStrToInt(index, number))
        in.fail(where + QStringLiteral(": \"NameSpaceIndex\" is not a number"));
    v->nameSpaceIndex = uint16_t(number);
    v->VarArray = e.Attribute(QStringLiteral("VarArray"), QStringLiteral("Variable"));
    v->Start = e.Attribute(QStringLiteral("Start"), QStringLiteral("0"));
    v->Len = e.Attribute(QStringLiteral("Length"), QStringLiteral("0"));
    v->OnChange = YesNoFromFlag(e.Attribute(QStringLiteral("OnChange")));
    v->OnCMD = YesNoFromFlag(e.Attribute(QStringLiteral("OnCMD")));
    v->OnTimer = YesNoFromFlag(e.Attribute(QStringLiteral("OnTimer")));
    v->Time = in.needed(e, "Time", where);
    v->Position = in.needed(e, "Position", where);
    v->StartBit = e.Attribute(QStringLiteral("StartBit"), QStringLiteral("0"));
    v->Swap = e.Attribute(QStringLiteral("Swap")) == QLatin1String("1");
    v->Swap_Word = e.Attribute(QStringLiteral("Swap_Word")) == QLatin1String("1");
    v->Swap_All = e.Attribute(QStringLiteral("Swap_All")) == QLatin1String("1");
    v->Mnemonic = in.needed(e, "Mnemonic", where);
    return in.failed() ? nullptr : std::move(v);
}

// A fault leaves the variables before it in `into`; ReadServer then drops the whole server, so no
// half-read list reaches the model. The place named in a fault grows on the way down, for example
// "server 2, read, variable 3".
bool ReadVariables(Reader& in, const XmlElement& list, OPC_UA_Variables& into, const QString& where)
{
    const QList<XmlElement> items = list.Children();
    for (int i = 0; i < items.size(); ++i) {
        auto v = ReadVariable(in, items[i], where + QStringLiteral(", variable ") + QString::number(i + 1));
        if (!v)
            return false;
        v->Read_From.Element = items[i];
        into.push_back(std::move(v));
    }
    return !in.failed();
}

std::unique_ptr<TOPC_UA_Server> ReadServer(Reader& in, const XmlElement& e, const QString& where)
{
    auto s = std::make_unique<TOPC_UA_Server>();
    s->Enable = e.Attribute(QStringLiteral("Enable")) == QLatin1String("1");
    s->ServerAddress = in.needed(e, "ServerAddress", where);
    s->Authorization = in.needed(e, "Authorization", where);
    s->UserName = in.needed(e, "UserName", where);
    s->Password = in.needed(e, "Password", where);
    s->Certificate = in.needed(e, "Certificate", where);
    s->PrivateKey = in.needed(e, "PrivateKey", where);
    s->SecurityType = in.needed(e, "SecurityType", where);
    s->SecurityPolicy = in.needed(e, "SecurityPolicy", where);
    s->Mnemonic = in.needed(e, "Mnemonic", where);
    if (in.failed())
        return nullptr;
    const XmlElement vars = in.child(e, Variables, where);
    const XmlElement read = in.failed() ? XmlElement() : in.child(vars, Read_List, where);
    if (in.failed() || !ReadVariables(in, read, s->Var_List_R, where + QStringLiteral(", read")))
        return nullptr;
    const XmlElement write = in.child(vars, Write_List, where);
    if (in.failed() || !ReadVariables(in, write, s->Var_List_W, where + QStringLiteral(", write")))
        return nullptr;
    return s;
}

void WriteVariable(XmlElement e, const TOPC_UA_Variable* v, bool read)
{
    // Only a read variable keeps its own VarArray, Start and Length; a write variable gets the
    // fixed "Var", "0" and "0", whatever the model holds. The three On flags are box texts in the
    // model and turn back into "1" or "0" here.
    const QString attributes[][2] = {
        {"Enable", FlagText(v->Enable)},
        {"DisplayName", v->DispalyName},
        {"NodeType", v->NodeType()},
        {"NodeID", v->NodeID()},
        {"VarType", v->VarType()},
        {"NameSpaceIndex", QString::number(v->nameSpaceIndex)},
        {"VarArray", read ? v->VarArray : QStringLiteral("Var")},
        {"Start", read ? v->Start : QStringLiteral("0")},
        {"Length", read ? v->Len : QStringLiteral("0")},
        {"OnChange", FlagText(Check_Box_Ticked(v->OnChange))},
        {"OnCMD", FlagText(Check_Box_Ticked(v->OnCMD))},
        {"OnTimer", FlagText(Check_Box_Ticked(v->OnTimer))},
        {"Time", v->Time},
        {"Position", v->Position},
        {"StartBit", v->StartBit},
        {"Swap", FlagText(v->Swap)},
        {"Swap_Word", FlagText(v->Swap_Word)},
        {"Swap_All", FlagText(v->Swap_All)},
        {"Mnemonic", v->Mnemonic},
    };
    for (const auto& [name, value] : attributes)
        e.SetAttribute(name, value);
}

void WriteVariables(XmlElement list, const OPC_UA_Variables& variables, bool read)
{
    for (const auto& v : variables)
        WriteVariable(list.AppendChild(QStringLiteral("Variable")), v.get(), read);
}

void WriteServer(XmlElement e, const TOPC_UA_Server* s)
{
    const QString attributes[][2] = {
        {"Enable", FlagText(s->Enable)},     {"ServerAddress", s->ServerAddress},
        {"Authorization", s->Authorization}, {"UserName", s->UserName},
        {"Password", s->Password},           {"Certificate", s->Certificate},
        {"PrivateKey", s->PrivateKey},       {"SecurityType", s->SecurityType},
        {"SecurityPolicy", s->SecurityPolicy}, {"Mnemonic", s->Mnemonic},
    };
    for (const auto& [name, value] : attributes)
        e.SetAttribute(name, value);
}

// What a variable is: the node it reads or writes, as the editor reads it
// (an element's texts through the same setters as the reading).
QString NodeKey(const TOPC_UA_Variable& v)
{
    // Display name, position and mnemonic are left out, so changing them does not change the key.
    // The semicolons keep the namespace digits apart from what follows.
    return QString::number(v.nameSpaceIndex) + QLatin1Char(';') + v.NodeType() + QLatin1Char(';') + v.NodeID();
}

// The element goes through a temporary variable so that both sides of the comparison are treated
// alike by the setters; a missing attribute is no fault here.
QString ElementNodeKey(const XmlElement& e)
{
    TOPC_UA_Variable v;
    v.SetNodeType(e.Attribute(QStringLiteral("NodeType")));
    v.SetNodeID(e.Attribute(QStringLiteral("NodeID")));
    v.nameSpaceIndex = Name_Space_Index(e.Attribute(QStringLiteral("NameSpaceIndex")));
    return NodeKey(v);
}

void PlaceVariables(XmlElement list, OPC_UA_Variables& variables, bool read)
{
    // Taken before anything is placed, as the list's children can change below while the matching
    // and the final removal need the elements as read.
    const QList<XmlElement> readElements = list.Children();
    QList<TFile_Element*> records;
    QStringList keys;
    for (const auto& v : variables) {
        // These point into the variables themselves, so none may be destroyed until the matching
        // is done. The keys run parallel, one per record in the same order.
        records << &v->Read_From;
        keys << NodeKey(*v);
    }
    Rejoin_By_Key(readElements, records, keys, ElementNodeKey);
    QList<XmlElement> taken;
    XmlElement previous;
    for (const auto& v : variables) {
        previous = Place_Record(list, v->Read_From, QStringLiteral("Variable"), readElements, taken, previous);
        WriteVariable(previous, v.get(), read);
    }
    // This has to come last, because only after the loop is `taken` complete; what is left over
    // belongs to variables no longer in the list.
    Remove_Untaken(list, readElements, taken);
}

} // namespace

// The servers before a fault stay in `servers` and the faulty one is dropped: with a bad third
// server the caller gets two servers and false, and the fault starts with "server 3". Servers
// after it are not looked at.
bool Read_OPC_UA_Client(const platform::XmlDocument& doc, OPC_UA_Servers& servers, QString& fault)
{
    servers.clear();
    const XmlElement root = doc.DocumentElement();
    if (root.IsNull() || root.Name() != Root) {
        fault = QStringLiteral("no root element \"") + Root + QLatin1Char('"');
        return false;
    }
    Reader in(fault);
    const XmlElement list = in.child(root, Server_List, Root);
    if (in.failed())
        return false;
    const QList<XmlElement> items = list.Children();
    for (int i = 0; i < items.size(); ++i) {
        auto server = ReadServer(in, items[i], QStringLiteral("server ") + QString::number(i + 1));
        if (!server)
            return false;
        server->Read_From.Element = items[i];
        servers.push_back(std::move(server));
    }
    return true;
}

bool Read_OPC_UA_Client_File(const QString& path, OPC_UA_Servers& servers, QString& fault,
                             platform::XmlDocument* document)
{
    servers.clear();
    platform::XmlDocument own;
    platform::XmlDocument& doc = document ? *document : own;
    // Emptied even when there is no file, so that a later in-place write starts from a blank
    // document and makes its own root instead of updating a file loaded earlier.
    doc.Clear();
    if (!FileExists(path))
        return true;
    if (!doc.LoadFileWithRoot(path, Root, &fault))
        return false;
    return Read_OPC_UA_Client(doc, servers, fault);
}

void Build_OPC_UA_Client(platform::XmlDocument& doc, const OPC_UA_Servers& servers)
{
    XmlElement list = doc.CreateRoot(Root).AppendChild(Server_List);
    for (const auto& s : servers) {
        XmlElement e = list.AppendChild(QStringLiteral("OPC_UA_Server"));
        WriteServer(e, s.get());
        XmlElement vars = e.AppendChild(Variables);
        // Both lists are written even when empty, since ReadServer takes a missing one as a fault.
        WriteVariables(vars.AppendChild(Read_List), s->Var_List_R, true);
        WriteVariables(vars.AppendChild(Write_List), s->Var_List_W, false);
    }
}

bool Write_OPC_UA_Client_File(const QString& path, const OPC_UA_Servers& servers, QString& error)
{
    platform::XmlDocument doc;
    Build_OPC_UA_Client(doc, servers);
    return doc.SaveFile(path, &error);
}

bool Write_OPC_UA_Client_File(platform::FileReadBack& file, platform::XmlDocument& document,
                              OPC_UA_Servers& servers, QString& error)
{
    // After a missing file there is no root to build on, and a root of another name does not
    // count: a new one is made, and ChildOrNew below supplies whatever level is absent.
    if (document.DocumentElement().IsNull() || document.DocumentElement().Name() != Root)
        document.CreateRoot(Root);
    XmlElement list = document.DocumentElement().ChildOrNew(Server_List);
    const QList<XmlElement> readServers = list.Children();
    QList<XmlElement> taken;
    XmlElement previous;
    for (const auto& s : servers) {
        previous = Place_Record(list, s->Read_From, QStringLiteral("OPC_UA_Server"), readServers, taken, previous);
        WriteServer(previous, s.get());
        XmlElement vars = previous.ChildOrNew(Variables);
        PlaceVariables(vars.ChildOrNew(Read_List), s->Var_List_R, true);
        PlaceVariables(vars.ChildOrNew(Write_List), s->Var_List_W, false);
    }
    // Besides deleted servers this covers the ones the reading did not complete: after a fault in
    // the third of five, the elements three to five belong to no record and go.
    Remove_Untaken(list, readServers, taken);
    return document.SaveFile(file, &error);
}
