/*
 * Reads an SCL file into a TIEC_Device model and provides the name searches over that model.
 * Create loads the XML, locates the IED, its server and the type templates, and lets Decoder walk
 * the logical devices twice. The first pass expands the templates into data objects and
 * attributes; the second resolves data set members to pointers at those attributes, so it can run
 * only once all logical devices are built. TypeTemplates reads each type's members once and shares
 * them between expansions. The first fault is kept in Decoder, stops further expansion and makes
 * Create return null with its text.
 */
#include "app/tables/network/iec61850/UIEC_Client_Decode.h"

#include "platform/core/files/Files.h"
#include "platform/core/text/TextEncoding.h"
#include "platform/xml/XmlDocument.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <string>


namespace {

// The names and values of SCL files are nearly always plain ASCII, which
// converts byte for byte; anything else takes the full UTF-8 decoding.
QString textOf(const char* utf8)
{
    // An absent attribute becomes a null QString, so callers that test isEmpty() treat absent and
    // empty alike.
    if (!utf8)
        return QString();
    const QByteArrayView bytes(utf8);
    // The cast matters where char is signed: the byte 0xC3 would be negative there, pass as below
    // 0x80 and be misread as ASCII.
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
    return ascii ? QString::fromLatin1(bytes) : platform::StringFromUtf8(bytes);
}

constexpr const char* Scl_Namespace = "http://www.iec.ch/61850/2003/SCL";

// An element of the file being read with the elements it stands under, so
// that a namespace prefix resolves as XML scopes it: an element is an SCL
// element when its prefix (or none) is bound to the SCL namespace by the
// element itself or the nearest ancestor that binds that prefix, wherever
// in the file that is; an unprefixed element under no default namespace is
// one too, as such files are written.
class SclElement {
public:
    SclElement() = default;
    explicit SclElement(const platform::XmlElement& root) : e_(root) {}

    bool IsNull() const { return e_.IsNull(); }
    const char* NameUtf8() const { return e_.NameUtf8(); }
    const char* AttributeUtf8(const char* name) const { return e_.AttributeUtf8(name); }
    SclElement FirstChildElement() const
    {
        // The child gets a chain that starts with this element. The chain is shared and immutable,
        // so elements kept in a TypeEntry can still resolve prefixes after the walk has moved on.
        return SclElement(e_.FirstChildElement(), std::make_shared<const Ancestor>(Ancestor{e_, up_}));
    }
    // A sibling has the same ancestors, so the chain is passed on unchanged.
    SclElement NextSiblingElement() const { return SclElement(e_.NextSiblingElement(), up_); }

    // The namespace the prefix ("" for none) stands for here; null when no
    // element up to the root binds it.
    const char* Namespace(const std::string& prefix) const
    {
        // The prefix "scl" is looked up as the attribute "xmlns:scl", no prefix as "xmlns".
        const std::string declaration = prefix.empty() ? std::string("xmlns") : "xmlns:" + prefix;
        if (const char* bound = e_.AttributeUtf8(declaration.c_str()))
            return bound;
        // The chain begins at the parent, which is why the element's own declaration is tested
        // separately above. Walking upwards makes the nearest binding win.
        for (const Ancestor* a = up_.get(); a; a = a->up.get()) {
            if (const char* bound = a->e.AttributeUtf8(declaration.c_str()))
                return bound;
        }
        return nullptr;
    }

private:
    struct Ancestor {
        platform::XmlElement e;
        std::shared_ptr<const Ancestor> up;
    };
    SclElement(const platform::XmlElement& e, std::shared_ptr<const Ancestor> up) : e_(e), up_(std::move(up)) {}

    platform::XmlElement e_;
    std::shared_ptr<const Ancestor> up_;
};

bool isNamed(const SclElement& e, const char* name)
{
    const char* full = e.NameUtf8();
    const char* colon = std::strchr(full, ':');
    const char* local = colon ? colon + 1 : full;
    // Comparing the local name first spares the walk up the ancestors for elements that cannot
    // match.
    if (std::strcmp(local, name) != 0)
        return false;
    const char* bound = e.Namespace(colon ? std::string(full, size_t(colon - full)) : std::string());
    // With no binding found, "LN" is accepted but "scl:LN" is refused.
    return bound ? std::strcmp(bound, Scl_Namespace) == 0 : !colon;
}

QString attr(const SclElement& e, const char* name)
{
    return textOf(e.AttributeUtf8(name));
}

// The first SCL child element of that name; a null handle when there is none.
SclElement sclChild(const SclElement& e, const char* name)
{
    for (SclElement child = e.FirstChildElement(); !child.IsNull(); child = child.NextSiblingElement()) {
        if (isNamed(child, name))
            return child;
    }
    return {};
}

// Calls f for every child element of e named `name`, in file order.
template <class F> void forEachChild(const SclElement& e, const char* name, F f)
{
    for (SclElement child = e.FirstChildElement(); !child.IsNull(); child = child.NextSiblingElement()) {
        if (isNamed(child, name))
            f(child);
    }
}

// The values index TypeTemplates::index_, so a new kind needs a larger array there, a name in
// kindName and a place in the constructor's list.
enum class TypeKind { LNodeType, DOType, DAType };

struct TypeEntry;

// One DO, SDO, DA or BDA element of the templates, read once however often
// its type is expanded: the model's items share its texts.
struct Member {
    bool dataObject = false; // DO or SDO; else DA or BDA
    QString name;
    QString bType;
    // Tells an absent fc, which is inherited from the enclosing attribute, from one that is
    // present but empty, which is kept.
    bool hasFc = false;
    QString fc;
    // Points into TypeTemplates::entries_ and is not owned.
    TypeEntry* type = nullptr; // what it expands into; null: a leaf
};

// Every type element of one kind and id, in file order, with their members
// read on first use.
struct TypeEntry {
    TypeKind kind;
    QString id;
    // Holds more than one element when an id is repeated within a kind; their members are then
    // joined in one list.
    std::vector<SclElement> elements;
    std::vector<Member> members;
    // Needed beside `members`, since a type that was read may have no members at all.
    bool membersRead = false;
    // Lets Decode_DO reserve its two child lists exactly.
    int dataObjects = 0; // members that are DO or SDO
};

// The names are used both to match template elements and to word the fault texts.
const char* kindName(TypeKind kind)
{
    switch (kind) {
    case TypeKind::LNodeType: return "LNodeType";
    case TypeKind::DOType: return "DOType";
    case TypeKind::DAType: return "DAType";
    }
    return "";
}

// Every type of the templates by kind and id, so that each lookup takes
// every match without walking the templates again.
class TypeTemplates {
public:
    // Only indexes the types; members are read later. By then every id is known, so a type may
    // refer to one that stands further down in the file. Types without an id are skipped.
    explicit TypeTemplates(const SclElement& dtt)
    {
        for (SclElement type = dtt.FirstChildElement(); !type.IsNull(); type = type.NextSiblingElement()) {
            const char* id = type.AttributeUtf8("id");
            for (TypeKind kind : {TypeKind::LNodeType, TypeKind::DOType, TypeKind::DAType}) {
                if (id && isNamed(type, kindName(kind))) {
                    add(kind, textOf(id), type);
                    break;
                }
            }
        }
    }

    // Returns null for an unknown id, and the member or logical node naming it then stays without
    // children.
    TypeEntry* find(TypeKind kind, const QString& id) const
    {
        return index_[int(kind)].value(id, nullptr);
    }

    // The type's members in file order: DO of a logical node type, SDO and
    // DA of a data object type, BDA of a data attribute type.
    const std::vector<Member>& members(TypeEntry& type) const
    {
        // Reading one type only looks up the types it names and never reads their members. The
        // returned reference therefore stays valid while nested types are expanded.
        if (!type.membersRead) {
            type.membersRead = true;
            for (const SclElement& element : type.elements)
                readMembers(type, element);
        }
        return type.members;
    }

private:
    void add(TypeKind kind, const QString& id, const SclElement& element)
    {
        // A reference to the map's slot: a new key yields a null pointer, and assigning `entry`
        // below files the new type under its id.
        TypeEntry*& entry = index_[int(kind)][id];
        if (!entry) {
            entries_.push_back(TypeEntry{kind, id, {}, {}, false, 0});
            entry = &entries_.back();
        }
        entry->elements.push_back(element);
    }

    void readMembers(TypeEntry& type, const SclElement& element) const
    {
        for (SclElement child = element.FirstChildElement(); !child.IsNull(); child = child.NextSiblingElement()) {
            // A DOType yields SDO and DA members, an LNodeType only DO and a DAType only BDA.
            // Other children are ignored.
            const bool dataObject = type.kind == TypeKind::DOType ? isNamed(child, "SDO")
                                  : type.kind == TypeKind::LNodeType && isNamed(child, "DO");
            const bool dataAttribute = type.kind == TypeKind::DOType ? isNamed(child, "DA")
                                     : type.kind == TypeKind::DAType && isNamed(child, "BDA");
            if (dataObject) {
                type.members.push_back(dataObjectMember(child));
                ++type.dataObjects;
            } else if (dataAttribute) {
                type.members.push_back(dataAttributeMember(child));
            }
        }
    }

    Member dataObjectMember(const SclElement& node) const
    {
        Member m;
        m.dataObject = true;
        m.name = attr(node, "name");
        const QString type = attr(node, "type");
        if (!type.isEmpty())
            m.type = find(TypeKind::DOType, type);
        return m;
    }

    Member dataAttributeMember(const SclElement& node) const
    {
        Member m;
        m.name = attr(node, "name");
        m.bType = attr(node, "bType");
        // Read as a raw pointer because textOf would hide whether the attribute exists.
        const char* fc = node.AttributeUtf8("fc");
        m.hasFc = fc != nullptr;
        m.fc = textOf(fc);
        // An enumeration is a leaf even when it names a type.
        const char* type = node.AttributeUtf8("type");
        if (type && m.bType != QLatin1String("Enum"))
            m.type = find(TypeKind::DAType, textOf(type));
        return m;
    }

    // A deque, because push_back leaves existing entries where they are; index_, Member::type and
    // the decoder's type stack hold their addresses.
    std::deque<TypeEntry> entries_;
    QHash<QString, TypeEntry*> index_[3];
};

// The object reference of the item being read, grown by one name per level
// and cut back after it, so that only the stored references are allocated.
class ReferencePath {
public:
    void set(const QString& text)
    {
        text_.truncate(0);
        text_.append(text);
    }
    // Returns the length before the push, which the caller hands to pop. "IED1LD0/LLN0" has length
    // 12; pushing "Mod" gives "IED1LD0/LLN0.Mod", and pop(12) restores it.
    int push(const QString& name)
    {
        const int size = int(text_.size());
        text_.append(QLatin1Char('.')).append(name);
        return size;
    }
    void pop(int size) { text_.truncate(size); }
    // Builds a string from the characters. An ordinary QString copy would share the buffer and
    // force the next push to allocate a new one.
    QString copy() const { return QString(text_.constData(), text_.size()); }

private:
    QString text_;
};

// Reads one file; the first fault ends the decode with its text.
class Decoder {
public:
    Decoder(const QString& path, const SclElement& dtt) : path_(path), types_(dtt) {}

    bool failed() const { return !error_.isEmpty(); }
    const QString& error() const { return error_; }

    void Decode_LDevice(TIEC_LDevice& ld, const SclElement& node, const QString& reference);
    void Decode_LDevice_DataSets(TIEC_LDevice& ld, const SclElement& node, const QString& reference,
                                 const TIEC_Device& device);

private:
    void Decode_LN(TIEC_LN& ln, const SclElement& node, const QString& reference);
    void Decode_DO(TIEC_DO& dobj, const Member& member);
    void Decode_DA(TIEC_DA& da, const Member& member, const QString& fcFather);
    void Decode_LN_DataSet(TIEC_LN& ln, const SclElement& node, const QString& reference, const TIEC_Device& device);
    void Decode_DataSet(TIEC_DataSet& ds, const SclElement& node, const TIEC_Device& device, const QString& prefix);
    static void Decode_LN_Goose(TIEC_LN& ln, const SclElement& node);

    template <class T> T* newItem(TIEC_List<T>& list);
    // Enters a type for the duration of its expansion; false (and the
    // decode failed) when it is already being expanded or nests too deep.
    bool enterType(const TypeEntry& type);
    void leaveType() { typeStack_.pop_back(); }
    void fail(const QString& what);

    QString path_;
    TypeTemplates types_;
    QString error_;
    // The types being expanded at the moment, outermost first.
    std::vector<const TypeEntry*> typeStack_;
    ReferencePath reference_;
    // Counts logical nodes, data objects, attributes and data sets over both passes.
    int items_ = 0;
};

void Decoder::fail(const QString& what)
{
    // Later faults are dropped, so the text names the original cause. Both parts go in with one
    // arg call, so a percent sign in the path is not taken for a place marker.
    if (error_.isEmpty())
        error_ = QStringLiteral("%1: %2").arg(path_, what);
}

template <class T> T* Decoder::newItem(TIEC_List<T>& list)
{
    // Counted before allocating: the item that reaches the limit is still created, the next one
    // fails the decode and yields null.
    if (++items_ > IEC_Max_Model_Items) {
        fail(QStringLiteral("the model has more than %1 items").arg(IEC_Max_Model_Items));
        return nullptr;
    }
    // Each item has its own allocation, so pointers to it survive growth of the list. Data sets
    // rely on that.
    list.push_back(std::make_unique<T>());
    return list.back().get();
}

bool Decoder::enterType(const TypeEntry& type)
{
    const auto kind = [&] { return QString::fromLatin1(kindName(type.kind)); };
    // Comparing addresses is enough because kind and id have a single entry. Only open expansions
    // count: two sibling members may share a type, but A holding B holding A is refused when A
    // comes up again.
    if (std::find(typeStack_.begin(), typeStack_.end(), &type) != typeStack_.end()) {
        fail(QStringLiteral("%1 \"%2\" contains itself").arg(kind(), type.id));
        return false;
    }
    // Bounds the recursion of Decode_DO and Decode_DA. The logical node's own type is never
    // entered, so the count starts with the type of its data object.
    if (int(typeStack_.size()) >= IEC_Max_Type_Depth) {
        fail(QStringLiteral("%1 \"%2\" nests deeper than %3 levels").arg(kind(), type.id).arg(IEC_Max_Type_Depth));
        return false;
    }
    typeStack_.push_back(&type);
    return true;
}

bool isLogicalNode(const SclElement& e)
{
    return isNamed(e, "LN0") || isNamed(e, "LN");
}

// Adds one List_LN entry per LN0 or LN element, in file order, even when its type is unknown. The
// second pass depends on that pairing. Device "IED1" and inst "LD0" give the reference "IED1LD0".
void Decoder::Decode_LDevice(TIEC_LDevice& ld, const SclElement& node, const QString& reference)
{
    ld.fName = attr(node, "inst");
    const QString ref = reference + ld.fName;
    for (SclElement child = node.FirstChildElement(); !child.IsNull() && !failed(); child = child.NextSiblingElement()) {
        if (!isLogicalNode(child))
            continue;
        if (TIEC_LN* ln = newItem(ld.List_LN))
            Decode_LN(*ln, child, ref);
    }
}

void Decoder::Decode_LDevice_DataSets(TIEC_LDevice& ld, const SclElement& node, const QString& reference,
                                      const TIEC_Device& device)
{
    const QString ref = reference + ld.fName;
    size_t k = 0;
    for (SclElement child = node.FirstChildElement(); !child.IsNull(); child = child.NextSiblingElement()) {
        if (failed() || k >= ld.List_LN.size())
            return;
        // k moves only on logical nodes, just as the first pass added them, so List_LN[k] is
        // always the one built from this element.
        if (isLogicalNode(child))
            Decode_LN_DataSet(*ld.List_LN[k++], child, ref, device);
    }
}

void Decoder::Decode_LN(TIEC_LN& ln, const SclElement& node, const QString& reference)
{
    ln.flnClass = attr(node, "lnClass");
    ln.flnType = attr(node, "lnType");
    ln.fPrefix = attr(node, "prefix");
    ln.fInst = attr(node, "inst");
    if (ln.flnType.isEmpty())
        return;
    TypeEntry* type = types_.find(TypeKind::LNodeType, ln.flnType);
    if (!type)
        return;
    // Starts a new path for each logical node, such as "IED1LD0/Q0XCBR1", so nothing has to be
    // popped at the end.
    reference_.set(reference + QLatin1Char('/') + ln.fPrefix + ln.flnClass + ln.fInst);
    const std::vector<Member>& members = types_.members(*type);
    ln.List_DO.reserve(members.size());
    for (const Member& member : members) {
        if (failed())
            return;
        if (TIEC_DO* dobj = newItem(ln.List_DO))
            Decode_DO(*dobj, member);
    }
}

void Decoder::Decode_DO(TIEC_DO& dobj, const Member& member)
{
    dobj.fName = member.name;
    // enterType pushes nothing when it refuses, so returning here needs no leaveType.
    if (!member.type || !enterType(*member.type))
        return;
    const int size = reference_.push(dobj.fName);
    const std::vector<Member>& members = types_.members(*member.type);
    // With ten members of which two are SDO, room is made for two data objects and eight
    // attributes.
    dobj.List_DO.reserve(size_t(member.type->dataObjects));
    dobj.List_DA.reserve(members.size() - size_t(member.type->dataObjects));
    for (const Member& child : members) {
        // Leaves by break rather than return, so that the path and the type stack are restored
        // below.
        if (failed())
            break;
        if (child.dataObject) {
            if (TIEC_DO* sub = newItem(dobj.List_DO))
                Decode_DO(*sub, child);
        } else if (TIEC_DA* da = newItem(dobj.List_DA)) {
            // An attribute directly under a data object has no father to inherit from, so without
            // its own fc it stays empty.
            Decode_DA(*da, child, QString());
        }
    }
    reference_.pop(size);
    leaveType();
}

void Decoder::Decode_DA(TIEC_DA& da, const Member& member, const QString& fcFather)
{
    da.fName = member.name;
    const int size = reference_.push(da.fName);
    da.fReference = reference_.copy();
    da.fbType = member.bType;
    // An own fc wins. Passing da.fFC down below carries the value through several levels: under a
    // DA with "MX", nested BDA elements without fc all get "MX".
    da.fFC = member.hasFc ? member.fc : fcFather;
    if (member.type && enterType(*member.type)) {
        const std::vector<Member>& members = types_.members(*member.type);
        da.List_DA.reserve(members.size());
        for (const Member& child : members) {
            if (failed())
                break;
            if (TIEC_DA* bda = newItem(da.List_DA))
                Decode_DA(*bda, child, da.fFC);
        }
        leaveType();
    }
    // Outside the type branch, because the name was pushed for leaves too.
    reference_.pop(size);
}

void Decoder::Decode_LN_DataSet(TIEC_LN& ln, const SclElement& node, const QString& reference,
                                const TIEC_Device& device)
{
    // The node is the one the first pass read into ln, so its class and
    // type are already there.
    const QString prefix = reference + QLatin1Char('/') + ln.flnClass;
    if (ln.flnType.isEmpty())
        return;
    forEachChild(node, "DataSet", [&](const SclElement& child) {
        // forEachChild has no early exit, so after a fault the remaining data sets are skipped
        // here.
        if (failed())
            return;
        if (TIEC_DataSet* ds = newItem(ln.List_DataSet))
            Decode_DataSet(*ds, child, device, prefix);
    });
    // A separate walk after the data sets, so a GSEControl finds its data set even when it stands
    // before it in the file.
    forEachChild(node, "GSEControl", [&](const SclElement& child) { Decode_LN_Goose(ln, child); });
}

// Follows one FCDA from logical device to attribute and returns null as soon as a required name is
// empty or a step finds nothing.
TIEC_DA* resolveMember(const SclElement& fcda, const TIEC_Device& device)
{
    const QString ldInst = attr(fcda, "ldInst");
    const QString lnClass = attr(fcda, "lnClass");
    const QString doName = attr(fcda, "doName");
    const QString daName = attr(fcda, "daName");
    if (ldInst.isEmpty() || lnClass.isEmpty() || doName.isEmpty())
        return nullptr;
    const TIEC_LDevice* ld = device.Find_LDevice(ldInst);
    const TIEC_LN* ln = ld ? ld->Find_LN(attr(fcda, "prefix"), lnClass, attr(fcda, "lnInst")) : nullptr;
    const TIEC_DO* dobj = ln ? ln->Find_DO(doName) : nullptr;
    if (!dobj)
        return nullptr;
    // Without daName the entry stands for a whole data object; its first leaf attribute is taken
    // to represent it.
    return daName.isEmpty() ? dobj->Find_First_DA() : dobj->Find_DA(daName);
}

void Decoder::Decode_DataSet(TIEC_DataSet& ds, const SclElement& node, const TIEC_Device& device,
                             const QString& prefix)
{
    ds.fName = attr(node, "name");
    ds.fReference = prefix + QLatin1Char('.') + ds.fName;
    forEachChild(node, "FCDA", [&](const SclElement& fcda) {
        // Entries that do not resolve are left out, so the list can be shorter than the FCDA list
        // in the file. The pointers are not owned and hold only as long as the device.
        if (TIEC_DA* member = resolveMember(fcda, device))
            ds.List_DA.push_back(member);
    });
}

void Decoder::Decode_LN_Goose(TIEC_LN& ln, const SclElement& node)
{
    if (!node.AttributeUtf8("name") || !node.AttributeUtf8("datSet"))
        return;
    const QString datSet = attr(node, "datSet");
    // Searches only the data sets of the same logical node. When two control blocks name the same
    // data set, the later one's name replaces the earlier.
    for (const auto& ds : ln.List_DataSet) {
        if (ds->fName == datSet) {
            ds->fGooseName = attr(node, "name");
            return;
        }
    }
}

// Tests an item, then everything below it, then the next item. With a list of "a" holding "q",
// followed by a top-level "q", the search for "q" returns the nested one. `below` continues the
// search in the item's own children.
template <class T, class Pred> T* findDepthFirst(const TIEC_List<T>& list, const QString& name, Pred below)
{
    for (const auto& item : list) {
        if (item->fName == name)
            return item.get();
        if (T* found = below(*item))
            return found;
    }
    return nullptr;
}

} // namespace

TIEC_DA* TIEC_DA::Find_DA(const QString& DA_Name) const
{
    return findDepthFirst(List_DA, DA_Name, [&](const TIEC_DA& da) { return da.Find_DA(DA_Name); });
}

TIEC_DA* TIEC_DA::Find_First_DA()
{
    // Goes down through the first child at each level until it reaches a leaf, which may be this
    // attribute itself.
    return List_DA.empty() ? this : List_DA.front()->Find_First_DA();
}

TIEC_DO* TIEC_DO::Find_DO(const QString& DO_Name) const
{
    return findDepthFirst(List_DO, DO_Name, [&](const TIEC_DO& d) { return d.Find_DO(DO_Name); });
}

TIEC_DA* TIEC_DO::Find_DA(const QString& DA_Name) const
{
    // Looks through this object's own attributes and those nested in them, but not through its sub
    // data objects.
    return findDepthFirst(List_DA, DA_Name, [&](const TIEC_DA& da) { return da.Find_DA(DA_Name); });
}

TIEC_DA* TIEC_DO::Find_First_DA() const
{
    // Sub data objects are not considered: an object that has only those yields null.
    return List_DA.empty() ? nullptr : List_DA.front()->Find_First_DA();
}

TIEC_DO* TIEC_LN::Find_DO(const QString& DO_Name) const
{
    return findDepthFirst(List_DO, DO_Name, [&](const TIEC_DO& d) { return d.Find_DO(DO_Name); });
}

TIEC_LN* TIEC_LDevice::Find_LN(const QString& LN_Class) const
{
    for (const auto& ln : List_LN) {
        if (ln->flnClass == LN_Class)
            return ln.get();
    }
    return nullptr;
}

TIEC_LN* TIEC_LDevice::Find_LN(const QString& prefix, const QString& LN_Class, const QString& inst) const
{
    for (const auto& ln : List_LN) {
        if (ln->flnClass == LN_Class && ln->fPrefix == prefix && ln->fInst == inst)
            return ln.get();
    }
    // When no node matches all three parts, the first one of the class is taken: asking for "MMXU"
    // with inst "2" where only inst "1" exists returns inst "1".
    return Find_LN(LN_Class);
}

TIEC_LDevice* TIEC_Device::Find_LDevice(const QString& LD_Name) const
{
    for (const auto& ld : List_LDevice) {
        if (ld->fName == LD_Name)
            return ld.get();
    }
    return nullptr;
}

// Gives a device with names but no logical devices; Placeholder_Only tells it from one read from a
// file.
std::unique_ptr<TIEC_Device> TIEC_Device::Placeholder(const QString& name, const QString& fileName)
{
    auto device = std::make_unique<TIEC_Device>();
    device->fName = name;
    device->fFileName = fileName;
    device->Placeholder_Only = true;
    return device;
}

// Returns null, with error set by the loader or the decoder, only when the XML cannot be loaded or
// the decode fails. A missing file or a missing SCL, IED, template or server element gives a
// device without logical devices and an empty error.
std::unique_ptr<TIEC_Device> TIEC_Device::Create(const QString& FileName_icd, QString& error)
{
    error.clear();
    auto device = std::make_unique<TIEC_Device>();
    device->fFileName = QFileInfo(FileName_icd).fileName();
    if (!FileExists(FileName_icd))
        return device;
    // Declared before the elements and the decoder that refer to it, so it is destroyed after
    // them.
    platform::XmlDocument doc;
    if (!doc.LoadFile(FileName_icd, &error))
        return nullptr;
    const SclElement scl(doc.DocumentElement());
    if (!isNamed(scl, "SCL"))
        return device;
    const SclElement ied = sclChild(scl, "IED");
    const SclElement dtt = sclChild(scl, "DataTypeTemplates");
    if (ied.IsNull() || dtt.IsNull())
        return device;
    // Set before the server is looked for, so a device without a server still has its name.
    device->fName = attr(ied, "name");
    const SclElement server = sclChild(sclChild(ied, "AccessPoint"), "Server");
    if (server.IsNull())
        return device;
    Decoder decoder(FileName_icd, dtt);
    // Collected once so that both passes use the same elements: entry k here belongs to
    // List_LDevice[k].
    QList<SclElement> lDevices;
    forEachChild(server, "LDevice", [&lDevices](const SclElement& node) { lDevices << node; });
    for (const SclElement& node : lDevices) {
        device->List_LDevice.push_back(std::make_unique<TIEC_LDevice>());
        decoder.Decode_LDevice(*device->List_LDevice.back(), node, device->fName);
    }
    // Starts only after all logical devices are built, since an FCDA may name one that comes later
    // in the file.
    for (int k = 0; k < lDevices.size() && !decoder.failed(); ++k)
        decoder.Decode_LDevice_DataSets(*device->List_LDevice[k], lDevices[k], device->fName, *device);
    // A model that is only partly read is discarded rather than returned.
    if (decoder.failed()) {
        error = decoder.error();
        return nullptr;
    }
    return device;
}
