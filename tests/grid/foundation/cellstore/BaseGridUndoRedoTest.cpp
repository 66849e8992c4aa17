#include "tests/grid/foundation/cellstore/BaseGridTestGrid.h"

#include <gtest/gtest.h>

namespace {

class UndoRedo : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.SetFixedCols(1);
        grid.SetFixedRows(1);
        grid.SetUndoRedo(&recorder);
    }

    // Writes a cell and records the change as the grid does for an edit.
    void Edit(int c, int r, const QString& text)
    {
        const QString old = grid.Cells(c, r);
        grid.SetCells(c, r, text);
        recorder.RegisterChange(c, r, old, text);
    }

    RecordingGrid grid;
    TExGridUndoRedo recorder;
};

TEST_F(UndoRedo, LinkingSetsTheGridAndEitherSideForgetsTheOther)
{
    EXPECT_EQ(recorder.Grid(), &grid);
    {
        TExGridUndoRedo other;
        grid.SetUndoRedo(&other);
        EXPECT_EQ(recorder.Grid(), nullptr);
        EXPECT_EQ(other.Grid(), &grid);
    }
    EXPECT_EQ(grid.UndoRedo(), nullptr);
    TExGridUndoRedo lasting;
    {
        RecordingGrid temporary;
        temporary.SetUndoRedo(&lasting);
    }
    EXPECT_EQ(lasting.Grid(), nullptr);
    lasting.RegisterChange(1, 1, QString(), QStringLiteral("x"));
    lasting.Undo();  // no grid: nothing happens
    EXPECT_EQ(lasting.Level(), 1);
}

TEST_F(UndoRedo, UndoAndRedoOfPlainChangesMoveTheCurrentCell)
{
    Edit(2, 3, QStringLiteral("one"));
    Edit(4, 5, QStringLiteral("two"));
    EXPECT_EQ(recorder.Level(), 2);
    grid.SetCol(1);
    grid.SetRow(1);
    recorder.Undo();
    EXPECT_EQ(grid.Cells(4, 5), QString());
    EXPECT_EQ(grid.Col(), 4);
    EXPECT_EQ(grid.Row(), 5);
    EXPECT_EQ(recorder.Level(), 1);
    recorder.Undo();
    EXPECT_EQ(grid.Cells(2, 3), QString());
    EXPECT_EQ(recorder.Level(), 0);
    recorder.Undo();
    EXPECT_EQ(recorder.Level(), 0);
    EXPECT_FALSE(recorder.CanUndo());
    recorder.Redo();
    EXPECT_EQ(grid.Cells(2, 3), QStringLiteral("one"));
    EXPECT_EQ(recorder.Level(), 1);
    EXPECT_TRUE(recorder.CanRedo());
}

TEST_F(UndoRedo, MaxLevelDropsTheOldest)
{
    recorder.SetMaxLevel(3);
    for (int i = 1; i <= 4; ++i)
        Edit(1, i, QString::number(i));
    ASSERT_EQ(recorder.Items().Count(), 3);
    EXPECT_EQ(recorder.Items().Items(0).Row, 2);
    EXPECT_EQ(recorder.Level(), 3);
}

TEST_F(UndoRedo, NewChangeAfterUndoDiscardsTheUndoneOnes)
{
    Edit(1, 1, QStringLiteral("a"));
    Edit(1, 2, QStringLiteral("b"));
    recorder.Undo();
    Edit(1, 3, QStringLiteral("c"));
    EXPECT_EQ(recorder.Items().Count(), 2);
    EXPECT_EQ(recorder.Level(), 2);
    EXPECT_FALSE(recorder.CanRedo());
    recorder.Redo();
    EXPECT_EQ(grid.Cells(1, 2), QString());
}

TEST_F(UndoRedo, ResetClearsTheHistoryAndTheLevel)
{
    Edit(1, 1, QStringLiteral("a"));
    recorder.Reset();
    EXPECT_EQ(recorder.Items().Count(), 0);
    EXPECT_EQ(recorder.Level(), 0);
    EXPECT_FALSE(recorder.CanUndo());
    recorder.Undo();
    EXPECT_EQ(grid.Cells(1, 1), QStringLiteral("a"));
}

TEST_F(UndoRedo, ASequenceIsUndoneAndRedoneInOneStep)
{
    Edit(5, 5, QStringLiteral("before"));
    recorder.StartSequence();
    Edit(1, 1, QStringLiteral("a"));
    Edit(2, 1, QStringLiteral("b"));
    Edit(1, 2, QStringLiteral("c"));
    Edit(2, 2, QStringLiteral("d"));
    recorder.StopSequence();
    EXPECT_EQ(recorder.Level(), 7);
    recorder.Undo();
    EXPECT_EQ(recorder.Level(), 1);
    for (int c = 1; c <= 2; ++c)
        for (int r = 1; r <= 2; ++r)
            EXPECT_EQ(grid.Cells(c, r), QString());
    EXPECT_EQ(grid.Cells(5, 5), QStringLiteral("before"));
    recorder.Redo();
    EXPECT_EQ(recorder.Level(), 7);
    EXPECT_EQ(grid.Cells(2, 2), QStringLiteral("d"));
    EXPECT_EQ(grid.Cells(1, 1), QStringLiteral("a"));
}

// A step of many cells (a cut of whole rows) ends on the cell played last,
// the first cut on Undo and the last on Redo, as if each had been current in
// turn; each cell is still reported before it is written, but the current
// cell moves to the end once, not through every cell of the step.
TEST_F(UndoRedo, ASequenceMovesTheCurrentCellOnceToTheCellPlayedLast)
{
    struct CountingGrid : RecordingGrid {
        int moves = 0;
        bool SelectCell(int ACol, int ARow) override
        {
            ++moves;
            return RecordingGrid::SelectCell(ACol, ARow);
        }
    } counting;
    counting.SetFixedCols(1);
    counting.SetFixedRows(1);
    TExGridUndoRedo history;
    counting.SetUndoRedo(&history);
    for (int r = 2; r <= 6; ++r)
        for (int c = 2; c <= 4; ++c)
            counting.SetCells(c, r, QStringLiteral("%1%2").arg(c).arg(r));
    // a cut of the block, as the grid records it
    history.StartSequence();
    for (int r = 2; r <= 6; ++r)
        for (int c = 2; c <= 4; ++c) {
            history.RegisterChange(c, r, counting.Cells(c, r), QString());
            counting.SetCells(c, r, QString());
        }
    history.StopSequence();
    std::vector<QString> undone;
    history.OnUndo = [&](TObject*, TBaseGrid*, int c, int r, const QString& orig, const QString& next) {
        undone.push_back(QStringLiteral("%1,%2 %3>%4").arg(c).arg(r).arg(orig, next));
    };
    counting.SetCol(1);
    counting.SetRow(1);
    counting.moves = 0;
    history.Undo();
    EXPECT_EQ(undone.size(), 15U);
    EXPECT_EQ(undone.front(), QStringLiteral("4,6 >46"));
    EXPECT_EQ(undone.back(), QStringLiteral("2,2 >22"));
    EXPECT_EQ(counting.Cells(3, 4), QStringLiteral("34"));
    EXPECT_EQ(counting.Col(), 2);
    EXPECT_EQ(counting.Row(), 2);
    EXPECT_LE(counting.moves, 2);
    counting.moves = 0;
    history.Redo();
    EXPECT_EQ(counting.Cells(3, 4), QString());
    EXPECT_EQ(counting.Col(), 4);
    EXPECT_EQ(counting.Row(), 6);
    EXPECT_LE(counting.moves, 2);
}

TEST_F(UndoRedo, RedoOfAnUnstoppedSequenceAppliesAllItsItems)
{
    recorder.StartSequence();
    Edit(1, 1, QStringLiteral("a"));
    Edit(2, 1, QStringLiteral("b"));
    recorder.Undo();
    recorder.Undo();
    recorder.Undo();
    EXPECT_EQ(recorder.Level(), 0);
    EXPECT_EQ(grid.Cells(2, 1), QString());
    recorder.Redo();
    EXPECT_EQ(grid.Cells(1, 1), QStringLiteral("a"));
    EXPECT_EQ(grid.Cells(2, 1), QStringLiteral("b"));
    EXPECT_EQ(recorder.Level(), 3);
}

TEST_F(UndoRedo, ASequenceLongerThanMaxLevelUndoesToTheFirstItemAndStaysAtZero)
{
    recorder.SetMaxLevel(2);
    recorder.StartSequence();
    Edit(1, 1, QStringLiteral("a"));
    Edit(1, 2, QStringLiteral("b"));
    Edit(1, 3, QStringLiteral("c"));
    recorder.StopSequence();
    recorder.Undo();
    EXPECT_EQ(recorder.Level(), 0);
    EXPECT_EQ(grid.Cells(1, 3), QString());
    EXPECT_EQ(grid.Cells(1, 2), QString());
    recorder.Redo();
    EXPECT_GE(recorder.Level(), 1);
}

TEST_F(UndoRedo, EventsSeeTheCurrentTextAndTheTextAboutToBeWritten)
{
    Edit(3, 3, QStringLiteral("new"));
    std::vector<QString> seen;
    recorder.OnUndo = [&](TObject* sender, TBaseGrid* g, int c, int r, const QString& orig, const QString& next) {
        EXPECT_EQ(sender, &recorder);
        EXPECT_EQ(g, &grid);
        seen.push_back(QStringLiteral("undo %1,%2 %3>%4").arg(c).arg(r).arg(orig, next));
    };
    recorder.OnRedo = [&](TObject*, TBaseGrid*, int, int, const QString& orig, const QString& next) {
        seen.push_back(QStringLiteral("redo %1>%2").arg(orig, next));
    };
    recorder.Undo();
    recorder.Redo();
    EXPECT_EQ(seen, (std::vector<QString>{QStringLiteral("undo 3,3 new>"), QStringLiteral("redo >new")}));
}

}  // namespace

namespace {

QStringList rowTexts(TBaseGrid& grid, int r)
{
    QStringList texts;
    for (int c = 0; c < grid.ColCount(); ++c)
        texts << grid.Cells(c, r);
    return texts;
}

// Three columns over a title row and four rows of texts a1..c4.
void fillLetterRows(TBaseGrid& grid)
{
    grid.SetColCount(3);
    grid.SetRowCount(5);
    for (int r = 1; r < 5; ++r)
        for (int c = 0; c < 3; ++c)
            grid.SetCells(c, r, QStringLiteral("%1%2").arg(QChar(u'a' + c)).arg(r));
}

// Rows a step took out come back whole before the row that followed them and
// go again on Redo; rows a step put in go on Undo and come back on Redo.
TEST_F(UndoRedo, RowsTakenOutOrPutInComeAndGoWhole)
{
    fillLetterRows(grid);
    recorder.StartSequence();
    recorder.RegisterRows({2, 3}, 4, false);
    recorder.StopSequence();
    grid.DeleteRow(3);
    grid.DeleteRow(2);
    recorder.Undo();
    ASSERT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(rowTexts(grid, 2), (QStringList{"a2", "b2", "c2"}));
    EXPECT_EQ(rowTexts(grid, 3), (QStringList{"a3", "b3", "c3"}));
    EXPECT_EQ(rowTexts(grid, 4), (QStringList{"a4", "b4", "c4"}));
    recorder.Redo();
    ASSERT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(rowTexts(grid, 2), (QStringList{"a4", "b4", "c4"}));

    grid.SetRowCount(4);
    for (int c = 0; c < 3; ++c)
        grid.SetCells(c, 3, QStringLiteral("new%1").arg(c));
    recorder.RegisterRows({3}, -1, true);
    recorder.Undo();
    EXPECT_EQ(grid.RowCount(), 3);
    recorder.Redo();
    ASSERT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(rowTexts(grid, 3), (QStringList{"new0", "new1", "new2"}));
}

// A text edited in a row before the row was taken out is undone in that row
// once it is back, in the column it was edited in, whichever column that is;
// Redo writes it again and takes the row out again.
TEST(UndoRedoRows, AnEditInARowTakenOutAndBackIsUndoneInItsCell)
{
    const auto text = [](int c, int r) { return QStringLiteral("%1%2").arg(QChar(u'a' + c)).arg(r); };
    for (const int editedCol : {0, 1, 2}) {
        SCOPED_TRACE(editedCol);
        RecordingGrid grid;
        TExGridUndoRedo history;
        grid.SetUndoRedo(&history);
        fillLetterRows(grid);
        grid.SetCells(editedCol, 3, QStringLiteral("typed"));
        history.RegisterChange(editedCol, 3, text(editedCol, 3), QStringLiteral("typed"));
        history.RegisterRows({2, 3}, 4, false);
        grid.DeleteRow(3);
        grid.DeleteRow(2);
        history.Undo();
        ASSERT_EQ(grid.RowCount(), 5);
        QStringList edited{"a3", "b3", "c3"};
        edited[editedCol] = QStringLiteral("typed");
        EXPECT_EQ(rowTexts(grid, 3), edited);
        history.Undo();
        EXPECT_EQ(rowTexts(grid, 3), (QStringList{"a3", "b3", "c3"}));
        EXPECT_EQ(rowTexts(grid, 2), (QStringList{"a2", "b2", "c2"}));
        history.Redo();
        EXPECT_EQ(rowTexts(grid, 3), edited);
        history.Redo();
        ASSERT_EQ(grid.RowCount(), 3);
        EXPECT_EQ(rowTexts(grid, 2), (QStringList{"a4", "b4", "c4"}));
    }
}

// The texts a drop writes into the rows it put in are no changes of their
// own: the step is the rows, which Undo takes out and Redo brings back with
// those texts, in every column, also in rows none of whose cells was named
// before.
TEST_F(UndoRedo, TextsWrittenIntoRowsPutInGoWithTheRows)
{
    grid.SetColCount(3);
    grid.SetRowCount(4);
    for (int r = 1; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            grid.SetCells(c, r, QStringLiteral("%1%2").arg(QChar(u'a' + c)).arg(r));
    const int from = recorder.Level();
    grid.SetRowCount(6);
    grid.MoveRow(4, 2);
    grid.MoveRow(5, 3);
    recorder.RegisterRows({2, 3}, 4, true);
    for (int r = 2; r < 4; ++r)
        for (int c = 1; c < 3; ++c)
            Edit(c, r, QStringLiteral("in%1%2").arg(c).arg(r));
    recorder.JoinSteps(from);
    EXPECT_EQ(recorder.Items().Count(), 3); // the sequence's markers and the rows
    recorder.Undo();
    ASSERT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(rowTexts(grid, 2), (QStringList{"a2", "b2", "c2"}));
    EXPECT_EQ(rowTexts(grid, 3), (QStringList{"a3", "b3", "c3"}));
    recorder.Redo();
    ASSERT_EQ(grid.RowCount(), 6);
    EXPECT_EQ(rowTexts(grid, 2), (QStringList{"", "in12", "in22"}));
    EXPECT_EQ(rowTexts(grid, 3), (QStringList{"", "in13", "in23"}));
    EXPECT_EQ(rowTexts(grid, 4), (QStringList{"a2", "b2", "c2"}));
}

// A step whose anchor row has gone is refused instead of putting its rows
// anywhere else, and the history stays: the step is still the one Undo
// offers, nothing to redo.
TEST_F(UndoRedo, RowsWhoseAnchorWentAreRefusedWithTheHistoryKept)
{
    grid.SetColCount(2);
    grid.SetRowCount(4);
    grid.SetCells(0, 2, QStringLiteral("moved"));
    grid.SetCells(0, 3, QStringLiteral("anchor"));
    recorder.RegisterRows({2}, 3, false);
    grid.DeleteRow(2);
    grid.DeleteRow(2);
    recorder.Undo();
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(recorder.Items().Count(), 1);
    EXPECT_EQ(recorder.Level(), 1);
    EXPECT_FALSE(recorder.CanRedo());
}

// Rows that left the grid for good take the steps on their cells along:
// the steps on other rows stay and play in their own cells. A row a step
// took out is not gone: that step brings it back. A step whose rows or
// place went takes along the steps on the rows only it would bring back.
TEST_F(UndoRedo, RowsGoneTakeTheirStepsAlong)
{
    grid.SetColCount(3);
    grid.SetRowCount(5);
    const auto tagsOf = [&](int r) {
        std::vector<int> tags;
        for (int c = 0; c < 3; ++c)
            tags.push_back(grid.HeldUndoTag(c, r));
        return tags;
    };
    Edit(1, 1, QStringLiteral("a"));
    Edit(1, 2, QStringLiteral("b"));
    Edit(1, 3, QStringLiteral("c"));
    recorder.Undo();
    recorder.DropStepsOnRowsGone(tagsOf(2));
    EXPECT_EQ(recorder.Items().Count(), 2);
    EXPECT_EQ(recorder.Level(), 1);
    recorder.Undo();
    EXPECT_EQ(grid.Cells(1, 1), QString());
    EXPECT_FALSE(recorder.CanUndo());
    recorder.Redo();
    recorder.Redo();
    EXPECT_EQ(grid.Cells(1, 1), QStringLiteral("a"));
    EXPECT_EQ(grid.Cells(1, 3), QStringLiteral("c"));

    // row 3 taken out by a step, then row 4 moved to the end as a drag does
    recorder.Reset();
    Edit(2, 3, QStringLiteral("x"));
    const std::vector<int> out = tagsOf(3);
    recorder.RegisterRows({3}, 4, false);
    grid.DeleteRow(3);
    recorder.DropStepsOnRowsGone(out);
    EXPECT_EQ(recorder.Items().Count(), 2);
    recorder.StartSequence();
    recorder.RegisterRows({3}, -1, false);
    grid.DeleteRow(3);
    grid.SetRowCount(4);
    // the store keeps a deleted row's cells past the count: the row put in
    // is a new one
    grid.FreeCellPropertiesInRect(0, 3, 2, 3);
    grid.SetCells(0, 3, QStringLiteral("moved"));
    recorder.RegisterRows({3}, -1, true);
    recorder.StopSequence();
    const std::vector<int> moved = tagsOf(3);
    grid.DeleteRow(3);
    // the drag goes with its row; the row it took out (the first step's
    // anchor) cannot come back, so neither can the first step's row, nor the
    // edit in it
    recorder.DropStepsOnRowsGone(moved);
    EXPECT_EQ(recorder.Items().Count(), 0);
    EXPECT_FALSE(recorder.CanUndo());
}

// A row's cell kept outside the grid (the grouped column's) goes with its
// row when the row leaves for good, and stays while a step keeps the row to
// bring back. The cell of row 3 stands in for the outside cell of row 1.
TEST_F(UndoRedo, ACellKeptOutsideGoesWithItsRow)
{
    for (const bool keptByStep : {false, true}) {
        SCOPED_TRACE(keptByStep ? "row taken out by a step" : "row gone for good");
        recorder.Reset();
        grid.SetColCount(2);
        grid.SetRowCount(4);
        Edit(1, 3, QStringLiteral("outside"));
        Edit(0, 1, QStringLiteral("row"));
        const int outside = grid.HeldUndoTag(1, 3);
        const std::vector<int> row = {grid.HeldUndoTag(0, 1), grid.HeldUndoTag(1, 1)};
        if (keptByStep)
            recorder.RegisterRows({1}, 2, false);
        recorder.DropStepsOnRowsGone(row, {{row.front(), outside}});
        bool outsideStepKept = false;
        for (int i = 0; i < recorder.Items().Count(); ++i) {
            const TUndoRedoItem& item = recorder.Items().Items(i);
            outsideStepKept = outsideStepKept || (!item.RowBlock && item.Tag == outside);
        }
        EXPECT_NE(outside, 0);
        EXPECT_EQ(outsideStepKept, keptByStep);
    }
}

// A store that frees the properties of the rows it removes, as the full
// grid does, so that a row coming back holds only what the history gives it.
class FreeingGrid : public RecordingGrid {
public:
    void RemoveRows(int First, int Last)
    {
        FreeCellPropertiesInRect(0, First, ColCount() - 1, Last);
        for (int r = Last; r >= First; --r)
            DeleteRow(r);
    }
    void RemoveRowsForUndo(const std::vector<int>& Rows) override
    {
        for (auto it = Rows.rbegin(); it != Rows.rend(); ++it)
            RemoveRows(*it, *it);
    }
};

// A row carries its cells' marks (ReadOnly, looks, editor) out of the grid
// and back: Undo of rows taken out, and Redo of rows put in, give each cell
// its own marks again, in the column it was taken from also where that
// column moved meanwhile; cells that had none come back plain. The cell's
// object is no mark: it stays behind.
TEST(UndoRedoRows, RowsComeBackWithTheirCellsMarks)
{
    const struct {
        const char* name;
        bool inserted;
        bool columnMoved;
    } routes[] = {
        {"rows taken out, undo", false, false},
        {"rows taken out, a column moved, undo", false, true},
        {"rows put in, undo and redo", true, false},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.name);
        FreeingGrid grid;
        TExGridUndoRedo history;
        grid.SetUndoRedo(&history);
        fillLetterRows(grid);
        TObject object;
        TCellProperties* marked = grid.CellProperties(1, 3);
        marked->SetReadOnly(true);
        marked->SetBrushColor(clRed);
        marked->SetFontStyle(TFontStyles(fsBold));
        marked->SetEditor(edSpinEdit);
        marked->SetCellObject(&object);
        grid.CellProperties(2, 2)->SetAlignment(taCenter);
        history.RegisterRows({2, 3}, 4, route.inserted);
        if (route.inserted) {
            history.Undo();
            ASSERT_EQ(grid.RowCount(), 3);
            EXPECT_FALSE(grid.HasCellProperties(1, 3) && grid.CellProperties(1, 3)->ReadOnly());
            history.Redo();
        } else {
            grid.RemoveRows(2, 3);
            if (route.columnMoved)
                grid.MoveColumn(1, 0);
            history.Undo();
        }
        ASSERT_EQ(grid.RowCount(), 5);
        const int col = route.columnMoved ? 0 : 1;
        const int other = route.columnMoved ? 1 : 0;
        const TCellProperties* back = grid.CellProperties(col, 3);
        EXPECT_EQ(grid.Cells(col, 3), QStringLiteral("b3"));
        EXPECT_TRUE(back->ReadOnly());
        EXPECT_EQ(back->BrushColor(), clRed);
        EXPECT_TRUE(back->FontStyle().testFlag(fsBold));
        EXPECT_EQ(back->Editor(), edSpinEdit);
        EXPECT_EQ(back->CellObject(), nullptr);
        EXPECT_EQ(grid.CellProperties(2, 2)->Alignment(), taCenter);
        EXPECT_FALSE(grid.HasCellProperties(other, 3) && grid.CellProperties(other, 3)->ReadOnly());
        EXPECT_FALSE(grid.CellProperties(col, 2)->ReadOnly());
        // Redo takes them out again; a second Undo brings the marks once more
        if (!route.inserted) {
            history.Redo();
            ASSERT_EQ(grid.RowCount(), 3);
            history.Undo();
            ASSERT_EQ(grid.RowCount(), 5);
            EXPECT_TRUE(grid.CellProperties(col, 3)->ReadOnly());
        }
    }
}

} // namespace
