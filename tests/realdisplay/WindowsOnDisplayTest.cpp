// The road's small windows on the real display: Escape closes them, and a
// button's highlight follows the pointer.

#include "tests/realdisplay/RoadOnDisplay.h"

#include "app/communication/UBoot.h"
#include "app/communication/UCommunicationStart.h"
#include "app/shell/buttons/LbButton.h"
#include "app/shell/dialogs/UAbout.h"
#include "app/shell/mainwindow/UMarquellFirmWareStart.h"
#include "app/shell/WindowRegistry.h"
#include "platform/ui/panels/Panel.h"

#include <X11/keysym.h>

namespace {

class WindowsOnDisplay : public RoadOnDisplay {
protected:
    void SetUp() override
    {
        RoadOnDisplay::SetUp();
        Create_Shell_Windows();
        Create_Communication_Windows();
    }
    void TearDown() override
    {
        Clear_Window_Registry();
        Destroy_Communication_Windows();
        Destroy_Shell_Windows();
    }
};

TEST_F(WindowsOnDisplay, EscapeClosesTheAboutBox)
{
    ShowWithPerson(*FAbout, [](testsupport::Person& p) {
        p.Do([] { Snap(QStringLiteral("about-box")); });
        p.Key(XK_Escape);
        p.WaitUntil([] { return !FAbout->isVisible(); }, "the about box closed", 3000);
    });
    EXPECT_FALSE(FAbout->isVisible());
}

// The pointer passes over Cancel and leaves it: the button is no longer
// painted hot, also after it was clicked once in an earlier showing.
TEST_F(WindowsOnDisplay, CancelIsNotLeftHotWhenThePointerLeaves)
{
    FBoot->Form_Type = 1;
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        ShowWithPerson(*FBoot, [](testsupport::Person& p) {
            p.MoveTo([] { return static_cast<QWidget*>(FBoot->Btn_Cancel); });
            p.WaitUntil([] { return FBoot->Btn_Cancel->HotTrackStep() > 0; }, "Cancel hot under the pointer");
            p.MoveTo([] { return static_cast<QWidget*>(FBoot->P_Title); });
            p.WaitUntil([] { return FBoot->Btn_Cancel->HotTrackStep() == 0; }, "Cancel no longer hot", 3000);
            p.Click([] { return static_cast<QWidget*>(FBoot->Btn_Cancel); });
        });
    }
}

} // namespace
