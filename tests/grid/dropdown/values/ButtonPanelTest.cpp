/*
 * Checks the button panel without a drop-down around it: how its default buttons come about, how a
 * button's size follows from the captions, and what copying carries over. The panels are never
 * shown; the tests set properties, call the layout methods directly and read the results back.
 */
#include "grid/dropdown/values/ButtonPanel.h"

#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/Font.h"

#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace {

// Loaded fills a calculator panel with 28 buttons. CreateDefaultButtons adds nothing to a panel
// that already has some, while ResetButtons replaces them and so discards the changed caption.
TEST(ButtonPanel, DefaultButtonsAreMadeOnceAndOnlyForTheCalculator)
{
    TCustomButtonPanel panel;
    panel.resize(228, 150);
    panel.Loaded();
    ASSERT_EQ(panel.Buttons()->Count(), 28);
    panel.Buttons()->Items(0)->SetCaption("mine");
    panel.CreateDefaultButtons();
    EXPECT_EQ(panel.Buttons()->Items(0)->Caption(), "mine") << "a panel with buttons keeps them";
    panel.ResetButtons();
    EXPECT_EQ(panel.Buttons()->Items(0)->Caption(), "");
    EXPECT_EQ(panel.Buttons()->Items(0)->Width(), 34);

    TCustomButtonPanel custom;
    custom.SetButtonPanelType(plCustom);
    custom.CreateDefaultButtons();
    EXPECT_EQ(custom.Buttons()->Count(), 0);
    TButtonItem* b = custom.Buttons()->Add();
    b->SetBounds(5, 6, 30, 20);
    // Resizing is what would lay out a calculator's buttons again; a custom panel must not react
    // to it.
    custom.resize(300, 300);
    EXPECT_EQ(b->GetRect().Left, 5) << "custom buttons keep their places";
    EXPECT_EQ(custom.ButtonAt(10, 10), 0);
    // The button starts at 5 and is 30 wide, so it covers x 5 to 34.
    EXPECT_EQ(custom.ButtonAt(35, 10), -1) << "the right edge is outside";
}

// The size is the widest caption plus 8 each way, measured in the look's bold 10-point font. The
// button with no caption and no picture adds nothing.
TEST(ButtonPanel, ButtonSizeComesFromTheWidestCaptionInTheLooksFont)
{
    TCustomButtonPanel panel;
    panel.SetButtonPanelType(plCustom);
    panel.Buttons()->Add()->SetCaption("1");
    panel.Buttons()->Add()->SetCaption("sqrt");
    panel.Buttons()->Add();
    QImage scratch(1, 1, QImage::Format_RGB32);
    TCanvas canvas(&scratch);
    canvas.SetFont(*panel.ButtonAppearance()->Font());
    const int captionW = canvas.TextWidth("sqrt"), captionH = canvas.TextHeight("sqrt");
    struct Case {
        TItemLayout layout;
        int w, h;
    };
    const Case cases[] = {
        {ilCaptionRight, 8 + captionW, captionH + 8},
        {ilCaptionLeft, 8 + captionW, captionH + 8},
        {ilCaptionTop, captionW + 8, 8 + captionH},
    };
    for (const Case& c : cases) {
        panel.SetButtonLayout(c.layout);
        int w = 0, h = 0;
        panel.GetButtonSize(w, h);
        EXPECT_EQ(w, c.w) << c.layout;
        EXPECT_EQ(h, c.h) << c.layout;
    }
    EXPECT_TRUE(panel.ButtonAppearance()->Font()->Style().testFlag(fsBold));
    EXPECT_EQ(panel.ButtonAppearance()->Font()->Size(), 10);
}

// Assign leaves out the bounds and the Special flag; the rest of what is set here is copied.
TEST(ButtonPanel, ItemsCopyTheirContentButNotTheirPlace)
{
    TButtonItems items;
    TButtonItem* a = items.Add();
    a->SetCaption("7");
    a->SetName("BTN_7");
    a->SetTag(7);
    a->SetCaptionColor(0x000080);
    a->SetEnabled(false);
    a->SetSpecial(true);
    a->SetBounds(1, 2, 3, 4);
    TButtonItem* b = items.Insert(0);
    b->Assign(a);
    EXPECT_EQ(items.Items(0), b);
    EXPECT_EQ(b->Caption(), "7");
    EXPECT_EQ(b->Name(), "BTN_7");
    EXPECT_EQ(b->Tag(), 7);
    EXPECT_EQ(b->CaptionColor(), TColor(0x000080));
    EXPECT_FALSE(b->Enabled());
    EXPECT_FALSE(b->Special());
    EXPECT_EQ(b->Width(), 0);
    // There are two items, so index 2 is past the end and gives null.
    EXPECT_EQ(items.Items(2), nullptr);
}

TEST(ButtonPanel, LookCopiesEveryValueAndTellsOfChanges)
{
    TButtonAppearance a, b;
    int changes = 0;
    b.OnChange = [&](TObject*) { ++changes; };
    a.SetGlowColorHot(0x123456);
    a.SetSpecialTextColor(0x654321);
    a.Font()->SetSize(14);
    b.Assign(&a);
    EXPECT_EQ(b.GlowColorHot(), TColor(0x123456));
    EXPECT_EQ(b.SpecialTextColor(), TColor(0x654321));
    EXPECT_EQ(b.Font()->Size(), 14);
    // The whole Assign reports one change, not one for each value or for the font.
    EXPECT_EQ(changes, 1);
    b.SetTextColor(b.TextColor());
    EXPECT_EQ(changes, 1) << "an unchanged value tells nothing";
    b.SetTextColor(0xFF);
    EXPECT_EQ(changes, 2);
}

}  // namespace
