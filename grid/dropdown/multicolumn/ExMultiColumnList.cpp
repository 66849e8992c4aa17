// The multi-column drop-down's columns, items and pop-up list: filling the
// list from the drop-down, sizing its columns and rows, and painting cells.

#include "grid/dropdown/multicolumn/ExMultiColumnDropDown.h"

#include "grid/dropdown/base/ColumnTextMeasure.h"
#include "grid/dropdown/base/DropDownForm.h"
#include "grid/foundation/styles/ExUtilPaint.h"
#include "platform/picture/ImageList.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/DrawText.h"
#include "platform/ui/paint/Font.h"

#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtGui/QPainter>

namespace multicolumn {

// The column owns one TFont from construction to destruction, so Font() is never null and a
// pointer taken from it stays good across SetFont and Assign, which write into the same object.
// SetFont dereferences its argument, so null is not allowed.
TDropDownColumn::TDropDownColumn() : font_(std::make_unique<TFont>()) {}
TDropDownColumn::~TDropDownColumn() = default;
void TDropDownColumn::SetFont(const TFont* Value) { font_->Assign(*Value); }

void TDropDownColumn::Assign(const TDropDownColumn& Source)
{
    Width = Source.Width;
    Color = Source.Color;
    Alignment = Source.Alignment;
    Ellipsis = Source.Ellipsis;
    ColumnType = Source.ColumnType;
    Header = Source.Header;
    Wordwrap = Source.Wordwrap;
    AutoSize = Source.AutoSize;
    // Goes through SetFont so each column keeps a TFont of its own; the two columns never share
    // one.
    SetFont(Source.Font());
}

// The list owns the new column. Its address survives later calls to Add, because the vector moves
// only the owning pointers; Clear, Delete and Assign end its life.
TDropDownColumn* TDropDownColumns::Add()
{
    items_.push_back(std::make_unique<TDropDownColumn>());
    return items_.back().get();
}

void TDropDownColumns::Assign(const TDropDownColumns& Source)
{
    // Without this test, assigning a list to itself would clear the source before it is read.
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

TDropDownItem* TDropDownItems::Add()
{
    items_.push_back(std::make_unique<TDropDownItem>());
    return items_.back().get();
}

void TDropDownItems::Assign(const TDropDownItems& Source)
{
    if (&Source == this)
        return;
    Clear();
    for (const auto& item : Source.items_)
        Add()->Assign(*item);
}

// The comparison is exact, case included. An item too short to have line Column is passed over,
// and a negative Column matches nothing, so both end in -1 rather than a bad index.
int TDropDownItems::IndexInColumn(int Column, const QString& Value) const
{
    for (int i = 0; i < Count(); ++i) {
        const QStringList& text = items_[size_t(i)]->Text;
        if (Column >= 0 && Column < text.size() && text[Column] == Value)
            return i;
    }
    return -1;
}

// --- the list -------------------------------------------------------------------------

struct TExColGrid::Data {
    // Turns null by itself when the drop-down is destroyed, which is why the methods below test it
    // before use.
    QPointer<TExMultiColumnDropDown> dropDown;
    // The list's own copy, so widths found by auto-sizing do not reach the drop-down's columns.
    // Items are not copied: they are read from the drop-down at each paint or measurement, grid
    // row r showing item r - 1.
    TDropDownColumns columns;
    std::unique_ptr<TFont> headerFont = std::make_unique<TFont>();
    int oldRow = 0;
    // True only while the base grid is handling a wheel step; WheelScope sets and clears it.
    bool mouseWheelSelection = false;
    // Whether the current row counts as the user's choice: a mouse press or a key that moves the
    // row sets it, a wheel step clears it.
    bool confirmSelection = false;
    // Measures with the font it was last given, so SetFont comes before each measurement.
    TColumnTextMeasure measure;
};

TExColGrid::TExColGrid(QWidget* AOwner) : TStringGrid(AOwner), d(std::make_unique<Data>())
{
    SetFixedRows(1);
    SetFixedCols(0);
    HeaderHeight = 25;
    TGridOptions options = Options();
    options |= goHorzLine | goRowSelect;
    options &= ~TGridOptions(goRangeSelect | goDrawFocusSelected);
    SetOptions(options);
    SetDefaultDrawing(false);
    setFrameShape(QFrame::NoFrame);
    // The qualified name reaches the platform grid's setter; plain GridLineWidth is this class's
    // own field. Since lines are painted inside the cells, RequiredWidth can add up column widths
    // with no allowance for them.
    TCustomGrid::SetGridLineWidth(0);
}

TExColGrid::~TExColGrid() = default;

TDropDownColumns* TExColGrid::Columns() const { return &d->columns; }
TFont* TExColGrid::HeaderFont() const { return d->headerFont.get(); }
TExMultiColumnDropDown* TExColGrid::ExDropDown() const { return d->dropDown; }
void TExColGrid::SetExDropDown(TExMultiColumnDropDown* Value) { d->dropDown = Value; }
bool TExColGrid::ConfirmSelection() const { return d->confirmSelection; }
void TExColGrid::SetConfirmSelection(bool Value) { d->confirmSelection = Value; }
bool TExColGrid::MouseWheelSelection() const { return d->mouseWheelSelection; }

void TExColGrid::Notification(const void* Removed)
{
    // The address is only compared, never followed, so the call is valid even while the object is
    // being destroyed.
    if (Removed && Removed == Images)
        Images = nullptr;
}

void TExColGrid::FireSelect()
{
    if (OnSelect)
        OnSelect(this);
}

void TExColGrid::LoadFromDropDown(TExMultiColumnDropDown* DropDown)
{
    if (!DropDown)
        return;
    d->dropDown = DropDown;
    d->columns.Assign(*DropDown->Columns());
    const int items = DropDown->Items()->Count();
    // The grid keeps one column even when the drop-down has none; RenderCell then falls back to
    // defaults for that cell.
    SetColCount(std::max(1, d->columns.Count()));
    // One row is added for the header: 3 items give 4 rows, with items in rows 1 to 3. The row
    // count is set first so that row 1 exists when it becomes the current row.
    if (items + 1 > 1) {
        SetRowCount(items + 1);
        SetFixedRows(1);
        SetRow(1);
        SetRowCount(items + 1);
    } else {
        // A list without items keeps one plain row and no header.
        SetFixedRows(0);
        SetRowCount(1);
    }
    for (int c = 0; c < d->columns.Count(); ++c)
        SetColWidths(c, d->columns.GetItem(c)->Width);
    LineColor = DropDown->LineColor;
    FixedLineColor = DropDown->FixedLineColor;
    HeaderColor = DropDown->HeaderColor;
    HeaderColorTo = DropDown->HeaderColorTo;
    HeaderHeight = DropDown->HeaderHeight;
    d->headerFont->Assign(*DropDown->HeaderFont());
    // Must be set before AutoSizeColumns, which adds the image width to the cells it measures.
    Images = DropDown->Images();
    // The general height comes first; the header's height and those found by AutoSizeRows are then
    // laid over it for single rows.
    SetDefaultRowHeight(DropDown->rowHeight());
    if (FixedRows() > 0)
        SetRowHeights(0, HeaderHeight);
    TGridOptions options = Options();
    if (DropDown->ColumnSizing)
        options |= goColSizing;
    else
        options &= ~TGridOptions(goColSizing);
    SetOptions(options);
    // Columns before rows: a wrapped text's height depends on the final width of its column.
    AutoSizeColumns();
    AutoSizeRows();
}

namespace {

// Whether the cell shows a picture: an image column, an item with that line,
// an image of its own and a list to take it from.
bool showsImage(const TDropDownColumn& Column, const TDropDownItem& Item, int Col, const TImageList* Images)
{
    return Column.ColumnType == ctImage && Col < Item.Text.size() && Item.ImageIndex >= 0 && Images;
}

QString lineOf(const TDropDownItem& Item, int Col) { return Col < Item.Text.size() ? Item.Text[Col] : QString(); }

}  // namespace

// Image and text widths add up, each with its own padding: a 16 pixel image and a 50 pixel text
// need 16 + 4 + 50 + 6 = 76. A cell with neither needs 0. The caller must have checked both
// indexes and that the drop-down exists.
int TExColGrid::cellContentWidth(int Col, int Item) const
{
    const TDropDownColumn& column = *d->columns.GetItem(Col);
    const TDropDownItem& item = *d->dropDown->Items()->GetItem(Item);
    int width = 0;
    if (showsImage(column, item, Col, Images))
        width = Images->Width() + 4;
    const QString text = lineOf(item, Col);
    if (!text.isEmpty()) {
        d->measure.SetFont(*column.Font());
        width += d->measure.LineWidth(text) + 6;
    }
    return width;
}

void TExColGrid::AutoSizeColumns()
{
    for (int c = 0; c < d->columns.Count(); ++c)
        AutoSizeColumn(c);
}

void TExColGrid::AutoSizeColumn(int Index)
{
    if (Index < 0 || Index >= d->columns.Count() || !d->columns.GetItem(Index)->AutoSize || !d->dropDown)
        return;
    // Measures only while the grid sits directly in the drop-down's form; elsewhere the loaded
    // width stays. The form is tested for null first, since a grid without a parent would
    // otherwise match a missing form.
    if (!d->dropDown->DropDownForm() || parentWidget() != d->dropDown->DropDownForm())
        return;
    const int items = d->dropDown->Items()->Count();
    int widest = 0;
    // Both limits are needed because Items can change after the rows were loaded. Header text is
    // not measured, and with no item rows the result is 0.
    for (int r = 1; r < RowCount() && r - 1 < items; ++r)
        widest = std::max(widest, cellContentWidth(Index, r - 1));
    // The column copy and the grid are given the same width so that they stay in step.
    d->columns.GetItem(Index)->Width = widest;
    SetColWidths(Index, widest);
}

void TExColGrid::AutoSizeRows()
{
    if (!d->dropDown || !d->dropDown->DropDownForm() || parentWidget() != d->dropDown->DropDownForm())
        return;
    bool wrapped = false;
    for (int c = 0; c < d->columns.Count(); ++c)
        wrapped = wrapped || d->columns.GetItem(c)->Wordwrap;
    // With no wrapping column, all rows keep the heights set by LoadFromDropDown.
    if (!wrapped)
        return;
    const int items = d->dropDown->Items()->Count();
    for (int r = 1; r < RowCount() && r - 1 < items; ++r) {
        const TDropDownItem& item = *d->dropDown->Items()->GetItem(r - 1);
        // The tallest wrapping cell decides, but never less than 24. A 16 pixel image asks for 22
        // and a wrapped text of 40 for 46, so that row becomes 46; with the image alone it would
        // be 24.
        int height = 24;
        for (int c = 0; c < d->columns.Count(); ++c) {
            const TDropDownColumn& column = *d->columns.GetItem(c);
            if (!column.Wordwrap)
                continue;
            int cell = showsImage(column, item, c, Images) ? Images->Height() + 6 : 0;
            const QString text = lineOf(item, c);
            if (!text.isEmpty()) {
                d->measure.SetFont(*column.Font());
                cell = std::max(cell, d->measure.WrappedHeight(text, ColWidths(c)) + 6);
            }
            height = std::max(height, cell);
        }
        SetRowHeights(r, height);
    }
}

int TExColGrid::RequiredWidth() const
{
    int width = 0;
    for (int c = 0; c < ColCount(); ++c)
        width += ColWidths(c);
    // The sum differs from RowCount when some rows are out of view. With 11 rows, 1 fixed and 8
    // visible, 9 is not 11, so columns of 80 and 120 give 217 instead of 200.
    if (VisibleRowCount() + FixedRows() != RowCount())
        width += 17;
    return width;
}

TRect TExColGrid::CellBounds(int ACol, int ARow) const
{
    const TRect r = CellRect(ACol, ARow);
    return TRect{r.Left, r.Top, r.Left + ColWidths(ACol), r.Top + RowHeights(ARow)};
}

void TExColGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    RenderCell(ACol, ARow, ARect, AState);
}

void TExColGrid::RenderCell(int ACol, int ARow, TRect ARect, TGridDrawState AState)
{
    TCanvas* canvas = Canvas();
    TExMultiColumnDropDown* dd = d->dropDown;
    // A handler takes over the whole cell, header cells and lines included; nothing below runs for
    // it.
    if (dd && dd->OnDropDownDrawItem) {
        dd->OnDropDownDrawItem(dd, ACol, ARow, canvas, ARect);
        return;
    }
    // From here the full cell is used in place of ARect, so centring and line positions follow the
    // column width and row height.
    TRect r = CellBounds(ACol, ARow);
    // The cell's place in its row, for the selection background: 0 for a sole column, 1 first, 2
    // last, 3 in between. Three columns give 1, 3, 2.
    quint8 part = ColCount() == 1 ? 0 : ACol == 0 ? 1 : ACol == ColCount() - 1 ? 2 : 3;
    int imageIndex = -1;
    QString text;
    TColor background = Color();
    TAlignment alignment = taLeftJustify;
    bool wrap = false, ellipsis = false;
    const TFont* font = d->headerFont.get();
    const bool column = ACol < d->columns.Count();
    if (column) {
        const TDropDownColumn& c = *d->columns.GetItem(ACol);
        background = c.Color;
        alignment = c.Alignment;
        wrap = c.Wordwrap;
        ellipsis = c.Ellipsis;
        font = c.Font();
        // The header row and rows past the current item count keep an empty text and no image.
        if (dd && ARow >= 1 && ARow - 1 < dd->Items()->Count()) {
            const TDropDownItem& item = *dd->Items()->GetItem(ARow - 1);
            if (c.ColumnType == ctImage)
                imageIndex = item.ImageIndex;
            text = lineOf(item, ACol);
        }
    }
    // Asked after the item's text is read, so the handler sees that text and can replace it. It is
    // called for header cells too, but their text is then taken from the column's Header.
    if (dd && dd->OnDropDownGetItemText)
        dd->OnDropDownGetItemText(dd, ACol, ARow, text);
    const bool header = AState & gdFixed;
    const bool selected = !header && (AState & gdSelected);
    if (header) {
        text = column ? d->columns.GetItem(ACol)->Header : QString();
        imageIndex = -1;
        // clNone at either end turns the gradient off and fills with HeaderColor alone.
        if (HeaderColor == clNone || HeaderColorTo == clNone) {
            canvas->Brush()->SetStyle(bsSolid);
            canvas->Brush()->SetColor(HeaderColor);
            canvas->FillRect(r);
        } else if (dd) {
            dd->DrawGradientBackground(canvas, HeaderColor, HeaderColorTo, 80, r, gdVertical);
        } else {
            PaintStepGradient(canvas, HeaderColor, HeaderColorTo, 80, r, false);
        }
    } else if (selected) {
        if (dd) {
            dd->DrawSelectionBackground(canvas, r, part, background);
        } else {
            canvas->Brush()->SetColor(clActiveCaption);
            canvas->FillRect(r);
        }
    } else {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Pen()->SetWidth(1);
        // Rectangle also draws an outline, so the pen takes the background colour to keep a border
        // from showing.
        canvas->Pen()->SetColor(background);
        canvas->Brush()->SetColor(background);
        canvas->Rectangle(r);
    }
    int c = 1;
    if (header) {
        canvas->Pen()->SetColor(FixedLineColor);
        canvas->Pen()->SetWidth(1);
    } else {
        if (GridLineWidth > 0)
            canvas->Pen()->SetColor(LineColor);
        canvas->Pen()->SetWidth(std::max(1, GridLineWidth));
        // Distance from the cell's edge to the middle of the pen, which keeps a thick line inside
        // the cell. Widths 1, 2 and 3 give 1, 1 and 2; at width 3 the line is centred on Bottom -
        // 2 and covers Bottom - 3 to Bottom - 1.
        c = (GridLineWidth + 1) / 2;
    }
    const TGridOptions options = Options();
    // Header cells can have lines even when GridLineWidth is 0; they follow the goFixed options
    // and are 1 wide.
    if (GridLineWidth > 0 || header) {
        if (options & (header ? goFixedHorzLine : goHorzLine)) {
            canvas->MoveTo(r.Left - c + 1, r.Bottom - c);
            canvas->LineTo(r.Right - c + 1, r.Bottom - c);
        }
        if (options & (header ? goFixedVertLine : goVertLine)) {
            canvas->MoveTo(r.Right - c, r.Bottom - c);
            canvas->LineTo(r.Right - c, r.Top - c);
        }
    }
    canvas->Pen()->SetWidth(1);
    // Image and text stay clear of the lines by this inset on all four sides.
    r = TRect{r.Left + GridLineWidth, r.Top + GridLineWidth, r.Right - GridLineWidth, r.Bottom - GridLineWidth};
    int textLeft = r.Left + 2;
    if (Images && imageIndex >= 0) {
        int y = r.Top;
        // A lower image is centred: height 20 and image 16 move it down 2. One as tall as the cell
        // or taller starts at the top.
        if (r.Height() > Images->Height())
            y += (r.Height() - Images->Height()) / 2;
        Images->Draw(canvas, r.Left + 2, y, imageIndex);
        // The image starts 2 in, so 4 past its width leaves a gap of 2 before the text.
        textLeft = r.Left + Images->Width() + 4;
    }
    if (text.isEmpty())
        return;
    canvas->SetFont(header ? *d->headerFont : *font);
    // Has to follow SetFont, which brings in the column font's own colour.
    if (selected && dd)
        canvas->Font()->SetColor(dd->SelectionTextColor);
    canvas->SetBkMode(TRANSPARENT);
    unsigned flags = wrap ? 0x2010 : DT_SINGLELINE;
    flags |= alignment == taRightJustify ? DT_RIGHT : alignment == taCenter ? DT_CENTER : DT_LEFT;
    // DT_NOPREFIX shows an ampersand as typed instead of underlining the next character.
    flags |= DT_VCENTER | DT_EXPANDTABS | DT_NOPREFIX;
    if (ellipsis)
        flags |= DT_END_ELLIPSIS;
    TRect textRect{textLeft, r.Top, r.Right, r.Bottom};
    DrawText(*canvas, text, textRect, flags);
}

// --- the list's input ---------------------------------------------------------------------

// A key confirms the row only by moving to it: Enter, Alt with an arrow and
// a key that cannot move further leave a row the user never chose unchosen.
void TExColGrid::KeyDown(Word& Key, TShiftState Shift)
{
    // Alt with an arrow belongs to the drop-down. Clearing Key marks it as used, and returning
    // here keeps the grid from moving the row.
    if ((Shift & ssAlt) && (Key == VK_UP || Key == VK_DOWN) && d->dropDown) {
        d->dropDown->PerformKeyDown(Key, Shift);
        Key = 0;
        return;
    }
    // Kept because the base handler may change Key, and Enter must still be recognised afterwards.
    const Word key = Key;
    const int row = Row();
    TStringGrid::KeyDown(Key, Shift);
    if (Row() != row)
        d->confirmSelection = true;
    if (key == VK_RETURN)
        FireSelect();
}

void TExColGrid::WMKeyDown(Word& Key, TShiftState Shift)
{
    // Tab is kept from the grid's own key handling; Key is left unchanged.
    if (Key == VK_TAB)
        return;
    TStringGrid::WMKeyDown(Key, Shift);
}

void TExColGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Set before the base call, so whatever a row change there triggers already sees the press as
    // a choice.
    d->confirmSelection = true;
    d->oldRow = Row();
    TStringGrid::MouseDown(Button, Shift, X, Y);
}

void TExColGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TStringGrid::MouseUp(Button, Shift, X, Y);
    int col = 0, row = 0;
    MouseToCell(X, Y, col, row);
    // The row under the release point counts, not the one pressed. Releasing over the header or
    // outside the rows selects nothing.
    if (row >= FixedRows() && row < RowCount() && row >= 0)
        FireSelect();
}

namespace {

// Clears the flag on every way out of the scope, an exception included, so a wheel step cannot
// leave it set.
class WheelScope {
public:
    explicit WheelScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~WheelScope() { flag_ = false; }
    WheelScope(const WheelScope&) = delete;
    WheelScope& operator=(const WheelScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

bool TExColGrid::DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos)
{
    // Wheeling only browses, so it withdraws an earlier confirmation. The scope must open before
    // the base call: code that runs on the row change can then ask MouseWheelSelection whether the
    // wheel caused it.
    d->confirmSelection = false;
    WheelScope scope(d->mouseWheelSelection);
    return TStringGrid::DoMouseWheelDown(Shift, MousePos);
}

bool TExColGrid::DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos)
{
    d->confirmSelection = false;
    WheelScope scope(d->mouseWheelSelection);
    return TStringGrid::DoMouseWheelUp(Shift, MousePos);
}

}  // namespace multicolumn
