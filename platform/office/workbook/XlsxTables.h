#pragma once

// The tables (list objects) of a worksheet: each names its columns in its
// own part, and those names must equal the texts of its header cells, or the
// workbook program repairs the file or drops the table. A save that writes
// header cells renames the columns to the new texts, and keeps the header
// cells texts, as the program does when a header is typed.

#include "platform/office/package/ZipPackage.h"

#include <set>
#include <utility>

namespace pugi {
class xml_node;
}

namespace platform::office {

struct WorkSheet;

// The columns an autofilter (a sheet's own or a table's) filters by, and
// those its sort (SortState, when given) sorts by, as areas of Sheet named
// Place that stay with their columns' cells.
void ReadFilterAreas(const pugi::xml_node& AutoFilter, const pugi::xml_node& SortState, const QString& Place, WorkSheet& Sheet);

// Adds to Parts the table parts of Sheet whose header cells are written,
// with the columns renamed, and to HeaderCells the written header cells.
// A header left empty or naming two columns alike, or a cell written right
// below or right beside a table (outside it), refuses the save (EOleError
// naming Path).
// The tables of the sheet read from Part, into Sheet.Tables; a table part
// that cannot be read is left out (the save edits none of it).
void ReadSheetTables(const ZipReader& Zip, const QString& Path, const QString& Part, WorkSheet& Sheet);

void RenameTableColumns(const ZipReader& Zip, const QString& Path, const WorkSheet& Sheet, ZipParts& Parts,
                        std::set<std::pair<int, int>>& HeaderCells);

} // namespace platform::office
