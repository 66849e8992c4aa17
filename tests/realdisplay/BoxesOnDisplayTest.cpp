// Error boxes on the real display: what the X server shows where a box stands
// is the box painted with its text, for a table editor's refusal of a row on
// OK and for a step of the main window that needs a configuration.

#include "tests/realdisplay/RoadOnDisplay.h"

#include "app/communication/UCommunicationStart.h"
#include "app/shell/buttons/LbButton.h"
#include "app/shell/mainwindow/UMarquellFirmWare.h"
#include "app/shell/mainwindow/UMarquellFirmWareStart.h"
#include "app/shell/WindowRegistry.h"
#include "app/tables/network/UNetworkTablesStart.h"
#include "app/tables/network/snmp/USNMP_Trap_Access.h"
#include "grid/cells/columns/ExColumnGrid.h"

#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtWidgets/QMessageBox>

#include <memory>
#include <set>

namespace {

// A row the check refuses only for its Time: "1 500" is no number.
const QStringList Refused_Time_Row = {"Y", "public", "Int", "N", "N", "Y", "1 500", "0", "16", "temp",
                                      "192.168.1.10", "None", "m"};

struct ScreenLook {
    int colours = 0;      // distinct colours in the box's place
    int darkPixels = 0;   // pixels dark enough to be text
    int blackPixels = 0;  // pure black pixels
    int pixels = 0;
};

// What the screen holds where the message box on top stands, read back from
// the X server (the whole desktop, cut to the box), not from the box's own
// backing store.
bool LookAtShownBox(ScreenLook& look)
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || !QGuiApplication::primaryScreen())
        return false;
    const QRect place = box->frameGeometry();
    const QImage shot = QGuiApplication::primaryScreen()
                            ->grabWindow(0, place.x(), place.y(), place.width(), place.height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    std::set<QRgb> colours;
    look = {};
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            colours.insert(pixel);
            if (qGray(pixel) < 96)
                ++look.darkPixels;
            if ((pixel & 0xffffff) == 0)
                ++look.blackPixels;
        }
    }
    look.colours = int(colours.size());
    look.pixels = shot.width() * shot.height();
    return look.pixels > 0;
}

// The box's place on the screen shows its background with its text on it:
// neither uniform nor black throughout, some text, mostly light.
void ExpectPainted(testsupport::Person& p, const char* which)
{
    SCOPED_TRACE(which);
    ScreenLook look;
    const bool painted = p.WaitUntil(
        [&] {
            return LookAtShownBox(look) && look.colours > 2 && look.darkPixels > 0 && look.darkPixels < look.pixels / 2;
        },
        "the box painted on the screen", 5000);
    EXPECT_TRUE(painted) << look.colours << " colours, " << look.darkPixels << " dark and " << look.blackPixels
                         << " black of " << look.pixels << " pixels";
}

class BoxesOnDisplay : public RoadOnDisplay {
protected:
    void SetUp() override
    {
        RoadOnDisplay::SetUp();
        Create_Shell_Windows();
        Create_Communication_Windows();
        Create_Network_Table_Windows();
    }
    void TearDown() override
    {
        Clear_Window_Registry();
        Destroy_Network_Table_Windows();
        Destroy_Communication_Windows();
        Destroy_Shell_Windows();
    }
};

TEST_F(BoxesOnDisplay, TheTableEditorsRefusalIsPainted)
{
    std::unique_ptr<TableEditorFrame> editor(platform::CreateForm<TFSNMP_Trap_Access>());
    QString refusal;
    ShowWithPerson(*editor, [&](testsupport::Person& p) {
        p.Do([&] {
            TExColumnGrid* grid = editor->Grid(0);
            for (int i = 0; i < Refused_Time_Row.size(); ++i)
                grid->SetAllCells(i + 1, 1, Refused_Time_Row[i]);
        });
        p.Click([&] { return static_cast<QWidget*>(editor->Btn_OK); });
        if (!p.WaitUntil([] { return !ShownMessage().isEmpty(); }, "the refusal"))
            return;
        ExpectPainted(p, "the refusal of the row");
        refusal = AnswerBox(p);
        p.Click([&] { return static_cast<QWidget*>(editor->Btn_Cancel); });
    });
    EXPECT_FALSE(refusal.isEmpty());
}

TEST_F(BoxesOnDisplay, TheMainWindowsBoxIsPainted)
{
    Path_Project.clear();
    QString shown;
    ShowWithPerson(*FMarquellFirmWare, [&](testsupport::Person& p) {
        p.Click([] { return static_cast<QWidget*>(FMarquellFirmWare->Btn_Prm_Gen); });
        if (!p.WaitUntil([] { return !ShownMessage().isEmpty(); }, "the box of a step without a configuration"))
            return;
        ExpectPainted(p, "the box of the main window");
        shown = AnswerBox(p);
        p.Do([] { FMarquellFirmWare->close(); });
    });
    EXPECT_EQ(shown, Lang_Texts[18]);
}

}  // namespace
