/*
 * Tests a grid button through the events a user causes and the pixels it paints. The fixture shows
 * one window, Make puts buttons on it and records their OnClick senders, and small helpers send
 * mouse events straight to a given button. Shot paints a button into an image, where PixelOf and
 * FindColor read colours back for comparison. Buttons with the same parent and GroupIndex act on
 * each other, so tests that set a group give their buttons a parent of their own. Style and group
 * have to be set before Down, because an ungrouped push button refuses to stay down.
 */
#include "grid/foundation/objects/ExObjGridButton.h"

#include "platform/picture/Bitmap.h"
#include "platform/ui/paint/Canvas.h"
#include "tests/support/KeyStrokes.h"

#include <QtGui/QAccessible>
#include <QtGui/QImage>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr TColor kKey = 0xFF00FF;  // the glyphs' transparent colour (bottom-left pixel)

// Rebuilds the pixel as a TColor, which drops the alpha and puts red in the lowest byte. Colour
// constants here therefore read blue, green, red: 0x0000C0 is a dark red and 0xC00000 a dark blue.
TColor PixelOf(const QImage& image, int x, int y)
{
    const QColor q = image.pixelColor(x, y);
    return RGB(q.red(), q.green(), q.blue());
}

// A square glyph in one colour with a transparent bottom-left pixel.
std::unique_ptr<TBitmap> SolidGlyph(TColor color, int size = 8)
{
    auto glyph = std::make_unique<TBitmap>(size, size);
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(ToQColor(color));
    // Only this corner differs from the glyph's colour. The top-left pixel keeps it, so FindColor
    // on a painted button returns the very position at which the glyph was drawn.
    image.setPixelColor(0, size - 1, ToQColor(kKey));
    glyph->setImage(image);
    return glyph;
}

// The top-left corner of the pixels of a colour, (-1, -1) when there are none.
TPoint FindColor(const QImage& image, TColor color)
{
    // The scan goes row by row, so the result is the leftmost match in the topmost row that has
    // one. For a solid glyph that is its corner; for text it need not be the leftmost pixel of the
    // colour.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (PixelOf(image, x, y) == color)
                return {x, y};
    return {-1, -1};
}

class GridButton : public ::testing::Test {
protected:
    GridButton()
    {
        // The window is shown and made active before a test starts. TypeAlt needs this, as
        // windowHandle() returns null until the widget has a native window, and shortcuts belong
        // to the active window.
        window.resize(300, 200);
        window.show();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
    }

    // Creates a button owned by its parent widget, so tests never delete it. Calls in a loop may
    // stack buttons at one place; the helpers address a button directly, so it does not matter
    // which of them lies on top.
    TExGridButton* Make(int left = 10, int top = 10, QWidget* parent = nullptr)
    {
        auto* button = new TExGridButton(parent ? parent : &window);
        button->SetLeft(left);
        button->SetTop(top);
        // A child added to a window that is already visible stays hidden until it is shown itself.
        button->show();
        button->OnClick = [this](TObject* sender) { clicks.push_back(sender); };
        return button;
    }

    static void Mouse(TExGridButton* button, QEvent::Type type, QPoint pos, Qt::MouseButton which = Qt::LeftButton)
    {
        // Qt's buttons() describes the state after the event, so a released button is no longer
        // among those held, while a press or double click includes its own button.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(which);
        QMouseEvent event(type, QPointF(pos), QPointF(button->mapToGlobal(pos)), which, held, Qt::NoModifier);
        QApplication::sendEvent(button, &event);
    }
    static void Press(TExGridButton* button, QPoint pos = {5, 5}) { Mouse(button, QEvent::MouseButtonPress, pos); }
    static void Release(TExGridButton* button, QPoint pos = {5, 5})
    {
        Mouse(button, QEvent::MouseButtonRelease, pos);
    }
    // Sends a move that reports the left button as held, as in a drag. This is so even when no
    // press came before, as in the pointer tracking test.
    static void MoveTo(TExGridButton* button, QPoint pos)
    {
        QMouseEvent event(QEvent::MouseMove, QPointF(pos), QPointF(button->mapToGlobal(pos)), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &event);
    }
    static void ClickAt(TExGridButton* button, QPoint pos = {5, 5})
    {
        Press(button, pos);
        Release(button, pos);
    }
    // Enter and Leave are delivered as bare events and the real pointer stays where it is, so a
    // test must send each crossing itself, in the order a user would cause it.
    static void Enter(TExGridButton* button)
    {
        QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(button->mapToGlobal(QPoint(5, 5))));
        QApplication::sendEvent(button, &event);
    }
    static void Leave(TExGridButton* button)
    {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(button, &event);
    }
    // Sends the key to the native window and not to the button, which takes no focus, so the
    // accelerator has to be found by way of the window. The text is the lower-case letter:
    // Qt::Key_F has the value of 'F' and gives "f".
    void TypeAlt(int key)
    {
        const QString text = QString(QChar(key)).toLower();
        testsupport::SendKeyEvent(window.windowHandle(), QEvent::KeyPress, key, Qt::AltModifier, text);
        testsupport::SendKeyEvent(window.windowHandle(), QEvent::KeyRelease, key, Qt::AltModifier, text);
        QApplication::processEvents();
    }
    static QImage Shot(TExGridButton* button)
    {
        QImage image(button->width(), button->height(), QImage::Format_RGB32);
        // Pixels that the button leaves alone stay black, and the rounded corner test relies on
        // that. Without the fill they would be undefined.
        image.fill(Qt::black);
        TCanvas canvas(&image);
        button->PaintTo(&canvas);
        canvas.Release();
        return image;
    }
    int ClicksOf(TExGridButton* button) const { return int(std::count(clicks.begin(), clicks.end(), button)); }

    QWidget window;
    // Senders in the order of their clicks. The list is not emptied within a test, so expected
    // counts are running totals.
    std::vector<TObject*> clicks;
};

TEST_F(GridButton, StartsAsAFlatButtonOfTheDefaultColours)
{
    TExGridButton* button = Make();
    EXPECT_EQ(button->Width(), 23);
    EXPECT_EQ(button->Height(), 22);
    EXPECT_EQ(button->Color(), clBtnFace);
    EXPECT_EQ(button->ColorTo(), clNone);
    EXPECT_EQ(button->ColorHot(), 0xCAC7C7u);
    EXPECT_EQ(button->ColorDown(), 0xD8D3D2u);
    EXPECT_EQ(button->ColorChecked(), clGray);
    EXPECT_EQ(button->BorderColor(), clNone);
    EXPECT_EQ(button->BorderDownColor(), clNone);
    EXPECT_TRUE(button->Flat());
    EXPECT_TRUE(button->Shaded());
    EXPECT_TRUE(button->ShowCaption());
    EXPECT_FALSE(button->Rounded());
    EXPECT_EQ(button->Margin(), -1);
    EXPECT_EQ(button->Spacing(), 4);
    EXPECT_EQ(button->Layout(), TExGridButton::blGlyphLeft);
    EXPECT_EQ(button->Style(), tasButton);
    EXPECT_EQ(button->Look(), 0);
    EXPECT_EQ(button->State(), TExGridButton::bsUp);
    // This holds only if both parts are false: the button must not have the focus, and its policy
    // must be NoFocus.
    EXPECT_FALSE(button->hasFocus() || button->focusPolicy() != Qt::NoFocus);
}

TEST_F(GridButton, LooksSetTheirColours)
{
    struct Case {
        int look;
        TColor color, colorTo, hot, hotTo, down, downTo, checked, checkedTo, borderDown, borderHot;
        bool rounded;
    };
    const Case cases[] = {
        {0, 0xEDF1F1, 0xDFEBEB, 0xFAFCFC, 0xE5ECED, 0xE0E6E7, 0xD8E0E1, 0xFFFFFF, clNone, 0xAF987A, 0xC3CECE, true},
        {1, clBtnFace, clNone, 0xEED2C1, clNone, 0xE2B598, clNone, 0xE8E6E1, clNone, 0xC56A31, 0xC56A31, false},
        {2, 0xFDEADA, 0xE4AE88, 0xCCF4FF, 0x91D0FF, 0x4E91FE, 0x8ED3FF, 0x8ED3FF, 0x55ADFF, 0, 0, false},
        {3, 0xCFF0EA, 0x8CC0B1, 0xCCF4FF, 0x91D0FF, 0x4E91FE, 0x8ED3FF, 0x8ED3FF, 0x55ADFF, 0, 0, false},
        {4, 0xECE2E1, 0xB39698, 0xCCF4FF, 0x91D0FF, 0x4E91FE, 0x8ED3FF, 0x8ED3FF, 0x55ADFF, 0, 0, false},
        {5, clBtnFace, clNone, clBtnFace, clNone, 0xD8D3D2, clNone, 0xCAC7C7, clNone, clNone, clNone, false},
        {6, 0xCAFFFF, 0xA6FFFF, 0xA8F0FD, 0x7CE9FC, 0x4DE0FB, 0x7AE9FC, 0xB5E6F2, 0x9CDDED, 0x808080, 0x808080, false},
    };
    for (const Case& c : cases) {
        TExGridButton* button = Make();
        // These three properties start out different from what the look should give, so the
        // expectations below show that SetLook wrote them. Look 0, for example, starts with
        // Rounded false and has to turn it on.
        button->SetBorderColor(clRed);
        button->SetFlat(false);
        button->SetRounded(!c.rounded);
        button->SetLook(c.look);
        EXPECT_EQ(button->Look(), c.look);
        EXPECT_EQ(button->Color(), c.color) << c.look;
        EXPECT_EQ(button->ColorTo(), c.colorTo) << c.look;
        EXPECT_EQ(button->ColorHot(), c.hot) << c.look;
        EXPECT_EQ(button->ColorHotTo(), c.hotTo) << c.look;
        EXPECT_EQ(button->ColorDown(), c.down) << c.look;
        EXPECT_EQ(button->ColorDownTo(), c.downTo) << c.look;
        EXPECT_EQ(button->ColorChecked(), c.checked) << c.look;
        EXPECT_EQ(button->ColorCheckedTo(), c.checkedTo) << c.look;
        EXPECT_EQ(button->BorderDownColor(), c.borderDown) << c.look;
        EXPECT_EQ(button->BorderHotColor(), c.borderHot) << c.look;
        EXPECT_EQ(button->BorderColor(), clNone) << c.look;
        EXPECT_EQ(button->Rounded(), c.rounded) << c.look;
        EXPECT_TRUE(button->Flat()) << c.look;
    }
    TExGridButton* button = Make();
    button->SetLook(2);
    // The number 9 is stored although no colours belong to it, so Look() alone does not tell which
    // colours are in use; those of look 2 remain.
    button->SetLook(9);
    EXPECT_EQ(button->Look(), 9);
    EXPECT_EQ(button->Color(), 0xFDEADAu) << "an unknown look changes nothing";
}

TEST_F(GridButton, ThemeLookWithoutAColourSchemeIsLookOne)
{
    TExGridButton* button = Make();
    button->SetAutoThemeAdapt(true);
    EXPECT_EQ(button->Look(), 1);
    // This is the hot colour from the row of look 1 in the table above and differs from the
    // default 0xCAC7C7, so the colours were set along with the number.
    EXPECT_EQ(button->ColorHot(), 0xEED2C1u);
}

TEST_F(GridButton, MarginBelowMinusOneIsIgnored)
{
    TExGridButton* button = Make();
    button->SetMargin(3);
    // The lowest value taken is -1, the default. A write of -2 leaves the earlier 3 in place and
    // does not fall back to -1.
    button->SetMargin(-2);
    EXPECT_EQ(button->Margin(), 3);
    button->SetMargin(-1);
    EXPECT_EQ(button->Margin(), -1);
}

TEST_F(GridButton, GlyphGivesAGreyDisabledGlyphAndAShadow)
{
    struct Case {
        QRgb pixel;
        int grey;
    };
    // The greys fit 96 plus half the rounded mean of the three channels, with the half rounded
    // down. (30, 60, 90) has mean 60 and gives 96 + 30 = 126. (2, 2, 1) has 1.67, rounded to 2,
    // and gives 97, while (1, 1, 2) has 1.33, rounded to 1, whose half drops to 0 and gives 96.
    const Case cases[] = {
        {qRgb(255, 255, 255), 223}, {qRgb(0, 0, 0), 96},     {qRgb(30, 60, 90), 126},
        {qRgb(255, 0, 0), 138},     {qRgb(1, 1, 2), 96},     {qRgb(2, 2, 1), 97},
        {qRgb(100, 101, 101), 146},
    };
    // The second row holds nothing but the key colour. It puts that colour in the bottom-left
    // pixel, which decides what is transparent, and leaves the whole first row free for the cases.
    TBitmap glyph(int(std::size(cases)), 2);
    QImage image(int(std::size(cases)), 2, QImage::Format_RGB32);
    image.fill(ToQColor(kKey));
    for (int i = 0; i < int(std::size(cases)); ++i)
        image.setPixel(i, 0, cases[i].pixel);
    glyph.setImage(image);

    TExGridButton* button = Make();
    button->SetGlyph(&glyph);
    const QImage disabled = button->GlyphDisabled()->pixels();
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(disabled.pixelColor(i, 0), QColor(cases[i].grey, cases[i].grey, cases[i].grey)) << i;
    const QImage shade = button->GlyphShade()->pixels();
    EXPECT_EQ(shade.pixelColor(0, 0), QColor(0x80, 0x80, 0x80)) << "grey where the glyph has content";
    EXPECT_EQ(shade.pixelColor(1, 1), ToQColor(kKey)) << "transparent elsewhere";
}

TEST_F(GridButton, OwnDisabledGlyphIsKeptAndAMadeOneFollowsTheGlyph)
{
    TExGridButton* button = Make();
    // The temporary bitmap is destroyed at the end of this statement, so what is read or painted
    // later cannot depend on the pointer passed in.
    button->SetGlyph(SolidGlyph(clWhite).get());
    EXPECT_EQ(button->GlyphDisabled()->pixels().pixelColor(2, 2), QColor(223, 223, 223));
    button->SetGlyph(SolidGlyph(clBlack).get());
    EXPECT_EQ(button->GlyphDisabled()->pixels().pixelColor(2, 2), QColor(96, 96, 96)) << "remade from the new glyph";
    // From here the disabled glyph is the caller's own. The white glyph set next would give 223 if
    // the disabled one were still made from it, so red shows that it was left alone.
    button->SetGlyphDisabled(SolidGlyph(clRed).get());
    button->SetGlyph(SolidGlyph(clWhite).get());
    EXPECT_EQ(button->GlyphDisabled()->pixels().pixelColor(2, 2), QColor(255, 0, 0)) << "an own one stays";
}

TEST_F(GridButton, DownFollowsStyleGroupAndAllowAllUp)
{
    struct Case {
        const char* what;
        TExGridButtonStyle style;
        int group;
        bool allowAllUp;
        bool before;
        bool write;
        bool after;
    };
    const Case cases[] = {
        {"ungrouped push button never stays down", tasButton, 0, false, false, true, false},
        {"check button goes down", tasCheck, 0, false, false, true, true},
        {"check button comes up", tasCheck, 0, false, true, false, false},
        {"grouped button goes down", tasButton, 1, false, false, true, true},
        {"grouped button without all-up stays down", tasButton, 1, false, true, false, true},
        {"grouped button with all-up comes up", tasButton, 1, true, true, false, false},
    };
    for (const Case& c : cases) {
        // A fresh parent for each case keeps the group down to one button. On a shared parent,
        // buttons from earlier cases with group 1 would be released or would take part in the
        // all-up rule.
        QWidget parent(&window);
        TExGridButton* button = Make(10, 10, &parent);
        button->SetStyle(c.style);
        button->SetGroupIndex(c.group);
        // The starting state is written with AllowAllUp on and the case's own value is set after
        // it, so only the last write to Down meets the rule being tested.
        button->SetAllowAllUp(true);
        button->SetDown(c.before);
        button->SetAllowAllUp(c.allowAllUp);
        button->SetDown(c.write);
        EXPECT_EQ(button->Down(), c.after) << c.what;
    }
}

TEST_F(GridButton, PressingAGroupButtonReleasesTheOneHeldDown)
{
    QWidget parent(&window), other(&window);
    TExGridButton* first = Make(0, 0, &parent);
    TExGridButton* second = Make(30, 0, &parent);
    TExGridButton* third = Make(60, 0, &parent);
    TExGridButton* elsewhere = Make(0, 0, &other);
    TExGridButton* otherGroup = Make(90, 0, &parent);
    // Grouping comes before the first SetDown, since an ungrouped push button would not stay down.
    // The button elsewhere has the same index under another parent, and otherGroup has the same
    // parent but another index, so three buttons can be down at once.
    for (TExGridButton* b : {first, second, third, elsewhere})
        b->SetGroupIndex(1);
    otherGroup->SetGroupIndex(2);
    first->SetDown(true);
    elsewhere->SetDown(true);
    otherGroup->SetDown(true);

    second->SetDown(true);
    EXPECT_FALSE(first->Down());
    EXPECT_EQ(first->State(), TExGridButton::bsUp);
    EXPECT_TRUE(second->Down());
    EXPECT_EQ(second->State(), TExGridButton::bsExclusive);
    EXPECT_TRUE(elsewhere->Down()) << "another parent is another group";
    EXPECT_TRUE(otherGroup->Down());

    ClickAt(third);
    EXPECT_TRUE(third->Down());
    EXPECT_FALSE(second->Down());
    EXPECT_EQ(ClicksOf(third), 1);
    ClickAt(third);
    EXPECT_TRUE(third->Down()) << "without AllowAllUp the last one stays down";

    // The value is set on the first button but read on the others. It has to reach the third one,
    // whose next click can then release it, which the same click could not do before.
    first->SetAllowAllUp(true);
    EXPECT_TRUE(second->AllowAllUp()) << "the group takes the sender's AllowAllUp";
    EXPECT_TRUE(third->AllowAllUp());
    EXPECT_FALSE(elsewhere->AllowAllUp());
    ClickAt(third);
    EXPECT_FALSE(third->Down());
}

TEST_F(GridButton, MousePressDragAndRelease)
{
    TExGridButton* button = Make();
    Press(button);
    EXPECT_EQ(button->State(), TExGridButton::bsDown);
    MoveTo(button, {40, 5});
    EXPECT_EQ(button->State(), TExGridButton::bsUp) << "dragged off";
    // The button is 22 high, so its last row is 21 and y = 22 is one pixel below it. The inside
    // test includes that edge, whereas x = 40 is well beyond the width of 23.
    MoveTo(button, {5, 22});
    EXPECT_EQ(button->State(), TExGridButton::bsDown) << "the bottom edge still counts as inside";
    Release(button, {5, 5});
    EXPECT_EQ(ClicksOf(button), 1);
    EXPECT_EQ(button->State(), TExGridButton::bsUp);

    Press(button);
    Release(button, {40, 5});
    EXPECT_EQ(ClicksOf(button), 1) << "released outside: no click";

    Mouse(button, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton);
    Mouse(button, QEvent::MouseButtonRelease, {5, 5}, Qt::RightButton);
    EXPECT_EQ(ClicksOf(button), 1) << "right button";

    button->SetEnabled(false);
    ClickAt(button);
    EXPECT_EQ(ClicksOf(button), 1) << "disabled";
}

TEST_F(GridButton, CheckButtonTogglesOnClickOnly)
{
    TExGridButton* button = Make();
    button->SetStyle(tasCheck);
    ClickAt(button);
    EXPECT_TRUE(button->Down());
    // Here the button is already down from the first click. Dragging off returns an unchecked push
    // button to bsUp, but this one must keep showing bsDown, and the release outside neither
    // toggles nor clicks.
    Press(button);
    MoveTo(button, {40, 5});
    EXPECT_EQ(button->State(), TExGridButton::bsDown) << "a checked button stays down while dragged";
    Release(button, {40, 5});
    EXPECT_TRUE(button->Down()) << "a press dragged off changes nothing";
    EXPECT_EQ(ClicksOf(button), 1);
    ClickAt(button);
    EXPECT_FALSE(button->Down());
    EXPECT_EQ(ClicksOf(button), 2);
}

TEST_F(GridButton, DropDownPartRaisesOnDropDownInsteadOfAClick)
{
    TExGridButton* button = Make();
    button->SetWidth(60);
    button->SetDropDownButton(true);
    QMenu menu;
    menu.addAction(QStringLiteral("Item"));
    button->SetDropDownMenu(&menu);
    int dropDowns = 0;
    button->OnDropDown = [&](TObject* sender) {
        EXPECT_EQ(sender, button);
        ++dropDowns;
    };
    // The drop-down part is the last 12 pixels of the width, so it starts at 60 - 12 = 48. Column
    // 48 is its first pixel, and column 47 below still belongs to the button proper.
    ClickAt(button, {48, 5});
    EXPECT_EQ(dropDowns, 1);
    EXPECT_EQ(ClicksOf(button), 0);
    // The menu is still open after ClickAt has returned, so showing it must not wait for a choice;
    // a blocking call would hang the test here.
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
    ClickAt(button, {47, 5});
    EXPECT_EQ(dropDowns, 1);
    EXPECT_EQ(ClicksOf(button), 1);
    {
        // This menu is destroyed at the end of the block while it is still set on the button.
        // Afterwards the button must report no menu, and a click on the drop-down part still
        // raises OnDropDown, which brings the count to 2.
        QMenu gone;
        button->SetDropDownMenu(&gone);
    }
    EXPECT_EQ(button->DropDownMenu(), nullptr) << "a freed menu is forgotten";
    ClickAt(button, {50, 5});
    EXPECT_EQ(dropDowns, 2);
}

TEST_F(GridButton, PointerTrackingOfFlatEnabledButtons)
{
    TExGridButton* button = Make();
    std::vector<QString> events;
    button->OnMouseEnter = [&](TObject*) { events.push_back(QStringLiteral("enter")); };
    button->OnMouseLeave = [&](TObject*) { events.push_back(QStringLiteral("leave")); };
    Enter(button);
    EXPECT_TRUE(button->MouseInControl());
    Press(button);
    // A Leave during a press changes nothing and raises no event. The first "leave" comes from the
    // release at x = 40, the second "enter" from the move back and the second "leave" from the
    // last Leave, which makes four events in all.
    Leave(button);
    EXPECT_TRUE(button->MouseInControl()) << "kept while dragging";
    Release(button, {40, 5});
    EXPECT_FALSE(button->MouseInControl()) << "released outside";
    MoveTo(button, {5, 5});
    EXPECT_TRUE(button->MouseInControl()) << "a move over the button marks it";
    Leave(button);
    EXPECT_EQ(events, (std::vector<QString>{"enter", "leave", "enter", "leave"}));

    button->SetFlat(false);
    Enter(button);
    EXPECT_FALSE(button->MouseInControl()) << "not for a framed button";
    button->SetFlat(true);
    button->SetEnabled(false);
    Enter(button);
    EXPECT_FALSE(button->MouseInControl()) << "not for a disabled button";
}

TEST_F(GridButton, DoubleClickEventOnlyWhileDown)
{
    QWidget parent(&window);
    TExGridButton* button = Make(0, 0, &parent);
    int doubles = 0;
    button->OnDblClick = [&](TObject*) { ++doubles; };
    // In Qt a double-click event takes the place of the second press, so it is sent without a
    // press of its own. The release after it ends the gesture before the next part begins.
    Mouse(button, QEvent::MouseButtonDblClick, {5, 5});
    Release(button);
    EXPECT_EQ(doubles, 0);
    button->SetGroupIndex(3);
    button->SetDown(true);
    Mouse(button, QEvent::MouseButtonDblClick, {5, 5});
    Release(button);
    EXPECT_EQ(doubles, 1);
}

TEST_F(GridButton, AcceleratorClicksAnEnabledVisibleButton)
{
    TExGridButton* button = Make();
    button->SetCaption(QStringLiteral("&Find"));
    TypeAlt(Qt::Key_F);
    EXPECT_EQ(ClicksOf(button), 1);
    button->SetCaption(QStringLiteral("&Next"));
    TypeAlt(Qt::Key_F);
    EXPECT_EQ(ClicksOf(button), 1) << "the old accelerator is gone";
    TypeAlt(Qt::Key_N);
    EXPECT_EQ(ClicksOf(button), 2);
    button->SetEnabled(false);
    TypeAlt(Qt::Key_N);
    // The button is enabled again before it is hidden, so being hidden is the only reason left for
    // the last key to do nothing. The count of 2 at the end covers both the disabled and the
    // hidden case.
    button->SetEnabled(true);
    button->hide();
    TypeAlt(Qt::Key_N);
    EXPECT_EQ(ClicksOf(button), 2);
}

TEST_F(GridButton, AcceleratorClicksOncePerPress)
{
    TExGridButton* button = Make();
    button->SetCaption(QStringLiteral("&Find"));
    // The count is passed as a function, so that it can be read again as keys are sent and not
    // just once beforehand.
    testsupport::ExpectKeyActivations({"grid button", &window, Qt::Key_F, Qt::AltModifier, [] {},
                                       [this, button] { return ClicksOf(button); }});
}

TEST_F(GridButton, AccessibleAsAPushButton)
{
    TExGridButton* button = Make();
    button->SetCaption(QStringLiteral("&Find"));
    button->SetHint(QStringLiteral("Find the text"));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Find"));
    EXPECT_EQ(a->text(QAccessible::Description), QStringLiteral("Find the text"));
    EXPECT_FALSE(a->state().checkable);
    QAccessibleActionInterface* actions = a->actionInterface();
    ASSERT_NE(actions, nullptr);
    // The press action of the accessibility interface must arrive at OnClick like a mouse click,
    // since the count comes from the same list of senders.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(ClicksOf(button), 1);
    // The style has to come first, as SetDown(true) has no effect on an ungrouped push button. The
    // interface fetched earlier is used again, so its state must be read from the button at each
    // call.
    button->SetStyle(tasCheck);
    button->SetDown(true);
    EXPECT_TRUE(a->state().checkable);
    EXPECT_TRUE(a->state().checked);
}

// Faces of look 1 (flat colours, border 0xC56A31 on the full client area).
TEST_F(GridButton, FlatFacesByState)
{
    struct Case {
        const char* what;
        TExGridButtonStyle style;
        bool down, hot, pressed;
        TColor face, edge;
    };
    // The edge is sampled in the first row and the first column, the face one row further in. When
    // idle, both have the same colour, which means no border is drawn; a checked button has the
    // same colours with or without the pointer over it.
    const Case cases[] = {
        {"idle", tasButton, false, false, false, ColorToRGB(clBtnFace), ColorToRGB(clBtnFace)},
        {"hot", tasButton, false, true, false, 0xEED2C1, 0xC56A31},
        {"pressed under the pointer", tasButton, false, true, true, 0xE2B598, 0xC56A31},
        {"checked, idle", tasCheck, true, false, false, 0xE8E6E1, 0xC56A31},
        {"checked under the pointer", tasCheck, true, true, false, 0xE8E6E1, 0xC56A31},
    };
    for (const Case& c : cases) {
        TExGridButton* button = Make();
        button->SetLook(1);
        button->SetStyle(c.style);
        button->SetDown(c.down);
        if (c.hot)
            Enter(button);
        if (c.pressed)
            Press(button);
        const QImage shot = Shot(button);
        EXPECT_EQ(PixelOf(shot, 11, 1), c.face) << c.what;
        EXPECT_EQ(PixelOf(shot, 11, 0), c.edge) << c.what;
        EXPECT_EQ(PixelOf(shot, 0, 11), c.edge) << c.what;
        // Ends the press, so that no button is left held when the next case begins.
        if (c.pressed)
            Release(button);
    }
}

TEST_F(GridButton, GradientAndRoundedFaces)
{
    TExGridButton* button = Make();
    // Look 2 runs from 0xFDEADA to 0xE4AE88, that is from RGB (218, 234, 253) to (136, 174, 228).
    // The last band is 15/16 of the way, so red is 218 - 77 = 141, green 234 - 56 = 178 and blue
    // 253 - 23 = 230. The end colour itself is never reached.
    button->SetLook(2);
    QImage shot = Shot(button);
    EXPECT_EQ(PixelOf(shot, 11, 0), 0xFDEADAu) << "the gradient starts at the top";
    // Band 15 of 16 over 22 rows starts at row 21: from + 15/16 of the way.
    EXPECT_EQ(PixelOf(shot, 11, 21), RGB(0xDA + int(std::nearbyint(15 * (0x88 - 0xDA) / 16.0)),
                                         0xEA + int(std::nearbyint(15 * (0xAE - 0xEA) / 16.0)),
                                         0xFD + int(std::nearbyint(15 * (0xE4 - 0xFD) / 16.0))));

    // Look 0 is the rounded one. Its outline takes row 0, so the gradient starts in row 1, and the
    // black corner is the background that Shot filled in.
    button->SetLook(0);
    Enter(button);
    shot = Shot(button);
    EXPECT_EQ(PixelOf(shot, 11, 0), 0xC3CECEu) << "hot rounded outline";
    EXPECT_EQ(PixelOf(shot, 0, 0), clBlack) << "rounded corner left alone";
    EXPECT_EQ(PixelOf(shot, 11, 1), 0xFAFCFCu) << "hot gradient starts inside the outline";
}

TEST_F(GridButton, DropDownPartDrawsItsArrowAndSeparator)
{
    TExGridButton* button = Make();
    button->SetLook(1);
    button->SetWidth(60);
    button->SetDropDownButton(true);
    // The pointer must be over the button, because the separator is checked in the hot border
    // colour and the area around the arrow in the hot face colour.
    Enter(button);
    const QImage shot = Shot(button);
    // The separator is 12 pixels left of the face's right edge (60); the face
    // then shrinks to 1..59 and the arrow sits in its last 12 pixels, row 10.
    EXPECT_EQ(PixelOf(shot, 48, 5), 0xC56A31u);
    EXPECT_EQ(PixelOf(shot, 53, 11), ColorToRGB(button->Font().Color()));
    // Three rows below the arrow's top the face colour shows again, so the arrow does not reach
    // this pixel.
    EXPECT_EQ(PixelOf(shot, 52, 13), 0xEED2C1u);
}

// A framed (non-flat) button draws the classic push-button frame; held down in
// a group it is filled in the checked colour and its glyph moves by one pixel.
TEST_F(GridButton, FramedButtonLooks)
{
    struct Case {
        const char* what;
        bool down;
        TColor corner, centre;
        TPoint glyph;
    };
    // The corner tells a raised frame from a sunken one: highlight when up, shadow when held down.
    // The colour clGray is the default ColorChecked, and the glyph moves from (8, 7) to (9, 8).
    const Case cases[] = {
        {"up", false, ColorToRGB(clBtnHighlight), ColorToRGB(clBtnFace), {8, 7}},
        {"held down in its group", true, ColorToRGB(clBtnShadow), clGray, {9, 8}},
    };
    for (const Case& c : cases) {
        QWidget parent(&window);
        TExGridButton* button = Make(0, 0, &parent);
        button->SetFlat(false);
        button->SetGroupIndex(1);
        button->SetDown(c.down);
        // The frame and face are read before a glyph is set. The point (18, 18) would be clear of
        // it in either case, as an 8 pixel glyph starting at 9 ends at 16.
        EXPECT_EQ(PixelOf(Shot(button), 0, 0), c.corner) << c.what;
        EXPECT_EQ(PixelOf(Shot(button), 18, 18), c.centre) << c.what;
        button->SetGlyph(SolidGlyph(0x0000C0).get());
        const TPoint at = FindColor(Shot(button), 0x0000C0);
        EXPECT_EQ(at.X, c.glyph.X) << c.what;
        EXPECT_EQ(at.Y, c.glyph.Y) << c.what;
    }
}

TEST_F(GridButton, DisabledCaptionIsEmbossed)
{
    TExGridButton* button = Make();
    button->SetBounds(10, 10, 60, 22);
    button->SetCaption(QStringLiteral("WW"));
    button->Font().SetColor(clBlue);
    // Blue is used for the text because it occurs nowhere else on the button. A flat idle button
    // has no frame, so the shadow colour is absent here, and finding it later means that the
    // caption was drawn with it.
    const QImage enabled = Shot(button);
    EXPECT_NE(FindColor(enabled, clBlue).X, -1);
    EXPECT_EQ(FindColor(enabled, ColorToRGB(clBtnShadow)).X, -1);
    button->SetEnabled(false);
    const QImage disabled = Shot(button);
    EXPECT_EQ(button->State(), TExGridButton::bsDisabled);
    const TPoint shadow = FindColor(disabled, ColorToRGB(clBtnShadow));
    const TPoint light = FindColor(disabled, ColorToRGB(clBtnHighlight));
    // FindColor reports a missing colour as (-1, -1), and comparing rows would then mean nothing,
    // so the test stops here if either copy is absent.
    ASSERT_NE(shadow.X, -1);
    ASSERT_NE(light.X, -1);
    EXPECT_EQ(FindColor(disabled, clBlue).X, -1);
    EXPECT_EQ(light.Y, shadow.Y + 1) << "the light copy lies one pixel lower";
}

TEST_F(GridButton, GlyphByState)
{
    struct Case {
        const char* what;
        bool hot, pressed, enabled;
        TColor shown;
    };
    // Each state has a glyph of its own colour, so the pixel names the one that was chosen. A
    // pressed button is also under the pointer, and there the down glyph must win over the hot
    // one.
    const Case cases[] = {
        {"idle", false, false, true, 0x0000C0},
        {"hot", true, false, true, 0x00C000},
        {"pressed", true, true, true, 0xC00000},
        {"disabled", false, false, false, 0x3040A0},
    };
    for (const Case& c : cases) {
        TExGridButton* button = Make();
        button->SetGlyph(SolidGlyph(0x0000C0).get());
        button->SetGlyphHot(SolidGlyph(0x00C000).get());
        button->SetGlyphDown(SolidGlyph(0xC00000).get());
        button->SetGlyphDisabled(SolidGlyph(0x3040A0).get());
        button->SetEnabled(c.enabled);
        if (c.hot)
            Enter(button);
        if (c.pressed)
            Press(button);
        const QImage shot = Shot(button);
        // An 8 x 8 glyph centred on the 23 x 22 button covers columns 8 to 15 and rows 7 to 14.
        // This pixel is well inside, even if the glyph moves by one.
        EXPECT_EQ(PixelOf(shot, 11, 10), c.shown) << c.what;
        if (c.pressed)
            Release(button);
    }
}

// Faces of a 23 x 22 button shrink to 2..21 x 2..20 (19 x 18); a caption-less
// 8 x 8 glyph is centred in it.
TEST_F(GridButton, GlyphPlacement)
{
    struct Case {
        const char* what;
        int width, height;
        TExGridButton::TButtonLayout layout;
        int margin;
        const char* caption;
        TPoint at;
    };
    // The face runs from 2 to width - 2 and from 2 to height - 2. Centred across, the glyph is at
    // 2 + (19 - 8) / 2 = 7.5, rounded up to 8. With a margin it is measured from the edge: left 2
    // + 3 = 5, right 78 - 3 - 8 = 67, top 2 + 2 = 4 and bottom 38 - 2 - 8 = 28. The width of the
    // caption does not enter into these.
    const Case cases[] = {
        {"caption-less, centred", 23, 22, TExGridButton::blGlyphLeft, -1, "", {8, 7}},
        {"left with margin 3", 80, 22, TExGridButton::blGlyphLeft, 3, "Ab", {5, 7}},
        {"right with margin 3", 80, 22, TExGridButton::blGlyphRight, 3, "Ab", {67, 7}},
        {"top with margin 2", 40, 40, TExGridButton::blGlyphTop, 2, "Ab", {16, 4}},
        {"bottom with margin 2", 40, 40, TExGridButton::blGlyphBottom, 2, "Ab", {16, 28}},
    };
    for (const Case& c : cases) {
        TExGridButton* button = Make();
        button->SetBounds(10, 10, c.width, c.height);
        button->SetGlyph(SolidGlyph(0x0000C0).get());
        button->SetLayout(c.layout);
        button->SetMargin(c.margin);
        button->SetCaption(QString::fromLatin1(c.caption));
        const TPoint found = FindColor(Shot(button), 0x0000C0);
        EXPECT_EQ(found.X, c.at.X) << c.what;
        EXPECT_EQ(found.Y, c.at.Y) << c.what;
    }
}

TEST_F(GridButton, HotShadedButtonLiftsItsGlyphOverTheShadow)
{
    TExGridButton* button = Make();
    button->SetBounds(10, 10, 80, 22);
    button->SetGlyph(SolidGlyph(0x0000C0).get());
    button->SetMargin(3);
    button->SetCaption(QStringLiteral("Ab"));
    // With margin 3 the glyph is at (5, 7) when idle, as in the placement test. Under the pointer
    // it is at (4, 6), and its shadow starts at (6, 8).
    Enter(button);
    const QImage shot = Shot(button);
    EXPECT_EQ(FindColor(shot, 0x0000C0).X, 4) << "moved one pixel up and left";
    EXPECT_EQ(FindColor(shot, 0x0000C0).Y, 6);
    // This is (13, 15), the shadow's bottom-right pixel. The glyph itself ends at (11, 13), so it
    // cannot cover the point that is sampled.
    EXPECT_EQ(PixelOf(shot, 4 + 8 + 1, 6 + 8 + 1), 0x808080u) << "shadow two pixels right and down of the glyph";
    button->SetShaded(false);
    EXPECT_EQ(FindColor(Shot(button), 0x0000C0).X, 5);
}

TEST_F(GridButton, ButtonGradientBands)
{
    struct Case {
        int steps;
        bool horizontal;
        int at;  // row or column checked
        TColor expected;
    };
    // From 0 to 160 in red over 32 pixels.
    const Case cases[] = {
        {16, false, 0, RGB(0, 0, 0)},   {16, false, 2, RGB(10, 0, 0)}, {16, false, 31, RGB(150, 0, 0)},
        {0, false, 31, RGB(0, 0, 0)},   {4, true, 8, RGB(40, 0, 0)},   {4, true, 7, RGB(0, 0, 0)},
        {4, true, 31, RGB(120, 0, 0)},
    };
    // Band i has the start colour plus i / steps of the difference. With 16 steps a band is 2 rows
    // high, so row 2 is in band 1 with red 10, and row 31 in band 15 with 150. With 4 steps a band
    // is 8 columns wide: column 7 still has 0, column 8 has 40 and column 31 has 120. With 0 steps
    // even the last row keeps the start colour.
    for (const Case& c : cases) {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        TCanvas canvas(&image);
        DrawButtonGradient(&canvas, RGB(0, 0, 0), RGB(160, 0, 0), clNone, c.steps, Rect(0, 0, 32, 32),
                           c.horizontal);
        canvas.Release();
        const int x = c.horizontal ? c.at : 16;
        const int y = c.horizontal ? 16 : c.at;
        EXPECT_EQ(PixelOf(image, x, y), c.expected) << c.steps << " " << c.at;
        // The rectangle's right edge is exclusive: column 31 is the last one painted, and column
        // 32 keeps the white fill.
        EXPECT_EQ(PixelOf(image, 32, 16), clWhite) << "nothing beyond the rectangle";
    }
    // This image is not filled beforehand, so only pixels inside the rectangle have defined values
    // to compare.
    QImage image(40, 40, QImage::Format_RGB32);
    TCanvas canvas(&image);
    DrawButtonGradient(&canvas, RGB(0, 0, 0), RGB(160, 0, 0), clBlue, 16, Rect(0, 0, 32, 32), false);
    canvas.Release();
    EXPECT_EQ(PixelOf(image, 0, 16), clBlue);
    EXPECT_EQ(PixelOf(image, 31, 16), clBlue);
    // Row 16 lies in band 8 of 16, which gives 160 * 8 / 16 = 80. The blue border takes only the
    // outermost columns, 0 and 31.
    EXPECT_EQ(PixelOf(image, 16, 16), RGB(80, 0, 0));
}

}  // namespace

TEST_F(GridButton, FollowsItsActionAndRunsItWhenClicked)
{
    QWidget group(&window);
    group.setGeometry(0, 0, 200, 50);
    group.show();
    TExGridButton* button = Make(0, 0, &group);
    TExGridButton* other = Make(40, 0, &group);
    // Takes off the recorder that Make installed, so that a click has only the action to run.
    // Clicks are counted in runs here.
    button->OnClick = nullptr;
    // The action is declared after the group, so at the end of the test it is destroyed first,
    // while the button is still set to it.
    TAction action;
    action.SetCaption("Find");
    int runs = 0;
    action.OnExecute = [&](TObject*) { ++runs; };
    button->SetAction(&action);
    EXPECT_EQ(button->Caption(), "Find");

    action.SetCaption("Find next");
    EXPECT_EQ(button->Caption(), "Find next");
    // The caption follows the action only while the two are equal. Once the button has a text of
    // its own, the next change of the action's caption no longer reaches it.
    button->SetCaption("Own");
    action.SetCaption("Find again");
    EXPECT_EQ(button->Caption(), "Own") << "a caption of its own is kept";

    action.SetEnabled(false);
    EXPECT_FALSE(button->Enabled());
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(runs, 0);
    action.SetEnabled(true);
    EXPECT_TRUE(button->Enabled());
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(runs, 1);

    // Down follows Checked only while the button is grouped and may be released.
    action.SetChecked(true);
    EXPECT_FALSE(button->Down());
    // Checked goes back to false before the button is grouped, so that setting it to true below is
    // a real change that the button is told about.
    action.SetChecked(false);
    button->SetGroupIndex(1);
    // The second button joins the group so that pressing it can release the first one later.
    // AllowAllUp is set after both are grouped and thus applies to both.
    other->SetGroupIndex(1);
    button->SetAllowAllUp(true);
    action.SetChecked(true);
    EXPECT_TRUE(button->Down());
    action.SetChecked(false);
    EXPECT_FALSE(button->Down());

    // Pressing another button of the group releases this one and unchecks its action.
    action.SetChecked(true);
    // The release comes from the group and not from the action, so the change has to travel back
    // from the button to Checked.
    QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(button->Down());
    EXPECT_FALSE(action.Checked());

    // GroupIndex follows while it equals the action's.
    action.SetGroupIndex(1);
    // The button is in group 1, so after the action has been given 1 as well the two are equal and
    // the change to 2 is followed. The button's own 3 then differs from the action's 2, and the
    // change to 4 is ignored.
    action.SetGroupIndex(2);
    EXPECT_EQ(button->GroupIndex(), 2);
    button->SetGroupIndex(3);
    action.SetGroupIndex(4);
    EXPECT_EQ(button->GroupIndex(), 3);
}
