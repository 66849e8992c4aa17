/*
 * Judges single characters, searches and splits strings, and tells what kind of content a cell
 * text holds. Search results are positions counted from 1, with 0 for no match, so Qt's index is
 * raised by one. The locale queries and the character tests without a settings argument fetch the
 * format settings at each call; a loop can pass them in instead. Wide-encoded text is "|\"
 * followed by two characters for each original one, a layout that the encoder, the decoder and the
 * classifier must share.
 */
#include "grid/foundation/util/ExUtilText.h"

#include "grid/foundation/util/ExUtilCase.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/text/StringList.h"
#include "platform/core/text/SysUtils.h"


// Qt's isNumber takes in all Unicode number characters, so "²" passes as well as "0" to "9", here
// and in the tests built on it.
bool IsDigitChar(QChar c)
{
    return c.isNumber();
}

bool IsDigitOrMinus(QChar c)
{
    return IsDigitChar(c) || c == u'-';
}

bool IsFloatChar(QChar c, const TFormatSettings& Settings)
{
    return IsDigitChar(c) || c == Settings.ThousandSeparator || c == Settings.DecimalSeparator || c == u'e'
           || c == u'E';
}

bool IsSignedFloatChar(QChar c, const TFormatSettings& Settings)
{
    return IsFloatChar(c, Settings) || c == u'+' || c == u'-';
}

bool IsFloatChar(QChar c)
{
    return IsFloatChar(c, FormatSettings());
}

bool IsSignedFloatChar(QChar c)
{
    return IsSignedFloatChar(c, FormatSettings());
}

// Independent of the locale: the point is the only separator accepted. ExtractNumericText uses
// this to decide which characters right after a number stay.
bool IsNumberTextChar(QChar c)
{
    return IsDigitChar(c) || c == u'-' || c == u'.' || c == u'e' || c == u'E' || c == u'+';
}

bool IsWordDelimiter(QChar c)
{
    return c == u' ' || c == u'\'' || c == u',' || c == u'-' || c == u'.';
}

QChar LocaleTimeSeparator()
{
    return FormatSettings().TimeSeparator;
}

QChar LocaleDateSeparator()
{
    return FormatSettings().DateSeparator;
}

QChar LocaleThousandSeparator()
{
    return FormatSettings().ThousandSeparator;
}

QChar LocaleDecimalSeparator()
{
    return FormatSettings().DecimalSeparator;
}

QString LocaleShortDateFormat()
{
    return FormatSettings().ShortDateFormat;
}

QString LocaleLongTimeFormat()
{
    return FormatSettings().LongTimeFormat;
}

QString LocaleShortTimeFormat()
{
    return platform::ShortTimeFormat();
}

// Only Text is upper-cased, so Pattern must come in upper case or it will not be found.
int PosInUpperCase(const QString& Pattern, const QString& Text)
{
    // Qt finds an empty string at index 0, which would come out as a match at position 1.
    if (Pattern.isEmpty())
        return 0;
    return platform::UpperCaseSameLength(Text).indexOf(Pattern) + 1;
}

// Index is overwritten even without a match, then with 0; FindCharIndexVar leaves it as it was.
int FindSubstring(const QString& Sub, const QString& Text, int& Index)
{
    Index = Sub.isEmpty() ? 0 : Text.indexOf(Sub) + 1;
    return Index;
}

int FindWideSubstring(const QString& Sub, const QString& Text)
{
    return Sub.isEmpty() ? 0 : Text.indexOf(Sub) + 1;
}

int FindCharIndexVar(QChar Ch, const QString& Text, int& Index)
{
    const int found = CharIndexOf(Ch, Text);
    if (found > 0)
        Index = found;
    return found;
}

int CharIndexOf(QChar Ch, const QString& Text)
{
    return Text.indexOf(Ch) + 1;
}

int CountCharOccurrences(QChar Ch, const QString& Text)
{
    return static_cast<int>(Text.count(Ch));
}

// Cuts at the first delimiter: "a;b;c" with ";" returns "a" and leaves "b;c". Without a delimiter
// Text stays whole and the result is empty, as it also is when Text starts with the delimiter, so
// a loop must take the last piece from Text itself.
QString SplitOffBefore(QString& Text, const QString& Delimiter)
{
    const int p = Delimiter.isEmpty() ? -1 : Text.indexOf(Delimiter);
    if (p < 0)
        return QString();
    const QString before = Text.left(p);
    Text.remove(0, p + Delimiter.size());
    return before;
}

void FillWithChar(QString& Text, QChar Ch)
{
    Text.fill(Ch);
}

QString ConcatListItems(const TStringList& List)
{
    QString result;
    for (int i = 0; i < List.Count(); ++i)
        result += List[i];
    return result;
}

// All four edges belong to the rectangle.
bool CellInGridRect(int ACol, int ARow, const TGridRect& Cells)
{
    return ACol >= Cells.Left && ACol <= Cells.Right && ARow >= Cells.Top && ARow <= Cells.Bottom;
}

namespace {

// Names such as McDonald keep the capital after "Mc"; a trailing " I" or
// " II" is a Roman numeral that goes on in capitals.
bool capitaliseAfter(const QString& done, int index, int length)
{
    if (done == QStringLiteral("Mc"))
        return true;
    if (done.endsWith(QStringLiteral(" Mc")) && done.indexOf(QStringLiteral(" Mc")) == done.size() - 3)
        return true;
    // The index limit keeps longer words out: in "henry iii" the first "i" is at 6 and 9 - 3 = 6,
    // giving "Henry III", while in "henry ivan" 6 is below 7 and "Ivan" results.
    if (index >= length - 3)
        return done.endsWith(QStringLiteral(" I")) || done.endsWith(QStringLiteral(" II"));
    return false;
}

} // namespace

QString CapitalizeWords(const QString& Text)
{
    QString done;
    done.reserve(Text.size());
    bool capitaliseNext = true;
    for (int i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        if (IsWordDelimiter(c)) {
            done += c;
            capitaliseNext = true;
        } else if (capitaliseNext) {
            done += c.toUpper();
            capitaliseNext = false;
        } else {
            done += c.toLower();
        }
        // Tested after the character is appended, since the rule looks at the finished output:
        // once "Mc" stands there, the "d" of "mcdonald" becomes "D".
        if (capitaliseAfter(done, i, Text.size()))
            capitaliseNext = true;
    }
    return done;
}

namespace {

// A closing tag or an opening B, I or C tag ("<B", "<I", "<C", "</"), found
// in one pass over the text.
bool hasMarkupTag(const QString& Text)
{
    // The match is case-sensitive and looks at one character after "<", so "<BR>" counts and "<b>"
    // does not.
    const QChar* s = Text.constData();
    for (qsizetype i = 0; i + 1 < Text.size(); ++i) {
        if (s[i] != u'<')
            continue;
        const QChar next = s[i + 1];
        if (next == u'/' || next == u'B' || next == u'I' || next == u'C')
            return true;
    }
    return false;
}

bool startsWithPair(const QString& Text, char16_t First, char16_t Second)
{
    return Text.size() >= 2 && Text[0] == First && Text[1] == Second;
}

} // namespace

// The prefix tests come first and decide alone; the markup scan, which may read the whole text,
// runs last and only on request.
int ClassifyCellText(const QString& Text, bool DetectMarkup)
{
    if (Text.isEmpty())
        return ctPlain;
    if (Text[0] == u'=')
        return ctFormula;
    if (startsWithPair(Text, u'|', u'\\')) {
        // A wide-encoded formula: the first character is "=" and the high byte
        // of the next one is zero.
        const bool formula = Text.size() >= 5 && Text[3] == u'=' && Text[4].unicode() == 0;
        // Indexes 2 and 3 hold the high and low byte of the first character, index 4 the high byte
        // of the second. An encoded "=" alone has size 4 and so counts as ctWideEncoded.
        return formula ? ctFormula : ctWideEncoded;
    }
    if (startsWithPair(Text, u'{', u'\\'))
        return ctRichText;
    if (DetectMarkup && hasMarkupTag(Text))
        return ctMarkup;
    return ctPlain;
}

// The high byte goes first: U+20AC becomes U+0020, U+00AC.
QString EncodeWideCellText(const QString& Text)
{
    QString result = QStringLiteral("|\\");
    result.reserve(2 + 2 * Text.size());
    for (QChar c : Text) {
        result += QChar(char16_t(c.unicode() >> 8));
        result += QChar(char16_t(c.unicode() & 0xFF));
    }
    return result;
}

QString DecodeWideCellText(const QString& Text)
{
    if (!Text.startsWith(QStringLiteral("|\\")))
        return Text;
    QString result;
    // Stopping at i + 1 drops an unpaired last character instead of reading past the end.
    for (int i = 2; i + 1 < Text.size(); i += 2) {
        const unsigned code = unsigned(Text[i].unicode()) * 256u + Text[i + 1].unicode();
        result += QChar(char16_t(code & 0xFFFF));
    }
    return result;
}

// "R12C3" has its "C" at index 3, so "12" is the row and "3" the column, giving Point {3, 12}.
// Lower case is accepted, and Point is written only on success.
bool ParseRowColRef(const QString& Text, TPoint& Point)
{
    const QString s = platform::UpperCaseSameLength(Text);
    // Four characters is the shortest reference, "R1C1".
    if (s.size() < 4 || s[0] != u'R')
        return false;
    const int c = s.indexOf(u'C', 1);
    if (c < 0)
        return false;
    int row = 0;
    int col = 0;
    if (!TryStrToInt(s.mid(1, c - 1), row) || !TryStrToInt(s.mid(c + 1), col))
        return false;
    Point = TPoint{col, row};
    return true;
}

bool ContainsUrlScheme(const QString& Text)
{
    return Text.contains(QStringLiteral("://")) || Text.contains(QStringLiteral("mailto:"));
}

// Whatever stands before the marker goes with it, not just the scheme. "mailto:" is looked for
// only when "://" is absent, and both are matched in lower case as written.
void StripUrlScheme(QString& Text)
{
    int p = Text.indexOf(QStringLiteral("://"));
    if (p >= 0) {
        Text.remove(0, p + 3);
        return;
    }
    p = Text.indexOf(QStringLiteral("mailto:"));
    if (p >= 0)
        Text.remove(0, p + 7);
}
