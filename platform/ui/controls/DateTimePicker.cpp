#include "platform/ui/controls/DateTimePicker.h"

#include "platform/core/locale/DateTimeText.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/runtime/Clock.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/controls/input/WheelNotches.h"
#include "platform/ui/paint/FrameControls.h"
#include "platform/ui/window/Beep.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QClipboard>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QCalendarWidget>

#include <algorithm>
#include <utility>
#include <cmath>

namespace {

const QDate DateZero(1899, 12, 30);

// The default locale a picker under construction gives back.
QLocale& pickerDefaultLocale() {
  static QLocale held;
  return held;
}
// The dates the program writes and reads: the years 1 to 9999. The
// toolkit's own default limit, 14 September 1752, would move every earlier
// date; its setter of the lower limit alone refuses one before the year 100,
// so the range is set whole (applyRange).
const QDate EarliestDate(1, 1, 1);
const QDate LatestDate(9999, 12, 31);
// The check box's square and the room it takes before the fields.
constexpr int CheckSize = 13;
constexpr int CheckLeft = 3;
constexpr int CheckRoom = CheckLeft + CheckSize + 2;

// The locale the fields show: the window's, except where its digits lie
// beyond the basic plane (Adlam, Chakma). The toolkit's fields count a digit
// as one code unit and would split such digits while they are typed; there
// they show the Latin digits the program writes into cells, in the same
// language's Latin script where it has one (its month names and
// designators), else in the C locale's.
QLocale fieldsLocale(const QLocale& window) {
  if (window.zeroDigit().size() == 1) return window;
  const QLocale latin(window.language(), QLocale::LatinScript, window.territory());
  return latin.zeroDigit() == u"0" ? latin : QLocale::c();
}

}  // namespace

namespace platform {

// The calendar date and the wall-clock time, held in universal time so that
// no zone of the machine skips, repeats or shifts them: a cell's moment is
// its day and its time of day, whatever the clocks of the day do.
QDateTime DateTimeFromValue(TDateTime value) {
  qint64 days = qint64(std::floor(value));
  qint64 ms = std::llround((value - std::floor(value)) * 86400000.0);
  if (ms >= 86400000) ++days, ms -= 86400000;
  return QDateTime(DateZero.addDays(days), QTime::fromMSecsSinceStartOfDay(int(ms)), Qt::UTC);
}

TDateTime NowValue() {
  const QDateTime now = Now();
  return ValueFromDateTime(now);
}

TDateTime ValueFromDateTime(const QDateTime& value) {
  return double(DateZero.daysTo(value.date())) + value.time().msecsSinceStartOfDay() / 86400000.0;
}

// Letters of the runtime notation become the toolkit's; runs keep their length.
QString DisplayFormatFromRuntime(const QString& format) {
  const TFormatSettings fs = FormatSettings();
  // The 12-hour marker becomes the toolkit's, and the hours then run 1 to 12.
  const bool halfDays = platform::HasHalfDayMarker(format);
  QString out;
  for (int i = 0; i < format.size(); ++i) {
    const QChar c = format[i];
    if (const int marker = platform::HalfDayMarkerLength(format, i)) {
      // the locale's own designator as the locale writes it, as the one
      // writer writes it into the cell ("ŋdi", never "ŊDI")
      out += marker == 4 ? QStringLiteral("Ap") : c.isLower() ? QStringLiteral("ap") : QStringLiteral("AP");
      i += marker - 1;
      continue;
    }
    switch (c.toLower().unicode()) {
      case 'm': out += QLatin1Char('M'); break;
      case 'h': out += QLatin1Char(halfDays ? 'h' : 'H'); break;
      case 'n': out += QLatin1Char('m'); break;
      case 'd':
      case 'y':
      case 's': out += c.toLower(); break;
      case 'z': out += QLatin1Char('z'); break;
      case '/': out += QLatin1Char('\'') + QString(fs.DateSeparator) + QLatin1Char('\''); break;
      case ':': out += QLatin1Char('\'') + QString(fs.TimeSeparator) + QLatin1Char('\''); break;
      default: out += c;
    }
  }
  return out;
}

// The toolkit's fields read a designator that other fields follow as long
// as the longer of the two: the shorter one, followed by a blank and the
// hours, is taken with the first of them, and every field after it is placed
// that many characters too far ("फुं 1:45:30500" typed as "फुं 9:05:00").
// Where the two differ in length the designator is shown after the time; it
// is still taken typed before it, as the locale writes it.
QString DesignatorLast(const QString& displayFormat) {
  bool quoted = false;
  for (qsizetype i = 0; i < displayFormat.size(); ++i) {
    const QChar c = displayFormat[i];
    if (c == u'\'') quoted = !quoted;
    if (quoted || c.toLower() != u'a') continue;
    const qsizetype marker = i + 1 < displayFormat.size() && displayFormat[i + 1].toLower() == u'p' ? 2 : 1;
    // the marker with the literals up to the next field
    qsizetype end = i + marker;
    for (bool inQuote = false; end < displayFormat.size(); ++end) {
      if (displayFormat[end] == u'\'') inQuote = !inQuote;
      else if (!inQuote && displayFormat[end].isLetter()) break;
    }
    if (end >= displayFormat.size()) return displayFormat;
    return displayFormat.left(i) + displayFormat.mid(end) + QLatin1Char(' ') + displayFormat.mid(i, marker);
  }
  return displayFormat;
}

}  // namespace platform

namespace {

// Paints what the picker draws over its fields, which would otherwise cover it.
class FieldsOverlay : public QWidget {
 public:
  FieldsOverlay(TDateTimePicker* picker, std::function<void(TCanvas&)> paint)
      : QWidget(picker), paint_(std::move(paint)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    TCanvas canvas(this);
    paint_(canvas);
  }

 private:
  std::function<void(TCanvas&)> paint_;
};

}  // namespace

struct TDateTimePicker::Data {
  QWidget* overlay = nullptr;
  TDateTimeKind kind = dtkDate;
  TDTDateMode mode = dmComboBox;
  QString format;
  TDateTime minDate = 0, maxDate = 0;
  bool showCheckbox = false;
  bool checked = true;
  bool settingValue = false;
  bool settingLocale = false;
  // The keys typed into the designator field since it became current.
  QString designator;
  // A designator typed while another field was current (1 the morning, 2
  // the afternoon; 0 none since the typing began).
  int typedHalf = 0;
  // The letters of the designator just told apart that are still to come:
  // typed next, they are its own, whichever field is current by then.
  QString designatorRest;
  // The field the last key, a digit, was typed into (-1 after any other
  // key), and whether the field a separator would close is already closed.
  int digitField = -1;
  bool absorbSeparator = false;
  // The digits typed since the first field was made current, while nothing
  // but digits and Backspace was typed (EndTypedRun).
  QString run;
  bool runOpen = false;
  // The day the user typed into the day field (0: none since the value was
  // last set otherwise).
  int typedDay = 0;
  // The digits typed into the day field since it was last begun afresh.
  QString dayKeys;
  // The last Backspace erased the current field whole: the next goes on
  // into the field before it.
  bool fieldErased = false;
};

namespace platform {

// The toolkit's date edit parses its default display format, the locale's
// own, as it is built; its parser overruns its text for a designator shown
// in upper case first in some locales (ee_GH "AP 'ga' h:mm:ss"). The picker
// never shows that format: it is built under the C locale's default and
// gives the default back at once (the fields follow their window's locale,
// the user's).
PickerBuildLocale::PickerBuildLocale() {
  pickerDefaultLocale() = QLocale();
  QLocale::setDefault(QLocale::c());
}

}  // namespace platform

TDateTimePicker::TDateTimePicker(QWidget* parent)
    : QDateTimeEdit(parent), platform::TControl(*this, clWindow), d(std::make_unique<Data>()) {
  QLocale::setDefault(pickerDefaultLocale());
  resize(186, 21);
  // The keyboard focus moves by a click or a key, never by the wheel over
  // the control (a date picker beside a time picker would take the keys of
  // the other).
  setFocusPolicy(Qt::StrongFocus);
  followWindowLocale();
  setCalendarPopup(true);
  // The fields count calendar days and seconds of the day: in universal time
  // no day is skipped or repeated, so a step or a field typed never moves
  // the value through the machine's zone. The limits the toolkit set in
  // local time are set again: converted, their times of day would bound
  // every day the fields pin (a time cell's hours past 22:59 in winter
  // Berlin).
  setTimeSpec(Qt::UTC);
  applyRange();
  setDateTime(platform::DateTimeFromValue(platform::NowValue()));
  applyFormat();
  calendarWidget()->installEventFilter(this);
  lineEdit()->installEventFilter(this);
  d->overlay = new FieldsOverlay(this, [this](TCanvas& canvas) { PaintOverFields(canvas); });
  d->overlay->setGeometry(rect());
  d->overlay->raise();
  connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
    if (!d->settingValue) DateTimeChangeNotice(Checked());
  });
}

TDateTimePicker::~TDateTimePicker() = default;

TDateTimeKind TDateTimePicker::Kind() const { return d->kind; }

void TDateTimePicker::SetKind(TDateTimeKind kind) {
  d->kind = kind;
  setCalendarPopup(kind == dtkDate && d->mode == dmComboBox);
  applyFormat();
}

void TDateTimePicker::fixup(QString& input) const {
  TDateTime value = 0;
  if (d->kind == dtkDate && d->format.isEmpty() && ParseLocaleDateTime(input, value)) {
    input = textFromDateTime(QDateTime(platform::DateTimeFromValue(std::floor(value)).date(), time(), Qt::UTC));
    return;
  }
  QDateTimeEdit::fixup(input);
}

TDTDateMode TDateTimePicker::DateMode() const { return d->mode; }

void TDateTimePicker::SetDateMode(TDTDateMode mode) {
  d->mode = mode;
  setCalendarPopup(d->kind == dtkDate && mode == dmComboBox);
}

QString TDateTimePicker::Format() const { return d->format; }

void TDateTimePicker::SetFormat(const QString& format) {
  d->format = format;
  applyFormat();
}

void TDateTimePicker::followWindowLocale() {
  // setLocale and unsetLocale send a locale change of their own
  if (std::exchange(d->settingLocale, true)) return;
  const QLocale window = parentWidget() ? parentWidget()->locale() : QLocale();
  const QLocale shown = fieldsLocale(window);
  if (shown != window)
    setLocale(shown);
  else if (testAttribute(Qt::WA_SetLocale) && locale() != window)
    unsetLocale();
  d->settingLocale = false;
}

void TDateTimePicker::applyFormat() {
  const TFormatSettings fs = FormatSettings();
  const QString format = !d->format.isEmpty() ? d->format : d->kind == dtkDate ? platform::FullYearShortDateFormat() : fs.LongTimeFormat;
  const QLocale shown = locale();
  setDisplayFormat(shown.amText().size() == shown.pmText().size()
                       ? platform::DisplayFormatFromRuntime(format)
                       : platform::DesignatorLast(platform::DisplayFormatFromRuntime(format)));
  // A format of time fields alone pins the control's dates to the day it
  // holds; the picker's own limits come back with the next format.
  applyRange();
}

void TDateTimePicker::applyRange() {
  setDateTimeRange(d->minDate != 0 ? platform::DateTimeFromValue(d->minDate) : QDateTime(EarliestDate, QTime(0, 0), Qt::UTC),
                   d->maxDate != 0 ? platform::DateTimeFromValue(d->maxDate)
                                   : QDateTime(LatestDate, QTime(23, 59, 59, 999), Qt::UTC));
}

TDateTime TDateTimePicker::MinDate() const { return d->minDate; }

void TDateTimePicker::SetMinDate(TDateTime value) {
  d->minDate = value;
  applyRange();
}

TDateTime TDateTimePicker::MaxDate() const { return d->maxDate; }

void TDateTimePicker::SetMaxDate(TDateTime value) {
  d->maxDate = value;
  applyRange();
}

TDateTime TDateTimePicker::DateTime() const { return platform::ValueFromDateTime(dateTime()); }

void TDateTimePicker::SetDateTime(TDateTime value) {
  d->typedDay = 0;
  d->typedHalf = 0;
  d->designatorRest.clear();
  d->dayKeys.clear();
  d->settingValue = true;
  setDateTime(platform::DateTimeFromValue(value));
  d->settingValue = false;
  DateTimeSet(true);
}

bool TDateTimePicker::ShowCheckbox() const { return d->showCheckbox; }

void TDateTimePicker::SetShowCheckbox(bool show) {
  if (show == d->showCheckbox) return;
  d->showCheckbox = show;
  applyCheckbox();
}

bool TDateTimePicker::Checked() const { return !d->showCheckbox || d->checked; }

void TDateTimePicker::SetChecked(bool checked) {
  if (checked == d->checked) return;
  d->checked = checked;
  applyCheckbox();
  if (!checked && d->showCheckbox) DateTimeSet(false);
}

void TDateTimePicker::DateTimeChangeNotice(bool) {
  if (OnChange) OnChange(this);
}

void TDateTimePicker::DateTimeSet(bool) {}

QRect TDateTimePicker::CheckBoxRect() const {
  if (!d->showCheckbox) return {};
  return QRect(CheckLeft, (height() - CheckSize) / 2, CheckSize, CheckSize);
}

// The fields move right of the box and grey while it is unticked.
void TDateTimePicker::applyCheckbox() {
  lineEdit()->setTextMargins(d->showCheckbox ? CheckRoom : 0, 0, 0, 0);
  QPalette pal = lineEdit()->palette();
  pal.setColor(QPalette::Text, palette().color(Checked() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
  lineEdit()->setPalette(pal);
  update();
  UpdateOverFields();
}

void TDateTimePicker::toggleChecked() {
  d->checked = !d->checked;
  applyCheckbox();
  DateTimeChangeNotice(d->checked);
}

void TDateTimePicker::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && CheckBoxRect().adjusted(-2, -2, 2, 2).contains(event->position().toPoint())) {
    toggleChecked();
    event->accept();
    return;
  }
  QDateTimeEdit::mousePressEvent(event);
}

void TDateTimePicker::focusOutEvent(QFocusEvent* event) {
  EndTypedRun();
  d->designatorRest.clear();
  // The toolkit would put the value back for a field it finds incomplete
  // without asking fixup, which reads the year in the century window.
  QString typed = lineEdit()->displayText();
  int at = lineEdit()->cursorPosition();
  if (validate(typed, at) != QValidator::Acceptable) {
    fixup(typed);
    if (validate(typed, at) == QValidator::Acceptable) setDateTime(dateTimeFromText(typed));
  }
  QDateTimeEdit::focusOutEvent(event);
}

void TDateTimePicker::PaintOverFields(TCanvas& canvas) {
  if (!d->showCheckbox) return;
  const QRect r = CheckBoxRect();
  platform::FrameStates states;
  if (d->checked) states |= platform::fsChecked;
  if (!isEnabled()) states |= platform::fsInactive;
  platform::DrawFrameControl(&canvas, TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1},
                             platform::FrameKind::CheckBox, states);
}

void TDateTimePicker::UpdateOverFields() {
  if (d->overlay) d->overlay->update();
}

void TDateTimePicker::resizeEvent(QResizeEvent* event) {
  QDateTimeEdit::resizeEvent(event);
  if (d->overlay) d->overlay->setGeometry(rect());
}

// The overlay stays above the fields; controls a descendant places inside
// the picker stay above the overlay.
void TDateTimePicker::childEvent(QChildEvent* event) {
  QDateTimeEdit::childEvent(event);
  if (event->type() == QEvent::ChildPolished && d->overlay && event->child() == lineEdit()) d->overlay->raise();
}

bool TDateTimePicker::DroppedDown() const { return calendarPopup() && calendarWidget()->isVisible(); }

// The toolkit drops the calendar for a press on its arrow only: the press is
// given there, in the middle of the arrow (the scroll bar's width and 2).
void TDateTimePicker::DropCalendar() {
  if (!calendarPopup() || DroppedDown() || !isEnabled()) return;
  const QPointF arrow(width() - (17 + 2) / 2, height() / 2);
  QMouseEvent press(QEvent::MouseButtonPress, arrow, mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(this, &press);
}

QString TDateTimePicker::Text() const { return text(); }

bool TDateTimePicker::CurrentFieldComplete() const {
  const Section field = currentSection();
  const QString digits = sectionText(field).trimmed();
  bool ok = false;
  int value = digits.toInt(&ok);
  if (!ok) value = locale().toInt(digits, &ok);
  if (!ok) return true;
  // Digits never complete the designator, which takes letters, nor the
  // year 0000 the toolkit shows for a typed "00": no calendar has it, the
  // century window reads it when the field is left.
  if (field == AmPmSection || (field == YearSection && value == 0)) return false;
  // The first digit of a day a second may follow, shown padded where the
  // month shown is too short for the day (typeDayPastTheMonth), is no whole
  // day yet.
  if (field == DaySection && d->dayKeys.size() == 1 && d->dayKeys.toInt() == value && value * 10 <= 31) return false;
  int widest = 2, most = 0;
  switch (field) {
    case DaySection: most = 31; break;
    case MonthSection: most = 12; break;
    case HourSection: most = displayFormat().contains(QLatin1String("ap"), Qt::CaseInsensitive) ? 12 : 23; break;
    case MinuteSection:
    case SecondSection: most = 59; break;
    case YearSection: widest = 4, most = 9999; break;
    default: return true;
  }
  return digits.size() >= widest || value * 10 > most;
}

// Typing replaces the field, as the platform's picker does.
void TDateTimePicker::SelectField(int index) {
  setCurrentSectionIndex(index);
  setSelectedSection(currentSection());
  if (index == 0) {
    d->run.clear();
    d->runOpen = true;
    d->typedHalf = 0;
  }
}

bool TDateTimePicker::yearFirst() const {
  return sectionCount() >= 3 && sectionAt(0) == YearSection && sectionAt(1) == MonthSection && sectionAt(2) == DaySection;
}

// A run of six digits sets its date; otherwise a year of one or two digits
// typed into the year field is read by the century window, as leaving the
// field reads it: an editor ended by Enter keeps the year typed.
void TDateTimePicker::EndTypedRun() {
  if (!endRun()) settleTypedYear();
  // the hours typed after a designator on a 24-hour clock
  if (!(displayedSections() & AmPmSection)) applyTypedHalf(false);
}

bool TDateTimePicker::endRun() {
  const bool six = d->runOpen && d->run.size() == 6 && yearFirst();
  const QString run = d->run;
  d->runOpen = false;
  d->run.clear();
  if (!six) return false;
  const QDate typed(platform::YearOfTyped(run.left(2).toInt(), 2), run.mid(2, 2).toInt(), run.mid(4, 2).toInt());
  if (!typed.isValid()) return false;
  setDate(typed);
  return true;
}

// Keys the picker sends itself (a posted Right) leave the run alone.
bool TDateTimePicker::noteTypedKey(const QKeyEvent& event) {
  if (!event.spontaneous() && event.text().isEmpty()) return false;
  const QString text = event.text();
  if (text.size() == 1 && text[0].isDigit()) {
    if (d->runOpen) d->run += text;
  } else if (event.key() == Qt::Key_Backspace && d->runOpen) {
    d->run.chop(1);
  } else {
    return endRun();
  }
  return false;
}

void TDateTimePicker::backIntoField(int index) {
  setCurrentSectionIndex(index);
  setSelectedSection(currentSection());
  lineEdit()->setCursorPosition(lineEdit()->selectionEnd());
}

void TDateTimePicker::settleTypedYear() {
  if (currentSection() != YearSection) return;
  const QString digits = sectionText(YearSection).trimmed();
  bool ok = false;
  const int written = digits.toInt(&ok);
  // The toolkit shows a typed "00" as the year 0000, which no calendar has.
  if (!ok || (digits.size() > 2 && written != 0)) return;
  const QDate shown = date();
  const int year = platform::YearOfTyped(written, std::min<qsizetype>(digits.size(), 2));
  const int day = d->typedDay != 0 ? d->typedDay : shown.day();
  setDate(QDate(year, shown.month(), std::min(day, QDate(year, shown.month(), 1).daysInMonth())));
}

namespace {

// The first character of a key's text, read whole where it lies outside the
// basic plane (the Adlam letters of a Fulah designator are two UTF-16 units
// each); 0 for no text.
char32_t firstCharacter(const QString& typed) {
  if (typed.isEmpty()) return 0;
  return QStringView(typed).toUcs4().constFirst();
}

// The value of a typed digit of any script and plane other than "0".."9"
// (the locale's own digits a user types); -1 for any other key.
int otherScriptDigit(const QString& typed) {
  const QList<uint> code = typed.toUcs4();
  if (code.size() != 1 || (code[0] >= U'0' && code[0] <= U'9') || QChar::category(code[0]) != QChar::Number_DecimalDigit)
    return -1;
  return QChar::digitValue(code[0]);
}

}  // namespace

// Left and Right move one field; the toolkit would move the caret.
// A digit of the locale's own script, in whatever plane, is typed as the
// digit it is, through every stage a typed key passes: the fields hold whole
// characters and read every script.
bool TDateTimePicker::event(QEvent* event) {
  if (event->type() == QEvent::ParentChange || event->type() == QEvent::LocaleChange) followWindowLocale();
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (const int digit = otherScriptDigit(key->text()); digit >= 0) {
      QKeyEvent latin(key->type(), Qt::Key_0 + digit, key->modifiers(), QString(QChar(u'0' + digit)),
                      key->isAutoRepeat(), ushort(key->count()));
      QApplication::sendEvent(this, &latin);
      return true;
    }
  }
  return QDateTimeEdit::event(event);
}

void TDateTimePicker::pasteWhole(const QString& pasted) {
  if (isReadOnly()) return;
  TDateTime value = 0;
  bool hasTime = false;
  bool read = false;
  if (d->format.isEmpty()) {
    read = ParsePastedDateTime(pasted, d->kind == dtkTime, value, hasTime);
  } else {
    // A format of the caller's own: the text as the fields show it.
    QString text = pasted.trimmed();
    int at = 0;
    read = validate(text, at) == QValidator::Acceptable;
    if (read) value = platform::ValueFromDateTime(dateTimeFromText(text));
    hasTime = true;
  }
  const QDateTime moment = read ? platform::DateTimeFromValue(value) : QDateTime();
  const QDateTime landing = d->kind == dtkTime ? QDateTime(date(), moment.time(), Qt::UTC)
                            : hasTime         ? moment
                                              : QDateTime(moment.date(), time(), Qt::UTC);
  if (!read || landing < minimumDateTime() || landing > maximumDateTime()) {
    platform::MessageBeep();
    return;
  }
  DateTimePasted(value, hasTime);
}

void TDateTimePicker::DateTimePasted(TDateTime value, bool) {
  const QDateTime moment = platform::DateTimeFromValue(value);
  if (d->kind == dtkTime)
    setTime(moment.time());
  else
    setDate(moment.date());
}

void TDateTimePicker::keyPressEvent(QKeyEvent* event) {
  // Pasted into one field, a whole date would be refused by the field.
  if (event->matches(QKeySequence::Paste)) {
    event->accept();
    pasteWhole(QApplication::clipboard()->text());
    return;
  }
  // Space ticks and unticks the box, as on the platform's picker.
  if (event->key() == Qt::Key_Space && d->showCheckbox && event->modifiers() == Qt::NoModifier) {
    toggleChecked();
    event->accept();
    return;
  }
  const bool altArrow = event->modifiers().testFlag(Qt::AltModifier) &&
                        (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up);
  if ((event->key() == Qt::Key_F4 && !event->modifiers().testFlag(Qt::AltModifier)) || altArrow) {
    event->accept();
    DropCalendar();
    return;
  }
  // The whole value selected (Ctrl+A): what is typed next begins it afresh
  // from its first field, as in the picker just opened.
  const QString selected = lineEdit()->selectedText();
  if (QChar::isPrint(firstCharacter(event->text())) && sectionCount() > 1 && !selected.isEmpty() &&
      selected == lineEdit()->text())
    SelectField(0);
  if (finishDesignator(event->text())) {
    event->accept();
    return;
  }
  if (currentSection() != AmPmSection && typeDesignatorAside(event->text())) {
    event->accept();
    return;
  }
  if (currentSection() == AmPmSection && typeDesignator(event->text())) {
    event->accept();
    return;
  }
  d->designator.clear();
  const bool dateTyped = noteTypedKey(*event);
  if (isSeparatorKey(event->text())) {
    event->accept();
    typeSeparator(dateTyped);
    return;
  }
  const bool fieldErased = std::exchange(d->fieldErased, false);
  if (event->key() == Qt::Key_Backspace && d->digitField >= 0 && currentSectionIndex() != d->digitField)
    backIntoField(d->digitField);
  else if (event->key() == Qt::Key_Backspace && fieldErased && currentSectionIndex() > 0) {
    // The designator before holds no digit to erase: the erased field stays
    // current, ready for its digits.
    if (sectionAt(currentSectionIndex() - 1) == AmPmSection) {
      d->fieldErased = true;
      event->accept();
      return;
    }
    backIntoField(currentSectionIndex() - 1);
  }
  // Keys the picker sends itself (a posted Right) leave the record alone.
  if (event->spontaneous() || !event->text().isEmpty()) {
    const QString text = event->text();
    d->digitField = text.size() == 1 && text[0].isDigit() ? currentSectionIndex() : -1;
    d->absorbSeparator = false;
  }
  if ((event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) && event->modifiers() == Qt::NoModifier) {
    const int next = currentSectionIndex() + (event->key() == Qt::Key_Right ? 1 : -1);
    settleTypedYear();
    if (next >= 0 && next < sectionCount()) SelectField(next);
    event->accept();
    return;
  }
  // The field's last digit erased: the field is typed afresh, selected as
  // when it became current (the toolkit refuses an empty field between two
  // separators such as "-", and would keep the digit).
  if (event->key() == Qt::Key_Backspace && !lineEdit()->hasSelectedText() &&
      sectionText(currentSection()).trimmed().size() <= 1) {
    setSelectedSection(currentSection());
    d->fieldErased = true;
    event->accept();
    return;
  }
  const Section typedInto = currentSection();
  const bool digit = event->text().size() == 1 && event->text()[0].isDigit();
  if (typedInto == DaySection && digit) {
    // typing into a selected field begins it afresh
    if (lineEdit()->hasSelectedText()) d->dayKeys.clear();
    d->dayKeys += event->text();
  } else if (typedInto == DaySection && event->key() == Qt::Key_Backspace) {
    d->dayKeys.chop(1);
  }
  if (typedInto == DaySection && digit && typeDayPastTheMonth()) {
    event->accept();
    return;
  }
  QDateTimeEdit::keyPressEvent(event);
  if (typedInto == DaySection && (digit || event->key() == Qt::Key_Backspace))
    noteTypedDay();
  else if (digit && (typedInto == MonthSection || typedInto == YearSection) && currentSection() == typedInto &&
           CurrentFieldComplete())
    restoreTypedDay();
  // The date's last field filled by the sixth digit of the run. A sixth digit
  // that filled the month after a four-digit year leaves the run open: the
  // day may follow ("20010720").
  // The caret stays at the end of the day the run set: a Backspace next
  // erases the run's last digit ("110128", two Backspaces, "31").
  if (d->runOpen && d->run.size() == 6 && d->digitField == 2 && currentSectionIndex() == 2 && CurrentFieldComplete() &&
      endRun())
    backIntoField(2);
}

// The designator field has two values: each step turns it to the other, up
// or down, wherever the field stands, so that Down then Up gives the time
// back (the toolkit's own step leaves PM under Up and wraps AM under Down).
void TDateTimePicker::stepBy(int steps) {
  d->typedDay = 0;
  d->dayKeys.clear();
  if (currentSection() == AmPmSection) {
    if (steps % 2 != 0) {
      const QTime shown = time();
      setTime(shown.addSecs(shown.hour() < 12 ? 12 * 3600 : -12 * 3600));
      setSelectedSection(AmPmSection);
    }
    return;
  }
  if (wrapping() && stepPastRange(steps)) return;
  QDateTimeEdit::stepBy(steps);
}

// Where the fields wrap, a day or month wraps within its own values (the
// month's last day up is its first); a step of a field that is not at its
// end, or of the year, that would leave the range stops at the range's end
// in the step's direction: never wrapped round to the range's other end.
bool TDateTimePicker::stepPastRange(int steps) {
  const Section field = currentSection();
  const QDate shown = date();
  QDate stepped;
  if (field == YearSection) {
    stepped = shown.addYears(steps);
  } else if (field == MonthSection) {
    if (shown.month() + steps < 1 || shown.month() + steps > 12) return false;
    stepped = shown.addMonths(steps);
  } else if (field == DaySection) {
    if (shown.day() + steps < 1 || shown.day() + steps > shown.daysInMonth()) return false;
    stepped = shown.addDays(steps);
  } else {
    return false;
  }
  const QDateTime moment(stepped, time(), Qt::UTC);
  if (moment >= minimumDateTime() && moment <= maximumDateTime()) return false;
  setDateTime(steps < 0 ? minimumDateTime() : maximumDateTime());
  setSelectedSection(field);
  return true;
}

// Both steps turn the designator, whichever half of the day shows.
QAbstractSpinBox::StepEnabled TDateTimePicker::stepEnabled() const {
  if (currentSection() == AmPmSection && !isReadOnly()) return StepUpEnabled | StepDownEnabled;
  return QDateTimeEdit::stepEnabled();
}

void TDateTimePicker::noteTypedDay() {
  // The keys say the day where the toolkit cut it to the month shown (the
  // 29th typed while February 2023 showed keeps 29 for a leap year typed
  // next); the field's own text where the keys are not a day.
  bool ok = false;
  int day = d->dayKeys.size() <= 2 ? d->dayKeys.toInt(&ok) : 0;
  if (!ok || day < 1 || day > 31) day = sectionText(DaySection).trimmed().toInt(&ok);
  d->typedDay = ok && day >= 1 && day <= 31 ? day : 0;
}

// A day the month shown has not (the 31st typed over a February): the
// toolkit would close the day field after its first digit, or refuse its
// second, and type the rest into the next fields. The digits stay the day's:
// the month's last day shows, the day typed waits for the month typed next
// (restoreTypedDay), and the next field is current, as after any whole day.
bool TDateTimePicker::typeDayPastTheMonth() {
  bool ok = false;
  const int day = d->dayKeys.size() <= 2 ? d->dayKeys.toInt(&ok) : 0;
  const QDate shown = date();
  const int days = shown.daysInMonth();
  if (!ok || day < 1 || day > 31) return false;
  if (d->dayKeys.size() == 1 && day * 10 > days && day * 10 <= 31) {
    setDate(QDate(shown.year(), shown.month(), day));
    d->typedDay = day;
    backIntoField(currentSectionIndex());
    return true;
  }
  if (d->dayKeys.size() != 2 || day <= days) return false;
  setDate(QDate(shown.year(), shown.month(), days));
  d->typedDay = day;
  if (currentSectionIndex() + 1 < sectionCount()) SelectField(currentSectionIndex() + 1);
  return true;
}

void TDateTimePicker::restoreTypedDay() {
  const QDate shown = date();
  if (d->typedDay == 0 || shown.day() == d->typedDay) return;
  const QDate typed(shown.year(), shown.month(), d->typedDay);
  if (!typed.isValid() || typed < minimumDate() || typed > maximumDate()) return;
  // The caret stays where the typing left it, so that a Backspace next
  // erases the digit just typed, as in a field whose day needed no mending.
  const int field = currentSectionIndex();
  const int caret = lineEdit()->cursorPosition();
  setDate(typed);
  setCurrentSectionIndex(field);
  lineEdit()->setCursorPosition(caret);
}

bool TDateTimePicker::isSeparatorKey(const QString& typed) {
  const char32_t first = firstCharacter(typed);
  return typed.size() == QChar::requiresSurrogates(first) + 1 && QChar::isPrint(first) &&
         !QChar::isLetterOrNumber(first) && !QChar::isMark(first);
}

// A separator closes the field typed into; the separators typed right after
// it belong to it. Where that field closed itself
// as it filled ("25" then "/"), the separator was already taken: passed on,
// it would close the next field unfilled. After a date typed as one run of
// six digits it closes the date, whichever of its fields the digits had
// reached ("230315" leaves the month current, its "15" no month).
void TDateTimePicker::typeSeparator(bool dateTyped) {
  const bool closed = d->absorbSeparator || (d->digitField >= 0 && currentSectionIndex() != d->digitField);
  d->digitField = -1;
  // A run of separators closes one field: the blank after each "." of
  // "31. 12. 2023" (as sk_SK, hu_HU and ko_KR write dates) is part of it.
  d->absorbSeparator = true;
  if (dateTyped) {
    SelectField(2);
    SeparatorTyped();
    return;
  }
  if (closed) return;
  settleTypedYear();
  SeparatorTyped();
}

void TDateTimePicker::SeparatorTyped() {
  const int next = currentSectionIndex() + 1;
  if (next < sectionCount()) SelectField(next);
}

void TDateTimePicker::AbsorbSeparator() { d->absorbSeparator = true; }

int TDateTimePicker::tellDesignator(const QString& typed) {
  const char32_t first = firstCharacter(typed);
  if (first == 0 || !QChar::isPrint(first) || QChar::isDigit(first)) return -1;
  // A blank belongs to a designator of several words that the keys so far
  // begin ("e paradites", "da manhã"); any other blank is a separator.
  if (QChar::isSpace(first) && (d->designator.isEmpty() || !designatorBegun(d->designator + typed))) return -1;
  int which = designatorBegun(d->designator + typed);
  d->designator += typed;
  if (which == 0) {
    d->designator = typed;
    which = designatorBegun(typed);
  }
  if (which == 0) d->designator.clear();
  if (which != 1 && which != 2) return which;
  d->designatorRest.clear();
  for (const QString& told : designators(which == 2)) {
    if (told.startsWith(d->designator, Qt::CaseInsensitive)) {
      d->designatorRest = told.mid(d->designator.size());
      break;
    }
  }
  return which;
}

void TDateTimePicker::setHalfDay(bool afternoon) {
  const bool now = time().hour() >= 12;
  if (afternoon != now) setTime(time().addSecs(now ? -12 * 3600 : 12 * 3600));
}

bool TDateTimePicker::typeDesignator(const QString& typed) {
  const int which = tellDesignator(typed);
  if (which < 0) return false;
  // A letter of neither is refused; one both begin waits for the next.
  if (which == 0 || which == 3) return true;
  setHalfDay(which == 2);
  // A designator told apart is complete: the next keys go to the next field
  // (the rest of its letters stay in it where it is the last).
  const int next = currentSectionIndex() + 1;
  if (next < sectionCount())
    SelectField(next);
  else
    setSelectedSection(AmPmSection);
  // the field closed itself: a blank typed next is taken as read
  d->digitField = -1;
  d->absorbSeparator = true;
  return true;
}

bool TDateTimePicker::typeDesignatorAside(const QString& typed) {
  if (!(displayedSections() & HourSection)) return false;
  const int which = tellDesignator(typed);
  if (which <= 0) return false;
  if (which == 3) return true;
  d->typedHalf = which;
  applyTypedHalf(true);
  // the current field stays; a blank typed next is taken as read
  d->digitField = -1;
  d->absorbSeparator = true;
  return true;
}

void TDateTimePicker::applyTypedHalf(bool beep) {
  if (d->typedHalf == 0) return;
  // the field typed into before the designator ("9:5:0 am") takes its digits first
  interpretText();
  const bool afternoon = d->typedHalf == 2;
  if (displayedSections() & AmPmSection) {
    setHalfDay(afternoon);
    return;
  }
  const QTime shown = time();
  if (shown.hour() >= 1 && shown.hour() <= 12) {
    const int hour = shown.hour() % 12 + (afternoon ? 12 : 0);
    if (hour != shown.hour()) setTime(QTime(hour, shown.minute(), shown.second(), shown.msec()));
  }
  else if (beep && !(afternoon && shown.hour() > 12))
    platform::MessageBeep();
}

// The user's own designators, those the field shows and those the time
// reader takes.
QStringList TDateTimePicker::designators(bool afternoon) const {
  return HalfDayDesignators(afternoon) << (afternoon ? locale().pmText() : locale().amText());
}

// 1 the morning, 2 the afternoon, 3 both begin with the keys, 0 neither.
int TDateTimePicker::designatorBegun(const QString& keys) const {
  int which = 0;
  for (const QString& told : designators(false))
    if (!told.isEmpty() && told.startsWith(keys, Qt::CaseInsensitive)) which |= 1;
  for (const QString& told : designators(true))
    if (!told.isEmpty() && told.startsWith(keys, Qt::CaseInsensitive)) which |= 2;
  return which;
}

bool TDateTimePicker::finishDesignator(const QString& typed) {
  const QString rest = std::exchange(d->designatorRest, QString());
  if (typed.isEmpty() || !rest.startsWith(typed, Qt::CaseInsensitive)) return false;
  d->designatorRest = rest.mid(typed.size());
  // As when the designator was told apart: a blank typed next is taken as read.
  d->digitField = -1;
  d->absorbSeparator = true;
  return true;
}

bool TDateTimePicker::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = lineEdit()->mapTo(this, mouse->position().toPoint());
    if (mouse->button() == Qt::LeftButton && CheckBoxRect().adjusted(-2, -2, 2, 2).contains(at)) {
      toggleChecked();
      return true;
    }
  }
  if (watched == calendarWidget()) {
    // A picker disabled once (as editors wait hidden and disabled) leaves its
    // calendar without a focus child, so the dropped calendar would never
    // take the keys: it is given the focus as it shows.
    if (event->type() == QEvent::Show) calendarWidget()->setFocus(Qt::PopupFocusReason);
    if (event->type() == QEvent::Show && OnDropDown) OnDropDown(this);
    if (event->type() == QEvent::Hide && OnCloseUp) OnCloseUp(this);
  }
  return QDateTimeEdit::eventFilter(watched, event);
}

void TDateTimePicker::wheelEvent(QWheelEvent* event) {
  if (!platform::TurnsVertically(*event)) {
    event->ignore();
    return;
  }
  QDateTimeEdit::wheelEvent(event);
}
