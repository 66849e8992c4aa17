/*
 * Encodes and decodes cell text for the clipboard, HTML and delimited files. Quoted fields share
 * one fallback: where a quoted form could not bring a text back, QuoteLiteralField marks the field
 * with a leading CR LF, and TakeLiteralField recognises it with a test the caller supplies. The
 * clipboard reader is a single scan, ScanClipboardText, which yields the fields and, on request,
 * the place where each line begins, so both public readers count lines alike. Nothing is
 * remembered between calls.
 */
#include "grid/foundation/util/ExUtilClipboard.h"

#include "grid/foundation/util/ExUtilCase.h"
#include "platform/core/text/CodePages.h"
#include "platform/core/text/Format.h"

#include <algorithm>

namespace {

constexpr QChar CR = u'\r';
constexpr QChar LF = u'\n';
constexpr QChar VerticalTab = QChar(11);

const QString DocType = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">");
const QString DocumentOpening =
    QStringLiteral("<html><head><META http-equiv=Content-Type content=\"text/html; charset=iso-8859-1\"></head>"
                   "<body><!--StartFragment-->");
const QString DocumentClosing = QStringLiteral("<!--EndFragment--></body></html>");
// Characters in the header built below: 13 for the version line, then 20, 18, 24 and 22 for the
// four offset lines, 97 together. Changing a label or the number of digits means changing this
// too.
constexpr int HeaderLength = 97;

QString headerLine(const char* label, int offset)
{
    // Eight digits with leading zeros keep the length of the line independent of the offset, which
    // is what allows HeaderLength to be a constant.
    return Format(QStringLiteral("%s%.8d"), {label, offset}) + QStringLiteral("\r\n");
}

} // namespace

void BuildClipboardHtml(QString& Html)
{
    // Html must still be the bare fragment while the sizes are taken; it is overwritten only at
    // the end. The fragment's offsets point just past the opening marker and at the closing one.
    const int fragmentStart = HeaderLength + DocType.size() + DocumentOpening.size();
    const int fragmentEnd = fragmentStart + Html.size();
    const int documentEnd = fragmentEnd + DocumentClosing.size();
    const QString header = QStringLiteral("Version:1.0\r\n") + headerLine("StartHTML:", HeaderLength)
                           + headerLine("EndHTML:", documentEnd) + headerLine("StartFragment:", fragmentStart)
                           + headerLine("EndFragment:", fragmentEnd);
    Html = header + DocType + DocumentOpening + Html + DocumentClosing;
}

QString LineBreaksToEscapes(const QString& Text)
{
    QString result;
    for (QChar c : Text) {
        // The CR alone carries the break, so CR LF gives one escape and a lone LF disappears.
        if (c == CR)
            result += QStringLiteral("\\n");
        else if (c != LF)
            result += c;
    }
    return result;
}

QString EscapesToLineBreaks(const QString& Text)
{
    QString result(Text);
    return result.replace(QStringLiteral("\\n"), QString(CR));
}

namespace {

const QString LiteralMark = QStringLiteral("\r\n");

} // namespace

QString QuoteLiteralField(const QString& Text)
{
    return u'"' + LiteralMark + DoubleEmbeddedQuotes(Text) + u'"';
}

bool HoldsVerticalTab(QStringView Text) { return Text.contains(VerticalTab); }

bool TakeLiteralField(QString& Field, bool (*OnlyLiteral)(QStringView))
{
    // The mark alone proves nothing, since an ordinary quoted field may begin with a raw CR LF
    // too; the remainder must also pass the caller's test. startsWith comes first because sliced
    // needs at least two characters.
    if (!Field.startsWith(LiteralMark) || !OnlyLiteral(QStringView(Field).sliced(LiteralMark.size())))
        return false;
    Field.remove(0, LiteralMark.size());
    return true;
}

QString QuoteClipboardField(const QString& Text)
{
    // A character 11 alone does not call for quotes, because the reader converts it only in quoted
    // fields. Nor does a quote further inside: a"b is written as it stands.
    const bool quoted = Text.startsWith(u'"') || Text.contains(u'\t') || Text.contains(CR) || Text.contains(LF);
    if (!quoted)
        return Text;
    if (Text.contains(VerticalTab))
        return QuoteLiteralField(Text);
    return u'"' + DoubleEmbeddedQuotes(Text) + u'"';
}

namespace {

bool EndsClipboardField(QStringView Text, qsizetype At)
{
    return At >= Text.size() || Text[At] == u'\t' || Text[At] == CR || Text[At] == LF;
}

// Where the quote closing a field that opens at Start is, or -1 when the
// field is not a quoted one.
qsizetype ClosingClipboardQuote(QStringView Text, qsizetype Start)
{
    // In "a""b" the pair at 2 and 3 is skipped and 5 is returned. A single quote followed by other
    // text, as in "a"b, makes the field an unquoted one, whose quotes are kept as characters.
    for (qsizetype i = Start + 1; i < Text.size(); ++i) {
        if (Text[i] != u'"')
            continue;
        if (i + 1 < Text.size() && Text[i + 1] == u'"') {
            ++i;
            continue;
        }
        return EndsClipboardField(Text, i + 1) ? i : -1;
    }
    return -1;
}

} // namespace

namespace {

// Reads the text field by field; Starts gets the place where each line
// begins.
QList<QStringList> ScanClipboardText(const QString& Text, QList<qsizetype>* Starts)
{
    // There is at least one line with one field, so an empty text gives a single empty field
    // rather than an empty list.
    QList<QStringList> lines(1);
    if (Starts)
        Starts->append(0);
    qsizetype i = 0;
    const qsizetype n = Text.size();
    while (true) {
        QString field;
        const qsizetype close = i < n && Text[i] == u'"' ? ClosingClipboardQuote(Text, i) : -1;
        if (close >= 0) {
            field = Text.mid(i + 1, close - i - 1);
            field.replace(QStringLiteral("\"\""), QStringLiteral("\""));
            // The order matters: TakeLiteralField strips its mark and ends the test, so a literal
            // field keeps its characters 11. A raw break shows that breaks were not encoded as
            // character 11, so those characters belong to the text.
            if (!TakeLiteralField(field, HoldsVerticalTab) && !field.contains(CR) && !field.contains(LF))
                VerticalTabsToCrLf(field);
            i = close + 1;
        } else {
            const qsizetype start = i;
            while (!EndsClipboardField(Text, i))
                ++i;
            field = Text.mid(start, i - start);
        }
        lines.back().append(field);
        // The end is tested only after a field has been added, so a trailing TAB yields an empty
        // last field and a trailing break an empty last line.
        if (i >= n)
            return lines;
        if (Text[i] == u'\t') {
            ++i;
            continue;
        }
        // Only a CR or LF can stand here, as a field stops at a TAB, a break or the end. CR LF is
        // passed as one break.
        i += Text[i] == CR && i + 1 < n && Text[i + 1] == LF ? 2 : 1;
        lines.append(QStringList());
        if (Starts)
            Starts->append(i);
    }
}

} // namespace

QList<QStringList> SplitClipboardText(const QString& Text) { return ScanClipboardText(Text, nullptr); }

QString ClipboardTextLines(const QString& Text, int First, int Count)
{
    QList<qsizetype> starts;
    ScanClipboardText(Text, &starts);
    const auto at = [&](int Line) { return Line < starts.size() ? starts[Line] : Text.size(); };
    const qsizetype from = at(std::max(First, 0));
    return Text.mid(from, std::max<qsizetype>(at(std::max(First, 0) + std::max(Count, 0)) - from, 0));
}

void QuoteCellForExport(QString& Text)
{
    Text.replace(QStringLiteral("\r\n"), QString(VerticalTab));
    Text = u'"' + Text + u'"';
}

void VerticalTabsToCrLf(QString& Text)
{
    if (Text.contains(VerticalTab))
        Text.replace(VerticalTab, QStringLiteral("\r\n"));
}

void CrToTilde(QString& Text)
{
    Text.remove(LF);
    Text.replace(CR, u'~');
}

void TildeToCrLf(QString& Text)
{
    // Only a text that is "^" as a whole stands for empty; within a longer text the character is
    // kept.
    if (Text == QStringLiteral("^"))
        Text.clear();
    else
        Text.replace(u'~', QStringLiteral("\r\n"));
}

bool NeedsLiteralTildeForm(QStringView Text)
{
    if (Text == u"^")
        return true;
    const qsizetype n = Text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = Text[i];
        // The neighbours are tested so that a CR LF passes. A lone CR would come back as a pair,
        // and a lone LF not at all.
        if (c == u'~' || (c == CR && (i + 1 == n || Text[i + 1] != LF)) || (c == LF && (i == 0 || Text[i - 1] != CR)))
            return true;
    }
    return false;
}

namespace {

constexpr QChar Escape = QChar(27);
// Starts the escaped form; a text in the character form never holds Escape.
const QString EscapedMark = QString(QChar(8)) + Escape;

QString CharacterBreaks(const QString& Text)
{
    // Without a break nothing is mapped, so the TABs of a one-line text stay as they are.
    if (!Text.contains(CR) && !Text.contains(LF))
        return Text;
    QString result(Text);
    for (QChar& c : result) {
        if (c == CR)
            c = QChar(9);
        else if (c == LF)
            c = QChar(8);
        else if (c.unicode() == 0)
            c = QChar(1);
    }
    return result;
}

QString CharacterBreaksBack(const QString& Text)
{
    QString result(Text);
    // Character 8 stands for LF and is also the sign that the mapping was applied; without it a
    // character 9 is an ordinary TAB.
    if (result.contains(QChar(8))) {
        for (QChar& c : result) {
            if (c.unicode() == 9)
                c = CR;
            else if (c.unicode() == 8)
                c = LF;
            else if (c.unicode() == 1)
                c = QChar(0);
        }
    }
    return result;
}

QString EscapedBreaks(const QString& Text)
{
    QString result = EscapedMark;
    for (QChar c : Text) {
        // The literal for character 0 is split in two because the hexadecimal escape would
        // otherwise take the following 0 as one more digit.
        if (c == CR)
            result += QStringLiteral("\x1Br");
        else if (c == LF)
            result += QStringLiteral("\x1Bn");
        else if (c.unicode() == 0)
            result += QStringLiteral("\x1B" "0");
        else if (c == Escape)
            result += QStringLiteral("\x1B\x1B");
        else
            result += c;
    }
    return result;
}

QString EscapedBreaksBack(QStringView Text)
{
    QString result;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        // An Escape at the very end has no code after it and is copied. A code other than r, n or
        // 0 stands for itself, which is how a doubled Escape becomes one.
        if (Text[i] != Escape || i + 1 >= Text.size()) {
            result += Text[i];
            continue;
        }
        const QChar code = Text[++i];
        result += code == u'r' ? CR : code == u'n' ? LF : code == u'0' ? QChar(0) : code;
    }
    return result;
}

} // namespace

QString EncodeBreaksForFile(const QString& Text)
{
    const QString characters = CharacterBreaks(Text);
    // The short form is used only if decoding it returns the text: a CR LF passes, but a lone CR
    // becomes a character 9 with no character 8 to trigger the decoding. Texts with Escape are
    // kept out even if they would pass, since LF followed by Escape would turn into 8 and 27, the
    // mark of the escaped form.
    if (!Text.contains(Escape) && CharacterBreaksBack(characters) == Text)
        return characters;
    return EscapedBreaks(Text);
}

QString DecodeBreaksFromFile(const QString& Text, bool MultiLine)
{
    QString result = Text.startsWith(EscapedMark) ? EscapedBreaksBack(QStringView(Text).sliced(2))
                                                  : CharacterBreaksBack(Text);
    if (MultiLine)
        return result;
    return TakeFirstLine(result, false);
}

QString LineBreaksToHtml(const QString& Text)
{
    QString result(Text);
    return result.replace(CR, QStringLiteral("<br>"));
}

QString SpacesToNbsp(const QString& Text)
{
    QString result(Text);
    // Blanks inside tags are replaced as well, so markup has to be added after this call.
    return result.replace(u' ', QStringLiteral("&nbsp;"));
}

QString TakeFirstLine(QString& Source, bool KeepRest)
{
    const int cr = Source.indexOf(CR);
    if (cr < 0) {
        QString line = Source;
        Source.clear();
        return line;
    }
    const QString line = Source.left(cr);
    // For a, CR LF, b the CR is at 1 and the rest starts at 3; after a lone CR it would start at
    // 2.
    const int restStart = cr + 1 < Source.size() && Source[cr + 1] == LF ? cr + 2 : cr + 1;
    if (KeepRest)
        Source.remove(0, restStart);
    else
        Source.clear();
    return line;
}

int CountTextLines(const QString& Text, bool MultiLine)
{
    // Counts CRs alone, in step with TakeFirstLine: a lone LF adds no line, and an empty text
    // still has one.
    return MultiLine ? 1 + static_cast<int>(Text.count(CR)) : 1;
}

void CrLfToLf(QString& Text)
{
    Text.replace(QStringLiteral("\r\n"), QString(LF));
}

QString RemoveCarriageReturns(const QString& Text)
{
    QString result(Text);
    return result.remove(CR);
}

QString CrToLf(const QString& Text)
{
    QString result(Text);
    return result.replace(CR, LF);
}

QString DoubleEmbeddedQuotes(const QString& Text)
{
    if (!Text.contains(u'"'))
        return Text;
    QString result(Text);
    return result.replace(u'"', QStringLiteral("\"\""));
}

QString CollapseDoubledChar(QChar Ch, const QString& Text)
{
    if (!Text.contains(Ch))
        return Text;
    QString result;
    for (int i = 0; i < Text.size(); ++i) {
        result += Text[i];
        // Skipping the second of a pair keeps it from starting another pair: three in a row give
        // two, and so do four.
        if (Text[i] == Ch && i + 1 < Text.size() && Text[i + 1] == Ch)
            ++i;
    }
    return result;
}

int FindClosingQuote(QChar Quote, QStringView Text, int& Index)
{
    Index = 0;
    int run = 0;
    for (int pos = 1; pos <= Text.size(); ++pos) {
        // The text is read as starting behind the opening quote. An even run of quotes is doubled
        // ones; an odd run ends with the closing quote, which shows only at the next character,
        // hence pos - 1. In a""b",c the run at 2 and 3 is passed and 5 is returned. A quote that
        // is the last character closes the field whatever the run.
        if (Text[pos - 1] == Quote) {
            if (pos == Text.size()) {
                Index = pos;
                break;
            }
            ++run;
        } else if (run % 2 == 1) {
            Index = pos - 1;
            break;
        } else {
            run = 0;
        }
    }
    return Index;
}

int CountClosingQuotes(QChar Quote, const QString& Text)
{
    QString rest = Text;
    int count = 0;
    int pos = 0;
    // Each round cuts the text just behind the quote found, at a position above 0, so the loop
    // ends. The remainder is again read as the inside of a field: a",b" counts 2.
    while (FindClosingQuote(Quote, rest, pos) > 0) {
        ++count;
        rest.remove(0, pos);
    }
    return count;
}

void AnsiToOemText(QString& Text)
{
    Text = StringFromAnsi(OemFromString(Text));
}

void OemToAnsiText(QString& Text)
{
    Text = StringFromOem(AnsiFromString(Text));
}

QString ColorToHtmlHex(TColor Color)
{
    const auto hex = [](quint32 byte) { return QStringLiteral("%1").arg(byte & 0xFF, 2, 16, QChar(u'0')).toUpper(); };
    // The lowest byte is red and is written first, so the value 0x336699 gives "996633". Bits
    // above the three bytes are ignored.
    return hex(Color) + hex(Color >> 8) + hex(Color >> 16);
}

namespace {

bool isLinkChar(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'))
        return true;
    // The ampersand is not accepted, so the entity that WrapUrlInAnchor writes for "<" or ">" ends
    // a link.
    return QStringLiteral("%()-./:@\\_{}").contains(c);
}

} // namespace

bool WrapUrlInAnchor(const QString& Text, const QString& Prefix, QString& Linked)
{
    if (Prefix.isEmpty() || !platform::UpperCaseSameLength(Text).contains(Prefix))
        return false;
    QString escaped(Text);
    escaped.replace(u'<', QStringLiteral("&lt;")).replace(u'>', QStringLiteral("&gt;"));
    // The prefix is searched again because entities before the address shift it. The upper-case
    // copy has the same length, so its position also holds in escaped. Only the first match is
    // linked.
    const int start = platform::UpperCaseSameLength(escaped).indexOf(Prefix);
    int end = start;
    while (end < escaped.size() && isLinkChar(escaped[end]))
        ++end;
    const QString link = escaped.mid(start, end - start);
    Linked = escaped.left(start) + QStringLiteral("<a href=\"") + link + QStringLiteral("\">") + link
             + QStringLiteral("</a>") + escaped.mid(end);
    return true;
}
