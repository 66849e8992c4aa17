#include "grid/dropdown/items/ImagePickerDropDown.h"

#include "grid/dropdown/base/DropDownForm.h"
#include "grid/dropdown/base/ItemSteps.h"
#include "grid/dropdown/items/ItemTypeAhead.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Files.h"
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

namespace {

// The platform's vertical scroll bar width.
constexpr int kScrollBarWidth = 17;

bool hasGraphic(const TPicture* P) { return P && P->Graphic() && !P->Graphic()->Empty(); }

}  // namespace

// --- items -------------------------------------------------------------------------

void TImageItem::Assign(const TObject* Source)
{
    const auto* s = dynamic_cast<const TImageItem*>(Source);
    if (!s || s == this)
        return;
    AssignShown(*s);
    hint_ = s->hint_;
}

// --- the drop-down -------------------------------------------------------------------

struct TExImagePickerDropDown::Private {
    // Goes with the pop-up form.
    QPointer<TExCustomItemSelector> itemSelector;
    int columns = 1;
    TItemLayout layout = ilCaptionRight;
    std::unique_ptr<TImageItems> items;
    int itemIndex = -1;
    std::unique_ptr<TItemAppearance> itemAppearance;
    bool internalCall = false;
    TItemTypeAhead typeAhead;
    int oldItemIndex = -1;
};

TExImagePickerDropDown::TExImagePickerDropDown(QWidget* AOwner)
    : TExCustomDropDown(AOwner), p(std::make_unique<Private>())
{
    // The base made the pop-up form before this part existed; the selector
    // comes with it now.
    CreatePopupForm();
    p->items = std::make_unique<TImageItems>(this);
    p->items->OnChange = [](TObject*) {};
    p->itemAppearance = std::make_unique<TItemAppearance>();
    SetEditorEnabled(false);
    SetDropDownEnabled(true);
    setCursor(Qt::ArrowCursor);
}

TExImagePickerDropDown::~TExImagePickerDropDown()
{
    p->typeAhead.Timer()->SetEnabled(false);
    // The selector outlives this part by a moment; it must not call back.
    if (TExCustomItemSelector* s = p->itemSelector) {
        s->OnItemSelect = nullptr;
        s->OnDrawItem = nullptr;
        s->OnItemSize = nullptr;
    }
}

int TExImagePickerDropDown::Columns() const { return p->columns; }
void TExImagePickerDropDown::SetColumns(int Value) { p->columns = Value; }
TItemLayout TExImagePickerDropDown::Layout() const { return p->layout; }
void TExImagePickerDropDown::SetLayout(TItemLayout Value) { p->layout = Value; }
TImageItems* TExImagePickerDropDown::Items() const { return p->items.get(); }
void TExImagePickerDropDown::SetItems(const TImageItems* Value)
{
    if (Value)
        p->items->Assign(*Value);
}
int TExImagePickerDropDown::ItemIndex() const { return p->itemIndex; }
TItemAppearance* TExImagePickerDropDown::ItemAppearance() const { return p->itemAppearance.get(); }
void TExImagePickerDropDown::SetItemAppearance(const TItemAppearance* Value) { p->itemAppearance->Assign(Value); }
TExCustomItemSelector* TExImagePickerDropDown::ItemSelector() const { return p->itemSelector; }
TTimer* TExImagePickerDropDown::KeyTimer() const { return p->typeAhead.Timer(); }
void TExImagePickerDropDown::KeyTimerTick() { p->typeAhead.Tick(); }

void TExImagePickerDropDown::SetItemIndex(int Value)
{
    if (Value == p->itemIndex || Value >= p->items->Count())
        return;
    p->itemIndex = Value;
    update();
    if (OnChange)
        OnChange(this);
    if (OnSelect)
        OnSelect(this);
}

// Items removed behind the selection leave ItemIndex past the end: no item then.
const TImageItem* TExImagePickerDropDown::selectedItem() const
{
    if (p->itemIndex < 0 || p->itemIndex >= p->items->Count())
        return nullptr;
    return p->items->GetItem(p->itemIndex);
}

int TExImagePickerDropDown::ImageIndex() const
{
    const TImageItem* item = selectedItem();
    return item ? item->ImageIndex() : -1;
}

void TExImagePickerDropDown::SetImageIndex(int Value)
{
    for (int i = 0; i < p->items->Count(); ++i) {
        if (p->items->GetItem(i)->ImageIndex() == Value) {
            SetItemIndex(i);
            return;
        }
    }
    SetItemIndex(-1);
}

void TExImagePickerDropDown::SelectFirst() { StepItemIndex(*this, TItemStep::First, p->itemIndex, p->items->Count()); }

void TExImagePickerDropDown::SelectLast() { StepItemIndex(*this, TItemStep::Last, p->itemIndex, p->items->Count()); }

void TExImagePickerDropDown::SelectNext() { StepItemIndex(*this, TItemStep::Next, p->itemIndex, p->items->Count()); }

void TExImagePickerDropDown::SelectPrevious() { StepItemIndex(*this, TItemStep::Previous, p->itemIndex, p->items->Count()); }

// --- filling ------------------------------------------------------------------------------

void TExImagePickerDropDown::AddImagesFromFolder(const QString& AFolder, bool SetImageCaption)
{
    const int cut = int(AFolder.lastIndexOf(QLatin1Char('/'))) + 1;
    const QString folder = AFolder.left(cut);
    const QString mask = AFolder.mid(cut);
    // Files only: a folder that matches the mask holds no picture to show.
    for (const QString& name : FindFiles(folder.isEmpty() ? QStringLiteral(".") : folder, mask)) {
        TImageItem* item = p->items->Add();
        try {
            item->Image()->LoadFromFile(folder + name);
            if (SetImageCaption)
                item->SetCaption(name);
        } catch (const Exception&) {
            item->Image()->SetGraphic(nullptr);
        }
    }
}

void TExImagePickerDropDown::AddImagesFromImageList()
{
    if (!Images())
        return;
    for (int i = 0; i < Images()->Count(); ++i)
        p->items->Add()->SetImageIndex(i);
}

// --- looks ------------------------------------------------------------------------------

void TExImagePickerDropDown::SetComponentStyle(TExStyle AStyle)
{
    TExCustomDropDown::SetComponentStyle(AStyle);
    if (p)
        ApplyItemAppearanceStyle(p->itemAppearance.get(), AStyle);
}

void TExImagePickerDropDown::SetSelectionColorStyle(TSelectionColorStyle Style)
{
    TExCustomDropDown::SetSelectionColorStyle(Style);
    if (p && p->itemSelector)
        p->itemSelector->ItemAppearance()->SetColorStyle(Style);
}

// --- the pop-up ---------------------------------------------------------------------------

void TExImagePickerDropDown::CreatePopupForm()
{
    TExCustomDropDown::CreatePopupForm();
    if (!p || !DropDownForm())
        return;
    if (!p->itemSelector) {
        auto* s = new TExCustomItemSelector(DropDownForm());
        s->SetSelectorType(stImage);
        s->setGeometry(0, 0, s->width(), 150);
        p->itemSelector = s;
    }
    p->itemSelector->SetColor(DropDownColor());
    p->itemSelector->UpdateSelectorPanel();
    SetControl(p->itemSelector);
}

void TExImagePickerDropDown::LoadListSelector()
{
    TExCustomItemSelector* s = p->itemSelector;
    if (!s)
        return;
    s->OnItemSelect = nullptr;
    s->SetColumns(p->columns);
    s->SetImages(Images());
    s->SetItemLayout(p->layout);
    s->SetColor(DropDownColor());
    s->SetItemAppearance(p->itemAppearance.get());
    s->Items()->Clear();
    for (int i = 0; i < p->items->Count(); ++i) {
        const TImageItem* from = p->items->GetItem(i);
        TSelectorItem* to = s->Items()->Add();
        to->SetCaption(from->Caption());
        to->SetImage(from->Image());
        to->SetImageIndex(from->ImageIndex());
        to->SetHint(from->Hint());
    }
    s->UpdateSelectorPanel();
    s->SetItemIndex(p->itemIndex);
    s->OnItemSelect = [this](TObject* Sender) { HandleListSelect(Sender); };
}

void TExImagePickerDropDown::FireBeforeDropDown()
{
    TExCustomDropDown::FireBeforeDropDown();
    LoadListSelector();
    if (TExCustomItemSelector* s = p->itemSelector) {
        if (OnDrawItem)
            s->OnDrawItem = [this](TObject* Sender, TCanvas* Canvas, const TRect& R, int Index) {
                HandleDrawItem(Sender, Canvas, R, Index);
            };
        else
            s->OnDrawItem = nullptr;
    }
    p->oldItemIndex = p->itemIndex;
}

void TExImagePickerDropDown::SizePopupForm()
{
    TExCustomItemSelector* s = p->itemSelector;
    if (!s) {
        TExCustomDropDown::SizePopupForm();
        return;
    }
    const TSize panel = s->GetPanelSize();
    if (DropDownWidth() < 1)
        s->resize(panel.cx, s->height());
    if (DropDownHeight() < 1)
        s->resize(s->width(), panel.cy);
    TExCustomDropDown::SizePopupForm();
    if (s->verticalScrollBar()->isVisible() && DropDownForm())
        DropDownForm()->resize(DropDownForm()->width() + kScrollBarWidth, DropDownForm()->height());
}

void TExImagePickerDropDown::ClosePopup(bool CancelChanges)
{
    TExCustomDropDown::ClosePopup(CancelChanges);
    if (CancelChanges && p->itemSelector)
        SetItemIndex(p->oldItemIndex);
}

void TExImagePickerDropDown::HandleListSelect(TObject*)
{
    TExCustomItemSelector* s = p->itemSelector;
    if (!s)
        return;
    SetItemIndex(s->ItemIndex());
    if (!p->internalCall)
        ClosePopup(false);
}

void TExImagePickerDropDown::HandleDrawItem(TObject*, TCanvas* Canvas, const TRect& R, int Index)
{
    if (OnDrawItem)
        OnDrawItem(this, Canvas, TRect(R), Index);
}

// --- painting -------------------------------------------------------------------------------

void TExImagePickerDropDown::paintEvent(QPaintEvent* e)
{
    TExCustomDropDown::paintEvent(e);
    PaintSelectedImage();
}

// Centred on the edit rectangle taken in the coordinates of the whole
// control, as the value has always been painted.
void TExImagePickerDropDown::PaintSelectedImage()
{
    QPainter painter(this);
    TCanvas canvas(&painter);
    const TRect R = EditRect();
    if (OnDrawSelectedImage) {
        OnDrawSelectedImage(this, &canvas, R);
        return;
    }
    const TImageItem* item = selectedItem();
    if (!item)
        return;
    if (hasGraphic(item->Image())) {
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
    TExCustomItemSelector* s = p->itemSelector;
    if (!isEnabled() || isReadOnly() || !s)
        return;
    if (DroppedDown()) {
        s->HotNext();
    } else {
        QScopedValueRollback<bool> internal(p->internalCall, true);
        s->SelectNext();
    }
}

void TExImagePickerDropDown::WheelUpStep()
{
    TExCustomItemSelector* s = p->itemSelector;
    if (!isEnabled() || isReadOnly() || !s)
        return;
    if (DroppedDown()) {
        s->HotPrevious();
    } else {
        QScopedValueRollback<bool> internal(p->internalCall, true);
        s->SelectPrevious();
    }
}

// --- keys -----------------------------------------------------------------------------------------

void TExImagePickerDropDown::selectInSelector(int V)
{
    TExCustomItemSelector* s = p->itemSelector;
    if (!s || V < 0 || V >= s->Items()->Count())
        return;
    QScopedValueRollback<bool> internal(p->internalCall, true);
    s->SetItemIndex(V);
    s->ScrollItemInView(V);
}

void TExImagePickerDropDown::pageSelector(bool Down)
{
    TExCustomItemSelector* s = p->itemSelector;
    if (!s)
        return;
    if (s->Items()->Count() != p->items->Count())
        LoadListSelector();
    const int v = s->GetVisibleItemCount();
    if (v <= 0)
        return;
    const int index = s->ItemIndex();
    selectInSelector(Down ? std::min(index + v, p->items->Count() - 1) : std::max(index - v, 0));
}

void TExImagePickerDropDown::keyTable(Word Key, TShiftState Shift, bool EnterTaken)
{
    TExCustomItemSelector* s = p->itemSelector;
    const bool open = DroppedDown() && s;
    switch (Key) {
    case VK_RETURN:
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
            QScopedValueRollback<bool> internal(p->internalCall, true);
            Key == VK_END ? s->SelectLast() : s->SelectFirst();
        } else {
            Key == VK_END ? SelectLast() : SelectFirst();
        }
        break;
    case VK_LEFT:
    case VK_RIGHT:
        if (open && !EditorEnabled()) {
            QScopedValueRollback<bool> internal(p->internalCall, true);
            Key == VK_RIGHT ? s->SelectNext() : s->SelectPrevious();
        }
        break;
    case VK_UP:
    case VK_DOWN:
        if (open) {
            const int index = s->ItemIndex();
            selectInSelector(index < 0 ? 0 : index + (Key == VK_DOWN ? p->columns : -p->columns));
        } else {
            Key == VK_DOWN ? SelectNext() : SelectPrevious();
        }
        break;
    default:
        if (!(Shift & ssCtrl) && s) {
            QScopedValueRollback<bool> internal(p->internalCall, true);
            p->typeAhead.Type(Key, s);
        }
        break;
    }
}

void TExImagePickerDropDown::WMKeyDown(Word& Key, TShiftState Shift)
{
    const Word key = Key;
    bool enterTaken = false;
    TExCustomItemSelector* s = p->itemSelector;
    if (isEnabled() && DroppedDown() && key == VK_RETURN && s && s->ItemHot() >= 0) {
        s->SetItemIndex(s->ItemHot());
        enterTaken = true;
    }
    TExCustomDropDown::WMKeyDown(Key, Shift);
    if (isEnabled() && !(Shift & ssAlt))
        keyTable(key, Shift, enterTaken);
}
