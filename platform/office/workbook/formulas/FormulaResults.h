#pragma once

// The stored results of a workbook's formulas after cells were written: a
// result the write may have made wrong is dropped, so that a reader of
// stored results sees none rather than a wrong one (every spreadsheet
// computes the formulas when it opens the saved file).

#include <QtCore/QString>

#include <map>
#include <utility>
#include <vector>

namespace platform::office {

struct Workbook;

// A range of one sheet written over: where its rows' cells now come from.
struct WrittenRange {
    int Sheet = 0;
    int FirstRow = 0, LastRow = 0, FirstCol = 0, LastCol = 0;
    // Per row of the range: the sheet row whose cells of the range it holds
    // unchanged now (its own for a record left as it was, the row a moved
    // record came from), 0 when any of them changed.
    std::vector<int> Origin;
    // The formulas that moved with their records: the cell each stands in
    // now, and the row and text it had before.
    std::map<std::pair<int, int>, std::pair<int, QString>> MovedFormulas;
};

// Drops the stored result of each formula of the workbook that moved or
// reads, itself or through other formulas, cells the write changed, unless
// the cells it reads now hold what gave its result. A dropped result is
// saved as none.
void DropStaleResults(Workbook& Book, const WrittenRange& Range);

} // namespace platform::office
