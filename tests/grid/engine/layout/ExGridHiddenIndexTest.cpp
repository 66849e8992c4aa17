/*
 * Checks the translation between display indexes, which count visible columns or rows only, and
 * real indexes, which count hidden ones too. Column tests ask one object that also keeps the
 * widths. For rows, plain functions over a list of hidden rows are checked against fixed numbers
 * first, and then serve as the measure for the batch mapping and for the index kept over records.
 * That index has to be given its records through Follow before it is asked, and again after they
 * change.
 */
#include "grid/engine/layout/ExGridHiddenIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

TEST(HiddenColumns, MapRealAndDisplayIndexesWithoutLimitAndKeepFullWidths)
{
    THiddenColumns columns;
    // With nothing hidden each index maps to itself, negative and large ones included.
    for (int i : {-1, 0, 3, 700})
        EXPECT_EQ(columns.DisplayToReal(i), i);
    // A width of 40000 doesn't fit into a signed 16-bit number, so getting it back from Show
    // proves that it is kept whole.
    columns.Hide(2, 40000);
    columns.Hide(600, 10);
    EXPECT_EQ(columns.Count(), 2);
    EXPECT_EQ(columns.DisplayToReal(-1), -1);
    EXPECT_EQ(columns.DisplayToReal(1), 1);
    EXPECT_EQ(columns.DisplayToReal(2), 3);
    // One hidden column lies before this place, so 598 becomes 599. The next place would be 600,
    // which is hidden, so it skips on to 601.
    EXPECT_EQ(columns.DisplayToReal(598), 599);
    EXPECT_EQ(columns.DisplayToReal(599), 601);
    // A hidden column has no place of its own and gives the place of the next visible one, here
    // the same 2 as real column 3.
    EXPECT_EQ(columns.RealToDisplay(2), 2);
    EXPECT_EQ(columns.RealToDisplay(3), 2);
    EXPECT_EQ(columns.RealToDisplay(601), 599);
    EXPECT_EQ(columns.RealToDisplay(-1), -1);
    // Show hands back the kept width and ends the hiding of this column alone.
    EXPECT_EQ(columns.Show(2), 40000);
    EXPECT_FALSE(columns.IsHidden(2));
    EXPECT_TRUE(columns.IsHidden(600));
}

TEST(HiddenRows, MapRealAndDisplayIndexes)
{
    // Given out of order on purpose. The visible rows are 0, 1, 3, 5 and so on, so display row 2
    // is real row 3 and display row 3 is real row 5.
    const std::vector<int> hidden = {4, 2};
    EXPECT_EQ(HiddenDisplayToRealRow(2, hidden), 3);
    EXPECT_EQ(HiddenDisplayToRealRow(3, hidden), 5);
    EXPECT_EQ(HiddenDisplayToRealRow(-1, hidden), -1);
    EXPECT_EQ(HiddenRealToDisplayRow(4, hidden), 3);
    EXPECT_EQ(HiddenRealToDisplayRow(2, hidden), 2);
}

// The batch mapping must give what the single one gives, rows in any order.
TEST(HiddenRows, BatchMappingAgreesWithSingleMapping)
{
    const std::vector<std::vector<int>> hiddenSets = {{}, {4, 2}, {0, 1, 2}, {9, 3, 5, 6, -1}, {10, 11, 12, 0}};
    // Unsorted, with 3 twice and a negative row, so a batch that sorts its input must still answer
    // in the order asked.
    const std::vector<int> rows = {7, 0, -1, 3, 3, 12, 1, 5, 2};
    for (const auto& hidden : hiddenSets) {
        const std::vector<int> reals = HiddenDisplayToRealRows(rows, hidden);
        // Stops the test on a wrong size, because the loop indexes the result by the positions of
        // the input.
        ASSERT_EQ(reals.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(reals[i], HiddenDisplayToRealRow(rows[i], hidden)) << "row " << rows[i];
    }
}


namespace {

// Records holding the given real rows, in the given (collection) order.
std::vector<std::unique_ptr<TGridItem>> RecordsOf(const std::vector<int>& Rows)
{
    std::vector<std::unique_ptr<TGridItem>> records;
    for (int row : Rows) {
        records.push_back(std::make_unique<TGridItem>());
        records.back()->SetIdx(row);
    }
    return records;
}

} // namespace

// The kept index answers what walking the records answers, for records in any
// order, a row held twice and negative rows, and follows records that change;
// the questions come row by row upwards, downwards and scattered, as walks
// and single looks ask them.
TEST(HiddenRows, KeptIndexAgreesWithTheWalkOverTheRecords)
{
    const std::vector<std::vector<int>> hiddenSets = {
        {}, {4, 2}, {0, 1, 2}, {9, 3, 5, 6, -1}, {10, 11, 12, 0}, {3, 3, 7}, {1, 3, 5, 7, 9, 11}, {-4, -2, 0, 2}};
    // Each order asks the same rows, -3 to 19. The scattered one visits each of them once, because
    // 7 and 23 share no factor.
    const std::vector<std::pair<const char*, std::function<int(int)>>> orders = {
        {"upwards", [](int i) { return i - 3; }},
        {"downwards", [](int i) { return 19 - i; }},
        {"scattered", [](int i) { return i * 7 % 23 - 3; }},
    };
    for (const auto& [order, rowAt] : orders) {
        for (const auto& hidden : hiddenSets) {
            auto records = RecordsOf(hidden);
            // A new index for each set and order, so no answer can come from an earlier round.
            THiddenRowIndex index;
            index.Follow(records);
            for (int i = 0; i < 23; ++i) {
                const int row = rowAt(i);
                EXPECT_EQ(index.DisplayToReal(row), HiddenDisplayToRealRow(row, hidden)) << order << " display row " << row;
                EXPECT_EQ(index.RealToDisplay(row), HiddenRealToDisplayRow(row, hidden)) << order << " real row " << row;
                // Looks for the first record with the row: in {3, 3, 7}, row 3 must give record 0,
                // not 1. A row without a record gives -1.
                const auto first = std::find(hidden.begin(), hidden.end(), row);
                EXPECT_EQ(index.RecordOf(row), first == hidden.end() ? -1 : int(first - hidden.begin()))
                    << order << " row " << row;
            }
        }
    }
    auto records = RecordsOf({5, 2});
    THiddenRowIndex index;
    index.Follow(records);
    EXPECT_EQ(index.RecordOf(2), 1);
    // Changes a record in place, with the collection and its size untouched. After the next Follow
    // the old row must be gone and the new one found.
    records[1]->SetIdx(8);
    index.Follow(records);
    EXPECT_EQ(index.RecordOf(2), -1);
    EXPECT_EQ(index.RecordOf(8), 1);
    // The records now hold 8 and 1, again two of them, so their number alone doesn't reveal the
    // change. With row 1 hidden, display row 1 is real row 2.
    records.erase(records.begin());
    records.push_back(std::make_unique<TGridItem>());
    records.back()->SetIdx(1);
    index.Follow(records);
    EXPECT_EQ(index.RecordOf(5), -1);
    EXPECT_EQ(index.RecordOf(1), 1);
    EXPECT_EQ(index.DisplayToReal(1), 2);
}
