// The push buttons of the whole program: every window it creates at start,
// the dialogs it opens among them, gives each of its buttons the program's
// configuration, and one button shows it to the mouse: its light face at
// rest, yellow under the pointer, orange with a bold caption while pressed.

#include "tests/app/ProgramWindows.h"
#include "tests/app/shell/ShellWindowsFixture.h"

#include "app/communication/UParGen.h"
#include "app/mbus/editor/UMeter_Bus.h"
#include "app/shell/buttons/LbButton.h"
#include "app/shell/buttons/WindowButtons.h"
#include "app/shell/dialogs/UNew_Project.h"
#include "app/tables/common/TableEditorFrame.h"
#include "app/tables/fieldbus/devicenet/UDefOffset.h"
#include "app/tables/fieldbus/dmx/UDMXDefVal.h"
#include "app/tables/network/lorawan/ULoRa_Set_Access.h"
#include "app/tables/network/opcua/UOPC_UA_Client_Access.h"
#include "platform/ui/window/ModalSeams.h"
#include "tests/support/MouseClicks.h"

#include <QtGui/QEnterEvent>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <set>

namespace {

// Creates the program's windows for each test, walks the top-level forms and checks both the
// settings and the painted pixels of their buttons. The tests reach the windows through global
// pointers such as FNew_Project, which are used only after SetUp has run. One test compares the
// settings with fixed values, one reads colours from grabbed images between mouse events, and two
// open windows through main->Btn_Click. For those two the modal handler and the message answers
// have to be queued before the click.
class ProgramWindows : public testsupport::ShellWindows {
protected:
    void SetUp() override
    {
        // The shell is started before the windows above it are created.
        Start();
        testsupport::CreateWindowsAboveShell();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the windows above the shell go first, then the base class takes
        // down the rest.
        testsupport::DestroyWindowsAboveShell();
        ShellWindows::TearDown();
    }

    // Qt lists top-level widgets whether shown or hidden, so forms that were created but never
    // opened are included; the cast drops plain Qt widgets. The order of the list is not defined,
    // so callers must not depend on it.
    static QList<TForm*> Windows()
    {
        QList<TForm*> windows;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* form = dynamic_cast<TForm*>(widget))
                windows << form;
        return windows;
    }
};

TColor PixelAt(const QImage& image, int x, int y)
{
    // The mask keeps the low 24 bits, so the result compares directly with RGB(...) and the cl
    // constants.
    return FromQColor(image.pixelColor(x, y)) & 0xFFFFFF;
}

// The width of the caption's ink: the columns inside the edges holding a
// pixel other than the face colour.
int InkWidth(const QImage& image, TColor face)
{
    // Both bounds start outside the image, so the first ink pixel sets them. Without any ink the
    // result is negative: for a width of 75 it is -1 - 75 + 1 = -75.
    int left = image.width();
    int right = -1;
    // Two pixels are left out on each side; otherwise the button's edge lines would count as ink
    // and the width would be the same for every caption.
    for (int y = 2; y < image.height() - 2; ++y)
        for (int x = 2; x < image.width() - 2; ++x)
            if (PixelAt(image, x, y) != face) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // Both end columns count: ink from column 20 to column 54 gives 35.
    return right - left + 1;
}

// A glyph the user sees: a picture with at least one pixel other than its
// see-through colour (the colour of its bottom-left corner).
bool ShowsPicture(const QImage& glyph)
{
    // A null image has no corner pixel to read, so it has to be ruled out first.
    if (glyph.isNull())
        return false;
    // The corner's own colour is the reference, so a glyph of one uniform colour counts as no
    // picture, whatever that colour is.
    const QRgb clear = glyph.pixel(0, glyph.height() - 1);
    for (int y = 0; y < glyph.height(); ++y)
        for (int x = 0; x < glyph.width(); ++x)
            if (glyph.pixel(x, y) != clear)
                return true;
    return false;
}

// The buttons whose windows give them a picture: the main window's icon and
// step buttons, and the OK, Cancel and row buttons of every table editor,
// those with only OK and Cancel included.
std::set<TLbButton*> ButtonsWithGlyphs(const TFMarquellFirmWare& main, const QList<TForm*>& windows)
{
    std::set<TLbButton*> buttons = {main.Btn_Info,     main.Btn_Opz,            main.Btn_Close,
                                    main.Btn_New,      main.Btn_Open,           main.Btn_Prm_Gen,
                                    main.Btn_LoRaWAN_Access, main.Btn_SNMP_Trap, main.Btn_SNMP_MIB,
                                    main.Btn_CreateBin};
    // Each window takes at most one branch. A form that matches none of the three casts adds
    // nothing, so its buttons are not required to have a picture.
    for (TForm* window : windows) {
        QList<TLbButton*> frame;
        if (auto* editor = dynamic_cast<TableEditorFrame*>(window))
            frame = {editor->Btn_OK, editor->Btn_Cancel, editor->Btn_DelRow, editor->Btn_InsRow, editor->Btn_CopyRow,
                     editor->Btn_PasteRow};
        else if (auto* offsets = dynamic_cast<TFDefOffset*>(window))
            frame = {offsets->Btn_OK, offsets->Btn_Cancel};
        else if (auto* client = dynamic_cast<TFOPC_UA_Client_Access*>(window))
            frame = {client->Btn_OK,      client->Btn_Cancel,  client->Btn_DelRow,
                     client->Btn_InsRow,  client->Btn_CopyRow, client->Btn_PasteRow};
        // An editor may lack some of the row buttons; their null pointers must stay out of the
        // set, or the comparison with the buttons met could not succeed.
        for (TLbButton* button : frame)
            if (button)
                buttons.insert(button);
    }
    return buttons;
}

TEST_F(ProgramWindows, EveryButtonOfEveryWindowHasTheProgramsConfiguration)
{
    const QList<TForm*> windows = Windows();
    // An exact count, so adding or removing a top-level form means changing this number. It is
    // only an EXPECT, so the walk below still runs and reports its own findings.
    EXPECT_EQ(windows.size(), 48);
    const std::set<TLbButton*> square = {main->Btn_Info, main->Btn_Opz, main->Btn_Close};
    const std::set<TLbButton*> glyphed = ButtonsWithGlyphs(*main, windows);
    // Collects the expected buttons that the walk really reaches. Without it, a button that is no
    // descendant of a listed window would skip its glyph check unnoticed.
    std::set<TLbButton*> glyphedMet;
    int buttons = 0;
    for (TForm* window : windows) {
        // The search is recursive by default, so buttons nested in panels or pages are found as
        // well.
        for (TLbButton* button : window->findChildren<TLbButton*>()) {
            ++buttons;
            SCOPED_TRACE(window->objectName().toStdString() + " / " + button->objectName().toStdString() + " \""
                         + button->Caption().toStdString() + "\"");
            EXPECT_EQ(button->Style(), bsEncarta);
            EXPECT_EQ(button->Color(), RGB(248, 247, 237));
            EXPECT_EQ(button->ColorWhenDown(), RGB(255, 128, 0));
            EXPECT_EQ(button->HotTrackColor(), clYellow);
            EXPECT_EQ(button->LightColor(), clGray);
            EXPECT_EQ(button->ShadowColor(), clGray) << "the class's own";
            EXPECT_FALSE(button->UseHotTrackFont());
            EXPECT_FALSE(button->SlowDecease());
            EXPECT_EQ(button->NumGlyphs(), 1);
            // A missing glyph is accepted here; only the buttons in the glyphed set must have one.
            // With NumGlyphs at 1 the whole picture is a single frame, hence equal width and
            // height.
            if (!button->Glyph().isNull()) {
                EXPECT_EQ(button->Glyph().width(), button->Glyph().height()) << "one square frame";
            }
            if (glyphed.count(button)) {
                glyphedMet.insert(button);
                EXPECT_TRUE(ShowsPicture(button->Glyph())) << "a button of its window's design without its glyph";
            }
            // The special sizes are tested first, and every other button must have one of the two
            // common heights. A new button with another height needs its own branch.
            if (square.count(button)) {
                EXPECT_EQ(button->Width(), 50);
                EXPECT_EQ(button->Height(), 50);
            } else if (button->objectName() == QLatin1String("Btn_Select_Eng_Unit")) {
                EXPECT_EQ(button->Height(), 23) << "the unit chooser's own design";
            } else {
                EXPECT_TRUE(button->Height() == 28 || button->Height() == 36) << button->Height();
            }
        }
    }
    // A lower bound, so that a walk finding hardly any buttons cannot pass merely because nothing
    // was compared.
    EXPECT_GT(buttons, 200);
    EXPECT_EQ(glyphedMet, glyphed) << "every button that carries a glyph was walked";
    // One button per cast branch or editor kind is sampled: if a cast stopped matching, its
    // buttons would vanish from both sets and the equality above would still hold.
    for (TLbButton* button : {FDefOffset->Btn_Cancel, FDMXDefVal->Btn_OK, FLoRa_Set_Access->Btn_PasteRow})
        EXPECT_TRUE(glyphed.count(button)) << "the table editors' buttons are among them";

    // The configuration is the windows', not the class's.
    TLbButton loose;
    // A button outside any window has other values, for example bsNormal instead of bsEncarta and
    // 0 glyphs instead of 1. This shows that the values checked in the loop were set on the
    // buttons and are not mere defaults.
    EXPECT_EQ(loose.Style(), bsNormal);
    EXPECT_EQ(loose.LightColor(), clWhite);
    EXPECT_EQ(loose.ColorWhenDown(), clNone);
    EXPECT_EQ(loose.HotTrackColor(), clNone);
    EXPECT_EQ(loose.NumGlyphs(), 0);
}

TEST_F(ProgramWindows, AButtonIsLightAtRestYellowUnderThePointerAndOrangeAndBoldWhilePressed)
{
    // The window is shown and its pending events are handled before the button's size is read and
    // its picture taken.
    FNew_Project->Show();
    QApplication::processEvents();
    TLbButton* button = FNew_Project->Btn_Cancel;
    const int w = button->Width();
    const int h = button->Height();
    // Three pixels in from the left at half height: past the edge line in column 0, on a spot that
    // shows the bare face colour.
    const QPoint inside(3, h / 2);

    // grab() paints the widget into an image of its own, so other windows covering it on the
    // screen do not matter.
    const QImage rest = button->grab().toImage();
    EXPECT_EQ(PixelAt(rest, inside.x(), inside.y()), RGB(248, 247, 237));
    EXPECT_EQ(PixelAt(rest, 0, h / 2), clGray) << "light edge";
    EXPECT_EQ(PixelAt(rest, w - 1, h / 2), clGray) << "shadow edge";

    const QPointF local(inside);
    QEnterEvent enter(local, local, QPointF(button->mapToGlobal(inside)));
    // sendEvent returns after the button has handled the event, so the next grab already shows the
    // hot face and no real pointer has to move.
    QApplication::sendEvent(button, &enter);
    const QImage hot = button->grab().toImage();
    EXPECT_EQ(PixelAt(hot, inside.x(), inside.y()), clYellow);

    // The press is sent without its release, which keeps the button down while the picture is
    // taken.
    testsupport::SendMouse(button, inside, {QEvent::MouseButtonPress});
    const QImage pressed = button->grab().toImage();
    EXPECT_EQ(PixelAt(pressed, inside.x(), inside.y()), RGB(255, 128, 0));
    // Each picture is measured against its own face colour. With the yellow of the hot state, the
    // whole orange face would count as ink and the comparison would mean nothing.
    EXPECT_GT(InkWidth(pressed, RGB(255, 128, 0)), InkWidth(hot, clYellow)) << "the caption turns bold";

    // No leave event was sent, so after the release the button goes back to yellow and not to its
    // light face.
    testsupport::SendMouse(button, inside, {QEvent::MouseButtonRelease});
    EXPECT_EQ(PixelAt(button->grab().toImage(), inside.x(), inside.y()), clYellow);
}

// The windows as the user opens them from the main window's steps: each
// shows its buttons with the light face (pictures of them are written when
// SCREENSHOT_DIR is set).
TEST_F(ProgramWindows, TheWindowsOpenedByTheStepsShowLightButtonFaces)
{
    OpenConfiguration(QStringLiteral("Plant"));
    auto restFace = [](TLbButton* button) {
        return PixelAt(button->grab().toImage(), 3, button->Height() / 2);
    };
    main->Show();
    QApplication::processEvents();
    platform::SaveScreenshot(*main, QStringLiteral("main_window"));
    EXPECT_EQ(restFace(main->Btn_New), RGB(248, 247, 237));

    struct Step {
        TLbButton* button;
        TForm* window;
        TLbButton* ok;
        const char* picture;
        int boxes; // message boxes the window shows on opening
    };
    const Step steps[] = {
        {main->Btn_New, FNew_Project, FNew_Project->Btn_OK, "new_configuration", 0},
        {main->Btn_Prm_Gen, FParGen, FParGen->Btn_OK, "set_communication", 0},
        {main->Btn_LoRaWAN_Access, FLoRa_Set_Access, FLoRa_Set_Access->Btn_OK, "lorawan_access", 1},
        {main->Btn_MBus, FMeter_Bus, FMeter_Bus->Btn_OK, "mbus_network_editor", 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.picture);
        // The colour check sits in the handler, so a click that opens nothing would pass silently;
        // this flag turns that into a failure.
        bool opened = false;
        // Queued before the click because the handler runs while Btn_Click is still busy. It
        // captures locals by reference, which is fine as long as it runs within this pass of the
        // loop.
        seams->HandleModal(*step.window, [&] {
            opened = true;
            QApplication::processEvents();
            platform::SaveScreenshot(*step.window, QString::fromLatin1(step.picture));
            EXPECT_EQ(restFace(step.ok), RGB(248, 247, 237));
            // Ends the modal state, so that Btn_Click can return to the test.
            step.window->SetModalResult(mrCancel);
        });
        // One answer per expected box, also queued ahead: the LoRaWAN step needs one, the others
        // none.
        for (int i = 0; i < step.boxes; ++i)
            seams->AnswerMessage(mrOk);
        main->Btn_Click(step.button);
        EXPECT_TRUE(opened);
    }
}

// A window closed by its OK or Cancel under the pointer is opened again from
// its step: with no pointer over it, none of its buttons shows hot.
TEST_F(ProgramWindows, AWindowClosedUnderThePointerReopensWithNoHotButton)
{
    OpenConfiguration(QStringLiteral("Plant"));
    main->Show();
    QApplication::processEvents();
    const auto pointAt = [](TLbButton* button) {
        const QPointF inside(3, button->Height() / 2);
        QEnterEvent enter(inside, inside, QPointF(button->mapToGlobal(inside.toPoint())));
        QApplication::sendEvent(button, &enter);
    };
    struct Step {
        const char* window;
        TLbButton* step;
        TForm* form;
        TLbButton* closing;
        int boxes; // message boxes the window shows on opening
    };
    const Step steps[] = {
        {"new configuration, Cancel", main->Btn_New, FNew_Project, FNew_Project->Btn_Cancel, 0},
        {"set communication, Cancel", main->Btn_Prm_Gen, FParGen, FParGen->Btn_Cancel, 0},
        {"LoRaWAN table, Cancel", main->Btn_LoRaWAN_Access, FLoRa_Set_Access, FLoRa_Set_Access->Btn_Cancel, 1},
        {"LoRaWAN table, OK", main->Btn_LoRaWAN_Access, FLoRa_Set_Access, FLoRa_Set_Access->Btn_OK, 1},
        {"M-Bus network, Cancel", main->Btn_MBus, FMeter_Bus, FMeter_Bus->Btn_Cancel, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.window);
        seams->HandleModal(*step.form, [&] {
            QApplication::processEvents();
            pointAt(step.closing);
            // Step 8 is the hot state reached by the enter event. It must be there before the
            // close, or finding 0 after reopening would prove nothing.
            ASSERT_EQ(step.closing->HotTrackStep(), 8);
            // Clicks the same spot without sending a leave event, so the window closes with the
            // button still hot.
            testsupport::Click(step.closing, QPoint(3, step.closing->Height() / 2));
            // If the click left the window open, it is cancelled here so that the first Btn_Click
            // still returns.
            if (step.form->IsModalShowing())
                step.form->SetModalResult(mrCancel);
        });
        for (int i = 0; i < step.boxes; ++i)
            seams->AnswerMessage(mrOk);
        main->Btn_Click(step.step);
        // The second opening needs its own handler and its own answers; the LoRaWAN rows therefore
        // use two answers in all, one per opening.
        seams->HandleModal(*step.form, [&] {
            QApplication::processEvents();
            // Looks at all buttons of the form, not just the one that closed it, and uses the step
            // counter instead of pixels.
            for (TLbButton* button : step.form->findChildren<TLbButton*>()) {
                EXPECT_EQ(button->HotTrackStep(), 0) << button->Caption().toStdString();
            }
            step.form->SetModalResult(mrCancel);
        });
        for (int i = 0; i < step.boxes; ++i)
            seams->AnswerMessage(mrOk);
        main->Btn_Click(step.step);
    }
}

} // namespace
