// The pop-up grid of the grid drop-down: items into rows with their tags,
// automatic sizes, and the keys and clicks that choose a row.

#include "grid/engine/ExGridDataSettings.h"
#include "platform/ui/paint/Font.h"
#include "tests/grid/dropdown/base/DrawTextWidth.h"
#include "tests/grid/dropdown/grid/GridDropDownFixture.h"

#include <cstdint>

using namespace dropdowntest;

namespace {

// Opens the pop-up and reads the grid itself: cells, row tags, widths, heights, and the selections
// that clicks and keys cause. Row 0 is the heading, so item n starts in row n + 1; a sort breaks
// that, and the tag in the object slot of column 0 still names the item. tag() turns that slot
// back into a number, and it must not be followed as a pointer. Tests that count selections wrap
// the grid's OnSelect after an opening and call the earlier handler as well, so that choosing a
// row still closes the pop-up.
int tag(griddropdown::TExColGrid& g, int row) { return int(reinterpret_cast<std::intptr_t>(g.Objects(0, row))); }

class PopupGrid : public GridDropDownFixture {};

TEST_F(PopupGrid, ItemsBecomeTaggedRowsThatKeepTheirItemThroughASort)
{
    dd->Columns()->GetItem(0)->Header = QStringLiteral("H1");
    dd->Columns()->GetItem(1)->Header = QStringLiteral("H2");
    dd->BeginUpdate();
    dd->Items()->Add()->Text = QStringList{QStringLiteral("a"), QStringLiteral("b")};
    dd->Items()->Add()->Text = QStringList{QStringLiteral("c"), QStringLiteral("d")};
    dd->Items()->Add()->Text = QStringList{QStringLiteral("e")};
    dd->EndUpdate();
    open();
    ASSERT_EQ(grid().RowCount(), 4);
    // One entry per grid row, heading first. The third item has a single line, so its second cell
    // is expected empty.
    const QStringList expected[] = {{"H1", "H2"}, {"a", "b"}, {"c", "d"}, {"e", ""}};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(grid().Cells(0, r), expected[r][0]) << r;
        EXPECT_EQ(grid().Cells(1, r), expected[r][1]) << r << ": a missing line is an empty cell";
        // The heading is tagged -1 and the data rows 0, 1 and 2, the indexes of their items.
        EXPECT_EQ(tag(grid(), r), r - 1) << r;
    }
    // Descending by the second column puts d, item 1, above b, item 0, so a row's place no longer
    // gives its item.
    grid().SortSettings()->SetColumn(1);
    grid().SortSettings()->SetDirection(sdDescending);
    grid().QSort();
    EXPECT_LT(dd->RowOfItem(1), dd->RowOfItem(0)) << "d before b";
    // Both directions are checked against the cells: the row leads to the item whose name it
    // shows, and that item leads back to the same row.
    for (int r = 1; r < 4; ++r) {
        const int item = dd->ItemOfRow(r);
        EXPECT_EQ(grid().Cells(0, r), dd->Items()->GetItem(item)->Text.value(0)) << "row " << r;
        EXPECT_EQ(dd->RowOfItem(item), r);
    }
    EXPECT_EQ(dd->ItemOfRow(99), 99) << "past the rows: the row itself";
}

TEST_F(PopupGrid, AutomaticColumnWidthAndWrappedRowHeights)
{
    setItems({"Alpha", "Gamma delta", "Beta"});
    dd->Columns()->GetItem(0)->AutoSize = true;
    dd->Columns()->GetItem(1)->Wordwrap = true;
    // Switched off so that the widths read below are the columns' own and not fitted to the
    // pop-up.
    dd->ColumnSizeWithDropDown = false;
    open();
    // Measured with the column's own font, so the test does not depend on the fonts of the machine
    // it runs on.
    const int widest = DrawTextWidth(*dd->Columns()->GetItem(0)->Font(), QStringLiteral("Gamma delta"));
    EXPECT_EQ(grid().ColWidths(0), widest + 6) << "the widest text and 6 pixels";
    // The measured width is also written to the grid's column definition, not just to the grid.
    EXPECT_EQ(dd->GetPopupGrid()->Columns()->GetItem(0)->Width, widest + 6);
    for (int r = 1; r < grid().RowCount(); ++r)
        EXPECT_EQ(grid().RowHeights(r), 24) << "one-line texts of a wrapped column: rows of 24";
    EXPECT_EQ(grid().RowHeights(0), 25);
    dd->HideDropDown(true);
    // The widths the first opening measured stand for neither a changed text
    // nor another font.
    dd->Items()->GetItem(1)->Text[0] = QStringLiteral("Gamma");
    // The longest text has become shorter and the font 6 larger, so a width remembered from the
    // first opening would be wrong.
    dd->Columns()->GetItem(0)->Font()->SetSize(dd->Columns()->GetItem(0)->Font()->Size() + 6);
    open();
    int expected = 0;
    for (const char* text : {"Alpha", "Gamma", "Beta"})
        expected = std::max(expected, DrawTextWidth(*dd->Columns()->GetItem(0)->Font(), QString::fromLatin1(text)));
    EXPECT_EQ(grid().ColWidths(0), expected + 6);
}

TEST_F(PopupGrid, ClicksChooseOnlyDataCellsWithoutCheckBoxes)
{
    setItems({"Alpha", "Beta", "Bravo"});
    const struct {
        // Two data cells that choose, two heading cells that do not, and last the data cell that
        // holds the check box.
        int col, row, expected;
    } cases[] = {{0, 2, 1}, {1, 3, 1}, {0, 0, 0}, {1, 0, 0}, {1, 2, 0}};
    for (const auto& c : cases) {
        open();
        // Added after each opening, so that the box is in the grid that is about to be clicked.
        grid().AddCheckBox(1, 2, false, false);
        int gridSelects = 0;
        const auto inner = grid().OnSelect;
        grid().OnSelect = [&](TObject* s) {
            ++gridSelects;
            inner(s);
        };
        clickCell(c.col, c.row);
        EXPECT_EQ(gridSelects, c.expected) << c.col << "," << c.row;
        // The pop-up closes exactly in the cases where a row was chosen.
        EXPECT_EQ(dd->DroppedDown(), c.expected == 0) << c.col << "," << c.row;
        dd->HideDropDown(true);
    }
}

TEST_F(PopupGrid, EnterChoosesTabDoesNothingAltDownCloses)
{
    setItems({"Alpha", "Beta", "Bravo"});
    open();
    int gridSelects = 0;
    const auto inner = grid().OnSelect;
    grid().OnSelect = [&](TObject* s) {
        ++gridSelects;
        inner(s);
    };
    type(Qt::Key_Down);
    // Remembered after the Down key, so that Tab can be shown to leave the row where it is.
    const int row = grid().Row();
    type(Qt::Key_Tab);
    EXPECT_EQ(gridSelects, 0);
    EXPECT_TRUE(dd->DroppedDown());
    EXPECT_TRUE(grid().hasFocus()) << "Tab stays in the grid";
    EXPECT_EQ(grid().Row(), row);
    type(Qt::Key_Return);
    EXPECT_EQ(gridSelects, 1);
    EXPECT_FALSE(dd->DroppedDown());
    // The heading takes row 0, so the item is one less than the row.
    EXPECT_EQ(dd->ItemIndex(), row - 1);
    open();
    ASSERT_TRUE(grid().hasFocus());
    type(Qt::Key_Down, Qt::AltModifier);
    EXPECT_FALSE(dd->DroppedDown());
    // Still the one selection made by Enter: Alt+Down closes without choosing.
    EXPECT_EQ(gridSelects, 1);
}

TEST_F(PopupGrid, RequiredWidthCountsTheScrollBarOnlyWhenRowsAreHidden)
{
    setItems({"A1", "A2"});
    dd->ColumnSizeWithDropDown = false;
    open();
    // The two columns of the fixture, 80 + 120.
    EXPECT_EQ(grid().RequiredWidth(), 200);
    dd->HideDropDown(false);
    setItems({"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "A10", "A11", "A12"});
    open();
    // The same 200 and 17 for the scroll bar, as twelve rows do not all fit.
    EXPECT_EQ(grid().RequiredWidth(), 217);
}

}  // namespace
