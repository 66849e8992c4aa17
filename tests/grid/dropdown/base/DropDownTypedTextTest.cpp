/*
 * Checks the typed-text rules of a drop-down on its model alone, with no window: which characters,
 * keys, pastes and writes change the text, where the caret ends and which events are raised. Tests
 * typically put the model into a known state through the fixture's make, call it, and read back
 * the edit text, caret and selection. The edit text includes prefix and suffix, while the value
 * leaves them out. Sign, prefix, suffix and similar settings are not touched by make, so they stay
 * until a test changes them.
 */
#include "grid/dropdown/base/DropDownTypedText.h"

#include "platform/core/locale/FormatSettings.h"
#include "tests/grid/foundation/util/ExUtilTestLocale.h"

#include <gtest/gtest.h>

#include <QtCore/QLocale>

namespace {

class TypedText : public ::testing::Test {
protected:
    // A model of the given type holding the edit text with the caret at Caret
    // and Length characters selected after it.
    TDropDownTypedText& make(TDropDownEditType Type, const QString& EditText, int Caret, int Length = 0,
                             int Precision = 0)
    {
        // The Store functions are used because SetEditType and SetPrecision rewrite the value, as
        // a later test shows. A case such as 1,23 in a money edit has to arrive exactly as
        // written.
        t.StoreEditType(Type);
        t.StorePrecision(Precision);
        t.Sync(EditText, Caret, Caret, false);
        t.SetSelection(Caret, Length);
        return t;
    }

    // Declared before the model, so the separators the tests expect are in force for its whole
    // life.
    platform::ScopedFormatSettings settings{gridtest::EnglishDayFirst()};
    TDropDownTypedText t;
};

// One typed character: the text, caret and number of selected characters before it, and the text
// and caret after it.
struct CharCase {
    const char* name;
    TDropDownEditType type;
    int precision;
    bool isSigned;
    const char* text;
    int caret;
    int selected;
    char16_t typed;
    const char* expected;
    int expectedCaret;
};

// With two decimals, a digit at position 4 of 12.50 overwrites the 0, but at 5 nothing is left to
// overwrite and it is dropped. In a signed float a minus works from any caret position: it goes in
// front of 12 and the caret moves from 2 to 3 with the text.
TEST_F(TypedText, CharacterRulesByEditType)
{
    // A money value takes a point only behind a complete group, so 1,234 accepts it and 1,23 does
    // not. A 5 typed after 1,234 moves the separator and gives 12,345 with the caret at 6.
    // Full-width, small and mathematical minus signs count as a minus; an en dash does not.
    const CharCase cases[] = {
        {"float: digit in full decimals overwrites", etFloat, 2, false, "12.50", 4, 0, u'7', "12.57", 5},
        {"float: digit after full decimals dropped", etFloat, 2, false, "12.50", 5, 0, u'7', "12.50", 5},
        {"float: point jumps behind the point", etFloat, 2, false, "12.50", 1, 0, u'.', "12.50", 3},
        {"float: point into empty value", etFloat, 2, false, "", 0, 0, u'.', "0.", 2},
        {"float: letter dropped", etFloat, 2, false, "12", 2, 0, u'a', "12", 2},
        {"float: minus dropped unsigned", etFloat, 2, false, "12", 2, 0, u'-', "12", 2},
        {"float: minus toggles signed", etFloat, 2, true, "12", 2, 0, u'-', "-12", 3},
        {"float: minus toggles back", etFloat, 2, true, "-12", 3, 0, u'-', "12", 2},
        {"float: full-width minus toggles", etFloat, 2, true, "12", 2, 0, u'\uFF0D', "-12", 3},
        {"float: small minus toggles", etFloat, 2, true, "12", 2, 0, u'\uFE63', "-12", 3},
        {"float: minus sign toggles back", etFloat, 2, true, "-12", 3, 0, u'\u2212', "12", 2},
        {"float: en dash dropped", etFloat, 2, true, "12", 2, 0, u'\u2013', "12", 2},
        {"float: thousands separator too close", etFloat, 2, false, "1,23", 4, 0, u',', "1,23", 4},
        {"money: point after whole group", etMoney, 2, false, "1,234", 5, 0, u'.', "1,234.", 6},
        {"money: point after broken group", etMoney, 2, false, "1,23", 4, 0, u'.', "1,23", 4},
        {"money: point with all selected", etMoney, 2, false, "1,234.00", 0, 8, u'.', "0.00", 2},
        {"money: digit regroups", etMoney, 2, false, "1,234", 5, 0, u'5', "12,345", 6},
        {"money: letter dropped", etMoney, 2, false, "12", 2, 0, u'x', "12", 2},
        {"numeric: minus dropped unsigned", etNumeric, 0, false, "12", 1, 0, u'-', "12", 1},
        {"numeric: minus over the whole value", etNumeric, 0, true, "12", 0, 2, u'-', "-", 1},
        {"numeric: minus sign over the whole value", etNumeric, 0, true, "12", 0, 2, u'\u2212', "-", 1},
        {"numeric: minus sign dropped unsigned", etNumeric, 0, false, "12", 1, 0, u'\u2212', "12", 1},
        {"numeric: letter dropped", etNumeric, 0, false, "12", 2, 0, u'a', "12", 2},
        {"numeric: digit typed", etNumeric, 0, false, "12", 1, 0, u'5', "152", 2},
        {"range: comma after a dash dropped", etRange, 0, false, "1-", 2, 0, u',', "1-", 2},
        {"range: comma after a number", etRange, 0, false, "1-5", 3, 0, u',', "1-5,", 4},
        {"range: separator before a separator", etRange, 0, false, "15;", 2, 0, u'-', "15;", 2},
        {"range: letter dropped", etRange, 0, false, "1", 1, 0, u'x', "1", 1},
        {"hex: hex letter", etHex, 0, false, "A", 1, 0, u'f', "Af", 2},
        {"hex: other letter dropped", etHex, 0, false, "A", 1, 0, u'g', "A", 1},
        {"upper case", etUppercase, 0, false, "A", 1, 0, u'b', "AB", 2},
        {"lower case", etLowerCase, 0, false, "a", 1, 0, u'B', "ab", 2},
        {"mixed case", etMixedCase, 0, false, "new", 3, 0, u' ', "New ", 4},
        {"alphanumeric: dash dropped", etAlphaNumeric, 0, false, "a1", 2, 0, u'-', "a1", 2},
        {"string replaces the selection", etString, 0, false, "abc", 1, 1, u'x', "axc", 2},
        {"backspace", etString, 0, false, "abc", 2, 0, u'\b', "ac", 1},
    };
    for (const CharCase& c : cases) {
        // Set in each round because make leaves the sign setting as the previous case had it.
        t.SetSigned(c.isSigned);
        make(c.type, QString::fromUtf8(c.text), c.caret, c.selected, c.precision);
        t.Char(QChar(c.typed), false, false);
        EXPECT_EQ(t.EditText(), QString::fromUtf8(c.expected)) << c.name;
        EXPECT_EQ(t.Cursor(), c.expectedCaret) << c.name;
        // No selection may remain, including in the cases that start with one.
        EXPECT_EQ(t.SelLength(), 0) << c.name;
    }
}

TEST_F(TypedText, MoneyDigitsGroupAsTheyAreTyped)
{
    make(etMoney, QString(), 0, 0, 2);
    int changes = 0;
    // Hooked up after make, so preparing the model is not counted.
    t.OnChange = [&] { ++changes; };
    for (char16_t digit = u'1'; digit <= u'7'; ++digit)
        t.Char(QChar(digit), false, false);
    EXPECT_EQ(t.EditText(), "1,234,567");
    EXPECT_EQ(t.Cursor(), 9);
    EXPECT_EQ(changes, 7) << "one change per digit; the regrouping itself is silent";
}

TEST_F(TypedText, SignToggleKeepsPrefixAndSuffix)
{
    t.SetPrefix("$");
    t.SetSuffix("USD");
    t.SetSigned(true);
    // The caret stands between the two digits. The sign goes behind the prefix, at index 1 and not
    // at 0, and the caret shifts by one with the text; the second minus undoes both.
    make(etNumeric, "$12USD", 2);
    t.Char(u'-', false, false);
    EXPECT_EQ(t.EditText(), "$-12USD");
    EXPECT_EQ(t.Cursor(), 3);
    t.Char(u'-', false, false);
    EXPECT_EQ(t.EditText(), "$12USD");
    EXPECT_EQ(t.Cursor(), 2);
}

TEST_F(TypedText, RangeSeparatorRightAfterThePrefixIsDropped)
{
    t.SetPrefix("R");
    // The caret is behind the R, where no number precedes it, so the comma is dropped as at the
    // start of a range. At position 2 it follows the 1 and is accepted.
    make(etRange, "R1", 1);
    t.Char(u',', false, false);
    EXPECT_EQ(t.EditText(), "R1");
    t.SetSelection(2, 0);
    t.Char(u',', false, false);
    EXPECT_EQ(t.EditText(), "R1,");
}

TEST_F(TypedText, WritingTextFormatsByType)
{
    // Writing a text formats it, unlike typing: hex letters become capitals, an empty hex or
    // numeric value becomes 0, and 1,234.5 in a float loses its thousands separator and gains a
    // decimal. The word Error is kept as it is.
    const struct {
        TDropDownEditType type;
        int precision;
        const char* written;
        const char* shown;
    } cases[] = {
        {etHex, 0, "ff", "FF"},     {etHex, 0, "", "0"},         {etNumeric, 0, "", "0"},
        {etFloat, 2, "3", "3.00"},  {etFloat, 2, "Error", "Error"}, {etMoney, 2, "1234567.5", "1,234,567.50"},
        {etString, 0, "", ""},      {etFloat, 2, "1,234.5", "1234.50"},
    };
    for (const auto& c : cases) {
        make(c.type, QString(), 0, 0, c.precision);
        t.SetText(QString::fromUtf8(c.written));
        EXPECT_EQ(t.EditText(), QString::fromUtf8(c.shown)) << c.written;
        // A written text becomes the new starting point: the old text follows it and the model
        // does not count as modified.
        EXPECT_EQ(t.OldText(), QString::fromUtf8(c.shown)) << c.written;
        EXPECT_FALSE(t.IsModified());
    }
    make(etFloat, QString(), 0, 0, 2);
    t.SetText("Error");
    // The word stays visible in the edit, but as a number it reads as zero.
    EXPECT_EQ(t.TextToFloat(), 0.0);
}

// A string drop-down's value as a number is read as every typed drop-down
// reads one (the one reader of a number a person wrote), so what the
// drop-down writes of a number in the user's locale reads back as that
// number. What users met: de_DE "12,5" and ja_JP "１２．５" read as 0.
TEST_F(TypedText, AStringDropDownReadsItsNumberAsAPersonWroteIt)
{
    const struct {
        const char* locale;
        const char* text;
        double value;
    } cases[] = {
        {"de_DE", "12,5", 12.5},      {"de_DE", "1.234,5", 1234.5},
        {"ja_JP", "\uff11\uff12\uff0e\uff15", 12.5}, {"en_US", "2.5\u00a0", 2.5},
        {"en_US", "(2.5)", -2.5},     {"en_US", "2,5x", 0.0},
    };
    for (const auto& c : cases) {
        // Replaces the fixture's settings for one round only and must be in place before the value
        // is read. In de_DE the comma is the decimal sign, so 1.234,5 is 1234.5.
        const platform::ScopedFormatSettings locale(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(c.locale))));
        make(etString, QString::fromUtf8(c.text), 0);
        EXPECT_EQ(t.TextToFloat(), c.value) << c.locale << " " << c.text;
    }
}

TEST_F(TypedText, PrefixAndSuffixKeepTheCaretOnTheValue)
{
    t.SetPrefix("$");
    t.SetSuffix("USD");
    make(etString, QString(), 0);
    t.SetText("12");
    EXPECT_EQ(t.EditText(), "$12USD");
    EXPECT_EQ(t.Text(), "12");
    int calls = 0;
    // Stands in for the edit's own key handling and counts how often the model lets a key through
    // to it.
    const auto inherited = [&](Word&) { ++calls; };
    // The value in $12USD lies between 1 and 3. Delete at 3 is swallowed because it would remove
    // the first letter of the suffix; Left from 3 stays inside the value and is applied.
    const struct {
        Word key;
        int from;
        int caret;
        TDropDownTypedText::KeyResult result;
    } keys[] = {
        {VK_HOME, 3, 1, TDropDownTypedText::KeyResult::Swallowed},
        {VK_END, 1, 3, TDropDownTypedText::KeyResult::Swallowed},
        {VK_RIGHT, 3, 3, TDropDownTypedText::KeyResult::Swallowed},
        {VK_LEFT, 1, 1, TDropDownTypedText::KeyResult::Swallowed},
        {VK_LEFT, 3, 2, TDropDownTypedText::KeyResult::Applied},
        {VK_DELETE, 3, 3, TDropDownTypedText::KeyResult::Swallowed},
    };
    for (const auto& k : keys) {
        t.SetSelection(k.from, 0);
        calls = 0;
        // KeyDown takes the key by reference, so it gets a copy instead of the constant table
        // entry.
        Word key = k.key;
        EXPECT_EQ(t.KeyDown(key, {}, inherited), k.result) << k.key;
        EXPECT_EQ(t.Cursor(), k.caret) << k.key;
        EXPECT_EQ(calls, k.result == TDropDownTypedText::KeyResult::Swallowed ? 0 : 1) << k.key;
    }
    Word shiftHome = VK_HOME;
    t.SetSelection(3, 0);
    t.KeyDown(shiftHome, ssShift, inherited);
    // Shift+Home from 3 stops behind the prefix, so the selection starts at 1 and covers the two
    // digits.
    EXPECT_EQ(t.SelStart(), 1);
    EXPECT_EQ(t.SelLength(), 2);

    // A click inside the prefix (the window put the caret at 0) selects the value.
    t.SetSelection(3, 0);
    // The calls follow the order of a real click: the press is not held, the window then places
    // the caret in the prefix, and the value gets selected once the release has been handled.
    EXPECT_FALSE(t.MousePress(0, true));
    t.SetSelection(0, 0);
    t.MouseRelease(0);
    t.AfterMouseRelease();
    EXPECT_EQ(t.SelStart(), 1);
    EXPECT_EQ(t.SelLength(), 2);
    // A press inside the selection holds it; the release puts the caret there.
    EXPECT_TRUE(t.MousePress(2, true));
    t.MouseRelease(2);
    EXPECT_EQ(t.Cursor(), 2);
    EXPECT_EQ(t.SelLength(), 0);

    // Prefix and suffix are cut by length, not by comparing their text: one character in front and
    // three behind. From $7xyz that leaves 7, although xyz is not the suffix; a text too short for
    // both has no value.
    EXPECT_EQ(t.ValueOf("5"), "");
    EXPECT_EQ(t.ValueOf("$7xyz"), "7");
}

TEST_F(TypedText, LengthLimitGuardsTheIntegerPart)
{
    t.SetLengthLimit(3);
    // The limit of 3 is already used up by the digits before the point, so a fourth is refused
    // there while the decimals can still be overwritten.
    make(etFloat, "123.45", 1, 0, 2);
    t.Char(u'9', false, false);
    EXPECT_EQ(t.EditText(), "123.45") << "a digit before the point is dropped";
    t.SetSelection(4, 0);
    t.Char(u'9', false, false);
    EXPECT_EQ(t.EditText(), "123.95") << "after the point the decimal rules apply";
    t.SetSelection(3, 0);
    Word del = VK_DELETE;
    // Position 3 is the point. Deleting it would join the decimals to the integer part and give
    // 12395, five digits against a limit of three.
    EXPECT_EQ(t.KeyDown(del, {}, {}), TDropDownTypedText::KeyResult::Swallowed);
    EXPECT_EQ(t.EditText(), "123.95");
    t.SetSelection(5, 0);
    // Set again because KeyDown receives the key by reference and may have changed it.
    del = VK_DELETE;
    EXPECT_EQ(t.KeyDown(del, {}, {}), TDropDownTypedText::KeyResult::Applied);
    EXPECT_EQ(t.EditText(), "123.9");
}

TEST_F(TypedText, DeleteInMoneyRegroups)
{
    make(etMoney, "12,345", 0);
    Word del = VK_DELETE;
    t.KeyDown(del, {}, {});
    EXPECT_EQ(t.EditText(), "2,345");
}

TEST_F(TypedText, PasteByEditType)
{
    // Text unfit for the type leaves the value alone but, in the numeric cases, still moves the
    // caret from 1 to 2; a refusal by the handler leaves it at 1. In an upper case edit the whole
    // value is converted, so ab with cd pasted behind it becomes ABCD.
    const struct {
        TDropDownEditType type;
        const char* text;
        int caret;
        const char* pasted;
        bool allow;
        const char* expected;
        int expectedCaret;
    } cases[] = {
        {etNumeric, "19", 1, "12a", true, "19", 2},
        {etNumeric, "19", 1, "7", true, "179", 2},
        {etNumeric, "19", 1, "7", false, "19", 1},
        {etNumeric, "19", 1, "-7", true, "19", 2},
        {etRange, "1-5", 3, ",7", true, "1-5", 3},
        {etHex, "AB", 2, "C", true, "AB", 2},
        {etUppercase, "ab", 2, "cd", true, "ABCD", 4},
        {etAlphaNumeric, "ab", 2, "c-d", true, "ab", 2},
    };
    for (const auto& c : cases) {
        make(c.type, QString::fromUtf8(c.text), c.caret);
        QString asked;
        // Records what the handler is asked about. It has to be asked in each case, including
        // those where the type rejects the pasted text.
        t.Paste(QString::fromUtf8(c.pasted), [&](const QString& v) {
            asked = v;
            return c.allow;
        });
        EXPECT_EQ(t.EditText(), QString::fromUtf8(c.expected)) << c.pasted;
        EXPECT_EQ(t.Cursor(), c.expectedCaret) << c.pasted;
        EXPECT_FALSE(asked.isEmpty()) << "the paste event sees the new value";
    }
    make(etNumeric, "19", 1);
    t.Paste(std::nullopt, {});
    EXPECT_EQ(t.EditText(), "19") << "a clipboard without text pastes nothing";
    for (const bool readOnly : {false, true}) {
        make(etString, "Beta", 4);
        // One flag drives both settings, so each round has a single obstacle: first a text that is
        // not editable but not read-only, then one that is editable but read-only.
        t.SetEditable(readOnly);
        t.SetReadOnly(readOnly);
        t.Paste(QStringLiteral("xy"), {});
        EXPECT_EQ(t.EditText(), "Beta") << (readOnly ? "a read-only text" : "a text not typed in") << " takes no paste";
        // make does not restore these two, so they are put back by hand.
        t.SetEditable(true);
        t.SetReadOnly(false);
    }
}

TEST_F(TypedText, ClipboardEventsCanForbid)
{
    make(etString, "abcd", 1, 2);
    int asked = 0;
    // Asked once by the cut and once by the copy, each time with the selected text and not the
    // whole value.
    const auto refuse = [&](const QString& v) {
        ++asked;
        EXPECT_EQ(v, "bc");
        return false;
    };
    EXPECT_FALSE(t.Cut(refuse));
    EXPECT_FALSE(t.Copy(refuse));
    EXPECT_EQ(t.EditText(), "abcd");
    EXPECT_EQ(asked, 2);
    // An empty handler means nobody objects. The copy goes first because the cut removes the text.
    EXPECT_EQ(t.Copy({}).value_or(QString()), "bc");
    EXPECT_EQ(t.Cut({}).value_or(QString()), "bc");
    EXPECT_EQ(t.EditText(), "ad");
    make(etPassword, "secret", 0, 6);
    EXPECT_FALSE(t.Copy({})) << "a password never reaches the clipboard";
}

TEST_F(TypedText, FocusExitFormatsNumbers)
{
    const struct {
        TDropDownEditType type;
        const char* text;
        bool allowNull;
        const char* expected;
    } cases[] = {
        {etFloat, "3", false, "3.00"}, {etFloat, "", false, "0.00"}, {etFloat, "", true, ""},
        {etMoney, "1234", false, "1,234.00"}, {etNumeric, "", false, "0"}, {etNumeric, "", true, ""},
    };
    for (const auto& c : cases) {
        // Decides what leaving an empty number does: when null is allowed it stays empty,
        // otherwise it becomes zero in the type's format, 0.00 or 0.
        t.SetAllowNumericNullValue(c.allowNull);
        make(c.type, QString::fromUtf8(c.text), 0, 0, c.type == etNumeric ? 0 : 2);
        t.FocusOut();
        EXPECT_EQ(t.EditText(), QString::fromUtf8(c.expected)) << c.text;
    }
}

TEST_F(TypedText, ClassifyAndConvert)
{
    // The narrower kind wins: 12 would also be valid hex but counts as an integer, while abc is
    // hex because all its letters are hex digits. A separator makes 1,234 a float, but 1,2,3 is no
    // number at all.
    const struct {
        const char* text;
        int kind;
    } kinds[] = {{"12", tkInteger}, {"-7", tkInteger}, {"1.5", tkFloat},  {"1,234", tkFloat}, {"1F", tkHex},
                 {"abc", tkHex},    {"", tkOther},      {"1.2.3", tkOther}, {",12", tkOther},  {"xyz", tkOther},
                 {"--1", tkOther},  {"1,2,3", tkOther}};
    for (const auto& k : kinds)
        EXPECT_EQ(ClassifyText(QString::fromUtf8(k.text)), k.kind) << k.text;

    // A value caught in the middle of typing, with a separator and a trailing point, still reads
    // as 1234.
    make(etMoney, "1,234.", 0);
    EXPECT_EQ(t.TextToFloat(), 1234.0);
    make(etHex, "1FF", 0);
    EXPECT_EQ(t.TextToFloat(), 511.0);
    make(etString, "2.5", 0);
    EXPECT_EQ(t.TextToFloat(), 2.5);
    make(etString, "2,5x", 0);
    EXPECT_EQ(t.TextToFloat(), 0.0);
    // Nine hex digits do not fit the 32-bit result and give its largest value here; text without
    // hex digits gives 0.
    EXPECT_EQ(HexTextToInt("1FFFFFFFF"), 0xFFFFFFFFu);
    EXPECT_EQ(HexTextToInt("ff"), 255u);
    EXPECT_EQ(HexTextToInt("zz"), 0u);
}

TEST_F(TypedText, TypeAndPrecisionWritersRewriteTheValue)
{
    make(etString, "abc", 0);
    // The letters abc are no number, so the change of type replaces them with 0.
    t.SetEditType(etNumeric);
    EXPECT_EQ(t.EditText(), "0");
    make(etFloat, "1.5", 0);
    t.SetPrecision(2);
    EXPECT_EQ(t.EditText(), "1.50");
    // The precision is limited far below the number asked for, as the decimals shown tell.
    t.SetPrecision(30000);
    EXPECT_EQ(t.EditText(), "1.500000000000000000") << "a huge precision formats instead of failing";
    make(etNumeric, "12", 0);
    t.SetPrecision(2);
    EXPECT_EQ(t.Precision(), 0) << "only string, float and money take a precision";
    make(etMoney, QString(), 0, 0, 2);
    t.SetIntValue(1234567);
    EXPECT_EQ(t.EditText(), "1,234,567.00");
    // Setting a number marks the model as modified, whereas SetText leaves it unmodified.
    EXPECT_TRUE(t.IsModified());
    make(etHex, QString(), 0);
    // Far beyond the 64-bit range; the value stops at the largest signed 64-bit integer instead of
    // wrapping round.
    t.SetFloatValue(1e300);
    EXPECT_EQ(t.EditText(), "7FFFFFFFFFFFFFFF");
}

TEST_F(TypedText, TypingOverASelectedValueChangesOnce)
{
    make(etString, "abc", 0, 3);
    int changes = 0;
    t.OnChange = [&] { ++changes; };
    t.Char(u'x', false, false);
    EXPECT_EQ(t.EditText(), "x");
    EXPECT_EQ(changes, 1);
    // Removing the single character left is again one change, which brings the total to two.
    t.Char(u'\b', false, false);
    EXPECT_EQ(changes, 2);
}

} // namespace

namespace {

// The prefix is three characters long and the text only one, so a caret placed behind the prefix
// would be at 3, outside the text. Shift is held so that the anchor and the caret are both put to
// the test.
TEST_F(TypedText, CaretStaysInsideATextShorterThanItsPrefix)
{
    t.SetPrefix("$$$");
    make(etString, "1", 1);
    Word home = VK_HOME;
    t.KeyDown(home, ssShift, {});
    EXPECT_LE(t.Anchor(), 1);
    EXPECT_LE(t.Cursor(), 1);
    Word end = VK_END;
    // With a suffix as well, End has to work out its limit from a text shorter than both together.
    t.SetSuffix("U");
    t.KeyDown(end, ssShift, {});
    EXPECT_LE(t.Cursor(), 1);
}

} // namespace
