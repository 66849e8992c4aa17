/*
 * Stores a text and an object pointer for each cell of a grid and keeps them in step with what is
 * painted and edited. Storage is independent of the grid's row and column counts: it grows when a
 * cell is written, and reading a cell that was never stored gives an empty text or nullptr.
 * Single-cell setters repaint and refresh an open editor at once, while the bulk row operations
 * change storage silently and rely on a later RowCellsWritten. Row and column string views hold no
 * cells, so their reads and writes go straight through the grid.
 */
#include "platform/grid/StringGrid.h"

#include "platform/core/text/StringList.h"
#include "platform/grid/CustomGridPrivate.h"
#include "platform/grid/InplaceEdit.h"
#include "platform/ui/paint/Canvas.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

struct Cell {
    QString text;
    // Not owned: overwriting or clearing a cell drops the pointer without deleting the object.
    TObject* object = nullptr;
};

// Moves the entry at from to to, shifting the ones between by one place.
template <typename T>
void MoveEntry(std::vector<T>& v, int from, int to)
{
    // Lists grow on demand, so either index may lie past the end; the rotation needs both in
    // range.
    const size_t needed = static_cast<size_t>(std::max(from, to)) + 1;
    if (v.size() < needed)
        v.resize(needed);
    // Moving 1 to 3 turns a b c d into a c d b; moving 3 to 1 turns it into a d b c. Equal indexes
    // rotate nothing.
    if (from < to)
        std::rotate(v.begin() + from, v.begin() + from + 1, v.begin() + to + 1);
    else
        std::rotate(v.begin() + to, v.begin() + from, v.begin() + from + 1);
}

}  // namespace

// Cells by column, then row; both lists grow on demand and never shrink.
struct TStringGrid::Private {
    std::vector<std::vector<Cell>> columns;
    // Set while SetEditText runs, so that storing the editor's text does not reload the editor
    // from the cell.
    bool settingEditText = false;

    const Cell* find(int c, int r) const
    {
        if (c < 0 || r < 0 || c >= static_cast<int>(columns.size()))
            return nullptr;
        const auto& col = columns[c];
        return r < static_cast<int>(col.size()) ? &col[r] : nullptr;
    }
    // Creates the cell if needed. The reference lasts only until the column, or the list of
    // columns, grows again.
    Cell& at(int c, int r)
    {
        if (c < 0 || r < 0)
            platform::grid::GridIndexOutOfRange();
        if (c >= static_cast<int>(columns.size()))
            columns.resize(c + 1);
        auto& col = columns[c];
        if (r >= static_cast<int>(col.size()))
            col.resize(r + 1);
        return col[r];
    }
    // Walks the columns FromCol to ToCol that hold a cell in either row, each
    // grown to hold both, handing Op the column and the two row indexes.
    template <typename Op>
    void forRowPairColumns(int Row1, int Row2, int FromCol, int ToCol, Op op)
    {
        if (Row1 == Row2)
            return;
        const int last = std::max(Row1, Row2);
        for (int c = std::max(FromCol, 0); c <= ToCol; ++c) {
            // Columns holding neither row are passed over, so a wide range adds no storage.
            if (!find(c, Row1) && !find(c, Row2))
                continue;
            // Growing comes before the references are taken. With rows 2 and 5, a column of four
            // cells grows to six, and row 5 takes part as an empty cell.
            at(c, last);
            op(columns[static_cast<size_t>(c)], static_cast<size_t>(Row1), static_cast<size_t>(Row2));
        }
    }
};

TStringGrid::TStringGrid(QWidget* parent) : TDrawGrid(parent), d(std::make_unique<Private>()) {}

TStringGrid::~TStringGrid() = default;

QString TStringGrid::Cells(int ACol, int ARow) const
{
    const Cell* cell = d->find(ACol, ARow);
    return cell ? cell->text : QString();
}

void TStringGrid::SetCells(int ACol, int ARow, const QString& Value)
{
    d->at(ACol, ARow).text = Value;
    cellChanged(ACol, ARow);
}

TObject* TStringGrid::Objects(int ACol, int ARow) const
{
    const Cell* cell = d->find(ACol, ARow);
    return cell ? cell->object : nullptr;
}

void TStringGrid::SetObjects(int ACol, int ARow, TObject* Value)
{
    d->at(ACol, ARow).object = Value;
    cellChanged(ACol, ARow);
}

// Repaints the cell and shows the new text in an editor open on it, unless the
// editor itself is storing its text.
void TStringGrid::cellChanged(int ACol, int ARow)
{
    InvalidateCell(ACol, ARow);
    // An editor open on a different cell is left alone, since its text has not changed.
    if (!d->settingEditText && ACol == Col() && ARow == Row() && EditorOverCurrentCell())
        EditedCellWritten(ACol, ARow);
}

// The position goes unused because both callers have already checked that the cell is the current
// one.
void TStringGrid::EditedCellWritten(int, int) { UpdateEditor(); }

bool TStringGrid::EditorOverCurrentCell() const { return InplaceEditor() && InplaceEditor()->isVisible(); }

// The view keeps a pointer to this grid, so it must not outlive it.
TGridStrings TStringGrid::Rows(int ARow) { return TGridStrings(this, true, ARow); }
TGridStrings TStringGrid::Cols(int ACol) { return TGridStrings(this, false, ACol); }
void TStringGrid::SetRows(int ARow, const TStringList& Value) { Rows(ARow).Assign(Value); }
void TStringGrid::SetCols(int ACol, const TStringList& Value) { Cols(ACol).Assign(Value); }

int TStringGrid::StoredColCount() const
{
    return static_cast<int>(d->columns.size());
}

// Columns grow separately and may differ in length, so the longest one decides.
int TStringGrid::StoredRowCount() const
{
    size_t rows = 0;
    for (const auto& column : d->columns)
        rows = std::max(rows, column.size());
    return static_cast<int>(rows);
}

void TStringGrid::DeleteRowBlock(int ARow, int ACount)
{
    const int count = RowCount();
    if (ACount <= 0)
        return;
    // Comparing with count - ARow avoids the overflow that ARow + ACount could run into.
    if (ARow < 0 || ACount > count - ARow)
        platform::grid::GridIndexOutOfRange();
    HideEditor();
    for (auto& column : d->columns) {
        // The rotation runs up to count, so shorter columns are filled with empty cells first.
        if (column.size() < static_cast<size_t>(count))
            column.resize(static_cast<size_t>(count));
        // Deleted rows go behind the kept ones. With five rows, deleting two from row 1 gives the
        // order 0 3 4 1 2, and the row count then drops to 3. The deleted cells remain stored past
        // the new count.
        std::rotate(column.begin() + ARow, column.begin() + ARow + ACount, column.begin() + count);
    }
    viewport()->update();
    SetRowCount(count - ACount);
}

// Rows must be ascending and free of duplicates: only its two ends are range-checked, and the pass
// below matches the entries strictly in order.
void TStringGrid::DeleteRowList(const std::vector<int>& Rows)
{
    const int count = RowCount();
    if (Rows.empty())
        return;
    if (Rows.front() < 0 || Rows.back() >= count)
        platform::grid::GridIndexOutOfRange();
    HideEditor();
    const auto first = static_cast<size_t>(Rows.front());
    std::vector<Cell> taken;
    for (auto& column : d->columns) {
        if (column.size() < static_cast<size_t>(count))
            column.resize(static_cast<size_t>(count));
        taken.clear();
        size_t next = 0;
        size_t kept = first;
        // One pass closes the gaps. With five rows and Rows {1, 3}, rows 2 and 4 slide to 1 and 2
        // while 1 and 3 wait in taken, giving 0 2 4 1 3. The first row visited is always a deleted
        // one, so kept stays behind r and no cell is moved onto itself.
        for (size_t r = first; r < static_cast<size_t>(count); ++r) {
            if (next < Rows.size() && static_cast<size_t>(Rows[next]) == r) {
                taken.push_back(std::move(column[r]));
                ++next;
            } else {
                column[kept++] = std::move(column[r]);
            }
        }
        std::move(taken.begin(), taken.end(), column.begin() + static_cast<std::ptrdiff_t>(kept));
    }
    viewport()->update();
    SetRowCount(count - static_cast<int>(Rows.size()));
}

void TStringGrid::ExchangeRowCells(int ARow1, int ARow2, int FromCol, int ToCol)
{
    d->forRowPairColumns(ARow1, ARow2, FromCol, ToCol,
                         [](auto& column, size_t a, size_t b) { std::swap(column[a], column[b]); });
}

void TStringGrid::CopyRowCells(int FromRow, int ToRow, int FromCol, int ToCol)
{
    // Where a column stores only ToRow, the source counts as an empty cell, so the copy clears the
    // target.
    d->forRowPairColumns(FromRow, ToRow, FromCol, ToCol,
                         [](auto& column, size_t from, size_t to) { column[to] = column[from]; });
}

void TStringGrid::MoveRowCells(int FromRow, int ToRow, int FromCol, int ToCol)
{
    d->forRowPairColumns(FromRow, ToRow, FromCol, ToCol, [](auto& column, size_t from, size_t to) {
        column[to] = std::exchange(column[from], Cell{});
    });
}

QString TStringGrid::TakeCellText(int ACol, int ARow)
{
    // Looking first keeps a take from an absent cell from growing the storage.
    const Cell* cell = d->find(ACol, ARow);
    return cell ? std::exchange(d->at(ACol, ARow).text, QString()) : QString();
}

TObject* TStringGrid::TakeCellObject(int ACol, int ARow)
{
    const Cell* cell = d->find(ACol, ARow);
    return cell ? std::exchange(d->at(ACol, ARow).object, nullptr) : nullptr;
}

// Writes without a repaint or an editor refresh, unlike SetCells and SetObjects.
void TStringGrid::StoreCell(int ACol, int ARow, QString Text, TObject* Object)
{
    Cell& cell = d->at(ACol, ARow);
    cell.text = std::move(Text);
    cell.object = Object;
}

void TStringGrid::EmptyRowCells(int FromRow, int ToRow, int FromCol, int ToCol)
{
    // Limited to what is stored, since cells never stored already read as empty.
    const int lastCol = std::min(ToCol, static_cast<int>(d->columns.size()) - 1);
    for (int c = std::max(FromCol, 0); c <= lastCol; ++c) {
        auto& column = d->columns[static_cast<size_t>(c)];
        const int end = std::min(ToRow + 1, static_cast<int>(column.size()));
        for (int r = std::max(FromRow, 0); r < end; ++r)
            column[static_cast<size_t>(r)] = Cell{};
    }
}

// Follows a batch of silent row writes: one repaint across all columns and at most one editor
// refresh, instead of one for each cell.
void TStringGrid::RowCellsWritten(int FromRow, int ToRow)
{
    if (ToRow < FromRow)
        return;
    InvalidateRect(TGridRect{0, FromRow, ColCount() - 1, ToRow});
    if (!d->settingEditText && Row() >= FromRow && Row() <= ToRow && EditorOverCurrentCell())
        EditedCellWritten(Col(), Row());
}

void TStringGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    if (DefaultDrawing())
        Canvas()->TextRect(ARect, ARect.Left + 2, ARect.Top + 2, Cells(ACol, ARow));
    TDrawGrid::DrawCell(ACol, ARow, ARect, AState);
}

QString TStringGrid::AccessibleCellText(int ACol, int ARow) { return Cells(ACol, ARow); }

QString TStringGrid::GetEditText(int ACol, int ARow)
{
    // A local copy, so a handler that changes it alters the text being edited and not the stored
    // cell.
    QString value = Cells(ACol, ARow);
    if (OnGetEditText)
        OnGetEditText(this, ACol, ARow, value);
    return value;
}

void TStringGrid::SetEditText(int ACol, int ARow, const QString& Value)
{
    d->settingEditText = true;
    // Clears the flag on every way out, including an exception. It is still set during the base
    // call below.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{d->settingEditText};
    // Unchanged text skips the write and its repaint, but the base class is told either way.
    if (Value != Cells(ACol, ARow))
        SetCells(ACol, ARow, Value);
    TDrawGrid::SetEditText(ACol, ARow, Value);
}

void TStringGrid::ColumnMoved(int FromIndex, int ToIndex)
{
    // Storage is reordered before the base class hears of the move, so cells read from there are
    // already in their new places.
    MoveEntry(d->columns, FromIndex, ToIndex);
    TDrawGrid::ColumnMoved(FromIndex, ToIndex);
}

void TStringGrid::RowMoved(int FromIndex, int ToIndex)
{
    for (auto& column : d->columns)
        MoveEntry(column, FromIndex, ToIndex);
    TDrawGrid::RowMoved(FromIndex, ToIndex);
}

// ---- TGridStrings -------------------------------------------------------------

TGridStrings::TGridStrings(TStringGrid* grid, bool isRow, int index) : grid_(grid), isRow_(isRow), index_(index) {}

// Follows the grid's current size, not the stored cells, so never-written cells count as entries.
int TGridStrings::Count() const { return isRow_ ? grid_->ColCount() : grid_->RowCount(); }

QString TGridStrings::Strings(int index) const
{
    return isRow_ ? grid_->Cells(index, index_) : grid_->Cells(index_, index);
}

void TGridStrings::SetStrings(int index, const QString& value)
{
    if (index < 0 || index >= Count())
        platform::grid::GridIndexOutOfRange();
    if (isRow_)
        grid_->SetCells(index, index_, value);
    else
        grid_->SetCells(index_, index, value);
}

TObject* TGridStrings::Objects(int index) const
{
    return isRow_ ? grid_->Objects(index, index_) : grid_->Objects(index_, index);
}

void TGridStrings::SetObjects(int index, TObject* value)
{
    if (index < 0 || index >= Count())
        platform::grid::GridIndexOutOfRange();
    if (isRow_)
        grid_->SetObjects(index, index_, value);
    else
        grid_->SetObjects(index_, index, value);
}

// Ignores case and returns the first match, or -1. An empty value finds the first empty cell.
int TGridStrings::IndexOf(const QString& value) const
{
    for (int i = 0; i < Count(); ++i)
        if (Strings(i).compare(value, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Overwrites the whole row or column: entries past the end of source become empty with a null
// object, and source lines past Count are dropped.
void TGridStrings::Assign(const TStringList& source)
{
    for (int i = 0; i < Count(); ++i) {
        const bool has = i < source.Count();
        SetStrings(i, has ? source.Strings(i) : QString());
        SetObjects(i, has ? source.Objects(i) : nullptr);
    }
}

void TGridStrings::Assign(const TGridStrings& source)
{
    // The copy matters when the two views cross. Assigning row 1 to column 2 directly would
    // overwrite cell (2, 1) at the second step and then read it at the third.
    TStringList copy;
    source.AssignTo(copy);
    Assign(copy);
}

void TGridStrings::AssignTo(TStringList& dest) const
{
    dest.Clear();
    for (int i = 0; i < Count(); ++i)
        dest.AddObject(Strings(i), Objects(i));
}

void TGridStrings::Clear()
{
    for (int i = 0; i < Count(); ++i) {
        SetStrings(i, QString());
        SetObjects(i, nullptr);
    }
}

QString TGridStrings::Text() const
{
    TStringList list;
    AssignTo(list);
    return list.Text();
}

// Goes through Assign, so the objects of the row or column are replaced along with the texts.
void TGridStrings::SetText(const QString& value)
{
    TStringList list;
    list.SetText(value);
    Assign(list);
}

QString TGridStrings::CommaText() const
{
    TStringList list;
    AssignTo(list);
    return list.CommaText();
}

void TGridStrings::SetCommaText(const QString& value)
{
    TStringList list;
    list.SetCommaText(value);
    Assign(list);
}
