// Encoding and decoding of the binary cell stream's records.

#include "grid/services/files/ExGridStreamRecords.h"

#include <QtCore/QIODevice>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace gridstream {

namespace {

const QByteArray Signature("TPF0");

// Writes the low Size bytes of Value, lowest first. A negative number cast to quint64 keeps its
// two's complement form, so -2 in two bytes becomes FE FF.
void AppendLE(QByteArray& Bytes, quint64 Value, int Size)
{
    for (int i = 0; i < Size; ++i)
        Bytes.append(char((Value >> (8 * i)) & 0xFF));
}

// The inverse of AppendLE. The result is unsigned and not sign-extended: a caller that wants a
// signed number narrows it to the stored width first, as Scalar does with qint16 and qint32.
quint64 ReadLE(const char* Bytes, int Size)
{
    quint64 value = 0;
    // Without the quint8 cast a byte from 0x80 up could be negative as a char and set all the bits
    // above it.
    for (int i = 0; i < Size; ++i)
        value |= quint64(quint8(Bytes[i])) << (8 * i);
    return value;
}

QByteArray ShortString(const QByteArray& Utf8)
{
    // The length has one byte, so a longer text is cut to its first 255 bytes, not characters.
    const QByteArray cut = Utf8.left(255);
    return char(cut.size()) + cut;
}

[[noreturn]] void InvalidFormat() { throw EReadError(QStringLiteral("Invalid stream format")); }

// Reads what a record holds, refusing any length that the stream cannot have.
class Reader {
public:
    explicit Reader(RecordSource& Source) : m_source(Source) {}

    // The next Size bytes, in place; "Stream read error" when fewer are left.
    const char* Take(qint64 Size)
    {
        // Tested before the pointer is formed and the position moved, so a refused read leaves the
        // source where it was.
        if (Size < 0 || Size > m_source.Left())
            throw EReadError(QStringLiteral("Stream read error"));
        const char* bytes = m_source.Data() + m_source.Pos();
        m_source.Skip(Size);
        return bytes;
    }
    QByteArray Exact(qint64 Size) { return QByteArray(Take(Size), Size); }
    // A length read from the stream: more than is left is no stream of ours.
    const char* Counted(qint64 Size)
    {
        // The same bound as in Take, but with its own error: a length that cannot fit means a
        // malformed stream, while a fixed-size read that runs short means one that was cut off.
        if (Size < 0 || Size > m_source.Left())
            InvalidFormat();
        return Take(Size);
    }
    quint8 Byte() { return quint8(*Take(1)); }
    quint64 LE(int Size) { return ReadLE(Take(Size), Size); }
    QString Short()
    {
        const int size = Byte();
        return QString::fromUtf8(Counted(size), size);
    }
    // A short string whose text nothing reads (a class name).
    void SkipShort() { Counted(Byte()); }
    // A property's name: a stream names the same few properties in every
    // record, so each name read before is handed out again, shared.
    QString Name()
    {
        const int size = Byte();
        const QByteArrayView bytes(Counted(size), size);
        // One list for each thread, so no lock is needed. It outlives the record and the Reader,
        // which lets later records share the strings.
        thread_local std::vector<std::pair<QByteArray, QString>> known;
        for (const auto& [utf8, name] : known)
            if (utf8 == bytes)
                return name;
        QString name = QString::fromUtf8(bytes);
        // The cap keeps a stream with many different names from growing the list and the linear
        // search; names beyond it are decoded afresh each time.
        if (known.size() < 64)
            known.emplace_back(bytes.toByteArray(), name);
        return name;
    }
    QString Latin1(qint64 Size) { return QString::fromLatin1(Counted(Size), Size); }

    // A scalar value behind the tag already read; lists hold scalars only.
    Value Scalar(TValueType Type)
    {
        Value v;
        v.type = Type;
        switch (Type) {
        case vaNull:
        case vaFalse:
        case vaTrue:
        case vaNil: break;
        case vaInt8: v.integer = qint8(Byte()); break;
        case vaInt16: v.integer = qint16(LE(2)); break;
        case vaInt32: v.integer = qint32(LE(4)); break;
        case vaExtended: v.real = ExtendedToDouble(Exact(10)); break;
        case vaString: v.text = Latin1(Byte()); break;
        case vaIdent: v.text = Short(); break;
        case vaLString: v.text = Latin1(qint32(LE(4))); break;
        case vaUTF8String: {
            // The cast to qint32 turns a length with its top bit set negative, FF FF FF FF into
            // -1, and Counted refuses it before anything is allocated.
            const qint64 size = qint32(LE(4));
            v.text = QString::fromUtf8(Counted(size), size);
            break;
        }
        case vaWString: {
            // Counts UTF-16 units, not bytes. The doubling is done in 64 bits, so a large count
            // cannot wrap round to a small one that would pass the check.
            const qint64 units = qint32(LE(4));
            const char* bytes = Counted(units < 0 ? -1 : units * 2);
            v.text = QString(reinterpret_cast<const QChar*>(bytes), units);
            break;
        }
        case vaBinary: {
            const qint64 size = qint32(LE(4));
            v.bytes = QByteArray(Counted(size), size);
            break;
        }
        default: InvalidFormat();
        }
        return v;
    }

    Value Any()
    {
        const auto type = TValueType(Byte());
        if (type == vaSet) {
            Value v;
            v.type = vaSet;
            // A set has no count: an empty short string, a single zero byte, ends it.
            for (QString element = Short(); !element.isEmpty(); element = Short())
                v.items.append(element);
            return v;
        }
        if (type == vaList) {
            Value v;
            v.type = vaList;
            // vaNull ends the list, so it can't be an item. A nested list or set is refused by
            // Scalar, which also keeps the reading from recursing.
            for (auto item = TValueType(Byte()); item != vaNull; item = TValueType(Byte())) {
                const Value entry = Scalar(item);
                if (!entry.IsText())
                    InvalidFormat();
                v.items.append(entry.text);
            }
            return v;
        }
        return Scalar(type);
    }

private:
    RecordSource& m_source;
};

} // namespace

// ---- 80-bit floating point ----------------------------------------------------------------

QByteArray DoubleToExtended(double Value)
{
    // Builds ten bytes: a 64-bit mantissa whose leading one is stored, then 15 exponent bits with
    // the sign on top. For 1.0 the exponent 1023 becomes 16383 and the mantissa is the top bit
    // alone, giving seven zero bytes, then 80 FF 3F. Zero skips both branches and keeps just its
    // sign, so -0.0 survives.
    quint64 bits = 0;
    std::memcpy(&bits, &Value, sizeof bits);
    const quint64 sign = bits >> 63;
    int exponent = int((bits >> 52) & 0x7FF);
    quint64 fraction = bits & ((quint64(1) << 52) - 1);
    quint64 mantissa = 0;
    int extended = 0;
    if (exponent == 0x7FF) {
        // Infinity has a zero fraction and NaN a nonzero one; shifting the fraction in keeps them
        // apart.
        extended = 0x7FFF;
        mantissa = (quint64(1) << 63) | (fraction << 11);
    } else if (exponent != 0 || fraction != 0) {
        if (exponent == 0) {
            // A subnormal double is a normal extended number.
            exponent = 1;
            // Shifts the leading one up to bit 52, where a normal double has it implied, and
            // lowers the exponent once for each shift. The smallest double has fraction 1: 52
            // shifts take the exponent from 1 to -51, stored as 15309.
            while (!(fraction & (quint64(1) << 52))) {
                fraction <<= 1;
                --exponent;
            }
            fraction &= (quint64(1) << 52) - 1;
        }
        extended = exponent - 1023 + 16383;
        // The 52 fraction bits move up by 11 to end right below bit 63, which holds the leading
        // one.
        mantissa = (quint64(1) << 63) | (fraction << 11);
    }
    QByteArray bytes;
    AppendLE(bytes, mantissa, 8);
    AppendLE(bytes, quint64(extended) | (sign << 15), 2);
    return bytes;
}

double ExtendedToDouble(const QByteArray& Bytes)
{
    // Bytes must hold at least ten bytes; the size is not checked here, and Scalar passes exactly
    // ten.
    const quint64 mantissa = ReadLE(Bytes.constData(), 8);
    const quint64 top = ReadLE(Bytes.constData() + 8, 2);
    const bool negative = top & 0x8000;
    const int exponent = int(top & 0x7FFF);
    double value = 0;
    // For the top exponent the leading one is shifted out, and what remains tells infinity from
    // NaN. Otherwise the mantissa is taken as a whole number, 2^63 for 1.0, so 63 is taken off the
    // exponent besides the bias: 16383 - 16383 - 63 = -63 gives 1.0 back. Digits beyond a double's
    // precision are rounded off.
    if (exponent == 0x7FFF)
        value = (mantissa << 1) == 0 ? INFINITY : NAN;
    else
        value = std::ldexp(double(mantissa), exponent - 16383 - 63);
    return negative ? -value : value;
}

// ---- writing ------------------------------------------------------------------------------------

void RecordWriter::put(const QByteArray& Bytes) { m_stream.write(Bytes); }

// The last zero byte is an empty record name. Properties follow directly, and End must close them
// before the next Begin.
void RecordWriter::Begin(const char* ClassName) { put(Signature + ShortString(ClassName) + char(0)); }

// The first zero is an empty property name, which ends the loop in ReadRecord; the second is the
// empty list of children it checks for after that.
void RecordWriter::End() { put(QByteArray(2, '\0')); }

void RecordWriter::name(const char* Name) { put(ShortString(Name)); }

// Takes the narrowest tag that holds the value: 100 goes out in one byte, 200 as vaInt16 with C8
// 00. The reader restores the sign from the width the tag gives.
void RecordWriter::Int(const char* Name, qint64 Value)
{
    name(Name);
    QByteArray bytes;
    if (Value >= -128 && Value <= 127) {
        bytes.append(char(vaInt8));
        AppendLE(bytes, quint64(Value), 1);
    } else if (Value >= -32768 && Value <= 32767) {
        bytes.append(char(vaInt16));
        AppendLE(bytes, quint64(Value), 2);
    } else {
        bytes.append(char(vaInt32));
        AppendLE(bytes, quint64(Value), 4);
    }
    put(bytes);
}

void RecordWriter::Bool(const char* Name, bool Value)
{
    name(Name);
    put(QByteArray(1, char(Value ? vaTrue : vaFalse)));
}

void RecordWriter::text(const QString& Value)
{
    const QByteArray utf8 = Value.toUtf8();
    QByteArray bytes;
    // UTF-16 is used when it takes no more bytes than UTF-8: two Cyrillic letters need four bytes
    // either way and go out as vaWString. The empty text passes this test too (0 >= 0) and is
    // written as vaWString with a count of zero.
    if (utf8.size() >= 2 * Value.size()) {
        bytes.append(char(vaWString));
        AppendLE(bytes, quint64(Value.size()), 4);
        for (QChar ch : Value)
            AppendLE(bytes, ch.unicode(), 2);
    } else if (std::any_of(utf8.begin(), utf8.end(), [](char c) { return quint8(c) >= 0x80; })) {
        // Mixed text such as "café" comes here, 5 bytes against 8. It can't use the two tags
        // below, because the reader decodes those as Latin-1, which agrees with UTF-8 for ASCII
        // alone.
        bytes.append(char(vaUTF8String));
        AppendLE(bytes, quint64(utf8.size()), 4);
        bytes.append(utf8);
    } else if (utf8.size() >= 256) {
        bytes.append(char(vaLString));
        AppendLE(bytes, quint64(utf8.size()), 4);
        bytes.append(utf8);
    } else {
        // ASCII of 1 to 255 bytes, so the length fits its single byte.
        bytes.append(char(vaString));
        bytes.append(char(utf8.size()));
        bytes.append(utf8);
    }
    put(bytes);
}

void RecordWriter::Text(const char* Name, const QString& Value)
{
    name(Name);
    text(Value);
}

void RecordWriter::Ident(const char* Name, const QString& Value)
{
    name(Name);
    // These four words are stored as a bare tag without text. AsIdent gives them back in the
    // spelling used here, so "TRUE" is read as "True".
    const std::pair<const char*, TValueType> bare[] = {{"False", vaFalse}, {"True", vaTrue}, {"Null", vaNull},
                                                       {"nil", vaNil}};
    for (const auto& [word, tag] : bare)
        if (Value.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) {
            put(QByteArray(1, char(tag)));
            return;
        }
    put(char(vaIdent) + ShortString(Value.toUtf8()));
}

// A colour with a name is written as that name, any other as a number, and AsColor accepts both.
// Through qint32 a value with its top bit set goes out negative, 0xFFFFFFFF as -1 in one byte, and
// AsColor turns it back into the same 32 bits.
void RecordWriter::Color(const char* Name, TColor Value)
{
    QString ident;
    if (ColorToIdent(Value, ident))
        Ident(Name, ident);
    else
        Int(Name, qint32(Value));
}

void RecordWriter::Extended(const char* Name, double Value)
{
    name(Name);
    put(char(vaExtended) + DoubleToExtended(Value));
}

void RecordWriter::Binary(const char* Name, const QByteArray& Value)
{
    name(Name);
    QByteArray bytes(1, char(vaBinary));
    AppendLE(bytes, quint64(Value.size()), 4);
    put(bytes + Value);
}

void RecordWriter::Set(const char* Name, const QStringList& Elements)
{
    name(Name);
    QByteArray bytes(1, char(vaSet));
    // An element must not be empty: its lone zero byte would be read as the end of the set, and
    // the rest as properties.
    for (const QString& element : Elements)
        bytes.append(ShortString(element.toUtf8()));
    bytes.append(char(0));
    put(bytes);
}

void RecordWriter::List(const char* Name, const QStringList& Items)
{
    name(Name);
    put(QByteArray(1, char(vaList)));
    // Each item carries its own tag but no name, so one list may mix text forms; the reader
    // accepts all four.
    for (const QString& item : Items)
        text(item);
    put(QByteArray(1, char(vaNull)));
}

// ---- reading ------------------------------------------------------------------------------------

bool Value::IsText() const
{
    return type == vaString || type == vaLString || type == vaWString || type == vaUTF8String;
}

// The clamp asks m_bytes because Bytes has been moved from by then, so m_bytes must stay declared
// before m_pos. A position outside the data becomes its start or its end.
RecordSource::RecordSource(QByteArray Bytes, qint64 Pos) : m_bytes(std::move(Bytes)), m_pos(std::clamp<qint64>(Pos, 0, m_bytes.size())) {}

std::vector<Property> ReadRecord(RecordSource& Source)
{
    Reader reader(Source);
    if (QByteArrayView(reader.Take(Signature.size()), Signature.size()) != Signature)
        InvalidFormat();
    reader.SkipShort(); // the class name: the order of the records says what comes
    reader.SkipShort(); // the record name, always empty
    std::vector<Property> properties;
    // a cell's record holds a handful of properties: room for them at once
    properties.reserve(8);
    // Names and values alternate until an empty name. Order and duplicates are kept as they stand
    // in the stream, and names are not checked here.
    for (QString name = reader.Name(); !name.isEmpty(); name = reader.Name())
        properties.push_back({name, reader.Any()});
    if (reader.Byte() != 0)
        InvalidFormat(); // records of ours have no children
    return properties;
}

namespace {
[[noreturn]] void InvalidValue() { throw EReadError(QStringLiteral("Invalid property value")); }
} // namespace

qint64 AsInt(const Value& V)
{
    if (!V.IsInt())
        InvalidValue();
    return V.integer;
}

bool AsBool(const Value& V)
{
    if (V.type != vaTrue && V.type != vaFalse)
        InvalidValue();
    return V.type == vaTrue;
}

QString AsText(const Value& V)
{
    // An identifier passes as text, but the bare words True, False, Null and nil do not: they come
    // as tags with no text, and AsIdent is the one that spells them out.
    if (!V.IsText() && V.type != vaIdent)
        InvalidValue();
    return V.text;
}

QString AsIdent(const Value& V)
{
    switch (V.type) {
    case vaIdent: return V.text;
    case vaFalse: return QStringLiteral("False");
    case vaTrue: return QStringLiteral("True");
    case vaNull: return QStringLiteral("Null");
    case vaNil: return QStringLiteral("nil");
    default: InvalidValue();
    }
}

TColor AsColor(const Value& V)
{
    // Numbers come first because IdentToColor needs a name; an identifier it doesn't know is an
    // error, not a default colour.
    if (V.IsInt())
        return TColor(quint32(qint32(V.integer)));
    TColor color = 0;
    if (V.type != vaIdent || !IdentToColor(V.text, color))
        InvalidValue();
    return color;
}

double AsReal(const Value& V)
{
    // A whole number is accepted for a real property as well; anything else raises the error from
    // AsInt.
    if (V.type == vaExtended)
        return V.real;
    return double(AsInt(V));
}

void UnknownProperty(const QString& Name)
{
    throw EReadError(QStringLiteral("Property %1 does not exist").arg(Name));
}

} // namespace gridstream
