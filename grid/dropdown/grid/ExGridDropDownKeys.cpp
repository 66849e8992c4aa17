// The grid drop-down's keys: the typed completion and the lookup keys of the
// edit, the keys routed from the open grid, and the lookup of characters typed
// into the grid (jump to a row, or narrow the rows down).

#include "grid/dropdown/grid/ExGridDropDownPrivate.h"

#include "grid/dropdown/base/DropDownForm.h"
#include "grid/dropdown/base/ItemSteps.h"
#include "grid/cells/editors/EditorKeys.h"

#include <QtCore/QScopedValueRollback>
#include <QtGui/QGuiApplication>

namespace {

// Page, End, Home, Up and Down: the keys the open grid keeps.
bool isGridKey(Word Key)
{
    return Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END || Key == VK_HOME || Key == VK_UP || Key == VK_DOWN;
}

}  // namespace

bool TCustomExGridDropDown::keysActive() const { return LookupColumn >= 0 && itemCount() > 0; }

void TCustomExGridDropDown::DoEnter(Qt::FocusReason reason)
{
    d->oldValue = Text();
    TExCustomDropDown::DoEnter(reason);
    if (d->grid)
        d->grid->RemoveAllFilters();
    d->lookupEntry.clear();
}

// --- the edit --------------------------------------------------------------------------

void TCustomExGridDropDown::HandleChange()
{
    // The control's own writes raise OnChange but leave a waiting completion
    // be; a text code puts in ends it.
    if (PuttingText())
        d->completion.ItemChange = false;
    if (d->writing || PuttingText()) {
        TExCustomDropDown::HandleChange();
        return;
    }
    d->completion.ItemChange = false;
    TExCustomDropDown::HandleChange();
    if (!d->completion.WorkMode)
        return;
    QScopedValueRollback<bool> writing(d->writing, true);
    SetModified(Text() != d->oldValue);
    if (LookupColumn < 0)
        return;
    // The grid's rows are the application's: their lookup cells are read
    // as they are now.
    if (!d->useItems)
        d->completion.Rebuild(LookupColumn, lookupCandidates());
    const int index = CompleteTypedText(*this, d->completion, MatchCase, itemCount());
    if (index >= 0)
        d->itemIndex = index;
}

void TCustomExGridDropDown::HandleKeyDown(Word& Key, TShiftState Shift)
{
    griddropdown::TExColGrid* grid = d->grid;
    if (grid && GridEditable && grid->EditMode() && Key == VK_RETURN && !(Shift & ssShift)) {
        grid->HideInplaceEdit();
        writeText(grid->Cells(LookupColumn, grid->Row()));
        d->itemIndex = d->useItems ? ItemOfRow(grid->Row()) : grid->Row() - grid->FixedRows();
        Key = 0;
        return;
    }
    if (!keysActive()) {
        TExCustomDropDown::HandleKeyDown(Key, Shift);
        return;
    }
    d->completion.KeyDown(Key);
    if (Key == VK_ESCAPE || (Key >= VK_PRIOR && Key <= VK_DOWN))
        d->lookupEntry.clear();
    TExCustomDropDown::HandleKeyDown(Key, Shift);
    if (Key == VK_ESCAPE) {
        // Escape on an open pop-up has written the undo text back; on a
        // closed one the text stays. The entry follows the text.
        if (!d->useItems)
            d->completion.Rebuild(LookupColumn, lookupCandidates());
        const int index = d->completion.IndexOfText(Text());
        d->itemIndex = index < itemCount() ? index : -1;
    }
}

void TCustomExGridDropDown::endGridEdit(Word& Key)
{
    griddropdown::TExColGrid* grid = d->grid;
    Key = 0;
    if (!grid)
        return;
    const int row = grid->Row();
    const bool lookup = grid->Col() == LookupColumn;
    grid->HideInplaceEdit();
    if (!lookup)
        return;
    // The edited text is the choice: the closing must not put the item's
    // stored text back.
    writeText(grid->Cells(LookupColumn, row));
    d->itemIndex = d->useItems ? ItemOfRow(row) : row - grid->FixedRows();
    d->oldItemIndex = d->itemIndex;
    grid->SetConfirmSelection(false);
    HideDropDown(false);
}

void TCustomExGridDropDown::HandleKeyPress(QChar& Key)
{
    if (Key == QChar(13) && ReturnIsTab()) {
        Key = QChar();
        return;
    }
    TExCustomDropDown::HandleKeyPress(Key);
}

void TCustomExGridDropDown::KeyUp(Word& Key, TShiftState Shift) { HandleKeyUp(Key, Shift); }

void TCustomExGridDropDown::HandleKeyUp(Word& Key, TShiftState Shift)
{
    if (!(Key == VK_RETURN && ReturnIsTab()))
        TExCustomDropDown::KeyUp(Key, Shift);
    griddropdown::TExColGrid* grid = d->grid;
    if (grid && GridEditable && grid->EditMode() && Key == VK_RETURN && !(Shift & ssShift)) {
        if (grid->Col() == LookupColumn)
            HideDropDown(false);
        else
            grid->HideInplaceEdit();
    }
    if (!d->completion.ItemChange)
        return;
    const int item = d->completion.ItemIdx, sel = d->completion.ItemSel;
    d->completion.ItemChange = false;
    if (d->useItems) {
        SetItemIndex(item);
    } else if (grid) {
        d->itemIndex = item;
        writeText(grid->Cells(LookupColumn, item + grid->FixedRows()));
    }
    SelectLookupText(*this, sel, int(TEdit::Text().size()));
}

void TCustomExGridDropDown::WMKeyDown(Word& Key, TShiftState Shift)
{
    const Word key = Key;
    if (key == VK_RETURN) {
        if (d->grid)
            d->grid->SetConfirmSelection(true);
        // Only a typed text takes its entry's spelling.
        if (keysActive() && Text() != d->oldValue) {
            if (!d->useItems)
                d->completion.Rebuild(LookupColumn, lookupCandidates());
            const int index = d->completion.IndexOfText(Text());
            if (index >= 0 && index < itemCount()) {
                writeText(d->completion.Items[index]);
                d->itemIndex = index;
                HandleChange();
            }
        }
    }
    QPointer<TCustomExGridDropDown> self(this);
    TExCustomDropDown::WMKeyDown(Key, Shift);
    if (!self || !isEnabled() || (Shift & ssAlt) || !isGridKey(key))
        return;
    d->lookupEntry.clear();
    StepByEditKey(*this, key, !(Shift & ssShift) && d->style == dsDropDownList);
}

void TCustomExGridDropDown::WMChar(QChar& Key)
{
    const QChar typed = Key;
    QPointer<TCustomExGridDropDown> self(this);
    TExCustomDropDown::WMChar(Key);
    // The typed completion already chose the entry a character in the edit
    // leads to; the lookup of the open grid follows the edit only while the
    // completion found nothing.
    if (!self || typed.isNull())
        return;
    if (DroppedDown() && !d->completion.ItemChange && typed.isPrint())
        LookupTypedChar(typed);
    if (self && AutoShowDropDown && !DroppedDown())
        ShowDropDown();
}

// --- the open grid ----------------------------------------------------------------------

void TCustomExGridDropDown::ControlKeyDown(Word& Key, TShiftState Shift)
{
    QPointer<TCustomExGridDropDown> self(this);
    const bool altArrow = (Shift & ssAlt) && (Key == VK_UP || Key == VK_DOWN);
    if (Key == VK_BACK && !GridEditable) {
        // Backspace types no character here: it shortens the grid's lookup,
        // not the edit's text.
        QChar back(8);
        ControlKeyPress(back);
        Key = 0;
    } else if ((Shift & ssAlt) || !(isGridKey(Key) || Key == VK_RETURN)) {
        // Enter stays too: the grid chooses its row with it.
        TExCustomDropDown::ControlKeyDown(Key, Shift);
    }
    if (!self)
        return;
    FireGridKeyDown(this, Key, Shift);
    // The edit has opened or closed the pop-up; the grid must not do it again.
    if (altArrow)
        Key = 0;
}

void TCustomExGridDropDown::ControlKeyUp(Word& Key, TShiftState Shift)
{
    QPointer<TCustomExGridDropDown> self(this);
    if (!(Shift & ssAlt) && isGridKey(Key))
        d->lookupEntry.clear();
    else
        TExCustomDropDown::ControlKeyUp(Key, Shift);
    if (self)
        FireGridKeyUp(this, Key, Shift);
}

void TCustomExGridDropDown::ControlKeyPress(QChar& Key)
{
    griddropdown::TExColGrid* grid = d->grid;
    const char16_t code = Key.unicode();
    const bool alt = QGuiApplication::keyboardModifiers() & Qt::AltModifier;
    if (((code == 13 || code == 27) && !alt) || GridEditable) {
        d->lookupEntry.clear();
        // Escape has closed the pop-up through the edit already.
        if (code == 27)
            Key = QChar();
    } else if (grid) {
        int v = LookupTypedChar(Key);
        // The item's row, wherever a sort has put it.
        if (v >= 0 && LookupMethod == lmLookup && d->useItems)
            v = RowOfItem(v);
        if (v == LookupKeyRefused) {
            // the key is refused; the row stays where the typed text put it
        } else if (v < grid->FixedRows() || v >= grid->RowCount()) {
            d->lookupEntry.clear();
        } else {
            if (grid->VisibleRowCount() + grid->FixedRows() < grid->RowCount())
                grid->SetTopRow(v);
            QScopedValueRollback<bool> typed(d->typedMove, true);
            grid->SetRow(v);
            grid->SetCol(0);
            grid->InvalidateRow(v);
            d->selRow = grid->Row();
            // The row typed to is the user's, also where the list stood on it.
            grid->SetConfirmSelection(true);
        }
        // Characters typed into the grid are the lookup's, not the edit's.
        QChar pressed = Key;
        Key = QChar();
        FireGridKeyPress(this, pressed);
        return;
    }
    FireGridKeyPress(this, Key);
}

void TCustomExGridDropDown::takeMatch(int Row, const QString& FullText, bool SelectTail)
{
    if (d->useItems) {
        SetItemIndex(Row);
    } else if (griddropdown::TExColGrid* grid = d->grid) {
        SetItemIndex(Row - grid->FixedRows());
    }
    writeText(FullText);
    if (SelectTail) {
        const int typed = std::min(int(d->lookupEntry.size()), int(FullText.size()));
        SelectLookupText(*this, typed, int(FullText.size()));
    }
}

int TCustomExGridDropDown::LookupTypedChar(QChar C)
{
    if (LookupMethod == lmNone)
        return -1;
    griddropdown::TExColGrid* grid = d->grid;
    if (C == QChar(8)) {
        if (hasSelectedText()) {
            QString text = TEdit::Text();
            text.remove(selectionStart(), int(selectedText().size()));
            writeText(text);
            setCursorPosition(int(TEdit::Text().size()));
            // Narrowing follows the entry as it shrinks, one level per character.
            if (LookupMethod != lmNarrowDown)
                return -1;
        }
        if (d->lookupEntry.isEmpty())
            return -1;
        d->lookupEntry.chop(1);
        if (LookupMethod != lmNarrowDown)
            return lookupShortenedEntry();
    }
    const bool late = C == QChar(8) || editorkeys::typedAfterPause(d->lookupTypedAt);
    if (LookupMethod == lmNarrowDown) {
        if (C != QChar(8) && C != QChar(9))
            d->lookupEntry += C;
        const QString E = d->lookupEntry.trimmed();
        if (!grid)
            return -1;
        if (E.isEmpty()) {
            grid->RemoveAllFilters();
            if (C == QChar(8))
                writeText(d->lookupEntry);
        } else {
            grid->SetFixedRowAlways(true);
            grid->NarrowDown(E, LookupColumn);
            if (d->style == dsDropDown && grid->RowCount() > grid->FixedRows()) {
                const QString first = grid->Cells(LookupColumn, grid->FixedRows());
                writeText(first);
                const int typed = std::min(int(d->lookupEntry.size()), int(first.size()));
                SelectLookupText(*this, typed, int(first.size()));
            }
        }
        return grid->FixedRows();
    }
    if (C == QChar(9))
        return LookupKeyRefused;
    QString full;
    int row = -1;
    const auto find = [this, &full, &row](const QString& Entry) {
        return FindLookupMatch(Entry.trimmed(), full, row) ? row : -1;
    };
    if (editorkeys::typedSearchKey(d->lookupEntry, QString(C), late, find) < 0)
        return LookupKeyRefused;
    takeMatch(row, full, d->style == dsDropDown);
    return row;
}

// Backspace takes back the last typed character: the search goes on from the
// shorter entry, whose item is shown and taken, so the next key extends it
// rather than starting a new search. An entry of no item keeps the row.
int TCustomExGridDropDown::lookupShortenedEntry()
{
    QString full;
    int row = -1;
    const QString entry = d->lookupEntry.trimmed();
    if (!entry.isEmpty() && FindLookupMatch(entry, full, row)) {
        takeMatch(row, full, d->style == dsDropDown);
        return row;
    }
    writeText(d->lookupEntry);
    setCursorPosition(int(TEdit::Text().size()));
    return LookupKeyRefused;
}

void TCustomExGridDropDown::EndWaitingCompletion() { d->completion.ItemChange = false; }
