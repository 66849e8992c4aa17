/*
 * Checks text helpers by running them on fixed inputs and comparing with written-out results,
 * mostly from tables of cases. Helpers that depend on the locale read the current format settings,
 * so a test of them first puts a ScopedFormatSettings in place as a named local, which lasts to
 * the end of the test. The loops use EXPECT rather than ASSERT and print the input, so that one
 * wrong row neither hides the rows after it nor goes unnamed. Searches count positions from 1 and
 * answer 0 for a miss.
 */
#include "grid/foundation/util/ExUtilText.h"

#include "platform/core/text/StringList.h"
#include "tests/grid/foundation/util/ExUtilTestLocale.h"

#include <gtest/gtest.h>

namespace {

TEST(CharacterClasses, AnswerForTheirCharacters)
{
    platform::ScopedFormatSettings locale(gridtest::GermanStyle());
    struct Case {
        char16_t c;
        bool digit, digitOrMinus, floatChar, signedFloat, numberText, delimiter;
    };
    // The two separators differ in the last columns: number text takes "." although it groups
    // thousands here, and refuses "," although it is the decimal separator. Swapping the locale
    // would change what these rows must say.
    const Case cases[] = {
        {u'7', true, true, true, true, true, false},
        {u'\u0663', true, true, true, true, true, false}, // Arabic-Indic three
        {u'\u00BD', true, true, true, true, true, false}, // one half: a number character
        {u'-', false, true, false, true, true, true},
        {u'+', false, false, false, true, true, false},
        {u',', false, false, true, true, false, true},   // decimal separator here
        {u'.', false, false, true, true, true, true},    // thousand separator here
        {u'E', false, false, true, true, true, false},
        {u'\'', false, false, false, false, false, true},
        {u' ', false, false, false, false, false, true},
        {u'x', false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        const QChar ch(c.c);
        EXPECT_EQ(IsDigitChar(ch), c.digit) << int(c.c);
        EXPECT_EQ(IsDigitOrMinus(ch), c.digitOrMinus) << int(c.c);
        EXPECT_EQ(IsFloatChar(ch), c.floatChar) << int(c.c);
        EXPECT_EQ(IsSignedFloatChar(ch), c.signedFloat) << int(c.c);
        EXPECT_EQ(IsNumberTextChar(ch), c.numberText) << int(c.c);
        EXPECT_EQ(IsWordDelimiter(ch), c.delimiter) << int(c.c);
    }
}

TEST(LocaleAccessors, ReadTheCurrentSettings)
{
    platform::ScopedFormatSettings locale(gridtest::GermanStyle());
    EXPECT_EQ(LocaleDecimalSeparator(), u',');
    EXPECT_EQ(LocaleThousandSeparator(), u'.');
    EXPECT_EQ(LocaleDateSeparator(), u'.');
    EXPECT_EQ(LocaleTimeSeparator(), u':');
    EXPECT_EQ(LocaleShortDateFormat(), "dd.mm.yyyy");
    EXPECT_EQ(LocaleLongTimeFormat(), "hh:nn:ss");
    // Derived from the long format set above: "hh:nn:ss" without its seconds and the separator
    // before them.
    EXPECT_EQ(LocaleShortTimeFormat(), "hh:nn");
}

TEST(LocaleAccessors, TheShortTimeFormatDropsOnlyTheSeconds)
{
    // The AMPM marker stands after the seconds, so cutting the format off at the seconds would
    // lose it.
    platform::ScopedFormatSettings locale(
        TFormatSettings{u'.', u',', u'/', u':', QStringLiteral("m/d/yyyy"), QStringLiteral("h:nn:ss AMPM")});
    EXPECT_EQ(LocaleShortTimeFormat(), "h:nn AMPM");
}

TEST(SmallTextRoutines, FindCountAndSplit)
{
    EXPECT_EQ(PosInUpperCase("<BLI", "a<bli>"), 2);
    EXPECT_EQ(PosInUpperCase("<CONTROL", "none"), 0);
    // Full upper-casing would turn the sharp s into "SS" and give a match at 1. It must stay one
    // character, so the match is the "ss" at 2.
    EXPECT_EQ(PosInUpperCase("SS", QString::fromUtf8("\xC3\x9F" "ss")), 2); // sharp s keeps positions

    // Starts at a value no search here returns, so that the 0 written on a miss is seen.
    int index = 99;
    EXPECT_EQ(FindSubstring("lo", "hello", index), 4);
    EXPECT_EQ(index, 4);
    EXPECT_EQ(FindSubstring("x", "hello", index), 0);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(FindWideSubstring("", "hello"), 0);
    EXPECT_EQ(FindWideSubstring("l", "hello"), 3);

    // Unlike FindSubstring, a miss here leaves the caller's index as it was.
    index = 42;
    EXPECT_EQ(FindCharIndexVar(u'z', "abc", index), 0);
    EXPECT_EQ(index, 42);
    EXPECT_EQ(FindCharIndexVar(u'c', "abc", index), 3);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(CharIndexOf(u'a', "abca"), 1);
    EXPECT_EQ(CountCharOccurrences(u'a', "abca"), 2);

    // The cut is at the first separator, which is dropped; the later "=" stays in the source. With
    // no separator the result is empty and the source keeps its text.
    QString source = "key=value=x";
    EXPECT_EQ(SplitOffBefore(source, "="), "key");
    EXPECT_EQ(source, "value=x");
    EXPECT_EQ(SplitOffBefore(source, ";"), "");
    EXPECT_EQ(source, "value=x");

    QString secret = "abc";
    FillWithChar(secret, u'*');
    EXPECT_EQ(secret, "***");

    TStringList list;
    list.Add("a");
    list.Add("bc");
    EXPECT_EQ(ConcatListItems(list), "abc");
}

TEST(SmallTextRoutines, CellInGridRectIncludesTheBounds)
{
    // Left, top, right, bottom: columns 1 to 3, rows 2 to 4. Cell (2,1) fails on its row and would
    // pass if column and row were mixed up.
    const TGridRect cells{1, 2, 3, 4};
    EXPECT_TRUE(CellInGridRect(1, 2, cells));
    EXPECT_TRUE(CellInGridRect(3, 4, cells));
    EXPECT_FALSE(CellInGridRect(4, 4, cells));
    EXPECT_FALSE(CellInGridRect(2, 1, cells));
}

TEST(CapitalizeWords, CapitalisesWordsNamesAndNumerals)
{
    // "iii" becomes a numeral but "viii" is treated as a plain word, and "ian" shows that a
    // leading "i" alone makes no numeral.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"john smith", "John Smith"},
        {"JOHN SMITH", "John Smith"},
        {"o'neil-smith", "O'Neil-Smith"},
        {"mcdonald", "McDonald"},
        {"ronald mcdonald", "Ronald McDonald"},
        {"john smith iii", "John Smith III"},
        {"henry viii", "Henry Viii"},
        {"louis i", "Louis I"},
        {"ian is here", "Ian Is Here"},
        {"a.b,c", "A.B,C"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(CapitalizeWords(text), QString(expected)) << text;
}

TEST(ClassifyCellText, TellsFormulaWideRichMarkupAndPlain)
{
    // A formula stays a formula when wide-encoded, so the classifier has to look behind the prefix
    // before it answers ctWideEncoded.
    const QString wideFormula = EncodeWideCellText("=A1");
    struct Case {
        QString text;
        bool detectMarkup;
        int kind;
    };
    // In the markup rows a "<" is followed directly by a capital letter or "/"; a closing ">" is
    // not needed. "<b>lower" has neither and stays plain, as does any tag when detection is off.
    const Case cases[] = {
        {"", true, ctPlain},
        {"=SUM(A1)", false, ctFormula},
        {wideFormula, false, ctFormula},
        {EncodeWideCellText(QString::fromUtf8("\xE2\x82\xAC")), false, ctWideEncoded},
        {"|\\", false, ctWideEncoded},
        {"{\\rtf1 x}", false, ctRichText},
        {"<B>bold</B>", true, ctMarkup},
        {"a<Control>", true, ctMarkup},
        {"<b>lower case</b", true, ctMarkup},
        {"<b>lower", true, ctPlain},
        {"1 < 2 <I>x", true, ctMarkup},
        {"<<C", true, ctMarkup},
        {"a <b <i x<", true, ctPlain},
        {"<B>bold</B>", false, ctPlain},
        {"plain", true, ctPlain},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyCellText(c.text, c.detectMarkup), c.kind) << c.text.toStdString();
}

TEST(WideCellText, RoundTripsCharactersBeyondOneByte)
{
    const QString text = QString::fromUtf8("a\xE2\x82\xAC\xC3\xA9");
    const QString encoded = EncodeWideCellText(text);
    // Two prefix characters, then two per UTF-16 unit, high byte first: three units give 8, and
    // the euro sign U+20AC becomes 0x20, 0xAC. An ASSERT, because the indexing below needs that
    // length.
    ASSERT_EQ(encoded.size(), 2 + 2 * text.size());
    EXPECT_TRUE(encoded.startsWith("|\\"));
    EXPECT_EQ(encoded[2].unicode(), 0x00);
    EXPECT_EQ(encoded[3].unicode(), u'a');
    EXPECT_EQ(encoded[4].unicode(), 0x20);
    EXPECT_EQ(encoded[5].unicode(), 0xAC);
    EXPECT_EQ(DecodeWideCellText(encoded), text);

    EXPECT_EQ(DecodeWideCellText("plain"), "plain");
    EXPECT_EQ(DecodeWideCellText(encoded + u'x'), text); // odd last character ignored
}

TEST(ParseRowColRef, ReadsRowThenColumn)
{
    struct Case {
        const char* text;
        bool ok;
        TPoint point;
    };
    // The text names the row first, but the point holds the column in X: "r3c7" gives {7, 3}.
    const Case cases[] = {
        {"r3c7", true, {7, 3}}, {"R12C1", true, {1, 12}}, {"R3", false, {}},
        {"RxC1", false, {}},    {"R1C", false, {}},       {"A1C1", false, {}},
        {"R1X1", false, {}},
    };
    for (const Case& c : cases) {
        TPoint point{-1, -1};
        EXPECT_EQ(ParseRowColRef(c.text, point), c.ok) << c.text;
        // The point is compared only after success; what a failed parse leaves in it is not fixed
        // here.
        if (c.ok) {
            EXPECT_EQ(point, c.point) << c.text;
        }
    }
}

TEST(UrlScheme, DetectsAndStripsSchemes)
{
    EXPECT_TRUE(ContainsUrlScheme("http://x"));
    EXPECT_TRUE(ContainsUrlScheme("mailto:a@b"));
    EXPECT_FALSE(ContainsUrlScheme("www.x.com"));

    const std::pair<const char*, const char*> cases[] = {
        {"http://www.x.com", "www.x.com"},
        {"see mailto:a@b", "a@b"},
        {"mailto:x http://y", "y"},
        {"plain", "plain"},
    };
    for (const auto& [text, expected] : cases) {
        QString s = text;
        StripUrlScheme(s);
        EXPECT_EQ(s, QString(expected)) << text;
    }
}

} // namespace
