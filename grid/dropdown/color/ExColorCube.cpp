// The honeycomb of 127 hexagonal colour cells.

#include "grid/dropdown/color/ExColorSelectorPanels.h"

#include "platform/ui/paint/Canvas.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QToolTip>

namespace {

// Rows of 7 to 13 and back to 7 cells, numbered from 1 row by row.
constexpr int RowCells[13] = {7, 8, 9, 10, 11, 12, 13, 12, 11, 10, 9, 8, 7};
// Entry i colours cell i + 1, since cells count from 1. The order follows RowCells, whose thirteen
// rows add up to 127, so a change to either array must keep that sum. Red is the low byte, as
// GetRValue reads it.
constexpr TColor CubeColors[127] = {
    0x663300, 0x996633, 0xcc6633, 0x993300, 0x990000, 0xcc0000, 0x660000,
    0x666600, 0x996600, 0xcc9900, 0xcc6600, 0xcc3300, 0xff0000, 0xff3333, 0x993333,
    0x808000, 0x999900, 0xcccc33, 0xffcc00, 0xff9900, 0xff6600, 0xff6633, 0xcc3333, 0x996666,
    0x669933, 0x99cc00, 0xccff00, 0xffff00, 0xffcc33, 0xff9933, 0xff9966, 0xff6666, 0xff0066, 0xcc0066,
    0x339933, 0x66cc00, 0x99ff00, 0xccff66, 0xffff66, 0xffcc66, 0xffcc99, 0xff9999, 0xff6699, 0xff3399, 0xff0099,
    0x006600, 0x00cc00, 0x00ff00, 0x99ff66, 0xccff99, 0xffffcc, 0xffeccc, 0xffcccc, 0xff99cc, 0xff66cc, 0xff00cc,
    0xcc0099,
    0x003300, 0x008000, 0x33cc33, 0x66ff66, 0x99ff99, 0xccffcc, 0xffffff, 0xffccff, 0xff99ff, 0xff66ff, 0xff00ff,
    0xcc00cc, 0x660066,
    0x006633, 0x009900, 0x33ff66, 0x66ff99, 0x99ffcc, 0xccffff, 0xccccff, 0xcc99ff, 0xcc66ff, 0xcc33ff, 0x9900cc,
    0x800080,
    0x003333, 0x009966, 0x33ff99, 0x66ffcc, 0x99ffff, 0x99ccff, 0x9999ff, 0x9966ff, 0x9933ff, 0x9933cc, 0x990099,
    0x336666, 0x00cc99, 0x33ffcc, 0x66ffff, 0x66ccff, 0x6699ff, 0x807cff, 0x6600ff, 0x9300d6, 0x663399,
    0x008080, 0x00cccc, 0x00ffff, 0x00ccff, 0x3399ff, 0x0066ff, 0x5050ff, 0x6600cc, 0x330066,
    0x336699, 0x0099cc, 0x0099ff, 0x0066cc, 0x0033ff, 0x0000ff, 0x0000cc, 0x330099,
    0x003366, 0x006699, 0x0033cc, 0x003399, 0x000099, 0x000080, 0x2100a5,
};

// w is half the width and h a quarter of the height. With 6 and 3 the hexagon spans X - 6 to X + 6
// and Y - 6 to Y + 6, with a point at the top and the bottom.
void drawHexagon(TCanvas& Canvas, int X, int Y, int w, int h)
{
    Canvas.Polygon({{X - w, Y - h}, {X, Y - 2 * h}, {X + w, Y - h}, {X + w, Y + h}, {X, Y + 2 * h}, {X - w, Y + h}});
}

bool validCell(int Number) { return Number >= 1 && Number <= 127; }

}  // namespace

// Mouse tracking brings move events while no button is held, which the hot cell and the colour
// hint depend on. The cells are laid out here, so SetSelectedColor can search them before the
// panel is first shown.
TExColorCubePanel::TExColorCubePanel(QWidget* AOwner) : TExCustomColorSelectorPanel(AOwner)
{
    setMouseTracking(true);
    InitializeCube();
    SetShowRGBHint(true);
}
TExColorCubePanel::~TExColorCubePanel() = default;

// Rows lie 10 pixels apart and cells 12 apart, the width of one hexagon. Each longer row starts 6
// further left: row 1 at x = 55, row 7 at 19, and row 13 is back at 55. cells_ is indexed from 1,
// so it needs room for index 127.
void TExColorCubePanel::InitializeCube()
{
    cubeSize_ = TSize{6, 3};
    int number = 1;
    for (int r = 1; r <= 13; ++r) {
        const int y = 20 + 10 * (r - 1);
        const int firstX = r <= 7 ? 55 - 6 * (r - 1) : 19 + 6 * (r - 7);
        for (int c = 0; c < RowCells[r - 1]; ++c, ++number)
            cells_[size_t(number)] = TCubeCell{firstX + 12 * c, y, CubeColors[number - 1]};
    }
}

// The fixed size leaves equal margins: the widest row has centres from x = 19 to 163 in 182
// pixels, the rows run from y = 20 to 140 in 160.
void TExColorCubePanel::ResetHot()
{
    hotIndex_ = -1;
    resize(182, 160);
    update();
}

// A hit is a point at most 6 pixels from a centre, compared in squares. Midway between two cells
// of a row both match and the lower number wins. The corners lie outside: an offset of (6, 3)
// gives 45, more than 36, so the answer there can be -1.
int TExColorCubePanel::CellAtPoint(int X, int Y) const
{
    for (int n = 1; n <= 127; ++n) {
        const int dx = cells_[size_t(n)].X - X, dy = cells_[size_t(n)].Y - Y;
        if (dx * dx + dy * dy <= 36)
            return n;
    }
    return -1;
}

// The first cell with exactly this colour is marked. A colour the cube lacks is still kept as the
// value, with index -1 and no outline. OnSelect is not called, so the owner can hand over a value
// without a callback.
void TExColorCubePanel::SetSelectedColor(TColor Value)
{
    selectedColor_ = Value;
    selectedIndex_ = -1;
    for (int n = 1; n <= 127; ++n)
        if (cells_[size_t(n)].Color == Value) {
            selectedIndex_ = n;
            break;
        }
}

void TExColorCubePanel::SetShowRGBHint(bool Value)
{
    showRGBHint_ = Value;
    SetShowHint(Value);
}

void TExColorCubePanel::drawCell(TCanvas& Canvas, int Number) const
{
    if (!validCell(Number))
        return;
    const TCubeCell& cell = cells_[size_t(Number)];
    Canvas.Pen()->SetColor(cell.Color);
    Canvas.Brush()->SetStyle(bsSolid);
    Canvas.Brush()->SetColor(cell.Color);
    drawHexagon(Canvas, cell.X, cell.Y, cubeSize_.cx, cubeSize_.cy);
    // The outline is a coloured ring with a white one inside it. Its half width of 5 stays clear
    // of the column X + 6 shared with the right-hand neighbour, which is painted later.
    const auto outline = [&](TColor Outer) {
        Canvas.Brush()->SetStyle(bsClear);
        Canvas.Pen()->SetColor(Outer);
        drawHexagon(Canvas, cell.X, cell.Y, 5, 3);
        Canvas.Pen()->SetColor(clWhite);
        drawHexagon(Canvas, cell.X, cell.Y, 4, 2);
    };
    if (Number == hotIndex_)
        outline(clRed);
    // Tested after the hot cell, so a cell that is both hot and selected ends up with the black
    // ring.
    if (Number == selectedIndex_)
        outline(clBlack);
}

void TExColorCubePanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    TCanvas canvas(&painter);
    for (int n = 1; n <= 127; ++n)
        drawCell(canvas, n);
}

void TExColorCubePanel::mouseMoveEvent(QMouseEvent* e)
{
    QWidget::mouseMoveEvent(e);
    const int cell = CellAtPoint(e->pos().x(), e->pos().y());
    if (cell < 0) {
        if (showRGBHint_) {
            SetHint(QString());
            QToolTip::hideText();
        }
        return;
    }
    if (cell == hotIndex_)
        return;
    hotIndex_ = cell;
    update();
    if (showRGBHint_) {
        const TColor c = cells_[size_t(cell)].Color;
        SetHint(QStringLiteral("Red: %1,  Green: %2,  Blue: %3").arg(GetRValue(c)).arg(GetGValue(c)).arg(GetBValue(c)));
        // Takes down a tip that still shows the previous cell's values.
        QToolTip::hideText();
    }
}

void TExColorCubePanel::mousePressEvent(QMouseEvent* e)
{
    QWidget::mousePressEvent(e);
    const int cell = CellAtPoint(e->pos().x(), e->pos().y());
    if (cell < 0)
        return;
    // Index and colour are stored before OnSelect, because the handler reads SelectedColor() and
    // may close the pop-up. Any mouse button selects.
    selectedIndex_ = cell;
    selectedColor_ = cells_[size_t(cell)].Color;
    update();
    if (OnSelect)
        OnSelect(this);
}

void TExColorCubePanel::mouseReleaseEvent(QMouseEvent* e)
{
    QWidget::mouseReleaseEvent(e);
    if (FOnShouldHide)
        FOnShouldHide(this);
}
