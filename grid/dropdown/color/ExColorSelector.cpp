// The palette of colour boxes and the panel base the three colour panels share.

#include "grid/dropdown/color/ExColorSelectorPanels.h"

#include "platform/ui/paint/Canvas.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

// Keeps a palette of coloured boxes, places them in rows, paints them and turns mouse and key
// input into one selected and one hot box. UpdateLayout gives each box its rectangle and sizes the
// widget; painting, hit testing and invalidation read those rectangles, so newly loaded or
// assigned boxes stay unseen until a layout runs. Clicks, keys and SetSelectedColor meet in
// SetItemIndex, which stores the colour before it raises OnItemSelect, so that the handler can
// read SelectedColor. Hovering goes through SetItemHot and raises no event.
TExCustomColorSelectorPanel::TExCustomColorSelectorPanel(QWidget* AOwner)
    : QWidget(AOwner), platform::TControl(*this, clBtnFace)
{
    setAutoFillBackground(true);
}
TExCustomColorSelectorPanel::~TExCustomColorSelectorPanel() = default;

void TColorBoxItem::SetColor(TColor Value)
{
    if (Value == color_)
        return;
    color_ = Value;
    if (NotifyChange)
        NotifyChange();
}

// Strip position and rectangle are not copied here: TColorBoxItems::Assign sets the position
// itself, and the rectangle waits for UpdateLayout.
void TColorBoxItem::Assign(const TColorBoxItem& Source)
{
    SetColor(Source.color_);
    enabled_ = Source.enabled_;
}

TColorBoxItem* TColorBoxItems::Add()
{
    items_.push_back(std::make_unique<TColorBoxItem>());
    // OnChange is looked up when a box changes, so a handler set after Add is still called. The
    // lambda keeps the collection's address, so the collection must stay where it is while its
    // boxes live.
    items_.back()->NotifyChange = [this] {
        if (OnChange)
            OnChange(nullptr);
    };
    // The collection keeps ownership. The pointer survives further Add calls, since the vector
    // holds pointers to the boxes, but not Clear.
    return items_.back().get();
}

void TColorBoxItems::Assign(const TColorBoxItems& Source)
{
    // Without this test Clear would empty the source before it is copied.
    if (&Source == this)
        return;
    Clear();
    for (const auto& item : Source.items_) {
        TColorBoxItem* copy = Add();
        copy->Assign(*item);
        copy->SetColorBoxPos(item->ColorBoxPos());
    }
}

namespace {

// Ten per row; the first row stands alone, the five shade rows below form
// joined column strips.
constexpr TColor DefaultBoxes[6][10] = {
    {0xffffff, 0x000000, 0xe1ecee, 0x7d491f, 0xbd814f, 0x4d50c0, 0x59bb9b, 0xa26480, 0xc6ac4b, 0x4696f7},
    {0xf2f2f2, 0x7f7f7f, 0xc3d9dd, 0xdacec2, 0xf1e5db, 0xdbdcf2, 0xddf1eb, 0xece0e5, 0xf3eedb, 0xdaeafd},
    {0xd8d8d8, 0x595959, 0x97bdc4, 0xe2b38d, 0xe4ccb8, 0xb7b9e5, 0xbce3d7, 0xd9c1cc, 0xe8ddb7, 0xb5d5fb},
    {0xbfbfbf, 0x3f3f3f, 0x538993, 0xd48d54, 0xd7b395, 0x9496d9, 0x9bd6c3, 0xc7a2b2, 0xdccd92, 0x8fc0fa},
    {0xa5a5a5, 0x262626, 0x294449, 0x5d3617, 0x926036, 0x343795, 0x3c9276, 0x7a495f, 0x9b8531, 0x096ce3},
    {0x7f7f7f, 0x0c0c0c, 0x101b1d, 0x3e240f, 0x614024, 0x232463, 0x28614f, 0x51313f, 0x675820, 0x064897},
};
// Indexed by the row number of DefaultBoxes, so both tables must keep the same number of rows.
constexpr TItemPos DefaultRowPos[6] = {ipStandAlone, ipTop, ipMiddle, ipMiddle, ipMiddle, ipBottom};

}  // namespace

TCustomColorSelector::TCustomColorSelector(QWidget* AOwner) : TExCustomColorSelectorPanel(AOwner)
{
    setMouseTracking(true);
    SetItemColorStyle(scOffice2007);
}
TCustomColorSelector::~TCustomColorSelector() = default;

// Fills the items without placing them: the new rectangles are all -1, which DrawItem skips, until
// UpdateLayout is called.
void TCustomColorSelector::LoadDefaultBoxes()
{
    items_.Clear();
    for (int row = 0; row < 6; ++row)
        for (TColor color : DefaultBoxes[row]) {
            TColorBoxItem* box = items_.Add();
            box->SetColor(color);
            box->SetColorBoxPos(DefaultRowPos[row]);
        }
}

// Like the three setters below, lays out again on a real change alone; storing the present value
// leaves the rectangles as they are.
void TCustomColorSelector::SetColumns(int Value)
{
    if (Value != columns_) {
        columns_ = Value;
        UpdateLayout();
    }
}
void TCustomColorSelector::SetColumnGap(int Value)
{
    if (Value != columnGap_) {
        columnGap_ = Value;
        UpdateLayout();
    }
}
void TCustomColorSelector::SetColorBoxWidth(int Value)
{
    if (Value != boxWidth_) {
        boxWidth_ = Value;
        UpdateLayout();
    }
}
void TCustomColorSelector::SetColorBoxHeight(int Value)
{
    if (Value != boxHeight_) {
        boxHeight_ = Value;
        UpdateLayout();
    }
}

void TCustomColorSelector::SetItemColorStyle(TSelectionColorStyle Value)
{
    if (Value == colorStyle_)
        return;
    colorStyle_ = Value;
    // A style other than scCustom brings back the default border colours; scCustom keeps whatever
    // colours are set.
    if (Value != scCustom)
        appearance_ = TColorBoxAppearance();
}

TRect TCustomColorSelector::GetItemArea() const
{
    return TRect{offSetX_, offSetY_, width() - offSetX_, height() - offSetY_};
}

TSize TCustomColorSelector::GetItemSize() const { return TSize{boxWidth_, boxHeight_}; }

// With the default boxes and sizes, x runs from 4 in steps of 16 to 148, and the rows start at y =
// 4, 20, 32, 44, 56 and 68. The widget becomes 148 + 12 + 4 + 1 = 165 wide and 68 + 12 + 4 = 84
// high.
void TCustomColorSelector::UpdateLayout()
{
    if (items_.Count() == 0) {
        resize(100, 50);
        return;
    }
    // Done before the boxes move, because it invalidates the hot box at its old rectangle.
    SetItemHot(-1);
    const TSize size = GetItemSize();
    const TRect area = GetItemArea();
    const int x0 = area.Left, y0 = area.Top;
    int x = x0, y = y0, column = 0, largestX = 0;
    bool rowGap = false;
    for (int i = 0; i < items_.Count(); ++i) {
        TColorBoxItem* box = items_.GetItem(i);
        box->SetRect(TRect{x, y, x + size.cx, y + size.cy});
        ++column;
        // Leaves before the wrap, so that y still names the last row when the height is worked
        // out, even if that row is full.
        if (i == items_.Count() - 1)
            break;
        // One stand-alone box is enough to set its whole row apart from the next; rows of joined
        // boxes follow without a gap, or the strips would break.
        if (box->ColorBoxPos() == ipStandAlone)
            rowGap = true;
        if (column >= columns_) {
            largestX = std::max(largestX, x);
            x = x0;
            y += size.cy + (rowGap ? columnGap_ : 0);
            rowGap = false;
            column = 0;
        } else {
            x += size.cx + columnGap_;
        }
    }
    // Counts a last row that ended before the wrap. The extra pixel in the width below makes room
    // for outlines drawn along a box's right coordinate.
    largestX = std::max(largestX, x);
    resize(largestX + size.cx + x0 + 1, y + size.cy + y0);
    update();
}

TRect TCustomColorSelector::GetItemRect(int Index) const
{
    return valid(Index) ? items_.GetItem(Index)->Rect() : TRect{-1, -1, -1, -1};
}

// Right and bottom edges are exclusive, so where two boxes of a strip meet, the shared line
// belongs to the lower one. Gaps and boxes not yet laid out give -1.
int TCustomColorSelector::ItemAtPos(int X, int Y) const
{
    for (int i = 0; i < items_.Count(); ++i) {
        const TRect r = items_.GetItem(i)->Rect();
        if (X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom)
            return i;
    }
    return -1;
}

void TCustomColorSelector::InvalidateItem(int Index)
{
    // SetItemHot passes -1 for "no box", so a bad index has to be harmless here.
    if (!valid(Index))
        return;
    const TRect r = items_.GetItem(Index)->Rect();
    // The bottom strip's right edge reaches one pixel further down.
    update(r.Left, r.Top, r.Width() + 1, r.Height() + 2);
}

void TCustomColorSelector::DrawItem(int Index, TCanvas* Canvas)
{
    if (!valid(Index) || !Canvas)
        return;
    const TColorBoxItem& box = *items_.GetItem(Index);
    TRect r = box.Rect();
    if (r.Left == -1 && r.Top == -1 && r.Right == -1 && r.Bottom == -1)
        return;
    TColor border = appearance_.BorderColor, inner = clNone;
    bool emphasis = false;
    if (Index == itemHot_) {
        border = appearance_.OuterBorderColorHot;
        inner = appearance_.InnerBorderColorHot;
        emphasis = true;
    }
    // Tested after the hot state, so a box that is both hot and selected shows the selected
    // colours.
    if (Index == itemIndex_) {
        border = appearance_.OuterBorderColorSelected;
        inner = appearance_.InnerBorderColorSelected;
        emphasis = true;
    }
    if (box.Color() != clNone) {
        Canvas->Pen()->SetColor(box.Color());
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(box.Color());
        Canvas->Rectangle(r);
    }
    if (emphasis) {
        Canvas->Brush()->SetStyle(bsClear);
        if (border != clNone) {
            Canvas->Pen()->SetColor(border);
            Canvas->Rectangle(r);
            // Shrinks by one pixel so that the inner border lies inside the outer one; with no
            // outer border the inner one takes its place on the edge.
            r = TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
        }
        if (inner != clNone) {
            Canvas->Pen()->SetColor(inner);
            Canvas->Rectangle(r);
        }
        // An emphasised box has a full frame on four sides, even in the middle of a strip, so the
        // strip outline is left out.
        return;
    }
    Canvas->Pen()->SetColor(appearance_.BorderColor);
    const int L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
    switch (box.ColorBoxPos()) {
    case ipStandAlone:
        Canvas->Polyline({{L, B}, {L, T}, {R, T}, {R, B}, {L, B}});
        break;
    case ipTop:
        Canvas->Polyline({{L, B}, {L, T}, {R, T}, {R, B}});
        break;
    // Sides alone: a horizontal line here would cut the column strip between its top and bottom
    // boxes.
    case ipMiddle:
        Canvas->Polyline({{L, T}, {L, B}});
        Canvas->Polyline({{R, T}, {R, B}});
        break;
    case ipBottom:
        Canvas->Polyline({{L, T}, {L, B}, {R, B}});
        Canvas->Polyline({{R, T}, {R, B + 1}});
        break;
    }
}

void TCustomColorSelector::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    TCanvas canvas(&painter);
    for (int i = 0; i < items_.Count(); ++i)
        DrawItem(i, &canvas);
}

// A disabled box leaves the selection as it was. Index -1 removes the mark but keeps
// selectedColor_, which lets SetSelectedColor hold a colour the palette lacks. Choosing the
// selected box again still raises OnItemSelect.
void TCustomColorSelector::SetItemIndex(int Index)
{
    if (valid(Index) && !items_.GetItem(Index)->Enabled())
        return;
    if (itemIndex_ >= 0 && Index != itemIndex_) {
        const int old = itemIndex_;
        itemIndex_ = -1;
        InvalidateItem(old);
    }
    itemIndex_ = Index;
    if (Index < 0 || !valid(Index))
        return;
    selectedColor_ = items_.GetItem(Index)->Color();
    InvalidateItem(Index);
    if (OnItemSelect)
        OnItemSelect(this);
}

void TCustomColorSelector::SetItemHot(int Index)
{
    if (Index == itemHot_ || (valid(Index) && !items_.GetItem(Index)->Enabled()))
        return;
    const int old = itemHot_;
    itemHot_ = Index;
    InvalidateItem(old);
    InvalidateItem(Index);
}

// The first box of the colour wins: 0x7f7f7f stands at 11 and at 50 in the default boxes, and 11
// is marked. Selecting the match goes through SetItemIndex and so raises OnItemSelect, as a click
// does.
void TCustomColorSelector::SetSelectedColor(TColor Value)
{
    if (Value == selectedColor_)
        return;
    selectedColor_ = Value;
    if (Value != clNone)
        for (int i = 0; i < items_.Count(); ++i)
            if (items_.GetItem(i)->Color() == Value) {
                SetItemIndex(i);
                return;
            }
    SetItemIndex(-1);
}

void TCustomColorSelector::SelectFirst()
{
    if (items_.Count() > 0)
        SetItemIndex(0);
}
void TCustomColorSelector::SelectLast()
{
    if (items_.Count() > 0)
        SetItemIndex(items_.Count() - 1);
}
void TCustomColorSelector::SelectNext()
{
    // With nothing selected the index is -1, so the first step selects box 0.
    if (itemIndex_ + 1 < items_.Count())
        SetItemIndex(itemIndex_ + 1);
}
void TCustomColorSelector::SelectPrevious()
{
    if (itemIndex_ - 1 >= 0)
        SetItemIndex(itemIndex_ - 1);
}
void TCustomColorSelector::HotNext()
{
    if (itemHot_ + 1 < items_.Count())
        SetItemHot(itemHot_ + 1);
}
void TCustomColorSelector::HotPrevious()
{
    if (itemHot_ - 1 >= 0)
        SetItemHot(itemHot_ - 1);
}

void TCustomColorSelector::HandleKey(Word Key, bool EditorEnabled, bool DroppedDown)
{
    if (!isEnabled() || Key < VK_PRIOR || Key > VK_DOWN)
        return;
    switch (Key) {
    case VK_PRIOR:
    case VK_HOME:
        SelectFirst();
        break;
    case VK_NEXT:
    case VK_END:
        SelectLast();
        break;
    case VK_LEFT:
    case VK_RIGHT:
        // With an enabled editor and the pop-up closed, left and right are not used here.
        if (!EditorEnabled || DroppedDown)
            Key == VK_LEFT ? SelectPrevious() : SelectNext();
        break;
    case VK_UP:
    case VK_DOWN:
        if (!DroppedDown) {
            Key == VK_UP ? SelectPrevious() : SelectNext();
            break;
        }
        if (itemIndex_ < 0) {
            if (items_.Count() > 0)
                SetItemIndex(0);
        } else {
            // One row up or down in the same column: with ten columns, down from 3 gives 13, while
            // up from 3 gives -7, which is not valid and leaves the selection alone.
            const int to = itemIndex_ + (Key == VK_UP ? -columns_ : columns_);
            if (valid(to))
                SetItemIndex(to);
        }
        break;
    default:
        break;
    }
}

void TCustomColorSelector::mouseMoveEvent(QMouseEvent* e)
{
    QWidget::mouseMoveEvent(e);
    const int index = ItemAtPos(e->pos().x(), e->pos().y());
    if (index >= 0 && items_.GetItem(index)->Enabled())
        SetItemHot(index);
    else
        SetItemHot(-1);
}

void TCustomColorSelector::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    SetItemHot(-1);
}

void TCustomColorSelector::mousePressEvent(QMouseEvent* e)
{
    QWidget::mousePressEvent(e);
    const int index = ItemAtPos(e->pos().x(), e->pos().y());
    // The test for -1 keeps a click in a gap from clearing the selection.
    if (index >= 0 && items_.GetItem(index)->Enabled())
        SetItemIndex(index);
}
