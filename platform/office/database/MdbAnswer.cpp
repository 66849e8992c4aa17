// Reading the database reader program's answer: every length is checked
// against what is left, so a cut or malformed answer is an error, never a
// read past the bytes.

#include "platform/office/FileError.h"
#include "platform/office/database/MdbAnswerFormat.h"
#include "platform/office/database/MdbDatabase.h"

#include <QtCore/QLocale>
#include <QtCore/QtEndian>

#include <cmath>
#include <cstring>

namespace platform::office {

namespace {

using mdbanswer::ColumnKind;
using mdbanswer::Status;

// Raised inside the reading for an answer that cannot be read.
struct MalformedAnswer {};

class AnswerCursor {
public:
    explicit AnswerCursor(QByteArrayView Bytes) : bytes_(Bytes) {}

    QByteArrayView take(qsizetype Size)
    {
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
    QByteArrayView text() { return text(quint32(bytes_.size() - at_)); }
    bool atEnd() const { return at_ == bytes_.size(); }

private:
    QByteArrayView bytes_;
    qsizetype at_ = 0;
};

OleVariant valueOf(ColumnKind Kind, const QString& Text, const char* Stored)
{
    switch (Kind) {
    case ColumnKind::Boolean: return OleVariant(Text != u"0" && !Text.isEmpty());
    case ColumnKind::Number: {
        bool ok = false;
        const double v = QLocale::c().toDouble(Text, &ok);
        return ok ? OleVariant(v) : OleVariant(Text);
    }
    case ColumnKind::DateTime:
        if (Stored) {
            const double days = qFromLittleEndian<double>(Stored);
            if (std::isfinite(days))
                return OleVariant::Date(days);
        }
        return Text;
    case ColumnKind::Text: break;
    }
    return Text;
}

MdbField readField(AnswerCursor& Answer, ColumnKind Kind)
{
    const quint8 tag = Answer.byte();
    if (tag == mdbanswer::FieldEmpty)
        return {};
    if (tag != mdbanswer::FieldText && tag != mdbanswer::FieldDate)
        throw MalformedAnswer();
    const QByteArrayView bytes = Answer.text();
    const char* stored = tag == mdbanswer::FieldDate ? Answer.take(8).data() : nullptr;
    return {valueOf(Kind, QString::fromUtf8(bytes), stored), int(bytes.size())};
}

MdbResult readRows(AnswerCursor& Answer)
{
    const quint32 count = Answer.number();
    if (count > mdbanswer::MaxColumns)
        throw MalformedAnswer();
    MdbResult result;
    std::vector<ColumnKind> kinds;
    for (quint32 i = 0; i < count; ++i) {
        const quint8 kind = Answer.byte();
        if (kind > quint8(ColumnKind::DateTime))
            throw MalformedAnswer();
        kinds.push_back(ColumnKind(kind));
        result.Names << QString::fromUtf8(Answer.text());
    }
    for (quint8 tag = Answer.byte(); tag != quint8(mdbanswer::EndTag); tag = Answer.byte()) {
        if (tag != quint8(mdbanswer::RecordTag))
            throw MalformedAnswer();
        std::vector<MdbField> row;
        row.reserve(kinds.size());
        for (const ColumnKind kind : kinds)
            row.push_back(readField(Answer, kind));
        result.Rows.push_back(std::move(row));
    }
    if (Answer.number() != result.Rows.size())
        throw MalformedAnswer();
    return result;
}

QString failureReason(Status S, const QString& Detail, const QString& Sql)
{
    switch (S) {
    case Status::NoDatabase: return QStringLiteral("not an Access database");
    case Status::CatalogDamaged: return QStringLiteral("the database's catalog is damaged");
    case Status::QueryFailed: return QStringLiteral("the query \"%1\" failed: %2").arg(Sql, Detail);
    case Status::Damaged:
    case Status::Rows: break;
    }
    return MdbDamagedReason();
}

} // namespace

QString MdbDamagedReason() { return QStringLiteral("the database is damaged or not an Access database"); }

MdbResult ReadMdbAnswer(QByteArrayView Bytes, const QString& Path, const QString& Sql)
{
    try {
        AnswerCursor answer(Bytes);
        if (std::memcmp(answer.take(4).data(), mdbanswer::Magic, 4) != 0 || answer.byte() != mdbanswer::Version)
            throw MalformedAnswer();
        const quint8 status = answer.byte();
        if (status > quint8(Status::Damaged))
            throw MalformedAnswer();
        if (Status(status) == Status::Rows) {
            MdbResult result = readRows(answer);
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
    }
}

} // namespace platform::office
