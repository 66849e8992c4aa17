// The M-Bus network editor as the program reaches it: registered by the
// program block, shown by the main window's hidden step and relabelled by
// name.

#include "tests/app/shell/ShellWindowsFixture.h"

#include "app/mbus/UMBusStart.h"
#include "app/mbus/editor/UMeter_Bus.h"
#include "app/mbus/editor/UNewIDNode.h"
#include "app/shell/buttons/LbButton.h"
#include "platform/ui/controls/TreeView.h"
#include "tests/support/MouseClicks.h"

#include <QFile>

namespace {

// The two M-Bus windows are created on top of the started shell and taken down in the reverse
// order. The registry is emptied before the windows are destroyed, so no entry is left pointing at
// a deleted window while the base class tears down.
class MBusFromMain : public testsupport::ShellWindows {
protected:
    void SetUp() override
    {
        Start();
        Create_MBus_Windows();
    }
    void TearDown() override
    {
        Clear_Window_Registry();
        Destroy_MBus_Windows();
        ShellWindows::TearDown();
    }
};

TEST_F(MBusFromMain, TheHiddenStepShowsTheEditorOfTheOpenConfiguration)
{
    OpenConfiguration(QStringLiteral("Plant"));
    EXPECT_EQ(File_M_Bus, Path_Project + QStringLiteral("/M_Bus.xml"));
    int shown = 0;
    // The handler is queued before the click because the window is modal: Btn_Click returns only
    // once the handler has pressed OK. The counter proves that the handler ran, since its
    // expectations would otherwise be skipped silently.
    seams->HandleModal(*FMeter_Bus, [&] {
        ++shown;
        EXPECT_EQ(FMeter_Bus->ClientWidth(), 834);
        EXPECT_EQ(FMeter_Bus->ClientHeight(), 700);
        ASSERT_EQ(FMeter_Bus->TW->topLevelItemCount(), 1);
        EXPECT_EQ(FMeter_Bus->NODE_ORIG()->text(0), "M-Bus Network");
        EXPECT_EQ(FMeter_Bus->NODE_ORIG()->childCount(), 0);
        testsupport::Click(FMeter_Bus->Btn_OK);
    });
    main->Btn_Click(main->Btn_MBus);
    EXPECT_EQ(shown, 1);
    // OK writes the file even though no node was added.
    EXPECT_TRUE(QFile::exists(File_M_Bus));
}

TEST_F(MBusFromMain, BothWindowsAreRegisteredAndRelabelledByName)
{
    EXPECT_EQ(Find_Window(QStringLiteral("FMeter_Bus")), FMeter_Bus);
    EXPECT_EQ(Find_Window(QStringLiteral("FNewIDNode")), FNewIDNode);
    // Texts replaced in the table reach the windows only through Change_Language, which must
    // therefore come after them.
    Lang_Texts.SetStrings(1700, QStringLiteral("Rete M-Bus"));
    Lang_Texts.SetStrings(1723, QStringLiteral("AGGIUNGI NODO"));
    Lang_Texts.SetStrings(2000, QStringLiteral("Nuovo ID"));
    main->Change_Language();
    EXPECT_EQ(FMeter_Bus->Caption(), "Rete M-Bus");
    EXPECT_EQ(FMeter_Bus->btn_Add_Node->Caption(), "AGGIUNGI NODO");
    EXPECT_EQ(FNewIDNode->Caption(), "Nuovo ID");
}

} // namespace
