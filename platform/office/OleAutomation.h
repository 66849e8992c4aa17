#pragma once

// In-process automation: objects reached by programmatic identifier whose
// members are read, written and called by name, as office programs and data
// access components are driven elsewhere. The servers behind the names are
// our own, over real files (see OfficeServers.h); tests register recording
// servers of their own with RegisterOleServer.

#include "platform/core/runtime/Exceptions.h"

#include <QtCore/QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform::office {

class IOleDispatch;
class OleVariant;
using OleObject = std::shared_ptr<IOleDispatch>;
using OleArgs = std::vector<OleVariant>;
using OleNamedArgs = std::vector<std::pair<QString, OleVariant>>;

// A failed automation call: unknown member, wrong argument, server error.
class EOleError : public Exception {
public:
    using Exception::Exception;
};

// Duration: elapsed days, as a sheet shows them in hours ([h]:mm).
enum class OleType { Empty, Text, Number, Boolean, Date, Duration, Error, Object, Array };

struct OleArray;

// One value crossing the automation boundary. Dates are days since
// 1899-12-30 with the time of day as the fraction.
class OleVariant {
public:
    OleVariant() = default;
    OleVariant(const QString& Text);
    OleVariant(const char* Text);
    OleVariant(double Number);
    OleVariant(int Number);
    OleVariant(bool Value);
    OleVariant(OleObject Object);
    OleVariant(OleArray Array);
    static OleVariant Date(double Days);
    // Unit: what its first field counts, as the sheet shows it: h ([h]:mm),
    // m ([mm]:ss) or s ([ss]).
    static OleVariant Duration(double Days, QChar Unit = u'h');
    // A number with the number format code ("0.00", "0.0E+0") that shows it
    // as it was written; the code travels to the sheet, the value is the
    // number's.
    static OleVariant Number(double Value, const QString& FormatCode);
    static OleVariant Error(int Code);

    OleType Type() const { return type_; }
    bool IsEmpty() const { return type_ == OleType::Empty; }
    bool IsObject() const { return type_ == OleType::Object; }

    // The text form: numbers shortest round-trip with the user's decimal
    // separator, "True"/"False", dates in the user's short date (with the
    // time when there is one), durations in hours and minutes; error, object and array values raise EOleError.
    QString ToText() const;
    double ToNumber() const;
    int ToInt() const;
    bool ToBoolean() const;
    int ErrorCode() const;
    QChar DurationUnit() const { return text_.isEmpty() ? u'h' : text_.front(); }
    // A number's format code; empty for a number without one (General).
    QString NumberFormat() const { return type_ == OleType::Number ? text_ : QString(); }
    const OleObject& Object() const;
    const OleArray& Array() const;

    // Member access on an object value; anything else raises EOleError.
    OleVariant Get(const QString& Member, const OleArgs& Args = {}) const;
    void Put(const QString& Member, const OleVariant& Value, const OleArgs& Args = {}) const;
    OleVariant Call(const QString& Member, const OleArgs& Args = {}, const OleNamedArgs& Named = {}) const;

private:
    const IOleDispatch& dispatch(const QString& Member) const;

    OleType type_ = OleType::Empty;
    QString text_;
    double number_ = 0;
    OleObject object_;
    std::shared_ptr<const OleArray> array_;
};

// A two-dimensional array with its lower bounds (1 when read from a server,
// 0 as the grid builds it).
struct OleArray {
    int Rows = 0;
    int Cols = 0;
    int LowRow = 0;
    int LowCol = 0;
    std::vector<OleVariant> Items;

    OleArray() = default;
    OleArray(int ARows, int ACols, int ALow);
    // Indexes from the lower bounds; out of range raises EOleError.
    const OleVariant& At(int Row, int Col) const;
    OleVariant& At(int Row, int Col);
};

enum class OleInvoke { Get, Put, Call };

// An automation object. Member names compare case-blind. A Put brings the
// value as the last argument.
class IOleDispatch {
public:
    virtual ~IOleDispatch() = default;
    virtual OleVariant Invoke(OleInvoke Kind, const QString& Member, const OleArgs& Args,
                              const OleNamedArgs& Named) = 0;
};

// Same member name, compared case-blind.
bool SameMember(const QString& A, const QString& B);
// The named argument, else the positional one at Index, else empty.
OleVariant ArgumentOf(const OleArgs& Args, const OleNamedArgs& Named, int Index, const QString& Name);

using OleServerFactory = std::function<OleObject()>;

// Registers (or replaces) the server of a programmatic identifier; an
// application server runs from its creation until it calls QuitOleServer.
void RegisterOleServer(const QString& ProgId, OleServerFactory Factory, bool Application = false);
void UnregisterOleServer(const QString& ProgId);
// Puts back the servers this program brings.
void RestoreBuiltInOleServers();

// A new instance; an unknown identifier raises EOleError
// ("<identifier> OLE server not found").
OleVariant CreateOleObject(const QString& ProgId);
// The running instance of an application server; none raises EOleError.
OleVariant GetActiveOleObject(const QString& ProgId);
// An application server's end: it no longer counts as running.
void QuitOleServer(const IOleDispatch* Server);

} // namespace platform::office
