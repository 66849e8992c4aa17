/*
 * Makes a drop-down edit work as a calculator whose display is the edit's own text. Input comes
 * three ways: clicks on the button panel by tag, keys while the pop-up is open, and keys typed in
 * the edit while it is closed; all three end in the same few operations. These share a left
 * operand, a waiting operation and a flag saying that the next digit starts a new number. For 2 +
 * 3 =, "+" stores 2 and waits, "3" replaces the text, and "=" adds the two and shows 5. Operations
 * run strictly in the order entered, without precedence.
 */
#include "grid/dropdown/values/CalculatorDropDown.h"

#include "grid/dropdown/base/DropDownForm.h"
#include "grid/dropdown/values/ButtonPanel.h"
#include "grid/foundation/util/ExUtilNumber.h"
#include "platform/core/locale/DateTimeText.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/locale/NumberText.h"
#include "platform/core/text/SysUtils.h"
#include "platform/ui/window/Beep.h"

#include <QtCore/QPointer>

#include <algorithm>
#include <cmath>

namespace {

enum : int { opNone = -1, opAdd = 0, opMultiply = 1, opSubtract = 2, opDivide = 3 };
// Both shown and compared with: the operations recognise a failed result by this exact text and go
// on from 0.
const QString errorText = QStringLiteral("Error");
// Past this divisor a further decimal digit adds nothing a double can hold.
constexpr qint64 maxDecim = 1000000000000000000LL;

// The separator the calculator writes its numbers with, typed, pressed or
// calculated alike, so that one number never carries two kinds of separator:
// the locale's own where it is "," or ".", otherwise ",".
QChar decimalSeparator() { return platform::NumberDecimalSeparator(); }

// A typed key as the calculator takes it: a key an input method commits in
// full width ("１", "．", "＋") as the same key in ASCII; every minus sign
// as "-"; a decimal digit of any script (the locale's own, Devanagari
// under hi_IN) as its "0".."9"; any decimal sign of the locale (its own, or
// the "," the program writes, U+066B, or a "." or "," that separates no
// thousands) as the calculator's separator.
void normaliseTypedKey(QChar& Key)
{
    // The full-width forms lie 0xFEE0 above their ASCII twins, so U+FF11 becomes 0x31, "1". This
    // comes first so that the tests below see the plain character.
    if (Key.unicode() >= 0xFF01 && Key.unicode() <= 0xFF5E)
        Key = QChar(char16_t(Key.unicode() - 0xFEE0));
    if (platform::IsMinusSign(Key))
        Key = u'-';
    if (Key.category() == QChar::Number_DecimalDigit)
        Key = QChar(u'0' + Key.digitValue());
    else if (platform::IsWrittenDecimalSign(Key, FormatSettings()))
        Key = decimalSeparator();
}

// Whether a typed key is a digit of the calculator's numbers.
bool isCalculatorDigit(QChar Key) { return Key >= u'0' && Key <= u'9'; }

// The keys that run an operation while the calculator is not shown.
bool isClosedOperationKey(QChar Key) { return QStringLiteral("\r=%*+-/Cc").contains(Key); }

} // namespace

struct TExCalculatorDropdown::Data {
    std::unique_ptr<TButtonAppearance> calcButtonAppearance = std::make_unique<TButtonAppearance>();
    // The pop-up form is the panel's parent and deletes it. QPointer then turns null by itself,
    // and CreatePopupForm can tell that a new panel is needed.
    QPointer<TCustomButtonPanel> panel;
    // Divisor for the next decimal digit entered by button: 0 while the whole part is entered, 10
    // for the first decimal, 100 for the second.
    qint64 decim = 0;
    // The text is a finished number: the next digit replaces it instead of being appended.
    bool newval = false;
    // The left operand of the waiting operation, kept unrounded through a chain of operations.
    long double prevval = 0;
    int prevop = opNone;
    bool calcClosed = true;
    // The calculator's memory. Clearing the calculation leaves it alone.
    long double mval = 0;
    bool showThousandSeparator = false;
    bool numberEntered = false;
    bool dashEntered = false;
    // a minus typed right after an operation: the sign of the number next
    bool negateNext = false;
};

TExCalculatorDropdown::TExCalculatorDropdown(QWidget* AOwner) : TExCustomDropDown(AOwner), d(std::make_unique<Data>())
{
    // The base constructor reaches neither this class's pop-up control nor
    // its look; both take their part now.
    CreatePopupForm();
    // Setting the style to itself is not idle: the override copies the style's button colours into
    // the calculator's look.
    SetComponentStyle(GetComponentStyle());
    SetDropDownColor(0xFFFFFF);
    SetDropDownWidth(230);
    DropDownHeader()->SetVisible(false);
    DropDownFooter()->SetVisible(false);
    SetEditType(etFloat);
    SetPrecision(2);
}

TExCalculatorDropdown::~TExCalculatorDropdown() = default;

TCustomButtonPanel* TExCalculatorDropdown::ButtonPanel() const { return d->panel; }
TButtonAppearance* TExCalculatorDropdown::CalcButtonAppearance() const { return d->calcButtonAppearance.get(); }
void TExCalculatorDropdown::SetCalcButtonAppearance(const TButtonAppearance* Value)
{
    // Changes only the stored look; the panel receives a copy the next time the calculator drops
    // down.
    d->calcButtonAppearance->Assign(Value);
}

bool TExCalculatorDropdown::ShowThousandSeparator() const { return d->showThousandSeparator; }
void TExCalculatorDropdown::SetShowThousandSeparator(bool Value)
{
    if (Value == d->showThousandSeparator)
        return;
    d->showThousandSeparator = Value;
    SetEditType(Value ? etMoney : etFloat);
    // Reads the number and writes it again, so that the text follows the new edit type.
    SetFloatValue(TextToFloat());
}

// Reading can change the edit: an empty text becomes "0". A text that is no number gives 0 and
// stays as it is.
double TExCalculatorDropdown::Value()
{
    if (Text().isEmpty())
        SetText(QStringLiteral("0"));
    return double(readNumber());
}

void TExCalculatorDropdown::SetValue(double V)
{
    d->numberEntered = true;
    if (std::isfinite(V))
        SetText(FloatToStr(V));
    else
        showError();
}

void TExCalculatorDropdown::BeforeCalculatorAction() {}

// --- reading and showing -------------------------------------------------------

// "Error" and every other text that is no number read as 0.
long double TExCalculatorDropdown::readNumber(bool* Ok) const
{
    double v = 0;
    const bool ok = platform::TryStrToShownFloat(Text(), FormatSettings(), v);
    if (Ok)
        *Ok = ok;
    return ok ? v : 0;
}

void TExCalculatorDropdown::showError() { SetText(errorText); }

// A result no double holds shows "Error", as a division by zero does.
void TExCalculatorDropdown::showResult(long double V)
{
    // The test is made on the double, because a long double can be wider: 1e308 times 10 may be
    // finite there and still infinite as a double.
    const double v = double(V);
    if (std::isfinite(v))
        SetFloatValue(v);
    else
        showError();
}

// A MaxLength of 0 means no limit.
bool TExCalculatorDropdown::atMaxLength() const { return MaxLength() > 0 && Text().size() >= MaxLength(); }
bool TExCalculatorDropdown::popupOpen() const { return DropDownForm() && DropDownForm()->isVisible(); }

// --- operations -----------------------------------------------------------------

void TExCalculatorDropdown::applyPendingOperation()
{
    if (Text().isEmpty() || Text() == errorText)
        SetText(QStringLiteral("0"));
    bool ok = true;
    const long double x = readNumber(&ok);
    switch (d->prevop) {
    case opAdd:
        d->prevval = x + d->prevval;
        break;
    case opMultiply:
        d->prevval = x * d->prevval;
        break;
    case opSubtract:
        // The stored operand is the left one: for 7 - 2, prevval is 7 and x is 2. Division below
        // keeps the same order.
        d->prevval = d->prevval - x;
        break;
    case opDivide:
        // Returns at once, because the code after the switch would show the cleared operand, 0, in
        // place of "Error".
        if (x == 0) {
            d->prevval = 0;
            showError();
            return;
        }
        d->prevval = d->prevval / x;
        break;
    default:
        // With no operation waiting, the number shown simply becomes the left operand.
        d->prevval = readNumber(&ok);
        break;
    }
    // A text that cannot be read makes the whole result 0, not just its own operand.
    if (!ok)
        d->prevval = 0;
    if (!std::isfinite(double(d->prevval))) {
        d->prevval = 0;
        showError();
    } else {
        showResult(d->prevval);
    }
    d->newval = true;
}

void TExCalculatorDropdown::startOperation(int Op)
{
    // The waiting operation has to run before the new one is stored. In 2 + 3 * 4, "*" first
    // completes 2 + 3, and "=" then gives 5 * 4 = 20.
    applyPendingOperation();
    d->prevop = Op;
}

void TExCalculatorDropdown::CalcResult()
{
    applyPendingOperation();
    if (Text().isEmpty())
        SetText(QStringLiteral("0"));
    d->prevop = opNone;
    // Reads the result back from the text, so a calculation that goes on from here uses the number
    // as it is shown. After an error the operand stays at the value applyPendingOperation left.
    if (Text() != errorText)
        d->prevval = readNumber();
}

// Forgets the calculation and what was noted about typing, but leaves the text and the memory as
// they are.
void TExCalculatorDropdown::EndPendingOperation()
{
    d->prevop = opNone;
    d->prevval = 0;
    d->numberEntered = false;
    d->dashEntered = false;
    d->negateNext = false;
}

bool TExCalculatorDropdown::NumberEntered() const { return d->numberEntered; }
bool TExCalculatorDropdown::DashEntered() const { return d->dashEntered; }

void TExCalculatorDropdown::noteDash(QChar Key)
{
    if (platform::IsNumberDash(Key.unicode()))
        d->dashEntered = true;
}

// Tells beforehand whether HandleKeyPress has a use for the key, without changing anything: Key is
// a copy, normalised the same way. The two lists of keys have to be kept in step.
bool TExCalculatorDropdown::TakesKey(QChar Key) const
{
    normaliseTypedKey(Key);
    if (isCalculatorDigit(Key) || Key == decimalSeparator() || Key == QChar(8) || Key == u'-')
        return true;
    return (d->calcClosed || !popupOpen()) && isClosedOperationKey(Key);
}

QString TExCalculatorDropdown::TypedForm(const QString& Text) const
{
    QString out;
    // Goes by code point, so a dash beyond U+FFFF is seen whole and not as two surrogates. It is
    // replaced by U+2010, which fits the single QChar a key handler takes.
    for (const char32_t c : platform::LatinDigits(Text).toUcs4())
        out += c > 0xFFFF && platform::IsNumberDash(c) ? QString(QChar(0x2010)) : QString::fromUcs4(&c, 1);
    return out;
}

void TExCalculatorDropdown::notePaste(const QString& Before)
{
    const QString after = platform::LatinDigits(Text());
    // A paste counts as entering a number only if it changed the text and the text holds a digit,
    // in whatever script.
    if (Text() != Before && std::any_of(after.cbegin(), after.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        d->numberEntered = true;
}

void TExCalculatorDropdown::PasteText(const QString& Text)
{
    // The text is kept for comparison, because the inherited paste decides what, if anything, goes
    // in.
    const QString before = this->Text();
    TExCustomDropDown::PasteText(Text);
    notePaste(before);
}

void TExCalculatorDropdown::ClipboardPaste()
{
    const QString before = Text();
    TExCustomDropDown::ClipboardPaste();
    notePaste(before);
}

// Takes the shown number as a percentage of the left operand and leaves the operation waiting: 200
// + 10 % shows 20, and "=" then gives 220. With no left operand stored the result is 0.
void TExCalculatorDropdown::applyPercent()
{
    if (Text().isEmpty() || Text() == errorText)
        SetText(QStringLiteral("0"));
    const double result = double(d->prevval * readNumber() / 100);
    if (std::isfinite(result))
        SetText(FloatToStr(result));
    else
        showError();
}

void TExCalculatorDropdown::clearCalculation(bool NewValue)
{
    SetText(QStringLiteral("0"));
    d->prevval = 0;
    d->prevop = opNone;
    if (NewValue)
        d->newval = true;
}

void TExCalculatorDropdown::digit(int D)
{
    d->numberEntered = true;
    const long double v = TextToFloat();
    // The first digit replaces the text. A 0 with decim set is different, being the "0" of a
    // fraction under way, and has to be added to.
    if (d->newval || (v == 0 && d->decim == 0)) {
        SetText(QString::number(D));
        d->newval = false;
        return;
    }
    // The digit moves the number away from zero: -12 followed by 5 is -120 - 5 = -125.
    const long double sign = v < 0 ? -1 : 1;
    if (d->decim == 0) {
        showResult(v * 10 + sign * D);
        return;
    }
    // With 12 shown and decim at 10, a 5 gives 12 + 5 / 10 = 12.5, and decim goes on to 100.
    showResult(v + sign * D / (long double)d->decim);
    // The limit also keeps decim inside a qint64, which could not hold ten times maxDecim.
    if (d->decim < maxDecim)
        d->decim *= 10;
}

void TExCalculatorDropdown::toggleSign()
{
    if (Text() == errorText)
        SetText(QStringLiteral("0"));
    const QString s = Text();
    // Works on the text and not on the value, so a separator just entered at the end survives:
    // "5," becomes "-5,".
    SetText(s.contains(u'-') ? s.mid(1) : QStringLiteral("-") + s);
}

void TExCalculatorDropdown::decimalPoint()
{
    if (Text() == errorText)
        SetText(QStringLiteral("0"));
    if (!Text().contains(decimalSeparator()))
        SetText(Text() + decimalSeparator());
    d->decim = 10;
    // After a result the fraction starts from "0", and decim alone remembers the separator: a
    // following 5 gives 0 + 5 / 10 = 0.5. The flag is then cleared, or that digit would replace
    // the text.
    if (d->newval)
        SetText(QStringLiteral("0"));
    d->newval = false;
}

void TExCalculatorDropdown::back()
{
    // While an operation waits, the text may be its result or left operand, so nothing is deleted.
    if (d->prevop != opNone)
        return;
    QString s = FloatToStr(TextToFloat());
    s.chop(1);
    SetText(s);
}

void TExCalculatorDropdown::HandleButtonClick(TObject*, int Index)
{
    if (!d->panel || !d->panel->Buttons()->Items(Index))
        return;
    BeforeCalculatorAction();
    const int t = d->panel->Buttons()->Items(Index)->Tag();
    // These tags end the entry of decimals. The separator, 15, is left out because it sets decim
    // itself.
    if ((t >= 10 && t <= 14) || (t >= 16 && t <= 18))
        d->decim = 0;
    // Only digits, the sign and the separator can lengthen the text, so only they are refused at
    // the limit; operations still run.
    if ((t < 10 || t == 14 || t == 15) && atMaxLength())
        return;
    if (t >= 0 && t <= 9) {
        digit(t);
    } else {
        switch (t) {
        case 10: startOperation(opAdd); break;
        case 11: startOperation(opSubtract); break;
        case 12: startOperation(opMultiply); break;
        case 13: startOperation(opDivide); break;
        case 14: toggleSign(); break;
        case 15: decimalPoint(); break;
        // All three do the same: text, left operand and waiting operation are cleared, the memory
        // is not.
        case 16:
        case 30:
        case 32: clearCalculation(false); break;
        case 17: CalcResult(); break;
        case 18: applyPercent(); break;
        case 31: back(); break;
        case 33: d->mval = 0; break;
        case 34:
            d->numberEntered = true;
            showResult(d->mval);
            break;
        case 35: d->mval = readNumber(); break;
        case 36:
            d->mval += readNumber();
            // A sum too large for a double empties the memory, so a later recall gives 0 and not
            // another error.
            if (!std::isfinite(double(d->mval))) {
                d->mval = 0;
                showError();
            }
            break;
        case 37: {
            const long double v = TextToFloat();
            if (v >= 0)
                showResult(std::sqrt(v));
            else
                showError();
            break;
        }
        case 38: {
            const long double v = TextToFloat();
            if (v != 0)
                showResult(1 / v);
            else
                showError();
            break;
        }
        default: break;
        }
    }
    SetModified(true);
}

// --- keys -------------------------------------------------------------------------

// Typed operations while the calculator is not shown; then only digits, the
// decimal separator, Backspace and "-" reach the edit's own typing.
void TExCalculatorDropdown::HandleKeyPress(QChar& Key)
{
    // The dash is noted from the key as typed, because the next line turns the various minus signs
    // into a plain "-".
    noteDash(Key);
    normaliseTypedKey(Key);
    const QChar k = Key;
    if (d->calcClosed || !popupOpen()) {
        if (k == QChar(13) || k == u'=')
            CalcResult();
        else if (k == u'%')
            applyPercent();
        else if (k == u'*')
            startOperation(opMultiply);
        else if (k == u'+')
            startOperation(opAdd);
        else if (k == u'-' && d->newval && d->prevop != opNone && !d->negateNext) {
            // "5*-2": the minus after an operation is the next number's sign
            d->negateNext = true;
            // An empty key tells the caller that the key has been used up, here and at the other
            // returns below.
            Key = QChar();
            return;
        } else if (k == u'-')
            startOperation(opSubtract);
        else if (k == u'/')
            startOperation(opDivide);
        else if (k == u'C' || k == u'c') {
            SetText(QStringLiteral("0"));
            d->newval = true;
            d->prevop = opNone;
        }
    }
    const QChar ds = decimalSeparator();
    const bool numeric = isCalculatorDigit(k);
    if (!numeric && k != ds && k != QChar(8) && k != u'-') {
        // a key that is neither a number's nor an operation's is refused
        // aloud, never dropped between the digits around it
        if (!((d->calcClosed || !popupOpen()) && isClosedOperationKey(k)) && k.unicode() >= 0x20)
            platform::MessageBeep();
        // Operation keys handled above end here too, without a beep, so their characters do not
        // get into the number.
        Key = QChar();
        return;
    }
    if (numeric)
        d->numberEntered = true;
    const auto caretAfterFirst = [this] {
        SetSelStart(int(Prefix().size()) + 1);
        SetSelLength(0);
    };
    if (numeric && (Text() == QLatin1String("0") || d->newval)) {
        // The waiting minus is spent on the first digit: in 5*-2 the text becomes "-2", and "="
        // gives -10.
        SetText(d->negateNext ? u'-' + QString(k) : QString(k));
        d->negateNext = false;
        Key = QChar();
        caretAfterFirst();
        d->newval = false;
        return;
    }
    // Deleting the last character leaves "0" instead of an empty text.
    if (Text().size() == 1 && k == QChar(8)) {
        SetText(QStringLiteral("0"));
        Key = QChar();
        caretAfterFirst();
        return;
    }
    // The separator of a number that has one moves the caret behind it, its
    // decimals selected: the next digit is the first decimal.
    if (k == ds && Text().contains(ds)) {
        // Selection positions count the prefix, which Text() does not contain. With a prefix of 2
        // characters and "12.50", the caret goes to 2 + 2 + 1 = 5 and the selection covers the 2
        // decimals.
        const int after = int(Prefix().size() + Text().indexOf(ds)) + 1;
        SetSelStart(after);
        SetSelLength(int(Prefix().size() + Text().size()) - after);
        Key = QChar();
        return;
    }
    TExCustomDropDown::HandleKeyPress(Key);
}

void TExCalculatorDropdown::handleCalculatorKey(QChar Key)
{
    BeforeCalculatorAction();
    const QChar ds = decimalSeparator();
    if (Key == ds && !Text().contains(ds))
        SetText(Text() + ds);
    const bool numeric = isCalculatorDigit(Key);
    if (numeric && atMaxLength())
        return;
    // Enter completes the calculation before closing; Escape closes without calculating.
    if (Key == QChar(13)) {
        CalcResult();
        ClosePopup(false);
    } else if (Key == QChar(27)) {
        ClosePopup(true);
    } else if (Key == u'%') {
        applyPercent();
    } else if (Key == u'*') {
        startOperation(opMultiply);
    } else if (Key == u'+') {
        startOperation(opAdd);
    } else if (Key == u'-') {
        startOperation(opSubtract);
    } else if (Key == u'/') {
        startOperation(opDivide);
    } else if (numeric) {
        // A digit writes no text here; it only ends the wait for a new number.
        if (Text() == QLatin1String("0") || d->newval)
            d->newval = false;
    } else if (Key == u'=') {
        CalcResult();
    } else if (Key == u'C' || Key == u'c') {
        clearCalculation(true);
    }
}

void TExCalculatorDropdown::PopupKeyPress(QChar& Key)
{
    noteDash(Key);
    normaliseTypedKey(Key);
    // The inherited handler gets the key by reference, so the calculator acts on whatever it
    // leaves there.
    TExCustomDropDown::PopupKeyPress(Key);
    handleCalculatorKey(Key);
}

void TExCalculatorDropdown::PopupKeyDown(Word& Key, TShiftState Shift)
{
    TExCustomDropDown::PopupKeyDown(Key, Shift);
    // Closing by Tab or F4 does not run the waiting operation; the text stays as shown.
    if (Key == VK_TAB || Key == VK_F4) {
        ClosePopup(false);
    } else if (Key == VK_BACK) {
        QString s = Text();
        s.chop(1);
        // Backspace on a single character, or anywhere in "Error", gives "0", since a shortened
        // "Error" would no longer be recognised.
        if (s.isEmpty() || Text() == errorText)
            s = QStringLiteral("0");
        SetText(s);
    }
}

void TExCalculatorDropdown::WMKeyDown(Word& Key, TShiftState Shift)
{
    // Remembered first, because the inherited handler may change Key. The text is checked only
    // afterwards, when the deletion has taken place.
    const Word key = Key;
    TExCustomDropDown::WMKeyDown(Key, Shift);
    if (key == VK_DELETE && (Text().isEmpty() || Text() == errorText))
        SetText(QStringLiteral("0"));
}

// --- look and pop-up ---------------------------------------------------------------

void TExCalculatorDropdown::SetComponentStyle(TExStyle AStyle)
{
    // The inherited call comes first, since the colours copied below are read from
    // ButtonAppearance() after it.
    TExCustomDropDown::SetComponentStyle(AStyle);
    const TExButtonAppearance& b = *ButtonAppearance();
    TButtonAppearance& c = *d->calcButtonAppearance;
    c.SetBorderColor(b.BorderColor());
    c.SetBorderColorHot(b.BorderColorHot());
    c.SetBorderColorDown(b.BorderColorDown());
    c.SetColor(b.Color());
    c.SetColorTo(b.ColorTo());
    c.SetColorDown(b.ColorDown());
    c.SetColorDownTo(b.ColorDownTo());
    c.SetColorHot(b.ColorHot());
    c.SetColorHotTo(b.ColorHotTo());
    if (AStyle == tsOffice2010Blue || AStyle == tsOffice2010Silver || AStyle == tsOffice2010Black) {
        c.SetGlowColorHot(b.ColorHot());
        c.SetGlowColorDown(b.ColorHot());
    } else {
        c.SetGlowColorDown(0xD5C244);
        c.SetGlowColorHot(b.ColorDownTo());
    }
}

void TExCalculatorDropdown::CreatePopupForm()
{
    TExCustomDropDown::CreatePopupForm();
    // May run more than once: the panel is built only if there is none yet and a form exists to be
    // its parent.
    if (!d->panel && DropDownForm()) {
        d->panel = new TCustomButtonPanel(DropDownForm());
        // Comes before the buttons are made, so the panel already knows it serves a drop-down and
        // draws no frame.
        d->panel->SetDropDown(this);
        // A height of 150 gives five rows of 26 pixels: 150 less two margins of 8 and a gap of 4,
        // divided by 5.
        d->panel->resize(d->panel->width(), 150);
        d->panel->CreateDefaultButtons();
    }
    SetControl(d->panel);
    if (d->panel)
        d->panel->OnButtonClick = [this](TObject* Sender, int Index) { HandleButtonClick(Sender, Index); };
}

void TExCalculatorDropdown::FireBeforeDropDown()
{
    TExCustomDropDown::FireBeforeDropDown();
    if (DropDownForm())
        DropDownForm()->SetCancelOnDeActivate(false);
    if (TCustomButtonPanel* p = d->panel) {
        // The panel keeps its own copy of the look, so changes made since the last time reach it
        // here.
        p->SetButtonAppearance(d->calcButtonAppearance.get());
        p->SetColor(DropDownColor());
        p->LayoutButtons();
    }
    // The number in the edit stays and can serve as the first operand, but a digit starts a new
    // one, with no decimals under way.
    d->newval = true;
    d->decim = 0;
    d->calcClosed = false;
}
