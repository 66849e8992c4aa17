#include "platform/xml/XmlWellFormed.h"

#include "platform/xml/XmlElement.h"

#include "platform/xml/XmlEncoding.h"

#include <QStringDecoder>

#include <pugixml.hpp>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace platform::xmlcheck {

namespace {

// The offset of the first byte that does not belong to a well-formed UTF-8
// sequence (overlong forms, surrogates and values past U+10FFFF included), or -1.
qsizetype invalidUtf8At(const QByteArray& data)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    const qsizetype size = data.size();
    qsizetype i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80, high = 0xBF; // the range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else
            return i;
        if (i + length > size || bytes[i + 1] < low || bytes[i + 1] > high)
            return i;
        for (int k = 2; k < length; ++k)
            if (bytes[i + k] < 0x80 || bytes[i + k] > 0xBF)
                return i;
        i += length;
    }
    return -1;
}

bool allAscii(const QByteArray& data)
{
    for (const char c : data)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// UTF-32 by its byte-order mark or by the zero bytes around the "<" a
// document starts with; not read whole, and read leniently as it stands.
std::optional<QStringConverter::Encoding> utf32Order(const QByteArray& data)
{
    if (data.size() < 4)
        return std::nullopt;
    if (data.startsWith(QByteArray("\xFF\xFE\0\0", 4)) || data.startsWith(QByteArray("<\0\0\0", 4)))
        return QStringConverter::Utf32LE;
    if (data.startsWith(QByteArray("\0\0\xFE\xFF", 4)) || data.startsWith(QByteArray("\0\0\0<", 4)))
        return QStringConverter::Utf32BE;
    return std::nullopt;
}

Fault encodingOf(const QByteArray& data, xmlencoding::TextForm& form)
{
    using xmlencoding::Encoding;
    if (utf32Order(data))
        return {0, QStringLiteral("the encoding UTF-32 is not supported")};
    if (data.startsWith("\xEF\xBB\xBF")) {
        form = {Encoding::Utf8, true};
        return {};
    }
    if (data.startsWith("\xFF\xFE") || (data.size() >= 2 && data[0] != '\0' && data[1] == '\0')) {
        form = {Encoding::Utf16LE, data.startsWith("\xFF\xFE")};
        return {};
    }
    if (data.startsWith("\xFE\xFF") || (data.size() >= 2 && data[0] == '\0')) {
        form = {Encoding::Utf16BE, data.startsWith("\xFE\xFF")};
        return {};
    }
    const QByteArray declared = xmlencoding::DeclaredEncoding(data);
    const Encoding named = xmlencoding::Named(declared);
    // ASCII is the same text in UTF-8 and in every encoding that keeps it.
    if (named == Encoding::Utf8 || named == Encoding::Latin1 || (named == Encoding::Ascii && allAscii(data))) {
        form = {named, false};
        return {};
    }
    return {0, QStringLiteral("the declared encoding \"%1\" is not supported").arg(QString::fromLatin1(declared))};
}

// The decoder takes half of a surrogate pair without its other half as it
// stands, and neither UTF-8 nor XML has such a character: it is a fault
// there, counted as every fault of a wide file in its text as UTF-8.
Fault fromUtf16(QByteArray& data, QStringConverter::Encoding from)
{
    QStringDecoder decoder(from);
    const QString text = decoder.decode(data);
    if (decoder.hasError())
        return {-1, QStringLiteral("bytes not valid in the encoding UTF-16")};
    if (const qsizetype at = UnpairedSurrogateAt(text); at >= 0) {
        data = QStringView(text).left(at).toUtf8();
        return {data.size(), QStringLiteral("the unpaired surrogate U+%1 is not valid in the encoding UTF-16")
                                 .arg(QString::number(text[at].unicode(), 16).toUpper())};
    }
    data = text.toUtf8();
    return {};
}

} // namespace

qsizetype UnpairedSurrogateAt(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return i;
    }
    return -1;
}

Fault ToUtf8(QByteArray& data, xmlencoding::TextForm* read)
{
    using xmlencoding::Encoding;
    xmlencoding::TextForm form;
    if (const Fault fault = encodingOf(data, form); fault.failed())
        return fault;
    if (read)
        *read = form;
    switch (form.encoding) {
    case Encoding::Utf16LE:
        return fromUtf16(data, QStringConverter::Utf16LE);
    case Encoding::Utf16BE:
        return fromUtf16(data, QStringConverter::Utf16BE);
    case Encoding::Latin1:
        data = QString::fromLatin1(data).toUtf8();
        return {};
    default:
        break;
    }
    if (const qsizetype at = invalidUtf8At(data); at >= 0)
        return {at, QStringLiteral("bytes not valid in the encoding UTF-8")};
    return {};
}

void ToUtf8Leniently(QByteArray& data, xmlencoding::TextForm* read)
{
    using xmlencoding::Encoding;
    xmlencoding::TextForm form;
    const auto decode = [&](QStringConverter::Encoding from) { data = QString(QStringDecoder(from).decode(data)).toUtf8(); };
    if (const auto order = utf32Order(data)) {
        decode(*order);
    } else if (!encodingOf(data, form).failed()) {
        if (form.encoding == Encoding::Utf16LE)
            decode(QStringConverter::Utf16LE);
        else if (form.encoding == Encoding::Utf16BE)
            decode(QStringConverter::Utf16BE);
        else if (form.encoding == Encoding::Latin1)
            data = QString::fromLatin1(data).toUtf8();
    }
    if (read)
        *read = form;
}

namespace {

// Whether a reference may name the character: any but character 0 and the
// surrogates, up to the last character.
bool referableCharacter(char32_t c)
{
    return c != 0 && !(c >= 0xD800 && c <= 0xDFFF) && c <= 0x10FFFF;
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The character of a numeric reference ("#65", "#x41"); 0 when the text is
// none or names no character. Control characters are taken as the writer of
// the program's own files puts them (a cell's vertical tab as "&#11;"); only
// character 0, which would cut the value, and surrogates are refused.
char32_t numericReference(std::string_view ref)
{
    const bool hex = ref.size() > 1 && ref[1] == 'x';
    const std::string_view digits = ref.substr(hex ? 2 : 1);
    if (digits.empty())
        return 0;
    char32_t value = 0;
    for (const char d : digits) {
        int digit = -1;
        if (d >= '0' && d <= '9')
            digit = d - '0';
        else if (hex && d >= 'a' && d <= 'f')
            digit = d - 'a' + 10;
        else if (hex && d >= 'A' && d <= 'F')
            digit = d - 'A' + 10;
        if (digit < 0)
            return 0;
        value = value * (hex ? 16 : 10) + char32_t(digit);
        if (value > 0x10FFFF)
            return 0;
    }
    return referableCharacter(value) ? value : 0;
}

char namedReference(std::string_view ref)
{
    if (ref == "lt")
        return '<';
    if (ref == "gt")
        return '>';
    if (ref == "amp")
        return '&';
    if (ref == "apos")
        return '\'';
    if (ref == "quot")
        return '"';
    return 0;
}

// The general entities a document's type declaration declares, by name:
// their literal values, or none for an external one (which is not read).
struct Entities {
    std::unordered_map<std::string, std::optional<std::string>> declared;
    // What all expansions of one value may add up to, so that entities
    // nested in entities cannot make a small file a huge text.
    static constexpr size_t Expansion_Limit = 1 << 20;
    static constexpr int Depth_Limit = 16;
    // Files of other programs: a reference that cannot be resolved stays
    // as it is written instead of refusing the file.
    bool lenient = false;
};

size_t skipBlanks(std::string_view text, size_t at)
{
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
        ++at;
    return at;
}

// Reads the "<!ENTITY name 'value'>" declarations of the internal subset;
// the first declaration of a name holds, as XML has it. Parameter entities
// are no references of a text and are passed over.
Entities declaredEntities(const pugi::xml_document& doc)
{
    Entities entities;
    for (const pugi::xml_node& node : doc.children()) {
        if (node.type() != pugi::node_doctype)
            continue;
        const std::string_view text = node.value();
        size_t at = 0;
        while ((at = text.find("<!ENTITY", at)) != std::string_view::npos) {
            at = skipBlanks(text, at + 8);
            if (at < text.size() && text[at] == '%')
                continue;
            const size_t nameEnd = text.find_first_of(" \t\r\n", at);
            if (nameEnd == std::string_view::npos)
                break;
            std::string name(text.substr(at, nameEnd - at));
            at = skipBlanks(text, nameEnd);
            std::optional<std::string> value;
            if (at < text.size() && (text[at] == '"' || text[at] == '\'')) {
                const size_t close = text.find(text[at], at + 1);
                if (close == std::string_view::npos)
                    break;
                value = std::string(text.substr(at + 1, close - at - 1));
                at = close + 1;
            }
            entities.declared.emplace(std::move(name), std::move(value));
        }
    }
    return entities;
}

bool resolveInto(std::string_view value, std::string& out, QString& what, const Entities& entities, int depth);

// A declared entity's text in place of its reference: read as the text it
// declares, its own references resolved in turn.
bool expandEntity(std::string_view ref, const std::optional<std::string>& value, std::string& out, QString& what,
                  const Entities& entities, int depth)
{
    const QString name = QString::fromUtf8(ref.data(), qsizetype(ref.size()));
    if (!value) {
        what = QStringLiteral("the entity \"&%1;\" is declared in another file, which is not read").arg(name);
        return false;
    }
    if (value->find('<') != std::string::npos) {
        what = QStringLiteral("the entity \"&%1;\" holds markup, which is not read in a value").arg(name);
        return false;
    }
    if (depth >= Entities::Depth_Limit) {
        what = QStringLiteral("the entity \"&%1;\" refers to itself").arg(name);
        return false;
    }
    if (!resolveInto(*value, out, what, entities, depth + 1))
        return false;
    if (out.size() > Entities::Expansion_Limit) {
        what = QStringLiteral("the entity \"&%1;\" expands past %2 bytes").arg(name).arg(Entities::Expansion_Limit);
        return false;
    }
    return true;
}

// The value with its references resolved; false with `what` at the first
// reference that is none XML knows.
bool resolve(std::string_view value, std::string& out, QString& what, const Entities& entities)
{
    out.clear();
    return resolveInto(value, out, what, entities, 0);
}

bool resolveInto(std::string_view value, std::string& out, QString& what, const Entities& entities, int depth)
{
    size_t at = 0;
    while (at < value.size()) {
        const size_t amp = value.find('&', at);
        out.append(value.substr(at, amp == std::string_view::npos ? std::string_view::npos : amp - at));
        if (amp == std::string_view::npos)
            break;
        const size_t semicolon = value.find(';', amp);
        const std::string_view ref =
            semicolon == std::string_view::npos ? std::string_view() : value.substr(amp + 1, semicolon - amp - 1);
        // Leniently, a reference not resolved stays as it is written.
        const auto keep = [&] {
            if (!entities.lenient)
                return false;
            out.append(semicolon == std::string_view::npos ? std::string_view("&") : value.substr(amp, semicolon - amp + 1));
            return true;
        };
        if (!ref.empty() && ref[0] == '#') {
            const char32_t c = numericReference(ref);
            if (c != 0) {
                appendUtf8(out, c);
            } else if (!keep()) {
                what = QStringLiteral("the character reference \"&%1;\" names no character XML allows")
                           .arg(QString::fromUtf8(ref.data(), qsizetype(ref.size())));
                return false;
            }
        } else if (const char c = namedReference(ref); c != 0) {
            out += c;
        } else if (const auto found = entities.declared.find(std::string(ref)); found != entities.declared.end()) {
            const size_t before = out.size();
            if (!expandEntity(ref, found->second, out, what, entities, depth)) {
                out.resize(before);
                if (!keep())
                    return false;
            }
        } else if (!keep()) {
            what = semicolon == std::string_view::npos
                ? QStringLiteral("\"&\" that starts no reference")
                : QStringLiteral("the entity \"&%1;\" is not defined").arg(QString::fromUtf8(ref.data(), qsizetype(ref.size())));
            return false;
        }
        if (semicolon == std::string_view::npos) {
            at = amp + 1;
            continue;
        }
        at = semicolon + 1;
    }
    return true;
}

template <class Node> bool resolveValue(Node node, std::string& buffer, QString& what, const Entities& entities)
{
    const char* value = node.value();
    if (!std::strchr(value, '&'))
        return true;
    if (!resolve(value, buffer, what, entities))
        return false;
    node.set_value(buffer.c_str());
    return true;
}

// The first repeated attribute name of an element, or null.
const char* repeatedAttribute(const pugi::xml_node& element)
{
    constexpr int Few = 16;
    int count = 0;
    for (pugi::xml_attribute a = element.first_attribute(); a && count <= Few; a = a.next_attribute())
        ++count;
    if (count <= Few) {
        for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute())
            for (pugi::xml_attribute b = a.next_attribute(); b; b = b.next_attribute())
                if (std::strcmp(a.name(), b.name()) == 0)
                    return a.name();
        return nullptr;
    }
    std::unordered_set<std::string_view> seen;
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute())
        if (!seen.insert(a.name()).second)
            return a.name();
    return nullptr;
}

// The non-character U+FFFE or U+FFFF a name holds (no XML character at all,
// although the parser takes any character past ASCII in a name), or 0. The
// text is valid UTF-8 by now: EF starts no sequence but a character's own.
char16_t nonCharacterIn(const char* name)
{
    if (std::strstr(name, "\xEF\xBF\xBE"))
        return 0xFFFE;
    if (std::strstr(name, "\xEF\xBF\xBF"))
        return 0xFFFF;
    return 0;
}

QString nonCharacterFault(char16_t c)
{
    return QStringLiteral("a name holds the non-character U+%1, which XML does not allow")
        .arg(QString::number(c, 16).toUpper());
}

// The first name of the node or of its attributes holding a non-character.
char16_t nonCharacterInNames(const pugi::xml_node& node)
{
    char16_t c = nonCharacterIn(node.name());
    for (pugi::xml_attribute a = node.first_attribute(); a && c == 0; a = a.next_attribute())
        c = nonCharacterIn(a.name());
    return c;
}

Fault checkNode(pugi::xml_node node, std::string& buffer, const Entities& entities)
{
    QString what;
    if (node.type() == pugi::node_pcdata && !resolveValue(node, buffer, what, entities))
        return {node.offset_debug(), what};
    // A comment holding "--" or ending in "-" is no XML; the parser takes
    // it, and a save would write another comment than the file held.
    if (node.type() == pugi::node_comment && !IsValidXmlComment(QString::fromUtf8(node.value())))
        return {node.offset_debug(), QStringLiteral("a comment holds \"--\" or ends in \"-\"")};
    if (const char16_t c = nonCharacterInNames(node))
        return {node.offset_debug(), nonCharacterFault(c)};
    // The declaration's attributes are resolved as an element's, as the
    // parser reading leniently resolves them.
    if (node.type() != pugi::node_element && node.type() != pugi::node_declaration)
        return {};
    if (const char* name = repeatedAttribute(node))
        return {node.offset_debug(), QStringLiteral("the attribute \"%1\" is given twice").arg(QString::fromUtf8(name))};
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (!resolveValue(a, buffer, what, entities))
            return {node.offset_debug(), what};
    return {};
}

// The node after `node` in document order, without recursion (documents may
// nest deeper than the stack goes).
pugi::xml_node nextInOrder(pugi::xml_node node)
{
    if (node.first_child())
        return node.first_child();
    while (node && !node.next_sibling())
        node = node.parent();
    return node ? node.next_sibling() : pugi::xml_node();
}

} // namespace

void ResolveLeniently(pugi::xml_document& doc)
{
    std::string buffer;
    QString what;
    Entities entities = declaredEntities(doc);
    entities.lenient = true;
    for (pugi::xml_node node = doc.first_child(); node; node = nextInOrder(node)) {
        if (node.type() == pugi::node_pcdata)
            resolveValue(node, buffer, what, entities);
        if (node.type() == pugi::node_element || node.type() == pugi::node_declaration)
            for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
                resolveValue(a, buffer, what, entities);
    }
}

Fault CheckAndResolve(pugi::xml_document& doc)
{
    std::string buffer;
    const Entities entities = declaredEntities(doc);
    for (pugi::xml_node node = doc.first_child(); node; node = nextInOrder(node))
        if (const Fault fault = checkNode(node, buffer, entities); fault.failed())
            return fault;
    return {};
}

} // namespace platform::xmlcheck
