// Text as whole characters: where characters start, and text typed at once
// a character at a time, each whole or not at all.

#include "platform/core/text/TextCharacters.h"

#include <gtest/gtest.h>

namespace {

const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
const QString eAcute = QString::fromUtf8("e\xCC\x81");

TEST(TextCharacters, ACharacterKeepsItsSurrogatesAndAccents)
{
    EXPECT_EQ(platform::TextCharacters("a" + emoji + eAcute), (QStringList{"a", emoji, eAcute}));
    EXPECT_EQ(platform::LeftWholeCharacters("a" + emoji + eAcute, 2), "a");
    const struct {
        QString text;
        qsizetype position;
        qsizetype start;
    } cases[] = {{"a" + emoji, 2, 1}, {"a" + emoji, 1, 1}, {"a" + eAcute, 2, 1}, {"ab", 1, 1}, {"ab", 0, 0}, {"ab", 2, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(platform::CharacterStart(c.text, c.position), c.start) << c.text.toStdString() << " " << c.position;
}

// Room for 3 code units; digits and letters pass, 'x' is refused, 'a'
// becomes 'A'.
TEST(TypeWholeCharacters, EachCharacterWholeOrNotAtAll)
{
    const struct {
        QString typed;
        QString result;
    } cases[] = {
        {emoji + eAcute, emoji},        // the accented letter no longer fits
        {"1" + emoji + "2", "1" + emoji}, // nor does anything after the room is used
        {"x" + eAcute + "1", eAcute + "1"},
        {"a\t1", "A1"},                 // control characters are left out
    };
    for (const auto& c : cases) {
        QString text;
        platform::TypeWholeCharacters(c.typed, {[] { return true; }, [&] { return 3 - int(text.size()); },
                                                [](QChar& u) {
                                                    if (u == u'a')
                                                        u = u'A';
                                                    return u != u'x';
                                                },
                                                [&](const QString& passed) { text += passed; }});
        EXPECT_EQ(text, c.result) << c.typed.toStdString();
    }
}

TEST(TypeWholeCharacters, StopsWhenTheEditorNoLongerTypes)
{
    QString text;
    platform::TypeWholeCharacters("abc", {[&] { return text.size() < 2; }, [] { return 10; },
                                          [](QChar&) { return true; }, [&](const QString& p) { text += p; }});
    EXPECT_EQ(text, "ab");
}

// A letter with its combining mark is the letter it shows; a case change
// never adds a character: a character whose case form takes two (a capital I
// with dot above in lower case, "ß" in upper case) stays as it is.
TEST(TextCharacters, ComposedTextAndCaseChangesKeepTheCharactersShown)
{
    EXPECT_EQ(platform::ComposedText(QStringLiteral("Zu\u0308rich")), QStringLiteral("Z\u00FCrich"));
    EXPECT_EQ(platform::ComposedText(QStringLiteral("q\u0308")), QStringLiteral("q\u0308")) << "no composed form";
    const struct {
        QString text, lower, upper;
    } cases[] = {
        {QStringLiteral("\u0130zmir"), QStringLiteral("\u0130zmir"), QStringLiteral("\u0130ZMIR")},
        {QStringLiteral("\u01F0a"), QStringLiteral("\u01F0a"), QStringLiteral("\u01F0A")},
        {QStringLiteral("Stra\u00DFe"), QStringLiteral("stra\u00DFe"), QStringLiteral("STRA\u00DFE")},
        {QStringLiteral("\u0149n"), QStringLiteral("\u0149n"), QStringLiteral("\u0149N")},
        {QStringLiteral("Ab") + emoji + eAcute, QStringLiteral("ab") + emoji + eAcute,
         QStringLiteral("AB") + emoji + QStringLiteral("E\u0301")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::LowerCaseKept(c.text), c.lower) << c.text.toStdString();
        EXPECT_EQ(platform::UpperCaseKept(c.text), c.upper) << c.text.toStdString();
    }
}

// A blank is the tab and every space separator, the ones web pages,
// documents and keyboards give (no-break, figure, thin, ideographic) as much
// as the space; a line break, a zero-width space and a letter are none.
TEST(TextCharacters, ABlankIsTheTabAndEverySpaceSeparator)
{
    const char16_t blanks[] = {0x09, 0x20, 0xA0, 0x1680, 0x2000, 0x2005, 0x2007, 0x2009, 0x200A, 0x202F, 0x205F, 0x3000};
    for (const char16_t c : blanks)
        EXPECT_TRUE(platform::IsBlankCharacter(QChar(c))) << std::hex << int(c);
    const char16_t others[] = {0x0A, 0x0D, 0x0B, 0x85, 0x180E, 0x200B, 0x2028, 0xFEFF, u'x', u'0'};
    for (const char16_t c : others)
        EXPECT_FALSE(platform::IsBlankCharacter(QChar(c))) << std::hex << int(c);
    const QString text = QStringLiteral("\u3000\t\u00A0a\u2009b\u202F \r\n");
    EXPECT_EQ(platform::TrimBlankCharacters(text), QStringLiteral("a\u2009b\u202F \r\n"));
    EXPECT_EQ(platform::TrimBlanksAndLineBreaks(text), QStringLiteral("a\u2009b"));
    EXPECT_EQ(platform::DropLeadingBlanks(text), QStringLiteral("a\u2009b\u202F \r\n"));
}

} // namespace
