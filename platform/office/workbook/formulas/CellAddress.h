#pragma once

// Worksheet column names and cell references: columns are named in base 26
// without a zero (1 A, 26 Z, 27 AA, 702 ZZ, 703 AAA, 16384 XFD).

#include <QtCore/QString>

namespace platform::office {

// The name of column n (1-based); empty for n < 1.
QString ExcelColumnName(int Column);
// The column of a name, every letter counting (case-blind); -1 for an empty
// name, a character that is no letter, or a column past 2^24.
int ExcelColumnIndex(const QString& Name);

struct CellRef {
    int Row = 0; // 1-based
    int Col = 0; // 1-based
};

// "B2", "$B$2": false for anything else.
bool ParseCellRef(const QString& Text, CellRef& Ref);
// "A1:C3", "$A$1:$C$3" or a single cell; the corners ordered.
bool ParseRangeRef(const QString& Text, CellRef& First, CellRef& Last);
// "$B$2" (absolute) or "B2".
QString CellRefText(const CellRef& Ref, bool Absolute);

} // namespace platform::office
