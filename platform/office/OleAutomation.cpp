/*
 * Holds values of varying type and routes named member calls from them to server objects, which a
 * process-wide registry creates by identifier. An identifier leads to a factory, the object it
 * makes is wrapped in an OleVariant, and Get, Put and Call on that value end in the object's
 * Invoke. Application servers are also listed as running, through weak pointers, so they can be
 * found again without being kept alive. The registry takes no lock, so its users must not call it
 * from several threads at once.
 */
#include "platform/office/OleAutomation.h"

#include "platform/office/OfficeServers.h"
#include "platform/office/OleValueText.h"

#include <cmath>
#include <map>

namespace platform::office {

namespace {

struct ServerEntry {
    OleServerFactory factory;
    bool application = false;
};

struct Registry {
    std::map<QString, ServerEntry> servers;
    // Running application servers by identifier, the newest last.
    std::vector<std::pair<QString, std::weak_ptr<IOleDispatch>>> running;
};

// Storing and looking up both go through this key, so "Excel.Application" and "excel.application"
// are one server.
QString keyOf(const QString& ProgId) { return ProgId.toLower(); }

// Replaces entries of the same key and leaves others alone, which is why a full restore clears the
// map first.
void addBuiltIns(Registry& r)
{
    r.servers[keyOf("excel.application")] = {CreateExcelApplication, true};
    r.servers[keyOf("word.application")] = {CreateWordApplication, true};
    r.servers[keyOf("ADODB.Connection")] = {CreateAdoConnection, false};
    r.servers[keyOf("ADODB.RecordSet")] = {CreateAdoRecordSet, false};
}

Registry& registry()
{
    // Built on first use with the built-in servers already in place, so a later registration can
    // replace one of them.
    static Registry r = [] {
        Registry made;
        addBuiltIns(made);
        return made;
    }();
    return r;
}

[[noreturn]] void typeMismatch() { throw EOleError(QStringLiteral("Type mismatch")); }

} // namespace

// ---- OleVariant -------------------------------------------------------------------------------

OleVariant::OleVariant(const QString& Text) : type_(OleType::Text), text_(Text) {}
OleVariant::OleVariant(const char* Text) : type_(OleType::Text), text_(QString::fromUtf8(Text)) {}
OleVariant::OleVariant(double Number) : type_(OleType::Number), number_(Number) {}
OleVariant::OleVariant(int Number) : type_(OleType::Number), number_(Number) {}
// Held as 1 or 0; ToNumber turns the 1 into -1.
OleVariant::OleVariant(bool Value) : type_(OleType::Boolean), number_(Value ? 1 : 0) {}
// A null pointer becomes Empty, because dispatch() checks the type alone before it dereferences.
OleVariant::OleVariant(OleObject Object) : type_(Object ? OleType::Object : OleType::Empty), object_(std::move(Object)) {}
// Copies of the value share this one array, which is const so that no copy can change another's
// items.
OleVariant::OleVariant(OleArray Array)
    : type_(OleType::Array), array_(std::make_shared<const OleArray>(std::move(Array)))
{
}

OleVariant OleVariant::Date(double Days)
{
    OleVariant v(Days);
    v.type_ = OleType::Date;
    return v;
}

// The unit travels in text_, where DurationUnit() looks for it.
OleVariant OleVariant::Duration(double Days, QChar Unit)
{
    OleVariant v(Days);
    v.type_ = OleType::Duration;
    v.text_ = Unit;
    return v;
}

// The type stays Number, so ToText ignores the code in text_ and NumberFormat() returns it.
OleVariant OleVariant::Number(double Value, const QString& FormatCode)
{
    OleVariant v(Value);
    v.text_ = FormatCode;
    return v;
}

OleVariant OleVariant::Error(int Code)
{
    OleVariant v(Code);
    v.type_ = OleType::Error;
    return v;
}

QString OleVariant::ToText() const
{
    switch (type_) {
    case OleType::Empty: return QString();
    case OleType::Text: return text_;
    case OleType::Number: return NumberText(number_);
    case OleType::Boolean: return number_ != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case OleType::Date: return DateText(number_);
    case OleType::Duration: return DurationText(number_, DurationUnit());
    default: typeMismatch();
    }
}

double OleVariant::ToNumber() const
{
    switch (type_) {
    case OleType::Empty: return 0;
    case OleType::Number:
    case OleType::Boolean:
    case OleType::Duration:
    // True counts as -1, the automation convention, though it is stored as 1.
    case OleType::Date: return type_ == OleType::Boolean && number_ != 0 ? -1 : number_;
    case OleType::Text: {
        double v = 0;
        if (TextToNumber(text_, v))
            return v;
        typeMismatch();
    }
    default: typeMismatch();
    }
}

int OleVariant::ToInt() const
{
    const double v = ToNumber();
    // Tested before the cast, since converting a double outside the range of int is undefined. NaN
    // and infinities are refused here too.
    if (!std::isfinite(v) || v > 2147483647.0 || v < -2147483648.0)
        throw EOleError(QStringLiteral("Overflow"));
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(v));
}

// Text other than the two words must read as a number: "0" is false, "2" is true and "abc" raises
// a type mismatch.
bool OleVariant::ToBoolean() const
{
    if (type_ == OleType::Text) {
        if (text_.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (text_.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return ToNumber() != 0;
}

// 0 stands for a value that is not an error, so an Error made with code 0 can be told apart by
// Type() alone.
int OleVariant::ErrorCode() const { return type_ == OleType::Error ? int(number_) : 0; }

const OleObject& OleVariant::Object() const
{
    if (type_ != OleType::Object)
        typeMismatch();
    return object_;
}

const OleArray& OleVariant::Array() const
{
    if (type_ != OleType::Array)
        typeMismatch();
    return *array_;
}

// Get, Put and Call run this first for its exception, which names the member, and then use object_
// themselves.
const IOleDispatch& OleVariant::dispatch(const QString& Member) const
{
    if (type_ != OleType::Object)
        throw EOleError(QStringLiteral("Object required for member %1").arg(Member));
    return *object_;
}

OleVariant OleVariant::Get(const QString& Member, const OleArgs& Args) const
{
    dispatch(Member);
    return object_->Invoke(OleInvoke::Get, Member, Args, {});
}

void OleVariant::Put(const QString& Member, const OleVariant& Value, const OleArgs& Args) const
{
    dispatch(Member);
    OleArgs all = Args;
    // The value goes after the indexes: putting v with arguments 2 and 3 sends 2, 3, v. Args is
    // copied because the caller's list is const.
    all.push_back(Value);
    object_->Invoke(OleInvoke::Put, Member, all, {});
}

OleVariant OleVariant::Call(const QString& Member, const OleArgs& Args, const OleNamedArgs& Named) const
{
    dispatch(Member);
    return object_->Invoke(OleInvoke::Call, Member, Args, Named);
}

// ---- OleArray ---------------------------------------------------------------------------------

OleArray::OleArray(int ARows, int ACols, int ALow)
    : Rows(std::max(ARows, 0)), Cols(std::max(ACols, 0)), LowRow(ALow), LowCol(ALow),
      Items(size_t(Rows) * size_t(Cols))
{
}

const OleVariant& OleArray::At(int Row, int Col) const
{
    const int r = Row - LowRow;
    const int c = Col - LowCol;
    if (r < 0 || r >= Rows || c < 0 || c >= Cols)
        throw EOleError(QStringLiteral("Subscript out of range"));
    // Items lie row by row. With lower bounds of 1 and 3 columns, row 2, column 3 is r 1, c 2 and
    // so item 5.
    return Items[size_t(r) * size_t(Cols) + size_t(c)];
}

OleVariant& OleArray::At(int Row, int Col)
{
    // Casting const away is allowed because this overload runs on an array that is not const
    // itself.
    return const_cast<OleVariant&>(static_cast<const OleArray&>(*this).At(Row, Col));
}

// ---- members and registry ---------------------------------------------------------------------

bool SameMember(const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) == 0; }

// A named argument wins over a positional one. A negative Index matches by name alone, and a
// missing argument comes back Empty, not as an error.
OleVariant ArgumentOf(const OleArgs& Args, const OleNamedArgs& Named, int Index, const QString& Name)
{
    for (const auto& [name, value] : Named)
        if (SameMember(name, Name))
            return value;
    return Index >= 0 && Index < int(Args.size()) ? Args[size_t(Index)] : OleVariant();
}

void RegisterOleServer(const QString& ProgId, OleServerFactory Factory, bool Application)
{
    registry().servers[keyOf(ProgId)] = {std::move(Factory), Application};
}

void UnregisterOleServer(const QString& ProgId) { registry().servers.erase(keyOf(ProgId)); }

// Instances already created live on with their holders, but GetActiveOleObject no longer finds
// them.
void RestoreBuiltInOleServers()
{
    Registry& r = registry();
    r.servers.clear();
    r.running.clear();
    addBuiltIns(r);
}

OleVariant CreateOleObject(const QString& ProgId)
{
    Registry& r = registry();
    const auto it = r.servers.find(keyOf(ProgId));
    // An identifier registered with an empty factory is reported like an unknown one, and so is a
    // factory that returns null.
    if (it == r.servers.end() || !it->second.factory)
        throw EOleError(ProgId + QStringLiteral(" OLE server not found"));
    OleObject made = it->second.factory();
    if (!made)
        throw EOleError(ProgId + QStringLiteral(" OLE server not found"));
    // The list holds a weak pointer, so the returned value is what keeps the new server alive.
    if (it->second.application)
        r.running.emplace_back(keyOf(ProgId), made);
    return OleVariant(made);
}

OleVariant GetActiveOleObject(const QString& ProgId)
{
    Registry& r = registry();
    // Searched from the back, so the newest live instance wins; entries whose object is gone are
    // passed over.
    for (auto it = r.running.rbegin(); it != r.running.rend(); ++it)
        if (it->first == keyOf(ProgId))
            if (OleObject alive = it->second.lock())
                return OleVariant(alive);
    throw EOleError(QStringLiteral("Operation unavailable: no running ") + ProgId);
}

void QuitOleServer(const IOleDispatch* Server)
{
    auto& running = registry().running;
    // Drops the dead entries along with Server's own. A Server that is not listed, or null,
    // removes just the dead ones.
    std::erase_if(running, [Server](const auto& entry) {
        const OleObject alive = entry.second.lock();
        return !alive || alive.get() == Server;
    });
}

} // namespace platform::office
