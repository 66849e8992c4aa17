// The files step of the grid model: fixed seeds of generated acts, each
// followed by a save in one format and a load into a new, a smaller, a
// larger grid or the grid itself, and the act lists that once failed.

#include "tests/grid/model/files/GridFiles.h"
#include "tests/grid/model/TransferActs.h"

#include <QtCore/QtGlobal>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace {

using namespace gridmodel;

TEST(GridFiles, SeededSequencesGiveBackTheModelsRecords)
{
    // GRID_FILES_SEEDS runs more seeds by hand
    const uint32_t seeds = qEnvironmentVariableIsSet("GRID_FILES_SEEDS") ? qEnvironmentVariableIntValue("GRID_FILES_SEEDS") : 60;
    size_t steps = 0;
    int endedByAnAct = 0;
    for (uint32_t seed = 1; seed <= seeds; ++seed) {
        SeededSource source(seed, 400);
        const FilesResult result = playFiles(source);
        ASSERT_TRUE(result.failure.isEmpty()) << "seed " << seed << "\n" << result.describe().toStdString();
        steps += result.steps.size();
        endedByAnAct += result.actFailure.isEmpty() ? 0 : 1;
    }
    // the sequences run long enough to combine acts and steps: several
    // steps each on average (the grid acts' alphabet sets the exact mean)
    EXPECT_GT(steps, size_t(seeds * 7 / 2));
    std::printf("%zu steps, %d sequences ended by an act the record model refused\n", steps, endedByAnAct);
}

// Grids of thousands of rows, so that a save or load whose cost grows faster
// than its rows shows as a slow seed (and as a time-out of the fuzz target).
TEST(GridFiles, LargeGridsGiveBackTheModelsRecords)
{
    for (uint32_t seed = 1; seed <= 2; ++seed) {
        SeededSource source(seed, 60);
        const FilesResult result = playFiles(source, 2000);
        ASSERT_TRUE(result.failure.isEmpty()) << "seed " << seed << "\n" << result.describe().toStdString();
    }
}

// Every format into every target, on the grid as set up and after a column
// is hidden, with and without SaveHiddenCells.
TEST(GridFiles, EveryFormatIntoEveryTarget)
{
    for (int f = 0; f < FileFormatCount; ++f)
        for (int t = 0; t < FileTargetCount; ++t)
            for (const bool hidden : {false, true}) {
                if (!takesTarget(FileFormat(f), FileTarget(t)))
                    continue;
                const FileStep step{FileFormat(f), FileTarget(t), hidden};
                std::vector<Act> acts;
                if (hidden) {
                    Act hide;
                    hide.kind = ActKind::HideColumn;
                    hide.a = 2;
                    acts.push_back(hide);
                }
                const FilesResult result = playFileList(7, acts, {step});
                EXPECT_TRUE(result.failure.isEmpty()) << result.describe().toStdString();
            }
}

// Every format loaded into the grid itself under every save option, with a
// contracted node and without: the header row the option leaves out keeps
// its texts, the records come back on their rows.
TEST(GridFiles, EverySaveOptionIntoItself)
{
    for (int f = 0; f < FileFormatCount; ++f)
        for (const SaveFixed option : {SaveFixed::None, SaveFixed::Rows, SaveFixed::Cols})
            for (const bool node : {false, true}) {
                const FileFormat format = FileFormat(f);
                if (format == FileFormat::Workbook || format == FileFormat::Html || (node && !carriesNodes(format, FileTarget::Itself)))
                    continue;
                FileStep step{format, FileTarget::Itself, false};
                step.saveFixed = option;
                if (node) {
                    step.nodes = {{1, 3}};
                    step.nodeActs = {{NodeActKind::Contract, 0}};
                }
                const FilesResult result = playFileList(7, {}, {step});
                EXPECT_TRUE(result.failure.isEmpty()) << result.describe().toStdString();
            }
}

Act act(ActKind kind, int a = 0, int b = 0, int c = 0, int d = 0)
{
    Act made;
    made.kind = kind;
    made.a = a;
    made.b = b;
    made.c = c;
    made.d = d;
    return made;
}

// Highlighting is a view: a save in every format while it is on, loaded into
// a new grid or into the grid itself, gives back the records' own texts, with
// the characters markup escapes and with entities and markup of their own.
TEST(GridFiles, EveryFormatWhileHighlighted)
{
    std::vector<Act> acts;
    const QStringList notes = {QStringLiteral("a&b pump"), QStringLiteral("pump R&amp;D"),
                               QStringLiteral("<b>pump</b>"), QStringLiteral("x<y pump \"q\"")};
    for (int row = 0; row < int(notes.size()); ++row) {
        Act write = act(ActKind::SetCell, 2, row);
        write.text = notes[row];
        acts.push_back(write);
    }
    acts.push_back(act(ActKind::HighlightOn, 0, 1));
    for (int f = 0; f < FileFormatCount; ++f)
        for (const FileTarget target : {FileTarget::NewGrid, FileTarget::Itself}) {
            if (!takesTarget(FileFormat(f), target))
                continue;
            std::vector<FileStep> steps(acts.size() - 1, FileStep{FileFormat::Csv, FileTarget::NewGrid, false});
            steps.push_back({FileFormat(f), target, false});
            const FilesResult result = playFileList(7, acts, steps);
            EXPECT_TRUE(result.failure.isEmpty() && result.actFailure.isEmpty()) << result.describe().toStdString();
            EXPECT_EQ(result.steps.size(), steps.size()) << result.describe().toStdString();
        }
}

// Sequences the seeds once broke, shrunk.
TEST(GridFiles, NamedCases)
{
    const struct {
        const char* name;
        uint32_t seed;
        std::vector<Act> acts;
        std::vector<FileStep> steps;
    } cases[] = {
        // an XML record that kept one field was read as a field itself, into the first column
        {"XmlRecordOfOneField", 17,
         {act(ActKind::InsertRows, 1, 2), act(ActKind::SwapColumns, 1, 0), act(ActKind::Sort, 4, 1)},
         {{FileFormat::TextFile, FileTarget::Smaller, true},
          {FileFormat::TextFileUnicode, FileTarget::Larger, false},
          {FileFormat::Xml, FileTarget::Itself, false}}},
        // XML records without a written field at the end were not counted as rows
        {"XmlTrailingEmptyRecords", 42,
         {act(ActKind::InsertCols, 4, 1), act(ActKind::AddRow), act(ActKind::HideColumn, 0), act(ActKind::AddRow)},
         {{FileFormat::Xml, FileTarget::NewGrid, true},
          {FileFormat::ClipboardText, FileTarget::Larger, false},
          {FileFormat::CsvJava, FileTarget::Larger, false},
          {FileFormat::Xml, FileTarget::Smaller, false}}},
        // a binary save without the hidden column wrote a merge's column spans in real
        // columns, so the covered cell loaded two columns left of its base
        {"BinaryMergeAcrossAHiddenColumn", 37,
         {act(ActKind::MergeCols, 1, 2), act(ActKind::HideRow, 4), act(ActKind::Sort, 1), act(ActKind::Redo),
          act(ActKind::Redo), act(ActKind::SwapColumns, 2, 3), act(ActKind::Undo), act(ActKind::Cut, 3, 3, 1, 2),
          act(ActKind::HideColumn, 2), act(ActKind::SwapRows, 2, 4), act(ActKind::InsertCols, 3, 1),
          act(ActKind::RemoveRows, 3, 1), act(ActKind::Cut, 3, 1, 1, 2), act(ActKind::MergeCells, 1, 3, 3, 1),
          act(ActKind::InsertRows, 1, 1)},
         {{FileFormat::CsvSemicolonUtf8, FileTarget::Smaller, true},
          {FileFormat::Html, FileTarget::NewGrid, false},
          {FileFormat::TextFileUnicode, FileTarget::Larger, false},
          {FileFormat::CsvSemicolonUtf8, FileTarget::Larger, false},
          {FileFormat::TextFileUnicode, FileTarget::Smaller, true},
          {FileFormat::BinFile, FileTarget::Smaller, true},
          {FileFormat::Html, FileTarget::Smaller, false},
          {FileFormat::Xml, FileTarget::NewGrid, true},
          {FileFormat::XmlWithEmpties, FileTarget::Larger, false},
          {FileFormat::ClipboardText, FileTarget::NewGrid, false},
          {FileFormat::ClipboardText, FileTarget::NewGrid, false},
          {FileFormat::Html, FileTarget::Larger, false},
          {FileFormat::CsvAlwaysQuotes, FileTarget::Larger, true},
          {FileFormat::TextFileUnicode, FileTarget::Smaller, false},
          {FileFormat::BinStream, FileTarget::NewGrid, false}}},
        // XML leaves trailing columns without a text out and sizes the grid to
        // what it wrote; a hidden column beyond them fell outside the grid's
        // real columns and its texts out of reach
        {"XmlTrailingEmptyColumnsBeforeAHiddenOne", 7,
         {act(ActKind::InsertCols, 2, 1), act(ActKind::InsertCols, 2, 1), act(ActKind::SwapColumns, 2, 5),
          act(ActKind::SwapColumns, 3, 4), act(ActKind::HideColumn, 6)},
         {{}, {}, {}, {}, {FileFormat::Xml, FileTarget::Itself, false}}},
        // ungrouping cleared its header rows over the shown columns only, so
        // the merged header's cell in a hidden column stayed in the store
        // after its row was deleted, and the sort wrote over it
        {"MergedGroupHeadersOverAHiddenColumnWithSaveHiddenCells", 7,
         {act(ActKind::HideColumn, 2), act(ActKind::GroupRoundTrip, 4, 2, 3, 1), act(ActKind::Sort, 2, 1)},
         {{FileFormat::BinStream, FileTarget::Smaller, true}, {}, {}}},
        // a binary save of the shown columns wrote a range's covered cell
        // with its own text although the range's base column was hidden
        {"BinStreamOfARangeWhoseBaseColumnIsHidden", 44,
         {act(ActKind::HideColumn, 3), act(ActKind::Cut, 1, 4, 1, 1), act(ActKind::MergeCells, 2, 2, 3, 2),
          act(ActKind::HideColumn, 2)},
         {{}, {}, {}, {FileFormat::BinStream, FileTarget::Larger, false}}},
        // XML writes a merged range once, by its base; loaded into the grid
        // itself, the load splits the range and the covered cell the file
        // leaves out shows its own record's text, not the merge's
        {"XmlMergeAcrossRecordsIntoItselfWithNodes", 7,
         {act(ActKind::MoveColumn, 1, 3), act(ActKind::Sort, 0), act(ActKind::Sort, 1, 1),
          transferAct(TransferKind::DragRowsIn, 1, 2, 0, 1), act(ActKind::AddRow), act(ActKind::MergeCells, 4, 6, 1, 2),
          act(ActKind::SplitCells, 2, 7)},
         {{}, {}, {}, {}, {}, {},
          {FileFormat::XmlWithEmpties, FileTarget::Itself, true, {{0, 5}, {1, 2}},
           {{NodeActKind::Expand, 0}, {NodeActKind::Contract, 1}, {NodeActKind::ExpandAll, 0}}}}},
        // a range whose base column the user hid, saved without the hidden
        // cells: the binary file wrote its first shown cell as a covered one
        // with its own text, and the range's text was lost
        {"BinaryMergeWhoseBaseColumnIsHiddenAndNotSaved", 7,
         {act(ActKind::MergeCells, 2, 1, 2, 1), act(ActKind::HideColumn, 2)},
         {{FileFormat::BinStream, FileTarget::NewGrid, false}, {FileFormat::BinStream, FileTarget::Larger, false}}},
        {"BinaryMergeOverRowsWhoseBaseColumnIsHiddenAndNotSaved", 7,
         {act(ActKind::MergeCells, 2, 1, 3, 2), act(ActKind::HideColumn, 2)},
         {{FileFormat::BinStream, FileTarget::NewGrid, false}, {FileFormat::BinFile, FileTarget::Smaller, false}}},
        {"XmlTrailingEmptyColumnIntoItself", 1338,
         {act(ActKind::InsertCols, 2, 1), act(ActKind::InsertCols, 2, 1), act(ActKind::SwapColumns, 6, 2)},
         {{}, {}, {FileFormat::Xml, FileTarget::Itself, false}}},
        // a paste of text keeps the ranges it writes into: the hidden base
        // column of a range shows the range's text, not its record's own
        {"ClipboardTextIntoItselfOverARangeWhoseBaseColumnIsHidden", 56,
         {act(ActKind::SwapColumns, 0, 1), act(ActKind::HideColumn, 3), act(ActKind::MergeCells, 3, 0, 2, 2)},
         {{FileFormat::Html, FileTarget::Smaller, false},
          {FileFormat::CsvAlwaysQuotes, FileTarget::Smaller, false},
          {FileFormat::ClipboardText, FileTarget::Itself, false}}},
        // highlighted, loaded into itself: the hidden column the file leaves
        // out keeps its highlighting until it is switched off, and then its
        // records' own texts
        {"HighlightedHiddenColumnIntoItself", 84,
         {act(ActKind::HideColumn, 2), act(ActKind::HighlightOn, 2, 1)},
         {{}, {FileFormat::CsvAlwaysQuotes, FileTarget::Itself, false}}},
        // a range of the file lands on two shown columns with a hidden one
        // between them, and a merged range spans the real columns from its
        // first to its last: the hidden cell lies under it, showing its text
        // and keeping its own, as under a range the user merged across it
        {"BinaryRangeLandingAcrossTheShapedGridsHiddenColumn", 97,
         {act(ActKind::MergeCells, 2, 0, 2, 1), act(ActKind::InsertCols, 2, 1)},
         {{}, {FileFormat::BinStream, FileTarget::Shaped, false}}},
        {"BinaryRangeAcrossAHiddenColumnIntoItself", 97,
         {act(ActKind::MergeCells, 1, 0, 3, 2), act(ActKind::HideColumn, 2)},
         {{}, {FileFormat::BinFile, FileTarget::Itself, false}}},
        // the whole grid pasted onto itself in the cell format splits the
        // ranges its cells land on; a range the user merged in a hidden
        // column lies beside them and stays
        {"CellFormatPasteIntoItselfBesideARangeInAHiddenColumn", 97,
         {act(ActKind::HideColumn, 1), act(ActKind::MergeCells, 1, 3, 1, 2)},
         {{}, {FileFormat::ClipboardCells, FileTarget::Itself, false}}},
        // the load cut the target's rows to the sheet's and grew them again
        // for the footer rows, which came back over a row whose cells still
        // held their properties (a read-only mark): those were never freed
        {"WorkbookOfANodesRowsIntoTwoFooterRowsOverAReadOnlyCell", 7,
         {},
         {{FileFormat::Workbook, FileTarget::FootedTwo, false, {{0, 2}}, {}}}},
    };
    for (const auto& c : cases) {
        const FilesResult result = playFileList(c.seed, c.acts, c.steps);
        EXPECT_TRUE(result.failure.isEmpty()) << c.name << "\n" << result.describe().toStdString();
        EXPECT_TRUE(result.actFailure.isEmpty()) << c.name << "\n" << result.actFailure.toStdString();
        EXPECT_EQ(result.steps.size(), c.steps.size()) << c.name;
    }
}

// Highlighted, the cells pasted onto the grid itself: a cell the user may
// not write (marked ReadOnly, or its field refused by the edit check) is not
// written and keeps its highlighting, while the others take the pasted texts.
TEST(GridFiles, HighlightedCellsPastedIntoItselfOverCellsTheUserMayNotWrite)
{
    using Prepare = std::function<void(ModelGrid&, Model&)>;
    const Prepare markCell = [](ModelGrid& mg, Model& model) {
        model.records[0].readOnly.push_back(model.fields[1].id);
        markReadOnly(mg, model);
    };
    const Prepare markField = [](ModelGrid& mg, Model& model) {
        model.fields[1].readOnly = true;
        markReadOnly(mg, model);
    };
    for (const Prepare& prepare : {markCell, markField})
        for (const bool hideRow : {false, true}) {
            std::vector<Act> acts{act(ActKind::HighlightOn, 2, 0)};
            std::vector<FileStep> steps{{}};
            if (hideRow) {
                acts.push_back(act(ActKind::HideRow, 3));
                steps.push_back({});
            }
            steps.back() = {FileFormat::ClipboardCells, FileTarget::Itself, false, {}, {}, SaveFixed::Cols};
            const FilesResult result = playFileList(7, acts, steps, prepare);
            EXPECT_TRUE(result.failure.isEmpty() && result.actFailure.isEmpty()) << result.describe().toStdString();
            EXPECT_EQ(result.steps.size(), steps.size()) << result.describe().toStdString();
        }
}

// A contracted node before the save: its rows are in every file, and the
// binary file brings the node back contracted.
TEST(GridFiles, ContractedNodeInEveryFormat)
{
    for (int f = 0; f < FileFormatCount; ++f)
        for (int t = 0; t < FileTargetCount; ++t) {
            const FileFormat format = FileFormat(f);
            const FileTarget target = FileTarget(t);
            if (!carriesNodes(format, target) || !takesTarget(format, target))
                continue;
            const FileStep step{format, target, false, {{1, 3}}, {{NodeActKind::Contract, 0}}};
            const FilesResult result = playFileList(7, {}, {step});
            EXPECT_TRUE(result.failure.isEmpty()) << result.describe().toStdString();
        }
}

// Nodes over blocks that hold rows hidden on their own (by HideRow or the
// filter before the node was added), nested nodes and nodes side by side:
// contracting and expanding in any order, among rows hidden by hand and
// shown again, the filter switched on and off, its levels removed and
// searches typed, shows every row of a block again but those the user or a
// filter level hid, and every format gives back the user's records.
TEST(GridFiles, NodesOverBlocksWithHiddenRows)
{
    const uint32_t seeds = qEnvironmentVariableIsSet("GRID_FILES_SEEDS") ? qEnvironmentVariableIntValue("GRID_FILES_SEEDS") : 300;
    int played = 0;
    for (uint32_t seed = 1; seed <= seeds; ++seed) {
        SeededSource source(seed, 60);
        std::vector<Act> acts;
        for (int i = source.between(1, 3); i > 0; --i)
            acts.push_back(source.chance(60) ? act(ActKind::HideRow, source.pick(6)) : act(ActKind::FilterOn, source.pick(5)));
        FileStep step;
        do {
            step.format = FileFormat(source.pick(FileFormatCount));
            step.target = FileTarget(source.pick(FileTargetCount));
        } while (!carriesNodes(step.format, step.target) || !takesTarget(step.format, step.target));
        step.saveHidden = source.chance(30);
        drawNodes(source, step);
        std::vector<FileStep> steps(acts.size() - 1);
        for (FileStep& plain : steps)
            plain.format = FileFormat::BinStream;
        steps.push_back(step);
        const FilesResult result = playFileList(seed, acts, steps);
        ASSERT_TRUE(result.failure.isEmpty()) << "seed " << seed << "\n" << result.describe().toStdString();
        played += result.actFailure.isEmpty() && result.steps.size() == steps.size() ? 1 : 0;
    }
    EXPECT_GT(played, int(seeds) / 2);
}

// Rows moved by code, one or several together, and by Ctrl+Up and
// Ctrl+Down, swapped and put in among nested and side-by-side nodes, open
// and contracted, between the node acts: after each act the rows shown,
// every record and each shown node's state are what the user expects, a
// handler of the row moves can follow them, and every format gives back the
// records in their new order.
TEST(GridFiles, NodesFollowMovedRows)
{
    const uint32_t seeds = qEnvironmentVariableIsSet("GRID_FILES_SEEDS") ? qEnvironmentVariableIntValue("GRID_FILES_SEEDS") : 40;
    const std::vector<NodeActKind> moves = {NodeActKind::MoveRow, NodeActKind::SwapRows, NodeActKind::InsertRows,
                                            NodeActKind::CtrlUp, NodeActKind::CtrlDown, NodeActKind::MoveRows};
    for (uint32_t seed = 1; seed <= seeds; ++seed) {
        SeededSource source(seed, 80);
        FileStep step;
        do {
            step.format = FileFormat(source.pick(FileFormatCount));
            step.target = FileTarget(source.pick(FileTargetCount));
        } while (!carriesNodes(step.format, step.target) || !takesTarget(step.format, step.target));
        drawNodes(source, step, 12, moves);
        // ten records, so that most nodes drawn fit
        const FilesResult result = playFileList(seed, {act(ActKind::InsertRows, 0, 4)}, {step});
        ASSERT_TRUE(result.failure.isEmpty()) << "seed " << seed << "\n" << result.describe().toStdString();
    }
}

// The user's rows around nodes, shrunk from what the seeds found.
TEST(GridFiles, NodeCases)
{
    const struct {
        const char* name;
        std::vector<Act> acts;
        FileStep step;
    } cases[] = {
        // opening a node showed a row hidden in its block and left the block's last row hidden
        {"HiddenRowInTheBlock", {act(ActKind::HideRow, 2)},
         {FileFormat::BinFile, FileTarget::NewGrid, false, {{1, 3}}, {{NodeActKind::Contract, 0}, {NodeActKind::Expand, 0}}}},
        {"FilteredRowInTheBlock", {act(ActKind::FilterOn, 2)},
         {FileFormat::Csv, FileTarget::NewGrid, false, {{0, 3}}, {{NodeActKind::Contract, 0}, {NodeActKind::ExpandAll, 0}}}},
        // the save opens the contracted node and must not write the hidden row
        {"SaveOfAContractedBlockWithAHiddenRow", {act(ActKind::HideRow, 3)},
         {FileFormat::BinStream, FileTarget::NewGrid, false, {{1, 3}}, {{NodeActKind::Contract, 0}}}},
        {"NestedWithHiddenRows", {act(ActKind::HideRow, 2), act(ActKind::HideRow, 4)},
         {FileFormat::BinFile, FileTarget::Itself, false, {{0, 4}, {1, 2}},
          {{NodeActKind::Contract, 1}, {NodeActKind::Contract, 0}, {NodeActKind::Expand, 0}, {NodeActKind::ContractAll, 0}}}},
        // the node column hidden: left out of the file the nodes stay behind
        // and the records come back open; saved with the hidden cells the
        // node comes back contracted
        {"ContractedNodeWhoseColumnIsHiddenAndNotSaved", {act(ActKind::HideColumn, 0)},
         {FileFormat::BinStream, FileTarget::NewGrid, false, {{3, 3}}, {{NodeActKind::Contract, 0}}}},
        {"ContractedNodeWhoseColumnIsHiddenAndSaved", {act(ActKind::HideColumn, 0)},
         {FileFormat::BinFile, FileTarget::Larger, true, {{1, 3}}, {{NodeActKind::Contract, 0}}}},
        // a node row removed left the rows of its block at its level: a node
        // made over them later took its inner node for one beside it, and
        // contracting it hid nothing
        // a row hidden inside the block when the node was made, shown again
        // by the filter taken off or by showing every row, ended the block:
        // contracting left it and the rows after it shown
        {"FilteredRowInTheBlockShownAgainThenContracted", {act(ActKind::FilterOn, 2)},
         {FileFormat::BinFile, FileTarget::NewGrid, false, {{1, 3}}, {{NodeActKind::FilterOff}, {NodeActKind::Contract, 0}}}},
        {"HiddenRowInTheBlockShownAgainThenContractedAll", {act(ActKind::HideRow, 2)},
         {FileFormat::Csv, FileTarget::NewGrid, false, {{1, 3}}, {{NodeActKind::UnHideRowsAll}, {NodeActKind::ContractAll}}}},
        // seed 10 of the nodes over blocks with hidden rows, as it was found
        {"FilterLevelTakenOffInsideANestedBlock", {act(ActKind::HideRow, 0), act(ActKind::FilterOn, 2), act(ActKind::HideRow, 5)},
         {FileFormat::Workbook, FileTarget::Smaller, true, {{0, 3}, {1, 1}},
          {{NodeActKind::RemoveLastFilter}, {NodeActKind::ContractAll}}}},
        {"RowsOfARemovedNodeRowInNoNode",
         {transferAct(TransferKind::NodeRow, 0, 1, 0, 2), act(ActKind::HideRows, 3, 2)},
         {FileFormat::TextStream, FileTarget::NewGrid, false, {{0, 2}, {1, 1}}, {{NodeActKind::Contract, 0}}}},
        // seed 1558 of the moved rows: the last rows of a node's block at the
        // end of the grid, moved further down, stayed where they were but
        // left the node
        {"LastRowsOfABlockMovedPastTheEndStayInIt", {act(ActKind::InsertRows, 0, 4)},
         {FileFormat::Csv, FileTarget::NewGrid, false, {{7, 3}}, {{NodeActKind::MoveRows, 0, 8, 9, 2}, {NodeActKind::Contract, 0}}}},
    };
    for (const auto& c : cases) {
        std::vector<FileStep> steps(c.acts.size() - 1);
        for (FileStep& plain : steps)
            plain.format = FileFormat::BinStream;
        steps.push_back(c.step);
        const FilesResult result = playFileList(7, c.acts, steps);
        EXPECT_TRUE(result.failure.isEmpty()) << c.name << "\n" << result.describe().toStdString();
        EXPECT_TRUE(result.actFailure.isEmpty()) << c.name << "\n" << result.actFailure.toStdString();
        EXPECT_EQ(result.steps.size(), steps.size()) << c.name;
    }
}

} // namespace

