// The forms in which a user types a number into a sheet, in the user's
// locale: what a spreadsheet storing typed input stores (the number, and
// the format that shows it as typed), or the text where the form is not
// exactly one a number is typed in.

#include "platform/core/locale/FormatSettings.h"
#include "platform/office/OleAutomation.h"
#include "platform/office/TypedNumber.h"
#include "platform/office/workbook/records/SheetValues.h"
#include "tests/support/PythonCheck.h"
#include "tests/support/TempExeFolder.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <optional>

using namespace platform::office;

namespace {

struct TypedCase {
    const char* locale;
    const char* text;
    std::optional<double> number; // none: no number, the text stays
    const char* code;             // the format that shows it; "" for General
};

const TypedCase typedCases[] = {
    // percentages: a hundredth, shown with the decimals typed
    {"en_US", "30%", 0.3, "0%"},
    {"en_US", "1.5%", 0.015, "0.0%"},
    {"en_US", "-12.50%", -0.125, "0.00%"},
    {"en_US", "30 %", 0.3, "0%"},
    {"en_US", "0%", 0, "0%"},
    {"en_US", "1,234%", 12.34, "0%"},
    {"de_DE", "30 %", 0.3, "0%"},
    {"de_DE", "1,5 %", 0.015, "0.0%"},
    {"fr_FR", "12,5\u00A0%", 0.125, "0.0%"},
    {"fr_FR", "30\u202F%", 0.3, "0%"},
    {"ja_JP", "30\uFF05", 0.3, "0%"},
    {"ar_EG", "\u0663\u0660\u066A\u061C", 0.3, "0%"},
    // the sign first, as Turkish writes a percentage, or after the number
    {"tr_TR", "%7,5", 0.075, "0.0%"},
    {"tr_TR", "7,5%", 0.075, "0.0%"},
    {"tr_TR", "-%7,5", -0.075, "0.0%"},
    {"tr_TR", "% 30", 0.3, "0%"},
    {"eu_ES", "% 7,5", 0.075, "0.0%"},
    // amounts in the locale's currency, its sign where the locale writes it
    {"en_US", "$5.00", 5, "\"$\"#,##0.00"},
    {"en_US", "$1,234.50", 1234.5, "\"$\"#,##0.00"},
    {"en_US", "-$5", -5, "\"$\"#,##0"},
    {"en_US", "$-5", -5, "\"$\"#,##0"},
    {"en_US", "+$5", 5, "\"$\"#,##0"},
    {"de_DE", "5,00 \u20AC", 5, "#,##0.00\" \u20AC\""},
    {"de_DE", "5\u20AC", 5, "#,##0\" \u20AC\""},
    {"de_DE", "-1.234,50\u00A0\u20AC", -1234.5, "#,##0.00\" \u20AC\""},
    {"fr_FR", "1\u202F234,50\u00A0\u20AC", 1234.5, "#,##0.00\" \u20AC\""},
    {"fr_FR", "-5 \u20AC", -5, "#,##0\" \u20AC\""},
    {"ja_JP", "\uFFE5500", 500, "\"\uFFE5\"#,##0"},
    {"ja_JP", "\u00A51,234", 1234, "\"\uFFE5\"#,##0"},
    {"sv_SE", "12 kr", 12, "#,##0\" kr\""},
    {"sv_SE", "\u22125,50\u00A0kr", -5.5, "#,##0.00\" kr\""},
    {"nl_NL", "\u20AC 5,00", 5, "\"\u20AC \"#,##0.00"},
    {"nl_NL", "\u20AC -5", -5, "\"\u20AC \"#,##0"},
    {"de_CH", "12.50 CHF", 12.5, "#,##0.00\" CHF\""},
    // parentheses: the negative, shown as the form inside shows it
    {"en_US", "(5)", -5, ""},
    {"en_US", "(1.50)", -1.5, "0.00"},
    {"en_US", "($5.00)", -5, "\"$\"#,##0.00"},
    {"en_US", "(30%)", -0.3, "0%"},
    {"de_DE", "(5,00 \u20AC)", -5, "#,##0.00\" \u20AC\""},
    // a leading plus
    {"en_US", "+5", 5, ""},
    {"en_US", "+1.50", 1.5, "0.00"},
    {"en_US", "+1e5", 100000, "0E+0"},
    {"sv_SE", "+5", 5, ""},
    // digits on one side of the decimal sign only, as the grid reads them
    {"en_US", ".5", 0.5, ""},
    {"en_US", "5.", 5, ""},
    {"en_US", "-.5", -0.5, ""},
    {"en_US", ".50", 0.5, "0.00"},
    {"en_US", ".5%", 0.005, "0.0%"},
    {"en_US", "$.50", 0.5, "\"$\"#,##0.00"},
    {"en_US", "(.5)", -0.5, ""},
    {"en_US", ".5e3", 500, "0.0E+0"},
    {"de_DE", ",5", 0.5, ""},
    {"de_DE", "5,", 5, ""},
    {"de_DE", "-,5", -0.5, ""},
    {"de_DE", ",5 %", 0.005, "0.0%"},
    // a whole number and a proper fraction
    {"en_US", "1 1/2", 1.5, "# ?/?"},
    {"en_US", "-2 3/16", -2.1875, "# ??" "/??"},
    {"en_US", "0 3/4", 0.75, "# ?/?"},
    {"en_US", "(1 1/2)", -1.5, "# ?/?"},
    {"de_DE", "1 1/2", 1.5, "# ?/?"},
    {"fr_FR", "12 125/999", 12 + 125.0 / 999, "# ???" "/???"},
    // no such form: the text stays
    {"en_US", "1/2", std::nullopt, ""},
    {"en_US", "1 2/2", std::nullopt, ""},
    {"en_US", "1 3/2", std::nullopt, ""},
    {"en_US", "1 0/2", std::nullopt, ""},
    {"en_US", "1 1/0", std::nullopt, ""},
    {"en_US", "1  1/2", std::nullopt, ""},
    {"en_US", "01 1/2", std::nullopt, ""},
    {"en_US", "1 1/2%", std::nullopt, ""},
    {"en_US", "5$", std::nullopt, ""},
    {"en_US", "\u20AC5", std::nullopt, ""},
    {"en_US", "$5e3", std::nullopt, ""},
    {"en_US", "5e3%", std::nullopt, ""},
    {"en_US", "$5%", std::nullopt, ""},
    {"en_US", "$$5", std::nullopt, ""},
    {"en_US", "-$-5", std::nullopt, ""},
    {"en_US", "30%%", std::nullopt, ""},
    {"en_US", "%30", std::nullopt, ""},
    {"tr_TR", "%-7,5", std::nullopt, ""},
    {"tr_TR", "-%-7,5", std::nullopt, ""},
    {"tr_TR", "%%7,5", std::nullopt, ""},
    {"tr_TR", "%", std::nullopt, ""},
    {"en_US", " 30%", std::nullopt, ""},
    {"en_US", "30% ", std::nullopt, ""},
    {"en_US", "(-5)", std::nullopt, ""},
    {"en_US", "(+5)", std::nullopt, ""},
    {"en_US", "(0)", std::nullopt, ""},
    {"en_US", "()", std::nullopt, ""},
    {"en_US", "(5", std::nullopt, ""},
    {"en_US", "-0%", std::nullopt, ""},
    {"en_US", "+-5", std::nullopt, ""},
    {"en_US", "++5", std::nullopt, ""},
    {"en_US", "+", std::nullopt, ""},
    {"en_US", "$", std::nullopt, ""},
    {"en_US", "%", std::nullopt, ""},
    {"en_US", "+00123", std::nullopt, ""},
    {"en_US", "12.345678901234567%", std::nullopt, ""},
    {"de_DE", "\u20AC5", std::nullopt, ""},
    {"de_DE", "5 EUR", std::nullopt, ""},
    {"sv_SE", "kr 12", std::nullopt, ""},
    {"sv_SE", "12 kg", std::nullopt, ""},
    {"en_US", ".", std::nullopt, ""},
    {"en_US", "-.", std::nullopt, ""},
    {"en_US", "..5", std::nullopt, ""},
    {"en_US", "-0.", std::nullopt, ""},
    {"en_US", "-.0", std::nullopt, ""},
    {"de_DE", ".5", std::nullopt, ""},
    {"de_DE", ",", std::nullopt, ""},
    // a currency that is not the locale's stays the text typed
    {"en_US", "CHF 5.00", std::nullopt, ""},
    {"en_US", "5.00 CHF", std::nullopt, ""},
    {"de_DE", "CHF 5,00", std::nullopt, ""},
    {"de_DE", "$5,00", std::nullopt, ""},
};

} // namespace

TEST(TypedNumber, EachTypedFormIsItsNumberWithTheFormatThatShowsIt)
{
    for (const TypedCase& c : typedCases) {
        const platform::ScopedFormatSettings locale(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(c.locale))));
        const QString text = QString::fromUtf8(c.text);
        const std::optional<OleVariant> read = ReadTypedNumber(text);
        const std::string name = std::string(c.locale) + " " + c.text;
        if (read.has_value() != c.number.has_value()) {
            ADD_FAILURE() << name << (read ? " read as " + read->ToText().toStdString() : " read as no number");
            continue;
        }
        // what a workbook cell stores for the text typed over nothing
        const OleVariant stored = StoredInput(OleVariant(text), {}, false);
        if (!c.number) {
            EXPECT_EQ(stored.Type(), OleType::Text) << name;
            continue;
        }
        EXPECT_DOUBLE_EQ(read->ToNumber(), *c.number) << name;
        EXPECT_EQ(read->NumberFormat().toStdString(), c.code) << name;
        EXPECT_EQ(FormatOfCode(read->NumberFormat()), CellFormat::General) << name << ": the format shows no number";
        EXPECT_EQ(stored.Type(), OleType::Number) << name;
        EXPECT_EQ(stored.NumberFormat(), read->NumberFormat()) << name;
    }
}

// The sign and its place come from the locale as it writes an amount.
TEST(TypedNumber, TheCurrencySignAndItsPlaceAreTheLocales)
{
    const struct {
        const char* locale;
        const char* sign;
        int format;
    } cases[] = {
        {"en_US", "$", 0}, {"de_DE", "\u20AC", 3}, {"fr_FR", "\u20AC", 3}, {"ja_JP", "\uFFE5", 0},
        {"sv_SE", "kr", 3}, {"nl_NL", "\u20AC", 2}, {"pt_BR", "R$", 2},  {"C", "", 0},
    };
    for (const auto& c : cases) {
        const TFormatSettings s = platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(s.CurrencyString.toStdString(), c.sign) << c.locale;
        if (*c.sign) {
            EXPECT_EQ(s.CurrencyFormat, c.format) << c.locale;
        }
    }
}

// Typed into a cell whose number format the user set: a percentage, a
// fraction or an amount brings its own format where the user's shows
// numbers in another form (as a spreadsheet shows what was typed so); a
// format of the same form stays, and so does any format under a plain
// number. openpyxl reads the formats the cells end with.
TEST(TypedNumber, ATypedFormsFormatReplacesAUsersFormatOfAnotherForm)
{
    const platform::ScopedFormatSettings locale(platform::FormatSettingsFromLocale(QLocale(QStringLiteral("en_US"))));
    const struct {
        const char* held;
        const char* text;
        const char* code;
    } cases[] = {
        {"0.00", "30%", "0%"},
        {"#,##0.000", "$5.00", "\"$\"#,##0.00"},
        {"0.00", "1 1/2", "# ?/?"},
        {"yyyy-mm-dd", "30%", "0%"},
        {"0.0%", "30%", "0.0%"},
        {"# ??" "/??", "1 1/2", "# ??" "/??"},
        {"\"$\"#,##0.00", "$5", "\"$\"#,##0.00"},
        {"0.00", "1.5", "0.00"},
        {"0.000", "+1.50", "0.000"},
        {"0.00", "(5)", "0.00"},
    };
    QStringList held;
    for (const auto& c : cases)
        held << QString::fromUtf8(c.held);
    const QString path = testsupport::TestFolder() + "/held.xlsx";
    testsupport::RunPython(R"PY(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Data"
for r, code in enumerate(sys.argv[2:], 1):
    ws.cell(r, 1, 1).number_format = code
wb.save(sys.argv[1])
)PY",
                           QStringList{path} + held);
    const OleVariant app = CreateOleObject("excel.application");
    const OleVariant book = app.Get("WorkBooks").Call("Open", {path});
    int row = 0;
    for (const auto& c : cases)
        book.Get("Sheets", {"Data"}).Get("Range", {QStringLiteral("A%1").arg(++row)}).Put("Value", OleVariant(QString::fromUtf8(c.text)));
    book.Call("Save");
    app.Call("Quit");
    const QStringList formats = testsupport::RunPython(R"PY(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["Data"]
for r in range(1, ws.max_row + 1):
    print(ws.cell(r, 1).number_format)
)PY",
                                                       {path})
                                    .trimmed()
                                    .split(u'\n');
    row = 0;
    for (const auto& c : cases)
        EXPECT_EQ(formats.value(row++).toStdString(), c.code) << c.held << " " << c.text;
}

// Hours and minutes (and seconds) typed as a spreadsheet takes them: from a
// day on a duration counted in hours, below it a time of day; a writing
// with a field out of its range stays the text.
TEST(TypedInput, HoursReachingADayAreADurationBelowItATimeOfDay)
{
    struct Case {
        const char* text;
        OleType type;
        double days;
    };
    const Case cases[] = {
        {"36:30", OleType::Duration, 36.5 / 24},
        {"24:00", OleType::Duration, 1},
        {"24:00:01", OleType::Duration, 1 + 1 / 86400.0},
        {"2190:00:30", OleType::Duration, (2190 * 3600 + 30) / 86400.0},
        {"23:59", OleType::Date, (23 * 60 + 59) / 1440.0},
        {"1:30", OleType::Date, 1.5 / 24},
        {"36:60", OleType::Text, 0},
        {"36:3", OleType::Text, 0},
        {"36:30:", OleType::Text, 0},
    };
    for (const char* locale : {"en_US", "de_DE", "fr_FR"}) {
        const platform::ScopedFormatSettings settings(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(locale))));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(locale) + " " + c.text);
            const OleVariant stored = TypedInput(QString::fromLatin1(c.text), false);
            EXPECT_EQ(stored.Type(), c.type);
            if (c.type == OleType::Text) {
                EXPECT_EQ(stored.ToText().toStdString(), c.text);
            } else {
                EXPECT_NEAR(stored.ToNumber(), c.days, 1e-12);
            }
            if (c.type == OleType::Duration) {
                EXPECT_EQ(stored.DurationUnit(), u'h');
            }
        }
    }
}
