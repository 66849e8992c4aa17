/*
 * Chooses the encoding a document is saved in and converts its UTF-8 text to those bytes. Encode
 * takes the name from the declaration with DeclaredEncoding, classes it with Named and lets
 * writtenForm combine it with the form the file was read in. For 8-bit encodings the node tree is
 * searched first for characters in places where no reference can stand, and only then does
 * eightBit turn the rest into references. UTF-16 is written by wide, and UTF-8 passes through with
 * an optional mark. On failure `out` stays untouched and `what` holds the reason.
 */
#include "platform/xml/XmlEncoding.h"

#include <QStringEncoder>

#include <pugixml.hpp>

#include <initializer_list>

namespace platform::xmlencoding {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isEncodingName(QByteArrayView name)
{
    // A name starts with an ASCII letter; the empty test protects name[0].
    if (name.isEmpty() || !((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z')))
        return false;
    for (const char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9') && c != '.' && c != '_' && c != '-')
            return false;
    }
    return true;
}

bool startsWithAny(const QByteArray& name, std::initializer_list<const char*> heads)
{
    for (const char* head : heads)
        if (name.startsWith(head))
            return true;
    return false;
}

QString encodingText(const char* name)
{
    return QStringLiteral("\"%1\"").arg(QString::fromUtf8(name));
}

// The largest character an 8-bit encoding writes as it stands.
char32_t lastDirect(Encoding encoding)
{
    return encoding == Encoding::Latin1 ? 0xFF : 0x7F;
}

// The first character past `last` in a UTF-8 text, or 0.
char32_t firstPast(const char* text, char32_t last)
{
    const QString s = QString::fromUtf8(text);
    for (auto it = s.cbegin(); it != s.cend(); ++it) {
        char32_t c = it->unicode();
        // Two surrogates are joined into one character, so that U+1F600 is reported as itself and
        // not as U+D83D. The extra step skips the second half.
        if (it->isHighSurrogate() && it + 1 != s.cend() && (it + 1)->isLowSurrogate()) {
            c = QChar::surrogateToUcs4(*it, *(it + 1));
            ++it;
        }
        if (c > last)
            return c;
    }
    return 0;
}

// Finds the first character past the encoding's own in a place that has no
// character references.
class Unwritable : public pugi::xml_tree_walker {
public:
    explicit Unwritable(char32_t last) : last_(last) {}

    bool for_each(pugi::xml_node& node) override
    {
        // Text nodes and the attribute values of elements are left out on purpose, because
        // eightBit can write references there. The declaration's values are checked, as references
        // have no meaning in it.
        switch (node.type()) {
        case pugi::node_element:
            check(node.name(), "an element name");
            for (pugi::xml_attribute a = node.first_attribute(); a && found == 0; a = a.next_attribute())
                check(a.name(), "an attribute name");
            break;
        case pugi::node_declaration:
            for (pugi::xml_attribute a = node.first_attribute(); a && found == 0; a = a.next_attribute()) {
                check(a.name(), "the declaration");
                check(a.value(), "the declaration");
            }
            break;
        case pugi::node_pi:
            check(node.name(), "a processing instruction");
            check(node.value(), "a processing instruction");
            break;
        case pugi::node_comment: check(node.value(), "a comment"); break;
        case pugi::node_cdata: check(node.value(), "a CDATA section"); break;
        case pugi::node_doctype: check(node.value(), "the doctype"); break;
        default: break;
        }
        // Returning false ends the traversal, so the first hit in document order is the one
        // reported.
        return found == 0;
    }

    // 0 means nothing found; it cannot be a real hit, since the limits in use are 0x7F and 0xFF.
    char32_t found = 0;
    const char* where = "";

private:
    void check(const char* text, const char* place)
    {
        // Keeps the first hit. Without this, checking a processing instruction's value after its
        // name would set `found` back to 0.
        if (found != 0)
            return;
        found = firstPast(text, last_);
        if (found != 0)
            where = place;
    }

    char32_t last_;
};

// Walks every node below the document node, the top level included.
bool findUnwritable(const pugi::xml_document& doc, Unwritable& walker)
{
    // A non-const node handle to the same tree, since traverse is not a const method; the walker
    // changes nothing.
    pugi::xml_node top = doc;
    top.traverse(walker);
    return walker.found != 0;
}

QByteArray eightBit(const QByteArray& utf8, char32_t last)
{
    // Works on the whole text without knowing where markup is, so findUnwritable must have found
    // nothing before. For é (U+00E9) Latin-1 gets the byte E9 and ASCII gets &#233;, while €
    // becomes &#8364; in both.
    const QString text = QString::fromUtf8(utf8);
    QByteArray out;
    out.reserve(utf8.size());
    for (auto it = text.cbegin(); it != text.cend(); ++it) {
        char32_t c = it->unicode();
        if (it->isHighSurrogate() && it + 1 != text.cend() && (it + 1)->isLowSurrogate()) {
            c = QChar::surrogateToUcs4(*it, *(it + 1));
            ++it;
        }
        if (c <= last)
            out += char(c);
        else
            out += "&#" + QByteArray::number(quint32(c)) + ';';
    }
    return out;
}

QByteArray wide(const QByteArray& utf8, Encoding order, bool mark)
{
    const bool little = order == Encoding::Utf16LE;
    QStringEncoder encoder(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    // The encoder writes no mark by default, so it is put in by hand, in the same byte order as
    // the text.
    QByteArray out = mark ? QByteArray(little ? "\xFF\xFE" : "\xFE\xFF", 2) : QByteArray();
    out += QByteArray(encoder.encode(QString::fromUtf8(utf8)));
    return out;
}

bool isWide(Encoding e)
{
    return e == Encoding::Utf16LE || e == Encoding::Utf16BE;
}

// The form a document is written in: the encoding its declaration names,
// the byte order and mark kept from the file read where they still apply.
TextForm writtenForm(Encoding named, bool hasName, TextForm read)
{
    // Without a name a reader assumes UTF-8 or goes by the UTF-16 bytes, so only those forms are
    // kept. A file read in an 8-bit encoding whose declaration is gone becomes plain UTF-8.
    if (!hasName)
        return isWide(read.encoding) || read.encoding == Encoding::Utf8 ? read : TextForm{};
    switch (named) {
    case Encoding::Utf8: return {Encoding::Utf8, read.encoding == Encoding::Utf8 && read.byteOrderMark};
    // The bare name gives no byte order: the one read is kept, else little-endian is taken with a
    // mark that tells readers so.
    case Encoding::Utf16: return isWide(read.encoding) ? read : TextForm{Encoding::Utf16LE, true};
    case Encoding::Utf16LE:
    // The mark survives only if the byte order is unchanged: a marked big-endian file now declared
    // UTF-16LE is written without one.
    case Encoding::Utf16BE: return {named, read.encoding == named && read.byteOrderMark};
    default: return {named, false};
    }
}

} // namespace

QByteArray DeclaredEncoding(const QByteArray& data)
{
    // The blank after "<?xml" keeps out a target such as "<?xml-stylesheet"; the size test
    // protects data[5].
    if (!data.startsWith("<?xml") || data.size() <= 5 || !isBlank(data[5]))
        return QByteArray();
    const qsizetype end = data.indexOf("?>");
    const QByteArray declaration = data.left(end < 0 ? data.size() : end);
    qsizetype at = declaration.indexOf("encoding");
    // The pseudo-attribute itself, not a name that ends so.
    while (at > 0 && !isBlank(declaration[at - 1]))
        at = declaration.indexOf("encoding", at + 1);
    if (at < 0)
        return QByteArray();
    // Steps over the eight letters of "encoding".
    at += 8;
    while (at < declaration.size() && isBlank(declaration[at]))
        ++at;
    if (at >= declaration.size() || declaration[at] != '=')
        return QByteArray();
    ++at;
    while (at < declaration.size() && isBlank(declaration[at]))
        ++at;
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\''))
        return QByteArray();
    // The closing quote must be of the same kind as the opening one. For 'latin1' with the opening
    // quote at 0 the closing one is at 7, and mid(1, 6) gives the name.
    const qsizetype close = declaration.indexOf(declaration[at], at + 1);
    return close < 0 ? QByteArray() : declaration.mid(at + 1, close - at - 1);
}

Encoding Named(QByteArrayView name)
{
    // The names and heads compared below are all in lower case.
    const QByteArray lower = name.toByteArray().toLower();
    if (lower.isEmpty() || lower == "utf-8" || lower == "utf8")
        return Encoding::Utf8;
    for (const char* latin1 : {"iso-8859-1", "iso8859-1", "iso_8859-1", "latin1", "latin-1", "l1"})
        if (lower == latin1)
            return Encoding::Latin1;
    // The UTF names that can be written are matched before the list of refused heads, because
    // "utf" there would refuse them too.
    if (lower == "utf-16" || lower == "utf16")
        return Encoding::Utf16;
    if (lower == "utf-16le" || lower == "utf16le")
        return Encoding::Utf16LE;
    if (lower == "utf-16be" || lower == "utf16be")
        return Encoding::Utf16BE;
    // Encodings that give ASCII bytes another meaning, or whose text is no
    // ASCII at all.
    if (!isEncodingName(name)
        || startsWithAny(lower, {"utf", "ucs", "unicode", "csunicode", "iso-2022", "iso2022", "csiso2022", "hz",
                                 "ebcdic", "ibm037", "cp037", "ibm500", "cp500", "ibm1047", "cp1047", "x-mac-"}))
        return Encoding::Unsupported;
    // What is left is a well-formed name, such as windows-1252, taken to agree with ASCII.
    return Encoding::Ascii;
}

bool Encode(const pugi::xml_document& doc, const QByteArray& utf8, TextForm read, QByteArray& out, QString& what)
{
    // The encoding is named as the reader will find it in the text written.
    const QByteArray declared = DeclaredEncoding(utf8);
    // Points into `declared`, which has to live as long as the messages below use it.
    const char* name = declared.constData();
    // Named gives Utf8 both for no name and for "UTF-8"; this flag tells them apart, so that an
    // undeclared UTF-16 file stays UTF-16 while a declared UTF-8 one does not.
    const bool hasName = !declared.isEmpty();
    const Encoding named = Named(declared);
    if (named == Encoding::Unsupported) {
        what = QStringLiteral("the declared encoding %1 cannot be written").arg(encodingText(name));
        return false;
    }
    const TextForm form = writtenForm(named, hasName, read);
    switch (form.encoding) {
    case Encoding::Latin1:
    case Encoding::Ascii: {
        // Runs before any conversion, because a reference inside a name or a comment would be read
        // back as plain characters.
        Unwritable walker(lastDirect(form.encoding));
        if (findUnwritable(doc, walker)) {
            // The code is shown in hex with at least four digits, so 0x142 reads U+0142.
            what = QStringLiteral("the character U+%1 in %2 cannot be written in the declared encoding %3")
                       .arg(QString::number(quint32(walker.found), 16).toUpper().rightJustified(4, u'0'),
                            QString::fromLatin1(walker.where), encodingText(name));
            return false;
        }
        out = eightBit(utf8, lastDirect(form.encoding));
        return true;
    }
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: out = wide(utf8, form.encoding, form.byteOrderMark); return true;
    default:
        // Only UTF-8 arrives here: the bare Utf16 was given a byte order by writtenForm, and
        // Unsupported returned above.
        out = form.byteOrderMark ? QByteArray("\xEF\xBB\xBF") + utf8 : utf8;
        return true;
    }
}

} // namespace platform::xmlencoding
