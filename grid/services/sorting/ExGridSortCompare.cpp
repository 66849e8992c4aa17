#include "grid/services/sorting/ExGridSortCompare.h"

#include "grid/foundation/util/ExUtilDate.h"
#include "grid/foundation/util/ExUtilNumber.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/locale/NumberText.h"
#include "platform/core/text/SysUtils.h"

#include <cmath>

namespace {

using enum TSortStyle;

int sign(int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

template <typename T>
int compareValues(T a, T b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

// The text with the first occurrence of Part taken out; untouched (and not
// copied) when Part is empty or missing.
void removeFirst(QString& text, const QString& part)
{
    if (part.isEmpty())
        return;
    const qsizetype at = text.indexOf(part);
    if (at >= 0)
        text.remove(at, part.size());
}

// A number text with "." as its decimal point; blanks around are allowed.
bool parseDecimal(QStringView text, double& value)
{
    return ParseDecimalNumber(text, value) && std::isfinite(value);
}

// What a text that is no number still gives when the other one is: the
// digits it starts with.
double leadingDigits(QStringView text)
{
    double value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// Digits, a sign, "." and an exponent only, where "." is no thousands
// separator: what the one reader of numbers would read the same, taken the
// short way (most texts of a number column).
bool plainDecimalText(QStringView text, const TFormatSettings& fs)
{
    if (fs.ThousandSeparator == u'.')
        return false;
    for (const QChar c : text) {
        const bool plain = (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E';
        if (!plain)
            return false;
    }
    return true;
}

// The number the one reader of numbers reads, in the plain and the financial
// sort alike: the locale's own separators, digits of any script, the minus
// sign; never another value than the grid's Floats of the same text.
bool readSortValue(const QString& text, const TFormatSettings& fs, double& value)
{
    if (plainDecimalText(text, fs) && parseDecimal(text, value))
        return true;
    const std::optional<platform::LocaleNumber> n = platform::ReadShownNumber(text, fs);
    return n && parseDecimal(n->plain, value);
}

int compareNumbers(QString& first, QString& second, const QString& prefix, const QString& suffix,
                   const TFormatSettings& fs)
{
    const TSortNumber a = ReadSortNumber(first, prefix, suffix, fs);
    const TSortNumber b = ReadSortNumber(second, prefix, suffix, fs);
    return CompareSortNumbers(a, b);
}

// A date or a date and time, where the text cannot be a time of day: the
// reading every comparison of the column shares with its detection.
TDateTime dateTimeOf(const QString& text)
{
    TDateTime value = 0;
    return !text.isEmpty() && ParseLocaleDateNotTime(text, value) ? value : 0;
}

TDateTime timeOf(const QString& text)
{
    TDateTime value = 0;
    return ParseLocaleTime(text, value) ? value : 0;
}

} // namespace

bool IsSortNumber(const QString& Text, const TFormatSettings& Format)
{
    const int kind = DetectNumberKind(Text, Format);
    return kind == nkInteger || kind == nkFloat || kind == nkScientific;
}

TSortTextFacts SortTextFacts(const QString& Text, const TFormatSettings& fs)
{
    TSortTextFacts facts;
    facts.Number = IsSortNumber(Text, fs);
    // no date or time is written without its separator: most texts are
    // told apart without reading the locale's formats
    TDateTime value = 0;
    facts.Time = Text.contains(fs.TimeSeparator) && ParseLocaleTimeNotDate(Text, value);
    facts.Date = !facts.Time && Text.contains(fs.DateSeparator) && ParseLocaleDateTime(Text, value);
    return facts;
}

TSortNumber ReadSortNumber(QString& Text, const QString& Prefix, const QString& Suffix, const TFormatSettings& fs)
{
    TSortNumber number;
    removeFirst(Text, Prefix);
    removeFirst(Text, Suffix);
    if (Text.isEmpty()) {
        number.Parsed = true;
        number.Empty = true;
        return number;
    }
    number.Parsed = readSortValue(Text, fs, number.Value);
    if (!number.Parsed)
        number.Value = leadingDigits(Text);
    return number;
}

int CompareSortNumbers(const TSortNumber& First, const TSortNumber& Second)
{
    if (!First.Parsed && !Second.Parsed)
        return 0;
    return compareValues(First.Value, Second.Value);
}

TSortStyle DetectSortStyle(const QString& First, const QString& Second, bool FirstIsCheckBox, bool IgnoreCase,
                           const TFormatSettings& fs)
{
    return DetectSortStyle(SortTextFacts(First, fs), SortTextFacts(Second, fs), FirstIsCheckBox, IgnoreCase);
}

TSortStyle DetectSortStyle(const TSortTextFacts& First, const TSortTextFacts& Second, bool FirstIsCheckBox,
                           bool IgnoreCase)
{
    if (FirstIsCheckBox)
        return ssCheckBox;
    if (First.Number)
        return ssNumeric;
    if (First.Time && Second.Time)
        return ssTime;
    if (First.Date && Second.Date)
        return ssDateTime;
    return IgnoreCase ? ssAlphaNoCase : ssAlphabetic;
}

TSortStyle ResolveAlphaNumeric(TSortStyle Style, const QString& First, const QString& Second,
                               const TFormatSettings& Format)
{
    if (Style != ssAlphaNumeric && Style != ssAlphaNumericNoCase)
        return Style;
    return ResolveAlphaNumeric(Style, IsSortNumber(First, Format), IsSortNumber(Second, Format));
}

TSortStyle ResolveAlphaNumeric(TSortStyle Style, bool FirstIsNumber, bool SecondIsNumber)
{
    if (Style != ssAlphaNumeric && Style != ssAlphaNumericNoCase)
        return Style;
    if (FirstIsNumber && SecondIsNumber)
        return ssNumeric;
    return Style == ssAlphaNumeric ? ssAlphabetic : ssAlphaNoCase;
}

bool IsTextSortStyle(TSortStyle Style)
{
    switch (Style) {
    case ssAlphabetic:
    case ssAlphaCase:
    case ssNumeric:
    case ssFinancial:
    case ssDate:
    case ssDateTime:
    case ssTime:
    case ssAlphaNoCase:
    case ssShortDateEU:
    case ssShortDateUS:
    case ssAnsiAlphaCase:
    case ssAnsiAlphaNoCase:
    case ssAlphaNumeric:
    case ssAlphaNumericNoCase:
        return true;
    default:
        return false;
    }
}

int CompareSortTexts(TSortStyle Style, QString& First, QString& Second, const QString& Prefix,
                     const QString& Suffix, const TFormatSettings& Format)
{
    Style = ResolveAlphaNumeric(Style, First, Second, Format);
    switch (Style) {
    case ssNumeric:
    case ssFinancial:
        return compareNumbers(First, Second, Prefix, Suffix, Format);
    case ssDate:
    case ssDateTime:
        return compareValues(dateTimeOf(First), dateTimeOf(Second));
    case ssTime:
        return compareValues(timeOf(First), timeOf(Second));
    case ssShortDateEU:
        return compareValues(ParseDateDayFirst(First), ParseDateDayFirst(Second));
    case ssShortDateUS:
        return compareValues(ParseDateMonthFirst(First), ParseDateMonthFirst(Second));
    case ssAlphaNoCase:
        return sign(QString::compare(UpperCase(First), UpperCase(Second)));
    case ssAnsiAlphaCase:
        return sign(QString::localeAwareCompare(First, Second));
    case ssAnsiAlphaNoCase:
        return sign(AnsiCompareText(First, Second));
    default:
        return sign(QString::compare(First, Second));
    }
}

int ApplySortBlanks(int Result, const QString& First, const QString& Second, TSortDirection Direction,
                    TSortBlankPosition BlankPos)
{
    return ApplySortBlanks(Result, First.isEmpty(), Second.isEmpty(), Direction, BlankPos);
}

int ApplySortBlanks(int Result, bool FirstEmpty, bool SecondEmpty, TSortDirection Direction,
                    TSortBlankPosition BlankPos)
{
    if (FirstEmpty == SecondEmpty)
        return Result;
    // the blank's side in ascending order: last is "greater"
    int blankSide = BlankPos == blLast ? 1 : -1;
    if (Direction == sdDescending)
        blankSide = -blankSide;
    return FirstEmpty ? blankSide : -blankSide;
}

void TSortKey::readNumber(const QString& Prefix, const QString& Suffix, const TFormatSettings& Format)
{
    QString stripped = Text;
    const TSortNumber number = ReadSortNumber(stripped, Prefix, Suffix, Format);
    NumberValue = number.Value;
    NumberParsed = number.Parsed;
    NumberEmpty = number.Empty;
    HasNumber = true;
}

const QString& TSortKey::UpperText()
{
    if (!HasUpper) {
        Upper = UpperCase(Text);
        HasUpper = true;
    }
    return Upper;
}
