// The protocol the grid's editor controls share with their grid.

#include "grid/cells/editors/GridEditorProtocol.h"

#include "grid/engine/ExGridPrivate.h"
#include "grid/foundation/objects/ExObjNavigation.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

// Carries out the ways an in-cell edit can end by calling its grid, keeping no state but the grid
// reference. Editors call Commit or CaptureTab from their key handling; both reach the grid's
// endCellEdit, and the editor may be hidden or the current cell moved only after that has
// succeeded. Mouse presses, wheel turns and lost focus take another path: UserLeft judges the
// event and EndIfUserLeft closes the edit. As the flags it reads and sets live in the grid, a
// temporary instance, like the one the watch makes, acts just as an editor's own does.
bool TGridEditorProtocol::CapturesTab() const
{
    return grid_.Options().testFlag(goTabs) || grid_.OnCellValidate || grid_.OnCellValidateWide;
}

bool TGridEditorProtocol::CommitWithValidation(const QString& Text) { return grid_.endCellEdit(&Text) || refused(); }

bool TGridEditorProtocol::Commit() { return grid_.endCellEdit() || refused(); }

// Reached only when endCellEdit returned false, since || stops at a true left side. Returning
// false makes the whole expression report the refusal.
bool TGridEditorProtocol::refused()
{
    grid_.p->noAutoAdvance = true;
    return false;
}

void TGridEditorProtocol::Cancel() { grid_.cancelCellEdit(); }

QString TGridEditorProtocol::RefusedText() const { return grid_.p->newCellText; }

TGridEditorProtocol::TabResult TGridEditorProtocol::CaptureTab(const QString& Text, bool Backward)
{
    if (!CommitWithValidation(Text))
        return TabResult::Refused;
    return afterTabCommit(Backward);
}

TGridEditorProtocol::TabResult TGridEditorProtocol::CaptureTab(bool Backward)
{
    if (!Commit())
        return TabResult::Refused;
    return afterTabCommit(Backward);
}

TGridEditorProtocol::TabResult TGridEditorProtocol::afterTabCommit(bool Backward)
{
    if (grid_.Options().testFlag(goTabs)) {
        grid_.HideInplaceEdit();
        grid_.setFocus(Qt::TabFocusReason);
        grid_.MoveByTab(Backward);
        return TabResult::Moved;
    }
    // This branch does not hide the editor itself: after Posted the caller goes on to end the
    // edit, as TGridEditBtn::KeyDown does with DoneInplaceEdit.
    grid_.passTabToWindow(Backward);
    return TabResult::Posted;
}

void TGridEditorProtocol::Finish(Word Key, TShiftState Shift)
{
    grid_.DoneInplaceEdit(Key, Shift);
    const TNavigation& nav = *grid_.Navigation();
    if (nav.AdvanceOnEnter() && nav.AdvanceAutoEdit())
        grid_.ShowInplaceEdit();
}

bool TGridEditorProtocol::CursorWalk(Word Key, TShiftState Shift, const QLineEdit& Field, const QString& Text)
{
    const bool plain = !Shift.testFlag(ssShift) && !Shift.testFlag(ssCtrl) && !Shift.testFlag(ssAlt);
    if (!grid_.Navigation()->CursorWalkEditor() || !plain || Field.hasSelectedText())
        return false;
    const bool left = Key == VK_LEFT && Field.cursorPosition() == 0;
    // Text must be what Field shows, as the caret is measured against its length: with five
    // characters, Right leaves only at caret position 5.
    const bool right = Key == VK_RIGHT && Field.cursorPosition() == Text.size();
    if (!left && !right)
        return false;
    const int col = grid_.Col(), row = grid_.Row();
    const TGridRect range = grid_.ShownCellRange(col, row);
    // Steps past the whole shown range, not just the current column: for a range of columns 2 to 4
    // the neighbour is 1 on the left and 5 on the right.
    const int neighbour = left ? range.Left - 1 : range.Right + 1;
    const bool inside = left ? col > grid_.FixedCols() : col < grid_.ColCount() - grid_.FixedRightCols() - 1;
    if (inside && grid_.HasClickableGraphic(grid_.DisplayToRealCol(neighbour), row)) {
        // A refused text leaves the editor open on its cell, yet the key still counts as used up.
        if (grid_.ValidateCell(Text)) {
            grid_.HideInplaceEdit();
            grid_.SetCol(neighbour);
        }
        return true;
    }
    grid_.setFocus(Qt::OtherFocusReason);
    grid_.CursorWalkStep(right);
    if (grid_.Navigation()->CursorWalkAlwaysEdit())
        grid_.ShowInplaceEdit();
    else
        grid_.HideInplaceEdit();
    return true;
}

namespace {

// Qt sends a double click in place of the second press, so both types are needed to catch every
// press.
bool pressOrWheel(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::Wheel;
}

// The grid's watch on its window: presses and wheel turns are judged before
// the control under the pointer acts on them, so that the edit is stored
// before a scroll bar moves the view or a button reads the grid.
class TEditLeavingWatch : public QObject {
public:
    // The grid is the parent, so the watch is deleted with it and its reference does not outlive
    // the grid.
    explicit TEditLeavingWatch(TExStringGrid& Grid) : QObject(&Grid), grid_(Grid) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!pressOrWheel(event->type()) || !grid_.EditMode())
            return false;
        TGridEditorProtocol(grid_).EndIfUserLeft(*watched, *event);
        // False lets the event go on to its receiver, which then acts after the edit has ended.
        return false;
    }

private:
    TExStringGrid& grid_;
};

}  // namespace

bool TGridEditorProtocol::UserLeft(const QObject& Receiver, const QEvent& Event) const
{
    // A window the validation opens (a message) is part of ending the edit.
    // Nor while the grid closes its editor itself (the grid then takes the focus).
    if (!grid_.EditMode() || grid_.p->validating || grid_.p->blockKill)
        return false;
    if (Event.type() == QEvent::FocusOut) {
        QWidget* now = QApplication::focusWidget();
        if (!now || QApplication::activePopupWidget())
            return false;
        const bool intoGrid = now == &grid_ || grid_.isAncestorOf(now);
        // Focus that enters the grid with no button down and wheelEndsEdit clear, for example
        // moved by code, has no press or wheel handling to end the edit, so it counts as leaving.
        return !intoGrid || (QApplication::mouseButtons() == Qt::NoButton && !grid_.p->wheelEndsEdit);
    }
    // Events that code sends are not spontaneous and leave the edit open.
    if (!pressOrWheel(Event.type()) || !Event.spontaneous() || QApplication::activePopupWidget())
        return false;
    const auto* target = qobject_cast<const QWidget*>(&Receiver);
    // Qt delivers a press to the window object before the widget; that object is no QWidget, so
    // the cast gives null and the press is judged when it reaches the widget.
    if (!target || target->window() != grid_.window() || !target->isVisible())
        return false;
    QWidget* cells = grid_.viewport();
    // The editor and what it holds sit on the grid's cells.
    if (target != cells && cells->isAncestorOf(target))
        return false;
    if (target == cells) {
        if (Event.type() == QEvent::Wheel)
            return false;
        // Wheel events have returned above, so the cast meets only presses and double clicks.
        return !platform::IsControlMouseButton(static_cast<const QMouseEvent&>(Event).button());
    }
    return true;
}

void TGridEditorProtocol::EndIfUserLeft(const QObject& Receiver, const QEvent& Event)
{
    if (UserLeft(Receiver, Event))
        grid_.closeCellEdit();
}

void TGridEditorProtocol::FocusLeft()
{
    // This event is never sent; it only selects the FocusOut branch of UserLeft, which does not
    // look at the receiver.
    const QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    EndIfUserLeft(grid_, out);
}

void TGridEditorProtocol::WatchLeaving(TExStringGrid& Grid)
{
    if (qApp)
        qApp->installEventFilter(new TEditLeavingWatch(Grid));
}

void TGridEditorProtocol::ClickCaret(QLineEdit& Field)
{
    if (!grid_.p->lButFlg)
        return;
    const QPoint mouse = Field.mapFromGlobal(QCursor::pos());
    if (!Field.rect().contains(mouse))
        return;
    Field.deselect();
    Field.setCursorPosition(Field.cursorPositionAt(mouse));
    // Cleared once the caret is placed, so a later focus does not move it again; with the mouse
    // outside the field the flag stays set.
    grid_.p->lButFlg = false;
}

void TGridEditorProtocol::StoreTyped(const QString& Text)
{
    // The edit is marked as touched even when the conditions below keep the text out of the cell.
    grid_.noteEditTouched();
    if (grid_.p->showEditProcess && !grid_.p->editStart && grid_.p->editMode)
        grid_.StoreEditText(grid_.Col(), grid_.Row(), Text);
}

void TGridEditorProtocol::TextChanged(const QString& Text)
{
    // Storing comes first, so an OnEditChange handler that reads the cell finds the new text where
    // edits are stored as typed.
    StoreTyped(Text);
    if (grid_.OnEditChange)
        grid_.OnEditChange(&grid_, grid_.Col(), grid_.Row(), Text);
}
