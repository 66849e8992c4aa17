/*
 * Tests the header and footer strips of an open pop-up: button layout, size grip, shortcuts, owner
 * drawing and what a footer button's result does to the edit. Settings are written to the
 * drop-down's appearance objects first; opening the pop-up then gives the strip widgets, which the
 * tests measure, click or grab as images. So header, footer and button widgets are fetched after
 * opening, and their items are set up before it. The last tests of each group leave the window out
 * and check the checked list and the appearance objects alone.
 */
#include "tests/grid/dropdown/base/DropDownFixture.h"

#include "grid/dropdown/base/DropDownButtons.h"
#include "grid/dropdown/base/DropDownStrips.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/ui/paint/Canvas.h"
#include "tests/support/KeyStrokes.h"

using namespace dropdowntest;

namespace {

class Strips : public DropDownFixture {
protected:
    void open()
    {
        dropDown->ShowDropDown();
        QApplication::processEvents();
        // A failed ASSERT returns from this helper only, and the calling test goes on, so tests
        // check the pointers they need themselves.
        ASSERT_TRUE(dropDown->DroppedDown());
    }
    QPoint centreOf(QWidget* w) { return QPoint(w->width() / 2, w->height() / 2); }
};

TEST_F(Strips, ThreeRightAlignedButtonsRunRightToLeftAndTheCaptionStopsBeforeThem)
{
    for (const char* caption : {"One", "Two", "Three"})
        dropDown->DropDownHeader()->Buttons()->Add()->SetCaption(QString::fromLatin1(caption));
    dropDown->DropDownHeader()->SetCaption(QStringLiteral("A header caption long enough to reach the buttons"));
    // A flat white background makes sure that dark pixels in the scan below are caption ink and
    // not part of a gradient.
    dropDown->DropDownHeader()->SetColor(clWhite);
    dropDown->DropDownHeader()->SetColorTo(clNone);
    dropDown->SetDropDownWidth(300);
    open();
    TExHeader* header = form().Header();
    ASSERT_NE(header, nullptr);
    ASSERT_EQ(header->ButtonList().Count(), 3);
    const TRect area = header->ButtonArea();
    // Button 0 touches the right end of the area and each later one ends where the one before it
    // starts, so the last added is the leftmost.
    EXPECT_EQ(header->Button(0)->x() + header->Button(0)->width(), area.Right);
    EXPECT_EQ(header->Button(1)->x() + header->Button(1)->width(), header->Button(0)->x());
    EXPECT_EQ(header->Button(2)->x() + header->Button(2)->width(), header->Button(1)->x());
    // Ink of the caption ends at least 2 pixels left of the leftmost button.
    const QImage shot = header->grab().toImage();
    // The scan keeps the last column with dark ink, leaving out three rows at top and bottom so
    // that border lines do not count.
    int lastInk = -1;
    for (int x = 0; x < header->Button(2)->x(); ++x)
        for (int y = 3; y < header->height() - 3; ++y)
            if (qRed(shot.pixel(x, y)) < 128)
                lastInk = x;
    // Proves that the caption was drawn at all; with no ink the next check would pass on its own.
    EXPECT_GT(lastInk, 20);
    // Ink may reach at most the third column before the button, which leaves two columns free.
    EXPECT_LE(lastInk, header->Button(2)->x() - 3);
}

TEST_F(Strips, ButtonSizeFromCaptionItemSizesAndTheAreaHeight)
{
    THeaderButton* natural = dropDown->DropDownHeader()->Buttons()->Add();
    natural->SetCaption(QStringLiteral("Go"));
    THeaderButton* tall = dropDown->DropDownHeader()->Buttons()->Add();
    tall->SetCaption(QStringLiteral("Tall"));
    // Taller than the strip on purpose: the height is cut to the button area's 17, while the width
    // of 33 is taken as it is.
    tall->SetHeight(40);
    tall->SetWidth(33);
    open();
    TExButton* first = form().Header()->Button(0);
    QImage scratch(1, 1, QImage::Format_RGB32);
    TCanvas canvas(&scratch);
    // The expected size comes from the font the buttons use; measuring with the canvas's default
    // font would give other numbers.
    canvas.SetFont(*dropDown->ButtonAppearance()->Font());
    // Without a size of its own a button takes its caption's, plus 8 pixels in width and 4 in
    // height.
    EXPECT_EQ(first->width(), canvas.TextWidth(QStringLiteral("Go")) + 8);
    EXPECT_EQ(first->height(), canvas.TextHeight(QStringLiteral("Go")) + 4);
    EXPECT_EQ(form().Header()->Button(1)->height(), 17) << "a 22-pixel header's button area";
    EXPECT_EQ(form().Header()->Button(1)->width(), 33);
}

TEST_F(Strips, FooterGripZoneResizesByHandAndWithoutGripTheAreaReachesTheEdge)
{
    int sizingSteps = 0;
    struct Sizing : TExCustomDropDown {
        using TExCustomDropDown::TExCustomDropDown;
        int* steps = nullptr;
        // Called while the pop-up is being resized. It writes through the pointer, which starts as
        // null, so steps has to be set before the pop-up is dragged.
        void PopupFormSizing() override { ++*steps; }
    };
    auto* sizing = new Sizing(&window);
    sizing->steps = &sizingSteps;
    sizing->move(100, 100);
    sizing->show();
    sizing->ShowDropDown();
    QApplication::processEvents();
    TExFooter* footer = sizing->DropDownForm()->Footer();
    ASSERT_NE(footer, nullptr);
    EXPECT_TRUE(footer->SizeGripVisible());
    // The grip takes the last 14 pixels from the button area. With the grip off, at the end of
    // this test, only 2 remain.
    EXPECT_EQ(footer->ButtonArea().Right, footer->width() - 14);
    const QSize before = sizing->DropDownForm()->size();
    // 13 pixels from the right edge is just outside the zone that starts a resize, although it is
    // already outside the button area; 11 pixels is inside it.
    const QPoint outside(footer->width() - 13, footer->height() - 14);
    QTest::mousePress(footer, Qt::LeftButton, {}, outside);
    QTest::mouseMove(footer, outside + QPoint(30, 20));
    QTest::mouseRelease(footer, Qt::LeftButton, {}, outside + QPoint(30, 20));
    EXPECT_EQ(sizing->DropDownForm()->size(), before);
    const QPoint grip(footer->width() - 11, footer->height() - 14);
    QTest::mousePress(footer, Qt::LeftButton, {}, grip);
    QTest::mouseMove(footer, grip + QPoint(30, 20));
    QTest::mouseRelease(footer, Qt::LeftButton, {}, grip + QPoint(30, 20));
    // The size follows the mouse one to one, so a drag of 30 by 20 adds just that.
    EXPECT_EQ(sizing->DropDownForm()->size(), before + QSize(30, 20));
    EXPECT_GE(sizingSteps, 1);
    sizing->HideDropDown(false);
    // Changed while the pop-up is closed; the grip is gone at the next opening.
    sizing->SetDropDownSizeable(false);
    sizing->ShowDropDown();
    QApplication::processEvents();
    EXPECT_FALSE(footer->SizeGripVisible());
    EXPECT_EQ(footer->ButtonArea().Right, footer->width() - 2);
}

TEST_F(Strips, AltAndTheCaptionsLetterPressesAHeaderButton)
{
    dropDown->DropDownHeader()->Buttons()->Add()->SetCaption(QStringLiteral("&Apply"));
    dropDown->DropDownHeader()->Buttons()->Add()->SetCaption(QStringLiteral("&Both"));
    std::vector<int> clicks;
    dropDown->OnDropDownHeaderButtonClick = [&](TObject*, int Index) { clicks.push_back(Index); };
    open();
    // The native window exists once the pop-up is shown, so it is fetched after opening. Keys are
    // sent to it and not to a button, since the shortcut must work wherever the focus is.
    QWindow* popup = form().windowHandle();
    ASSERT_NE(popup, nullptr);
    testsupport::SendKeyEvent(popup, QEvent::KeyPress, Qt::Key_A, Qt::AltModifier, QStringLiteral("a"));
    testsupport::SendKeyEvent(popup, QEvent::KeyRelease, Qt::Key_A, Qt::AltModifier, QStringLiteral("a"));
    QApplication::processEvents();
    // The value is the button's index in the header, so Alt+A gives 0 for "&Apply".
    EXPECT_EQ(clicks, std::vector<int>{0});
    form().Header()->Button(1)->setEnabled(false);
    testsupport::SendKeyEvent(popup, QEvent::KeyPress, Qt::Key_B, Qt::AltModifier, QStringLiteral("b"));
    testsupport::SendKeyEvent(popup, QEvent::KeyRelease, Qt::Key_B, Qt::AltModifier, QStringLiteral("b"));
    QApplication::processEvents();
    EXPECT_EQ(clicks, std::vector<int>{0}) << "a disabled button is not pressed";
}

TEST_F(Strips, DrawBackGroundReplacesImageCaptionAndGrip)
{
    dropDown->DropDownFooter()->SetCaption(QStringLiteral("Footer"));
    int calls = 0;
    // The handler fills the whole strip with one colour, so anything the footer still drew over
    // it, caption or grip, would show as another colour.
    dropDown->OnDrawFooter = [&](TObject*, TCanvas* canvas, const TRect& r) {
        ++calls;
        canvas->Brush()->SetColor(clLime);
        canvas->FillRect(r);
    };
    open();
    const QImage shot = form().Footer()->grab().toImage();
    // The strip may be painted both when shown and when grabbed, so only a lower bound is checked.
    EXPECT_GE(calls, 1);
    for (int x = 0; x < shot.width(); ++x)
        for (int y = 0; y < shot.height(); ++y)
            ASSERT_EQ(QColor(shot.pixel(x, y)), QColor(Qt::green)) << x << "," << y;
}

TEST_F(Strips, BlackBorderedHeaderInABorderedPopupKeepsTheBottomLineAndAHighlightTop)
{
    dropDown->SetDropDownBorderColor(clBlack);
    dropDown->DropDownHeader()->SetBorderColor(clBlack);
    open();
    const QImage shot = form().Header()->grab().toImage();
    const int last = shot.height() - 1;
    // The mask drops the alpha byte, leaving the plain RGB value to compare.
    EXPECT_EQ(shot.pixel(20, last) & 0xFFFFFF, 0x000000u);
    // The top line is not black but the light grey that 20 percent black in white gives: 0.8 x 255
    // = 204, or 0xCC.
    EXPECT_EQ(shot.pixel(20, 0) & 0xFFFFFF, 0xCCCCCCu);
}

// A closing footer result closes first, then the click event comes.
TEST_F(Strips, FooterModalResultsCloseCancelOrKeepThenRaiseTheClick)
{
    struct Case {
        int modalResult;
        bool stillOpen;
        QString text;
    };
    // Result 2 closes and restores the text, 1 closes and keeps what was typed, and 4 leaves the
    // pop-up open with the text untouched.
    const Case cases[] = {{2, false, QStringLiteral("before")}, {1, false, QStringLiteral("typed")},
                          {4, true, QStringLiteral("typed")}};
    for (const Case& c : cases) {
        // The drop-down is shared by all cases, so the buttons of the last pass are removed;
        // otherwise index 2 would still be the old button.
        dropDown->DropDownFooter()->Buttons()->Clear();
        for (int i = 0; i < 3; ++i)
            dropDown->DropDownFooter()->Buttons()->Add()->SetCaption(QStringLiteral("B%1").arg(i));
        dropDown->DropDownFooter()->Buttons()->GetItem(2)->SetModalResult(c.modalResult);
        std::vector<std::pair<int, bool>> clicks;
        // Notes whether the pop-up is open at the moment of the click event, which is what proves
        // the order. It refers to this pass's vector, so it is set anew in each pass.
        dropDown->OnDropDownFooterButtonClick = [&](TObject*, int index) {
            clicks.emplace_back(index, dropDown->DroppedDown());
        };
        dropDown->SetText(QStringLiteral("before"));
        now += 1000;
        open();
        dropDown->SetTextUnformatted(QStringLiteral("typed"));
        TExButton* button = form().Footer()->Button(2);
        QTest::mouseClick(button, Qt::LeftButton, {}, centreOf(button));
        QApplication::processEvents();
        EXPECT_EQ(dropDown->DroppedDown(), c.stillOpen) << c.modalResult;
        EXPECT_EQ(dropDown->Text(), c.text) << c.modalResult;
        ASSERT_EQ(clicks.size(), 1u) << c.modalResult;
        EXPECT_EQ(clicks[0].first, 2);
        EXPECT_EQ(clicks[0].second, c.stillOpen);
        // Needed for result 4, which leaves the pop-up open; the next case has to start from a
        // closed one.
        dropDown->HideDropDown(false);
    }
}

TEST(DbgList, CheckedAccessNamesTheFailedAccess)
{
    TDbgList list;
    int a = 1, b = 2;
    list.Add(&a);
    EXPECT_EQ(list.GetItemsEx(0), &a);
    list.SetItemsEx(0, &b);
    EXPECT_EQ(list.GetItemsEx(0), &b);
    try {
        // The list holds one item, so index 1 is the first one out of range. FAIL is reached only
        // if nothing was thrown.
        list.GetItemsEx(1);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Index out of bounds in list read access"));
    }
    try {
        list.SetItemsEx(1, &a);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Index out of bounds in list write access"));
    }
    TDbgList copy;
    copy.Add(&a);
    // Assigning replaces the content instead of adding to it: the count stays 1 and the item is
    // now b's address.
    copy.AssignList(list);
    EXPECT_EQ(copy.Count(), 1);
    EXPECT_EQ(copy.GetItemsEx(0), &b);
}

}  // namespace

#include "platform/ui/window/ModalSeams.h"

namespace {

TEST_F(Strips, ScreenshotOfAnOpenPopupWithMarkupHeaderFooterButtonsAndGrip)
{
    dropDown->DropDownHeader()->SetCaption(QStringLiteral("<b>Pick</b> a <i>value</i>"));
    dropDown->DropDownFooter()->SetCaption(QStringLiteral("Footer"));
    // On silver, a white pixel can only come from the grip's dots and not from the background.
    dropDown->DropDownFooter()->SetColor(clSilver);
    auto* ok = dropDown->DropDownFooter()->Buttons()->Add();
    ok->SetCaption(QStringLiteral("OK"));
    ok->SetModalResult(1);
    dropDown->DropDownFooter()->Buttons()->Add()->SetCaption(QStringLiteral("Cancel"));
    dropDown->SetDropDownHeight(120);
    open();
    ASSERT_TRUE(form().Footer()->SizeGripVisible());
    // The grip's dots: white with border-coloured shading up and left.
    const QImage footer = form().Footer()->grab().toImage();
    // With this L the white dot is 3 pixels from the right and bottom edges, and its shading lies
    // 2 pixels further up and left.
    const int L = footer.width() - 1 - 16, B = footer.height();
    EXPECT_EQ(QColor(footer.pixel(L + 14, B - 3)), QColor(Qt::white));
    EXPECT_EQ(QColor(footer.pixel(L + 12, B - 5)), ToQColor(dropDown->DropDownFooter()->BorderColor()));
    platform::SaveScreenshot(form(), QStringLiteral("dropdown_popup"));
}

TEST(StripLooks, VisibleAndButtonItemChangesNotifyOtherValuesOnlyStore)
{
    THeaderAppearance look(nullptr);
    int changes = 0, buttonChanges = 0;
    look.OnChange = [&](TObject*) { ++changes; };
    look.OnButtonsChanged = [&](TObject*) { ++buttonChanges; };
    look.SetCaption(QStringLiteral("x"));
    look.SetHeight(30);
    // Caption and height are stored without a notice, so whoever changes them on an open strip
    // gets no repaint from OnChange.
    EXPECT_EQ(changes, 0);
    look.SetVisible(false);
    // The same value again must not notify, so the count stays at 1.
    look.SetVisible(false);
    EXPECT_EQ(changes, 1);
    THeaderButton* item = look.Buttons()->Add();
    EXPECT_EQ(buttonChanges, 0) << "adding notifies nobody";
    item->SetCaption(QStringLiteral("A"));
    item->SetWidth(10);
    item->SetHeight(40);
    item->SetImageIndex(2);
    // Four values were written but only two of them raise the notice; the others are just stored.
    EXPECT_EQ(buttonChanges, 2);
    THeaderAppearance copy(nullptr);
    copy.Assign(&look);
    EXPECT_FALSE(copy.Visible());
    EXPECT_EQ(copy.Height(), 30);
    // Assign copies the button items with their own values, not only the strip's settings.
    EXPECT_EQ(copy.Buttons()->GetItem(0)->Height(), 40);
    TFooterAppearance footer(nullptr);
    footer.SetCaption(QStringLiteral("kept"));
    // The source is a header look, so nothing is copied and nothing is thrown.
    footer.Assign(&look);
    EXPECT_EQ(footer.Caption(), QStringLiteral("kept")) << "another kind of look is ignored";
    EXPECT_EQ(look.Font()->Name(), QStringLiteral("Tahoma"));
}

}  // namespace
