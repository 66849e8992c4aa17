// Every dropped list of the SNMP trap tables and of the SNMP manager table,
// opened, moved and picked by a person on the real display: one Enter, or
// one click on an item, picks, closes and moves on, and what is typed next
// lands in the next cell. Keys typed ahead of a busy program reach a list in
// the order typed.

#include "tests/realdisplay/RoadOnDisplay.h"

#include "app/shell/buttons/LbButton.h"
#include "app/tables/network/snmp/USNMPManagerAccess.h"
#include "app/tables/network/snmp/USNMP_Trap_Access.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "grid/cells/editors/GridEditors.h"
#include "grid/foundation/pagecontrol/ExPageControl.h"
#include "platform/ui/panels/Panel.h"
#include "tests/app/tables/common/GridTyping.h"
#include "tests/support/FileBytes.h"
#include "tests/support/XSettingsData.h"
#include "tests/realdisplay/XSettingsManager.h"
#include "platform/ui/window/presses/OpeningClick.h"

#include <QtGui/QStyleHints>
#include <QtWidgets/QScrollBar>

#include <QtWidgets/QAbstractItemView>

#include <X11/keysym.h>

#include <QtWidgets/QApplication>

#include <algorithm>
#include <memory>

namespace {

enum class Start { F2, Typed };
enum class Open { AltDown, F4, Arrow };
enum class Pick { Enter, Mouse };

struct ListCase {
    int table; // 0 trap read, 1 trap write, 2 manager
    int col;
    const char* column;     // the column's attribute in the file
    const char* nextColumn; // the next column's attribute
    QString nextText;       // typed into the next cell; none for a check box
};

const ListCase List_Cases[] = {
    {0, 2, "Community_Name", "Type", "String"},
    {0, 3, "Type", "On_Change", ""},
    {0, 8, "Position", "Bit", "0"},
    {0, 9, "Bit", "NumBits", "16"},
    {0, 13, "Conversion", "Mnemonic", "Inlet valve"},
    {1, 2, "Community_Name", "Type", "String"},
    {1, 3, "Type", "Position", "12"},
    {1, 4, "Position", "Bit", "0"},
    {1, 5, "Bit", "NumBits", "16"},
    {1, 8, "Conversion", "Mnemonic", "Inlet valve"},
    {2, 3, "Version", "Community_String", "Lantern"},
    {2, 4, "Community_String", "OID", "1.3.6.2"},
    {2, 6, "Type", "Mode", "Set"},
    {2, 7, "Mode", "On_Change", ""},
    {2, 12, "Position", "Number_Bytes", "2"},
    {2, 14, "ConvertFrom", "Cancel", ""},
    {2, 19, "Security_Level", "Auth_Mode", "SHA"},
    {2, 20, "Auth_Mode", "Priv_Mode", "AES"},
    {2, 21, "Priv_Mode", "Mnemonic", "valve"},
};

const QStringList Read_Row = {"Y", "public", "Int", "N", "N", "N", "", "10", "0", "16", "temp", "192.168.1.10", "None", "m"};
const QStringList Write_Row = {"Y", "public", "Int", "12", "0", "16", "temp", "None", "set"};
const QStringList Manager_Row = {"Y", "192.168.1.10", "2", "public", "1.3.6.1", "Int", "Get", "N", "N", "N", "",
                                 "0", "4", "None", "N", "user", "authpass1", "privpass1", "Auth Priv", "MD5", "DES", "m"};

class SnmpListsOnDisplay : public RoadOnDisplay {
protected:
    void SetUp() override
    {
        RoadOnDisplay::SetUp();
        File_LoRaWAN_SetAccess = Path_Project + "/LoRaWAN_SetAccess.xml";
        File_SNMP_Trap = Path_Project + "/SNMP_Trap.xml";
        File_SNMP_Manager = Path_Project + "/SNMP_Manager.xml";
    }

    // Plays one case in a freshly opened editor; the file is checked after OK.
    // With `doubleClickMs`, the item is double-clicked, its second press that
    // many milliseconds after the first.
    void Play(const ListCase& c, Start start, Open open, Pick pick = Pick::Enter, int doubleClickMs = 0);
    // Types Keys on the closed cell of the case at a typist's pace while the
    // program is busy with the first key, then Enter and OK.
    void PlayTypedAhead(const ListCase& c, const QString& Keys);

    JumpToNextField jump;
};

QString FileOf(const ListCase& c)
{
    return c.table == 2 ? File_SNMP_Manager : File_SNMP_Trap;
}

QString SectionOf(const ListCase& c)
{
    // The manager's rows stand right under the root.
    const char* sections[] = {"SNMP_Trap_Read", "SNMP_Trap_Write", ""};
    return QString::fromLatin1(sections[c.table]);
}

// The editor of the case's table: the manager table or the trap table.
std::unique_ptr<TableEditorFrame> EditorOf(const ListCase& c)
{
    if (c.table == 2)
        return std::unique_ptr<TableEditorFrame>(platform::CreateForm<TFSNMPManagerAccess>());
    return std::unique_ptr<TableEditorFrame>(platform::CreateForm<TFSNMP_Trap_Access>());
}

void SnmpListsOnDisplay::Play(const ListCase& c, Start start, Open open, Pick pick, int doubleClickMs)
{
    QFile::remove(FileOf(c));
    std::unique_ptr<TableEditorFrame> editor = EditorOf(c);
    TExColumnGrid* grid = nullptr;
    QString picked;
    QString message;
    const TModalResult result = ShowWithPerson(*editor, [&](testsupport::Person& p) {
        QString first;
        p.Do([&] {
            if (editor->PageControl)
                editor->PageControl->SetActivePageIndex(c.table == 1 ? 1 : 0);
            grid = editor->Grid(c.table == 1 ? 1 : 0);
            const QStringList& row = c.table == 0 ? Read_Row : c.table == 1 ? Write_Row : Manager_Row;
            for (int i = 0; i < row.size(); ++i)
                grid->SetAllCells(i + 1, 1, row[i]);
            grid->ScrollInView(c.col, 1);
            first = grid->AllCells(c.col, 1).left(1);
        });
        p.ClickAt([&] { return grid->viewport()->mapToGlobal(testsupport::CellMiddle(grid, c.col, 1)); });
        if (start == Start::F2)
            p.Key(XK_F2);
        else
            p.Type(first);
        if (!p.WaitUntil([&] { return grid->EditCombo() && grid->EditCombo()->isVisible(); }, "the cell's list editor"))
            return;
        if (open == Open::AltDown)
            p.Key(XK_Down, Qt::AltModifier);
        else if (open == Open::F4)
            p.Key(XK_F4);
        else
            p.ClickAt([&] {
                // The arrow at the right end of the cell's list editor.
                QWidget* combo = grid->EditCombo();
                return combo ? combo->mapToGlobal(QPoint(combo->width() - 6, combo->height() / 2)) : QPoint();
            });
        if (!p.WaitUntil([&] { return grid->EditCombo() && grid->EditCombo()->view()->isVisible(); }, "the list dropped"))
            return;
        if (pick == Pick::Enter) {
            p.Key(XK_Down);
            p.Look([&] {
                Snap(QStringLiteral("snmp-table%1-col%2-dropped").arg(c.table).arg(c.col));
                picked = grid->EditCombo()->view()->currentIndex().data().toString();
                return true;
            });
            p.Key(XK_Return);
        } else {
            // A click on the item after the one the list opened on.
            const auto item = [&] {
                QAbstractItemView* view = grid->EditCombo()->view();
                const int rows = view->model()->rowCount();
                const int at = std::min(view->currentIndex().isValid() ? view->currentIndex().row() + 1 : 0, rows - 1);
                const QModelIndex item = view->model()->index(at, grid->EditCombo()->modelColumn());
                view->scrollTo(item);
                picked = item.data().toString();
                return view->viewport()->mapToGlobal(view->visualRect(item).center());
            };
            if (doubleClickMs > 0)
                p.DoubleClickAt(item, doubleClickMs);
            else
                p.ClickAt(item);
        }
        if (!c.nextText.isEmpty()) {
            p.Type(c.nextText);
            p.Key(XK_Return);
        }
        p.Do([&] { Snap(QStringLiteral("snmp-table%1-col%2-typed-on").arg(c.table).arg(c.col)); });
        p.Click([&] { return static_cast<QWidget*>(editor->Btn_OK); });
        p.Look([&] {
            message = ShownMessage();
            return true;
        });
    });
    EXPECT_EQ(result, mrOk) << "a box said: " << message.toStdString();
    platform::XmlDocument doc;
    const platform::XmlElement row = FirstRow(doc, FileOf(c), SectionOf(c));
    EXPECT_FALSE(picked.isEmpty());
    EXPECT_EQ(row.Attribute(c.column), picked) << "the picked item";
    if (!c.nextText.isEmpty()) {
        EXPECT_EQ(row.Attribute(c.nextColumn), c.nextText) << "the next cell's text";
    }
}

// Every list column: the list dropped one way, an item clicked, then the
// next cell typed into at once.
TEST_F(SnmpListsOnDisplay, AClickOnAnItemPicksAndTheNextCellTakesTheTyping)
{
    int turn = 0;
    for (const ListCase& c : List_Cases) {
        const Start start = turn % 2 == 0 ? Start::F2 : Start::Typed;
        const Open open = Open(turn % 3);
        ++turn;
        SCOPED_TRACE(testing::Message() << "table " << c.table << " column " << c.column << " start "
                                        << int(start) << " open " << int(open));
        Play(c, start, open, Pick::Mouse);
    }
}

// A double click on an item: the first press picks it and the list closes;
// the second lands on the cell or button the list covered and does not act
// there, so the typing goes on in the next cell as after one click.
TEST_F(SnmpListsOnDisplay, ADoubleClickOnAnItemPicksOnceAndTheNextCellTakesTheTyping)
{
    const ListCase cases[] = {List_Cases[3], List_Cases[4], List_Cases[15]};
    for (const ListCase& c : cases) {
        for (const int ms : {120, 300, 480, 700}) {
            SCOPED_TRACE(testing::Message() << "table " << c.table << " column " << c.column << ", double click " << ms
                                            << " ms");
            Play(c, Start::F2, Open::Arrow, Pick::Mouse, ms);
        }
    }
}

// Every list column of the three tables, each double click's delay in turn,
// the list dropped each way.
TEST_F(SnmpListsOnDisplay, ADoubleClickOnAnItemOfEveryListPicksOnce)
{
    const int delays[] = {120, 300, 480, 700};
    int turn = 0;
    for (const ListCase& c : List_Cases) {
        const int ms = delays[turn % 4];
        const Open open = Open(turn % 3);
        ++turn;
        SCOPED_TRACE(testing::Message() << "table " << c.table << " column " << c.column << " open " << int(open)
                                        << ", double click " << ms << " ms");
        Play(c, Start::F2, open, Pick::Mouse, ms);
    }
}

// A wheel notch over the trap grid, with the pointer away from the list cell
// being edited, ends the edit as a click elsewhere does and scrolls the grid;
// the keys stay with the grid: Enter then neither presses OK nor is lost,
// and OK writes the rows as they were.
TEST_F(SnmpListsOnDisplay, AWheelNotchOverTheGridDuringAListEditKeepsTheKeysInTheGrid)
{
    QString rows;
    for (int r = 1; r <= 30; ++r)
        rows += QStringLiteral("<row Enable=\"Y\" Community_Name=\"public\" Type=\"Int\" On_Change=\"N\" On_Timer=\"N\" "
                               "On_Command=\"N\" Time=\"\" Position=\"%1\" Bit=\"0\" NumBits=\"16\" Description=\"t%1\" "
                               "IP_Address=\"192.168.1.10\" Conversion=\"None\" Mnemonic=\"m%1\"/>")
                    .arg(r * 2);
    const QByteArray file = ("<SNMP_Trap><SNMP_Trap_Read>" + rows + "</SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>").toUtf8();
    // What OK writes of these rows when nothing is done.
    testsupport::WriteFileBytes(File_SNMP_Trap, file);
    {
        std::unique_ptr<TableEditorFrame> editor(platform::CreateForm<TFSNMP_Trap_Access>());
        ASSERT_EQ(ShowWithPerson(*editor, [&](testsupport::Person& p) {
                      p.Click([&] { return static_cast<QWidget*>(editor->Btn_OK); });
                  }),
                  mrOk);
    }
    const QByteArray untouched = testsupport::ReadFileBytes(File_SNMP_Trap);
    const struct {
        int col;
        int row;
        int notches;
    } cases[] = {{3, 2, 1}, {13, 2, 1}, {3, 28, -1}, {13, 28, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.col << " row " << c.row << ", " << c.notches << " notch");
        testsupport::WriteFileBytes(File_SNMP_Trap, file);
        std::unique_ptr<TableEditorFrame> editor(platform::CreateForm<TFSNMP_Trap_Access>());
        TExColumnGrid* grid = nullptr;
        bool editEnded = false, keysInGrid = false, windowKept = false;
        struct View {
            int top = 0;
            int row = 0;
        } before, after;
        const TModalResult result = ShowWithPerson(*editor, [&](testsupport::Person& p) {
            p.Do([&] {
                grid = editor->Grid(0);
                grid->ScrollInView(c.col, c.row);
            });
            p.ClickAt([&] { return grid->viewport()->mapToGlobal(testsupport::CellMiddle(grid, c.col, c.row)); });
            p.Key(XK_F2);
            if (!p.WaitUntil([&] { return grid->EditCombo() && grid->EditCombo()->isVisible(); }, "the cell's list editor"))
                return;
            // The pointer on another cell of the grid, then one notch.
            QPoint elsewhere;
            p.Look([&] {
                elsewhere = grid->viewport()->mapToGlobal(testsupport::CellMiddle(grid, 11, grid->TopRow() + 1));
                before = {grid->TopRow(), grid->Row()};
                return true;
            });
            p.MoveToScreen(elsewhere);
            p.Wheel(c.notches);
            editEnded = p.WaitUntil([&] { return !grid->EditCombo() || !grid->EditCombo()->isVisible(); },
                                    "the list edit ended", 3000);
            p.Look([&] {
                QWidget* focus = QApplication::focusWidget();
                keysInGrid = focus && (focus == grid || grid->isAncestorOf(focus));
                after = {grid->TopRow(), grid->Row()};
                return true;
            });
            p.Key(XK_Return);
            p.Key(XK_Return);
            windowKept = p.Look([&] { return editor->isVisible() && ShownMessage().isEmpty(); });
            p.Click([&] { return static_cast<QWidget*>(editor->Btn_OK); });
        });
        EXPECT_TRUE(editEnded);
        EXPECT_TRUE(keysInGrid) << "the keyboard focus left the grid";
        EXPECT_TRUE(windowKept) << "Enter pressed OK or brought a message";
        EXPECT_EQ(result, mrOk);
        // The notch did what it does over the grid: the view or the current
        // row went its way.
        const int moved = (after.top - before.top) + (after.row - before.row);
        EXPECT_EQ(moved > 0 ? 1 : moved < 0 ? -1 : 0, c.notches) << "top " << before.top << " -> " << after.top
                                                                 << ", row " << before.row << " -> " << after.row;
        EXPECT_EQ(testsupport::ReadFileBytes(File_SNMP_Trap), untouched);
    }
}

// Busy for a moment at the first key press it meets, as a program is that
// the first key finds loading or painting.
class BusyAtFirstKey : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && !busy_) {
            busy_ = true;
            testsupport::Person::Pause(150);
        }
        return false;
    }

private:
    bool busy_ = false;
};

void SnmpListsOnDisplay::PlayTypedAhead(const ListCase& c, const QString& Keys)
{
    QFile::remove(FileOf(c));
    std::unique_ptr<TableEditorFrame> editor(platform::CreateForm<TFSNMP_Trap_Access>());
    TExColumnGrid* grid = nullptr;
    BusyAtFirstKey busy;
    const TModalResult result = ShowWithPerson(*editor, [&](testsupport::Person& p) {
        p.Do([&] {
            editor->PageControl->SetActivePageIndex(c.table);
            grid = editor->Grid(c.table);
            const QStringList& row = c.table == 0 ? Read_Row : Write_Row;
            for (int i = 0; i < row.size(); ++i)
                grid->SetAllCells(i + 1, 1, row[i]);
            grid->ScrollInView(c.col, 1);
        });
        p.ClickAt([&] { return grid->viewport()->mapToGlobal(testsupport::CellMiddle(grid, c.col, 1)); });
        p.Do([&] { qApp->installEventFilter(&busy); });
        p.TypeAtPace(Keys, 40);
        p.Do([&] { qApp->removeEventFilter(&busy); });
        p.Key(XK_Return);
        p.Click([&] { return static_cast<QWidget*>(editor->Btn_OK); });
    });
    EXPECT_EQ(result, mrOk);
    platform::XmlDocument doc;
    EXPECT_EQ(FirstRow(doc, FileOf(c), SectionOf(c)).Attribute(c.column), Keys);
}

// The SNMP positions and bits typed at 40 ms a key while the program is busy
// with the first key reach the file as typed.
TEST_F(SnmpListsOnDisplay, KeysTypedAheadOfABusyProgramReachTheFileAsTyped)
{
    const struct {
        ListCase list;
        QString keys;
    } cases[] = {
        {List_Cases[2], "1439"},
        {List_Cases[2], "12"},
        {List_Cases[7], "143"},
        {List_Cases[3], "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.list.column << " " << c.keys.toStdString());
        PlayTypedAhead(c.list, c.keys);
    }
}

// The X server's middle, right, back and forward buttons (2, 3, 8, 9) on
// another item of the dropped list change nothing and leave it open; Esc
// closes it, Esc ends the edit, and OK writes the item the cell held: the
// manager's security level and the trap table's conversion (bank 2 is built
// from them).
TEST_F(SnmpListsOnDisplay, OtherButtonsOnAnItemPickNothing)
{
    for (const ListCase& c : {List_Cases[16], List_Cases[4]}) {
        SCOPED_TRACE(c.column);
        QFile::remove(FileOf(c));
        std::unique_ptr<TableEditorFrame> editor = EditorOf(c);
        TExColumnGrid* grid = nullptr;
        QString held;
        const TModalResult result = ShowWithPerson(*editor, [&](testsupport::Person& p) {
            p.Do([&] {
                grid = editor->Grid(0);
                const QStringList& row = c.table == 0 ? Read_Row : Manager_Row;
                for (int i = 0; i < row.size(); ++i)
                    grid->SetAllCells(i + 1, 1, row[i]);
                // authentication and privacy on; a conversion bank 2 holds as code 07
                grid->SetAllCells(c.col, 1, c.table == 2 ? QStringLiteral("Auth Priv") : QStringLiteral("Float / 1000"));
                held = grid->AllCells(c.col, 1);
                grid->ScrollInView(c.col, 1);
            });
            p.ClickAt([&] { return grid->viewport()->mapToGlobal(testsupport::CellMiddle(grid, c.col, 1)); });
            p.Key(XK_F2);
            p.Key(XK_Down, Qt::AltModifier);
            if (!p.WaitUntil([&] { return grid->EditCombo() && grid->EditCombo()->view()->isVisible(); }, "the list dropped"))
                return;
            const auto other = [&] {
                QAbstractItemView* view = grid->EditCombo()->view();
                const int at = view->currentIndex().row() > 0 ? 0 : 1;
                const QModelIndex item = view->model()->index(at, grid->EditCombo()->modelColumn());
                return view->viewport()->mapToGlobal(view->visualRect(item).center());
            };
            for (const int button : {2, 3, 8, 9}) {
                SCOPED_TRACE(button);
                p.PressesAt(other, {button}, 0);
                p.Look([&] {
                    EXPECT_TRUE(grid->EditCombo()->view()->isVisible()) << "the list closed";
                    EXPECT_TRUE(grid->EditMode()) << "the edit ended";
                    EXPECT_EQ(grid->EditCombo()->Text(), held);
                    return true;
                });
            }
            p.Key(XK_Escape);
            p.Key(XK_Escape);
            p.Click([&] { return static_cast<QWidget*>(editor->Btn_OK); });
        });
        EXPECT_EQ(result, mrOk);
        platform::XmlDocument doc;
        EXPECT_EQ(FirstRow(doc, FileOf(c), SectionOf(c)).Attribute(c.column), held);
    }
}

// Each list column with one way to start and one way to drop the list, the
// ways taken in turn so that every pair comes up across the columns.
TEST_F(SnmpListsOnDisplay, OneEnterPicksAndTheNextCellTakesTheTyping)
{
    int turn = 0;
    for (const ListCase& c : List_Cases) {
        const Start start = turn % 2 == 0 ? Start::F2 : Start::Typed;
        const Open open = Open(turn % 3);
        ++turn;
        SCOPED_TRACE(testing::Message() << "table " << c.table << " column " << c.column << " start "
                                        << int(start) << " open " << int(open));
        Play(c, start, open);
    }
}

} // namespace

// A trap table of rows 1 .. 8, each with Position "10" and Start Bit "0".
QByteArray EightTrapRows()
{
    QString rows;
    for (int r = 1; r <= 8; ++r)
        rows += QStringLiteral("<row Enable=\"Y\" Community_Name=\"public\" Type=\"Int\" On_Change=\"N\" On_Timer=\"N\" "
                               "On_Command=\"N\" Time=\"\" Position=\"10\" Bit=\"0\" NumBits=\"16\" Description=\"t%1\" "
                               "IP_Address=\"192.168.1.10\" Conversion=\"None\" Mnemonic=\"m%1\"/>")
                    .arg(r);
    return ("<SNMP_Trap><SNMP_Trap_Read>" + rows + "</SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>").toUtf8();
}

// Row 1's Position taken from "10" to "11" with F2 and Down, the list editor
// still open; then a left click on the grid's scroll bar, X button 8 or 9 on
// another cell, or X button 8, 9 or a wheel notch over the title panel (which
// takes no focus), and OK: the file holds "11". Over the title panel the keys
// stay with the grid: Enter then neither presses OK nor is lost.
TEST_F(SnmpListsOnDisplay, APressOnTheScrollBarOrAThumbButtonEndsAListEditWithTheChosenItem)
{
    enum class Place { ScrollBar, Cell, Title, TitleCorner };
    constexpr int WheelNotch = 0;
    const struct {
        const char* name;
        int button;
        Place place;
    } presses[] = {{"left on the scroll bar", 1, Place::ScrollBar},
                   {"button 8 on another cell", 8, Place::Cell},
                   {"button 9 on another cell", 9, Place::Cell},
                   {"button 8 on the title panel", 8, Place::Title},
                   {"button 9 on the title panel's corner", 9, Place::TitleCorner},
                   {"wheel notch over the title panel", WheelNotch, Place::Title}};
    for (const auto& press : presses) {
        SCOPED_TRACE(press.name);
        testsupport::WriteFileBytes(File_SNMP_Trap, EightTrapRows());
        std::unique_ptr<TableEditorFrame> editor(platform::CreateForm<TFSNMP_Trap_Access>());
        TExColumnGrid* grid = nullptr;
        bool ended = false;
        bool keysInGrid = true;
        bool windowKept = true;
        const TModalResult result = ShowWithPerson(*editor, [&](testsupport::Person& p) {
            p.Do([&] { grid = editor->Grid(0); });
            p.ClickAt([&] { return grid->viewport()->mapToGlobal(testsupport::CellMiddle(grid, 8, 1)); });
            p.Key(XK_F2);
            if (!p.WaitUntil([&] { return grid->EditCombo() && grid->EditCombo()->isVisible(); }, "the cell's list editor"))
                return;
            p.Key(XK_Down);
            if (!p.WaitUntil([&] { return grid->EditCombo()->Text() == "11"; }, "the next item in the editor"))
                return;
            const auto where = [&] {
                switch (press.place) {
                case Place::ScrollBar: {
                    QWidget* bar = grid->verticalScrollBar();
                    return bar->mapToGlobal(QPoint(bar->width() / 2, bar->height() * 3 / 4));
                }
                case Place::Cell:
                    return grid->viewport()->mapToGlobal(testsupport::CellMiddle(grid, 11, 3));
                case Place::Title:
                    return editor->P_Title->mapToGlobal(editor->P_Title->rect().center());
                case Place::TitleCorner:
                    break;
                }
                return editor->P_Title->mapToGlobal(QPoint(2, 2));
            };
            if (press.button == WheelNotch) {
                QPoint at;
                p.Look([&] {
                    at = where();
                    return true;
                });
                p.MoveToScreen(at);
                p.Wheel(1);
            } else {
                p.PressesAt(where, {press.button}, 0);
            }
            ended = p.WaitUntil([&] { return !grid->EditMode(); }, "the edit ended", 3000);
            if (press.place == Place::Title || press.place == Place::TitleCorner) {
                keysInGrid = p.Look([&] {
                    QWidget* focus = QApplication::focusWidget();
                    return focus && (focus == grid || grid->isAncestorOf(focus));
                });
                p.Key(XK_Return);
                windowKept = p.Look([&] { return editor->isVisible() && ShownMessage().isEmpty(); });
            }
            p.Click([&] { return static_cast<QWidget*>(editor->Btn_OK); });
        });
        EXPECT_TRUE(ended);
        EXPECT_TRUE(keysInGrid) << "the keyboard focus left the grid";
        EXPECT_TRUE(windowKept) << "Enter pressed OK or brought a message";
        EXPECT_EQ(result, mrOk);
        platform::XmlDocument doc;
        EXPECT_EQ(FirstRow(doc, File_SNMP_Trap, "SNMP_Trap_Read").Attribute("Position"), "11");
    }
}

// The desktop's settings manager publishes a double-click interval of 400 ms,
// then one of 900 ms. Row 1's Start Bit list dropped and "3" clicked; a click
// at the same spot a while later lands on the cell the list covered: within
// the desktop's interval it is a double click's second half and stays
// dropped (row 1 stays current), past it the cell it lands on becomes
// current.
TEST_F(SnmpListsOnDisplay, AClickAfterAPickIsJudgedByTheDesktopsOwnInterval)
{
    const int toolkitMs = QApplication::doubleClickInterval();
    const struct {
        int desktopMs;
        int afterMs;
    } cases[] = {{400, 300}, {400, 450}, {400, 900}, {900, 300}, {900, 450}, {900, 1000}};
    int published = 0;
    std::unique_ptr<testsupport::XSettingsManager> manager;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "the desktop's interval " << c.desktopMs << " ms, the click " << c.afterMs
                                        << " ms after the pick");
        if (published != c.desktopMs) {
            manager.reset();
            manager = testsupport::XSettingsManager::Publish(testsupport::XSettingsData().Bytes(
                {{"Net/DoubleClickTime", int32_t(c.desktopMs)}, {"Net/DoubleClickDistance", int32_t(5)}}));
            ASSERT_TRUE(manager) << "the display took no settings manager";
            published = c.desktopMs;
        }
        testsupport::WriteFileBytes(File_SNMP_Trap, EightTrapRows());
        std::unique_ptr<TableEditorFrame> editor(platform::CreateForm<TFSNMP_Trap_Access>());
        TExColumnGrid* grid = nullptr;
        int beneath = -1, current = -1, judgedMs = 0;
        ShowWithPerson(*editor, [&](testsupport::Person& p) {
            p.Do([&] { grid = editor->Grid(0); });
            p.ClickAt([&] { return grid->viewport()->mapToGlobal(testsupport::CellMiddle(grid, 9, 1)); });
            p.Key(XK_F2);
            p.Key(XK_Down, Qt::AltModifier);
            if (!p.WaitUntil([&] { return grid->EditCombo() && grid->EditCombo()->view()->isVisible(); }, "the list dropped"))
                return;
            p.DoubleClickAt(
                [&] {
                    QAbstractItemView* view = grid->EditCombo()->view();
                    const QModelIndex item = view->model()->index(3, grid->EditCombo()->modelColumn());
                    view->scrollTo(item);
                    const QPoint at = view->viewport()->mapToGlobal(view->visualRect(item).center());
                    beneath = grid->MouseCoord(grid->viewport()->mapFromGlobal(at).x(),
                                               grid->viewport()->mapFromGlobal(at).y()).Y;
                    return at;
                },
                c.afterMs);
            p.Look([&] {
                current = grid->Row();
                judgedMs = platform::OpeningGestureMs();
                return true;
            });
            p.Click([&] { return static_cast<QWidget*>(editor->Btn_Cancel); });
        });
        EXPECT_EQ(judgedMs, c.desktopMs) << "the desktop's interval followed";
        ASSERT_GT(beneath, 1) << "the item lies over another row's cell";
        EXPECT_EQ(current, c.afterMs < c.desktopMs ? 1 : beneath);
    }
    manager.reset();
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(toolkitMs);
}
