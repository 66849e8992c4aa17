#include "platform/core/locale/FormatSettings.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

TEST(FormatSettings, FollowsTheLocaleInTheRuntimeNotation)
{
    const struct {
        QLocale::Language language;
        QLocale::Territory territory;
        QChar decimal;
        QChar thousand;
        QChar dateSeparator;
        const char* shortDate;
    } cases[] = {
        {QLocale::German, QLocale::Germany, u',', u'.', u'.', "dd/mm/yy"},
        {QLocale::English, QLocale::UnitedStates, u'.', u',', u'/', "m/d/yy"},
        {QLocale::English, QLocale::UnitedKingdom, u'.', u',', u'/', "dd/mm/yyyy"},
        {QLocale::Swedish, QLocale::Sweden, u',', QChar(0xA0), u'-', "yyyy/mm/dd"},
        // direction marks around the separators are not separators
        {QLocale::Arabic, QLocale::Egypt, QChar(0x066B), QChar(0x066C), u'/', "d/m/yyyy"},
    };
    for (const auto& c : cases) {
        const QLocale locale(c.language, c.territory);
        const TFormatSettings s = platform::FormatSettingsFromLocale(locale);
        const std::string name = locale.name().toStdString();
        EXPECT_EQ(s.DecimalSeparator, c.decimal) << name;
        EXPECT_EQ(s.ThousandSeparator, c.thousand) << name;
        EXPECT_EQ(s.DateSeparator, c.dateSeparator) << name;
        EXPECT_EQ(s.ShortDateFormat.toStdString(), c.shortDate) << name;
        EXPECT_EQ(s.TimeSeparator, u':') << name;
        EXPECT_TRUE(s.LongTimeFormat.contains("nn")) << s.LongTimeFormat.toStdString();
        EXPECT_FALSE(s.LongTimeFormat.contains(u't')) << s.LongTimeFormat.toStdString();
    }
}

TEST(FormatSettings, OverrideWinsUntilCleared)
{
    const TFormatSettings user = FormatSettings();
    EXPECT_EQ(user.DecimalSeparator, platform::FormatSettingsFromLocale(QLocale::system()).DecimalSeparator);

    TFormatSettings forced = user;
    forced.DecimalSeparator = user.DecimalSeparator == u',' ? u'.' : u',';
    forced.ShortDateFormat = "yyyy/mm/dd";
    {
        const platform::ScopedFormatSettings scoped(forced);
        EXPECT_EQ(FormatSettings().DecimalSeparator, forced.DecimalSeparator);
        EXPECT_EQ(FormatSettings().ShortDateFormat, "yyyy/mm/dd");
        EXPECT_EQ(platform::NumberDecimalSeparator(), forced.DecimalSeparator);
    }
    EXPECT_EQ(FormatSettings().DecimalSeparator, user.DecimalSeparator);
}

TEST(FormatSettings, ASnapshotHoldsTheSettingsAndGivesAnEarlierOverrideBack)
{
    const TFormatSettings user = FormatSettings();
    {
        const platform::FormatSettingsSnapshot snapshot;
        EXPECT_EQ(FormatSettings().DateSeparator, user.DateSeparator);
    }
    TFormatSettings forced = user;
    forced.DateSeparator = user.DateSeparator == u'.' ? u'-' : u'.';
    const platform::ScopedFormatSettings scoped(forced);
    {
        const platform::FormatSettingsSnapshot snapshot;
        EXPECT_EQ(FormatSettings().DateSeparator, forced.DateSeparator);
    }
    EXPECT_EQ(FormatSettings().DateSeparator, forced.DateSeparator) << "the override outlived the snapshot";
}

// Every change of the override counts, so texts prepared from the settings
// can tell when to prepare them again.
TEST(FormatSettings, TheGenerationCountsEveryChangeOfTheOverride)
{
    const quint64 start = platform::FormatSettingsGeneration();
    EXPECT_EQ(platform::FormatSettingsGeneration(), start) << "reading the settings changed nothing";
    (void)FormatSettings();
    EXPECT_EQ(platform::FormatSettingsGeneration(), start);
    quint64 last = start;
    const auto changed = [&last] {
        const quint64 now = platform::FormatSettingsGeneration();
        const bool moved = now != last;
        last = now;
        return moved;
    };
    {
        const platform::ScopedFormatSettings scoped(FormatSettings());
        EXPECT_TRUE(changed());
        {
            const platform::FormatSettingsSnapshot snapshot;
            EXPECT_TRUE(changed());
        }
        EXPECT_TRUE(changed());
    }
    EXPECT_TRUE(changed());
}

// A separator between the fields of a date or a time is a punctuation mark
// or a symbol in every locale: never a letter, a digit, a blank or a vowel
// sign of the locale's words (Thai writes "H นาฬิกา mm นาที", whose first
// non-letter is the vowel sign U+0E34), which the reader could not tell from
// the words left out of what the program writes.
TEST(FormatSettings, EveryLocaleSeparatesFieldsWithASeparatorCharacter)
{
    const auto locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    ASSERT_GT(locales.size(), 300);
    const auto separator = [](QChar c) { return (c.isPunct() || c.isSymbol()) && c.category() != QChar::Other_Format; };
    for (const QLocale& locale : locales) {
        const TFormatSettings s = platform::FormatSettingsFromLocale(locale);
        EXPECT_TRUE(separator(s.DateSeparator)) << locale.name().toStdString() << " U+" << std::hex << int(s.DateSeparator.unicode());
        EXPECT_TRUE(separator(s.TimeSeparator)) << locale.name().toStdString() << " U+" << std::hex << int(s.TimeSeparator.unicode());
    }
    EXPECT_EQ(platform::FormatSettingsFromLocale(QLocale(QStringLiteral("th_TH"))).TimeSeparator, u':');
}

// The number an editor writes (NumberDecimalSeparator) and the number the
// user types with the locale's own decimal sign read back as the same value
// in every locale; a second separator is no number.
TEST(FormatSettings, LocaleFloatsReadWhatEditorsWriteAndUsersType)
{
    const struct {
        const char* locale;
        const char* text;
        bool read;
        double value;
    } cases[] = {
        {"fa_IR", "1\u066B50", true, 1.5},
        {"fa_IR", "1,50", true, 1.5},
        {"ar_EG", "-0\u066B10", true, -0.1},
        {"ar_EG", "1\u066B5\u066B0", false, 0},
        {"de_DE", "1,5", true, 1.5},
        {"en_US", "1.5", true, 1.5},
        {"fa_IR", "x", false, 0},
    };
    for (const auto& c : cases) {
        const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(c.locale))));
        double v = -7;
        EXPECT_EQ(platform::TryStrToLocaleFloat(QString::fromUtf8(c.text), v), c.read) << c.locale << " " << c.text;
        if (c.read) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.locale << " " << c.text;
        }
    }
    const auto locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    for (const QLocale& locale : locales) {
        const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(locale));
        for (const QChar sign : {platform::NumberDecimalSeparator(), FormatSettings().DecimalSeparator}) {
            const QString text = QStringLiteral("-1234") + sign + QStringLiteral("25");
            double v = 0;
            EXPECT_TRUE(platform::TryStrToLocaleFloat(text, v) && v == -1234.25) << locale.name().toStdString();
        }
    }
}

} // namespace
