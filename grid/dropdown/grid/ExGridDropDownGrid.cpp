// The grid drop-down's columns, items and pop-up grid: loading the drop-down's
// settings and items into the grid, the automatic sizes, the width the grid
// needs, and the keys and clicks that choose a row.

#include "grid/dropdown/grid/ExGridDropDown.h"

#include "grid/dropdown/base/ColumnTextMeasure.h"
#include "grid/dropdown/base/DropDownForm.h"
#include "platform/picture/ImageList.h"
#include "platform/ui/paint/Font.h"

#include <QtCore/QPointer>
#include <QtCore/QScopedValueRollback>

#include <cstdint>

namespace griddropdown {

TDropDownColumn::TDropDownColumn() : font_(std::make_unique<TFont>()) {}
TDropDownColumn::~TDropDownColumn() = default;
// Copies the font's settings into the column's own TFont, so the caller keeps ownership of Value.
// Null leaves the present font as it is.
void TDropDownColumn::SetFont(const TFont* Value)
{
    if (Value)
        font_->Assign(*Value);
}

void TDropDownColumn::Assign(const TDropDownColumn& Source)
{
    if (&Source == this)
        return;
    Wordwrap = Source.Wordwrap;
    Width = Source.Width;
    AutoSize = Source.AutoSize;
    Header = Source.Header;
    Alignment = Source.Alignment;
    Color = Source.Color;
    ColumnType = Source.ColumnType;
    SetFont(Source.Font());
    Ellipsis = Source.Ellipsis;
}

TDropDownColumn* TDropDownColumns::Add()
{
    items_.push_back(std::make_unique<TDropDownColumn>());
    return items_.back().get();
}

// An index outside the list is clamped rather than refused: with 3 columns, 9 appends at position
// 3 and -2 inserts at 0. The returned pointer stays good when the vector later grows, because the
// vector moves the unique_ptrs and not the columns.
TDropDownColumn* TDropDownColumns::Insert(int Index)
{
    const size_t at = size_t(std::clamp(Index, 0, Count()));
    return items_.insert(items_.begin() + std::ptrdiff_t(at), std::make_unique<TDropDownColumn>())->get();
}

// Deep copy: each source column is copied into a new one owned by this list. Column pointers taken
// from this list earlier are dead afterwards.
void TDropDownColumns::Assign(const TDropDownColumns& Source)
{
    // Must come before Clear(), which would otherwise empty the source as well.
    if (&Source == this)
        return;
    Clear();
    for (const auto& column : Source.items_)
        Add()->Assign(*column);
}

void TDropDownItem::Assign(const TDropDownItem& Source)
{
    ImageIndex = Source.ImageIndex;
    Text = Source.Text;
}

// Add and Insert, and through Add also Assign, get their items from here, so the kind of item a
// list holds is decided in one place.
std::unique_ptr<TDropDownItem> TDropDownItems::CreateItem() const { return std::make_unique<TDropDownItem>(); }

TDropDownItem* TDropDownItems::Add()
{
    items_.push_back(CreateItem());
    return items_.back().get();
}

TDropDownItem* TDropDownItems::Insert(int Index)
{
    const size_t at = size_t(std::clamp(Index, 0, Count()));
    return items_.insert(items_.begin() + std::ptrdiff_t(at), CreateItem())->get();
}

void TDropDownItems::Assign(const TDropDownItems& Source)
{
    if (&Source == this)
        return;
    Clear();
    for (const auto& item : Source.items_)
        Add()->Assign(*item);
}

// Tolerates any index: a row outside the list gives an empty string, and so does a column the item
// has no line for, since QStringList::value falls back to an empty string.
QString TDropDownItems::Line(int Index, int Column) const
{
    if (Index < 0 || Index >= Count())
        return {};
    return items_[size_t(Index)]->Text.value(Column);
}

// --- the pop-up grid ---------------------------------------------------------------------

namespace {

// The tag of a row: an integer kept in the cell object slot, never dereferenced.
TObject* tagObject(int Value) { return reinterpret_cast<TObject*>(std::intptr_t(Value)); }

}  // namespace

struct TExColGrid::Data {
    // Turns null by itself when the drop-down is destroyed before the grid, which is why the users
    // of this pointer test it first.
    QPointer<TCustomExGridDropDown> dropDown;
    // The grid's own copy of the columns; automatic sizing writes its widths here and leaves the
    // drop-down's columns untouched.
    TDropDownColumns columns;
    std::unique_ptr<TFont> headerFont = std::make_unique<TFont>();
    int gridLineWidth = 1;
    int oldRow = 0;
    // True only while a wheel handler is running.
    bool mouseWheelSelection = false;
    // Whether the current row counts as the user's choice. A left press or a key that changes the
    // row sets it, and the wheel clears it.
    bool confirmSelection = false;
    TColumnTextMeasure measure;
    Data(QObject* owner) : columns(owner) {}
};

// The single fixed row holds the headers, so item n sits in row n + 1 when the items are loaded.
// The loading and sizing code below counts on that offset of one.
TExColGrid::TExColGrid(QWidget* AOwner) : TExStringGrid(AOwner), d(std::make_unique<Data>(this))
{
    SetFixedRowAlways(true);
    SetFixedRows(1);
    SetFixedCols(0);
    TGridOptions options = Options();
    options |= goRowSelect | goHorzLine;
    options &= ~TGridOptions(goRangeSelect);
    SetOptions(options);
    setFrameShape(QFrame::NoFrame);
    d->oldRow = Row();
}

TExColGrid::~TExColGrid() = default;

TCustomExGridDropDown* TExColGrid::ExDropDown() const { return d->dropDown; }
void TExColGrid::SetDropDown(TCustomExGridDropDown* D) { d->dropDown = D; }
TDropDownColumns* TExColGrid::Columns() const { return &d->columns; }
void TExColGrid::SetColumns(const TDropDownColumns* Value)
{
    if (Value)
        d->columns.Assign(*Value);
}
TFont* TExColGrid::HeaderFont() const { return d->headerFont.get(); }
void TExColGrid::SetHeaderFont(const TFont* Value)
{
    if (Value)
        d->headerFont->Assign(*Value);
}
int TExColGrid::GridLineWidth() const { return d->gridLineWidth; }
// The base grid is given a line width of 0 whatever the value; the requested width is kept only in
// Data, where GridLineWidth() reads it back.
void TExColGrid::SetGridLineWidth(int Value)
{
    d->gridLineWidth = Value;
    TCustomGrid::SetGridLineWidth(0);
    Invalidate();
}
bool TExColGrid::ConfirmSelection() const { return d->confirmSelection; }
void TExColGrid::SetConfirmSelection(bool Value) { d->confirmSelection = Value; }
bool TExColGrid::MouseWheelSelection() const { return d->mouseWheelSelection; }

// The image list isn't owned here, so the pointer is dropped when its owner reports it gone.
// Removed is only compared, never dereferenced.
void TExColGrid::Notification(const void* Removed)
{
    if (Removed && Removed == Images)
        Images = nullptr;
}

void TExColGrid::FireSelect()
{
    if (OnSelect)
        OnSelect(this);
}

void TExColGrid::FireEndBlockFocus()
{
    TExStringGrid::FireEndBlockFocus();
    if (d->dropDown)
        d->dropDown->handleBlockFocusEnd();
}

// The base class sees the key first and may consume it by changing Key. A Return that is still
// left, without Shift and in an editable grid, goes to the drop-down, which ends the edit and
// zeroes the key.
void TExColGrid::InplaceEditKeyDown(Word& Key, TShiftState Shift)
{
    TExStringGrid::InplaceEditKeyDown(Key, Shift);
    if (Key == VK_RETURN && !(Shift & ssShift) && d->dropDown && d->dropDown->GridEditable)
        d->dropDown->endGridEdit(Key);
}

// True only when the grid's parent is the drop-down's own form. A true result also proves that the
// drop-down exists, so the automatic sizes use it without another test.
bool TExColGrid::onPopupForm() const
{
    return d->dropDown && d->dropDown->DropDownForm() && parentWidget() == d->dropDown->DropDownForm();
}

// Copies settings, not cell texts; LoadItems fills those in. The steps build on each other:
// columns and rows must exist before widths and heights are set, and the row heights come last
// because wrapping depends on the final column widths.
void TExColGrid::LoadFromDropDown(TCustomExGridDropDown* D)
{
    if (!D)
        return;
    d->dropDown = D;
    d->columns.Assign(*D->Columns());
    // Only ever adds columns here; LoadItems is what brings the count to an exact match.
    if (ColCount() < d->columns.Count())
        SetColCount(d->columns.Count());
    if (D->UseItems())
        SetRowCount(D->Items()->Count() + 1);
    for (int c = 0; c < d->columns.Count() && c < ColCount(); ++c)
        SetColWidths(c, d->columns.GetItem(c)->Width);
    LineColor = D->LineColor;
    FixedLineColor = D->FixedLineColor;
    HeaderColor = D->HeaderColor;
    HeaderColorTo = D->HeaderColorTo;
    HeaderHeight = D->HeaderHeight;
    d->headerFont->Assign(*D->HeaderFont());
    SetHoverRow(D->HoverRow);
    SetHoverRowColor(D->HoverRowColor);
    SetHoverRowColorTo(D->HoverRowColorTo);
    Images = D->Images();
    SetDefaultRowHeight(D->rowHeight());
    // Set after the default row height, so that row 0 ends up with the header's own height.
    SetRowHeights(0, D->HeaderHeight);
    TGridOptions options = Options();
    const auto set = [&options](TGridOption o, bool on) {
        if (on)
            options |= o;
        else
            options &= ~TGridOptions(o);
    };
    set(goColSizing, D->ColumnSizing);
    set(goColMoving, D->ColumnMoving);
    set(goRowSizing, D->RowSizing);
    set(goRowMoving, D->RowMoving);
    SetOptions(options);
    if (D->AutoSizeColumns) {
        // The grid's own sizing measures the drop-down's items, so rows that don't come from items
        // are left to the base class, which works on the grid itself.
        if (D->UseItems())
            AutoSizeColumns();
        else
            TExStringGrid::AutoSizeColumns(true, 4);
    }
    AutoSizeRows();
}

void TExColGrid::LoadItems()
{
    TCustomExGridDropDown* dd = d->dropDown;
    if (!dd)
        return;
    const int columns = d->columns.Count();
    if (ColCount() != columns)
        SetColCount(columns);
    BeginUpdate();
    for (int c = 0; c < columns; ++c) {
        SetCells(c, 0, d->columns.GetItem(c)->Header);
        // Row 0 stands for no item, hence -1; the data rows below are tagged with their item's
        // index, counted from 0.
        SetObjects(c, 0, tagObject(-1));
    }
    const TDropDownItems& items = *dd->Items();
    if (items.Count() > 0)
        SetRowCount(FixedRows() + items.Count());
    for (int j = 0; j < items.Count(); ++j) {
        const QStringList& lines = items.GetItem(j)->Text;
        // An item with fewer lines than there are columns yields empty strings, which also
        // overwrite whatever the cell held before.
        for (int c = 0; c < columns; ++c)
            SetCells(c, j + 1, lines.value(c));
        SetObjects(0, j + 1, tagObject(j));
    }
    EndUpdate();
}

// Adds up the column widths, plus an allowance when not all rows are in view. Columns of 100 and
// 60 need 160, or 177 if the rows have to scroll.
int TExColGrid::RequiredWidth() const
{
    int width = 0;
    for (int c = 0; c < ColCount(); ++c)
        width += ColWidths(c);
    if (VisibleRowCount() + FixedRows() != RowCount())
        width += 17;
    // No border: the pop-up grid is frameless.
    return width;
}

void TExColGrid::AutoSizeColumns()
{
    for (int c = 0; c < d->columns.Count(); ++c)
        AutoSizeColumn(c);
}

// Sets the column to its widest item; the header text is not measured. Columns without AutoSize,
// and grids outside the pop-up form, keep their width.
void TExColGrid::AutoSizeColumn(int Index)
{
    if (Index < 0 || Index >= d->columns.Count() || !d->columns.GetItem(Index)->AutoSize || !onPopupForm())
        return;
    const TDropDownColumn& column = *d->columns.GetItem(Index);
    const TDropDownItems& items = *d->dropDown->Items();
    d->measure.SetFont(*column.Font());
    int widest = 0;
    // Row b shows item b - 1. In an image column, a 16 pixel image with a 40 pixel text needs 16 +
    // 4 + 40 + 6 = 66.
    for (int b = 1; b < RowCount() && b - 1 < items.Count(); ++b) {
        const TDropDownItem& item = *items.GetItem(b - 1);
        int need = 0;
        // An item without the column's line still shows its image.
        if (column.ColumnType == ctImage && item.ImageIndex >= 0 && Images)
            need = Images->Width() + 4;
        const QString text = item.Text.value(Index);
        if (!text.isEmpty())
            need += d->measure.LineWidth(text) + 6;
        widest = std::max(widest, need);
    }
    d->columns.GetItem(Index)->Width = widest;
    if (Index < ColCount())
        SetColWidths(Index, widest);
}

void TExColGrid::AutoSizeRows()
{
    if (!onPopupForm())
        return;
    bool wrapped = false;
    for (int c = 0; c < d->columns.Count(); ++c)
        wrapped = wrapped || d->columns.GetItem(c)->Wordwrap;
    // Without a wrapping column the heights already set are kept.
    if (!wrapped)
        return;
    const bool useItems = d->dropDown->UseItems();
    const TDropDownItems& items = *d->dropDown->Items();
    for (int r = FixedRows(); r < RowCount(); ++r) {
        const TDropDownItem* item = r - 1 < items.Count() ? items.GetItem(r - 1) : nullptr;
        // The least height of a row; wrapping columns can only raise it. A 16 pixel image asks for
        // 22 and leaves 24, while a text wrapped to 30 gives 36.
        int height = 24;
        for (int c = 0; c < d->columns.Count() && c < ColCount(); ++c) {
            const TDropDownColumn& column = *d->columns.GetItem(c);
            if (!column.Wordwrap)
                continue;
            if (column.ColumnType == ctImage && Images && item && item->ImageIndex >= 0)
                height = std::max(height, Images->Height() + 6);
            // Rows that don't come from items are measured from the cell's present text.
            const QString text = useItems ? (item ? item->Text.value(c) : QString()) : Cells(c, r);
            if (!text.isEmpty()) {
                d->measure.SetFont(*column.Font());
                height = std::max(height, d->measure.WrappedHeight(text, ColWidths(c)) + 6);
            }
        }
        SetRowHeights(r, height);
    }
}

// --- keys and clicks --------------------------------------------------------------------

void TExColGrid::WMKeyDown(Word& Key, TShiftState Shift)
{
    if (Key == VK_TAB)
        return;
    // Enter chooses the row; the string grid's own Enter (moving on) must not take it first.
    if (Key == VK_RETURN) {
        KeyDown(Key, Shift);
        return;
    }
    TExStringGrid::WMKeyDown(Key, Shift);
}

// Asks for the arrow and Tab keys on top of what the base class wants, so they arrive as keys
// instead of moving the focus. Refusing focusNextPrevChild below does the same on Qt's side.
int TExColGrid::HandleWmGetDlgCode() { return TExStringGrid::HandleWmGetDlgCode() | DLGC_WANTARROWS | DLGC_WANTTAB; }

bool TExColGrid::focusNextPrevChild(bool) { return false; }

// A key confirms the row only by moving to it: Enter, Alt with an arrow and
// a key that cannot move further leave a row the user never chose unchosen.
void TExColGrid::KeyDown(Word& Key, TShiftState Shift)
{
    // The drop-down handles Alt with an arrow; the key is then cleared so that the caller doesn't
    // act on it again.
    if ((Shift & ssAlt) && (Key == VK_UP || Key == VK_DOWN)) {
        if (d->dropDown)
            d->dropDown->PerformKeyDown(Key, Shift);
        Key = 0;
        return;
    }
    if (Key == VK_RETURN) {
        // Cleared before the base call, so the base class can't act on Enter; the choice is
        // announced by FireSelect afterwards.
        Key = 0;
        TExStringGrid::KeyDown(Key, Shift);
        FireSelect();
        return;
    }
    // Remembered so that a real move can be told from a key that left the row alone, such as Down
    // on the last row.
    const int row = Row();
    TExStringGrid::KeyDown(Key, Shift);
    if (Row() != row)
        d->confirmSelection = true;
}

// The carriage return belonging to Enter is swallowed, as KeyDown has dealt with that key already.
void TExColGrid::KeyPress(QChar& Key)
{
    if (Key == QChar(13)) {
        Key = QChar();
        return;
    }
    TExStringGrid::KeyPress(Key);
}

// Only the left button chooses from the list: a press of another one
// confirms no row, so that a later closing does not take one.
void TExColGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft)
        d->confirmSelection = true;
    d->oldRow = Row();
    TExStringGrid::MouseDown(Button, Shift, X, Y);
}

void TExColGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Handlers run by the base class may delete the grid, so nothing of it is touched until this
    // pointer has been checked.
    QPointer<TExColGrid> self(this);
    TExStringGrid::MouseUp(Button, Shift, X, Y);
    if (!self || Button != mbLeft)
        return;
    int col = -1, row = -1;
    MouseToCell(X, Y, col, row);
    // A release outside the cells, on the header or on a check box cell chooses nothing.
    if (col < 0 || row < FixedRows() || row >= RowCount() || HasCheckBox(col, row))
        return;
    FireSelect();
}

bool TExColGrid::DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos)
{
    // Restores the earlier value on leaving, not plain false, so a call nested in another wheel
    // handler leaves the outer one's flag set.
    QScopedValueRollback<bool> wheel(d->mouseWheelSelection, true);
    d->confirmSelection = false;
    return TExStringGrid::DoMouseWheelDown(Shift, MousePos);
}

bool TExColGrid::DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos)
{
    QScopedValueRollback<bool> wheel(d->mouseWheelSelection, true);
    d->confirmSelection = false;
    return TExStringGrid::DoMouseWheelUp(Shift, MousePos);
}

// The grid moves its row on the wheel itself: the row is not the choice.
void TExColGrid::wheelEvent(QWheelEvent* e)
{
    QScopedValueRollback<bool> wheel(d->mouseWheelSelection, true);
    // Also takes back a confirmation left by an earlier click or key, since the wheel may now move
    // away from that row.
    d->confirmSelection = false;
    TExStringGrid::wheelEvent(e);
}

}  // namespace griddropdown
