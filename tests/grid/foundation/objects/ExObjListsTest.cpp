/*
 * Tests three lists: one of integers that reports edits through OnChange with a fixed column and
 * row, one of sort columns that packs a direction into each integer, and one of controls found by
 * cell. The tests drive a list through its public calls, read integers back through itemsOf and,
 * where events matter, look at the cells gathered by a ChangeLog. A log is attached only after the
 * setup whose events should not count.
 */
#include "grid/foundation/objects/ExObjLists.h"

#include "platform/core/runtime/Exceptions.h"

#include <QtWidgets/QLabel>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct ChangeLog {
    std::vector<std::pair<int, int>> cells;
    void attach(TIntList& list)
    {
        // The handler keeps a pointer to this log, so the log must not be moved or destroyed while
        // the list can still raise the event.
        list.OnChange = [this](TObject*, int col, int row) { cells.emplace_back(col, row); };
    }
};

std::vector<int> itemsOf(const TIntList& list)
{
    std::vector<int> items;
    for (int i = 0; i < list.Count(); ++i)
        items.push_back(list.GetInteger(i));
    return items;
}

TEST(IntList, AddDeleteAndItemWritesReportTheirCell)
{
    TIntList list(3, 7);
    ChangeLog log;
    log.attach(list);
    list.Add(10);
    list.Add(20);
    list.SetInteger(1, 25);
    list.Delete(0);
    EXPECT_EQ(itemsOf(list), std::vector<int>{25});
    // Two adds, one write and one delete make four events. A mismatch ends the test here, before
    // front() could be called on an empty vector.
    ASSERT_EQ(log.cells.size(), 4u);
    EXPECT_EQ(log.cells.front(), std::make_pair(3, 7));
}

TEST(IntList, InsertClearAndAbsentDeleteValueAreSilent)
{
    TIntList list(-1, -1);
    list.Add(1);
    ChangeLog log;
    log.attach(list);
    list.Insert(0, 5);
    list.DeleteValue(42);
    EXPECT_EQ(itemsOf(list), (std::vector<int>{5, 1}));
    EXPECT_TRUE(log.cells.empty());

    list.DeleteValue(1);
    EXPECT_EQ(log.cells.size(), 1u);
    EXPECT_FALSE(list.HasValue(1));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(log.cells.size(), 1u);
}

TEST(IntList, StrValueRoundTripRaisesOneChangePerItem)
{
    TIntList list(0, 0);
    list.Add(3);
    list.Add(1);
    list.Add(4);
    EXPECT_EQ(list.StrValue(), "3,1,4");

    TIntList copy(0, 0);
    ChangeLog log;
    log.attach(copy);
    copy.SetStrValue(list.StrValue());
    EXPECT_EQ(itemsOf(copy), (std::vector<int>{3, 1, 4}));
    EXPECT_EQ(log.cells.size(), 3u);
    EXPECT_EQ(TIntList(0, 0).StrValue(), "");
}

TEST(IntList, StrValueKeepsItemsBeforeABadOne)
{
    TIntList list(0, 0);
    list.Add(99);
    // The space separates items just as the comma does. The old 99 is dropped, 1 and 2 are stored,
    // and x throws before 3 is added, so a failed load leaves a partly filled list.
    EXPECT_THROW(list.SetStrValue("1 2,x,3"), EConvertError);
    EXPECT_EQ(itemsOf(list), (std::vector<int>{1, 2}));
}

// A block opens at its place in one go: the items after it keep their order.
TEST(IntList, InsertsABlockOfOneValue)
{
    struct Case {
        int index;
        int count;
        std::vector<int> items;
    };
    // Index 3 equals the item count and appends; a block of 0 changes nothing. With {1, 3} the 1
    // stays in front while 2 and 3 move up three places.
    const Case cases[] = {{0, 2, {7, 7, 1, 2, 3}}, {1, 3, {1, 7, 7, 7, 2, 3}}, {3, 1, {1, 2, 3, 7}}, {2, 0, {1, 2, 3}}};
    for (const Case& c : cases) {
        TIntList list(-1, -1);
        for (int v : {1, 2, 3})
            list.Add(v);
        ChangeLog log;
        log.attach(list);
        list.Insert(c.index, c.count, 7);
        EXPECT_EQ(itemsOf(list), c.items) << c.index << "+" << c.count;
        EXPECT_TRUE(log.cells.empty());
    }
    TIntList list(0, 0);
    EXPECT_THROW(list.Insert(1, 2, 0), EListError);
    EXPECT_EQ(list.Count(), 0);
}

TEST(IntList, IndexOutOfRangeIsAnError)
{
    TIntList list(0, 0);
    list.Add(1);
    EXPECT_THROW(list.GetInteger(1), EListError);
    EXPECT_THROW(list.Delete(-1), EListError);
    EXPECT_THROW(list.Insert(3, 0), EListError);
    EXPECT_EQ(list.Count(), 1);
}

TEST(IntList, SortsByTheGivenComparison)
{
    TIntList list(0, 0);
    for (int v : {3, 1, 2})
        list.Add(v);
    // A positive result puts a after b, so b - a sorts downwards: for a = 1 and b = 3 it gives 2,
    // and 3 goes first.
    list.Sort([](int a, int b) { return b - a; });
    EXPECT_EQ(itemsOf(list), (std::vector<int>{3, 2, 1}));
}

TEST(SortIndexList, SavesAndLoadsItsTextForm)
{
    TSortIndexList list;
    list.AddIndex(2, true);
    list.AddIndex(5, false);
    EXPECT_EQ(list.SaveToString(), "u2;d5");
    // Descending sets the top bit: 5 | 0x80000000 is 0x80000005. The stored int is then negative,
    // hence the cast before comparing.
    EXPECT_EQ(static_cast<quint32>(list.GetInteger(1)), 0x80000005u);

    TSortIndexList loaded;
    loaded.LoadFromString("u2;d5");
    EXPECT_EQ(itemsOf(loaded), itemsOf(list));
    EXPECT_EQ(TSortIndexList().SaveToString(), "");
}

TEST(SortIndexList, LoadsEntriesLeniently)
{
    struct Case {
        const char* text;
        std::vector<std::pair<int, bool>> entries; // column, ascending
    };
    // Only a lowercase u gives ascending; x, D and U read as descending. An entry of one character
    // is skipped. The number may follow a space or a plus sign or be in hex ($1F is 31, 0x10 is
    // 16), trailing letters are ignored (12abc gives 12), and text without a number, as in uz,
    // gives column 0.
    const Case cases[] = {
        {"", {}},
        {"x7", {{7, false}}},
        {"u", {}},
        {"u;d3", {{3, false}}},
        {"u 4;D$1F", {{4, true}, {31, false}}},
        {"u12abc;d0x10", {{12, true}, {16, false}}},
        {"uz;d+8", {{0, true}, {8, false}}},
        {"U1", {{1, false}}},
    };
    for (const Case& c : cases) {
        TSortIndexList list;
        // This entry must be gone after the load, which replaces the content instead of adding to
        // it.
        list.AddIndex(9, true);
        list.LoadFromString(c.text);
        ASSERT_EQ(list.Count(), static_cast<int>(c.entries.size())) << c.text;
        for (int i = 0; i < list.Count(); ++i) {
            EXPECT_EQ(list.SortColumns(i), c.entries[i].first) << c.text;
            EXPECT_EQ(list.SortDirections(i), c.entries[i].second) << c.text;
        }
    }
}

TEST(SortIndexList, FindsAndTogglesAColumnWhateverItsDirection)
{
    TSortIndexList list;
    list.AddIndex(1, true);
    list.AddIndex(5, false);
    EXPECT_EQ(list.FindIndex(5), 1);
    EXPECT_EQ(list.FindIndex(4), -1);

    list.ToggleIndex(5);
    EXPECT_TRUE(list.SortDirections(1));
    list.ToggleIndex(5);
    EXPECT_FALSE(list.SortDirections(1));
    EXPECT_EQ(list.SortColumns(1), 5);
    // Column 8 is not in the list, so toggling it neither adds an entry nor changes one.
    list.ToggleIndex(8);
    EXPECT_EQ(list.SaveToString(), "u1;d5");
}

TEST(SortIndexList, ColumnAndDirectionWritesKeepTheOtherPart)
{
    TSortIndexList list;
    list.AddIndex(3, false);
    // Column and direction share one integer, so each writer must leave the other's bits alone.
    list.SetSortColumns(0, 7);
    EXPECT_EQ(list.SaveToString(), "d7");
    list.SetSortDirections(0, true);
    EXPECT_EQ(list.SaveToString(), "u7");
    list.SetSortDirections(0, false);
    EXPECT_EQ(list.SortColumns(0), 7);
}

TEST(ControlList, FindsControlsByCellAndFreesItemsButNotControls)
{
    // The labels live on the stack, so the list must not delete them; it owns only the items that
    // point to them.
    QLabel first;
    QLabel second;
    QLabel elsewhere;
    TControlList list;
    list.AddControl(1, 2, &first);
    list.AddControl(3, 4, &second);
    EXPECT_EQ(list.ControlIndex(3, 4), 1);
    EXPECT_EQ(list.ControlIndex(2, 1), -1);
    EXPECT_EQ(list.Control(0)->Control, &first);
    EXPECT_TRUE(list.HasHandle(&second));
    EXPECT_FALSE(list.HasHandle(&elsewhere));

    list.RemoveControl(0);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetControl(0)->X, 3);
    EXPECT_THROW(list.RemoveControl(1), EListError);

    // Clearing frees the items (the sanitizer build checks nothing leaks);
    // the controls stay usable.
    list.AddControl(5, 6, &elsewhere);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.HasHandle(&elsewhere));
    EXPECT_EQ(second.text(), QString());
}

} // namespace
