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

// The separator's first place in the text (-1 for none) is the second or
// third character, not the last, with a digit on each side.
bool separatorInDatePlace(const QString& text, qsizetype at)
{
    const qsizetype p = at + 1;
    return p > 1 && p < 4 && p < text.size() && text[p - 2].isDigit() && text[p].isDigit();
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

// Whether the text needs its separators changed before it reads as a number
// with "." for its decimal point.
bool needsNormalising(const QString& text, bool financial, const TFormatSettings& fs)
{
    return (financial && text.contains(fs.ThousandSeparator))
           || (fs.DecimalSeparator != u'.' && text.contains(fs.DecimalSeparator));
}

QString normalisedNumber(const QString& text, bool financial, const TFormatSettings& fs)
{
    // The thousands separator is left out only where it groups digits, as
    // every reader of the grid's numbers does: "1.5" sorts as 1.5 in de_DE,
    // never as 15.
    if (financial) {
        const std::optional<platform::LocaleNumber> n = platform::ReadLocaleNumber(text, fs);
        return n ? n->plain : text;
    }
    QString number = text;
    if (fs.DecimalSeparator != u'.') {
        const qsizetype at = number.indexOf(fs.DecimalSeparator);
        if (at >= 0)
            number[at] = u'.';
    }
    return number;
}

int compareNumbers(QString& first, QString& second, const QString& prefix, const QString& suffix, bool financial,
                   const TFormatSettings& fs)
{
    const TSortNumber a = ReadSortNumber(first, prefix, suffix, financial, fs);
    const TSortNumber b = ReadSortNumber(second, prefix, suffix, financial, fs);
    return CompareSortNumbers(a, b);
}

TDateTime dateTimeOf(const QString& text)
{
    TDateTime value = 0;
    return !text.isEmpty() && ParseLocaleDateTime(text, value) ? value : 0;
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
    const qsizetype date = Text.indexOf(fs.DateSeparator);
    const qsizetype time = Text.indexOf(fs.TimeSeparator);
    facts.DateInPlace = separatorInDatePlace(Text, date);
    facts.TimeInPlace = separatorInDatePlace(Text, time);
    facts.HasDateSeparator = date >= 0;
    facts.HasTimeSeparator = time >= 0;
    return facts;
}

TSortNumber ReadSortNumber(QString& Text, const QString& Prefix, const QString& Suffix, bool Financial,
                           const TFormatSettings& fs)
{
    TSortNumber number;
    removeFirst(Text, Prefix);
    removeFirst(Text, Suffix);
    if (Text.isEmpty()) {
        number.Parsed = true;
        number.Empty = true;
        return number;
    }
    // most texts are read where they stand, without a copy
    QString changed;
    const bool change = needsNormalising(Text, Financial, fs);
    if (change)
        changed = normalisedNumber(Text, Financial, fs);
    const QStringView digits = change ? QStringView(changed) : QStringView(Text);
    number.Parsed = parseDecimal(digits, number.Value);
    if (!number.Parsed)
        number.Value = leadingDigits(digits);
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
    if (First.DateInPlace) {
        if (Second.HasDateSeparator)
            return First.HasTimeSeparator ? ssDateTime : ssDate;
    } else if (First.TimeInPlace && Second.HasTimeSeparator) {
        return ssTime;
    }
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
        return compareNumbers(First, Second, Prefix, Suffix, false, Format);
    case ssFinancial:
        return compareNumbers(First, Second, Prefix, Suffix, true, Format);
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
    const TSortNumber number = ReadSortNumber(stripped, Prefix, Suffix, false, Format);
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
