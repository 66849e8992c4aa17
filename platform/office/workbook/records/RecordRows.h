#pragma once

// The rows of a range written back over the rows a sheet held there, each
// matched to the record it carries: rows move whole when the user sorts,
// inserts or removes records, so a written row whose texts are those of a
// row the range held is that record.

#include <QtCore/QStringList>

#include <vector>

namespace platform::office {

struct RecordRow {
    // The held row (0-based in the range) whose record the written row
    // carries; -1 for a record the range did not hold (a new one).
    int Held = -1;
    // Whether every text of the written row is that row's.
    bool Exact = false;
};

// Written[r] and Held[r]: the texts of row r, written and as a read gave
// them, the same number of columns each. A row with the texts of its own
// held row is that record; one with the texts of another held row that no
// row kept is that record moved (rows of equal texts in their order). A row
// that matches none is the record it shares the most texts with among
// those that no row took, its own on a tie (changed in place); one that
// shares no text with any is its own record when no row took that (typed
// over whole), else a new record; when too many rows are left to pair them
// in about linear time, it is its own record when no row took that. A row of empty texts carries no
// record but its own, and that one only when no changed row took it: a
// record typed over and moved up from a row the write empties is still
// that record.
std::vector<RecordRow> MatchRecordRows(const std::vector<QStringList>& Written, const std::vector<QStringList>& Held);

// Records[r]: the record row r of a range takes (as MatchRecordRows gives
// them). The rows that take another row's record or give theirs to another
// row, by row of the range; a record new where none stood is the user's
// entry, not a move.
std::vector<bool> RowsOfMovedRecords(const std::vector<RecordRow>& Records);

} // namespace platform::office
