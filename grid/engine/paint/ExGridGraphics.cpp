// Placing and drawing the graphic of a cell: the size and place of each kind,
// pictures, images, buttons, progress bars, comments, shapes, ratings, rotated
// text and node buttons. Check boxes, radio buttons and the sort indicator are
// drawn in ExGridCheckRadio.cpp. A graphic that shows a number reads it from the
// cell without raising: a text that is no number shows as 0.

#include "grid/engine/ExGridPrivate.h"
#include "grid/engine/paint/ExGridRenderContext.h"
#include "grid/foundation/pictures/ExObjFilePicture.h"
#include "grid/foundation/styles/ExUtilButtons.h"
#include "grid/foundation/styles/ExUtilPaintBitmaps.h"
#include "grid/foundation/styles/ExUtilProgress.h"
#include "grid/foundation/styles/ExUtilProgressLevel.h"
#include "grid/foundation/styles/ExUtilShapes.h"
#include "grid/foundation/markup/EsgHTMLEUtil.h"
#include "grid/foundation/util/ExUtilText.h"
#include "platform/picture/Graphic.h"
#include "platform/picture/ImageList.h"
#include "platform/picture/Picture.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/DrawText.h"

#include <algorithm>
#include <cmath>

// Draws the graphic of a cell in three steps, run by DrawCellGraphic: GetCellGraphicPlacement
// finds size and alignment, PlaceCellGraphic turns them into a rectangle that takes the text into
// account, and drawGraphicKind paints according to the kind. Width and alignment of the text come
// from p->render, so they have to be set for the cell beforehand. The fields of TCellGraphic
// change their role with the kind: CellIndex, for instance, is an image index, a packed size or a
// colour. Kinds that show a value read it from the cell's text at paint time.
TPoint GraphicExtent(const TCellRef& ref)
{
    if (const auto* graphic = std::get_if<TGraphic*>(&ref); graphic && *graphic)
        return {(*graphic)->Width(), (*graphic)->Height()};
    return {0, 0};
}

namespace {

const TGraphic* refGraphic(const TCellRef& ref)
{
    // Null both when the reference holds another alternative and when it holds a null graphic, so
    // callers need a single test.
    const auto* graphic = std::get_if<TGraphic*>(&ref);
    return graphic ? *graphic : nullptr;
}

template <class T>
const T* refObject(const TCellRef& ref)
{
    // The cast goes by the object's real type: an object of another class, a null object and
    // another alternative in the reference give null alike.
    const auto* object = std::get_if<TObject*>(&ref);
    return object ? dynamic_cast<const T*>(*object) : nullptr;
}

// A colour kept in a reference as a number; Default when it holds none.
TColor refColor(const TCellRef& ref, TColor Default = clNone)
{
    const auto* color = std::get_if<TColor>(&ref);
    return color ? *color : Default;
}

// The kinds that use the whole rectangle instead of one shrunk by the text
// offset.
bool usesWholeRect(TCellType kind)
{
    return kind == ctNode || kind == ctProgress || kind == ctRangeIndicator || kind == ctXPProgress;
}

// Left edge of a graphic of width size between lo and hi, with T the text width including its gap.
// For lo 0, hi 100, size 20 and T 30: haLeft gives 1, haRight 79 and haCenter 40. With centred
// text the graphic and text are centred as one group, so haBeforeText gives 25 (text from 45) and
// haAfterText gives 55 (text from 25).
int placeStart(int lo, int hi, int size, int T, TCellHAlign align, TAlignment textAlign)
{
    switch (align) {
    case haLeft:
        return lo + 1;
    case haRight:
        return hi - 1 - size;
    case haCenter:
        // A graphic wider than the space starts at the left edge, so its beginning shows instead
        // of its middle.
        return size > hi - lo ? lo + 1 : lo + (hi - lo - size) / 2;
    case haBeforeText:
        if (textAlign == taLeftJustify)
            return lo + 1;
        // The text ends at hi, so the graphic has to end where the text begins: 100 - 30 - 20 = 50
        // in the numbers above.
        if (textAlign == taRightJustify)
            return hi - T - size;
        return std::max(lo + (hi - lo - T - size) / 2, lo + 1);
    case haAfterText:
        if (textAlign == taLeftJustify)
            return lo + T;
        if (textAlign == taRightJustify)
            return hi - 1 - size;
        return std::max(lo + T + (hi - lo - T - size) / 2, lo + 1);
    case haFull:
        return lo;
    }
    // Reached for a value outside the listed cases; it is treated like haFull.
    return lo;
}

// Vertical counterpart of placeStart, without a text height. For top 0, bottom 20 and size 16:
// vaTop and vaAboveText give 1, vaCenter 2, vaBottom 3 and vaUnderText 4, flush with the bottom.
int placeTop(int top, int bottom, int size, TCellVAlign align)
{
    switch (align) {
    case vaTop:
    case vaAboveText:
        return top + 1;
    case vaBottom:
        return bottom - 1 - size;
    case vaCenter:
        return size > bottom - top ? top + 1 : top + (bottom - top - size) / 2;
    case vaUnderText:
        return bottom - size;
    case vaFull:
        return top;
    }
    return top;
}

// The check-box rule: the box follows the text, keeping clear of it where the
// kind shows its text.
int checkBoxStart(const TRect& r, TCellType kind, int W, int T, TAlignment textAlign)
{
    // With r from 0 to 100, W 15 and T 30, right-aligned text puts the box at 54 beside the text,
    // or at 84 for a kind without text. Centred text starts at 35, so the box goes to 20; without
    // text the box itself is centred, at 42.
    const bool besideText = kind == ctCheckBox || kind == ctTriStateCheckBox || kind == ctRadioButton;
    int x = r.Left + 1;
    if (textAlign == taRightJustify)
        x = (besideText ? r.Right - T - 1 : r.Right - 1) - W;
    else if (textAlign == taCenter)
        x = besideText && T >= 1 ? r.Left + std::max(0, r.Right - T - r.Left) / 2 - W
                                 : r.Left + std::max(0, r.Right - W - r.Left) / 2;
    // Long text can push the box out on the left: T 90 with centred text gives 5 - 15 = -10, which
    // becomes 1, so the box stays visible and clickable at the cost of covering text.
    return x < r.Left ? r.Left + 1 : x;
}

}  // namespace

// Decides in two places: such kinds follow the text's alignment in PlaceCellGraphic, and
// DrawCellGraphic may replace their vertical alignment.
bool IsCheckOrRadioKind(TCellType Kind) { return IsCheckBoxKind(Kind) || Kind == ctRadioButton; }

// Works from its arguments alone, so the same inputs give the same rectangle wherever it is
// called. Check boxes and radio buttons ignore HAlign and follow TextAlign; the other kinds use
// HAlign and need TextAlign just for the places before and after the text.
TRect PlaceCellGraphic(const TRect& R, TCellType Kind, int W, int H, int T, TAlignment TextAlign, TCellHAlign HAlign,
                       TCellVAlign VAlign)
{
    const int left = IsCheckOrRadioKind(Kind) ? checkBoxStart(R, Kind, W, T, TextAlign)
                                              : placeStart(R.Left, R.Right, W, T, HAlign, TextAlign);
    const int top = placeTop(R.Top, R.Bottom, H, VAlign);
    // haFull widens the graphic to the whole of R, but not a check box or radio button, whose left
    // edge was not computed from HAlign.
    const int width = HAlign == haFull && !IsCheckOrRadioKind(Kind) ? R.Width() : W;
    const int height = VAlign == vaFull ? R.Height() : H;
    return Rect(left, top, left + width, top + height);
}

// ACol is a real column, as the conversion to a display column for CellRect below shows. A cell
// without a graphic gives a placement whose graphic is null, which DrawCellGraphic takes as
// nothing to draw.
TCellGraphicPlacement TExStringGrid::GetCellGraphicPlacement(int ACol, int ARow)
{
    TCellGraphicPlacement pl;
    TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (!g)
        return pl;
    pl.graphic = g;
    pl.hAlign = g->CellHAlign;
    pl.vAlign = g->CellVAlign;
    const TControlLook& look = *p->controlLook;
    TPoint size{0, 0};
    switch (g->CellType) {
    case ctBitmap:
        size = GraphicExtent(g->CellBitmap);
        break;
    case ctIcon:
        size = GraphicExtent(g->CellIcon);
        break;
    case ctImageList:
    case ctDataImage:
        // The size is that of a single image in the list; without a list it stays 0 by 0.
        if (const TImageList* images = GetCellImageList())
            size = {images->Width(), images->Height()};
        // A data image uses the cell's text as its image number, so that text is not drawn as
        // well.
        pl.textDrawn = g->CellType == ctImageList;
        break;
    case ctCheckBox:
    case ctTriStateCheckBox:
        size = {look.CheckSize(), look.CheckSize()};
        break;
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctRowCheckBox:
        size = {look.CheckSize(), look.CheckSize()};
        pl.textDrawn = false;
        break;
    case ctRotated:
    case ctRadio:
    case ctProgress:
    case ctRangeIndicator:
    case ctXPProgress:
        pl.textDrawn = false;
        break;
    case ctImages:
        // The images form a strip, lying when CellBoolean is set and standing otherwise. Three
        // images of 16 by 16 take 48 by 16 or 16 by 48; the loop in drawGraphicKind steps in the
        // same direction.
        if (const TImageList* images = GetCellImageList(); images && refObject<TIntList>(g->CellBitmap)) {
            const int n = refObject<TIntList>(g->CellBitmap)->Count();
            size = g->CellBoolean ? TPoint{n * images->Width(), images->Height()}
                                  : TPoint{images->Width(), n * images->Height()};
        }
        break;
    case ctPicture:
    case ctFilePicture: {
        // A picture may be sized to its cell, so the cell's current width and height go in.
        // CellRect counts display columns, hence the conversion.
        const TRect cell = CellRect(RealToDisplayCol(ACol), ARow);
        g->GetPictureSize(cell.Width(), cell.Height(), true, size);
        break;
    }
    case ctButton:
    case ctBitButton:
        // Width sits in the low 16 bits and height in the next 16. A button of 80 by 24 is stored
        // as 24 * 65536 + 80 = 1572944.
        size = {g->CellIndex & 0xFFFF, (g->CellIndex >> 16) & 0xFFFF};
        break;
    case ctProgressPie:
        // Has to match the fixed 20 by 20 rectangle that drawGraphicKind paints the pie in.
        size = {20, 20};
        break;
    case ctRadioButton:
        // The extra 4 pixels leave room around the button, which is drawn with edge RadioSize
        // inside this box.
        size = {look.RadioSize() + 4, look.RadioSize() + 4};
        break;
    case ctShape: {
        // Shapes are square and follow the row height: a row of 24 with a vertical offset of 2
        // gives an edge of 20.
        const int edge = RowHeights(ARow) - 2 * p->xyOffset.Y;
        size = {edge, edge};
        break;
    }
    case ctRating:
        // CellAngle is the number of stars. They stand 18 pixels apart, as in drawRating, so five
        // take 90 by 16.
        size = {g->CellAngle * 18, 16};
        pl.textDrawn = false;
        break;
    // Kinds without a case here keep size 0 by 0; the node button, comment mark and expand button
    // are painted from the cell's rectangle instead.
    default:
        break;
    }
    pl.width = size.X;
    pl.height = size.Y;
    return pl;
}

// A number read from the cell's text for a graphic that shows it; a text that
// is no number shows as 0 instead of failing the paint.
static double cellNumber(TExStringGrid& grid, int ACol, int ARow)
{
    // Markup is stripped first, so a formatted number still counts as one. The reset after a
    // failure keeps a partly parsed value from getting through.
    double value = 0;
    if (!TryCellFloat(StripMarkupTags(grid.Cells(ACol, ARow)), value))
        value = 0;
    return value;
}

// Tries a whole number first, then a real one cut towards zero, so 3.7 becomes 3 and -3.7 becomes
// -3. The result tells a real 0 from a text that is no number: data images depend on it, the
// progress kinds just use the 0.
static bool cellInteger(TExStringGrid& grid, int ACol, int ARow, int& value)
{
    if (TryCellInt(StripMarkupTags(grid.Cells(ACol, ARow)), value))
        return true;
    double real = 0;
    // The limit of 2e9 lies below the largest int, 2147483647; converting a double outside the int
    // range is undefined in C++.
    if (TryCellFloat(StripMarkupTags(grid.Cells(ACol, ARow)), real) && std::abs(real) < 2e9) {
        value = static_cast<int>(real);
        return true;
    }
    value = 0;
    return false;
}

double TExStringGrid::ClampPercent(double Value) { return std::clamp(Value, 0.0, 100.0); }

// Share of the range from Minimum to Maximum that Value has covered, in whole percent: 30 between
// 10 and 50 gives 20 / 40, so 50. The differences are taken in double, so extreme limits do not
// overflow int.
int TExStringGrid::LevelProgressPercentage(int Value, int Minimum, int Maximum)
{
    // An empty range would divide by zero below; it shows as 0 percent.
    if (Maximum == Minimum)
        return 0;
    const double percent = std::abs(double(Value) - Minimum) / (double(Maximum) - Minimum) * 100.0;
    // Clamping comes before the conversion, so the result stays within 0 to 100. In the default
    // rounding mode a half goes to the even number: 12.5 becomes 12 and 37.5 becomes 38.
    return static_cast<int>(std::nearbyint(ClampPercent(percent)));
}

// Keeps two rectangles: cell stays the full area for kinds drawn against the cell's edges, while r
// is shrunk by the text offset for the others. ARect itself is not changed.
void TExStringGrid::DrawCellGraphic(TCanvas* Canvas, int ACol, int ARow, TRect& ARect, TGridDrawState AState)
{
    TCellGraphicPlacement pl = GetCellGraphicPlacement(ACol, ARow);
    if (!pl.graphic)
        return;
    TCellGraphic& g = *pl.graphic;
    // The integer division counts whole levels, at 12 pixels each plus 4: a row indented by 40
    // with 20 per level gives 2 * 12 + 4 = 28. The test for a positive NodeIndent guards that
    // division.
    if (ACol == 0 && g.CellType == ctNode && p->cellNode->NodeIndent() > 0)
        pl.width = RowNodeIndent(ARow) / p->cellNode->NodeIndent() * 12 + 4;
    const TRect cell = ARect;
    TRect r = ARect;
    if (!usesWholeRect(g.CellType)) {
        // One pixel less than the offset, because placeStart and placeTop add one themselves: with
        // an offset of 2, a left-aligned graphic starts 1 + 1 = 2 pixels inside the cell.
        const int dx = p->xyOffset.X - 1;
        const int dy = p->xyOffset.Y - 1;
        r = Rect(r.Left + dx, r.Top + dy, r.Right - dx, r.Bottom - dy);
    }
    // Two pixels of gap between text and graphic. A width of 0 stays 0, so that checkBoxStart can
    // tell that there is no text to keep clear of.
    int T = p->render->graphicTextWidth;
    if (T > 0)
        T += 2;
    TCellVAlign va = pl.vAlign;
    // A text alignment that differs from the grid's default was chosen for this cell, so the box
    // moves with its text; otherwise the graphic's own alignment holds.
    if (IsCheckOrRadioKind(g.CellType) && p->render->graphicTextVAlign != VAlignment())
        va = p->render->graphicTextVAlign == vtaTop ? vaTop : p->render->graphicTextVAlign == vtaCenter ? vaCenter
                                                                                                      : vaBottom;
    const TRect box = PlaceCellGraphic(r, g.CellType, pl.width, pl.height, T, p->render->graphicTextAlign,
                                       pl.hAlign, va);
    drawGraphicKind(Canvas, ACol, ARow, g, r, box, cell, AState);
}

// Each kind picks the rectangle it needs: box is the placed graphic, r the area left for it and
// cell the full cell. g is not const because drawButtonCell stores the button's position in it.
void TExStringGrid::drawGraphicKind(TCanvas* Canvas, int ACol, int ARow, TCellGraphic& g, TRect& r, const TRect& box,
                                    const TRect& cell, TGridDrawState AState)
{
    const TControlLook& look = *p->controlLook;
    // Starts as true and QueryCellEditable may change it; check boxes, radio buttons and buttons
    // use the answer for their disabled look.
    bool editable = true;
    QueryCellEditable(ACol, ARow, editable);
    switch (g.CellType) {
    case ctBitmap:
        if (const TGraphic* bitmap = refGraphic(g.CellBitmap)) {
            // Transparent drawing needs a TBitmap. Another class of graphic falls through to the
            // plain Draw below, so it still appears.
            if (g.CellTransparent) {
                if (const auto* b = dynamic_cast<const TBitmap*>(bitmap)) {
                    DrawTransparentPicture(Canvas, *b, box.Left, box.Top);
                    break;
                }
            }
            Canvas->Draw(box.Left, box.Top, bitmap);
        }
        break;
    case ctIcon:
        if (const TGraphic* icon = refGraphic(g.CellIcon))
            Canvas->Draw(box.Left, box.Top, icon);
        break;
    case ctImageList:
        if (const TImageList* images = GetCellImageList())
            images->Draw(Canvas, box.Left, box.Top, g.CellIndex);
        break;
    case ctDataImage: {
        int value = 0;
        const TImageList* images = GetCellImageList();
        // CellIndex is added to the number in the text: text 3 with CellIndex 10 draws image 13. A
        // text that is no number, or a sum outside the list, draws nothing.
        if (images && cellInteger(*this, ACol, ARow, value) && value + g.CellIndex >= 0 &&
            value + g.CellIndex < images->Count())
            images->Draw(Canvas, box.Left, box.Top, value + g.CellIndex);
        break;
    }
    case ctImages:
        if (const TImageList* images = GetCellImageList()) {
            if (const TIntList* list = refObject<TIntList>(g.CellBitmap)) {
                int x = box.Left, y = box.Top;
                for (int i = 0; i < list->Count(); ++i) {
                    images->Draw(Canvas, x, y, list->GetInteger(i));
                    (g.CellBoolean ? x : y) += g.CellBoolean ? images->Width() : images->Height();
                }
            }
        }
        break;
    case ctCheckBox:
    case ctRowCheckBox:
        // The state of these two kinds lives in the graphic, whereas the data and virtual check
        // boxes below derive it from the cell's text.
        DrawCellCheckBox(Canvas, box, g.CellBoolean, 0, false, look.ControlStyle(), g.CellAngle > 0, editable);
        break;
    case ctDataCheckBox:
    case ctVirtCheckBox: {
        // Starts from the grid-wide text for checked, which QueryCheckTrue may replace for this
        // cell. The comparison is exact, so a different text, an empty one for instance, shows as
        // unchecked unless it is that very text.
        QString checkTrue = CheckTrue();
        QueryCheckTrue(ACol, ARow, checkTrue);
        DrawCellCheckBox(Canvas, box, Cells(ACol, ARow) == checkTrue, 0, false, look.ControlStyle(), false, editable);
        break;
    }
    case ctTriStateCheckBox:
        DrawCellCheckBox(Canvas, box, g.CellCheckBoxState == cbChecked, int(g.CellCheckBoxState), true,
                         look.ControlStyle(), false, editable);
        break;
    case ctRadioButton: {
        // With an offset of 2 the button sits in the middle of its box horizontally, which is 4
        // pixels wider. It is drawn as a group of one without captions: index 0 marks that single
        // item, and -2 belongs to no item.
        const int x = box.Left + p->xyOffset.X;
        const TRect button = Rect(x, box.Top, x + look.RadioSize(), box.Top + look.RadioSize());
        DrawCellRadioGroup(Canvas, button, false, 1.0, look.ControlStyle(), ARow, ACol, false, nullptr, !editable,
                           false, g.CellBoolean ? 0 : -2, 1);
        break;
    }
    case ctRadio: {
        const TStringList* items = refObject<TStringList>(g.CellBitmap);
        // A positive CellAngle sets the number of buttons and outranks the list; with neither, the
        // count is 0. The group is laid out in r, since the placement reserves no size for this
        // kind.
        const int count = g.CellAngle > 0 ? g.CellAngle : (items ? items->Count() : 0);
        DrawCellRadioGroup(Canvas, r, false, 1.0, look.ControlStyle(), ARow, ACol, AState.testFlag(gdSelected),
                           items, !editable, g.CellBoolean, g.CellIndex, count);
        break;
    }
    case ctRotated:
        drawRotatedCell(Canvas, ACol, ARow, g, r);
        break;
    case ctNode:
        drawNodeButton(Canvas, ARow, g, cell, AState);
        break;
    case ctPicture:
        // The picture and its graphic may both be missing, and then nothing is drawn. With
        // noStretch it is drawn in its own size from the corner of box, otherwise scaled to fill
        // box.
        if (const auto* picture = std::get_if<TPicture*>(&g.CellBitmap); picture && *picture && (*picture)->Graphic()) {
            if (g.CellAngle != noStretch)
                Canvas->StretchDraw(box, (*picture)->Graphic());
            else
                Canvas->Draw(box.Left, box.Top, (*picture)->Graphic());
        }
        break;
    case ctFilePicture:
        if (const TFilePicture* picture = refObject<TFilePicture>(g.CellBitmap))
            picture->DrawPicture(Canvas, box);
        break;
    case ctProgress:
        drawProgressCell(Canvas, ACol, ARow, g, r);
        break;
    case ctComment:
        drawCommentMark(Canvas, g, cell);
        break;
    case ctButton:
    case ctBitButton:
    case ctExpand:
        // The expand button ignores the alignment and takes a 13 by 13 square in the top right
        // corner of r.
        drawButtonCell(Canvas, ACol, ARow, g, g.CellType == ctExpand ? Rect(r.Right - 13, r.Top, r.Right, r.Top + 13)
                                                                    : box, editable);
        break;
    case ctProgressPie:
        DrawProgressPie(Canvas, Rect(box.Left, box.Top, box.Left + 20, box.Top + 20), refColor(g.CellBitmap),
                        g.CellAngle, false);
        break;
    case ctRangeIndicator: {
        const TRect inner = Rect(r.Left + look.ProgressMarginX(), r.Top + look.ProgressMarginY(),
                                 r.Right - look.ProgressMarginX(), r.Bottom - look.ProgressMarginY());
        int value = 0;
        // The result is ignored on purpose of the display rule: a text that is no number leaves
        // value at 0, and the indicator is drawn for 0.
        cellInteger(*this, ACol, ARow, value);
        DrawRangeIndicator(Canvas, inner, value, g.CellIndex, g.CellBoolean, refColor(g.CellBitmap),
                           refColor(g.CellIcon));
        break;
    }
    case ctXPProgress:
        drawLevelProgressCell(Canvas, ACol, ARow, g, r);
        break;
    case ctShape:
        // the fill is the colour AddShape stores as the fill, the outline its line colour
        DrawCellShape(Canvas, box.Left, box.Top, box.Width() - 1, box.Height() - 1, TCellShape(g.CellAngle),
                      TColor(g.CellIndex), refColor(g.CellBitmap, TColor(g.CellIndex)));
        break;
    case ctRating:
        drawRating(Canvas, ACol, ARow, g, box);
        break;
    case ctInterface:
        // The object draws itself if its class implements IGridCell; otherwise the cell gets no
        // graphic. The area handed over begins one pixel further left and higher than the cell.
        if (const auto* object = std::get_if<TObject*>(&g.CellBitmap))
            if (auto* drawn = dynamic_cast<IGridCell*>(*object))
                drawn->Draw(Canvas, Rect(cell.Left - 1, cell.Top - 1, cell.Right, cell.Bottom), ACol, ARow,
                            AState.testFlag(gdSelected), this);
        break;
    default:
        break;
    }
}

void TExStringGrid::drawRotatedCell(TCanvas* Canvas, int ACol, int ARow, const TCellGraphic& g, const TRect& r)
{
    TAlignment ha = taLeftJustify;
    TVAlignment va = vtaTop;
    ComputeCellAlignment(ACol, ARow, ha, va);
    const QString text = Cells(ACol, ARow);
    // A copy, since the rotation moves the starting point while r is still needed to place the
    // sort indicator.
    TRect origin = r;
    RotatedTextOrigin(origin, g.CellAngle, va, ha, text);
    // The orientation counts tenths of a degree, so an angle of 90 is set as 900. The old value is
    // put back, or later text on this canvas would come out rotated as well.
    const int oldOrientation = Canvas->Font()->Orientation();
    Canvas->Font()->SetOrientation(g.CellAngle * 10);
    Canvas->SetBkMode(TRANSPARENT);
    Canvas->TextOut(origin.Left, origin.Top, text);
    Canvas->Font()->SetOrientation(oldOrientation);
    // A rotated title draws its own text here, so it also has to add the sort indicator, near the
    // top right corner.
    if (titleRows() > 0 && ShowsSortGlyph(ACol, ARow) && p->sortSettings->Column() == ACol)
        DrawSortIndicator(Canvas, ACol, r.Right - 10, r.Top + 8, 0);
}

// Colours come from the references, with system colours as fallback. If CellBoolean is set,
// CellIndex and CellAngle hold the text colours for the filled and the empty part; otherwise each
// is the complement of its background, so a black fill gets white text.
void TExStringGrid::drawProgressCell(TCanvas* Canvas, int ACol, int ARow, const TCellGraphic& g, const TRect& r)
{
    const TControlLook& look = *p->controlLook;
    const TRect bar = Rect(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2);
    const TColor fill = refColor(g.CellBitmap, clHighlight);
    const TColor rest = refColor(g.CellIcon, clWindow);
    // ColorToRGB has to come before the inversion, because a system colour such as clHighlight is
    // an identifier and not an RGB value.
    const TColor fillText = g.CellBoolean ? TColor(g.CellIndex) : TColor(ColorToRGB(fill) ^ 0xFFFFFF);
    const TColor restText = g.CellBoolean ? TColor(g.CellAngle) : TColor(ColorToRGB(rest) ^ 0xFFFFFF);
    DrawCellProgressBar(Canvas, bar, fill, fillText, rest, restText, cellNumber(*this, ACol, ARow),
                        look.ProgressMarginX(), look.ProgressMarginY(), g.CellErrFrom, g.CellErrLen, g.CellText,
                        look.ProgressBorderColor(), false);
}

void TExStringGrid::drawLevelProgressCell(TCanvas* Canvas, int ACol, int ARow, const TCellGraphic& g, const TRect& r)
{
    const TControlLook& look = *p->controlLook;
    const TGridProgressAppearance& pa = *p->progressAppearance;
    // Besides the margins, one more pixel is left free on the right and at the bottom: a cell from
    // 0 to 100 with margin 2 gives a bar from 2 to 97.
    const TRect bar = Rect(r.Left + look.ProgressMarginX(), r.Top + look.ProgressMarginY(),
                           r.Right - look.ProgressMarginX() - 1, r.Bottom - look.ProgressMarginY() - 1);
    TLevelProgressLook lp;
    lp.Level0Color = pa.Level0Color();
    lp.Level0ColorTo = pa.Level0ColorTo();
    lp.Level1Color = pa.Level1Color();
    lp.Level1ColorTo = pa.Level1ColorTo();
    lp.Level2Color = pa.Level2Color();
    lp.Level2ColorTo = pa.Level2ColorTo();
    lp.Level3Color = pa.Level3Color();
    lp.Level3ColorTo = pa.Level3ColorTo();
    lp.Level1Perc = pa.Level1Perc();
    lp.Level2Perc = pa.Level2Perc();
    lp.ShowBorder = pa.ShowBorder();
    lp.BorderColor = pa.BorderColor();
    lp.Stacked = pa.Stacked();
    lp.ShowPercentage = pa.ShowPercentage();
    lp.CompletionSmooth = pa.CompletionSmooth();
    lp.ShowGradient = pa.ShowGradient();
    lp.Steps = pa.Steps();
    lp.CompleteFontColor = pa.CompleteFontColor();
    // Borrowed from the grid for the length of this call; lp is a local value and does not outlive
    // it.
    lp.Font = &Font();
    // Without a colour for the empty part, the bar takes the brush colour the canvas has at this
    // moment, so the cell's background must be set before.
    lp.BackgroundColor = pa.UnCompleteColor() != clNone ? pa.UnCompleteColor() : Canvas->Brush()->Color();
    int value = 0;
    cellInteger(*this, ACol, ARow, value);
    // For this kind CellErrFrom and CellErrLen hold the lower and upper limit of the range. A text
    // that is no number counts as 0.
    DrawCellLevelProgress(Canvas, bar, LevelProgressPercentage(value, g.CellErrFrom, g.CellErrLen), lp);
}

void TExStringGrid::drawCommentMark(TCanvas* Canvas, const TCellGraphic& g, const TRect& cell)
{
    const TColor lookColor = p->controlLook->CommentColor();
    // The look's colour acts as the main switch, so it is tested before the cell's own colour in
    // CellIndex is considered.
    if (lookColor == clNone)
        return;
    const TColor color = TColor(g.CellIndex) == clNone ? lookColor : TColor(g.CellIndex);
    Canvas->Pen()->SetColor(color);
    Canvas->Brush()->SetColor(color);
    // A triangle in the top right corner: for a cell with Right 100 and Top 0 its points are (93,
    // 0), (98, 0) and (98, 5).
    Canvas->Polygon({{cell.Right - 7, cell.Top}, {cell.Right - 2, cell.Top}, {cell.Right - 2, cell.Top + 5}});
    // Gives the brush the grid's colour again, so that a later fill does not come out in the
    // mark's colour. The pen keeps the mark's colour.
    Canvas->Brush()->SetColor(Color());
}

// A push button, a button with a picture or the expand chevron. The drawn
// button's offset from the cell's top-left corner goes into CellValue, where
// the mouse handling finds it.
void TExStringGrid::drawButtonCell(TCanvas* Canvas, int ACol, int ARow, TCellGraphic& g, const TRect& box,
                                   bool editable)
{
    const TControlLook& look = *p->controlLook;
    const TRect cell = CellRect(RealToDisplayCol(ACol), ARow);
    // Packs both offsets into one number: 3 pixels right and 2 down give 3 + 2 * 65536 = 131075.
    // Because this is written during painting, the position is as current as the last paint of the
    // cell.
    g.CellValue = double(box.Left - cell.Left) + 65536.0 * double(box.Top - cell.Top);
    const bool hot = p->move.hoverButton.X == RealToDisplayCol(ACol) && p->move.hoverButton.Y == ARow;
    // Pressed wins over hot, and the disabled state below replaces either. An expand button is
    // exempt from that, so it keeps its look in cells that cannot be edited.
    int state = g.CellBoolean ? ButtonStatePressed : hot ? ButtonStateHot : ButtonStateNormal;
    if (!editable && !look.NoDisabledButtonLook() && g.CellType != ctExpand)
        state = ButtonStateDisabled;
    // The grid's tones apply when the grid is flat and has a background tone; they outrank
    // FlatButton, and the classic face is the last choice.
    const bool custom = p->flat && p->tones.Background.BrushColor != clNone;
    const int style = custom ? ButtonStyleCustom : look.FlatButton() ? ButtonStyleFlat : ButtonStyleClassic;
    DrawButtonFace(Canvas, this, box, style, state, p->tones);
    // A pressed button moves its content by one pixel right and down while the face stays in
    // place.
    const int shift = g.CellBoolean ? 1 : 0;
    if (g.CellType == ctExpand) {
        const int x = box.Right + shift;
        const int y = box.Top + shift;
        Canvas->Pen()->SetColor(clBlack);
        Canvas->Pen()->SetWidth(1);
        const bool expanded = g.CellVar.toBool();
        // Both chevrons share their x positions. Expanded, the middle point is the highest (8, 5,
        // 9) and the chevron points up; collapsed, it is the lowest (5, 8, 4) and points down.
        Canvas->MoveTo(x - 10, y + (expanded ? 8 : 5));
        Canvas->LineTo(x - 7, y + (expanded ? 5 : 8));
        Canvas->LineTo(x - 3, y + (expanded ? 9 : 4));
        return;
    }
    TRect text = Rect(box.Left + 1 + shift, box.Top + shift, box.Right + shift, box.Bottom + shift);
    if (const TGraphic* glyph = g.CellType == ctBitButton ? refGraphic(g.CellBitmap) : nullptr) {
        // A glyph taller than the button starts 3 pixels below its top; otherwise it is centred,
        // so 16 in a height of 24 starts at 4.
        const int gy = glyph->Height() > box.Height() ? box.Top + 3 : box.Top + (box.Height() - glyph->Height()) / 2;
        // The glyph goes to the left edge when there is text to follow it, or when it would not
        // leave 3 pixels on both sides. Alone and small enough, it is centred.
        const bool beside = !g.CellText.isEmpty() || glyph->Width() + 6 > box.Width();
        const int gx = beside ? box.Left + 3 : box.Left + (box.Width() - glyph->Width()) / 2;
        if (const auto* b = dynamic_cast<const TBitmap*>(glyph))
            DrawTransparentPicture(Canvas, *b, gx + shift, gy + shift);
        else
            Canvas->Draw(gx + shift, gy + shift, glyph);
        // Text begins 4 pixels after the glyph: a glyph of width 16 in a button at 0 is drawn at 3
        // and the text area starts at 23.
        if (beside)
            text.Left = gx + glyph->Width() + 4 + shift;
    }
    if (g.CellText.isEmpty())
        return;
    unsigned flags = DT_CENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
    // DT_VCENTER works for a single line only, so text with a line break is wrapped from the top
    // of the button instead.
    flags |= g.CellText.contains(u'\n') || g.CellText.contains(u'\r') ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER;
    if (custom)
        Canvas->Font()->SetColor(ButtonStateTone(p->tones, state).TextColor);
    Canvas->SetBkMode(TRANSPARENT);
    DrawText(Canvas, g.CellText, text, flags);
}

void TExStringGrid::drawRating(TCanvas* Canvas, int ACol, int ARow, const TCellGraphic& g, const TRect& box)
{
    // Cuts the value to half stars: 3.7 becomes 3.5, which gives three whole stars and a half one.
    // A value above the number of stars fills them all, and a negative one leaves them all empty.
    const double value = std::trunc(cellNumber(*this, ACol, ARow) * 2) / 2;
    const int whole = static_cast<int>(std::floor(value));
    const bool half = value - whole > 0.25;
    const TColor reached = TColor(g.CellIndex);
    const TColor empty = refColor(g.CellBitmap, clSilver);
    for (int i = 0; i < g.CellAngle; ++i) {
        const int x = box.Left + i * 18;
        const TColor color = i < whole ? reached : empty;
        // A full star in the empty colour is drawn first, and the half star goes over its place;
        // in the other order the full star would cover the half.
        DrawCellShape(Canvas, x, box.Top, 16, 16, csStar, color, color);
        if (i == whole && half)
            DrawCellShape(Canvas, x, box.Top, 16, 16, csHalfStar, reached, reached);
    }
}

// The node button of a node row with its tree lines. I is the row's node
// indentation, N the indentation of one level.
void TExStringGrid::drawNodeButton(TCanvas* Canvas, int ARow, const TCellGraphic& g, const TRect& cell,
                                   TGridDrawState AState)
{
    const TCellNode& node = *p->cellNode;
    const int N = node.NodeIndent();
    const int I = RowNodeIndent(ARow);
    const bool collapsed = g.CellBoolean;
    const int midY = cell.Top + cell.Height() / 2;
    if (node.ShowTree() && ARow >= FixedRows()) {
        Canvas->Pen()->SetColor(node.TreeColor());
        Canvas->Pen()->SetWidth(1);
        // The line runs through the row's own level: with I 40 and N 20 it lies 40 - 20 + 10 + 2 =
        // 32 pixels from the cell's left edge.
        const int x = cell.Left + I - N + N / 2 + 2;
        const bool nextExists = ARow + 1 < RowCount();
        const int nextIndent = nextExists ? RowNodeIndent(ARow + 1) : 0;
        // The line continues downwards while the next row still belongs to the tree. It ends at a
        // collapsed node followed by a row with a smaller indentation, because no row at this
        // level follows directly.
        if (nextExists && nextIndent > 0 && !(collapsed && nextIndent < I)) {
            Canvas->MoveTo(x, midY);
            Canvas->LineTo(x, cell.Bottom);
        }
        // Joins the line of the row above if that row is at least as deep; a less deep row above
        // means that this one starts its level.
        if (ARow > 0 && RowNodeIndent(ARow - 1) >= I) {
            Canvas->MoveTo(x, cell.Top);
            Canvas->LineTo(x, cell.Top + 6);
        }
    }
    const int left = cell.Left + I - N / 2 - 4;
    // The colour behind the node picture's transparent parts. A brush of clNone falls back to the
    // fixed colour when there are fixed columns, else to the grid's colour, and a shown selection
    // overrides both.
    TColor background = Canvas->Brush()->Color();
    if (background == clNone)
        background = FixedCols() > 0 ? FixedColor() : Color();
    if (ShowSelection() && AState.testFlag(gdSelected))
        background = p->selectionColor != clNone ? p->selectionColor : clHighlight;
    switch (node.NodeType()) {
    case cnLeaf:
        DrawResourceBitmapTransparent(Canvas, background,
                                      Rect(left, cell.Top + (cell.Height() - 12) / 2, cell.Right, cell.Bottom),
                                      collapsed ? QStringLiteral("ESGLEAFCLOSE") : QStringLiteral("ESGLEAFOPEN"));
        return;
    case cnXP:
        DrawResourceBitmapTransparent(Canvas, background,
                                      Rect(left + 4, cell.Top + (cell.Height() - 10) / 2, cell.Right, cell.Bottom),
                                      collapsed ? QStringLiteral("XPNODEC") : QStringLiteral("XPNODEO"));
        return;
    case cnGlyph:
        // Both glyphs have to be present and filled. If one is missing, the switch is left and the
        // plain button below is drawn, so that the two states stay in one style.
        if (node.ExpandGlyph() && !node.ExpandGlyph()->Empty() && node.ContractGlyph() &&
            !node.ContractGlyph()->Empty()) {
            const TBitmap& glyph = collapsed ? *node.ContractGlyph() : *node.ExpandGlyph();
            DrawTransparentPicture(Canvas, glyph, left, cell.Top + (cell.Height() - glyph.Height()) / 2);
            return;
        }
        break;
    // Paints a raised band from the node to the right edge of the cell; the button is then drawn
    // on top of it.
    case cn3D: {
        const TRect area = Rect(left, cell.Top, cell.Right, cell.Bottom);
        Canvas->Brush()->SetColor(node.Color());
        Canvas->FillRect(area);
        drawEdge(Canvas, area, clWhite, clGray);
        break;
    }
    default:
        break;
    }
    // Shared by the kinds that did not return above. The button is 8 pixels high and centred, so a
    // row of 20 places it 6 below the top.
    const int bl = left + 4;
    const int bt = cell.Top + (cell.Height() - 8) / 2;
    Canvas->Brush()->SetColor(node.Color());
    if (node.NodeType() == cnFlat) {
        Canvas->Pen()->SetColor(node.NodeColor());
        Canvas->Rectangle(bl, bt, bl + 9, bt + 9);
        Canvas->Pen()->SetColor(node.NodeColor());
        Canvas->MoveTo(bl + 2, bt + 4);
        Canvas->LineTo(bl + 7, bt + 4);
        // The horizontal stroke alone is the minus of an open node; a collapsed one gets the
        // vertical stroke too, which makes it a plus.
        if (collapsed) {
            Canvas->MoveTo(bl + 4, bt + 2);
            Canvas->LineTo(bl + 4, bt + 7);
        }
        return;
    }
    const TRect button = Rect(bl, bt, bl + 8, bt + 8);
    Canvas->FillRect(button);
    // Swapping light and dark makes a collapsed node look raised and an open one pressed in.
    drawEdge(Canvas, button, collapsed ? clWhite : clGray, collapsed ? clGray : clWhite);
}

// A one-pixel edge: light on the left and top, dark on the right and bottom.
void TExStringGrid::drawEdge(TCanvas* Canvas, const TRect& r, TColor light, TColor dark)
{
    // One continuous path, so the order of the calls matters: the dark part starts where the light
    // one stopped, at the top right corner. LineTo leaves out its end point, which is why the last
    // stroke aims one pixel beyond the left edge; the bottom left corner thus ends up dark.
    Canvas->Pen()->SetColor(light);
    Canvas->MoveTo(r.Left, r.Bottom - 1);
    Canvas->LineTo(r.Left, r.Top);
    Canvas->LineTo(r.Right - 1, r.Top);
    Canvas->Pen()->SetColor(dark);
    Canvas->LineTo(r.Right - 1, r.Bottom - 1);
    Canvas->LineTo(r.Left - 1, r.Bottom - 1);
}
