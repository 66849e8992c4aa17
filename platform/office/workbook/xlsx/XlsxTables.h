#pragma once

// The tables (list objects) of a worksheet: each names its columns in its
// own part, and those names should equal the texts of its header cells
// (a workbook made by a script may name them "Column1", ... instead). A save
// that writes a new text into a header cell renames its column to it, and
// keeps the header cell a text, as the program does when a header is typed;
// columns that a column act moved take their names along with their
// headings, agreeing with them or not as the sheet had them.

#include "platform/office/package/ZipPackage.h"

#include <set>
#include <utility>
#include <vector>

namespace pugi {
class xml_node;
}

namespace platform::office {

struct WorkSheet;

// The text of a cell as the sheet holds it now (empty for none).
QString HeldCellText(const WorkSheet& Sheet, int Row, int Col);

// The columns an autofilter (a sheet's own or a table's) filters by, and
// those its sort (SortState, when given) sorts by, as areas of Sheet named
// Place that stay with their columns' cells.
void ReadFilterAreas(const pugi::xml_node& AutoFilter, const pugi::xml_node& SortState, const QString& Place, WorkSheet& Sheet);

// The tables of the sheet read from Part, into Sheet.Tables; a table part
// that cannot be read is left out (the save edits none of it).
void ReadSheetTables(const ZipReader& Zip, const QString& Path, const QString& Part, WorkSheet& Sheet);

// Adds to Parts the table parts of Sheet whose header cells are written or
// whose columns moved, with the columns in their new order and renamed,
// and to HeaderCells the written header cells. A header left empty or
// naming two columns alike, or a cell written right below or right beside
// a table (outside it), refuses the save (EOleError naming Path).
void RenameTableColumns(const ZipReader& Zip, const QString& Path, const WorkSheet& Sheet, ZipParts& Parts,
                        std::set<std::pair<int, int>>& HeaderCells);

// After Sheet was saved: each table's names and headings as the save left
// them, by the places of its columns in its part, which now stand in order.
void TablesSaved(WorkSheet& Sheet);

struct Workbook;

// A column of a table that a save renames (a heading written over it): the
// names formulas may know it by (its name and its heading's text, as read
// or last saved), and the name it takes.
struct RenamedColumn {
    // Book.Sheets[Sheet].Tables[Table], its column by its place in the
    // table's part
    int Sheet = 0;
    int Table = 0;
    int Part = 0;
    QString Name, Heading, New;
    // the heading cell written
    int Row = 0, Col = 0;
};

// The columns the next save of Book renames.
std::vector<RenamedColumn> RenamedTableColumns(const Workbook& Book);

} // namespace platform::office
