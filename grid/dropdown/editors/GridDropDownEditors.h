#pragma once

// The grid's drop-down cell editors: each is its control's descendant and an
// IGridDropDownEditor, made by the grid on first use through the factories
// RegisterGridDropDownEditors() registers (the program and the tests call it
// once at start).
//
//   kind 28 TGridDateTimePicker       date and time side by side
//   kind 30 TGridTrackbarDropDown     the typed text as a track bar position
//   kind 31 TGridMemoDropDown         lines, written into the cell as typed
//   kind 32 TGridCalculatorDropDown   Enter computes a keyed calculation first
//   kind 33 TGridTimepickerDropDown   the watch
//   kind 34 TGridDetailPickerDropDown the item with the cell's text
//   kind 35 TGridGridDropDown         the multi-column list's item for the text
//   kind 36 TGridColorDropDown        the cell's (or shape's) colour in and out
//   kind 37 TGridImageDropDown        the cell's image index in and out
//   kind 38 TGridExGridDropDown       the grid drop-down's item for the text

#include "grid/cells/editors/controls/CalendarPickWatch.h"
#include "grid/dropdown/color/ExColorPickerDropDown.h"
#include "grid/dropdown/datetime/ExDateTimePicker.h"
#include "grid/dropdown/editors/GridDropDownWrapper.h"
#include "grid/dropdown/grid/ExGridDropDown.h"
#include "grid/dropdown/items/DetailDropDown.h"
#include "grid/dropdown/items/ImagePickerDropDown.h"
#include "grid/dropdown/multicolumn/ExMultiColumnDropDown.h"
#include "grid/dropdown/values/CalculatorDropDown.h"
#include "grid/dropdown/values/MemoDropDown.h"
#include "grid/dropdown/values/TrackBarDropDown.h"
#include "grid/dropdown/watch/ExTimePickerDropDown.h"

#include <optional>

// Registers the factories of the drop-down kinds.
void RegisterGridDropDownEditors();

// The date-and-time editor. Its value goes in as the cell's date and time
// (the current ones for an empty or unreadable text) and, once the user acted
// on it (a date picked in the calendar, the one shown included, a digit
// typed, a field stepped to another value, the box ticked or unticked), comes
// out in the short date and short time formats, empty when its check box is
// unticked; without an act the cell keeps its own text. F4 and Alt+Down drop its calendar.
// Esc leaves the cell as it was; Enter (also in the time picker) ends the
// edit; Tab under Tab capture moves on; every other key is the picker's.
class TGridDateTimePicker : public TExDateTimePicker, public IGridDropDownEditor {
public:
    explicit TGridDateTimePicker(TExStringGrid* AGrid);

    // The value the cell had when the edit began.
    TDateTime OriginalDateTime() const { return original_; }

    QWidget* Control() override { return this; }
    void TakeCellColor(TColor Color) override { color_ = Color; }
    void ShowInCell(TEditorType Kind, const TRect& Box, const QString& EditText) override;
    QString CellValue(TEditorType Kind) override;
    void HideFromCell() override;
    void WriteBack(TExStringGrid& Grid, TEditorType Kind, int RealCol, int Row) override;
    std::optional<QString> PendingValue(TEditorType) override { return valueToWrite(); }
    void CellWrittenByCode(TEditorType Kind, const QString& EditText) override;

    void KeyDown(Word& Key, TShiftState Shift) override;

protected:
    void DateTimeChangeNotice(bool HasDate) override;
    // A Tab the editor captures ends the edit from either picker, before the
    // toolkit takes it to the next field.
    bool event(QEvent* e) override;
    bool eventFilter(QObject* Watched, QEvent* e) override;

private:
    bool capturedTab(QEvent* e);
    TExStringGrid* grid_;
    TGridEditorProtocol protocol_;
    // A click or Enter on a day of the calendar is a pick; a calendar closed
    // without one gives back the value it dropped with.
    TCalendarPickWatch* calendarPicks_ = nullptr;
    std::optional<TDateTime> droppedValue_;
    bool actedAtDrop_ = false;
    // The value the cell gets: the picker's once the user acted on it.
    QString valueToWrite();
    TDateTime startFrom(const QString& EditText);

    TDateTime original_ = 0;
    // The time of day of the cell's text, where it reads as a date and time.
    std::optional<TDateTime> cellTime_;
    QString originalText_;
    QString shownValue_;
    bool acted_ = false;
    bool restoring_ = false;
    TColor color_ = clWindow;
};

class TGridTrackbarDropDown : public TGridDropDownWrapper<TExTrackBarDropDown> {
public:
    explicit TGridTrackbarDropDown(TExStringGrid* AGrid);

protected:
    void PutValue(TEditorType Kind, const QString& EditText) override;
    bool WantsEnterEsc() const override { return true; }
    bool ClickCaret() const override { return true; }
};

class TGridMemoDropDown : public TGridDropDownWrapper<TExMemoDropDown> {
public:
    explicit TGridMemoDropDown(TExStringGrid* AGrid);
    QString CellValue(TEditorType Kind) override;

protected:
    void AfterShown() override;
    bool ClickCaret() const override { return true; }
    // Every way out writes the memo's lines as one text, as its changes
    // reach the cell: the edit ends each line, the last one too, with a
    // break that no line holds.
    QString CommitText() override { return lines(); }
    // An open memo shows the lines code wrote, its caret at the start, as
    // at its opening.
    void ListTakesWrittenValue() override;

private:
    QString lines() const;
};

// Each edit starts with no pending operation, so that none outlives the edit
// that keyed it; a key the calculator takes or a button of it is an act of
// the user. An empty cell takes nothing until a digit or a value is entered:
// a key the calculator ignores or an operation alone writes no "0.00"; an
// entry with a dash typed in it makes no value and writes nothing.
class TGridCalculatorDropDown : public TGridDropDownWrapper<TExCalculatorDropdown> {
public:
    explicit TGridCalculatorDropDown(TExStringGrid* AGrid);
    void BeforeCalculatorAction() override;

protected:
    void PutValue(TEditorType Kind, const QString& EditText) override
    {
        TGridDropDownWrapper::PutValue(Kind, EditText);
        EndPendingOperation();
        emptyCell_ = EditText.trimmed().isEmpty();
    }
    bool KeyActs(QChar Key) const override { return TakesKey(Key); }
    bool HoldsEntry() const override { return !DashEntered() && (!emptyCell_ || NumberEntered()); }
    void BeforeEnterCommit() override { CalcResult(); }
    // Every key writes the number as leaving the cell would: to its precision.
    QString CommitText() override
    {
        TidyValue();
        return Text();
    }
    bool ClickCaret() const override { return true; }

private:
    bool emptyCell_ = false;
};

class TGridTimepickerDropDown : public TGridDropDownWrapper<TExTimePickerDropDown> {
public:
    explicit TGridTimepickerDropDown(TExStringGrid* AGrid);

protected:
    // The open watch shows the time code wrote; closed, it writes that time.
    void ListTakesWrittenValue() override { PopupStandsOnTime(); }
};

class TGridDetailPickerDropDown : public TGridDropDownWrapper<TExDetailDropDown> {
public:
    explicit TGridDetailPickerDropDown(TExStringGrid* AGrid);

protected:
    void PutValue(TEditorType Kind, const QString& EditText) override;
    void ListTakesWrittenValue() override { TakeItemAsOpened(); }
};

class TGridGridDropDown : public TGridDropDownWrapper<TExMultiColumnDropDown> {
public:
    explicit TGridGridDropDown(TExStringGrid* AGrid);

protected:
    void PutValue(TEditorType Kind, const QString& EditText) override;
    void ListTakesWrittenValue() override { TakeItemAsOpened(); }
};

// Its colour goes into the cell's shape (a ctShape cell) or background, after
// OnColorSelected may change colour and text.
class TGridColorDropDown : public TGridDropDownWrapper<TExColorPickerDropDown> {
public:
    explicit TGridColorDropDown(TExStringGrid* AGrid);
    QString CellValue(TEditorType) override { return SelectedColorText(); }

protected:
    void PutValue(TEditorType Kind, const QString& EditText) override;
    QString ChoiceState() override;
    void WriteChoice(TExStringGrid& Grid, TEditorType Kind, int RealCol, int Row) override;
    QString CommitText() override { return SelectedColorText(); }
    bool ColourKeys() const override { return true; }
    bool WantsEnterEsc() const override { return true; }
};

// Its index goes into a ctImageList cell's image, or as decimal text into a
// ctDataImage cell, after OnImageSelected may change it; other cells get
// nothing.
class TGridImageDropDown : public TGridDropDownWrapper<TExImagePickerDropDown> {
public:
    explicit TGridImageDropDown(TExStringGrid* AGrid);

protected:
    void PutValue(TEditorType Kind, const QString& EditText) override;
    QString ChoiceState() override { return QString::number(ItemIndex()); }
    void ListTakesWrittenValue() override { TakeItemAsOpened(); }
    void WriteChoice(TExStringGrid& Grid, TEditorType Kind, int RealCol, int Row) override;
    // A key's commit validates the text the cell will hold: the index of a
    // data image, else the cell's own text, which the pick leaves alone.
    QString CommitText() override;
};

// The grid drop-down: the item or row whose lookup text the cell's text
// begins (item 0 for an empty text); its pop-up grid keeps its fixed row.
class TGridExGridDropDown : public TGridDropDownWrapper<TCustomExGridDropDown> {
public:
    explicit TGridExGridDropDown(TExStringGrid* AGrid);
    // The grid in the pop-up; nullptr before the pop-up exists.
    TExStringGrid* PopupGrid() const;

protected:
    void PutValue(TEditorType Kind, const QString& EditText) override;
    void ListTakesWrittenValue() override { TakeItemAsOpened(); }
};
