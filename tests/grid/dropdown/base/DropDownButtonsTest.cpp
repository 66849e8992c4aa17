/*
 * Drives drop-down buttons with simulated mouse, focus and key input, then checks click counts,
 * button states and pixels read from grabbed images. The first tests put two plain buttons on a
 * bare panel; the later ones use the arrow and footer buttons of the fixture's drop-down. Pointer
 * and focus decide how a button paints, so the tests place both and let pending events run before
 * they read a colour.
 */
#include "tests/grid/dropdown/base/DropDownFixture.h"

#include "grid/dropdown/base/DropDownButtons.h"

using namespace dropdowntest;

namespace {

// Two buttons on a white panel sharing one default look.
class Buttons : public ::testing::Test {
protected:
    void SetUp() override
    {
        panel.resize(200, 40);
        panel.setAutoFillBackground(true);
        panel.setPalette(QPalette(Qt::white));
        for (int i = 0; i < 2; ++i) {
            buttons[i] = new TExButton(&panel);
            buttons[i]->SetAppearance(&look);
            buttons[i]->setGeometry(10 + 60 * i, 5, 50, 22);
        }
        // The panel takes the focus itself so that neither button starts with it, since a focused
        // button paints hot.
        panel.setFocusPolicy(Qt::StrongFocus);
        panel.show();
        panel.setFocus();
        QApplication::processEvents();
    }
    // Grabs the panel, not the button, so that whatever a transparent button lets through is in
    // the image. The point is relative to the button: (10, 10) on the second, which stands at (70,
    // 5), reads panel pixel (80, 15).
    QColor pixel(TExButton* b, int x, int y) { return QColor(panel.grab().toImage().pixel(b->x() + x, b->y() + y)); }

    // Declared before the panel and so destroyed after it: the look outlives the buttons, which
    // the panel deletes as its children.
    TExButtonAppearance look;
    QWidget panel;
    TExButton* buttons[2] = {};
};

TEST_F(Buttons, CheckedColoursComeFromTheHotOnes)
{
    EXPECT_EQ(look.ColorChecked(), TColor(0xF5D8CA));
    EXPECT_EQ(look.ColorCheckedTo(), TColor(0xF9BDA0));
}

TEST_F(Buttons, DefaultLookIsTransparentHotFlatPressedNavyFocusedHot)
{
    TExButton* b = buttons[0];
    EXPECT_EQ(pixel(b, 10, 10), QColor(Qt::white)) << "the panel shows through";
    // An earlier test may have ended on a press alone (one that closed a
    // pop-up): the pointer comes to the button with no button held.
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, QPoint(190, 35));
    QApplication::processEvents();
    QTest::mouseMove(b, QPoint(10, 10));
    QApplication::processEvents();
    // The hot colours below mean nothing unless the button has noticed the pointer, so the test
    // stops here if it has not.
    ASSERT_TRUE(b->MouseInControl());
    EXPECT_EQ(pixel(b, 10, 10), ToQColor(0xF5F0E1));
    EXPECT_EQ(pixel(b, 0, 10), ToQColor(clGray));
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(pixel(b, 10, 10), ToQColor(0xF5D8CA));
    EXPECT_EQ(pixel(b, 0, 10), ToQColor(clNavy));
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(10, 10));
    // The pointer leaves for a spot outside both buttons, so the hot look of the second one can
    // only come from its focus.
    QTest::mouseMove(&panel, QPoint(190, 35));
    QApplication::processEvents();
    buttons[1]->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(pixel(buttons[1], 10, 10), ToQColor(0xF5F0E1)) << "a focused button paints hot";
}

TEST_F(Buttons, ReleaseOutsideGivesNoClickAndNoPressedLook)
{
    int clicks = 0;
    buttons[0]->OnClick = [&](TObject*) { ++clicks; };
    QTest::mousePress(buttons[0], Qt::LeftButton, {}, QPoint(10, 10));
    // The button is 50 wide, so x 100 is well outside it; on the panel that is x 110, over the
    // second button.
    QTest::mouseMove(buttons[0], QPoint(100, 10));
    QTest::mouseRelease(buttons[0], Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(buttons[0]->State(), absUp);
    // A whole click inside shows that the handler does count, so the zero above is no accident.
    QTest::mouseClick(buttons[0], Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks, 1);
}

TEST_F(Buttons, GroupMembersReleaseEachOtherAndStayDownWithoutAllowAllUp)
{
    for (TExButton* b : buttons)
        b->SetGroupIndex(1);
    QTest::mouseClick(buttons[0], Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(buttons[0]->Down());
    QTest::mouseClick(buttons[1], Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(buttons[1]->Down());
    EXPECT_FALSE(buttons[0]->Down());
    // A second click on the button already down must not raise it.
    QTest::mouseClick(buttons[1], Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(buttons[1]->Down());
    EXPECT_EQ(pixel(buttons[1], 10, 3), ToQColor(0xF5D8CA)) << "checked colour";
}

using ArrowAndFooterKeys = DropDownFixture;

TEST_F(ArrowAndFooterKeys, EnterOnAFocusedFooterButtonClosesWithoutAClickEvent)
{
    dropDown->DropDownFooter()->Buttons()->Add()->SetModalResult(1);
    int clicks = 0;
    dropDown->OnDropDownFooterButtonClick = [&](TObject*, int) { ++clicks; };
    dropDown->ShowDropDown();
    QApplication::processEvents();
    TExButton* ok = dropDown->DropDownForm()->Footer()->Button(0);
    ok->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(ok->hasFocus());
    TypeKey(*dropDown->DropDownForm(), Qt::Key_Return);
    EXPECT_FALSE(dropDown->DroppedDown());
    EXPECT_EQ(clicks, 0);
}

TEST_F(ArrowAndFooterKeys, ReleaseOverTheEditAfterAPressOnTheArrowStillClicks)
{
    int clicks = 0;
    dropDown->Button()->OnClick = [&](TObject*) { ++clicks; };
    TExDropDownSpeedButton* arrow = dropDown->Button()->Button();
    QTest::mousePress(arrow, Qt::LeftButton, {}, QPoint(5, 5));
    // Unlike the plain button above, the arrow still clicks when released 60 pixels to its left.
    QTest::mouseRelease(arrow, Qt::LeftButton, {}, QPoint(-60, 5));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ArrowAndFooterKeys, ArrowBranchesColouredGlyphAndClassic)
{
    TDropDownEditButton* edit = dropDown->Button();
    QImage classic = edit->Button()->grab().toImage();
    EXPECT_EQ(QColor(classic.pixel(8, 8)), QColor(Qt::black)) << "classic arrow";
    EXPECT_EQ(QColor(classic.pixel(1, 5)), QColor(Qt::white));
    edit->ButtonColor = clGreen;
    edit->ButtonTextColor = clRed;
    dropDown->SetBorderColor(clBlue);
    QImage coloured = edit->Button()->grab().toImage();
    EXPECT_EQ(QColor(coloured.pixel(3, 3)), ToQColor(clGreen));
    EXPECT_EQ(QColor(coloured.pixel(8, 8)), QColor(Qt::red));
    EXPECT_EQ(QColor(coloured.pixel(0, 5)), QColor(Qt::blue));
    // The blue border colour is still set, yet the etched style must now show its shadow at x 0.
    edit->Button()->SetButtonStyle(bsButton);
    edit->Button()->SetFlat(true);
    edit->Button()->SetEtched(true);
    const QImage etched = edit->Button()->grab().toImage();
    EXPECT_EQ(QColor(etched.pixel(0, 5)), ToQColor(clBtnShadow)) << "etched edge";
    EXPECT_EQ(QColor(etched.pixel(1, 5)), ToQColor(clBtnHighlight));
}

}  // namespace
