// The spin edit: its value kinds, steps, character filter and layout.

#include "grid/cells/editors/controls/EsgSpinEdit.h"

#include "grid/cells/editors/EditorKeys.h"
#include "grid/foundation/util/ExUtilDate.h"
#include "grid/foundation/util/ExUtilText.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/text/SysUtils.h"
#include "platform/ui/window/Beep.h"
#include "platform/ui/paint/Font.h"

#include <QtCore/QDateTime>
#include <QtGui/QClipboard>
#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// A range whose ends are equal does not clamp.
template <typename T>
T clamped(T value, T low, T high)
{
    if (low == high)
        return value;
    return std::min(std::max(value, low), high);
}

// A step past the ends of the whole numbers stays at the end.
int steppedValue(int value, qint64 by)
{
    return int(std::clamp<qint64>(value + by, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Whether a date lies in the years 1 to 9999 the program writes and reads.
bool inCalendar(TDateTime date)
{
    TDateTime first = 0, last = 0;
    platform::TryEncodeDate(1, 1, 1, first);
    platform::TryEncodeDate(9999, 12, 31, last);
    return std::floor(date) >= first && std::floor(date) <= last;
}

TDateTime currentDateTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    TDateTime date = 0, time = 0;
    platform::TryEncodeDate(now.date().year(), now.date().month(), now.date().day(), date);
    platform::TryEncodeTime(now.time().hour(), now.time().minute(), now.time().second(), now.time().msec(), time);
    return date + time;
}

// Whether the month comes before the day in the locale's short date format.
enum DateField { Day, Month, Year };

// The fields of the locale's short date in their order ("yyyy.M.d" in
// ko_KR: the year first).
std::array<DateField, 3> dateFieldOrder()
{
    const QString format = FormatSettings().ShortDateFormat.toUpper();
    std::array<std::pair<qsizetype, DateField>, 3> at{{{format.indexOf(u'D'), Day}, {format.indexOf(u'M'), Month}, {format.indexOf(u'Y'), Year}}};
    for (auto& [pos, field] : at)
        if (pos < 0)
            pos = format.size() + field;
    std::sort(at.begin(), at.end());
    return {at[0].second, at[1].second, at[2].second};
}

// Whether a time spin's text is the time (digits and time separators in one
// run) with at most one 12-hour designator, or its first letters, before or
// after it: the designator is typed as the spin shows it and as the time
// reader takes it.
bool timeWithDesignator(const QString& text, QChar separator)
{
    const auto inTime = [separator](QChar c) { return editorkeys::isNumberDigit(c) || c == separator; };
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (inTime(text[i])) {
            first = first < 0 ? i : first;
            last = i;
        }
    }
    for (qsizetype i = std::max<qsizetype>(first, 0); i <= last; ++i)
        if (!inTime(text[i]))
            return false;
    const QString before = (first < 0 ? text : text.left(first)).trimmed();
    const QString after = first < 0 ? QString() : text.mid(last + 1).trimmed();
    if (!before.isEmpty() && !after.isEmpty())
        return false;
    const QString typed = before.isEmpty() ? after : before;
    for (const bool afternoon : {false, true})
        for (const QString& designator : HalfDayDesignators(afternoon))
            if (designator.startsWith(typed, Qt::CaseInsensitive))
                return true;
    return typed.isEmpty();
}

}  // namespace

TRect SpinEditFormattingRect(int ClientWidth, int ClientHeight, int ButtonWidth, bool Bordered)
{
    const int b = Bordered ? 0 : 3;
    return TRect{b, b, ClientWidth - ButtonWidth - b - 2, ClientHeight + 1};
}

struct TEsgSpinEdit::Private {
    TEsgSpinType spinType = sptNormal;
    int minValue = 0, maxValue = 100;
    double minFloat = 0, maxFloat = 100;
    TDateTime minDate = 0, maxDate = 0;
    TDateTime dateValue = 0, timeValue = 0;
    int increment = 1;
    double incrementFloat = 0.1, incrementFloatPage = 1.0;
    int incHours = 1, incMinutes = 1, incSeconds = 1;
    int precision = 0;
    bool showSeconds = true;
    bool editorEnabled = true;
    bool returnIsTab = false;
    // The first half of a character beyond the basic plane taken into a
    // time's designator (an Adlam letter): the second half is checked with it.
    QChar highSurrogate;
    bool excelDecimal = false;
    bool allowEmpty = false;
    TSpinDirection direction = spVertical;
    bool spinTransparent = false;
    TEditAlign editAlign = eaLeft;
    bool spinFlat = false;
};

TEsgSpinEdit::TEsgSpinEdit(QWidget* AOwner)
    : TMaskEdit(AOwner), p(std::make_unique<Private>()), button_(new TEsgSpinButton(this))
{
    button_->SetBounds(0, 0, 15, 17);
    button_->SetFocusControl(this);
    button_->OnUpClick = [this](TObject* sender) { UpClick(sender); };
    button_->OnDownClick = [this](TObject* sender) { DownClick(sender); };
    SetText(QStringLiteral("0"));
    layout();
}

TEsgSpinEdit::~TEsgSpinEdit() = default;

// ---- values --------------------------------------------------------------------------------

TEsgSpinType TEsgSpinEdit::SpinType() const { return p->spinType; }

void TEsgSpinEdit::SetSpinType(TEsgSpinType Value)
{
    p->spinType = Value;
    switch (Value) {
    case sptNormal: SetValue(this->Value()); break;
    case sptFloat: SetFloatValue(FloatValue()); break;
    case sptDate: SetDateValue(DateValue()); break;
    case sptTime: SetTimeValue(TimeValue()); break;
    }
}

int TEsgSpinEdit::Value()
{
    const QString text = Trim(Text());
    if (text.isEmpty())
        return 0;
    qint64 whole = 0;
    if (!platform::TryStrToShownWhole(text, FormatSettings(), whole))
        return p->minValue;
    return int(std::clamp<qint64>(whole, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void TEsgSpinEdit::SetValue(int Value)
{
    SetText(IntToStr(clamped(Value, p->minValue, p->maxValue)));
    if (!p->editorEnabled)
        selectAll();
}

// A text that is no number reads the lower end of the float range. The
// locale's own decimal sign (U+066B) and the one the spin writes both read.
double TEsgSpinEdit::FloatValue()
{
    double value = 0;
    return editorkeys::readSpinFloat(Text(), value) ? value : p->minFloat;
}

// Written with the separator every number the program writes has, so that
// the value reads back in every locale.
void TEsgSpinEdit::SetFloatValue(double Value)
{
    const double v = clamped(Value, p->minFloat, p->maxFloat);
    if (p->precision > 0) {
        QString text = QString::number(v, 'f', p->precision);
        text.replace(u'.', platform::NumberDecimalSeparator());
        SetText(text);
    } else {
        SetText(FloatToStr(v));
    }
}

std::optional<TDateTime> TEsgSpinEdit::readDate()
{
    const QString text = Trim(Text());
    if (text.isEmpty() || text == QLatin1String("0"))
        return currentDateTime();
    TDateTime value = 0;
    if (!ParseLocaleDateTime(text, value))
        return std::nullopt;
    return value;
}

TDateTime TEsgSpinEdit::DateValue() { return readDate().value_or(p->minDate); }

void TEsgSpinEdit::SetDateValue(TDateTime Value)
{
    p->dateValue = clamped(Value, p->minDate, p->maxDate);
    const int caret = cursorPosition();
    SetText(FormatDateTimeText(platform::FullYearShortDateFormat(), p->dateValue));
    setCursorPosition(caret);
}

std::optional<TDateTime> TEsgSpinEdit::readTime()
{
    TDateTime value = 0;
    if (!ParseLocaleTime(Text(), value))
        return std::nullopt;
    return value;
}

TDateTime TEsgSpinEdit::TimeValue() { return readTime().value_or(0); }

void TEsgSpinEdit::SetTimeValue(TDateTime Value)
{
    p->timeValue = clamped(Value, p->minDate, p->maxDate);
    writeTime(p->timeValue);
}

void TEsgSpinEdit::writeTime(TDateTime Value)
{
    const int caret = cursorPosition();
    // the locale's own clock (12-hour with its designator where it writes so)
    const QString format = p->showSeconds ? LocaleLongTimeFormat() : LocaleShortTimeFormat();
    SetText(FormatDateTimeText(format, Value));
    setCursorPosition(caret);
}

#define SPIN_PROPERTY(Type, Name, field)                                                                              \
    Type TEsgSpinEdit::Name() const { return p->field; }                                                              \
    void TEsgSpinEdit::Set##Name(Type Value) { p->field = Value; }

SPIN_PROPERTY(int, MinValue, minValue)
SPIN_PROPERTY(int, MaxValue, maxValue)
SPIN_PROPERTY(double, MinFloatValue, minFloat)
SPIN_PROPERTY(double, MaxFloatValue, maxFloat)
SPIN_PROPERTY(TDateTime, MinDateValue, minDate)
SPIN_PROPERTY(TDateTime, MaxDateValue, maxDate)
SPIN_PROPERTY(int, Increment, increment)
SPIN_PROPERTY(double, IncrementFloat, incrementFloat)
SPIN_PROPERTY(double, IncrementFloatPage, incrementFloatPage)
SPIN_PROPERTY(int, IncrementHours, incHours)
SPIN_PROPERTY(int, IncrementMinutes, incMinutes)
SPIN_PROPERTY(int, IncrementSeconds, incSeconds)
SPIN_PROPERTY(bool, EditorEnabled, editorEnabled)
SPIN_PROPERTY(bool, ReturnIsTab, returnIsTab)
SPIN_PROPERTY(bool, ExcelStyleDecimalSeparator, excelDecimal)
SPIN_PROPERTY(bool, AllowEmptyValue, allowEmpty)

int TEsgSpinEdit::Precision() const { return p->precision; }

void TEsgSpinEdit::SetPrecision(int Value)
{
    p->precision = Value;
    if (p->spinType == sptFloat)
        SetFloatValue(FloatValue());
}

bool TEsgSpinEdit::ShowSeconds() const { return p->showSeconds; }
void TEsgSpinEdit::SetShowSeconds(bool Value) { p->showSeconds = Value; }

TSpinDirection TEsgSpinEdit::Direction() const { return p->direction; }

void TEsgSpinEdit::SetDirection(TSpinDirection Value)
{
    p->direction = Value;
    button_->SetDirection(Value);
    layout();
}

TEditAlign TEsgSpinEdit::EditAlign() const { return p->editAlign; }

void TEsgSpinEdit::SetEditAlign(TEditAlign Value)
{
    p->editAlign = Value;
    SetAlignment(Value == eaRight ? taRightJustify : Value == eaCenter ? taCenter : taLeftJustify);
}

bool TEsgSpinEdit::SpinFlat() const { return p->spinFlat; }

void TEsgSpinEdit::SetSpinFlat(bool Value)
{
    p->spinFlat = Value;
    button_->SetFlat(Value);
}

bool TEsgSpinEdit::SpinTransparent() const { return p->spinTransparent; }

// The width changes by one and back, so the buttons are laid out again.
void TEsgSpinEdit::SetSpinTransparent(bool Value)
{
    p->spinTransparent = Value;
    button_->SetTransparent(Value);
    SetWidth(Width() + 1);
    SetWidth(Width() - 1);
}

void TEsgSpinEdit::SetIsWinXP(bool Value) { button_->SetIsWinXP(Value); }

// ---- steps ---------------------------------------------------------------------------------

void TEsgSpinEdit::IncrementValue(bool Page) { step(1, Page); }
void TEsgSpinEdit::DecrementValue(bool Page) { step(-1, Page); }
void TEsgSpinEdit::UpClick(TObject*) { IncrementValue(false); }
void TEsgSpinEdit::DownClick(TObject*) { DecrementValue(false); }

void TEsgSpinEdit::step(int Sign, bool Page)
{
    if (ReadOnly()) {
        platform::MessageBeep();
        return;
    }
    switch (p->spinType) {
    case sptNormal: SetValue(steppedValue(Value(), Sign * qint64(p->increment))); break;
    case sptFloat: SetFloatValue(FloatValue() + Sign * (Page ? p->incrementFloatPage : p->incrementFloat)); break;
    case sptDate: stepDate(Sign); break;
    case sptTime: stepTime(Sign); break;
    }
}

// The field under the caret: before the first date separator the first
// field of the locale's order, before the second the second, then the last.
// A year step from 29 February lands on 28 February. A text that holds no
// date is refused with a beep, never stepped from the range's end.
void TEsgSpinEdit::stepDate(int Sign)
{
    const std::optional<TDateTime> read = readDate();
    if (!read) {
        platform::MessageBeep();
        return;
    }
    const QString text = Text();
    const QChar sep = FormatSettings().DateSeparator;
    const int caret = cursorPosition();
    const int first = text.indexOf(sep);
    const int second = first < 0 ? -1 : text.indexOf(sep, first + 1);
    const TDateTime date = *read;
    const std::array<DateField, 3> order = dateFieldOrder();
    const DateField field = first < 0 || caret <= first ? order[0] : second < 0 || caret <= second ? order[1] : order[2];
    if (field == Day)
        SetDateValue(inCalendar(date + Sign) ? date + Sign : date);
    else
        SetDateValue(IncMonth(date, Sign * (field == Month ? 1 : 12)));
}

// Decrements wrap around midnight through one day added and taken away. A
// text that holds no time is refused with a beep.
void TEsgSpinEdit::stepTime(int Sign)
{
    const std::optional<TDateTime> read = readTime();
    if (!read) {
        platform::MessageBeep();
        return;
    }
    const QString text = Text();
    const QChar sep = FormatSettings().TimeSeparator;
    const int caret = cursorPosition();
    const int first = text.indexOf(sep);
    const int second = first < 0 ? -1 : text.indexOf(sep, first + 1);
    TDateTime stepValue = 0;
    if (first >= 0 && caret <= first)
        platform::TryEncodeTime(std::clamp(p->incHours, 0, 23), 0, 0, 0, stepValue);
    else if (p->showSeconds && second >= 0 && caret > second)
        platform::TryEncodeTime(0, 0, std::clamp(p->incSeconds, 0, 59), 0, stepValue);
    else
        platform::TryEncodeTime(0, std::clamp(p->incMinutes, 0, 59), 0, 0, stepValue);
    TDateTime time = *read;
    if (Sign > 0) {
        time += stepValue;
    } else {
        time = time + 1 - stepValue;
        if (time > 1)
            time -= 1;
    }
    SetTimeValue(time - std::floor(time));
}

// ---- keys ----------------------------------------------------------------------------------

void TEsgSpinEdit::WMKeyDown(Word& Key, TShiftState Shift)
{
    switch (Key) {
    case VK_UP: IncrementValue(false); Key = 0; return;
    case VK_PRIOR: IncrementValue(true); Key = 0; return;
    case VK_DOWN: DecrementValue(false); Key = 0; return;
    case VK_NEXT: DecrementValue(true); Key = 0; return;
    default: break;
    }
    if (Key == VK_RETURN && p->returnIsTab) {
        Key = VK_TAB;
        QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
    }
    if (Key == VK_DELETE && !p->editorEnabled)
        Key = 0;
    TMaskEdit::WMKeyDown(Key, Shift);
}

void TEsgSpinEdit::KeyPress(QChar& Key)
{
    if (Key == u'.' && p->excelDecimal && KeyModifiers().testFlag(Qt::KeypadModifier))
        Key = FormatSettings().DecimalSeparator;
    const bool number = p->spinType == sptNormal || p->spinType == sptFloat;
    if (number)
        editorkeys::takeNumberSign(Key, p->spinType == sptFloat);
    if (!number || !editorkeys::takeNumberDigit(Key))
        editorkeys::takeDigit(Key);
    if (!IsValidChar(Key)) {
        Key = QChar();
        platform::MessageBeep();
        return;
    }
    TMaskEdit::KeyPress(Key);
}

bool TEsgSpinEdit::IsValidChar(QChar Key)
{
    const TFormatSettings fs = FormatSettings();
    if (Key == QChar(8))
        return p->editorEnabled;
    const char16_t c = Key.unicode();
    const bool control = c < 32;
    // A float spin takes the "," the program writes its numbers with where
    // the locale's own decimal sign is neither "," nor ".", as typing in a
    // float cell does.
    const bool floatDecimal = p->spinType == sptFloat && platform::IsDecimalSeparator(Key, fs);
    bool valid = Key == fs.DecimalSeparator || floatDecimal || Key == fs.ThousandSeparator || Key == fs.TimeSeparator ||
                 Key == fs.DateSeparator || editorkeys::isNumberDigit(Key) || Key == u'-' || (control && c != 13);
    const auto separatorOutsideKind = [&](QChar sep) {
        const bool numberLike =
            sep == fs.DecimalSeparator || sep == fs.ThousandSeparator || sep == u'-' || sep == u'+';
        return numberLike && (p->spinType == sptNormal || p->spinType == sptFloat);
    };
    // The separator of the spin's own kind is always its separator, also
    // where a locale's date or time separator is "-", "." or the other one.
    const bool ownSeparator =
        (p->spinType == sptDate && Key == fs.DateSeparator) || (p->spinType == sptTime && Key == fs.TimeSeparator);
    if (valid && !ownSeparator && Key == fs.TimeSeparator && p->spinType != sptTime)
        valid = separatorOutsideKind(fs.TimeSeparator);
    if (valid && !ownSeparator && Key == fs.DateSeparator && p->spinType != sptDate)
        valid = separatorOutsideKind(fs.DateSeparator);
    const QString text = Text();
    if (valid && !ownSeparator && Key == u'-')
        valid = SelStart() == 0 && (!text.contains(u'-') || SelText().contains(u'-'));
    // the thousands separator stays as typed: a text it groups no digits
    // in holds no number and is refused at the end of the edit
    if (valid && p->spinType == sptNormal)
        valid = editorkeys::isNumberDigit(Key) || Key == u'-' || Key == fs.ThousandSeparator;
    if (valid && p->spinType == sptFloat && c != 27 && c != 13) {
        const auto decimalIn = [&fs](const QString& t) {
            return int(std::find_if(t.cbegin(), t.cend(), [&fs](QChar ch) { return platform::IsDecimalSeparator(ch, fs); }) - t.cbegin());
        };
        const int found = decimalIn(text);
        const int dec = found < text.size() ? found : -1;
        // the thousands separator stays as typed: a text it groups nothing
        // in holds no number and is refused at the end of the edit
        if (Key == fs.ThousandSeparator && !floatDecimal)
            valid = true;
        else if (floatDecimal)
            valid = dec < 0 || decimalIn(SelText()) < SelText().size();
        else if (p->precision > 0 && dec >= 0 && SelStart() > dec && SelLength() == 0)
            valid = text.size() < dec + 1 + p->precision;
    }
    if (valid && p->spinType == sptTime && Key == fs.TimeSeparator)
        valid = text.count(fs.TimeSeparator) < 2;
    if (!valid && p->spinType == sptTime && !control) {
        // a character of two halves is typed as two keys, the second checked
        // before the first is in the text: the two are one designator letter
        const QString typed = Key.isLowSurrogate() && !p->highSurrogate.isNull() ? QString(p->highSurrogate) + Key : QString(Key);
        valid = timeWithDesignator(text.left(SelStart()) + typed + text.mid(SelStart() + SelLength()), fs.TimeSeparator);
    }
    if (valid && !p->editorEnabled && !control)
        valid = false;
    p->highSurrogate = valid && Key.isHighSurrogate() ? Key : QChar();
    return valid;
}

void TEsgSpinEdit::ClipboardCut()
{
    if (p->editorEnabled)
        TMaskEdit::ClipboardCut();
}

void TEsgSpinEdit::ClipboardPaste()
{
    if (p->editorEnabled)
        TMaskEdit::ClipboardPaste();
}

// The number kinds take a paste or a drop only when the text it leaves is a
// number of the kind as the grid reads numbers, as the inplace edit does;
// anything else (other scripts' digits, letters) is refused whole and the
// value kept. The locale's thousands separators of a taken number are left
// out, as typing leaves them out: the same text is the same number by every
// route.
void TEsgSpinEdit::PasteText(const QString& Pasted)
{
    if (!p->editorEnabled)
        return;
    const bool number = p->spinType == sptNormal || p->spinType == sptFloat;
    if (!number) {
        TMaskEdit::PasteText(editorkeys::pastedDigits(Pasted));
        return;
    }
    if (!editorkeys::pasteLeavesNumber(*this, editorkeys::pastedNumberDigits(Pasted), p->spinType == sptFloat))
        return;
    QString digits = editorkeys::pastedNumberDigits(Pasted);
    const TFormatSettings fs = FormatSettings();
    digits.removeIf([&fs](QChar c) { return platform::IsThousandSeparator(c, fs); });
    editorkeys::restOfNumberAsLatin(*this);
    TMaskEdit::PasteText(digits);
}

// ---- entering and leaving ------------------------------------------------------------------

void TEsgSpinEdit::DoEnter(Qt::FocusReason Reason)
{
    TMaskEdit::DoEnter(Reason);
    // A click into an edit that cannot be typed into selects all the same.
    if (AutoSelect() && !p->editorEnabled)
        selectAll();
}

void TEsgSpinEdit::DoExit()
{
    clampOnExit();
    TMaskEdit::DoExit();
}

// An out-of-range typed value is replaced by the nearest limit.
void TEsgSpinEdit::clampOnExit()
{
    switch (p->spinType) {
    case sptNormal: {
        const int v = Value();
        if (clamped(v, p->minValue, p->maxValue) != v)
            SetValue(v);
        break;
    }
    case sptFloat: {
        const double v = FloatValue();
        if (clamped(v, p->minFloat, p->maxFloat) != v)
            SetFloatValue(v);
        break;
    }
    case sptDate: {
        const TDateTime v = DateValue();
        if (clamped(v, p->minDate, p->maxDate) != v)
            SetDateValue(v);
        break;
    }
    case sptTime: {
        const TDateTime v = TimeValue();
        if (clamped(v, p->minDate, p->maxDate) != v)
            SetTimeValue(v);
        break;
    }
    }
}

// ---- layout --------------------------------------------------------------------------------

void TEsgSpinEdit::resizeEvent(QResizeEvent* e)
{
    TMaskEdit::resizeEvent(e);
    layout();
}

// A height below the font's least is raised to it; otherwise the spin
// buttons go to the right edge and the text ends before them.
void TEsgSpinEdit::layout()
{
    const bool bordered = BorderStyle() == bsEditSingle;
    const int h = QFontMetrics(font()).height();
    const int systemH = QFontMetrics(QApplication::font()).height();
    const int minHeight = h + std::min(h, systemH) / 4 + 2 + (bordered ? 4 * 1 : 0);
    if (height() < minHeight) {
        resize(width(), minHeight);
        return;
    }
    const int e = bordered ? 0 : 4;
    button_->SetBounds(width() + e - button_->Width() - 5, 0, button_->Width(), height() + e - 5);
    SetFormattingRect(SpinEditFormattingRect(width(), height(), button_->Width(), bordered));
}
