/*
 * Checks the drop-down base control from outside: geometry, label placement, settings copied by
 * Assign, references dropped when their objects go, and painted pixels. Tests written with TEST_F
 * drive the fixture's dropDown, a child of its window, through public setters and then read back
 * getters, child widget geometry or a grabbed image. The label arithmetic is tested twice, first
 * as the free function ComboLabelPlace with plain rectangles and then through a live label that
 * has to follow the control.
 */
#include "tests/grid/dropdown/base/DropDownFixture.h"

#include "grid/cells/editors/controls/EsgComboBox.h"
#include "platform/picture/ImageList.h"
#include "platform/ui/panels/Label.h"
#include "platform/ui/paint/Font.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QListWidget>

using namespace dropdowntest;

namespace {

using BaseControl = DropDownFixture;

// The arrow fills the inside of the border: 2 + 17 + 2 gives the height of 21, and 181 + 17 ends
// at 198, two pixels short of the width of 200. The edit rectangle ends at 176, so text stays
// clear of the arrow.
TEST_F(BaseControl, FreshControlSizeArrowAndEditRectangle)
{
    EXPECT_EQ(dropDown->width(), 200);
    EXPECT_EQ(dropDown->height(), 21);
    EXPECT_EQ(dropDown->Version(), QStringLiteral("1.2.1.4"));
    const int o = dropDown->BorderSize();
    EXPECT_EQ(o, 2);
    const QRect arrow = dropDown->Button()->geometry();
    EXPECT_EQ(arrow, QRect(179 + o, 0 + o, 17, 17));
    const TRect r = dropDown->EditRect();
    EXPECT_EQ(r.Left, 1);
    EXPECT_EQ(r.Top, 1);
    EXPECT_EQ(r.Right, 176);
    EXPECT_EQ(r.Bottom, 18);
}

// The drop-down owns the arrow width. Both SetBounds and a plain Qt resize ask for 30 and must end
// at 20 again, so the width has to hold on either path.
TEST_F(BaseControl, ArrowWidthFollowsTheDropDownAndIgnoresOtherWidths)
{
    dropDown->SetDropDownButtonWidth(20);
    EXPECT_EQ(dropDown->Button()->width(), 20);
    EXPECT_EQ(dropDown->Button()->Button()->width(), 20);
    dropDown->Button()->SetBounds(0, 0, 30, 17);
    EXPECT_EQ(dropDown->Button()->width(), 20);
    dropDown->Button()->resize(30, 17);
    EXPECT_EQ(dropDown->Button()->width(), 20);
}

// A font whose line height is 16 on a screen font of 16.
TEST_F(BaseControl, MinimumHeightAddsAQuarterOfTheSmallerFontAndGrowsTheControl)
{
    // Font metrics differ between machines, so the pixel size is searched for until the line
    // height is exactly 16.
    QFont f = QApplication::font();
    int px = 8;
    for (; px < 40; ++px) {
        f.setPixelSize(px);
        if (QFontMetrics(f).height() == 16)
            break;
    }
    // Stops before the application font is changed, so a failed search cannot leak a font into
    // later tests.
    ASSERT_EQ(QFontMetrics(f).height(), 16);
    const QFont before = QApplication::font();
    QApplication::setFont(f);
    dropDown->setFont(f);
    // With both fonts at 16 the minimum is 16 + 16 / 4 = 20, so the resize to 18 below ends at 20.
    EXPECT_EQ(dropDown->MinimumHeight(), 20);
    dropDown->resize(200, 18);
    EXPECT_EQ(dropDown->height(), 20);
    // The application font is shared by the whole process and has to be put back for the tests
    // that follow.
    QApplication::setFont(before);
}

// Expected points follow from the rectangles. Left of the control, x is 100 - 40 - 4 = 56; centred
// vertically, y is 50 + (21 - 13) / 2 = 54; above it, y is 50 - 13 - 4 = 33. lpLeftCenterLeft
// measures the margin to the label's left edge and leaves out its width, so a margin of 100 gives
// x 0.
TEST(LabelPlace, EveryPositionAgainstTheControl)
{
    const TRect combo{100, 50, 300, 71};
    const TSize label{40, 13};
    struct Case {
        TLabelPosition position;
        int margin;
        TPoint expected;
    };
    const Case cases[] = {
        {lpLeftTop, 4, {56, 50}},        {lpLeftCenter, 4, {56, 54}},      {lpLeftBottom, 4, {56, 58}},
        {lpTopLeft, 4, {100, 33}},       {lpBottomLeft, 4, {100, 75}},     {lpLeftTopLeft, 4, {96, 50}},
        {lpLeftCenterLeft, 100, {0, 54}}, {lpTopCenter, 4, {180, 33}},     {lpBottomCenter, 4, {180, 75}},
        {lpRightTop, 4, {304, 50}},      {lpRighBottom, 4, {304, 58}},     {lpTopRight, 4, {260, 33}},
        {lpBottomRight, 4, {260, 75}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComboLabelPlace(c.position, combo, label, 40, c.margin), c.expected) << int(c.position);
}

TEST_F(BaseControl, LabelFollowsTheControl)
{
    dropDown->SetLabelCaption(QStringLiteral("Name"));
    ASSERT_NE(dropDown->Label(), nullptr);
    EXPECT_EQ(dropDown->Label()->parentWidget(), &window);
    dropDown->SetLabelPosition(lpLeftCenterLeft);
    dropDown->SetLabelMargin(100);
    EXPECT_EQ(dropDown->Label()->x(), 0);
    // Moving the control must place the label again without a call to any label setter: 150 - 100
    // = 50.
    dropDown->move(150, 80);
    EXPECT_EQ(dropDown->Label()->x(), 50);
    dropDown->SetLabelPosition(lpTopRight);
    // The label's right edge meets the control's right edge, 150 + 200 = 350, whatever width the
    // caption font gives.
    EXPECT_EQ(dropDown->Label()->x() + dropDown->Label()->width(), 350);
}

TEST_F(BaseControl, AssignCopiesSettingsAndIgnoresOtherSources)
{
    TExCustomDropDown other(&window);
    other.SetDropDownColor(0x123456);
    other.SetDropDownBorderWidth(3);
    other.SetDropDownWidth(250);
    other.SetPrefix(QStringLiteral("$"));
    other.SetFlat(true);
    other.SetDropDownButtonWidth(22);
    other.SetDropDownButtonHint(QStringLiteral("Open"));
    other.SetEditorEnabled(false);
    other.SetDropPosition(dpUp);
    other.SetSelectionColor(0x010203);
    other.DropDownHeader()->SetCaption(QStringLiteral("Head"));
    other.DropDownFooter()->Buttons()->Add()->SetCaption(QStringLiteral("OK"));
    other.ButtonAppearance()->SetColor(clRed);
    dropDown->Assign(&other);
    EXPECT_EQ(dropDown->DropDownColor(), TColor(0x123456));
    EXPECT_EQ(dropDown->DropDownBorderWidth(), 3);
    EXPECT_EQ(dropDown->DropDownWidth(), 250);
    EXPECT_EQ(dropDown->Prefix(), QStringLiteral("$"));
    EXPECT_TRUE(dropDown->Flat());
    EXPECT_EQ(dropDown->Button()->width(), 22);
    EXPECT_EQ(dropDown->Button()->toolTip(), QStringLiteral("Open"));
    EXPECT_FALSE(dropDown->EditorEnabled());
    EXPECT_EQ(dropDown->DropPosition(), dpUp);
    EXPECT_EQ(dropDown->SelectionColor(), TColor(0x010203));
    EXPECT_EQ(dropDown->DropDownHeader()->Caption(), QStringLiteral("Head"));
    ASSERT_EQ(dropDown->DropDownFooter()->Buttons()->Count(), 1);
    // Separate collections matter because both controls live on, and a shared one would let an
    // edit in one show up in the other.
    EXPECT_NE(dropDown->DropDownFooter()->Buttons(), other.DropDownFooter()->Buttons()) << "copied, not shared";
    EXPECT_EQ(dropDown->ButtonAppearance()->Color(), clRed);
    QWidget plain;
    // A null source must leave the settings copied above as they are.
    dropDown->Assign(nullptr);
    EXPECT_EQ(dropDown->DropDownWidth(), 250);
}

TEST_F(BaseControl, RemovedImagesControlAndFocusControlAreForgotten)
{
    TImageList images;
    dropDown->SetImages(&images);
    // Notification is called directly, standing in for the removal of the image list while it is
    // still alive.
    dropDown->Notification(&images);
    EXPECT_EQ(dropDown->Images(), nullptr);
    // The using declaration makes SetControl callable from the test.
    struct Picker : TExCustomDropDown {
        using TExCustomDropDown::SetControl;
        using TExCustomDropDown::TExCustomDropDown;
    } picker(&window);
    auto* list = new QListWidget(&window);
    picker.SetControl(list);
    picker.SetFocusControl(list);
    EXPECT_EQ(list->parentWidget(), picker.DropDownForm());
    // SetControl moved the list into the popup form, yet deleting it from outside must clear both
    // pointers, or they would dangle.
    delete list;
    EXPECT_EQ(picker.Control(), nullptr);
    EXPECT_EQ(picker.FocusControl(), nullptr);
}

TEST_F(BaseControl, FocusedNonEditableTextPaintsTheHighlightBox)
{
    dropDown->SetEditorEnabled(false);
    dropDown->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(dropDown->hasFocus());
    const QImage shot = dropDown->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(2, 2)), QColor(Qt::black));
    EXPECT_EQ(QColor(shot.pixel(5, 8)), ToQColor(clHighlight));
}

TEST_F(BaseControl, BorderColoursAndDisabledFramePaintTheOuterRow)
{
    dropDown->SetBorderColor(clRed);
    QImage shot = dropDown->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(0, 10)), QColor(Qt::red));
    // clNone takes the red away, so the next grab shows the disabled frame colour.
    dropDown->SetBorderColor(clNone);
    dropDown->setEnabled(false);
    shot = dropDown->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(0, 10)), ToQColor(clSilver));
    EXPECT_FALSE(dropDown->Button()->Button()->isEnabled());
}

TEST_F(BaseControl, ReadOnlyDrawsTheArrowDisabledAndOpensNothing)
{
    dropDown->SetReadOnly(true);
    // Grabbing renders the arrow at once, so the check below reads the state after a paint.
    dropDown->Button()->Button()->grab();
    EXPECT_FALSE(dropDown->Button()->Button()->isEnabled());
    dropDown->ShowDropDown();
    EXPECT_FALSE(dropDown->DroppedDown());
}

}  // namespace
