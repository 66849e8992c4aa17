#pragma once

// The rows of a range written back over the rows a sheet held there, each
// with the record it carries. Which record a written row carries is told by
// the writer (a grid knows the sheet row each of its records was loaded
// from, through every sort, insertion, removal and edit); it is never
// guessed from the texts, which records share (a store, a unit) and which
// the user changes.

#include <QtCore/QStringList>

#include <vector>

namespace platform::office {

struct RecordRow {
    // The held row (0-based in the range) whose record the written row
    // carries; -1 for a record the range did not hold (a new one, or none).
    int Held = -1;
    // Whether every text of the written row is that row's.
    bool Exact = false;
};

// HeldRows[r]: the held row (0-based in the range) whose record written row
// r carries, -1 for none; a row named out of the range, or named a second
// time, carries none. Written[r] and Held[r]: the texts of row r, written
// and as a read gave them, the same number of columns each.
std::vector<RecordRow> RecordsOfRows(const std::vector<int>& HeldRows, const std::vector<QStringList>& Written,
                                     const std::vector<QStringList>& Held);

// Each row its own record: a write into rows that were never read as
// records (another sheet, or a range the writer names no records of).
std::vector<int> RowsInPlace(int Rows);

// Records[r]: the record row r of a range takes. Gone[r]: row r held a
// record that no row carries any more (the user removed it). The rows that
// take another row's record, give theirs to another row or lose theirs, by
// row of the range; a record new where none stood is the user's entry, not
// a move.
std::vector<bool> RowsOfMovedRecords(const std::vector<RecordRow>& Records, const std::vector<bool>& Gone);

} // namespace platform::office
