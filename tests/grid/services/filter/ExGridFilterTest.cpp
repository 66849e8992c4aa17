// Filtering rows: the conditions a row is tested by, the levels ApplyFilter
// and FilterActive put on the hidden rows, and incremental NarrowDown.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "grid/foundation/util/ExUtilText.h"
#include "platform/core/locale/FormatSettings.h"
#include "tests/grid/foundation/util/ExUtilTestLocale.h"
#include "tests/support/QtPrinters.h"

#include <QtTest/QTest>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>

namespace {

// Column 1 of the data rows, in display order.
QStringList shownValues(TExStringGrid& grid, int column = 1)
{
    QStringList values;
    // Rows are counted as displayed, so hidden rows are already gone from RowCount. Fixed rows and
    // footers are left out, and a grid showing only those gives an empty list.
    for (int r = grid.FixedRows(); r < grid.RowCount() - grid.FixedFooters(); ++r)
        values << grid.Cells(column, r);
    return values;
}

// A grid with one fixed row and column and the given values in column 1.
void fillColumn(TExStringGrid& grid, const QStringList& values)
{
    // Data row i + 1 holds values[i] and its number i + 1 in the fixed column, so four values make
    // RowCount 5. Column 2 is not written.
    grid.SetColCount(3);
    grid.SetRowCount(values.size() + 1);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    for (int i = 0; i < values.size(); ++i) {
        grid.SetCells(0, i + 1, QString::number(i + 1));
        grid.SetCells(1, i + 1, values[i]);
    }
}

// The new entry keeps the operation Add gave it: foNONE for the first, foAND for a later one, as
// ConditionsJoinFromLeftToRight asserts. The pointer is for further settings; the callers never
// delete it.
TFilterData* addCondition(TExStringGrid& grid, int column, const QString& condition)
{
    TFilterData* data = grid.Filter()->Add();
    data->SetColumn(column);
    data->SetCondition(condition);
    return data;
}

// Cases are written by position, and two booleans stand side by side: in {"abc", "ABC", false,
// true} the false is the expected result and the true is the case sensitivity. A case that stops
// after the third value runs as a case-sensitive expression without prefix or suffix.
struct ConditionCase {
    QString condition;
    QString cell;
    bool passes;
    bool caseSensitive = true;
    TFilterMethod method = fmExpression;
    QString prefix{};
    QString suffix{};
};

// googletest finds this through argument-dependent lookup, so it must stay in the namespace of
// ConditionCase; PrintToString then names the failing case as text rather than as raw bytes.
void PrintTo(const ConditionCase& c, std::ostream* os)
{
    *os << '"' << c.condition.toStdString() << "\" on \"" << c.cell.toStdString() << '"';
}

class ExGridFilterConditions : public testing::Test {
protected:
    // Leaves exactly one condition in the filter, since one left from the previous case would be
    // joined with it. RowMatchesFilter is asked directly, so no case hides a row or opens a level.
    bool rowPasses(const ConditionCase& c)
    {
        grid.Filter()->Clear();
        grid.SetCells(1, 1, c.cell);
        TFilterData* data = addCondition(grid, 1, c.condition);
        data->SetCaseSensitive(c.caseSensitive);
        data->SetMethod(c.method);
        data->SetPrefix(c.prefix);
        data->SetSuffix(c.suffix);
        return grid.RowMatchesFilter(1);
    }

    TExStringGrid grid;
};

TEST_F(ExGridFilterConditions, EachConditionPassesExactlyItsCells)
{
    platform::ScopedFormatSettings locale(gridtest::EnglishDayFirst());
    // ">5" on "10" shows that numbers compare by value, since as text 10 sorts before 5. With
    // fmLiteral the prefix and suffix are put around the condition first: 5 with suffix " kg"
    // gives "5 kg", which differs from "5 kg kg". fmLiteral stays case-sensitive even when that is
    // switched off, whereas fmSubstring follows the setting and takes & and blanks as plain
    // characters.
    const ConditionCase cases[] = {
        {">5", "10", true},
        {">5", "5", false},
        {">5", "4.5", false},
        {">5", "abc", true}, // compared as text: a letter sorts after a digit
        {">=5", "5", true},
        {">1000", "1,500", true}, // the thousands separator is dropped
        {"!*abc*", "xxabcxx", false},
        {"!*abc*", "xyz", true},
        {"a?c", "abc", true},
        {"a?c", "axc", true},
        {"a?c", "ac", false},
        {"abc|xyz", "xyz", true},
        {"abc|xyz", "abc", true},
        {"abc|xyz", "abd", false},
        {">=10&<20", "10", true},
        {">=10&<20", "19.5", true},
        {">=10&<20", "20", false},
        {">=10&<20", "9", false},
        {"abc", "ABC", false, true},
        {"abc", "ABC", true, false},
        {"\"New York\"", "New York", true},
        {"New York", "New York", false}, // its blank goes: NewYork
        {"abc", "ABC", false, false, fmLiteral},
        {"a*c", "abc", false, true, fmLiteral},
        {"a*c", "a*c", true, true, fmLiteral},
        {"12", "EUR 12", true, true, fmLiteral, "EUR "},
        {"12", "12 EUR", false, true, fmLiteral, "EUR "},
        {"5 kg", "5 kg kg", true, true, fmLiteral, "", " kg"},
        {"5", "5 kg kg", false, true, fmLiteral, "", " kg"},
        {"", "anything", true},
        {"abc", "  abc\t", true}, // the cell is trimmed first
        {"a&b", "xa&bx", true, true, fmSubstring},
        {"A B", "xa bx", true, false, fmSubstring},
        {"A B", "xa bx", false, true, fmSubstring},
        {"ab", "a b", false, false, fmSubstring},
    };
    for (const ConditionCase& c : cases)
        EXPECT_EQ(rowPasses(c), c.passes) << testing::PrintToString(c);
}

TEST_F(ExGridFilterConditions, DatesCompareByTheLocalesDayMonthYear)
{
    platform::ScopedFormatSettings locale(gridtest::GermanStyle());
    // The last two cases would come out the other way as text: 01.01.2021 sorts before 01.02.2020,
    // and 31.12.2019 after it. Only reading day, month and year gives these results.
    const ConditionCase cases[] = {
        {">01.02.2020", "15.03.2020", true},
        {">01.02.2020", "01.01.2021", true},
        {">01.02.2020", "31.12.2019", false},
    };
    for (const ConditionCase& c : cases)
        EXPECT_EQ(rowPasses(c), c.passes) << testing::PrintToString(c);
}

TEST_F(ExGridFilterConditions, TheTextKindDecidesWhatIsMatched)
{
    grid.SetColCount(3);
    grid.SetCells(1, 1, QStringLiteral("<b>bold</b>"));
    grid.SetCells(2, 1, QStringLiteral("tail"));
    // Column 1 now stores one text and displays another, so the cases tell which of the two a kind
    // reads. fcStripHTML expects the word shown, so the tags come off the displayed text, not the
    // stored one.
    grid.OnGetDisplText = [](TObject*, int ACol, int, QString& Value) {
        if (ACol == 1)
            Value = QStringLiteral("<i>shown</i>");
    };
    const struct {
        TFilterCells kind;
        QString condition;
    } cases[] = {
        {fcVirtual, "<i>shown</i>"},
        {fcNormal, "<b>bold</b>"},
        {fcStripHTML, "shown"},
        {fcCalculated, "<i>shown</i>"},
        {fcRow, "<I>SHOWN</I>\r\nTAIL"}, // every cell of the row, case-blind, column ignored
    };
    for (const auto& c : cases) {
        grid.Filter()->Clear();
        TFilterData* data = addCondition(grid, 1, c.condition);
        data->SetData(c.kind);
        data->SetMethod(fmLiteral);
        // The grid has only columns 0 to 2, so a pass with column 7 shows that a whole-row search
        // does not look at the column.
        if (c.kind == fcRow)
            data->SetColumn(7);
        EXPECT_TRUE(grid.RowMatchesFilter(1)) << int(c.kind);
    }
}

TEST_F(ExGridFilterConditions, AnEmptyConditionPassesEveryRowButNotAsAWholeRowSearch)
{
    grid.SetCells(1, 1, QStringLiteral("x"));
    TFilterData* data = addCondition(grid, 1, QString());
    EXPECT_TRUE(grid.RowMatchesFilter(1));
    data->SetData(fcRow);
    EXPECT_FALSE(grid.RowMatchesFilter(1));
}

TEST_F(ExGridFilterConditions, WideEncodedCellsAreDecodedBeforeMatching)
{
    grid.SetCells(1, 1, EncodeWideCellText(QStringLiteral("\u03a9mega")));
    addCondition(grid, 1, QStringLiteral("\u03a9*"));
    EXPECT_TRUE(grid.RowMatchesFilter(1));
}

// A (foNONE), B (foAND), C (foOR) is (A and B) or C, from left to right.
TEST_F(ExGridFilterConditions, ConditionsJoinFromLeftToRight)
{
    grid.SetColCount(4);
    for (int c = 1; c <= 3; ++c)
        addCondition(grid, c, QStringLiteral("y"));
    grid.Filter()->Items(2)->SetOperation(foOR);
    ASSERT_EQ(grid.Filter()->Items(0)->Operation(), foNONE);
    ASSERT_EQ(grid.Filter()->Items(1)->Operation(), foAND);
    // The three bits run through all eight combinations. At bits = 4 only C holds: (A and B) or C
    // passes, while A and (B or C) would fail, so this one tells the grouping apart.
    for (int bits = 0; bits < 8; ++bits) {
        const bool a = bits & 1, b = bits & 2, c = bits & 4;
        grid.SetCells(1, 1, a ? "y" : "n");
        grid.SetCells(2, 1, b ? "y" : "n");
        grid.SetCells(3, 1, c ? "y" : "n");
        EXPECT_EQ(grid.RowMatchesFilter(1), (a && b) || c) << a << b << c;
    }
    grid.Filter()->Items(2)->SetOperation(foXOR);
    grid.SetCells(1, 1, "y");
    grid.SetCells(2, 1, "y");
    grid.SetCells(3, 1, "y");
    EXPECT_FALSE(grid.RowMatchesFilter(1)) << "true xor true";
}

TEST_F(ExGridFilterConditions, AFailingShortConditionRejectsAtOnceAndAPassingOneGoesOn)
{
    grid.SetColCount(3);
    grid.SetCells(1, 1, "n");
    grid.SetCells(2, 1, "y");
    TFilterData* first = grid.Filter()->Insert(0); // foSHORT
    first->SetColumn(1);
    first->SetCondition("y");
    TFilterData* second = addCondition(grid, 2, "y");
    // Column 2 holds y, so after an ordinary failing condition this OR would let the row pass; the
    // rejection can come only from the short one.
    second->SetOperation(foOR);
    EXPECT_FALSE(grid.RowMatchesFilter(1)) << "the OR after it is never reached";
    grid.SetCells(1, 1, "y");
    second->SetOperation(foAND);
    // Now the short condition passes and the AND after it fails. Had passing ended the test as
    // failing does, the row would be accepted.
    grid.SetCells(2, 1, "n");
    EXPECT_FALSE(grid.RowMatchesFilter(1)) << "a passing short condition only sets the running result";
}

TEST_F(ExGridFilterConditions, AConditionThatThrowsFailsAndTheTestGoesOn)
{
    grid.SetCells(2, 1, "y");
    // Only column 1 throws. Its condition is empty and would otherwise pass, so the failure must
    // come from the exception.
    grid.OnGetDisplText = [](TObject*, int ACol, int, QString&) {
        if (ACol == 1)
            throw std::runtime_error("no text");
    };
    addCondition(grid, 1, QString());
    addCondition(grid, 2, "y")->SetOperation(foOR);
    EXPECT_TRUE(grid.RowMatchesFilter(1));
    grid.Filter()->Items(1)->SetOperation(foAND);
    EXPECT_FALSE(grid.RowMatchesFilter(1));
}

TEST_F(ExGridFilterConditions, OnCustomFilterHasTheLastWord)
{
    grid.SetCells(1, 1, "a");
    addCondition(grid, 1, "a");
    QList<int> asked;
    // Accept arrives with the result of the conditions, here true, and the value left in it is the
    // answer. The list takes the row and the incoming Accept as a pair, so {1, 1} is one call for
    // row 1.
    grid.OnCustomFilter = [&](TObject*, int ARow, bool& Accept) {
        asked << ARow << int(Accept);
        Accept = false;
    };
    EXPECT_FALSE(grid.RowMatchesFilter(1));
    EXPECT_EQ(asked, (QList<int>{1, 1}));
}

// ---- levels ---------------------------------------------------------------------------

class ExGridFilterLevels : public testing::Test {
protected:
    void SetUp() override { fillColumn(grid, {"apple", "pear", "fig", "plum"}); }
    TExStringGrid grid;
};

TEST_F(ExGridFilterLevels, WithoutConditionsALevelOpensAndNothingHides)
{
    grid.SetFilterActive(true);
    EXPECT_TRUE(grid.FilterActive());
    EXPECT_EQ(grid.FilterLevel(), 1);
    EXPECT_EQ(grid.RowCount(), 5);
}

TEST_F(ExGridFilterLevels, SwitchingOffBringsTheRowsBackInPlace)
{
    addCondition(grid, 1, "p*");
    grid.SetFilterActive(true);
    EXPECT_EQ(shownValues(grid), (QStringList{"pear", "plum"}));
    grid.SetFilterActive(false);
    EXPECT_EQ(shownValues(grid), (QStringList{"apple", "pear", "fig", "plum"}));
    EXPECT_EQ(grid.FilterLevel(), 0);
}

TEST_F(ExGridFilterLevels, FixedRowsComeBackWhenEveryRowWasHidden)
{
    // Rows 0 and 1 become the header, the second one overwriting apple, and the new row 5 is
    // blank. The four data rows left all fail, so only the fixed rows stay shown.
    grid.SetRowCount(6);
    grid.SetFixedRows(2);
    grid.SetCells(1, 1, "second header");
    addCondition(grid, 1, "nothing");
    grid.SetFilterActive(true);
    EXPECT_EQ(grid.RowCount(), 2);
    grid.SetFilterActive(false);
    EXPECT_EQ(grid.FixedRows(), 2);
    EXPECT_EQ(grid.RowCount(), 6);
    EXPECT_EQ(shownValues(grid), (QStringList{"pear", "fig", "plum", ""}));
}

TEST_F(ExGridFilterLevels, TheFooterRowIsNeverTested)
{
    grid.SetRowCount(6);
    grid.SetCells(1, 5, "total");
    grid.SetFixedFooters(1);
    addCondition(grid, 1, "fig");
    grid.SetFilterActive(true);
    EXPECT_EQ(shownValues(grid), QStringList{"fig"});
    EXPECT_EQ(grid.Cells(1, grid.RowCount() - 1), "total");
}

TEST_F(ExGridFilterLevels, ProgressReportsEachTestedRowAndTheEndAgain)
{
    QList<int> progress;
    grid.OnFilterProgress = [&](TObject*, int value) { progress << value; };
    grid.ApplyFilter();
    // One report after each row, 1/4 to 4/4, and a closing one that repeats the last value.
    EXPECT_EQ(progress, (QList<int>{25, 50, 75, 100, 100}));
}

TEST_F(ExGridFilterLevels, NodeAndSummaryRowsStayAndAreNotCounted)
{
    grid.AddNode(1, 2);
    grid.MarkSummaryRow(4);
    addCondition(grid, 1, "nothing");
    QList<int> progress;
    grid.OnFilterProgress = [&](TObject*, int value) { progress << value; };
    grid.ApplyFilter();
    EXPECT_EQ(shownValues(grid), (QStringList{"apple", "plum"}));
    // The share is taken of all four data rows, but only pear and fig are counted: 1/4, 2/4, then
    // the closing report repeats 50. The end is therefore not always 100.
    EXPECT_EQ(progress, (QList<int>{25, 50, 50}));

    // A level is open, so this call brings the rows back but keeps the condition, which the next
    // ApplyFilter still uses.
    grid.RemoveAllFilters();
    grid.SetFilterNormalCellsOnly(false);
    grid.ApplyFilter();
    EXPECT_EQ(grid.RowCount(), 1) << "only the header row is left";
}

TEST_F(ExGridFilterLevels, RemoveLastFilterTellsWhetherTwoOrMoreLevelsRemain)
{
    // Each ApplyFilter opens its own level, even without conditions. The removals go 3 to 2, 2 to
    // 1, 1 to 0, and only the first leaves two or more levels.
    for (int i = 0; i < 3; ++i)
        grid.ApplyFilter();
    EXPECT_TRUE(grid.RemoveLastFilter());
    EXPECT_FALSE(grid.RemoveLastFilter());
    EXPECT_FALSE(grid.RemoveLastFilter());
    EXPECT_EQ(grid.FilterLevel(), 0);
    EXPECT_FALSE(grid.RemoveLastFilter());
    EXPECT_EQ(grid.FilterLevel(), 0);
}

TEST_F(ExGridFilterLevels, RemoveAllFiltersShowsEveryRowThenClearsTheConditions)
{
    addCondition(grid, 1, "p*");
    grid.ApplyFilter();
    grid.Filter()->Items(0)->SetCondition("plum");
    grid.ApplyFilter();
    EXPECT_EQ(shownValues(grid), QStringList{"plum"});
    grid.RemoveAllFilters();
    EXPECT_EQ(shownValues(grid), (QStringList{"apple", "pear", "fig", "plum"}));
    EXPECT_EQ(grid.Filter()->Count(), 1);
    // No level is open any more, so this second call clears the list.
    grid.RemoveAllFilters();
    EXPECT_EQ(grid.Filter()->Count(), 0);
}

TEST_F(ExGridFilterLevels, FilterRowHidesAFailingRowOutsideTheLevels)
{
    addCondition(grid, 1, "fig");
    grid.FilterRow(1);
    EXPECT_EQ(shownValues(grid), (QStringList{"pear", "fig", "plum"}));
    EXPECT_EQ(grid.FilterLevel(), 0);
    // Display rows have moved up by one: row 2 is now fig, which matches and stays.
    grid.FilterRow(2);
    EXPECT_EQ(shownValues(grid), (QStringList{"pear", "fig", "plum"}));
}

TEST(ExGridFilterKeys, ADeleteUnderAFilterRemovesTheRowAndFiltersAgain)
{
    QWidget window;
    window.resize(400, 300);
    auto* grid = new TExStringGrid(&window);
    grid->setGeometry(0, 0, 400, 300);
    fillColumn(*grid, {"pear", "apple", "plum", "peach"});
    grid->Navigation()->SetAllowDeleteRow(true);
    addCondition(*grid, 1, "p*");
    grid->SetFilterActive(true);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    grid->setFocus();
    // Shown are pear, plum and peach, so display row 2 is plum. The key must delete that row and
    // not apple, which was row 2 before filtering.
    grid->FocusCell(1, 2); // plum
    ASSERT_EQ(grid->Cells(1, grid->Row()), "plum");
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_TRUE(grid->FilterActive());
    EXPECT_EQ(grid->FilterLevel(), 1);
    EXPECT_EQ(shownValues(*grid), (QStringList{"pear", "peach"}));
    grid->SetFilterActive(false);
    EXPECT_EQ(shownValues(*grid), (QStringList{"pear", "apple", "peach"}));
}

// ---- NarrowDown -------------------------------------------------------------------------

class ExGridNarrowDown : public testing::Test {
protected:
    void SetUp() override { fillColumn(grid, {"Abc", "xaby", "b", "ABx", "a b", "cab"}); }
    TExStringGrid grid;
};

TEST_F(ExGridNarrowDown, EachCharacterAddsALevelAndEachDeletionTakesOneOff)
{
    grid.NarrowDown("a", 1);
    EXPECT_EQ(grid.FilterLevel(), 1);
    grid.NarrowDown("ab", 1);
    EXPECT_EQ(grid.FilterLevel(), 2);
    grid.NarrowDown("abc", 1);
    EXPECT_EQ(grid.FilterLevel(), 3);
    EXPECT_EQ(shownValues(grid), QStringList{"Abc"});
    grid.NarrowDown("ab", 1);
    EXPECT_EQ(grid.FilterLevel(), 2);
    EXPECT_EQ(shownValues(grid), (QStringList{"Abc", "xaby", "ABx", "cab"}));
    EXPECT_TRUE(grid.FixedRowAlways());

    grid.NarrowDown("", 1);
    EXPECT_EQ(grid.FilterLevel(), 0);
    EXPECT_EQ(shownValues(grid).size(), 6);
    // the last text is forgotten: "a" is a first character again, not one less than "ab"
    grid.NarrowDown("a", 1);
    EXPECT_EQ(grid.FilterLevel(), 1);
}

TEST_F(ExGridNarrowDown, BlanksCountWhetherTypedOrPasted)
{
    grid.NarrowDown("a", 1);
    grid.NarrowDown("a ", 1);
    EXPECT_EQ(shownValues(grid), QStringList{"a b"});
    grid.NarrowDown("", 1);
    // Three characters arrive at once after the reset and open a single level: levels count the
    // calls, not the characters.
    grid.NarrowDown("a b", 1);
    EXPECT_EQ(shownValues(grid), QStringList{"a b"});
    EXPECT_EQ(grid.FilterLevel(), 1);
}

TEST_F(ExGridNarrowDown, MinusOneSearchesWholeRows)
{
    grid.SetCells(2, 3, "needle");
    grid.NarrowDown("NEED", -1);
    EXPECT_EQ(shownValues(grid), QStringList{"b"});
}

TEST_F(ExGridNarrowDown, TypedOperatorsAreTextToFind)
{
    // The list holds neighbours that would show up if an operator were read as one: 5* as a
    // pattern would also match 55.
    fillColumn(grid, {"a&b", "ab", "(x)", "x", "5*", "55", "a|b"});
    const struct {
        QString typed;
        QStringList shown;
    } cases[] = {
        {"a&b", {"a&b"}},
        {"(x", {"(x)"}},
        {"5*", {"5*"}},
        {"|", {"a|b"}},
    };
    for (const auto& c : cases) {
        // Resets the narrowing, so each case starts from all seven rows rather than from those the
        // previous text left.
        grid.NarrowDown("", 1);
        grid.NarrowDown(c.typed, 1);
        EXPECT_EQ(shownValues(grid), c.shown) << c.typed.toStdString();
    }
}

} // namespace
