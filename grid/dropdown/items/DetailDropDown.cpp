/*
 * Keeps an item list, the row selector in the pop-up and the text of an edit in step with one
 * another. FireBeforeDropDown copies the items into the selector and saves the current index; this
 * has to come before OpenPopup lays out and scrolls the rows. Choices in the list come back
 * through SelectorItemSelect to SetItemIndex, which writes the caption. Typing takes the other
 * way, from HandleChange to complete(), which finds an item for the text. Two flags keep these
 * paths apart: rewriting marks the control's own text writes, and internalCall_ marks selector
 * moves that must not close the pop-up.
 */
#include "grid/dropdown/items/DetailDropDown.h"

#include "grid/dropdown/base/DropDownForm.h"
#include "grid/dropdown/base/LookupCompletion.h"
#include "grid/dropdown/items/ItemPopups.h"
#include "grid/dropdown/items/ItemTypeAhead.h"
#include "grid/foundation/markup/EsgHTMLE.h"
#include "platform/picture/Graphic.h"
#include "platform/picture/ImageList.h"
#include "platform/picture/Picture.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/DrawText.h"
#include "platform/ui/paint/Font.h"
#include "platform/ui/window/Timer.h"

#include <QtCore/QPointer>
#include <QtCore/QScopedValueRollback>
#include <QtWidgets/QScrollBar>

#include <algorithm>

namespace {

// The platform's window border width.
constexpr int kBorderWidth = 1;

}  // namespace

// --- items -------------------------------------------------------------------------

void TDetailItem::Assign(const TObject* Source)
{
    // The cast gives null for a null source and for any other type, so both leave this item
    // unchanged.
    const auto* s = dynamic_cast<const TDetailItem*>(Source);
    if (!s || s == this)
        return;
    AssignShown(*s);
    notes_ = s->notes_;
    tag_ = s->tag_;
    // Only the pointer is copied: afterwards both items refer to the same object and neither frees
    // it.
    itemObject_ = s->itemObject_;
}

// The comparison is case-sensitive, unlike the prefix search in complete(). Enter and Escape use
// it to find the item that belongs to the finished text.
int TDetailItems::IndexOf(const QString& AValue) const
{
    for (int i = 0; i < Count(); ++i)
        if (GetItem(i)->Caption() == AValue)
            return i;
    return -1;
}

// --- the drop-down -------------------------------------------------------------------

struct TExDetailDropDown::Private {
    std::unique_ptr<TDetailItems> items;
    // Read whenever a row is measured; setting it does not lay out an open list again.
    int itemHeight = 22;
    std::unique_ptr<TFont> captionFont = std::make_unique<TFont>();
    std::unique_ptr<TFont> notesFont = std::make_unique<TFont>();
    // Whether a text change may be completed. Backspace, Delete and Escape clear it, Enter leaves
    // it as it is, and other keys set it again.
    bool workMode = true;
    // A completion is waiting for the key to be released; itemIdx has a meaning only while this is
    // set.
    bool itemChange = false;
    int itemIdx = -1;
    // Set while the drop-down writes the text itself; that change is no typing
    // to complete (the platform left the caret at 0 after such a write, Qt
    // leaves it at the end).
    bool rewriting = false;
};

// The selector is not made here; it comes with the first CreatePopupForm call that finds a form,
// at the latest when the list is about to open.
TExDetailDropDown::TExDetailDropDown(QWidget* AOwner) : TExItemPickerDropDown(AOwner), p(std::make_unique<Private>())
{
    p->items = std::make_unique<TDetailItems>(this);
    // Changes to the items trigger nothing at once. The rows are copied again at the next opening
    // or by SyncSelectorItems.
    p->items->OnChange = [](TObject*) {};
    // Both fonts start as copies of the control's font and can then be set independently of it.
    p->captionFont->Assign(Font());
    p->notesFont->Assign(Font());
    SetEditorEnabled(true);
    SetDropDownEnabled(true);
}

// Defined here, where Private is a complete type, because the unique_ptr in the header cannot
// delete an incomplete one.
TExDetailDropDown::~TExDetailDropDown() = default;

int TExDetailDropDown::PickerItemCount() const { return p->items->Count(); }

TDetailItems* TExDetailDropDown::Items() const { return p->items.get(); }
void TExDetailDropDown::SetItems(const TDetailItems* Value)
{
    if (Value)
        p->items->Assign(*Value);
}
int TExDetailDropDown::ItemHeight() const { return p->itemHeight; }
void TExDetailDropDown::SetItemHeight(int Value) { p->itemHeight = Value; }
TFont* TExDetailDropDown::CaptionFont() const { return p->captionFont.get(); }
void TExDetailDropDown::SetCaptionFont(const TFont* Value)
{
    if (Value)
        p->captionFont->Assign(*Value);
}
TFont* TExDetailDropDown::NotesFont() const { return p->notesFont.get(); }
void TExDetailDropDown::SetNotesFont(const TFont* Value)
{
    if (Value)
        p->notesFont->Assign(*Value);
}

void TExDetailDropDown::SetText(const QString& Value)
{
    // The rollback restores the earlier value, not plain false, so a write nested in another
    // guarded write leaves the flag set until the outer one ends.
    QScopedValueRollback<bool> rewriting(p->rewriting, true);
    TExCustomDropDown::SetText(Value);
}

// The caption in the edit, all of it selected.
void TExDetailDropDown::showCaption(int Index)
{
    QScopedValueRollback<bool> rewriting(p->rewriting, true);
    // Index must be in range; the callers check it first.
    SetTextUnformatted(p->items->GetItem(Index)->Caption());
    SelectAll();
}

// With three items, 0 to 2 select, -1 clears the edit, and 3 or -2 are ignored. An unchanged index
// returns at once, without touching the text or raising OnSelect, so a caller that needs the
// caption rewritten must call showCaption itself.
void TExDetailDropDown::SetItemIndex(int Value)
{
    if (Value == itemIndex_)
        return;
    if (Value >= 0 && Value < p->items->Count()) {
        // Stored before the caption is written, so code that runs on the text change already reads
        // the new index.
        itemIndex_ = Value;
        showCaption(Value);
        update();
        if (selector_)
            selector_->ItemSelectorPanel()->update();
        if (OnSelect)
            OnSelect(this);
    } else if (Value == -1) {
        {
            QScopedValueRollback<bool> rewriting(p->rewriting, true);
            SetTextUnformatted(QString());
        }
        // Clearing empties the text first and does not raise OnSelect.
        itemIndex_ = -1;
    }
}

// --- looks ------------------------------------------------------------------------------

// --- the pop-up ---------------------------------------------------------------------------

void TExDetailDropDown::CreatePopupForm()
{
    TExCustomDropDown::CreatePopupForm();
    if (!p || !DropDownForm())
        return;
    // The selector is made once as a child of the form, and later calls reuse it. Only its colour
    // and layout are refreshed then.
    if (!selector_) {
        auto* s = new TExCustomItemSelector(DropDownForm());
        s->SetSelectorType(stImage);
        s->setGeometry(0, 0, s->width(), 150);
        // The selector holds captions and images but no notes, so drawing and measuring are handed
        // back to this control, which looks the item up by its index.
        s->OnDrawItem = [this](TObject* Sender, TCanvas* Canvas, const TRect& R, int Index) {
            DrawDetailItem(Sender, Canvas, R, Index);
        };
        s->OnItemSize = [this](TObject* Sender, TSize& ASize) { MeasureDetailItem(Sender, ASize); };
        // Row widths follow the width of the pop-up, so a resize needs a new layout.
        s->OnResize = [s](TObject*) { s->UpdateSelectorPanel(); };
        selector_ = s;
    }
    selector_->SetColor(DropDownColor());
    selector_->UpdateSelectorPanel();
    SetControl(selector_);
}

void TExDetailDropDown::FireBeforeDropDown()
{
    TExCustomDropDown::FireBeforeDropDown();
    CreatePopupForm();
    PrepareSelector();
    // Saved before the user can move in the list; ClosePopup goes back to it on cancel.
    oldItemIndex_ = itemIndex_;
}

// Rows are added in item order, so row i always stands for item i right after a fill.
// SetItemIndex, drawing and measuring rely on this shared index.
void TExDetailDropDown::FillSelectorItems()
{
    TExCustomItemSelector* s = selector_;
    if (!s)
        return;
    // The panel is laid out once, after the items are in.
    struct UpdateScope {
        TSelectorItems& items;
        explicit UpdateScope(TSelectorItems& i) : items(i) { items.BeginUpdate(); }
        // The destructor ends the update on every way out of the function, an exception included.
        ~UpdateScope() { items.EndUpdate(); }
    } update(*s->Items());
    s->Items()->Clear();
    for (int i = 0; i < p->items->Count(); ++i) {
        const TDetailItem* from = p->items->GetItem(i);
        TSelectorItem* to = s->Items()->Add();
        to->SetCaption(from->Caption());
        to->SetImage(from->Image());
        to->SetImageIndex(from->ImageIndex());
    }
}

void TExDetailDropDown::PrepareSelector()
{
    TExCustomItemSelector* s = selector_;
    if (!s)
        return;
    // Unhooked while loading: a selection change reported by the steps below would otherwise reach
    // SelectorItemSelect, count as a pick and close the pop-up.
    s->OnItemSelect = nullptr;
    s->SetColumns(1);
    s->SetImages(Images());
    s->SetItemLayout(layout_);
    s->SetColor(DropDownColor());
    s->SetItemAppearance(ItemAppearance());
    FillSelectorItems();
    s->UpdateSelectorPanel();
    // Set after the rows exist, since the index refers to the new rows.
    s->SetItemIndex(itemIndex_);
    s->OnItemSelect = [this](TObject* Sender) { SelectorItemSelect(Sender); };
}

// The selector gets its size before the base call, which sizes the form from it. With no width or
// height set, a 180 pixel wide edit gets a selector of 180 by 100; a positive DropDownWidth or
// DropDownHeight leaves that side to the base.
void TExDetailDropDown::SizePopupForm()
{
    if (TExCustomItemSelector* s = selector_) {
        if (DropDownWidth() <= 0)
            s->resize(width(), s->height());
        if (DropDownHeight() <= 0)
            s->resize(s->width(), 100);
    }
    TExCustomDropDown::SizePopupForm();
}

void TExDetailDropDown::OpenPopup()
{
    TExCustomDropDown::OpenPopup();
    TExCustomItemSelector* s = selector_;
    // The base call may not have opened anything; then there is no list to lay out or focus.
    if (!DroppedDown() || !s)
        return;
    // The rows are as wide as the shown pop-up less a scroll bar that the
    // first layout may have brought up; the second one sees it.
    s->UpdateSelectorPanel();
    s->UpdateSelectorPanel();
    // Scrolling comes after the layouts because it depends on the final row positions.
    s->ScrollItemInView(s->ItemIndex());
    s->setFocus(Qt::PopupFocusReason);
}

void TExDetailDropDown::ClosePopup(bool CancelChanges)
{
    TExCustomDropDown::ClosePopup(CancelChanges);
    // If item 2 was selected at opening and the selection went to 5, cancelling selects 2 again,
    // which also rewrites its caption and raises OnSelect.
    if (CancelChanges && selector_ && oldItemIndex_ != -1)
        SetItemIndex(oldItemIndex_);
}

void TExDetailDropDown::PopupFormSizing()
{
    if (selector_)
        selector_->UpdateSelectorPanel();
}

// Receives the selector's report of a new selection, and is also called directly for Enter.
void TExDetailDropDown::SelectorItemSelect(TObject*)
{
    TExCustomItemSelector* s = selector_;
    if (!s)
        return;
    const int index = s->ItemIndex();
    SetItemIndex(index);
    // SetItemIndex does nothing for the item already chosen, yet the edit may hold other text by
    // now. Picking that item again therefore has to write its caption here.
    if (index >= 0 && index < p->items->Count())
        showCaption(index);
    // Moves made by keys set internalCall_: the edit follows the selection but the list stays
    // open. Without the flag the choice is final and closes it.
    if (!internalCall_) {
        ItemPicked();
        ClosePopup(false);
    }
}

// --- measuring and drawing ------------------------------------------------------------------

void TExDetailDropDown::MeasureDetailItem(TObject*, TSize& ASize)
{
    // The set width comes first, then the width of the form, then that of the control. A set width
    // of 200 without a scroll bar gives rows of 200 - 2 - 4 = 194 pixels.
    int w = DropDownWidth() > 0 ? DropDownWidth() : (DropDownForm() ? DropDownForm()->width() : width());
    if (selector_ && selector_->verticalScrollBar()->isVisible())
        w -= itempopups::kScrollBarWidth;
    ASize = TSize{w - 2 * kBorderWidth - 4, p->itemHeight};
}

void TExDetailDropDown::DrawDetailItem(TObject*, TCanvas* Canvas, const TRect& Rect, int Index)
{
    // A handler replaces the drawing of the whole row; it gets the rectangle but not the index.
    if (OnDrawSelectedImage) {
        OnDrawSelectedImage(this, Canvas, Rect);
        return;
    }
    // The selector can still hold rows for items removed since the last fill, so the index is
    // checked against the items themselves.
    if (Index < 0 || Index >= p->items->Count() || !Canvas)
        return;
    const TDetailItem* item = p->items->GetItem(Index);
    TRect R = Rect;
    const bool captioned = !item->Caption().isEmpty();
    // Captures R by reference and so uses its current left edge. A captioned row puts the image 2
    // pixels in; without a caption it is centred, so a 16 pixel image in a 100 pixel row lands at
    // 42.
    const auto placeLeft = [&](int w) { return captioned ? R.Left + 2 : R.Left + (R.Width() - w) / 2; };
    // The image list serves only items without a picture of their own, so at most one of the two
    // blocks draws.
    if (!itempopups::hasGraphic(item->Image()) && Images() && item->ImageIndex() >= 0) {
        const int w = Images()->Width(), h = Images()->Height();
        Images()->Draw(Canvas, placeLeft(w), R.Top + (R.Height() - h) / 2, item->ImageIndex());
        // With R.Left at 0 and a 16 pixel image, the edge moves to 20 and the text margin below
        // puts the caption at 24.
        R.Left += w + 4;
    }
    if (itempopups::hasGraphic(item->Image())) {
        TGraphic* g = item->Image()->Graphic();
        // The graphic belongs to the item, so its transparency is changed only for this drawing
        // and then put back.
        const bool transparent = g->Transparent();
        g->SetTransparent(true);
        Canvas->Draw(placeLeft(g->Width()), R.Top + (R.Height() - g->Height()) / 2, g);
        g->SetTransparent(transparent);
        R.Left += g->Width() + 4;
    }
    // The selected colour is applied last and wins when a row is both hot and selected.
    const auto stateColours = [&](const TFont& F) {
        Canvas->SetFont(F);
        if (selector_ && selector_->ItemHot() == Index)
            Canvas->Font()->SetColor(ItemAppearance()->ColorHotText());
        if (Index == itemIndex_)
            Canvas->Font()->SetColor(ItemAppearance()->ColorSelectedText());
    };
    stateColours(*p->captionFont);
    // Measured while the caption font is on the canvas, with one letter that rises and one that
    // descends. The notes font set later would give a different height.
    const int captionLineHeight = Canvas->TextHeight(QStringLiteral("gh"));
    // A clear brush keeps the text from painting over the row's background.
    Canvas->Brush()->SetStyle(bsClear);
    R.Left += 4;
    R.Top += 2;
    R.Right -= 4;
    // A copy, so that R stays the starting point for the notes whatever DrawText does to its
    // rectangle.
    TRect captionRect = R;
    DrawText(*Canvas, item->Caption(), captionRect, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    if (item->Notes().isEmpty())
        return;
    // The notes get what the caption leaves: a row at 0 with a 15 pixel caption line starts them
    // at 17.
    R.Top += captionLineHeight;
    stateColours(*p->notesFont);
    // These receive results that the markup call must return somewhere; the drawing does not use
    // them.
    QString anchor, plain, focusAnchor, title, controlID, controlValue, controlType;
    int w = 0, h = 0, anchors = 0, hitIndex = 0;
    TRect hitRect, controlRect;
    RenderMarkupText(Canvas, item->Notes(), R, Images(), 0, 0, -1, -1, 1, false, false, false, false, true, false,
                     true, false, 1.0, clBlue, clNone, clNone, clGray, anchor, plain, focusAnchor, title, w, h,
                     anchors, hitIndex, hitRect, controlRect, controlID, controlValue, controlType, nullptr, nullptr,
                     selector_ ? selector_->ItemSelectorPanel() : nullptr, bdLeftToRight);
}

// --- the wheel ----------------------------------------------------------------------------------

void TExDetailDropDown::WheelDownStep()
{
    TExCustomItemSelector* s = selector_;
    if (!DroppedDown() || !s) {
        SelectNext();
    } else {
        // With no selection the first step goes to row 0. The list does not wrap: on the last of
        // five rows v is 5 and nothing moves.
        const int v = s->ItemIndex() < 0 ? 0 : s->ItemIndex() + 1;
        if (v < s->Items()->Count())
            moveSelector(v);
    }
    update();
}

void TExDetailDropDown::WheelUpStep()
{
    TExCustomItemSelector* s = selector_;
    if (!DroppedDown() || !s) {
        SelectPrevious();
    } else {
        // Row 0 gives -1, so the selection stays at the top.
        const int v = s->ItemIndex() < 0 ? 0 : s->ItemIndex() - 1;
        if (v >= 0)
            moveSelector(v);
    }
    update();
}

// --- keys -----------------------------------------------------------------------------------------

void TExDetailDropDown::SyncSelectorItems()
{
    TExCustomItemSelector* s = selector_;
    // Only the counts are compared. An edit that keeps the count reaches the rows at the next
    // opening.
    if (s && s->Items()->Count() != p->items->Count()) {
        FillSelectorItems();
        s->UpdateSelectorPanel();
    }
}

// Returns whether the key belongs to the list; WMKeyDown then swallows it while the list is open.
// Home and End act here but return false, so they still go on to the base.
bool TExDetailDropDown::keyTable(Word Key, TShiftState Shift)
{
    TExCustomItemSelector* s = selector_;
    const bool open = DroppedDown() && s;
    switch (Key) {
    case VK_PRIOR:
    case VK_NEXT:
        pageSelector(Key == VK_NEXT);
        break;
    case VK_END:
    case VK_HOME:
        if (open) {
            QScopedValueRollback<bool> internal(internalCall_, true);
            Key == VK_END ? s->SelectLast() : s->SelectFirst();
        } else if (!EditorEnabled()) {
            Key == VK_END ? SelectLast() : SelectFirst();
        }
        break;
    case VK_LEFT:
    case VK_RIGHT:
        if (open && !EditorEnabled()) {
            QScopedValueRollback<bool> internal(internalCall_, true);
            Key == VK_RIGHT ? s->SelectNext() : s->SelectPrevious();
        }
        break;
    case VK_UP:
    case VK_DOWN:
        if (open) {
            const int index = s->ItemIndex();
            // Without a selection both keys start at row 0; from row 3, Down asks for 4 and Up for
            // 2.
            moveSelector(index < 0 ? 0 : index + (Key == VK_DOWN ? 1 : -1));
            s->ItemSelectorPanel()->update();
        } else {
            Key == VK_DOWN ? SelectNext() : SelectPrevious();
        }
        break;
    default:
        // The typed search is the open list's: in the closed edit a typed
        // character is the edit's own, which the completion continues.
        if (!(Shift & ssCtrl) && open) {
            QScopedValueRollback<bool> internal(internalCall_, true);
            typeAhead_.Type(Key, s);
        }
        return false;
    }
    return Key == VK_PRIOR || Key == VK_NEXT || Key == VK_LEFT || Key == VK_UP || Key == VK_RIGHT ||
           Key == VK_DOWN;
}

void TExDetailDropDown::WMKeyDown(Word& Key, TShiftState Shift)
{
    // Enter on the list's selected item picks it as a click does, the item
    // already chosen included.
    if (isEnabled() && DroppedDown() && Key == VK_RETURN && selector_ && selector_->ItemIndex() >= 0)
        SelectorItemSelect(selector_);
    // Alt combinations skip the table and go straight to the base handling.
    if (isEnabled() && !(Shift & ssAlt)) {
        const bool movesSelection = keyTable(Key, Shift);
        if (movesSelection && DroppedDown()) {
            // Zero marks the key as used, and returning here keeps the base from acting on it as
            // well.
            Key = 0;
            return;
        }
    }
    TExCustomDropDown::WMKeyDown(Key, Shift);
}

void TExDetailDropDown::HandleKeyDown(Word& Key, TShiftState Shift)
{
    if (p->items->Count() == 0) {
        TExCustomDropDown::HandleKeyDown(Key, Shift);
        return;
    }
    // Kept because the base call gets Key by reference and may change it, while the Escape test
    // below needs the original.
    const Word key = Key;
    if (key == VK_BACK || key == VK_ESCAPE || key == VK_DELETE) {
        // Deleting must not complete again. After "Ap" has become "Apple", Backspace removes the
        // selected "ple"; with completion on, the remaining "Ap" would bring it straight back.
        p->workMode = false;
    } else if (key == VK_RETURN) {
        const int found = p->items->IndexOf(Text());
        if (found >= 0) {
            {
                QScopedValueRollback<bool> rewriting(p->rewriting, true);
                SetTextUnformatted(p->items->GetItem(found)->Caption());
            }
            SetItemIndex(found);
            // The change step after a rewrite finds the caret at the start
            // and only marks the text as modified.
            SetModified(!Text().isEmpty());
        }
    } else {
        p->workMode = true;
    }
    TExCustomDropDown::HandleKeyDown(Key, Shift);
    if (key == VK_ESCAPE) {
        // Looked up after the base handling, so the index follows the text that Escape leaves in
        // the edit.
        const int found = p->items->IndexOf(Text());
        if (found >= 0)
            SetItemIndex(found);
    }
}

void TExDetailDropDown::KeyUp(Word& Key, TShiftState Shift) { HandleKeyUp(Key, Shift); }

void TExDetailDropDown::HandleKeyUp(Word& Key, TShiftState Shift)
{
    // The qualified call goes to the base directly; a virtual one would come back to this class's
    // KeyUp and recurse.
    TExCustomDropDown::KeyUp(Key, Shift);
    if (p->itemChange) {
        // complete() has already stored this index, so the call acts only if the selection changed
        // in between. Otherwise the early return leaves the selected tail of the completed text as
        // it is.
        SetItemIndex(p->itemIdx);
        p->itemChange = false;
    }
}

// --- completion -----------------------------------------------------------------------------------

void TExDetailDropDown::HandleChange()
{
    TExCustomDropDown::HandleChange();
    // A text code puts in ends a waiting completion and starts none.
    if (p && PuttingText())
        p->itemChange = false;
    // complete() writes text itself, and that change arrives here too; the rewriting flag stops it
    // from completing its own result.
    if (!p || p->rewriting || PuttingText() || !p->workMode)
        return;
    complete();
}

void TExDetailDropDown::complete()
{
    // Cleared first, so text without a match leaves no earlier item waiting.
    p->itemChange = false;
    const QString text = QLineEdit::text();
    const int caret = std::clamp(SelStart(), 0, int(text.size()));
    // Only the text before the caret counts as typed; on a match whatever stood behind it is
    // replaced.
    const QString typed = text.left(caret);
    // The caption equal to the typed text, letter case included, else the
    // first that begins with it case-blind: captions that differ only in case
    // are two items, and the one typed is the one meant.
    const TDetailItems& items = *p->items;
    const int i = FindLookupPrefix({items.Count(), [&items](int Index) { return items.GetItem(Index)->Caption(); }},
                                   typed, false);
    if (i >= 0) {
        // The user's own letters stay: "ap" with the caption "Apple" gives "apple". At most 255
        // characters are added.
        const QString completed = typed + items.GetItem(i)->Caption().mid(typed.size()).left(255);
        // Set directly, because SetItemIndex would write the full caption and select all of it,
        // losing the border between typed and added text.
        itemIndex_ = i;
        p->itemIdx = i;
        p->itemChange = true;
        {
            QScopedValueRollback<bool> rewriting(p->rewriting, true);
            SetTextUnformatted(completed);
        }
        // The negative length selects backwards and leaves the caret behind the typed part. For
        // "apple" this is start 5 and length -3: "ple" is selected, the caret stands at 2, and the
        // next character replaces the tail.
        setSelection(int(completed.size()), int(typed.size()) - int(completed.size()));
    }
    // Typed text that matches no caption stays whole, also behind the caret.
    SetModified(!QLineEdit::text().isEmpty());
}

void TExDetailDropDown::EndWaitingCompletion()
{
    // The next key release then selects nothing; the text and the current index stay.
    if (p)
        p->itemChange = false;
}
