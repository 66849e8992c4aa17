// The footer's sum and count follow every bulk change of the cells and of the
// rows by themselves: the grid is never asked to calculate them again, and the
// footer keeps its calculations.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/engine/ExGridViewSettings.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "platform/ui/window/Clipboard.h"
#include "tests/support/TempExeFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A header row and the data rows, each named in column 0 and holding its
// value in column 1.
std::unique_ptr<TExStringGrid> valueGrid(const std::vector<int>& Values)
{
    auto grid = std::make_unique<TExStringGrid>();
    grid->SetColCount(3);
    grid->SetRowCount(int(Values.size()) + 1);
    grid->SetFixedRows(1);
    grid->SetFixedCols(0);
    grid->SetOptions(grid->Options() | goEditing);
    grid->SetCells(0, 0, QStringLiteral("name"));
    for (int r = 0; r < int(Values.size()); ++r) {
        grid->SetCells(0, r + 1, QStringLiteral("r%1").arg(r + 1));
        grid->SetCells(1, r + 1, QString::number(Values[size_t(r)]));
    }
    return grid;
}

// The same with the footer row below, summing column 1 and counting in column 2.
std::unique_ptr<TExStringGrid> footerGrid(const std::vector<int>& Values)
{
    auto grid = valueGrid(Values);
    grid->SetRowCount(grid->RowCount() + 1);
    grid->FloatingFooter()->SetVisible(true);
    grid->FloatingFooter()->SetColumnCalc(1, acSUM);
    grid->FloatingFooter()->SetColumnCalc(2, acCOUNT);
    return grid;
}

void putClipboardText(const QString& text)
{
    platform::TClipboardWriter writer;
    writer.SetText(text);
    writer.Commit();
}

void filterAbove(TExStringGrid& g, const QString& condition)
{
    g.Filter()->ColumnFilter(1)->SetCondition(condition);
    g.SetFilterActive(true);
}

} // namespace

TEST(ExGridFooterFollows, SumAndCountAfterEveryBulkChange)
{
    // the loads keep the footer row below the records they read
    const QString csv = testsupport::WriteTestFile("rows.csv", "name,,\r\nr1,5,\r\nr2,6,\r\nr3,7,\r\nr4,8,\r\n");
    const QString book = testsupport::TestFilePath("book.xlsx");
    {
        // a header over the counted column, so that the sheet keeps it
        auto sheetGrid = valueGrid({20, 30, 40, 50});
        sheetGrid->SetCells(2, 0, QStringLiteral("n"));
        sheetGrid->SaveToXLS(book);
    }

    const struct Case {
        const char* name;
        std::function<void(TExStringGrid&)> change;
        QString sum;
        QString count;
    } cases[] = {
        {"paste",
         [](TExStringGrid& g) {
             putClipboardText(QStringLiteral("10"));
             g.SetSelection(TGridRect{1, 1, 1, 1});
             g.PasteSelectionFromClipboard();
         },
         "19.00", "4"},
        {"cut",
         [](TExStringGrid& g) {
             g.SetSelection(TGridRect{1, 2, 1, 2});
             g.CutSelectionToClipboard();
         },
         "8.00", "4"},
        {"clear", [](TExStringGrid& g) { g.ClearRect(1, 3, 1, 4); }, "3.00", "4"},
        {"insert row", [](TExStringGrid& g) { g.InsertRows(2, 1); }, "10.00", "5"},
        {"remove row", [](TExStringGrid& g) { g.RemoveRows(1, 1); }, "9.00", "3"},
        {"LoadFromCSV", [&](TExStringGrid& g) { g.LoadFromCSV(csv); }, "26.00", "4"},
        {"LoadFromXLS", [&](TExStringGrid& g) { g.LoadFromXLS(book); }, "140.00", "4"},
        {"filter on", [](TExStringGrid& g) { filterAbove(g, QStringLiteral(">2")); }, "7.00", "2"},
        {"filter off",
         [](TExStringGrid& g) {
             filterAbove(g, QStringLiteral(">2"));
             g.SetFilterActive(false);
         },
         "10.00", "4"},
        {"two filters, the last removed",
         [](TExStringGrid& g) {
             filterAbove(g, QStringLiteral(">1"));
             g.Filter()->ColumnFilter(1)->SetCondition(QStringLiteral("<4"));
             g.ApplyFilter();
             g.RemoveLastFilter();
         },
         "9.00", "3"},
        {"ContractAll",
         [](TExStringGrid& g) {
             g.AddNode(1, 3);
             g.ContractAll();
         },
         "5.00", "2"},
        {"ExpandAll",
         [](TExStringGrid& g) {
             g.AddNode(1, 3);
             g.ContractAll();
             g.ExpandAll();
         },
         "10.00", "4"},
        {"hide a row", [](TExStringGrid& g) { g.HideRows(2, 2); }, "8.00", "3"},
        {"ContractAll with a row hidden",
         [](TExStringGrid& g) {
             g.HideRows(4, 4);
             g.AddNode(1, 3);
             g.ContractAll();
         },
         "1.00", "1"},
        {"RowCount shrink", [](TExStringGrid& g) { g.SetRowCount(g.RowCount() - 1); }, "6.00", "3"},
        {"RowCount grow", [](TExStringGrid& g) { g.SetRowCount(g.RowCount() + 2); }, "10.00", "6"},
        {"rich text paste",
         [](TExStringGrid& g) {
             g.Navigation()->SetAllowRTFClipboard(true);
             platform::TClipboardWriter writer;
             writer.SetText(QStringLiteral("none"));
             writer.SetBytes(platform::CF_RichText, QByteArray("{\\rtf1 none}", 12));
             writer.Commit();
             g.SetSelection(TGridRect{1, 4, 1, 4});
             g.PasteSelectionFromClipboard();
         },
         // a rich text is no number: the sum reads none in it
         "6.00", "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto grid = footerGrid({1, 2, 3, 4});
        // the footer of the shown rows, so that hiding shows in it
        grid->FloatingFooter()->SetCalculateHiddenRows(false);
        ASSERT_EQ(grid->Cells(1, grid->RowCount() - 1), "10.00");
        c.change(*grid);
        const int footer = grid->RowCount() - 1;
        EXPECT_EQ(grid->Cells(1, footer), c.sum);
        EXPECT_EQ(grid->Cells(2, footer), c.count);
        EXPECT_EQ(grid->FloatingFooter()->ColumnCalc(1), acSUM);
        EXPECT_EQ(grid->FloatingFooter()->ColumnCalc(2), acCOUNT);
    }
}

// By default the footer takes the hidden rows as well, however many there are.
TEST(ExGridFooterFollows, HiddenRowsCountByDefault)
{
    for (const char* condition : {">1", ">2", ">4"}) {
        SCOPED_TRACE(condition);
        auto grid = footerGrid({1, 2, 3, 4});
        filterAbove(*grid, QString::fromLatin1(condition));
        const int footer = grid->RowCount() - 1;
        EXPECT_EQ(grid->Cells(1, footer), "10.00");
        EXPECT_EQ(grid->Cells(2, footer), "4");
    }
}
