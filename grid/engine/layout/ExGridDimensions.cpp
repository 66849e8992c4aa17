// The grid's dimensions on top of the platform grid: requested fixed counts,
// high-water marks, the travelling footer row; typed cell access and headers.
// With FixedRowAlways/FixedColAlways the requested fixed counts come back once
// the grid is large enough again. The footer row of the fixed-last-row footer
// travels to the new last row when the row count changes, and its sums are
// taken again. Typed reads (Ints, Floats, AllInts, AllFloats) read the text
// without markup and raise the messages of ExGridError.h for a text that is no
// number; an empty text or a lone "-" is 0.

#include "grid/engine/ExGridError.h"
#include "grid/engine/ExGridPrivate.h"
#include "grid/engine/ExGridViewSettings.h"
#include "grid/foundation/markup/EsgHTMLEUtil.h"
#include "grid/foundation/markup/EsgHTMLEUtilControls.h"
#include "grid/foundation/util/ExUtilNumber.h"
#include "grid/foundation/util/ExUtilText.h"
#include "platform/core/locale/DateTimeText.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/locale/NumberText.h"
#include "platform/core/text/Format.h"
#include "platform/core/text/SysUtils.h"
#include "platform/grid/InplaceEdit.h"

#include <QtCore/QRegularExpression>

#include <algorithm>
#include <climits>
#include <numeric>
#include <vector>

namespace {

// The two characters backslash and n stand for a line break in a header.
QString headerText(const QString& text) { return QString(text).replace(QLatin1String("\\n"), QLatin1String("\r")); }

int intFromText(const QString& stripped)
{
    int value = 0;
    if (!TryCellInt(stripped, value))
        throw EExGridError(QString::fromLatin1(ExGridErrors::NoIntegerValue));
    return value;
}

double floatFromText(const QString& stripped)
{
    double value = 0;
    if (!TryCellFloat(stripped, value))
        throw EExGridError(QString::fromLatin1(ExGridErrors::NoFloatValue));
    return value;
}

} // namespace

QString strippedCellText(const QString& text)
{
    return ClassifyCellText(text, true) == ctMarkup ? StripMarkupTags(text) : text;
}

// A cell's number is the one a person's writing shows (the one reader of
// numbers: any script's digits, the locale's groups, "(12)" and "- 12" as
// -12); a blank cell or a lone "-" is 0. Ints refuses a fraction.
bool TryCellInt(const QString& stripped, int& value)
{
    value = 0;
    const QString text = stripped.trimmed();
    if (text.isEmpty() || text == QLatin1String("-"))
        return true;
    return platform::TryStrToShownInt(text, FormatSettings(), value);
}

QString WithoutFormatWords(const QString& stripped, const QString& format)
{
    static const QRegularExpression directive(QStringLiteral("%-?\\d*(\\.\\d+)?[a-zA-Z]"));
    const QRegularExpressionMatch m = directive.match(format);
    if (!m.hasMatch())
        return stripped;
    const QString before = format.left(m.capturedStart()).replace(QLatin1String("%%"), QLatin1String("%"));
    const QString after = format.mid(m.capturedEnd()).replace(QLatin1String("%%"), QLatin1String("%"));
    if ((before.isEmpty() && after.isEmpty()) || !stripped.startsWith(before) || !stripped.endsWith(after) ||
        stripped.size() <= before.size() + after.size())
        return stripped;
    return stripped.mid(before.size(), stripped.size() - before.size() - after.size());
}

namespace {

// A text of plain digits only, as most counted cells hold, is the whole
// number it writes in every locale: a footer or a column sum reads it
// without the locale's reader (up to 15 digits, which a double holds
// exactly).
bool PlainDigitsValue(const QString& Text, double& Value)
{
    if (Text.isEmpty() || Text.size() > 15)
        return false;
    qint64 number = 0;
    for (const QChar c : Text) {
        if (c < u'0' || c > u'9')
            return false;
        number = number * 10 + (c.unicode() - u'0');
    }
    Value = double(number);
    return true;
}

} // namespace

bool TryCellFloat(const QString& stripped, double& value)
{
    if (PlainDigitsValue(stripped, value))
        return true;
    const QString text = stripped.trimmed();
    value = 0;
    return text.isEmpty() || text == QLatin1String("-") || platform::TryStrToShownFloat(text, FormatSettings(), value);
}

// ---- counts ------------------------------------------------------------------------------

void TExStringGrid::SetRowCount(int Value)
{
    const int oldCount = RowCount();
    const int records = dataRowEnd();
    // no fixed footer row but the floating footer's, which travels by
    // itself; or a load that puts its held footer rows back itself
    if (records >= footerRowStart() || Value == oldCount || p->footersHeldByLoad) {
        setRowCountInPlace(Value);
        return;
    }
    if (Value > oldCount) {
        InsertRowRange(records, Value - oldCount, true);
    } else {
        const int going = std::min(oldCount - Value, records - titleRows());
        if (going > 0) {
            std::vector<int> rows(static_cast<size_t>(going));
            std::iota(rows.begin(), rows.end(), records - going);
            removeShownRows(rows);
        }
        if (RowCount() > Value)
            setRowCountInPlace(Value);
    }
    settleCurrentCell();
}

void TExStringGrid::setRowCountInPlace(int Value)
{
    // Rows going take an open edit's cell with them, or leave its editor
    // over nothing: the edit ends first, into its cell.
    if (Value < RowCount())
        EndEditBeforeReshape();
    if (TBaseGrid::RowCount() == TBaseGrid::FixedRows() && p->fixedRowAlways && p->selectionHidden)
        UnHideSelection();
    const int oldCount = RowCount();
    const bool parked = Row() >= oldCount;
    if (Value < oldCount)
        unmarkRowsFrom(Value);
    TBaseGrid::SetRowCount(Value);
    noteStandInRow(Value <= 0);
    if (p->fixedRowAlways && p->fixedRowsMin < Value)
        SetFixedRows(p->fixedRowsMin);
    p->maxRowCount = std::max(p->maxRowCount, Value);
    SetNormalRowCount(Value);
    ApplyScrollBarAlways(false);
    // only a footer shown as the fixed last row owns a row; with the preview
    // styles the last row is a data row like any other
    if (floatingFooterLastRow() && Value != oldCount && Value > 0 && oldCount > 0) {
        // the row the footer leaves is lost; its properties must not leak
        FreeCellPropertiesInRect(0, Value - 1, TotalColCount() - 1, Value - 1);
        copyStoredRow(oldCount - 1, Value - 1, false);
        emptyStoredRow(oldCount - 1);
        CalcFooter(-1);
    }
    keepCurrentAfterResize(parked);
    // fewer rows (a load of fewer records) leave the current cell on the
    // last row, which a footer row may be: it goes to the nearest record
    if (Value < oldCount && Row() < RowCount() && Row() >= dataRowEnd() && titleRows() < dataRowEnd())
        placeCurrentOnRecord(Row());
}

void TExStringGrid::SetColCount(int Value)
{
    if (Value < ColCount())
        EndEditBeforeReshape();
    const bool parked = Row() >= RowCount();
    TBaseGrid::SetColCount(Value);
    if (p->fixedColAlways && p->fixedColsMin < Value)
        SetFixedCols(p->fixedColsMin);
    p->maxColCount = std::max(p->maxColCount, Value);
    SetBounds(Left(), Top(), Width(), Height());
    ApplyScrollBarAlways(false);
    keepCurrentAfterResize(parked);
}

int TExStringGrid::FixedRows() const
{
    const int fixed = TBaseGrid::FixedRows();
    return fixed == 0 && p->fixedRowAlways ? 1 : fixed;
}

void TExStringGrid::SetFixedRows(int Value)
{
    const int applied = p->fixedRowAlways && Value >= RowCount() ? RowCount() - 1 : Value;
    TBaseGrid::SetFixedRows(applied);
    p->cutFixedRows = -1;
    if (!p->loading)
        p->fixedRowsMin = Value;
    // a count set while rows are hidden is the one they return to
    if (p->hidingFixedRows >= 0)
        p->hidingFixedRows = applied;
    keepCurrentAfterResize(false);
}

int TExStringGrid::FixedCols() const
{
    const int fixed = TBaseGrid::FixedCols();
    return fixed == 0 && p->fixedColAlways ? 1 : fixed;
}

void TExStringGrid::SetFixedCols(int Value)
{
    const int applied = p->fixedColAlways && Value >= ColCount() ? ColCount() - 1 : Value;
    TBaseGrid::SetFixedCols(applied);
    if (!p->loading)
        p->fixedColsMin = Value;
}

QString TExStringGrid::CtrlVal(int ACol, int ARow, const QString& ControlID)
{
    QString value;
    GetControlTagValue(Cells(ACol, ARow), ControlID, value);
    return value;
}

void TExStringGrid::SetCtrlVal(int ACol, int ARow, const QString& ControlID, const QString& Value)
{
    QString text = Cells(ACol, ARow);
    if (SetControlTagValue(text, ControlID, Value))
        SetCells(ACol, ARow, text);
}

int TExStringGrid::MaxEditLength() const { return p->maxEditLength; }

void TExStringGrid::SetMaxEditLength(int Value)
{
    p->maxEditLength = Value;
    if (InplaceEditor())
        InplaceEditor()->SetMaxLength(Value);
}

int TExStringGrid::GetEditLimit() { return p->maxEditLength; }

QString TExStringGrid::Version() const
{
    const int nr = GetVersionNr();
    return QStringLiteral("%1.%2.%3.%4")
        .arg((nr >> 24) & 0xFF)
        .arg((nr >> 16) & 0xFF)
        .arg((nr >> 8) & 0xFF)
        .arg(nr & 0xFF);
}

int TExStringGrid::VisibleFixedRightCols() const
{
    int visible = 0;
    for (int c = TotalColCount() - p->fixedRightCols; c < TotalColCount(); ++c)
        visible += c >= 0 && !IsHiddenColumn(c) ? 1 : 0;
    return visible;
}

int TExStringGrid::LeadingFixedCols() { return FixedCols() == 0 && HasNodeRows() ? 1 : FixedCols(); }

void TExStringGrid::SetCol(int Value)
{
    // no record row to stand on while every record is hidden (SetRow alike)
    if (Row() >= RowCount() || (currentCellParked() && titleRows() >= dataRowEnd()))
        return;
    TBaseGrid::SetCol(Value);
    TStringGrid* synced = p->syncGrid->Grid();
    if (synced && p->syncGrid->SelectionColumn() && Value < synced->ColCount())
        synced->SetCol(Value);
}

// ---- typed cells ---------------------------------------------------------------------------

// The text a cell shows without markup: the grid's highlighting around it is
// no part of it.
QString TExStringGrid::GetStrippedCell(int ACol, int ARow) { return strippedCellText(textWithoutTags(Cells(ACol, ARow))); }

int TExStringGrid::Ints(int ACol, int ARow) { return intFromText(GetStrippedCell(ACol, ARow)); }

void TExStringGrid::SetInts(int ACol, int ARow, int Value)
{
    SetCells(ACol, ARow, QString::number(Value));
    if (NumHiddenColumns() > 0)
        RepaintCell(RealToDisplayCol(ACol), ARow);
}

int TExStringGrid::AllInts(int ACol, int ARow) { return intFromText(strippedCellText(AllCells(ACol, ARow))); }

void TExStringGrid::SetAllInts(int ACol, int ARow, int Value) { SetAllCells(ACol, ARow, QString::number(Value)); }

double TExStringGrid::Floats(int ACol, int ARow)
{
    QString format = p->floatFormat;
    QueryFloatFormat(ACol, ARow, format);
    return floatFromText(WithoutFormatWords(GetStrippedCell(ACol, ARow), format));
}

void TExStringGrid::SetFloats(int ACol, int ARow, double Value)
{
    QString format = p->floatFormat;
    QueryFloatFormat(ACol, ARow, format);
    SetCells(ACol, ARow, Format(format, {Value}));
}

double TExStringGrid::AllFloats(int ACol, int ARow) { return floatOfText(AllCells(ACol, ARow)); }

double TExStringGrid::floatOfText(const QString& Text)
{
    return floatFromText(WithoutFormatWords(strippedCellText(Text), p->floatFormat));
}

void TExStringGrid::SetAllFloats(int ACol, int ARow, double Value)
{
    SetAllCells(ACol, ARow, Format(p->floatFormat, {Value}));
}

// ---- headers ---------------------------------------------------------------------------------

void TExStringGrid::ClearColumnHeaders()
{
    for (int c = 0; c < ColCount(); ++c)
        SetCells(c, 0, QString());
}

void TExStringGrid::ShowColumnHeaders()
{
    if (FixedRows() <= 0)
        return;
    const int count = std::min(p->columnHeaders->Count(), TotalColCount());
    for (int c = 0; c < count; ++c)
        SetCells(c, 0, headerText(p->columnHeaders->Strings(c)));
}

void TExStringGrid::ClearRowHeaders()
{
    for (int r = 0; r < RowCount(); ++r)
        SetCells(0, r, QString());
}

void TExStringGrid::ShowRowHeaders()
{
    if (FixedCols() <= 0)
        return;
    const int count = std::min(p->rowHeaders->Count(), RowCount());
    for (int r = 0; r < count; ++r)
        SetCells(0, r, headerText(p->rowHeaders->Strings(r)));
}
