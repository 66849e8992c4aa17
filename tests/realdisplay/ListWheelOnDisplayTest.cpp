// The wheel over the list cells of the SNMP tables on the real display, as
// the X server delivers it: buttons 6 and 7 (a tilt wheel, a touchpad moved
// sideways) over an open list cell change nothing. The other buttons on an
// item of the S7 read table's dropped list pick nothing; the left one picks.

#include "tests/realdisplay/RoadOnDisplay.h"

#include "app/shell/buttons/LbButton.h"
#include "app/tables/network/s7/US7_Protocol_Set_Access.h"
#include "app/tables/network/snmp/USNMPManagerAccess.h"
#include "app/tables/network/snmp/USNMP_Trap_Access.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "grid/cells/editors/GridEditors.h"
#include "tests/app/tables/common/GridTyping.h"

#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <memory>

namespace {

const QStringList Wheel_Read_Row = {"Y", "public", "Int", "N", "N", "N", "", "10", "0", "16", "temp",
                                    "192.168.1.10", "Float / 1000", "m"};
const QStringList Wheel_Manager_Row = {"Y", "192.168.1.10", "2", "public", "1.3.6.1", "Int", "Get", "N", "N", "N", "",
                                       "0", "4", "None", "N", "user", "authpass1", "privpass1", "Auth Priv", "MD5", "DES",
                                       "m"};

// Presses and releases the pointer's button (4 and 5: the wheel up and down;
// 6 and 7: sideways) where the pointer stands, on a connection of its own;
// the server has handled both when it returns, so the person's next mark
// comes after them.
void PressWheelButton(unsigned int button)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
}

class ListWheelOnDisplay : public RoadOnDisplay {
protected:
    void SetUp() override
    {
        RoadOnDisplay::SetUp();
        File_LoRaWAN_SetAccess = Path_Project + "/LoRaWAN_SetAccess.xml";
        File_SNMP_Trap = Path_Project + "/SNMP_Trap.xml";
        File_SNMP_Manager = Path_Project + "/SNMP_Manager.xml";
        File_S7_Protocol = Path_Project + "/S7_Protocol.xml";
    }
};

// The list cell's editor opened by F2 on the cell.
bool OpenListCell(testsupport::Person& p, TExColumnGrid* grid, int col, int row)
{
    p.ClickAt([&] { return grid->viewport()->mapToGlobal(testsupport::CellMiddle(grid, col, row)); });
    p.Key(XK_F2);
    return p.WaitUntil([&] { return grid->EditCombo() && grid->EditCombo()->isVisible(); }, "the cell's list editor");
}

// X buttons 6 and 7 over the open editor of the manager's Security Level and
// of a trap's Conversion, then Enter and OK: the file keeps the level and the
// conversion.
TEST_F(ListWheelOnDisplay, SidewaysButtonsOverAnOpenListCellChangeNothing)
{
    const struct {
        bool manager;
        int col;
        const char* attribute;
        const char* text;
    } cases[] = {{true, 19, "Security_Level", "Auth Priv"}, {false, 13, "Conversion", "Float / 1000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attribute);
        std::unique_ptr<TableEditorFrame> editor;
        if (c.manager)
            editor.reset(platform::CreateForm<TFSNMPManagerAccess>());
        else
            editor.reset(platform::CreateForm<TFSNMP_Trap_Access>());
        TExColumnGrid* grid = nullptr;
        QString shownAfter;
        const TModalResult result = ShowWithPerson(*editor, [&](testsupport::Person& p) {
            p.Do([&] {
                grid = editor->Grid(0);
                const QStringList& row = c.manager ? Wheel_Manager_Row : Wheel_Read_Row;
                for (int i = 0; i < row.size(); ++i)
                    grid->SetAllCells(i + 1, 1, row[i]);
                grid->ScrollInView(c.col, 1);
            });
            if (!OpenListCell(p, grid, c.col, 1))
                return;
            p.MoveTo([&] { return static_cast<QWidget*>(grid->EditCombo()); });
            for (const unsigned int button : {6u, 6u, 7u, 7u}) {
                PressWheelButton(button);
                p.Settle();
            }
            p.Look([&] {
                shownAfter = grid->EditCombo()->Text();
                return true;
            });
            p.Key(XK_Return);
            p.Click([&] { return static_cast<QWidget*>(editor->Btn_OK); });
        });
        EXPECT_EQ(result, mrOk);
        EXPECT_EQ(shownAfter, QString::fromLatin1(c.text)) << "the open editor shows the cell's item";
        platform::XmlDocument doc;
        const platform::XmlElement row =
            FirstRow(doc, c.manager ? File_SNMP_Manager : File_SNMP_Trap, c.manager ? QString() : "SNMP_Trap_Read");
        EXPECT_EQ(row.Attribute(c.attribute), c.text);
    }
}

// The X server's middle, right, back and forward buttons (2, 3, 8, 9) on
// another item of the S7 read table's dropped Data Type list, then a sideways
// turn (buttons 6 and 7) over it, change nothing and leave the list open on
// "Int"; the left button on the item picks it, and OK writes it.
TEST_F(ListWheelOnDisplay, OnlyTheLeftButtonPicksFromTheS7DataTypeList)
{
    const QStringList row = {"Y", "192.168.0.10", "102", "S71200", "0", "1", "Int", "DB", "12",
                             "Direct peripheral access (P)", "4", "0", "1000", "0", "0", "N", "Y", "Tank level"};
    constexpr int Data_Type = 7;
    std::unique_ptr<TFS7_Protocol_Set_Access> editor(platform::CreateForm<TFS7_Protocol_Set_Access>());
    TExColumnGrid* grid = nullptr;
    QString picked;
    const TModalResult result = ShowWithPerson(*editor, [&](testsupport::Person& p) {
        p.Do([&] {
            grid = editor->ACG_S7_Read();
            for (int i = 0; i < row.size(); ++i)
                grid->SetAllCells(i + 1, 1, row[i]);
        });
        if (!OpenListCell(p, grid, Data_Type, 1))
            return;
        p.Key(XK_Down, Qt::AltModifier);
        if (!p.WaitUntil([&] { return grid->EditCombo()->view()->isVisible(); }, "the list dropped"))
            return;
        const auto other = [&] {
            QAbstractItemView* view = grid->EditCombo()->view();
            // "DWord", below "Int"
            const QModelIndex item = view->model()->index(5, grid->EditCombo()->modelColumn());
            picked = item.data().toString();
            return view->viewport()->mapToGlobal(view->visualRect(item).center());
        };
        const auto unchanged = [&] {
            EXPECT_TRUE(grid->EditCombo()->view()->isVisible()) << "the list closed";
            EXPECT_TRUE(grid->EditMode()) << "the edit ended";
            EXPECT_EQ(grid->EditCombo()->Text(), "Int");
            return true;
        };
        for (const int button : {2, 3, 8, 9}) {
            SCOPED_TRACE(button);
            p.PressesAt(other, {button}, 0);
            p.Look(unchanged);
        }
        for (const unsigned int button : {6u, 7u}) {
            SCOPED_TRACE(button);
            PressWheelButton(button);
            p.Settle();
            p.Look(unchanged);
        }
        p.ClickAt(other);
        p.Look([&] {
            EXPECT_EQ(grid->EditCombo()->Text(), picked) << "the left button picks";
            return true;
        });
        p.Key(XK_Return);
        p.Click([&] { return static_cast<QWidget*>(editor->Btn_OK); });
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(picked, "DWord");
    platform::XmlDocument doc;
    EXPECT_EQ(FirstRow(doc, File_S7_Protocol, "S7_Protocol_Read").Attribute("Data_Type"), picked);
}

}  // namespace
