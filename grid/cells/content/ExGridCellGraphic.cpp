// The cell graphic record, attaching and removing it, finding a cell's graphic
// and kind, measuring graphics on screen and for printing, and the display
// text hook that turns addresses into links (URLShowInText) and adds the group
// count to node rows. A new graphic takes the cell's slot before the old one is
// freed; the graphics a grid lends out (the row check box and the column grid's
// shared check box) are never freed by a cell. The record itself is declared in grid/engine (ExGridCellGraphic.h).

#include "grid/engine/ExGridPrivate.h"
#include "grid/foundation/pictures/ExObjFilePicture.h"
#include "grid/foundation/util/ExUtilClipboard.h"
#include "platform/core/text/Format.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/picture/Graphic.h"
#include "platform/picture/ImageList.h"
#include "platform/picture/Picture.h"
#include "platform/ui/paint/Canvas.h"

#include <QtGui/QImage>

#include <algorithm>
#include <cmath>

// ---- the record -----------------------------------------------------------------

void FreeCellRef(TCellRef& Ref)
{
    // The held alternative decides the type that is deleted; an empty reference frees nothing.
    if (auto* object = std::get_if<TObject*>(&Ref))
        delete *object;
    else if (auto* graphic = std::get_if<TGraphic*>(&Ref))
        delete *graphic;
    else if (auto* picture = std::get_if<TPicture*>(&Ref))
        delete *picture;
    // Emptying the reference keeps a second call from deleting the same object again.
    Ref = std::monostate{};
}

bool IsCheckBoxKind(TCellType Kind)
{
    // ctRadioButton is left out, although SetRadioButton fills the record through SetCheckBox.
    return Kind == ctCheckBox || Kind == ctDataCheckBox || Kind == ctVirtCheckBox || Kind == ctRowCheckBox ||
           Kind == ctTriStateCheckBox;
}

namespace {

// The kinds whose main object belongs to the graphic only when the grid made it.
bool ownsCreatedBitmap(TCellType kind)
{
    return kind == ctBitmap || kind == ctRadio || kind == ctPicture || kind == ctFilePicture || kind == ctBitButton;
}

}  // namespace

TCellGraphic::~TCellGraphic()
{
    // Ownership follows from the kind at the time of destruction. Some kinds free their object
    // only when CellCreated is set, the index list of ctImages and the object of ctBalloon are
    // freed regardless, and a kind that can carry a balloon marks an owned one by CellAngle 1.
    // Changing CellType or CellAngle on a live graphic can therefore change what is freed here.
    const bool freeBitmap = (ownsCreatedBitmap(CellType) && CellCreated) || CellType == ctImages ||
                            CellType == ctBalloon || (CarriesBalloon(CellType) && CellAngle == 1);
    if (freeBitmap)
        FreeCellRef(CellBitmap);
    if (CellType == ctIcon && CellCreated)
        FreeCellRef(CellIcon);
}

void TCellGraphic::Assign(const TCellGraphic& Source)
{
    // Settings are copied, but CellBitmap and CellIcon are not: two graphics holding the same
    // owned object would both delete it.
    CellType = Source.CellType;
    CellVAlign = Source.CellVAlign;
    CellHAlign = Source.CellHAlign;
    CellIndex = Source.CellIndex;
    CellTransparent = Source.CellTransparent;
    CellValue = Source.CellValue;
    CellAngle = Source.CellAngle;
    CellBoolean = Source.CellBoolean;
    CellErrFrom = Source.CellErrFrom;
    CellErrLen = Source.CellErrLen;
    CellText = Source.CellText;
    CellCreated = Source.CellCreated;
}

void TCellGraphic::SetCheckBox(bool Value, bool Data, bool Flat, TCellHAlign hal, TCellVAlign val)
{
    CellType = Data ? ctDataCheckBox : ctCheckBox;
    CellBoolean = Value;
    // Check boxes and radio buttons have no transparency of their own, so CellTransparent carries
    // their flat look.
    CellTransparent = Flat;
    CellHAlign = hal;
    CellVAlign = val;
}

void TCellGraphic::SetCheckBox(TCheckBoxState Value, bool Flat, TCellHAlign hal, TCellVAlign val)
{
    CellType = ctTriStateCheckBox;
    CellCheckBoxState = Value;
    CellBoolean = false;
    CellTransparent = Flat;
    CellHAlign = hal;
    CellVAlign = val;
}

void TCellGraphic::SetRadioButton(bool Value, bool Flat, TCellHAlign hal, TCellVAlign val)
{
    // The check box setter writes its own kind, so the radio kind has to be set after it.
    SetCheckBox(Value, false, Flat, hal, val);
    CellType = ctRadioButton;
}

void TCellGraphic::SetBitmap(TGraphic* ABmp, bool Transparent, TCellHAlign hal, TCellVAlign val)
{
    CellType = ctBitmap;
    // Only the reference is stored and CellCreated is not touched; as long as that flag is false,
    // the bitmap outlives the graphic and stays with the caller.
    CellBitmap = ABmp;
    CellTransparent = Transparent;
    CellHAlign = hal;
    CellVAlign = val;
}

void TCellGraphic::SetIcon(TGraphic* AIcon, TCellHAlign hal, TCellVAlign val)
{
    CellType = ctIcon;
    CellIcon = AIcon;
    CellHAlign = hal;
    CellVAlign = val;
}

void TCellGraphic::SetImageIdx(int idx, TCellHAlign hal, TCellVAlign val)
{
    CellType = ctImageList;
    CellIndex = idx;
    CellHAlign = hal;
    CellVAlign = val;
}

void TCellGraphic::SetDataImage(int idx, TCellHAlign hal, TCellVAlign val)
{
    SetImageIdx(idx, hal, val);
    CellType = ctDataImage;
}

void TCellGraphic::SetMultiImage(int Col, int Row, int dir, TCellHAlign hal, TCellVAlign val,
                                 std::function<void(TObject*, int, int)> Notifier)
{
    CellType = ctImages;
    // The list knows its cell, so that the notifier can report which one changed. It is stored as
    // a TObject because imageIndexes looks for that alternative, and the destructor frees it.
    auto* list = new TIntList(Col, Row);
    list->OnChange = std::move(Notifier);
    CellBitmap = static_cast<TObject*>(list);
    CellCreated = true;
    // Direction 0 puts the images side by side, any other value stacks them; imagesExtent reads
    // this flag.
    CellBoolean = dir == 0;
    CellHAlign = hal;
    CellVAlign = val;
}

void TCellGraphic::SetPicture(TPicture* APicture, bool Transparent, TStretchMode StretchMode, int padding,
                              TCellHAlign hal, TCellVAlign val)
{
    CellType = ctPicture;
    CellBitmap = APicture;
    CellTransparent = Transparent;
    // Pictures have no angle or image index, so these two fields hold the stretch mode and the
    // padding. GetPictureSize reads them back from there.
    CellAngle = StretchMode;
    CellIndex = padding;
    CellHAlign = hal;
    CellVAlign = val;
}

void TCellGraphic::SetFilePicture(TObject* APicture, bool Transparent, TStretchMode StretchMode, int padding,
                                  TCellHAlign hal, TCellVAlign val)
{
    // The shared setter writes a null picture and the kind ctPicture, so both are replaced
    // afterwards; in the other order the file picture would be lost.
    SetPicture(nullptr, Transparent, StretchMode, padding, hal, val);
    CellType = ctFilePicture;
    CellBitmap = APicture;
}

void TCellGraphic::SetButton(int bw, int bh, const QString& caption, TCellHAlign hal, TCellVAlign val)
{
    CellType = ctButton;
    // Width and height share one integer, the width in the low 16 bits: 80 by 25 is stored as 80 +
    // 25 * 65536 = 1638480. Each side must lie between 0 and 65535, as higher bits are cut off.
    // The measuring methods unpack it with the same masks.
    CellIndex = (bw & 0xFFFF) | ((bh & 0xFFFF) << 16);
    CellText = caption;
    CellBoolean = false;
    CellHAlign = hal;
    CellVAlign = val;
}

void TCellGraphic::SetBitButton(int bw, int bh, const QString& caption, TGraphic* Glyph, TCellHAlign hal,
                                TCellVAlign val)
{
    // SetButton stores the size and caption but also sets the kind ctButton, which is corrected
    // after the call.
    SetButton(bw, bh, caption, hal, val);
    CellType = ctBitButton;
    CellBitmap = Glyph;
}

void TCellGraphic::SetInterfacedCell(TObject* AObject)
{
    CellType = ctInterface;
    CellBitmap = AObject;
}

void TCellGraphic::SetAngle(int AAngle)
{
    // Whole turns are added or taken off until the angle lies in 0 to 360: -90 becomes 270 and 450
    // becomes 90. 360 itself is kept and not turned into 0.
    while (AAngle < 0)
        AAngle += 360;
    while (AAngle > 360)
        AAngle -= 360;
    CellAngle = AAngle;
}

TPoint TCellGraphic::PictureExtent() const
{
    // The picture can be held in three forms, a file picture being stored as a plain TObject and
    // recognised by its class. A null or foreign object gives 0 by 0.
    if (auto* picture = std::get_if<TPicture*>(&CellBitmap); picture && *picture)
        return {(*picture)->Width(), (*picture)->Height()};
    if (auto* graphic = std::get_if<TGraphic*>(&CellBitmap); graphic && *graphic)
        return {(*graphic)->Width(), (*graphic)->Height()};
    if (auto* object = std::get_if<TObject*>(&CellBitmap)) {
        if (auto* file = dynamic_cast<TFilePicture*>(*object))
            return {file->Width(), file->Height()};
    }
    return {0, 0};
}

void TCellGraphic::GetPictureSize(int cw, int rh, bool, TPoint& Size) const
{
    // For other kinds Size keeps what the caller put in, so callers set it to zero beforehand.
    if (CellType != ctPicture && CellType != ctFilePicture)
        return;
    const TPoint own = PictureExtent();
    // The padding is taken off once per direction, as a total for both sides and not for each
    // side.
    const int boxW = cw - CellIndex;
    const int boxH = rh - CellIndex;
    const bool fits = boxW >= own.X && boxH >= own.Y;
    auto withAspect = [&](bool capAtOne) {
        // The smaller ratio decides, so that the picture stays inside the box. A picture of 200 by
        // 100 in a box of 100 by 100 has the ratios 0.5 and 1.0 and becomes 100 by 50. A side of 0
        // counts as ratio 1, which avoids dividing by zero.
        double rw = own.X > 0 ? double(boxW) / own.X : 1.0;
        double rhr = own.Y > 0 ? double(boxH) / own.Y : 1.0;
        if (capAtOne) {
            rw = std::min(rw, 1.0);
            rhr = std::min(rhr, 1.0);
        }
        if (rw >= rhr)
            Size = {static_cast<int>(std::nearbyint(own.X * rhr)), boxH};
        else
            Size = {boxW, static_cast<int>(std::nearbyint(own.Y * rw))};
    };
    switch (static_cast<TStretchMode>(CellAngle)) {
    case noStretch:
        Size = own;
        break;
    case Stretch:
        Size = {boxW, boxH};
        break;
    case StretchWithAspectRatio:
        withAspect(false);
        break;
    case Shrink:
        // A picture that is too large in even one direction takes the whole box here and loses its
        // proportions; the next case keeps them.
        Size = fits ? own : TPoint{boxW, boxH};
        break;
    case ShrinkWithAspectRatio:
        if (fits)
            Size = own;
        else
            withAspect(true);
        break;
    }
}

// ---- finding a cell's graphic ------------------------------------------------------

// Column 0 of a grid with row check boxes lends the grid's one row check box,
// set from the row selection: row 0 stands for all rows, with the partial mark
// while only some are selected.
TCellGraphic* TExStringGrid::GetCellGraphic(int ACol, int ARow)
{
    if (ACol < 0 || ARow < 0)
        return nullptr;
    TObject* object = GraphicObjects(ACol, ARow);
    // An object in the slot that is not a cell graphic wins over the row check box; the cast then
    // gives null, so the cell counts as having no graphic. A cell graphic in column 0 is hidden
    // behind the lent one.
    if (ACol != 0 || !p->mouseActions->HotmailRowSelect() || (object && !dynamic_cast<TCellGraphic*>(object)))
        return dynamic_cast<TCellGraphic*>(object);
    // One object serves all rows and is filled anew on each call, so a caller must use the result
    // before asking for another row and must not keep or delete it.
    TCellGraphic& g = *p->rowCheckGraphic;
    g.CellType = ctRowCheckBox;
    g.CellTransparent = p->controlLook->ControlStyle() == csFlat;
    g.CellAngle = 0;
    if (ARow == 0) {
        // With 10 rows, one of them fixed, 9 can be selected: 3 selected rows give an unchecked
        // box with the partial mark (CellAngle 1), 9 give a checked one without it.
        const int selected = static_cast<int>(SelectedRows().size());
        const int rows = RowCount() - FixedRows();
        g.CellBoolean = selected >= rows;
        g.CellAngle = selected > 0 && selected < rows ? 1 : 0;
    } else {
        // The selection is kept by real row, so the display row is converted, after the check that
        // it exists at all.
        g.CellBoolean = ARow < RowCount() && RowSelect(DisplayToRealRow(ARow));
    }
    return &g;
}

TCellType TExStringGrid::GetCellType(int ACol, int ARow)
{
    if (ACol < 0 || ARow < 0)
        return ctEmpty;
    // The kind is answered without GetCellGraphic, so asking for it does not overwrite the state
    // of the lent check box.
    if (ACol == 0 && p->mouseActions->HotmailRowSelect())
        return ctRowCheckBox;
    const auto* graphic = dynamic_cast<const TCellGraphic*>(GraphicObjects(ACol, ARow));
    return graphic ? graphic->CellType : ctEmpty;
}

bool TExStringGrid::HasGraphicOfKind(int ACol, int ARow, std::initializer_list<TCellType> Kinds)
{
    if (ACol < 0 || ARow < 0)
        return false;
    // Cells covered by a merged range answer for the range's base cell, which holds the graphic.
    const TPoint base = BaseCell(ACol, ARow);
    const TCellGraphic* graphic = GetCellGraphic(base.X, base.Y);
    return graphic && std::find(Kinds.begin(), Kinds.end(), graphic->CellType) != Kinds.end();
}

bool TExStringGrid::HasClickableGraphic(int ACol, int ARow)
{
    if (ACol < 0 || ARow < 0)
        return false;
    const TPoint base = BaseCell(ACol, ARow);
    switch (GetCellType(base.X, base.Y)) {
    case ctCheckBox:
    case ctDataCheckBox:
    case ctRadio:
    case ctButton:
    case ctVirtCheckBox:
    case ctRowCheckBox:
    case ctRadioButton:
    case ctTriStateCheckBox:
        return true;
    default:
        return false;
    }
}

bool TExStringGrid::HasDataDrivenGraphic(int ACol, int ARow)
{
    if (ACol < 0 || ARow < 0)
        return false;
    const TPoint base = BaseCell(ACol, ARow);
    const TCellType kind = GetCellType(base.X, base.Y);
    return kind == ctDataCheckBox || kind == ctDataImage || kind == ctVirtCheckBox || kind == ctRowCheckBox;
}

// ---- attaching and removing ----------------------------------------------------------

// The old graphic leaves the slot before it is freed: storing the new one may
// write into the cell, and the change hooks and repaints that follow read the
// slot.
TCellGraphic* TExStringGrid::CreateCellGraphic(int ACol, int ARow)
{
    auto* old = dynamic_cast<TCellGraphic*>(GraphicObjects(ACol, ARow));
    if (old) {
        CellProperties(ACol, ARow)->SetGraphicObject(nullptr);
        delete old;
    }
    auto* graphic = new TCellGraphic;
    SetGraphicObjects(ACol, ARow, graphic);
    // The caller gives a real column, while painting goes by display columns. When hidden columns
    // shift the cell, the place where it is really shown is repainted here.
    const int displayCol = RealToDisplayCol(ACol);
    if (NumHiddenColumns() > 0 && displayCol != ACol)
        RepaintCell(displayCol, ARow);
    return graphic;
}

bool TExStringGrid::RemoveCellGraphic(int ACol, int ARow)
{
    TCellGraphic* graphic = GetCellGraphic(ACol, ARow);
    if (!graphic)
        return false;
    // In column 0 the graphic found may be the lent row check box, which is not what the slot
    // holds; then the slot is left alone. A graphic that is in the slot leaves it before it is
    // deleted, so no repaint can reach freed memory.
    if (GraphicObjects(ACol, ARow) == graphic)
        CellProperties(ACol, ARow)->SetGraphicObject(nullptr);
    // The lent graphics belong to the grid and serve other cells too; deleting one here would
    // leave those with a dangling pointer.
    if (!IsLentKind(graphic->CellType))
        delete graphic;
    if (!p->destroying)
        RepaintCell(RealToDisplayCol(ACol), ARow);
    return true;
}

bool TExStringGrid::RemoveCellGraphicOfType(int ACol, int ARow, TCellType Kind)
{
    // The kind is compared first, so a graphic of another kind stays and the result is false.
    return GetCellType(ACol, ARow) == Kind && RemoveCellGraphic(ACol, ARow);
}

// ---- measuring ------------------------------------------------------------------------

namespace {

// Text sizes on a scratch surface in the given font.
class TextMeter {
public:
    explicit TextMeter(const TFont& font) : surface_(1, 1, QImage::Format_ARGB32_Premultiplied), canvas_(&surface_)
    {
        canvas_.Font()->Assign(font);
    }
    int Width(const QString& text) const { return canvas_.TextWidth(text); }
    int LineHeight() const { return canvas_.TextHeight(QStringLiteral("gh")); }

private:
    // The canvas paints on the surface and takes its address in the constructor, so the surface
    // must stay declared before it: members are built in this order and destroyed in reverse.
    QImage surface_;
    TCanvas canvas_;
};

const TStringList* radioOptions(const TCellGraphic& g)
{
    // The options of a ctRadio graphic are a string list held as a TObject; anything else in the
    // reference gives null, which radioExtent counts as no options.
    const auto* object = std::get_if<TObject*>(&g.CellBitmap);
    return object ? dynamic_cast<const TStringList*>(*object) : nullptr;
}

const TIntList* imageIndexes(const TCellGraphic& g)
{
    const auto* object = std::get_if<TObject*>(&g.CellBitmap);
    return object ? dynamic_cast<const TIntList*>(*object) : nullptr;
}

bool besideText(const TCellGraphic& g) { return g.CellHAlign == haBeforeText || g.CellHAlign == haAfterText; }
bool aboveOrUnderText(const TCellGraphic& g) { return g.CellVAlign == vaUnderText || g.CellVAlign == vaAboveText; }

// A picture, icon or image placed beside, above or under text, or alone in
// its cell, takes its own size in that direction.
TPoint placedExtent(const TCellGraphic& g, TPoint own, bool hasText, bool heightAlways)
{
    // A 0 means that the graphic claims no room of its own in that direction. A bitmap of 32 by 32
    // gives 32 by 0 before text, 0 by 32 above it and 32 by 32 in a cell without text. Icons pass
    // heightAlways and keep their height beside text too.
    return {besideText(g) || !hasText ? own.X : 0, heightAlways || aboveOrUnderText(g) || !hasText ? own.Y : 0};
}

TPoint radioExtent(const TCellGraphic& g, const TextMeter& meter, bool minimumLine)
{
    const TStringList* options = radioOptions(g);
    const int count = options ? options->Count() : 0;
    // CellBoolean puts the options in one row, where each adds 12 pixels to its text's width.
    if (g.CellBoolean) {
        int width = 0;
        for (int i = 0; i < count; ++i)
            width += meter.Width(options->Strings(i)) + 12;
        return {width, meter.LineHeight()};
    }
    int widest = 0;
    for (int i = 0; i < count; ++i)
        widest = std::max(widest, meter.Width(options->Strings(i)));
    // Stacked options share the widest text, counted as at least 12 pixels. Three options with a
    // widest text of 40 and a line of 14 give 52 by 42, or 52 by 48 when the minimum line of 16
    // applies.
    const int line = minimumLine ? std::max(16, meter.LineHeight()) : meter.LineHeight();
    return {12 + std::max(widest, 12), line * count};
}

TPoint imagesExtent(const TCellGraphic& g, const TImageList* images)
{
    const TIntList* list = imageIndexes(g);
    if (!images || !list)
        return {0, 0};
    const int n = list->Count();
    // Three images of 16 by 16 take 48 by 16 side by side and 16 by 48 stacked. The list size of
    // one image is used for every index, whether or not that image exists.
    return g.CellBoolean ? TPoint{n * images->Width(), images->Height()} : TPoint{images->Width(), n * images->Height()};
}

// The size an interfaced object reports; a 0 answer takes the cell's.
TPoint interfaceExtent(const TCellGraphic& g, const TRect& cell)
{
    const auto* object = std::get_if<TObject*>(&g.CellBitmap);
    auto* cellInterface = object ? dynamic_cast<IGridCell*>(*object) : nullptr;
    if (!cellInterface)
        return {0, 0};
    const int w = cellInterface->GetExtentX();
    const int h = cellInterface->GetExtentY();
    return {w == 0 ? cell.Right - cell.Left : w, h == 0 ? cell.Bottom - cell.Top : h};
}

}  // namespace

TPoint TExStringGrid::GetCellGraphicSize(int ACol, int ARow)
{
    TPoint size{0, 0};
    MeasureCellGraphic(ACol, ARow, 0, size);
    return size;
}

void TExStringGrid::MeasureCellGraphic(int ACol, int ARow, int ReservedHeight, TPoint& Size)
{
    // Size is cleared before anything can return, so a cell without a graphic, or a kind not
    // handled below, measures 0 by 0.
    Size = {0, 0};
    const TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (!g)
        return;
    const bool hasText = !Cells(ACol, ARow).isEmpty();
    const int check = p->controlLook->CheckSize();
    const int radio = p->controlLook->RadioSize();
    const TImageList* images = GetCellImageList();
    const TextMeter meter(Font());
    // Text and graphic are looked up by real column, but rectangles and sizes by display column;
    // mixing them up would measure a neighbour once columns are hidden.
    const int displayCol = RealToDisplayCol(ACol);
    const TRect cell = CellRect(displayCol, ARow);
    switch (g->CellType) {
    case ctBitmap:
        Size = placedExtent(*g, GraphicExtent(g->CellBitmap), hasText, false);
        break;
    case ctIcon:
        Size = placedExtent(*g, GraphicExtent(g->CellIcon), hasText, true);
        break;
    case ctImageList:
    case ctDataImage:
        if (images)
            Size = placedExtent(*g, {images->Width(), images->Height()}, hasText, false);
        break;
    case ctCheckBox:
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctRowCheckBox:
    case ctTriStateCheckBox:
        Size = {check, check};
        break;
    case ctRadioButton:
        Size = {radio, radio};
        break;
    case ctRadio:
        Size = radioExtent(*g, meter, true);
        break;
    case ctImages:
        Size = imagesExtent(*g, images);
        break;
    case ctPicture:
    case ctFilePicture: {
        const TPoint area = CellSize(displayCol, ARow);
        // The text offset is taken off on both sides unless it applies only to the top left. A
        // cell of 100 by 60 with an offset of 2 on both axes and nothing reserved leaves 95 by 55
        // for the picture.
        const int factor = p->render->xyOffsetTopLeftOnly ? 1 : 2;
        g->GetPictureSize(area.X - factor * p->xyOffset.X - 1, area.Y - factor * p->xyOffset.Y - ReservedHeight - 1,
                          hasText, Size);
        break;
    }
    case ctButton:
    case ctBitButton: {
        const int storedW = g->CellIndex & 0xFFFF;
        const int storedH = (g->CellIndex >> 16) & 0xFFFF;
        if (hasText) {
            // The order of these tests matters: a centred button beside cell text claims no width
            // even when it stands above or under the text. CellText is the button's caption,
            // whereas hasText speaks of the cell's own text.
            const int w = g->CellHAlign == haCenter ? 0
                          : g->CellHAlign == haFull ? meter.Width(g->CellText) + 4
                          : aboveOrUnderText(*g)    ? 0
                                                    : storedW;
            Size = {w, aboveOrUnderText(*g) ? storedH : 0};
        } else {
            Size = {g->CellHAlign == haFull ? meter.Width(g->CellText) + 4 : storedW, storedH};
        }
        break;
    }
    case ctInterface:
        Size = interfaceExtent(*g, cell);
        break;
    case ctProgressPie:
        Size = {20, 20};
        break;
    case ctRating:
        // A rating keeps its number of marks in CellAngle, at 18 pixels each: 5 marks are 90 by
        // 16.
        Size = {g->CellAngle * 18, 16};
        break;
    default:
        break;
    }
    // The full alignments come after the switch because they replace what a kind has worked out.
    if (g->CellVAlign == vaFull)
        Size.Y = cell.Bottom - cell.Top;
    // A rating, and a captioned button in a cell without text, keep the width computed above. A
    // full-width button in a cell with text does not: it is widened to the cell.
    const bool keepsWidth = g->CellType == ctRating ||
                            ((g->CellType == ctButton || g->CellType == ctBitButton) && !hasText && !g->CellText.isEmpty());
    if (g->CellHAlign == haFull && !keepsWidth)
        Size.X = cell.Right - cell.Left;
}

void TExStringGrid::MeasureCellGraphicInCell(int ACol, int ARow, int BoxWidth, int BoxHeight, double Scale,
                                             TPoint& Size)
{
    Size = {0, 0};
    const TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (!g)
        return;
    const int check = p->controlLook->CheckSize();
    const int radio = p->controlLook->RadioSize();
    const TImageList* images = GetCellImageList();
    const TextMeter meter(Font());
    const int displayCol = RealToDisplayCol(ACol);
    // Here most kinds report the size they are drawn in, without giving up a direction to the
    // text, and the full alignments are left to the caller.
    switch (g->CellType) {
    case ctBitmap:
        Size = GraphicExtent(g->CellBitmap);
        break;
    case ctIcon:
        Size = GraphicExtent(g->CellIcon);
        break;
    case ctImageList:
        if (images)
            Size = {besideText(*g) || Cells(ACol, ARow).isEmpty() ? images->Width() : 0, images->Height()};
        break;
    case ctDataImage:
        if (images)
            Size = {images->Width(), images->Height()};
        break;
    case ctCheckBox:
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctRowCheckBox:
    case ctTriStateCheckBox:
        Size = {check, check};
        break;
    case ctRadioButton:
        Size = {radio, radio};
        break;
    case ctNode:
    case ctProgressPie:
        Size = {20, 20};
        break;
    case ctRadio:
        Size = radioExtent(*g, meter, false);
        break;
    case ctImages:
        Size = imagesExtent(*g, images);
        break;
    case ctPicture:
    case ctFilePicture: {
        // The box is in the caller's units (0.1 mm when printing): the
        // picture is fitted into it in screen pixels, so that one that is not
        // stretched keeps its own size.
        const double scale = Scale > 0 ? Scale : 1.0;
        // A box of 200 units at a scale of 2 is fitted as 100 pixels. Size is left in pixels, so
        // the caller has to scale it back. A scale of 0 or less counts as 1.
        g->GetPictureSize(static_cast<int>(std::nearbyint(BoxWidth / scale)),
                          static_cast<int>(std::nearbyint(BoxHeight / scale)), false, Size);
        break;
    }
    case ctProgress:
    case ctXPProgress:
        Size = {ColWidths(displayCol), RowHeights(ARow)};
        break;
    case ctButton:
    case ctBitButton:
        Size = {g->CellIndex & 0xFFFF, (g->CellIndex >> 16) & 0xFFFF};
        break;
    case ctInterface:
        Size = interfaceExtent(*g, CellRect(displayCol, ARow));
        break;
    case ctShape: {
        // A shape is square and follows the row height alone: a row of 24 with an offset of 2
        // gives 20 by 20, however wide the column is.
        const int edge = RowHeights(ARow) - 2 * p->xyOffset.Y;
        Size = {edge, edge};
        break;
    }
    default:
        break;
    }
}

TImageList* TExStringGrid::GetCellImageList() { return p->gridImages; }
TImageList* TExStringGrid::GridImages() const { return p->gridImages; }

void TExStringGrid::SetGridImages(TImageList* Value)
{
    // Only the pointer is replaced; the list set before is not freed here.
    p->gridImages = Value;
    Invalidate();
}

// ---- display text ----------------------------------------------------------------------

GRID_REPAINTING_PROPERTY(bool, bool, URLShowInText, urlShowInText)

void TExStringGrid::QueryDisplayText(int ACol, int ARow, QString& Value)
{
    // The count is added after the links are made, so it stays outside an anchor and at the very
    // end, where withoutGroupCount looks for it.
    queryCellText(ACol, ARow, Value);
    Value += groupCountText(ACol, ARow);
}

void TExStringGrid::queryCellText(int ACol, int ARow, QString& Value)
{
    TBaseGrid::QueryDisplayText(ACol, ARow, Value);
    if (p->urlShowInText) {
        static const char* const prefixes[] = {"HTTP://", "WWW.", "MAILTO:", "HTTPS://", "NNTP://", "FILE://",
                                               "FTP://"};
        for (const char* prefix : prefixes) {
            QString linked;
            // The first prefix that matches ends the search, so the order of the list decides for
            // a text that holds several. Trying further would wrap a text that already contains an
            // anchor.
            if (WrapUrlInAnchor(Value, QString::fromLatin1(prefix), linked)) {
                Value = linked;
                break;
            }
        }
    }
}

// A group header shows how many member rows its node holds, beside its text
// (column 1 until a column act moves that text).
QString TExStringGrid::groupCountText(int ACol, int ARow)
{
    // A node that is not a grouping row counts the rows it spans, less its sub nodes and itself: a
    // span of 6 with 1 sub node gives 6 - 1 - 1 = 4.
    if (!p->grouping->ShowGroupCount() || !IsNode(ARow))
        return {};
    // Only first-level nodes of a grouping follow a moved header text; a negative answer from
    // headerTextCol falls back to column 1, so the count still has a place.
    const int text = p->groupColumn != -1 && GetNodeLevel(ARow) == 1 ? headerTextCol(ARow) : 1;
    if (ACol != (text >= 0 ? text : 1))
        return {};
    // a grouping's header counts the records its group holds now, whatever
    // rows were removed, inserted or dropped since it was made
    const int members = isGroupingRow(ARow) ? groupMembers(ARow) : GetNodeSpan(ARow) - GetSubNodeCount(ARow) - 1;
    const QString format = p->grouping->GroupCountFormat();
    if (format.isEmpty())
        return QStringLiteral(" (%1)").arg(members);
    // a format that does not take one whole number shows no count
    try {
        return Format(format, {members});
    } catch (const EConvertError&) {
        return {};
    }
}

QString TExStringGrid::withoutGroupCount(int ACol, int ARow, const QString& Shown)
{
    // a covered cell of a merged header shows its range's text and count
    const TPoint base = IsMergedCell(ACol, ARow) ? BaseCell(ACol, ARow) : TPoint{ACol, ARow};
    // The suffix is worked out again from the present state and cut only when the text really ends
    // with it, so "North (4)" becomes "North" while 4 rows are counted, and a text without it
    // comes back unchanged.
    const QString count = groupCountText(base.X, base.Y);
    return !count.isEmpty() && Shown.endsWith(count) ? Shown.chopped(count.size()) : Shown;
}

// The count must not get into stored text, since it would be added once more when that text is
// displayed.
QString TExStringGrid::undoCellText(int ACol, int ARow) { return withoutGroupCount(ACol, ARow, Cells(ACol, ARow)); }

// The mark is two characters, a bar and one backslash, at the very start of the text.
bool TExStringGrid::IsWideCell(int ACol, int ARow) { return Cells(ACol, ARow).startsWith(QStringLiteral("|\\")); }

void TExStringGrid::RichEditSelectionChanged(TObject* Sender)
{
    if (OnRichEditSelectionChange)
        OnRichEditSelectionChange(Sender);
}
