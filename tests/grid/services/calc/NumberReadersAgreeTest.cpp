// Every place that reads a number a person wrote into a cell reads the same
// number from it, or every place finds none and the cell keeps its text:
// Ints, Floats, the column sum, the cell format and the workbook export,
// for the shared table of number texts, in the locales of the toolkit.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridPrivate.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/locale/NumberText.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/core/text/Format.h"
#include "platform/office/OleAutomation.h"
#include "platform/office/TypedNumber.h"
#include "tests/support/LocaleChildren.h"
#include "tests/support/NumberTexts.h"

#include <gtest/gtest.h>

#include <QtCore/QLocale>

#include <cmath>
#include <optional>

namespace {

// A share of the toolkit's locales (every seventh), and those whose signs
// differ most: a comma decimal, a blank or apostrophe group, the Arabic
// signs, full-width input, groups of two.
QList<QLocale> sweptLocales()
{
    QList<QLocale> locales;
    int k = 0;
    for (const QLocale& l : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory))
        if (k++ % 7 == 0)
            locales << l;
    for (const char* name : {"en_US", "de_DE", "fr_FR", "sv_SE", "de_CH", "ja_JP", "zh_CN", "ar_EG", "fa_IR", "hi_IN", "tr_TR"})
        locales << QLocale(QString::fromLatin1(name));
    return locales;
}

std::optional<double> floatsOf(TExStringGrid& grid)
{
    try {
        return grid.Floats(1, 0);
    } catch (const Exception&) {
        return std::nullopt;
    }
}

std::optional<double> intsOf(TExStringGrid& grid)
{
    try {
        return grid.Ints(1, 0);
    } catch (const Exception&) {
        return std::nullopt;
    }
}

// The export keeps the forms a spreadsheet reads typed input in (the
// locale's currency sign, a percent sign) as numbers of those formats.
bool spreadsheetForm(const QString& text, const TFormatSettings& fs)
{
    return (!fs.CurrencyString.isEmpty() && text.contains(fs.CurrencyString)) || text.contains(u'%');
}

} // namespace

TEST(NumberReadersAgree, EveryReaderReadsTheNumberTheTextShowsOrNoneOfThem)
{
    for (const QLocale& locale : sweptLocales()) {
        const TFormatSettings fs = platform::FormatSettingsFromLocale(locale);
        const platform::ScopedFormatSettings scoped(fs);
        TExStringGrid grid;
        grid.SetColCount(2);
        grid.SetRowCount(1);
        grid.SetFixedCols(0);
        grid.SetFixedRows(0);
        for (const testsupport::NumberText& c : testsupport::NumberTexts(fs.DecimalSeparator, fs.ThousandSeparator)) {
            const std::string where = locale.name().toStdString() + " \"" + c.text.toStdString() + "\"";
            grid.SetCells(1, 0, c.text);
            double shown = 0;
            const bool read = platform::TryStrToShownFloat(c.text, fs, shown);
            ASSERT_EQ(read, c.value.has_value()) << where;
            if (read)
                EXPECT_DOUBLE_EQ(shown, *c.value) << where;
            EXPECT_EQ(floatsOf(grid), c.value) << where;
            const bool whole = c.value && std::floor(*c.value) == *c.value;
            EXPECT_EQ(intsOf(grid), whole ? c.value : std::nullopt) << where;
            EXPECT_DOUBLE_EQ(grid.ColumnSum(1, 0, 0), c.value.value_or(0)) << where;
            const QString formatted = FormatCellNumber(c.text, QStringLiteral("%.3f"));
            EXPECT_EQ(formatted, c.value ? Format(QStringLiteral("%.3f"), {*c.value}) : c.text) << where;
            if (!spreadsheetForm(c.text, fs)) {
                const std::optional<platform::office::OleVariant> exported = platform::office::ReadTypedNumber(c.text);
                ASSERT_EQ(exported.has_value(), c.value.has_value()) << where << " (workbook export)";
                if (exported)
                    EXPECT_DOUBLE_EQ(exported->ToNumber(), *c.value) << where << " (workbook export)";
            }
        }
    }
}

namespace {

// The texts users met, in the locale and zone they met them in, with the
// number every reader gives (none: every reader finds none).
struct MetText {
    const char* locale;
    const char* zone;
    const char* text;
    std::optional<double> value;
};

const MetText metTexts[] = {
    // a decimal sign the float editors did not know joined the digits
    {"ja_JP", "Asia/Tokyo", "\uFF11\uFF12\uFF0E\uFF15", 12.5},
    {"zh_CN", "UTC", "\uFF0D\uFF13\uFF0E\uFF17\uFF15", -3.75},
    {"en_US", "America/New_York", "12\u066B5", 12.5},
    {"fr_FR", "Europe/Berlin", "12.5", 12.5},
    {"de_DE", "Europe/Berlin", "12.5", std::nullopt},
    {"sv_SE", "Europe/Helsinki", "12.5", 12.5},
    {"en_US", "UTC", "12,5", std::nullopt},
    // whole numbers the spin opened at 0, "$12" at 18
    {"de_DE", "Europe/Berlin", "1.234", 1234},
    {"en_US", "America/Santiago", "1,234", 1234},
    {"ar_EG", "Africa/Cairo", "\u0665\u0660", 50},
    {"ja_JP", "UTC", "\uFF15\uFF10", 50},
    {"de_DE", "UTC", "$12", std::nullopt},
    // hexadecimal prefixes, units and currency signs
    {"en_US", "UTC", "$12", std::nullopt},
    {"en_US", "UTC", "0x10", std::nullopt},
    {"en_US", "Europe/London", "12 kg", std::nullopt},
    {"en_US", "UTC", "EUR 12", std::nullopt},
    {"en_US", "UTC", "x12", std::nullopt},
    {"en_US", "UTC", "\uFF11\uFF12", 12},
    {"en_US", "UTC", "\u221212", -12},
    // a negative as people write it; a dash is no minus
    {"en_US", "Australia/Lord_Howe", "(12)", -12},
    {"en_US", "UTC", "- 12", -12},
    {"en_US", "UTC", "( 12 )", -12},
    {"en_US", "UTC", "\u2013$12", std::nullopt},
    {"en_US", "UTC", "\u201312", std::nullopt},
};

} // namespace

// Each text users met, read in a child process that runs its locale and
// zone as a user's copy does: every reader gives the decided number, or
// none of them finds one.
TEST(NumberReadersAgree, TheTextsUsersMetReadTheSameEverywhereInTheirLocale)
{
    if (testsupport::IsLocaleChild())
        GTEST_SKIP();
    std::vector<testsupport::LocaleChildJob> jobs;
    for (size_t i = 0; i < std::size(metTexts); ++i)
        jobs.push_back({QString::fromLatin1(metTexts[i].locale), QString::number(i), QString::fromLatin1(metTexts[i].zone)});
    const auto failed = testsupport::RunLocaleChildren(jobs, QStringLiteral("NumberReadersAgreeChild.MetText"));
    EXPECT_TRUE(failed.empty()) << failed.size() << " cases failed:" << testsupport::LocaleChildFailures(failed);
}

TEST(NumberReadersAgreeChild, MetText)
{
    if (!testsupport::IsLocaleChild())
        GTEST_SKIP();
    const MetText& c = metTexts[size_t(testsupport::LocaleChildArgument().toInt())];
    const QString text = QString::fromUtf8(c.text);
    const std::string where = std::string(c.locale) + " " + c.zone + " \"" + c.text + "\"";
    const TFormatSettings fs = FormatSettings();
    double shown = 0;
    const bool read = platform::TryStrToShownFloat(text, fs, shown);
    ASSERT_EQ(read, c.value.has_value()) << where;
    if (read)
        EXPECT_DOUBLE_EQ(shown, *c.value) << where;
    TExStringGrid grid;
    grid.SetColCount(2);
    grid.SetRowCount(1);
    grid.SetFixedCols(0);
    grid.SetFixedRows(0);
    grid.SetCells(1, 0, text);
    EXPECT_EQ(floatsOf(grid), c.value) << where;
    const bool whole = c.value && std::floor(*c.value) == *c.value;
    EXPECT_EQ(intsOf(grid), whole ? c.value : std::nullopt) << where;
    EXPECT_DOUBLE_EQ(grid.ColumnSum(1, 0, 0), c.value.value_or(0)) << where;
    EXPECT_EQ(FormatCellNumber(text, QStringLiteral("%.3f")), c.value ? Format(QStringLiteral("%.3f"), {*c.value}) : text)
        << where;
    if (!spreadsheetForm(text, fs)) {
        const std::optional<platform::office::OleVariant> exported = platform::office::ReadTypedNumber(text);
        ASSERT_EQ(exported.has_value(), c.value.has_value()) << where << " (workbook export)";
        if (exported)
            EXPECT_DOUBLE_EQ(exported->ToNumber(), *c.value) << where << " (workbook export)";
    }
}
