/*
 * Drives the colour picker through its closed edit, its item list and its three panel styles,
 * using keys, clicks and the wheel. The fixture puts a focused picker with the default colours in
 * a window and counts OnSelect in selects. The tests keep two linked states apart: the item index,
 * which is -1 if no item stands for the colour, and the selected colour itself. Opening the popup
 * stores both so that Escape can bring them back after keys have already changed them.
 */
#include "grid/dropdown/color/ExColorPickerDropDown.h"

#include "grid/dropdown/color/ExColorSelectorPanels.h"
#include "platform/ui/window/Timer.h"
#include "tests/grid/dropdown/base/DropDownFixture.h"
#include "tests/grid/dropdown/base/DropDownPixels.h"
#include "tests/support/MouseClicks.h"

#include <QtGui/QImage>
#include <QtGui/QWheelEvent>

using namespace dropdowntest;

namespace {

class ColorPicker : public DropDownFixture {
protected:
    void SetUp() override
    {
        DropDownFixture::SetUp();
        picker = new TExColorPickerDropDown(&window);
        picker->move(100, 200);
        picker->resize(200, 21);
        picker->AddDefaultColors();
        // Attached after the default colours are added, so filling the list does not count as a
        // selection.
        picker->OnSelect = [this](TObject*) { ++selects; };
        picker->show();
        // Keys are sent to the picker itself, so it takes the focus before the tests start.
        picker->setFocus();
        QApplication::processEvents();
    }
    void open()
    {
        picker->ShowDropDown();
        QApplication::processEvents();
    }
    void key(Qt::Key k) { TypeKey(*picker, k); }
    // Fires the type-ahead timer as 500 ms passing would.
    void timerRuns()
    {
        for (QObject* child : picker->children())
            if (auto* t = dynamic_cast<TTimer*>(child); t && t->Enabled() && t->Interval() == 500 && t->OnTimer)
                t->OnTimer(t);
    }
    TExColorPickerDropDown* picker = nullptr;
    int selects = 0;
};

TEST_F(ColorPicker, DefaultColoursAndValueTexts)
{
    ASSERT_EQ(picker->Colors()->Count(), 16);
    picker->SetItemIndex(9);
    EXPECT_EQ(picker->SelectedColor(), 0x0000FFu);
    EXPECT_EQ(picker->SelectedColorText(), QStringLiteral("Red"));
    EXPECT_EQ(selects, 1);
    picker->SetItemIndex(-1);
    EXPECT_EQ(selects, 2) << "-1 raises OnSelect too";
    // Without items every colour is written as a value.
    picker->Colors()->Clear();
    // Colours hold red in the lowest byte. 0x123456 is therefore red 56, green 34, blue 12 and
    // reads #563412 as HTML, while cvtHex writes the number as it stands. A web colour without a
    // name falls back to the HTML form, and a system colour such as clBtnFace is resolved for HTML
    // but not for hex.
    const struct {
        TColorValueText kind;
        TColor color;
        const char* text;
    } cases[] = {
        {cvtRGB, 0x0000FF, "Red:255,Green:0,Blue:0"},
        {cvtHTML, 0x0000FF, "#FF0000"},
        {cvtHex, 0x0000FF, "0000FF"},
        {cvtHex, clBtnFace, "FF00000F"},
        {cvtWebName, 0x0000FF, "clWebRed"},
        {cvtWebName, 0xFAFAFF, "clWebSnow"},
        {cvtWebName, 0x123456, "#563412"},
        {cvtHTML, clBtnFace, "#D4D0C8"},
        {cvtNone, 0x0000FF, ""},
    };
    for (const auto& c : cases) {
        picker->SetColorValueText(c.kind);
        picker->SetSelectedColor(c.color);
        EXPECT_EQ(picker->SelectedColorText(), QString::fromLatin1(c.text)) << c.text;
    }
}

TEST_F(ColorPicker, ItemIndexAtOrAboveTheColoursIsIgnored)
{
    picker->SetItemIndex(3);
    // 16 is the item count and so the first index out of range. The call is dropped whole: the
    // index stays 3 and OnSelect is not raised.
    picker->SetItemIndex(16);
    EXPECT_EQ(picker->ItemIndex(), 3);
    EXPECT_EQ(selects, 1);
}

TEST_F(ColorPicker, AColourNoItemHasClearsTheItemSoTheTextFollowsTheValue)
{
    picker->SetColorValueText(cvtHTML);
    picker->SetItemIndex(9);
    picker->SetSelectedColor(0x123456);
    EXPECT_EQ(picker->ItemIndex(), -1);
    EXPECT_EQ(picker->SelectedColorText(), QStringLiteral("#563412"));
    // The link works in both directions: a colour that an item does have selects that item again.
    picker->SetSelectedColor(0x00FF00);
    EXPECT_EQ(picker->ItemIndex(), 10);
}

TEST_F(ColorPicker, EditShowsTheColourBoxAndText)
{
    // The unfocused look is wanted here, so focus goes before the image is taken.
    picker->clearFocus();
    picker->SetSelectedColor(0x0000FF);
    QApplication::processEvents();
    const QImage shot = picker->grab().toImage();
    EXPECT_EQ(FromQColor(QColor(shot.pixel(5, 4))), clBlack);
    EXPECT_EQ(FromQColor(QColor(shot.pixel(11, 10))), clRed);
    // The caption starts at x 23: nothing dark left of it, some ink right of it.
    int firstInk = -1;
    // Walks columns from left to right and stops at the first one with a dark pixel. If there is
    // none, firstInk stays -1 and the lower bound below fails.
    for (int x = 20; x < 60 && firstInk < 0; ++x)
        for (int y = 4; y < 17; ++y)
            if (qGray(shot.pixel(x, y)) < 128) {
                firstInk = x;
                break;
            }
    EXPECT_GE(firstInk, 23);
    EXPECT_LE(firstInk, 26);
    picker->SetSelectedColor(clNone);
    QApplication::processEvents();
    // Row 3 lies just above the box, whose edge is at row 4, so equal colours mean the box area
    // shows plain background.
    EXPECT_EQ(pixel(*picker, 11, 10), pixel(*picker, 11, 3)) << "clNone paints no box";
}

TEST_F(ColorPicker, EachPanelStyleSizesItsPopupAndIsNotSizeable)
{
    // Each popup is its panel plus 2 in both directions; the discrete panel of 165 by 84 gives 167
    // by 86.
    const struct {
        TColorSelectionStyle style;
        QSize size;
    } cases[] = {{csDiscrete, {167, 86}}, {csColorCube, {184, 162}}, {csSpectrum, {152, 176}}};
    for (const auto& c : cases) {
        // A new picker for each style, so no popup size is carried over from the style before.
        auto* fresh = new TExColorPickerDropDown(&window);
        fresh->move(100, 300);
        fresh->show();
        fresh->SetColorSelectionStyle(c.style);
        fresh->ShowDropDown();
        QApplication::processEvents();
        ASSERT_TRUE(fresh->DroppedDown());
        EXPECT_EQ(fresh->DropDownForm()->size(), c.size) << c.style;
        EXPECT_FALSE(fresh->DropDownForm()->Sizeable());
        fresh->HideDropDown(true);
        delete fresh;
    }
}

TEST_F(ColorPicker, DiscreteKeysAndEscapeGiveTheColourBack)
{
    picker->SetColorSelectionStyle(csDiscrete);
    picker->SetSelectedColor(0xE1ECEE);  // box 2, no item has it
    open();
    TCustomColorSelector* boxes = picker->ColorSelector();
    ASSERT_TRUE(boxes);
    EXPECT_EQ(boxes->ItemIndex(), 2);
    key(Qt::Key_Down);
    // In the open popup Down moves a whole row of ten boxes, from 2 to 12.
    EXPECT_EQ(boxes->ItemIndex(), 12);
    EXPECT_EQ(picker->SelectedColor(), 0xC3D9DDu);
    EXPECT_TRUE(picker->DroppedDown()) << "keys move without closing";
    key(Qt::Key_Escape);
    EXPECT_FALSE(picker->DroppedDown());
    // The key had already written the colour of box 12, so Escape has to put back the one held at
    // opening.
    EXPECT_EQ(picker->SelectedColor(), 0xE1ECEEu);
}

TEST_F(ColorPicker, ClickOnABoxTakesItAndCloses)
{
    picker->SetColorSelectionStyle(csDiscrete);
    picker->SetItemIndex(0);
    open();
    // Setting the item above counted as a selection, so the counter starts again here.
    selects = 0;
    // Box 1 starts at x 20 and y 4 and is 12 wide, so this point lies inside it.
    testsupport::Click(picker->ColorSelector(), QPoint(22, 6));
    EXPECT_FALSE(picker->DroppedDown());
    EXPECT_EQ(picker->SelectedColor(), 0x000000u);
    // A box click takes a colour and not a list item, so the earlier item 0 must not remain.
    EXPECT_EQ(picker->ItemIndex(), -1);
    EXPECT_GE(selects, 1);
}

TEST_F(ColorPicker, ListEscapeAfterArrowsRestoresItemAndColour)
{
    picker->SetItemIndex(4);
    open();
    ASSERT_TRUE(picker->ItemSelector());
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(picker->ItemIndex(), 6);
    EXPECT_TRUE(picker->DroppedDown());
    key(Qt::Key_Escape);
    EXPECT_FALSE(picker->DroppedDown());
    // Each arrow key changed the item at once, 4 to 5 to 6; Escape undoes both steps and not just
    // the last.
    EXPECT_EQ(picker->ItemIndex(), 4);
    EXPECT_EQ(picker->SelectedColor(), 0x800000u);
}

TEST_F(ColorPicker, ListEscapeRestoresTheOpeningColourWithoutAnItem)
{
    picker->SetSelectedColor(0x123456);
    open();
    key(Qt::Key_Down);
    EXPECT_EQ(picker->ItemIndex(), 0);
    key(Qt::Key_Escape);
    // With no item at opening, -1 has to be restored along with the colour, or item 0 would stay
    // selected beside a colour that is not its own.
    EXPECT_EQ(picker->ItemIndex(), -1);
    EXPECT_EQ(picker->SelectedColor(), 0x123456u);
}

TEST_F(ColorPicker, TypeAheadJoinsCharactersWithinTheTimer)
{
    open();
    key(Qt::Key_R);
    EXPECT_EQ(picker->ItemSelector()->ItemIndex(), 9) << "Red";
    key(Qt::Key_E);
    EXPECT_EQ(picker->ItemSelector()->ItemIndex(), 9) << "RE is still Red";
    // Ends the typed prefix. Without this the T would extend RE to RET instead of starting a new
    // search.
    timerRuns();
    key(Qt::Key_T);
    EXPECT_EQ(picker->ItemSelector()->ItemIndex(), 6) << "Teal";
    key(Qt::Key_E);
    EXPECT_EQ(picker->ItemSelector()->ItemIndex(), 6) << "TE";
    timerRuns();
    key(Qt::Key_E);
    // Captions are matched from their start, so the e inside Red does not count.
    EXPECT_EQ(picker->ItemSelector()->ItemIndex(), 6) << "E alone finds nothing and keeps the selection";
    key(Qt::Key_L);
    EXPECT_EQ(picker->ItemSelector()->ItemIndex(), 6) << "EL matches no caption";
    timerRuns();
    key(Qt::Key_Y);
    EXPECT_EQ(picker->ItemSelector()->ItemIndex(), 11) << "Yellow";
}

TEST_F(ColorPicker, ClosedListKeysMoveTheColour)
{
    // Down from -1 enters the list at 0, End goes to 15 as the last of 16, and Up at 0 stays there
    // without wrapping.
    const struct {
        Qt::Key key;
        int from, expected;
    } cases[] = {{Qt::Key_Down, -1, 0}, {Qt::Key_Down, 3, 4}, {Qt::Key_Up, 3, 2},
                 {Qt::Key_Home, 7, 0},  {Qt::Key_End, 7, 15}, {Qt::Key_Up, 0, 0}};
    for (const auto& c : cases) {
        picker->SetItemIndex(c.from);
        key(c.key);
        EXPECT_EQ(picker->ItemIndex(), c.expected) << c.key << " from " << c.from;
        EXPECT_FALSE(picker->DroppedDown());
    }
}

TEST_F(ColorPicker, CubeAndSpectrumClicksCloseWithoutAnItem)
{
    for (const TColorSelectionStyle style : {csColorCube, csSpectrum}) {
        picker->SetItemIndex(9);
        picker->SetColorSelectionStyle(style);
        open();
        ASSERT_TRUE(picker->DroppedDown());
        // Choosing item 9 has raised OnSelect already, and the check below counts just the click.
        selects = 0;
        if (style == csColorCube)
            testsupport::Click(picker->ColorCubePanel(), QPoint(91, 80));
        else
            testsupport::Click(picker->SpectrumPanel()->SpectrumImage(), QPoint(64, 20));
        EXPECT_FALSE(picker->DroppedDown()) << style;
        EXPECT_EQ(picker->ItemIndex(), -1);
        // One from the colour write (it leaves the old item), one from the -1 write.
        EXPECT_EQ(selects, 2) << style;
        if (style == csColorCube)
            EXPECT_EQ(picker->SelectedColor(), 0xFFFFFFu);
        else
            EXPECT_EQ(picker->SelectedColor(), FromQColor(SpectrumPicture().pixelColor(64, 20)));
    }
}

TEST_F(ColorPicker, WheelOverTheClosedDiscreteControlMovesTheSelection)
{
    picker->SetColorSelectionStyle(csDiscrete);
    picker->SetSelectedColor(0xFFFFFF);
    // Opening and escaping once leaves the panel in place, closed, with box 0 selected for the
    // wheel to start from.
    open();
    key(Qt::Key_Escape);
    ASSERT_EQ(picker->ColorSelector()->ItemIndex(), 0);
    // A delta of -120 is one notch down. On the closed control that is a step of one box, from
    // white box 0 to black box 1, and not a row of ten.
    QWheelEvent wheel(QPointF(10, 10), picker->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(picker, &wheel);
    EXPECT_EQ(picker->SelectedColor(), 0x000000u);
    EXPECT_FALSE(picker->DroppedDown());
}

}  // namespace
