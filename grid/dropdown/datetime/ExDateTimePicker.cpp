// TExDateTimePicker: the value rules, the kinds, the attached time picker and
// its place, the advance after a digit and the check box's hold on the time
// picker. The label is in ExDateTimePickerLabel.cpp.

#include "grid/dropdown/datetime/ExDateTimePicker.h"

#include "grid/dropdown/datetime/ExDateTimePickerPrivate.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/DrawText.h"
#include "platform/ui/paint/Font.h"
#include "platform/ui/panels/Label.h"

#include <QtGui/QFocusEvent>
#include <QtGui/QMouseEvent>

#include <cmath>

namespace {

// The time value of (h, m, s) with no milliseconds.
TDateTime timeValue(int h, int m, int s) { return (h * 3600000.0 + m * 60000.0 + s * 1000.0) / 86400000.0; }

// The whole days of a value as the platform reads them: rounded down, so that
// a day before 30 December 1899 (a negative value) keeps its date.
TDateTime wholeDays(TDateTime v) { return std::floor(v); }

// The value with its milliseconds dropped: the whole days plus the time of day.
TDateTime withoutMilliseconds(TDateTime v)
{
    const QTime t = platform::DateTimeFromValue(v).time();
    return wholeDays(v) + timeValue(t.hour(), t.minute(), t.second());
}

TDateTime timeOfDay(TDateTime v) { return v - wholeDays(v); }

}  // namespace

TExDateTimePicker::TExDateTimePicker(QWidget* AOwner) : TCustomDateTimePicker(AOwner), d(std::make_unique<Data>())
{
    d->labelFont = std::make_unique<TFont>();
    d->labelFont->OnChange = [this](TFont*) {
        if (d->label)
            UpdateLabel();
    };
    SetBorderStyle(bsEditSingle);
    SetCtl3D(true);
}

TExDateTimePicker::~TExDateTimePicker()
{
    if (d->label) {
        d->label->setParent(nullptr);
        delete d->label.data();
    }
    d->labelFont.reset();
    delete d->timePicker.data();
}

unsigned TExDateTimePicker::GetVersionNr() { return (1u << 24) | (2u << 16); }

QString TExDateTimePicker::Version() const
{
    const unsigned v = GetVersionNr();
    return QStringLiteral("%1.%2.%3.%4").arg(v >> 24).arg((v >> 16) & 0xFF).arg((v >> 8) & 0xFF).arg(v & 0xFF);
}

TCustomDateTimePicker* TExDateTimePicker::TimePicker() const { return d->timePicker.data(); }

// ---- value ------------------------------------------------------------------------------------

// The date of the main picker with the time of day of the time picker. The
// main picker is not written: that would throw away a field being typed.
TDateTime TExDateTimePicker::DateTime() const
{
    const TDateTime main = TDateTimePicker::DateTime();
    if (TCustomDateTimePicker* tp = d->timePicker.data())
        return wholeDays(main) + timeOfDay(tp->TDateTimePicker::DateTime());
    return main;
}

// The time picker is made first, so that passing the value to the window
// finds it (and the check box's hold on it applies).
void TExDateTimePicker::SetDateTime(TDateTime Value)
{
    const TDateTime v = withoutMilliseconds(Value);
    CreateTimePicker();
    if (d->timePicker)
        d->timePicker->TDateTimePicker::SetDateTime(v);
    TDateTimePicker::SetDateTime(v);
}

TDateTime TExDateTimePicker::Date() const { return wholeDays(TDateTimePicker::DateTime()); }

void TExDateTimePicker::SetDate(TDateTime Value)
{
    const QTime t = platform::DateTimeFromValue(DateTime()).time();
    SetDateTime(wholeDays(Value) + timeValue(t.hour(), t.minute(), t.second()));
}

TDateTime TExDateTimePicker::Time() const
{
    if (d->kind == dkDateTime && d->timePicker)
        return timeOfDay(d->timePicker->TDateTimePicker::DateTime());
    return timeOfDay(TDateTimePicker::DateTime());
}

void TExDateTimePicker::SetTime(TDateTime Value)
{
    const TDateTime time = timeOfDay(Value);
    TDateTimePicker::SetDateTime(wholeDays(TDateTimePicker::DateTime()) + time);
    if (d->kind == dkDateTime && d->timePicker) {
        TCustomDateTimePicker* tp = d->timePicker;
        tp->TDateTimePicker::SetDateTime(wholeDays(tp->TDateTimePicker::DateTime()) + time);
    }
    UpdateTimePicker();
}

TExDateTimeKind TExDateTimePicker::Kind() const { return d->kind; }

void TExDateTimePicker::SetKind(TExDateTimeKind Value)
{
    if (Value == d->kind)
        return;
    d->kind = Value;
    TDateTimePicker::SetKind(Value == dkTime ? dtkTime : dtkDate);
    if (Value == dkTime && !d->timeFormat.isEmpty())
        SetFormat(d->timeFormat);
    if (Value == dkDateTime)
        CreateTimePicker();
    UpdateTimePicker();
}

QString TExDateTimePicker::TimeFormat() const { return d->timeFormat; }

void TExDateTimePicker::SetTimeFormat(const QString& Value)
{
    if (d->timePicker)
        d->timePicker->SetFormat(Value);
    if (d->kind == dkTime)
        SetFormat(Value);
    d->timeFormat = Value;
    UpdateTimePicker();
}

void TExDateTimePicker::SetAutoTab(bool Value)
{
    TCustomDateTimePicker::SetAutoTab(Value);
    if (d->timePicker)
        d->timePicker->SetAutoTab(Value);
}

void TExDateTimePicker::SetBorderStyle(TEditBorderStyle Value)
{
    TCustomDateTimePicker::SetBorderStyle(Value);
    UpdateTimePicker();
}

bool TExDateTimePicker::SuppressCustomFrame() const { return false; }

void TExDateTimePicker::ApplyColor(TColor color)
{
    TCustomDateTimePicker::ApplyColor(color);
    UpdateTimePicker();
}

// ---- the attached time picker ----------------------------------------------------------------

void TExDateTimePicker::CreateTimePicker()
{
    if (d->timePicker || d->kind != dkDateTime)
        return;
    auto* tp = new TCustomDateTimePicker(this);
    d->timePicker = tp;
    tp->resize(90, 17);
    tp->hide();
    tp->setEnabled(isEnabled());
    tp->TDateTimePicker::SetKind(dtkTime);
    tp->SetAutoTab(AutoTab());
    tp->OnChange = [this](TObject*) {
        FireChange();
        if (OnTimeChange)
            OnTimeChange(this);
    };
    tp->OnKeyDown = [this](TObject*, Word& Key, TShiftState Shift) { KeyDown(Key, Shift); };
    tp->OnKeyPress = [this](TObject*, QChar& Key) { TimePickerKeyPress(Key); };
    tp->installEventFilter(d->clickFilter(this));
}

void TExDateTimePicker::UpdateTimePicker()
{
    TCustomDateTimePicker* tp = d->timePicker;
    if (!tp)
        return;
    if (tp->parentWidget() != this)
        tp->setParent(this);
    tp->SetColor(Color());
    tp->setEnabled(isEnabled() && (Checked() || !ShowCheckbox()));
    tp->setVisible(d->kind == dkDateTime);
    tp->TDateTimePicker::SetDateTime(wholeDays(tp->TDateTimePicker::DateTime()) + Time());
    tp->TDateTimePicker::SetDateTime(DateTime());
    tp->SetFormat(d->timeFormat);
    tp->setFont(font());
    if (d->kind != dkDateTime) {
        d->timePicker = nullptr;
        delete tp;
        return;
    }
    QImage scratch(1, 1, QImage::Format_RGB32);
    TCanvas canvas(&scratch);
    canvas.SetFont(platform::TControl::Font());
    TRect measured{0, 0, 1000, 200};
    DrawText(canvas, tp->Text().left(255), measured, DT_CALCRECT | DT_SINGLELINE);
    const int w = measured.Right - measured.Left + 31;
    // No bevels here; with themed common controls and no active visual style.
    const int b = 0;
    tp->setGeometry(width() - w - 21 - b, 2, w, height() - 4 - b);
}

void TExDateTimePicker::FireChange()
{
    if (OnChange)
        OnChange(this);
}

void TExDateTimePicker::FireClick()
{
    if (OnClick)
        OnClick(this);
}

void TExDateTimePicker::TimePickerKeyPress(QChar&) {}

void TExDateTimePicker::mouseReleaseEvent(QMouseEvent* e)
{
    TCustomDateTimePicker::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        FireClick();
}

// ---- automatic advance ----------------------------------------------------------------------

void TExDateTimePicker::RememberBeforeDigit()
{
    const QDate date = platform::DateTimeFromValue(DateTime()).date();
    d->fy = date.year(), d->fm = date.month(), d->fd = date.day();
    TCustomDateTimePicker::RememberBeforeDigit();
}

// A field moves on once it takes no further digit (the day 31 is typed whole
// where the day has one digit, the year with its four), changed or not: the
// last field of the date gives the focus to the time picker, another moves
// right. With a format of its own only a changed field moves, as before.
// Nothing moves the focus back.
void TExDateTimePicker::ShiftFocus()
{
    if (d->kind == dkTime) {
        TCustomDateTimePicker::ShiftFocus();
        return;
    }
    if (MovedOnAfterDigit() || !CurrentFieldComplete())
        return;
    const QDate date = platform::DateTimeFromValue(DateTime()).date();
    const bool day = date.day() != d->fd, month = date.month() != d->fm, year = date.year() != d->fy;
    const QString format = Format();
    bool toTimePicker = currentSectionIndex() == sectionCount() - 1;
    bool moves = true;
    if (!format.isEmpty()) {
        const QChar c = format.back().toLower();
        toTimePicker = (day && c == u'd') || (month && c == u'm') || (year && c == u'y');
        moves = day || month || year;
    }
    if (toTimePicker) {
        toTheTimePicker();
        return;
    }
    if (moves)
        StepRight();
}

// A separator typed in the date's last field closes the date: the time is
// typed next, as after a year typed whole.
void TExDateTimePicker::SeparatorTyped()
{
    if (d->kind == dkTime || !d->timePicker || currentSectionIndex() != sectionCount() - 1) {
        TCustomDateTimePicker::SeparatorTyped();
        return;
    }
    d->timePicker->setFocus(Qt::TabFocusReason);
}

// The date closed as its last field filled: the separator the user types
// before the time is taken as read.
void TExDateTimePicker::toTheTimePicker()
{
    if (!d->timePicker)
        return;
    d->timePicker->setFocus(Qt::TabFocusReason);
    d->timePicker->AbsorbSeparator();
}

// ---- the check box --------------------------------------------------------------------------

void TExDateTimePicker::DateTimePasted(TDateTime Value, bool HasTime)
{
    if (TCustomDateTimePicker* tp = d->timePicker.data(); tp && HasTime)
        tp->setTime(platform::DateTimeFromValue(withoutMilliseconds(Value)).time());
    TCustomDateTimePicker::DateTimePasted(Value, HasTime);
}

void TExDateTimePicker::DateTimeChangeNotice(bool HasDate)
{
    TCustomDateTimePicker::DateTimeChangeNotice(HasDate);
    if (!ShowCheckbox())
        return;
    if (d->timePicker && !d->ignoreTimePickerCheck) {
        d->timePicker->setEnabled(isEnabled() && Checked());
        if (!HasDate)
            d->timePicker->setEnabled(false);
    }
    d->ignoreTimePickerCheck = false;
}

void TExDateTimePicker::DateTimeSet(bool HasDate)
{
    if (!ShowCheckbox() || !d->timePicker)
        return;
    d->timePicker->setEnabled(isEnabled() && Checked());
    if (HasDate)
        d->ignoreTimePickerCheck = d->timePicker->isEnabled();
}

// ---- following the picker ----------------------------------------------------------------------

void TExDateTimePicker::changeEvent(QEvent* e)
{
    TCustomDateTimePicker::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) {
        if (d->timePicker)
            d->timePicker->setEnabled(isEnabled());
        if (d->label && !d->labelAlwaysEnabled)
            d->label->setEnabled(isEnabled());
    }
    if (e->type() == QEvent::ParentChange && d->label) {
        d->label->setParent(parentWidget());
        UpdateLabel();
    }
}

void TExDateTimePicker::resizeEvent(QResizeEvent* e)
{
    TCustomDateTimePicker::resizeEvent(e);
    UpdateTimePicker();
    if (d->label && d->label->parentWidget())
        UpdateLabel();
}

void TExDateTimePicker::moveEvent(QMoveEvent* e)
{
    TCustomDateTimePicker::moveEvent(e);
    if (d->label && d->label->parentWidget())
        UpdateLabel();
}

void TExDateTimePicker::showEvent(QShowEvent* e)
{
    TCustomDateTimePicker::showEvent(e);
    if (d->label)
        UpdateLabel();
}

void TExDateTimePicker::hideEvent(QHideEvent* e)
{
    TCustomDateTimePicker::hideEvent(e);
    if (d->label)
        d->label->hide();
}

void TExDateTimePicker::paintEvent(QPaintEvent* e)
{
    if (d->firstRun) {
        d->firstRun = false;
        UpdateTimePicker();
    }
    TCustomDateTimePicker::paintEvent(e);
}

void TExDateTimePicker::focusInEvent(QFocusEvent* e)
{
    TCustomDateTimePicker::focusInEvent(e);
    if (d->focusLabel)
        setLabelBold(true);
}

void TExDateTimePicker::focusOutEvent(QFocusEvent* e)
{
    TCustomDateTimePicker::focusOutEvent(e);
    if (d->focusLabel)
        setLabelBold(false);
}

void TExDateTimePicker::Loaded()
{
    CreateTimePicker();
    UpdateTimePicker();
    if (ShowCheckbox() && !Checked()) {
        DateTimeSet(false);
        if (d->timePicker)
            d->timePicker->setEnabled(false);
    }
    if (d->label && !d->labelAlwaysEnabled)
        d->label->setEnabled(isEnabled());
    UpdateLabel();
}
