// Grouped grids against the record model: fixed seeds where the grid starts
// with a column of kinds and one of sub-kinds, and every other act groups,
// sub-groups or acts on the header rows; and the smallest act lists that
// once broke an invariant, kept by name.

#include "tests/grid/model/GroupActs.h"
#include "tests/grid/model/NamedActs.h"
#include "tests/grid/model/RowSetActs.h"

#include "grid/engine/ExGrid.h"

#include <gtest/gtest.h>

// A named namespace: the folder's test files are built as one unit.
namespace grouptests {

using namespace gridmodel;

constexpr int actsPerSeed = 80;

Act act(ActKind kind, int a = 0, int b = 0, int c = 0, int d = 0, const QString& text = {})
{
    return Act{kind, a, b, c, d, text};
}

Act withD(Act act, int d)
{
    act.d = d;
    return act;
}

// Kinds A, B, C in the second column and sub-kinds p, q in the third, as a
// caller fills them, so that groups hold several records.
std::vector<Act> kindsFirst(uint32_t seed)
{
    return {outlineAct(OutlineKind::Kinds, 1, 0, int(seed * 2654435761u % 6561)),
            outlineAct(OutlineKind::Kinds, 2, 1, int(seed * 40503u % 256))};
}

// Every other act one of a grouped grid: grouping, the outline acts.
bool drawGroupedAct(Act& act, ByteSource& source, const Model& model)
{
    if (!model.grouping.active && !source.chance(30)) {
        act = Act{ActKind::Group, 0, 0, 0, 0, QString()};
        act.a = source.pick(int(model.fields.size()));
        act.b = source.pick(3);
        // + 4 merged summary rows
        act.c = source.pick(8);
        act.d = source.pick(std::max(int(model.fields.size()) - 1, 1));
        return fits(act, model);
    }
    return drawOutlineAct(act, source, model);
}

class GroupActsSeeds : public ::testing::TestWithParam<uint32_t> {};

TEST_P(GroupActsSeeds, EveryActKeepsTheGroupedGridTrueToTheRecords)
{
    const std::string failure =
        alternatingSeedFailure(GetParam(), actsPerSeed, 7, true, drawGroupedAct, kindsFirst(GetParam()));
    if (!failure.empty())
        ADD_FAILURE() << failure;
}

// The seeds run as CTest entries of their own, a hundred each, beside the
// rest of the binary.
INSTANTIATE_TEST_SUITE_P(Seeds1, GroupActsSeeds, ::testing::Range(uint32_t(1), uint32_t(101)));
INSTANTIATE_TEST_SUITE_P(Seeds101, GroupActsSeeds, ::testing::Range(uint32_t(101), uint32_t(201)));
INSTANTIATE_TEST_SUITE_P(Seeds201, GroupActsSeeds, ::testing::Range(uint32_t(201), uint32_t(301)));
INSTANTIATE_TEST_SUITE_P(Seeds301, GroupActsSeeds, ::testing::Range(uint32_t(301), uint32_t(401)));

// Seeds past those of CTest, given in GROUP_ACTS_SEEDS as "first-last", for
// a longer run by hand: every failing seed is reported with its shrunk acts.
TEST(GroupActsSeedRange, PlaysTheGivenSeeds)
{
    const QStringList range = qEnvironmentVariable("GROUP_ACTS_SEEDS").split(QLatin1Char('-'));
    if (range.size() != 2)
        GTEST_SKIP() << "no seed range given";
    for (uint32_t seed = range[0].toUInt(); seed <= range[1].toUInt(); ++seed) {
        const std::string failure =
            alternatingSeedFailure(seed, actsPerSeed, 7, true, drawGroupedAct, kindsFirst(seed));
        if (!failure.empty())
            ADD_FAILURE() << failure;
    }
}

const std::vector<NamedActs>& namedActLists()
{
    using O = OutlineKind;
    using K = ActKind;
    static const std::vector<NamedActs> lists = {
        // a load of fewer records than the rows shown left the current cell
        // on the last row, the footer row
        {"grouped, a record hidden, a load of one record", 164,
         {act(K::Group, 4, 2, 0, 0), act(K::HideRow, 1), outlineAct(O::RangeOverContracted, 17, 0, 5, "x&y"),
          outlineAct(O::Load, 1, 1, 1, "x&y")}},
        // a units row below the titles keeps its cell of the grouped column
        // through Group and UnGroup (it came back empty)
        {"a units row through a grouping of the second column", 1,
         {outlineAct(O::Kinds, 1, 0, 174), act(K::GroupRoundTrip, 1, 0, 4, 0)}},
        // a header row copied in the cell format and pasted onto a record
        // gives the record its texts: the record's row stays no node
        {"a header row pasted onto a record in the cell format", 9,
         {act(K::SwapColumns, 3, 0), act(K::Group, 1, 2, 0, 0), outlineAct(O::PasteHeader, 13, 12, 1)}},
        // the footer sums the records' values of the sub-grouped column,
        // which the records keep while their cells show empty
        {"the footer of the column sub-grouped", 14, {act(K::Group, 2, 1, 3, 2), outlineAct(O::SubGroup, 2)}},
        {"the footer of the column sub-grouped after a column insert", 8,
         {act(K::Group, 3, 1, 0, 3), act(K::InsertCols, 1, 1), outlineAct(O::SubGroup, 4)}},
        // a sub-header whose only record is hidden stays with it: the
        // record stays hidden in its sub-group
        {"a sub-header of a hidden record removed", 13,
         {act(K::Group, 4, 1, 1, 2), outlineAct(O::SubGroup, 3), act(K::HideRow, 3), outlineAct(O::HeaderRemove, 7, 0)}},
        // A header row is no record: removing it removes nothing, and a
        // removal naming it with records takes the records only, so that
        // no record comes to stand under another group's header (before,
        // the header went alone and its records stood on under the group
        // above); a group left without records goes with its header.
        // Kinds A B B A C A B, sub-kinds p p q q p p q: grouped, the
        // records stand A: #0 #3 #5 | B: #1 #2 #6 | C: #4; sub-grouped,
        // A p: #0 #5, q: #3 | B p: #1, q: #2 #6 | C p: #4.
        // Header B named: it stays over #1 #2 #6.
        {"a header removed, then ungrouped", 1,
         {outlineAct(O::Kinds, 1, 0, 903), act(K::Group, 1, 0, 0, 0), outlineAct(O::HeaderRemove, 1, 0), act(K::UnGroup)}},
        // header A named: it stays over #0 #3 #5
        {"the first header removed, then ungrouped", 1,
         {outlineAct(O::Kinds, 1, 0, 903), act(K::Group, 1, 0, 0, 0), outlineAct(O::HeaderRemove, 0, 0), act(K::UnGroup)}},
        // contracted header B named: it stays contracted over #1 #2 #6
        {"a contracted header removed, then ungrouped", 1,
         {outlineAct(O::Kinds, 1, 0, 903), act(K::Group, 1, 0, 0, 0), act(K::ContractAll), outlineAct(O::HeaderRemove, 1, 0),
          act(K::UnGroup)}},
        // header B and #1 named: #1 goes, B stays over #2 #6
        {"a header removed with its first record, then ungrouped", 1,
         {outlineAct(O::Kinds, 1, 0, 903), act(K::Group, 1, 0, 0, 0), outlineAct(O::HeaderRemove, 1, 1), act(K::UnGroup)}},
        // with summary rows: header B named, it stays with its summary row
        {"a header over summary rows removed, then ungrouped", 1,
         {outlineAct(O::Kinds, 1, 0, 903), act(K::Group, 1, 0, 2, 0), outlineAct(O::HeaderRemove, 2, 0), act(K::UnGroup)}},
        {"a header of a hidden record removed, then ungrouped", 1,
         {outlineAct(O::Kinds, 1, 0, 903), act(K::Group, 1, 0, 0, 0), act(K::HideRow, 3), outlineAct(O::HeaderRemove, 1, 0),
          act(K::UnGroup), act(K::UnHideRowsAll)}},
        // B renamed Beta, then its header named: #1 #2 #6 get Beta
        {"a header text written, the header removed, then ungrouped", 1,
         {outlineAct(O::Kinds, 1, 0, 903), act(K::Group, 1, 0, 0, 0), outlineAct(O::HeaderEdit, 1, 0, 0, "Beta"),
          outlineAct(O::HeaderRemove, 1, 0), act(K::UnGroup)}},
        // headers C and B named: both stay over their records
        {"two headers removed, then ungrouped", 1,
         {outlineAct(O::Kinds, 1, 0, 903), act(K::Group, 1, 0, 0, 0), outlineAct(O::HeaderRemove, 2, 0),
          outlineAct(O::HeaderRemove, 1, 0), act(K::UnGroup)}},
        // header A named, then every group contracted: A contracts over
        // #0 #3 #5 as the others do
        {"the first header removed, then all contracted", 1,
         {outlineAct(O::Kinds, 1, 0, 903), act(K::Group, 1, 0, 0, 0), outlineAct(O::HeaderRemove, 0, 0),
          act(K::ContractAll), act(K::ExpandAll), act(K::UnGroup)}},
        // sub-header q of A named: it stays over #3
        {"a sub-header removed, then sub-ungrouped and ungrouped", 1,
         {outlineAct(O::Kinds, 1, 0, 903), outlineAct(O::Kinds, 2, 1, 76), act(K::Group, 1, 0, 0, 0),
          outlineAct(O::SubGroup, 1), outlineAct(O::HeaderRemove, 2, 0), outlineAct(O::SubUnGroup), act(K::UnGroup)}},
        // header B over sub-headers p and q named: the outline stays
        {"a header over sub-headers removed, then ungrouped", 1,
         {outlineAct(O::Kinds, 1, 0, 903), outlineAct(O::Kinds, 2, 1, 76), act(K::Group, 1, 0, 0, 0),
          outlineAct(O::SubGroup, 1), outlineAct(O::HeaderRemove, 3, 0), act(K::UnGroup)}},
        // contracted header B named twice: it stays contracted
        {"a contracted header over sub-headers removed, then its sub-header", 1,
         {outlineAct(O::Kinds, 1, 0, 903), outlineAct(O::Kinds, 2, 1, 76), act(K::Group, 1, 0, 0, 0),
          outlineAct(O::SubGroup, 1), act(K::ContractAll), outlineAct(O::HeaderRemove, 1, 0),
          outlineAct(O::HeaderRemove, 1, 0), act(K::ExpandAll), outlineAct(O::SubUnGroup), act(K::UnGroup)}},
        // the count a header shows is of its own records after one of
        // them went with the header named
        {"the group counts after a header removed with its first record", 12,
         {outlineAct(O::Kinds, 2, 1, 148), act(K::Group, 2, 2, 4, 2), outlineAct(O::HeaderRemove, 13, 1, 0),
          outlineAct(O::ShowCount, 1, 13, 1)}},
        // a record dragged after removals naming headers, ungrouped, undone
        // and redone, keeps the value of the records it landed among
        {"a record dragged among records whose header went, ungrouped, undone, redone", 15,
         {outlineAct(O::Kinds, 2, 1, 57), act(K::Group, 2, 2, 6, 0), outlineAct(O::HeaderRemove, 8, 2, 1),
          outlineAct(O::HeaderRemove, 7, 1, 0), outlineAct(O::DragRecord, 12, 4, 7)}},
        // a removal naming a header before the sub-grouping leaves every
        // record in its group: SubGroup gives each its sub-header
        {"a header removed, then sub-grouped and a sub-header removed", 1,
         {outlineAct(O::Kinds, 1, 0, 6064), outlineAct(O::Kinds, 2, 1, 55), act(K::Group, 1, 0, 5, 2),
          outlineAct(O::HeaderRemove, 12, 1, 0), outlineAct(O::SubGroup, 1, 16, 0), outlineAct(O::HeaderRemove, 5, 0, 1)}},
        {"a sub-header and its record removed as the marked rows", 2,
         {act(K::Group, 3, 1, 6, 2), act(K::SwapColumns, 0, 3, 0, 0), outlineAct(O::SubGroup, 0, 15, 3),
          outlineAct(O::HeaderRemove, 14, 3, 0)}},
        // header C dragged with #4 onto header A is refused: nothing changes
        {"a header dragged with its record as text", 1,
         {outlineAct(O::Kinds, 1, 0, 903), act(K::Group, 1, 0, 0, 0), outlineAct(O::HeaderMove, 2, 0, 2), act(K::UnGroup)}},
        {"a header dragged with its record with the cell stream", 1,
         {outlineAct(O::Kinds, 1, 0, 903), act(K::Group, 1, 0, 0, 0), outlineAct(O::HeaderMove, 2, 0, 3), act(K::UnGroup)}},
        // header B marked and RemoveSelectedRows, contracted: it stays
        {"a contracted header removed as the marked rows", 1,
         {outlineAct(O::Kinds, 1, 0, 903), act(K::Group, 1, 0, 0, 0), act(K::ContractAll), outlineAct(O::HeaderRemove, 1, 2),
          act(K::UnGroup)}},
        // contracted header A and header B named as a range: A covers its
        // records #0 #3 #5, which go, and A with them; B stays
        {"a range from a contracted header removed, then ungrouped", 1,
         {outlineAct(O::Kinds, 1, 0, 903), act(K::Group, 1, 0, 0, 0), act(K::ContractAll), outlineAct(O::HeaderRemove, 0, 1),
          act(K::ExpandAll), act(K::UnGroup)}},
        // every group contracted: the records they hide are compared (sub-
        // kinds p p q q p p q) and checked as shown ones
        {"repeated records removed from contracted groups, then ungrouped", 1,
         {outlineAct(O::Kinds, 1, 0, 903), outlineAct(O::Kinds, 2, 1, 76), act(K::Group, 1, 0, 0, 0), act(K::ContractAll),
          outlineAct(O::ByValue, 0, 1, 2), act(K::ExpandAll), act(K::UnGroup)}},
        {"checked records removed from contracted groups, then ungrouped", 1,
         {outlineAct(O::Kinds, 1, 0, 903), act(K::Group, 1, 0, 0, 0), act(K::ContractAll), outlineAct(O::ByValue, 2, 1, 2),
          act(K::ExpandAll), act(K::UnGroup)}},
        // a header's text written or typed over is its group's value at
        // UnGroup, wherever its column went
        {"a header typed over after a column inserted before it", 1,
         {act(K::Group, 2, 2, 0, 0), act(K::InsertCols, 0, 1), outlineAct(O::HeaderEdit, 0, 1, 0, "Alpha"),
          act(K::UnGroup)}},
        {"a header written when the second column was grouped", 1,
         {act(K::Group, 1, 0, 0, 0), outlineAct(O::HeaderEdit, 1, 0, 0, "Alpha"), act(K::UnGroup)}},
        // a header's or a sub-header's text replaced is its records' value
        // at UnGroup and SubUnGroup, hidden records and cells of the same
        // text in other columns too
        {"a header's text replaced, then ungrouped", 1,
         {act(K::Group, 1, 0, 0, 0), outlineAct(O::HeaderEdit, 1, 2, 0, "Alpha"), act(K::UnGroup)}},
        {"a contracted header's text replaced, then ungrouped", 2,
         {act(K::Group, 1, 0, 2, 0), act(K::ContractAll), outlineAct(O::HeaderEdit, 0, 2, 0, "x&y"), act(K::UnGroup)}},
        {"a sub-header's text replaced, then sub-ungrouped", 3,
         {act(K::Group, 1, 0, 0, 0), outlineAct(O::SubGroup, 1), outlineAct(O::HeaderEdit, 0, 2, 1, "q"),
          outlineAct(O::SubUnGroup), act(K::UnGroup)}},
        // a group's sum or count after SubGroup goes into the headers or
        // summary rows: sub-headers keep their texts, records their values
        {"group sums after a sub-grouping", 3,
         {act(K::Group, 1, 0, 0, 0), outlineAct(O::SubGroup, 1), outlineAct(O::GroupCalc, 2, 0),
          outlineAct(O::GroupCalc, 1, 1), outlineAct(O::SubUnGroup), act(K::UnGroup)}},
        {"group counts into summary rows after a sub-grouping", 4,
         {act(K::Group, 2, 0, 3, 0), outlineAct(O::SubGroup, 2), outlineAct(O::GroupCalc, 3, 1),
          outlineAct(O::GroupCalc, 2, 0), act(K::UnGroup)}},
        // a merged header's text stays in its range's base when its column
        // moves within the range: typed over there, it is the group's value
        {"a merged header typed over after its text column moved", 14,
         {act(K::Group, 3, 2, 3, 3), act(K::MoveColumn, 1, 3), outlineAct(O::HeaderEdit, 6, 1, 0, "x&y"),
          act(K::InsertCols, 3, 1), act(K::UnGroup)}},
        // one row of copied text ends without a line break: an empty last
        // cell (the header's text moved away from it) writes nothing
        {"a header row pasted as text after its text column moved", 6,
         {act(K::Group, 4, 1, 0, 3), act(K::MoveColumn, 0, 2), outlineAct(O::PasteHeader, 9, 6, 0)}},
        {"a header row's empty first cell pasted as text", 17,
         {act(K::MoveColumn, 0, 1), act(K::Group, 0, 2, 2, 3), act(K::UnGroup), act(K::Group, 2, 1, 2, 1),
          outlineAct(O::PasteHeader, 0, 8, 0)}},
        {"a merged header written after its column was removed", 9,
         {act(K::Group, 3, 1, 1, 2), act(K::RemoveCols, 1, 1), outlineAct(O::HeaderEdit, 1, 0, 0, "Alpha"),
          act(K::UnGroup)}},
        // a header's value shows again in the second column when the column
        // holding it went: replaced or typed over there, it is the group's
        // value through the next column removal and at UnGroup
        {"a header replaced after its text column went, then another column removed", 394,
         {act(K::Group, 2, 1, 4, 0), act(K::RemoveCols, 1, 2), outlineAct(O::HeaderEdit, 3, 2, 0, "Alpha"),
          act(K::RemoveCols, 1, 1), act(K::UnGroup)}},
        {"a header replaced after its text column went, then ungrouped", 898,
         {act(K::Group, 1, 0, 6, 0), act(K::RemoveCols, 1, 1), outlineAct(O::HeaderEdit, 3, 2, 0, "Alpha"), act(K::UnGroup)}},
        {"a header typed over after its text column went, then another column removed", 858,
         {act(K::Group, 1, 0, 6, 1), act(K::RemoveCols, 1, 2), outlineAct(O::HeaderEdit, 4, 1, 0, "B"),
          act(K::RemoveCols, 1, 1), act(K::UnGroup)}},
        {"a header typed over after a column moved and its text column went", 429,
         {act(K::Group, 3, 2, 3, 1), act(K::MoveColumn, 2, 0), act(K::RemoveCols, 2, 1),
          outlineAct(O::HeaderEdit, 0, 1, 0, "Alpha"), act(K::RemoveCols, 2, 1), act(K::UnGroup)}},
        // a merged header's text stays in its range's base through a column
        // swapped within the range; a column put inside the range splits it,
        // and the text replaced or typed over there is the group's value
        {"a merged header replaced after a swap within it and a column put inside it", 866,
         {act(K::Group, 2, 0, 7, 3), act(K::SwapColumns, 2, 1), act(K::InsertCols, 3, 1),
          outlineAct(O::HeaderEdit, 4, 2, 0, "x&y"), act(K::UnGroup)}},
        {"a merged header typed over after a swap within it and a column put inside it", 866,
         {act(K::Group, 2, 0, 7, 3), act(K::SwapColumns, 2, 1), act(K::InsertCols, 3, 1),
          outlineAct(O::HeaderEdit, 4, 1, 0, "x&y"), act(K::UnGroup)}},
        // a merged sub-header's text stays in its range when the column
        // holding it goes, as a header's does
        {"a merged sub-header's text column removed after a column moved within it", 653,
         {act(K::Group, 2, 0, 7, 3), outlineAct(O::SubGroup, 1, 6, 0), act(K::MoveColumn, 3, 2), act(K::RemoveCols, 2, 1)}},
        // a group's count into summary rows passes over the sub-headers
        // whose header went: each keeps its text
        {"group counts into summary rows after a header over sub-headers went", 294,
         {outlineAct(O::Kinds, 1, 0, 4340), act(K::Group, 1, 2, 3, 2), act(K::SwapColumns, 0, 2),
          outlineAct(O::HeaderRemove, 8, 4, 1), outlineAct(O::SubGroup, 0, 0, 0), act(K::SwapColumns, 0, 3),
          outlineAct(O::HeaderRemove, 3, 3, 1), outlineAct(O::GroupCalc, 0, 1, 0)}},
        // a record whose header went before the sub-grouping stands in no
        // sub-group: repeated values of the sub-grouped column compare its
        // own value, not the value of the sub-group above it
        {"repeated values of the sub-grouped column after a record's header went before the sub-grouping", 879,
         {act(K::SwapColumns, 2, 0), act(K::Group, 0, 0, 0, 0), outlineAct(O::HeaderRemove, 10, 4, 0),
          outlineAct(O::SubGroup, 2, 0, 567), act(K::InsertCols, 1, 1), outlineAct(O::ByValue, 1, 3, 10)}},
        // a sub-header left after its header went stands outside the group
        // above: records removed after it narrow that group by its own rows
        // only, so that contracting it still hides every record it keeps
        {"repeated records removed past a sub-header whose header went, then contracted", 570,
         {outlineAct(O::Kinds, 1, 0, 215), act(K::InsertCols, 2, 1), act(K::InsertCols, 0, 1), act(K::MoveColumn, 1, 2),
          act(K::Group, 1, 1, 1, 3), act(K::InsertCols, 1, 1), outlineAct(O::SubGroup, 6, 6, 29),
          outlineAct(O::HeaderRemove, 13, 0, 1), outlineAct(O::ByValue, 0, 1, 2), act(K::ContractAll)}},
        // a record hidden in a group followed by records whose header went
        // takes its own group's value at UnGroup, not theirs
        {"a hidden record before records whose header went, then ungrouped", 351,
         {act(K::Group, 4, 0, 3, 0), act(K::InsertCols, 0, 1), outlineAct(O::HeaderRemove, 8, 3, 1), act(K::UnGroup),
          act(K::Group, 5, 2, 4, 0), outlineAct(O::RecordKey, 3, 2, 538), act(K::HideRow, 3), outlineAct(O::HeaderRemove, 14, 4, 0),
          act(K::UnGroup)}},
        // runs of one sub-kind parted by a sort: a sub-header of a value
        // another sub-header of the group holds is not taken alone (the
        // model tells records whose sub-header went apart by their value)
        {"a sub-header removed while another of its value stands in the group", 334,
         {outlineAct(O::Kinds, 1, 0, 5024), outlineAct(O::Kinds, 2, 1, 194), act(K::MoveColumn, 1, 0), act(K::Group, 3, 1, 7, 0),
          act(K::Sort, 1, 1), outlineAct(O::DragRecord, 9, 15, 4), act(K::MoveColumn, 0, 1), act(K::InsertCols, 1, 1),
          act(K::RebuildGrid, 4, 1, 3, 4), act(K::Group, 2, 0, 6, 0), outlineAct(O::SubGroup, 3, 2, 0, "Alpha"),
          outlineAct(O::HeaderRemove, 11, 4, 0)}},
        // the last record's header removed with it leaves a record: the
        // records as they stand load again
        {"the last group's header removed with its record, then the records loaded", 612,
         {act(K::Group, 4, 1, 5, 1), act(K::InsertCols, 2, 1), outlineAct(O::ByValue, 1, 2, 20),
          outlineAct(O::HeaderRemove, 5, 3, 0), outlineAct(O::Load, 0, 6, 0)}},
        // a record dragged while grouped is one step of the history: Undo
        // puts it back with its own kind, also after UnGroup (kinds A B B A
        // C A B, sub-kinds p p q q p p q; grouped, the records stand
        // #0 #3 #5 | #1 #2 #6 | #4)
        {"a record dragged within its group with the cell stream, ungrouped, undone", 1,
         {outlineAct(O::Kinds, 1, 0, 903), outlineAct(O::Kinds, 2, 1, 76), act(K::Group, 1, 0, 0, 0),
          outlineAct(O::DragRecord, 2, 0, 6)}},
        {"a record dragged within its group as text, ungrouped, undone", 1,
         {outlineAct(O::Kinds, 1, 0, 903), outlineAct(O::Kinds, 2, 1, 76), act(K::Group, 1, 0, 0, 0),
          outlineAct(O::DragRecord, 2, 0, 2)}},
        {"a record dragged into another group, ungrouped, undone", 1,
         {outlineAct(O::Kinds, 1, 0, 903), outlineAct(O::Kinds, 2, 1, 76), act(K::Group, 1, 0, 0, 0),
          outlineAct(O::DragRecord, 4, 0, 6)}},
        {"a record dragged into another group, ungrouped, undone and redone", 1,
         {outlineAct(O::Kinds, 1, 0, 903), outlineAct(O::Kinds, 2, 1, 76), act(K::Group, 1, 0, 0, 0),
          outlineAct(O::DragRecord, 4, 0, 7), act(K::Undo)}},
        {"a record dragged into another group, undone while grouped", 1,
         {outlineAct(O::Kinds, 1, 0, 903), outlineAct(O::Kinds, 2, 1, 76), act(K::Group, 1, 0, 2, 0),
          outlineAct(O::DragRecord, 4, 1, 5), act(K::UnGroup)}},
        {"a record dragged into another sub-group, ungrouped, undone", 1,
         {outlineAct(O::Kinds, 1, 0, 903), outlineAct(O::Kinds, 2, 1, 76), act(K::Group, 1, 0, 0, 0),
          outlineAct(O::SubGroup, 1), outlineAct(O::DragRecord, 5, 0, 6)}},
        {"a record dragged into another group and sub-group as text, ungrouped, undone", 1,
         {outlineAct(O::Kinds, 1, 0, 903), outlineAct(O::Kinds, 2, 1, 76), act(K::Group, 1, 0, 0, 0),
          outlineAct(O::SubGroup, 1), outlineAct(O::DragRecord, 4, 1, 2)}},
        // the only record of a group (a sub-group) dragged away: the group
        // goes with its header and summary row, and Undo brings it back
        // around the record
        {"the only record of C dragged into A, undone while grouped", 1,
         {outlineAct(O::Kinds, 1, 0, 903), outlineAct(O::Kinds, 2, 1, 76), act(K::Group, 1, 0, 2, 0),
          outlineAct(O::DragRecord, 6, 0, 5), act(K::UnGroup)}},
        {"the only record of C dragged into A as text, ungrouped, undone and redone", 1,
         {outlineAct(O::Kinds, 1, 0, 903), outlineAct(O::Kinds, 2, 1, 76), act(K::Group, 1, 0, 0, 0),
          outlineAct(O::DragRecord, 6, 0, 3)}},
        {"the only record of B's sub-group p dragged into C, undone while grouped", 1,
         {outlineAct(O::Kinds, 1, 0, 903), outlineAct(O::Kinds, 2, 1, 76), act(K::Group, 1, 0, 0, 0),
          outlineAct(O::SubGroup, 1), outlineAct(O::DragRecord, 3, 6, 5), act(K::UnGroup)}},
        // the last column sub-grouped has no column to its right for the
        // sub-headers' texts: none is written into another cell
        {"the last column sub-grouped, a column inserted, a sub-header written", 5,
         {act(K::Group, 2, 2, 6, 1), outlineAct(O::SubGroup, 3), act(K::InsertCols, 0, 1),
          outlineAct(O::HeaderEdit, 3, 0, 1, "q"), outlineAct(O::SubUnGroup)}},
        // the count a header shows follows the rows of its group; saves
        // write the header's own text
        {"the group counts after a record removed", 1,
         {outlineAct(O::Kinds, 1, 0, 903), act(K::Group, 1, 0, 0, 0), outlineAct(O::ShowCount, 1, 0, 0)}},
        {"the group counts after a row inserted", 1,
         {outlineAct(O::Kinds, 1, 0, 903), act(K::Group, 1, 0, 0, 0), outlineAct(O::ShowCount, 2, 3, 0)}},
        {"the group counts with a sub-grouping and a hidden record", 1,
         {outlineAct(O::Kinds, 1, 0, 903), outlineAct(O::Kinds, 2, 1, 76), act(K::Group, 1, 0, 0, 0),
          outlineAct(O::SubGroup, 1), act(K::HideRow, 3), outlineAct(O::ShowCount, 0, 0, 0)}},
        {"the group counts left out of a binary save", 1,
         {outlineAct(O::Kinds, 1, 0, 903), act(K::Group, 1, 0, 0, 0), outlineAct(O::ShowCount, 0, 0, 1)}},
        {"the group counts left out of a CSV save", 1,
         {outlineAct(O::Kinds, 1, 0, 903), act(K::Group, 1, 0, 0, 0), outlineAct(O::ShowCount, 0, 0, 2)}},
        {"a sub-grouping after a regroup and a column swap, its last header removed", 2,
         {outlineAct(O::Kinds, 2, 1, 110), act(K::Group, 2, 0, 2, 3), outlineAct(O::HeaderRemove, 6, 1, 1),
          act(K::RebuildGrid, 6, 2, 0, 5), act(K::Group, 3, 1, 6, 2), act(K::SwapColumns, 0, 3, 0, 0),
          outlineAct(O::SubGroup, 0, 15, 3), outlineAct(O::HeaderRemove, 14, 1, 0)}},
        {"the last sub-header of a group removed with its record, the group's summary row kept", 1,
         {outlineAct(O::Kinds, 1, 0, 903), outlineAct(O::Kinds, 2, 1, 76), act(K::Group, 1, 0, 2, 0),
          outlineAct(O::SubGroup, 1), outlineAct(O::HeaderRemove, 2, 1, 0)}},
        // the sub-headers open together above a footer, the records
        // keeping their values and places
        {"a sub-grouping with the footer shown, sub-ungrouped and ungrouped", 14,
         {act(K::Group, 2, 1, 3, 2), outlineAct(O::SubGroup, 2), outlineAct(O::SubUnGroup), act(K::UnGroup)}},
        // the sub-headers inside contracted groups are hidden rows: they go
        // together, and every record gets its sub-kind back
        {"sub-groups contracted, ungrouped", 1,
         {outlineAct(O::Kinds, 1, 0, 903), outlineAct(O::Kinds, 2, 1, 76), act(K::Group, 1, 0, 0, 0),
          outlineAct(O::SubGroup, 1), act(K::ContractAll), act(K::UnGroup)}},
        {"sub-groups contracted over a hidden record, summary rows, sub-ungrouped", 1,
         {outlineAct(O::Kinds, 1, 0, 903), outlineAct(O::Kinds, 2, 1, 76), act(K::Group, 1, 0, 2, 0),
          outlineAct(O::SubGroup, 1), act(K::HideRow, 4), act(K::ContractAll), outlineAct(O::SubUnGroup),
          act(K::UnGroup)}},
        {"sub-groups contracted with the footer shown, ungrouped", 14,
         {act(K::Group, 2, 1, 3, 2), outlineAct(O::SubGroup, 2), act(K::ContractAll), act(K::UnGroup)}},
        {"a record hidden, records removed by their boxes, two headers removed, every row shown", 11,
         {act(K::RemoveRows, 1, 1), act(K::Group, 3, 1, 0, 0), act(K::HideRow, 1), outlineAct(O::ByValue, 2, 2, 29),
          outlineAct(O::HeaderRemove, 11, 1, 0), act(K::UnHideRowsAll)}},
        // Keys on the records' rows, grouped as above: Ctrl+Down on #5, the
        // last of A, takes it into B; Ctrl+Up on #1, the first of B, into A;
        // with summary rows the summary row stops either; the Delete key on
        // #4 takes group C with it; the Insert key on header B puts a record
        // at the end of A; the Delete key on header B takes the header alone.
        {"Ctrl+Down past a header, then contracted and ungrouped", 1,
         {outlineAct(O::Kinds, 1, 0, 903), act(K::Group, 1, 0, 0, 0), outlineAct(O::RecordKey, 2, 0),
          act(K::ContractAll), act(K::UnGroup)}},
        {"Ctrl+Up past a header, then contracted and ungrouped", 1,
         {outlineAct(O::Kinds, 1, 0, 903), act(K::Group, 1, 0, 0, 0), outlineAct(O::RecordKey, 3, 1),
          act(K::ContractAll), act(K::UnGroup)}},
        {"Ctrl+Down and Ctrl+Up at summary rows", 1,
         {outlineAct(O::Kinds, 1, 0, 903), act(K::Group, 1, 0, 2, 0), outlineAct(O::RecordKey, 2, 0),
          outlineAct(O::RecordKey, 3, 1), act(K::UnGroup)}},
        {"the Delete key on the only record of a group, then contracted", 1,
         {outlineAct(O::Kinds, 1, 0, 903), act(K::Group, 1, 0, 0, 0), outlineAct(O::RecordKey, 6, 2),
          act(K::ContractAll), act(K::UnGroup)}},
        {"the Insert key on a header, then contracted and ungrouped", 1,
         {outlineAct(O::Kinds, 1, 0, 903), act(K::Group, 1, 0, 0, 0), outlineAct(O::RecordKey, 0, 3),
          act(K::ContractAll), act(K::UnGroup)}},
        {"the Delete key on a header, then ungrouped", 1,
         {outlineAct(O::Kinds, 1, 0, 903), act(K::Group, 1, 0, 0, 0), outlineAct(O::HeaderRemove, 1, 4),
          act(K::UnGroup)}},
        // a record dragged after a sort inside the groups, ungrouped and
        // undone, goes back before the record that followed it in the grid
        {"a record dragged after a sort inside the groups, ungrouped, undone", 174,
         {outlineAct(O::Kinds, 1, 0, 3373), act(K::Group, 1, 0, 5, 1), act(K::Sort, 1, 1), outlineAct(O::DragRecord, 13, 4, 6)}},
        {"a record dragged after a regroup and a sort, ungrouped, undone", 179,
         {outlineAct(O::Kinds, 2, 1, 117), act(K::Group, 4, 2, 3, 1), act(K::SwapColumns, 2, 1), act(K::MoveColumn, 0, 3),
          outlineAct(O::Load, 1, 0, 2289), act(K::Group, 0, 1, 4, 2), act(K::Sort, 2, 1), outlineAct(O::DragRecord, 8, 6, 2)}},
        // a header removed with its only record leaves no record without
        // a header (two headers written with values of their own)
        {"a header removed with its record, two headers written, another header removed", 118,
         {act(K::Group, 3, 0, 0, 0), outlineAct(O::HeaderRemove, 13, 3, 1), outlineAct(O::HeaderEdit, 7, 2, 0, "x&y"),
          outlineAct(O::HeaderEdit, 3, 0, 0, "Alpha"), outlineAct(O::HeaderRemove, 9, 3, 0)}},
        {"a sub-header removed after the grouped column's neighbour moved", 181,
         {outlineAct(O::Kinds, 1, 0, 4234), outlineAct(O::Kinds, 2, 1, 227), act(K::InsertCols, 0, 1), act(K::Group, 0, 1, 0, 0),
          act(K::MoveColumn, 0, 3), outlineAct(O::SubGroup, 0, 3, 1), outlineAct(O::HeaderRemove, 2, 1, 1, "Alpha")}},
        // a column of texts and one number grouped: each value is one group
        {"a header removed as the marked rows after rows hidden and shown", 217,
         {act(K::MoveColumn, 3, 2), act(K::RowSet, int(RowSetKind::HideSelected), 21, 4, 16), outlineAct(O::Kinds, 2, 1, 6546),
          act(K::UnHideRowsAll), act(K::Group, 2, 0, 6, 2), outlineAct(O::HeaderRemove, 12, 2, 1)}},
        // the counts a header shows stand in the cell of its text wherever
        // column acts moved it; an aggregate written over the text stays
        // through a column inserted before it
        {"the group counts after a column moved", 120,
         {act(K::Group, 3, 1, 0, 1), act(K::MoveColumn, 1, 0), outlineAct(O::ShowCount, 0, 4, 0)}},
        {"the group counts after a column inserted", 191,
         {act(K::Group, 2, 2, 1, 1), act(K::InsertCols, 0, 1), outlineAct(O::ShowCount, 2, 2, 2, "x&y")}},
        {"the group counts after two column swaps", 219,
         {act(K::Group, 4, 1, 7, 1), act(K::SwapColumns, 0, 3), act(K::SwapColumns, 1, 3), outlineAct(O::ShowCount, 2, 2, 1)}},
        {"a row put before a record of a sub-group whose header went", 184,
         {act(K::InsertCols, 0, 1), act(K::Group, 0, 2, 5, 1), outlineAct(O::SubGroup, 1, 0, 0), outlineAct(O::HeaderRemove, 0, 3, 0),
          outlineAct(O::InsertInto, 8, 1, 0)}},
        {"a row put into a sub-group after a header went", 188,
         {act(K::Group, 1, 1, 7, 0), act(K::MoveColumn, 3, 0), outlineAct(O::HeaderRemove, 7, 1, 1), outlineAct(O::SubGroup, 0, 0, 0),
          outlineAct(O::InsertInto, 11, 1, 2)}},
        {"every row shown after a contracted header went over a hidden record", 189,
         {act(K::Group, 2, 0, 4, 0), act(K::HideRow, 3), outlineAct(O::HeaderRemove, 0, 1, 1), act(K::ContractAll),
          outlineAct(O::HeaderRemove, 8, 2, 0, "Alpha"), act(K::UnHideRowsAll)}},
        {"repeated records removed over summary rows, a header removed, sorted", 18,
         {outlineAct(O::Kinds, 1, 0, 2989), outlineAct(O::Kinds, 2, 1, 222), act(K::Group, 1, 2, 6, 1),
          outlineAct(O::ByValue, 1, 1, 10), outlineAct(O::HeaderRemove, 10, 0, 1), act(K::Sort, 0, 0, 0, 0)}},
        // the group emptied by removing repeated records goes with its
        // header, though a hidden record whose header went follows it
        {"repeated records removed from a group followed by a hidden headless record", 118,
         {act(K::Group, 3, 0, 0, 0), outlineAct(O::InsertInto, 3, 2, 0), outlineAct(O::HeaderRemove, 13, 3, 1), act(K::HideRow, 4),
          act(K::InsertCols, 1, 1), act(K::MoveColumn, 3, 0), outlineAct(O::HeaderRemove, 9, 3, 0), outlineAct(O::ByValue, 0, 2, 20)}},
        // the footer of a column moved past the sub-grouped one sums the
        // records' own cells, not the sub-headers' values (the sub-grouped
        // column's place followed the move after the footer was summed)
        {"the footer of a column moved past the sub-grouped one", 22,
         {act(K::Group, 1, 1, 7, 1), act(K::InsertCols, 3, 1), outlineAct(O::SubGroup, 2, 0, 0), act(K::MoveColumn, 1, 2)}},
        // Ctrl+Up on the only record of a group takes it into the group
        // above: its own group, left empty, goes with its header, and the
        // cursor stays on the record
        {"Ctrl+Up on the only record of a group", 36, {act(K::Group, 3, 2, 5, 1), outlineAct(O::RecordKey, 3, 1, 0)}},
        // a grid of the node column alone: the cursor goes onto no record's
        // row, and no key reaches one
        {"Ctrl+Up where the cursor reaches no record", 654,
         {outlineAct(O::Kinds, 1, 0, 1765), act(K::RemoveCols, 2, 2), act(K::Group, 1, 1, 0, 1), act(K::RemoveCols, 1, 1),
          outlineAct(O::RecordKey, 2, 1, 0)}},
        {"the Delete key where the cursor reaches no record", 296,
         {act(K::InsertCols, 0, 1), act(K::RowSet, int(RowSetKind::RemoveUnSelectedCols), 12, 63, 8), act(K::Group, 1, 0, 2, 0),
          outlineAct(O::RecordKey, 5, 2, 0)}},
        // a header removed with its only record, after a group whose only
        // record is hidden: the next group's header stays
        {"a header removed with its only record after a group of a hidden record", 56,
         {act(K::Group, 3, 1, 4, 0), outlineAct(O::InsertInto, 0, 2, 1), act(K::HideRow, 2), outlineAct(O::HeaderRemove, 2, 1, 0)}},
        // the footer of the sub-grouped column counts the own value of a
        // record whose header went before the sub-grouping, not the value
        // of the sub-group above it
        {"the footer of the sub-grouped column over a record whose header went", 104,
         {act(K::Group, 4, 1, 1, 3), act(K::InsertCols, 2, 1), outlineAct(O::HeaderRemove, 15, 0, 0), act(K::InsertCols, 2, 1),
          outlineAct(O::SubGroup, 5, 0, 0)}},
        // a hidden record is read by its own cells: the count a header at
        // the display row of its index shows is no part of it
        {"the footer over a hidden record while the group counts show", 916,
         {outlineAct(O::Kinds, 2, 1, 204), act(K::Group, 1, 1, 0, 3), outlineAct(O::GroupCalc, 1, 0, 0), act(K::HideRow, 3),
          outlineAct(O::ShowCount, 2, 5, 2)}},
        // a record whose sub-header went counts the value it kept, not the
        // sub-group's above it; a hidden one too, and a hidden record whose
        // header went before the sub-grouping counts its own cell
        {"the footer of the sub-grouped column over a record whose sub-header went", 215,
         {outlineAct(O::Kinds, 1, 0, 3560), act(K::Group, 1, 1, 7, 2), outlineAct(O::SubGroup, 2, 1, 10),
          outlineAct(O::HeaderRemove, 3, 0, 0)}},
        {"the footer of the sub-grouped column over a hidden record whose sub-header went", 239,
         {act(K::Group, 2, 1, 4, 2), act(K::RemoveCols, 1, 1), outlineAct(O::SubGroup, 1, 1, 0), act(K::HideRow, 3),
          outlineAct(O::HeaderRemove, 7, 0, 1)}},
        {"the footer of the sub-grouped column over a hidden record whose header went", 239,
         {outlineAct(O::Kinds, 2, 1, 89), act(K::Group, 2, 1, 4, 2), outlineAct(O::HeaderRemove, 11, 2, 1),
          act(K::RemoveCols, 1, 1), outlineAct(O::SubGroup, 1, 1, 0), act(K::HideRow, 3)}},
        {"the footer of the sub-grouped column after a sub-header went above a hidden record whose header went", 239,
         {outlineAct(O::Kinds, 2, 1, 89), act(K::Group, 2, 1, 4, 2), outlineAct(O::HeaderRemove, 11, 2, 1),
          act(K::RemoveCols, 1, 1), outlineAct(O::SubGroup, 1, 1, 0), act(K::HideRow, 3), outlineAct(O::HeaderRemove, 7, 0, 1)}},
        // a header and its summary row marked and removed: the group's
        // hidden record keeps the summary row
        {"a header and its summary row removed over the group's hidden record", 309,
         {act(K::Group, 3, 2, 7, 2), act(K::HideRow, 4), outlineAct(O::HeaderRemove, 8, 3, 1)}},
        // a hidden record takes back the value of its own group at UnGroup,
        // not that of the records after its place whose header went, nor
        // that of a header going after its own went
        {"a hidden last record of a group before records whose header went, ungrouped", 589,
         {outlineAct(O::Kinds, 1, 0, 3792), act(K::Group, 1, 2, 5, 0), act(K::HideRow, 1), outlineAct(O::HeaderRemove, 4, 0, 0),
          act(K::UnGroup)}},
        {"a hidden record before a header removed by the Delete key, ungrouped", 571,
         {act(K::Group, 3, 2, 4, 0), act(K::HideRow, 0), outlineAct(O::HeaderRemove, 15, 4, 1), act(K::UnGroup)}},
        {"a record whose header went hidden, the header above removed, ungrouped", 445,
         {outlineAct(O::Kinds, 1, 0, 5039), act(K::Group, 1, 0, 1, 0), outlineAct(O::HeaderRemove, 1, 4, 1), act(K::HideRow, 2),
          outlineAct(O::HeaderRemove, 10, 2, 1), act(K::UnGroup)}},
        {"a header removed over a hidden record, the header above removed, ungrouped", 73,
         {act(K::Group, 4, 1, 1, 3), act(K::HideRow, 1), outlineAct(O::HeaderRemove, 15, 1, 0), outlineAct(O::HeaderRemove, 0, 3, 0),
          act(K::UnGroup)}},
        {"a header and a sub-header removed over a hidden record, ungrouped", 544,
         {act(K::Group, 4, 0, 1, 1), outlineAct(O::InsertInto, 3, 1, 10), act(K::UnGroup), act(K::Group, 4, 1, 0, 3),
          outlineAct(O::SubGroup, 1, 12, 7), act(K::HideRow, 6), outlineAct(O::HeaderRemove, 11, 3, 1), act(K::UnGroup)}},
        // a record whose header went before the sub-grouping stands in no
        // sub-group: shown again, it stands where it was, no group made
        // again around it
        {"a record whose header went before the sub-grouping hidden and shown again", 71,
         {act(K::Group, 4, 1, 1, 2), outlineAct(O::HeaderRemove, 0, 0, 1), outlineAct(O::SubGroup, 1, 4, 2), act(K::HideRow, 0),
          act(K::UnHideRowsAll)}},
        // A record hidden before the grouping lies in no group: a group's
        // count leaves it out (it counted the record hidden in its span);
        // shown again it stands in the group of its value, a contracted
        // one hiding it with the rest; at UnGroup it keeps its value.
        {"a group's count beside a record hidden before the grouping", 31,
         {act(K::HideRow, 1), act(K::Group, 2, 1, 5, 0), outlineAct(O::ShowCount, 2, 3, 1)}},
        {"a record hidden before the grouping shown again", 1,
         {outlineAct(O::Kinds, 1, 0, 903), act(K::HideRow, 3), act(K::Group, 1, 0, 0, 0), act(K::UnHideRowsAll),
          act(K::UnGroup)}},
        {"a record hidden before the grouping shown again into a contracted group", 1,
         {outlineAct(O::Kinds, 1, 0, 903), act(K::HideRow, 3), act(K::Group, 1, 0, 2, 0), act(K::ContractAll),
          act(K::UnHideRowsAll), act(K::ExpandAll), act(K::UnGroup)}},
        // the outline made again as the record comes back keeps the
        // headers' texts in the column they were moved to, beside the sums
        // (the sums went over them)
        {"a record hidden before the grouping shown again after the headers' column moved", 895,
         {act(K::HideRow, 0), act(K::Group, 2, 1, 0, 0), act(K::MoveColumn, 2, 0), act(K::UnHideRowsAll)}},
        // columns removed before the grouped one's place: the record shown
        // again is grouped by the grouped column put back after the last one
        {"a record hidden before the grouping shown again after columns removed", 102,
         {act(K::RowSet, int(RowSetKind::HideSelected), 11, 2, 27), act(K::Group, 2, 2, 4, 1), act(K::RemoveCols, 1, 2),
          act(K::UnHideRowsAll)}},
        // a header removed over a record hidden before the grouping leaves it
        // its own value (it took the header's)
        {"a header removed over a record hidden before the grouping, ungrouped", 282,
         {act(K::HideRow, 1), act(K::Group, 1, 0, 6, 1), outlineAct(O::HeaderRemove, 0, 3, 1), act(K::UnGroup)}},
        {"a header removed with its record over records hidden before the grouping, ungrouped", 903,
         {act(K::HideRows, 5, 2), act(K::Group, 2, 2, 0, 2), outlineAct(O::HeaderRemove, 14, 0, 1), act(K::UnGroup)}},
        {"a header removed over a record hidden before a second grouping, ungrouped", 43,
         {act(K::Group, 2, 1, 5, 0), outlineAct(O::RecordKey, 0, 2, 1, "B"), outlineAct(O::Load, 1, 3, 0),
          act(K::HideRows, 5, 1), act(K::Group, 3, 1, 5, 3), outlineAct(O::HeaderRemove, 14, 0, 0, "Alpha"), act(K::UnGroup)}},
        // A header typed over, written or replaced with the value of another
        // group makes a second group of that value: both stand, and every
        // record of either takes the value at UnGroup.
        {"a header typed over with another group's value", 1,
         {outlineAct(O::Kinds, 1, 0, 903), act(K::Group, 1, 0, 0, 0), outlineAct(O::HeaderEdit, 1, 1, 0, "A"),
          act(K::ContractAll), act(K::ExpandAll), act(K::UnGroup)}},
        {"a header replaced with another group's value", 1,
         {outlineAct(O::Kinds, 1, 0, 903), act(K::Group, 1, 0, 2, 0), outlineAct(O::HeaderEdit, 2, 2, 0, "B"),
          act(K::UnGroup)}},
        // A row pasted with insert opens in the group of the record it was
        // pasted onto: contracting hides it, a sort inside the groups keeps
        // it there, UnGroup gives it the group's value.
        {"a row pasted with insert into a group, then contracted", 1,
         {outlineAct(O::Kinds, 1, 0, 903), act(K::Group, 1, 0, 0, 0), withD(outlineAct(O::PasteInto, 3, 0, 2), 1),
          act(K::UnGroup)}},
        {"a row pasted with insert into a group, then sorted inside the groups", 1,
         {outlineAct(O::Kinds, 1, 0, 903), act(K::Group, 1, 0, 2, 0), withD(outlineAct(O::PasteInto, 4, 1, 1), 2 + 4),
          act(K::UnGroup)}},
        // An edit of the column then grouped is undone in it after UnGroup.
        {"an edit of the grouped column undone after UnGroup", 1,
         {outlineAct(O::Kinds, 1, 0, 903), outlineAct(O::EditHistory, 1, 1, 1)}},
        {"a header typed over after an edit of the grouped column, undone after UnGroup", 1,
         {outlineAct(O::Kinds, 1, 0, 903), outlineAct(O::EditHistory, 1, 1, 3)}},
        // a group's count leaves out the hidden record after it whose header
        // went
        // a record dragged while grouped goes back at Undo, after UnGroup,
        // with its own group's and sub-group's values: not those of the
        // group it was dropped in (whose rows share its cells' identities),
        // nor those of the records whose header went that it stood before
        {"a record whose sub-header went dragged into a sub-group, ungrouped, undone", 653,
         {outlineAct(O::Kinds, 1, 0, 1177), outlineAct(O::Kinds, 2, 1, 75), act(K::Group, 2, 0, 7, 3), outlineAct(O::SubGroup, 1, 6, 0),
          outlineAct(O::HeaderRemove, 12, 3, 0), outlineAct(O::HeaderRemove, 14, 1, 0), outlineAct(O::DragRecord, 3, 12, 2)}},
        {"a group's last record before records whose header went dragged, ungrouped, undone", 355,
         {outlineAct(O::Kinds, 2, 1, 69), act(K::Group, 2, 0, 1, 2), outlineAct(O::InsertInto, 6, 2, 0, "Alpha"), act(K::HideRow, 2),
          act(K::HideRow, 6), outlineAct(O::HeaderRemove, 15, 0, 0), outlineAct(O::DragRecord, 8, 7, 2)}},
        {"a group's last record before records whose header went dragged, ungrouped, undone, redone", 355,
         {outlineAct(O::Kinds, 2, 1, 69), act(K::Group, 2, 0, 1, 2), outlineAct(O::InsertInto, 6, 2, 0, "Alpha"), act(K::HideRow, 2),
          act(K::HideRow, 6), outlineAct(O::HeaderRemove, 15, 0, 0), outlineAct(O::DragRecord, 8, 7, 3)}},
        // Ctrl+Up on the only record of a group after a refused drag of its
        // header with it, the two rows still selected: the move would carry
        // the header and is refused whole (it moved the selection up, the
        // cursor onto the header)
        {"Ctrl+Up on a group's only record after a refused drag of its header with it", 1141,
         {act(K::Group, 3, 1, 5, 1), outlineAct(O::HeaderMove, 4, 6, 2), outlineAct(O::RecordKey, 4, 1, 0)}},
        // the last record of a group dragged, ungrouped and undone goes back
        // before the hidden record of the group after it, where it stood
        {"a group's last record before a group of a hidden record dragged, ungrouped, undone", 1191,
         {outlineAct(O::Kinds, 1, 0, 3242), act(K::Group, 1, 0, 3, 3), act(K::HideRow, 6), act(K::HideRow, 1),
          outlineAct(O::DragRecord, 4, 10, 2)}},
        // the outline made again at the Undo of a drag that left a group
        // empty keeps what the user saw: the sub-headers' texts in the
        // column they were moved to (the sub-grouped column moved last left
        // them none), the headers' values where a removal put them over the
        // sums (the sums came back over them), the groups in the order they
        // stood after a descending sort inside them (they came back
        // reversed), the grouped column's place after a column removed
        {"sub-grouped, the sub-grouped column moved last, a drag undone", 143,
         {act(K::Group, 3, 0, 6, 1), outlineAct(O::SubGroup, 1), act(K::MoveColumn, 1, 3), outlineAct(O::DragRecord, 11, 8, 1)}},
        {"grouped with sums, the headers' column removed, a drag undone", 412,
         {act(K::Group, 3, 1, 0, 2), act(K::RemoveCols, 1, 1), outlineAct(O::DragRecord, 11, 15, 5)}},
        {"sorted down inside the groups, sub-grouped, a drag undone, another ungrouped and undone", 876,
         {act(K::Group, 2, 0, 5, 3), act(K::Sort, 0, 1), outlineAct(O::SubGroup, 3), outlineAct(O::DragRecord, 11, 14, 1),
          outlineAct(O::DragRecord, 14, 2, 6)}},
        {"a column removed, a drag undone, a column put in, ungrouped", 651,
         {act(K::Group, 4, 2, 1, 1), act(K::RemoveCols, 2, 1), outlineAct(O::DragRecord, 5, 15, 1), act(K::InsertCols, 2, 1),
          act(K::UnGroup)}},
        // the group count stands beside the header's text, in the range's
        // base a column moved out of a merged header left it in (it stood
        // beside the counts written where the column went); a count that
        // reads as the value shows itself
        {"merged headers, their column moved, counts written there, the group count shown", 357,
         {act(K::Group, 1, 2, 5, 3), act(K::MoveColumn, 1, 2), outlineAct(O::GroupCalc, 2, 1), withD(outlineAct(O::ShowCount, 2, 13, 2), 2)}},
        {"a count of 2 in the header of \"2\", the group count shown", 328,
         {outlineAct(O::Kinds, 4, 2, 4662), act(K::Group, 4, 2, 5, 0), outlineAct(O::ShowCount, 2, 7, 2)}},
        // a row put in after a removal naming a header before the
        // sub-grouping, left after another group's sub-group and hidden,
        // keeps its own empty cell of the sub-grouped column at SubUnGroup
        // (it took "r4f3", the value of the sub-group above its place);
        // the groups are opened again so that a record can be hidden (the
        // removal by value reaches into the contracted groups and leaves
        // two records)
        {"a hidden row put in among records whose header went, sub-ungrouped", 1048,
         {outlineAct(O::Kinds, 2, 1, 40), act(K::Group, 4, 1, 4, 2), act(K::SwapColumns, 2, 1),
          outlineAct(O::HeaderRemove, 11, 4, 1), outlineAct(O::SubGroup, 3, 0, 0), act(K::ContractAll),
          outlineAct(O::InsertInto, 0, 2, 4766), outlineAct(O::ByValue, 1, 1, 20), act(K::ExpandAll), act(K::HideRow, 0),
          outlineAct(O::SubUnGroup, 2, 1, 0, "Alpha")}},
        // The outline made again at the Undo of a drag that emptied a group
        // keeps the headers' texts where they stood: merged headers moved
        // past their counts (every header showed "1") or sums, and texts a
        // column removal put over the sums (every header showed its sum).
        {"a drag undone after the merged headers' column moved past the counts", 807,
         {act(K::Group, 3, 2, 5, 2), act(K::MoveColumn, 2, 1), outlineAct(O::DragRecord, 8, 9, 1)}},
        {"a drag undone after the merged headers' column moved past the sums", 605,
         {act(K::AddRow), act(K::Group, 1, 1, 5, 0), act(K::MoveColumn, 0, 1), outlineAct(O::DragRecord, 7, 14, 5)}},
        {"a drag undone after a column removal put the headers' texts over the sums", 649,
         {act(K::Group, 3, 1, 1, 3), act(K::RemoveCols, 1, 2), outlineAct(O::DragRecord, 11, 4, 1)}},
        // The Insert key on a header, before or after, opens its group with
        // the new row; on a summary row the row ends the group it closes.
        {"the Insert key on a header with summary rows, then contracted and ungrouped", 1,
         {outlineAct(O::Kinds, 1, 0, 903), act(K::Group, 1, 0, 2, 0), outlineAct(O::RecordKey, 0, 3, 0),
          act(K::ContractAll), act(K::UnGroup)}},
        {"the Insert key after a header with summary rows, then contracted and ungrouped", 1,
         {outlineAct(O::Kinds, 1, 0, 903), act(K::Group, 1, 0, 2, 0), outlineAct(O::RecordKey, 3, 3, 2),
          act(K::ContractAll), act(K::UnGroup)}},
        {"the Insert key on and after a summary row, then contracted and ungrouped", 1,
         {outlineAct(O::Kinds, 1, 0, 903), act(K::Group, 1, 0, 2, 0), outlineAct(O::RecordKey, 0, 3, 1),
          outlineAct(O::RecordKey, 4, 3, 3), act(K::ContractAll), act(K::UnGroup)}},
        // the Undo of a drag after a regroup gave the dragged record the
        // value it had under the groups of an earlier grouping, whose drag
        // had taken it out of a group ("r6f3" then): a header of it appeared
        {"a drag undone in a new grouping after a drag of the grouping before", 388, {outlineAct(O::Kinds, 1, 0, 869), outlineAct(O::Kinds, 2, 1, 92), act(K::Group, 3, 1, 2, 3), outlineAct(O::DragRecord, 13, 7, 1), act(K::ContractAll), outlineAct(O::HeaderRemove, 6, 4, 0), outlineAct(O::ByValue, 3, 2, 11), act(K::MoveColumn, 1, 0), outlineAct(O::Load, 1, 0, 0), act(K::Group, 0, 1, 4, 2), outlineAct(O::DragRecord, 15, 11, 3), act(K::SwapColumns, 0, 3), act(K::Group, 2, 1, 1, 2), outlineAct(O::InsertInto, 0, 2, 0), outlineAct(O::DragRecord, 11, 2, 1)}},
        // A record dropped onto another group's header lands as that group's
        // first row and takes its value; a contracted group opens to show it
        // (it stayed in its old group, before the header).
        {"a record dropped onto another group's header", 1,
         {outlineAct(O::Kinds, 1, 0, 903), act(K::Group, 1, 0, 0, 0), outlineAct(O::DragRecord, 0, 3, 8),
          act(K::ContractAll), act(K::UnGroup)}},
        {"a record dropped onto a contracted header, with summary rows", 1,
         {outlineAct(O::Kinds, 1, 0, 903), act(K::Group, 1, 0, 2, 0), outlineAct(O::DragRecord, 2, 3, 8 + 16),
          act(K::ContractAll), act(K::UnGroup)}},
        {"a record dropped onto a contracted header, undone after UnGroup", 1,
         {outlineAct(O::Kinds, 1, 0, 903), act(K::Group, 1, 0, 2, 0), outlineAct(O::DragRecord, 6, 0, 8 + 16 + 4 + 2)}},
        // the outline made again as a record hidden before the grouping
        // comes back, in a grid of the identity and the grouped column
        // only, keeps the headers' values where the removal of their column
        // left them (the grouping had no column for them: they showed none)
        {"a record hidden before the grouping shown again after the headers' column was removed", 244,
         {act(K::RemoveCols, 2, 2), act(K::HideRow, 2), act(K::Group, 2, 0, 4, 1), act(K::RemoveCols, 1, 1),
          act(K::UnHideRowsAll)}},
        // a file loaded while every record was hidden (one before the
        // grouping, one in a group whose other records went) goes below the
        // caption row, which stays fixed: grouping then takes no caption
        // row for a record (it made a group of it)
        {"a file loaded while every record was hidden, then grouped", 1096,
         {act(K::HideRow, 0), act(K::Group, 1, 1, 4, 1), act(K::HideRow, 1), outlineAct(O::ByValue, 3, 2, 28, "Alpha"),
          outlineAct(O::Load, 1), act(K::Group, 2, 0, 5, 0)}},
        // a removal by value that takes a group's shown records takes its
        // header too, when the hidden rows in its span were hidden before
        // the grouping and stand in no group (the header stayed, heading
        // no record)
        {"a group emptied by value beside a record hidden before the grouping", 475,
         {outlineAct(O::Kinds, 2, 1, 13), act(K::Group, 3, 1, 0, 0), outlineAct(O::Load, 0, 0, 0),
          withD(outlineAct(O::Kinds, 4, 0, 5937), 1), act(K::HideRow, 5), act(K::Group, 2, 2, 6, 0),
          act(K::RemoveCols, 1, 2), act(K::InsertCols, 0, 1), outlineAct(O::ByValue, 0, 2, 11)}},
        {"the group count beside a hidden record whose header went", 945,
         {act(K::Group, 4, 2, 4, 0), act(K::HideRow, 3), outlineAct(O::HeaderRemove, 3, 3, 1), outlineAct(O::ShowCount, 0, 9, 2)}},
        // A record the filter hid stays hidden under its contracted header
        // when the filter goes (it showed there), also where records hidden
        // before the grouping lie among its group's rows, which the group's
        // span does not count.
        {"a filter switched off over contracted groups holding records hidden before the grouping", 73,
         {act(K::Group, 4, 1, 6, 1), outlineAct(O::DragRecord, 11, 13, 0), withD(outlineAct(O::PasteInto, 7, 5, 1), 3),
          act(K::MoveColumn, 0, 1), outlineAct(O::Load, 1, 2, 5125), act(K::HideRows, 2, 1), act(K::InsertCols, 0, 1),
          act(K::Group, 1, 2, 5, 1), outlineAct(O::FilterContracted, 2, 0, 1)}},
        {"every filter level removed over contracted groups holding records hidden before the grouping", 151,
         {act(K::Group, 2, 1, 5, 2), act(K::InsertCols, 2, 1), outlineAct(O::InsertInto, 0, 2, 2683), act(K::HideRow, 2),
          act(K::HideRow, 1), act(K::UnGroup), act(K::Group, 3, 1, 3, 2), outlineAct(O::FilterContracted, 11, 1, 0)}},
        // a sub-header's text written by code gives its records the new
        // value in the footer of the sub-grouped column too: the footer
        // kept counting the old one ("r1f4" read as 1)
        {"a sub-header renamed by code after a load", 105,
         {act(K::Group, 3, 1, 1, 3), act(K::UnGroup), act(K::Group, 2, 0, 2, 0), act(K::RemoveCols, 1, 1),
          act(K::MoveColumn, 0, 2), act(K::InsertCols, 0, 1), outlineAct(O::Load, 1), act(K::Group, 1, 0, 4, 2),
          outlineAct(O::SubGroup, 2), outlineAct(O::HeaderEdit, 2, 0, 1, "q")}},
    };
    return lists;
}

class GroupActsNamed : public ::testing::TestWithParam<NamedActs> {};

TEST_P(GroupActsNamed, TheActListKeepsTheGroupedGridTrueToTheRecords)
{
    const NamedActs& named = GetParam();
    SeededSource source(named.seed, actsPerSeed * 8);
    ModelGrid grid;
    Model model;
    setUp(grid, model, source, 7, 5, true);
    playNamedActs(named, grid, model);
}

INSTANTIATE_TEST_SUITE_P(Lists, GroupActsNamed, ::testing::ValuesIn(namedActLists()), namedCaseName);

} // namespace grouptests

