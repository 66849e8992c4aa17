// Every act of a user that writes a cell asks the grid the one question —
// may this cell be written: its ReadOnly mark and the edit check, title and
// footer rows, the editing switch — and writes as one step of the history:
// Replace, ClearSelection, cuts, pastes in the cell format and the cell
// controls. One Undo gives the act back whole: the texts and every property
// of each cell it wrote (ReadOnly mark, check box, comment, looks), and Redo
// gives it again.

#include "grid/engine/ExGrid.h"
#include "grid/engine/hints/ExGridFooter.h"
#include "grid/engine/paint/ExGridControlLook.h"
#include "grid/foundation/cellstore/BaseGrid.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "platform/core/text/StringList.h"
#include "tests/support/KeyPresses.h"

#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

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

namespace {

// A cell as the user sees it: its text, "*" for its ReadOnly mark, "[x]" or
// "[ ]" for a check box, "(o)" or "( )" for a radio button, "{...}" for a
// comment.
QString cellSeen(TExStringGrid& g, int c, int r)
{
    QString s = g.Cells(c, r);
    if (g.ReadOnly(c, r))
        s += u'*';
    bool checked = false;
    if (g.GetCheckBoxState(c, r, checked))
        s += checked ? QStringLiteral("[x]") : QStringLiteral("[ ]");
    if (g.HasRadioButton(c, r))
        s += g.IsRadioButtonChecked(c, r) ? QStringLiteral("(o)") : QStringLiteral("( )");
    QString comment;
    if (g.IsComment(c, r, comment))
        s += u'{' + comment + u'}';
    return s;
}

QString rowSeen(TExStringGrid& g, int r)
{
    QStringList cells;
    for (int c = 0; c < g.ColCount(); ++c)
        cells << cellSeen(g, c, r);
    return cells.join(u'|');
}

QStringList recordsSeen(TExStringGrid& g)
{
    QStringList rows;
    for (int r = g.FixedRows(); r < g.RowCount(); ++r)
        rows << rowSeen(g, r);
    return rows;
}

// Three records "1a|1b|1c" ... under a title row "0a|0b|0c"; editing on,
// with a history.
class UndoWholeActs : public testing::Test {
protected:
    void SetUp() override
    {
        undo = std::make_unique<TExGridUndoRedo>();
        holder = std::make_unique<TExStringGrid>();
        TExStringGrid& grid = *holder;
        grid.SetUndoRedo(undo.get());
        grid.SetColCount(3);
        grid.SetRowCount(4);
        grid.SetFixedCols(0);
        grid.SetFixedRows(1);
        grid.SetOptions(grid.Options() | goEditing | goRangeSelect);
        grid.Loaded();
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                grid.SetCells(c, r, QStringLiteral("%1%2").arg(r).arg(QChar(u'a' + c)));
        grid.Navigation()->SetAllowFmtClipboard(true);
    }
    void TearDown() override { holder->SetUndoRedo(nullptr); }

    void copyRow(int Row, bool Cut)
    {
        TExStringGrid& grid = *holder;
        grid.SetSelection(TGridRect{0, Row, 2, Row});
        if (Cut)
            grid.CutSelectionToClipboard();
        else
            grid.CopySelectionToClipboard();
    }
    void pasteAt(int Row)
    {
        TExStringGrid& grid = *holder;
        grid.SetCol(0);
        grid.SetRow(Row);
        grid.SetSelection(TGridRect{0, Row, 0, Row});
        grid.PasteSelectionFromClipboard();
    }

    std::unique_ptr<TExGridUndoRedo> undo;
    std::unique_ptr<TExStringGrid> holder;
};

} // namespace

// A row copied in the cell format (a ReadOnly cell, a check box, a comment)
// and pasted over another: one Undo gives that row back as it stood,
// comment and marks included, and Redo lays the paste again.
TEST_F(UndoWholeActs, APasteInTheCellFormatIsUndoneWithItsProperties)
{
    struct Case {
        const char* name;
        std::function<void(TExStringGrid&)> start;
        int copied;
        bool cut;
        int pastedAt;
        QStringList pasted;
    };
    const auto marked = [](TExStringGrid& g) {
        g.SetReadOnly(0, 1, true);
        g.AddCheckBox(1, 1, true, false);
        g.AddComment(2, 1, "c1");
        g.AddComment(2, 3, "c3");
    };
    const std::vector<Case> cases{
        {"over a row with a comment", marked, 1, false, 3, {"1a*|1b[x]|1c{c1}", "2a|2b|2c", "1a*|1b[x]|1c{c1}"}},
        {"over a plain row", marked, 1, false, 2, {"1a*|1b[x]|1c{c1}", "1a*|1b[x]|1c{c1}", "3a|3b|3c{c3}"}},
        {"a row with a ReadOnly cell below itself", [](TExStringGrid& g) { g.SetReadOnly(1, 2, true); }, 2, false,
         3, {"1a|1b|1c", "2a|2b*|2c", "2a|2b*|2c"}},
        {"a cut row pasted below", [](TExStringGrid& g) { g.AddCheckBox(1, 2, true, false); }, 2, true, 3,
         {"1a|1b|1c", "||", "2a|2b[x]|2c"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        TearDown();
        SetUp();
        TExStringGrid& grid = *holder;
        each.start(grid);
        const QStringList start = recordsSeen(grid);
        copyRow(each.copied, each.cut);
        const QStringList copied = recordsSeen(grid);
        pasteAt(each.pastedAt);
        EXPECT_EQ(recordsSeen(grid), each.pasted);
        undo->Undo();
        EXPECT_EQ(recordsSeen(grid), copied) << "one Undo takes the paste back whole";
        undo->Redo();
        EXPECT_EQ(recordsSeen(grid), each.pasted) << "Redo lays it again";
        undo->Undo();
        if (each.cut)
            undo->Undo();
        EXPECT_EQ(recordsSeen(grid), start);
    }
}

// A pasted "Y" checks a plain check box, whose state lives beside its
// text; a block in the cell format that the smart clipboard lays over a
// larger selection lays it once per place. Either paste is one Undo step,
// Redo lays it again, and the text of the plain box stays its own.
TEST_F(UndoWholeActs, ASmartOrCheckingPasteIsOneUndoStep)
{
    TExStringGrid& grid = *holder;
    grid.AddCheckBox(1, 2, false, false);
    grid.AddComment(2, 1, "c1");
    grid.Navigation()->SetAllowFmtClipboard(false);
    QApplication::clipboard()->setText(QStringLiteral("Y"));
    const QStringList start = recordsSeen(grid);
    grid.SetCol(1);
    grid.SetRow(2);
    grid.SetSelection(TGridRect{1, 2, 1, 2});
    grid.PasteSelectionFromClipboard();
    const QStringList checked{"1a|1b|1c{c1}", "2a|2b[x]|2c", "3a|3b|3c"};
    EXPECT_EQ(recordsSeen(grid), checked);
    undo->Undo();
    EXPECT_EQ(recordsSeen(grid), start);
    undo->Redo();
    EXPECT_EQ(recordsSeen(grid), checked);

    grid.Navigation()->SetAllowFmtClipboard(true);
    grid.Navigation()->SetAllowSmartClipboard(true);
    copyRow(1, false);
    grid.SetCol(0);
    grid.SetRow(2);
    grid.SetSelection(TGridRect{0, 2, 2, 3});
    grid.PasteSelectionFromClipboard();
    const QStringList repeated{"1a|1b|1c{c1}", "1a|1b[x]|1c{c1}", "1a|1b|1c{c1}"};
    EXPECT_EQ(recordsSeen(grid), repeated);
    undo->Undo();
    EXPECT_EQ(recordsSeen(grid), checked) << "one Undo takes back every place the block was laid";
    undo->Redo();
    EXPECT_EQ(recordsSeen(grid), repeated);
}

namespace {

// A grid shown in a window, so that clicks and keys reach it as a user's.
class ShownControls : public testing::Test {
protected:
    void SetUp() override
    {
        undo = std::make_unique<TExGridUndoRedo>();
        window = std::make_unique<QWidget>();
        window->resize(420, 240);
        grid = new TExStringGrid(window.get());
        grid->setGeometry(0, 0, 400, 220);
        grid->SetUndoRedo(undo.get());
        grid->SetColCount(3);
        grid->SetRowCount(4);
        grid->SetFixedCols(0);
        grid->SetFixedRows(1);
        grid->SetDefaultRowHeight(24);
        grid->SetDefaultColWidth(80);
        grid->SetOptions(grid->Options() | goEditing);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                grid->SetCells(c, r, QStringLiteral("%1%2").arg(r).arg(c));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        grid->setFocus();
    }
    void TearDown() override { grid->SetUndoRedo(nullptr); }

    // A click on the cell's control, or Space on it as the current cell.
    void work(int Col, int Row, bool Click)
    {
        if (Click) {
            const TRect r = grid->CellRect(Col, Row);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(r.Left + 6, (r.Top + r.Bottom) / 2));
        } else {
            if (Row >= grid->FixedRows()) {
                grid->SetCol(Col);
                grid->SetRow(Row);
            }
            testsupport::TypeKey(*grid, Qt::Key_Space);
        }
        QApplication::processEvents();
    }

    std::unique_ptr<QWidget> window;
    TExStringGrid* grid = nullptr;
    std::unique_ptr<TExGridUndoRedo> undo;
};

} // namespace

// A plain check box, a three-state box or a radio button the user toggles
// by a click or by Space is one Undo step, and Redo toggles it again; a
// radio button chosen gives back the column's former choice too.
TEST_F(ShownControls, AToggleByClickOrSpaceIsOneUndoStep)
{
    struct Case {
        const char* name;
        std::function<void(TExStringGrid&)> add;
        QString toggled;
    };
    const std::vector<Case> cases{
        {"a plain check box", [](TExStringGrid& g) { g.AddCheckBox(2, 2, false, false); }, "20|21|22[x]"},
        {"a data check box", [](TExStringGrid& g) { g.AddCheckBox(2, 2, false, true); }, "20|21|Y[x]"},
        {"a three-state check box", [](TExStringGrid& g) { g.AddCheckBox(2, 2, cbChecked); }, "20|21|22[ ]"},
        {"a radio button", [](TExStringGrid& g) { g.AddRadioButton(2, 2, false); }, "20|21|22(o)"},
        {"a radio button beside the chosen one",
         [](TExStringGrid& g) {
             g.AddRadioButton(2, 1, true);
             g.AddRadioButton(2, 2, false);
         },
         "20|21|22(o)"},
    };
    for (const Case& each : cases)
        for (const bool click : {true, false}) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(each.name, click ? "click" : "Space").toStdString());
            TearDown();
            SetUp();
            each.add(*grid);
            const QStringList start = recordsSeen(*grid);
            work(2, 2, click);
            EXPECT_EQ(rowSeen(*grid, 2), each.toggled);
            const QStringList toggled = recordsSeen(*grid);
            EXPECT_TRUE(undo->CanUndo()) << "the toggle is a step of the history";
            undo->Undo();
            EXPECT_EQ(recordsSeen(*grid), start);
            EXPECT_FALSE(undo->CanUndo()) << "one step";
            undo->Redo();
            EXPECT_EQ(recordsSeen(*grid), toggled);
        }
}

// A title row is no record: its check box takes neither a click nor Space
// (the edit check's one answer), with or without CheckAlwaysActive, and a
// data box there never writes the title text.
TEST_F(ShownControls, ATitleRowBoxTakesNoToggle)
{
    for (const bool data : {false, true})
        for (const bool always : {false, true})
            for (const bool click : {true, false}) {
                SCOPED_TRACE(QStringLiteral("%1 box, %2, %3")
                                 .arg(data ? "data" : "plain", always ? "always active" : "", click ? "click" : "Space")
                                 .toStdString());
                TearDown();
                SetUp();
                grid->AddCheckBox(2, 0, false, data);
                grid->ControlLook()->SetCheckAlwaysActive(always);
                const QString title = rowSeen(*grid, 0);
                work(2, 0, click);
                EXPECT_EQ(rowSeen(*grid, 0), title);
                EXPECT_FALSE(grid->ToggleCellCheck(2, 0, true)) << "the edit check refuses a title row";
                EXPECT_FALSE(undo->CanUndo());
            }
}
