// The selection model: the rectangle with the current cell, the disjunct row,
// column and cell selections, the row marks (modified, disabled), the cell
// selection question every move of the current cell asks, and the repaints
// that follow a change.
//
// SelectCell asks QueryCanSelectCell (grid/cells ExGridNavigation.cpp); an
// accepted move is reported by cellSelected: row indicator, the one registered
// ITExStringGridSelect listener, active headers and rows, cell borders and
// OnRowChanged, raised once per move whether the Row writer or the cell selection
// made it. SelectRows and SelectCols stop at the last row and column.

#include "grid/engine/ExGridPrivate.h"
#include "grid/foundation/util/ExUtilClipboard.h"
#include "platform/grid/InplaceEdit.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Grows a flag list with clear entries until it holds Index.
void growFlags(TIntList& flags, int Index)
{
    while (flags.Count() <= Index)
        flags.Add(0);
}

// A row mark: 1 set, 0 clear; past the end clear. A negative row raises the
// list's index error.
bool readRowMark(const TIntList& marks, int ARow)
{
    return ARow < marks.Count() && marks.GetInteger(ARow) == 1;
}

void writeRowMark(TIntList& marks, int ARow, bool Value)
{
    growFlags(marks, ARow);
    marks.SetInteger(ARow, Value ? 1 : 0);
}

bool inRows(const TGridRect& r, int ARow)
{
    return ARow >= std::min(r.Top, r.Bottom) && ARow <= std::max(r.Top, r.Bottom);
}

}  // namespace

// ---- rectangle and current cell ---------------------------------------------------------

void TExStringGrid::SetSelection(const TGridRect& Value)
{
    TBaseGrid::SetSelection(Value);
    if (p->activeCellShow) {
        RepaintRow(0);
        RepaintCol(0);
    }
    if (ActiveRowShow())
        RepaintRow(Value.Bottom);
}

// With no record shown the current cell stands outside the cells: code
// cannot put it on a title or footer row, and SetCol leaves it there alike.
void TExStringGrid::SetRow(int Value)
{
    if (currentCellParked() && !isRecordRow(Value))
        return;
    if (Col() < 0 || Col() >= ColCount())
        MoveToCell(FixedCols(), Value);
    TBaseGrid::SetRow(Value);
    reportRowChanged(Row());
    // the current row a reshape by code lands on is no row the user marked
    if (p->mouseActions->DisjunctRowSelect() && !p->marksHeld)
        SelectionToRowSelect(false);
    TStringGrid* synced = p->syncGrid->Grid();
    if (synced && p->syncGrid->SelectionRow() && Value < synced->RowCount())
        synced->SetRow(Value);
    if (Value == RowCount() - 1 && SearchPanelHeight() > 0)
        KeepRowAboveSearchFooter();
}

// The cell selection and the row setter share the last reported row, so that
// one move is reported once.
void TExStringGrid::reportRowChanged(int NewRow)
{
    if (NewRow == p->oldRowSel || !OnRowChanged)
        return;
    const int oldRow = p->oldRowSel;
    p->oldRowSel = NewRow;
    OnRowChanged(this, oldRow, NewRow);
}

void TExStringGrid::MoveToCell(int ACol, int ARow) { MoveColRow(ACol, ARow, true, true); }

void TExStringGrid::GotoCell(int ACol, int ARow)
{
    SetRow(ARow);
    SetCol(ACol);
}

void TExStringGrid::EditCell(int ACol, int ARow)
{
    setFocus(Qt::OtherFocusReason);
    GotoCell(ACol, ARow);
    ShowInplaceEdit();
}

// Code moving the current cell away from an open editor ends its edit first,
// into its cell: the editor never stays over one cell while another is
// current, where Esc or Enter would write. Whether typing edits follows the
// new current cell as on a move by the user: a read-only cell left behind
// never keeps an editable one from opening on the next key.
void TExStringGrid::FocusCell(int ACol, int ARow)
{
    const bool moved = ACol != Col() || ARow != Row();
    if (moved)
        EndEditBeforeReshape();
    SetSelection(TGridRect{ACol, ARow, ACol, ARow});
    if (moved)
        followEditability(Col(), Row());
}

void TExStringGrid::SelectCells(int FromCol, int FromRow, int ToCol, int ToRow)
{
    EndEditBeforeReshape();
    const TPoint before{Col(), Row()};
    SetSelection(TGridRect{FromCol, FromRow, ToCol, ToRow});
    if (Col() != before.X || Row() != before.Y)
        followEditability(Col(), Row());
}

void TExStringGrid::SelectRange(int FromCol, int ToCol, int FromRow, int ToRow)
{
    EndEditBeforeReshape();
    SetRow(ToRow);
    SetCol(ToCol);
    SetSelection(TGridRect{FromCol, FromRow, ToCol, ToRow});
}

void TExStringGrid::UpdateEditMode() { QueryCanSelectCell(Col(), Row()); }

// ---- the cell selection question ----------------------------------------------------------

bool TExStringGrid::SelectCell(int ACol, int ARow) { return QueryCanSelectCell(ACol, ARow); }

// What follows an accepted move of the current cell: the row indicator, the
// listener, the active headers and rows, the selection rectangle, the row
// report and the cell borders.
void TExStringGrid::cellSelected(int OldCol, int OldRow, const TGridRect& OldSelection, int ACol, int ARow)
{
    if (!p->rowIndicator->Empty()) {
        RepaintCell(0, OldRow);
        RepaintCell(0, ARow);
    }
    if (p->selListener)
        p->selListener->SelectionChanged(ACol, ARow);
    if (p->activeCellShow)
        repaintActiveHeaders(OldCol, OldRow, ACol, ARow);
    if (ActiveRowShow()) {
        RepaintRow(OldRow);
        RepaintRow(ARow);
    }
    if (SelectionRectangle())
        InvalidateCellRange(OldSelection);
    if (!p->loading)
        reportRowChanged(ARow);
    if (OnGetCellBorder)
        RepaintRect(TGridRect{FixedCols(), OldSelection.Top, FixedCols() + VisibleColCount(), OldSelection.Bottom});
}

void TExStringGrid::repaintActiveHeaders(int OldCol, int OldRow, int NewCol, int NewRow)
{
    if (FixedCols() > 0) {
        RepaintCell(FixedCols() - 1, OldRow);
        RepaintCell(FixedCols() - 1, NewRow);
    }
    if (FixedRows() > 0) {
        RepaintCell(OldCol, FixedRows() - 1);
        RepaintCell(NewCol, FixedRows() - 1);
    }
}

void TExStringGrid::RegisterSelListener(ITExStringGridSelect* Listener) { p->selListener = Listener; }

void TExStringGrid::UnRegisterSelListener(ITExStringGridSelect*) { p->selListener = nullptr; }

TInplaceEdit* TExStringGrid::NormalEdit() const { return InplaceEditor(); }

// ---- rows and columns selected as a whole -----------------------------------------------------

int TExStringGrid::rowFlagIndex(int ARow) const
{
    const TMouseActions& actions = *p->mouseActions;
    return actions.DisjunctRowSelect() && actions.RowSelectPersistent() ? DisplayToRealRow(ARow) : ARow;
}

// A row stands in the list of selected rows exactly while its flag is set,
// unless it is a fixed row.
void TExStringGrid::setRowFlag(int Index, bool Value)
{
    if (Value)
        tagMarkedRow(Index);
    growFlags(*p->rowSelect, Index);
    const bool was = p->rowSelect->GetInteger(Index) != 0;
    if (was != Value && Index < RowCount())
        InvalidateRow(Index);
    p->rowSelect->SetInteger(Index, Value ? 1 : 0);
    if (was == Value)
        return;
    // the flag tells whether the row is listed: marking or unmarking
    // thousands of rows one by one never searches the list
    std::vector<int>& rows = p->selectedRows;
    if (Value && Index >= FixedRows())
        rows.push_back(Index);
    else if (!Value && !rows.empty() && rows.back() == Index)
        rows.pop_back();
    else if (!Value)
        p->selectedRowsStale = true;
}

// An unmarked row leaves its entry until the list is read: then the entries
// of unmarked rows go, and a row marked again since stands at its latest
// place only, as if its entry had gone when it was unmarked.
std::vector<int>& TExStringGrid::listedRows() const
{
    std::vector<int>& rows = p->selectedRows;
    if (!p->selectedRowsStale)
        return rows;
    p->selectedRowsStale = false;
    std::vector<bool> seen;
    std::vector<int> kept;
    kept.reserve(rows.size());
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const int index = *it;
        if (!IsFlagSet(*p->rowSelect, index))
            continue;
        if (size_t(index) >= seen.size())
            seen.resize(size_t(index) + 1, false);
        if (seen[size_t(index)])
            continue;
        seen[size_t(index)] = true;
        kept.push_back(index);
    }
    std::ranges::reverse(kept);
    rows = std::move(kept);
    return rows;
}

// A column's mark belongs to the column the user marked: it is kept by the
// real column, so that hiding, showing, moving, inserting and removing
// columns leave it on that column (followColumnMarks), and a removed column
// takes its mark along.
void TExStringGrid::setColFlag(int Index, bool Value)
{
    const int real = DisplayToRealCol(Index);
    growFlags(*p->colSelect, real);
    if ((p->colSelect->GetInteger(real) != 0) == Value)
        return;
    p->colSelect->SetInteger(real, Value ? 1 : 0);
    InvalidateCol(Index);
}

bool TExStringGrid::colFlagSet(int ACol) const
{
    return ACol >= 0 && ACol < ColCount() && IsFlagSet(*p->colSelect, DisplayToRealCol(ACol));
}

// Map gives each real column's new place, -1 for a column gone.
void TExStringGrid::followColumnMarks(const std::function<int(int)>& Map)
{
    TIntList& flags = *p->colSelect;
    std::vector<int> marked;
    for (int i = 0; i < flags.Count(); ++i)
        if (flags.GetInteger(i) != 0)
            if (const int to = Map(i); to >= 0)
                marked.push_back(to);
    if (flags.Count() == 0)
        return;
    flags.Clear();
    for (const int to : marked) {
        growFlags(flags, to);
        flags.SetInteger(to, 1);
    }
    Invalidate();
}

bool TExStringGrid::RowSelect(int ARow)
{
    const TMouseActions& actions = *p->mouseActions;
    if (!actions.RowSelectPersistent() && (ARow < 0 || ARow >= RowCount() + NumHiddenRows()))
        throw EExGridError(QStringLiteral("Invalid row %1 accessed").arg(ARow));
    if (!actions.DisjunctRowSelect())
        return inRows(Selection(), ARow);
    if (ARow >= 0)
        growFlags(*p->rowSelect, ARow);
    return IsFlagSet(*p->rowSelect, ARow);
}

void TExStringGrid::SetRowSelect(int ARow, bool Value)
{
    if (ARow < 0 || (ARow >= RowCount() + NumHiddenRows() && FixedRows() < RowCount()))
        throw EExGridError(QStringLiteral("Invalid row accessed"));
    bool allow = true;
    const int count = p->rowSelect->Count();
    const bool differs = ARow < count && (p->rowSelect->GetInteger(ARow) != 0) != Value;
    if ((differs || ARow > count) && OnRowDisjunctSelect)
        OnRowDisjunctSelect(this, ARow, Value, allow);
    if (!allow)
        return;
    setRowFlag(ARow, Value);
    if (OnRowDisjunctSelected)
        OnRowDisjunctSelected(this, ARow);
}

bool TExStringGrid::ColSelect(int ACol) const
{
    if (ACol < 0 || ACol >= ColCount())
        throw EExGridError(QStringLiteral("Invalid column accessed"));
    return colFlagSet(ACol);
}

void TExStringGrid::SetColSelect(int ACol, bool Value)
{
    if (ACol < 0 || ACol >= ColCount())
        throw EExGridError(QStringLiteral("Invalid column accessed"));
    setColFlag(ACol, Value);
}

const std::vector<int>& TExStringGrid::SelectedRows() const { return listedRows(); }

void TExStringGrid::ClearRowSelect()
{
    TIntList& flags = *p->rowSelect;
    for (int i = 0; i < flags.Count(); ++i)
        if (flags.GetInteger(i) != 0) {
            flags.SetInteger(i, 0);
            if (i < RowCount())
                InvalidateRow(i);
        }
    p->selectedRows.clear();
    p->selectedRowsStale = false;
    p->marksCleared = true;
}

// The shown row of a row flag; -1 for a row kept out of the shown ones.
int TExStringGrid::flagRow(int Index) const
{
    const TMouseActions& actions = *p->mouseActions;
    const int row = actions.DisjunctRowSelect() && actions.RowSelectPersistent() ? RealToDisplayRow(Index) : Index;
    return row >= FixedRows() && row < RowCount() && rowFlagIndex(row) == Index ? row : -1;
}

// A marked row is known by the identity of its first cell, which travels
// with the row however code reshapes the grid; it is given when the row is
// marked, as no reshape may create cells while it runs.
void TExStringGrid::tagMarkedRow(int Index)
{
    if (p->marksHeld || !p->mouseActions->DisjunctRowSelect())
        return;
    if (const int row = flagRow(Index); row >= 0)
        UndoCellTag(0, row);
}

// The marks are held by the identities of the marked rows' first cells; they
// are set again where those cells stand once the reshape ends.
bool TExStringGrid::marksHeld() const { return p->marksHeld; }

// Rows cut off the end of the grid take their marks along: new rows made
// there later start unmarked.
void TExStringGrid::unmarkRowsFrom(int ARow)
{
    if (!p->mouseActions->DisjunctRowSelect() || p->marksHeld)
        return;
    const std::vector<int> listed = listedRows();
    for (int index : listed)
        if (const int row = flagRow(index); row >= ARow)
            setRowFlag(index, false);
}

// Whether an inserted row must move the rows' marks: it need not while the
// marks are held on their records.
bool TExStringGrid::rowFlagsMoveWithRows() const { return p->mouseActions->DisjunctRowSelect() && !p->marksHeld; }

void TExStringGrid::ReshapeBegins()
{
    if (p->marksHeld) {
        ++p->marksNesting;
        return;
    }
    if (!p->mouseActions->DisjunctRowSelect())
        return;
    p->marksHeld = true;
    p->marksNesting = 0;
    p->marksCleared = false;
    p->markTags.clear();
    p->marksOutside.clear();
    const bool persistent = p->mouseActions->RowSelectPersistent();
    for (int index : listedRows()) {
        const int row = flagRow(index);
        // a hidden record marked by real row is followed by its first cell
        // too; a shown row whose first cell lost its identity cannot be
        // followed: its mark goes rather than land on another row
        const int tag = row >= 0 ? HeldUndoTag(0, row) : persistent ? hiddenRecordTag(index) : 0;
        if (tag)
            p->markTags.push_back(tag);
        else if (row < 0)
            p->marksOutside.push_back(index);
    }
}

void TExStringGrid::ReshapeEnded()
{
    settleCurrentCell();
    if (!p->marksHeld)
        return;
    if (p->marksNesting > 0) {
        --p->marksNesting;
        return;
    }
    p->marksHeld = false;
    // the reshape cleared the marks itself, or there were none
    if (p->marksCleared || (p->markTags.empty() && p->marksOutside.empty()))
        return;
    const std::vector<TPoint> places = UndoTagPlaces();
    ClearRowSelect();
    for (int index : p->marksOutside)
        setRowFlag(index, true);
    std::vector<int> hidden;
    for (int tag : p->markTags) {
        const int row = places[size_t(tag)].Y;
        if (row >= FixedRows() && row < RowCount())
            setRowFlag(rowFlagIndex(row), true);
        else
            hidden.push_back(tag);
    }
    if (p->mouseActions->RowSelectPersistent() && !hidden.empty())
        keepMarksOfHiddenRecords(std::move(hidden));
}

// The identity of the first cell of the hidden record at real row ARow; 0
// for a shown row or a cell without one.
int TExStringGrid::hiddenRecordTag(int ARow) const
{
    const int record = recordIndexOf(ARow);
    if (record < 0)
        return 0;
    const TStringList* items = p->gridItems[size_t(record)]->Items();
    const auto* props = items->Count() > 0 ? dynamic_cast<const TCellProperties*>(items->Objects(0)) : nullptr;
    return props ? props->UndoTag() : 0;
}

// Marks kept by real row outlive hiding: a marked record the reshape hid is
// marked at the real row its hidden record keeps.
void TExStringGrid::keepMarksOfHiddenRecords(std::vector<int> Tags)
{
    std::ranges::sort(Tags);
    for (const TOutsideCell& cell : OutsideCells())
        if (std::ranges::binary_search(Tags, cell.props->UndoTag()))
            setRowFlag(p->gridItems[size_t(cell.row)]->Idx(), true);
}

void TExStringGrid::ClearColSelect()
{
    TIntList& flags = *p->colSelect;
    for (int i = 0; i < flags.Count(); ++i)
        if (flags.GetInteger(i) != 0) {
            flags.SetInteger(i, 0);
            if (!IsHiddenColumn(i))
                InvalidateCol(RealToDisplayCol(i));
        }
}

int TExStringGrid::RowSelectCount()
{
    if (!p->mouseActions->DisjunctRowSelect()) {
        const TGridRect s = Selection();
        return std::abs(s.Bottom - s.Top) + 1;
    }
    const int limit = std::min(RowCount() + NumHiddenRows(), p->rowSelect->Count());
    int count = 0;
    for (int i = 0; i < limit; ++i)
        count += p->rowSelect->GetInteger(i) != 0 ? 1 : 0;
    return count;
}

int TExStringGrid::ColSelectCount() const
{
    if (!p->mouseActions->DisjunctColSelect()) {
        const TGridRect s = Selection();
        return s.Right - s.Left + 1;
    }
    int count = 0;
    for (int c = 0; c < ColCount(); ++c)
        count += colFlagSet(c) ? 1 : 0;
    return count;
}

void TExStringGrid::SelectRows(int RowIndex, int RCount)
{
    EndEditBeforeReshape();
    RCount = std::min(RCount, RowCount() - RowIndex);
    if (RCount > 0 && RowIndex >= 0) {
        if (!p->mouseActions->DisjunctRowSelect())
            SetSelection(TGridRect{FixedCols(), RowIndex, ColCount() - 1, RowIndex + RCount - 1});
        else
            for (int r = RowIndex; r < RowIndex + RCount && r < RowCount(); ++r)
                SetRowSelect(rowFlagIndex(r), true);
        if (!p->rowIndicator->Empty())
            RepaintCol(0);
    }
    p->selectionChanged = false;
}

void TExStringGrid::UnSelectRows(int RowIndex, int RCount)
{
    if (p->mouseActions->DisjunctRowSelect())
        for (int r = std::max(0, RowIndex); r < RowIndex + RCount && r < RowCount(); ++r)
            SetRowSelect(rowFlagIndex(r), false);
    p->selectionChanged = false;
}

// Cut at the last column as the rows are cut at the last row, so that no
// column beyond the grid is ever selected.
void TExStringGrid::SelectCols(int ColIndex, int CCount)
{
    CCount = std::min(CCount, ColCount() - ColIndex);
    if (CCount <= 0 || ColIndex < 0)
        return;
    if (!p->mouseActions->DisjunctColSelect()) {
        SetSelection(TGridRect{ColIndex, FixedRows(), ColIndex + CCount - 1, RowCount() - 1});
        return;
    }
    for (int c = ColIndex; c < ColIndex + CCount; ++c)
        SetColSelect(c, true);
}

void TExStringGrid::UnSelectCols(int ColIndex, int CCount)
{
    if (!p->mouseActions->DisjunctColSelect())
        return;
    for (int c = std::max(0, ColIndex); c < ColIndex + CCount && c < ColCount(); ++c)
        SetColSelect(c, false);
}

void TExStringGrid::SelectionToRowSelect(bool All)
{
    TGridRect s = Selection();
    s.Bottom = std::min(s.Bottom, RowCount() - p->fixedFooters - 1);
    const int from = All ? FixedRows() : s.Top;
    const int to = All ? RowCount() - 1 : s.Bottom;
    for (int r = from; r <= to; ++r)
        setRowFlag(rowFlagIndex(r), r >= s.Top && r <= s.Bottom);
    if (NumHiddenRows() > 0)
        Invalidate();
}

void TExStringGrid::SelectionToColSelect(bool All)
{
    const TGridRect s = Selection();
    const int from = All ? FixedCols() : s.Left;
    const int to = All ? ColCount() - 1 : s.Right;
    for (int c = from; c <= to; ++c)
        setColFlag(c, c >= s.Left && c <= s.Right);
}

// ---- texts of the selection ----------------------------------------------------------------

bool TExStringGrid::ExcelClipboardFormat() const { return p->excelClipboardFormat; }

void TExStringGrid::SetExcelClipboardFormat(bool Value) { p->excelClipboardFormat = Value; }

QString TExStringGrid::SelectedText() { return selectedText(false); }

// Rows marked one by one, and whole rows in row select, travel as their
// cells right of the fixed columns: the labels of a fixed column are no
// values of the rows and stay with the grid. Other selections keep their
// columns.
void TExStringGrid::wholeRowColumns(int& Left, int& Right)
{
    if (!p->mouseActions->DisjunctRowSelect() &&
        !(Options().testFlag(goRowSelect) && p->dragDropSettings->OleEntireRows()))
        return;
    Left = FixedCols();
    Right = ColCount() - 1;
}

// With OwnTexts a covered cell of a merged range gives its own text, not the
// range's: rows moved by a drag carry what MoveRow carries.
QString TExStringGrid::selectedText(bool OwnTexts)
{
    const TGridRect s = Selection();
    int left = s.Left;
    int right = s.Right;
    wholeRowColumns(left, right);
    std::vector<int> rows;
    if (p->mouseActions->DisjunctRowSelect()) {
        for (int r = FixedRows(); r < RowCount(); ++r)
            if (IsFlagSet(*p->rowSelect, rowFlagIndex(r)))
                rows.push_back(r);
    } else {
        for (int r = s.Top; r <= s.Bottom; ++r)
            rows.push_back(r);
    }
    QString text;
    for (const int r : rows) {
        for (int c = left; c <= right; ++c) {
            const int real = DisplayToRealCol(c);
            QString cell = textWithoutTags(OwnTexts && IsMergedNonBaseCell(real, r) ? GridCells(real, r) : Cells(real, r));
            if (p->excelClipboardFormat && CountTextLines(cell, Multilinecells()) > 1) {
                if (cell.contains(QChar(11)))
                    cell = QuoteLiteralField(cell);
                else
                    QuoteCellForExport(cell);
            }
            if (c > left)
                text += u'\t';
            text += cell;
        }
        if (r != rows.back())
            text += QStringLiteral("\r\n");
    }
    return text;
}

TGridRect TExStringGrid::UsedCells()
{
    TGridRect used{-1, -1, -1, -1};
    for (int r = 0; r < RowCount(); ++r)
        for (int c = 0; c < TotalColCount(); ++c) {
            if (GridCells(c, r).isEmpty())
                continue;
            used.Left = used.Left < 0 ? c : std::min(used.Left, c);
            used.Top = used.Top < 0 ? r : used.Top;
            used.Right = std::max(used.Right, c);
            used.Bottom = r;
        }
    return used.Left < 0 ? TGridRect{} : used;
}

void TExStringGrid::SwapCells(const TGridCoord& FromCell, const TGridCoord& ToCell)
{
    const QString text = GridCells(FromCell.X, FromCell.Y);
    TObject* object = GridObjects(FromCell.X, FromCell.Y);
    SetGridCells(FromCell.X, FromCell.Y, GridCells(ToCell.X, ToCell.Y));
    SetGridObjects(FromCell.X, FromCell.Y, GridObjects(ToCell.X, ToCell.Y));
    SetGridCells(ToCell.X, ToCell.Y, text);
    SetGridObjects(ToCell.X, ToCell.Y, object);
}

// ---- row marks ---------------------------------------------------------------------------------

bool TExStringGrid::RowModified(int ARow) const { return readRowMark(*p->modifiedRows, ARow); }

void TExStringGrid::SetRowModified(int ARow, bool Value)
{
    writeRowMark(*p->modifiedRows, ARow, Value);
    RepaintCell(0, ARow);
}

int TExStringGrid::ModifiedRowCount() const
{
    int count = 0;
    for (int i = 0; i < p->modifiedRows->Count(); ++i)
        count += p->modifiedRows->GetInteger(i) == 1 ? 1 : 0;
    return count;
}

bool TExStringGrid::RowEnabled(int ARow) const { return !readRowMark(*p->disabledRows, ARow); }

// The current row leaves a row being disabled for the first enabled row.
void TExStringGrid::SetRowEnabled(int ARow, bool Value)
{
    if (ARow == Row())
        for (int r = FixedRows(); r < RowCount(); ++r)
            if (r != ARow && RowEnabled(r)) {
                SetRow(r);
                break;
            }
    p->useEnabledRows = true;
    writeRowMark(*p->disabledRows, ARow, !Value);
    if (ARow < RowCount())
        InvalidateRow(ARow);
}

// ---- repaints ------------------------------------------------------------------------------------

void TExStringGrid::RepaintRow(int ARow)
{
    if (ARow >= 0 && ARow < RowCount())
        InvalidateRow(ARow);
}

void TExStringGrid::RepaintCol(int ACol)
{
    if (ACol >= 0 && ACol < ColCount())
        InvalidateCol(ACol);
}

void TExStringGrid::RepaintRect(const TGridRect& R)
{
    if (R.Left < 0 || R.Top < 0 || R.Right < 0 || R.Bottom < 0)
        return;
    TGridRect r = R;
    r.Right = std::min(r.Right, FixedCols() + VisibleColCount());
    InvalidateRect(r);
}

void TExStringGrid::InvalidateCellRange(const TGridRect& R) { InvalidateRect(R); }

// ---- Tab stops and editable cells --------------------------------------------------------------

bool TExStringGrid::IsTabStopCell(int ACol, int ARow)
{
    bool stop = Options().testFlag(goEditing) ? IsEditable(DisplayToRealCol(ACol), ARow) : !IsFixed(ACol, ARow);
    if (OnSelectCell)
        OnSelectCell(this, ACol, ARow, stop);
    return stop;
}

int TExStringGrid::FirstTabStopColumn(int ARow)
{
    for (int c = 0; c < ColCount(); ++c)
        if (IsTabStopCell(c, ARow))
            return c;
    return -1;
}

int TExStringGrid::LastTabStopColumn(int ARow)
{
    for (int c = ColCount() - 1; c >= 0; --c)
        if (IsTabStopCell(c, ARow))
            return c;
    return -1;
}

// ---- search footer ---------------------------------------------------------------------------------

bool TExStringGrid::LastRowClearOfSearchFooter()
{
    const int panel = SearchPanelHeight();
    if (panel <= 0 || TopRow() + VisibleRowCount() < RowCount() - 1)
        return false;
    const TRect last = CellRect(0, RowCount() - 1);
    return !IsRectEmpty(last) && last.Bottom < ClientHeight() - panel + 2;
}

bool TExStringGrid::searchBarLeavesRoom()
{
    const int panel = SearchPanelHeight();
    return panel > 0 && DefaultRowHeight() + panel < ClientHeight();
}

void TExStringGrid::KeepRowAboveSearchFooter()
{
    if (!searchBarLeavesRoom())
        return;
    const int panel = SearchPanelHeight();
    while (Row() <= RowCount() - 1) {
        const TRect last = CellRect(0, RowCount() - 1);
        if (!IsRectEmpty(last) && last.Bottom <= ClientHeight() - panel + 2)
            break;
        const int top = TopRow();
        SetTopRow(top + 1);
        if (TopRow() == top)
            break;
    }
}
