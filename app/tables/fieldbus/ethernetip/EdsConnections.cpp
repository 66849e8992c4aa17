#include "app/tables/fieldbus/ethernetip/EdsConnections.h"

#include "app/tables/common/TableEditorFrame.h"
#include "platform/core/text/SysUtils.h"

#include <QRegularExpression>

#include <algorithm>

TConnData::TConnData()
    : ConnIndex(0), DimHeaderTO(0), DimHeaderOT(4), NumClass(4), InstanceTO(30), ConnPointTO(0), InstanceOT(30),
      ConnPointOT(0)
{
}

namespace {

// The place of the first `mark` outside double quotes, -1 when there is none.
// Inside a string a backslash escapes the character after it, so `\"` is a
// quote in the string and `\\` a backslash, as EDS strings write them.
qsizetype UnquotedIndex(const QString& text, QChar mark)
{
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (quoted && text[i] == u'\\')
            ++i;
        else if (text[i] == u'"')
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

// One piece of a connection path: a byte, or the default value of the
// parameter that a "[ParamN]" piece names.
struct PathItem {
    qint64 value = 0;
    bool parameter = false;
};

// The pieces of a path text: blank-separated hexadecimal bytes, pieces that
// are no byte skipped; false when a named parameter has no default.
bool PathItems(const QString& path, const TEdsParamDefaults& params, QList<PathItem>& items)
{
    static const QRegularExpression reference(QStringLiteral("^\\[Param([0-9]{1,9})\\]$"),
                                              QRegularExpression::CaseInsensitiveOption);
    for (const QString& raw : path.split(u' ', Qt::SkipEmptyParts)) {
        const QString piece = Trim(raw);
        const QRegularExpressionMatch match =
            piece.startsWith(u'[') ? reference.match(piece) : QRegularExpressionMatch();
        if (match.hasMatch()) {
            const auto found = params.constFind(match.captured(1).toInt());
            if (found == params.cend())
                return false;
            items << PathItem{*found, true};
            continue;
        }
        const int value = Typed_Hex_Int(QStringLiteral("0x") + piece);
        if (!Outside(value, 0, 255))
            items << PathItem{value, false};
    }
    return true;
}

constexpr int ClassSegment = 0x20;    // 20 8-bit, 21 16-bit, 22 32-bit
constexpr int InstanceSegment = 0x24; // 24 8-bit, 25 16-bit, 26 32-bit
constexpr int PointSegment = 0x2C;    // 2C 8-bit, 2D 16-bit, 2E 32-bit
constexpr int DataSegment = 0x80;     // word count, then the words

// One segment of a path: its logical type (the segment byte without its
// format bits; -1 for a segment of another kind) and its value. A segment
// the walk cannot read (the path ends inside it, its value is too wide for
// it, or its kind has a length the walk does not know) is `unreadable`.
struct PathSegment {
    int family = -1;
    quint32 value = 0;
    bool unreadable = false;
};

// The value of a logical segment whose value bytes start at `from`, low byte
// first, or the parameter standing for the whole value; `next` is the place
// after it. False when it is cut short or its value too wide for it.
bool ReadSegmentValue(const QList<PathItem>& items, qsizetype from, int width, quint32& value, qsizetype& next)
{
    if (from >= items.size())
        return false;
    if (items[from].parameter) {
        const quint64 widest = (quint64(1) << (8 * width)) - 1;
        if (items[from].value < 0 || quint64(items[from].value) > widest)
            return false;
        value = quint32(items[from].value);
        next = from + 1;
        return true;
    }
    if (from + width > items.size())
        return false;
    quint32 v = 0;
    for (int i = 0; i < width; ++i) {
        if (items[from + i].parameter)
            return false;
        v |= quint32(items[from + i].value) << (8 * i);
    }
    value = v;
    next = from + width;
    return true;
}

// The segments of a path, walked one after the other: each logical segment's
// byte, its pad byte when it is 16 or 32 bits wide, then its value, so that no
// value byte is ever taken for a segment. The walk ends at the end of the path
// or after the first unreadable segment, since nothing after it can be placed.
QList<PathSegment> PathSegments(const QList<PathItem>& items)
{
    const PathSegment unreadable{-1, 0, true};
    QList<PathSegment> segments;
    qsizetype at = 0;
    while (at < items.size()) {
        const int type = items[at].parameter ? -1 : int(items[at].value);
        const int format = type & 3;
        if (type == DataSegment && at + 1 < items.size() && !items[at + 1].parameter) {
            segments << PathSegment{};
            at += 2 + 2 * items[at + 1].value;
        } else if (type < 0 || (type & 0xE0) != 0x20 || format == 3 || (type & 0x1C) >= 0x14) {
            segments << unreadable; // no logical segment of a known length
        } else {
            const int width = 1 << format;
            PathSegment segment{type & ~3, 0, false};
            // A pad byte is a byte, never a parameter's value.
            const bool padded = width == 1 || (at + 1 < items.size() && !items[at + 1].parameter);
            segment.unreadable =
                !padded || !ReadSegmentValue(items, at + (width > 1 ? 2 : 1), width, segment.value, at);
            segments << segment;
        }
        if (segments.last().unreadable)
            break;
    }
    return segments;
}

constexpr qsizetype NoSegment = -1;
constexpr qsizetype CutSegment = -2;

// The place of the next segment of one of the families from `from` on;
// `NoSegment` when the path ends without one, `CutSegment` when the walk
// reaches an unreadable segment first.
qsizetype FindSegment(const QList<PathSegment>& segments, qsizetype from, std::initializer_list<int> families)
{
    for (qsizetype i = from; i < segments.size(); ++i) {
        if (segments[i].unreadable)
            return CutSegment;
        if (std::find(families.begin(), families.end(), segments[i].family) != families.end())
            return i;
    }
    return NoSegment;
}

// The connection points of a path that names them by connection point
// segments, from `from` on: an instance segment after the first point is the
// T > O instance, whose point follows it.
bool ReadPointSegments(const QList<PathSegment>& segments, qsizetype from, TConnData& found)
{
    const qsizetype first = FindSegment(segments, from, {PointSegment});
    if (first < 0)
        return false;
    found.ConnPointOT = found.ConnPointTO = segments[first].value;
    const qsizetype at = FindSegment(segments, first + 1, {InstanceSegment, PointSegment});
    if (at == NoSegment)
        return true;
    if (at == CutSegment)
        return false;
    if (segments[at].family == PointSegment) {
        found.ConnPointTO = segments[at].value;
        return true;
    }
    found.InstanceTO = segments[at].value;
    const qsizetype point = FindSegment(segments, at + 1, {PointSegment});
    if (point < 0)
        return false;
    found.ConnPointTO = segments[point].value;
    return true;
}

// The connection points of a path that names them by instance segments after
// the configuration instance, as adapters may write them for the Assembly
// class, where an instance and a connection point are one number: O > T
// first, then T > O.
bool ReadInstancesAsPoints(const QList<PathSegment>& segments, qsizetype from, TConnData& found)
{
    const qsizetype first = FindSegment(segments, from, {InstanceSegment});
    if (first < 0)
        return false;
    found.ConnPointOT = found.ConnPointTO = segments[first].value;
    const qsizetype second = FindSegment(segments, first + 1, {InstanceSegment});
    if (second == CutSegment)
        return false;
    if (second >= 0)
        found.ConnPointTO = segments[second].value;
    return true;
}

// Instances and connection points of a path that opens with an 8-bit class
// segment. Which rule names the points is decided on the segments after the
// configuration instance, never on their value bytes.
bool DecodePath(const QList<PathItem>& items, TConnData& data)
{
    if (items.size() < 6 || items[0].parameter || items[0].value != ClassSegment)
        return false;
    const QList<PathSegment> segments = PathSegments(items);
    if (segments.size() < 2 || segments[0].unreadable)
        return false;
    const bool configInstance = segments[1].family == InstanceSegment;
    if (segments[1].unreadable && configInstance)
        return false;
    TConnData found = data;
    found.InstanceOT = found.InstanceTO = configInstance ? segments[1].value : 1;
    const qsizetype next = configInstance ? 2 : 1;
    const qsizetype point = FindSegment(segments, next, {PointSegment});
    if (point == CutSegment)
        return false;
    if (point >= 0 ? !ReadPointSegments(segments, next, found)
                   : !configInstance || !ReadInstancesAsPoints(segments, next, found))
        return false;
    data = found;
    return true;
}

// The fields of an entry up to its closing ";", split at commas; quoted text
// is kept whole.
QStringList EntryFields(const QString& text)
{
    const qsizetype end = UnquotedIndex(text, u';');
    QString rest = end < 0 ? text : text.left(end);
    QStringList fields;
    for (qsizetype comma = UnquotedIndex(rest, u','); comma >= 0; comma = UnquotedIndex(rest, u',')) {
        fields << Trim(rest.left(comma));
        rest = rest.mid(comma + 1);
    }
    fields << Trim(rest);
    return fields;
}

// One "<Keyword><n> = ..." entry of a section, its lines joined.
struct SectionEntry {
    int number = 0;
    QString text;
};

// The entries of every section whose header line contains `section`.
// Whether the line starts the section: it holds the section's bracketed
// name, or it is a bracketed name that is the section's once the blanks
// inside its brackets are cut.
bool StartsSection(const QString& line, const QString& section)
{
    if (line.contains(section))
        return true;
    const qsizetype close = line.indexOf(u']');
    return line.startsWith(u'[') && close > 0 &&
           QString(u'[' + Trim(line.mid(1, close - 1)) + u']') == section;
}

QList<SectionEntry> SectionEntries(const QStringList& lines, const QString& section, const QString& keyword)
{
    const QRegularExpression start(QStringLiteral("^") + keyword + QStringLiteral("([0-9]{1,9})\\s*="),
                                   QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression bare(QStringLiteral("^") + keyword + QStringLiteral("[0-9]{1,9}$"),
                                  QRegularExpression::CaseInsensitiveOption);
    QList<SectionEntry> entries;
    bool inSection = false;
    bool inEntry = false;
    // A keyword alone on its line, whose "=" may stand on the next one.
    QString keywordLine;
    for (const QString& raw : lines) {
        QString line = WithoutComment(raw);
        if (line.isEmpty())
            continue;
        if (!keywordLine.isEmpty()) {
            if (line.startsWith(u'='))
                line.prepend(keywordLine);
            else if (inEntry)
                entries.last().text += QLatin1Char(' ') + keywordLine;
            keywordLine.clear();
        }
        if (line.startsWith(u'[') || !inSection) {
            inSection = StartsSection(line, section);
            inEntry = false;
            continue;
        }
        if (bare.match(line).hasMatch()) {
            keywordLine = line;
            continue;
        }
        const QRegularExpressionMatch match = start.match(line);
        if (match.hasMatch()) {
            entries << SectionEntry{match.captured(1).toInt(), Trim(line.mid(line.indexOf(u'=') + 1))};
            inEntry = true;
        } else if (inEntry) {
            entries.last().text += QLatin1Char(' ') + line;
        }
    }
    if (!keywordLine.isEmpty() && inEntry)
        entries.last().text += QLatin1Char(' ') + keywordLine;
    return entries;
}

} // namespace

bool Decode_Connection_Entry(const QString& ConnStr, TConnData& data, const TEdsParamDefaults& params)
{
    QString text = DropField(Trim(ConnStr));
    // Bit 31 may be set, so the parameters are read as a 64-bit value and
    // taken as their 32 bits.
    const quint32 parameters = quint32(Typed_Hex_Int64(TakeField(text)));
    TConnData found;
    found.DimHeaderOT = quint8((parameters >> 8) & 7);
    found.DimHeaderTO = quint8((parameters >> 12) & 7);
    for (int i = 0; i < 11; ++i)
        text = DropField(text);
    found.ConnName = TakeField(text);
    text = DropField(text);
    found.HelpStr = TakeField(text);
    text = DropField(text);
    QList<PathItem> items;
    if (!PathItems(PathText(text), params, items) || !DecodePath(items, found))
        return false;
    found.NumClass = 0;
    data = found;
    return true;
}

TEdsParamDefaults Read_EDS_Param_Defaults(const QStringList& lines)
{
    // reserved, link path size, link path, descriptor, data type, data size,
    // name, units, help, minimum, maximum, default, ...
    constexpr int DefaultField = 11;
    TEdsParamDefaults defaults;
    for (const SectionEntry& entry : SectionEntries(lines, QStringLiteral("[Params]"), QStringLiteral("Param"))) {
        const QStringList fields = EntryFields(entry.text);
        if (fields.size() <= DefaultField)
            continue;
        const qint64 value = Typed_Hex_Int64(fields[DefaultField], -1);
        if (value >= 0)
            defaults.insert(entry.number, value);
    }
    return defaults;
}

QList<TConnData> Read_EDS_Connections(const QStringList& lines)
{
    const TEdsParamDefaults params = Read_EDS_Param_Defaults(lines);
    QList<TConnData> found;
    for (const SectionEntry& entry :
         SectionEntries(lines, QStringLiteral("[Connection Manager]"), QStringLiteral("Connection"))) {
        TConnData data;
        if (Decode_Connection_Entry(entry.text, data, params)) {
            data.ConnIndex = qint32(found.size() + 1);
            found << data;
        }
    }
    return found;
}
