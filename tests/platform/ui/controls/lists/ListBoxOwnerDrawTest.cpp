// An owner-drawn list box: each item is painted by OnDrawItem on the list's
// canvas, with the item's rectangle and state, and the canvas comes with the
// item's background; without a handler the item is filled and written.

#include "platform/ui/controls/lists/ListBox.h"

#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/Geometry.h"
#include "tests/support/MouseClicks.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>

namespace {

// QRect's bottom and right are inclusive, hence the "<=": a height of 16 from y = 16 ends at row
// 31. The area must lie inside the image.
int Count(const QImage& image, QRgb colour, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

struct Drawn {
    int index;
    TRect rect;
    TOwnerDrawState state;
    // The brush colour found on entry to the handler, which is the background the list chose for
    // the item.
    TColor brush;
};

class ListBoxOwnerDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.resize(200, 120);
        list.SetItemHeight(16);
        for (const char* text : {"one", "two", "three"})
            list.Items().Add(QLatin1String(text));
        list.show();
    }
    // RGB32 pixels read back fully opaque, so they can be compared directly with qRgb values.
    QImage Picture() { return list.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    TListBox list;
};

TEST_F(ListBoxOwnerDrawTest, HandlerPaintsEachItemInItsRectangle)
{
    QList<Drawn> drawn;
    list.SetStyle(lbOwnerDrawFixed);
    list.OnDrawItem = [&](TObject* control, int index, const TRect& rect, TOwnerDrawState state) {
        EXPECT_EQ(control, &list);
        TCanvas* canvas = list.Canvas();
        ASSERT_NE(canvas, nullptr);
        // The brush is read before the next line recolours it; the other way round the record
        // would hold the handler's own colour.
        drawn << Drawn{index, rect, state, canvas->Brush()->Color()};
        canvas->Brush()->SetColor(index == 1 ? clBlue : clLime);
        // Only the left 50 pixels are filled, so the test can also check that no blue strays to
        // the right.
        canvas->FillRect({rect.Left, rect.Top, rect.Left + 50, rect.Bottom});
    };
    // With items 16 pixels high, y = 24 falls in the second one, index 1, and selects it.
    testsupport::Click(list.viewport(), QPoint(100, 24));
    const QImage picture = Picture();
    // The canvas exists only while an item is being drawn.
    EXPECT_EQ(list.Canvas(), nullptr);
    ASSERT_GE(drawn.size(), 3);
    // An item may be painted several times, before and after the click, so the search runs from
    // the back to get its latest record.
    const Drawn second = *std::find_if(drawn.crbegin(), drawn.crend(), [](const Drawn& d) { return d.index == 1; });
    EXPECT_EQ(second.rect.Top, 16);
    EXPECT_EQ(second.rect.Height(), 16);
    EXPECT_EQ(second.rect.Width(), list.viewport()->width());
    EXPECT_TRUE(second.state & odSelected);
    EXPECT_EQ(second.brush, clHighlight);
    const Drawn first = *std::find_if(drawn.crbegin(), drawn.crend(), [](const Drawn& d) { return d.index == 0; });
    EXPECT_FALSE(first.state & odSelected);
    EXPECT_EQ(first.brush, list.Color());
    EXPECT_EQ(Count(picture, qRgb(0, 0, 255), QRect(0, 16, 50, 16)), 50 * 16);
    EXPECT_EQ(Count(picture, qRgb(0, 255, 0), QRect(0, 0, 50, 16)), 50 * 16);
    EXPECT_EQ(Count(picture, qRgb(0, 255, 0), QRect(0, 32, 50, 16)), 50 * 16);
    EXPECT_EQ(Count(picture, qRgb(0, 0, 255), QRect(51, 0, picture.width() - 51, 48)), 0);
}

TEST_F(ListBoxOwnerDrawTest, WithoutHandlerTheItemIsFilledAndWritten)
{
    list.SetStyle(lbOwnerDrawFixed);
    list.SetItemIndex(0);
    const QImage picture = Picture();
    const QRgb highlight = ToQColor(clHighlight).rgb();
    // The text covers part of the highlight, so a lower bound is checked and not the full row.
    EXPECT_GT(Count(picture, highlight, QRect(0, 0, picture.width(), 16)), 1000);
    int dark = 0;
    for (int y = 16; y < 32; ++y)
        for (int x = 0; x < 60; ++x)
            dark += qGray(picture.pixel(x, y)) < 128;
    EXPECT_GT(dark, 10) << "the text of item two";
}

} // namespace
