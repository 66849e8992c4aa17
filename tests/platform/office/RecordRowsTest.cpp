// Rows written back over a range are matched to the records the range held:
// unchanged, sorted (equal rows in their order), changed in place, moved and
// changed, new, and empty rows.

#include "platform/office/workbook/records/RecordRows.h"

#include <gtest/gtest.h>

using namespace platform::office;

namespace {

struct MatchCase {
    const char* name;
    std::vector<QStringList> written, held;
    std::vector<std::pair<int, bool>> records; // (held row, exact) per written row
};

} // namespace

TEST(RecordRowsTest, WrittenRowsAreMatchedToTheRecordsTheyCarry)
{
    const MatchCase cases[] = {
        {"unchanged", {{"a", "1"}, {"b", "2"}}, {{"a", "1"}, {"b", "2"}}, {{0, true}, {1, true}}},
        {"swapped", {{"b", "2"}, {"a", "1"}}, {{"a", "1"}, {"b", "2"}}, {{1, true}, {0, true}}},
        {"an equal record in its own row stays there", {{"b", "2"}, {"a", "1"}, {"a", "1"}}, {{"a", "1"}, {"a", "1"}, {"b", "2"}},
         {{2, true}, {1, true}, {0, true}}},
        {"equal records moved keep their order", {{"b", "2"}, {"a", "1"}, {"a", "1"}}, {{"a", "1"}, {"b", "2"}, {"a", "1"}},
         {{1, true}, {0, true}, {2, true}}},
        {"changed in place", {{"a", "9"}, {"b", "2"}}, {{"a", "1"}, {"b", "2"}}, {{0, false}, {1, true}}},
        {"moved, then changed", {{"c", "9"}, {"a", "1"}, {"b", "2"}}, {{"a", "1"}, {"b", "2"}, {"c", "3"}},
         {{2, false}, {0, true}, {1, true}}},
        {"a new record", {{"n", "5"}, {"a", "1"}, {"b", "2"}}, {{"a", "1"}, {"b", "2"}, {"", ""}},
         {{-1, false}, {0, true}, {1, true}}},
        {"an empty row carries no record", {{"", ""}, {"a", "1"}}, {{"a", "1"}, {"", ""}}, {{-1, false}, {0, true}}},
        {"a removed record leaves an empty row", {{"b", "2"}, {"", ""}}, {{"a", "1"}, {"b", "2"}}, {{1, true}, {-1, false}}},
        // the last record, typed as 1.50 where it read 1.5, moves up over the
        // removed first one: the row it leaves is written empty
        {"a changed record moved up from the row written empty", {{"b", "2", "x"}, {"c", "3", "1.50"}, {"", "", ""}},
         {{"a", "1", "y"}, {"b", "2", "x"}, {"c", "3", "1.5"}}, {{1, true}, {2, false}, {-1, false}}},
        {"the last record removed and another changed in place", {{"a", "9"}, {"", ""}}, {{"a", "1"}, {"b", "2"}},
         {{0, false}, {1, false}}},
        // the last record, changed, moved to the top over two removed ones:
        // it is no change of the first record in place
        {"a changed record moved to the top over removed ones", {{"c", "3", "1.50"}, {"b", "2", "x"}, {"", "", ""}},
         {{"a", "1", "y"}, {"b", "2", "x"}, {"c", "3", "1.5"}}, {{2, false}, {1, true}, {-1, false}}},
        // a record inserted over the first, which moved down and was typed
        // over: the new one shares nothing, the first is found by its name
        {"a new record above a record moved and changed", {{"n", "5"}, {"a", "9"}, {"b", "2"}, {"c", "3"}},
         {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"", ""}}, {{-1, false}, {0, false}, {1, true}, {2, true}}},
        // typed over whole in place: still that record
        {"a record typed over whole in place", {{"x", "9"}, {"b", "2"}}, {{"a", "1"}, {"b", "2"}}, {{0, false}, {1, true}}},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<RecordRow> match = MatchRecordRows(c.written, c.held);
        ASSERT_EQ(match.size(), c.records.size());
        for (size_t r = 0; r < match.size(); ++r) {
            EXPECT_EQ(match[r].Held, c.records[r].first) << "row " << r;
            EXPECT_EQ(match[r].Exact, c.records[r].second) << "row " << r;
        }
    }
}
