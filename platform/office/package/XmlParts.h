#pragma once

// Reading and writing the XML parts of office packages with pugixml:
// elements found by local name (whatever their prefix), relationship targets
// resolved, and the escape office files use for control characters
// ("_x000B_"). Text made only of blanks is kept: office programs put the
// blanks between differently formatted words into runs of their own.

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <pugixml.hpp>

#include <map>

namespace platform::office {

class ZipReader;

// Parses a part; a damaged part raises EOleError naming the file and part.
pugi::xml_document ParsePart(const ZipReader& Zip, const QString& Path, const QString& Part);
QByteArray PartText(const pugi::xml_document& Doc);
// Sets the text of a text element, marking it xml:space="preserve" when it
// begins or ends with a blank, as readers would trim it otherwise.
void SetElementText(pugi::xml_node Element, const QString& Text);

bool IsElement(const pugi::xml_node& Node, const char* LocalName);
// Calls Visit for each element below Root, in document order, without
// recursion (a file may nest its elements deeply).
template <typename Visit>
void ForEachElement(const pugi::xml_node& Root, Visit&& visit)
{
    pugi::xml_node n = Root.first_child();
    while (n) {
        if (n.type() == pugi::node_element)
            visit(n);
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && n != Root && !n.next_sibling())
            n = n.parent();
        if (!n || n == Root)
            break;
        n = n.next_sibling();
    }
}
pugi::xml_node ChildOf(const pugi::xml_node& Node, const char* LocalName);
// The attribute by local name ("r:id" is found as "id" of any prefix).
pugi::xml_attribute AttributeOf(const pugi::xml_node& Node, const char* LocalName);
QString TextOf(const pugi::xml_node& Node);
QString AttrText(const pugi::xml_node& Node, const char* LocalName);

struct Relationship {
    QString Target; // the part's path in the package
    QString Type;
};
// Relationship id -> relationship, for the internal relationships of Part.
std::map<QString, Relationship> ReadRelationships(const ZipReader& Zip, const QString& Path, const QString& Part);
// Relationship id -> target as written, for the external relationships of
// Part (hyperlinks: "https://...", "#Sheet!A1").
std::map<QString, QString> ReadExternalTargets(const ZipReader& Zip, const QString& Path, const QString& Part);
// The target of the first relationship whose type ends with TypeSuffix
// ("/styles"), else Default when the package has that part, else empty.
QString TargetOfType(const std::map<QString, Relationship>& Rels, const ZipReader& Zip, const char* TypeSuffix,
                     const QString& Default);
// The main part the package's relationships name, else Default.
QString MainPart(const ZipReader& Zip, const QString& Path, const QString& Default);

QString DecodeOfficeEscapes(const QString& Text);
// Control characters (a carriage return too, which XML readers would take
// for a line end) become "_xHHHH_". Spreadsheet texts decode that escape,
// so there a typed "_xHHHH_" is written with its underscore escaped
// ("_x005F_xHHHH_"); document texts do not, and keep it as it is.
enum class LiteralEscapes { Escape, Keep };
QString EncodeOfficeEscapes(const QString& Text, LiteralEscapes Literals);

} // namespace platform::office
