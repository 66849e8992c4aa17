/*
 * Walks a table's rows with a rule supplied by the caller and offers the parts such a rule is
 * built from. First_Frame_Fault owns the running total and hands it to the rule by reference; the
 * span and single-frame checks add to it only when they find no fault. A rule has to call
 * Frame_Total_Fault after them, or the total it tests lacks the current row.
 */
#include "app/tables/fieldbus/j1939/FrameTableChecks.h"

#include "app/tables/common/TableEditorFrame.h"
#include "platform/core/text/SysUtils.h"

TFrameTableFault First_Frame_Fault(const QList<QStringList>& rows, int totalText, const TFrameRowRule& rule)
{
    qint64 total = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const TFieldFault fault = rule(rows[i], total);
        // A fault is recognised as the total's by its text alone, so no row fault of the same rule
        // may use totalText.
        if (fault)
            return {fault.text == totalText ? 0 : i + 1, fault};
    }
    return {};
}

bool Frame_Box_Set(const QStringList& cells, int column)
{
    return Check_Box_Ticked(cells.value(column));
}

bool Frame_Data_Page_Valid(const QString& cell)
{
    const QString page = Trim(cell);
    return page == QLatin1String("0") || page == QLatin1String("1");
}

TFieldFault Frame_Span_Fault(const QStringList& cells, int startColumn, int limit, int startText, int sumText,
                             qint64& total)
{
    const qint64 start = Typed_Hex_Int(cells.value(startColumn));
    const qint64 count = Typed_Hex_Int(cells.value(startColumn + 1));
    if (Outside(start, 0, limit))
        return {startText};
    // With limit 1785 and Start 1780, an N Byte of 5 passes and 6 gives sumText.
    if (count < 0 || start + count > limit)
        return {sumText};
    total += count;
    return {};
}

TFieldFault Frame_Single_Fault(const QStringList& cells, int startColumn, int firstText, qint64& total)
{
    const bool noStart = Trim(cells.value(startColumn)).isEmpty();
    const bool noCount = Trim(cells.value(startColumn + 1)).isEmpty();
    if (noStart && noCount) {
        total += 8;
        return {};
    }
    if (noStart || noCount)
        return {firstText};
    const qint64 start = Typed_Hex_Int(cells.value(startColumn));
    const qint64 count = Typed_Hex_Int(cells.value(startColumn + 1));
    if (Outside(start, 1, 8))
        return {firstText + 1};
    if (Outside(count, 1, 8))
        return {firstText + 2};
    if (start + count > 8)
        return {firstText + 3};
    // the bytes the row takes, as a spanning row counts its N Byte
    total += count;
    return {};
}

TFieldFault Frame_Total_Fault(qint64 total, int limit, int text)
{
    if (total > limit)
        return {text, QString::number(limit)};
    return {};
}
