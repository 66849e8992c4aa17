// The multi-column drop-down: its value and items, the typed completion in
// the edit, the jump list of the open list, opening, choosing and closing,
// and its colour styles.

#include "grid/dropdown/multicolumn/ExMultiColumnDropDown.h"

#include "grid/dropdown/base/ColumnListLooks.h"
#include "grid/dropdown/base/DropDownForm.h"
#include "grid/dropdown/base/ItemSteps.h"
#include "grid/dropdown/base/LookupCompletion.h"
#include "grid/cells/editors/EditorKeys.h"
#include "platform/ui/paint/Font.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QScopedValueRollback>
#include <QtGui/QKeyEvent>

#include <cmath>

// Keeps the chosen item, the edit's text and the row of a grid list in step; item i stands in grid
// row i + 1, below the header. Typing in the edit runs through HandleKeyDown, HandleChange and
// HandleKeyUp, which share the completion, while typing in the open list runs through
// ControlKeyPress with a search text of its own. FireBeforeDropDown loads the list and sets
// showing, which OpenPopup clears, so that row moves between the two are not taken for choices.
// ClosePopup then settles on the confirmed row or on the item held at opening.
struct TExMultiColumnDropDown::Data {
    bool showing = false;
    multicolumn::TDropDownItems items;
    multicolumn::TDropDownColumns columns;
    int itemIndex = -1;
    std::unique_ptr<TFont> headerFont = std::make_unique<TFont>();
    QPointer<multicolumn::TExColGrid> list;
    QString oldValue;
    TLookupCompletion completion;
    int oldItemIndex = -1;
    QString lookupEntry;
    // When the last key of the lookup was typed.
    quint32 lookupTypedAt = 0;
    // Set while the control writes the text itself, which must not complete.
    bool writing = false;
    QObject* charFilter = nullptr;
};

namespace {

bool isListKey(Word Key) { return Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN; }

// Characters whose keys have no key code ("#", "!") reach the jump list too.
class TypedCharFilter : public QObject {
public:
    TypedCharFilter(TExMultiColumnDropDown* DropDown, QObject* parent) : QObject(parent), dropDown_(DropDown) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, e);
        const auto* key = static_cast<QKeyEvent*>(e);
        // Takes a single printable character whose key has no virtual key code, typed without Alt
        // or Ctrl; other presses go on to the list.
        if (platform::VirtualKeyFromQt(key->key()) != 0 || key->text().size() != 1 || !key->text().at(0).isPrint() ||
            (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier)))
            return false;
        QChar ch = key->text().at(0);
        dropDown_->ControlKeyPress(ch);
        // True ends the event here, so the list does not handle the same character a second time.
        return true;
    }

private:
    TExMultiColumnDropDown* dropDown_;
};

}  // namespace

TExMultiColumnDropDown::TExMultiColumnDropDown(QWidget* AOwner)
    : TExCustomDropDown(AOwner), d(std::make_unique<Data>())
{
    SetDropDownColor(clWhite);
    SetDropDownHeight(200);
    SetAutoSelect(true);
    SetSelectionColorStyle(scOffice2007);
    // The list comes with the pop-up form, which the base made already.
    if (TDropDownForm* form = DropDownForm()) {
        // Held by a QPointer, which turns null once the list is deleted; that is why the methods
        // below test it before use.
        d->list = new multicolumn::TExColGrid(form);
        d->list->SetExDropDown(this);
        d->list->setGeometry(0, 0, d->list->width(), 180);
        d->list->SetColor(DropDownColor());
        d->list->hide();
        // The list owns the filter, so this raw pointer holds good just as long as the list
        // exists. OpenPopup installs it.
        d->charFilter = new TypedCharFilter(this, d->list);
    }
}

TExMultiColumnDropDown::~TExMultiColumnDropDown() = default;

multicolumn::TDropDownItems* TExMultiColumnDropDown::Items() const { return &d->items; }
multicolumn::TDropDownColumns* TExMultiColumnDropDown::Columns() const { return &d->columns; }
multicolumn::TExColGrid* TExMultiColumnDropDown::ExColGrid() const { return d->list; }
TFont* TExMultiColumnDropDown::HeaderFont() const { return d->headerFont.get(); }
QStringList TExMultiColumnDropDown::LookupItems() const { return d->completion.Items; }
int TExMultiColumnDropDown::ItemIndex() const { return d->itemIndex; }
int TExMultiColumnDropDown::RowCount() const { return d->items.Count(); }
int TExMultiColumnDropDown::rowHeight() const { return std::max(1, DropDownRowHeight); }

void TExMultiColumnDropDown::Assign(const TObject* Source)
{
    TExCustomDropDown::Assign(Source);
    const auto* other = dynamic_cast<const TExMultiColumnDropDown*>(Source);
    if (!other || other == this)
        return;
    CaseSensitive = other->CaseSensitive;
    DropDownAutoWidth = other->DropDownAutoWidth;
    DropDownRowHeight = other->DropDownRowHeight;
    LineColor = other->LineColor;
    FixedLineColor = other->FixedLineColor;
    ColumnSizing = other->ColumnSizing;
    ColumnSizeWithDropDown = other->ColumnSizeWithDropDown;
    d->columns.Assign(other->d->columns);
    HeaderColor = other->HeaderColor;
    HeaderColorTo = other->HeaderColorTo;
    HeaderHeight = other->HeaderHeight;
    d->headerFont->Assign(*other->d->headerFont);
    LookupColumn = other->LookupColumn;
    SelectionTextColor = other->SelectionTextColor;
    d->items.Assign(other->d->items);
    // Stored directly and not through SetItemIndex, so this step writes no text into the edit.
    d->itemIndex = other->d->itemIndex;
}

TLookupCandidates TExMultiColumnDropDown::lookupCandidates() const
{
    // value() gives an empty text for a row with too few columns or a negative LookupColumn, where
    // an index operator would go out of range.
    return {d->items.Count(), [this](int i) { return d->items.GetItem(i)->Text.value(LookupColumn); }};
}

// Rebuilds the completion's entries from the lookup column. Call it after changing the items or
// LookupColumn; until then the completion goes by the old entries, which is why its indexes are
// checked against the item count before use.
void TExMultiColumnDropDown::EndUpdate() { d->completion.Rebuild(LookupColumn, lookupCandidates()); }

int TExMultiColumnDropDown::GetItemIndex(const QString& Value) const
{
    return d->items.IndexInColumn(LookupColumn, Value);
}

void TExMultiColumnDropDown::SetItemIndex(int Value)
{
    // Only the upper end is refused. With 3 items, 3 changes nothing, while -1 is stored and
    // empties the text.
    if (Value >= d->items.Count())
        return;
    d->itemIndex = Value;
    QString text;
    if (Value >= 0 && LookupColumn >= 0) {
        const QStringList& lines = d->items.GetItem(Value)->Text;
        if (LookupColumn < lines.size())
            text = lines[LookupColumn];
    }
    // HandleChange sees this flag and passes the change on without completing it. The rollback
    // restores the earlier value, so nested writes keep the flag set.
    QScopedValueRollback<bool> writing(d->writing, true);
    SetText(text);
}

void TExMultiColumnDropDown::SelectFirst() { StepItemIndex(*this, TItemStep::First, d->itemIndex, d->items.Count()); }
void TExMultiColumnDropDown::SelectLast() { StepItemIndex(*this, TItemStep::Last, d->itemIndex, d->items.Count()); }
void TExMultiColumnDropDown::SelectNext() { StepItemIndex(*this, TItemStep::Next, d->itemIndex, d->items.Count()); }
void TExMultiColumnDropDown::SelectPrevious() { StepItemIndex(*this, TItemStep::Previous, d->itemIndex, d->items.Count()); }
void TExMultiColumnDropDown::SelectNextPage() { StepItemIndex(*this, TItemStep::NextPage, d->itemIndex, d->items.Count()); }
void TExMultiColumnDropDown::SelectPreviousPage()
{
    StepItemIndex(*this, TItemStep::PreviousPage, d->itemIndex, d->items.Count());
}

// --- the typed completion ------------------------------------------------------------

void TExMultiColumnDropDown::DoEnter(Qt::FocusReason reason)
{
    // The text at entry is what HandleChange compares with for Modified, and how Enter in
    // WMKeyDown tells a typed text from an untouched one.
    d->oldValue = Text();
    TExCustomDropDown::DoEnter(reason);
}

void TExMultiColumnDropDown::HandleChange()
{
    // The control's own writes raise OnChange but leave a waiting completion
    // be; a text code puts in ends it.
    if (PuttingText())
        d->completion.ItemChange = false;
    if (d->writing || PuttingText()) {
        TExCustomDropDown::HandleChange();
        return;
    }
    // A new change by the user outdates the completion still waiting from an earlier key, so it is
    // dropped before the next one is worked out.
    d->completion.ItemChange = false;
    TExCustomDropDown::HandleChange();
    if (!d->completion.WorkMode)
        return;
    QScopedValueRollback<bool> writing(d->writing, true);
    SetModified(Text() != d->oldValue);
    // A stale entry (its item went without EndUpdate) completes nothing.
    const int index = CompleteTypedText(*this, d->completion, MatchCase, d->items.Count());
    // Without a match the item index keeps its value.
    if (index >= 0)
        d->itemIndex = index;
}

void TExMultiColumnDropDown::KeyUp(Word& Key, TShiftState Shift) { HandleKeyUp(Key, Shift); }

// The second half of the completion: HandleChange finds the item while the key is down, and the
// release of the key writes it into the edit.
void TExMultiColumnDropDown::HandleKeyUp(Word& Key, TShiftState Shift)
{
    // An Enter that acts as Tab is kept from the base, here as in HandleKeyPress.
    if (!(Key == VK_RETURN && ReturnIsTab()))
        TExCustomDropDown::KeyUp(Key, Shift);
    if (!d->completion.ItemChange)
        return;
    // Both values are copied and the wait is ended before SetItemIndex, since its text write runs
    // change handlers and a completion must be applied once.
    const int item = d->completion.ItemIdx, sel = d->completion.ItemSel;
    d->completion.ItemChange = false;
    SetItemIndex(item);
    // Selects from ItemSel to the end of the text, so that typing on replaces that part.
    SelectLookupText(*this, sel, int(TEdit::Text().size()));
}

void TExMultiColumnDropDown::HandleKeyDown(Word& Key, TShiftState Shift)
{
    if (LookupColumn < 0 || d->items.Count() == 0) {
        TExCustomDropDown::HandleKeyDown(Key, Shift);
        return;
    }
    // The completion learns the key before the base handles it, and so before a text change made
    // by that key reaches HandleChange.
    d->completion.KeyDown(Key);
    TExCustomDropDown::HandleKeyDown(Key, Shift);
    if (Key == VK_ESCAPE) {
        // Escape on an open pop-up has written the undo text back; on a
        // closed one the text stays. The item follows the text.
        const int index = d->completion.IndexOfText(Text());
        // Entries and items share their numbering. An entry whose item is gone gives -1, not an
        // index past the end.
        d->itemIndex = index < d->items.Count() ? index : -1;
    }
}

void TExMultiColumnDropDown::HandleKeyPress(QChar& Key)
{
    if (Key == QChar(13) && ReturnIsTab()) {
        Key = QChar();
        return;
    }
    TExCustomDropDown::HandleKeyPress(Key);
}

void TExMultiColumnDropDown::WMKeyDown(Word& Key, TShiftState Shift)
{
    // Copied because the base handler gets Key by reference and may change it before the stepping
    // below needs it.
    const Word key = Key;
    // Only a typed text takes its entry's spelling: a text the edit got
    // without typing stays as it is.
    if (key == VK_RETURN && LookupColumn >= 0 && d->items.Count() > 0 && Text() != d->oldValue) {
        const int index = d->completion.IndexOfText(Text());
        if (index >= 0 && index < d->items.Count()) {
            {
                // The inner block ends the guard before HandleChange is called, so that call takes
                // the path of a typed change and not that of the control's own writes. The index
                // is set in between, so handlers run by that call find the new item.
                QScopedValueRollback<bool> writing(d->writing, true);
                SetText(d->completion.Items[index]);
            }
            d->itemIndex = index;
            HandleChange();
        }
    }
    // The base may run handlers that delete the control; in that case no member may be touched
    // afterwards.
    QPointer<TExMultiColumnDropDown> self(this);
    TExCustomDropDown::WMKeyDown(Key, Shift);
    // Alt with an arrow opens or closes the pop-up, so it must not step the item as well.
    if (!self || !isEnabled() || (Shift & ssAlt))
        return;
    StepByEditKey(*this, key, !EditorEnabled());
}

void TExMultiColumnDropDown::WheelDownStep()
{
    TExCustomDropDown::WheelDownStep();
    StepItemByWheel(*this, true, [this] { showItemRow(); });
}

void TExMultiColumnDropDown::WheelUpStep()
{
    TExCustomDropDown::WheelUpStep();
    StepItemByWheel(*this, false, [this] { showItemRow(); });
}

void TExMultiColumnDropDown::showItemRow()
{
    multicolumn::TExColGrid* list = d->list;
    // One row means the header alone: there is no item row to go to.
    if (!list || list->RowCount() <= 1)
        return;
    // SetRow can raise OnSelectCell; with showing set, gridSelectCell does not take the move for a
    // choice.
    QScopedValueRollback<bool> showing(d->showing, true);
    // Item 4 goes to row 5. With no item, -1 + 1 gives 0, the header, so row 1 is used instead.
    list->SetRow(d->itemIndex + 1 > 0 ? d->itemIndex + 1 : 1);
}

// --- opening ----------------------------------------------------------------------------

void TExMultiColumnDropDown::FireBeforeDropDown()
{
    TExCustomDropDown::FireBeforeDropDown();
    if (DropDownForm())
        DropDownForm()->SetCancelOnDeActivate(false);
    // Stays set past the end of this method, through the loading and the row moves of the opening,
    // until OpenPopup clears it.
    d->showing = true;
    // Every opening starts its own lookup, and nothing is confirmed before a
    // key or press in this one.
    d->lookupEntry.clear();
    if (d->list)
        d->list->SetConfirmSelection(false);
    if (multicolumn::TExColGrid* list = d->list) {
        list->LoadFromDropDown(this);
        list->SetOptions(list->Options() | goThumbTracking);
        list->SetColor(DropDownColor());
        list->OnSelectCell = [this](TObject*, int, int ARow, bool&) { gridSelectCell(ARow); };
        list->OnSelect = [this](TObject*) { gridSelect(); };
        if (list->RowCount() > 1)
            list->SetRow(std::max(d->itemIndex + 1, list->FixedRows()));
        list->show();
    }
    // The item that a cancelling ClosePopup goes back to.
    d->oldItemIndex = d->itemIndex;
}

// Makes the present item the one a cancel returns to, also while the list is open, where the row
// is moved along and loses any confirmation.
void TExMultiColumnDropDown::TakeItemAsOpened()
{
    d->oldItemIndex = d->itemIndex;
    multicolumn::TExColGrid* list = d->list;
    if (!list || !DroppedDown())
        return;
    // The row moves as at an opening: it is no choice of the user's.
    d->lookupEntry.clear();
    list->SetConfirmSelection(false);
    showItemRow();
}

void TExMultiColumnDropDown::SizePopupForm()
{
    TExCustomDropDown::SizePopupForm();
    // Comes after the base's sizing, so the width the columns need replaces the one set there.
    if (DropDownAutoWidth && DropDownForm() && d->list)
        FitPopupWidth(d->list, d->list->RequiredWidth());
}

void TExMultiColumnDropDown::PlacePopupControl()
{
    // The list has to be the pop-up's control before the base places that control.
    if (d && d->list)
        SetControl(d->list);
    TExCustomDropDown::PlacePopupControl();
}

void TExMultiColumnDropDown::BeforeShowPopup(int& Height)
{
    Height = WholeRowsPopupHeight(Height, VisibleStripsHeight(), HeaderHeight, DropDownRowHeight);
}

void TExMultiColumnDropDown::OpenPopup()
{
    TExCustomDropDown::OpenPopup();
    multicolumn::TExColGrid* list = d->list;
    // The base call may leave the pop-up closed, so the list is touched only once it is really
    // dropped down.
    if (list && DroppedDown()) {
        SizeColumnsToPopup();
        if (list->RowCount() > 1) {
            list->SetRow(d->itemIndex + 1 > 0 ? d->itemIndex + 1 : 1);
            const TRect cell = list->CellBounds(0, list->Row());
            // A cell with neither edge above 0 counts as out of view, and the list is scrolled
            // until its row is the last one visible. Row 20 with 8 visible rows gives 20 - 8 + 1 =
            // 13, so rows 13 to 20 show; row 3 would give -4 and is held at the first row below
            // the fixed ones.
            if (cell.Left <= 0 && cell.Top <= 0)
                list->SetTopRow(std::max(list->FixedRows(), list->Row() - list->VisibleRowCount() + 1));
        }
        // After the base's filter, so that this one runs first.
        list->removeEventFilter(d->charFilter);
        // Qt calls the filter installed last first, so it is put in anew at each opening to stay
        // ahead of one the base has added.
        list->installEventFilter(d->charFilter);
        list->setFocus(Qt::PopupFocusReason);
    }
    // Cleared even when the pop-up did not open; left set, it would make gridSelectCell ignore the
    // user's later row moves.
    d->showing = false;
}

void TExMultiColumnDropDown::PopupFormSizing() { SizeColumnsToPopup(); }

void TExMultiColumnDropDown::SizeColumnsToPopup()
{
    TDropDownForm* form = DropDownForm();
    if (!ColumnSizeWithDropDown || !d->list || !form)
        return;
    FitColumnsToPopup(*d->list, ColumnWeights(d->columns), form->width());
}

// --- choosing and closing --------------------------------------------------------------

void TExMultiColumnDropDown::gridSelectCell(int Row)
{
    // Row moves by the wheel or by the control itself are no choice; WheelDownStep and WheelUpStep
    // step the item on their own.
    if (!d->list || d->list->MouseWheelSelection() || d->showing)
        return;
    // The edit follows the row while the list is still open. A cancel takes this back through
    // oldItemIndex.
    SetItemIndex(Row - 1);
}

void TExMultiColumnDropDown::gridSelect()
{
    QPointer<TExMultiColumnDropDown> self(this);
    // Only a row the user pressed or moved to is picked.
    if (d->list && d->list->ConfirmSelection()) {
        // Written before ItemPicked, so that whatever it runs finds the new item and text.
        SetItemIndex(d->list->Row() - 1);
        ItemPicked();
    }
    // Closing may run handlers that delete the control, hence the test of self before OnSelect.
    ClosePopup(false);
    if (self && OnSelect)
        OnSelect(this);
}

// A confirmed row is written while the list is still shown: the edit that
// takes the focus back as the list hides then selects the row's whole text,
// so that typing replaces it, as after any other closing.
void TExMultiColumnDropDown::ClosePopup(bool CancelChanges)
{
    TDropDownForm* form = DropDownForm();
    // Read before the base closes the form, as afterwards it could no longer tell whether there
    // was an open pop-up to settle.
    const bool visible = form && form->isVisible();
    if (visible && !CancelChanges && d->list && d->list->ConfirmSelection())
        SetItemIndex(d->list->Row() - 1);
    TExCustomDropDown::ClosePopup(CancelChanges);
    // Closing a pop-up that was not shown settles nothing; otherwise a cancel on a closed one
    // would undo items chosen since the last opening.
    if (!visible)
        return;
    // Goes back to the item held at opening and so undoes the rows that gridSelectCell wrote
    // meanwhile.
    if (CancelChanges)
        SetItemIndex(d->oldItemIndex);
    d->oldItemIndex = d->itemIndex;
}

// The list keeps its paging and arrow keys; page, Home, End and arrows, Enter
// and Escape end a typed jump.
void TExMultiColumnDropDown::ControlKeyDown(Word& Key, TShiftState Shift)
{
    // These virtual key codes are contiguous: Page Up, Page Down, End, Home and the four arrows.
    if (Key >= VK_PRIOR && Key <= VK_DOWN)
        d->lookupEntry.clear();
    // Key is left as it is, so the list still acts on it; just the base is passed over.
    if (!(Shift & ssAlt) && isListKey(Key))
        return;
    TExCustomDropDown::ControlKeyDown(Key, Shift);
    // The edit has opened or closed the pop-up, as F4 does: the list must
    // neither do it again nor take its row for a choice.
    if ((Shift & ssAlt) && (Key == VK_UP || Key == VK_DOWN))
        Key = 0;
}

void TExMultiColumnDropDown::ControlKeyUp(Word& Key, TShiftState Shift)
{
    // The same test as in ControlKeyDown, so the keys left to the list are kept from the base on
    // release too.
    if (!(Shift & ssAlt) && isListKey(Key))
        return;
    TExCustomDropDown::ControlKeyUp(Key, Shift);
}

void TExMultiColumnDropDown::ControlKeyPress(QChar& Key)
{
    const char16_t code = Key.unicode();
    if (code == 13 || code == 27) {
        d->lookupEntry.clear();
        // Enter goes on to the list, which takes its row.
        if (code == 27)
            Key = QChar();
        return;
    }
    // There are three outcomes: an item index moves the list, LookupKeyRefused leaves the search
    // text as it stands, and the -1 of a Backspace clears it, so the next character starts a new
    // search.
    const int index = LookupTypedChar(Key);
    multicolumn::TExColGrid* list = d->list;
    if (index >= 0 && list) {
        const int row = index + 1;
        const int lastVisible = list->TopRow() + list->VisibleRowCount() - 1;
        // A row out of view becomes the top one. With top row 3 and 5 visible rows the last is 7,
        // so item 7 in row 8 scrolls the list, while item 6 in row 7 does not.
        if (row > lastVisible || row < list->TopRow())
            list->SetTopRow(row);
        list->SetRow(row);
        list->SetCol(0);
    } else if (index < 0 && index != LookupKeyRefused) {
        d->lookupEntry.clear();
    }
    // Found or not, the character is used up here, so the list does not act on it as well.
    Key = QChar();
}

// The jump list goes by CaseSensitive, while the completion in the edit goes by MatchCase.
int TExMultiColumnDropDown::findLookupMatch(const QString& Entry) const
{
    if (!d->list || LookupColumn < 0)
        return -1;
    return FindLookupPrefix(lookupCandidates(), Entry, CaseSensitive);
}

int TExMultiColumnDropDown::LookupTypedChar(QChar Char)
{
    // Covers each SetText below: the jump writes the edit's text itself, and the edit's completion
    // must not start from it.
    QScopedValueRollback<bool> writing(d->writing, true);
    if (Char == QChar(8)) {
        // Without a selection the search text loses its last character and is shown, "ber"
        // becoming "be". With one, just the selected part goes: "Berlin" with "rlin" selected
        // leaves "Be".
        if (!hasSelectedText()) {
            d->lookupEntry.chop(1);
            SetText(d->lookupEntry);
        } else {
            QString text = TEdit::Text();
            text.remove(selectionStart(), int(selectedText().size()));
            SetText(text);
        }
        setCursorPosition(int(TEdit::Text().size()));
        return -1;
    }
    const bool late = editorkeys::typedAfterPause(d->lookupTypedAt);
    if (Char == QChar(9))
        return LookupKeyRefused;
    const int index = editorkeys::typedSearchKey(d->lookupEntry, QString(Char), late,
                                                 [this](const QString& Entry) { return findLookupMatch(Entry); });
    if (index < 0)
        return LookupKeyRefused;
    // Set before the text is written, so that change handlers run by SetText find the new item.
    d->itemIndex = index;
    const QString text = d->items.GetItem(index)->Text[LookupColumn];
    SetText(text);
    // The two positions bound the part not typed yet: for "Berlin" found by "be" they are 6 and 2,
    // which marks "rlin".
    SelectLookupText(*this, int(text.size()), int(d->lookupEntry.size()));
    return index;
}

// --- colour styles -----------------------------------------------------------------------

void TExMultiColumnDropDown::SetSelectionColorStyle(TSelectionColorStyle Value)
{
    SelectionStyleLineColors(Value, LineColor, FixedLineColor);
    TExCustomDropDown::SetSelectionColorStyle(Value);
}

void TExMultiColumnDropDown::SetComponentStyle(TExStyle AStyle)
{
    TExCustomDropDown::SetComponentStyle(AStyle);
    const TColumnListLook* s = d ? FindColumnListLook(AStyle, true) : nullptr;
    if (!s)
        return;
    HeaderColor = s->Header;
    HeaderColorTo = s->HeaderTo;
    // Must come before the colours below: it sets both line colours and the style's selection
    // colours, which the look then overrides. Keep leaves a colour as it is at that point.
    SetSelectionColorStyle(s->SelectionStyle);
    if (s->Selection != TColumnListLook::Keep) {
        SetSelectionColor(s->Selection);
        SetSelectionColorTo(s->Selection);
    }
    if (s->HeaderFont != TColumnListLook::Keep)
        d->headerFont->SetColor(s->HeaderFont);
    SelectionTextColor = s->SelectionText;
    LineColor = s->Lines;
    FixedLineColor = s->FixedLines;
}

// After this the next key release writes no completed item, as HandleKeyUp acts only while
// ItemChange is set.
void TExMultiColumnDropDown::EndWaitingCompletion() { d->completion.ItemChange = false; }
