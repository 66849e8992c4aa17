// The floating footer: the strip it shows, the footer cells' calculations, the
// custom preview's template and clicks on the strip.

#include "tests/grid/engine/ExGridTestSupport.h"
#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/engine/hints/ExGridFooter.h"
#include "grid/engine/ExGridViewSettings.h"
#include "platform/ui/window/ModalSeams.h"
#include "platform/core/locale/FormatSettings.h"

#include <QtCore/QLocale>

#include <QtGui/QHelpEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// The cell store's flag that keeps the last row for the footer strip.
class FooterTestGrid : public TExStringGrid {
public:
    using TExStringGrid::TExStringGrid;
    using TExStringGrid::HideLastRow;
};

// A shown grid of 6 columns and 8 rows (one fixed row, 6 data rows and the
// footer row) in a window.
struct FooterGrid {
    // Held by value and the parent of the grid, so the grid is deleted together with the window
    // and no test deletes it.
    QWidget window;
    FooterTestGrid* grid;
    FooterGrid()
    {
        window.resize(360, 240);
        grid = new FooterTestGrid(&window);
        grid->SetBounds(0, 0, 360, 240);
        grid->SetColCount(6);
        grid->SetRowCount(8);
        for (int c = 0; c < 6; ++c) {
            grid->SetCells(c, 0, QStringLiteral("H%1").arg(c));
            // Cell values are column * 10 + row, so column 3 holds 31 to 36. Row 7, the footer
            // row, is left empty for the calculations to fill.
            for (int r = 1; r < 7; ++r)
                grid->SetCells(c, r, QString::number(c * 10 + r));
        }
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

TEST(ExGridFooter, AVisibleFixedLastRowFooterTakesTheLastRowIntoTheStrip)
{
    FooterGrid g;
    TFloatingFooter* footer = g.grid->FloatingFooter();
    footer->SetVisible(true);
    TFooterPanel* panel = g.grid->FooterPanel();
    EXPECT_TRUE(g.grid->HideLastRow());
    EXPECT_EQ(g.grid->FixedFooters(), 1);
    EXPECT_TRUE(panel->isVisible());
    // The strip is one pixel lower than the footer's Height, and it ends on the viewport's last
    // pixel row, as QRect::bottom() is top + height - 1.
    EXPECT_EQ(panel->height(), footer->Height() - 1);
    EXPECT_EQ(panel->geometry().bottom(), g.grid->viewport()->height() - 1);
    EXPECT_EQ(panel->width(), g.grid->viewport()->width());

    // Another style gives the last row back to the grid even while the footer stays visible;
    // hiding the footer then also brings the count of fixed footers and the strip's height to 0.
    footer->SetFooterStyle(fsColumnPreview);
    EXPECT_FALSE(g.grid->HideLastRow());
    footer->SetVisible(false);
    EXPECT_EQ(g.grid->FixedFooters(), 0);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->height(), 0);
}

TEST(ExGridFooter, TheStripFollowsTheScrolledColumns)
{
    FooterGrid g;
    g.grid->FloatingFooter()->SetVisible(true);
    g.grid->SetCells(2, 7, QStringLiteral("Sum 2"));
    g.grid->SetCells(3, 7, QStringLiteral("Sum 3"));
    // Column 3 now sits one place right of the first scrolled column. Its x is taken from a data
    // row, since the strip has to line up with the cells above it.
    g.grid->SetLeftCol(2);
    QApplication::processEvents();
    TFooterPanel* panel = g.grid->FooterPanel();
    const TRect cell = g.grid->CellRect(3, 1);
    EXPECT_EQ(panel->ColumnAt(cell.Left + 3), 3);
    // Five pixels in is still the fixed column 0, which does not scroll away. A point beyond the
    // last column gives -1.
    EXPECT_EQ(panel->ColumnAt(5), 0);
    EXPECT_EQ(panel->ColumnAt(panel->width() + 500), -1);
    platform::SaveScreenshot(g.window, QStringLiteral("footer_scrolled"));
}

TEST(ExGridFooter, ColumnCalculationsAskTheCalculatorOverTheDataRows)
{
    FooterGrid g;
    g.grid->FloatingFooter()->SetVisible(true);
    std::vector<std::tuple<int, int, int, int>> asked;
    // The calculator returns the same 30.0 whatever it is asked, so the footer text shows where
    // the number came from, and the log shows which rows were meant.
    g.grid->SetColumnCalculator([&](TColumnCalcType kind, int col, int from, int to) {
        asked.emplace_back(int(kind), col, from, to);
        return 30.0;
    });
    g.grid->FloatingFooter()->SetColumnCalc(2, acSUM);
    ASSERT_EQ(asked.size(), 1u);
    // Eight rows give the range 1 to 6: the header is left out, and so is footer row 7, which
    // would otherwise add its own earlier total to the sum.
    EXPECT_EQ(asked[0], std::make_tuple(int(acSUM), 2, 1, 8 - 2));
    EXPECT_EQ(g.grid->Cells(2, 7), "30.00");
    EXPECT_EQ(g.grid->FloatingFooter()->ColumnCalc(2), acSUM);
    EXPECT_EQ(g.grid->FloatingFooter()->ColumnCalc(3), acNONE);

    g.grid->FloatingFooter()->SetColumnCalc(4, acCOUNT);
    // The count is 6 and not the calculator's 30.00, so it comes from the rows themselves, and it
    // is written without decimals.
    EXPECT_EQ(g.grid->Cells(4, 7), "6");
}

// Whatever a float format writes around the number (a currency word before
// it, a unit after it), the cells and the footer's sum read back as the
// values they show, in every locale: "EUR 12.50" is 12.5, never refused
// because "EUR" begins with the letter of an exponent.
TEST(ExGridFooter, TheSumReadsBackInEveryFloatFormat)
{
    const char* locales[] = {"en_US", "de_DE", "fr_FR", "sv_SE", "ar_EG", "fa_IR", "hi_IN", "de_CH"};
    const char* formats[] = {"EUR %.2f", "E %.2f", "e%.2f", "%.2f EUR", "EUR %.2n", "Total: %.1f"};
    // These add up to 1246.5. The first is large enough for a thousands separator under %.2n, and
    // the second brings in the locale's minus sign.
    const double values[] = {1234.25, -0.5, 12.75};
    for (const char* name : locales) {
        // Built outside the format loop, so the same locale holds while a text is written and
        // while it is read back.
        const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(name))));
        for (const char* format : formats) {
            TExStringGrid grid;
            grid.SetColCount(2);
            // Row 0 is the header, rows 1 to 3 take the values and row 4 is the footer.
            grid.SetRowCount(5);
            grid.SetFloatFormat(QString::fromLatin1(format));
            for (int r = 1; r <= 3; ++r)
                grid.SetFloats(1, r, values[r - 1]);
            grid.FloatingFooter()->SetVisible(true);
            grid.FloatingFooter()->SetColumnCalc(1, acSUM);
            const std::string where = std::string(name) + " " + format + " \"" + grid.Cells(1, 4).toStdString() + "\"";
            double sum = 0;
            for (int r = 1; r <= 3; ++r)
                EXPECT_NO_THROW(sum += grid.Floats(1, r)) << where << " row " << r;
            // With one decimal, 1234.25 and 12.75 are each shown up to 0.05 off, at most 0.1
            // together, which 0.15 covers. A lost separator or sign would miss by far more.
            EXPECT_NEAR(sum, 1246.5, 0.15) << where;
            double footer = 0;
            EXPECT_NO_THROW(footer = grid.Floats(1, 4)) << where;
            EXPECT_NEAR(footer, 1246.5, 0.15) << where;
        }
    }
}

TEST(ExGridFooter, CountCountsTheDataRows)
{
    FooterGrid g;
    // With seven rows the footer is row 6 and the data rows are 1 to 5, so the count follows the
    // row count and not the fixture's eight.
    g.grid->SetRowCount(7);
    g.grid->FloatingFooter()->SetVisible(true);
    g.grid->FloatingFooter()->SetColumnCalc(1, acCOUNT);
    EXPECT_EQ(g.grid->Cells(1, 6), "5");
}

TEST(ExGridFooter, CustomCellsComeFromTheGridEventThenTheFooterEvent)
{
    FooterGrid g;
    TFloatingFooter* footer = g.grid->FloatingFooter();
    footer->SetVisible(true);
    footer->OnCalcFooter = [](TObject*, int, int, QString& v) { v = QStringLiteral("footer"); };
    footer->SetColumnCalc(1, acCUSTOM);
    EXPECT_EQ(g.grid->Cells(1, 7), "footer");
    g.grid->OnFooterCalc = [](TObject*, int c, int r, QString& v) { v = QStringLiteral("grid %1 %2").arg(c).arg(r); };
    // The column is calculated again because the new handler was set after the last calculation.
    // With both handlers present the grid's text is the one that stays, and it is given the
    // footer's own row, 7.
    g.grid->CalcFooter(1);
    EXPECT_EQ(g.grid->Cells(1, 7), "grid 1 7");
}

TEST(ExGridFooter, NothingIsCalculatedWhileHiddenOrInAnotherStyle)
{
    FooterGrid g;
    TFloatingFooter* footer = g.grid->FloatingFooter();
    // The footer is still hidden, so choosing a calculation only records it and the cell stays
    // empty.
    footer->SetColumnCalc(4, acCOUNT);
    EXPECT_EQ(g.grid->Cells(4, 7), "");
    footer->SetVisible(true);
    footer->SetFooterStyle(fsCustomPreview);
    g.grid->CalcFooter(-1);
    EXPECT_EQ(g.grid->Cells(4, 7), "");
    // Calculation is switched off before the style goes back to fsFixedLastRow. In the other order
    // the footer would be visible, in the right style and enabled, and column 4 would get its
    // count.
    footer->SetEnableCalculation(false);
    footer->SetFooterStyle(fsFixedLastRow);
    g.grid->CalcFooter(-1);
    EXPECT_EQ(g.grid->Cells(4, 7), "");
}

TEST(ExGridFooter, TemplatesTakeTheCurrentRowsCells)
{
    FooterGrid g;
    g.grid->SetCells(2, 3, QStringLiteral("17"));
    // Templates read from the current row, so <#2> means column 2 of row 3, the cell just set to
    // 17.
    g.grid->SetRow(3);
    // A tag that names no column of the six (a letter, 99, -1) expands to nothing and the text
    // around it closes up. A tag without its end swallows the rest of the text, while a lone > is
    // ordinary text.
    const std::pair<const char*, const char*> cases[] = {
        {"Total: <#2> units", "Total: 17 units"},
        {"A<#x>B", "AB"},
        {"A<#99>B", "AB"},
        {"A<#-1>B", "AB"},
        {"A<#2", "A"},
        {"<#2><#2>", "1717"},
        {"no tags > here", "no tags > here"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(g.grid->ExpandFooterTemplate(text), expected) << text;
}

TEST(ExGridFooter, AClickOnTheStripClicksTheGridThenTheFooterCell)
{
    FooterGrid g;
    g.grid->FloatingFooter()->SetVisible(true);
    QStringList log;
    g.grid->OnClick = [&](TObject*) { log << "click"; };
    // This event passes the row before the column, so the logged "cell 7,2" is footer row 7,
    // column 2.
    g.grid->OnClickCell = [&](TObject*, int r, int c) { log << QStringLiteral("cell %1,%2").arg(r).arg(c); };
    TFooterPanel* panel = g.grid->FooterPanel();
    const TRect cell = g.grid->CellRect(2, 1);
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(cell.Left + 4, 5));
    EXPECT_EQ(log, (QStringList{"click", "cell 7,2"}));
    log.clear();
    // Two columns no longer reach the right end of the strip, so a click there still counts as a
    // click on the grid but names no cell.
    g.grid->SetColCount(2);
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(panel->width() - 2, 5));
    EXPECT_EQ(log, QStringList{"click"}) << "right of the last column there is no cell";
}

TEST(ExGridFooter, HintsAskForTheFooterRowsCell)
{
    FooterGrid g;
    TFloatingFooter* footer = g.grid->FloatingFooter();
    footer->SetVisible(true);
    std::vector<std::pair<int, int>> asked;
    g.grid->OnGridHint = [&](TObject*, int r, int c, QString& h) {
        asked.emplace_back(r, c);
        h = QStringLiteral("total");
    };
    TFooterPanel* panel = g.grid->FooterPanel();
    const TRect cell = g.grid->CellRect(3, 1);
    // The request is sent straight to the strip, which spares the test the wait for the tooltip
    // delay. Its x comes from column 3, and the grid must be asked for row 7.
    QHelpEvent help(QEvent::ToolTip, QPoint(cell.Left + 2, 4), panel->mapToGlobal(QPoint(cell.Left + 2, 4)));
    QApplication::sendEvent(panel, &help);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::make_pair(7, 3));
    EXPECT_EQ(panel->HintColumn(), 3);
    // Ten pixels left of column 3 is column 2, so the remembered column is dropped and a later
    // request can ask again.
    QTest::mouseMove(panel, QPoint(cell.Left - 10, 4));
    EXPECT_EQ(panel->HintColumn(), -1) << "another column forgets the hint";
}

} // namespace

// An act that moves many rows (grouping, a filter, showing hidden rows,
// contracting and expanding nodes) shows the footer of the rows it leaves,
// calculated once when it ends: a calculation at each of its steps reads
// every row again per row moved, and a grid of thousands of rows freezes.
TEST(ExGridFooter, EachActCalculatesTheFooterOnceOnTheRowsItLeaves)
{
    // The first function prepares the grid and may be empty; the second is the act whose
    // calculations are counted.
    struct Case {
        const char* act;
        std::function<void(TExStringGrid&)> before;
        std::function<void(TExStringGrid&)> run;
    };
    // Only sets the condition; the filter starts when it is made active. Column 3 holds 31 to 36,
    // so "<34" keeps 31, 32 and 33, and the sum falls from 201 to 96.
    const auto filterBelow34 = [](TExStringGrid& grid) {
        grid.Filter()->Clear();
        grid.Filter()->ColumnFilter(3)->SetCondition(QStringLiteral("<34"));
    };
    const std::vector<Case> cases = {
        {"Group by a column of six values", nullptr, [](TExStringGrid& grid) { grid.Group(5); }},
        {"UnGroup", [](TExStringGrid& grid) { grid.Group(5); }, [](TExStringGrid& grid) { grid.UnGroup(); }},
        {"filter on", filterBelow34, [](TExStringGrid& grid) { grid.SetFilterActive(true); }},
        {"filter off",
         [filterBelow34](TExStringGrid& grid) {
             filterBelow34(grid);
             grid.SetFilterActive(true);
         },
         [](TExStringGrid& grid) { grid.SetFilterActive(false); }},
        {"UnHideRowsAll", [](TExStringGrid& grid) { grid.HideRows(2, 4); },
         [](TExStringGrid& grid) { grid.UnHideRowsAll(); }},
        {"ContractAll",
         [](TExStringGrid& grid) {
             // With two nodes, a calculation made for each node would count 2 instead of 1.
             grid.AddNode(1, 3);
             grid.AddNode(4, 3);
         },
         [](TExStringGrid& grid) { grid.ContractAll(); }},
        {"ExpandAll",
         [](TExStringGrid& grid) {
             grid.AddNode(1, 3);
             grid.AddNode(4, 3);
             // Expanding has rows to bring back only if the nodes are contracted first.
             grid.ContractAll();
         },
         [](TExStringGrid& grid) { grid.ExpandAll(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.act);
        FooterGrid g;
        TFloatingFooter* footer = g.grid->FloatingFooter();
        footer->SetVisible(true);
        footer->SetColumnCalc(3, acSUM);
        int calculations = 0;
        // Only the custom cell of column 4 raises this event, so the counter goes up once for each
        // calculation of that column.
        g.grid->OnFooterCalc = [&calculations](TObject*, int, int, QString& v) {
            v = QString::number(++calculations);
        };
        footer->SetColumnCalc(4, acCUSTOM);
        if (c.before)
            c.before(*g.grid);
        // Choosing the calculation and the preparing act have already counted, so the counter
        // starts again just before the act under test.
        calculations = 0;
        c.run(*g.grid);
        EXPECT_EQ(calculations, 1);
        // Grouping, filters and contracted nodes change the number of rows, so the footer row is
        // looked up again after the act.
        const int last = g.grid->RowCount() - 1;
        const QString sum = g.grid->Cells(3, last);
        // A single calculation could still have come too early. Calculating column 3 once more
        // must give the same text, which shows that the act's own sum was made on the final rows.
        g.grid->CalcFooter(3);
        EXPECT_EQ(g.grid->Cells(3, last), sum) << "the footer of the rows the act left";
    }
}
