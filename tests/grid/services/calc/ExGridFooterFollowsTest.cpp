// The footer's sum and count follow every bulk change of the cells by
// themselves: the grid is never asked to calculate them again.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridViewSettings.h"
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

} // namespace

TEST(ExGridFooterFollows, SumAndCountAfterEveryBulkChange)
{
    // the text load keeps the footer row below the lines; a sheet fills the
    // grid whole, so it comes from a grid with its footer row
    const QString csv = testsupport::WriteTestFile("rows.csv", "name,,\r\nr1,5,\r\nr2,6,\r\nr3,7,\r\nr4,8,\r\n");
    const QString book = testsupport::TestFilePath("book.xlsx");
    footerGrid({20, 30, 40, 50})->SaveToXLS(book);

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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto grid = footerGrid({1, 2, 3, 4});
        ASSERT_EQ(grid->Cells(1, grid->RowCount() - 1), "10.00");
        c.change(*grid);
        const int footer = grid->RowCount() - 1;
        EXPECT_EQ(grid->Cells(1, footer), c.sum);
        EXPECT_EQ(grid->Cells(2, footer), c.count);
    }
}
