#include "app/tables/fieldbus/ethernetip/EdsConnections.h"

#include "app/tables/common/TableEditorFrame.h"
#include "platform/core/SysUtils.h"

#include <QRegularExpression>

TConnData::TConnData()
    : ConnIndex(0), DimHeaderTO(0), DimHeaderOT(4), NumClass(4), InstanceTO(30), ConnPointTO(0), InstanceOT(30),
      ConnPointOT(0)
{
}

namespace {

// The place of the first `mark` outside double quotes, -1 when there is none.
qsizetype UnquotedIndex(const QString& text, QChar mark)
{
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'"')
            quoted = !quoted;
        else if (text[i] == mark && !quoted)
            return i;
    }
    return -1;
}

// The text of a line without its comment, trimmed.
QString WithoutComment(const QString& line)
{
    const QString trimmed = Trim(line);
    const qsizetype comment = UnquotedIndex(trimmed, u'$');
    return comment < 0 ? trimmed : Trim(trimmed.left(comment));
}

// The field at the front of an entry: empty when no comma follows it.
QString TakeField(const QString& text)
{
    const qsizetype comma = UnquotedIndex(text, u',');
    return comma < 0 ? QString() : Trim(text.left(comma));
}

// The entry without its front field; kept whole when no comma follows.
QString DropField(const QString& text)
{
    const qsizetype comma = UnquotedIndex(text, u',');
    return comma < 0 ? text : Trim(text.mid(comma + 1));
}

QString PathText(const QString& rest)
{
    const qsizetype comma = UnquotedIndex(rest, u',');
    const qsizetype semicolon = UnquotedIndex(rest, u';');
    QString path;
    if (comma >= 0 && (semicolon < 0 || comma < semicolon))
        path = rest.left(comma);
    else if (semicolon >= 0)
        path = rest.left(semicolon);
    return Trim(path.remove(u'"'));
}

// The place of the first of `marks` from `from` on, -1 when there is none.
qsizetype FindByte(const QList<int>& bytes, qsizetype from, std::initializer_list<int> marks)
{
    for (qsizetype i = from; i < bytes.size(); ++i) {
        for (int mark : marks) {
            if (bytes[i] == mark)
                return i;
        }
    }
    return -1;
}

// The byte after a marker found from `from` on; false when either is missing.
bool ByteAfter(const QList<int>& bytes, qsizetype from, int mark, qsizetype& at)
{
    const qsizetype found = FindByte(bytes, from, {mark});
    if (found < 0 || found + 1 >= bytes.size())
        return false;
    at = found + 1;
    return true;
}

// Instances and connection points of a path that opens with a class segment.
bool DecodePath(const QList<int>& bytes, TConnData& data)
{
    if (bytes.size() < 6 || bytes[0] != 0x20)
        return false;
    qsizetype instanceAt = -1;
    switch (bytes[2]) {
    case 0x24: instanceAt = 3; break;
    case 0x25: instanceAt = 5; break;
    case 0x26: instanceAt = 7; break;
    default: break;
    }
    if (instanceAt >= bytes.size())
        return false;
    const int instance = instanceAt < 0 ? 1 : bytes[instanceAt];
    const qsizetype scanFrom = instanceAt < 0 ? 2 : instanceAt + 1;
    qsizetype at = 0;
    if (!ByteAfter(bytes, scanFrom, 0x2C, at))
        return false;
    data.InstanceOT = quint8(instance);
    data.InstanceTO = quint8(instance);
    data.ConnPointOT = quint8(bytes[at]);
    const qsizetype next = FindByte(bytes, at + 1, {0x24, 0x2C});
    if (next < 0 || next + 1 >= bytes.size())
        return false;
    if (bytes[next] == 0x2C) {
        data.ConnPointTO = quint8(bytes[next + 1]);
        return true;
    }
    data.InstanceTO = quint8(bytes[next + 1]);
    if (!ByteAfter(bytes, next + 2, 0x2C, at))
        return false;
    data.ConnPointTO = quint8(bytes[at]);
    return true;
}

const QRegularExpression& EntryStart()
{
    static const QRegularExpression start(QStringLiteral("^Connection[0-9]+\\s*="),
                                          QRegularExpression::CaseInsensitiveOption);
    return start;
}

} // namespace

QList<int> Connection_Path_Bytes(const QString& path)
{
    QList<int> bytes;
    for (const QString& piece : path.split(u' ', Qt::SkipEmptyParts)) {
        const int value = Typed_Int(QStringLiteral("0x") + Trim(piece));
        if (!Outside(value, 0, 255))
            bytes << value;
    }
    return bytes;
}

bool Decode_Connection_Entry(const QString& ConnStr, TConnData& data)
{
    QString text = DropField(Trim(ConnStr));
    // Bit 31 may be set, so the parameters are read as a 64-bit value and
    // taken as their 32 bits.
    const quint32 parameters = quint32(Typed_Int64(TakeField(text)));
    TConnData found;
    found.DimHeaderOT = quint8((parameters >> 8) & 7);
    found.DimHeaderTO = quint8((parameters >> 12) & 7);
    for (int i = 0; i < 11; ++i)
        text = DropField(text);
    found.ConnName = TakeField(text);
    text = DropField(text);
    found.HelpStr = TakeField(text);
    text = DropField(text);
    if (!DecodePath(Connection_Path_Bytes(PathText(text)), found))
        return false;
    found.NumClass = 0;
    data = found;
    return true;
}

QList<TConnData> Read_EDS_Connections(const QStringList& lines)
{
    QList<TConnData> found;
    bool inSection = false;
    bool inEntry = false;
    QString entry;
    const auto decode = [&] {
        TConnData data;
        if (inEntry && Decode_Connection_Entry(entry, data)) {
            data.ConnIndex = qint32(found.size() + 1);
            found << data;
        }
        entry.clear();
        inEntry = false;
    };
    for (const QString& raw : lines) {
        const QString line = WithoutComment(raw);
        if (line.isEmpty())
            continue;
        if (!inSection) {
            inSection = line.contains(QLatin1String("[Connection Manager]"));
        } else if (line.startsWith(u'[')) {
            decode();
            inSection = line.contains(QLatin1String("[Connection Manager]"));
        } else if (EntryStart().match(line).hasMatch()) {
            decode();
            entry = Trim(line.mid(line.indexOf(u'=') + 1));
            inEntry = true;
        } else if (inEntry) {
            entry += QLatin1Char(' ');
            entry += line;
        }
    }
    decode();
    return found;
}
