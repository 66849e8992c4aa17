#include "platform/office/workbook/xlsx/XlsxShapes.h"

#include "platform/office/package/XmlParts.h"
#include "platform/office/workbook/Workbook.h"

#include <pugixml.hpp>

#include <algorithm>

namespace platform::office {

namespace {

// A worksheet's rows and columns.
constexpr int sheetRows = 1048576, sheetColumns = 16384;
// A row's default height in a drawing's units (15 points).
constexpr qint64 defaultRowHeight = 190500;

// A number of an anchor's part ("xdr:row"); -1 when there is none.
qint64 anchorNumber(const pugi::xml_node& Node)
{
    bool ok = false;
    const qint64 n = TextOf(Node).trimmed().toLongLong(&ok);
    return ok && n >= 0 ? n : -1;
}

// The last row (1-based) a drawing anchored from the 0-based row From
// reaches: to the row of its other corner (one it only touches at the top
// left out), or, anchored at one cell, as far as its height goes over rows
// of the default height.
int lastRowOf(const pugi::xml_node& Anchor, qint64 From, qint64 FromOffset)
{
    qint64 last = From;
    if (const pugi::xml_node to = ChildOf(Anchor, "to")) {
        const qint64 row = anchorNumber(ChildOf(to, "row")), offset = anchorNumber(ChildOf(to, "rowOff"));
        if (row > From)
            last = offset == 0 ? row - 1 : row;
    } else if (const qint64 height = AttrText(ChildOf(Anchor, "ext"), "cy").toLongLong(); height > 0) {
        // kept within the sheet's height, so that the sum cannot overflow
        const qint64 sheetHeight = sheetRows * defaultRowHeight;
        const qint64 offset = std::clamp<qint64>(FromOffset, 0, sheetHeight), down = std::min(height, sheetHeight);
        last = From + offset / defaultRowHeight + (offset % defaultRowHeight + down - 1) / defaultRowHeight;
    }
    return int(std::min<qint64>(last, sheetRows - 1)) + 1;
}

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
    for (const pugi::xml_node& anchor : doc.document_element().children()) {
        const bool twoCells = IsElement(anchor, "twoCellAnchor");
        if (!(twoCells || IsElement(anchor, "oneCellAnchor")) || (twoCells && AttrText(anchor, "editAs") == u"absolute"))
            continue;
        const pugi::xml_node from = ChildOf(anchor, "from");
        const qint64 row = anchorNumber(ChildOf(from, "row")), col = anchorNumber(ChildOf(from, "col"));
        if (row < 0 || col < 0 || row >= sheetRows || col >= sheetColumns)
            continue;
        const QString name = drawingName(anchor);
        Sheet.Shapes.push_back({name.isEmpty() ? QStringLiteral("a shape") : QStringLiteral("the shape \"%1\"").arg(name), int(row) + 1,
                                int(col) + 1, lastRowOf(anchor, row, anchorNumber(ChildOf(from, "rowOff")))});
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
