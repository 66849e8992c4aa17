/*
 * Pins down what the string grid computes from its cells: aggregates over columns and rows, footer
 * values, running numbers, fills, dates and times, and the passes of a cell checker. The number
 * tests load texts into column 1 through a shared helper, call a calculation with a first and a
 * last row, and compare the result with one worked out by hand. How a text is read depends on the
 * format settings in force, so tests that depend on a locale install scoped settings before they
 * touch the grid and keep them until the block ends. Small subclasses of the grid and of its
 * checker record the callbacks, so that order and arguments can be compared too.
 */
#include "grid/cells/columns/ExColumnGrid.h"
#include "grid/cells/columns/ExGridColumns.h"
#include "grid/cells/content/ExGridCheck.h"
#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/engine/ExGridViewSettings.h"
#include "grid/foundation/util/ExUtilDate.h"
#include "grid/foundation/util/ExUtilFilter.h"
#include "grid/services/sorting/ExGridSortCompare.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/locale/NumberText.h"
#include "tests/grid/services/ServicesTestGrid.h"

#include <gtest/gtest.h>

#include <QtCore/QLocale>
#include <QtCore/QStringList>

#include <cmath>
#include <optional>
#include <vector>

namespace {

// The date pattern is written with slashes, but the tests expect dots: a slash stands for the date
// separator set here, so 3 January 2020 reads "03.01.2020".
const TFormatSettings DayFirstDot{u'.', u',', u'.', u':', QStringLiteral("dd/mm/yyyy"), QStringLiteral("hh:nn:ss")};

// Column 1 of a grid without fixed rows holds the texts, one per row.
void column(TExStringGrid& grid, const QStringList& texts, int fixedRows = 0)
{
    // Only column 1 is filled; columns 0 and 2 keep what they hold when a test loads the same grid
    // a second time.
    grid.SetColCount(3);
    grid.SetFixedCols(0);
    // The fixed rows come on top of the texts, so texts[0] lands in row fixedRows. With five texts
    // and one fixed row the grid has six rows and the texts stand in rows 1 to 5. A footer shown
    // later takes the last of them, which is why those tests end their list with an empty text.
    grid.SetRowCount(fixedRows + int(texts.size()));
    grid.SetFixedRows(fixedRows);
    for (int r = 0; r < texts.size(); ++r)
        grid.SetCells(1, fixedRows + r, texts[r]);
}

using servicestest::columnTexts;

} // namespace

// ---- aggregates ------------------------------------------------------------------------------

TEST(ExGridCalc, ColumnAggregatesSkipWhatIsNoNumberButDivideByEveryRow)
{
    TExStringGrid grid;
    // The bounds -1, -1 stand for the whole column. The sum is 1 + 2 = 3, and the average divides
    // it by all four rows: 3 / 4 = 0.75.
    column(grid, {"1", "2", "", "x"});
    EXPECT_DOUBLE_EQ(grid.ColumnSum(1, -1, -1), 3);
    EXPECT_DOUBLE_EQ(grid.ColumnAvg(1, -1, -1), 0.75);
    EXPECT_DOUBLE_EQ(grid.ColumnMax(1, -1, -1), 2);
    // Rows 1 to 3 hold "2", "" and "x". The "x" is passed over, but the empty cell takes part as 0
    // and becomes the minimum.
    EXPECT_DOUBLE_EQ(grid.ColumnMin(1, 1, 3), 0) << "the empty cell reads as 0";
    EXPECT_DOUBLE_EQ(grid.ColumnSum(1, 1, 1), 2);
    // A last row before the first makes the range empty; the average must then be 0 and not a
    // division by zero.
    EXPECT_DOUBLE_EQ(grid.ColumnAvg(1, 2, 1), 0) << "an empty range";
}

TEST(ExGridCalc, DistinctAndDeviation)
{
    TExStringGrid grid;
    column(grid, {"a", "A", "b", ""});
    EXPECT_DOUBLE_EQ(grid.ColumnDistinct(1, -1, -1), 3) << "case is ignored and the empty text counts";

    // The mean is 40 / 8 = 5 and the squared distances add up to 9 + 1 + 1 + 1 + 0 + 0 + 4 + 16 =
    // 32. Dividing by the count gives 4, whose root is 2; dividing by the count less one would
    // give about 2.14.
    column(grid, {"2", "4", "4", "4", "5", "5", "7", "9"});
    EXPECT_DOUBLE_EQ(grid.ColumnStdDev(1, -1, -1), 2);
    EXPECT_DOUBLE_EQ(grid.ColumnStdDev(1, 3, 2), 0) << "an empty range";
    // A single row lies on its own mean, so its deviation is 0.
    EXPECT_DOUBLE_EQ(grid.ColumnStdDev(1, 0, 0), 0);
}

// The footer's distinct count of a column: a text and its other case are one
// value, every empty cell together one, and a number written two ways two
// texts; the values count wherever they stand among the rows, in a range
// too.
TEST(ExGridCalc, DistinctCountsTextsNotNumbers)
{
    // In from and to, -1, -1 is the whole column and 1, 0 an empty range. The case with one-case
    // letters gives 4: the Kelvin sign joins k and K, the three sigmas are one value, the sharp s
    // stands alone, and SS joins ss. Folding therefore goes letter by letter and does not expand
    // the sharp s to "ss".
    const struct {
        const char* name;
        QStringList texts;
        int from;
        int to;
        double expected;
    } cases[] = {
        {"case ignored, the empty text one value", {"a", "A", "b", ""}, -1, -1, 3},
        {"only empty cells", {"", "", ""}, -1, -1, 1},
        {"numbers written two ways", {"1", "1.0", "1", "01", "1,0"}, -1, -1, 4},
        {"repeats far apart, mixed case", {"b", "a", "B", "c", "A", "a", "C", "b"}, -1, -1, 3},
        {"case of letters beyond ASCII", {"\u00c4rger", "\u00e4RGER", "\u00e4rger"}, -1, -1, 1},
        {"letters of one case each", {"\u212a", "k", "K", "\u03c2", "\u03c3", "\u03a3", "\u00df", "SS", "ss"}, -1, -1, 4},
        {"many values, some repeated in another case", {"v1", "V2", "v3", "V1", "v2", "w1", "W3", "v3"}, -1, -1, 5},
        {"spaces are part of the text", {"a b", "a  b", " a b", "A B"}, -1, -1, 3},
        {"a range of the rows", {"x", "y", "Y", "z", "x"}, 1, 3, 2},
        {"an empty range", {"x", "y"}, 1, 0, 0},
    };
    // A new grid for each case keeps rows and texts of the case before out of the count.
    for (const auto& c : cases) {
        TExStringGrid grid;
        column(grid, c.texts);
        EXPECT_DOUBLE_EQ(grid.ColumnDistinct(1, c.from, c.to), c.expected) << c.name;
    }
}

TEST(ExGridCalc, MinMaxAndDeviationRaiseOnCellsThatAreNoNumbers)
{
    TExStringGrid grid;
    // The text stands in the first row on purpose: minimum and maximum take their starting value
    // from the first cell of the range, and that cell must be a number.
    column(grid, {"x", "5", "7"});
    const char* message = "Cell does not contain a float value";
    // The three methods share one signature, so a single loop can call them through member
    // pointers.
    for (auto calc : {&TExStringGrid::ColumnMin, &TExStringGrid::ColumnMax, &TExStringGrid::ColumnStdDev}) {
        try {
            (grid.*calc)(1, -1, -1);
            // Reached only when the calculation returns without raising; a test that merely caught
            // the error would pass silently then.
            ADD_FAILURE() << "no error";
        } catch (const EExGridError& e) {
            EXPECT_EQ(e.Message(), message);
        }
    }
    // Starting one row further down leaves the "x" out of the range, and the same column gives its
    // minimum again.
    EXPECT_DOUBLE_EQ(grid.ColumnMin(1, 1, 2), 5);

    column(grid, {"3", "x", "1", "9"});
    // With "3" in the first row, the "x" after it is passed over by minimum and maximum.
    EXPECT_DOUBLE_EQ(grid.ColumnMin(1, -1, -1), 1) << "only the first cell is unguarded";
    EXPECT_DOUBLE_EQ(grid.ColumnMax(1, -1, -1), 9);
    // The deviation is stricter than the minimum and maximum: a text further down the range raises
    // as well.
    EXPECT_THROW(grid.ColumnStdDev(1, -1, -1), EExGridError);
}

// A range reaching past the shown rows reads real rows, hidden ones included.
TEST(ExGridCalc, HiddenRowsCountOnlyInARangePastTheShownRows)
{
    TExStringGrid grid;
    column(grid, {"1", "2", "3", "4"});
    // Hiding row 2 takes the "3" out of the shown rows, leaving 1, 2 and 4 with the sum 7.
    grid.HideRow(2);
    ASSERT_EQ(grid.RowCount(), 3);
    EXPECT_DOUBLE_EQ(grid.ColumnSum(1, -1, -1), 7);
    // The last row 4 is greater than the RowCount of 3, so the walk goes over real rows and the
    // hidden 3 counts: 1 + 2 + 3 + 4 = 10. Real rows end at 3, and the one past them adds nothing.
    EXPECT_DOUBLE_EQ(grid.ColumnSum(1, 0, 4), 10);
    EXPECT_DOUBLE_EQ(grid.ColumnMax(1, 0, 4), 4);
    // The last row 3 equals RowCount. That is one past the last shown row, yet the walk stays on
    // shown rows and the sum stays 7.
    EXPECT_DOUBLE_EQ(grid.ColumnSum(1, 0, 3), 7) << "RowCount itself does not switch without the footer";
}

TEST(ExGridCalc, MergedCellsCountOnceByTheirBaseCell)
{
    TExStringGrid grid;
    column(grid, {"5", "5", "1"});
    // Rows 0 and 1 of column 1 become one cell based at row 0, so the sum is 5 + 1 = 6 and not 11.
    grid.MergeCells(1, 0, 1, 2);
    EXPECT_DOUBLE_EQ(grid.ColumnSum(1, -1, -1), 6);

    grid.SetCells(0, 2, "2");
    grid.SetCells(2, 2, "x");
    // Columns 1 and 2 of row 2 are joined under the "1", which hides the "x". The row then sums to
    // 2 + 1 = 3, while the average still divides by the three columns of the range, giving 1.
    grid.MergeCells(1, 2, 2, 1);
    EXPECT_DOUBLE_EQ(grid.RowSum(2, 0, 2), 3);
    EXPECT_DOUBLE_EQ(grid.RowAvg(2, 0, 2), 1);
    EXPECT_DOUBLE_EQ(grid.RowMin(2, 0, 2), 1);
    EXPECT_DOUBLE_EQ(grid.RowMax(2, 0, 2), 2);
    EXPECT_DOUBLE_EQ(grid.RowAvg(2, 2, 1), 0) << "an empty range";
    // Unlike the average, which gives 0 for an empty range, the maximum keeps its starting value,
    // the 2 in column 0.
    EXPECT_DOUBLE_EQ(grid.RowMax(2, 0, -1), 2) << "an empty range answers the first cell";
}

namespace {

// Keeps the state and row of every notification in call order, so that a test can compare the
// whole sequence at once.
class NotifiedGrid : public TExStringGrid {
public:
    std::vector<std::pair<int, int>> calls;
    void ExportNotification(int AState, int ARow) override { calls.emplace_back(AState, ARow); }
};

} // namespace

// The sum reports its progress through the export notification. Row 1 holds "x" and adds nothing
// to the sum, so no next-row call is made for it. The whole list is compared, which also shows
// that filling the grid sends no notification.
TEST(ExGridCalc, TheWalkReportsEachCountedRow)
{
    NotifiedGrid grid;
    column(grid, {"1", "x", "3"});
    grid.ColumnSum(1, 0, 2);
    const std::vector<std::pair<int, int>> expected{
        {esExportStart, 0}, {esExportNextRow, 0}, {esExportNextRow, 2}, {esExportDone, -1}};
    EXPECT_EQ(grid.calls, expected);
}

TEST(ExGridCalc, CustomCalculationsComeFromTheEvent)
{
    TExStringGrid grid;
    column(grid, {"1"});
    // With no handler set the result is 0.
    EXPECT_DOUBLE_EQ(grid.ColumnCustomCalc(1, 0, 0), 0);
    // Column, first and last row go into separate decimal places, so swapped arguments would show:
    // 100 * 2 + 10 * 3 + 4 = 234. Adding to res instead of assigning also shows that it comes in
    // as 0.
    grid.OnColumnCalc = [](TObject*, int c, int f, int t, double& res) { res += 100 * c + 10 * f + t; };
    EXPECT_DOUBLE_EQ(grid.ColumnCustomCalc(2, 3, 4), 234);
}

// The footer's sums are the column calculations, and they follow a fill.
TEST(ExGridCalc, FooterCellsFollowAFill)
{
    TExStringGrid grid;
    column(grid, {"1", "2", "3", "", ""}, 1);
    grid.FloatingFooter()->SetVisible(true);
    ASSERT_EQ(grid.FixedFooters(), 1);
    // The footer takes the last row, so rows 1 to 4 are left as normal rows and the fifth text's
    // cell shows the footer value.
    const int footer = grid.RowCount() - 1;
    grid.FloatingFooter()->SetColumnCalc(1, acSUM);
    grid.FloatingFooter()->SetColumnCalc(2, acMAX);
    EXPECT_EQ(grid.Cells(1, footer), "6.00");
    // The fill leaves the fixed row and the footer alone. It also writes column 2, which was
    // empty, so the maximum there becomes 2.
    grid.TextFill(false, "2");
    EXPECT_EQ(grid.Cells(1, footer), "8.00") << "four normal rows of 2";
    EXPECT_EQ(grid.Cells(2, footer), "2.00");
    // Changing the function recalculates the cell at once; four equal values have no deviation.
    grid.FloatingFooter()->SetColumnCalc(1, acSTDDEV);
    EXPECT_EQ(grid.Cells(1, footer), "0.00");
}

// A text typed into a column the footer reduces is passed over, as by its
// sum: no error stops the edit, and the numbers give the value.
TEST(ExGridCalc, FooterFunctionsPassOverTextsTheColumnHolds)
{
    // Only 2 and 6 count: their mean is 4, both lie 2 away from it, and the sum is 8. If the texts
    // counted as 0, the minimum would be 0. This differs from calling ColumnMin, ColumnMax or
    // ColumnStdDev directly, which raise when "n/a" comes first.
    const struct {
        TColumnCalcType calc;
        const char* expected;
    } cases[] = {{acMIN, "2.00"}, {acMAX, "6.00"}, {acSTDDEV, "2.00"}, {acSUM, "8.00"}};
    for (const auto& k : cases) {
        TExStringGrid grid;
        column(grid, {"n/a", "2", "pending", "6", ""}, 1);
        grid.FloatingFooter()->SetVisible(true);
        const int footer = grid.RowCount() - 1;
        EXPECT_NO_THROW(grid.FloatingFooter()->SetColumnCalc(1, k.calc)) << k.expected;
        EXPECT_EQ(grid.Cells(1, footer), QString::fromLatin1(k.expected));
        // Row 2 held the number 2, so this edit turns a counted cell into a text while the footer
        // is active.
        EXPECT_NO_THROW(grid.SetCells(1, 2, "none yet"));
        EXPECT_NO_THROW(grid.CalcFooter(1));
    }
}

// A cell's number is the one reader's number of its text (what it shows
// before it, a currency or a word, left out), or the cell holds no number:
// Floats, the column sum and the footer alike, never the digits a refused
// text starts with, never a number without its leading decimal sign.
TEST(ExGridCalc, FloatsAndTheFooterReadTheOneReadersNumberOrNone)
{
    // An empty optional means that the text is no number: Floats must raise and the sums must pass
    // the cell over. The same text can differ by locale: "1 234,5" is 1234.5 in French and no
    // number in US English.
    const struct {
        const char* locale;
        const char* text;
        std::optional<double> number;
    } cases[] = {
        {"fr_FR", ".5", 0.5},
        {"fr_FR", ",5", 0.5},
        {"fr_FR", "-.25", -0.25},
        // a currency sign or a unit word beside the digits makes a text, as
        // the sort, the filter and the cell format read it: no number
        {"fr_FR", "$.75", std::nullopt},
        {"fi_FI", ".5", 0.5},
        {"de_CH", ",5", 0.5},
        {"ar_EG", ",5", 0.5},
        {"en_US", ".5", 0.5},
        {"en_US", "$.75", std::nullopt},
        {"en_US", "12 kg", std::nullopt},
        {"en_US", "1 234,5", std::nullopt},
        {"en_US", "1\u00A0234,5", std::nullopt},
        {"en_US", "1'234.5", std::nullopt},
        {"en_US", "1_000", std::nullopt},
        {"fr_FR", "1'234.5", std::nullopt},
        {"de_DE", "1.234.5", std::nullopt},
        {"fr_FR", "1 234,5", 1234.5},
        // every minus is a minus: an input method's full width, the small
        // one, U+2212; a dash or a hyphen before a number makes no number,
        // never a positive one
        {"ja_JP", "\uFF0D\uFF11\uFF12", -12},
        {"en_US", "\uFE6312", -12},
        {"sv_SE", "\u221212", -12},
        {"en_US", "\u201312", std::nullopt},
        {"en_US", "\u201412", std::nullopt},
        {"en_US", "\u201012", std::nullopt},
        {"de_DE", "EUR \u2013 12", std::nullopt},
        // the dashes and minus-like signs no category of punctuation tells,
        // and one beyond the basic plane
        {"en_US", "\u207B12", std::nullopt},
        {"en_US", "\u208B12", std::nullopt},
        {"en_US", "\u205312", std::nullopt},
        {"en_US", "\u279612", std::nullopt},
        {"en_US", "\u02D712", std::nullopt},
        {"en_US", "\U00010EAD12", std::nullopt},
        {"en_US", "\u207B\uFF11\uFF12", std::nullopt},
        {"en_US", "\u2796 1", std::nullopt},
        // a minus sign after the number as "-" there: no number
        {"en_US", "12\u2212", std::nullopt},
        {"en_US", "12-", std::nullopt},
    };
    for (const auto& c : cases) {
        // Reading and footer formatting both follow the current settings, so these must be in
        // force before the grid is filled and until the last comparison.
        const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(c.locale))));
        TExStringGrid grid;
        // the last row is the footer's
        column(grid, {QString::fromUtf8(c.text), QStringLiteral("2"), QString()}, 1);
        grid.FloatingFooter()->SetVisible(true);
        grid.FloatingFooter()->SetColumnCalc(1, acSUM);
        const QString footer = grid.Cells(1, grid.RowCount() - 1);
        double shown = 0;
        // The footer is written in the case's locale, with its own decimal sign, so it is parsed
        // back in that locale rather than compared with a fixed text.
        EXPECT_TRUE(platform::TryStrToLocaleFloat(footer, FormatSettings(), shown)) << c.locale << " " << c.text << " footer " << footer.toStdString();
        if (c.number) {
            EXPECT_EQ(grid.Floats(1, 1), *c.number) << c.locale << " " << c.text;
            // Rows 1 and 2 hold the text and a plain 2, so ".5" gives 2.5. The expected numbers
            // are exact in binary, which allows an exact comparison.
            EXPECT_EQ(grid.ColumnSum(1, 1, 2), *c.number + 2) << c.locale << " " << c.text;
            // The footer shows two decimals, so its value may differ from the exact sum by half a
            // unit of the second one.
            EXPECT_NEAR(shown, *c.number + 2, 0.005) << c.locale << " " << c.text;
        } else {
            EXPECT_THROW(grid.Floats(1, 1), EExGridError) << c.locale << " " << c.text;
            // The 2 left alone shows that no leading part of the refused text was added, such as
            // the 12 of "12 kg".
            EXPECT_EQ(grid.ColumnSum(1, 1, 2), 2) << c.locale << " " << c.text;
            EXPECT_EQ(shown, 2) << c.locale << " " << c.text;
        }
    }
}

// Two cells of one minus form, full-width digits after it as an input
// method writes them, sum to the negative: the column sum and the footer.
TEST(ExGridCalc, TwoCellsOfEveryMinusFormSumToTheNegative)
{
    // Four minus signs with full-width and plain digits make eight combinations, each of them -12
    // in both cells.
    for (const char16_t minus : {u'-', u'\uFF0D', u'\uFE63', u'\u2212'}) {
        for (const char* digits : {"\uFF11\uFF12", "12"}) {
            const QString text = QChar(minus) + QString::fromUtf8(digits);
            const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(QLocale(QStringLiteral("ja_JP"))));
            TExStringGrid grid;
            // Without a fixed row the two texts stand in rows 0 and 1, and the empty third row
            // becomes the footer.
            column(grid, {text, text, QString()}, 0);
            grid.FloatingFooter()->SetVisible(true);
            grid.FloatingFooter()->SetColumnCalc(1, acSUM);
            double shown = 0;
            EXPECT_TRUE(platform::TryStrToLocaleFloat(grid.Cells(1, grid.RowCount() - 1), FormatSettings(), shown)) << text.toStdString();
            EXPECT_EQ(shown, -24) << text.toStdString();
            EXPECT_EQ(grid.ColumnSum(1, 0, 1), -24) << text.toStdString();
        }
    }
}

// A number in parentheses or after a sign and blanks is one number to every
// reader, as the extraction of a shown number reads it: Floats, the column
// sum, the sort and the filter all read -12; more than one sign, or a dash
// among them, makes no number to all of them.
TEST(ExGridCalc, EverySignFormReadsAlikeByEveryReader)
{
    // US settings make the comma a thousands separator, so "(1,234.50)" reads as -1234.5.
    const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(QLocale(QStringLiteral("en_US"))));
    const struct {
        const char* text;
        std::optional<double> number;
    } cases[] = {
        {"(12)", -12},
        {"- 12", -12},
        {"\u2212 12", -12},
        {"\uFF0D 12", -12},
        {"+ 12", 12},
        {"(1,234.50)", -1234.5},
        {"+-12", std::nullopt},
        {"--12", std::nullopt},
        {"\u2212\u221212", std::nullopt},
        {"(\uFF0D12)", std::nullopt},
        {"(-12)", std::nullopt},
        {"- -12", std::nullopt},
        {"\u2013 12", std::nullopt},
        {"-\u201312", std::nullopt},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        TExStringGrid grid;
        column(grid, {text, QStringLiteral("2")}, 0);
        const TFormatSettings fs = FormatSettings();
        // The sort reader gets a copy, so text stays as written for the checks below whatever
        // happens to the argument.
        QString sorted = text;
        const TSortNumber sortValue = ReadSortNumber(sorted, QString(), QString(), fs);
        EXPECT_EQ(IsSortNumber(text, fs), c.number.has_value()) << c.text;
        EXPECT_EQ(sortValue.Parsed, c.number.has_value()) << c.text;
        // the filter compares a text that is no number by text
        const int byText = QString::compare(text, QStringLiteral("0"));
        // "+ 12" tells the two ways apart: as a number it is above 0, as a text it would be below.
        // U+2212 before 12 does so the other way round.
        EXPECT_EQ(EvaluateFilterCondition(QStringLiteral("<0"), text, false), c.number ? *c.number < 0 : byText < 0) << c.text;
        EXPECT_EQ(EvaluateFilterCondition(QStringLiteral(">0"), text, false), c.number ? *c.number > 0 : byText > 0) << c.text;
        if (c.number) {
            EXPECT_EQ(sortValue.Value, *c.number) << c.text;
            EXPECT_EQ(grid.Floats(1, 0), *c.number) << c.text;
            EXPECT_EQ(grid.ColumnSum(1, 0, 1), *c.number + 2) << c.text;
        } else {
            EXPECT_THROW(grid.Floats(1, 0), EExGridError) << c.text;
            EXPECT_EQ(grid.ColumnSum(1, 0, 1), 2) << c.text;
        }
    }
}

// ---- running numbers --------------------------------------------------------------------------

TEST(ExGridCalc, AutoNumberColumnByDirectionOffsetAndStart)
{
    // The offset is added to each number. A start of 2 drops the numbers 1 and 2 wherever they
    // would stand: in the top two rows when ascending, in the bottom two when descending. The
    // remaining numbers keep their values. The "h" in the fixed row must survive each case.
    const struct {
        TSortDirection direction;
        int offset;
        int start;
        QStringList column;
    } cases[] = {
        {sdAscending, 0, 0, {"h", "1", "2", "3", "4", "5"}},
        {sdDescending, 0, 0, {"h", "5", "4", "3", "2", "1"}},
        {sdAscending, 10, 0, {"h", "11", "12", "13", "14", "15"}},
        {sdAscending, 0, 2, {"h", "", "", "3", "4", "5"}},
        {sdDescending, 0, 2, {"h", "5", "4", "3", "", ""}},
    };
    for (const auto& c : cases) {
        TExStringGrid grid;
        grid.SetColCount(2);
        grid.SetRowCount(6);
        grid.SetCells(0, 0, "h");
        grid.SetAutoNumberDirection(c.direction);
        grid.SetAutoNumberOffset(c.offset);
        grid.SetAutoNumberStart(c.start);
        grid.AutoNumberCol(0);
        EXPECT_EQ(columnTexts(grid, 0), c.column) << c.direction << " " << c.offset << " " << c.start;
    }
}

TEST(ExGridCalc, AutoNumberRowLeavesTheFixedColumnsAlone)
{
    TExStringGrid grid;
    grid.SetColCount(6);
    // With one fixed column on each side, columns 1 to 4 are numbered and the outer two stay
    // empty.
    grid.SetFixedRightCols(1);
    grid.AutoNumberRow(2);
    QStringList row;
    for (int c = 0; c < grid.ColCount(); ++c)
        row << grid.Cells(c, 2);
    EXPECT_EQ(row, QStringList({"", "1", "2", "3", "4", ""}));
    grid.SetAutoNumberDirection(sdDescending);
    grid.AutoNumberRow(3);
    row.clear();
    for (int c = 0; c < grid.ColCount(); ++c)
        row << grid.Cells(c, 3);
    EXPECT_EQ(row, QStringList({"", "4", "3", "2", "1", ""}));
}

// ---- fills -----------------------------------------------------------------------------------

TEST(ExGridCalc, FillsWriteTheNormalCellsOrAllOfThem)
{
    TExStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(3);
    // The format takes the column first and the row second, as "2-1" in column 2 of row 1 shows.
    grid.FormatFill(false, "%d-%d");
    EXPECT_EQ(grid.Cells(1, 1), "1-1");
    EXPECT_EQ(grid.Cells(2, 1), "2-1");
    EXPECT_EQ(grid.Cells(1, 2), "1-2");
    EXPECT_EQ(grid.Cells(0, 1), "") << "fixed cells stay";
    EXPECT_EQ(grid.Cells(1, 0), "");
    grid.LinearFill(false);
    EXPECT_EQ(grid.Cells(1, 1), "1:1");
    EXPECT_EQ(grid.Cells(2, 2), "2:2");
    // Passing true includes the fixed cells; the "t" left in the corner later shows that the
    // random fill with false did not touch them.
    grid.TextFill(true, "t");
    EXPECT_EQ(grid.Cells(0, 0), "t");
    EXPECT_EQ(grid.Cells(2, 2), "t");
    grid.RandomFill(false, 3);
    for (int r = 1; r < 3; ++r)
        for (int c = 1; c < 3; ++c) {
            // The limit itself is excluded: 3 allows 0, 1 and 2. Reading through Ints also
            // requires the fill to write whole numbers.
            const int v = grid.Ints(c, r);
            EXPECT_TRUE(v >= 0 && v < 3) << v;
        }
    EXPECT_EQ(grid.Cells(0, 0), "t");
}

// Cell 1,1 is the first normal cell, so its old text shows that the error comes before the first
// write and no half-filled grid is left behind.
TEST(ExGridCalc, AFormatThatTakesNoIntegersRaisesAndWritesNothing)
{
    TExStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(3);
    grid.SetCells(1, 1, "keep");
    EXPECT_THROW(grid.FormatFill(false, "%s"), EConvertError);
    EXPECT_EQ(grid.Cells(1, 1), "keep");
}

// ---- dates and times -------------------------------------------------------------------------

TEST(ExGridCalc, DatesAndTimesInTheUsersFormats)
{
    platform::ScopedFormatSettings locale{DayFirstDot};
    TExStringGrid grid;
    TDateTime day = 0;
    ASSERT_TRUE(platform::TryEncodeDate(2020, 1, 3, day));
    grid.SetDates(1, 1, day);
    EXPECT_EQ(grid.Cells(1, 1), "03.01.2020");
    EXPECT_DOUBLE_EQ(grid.Dates(1, 1), day);

    grid.SetDates(1, 1, 0);
    EXPECT_FALSE(grid.Cells(1, 1).isEmpty()) << "null dates show by default";
    grid.SetShowNullDates(false);
    grid.SetDates(1, 1, 0);
    EXPECT_EQ(grid.Cells(1, 1), "");
    // With null dates hidden, a date below 0 leaves the cell empty just as 0 does.
    grid.SetDates(1, 1, -3);
    EXPECT_EQ(grid.Cells(1, 1), "");

    TDateTime time = 0;
    ASSERT_TRUE(platform::TryEncodeTime(13, 5, 9, 0, time));
    grid.SetTimes(2, 1, time);
    EXPECT_EQ(grid.Cells(2, 1), "13:05:09");
    // A time is a fraction of a day and the text keeps whole seconds. One second is about
    // 0.0000116, so the tolerance admits rounding but not a lost second.
    EXPECT_NEAR(grid.Times(2, 1), time, 1e-9);

    grid.SetCells(1, 2, "x");
    // A text that is no date raises the conversion error here, not the grid error that Floats
    // raises.
    EXPECT_THROW(grid.Dates(1, 2), EConvertError);
    EXPECT_THROW(grid.Times(1, 2), EConvertError);
}

TEST(ExGridCalc, AColumnDefinitionReadsAndWritesDatesAndTimes)
{
    platform::ScopedFormatSettings locale{DayFirstDot};
    TExColumnGrid grid;
    grid.SetColCount(3);
    TDateTime day = 0;
    ASSERT_TRUE(platform::TryEncodeDate(2019, 12, 12, day));
    // The item's index is the grid column, so its methods take just a row; the checks through
    // Cells(2, ...) confirm that both reach the same cell.
    grid.Columns()->Items(2)->SetDates(1, day);
    EXPECT_EQ(grid.Cells(2, 1), "12.12.2019");
    EXPECT_DOUBLE_EQ(grid.Columns()->Items(2)->Dates(1), day);
    // Half a day is noon.
    grid.Columns()->Items(2)->SetTimes(2, 0.5);
    EXPECT_EQ(grid.Cells(2, 2), "12:00:00");
    EXPECT_DOUBLE_EQ(grid.Columns()->Items(2)->Times(2), 0.5);
}

// ---- checker passes ------------------------------------------------------------------------

namespace {

// Corrects by upper-casing, marks by wrapping in a tag and logs the start, each correction and the
// stop. The grid pointer must be set before a correcting pass, because Correct reads the cursor
// through it without a null check.
class UpperChecker : public TExStringGridCheck {
public:
    QStringList log;
    TExStringGrid* grid = nullptr;
    QString Correct(int ACol, int ARow, const QString& Value) override
    {
        // The cell being checked is logged next to the grid's current cell, so a test can see
        // whether the cursor moved along.
        log << QStringLiteral("correct %1,%2 at %3,%4").arg(ACol).arg(ARow).arg(grid->Col()).arg(grid->Row());
        return Value.toUpper();
    }
    QString MarkError(int, int, const QString& Value) override { return "<e>" + Value + "</e>"; }
    void StartCheck() override { log << "start"; }
    void StopCheck() override { log << "stop"; }
};

} // namespace

TEST(ExGridCalc, WithoutACheckerEveryPassIsTrueAndChangesNothing)
{
    TExStringGrid grid;
    grid.SetCells(1, 1, "abc");
    EXPECT_TRUE(grid.CheckCell(1, 1));
    EXPECT_TRUE(grid.CheckGrid(true));
    EXPECT_EQ(grid.Cells(1, 1), "abc");
}

TEST(ExGridCalc, ACorrectingCheckerRewritesTheCellAndReportsTheChange)
{
    TExStringGrid grid;
    grid.SetColCount(4);
    grid.SetRowCount(4);
    UpperChecker checker;
    checker.grid = &grid;
    checker.UseCorrect = true;
    grid.SetCellChecker(&checker);
    grid.SetCells(1, 1, "abc");
    grid.SetCells(2, 1, "OK");
    grid.SetCells(1, 2, "def");
    // False means that the pass changed the cell; a second pass over the corrected text finds
    // nothing to change and gives true.
    EXPECT_FALSE(grid.CheckCell(1, 1));
    EXPECT_EQ(grid.Cells(1, 1), "ABC");
    EXPECT_TRUE(grid.CheckCell(1, 1)) << "already upper case";

    grid.SetCells(1, 1, "abc");
    // The single-cell checks above wrote to the log too; it is emptied so that the count covers
    // the row pass alone.
    checker.log.clear();
    EXPECT_FALSE(grid.CheckRow(false, 1));
    EXPECT_EQ(checker.log.first(), "start");
    EXPECT_EQ(checker.log.last(), "stop");
    // One start, one stop and the three normal columns 1 to 3: empty cells are passed to the
    // checker as well.
    EXPECT_EQ(checker.log.size(), 2 + 3) << "every normal cell of the row";
    EXPECT_EQ(grid.Cells(1, 2), "def") << "the other rows stay";

    // Row 1 is already upper case, so the false comes from row 2: one changed cell decides the
    // result for the whole column.
    EXPECT_FALSE(grid.CheckCol(false, 1)) << "def, in a later row, still gets its pass";
    EXPECT_EQ(grid.Cells(1, 2), "DEF");
    EXPECT_TRUE(grid.CheckGrid(false));
}

TEST(ExGridCalc, MarksAreRemovedFirstAndMarkingWinsOverCorrecting)
{
    TExStringGrid grid;
    UpperChecker checker;
    checker.grid = &grid;
    grid.SetCellChecker(&checker);
    grid.SetCells(1, 1, "a fault here");
    grid.MarkInCell(false, 1, 1, "fault");
    // Makes sure the marking really altered the stored text; otherwise the removal checked next
    // would prove nothing.
    ASSERT_NE(grid.Cells(1, 1), "a fault here");
    // Taking off old marks does not count as a change, so the result is true although the cell's
    // text differs from before.
    EXPECT_TRUE(grid.CheckCell(1, 1)) << "no pass chosen: only the old marks go";
    EXPECT_EQ(grid.Cells(1, 1), "a fault here");

    checker.UseCorrect = true;
    checker.UseMarkError = true;
    // The text inside the tags is still lower case, so the corrected text was not the one marked
    // or kept.
    EXPECT_FALSE(grid.CheckCell(1, 1));
    EXPECT_EQ(grid.Cells(1, 1), "<e>a fault here</e>") << "both start from the unmarked text";
}

TEST(ExGridCalc, GotoCellVisitsEachCellAndRestoresTheCurrentOne)
{
    TExStringGrid grid;
    grid.SetColCount(4);
    grid.SetRowCount(4);
    grid.SetCol(3);
    grid.SetRow(3);
    UpperChecker checker;
    checker.grid = &grid;
    checker.UseCorrect = true;
    checker.GotoCell = true;
    grid.SetCellChecker(&checker);
    // The bounds are left, top, right and bottom. The cells are visited row by row within a single
    // start and stop, and matching pairs in the log show that the cursor stood on the cell before
    // Correct was called.
    grid.CheckCells(1, 1, 2, 2);
    EXPECT_EQ(checker.log, QStringList({"start", "correct 1,1 at 1,1", "correct 2,1 at 2,1", "correct 1,2 at 1,2",
                                        "correct 2,2 at 2,2", "stop"}));
    // The cursor started outside the checked block, so finding it at 3, 3 again means that it was
    // put back and did not just stay on the last cell visited.
    EXPECT_EQ(grid.Col(), 3);
    EXPECT_EQ(grid.Row(), 3);
}
