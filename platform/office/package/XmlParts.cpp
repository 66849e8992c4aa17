/*
 * Gives the readers and writers of office packages their common access to XML parts. ParsePart
 * turns a zip entry into a document, and the lookup helpers search it by local name. The
 * relationship functions build on both: they find the .rels part that belongs to a part and turn
 * its entries into maps or a single path. PartText, SetElementText and EncodeOfficeEscapes serve
 * the way back to bytes. Nothing is cached here, so each call that needs a part parses it again.
 */
#include "platform/office/package/XmlParts.h"

#include "platform/office/OleAutomation.h"
#include "platform/office/package/ZipPackage.h"

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>

#include <cctype>
#include <cstring>
#include <sstream>

namespace platform::office {

namespace {

// Returns a pointer into Name, not a copy: "w:p" gives "p", and a name without a colon is returned
// whole.
const char* localName(const char* Name)
{
    const char* colon = std::strrchr(Name, ':');
    return colon ? colon + 1 : Name;
}

// "../media/x.png" relative to the folder of Part.
QString resolveTarget(const QString& Part, const QString& Target)
{
    // A leading slash means the package root, while paths here carry none: "/xl/styles.xml"
    // becomes "xl/styles.xml".
    if (Target.startsWith(u'/'))
        return Target.mid(1);
    const qsizetype slash = Part.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QString() : Part.left(slash + 1);
    // For Part "xl/drawings/drawing1.xml" the target "../media/x.png" is joined to
    // "xl/drawings/../media/x.png" and cleaned to "xl/media/x.png".
    return QDir::cleanPath(folder + Target);
}

// "_xHHHH_" starts at At.
bool officeEscapeAt(const QString& Text, qsizetype At)
{
    // The length test comes first, as it keeps the indexes up to At + 6 inside the text.
    if (At + 7 > Text.size() || Text[At] != u'_' || Text[At + 1] != u'x' || Text[At + 6] != u'_')
        return false;
    // isxdigit is defined only for the unsigned char range, so characters beyond ASCII are passed
    // as 0, which is no hex digit.
    for (qsizetype i = At + 2; i < At + 6; ++i)
        if (!isxdigit(Text[i].unicode() < 0x80 ? int(Text[i].unicode()) : 0))
            return false;
    return true;
}

} // namespace

pugi::xml_document ParsePart(const ZipReader& Zip, const QString& Path, const QString& Part)
{
    const QByteArray data = Zip.Read(Part);
    pugi::xml_document doc;
    // A text element holding only blanks has them as its single child: that
    // is all the whitespace kept; indentation between elements is dropped.
    const pugi::xml_parse_result result =
        doc.load_buffer(data.constData(), size_t(data.size()), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result)
        throw EOleError(QStringLiteral("%1: part %2 is damaged (%3)")
                            .arg(QDir::toNativeSeparators(Path), Part, QString::fromUtf8(result.description())));
    return doc;
}

QByteArray PartText(const pugi::xml_document& Doc)
{
    std::ostringstream out;
    // Raw output puts no indentation between elements, and pugixml adds no declaration of its own.
    Doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    const std::string s = out.str();
    return QByteArray(s.data(), qsizetype(s.size()));
}

void SetElementText(pugi::xml_node Element, const QString& Text)
{
    // The empty test must come first: front() and back() need at least one character.
    if (!Text.isEmpty() && (Text.front().isSpace() || Text.back().isSpace()))
        Element.append_attribute("xml:space") = "preserve";
    Element.text() = Text.toUtf8().constData();
}

bool IsElement(const pugi::xml_node& Node, const char* LocalName)
{
    return Node.type() == pugi::node_element && std::strcmp(localName(Node.name()), LocalName) == 0;
}

// Looks at direct children only and returns the first match. Without one it returns a null node,
// on which pugixml lookups give empty results, so calls can be chained.
pugi::xml_node ChildOf(const pugi::xml_node& Node, const char* LocalName)
{
    for (pugi::xml_node child : Node.children())
        if (IsElement(child, LocalName))
            return child;
    return {};
}

pugi::xml_attribute AttributeOf(const pugi::xml_node& Node, const char* LocalName)
{
    for (pugi::xml_attribute a : Node.attributes())
        if (std::strcmp(localName(a.name()), LocalName) == 0)
            return a;
    return {};
}

QString TextOf(const pugi::xml_node& Node) { return QString::fromUtf8(Node.child_value()); }

// A missing attribute reads as an empty string, the same as one that is present but empty; use
// AttributeOf to tell them apart.
QString AttrText(const pugi::xml_node& Node, const char* LocalName)
{
    return QString::fromUtf8(AttributeOf(Node, LocalName).value());
}

namespace {

// Calls Visit(relationship, external) for each relationship of Part.
template <typename Visit>
void eachRelationship(const ZipReader& Zip, const QString& Path, const QString& Part, Visit&& visit)
{
    const qsizetype slash = Part.lastIndexOf(u'/');
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". With no slash in Part, slash is -1, so
    // mid(0) takes the whole name and the folder stays empty.
    const QString relsPart = (slash < 0 ? QString() : Part.left(slash + 1)) + QStringLiteral("_rels/") +
                             Part.mid(slash + 1) + QStringLiteral(".rels");
    // A part without relationships has no .rels part; nothing is visited and the callers return
    // empty maps.
    if (!Zip.Has(relsPart))
        return;
    const pugi::xml_document doc = ParsePart(Zip, Path, relsPart);
    for (pugi::xml_node rel : doc.document_element().children())
        if (IsElement(rel, "Relationship"))
            visit(rel, AttrText(rel, "TargetMode") == QStringLiteral("External"));
}

} // namespace

std::map<QString, Relationship> ReadRelationships(const ZipReader& Zip, const QString& Path, const QString& Part)
{
    std::map<QString, Relationship> rels;
    eachRelationship(Zip, Path, Part, [&](const pugi::xml_node& Rel, bool External) {
        // Resolved against Part, not against the .rels part the entry stands in. If an Id occurs
        // twice, the later entry replaces the earlier.
        if (!External)
            rels[AttrText(Rel, "Id")] = {resolveTarget(Part, AttrText(Rel, "Target")), AttrText(Rel, "Type")};
    });
    return rels;
}

std::map<QString, QString> ReadExternalTargets(const ZipReader& Zip, const QString& Path, const QString& Part)
{
    std::map<QString, QString> targets;
    eachRelationship(Zip, Path, Part, [&](const pugi::xml_node& Rel, bool External) {
        if (External)
            targets[AttrText(Rel, "Id")] = AttrText(Rel, "Target");
    });
    return targets;
}

QString TargetOfType(const std::map<QString, Relationship>& Rels, const ZipReader& Zip, const char* TypeSuffix,
                     const QString& Default)
{
    // The map is ordered by id as text, so with several matches "rId10" comes before "rId2",
    // whatever their order in the file.
    for (const auto& [id, rel] : Rels)
        if (rel.Type.endsWith(QLatin1String(TypeSuffix)))
            return rel.Target;
    // Only Default is looked up in the package; a target found above is returned without that
    // check.
    return Zip.Has(Default) ? Default : QString();
}

QString MainPart(const ZipReader& Zip, const QString& Path, const QString& Default)
{
    if (!Zip.Has(QStringLiteral("_rels/.rels")))
        return Default;
    const pugi::xml_document doc = ParsePart(Zip, Path, QStringLiteral("_rels/.rels"));
    for (pugi::xml_node rel : doc.document_element().children())
        if (IsElement(rel, "Relationship") && AttrText(rel, "Type").endsWith(QStringLiteral("/officeDocument")))
            return resolveTarget(QString(), AttrText(rel, "Target"));
    return Default;
}

QString DecodeOfficeEscapes(const QString& Text)
{
    if (!Text.contains(QStringLiteral("_x")))
        return Text;
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype last = 0;
    // Matches do not overlap, and decoded output is not scanned again: in "_x005F_x000B_" the
    // first seven characters become "_", the rest "x000B_" no longer matches, and the result is
    // the literal "_x000B_".
    for (auto it = escape.globalMatch(Text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += Text.mid(last, m.capturedStart() - last);
        out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        last = m.capturedEnd();
    }
    return out + Text.mid(last);
}

// With Escape, DecodeOfficeEscapes restores the text: a typed "_x000B_" has only its first
// underscore replaced, giving "_x005F_x000B_". With Keep it is written unchanged.
QString EncodeOfficeEscapes(const QString& Text, LiteralEscapes Literals)
{
    // Pads to four upper-case digits, the width the decoder expects: 0x0B becomes "_x000B_".
    const auto escaped = [](char16_t u) { return QStringLiteral("_x%1_").arg(QString::number(u, 16).toUpper(), 4, u'0'); };
    QString out;
    out.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const char16_t u = Text[i].unicode();
        // Tab and line feed may stand in XML as they are; the other characters below 0x20, and
        // 0xFFFE and 0xFFFF, are escaped in both modes.
        if ((u < 0x20 && u != u'\t' && u != u'\n') || u == 0xFFFE || u == 0xFFFF)
            out += escaped(u);
        else if (Literals == LiteralEscapes::Escape && officeEscapeAt(Text, i))
            out += escaped(u);
        else
            out += QChar(u);
    }
    return out;
}

} // namespace platform::office
