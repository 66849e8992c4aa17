// Rows hidden, marked, moved, removed and inserted on a grouped grid, each as
// a user met it going wrong: a group holds exactly its records, a record keeps
// its own value through Group and UnGroup, marks stay on the records marked,
// and header rows are never records.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "tests/grid/services/ServicesTestGrid.h"
#include "tests/grid/services/grouping/GroupedGridLookups.h"
#include "tests/support/KeyPresses.h"

#include <gtest/gtest.h>

#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <functional>
#include <vector>
#include <map>

namespace groupedrows {

using namespace groupedlookups;

// id|kind|sub|qty|note under one fixed row; grouped by kind the grid reads
// A: #1 #3 #6 | B: #5 #2 | C: #4.
const QStringList Captions{"id", "kind", "sub", "qty", "note"};
const std::map<QString, QStringList> Records{{"#1", {"A", "p", "10", "n1"}}, {"#2", {"B", "q", "20", "n2"}},
                                             {"#3", {"A", "q", "30", "n3"}}, {"#4", {"C", "p", "40", "n4"}},
                                             {"#5", {"B", "p", "50", "n5"}}, {"#6", {"A", "r", "60", "n6"}}};

void fill(TExStringGrid& g)
{
    g.SetColCount(5);
    g.SetFixedCols(0);
    g.SetRowCount(7);
    g.SetFixedRows(1);
    for (int c = 0; c < 5; ++c)
        g.SetCells(c, 0, Captions[c]);
    int r = 1;
    for (const auto& [id, fields] : Records) {
        g.SetCells(0, r, id);
        for (int c = 0; c < 4; ++c)
            g.SetCells(c + 1, r, fields[c]);
        ++r;
    }
}

int realOf(TExStringGrid& g, const QString& id) { return g.DisplayToRealRow(rowOf(g, id)); }

// The shown rows: a header as H1:text (its text and what a count wrote beside
// it), a summary row as S, a record by its id, a row without one as "new".
QString outline(TExStringGrid& g)
{
    QStringList rows;
    for (int r = g.FixedRows(); r < g.RowCount(); ++r) {
        if (g.IsSummary(r)) {
            rows << "S";
        } else if (g.IsNode(r)) {
            QStringList texts;
            for (int c = 1; c < g.ColCount(); ++c)
                if (!g.Cells(c, r).isEmpty())
                    texts << g.Cells(c, r);
            rows << QString("H%1:%2").arg(g.GetNodeLevel(r)).arg(texts.join(','));
        } else {
            rows << (g.Cells(0, r).isEmpty() ? QString("new") : g.Cells(0, r));
        }
    }
    return rows.join(' ');
}

// Every record of the ungrouped grid, every row shown, as id:kind.
QString kinds(TExStringGrid& g)
{
    g.UnHideRowsAll();
    QStringList texts;
    for (int r = g.FixedRows(); r < g.RowCount(); ++r)
        texts << g.Cells(0, r) + ":" + g.Cells(colOf(g, "kind"), r);
    texts.sort();
    return texts.join(' ');
}

const QString ownKinds = "#1:A #2:B #3:A #4:C #5:B #6:A";

void focusAt(TExStringGrid& g, int row) { servicestest::focusCell(g, 1, row); }

void key(TExStringGrid& g, int row, Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
{
    servicestest::keyOnCell(g, 1, row, Key, Modifiers);
}

// Text typed at the end of a cell: F2, End, the text, Enter.
void typeAtEnd(TExStringGrid& g, int col, int row, const char* text)
{
    g.SetOptions(g.Options() | goEditing);
    focusAt(g, row);
    g.SetCol(col);
    testsupport::TypeKey(g, Qt::Key_F2);
    testsupport::TypeKey(g, Qt::Key_End);
    testsupport::TypeText(g, text);
    testsupport::TypeKey(g, Qt::Key_Return);
    QApplication::processEvents();
}

} // namespace groupedrows

// A record hidden before the grouping lies in no group, whatever contracted
// group its place is in: showing every hidden row brings it into the group of
// its own value, and UnGroup gives each record its own value; a group shows
// and counts its records. Moving a record by Ctrl+Up or Ctrl+Down takes it
// out of its group into the group of its new place, as a drop does; a place
// after a summary row lies in no group, and the move is refused. The Delete
// key leaves a header as RemoveRows does (it is no record) and takes a group
// it empties with its header, and with a filter on since before the grouping
// it takes the current record only; the Insert key's row joins the group
// above, which opens to show it. Ctrl+Up and Ctrl+Down on rows selected with
// a header among them move nothing.
TEST(ExGridGrouping, RowActsKeepEachRecordInItsOwnGroup)
{
    using namespace groupedrows;
    using Act = std::function<void(TExStringGrid&)>;
    const auto hideThenContract = [](const char* id) {
        return [=](TExStringGrid& g) {
            g.HideRow(realOf(g, id));
            g.Group(1);
            g.ContractAll();
            g.UnHideRowsAll();
        };
    };
    const struct {
        const char* name;
        Act act;             // on the ungrouped grid
        const char* shown;   // the outline afterwards
        const char* ungroup; // every record's kind after UnGroup
    } cases[] = {
        {"HideRow(#2), Group, ContractAll, UnHideRowsAll", hideThenContract("#2"), "H1:A H1:B H1:C", nullptr},
        // #4 alone of its kind: no group C stood to be contracted, and #4
        // shows in a group of its own
        {"HideRow(#4), Group, ContractAll, UnHideRowsAll", hideThenContract("#4"), "H1:A H1:B H1:C #4", nullptr},
        {"HideRow(#5), Group, ContractAll, UnHideRowsAll", hideThenContract("#5"), "H1:A H1:B H1:C", nullptr},
        {"HideRow(#6), Group, ContractAll, UnHideRowsAll", hideThenContract("#6"), "H1:A H1:B H1:C", nullptr},
        {"HideRow(#3), HideRow(#2), Group, ContractAll, UnHideRowsAll",
         [&](TExStringGrid& g) {
             g.HideRow(realOf(g, "#3"));
             hideThenContract("#2")(g);
         },
         "H1:A H1:B H1:C", nullptr},
        {"HideRow(#2), Group, ContractAll, UnHideRowsAll, ExpandAll",
         [&](TExStringGrid& g) {
             hideThenContract("#2")(g);
             g.ExpandAll();
         },
         "H1:A #1 #3 #6 H1:B #5 #2 H1:C #4", nullptr},
        {"HideRow(#2), Group, A contracted, UnHideRowsAll",
         [](TExStringGrid& g) {
             g.HideRow(realOf(g, "#2"));
             g.Group(1);
             g.SetNodeState(headerRow(g, "A"), true);
             g.UnHideRowsAll();
         },
         "H1:A H1:B #5 #2 H1:C #4", nullptr},
        // the groups contracted again keep their own rows: C opens alone
        {"HideRow(#2), Group, A and C contracted, UnHideRowsAll, C expanded",
         [](TExStringGrid& g) {
             g.HideRow(realOf(g, "#2"));
             g.Group(1);
             g.SetNodeState(headerRow(g, "C"), true);
             g.SetNodeState(headerRow(g, "A"), true);
             g.UnHideRowsAll();
             EXPECT_EQ(outline(g), "H1:A H1:B #5 #2 H1:C");
             g.SetNodeState(headerRow(g, "C"), false);
         },
         "H1:A H1:B #5 #2 H1:C #4", nullptr},
        {"HideRow(#2), Group, ContractAll, UnHideRowsAll, ExpandAll, GroupCount(qty)",
         [&](TExStringGrid& g) {
             hideThenContract("#2")(g);
             g.ExpandAll();
             g.GroupCount(colOf(g, "qty"));
             g.ContractAll();
         },
         "H1:A,3 H1:B,2 H1:C,1", nullptr},
        {"HideRow(#2), Group, ContractAll, ExpandAll, UnGroup",
         [&](TExStringGrid& g) {
             g.HideRow(realOf(g, "#2"));
             g.Group(1);
             g.ContractAll();
             g.ExpandAll();
         },
         "H1:A #1 #3 #6 H1:B #5 H1:C #4", nullptr},
        // Ctrl+Down on the last record of A: it joins B below B's header
        {"Ctrl+Down on #6, then ContractAll",
         [](TExStringGrid& g) {
             g.Navigation()->SetCursorMoveRows(true);
             g.Group(1);
             key(g, rowOf(g, "#6"), Qt::Key_Down, Qt::ControlModifier);
             EXPECT_EQ(outline(g), "H1:A #1 #3 H1:B #6 #5 #2 H1:C #4");
             EXPECT_EQ(g.Row(), rowOf(g, "#6"));
             g.ContractAll();
         },
         "H1:A H1:B H1:C", "#1:A #2:B #3:A #4:C #5:B #6:B"},
        {"Ctrl+Up on #5, then ContractAll",
         [](TExStringGrid& g) {
             g.Navigation()->SetCursorMoveRows(true);
             g.Group(1);
             key(g, rowOf(g, "#5"), Qt::Key_Up, Qt::ControlModifier);
             EXPECT_EQ(outline(g), "H1:A #1 #3 #6 #5 H1:B #2 H1:C #4");
             g.ContractAll();
         },
         "H1:A H1:B H1:C", "#1:A #2:B #3:A #4:C #5:A #6:A"},
        {"Ctrl+Down on #6 into contracted B",
         [](TExStringGrid& g) {
             g.Navigation()->SetCursorMoveRows(true);
             g.Group(1);
             g.ContractNode(g.DisplayToRealRow(headerRow(g, "B")));
             key(g, rowOf(g, "#6"), Qt::Key_Down, Qt::ControlModifier);
             EXPECT_EQ(g.Row(), rowOf(g, "#6"));
         },
         "H1:A #1 #3 H1:B #6 #5 #2 H1:C #4", "#1:A #2:B #3:A #4:C #5:B #6:B"},
        // A opens above #5, which the cursor follows to the end of A
        {"Ctrl+Up on #5 into contracted A",
         [](TExStringGrid& g) {
             g.Navigation()->SetCursorMoveRows(true);
             g.Group(1);
             g.ContractNode(g.DisplayToRealRow(headerRow(g, "A")));
             key(g, rowOf(g, "#5"), Qt::Key_Up, Qt::ControlModifier);
             EXPECT_EQ(g.Row(), rowOf(g, "#5"));
         },
         "H1:A #1 #3 #6 #5 H1:B #2 H1:C #4", "#1:A #2:B #3:A #4:C #5:A #6:A"},
        // a group the record leaves empty goes with its header
        {"Ctrl+Up on #4, the only record of C",
         [](TExStringGrid& g) {
             g.Navigation()->SetCursorMoveRows(true);
             g.Group(1);
             key(g, rowOf(g, "#4"), Qt::Key_Up, Qt::ControlModifier);
             EXPECT_EQ(g.Row(), rowOf(g, "#4"));
         },
         "H1:A #1 #3 #6 H1:B #5 #2 #4", "#1:A #2:B #3:A #4:B #5:B #6:A"},
        {"Ctrl+Down on #2 and #5, the records of B, B contracted after",
         [](TExStringGrid& g) {
             g.Navigation()->SetCursorMoveRows(true);
             g.Group(1);
             key(g, rowOf(g, "#2"), Qt::Key_Down, Qt::ControlModifier);
             key(g, rowOf(g, "#5"), Qt::Key_Down, Qt::ControlModifier);
             EXPECT_EQ(g.Row(), rowOf(g, "#5"));
             key(g, rowOf(g, "#5"), Qt::Key_Down, Qt::ControlModifier);
             EXPECT_EQ(g.Row(), rowOf(g, "#5"));
             g.ContractAll();
         },
         "H1:A H1:C", "#1:A #2:C #3:A #4:C #5:C #6:A"},
        {"Ctrl+Down on the last record of A with summary rows",
         [](TExStringGrid& g) {
             g.Navigation()->SetCursorMoveRows(true);
             g.Grouping()->SetSummary(true);
             g.Group(1);
             key(g, rowOf(g, "#6"), Qt::Key_Down, Qt::ControlModifier);
         },
         "H1:A #1 #3 #6 S H1:B #5 #2 S H1:C #4 S", nullptr},
        {"MoveRows of #3 #6 below header B, then ContractAll",
         [](TExStringGrid& g) {
             g.Group(1);
             g.MoveRows(rowOf(g, "#3"), rowOf(g, "#5"), 2);
             EXPECT_EQ(outline(g), "H1:A #1 H1:B #3 #6 #5 #2 H1:C #4");
             g.ContractAll();
         },
         "H1:A H1:B H1:C", "#1:A #2:B #3:B #4:C #5:B #6:B"},
        // the header is no record: it stays over #5 #2, which contract with it
        {"the Delete key on header B",
         [](TExStringGrid& g) {
             g.Navigation()->SetAllowDeleteRow(true);
             g.Group(1);
             key(g, headerRow(g, "B"), Qt::Key_Delete);
             g.ContractAll();
         },
         "H1:A H1:B H1:C", nullptr},
        {"the Delete key on #4, the only record of C",
         [](TExStringGrid& g) {
             g.Navigation()->SetAllowDeleteRow(true);
             g.Group(1);
             key(g, rowOf(g, "#4"), Qt::Key_Delete);
             g.ContractAll();
         },
         "H1:A H1:B", "#1:A #2:B #3:A #5:B #6:A"},
        // A record the filter hid before the grouping is no row the user
        // sees: the Delete key and RemoveRows take the row the cursor stands
        // on, never the hidden record the filter going off brings back
        {"the Delete key on #5, #4 filtered out before the grouping",
         [](TExStringGrid& g) {
             g.Navigation()->SetAllowDeleteRow(true);
             filterQty(g, "!40");
             g.Group(1);
             key(g, rowOf(g, "#5"), Qt::Key_Delete);
         },
         "H1:A #1 #3 #6 H1:B #2", "#1:A #2:B #3:A #4:C #6:A"},
        {"the Delete key on #5, #2 of its group filtered out before the grouping",
         [](TExStringGrid& g) {
             g.Navigation()->SetAllowDeleteRow(true);
             filterQty(g, "!20");
             g.Group(1);
             key(g, rowOf(g, "#5"), Qt::Key_Delete);
         },
         "H1:A #1 #3 #6 H1:C #4", "#1:A #2:B #3:A #4:C #6:A"},
        {"RemoveRows of the current row #5, #2 of its group filtered out before the grouping",
         [](TExStringGrid& g) {
             filterQty(g, "!20");
             g.Group(1);
             focusAt(g, rowOf(g, "#5"));
             g.RemoveRows(g.Row(), 1);
         },
         "H1:A #1 #3 #6 H1:C #4", "#1:A #2:B #3:A #4:C #6:A"},
        // rows selected around the current record, a header among them (a
        // drag of the header with the record left them so): Ctrl+Up and
        // Ctrl+Down move nothing, and the cursor stays on the record
        {"Ctrl+Up on #5 with header B selected above it",
         [](TExStringGrid& g) {
             g.Navigation()->SetCursorMoveRows(true);
             g.Group(1);
             focusAt(g, rowOf(g, "#5"));
             const TGridRect both{1, headerRow(g, "B"), 1, rowOf(g, "#5")};
             g.SetSelection(both);
             for (const Qt::Key k : {Qt::Key_Up, Qt::Key_Down}) {
                 key(g, rowOf(g, "#5"), k, Qt::ControlModifier);
                 EXPECT_EQ(g.Row(), rowOf(g, "#5"));
                 EXPECT_EQ(g.Selection(), both);
             }
         },
         "H1:A #1 #3 #6 H1:B #5 #2 H1:C #4", nullptr},
        {"RemoveRows of #5 and #2, group B",
         [](TExStringGrid& g) {
             g.Group(1);
             g.RemoveRows(rowOf(g, "#5"), 2);
         },
         "H1:A #1 #3 #6 H1:C #4", "#1:A #3:A #4:C #6:A"},
        // the new row stands first in B, which opens; the cursor is on it
        {"the Insert key on header B, every group contracted",
         [](TExStringGrid& g) {
             g.Navigation()->SetAllowInsertRow(true);
             g.Group(1);
             g.ContractAll();
             key(g, headerRow(g, "B"), Qt::Key_Insert);
             EXPECT_EQ(g.Row(), headerRow(g, "B") + 1);
             EXPECT_EQ(g.GetNodeSpan(headerRow(g, "B")), 4);
         },
         "H1:A H1:B new #5 #2 H1:C", "#1:A #2:B #3:A #4:C #5:B #6:A :B"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        TExStringGrid g;
        fill(g);
        k.act(g);
        EXPECT_EQ(outline(g), k.shown);
        g.UnGroup();
        EXPECT_EQ(kinds(g), k.ungroup ? QString(k.ungroup) : ownKinds);
    }
}

// Marks belong to what the user marked: the records keep theirs through
// SubGroup and SubUnGroup, no header takes one, and RemoveSelectedRows takes
// the records marked only; a mark on the grouped column comes back with it.
TEST(ExGridGrouping, MarksStayOnTheRecordsThroughSubGroups)
{
    using namespace groupedrows;
    const auto marked = [](TExStringGrid& g) {
        QStringList rows;
        for (int r = g.FixedRows(); r < g.RowCount(); ++r) {
            const bool persistent = g.MouseActions()->RowSelectPersistent();
            if (g.RowSelect(persistent ? g.DisplayToRealRow(r) : r))
                rows << (g.IsNode(r) ? QString("header") : g.Cells(0, r));
        }
        return rows.join(' ');
    };
    for (const bool persistent : {true, false}) {
        for (const bool unSub : {false, true}) {
            SCOPED_TRACE(QString("%1 marks, %2").arg(persistent ? "persistent" : "plain", unSub ? "SubUnGroup" : "sub-grouped").toStdString());
            TExStringGrid g;
            fill(g);
            g.MouseActions()->SetDisjunctRowSelect(true);
            g.MouseActions()->SetRowSelectPersistent(persistent);
            g.SetRowSelect(rowOf(g, "#2"), true);
            g.SetRowSelect(rowOf(g, "#5"), true);
            g.Group(1);
            g.SubGroup(1);
            if (unSub)
                g.SubUnGroup(1);
            EXPECT_EQ(marked(g), "#5 #2");
            g.RemoveSelectedRows();
            // group B, left without records, goes with its headers
            EXPECT_EQ(outline(g), unSub ? "H1:A #1 #3 #6 H1:C #4" : "H1:A H2:p #1 H2:q #3 H2:r #6 H1:C H2:p #4");
            if (unSub)
                g.UnGroup();
            else
                g.SubUnGroup(1);
            g.UnGroup();
            EXPECT_EQ(kinds(g), "#1:A #3:A #4:C #6:A");
        }
    }
    {
        SCOPED_TRACE("kind marked, Group(kind), UnGroup");
        TExStringGrid g;
        fill(g);
        g.MouseActions()->SetDisjunctColSelect(true);
        g.SetColSelect(colOf(g, "kind"), true);
        g.Group(1);
        EXPECT_EQ(g.ColSelectCount(), 0);
        g.UnGroup();
        EXPECT_TRUE(g.ColSelect(colOf(g, "kind")));
        EXPECT_EQ(g.ColSelectCount(), 1);
    }
}

// MergeCols joins the records' texts; a header's value and the aggregates a
// group calculation wrote stay as they were.
TEST(ExGridGrouping, MergeColsLeavesHeaderRowsAlone)
{
    using namespace groupedrows;
    for (const bool summary : {false, true}) {
        SCOPED_TRACE(summary ? "with summary rows" : "headers only");
        TExStringGrid g;
        fill(g);
        g.Grouping()->SetSummary(summary);
        g.Group(1);
        g.GroupSum(colOf(g, "qty"));
        g.ContractNode(g.DisplayToRealRow(headerRow(g, "C")));
        g.MergeCols(colOf(g, "qty"), colOf(g, "note"), "-");
        g.ExpandAll();
        EXPECT_EQ(outline(g), summary ? "H1:A #1 #3 #6 S H1:B #5 #2 S H1:C #4 S"
                                      : "H1:A,100.00 #1 #3 #6 H1:B,70.00 #5 #2 H1:C,40.00 #4");
        for (int r = g.FixedRows(); r < g.RowCount(); ++r) {
            if (g.IsSummary(r)) {
                EXPECT_EQ(g.Cells(colOf(g, "qty"), r).right(1), "0") << "summary row " << r;
            }
        }
        EXPECT_EQ(g.Cells(colOf(g, "qty"), rowOf(g, "#4")), "40-n4");
        g.UnGroup();
        EXPECT_EQ(kinds(g), ownKinds);
    }
}

// A header typed over names a row UnGroup takes away: that step alone is no
// longer offered, and an earlier edit of a record is still undone.
TEST(ExGridGrouping, UnGroupWithdrawsOnlyTheStepOnAHeader)
{
    using namespace groupedrows;
    TExStringGrid g;
    TExGridUndoRedo undo;
    g.SetUndoRedo(&undo);
    fill(g);
    typeAtEnd(g, colOf(g, "note"), rowOf(g, "#1"), "x");
    g.Group(1);
    typeAtEnd(g, 1, headerRow(g, "B"), "x");
    g.UnGroup();
    ASSERT_TRUE(undo.CanUndo());
    undo.Undo();
    EXPECT_EQ(g.Cells(colOf(g, "note"), rowOf(g, "#1")), "n1");
    EXPECT_EQ(kinds(g), "#1:A #2:Bx #3:A #4:C #5:Bx #6:A");
    EXPECT_FALSE(undo.CanUndo());
    g.SetUndoRedo(nullptr);
}

// A header or summary row is no record: a removal naming one, by any
// caller, takes the records named and leaves the header over its group's
// other records, contracted or not; a group whose every record goes leaves
// with its header (and summary row). Before, the header went alone and its
// records stood on under the group above (after the Delete key on header B
// and ContractAll the grid read H1:A #5 #2 H1:C).
TEST(ExGridGrouping, RemovalsNamingAHeaderTakeOnlyRecords)
{
    using namespace groupedrows;
    using Act = std::function<void(TExStringGrid&)>;
    const auto marked = [](std::vector<const char*> rows, bool selected) {
        return [=](TExStringGrid& g) {
            g.MouseActions()->SetDisjunctRowSelect(true);
            for (const char* row : rows)
                g.SetRowSelect(QString(row).startsWith('#') ? rowOf(g, row) : headerRow(g, row), true);
            if (selected)
                g.RemoveSelectedRows();
            else
                g.RemoveUnSelectedRows();
        };
    };
    const struct {
        const char* name;
        bool summary;
        bool contracted;     // every group contracted before the act
        Act act;             // on the grid grouped by kind
        const char* shown;   // the outline afterwards, every group open
        const char* ungroup; // every record's kind after UnGroup
    } cases[] = {
        {"the Delete key on header B", false, false,
         [](TExStringGrid& g) {
             g.Navigation()->SetAllowDeleteRow(true);
             key(g, headerRow(g, "B"), Qt::Key_Delete);
         },
         "H1:A #1 #3 #6 H1:B #5 #2 H1:C #4", nullptr},
        {"the Delete key on contracted header B", false, true,
         [](TExStringGrid& g) {
             g.Navigation()->SetAllowDeleteRow(true);
             key(g, headerRow(g, "B"), Qt::Key_Delete);
             EXPECT_TRUE(g.GetNodeState(headerRow(g, "B"))) << "B stays contracted";
         },
         "H1:A #1 #3 #6 H1:B #5 #2 H1:C #4", nullptr},
        {"the Delete key on summary row B", true, false,
         [](TExStringGrid& g) {
             g.Navigation()->SetAllowDeleteRow(true);
             key(g, rowOf(g, "#2") + 1, Qt::Key_Delete);
         },
         "H1:A #1 #3 #6 S H1:B #5 #2 S H1:C #4 S", nullptr},
        {"RemoveRows over header B", false, false, [](TExStringGrid& g) { g.RemoveRows(headerRow(g, "B"), 1); },
         "H1:A #1 #3 #6 H1:B #5 #2 H1:C #4", nullptr},
        // the range covers contracted A: its records go, A with them; B,
        // named last, covers none of its rows
        {"RemoveRows over contracted headers A and B", false, true,
         [](TExStringGrid& g) { g.RemoveRows(headerRow(g, "A"), 2); }, "H1:B #5 #2 H1:C #4", "#2:B #4:C #5:B"},
        {"RemoveRows over #6 and header B", false, false, [](TExStringGrid& g) { g.RemoveRows(rowOf(g, "#6"), 2); },
         "H1:A #1 #3 H1:B #5 #2 H1:C #4", "#1:A #2:B #3:A #4:C #5:B"},
        {"RemoveRows over header B and #5, summary rows", true, false,
         [](TExStringGrid& g) { g.RemoveRows(headerRow(g, "B"), 2); }, "H1:A #1 #3 #6 S H1:B #2 S H1:C #4 S",
         "#1:A #2:B #3:A #4:C #6:A"},
        {"RemoveRows over summary row A and header B, summary rows", true, false,
         [](TExStringGrid& g) { g.RemoveRows(rowOf(g, "#6") + 1, 2); }, "H1:A #1 #3 #6 S H1:B #5 #2 S H1:C #4 S",
         nullptr},
        {"RemoveRows over header B and its records", true, false,
         [](TExStringGrid& g) { g.RemoveRows(headerRow(g, "B"), 3); }, "H1:A #1 #3 #6 S H1:C #4 S",
         "#1:A #3:A #4:C #6:A"},
        {"RemoveRowsCore over header C", false, false, [](TExStringGrid& g) { g.RemoveRowsCore(headerRow(g, "C"), 1); },
         "H1:A #1 #3 #6 H1:B #5 #2 H1:C #4", nullptr},
        {"RemoveRowsEx over header B and #5", false, false, [](TExStringGrid& g) { g.RemoveRowsEx(headerRow(g, "B"), 2); },
         "H1:A #1 #3 #6 H1:B #2 H1:C #4", "#1:A #2:B #3:A #4:C #6:A"},
        {"RemoveSelectedRows of header B", false, false, marked({"B"}, true), "H1:A #1 #3 #6 H1:B #5 #2 H1:C #4",
         nullptr},
        {"RemoveSelectedRows of header B and #2", false, false, marked({"B", "#2"}, true),
         "H1:A #1 #3 #6 H1:B #5 H1:C #4", "#1:A #3:A #4:C #5:B #6:A"},
        {"RemoveSelectedRows of header B and its records", true, false, marked({"B", "#5", "#2"}, true),
         "H1:A #1 #3 #6 S H1:C #4 S", "#1:A #3:A #4:C #6:A"},
        {"RemoveSelectedRows of contracted header B", false, true, marked({"B"}, true),
         "H1:A #1 #3 #6 H1:B #5 #2 H1:C #4", nullptr},
        {"RemoveSelectedRows of the rectangle header B to #5", false, false,
         [](TExStringGrid& g) {
             g.SetSelection({1, headerRow(g, "B"), 2, rowOf(g, "#5")});
             g.RemoveSelectedRows();
         },
         "H1:A #1 #3 #6 H1:B #2 H1:C #4", "#1:A #2:B #3:A #4:C #6:A"},
        {"RemoveUnSelectedRows with header B and #5 marked", true, false, marked({"B", "#5"}, false), "H1:B #5 S",
         "#5:B"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        TExStringGrid g;
        fill(g);
        g.Grouping()->SetSummary(k.summary);
        g.Group(1);
        if (k.contracted)
            g.ContractAll();
        k.act(g);
        g.ExpandAll();
        EXPECT_EQ(outline(g), k.shown);
        g.UnGroup();
        EXPECT_EQ(kinds(g), k.ungroup ? QString(k.ungroup) : ownKinds);
    }
}

namespace groupedloads {

using namespace groupedlookups;

const QStringList Captions{"id", "kind", "sub", "qty", "note"};

// Records as id|kind|sub|qty|note under one fixed row.
void fill(TExStringGrid& g, const std::vector<QStringList>& Records)
{
    g.SetColCount(5);
    g.SetFixedCols(0);
    g.SetRowCount(1 + int(Records.size()));
    g.SetFixedRows(1);
    for (int c = 0; c < 5; ++c)
        g.SetCells(c, 0, Captions[c]);
    for (size_t r = 0; r < Records.size(); ++r)
        for (int c = 0; c < 5; ++c)
            g.SetCells(c, int(r) + 1, Records[r][c]);
}

// Every row below the fixed row as its cells joined by "|", a header row
// as H:text, a summary row as S.
QString rows(TExStringGrid& g)
{
    QStringList texts;
    for (int r = g.FixedRows(); r < g.RowCount(); ++r) {
        if (g.IsSummary(r)) {
            texts << "S";
            continue;
        }
        QStringList cells;
        for (int c = 0; c < g.ColCount(); ++c)
            cells << g.Cells(c, r);
        texts << (g.IsNode(r) ? "H:" : "") + cells.join('|');
    }
    return texts.join(' ');
}

} // namespace groupedloads

// A load that replaces the records, into a grouped grid (its groups
// contracted, with summary rows or not), ends the grouping and leaves the
// file's records alone: no header and no summary row among them. (The
// grid's text file and stream list only the cells that hold a text, so
// their records here fill every cell.)
TEST(ExGridGrouping, LoadsReplacingTheRecordsLeaveNothingOfTheOldOnes)
{
    using namespace groupedloads;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString stem = folder.filePath("other");
    const std::vector<QStringList> other{{"#7", "B", "t", "70", "n7"}, {"#8", "D", "s", "80", "n8"}, {"#9", "A", "u", "90", "n9"}};
    TExStringGrid file;
    fill(file, other);
    file.SaveToFile(stem + ".txt");
    file.SaveToCSV(stem + ".csv");
    file.SaveToBinFile(stem + ".bin");
    using Load = std::function<void(TExStringGrid&)>;
    const struct {
        const char* name;
        Load load;
    } loads[] = {
        {"LoadFromFile", [&](TExStringGrid& g) { g.LoadFromFile(stem + ".txt"); }},
        {"AssignCells (the grid text stream)", [&](TExStringGrid& g) { g.AssignCells(&file); }},
        {"LoadFromCSV", [&](TExStringGrid& g) { g.LoadFromCSV(stem + ".csv"); }},
        {"LoadFromBinFile", [&](TExStringGrid& g) { g.LoadFromBinFile(stem + ".bin"); }},
    };
    for (const auto& k : loads) {
        for (const bool summary : {false, true}) {
            SCOPED_TRACE(std::string(k.name) + (summary ? ", summary rows" : ""));
            TExStringGrid g;
            fill(g, {{"#1", "A", "p", "10", "n1"}, {"#2", "B", "q", "20", "n2"}, {"#3", "A", "q", "30", "n3"},
                     {"#4", "C", "p", "40", "n4"}, {"#5", "B", "p", "50", "n5"}, {"#6", "A", "r", "60", "n6"}});
            g.Grouping()->SetSummary(summary);
            g.Group(1);
            g.ContractAll();
            k.load(g);
            EXPECT_EQ(g.GroupColumn(), -1);
            EXPECT_EQ(g.NumHiddenRows(), 0);
            EXPECT_EQ(rows(g), "#7|B|t|70|n7 #8|D|s|80|n8 #9|A|u|90|n9");
        }
    }
}

// A removal naming a range of shown rows takes the same records however the
// range is named: RemoveRows over it, or a range selected and
// RemoveSelectedRows. A contracted header with a row of the range after it
// covers its group's records; one named alone or last covers none. Marked
// rows (a disjunct selection) name themselves only: a marked contracted
// header covers none of its records. RemoveUnSelectedRows removes exactly
// the records RemoveSelectedRows would keep; a group left without records
// goes with its header and summary row.
TEST(ExGridGrouping, RangeRemovalsOverContractedHeadersAgree)
{
    using namespace groupedrows;
    enum class How { RemoveRows, Range, Marks, UnselectedRange, UnselectedMarks };
    struct Case {
        const char* name;
        bool summary;
        bool openA; // group A opened again after ContractAll
        How how;
        std::vector<int> rows; // the shown rows named, top to bottom
        const char* shown;
        const char* expanded;
    };
    const char* const all = "H1:A #1 #3 #6 H1:B #5 #2 H1:C #4";
    const char* const allSummed = "H1:A #1 #3 #6 S H1:B #5 #2 S H1:C #4 S";
    const Case cases[] = {
        {"RemoveRows of header A alone", false, false, How::RemoveRows, {1}, "H1:A H1:B H1:C", all},
        {"a range of header A alone", false, false, How::Range, {1}, "H1:A H1:B H1:C", all},
        {"RemoveRows of headers A and B", false, false, How::RemoveRows, {1, 2}, "H1:B H1:C", "H1:B #5 #2 H1:C #4"},
        {"a range of headers A and B", false, false, How::Range, {1, 2}, "H1:B H1:C", "H1:B #5 #2 H1:C #4"},
        {"RemoveRows of headers A to C", false, false, How::RemoveRows, {1, 2, 3}, "H1:C", "H1:C #4"},
        {"a range of headers A to C", false, false, How::Range, {1, 2, 3}, "H1:C", "H1:C #4"},
        {"headers A and B marked", false, false, How::Marks, {1, 2}, "H1:A H1:B H1:C", all},
        {"unselected by a range of headers A and B", false, false, How::UnselectedRange, {1, 2}, "H1:A",
         "H1:A #1 #3 #6"},
        {"unselected by a range of headers B and C", false, false, How::UnselectedRange, {2, 3}, "H1:B",
         "H1:B #5 #2"},
        // A open: H1:A #1 #3 #6 H1:B H1:C
        {"#3 and header B marked", false, true, How::Marks, {3, 5}, "H1:A #1 #6 H1:B H1:C",
         "H1:A #1 #6 H1:B #5 #2 H1:C #4"},
        {"unselected by #3 and header B marked", false, true, How::UnselectedMarks, {3, 5}, "H1:A #3", "H1:A #3"},
        {"a range of #6 and header B", false, true, How::Range, {4, 5}, "H1:A #1 #3 H1:B H1:C",
         "H1:A #1 #3 H1:B #5 #2 H1:C #4"},
        {"unselected by a range of #6 and header B", false, true, How::UnselectedRange, {4, 5}, "H1:A #6",
         "H1:A #6"},
        // with summary rows: H1:A S H1:B S H1:C S
        {"summed: RemoveRows of header A alone", true, false, How::RemoveRows, {1}, "H1:A S H1:B S H1:C S",
         allSummed},
        {"summed: RemoveRows of header A and its summary row", true, false, How::RemoveRows, {1, 2},
         "H1:B S H1:C S", "H1:B #5 #2 S H1:C #4 S"},
        {"summed: a range of header A and its summary row", true, false, How::Range, {1, 2}, "H1:B S H1:C S",
         "H1:B #5 #2 S H1:C #4 S"},
        {"summed: a range of headers A to B", true, false, How::Range, {1, 2, 3}, "H1:B S H1:C S",
         "H1:B #5 #2 S H1:C #4 S"},
        {"summed: headers A and B marked", true, false, How::Marks, {1, 3}, "H1:A S H1:B S H1:C S", allSummed},
        {"summed: unselected by a range of headers A to B", true, false, How::UnselectedRange, {1, 2, 3},
         "H1:A S", "H1:A #1 #3 #6 S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TExStringGrid g;
        fill(g);
        g.Grouping()->SetSummary(c.summary);
        g.Group(1);
        g.ContractAll();
        if (c.openA)
            g.ExpandNode(g.DisplayToRealRow(headerRow(g, "A")));
        const int top = c.rows.front();
        const int bottom = c.rows.back();
        switch (c.how) {
        case How::RemoveRows:
            g.RemoveRows(top, bottom - top + 1);
            break;
        case How::Range:
        case How::UnselectedRange:
            g.SetSelection(TGridRect{0, top, g.ColCount() - 1, bottom});
            if (c.how == How::Range)
                g.RemoveSelectedRows();
            else
                g.RemoveUnSelectedRows();
            break;
        case How::Marks:
        case How::UnselectedMarks:
            g.MouseActions()->SetDisjunctRowSelect(true);
            g.ClearRowSelect();
            for (const int r : c.rows)
                g.SetRowSelect(r, true);
            if (c.how == How::Marks)
                g.RemoveSelectedRows();
            else
                g.RemoveUnSelectedRows();
            break;
        }
        EXPECT_EQ(outline(g), c.shown);
        g.ExpandAll();
        EXPECT_EQ(outline(g), c.expanded);
    }
}

// An edit whose row a removal takes can no longer be undone: its step goes
// with the row, whichever route removed it, grouped or not. An earlier edit
// of another row stays offered and is undone and redone in its own row.
TEST(ExGridGrouping, RemovalsTakeTheStepsOfTheirRowsAlong)
{
    using namespace groupedrows;
    struct Route {
        const char* name;
        std::function<void(TExStringGrid&)> before; // before the edits
        std::function<void(TExStringGrid&, int)> remove; // the row of #6
    };
    const auto deleteKey = [](TExStringGrid& g, int row) {
        g.Navigation()->SetAllowDeleteRow(true);
        key(g, row, Qt::Key_Delete);
    };
    const auto removeRows = [](TExStringGrid& g, int row) { g.RemoveRows(row, 1); };
    const auto none = [](TExStringGrid&) {};
    const auto groupBySub = [](TExStringGrid& g) { g.Group(colOf(g, "sub")); };
    const auto groupByKind = [](TExStringGrid& g) { g.Group(colOf(g, "kind")); };
    const auto selectedRange = [](TExStringGrid& g, int row) {
        g.SetSelection(TGridRect{0, row, g.ColCount() - 1, row});
        g.RemoveSelectedRows();
    };
    const auto marked = [](TExStringGrid& g, int row) {
        g.MouseActions()->SetDisjunctRowSelect(true);
        g.ClearRowSelect();
        g.SetRowSelect(row, true);
        g.RemoveSelectedRows();
    };
    // #6 is the last A: the kinds repeat at #3 #5 #6
    const auto duplicates = [](TExStringGrid& g, int) { g.RemoveDuplicates(colOf(g, "kind"), true); };
    const auto checked = [](TExStringGrid& g, int row) {
        for (int r = g.FixedRows(); r < g.RowCount(); ++r)
            if (!g.IsNode(r) && !g.IsSummary(r))
                g.AddCheckBox(colOf(g, "sub"), r, r == row, false);
        g.RemoveCheckedRows(colOf(g, "sub"), true);
    };
    const Route routes[] = {
        {"RemoveRows", none, removeRows},
        {"the Delete key", none, deleteKey},
        {"RemoveRows grouped by sub", groupBySub, removeRows},
        {"the Delete key grouped by sub", groupBySub, deleteKey},
        {"RemoveDuplicates", none, duplicates},
        {"RemoveDuplicates grouped by sub", groupBySub, duplicates},
        {"RemoveCheckedRows", none, checked},
        {"RemoveCheckedRows grouped by kind", groupByKind, checked},
        {"RemoveSelectedRows of a range", none, selectedRange},
        {"RemoveSelectedRows of a range grouped by kind", groupByKind, selectedRange},
        {"RemoveSelectedRows of a mark grouped by sub", groupBySub, marked},
    };
    for (const Route& route : routes)
        for (const bool earlier : {false, true}) {
            SCOPED_TRACE(std::string(route.name) + (earlier ? ", after an edit of #1" : ""));
            TExStringGrid g;
            TExGridUndoRedo undo;
            g.SetUndoRedo(&undo);
            fill(g);
            route.before(g);
            if (earlier)
                typeAtEnd(g, colOf(g, "note"), rowOf(g, "#1"), "x");
            typeAtEnd(g, colOf(g, "qty"), rowOf(g, "#6"), "5");
            ASSERT_EQ(g.Cells(colOf(g, "qty"), rowOf(g, "#6")), "605");
            route.remove(g, rowOf(g, "#6"));
            ASSERT_EQ(rowOf(g, "#6"), -1);
            EXPECT_EQ(undo.CanUndo(), earlier);
            EXPECT_FALSE(undo.CanRedo());
            if (earlier) {
                undo.Undo();
                EXPECT_EQ(g.Cells(colOf(g, "note"), rowOf(g, "#1")), "n1");
                EXPECT_FALSE(undo.CanUndo());
                ASSERT_TRUE(undo.CanRedo());
                undo.Redo();
                EXPECT_EQ(g.Cells(colOf(g, "note"), rowOf(g, "#1")), "n1x");
            }
            g.SetUndoRedo(nullptr);
        }
}
