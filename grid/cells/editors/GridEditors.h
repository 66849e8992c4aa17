#pragma once

// The grid's in-cell editor controls. Each is owned and parented by its grid,
// made once, hidden between edits and reused. The editing flow opens and closes
// them through ShowEditorControl/HideEditorControl, which run each editor's
// OpenInCell/CloseInCell; the steps they share with the grid are in
// TGridEditorProtocol. Their member functions live in the Grid*.cpp files beside
// this header (GridCombo.cpp, GridSpin.cpp, ...).

#include "grid/cells/editors/EditLink.h"
#include "grid/cells/editors/controls/EsgComboBox.h"
#include "grid/cells/editors/controls/EsgDateTimePicker.h"
#include "grid/cells/editors/controls/EsgEditBtn.h"
#include "grid/cells/editors/controls/EsgSpinEdit.h"
#include "grid/cells/editors/GridEditorProtocol.h"
#include "grid/foundation/objects/ExObj.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/InputTypes.h"
#include "platform/ui/controls/input/WheelNotches.h"

#include <functional>

#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <optional>

class TExStringGrid;

// The button colours of an in-place editor under a tone set: normal, hot and
// pressed, the button border, and the flat frame in the grid's colour.
struct TEditButtonTones {
    TColor Color = clNone;
    TColor ColorHot = clNone;
    TColor ColorDown = clNone;
    TColor BorderColor = clNone;
    bool Flat = false;
    TColor FlatLineColor = clNone;
};

// The combo editor of edComboList and edComboEdit cells (the grid's hidden
// EditCombo): the column's items and drop-down count are given to it when a
// cell's editor is prepared. It keeps the keys that work inside it and hands
// Enter, Esc, Tab and the keys that leave the cell back to its grid: Enter
// commits with validation (in the dropped list too, after picking the
// highlighted item), Esc puts the cell's text back, Left and Right leave
// a list combo, and Tab commits with validation before the grid's Tab walk.
// Each user change raises one OnComboChange/OnComboObjectChange with the real
// column, the wheel one per step. Typing is limited to the column's length, yet
// a longer stored text opens whole; the edit text opens selected, so typing
// replaces it. Typed text in a list combo, blanks included, picks the item
// that is that text (the one of the same case first), else the first one
// it begins (letter case ignored);
// Backspace and Delete take back the last typed character. A click on an
// item of the dropped list ends the edit as Enter there does; a vertical
// wheel notch over the closed list is a choice, any other wheel event is the
// grid's; Esc also puts back what the combo
// events' handlers changed in the row.
class TGridCombo : public TEsgComboBox {
public:
    explicit TGridCombo(TExStringGrid* AGrid);
    TExStringGrid* Grid() const { return grid_; }

    // The height of one list item and the height the editor takes with its
    // list dropped: item height × (DropDownCount + 1) + the edit box height.
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int Value);
    int DropHeight() const { return dropHeight_; }
    void SetBoxHeight(int BoxHeight);
    // The item that is the text, letter case included, else the first of the
    // same letters in another case; -1 when none.
    int ItemOfText(const QString& Text) const;
    // Widens the dropped list to its longest item, measured in the grid's font.
    void SizeDropDownWidth();
    // The editor opens on the cell (real indexes): nothing of its row is
    // browsed yet.
    void BeginCellEdit(int RealCol, int RealRow);
    // Shows the edited cell's text, when the edit opens and when code writes
    // the cell: a list selects the item that is CellText and shows EditText
    // without one, an editable combo shows EditText on its item. A dropped
    // list highlights that item and forgets the user's moves in it. Nothing
    // is reported: what the combo shows is no choice.
    void ShowCellText(const QString& CellText, const QString& EditText);
    // Completes the text before the caret from the items, else from the
    // grid's LookupItems, while the grid's Lookup is on.
    void DoChange();

    const TEditButtonTones& ButtonTones() const { return buttonTones_; }
    void SetButtonTones(const TEditButtonTones& Value);

    TNotifyEvent OnReturnKey;

protected:
    void DroppedDown() override;
    void ClosedUp() override;
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void StyleChanged() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool listOnly() const { return Style() == csDropDownList; }
    void closeList();
    void leaveList(QKeyEvent* e);
    void enterReachesGrid();
    bool isGridKey(Word Key, TShiftState Shift) const;
    bool commitWithValidation();
    void showRefused();
    void handleGridKey(Word Key, TShiftState Shift);
    void leaveByArrow(Word Key, TShiftState Shift);
    void reportItemChange(const QString& Text);
    void wheelStep(bool TowardsUser);
    void reportSelectedItem();
    void typedEdit();
    void closedUp(bool DirectClose);
    void highlightOwnItem();
    bool typesInList(const QKeyEvent* e) const;
    int typedItem(const QString& Typed) const;
    void typeInList(const QString& Text);
    bool takesBackInList(const QKeyEvent& e) const;
    void takeBackInList();
    void showTypedItem(int Index);
    bool highlightEnd(const QKeyEvent& e);
    void notePointerInList(const QPoint& At);
    void pickedWithMouse();
    QStringList rowTexts();
    void noteBrowsed(const QStringList& Before);
    void restoreBrowsed();
    bool typeCharacters(const QKeyEvent& e);
    void typeText(const QStringList& Characters, Qt::KeyboardModifiers Modifiers);


    TExStringGrid* grid_;
    TGridEditorProtocol protocol_;
    int itemHeight_ = 16;
    int dropHeight_ = 0;
    bool inKey_ = false;
    TEditButtonTones buttonTones_;
    bool workMode_ = true;
    bool reportedSinceDrop_ = false;
    // The user moved the open list's highlight (by keys or typing).
    bool movedInList_ = false;
    // What was typed in a list combo so far, and when the last key came
    // (milliseconds of the tick counter).
    QString typedInList_;
    quint32 typedAt_ = 0;
    // The part of a wheel notch turned so far in this edit.
    platform::TWheelNotches wheelNotches_;
    // The edited cell (real indexes) and the texts the combo events'
    // handlers replaced in the other cells of its row, as they were before.
    int browsedRow_ = -1;
    int browsedCol_ = -1;
    QMap<int, QString> browsed_;
};

// The spin editor of the four spin kinds. Up, Down and the page keys spin
// the value; Home and End set the range's ends; Tab, Enter and Esc end the
// edit. The spin buttons raise the grid's spin event of the spin type.
class TGridSpin : public TEsgSpinEdit {
public:
    explicit TGridSpin(TExStringGrid* AGrid);
    TExStringGrid* Grid() const { return grid_; }

    // Puts the cell's value in for the grid's EditControl kind and shows the
    // editor over Box; writes the value back and hides it.
    void OpenInCell(int ACol, int ARow, const TRect& Box);
    // The cell's edit text into the spin, by the kind of the open edit: at
    // the opening, and when code writes the cell while the spin is shown.
    void ShowCellText(const QString& Text);
    void CloseInCell(int ACol, int ARow);
    // The text the cell receives, in the form of the spin type.
    QString CellValue();
    // Whether the text reads as a value of the spin type (an empty text reads
    // 0 for whole numbers, now for dates, and empties the cell where that is
    // allowed); a text that does not is refused, never replaced by the
    // range's end or by 30 December 1899.
    bool HoldsNumber();

    void UpClick(TObject* Sender) override;
    void DownClick(TObject* Sender) override;

protected:
    bool WantsKey(Word Key, TShiftState Shift) override;
    void keyPressEvent(QKeyEvent* e) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    QString TypedForm(const QString& Text) const override;
    bool TypesWholeOrNothing() const override;
    void DoExit() override;

private:
    void rangeEnd(Word Key);
    void fireSpinClick(bool Up);

    TExStringGrid* grid_;
    TGridEditorProtocol protocol_;
    bool userInput_ = false;
    // The time of day the cell held when the spin began (kept by a date
    // spin's steps, and by a time spin where it shows no seconds or their
    // fraction); the day of a date and time, kept by a time spin.
    TDateTime cellTime_ = 0;
    TDateTime cellDate_ = 0;
};

// The edit-with-button editor of edEditBtn, edNumericEditBtn, edFloatEditBtn
// and edMaskEditBtn: its button passes the text through OnEllipsClick.
class TGridEditBtn : public TEsgEditBtn {
public:
    explicit TGridEditBtn(TExStringGrid* AGrid);
    TExStringGrid* Grid() const { return grid_; }
    bool StopEditAfterClick = false;

    void OpenInCell(int ACol, int ARow, const TRect& Box);
    void CloseInCell(int ACol, int ARow);
    void ShowCellText(const QString& Text);

protected:
    bool WantsKey(Word Key, TShiftState Shift) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    QString TypedForm(const QString& Text) const override;
    bool TypesWholeOrNothing() const override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    void ClipboardPaste() override;
    void PasteText(const QString& Text) override;
    void DoExit() override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buttonClicked();
    void lookupCompletion();

    TExStringGrid* grid_;
    TGridEditorProtocol protocol_;
    bool workMode_ = true;
    int caretAtKeyDown_ = 0;
};

// The unit edit of edUnitEditBtn, edNumericUnitEditBtn and edFloatUnitEditBtn;
// it writes its value followed by its unit.
class TGridUnitEditBtn : public TEsgUnitEditBtn {
public:
    explicit TGridUnitEditBtn(TExStringGrid* AGrid);
    TExStringGrid* Grid() const { return grid_; }

    void OpenInCell(int ACol, int ARow, const TRect& Box);
    void CloseInCell(int ACol, int ARow);
    void ShowCellText(const QString& Text);

protected:
    bool WantsKey(Word Key, TShiftState Shift) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    QString TypedForm(const QString& Text) const override;
    bool TypesWholeOrNothing() const override;
    void PasteText(const QString& Text) override;
    void DoExit() override;

private:
    bool commit();

    TExStringGrid* grid_;
    TGridEditorProtocol protocol_;
};

// The check box of edCheckBox: captioned with the cell's text, it toggles
// once per Space or left press and writes nothing back.
class TGridCheckBox : public TCheckBox {
public:
    explicit TGridCheckBox(TExStringGrid* AGrid);
    void OpenInCell(int ACol, int ARow, const TRect& Box);
    void CloseInCell();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    TExStringGrid* grid_;
};

// The push button of edButton: captioned with the cell's text, its click
// passes the caption through OnEllipsClick into the cell; the arrows leave it.
class TGridButton : public TButton {
public:
    explicit TGridButton(TExStringGrid* AGrid);
    void OpenInCell(int ACol, int ARow, const TRect& Box);
    void CloseInCell();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void ellipsClick();
    void leave(Word Key);

    TExStringGrid* grid_;
};

// The date and time editor of edDateEdit, edDateEditUpDown and edTimeEdit.
// A field moves on to the next one once its digits are complete, except the
// last field of a custom date format.
class TGridDatePicker : public TEsgDateTimePicker {
public:
    explicit TGridDatePicker(TExStringGrid* AGrid);
    void OpenInCell(int ACol, int ARow, const TRect& Box);
    void CloseInCell(int ACol, int ARow);
    // The cell's date or time, as the picker opens on it and as code writes
    // it while the picker is open.
    void ShowCellText();
    // The text the cell receives: the shown text, empty when unchecked.
    QString CellText() const;

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void gridKey(Word Key, TShiftState Shift);
    void shiftFocus();
    void moveToNextField();

    TExStringGrid* grid_;
    TGridEditorProtocol protocol_;
    // The date before the last digit key.
    int fy_ = 0, fm_ = 0, fd_ = 0;
    int fieldAtDigit_ = 0;
    class TCalendarPickWatch* calendarPicks_ = nullptr;
    std::optional<TDateTime> droppedValue_;
    bool touchedAtDrop_ = false;
    // The time of day the cell held when the edit began, kept by a date
    // edit (and its fraction of a second by a time edit); the day of a date
    // and time, kept by a time edit.
    TDateTime cellTime_ = 0;
    TDateTime cellDate_ = 0;
};

// What the grid asks of a drop-down editor that another part of the program
// registers for a kind: the control is a child of the grid, hidden between
// edits. The grid keeps the protocol of the other editors around it.
class IGridDropDownEditor {
public:
    virtual ~IGridDropDownEditor() = default;
    virtual QWidget* Control() = 0;
    // Puts the cell's edit text in, the kind's own way, and shows the editor
    // over Box with the focus.
    virtual void ShowInCell(TEditorType Kind, const TRect& Box, const QString& EditText) = 0;
    // The value the closing editor leaves in the cell.
    virtual QString CellValue(TEditorType Kind) = 0;
    virtual void HideFromCell() = 0;
    // The cell's drawing colour, given before ShowInCell.
    virtual void TakeCellColor(TColor) {}
    // Writes the closing editor's value into the cell at (RealCol, Row); the
    // base stores CellValue as text.
    virtual void WriteBack(TExStringGrid& Grid, TEditorType Kind, int RealCol, int Row);
    // What an end of the edit from outside (a click elsewhere, the focus
    // leaving) validates before WriteBack: the cell's text (none here), or
    // the value of an editor that does not store as typed.
    virtual std::optional<QString> PendingValue(TEditorType) { return std::nullopt; }
    // Code wrote the cell while the editor is open on it: the editor shows
    // EditText, the cell's edit text, as the value it opened on.
    virtual void CellWrittenByCode(TEditorType, const QString&) {}
};

// Makes the drop-down editor of a kind for a grid: a widget that is also an
// IGridDropDownEditor, parented to the grid.
using TGridDropDownEditorFactory = std::function<QWidget*(TExStringGrid& Grid)>;
// Registers the editor of a drop-down kind (edDateTimeEdit and
// edTrackbarDropDown to edExGridDropDown); an empty factory removes it. A
// kind without an editor is edited as plain text.
void RegisterGridDropDownEditor(TEditorType Kind, TGridDropDownEditorFactory Factory);
bool IsGridDropDownKind(TEditorType Kind);
bool GridDropDownEditorRegistered(TEditorType Kind);
// The opening and closing steps of the editing flow for a drop-down kind.
struct TGridEditorOpening {
    static void ShowDropDown(TExStringGrid& Grid, TEditorType Kind, int ACol, int ARow, const TRect& Box);
    static void HideDropDown(TExStringGrid& Grid, TEditorType Kind, int ACol, int ARow);
    // How a special editor writes back: the edit text of the cell, then its text.
    static void StoreValue(TExStringGrid& Grid, int RealCol, int Row, const QString& Value);
};
