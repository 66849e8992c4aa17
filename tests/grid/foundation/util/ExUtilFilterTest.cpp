#include "grid/foundation/util/ExUtilFilter.h"

#include "platform/core/locale/FormatSettings.h"
#include "tests/grid/foundation/util/ExUtilTestLocale.h"

#include <QtCore/QLocale>

#include <gtest/gtest.h>

namespace {

struct FilterCase {
    const char* condition;
    const char* text;
    bool caseSensitive;
    bool expected;
};

void expectAll(std::initializer_list<FilterCase> cases)
{
    for (const FilterCase& c : cases)
        EXPECT_EQ(EvaluateFilterCondition(c.condition, c.text, c.caseSensitive), c.expected)
            << "'" << c.condition << "' on '" << c.text << "'" << (c.caseSensitive ? " (case)" : "");
}

TEST(FilterCondition, ComparesNumbersDatesAndTexts)
{
    platform::ScopedFormatSettings locale(gridtest::EnglishDayFirst());
    expectAll({
        {">5&<10", "7", false, true},
        {">5&<10", "12", false, false},
        {">5", "5", false, false},
        {">=5", "5", false, true},
        {"<=5", "5", false, true},
        {"< 5", "4", false, true},
        {">1,000", "1,500.5", false, true},
        {">9", "10", false, true},                 // by number, not by text
        {">01/02/2021", "15/01/2021", false, false}, // by date, not by text
        {">01/02/2021", "15/02/2021", false, true},
        {">b", "c", true, true},
        {">b", "a", true, false},
        {">=\"b c\"", "b c", true, true},
        // every minus is a minus; a dash makes a text, never a positive number
        {"=12", "12", false, true},
        {"<0", "\uFF0D\uFF11\uFF12", false, true},
        {"<0", "\uFE6312", false, true},
        {"<0", "\u221212", false, true},
        {"=12", "\u201312", false, false},
        {"=12", "\u201412", false, false},
        {"=12", "\u201012", false, false},
    });
}

// What users met: times compared as texts, so that in en_US
// ">12:00:00 PM" passed "1:00:00 AM" and in ko_KR "오후 12:00:00" passed
// nothing. Times compare as times of day when both sides read as times.
TEST(FilterCondition, TimesCompareAsTimesInTheirLocale)
{
    const struct {
        const char* locale;
        const char* condition;
        const char* text;
        bool expected;
    } cases[] = {
        {"en_US", ">12:00:00 PM", "1:00:00 AM", false},
        {"en_US", ">12:00:00 PM", "1:00:00 PM", true},
        {"en_US", "<1:00 PM", "11:30 AM", true},
        {"en_US", "<1:00 PM", "2:00 PM", false},
        {"ko_KR", ">\uC624\uD6C4 12:00:00", "\uC624\uD6C4 1:00:00", true},
        {"ko_KR", ">\uC624\uD6C4 12:00:00", "\uC624\uC804 11:00:00", false},
        {"ja_JP", ">12:00:00", "1:00:00", false},
        {"ja_JP", ">9:00:00", "13:00:00", true},
        {"de_DE", ">=9:00:00", "10:15:00", true},
        {"de_DE", "<9:00", "10:15", false},
    };
    for (const auto& c : cases) {
        const platform::ScopedFormatSettings locale(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(c.locale))));
        const QString condition = QString::fromUtf8(c.condition);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(EvaluateFilterCondition(condition, text, false), c.expected) << c.locale << " '" << c.condition << "' on '" << c.text << "'";
        EXPECT_EQ(TCompiledFilterCondition(condition, false).Matches(text), c.expected) << c.locale << " '" << c.condition << "' on '" << c.text << "'";
    }
}

TEST(FilterCondition, MatchesPatterns)
{
    platform::ScopedFormatSettings locale(gridtest::EnglishDayFirst());
    expectAll({
        {"a*", "ABC", false, true},
        {"a*", "ABC", true, false},
        {"a*", "a", true, true},
        {"*c", "abc", true, true},
        {"a*c", "abbbc", true, true},
        {"a*c", "abcd", true, false},
        {"a?c", "abc", true, true},
        {"a?c", "ac", true, false},
        {"!a*", "abc", false, false},
        {"!a*", "xbc", false, true},
        {"=x", "x", true, true},
        {"=x", "X", false, true},
        {"=x", "X", true, false},
        {"=x", "xy", false, false},
        {"", "", false, true},
        {"", "a", false, false},
        {"\"a b\"", "a b", true, true},
        {"a b", "ab", true, true},
        {"\"a&b\"", "a&b", true, true},
    });
}

// An accented letter typed as one character (é) or as the letter and its
// combining accent (e and U+0301) is one character to a condition, with or
// without the case.
TEST(FilterCondition, EitherFormOfAnAccentedLetterMatches)
{
    platform::ScopedFormatSettings locale(gridtest::EnglishDayFirst());
    expectAll({
        {"caf\u00E9", "cafe\u0301", true, true},
        {"cafe\u0301", "caf\u00E9", true, true},
        {"CAF\u00C9", "cafe\u0301", false, true},
        {"CAF\u00C9", "cafe\u0301", true, false},
        {"caf?", "cafe\u0301", true, true},
        {"caf?", "cafe", true, true},
        {"cafe", "cafe\u0301", true, false},
        {"<>caf\u00E9", "cafe\u0301", false, false},
        {"=caf\u00E9*", "cafe\u0301s", true, true},
        {"\"caf\u00E9 au lait\"", "cafe\u0301 au lait", true, true},
    });
}

TEST(FilterCondition, CombinesTermsLeftToRightWithoutPrecedence)
{
    platform::ScopedFormatSettings locale(gridtest::EnglishDayFirst());
    expectAll({
        {"x;y;z", "y", true, true},
        {"x;y;z", "w", true, false},
        {"x^y", "y", true, true},
        {"x|y", "x", true, true},
        {"x|y&z", "x", true, false}, // (x or y) and z
        {"a*&*c", "abc", true, true},
        {"a*&*d", "abc", true, false},
        {"(x|y)&*y*", "y", true, true},
        {"(x|y)&*z*", "y", true, false},
        {"z|(x|y)", "y", true, true},
        {"(x|y)", "q", true, false},
    });
}

TEST(FilterCondition, EndsOnAGroupWithoutItsClosingParenthesis)
{
    platform::ScopedFormatSettings locale(gridtest::EnglishDayFirst());
    expectAll({
        {"(x|y", "y", true, true},
        {"(x|y", "z", true, false},
        {"a|((b", "b", true, true},
        {"(", "", true, true},
    });
}

TEST(FilterPattern, WithoutUpperCasingComparesAsWritten)
{
    EXPECT_TRUE(MatchFilterPattern("a*", "abc"));
    EXPECT_FALSE(MatchFilterPattern("A*", "abc"));
    EXPECT_TRUE(MatchFilterTerm("A*", "abc", false));
    EXPECT_TRUE(MatchFilterPattern("*", ""));
    EXPECT_FALSE(MatchFilterPattern("?", ""));
}

// Patterns of literals with asterisks at their ends take shortcuts; they
// must agree with the walk on every value.
TEST(FilterPattern, ShortcutsAgreeWithThePatternWalk)
{
    const char* patterns[] = {"", "*", "**", "ab", "ab*", "*ab", "*ab*", "**ab**", "a*b", "*a*b*", "a?", "!ab*"};
    const char* values[] = {"", "a", "b", "ab", "xab", "abx", "xabx", "aab", "ba"};
    for (const char* pattern : patterns)
        for (const char* value : values)
            EXPECT_EQ(MatchFilterPattern(pattern, value), MatchWildcardPattern(pattern, value))
                << "'" << pattern << "' on '" << value << "'";
}

// One compiled condition tested on many texts must give, text by text, what
// reading it afresh gives: nothing a text read as may stick to the next.
TEST(FilterCondition, ACompiledConditionServesManyTexts)
{
    platform::ScopedFormatSettings locale(gridtest::EnglishDayFirst());
    const char* conditions[] = {">5&<10", ">01/02/2021", "a*|(b*&*c)", "!x*", ">=\"b c\"", "(x|y"};
    const char* texts[] = {"7", "15/02/2021", "12", "abc", "bxc", "xy", "b c", "", "y"};
    for (const char* condition : conditions) {
        for (const bool caseSensitive : {false, true}) {
            const TCompiledFilterCondition compiled(condition, caseSensitive);
            for (const char* text : texts)
                EXPECT_EQ(compiled.Matches(text), EvaluateFilterCondition(condition, text, caseSensitive))
                    << "'" << condition << "' on '" << text << "'";
        }
    }
    const TCompiledFilterCondition range(">5&<10", false);
    EXPECT_TRUE(range.Matches("7"));
    EXPECT_FALSE(range.Matches("15/02/2021"));
    EXPECT_TRUE(range.Matches("9.5"));
}

} // namespace

namespace {

TEST(FilterPattern, ManyAsterisksStayFast)
{
    const QString value = QString(400, u'a') + u'c';
    EXPECT_FALSE(MatchFilterPattern("*a*a*a*a*a*a*a*a*a*a*b", value));
    EXPECT_TRUE(MatchFilterPattern("*a*a*a*a*a*a*a*a*a*a*c", value));

    // Every asterisk against every position of a long text: each tail of the
    // text is tried once per pattern position, not once per way of reaching it.
    QString pattern;
    for (int i = 0; i < 1000; ++i)
        pattern += QStringLiteral("*a");
    const QString text(1000, u'a');
    EXPECT_TRUE(MatchFilterPattern(pattern, text));
    EXPECT_FALSE(MatchFilterPattern(pattern + u'b', text));
    EXPECT_TRUE(MatchFilterPattern(u'!' + pattern + u'b', text));
    EXPECT_FALSE(MatchFilterPattern(pattern, text.left(999)));
}

} // namespace

namespace {

TEST(FilterCondition, DeeplyNestedGroupsTakeNeitherStackNorACopyPerLevel)
{
    // 100000 levels held a copy of the rest of the text each: gigabytes.
    const QString nested = QString(100000, u'(') + QStringLiteral("abc");
    EXPECT_TRUE(EvaluateFilterCondition(nested, "abc", false));
    EXPECT_FALSE(EvaluateFilterCondition(nested, "abd", false));
    EXPECT_TRUE(EvaluateFilterCondition(nested + QString(100000, u')'), "ABC", false));
}

} // namespace
