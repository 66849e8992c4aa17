/*
 * Checks how a grid stores, hands out and paints the look and text of single cells. Most tests
 * build a grid without showing it, write through a row or cell method, and read back through the
 * matching getter or HasCellProperties, which tells whether a cell has a property record at all.
 * Others follow texts through hidden rows, the sort cross reference, the display hook and rich
 * text editors, where it matters whether an index counts hidden cells or sorted rows. The last
 * test paints the grid into an image and compares pixels.
 */
#include "tests/grid/engine/paint/ExGridRenderFixture.h"
#include "grid/engine/ExGrid.h"
#include "grid/foundation/objects/ExObjLists.h"
#include "grid/engine/layout/ExGridHiddenIndex.h"
#include "platform/core/text/StringList.h"
#include "platform/ui/paint/Font.h"

#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtWidgets/QTextEdit>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

// A row of plain cells: columns 1 to 4 of row 1 with font colours and
// alignments; column 2 has its own background colour, the others take the
// grid's (clNone; new cell properties start from the grid's colour).
struct ColouredRow {
    // Setting any of these creates the cell's properties, so columns 1 to 4 start out with a
    // record that the writers under test can change or remove.
    ColouredRow()
    {
        grid.SetColCount(5);
        grid.SetRowCount(3);
        for (int c = 1; c < 5; ++c) {
            grid.SetFontColors(c, 1, clRed);
            grid.SetAlignments(c, 1, taCenter);
            grid.SetColors(c, 1, c == 2 ? clYellow : clNone);
        }
    }
    // Looks at font colour and alignment only; the background is checked separately, since some
    // writers clear it and keep the rest.
    bool keepsLooks(int c) const
    {
        return grid.FontColors(c, 1) == clRed && grid.Alignments(c, 1) == taCenter;
    }
    TExStringGrid grid;
};

}  // namespace

// Each block starts from a new row, because the writers may remove the properties the next check
// needs. With clNone, SetRowColor clears just the background, SetRowColorTo drops the whole
// record, and SetRowFontColor drops it except where the cell has a background of its own.
TEST(ExGridCellAppearance, RowColourWritersWithNoneTakeAwayWhatEachOneShould)
{
    {
        ColouredRow row;
        row.grid.SetRowColor(1, clNone);
        for (int c = 1; c < 5; ++c) {
            EXPECT_TRUE(row.keepsLooks(c)) << c;
            EXPECT_EQ(row.grid.Colors(c, 1), clNone) << c;
        }
    }
    {
        ColouredRow row;
        row.grid.SetRowColorTo(1, clNone);
        for (int c = 1; c < 5; ++c)
            EXPECT_FALSE(row.grid.HasCellProperties(c, 1)) << c;
    }
    {
        ColouredRow row;
        row.grid.SetRowFontColor(1, clNone);
        // Column 2 has its yellow background, so its record survives, font colour and alignment
        // included.
        EXPECT_TRUE(row.keepsLooks(2));
        for (int c : {1, 3, 4})
            EXPECT_FALSE(row.grid.HasCellProperties(c, 1)) << c;
    }
    {
        ColouredRow row;
        // With a graphic in the cell, SetRowColor removes the record of column 3, while its
        // neighbour without one keeps its looks.
        row.grid.CreateCellGraphic(3, 1);
        row.grid.SetRowColor(1, clNone);
        EXPECT_FALSE(row.grid.HasCellProperties(3, 1));
        EXPECT_TRUE(row.keepsLooks(4));
    }
}

TEST(ExGridCellAppearance, RowWritersReachHiddenColumnsAndSkipFixedOnes)
{
    TExStringGrid grid;
    grid.SetColCount(4);
    // Column 3 is the last of four and is no longer shown, yet its real index still reaches its
    // properties.
    grid.HideColumn(3);
    grid.SetRowColor(1, clAqua);
    EXPECT_EQ(grid.Colors(3, 1), clAqua);
    EXPECT_EQ(grid.Colors(0, 1), clNone);
    // The fixed column must not even get an empty record.
    EXPECT_FALSE(grid.HasCellProperties(0, 1));
}

TEST(ExGridCellAppearance, ReadersGiveDefaultsAndOnlyWordWrapsCreatesProperties)
{
    TExStringGrid grid;
    EXPECT_EQ(grid.Colors(1, 1), clNone);
    EXPECT_EQ(grid.ColorsTo(1, 1), clNone);
    EXPECT_EQ(grid.FontSizes(1, 1), 0);
    EXPECT_EQ(grid.FontNames(1, 1), QString());
    EXPECT_EQ(grid.Alignments(1, 1), taLeftJustify);
    EXPECT_FALSE(grid.ReadOnly(1, 1));
    // A cell far outside the grid reads as the default instead of failing.
    EXPECT_EQ(grid.Colors(99, 99), clNone);
    // Checked right after the reads above, to show that none of them left a record behind.
    EXPECT_FALSE(grid.HasCellProperties(1, 1));
    // This getter is the exception: just reading it creates the record.
    grid.WordWraps(1, 1);
    EXPECT_TRUE(grid.HasCellProperties(1, 1));

    TFont font;
    font.SetName("Tahoma");
    font.SetSize(14);
    font.SetColor(clMaroon);
    font.SetStyle(TFontStyles(fsItalic));
    // Name, size, colour and style are each taken over from the font into the cell.
    grid.SetCellFont(2, 1, &font);
    EXPECT_EQ(grid.FontNames(2, 1), "Tahoma");
    EXPECT_EQ(grid.FontSizes(2, 1), 14);
    EXPECT_EQ(grid.FontColors(2, 1), clMaroon);
    EXPECT_EQ(grid.FontStyles(2, 1), TFontStyles(fsItalic));
}

TEST(ExGridCellAppearance, CellsOfHiddenRowsByRealIndex)
{
    TExStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(4);
    grid.SetCells(1, 2, "b");
    // Hiding moves the row's texts into a record of their own, which has as many entries as there
    // are columns at this moment.
    grid.HideRow(2);
    grid.SetColCount(9);  // columns added after hiding: the record keeps 3 texts

    // Column 3 is the first one past the record and 7 lies well beyond it; both must read as
    // empty.
    for (int c : {3, 7}) {
        EXPECT_EQ(grid.AllCells(c, 2), QString()) << c;
        EXPECT_EQ(grid.AllGridCells(c, 2), QString()) << c;
        EXPECT_EQ(grid.AllWideCells(c, 2), QString()) << c;
        EXPECT_EQ(grid.AllObjects(c, 2), nullptr) << c;
    }
    EXPECT_EQ(grid.AllCells(1, 2), "b");
    EXPECT_EQ(grid.AllCells(-1, 2), QString());
    EXPECT_EQ(grid.AllCells(1, -1), QString());

    // Writing past the end of the record extends it to index 5, so six entries, and those in
    // between stay empty.
    grid.SetAllCells(5, 2, "x");
    EXPECT_EQ(grid.HiddenRowItem(0)->Items()->Count(), 6);
    EXPECT_EQ(grid.AllCells(5, 2), "x");
    EXPECT_EQ(grid.AllCells(4, 2), QString());

    // Hiding keeps the total: seven shown and two hidden columns are still nine. SetColCount then
    // sets the shown columns, so nine shown plus two hidden make eleven.
    grid.HideColumn(4);
    grid.HideColumn(6);
    EXPECT_EQ(grid.AllColCount(), 9);
    grid.SetColCount(9);
    EXPECT_EQ(grid.AllColCount(), 11);
    EXPECT_EQ(grid.AllRowCount(), 4);
}

TEST(ExGridCellAppearance, HiddenRowTextsPassTheDisplayHook)
{
    TExStringGrid grid;
    grid.SetCells(1, 1, "raw");
    grid.HideRow(1);
    // The hook changes what AllCells returns, while AllGridCells gives the stored text, also for a
    // hidden row.
    grid.OnGetDisplText = [](TObject*, int, int, QString& Value) { Value = "shown " + Value; };
    EXPECT_EQ(grid.AllCells(1, 1), "shown raw");
    EXPECT_EQ(grid.AllGridCells(1, 1), "raw");
}

TEST(ExGridCellAppearance, ZoomGrowsSizesInStepsWithinItsRange)
{
    TExStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(3);
    // A column of width 0 must stay at 0, or zooming would bring it back into view.
    grid.SetColWidths(1, 0);
    const int width = grid.ColWidths(2);
    const int height = grid.RowHeights(1);
    // The factor goes to 4, then 8; the third step would reach 12 and is refused as a whole, not
    // cut to the limit. Sizes grow by one pixel a step, so 8 in total.
    grid.Zoom(4);
    grid.Zoom(4);
    grid.Zoom(4);
    EXPECT_EQ(grid.ZoomFactor(), 8);
    EXPECT_EQ(grid.ColWidths(2), width + 8);
    EXPECT_EQ(grid.RowHeights(1), height + 8);
    EXPECT_EQ(grid.ColWidths(1), 0);
    // 8 - 19 = -11 is below the range, and again the factor stays where it was.
    grid.Zoom(-19);
    EXPECT_EQ(grid.ZoomFactor(), 8);
}

TEST(ExGridCellAppearance, ControlsInCellsCoverTheCellAndItsLines)
{
    TExStringGrid grid;
    grid.SetDefaultColWidth(64);
    grid.SetDefaultRowHeight(22);
    auto* control = new QWidget;
    grid.SetCellControls(2, 1, control);
    const TRect cell = grid.CellRect(2, 1);
    // One pixel further up and left and one pixel larger than the 64 by 22 cell, so the control
    // also covers the grid lines around it.
    EXPECT_EQ(control->geometry(), QRect(cell.Left - 1, cell.Top - 1, 65, 23));
    EXPECT_EQ(grid.CellControls(2, 1), control);
    EXPECT_EQ(grid.ControlList()->Count(), 1);

    // Setting null takes the entry out of the list instead of leaving an empty one.
    grid.SetCellControls(2, 1, nullptr);
    EXPECT_EQ(grid.CellControls(2, 1), nullptr);
    EXPECT_EQ(grid.ControlList()->Count(), 0);
}

TEST(ExGridCellAppearance, SortCrossReferenceMapsRowsBothWays)
{
    TExStringGrid grid;
    grid.SetRowCount(6);
    // While the list is empty, rows map to themselves.
    EXPECT_EQ(grid.UnSortedRowIndex(3), 3);
    // The position in the list is the row now, the value the row it was before. UnSortedRowIndex
    // looks for the value, so old row 1 is found at 2; SortedRowIndex reads the entry, so row 1
    // gives 3.
    for (int r : {0, 3, 1, 2})
        grid.SortXRef()->Add(r);
    EXPECT_EQ(grid.UnSortedRowIndex(1), 2);
    EXPECT_EQ(grid.UnSortedRowIndex(3), 1);
    EXPECT_EQ(grid.UnSortedRowIndex(5), 4);
    EXPECT_EQ(grid.SortedRowIndex(1), 3);
    EXPECT_EQ(grid.SortedRowIndex(5), 5);
    grid.SetCells(1, 2, "was row 1");
    // Old row 1 now stands at row 2, so asking for the unsorted cell must read the text just
    // written there.
    EXPECT_EQ(grid.UnSortedCells(1, 1), "was row 1");
    EXPECT_EQ(grid.OriginalCells(1, 2), "was row 1");
}

TEST(ExGridCellAppearance, RichTextKeepsEveryCharacterBothWays)
{
    TExStringGrid grid;
    QTextEdit editor;
    // Characters outside ASCII need escapes in rich text, and braces and backslashes are part of
    // its syntax, so these texts would suffer first from a missing escape.
    for (const QString& text : {QStringLiteral("Preis 5 €"), QStringLiteral("Привет"), QStringLiteral("a{b}\\c")}) {
        grid.SetCells(1, 1, text);
        grid.CellToRich(1, 1, &editor);
        EXPECT_EQ(editor.toPlainText(), text);
        grid.RichToCell(2, 1, &editor);
        EXPECT_TRUE(grid.Cells(2, 1).startsWith(QLatin1String("{\\rtf1"))) << grid.Cells(2, 1).toStdString();
        // Emptied first, so the text checked below can only come from the cell written as rich
        // text.
        editor.clear();
        grid.CellToRich(2, 1, &editor);
        EXPECT_EQ(editor.toPlainText(), text);
    }
    grid.SetCells(1, 1, QString());
    // The editor still holds the last text of the loop, which an empty cell must clear.
    grid.CellToRich(1, 1, &editor);
    EXPECT_TRUE(editor.document()->isEmpty());
}

TEST(ExGridCellAppearance, RichTextFormOfACellOpensFormattedAndIsWrittenBackAsRichText)
{
    TExStringGrid grid;
    QTextEdit editor;
    grid.SetCells(1, 1, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\b fett} gr\\'fc\\'df\\par 5 \\u8364?}");
    grid.CellToRich(1, 1, &editor);
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("fett grüß\n5 €"));
    QTextCursor cursor(editor.document());
    // charFormat describes the character before the cursor, so the cursor first steps past the f
    // to read the bold of the first word.
    cursor.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    cursor.movePosition(QTextCursor::NextWord);
    // Without this step the cursor would stand before the second word and report the space instead
    // of its first letter.
    cursor.movePosition(QTextCursor::NextCharacter);
    EXPECT_NE(cursor.charFormat().fontWeight(), QFont::Bold);
    grid.RichToCell(2, 1, &editor);
    EXPECT_TRUE(grid.Cells(2, 1).startsWith(QLatin1String("{\\rtf1")));
    // A new editor, so its bold can only come from the text stored in the cell and not from
    // formatting left over in the first one.
    QTextEdit again;
    grid.CellToRich(2, 1, &again);
    EXPECT_EQ(again.toPlainText(), editor.toPlainText());
    QTextCursor reread(again.document());
    reread.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(reread.charFormat().fontWeight(), QFont::Bold);
}

TEST(ExGridCellAppearance, CurrentCellTextThroughTheDisplayHooks)
{
    TExStringGrid grid;
    grid.SetCol(2);
    grid.SetRow(1);
    grid.SetCells(2, 1, "now");
    grid.OnGetDisplText = [](TObject*, int, int, QString& Value) { Value += "!"; };
    // The text comes from the cell that SetCol and SetRow made current, after the hook added its
    // mark.
    EXPECT_EQ(grid.GetCurrentCellText(), "now!");
    EXPECT_EQ(grid.LinesInCell(2, 1), 1);
    // Carriage returns separate lines, so two of them make three lines.
    grid.SetCells(3, 1, "a\rb\rc");
    EXPECT_EQ(grid.LinesInCell(3, 1), 3);
}

using ExGridFirstLook = GridFixture;

TEST_F(ExGridFirstLook, NewGridPaintsWhiteToButtonFaceHeadersAndTheXPSelection)
{
    // Lets the selection span several cells; it covers columns 1 and 2 in rows 1 and 2.
    grid->SetOptions(grid->Options() | goRangeSelect);
    grid->SetSelection(TGridRect{1, 1, 2, 2});
    grid->SetCells(1, 1, "Selected");
    QImage image = paint();
    const TRect header = grid->CellRect(1, 0);
    // The samples are taken a little inside the header's edges, so that the lines around the cell
    // are not read as part of the gradient.
    const int top = header.Top + 1;
    const int bottom = header.Bottom - 2;
    const int x = header.Left + header.Width() / 2;
    // Compares the three colour channels one by one and allows a difference of 4 in each, since a
    // gradient seldom hits its end colours exactly at the sampled pixel.
    const auto near = [](TColor a, TColor b) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 4)
                return false;
        return true;
    };
    EXPECT_TRUE(near(PixelColor(image, x, top), clWhite)) << PixelColor(image, x, top);
    EXPECT_TRUE(near(PixelColor(image, x, bottom), ColorToRGB(clBtnFace))) << PixelColor(image, x, bottom);
    // Cell (1, 2) is selected but holds no text, so the fill can be counted undisturbed; ten full
    // pixel rows of the cell are enough.
    EXPECT_GE(CountColor(image, inside(1, 2), 15387318), inside(1, 2).width() * 10);
    EXPECT_FALSE(DarkBox(image, inside(1, 1)).isEmpty());  // black text on the selection
    // Runs only when the variable names a folder for the pictures, and checks nothing. The folder
    // has to exist, as saving does not create it. The looks are applied to the same grid one after
    // the other.
    if (qEnvironmentVariableIsSet("GRID_LOOK_SHOTS")) {
        for (const auto& [name, apply] : std::initializer_list<std::pair<const char*, std::function<void()>>>{
                 {"luna", [this] { grid->SetStyle(gsOffice2007Luna); }},
                 {"win7", [this] { grid->SetStyle(gsWindows7); }},
                 {"tones", [this] {
                      TColorTones tones;
                      tones.Background = {0xFFFFFF, 0xD0D0D0, 0x333333};
                      tones.Foreground = {0xE8B070, 0xA06020, 0xFFFFFF};
                      tones.Selected = {0xC07020, 0xC07020, 0xFFFFFF};
                      tones.Hover = {0xF0D0B0, 0xC07020, 0x333333};
                      tones.Disabled = {0xEEEEEE, 0xCCCCCC, 0x999999};
                      grid->SetColorTones(tones);
                  }}}) {
            apply();
            paint().save(qEnvironmentVariable("GRID_LOOK_SHOTS") + "/" + name + ".png");
        }
    }
}
