#pragma once

// The workbook's calculation chain (xl/calcChain.xml) lists every cell that
// holds a formula, in the order the workbook program last calculated them.
// An entry for a cell without a formula makes that program repair the file,
// so a save that writes values over formula cells takes their entries out.

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <map>
#include <set>
#include <utility>

namespace platform::office {

class ZipReader;

// Cells (row, column) by the sheet id their sheet has in the workbook.
using CellsBySheet = std::map<int, std::set<std::pair<int, int>>>;

// The chain of part Part without the entries of Removed: an entry that
// names its sheet and goes hands that sheet on to the entry after it when
// that entry names none. Null bytes when no entry remains (the chain must
// then go, with its relationship and content type).
QByteArray CalcChainWithout(const ZipReader& Zip, const QString& Path, const QString& Part, const CellsBySheet& Removed);

} // namespace platform::office
