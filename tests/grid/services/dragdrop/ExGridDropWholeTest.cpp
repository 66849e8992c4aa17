// Drops between two grids and from outside land whole or not at all: the
// target answers for every value before the source empties, and a drop
// that writes a cell asks the same question as every other act of a user
// and is one step of the target's history.

#include "grid/cells/dragdrop/ExGridDropSource.h"
#include "grid/cells/dragdrop/esgdd.h"
#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/engine/hints/ExGridFooter.h"
#include "grid/foundation/objects/ExObjNavigation.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class WholeGrid : public TExStringGrid {
public:
    using TExStringGrid::TExStringGrid;
    void press(QPoint at) { WMLButtonDown(TShiftState(ssLeft), at.x(), at.y()); }
    void moveTo(QPoint at) { MouseMove(TShiftState(ssLeft), at.x(), at.y()); }
};

QPoint centre(TExStringGrid* g, int c, int r)
{
    const TRect rect = g->CellRect(c, r);
    return QPoint((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2);
}

// Enter, move and drop at `at`; whether the drop was taken.
bool dropAt(TExStringGrid* g, QMimeData* data, QPoint at)
{
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g->viewport(), &enter);
    QDragMoveEvent move(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g->viewport(), &move);
    if (!move.isAccepted())
        return false;
    QDropEvent dropped(QPointF(at), actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g->viewport(), &dropped);
    return dropped.isAccepted();
}

void refuseColumn(TExStringGrid& g, int Col)
{
    g.OnCanEditCell = [Col](TObject*, int, int ACol, bool& CanEdit) {
        if (ACol == Col)
            CanEdit = false;
    };
}

QStringList rowsOf(TExStringGrid* g)
{
    QStringList rows;
    for (int r = 0; r < g->RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < g->ColCount(); ++c)
            cells << g->Cells(c, r);
        rows << cells.join(u'|');
    }
    return rows;
}

class ExGridDropWhole : public testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(620, 300);
        source = makeGrid(0, {"1|pump|3", "2|valve|5"});
        target = makeGrid(310, {"8|x|y", "9|u|v"});
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        source->DragDropSettings()->SetOleDropSource(true);
        targetUndo = std::make_unique<TExGridUndoRedo>();
        target->SetUndoRedo(targetUndo.get());
    }

    void TearDown() override
    {
        SetRtfDragDropEnabled(false);
        target->SetUndoRedo(nullptr);
    }

    // id | name | qty under one title row; dropped text is pasted, which
    // a grid takes while editing or with AllowClipboardAlways.
    WholeGrid* makeGrid(int Left, const QStringList& Records)
    {
        auto* g = new WholeGrid(window.get());
        g->setGeometry(Left, 0, 300, 300);
        g->SetColCount(3);
        g->SetRowCount(1 + int(Records.size()));
        g->SetFixedCols(0);
        g->SetFixedRows(1);
        g->SetDefaultColWidth(60);
        g->SetDefaultRowHeight(20);
        QStringList rows = Records;
        rows.prepend(QStringLiteral("id|name|qty"));
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList cells = rows[r].split(u'|');
            for (int c = 0; c < cells.size(); ++c)
                g->SetCells(c, r, cells[c]);
        }
        g->Navigation()->SetAllowClipboardAlways(true);
        g->DragDropSettings()->SetOleDropTarget(true);
        g->Loaded();
        return g;
    }

    // The source's cells (Left, Top)-(Right, Bottom) dragged by the cell
    // (PressCol, Top) onto the target's cell (DropCol, DropRow) as a move;
    // whole rows with Rows (row select, OleInsertRows, OleRemoveRows).
    void drag(const TGridRect& Cells, int PressCol, int DropCol, int DropRow, bool Rows, bool Stream)
    {
        for (WholeGrid* g : {source, target}) {
            if (Rows)
                g->SetOptions(g->Options() | goRowSelect);
            g->DragDropSettings()->SetOleInsertRows(Rows);
            g->DragDropSettings()->SetOleRemoveRows(Rows);
        }
        source->Navigation()->SetAllowFmtClipboard(Stream);
        source->SetSelection(Cells);
        TGridDragRunner runner;
        runner.RunTextDragDrop = [&](TExStringGrid* from, const QString& text, const QString& rtf) {
            TSourceDataObject data(text, rtf, -1, from->OleDragCellStream());
            return dropAt(target, &data, centre(target, DropCol, DropRow)) ? deMove : deNone;
        };
        source->SetDragRunner(runner);
        const QPoint at = centre(source, PressCol, Cells.Top);
        source->press(at);
        source->moveTo(at + QPoint(10, 0));
        source->SetDragRunner({});
    }

    // The last row becomes the footer row, holding "Total".
    void addFooter()
    {
        target->SetRowCount(target->RowCount() + 1);
        target->SetCells(0, target->RowCount() - 1, "Total");
        target->FloatingFooter()->SetVisible(true);
        ASSERT_EQ(target->FixedFooters(), 1);
    }

    std::unique_ptr<QWidget> window;
    WholeGrid* source = nullptr;
    WholeGrid* target = nullptr;
    std::unique_ptr<TExGridUndoRedo> targetUndo;
};

} // namespace

// A record dragged as cells or as whole rows onto a grid that cannot take
// one of its values is refused whole: the target is unchanged and the
// source keeps every value. A grid that takes them all takes the move.
TEST_F(ExGridDropWhole, AMoveLandsWholeOrTheSourceKeepsIt)
{
    const QStringList sourceBefore{"id|name|qty", "1|pump|3", "2|valve|5"};
    const QStringList targetBefore{"id|name|qty", "8|x|y", "9|u|v"};
    struct Case {
        const char* name;
        std::function<void(TExStringGrid&)> refuse; // empty: the target takes it
        // whole rows land in rows inserted for them, beside a read-only
        // cell; the program's drop handler is asked about text only
        bool rowsRefused = true;
        bool streamRefused = true;
    };
    const std::vector<Case> cases{
        {"the target takes it", {}},
        {"id refused by the edit check", [](TExStringGrid& t) { refuseColumn(t, 0); }},
        {"a read-only name", [](TExStringGrid& t) { t.SetReadOnly(1, 1, true); }, false},
        {"editing off",
         [](TExStringGrid& t) {
             t.SetOptions(t.Options() & ~TGridOptions(goEditing));
             t.Navigation()->SetAllowClipboardAlways(false);
         }},
        {"too few columns and no growing",
         [](TExStringGrid& t) {
             t.Navigation()->SetAllowClipboardColGrow(false);
             t.SetColCount(2);
         }},
        {"the program's drop handler refuses",
         [](TExStringGrid& t) {
             t.OnOleDrop = [](TObject*, int, int, const QString&, bool& Allow) { Allow = false; };
         },
         true, false},
    };
    for (const bool rows : {false, true})
        for (const bool stream : {false, true})
            for (const Case& each : cases) {
                SCOPED_TRACE(QStringLiteral("%1, %2, %3")
                                 .arg(each.name, rows ? "whole rows" : "cells", stream ? "cell stream" : "text")
                                 .toStdString());
                TearDown();
                SetUp();
                if (each.refuse)
                    each.refuse(*target);
                const QStringList targetShape = rowsOf(target);
                drag(TGridRect{0, 1, 2, 1}, 1, 0, 1, rows, stream);
                if (!each.refuse || (rows && !each.rowsRefused) || (stream && !each.streamRefused)) {
                    EXPECT_EQ(rowsOf(target),
                              rows ? QStringList({"id|name|qty", "1|pump|3", "8|x|y", "9|u|v"})
                                   : QStringList({"id|name|qty", "1|pump|3", "9|u|v"}));
                    EXPECT_EQ(rowsOf(source), rows ? QStringList({"id|name|qty", "2|valve|5"})
                                                   : QStringList({"id|name|qty", "||", "2|valve|5"}));
                    targetUndo->Undo();
                    EXPECT_EQ(rowsOf(target), targetBefore) << "one Undo gives the target back";
                    continue;
                }
                EXPECT_EQ(rowsOf(target), targetShape);
                EXPECT_EQ(rowsOf(source), sourceBefore);
                EXPECT_FALSE(targetUndo->CanUndo());
            }
}

// With rich text in drags, a block pressed on one of its cells lands as the
// block, never as the pressed cell alone; the pressed cell alone travels
// as its rich text.
TEST_F(ExGridDropWhole, ARichTextDragOfABlockLandsAsTheBlock)
{
    for (WholeGrid* g : {source, target})
        g->DragDropSettings()->SetOleDropRTF(true);
    drag(TGridRect{0, 1, 2, 2}, 1, 0, 1, false, false);
    EXPECT_EQ(rowsOf(target), QStringList({"id|name|qty", "1|pump|3", "2|valve|5"}));
    EXPECT_EQ(rowsOf(source), QStringList({"id|name|qty", "||", "||"}));

    target->SetCells(1, 2, "gate");
    target->SetReadOnly(1, 2, true);
    source->SetCells(1, 1, "seal");
    drag(TGridRect{1, 1, 1, 1}, 1, 1, 2, false, false);
    EXPECT_EQ(target->Cells(1, 2), "gate") << "a read-only cell refuses the rich text";
    EXPECT_EQ(source->Cells(1, 1), "seal") << "the source keeps what was refused";
}

// A web address or rich text dropped on a cell writes it only where the
// user's act may write, and as one step of the history.
TEST_F(ExGridDropWhole, AWebAddressOrRichTextWritesOnlyWhereTheUserMay)
{
    refuseColumn(*target, 0);
    target->SetReadOnly(2, 1, true);
    addFooter();
    const int footer = target->RowCount() - 1;
    struct Case {
        const char* name;
        int col;
        int row;
        bool lands;
    };
    const std::vector<Case> cells{{"the read-only qty", 2, 1, false},
                                  {"the id the edit check refuses", 0, 1, false},
                                  {"the footer's Total", 0, footer, false},
                                  {"an editable name", 1, 1, true}};
    const QString url = QStringLiteral("https://example.org/pump");
    const QString rtf = QStringLiteral("{\\rtf1 pump}");
    enum Kind { Url, UrlWithText, RichText };
    for (const Kind kind : {Url, UrlWithText, RichText})
        for (const Case& each : cells) {
            SCOPED_TRACE(QStringLiteral("%1 on %2").arg(int(kind)).arg(each.name).toStdString());
            SetRtfDragDropEnabled(kind == RichText);
            const QString before = target->Cells(each.col, each.row);
            std::unique_ptr<QMimeData> data;
            if (kind == RichText) {
                data = std::make_unique<TSourceDataObject>(QStringLiteral("pump"), rtf, -1, nullptr);
            } else {
                data = std::make_unique<QMimeData>();
                data->setUrls({QUrl(url)});
                if (kind == UrlWithText)
                    data->setText(url);
            }
            dropAt(target, data.get(), centre(target, each.col, each.row));
            const QString landed = kind == RichText ? rtf : url;
            EXPECT_EQ(target->Cells(each.col, each.row), each.lands ? landed : before);
            if (!each.lands) {
                EXPECT_FALSE(targetUndo->CanUndo());
                continue;
            }
            targetUndo->Undo();
            EXPECT_EQ(target->Cells(each.col, each.row), before) << "one Undo gives the old text back";
            EXPECT_FALSE(targetUndo->CanUndo());
        }
}

// A selection reaching into the footer row drags its records only: the
// footer lands on no record of the other grid and stays where it is.
TEST_F(ExGridDropWhole, AFooterRowInTheSelectionStaysBehind)
{
    source->SetRowCount(4);
    source->SetCells(0, 3, "Total");
    source->SetCells(2, 3, "8");
    source->FloatingFooter()->SetVisible(true);
    ASSERT_EQ(source->FixedFooters(), 1);
    drag(TGridRect{0, 2, 2, 3}, 1, 0, 1, false, false);
    EXPECT_EQ(rowsOf(target), QStringList({"id|name|qty", "2|valve|5", "9|u|v"}));
    EXPECT_EQ(rowsOf(source), QStringList({"id|name|qty", "1|pump|3", "||", "Total||8"}));
}

namespace {

// The records as the user sees them: each cell's text with "[x]" or "[ ]"
// for a check box and "{...}" for a comment.
QStringList recordsWithLooks(TExStringGrid* g)
{
    QStringList rows;
    for (int r = g->FixedRows(); r < g->RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < g->ColCount(); ++c) {
            QString s = g->Cells(c, r);
            bool checked = false;
            if (g->GetCheckBoxState(c, r, checked))
                s += checked ? QStringLiteral("[x]") : QStringLiteral("[ ]");
            QString comment;
            if (g->IsComment(c, r, comment))
                s += u'{' + comment + u'}';
            cells << s;
        }
        rows << cells.join(u'|');
    }
    return rows;
}

} // namespace

// Cells moved in the cell format onto cells holding a comment and a check
// box: one Undo in each grid gives its cells back with their comments and
// boxes, and Redo moves them again.
TEST_F(ExGridDropWhole, UndoOfAMoveInTheCellFormatGivesBothGridsTheirCellsBack)
{
    TExGridUndoRedo sourceUndo;
    source->SetUndoRedo(&sourceUndo);
    target->Navigation()->SetAllowFmtClipboard(true);
    source->AddComment(1, 1, "cA");
    target->AddComment(1, 2, "cB");
    target->AddCheckBox(0, 2, true, false);
    const QStringList sourceBefore = recordsWithLooks(source);
    const QStringList targetBefore = recordsWithLooks(target);
    drag(TGridRect{0, 1, 1, 1}, 0, 0, 2, false, true);
    const QStringList sourceMoved{"||3", "2|valve|5"};
    const QStringList targetMoved{"8|x|y", "1[x]|pump{cA}|v"};
    EXPECT_EQ(recordsWithLooks(source), sourceMoved);
    EXPECT_EQ(recordsWithLooks(target), targetMoved);
    targetUndo->Undo();
    sourceUndo.Undo();
    EXPECT_EQ(recordsWithLooks(target), targetBefore) << "cB is back";
    EXPECT_EQ(recordsWithLooks(source), sourceBefore) << "cA is back";
    targetUndo->Redo();
    sourceUndo.Redo();
    EXPECT_EQ(recordsWithLooks(source), sourceMoved);
    EXPECT_EQ(recordsWithLooks(target), targetMoved);
    source->SetUndoRedo(nullptr);
}
