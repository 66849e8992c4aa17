/*
 * Drives a selector through its own calls and through synthetic Qt mouse events, then checks the
 * selection, the cell geometry and the painted pixels. The usual path is to add items, lay them
 * out with fixedCells or UpdateSelectorPanel, act on the inner panel, and read back an index, a
 * rectangle or an image. Layout has to come before GetItemRect, press or picture, since those work
 * from the cells as last laid out. The fixture's handler counts selection reports, which lets a
 * test tell a silent refusal from a repeated selection.
 */
#include "grid/dropdown/items/ItemSelector.h"

#include "grid/dropdown/base/DropDownPaint.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/picture/Bitmap.h"
#include "platform/picture/ImageList.h"
#include "platform/picture/Picture.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/Font.h"
#include "tests/grid/dropdown/items/PickerFixture.h"

#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

namespace {

class ItemSelector : public ::testing::Test {
protected:
    void SetUp() override
    {
        selector.resize(200, 150);
        selector.OnItemSelect = [this](TObject* sender) {
            EXPECT_EQ(sender, &selector);
            ++selections;
        };
    }
    TCustomItemSelector& panel() { return *selector.ItemSelectorPanel(); }
    void addItems(int n, const char* caption = "Item")
    {
        for (int i = 0; i < n; ++i)
            selector.Items()->Add()->SetCaption(QStringLiteral("%1 %2").arg(QString::fromUtf8(caption)).arg(i));
    }
    // Replaces the measured cell size, so expected rectangles don't depend on the fonts of the
    // machine. The handler captures w and h by value because it is called long after this method
    // has returned.
    void fixedCells(int w, int h)
    {
        selector.OnItemSize = [w, h](TObject*, TSize& s) { s = TSize{w, h}; };
        selector.UpdateSelectorPanel();
    }
    // A press of the button on the middle of a cell, as the mouse gives it.
    void press(int index, Qt::MouseButton button = Qt::LeftButton)
    {
        // The rectangle is in panel coordinates, which is why the events go to the panel and not
        // to the selector. A cell {2, 42, 42, 62} is pressed at (22, 52).
        const TRect r = panel().GetItemRect(index);
        const QPoint at((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        QMouseEvent down(QEvent::MouseButtonPress, at, panel().mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(&panel(), &down);
        // Qt reports the buttons still held after a release, hence NoButton here while the press
        // names its own button. sendEvent delivers at once, so a test can check the result without
        // running the event loop.
        QMouseEvent up(QEvent::MouseButtonRelease, at, panel().mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&panel(), &up);
    }
    void moveTo(QPoint at)
    {
        QMouseEvent move(QEvent::MouseMove, at, panel().mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&panel(), &move);
    }
    QImage picture()
    {
        // The image has the panel's size and origin, so a GetItemRect corner can be used directly
        // as a pixel position, even for cells scrolled out of view.
        QImage image(panel().size(), QImage::Format_RGB32);
        panel().render(&image);
        return image;
    }

    TExCustomItemSelector selector;
    // Counts reports, not changes: selecting the current item again adds one too.
    int selections = 0;
};

TEST_F(ItemSelector, EmptySelector)
{
    // With no items the panel still has a fixed size of 100 x 50, and moving the selection is a
    // silent no-op.
    EXPECT_EQ(selector.GetPanelSize(), (TSize{100, 50}));
    EXPECT_EQ(selector.GetVisibleItemCount(), 0);
    EXPECT_FALSE(selector.LookupItem("A"));
    EXPECT_EQ(selector.ItemIndex(), -1);
    selector.SelectNext();
    EXPECT_EQ(selections, 0);
}

TEST_F(ItemSelector, SevenItemsInThreeColumns)
{
    addItems(7);
    selector.SetColumns(3);
    fixedCells(30, 20);
    // Seven items in three columns take three rows, the last holding one item. The 4 is a border
    // of 2 on each side, giving 94 x 64.
    EXPECT_EQ(selector.GetPanelSize(), (TSize{3 * 30 + 4, 3 * 20 + 4}));
    // Items fill row by row. Item 6 is in row 6 / 3 = 2 and column 0, so its left is 2 and its top
    // is 2 + 2 * 20 = 42.
    const struct {
        int index;
        TRect rect;
    } cells[] = {{0, {2, 2, 32, 22}}, {2, {62, 2, 92, 22}}, {3, {2, 22, 32, 42}}, {6, {2, 42, 32, 62}}};
    for (const auto& c : cells)
        EXPECT_EQ(panel().GetItemRect(c.index), c.rect) << c.index;
    // An index past the last item gives a rectangle of -1s instead of throwing.
    EXPECT_EQ(panel().GetItemRect(7), (TRect{-1, -1, -1, -1}));
    // Less the border, (40, 25) falls in column 38 / 30 = 1 and row 23 / 20 = 1, so item 1 * 3 + 1
    // = 4. The next point falls in column 2, row 2, which would be item 8, and only 0 to 6 exist.
    EXPECT_EQ(panel().ItemAtPos(40, 25), 4);
    EXPECT_EQ(panel().ItemAtPos(65, 45), -1);
    // The count is the room for whole rows, not the items present: 150 / 20 gives 7 rows, times 3
    // columns is 21, although there are seven items.
    EXPECT_EQ(selector.GetVisibleItemCount(), 150 / 20 * 3);
    for (int ignored : {0, -1}) {
        selector.SetColumns(ignored);
        EXPECT_EQ(selector.Columns(), 3);
    }
}

TEST_F(ItemSelector, CellSizeForTheFourLayouts)
{
    selector.SetSelectorType(stColor);
    selector.Items()->Add()->SetCaption("Red");
    QImage scratch(1, 1, QImage::Format_RGB32);
    // The canvas is used for measuring only, so one pixel is enough. It needs the selector's own
    // font, or the expected sizes below would not match.
    TCanvas canvas(&scratch);
    canvas.SetFont(*selector.ItemAppearance()->Font());
    const TPoint t = MeasureMarkupCaption(&canvas, "Red", TRect{0, 0, 1000, 500}, nullptr, false);
    ASSERT_GT(t.X, 0);
    // Each size is built from a margin of 4 per side, a colour box of 14, a gap of 4 and the text
    // with 4 of extra width. Side by side, the widths add up and the taller part sets the height;
    // stacked, the roles swap.
    const int tw = t.X + 4;
    const struct {
        TItemLayout layout;
        TSize size;
    } cases[] = {
        {ilCaptionLeft, {8 + 14 + 4 + tw, std::max(t.Y, 14) + 8}},
        {ilCaptionRight, {8 + 14 + 4 + tw, std::max(t.Y, 14) + 8}},
        {ilCaptionTop, {std::max(tw, 14) + 8, 8 + 14 + 4 + t.Y}},
        {ilCaptionBottom, {std::max(tw, 14) + 8, 8 + 14 + 4 + t.Y}},
    };
    for (const auto& c : cases) {
        selector.SetItemLayout(c.layout);
        EXPECT_EQ(panel().GetItemSize(), c.size) << c.layout;
    }
    selector.Items()->GetItem(0)->SetCaption(QString());
    // Only the box and its margins remain: 14 + 8 = 22 each way.
    EXPECT_EQ(panel().GetItemSize(), (TSize{22, 22})) << "no gap without a caption";
}

TEST_F(ItemSelector, DisabledItemsAreNeverSelected)
{
    addItems(4);
    fixedCells(40, 20);
    selector.Items()->GetItem(2)->SetEnabled(false);
    selector.SetItemIndex(2);
    EXPECT_EQ(selector.ItemIndex(), -1);
    press(2);
    EXPECT_EQ(selector.ItemIndex(), -1);
    selector.SetItemIndex(1);
    selector.SelectNext();
    EXPECT_EQ(selector.ItemIndex(), 1);
    selector.SelectNext();
    EXPECT_EQ(selector.ItemIndex(), 1) << "SelectNext stays blocked at the disabled item";
    // The one report came from SetItemIndex(1); neither the refused calls on item 2 nor the
    // blocked SelectNext raised the event.
    EXPECT_EQ(selections, 1);
    selector.SetItemIndex(1);
    EXPECT_EQ(selections, 2) << "selecting the same item again is reported again";
    // The right button selects as well, and a press can reach item 3 past the disabled one that
    // stops SelectNext.
    press(3, Qt::RightButton);
    EXPECT_EQ(selector.ItemIndex(), 3);
    EXPECT_EQ(selections, 3);
    // Stepping stops at both ends without wrapping round: item 3 is the last, and item 0 the
    // first.
    selector.SelectNext();
    EXPECT_EQ(selector.ItemIndex(), 3);
    selector.SelectFirst();
    EXPECT_EQ(selector.ItemIndex(), 0);
    selector.SelectPrevious();
    EXPECT_EQ(selector.ItemIndex(), 0);
}

// A disabled item's list image is drawn embossed in the button shadow and
// highlight colours, never in its own colours.
TEST_F(ItemSelector, DisabledItemsImageIsDrawnDisabled)
{
    TImageList images;
    images.Add(pickertest::SolidBitmap(16, clRed).get());
    selector.SetImages(&images);
    for (int i = 0; i < 2; ++i)
        selector.Items()->Add()->SetImageIndex(0);
    selector.Items()->GetItem(1)->SetEnabled(false);
    selector.UpdateSelectorPanel();
    const QImage shot = picture();
    const auto centre = [&](int index) {
        const TRect r = panel().GetItemRect(index);
        // The image starts after a margin of 4 and is 16 wide, so 4 + 8 is its middle column.
        return shot.pixelColor(r.Left + 4 + 8, (r.Top + r.Bottom) / 2);
    };
    EXPECT_EQ(centre(0), QColor(Qt::red)) << "an enabled item's image keeps its colours";
    EXPECT_EQ(centre(1), ToQColor(clBtnShadow));
    const TRect r = panel().GetItemRect(1);
    // The image covers columns 4 to 19 of the cell and ends one row above this one. The pixel at
    // column 20 in this row is therefore reached only by the copy shifted by one.
    const int imageBottom = (r.Top + r.Bottom) / 2 + 8;
    EXPECT_EQ(shot.pixelColor(r.Left + 4 + 16, imageBottom), ToQColor(clBtnHighlight))
        << "the highlight copy one pixel right and down";
}

// The search text must already be in upper case: "re" finds nothing while "RE" finds item 1. Tags
// and leading spaces of the caption are passed over, and the match is at the start, or "Green"
// would have been found first. A hit also selects the item and reports it.
TEST_F(ItemSelector, LookupByPlainCaption)
{
    selector.Items()->Add()->SetCaption("Green");
    selector.Items()->Add()->SetCaption("  <b>Red</b>");
    selector.UpdateSelectorPanel();
    EXPECT_FALSE(selector.LookupItem("re"));
    EXPECT_EQ(selector.ItemIndex(), -1);
    EXPECT_TRUE(selector.LookupItem("RE"));
    EXPECT_EQ(selector.ItemIndex(), 1);
    EXPECT_EQ(selections, 1);
}

TEST_F(ItemSelector, CaptionBelowAPicture)
{
    selector.SetItemLayout(ilCaptionBottom);
    TSelectorItem* item = selector.Items()->Add();
    TBitmap red(16, 32);
    red.image().fill(Qt::red);
    TPicture held;
    held.SetGraphic(&red);
    item->SetImage(&held);
    item->SetCaption("<font color=\"#0000FF\">WWW</font>");
    selector.UpdateSelectorPanel();
    const QImage image = picture();
    int pictureTop = -1;
    int captionTop = -1;
    // Scans from the top for the first row of each colour and stops after the row where the
    // caption appears. The picture is a flat fill and can be compared exactly; the text has
    // blended edges, so blue is tested by thresholds.
    for (int y = 0; y < image.height() && captionTop < 0; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c(image.pixel(x, y));
            if (c == QColor(Qt::red) && pictureTop < 0)
                pictureTop = y;
            if (c.blue() > 150 && c.red() < 100 && c.green() < 100 && captionTop < 0)
                captionTop = y;
        }
    ASSERT_GE(pictureTop, 0);
    ASSERT_GE(captionTop, 0);
    EXPECT_GE(captionTop - pictureTop, 36) << "the picture's height and the gap of 4";
    // The slack of up to 5 rows allows for the empty space a font leaves above its capitals.
    EXPECT_LT(captionTop - pictureTop, 36 + 6);
}

TEST_F(ItemSelector, ScrollingBringsTheItemIntoView)
{
    addItems(10);
    selector.resize(80, 60);
    fixedCells(50, 20);
    selector.show();
    // The scroll bar counts as visible only once the selector is shown and its pending events have
    // run.
    QApplication::processEvents();
    ASSERT_TRUE(selector.verticalScrollBar()->isVisible());
    selector.SetItemIndex(8);
    const int bottom = panel().GetItemRect(8).Bottom;
    // Scrolling goes just far enough: downwards the item's bottom, 2 + 9 * 20 = 182, meets the
    // lower edge of the viewport, and upwards the item's top, 22, meets the upper edge.
    EXPECT_EQ(selector.verticalScrollBar()->value(), bottom - selector.viewport()->height());
    selector.SetItemIndex(1);
    EXPECT_EQ(selector.verticalScrollBar()->value(), panel().GetItemRect(1).Top);
}

TEST_F(ItemSelector, PanelNeedsASelectorAsOwner)
{
    QWidget other;
    try {
        TCustomItemSelector stray(&other);
        FAIL() << "a panel on another owner";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Invalid parent");
    }
}

TEST_F(ItemSelector, HotAndSelectedLooks)
{
    addItems(3);
    fixedCells(60, 24);
    TItemAppearance& look = *selector.ItemAppearance();
    panel().SetItemHot(0);
    QImage image = picture();
    // Cell 0 is {2, 2, 62, 26}, so row 3 lies just inside its frame. TColor keeps red in the low
    // byte, so 0xF4FEFF means red FF, green FE, blue F4.
    EXPECT_EQ(QColor(image.pixel(32, 3)), ToQColor(0xF4FEFF)) << "inner top line of the hot box";

    look.SetColorHotText(clBlue);
    look.SetColorSelectedText(clRed);
    // White backgrounds leave the caption as the only source of strong red or blue, so the pixel
    // counts below speak for the text colour alone.
    look.SetColorSelected(clWhite);
    look.SetColorSelectedTo(clWhite);
    look.SetColorMirrorSelected(clWhite);
    look.SetColorMirrorSelectedTo(clWhite);
    selector.SetItemIndex(0);
    image = picture();
    int red = 0;
    int blue = 0;
    for (int y = 2; y < 26; ++y)
        for (int x = 2; x < 62; ++x) {
            const QColor c(image.pixel(x, y));
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            blue += c.blue() > 200 && c.red() < 80 && c.green() < 80;
        }
    EXPECT_GT(red, 0) << "selected over hot takes the selected text colour";
    EXPECT_EQ(blue, 0);

    look.SetBorderColorSelected(clRed);
    image = picture();
    EXPECT_EQ(QColor(image.pixel(2, 14)), QColor(Qt::red)) << "a plain box framed red";
    EXPECT_EQ(QColor(image.pixel(32, 2)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(32, 3)), QColor(Qt::white)) << "no selection-box lines inside";
}

TEST_F(ItemSelector, MouseMovesCarryHotAndHint)
{
    addItems(3);
    fixedCells(60, 24);
    selector.Items()->GetItem(0)->SetHint("first");
    selector.Items()->GetItem(1)->SetHint("second");
    selector.Items()->GetItem(2)->SetEnabled(false);
    selector.show();
    QApplication::processEvents();
    // Cells are 24 high below a border of 2, so y = 30 is in item 1 (26 to 50) and y = 55 in the
    // disabled item 2 (50 to 74). x = 95 is right of the cells, which end at 62.
    moveTo(QPoint(30, 30));
    EXPECT_EQ(selector.ItemHot(), 1);
    EXPECT_EQ(panel().toolTip(), "second");
    moveTo(QPoint(30, 10));
    EXPECT_EQ(selector.ItemHot(), 0);
    EXPECT_EQ(panel().toolTip(), "first");
    moveTo(QPoint(30, 55));
    EXPECT_EQ(selector.ItemHot(), 0) << "a disabled item makes no item hot";
    moveTo(QPoint(95, 10));
    EXPECT_EQ(selector.ItemHot(), -1);
    // From no hot item HotNext starts at 0, goes on to 1, and then stops before the disabled item
    // 2.
    selector.HotNext();
    EXPECT_EQ(selector.ItemHot(), 0);
    selector.HotNext();
    selector.HotNext();
    EXPECT_EQ(selector.ItemHot(), 1);
}

TEST_F(ItemSelector, ItemLookColourStyles)
{
    TItemAppearance look;
    EXPECT_EQ(look.ColorStyle(), scOffice2007);
    EXPECT_EQ(look.ColorSelectedTo(), 0x04B9F4u);
    look.SetColorStyle(scWindows7);
    EXPECT_EQ(look.ColorHot(), 0xFCEBDCu);
    EXPECT_EQ(look.ColorMirrorHot(), clNone);
    EXPECT_EQ(look.EdgeColor(), 0xE0C5AEu);
    look.SetColorHot(clRed);
    look.SetColorStyle(scWindows7);
    EXPECT_EQ(look.ColorHot(), clRed) << "the same style again changes nothing";
    TItemAppearance copy;
    copy.SetBorderColorSelected(clGreen);
    look.SetBorderColorSelected(clBlue);
    // The border colour is carried over and survives, while the customised red hot colour is lost
    // to the style's own.
    copy.Assign(&look);
    EXPECT_EQ(copy.ColorStyle(), scWindows7);
    EXPECT_EQ(copy.ColorHot(), 0xFCEBDCu) << "the source's style overwrites the copied colours";
    EXPECT_EQ(copy.BorderColorSelected(), clBlue);
}

} // namespace

#include "platform/ui/window/ModalSeams.h"

namespace {

TEST_F(ItemSelector, ScreenshotOfColourAndImageItems)
{
    QWidget host;
    host.resize(300, 120);
    selector.setParent(&host);
    selector.SetSelectorType(stColor);
    selector.SetColumns(2);
    const std::pair<const char*, TColor> colours[] = {
        {"Red", clRed}, {"Green", clGreen}, {"<i>Blue</i>", clBlue}, {"<b>Yellow</b>", clYellow}};
    for (const auto& [caption, colour] : colours) {
        TSelectorItem* item = selector.Items()->Add();
        item->SetCaption(QString::fromUtf8(caption));
        item->SetColor(colour);
    }
    selector.UpdateSelectorPanel();
    selector.setGeometry(0, 0, selector.GetPanelSize().cx, selector.GetPanelSize().cy);

    // Declared after host, so it is destroyed first and takes itself off the host's list of
    // children.
    TExCustomItemSelector images(&host);
    images.SetItemLayout(ilCaptionBottom);
    images.SetColumns(3);
    for (const QColor fill : {QColor(0x20, 0x80, 0x40), QColor(0x80, 0x20, 0x90), QColor(0xE0, 0x90, 0x10)}) {
        // The bitmap and the picture end with each turn of the loop, while painting comes later,
        // so the item can't depend on these two objects.
        TBitmap bitmap(16, 16);
        bitmap.image().fill(fill);
        TPicture held;
        held.SetGraphic(&bitmap);
        TSelectorItem* item = images.Items()->Add();
        item->SetCaption(fill.name());
        item->SetImage(&held);
    }
    images.UpdateSelectorPanel();
    images.setGeometry(selector.width() + 10, 0, images.GetPanelSize().cx, images.GetPanelSize().cy);
    host.show();
    selector.SetItemIndex(3);
    panel().SetItemHot(0);
    images.SetItemIndex(1);
    images.ItemSelectorPanel()->SetItemHot(2);
    QApplication::processEvents();

    const QImage shot = picture();
    const TRect hot = panel().GetItemRect(0);
    EXPECT_EQ(QColor(shot.pixel(hot.Left + hot.Width() / 2, hot.Top + 1)), ToQColor(0xF4FEFF));
    EXPECT_EQ(QColor(shot.pixel(hot.Left + 4, hot.Top + 6)), QColor(Qt::black)) << "the colour box's outline";
    EXPECT_EQ(QColor(shot.pixel(hot.Left + 6, hot.Top + 6)), QColor(Qt::red)) << "filled with the item's colour";
    QImage pictures(images.ItemSelectorPanel()->size(), QImage::Format_RGB32);
    images.ItemSelectorPanel()->render(&pictures);
    const TRect cell = images.ItemSelectorPanel()->GetItemRect(1);
    // Row 8 is inside the picture, which starts below the margin of 4 and is 16 high. The expected
    // colour is the second fill, that of item 1.
    EXPECT_EQ(QColor(pictures.pixel(cell.Left + cell.Width() / 2, cell.Top + 8)), QColor(0x80, 0x20, 0x90))
        << "the picture sits centred at the top of its cell";
    platform::SaveScreenshot(host, QStringLiteral("item_selector_colour_and_image"));
    selector.setParent(nullptr); // the fixture owns it, not the host
}

} // namespace
