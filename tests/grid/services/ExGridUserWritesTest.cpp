// Every act of a user that writes a cell asks the grid the one question —
// may this cell be written: its ReadOnly mark and the edit check, title and
// footer rows, the editing switch — and writes as one step of the history:
// Replace, ClearSelection, cuts and the cell controls.

#include "grid/engine/ExGrid.h"
#include "grid/engine/hints/ExGridFooter.h"
#include "grid/engine/paint/ExGridControlLook.h"
#include "grid/foundation/cellstore/BaseGrid.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "platform/core/text/StringList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// id | name | qty under a title row, records 1|pump|3 and 2|pump|5, and a
// footer row "Total | pump total | 8"; editing on, with a history.
class UserWrites : public testing::Test {
protected:
    void SetUp() override
    {
        grid = std::make_unique<TExStringGrid>();
        undo = std::make_unique<TExGridUndoRedo>();
        grid->SetColCount(3);
        grid->SetRowCount(4);
        grid->SetFixedCols(0);
        grid->SetFixedRows(1);
        const QStringList rows[] = {{"id", "name", "qty"}, {"1", "pump", "3"}, {"2", "pump", "5"},
                                    {"Total", "pump total", "8"}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                grid->SetCells(c, r, rows[r][c]);
        grid->FloatingFooter()->SetVisible(true);
        ASSERT_EQ(grid->FixedFooters(), 1);
        grid->SetOptions(grid->Options() | goEditing);
        grid->SetUndoRedo(undo.get());
    }
    void TearDown() override { grid->SetUndoRedo(nullptr); }

    QStringList rows()
    {
        QStringList all;
        for (int r = 0; r < grid->RowCount(); ++r)
            all << QStringList({grid->Cells(0, r), grid->Cells(1, r), grid->Cells(2, r)}).join(u'|');
        return all;
    }

    std::unique_ptr<TExStringGrid> grid;
    std::unique_ptr<TExGridUndoRedo> undo;
};

const QStringList startRows{"id|name|qty", "1|pump|3", "2|pump|5", "Total|pump total|8"};

} // namespace

// Replace writes no cell the edit check refuses, in shown and hidden
// records, nor the title and footer rows its options walk; one Undo gives
// back what it wrote.
TEST_F(UserWrites, ReplaceSparesWhatEveryOtherActSpares)
{
    struct Case {
        const char* name;
        TFindParams params;
        bool hideSecond;
        QStringList after;
    };
    TFindParams fixed;
    fixed.Include(fnIncludeFixed);
    TFindParams hidden;
    hidden.Include(fnIncludeHiddenRows);
    const std::vector<Case> cases{
        {"shown records", TFindParams(), false, {"id|name|qty", "1|pump|3", "2|gate|5", "Total|pump total|8"}},
        {"title and footer rows walked", fixed, false, {"id|name|qty", "1|pump|3", "2|gate|5", "Total|pump total|8"}},
        {"a hidden record", hidden, true, {"id|name|qty", "1|pump|3", "2|pump|5", "Total|pump total|8"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        TearDown();
        SetUp();
        grid->SetReadOnly(1, 1, true);
        // the edit check refuses the name of record 2 while it is hidden
        grid->OnCanEditCell = [&](TObject*, int ARow, int ACol, bool& CanEdit) {
            if (each.hideSecond && ACol == 1 && ARow != 1)
                CanEdit = false;
        };
        if (each.hideSecond)
            grid->HideRow(2);
        grid->Replace("pump", "gate", each.params);
        grid->Replace("name", "label", each.params);
        if (each.hideSecond)
            grid->UnHideRowsAll();
        EXPECT_EQ(rows(), each.after);
        while (undo->CanUndo())
            undo->Undo();
        EXPECT_EQ(rows(), startRows);
    }
}

TEST_F(UserWrites, OneReplaceIsOneUndoStep)
{
    grid->Replace("pump", "gate", TFindParams());
    EXPECT_EQ(rows(), QStringList({"id|name|qty", "1|gate|3", "2|gate|5", "Total|pump total|8"}));
    undo->Undo();
    EXPECT_EQ(rows(), startRows);
    EXPECT_FALSE(undo->CanUndo());
}

// A Replace through hidden records writes them in the same step: one Undo
// gives back the shown and the hidden records' texts, the records still
// hidden, and Redo writes them again.
TEST_F(UserWrites, OneReplaceThroughHiddenRecordsIsOneUndoStep)
{
    TFindParams hidden;
    hidden.Include(fnIncludeHiddenRows);
    grid->HideRow(2);
    EXPECT_EQ(grid->Replace("pump", "gate", hidden), 2);
    undo->Undo();
    EXPECT_FALSE(undo->CanUndo());
    EXPECT_EQ(grid->NumHiddenRows(), 1) << "the record stays hidden";
    grid->UnHideRowsAll();
    EXPECT_EQ(rows(), startRows);
    grid->HideRow(1);
    undo->Redo();
    grid->UnHideRowsAll();
    EXPECT_EQ(rows(), QStringList({"id|name|qty", "1|gate|3", "2|gate|5", "Total|pump total|8"}));
}

// ClearSelection stands for the user's clear: the footer row and a ReadOnly
// cell keep their texts, and one Undo gives the emptied cells back.
TEST_F(UserWrites, ClearSelectionEmptiesOnlyWhatTheUserMayWrite)
{
    grid->SetReadOnly(0, 1, true);
    grid->SetSelection(TGridRect{0, 1, 2, 3});
    grid->ClearSelection();
    EXPECT_EQ(rows(), QStringList({"id|name|qty", "1||", "||", "Total|pump total|8"}));
    undo->Undo();
    EXPECT_EQ(rows(), startRows);
    EXPECT_FALSE(undo->CanUndo());
}

// SetSelectionAsText stands for the user's paste: a ReadOnly cell, a cell
// the edit check refuses and a grid with editing off keep their texts.
TEST_F(UserWrites, SetSelectionAsTextWritesOnlyWhatAPasteMay)
{
    struct Case {
        const char* name;
        std::function<void(TExStringGrid&)> refuse;
        QStringList after;
    };
    const std::vector<Case> cases{
        {"every cell writable", {}, {"id|name|qty", "7|gate|9", "8|seal|4", "Total|pump total|8"}},
        {"a read-only name", [](TExStringGrid& g) { g.SetReadOnly(1, 1, true); },
         {"id|name|qty", "7|pump|9", "8|seal|4", "Total|pump total|8"}},
        {"qty refused by the edit check",
         [](TExStringGrid& g) {
             g.OnCanEditCell = [](TObject*, int, int ACol, bool& CanEdit) { CanEdit = ACol != 2; };
         },
         {"id|name|qty", "7|gate|3", "8|seal|5", "Total|pump total|8"}},
        {"editing off", [](TExStringGrid& g) { g.SetOptions(g.Options() & ~TGridOptions(goEditing)); }, startRows},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        TearDown();
        SetUp();
        if (each.refuse)
            each.refuse(*grid);
        grid->SetSelection(TGridRect{0, 1, 2, 2});
        grid->SetSelectionAsText(QStringLiteral("7\tgate\t9\r\n8\tseal\t4"));
        EXPECT_EQ(rows(), each.after);
    }
}

// A cut in the cell format keeps a ReadOnly cell whole: its text and mark.
TEST_F(UserWrites, ACutInTheCellFormatKeepsAReadOnlyCellWhole)
{
    grid->Navigation()->SetAllowFmtClipboard(true);
    grid->SetReadOnly(0, 1, true);
    grid->SetSelection(TGridRect{0, 1, 1, 1});
    grid->CutSelectionToClipboard();
    EXPECT_EQ(grid->Cells(0, 1), "1");
    EXPECT_TRUE(grid->ReadOnly(0, 1)) << "the next paste must not write over the protected id";
    EXPECT_EQ(grid->Cells(1, 1), "");
}

// Check boxes and radio options the user works ask as every act does: a
// footer row takes nothing, the AlwaysActive switches pass over the editing
// switch only, and each change is one Undo step.
TEST_F(UserWrites, CellControlsAskTheEditCheckAndCanBeUndone)
{
    struct Case {
        const char* name;
        int row;
        bool readOnly;
        bool editing;
        bool alwaysActive;
        bool toggles;
    };
    const std::vector<Case> cases{
        {"a record", 1, false, true, false, true},
        {"the footer row", 3, false, true, false, false},
        {"the footer row, always active", 3, false, false, true, false},
        {"a read-only cell, always active", 1, true, false, true, false},
        {"editing off, always active", 1, false, false, true, true},
        {"editing off", 1, false, false, false, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        TearDown();
        SetUp();
        grid->AddCheckBox(2, each.row, false, true);
        grid->SetReadOnly(2, each.row, each.readOnly);
        if (!each.editing)
            grid->SetOptions(grid->Options() & ~TGridOptions(goEditing));
        grid->ControlLook()->SetCheckAlwaysActive(each.alwaysActive);
        const QString before = grid->Cells(2, each.row);
        EXPECT_EQ(grid->ToggleCellCheck(2, each.row, true), each.toggles);
        EXPECT_EQ(grid->Cells(2, each.row) != before, each.toggles);
        if (each.toggles) {
            undo->Undo();
            EXPECT_EQ(grid->Cells(2, each.row), before);
        }
    }

    TearDown();
    SetUp();
    TStringList options;
    options.Add("pump");
    options.Add("valve");
    grid->AddRadio(1, 2, 0, -1, &options);
    grid->SelectNextRadioOption(1, 2, true);
    EXPECT_EQ(grid->Cells(1, 2), "valve");
    undo->Undo();
    EXPECT_EQ(grid->Cells(1, 2), "pump") << "a radio option chosen is one Undo step";
}
