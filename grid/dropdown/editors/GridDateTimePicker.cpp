// The grid's date-and-time editor (edDateTimeEdit).
//
// Esc leaves the cell exactly as it was: putting back only the date would
// keep an edited time, and an empty cell would receive the date and time the
// editor opened with. So does every other way out while the user changed
// nothing: the picker shows an unreadable text as the current date and time,
// which the cell must not take. An edit of the date alone keeps the cell's
// time of day whole, its seconds and their fraction too. An act of the
// user's writes the value even when it equals the shown one: picking today in
// the calendar of an empty cell enters today; a step that moves no field is
// none. Tab writes the whole value, never the date field alone.

#include "grid/dropdown/editors/GridDropDownEditors.h"

#include "grid/foundation/objects/ExObjNavigation.h"
#include "grid/foundation/util/ExUtilDate.h"
#include "grid/foundation/util/ExUtilText.h"
#include "platform/core/locale/FormatSettings.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCalendarWidget>

#include <cmath>

TGridDateTimePicker::TGridDateTimePicker(TExStringGrid* AGrid)
    : TExDateTimePicker(AGrid->viewport()), grid_(AGrid), protocol_(*AGrid)
{
    hide();
    setEnabled(false);
    SetAutoTab(true);
    calendarPicks_ = new TCalendarPickWatch(calendarWidget());
    calendarPicks_->OnPicked = [this] { acted_ = true; };
    OnDropDown = [this](TObject*) {
        calendarPicks_->Reset();
        droppedValue_ = DateTime();
        actedAtDrop_ = acted_;
    };
    OnCloseUp = [this](TObject* Sender) {
        if (droppedValue_ && isVisible() && !calendarPicks_->Picked()) {
            SetDateTime(*droppedValue_);
            acted_ = actedAtDrop_;
        }
        droppedValue_.reset();
        grid_->DatePickerClosedUp(Sender);
    };
    OnTimeChange = [this](TObject* Sender) {
        acted_ = true;
        grid_->DateAndTimePickerChanged(Sender, DateTime());
    };
    // Leaving both pickers ends the edit; moving between them or into the
    // calendar does not.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        const auto inside = [this](QWidget* w) { return w && (w == this || isAncestorOf(w)); };
        if (!isVisible() || !inside(old) || inside(now) || !now || now->window()->windowType() == Qt::Popup)
            return;
        // A message the validation shows is part of ending the edit.
        if (now->window() == QApplication::activeModalWidget())
            return;
        // As every editor's: a click into the grid ends the edit by the cell
        // selection it makes, anywhere else the edit ends here.
        protocol_.FocusLeft();
    });
}

// The value the edit starts from: the cell's text read as a date and time,
// or the current moment where it reads as none; the cell's own text is what
// every way out keeps while the user changes nothing.
TDateTime TGridDateTimePicker::startFrom(const QString& EditText)
{
    TDateTime value = platform::NowValue();
    TDateTime read = 0;
    cellTime_.reset();
    if (!EditText.trimmed().isEmpty() && ParseLocaleDateTime(EditText.trimmed(), read)) {
        value = read;
        cellTime_ = read - std::floor(read);
    }
    original_ = value;
    originalText_ = grid_->CurrentCell();
    return value;
}

void TGridDateTimePicker::ShowInCell(TEditorType, const TRect& Box, const QString& EditText)
{
    const TDateTime value = startFrom(EditText);
    // The date shows in the user's order of today, also when the editor was
    // made under other settings.
    SetFormat(Format());
    SetChecked(true);
    SetDateTime(value);
    SetKind(dkDateTime);
    if (TimePicker())
        TimePicker()->installEventFilter(this);
    SetBorderStyle(bsEditNone);
    const int h = Box.Bottom - Box.Top;
    setGeometry(Box.Left, Box.Top, Box.Right - Box.Left, std::max(height(), h));
    if (height() < h)
        resize(width(), h);
    setEnabled(true);
    show();
    SetColor(color_);
    UpdateTimePicker();
    setFocus(Qt::OtherFocusReason);
    SelectField(0);
    shownValue_ = CellValue(edDateTimeEdit);
    acted_ = false;
}

// What code wrote is the value the edit starts from, as if the edit had
// opened on it: shown, no act of the user's yet, and the text Esc and every
// way out without an act keep.
void TGridDateTimePicker::CellWrittenByCode(TEditorType, const QString& EditText)
{
    const TDateTime value = startFrom(EditText);
    SetChecked(true);
    SetDateTime(value);
    // An open calendar stands on the write, and closing it without a pick
    // gives the write back, not the value it dropped with.
    if (droppedValue_) {
        droppedValue_ = DateTime();
        actedAtDrop_ = false;
    }
    shownValue_ = CellValue(edDateTimeEdit);
    acted_ = false;
}

// The short date with the year in full, a blank and the time of day: the
// short time where it has no seconds, else the long time (with the fraction
// of a second the cell had, while the picker shows the cell's seconds), so
// that the parts of the cell's time the user did not change stay as they were.
QString TGridDateTimePicker::CellValue(TEditorType)
{
    if (!Checked())
        return QString();
    const TDateTime value = cellTime_ ? KeepUnshownTime(DateTime(), *cellTime_, true) : DateTime();
    const qint64 ms = std::llround((value - std::floor(value)) * 86400000.0) % 86400000;
    QString time = ms % 60000 == 0 ? LocaleShortTimeFormat() : LocaleLongTimeFormat();
    if (ms % 1000 != 0)
        time = platform::WithMilliseconds(time);
    return FormatDateTimeText(platform::FullYearShortDateFormat() + QLatin1Char(' ') + time, value);
}

QString TGridDateTimePicker::valueToWrite()
{
    const QString value = CellValue(edDateTimeEdit);
    return restoring_ || (!acted_ && value == shownValue_) ? originalText_ : value;
}

// The value reached the cell through the end of the edit (validated,
// replaced or refused there, one Undo step), or Esc gave the cell its text
// back: closing writes nothing.
void TGridDateTimePicker::WriteBack(TExStringGrid&, TEditorType, int, int) {}

// Code may end the edit while the calendar is dropped down: the calendar
// goes with its editor rather than stay over the grid with nothing to pick for.
void TGridDateTimePicker::HideFromCell()
{
    if (DroppedDown())
        calendarWidget()->window()->hide();
}

void TGridDateTimePicker::KeyDown(Word& Key, TShiftState Shift)
{
    if (!isVisible()) {
        TExDateTimePicker::KeyDown(Key, Shift);
        return;
    }
    // F2 is the open editor's key: passed on, the grid would start an edit.
    if (Key == VK_F2) {
        Key = 0;
        return;
    }
    if (Key == VK_ESCAPE) {
        Key = 0;
        SetDate(original_);
        restoring_ = true;
        protocol_.Cancel();
        restoring_ = false;
        grid_->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (Key == VK_RETURN || Key == VK_TAB)
        EndTypedRun();
    if (Key == VK_RETURN) {
        Key = 0;
        // The value is the grid's edit: validated (a refusal keeps the
        // editor open) and registered for Undo before the editor closes.
        if (!protocol_.CommitWithValidation(valueToWrite()))
            return;
        grid_->HideInplaceEdit();
        grid_->setFocus(Qt::OtherFocusReason);
        if (grid_->Navigation()->AdvanceOnEnter())
            grid_->AdvanceAfterEdit(grid_->Col(), grid_->Row(), false, false, true, false, false);
        return;
    }
    if (Key == VK_TAB && protocol_.CapturesTab()) {
        Key = 0;
        // validated once; a refusal keeps the editor open
        protocol_.CaptureTab(valueToWrite(), Shift.testFlag(ssShift));
        return;
    }
    // A typed digit is a choice even where it repeats the shown value; a step
    // is one only once it moved a field, which the change notice tells: a
    // field at its end that does not move leaves the cell its own text.
    if (Key >= '0' && Key <= '9')
        acted_ = true;
    TExDateTimePicker::KeyDown(Key, Shift);
}

// The toolkit would take Tab to the next field of either picker; where the
// edit keeps Tab, it ends the edit as every editor's does.
bool TGridDateTimePicker::capturedTab(QEvent* e)
{
    if (e->type() != QEvent::KeyPress || !isVisible())
        return false;
    const auto* key = static_cast<QKeyEvent*>(e);
    if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) || !protocol_.CapturesTab())
        return false;
    Word tab = VK_TAB;
    TShiftState shift;
    if (key->key() == Qt::Key_Backtab || key->modifiers().testFlag(Qt::ShiftModifier))
        shift |= ssShift;
    KeyDown(tab, shift);
    return true;
}

bool TGridDateTimePicker::event(QEvent* e) { return capturedTab(e) || TExDateTimePicker::event(e); }

bool TGridDateTimePicker::eventFilter(QObject* Watched, QEvent* e)
{
    if (Watched == TimePicker() && capturedTab(e))
        return true;
    return TExDateTimePicker::eventFilter(Watched, e);
}

// The user changed the date or ticked or unticked the box.
void TGridDateTimePicker::DateTimeChangeNotice(bool HasDate)
{
    TExDateTimePicker::DateTimeChangeNotice(HasDate);
    acted_ = true;
    if (isVisible())
        grid_->DateAndTimePickerChanged(this, HasDate ? DateTime() : 0);
}
