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
