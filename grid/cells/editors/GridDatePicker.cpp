// The grid's date and time editor: the cell's date in and out, its grid keys
// and the move to the next field after a typed field. Esc puts the cell's date
// back, Enter first takes a half-typed field, and a changed field moves on once,
// through a call the grid posts after the key.

#include "grid/cells/editors/GridEditors.h"

#include "grid/cells/editors/controls/CalendarPickWatch.h"
#include "grid/engine/ExGridPrivate.h"
#include "grid/foundation/util/ExUtilDate.h"
#include "platform/core/locale/FormatSettings.h"

#include <QtCore/QCoreApplication>

#include <cmath>
#include <QtGui/QKeyEvent>

TGridDatePicker::TGridDatePicker(TExStringGrid* AGrid)
    : TEsgDateTimePicker(AGrid->viewport()), grid_(AGrid), protocol_(*AGrid)
{
    // A step past a field's first or last value wraps within the field, as
    // the fields of the platform's picker do: day 1 down is the month's last
    // day, hour 00 down is 23 of the same day, and a step back gives the
    // cell's value again.
    setWrapping(true);
    hide();
    setEnabled(false);
    OnChange = [this](TObject*) {
        if (isHidden())
            return;
        grid_->noteEditTouched();
        if (!grid_->OnEditChange)
            return;
        grid_->OnEditChange(grid_, grid_->Col(), grid_->Row(), Text());
    };
    // Moving through the calendar's days moves the date too: a calendar
    // closed without a pick gives back the date it dropped with.
    calendarPicks_ = new TCalendarPickWatch(calendarWidget());
    OnDropDown = [this](TObject* Sender) {
        calendarPicks_->Reset();
        droppedValue_ = DateTime();
        touchedAtDrop_ = grid_->p->editTouched;
        grid_->DatePickerDroppedDown(Sender);
    };
    OnCloseUp = [this](TObject* Sender) {
        if (droppedValue_ && isVisible() && !calendarPicks_->Picked()) {
            SetDateTime(*droppedValue_);
            grid_->p->editTouched = touchedAtDrop_;
        }
        droppedValue_.reset();
        grid_->DatePickerClosedUp(Sender);
    };
}

TGridDatePicker* TExStringGrid::DateTimePicker()
{
    if (!p->editDate)
        p->editDate = new TGridDatePicker(this);
    return p->editDate;
}

// The cell's text as a date (or time: the time of day of a date and time
// too); an empty or unreadable text opens at the current date and time, a
// date beyond a set limit just inside it.
void TGridDatePicker::ShowCellText()
{
    const QString text = grid_->CurrentCell().trimmed();
    TDateTime value = platform::NowValue();
    cellTime_ = 0;
    cellDate_ = 0;
    if (Kind() == dtkTime) {
        TDateTime time = 0;
        if (ParseLocaleTimeOfDay(text, time))
            value = std::floor(value) + time, cellTime_ = time;
        cellDate_ = DayOfDateAndTime(text);
    } else if (!text.isEmpty()) {
        TDateTime date = value;
        if (grid_->OnCustomStrToDate)
            grid_->OnCustomStrToDate(grid_, text, date);
        else if (!ParseLocaleDateTime(text, date))
            date = value;
        else
            cellTime_ = date - std::floor(date);
        if (MaxDate() != 0 && date > MaxDate())
            date = MaxDate() - 1;
        if (MinDate() != 0 && date <= MinDate())
            date = MinDate() + 1;
        value = date;
    }
    SetDateTime(value);
    // An open calendar stands on the cell's value: closed without a pick, it
    // gives that value back, untouched.
    if (droppedValue_) {
        droppedValue_ = value;
        touchedAtDrop_ = false;
    }
}

void TGridDatePicker::OpenInCell(int ACol, int ARow, const TRect& Box)
{
    const TEditorType kind = grid_->EditControl();
    grid_->p->editMode = true;
    SetKind(kind == edTimeEdit ? dtkTime : dtkDate);
    SetDateMode(kind == edDateEditUpDown ? dmUpDown : dmComboBox);
    ShowCellText();
    grid_->QueryEditorProperties(grid_->DisplayToRealCol(ACol), ARow, this);
    setGeometry(Box.Left, Box.Top, Box.Right - Box.Left, Box.Bottom - Box.Top);
    setEnabled(true);
    show();
    setFocus(Qt::OtherFocusReason);
    if (grid_->MouseActions()->DirectDateDrop()) {
        QKeyEvent drop(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
        QCoreApplication::sendEvent(this, &drop);
    }
    SelectField(0);
    grid_->p->editCtrl = this;
}

// What the picker shows goes into the cell as the program writes its dates
// and times, so that it reads back as the same moment: a year typed with two
// digits taken by the century window and written in full, the digits its
// readers read. A date keeps the time of day the cell had, a time the day.
// A format of the user's own choosing is written as shown. Where the fields
// show the locale in another script (its digits lie beyond the basic plane,
// Adlam, Chakma), no reader of cells reads what they show: the picker's
// value is written, in the locale's own designators, as the one writer
// writes it.
QString TGridDatePicker::CellText() const
{
    if (!Checked())
        return QString();
    const QString shown = Text();
    if (!Format().isEmpty())
        return shown;
    TDateTime value = 0;
    if (Kind() == dtkTime) {
        if (!ParseLocaleTime(shown, value))
            value = DateTime() - std::floor(DateTime());
        return TimeOnDayText(cellDate_, KeepUnshownTime(value, cellTime_, true));
    }
    if (!ParseLocaleDateTime(shown, value))
        value = DateTime();
    return DateAndTimeText(std::floor(value) + cellTime_);
}

// What the picker holds has gone into the cell by the grid's end of the edit.
void TGridDatePicker::CloseInCell(int, int)
{
    grid_->p->editMode = false;
    setEnabled(false);
    hide();
}

bool TGridDatePicker::event(QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && protocol_.CapturesTab()) {
            keyPressEvent(key);
            return true;
        }
    }
    return TEsgDateTimePicker::event(e);
}

void TGridDatePicker::keyPressEvent(QKeyEvent* e)
{
    // F2 is the open editor's key: passed on, the grid would start an edit
    // with it and take the focus from this one.
    if (e->key() == Qt::Key_F2) {
        e->accept();
        return;
    }
    const Word key = platform::VirtualKeyFromQt(e->key());
    const TShiftState shift = platform::ShiftStateFromQt(e->modifiers());
    if (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE || key == VK_PRIOR || key == VK_NEXT || key == VK_END) {
        e->accept();
        gridKey(key, shift);
        return;
    }
    const QString typed = e->text();
    if (typed.size() == 1 && typed[0].isDigit()) {
        const QDateTime now = dateTime();
        fy_ = now.date().year(), fm_ = now.date().month(), fd_ = now.date().day();
        fieldAtDigit_ = currentSectionIndex();
        TEsgDateTimePicker::keyPressEvent(e);
        QPointer<TGridDatePicker> self(this);
        grid_->PostCall([self] {
            if (self)
                self->shiftFocus();
        });
    } else {
        TEsgDateTimePicker::keyPressEvent(e);
    }
    QChar ch = typed.size() == 1 ? typed[0] : QChar();
    if (!ch.isNull() && grid_->OnKeyPress)
        grid_->OnKeyPress(grid_, ch);
}

void TGridDatePicker::gridKey(Word Key, TShiftState Shift)
{
    EndTypedRun();
    if (Key == VK_ESCAPE)
        protocol_.Cancel();
    if (Key == VK_RETURN) {
        moveToNextField();
        if (!protocol_.Commit()) {
            update();
            return;
        }
    }
    if (Key == VK_TAB) {
        if (protocol_.CaptureTab(Shift.testFlag(ssShift)) != TGridEditorProtocol::TabResult::Posted)
            return;
    }
    if (!DroppedDown())
        grid_->DoneInplaceEdit(Key, Shift);
}

// A half-typed field is taken by moving on, as a Right key does.
void TGridDatePicker::moveToNextField()
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    TEsgDateTimePicker::keyPressEvent(&press);
}

// After a digit: a field that takes no further digit moves on (once), changed
// or not, so that the day 31 typed into a field of one digit is the 31st and
// a field typed as it was still moves on; except the last field of a custom
// date format, recognised by the format's last letter.
void TGridDatePicker::shiftFocus()
{
    // The toolkit may have moved on by itself after a complete field.
    if (currentSectionIndex() != fieldAtDigit_ || !CurrentFieldComplete())
        return;
    if (Kind() != dtkTime && !Format().isEmpty()) {
        const QDate now = dateTime().date();
        const bool day = now.day() != fd_, month = now.month() != fm_, year = now.year() != fy_;
        const QChar last = Format().back().toUpper();
        if ((last == u'D' && day) || (last == u'M' && month) || (last == u'Y' && year))
            return;
    }
    moveToNextField();
}

void TGridDatePicker::focusOutEvent(QFocusEvent* e)
{
    TEsgDateTimePicker::focusOutEvent(e);
    if (!DroppedDown() && e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason)
        protocol_.FocusLeft();
}
