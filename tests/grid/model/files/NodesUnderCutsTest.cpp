// Contracted nodes under the acts that empty or overwrite their row (a cut
// in the cell format, a clear, a paste of cells carrying a node), and under
// the whole-grid clipboard copy: the node stays with its rows, expanding
// shows every record again, and every save and copy holds every record.

#include "grid/engine/ExGrid.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "platform/ui/window/Clipboard.h"
#include "tests/support/TempExeFolder.h"

#include <QtCore/QFile>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using testsupport::TestFilePath;

// Records [n k | a k], k = 0..Records-1, without fixed cells.
std::unique_ptr<TExStringGrid> nodeGrid(int records)
{
    auto g = std::make_unique<TExStringGrid>();
    g->Loaded();
    g->SetFixedCols(0);
    g->SetFixedRows(0);
    g->SetColCount(2);
    g->SetRowCount(records);
    for (int k = 0; k < records; ++k) {
        g->SetCells(0, k, QStringLiteral("n%1").arg(k));
        g->SetCells(1, k, QStringLiteral("a%1").arg(k));
    }
    g->Navigation()->SetAllowFmtClipboard(true);
    g->Navigation()->SetAllowClipboardAlways(true);
    return g;
}

struct EmptyingAct {
    const char* name;
    std::function<void(TExStringGrid&)> act;
};

// A node over records 1..3, contracted, then its row emptied: the node
// stays contracted, and expanding shows records 2 and 3 again; the CSV
// file holds all five. Before, the cut and the clear freed the node and
// left n2 and n3 hidden for good, and the paste gave the node's cell the
// pasted node's graphic (open) over rows still hidden.
TEST(NodesUnderCuts, EmptyingAContractedNodesRowKeepsItsRows)
{
    const std::vector<EmptyingAct> acts = {
        {"cut in the cell format",
         [](TExStringGrid& g) {
             g.SetSelection(TGridRect{0, 1, 1, 1});
             g.CutSelectionToClipboard();
         }},
        {"ClearRect", [](TExStringGrid& g) { g.ClearRect(0, 1, 1, 1); }},
        {"ClearRows", [](TExStringGrid& g) { g.ClearRows(1, 1); }},
        {"paste of cells carrying a node",
         [](TExStringGrid& g) {
             auto source = nodeGrid(3);
             source->AddNode(0, 2);
             source->SetSelection(TGridRect{0, 0, 1, 0});
             source->CopySelectionToClipboard();
             g.SetSelection(TGridRect{0, 1, 0, 1});
             g.PasteSelectionFromClipboard();
         }},
    };
    for (const EmptyingAct& a : acts) {
        auto g = nodeGrid(5);
        g->AddNode(1, 3);
        g->ContractNode(1);
        a.act(*g);
        EXPECT_TRUE(g->IsNode(1)) << a.name;
        EXPECT_TRUE(g->GetNodeState(1)) << a.name;
        g->ExpandAll();
        EXPECT_EQ(g->RowCount(), 5) << a.name;
        EXPECT_EQ(g->Cells(0, 2) + g->Cells(0, 3), QStringLiteral("n2n3")) << a.name;
        g->SaveToCSV(TestFilePath("n.csv"), false);
        auto reread = nodeGrid(1);
        reread->LoadFromCSV(TestFilePath("n.csv"), 0);
        EXPECT_EQ(reread->RowCount(), 5) << a.name;
    }
}

// The whole-grid copy with node 1 contracted over records 1..3 carries the
// six records, as text and as cells, as every file export does (before, 4
// rows: n2 and n3 missing); the grid is left as the user had it.
TEST(NodesUnderCuts, WholeGridCopyCarriesContractedRows)
{
    for (const bool cells : {false, true}) {
        auto g = nodeGrid(6);
        g->Navigation()->SetAllowFmtClipboard(cells);
        g->AddNode(1, 3);
        g->ContractNode(1);
        g->CopyToClipBoard();
        EXPECT_EQ(g->RowCount(), 4) << cells;
        EXPECT_TRUE(g->GetNodeState(1)) << cells;
        EXPECT_EQ(platform::ClipboardText().count(u'\n'), 6) << cells;
        auto target = nodeGrid(1);
        target->Navigation()->SetAllowFmtClipboard(cells);
        target->Navigation()->SetAllowClipboardRowGrow(true);
        target->PasteFromClipboard();
        EXPECT_EQ(target->RowCount(), 6) << cells;
        target->ExpandAll();
        EXPECT_EQ(target->Cells(0, 2) + target->Cells(0, 3), QStringLiteral("n2n3")) << cells;
    }
}

// The whole grid copied or cut and pasted back into the same grid while
// node 1 is contracted over records 1..3 gives back the six records once
// each, in both clipboard formats and with a fixed row: the paste shows the
// node's rows before it writes over them. Before, the paste wrote the six
// records over the four shown rows: "n0 n1 n2 n3 n2 n3 n4 n5", and after a
// cut two empty records.
TEST(NodesUnderCuts, WholeGridPasteBackOverContractedNode)
{
    for (const bool cut : {false, true})
        for (const bool cells : {false, true})
            for (const int fixedRows : {0, 1}) {
                const QString name = QStringLiteral("cut %1 cells %2 fixed %3").arg(cut).arg(cells).arg(fixedRows);
                auto g = nodeGrid(6);
                g->Navigation()->SetAllowFmtClipboard(cells);
                g->Navigation()->SetAllowClipboardRowGrow(true);
                g->SetRowCount(6 + fixedRows);
                if (fixedRows) {
                    for (int k = 6; k > 0; --k) {
                        g->SetCells(0, k, g->Cells(0, k - 1));
                        g->SetCells(1, k, g->Cells(1, k - 1));
                    }
                    g->SetCells(0, 0, QStringLiteral("N"));
                    g->SetCells(1, 0, QStringLiteral("A"));
                    g->SetFixedRows(1);
                }
                g->AddNode(1 + fixedRows, 3);
                g->ContractNode(1 + fixedRows);
                if (cut)
                    g->CutToClipboard();
                else
                    g->CopyToClipBoard();
                g->PasteFromClipboard();
                g->ExpandAll();
                QStringList names;
                for (int r = g->FixedRows(); r < g->RowCount(); ++r)
                    names << g->Cells(0, r);
                EXPECT_EQ(names.join(u' ').toStdString(), "n0 n1 n2 n3 n4 n5") << name.toStdString();
                g->SaveToCSV(TestFilePath("w.csv"), false);
                auto reread = nodeGrid(1);
                reread->LoadFromCSV(TestFilePath("w.csv"), 0);
                EXPECT_EQ(reread->RowCount(), 6 + fixedRows) << name.toStdString();
            }
}

// The HTML file, saved or appended, holds the rows of a contracted node as
// every other export does (before, n2 and n3 were left out); the node stays
// contracted.
TEST(NodesUnderCuts, HtmlFilesCarryContractedRows)
{
    for (const bool append : {false, true}) {
        auto g = nodeGrid(5);
        g->AddNode(1, 3);
        g->ContractNode(1);
        const QString file = TestFilePath(append ? "a.html" : "s.html");
        if (append)
            g->AppendToHTML(file, false);
        else
            g->SaveToHTML(file, false, false);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << append;
        const QString html = QString::fromUtf8(f.readAll());
        for (const char* text : {"n0", "n2", "a3", "n4"})
            EXPECT_TRUE(html.contains(QLatin1String(text))) << append << " " << text;
        EXPECT_EQ(g->RowCount(), 3) << append;
        EXPECT_TRUE(g->GetNodeState(1)) << append;
    }
}

} // namespace
