// Reading the database reader program's answer: every length is checked
// against what is left, so a cut or malformed answer is an error, never a
// read past the bytes.

#include "platform/office/FileError.h"
#include "platform/office/database/MdbAnswerFormat.h"
#include "platform/office/database/MdbDatabase.h"

#include <QtCore/QLocale>
#include <QtCore/QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::office {

namespace {

using mdbanswer::ColumnKind;
using mdbanswer::Status;

// Raised inside the reading for an answer that cannot be read.
struct MalformedAnswer {};
// Raised inside the reading for an answer past its caps.
struct AnswerTooLarge {};

// What the answer read so far holds, against the caps.
class AnswerSize {
public:
    // A row counts as at least one field, so that rows without columns also use up the cap and
    // cannot pile up without end.
    void row(size_t Columns) { add(fields_, qint64(std::max<size_t>(Columns, 1)), MaxAnswerFields); }
    void text(qsizetype Bytes) { add(text_, Bytes, MaxAnswerText); }

private:
    static void add(qint64& Total, qint64 More, qint64 Cap)
    {
        // Compared with the room left instead of adding first, so the sum cannot overflow. Total
        // never exceeds Cap: with 90 of 100 used, 10 more fit and 11 throw.
        if (More > Cap - Total)
            throw AnswerTooLarge();
        Total += More;
    }
    qint64 fields_ = 0;
    qint64 text_ = 0;
};

// Walks through the answer from front to back. Everything is read through take(), which holds the
// one bounds check. The views it returns point into the caller's bytes, so those must outlive
// them.
class AnswerCursor {
public:
    explicit AnswerCursor(QByteArrayView Bytes) : bytes_(Bytes) {}

    QByteArrayView take(qsizetype Size)
    {
        // With 10 bytes and at_ at 6, take(4) succeeds and take(5) throws without moving.
        if (Size < 0 || Size > bytes_.size() - at_)
            throw MalformedAnswer();
        const QByteArrayView part = bytes_.sliced(at_, Size);
        at_ += Size;
        return part;
    }
    quint8 byte() { return quint8(take(1)[0]); }
    quint32 number() { return qFromLittleEndian<quint32>(take(4).data()); }
    QByteArrayView text(quint32 Limit)
    {
        const quint32 size = number();
        if (size > Limit)
            throw MalformedAnswer();
        return take(qsizetype(size));
    }
    // This limit still includes the four bytes of the length itself; take() then makes the exact
    // check.
    QByteArrayView text() { return text(quint32(bytes_.size() - at_)); }
    bool atEnd() const { return at_ == bytes_.size(); }

private:
    QByteArrayView bytes_;
    qsizetype at_ = 0;
};

// Stored is null or points to eight bytes holding a date's day count. A value that does not fit
// its column's kind is kept as text instead of failing the whole answer.
OleVariant valueOf(ColumnKind Kind, const QString& Text, const char* Stored)
{
    switch (Kind) {
    case ColumnKind::Boolean: return OleVariant(Text != u"0" && !Text.isEmpty());
    case ColumnKind::Number: {
        bool ok = false;
        // The C locale reads "1.5" alike whatever the user's decimal sign is.
        const double v = QLocale::c().toDouble(Text, &ok);
        return ok ? OleVariant(v) : OleVariant(Text);
    }
    case ColumnKind::DateTime:
        if (Stored) {
            const double days = qFromLittleEndian<double>(Stored);
            // An infinite or NaN day count is no date, so the field's text is used.
            if (std::isfinite(days))
                return OleVariant::Date(days);
        }
        return Text;
    case ColumnKind::Text: break;
    }
    return Text;
}

MdbField readField(AnswerCursor& Answer, ColumnKind Kind, AnswerSize& Size)
{
    const quint8 tag = Answer.byte();
    if (tag == mdbanswer::FieldEmpty)
        return {};
    if (tag != mdbanswer::FieldText && tag != mdbanswer::FieldDate)
        throw MalformedAnswer();
    const QByteArrayView bytes = Answer.text();
    Size.text(bytes.size());
    // The tag, not the column's kind, says whether eight more bytes follow. They are taken even if
    // the kind has no use for them, or the next field would start at the wrong byte.
    const char* stored = tag == mdbanswer::FieldDate ? Answer.take(8).data() : nullptr;
    return {valueOf(Kind, QString::fromUtf8(bytes), stored), int(bytes.size())};
}

// Reads the column count, each column's kind and name, the records, each after its own tag, then
// the end tag and the number of records. Every row gets one field per column, which lets callers
// index a row by column.
MdbResult readRows(AnswerCursor& Answer)
{
    const quint32 count = Answer.number();
    if (count > mdbanswer::MaxColumns)
        throw MalformedAnswer();
    MdbResult result;
    AnswerSize size;
    std::vector<ColumnKind> kinds;
    for (quint32 i = 0; i < count; ++i) {
        const quint8 kind = Answer.byte();
        if (kind > quint8(ColumnKind::DateTime))
            throw MalformedAnswer();
        kinds.push_back(ColumnKind(kind));
        const QByteArrayView name = Answer.text();
        size.text(name.size());
        result.Names << QString::fromUtf8(name);
    }
    // Each turn uses up at least the tag byte, so an answer cut before its end tag runs out of
    // bytes and throws instead of looping.
    for (quint8 tag = Answer.byte(); tag != quint8(mdbanswer::EndTag); tag = Answer.byte()) {
        if (tag != quint8(mdbanswer::RecordTag))
            throw MalformedAnswer();
        // Counted before the row is read, so a row past the cap is refused before its fields are
        // stored.
        size.row(kinds.size());
        std::vector<MdbField> row;
        row.reserve(kinds.size());
        for (const ColumnKind kind : kinds)
            row.push_back(readField(Answer, kind, size));
        result.Rows.push_back(std::move(row));
    }
    // The closing count must match the rows read: three records have to be followed by a 3.
    if (Answer.number() != result.Rows.size())
        throw MalformedAnswer();
    return result;
}

QString failureReason(Status S, const QString& Detail, const QString& Sql)
{
    switch (S) {
    case Status::NoDatabase: return QStringLiteral("not an Access database");
    case Status::CatalogDamaged: return QStringLiteral("the database's catalog is damaged");
    // Both texts go in with one arg call, so a "%2" within the SQL is left alone and not replaced
    // by the detail.
    case Status::QueryFailed: return QStringLiteral("the query \"%1\" failed: %2").arg(Sql, Detail);
    case Status::FieldTooLong: return QStringLiteral("%1, more than the database reader takes").arg(Detail);
    case Status::FieldUndecodable: return Detail;
    case Status::Damaged:
    case Status::Rows: break;
    }
    return MdbDamagedReason();
}

} // namespace

QString MdbDamagedReason() { return QStringLiteral("the database is damaged or not an Access database"); }

MdbResult ReadMdbAnswer(QByteArrayView Bytes, const QString& Path, const QString& Sql)
{
    // The two local exceptions end here and become file errors that name Path. The error thrown
    // for a failure status is neither of them and passes through.
    try {
        AnswerCursor answer(Bytes);
        if (std::memcmp(answer.take(4).data(), mdbanswer::Magic, 4) != 0 || answer.byte() != mdbanswer::Version)
            throw MalformedAnswer();
        const quint8 status = answer.byte();
        if (status > quint8(Status::FieldUndecodable))
            throw MalformedAnswer();
        if (Status(status) == Status::Rows) {
            MdbResult result = readRows(answer);
            // Bytes left over after a complete answer make it malformed too.
            if (!answer.atEnd())
                throw MalformedAnswer();
            return result;
        }
        const QString detail = QString::fromUtf8(answer.text(mdbanswer::MaxDetail));
        if (!answer.atEnd())
            throw MalformedAnswer();
        ThrowFileError(Path, failureReason(Status(status), detail, Sql));
    } catch (const MalformedAnswer&) {
        ThrowFileError(Path, MdbDamagedReason());
    } catch (const AnswerTooLarge&) {
        ThrowFileError(Path, MdbTooLargeReason());
    }
}

QString MdbTooLargeReason()
{
    // The shift turns bytes into MiB: 67108864 would show as 64.
    return QStringLiteral("the answer to the query is too large (more than %1 fields or %2 MiB of text)")
        .arg(MaxAnswerFields)
        .arg(MaxAnswerText >> 20);
}

} // namespace platform::office
