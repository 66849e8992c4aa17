// Sizing: column widths and row heights from the cells' content or from the
// control's size, the stretch column, scaling all columns or rows after a
// mouse sizing, the reactions to changed widths, heights and counts, the
// sizing border test and the placement of rotated text.
//
// A stretch column that no longer exists stretches the last one on the automatic
// paths (count, width and size changes, the form's resize); only a direct call
// with a wrong index raises. A width or height change that ends a mouse sizing
// scales all columns or rows (AllColumnSize, AllRowSize), raises OnEndColumnSize
// and applies AdjustColumnSize. Fitting a column measures check boxes and radio
// buttons by their kind.

#include "grid/engine/ExGridPrivate.h"
#include "grid/foundation/util/ExUtilClipboard.h"
#include "grid/foundation/util/ExUtilNumber.h"
#include "platform/grid/InplaceEdit.h"
#include "platform/ui/paint/Canvas.h"

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The sort glyph, an always-visible combo button and the filter button take
// this much room beside a measured text.
constexpr int SortGlyphRoom = 10;
constexpr int ComboButtonRoom = 16;
constexpr int FilterButtonRoom = 12;
// A pointer less than this many pixels from a cell's edge counts as being on its border.
constexpr int SizingBorderBand = 4;
// The system's vertical scroll bar width.
constexpr int VerticalBarWidth = 17;

// A range shown over more than one column gives no single column its width.
bool shownAcrossColumns(const TExStringGrid& grid, int c, int r)
{
    const TGridRect range = grid.ShownCellRange(c, r);
    return range.Right > range.Left;
}

// The kinds measured with the look's check box size. FitRowHeight tests a narrower set of its own,
// so a new kind has to be considered in both places.
bool IsCheckKind(TCellType kind)
{
    return kind == ctCheckBox || kind == ctDataCheckBox || kind == ctVirtCheckBox || kind == ctRowCheckBox ||
           kind == ctTriStateCheckBox;
}

}  // namespace

// ---- margins and limits ---------------------------------------------------------------

int TExStringGrid::HorizontalCellMargin() const
{
    // The offset counts once when it applies to the top left only, otherwise on both sides: an
    // offset of 3 gives 3 or 6.
    return XYOffsetTopLeftOnly() ? p->xyOffset.X : 2 * p->xyOffset.X;
}

int TExStringGrid::VerticalCellMargin() const
{
    return XYOffsetTopLeftOnly() ? p->xyOffset.Y : 2 * p->xyOffset.Y;
}

// Stores the offset without refitting anything; sizes change at the next fit.
void TExStringGrid::UpdateXYOffset(int X, int Y) { p->xyOffset = TPoint{X, Y}; }

// The handler edits AWidth in place. HandleColWidthsChanged calls this after a mouse sizing and
// writes the width back if it differs.
void TExStringGrid::AdjustColumnSize(int ACol, int& AWidth)
{
    if (OnUpdateColumnSize)
        OnUpdateColumnSize(this, ACol, AWidth);
}

// Raises the same event for a fitted width. FitColumnWidth calls it before clamping, so the column
// limits still bind what the handler chose.
void TExStringGrid::AdjustAutoColumnSize(int ACol, int& AWidth)
{
    if (OnUpdateColumnSize)
        OnUpdateColumnSize(this, ACol, AWidth);
}

// The room a cell's graphic takes beside or above its text. The check boxes
// and radio buttons are known by the cell's kind; pictures and the other
// graphics measure themselves once the cells carry them.
TSize TExStringGrid::sizingGraphicSize(int ACol, int ARow)
{
    // ACol is a real column here, so callers convert a display column first.
    const TCellType kind = GetCellType(ACol, ARow);
    if (IsCheckKind(kind))
        return TSize{p->controlLook->CheckSize(), p->controlLook->CheckSize()};
    if (kind == ctRadioButton)
        return TSize{p->controlLook->RadioSize(), p->controlLook->RadioSize()};
    return TSize{};
}

// ---- columns ------------------------------------------------------------------------------

void TExStringGrid::FitColumnWidth(int ACol, bool GrowOnly)
{
    // Starts with all rows, then narrows by the setting. With 10 rows, 1 fixed row and 1 footer,
    // arNormal measures rows 1 to 8 and arFixed measures row 0.
    int first = 0;
    int last = RowCount() - 1;
    switch (p->columnSize->Rows()) {
    case arAll: break;
    case arNormal:
        first = FixedRows();
        last = RowCount() - p->fixedFooters - 1;
        break;
    case arFixed: last = FixedRows() - 1; break;
    }
    // Cell kinds and texts are looked up by real column, while widths, the filter list and the
    // sort column are compared by display column. Mixing the two measures the wrong cells once
    // columns have been moved.
    const int realCol = DisplayToRealCol(ACol);
    const bool dropDownShown = p->controlLook->DropDownAlwaysVisible();
    const bool sortColumn = ACol == p->sortSettings->Column();
    int widest = 0;
    for (int r = first; r <= last; ++r) {
        if (shownAcrossColumns(*this, ACol, r))
            continue;
        // Graphic and text stand side by side, so their widths add up.
        int w = sizingGraphicSize(realCol, r).cx + MeasureCellText(realCol, ACol, r, false, false).cx;
        if (dropDownShown && QueryHasComboBox(ACol, r))
            w += ComboButtonRoom;
        // The cheap tests come first, so the filter list is built for the filter row alone and not
        // for every measured row.
        if (p->filterDropDownAuto && r == FilterDropDownRow() && BuildColumnFilterList(ACol))
            w += FilterButtonRoom;
        if (sortColumn && ShowsSortGlyph(ACol, r))
            w += SortGlyphRoom;
        widest = std::max(widest, w);
    }
    // A widest cell of 50, a margin of 6 and a grid line of 1 give 50 + 6 + 4 = 60. If no row was
    // measured, the margin and line room remain.
    int width = widest + HorizontalCellMargin() + 2 * (GridLineWidth() + 1);
    // Returns before the event, so OnUpdateColumnSize is not raised for a column that is already
    // wide enough.
    if (GrowOnly && ColWidths(ACol) >= width)
        return;
    AdjustAutoColumnSize(ACol, width);
    SetColWidths(ACol, ClampToLimits(width, p->minColWidth, p->maxColWidth));
}

void TExStringGrid::AutoSizeCol(int ACol, int Padding)
{
    FitColumnWidth(ACol, p->sizeGrowOnly);
    if (Padding != 0)
        SetColWidths(ACol, ClampToLimits(ColWidths(ACol), p->minColWidth, p->maxColWidth) + Padding);
}

void TExStringGrid::AutoSizeColumns(bool DoFixedCols, int Padding)
{
    // Without the fixed columns, those on the left and those on the right are both left out.
    const int first = DoFixedCols ? 0 : FixedCols();
    const int last = DoFixedCols ? ColCount() - 1 : ColCount() - p->fixedRightCols - 1;
    for (int c = first; c <= last; ++c) {
        AutoSizeCol(c, 0);
        // The limits apply to the padded width: with a maximum of 100, a column of 95 and a
        // padding of 10 ends at 100.
        if (Padding != 0)
            SetColWidths(c, ClampToLimits(ColWidths(c) + Padding, p->minColWidth, p->maxColWidth));
    }
}

// ---- rows ---------------------------------------------------------------------------------

void TExStringGrid::FitRowHeight(int ARow, bool GrowOnly, int Padding)
{
    (void)Padding; // the graphics that keep room for text measure with it
    // Taken before the height changes, for comparison at the end: were all rows visible while the
    // editor was open and sizing during typing was on?
    const bool watchEditor =
        EditorMode() && p->sizeWhileTyping->Height() && VisibleRowCount() == RowCount();
    int highest = 0;
    for (int c = 0; c < ColCount(); ++c) {
        const int realCol = DisplayToRealCol(c);
        // Y-merged cells and ignored columns have no say in the row's height.
        if (IsYMergedCell(realCol, ARow))
            continue;
        if (IsIgnoredColumn(realCol))
            continue;
        const TCellType kind = GetCellType(realCol, ARow);
        int t = MeasureCellText(realCol, c, ARow, WordWrap(), false).cy;
        const int g = sizingGraphicSize(realCol, ARow).cy;
        if ((kind == ctDataCheckBox || kind == ctVirtCheckBox) && g > 0)
            t = 0;
        int h = t + g;
        if (!IsShownBaseCell(c, ARow))
            h = 0;
        // Comes after the test for the base cell, so these kinds ask for the default row height
        // even where that test gave 0. Row and tri-state check boxes are not listed and keep text
        // plus box.
        if (kind == ctCheckBox || kind == ctDataCheckBox || kind == ctVirtCheckBox || kind == ctRadioButton)
            h = DefaultRowHeight();
        highest = std::max(highest, h);
    }
    // With a Y offset of 2, a highest cell of 16 and a line of 1, both modes give 22: 4 + 16 + 2
    // normally, and 2 + 16 + 2 + 2 when the offset is for the top left only.
    const int height = VerticalCellMargin() + highest + 2 * GridLineWidth() + (XYOffsetTopLeftOnly() ? 2 : 0);
    if (!(GrowOnly && RowHeights(ARow) >= height))
        SetRowHeights(ARow, ClampToLimits(height, p->minRowHeight, p->maxRowHeight));
    // The taller row pushed others out of view, so the editor is shown again and its cursor put
    // behind the last character, where typing goes on.
    if (watchEditor && VisibleRowCount() != RowCount()) {
        ShowInplaceEdit();
        if (TInplaceEdit* editor = InplaceEditor())
            editor->setCursorPosition(int(editor->text().size()));
    }
}

void TExStringGrid::AutoSizeRow(int ARow, int Padding)
{
    FitRowHeight(ARow, p->sizeGrowOnly, Padding);
    if (Padding != 0)
        SetRowHeights(ARow, ClampToLimits(RowHeights(ARow), p->minRowHeight, p->maxRowHeight) + Padding);
}

// Gives at least 1, even for a row of empty cells, so SetRowHeightForLines does not collapse the
// row.
int TExStringGrid::MaxLinesInRow(int ARow)
{
    if (!Multilinecells())
        return 1;
    int lines = 1;
    for (int c = 0; c < ColCount(); ++c)
        lines = std::max(lines, CountTextLines(Cells(DisplayToRealCol(c), ARow), true));
    return lines;
}

// Measures one line and multiplies, adding an eighth of the line height as spacing. A text height
// of 16, 3 lines and a padding of 4 give 4 + 3 * (16 + 2) = 58 before the limits.
void TExStringGrid::SetRowHeightForLines(int ARow, int Lines, int Padding)
{
    TMeasureCanvas::Lease canvas(p->measureCanvas);
    // The grid's font goes in first, then QueryCellColor receives it for the first scrollable
    // column; the text must be measured after both.
    canvas->Font()->Assign(Font());
    QueryCellColor(FixedCols(), ARow, TGridDrawState(), canvas->Brush(), canvas->Font());
    const int h = canvas->TextHeight(QStringLiteral("gh"));
    SetRowHeights(ARow, ClampToLimits(Padding + Lines * (h + h / 8), p->minRowHeight, p->maxRowHeight));
}

void TExStringGrid::AutoSizeRows(bool DoFixedRows, int Padding)
{
    if (RowCount() == 0)
        return;
    const int first = DoFixedRows ? 0 : FixedRows();
    // The empty grid has already returned, so it sends neither this opening notification nor the
    // closing one below.
    ExportNotification(0, first);
    for (int r = first; r < RowCount(); ++r) {
        ExportNotification(5, r);
        // Wrapped text needs its real height measured cell by cell; without wrapping the number of
        // lines is enough.
        if (WordWrap()) {
            AutoSizeRow(r, 0);
            if (Padding != 0)
                SetRowHeights(r, ClampToLimits(RowHeights(r) + Padding, p->minRowHeight, p->maxRowHeight));
        } else {
            SetRowHeightForLines(r, MaxLinesInRow(r), Padding);
        }
    }
    ExportNotification(2, -1);
    ApplyScrollBarAlways(true);
}

// ---- columns and rows together -------------------------------------------------------------
// Rows only grow; columns shrink to their widest cell unless SizeGrowOnly.

void TExStringGrid::AutoSizeCells(bool DoFixedCells, int PaddingX, int PaddingY)
{
    // Lives until the method returns, so it spans every width and height set in the loops.
    TUpdateBatch batch(*this);
    const int firstCol = DoFixedCells ? 0 : FixedCols();
    const int firstRow = DoFixedCells ? 0 : FixedRows();
    for (int c = firstCol; c < ColCount(); ++c) {
        const int realCol = DisplayToRealCol(c);
        // Starting from 0 is what lets a column shrink: a width of 80 over cells needing 30, 50
        // and 40 goes to 30, then 50, and stays there. With SizeGrowOnly it starts at 80 and is
        // left alone.
        int running = p->sizeGrowOnly ? ColWidths(c) : 0;
        for (int r = firstRow; r < RowCount(); ++r) {
            const TSize g = sizingGraphicSize(realCol, r);
            const TSize t = MeasureCellText(realCol, c, r, false, false);
            int w = t.cx + g.cx + PaddingX + p->xyOffset.X;
            int h = t.cy + g.cy + PaddingY + p->xyOffset.Y;
            if (!shownAcrossColumns(*this, c, r) && w > running) {
                w = ClampToLimits(w, p->minColWidth, p->maxColWidth);
                // Compared again because clamping can bring the width back to the running one: at
                // a maximum of 100 already reached, a cell needing 130 sets nothing. The height
                // below is tested twice for the same reason.
                if (w > running) {
                    SetColWidths(c, w);
                    running = w;
                }
            }
            if (!IsYMergedCell(realCol, r) && h > RowHeights(r)) {
                h = ClampToLimits(h, p->minRowHeight, p->maxRowHeight);
                if (h > RowHeights(r))
                    SetRowHeights(r, h);
            }
        }
    }
}

// ---- fitting the control's width -------------------------------------------------------------

void TExStringGrid::AutoFitColumns(bool DoFixedCells)
{
    // Room for the vertical bar is reserved when it is always shown, or when scroll bars are on
    // and the rows do not fit.
    const bool barShown = p->scrollBarAlways == saVert ||
                          (ScrollBars() != ssNone && VisibleRowCount() + FixedRows() < RowCount());
    const int V = barShown ? VerticalBarWidth : 0;
    const int Bd = frameWidth() > 0 ? 2 * frameWidth() : 0;
    const int rightFixed = std::min(p->fixedRightCols, ColCount());
    int first = 0;
    int last = ColCount() - 1;
    // Begins as the whole control's width. If fixed columns keep their size, their widths are
    // taken off on both sides and the columns from first to last share what is left.
    int available = Width();
    if (!DoFixedCells) {
        first = FixedCols();
        last = ColCount() - rightFixed - 1;
        for (int c = 0; c < FixedCols(); ++c)
            available -= ColWidths(c);
        for (int c = last + 1; c < ColCount(); ++c)
            available -= ColWidths(c);
    }
    int lines = 0;
    if (Options().testFlag(goVertLine))
        lines = GridLineWidth() * (ColCount() - FixedCols() - rightFixed);
    if (Options().testFlag(goFixedVertLine) && DoFixedCells)
        lines += FixedCols() + rightFixed;

    // A single column has nothing to share with and takes the width less the bar and 5 pixels.
    if (ColCount() < 2) {
        SetColWidths(0, Width() - V - 5);
        return;
    }
    int sum = 0;
    for (int c = first; c <= last; ++c)
        sum += ColWidths(c);
    // widths that are all 0 cannot be scaled
    if (sum == 0 || sum == available - V - Bd)
        return;
    // Columns of 100 and 200 with 617 available, a bar of 17 and no frame or lines give a factor
    // of 600 / 300 = 2, so they become 200 and 400.
    const double f = double(available - V - Bd - lines) / sum;
    int total = 0;
    for (int c = first; c <= last; ++c)
        total += RoundToEven(ColWidths(c) * f);
    // sum must stay the total of the old widths here; each column is read before it is
    // overwritten.
    for (int c = first; c <= last; ++c)
        SetColWidths(c, RoundToEven(double(ColWidths(c)) * total / sum));

    // The widths are read back after setting, because rounding and whatever reacts to a width
    // change can leave a different total.
    int widths = 0;
    int widest = first;
    for (int c = first; c <= last; ++c) {
        widths += ColWidths(c);
        if (ColWidths(c) > ColWidths(widest))
            widest = c;
    }
    int rest = available - (widths + V + Bd);
    const int n = last - first + 1;
    // A larger remainder is spread evenly first: 7 pixels over 3 columns add 2 to each and leave 1
    // for the widest. A remainder of at most n, or a negative one, goes to the widest column
    // whole, where it shows least.
    if (n >= 2 && rest > n) {
        for (int c = first; c <= last; ++c)
            SetColWidths(c, ColWidths(c) + rest / n);
        rest %= n;
    }
    SetColWidths(widest, ColWidths(widest) + rest);
}

void TExStringGrid::SizeToCols()
{
    int sum = 0;
    for (int c = 0; c < ColCount(); ++c)
        sum += ColWidths(c);
    // Width() - ClientWidth() is the part around the cells. Columns totalling 300 in a grid 220
    // wide with 200 of client width give 320.
    SetWidth(sum + Width() - ClientWidth());
}

void TExStringGrid::SizeToRows()
{
    int sum = 0;
    for (int r = 0; r < RowCount(); ++r)
        sum += RowHeights(r);
    SetHeight(sum + Height() - ClientHeight());
}

void TExStringGrid::SizeToCells()
{
    // The bars are switched off while measuring so that their room does not enter the new size,
    // then the former setting returns.
    const TScrollStyle bars = ScrollBars();
    SetScrollBars(ssNone);
    SizeToCols();
    SizeToRows();
    SetScrollBars(bars);
}

// ---- the stretch column ----------------------------------------------------------------------

void TExStringGrid::StretchRightColumn() { ApplyColumnStretch(ColCount() - 1); }

void TExStringGrid::ApplyColumnStretch(int Index)
{
    // Stands before the index check, so a wrong index does not raise during loading or shutdown.
    // The check in turn stands before the Stretch test, so a direct call with a wrong index raises
    // even when stretching is off.
    if (p->loading || p->destroying || QCoreApplication::closingDown())
        return;
    if (Index < -1 || Index >= ColCount())
        throw EExGridError(QStringLiteral("Stretch column index out of range"));
    TExGridScrollState& s = p->scroll;
    if (ColCount() == 0 || !p->columnSize->Stretch() || s.stretchInProgress)
        return;
    // -1 stands for the last column. It also passes the range check in a grid without columns,
    // which is what StretchRightColumn hands over there.
    if (Index == -1)
        Index = ColCount() - 1;
    // Setting a width below leads back to HandleColWidthsChanged. The first flag turns a nested
    // stretch away; the second keeps that method from asking for one.
    TScopedFlag inProgress(s.stretchInProgress, true);
    TScopedFlag allowed(s.stretchAllowed, false);
    if (ColCount() == 1) {
        SetColWidths(0, ClientWidth());
        return;
    }
    int others = 0;
    for (int c = 0; c < ColCount(); ++c)
        if (c != Index)
            others += ColWidths(c);
    // The column gets what the others leave, less one pixel: 500 of client width and 380 in the
    // others give 119. If they leave nothing, it falls back to the default width, but only while
    // the grid is scrolled fully left.
    if (others < ClientWidth())
        SetColWidths(Index, ClientWidth() - others - 1);
    else if (LeftCol() == FixedCols())
        SetColWidths(Index, DefaultColWidth());
}

// Width, count and size changes stretch the last column when the chosen one
// no longer exists, instead of raising from inside a resize.
void TExStringGrid::applyAutomaticStretch()
{
    if (!p->columnSize->Stretch())
        return;
    const int index = p->columnSize->StretchColumn();
    // A chosen column 5 in a grid of 5 columns becomes -1, the last one, so the range check in
    // ApplyColumnStretch cannot raise.
    ApplyColumnStretch(index >= -1 && index < ColCount() ? index : -1);
}

// ---- reactions to changed sizes and counts ----------------------------------------------------

void TExStringGrid::noteMouseSizingEnded(TGridState State)
{
    // Copies the clicked column or row and its starting size out of the press state. The next
    // width or height change consumes them; other states leave the record untouched.
    TExGridScrollState& s = p->scroll;
    const TExGridPressState& ps = p->press;
    if (State == gsColSizing) {
        s.colSizingEnded = true;
        s.sizedCol = ps.colClicked;
        s.sizedColStart = ps.colClickedSize;
    } else if (State == gsRowSizing) {
        s.rowSizingEnded = true;
        s.sizedRow = ps.rowClicked;
        s.sizedRowStart = ps.rowClickedSize;
    }
}

// A release that did not change the size leaves nothing for the next change.
void TExStringGrid::endMouseSizing()
{
    p->scroll.colSizingEnded = false;
    p->scroll.rowSizingEnded = false;
}

// Every other column (row) from the first scrollable one scales as the sized
// one did.
void TExStringGrid::scaleAfterMouseSizing(bool Columns, int Sized, int Start)
{
    // Start is a divisor, so callers make sure it is above 0. If the sized column went from 50 to
    // 75, a column of 40 becomes 60. Fixed columns and rows before the first scrollable one keep
    // their size.
    const int count = Columns ? ColCount() : RowCount();
    const int first = Columns ? FixedCols() : FixedRows();
    const int now = Columns ? ColWidths(Sized) : RowHeights(Sized);
    for (int i = first; i < count; ++i) {
        if (i == Sized)
            continue;
        if (Columns)
            SetColWidths(i, RoundToEven(double(ColWidths(i)) * now / Start));
        else
            SetRowHeights(i, RoundToEven(double(RowHeights(i)) * now / Start));
    }
}

// Forwards to the handler, which calls the base class's version by its qualified name; an
// unqualified call there would recurse without end.
void TExStringGrid::ColWidthsChanged() { HandleColWidthsChanged(); }
void TExStringGrid::RowHeightsChanged() { HandleRowHeightsChanged(); }

void TExStringGrid::HandleColWidthsChanged()
{
    TExGridScrollState& s = p->scroll;
    // False while ApplyColumnStretch is setting a width itself.
    if (s.stretchAllowed)
        applyAutomaticStretch();
    if (QueryDesignMode())
        hideScrollHint();
    TBaseGrid::ColWidthsChanged();
    if (s.colSizingEnded) {
        // the changes made here are not mouse sizings
        s.colSizingEnded = false;
        const int col = s.sizedCol;
        // The column was recorded at the mouse release and is checked against the present count
        // before use.
        if (col >= 0 && col < ColCount()) {
            if (p->mouseActions->AllColumnSize() && s.sizedColStart > 0)
                scaleAfterMouseSizing(true, col, s.sizedColStart);
            if (OnEndColumnSize)
                OnEndColumnSize(this, col);
            // Read after scaling and after OnEndColumnSize, as both may have changed it. It is
            // written back only if the handler altered it, which spares a further round of change
            // reactions.
            int width = ColWidths(col);
            AdjustColumnSize(col, width);
            if (width != ColWidths(col))
                SetColWidths(col, width);
        }
        s.sizedCol = s.sizedRow = -1;
    }
    // A current cell with a check box has no use for an open editor. The controls and bars follow
    // last, once the widths are settled.
    if (HasCheckBox(DisplayToRealCol(Col()), Row()))
        HideInplaceEdit();
    CellControlsUpdate(false);
    updateProportionalBars();
}

// Takes the same course as HandleColWidthsChanged, but there is no stretch for rows and no event
// that adjusts the final height.
void TExStringGrid::HandleRowHeightsChanged()
{
    TExGridScrollState& s = p->scroll;
    if (QueryDesignMode())
        hideScrollHint();
    TBaseGrid::RowHeightsChanged();
    if (s.rowSizingEnded) {
        s.rowSizingEnded = false;
        const int row = s.sizedRow;
        if (row >= 0 && row < RowCount()) {
            // A starting height of 0 would divide by zero in the scaling.
            if (p->mouseActions->AllRowSize() && s.sizedRowStart > 0)
                scaleAfterMouseSizing(false, row, s.sizedRowStart);
            if (OnEndRowSize)
                OnEndRowSize(this, row);
        }
        s.sizedCol = s.sizedRow = -1;
    }
    if (HasCheckBox(DisplayToRealCol(Col()), Row()))
        HideInplaceEdit();
    CellControlsUpdate(false);
    updateProportionalBars();
}

void TExStringGrid::HandleSizeChanged(int OldColCount, int OldRowCount)
{
    // Decided once for both steps: the stretch runs before the base class hears of the change, the
    // bars are updated after it. Without a parent, while loading or at shutdown, the base call
    // alone remains.
    const bool react = parentWidget() && !p->loading && !QCoreApplication::closingDown();
    if (react)
        applyAutomaticStretch();
    TBaseGrid::SizeChanged(OldColCount, OldRowCount);
    if (react)
        updateProportionalBars();
}

// ---- the sizing border --------------------------------------------------------------------------

bool TExStringGrid::IsOverSizingBorder(int X, int Y)
{
    const TGridCoord cell = MouseCoord(X, Y);
    // A negative coordinate means the point lies over no cell.
    if (cell.X < 0 || cell.Y < 0)
        return false;
    const TRect R = CellRect(cell.X, cell.Y);
    bool over = false;
    if (cell.Y <= FixedRows() && Options().testFlag(goColSizing))
        over = X - R.Left < SizingBorderBand || R.Right - X < SizingBorderBand;
    if (cell.X <= FixedCols() && Options().testFlag(goRowSizing))
        over = Y - R.Top < SizingBorderBand || R.Bottom - Y < SizingBorderBand;
    return over;
}

// ---- rotated text ---------------------------------------------------------------------------------

void TExStringGrid::RotatedTextOrigin(TRect& ARect, int Angle, TVAlignment VAlign, TAlignment HAlign,
                                      const QString& Text)
{
    // Measures the text unrotated; the angle enters through the projections below. On return
    // ARect's Left and Top hold the point where drawing starts.
    const int w = Canvas()->TextWidth(Text);
    const int h = Canvas()->TextHeight(Text);
    ARect.Left += 2;
    ARect.Top += 2;
    ARect.Right -= 2;
    ARect.Bottom -= 2;
    // Projects the text box onto both axes; abs keeps the parts positive in every quadrant. A text
    // 40 wide and 10 high at 90 degrees gives A 0, B 40, C 10 and D 0.
    const double radians = Angle * std::numbers::pi / 180.0;
    const int A = static_cast<int>(std::abs(h * std::cos(radians)));
    const int B = static_cast<int>(std::abs(w * std::sin(radians)));
    const int C = static_cast<int>(std::abs(h * std::sin(radians)));
    const int D = static_cast<int>(std::abs(w * std::cos(radians)));
    AlignRotatedTextRect(ARect, HAlign, VAlign, A, B, C, D, Angle);
}

void TExStringGrid::AlignRotatedTextRect(TRect& ARect, TAlignment HAlign, TVAlignment VAlign, int A, int B, int C,
                                         int D, int Angle)
{
    // A boundary angle belongs to the lower quadrant: 90 is in the first, 180 in the second, 270
    // in the third.
    const int quadrant = Angle <= 90 ? 0 : Angle <= 180 ? 1 : Angle <= 270 ? 2 : 3;
    // The upright box around the rotated text, C + D wide and A + B high, is aligned in the
    // rectangle first, as if it were plain text.
    const int boxWidth = C + D;
    const int boxHeight = A + B;
    int left = ARect.Left;
    if (HAlign == taRightJustify)
        left = ARect.Right - boxWidth;
    else if (HAlign == taCenter)
        left = ARect.Left + (ARect.Right - ARect.Left - boxWidth) / 2;
    int top = ARect.Top;
    if (VAlign == vtaBottom)
        top = ARect.Bottom - boxHeight;
    else if (VAlign == vtaCenter)
        top = ARect.Top + (ARect.Bottom - ARect.Top - boxHeight) / 2;
    // Moves from the box's top left corner to the text's own starting corner. At 90 degrees, with
    // a box 10 by 40 centred in a rectangle 30 by 100 at 0, the box lies at 10, 30 and the text
    // starts at 10, 70 and runs upwards.
    const int leftShift[4] = {0, D, C + D, C};
    const int topShift[4] = {B, A + B, A, 0};
    ARect.Left = left + leftShift[quadrant];
    ARect.Top = top + topShift[quadrant];
}
