// Drags, highlighting, clipboard and Replace against the record model: fixed
// seeds where every other act carries texts from cells to cells, and the
// smallest act lists that once broke an invariant, kept by name.

#include "tests/grid/model/TransferActs.h"
#include "tests/grid/model/GroupActs.h"
#include "tests/grid/model/NamedActs.h"
#include "tests/grid/model/UserWriteActs.h"

#include "grid/engine/ExGrid.h"
#include "grid/foundation/cellstore/BaseGrid.h"
#include "grid/foundation/objects/ExObjMouseActions.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

// A named namespace: the folder's test files are built as one unit.
namespace transfertests {

using namespace gridmodel;

constexpr int actsPerSeed = 100;

class TransferActsSeeds : public ::testing::TestWithParam<uint32_t> {};

TEST_P(TransferActsSeeds, EveryActKeepsTheGridTrueToTheRecords)
{
    const std::string failure = alternatingSeedFailure(GetParam(), actsPerSeed, 6, false, drawTransferAct);
    if (!failure.empty())
        ADD_FAILURE() << failure;
}

INSTANTIATE_TEST_SUITE_P(Seeds, TransferActsSeeds, ::testing::Range(uint32_t(1), uint32_t(15)));

// Whole rows between this grid and another, every other act, on grids the
// seed may give a footer.
class TransferActsBetweenSeeds : public ::testing::TestWithParam<uint32_t> {};

TEST_P(TransferActsBetweenSeeds, EveryActKeepsBothGridsTrueToTheirRows)
{
    const std::string failure = alternatingSeedFailure(GetParam(), actsPerSeed, 6, true, drawBetweenAct);
    if (!failure.empty())
        ADD_FAILURE() << failure;
}

INSTANTIATE_TEST_SUITE_P(Seeds, TransferActsBetweenSeeds, ::testing::Range(uint32_t(1), uint32_t(9)));

// Pastes with paInsert, plain and smart, as text and in the cell format,
// every other act, on grids the seed may give a footer.
class TransferActsPasteSeeds : public ::testing::TestWithParam<uint32_t> {};

TEST_P(TransferActsPasteSeeds, EveryInsertingPasteOpensItsRowsAndUndoTakesThemOut)
{
    const std::string failure = alternatingSeedFailure(GetParam(), actsPerSeed, 6, true, drawPasteAct);
    if (!failure.empty())
        ADD_FAILURE() << failure;
}

INSTANTIATE_TEST_SUITE_P(Seeds, TransferActsPasteSeeds, ::testing::Range(uint32_t(1), uint32_t(13)));

// Whole grids with one or two title rows and up to two footer rows copied
// and pasted whole (and this grid's own whole copy pasted back), as text
// and in the cell format, every other act, on grids the seed may give a
// footer or start with every record hidden.
class TransferActsWholePasteSeeds : public ::testing::TestWithParam<uint32_t> {};

TEST_P(TransferActsWholePasteSeeds, EveryWholePasteLaysOnlyRecordsOnRecords)
{
    const std::string failure = alternatingSeedFailure(GetParam(), actsPerSeed / 2, 6, true, drawWholePasteAct);
    if (!failure.empty())
        ADD_FAILURE() << failure;
}

INSTANTIATE_TEST_SUITE_P(Seeds, TransferActsWholePasteSeeds, ::testing::Range(uint32_t(1), uint32_t(7)));

// Blocks dragged, and web addresses and rich text dropped, onto another grid
// that refuses a column, holds a read-only cell, has editing off, cannot
// grow or whose drop handler refuses, every other act, on grids the seed
// may give a footer, read-only cells or every record hidden.
class TransferActsRefusingDropSeeds : public ::testing::TestWithParam<uint32_t> {};

TEST_P(TransferActsRefusingDropSeeds, EveryDropLandsWholeOrLeavesBothGridsAsTheyWere)
{
    const std::string failure =
        alternatingSeedFailure(GetParam(), actsPerSeed / 4, 6, true, drawRefusingDropAct, {}, true);
    if (!failure.empty())
        ADD_FAILURE() << failure;
}

INSTANTIATE_TEST_SUITE_P(Seeds, TransferActsRefusingDropSeeds, ::testing::Range(uint32_t(1), uint32_t(9)));

// A file dropped on the grid and agreed to or declined, ClearSelection over
// blocks and footer rows, and check boxes
// pressed on records and footer rows, every other act, on grids the seed may
// give a footer, read-only fields and cells or every record hidden.
class TransferActsUserWriteSeeds : public ::testing::TestWithParam<uint32_t> {};

TEST_P(TransferActsUserWriteSeeds, NoActWritesACellTheUserMayNotWrite)
{
    const std::string failure =
        alternatingSeedFailure(GetParam(), actsPerSeed / 4, 6, true, drawUserWriteAct, {}, true);
    if (!failure.empty())
        ADD_FAILURE() << failure;
}

INSTANTIATE_TEST_SUITE_P(Seeds, TransferActsUserWriteSeeds, ::testing::Range(uint32_t(1), uint32_t(13)));
// Seeds of a sweep that once broke the rule: a box pressed with Space while
// the program had switched editing off after the grid had taken it away on
// a refused cell (26, 46, 56, 284, 367).
INSTANTIATE_TEST_SUITE_P(Found, TransferActsUserWriteSeeds, ::testing::Values(26u, 46u, 56u, 284u, 367u));


Act act(ActKind kind, int a = 0, int b = 0, int c = 0, int d = 0, const QString& text = {})
{
    return Act{kind, a, b, c, d, text};
}

// The records id|kind|sub|qty|note #0 A p 10 n1, #1 B p 20 n2, #2 B q 30
// n3, #3 A q 40 n4, #4 C p 50 n5, #5 A p 60 n6, then the acts.
std::vector<Act> onKinds(const std::vector<Act>& acts)
{
    std::vector<Act> all{outlineAct(OutlineKind::Kinds, 1, 0, 174), outlineAct(OutlineKind::Kinds, 2, 1, 12)};
    for (int row = 0; row < 6; ++row) {
        all.push_back(act(ActKind::SetCell, 3, row, 0, 0, QString::number(10 * (row + 1))));
        all.push_back(act(ActKind::SetCell, 4, row, 0, 0, QStringLiteral("n%1").arg(row + 1)));
    }
    all.insert(all.end(), acts.begin(), acts.end());
    return all;
}

const std::vector<NamedActs>& namedActLists()
{
    using K = ActKind;
    using T = TransferKind;
    static const std::vector<NamedActs> lists = {
        // rows dragged up or down with and without the cell stream
        {"rows dragged up with the cell stream", 1, {transferAct(T::DragRows, 3, 2, 0, 1)}},
        {"a row dragged down with the cell stream", 1, {transferAct(T::DragRows, 0, 1, 3, 1)}},
        {"rows dragged up as text", 1, {transferAct(T::DragRows, 3, 2, 0, 0)}},
        {"rows dropped inside themselves", 1, {transferAct(T::DragRows, 1, 2, 2, 0)}},
        {"a row moved keeps its hidden column, cell stream", 3,
         {act(K::HideColumn, 1), transferAct(T::DragRows, 2, 1, 5, 1)}},
        {"a row moved keeps its hidden column, text", 7, {act(K::HideColumn, 2), transferAct(T::DragRows, 0, 1, 0, 0)}},
        {"rows dragged into another grid", 1, {transferAct(T::DragRowsOut, 1, 2, 0, 1)}},
        {"rows of another grid dropped in", 1, {act(K::HideColumn, 2), transferAct(T::DragRowsIn, 2, 3, 0, 1)}},
        // a fixed column is no target of whole rows: they land in the columns
        // after it, its labels stay with their rows; rows of a grid with
        // one bring their data columns only
        {"rows dragged into another grid with a fixed column", 1,
         {transferAct(T::DragRowsOut, 1, 2, 2, 2), transferAct(T::DragRowsOut, 0, 1, 2, 3)}},
        {"rows of a grid with a fixed column dropped in", 1,
         {transferAct(T::DragRowsIn, 2, 3, 2, 2), transferAct(T::DragRowsIn, 1, 0, 1, 3)}},
        // whole rows dropped below the last row of a grid whose fixed column
        // takes one of the fields' columns: they land after that column,
        // before its footer row, and the grid grows a column for the last
        // value ("n8" was lost with the cell stream)
        {"whole rows appended to a grid with a fixed column and a footer, cell stream", 1,
         {transferAct(T::DragBetween, 1, 1, 0, BetweenStream | BetweenFixed | BetweenNarrow | BetweenFooter |
                                                   BetweenEntireRows | BetweenAppend)}},
        {"whole rows appended to a grid with a fixed column and a footer, text", 1,
         {transferAct(T::DragBetween, 1, 2, 1, BetweenFixed | BetweenNarrow | BetweenFooter | BetweenEntireRows |
                                                   BetweenAppend)}},
        {"whole rows dropped on a grid with a fixed column, text, then Undo in both", 1,
         {transferAct(T::DragBetween, 2, 2, 1, BetweenFixed | BetweenEntireRows), act(K::Undo)}},
        // rows of a grid with a fixed column, pressed on their labels or
        // dragged as whole rows, bring their records whole (were refused,
        // or carried the labels into the first field)
        {"rows of a grid with a fixed column dragged by their labels, cell stream", 1,
         {transferAct(T::DragBetween, 2, 1, 1, BetweenIn | BetweenFixed | BetweenOnLabel | BetweenStream)}},
        {"rows of a grid with a fixed column dragged by their labels, text, then Undo", 1,
         {transferAct(T::DragBetween, 2, 3, 2, BetweenIn | BetweenFixed | BetweenOnLabel), act(K::Undo)}},
        {"whole rows of a grid with a fixed column dropped in as text", 1,
         {transferAct(T::DragBetween, 2, 0, 0, BetweenIn | BetweenFixed | BetweenEntireRows)}},
        {"whole rows of a grid with a fixed column and a footer dropped in, kept there", 1,
         {transferAct(T::DragBetween, 1, 4, 1,
                      BetweenIn | BetweenFixed | BetweenFooter | BetweenEntireRows | BetweenStream | BetweenNoRemove)}},
        // marked rows of another grid that keeps them (no OleRemoveRows)
        // are emptied there as one step its Undo takes back (the history
        // was erased, and the labels emptied too)
        {"marked rows of a grid with a fixed column dropped in and kept there, then Undo there", 1,
         {transferAct(T::DragBetween, 2, 1, 1, BetweenIn | BetweenFixed | BetweenMarked | BetweenNoRemove)}},
        {"marked whole rows of a grid with a footer appended here and kept there, Undo and Redo there", 1,
         {transferAct(T::DragBetween, 2, 0, 2,
                      BetweenIn | BetweenFooter | BetweenMarked | BetweenNoRemove | BetweenEntireRows | BetweenAppend)}},
        // rows of a grouped or sub-grouped grid, or beside a hidden column,
        // carry their shown cells only: another grid refuses them and both
        // grids keep every row whole (the other grid got them without the
        // kind, shifted one column left, or without the hidden note, and
        // this grid lost them whole)
        {"marked rows of a grouped grid dragged into another grid with the cell stream are refused", 1,
         onKinds({transferAct(T::DragBetween, 1, 0, 0, BetweenGrouped | BetweenMarked | BetweenStream)})},
        {"a row of a grouped grid dragged into another grid as text is refused", 1,
         onKinds({transferAct(T::DragBetween, 3, 1, 0, BetweenGrouped)})},
        {"a whole row of a grouped grid appended to another grid is refused", 1,
         onKinds({transferAct(T::DragBetween, 3, 1, 0, BetweenGrouped | BetweenEntireRows | BetweenAppend)})},
        {"a row of a sub-grouped grid dragged into another grid with the cell stream is refused", 1,
         onKinds({transferAct(T::DragBetween, 0, 1, 0, BetweenGrouped | BetweenSubGrouped | BetweenStream)})},
        {"a row beside a hidden column dragged into another grid as text is refused", 1,
         onKinds({act(K::HideColumn, 4), transferAct(T::DragBetween, 1, 1, 0, 0)})},
        {"marked rows beside a hidden column dragged into another grid with the cell stream are refused", 1,
         onKinds({act(K::HideColumn, 4), transferAct(T::DragBetween, 1, 0, 0, BetweenMarked | BetweenStream)})},
        // a whole row of every field dropped on a grid that shows fewer
        // columns is refused: it landed by shown column, "D" in the sub
        // column, and a sixth column took "n8"
        {"a row of every field dropped on a grouped grid as text is refused", 1,
         onKinds({transferAct(T::DragBetween, 1, 4, 0, BetweenIn | BetweenGrouped | BetweenWhole)})},
        {"a row of every field dropped on a grouped grid with the cell stream is refused", 1,
         onKinds({transferAct(T::DragBetween, 1, 4, 0, BetweenIn | BetweenGrouped | BetweenWhole | BetweenStream)})},
        {"a row of every field dropped on a sub-grouped grid with the cell stream is refused", 1,
         onKinds({transferAct(T::DragBetween, 1, 5, 0,
                              BetweenIn | BetweenGrouped | BetweenSubGrouped | BetweenWhole | BetweenStream)})},
        {"a row of every field dropped beside a hidden column with the cell stream is refused", 1,
         onKinds({act(K::HideColumn, 1), transferAct(T::DragBetween, 1, 2, 0, BetweenIn | BetweenWhole | BetweenStream)})},
        {"a row of every field dropped beside a hidden column as text is refused", 1,
         onKinds({act(K::HideColumn, 1), transferAct(T::DragBetween, 1, 2, 0, BetweenIn | BetweenWhole)})},
        // a block dropped onto a place that overlaps it
        {"a block dragged one cell right", 1, {transferAct(T::DragBlock, 1, 0, 1, 13)}},
        {"a block dragged one cell right with the cell stream", 1, {transferAct(T::DragBlock, 1, 0, 5, 13)}},
        {"a block dragged one cell up and left", 2, {transferAct(T::DragBlock, 2, 2, 3, 6)}},
        {"a block dragged beside a hidden column empties its own cells", 4,
         {act(K::HideColumn, 0), transferAct(T::DragBlock, 0, 0, 6, 14)}},
        // a paste in the cell format is one undo step and splits the ranges
        // it lands on
        {"a paste in the cell format is undone", 6, {transferAct(T::CopyPaste, 3, 1, 4, 2), act(K::Undo)}},
        {"a paste in the cell format onto a merged range", 19,
         {act(K::InsertRows, 1, 2), transferAct(T::DragBlock, 2, 5, 6, 1), act(K::HideColumn, 0),
          act(K::MergeCells, 1, 1, 3, 3), transferAct(T::CopyPaste, 0, 4, 6, 16)}},
        // a text pasted over a merged range puts each value in its own cell:
        // the range's covered cell took the next value into the range's
        // shown one, so the first value was lost
        {"a row of text pasted over a range merged across columns", 1,
         {act(K::MergeCells, 2, 1, 2, 1), transferAct(T::CopyPaste, 1, 0, 1, 10), act(K::Undo)}},
        {"a column of text pasted over a range merged across rows", 1,
         {act(K::MergeCells, 2, 1, 1, 2), transferAct(T::CopyPaste, 2, 3, 2, 10), act(K::Undo), act(K::Redo)}},
        {"a text pasted onto a covered cell of a range", 2,
         {act(K::MergeCells, 1, 1, 3, 1), transferAct(T::CopyPaste, 1, 3, 1, 10), act(K::SplitCells, 1, 1)}},
        // a value the range shows already keeps the range merged
        {"a merged range copied onto another range of its shape", 1,
         {act(K::MergeCells, 1, 0, 2, 1), act(K::MergeCells, 1, 2, 2, 1), transferAct(T::CopyPaste, 1, 0, 1, 17),
          act(K::SplitCells, 1, 2)}},
        {"a merged range copied onto another range of its shape, undone", 1,
         {act(K::MergeCells, 1, 0, 2, 1), act(K::MergeCells, 1, 2, 2, 1), transferAct(T::CopyPaste, 1, 0, 1, 17),
          act(K::Undo), act(K::SplitCells, 1, 2)}},
        // a range that begins in a hidden column, copied: the copy takes
        // the range's shown cells and no more (it took the column after
        // the range too, and the paste wrote over the user's cell there);
        // in the cell format it is merged again where it lands, showing the
        // hidden column's value
        {"a range beginning in a hidden column copied as text", 1,
         {act(K::MergeCells, 1, 0, 2, 1), act(K::HideColumn, 1), transferAct(T::CopyPaste, 1, 0, 0, 17)}},
        {"a range beginning in a hidden column copied in the cell format", 1,
         {act(K::MergeCells, 1, 0, 2, 1), act(K::HideColumn, 1), transferAct(T::CopyPaste, 1, 0, 4, 17),
          act(K::UnHideColumnsAll)}},
        {"a range over three columns beginning in a hidden one copied in the cell format", 1,
         {act(K::MergeCells, 1, 0, 3, 1), act(K::HideColumn, 1), transferAct(T::CopyPaste, 1, 0, 5, 17),
          act(K::SplitCells, 2, 2), act(K::UnHideColumnsAll)}},
        {"a range over two rows beginning in a hidden column copied in the cell format, undone", 1,
         {act(K::MergeCells, 1, 0, 2, 2), act(K::HideColumn, 1), transferAct(T::CopyPaste, 1, 0, 6, 25),
          act(K::Undo), act(K::UnHideColumnsAll)}},
        // a cut in the cell format keeps the cells' identities for its undo
        {"cut in the cell format, paste, sort, undo twice", 1,
         {transferAct(T::CopyPaste, 2, 0, 14, 2), act(K::Sort, 3, 1), act(K::Undo), act(K::Undo)}},
        // highlighting is taken back from rows hidden while it was on
        {"highlight, hide the row, highlight off", 1,
         {act(K::SetCell, 2, 1, 0, 0, "<b>bold</b> pump"), transferAct(T::Highlight, 0, 0, 0, 1)}},
        {"highlight, filter the row, highlight off", 1,
         {act(K::SetCell, 2, 1, 0, 0, "<b>bold</b> pump"), transferAct(T::Highlight, 0, 0, 1, 1)}},
        // rows marked one by one and dragged move each whole, in order, and
        // come back each to its place with one Undo
        {"marked rows dragged up as text", 1, {transferAct(T::DragMarked, 1, 1, 0, 0)}},
        {"marked rows dragged up with the cell stream", 1, {transferAct(T::DragMarked, 1, 1, 0, 1)}},
        {"marked rows dragged down between them", 1, {transferAct(T::DragMarked, 0, 2, 2, 1)}},
        {"marked rows dragged, then Undo and Redo", 1,
         {transferAct(T::DragMarked, 1, 1, 0, 0), act(K::Undo), act(K::Redo), act(K::Undo)}},
        {"marked rows beside a hidden column dragged", 3,
         {act(K::HideColumn, 2), transferAct(T::DragMarked, 1, 1, 0, 1)}},
        {"marked rows dragged into another grid as text", 1, {transferAct(T::DragMarked, 1, 1, 1, 2)}},
        {"marked rows dragged into another grid with the cell stream, then Undo", 1,
         {transferAct(T::DragMarked, 1, 1, 2, 3), act(K::Undo)}},
        {"marked rows next to each other dragged with the cell stream", 1,
         {transferAct(T::DragMarked, 2, 0, 0, 1), act(K::Undo)}},
        // a contracted node's row removed or dragged leaves no row hidden
        {"a contracted node's row removed", 1, {transferAct(T::NodeRow, 1, 2, 0, 0)}},
        {"a contracted node's row dragged up as text", 1, {transferAct(T::NodeRow, 1, 2, 1, 0)}},
        {"a contracted node's row dragged up with the cell stream", 1, {transferAct(T::NodeRow, 1, 2, 2, 0)}},
        {"a contracted node's row dragged down, then Undo", 1, {transferAct(T::NodeRow, 0, 2, 4, 5)}},
        {"a contracted node's row dragged with the cell stream, then Undo", 1,
         {transferAct(T::NodeRow, 2, 1, 5, 0)}},
        // the grid's count of node rows follows the node row dragged away:
        // with every node gone, the first column takes the cursor again
        {"a node's row dragged with the cell stream and undone, then the first column edited", 1,
         {act(K::InsertCols, 1, 1), transferAct(T::NodeRow, 2, 1, 5, 2), act(K::InsertCols, 5, 1),
          act(K::SwapColumns, 4, 0), transferAct(T::CopyPaste, 5, 4, 1, 8), act(K::EditCell, 3, 4, 1, 0)}},
        // two row drags over a merged range, then a copy and paste: every
        // cell keeps its own record's text
        {"rows dragged over a merged range, then copied and pasted", 10,
         {act(K::InsertRows, 3, 2), transferAct(T::DragRowsIn, 1, 0, 2, 1), act(K::MergeCells, 1, 1, 3, 3),
          act(K::RemoveRows, 5, 1), transferAct(T::DragRows, 4, 1, 0, 0), transferAct(T::DragRows, 5, 2, 1, 0),
          transferAct(T::CopyPaste, 3, 5, 2, 2)}},
        // an empty cell (one the cut emptied, sorted to there) copied and
        // pasted by the smart clipboard over a selection writes nothing: the
        // selection's first cell was spread over the rest
        {"an emptied cell copied and pasted over a selection by the smart clipboard", 3,
         {act(K::HideColumn, 3), transferAct(T::CutMarked, 1, 0, 3, 0), act(K::InsertCols, 2, 1), act(K::Sort, 5, 0),
          transferAct(T::DragRowsIn, 2, 1, 1, 1), transferAct(T::SmartPaste, 1, 3, 0, 1033)}},
        // a paste takes in the whole merged range at a corner of its
        // selection first: with insert, its rows open before the range, and
        // a smart one opens as many as the grown selection is high (a
        // selection of four rows ending on a range of three opens five)
        {"a smart paste with insert over the first row of a merged range opens rows for the whole range", 1,
         {act(K::MergeCells, 4, 2, 1, 3), transferAct(T::InsertPaste, 2, 5, 12, 898), act(K::Undo), act(K::Redo)}},
        {"a paste with insert into a covered cell opens its rows before the range", 1,
         {act(K::MergeCells, 3, 1, 1, 3), transferAct(T::InsertPaste, 2, 5, 0, 19), act(K::Undo)}},
    };
    return lists;
}

class TransferActsNamed : public ::testing::TestWithParam<NamedActs> {};

TEST_P(TransferActsNamed, TheActListKeepsTheGridTrueToTheRecords)
{
    const NamedActs& named = GetParam();
    SeededSource source(named.seed, actsPerSeed * 8);
    ModelGrid grid;
    Model model;
    setUp(grid, model, source);
    playNamedActs(named, grid, model);
}

INSTANTIATE_TEST_SUITE_P(Lists, TransferActsNamed, ::testing::ValuesIn(namedActLists()), namedCaseName);

// Lists played on a grid whose seed gives it a footer row.
const std::vector<NamedActs>& footerActLists()
{
    using K = ActKind;
    using T = TransferKind;
    static const std::vector<NamedActs> lists = {
        // a file agreed to over records after an edit, a hidden record
        // among them: one Undo gives the grid back as it stood, Redo the
        // file, and the edit stays behind it
        {"a CSV file agreed to, undone past the edit before it and redone", 4,
         {act(K::EditCell, 2, 1, 1, 0), act(K::HideRow, 3), transferAct(T::DropFile, 0, 1, 1), act(K::Undo),
          act(K::Redo), act(K::Undo), act(K::Undo), act(K::Redo), act(K::Redo)}},
        {"a CSV file agreed to over a summing footer, undone and redone", 4,
         {act(K::SetFooterCalc, 3, 1), act(K::EditCell, 3, 0, 2, 0), transferAct(T::DropFile, 0, 1, 0),
          act(K::Undo), act(K::Redo), act(K::Undo), act(K::Undo)}},
        // rows dropped below the footer row go before it, and it
        // goes on summing the records
        {"rows appended beside a footer with the cell stream", 4,
         {act(K::SetFooterCalc, 2, 1), act(K::SetFooterCalc, 3, 2), transferAct(T::DropAppend, 2, 0, 0, 1)}},
        {"rows appended beside a footer as text, then Undo", 4,
         {act(K::SetFooterCalc, 2, 1), transferAct(T::DropAppend, 2, 0, 0, 0), act(K::Undo)}},
        {"a row appended beside a footer, Undo in the other grid", 4,
         {act(K::SetFooterCalc, 1, 2), transferAct(T::DropAppend, 1, 0, 2, 1)}},
        // #6 and #7 dropped below the footer row by a grid that appends but
        // does not insert: #7 keeps its own values under the SUM, and no
        // empty row is left where the footer stood
        {"two rows appended below a footer with the cell stream, no inserting", 4,
         {act(K::SetFooterCalc, 2, 1), transferAct(T::DropAppend, 2, 0, 0, 3)}},
        {"two rows appended below a footer as text, no inserting", 4,
         {act(K::SetFooterCalc, 2, 1), act(K::SetFooterCalc, 1, 2), transferAct(T::DropAppend, 2, 0, 0, 2)}},
        // whole rows of a grid with a fixed column, pressed on their labels,
        // appended below this grid's footer row: before it, summed by it
        {"whole rows of a grid with a fixed column appended beside a footer, cell stream", 4,
         {act(K::SetFooterCalc, 2, 1), transferAct(T::DragBetween, 2, 0, 1,
                                                   BetweenIn | BetweenFixed | BetweenOnLabel | BetweenFooter |
                                                       BetweenEntireRows | BetweenAppend | BetweenStream)}},
        {"whole rows of a grid with a fixed column appended beside a footer, text, then Undo", 4,
         {act(K::SetFooterCalc, 2, 1), transferAct(T::DragBetween, 2, 0, 2,
                                                   BetweenIn | BetweenFixed | BetweenEntireRows | BetweenAppend),
          act(K::Undo)}},
    };
    return lists;
}

class TransferActsFooterNamed : public ::testing::TestWithParam<NamedActs> {};

TEST_P(TransferActsFooterNamed, TheActListKeepsTheGridTrueToTheRecords)
{
    const NamedActs& named = GetParam();
    SeededSource source(named.seed, actsPerSeed * 8);
    ModelGrid grid;
    Model model;
    setUp(grid, model, source, 6, 5, true);
    ASSERT_TRUE(model.footer) << "the seed gives the grid no footer";
    playNamedActs(named, grid, model);
}

INSTANTIATE_TEST_SUITE_P(Lists, TransferActsFooterNamed, ::testing::ValuesIn(footerActLists()), namedCaseName);

// Rows marked one by one and dragged while another marked row is hidden
// between them or right after them: Undo puts every record back where it
// stood, the hidden one staying hidden in its place.
TEST(TransferActsMarkedRows, UndoOfADragOverAHiddenMarkedRowKeepsTheOrder)
{
    struct Case {
        const char* name;
        std::vector<int> marked; // shown rows, after #3 is hidden
        int to;
    };
    // with #3 hidden the shown rows read #1 #2 #4 #5 #6
    const Case cases[] = {
        {"#2 and #5 onto #6", {2, 4}, 5},
        {"#2 and #4 onto #6", {2, 3}, 5},
        {"#4 and #6 onto #1", {3, 5}, 1},
        {"#1 and #4 onto #6", {1, 3}, 5},
    };
    for (const bool stream : {false, true})
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.name) + (stream ? ", cell stream" : ", text"));
            ModelGrid mg;
            TExStringGrid& grid = *mg.grid;
            grid.SetColCount(3);
            grid.SetRowCount(7);
            grid.SetFixedRows(1);
            grid.SetFixedCols(0);
            for (int r = 1; r <= 6; ++r) {
                grid.SetCells(0, r, QStringLiteral("#%1").arg(r));
                grid.SetCells(1, r, QStringLiteral("a%1").arg(r));
                grid.SetCells(2, r, QStringLiteral("b%1").arg(r));
            }
            grid.MouseActions()->SetDisjunctRowSelect(true);
            grid.SetRowSelect(3, true);
            grid.HideRow(3);
            ASSERT_TRUE(dragMarkedRows(grid, 0, k.marked, k.to, stream));
            // played back and forth, the step keeps putting them back alike
            mg.undo->Undo();
            mg.undo->Redo();
            mg.undo->Undo();
            grid.UnHideRowsAll();
            QStringList order;
            for (int r = 1; r < grid.RowCount(); ++r)
                order << grid.Cells(0, r) + QLatin1Char(':') + grid.Cells(1, r) + QLatin1Char(':') + grid.Cells(2, r);
            EXPECT_EQ(order.join(QLatin1Char(' ')).toStdString(), "#1:a1:b1 #2:a2:b2 #3:a3:b3 #4:a4:b4 #5:a5:b5 #6:a6:b6");
        }
}

} // namespace transfertests
