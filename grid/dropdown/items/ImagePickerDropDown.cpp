/*
 * Runs a drop-down whose value is a picture painted in the control and chosen from a list of cells
 * in one or more columns. LoadListSelector copies the items into the selector before each opening,
 * and HandleListSelect carries a choice back to SetItemIndex, which repaints and raises the
 * events. Painting reads the item from the control's own list, not from the selector. The index is
 * shared by both lists, so they must agree in order; internalCall_ separates stepping through the
 * items from a final pick that closes the pop-up.
 */
#include "grid/dropdown/items/ImagePickerDropDown.h"

#include "grid/dropdown/base/DropDownForm.h"
#include "grid/dropdown/items/ItemPopups.h"
#include "grid/dropdown/items/ItemTypeAhead.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/core/files/Files.h"
#include "platform/picture/Graphic.h"
#include "platform/picture/ImageList.h"
#include "platform/picture/Picture.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/window/Timer.h"

#include <QtCore/QPointer>
#include <QtCore/QScopedValueRollback>
#include <QtGui/QPainter>
#include <QtWidgets/QScrollBar>

#include <algorithm>

// --- items -------------------------------------------------------------------------

void TImageItem::Assign(const TObject* Source)
{
    const auto* s = dynamic_cast<const TImageItem*>(Source);
    // A null source, another type and the item itself all leave this item as it is.
    if (!s || s == this)
        return;
    AssignShown(*s);
    hint_ = s->hint_;
}

// --- the drop-down -------------------------------------------------------------------

struct TExImagePickerDropDown::Private {
    int columns = 1;
    std::unique_ptr<TImageItems> items;
};

TExImagePickerDropDown::TExImagePickerDropDown(QWidget* AOwner)
    : TExItemPickerDropDown(AOwner), p(std::make_unique<Private>())
{
    // The base made the pop-up form before this part existed; the selector
    // comes with it now.
    CreatePopupForm();
    p->items = std::make_unique<TImageItems>(this);
    // Changes to the items cause no immediate work; the selector is loaded again when it is next
    // needed.
    p->items->OnChange = [](TObject*) {};
    // The value is a picture, so there is nothing to type, and the arrow replaces the text cursor
    // below.
    SetEditorEnabled(false);
    SetDropDownEnabled(true);
    setCursor(Qt::ArrowCursor);
}

TExImagePickerDropDown::~TExImagePickerDropDown() = default;

int TExImagePickerDropDown::PickerItemCount() const { return p->items->Count(); }

int TExImagePickerDropDown::Columns() const { return p->columns; }
// The open list keeps its layout until the next load, while Up and Down use the new number at
// once.
void TExImagePickerDropDown::SetColumns(int Value) { p->columns = Value; }
TImageItems* TExImagePickerDropDown::Items() const { return p->items.get(); }
void TExImagePickerDropDown::SetItems(const TImageItems* Value)
{
    // Null is ignored and keeps the present items.
    if (Value)
        p->items->Assign(*Value);
}

void TExImagePickerDropDown::SetItemIndex(int Value)
{
    // An index past the end is refused, but a negative one passes and means no selection, so
    // clearing works even with an empty list.
    if (Value == itemIndex_ || Value >= p->items->Count())
        return;
    itemIndex_ = Value;
    update();
    // Both events come after the index is stored, so handlers read the new value. They are raised
    // for clearing too, OnChange first.
    if (OnChange)
        OnChange(this);
    if (OnSelect)
        OnSelect(this);
}

// Items removed behind the selection leave ItemIndex past the end: no item then.
const TImageItem* TExImagePickerDropDown::selectedItem() const
{
    if (itemIndex_ < 0 || itemIndex_ >= p->items->Count())
        return nullptr;
    return p->items->GetItem(itemIndex_);
}

int TExImagePickerDropDown::ImageIndex() const
{
    const TImageItem* item = selectedItem();
    // Gives -1 without a selected item, else whatever index the item holds.
    return item ? item->ImageIndex() : -1;
}

void TExImagePickerDropDown::SetImageIndex(int Value)
{
    for (int i = 0; i < p->items->Count(); ++i) {
        // The first item with this image wins when several share it; with no match the selection
        // is cleared.
        if (p->items->GetItem(i)->ImageIndex() == Value) {
            SetItemIndex(i);
            return;
        }
    }
    SetItemIndex(-1);
}

// --- filling ------------------------------------------------------------------------------

void TExImagePickerDropDown::AddImagesFromFolder(const QString& AFolder, bool SetImageCaption)
{
    const int cut = int(AFolder.lastIndexOf(QLatin1Char('/'))) + 1;
    const QString folder = AFolder.left(cut);
    const QString mask = AFolder.mid(cut);
    // Files only: a folder that matches the mask holds no picture to show.
    for (const QString& name : FindFiles(folder.isEmpty() ? QStringLiteral(".") : folder, mask)) {
        // The item is added before its file is read, so a file that fails to load still leaves an
        // item, without picture or caption, and the loop goes on.
        TImageItem* item = p->items->Add();
        try {
            item->Image()->LoadFromFile(folder + name);
            if (SetImageCaption)
                item->SetCaption(name);
        } catch (const Exception&) {
            // Drops whatever a failed load may have left in the picture.
            item->Image()->SetGraphic(nullptr);
        }
    }
}

void TExImagePickerDropDown::AddImagesFromImageList()
{
    if (!Images())
        return;
    // Appends to the items already there, so a second call adds the images again. A list of three
    // adds items with the indexes 0, 1 and 2.
    for (int i = 0; i < Images()->Count(); ++i)
        p->items->Add()->SetImageIndex(i);
}

// --- looks ------------------------------------------------------------------------------

// --- the pop-up ---------------------------------------------------------------------------

void TExImagePickerDropDown::CreatePopupForm()
{
    TExCustomDropDown::CreatePopupForm();
    if (!p || !DropDownForm())
        return;
    // Made once as a child of the form and reused afterwards. Cell measuring stays with the
    // selector, since no size handler is set.
    if (!selector_) {
        auto* s = new TExCustomItemSelector(DropDownForm());
        s->SetSelectorType(stImage);
        s->setGeometry(0, 0, s->width(), 150);
        selector_ = s;
    }
    selector_->SetColor(DropDownColor());
    selector_->UpdateSelectorPanel();
    SetControl(selector_);
}

void TExImagePickerDropDown::LoadListSelector()
{
    TExCustomItemSelector* s = selector_;
    if (!s)
        return;
    // Without a handler, selection changes during loading cannot be taken for a pick; it is set
    // again once the index is in place.
    s->OnItemSelect = nullptr;
    s->SetColumns(p->columns);
    s->SetImages(Images());
    s->SetItemLayout(layout_);
    s->SetColor(DropDownColor());
    s->SetItemAppearance(ItemAppearance());
    s->Items()->Clear();
    // Keeps the item order, so a selector index can be used directly as an item index.
    for (int i = 0; i < p->items->Count(); ++i) {
        const TImageItem* from = p->items->GetItem(i);
        TSelectorItem* to = s->Items()->Add();
        to->SetCaption(from->Caption());
        to->SetImage(from->Image());
        to->SetImageIndex(from->ImageIndex());
        to->SetHint(from->Hint());
    }
    s->UpdateSelectorPanel();
    // Follows the filling and layout because it selects among the new cells.
    s->SetItemIndex(itemIndex_);
    s->OnItemSelect = [this](TObject* Sender) { HandleListSelect(Sender); };
}

void TExImagePickerDropDown::FireBeforeDropDown()
{
    TExCustomDropDown::FireBeforeDropDown();
    // Loading at each opening brings in items, columns and images changed since the last one.
    LoadListSelector();
    if (TExCustomItemSelector* s = selector_) {
        // Decided anew at each opening: without a user handler the selector's own must be empty,
        // so that it draws the cells itself.
        if (OnDrawItem)
            s->OnDrawItem = [this](TObject* Sender, TCanvas* Canvas, const TRect& R, int Index) {
                HandleDrawItem(Sender, Canvas, R, Index);
            };
        else
            s->OnDrawItem = nullptr;
    }
    // The index to return to if the pop-up is cancelled.
    oldItemIndex_ = itemIndex_;
}

void TExImagePickerDropDown::SizePopupForm()
{
    TExCustomItemSelector* s = selector_;
    if (!s) {
        TExCustomDropDown::SizePopupForm();
        return;
    }
    // The size of the laid-out cells, so the items must have been loaded before this.
    const TSize panel = s->GetPanelSize();
    // Each side without a set size takes the panel's; this precedes the base call, which sizes the
    // form from the selector.
    if (DropDownWidth() < 1)
        s->resize(panel.cx, s->height());
    if (DropDownHeight() < 1)
        s->resize(s->width(), panel.cy);
    TExCustomDropDown::SizePopupForm();
    TDropDownForm* form = DropDownForm();
    if (!form)
        return;
    // The base sizing gives the form the selector's width, but the form lays
    // its frame around the selector: without the frame's width the cells no
    // longer fit and both scroll bars appear.
    int w = form->width();
    // A 120 pixel wide selector with a border width of 1 needs a form of 122.
    if (DropDownWidth() < 1)
        w += 2 * DropDownBorderWidth();
    // Asked after the base sizing, when it shows whether the height needs a scroll bar. The bar
    // takes its width from the cells, so the form grows by that much.
    if (s->verticalScrollBar()->isVisible())
        w += itempopups::kScrollBarWidth;
    form->resize(w, form->height());
}

void TExImagePickerDropDown::ClosePopup(bool CancelChanges)
{
    TExCustomDropDown::ClosePopup(CancelChanges);
    // Also goes back to -1 if nothing was selected at opening. When the index differs,
    // SetItemIndex raises both events again for the restored value.
    if (CancelChanges && selector_)
        SetItemIndex(oldItemIndex_);
}

void TExImagePickerDropDown::HandleListSelect(TObject*)
{
    TExCustomItemSelector* s = selector_;
    if (!s)
        return;
    SetItemIndex(s->ItemIndex());
    // Keys and the closed wheel set internalCall_, so the value changes without ending the choice.
    // A click comes without it and closes the list.
    if (!internalCall_) {
        ItemPicked();
        ClosePopup(false);
    }
}

void TExImagePickerDropDown::HandleDrawItem(TObject*, TCanvas* Canvas, const TRect& R, int Index)
{
    if (OnDrawItem)
        OnDrawItem(this, Canvas, TRect(R), Index);
}

// --- painting -------------------------------------------------------------------------------

void TExImagePickerDropDown::paintEvent(QPaintEvent* e)
{
    // The base paints first, so that the picture lies on top.
    TExCustomDropDown::paintEvent(e);
    PaintSelectedImage();
}

// Centred on the edit rectangle taken in the coordinates of the whole
// control, as the value has always been painted.
void TExImagePickerDropDown::PaintSelectedImage()
{
    // A painter on a widget works only during its paint event, so this must be called from
    // paintEvent.
    QPainter painter(this);
    TCanvas canvas(&painter);
    const TRect R = EditRect();
    // The handler replaces all painting of the value and is called even when no item is selected.
    if (OnDrawSelectedImage) {
        OnDrawSelectedImage(this, &canvas, R);
        return;
    }
    const TImageItem* item = selectedItem();
    if (!item)
        return;
    // An item's own picture goes before the image list. Nothing is scaled: in a 100 pixel
    // rectangle a 16 pixel picture starts 42 in, and a 120 pixel one starts 10 to the left of it.
    if (itempopups::hasGraphic(item->Image())) {
        const TGraphic* g = item->Image()->Graphic();
        canvas.Draw(R.Left + (R.Right - R.Left - g->Width()) / 2, R.Top + (R.Bottom - R.Top - g->Height()) / 2, g);
    } else if (Images() && item->ImageIndex() >= 0) {
        Images()->Draw(&canvas, R.Left + (R.Right - R.Left - Images()->Width()) / 2,
                       R.Top + (R.Bottom - R.Top - Images()->Height()) / 2, item->ImageIndex());
    }
}

// --- the wheel ----------------------------------------------------------------------------------

void TExImagePickerDropDown::WheelDownStep()
{
    TExCustomItemSelector* s = selector_;
    if (!isEnabled() || isReadOnly() || !s)
        return;
    if (DroppedDown()) {
        // In the open list the wheel moves only the hot item and leaves the value alone; Enter can
        // then take it.
        s->HotNext();
    } else {
        // In the closed control the selector steps and HandleListSelect carries the value over;
        // the flag keeps that from counting as a pick.
        QScopedValueRollback<bool> internal(internalCall_, true);
        s->SelectNext();
    }
}

void TExImagePickerDropDown::WheelUpStep()
{
    TExCustomItemSelector* s = selector_;
    if (!isEnabled() || isReadOnly() || !s)
        return;
    if (DroppedDown()) {
        s->HotPrevious();
    } else {
        QScopedValueRollback<bool> internal(internalCall_, true);
        s->SelectPrevious();
    }
}

// --- keys -----------------------------------------------------------------------------------------

void TExImagePickerDropDown::SyncSelectorItems()
{
    TExCustomItemSelector* s = selector_;
    // Compares counts only. The full load also hooks up the selection handler, which a selector
    // that was never opened does not have yet.
    if (s && s->Items()->Count() != p->items->Count())
        LoadListSelector();
}

void TExImagePickerDropDown::keyTable(Word Key, TShiftState Shift, bool EnterTaken)
{
    TExCustomItemSelector* s = selector_;
    const bool open = DroppedDown() && s;
    switch (Key) {
    case VK_RETURN:
        // EnterTaken means WMKeyDown has already handed the hot item to the selector, so OnSelect
        // is not raised a second time from here.
        if (!EnterTaken && OnSelect)
            OnSelect(this);
        break;
    case VK_PRIOR:
    case VK_NEXT:
        pageSelector(Key == VK_NEXT);
        break;
    case VK_END:
    case VK_HOME:
        if (open) {
            // The flag keeps the pop-up open while the selection moves to either end.
            QScopedValueRollback<bool> internal(internalCall_, true);
            Key == VK_END ? s->SelectLast() : s->SelectFirst();
        } else {
            Key == VK_END ? SelectLast() : SelectFirst();
        }
        break;
    case VK_LEFT:
    case VK_RIGHT:
        // Moves one cell at a time, and only when there is no editor whose caret needs these keys.
        if (open && !EditorEnabled()) {
            QScopedValueRollback<bool> internal(internalCall_, true);
            Key == VK_RIGHT ? s->SelectNext() : s->SelectPrevious();
        }
        break;
    case VK_UP:
    case VK_DOWN:
        if (open) {
            const int index = s->ItemIndex();
            // Up and Down keep the column by moving a whole row: with three columns, index 4 goes
            // to 7 or 1. Without a selection both start at 0.
            moveSelector(index < 0 ? 0 : index + (Key == VK_DOWN ? p->columns : -p->columns));
        } else {
            Key == VK_DOWN ? SelectNext() : SelectPrevious();
        }
        break;
    default:
        // Unlike the other keys, typed characters search whether the list is open or closed; only
        // Ctrl combinations are left out.
        if (!(Shift & ssCtrl) && s) {
            QScopedValueRollback<bool> internal(internalCall_, true);
            typeAhead_.Type(Key, s);
        }
        break;
    }
}

void TExImagePickerDropDown::WMKeyDown(Word& Key, TShiftState Shift)
{
    // Kept because the base handling may change Key before keyTable reads it.
    const Word key = Key;
    bool enterTaken = false;
    TExCustomItemSelector* s = selector_;
    // Enter picks the item it is on; on a list with none it picks nothing.
    if (isEnabled() && DroppedDown() && key == VK_RETURN && s && (s->ItemHot() >= 0 || s->ItemIndex() >= 0))
        ItemPicked();
    if (isEnabled() && DroppedDown() && key == VK_RETURN && s && s->ItemHot() >= 0) {
        // Called without internalCall_, so a selection report from here counts as a pick in
        // HandleListSelect and closes the list.
        s->SetItemIndex(s->ItemHot());
        enterTaken = true;
    }
    TExCustomDropDown::WMKeyDown(Key, Shift);
    // The table runs after the base and gets the original key; Alt combinations are left to the
    // base alone.
    if (isEnabled() && !(Shift & ssAlt))
        keyTable(key, Shift, enterTaken);
}
