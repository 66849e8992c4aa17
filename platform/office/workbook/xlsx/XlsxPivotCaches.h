#pragma once

// The pivot caches of a workbook: each summarizes a range of a worksheet
// (given by its address, a table's name or a defined name), whose headings
// name the cache's fields; its pivot tables find their fields by these
// names when the user refreshes them. A save that writes a new heading over
// one of them renames the field with it, as the office program keeps a
// field when its heading is typed over; where that cannot be done for sure
// (an empty heading, two fields of one name, fields computed by formulas),
// the save is refused naming the pivot table.

#include "platform/office/package/ZipPackage.h"

#include <map>

namespace pugi {
class xml_node;
}

namespace platform::office {

struct Relationship;
struct Workbook;

// The sources of the pivot caches Root (the workbook element, its
// relationships Rels) names, into Book.Pivots; Book's sheets, tables and
// defined names are read. A cache that cannot be read, or whose source is
// no range of a worksheet of the workbook, is left out.
void ReadPivotSources(const ZipReader& Zip, const QString& Path, const pugi::xml_node& Root,
                      const std::map<QString, Relationship>& Rels, Workbook& Book);

// Adds to Parts the cache definitions whose fields a save of Book renames
// (a new heading written over one); raises EOleError naming Path and the
// pivot table where a field cannot be renamed for sure.
void RenamePivotFields(const ZipReader& Zip, const QString& Path, const Workbook& Book, ZipParts& Parts);

// After the save: the fields are named as the headings the save wrote.
void PivotFieldsSaved(Workbook& Book);

} // namespace platform::office
