// Which rows are title rows, footer rows and records, and which cells a
// user's act may write, asked by every act: with every record hidden (by hand
// or by a filter that matches nothing) the title row is still the title row,
// and a paste or a drop leaves the cells the edit check refuses as they were.
// Each case plays what a user met, with its values.

#include "grid/cells/dragdrop/esgdd.h"
#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/engine/ExGridViewSettings.h"
#include "grid/foundation/cellstore/BaseGrid.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "platform/ui/window/Clipboard.h"
#include "tests/grid/services/ServicesTestGrid.h"
#include "tests/grid/services/shape/SixRecords.h"
#include "tests/support/MouseClicks.h"
#include "tests/support/TempExeFolder.h"

#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using servicestest::readShown;
using servicestest::rowsText;

namespace rowroles {

using namespace sixrecords;

// Every row, hidden ones shown again and the filter off, as "a b c|..."
QString everyRow(TExStringGrid& g)
{
    g.UnHideRowsAll();
    g.SetFilterActive(false);
    QStringList rows;
    for (int r = 0; r < g.RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.ColCount(); ++c)
            cells << g.Cells(c, r);
        rows << cells.join(' ');
    }
    return rows.join('|');
}

const QString untouched = QStringLiteral("id kind sub qty note|#1 A p 10 n1|#2 B p 20 n2|#3 B q 30 n3|"
                                         "#4 A q 40 n4|#5 C p 50 n5|#6 A p 60 n6");

// The two ways every record goes out of sight.
struct Hiding {
    const char* name;
    std::function<void(TExStringGrid&)> hide;
};
const Hiding hidings[] = {
    {"hidden by hand", [](TExStringGrid& g) { g.HideRows(1, 6); }},
    {"filtered out",
     [](TExStringGrid& g) {
         g.Filter()->ColumnFilter(3)->SetCondition(QStringLiteral("0"));
         g.SetFilterActive(true);
     }},
};

void editable(TExStringGrid& g)
{
    g.SetOptions(g.Options() | goEditing);
    g.Navigation()->SetAllowClipboardShortCuts(true);
}

// The current cell on the title row, the only row shown.
void onTitle(TExStringGrid& g)
{
    g.SetSelection(TGridRect{1, 0, 1, 0});
}

} // namespace rowroles

// Every record selected and hidden, then the same act again: the title row
// is the only row shown and no record; the removals and hidings leave it.
TEST(ExGridRowRoles, SelectionActsLeaveTheTitleRowWhileEveryRecordIsHidden)
{
    using namespace rowroles;
    const std::pair<const char*, std::function<void(TExStringGrid&)>> acts[] = {
        {"RemoveSelectedRows", [](TExStringGrid& g) { g.RemoveSelectedRows(); }},
        {"RemoveUnSelectedRows", [](TExStringGrid& g) { g.RemoveUnSelectedRows(); }},
        {"HideSelectedRows", [](TExStringGrid& g) { g.HideSelectedRows(); }},
        {"HideUnSelectedRows", [](TExStringGrid& g) { g.HideUnSelectedRows(); }},
    };
    for (const bool disjunct : {false, true})
        for (const Hiding& h : hidings)
            for (const auto& [name, act] : acts) {
                SCOPED_TRACE(std::string(name) + ", " + h.name + (disjunct ? ", marked rows" : ""));
                TExStringGrid g;
                fill(g);
                g.MouseActions()->SetDisjunctRowSelect(disjunct);
                h.hide(g);
                onTitle(g);
                if (disjunct)
                    g.SelectRows(0, g.RowCount());
                act(g);
                act(g);
                EXPECT_EQ(g.Cells(0, 0), "id");
                EXPECT_EQ(everyRow(g), untouched);
            }
    // the user's path: every record selected, hidden, and the act again
    TExStringGrid g;
    fill(g);
    g.SetSelection(TGridRect{0, 1, 4, 6});
    g.HideSelectedRows();
    g.HideSelectedRows();
    EXPECT_EQ(g.RowCount(), 1);
    EXPECT_EQ(everyRow(g), untouched);
}

// With every record hidden the title row takes no paste, cut, number, clear,
// insert or typed text: it keeps its texts and stays first.
TEST(ExGridRowRoles, TheTitleRowIsWrittenAsNoRecordWhileEveryRecordIsHidden)
{
    using namespace rowroles;
    const struct {
        const char* name;
        std::function<void(TExStringGrid&)> act;
        const char* rows; // every row shown again, when not untouched
    } cases[] = {
        {"Ctrl+V of x on the title row",
         [](TExStringGrid& g) {
             platform::TClipboardWriter writer;
             writer.SetText(QStringLiteral("x"));
             writer.Commit();
             servicestest::keyOnCell(g, 1, 0, Qt::Key_V, Qt::ControlModifier);
         },
         nullptr},
        // three lines, whose first one would land on the title row: no
        // line lands, not even the ones a grown row would take
        {"Ctrl+V of three lines as text on the title row",
         [](TExStringGrid& g) {
             platform::TClipboardWriter writer;
             writer.SetText(QStringLiteral("x\t1\ny\t2\nz\t3"));
             writer.Commit();
             servicestest::keyOnCell(g, 1, 0, Qt::Key_V, Qt::ControlModifier);
         },
         nullptr},
        {"Ctrl+V of three rows in the cell format on the title row",
         [](TExStringGrid& g) {
             TExStringGrid source;
             source.SetFixedRows(0);
             source.SetFixedCols(0);
             source.SetColCount(2);
             source.SetRowCount(3);
             for (int r = 0; r < 3; ++r) {
                 source.SetCells(0, r, QStringLiteral("xyz").mid(r, 1));
                 source.SetCells(1, r, QString::number(r + 1));
             }
             source.Navigation()->SetAllowFmtClipboard(true);
             source.SetSelection(TGridRect{0, 0, 1, 2});
             source.CopySelectionToClipboard();
             g.Navigation()->SetAllowFmtClipboard(true);
             servicestest::keyOnCell(g, 1, 0, Qt::Key_V, Qt::ControlModifier);
         },
         nullptr},
        {"Ctrl+X on the title row", [](TExStringGrid& g) { servicestest::keyOnCell(g, 1, 0, Qt::Key_X, Qt::ControlModifier); },
         nullptr},
        {"AutoNumberCol", [](TExStringGrid& g) { g.AutoNumberCol(0); }, nullptr},
        {"ClearRows at FixedRows", [](TExStringGrid& g) { g.ClearRows(g.FixedRows(), 1); }, nullptr},
        // the new row goes below the title row, after the hidden rows, as
        // the Insert key puts it
        {"InsertRows at FixedRows", [](TExStringGrid& g) { g.InsertRows(g.FixedRows(), 1); },
         "id kind sub qty note|#1 A p 10 n1|#2 B p 20 n2|#3 B q 30 n3|#4 A q 40 n4|#5 C p 50 n5|#6 A p 60 n6|    "},
        // the title row stood as no fixed row: the rows put in beside it
        // made the sort take it for a record
        {"two rows added, sorted by the kind column",
         [](TExStringGrid& g) {
             g.AddRow();
             g.AddRow();
             g.Sort(1, sdAscending);
         },
         "id kind sub qty note|#1 A p 10 n1|#2 B p 20 n2|#3 B q 30 n3|#4 A q 40 n4|#5 C p 50 n5|#6 A p 60 n6|    |    "},
        {"typing z and Enter on the title row",
         [](TExStringGrid& g) {
             servicestest::keyOnCell(g, 1, 0, Qt::Key_Z);
             servicestest::keyOnCell(g, 1, 0, Qt::Key_Return);
         },
         nullptr},
    };
    for (const Hiding& h : hidings)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + h.name);
            TExStringGrid g;
            fill(g);
            editable(g);
            h.hide(g);
            onTitle(g);
            c.act(g);
            EXPECT_EQ(g.Cells(0, 0), "id");
            EXPECT_EQ(g.Cells(1, 0), "kind");
            EXPECT_EQ(everyRow(g), c.rows ? QString::fromLatin1(c.rows) : untouched);
        }
}

// A row dragged from another grid onto the title row standing alone is
// refused, as it is while records show.
TEST(ExGridRowRoles, ADropOntoTheTitleRowIsRefusedWhileEveryRecordIsHidden)
{
    using namespace rowroles;
    for (const Hiding& h : hidings) {
        SCOPED_TRACE(h.name);
        QWidget window;
        window.resize(500, 300);
        auto* g = new TExStringGrid(&window);
        g->setGeometry(0, 0, 500, 300);
        fill(*g);
        editable(*g);
        g->Navigation()->SetAllowClipboardAlways(true);
        g->DragDropSettings()->SetOleDropTarget(true);
        g->Loaded();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        h.hide(*g);
        const TRect cell = g->CellRect(1, 0);
        const QPoint at((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
        TSourceDataObject data(QStringLiteral("#9\tZ\tr\t90\tn9"), QString(), -1, nullptr);
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(g->viewport(), &enter);
        QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(g->viewport(), &move);
        EXPECT_FALSE(move.isAccepted());
        // dropped all the same, as a drop the window system delivers
        QDropEvent dropped(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(g->viewport(), &dropped);
        EXPECT_EQ(everyRow(*g), untouched);
    }
}

// Column 0 read-only, by the edit check or by the cells' own flag: a paste
// in the cell format, its one-value fill and the plain paste write the other
// columns and leave the ids, with an Undo object attached or without, and
// with AllowClipboardAlways on too.
TEST(ExGridRowRoles, APasteInTheCellFormatKeepsTheCellsTheEditCheckRefuses)
{
    using namespace rowroles;
    const std::pair<const char*, std::function<void(TExStringGrid&)>> readOnly[] = {
        {"OnCanEditCell",
         [](TExStringGrid& g) {
             g.OnCanEditCell = [](TObject*, int, int ACol, bool& CanEdit) { CanEdit = CanEdit && ACol != 0; };
         }},
        {"the cells' ReadOnly flag",
         [](TExStringGrid& g) {
             for (int r = 1; r < g.RowCount(); ++r)
                 g.CellProperties(0, r)->SetReadOnly(true);
         }},
    };
    const struct {
        const char* name;
        bool formatted;
        std::vector<QStringList> copied;
        TGridRect target;
        const char* rows;
    } cases[] = {
        {"[n1|x1][n2|x2] in the cell format at (0,1)", true, {{"n1", "x1"}, {"n2", "x2"}}, {0, 1, 0, 1},
         "#1 x1 p 10 n1|#2 x2 p 20 n2|#3 B q 30 n3"},
        {"[n1|x1][n2|x2] as text at (0,1)", false, {{"n1", "x1"}, {"n2", "x2"}}, {0, 1, 0, 1},
         "#1 x1 p 10 n1|#2 x2 p 20 n2|#3 B q 30 n3"},
        {"new in the cell format over (0..1, 1..2)", true, {{"new"}}, {0, 1, 1, 2},
         "#1 new p 10 n1|#2 new p 20 n2|#3 B q 30 n3"},
        {"new as text over (0..1, 1..2)", false, {{"new"}}, {0, 1, 1, 2}, "#1 new p 10 n1|#2 new p 20 n2|#3 B q 30 n3"},
    };
    // AllowClipboardAlways lets a paste write while editing is off, not
    // over the edit check
    const struct {
        const char* name;
        bool always;
        bool editing;
    } switches[] = {{"editing on", false, true}, {"editing on, AllowClipboardAlways", true, true},
                    {"editing off, AllowClipboardAlways", true, false}};
    for (const bool undo : {false, true})
        for (const auto& [how, makeReadOnly] : readOnly)
            for (const auto& sw : switches)
                for (const auto& c : cases) {
                    SCOPED_TRACE(std::string(c.name) + ", " + how + ", " + sw.name + (undo ? ", with undo" : ""));
                    TExStringGrid source;
                    source.SetFixedRows(0);
                    source.SetFixedCols(0);
                    source.SetColCount(int(c.copied[0].size()));
                    source.SetRowCount(int(c.copied.size()));
                    source.Navigation()->SetAllowFmtClipboard(c.formatted);
                    for (int r = 0; r < source.RowCount(); ++r)
                        for (int col = 0; col < source.ColCount(); ++col)
                            source.SetCells(col, r, c.copied[size_t(r)][col]);
                    source.SetSelection(TGridRect{0, 0, source.ColCount() - 1, source.RowCount() - 1});
                    source.CopySelectionToClipboard();
                    TExStringGrid g;
                    fill(g);
                    editable(g);
                    g.Navigation()->SetAllowFmtClipboard(c.formatted);
                    g.Navigation()->SetAllowSmartClipboard(true);
                    g.Navigation()->SetAllowClipboardAlways(sw.always);
                    if (!sw.editing)
                        g.SetOptions(g.Options() & ~TGridOptions(goEditing));
                    TExGridUndoRedo history;
                    if (undo)
                        g.SetUndoRedo(&history);
                    makeReadOnly(g);
                    g.SetSelection(c.target);
                    g.PasteSelectionFromClipboard();
                    EXPECT_EQ(everyRow(g).section('|', 1, 3), c.rows);
                    if (undo) {
                        history.Undo();
                        EXPECT_EQ(everyRow(g), untouched);
                        g.SetUndoRedo(nullptr);
                    }
                }
}

// [a|4] [b|5] [c|6] and the footer row [Total|15]: a move or swap naming the
// footer row's index and a record's is refused, as MoveRows refuses it; the
// selection acts leave the footer row too, also while every record is hidden.
TEST(ExGridRowRoles, TheFooterRowTradesNoPlaceWithARecord)
{
    const std::pair<const char*, std::function<void(TExStringGrid&)>> acts[] = {
        {"MoveRow(3, 0)", [](TExStringGrid& g) { g.MoveRow(3, 0); }},
        {"MoveRow(1, 3)", [](TExStringGrid& g) { g.MoveRow(1, 3); }},
        {"SwapRows(0, 3)", [](TExStringGrid& g) { g.SwapRows(0, 3); }},
        {"SwapRows(3, 2)", [](TExStringGrid& g) { g.SwapRows(3, 2); }},
        {"MoveRows(3, 0, 1)", [](TExStringGrid& g) { g.MoveRows(3, 0, 1); }},
        {"every record hidden, HideSelectedRows over the footer row",
         [](TExStringGrid& g) {
             g.HideRows(0, 2);
             g.SetSelection(TGridRect{0, 0, 1, 0});
             g.HideSelectedRows();
             g.RemoveSelectedRows();
             g.UnHideRowsAll();
         }},
    };
    for (const auto& [name, act] : acts) {
        SCOPED_TRACE(name);
        TExStringGrid g;
        g.SetColCount(2);
        g.SetRowCount(4);
        g.SetFixedRows(0);
        g.SetFixedCols(0);
        const char* rows[][2] = {{"a", "4"}, {"b", "5"}, {"c", "6"}, {"Total", "15"}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 2; ++c)
                g.SetCells(c, r, rows[r][c]);
        g.SetFixedFooters(1);
        act(g);
        QStringList shown;
        for (int r = 0; r < g.RowCount(); ++r)
            shown << g.Cells(0, r) + '|' + g.Cells(1, r);
        EXPECT_EQ(shown.join(' '), "a|4 b|5 c|6 Total|15");
    }
}

namespace rowroles {

void setRows(TExStringGrid& g, const std::vector<QStringList>& rows)
{
    g.SetColCount(2);
    g.SetRowCount(int(rows.size()));
    g.SetFixedCols(0);
    for (int r = 0; r < g.RowCount(); ++r)
        for (int c = 0; c < 2; ++c)
            g.SetCells(c, r, rows[size_t(r)][c]);
}

// Rows dragged whole (row select, the rows taken out of their grid after a
// move), carried as text alone or with the cell stream.
void draggingRows(TExStringGrid& g, bool Stream)
{
    g.SetOptions((g.Options() & ~TGridOptions(goEditing)) | goRangeSelect | goRowSelect);
    TDragDropSettings& d = *g.DragDropSettings();
    d.SetShowCells(false);
    d.SetOleDropSource(true);
    d.SetOleDropTarget(true);
    d.SetOleRemoveRows(true);
    d.SetOleInsertRows(false);
    g.Navigation()->SetAllowFmtClipboard(Stream);
    g.Navigation()->SetAllowClipboardAlways(true);
    g.Loaded();
}

QPoint centre(TExStringGrid& g, int Col, int Row)
{
    const TRect r = g.CellRect(Col, Row);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

// The rows First..Last of Source dragged with the mouse and dropped on
// (0, Row) of Target, as the window system delivers a drop; whether the
// drop took them.
bool dragRows(TExStringGrid& Source, int First, int Last, TExStringGrid& Target, int Row)
{
    Source.SetSelection(TGridRect{0, First, 1, Last});
    bool dropped = false;
    TGridDragRunner runner;
    runner.RunTextDragDrop = [&](TExStringGrid* from, const QString& text, const QString&) {
        TSourceDataObject data(text, QString(), -1, from->OleDragCellStream());
        const QPoint at = centre(Target, 0, Row);
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Target.viewport(), &enter);
        QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Target.viewport(), &move);
        QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Target.viewport(), &drop);
        dropped = drop.isAccepted();
        return dropped ? deMove : deNone;
    };
    Source.SetDragRunner(runner);
    const QPoint at = centre(Source, 0, First);
    testsupport::SendMouse(Source.viewport(), at, {QEvent::MouseButtonPress});
    testsupport::SendMouse(Source.viewport(), at + QPoint(6, 0), {QEvent::MouseMove});
    testsupport::SendMouse(Source.viewport(), at + QPoint(6, 0), {QEvent::MouseButtonRelease});
    Source.SetDragRunner({});
    return dropped;
}

} // namespace rowroles

// Rows x, y, z dragged out of one grid into [a|4] [b|5] [c|6]: carried as
// text or with the cell stream, the drop lands whole or is refused whole,
// with one answer for both; a refused drop leaves the source its rows. Rows
// past the last record grow (above the footer row) where a paste grows them.
TEST(ExGridRowRoles, ADraggedBlockLandsWholeOrIsRefusedWhole)
{
    using namespace rowroles;
    const std::vector<QStringList> records{{"id", "qty"}, {"a", "4"}, {"b", "5"}, {"c", "6"}};
    const QString sourceRows = QStringLiteral("id qty|x 1|y 2|z 3");
    const QString targetRows = QStringLiteral("id qty|a 4|b 5|c 6");
    const struct {
        const char* name;
        bool footer;
        bool hidden;
        int row;
        bool lands;
        const char* target; // when it lands
        bool grows = true;  // rows grow past the last record, as for a paste
    } cases[] = {
        {"onto the title row", false, false, 0, false, nullptr},
        {"onto the title row, every record hidden", false, true, 0, false, nullptr},
        {"onto the last record", false, false, 3, true, "id qty|a 4|b 5|x 1|y 2|z 3"},
        {"onto the last record, rows not grown", false, false, 3, false, nullptr, false},
        {"onto the footer row [Total|15]", true, false, 4, true, "id qty|a 4|b 5|c 6|x 1|y 2|z 3|Total 15"},
        {"onto the footer row [Total|15], rows not grown", true, false, 4, false, nullptr, false},
        {"onto the last record above the footer row", true, false, 3, true, "id qty|a 4|b 5|x 1|y 2|z 3|Total 15"},
    };
    for (const bool stream : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (stream ? ", cell stream" : ", text"));
            QWidget window;
            window.resize(1000, 300);
            auto* source = new TExStringGrid(&window);
            source->setGeometry(0, 0, 480, 300);
            auto* target = new TExStringGrid(&window);
            target->setGeometry(500, 0, 480, 300);
            setRows(*source, {{"id", "qty"}, {"x", "1"}, {"y", "2"}, {"z", "3"}});
            std::vector<QStringList> shape = records;
            if (c.footer)
                shape.push_back({"Total", "15"});
            setRows(*target, shape);
            target->SetFixedFooters(c.footer ? 1 : 0);
            draggingRows(*source, stream);
            draggingRows(*target, stream);
            target->Navigation()->SetAllowClipboardRowGrow(c.grows);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            if (c.hidden)
                target->HideRows(1, 3);
            EXPECT_EQ(dragRows(*source, 1, 3, *target, c.row), c.lands);
            EXPECT_EQ(everyRow(*source), c.lands ? QStringLiteral("id qty") : sourceRows);
            EXPECT_EQ(everyRow(*target),
                      c.lands ? QString::fromLatin1(c.target) : targetRows + (c.footer ? "|Total 15" : ""));
        }
}

// Records r1..r5 and the footer rows Sum and Avg: rows dragged onto the
// grid's own title row are refused, with or without an Undo object, and no
// row leaves; onto a footer row they move above the footer rows, onto the
// last record above it.
TEST(ExGridRowRoles, RowsDraggedWithinTheGridLeaveNoneBehindOrLost)
{
    using namespace rowroles;
    const struct {
        const char* name;
        int first, last, onto;
        const char* rows;
    } cases[] = {
        {"r1 onto the title row", 1, 1, 0, "name|r1|r2|r3|r4|r5|Sum|Avg"},
        {"r1, r2 onto the title row", 1, 2, 0, "name|r1|r2|r3|r4|r5|Sum|Avg"},
        {"r1 onto Sum", 1, 1, 6, "name|r2|r3|r4|r5|r1|Sum|Avg"},
        {"r1 onto Avg", 1, 1, 7, "name|r2|r3|r4|r5|r1|Sum|Avg"},
        {"r1, r2 onto r5", 1, 2, 5, "name|r3|r4|r1|r2|r5|Sum|Avg"},
    };
    for (const bool stream : {false, true})
        for (const bool undo : {false, true})
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(c.name) + (stream ? ", cell stream" : ", text") + (undo ? ", with undo" : ""));
                QWidget window;
                window.resize(500, 400);
                auto* g = new TExStringGrid(&window);
                g->setGeometry(0, 0, 500, 400);
                g->SetColCount(1);
                g->SetRowCount(8);
                g->SetFixedCols(0);
                const char* texts[] = {"name", "r1", "r2", "r3", "r4", "r5", "Sum", "Avg"};
                for (int r = 0; r < 8; ++r)
                    g->SetCells(0, r, texts[r]);
                g->SetFixedFooters(2);
                TExGridUndoRedo history;
                if (undo)
                    g->SetUndoRedo(&history);
                draggingRows(*g, stream);
                g->DragDropSettings()->SetOleInsertRows(true);
                window.show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
                dragRows(*g, c.first, c.last, *g, c.onto);
                QStringList rows;
                for (int r = 0; r < g->RowCount(); ++r)
                    rows << g->Cells(0, r);
                EXPECT_EQ(rows.join('|'), c.rows);
                EXPECT_EQ(g->FixedFooters(), 2);
                g->SetUndoRedo(nullptr);
            }
}

// [a|4] [b|5] [c|6] under a title row, with the footer rows Sum and Avg or
// Total alone: a removal or clear naming a footer row changes nothing, a row
// put in past the last record stands above the footer rows, and the CSV
// holds the records alone.
TEST(ExGridRowRoles, RowCallsNamingAFooterRowLeaveTheFootersLast)
{
    using namespace rowroles;
    const std::vector<QStringList> records{{"id", "qty"}, {"a", "4"}, {"b", "5"}, {"c", "6"}};
    const struct {
        const char* name;
        std::vector<QStringList> footers;
        bool title;
        std::function<void(TExStringGrid&)> act;
        const char* rows; // every row after, shown again
    } cases[] = {
        {"RemoveRows(4, 1)", {{"Sum", "15"}, {"Avg", "5"}}, true, [](TExStringGrid& g) { g.RemoveRows(4, 1); },
         "id qty|a 4|b 5|c 6|Sum 15|Avg 5"},
        {"every record hidden, RemoveRows(FixedRows(), 1)", {{"Sum", "15"}, {"Avg", "5"}}, true,
         [](TExStringGrid& g) {
             g.HideRows(1, 3);
             g.RemoveRows(g.FixedRows(), 1);
         },
         "id qty|a 4|b 5|c 6|Sum 15|Avg 5"},
        {"filtered to nothing, RemoveRows(FixedRows(), 1)", {{"Total", "15"}}, true,
         [](TExStringGrid& g) {
             g.Filter()->ColumnFilter(1)->SetCondition(QStringLiteral("0"));
             g.SetFilterActive(true);
             g.RemoveRows(g.FixedRows(), 1);
         },
         "id qty|a 4|b 5|c 6|Total 15"},
        {"InsertRows(RowCount(), 1)", {{"Sum", "15"}, {"Avg", "5"}}, true,
         [](TExStringGrid& g) { g.InsertRows(g.RowCount(), 1); }, "id qty|a 4|b 5|c 6| |Sum 15|Avg 5"},
        {"InsertRows(RowCount() - 1, 1)", {{"Sum", "15"}, {"Avg", "5"}}, true,
         [](TExStringGrid& g) { g.InsertRows(g.RowCount() - 1, 1); }, "id qty|a 4|b 5|c 6| |Sum 15|Avg 5"},
        {"every record hidden, ClearRows(FixedRows(), 1)", {{"Total", "15"}}, true,
         [](TExStringGrid& g) {
             g.HideRows(1, 3);
             g.ClearRows(g.FixedRows(), 1);
         },
         "id qty|a 4|b 5|c 6|Total 15"},
        {"no title, every record hidden, ClearRows(FixedRows(), 1)", {{"Total", "15"}}, false,
         [](TExStringGrid& g) {
             g.HideRows(0, 2);
             g.ClearRows(g.FixedRows(), 1);
         },
         "a 4|b 5|c 6|Total 15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TExStringGrid g;
        std::vector<QStringList> rows(records.begin() + (c.title ? 0 : 1), records.end());
        rows.insert(rows.end(), c.footers.begin(), c.footers.end());
        setRows(g, rows);
        g.SetFixedRows(c.title ? 1 : 0);
        g.SetFixedFooters(int(c.footers.size()));
        c.act(g);
        EXPECT_EQ(everyRow(g), QString::fromLatin1(c.rows));
        EXPECT_EQ(g.FixedFooters(), int(c.footers.size()));
        const QString file = testsupport::TestFilePath(QStringLiteral("records.csv"));
        g.SetSaveFixedCells(false);
        g.SaveToCSV(file, false);
        QFile csv(file);
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
        EXPECT_FALSE(csv.readAll().contains(c.footers.front().front().toUtf8()));
    }
}

// [a|4] [b|5] [c|6] under a title row, over one or two footer rows, the
// current cell on c: rows hidden by hand, by the selection or by a filter
// leave it on the nearest record shown; with every record hidden there is no
// current record and the selection stands outside the cells (it parked on
// the footer row), and a typed or pasted text lands nowhere. Every record
// shown again, the current cell is on a record.
TEST(ExGridRowRoles, TheCurrentCellStaysOnARecordOrNowhere)
{
    using namespace rowroles;
    const struct {
        const char* name;
        std::function<void(TExStringGrid&)> hide;
        int row; // the current row after, -1: outside the cells
    } cases[] = {
        {"HideRows(1, 3)", [](TExStringGrid& g) { g.HideRows(1, 3); }, -1},
        {"HideRows(2, 3)", [](TExStringGrid& g) { g.HideRows(2, 3); }, 1},
        {"every record selected, HideSelectedRows",
         [](TExStringGrid& g) {
             g.SetSelection(TGridRect{0, 1, 1, 3});
             g.HideSelectedRows();
         },
         -1},
        {"a filter matching nothing",
         [](TExStringGrid& g) {
             g.Filter()->ColumnFilter(1)->SetCondition(QStringLiteral("0"));
             g.SetFilterActive(true);
         },
         -1},
        {"a filter matching a",
         [](TExStringGrid& g) {
             g.Filter()->ColumnFilter(1)->SetCondition(QStringLiteral("4"));
             g.SetFilterActive(true);
         },
         1},
    };
    for (const int footers : {0, 1, 2})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(footers) + " footer rows");
            TExStringGrid g;
            std::vector<QStringList> rows{{"id", "qty"}, {"a", "4"}, {"b", "5"}, {"c", "6"}};
            for (int k = 0; k < footers; ++k)
                rows.push_back({QStringLiteral("Total%1").arg(k), "15"});
            setRows(g, rows);
            g.SetFixedRows(1);
            g.SetFixedFooters(footers);
            editable(g);
            g.SetSelection(TGridRect{1, 3, 1, 3});
            c.hide(g);
            if (c.row < 0) {
                EXPECT_EQ(g.Row(), g.RowCount());
                EXPECT_EQ(g.Selection().Top, g.RowCount());
            } else {
                EXPECT_EQ(g.Row(), c.row);
            }
            platform::TClipboardWriter writer;
            writer.SetText(QStringLiteral("x"));
            writer.Commit();
            g.PasteFromClipboard();
            QTest::keyClick(&g, Qt::Key_Z);
            QTest::keyClick(&g, Qt::Key_Return);
            g.UnHideRowsAll();
            g.SetFilterActive(false);
            EXPECT_GE(g.Row(), 1);
            EXPECT_LT(g.Row(), 4);
            QStringList shown;
            for (int r = 0; r < g.RowCount(); ++r)
                shown << g.Cells(0, r) + '|' + g.Cells(1, r);
            QString want = QStringLiteral("id|qty a|4 b|5 c|6");
            for (int k = 0; k < footers; ++k)
                want += QStringLiteral(" Total%1|15").arg(k);
            // a filter matching a leaves a current: the paste and typing
            // write it
            if (c.row < 0) {
                EXPECT_EQ(shown.join(' '), want);
            }
        }
}

// A grid of three records [a|4] [b|5] [c|6] with no title or footer row:
// every row hidden leaves it without a crash (hiding by hand wrote row
// heights past the rows left) and with one empty row standing in for them
// (a grid keeps one row); every way of showing them again gives back the
// three rows, in their order, and no empty fourth row (it stayed, and a save
// wrote it as a record). The shown row removed while the others are hidden
// leaves the same empty row.
TEST(ExGridRowRoles, EveryRowOfAGridWithoutTitleOrFooterHiddenAndShownAgain)
{
    using namespace rowroles;
    const std::pair<const char*, std::function<void(TExStringGrid&)>> hides[] = {
        {"HideRows(0, 2)", [](TExStringGrid& g) { g.HideRows(0, 2); }},
        {"HideRow of each", [](TExStringGrid& g) { g.HideRow(2); g.HideRow(0); g.HideRow(1); }},
        {"HideRowsEx(0, 2)", [](TExStringGrid& g) { g.HideRowsEx(0, 2); }},
        {"every row selected, HideSelectedRows",
         [](TExStringGrid& g) {
             g.SetSelection(TGridRect{0, 0, 1, 2});
             g.HideSelectedRows();
         }},
        {"a filter matching nothing",
         [](TExStringGrid& g) {
             g.Filter()->ColumnFilter(1)->SetCondition(QStringLiteral("0"));
             g.SetFilterActive(true);
         }},
    };
    const std::pair<const char*, std::function<void(TExStringGrid&)>> shows[] = {
        {"UnHideRowsAll", [](TExStringGrid& g) { g.UnHideRowsAll(); }},
        {"UnHideRows(0, 2)", [](TExStringGrid& g) { g.UnHideRows(0, 2); }},
        {"UnHideRow of each", [](TExStringGrid& g) { g.UnHideRow(1); g.UnHideRow(0); g.UnHideRow(2); }},
        {"the filter off", [](TExStringGrid& g) { g.SetFilterActive(false); }},
    };
    for (const auto& [hideName, hide] : hides)
        for (const auto& [showName, show] : shows) {
            const bool filtered = hideName == std::string("a filter matching nothing");
            if (filtered != (showName == std::string("the filter off")) && showName != std::string("UnHideRowsAll"))
                continue;
            SCOPED_TRACE(std::string(hideName) + ", " + showName);
            TExStringGrid g;
            setRows(g, {{"a", "4"}, {"b", "5"}, {"c", "6"}});
            g.SetFixedRows(0);
            hide(g);
            EXPECT_EQ(g.NumHiddenRows(), 3);
            EXPECT_EQ(g.RowCount(), 1);
            show(g);
            g.SetFilterActive(false);
            EXPECT_EQ(rowsText(g, readShown), "[a|4] [b|5] [c|6]");
            const QString file = testsupport::TestFilePath(QStringLiteral("rows.csv"));
            g.SaveToCSV(file);
            QFile csv(file);
            ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
            EXPECT_EQ(QString::fromLatin1(csv.readAll()).trimmed().split(QStringLiteral("\r\n")).size(), 3);
        }
    // rows hidden, the row left shown removed, then the rest shown again
    TExStringGrid g;
    setRows(g, {{"a", "4"}, {"b", "5"}, {"c", "6"}});
    g.SetFixedRows(0);
    g.HideRows(0, 1);
    g.RemoveRows(0, 1);
    EXPECT_EQ(g.RowCount(), 1);
    g.UnHideRowsAll();
    EXPECT_EQ(rowsText(g, readShown), "[a|4] [b|5]");
    // a text typed into the empty row while every row is hidden makes it a
    // record, which stays
    g.HideRows(0, 1);
    g.SetCells(0, 0, QStringLiteral("z"));
    g.UnHideRowsAll();
    EXPECT_EQ(rowsText(g, readShown), "[a|4] [b|5] [z|]");
    // a load replaces the rows while every row is hidden: its own empty
    // last row is a row of the file, which a row hidden and shown keeps
    const QString file = testsupport::TestFilePath(QStringLiteral("two.csv"));
    TExStringGrid source;
    setRows(source, {{"x", "1"}, {"", ""}});
    source.SetFixedRows(0);
    source.SaveToCSV(file);
    g.HideRows(0, 2);
    g.LoadFromCSV(file);
    ASSERT_EQ(rowsText(g, readShown), "[x|1] [|]");
    g.HideRow(0);
    g.UnHideRow(0);
    EXPECT_EQ(rowsText(g, readShown), "[x|1] [|]");
}

// Every record of [a|4] [b|5] [c|6] hidden, with no footer row and with one:
// a column act then leaves the current cell outside the cells (it came back
// onto the title or the footer row), and every record shown again by hand
// while filtered puts it on a record under a fixed title row (the title row
// stayed no fixed row, the current cell on it).
TEST(ExGridRowRoles, TheCurrentCellStaysNowhereThroughColumnActsAndComesBackOnARecord)
{
    using namespace rowroles;
    const std::pair<const char*, std::function<void(TExStringGrid&)>> acts[] = {
        {"HideColumn(1)", [](TExStringGrid& g) { g.HideColumn(1); }},
        {"InsertCols(1, 1)", [](TExStringGrid& g) { g.InsertCols(1, 1); }},
        {"RemoveCols(1, 1)", [](TExStringGrid& g) { g.RemoveCols(1, 1); }},
        {"MergeCols(0, 1)", [](TExStringGrid& g) { g.MergeCols(0, 1, QStringLiteral(" ")); }},
    };
    for (const int footers : {0, 1})
        for (const Hiding& h : hidings)
            for (const auto& [name, act] : acts) {
                SCOPED_TRACE(std::string(name) + ", " + h.name + ", " + std::to_string(footers) + " footer rows");
                TExStringGrid g;
                std::vector<QStringList> rows{{"id", "qty"}, {"a", "4"}, {"b", "5"}, {"c", "6"}};
                if (footers)
                    rows.push_back({"Total", "15"});
                setRows(g, rows);
                g.SetColCount(3);
                g.SetFixedRows(1);
                g.SetFixedFooters(footers);
                g.SetSelection(TGridRect{1, 2, 1, 2});
                if (h.name == std::string("filtered out")) {
                    g.Filter()->ColumnFilter(0)->SetCondition(QStringLiteral("none"));
                    g.SetFilterActive(true);
                } else {
                    g.HideRows(1, 3);
                }
                act(g);
                EXPECT_EQ(g.Row(), g.RowCount());
                g.UnHideRowsAll();
                EXPECT_EQ(g.FixedRows(), 1);
                EXPECT_GE(g.Row(), 1);
                EXPECT_LT(g.Row(), 4);
                EXPECT_EQ(g.Cells(0, 0), "id");
            }
}

// Every record filtered out, shown again by hand, all but #1 removed, and
// the Delete key on #1: the key empties the only record, the filter hides it
// again, and the current cell stands outside the cells (the key's own rule
// put it on the title row).
TEST(ExGridRowRoles, TheDeleteKeyOnTheLastRecordLeavesNoCurrentRecordUnderAFilter)
{
    using namespace rowroles;
    TExStringGrid g;
    fill(g);
    editable(g);
    g.Filter()->ColumnFilter(0)->SetCondition(QStringLiteral("none"));
    g.SetFilterActive(true);
    g.UnHideRowsAll();
    g.RemoveRows(2, 5);
    g.Navigation()->SetAllowDeleteRow(true);
    servicestest::keyOnCell(g, 1, 1, Qt::Key_Delete);
    EXPECT_EQ(g.Row(), g.RowCount());
    EXPECT_EQ(g.Cells(0, 0), "id");
    g.SetFilterActive(false);
    EXPECT_EQ(g.Cells(0, 0), "id");
    EXPECT_EQ(g.FixedRows(), 1);
}

namespace rowroles {

// The title rows id|kind|sub|qty|note (and ID2|K2|S2|Q2|N2 for a second),
// the records 1|pump|a|4|x, 2|valve|b|5|y, 3|fan|c|6|z and the footer rows
// Total|||15| (and Avg|||5| for a second).
void titledGrid(TExStringGrid& g, int Titles, int Footers)
{
    const QStringList titles[] = {{"id", "kind", "sub", "qty", "note"}, {"ID2", "K2", "S2", "Q2", "N2"}};
    const QStringList records[] = {{"1", "pump", "a", "4", "x"}, {"2", "valve", "b", "5", "y"}, {"3", "fan", "c", "6", "z"}};
    const QStringList footers[] = {{"Total", "", "", "15", ""}, {"Avg", "", "", "5", ""}};
    g.SetColCount(5);
    g.SetRowCount(Titles + 3 + Footers);
    g.SetFixedCols(0);
    g.SetFixedRows(Titles);
    g.SetFixedFooters(Footers);
    std::vector<QStringList> rows(titles, titles + Titles);
    rows.insert(rows.end(), records, records + 3);
    rows.insert(rows.end(), footers, footers + Footers);
    for (int r = 0; r < g.RowCount(); ++r)
        for (int c = 0; c < 5; ++c)
            g.SetCells(c, r, rows[size_t(r)][c]);
    g.SetOptions(g.Options() | goEditing);
}

const char* const titleTexts[] = {"[id|kind|sub|qty|note]", "[ID2|K2|S2|Q2|N2]"};
const char* const recordTexts = "[1|pump|a|4|x] [2|valve|b|5|y] [3|fan|c|6|z]";
const char* const footerTexts[] = {"[Total|||15|]", "[Avg|||5|]"};

// The rows of titledGrid as they were given.
QString titledRows(int Titles, int Footers)
{
    QStringList rows;
    for (int t = 0; t < Titles; ++t)
        rows << titleTexts[t];
    rows << recordTexts;
    for (int f = 0; f < Footers; ++f)
        rows << footerTexts[f];
    return rows.join(' ');
}

} // namespace rowroles

// The records under one contracted node, the node row selected and hidden,
// then HideSelectedRows again: no record is left to hide, the title rows stay
// title rows (no crash), and shown again they head the grid through a sort.
TEST(ExGridRowRoles, HidingAContractedNodeTwiceLeavesTheTitleRows)
{
    using namespace rowroles;
    for (const int titles : {1, 2})
        for (const int footers : {0, 1}) {
            SCOPED_TRACE(std::to_string(titles) + " title rows, " + std::to_string(footers) + " footer rows");
            TExStringGrid g;
            TExGridUndoRedo history;
            g.SetUndoRedo(&history);
            titledGrid(g, titles, footers);
            g.AddNode(titles, 3);
            g.ContractAll();
            g.SetSelection(TGridRect{0, titles, 4, titles});
            g.HideSelectedRows();
            g.HideSelectedRows();
            EXPECT_EQ(g.RowCount(), titles + footers);
            g.ExpandAll();
            g.UnHideRowsAll();
            EXPECT_EQ(g.FixedRows(), titles);
            g.RemoveAllNodes();
            g.Sort(0, sdDescending);
            EXPECT_EQ(rowsText(g, readShown), titledRows(titles, 0).replace(recordTexts, "[3|fan|c|6|z] [2|valve|b|5|y] [1|pump|a|4|x]") +
                                        (footers ? " [Total|||15|]" : ""));
            g.SetUndoRedo(nullptr);
        }
}

// Every record removed: the title row stays the title row, a row added after
// stands below it as a record, and a sort leaves it first.
TEST(ExGridRowRoles, RemovingEveryRecordLeavesTheTitleRow)
{
    using namespace rowroles;
    const std::pair<const char*, std::function<void(TExStringGrid&)>> removals[] = {
        {"RemoveSelectedRows over every record",
         [](TExStringGrid& g) {
             g.SetSelection(TGridRect{0, 1, 4, 3});
             g.RemoveSelectedRows();
         }},
        {"RemoveRows(1, 3)", [](TExStringGrid& g) { g.RemoveRows(1, 3); }},
    };
    for (const auto& [name, remove] : removals) {
        SCOPED_TRACE(name);
        TExStringGrid g;
        TExGridUndoRedo history;
        g.SetUndoRedo(&history);
        titledGrid(g, 1, 0);
        remove(g);
        EXPECT_EQ(rowsText(g, readShown), "[id|kind|sub|qty|note]");
        // no record is left to remove
        g.RemoveSelectedRows();
        EXPECT_EQ(rowsText(g, readShown), "[id|kind|sub|qty|note]");
        g.AddRow();
        g.SetCells(0, g.RowCount() - 1, QStringLiteral("9"));
        g.SetCells(1, g.RowCount() - 1, QStringLiteral("aaa"));
        g.Sort(0, sdDescending);
        EXPECT_EQ(g.FixedRows(), 1);
        EXPECT_EQ(rowsText(g, readShown), "[id|kind|sub|qty|note] [9|aaa|||]");
        g.SetUndoRedo(nullptr);
    }
}

namespace rowroles {

// Every row, hidden ones shown again and the filter off.
QString everyRowShown(TExStringGrid& g)
{
    g.UnHideRowsAll();
    g.SetFilterActive(false);
    return rowsText(g, readShown);
}

const Hiding hidingsOfTitled[] = {
    {"hidden by hand", [](TExStringGrid& g) { g.HideRows(g.FixedRows(), g.FixedRows() + 2); }},
    {"filtered out",
     [](TExStringGrid& g) {
         g.Filter()->ColumnFilter(3)->SetCondition(QStringLiteral("0"));
         g.SetFilterActive(true);
     }},
};

} // namespace rowroles

// Every record hidden under one or two title rows, with no footer row (the
// title rows then stand as one fixed row fewer) or with one or two: the
// fills, clears, numbering and removals of the records and the text given
// as the selection find no record and leave the title and footer rows as
// they were. A text given for a footer row goes into a record put in before
// the footer rows.
TEST(ExGridRowRoles, RecordActsFindNoRecordWhileEveryRecordIsHidden)
{
    using namespace rowroles;
    const std::pair<const char*, std::function<void(TExStringGrid&)>> acts[] = {
        {"TextFill(false, z)", [](TExStringGrid& g) { g.TextFill(false, QStringLiteral("z")); }},
        {"LinearFill(false)", [](TExStringGrid& g) { g.LinearFill(false); }},
        {"RandomFill(false, 10)", [](TExStringGrid& g) { g.RandomFill(false, 10); }},
        {"FormatFill(false, %d)", [](TExStringGrid& g) { g.FormatFill(false, QStringLiteral("%d")); }},
        {"ClearNormalCells", [](TExStringGrid& g) { g.ClearNormalCells(); }},
        {"ClearNormalRows(FixedRows(), 1)", [](TExStringGrid& g) { g.ClearNormalRows(g.FixedRows(), 1); }},
        {"ClearNormalCols(1, 2)", [](TExStringGrid& g) { g.ClearNormalCols(1, 2); }},
        {"AutoNumberRow(FixedRows())", [](TExStringGrid& g) { g.AutoNumberRow(g.FixedRows()); }},
        {"RemoveRows(FixedRows(), 1)", [](TExStringGrid& g) { g.RemoveRows(g.FixedRows(), 1); }},
        {"RemoveRowsEx(FixedRows(), 1)", [](TExStringGrid& g) { g.RemoveRowsEx(g.FixedRows(), 1); }},
    };
    for (const int titles : {1, 2})
        for (const int footers : {0, 1, 2})
            for (const Hiding& h : hidingsOfTitled)
                for (const auto& [name, act] : acts) {
                    SCOPED_TRACE(std::string(name) + ", " + h.name + ", " + std::to_string(titles) + " title rows, " +
                                 std::to_string(footers) + " footer rows");
                    TExStringGrid g;
                    TExGridUndoRedo history;
                    g.SetUndoRedo(&history);
                    titledGrid(g, titles, footers);
                    h.hide(g);
                    g.SetSelection(TGridRect{1, g.FixedRows(), 1, g.FixedRows()});
                    act(g);
                    EXPECT_EQ(everyRowShown(g), titledRows(titles, footers));
                    g.SetUndoRedo(nullptr);
                }
    for (const int titles : {1, 2})
        for (const int footers : {0, 1, 2})
            for (const Hiding& h : hidingsOfTitled) {
                SCOPED_TRACE(std::string("SetSelectionAsText(s1\\ts2), ") + h.name + ", " + std::to_string(titles) +
                             " title rows, " + std::to_string(footers) + " footer rows");
                TExStringGrid g;
                titledGrid(g, titles, footers);
                h.hide(g);
                g.SetSelection(TGridRect{1, g.FixedRows(), 1, g.FixedRows()});
                g.SetSelectionAsText(QStringLiteral("s1\ts2"));
                EXPECT_EQ(everyRowShown(g), footers ? titledRows(titles, footers).replace("[Total", "[|s1|s2||] [Total")
                                                    : titledRows(titles, 0));
            }
}

// One or two title rows, the footer rows holding texts over both columns,
// the records shown or every one hidden (two title rows then stand as one
// fixed row): MergeCols joins the records' texts alone.
TEST(ExGridRowRoles, MergeColsJoinsTheRecordsAloneWhateverIsHidden)
{
    using namespace rowroles;
    std::vector<Hiding> hidings{{"every record shown", [](TExStringGrid&) {}}};
    hidings.insert(hidings.end(), std::begin(hidingsOfTitled), std::end(hidingsOfTitled));
    const char* const joinedTitles[] = {"[id|kind|qty|note]", "[ID2|K2|Q2|N2]"};
    const char* const joinedFooters[] = {"[Total|F1|15|]", "[Avg|F1|5|]"};
    for (const int titles : {1, 2})
        for (const int footers : {0, 2})
            for (const Hiding& h : hidings) {
                SCOPED_TRACE(std::string(h.name) + ", " + std::to_string(titles) + " title rows, " +
                             std::to_string(footers) + " footer rows");
                TExStringGrid g;
                titledGrid(g, titles, footers);
                for (int f = 0; f < footers; ++f) {
                    g.SetCells(1, titles + 3 + f, QStringLiteral("F1"));
                    g.SetCells(2, titles + 3 + f, QStringLiteral("F2"));
                }
                h.hide(g);
                g.MergeCols(1, 2, QStringLiteral(" "));
                QStringList rows(joinedTitles, joinedTitles + titles);
                rows << QStringLiteral("[1|pump a|4|x] [2|valve b|5|y] [3|fan c|6|z]");
                rows << QStringList(joinedFooters, joinedFooters + footers);
                EXPECT_EQ(everyRowShown(g), rows.join(' '));
            }
}

// Records shown and the footer rows Total and Avg: the normal rows end at
// the last record, so a clear or numbering naming a footer row leaves it.
TEST(ExGridRowRoles, NormalRowActsNamingAFooterRowLeaveIt)
{
    using namespace rowroles;
    const std::pair<const char*, std::function<void(TExStringGrid&)>> acts[] = {
        {"ClearNormalRows(4, 1)", [](TExStringGrid& g) { g.ClearNormalRows(4, 1); }},
        {"ClearNormalRows(3, 3)", [](TExStringGrid& g) { g.ClearNormalRows(3, 3); }},
        {"AutoNumberRow(5)", [](TExStringGrid& g) { g.AutoNumberRow(5); }},
    };
    const char* const after[] = {
        "[id|kind|sub|qty|note] [1|pump|a|4|x] [2|valve|b|5|y] [3|fan|c|6|z] [Total|||15|] [Avg|||5|]",
        "[id|kind|sub|qty|note] [1|pump|a|4|x] [2|valve|b|5|y] [||||] [Total|||15|] [Avg|||5|]",
        "[id|kind|sub|qty|note] [1|pump|a|4|x] [2|valve|b|5|y] [3|fan|c|6|z] [Total|||15|] [Avg|||5|]",
    };
    for (size_t i = 0; i < std::size(acts); ++i) {
        SCOPED_TRACE(acts[i].first);
        TExStringGrid g;
        titledGrid(g, 1, 2);
        acts[i].second(g);
        EXPECT_EQ(rowsText(g, readShown), after[i]);
    }
}

// The grid saved while every record is hidden and loaded back holds its
// title row alone: a row added after stands below it as a record.
TEST(ExGridRowRoles, AGridSavedWithEveryRecordHiddenLoadsBackItsTitleRow)
{
    using namespace rowroles;
    TExStringGrid g;
    titledGrid(g, 1, 0);
    g.HideRows(1, 3);
    const QString file = testsupport::TestFilePath(QStringLiteral("self.csv"));
    g.SaveToCSV(file);
    g.LoadFromCSV(file);
    EXPECT_EQ(rowsText(g, readShown), "[id|kind|sub|qty|note]");
    g.AddRow();
    EXPECT_EQ(g.FixedRows(), 1);
    g.SetCells(0, 1, QStringLiteral("9"));
    g.Sort(0, sdDescending);
    EXPECT_EQ(rowsText(g, readShown), "[id|kind|sub|qty|note] [9||||]");
}

// One title row, the records and the footer rows Total and Avg, shown or
// every record hidden: a move or swap naming the title row or a footer row
// is refused, so that the title row stays first and the footer rows keep
// their order; two records still trade places.
TEST(ExGridRowRoles, OnlyRecordsTradePlaces)
{
    using namespace rowroles;
    const struct {
        const char* name;
        bool hidden;
        std::function<void(TExStringGrid&)> act;
        const char* rows; // when it is no refusal
    } cases[] = {
        {"SwapRows(0, 1)", false, [](TExStringGrid& g) { g.SwapRows(0, 1); }, nullptr},
        {"MoveRow(0, 2)", false, [](TExStringGrid& g) { g.MoveRow(0, 2); }, nullptr},
        {"MoveRow(2, 0)", false, [](TExStringGrid& g) { g.MoveRow(2, 0); }, nullptr},
        {"MoveRows(0, 3, 1)", false, [](TExStringGrid& g) { g.MoveRows(0, 3, 1); }, nullptr},
        {"MoveRows(2, 0, 1)", false, [](TExStringGrid& g) { g.MoveRows(2, 0, 1); }, nullptr},
        {"MoveRow(4, 5)", false, [](TExStringGrid& g) { g.MoveRow(4, 5); }, nullptr},
        {"SwapRows(4, 5)", false, [](TExStringGrid& g) { g.SwapRows(4, 5); }, nullptr},
        {"SwapRows(1, 4)", false, [](TExStringGrid& g) { g.SwapRows(1, 4); }, nullptr},
        {"every record hidden, MoveRow(FixedRows(), RowCount() - 1)", true,
         [](TExStringGrid& g) { g.MoveRow(g.FixedRows(), g.RowCount() - 1); }, nullptr},
        {"every record hidden, SwapRows(FixedRows(), RowCount() - 1)", true,
         [](TExStringGrid& g) { g.SwapRows(g.FixedRows(), g.RowCount() - 1); }, nullptr},
        {"SwapRows(1, 3)", false, [](TExStringGrid& g) { g.SwapRows(1, 3); },
         "[id|kind|sub|qty|note] [3|fan|c|6|z] [2|valve|b|5|y] [1|pump|a|4|x] [Total|||15|] [Avg|||5|]"},
        {"MoveRow(3, 1)", false, [](TExStringGrid& g) { g.MoveRow(3, 1); },
         "[id|kind|sub|qty|note] [3|fan|c|6|z] [1|pump|a|4|x] [2|valve|b|5|y] [Total|||15|] [Avg|||5|]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TExStringGrid g;
        titledGrid(g, 1, 2);
        if (c.hidden)
            g.HideRows(1, 3);
        c.act(g);
        EXPECT_EQ(everyRowShown(g), c.rows ? QString::fromLatin1(c.rows) : titledRows(1, 2));
    }
}

// Column 0 read-only, by the edit check or by the cells' own flag: replacing
// 1 by R, as the user's find-and-replace does, leaves the ids and writes the
// other cells.
TEST(ExGridRowRoles, AReplaceKeepsTheCellsTheEditCheckRefuses)
{
    using namespace rowroles;
    const std::pair<const char*, std::function<void(TExStringGrid&)>> readOnly[] = {
        {"OnCanEditCell",
         [](TExStringGrid& g) {
             g.OnCanEditCell = [](TObject*, int, int ACol, bool& CanEdit) { CanEdit = CanEdit && ACol != 0; };
         }},
        {"the cells' ReadOnly flag",
         [](TExStringGrid& g) {
             for (int r = 1; r < g.RowCount(); ++r)
                 g.CellProperties(0, r)->SetReadOnly(true);
         }},
    };
    for (const auto& [how, makeReadOnly] : readOnly) {
        SCOPED_TRACE(how);
        TExStringGrid g;
        titledGrid(g, 1, 0);
        g.SetCells(4, 2, QStringLiteral("y1"));
        makeReadOnly(g);
        EXPECT_EQ(g.Replace(QStringLiteral("1"), QStringLiteral("R"), {}), 1);
        EXPECT_EQ(rowsText(g, readShown), "[id|kind|sub|qty|note] [1|pump|a|4|x] [2|valve|b|5|yR] [3|fan|c|6|z]");
    }
}

// A whole grid copied (one or two title rows over [n1|x1] [n2|x2]) and pasted
// whole into a grid with one or two title rows, as text and in the cell
// format. The grid's own copy knows its title lines: they land on no row,
// its records land on the first records, and the grid's title rows keep
// their texts however many the copy had. The same text from another program
// carries no count: it is laid row for row from the title rows, its first
// line the copy's own title; a later line meeting a title row must be that
// title's own (or empty), else the paste is refused whole and nothing
// changes; a second title line meeting a grid with one title row cannot be
// told from a record and lands as one.
TEST(ExGridRowRoles, AWholeGridPasteLandsEveryRecordOrIsRefusedWhole)
{
    using namespace rowroles;
    const struct {
        int sourceTitles;
        int targetTitles;
        const char* rows;      // the grid's own copy
        const char* textRows;  // its text alone; nullptr: refused, the grid as it was and no step of the history
        bool otherTitle = false; // the copy's first title line says something else
    } cases[] = {
        {1, 1, "[id|kind|sub|qty|note] [n1|x1|a|4|x] [n2|x2|b|5|y] [3|fan|c|6|z]",
         "[id|kind|sub|qty|note] [n1|x1|a|4|x] [n2|x2|b|5|y] [3|fan|c|6|z]"},
        {1, 1, "[id|kind|sub|qty|note] [n1|x1|a|4|x] [n2|x2|b|5|y] [3|fan|c|6|z]",
         "[id|kind|sub|qty|note] [n1|x1|a|4|x] [n2|x2|b|5|y] [3|fan|c|6|z]", true},
        {2, 2, "[id|kind|sub|qty|note] [ID2|K2|S2|Q2|N2] [n1|x1|a|4|x] [n2|x2|b|5|y] [3|fan|c|6|z]",
         "[id|kind|sub|qty|note] [ID2|K2|S2|Q2|N2] [n1|x1|a|4|x] [n2|x2|b|5|y] [3|fan|c|6|z]"},
        {1, 2, "[id|kind|sub|qty|note] [ID2|K2|S2|Q2|N2] [n1|x1|a|4|x] [n2|x2|b|5|y] [3|fan|c|6|z]", nullptr},
        {2, 1, "[id|kind|sub|qty|note] [n1|x1|a|4|x] [n2|x2|b|5|y] [3|fan|c|6|z]",
         "[id|kind|sub|qty|note] [ID2|K2|a|4|x] [n1|x1|b|5|y] [n2|x2|c|6|z]"},
    };
    const QStringList titles[] = {{"id", "kind"}, {"ID2", "K2"}};
    for (const bool formatted : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.sourceTitles) + " title rows copied onto " + std::to_string(c.targetTitles)
                         + (formatted ? ", cell format" : ", text"));
            TExStringGrid source;
            source.SetColCount(2);
            source.SetRowCount(c.sourceTitles + 2);
            source.SetFixedCols(0);
            source.SetFixedRows(c.sourceTitles);
            std::vector<QStringList> rows(titles, titles + c.sourceTitles);
            if (c.otherTitle)
                rows[0] = {"Name", "Wert"};
            rows.push_back({"n1", "x1"});
            rows.push_back({"n2", "x2"});
            for (int r = 0; r < source.RowCount(); ++r)
                for (int col = 0; col < 2; ++col)
                    source.SetCells(col, r, rows[size_t(r)][col]);
            source.Navigation()->SetAllowFmtClipboard(formatted);
            source.CopyToClipBoard();
            TExStringGrid g;
            titledGrid(g, c.targetTitles, 0);
            g.Navigation()->SetAllowFmtClipboard(formatted);
            TExGridUndoRedo history;
            g.SetUndoRedo(&history);
            g.PasteFromClipboard();
            EXPECT_EQ(rowsText(g, readShown), c.rows);
            history.Undo();
            EXPECT_EQ(rowsText(g, readShown), titledRows(c.targetTitles, 0));
            if (formatted)
                continue;
            platform::TClipboardWriter writer;
            writer.SetText(platform::ClipboardText());
            writer.Commit();
            g.PasteFromClipboard();
            if (c.textRows) {
                EXPECT_EQ(rowsText(g, readShown), c.textRows);
                history.Undo();
            } else {
                EXPECT_FALSE(history.CanUndo());
            }
            EXPECT_EQ(rowsText(g, readShown), titledRows(c.targetTitles, 0));
            g.SetUndoRedo(nullptr);
        }
}

namespace rowroles {

// [n1|x1] [n2|x2] under Titles title rows and over Footers footer rows
// [S1|9] [S2|8], two columns.
void copiedGrid(TExStringGrid& g, int Titles, int Footers)
{
    const QStringList titles[] = {{"id", "kind"}, {"ID2", "K2"}};
    const QStringList footers[] = {{"S1", "9"}, {"S2", "8"}};
    std::vector<QStringList> rows(titles, titles + Titles);
    rows.push_back({"n1", "x1"});
    rows.push_back({"n2", "x2"});
    rows.insert(rows.end(), footers, footers + Footers);
    g.SetColCount(2);
    g.SetRowCount(int(rows.size()));
    g.SetFixedCols(0);
    g.SetFixedRows(Titles);
    g.SetFixedFooters(Footers);
    for (int r = 0; r < g.RowCount(); ++r)
        for (int c = 0; c < 2; ++c)
            g.SetCells(c, r, rows[size_t(r)][c]);
}

// Ctrl+V on the first record, the key's text the control character a
// keyboard gives with Ctrl held.
void ctrlVOnFirstRecord(TExStringGrid& g)
{
    editable(g);
    servicestest::focusCell(g, 0, g.FixedRows());
    QWindow* window = g.window()->windowHandle();
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        testsupport::SendKeyEvent(window, type, Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
    QApplication::processEvents();
}

// The ways a whole-grid copy is pasted back: PasteFromClipboard at the save
// start, Ctrl+V on the first record (with and without the smart clipboard).
struct PasteRoute {
    const char* name;
    std::function<void(TExStringGrid&)> paste;
};
const PasteRoute wholePasteRoutes[] = {
    {"PasteFromClipboard", [](TExStringGrid& g) { g.PasteFromClipboard(); }},
    {"Ctrl+V on the first record", ctrlVOnFirstRecord},
    {"Ctrl+V on the first record, smart",
     [](TExStringGrid& g) {
         g.Navigation()->SetAllowSmartClipboard(true);
         ctrlVOnFirstRecord(g);
     }},
};

} // namespace rowroles

// [1|pump..] [2|valve..] [3|fan..] over one or two footer rows (Total, Avg):
// the whole grid copied and pasted back by every route and format leaves it
// as it was (the footer lines of the copy meet the footer rows, no footer
// comes twice); a whole grid of another shape ([n1|x1] [n2|x2] under one or
// two title rows, over none, one or two footer rows [S1|9] [S2|8]) lays only
// its records on the first records: the grid's title and footer rows keep
// their texts and places, whichever has more of them.
TEST(ExGridRowRoles, AWholeGridCopyPastedLaysOnlyItsRecordsOnRecords)
{
    using namespace rowroles;
    const char* const other = "[n1|x1|a|4|x] [n2|x2|b|5|y] [3|fan|c|6|z]";
    for (const bool formatted : {false, true})
        for (const PasteRoute& route : wholePasteRoutes)
            for (const int titles : {1, 2})
                for (const int footers : {1, 2}) {
                    const std::string at = std::string(route.name) + (formatted ? ", cell format, " : ", text, ")
                                           + std::to_string(titles) + " title and " + std::to_string(footers)
                                           + " footer rows";
                    TExStringGrid g;
                    titledGrid(g, titles, footers);
                    g.Navigation()->SetAllowFmtClipboard(formatted);
                    TExGridUndoRedo history;
                    g.SetUndoRedo(&history);
                    g.CopyToClipBoard();
                    route.paste(g);
                    EXPECT_EQ(rowsText(g, readShown), titledRows(titles, footers)) << at << ", its own copy";
                    for (const int copyTitles : {1, 2})
                        for (const int copyFooters : {0, 1, 2}) {
                            const std::string from = at + ", a copy of " + std::to_string(copyTitles) + " title and "
                                                     + std::to_string(copyFooters) + " footer rows";
                            TExStringGrid source;
                            copiedGrid(source, copyTitles, copyFooters);
                            source.Navigation()->SetAllowFmtClipboard(formatted);
                            source.CopyToClipBoard();
                            route.paste(g);
                            QString expected = titledRows(titles, footers);
                            expected.replace(recordTexts, other);
                            EXPECT_EQ(rowsText(g, readShown), expected) << from;
                            EXPECT_EQ(g.FixedFooters(), footers) << from;
                            while (history.CanUndo())
                                history.Undo();
                            EXPECT_EQ(rowsText(g, readShown), titledRows(titles, footers)) << from;
                        }
                    g.SetUndoRedo(nullptr);
                }
}

// The footer the grid calculates (the last row, its total the sum of qty):
// a copy of the whole grid pasted back leaves one footer, the total over the
// records alone.
TEST(ExGridRowRoles, AWholeGridCopyPastedKeepsOneCalculatedFooter)
{
    using namespace rowroles;
    for (const bool formatted : {false, true})
        for (const PasteRoute& route : wholePasteRoutes) {
            SCOPED_TRACE(std::string(route.name) + (formatted ? ", cell format" : ", text"));
            TExStringGrid g;
            titledGrid(g, 1, 0);
            g.SetRowCount(g.RowCount() + 1);
            g.FloatingFooter()->SetVisible(true);
            g.FloatingFooter()->SetColumnCalc(3, acSUM);
            g.CalcFooter(-1);
            const QString before = rowsText(g, readShown);
            ASSERT_TRUE(before.endsWith("[3|fan|c|6|z] [|||15.00|]")) << before.toStdString();
            g.Navigation()->SetAllowFmtClipboard(formatted);
            g.CopyToClipBoard();
            route.paste(g);
            g.CalcFooter(-1);
            EXPECT_EQ(rowsText(g, readShown), before);
        }
}

// [a|4] [b|5] [c|6] under a title row, over one or two footer rows, the
// current cell on c: a whole load of one record [x|1] leaves the current
// cell on x, not on the last row the fewer rows left it on (a footer row),
// from every file kind that loads a whole grid.
TEST(ExGridRowRoles, ALoadOfFewerRecordsLeavesTheCurrentCellOnARecord)
{
    using namespace rowroles;
    const std::pair<const char*, std::function<void(TExStringGrid&, const QString&)>> kinds[] = {
        {"CSV", [](TExStringGrid& g, const QString& f) { g.SaveToCSV(f); }},
        {"binary file", [](TExStringGrid& g, const QString& f) { g.SaveToBinFile(f); }},
    };
    const std::function<void(TExStringGrid&, const QString&)> loads[] = {
        [](TExStringGrid& g, const QString& f) { g.LoadFromCSV(f); },
        [](TExStringGrid& g, const QString& f) { g.LoadFromBinFile(f); },
    };
    for (const int footers : {1, 2})
        for (size_t k = 0; k < std::size(kinds); ++k) {
            SCOPED_TRACE(std::string(kinds[k].first) + ", " + std::to_string(footers) + " footer rows");
            const QString file = testsupport::TestFilePath(QStringLiteral("one.file"));
            TExStringGrid source;
            setRows(source, {{"id", "qty"}, {"x", "1"}});
            source.SetFixedRows(1);
            kinds[k].second(source, file);
            TExStringGrid g;
            std::vector<QStringList> rows{{"id", "qty"}, {"a", "4"}, {"b", "5"}, {"c", "6"}};
            for (int f = 0; f < footers; ++f)
                rows.push_back({QStringLiteral("Total%1").arg(f), "15"});
            setRows(g, rows);
            g.SetFixedRows(1);
            g.SetFixedFooters(footers);
            g.SetSelection(TGridRect{1, 3, 1, 3});
            loads[k](g, file);
            ASSERT_EQ(g.RowCount(), 2 + footers);
            EXPECT_EQ(g.Cells(0, 1), "x");
            EXPECT_EQ(g.Row(), 1);
        }
}

// A whole grid with label columns (a fixed column left, a fixed column
// right, or both) copied with CopyToClipBoard and pasted, by every route and
// in both formats, on the first record's first value of a grid of the same
// shape: every value lands in its own column and the labels of the grid
// pasted into keep their texts (the copy's labels land nowhere).
TEST(ExGridRowRoles, AWholeCopyWithLabelColumnsPastesEachValueInItsColumn)
{
    const struct {
        int left;
        int right;
    } shapes[] = {{1, 0}, {0, 1}, {1, 1}, {2, 0}};
    const struct {
        const char* name;
        std::function<void(TExStringGrid&)> paste;
    } routes[] = {
        {"PasteFromClipboard", [](TExStringGrid& g) { g.PasteFromClipboard(); }},
        {"Ctrl+V",
         [](TExStringGrid& g) {
             QWindow* window = g.window()->windowHandle();
             for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                 testsupport::SendKeyEvent(window, type, Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
             QApplication::processEvents();
         }},
    };
    // [L|id|qty|R] under a title row: labels L<row>, R<row>, values of Prefix
    const auto shaped = [](TExStringGrid& g, int Left, int Right, const char* Prefix) {
        g.SetColCount(Left + 2 + Right);
        g.SetRowCount(3);
        g.SetFixedRows(1);
        g.SetFixedCols(Left);
        g.SetFixedRightCols(Right);
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < Left; ++c)
                g.SetCells(c, r, QStringLiteral("L%1").arg(r));
            for (int c = 0; c < 2; ++c)
                g.SetCells(Left + c, r, r ? QStringLiteral("%1%2.%3").arg(QLatin1String(Prefix)).arg(c).arg(r)
                                          : QStringLiteral("T%1").arg(c));
            for (int c = 0; c < Right; ++c)
                g.SetCells(Left + 2 + c, r, QStringLiteral("R%1").arg(r));
        }
    };
    for (const bool formatted : {false, true})
        for (const auto& shape : shapes)
            for (const auto& route : routes) {
                const std::string at = std::string(route.name) + (formatted ? ", cell format, " : ", text, ")
                                       + std::to_string(shape.left) + " left and " + std::to_string(shape.right)
                                       + " right label columns";
                TExStringGrid source;
                shaped(source, shape.left, shape.right, "v");
                source.Navigation()->SetAllowFmtClipboard(formatted);
                source.CopyToClipBoard();
                TExStringGrid expected;
                shaped(expected, shape.left, shape.right, "v");
                TExStringGrid g;
                shaped(g, shape.left, shape.right, "w");
                rowroles::editable(g);
                g.Navigation()->SetAllowFmtClipboard(formatted);
                servicestest::focusCell(g, shape.left, 1);
                route.paste(g);
                EXPECT_EQ(rowsText(g, readShown), rowsText(expected, readShown)) << at;
            }
}
