#include "platform/office/workbook/XlsxShapes.h"

#include "platform/office/package/XmlParts.h"
#include "platform/office/workbook/Workbook.h"

#include <pugixml.hpp>

namespace platform::office {

namespace {

// A worksheet's rows and columns.
constexpr int sheetRows = 1048576, sheetColumns = 16384;

// The name of the drawing an anchor holds: its first own name (a group's
// before those of its parts).
QString drawingName(const pugi::xml_node& Anchor)
{
    QString name;
    bool found = false;
    ForEachElement(Anchor, [&](const pugi::xml_node& E) {
        if (!found && IsElement(E, "cNvPr")) {
            found = true;
            name = AttrText(E, "name");
        }
    });
    return name;
}

// The anchors of one drawing part that tie a drawing to a cell.
void readAnchors(const ZipReader& Zip, const QString& Path, const QString& Part, WorkSheet& Sheet)
{
    const pugi::xml_document doc = ParsePart(Zip, Path, Part);
    for (const pugi::xml_node& anchor : doc.first_child().children()) {
        const bool twoCells = IsElement(anchor, "twoCellAnchor");
        if (!(twoCells || IsElement(anchor, "oneCellAnchor")) || (twoCells && AttrText(anchor, "editAs") == u"absolute"))
            continue;
        const pugi::xml_node from = ChildOf(anchor, "from");
        bool rowOk = false, colOk = false;
        const int row = TextOf(ChildOf(from, "row")).trimmed().toInt(&rowOk);
        const int col = TextOf(ChildOf(from, "col")).trimmed().toInt(&colOk);
        if (!rowOk || !colOk || row < 0 || col < 0 || row >= sheetRows || col >= sheetColumns)
            continue;
        const QString name = drawingName(anchor);
        Sheet.Shapes.push_back({name.isEmpty() ? QStringLiteral("a shape") : QStringLiteral("the shape \"%1\"").arg(name), row + 1, col + 1});
    }
}

} // namespace

void ReadSheetShapes(const ZipReader& Zip, const QString& Path, const QString& Part, WorkSheet& Sheet)
{
    for (const auto& [id, rel] : ReadRelationships(Zip, Path, Part)) {
        if (!rel.Type.endsWith(u"/drawing") || !Zip.Has(rel.Target))
            continue;
        try {
            readAnchors(Zip, Path, rel.Target, Sheet);
        } catch (const Exception&) {
        }
    }
}

} // namespace platform::office
