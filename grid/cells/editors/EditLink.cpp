/*
 * Runs the edit of a grid cell in a control that a descendant supplies. Key presses go from
 * eventFilter through controlKey to EditKeyDown, which leaves them to the control or ends the edit
 * by closeEdit or cancelEdit. A loss of focus in place, or the deactivation of the pop-up window,
 * ends it through EditExit and HideEditor instead. The grid decides whether a value is accepted:
 * after a close, EditMode() still being true means it was refused, and the editor must then stay
 * as it is. The forcedExit flag marks focus moves made here, so that they don't end the edit a
 * second time.
 */
#include "grid/cells/editors/EditLink.h"

#include "grid/engine/ExGridPrivate.h"
#include "grid/foundation/objects/ExObjNavigation.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QFocusEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace {

// The pop-up window: it tells its link when it stops being the active window.
class GridPopupForm : public QWidget {
public:
    explicit GridPopupForm(TEditLink& link)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), link_(link)
    {
        setObjectName(QStringLiteral("gridform"));
    }

protected:
    bool event(QEvent* e) override
    {
        // EditExit hides the window itself; a deactivation that arrives after that must not end
        // the edit again, hence the visibility test.
        if (e->type() == QEvent::WindowDeactivate && isVisible())
            link_.FormExit(this);
        return QWidget::event(e);
    }

private:
    TEditLink& link_;
};

}  // namespace

struct TEditLink::Data {
    // Becomes null when the grid is destroyed, so methods that can run outside an edit test it
    // first.
    QPointer<TExStringGrid> grid;
    bool wantKeyLeftRight = false;
    bool wantKeyUpDown = false;
    bool wantKeyHomeEnd = false;
    bool wantKeyPriorNext = false;
    bool wantKeyReturn = false;
    bool wantKeyEscape = false;
    TEditStyle editStyle = esInplace;
    std::unique_ptr<GridPopupForm> popupForm;
    int popupWidth = 0;
    int popupHeight = 0;
    // True only around the setFocus calls in cancelEdit, closeEdit and leaveToGrid. Meanwhile
    // eventFilter ignores the control's FocusOut, and FormExit only stores the value.
    bool forcedExit = false;
    TPoint editCell{-1, -1};
    int tag = 0;
    bool autoPopupWidth = false;
    int popupLeft = -1;
    int popupTop = -1;
    // The control that carries the link's event filter, null when there is none. It also becomes
    // null if the control is destroyed, so the next SetFocus installs the filter on the new one.
    QPointer<QWidget> subClassed;
    bool wantReturns = false;
    bool wantTabs = false;
};

TEditLink::TEditLink(QObject* AOwner) : QObject(AOwner), d(std::make_unique<Data>()) {}

TEditLink::~TEditLink()
{
    if (d->subClassed)
        d->subClassed->removeEventFilter(this);
}

bool TEditLink::AutoPopupWidth() const { return d->autoPopupWidth; }
void TEditLink::SetAutoPopupWidth(bool Value) { d->autoPopupWidth = Value; }
TEditStyle TEditLink::EditStyle() const { return d->editStyle; }
void TEditLink::SetEditStyle(TEditStyle Value) { d->editStyle = Value; }
int TEditLink::PopupLeft() const { return d->popupLeft; }
void TEditLink::SetPopupLeft(int Value) { d->popupLeft = Value; }
int TEditLink::PopupTop() const { return d->popupTop; }
void TEditLink::SetPopupTop(int Value) { d->popupTop = Value; }
int TEditLink::PopupWidth() const { return d->popupWidth; }
void TEditLink::SetPopupWidth(int Value) { d->popupWidth = Value; }
int TEditLink::PopupHeight() const { return d->popupHeight; }
void TEditLink::SetPopupHeight(int Value) { d->popupHeight = Value; }
bool TEditLink::WantKeyLeftRight() const { return d->wantKeyLeftRight; }
void TEditLink::SetWantKeyLeftRight(bool Value) { d->wantKeyLeftRight = Value; }
bool TEditLink::WantKeyUpDown() const { return d->wantKeyUpDown; }
void TEditLink::SetWantKeyUpDown(bool Value) { d->wantKeyUpDown = Value; }
bool TEditLink::WantKeyHomeEnd() const { return d->wantKeyHomeEnd; }
void TEditLink::SetWantKeyHomeEnd(bool Value) { d->wantKeyHomeEnd = Value; }
bool TEditLink::WantKeyPriorNext() const { return d->wantKeyPriorNext; }
void TEditLink::SetWantKeyPriorNext(bool Value) { d->wantKeyPriorNext = Value; }
bool TEditLink::WantKeyReturn() const { return d->wantKeyReturn; }
void TEditLink::SetWantKeyReturn(bool Value) { d->wantKeyReturn = Value; }
bool TEditLink::WantKeyEscape() const { return d->wantKeyEscape; }
void TEditLink::SetWantKeyEscape(bool Value) { d->wantKeyEscape = Value; }
bool TEditLink::WantTabs() const { return d->wantTabs; }
void TEditLink::SetWantTabs(bool Value) { d->wantTabs = Value; }
bool TEditLink::WantReturns() const { return d->wantReturns; }
void TEditLink::SetWantReturns(bool Value) { d->wantReturns = Value; }
int TEditLink::Tag() const { return d->tag; }
void TEditLink::SetTag(int Value) { d->tag = Value; }

TExStringGrid* TEditLink::Grid() const { return d->grid; }
void TEditLink::SetGrid(TExStringGrid* Value) { d->grid = Value; }
TPoint TEditLink::EditCell() const { return d->editCell; }
void TEditLink::SetEditCell(const TPoint& Value) { d->editCell = Value; }

QWidget* TEditLink::PopupForm()
{
    if (!d->popupForm)
        d->popupForm = std::make_unique<GridPopupForm>(*this);
    return d->popupForm.get();
}

// Asks without creating the window, which PopupForm() would do.
bool TEditLink::HasPopupForm() const { return d->popupForm != nullptr; }

// ---- what a descendant supplies -------------------------------------------------------------

QWidget* TEditLink::GetEditControl() { return nullptr; }
void TEditLink::CreateEditor(QWidget*) {}
void TEditLink::DestroyEditor() {}
QString TEditLink::GetEditorValue() { return QString(); }
void TEditLink::SetEditorValue(const QString&) {}
void TEditLink::SetProperties() {}
void TEditLink::SetCellProps(TColor, TFont*) {}

void TEditLink::SetRect(const TRect& R)
{
    QWidget* control = GetEditControl();
    if (!control || !d->grid)
        return;
    const int line = d->grid->GridLineWidth();
    // The control stays one grid line short at the right and bottom. With a line width of 1, a
    // rectangle from (10, 20) to (110, 40) gives a control at (10, 20) that is 99 wide and 19
    // high.
    control->setGeometry(R.Left, R.Top, R.Right - R.Left - line, R.Bottom - R.Top - line);
}

void TEditLink::SetVisible(bool Value)
{
    if (QWidget* control = GetEditControl())
        control->setVisible(Value);
}

// The control gets the link's event filter once per edit; without a control
// the grid keeps the focus.
void TEditLink::SetFocus(bool Value)
{
    QWidget* control = GetEditControl();
    if (!control)
        return;
    // leaveToGrid disables the control, and a hidden or disabled widget can't take the focus, so a
    // control used again is shown and enabled first.
    if (Value) {
        control->setVisible(true);
        control->setEnabled(true);
    }
    if (!d->subClassed) {
        control->installEventFilter(this);
        d->subClassed = control;
    }
    if (Value)
        control->setFocus(Qt::OtherFocusReason);
    else if (d->grid)
        d->grid->setFocus(Qt::OtherFocusReason);
}

// ---- values between the control and the cell ---------------------------------------------

QString TEditLink::GetCellValue()
{
    if (!d->grid)
        return QString();
    // Col() is a display column while Cells is addressed by real column, so it is translated; the
    // row is used as it is.
    return d->grid->Cells(d->grid->DisplayToRealCol(d->grid->Col()), d->grid->Row());
}

void TEditLink::SetCellValue(const QString& Value)
{
    // The target is the grid's current cell at the time of the call, not editCell, so the value
    // has to be stored before the grid moves to another cell.
    if (d->grid)
        d->grid->StoreEditorValue(d->grid->DisplayToRealCol(d->grid->Col()), d->grid->Row(), Value);
}

QWidget* TEditLink::GetParent()
{
    // Before PopupForm() has made the window, the grid is the parent even in the esPopup style.
    if (d->editStyle == esPopup && d->popupForm)
        return d->popupForm.get();
    return d->grid;
}

// The value goes into the cell through the grid's one end of an edit
// (validated, one Undo step); a refused one keeps the editor open with the
// user's text.
void TEditLink::HideEditor()
{
    if (d->grid) {
        d->grid->HideInplaceEdit();
        // RestoreWinProc would hide the control and take its filter away, so it must not run while
        // a refused value is still being edited.
        if (d->grid->EditMode())
            return;
    }
    RestoreWinProc();
}

void TEditLink::RestoreWinProc()
{
    QWidget* control = GetEditControl();
    // A pop-up's control keeps its filter here; EditExit deals with it through DestroyEditor and
    // hides the window.
    if (d->editStyle != esInplace || !control)
        return;
    // The filter goes before hide(), so the focus loss that hiding causes doesn't come back
    // through eventFilter as another EditExit. Clearing subClassed lets the next SetFocus install
    // the filter again.
    if (d->subClassed)
        d->subClassed->removeEventFilter(this);
    d->subClassed = nullptr;
    control->hide();
}

void TEditLink::EditExit(QObject*)
{
    HideEditor();
    // HideEditor returns no result, so the grid is asked again: after a refusal the pop-up and its
    // control must survive.
    if (d->grid && d->grid->EditMode())
        return;
    if (d->editStyle == esPopup && d->popupForm) {
        DestroyEditor();
        // The window is only hidden, not deleted, and serves the next pop-up edit.
        d->popupForm->hide();
    }
}

void TEditLink::FormExit(QObject*)
{
    if (!d->grid)
        return;
    // The deactivation comes from a focus move by the link itself, whose caller finishes the edit.
    // Under cancelEdit the control already holds the old text, so storing its value here does no
    // more than put that text back.
    if (d->forcedExit) {
        SetCellValue(GetEditorValue());
        return;
    }
    EditExit(this);
    // The focus change this announces is the one under way; the flag goes
    // once it has been handled, so that later focus changes count again.
    d->grid->SetInvokedFocusChange(true);
    QTimer::singleShot(0, d->grid, [grid = d->grid] {
        if (grid)
            grid->SetInvokedFocusChange(false);
    });
}

// ---- keys ---------------------------------------------------------------------------------

bool TEditLink::isNavigationKey(Word Key, TShiftState Shift) const
{
    // True means the key ends the edit, false that the control keeps it. With only wantKeyUpDown
    // set, Down stays in the control while Left still ends the edit. Keys not listed, such as
    // letters, end it only together with Alt.
    switch (Key) {
    case VK_TAB: return !d->wantTabs;
    case VK_RETURN: return !d->wantKeyReturn;
    case VK_ESCAPE: return !d->wantKeyEscape;
    case VK_PRIOR:
    case VK_NEXT: return !d->wantKeyPriorNext;
    case VK_HOME:
    case VK_END: return !d->wantKeyHomeEnd;
    case VK_LEFT:
    case VK_RIGHT: return !d->wantKeyLeftRight;
    case VK_UP:
    case VK_DOWN: return !d->wantKeyUpDown;
    default: return Shift.testFlag(ssAlt);
    }
}

// Esc: the cell gets its text from the start of the edit back and the
// editor closes, whatever a validator would say.
void TEditLink::cancelEdit()
{
    TExStringGrid* grid = d->grid;
    // The old text goes into the control before the focus moves, because FormExit may read the
    // control's value during that move.
    SetEditorValue(grid->p->cellCache);
    d->forcedExit = true;
    grid->setFocus(Qt::OtherFocusReason);
    d->forcedExit = false;
    grid->cancelCellEdit();
    if (d->editStyle == esPopup)
        EditExit(this);
}

// The grid takes the focus back without the control's exit ending the edit
// again, and reads the value into the cell.
void TEditLink::closeEdit()
{
    TExStringGrid* grid = d->grid;
    d->forcedExit = true;
    grid->setFocus(Qt::OtherFocusReason);
    d->forcedExit = false;
    // Nothing is returned about the outcome; EditKeyDown asks EditMode() afterwards to learn
    // whether the value was refused.
    grid->HideEditorControl(grid->Col(), grid->Row());
    if (d->editStyle == esPopup)
        EditExit(this);
}

// A key that ends the edit and moves on in the grid. Tab goes to the grid
// like the arrows; with goTabs the editor opens again on the cell reached.
void TEditLink::leaveToGrid(Word& Key, TShiftState Shift)
{
    TExStringGrid* grid = d->grid;
    if (Key == VK_ESCAPE) {
        Key = 0;
        return;
    }
    const bool tab = Key == VK_TAB;
    const bool arrow = Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN;
    // Only arrows and Tab are passed on to move the grid. Home, End, Page Up, Page Down and Alt
    // combinations end the edit but are consumed below without reaching HandleKeyDown.
    if (arrow || tab) {
        // The grid works on a copy, so whatever it does to the key leaves the caller's Key alone
        // until it is cleared at the end.
        Word gridKey = Key;
        grid->HandleKeyDown(gridKey, Shift);
    }
    if (QWidget* control = GetEditControl())
        control->setEnabled(false);
    d->forcedExit = true;
    grid->setFocus(Qt::OtherFocusReason);
    d->forcedExit = false;
    // Col() and Row() already name the cell reached, as HandleKeyDown ran before. A cell with a
    // clickable graphic is not opened for editing.
    const bool reopen = tab && grid->Options().testFlag(goTabs) &&
                        !grid->HasClickableGraphic(grid->DisplayToRealCol(grid->Col()), grid->Row());
    if (reopen)
        QCoreApplication::postEvent(grid, new QKeyEvent(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier));
    Key = 0;
}

void TEditLink::EditKeyDown(QObject*, Word& Key, TShiftState Shift)
{
    TExStringGrid* grid = d->grid;
    // Key left unchanged tells controlKey that the control keeps it; Key set to 0 means it has
    // been used up.
    if (!grid || !isNavigationKey(Key, Shift))
        return;
    if (Key == VK_TAB && grid->Navigation()->TabToNextAtEnd()) {
        closeEdit();
        if (grid->EditMode()) {
            Key = 0;
            return;
        }
        const bool inGrid = grid->MoveByTab(Shift.testFlag(ssShift));
        // F2 is posted rather than sent, so the grid opens the next editor only after this key
        // press has been fully handled. When MoveByTab reports that it left the grid, nothing is
        // opened.
        if (inGrid && !grid->HasClickableGraphic(grid->DisplayToRealCol(grid->Col()), grid->Row()))
            QCoreApplication::postEvent(grid, new QKeyEvent(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier));
        Key = 0;
        return;
    }
    // Esc is handled before closeEdit, which would read the typed value into the cell.
    if (Key == VK_ESCAPE) {
        cancelEdit();
        Key = 0;
        return;
    }
    closeEdit();
    grid->p->lastValidation = true;
    // A refused value keeps the editor open on its cell with the user's text.
    if (grid->EditMode()) {
        Key = 0;
        return;
    }
    grid->QueryCanSelectCell(grid->Col(), grid->Row());
    if (Key == VK_RETURN) {
        grid->AdvanceAfterEdit(grid->Col(), grid->Row(), true, false, !Shift.testFlag(ssShift), true, false);
        Key = 0;
    } else {
        leaveToGrid(Key, Shift);
    }
}

bool TEditLink::controlKey(QObject* Control, QEvent* Event)
{
    auto* e = static_cast<QKeyEvent*>(Event);
    const bool tab = e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
    const bool keepTab = d->wantTabs || (d->grid && d->grid->Options().testFlag(goTabs));
    // Without wantTabs or the grid's goTabs, Tab keeps Qt's ordinary handling and never reaches
    // EditKeyDown.
    if (tab && !keepTab)
        return false;
    Word key = tab ? Word(VK_TAB) : platform::VirtualKeyFromQt(e->key());
    if (key == 0)
        return false;
    TShiftState shift = platform::ShiftStateFromQt(e->modifiers());
    // Qt reports Shift+Tab as a key of its own, Key_Backtab. It becomes VK_TAB with ssShift, so
    // EditKeyDown sees one Tab key and reads the direction from the shift state.
    if (e->key() == Qt::Key_Backtab)
        shift |= ssShift;
    EditKeyDown(Control, key, shift);
    if (key == 0)
        return true;
    // A key the control keeps stays with it, also when the control has no
    // use for it: the grid beneath never sees it.
    static_cast<QObject*>(Control)->event(Event);
    Event->accept();
    return true;
}

bool TEditLink::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched != d->subClassed)
        return false;
    if (Event->type() == QEvent::KeyPress)
        return controlKey(Watched, Event);
    if (Event->type() == QEvent::ShortcutOverride) {
        auto* e = static_cast<QKeyEvent*>(Event);
        // Accepting the override makes Qt deliver Esc as a normal key press, so a shortcut on Esc
        // in the window can't take it before EditKeyDown does.
        if (e->key() == Qt::Key_Escape)
            e->accept();
        return false;
    }
    if (Event->type() == QEvent::FocusOut && d->editStyle == esInplace && !d->forcedExit && d->grid &&
        d->grid->EditMode()) {
        const auto reason = static_cast<QFocusEvent*>(Event)->reason();
        // Switching to another window or opening a pop-up, such as a context menu or a drop-down
        // list, takes the focus only for a while, so the edit goes on.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            EditExit(Watched);
    }
    // The control still gets the event and can do its own focus-out work.
    return false;
}
