// The appearance of single cells and rows, controls embedded in cells, the
// zoom, the scroll range that follows a cell's text, and the cells reached by
// original column (through ColumnPosition) or unsorted row (through SortXRef).
// Reading a cell setting never creates the cell's properties, except WordWraps.

#include "grid/engine/ExGridPrivate.h"
#include "grid/foundation/util/ExUtilClipboard.h"

#include <QtWidgets/QTextEdit>

#include <algorithm>

namespace {

// A setting of a cell's properties, or Fallback when the cell has none; no
// properties are created.
template <typename T, typename Read>
T readCell(const TExStringGrid& grid, int ACol, int ARow, T Fallback, Read read)
{
    // CellProperties creates the properties of a cell that has none, so this test must come first.
    // It is also what makes the const_cast below acceptable: the call then merely fetches an
    // existing object.
    if (!grid.HasCellProperties(ACol, ARow))
        return Fallback;
    return read(*const_cast<TExStringGrid&>(grid).CellProperties(ACol, ARow));
}

}  // namespace

// ACol is a real column, while RepaintCell takes a display column, hence the conversion. Nothing
// is painted while updateCount is not zero.
void TExStringGrid::repaintRealCell(int ACol, int ARow)
{
    if (p->updateCount == 0)
        RepaintCell(DisplColIndex(ACol), ARow);
}

// Shared path of the cell setters: fetch the properties, creating them if needed, apply the
// change, then repaint. Everything done inside one Write costs a single repaint.
template <typename Write>
void TExStringGrid::writeCellProperty(int ACol, int ARow, Write write)
{
    write(*CellProperties(ACol, ARow));
    repaintRealCell(ACol, ARow);
}

// ---- per-cell settings -------------------------------------------------------------------

#define CELL_PROPERTY(Type, Arg, Name, Getter, Setter, Fallback)                                              \
    Type TExStringGrid::Name(int ACol, int ARow) const                                                         \
    {                                                                                                          \
        return readCell<Type>(*this, ACol, ARow, Fallback, [](TCellProperties& c) { return c.Getter(); });     \
    }                                                                                                          \
    void TExStringGrid::Set##Name(int ACol, int ARow, Arg Value)                                               \
    {                                                                                                          \
        writeCellProperty(ACol, ARow, [&Value](TCellProperties& c) { c.Setter(Value); });                     \
    }

// Each line defines a reader and a writer. The first one gives Colors, which returns BrushColor or
// clNone for a cell without properties, and SetColors, which calls SetBrushColor and repaints the
// cell. The writer's lambda captures Value by reference, which holds because it runs before the
// setter returns.
CELL_PROPERTY(TColor, TColor, Colors, BrushColor, SetBrushColor, clNone)
CELL_PROPERTY(TColor, TColor, ColorsTo, BrushColorTo, SetBrushColorTo, clNone)
CELL_PROPERTY(TCellGradientDirection, TCellGradientDirection, Gradients, GradientDirection, SetGradientDirection,
              GradientVertical)
CELL_PROPERTY(TColor, TColor, FontColors, FontColor, SetFontColor, clNone)
CELL_PROPERTY(TFontStyles, TFontStyles, FontStyles, FontStyle, SetFontStyle, TFontStyles())
CELL_PROPERTY(int, int, FontSizes, FontSize, SetFontSize, 0)
CELL_PROPERTY(QString, const QString&, FontNames, FontName, SetFontName, QString())
CELL_PROPERTY(TAlignment, TAlignment, Alignments, Alignment, SetAlignment, taLeftJustify)
CELL_PROPERTY(bool, bool, ReadOnly, ReadOnly, SetReadOnly, false)

#undef CELL_PROPERTY

// Reading the word wrap gives the cell its properties, which start from the
// grid's word wrap.
bool TExStringGrid::WordWraps(int ACol, int ARow) { return CellProperties(ACol, ARow)->WordWrap(); }

void TExStringGrid::SetWordWraps(int ACol, int ARow, bool Value)
{
    writeCellProperty(ACol, ARow, [Value](TCellProperties& c) { c.SetWordWrap(Value); });
}

// Copies name, size, style and colour out of the font and keeps no pointer to it. The four changes
// share one repaint; a null font leaves the cell as it is.
void TExStringGrid::SetCellFont(int ACol, int ARow, const TFont* AFont)
{
    if (!AFont)
        return;
    writeCellProperty(ACol, ARow, [AFont](TCellProperties& c) {
        c.SetFontName(AFont->Name());
        c.SetFontSize(AFont->Size());
        c.SetFontStyle(AFont->Style());
        c.SetFontColor(AFont->Color());
    });
}

// ---- rows --------------------------------------------------------------------------------

template <typename Write>
void TExStringGrid::forRowCells(int ARow, Write write)
{
    // Runs over real columns, hidden ones included, and leaves out the fixed ones. With 5 shown
    // columns, 2 hidden and 1 fixed, c goes from 1 to 6. Hidden columns therefore have the setting
    // when they are shown again.
    for (int c = FixedCols(); c < AllColCount(); ++c)
        write(c);
    RepaintRow(ARow);
}

void TExStringGrid::SetRowColor(int ARow, TColor Value)
{
    // clNone takes the colour away. A cell of type ctNone is handed to ResetCellProperties, while
    // a cell with other content keeps its properties and just loses the brush colour. The last
    // test avoids creating properties merely to store clNone in them.
    forRowCells(ARow, [&](int c) {
        if (Value != clNone)
            CellProperties(c, ARow)->SetBrushColor(Value);
        else if (GetCellType(c, ARow) == ctNone)
            ResetCellProperties(c, ARow);
        else if (HasCellProperties(c, ARow))
            CellProperties(c, ARow)->SetBrushColor(clNone);
    });
}

void TExStringGrid::SetRowColorTo(int ARow, TColor Value)
{
    forRowCells(ARow, [&](int c) {
        if (Value != clNone)
            CellProperties(c, ARow)->SetBrushColorTo(Value);
        else
            ResetCellProperties(c, ARow);
    });
}

void TExStringGrid::SetRowFontColor(int ARow, TColor Value)
{
    forRowCells(ARow, [&](int c) {
        if (Value != clNone)
            CellProperties(c, ARow)->SetFontColor(Value);
        else if (Colors(c, ARow) == clNone)
            ResetCellProperties(c, ARow);
    });
}

// ---- texts ----------------------------------------------------------------------------------

int TExStringGrid::LinesInCell(int ACol, int ARow) { return CountTextLines(Cells(ACol, ARow), true); }

QString TExStringGrid::GetCurrentCellText()
{
    // Col() counts display columns, while BaseCell and Cells work with real ones, so the column is
    // converted first.
    const TPoint base = BaseCell(DisplayToRealCol(Col()), Row());
    return Cells(base.X, base.Y);
}

void TExStringGrid::SetCurrentCellEditText(const QString& Value)
{
    const TPoint base = BaseCell(DisplayToRealCol(Col()), Row());
    // The base cell has a real column, but SetEditText is given a display column, so the
    // conversion made above is undone here.
    SetEditText(RealToDisplayCol(base.X), base.Y, Value);
}

void TExStringGrid::Select() { QueryCanSelectCell(Col(), Row()); }

// ---- cells by original column and unsorted row ------------------------------------------------

int TExStringGrid::AllColCount() const { return ColCount() + NumHiddenColumns(); }

int TExStringGrid::AllRowCount() const { return RowCount() + NumHiddenRows(); }

QString TExStringGrid::AllWideCells(int ACol, int ARow) { return AllCells(ACol, ARow); }

void TExStringGrid::SetAllWideCells(int ACol, int ARow, const QString& Value) { SetAllCells(ACol, ARow, Value); }

QString TExStringGrid::OriginalCells(int ACol, int ARow)
{
    // A negative position means that the column was not found; ACol is then used unchanged.
    // SetOriginalCells follows the same rule, so reading and writing reach the same cell.
    const int position = ColumnPosition(ACol);
    return Cells(position >= 0 ? position : ACol, ARow);
}

void TExStringGrid::SetOriginalCells(int ACol, int ARow, const QString& Value)
{
    const int position = ColumnPosition(ACol);
    SetCells(position >= 0 ? position : ACol, ARow, Value);
}

TIntList* TExStringGrid::SortXRef() const { return &p->sortXRef; }

// Searches the list for the entry equal to ARow and returns its place, the inverse of the lookup
// in SortedRowIndex. With the list 2, 0, 1, row 0 gives 1 and row 2 gives 0. An empty list means
// no sorting and returns ARow; a row missing from a filled list returns Count, one past the last
// place.
int TExStringGrid::UnSortedRowIndex(int ARow) const
{
    const TIntList& xref = p->sortXRef;
    if (xref.Count() == 0)
        return ARow;
    const int position = xref.IndexOf(ARow);
    return position >= 0 ? position : xref.Count();
}

int TExStringGrid::SortedRowIndex(int ARow) const
{
    const TIntList& xref = p->sortXRef;
    // A row outside the list stands for itself. With the list 2, 0, 1, row 1 becomes 0 and row 7
    // stays 7; either result is then converted to a real row.
    const int row = ARow >= 0 && ARow < xref.Count() ? xref.GetInteger(ARow) : ARow;
    return DisplayToRealRow(row);
}

// The row a row was before sorting; the row itself while the list does not
// reach it.
QString TExStringGrid::GetUnSortedCell(int ACol, int ARow)
{
    // The test keeps rows past the list's end on themselves. With 3 entries, row 5 stays 5,
    // whereas UnSortedRowIndex would return 3 for it. SetUnSortedCell uses the same mapping.
    const int row = ARow < p->sortXRef.Count() ? UnSortedRowIndex(ARow) : ARow;
    return Cells(ACol, row);
}

void TExStringGrid::SetUnSortedCell(int ACol, int ARow, const QString& Value)
{
    const int row = ARow < p->sortXRef.Count() ? UnSortedRowIndex(ARow) : ARow;
    SetCells(ACol, row, Value);
}

// ---- controls in cells ------------------------------------------------------------------------

QWidget* TExStringGrid::CellControls(int ACol, int ARow) const
{
    return readCell<QWidget*>(*this, ACol, ARow, nullptr, [](TCellProperties& c) { return c.Control(); });
}

void TExStringGrid::SetCellControls(int ACol, int ARow, QWidget* Value)
{
    TControlList& list = *p->controlList;
    // A control is recorded twice: in the control list under its real row, and in the cell's
    // properties under ARow as passed. Both records must be changed together.
    const int realRow = DisplayToRealRow(ARow);
    // The old control is taken out of both records before a new one is entered, so that the list
    // does not hold two entries for the cell. A null Value stops after this step and thereby just
    // clears the cell.
    if (CellControls(ACol, ARow)) {
        const int index = list.ControlIndex(ACol, realRow);
        if (index >= 0)
            list.RemoveControl(index);
        CellProperties(ACol, ARow)->SetControl(nullptr);
    }
    if (!Value)
        return;
    list.AddControl(ACol, realRow, Value);
    CellProperties(ACol, ARow)->SetControl(Value);
    // The viewport becomes the Qt parent, so it destroys the widget along with itself, and the
    // geometry is read in viewport coordinates. setParent moves the widget to 0, 0, so the
    // geometry must be set afterwards.
    Value->setParent(viewport());
    const TRect R = CellRect(DisplColIndex(ACol), ARow);
    // Extends the widget one pixel to the left and top while its right and bottom edges stay on
    // the cell's. A cell at Left 10 with width 60 gives x 9 and width 61, which still ends at 70.
    Value->setGeometry(R.Left - 1, R.Top - 1, R.Width() + 1, R.Height() + 1);
}

// ---- zoom ----------------------------------------------------------------------------------

void TExStringGrid::Zoom(int Step)
{
    // The accumulated factor stays within -10 to 10. A step that would leave this range is refused
    // whole, before any size is touched.
    const int zoom = p->zoomFactor + Step;
    if (zoom < -10 || zoom > 10)
        return;
    SetScrollLock(true);
    p->zoomFactor = zoom;
    // Step is added in pixels. A size of 0 stays 0, so a collapsed row or column does not open,
    // and a size that would fall to 0 or below is kept. With Step -3, 20 becomes 17 while 2 stays
    // 2.
    const auto grown = [Step](int size) { return size > 0 && size + Step > 0 ? size + Step : size; };
    for (int c = 0; c < ColCount(); ++c)
        SetColWidths(c, grown(ColWidths(c)));
    for (int r = 0; r < RowCount(); ++r)
        SetRowHeights(r, grown(RowHeights(r)));
    SetScrollLock(false);
    // The proportional bars are updated only now, when all widths and heights have their new
    // values.
    if (p->scrollProportional) {
        UpdateVertProportionalBar();
        UpdateHorzProportionalBar();
    }
    Invalidate();
}

// A cell's scroll bar with automatic range follows the text written into it.
void TExStringGrid::CellContentChanged(int ACol, int ARow)
{
    TBaseGrid::CellContentChanged(ACol, ARow);
    if (!HasAutoRangeScrollBar(ACol, ARow))
        return;
    // The row height is the visible page and the measured text height is the whole range. A text
    // 100 high in a row of 40 gives positions 0 to 60 with a page step of 40; a text of 30 gives 0
    // to 0.
    const int height = RowHeights(ARow);
    const int range = GetCellTextSize(ACol, ARow, true, false).cy;
    // Stored before the bar is looked up, so the cell's values are current even when no bar is
    // returned.
    SetScrollProp(ACol, ARow, TScrollProp{height, range});
    if (QScrollBar* bar = CellScrollBarWithAutoRange(ACol, ARow)) {
        bar->setPageStep(height);
        bar->setRange(0, std::max(0, range - height));
    }
}
