// Column and row calculations, running numbers, the cell checker's passes,
// the fills, and cells read and written as dates and times. The footer's
// column functions are the column calculations here.

#include "grid/cells/content/ExGridCheck.h"
#include "grid/engine/ExGridPrivate.h"
#include "grid/foundation/util/ExUtilDate.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/core/text/Format.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/text/SysUtils.h"

#include <QtCore/QRandomGenerator>
#include <QtCore/QSet>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

namespace {

// Strictly below (above) keeps the first of equal values, as the walk meets them.
double minOf(double a, double b) { return b < a ? b : a; }
double maxOf(double a, double b) { return b > a ? b : a; }

} // namespace

// The records, title and footer rows left out, also while every record is
// hidden.
void TExStringGrid::normalRange(int& FromRow, int& ToRow) const
{
    if (FromRow == -1 || ToRow == -1) {
        FromRow = titleRows();
        ToRow = dataRowEnd() - 1;
    }
}

// The records' normal cells, or every cell with DoFixed.
TRect TExStringGrid::normalArea(bool DoFixed) const
{
    if (DoFixed)
        return TRect{0, 0, ColCount() - 1, RowCount() - 1};
    return TRect{FixedCols(), titleRows(), ColCount() - FixedRightCols() - 1, dataRowEnd() - 1};
}

// ---- which rows count ------------------------------------------------------------------------

namespace {

// Header, sub-header and summary rows of a grouping hold no record.
bool isOutlineCellType(TCellType Type) { return Type == ctNode || Type == ctSummary; }

} // namespace

// A range reaching past the shown rows is read by real rows, so that hidden
// rows count. The fixed-last-row footer's row is the shown rows' end, and a
// range reaching it is read by real rows too, since the footer itself is no
// value of the column (with one hidden row the footer's range ends there);
// the default range stops above it and so reads the shown data rows. With a
// preview footer every shown row is a data row, the default range included.
// A hidden row is judged by its own record: the shown row its index maps to
// is another row, whose node, summary or merge marks are not its own.
void TExStringGrid::forCalculatedRows(int FromRow, int ToRow, const std::function<void(int, int, bool)>& Visit,
                                      const std::function<void(int, int, bool)>& Outline)
{
    // a range past the last record row (before the footer rows) names real rows
    const int shownEnd = footerRowStart() < RowCount() ? dataRowEnd() : RowCount();
    const bool byRealRows = bool(p->calcCountsHiddenRow);
    const bool realRows =
        byRealRows || (p->floatingFooter->Visible() ? ToRow >= shownEnd : ToRow > RowCount());
    const bool grouped = p->groupColumn != -1;
    // the hidden rows as the walk starts, passed in step with it
    const std::vector<int> hidden = realRows ? hiddenRows().Rows() : std::vector<int>();
    auto next = std::ranges::lower_bound(hidden, FromRow);
    for (int r = FromRow; r <= ToRow; ++r) {
        while (next != hidden.end() && *next < r)
            ++next;
        const bool hiddenRow = next != hidden.end() && *next == r;
        if (byRealRows && hiddenRow && !p->calcCountsHiddenRow(r))
            continue;
        const int shown = realRows ? DisplRowIndex(r) : r;
        if (grouped && (hiddenRow ? isOutlineCellType(realRowCellType(r)) : IsNode(shown) || IsSummary(shown))) {
            if (Outline)
                Outline(r, shown, hiddenRow);
            continue;
        }
        Visit(r, shown, hiddenRow);
    }
}

// While a column is sub-grouped its records' cells show empty and their
// values stand in their sub-headers: each record of a sub-group counts its
// sub-header's; a record whose header went before the sub-grouping stands in
// none and counts its own cell; a record whose sub-header went counts the
// value it keeps from it. Hidden records count the same as shown ones.
void TExStringGrid::forRecordTexts(int ACol, int FromRow, int ToRow, const TRecordTextVisit& Visit)
{
    ExportNotification(esExportStart, FromRow);
    const bool subColumn = p->subGroupKey != -1 && ACol == p->subGroupColumn;
    std::optional<QString> subValue;
    TSubGroupRuns runs;
    const auto outline = [&](int r, int shown, bool hiddenRow) {
        subValue = subGroupValueOf(r, shown, hiddenRow);
        runs.leaves(std::nullopt, subValue.has_value());
    };
    const auto kept = [this](int r, int shown, bool hiddenRow, int level) {
        return hiddenRow ? keptHiddenGroupValue(r, level) : keptGroupValue(shown, level);
    };
    forCalculatedRows(
        FromRow, ToRow,
        [&](int r, int shown, bool hiddenRow) {
            if (subColumn && runs.leaves(kept(r, shown, hiddenRow, 0), false))
                subValue.reset();
            std::optional<QString> own = subColumn ? kept(r, shown, hiddenRow, 1) : std::nullopt;
            if (subColumn && !own)
                own = subValue;
            Visit(own, r, shown, hiddenRow);
        },
        subColumn ? std::function<void(int, int, bool)>(outline) : std::function<void(int, int, bool)>());
    ExportNotification(esExportDone, -1);
}

void TExStringGrid::forCountedRows(int ACol, int FromRow, int ToRow, const std::function<void(double)>& Visit)
{
    forRecordTexts(ACol, FromRow, ToRow, [&](const std::optional<QString>& Own, int r, int shown, bool hiddenRow) {
        if (hiddenRow ? hiddenCellCovered(ACol, r) : IsMergedNonBaseCell(ACol, shown))
            return;
        // a cell that is no number is passed over: read without raising,
        // as a column of texts holds one in every row
        double value = 0;
        const QString stripped = Own         ? strippedCellText(*Own)
                                 : hiddenRow ? strippedCellText(AllCells(ACol, r))
                                             : GetStrippedCell(ACol, shown);
        QString format = p->floatFormat;
        QueryFloatFormat(ACol, r, format);
        if (!TryCellFloat(WithoutFormatWords(stripped, format), value))
            return;
        ExportNotification(esExportNextRow, r);
        Visit(value);
    });
}

int TExStringGrid::countedRowCount(int FromRow, int ToRow)
{
    int count = 0;
    forCalculatedRows(FromRow, ToRow, [&count](int, int, bool) { ++count; });
    return count;
}

// ---- column aggregates -----------------------------------------------------------------------

double TExStringGrid::ColumnSum(int ACol, int FromRow, int ToRow)
{
    normalRange(FromRow, ToRow);
    double sum = 0;
    forCountedRows(ACol, FromRow, ToRow, [&sum](double v) { sum += v; });
    return sum;
}

// Every row of the range divides, skipped ones too; while grouped the
// header and summary rows are no rows of it.
double TExStringGrid::ColumnAvg(int ACol, int FromRow, int ToRow)
{
    normalRange(FromRow, ToRow);
    const int rows = ToRow < FromRow ? 0 : countedRowCount(FromRow, ToRow);
    return rows == 0 ? 0 : ColumnSum(ACol, FromRow, ToRow) / rows;
}

// Minimum and maximum start from the first row's value, unguarded; while
// grouped that is the first record's, a header's text being no value.
double TExStringGrid::firstCountedFloat(int ACol, int FromRow, int ToRow)
{
    if (p->groupColumn == -1)
        return Floats(ACol, FromRow);
    std::optional<double> first;
    forCalculatedRows(FromRow, ToRow, [&](int r, int shown, bool hiddenRow) {
        if (!first)
            first = hiddenRow ? AllFloats(ACol, r) : Floats(ACol, shown);
    });
    return first.value_or(0);
}

double TExStringGrid::ColumnMin(int ACol, int FromRow, int ToRow)
{
    normalRange(FromRow, ToRow);
    double result = firstCountedFloat(ACol, FromRow, ToRow);
    forCountedRows(ACol, FromRow, ToRow, [&result](double v) { result = minOf(result, v); });
    return result;
}

double TExStringGrid::ColumnMax(int ACol, int FromRow, int ToRow)
{
    normalRange(FromRow, ToRow);
    double result = firstCountedFloat(ACol, FromRow, ToRow);
    forCountedRows(ACol, FromRow, ToRow, [&result](double v) { result = maxOf(result, v); });
    return result;
}

// The population deviation over every row of the range (the records, while
// grouped): a cell that is no number is an error here, not a row to skip.
double TExStringGrid::ColumnStdDev(int ACol, int FromRow, int ToRow)
{
    normalRange(FromRow, ToRow);
    const int n = ToRow < FromRow ? 0 : countedRowCount(FromRow, ToRow);
    if (n <= 0)
        return 0;
    const double average = ColumnAvg(ACol, FromRow, ToRow);
    double squares = 0;
    forCalculatedRows(FromRow, ToRow, [&](int r, int shown, bool hiddenRow) {
        const double d = (hiddenRow ? AllFloats(ACol, r) : Floats(ACol, shown)) - average;
        squares += d * d;
    });
    return std::sqrt(squares / n);
}

// The values among different texts: texts equal but for case are one value
// (as the text comparison holds them equal), the empty text is one too, and
// "1" and "1.0" are two. Each text stands by its case-folded form in a set,
// so a column of many values costs its rows, not a sort of them. A record of
// the sub-grouped column counts its sub-group's value, as in a sum.
double TExStringGrid::ColumnDistinct(int ACol, int FromRow, int ToRow)
{
    normalRange(FromRow, ToRow);
    QSet<QString> values;
    forRecordTexts(ACol, FromRow, ToRow, [&](const std::optional<QString>& Own, int r, int shown, bool hiddenRow) {
        values.insert((Own ? *Own : hiddenRow ? AllCells(ACol, r) : Cells(ACol, shown)).toCaseFolded());
    });
    return double(values.size());
}

double TExStringGrid::ColumnCustomCalc(int ACol, int FromRow, int ToRow)
{
    double result = 0;
    if (OnColumnCalc)
        OnColumnCalc(this, ACol, FromRow, ToRow, result);
    return result;
}

// The footer's functions pass over cells that are no number, as its sum
// does: a text typed anywhere in a long column must not stop every edit with
// an error. Called by code, minimum, maximum and deviation raise on them.
double TExStringGrid::footerColumnCalc(TColumnCalcType Kind, int ACol, int FromRow, int ToRow)
{
    if (Kind != acMIN && Kind != acMAX && Kind != acSTDDEV) {
        switch (Kind) {
        case acSUM: return ColumnSum(ACol, FromRow, ToRow);
        case acAVG: return ColumnAvg(ACol, FromRow, ToRow);
        case acDISTINCT: return ColumnDistinct(ACol, FromRow, ToRow);
        default: return 0;
        }
    }
    normalRange(FromRow, ToRow);
    std::vector<double> values;
    forCountedRows(ACol, FromRow, ToRow, [&values](double v) { values.push_back(v); });
    if (values.empty())
        return 0;
    if (Kind == acMIN)
        return std::accumulate(values.begin(), values.end(), values.front(), minOf);
    if (Kind == acMAX)
        return std::accumulate(values.begin(), values.end(), values.front(), maxOf);
    double sum = 0;
    for (const double v : values)
        sum += v;
    const double average = sum / double(values.size());
    double squares = 0;
    for (const double v : values)
        squares += (v - average) * (v - average);
    return std::sqrt(squares / double(values.size()));
}

// ---- row aggregates --------------------------------------------------------------------------

namespace {

// Calls Visit with each number of the row's base cells from fromCol to toCol.
template <typename Visit>
void forRowNumbers(TExStringGrid& grid, int ARow, int fromCol, int toCol, Visit visit)
{
    for (int c = fromCol; c <= toCol; ++c) {
        if (grid.IsMergedNonBaseCell(c, ARow))
            continue;
        try {
            visit(grid.Floats(c, ARow));
        } catch (const EExGridError&) {
        }
    }
}

} // namespace

double TExStringGrid::RowSum(int ARow, int fromCol, int toCol)
{
    double sum = 0;
    forRowNumbers(*this, ARow, fromCol, toCol, [&sum](double v) { sum += v; });
    return sum;
}

double TExStringGrid::RowAvg(int ARow, int fromCol, int toCol)
{
    if (toCol < fromCol)
        return 0;
    return RowSum(ARow, fromCol, toCol) / (toCol - fromCol + 1);
}

double TExStringGrid::RowMin(int ARow, int fromCol, int toCol)
{
    double result = Floats(fromCol, ARow);
    forRowNumbers(*this, ARow, fromCol, toCol, [&result](double v) { result = minOf(result, v); });
    return result;
}

double TExStringGrid::RowMax(int ARow, int fromCol, int toCol)
{
    double result = Floats(fromCol, ARow);
    forRowNumbers(*this, ARow, fromCol, toCol, [&result](double v) { result = maxOf(result, v); });
    return result;
}

// ---- running numbers -------------------------------------------------------------------------

int TExStringGrid::AutoNumberStart() const { return p->autoNumberStart; }
void TExStringGrid::SetAutoNumberStart(int Value) { p->autoNumberStart = Value; }
int TExStringGrid::AutoNumberOffset() const { return p->autoNumberOffset; }
void TExStringGrid::SetAutoNumberOffset(int Value) { p->autoNumberOffset = Value; }
TSortDirection TExStringGrid::AutoNumberDirection() const { return p->autoNumberDirection; }
void TExStringGrid::SetAutoNumberDirection(TSortDirection Value) { p->autoNumberDirection = Value; }

// Descending numbers start at the far end, so the rows AutoNumberStart leaves
// out are then the last ones.
void TExStringGrid::AutoNumberCol(int ACol)
{
    if (RowCount() <= 0)
        return;
    // the records only: a title row standing alone is no row to number
    const int titles = titleRows();
    const int first = titles + p->autoNumberStart;
    const int last = dataRowEnd() - 1;
    for (int a = first; a <= last; ++a) {
        const int row = p->autoNumberDirection == sdAscending ? a : titles + last - a;
        SetInts(ACol, row, a - titles + 1 + p->autoNumberOffset);
    }
}

// A row meant as the first record spares a title row standing alone, and
// the footer rows keep their texts.
void TExStringGrid::AutoNumberRow(int ARow)
{
    ARow = belowTitleRows(ARow);
    if (ColCount() <= 0 || ARow < 0 || ARow >= dataRowEnd())
        return;
    const int first = FixedCols() + p->autoNumberStart;
    const int last = ColCount() - FixedRightCols() - 1;
    for (int c = first; c <= last; ++c) {
        const int col = p->autoNumberDirection == sdAscending ? c : ColCount() + FixedCols() - FixedRightCols() - c - 1;
        SetInts(col, ARow, c - FixedCols() + 1 + p->autoNumberOffset);
    }
}

// ---- the checker's passes --------------------------------------------------------------------

// Correcting and marking both start from the unmarked text, so with both on
// the marked text wins; the cell is written either way.
bool TExStringGrid::CheckCell(int Col, int Row)
{
    TExStringGridCheck* checker = CellChecker();
    if (!checker)
        return true;
    const QString unmarked = UnMarkText(Cells(Col, Row));
    if (checker->GotoCell)
        MoveToCell(Col, Row);
    QString working = unmarked;
    if (checker->UseCorrect)
        working = checker->Correct(Col, Row, unmarked);
    if (checker->UseMarkError)
        working = checker->MarkError(Col, Row, unmarked);
    SetCells(Col, Row, working);
    return working == unmarked;
}

bool TExStringGrid::CheckCells(int FromCol, int FromRow, int ToCol, int ToRow)
{
    TExStringGridCheck* checker = CellChecker();
    if (!checker)
        return true;
    checker->StartCheck();
    const int row = Row();
    const int col = Col();
    bool unchanged = true;
    for (int r = FromRow; r <= ToRow; ++r)
        for (int c = FromCol; c <= ToCol; ++c)
            unchanged = CheckCell(c, r) && unchanged;
    checker->StopCheck();
    if (checker->GotoCell)
        MoveToCell(col, row);
    return unchanged;
}

bool TExStringGrid::CheckCol(bool DoFixed, int Col)
{
    const TRect area = normalArea(DoFixed);
    return CheckCells(std::max(Col, area.Left), area.Top, std::min(Col, area.Right), area.Bottom);
}

bool TExStringGrid::CheckRow(bool DoFixed, int Row)
{
    const TRect area = normalArea(DoFixed);
    return CheckCells(area.Left, std::max(Row, area.Top), area.Right, std::min(Row, area.Bottom));
}

bool TExStringGrid::CheckGrid(bool DoFixed)
{
    const TRect area = normalArea(DoFixed);
    return CheckCells(area.Left, area.Top, area.Right, area.Bottom);
}

// ---- fills -----------------------------------------------------------------------------------

void TExStringGrid::fillArea(bool DoFixed, const std::function<QString(int, int)>& Text)
{
    const TRect area = normalArea(DoFixed);
    for (int r = area.Top; r <= area.Bottom; ++r)
        for (int c = area.Left; c <= area.Right; ++c)
            SetCells(c, r, Text(c, r));
    AfterBulkCellChange();
}

void TExStringGrid::TextFill(bool DoFixed, const QString& Txt)
{
    fillArea(DoFixed, [&Txt](int, int) { return Txt; });
}

// The checked Format refuses a directive that takes no integer.
void TExStringGrid::FormatFill(bool DoFixed, const QString& Fmt)
{
    fillArea(DoFixed, [&Fmt](int c, int r) { return Format(Fmt, {c, r}); });
}

void TExStringGrid::RandomFill(bool DoFixed, int Rnd)
{
    fillArea(DoFixed, [Rnd](int, int) {
        return QString::number(Rnd > 0 ? QRandomGenerator::global()->bounded(Rnd) : 0);
    });
}

void TExStringGrid::LinearFill(bool DoFixed)
{
    fillArea(DoFixed, [](int c, int r) { return QStringLiteral("%1:%2").arg(c).arg(r); });
}

void TExStringGrid::AfterBulkCellChange() { CalcFooter(-1); }

// ---- dates and times -------------------------------------------------------------------------

double TExStringGrid::Dates(int ACol, int ARow)
{
    const QString text = Cells(ACol, ARow);
    TDateTime value = 0;
    if (!ParseLocaleDateTime(text, value))
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
    return value;
}

void TExStringGrid::SetDates(int ACol, int ARow, double Value)
{
    if (Value <= 0 && !p->showNullDates)
        SetCells(ACol, ARow, QString());
    else
        SetCells(ACol, ARow, FormatDateTimeText(platform::FullYearShortDateFormat(), Value));
}

double TExStringGrid::Times(int ACol, int ARow)
{
    const QString text = Cells(ACol, ARow);
    TDateTime value = 0;
    if (!ParseLocaleTime(text, value))
        throw EConvertError(QStringLiteral("'%1' is not a valid time").arg(text));
    return value;
}

void TExStringGrid::SetTimes(int ACol, int ARow, double Value)
{
    SetCells(ACol, ARow, FormatDateTimeText(FormatSettings().LongTimeFormat, Value));
}
