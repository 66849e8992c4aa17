#pragma once

// A save that renames a table's columns (a heading written over one) keeps
// every formula that names them computing what it did: the structured
// references to them (Bestand[Menge], [@Menge]) in the cells of every
// sheet, their conditional formats and data validations, the defined names
// and the tables' calculated columns and totals take the new names, as the
// office program renames them when a heading is typed. Where a reference
// cannot be renamed for sure, the save is refused.

#include "platform/office/package/ZipPackage.h"

#include <vector>

namespace platform::office {

struct Workbook;
struct RenamedColumn;

// Adds to Parts (or edits there, Main being the workbook's part) the parts
// whose formulas name columns Renamed renames, from the bytes Parts holds
// for them (else the package's). Raises EOleError naming Path and the
// formula where a reference cannot be renamed for sure: a name that is one
// column's name and another's heading, a formula that finds its cells by a
// text (INDIRECT) that may name a column, or one that cannot be read and
// holds a renamed column's name.
void RenameColumnsInParts(const ZipReader& Zip, const QString& Path, const Workbook& Book, const std::vector<RenamedColumn>& Renamed,
                          const QString& Main, ZipParts& Parts);

// After the save: the formulas Book holds name the columns by their new
// names.
void RenameColumnsHeld(Workbook& Book, const std::vector<RenamedColumn>& Renamed);

} // namespace platform::office
