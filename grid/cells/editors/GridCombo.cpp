// The grid's combo editor: the keys it keeps and those it hands back to the
// grid, committing its text with validation, look-up completion, and the
// events it raises while the user works in it.

#include "grid/cells/editors/GridEditors.h"

#include "grid/cells/editors/EditorKeys.h"
#include "grid/engine/input/ExGridPressState.h"
#include "grid/engine/ExGridPrivate.h"
#include "grid/foundation/util/ExUtilCase.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "platform/core/runtime/Clock.h"
#include "platform/core/text/StringList.h"
#include "platform/core/text/TextCharacters.h"
#include "platform/ui/controls/MaskEdit.h"
#include "platform/ui/paint/Font.h"
#include "platform/ui/window/Beep.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtGui/QFontMetrics>
#include <QtGui/QInputMethodEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QValidator>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <algorithm>
#include <utility>

namespace {

// The first of the texts that begins with the typed part; -1 when none.
template <class Texts>
int findPrefix(const Texts& texts, const QString& typed, bool caseSensitive)
{
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int i = 0; i < texts.Count(); ++i)
        if (texts.Strings(i).startsWith(typed, cs))
            return i;
    return -1;
}

// The item the combo holds, which the open list does not change: a list's
// selected item, the item equal to an editable combo's text.
int ownItem(TGridCombo& Combo)
{
    return Combo.Style() == csDropDownList ? Combo.ItemIndex() : Combo.ItemOfText(Combo.Text());
}

}  // namespace

TGridCombo::TGridCombo(TExStringGrid* AGrid)
    : TEsgComboBox(AGrid->viewport(), csDropDown), grid_(AGrid), protocol_(*AGrid)
{
    SetButtonWidth(16);
    SetIsVista(true);
    hide();
    setEnabled(false);
    // Only a pick with the mouse in the dropped list activates outside a key.
    connect(this, &QComboBox::activated, this, [this](int) {
        if (!inKey_)
            pickedWithMouse();
    });
    // Enter in the dropped list reaches the editor before the list takes it.
    view()->installEventFilter(this);
    // The pointer over an item of the dropped list highlights it as the user's.
    view()->viewport()->installEventFilter(this);
    OnChange = [this](TObject*) {
        if (!isHidden())
            grid_->noteEditTouched();
        if (grid_->OnEditChange)
            grid_->OnEditChange(grid_, grid_->Col(), grid_->Row(), Text());
    };
    StyleChanged();
}

TGridCombo* TExStringGrid::EditCombo()
{
    if (!p->editCombo)
        p->editCombo = new TGridCombo(this);
    return p->editCombo;
}

void TGridCombo::SetItemHeight(int Value) { itemHeight_ = std::max(1, Value); }

void TGridCombo::SetBoxHeight(int BoxHeight) { dropHeight_ = itemHeight_ * (DropDownCount() + 1) + BoxHeight; }

// While the grid completes typed text itself, the toolkit's completion would
// complete it a second time; a typed edit is reported as a combo change.
void TGridCombo::StyleChanged()
{
    TEsgComboBox::StyleChanged();
    if (!isEditable())
        return;
    // The edit limit is the typed-length validator's; the edit part's own
    // default would cut longer texts.
    platform::SetLineLengthLimit(*lineEdit(), 0);
    if (grid_ && grid_->Lookup())
        setCompleter(nullptr);
    connect(lineEdit(), &QLineEdit::textEdited, this, &TGridCombo::typedEdit, Qt::UniqueConnection);
}

void TGridCombo::typedEdit() { reportSelectedItem(); }

void TGridCombo::SizeDropDownWidth()
{
    const QFontMetrics metrics(grid_->Font().ToQFont());
    std::vector<int> widths;
    for (int i = 0; i < count(); ++i)
        widths.push_back(metrics.horizontalAdvance(itemText(i)));
    view()->setMinimumWidth(SizedDropDownWidth(width(), widths, DropDownCount()));
}

// ---- events -------------------------------------------------------------------------------

// Raises the grid's combo events for the selected item, with the real column.
// What the handlers change in the row (a length that follows a chosen type)
// is the browsing's, which Esc takes back.
void TGridCombo::reportItemChange(const QString& Text)
{
    const int col = grid_->DisplayToRealCol(grid_->Col());
    const int index = ItemIndex();
    TObject* object = index >= 0 ? qvariant_cast<TObject*>(itemData(index)) : nullptr;
    const QStringList before = rowTexts();
    if (grid_->OnComboChange)
        grid_->OnComboChange(grid_, col, grid_->Row(), index, Text);
    if (grid_->OnComboObjectChange)
        grid_->OnComboObjectChange(grid_, col, grid_->Row(), index, Text, object);
    noteBrowsed(before);
}

// ---- the row the browsing changed ---------------------------------------------------------

void TGridCombo::BeginCellEdit(int RealCol, int RealRow)
{
    browsedRow_ = RealRow;
    browsedCol_ = RealCol;
    browsed_.clear();
    wheelNotches_.Reset();
}

QStringList TGridCombo::rowTexts()
{
    QStringList texts;
    if (browsedRow_ < 0 || browsedRow_ >= grid_->AllRowCount())
        return texts;
    for (int c = 0; c < grid_->AllColCount(); ++c)
        texts << grid_->AllCells(c, browsedRow_);
    return texts;
}

// The first text a handler replaced in each other cell of the row is kept.
void TGridCombo::noteBrowsed(const QStringList& Before)
{
    const QStringList after = rowTexts();
    for (int c = 0; c < std::min(Before.size(), after.size()); ++c)
        if (c != browsedCol_ && Before[c] != after[c] && !browsed_.contains(c))
            browsed_.insert(c, Before[c]);
}

void TGridCombo::restoreBrowsed()
{
    const QMap<int, QString> browsed = std::exchange(browsed_, {});
    if (browsedRow_ < 0 || browsedRow_ >= grid_->AllRowCount())
        return;
    for (auto it = browsed.cbegin(); it != browsed.cend(); ++it)
        if (it.key() < grid_->AllColCount())
            grid_->SetAllCells(it.key(), browsedRow_, it.value());
}

// A change the user made: the selected item's text, or the typed text when no
// item is selected.
// Every report is of an item the user chose, by key, wheel or list: the
// edit is touched, so its end writes the item even where the text the
// combo shows did not change.
void TGridCombo::reportSelectedItem()
{
    grid_->noteEditTouched();
    reportedSinceDrop_ = true;
    const int index = ItemIndex();
    reportItemChange(index >= 0 ? Items().Strings(index) : Text());
}

// A pick with the mouse in the dropped list is a choice that ends the edit,
// as Enter there does: keys typed after it start a new edit where Enter's
// would, never a typed search in this list.
void TGridCombo::pickedWithMouse()
{
    reportSelectedItem();
    if (!grid_->EditMode() || !isVisible())
        return;
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    keyPressEvent(&enter);
}

// The list opens on the item the combo holds: a list's selected item, the
// item equal to an editable combo's text. Without one it highlights none,
// whatever it showed before, and Down then goes to the first item.
void TGridCombo::DroppedDown()
{
    reportedSinceDrop_ = false;
    movedInList_ = false;
    typedInList_.clear();
    highlightOwnItem();
    grid_->FireComboDropDown(grid_->Row(), grid_->DisplayToRealCol(grid_->Col()));
}

void TGridCombo::highlightOwnItem()
{
    const int own = ownItem(*this);
    view()->setCurrentIndex(own >= 0 ? model()->index(own, modelColumn(), rootModelIndex()) : QModelIndex());
}

void TGridCombo::ShowCellText(const QString& CellText, const QString& EditText)
{
    if (listOnly()) {
        // The toolkit selects the first item when the shown text becomes
        // empty with none selected, so the text goes first.
        setPlaceholderText(EditText);
        SetItemIndex(ItemOfText(CellText));
    } else {
        SetItemIndex(ItemOfText(EditText));
        SetText(EditText);
    }
    // the shown value is where the edit starts from, as at its opening: a
    // typed search starts anew on it, on the closed list too
    typedInList_.clear();
    if (!view()->isVisible())
        return;
    movedInList_ = false;
    highlightOwnItem();
}

// The list reports its pick after it closed, so the close-up is handled once
// the pick is in.
void TGridCombo::ClosedUp()
{
    typedInList_.clear();
    const bool directClose = grid_->MouseActions()->DirectComboClose();
    QPointer<TGridCombo> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, directClose] {
            if (self)
                self->closedUp(directClose);
        },
        Qt::QueuedConnection);
}

// With DirectComboClose the closing list ends the edit with its item.
void TGridCombo::closedUp(bool DirectClose)
{
    if (DirectClose && grid_->EditMode() && isVisible()) {
        if (ItemIndex() >= 0)
            SetText(Items().Strings(ItemIndex()));
        if (!reportedSinceDrop_)
            reportSelectedItem();
        {
            TScopedSetting<TMouseActions> noDirectEdit(grid_->MouseActions(), &TMouseActions::DirectEdit,
                                                       &TMouseActions::SetDirectEdit, false);
            grid_->HideInplaceEdit();
        }
        grid_->setFocus(Qt::OtherFocusReason);
    }
    grid_->FireComboCloseUp(grid_->Row(), grid_->DisplayToRealCol(grid_->Col()));
}

// ---- keys ---------------------------------------------------------------------------------

// Tab stays in the editor under the grid's Tab-capture rule; the other keys
// reach the editor before the window's dialog keys.
bool TGridCombo::event(QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && protocol_.CapturesTab()) {
            keyPressEvent(key);
            return true;
        }
    }
    return TEsgComboBox::event(e);
}

bool TGridCombo::isGridKey(Word Key, TShiftState Shift) const
{
    if (Key == VK_DOWN && Shift.testFlag(ssAlt))
        return false;
    if (listOnly() || view()->isVisible())
        return editorkeys::isOneOf(Key, {VK_TAB, VK_RETURN, VK_ESCAPE, VK_LEFT, VK_RIGHT});
    return editorkeys::isOneOf(Key, {VK_TAB, VK_RETURN, VK_ESCAPE, VK_PRIOR, VK_NEXT, VK_END, VK_UP, VK_DOWN});
}

namespace {

bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr;
}

// The keys with which a list picks an item.
bool isPickKey(Word Key) { return editorkeys::isOneOf(Key, {VK_UP, VK_DOWN, VK_HOME, VK_END, VK_PRIOR, VK_NEXT}); }

bool isAltArrow(Word Key, TShiftState Shift) { return (Key == VK_UP || Key == VK_DOWN) && Shift.testFlag(ssAlt); }

// The keys that end the open list: Enter and Tab take the item the user
// highlighted, Esc cancels, F4 and Alt with an arrow close it choosing nothing.
bool isListKey(const QKeyEvent& e)
{
    const Word key = platform::VirtualKeyFromQt(e.key());
    return editorkeys::isOneOf(key, {VK_RETURN, VK_TAB, VK_ESCAPE, VK_F4}) || e.key() == Qt::Key_Backtab ||
           isAltArrow(key, platform::ShiftStateFromQt(e.modifiers()));
}

} // namespace

void TGridCombo::keyPressEvent(QKeyEvent* e)
{
    const Word key = platform::VirtualKeyFromQt(e->key());
    const TShiftState shift = platform::ShiftStateFromQt(e->modifiers());
    // The look-up completes what was typed: a key that types nothing (Backspace,
    // Delete, End, F4, Alt with an arrow) leaves the text as it stands.
    workMode_ = editorkeys::typesText(*e);
    if (takesBackInList(*e)) {
        takeBackInList();
        return;
    }
    // Any other key than a character (or the Shift that types it) ends a
    // typed search.
    if (!typesInList(e) && !isModifierKey(e->key()))
        typedInList_.clear();
    const bool dropped = view()->isVisible();
    // Alt with either arrow opens and closes the list, as F4 does.
    if (isAltArrow(key, shift)) {
        if (dropped)
            closeList();
        else
            showPopup();
        return;
    }
    if ((key == VK_UP || key == VK_DOWN) && !dropped && !grid_->Navigation()->ComboGetUpDown()) {
        leaveByArrow(key, shift);
        return;
    }
    // F2 opens the editor; pressed again in the open editor it is no choice,
    // and the grid behind it never sees it as a second opening.
    if (key == VK_F2 && !shift.testFlag(ssCtrl) && !shift.testFlag(ssAlt)) {
        e->accept();
        return;
    }
    if (isEditable() && typeCharacters(*e))
        return;
    if (!isGridKey(key, shift) && typesInList(e)) {
        QChar typed = e->text().at(0);
        if (grid_->OnKeyPress) {
            grid_->OnKeyPress(this, typed);
            if (typed.isNull())
                return;
        }
        typeInList(e->text());
        return;
    }
    if (!isGridKey(key, shift)) {
        QChar typed = e->text().isEmpty() ? QChar() : e->text().at(0);
        if (typed.isPrint() && grid_->OnKeyPress) {
            grid_->OnKeyPress(this, typed);
            if (typed.isNull())
                return;
        }
        const int before = ItemIndex();
        // A list showing no item of its own goes to the first with either arrow.
        if (listOnly() && !dropped && before < 0 && count() > 0 && (key == VK_UP || key == VK_DOWN)) {
            SetItemIndex(0);
            reportSelectedItem();
            return;
        }
        inKey_ = true;
        TEsgComboBox::keyPressEvent(e);
        inKey_ = false;
        if (ItemIndex() != before && listOnly())
            reportSelectedItem();
        // A key that picks in a list is a choice even when it lands on the
        // item already shown (Home on the first item of an empty cell).
        else if (listOnly() && ItemIndex() >= 0 && isPickKey(key))
            grid_->noteEditTouched();
        return;
    }
    if (key == VK_RETURN && OnReturnKey)
        OnReturnKey(this);
    QPointer<TGridCombo> self(this);
    handleGridKey(key, shift);
    if (self && key == VK_RETURN && !grid_->p->noAutoAdvance)
        enterReachesGrid();
}

// A key bringing several characters into the edit part types them one at a
// time, each whole or not at all under the length limit, as typed keys do.
bool TGridCombo::typeCharacters(const QKeyEvent& e)
{
    if (!platform::KeyTypesText(e))
        return false;
    const QStringList characters = platform::TextCharacters(e.text());
    if (characters.size() < 2)
        return false;
    typeText(characters, e.modifiers());
    return true;
}

void TGridCombo::typeText(const QStringList& Characters, Qt::KeyboardModifiers Modifiers)
{
    QPointer<TGridCombo> self(this);
    for (const QString& c : Characters) {
        if (!self || !isVisible())
            return;
        QKeyEvent one(QEvent::KeyPress, 0, Modifiers, c);
        keyPressEvent(&one);
    }
}

// An input method's commit is typed as keys are: in the edit part a
// character at a time, in a list through the list's typed search.
void TGridCombo::inputMethodEvent(QInputMethodEvent* e)
{
    const QString commit = e->commitString();
    if (commit.isEmpty()) {
        TEsgComboBox::inputMethodEvent(e);
        return;
    }
    if (!isEditable()) {
        typeInList(commit);
        return;
    }
    QInputMethodEvent composing(e->preeditString(), e->attributes());
    TEsgComboBox::inputMethodEvent(&composing);
    if (e->replacementLength() > 0)
        lineEdit()->setSelection(lineEdit()->cursorPosition() + e->replacementStart(), e->replacementLength());
    typeText(platform::TextCharacters(commit), Qt::NoModifier);
}

// Characters typed in a list combo: the toolkit's own search would open the
// list on a blank and leave the rest to the list.
bool TGridCombo::typesInList(const QKeyEvent* e) const
{
    return listOnly() && editorkeys::typesText(*e);
}

int TGridCombo::ItemOfText(const QString& Text) const
{
    return platform::ItemEqualToText(count(), [this](int i) { return itemText(i); }, Text);
}

// The item that is the typed text, else the first one it begins; -1 when none.
int TGridCombo::typedItem(const QString& Typed) const
{
    const int equal = ItemOfText(Typed);
    if (equal >= 0)
        return equal;
    for (int i = 0; i < count(); ++i)
        if (itemText(i).startsWith(Typed, Qt::CaseInsensitive))
            return i;
    return -1;
}

// The typed search: on the open list the typed item is highlighted, for
// Enter or Tab to take; on the closed list it is chosen. A key that makes
// the typed text begin no item is refused with a sound ("1,024" typed into a
// list of positions stops at "1," audibly); the list keeps the item found
// last.
void TGridCombo::typeInList(const QString& Text)
{
    const bool late = editorkeys::typedAfterPause(typedAt_);
    const int found =
        editorkeys::typedSearchKey(typedInList_, Text, late, [this](const QString& Typed) { return typedItem(Typed); });
    if (found < 0)
        platform::MessageBeep();
    showTypedItem(found);
}

// Backspace and Delete without Ctrl or Alt correct a list's typed search.
bool TGridCombo::takesBackInList(const QKeyEvent& e) const
{
    return listOnly() && (e.key() == Qt::Key_Backspace || e.key() == Qt::Key_Delete) &&
           !(e.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

void TGridCombo::takeBackInList()
{
    editorkeys::typedAfterPause(typedAt_);
    showTypedItem(editorkeys::typedSearchBack(typedInList_, [this](const QString& Typed) { return typedItem(Typed); }));
}

void TGridCombo::showTypedItem(int Index)
{
    if (Index < 0)
        return;
    if (view()->isVisible()) {
        view()->setCurrentIndex(model()->index(Index, modelColumn(), rootModelIndex()));
        movedInList_ = true;
        return;
    }
    if (Index != ItemIndex()) {
        SetItemIndex(Index);
        reportSelectedItem();
    } else {
        grid_->noteEditTouched();
    }
}

// Once Enter committed and ended the edit, the grid's key-press handlers see
// the Enter of the cell as after a plain cell's Enter, with the grid as
// Sender, so that one Enter also moves where they move on it.
void TGridCombo::enterReachesGrid()
{
    QChar enter(u'\r');
    if (grid_->OnKeyPress)
        grid_->OnKeyPress(grid_, enter);
}

// The keys that end the open list are the editor's, also where the window
// offers them as shortcuts first: the list's own handling would take F4 and
// Alt+Down as a pick of whatever it highlights. Navigation keys move the
// highlight, which then is the user's.
bool TGridCombo::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == view()->viewport() && e->type() == QEvent::MouseMove)
        notePointerInList(static_cast<QMouseEvent*>(e)->position().toPoint());
    const bool keyEvent = e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride;
    if (watched == view() && keyEvent && view()->isVisible()) {
        auto* key = static_cast<QKeyEvent*>(e);
        // A key of the open list completes on its key-up only when it types,
        // as a key of the edit does: the F4 that closes the list completes
        // nothing.
        if (e->type() == QEvent::KeyPress)
            workMode_ = editorkeys::typesText(*key);
        if (isListKey(*key)) {
            if (e->type() == QEvent::KeyPress)
                leaveList(key);
            e->accept();
            return true;
        }
        if (e->type() == QEvent::KeyPress && typesInList(key)) {
            typeInList(key->text());
            return true;
        }
        if (e->type() == QEvent::KeyPress && takesBackInList(*key)) {
            takeBackInList();
            return true;
        }
        if (e->type() == QEvent::KeyPress && highlightEnd(*key))
            return true;
        if (e->type() == QEvent::KeyPress && !isModifierKey(key->key()))
            typedInList_.clear();
        if (e->type() == QEvent::KeyPress && isPickKey(platform::VirtualKeyFromQt(key->key())))
            movedInList_ = true;
    }
    return TEsgComboBox::eventFilter(watched, e);
}

// The pointer resting on an item of the open list highlights it, as the keys
// do: Enter then takes that item, also where it is the item the list opened
// on and the combo's text differs from it in case only.
void TGridCombo::notePointerInList(const QPoint& At)
{
    const QModelIndex under = view()->indexAt(At);
    if (view()->isVisible() && under.isValid() && (under.flags() & Qt::ItemIsEnabled))
        movedInList_ = true;
}

// Home and End in the open list go to its first and last item from any
// place, also where it highlights none.
bool TGridCombo::highlightEnd(const QKeyEvent& e)
{
    if ((e.key() != Qt::Key_Home && e.key() != Qt::Key_End) || (e.modifiers() & Qt::AltModifier) || count() == 0)
        return false;
    typedInList_.clear();
    const int row = e.key() == Qt::Key_Home ? 0 : count() - 1;
    view()->setCurrentIndex(model()->index(row, modelColumn(), rootModelIndex()));
    movedInList_ = true;
    return true;
}

void TGridCombo::closeList()
{
    TScopedSetting<TMouseActions> noDirectClose(grid_->MouseActions(), &TMouseActions::DirectComboClose,
                                                &TMouseActions::SetDirectComboClose, false);
    hidePopup();
}

// F4 and Alt with an arrow close the list and leave the edit open. Enter and
// Tab first take the item the user highlighted, then are the editor's keys:
// one Enter commits and ends the edit and moves on where Enter moves, as in a
// closed combo; Tab moves on. Esc is the editor's Esc.
void TGridCombo::leaveList(QKeyEvent* e)
{
    const QModelIndex picked = view()->currentIndex();
    // The highlight is the user's when keys or the mouse moved it from the
    // item the list opened on.
    const bool take =
        (movedInList_ || picked.row() != ownItem(*this)) && picked.isValid() && (picked.flags() & Qt::ItemIsEnabled);
    closeList();
    const Word key = platform::VirtualKeyFromQt(e->key());
    if (key == VK_F4 || isAltArrow(key, platform::ShiftStateFromQt(e->modifiers())))
        return;
    if (take && key != VK_ESCAPE) {
        SetItemIndex(picked.row());
        reportSelectedItem();
    }
    QKeyEvent same(QEvent::KeyPress, e->key(), e->modifiers(), e->text());
    if (key == VK_TAB)
        QCoreApplication::sendEvent(this, &same);
    else
        keyPressEvent(&same);
}

// Up or Down when the grid, not the combo, takes them: the edit ends and the
// grid moves; nothing is written into the cell the grid moved to.
void TGridCombo::leaveByArrow(Word Key, TShiftState Shift)
{
    if (!grid_->leaveCellEdit()) {
        showRefused();
        return;
    }
    {
        TScopedSetting<TNavigation> noAlwaysEdit(grid_->Navigation(), &TNavigation::AlwaysEdit,
                                                 &TNavigation::SetAlwaysEdit, false);
        grid_->setFocus(Qt::OtherFocusReason);
    }
    Word key = Key;
    grid_->HandleKeyDown(key, Shift);
}

// Enter, Esc, Tab and the keys that leave the cell.
void TGridCombo::handleGridKey(Word Key, TShiftState Shift)
{
    if (Key == VK_ESCAPE) {
        restoreBrowsed();
        protocol_.Cancel();
        grid_->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (editorkeys::isOneOf(Key, {VK_RETURN, VK_UP, VK_DOWN}) && !commitWithValidation())
        return;
    if (Key == VK_TAB) {
        const auto result = protocol_.CaptureTab(Shift.testFlag(ssShift));
        if (result == TGridEditorProtocol::TabResult::Refused) {
            SetText(protocol_.RefusedText());
            if (isEditable())
                lineEdit()->end(false);
            return;
        }
        if (result == TGridEditorProtocol::TabResult::Posted) {
            grid_->HideInplaceEdit();
            grid_->setFocus(Qt::TabFocusReason);
        }
        return;
    }
    Word key = Key;
    if (listOnly() || view()->isVisible()) {
        {
            TScopedSetting<TMouseActions> noDirectClose(grid_->MouseActions(), &TMouseActions::DirectComboClose,
                                                        &TMouseActions::SetDirectComboClose, false);
            hidePopup();
            if (!grid_->leaveCellEdit()) {
                showRefused();
                return;
            }
        }
        if (key == VK_LEFT || key == VK_RIGHT) {
            grid_->setFocus(Qt::OtherFocusReason);
            grid_->KeyDown(key, Shift);
            return;
        }
        if (editorkeys::isOneOf(key, {VK_PRIOR, VK_NEXT, VK_UP, VK_DOWN}))
            key = 0;
    } else if (Key == VK_END) {
        lineEdit()->end(false);
        return;
    }
    protocol_.Finish(key, Shift);
}

// A refusal keeps the editor open on the text validation left, selected.
bool TGridCombo::commitWithValidation()
{
    if (!protocol_.Commit()) {
        showRefused();
        return false;
    }
    SetText(grid_->CurrentCell());
    return true;
}

void TGridCombo::showRefused()
{
    SetText(protocol_.RefusedText());
    if (isEditable())
        lineEdit()->selectAll();
    update();
}

void TGridCombo::keyReleaseEvent(QKeyEvent* e)
{
    const Word key = platform::VirtualKeyFromQt(e->key());
    const TShiftState shift = platform::ShiftStateFromQt(e->modifiers());
    if (Style() == csDropDown && isVisible() && protocol_.CursorWalk(key, shift, *lineEdit(), Text()))
        return;
    grid_->p->noAutoAdvance = false;
    if (key != VK_RETURN)
        TEsgComboBox::keyReleaseEvent(e);
    DoChange();
}

void TGridCombo::DoChange()
{
    if (!workMode_ || !grid_->Lookup() || !isEditable())
        return;
    QLineEdit* edit = lineEdit();
    const int typedLength = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const QString typed = Text().left(typedLength);
    if (typed.isEmpty())
        return;
    const bool cs = grid_->LookupCaseSensitive();
    const int index = findPrefix(Items(), typed, cs);
    QString item;
    if (index >= 0) {
        item = Items().Strings(index);
    } else {
        const int looked = findPrefix(*grid_->LookupItems(), typed, cs);
        if (looked < 0)
            return;
        item = grid_->LookupItems()->Strings(looked);
    }
    SetText(typed + item.mid(typed.size(), 255));
    if (index >= 0)
        SetItemIndex(index);
    edit->setSelection(typed.size(), static_cast<int>(Text().size() - typed.size()));
}

// ---- focus and wheel ----------------------------------------------------------------------

// The edit text is selected as the editor takes the focus, so that the
// character that opened the edit, and all typing after it, replaces the
// cell's text as in every other cell; back from the list the text stays as
// the user left it.
void TGridCombo::focusInEvent(QFocusEvent* e)
{
    TEsgComboBox::focusInEvent(e);
    if (e->reason() != Qt::PopupFocusReason)
        typedInList_.clear();
    if (!isEditable())
        return;
    if (!grid_->Navigation()->EditSelectAll())
        lineEdit()->end(false);
    else if (e->reason() != Qt::PopupFocusReason)
        lineEdit()->selectAll();
    protocol_.ClickCaret(*lineEdit());
}

void TGridCombo::focusOutEvent(QFocusEvent* e)
{
    TEsgComboBox::focusOutEvent(e);
    // While the list is open the focus is in the combo's own list.
    if (e->reason() == Qt::PopupFocusReason || view()->isVisible() || isHidden())
        return;
    if (grid_->LookupHistory() && !Text().isEmpty() && Items().IndexOf(Text()) < 0)
        Items().Add(Text());
    protocol_.FocusLeft();
}

// Each vertical notch of the wheel moves the selection by one item and is
// reported at once, with the selected item's text: empty and without object
// when none is. A wheel event without a vertical turn (sideways, a tilt, a
// touchpad's zero delta) chooses nothing: it goes on to the grid beneath, as
// over any other cell.
void TGridCombo::wheelEvent(QWheelEvent* e)
{
    if (!isVisible() || !platform::TakesWheelEvent(*e)) {
        e->ignore();
        return;
    }
    e->accept();
    // The dropped list is moved by the keys and scrolled by its own view; a
    // touchpad's scroll that began over the closed combo moves nothing there.
    if (view()->isVisible())
        return;
    for (int notches = wheelNotches_.Take(*e); notches != 0; notches += notches > 0 ? -1 : 1)
        wheelStep(notches < 0);
}

void TGridCombo::wheelStep(bool TowardsUser)
{
    // A wheel step ends a typed search, as an arrow does.
    typedInList_.clear();
    const int index = ItemIndex();
    if (TowardsUser && index + 1 < count())
        SetItemIndex(index + 1);
    else if (!TowardsUser && index > 0)
        SetItemIndex(index - 1);
    const int selected = ItemIndex();
    // A wheel step is a choice: the item the closed list shows is what the
    // edit writes.
    if (selected != index)
        grid_->noteEditTouched();
    const QString text = selected >= 0 ? Items().Strings(selected) : QString();
    if (grid_->OnEditChange)
        grid_->OnEditChange(grid_, grid_->DisplayToRealCol(grid_->Col()), grid_->Row(), text);
    reportItemChange(text);
}
