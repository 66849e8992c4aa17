/*
 * Parses an XML part with pugixml only to find where its elements stand, and keeps each edit as a
 * replaced byte range of the original text. SpanOf turns a parsed node into its range, Append and
 * SetAttribute build on it, and Result joins the untouched stretches with the new bytes. Offsets
 * count in the text as loaded, so recorded edits never shift one another. XmlSplices holds a
 * reference to the part's text, so the part must outlive it unchanged.
 */
#include "platform/office/package/XmlSplice.h"

#include "platform/office/FileError.h"
#include "platform/office/package/ZipPackage.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace platform::office {

namespace {

bool isXmlBlank(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; }

bool startsAt(const QByteArray& Text, qsizetype At, const char* What)
{
    const qsizetype n = qsizetype(std::strlen(What));
    return At >= 0 && At + n <= Text.size() && std::memcmp(Text.constData() + At, What, size_t(n)) == 0;
}

} // namespace

void ReadXmlPart(const ZipReader& Zip, const QString& Path, const QString& Part, XmlPart& Out)
{
    LoadXmlPart(Zip.Read(Part), Path, Part, Out);
}

void LoadXmlPart(const QByteArray& Text, const QString& Path, const QString& Part, XmlPart& Out)
{
    // Offsets refer to this copy. load_buffer parses a buffer of its own, so the bytes here stay
    // as given.
    Out.Text = Text;
    // The same options as every reader of office parts.
    const pugi::xml_parse_result result = Out.Doc.load_buffer(Out.Text.constData(), size_t(Out.Text.size()),
                                                              pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result)
        ThrowFileError(Path, QStringLiteral("part %1 is damaged (%2)").arg(Part, QString::fromUtf8(result.description())));
    // pugixml converts other encodings before it parses, and its offsets would then count
    // converted bytes instead of those in Text.
    if (result.encoding != pugi::encoding_utf8)
        ThrowFileError(Path, QStringLiteral("part %1 is not UTF-8 and cannot be edited").arg(Part));
}

XmlSplices::XmlSplices(const XmlPart& Part, const QString& Path, const QString& PartName)
    : text_(Part.Text), path_(Path), part_(PartName)
{
}

void XmlSplices::fail(const QString& Reason) const
{
    ThrowFileError(path_, QStringLiteral("part %1 cannot be edited (%2)").arg(part_, Reason));
}

// Gives the offset just after the first Terminator at or after From: in "<?a?>b" from 0 with "?>"
// it is 5.
qsizetype XmlSplices::skipPast(qsizetype From, const char* Terminator) const
{
    const qsizetype at = text_.indexOf(Terminator, From);
    if (at < 0)
        fail(QStringLiteral("unterminated markup"));
    return at + qsizetype(std::strlen(Terminator));
}

// The ">" closing the tag that starts at From, quoted values skipped.
qsizetype XmlSplices::tagEnd(qsizetype From) const
{
    // The open quote character, or 0 outside a value. Only the same character closes it, so in <a
    // b="x>'y"> the scan passes the inner ">" and the apostrophe and returns 11.
    char quote = 0;
    for (qsizetype i = From + 1; i < text_.size(); ++i) {
        const char c = text_[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    fail(QStringLiteral("unterminated tag"));
}

// Checks the node's offset against the bytes, then walks the markup to the matching end tag. For
// "<a><b/>x</a>" it gives Begin 0, ContentBegin 3, ContentEnd 8 and End 12.
XmlSpan XmlSplices::SpanOf(const pugi::xml_node& Element) const
{
    const ptrdiff_t nameAt = Element.offset_debug();
    const char* name = Element.name();
    const qsizetype nameLength = qsizetype(std::strlen(name));
    // The offset points at the name, one byte past "<", and is negative for a node that has no
    // place in the parsed buffer, such as one added later. The size check also covers the read of
    // the byte after the name.
    if (nameAt < 1 || qsizetype(nameAt) + nameLength >= text_.size() || text_[qsizetype(nameAt) - 1] != '<' ||
        !startsAt(text_, qsizetype(nameAt), name))
        fail(QStringLiteral("element %1 not found in its bytes").arg(QString::fromUtf8(name)));
    const char after = text_[qsizetype(nameAt) + nameLength];
    // The comparison above accepts a mere beginning of a name; this keeps "row" from matching
    // "rows".
    if (!isXmlBlank(after) && after != '/' && after != '>')
        fail(QStringLiteral("element %1 not found in its bytes").arg(QString::fromUtf8(name)));
    XmlSpan span;
    span.Begin = qsizetype(nameAt) - 1;
    const qsizetype startEnd = tagEnd(span.Begin);
    if (text_[startEnd - 1] == '/') {
        span.SelfClosing = true;
        span.ContentBegin = span.ContentEnd = startEnd - 1;
        span.End = startEnd + 1;
        return span;
    }
    span.ContentBegin = startEnd + 1;
    // Child elements open at this point of the content. The end tag met at depth 0 is the
    // element's own; names need no comparison because the parser has already matched the tags.
    int depth = 0;
    for (qsizetype pos = span.ContentBegin;;) {
        const qsizetype lt = text_.indexOf('<', pos);
        if (lt < 0)
            fail(QStringLiteral("element %1 is not closed").arg(QString::fromUtf8(name)));
        // Comments, CDATA sections and processing instructions are passed whole, since a "<" or a
        // quote in them is no markup.
        if (startsAt(text_, lt, "<!--"))
            pos = skipPast(lt, "-->");
        else if (startsAt(text_, lt, "<![CDATA["))
            pos = skipPast(lt, "]]>");
        else if (startsAt(text_, lt, "<?"))
            pos = skipPast(lt, "?>");
        else if (startsAt(text_, lt, "</")) {
            const qsizetype end = tagEnd(lt);
            if (depth == 0) {
                span.ContentEnd = lt;
                span.End = end + 1;
                return span;
            }
            --depth;
            pos = end + 1;
        } else {
            const qsizetype end = tagEnd(lt);
            if (text_[end - 1] != '/')
                ++depth;
            pos = end + 1;
        }
    }
}

// Only records the half-open range from Begin to End; equal offsets insert. Overlaps come to light
// in Result.
void XmlSplices::Replace(qsizetype Begin, qsizetype End, const QByteArray& Bytes)
{
    if (Begin < 0 || End < Begin || End > text_.size())
        fail(QStringLiteral("an edit lies outside the part"));
    edits_.push_back({Begin, End, Bytes});
}

void XmlSplices::Append(const pugi::xml_node& Element, const QByteArray& Content)
{
    const XmlSpan span = SpanOf(Element);
    // "<a/>" with "<b/>" becomes "<a><b/></a>". The edit takes up the "/>", so a second Append to
    // the same element fails in Result as an overlap, and an attribute added to "<a/>" must be
    // recorded before the Append.
    if (span.SelfClosing)
        Replace(span.ContentBegin, span.End, ">" + Content + "</" + QByteArray(Element.name()) + ">");
    else
        Insert(span.ContentEnd, Content);
}

// Value goes in as given, so the caller escapes it. The scan reads the original text and does not
// see an attribute added by an earlier call.
void XmlSplices::SetAttribute(const pugi::xml_node& Element, const char* Name, const QByteArray& Value)
{
    const XmlSpan span = SpanOf(Element);
    qsizetype pos = span.Begin + 1 + qsizetype(std::strlen(Element.name()));
    // A new attribute goes right after the name or the last value, ahead of blanks and "/>": <a
    // b="1" /> becomes <a b="1" c="2" />.
    qsizetype afterLast = pos;
    for (;;) {
        while (pos < text_.size() && isXmlBlank(text_[pos]))
            ++pos;
        if (pos >= text_.size() || text_[pos] == '/' || text_[pos] == '>')
            break;
        const qsizetype nameBegin = pos;
        while (pos < text_.size() && text_[pos] != '=' && !isXmlBlank(text_[pos]))
            ++pos;
        const QByteArray name = text_.mid(nameBegin, pos - nameBegin);
        while (pos < text_.size() && (isXmlBlank(text_[pos]) || text_[pos] == '='))
            ++pos;
        if (pos >= text_.size() || (text_[pos] != '"' && text_[pos] != '\''))
            fail(QStringLiteral("an attribute of %1 has no quoted value").arg(QString::fromUtf8(Element.name())));
        const qsizetype valueEnd = text_.indexOf(text_[pos], pos + 1);
        if (valueEnd < 0)
            fail(QStringLiteral("unterminated attribute value"));
        if (name == Name) {
            Replace(pos + 1, valueEnd, Value);
            return;
        }
        pos = afterLast = valueEnd + 1;
    }
    Insert(afterLast, " " + QByteArray(Name) + "=\"" + Value + "\"");
}

QByteArray XmlSplices::Result() const
{
    std::vector<Edit> edits = edits_;
    // Stable, so insertions at one offset come out in the order they were made.
    std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.Begin < b.Begin; });
    QByteArray out;
    out.reserve(text_.size());
    qsizetype cursor = 0;
    for (const Edit& e : edits) {
        // Touching edits pass: on "abcdef", "X" for 1 to 3 and "Y" inserted at 3 give "aXYdef".
        if (e.Begin < cursor)
            fail(QStringLiteral("edits overlap"));
        out += text_.mid(cursor, e.Begin - cursor);
        out += e.Bytes;
        cursor = e.End;
    }
    return out + text_.mid(cursor);
}

QByteArray PrefixOf(const pugi::xml_node& Element)
{
    const char* colon = std::strrchr(Element.name(), ':');
    return colon ? QByteArray(Element.name(), qsizetype(colon - Element.name()) + 1) : QByteArray();
}

// Does not look for a prefix already there: a second call would make "w:w:p". Attribute names stay
// as they are.
void SetPrefix(pugi::xml_node Node, const QByteArray& Prefix)
{
    if (Prefix.isEmpty())
        return;
    if (Node.type() == pugi::node_element)
        Node.set_name((Prefix + Node.name()).constData());
    for (pugi::xml_node child : Node.children())
        SetPrefix(child, Prefix);
}

QByteArray ElementText(const pugi::xml_node& Element)
{
    std::ostringstream out;
    Element.print(out, "", pugi::format_raw, pugi::encoding_utf8);
    const std::string s = out.str();
    return QByteArray(s.data(), qsizetype(s.size()));
}

QByteArray AttributeEscaped(const QString& Value)
{
    // The ampersand goes first; later it would also escape those of the other entities and turn
    // "<" into "&amp;lt;".
    return Value.toUtf8()
        .replace('&', "&amp;")
        .replace('<', "&lt;")
        .replace('>', "&gt;")
        .replace('"', "&quot;");
}

} // namespace platform::office
