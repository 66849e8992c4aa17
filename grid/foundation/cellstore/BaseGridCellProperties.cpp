// The properties record of a cell: its settings, what it refers to, copying
// and the repaint of its cell when a look changes.

#include "grid/foundation/cellstore/BaseGrid.h"
#include "grid/foundation/cellstore/BaseGridPrivate.h"

// Keeps a cell's state in one private struct behind plain accessors, so that copying a record is a
// struct copy followed by putting back the fields that must stay. Five setters (both brush
// colours, both alignments and word wrap) store their value and then ask the owner grid to repaint
// the cell at the stored column and row; the remaining setters only store. Two copy routines
// differ in how much of the target they preserve, and neither requests a repaint. Of the pointers
// held, only the graphic object is deleted with the record.
struct TCellProperties::Data {
    TBaseGrid* ownerGrid = nullptr;
    bool repaintsHeld = false;
    int ownerCol = 0;
    int ownerRow = 0;
    TObject* object = nullptr;
    TObject* graphicObject = nullptr;
    TBrushStyle brushStyle = bsSolid;
    TColor brushColor = clNone;
    TColor brushColorTo = clNone;
    int fontSize = 0;
    TColor fontColor = clNone;
    TFontStyles fontStyle;
    int cellSpanY = -1;
    int cellSpanX = -1;
    int borderWidth = 0;
    TColor borderColor = 0;
    TAlignment alignment = taLeftJustify;
    TVAlignment vAlignment = vtaTop;
    int paintID = 0;
    bool wordWrap = true;
    bool isBaseCell = true;
    TColumnCalcType calcType = acNONE;
    TObject* calcObject = nullptr;
    int nodeLevel = 0;
    TEditorType editor = edNormal;
    QString fontName;
    bool readOnly = false;
    TCellGradientDirection gradientDirection = GradientVertical;
    QWidget* control = nullptr;
    // Identities, never copied to another record: the merged range the cell
    // belongs to and the cell's own for the undo history (0: none).
    int mergeId = 0;
    int undoTag = 0;
};

// A record may be built without a grid: word wrap then keeps its default of true, and later
// repaint requests do nothing.
TCellProperties::TCellProperties(TBaseGrid* AOwner, int ACol, int ARow) : d(std::make_unique<Data>())
{
    d->ownerGrid = AOwner;
    d->ownerCol = ACol;
    d->ownerRow = ARow;
    if (AOwner) {
        d->wordWrap = AOwner->WordWrap();
        // Raises a grid-wide flag as soon as one record exists for it; destroying the record does
        // not lower it.
        AOwner->p->hasCellProps = true;
    }
}

TCellProperties::~TCellProperties()
{
    // Deleting a null pointer is harmless, so a record that never got a graphic object needs no
    // check.
    delete d->graphicObject;
}

// Copies the whole struct, then restores the fields saved beforehand. A field added to Data is
// therefore copied unless it is saved and restored here as well. The cell object and control come
// over as bare pointers, so both records then refer to the same ones.
void TCellProperties::Assign(const TCellProperties& Source)
{
    if (&Source == this)
        return;
    TBaseGrid* owner = d->ownerGrid;
    // Must stay with this record: the destructor deletes it, so two records holding the same
    // pointer would delete it twice.
    TObject* graphic = d->graphicObject;
    const TColumnCalcType calcType = d->calcType;
    TObject* calcObject = d->calcObject;
    const int paintID = d->paintID;
    const int mergeId = d->mergeId;
    const int undoTag = d->undoTag;
    *d = *Source.d;
    d->mergeId = mergeId;
    d->undoTag = undoTag;
    d->ownerGrid = owner;
    d->graphicObject = graphic;
    d->calcType = calcType;
    d->calcObject = calcObject;
    d->paintID = paintID;
}

// Takes over only the look and editing settings: brush, gradient, font, border, alignment, word
// wrap, editor and read-only state. Position, spans, object pointers, calculation, node level and
// identities remain the target's own.
void TCellProperties::AssignMarks(const TCellProperties& Source)
{
    if (&Source == this)
        return;
    // The result is built in a local copy because own refers to the live struct, whose values must
    // all be read before it is overwritten. A new field in Data follows the source unless a line
    // below puts the target's value back.
    Data marks = *Source.d;
    const Data& own = *d;
    marks.ownerGrid = own.ownerGrid;
    // The target's hold on repaints survives, so copying from a held record cannot silence this
    // one.
    marks.repaintsHeld = own.repaintsHeld;
    marks.ownerCol = own.ownerCol;
    marks.ownerRow = own.ownerRow;
    marks.object = own.object;
    marks.graphicObject = own.graphicObject;
    marks.cellSpanX = own.cellSpanX;
    marks.cellSpanY = own.cellSpanY;
    marks.isBaseCell = own.isBaseCell;
    marks.paintID = own.paintID;
    marks.calcType = own.calcType;
    marks.calcObject = own.calcObject;
    marks.nodeLevel = own.nodeLevel;
    marks.control = own.control;
    marks.mergeId = own.mergeId;
    marks.undoTag = own.undoTag;
    *d = std::move(marks);
}

int TCellProperties::MergeId() const { return d->mergeId; }

void TCellProperties::SetMergeId(int value) { d->mergeId = value; }

int TCellProperties::UndoTag() const { return d->undoTag; }

void TCellProperties::SetUndoTag(int value) { d->undoTag = value; }

// For a covered cell the spans serve as its offset from the base cell. With spans 2 across and 1
// down, cell (5, 7) gives (3, 6). A base cell, or one with either span at -1, gets its own
// coordinates back.
TPoint TCellProperties::GetBaseCell(int c, int r) const
{
    if (!d->isBaseCell && d->cellSpanX != -1 && d->cellSpanY != -1)
        return {c - d->cellSpanX, r - d->cellSpanY};
    return {c, r};
}

// Releasing the hold does not catch up on changes made meanwhile; whoever held the repaints has to
// request one if the cell should be redrawn.
void TCellProperties::HoldRepaints(bool Held) { d->repaintsHeld = Held; }

void TCellProperties::repaintOwnerCell()
{
    // The position is the stored one, so it has to be kept current through SetOwnerCol and
    // SetOwnerRow when the record moves to another cell.
    if (d->ownerGrid && !d->repaintsHeld)
        d->ownerGrid->RepaintCell(d->ownerCol, d->ownerRow);
}

TBaseGrid* TCellProperties::OwnerGrid() const { return d->ownerGrid; }
int TCellProperties::OwnerCol() const { return d->ownerCol; }
void TCellProperties::SetOwnerCol(int value) { d->ownerCol = value; }
int TCellProperties::OwnerRow() const { return d->ownerRow; }
void TCellProperties::SetOwnerRow(int value) { d->ownerRow = value; }
bool TCellProperties::IsBaseCell() const { return d->isBaseCell; }
void TCellProperties::SetIsBaseCell(bool value) { d->isBaseCell = value; }
int TCellProperties::CellSpanX() const { return d->cellSpanX; }
void TCellProperties::SetCellSpanX(int value) { d->cellSpanX = value; }
int TCellProperties::CellSpanY() const { return d->cellSpanY; }
void TCellProperties::SetCellSpanY(int value) { d->cellSpanY = value; }
TObject* TCellProperties::CellObject() const { return d->object; }
void TCellProperties::SetCellObject(TObject* value) { d->object = value; }
TObject* TCellProperties::GraphicObject() const { return d->graphicObject; }
// Hands the object over to the record, which deletes it on destruction, so the caller must not
// delete it while it is still set here.
void TCellProperties::SetGraphicObject(TObject* value) { d->graphicObject = value; }
TBrushStyle TCellProperties::BrushStyle() const { return d->brushStyle; }
void TCellProperties::SetBrushStyle(TBrushStyle value) { d->brushStyle = value; }
TColor TCellProperties::BrushColor() const { return d->brushColor; }

void TCellProperties::SetBrushColor(TColor value)
{
    d->brushColor = value;
    // Comes after the store, so that a grid painting at once already reads the new colour.
    repaintOwnerCell();
}

TColor TCellProperties::BrushColorTo() const { return d->brushColorTo; }

void TCellProperties::SetBrushColorTo(TColor value)
{
    d->brushColorTo = value;
    repaintOwnerCell();
}

TCellGradientDirection TCellProperties::GradientDirection() const { return d->gradientDirection; }
void TCellProperties::SetGradientDirection(TCellGradientDirection value) { d->gradientDirection = value; }
int TCellProperties::FontSize() const { return d->fontSize; }
void TCellProperties::SetFontSize(int value) { d->fontSize = value; }
TColor TCellProperties::FontColor() const { return d->fontColor; }
void TCellProperties::SetFontColor(TColor value) { d->fontColor = value; }
TFontStyles TCellProperties::FontStyle() const { return d->fontStyle; }
void TCellProperties::SetFontStyle(TFontStyles value) { d->fontStyle = value; }
QString TCellProperties::FontName() const { return d->fontName; }
void TCellProperties::SetFontName(const QString& value) { d->fontName = value; }
int TCellProperties::BorderWidth() const { return d->borderWidth; }
void TCellProperties::SetBorderWidth(int value) { d->borderWidth = value; }
TColor TCellProperties::BorderColor() const { return d->borderColor; }
void TCellProperties::SetBorderColor(TColor value) { d->borderColor = value; }
TAlignment TCellProperties::Alignment() const { return d->alignment; }

void TCellProperties::SetAlignment(TAlignment value)
{
    d->alignment = value;
    repaintOwnerCell();
}

TVAlignment TCellProperties::VAlignment() const { return d->vAlignment; }

void TCellProperties::SetVAlignment(TVAlignment value)
{
    d->vAlignment = value;
    repaintOwnerCell();
}

bool TCellProperties::WordWrap() const { return d->wordWrap; }

void TCellProperties::SetWordWrap(bool value)
{
    d->wordWrap = value;
    repaintOwnerCell();
}

TColumnCalcType TCellProperties::CalcType() const { return d->calcType; }
void TCellProperties::SetCalcType(TColumnCalcType value) { d->calcType = value; }
TObject* TCellProperties::CalcObject() const { return d->calcObject; }
// Stored without taking ownership; the destructor leaves it alone, and both copy routines keep the
// target's pointer.
void TCellProperties::SetCalcObject(TObject* value) { d->calcObject = value; }
int TCellProperties::NodeLevel() const { return d->nodeLevel; }
void TCellProperties::SetNodeLevel(int value) { d->nodeLevel = value; }
TEditorType TCellProperties::Editor() const { return d->editor; }
void TCellProperties::SetEditor(TEditorType value) { d->editor = value; }
bool TCellProperties::ReadOnly() const { return d->readOnly; }
void TCellProperties::SetReadOnly(bool value) { d->readOnly = value; }
QWidget* TCellProperties::Control() const { return d->control; }
void TCellProperties::SetControl(QWidget* value) { d->control = value; }
int TCellProperties::PaintID() const { return d->paintID; }
void TCellProperties::SetPaintID(int value) { d->paintID = value; }
