/*
 * Tests the three colour panels on their own, without a picker or popup: the box grid, the colour
 * cube and the spectrum. Each is laid out, driven by synthetic mouse events, keys or setters, and
 * checked through its hit testing, its events and single painted pixels. Hot and selected are
 * separate states in all three, since the mouse moves the first and a press sets the second.
 * Expected colours hold red in the lowest byte.
 */
#include "grid/dropdown/color/ExColorSelectorPanels.h"

#include "tests/grid/dropdown/base/DropDownPixels.h"
#include "tests/support/MouseClicks.h"

#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace {

// Differs from the colours the panels paint, so a pixel of this value shows bare background.
constexpr TColor PanelColor = 0xEEDDCC;

using dropdowntest::pixel;

void moveMouse(QWidget* w, QPoint at)
{
    // Sent straight to the widget with no button held, so the real pointer position plays no part.
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QApplication::processEvents();
}

class DiscreteSelector : public ::testing::Test {
protected:
    void SetUp() override
    {
        selector.SetColor(PanelColor);
        selector.LoadDefaultBoxes();
        // The layout comes after the boxes are loaded, because the size and the item rectangles
        // depend on them.
        selector.UpdateLayout();
        // Attached last, so that setup leaves the counter at 0.
        selector.OnItemSelect = [this](TObject*) { ++selections; };
    }
    TCustomColorSelector selector;
    int selections = 0;
};

TEST_F(DiscreteSelector, DefaultBoxesFormSixRowsWithAGapOnlyUnderTheFirst)
{
    EXPECT_EQ(selector.Items()->Count(), 60);
    EXPECT_EQ(selector.width(), 165);
    EXPECT_EQ(selector.height(), 84);
    // The first row ends at 4 + 12 = 16 and a gap of 4 puts the next at 20. From there rows are 12
    // apart, the box height, so they touch. The last ends at 80, and 4 more make the height of 84.
    const int rowTops[] = {4, 20, 32, 44, 56, 68};
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 10; ++col) {
            const TRect r = selector.GetItemRect(row * 10 + col);
            EXPECT_EQ(r.Top, rowTops[row]) << row;
            EXPECT_EQ(r.Left, 4 + 16 * col) << col;
            EXPECT_EQ(r.Width(), 12);
        }
    // 60 is one past the last box; a Left of -1 marks an index without a rectangle.
    EXPECT_EQ(selector.GetItemRect(60).Left, -1);
}

TEST_F(DiscreteSelector, BoxesAndTheirStripOutlinesArePainted)
{
    const struct {
        int x, y;
        TColor expected;
    } cases[] = {
        {25, 10, 0x000000},  // box 1 is black
        {10, 18, PanelColor}, // the gap under the first row
        {10, 16, 0xC5C5C5},  // the first row's own bottom edge
        {10, 32, 0xD8D8D8},  // joined strip: no line between rows 2 and 3
        {16, 40, 0xC5C5C5},  // a strip's right side
    };
    for (const auto& c : cases)
        EXPECT_EQ(pixel(selector, c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(DiscreteSelector, SelectedBoxShowsOuterAndInnerOutlinesOverHot)
{
    // Box 0 is made hot first, so the checks show that the selected outline wins while both states
    // apply.
    selector.SetItemHot(0);
    selector.SetSelectedColor(0xFFFFFF);
    EXPECT_EQ(selector.ItemIndex(), 0);
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(pixel(selector, 4, 4), 0x0000FFu);
    EXPECT_EQ(pixel(selector, 5, 5), 0x94E2FFu);
    selector.SetSelectedColor(0x123456);
    // No box has this colour, so the selection is cleared, and the hot outline that was hidden
    // beneath it shows again.
    EXPECT_EQ(selector.ItemIndex(), -1);
    EXPECT_EQ(pixel(selector, 4, 4), 0x3694F2u); // hot again
}

TEST_F(DiscreteSelector, KeysMoveBySteps)
{
    // An open popup moves Up and Down by a row of ten, and a move that would leave the grid is
    // dropped: 53 + 10 = 63 is past 59, so 53 stays. Closed, the same keys move by one. Down from
    // -1 enters at 0, Page Down goes to the last box, and Tab moves nothing.
    const struct {
        int from;
        Word key;
        bool dropped;
        int expected;
    } cases[] = {
        {3, VK_DOWN, true, 13},  {53, VK_DOWN, true, 53}, {13, VK_UP, true, 3},   {3, VK_UP, true, 3},
        {3, VK_DOWN, false, 4},  {3, VK_UP, false, 2},    {-1, VK_DOWN, true, 0}, {7, VK_HOME, true, 0},
        {7, VK_NEXT, false, 59}, {0, VK_LEFT, true, 0},   {5, VK_RIGHT, true, 6}, {5, VK_TAB, true, 5},
    };
    for (const auto& c : cases) {
        selector.SetItemIndex(c.from);
        selector.HandleKey(c.key, false, c.dropped);
        EXPECT_EQ(selector.ItemIndex(), c.expected) << c.from << " key " << c.key;
    }
    selector.SetItemIndex(5);
    // The second argument marks an editable text. While closed, Left and Right belong to its
    // caret, so the selection must not move.
    selector.HandleKey(VK_RIGHT, true, false);
    EXPECT_EQ(selector.ItemIndex(), 5) << "an editable closed text keeps Left and Right";
}

TEST_F(DiscreteSelector, MouseMakesHotAndPressSelects)
{
    selector.show();
    // Column (22 - 4) / 16 = 1 and second row, 20 to 32, give box 11.
    moveMouse(&selector, QPoint(22, 22));
    EXPECT_EQ(selector.ItemHot(), 11);
    // Between the first row's end at 16 and the second row's start at 20, so nothing is hot.
    moveMouse(&selector, QPoint(10, 18));
    EXPECT_EQ(selector.ItemHot(), -1);
    // Column 2 starts at x 36 and the third row at y 32, which gives box 22.
    testsupport::Click(&selector, QPoint(38, 36));
    EXPECT_EQ(selector.ItemIndex(), 22);
    EXPECT_EQ(selector.SelectedColor(), 0x97BDC4u);
    EXPECT_EQ(selections, 1);
}

TEST(ColorCube, CellsAndHitTest)
{
    TExColorCubePanel cube;
    // Cell 64 is the white one, and its centre is the centre of the panel: 182 / 2 = 91 and 160 /
    // 2 = 80.
    EXPECT_EQ(cube.Cell(64).X, 91);
    EXPECT_EQ(cube.Cell(64).Y, 80);
    EXPECT_EQ(cube.Cell(127).Color, 0x2100A5u);
    // In column 55 the top edge of cell 1 lies between y 13 and y 14. Points over no cell give -1.
    const struct {
        int x, y, cell;
    } cases[] = {{55, 20, 1}, {55, 14, 1}, {55, 13, -1}, {91, 80, 64}, {0, 0, -1}, {61, 20, 1}, {49, 30, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(cube.CellAtPoint(c.x, c.y), c.cell) << c.x << "," << c.y;
    cube.SetSelectedColor(0xFFFFFF);
    EXPECT_EQ(cube.SelectedIndex(), 64);
    cube.SetSelectedColor(0x123456);
    EXPECT_EQ(cube.SelectedIndex(), -1);
    cube.ResetHot();
    EXPECT_EQ(cube.width(), 182);
    EXPECT_EQ(cube.height(), 160);
}

TEST(ColorCube, HotAndSelectedOutlinesAndHint)
{
    TExColorCubePanel cube;
    cube.SetColor(PanelColor);
    cube.ResetHot();
    cube.SetSelectedColor(0xFFFFFF);
    cube.show();
    // One pixel off the point sampled below, which is still inside cell 1.
    moveMouse(&cube, QPoint(55, 21));
    EXPECT_EQ(cube.HotIndex(), 1);
    EXPECT_EQ(cube.Hint(), QStringLiteral("Red: 0,  Green: 51,  Blue: 102"));
    EXPECT_EQ(pixel(cube, 55, 20), RGB(0, 51, 102));
    EXPECT_EQ(pixel(cube, 50, 20), clRed);
    EXPECT_EQ(pixel(cube, 51, 20), clWhite);
    // Five pixels left of the centre of cell 64, on its selected outline, which stays visible
    // while another cell is hot.
    EXPECT_EQ(pixel(cube, 86, 80), clBlack);
    moveMouse(&cube, QPoint(2, 2));
    // Leaving the cells clears the hint but keeps HotIndex, so the two must not be derived from
    // each other.
    EXPECT_EQ(cube.Hint(), QString());
    EXPECT_EQ(cube.HotIndex(), 1) << "the hot cell stays over no cell";
}

TEST(ColorCube, PressSelectsAndRaisesOnSelectReleaseAsksToHide)
{
    TExColorCubePanel cube;
    cube.ResetHot();
    cube.show();
    int selected = 0, hide = 0;
    cube.OnSelect = [&](TObject*) { ++selected; };
    cube.FOnShouldHide = [&](TObject*) { ++hide; };
    testsupport::Click(&cube, QPoint(91, 80));
    EXPECT_EQ(cube.SelectedIndex(), 64);
    EXPECT_EQ(cube.SelectedColor(), 0xFFFFFFu);
    // One click gives one event of each kind: the press selects and the release asks the owner to
    // hide the panel.
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(hide, 1);
    // No cell lies here, so the press must neither raise OnSelect nor clear the earlier selection.
    testsupport::Click(&cube, QPoint(2, 2));
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(cube.SelectedIndex(), 64);
}

TEST(ColorSpectrum, LayoutFramesAndBoxes)
{
    TExColorSpectrumPanel spectrum;
    spectrum.SetColor(PanelColor);
    spectrum.Layout();
    EXPECT_EQ(spectrum.width(), 150);
    EXPECT_EQ(spectrum.height(), 174);
    EXPECT_EQ(spectrum.SpectrumImage()->pos(), QPoint(11, 10));
    // The two boxes are equally wide, 73 - 10 = 63 and 140 - 77 = 63, with 4 between them and 10
    // left to the panel's right edge at 150.
    EXPECT_EQ(spectrum.SelectedRect(), (TRect{10, 146, 73, 166}));
    EXPECT_EQ(spectrum.HotRect(), (TRect{77, 146, 140, 166}));
    spectrum.show();
    // The frame round the picture has two lines: grey at x 9 and white at x 10, with the picture
    // itself starting at 11.
    EXPECT_EQ(pixel(spectrum, 10, 50), clWhite);
    EXPECT_EQ(pixel(spectrum, 9, 50), clGray);
    EXPECT_EQ(pixel(spectrum, 40, 156), clWhite) << "the selected box starts white";
    EXPECT_EQ(pixel(spectrum, 9, 156), clGray) << "box outline";
}

TEST(ColorSpectrum, MoveShowsThePictureColourAndPressTakesIt)
{
    TExColorSpectrumPanel spectrum;
    spectrum.Layout();
    spectrum.show();
    int selected = 0;
    spectrum.OnSelect = [&](TObject*) { ++selected; };
    QWidget* image = spectrum.SpectrumImage();
    const TColor at = FromQColor(SpectrumPicture().pixelColor(100, 30));
    // Guards the test itself: in a picture of one colour the checks below would prove nothing.
    EXPECT_NE(at, FromQColor(SpectrumPicture().pixelColor(10, 30))) << "hue runs across";
    moveMouse(image, QPoint(100, 30));
    EXPECT_EQ(spectrum.HotColor(), at);
    // x 108 is the middle of the hot box, 77 to 140, which is filled with the colour under the
    // mouse.
    EXPECT_EQ(pixel(spectrum, 108, 156), at);
    // A press where no move came first takes the colour under it.
    const TColor other = FromQColor(SpectrumPicture().pixelColor(20, 90));
    // The hot colour still comes from the earlier point, so the press has to read the picture at
    // its own position.
    testsupport::Click(image, QPoint(20, 90));
    EXPECT_EQ(spectrum.SelectedColor(), other);
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(pixel(spectrum, 40, 156), other);
    // Qt reports this shape for a cursor made from a picture, so the image does not use a standard
    // one.
    EXPECT_EQ(image->cursor().shape(), Qt::BitmapCursor);
}

}  // namespace
