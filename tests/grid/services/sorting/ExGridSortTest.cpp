// Sorting the rows of a grid in place: styles as the grid detects them, the
// runs and what they put back, the undo, node groups and the text form.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/engine/ExGridViewSettings.h"
#include "grid/foundation/objects/ExObjLists.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/core/locale/FormatSettings.h"
#include "tests/support/QtPrinters.h"

#include <QtCore/QRandomGenerator>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <stdexcept>

namespace {

using enum TSortStyle;

// The grid with the count of rows read through the display-text events in view.
class SortGrid : public TExStringGrid {
public:
    using TExStringGrid::NormalRowCount;
};

// A grid with one fixed row and one fixed column; column 0 numbers the data
// rows, the other columns hold what a test puts there.
class ExGridSort : public testing::Test {
protected:
    SortGrid grid;
    // Bound to the settings of the grid declared just above, so grid must stay the first of the
    // two: members are built in the order they are declared.
    TSortSettings& ss = *grid.SortSettings();

    // Column c gets the texts, one data row each, below the fixed row.
    void column(int c, const QStringList& texts)
    {
        // The count is set only when it differs, so filling a second column of the same length
        // leaves the rows alone.
        if (grid.RowCount() != texts.size() + 1)
            grid.SetRowCount(int(texts.size()) + 1);
        // The grid widens to hold column c but is not narrowed here, so columns filled earlier
        // keep their place.
        grid.SetColCount(std::max(grid.ColCount(), c + 1));
        for (int i = 0; i < texts.size(); ++i) {
            // Column 0 is numbered anew with each fill, so after a sort it tells where a row stood
            // at the last fill.
            grid.SetCells(0, i + 1, QString::number(i + 1));
            grid.SetCells(c, i + 1, texts[i]);
        }
    }
    QStringList texts(int c)
    {
        QStringList result;
        // Starts below the fixed row, so the result compares directly with a list given to
        // column().
        for (int r = 1; r < grid.RowCount(); ++r)
            result << grid.Cells(c, r);
        return result;
    }
};

TEST_F(ExGridSort, AutomaticStyleSortsNumbersAsNumbersAndTextOrdinally)
{
    struct Case {
        QStringList input;
        TSortDirection direction;
        QStringList expected;
    };
    // Text goes by character code: A is 65, a is 97 and b is 98. In the last case 1e1 counts as 10
    // and so follows 1.5.
    const Case cases[] = {
        {{"10", "9", "100"}, sdAscending, {"9", "10", "100"}},
        {{"10", "9", "100"}, sdDescending, {"100", "10", "9"}},
        {{"b", "A", "a"}, sdAscending, {"A", "a", "b"}},
        {{"b", "A", "a"}, sdDescending, {"b", "a", "A"}},
        {{"1.5", "-2", "1e1", "0"}, sdAscending, {"-2", "0", "1.5", "1e1"}},
    };
    // Pins the decimal point, so that 1.5 reads as a number whatever the machine's own locale is;
    // the object has to live until the last sort.
    platform::ScopedFormatSettings locale(
        {u'.', u',', u'/', u':', QStringLiteral("m/d/yyyy"), QStringLiteral("hh:nn:ss")});
    for (const Case& c : cases) {
        column(1, c.input);
        grid.Sort(1, c.direction);
        EXPECT_EQ(texts(1), c.expected) << c.input.join(' ').toStdString();
    }
}

TEST_F(ExGridSort, RowsMoveWholeAndTheCrossReferenceFollows)
{
    const int count = 300;
    QStringList values;
    QRandomGenerator random(7);
    // i stays below 1000 and so fills the last three digits alone: a draw of 42 at i = 7 gives
    // 42007. Without ties there is exactly one right order to check against.
    for (int i = 0; i < count; ++i)
        values << QString::number(random.bounded(1000) * 1000 + i); // distinct
    column(1, values);
    for (int r = 1; r <= count; ++r)
        grid.SetCells(2, r, QStringLiteral("row %1").arg(r));
    grid.Sort(1, sdAscending);
    // The expected order is worked out apart from the grid, by sorting the same values as plain
    // integers.
    std::vector<long long> sorted;
    for (const QString& v : values)
        sorted.push_back(v.toLongLong());
    std::sort(sorted.begin(), sorted.end());
    for (int r = 1; r <= count; ++r) {
        ASSERT_EQ(grid.Cells(1, r).toLongLong(), sorted[size_t(r - 1)]) << r;
        // The cross reference gives, for the row now at r, the row it came from. Grid rows count
        // from 1 and values from 0, hence was - 1 below.
        const int was = grid.SortXRef()->GetInteger(r);
        EXPECT_EQ(grid.Cells(0, r), QString::number(was)) << "column 0 went with its row";
        EXPECT_EQ(grid.Cells(2, r), QStringLiteral("row %1").arg(was));
        EXPECT_EQ(grid.Cells(1, r), values[was - 1]);
    }
    EXPECT_EQ(grid.RowCount(), count + 1) << "the spare rows are gone";
    EXPECT_EQ(grid.NormalRowCount(), count + 1);
    // Ordering 300 distinct values takes at least 299 comparisons, so a counter that was not kept
    // during the run shows up here.
    EXPECT_GT(grid.Compares(), count);
}

TEST_F(ExGridSort, DatesSortByTheLocaleAndPrefixedNumbersAsNumbers)
{
    platform::ScopedFormatSettings locale(
        {u',', u'.', u'.', u':', QStringLiteral("d/m/yyyy"), QStringLiteral("hh:nn:ss")});
    // Read day first these are 12 December 2019, 3 January 2020 and 1 June 2019.
    column(1, {"12.12.2019", "3.1.2020", "1.6.2019"});
    grid.Sort(1, sdAscending);
    EXPECT_EQ(texts(1), (QStringList{"1.6.2019", "12.12.2019", "3.1.2020"}));

    // The handler changes the style and prefix of column 2 only; for other columns it leaves the
    // values it was handed.
    grid.OnGetFormat = [](TObject*, int ACol, TSortStyle& AStyle, QString& aPrefix, QString&) {
        if (ACol == 2) {
            AStyle = ssNumeric;
            aPrefix = QStringLiteral("€ ");
        }
    };
    // With the prefix taken off, the numbers 5, 12 and 40 decide. Compared as text, "€ 12" and "€
    // 40" would both come before "€ 5".
    column(2, {"€ 40", "€ 5", "", "€ 12"});
    grid.Sort(2, sdAscending);
    EXPECT_EQ(texts(2), (QStringList{"", "€ 5", "€ 12", "€ 40"}));
}

// An accented letter typed as one character or as the letter and its
// combining accent sorts as one text in every style that compares texts: the
// two rows stand next to each other, each keeping its own form. The styles
// by code point give the whole order; the locale's styles, whose order
// depends on the locale, keep the two together.
TEST_F(ExGridSort, BothFormsOfAnAccentedLetterSortAsOneText)
{
    const QString composed = QString::fromUtf8("caf\u00E9");
    const QString combining = QString::fromUtf8("cafe\u0301");
    const QString plural = QString::fromUtf8("caf\u00E9s");
    const struct {
        TSortStyle style;
        bool wholeOrder;
    } styles[] = {{ssAutomatic, true}, {ssAlphabetic, true}, {ssAlphaCase, true}, {ssAlphaNoCase, true},
                  {ssAnsiAlphaCase, false}, {ssAnsiAlphaNoCase, false}, {ssHTML, true}};
    for (const auto& c : styles) {
        // The handler refers to c of the current pass, so it is set anew before each sort.
        grid.OnGetFormat = [&c](TObject*, int, TSortStyle& AStyle, QString&, QString&) { AStyle = c.style; };
        column(1, {plural, combining, "cafeteria", "cafe", composed, "cag"});
        grid.Sort(1, sdAscending);
        const QStringList sorted = texts(1);
        // QString equality goes by code units, so each search finds its own form even though the
        // sort treats the two as one text.
        const qsizetype one = sorted.indexOf(composed);
        const qsizetype other = sorted.indexOf(combining);
        EXPECT_EQ(std::abs(one - other), 1) << int(c.style) << " " << sorted.join(',').toStdString();
        // Plain e has a lower code than é, which puts "cafeteria" before both accented forms.
        // Places 2 and 3 are left out because the two forms may stand there in either order.
        if (c.wholeOrder) {
            EXPECT_EQ(sorted.mid(0, 2), (QStringList{"cafe", "cafeteria"})) << int(c.style);
            EXPECT_EQ(sorted.mid(4), (QStringList{plural, "cag"})) << int(c.style);
        }
    }
}

TEST_F(ExGridSort, BlanksStayLastBothWaysAndCheckedBoxesFollowUncheckedOnes)
{
    ss.SetIgnoreBlanks(true);
    ss.SetBlankPos(blLast);
    column(1, {"b", "", "a", "", "c"});
    grid.Sort(1, sdAscending);
    EXPECT_EQ(texts(1), (QStringList{"a", "b", "c", "", ""}));
    // Reversing the direction turns the three letters round but not the blanks, which a plain
    // reversal would bring to the front.
    grid.Sort(1, sdDescending);
    EXPECT_EQ(texts(1), (QStringList{"c", "b", "a", "", ""}));

    // All texts of this column are empty, so only the state of the boxes can order the rows.
    column(2, {"", "", "", "", ""});
    const bool states[] = {true, false, true, false, false};
    for (int r = 1; r <= 5; ++r)
        grid.AddCheckBox(2, r, states[r - 1], false);
    // The rule for blanks is switched off again, since it would otherwise still apply to a column
    // that holds nothing but empty texts.
    ss.SetIgnoreBlanks(false);
    grid.Sort(2, sdAscending);
    QList<bool> checked;
    for (int r = 1; r <= 5; ++r)
        checked << grid.IsChecked(2, r);
    EXPECT_EQ(checked, (QList<bool>{false, false, false, true, true}));
}

TEST_F(ExGridSort, TiesFallThroughToTheNextColumnHiddenOrNotAndHiddenCellsTravel)
{
    // Z (90) comes before a (97), so row 4 leads. The three rows with "a" tie and are ordered by
    // column 2: 1, 2, 3 are rows 2, 3 and 1.
    column(1, {"a", "a", "a", "Z"});
    column(2, {"3", "1", "2", "9"});
    column(3, {"r1", "r2", "r3", "r4"});
    // Hiding does not renumber what Cells addresses: below, column 2 is still the hidden one and
    // column 3 the one after it.
    grid.HideColumn(2);
    grid.Sort(1, sdAscending);
    EXPECT_EQ(texts(0), (QStringList{"4", "2", "3", "1"}));
    EXPECT_EQ(texts(2), (QStringList{"9", "1", "2", "3"})) << "the hidden column moved with its rows";
    EXPECT_EQ(texts(3), (QStringList{"r4", "r2", "r3", "r1"}));
}

TEST_F(ExGridSort, AnEmptyIndexListRaisesBeforeAnythingMoves)
{
    column(1, {"b", "a"});
    // Both runs take their columns from the index list, which nothing has filled in this test.
    for (auto run : {&TExStringGrid::QSortIndexed, &TExStringGrid::QSortGroupIndexed}) {
        // Caught by hand instead of with EXPECT_THROW, because the message is checked too.
        try {
            (grid.*run)();
            ADD_FAILURE() << "no error";
        } catch (const EExGridError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("No indexes specified for indexed sort"));
        }
        EXPECT_EQ(texts(1), (QStringList{"b", "a"}));
        // The fixed row and two data rows: the error leaves no added rows behind.
        EXPECT_EQ(grid.RowCount(), 3);
    }
}

TEST_F(ExGridSort, UnSortAfterSeveralSortsRestoresTheFirstOrder)
{
    // The text b occurs twice, so column 1 alone could not tell whether those two rows came back
    // in the right order; column 0 can.
    column(1, {"d", "b", "a", "c", "b"});
    column(2, {"1", "5", "3", "2", "4"});
    grid.Sort(1, sdAscending);
    grid.Sort(2, sdDescending);
    grid.Sort(1, sdDescending);
    // One call goes back past all three sorts, not just to the result of the one before.
    grid.QUnSort();
    EXPECT_EQ(texts(0), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(texts(1), (QStringList{"d", "b", "a", "c", "b"}));
    // Counts from 0, so the entry of the fixed row must be its own number as well.
    for (int r = 0; r < grid.RowCount(); ++r)
        EXPECT_EQ(grid.SortXRef()->GetInteger(r), r);
}

TEST_F(ExGridSort, NormalCellsOnlyKeepsColumnZeroInPlace)
{
    ss.SetNormalCellsOnly(true);
    column(1, {"c", "a", "b"});
    grid.Sort(1, sdAscending);
    EXPECT_EQ(texts(1), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(texts(0), (QStringList{"1", "2", "3"}));
    // The undo has to spare column 0 just as the sort did; moving whole rows back would scramble
    // numbers that never moved.
    grid.QUnSort();
    EXPECT_EQ(texts(1), (QStringList{"c", "a", "b"}));
    EXPECT_EQ(texts(0), (QStringList{"1", "2", "3"}));
}

TEST_F(ExGridSort, GroupSortMovesRowsInsideEachNodeOnly)
{
    column(1, {"G1", "c", "a", "b", "G2", "z", "y"});
    // A node's span counts its own row: the first covers rows 1 to 4 and the second rows 5 to 7,
    // so only rows 2 to 4 and 6 to 7 may change places.
    grid.AddNode(1, 4);
    grid.AddNode(5, 3);
    // QSortGroup takes no column, so the settings must name it before the call.
    ss.SetColumn(1);
    grid.QSortGroup();
    EXPECT_EQ(texts(1), (QStringList{"G1", "a", "b", "c", "G2", "y", "z"}));
    EXPECT_TRUE(grid.IsNode(1));
    EXPECT_TRUE(grid.IsNode(5));
    EXPECT_EQ(grid.GetNodeSpan(1), 4);
}

TEST_F(ExGridSort, AThrowingCompareLeavesRowsFooterAndLockAsTheyWere)
{
    column(1, {"b", "c", "a", "total"});
    // With the footer visible, the last row, "total", counts as a fixed footer and no longer as
    // data.
    grid.FloatingFooter()->SetVisible(true);
    const int fixedFooters = grid.FixedFooters();
    ASSERT_EQ(fixedFooters, 1);
    grid.OnGetFormat = [](TObject*, int, TSortStyle& AStyle, QString&, QString&) { AStyle = ssCustom; };
    grid.OnCustomCompare = [](TObject*, const QString&, const QString&, int&) { throw std::runtime_error("stop"); };
    // The handler's own exception must reach the caller with its type unchanged, after the sort
    // has put back what it altered for the run.
    EXPECT_THROW(grid.Sort(1, sdAscending), std::runtime_error);
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.NormalRowCount(), 5);
    EXPECT_TRUE(grid.FloatingFooter()->Visible());
    EXPECT_EQ(grid.FixedFooters(), fixedFooters);
    // An update lock that was taken and not given back would leave this count above zero.
    EXPECT_EQ(grid.UpdateCount(), 0);

    // the footer row itself never takes part
    grid.OnCustomCompare = nullptr;
    // Without handlers the style is detected again, and the same grid must sort normally after the
    // failed run.
    grid.OnGetFormat = nullptr;
    // Descending is the telling direction: "total" would come first if it took part, while
    // ascending it would end up last anyway.
    grid.Sort(1, sdDescending);
    EXPECT_EQ(texts(1), (QStringList{"c", "b", "a", "total"}));
}

TEST_F(ExGridSort, TheTextFormSavesAndLoadsTheState)
{
    column(1, {"b", "a", "c"});
    column(3, {"2", "3", "1"});
    // Makes column 4 exist for the index entry added further down.
    grid.SetColCount(5);
    grid.Sort(2, sdDescending);
    EXPECT_EQ(ss.SaveToString(), QStringLiteral("d2"));

    // Loading also sorts: u means ascending and d descending, followed by the column, and the rows
    // are in order below without a call of Sort.
    ss.LoadFromString(QStringLiteral("u3"));
    EXPECT_TRUE(ss.Show());
    EXPECT_EQ(ss.Column(), 3);
    EXPECT_EQ(ss.Direction(), sdAscending);
    EXPECT_EQ(texts(3), (QStringList{"1", "2", "3"}));

    ss.LoadFromString(QStringLiteral("uX"));
    EXPECT_EQ(ss.Column(), 3) << "a column that is no number sorts nothing";

    // In this mode the text starts with i and lists the entries of the index list in turn, where
    // true gives u and false gives d.
    ss.SetIndexShow(true);
    grid.SortIndexes()->Clear();
    grid.SortIndexes()->AddIndex(1, true);
    grid.SortIndexes()->AddIndex(4, false);
    EXPECT_EQ(ss.SaveToString(), QStringLiteral("i;u1;d4"));

    // Switched off first, so that the check after the load shows that the i turned it on again.
    ss.SetIndexShow(false);
    ss.LoadFromString(QStringLiteral("i;d1"));
    EXPECT_TRUE(ss.IndexShow());
    EXPECT_EQ(texts(1), (QStringList{"c", "b", "a"}));
    // The number is far above the grid's five columns, yet loading raises no error. It also
    // exceeds 16 bits: cut to those it would come back as 4464.
    ss.LoadFromString(QStringLiteral("i;u70000;d1"));
    EXPECT_EQ(ss.SaveToString(), QStringLiteral("i;u70000;d1")) << "the whole column number is kept";

    try {
        ss.LoadFromString(QStringLiteral("x"));
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid sort settings specifier"));
    }

    ss.Remove();
    EXPECT_EQ(ss.Column(), -1);
    EXPECT_EQ(grid.SortIndexes()->Count(), 0);
    // Toggling works while no column is set: the column is still -1 here.
    ss.ToggleDirection();
    EXPECT_EQ(ss.Direction(), sdDescending);
}

TEST_F(ExGridSort, ShownTextsDecideAlsoForThePivotUnlessStoredTextsAreAsked)
{
    column(1, {"1", "2", "3", "4", "5"});
    // The stored number is the index: 1 is shown as e, 2 as c, 3 as a, 4 as d and 5 as b. Place 0
    // is a filler.
    const QStringList shown = {"", "e", "c", "a", "d", "b"};
    grid.OnGetDisplText = [&](TObject*, int ACol, int, QString& Value) {
        if (ACol == 1 && !Value.isEmpty())
            Value = shown[Value.toInt()];
    };
    // Ordered by what is shown, the stored numbers now run 3, 5, 2, 4, 1.
    grid.Sort(1, sdAscending);
    EXPECT_EQ(texts(1), (QStringList{"a", "b", "c", "d", "e"}));
    // Only the comparison goes over to the stored texts; texts() still reads through the event, so
    // 1 to 5 appear as e, c, a, d, b.
    ss.SetSortOnVirtualCells(false);
    grid.Sort(1, sdAscending);
    EXPECT_EQ(texts(1), (QStringList{"e", "c", "a", "d", "b"})) << "stored 1..5 again";
}

TEST_F(ExGridSort, RawCompareSeesRowNumbersIncludingThePivotsSpareRow)
{
    column(1, {"ccc", "a", "bb", "dddd"});
    int highest = 0;
    grid.OnGetFormat = [](TObject*, int, TSortStyle& AStyle, QString&, QString&) { AStyle = ssRaw; };
    // The handler gets row numbers instead of texts and reads the cells itself. A negative result
    // puts Row1 first, here the shorter text.
    grid.OnRawCompare = [&](TObject*, int ACol, int Row1, int Row2, int& Res) {
        highest = std::max({highest, Row1, Row2});
        Res = int(grid.GridCells(ACol, Row1).size()) - int(grid.GridCells(ACol, Row2).size());
    };
    grid.Sort(1, sdAscending);
    EXPECT_EQ(texts(1), (QStringList{"a", "bb", "ccc", "dddd"}));
    // The sum is 6, while the data ends at row 4, so a raw handler must cope with a row number
    // beyond the data during a run.
    EXPECT_EQ(highest, 5 + 3 - 2) << "the pivot's copy stands beyond the data";
}

TEST_F(ExGridSort, SingleColumnMovesOnlyTheSortedColumn)
{
    ss.SetSingleColumn(true);
    column(1, {"c", "a", "b"});
    column(2, {"x", "y", "z"});
    grid.Sort(1, sdAscending);
    EXPECT_EQ(texts(1), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(texts(2), (QStringList{"x", "y", "z"}));
    // Column 0 stays too, so after such a sort the cells of a row no longer belong together.
    EXPECT_EQ(texts(0), (QStringList{"1", "2", "3"}));
}

TEST_F(ExGridSort, TheCurrentRowFollowsItsRowOnlyWhenAsked)
{
    column(1, {"c", "a", "b"});
    QList<QPair<int, int>> reported;
    grid.SetRow(1);
    // Attached after SetRow, so the list holds only what the sort itself reports.
    grid.OnRowChanged = [&](TObject*, int OldRow, int NewRow) { reported << qMakePair(OldRow, NewRow); };
    grid.Sort(1, sdAscending);
    EXPECT_EQ(grid.Row(), 1);
    ASSERT_FALSE(reported.isEmpty());
    // The event comes even though the row number is the same, because another row's content now
    // stands there.
    EXPECT_EQ(reported.last(), qMakePair(1, 1));

    // From here the selection goes with its content: "a" moves from row 1 to row 3 in the order c,
    // b, a.
    grid.Navigation()->SetMoveRowOnSort(true);
    grid.SetRow(1); // "a"
    grid.Sort(1, sdDescending);
    EXPECT_EQ(grid.Cells(1, grid.Row()), QStringLiteral("a"));
    EXPECT_EQ(grid.Row(), 3);
}

TEST_F(ExGridSort, SortLineAndQuickSortWorkOnTheRowsGiven)
{
    column(1, {"b", "a", "a", "d", "c"});
    column(2, {"2", "1", "0", "", ""});
    // SortLine exchanges two rows if they are out of order and tells whether it did, so the same
    // call right afterwards returns false.
    EXPECT_TRUE(grid.SortLine(1, 1, 2));
    EXPECT_EQ(texts(1).mid(0, 2), (QStringList{"a", "b"}));
    EXPECT_FALSE(grid.SortLine(1, 1, 2));
    EXPECT_TRUE(grid.SortLine(1, 1, 3)) << "a tie goes on to column 2: 1 > 0";
    EXPECT_EQ(texts(2).mid(0, 3), (QStringList{"0", "2", "1"}));

    // Only rows 4 and 5 are put in order; rows 1 to 3 keep a, b, a, which a sort of the whole
    // column would change.
    grid.QuickSort(1, 4, 5);
    EXPECT_EQ(texts(1), (QStringList{"a", "b", "a", "c", "d"}));
    EXPECT_EQ(grid.RowCount(), 6);
}

// A sort run reads each cell of the sorted column once; a display-text event
// makes it read both cells at every comparison instead. Both ways must give
// the same order with the same comparisons, whatever the column mixes.
TEST(ExGridSortKeys, PreparedCellsSortAsCellsReadAtEveryComparison)
{
    platform::ScopedFormatSettings locale(
        {u',', u'.', u'.', u':', QStringLiteral("d/m/yyyy"), QStringLiteral("hh:nn:ss")});
    const QStringList pool = {"12", "3,5", "-7", "1e3", "0012", "12.12.2019", "3.1.2020", "10:15:00", "9:05:00",
                              "abc", "ABC", "Abd", "b", "", " ", "€ 40", "x1", "1x", "12.5.", "7"};
    // A fixed seed gives the same 400 texts on each run, so a failure can be repeated. Drawn from
    // 20 texts, they repeat often and produce many ties.
    QRandomGenerator random(4711);
    QStringList mixed;
    for (int i = 0; i < 400; ++i)
        mixed << pool[int(random.bounded(pool.size()))];

    struct Case {
        bool ignoreCase;
        bool ignoreBlanks;
        bool full;
        TSortDirection direction;
    };
    const Case cases[] = {{false, false, true, sdAscending},
                          {true, true, true, sdDescending},
                          {true, false, false, sdAscending},
                          {false, true, false, sdDescending}};
    for (const Case& c : cases) {
        QStringList orders[2];
        int compares[2] = {0, 0};
        for (int way = 0; way < 2; ++way) {
            // Each way gets a new grid filled alike, since the starting order of the rows
            // influences the number of comparisons.
            TExStringGrid grid;
            grid.SetColCount(3);
            grid.SetRowCount(int(mixed.size()) + 1);
            for (int r = 1; r <= mixed.size(); ++r) {
                grid.SetCells(0, r, QString::number(r));
                grid.SetCells(1, r, mixed[r - 1]);
                grid.SetCells(2, r, QString::number(r % 7));
            }
            TSortSettings& settings = *grid.SortSettings();
            settings.SetIgnoreCase(c.ignoreCase);
            settings.SetIgnoreBlanks(c.ignoreBlanks);
            settings.SetFull(c.full);
            // The handler changes no text; its mere presence switches the sort to reading cells at
            // each comparison.
            if (way == 1)
                grid.OnGetDisplText = [](TObject*, int, int, QString&) {};
            grid.Sort(1, c.direction);
            compares[way] = grid.Compares();
            // Orders are recorded by the original row numbers, which also tell rows with equal
            // texts apart.
            for (int r = 1; r < grid.RowCount(); ++r)
                orders[way] << grid.Cells(0, r);
        }
        EXPECT_EQ(orders[0], orders[1]) << "case " << (&c - cases);
        EXPECT_EQ(compares[0], compares[1]) << "case " << (&c - cases);
    }
}

// Ties read the columns to the right from keys made the first time a tie
// needs them, and a cell met by its own pivot copy is equal without a read.
// Whatever the tie columns mix (numbers, texts, dates, times, blanks, merged
// cells), and whether their cells move with the rows or stay (SingleColumn),
// the rows must end as when both cells are read at every comparison, with the
// same comparisons and swaps.
TEST(ExGridSortKeys, TieColumnsSortAsCellsReadAtEveryComparison)
{
    platform::ScopedFormatSettings locale(
        {u',', u'.', u'.', u':', QStringLiteral("d/m/yyyy"), QStringLiteral("hh:nn:ss")});
    // Seven texts spread over 300 rows leave about 43 rows to each, so the columns to the right
    // have to decide most of the order.
    const QStringList sorted = {"b", "a", "A", "", "7", "b ", "x"};
    const QStringList mixed = {"12", "3,5", "-7", "1e3", "0012", "12.12.2019", "3.1.2020", "10:15:00", "9:05:00",
                               "abc", "ABC", "Abd", "", " ", "€ 40", "x1", "1x", "12.5.", "7", "b"};
    constexpr int Rows = 300;
    constexpr int Cols = 6;
    QRandomGenerator random(815);
    std::vector<QStringList> cells(Cols);
    for (int r = 1; r <= Rows; ++r) {
        cells[0] << QString::number(r);
        cells[1] << sorted[int(random.bounded(sorted.size()))];
        // The last column draws from the first four texts only, all of them numbers, so ties there
        // are frequent as well.
        for (int c = 2; c < Cols; ++c)
            cells[size_t(c)] << mixed[int(random.bounded(c == Cols - 1 ? 4 : mixed.size()))];
    }

    // The cases below are filled in by position, so a new field in the middle would shift their
    // values.
    struct Case {
        const char* name;
        bool ignoreCase = false;
        bool ignoreBlanks = false;
        bool singleColumn = false;
        bool hideColumn = false;
        bool merged = false;
        bool otherColumn = false; // QuickSort on a column whose cells stay
        TSortDirection direction = sdAscending;
    };
    const Case cases[] = {
        {"plain"},
        {"descending, case-blind, blanks last", true, true, false, false, false, false, sdDescending},
        {"single column", false, false, true},
        {"single column sorting a column that stays", false, false, true, false, false, true},
        {"through a hidden column", false, true, false, true},
        {"merged tie cells", true, false, false, false, true},
    };
    for (const Case& c : cases) {
        std::vector<QStringList> after[2];
        int compares[2] = {0, 0};
        int swaps[2] = {0, 0};
        for (int way = 0; way < 2; ++way) {
            TExStringGrid grid;
            grid.SetColCount(Cols);
            grid.SetRowCount(Rows + 1);
            for (int col = 0; col < Cols; ++col)
                for (int r = 1; r <= Rows; ++r)
                    grid.SetCells(col, r, cells[size_t(col)][r - 1]);
            if (c.merged) {
                // Merges rows 10 and 11 of column 3, then columns 4 and 5 over rows 40 to 42.
                grid.MergeCells(3, 10, 1, 2);
                grid.MergeCells(4, 40, 2, 3);
            }
            TSortSettings& settings = *grid.SortSettings();
            settings.SetIgnoreCase(c.ignoreCase);
            settings.SetIgnoreBlanks(c.ignoreBlanks);
            settings.SetBlankPos(blLast);
            settings.SetSingleColumn(c.singleColumn);
            if (c.hideColumn)
                grid.HideColumn(3);
            if (way == 1)
                grid.OnGetDisplText = [](TObject*, int, int, QString&) {};
            settings.SetColumn(1);
            settings.SetDirection(c.direction);
            // Here the settings name column 1 while the run compares column 2. With SingleColumn
            // on, the compared cells stay put, so their keys must not travel with the rows.
            if (c.otherColumn)
                grid.QuickSort(2, 1, Rows);
            else
                grid.QSort();
            compares[way] = grid.Compares();
            swaps[way] = grid.Swaps();
            // Whole columns are compared, not just the row numbers: with SingleColumn column 0
            // stays in place and would show no difference.
            for (int col = 0; col < grid.TotalColCount(); ++col) {
                QStringList column;
                for (int r = 1; r <= Rows; ++r)
                    column << grid.GridCells(col, r);
                after[way].push_back(column);
            }
        }
        EXPECT_EQ(after[0], after[1]) << c.name;
        EXPECT_EQ(compares[0], compares[1]) << c.name;
        EXPECT_EQ(swaps[0], swaps[1]) << c.name;
        // Two runs that moved nothing would agree as well, so the case must really have swapped
        // rows.
        EXPECT_GT(swaps[0], 0) << c.name;
    }
}

} // namespace
