// The cell store's texts and objects (through merge redirection and the display
// hooks), the properties records of cells, the undo link and the neutral
// answers of the virtual operations.

#include "grid/foundation/cellstore/BaseGrid.h"

#include "grid/foundation/cellstore/BaseGridPrivate.h"
#include "grid/foundation/cellstore/CellPaintHeld.h"
#include "grid/foundation/util/ExUtilText.h"
#include "platform/grid/InplaceEdit.h"
#include "platform/ui/paint/DrawText.h"

#include <algorithm>

namespace {

[[noreturn]] void GridIndexOutOfRange()
{
    throw EInvalidGridOperation(QStringLiteral("Grid index out of range"));
}

}  // namespace

TBaseGrid::TBaseGrid(QWidget* parent) : TStringGrid(parent), p(std::make_unique<Private>())
{
    // The qualified calls set the platform grid's own line width and default drawing, not this
    // class's settings of the same names, which its own painting uses.
    TCustomGrid::SetGridLineWidth(0);
    TCustomGrid::SetDefaultDrawing(false);
}

TBaseGrid::~TBaseGrid()
{
    // From here on SetGraphicObjects returns at once, so a late call cannot create a record in a
    // grid that is being freed.
    p->destroying = true;
    if (p->undoRedo)
        p->undoRedo->forgetGrid(this);
    // The object slots hold plain pointers, so the records have to be freed here, while the store
    // and p still exist.
    FreeAllCellProperties();
}

// ---- cell texts ----

QString TBaseGrid::Cells(int c, int r)
{
    int bc = c;
    int br = r;
    // a cell without properties is its own base cell
    if (TStringGrid::Objects(c, r))
        ResolveBaseCell(c, r, bc, br);
    QString text = TStringGrid::Cells(bc, br);
    // Rows from normalRowCount on keep their stored text, without the display hooks. With a count
    // of 10, a base cell in row 9 passes through them and one in row 10 does not.
    if (br < p->normalRowCount)
        text = displayText(bc, br, text);
    return text;
}

QString TBaseGrid::displayText(int c, int r, QString text)
{
    // The hooks run in a chain: the wide one starts from the decoded result of the first. Without
    // an OnGetDisplWideText handler the wide step is skipped whole, an override of
    // QueryDisplayWideText included.
    QueryDisplayText(c, r, text);
    if (OnGetDisplWideText) {
        QString wide = DecodeWideCellText(text);
        QueryDisplayWideText(c, r, wide);
        text = EncodeWideCellText(wide);
    }
    return text;
}

void TBaseGrid::SetCells(int c, int r, const QString& Value)
{
    // A cell without a record cannot be in a merged range, so its text goes straight to its own
    // slot, with no CellContentChanged and no repaint asked for here.
    if (HasCellProperties(c, r)) {
        int bc = c;
        int br = r;
        ResolveBaseCell(c, r, bc, br);
        TStringGrid::SetCells(bc, br, Value);
        CellContentChanged(bc, br);
        if (parentWidget())
            RepaintCell(c, r);
    } else {
        TStringGrid::SetCells(c, r, Value);
    }
    // This notice gets the cell the caller named, while CellContentChanged above gets the base
    // cell that took the text.
    CellTextWritten(c, r, Value);
    if (p->hideLastRow && RowCount() == r + 1)
        FooterRowChanged();
}

void TBaseGrid::CellTextWritten(int, int, const QString&) {}

QString TBaseGrid::GridCells(int c, int r) const
{
    return TStringGrid::Cells(c, r);
}

// Writes the slot without merge redirection and without the content, text and footer notices that
// SetCells gives.
void TBaseGrid::SetGridCells(int c, int r, const QString& Value)
{
    TStringGrid::SetCells(c, r, Value);
}

// The platform store grows a column to the last row it stores into; storing
// that cell's own text again makes the room in one step.
void TBaseGrid::ReserveGridRows(int c, int Rows)
{
    const int last = Rows - 1;
    // Storing a null text below changes nothing only where the slot has no object and its text is
    // null; an empty text that is not null counts as stored and is left alone. Rows of 0 gives
    // last = -1 and ends here too.
    if (c < 0 || last < 0 || TStringGrid::Objects(c, last) || !TStringGrid::Cells(c, last).isNull())
        return;
    if (c == Col() && last == Row() && InplaceEditor() && InplaceEditor()->isVisible())
        return;
    TStringGrid::SetCells(c, last, QString());
}

// ---- objects and properties ----

TCellProperties* TBaseGrid::propertiesAt(int c, int r) const
{
    // The slot can hold any object through SetGridObjects; one that is not a TCellProperties
    // counts as no record.
    return dynamic_cast<TCellProperties*>(TStringGrid::Objects(c, r));
}

TObject* TBaseGrid::Objects(int c, int r) const
{
    const TCellProperties* props = propertiesAt(c, r);
    return props ? props->CellObject() : nullptr;
}

// An empty cell holds a blank for the moment of the store, so that a grid that
// reacts to the cell's text sees a cell with content.
void TBaseGrid::SetObjects(int c, int r, TObject* Value)
{
    // Emptiness is judged by the text Cells returns, after merge redirection and the display
    // hooks, not by the raw slot. Both writes around the store go through SetCells and give its
    // notices.
    const bool wasEmpty = Cells(c, r).isEmpty();
    if (wasEmpty)
        SetCells(c, r, QStringLiteral(" "));
    CellProperties(c, r)->SetCellObject(Value);
    if (wasEmpty)
        SetCells(c, r, QString());
}

TObject* TBaseGrid::GridObjects(int c, int r) const
{
    return TStringGrid::Objects(c, r);
}

void TBaseGrid::SetGridObjects(int c, int r, TObject* Value)
{
    TStringGrid::SetObjects(c, r, Value);
}

TObject* TBaseGrid::GraphicObjects(int c, int r) const
{
    const TCellProperties* props = propertiesAt(c, r);
    return props ? props->GraphicObject() : nullptr;
}

void TBaseGrid::SetGraphicObjects(int c, int r, TObject* Value)
{
    if (p->destroying)
        return;
    const bool wasEmpty = Cells(c, r).isEmpty();
    if (wasEmpty)
        SetCells(c, r, QStringLiteral(" "));
    CellProperties(c, r)->SetGraphicObject(Value);
    if (wasEmpty)
        SetCells(c, r, QString());
}

TObject* TBaseGrid::GraphicObjectOf(const TCellProperties* props)
{
    return props ? props->GraphicObject() : nullptr;
}

TCellProperties* TBaseGrid::CellProperties(int c, int r)
{
    if (c < 0 || r < 0)
        GridIndexOutOfRange();
    if (TCellProperties* props = propertiesAt(c, r))
        return props;
    return createCellProperties(c, r);
}

TCellProperties* TBaseGrid::createCellProperties(int c, int r)
{
    auto* props = new TCellProperties(this, c, r);
    // The record enters the slot before the default looks are queried, so an override that asks
    // for this cell's properties finds this record instead of creating another.
    TStringGrid::SetObjects(c, r, props);

    TFont font;
    TBrush brush;
    TColor colorTo = clNone;
    TColor mirror = clNone;
    TColor mirrorTo = clNone;
    TAlignment ha = taLeftJustify;
    TVAlignment va = vtaTop;
    bool ww = p->wordWrap;
    TCellGradientDirection gd = GradientVertical;
    // The values set above are what remains where an override leaves an argument untouched. The
    // two mirror colours are taken from the hook but not kept in the record.
    QueryDefaultCellProperties(c, r, &font, &brush, colorTo, mirror, mirrorTo, ha, va, ww, gd);

    props->HoldRepaints(true);
    props->SetCalcType(acNONE);
    props->SetAlignment(ha);
    props->SetVAlignment(va);
    props->SetWordWrap(ww);
    props->SetFontName(font.Name());
    props->SetFontSize(font.Size());
    props->SetFontStyle(font.Style());
    props->SetFontColor(font.Color());
    props->SetBrushColor(brush.Color());
    props->SetBrushColorTo(colorTo);
    props->SetGradientDirection(gd);
    props->HoldRepaints(false);
    RepaintCell(c, r);
    return props;
}

void TBaseGrid::SetCellProperties(int c, int r, TCellProperties* Value)
{
    if (c < 0 || r < 0)
        GridIndexOutOfRange();
    TCellProperties* old = propertiesAt(c, r);
    // Storing the record the cell already has must end here, or the delete below would free the
    // one just stored.
    if (old == Value)
        return;
    TStringGrid::SetObjects(c, r, Value);
    delete old;
}

bool TBaseGrid::HasCellProperties(int c, int r) const
{
    // Columns are bounded by TotalColCount, which may exceed the shown columns, and the bounds are
    // tested before the slot is read.
    return c >= 0 && c < TotalColCount() && r >= 0 && r < RowCount() && propertiesAt(c, r) != nullptr;
}

// ---- resets and frees ----

void TBaseGrid::ResetColumnCells(int ACol)
{
    const TCellPaintHeld held(*this);
    for (int r = 0; r < RowCount(); ++r) {
        // The slot is emptied first, so that SetCells finds no record and clears this cell's own
        // text, not the text of a merged range's base.
        TStringGrid::SetObjects(ACol, r, nullptr);
        SetCells(ACol, r, QString());
    }
}

void TBaseGrid::ResetRowCells(int ARow)
{
    for (int c = 0; c < ColCount(); ++c) {
        TStringGrid::SetObjects(c, ARow, nullptr);
        SetCells(c, ARow, QString());
    }
}

void TBaseGrid::ResetCell(int ACol, int ARow)
{
    // Here the text goes first, while the record still redirects: resetting a covered cell of a
    // merged range empties the base cell's text.
    SetCells(ACol, ARow, QString());
    TStringGrid::SetObjects(ACol, ARow, nullptr);
}

void TBaseGrid::FreeCellProperties(int ACol, int ARow)
{
    if (TCellProperties* props = propertiesAt(ACol, ARow)) {
        // The slot is emptied before the delete, so that nothing reading the cell meets a freed
        // record.
        TStringGrid::SetObjects(ACol, ARow, nullptr);
        delete props;
    }
}

void TBaseGrid::ResetCellProperties(int ACol, int ARow)
{
    const TCellProperties* props = propertiesAt(ACol, ARow);
    // The identity is read before the record goes. Only a cell that had one (not 0) gets a new
    // record, with default looks; any other is left without.
    const int tag = props ? props->UndoTag() : 0;
    FreeCellProperties(ACol, ARow);
    if (tag)
        CellProperties(ACol, ARow)->SetUndoTag(tag);
}

TCellProperties* TBaseGrid::SwapCellProperties(int ACol, int ARow, TCellProperties* Props)
{
    TCellProperties* old = propertiesAt(ACol, ARow);
    TStringGrid::SetObjects(ACol, ARow, Props);
    // Without this mark FreeCellPropertiesInRect could return early and leave the record unfreed.
    if (Props)
        p->hasCellProps = true;
    return old;
}

// The rectangle repaints once, not cell by cell: removing thousands of rows
// that carry properties frees them all. The current cell goes the single
// way, so that an editor open on it follows.
void TBaseGrid::FreeCellPropertiesInRect(int ACol1, int ARow1, int ACol2, int ARow2)
{
    if (!p->hasCellProps)
        return;
    bool freed = false;
    for (int c = std::max(ACol1, 0); c <= ACol2; ++c)
        for (int r = std::max(ARow1, 0); r <= ARow2; ++r) {
            if (c == Col() && r == Row()) {
                FreeCellProperties(c, r);
            } else if (propertiesAt(c, r)) {
                // The static_cast holds because propertiesAt has just identified the object in
                // this slot.
                delete static_cast<TCellProperties*>(TakeCellObject(c, r));
                freed = true;
            }
        }
    if (freed)
        InvalidateRect(TGridRect{std::max(ACol1, 0), std::max(ARow1, 0), ACol2, ARow2});
}

void TBaseGrid::FreeAllCellProperties()
{
    // cells the counts left behind (a shrunk grid, rows moved past the
    // end) still own their properties
    const int cols = std::max({StoredColCount(), ColCount(), TotalColCount()});
    const int rows = std::max(StoredRowCount(), RowCount());
    // The corners are inclusive: 5 columns and 3 rows give (0, 0, 4, 2), and a count of 0 gives
    // -1, for which the loops do not run.
    FreeCellPropertiesInRect(0, 0, cols - 1, rows - 1);
}

void TBaseGrid::ColumnMoved(int FromIndex, int ToIndex)
{
    // The bracket closes when the method returns, after the platform has moved the cells, so
    // merged ranges are followed from their new places.
    TStructureChange change(*this);
    TStringGrid::ColumnMoved(FromIndex, ToIndex);
}

void TBaseGrid::RowMoved(int FromIndex, int ToIndex)
{
    TStructureChange change(*this);
    TStringGrid::RowMoved(FromIndex, ToIndex);
}

// ---- undo link ----

TExGridUndoRedo* TBaseGrid::UndoRedo() const
{
    return p->undoRedo;
}

void TBaseGrid::SetUndoRedo(TExGridUndoRedo* value)
{
    if (p->undoRedo == value)
        return;
    // Moving a recorder from grid A to grid B takes three steps: B's former recorder forgets B, A
    // drops its link to the recorder, and the recorder's Grid becomes B. This keeps a recorder
    // linked to one grid at a time.
    if (p->undoRedo)
        p->undoRedo->forgetGrid(this);
    p->undoRedo = value;
    if (!value)
        return;
    if (value->Grid() && value->Grid() != this)
        value->Grid()->forgetUndoRedo(value);
    value->SetGrid(this);
}

void TBaseGrid::forgetUndoRedo(TExGridUndoRedo* component)
{
    // The comparison keeps a newer link intact when the notice concerns a recorder this grid no
    // longer uses.
    if (p->undoRedo == component)
        p->undoRedo = nullptr;
}

// ---- hooks with their neutral answers ----

bool TBaseGrid::IsFixed(int, int)
{
    return false;
}

int TBaseGrid::RowNodeIndent(int)
{
    return 0;
}

bool TBaseGrid::HasNodeRows()
{
    return false;
}

void TBaseGrid::RenderCellContent(TCanvas* Canvas, int ACol, int ARow, const TRect& ARect, TGridDrawState)
{
    // DrawText takes a rectangle it may change, hence the copy. DT_NOPREFIX draws an "&" in the
    // text as it is, instead of underlining the next character.
    TRect r = ARect;
    DrawText(Canvas, Cells(ACol, ARow), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void TBaseGrid::FooterRowChanged() {}

void TBaseGrid::QueryDisplayText(int ACol, int ARow, QString& Value)
{
    if (OnGetDisplText)
        OnGetDisplText(this, ACol, ARow, Value);
}

void TBaseGrid::QueryDisplayWideText(int ACol, int ARow, QString& Value)
{
    if (OnGetDisplWideText)
        OnGetDisplWideText(this, ACol, ARow, Value);
}

void TBaseGrid::QueryDefaultCellProperties(int, int, TFont* AFont, TBrush* ABrush, TColor& AColorTo,
                                           TColor& AMirrorColor, TColor& AMirrorColorTo, TAlignment& HA,
                                           TVAlignment& VA, bool& WW, TCellGradientDirection& GD)
{
    AFont->Assign(Font());
    ABrush->SetColor(Color());
    AColorTo = clNone;
    AMirrorColor = clNone;
    AMirrorColorTo = clNone;
    HA = taLeftJustify;
    VA = vtaTop;
    WW = p->wordWrap;
    GD = GradientVertical;
}

void TBaseGrid::CellContentChanged(int, int) {}

bool TBaseGrid::HasCellBorderEvent()
{
    return false;
}

bool TBaseGrid::QueryUseStyles()
{
    return false;
}

// The neutral answer leaves every argument as the caller filled it.
void TBaseGrid::GetVisualProperties(int, int, TGridDrawState&, bool, bool, bool, TBrush*, TColor&, TColor&, TColor&,
                                    TFont*, TAlignment&, TVAlignment&, bool&, TCellGradientDirection&)
{
}

int TBaseGrid::DisplColIndex(int ACol) const
{
    return ACol;
}

int TBaseGrid::RealColIndex(int ACol) const
{
    return ACol;
}

int TBaseGrid::TotalColCount() const
{
    return ColCount();
}

// ---- platform hooks ----

bool TBaseGrid::SelectCell(int ACol, int ARow)
{
    // Col and Row still name the cell being left, so it is repainted before the platform call can
    // change them. Both cells are repainted even when the selection is refused.
    RepaintCell(Col(), Row());
    const bool allowed = TStringGrid::SelectCell(ACol, ARow);
    RepaintCell(ACol, ARow);
    return allowed;
}
