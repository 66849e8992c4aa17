// Drops onto a shown grid through synthetic drag events on its viewport, and
// drags out of it through its drag runner.

#include "grid/cells/dragdrop/ExGridDropSource.h"
#include "grid/cells/dragdrop/esgdd.h"
#include "grid/engine/hints/ExGridFooter.h"
#include "grid/engine/hints/ExGridHintWindow.h"
#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/foundation/objects/ExObjArrowWindow.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "platform/ui/window/ModalSeams.h"
#include "tests/support/FileBytes.h"
#include "tests/support/PythonCheck.h"
#include "tests/support/TempExeFolder.h"

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class DragGrid : public TExStringGrid {
public:
    using TExStringGrid::TExStringGrid;
    void press(QPoint at) { WMLButtonDown(TShiftState(ssLeft), at.x(), at.y()); }
    void moveTo(QPoint at) { MouseMove(TShiftState(ssLeft), at.x(), at.y()); }
};

class ExGridDropTarget : public testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(420, 300);
        grid = makeGrid(0);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    DragGrid* makeGrid(int Left)
    {
        auto* g = new DragGrid(window.get());
        g->setGeometry(Left, 0, 200, 300);
        g->SetColCount(4);
        g->SetRowCount(4);
        g->SetDefaultColWidth(40);
        g->SetDefaultRowHeight(20);
        // Dropped text is pasted, which a grid takes while editing or with this.
        g->Navigation()->SetAllowClipboardAlways(true);
        for (int r = 1; r < 4; ++r)
            for (int c = 1; c < 4; ++c)
                g->SetCells(c, r, QStringLiteral("%1%2").arg(QChar(u'a' + c - 1)).arg(r));
        g->DragDropSettings()->SetOleDropTarget(true);
        g->Loaded();
        return g;
    }

    static QPoint centre(TExStringGrid* g, int c, int r)
    {
        const TRect rect = g->CellRect(c, r);
        return QPoint((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2);
    }

    // Enters, moves to At and, when the move is accepted and Drop is set,
    // drops; answers whether the move was accepted.
    static bool dragTo(TExStringGrid* g, QMimeData* data, QPoint at, bool drop = true)
    {
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, actions, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(g->viewport(), &enter);
        QDragMoveEvent move(at, actions, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(g->viewport(), &move);
        if (move.isAccepted() && drop) {
            QDropEvent dropped(QPointF(at), actions, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(g->viewport(), &dropped);
        }
        return move.isAccepted();
    }

    static bool dropText(TExStringGrid* g, const QString& text, QPoint at)
    {
        TSourceDataObject data(text, QString(), -1, nullptr);
        return dragTo(g, &data, at);
    }

    static QStringList column(TExStringGrid* g, int c)
    {
        QStringList texts;
        for (int r = 0; r < g->RowCount(); ++r)
            texts << g->Cells(c, r);
        return texts;
    }

    std::unique_ptr<QWidget> window;
    DragGrid* grid = nullptr;
};

} // namespace

TEST(ExGridMeasureTextBlock, FieldsAndLineBreaks)
{
    const std::tuple<const char*, int, int> cases[] = {
        {"a\tb\r\nc\td", 2, 1}, {"", 1, 0}, {"x", 1, 0}, {"a\t\tb\r\nc", 3, 1}, {"a\r\nb\r\n", 1, 2}};
    for (const auto& [text, cols, rows] : cases) {
        int c = 0;
        int r = 0;
        TExStringGrid::MeasureTextBlock(QString::fromLatin1(text), c, r);
        EXPECT_EQ(c, cols) << text;
        EXPECT_EQ(r, rows) << text;
    }
}

TEST_F(ExGridDropTarget, TextFillsTheBlockAndSelectsIt)
{
    TGridRect dropped{};
    grid->OnOleDropped = [&](TObject*, const TGridRect& R) { dropped = R; };
    ASSERT_TRUE(dropText(grid, "A\tB\r\nC\tD", centre(grid, 1, 1)));
    EXPECT_EQ(QStringList({grid->Cells(1, 1), grid->Cells(2, 1), grid->Cells(1, 2), grid->Cells(2, 2)}),
              QStringList({"A", "B", "C", "D"}));
    const TGridRect sel = grid->Selection();
    EXPECT_EQ(QList<int>({sel.Left, sel.Top, sel.Right, sel.Bottom}), QList<int>({1, 1, 2, 2}));
    EXPECT_EQ(dropped.Right, 2);
}

TEST_F(ExGridDropTarget, DroppedRtfLandsInTheCellAsRtfWhenRtfDropsAreOn)
{
    const QByteArray rtf("{\\rtf1{\\b bold} text}");
    for (const bool on : {true, false}) {
        grid->DragDropSettings()->SetOleDropRTF(on);
        QMimeData data;
        data.setData(QStringLiteral("text/rtf"), rtf);
        data.setText(QStringLiteral("bold text"));
        ASSERT_TRUE(dragTo(grid, &data, centre(grid, 2, 2)));
        EXPECT_EQ(grid->Cells(2, 2), on ? QString::fromLatin1(rtf) : QStringLiteral("bold text")) << on;
    }
    grid->DragDropSettings()->SetOleDropRTF(false);
}

TEST_F(ExGridDropTarget, InsertedAndAppendedRows)
{
    grid->DragDropSettings()->SetOleInsertRows(true);
    ASSERT_TRUE(dropText(grid, "A\tB\r\nC\tD", centre(grid, 1, 1)));
    EXPECT_EQ(column(grid, 1), QStringList({"", "A", "C", "a1", "a2", "a3"}));

    grid->DragDropSettings()->SetOleInsertRows(false);
    grid->DragDropSettings()->SetOleEntireRows(true);
    grid->DragDropSettings()->SetOleAppendRows(true);
    const TRect last = grid->CellRect(1, grid->RowCount() - 1);
    ASSERT_TRUE(dropText(grid, "E\r\nF", QPoint(50, last.Bottom + 15)));
    EXPECT_EQ(column(grid, 1), QStringList({"", "A", "C", "a1", "a2", "a3", "E", "F"}));
}

// A dropped text ending with a line break, as other programs write their
// lines, opens a row per line and none for the end, inserted or appended,
// as the same block in the cell format does.
TEST_F(ExGridDropTarget, ALineBreakEndingTheTextOpensNoRow)
{
    grid->DragDropSettings()->SetOleInsertRows(true);
    ASSERT_TRUE(dropText(grid, "A\tB\r\nC\tD\r\n", centre(grid, 1, 1)));
    EXPECT_EQ(column(grid, 1), QStringList({"", "A", "C", "a1", "a2", "a3"}));
    grid->DragDropSettings()->SetOleInsertRows(false);
    grid->DragDropSettings()->SetOleEntireRows(true);
    grid->DragDropSettings()->SetOleAppendRows(true);
    const TRect last = grid->CellRect(1, grid->RowCount() - 1);
    ASSERT_TRUE(dropText(grid, "E\r\nF\r\n", QPoint(50, last.Bottom + 15)));
    EXPECT_EQ(column(grid, 1), QStringList({"", "A", "C", "a1", "a2", "a3", "E", "F"}));
}

// Whole rows dragged out of a grid with a fixed column land right of the
// fixed column of the grid they are dropped on, as text or as cells, without
// the labels of the fixed column they left; rows appended below the last row
// go before a footer row, which stays last. A press on a selected row's
// label drags the rows as a press on their cells does.
TEST_F(ExGridDropTarget, WholeRowsLandBesideTheFixedColumnAndBeforeTheFooter)
{
    struct Case {
        const char* name;
        bool stream;
        bool append;
        bool onLabel;
    };
    for (const Case& each :
         {Case{"text", false, false, false}, Case{"cells", true, false, false},
          Case{"text appended", false, true, false}, Case{"cells appended", true, true, false},
          Case{"text by the label", false, false, true}, Case{"cells appended by the label", true, true, true}}) {
        SCOPED_TRACE(each.name);
        DragGrid* target = makeGrid(0);
        target->SetRowCount(5);
        target->SetCells(1, 4, "foot");
        target->FloatingFooter()->SetVisible(true);
        ASSERT_EQ(target->FixedFooters(), 1);
        DragGrid* source = makeGrid(210);
        for (DragGrid* g : {target, source}) {
            g->SetOptions(g->Options() | goRowSelect);
            g->DragDropSettings()->SetOleEntireRows(true);
            g->DragDropSettings()->SetOleAppendRows(true);
            g->DragDropSettings()->SetOleInsertRows(true);
            g->Navigation()->SetAllowFmtClipboard(each.stream);
        }
        source->DragDropSettings()->SetOleDropSource(true);
        for (int r = 1; r < source->RowCount(); ++r)
            source->SetCells(0, r, QStringLiteral("L%1").arg(r));
        source->SetSelection({1, 1, 3, 1});
        const TRect last = target->CellRect(1, 3);
        const QPoint at = each.append ? QPoint(50, last.Bottom + 15) : centre(target, 1, 2);
        TGridDragRunner runner;
        runner.RunTextDragDrop = [&](TExStringGrid* from, const QString& text, const QString&) {
            TSourceDataObject data(text, QString(), -1, from->OleDragCellStream());
            return dragTo(target, &data, at) ? deCopy : deNone;
        };
        source->SetDragRunner(runner);
        const QPoint pressAt = centre(source, each.onLabel ? 0 : 2, 1);
        source->press(pressAt);
        source->moveTo(pressAt + QPoint(10, 0));
        const int row = each.append ? 4 : 2;
        EXPECT_EQ(QStringList({target->Cells(0, row), target->Cells(1, row), target->Cells(2, row),
                               target->Cells(3, row)}),
                  QStringList({"", "a1", "b1", "c1"}));
        EXPECT_EQ(target->Cells(1, target->RowCount() - 1), "foot") << "the footer row stays last";
        delete source;
        delete target;
    }
}

// A row moved from one grid into another, each with a footer summing column
// 2: each footer sums its own rows after the drop and after Undo and Redo
// in either grid.
TEST_F(ExGridDropTarget, FootersFollowARowMovedBetweenGridsThroughUndo)
{
    struct Case {
        const char* name;
        bool undoInTarget;
        QStringList sums; // target, source: after the drop, Undo, Redo
    };
    const std::vector<Case> cases{
        {"Undo in the target", true, {"150.00", "30.00", "80.00", "30.00", "150.00", "30.00"}},
        {"Undo in the source", false, {"150.00", "30.00", "150.00", "100.00", "150.00", "30.00"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        DragGrid* target = makeGrid(0);
        DragGrid* source = makeGrid(210);
        TExGridUndoRedo targetUndo;
        TExGridUndoRedo sourceUndo;
        target->SetUndoRedo(&targetUndo);
        source->SetUndoRedo(&sourceUndo);
        const QStringList numbers[] = {{"30", "50"}, {"70", "30"}};
        int k = 0;
        for (DragGrid* g : {target, source}) {
            g->SetRowCount(4);
            g->SetCells(2, 1, numbers[k][0]);
            g->SetCells(2, 2, numbers[k][1]);
            g->FloatingFooter()->SetVisible(true);
            g->FloatingFooter()->SetColumnCalc(2, acSUM);
            g->SetOptions(g->Options() | goRowSelect);
            g->DragDropSettings()->SetOleInsertRows(true);
            g->DragDropSettings()->SetOleRemoveRows(true);
            g->show();
            ++k;
        }
        source->DragDropSettings()->SetOleDropSource(true);
        source->SetSelection({1, 1, 3, 1});
        TGridDragRunner runner;
        runner.RunTextDragDrop = [&](TExStringGrid*, const QString& text, const QString&) {
            TSourceDataObject data(text, QString(), -1, nullptr);
            return dragTo(target, &data, centre(target, 1, 1)) ? deMove : deNone;
        };
        source->SetDragRunner(runner);
        source->press(centre(source, 2, 1));
        source->moveTo(centre(source, 2, 1) + QPoint(10, 0));
        const auto footers = [&] {
            return QStringList({target->Cells(2, target->RowCount() - 1), source->Cells(2, source->RowCount() - 1)});
        };
        QStringList got = footers();
        (each.undoInTarget ? targetUndo : sourceUndo).Undo();
        EXPECT_EQ((each.undoInTarget ? target : source)->Cells(2, 1), each.undoInTarget ? "30" : "70");
        got << footers();
        (each.undoInTarget ? targetUndo : sourceUndo).Redo();
        got << footers();
        EXPECT_EQ(got, each.sums);
        target->SetUndoRedo(nullptr);
        source->SetUndoRedo(nullptr);
        delete source;
        delete target;
    }
}

TEST_F(ExGridDropTarget, ArrowStandsLeftOfTheTargetAndFixedRowsRefuseText)
{
    TSourceDataObject data("x", QString(), -1, nullptr);
    ASSERT_TRUE(dragTo(grid, &data, centre(grid, 2, 2), false));
    TArrowWindow* arrow = grid->MoveArrow(arrLeft);
    ASSERT_TRUE(arrow && arrow->isVisible());
    const TRect r = grid->CellRect(2, 2);
    EXPECT_EQ(arrow->pos(), grid->viewport()->mapToGlobal(QPoint(r.Left - 10, r.Top)));

    EXPECT_FALSE(dragTo(grid, &data, centre(grid, 2, 0)));
    EXPECT_FALSE(arrow->isVisible());
    EXPECT_EQ(grid->Cells(2, 0), "");
}

TEST_F(ExGridDropTarget, CellsOfAnotherGridLandAtTheDropCell)
{
    DragGrid* source = makeGrid(210);
    source->DragDropSettings()->SetOleDropSource(true);
    source->Navigation()->SetAllowFmtClipboard(true);
    source->SetSelection({2, 2, 3, 3});
    bool hadStream = false;
    TGridDragRunner runner;
    runner.RunTextDragDrop = [&](TExStringGrid* from, const QString& text, const QString&) {
        hadStream = from->OleDragCellStream() != nullptr;
        TSourceDataObject data(text, QString(), -1, from->OleDragCellStream());
        return dragTo(grid, &data, centre(grid, 1, 1)) ? deCopy : deNone;
    };
    source->SetDragRunner(runner);
    source->press(centre(source, 2, 2));
    source->moveTo(centre(source, 2, 2) + QPoint(10, 0));
    EXPECT_TRUE(hadStream);
    EXPECT_EQ(QStringList({grid->Cells(1, 1), grid->Cells(2, 1), grid->Cells(1, 2), grid->Cells(2, 2)}),
              QStringList({"b2", "c2", "b3", "c3"}));
    EXPECT_EQ(source->Cells(2, 2), "b2");
}

TEST_F(ExGridDropTarget, OneCsvOrWorkbookFileLoadsTwoNothing)
{
    const QString csv = testsupport::WriteTestFile("drop.CSV", "x;y\r\n1;2\r\n");
    const QString bak = testsupport::WriteTestFile("drop.csv.bak", "p;q\r\n");
    const QString xlsx = testsupport::TestFolder() + "/drop.xlsx";
    {
        TExStringGrid book;
        book.SetColCount(2);
        book.SetRowCount(1);
        book.SetFixedRows(0);
        book.SetFixedCols(0);
        book.SetCells(0, 0, "from");
        book.SetCells(1, 0, "book");
        book.SaveToXLS(xlsx);
    }
    const auto dropFiles = [&](const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls << QUrl::fromLocalFile(p);
        data.setUrls(urls);
        return dragTo(grid, &data, centre(grid, 1, 1));
    };
    QStringList loads;
    grid->OnOleDrop = [&](TObject*, int ARow, int ACol, const QString& Data, bool&) {
        loads << QStringLiteral("%1,%2 %3").arg(ARow).arg(ACol).arg(QFileInfo(Data).fileName());
    };
    EXPECT_TRUE(dropFiles({csv, xlsx}));
    EXPECT_TRUE(dropFiles({bak}));
    EXPECT_TRUE(loads.isEmpty());
    EXPECT_EQ(grid->Cells(1, 1), "a1");
    // a file replaces records once the user agreed: the CSV replaces a1..c3,
    // the workbook the CSV's record; the workbook's one row is a title row,
    // so the last file replaces no record and asks nothing
    platform::ModalSeams seams;
    for (int k = 0; k < 2; ++k)
        seams.AnswerMessage(mrYes);
    dropFiles({csv});
    EXPECT_EQ(grid->Cells(1, 1), "2");
    dropFiles({xlsx});
    EXPECT_EQ(grid->Cells(0, 0), "from");
    // a workbook with macros is a workbook too: it loads, never silently nothing
    const QString xlsm = testsupport::TestFolder() + "/drop.xlsm";
    ASSERT_TRUE(QFile::copy(xlsx, xlsm));
    grid->SetCells(0, 0, "before");
    dropFiles({xlsm});
    EXPECT_EQ(grid->Cells(0, 0), "from");
    EXPECT_EQ(loads, QStringList({"-1,-1 drop.CSV", "-1,-1 drop.xlsx", "-1,-1 drop.xlsm"}));
    EXPECT_EQ(seams.Shown().size(), 2u);
}

// A header dragged onto another header of its own grid moves its column
// there; a column dragged in from another grid is reported and moves none
// of this grid's columns.
TEST_F(ExGridDropTarget, HeaderDropMovesItsColumnInItsOwnGridOnly)
{
    DragGrid* other = makeGrid(210);
    for (DragGrid* g : {grid, other}) {
        g->DragDropSettings()->SetOleDropSource(true);
        g->DragDropSettings()->SetOleColumnDragDrop(true);
        g->DragDropSettings()->SetOleColumnReorder(true);
        // a press on a header drags its column, rather than moving it itself
        g->SetEnhRowColMove(false);
        g->Loaded();
        g->show();
    }
    struct Case {
        const char* name;
        DragGrid* from;
        QStringList row1; // the target's first row after the drop
    };
    const std::vector<Case> cases{
        {"from another grid", other, {"", "a1", "b1", "c1"}},
        {"within the grid", grid, {"", "b1", "c1", "a1"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        QList<int> reported;
        grid->OnOleDropCol = [&](TObject*, int ARow, int ACol, int DropCol) { reported = {ARow, ACol, DropCol}; };
        TGridDragRunner runner;
        runner.RunColumnDragDrop = [&](TExStringGrid*, int ACol) {
            TSourceDataObject data(QString(), QString(), ACol, nullptr);
            return dragTo(grid, &data, centre(grid, 3, 0)) ? deMove : deNone;
        };
        each.from->SetDragRunner(runner);
        each.from->press(centre(each.from, 1, 0));
        each.from->moveTo(centre(each.from, 1, 0) + QPoint(10, 0));
        EXPECT_EQ(reported, QList<int>({0, 3, 1}));
        QStringList row1;
        for (int c = 0; c < 4; ++c)
            row1 << grid->Cells(c, 1);
        EXPECT_EQ(row1, each.row1);
        EXPECT_EQ(other->Cells(1, 1), "a1") << "the other grid keeps its columns";
    }
}

TEST_F(ExGridDropTarget, MovedRowsLeaveTheirPlaceUnlessCopyAlways)
{
    for (const bool copyAlways : {false, true}) {
        DragGrid* g = makeGrid(0);
        g->SetRowCount(6);
        g->setGeometry(0, 0, 200, 300);
        g->show();
        g->SetOptions(g->Options() | goRowSelect);
        TDragDropSettings& s = *g->DragDropSettings();
        s.SetOleDropSource(true);
        s.SetOleRemoveRows(true);
        s.SetOleInsertRows(true);
        s.SetOleCopyAlways(copyAlways);
        g->SetSelection({1, 1, 3, 1});
        TGridDragRunner runner;
        runner.RunTextDragDrop = [&](TExStringGrid* from, const QString& text, const QString&) {
            TSourceDataObject data(text, QString(), -1, nullptr);
            return dragTo(from, &data, centre(from, 1, 3)) ? deMove : deNone;
        };
        g->SetDragRunner(runner);
        g->press(centre(g, 1, 1));
        g->moveTo(centre(g, 1, 1) + QPoint(0, 10));
        const QStringList expected = copyAlways ? QStringList({"", "a1", "a2", "a1", "a3", "", ""})
                                                : QStringList({"", "a2", "a1", "a3", "", ""});
        EXPECT_EQ(column(g, 1), expected) << copyAlways;
        delete g;
    }
}

// Records loaded from a sheet and dragged to another row: the drag is in the
// grid's undo history (a sort, an insertion or a removal is not), and the
// records carry the sheet rows they came from through it. Exported back,
// the dragged order is refused, for "Bestellung" reads Schrauben's row by
// its address; after Undo the records stand where the sheet has them and
// the export goes through, "Bestellung" reading Schrauben still; after
// Redo the move is refused again.
TEST_F(ExGridDropTarget, RecordsDraggedAndPutBackByUndoExportAsUnmoved)
{
    const char* const orderBook = R"py(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Liste"
for i, row in enumerate((("Art", "Menge", "Lager"), ("Schrauben", 30, "A"), ("Muttern", 10, "A"), ("Scheiben", 20, "A"))):
    for j, v in enumerate(row):
        ws.cell(1 + i, 1 + j, v)
order = wb.create_sheet("Bestellung")
order["A1"], order["B1"] = "=Liste!A2", "=Liste!B2*100"
wb.save(sys.argv[1])
)py";
    const char* const listed = R"py(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print([wb["Liste"].cell(r, 1).value for r in range(2, 5)], wb["Bestellung"]["A1"].value)
)py";
    const struct {
        const char* name;
        int from, to;         // the dragged record's row, the row dropped on
        QStringList dragged;  // the records' names after the drag
    } cases[] = {
        {"the first record dragged below the second", 1, 3, {"Art", "Muttern", "Schrauben", "Scheiben"}},
        {"the last record dragged to the top", 3, 1, {"Art", "Scheiben", "Schrauben", "Muttern"}},
    };
    const QStringList loaded{"Art", "Schrauben", "Muttern", "Scheiben"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = testsupport::TestFolder() + QStringLiteral("/dragged-%1.xlsx").arg(&c - cases);
        testsupport::RunPython(orderBook, {path});
        DragGrid* g = makeGrid(0);
        g->SetSaveFixedCells(true);
        g->LoadFromXLSSheet(path, "Liste");
        ASSERT_EQ(column(g, 0), loaded);
        g->setGeometry(0, 0, 300, 300);
        g->show();
        g->SetOptions(g->Options() | goRowSelect);
        g->DragDropSettings()->SetOleDropSource(true);
        g->DragDropSettings()->SetOleRemoveRows(true);
        g->DragDropSettings()->SetOleInsertRows(true);
        TExGridUndoRedo undo;
        g->SetUndoRedo(&undo);
        g->SetSelection({1, c.from, g->ColCount() - 1, c.from});
        TGridDragRunner runner;
        runner.RunTextDragDrop = [&](TExStringGrid* from, const QString& text, const QString&) {
            TSourceDataObject data(text, QString(), -1, nullptr);
            return dragTo(from, &data, centre(from, 1, c.to)) ? deMove : deNone;
        };
        g->SetDragRunner(runner);
        g->press(centre(g, 1, c.from));
        g->moveTo(centre(g, 1, c.from) + QPoint(10, 0));
        ASSERT_EQ(column(g, 0), c.dragged);
        const auto exportBack = [&] {
            try {
                g->SaveToXLSSheet(path, "Liste");
            } catch (const EExGridError& e) {
                return e.Message();
            }
            return QString();
        };
        const QByteArray made = testsupport::ReadFileBytes(path);
        EXPECT_TRUE(exportBack().contains("=Liste!A2, that reads"));
        EXPECT_TRUE(testsupport::ReadFileBytes(path) == made);
        undo.Undo();
        ASSERT_EQ(column(g, 0), loaded);
        EXPECT_EQ(exportBack(), QString());
        EXPECT_EQ(testsupport::RunPython(listed, {path}).trimmed(), "['Schrauben', 'Muttern', 'Scheiben'] =Liste!A2");
        undo.Redo();
        ASSERT_EQ(column(g, 0), c.dragged);
        const QByteArray saved = testsupport::ReadFileBytes(path);
        EXPECT_TRUE(exportBack().contains("=Liste!A2, that reads"));
        EXPECT_TRUE(testsupport::ReadFileBytes(path) == saved);
        g->SetUndoRedo(nullptr);
        delete g;
    }
}

// A group's header row moved away would land as a record and leave its
// rows under another group: a row drag carrying one is refused, and the grid
// stays as it was.
TEST_F(ExGridDropTarget, RowsDraggedWithAGroupHeaderStayWhereTheyAre)
{
    DragGrid* g = makeGrid(0);
    g->SetRowCount(5);
    for (int r = 1; r < 5; ++r)
        g->SetCells(2, r, r < 3 ? "A" : "C");
    g->SetOptions(g->Options() | goRowSelect);
    TDragDropSettings& s = *g->DragDropSettings();
    s.SetOleDropSource(true);
    s.SetOleRemoveRows(true);
    s.SetOleInsertRows(true);
    g->Group(2);
    // H:A a1 a2 H:C a3 a4
    ASSERT_TRUE(g->IsNode(4));
    const QStringList before = column(g, 1);
    g->SetSelection({1, 4, 2, 5});
    bool dropped = false;
    TGridDragRunner runner;
    runner.RunTextDragDrop = [&](TExStringGrid* from, const QString& text, const QString&) {
        TSourceDataObject data(text, QString(), -1, nullptr);
        dropped = dragTo(from, &data, centre(from, 1, 2));
        return dropped ? deMove : deNone;
    };
    g->SetDragRunner(runner);
    g->press(centre(g, 1, 4));
    g->moveTo(centre(g, 1, 4) + QPoint(0, 10));
    EXPECT_FALSE(dropped);
    EXPECT_EQ(column(g, 1), before);
    EXPECT_TRUE(g->IsNode(4));
    g->UnGroup();
    EXPECT_EQ(column(g, 2), QStringList({"", "A", "A", "C", "C"}));
    delete g;
}

// A drag held with the pointer resting on the row below the last fully
// shown one scrolls the grid on a row at a time without the pointer moving,
// to the last row; resting on the fixed row scrolls it back up; resting on
// a row in between scrolls nothing; and once the drag leaves the grid
// stays where it is.
TEST_F(ExGridDropTarget, ARestingDragScrollsOnUntilItLeaves)
{
    struct Case {
        const char* name;
        int top;                                   // the top row when the drag comes
        std::function<int(TExStringGrid*)> rest;   // the row the pointer rests on
        std::function<int(TExStringGrid*)> ends;   // the top row the grid scrolls to
    };
    const auto lastTop = [](TExStringGrid* g) { return g->RowCount() - g->VisibleRowCount(); };
    const std::vector<Case> cases{
        {"below the last shown row", 1, [](TExStringGrid* g) { return g->TopRow() + g->VisibleRowCount(); }, lastTop},
        {"below the last shown row, scrolled half way", 12,
         [](TExStringGrid* g) { return g->TopRow() + g->VisibleRowCount(); }, lastTop},
        {"on the fixed row, scrolled to the end", 26, [](TExStringGrid*) { return 0; },
         [](TExStringGrid* g) { return g->FixedRows(); }},
        {"on a row in between", 5, [](TExStringGrid* g) { return g->TopRow() + 3; },
         [](TExStringGrid* g) { return g->TopRow(); }},
    };
    grid->SetRowCount(40);
    for (int r = 1; r < 40; ++r)
        grid->SetCells(1, r, QString::number(r));
    grid->SetOptions(grid->Options() | goRowSelect);
    grid->DragDropSettings()->SetOleDropSource(true);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        grid->SetTopRow(k.top);
        ASSERT_EQ(grid->TopRow(), k.top);
        ASSERT_LT(grid->VisibleRowCount(), 20);
        const TRect rest = grid->CellRect(1, k.rest(grid));
        const QPoint at(rest.Left + 5, rest.Top + 2);
        const int ends = k.ends(grid);
        int scrolled = -1;
        int afterLeave = -1;
        TGridDragRunner runner;
        runner.RunTextDragDrop = [&](TExStringGrid* from, const QString& text, const QString&) {
            TSourceDataObject data(text, QString(), -1, nullptr);
            // entered and moved once; then the pointer rests
            dragTo(from, &data, at, false);
            QDeadlineTimer limit(ends == k.top ? 6 * TESGDropTarget::DragOverRepeatMs : 10000);
            while (from->TopRow() != ends || ends == k.top) {
                if (limit.hasExpired())
                    break;
                QTest::qWait(10);
            }
            QTest::qWait(3 * TESGDropTarget::DragOverRepeatMs);
            scrolled = from->TopRow();
            QDragLeaveEvent leave;
            QApplication::sendEvent(from->viewport(), &leave);
            afterLeave = from->TopRow();
            return deNone;
        };
        grid->SetDragRunner(runner);
        const int pressed = grid->TopRow() + 1;
        grid->SetSelection({1, pressed, 3, pressed});
        const QPoint press = centre(grid, 1, pressed);
        grid->press(press);
        grid->moveTo(press + QPoint(0, 10));
        EXPECT_EQ(scrolled, ends);
        QTest::qWait(6 * TESGDropTarget::DragOverRepeatMs);
        EXPECT_EQ(grid->TopRow(), afterLeave) << "the grid scrolled after the drag left";
        EXPECT_EQ(afterLeave, ends);
    }
}

TEST_F(ExGridDropTarget, DropSourceKeepsThePreviewAtTheCursorAndFreesItAtTheEnd)
{
    grid->DragDropSettings()->SetOleDropSource(true);
    grid->SetSelection({1, 1, 2, 2});
    bool followed = false;
    bool freed = false;
    const TDragRunner before = DragRunner();
    SetDragRunner([&](TESGDropSource* Source, QMimeData* Data, int, int& Effect) {
        delete Data;
        Source->QueryDrag();
        TNoActiveForm* preview = grid->MoveImage();
        followed = preview && preview->pos() == QCursor::pos() + QPoint(4, 4);
        Source->GiveFeedback(DROPEFFECT_COPY);
        const int result = Source->QueryContinueDrag(false, 0);
        freed = grid->MoveImage() == nullptr;
        EXPECT_EQ(static_cast<TGridDropSource*>(Source)->LastEffect(), DROPEFFECT_COPY);
        Effect = DROPEFFECT_COPY;
        return result;
    });
    grid->press(centre(grid, 1, 1));
    grid->moveTo(centre(grid, 1, 1) + QPoint(10, 0));
    SetDragRunner(before);
    EXPECT_TRUE(followed);
    EXPECT_TRUE(freed);
}

TEST_F(ExGridDropTarget, SettingsRegisterTheViewportAndReachTheDragAndDropLayer)
{
    TDragDropSettings& s = *grid->DragDropSettings();
    EXPECT_TRUE(grid->viewport()->acceptDrops());
    s.SetOleAcceptText(false);
    grid->Loaded();
    TSourceDataObject text("x", QString(), -1, nullptr);
    EXPECT_FALSE(dragTo(grid, &text, centre(grid, 1, 1)));
    s.SetOleDropTarget(false);
    EXPECT_EQ(grid->OleDropTargetObject(), nullptr);
    EXPECT_FALSE(grid->viewport()->acceptDrops());
    s.SetOleDropRTF(true);
    EXPECT_TRUE(RtfDragDropEnabled());
    s.SetOleDropRTF(false);
    EXPECT_FALSE(RtfDragDropEnabled());
}

namespace {

// Each shown row as its text, its depth among the nodes and, for a node
// row, "-" open or "+" contracted with its span.
QStringList outline(TExStringGrid* g)
{
    QStringList rows;
    for (int r = g->FixedRows(); r < g->RowCount(); ++r) {
        const int level = g->HasCellProperties(0, r) ? g->CellProperties(0, r)->NodeLevel() : 0;
        QString row = QStringLiteral("%1 %2").arg(g->Cells(1, r)).arg(level);
        if (g->IsNode(r))
            row += QStringLiteral(" %1%2")
                       .arg(g->GetNodeState(r) ? QStringLiteral("+") : QStringLiteral("-"))
                       .arg(g->GetNodeSpan(r));
        rows << row;
    }
    rows << QStringLiteral("rows %1").arg(g->TotalRowCount());
    return rows;
}

int rowOfText(TExStringGrid* g, const QString& Text)
{
    for (int r = g->FixedRows(); r < g->RowCount(); ++r)
        if (g->Cells(1, r) == Text)
            return r;
    return -1;
}

} // namespace

// Records r1..r8, r2 a node over r2..r4. Whole rows dragged within the grid
// move as the grid's row move moves them: a node row with its block, open or
// contracted, staying a node; a record takes the depth of the place it is
// dropped at. Undo puts every row, text and node back as it was, Redo as
// the drag left it; an edit made before the drag still undoes its own cell.
TEST_F(ExGridDropTarget, NodeRowsDraggedStayNodesAndUndoBringsThemBack)
{
    struct Case {
        const char* name;
        bool contract;
        const char* first;
        const char* last;
        const char* onto;
        QStringList after;
    };
    const QString total = QStringLiteral("rows 9");
    const std::vector<Case> cases{
        {"open node alone", false, "r2", "r2", "r6",
         {"r1 0", "r5 0", "r2 1 -3", "r3 1", "r4 1", "r6 0", "r7 0", "r8 0", total}},
        {"open node with its block", false, "r2", "r4", "r6",
         {"r1 0", "r5 0", "r2 1 -3", "r3 1", "r4 1", "r6 0", "r7 0", "r8 0", total}},
        {"open node up", false, "r2", "r2", "r1",
         {"r2 1 -3", "r3 1", "r4 1", "r1 0", "r5 0", "r6 0", "r7 0", "r8 0", total}},
        {"contracted node", true, "r2", "r2", "r6", {"r1 0", "r5 0", "r2 1 +3", "r6 0", "r7 0", "r8 0", total}},
        {"record into the block", false, "r6", "r6", "r4",
         {"r1 0", "r2 1 -4", "r3 1", "r6 1", "r4 1", "r5 0", "r7 0", "r8 0", total}},
        {"record out of the block", false, "r3", "r3", "r6",
         {"r1 0", "r2 1 -2", "r4 1", "r5 0", "r3 0", "r6 0", "r7 0", "r8 0", total}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        DragGrid* g = makeGrid(0);
        TExGridUndoRedo undo;
        g->SetUndoRedo(&undo);
        g->SetRowCount(9);
        for (int r = 1; r < 9; ++r)
            g->SetCells(1, r, QStringLiteral("r%1").arg(r));
        g->AddNode(2, 3);
        if (each.contract)
            g->ContractNode(2);
        g->SetOptions(g->Options() | goRowSelect);
        TDragDropSettings& s = *g->DragDropSettings();
        s.SetOleDropSource(true);
        s.SetOleInsertRows(true);
        s.SetOleRemoveRows(true);
        g->show();
        // an edit of the dragged row, a step before the drag, finds its
        // cell wherever the row goes
        const int edited = rowOfText(g, each.first);
        const QString original = g->Cells(2, edited);
        undo.RegisterChange(2, edited, original, QStringLiteral("edited"));
        g->SetCells(2, edited, QStringLiteral("edited"));
        const QStringList before = outline(g);
        g->SetSelection({1, rowOfText(g, each.first), 3, rowOfText(g, each.last)});
        bool dropped = false;
        TGridDragRunner runner;
        runner.RunTextDragDrop = [&](TExStringGrid* from, const QString& text, const QString&) {
            TSourceDataObject data(text, QString(), -1, nullptr);
            dropped = dragTo(from, &data, centre(from, 1, rowOfText(from, each.onto)));
            return dropped ? deMove : deNone;
        };
        g->SetDragRunner(runner);
        const QPoint pressed = centre(g, 1, rowOfText(g, each.first));
        g->press(pressed);
        g->moveTo(pressed + QPoint(0, 10));
        EXPECT_TRUE(dropped);
        EXPECT_EQ(outline(g), each.after);
        undo.Undo();
        EXPECT_EQ(outline(g), before) << "Undo";
        undo.Redo();
        EXPECT_EQ(outline(g), each.after) << "Redo";
        EXPECT_EQ(g->Cells(2, rowOfText(g, each.first)), QStringLiteral("edited"));
        undo.Undo();
        EXPECT_EQ(outline(g), before) << "Undo again";
        undo.Undo();
        EXPECT_EQ(g->Cells(2, rowOfText(g, each.first)), original) << "the edit undone";
        g->SetUndoRedo(nullptr);
        delete g;
    }
}

// Records r1..r8 keyed h..a, r2 a node over r2..r4. Rows dragged within the
// grid, then sorted (a grid of nodes sorts the rows inside each node), then
// Undo: the drag goes back, also where the sort parted and reordered the
// rows it laid down inside a node (the step was refused and the whole
// history with it: the edit before the drag could no longer be undone);
// Redo lays them down together again, and a second Undo after the first
// takes back the edit.
TEST_F(ExGridDropTarget, RowsDraggedAndSortedGoBackAtUndo)
{
    struct Case {
        const char* name;
        bool contract;
        const char* first;
        const char* last;
        const char* onto;
        QStringList sorted;
        QStringList undone;
        QStringList redone;
    };
    const QString total = QStringLiteral("rows 9");
    const std::vector<Case> cases{
        {"two records into the node's rows, reordered by the sort", false, "r6", "r7", "r4",
         {"r1 0", "r2 1 -5", "r7 1", "r6 1", "r4 1", "r3 1", "r5 0", "r8 0", total},
         {"r1 0", "r2 1 -3", "r4 1", "r3 1", "r5 0", "r6 0", "r7 0", "r8 0", total},
         {"r1 0", "r2 1 -5", "r6 1", "r7 1", "r4 1", "r3 1", "r5 0", "r8 0", total}},
        {"open node with its rows", false, "r2", "r4", "r6",
         {"r1 0", "r5 0", "r2 1 -3", "r4 1", "r3 1", "r6 0", "r7 0", "r8 0", total},
         {"r1 0", "r2 1 -3", "r4 1", "r3 1", "r5 0", "r6 0", "r7 0", "r8 0", total},
         {"r1 0", "r5 0", "r2 1 -3", "r4 1", "r3 1", "r6 0", "r7 0", "r8 0", total}},
        {"contracted node", true, "r2", "r2", "r6",
         {"r1 0", "r5 0", "r2 1 +3", "r6 0", "r7 0", "r8 0", total},
         {"r1 0", "r2 1 +3", "r5 0", "r6 0", "r7 0", "r8 0", total},
         {"r1 0", "r5 0", "r2 1 +3", "r6 0", "r7 0", "r8 0", total}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        DragGrid* g = makeGrid(0);
        TExGridUndoRedo undo;
        g->SetUndoRedo(&undo);
        g->SetRowCount(9);
        for (int r = 1; r < 9; ++r) {
            g->SetCells(1, r, QStringLiteral("r%1").arg(r));
            g->SetCells(3, r, QString(QChar(u'a' + 8 - r)));
        }
        g->AddNode(2, 3);
        if (each.contract)
            g->ContractNode(2);
        g->SetOptions(g->Options() | goRowSelect);
        TDragDropSettings& s = *g->DragDropSettings();
        s.SetOleDropSource(true);
        s.SetOleInsertRows(true);
        s.SetOleRemoveRows(true);
        g->show();
        const int edited = rowOfText(g, "r8");
        undo.RegisterChange(2, edited, g->Cells(2, edited), QStringLiteral("edited"));
        g->SetCells(2, edited, QStringLiteral("edited"));
        g->SetSelection({1, rowOfText(g, each.first), 3, rowOfText(g, each.last)});
        TGridDragRunner runner;
        runner.RunTextDragDrop = [&](TExStringGrid* from, const QString& text, const QString&) {
            TSourceDataObject data(text, QString(), -1, nullptr);
            return dragTo(from, &data, centre(from, 1, rowOfText(from, each.onto))) ? deMove : deNone;
        };
        g->SetDragRunner(runner);
        const QPoint pressed = centre(g, 1, rowOfText(g, each.first));
        g->press(pressed);
        g->moveTo(pressed + QPoint(0, 10));
        g->SortByColumn(3);
        EXPECT_EQ(outline(g), each.sorted);
        undo.Undo();
        EXPECT_EQ(outline(g), each.undone) << "Undo";
        undo.Redo();
        EXPECT_EQ(outline(g), each.redone) << "Redo";
        undo.Undo();
        EXPECT_EQ(outline(g), each.undone) << "Undo again";
        EXPECT_EQ(g->Cells(2, rowOfText(g, "r8")), QStringLiteral("edited"));
        undo.Undo();
        EXPECT_EQ(g->Cells(2, rowOfText(g, "r8")), QString()) << "the edit undone";
        EXPECT_FALSE(undo.CanUndo());
        g->SetUndoRedo(nullptr);
        delete g;
    }
}

// A file the user agrees to load over the records is one Undo step: Undo
// brings back the grid as it stood (every record's texts, the hidden record
// hidden, the footer, the cells' looks), Redo lays the file again, and the
// steps before the drop stay behind it.
TEST_F(ExGridDropTarget, AnAgreedFileDropIsOneUndoStepBeforeTheEarlierOnes)
{
    const QString xlsx = testsupport::TestFolder() + "/undo-drop.xlsx";
    {
        TExStringGrid book;
        book.SetColCount(3);
        book.SetRowCount(4);
        book.SetFixedCols(0);
        for (int r = 1; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                book.SetCells(c, r, QStringLiteral("%1%2").arg(QChar(u'x' + r - 1)).arg(c + 1));
        book.SaveToXLS(xlsx);
    }
    const struct Case {
        const char* name;
        QString file;
    } cases[] = {
        {"CSV", testsupport::WriteTestFile("undo-drop.csv", "x1;x2;x3\r\ny1;y2;y3\r\nz1;z2;z3\r\n")},
        {"workbook", xlsx},
    };
    // every real row's texts, then the hidden rows, the footer's place and
    // the looks of g2b
    const auto state = [](TExStringGrid* g) {
        QStringList texts;
        for (int r = 0; r < g->AllRowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < g->AllColCount(); ++c)
                row << g->AllGridCells(c, r);
            texts << row.join('|') + (g->IsHiddenRow(r) ? " (hidden)" : "");
        }
        texts << QStringLiteral("footers %1 rows %2").arg(g->FixedFooters()).arg(g->RowCount());
        const int shown = g->DisplRowIndex(2);
        texts << QStringLiteral("g2b brush %1").arg(g->HasCellProperties(1, shown) ? int(g->CellProperties(1, shown)->BrushColor()) : -1);
        return texts;
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        auto* g = new DragGrid(window.get());
        g->setGeometry(0, 0, 200, 300);
        g->SetColCount(3);
        g->SetFixedCols(0);
        g->SetRowCount(6);
        g->SetFixedFooters(1);
        g->Navigation()->SetAllowClipboardAlways(true);
        g->DragDropSettings()->SetOleDropTarget(true);
        const QStringList rows{"H0|H1|H2", "g1a|g1b|g1c", "g2a|g2b|g2c", "g3a|g3b|g3c", "g4a|g4b|g4c", "F0|F1|F2"};
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < 3; ++c)
                g->SetCells(c, r, rows[r].split('|')[c]);
        g->CellProperties(1, 2)->SetBrushColor(clRed);
        g->Loaded();
        g->show();
        TExGridUndoRedo history;
        g->SetUndoRedo(&history);
        // the user's edit before the drop
        g->SetCells(2, 1, "E");
        history.RegisterChange(2, 1, "g1c", "E");
        g->HideRow(3);
        const QStringList before = state(g);
        ASSERT_TRUE(before.contains(QStringLiteral("g2b brush %1").arg(int(clRed))));
        platform::ModalSeams seams;
        seams.AnswerMessage(mrYes);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(each.file)});
        dragTo(g, &data, centre(g, 1, 1));
        ASSERT_EQ(seams.Shown().size(), 1u);
        const QStringList loaded = state(g);
        EXPECT_TRUE(loaded.join('\n').contains("z1|z2|z3"));
        EXPECT_EQ(history.Level(), 2);
        history.Undo();
        EXPECT_EQ(state(g), before);
        history.Redo();
        EXPECT_EQ(state(g), loaded);
        history.Undo();
        history.Undo();
        EXPECT_EQ(g->AllGridCells(2, 1), "g1c");
        EXPECT_EQ(history.Level(), 0);
        g->SetUndoRedo(nullptr);
        delete g;
    }
}
