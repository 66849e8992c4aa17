/*
 * Lays captioned pictures or colour boxes out in a grid of equal cells, paints them and keeps one
 * selected and one hot index. The scroll area owns the item list, the look and the settings; the
 * panel inside it reads them through its owner and holds the indexes and the last layout. A
 * changed item value travels from the item to its list and on to UpdateLayout, which gives the
 * items the rectangles that painting, hit testing and scrolling use. Adding or deleting items
 * raises no notice, so a caller has to follow with UpdateSelectorPanel. Selections travel the
 * other way, from panel to scroll area to listener.
 */
#include "grid/dropdown/items/ItemSelector.h"

#include "grid/dropdown/base/DropDownPaint.h"
#include "grid/dropdown/items/ItemPopups.h"
#include "grid/foundation/markup/EsgHTMLEUtil.h"
#include "grid/foundation/objects/ExObjLists.h"
#include "grid/foundation/styles/ExUtilPaint.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/picture/Graphic.h"
#include "platform/picture/ImageList.h"
#include "platform/ui/controls/InputTypes.h"
#include "platform/picture/Picture.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/Font.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolTip>

// --- items ---------------------------------------------------------------------------

TSelectorItem::TSelectorItem() : image_(std::make_unique<TPicture>()) {}
TSelectorItem::~TSelectorItem() = default;

// The list sets NotifyChange when it inserts the item; an item outside a list has no callback and
// changes silently.
void TSelectorItem::changed()
{
    if (NotifyChange)
        NotifyChange();
}

void TSelectorItem::SetCaption(const QString& Value)
{
    if (Value == caption_)
        return;
    caption_ = Value;
    changed();
}

void TSelectorItem::SetColor(TColor Value)
{
    if (Value == color_)
        return;
    color_ = Value;
    changed();
}

void TSelectorItem::SetImageIndex(int Value)
{
    if (Value == imageIndex_)
        return;
    imageIndex_ = Value;
    changed();
}

// Raises no change notice, unlike the caption, colour and image index; a new picture size counts
// at the next layout.
void TSelectorItem::SetImage(const TPicture* Value) { image_->Assign(Value); }

void TSelectorItem::Assign(const TObject* Source)
{
    // The cast also yields null for a null source, which is therefore ignored like a source of
    // another type.
    const auto* s = dynamic_cast<const TSelectorItem*>(Source);
    if (!s || s == this)
        return;
    // These three go through their setters and may each raise a notice before the picture, the
    // enabled state and the hint are copied. The cell rectangle is left alone, as it belongs to
    // the layout of the list the item is in.
    SetCaption(s->caption_);
    SetColor(s->color_);
    SetImageIndex(s->imageIndex_);
    image_->Assign(s->image_.get());
    enabled_ = s->enabled_;
    hint_ = s->hint_;
}

TSelectorItems::TSelectorItems(TExCustomItemSelector* AOwner) : owner_(AOwner) {}
TSelectorItems::~TSelectorItems() = default;

TSelectorItem* TSelectorItems::Add() { return Insert(Count()); }

// Index may equal Count, which appends. The list owns the item; the returned pointer is good until
// the item is deleted or the list is cleared or assigned to. The item's callback holds the address
// of this list, so the list must stay where it is while it has items.
TSelectorItem* TSelectorItems::Insert(int Index)
{
    if (Index < 0 || Index > Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    auto item = std::make_unique<TSelectorItem>();
    item->NotifyChange = [this] { DoChange(); };
    TSelectorItem* raw = item.get();
    items_.insert(items_.begin() + Index, std::move(item));
    return raw;
}

void TSelectorItems::Delete(int Index)
{
    // Called for its range check alone: it throws before erase could be given an iterator outside
    // the vector.
    GetItem(Index);
    items_.erase(items_.begin() + Index);
}

void TSelectorItems::Clear() { items_.clear(); }

TSelectorItem* TSelectorItems::GetItem(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return items_[size_t(Index)].get();
}

void TSelectorItems::SetItem(int Index, const TSelectorItem* Value) { GetItem(Index)->Assign(Value); }

void TSelectorItems::Assign(const TSelectorItems& Source)
{
    // Without this test, clearing the list would destroy the very items about to be copied.
    if (&Source == this)
        return;
    // Each copied item can raise up to three notices, each of which would cost a full layout.
    // Inside the update they are merely remembered, so copying 50 items leads to one layout
    // instead of as many as 150.
    BeginUpdate();
    items_.clear();
    for (int i = 0; i < Source.Count(); ++i)
        Add()->Assign(Source.GetItem(i));
    // Marks the list as changed even when the source is empty and no item raised a notice;
    // EndUpdate then passes the single notice on.
    DoChange();
    EndUpdate();
}

void TSelectorItems::DoChange()
{
    // During an update the notice is only noted down; the outermost EndUpdate delivers it.
    if (updating_ > 0) {
        changed_ = true;
        return;
    }
    if (OnChange)
        OnChange(this);
}

void TSelectorItems::EndUpdate()
{
    // A call without an open update is ignored, and an inner EndUpdate of a nested pair only
    // lowers the count.
    if (updating_ == 0 || --updating_ > 0 || !changed_)
        return;
    // Cleared before the notice goes out, so that an update begun by the handler starts with a
    // clean mark.
    changed_ = false;
    DoChange();
}

// --- item look ------------------------------------------------------------------------

TItemAppearance::TItemAppearance(TObject* AOwner) : owner_(AOwner), font_(std::make_unique<TFont>())
{
    font_->SetName(QStringLiteral("Tahoma"));
    SetColorStyle(scOffice2007);
}

TItemAppearance::~TItemAppearance() = default;

void TItemAppearance::SetFont(const TFont* Value)
{
    if (Value)
        font_->Assign(*Value);
}

void TItemAppearance::SetColorStyle(TSelectionColorStyle Style)
{
    if (Style == colorStyle_)
        return;
    colorStyle_ = Style;
    struct Row {
        TColor hot, hotTo, mirrorHot, mirrorHotTo, top, bottom, border, edge, selected, selectedTo, mirrorSelected,
            mirrorSelectedTo;
    };
    // The rows must stand in the order of the styles that start at scOffice2007, because the
    // style's distance from it is the row number. The values within a row follow the fields of
    // Row.
    static const Row rows[] = {
        {0xD7FFFD, 0x58D4FC, 0x58D4FC, 0xB3F1FC, 0xF4FEFF, 0xCAF8FF, 0x8DD7D3, 0xC3D9DF, 0xA6FFFB, 0x04B9F4, 0x15C1FB,
         0x68E3F9},
        {0xFDF8F1, 0xFCEFD5, clNone, clNone, 0xFDFBF6, 0xFDF5E7, 0xFDDE99, 0xFCEDCB, 0xFAEEDE, 0xFAE3B4, clNone,
         clNone},
        {0xFCEBDC, 0xFCDBC1, clNone, clNone, 0xFDF4EB, 0xFDEADB, 0xCEA27D, 0xE0C5AE, 0xF9D8B9, 0xFBCAA2, clNone,
         clNone},
    };
    // The custom style has no row: the colours in effect stay and can be changed one by one.
    if (Style == scCustom)
        return;
    const Row& r = rows[int(Style) - int(scOffice2007)];
    colorHot_ = r.hot;
    colorHotTo_ = r.hotTo;
    colorMirrorHot_ = r.mirrorHot;
    colorMirrorHotTo_ = r.mirrorHotTo;
    borderColorTop_ = r.top;
    borderColorBottom_ = r.bottom;
    borderColor_ = r.border;
    edgeColor_ = r.edge;
    colorSelected_ = r.selected;
    colorSelectedTo_ = r.selectedTo;
    colorMirrorSelected_ = r.mirrorSelected;
    colorMirrorSelectedTo_ = r.mirrorSelectedTo;
}

void TItemAppearance::Assign(const TObject* Source)
{
    const auto* s = dynamic_cast<const TItemAppearance*>(Source);
    if (!s || s == this)
        return;
    colorHot_ = s->colorHot_;
    colorHotTo_ = s->colorHotTo_;
    colorMirrorHot_ = s->colorMirrorHot_;
    colorMirrorHotTo_ = s->colorMirrorHotTo_;
    borderColorTop_ = s->borderColorTop_;
    borderColorBottom_ = s->borderColorBottom_;
    borderColor_ = s->borderColor_;
    edgeColor_ = s->edgeColor_;
    colorSelected_ = s->colorSelected_;
    colorSelectedTo_ = s->colorSelectedTo_;
    colorMirrorSelected_ = s->colorMirrorSelected_;
    colorMirrorSelectedTo_ = s->colorMirrorSelectedTo_;
    font_->Assign(*s->font_);
    // Comes after the colours: a style that is neither scCustom nor the present one writes its row
    // over what was just copied. With scCustom or an unchanged style the copied colours stand. The
    // text and single border colours below are in no row and are copied in either case.
    SetColorStyle(s->colorStyle_);
    colorSelectedText_ = s->colorSelectedText_;
    colorHotText_ = s->colorHotText_;
    borderColorHot_ = s->borderColorHot_;
    borderColorSelected_ = s->borderColorSelected_;
}

// --- the container ----------------------------------------------------------------------

struct TExCustomItemSelector::Data {
    std::unique_ptr<TSelectorItems> items;
    TSelectorType selectorType = stImage;
    TItemLayout itemLayout = ilCaptionRight;
    int columns = 1;
    int colorBoxWidth = 14;
    int colorBoxHeight = 14;
    // Not owned; Notification clears it when the image list goes away.
    TImageList* images = nullptr;
    // The panel belongs to the viewport as a Qt child; the guarded pointer turns null if the panel
    // is destroyed first.
    QPointer<TCustomItemSelector> panel;
    std::unique_ptr<TItemAppearance> itemAppearance;
    TColor color = clWindow;
};

TExCustomItemSelector::TExCustomItemSelector(QWidget* AOwner) : QScrollArea(AOwner), d(std::make_unique<Data>())
{
    d->items = std::make_unique<TSelectorItems>(this);
    // Connected before the panel exists, which is allowed because UpdateSelectorPanel does nothing
    // without one.
    d->items->OnChange = [this](TObject*) { UpdateSelectorPanel(); };
    d->itemAppearance = std::make_unique<TItemAppearance>(this);
    // The layout decides the panel's size. A resizable widget would be stretched to the viewport,
    // and the scroll range would no longer match the grid.
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    SetColor(clWindow);
    CreateSelectorPanel();
    UpdateSelectorPanel();
}

// The data is released here, while the panel is destroyed later by the Qt base class. The panel's
// destructor must therefore not read anything through its owner.
TExCustomItemSelector::~TExCustomItemSelector() = default;

void TExCustomItemSelector::CreateSelectorPanel()
{
    if (d->panel)
        return;
    auto* panel = new TCustomItemSelector(this);
    // Passes the notice on with the scroll area as sender, and looks OnItemSelect up at each call,
    // so a listener can be set or removed at any time.
    panel->OnItemSelect = [this](TObject*) {
        if (OnItemSelect)
            OnItemSelect(this);
    };
    d->panel = panel;
    setWidget(panel);
}

TSelectorItems* TExCustomItemSelector::Items() const { return d->items.get(); }
void TExCustomItemSelector::SetItems(const TSelectorItems* Value)
{
    if (Value)
        d->items->Assign(*Value);
}
TSelectorType TExCustomItemSelector::SelectorType() const { return d->selectorType; }
void TExCustomItemSelector::SetSelectorType(TSelectorType Value)
{
    d->selectorType = Value;
    UpdateSelectorPanel();
}
TItemLayout TExCustomItemSelector::ItemLayout() const { return d->itemLayout; }
// Stored without a new layout; the cell size takes it up the next time the panel is laid out.
void TExCustomItemSelector::SetItemLayout(TItemLayout Value) { d->itemLayout = Value; }
int TExCustomItemSelector::Columns() const { return d->columns; }
void TExCustomItemSelector::SetColumns(int Value)
{
    // Zero and negative values are ignored, as a row in the layout ends when its item count equals
    // Columns.
    if (Value <= 0 || Value == d->columns)
        return;
    d->columns = Value;
    UpdateSelectorPanel();
}
int TExCustomItemSelector::ColorBoxWidth() const { return d->colorBoxWidth; }
void TExCustomItemSelector::SetColorBoxWidth(int Value)
{
    d->colorBoxWidth = Value;
    UpdateSelectorPanel();
}
int TExCustomItemSelector::ColorBoxHeight() const { return d->colorBoxHeight; }
void TExCustomItemSelector::SetColorBoxHeight(int Value)
{
    d->colorBoxHeight = Value;
    UpdateSelectorPanel();
}
TImageList* TExCustomItemSelector::Images() const { return d->images; }
void TExCustomItemSelector::SetImages(TImageList* Value)
{
    if (Value == d->images)
        return;
    d->images = Value;
    UpdateSelectorPanel();
}
TItemAppearance* TExCustomItemSelector::ItemAppearance() const { return d->itemAppearance.get(); }
void TExCustomItemSelector::SetItemAppearance(const TItemAppearance* Value) { d->itemAppearance->Assign(Value); }
TColor TExCustomItemSelector::Color() const { return d->color; }
void TExCustomItemSelector::SetColor(TColor Value)
{
    // The colour is used twice: the panel fills its own area with it, and the viewport's palette
    // covers the area the panel does not reach.
    d->color = Value;
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Window, ToQColor(Value));
    viewport()->setPalette(p);
    viewport()->setAutoFillBackground(true);
    if (d->panel)
        d->panel->update();
}
TCustomItemSelector* TExCustomItemSelector::ItemSelectorPanel() const { return d->panel; }

int TExCustomItemSelector::ItemIndex() const { return d->panel ? d->panel->ItemIndex() : -1; }
void TExCustomItemSelector::SetItemIndex(int Value)
{
    if (!d->panel)
        return;
    d->panel->SetItemIndex(Value);
    // Scrolls to the index the panel ended on, not to Value, since the panel refuses disabled
    // items and values past the end.
    ScrollItemInView(d->panel->ItemIndex());
}
int TExCustomItemSelector::ItemHot() const { return d->panel ? d->panel->ItemHot() : -1; }

void TExCustomItemSelector::UpdateSelectorPanel()
{
    if (d->panel)
        d->panel->UpdateLayout();
}

// Makes a container method that forwards to the panel method of the same name and then scrolls to
// where the step ended. Index names the getter to read afterwards: ItemIndex for selection steps,
// ItemHot for hot steps. When the panel refused the step, this is the old item.
#define SELECTOR_STEP(Name, Index)        \
    void TExCustomItemSelector::Name()    \
    {                                     \
        if (!d->panel)                    \
            return;                       \
        d->panel->Name();                 \
        ScrollItemInView(d->panel->Index()); \
    }
SELECTOR_STEP(SelectFirst, ItemIndex)
SELECTOR_STEP(SelectLast, ItemIndex)
SELECTOR_STEP(SelectNext, ItemIndex)
SELECTOR_STEP(SelectPrevious, ItemIndex)
SELECTOR_STEP(HotNext, ItemHot)
SELECTOR_STEP(HotPrevious, ItemHot)
#undef SELECTOR_STEP

bool TExCustomItemSelector::LookupItem(const QString& S) { return d->panel && d->panel->LookupItem(S); }

// Counts whole rows times columns, taking the first cell's height for all, as the layout makes
// cells equal. A height of 200 with cells 22 high and 3 columns gives 9 * 3 = 27; with the
// horizontal bar shown it is 180 / 22 = 8 rows, so 24. Before the first layout the cell height may
// be 0, which gives 0 rather than a division by zero.
int TExCustomItemSelector::GetVisibleItemCount() const
{
    if (!d->panel || d->items->Count() == 0)
        return 0;
    const int first = d->items->GetItem(0)->Rect().Height();
    if (first <= 0)
        return 0;
    int available = height();
    if (horizontalScrollBar()->isVisible())
        available -= 20;
    return available / first * d->columns;
}

void TExCustomItemSelector::ScrollItemInView(int Index)
{
    if (!d->panel || Index < 0 || Index >= d->items->Count() || !verticalScrollBar()->isVisible())
        return;
    // The scroll bar's margin is 0: the cell is taken as it is.
    const TRect cell = d->items->GetItem(Index)->Rect();
    // The mapping includes the scroll position, so a cell above the visible part has a negative
    // top.
    const QPoint top = d->panel->mapTo(viewport(), QPoint(cell.Left, cell.Top));
    const int cellTop = top.y();
    const int cellBottom = cellTop + cell.Height();
    const int clientHeight = viewport()->height();
    QScrollBar* bar = verticalScrollBar();
    // Scrolls by the least amount that shows the cell. In a viewport 100 high, a cell from 90 to
    // 112 moves the bar by 12, and one starting at -10 moves it back by 10. A cell taller than the
    // viewport is aligned at its top, so that its beginning shows.
    if (cellTop < 0)
        bar->setValue(bar->value() + cellTop);
    else if (cellBottom > clientHeight)
        bar->setValue(bar->value() + (cell.Height() > clientHeight ? cellTop : cellBottom - clientHeight));
}

TSize TExCustomItemSelector::GetPanelSize() const
{
    if (!d->panel)
        return TSize{100, 50};
    return TSize{d->panel->width(), d->panel->height()};
}

void TExCustomItemSelector::Notification(const void* Removed)
{
    // Only the addresses are compared, so Removed may point to an object already being destroyed.
    if (Removed && Removed == d->images)
        d->images = nullptr;
}

void TExCustomItemSelector::resizeEvent(QResizeEvent* e)
{
    QScrollArea::resizeEvent(e);
    if (OnResize)
        OnResize(this);
}

// Accepting the keys without the base class keeps the scroll area from scrolling by itself and
// stops them from reaching the parent widget.
void TExCustomItemSelector::keyPressEvent(QKeyEvent* e) { e->accept(); }
void TExCustomItemSelector::keyReleaseEvent(QKeyEvent* e) { e->accept(); }
// Ignored rather than accepted, so that the wheel goes on to the parent widget and the scroll area
// does not scroll on its own.
void TExCustomItemSelector::wheelEvent(QWheelEvent* e) { e->ignore(); }

// --- the panel --------------------------------------------------------------------------

struct TCustomItemSelector::Data {
    TExCustomItemSelector* owner = nullptr;
    // The selected item; -1 means none. It is independent of itemHot, and one item can be both.
    int itemIndex = -1;
    int itemHot = -1;
    // The margin around the whole grid; itemOffSetX and itemOffSetY are the margins inside each
    // cell, and captionGap separates picture and caption.
    int offSetX = 2;
    int offSetY = 2;
    int itemOffSetX = 4;
    int itemOffSetY = 4;
    int captionGap = 4;
    // The last layout: how many items it placed, in how many columns, from
    // which origin and in cells of which size. While it holds for the items,
    // the items at a place are found from it without looking at the others.
    int laidCount = 0;
    int laidColumns = 1;
    TPoint laidOrigin{0, 0};
    TSize laidSize{0, 0};
};

namespace {

TExCustomItemSelector* selectorOwner(QObject* AOwner)
{
    // Throws instead of keeping null, because the panel's getters use the owner without a test.
    // The cast works although the owner is still being constructed, as its own constructor body is
    // the one that creates the panel.
    auto* owner = dynamic_cast<TExCustomItemSelector*>(AOwner);
    if (!owner)
        throw Exception(QStringLiteral("Invalid parent"));
    return owner;
}

// A scratch canvas for measuring outside a paint.
struct MeasureCanvas {
    // Must be declared before the canvas, which is given its address and so has to be built after
    // it and destroyed before it.
    QImage image{1, 1, QImage::Format_RGB32};
    TCanvas canvas{&image};
};

} // namespace

TCustomItemSelector::TCustomItemSelector(QObject* AOwner) : QWidget(nullptr), d(std::make_unique<Data>())
{
    d->owner = selectorOwner(AOwner);
    setParent(d->owner->viewport());
    // Without tracking, Qt sends move events only while a button is held, and no item would become
    // hot under a hovering pointer.
    setMouseTracking(true);
    // Tells Qt not to erase the background first, which obliges paintEvent to fill the whole area
    // it is asked for.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TCustomItemSelector::~TCustomItemSelector() = default;

TExCustomItemSelector* TCustomItemSelector::ExItemSelector() const { return d->owner; }
int TCustomItemSelector::Columns() const { return d->owner->Columns(); }
TSelectorItems* TCustomItemSelector::Items() const { return d->owner->Items(); }
TSelectorType TCustomItemSelector::SelectorType() const { return d->owner->SelectorType(); }
TItemLayout TCustomItemSelector::ItemLayout() const { return d->owner->ItemLayout(); }
TImageList* TCustomItemSelector::Images() const { return d->owner->Images(); }
TSelectionColorStyle TCustomItemSelector::ItemColorStyle() const { return d->owner->ItemAppearance()->ColorStyle(); }
TColor TCustomItemSelector::ItemColorHot() const { return d->owner->ItemAppearance()->ColorHot(); }
TColor TCustomItemSelector::ItemColorHotTo() const { return d->owner->ItemAppearance()->ColorHotTo(); }
TColor TCustomItemSelector::ItemColorSelected() const { return d->owner->ItemAppearance()->ColorSelected(); }
TColor TCustomItemSelector::ItemColorSelectedTo() const { return d->owner->ItemAppearance()->ColorSelectedTo(); }
int TCustomItemSelector::ColorBoxHeight() const { return d->owner->ColorBoxHeight(); }
int TCustomItemSelector::ColorBoxWidth() const { return d->owner->ColorBoxWidth(); }
int TCustomItemSelector::ItemIndex() const { return d->itemIndex; }
int TCustomItemSelector::ItemHot() const { return d->itemHot; }

TRect TCustomItemSelector::GetItemArea() const
{
    // UpdateLayout takes only the left and top from this, so it does not matter that the panel
    // still has its former size then.
    return TRect{d->offSetX, d->offSetY, width() - d->offSetX, height() - d->offSetY};
}

// An item's own picture goes before its image from the list, and (0, 0) means it has neither.
// drawItemContent chooses in the same order and relies on this size, so the two must be changed
// together.
TSize TCustomItemSelector::pictureSize(const TSelectorItem& Item) const
{
    if (SelectorType() == stColor)
        return TSize{ColorBoxWidth(), ColorBoxHeight()};
    if (itempopups::hasGraphic(Item.Image()))
        return TSize{Item.Image()->Width(), Item.Image()->Height()};
    if (Images() && Item.ImageIndex() >= 0)
        return TSize{Images()->Width(), Images()->Height()};
    return TSize{0, 0};
}

TSize TCustomItemSelector::GetItemSize()
{
    // A handler replaces the whole measurement; its size is taken for all cells.
    if (d->owner->OnItemSize) {
        TSize size{0, 0};
        d->owner->OnItemSize(this, size);
        return size;
    }
    // Colour boxes have one fixed size, so the loop below looks for the largest picture only in an
    // image selector.
    TSize picture = SelectorType() == stColor ? TSize{ColorBoxWidth(), ColorBoxHeight()} : TSize{0, 0};
    MeasureCanvas scratch;
    scratch.canvas.SetFont(*d->owner->ItemAppearance()->Font());
    TSize text{0, 0};
    for (int i = 0; i < Items()->Count(); ++i) {
        const TSelectorItem& item = *Items()->GetItem(i);
        if (SelectorType() == stImage) {
            const TSize own = pictureSize(item);
            picture.cx = std::max(picture.cx, own.cx);
            picture.cy = std::max(picture.cy, own.cy);
        }
        const TPoint caption =
            MeasureMarkupCaption(&scratch.canvas, item.Caption(), TRect{0, 0, 1000, 500}, Images(), false);
        text.cx = std::max(text.cx, caption.X);
        text.cy = std::max(text.cy, caption.Y);
    }
    if (text.cx > 0)
        text.cx += 4;
    // Beside each other, widths add up and the larger height counts. A 16 x 16 picture and a 50 x
    // 13 text, widened to 54, give 8 + 16 + 4 + 54 = 82 by 16 + 8 = 24. The gap is left out when
    // either part is missing.
    if (ItemLayout() == ilCaptionLeft || ItemLayout() == ilCaptionRight) {
        const int gap = picture.cx > 0 && text.cx > 0 ? d->captionGap : 0;
        return TSize{2 * d->itemOffSetX + std::max(0, picture.cx) + gap + text.cx,
                     std::max(text.cy, picture.cy) + 2 * d->itemOffSetY};
    }
    // One above the other, heights add up instead: the same picture and text give 54 + 8 = 62 by 8
    // + 16 + 4 + 13 = 41.
    const int gap = picture.cy > 0 && text.cy > 0 ? d->captionGap : 0;
    return TSize{std::max(text.cx, picture.cx) + 2 * d->itemOffSetX,
                 2 * d->itemOffSetY + std::max(0, picture.cy) + gap + text.cy};
}

void TCustomItemSelector::UpdateLayout()
{
    const int count = Items()->Count();
    if (count == 0) {
        resize(100, 50);
        return;
    }
    // A new layout can put another item under the pointer, so the hot item is dropped until the
    // mouse moves again.
    d->itemHot = -1;
    const TSize size = GetItemSize();
    const TRect area = GetItemArea();
    const int x0 = area.Left;
    const int y0 = area.Top;
    int x = x0;
    int y = y0;
    // The largest left edge of a cell so far; one cell width is added to it at the end.
    int widest = x0;
    int inRow = 0;
    for (int i = 0; i < count; ++i) {
        Items()->GetItem(i)->SetRect(TRect{x, y, x + size.cx, y + size.cy});
        widest = std::max(widest, x);
        // Leaves before moving on, so y stays on the last row used. Otherwise a full last row,
        // such as 6 items in 3 columns, would add the height of an empty row.
        if (i == count - 1)
            break;
        if (++inRow == Columns()) {
            inRow = 0;
            x = x0;
            y += size.cy;
        } else {
            x += size.cx;
        }
    }
    // Recorded for itemsBetween, which computes rows from these values only while count and
    // columns still agree with them.
    d->laidCount = count;
    d->laidColumns = Columns();
    d->laidOrigin = TPoint{x0, y0};
    d->laidSize = size;
    // Five items of 40 x 20 in 3 columns from origin 2 have left edges 2, 42 and 82 and rows at 2
    // and 22, so the panel becomes 82 + 40 + 2 = 124 by 22 + 20 + 2 = 44.
    resize(widest + size.cx + x0, y + size.cy + y0);
    update();
}

// The first and last index of the items whose rows reach from Top to Bottom:
// by the last layout while it holds, else all of them.
std::pair<int, int> TCustomItemSelector::itemsBetween(int Top, int Bottom) const
{
    const int count = Items()->Count();
    // A last index below the first makes the callers' loops run zero times.
    if (count == 0)
        return {0, -1};
    // Items were added or deleted, or the columns changed, since the last layout: the rows cannot
    // be computed, and the callers go through all items.
    if (d->laidCount != count || d->laidColumns != Columns() || d->laidSize.cy <= 0)
        return {0, count - 1};
    const int columns = std::max(1, d->laidColumns);
    // With origin 2, rows 20 high, 3 columns and 7 items, the span 25 to 45 covers rows 1 and 2,
    // hence items 3 to 6, the end being cut from 8. Positions above the grid count as row 0. Below
    // the grid the first index becomes count, past the last one, so the range is empty.
    const int firstRow = std::max(0, (Top - d->laidOrigin.Y) / d->laidSize.cy);
    const int lastRow = std::max(0, (Bottom - d->laidOrigin.Y) / d->laidSize.cy);
    return {std::min(count, firstRow * columns), std::min(count - 1, (lastRow + 1) * columns - 1)};
}

int TCustomItemSelector::ItemAtPos(int X, int Y) const
{
    const auto [first, last] = itemsBetween(Y, Y);
    for (int i = first; i <= last; ++i) {
        const TRect r = Items()->GetItem(i)->Rect();
        // Right and bottom edges are excluded, so a point on the border of two cells belongs to
        // one of them. The outer margin belongs to none and gives -1.
        if (X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom)
            return i;
    }
    return -1;
}

TRect TCustomItemSelector::GetItemRect(int Index) const
{
    if (Index < 0 || Index >= Items()->Count())
        return TRect{-1, -1, -1, -1};
    return Items()->GetItem(Index)->Rect();
}

void TCustomItemSelector::InvalidateItem(int Index)
{
    const TRect r = GetItemRect(Index);
    if (r.Left >= 0)
        update(QRect(r.Left, r.Top, r.Width(), r.Height()));
}

void TCustomItemSelector::SetItemHot(int Index)
{
    const bool inRange = Index >= 0 && Index < Items()->Count();
    // A disabled item leaves the present hot item as it is, while an index out of range clears it.
    if (Index == d->itemHot || (inRange && !Items()->GetItem(Index)->Enabled()))
        return;
    InvalidateItem(d->itemHot);
    d->itemHot = inRange ? Index : -1;
    if (d->itemHot >= 0)
        InvalidateItem(d->itemHot);
}

void TCustomItemSelector::SetItemIndex(int Value)
{
    // A negative value clears the selection without a notice. A disabled item or a value past the
    // end is refused, and the old selection stays.
    const bool inRange = Value >= 0 && Value < Items()->Count();
    if (inRange && !Items()->GetItem(Value)->Enabled())
        return;
    if (!inRange && Value >= 0)
        return;
    if (d->itemIndex >= 0 && Value != d->itemIndex)
        InvalidateItem(d->itemIndex);
    d->itemIndex = Value;
    if (Value >= 0) {
        InvalidateItem(Value);
        // Raised after the index is stored, so the listener can read it, and raised even for the
        // item already selected: a second click on it is reported too.
        if (OnItemSelect)
            OnItemSelect(this);
    }
}

void TCustomItemSelector::SelectFirst()
{
    if (Items()->Count() > 0)
        SetItemIndex(0);
}

void TCustomItemSelector::SelectLast()
{
    if (Items()->Count() > 0)
        SetItemIndex(Items()->Count() - 1);
}

void TCustomItemSelector::SelectNext()
{
    if (Items()->Count() == 0)
        return;
    // Without a selection the step takes the first item. It does not wrap at the end or skip
    // disabled items: from 2, with item 3 disabled, the selection stays at 2.
    if (d->itemIndex < 0)
        SetItemIndex(0);
    else if (d->itemIndex < Items()->Count() - 1)
        SetItemIndex(d->itemIndex + 1);
}

void TCustomItemSelector::SelectPrevious()
{
    if (Items()->Count() == 0)
        return;
    // Starts at the first item too when nothing is selected, not at the last.
    if (d->itemIndex < 0)
        SetItemIndex(0);
    else if (d->itemIndex > 0)
        SetItemIndex(d->itemIndex - 1);
}

void TCustomItemSelector::HotNext()
{
    if (Items()->Count() == 0)
        return;
    // Moves like SelectNext but changes only the highlight; OnItemSelect is not raised.
    if (d->itemHot < 0)
        SetItemHot(0);
    else if (d->itemHot < Items()->Count() - 1)
        SetItemHot(d->itemHot + 1);
}

void TCustomItemSelector::HotPrevious()
{
    if (Items()->Count() == 0)
        return;
    if (d->itemHot < 0)
        SetItemHot(0);
    else if (d->itemHot > 0)
        SetItemHot(d->itemHot - 1);
}

// Compares upper-case captions without markup or outer blanks, so S must already be in upper case.
// The search begins at the top each time and ends at the first match; an empty S matches the first
// item. The result tells of the match alone, as SetItemIndex can still refuse a disabled item.
bool TCustomItemSelector::LookupItem(const QString& S)
{
    for (int i = 0; i < Items()->Count(); ++i) {
        const QString caption = StripMarkupTags(Items()->GetItem(i)->Caption()).trimmed().toUpper();
        if (caption.startsWith(S)) {
            SetItemIndex(i);
            return true;
        }
    }
    return false;
}

// --- drawing ----------------------------------------------------------------------------------

// Only the items in the part to paint are drawn: a key or a wheel notch in a
// long list repaints the rows in sight, not every row.
void TCustomItemSelector::paintEvent(QPaintEvent* e)
{
    QPainter painter(this);
    TCanvas canvas(&painter);
    canvas.Brush()->SetColor(d->owner->Color());
    const QRect area = e->rect();
    // QRect's right and bottom name the last pixel inside, TRect's the first one outside, hence
    // the + 1.
    canvas.FillRect(TRect{area.left(), area.top(), area.right() + 1, area.bottom() + 1});
    const auto [first, last] = itemsBetween(area.top(), area.bottom());
    for (int i = first; i <= last; ++i)
        DrawItem(i, &canvas);
}

void TCustomItemSelector::DrawItem(int Index, TCanvas* Canvas)
{
    if (!Canvas || Index < 0 || Index >= Items()->Count())
        return;
    const TItemAppearance& look = *d->owner->ItemAppearance();
    const TRect r = Items()->GetItem(Index)->Rect();
    const bool hot = Index == d->itemHot;
    const bool selected = Index == d->itemIndex;
    TColor color = look.ColorHot(), colorTo = look.ColorHotTo();
    TColor mirror = look.ColorMirrorHot(), mirrorTo = look.ColorMirrorHotTo();
    // Selection is applied after the hot colours, so an item that is both looks selected.
    if (selected) {
        color = look.ColorSelected();
        colorTo = look.ColorSelectedTo();
        mirror = look.ColorMirrorSelected();
        mirrorTo = look.ColorMirrorSelectedTo();
    }
    TColor border = look.BorderColor(), top = look.BorderColorTop(), bottom = look.BorderColorBottom();
    TColor edge = look.EdgeColor();
    const TColor single = selected ? look.BorderColorSelected() : hot ? look.BorderColorHot() : clNone;
    // A single border colour replaces the whole set of frame colours. Setting top to clNone also
    // selects the plain gradient box below instead of the selection box.
    if (single != clNone) {
        border = single;
        top = bottom = edge = clNone;
    }
    if (!hot && !selected) {
        Canvas->Brush()->SetColor(d->owner->Color());
        Canvas->FillRect(r);
    } else if (top == clNone) {
        DrawGradientBox(Canvas, r, color, colorTo, border, 1, gdVertical);
    } else {
        DrawSelectionBox(Canvas, color, colorTo, mirror, mirrorTo, top, bottom, border, edge, d->owner->Color(), r,
                         sbpSingle);
    }
    // The handler replaces the picture and caption only; the background and frame are drawn by
    // now.
    if (d->owner->OnDrawItem) {
        d->owner->OnDrawItem(this, Canvas, r, Index);
        return;
    }
    drawItemContent(Index, Canvas, r);
}

void TCustomItemSelector::drawItemContent(int Index, TCanvas* Canvas, TRect R)
{
    const TSelectorItem& item = *Items()->GetItem(Index);
    const TItemAppearance& look = *d->owner->ItemAppearance();
    const TSize p = pictureSize(item);
    // The cell without its inner margins. c is the room left for the caption and i the place of
    // the picture; the layouts below narrow one by what the other takes.
    TRect c{R.Left + d->itemOffSetX, R.Top + d->itemOffSetY, R.Right - d->itemOffSetX, R.Bottom - d->itemOffSetY};
    TRect i = c;
    Canvas->SetFont(*look.Font());
    if (Index == d->itemHot)
        Canvas->Font()->SetColor(look.ColorHotText());
    // Set after the hot colour so that the selected colour wins, in line with the background.
    if (Index == d->itemIndex)
        Canvas->Font()->SetColor(look.ColorSelectedText());
    Canvas->Brush()->SetStyle(bsClear);
    const QString caption = item.Caption();
    // Draws the picture at (x, y); returns its size, (0, 0) when nothing was drawn.
    const auto drawPicture = [&](int x, int y, bool centreVertically) -> TSize {
        if (SelectorType() == stColor) {
            Canvas->Brush()->SetStyle(bsSolid);
            Canvas->Pen()->SetColor(clBlack);
            Canvas->Brush()->SetColor(item.Color());
            Canvas->Rectangle(TRect{x, y, x + p.cx, y + p.cy});
            // Back to clear, because a caption may be drawn after the box and must not get a
            // filled background.
            Canvas->Brush()->SetStyle(bsClear);
            return p;
        }
        // Leaving here is what allows the use of Images() below: a size without an own picture
        // means that an image list is set and the index is not negative.
        if (p.cx <= 0 && p.cy <= 0)
            return TSize{0, 0};
        // When centring, y is not used: a picture 16 high in a room of 40 from top 6 lands at 6 +
        // 12 = 18.
        const int at = centreVertically ? i.Top + (i.Height() - p.cy) / 2 : y;
        if (itempopups::hasGraphic(item.Image()))
            Canvas->Draw(x, at, item.Image()->Graphic());
        else
            Images()->Draw(Canvas, x, at, item.ImageIndex(), item.Enabled());
        return p;
    };
    // A caption centred vertically in C; returns its size.
    const auto drawCentred = [&](TRect C) {
        const TPoint size = MeasureMarkupCaption(Canvas, caption, C, Images(), false);
        // A caption as high as the room or higher starts at its top, so its beginning is not cut
        // off.
        if (size.Y < C.Height())
            C.Top += (C.Height() - size.Y) / 2;
        return DrawMarkupCaption(Canvas, caption, C, Images(), false, this);
    };
    switch (ItemLayout()) {
    case ilCaptionLeft:
        if (!caption.isEmpty()) {
            // Keeps the picture's width free on the right, so that a long caption cannot run into
            // it.
            c.Right -= p.cx;
            const TPoint size = drawCentred(c);
            i.Left = c.Left + size.X + d->captionGap;
        }
        drawPicture(i.Left, i.Top, true);
        break;
    case ilCaptionRight: {
        const TSize drawn = drawPicture(i.Left, i.Top, true);
        // Without a picture the caption starts at the left margin, with no gap.
        if (drawn.cx > 0 || drawn.cy > 0)
            c.Left = i.Left + drawn.cx + d->captionGap;
        if (!caption.isEmpty())
            drawCentred(c);
        break;
    }
    case ilCaptionTop:
        // The picture follows directly below the caption's actual height; with no caption it is
        // centred in the whole cell.
        if (!caption.isEmpty()) {
            c.Bottom -= p.cy;
            const TPoint size = DrawMarkupCaption(Canvas, caption, c, Images(), false, this);
            i.Top = c.Top + size.Y + d->captionGap;
        } else {
            i.Top += (i.Height() - p.cy) / 2;
        }
        i.Left += (i.Width() - p.cx) / 2;
        drawPicture(i.Left, i.Top, false);
        break;
    case ilCaptionBottom: {
        if (caption.isEmpty())
            i.Top += (i.Height() - p.cy) / 2;
        // Centres the picture across the cell: 16 wide in a room of 54 is shifted by 19.
        i.Left += (i.Width() - p.cx) / 2;
        const TSize drawn = drawPicture(i.Left, i.Top, false);
        if (drawn.cx > 0 || drawn.cy > 0)
            c.Top = i.Top + drawn.cy + d->captionGap;
        if (!caption.isEmpty())
            DrawMarkupCaption(Canvas, caption, c, Images(), false, this);
        break;
    }
    }
}

// --- mouse -------------------------------------------------------------------------------------

void TCustomItemSelector::mouseMoveEvent(QMouseEvent* e)
{
    QWidget::mouseMoveEvent(e);
    // The event position and the item rectangles are both in panel coordinates, so scrolling needs
    // no correction.
    const int index = ItemAtPos(e->pos().x(), e->pos().y());
    if (index < 0) {
        SetItemHot(-1);
        return;
    }
    if (!Items()->GetItem(index)->Enabled() || index == d->itemHot)
        return;
    // The panel has a single tooltip, changed as the pointer passes to another item. Hiding the
    // shown one keeps the previous item's hint from staying up.
    setToolTip(Items()->GetItem(index)->Hint());
    QToolTip::hideText();
    SetItemHot(index);
}

void TCustomItemSelector::mousePressEvent(QMouseEvent* e)
{
    QWidget::mousePressEvent(e);
    if (!platform::IsControlMouseButton(e->button()))
        return;
    const int index = ItemAtPos(e->pos().x(), e->pos().y());
    // Selects on the press, not on the release; a press on a margin or a disabled item changes
    // nothing.
    if (index >= 0 && Items()->GetItem(index)->Enabled())
        SetItemIndex(index);
}

void TCustomItemSelector::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    // No move event comes once the pointer is outside, so the hot item has to be cleared here.
    SetItemHot(-1);
}
