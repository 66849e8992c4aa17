#pragma once

// What the J1939 and NMEA 2000 frame tables share in checking their rows:
// the rows are walked in order while a data total grows, and a fault either
// names its row or, for the total, names none. The rules read cells by real
// column, column 0 first, as the CAN and Modbus rules do.

#include "app/tables/fieldbus/FieldbusRowCheck.h"

#include <QList>
#include <QStringList>

#include <functional>

// The first fault of a table: the grid row (0 when the fault names no row)
// and the fault; no fault when `fault` is empty.
struct TFrameTableFault {
    int row = 0;
    TFieldFault fault{};

    explicit operator bool() const { return bool(fault); }
    friend bool operator==(const TFrameTableFault&, const TFrameTableFault&) = default;
};

// One row's rule: its fault, adding what the row carries to `total`. A fault
// whose text is `totalText` names no row.
using TFrameRowRule = std::function<TFieldFault(const QStringList& cells, qint64& total)>;
TFrameTableFault First_Frame_Fault(const QList<QStringList>& rows, int totalText, const TFrameRowRule& rule);

// A check box of these tables counts as set only when its cell is exactly "Y".
bool Frame_Box_Set(const QStringList& cells, int column);
// The Data Page: "0" or "1" after trimming.
bool Frame_Data_Page_Valid(const QString& cell);

// The bytes a row captures from a frame that spans several packets: Start
// Byte 0..limit (else startText) and N Byte at least 0 with Start + N at most
// limit (else sumText); N Byte goes into the total.
TFieldFault Frame_Span_Fault(const QStringList& cells, int startColumn, int limit, int startText, int sumText,
                             qint64& total);
// The bytes a row captures from a single frame: both cells empty after
// trimming take the whole frame (8 bytes); one empty gives firstText;
// otherwise Start Byte 1..8 (firstText + 1), N Byte 1..8 (firstText + 2) and
// Start + N at most 8 (firstText + 3); N Byte goes into the total.
TFieldFault Frame_Single_Fault(const QStringList& cells, int startColumn, int firstText, qint64& total);
// The total against the data area: `text` followed by the area's size.
TFieldFault Frame_Total_Fault(qint64 total, int limit, int text);
