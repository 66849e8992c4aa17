// Rows written back over a range carry the records their writer names:
// unchanged or changed, moved, new, removed; a row named twice or out of
// the range carries none. Which rows a write changes for a reader of the
// range follows from that: a removed record changes its own row too, the
// last one included.

#include "platform/office/workbook/records/RecordRows.h"

#include <gtest/gtest.h>

using namespace platform::office;

namespace {

struct NamedCase {
    const char* name;
    std::vector<int> named;
    std::vector<QStringList> written, held;
    std::vector<std::pair<int, bool>> records; // (held row, exact) per written row
    std::vector<bool> gone;                    // per held row: its record went
    std::vector<bool> moved;                   // per row: a reader of it reads another record
};

} // namespace

TEST(RecordRowsTest, WrittenRowsCarryTheRecordsTheirWriterNames)
{
    const NamedCase cases[] = {
        {"unchanged", {0, 1}, {{"a", "1"}, {"b", "2"}}, {{"a", "1"}, {"b", "2"}}, {{0, true}, {1, true}}, {false, false}, {false, false}},
        // rows that share every text but one (the store "A") are still the
        // records they were named
        {"inserted above, then edited to look like the next",
         {-1, 0, 1, 2},
         {{"Bolzen", "5", "A"}, {"Schrauben", "25", "A"}, {"Muttern", "10", "A"}, {"Scheiben", "20", "A"}},
         {{"Schrauben", "30", "A"}, {"Muttern", "10", "A"}, {"Scheiben", "20", "A"}, {"", "", ""}},
         {{-1, false}, {0, false}, {1, true}, {2, true}},
         {false, false, false, false},
         {true, true, true, true}},
        {"sorted and edited", {0, 2, 1}, {{"a", "1"}, {"c", "9"}, {"b", "2"}}, {{"a", "1"}, {"b", "2"}, {"c", "3"}},
         {{0, true}, {2, false}, {1, true}}, {false, false, false}, {false, true, true}},
        {"the last record removed", {0, 1, -1}, {{"a", "1"}, {"b", "2"}, {"", ""}}, {{"a", "1"}, {"b", "2"}, {"c", "3"}},
         {{0, true}, {1, true}, {-1, false}}, {false, false, true}, {false, false, true}},
        {"a middle record removed", {0, 2, -1}, {{"a", "1"}, {"c", "3"}, {"", ""}}, {{"a", "1"}, {"b", "2"}, {"c", "3"}},
         {{0, true}, {2, true}, {-1, false}}, {false, true, false}, {false, true, true}},
        {"a new record where none stood", {0, -1}, {{"a", "1"}, {"n", "5"}}, {{"a", "1"}, {"", ""}},
         {{0, true}, {-1, false}}, {false, false}, {false, false}},
        {"named twice or out of the range", {0, 0, 7}, {{"a", "1"}, {"a", "1"}, {"x", "1"}}, {{"a", "1"}, {"", ""}, {"", ""}},
         {{0, true}, {-1, false}, {-1, false}}, {false, false, false}, {false, false, false}},
    };
    for (const NamedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<RecordRow> records = RecordsOfRows(c.named, c.written, c.held);
        ASSERT_EQ(records.size(), c.records.size());
        for (size_t r = 0; r < records.size(); ++r) {
            EXPECT_EQ(records[r].Held, c.records[r].first) << "row " << r;
            EXPECT_EQ(records[r].Exact, c.records[r].second) << "row " << r;
        }
        EXPECT_EQ(RowsOfMovedRecords(records, c.gone), c.moved);
    }
}

TEST(RecordRowsTest, RowsNamingNoRecordsStayInPlace)
{
    EXPECT_EQ(RowsInPlace(3), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(RowsInPlace(0).empty());
}
