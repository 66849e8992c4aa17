/*
 * Models the edit line of a drop-down without a window: a text made of prefix, value and suffix,
 * an anchor and a cursor, and two modified flags. Sync loads the state of the edit window, and the
 * key, character, mouse, clipboard and focus methods then change it by the rules of the edit type.
 * Positions count from the start of the whole text, so the methods subtract the prefix length pl()
 * when they work on the value alone. Text changes go through setEdit, which marks them, and the
 * outermost Operation turns any number of marks into one OnChange call. SetText clears the
 * modified flags, so methods that count as an edit set them again afterwards.
 */
#include "grid/dropdown/base/DropDownTypedText.h"

#include "grid/foundation/util/ExUtilText.h"
#include "platform/core/text/Format.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/locale/NumberText.h"
#include "platform/core/text/SysUtils.h"

#include <QtCore/QLocale>

#include <cmath>
#include <exception>
#include <limits>

namespace {

// Accepts the ASCII digits alone, unlike QChar::isDigit, which also takes the digits of other
// scripts.
bool isDigit(QChar C) { return C >= u'0' && C <= u'9'; }
bool isAsciiLetter(QChar C) { return (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z'); }
bool isHexLetter(QChar C) { return (C >= u'A' && C <= u'F') || (C >= u'a' && C <= u'f'); }
bool isOneOf(QChar C, const char16_t* Set) { return QStringView(Set).contains(C); }

// More decimals than the runtime's fixed format shows are taken as its maximum,
// so that a large precision formats rather than fails.
constexpr int maxDecimals = 18;

// Builds the pattern for Format: precision 2 with type n gives "%.2n", and precision 25 is cut to
// "%.18f".
QString fixedFormat(int Precision, char16_t Type)
{
    return QStringLiteral("%.") + QString::number(std::clamp(Precision, 0, maxDecimals)) + QChar(Type);
}

} // namespace

// --- small routines ----------------------------------------------------------------

QString StripThousandSeparators(const QString& S)
{
    QString out = S;
    out.remove(FormatSettings().ThousandSeparator);
    return out;
}

// A character that is no hex digit gives 0, just as "0" does, so callers that must tell them apart
// have to test first.
int HexDigitValue(QChar C)
{
    if (isDigit(C))
        return C.unicode() - u'0';
    if (C >= u'A' && C <= u'F')
        return C.unicode() - u'A' + 10;
    if (C >= u'a' && C <= u'f')
        return C.unicode() - u'a' + 10;
    return 0;
}

// Adds up the digits from the right, so "1F" gives 15 + 1 * 16 = 31. The unsigned arithmetic
// wraps: after eight digits the weight becomes 0, so a longer text keeps its low 32 bits and
// "100000001" gives 1.
quint32 HexTextToInt(const QString& S)
{
    quint32 sum = 0;
    quint32 weight = 1;
    for (qsizetype i = S.size() - 1; i >= 0; --i) {
        sum += quint32(HexDigitValue(S[i])) * weight;
        weight *= 16u;
    }
    return sum;
}

bool IsRangeSeparator(QChar C) { return C == u',' || C == u'-' || C == u';'; }

// Unreadable text gives 0.0, which callers cannot tell from a real zero.
double StrToFloatSafe(const QString& S)
{
    double v = 0.0;
    return platform::TryStrToShownFloat(S, FormatSettings(), v) ? v : 0.0;
}

// Starts by assuming integer, float and hex all fit and strikes out a kind at each character it
// does not allow. An empty text is tkOther. Plain digits fit all three and count as tkInteger,
// while "1A" is tkHex. The place of a minus sign is not checked, so a lone "-" counts as an
// integer as well.
int ClassifyText(const QString& S)
{
    const QChar ts = FormatSettings().ThousandSeparator;
    const QChar ds = FormatSettings().DecimalSeparator;
    bool isInteger = !S.isEmpty();
    bool isFloat = isInteger;
    bool isHex = isInteger;
    int previousSeparator = -1;
    int separators = 0;
    int signs = 0;
    for (int i = 1; i <= S.size(); ++i) {
        const QChar ch = S[i - 1];
        if (ch != u'-' && !isDigit(ch))
            isInteger = false;
        if (ch != u',' && ch != u'-' && ch != u'.' && !isDigit(ch))
            isFloat = false;
        if (ch != u'-' && !isDigit(ch) && !isHexLetter(ch))
            isHex = false;
        // Thousands separators must stand at least three positions apart. With a comma as
        // separator, "1,2,3" has them at positions 2 and 4 and is no float. The start value -1
        // lets the first one stand at position 2, as in "1,234", but not at position 1.
        if (ch == ts) {
            if (i - previousSeparator < 3)
                isFloat = false;
            previousSeparator = i;
        }
        if (ch == ds)
            ++separators;
        if (ch == u'-')
            ++signs;
    }
    int result = tkOther;
    if (isHex && !isInteger)
        result = tkHex;
    if (isInteger)
        result = tkInteger;
    else if (isFloat)
        result = tkFloat;
    // Comes last so that it overrides the kinds found above: a second minus or decimal sign makes
    // the text tkOther.
    if (signs > 1 || separators > 1)
        result = tkOther;
    return result;
}

// --- operations and their one change notification -------------------------------------

class TDropDownTypedText::Operation {
public:
    // Operations nest, for example when Paste calls SetText. The outermost one starts with a clean
    // mark, and the inner ones add to it.
    explicit Operation(TDropDownTypedText& T) : t_(T)
    {
        if (t_.depth_++ == 0)
            t_.dirty_ = false;
    }
    // Declared noexcept(false) because OnChange is called from here and may throw, which would
    // otherwise end the program.
    ~Operation() noexcept(false)
    {
        if (--t_.depth_ != 0 || !t_.dirty_)
            return;
        // Depth and mark are already reset when the handler runs, so a handler that changes the
        // text starts an operation of its own. While an exception is in flight the handler is not
        // called, since a second exception during unwinding would end the program.
        t_.dirty_ = false;
        if (t_.OnChange && std::uncaught_exceptions() == 0)
            t_.OnChange();
    }
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

private:
    TDropDownTypedText& t_;
};

// The decimal sign the edit writes and keeps: the one every number of the
// program is written with (the locale's own where that is "," or ".").
QChar TDropDownTypedText::ds() const { return platform::NumberDecimalSeparator(); }
QChar TDropDownTypedText::ts() const { return FormatSettings().ThousandSeparator; }

// The one place where an operation changes the text. Writing the same text again does nothing and
// raises no notification. Silent adds no mark but keeps one that an earlier step has set. The
// selection is clamped to the new length and otherwise left, so callers place the caret
// afterwards.
void TDropDownTypedText::setEdit(const QString& S, bool Silent)
{
    if (S == text_)
        return;
    text_ = S;
    if (!Silent)
        dirty_ = true;
    anchor_ = std::clamp(anchor_, 0, int(text_.size()));
    cursor_ = std::clamp(cursor_, 0, int(text_.size()));
}

// Takes over the window's state without marking a change, as the text was not altered here. The
// positions are clamped because they may not fit the text, and isModified_ is left alone.
void TDropDownTypedText::Sync(const QString& EditText, int Anchor, int Cursor, bool WindowModified)
{
    text_ = EditText;
    anchor_ = std::clamp(Anchor, 0, int(text_.size()));
    cursor_ = std::clamp(Cursor, 0, int(text_.size()));
    windowModified_ = WindowModified;
}

// A negative Length puts the cursor to the left of the anchor: Start 10 and Length -4 give anchor
// 10 and cursor 6. The sum is formed in 64 bits so that a large Length cannot overflow before it
// is clamped.
void TDropDownTypedText::SetSelection(int Start, int Length)
{
    const int size = int(text_.size());
    anchor_ = std::clamp(Start, 0, size);
    cursor_ = std::clamp(qint64(Start) + Length, qint64(0), qint64(size));
}

void TDropDownTypedText::setCaret(int Pos) { SetSelection(Pos, 0); }

void TDropDownTypedText::rewriteValue(const QString& X) { setEdit(prefix_ + X + suffix_); }

// Start counts from the beginning of the whole text, prefix included. A Start outside the text or
// an empty Length changes nothing, the caret included, and a Length past the end removes up to the
// end.
void TDropDownTypedText::removeRange(int Start, int Length)
{
    if (Length <= 0 || Start < 0 || Start >= text_.size())
        return;
    setEdit(QString(text_).remove(Start, Length));
    setCaret(Start);
}

// --- reading and writing the value ---------------------------------------------------------

QString TDropDownTypedText::ValueOf(const QString& EditText) const
{
    // The prefix is removed only where it is found, but the suffix is cut by its length alone, so
    // the text must end with it. With prefix "$" and suffix " kg", "$12 kg" gives "12".
    QString s = EditText;
    if (!prefix_.isEmpty() && s.startsWith(prefix_))
        s.remove(0, prefix_.size());
    if (!suffix_.isEmpty())
        s.chop(suffix_.size());
    return s;
}

void TDropDownTypedText::SetText(const QString& Value)
{
    Operation op(*this);
    QString v = Value;
    // The number types and hex cannot be emptied through this method, as an empty value becomes
    // "0".
    if (v.isEmpty() && (numericType() || editType_ == etHex))
        v = QStringLiteral("0");
    // With a positive precision the value is read as a number and written again, whatever the edit
    // type. With precision 2 and a period as decimal sign, "1.5" becomes "1.50", and money gets
    // its thousands groups too. "Error" passes through as it is.
    if (precision_ > 0 && !v.isEmpty() && v != QLatin1String("Error"))
        v = Format(fixedFormat(precision_, editType_ == etMoney ? u'n' : u'f'), {StrToFloatSafe(v)});
    if (editType_ == etHex)
        v = v.toUpper();
    setEdit(prefix_ + v + suffix_);
    // The caret waits at the value's end, never inside the Suffix.
    setCaret(pl() + int(v.size()));
    oldText_ = v;
    // A text set by the program counts as unmodified. SetIntValue, SetFloatValue and Paste rely on
    // this order and set the flag again after calling SetText.
    SetModified(false);
}

// S is the whole text, with prefix and suffix if they are wanted. Nothing is formatted, the caret
// goes behind the last character, and neither oldText_ nor the modified flags change.
void TDropDownTypedText::SetTextUnformatted(const QString& S)
{
    Operation op(*this);
    setEdit(S);
    setCaret(int(S.size()));
}

double TDropDownTypedText::TextToFloat() const
{
    const QString value = Text();
    switch (editType_) {
    // a string drop-down's number too is the one a person's writing shows,
    // so that the number SetFloatValue writes in the locale reads back
    case etString:
        return StrToFloatSafe(value);
    case etNumeric:
    case etFloat:
        // These are states a text passes through while a number is typed, and they count as 0.
        if (value.isEmpty() || value == QLatin1String("Error") || value == QLatin1String("-"))
            return 0.0;
        return StrToFloatSafe(value);
    case etMoney: {
        if (value.isEmpty())
            return 0.0;
        // A money text's groups are the drop-down's own, regrouped as each
        // digit is typed: between two keys they may stand anywhere.
        QString s = StripThousandSeparators(value);
        // A decimal sign just typed has no digits behind it yet, so it is cut off before reading.
        // With comma groups and a period, "1,2345." becomes "12345." and then "12345".
        const qsizetype dp = s.indexOf(ds());
        if (dp >= 0 && dp == s.size() - 1)
            s.chop(1);
        if (s.isEmpty() || s == QLatin1String("-"))
            return 0.0;
        return StrToFloatSafe(s);
    }
    case etHex:
        return value.isEmpty() ? 0.0 : double(HexTextToInt(value));
    default:
        return 0.0;
    }
}

void TDropDownTypedText::SetIntValue(int V)
{
    Operation op(*this);
    switch (editType_) {
    case etNumeric:
    case etFloat:
        SetText(QString::number(V));
        break;
    case etMoney:
        SetText(QString::number(V));
        // SetText groups the digits only when the precision is positive, so the groups are set
        // here for the other cases.
        ReformatMoney();
        break;
    case etHex:
        // The cast to unsigned shows a negative number as its 32-bit pattern, so -1 is written as
        // "FFFFFFFF".
        SetText(QString::number(quint32(V), 16).toUpper());
        break;
    default:
        break;
    }
    SetModified(true);
}

void TDropDownTypedText::SetFloatValue(double V)
{
    Operation op(*this);
    // The general form is used when the precision is negative. Precision 0 has to be applied in
    // this method, as SetText formats only for a positive one: 2.6 becomes "3" here.
    const QString general = Format(QStringLiteral("%g"), {V});
    switch (editType_) {
    case etString:
    case etFloat:
        SetText(precision_ < 0 ? general : Format(fixedFormat(precision_, u'f'), {V}));
        break;
    case etNumeric:
        SetText(precision_ < 0 ? general : Format(fixedFormat(precision_, u'n'), {V}));
        break;
    case etMoney:
        SetText(precision_ < 0 ? general : Format(fixedFormat(precision_, u'f'), {V}));
        ReformatMoney();
        break;
    case etHex: {
        // Out-of-range values saturate instead of truncating into undefined values.
        const double t = std::isnan(V) ? 0.0 : std::trunc(V);
        // The bounds lie just inside the 64-bit range, about 9.22e18, because converting a double
        // beyond that range is undefined. So 1e19 is written as "7FFFFFFFFFFFFFFF".
        const qint64 whole = t >= 9.2e18 ? std::numeric_limits<qint64>::max()
                             : t <= -9.2e18 ? std::numeric_limits<qint64>::min()
                                            : qint64(t);
        SetText(QString::number(quint64(whole), 16).toUpper());
        break;
    }
    default:
        break;
    }
    SetModified(true);
}

void TDropDownTypedText::ReformatMoney()
{
    // Only the integer part is formatted anew. The sign and everything from the decimal sign on
    // are kept as typed, so an unfinished fraction survives. "1234" becomes "1,234" with comma
    // groups.
    QString value = Text();
    if (value.isEmpty())
        return;
    const int oldLength = int(value.size());
    const int c = SelStart();
    QString sign;
    if (value.startsWith(u'-')) {
        value.remove(0, 1);
        sign = QStringLiteral("-");
    }
    const qsizetype dp = value.indexOf(ds());
    const QString fraction = dp >= 0 ? value.mid(dp, 255) : QString();
    // The sign was set aside as text, so the size alone is needed. This keeps the minus of "-0.5",
    // whose whole part is 0.
    const double whole = std::trunc(std::fabs(TextToFloat()));
    QString integral = Format(autoThousandSeparator_ ? QStringLiteral("%n") : QStringLiteral("%f"), {whole});
    // Both patterns may write decimals, and these are cut off before the typed fraction is put
    // back.
    const qsizetype cut = integral.indexOf(platform::NumberDecimalSeparator());
    if (cut >= 0)
        integral.truncate(cut);
    const QString newValue = sign + integral + fraction;
    // The rewrite alone raises no change notification.
    setEdit(prefix_ + newValue + suffix_, true);
    // Moving the caret by the change in length keeps its distance from the end. Behind "1234" it
    // is at 4, and after the rewrite to "1,234" it is at 4 + 5 - 4 = 5.
    setCaret(c + int(newValue.size()) - oldLength);
}

// Selects the value only, leaving prefix and suffix outside.
void TDropDownTypedText::SelectAll() { SetSelection(pl(), int(Text().size())); }

// Places a caret and selects nothing. Without a decimal sign the caret goes to the start of the
// value, as it does in SelectBeforeDecimal.
void TDropDownTypedText::SelectAfterDecimal()
{
    const qsizetype p = Text().indexOf(ds());
    setCaret(p >= 0 ? pl() + int(p) + 1 : pl());
}

void TDropDownTypedText::SelectBeforeDecimal()
{
    const qsizetype p = Text().indexOf(ds());
    setCaret(p >= 0 ? pl() + int(p) : pl());
}

// Sets both flags together. A text that is read-only or not editable keeps the flags it has.
void TDropDownTypedText::SetModified(bool V)
{
    if (!editable_ || readOnly_)
        return;
    windowModified_ = V;
    isModified_ = V;
}

void TDropDownTypedText::SetEditType(TDropDownEditType Value)
{
    if (Value == editType_)
        return;
    Operation op(*this);
    // The type is set first because SetIntValue and SetFloatValue choose their format by it. A
    // text that fits the new type is kept as text and not converted: "12" stays "12" in etHex and
    // then reads as 18. A text that does not fit becomes 0, and types without a test here keep any
    // text.
    editType_ = Value;
    const int kind = ClassifyText(Text());
    if (Value == etNumeric && kind != tkInteger)
        SetIntValue(0);
    else if ((Value == etFloat || Value == etMoney) && (kind == tkOther || kind == tkHex))
        SetFloatValue(0);
    else if (Value == etHex && kind != tkInteger && kind != tkHex)
        SetIntValue(0);
}

void TDropDownTypedText::SetPrecision(int Value)
{
    // Precision applies to string, float and money, and a call for another type is ignored. The
    // comparison uses the narrowed value because that is what gets stored.
    if (qint16(Value) == precision_ || !(editType_ == etString || editType_ == etFloat || editType_ == etMoney))
        return;
    Operation op(*this);
    precision_ = qint16(Value);
    const int kind = ClassifyText(Text());
    // The text is rewritten with the new number of decimals, and one that reads as no number
    // becomes 0.
    SetFloatValue(kind == tkOther || kind == tkHex ? 0.0 : TextToFloat());
}

// --- helpers of the rules ------------------------------------------------------------------

bool TDropDownTypedText::isSignKey(QChar C) const { return signed_ && numericType() && C == u'-'; }

// Returns the number of integer digits plus one, not the count itself. "1,234.5" without its
// separator has the decimal sign at index 4 and gives 5, and a signed "-123" gives 4 because the
// minus is not counted. Char and KeyDown allow for that extra one.
int TDropDownTypedText::integerPartLength(const QString& S) const
{
    QString s = S;
    s.remove(ts());
    const qsizetype p = s.indexOf(ds());
    int length = p >= 0 ? int(p) + 1 : int(s.size()) + 1;
    if (signed_ && numericType() && s.contains(u'-'))
        --length;
    return length;
}

// The position just behind the decimal sign, so a caret below it is in the integer part. With
// prefix "$", "$12.5" gives 4: caret 3 is before the sign and caret 4 behind it. Without a decimal
// sign the result lies past the whole text, so each caret counts as being in the integer part.
int TDropDownTypedText::decimalPosition() const
{
    const QString value = Text();
    const qsizetype p = value.indexOf(ds());
    return p >= 0 ? pl() + int(p) + 1 : pl() + int(value.size()) + int(suffix_.size()) + 1;
}

// Tells whether a separator typed at caret C of the value S would break the groups of three. In
// "1,234" the separator is at position 2: caret 5 is 3 away and fits, caret 4 is 2 away and does
// not. In "1,234567" caret 8 is 6 away, which is too far. A value without separators raises no
// objection.
bool TDropDownTypedText::thousandsPlacementBad(QString S, int C) const
{
    const QChar separator = ts();
    if (!S.contains(separator))
        return false;
    int nearest = int(S.size());
    bool bad = false;
    qsizetype index;
    while ((index = S.indexOf(separator)) >= 0) {
        const int p = int(index) + 1;
        const int distance = std::abs(p - C);
        nearest = std::min(nearest, distance);
        if (distance < 3) {
            bad = true;
            break;
        }
        // The caret is made relative to the rest of the text before the part up to this separator
        // is dropped.
        if (C > p)
            C -= p;
        S.remove(0, p);
    }
    return bad || nearest > 3;
}

// True when the caret is behind the decimal sign and all allowed decimals are there. With
// precision 2, "1.25" is full at caret 3, but at caret 1 the integer part can still grow.
bool TDropDownTypedText::decimalsFull(const QString& S, int C) const
{
    const qsizetype index = S.indexOf(ds());
    if (precision_ <= 0 || S.size() - C > precision_ || index < 0)
        return false;
    const int p = int(index) + 1;
    return C >= p && S.size() - p >= precision_;
}

// What the edit window itself does with a character it receives.
void TDropDownTypedText::typeDefault(QChar C)
{
    if (readOnly_)
        return;
    const char16_t c = C.unicode();
    if (c == 8) {
        if (SelLength() > 0)
            removeRange(SelStart(), SelLength());
        else if (cursor_ > 0)
            removeRange(cursor_ - 1, 1);
        else
            return;
        // Only the window's flag is set here. Char looks at it afterwards to decide whether the
        // drop-down's own flag follows.
        windowModified_ = true;
        return;
    }
    if (c == 9 || c == 13 || c == 27 || !C.isPrint())
        return;
    // The limit counts the whole text with prefix and suffix. The selection is subtracted because
    // the new character replaces it.
    if (maxLength_ > 0 && text_.size() - SelLength() + 1 > maxLength_)
        return;
    // Read before the change, since setEdit may clamp the selection.
    const int start = SelStart();
    setEdit(QString(text_).replace(start, SelLength(), C));
    setCaret(start + 1);
    windowModified_ = true;
}

// Adds the minus or takes it away, and moves the caret by one so that it stays at the same digit:
// "12" with caret 2 becomes "-12" with caret 3, and back. A value holding a minus is expected to
// start with it, as the first character is what gets removed.
void TDropDownTypedText::signToggle(int C)
{
    const QString value = Text();
    if (value.contains(u'-')) {
        rewriteValue(value.mid(1));
        setCaret(C > pl() ? C - 1 : pl());
    } else {
        rewriteValue(QStringLiteral("-") + value);
        setCaret(C + 1);
    }
}

// --- characters ------------------------------------------------------------------------

bool TDropDownTypedText::Char(QChar C, bool Control, bool Keypad)
{
    Operation op(*this);
    if (excelStyleDecimalSeparator_ && (C == u'.' || C == u',') && Keypad)
        C = ds();
    // Every minus sign (an input method's "－", the small "﹣", U+2212) is
    // typed into a number as the "-" the edit writes.
    if (numericType() && platform::IsMinusSign(C))
        C = u'-';
    // The locale's own decimal sign (U+066B in ar_EG, fa_IR) is typed as
    // the sign the edit writes.
    if (platform::IsDecimalSeparator(C, FormatSettings()))
        C = ds();
    const int c = SelStart();
    const char16_t code = C.unicode();
    // A backspace at the start of the value would eat into the prefix.
    if (code == 8 && !prefix_.isEmpty() && c <= pl() && SelLength() == 0)
        return false;
    // integerPartLength is one more than the digit count, so this is true once the limit is
    // reached: with limit 3, "123" gives 4 and takes no further integer digit. Decimals, the sign,
    // backspace and typing over a selection still pass.
    if (lengthLimit_ > 0 && integerPartLength(Text()) > lengthLimit_ && SelLength() == 0 && c < decimalPosition() &&
        code != 8 && C != ds() && !isSignKey(C))
        return false;
    // Backspace is handled before the type rules, so it works the same for each edit type. A money
    // text is not regrouped at this point.
    if (code == 8) {
        typeDefault(C);
        return true;
    }
    if (code == 10 && Control)
        return false;
    if (C == u'-' && numericType() && !signed_)
        return false;
    const Rule rule = applyTypeRule(C, Control);
    if (rule == Rule::Dropped)
        return false;
    // A Stopped rule has already written the text and dealt with the flag itself. It still returns
    // true, as the character was used.
    if (rule == Rule::Typed && windowModified_)
        SetModified(true);
    return true;
}

TDropDownTypedText::Rule TDropDownTypedText::applyTypeRule(QChar C, bool Control)
{
    const char16_t code = C.unicode();
    const bool control = code == 8 || code == 9 || code == 13;
    switch (editType_) {
    case etString:
    case etPassword:
        SetModified(true);
        typeDefault(C);
        return Rule::Typed;
    case etAlphaNumeric:
    case etHex:
    case etValidChars: {
        // Backspace, tab and return pass for letters and hex, while etValidChars lets only
        // backspace through besides its own set. typeDefault then ignores tab and return, so they
        // add nothing to the text.
        const bool ok = editType_ == etAlphaNumeric ? control || isDigit(C) || isAsciiLetter(C)
                        : editType_ == etHex        ? control || C == u'-' || isDigit(C) || isHexLetter(C)
                                                    : code == 8 || validChars_.contains(C);
        if (!ok)
            return Rule::Dropped;
        SetModified(true);
        typeDefault(C);
        return Rule::Typed;
    }
    case etUppercase:
        // A case mapping can be longer than one character, and just the first one is typed.
        typeDefault(QLocale().toUpper(QString(C)).at(0));
        return Rule::Typed;
    case etLowerCase:
        typeDefault(QLocale().toLower(QString(C)).at(0));
        return Rule::Typed;
    case etMixedCase: {
        const int c = SelStart();
        typeDefault(C);
        // The whole value is capitalised again, since the new character may start or join a word.
        // The rewrite does not place the caret, so it is set afterwards from the position before
        // typing.
        rewriteValue(CapitalizeWords(Text()));
        setCaret(c + 1);
        return Rule::Typed;
    }
    case etRange:
        return rangeRule(C);
    case etNumeric:
        return numericRule(C, Control);
    case etFloat:
        return floatRule(C);
    case etMoney:
        return moneyRule(C);
    }
    return Rule::Dropped;
}

TDropDownTypedText::Rule TDropDownTypedText::rangeRule(QChar C)
{
    const char16_t code = C.unicode();
    if (!(code == 8 || code == 9 || code == 13 || isOneOf(C, u",-;") || isDigit(C)))
        return Rule::Dropped;
    SetModified(true);
    if (IsRangeSeparator(C)) {
        const int c = SelStart();
        // The added space makes s[c] readable when the caret is at the very end.
        const QString s = text_ + u' ';
        // A separator may not open the value or touch another one. In "1-5" with the caret at 2 a
        // comma is dropped because the character before it is "-". The first test also keeps c - 1
        // from going below 0.
        if (c <= pl() || IsRangeSeparator(s[c - 1]) || IsRangeSeparator(s[c]))
            return Rule::Dropped;
    }
    typeDefault(C);
    return Rule::Typed;
}

TDropDownTypedText::Rule TDropDownTypedText::numericRule(QChar C, bool Control)
{
    const int c = SelStart();
    if (C == u'-') {
        const QString value = Text();
        // With the whole value selected the minus replaces it. An empty value meets this test too,
        // as both lengths are 0, so a negative number can be started there.
        if (SelLength() == value.size()) {
            rewriteValue(QStringLiteral("-"));
            setCaret(pl() + 1);
        } else if (value.contains(u'-')) {
            rewriteValue(value.mid(1));
            setCaret(c > pl() ? c - 1 : pl());
        } else {
            rewriteValue(QStringLiteral("-") + value);
            setCaret(c + 1);
            SetModified(true);
        }
        return Rule::Stopped;
    }
    const char16_t code = C.unicode();
    if (code == 8 || code == 9 || code == 13 || isDigit(C) || Control) {
        typeDefault(C);
        return Rule::Typed;
    }
    return Rule::Dropped;
}

// Typed means here that no step objected and the calling rule should go on and type the character.
// The other two results end the key.
TDropDownTypedText::Rule TDropDownTypedText::floatSharedSteps(QChar C)
{
    const QString value = Text();
    const int c = SelStart();
    if ((C == ts() || C == ds()) && thousandsPlacementBad(value, c - pl()))
        return Rule::Dropped;
    if (decimalsFull(value, c - pl()) && (isDigit(C) || C == ds()) && SelLength() == 0) {
        const int separator = int(value.indexOf(ds())) + 1;
        // With all decimals present, a digit typed among them overwrites the next one, which is
        // selected so that typing replaces it. With precision 2 and "1.25", caret 2 and key 9 give
        // "1.95". At the end of the value the digit is dropped.
        if (precision_ > 0 && c - pl() >= separator && isDigit(C) && c < valueEnd())
            SetSelection(c, 1);
        else
            return Rule::Dropped;
    }
    // A decimal sign typed into an empty text becomes a zero with the sign behind it, and the
    // caret waits for the decimals.
    if (value.isEmpty() && c == 0 && C == ds()) {
        rewriteValue(QStringLiteral("0") + ds());
        setCaret(pl() + 2);
        SetModified(true);
        return Rule::Stopped;
    }
    // With a selection the minus is not a toggle but is left to replace the selected text.
    if (C == u'-' && SelLength() == 0) {
        signToggle(c);
        SetModified(true);
        return Rule::Stopped;
    }
    return Rule::Typed;
}

TDropDownTypedText::Rule TDropDownTypedText::floatRule(QChar C)
{
    const QString value = Text();
    // A comma or period that is neither the decimal sign nor the thousands separator in use has no
    // meaning in the number and is dropped.
    for (const QChar separator : {QChar(u','), QChar(u'.')})
        if (C == separator && separator != ds() && separator != ts())
            return Rule::Dropped;
    const char16_t code = C.unicode();
    if (!(code == 8 || code == 9 || code == 13 || isOneOf(C, u",-.") || isDigit(C)))
        return Rule::Dropped;
    // A second decimal sign is not typed but moves the caret behind the existing one. If the
    // existing sign is selected it is about to be replaced, so the new one may go on. Precision 0
    // allows none at all.
    if (C == ds() && !SelText().contains(ds()) && (value.contains(ds()) || precision_ == 0)) {
        if (precision_ > 0)
            SelectAfterDecimal();
        return Rule::Dropped;
    }
    if (C == u',' && value.contains(u',') && !SelText().contains(u',') && ts() != u',')
        return Rule::Dropped;
    const Rule shared = floatSharedSteps(C);
    if (shared != Rule::Typed)
        return shared;
    typeDefault(C);
    return Rule::Typed;
}

TDropDownTypedText::Rule TDropDownTypedText::moneyRule(QChar C)
{
    const QString value = Text();
    if (C == ds() && (value.contains(ds()) || precision_ == 0)) {
        if (precision_ > 0) {
            if (SelLength() == value.size())
                SetText(QStringLiteral("0,0"));
            SelectAfterDecimal();
        }
        return Rule::Dropped;
    }
    const char16_t code = C.unicode();
    if (!(code == 8 || code == 9 || code == 13 || C == u'-' || isDigit(C) || C == ds()))
        return Rule::Dropped;
    const Rule shared = floatSharedSteps(C);
    if (shared != Rule::Typed)
        return shared;
    typeDefault(C);
    // Read again because typing has changed the value. A lone "-" is left alone, since regrouping
    // would turn it into "-0" before a digit is typed. With comma groups, "1,234" and key 5 give
    // "1,2345", which is rewritten as "12,345".
    const QString now = Text();
    if (!now.isEmpty() && now != QLatin1String("-") && C != ds()) {
        if (windowModified_)
            SetModified(true);
        ReformatMoney();
    }
    return Rule::Typed;
}

// --- keys ------------------------------------------------------------------------------------

bool TDropDownTypedText::applyDefaultKey(Word Key, TShiftState Shift)
{
    // Combinations with Ctrl or Alt are not handled here, and KeyDown reports them as passed on.
    if (Shift & (ssCtrl | ssAlt))
        return false;
    const bool extend = Shift & ssShift;
    const int size = int(text_.size());
    int target;
    switch (Key) {
    case VK_DELETE:
        if (readOnly_)
            return true;
        if (SelLength() > 0)
            removeRange(SelStart(), SelLength());
        else if (cursor_ < size)
            removeRange(cursor_, 1);
        else
            return true;
        windowModified_ = true;
        return true;
    case VK_LEFT:
        // Without Shift a selection collapses to its near edge and the caret takes no further
        // step.
        target = !extend && SelLength() > 0 ? SelStart() : std::max(0, cursor_ - 1);
        break;
    case VK_RIGHT:
        target = !extend && SelLength() > 0 ? SelEnd() : std::min(size, cursor_ + 1);
        break;
    case VK_HOME:
        target = 0;
        break;
    case VK_END:
        target = size;
        break;
    default:
        return false;
    }
    // Moving the cursor alone keeps the anchor in place, so the selection grows or shrinks.
    if (extend)
        cursor_ = target;
    else
        setCaret(target);
    return true;
}

TDropDownTypedText::KeyResult TDropDownTypedText::KeyDown(Word& Key, TShiftState Shift,
                                                          const std::function<void(Word&)>& Inherited)
{
    Operation op(*this);
    const int end = valueEnd();
    const bool shift = Shift & ssShift;
    // With a suffix the caret may not go past the end of the value, so these keys are swallowed
    // before the default handling, which knows nothing of prefix and suffix.
    if (Key == VK_RIGHT && !suffix_.isEmpty() && SelEnd() >= end)
        return KeyResult::Swallowed;
    if (Key == VK_DELETE && !suffix_.isEmpty()) {
        if (SelEnd() >= end && SelLength() == 0)
            return KeyResult::Swallowed;
        SetModified(true);
    }
    if (Key == VK_LEFT && !prefix_.isEmpty() && SelEnd() <= pl())
        return KeyResult::Swallowed;
    if (Key == VK_END && !suffix_.isEmpty()) {
        if (shift)
            SetSelection(SelStart(), end - SelStart());
        else
            setCaret(end);
        return KeyResult::Swallowed;
    }
    if (Key == VK_HOME && !prefix_.isEmpty()) {
        if (shift) {
            // The anchor goes to the end of the value and the cursor to its start, so the whole
            // value is selected wherever the caret was.
            SetSelection(end, pl() - end);
        } else {
            setCaret(pl());
        }
        return KeyResult::Swallowed;
    }
    if (Key == VK_BACK && !prefix_.isEmpty()) {
        if (SelStart() <= pl() + 1)
            return KeyResult::Swallowed;
        SetModified(true);
    }
    if (Key == VK_DELETE && SelStart() >= pl()) {
        // Works out the value as it would be after the deletion, because removing the decimal sign
        // joins the decimals to the integer part. With limit 3, deleting the sign of "12.34" would
        // leave "1234", four integer digits, so the key is swallowed. The 1 is subtracted because
        // integerPartLength counts one too many for this test.
        QString rest = Text();
        const int k = SelStart() - pl();
        rest.remove(k, SelLength() > 0 ? SelLength() : 1);
        if (lengthLimit_ > 0 && integerPartLength(rest) - 1 > lengthLimit_)
            return KeyResult::Swallowed;
        SetModified(true);
    }
    // The callback may replace the key or set it to 0 to use it up. The checks above saw the
    // original key, while the default handling below acts on the changed one.
    if (Inherited)
        Inherited(Key);
    if (Key == 0)
        return KeyResult::Applied;
    const Word key = Key;
    const bool applied = applyDefaultKey(key, Shift);
    if (key == VK_DELETE && editType_ == etMoney)
        ReformatMoney();
    // The default handling can take the caret into the prefix, so it is brought back to the start
    // of the value.
    if (!prefix_.isEmpty() && SelStart() < pl())
        setCaret(pl());
    return applied ? KeyResult::Applied : KeyResult::Passed;
}

// --- mouse -------------------------------------------------------------------------------------

bool TDropDownTypedText::MousePress(int K, bool Focused)
{
    // A press on the existing selection keeps it and is remembered. MouseRelease then puts the
    // caret at K, which a press elsewhere does not lead to.
    if (SelLength() > 0 && K >= SelStart() && K <= SelStart() + SelLength() && Focused) {
        buttonDown_ = true;
        return true;
    }
    return false;
}

void TDropDownTypedText::MouseRelease(int K)
{
    if (buttonDown_)
        setCaret(K);
    buttonDown_ = false;
}

void TDropDownTypedText::AfterMouseRelease()
{
    // A selection that reaches into the prefix becomes a selection of the whole value. At the
    // other end a caret or selection is cut back to the end of the value.
    if (!prefix_.isEmpty() && SelStart() < pl()) {
        SelectAll();
        return;
    }
    if (suffix_.isEmpty())
        return;
    const int end = valueEnd();
    if (SelLength() == 0 && cursor_ > end)
        setCaret(end);
    else if (SelEnd() > end)
        SetSelection(SelStart(), end - SelStart());
}

// --- clipboard ----------------------------------------------------------------------------------

std::optional<QString> TDropDownTypedText::Cut(const TTypedClipboardAsk& Ask)
{
    if (!editable_ || readOnly_)
        return std::nullopt;
    Operation op(*this);
    // The part offered to Ask is taken from the value, so the prefix length is subtracted and a
    // start inside the prefix counts as 0.
    const QString part = Text().mid(std::max(0, SelStart() - pl()), SelLength());
    if (Ask && !Ask(part))
        return std::nullopt;
    // The cut copies without asking again; a password never leaves the edit.
    if (SelLength() == 0 || editType_ == etPassword)
        return std::nullopt;
    // Saved before the removal, which clears the selection. The clipped text is handed back to the
    // caller, and no clipboard is touched here.
    const QString clipped = SelText();
    removeRange(SelStart(), SelLength());
    windowModified_ = true;
    return clipped;
}

// Unlike Cut this also works for a text that is read-only or not editable, as nothing is changed.
std::optional<QString> TDropDownTypedText::Copy(const TTypedClipboardAsk& Ask) const
{
    const QString part = Text().mid(std::max(0, SelStart() - pl()), SelLength());
    if (Ask && !Ask(part))
        return std::nullopt;
    if (SelLength() == 0 || editType_ == etPassword)
        return std::nullopt;
    return SelText();
}

void TDropDownTypedText::Paste(const std::optional<QString>& P, const TTypedClipboardAsk& Ask)
{
    // A text that is not typed in takes no paste either, as it gives no cut.
    if (!editable_ || readOnly_ || !P)
        return;
    Operation op(*this);
    const QString value = Text();
    // The caret may stand inside the prefix, which makes this negative, so it is clamped to the
    // value before use.
    const int rawK = SelStart() - pl();
    const int k = std::clamp(rawK, 0, int(value.size()));
    const int selection = SelLength();
    QString composed = value;
    int caret;
    int length;
    if (selection == 0) {
        // Without a selection the caret ends up behind the pasted text. In the other branch the
        // pasted text replaces the selection and is itself selected afterwards.
        composed.insert(k, *P);
        caret = k + int(P->size()) + pl();
        length = 0;
    } else {
        composed.remove(k, selection);
        composed.insert(k, *P);
        caret = k + pl();
        length = int(P->size());
    }
    // Ask sees the value as it would be after the paste, not just the pasted part, and nothing has
    // been changed if it refuses.
    if (Ask && !Ask(composed))
        return;
    if (maxLength_ > 0 && P->size() + value.size() - selection > maxLength_)
        return;
    // The whole composed value is judged, so a harmless piece pasted in a bad place is refused
    // too. A refused paste leaves the text as it was.
    const int kind = ClassifyText(composed);
    switch (editType_) {
    case etString:
    case etPassword:
        SetText(composed);
        break;
    case etNumeric:
        if (kind == tkInteger && (signed_ || !composed.contains(u'-'))) {
            SetText(composed);
            SetModified(true);
        }
        break;
    case etFloat:
    case etMoney:
        if (kind != tkOther && kind != tkHex && !(precision_ == 0 && P->contains(ds())) &&
            (signed_ || !composed.contains(u'-'))) {
            SetText(composed);
            // Reading the number and writing it back gives it the set precision and, for money,
            // fresh groups. The flag comes after that because SetText cleared it.
            SetFloatValue(TextToFloat());
            SetModified(true);
        }
        break;
    case etUppercase:
        SetText(QLocale().toUpper(composed));
        break;
    case etMixedCase:
        SetText(CapitalizeWords(composed));
        break;
    case etLowerCase:
        SetText(QLocale().toLower(composed));
        break;
    case etAlphaNumeric:
        if (std::all_of(composed.begin(), composed.end(), [](QChar c) { return isDigit(c) || isAsciiLetter(c); })) {
            SetText(composed);
            SetModified(true);
        }
        break;
    case etValidChars:
        if (std::all_of(composed.begin(), composed.end(), [this](QChar c) { return validChars_.contains(c); })) {
            SetText(composed);
            SetModified(true);
        }
        break;
    case etRange:
    case etHex:
        break;
    }
    // The caret was worked out for the composed text, and regrouping may have moved the characters
    // since, so a longer money text is selected as a whole.
    if (editType_ == etMoney && Text().size() > 3)
        SelectAll();
    else
        SetSelection(caret, length);
    if (editType_ == etString || editType_ == etUppercase || editType_ == etMixedCase ||
        editType_ == etLowerCase || editType_ == etPassword)
        SetModified(true);
}

// --- focus --------------------------------------------------------------------------------------

void TDropDownTypedText::FocusIn(bool AutoSelect)
{
    if (!editable_)
        return;
    // Keeps the value as it was when the focus came in.
    oldString_ = Text();
    if (AutoSelect)
        SelectAll();
    else if (editType_ == etFloat || editType_ == etMoney)
        SelectBeforeDecimal();
}

void TDropDownTypedText::FocusOut()
{
    Operation op(*this);
    const bool decimal = editType_ == etFloat || editType_ == etMoney;
    if (precision_ > 0 && decimal && (!Text().isEmpty() || !allowNumericNullValue_)) {
        // Formatting on leaving is no edit, but SetFloatValue marks one, so both flags are saved
        // first. They are restored directly, because SetModified would give both the same value.
        const bool window = windowModified_;
        const bool modified = isModified_;
        SetFloatValue(TextToFloat());
        windowModified_ = window;
        isModified_ = modified;
    }
    if (editType_ == etNumeric && Text().isEmpty() && !allowNumericNullValue_)
        SetText(QStringLiteral("0"));
    // Reached with an empty text when the precision is not positive, as the first step has already
    // filled the others. An empty value stays empty when allowNumericNullValue_ permits it.
    if (decimal && Text().isEmpty() && !allowNumericNullValue_)
        SetFloatValue(0);
}
