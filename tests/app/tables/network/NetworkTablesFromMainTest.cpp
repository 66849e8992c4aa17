// The SNMP manager, S7 and IEC 61850 server editors as the program reaches
// them: the main window's hidden step buttons open them, cells typed with
// the keyboard and mouse are saved and come back at the next
// showing, and a language change relabels them.

#include "tests/app/shell/ShellWindowsFixture.h"

#include "app/shell/buttons/LbButton.h"
#include "app/tables/network/UNetworkTablesStart.h"
#include "app/tables/network/iec61850/UIEC61850_Variables.h"
#include "app/tables/network/s7/US7_Protocol_Set_Access.h"
#include "app/tables/network/snmp/USNMPManagerAccess.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "grid/foundation/pagecontrol/ExPageControl.h"
#include "tests/support/KeyStrokes.h"
#include "tests/app/tables/common/GridTyping.h"

#include <QFile>
#include <QtGui/QMouseEvent>

namespace {

using testsupport::Click;
using testsupport::CellMiddle;
using testsupport::PickInCellByKeys;
using testsupport::TypeInCell;

class NetworkTablesFromMain : public testsupport::ShellWindows {
protected:
    void SetUp() override
    {
        // The editors are created once per test, so every Step in a test shows the same window
        // objects again.
        Start();
        Create_Network_Table_Windows();
        OpenConfiguration(QStringLiteral("Plant"));
    }
    void TearDown() override
    {
        Clear_Window_Registry();
        Destroy_Network_Table_Windows();
        ShellWindows::TearDown();
    }

    // Shows the editor through its step button; `work` runs while it is open.
    void Step(TLbButton* button, TableEditorFrame& editor, const std::function<void()>& work)
    {
        // The handler must be in place before the button is pressed, because the click returns
        // only after the editor has closed.
        seams->HandleModal(editor, [&] {
            // Activating the window and processing the pending events lets it take the focus
            // before work sends key strokes.
            editor.activateWindow();
            QApplication::processEvents();
            work();
            // Work that did not close the editor would leave the modal loop running, so the window
            // is ended as cancelled here.
            if (editor.IsModalShowing())
                editor.SetModalResult(mrCancel);
        });
        main->Btn_Click(button);
    }
    static QStringList RowOfCells(TExColumnGrid* grid)
    {
        QStringList cells;
        // Column 0, the row number, is left out, so the first string in the list is column 1 of
        // row 1.
        for (int c = 1; c < grid->ColCount(); ++c)
            cells << grid->AllCells(c, 1);
        return cells;
    }
    void PressOK(TableEditorFrame& editor)
    {
        Click(editor.Btn_OK);
        // A refused OK leaves the window open; the failure then prints the boxes shown, which give
        // the reason. The check does not stop the test, so Step can still cancel the window.
        EXPECT_FALSE(editor.IsModalShowing()) << seams->Messages().join('\n').toStdString();
    }
};

// A first edit ends with Enter; F2 on a list cell then opens its list, by
// key alone, in the editor the main window shows.
TEST_F(NetworkTablesFromMain, F2OpensAListCellAfterAFirstEdit)
{
    TFSNMPManagerAccess& editor = *FSNMPManagerAccess;
    TExColumnGrid* grid = editor.ACG_SNMP();
    Step(main->Btn_SNMP_Manager_Access, editor, [&] {
        TypeInCell(grid, 2, 1, "10.0.0.5");
        testsupport::PickInCellByKeys(grid, 14, 1, "Float");
        EXPECT_EQ(grid->AllCells(14, 1), "Float");
        testsupport::PickInCellByKeys(grid, 3, 1, "2");
        EXPECT_EQ(grid->AllCells(3, 1), "2");
    });
}

TEST_F(NetworkTablesFromMain, SnmpManagerRowsTypedAreSavedAndComeBack)
{
    TFSNMPManagerAccess& editor = *FSNMPManagerAccess;
    TExColumnGrid* grid = editor.ACG_SNMP();
    Step(main->Btn_SNMP_Manager_Access, editor, [&] {
        // The key cell, column 2, is filled last, so the row has no key while the other cells are
        // entered.
        PickInCellByKeys(grid, 14, 1, "Float");
        PickInCellByKeys(grid, 3, 1, "2");
        TypeInCell(grid, 13, 1, "4");
        TypeInCell(grid, 5, 1, "1.3.6.1.2");
        TypeInCell(grid, 2, 1, "10.0.0.5");
        // a click on the number selects nothing in this table
        Click(grid->viewport(), CellMiddle(grid, 0, 1));
        // Column 5 is away from the clicked cell, so it would be selected only if the click took
        // the whole row.
        EXPECT_FALSE(grid->IsSelected(5, 1));
        platform::SaveScreenshot(editor, QStringLiteral("snmp_manager_typed"));
        PressOK(editor);
    });
    EXPECT_EQ(seams->Messages(), QStringList());
    Step(main->Btn_SNMP_Manager_Access, editor, [&] {
        EXPECT_EQ(grid->AllCells(2, 1), "10.0.0.5");
        EXPECT_EQ(grid->AllCells(3, 1), "2");
        EXPECT_EQ(grid->AllCells(5, 1), "1.3.6.1.2");
        EXPECT_EQ(grid->AllCells(14, 1), "Float");
        // Exactly one row counts as used: the typed row came back and nothing was added below it.
        EXPECT_EQ(editor.UsedRows(0), 1);
    });
}

TEST_F(NetworkTablesFromMain, S7RowsTypedAreSavedAndComeBack)
{
    TFS7_Protocol_Set_Access& editor = *FS7_Protocol_Set_Access;
    TExColumnGrid* grid = editor.ACG_S7_Read();
    // The two lists together cover columns 2 to 15 once each, seven typed and seven picked. Both
    // run from right to left, and the picked ones are entered first, so the key in column 2 is the
    // very last cell filled.
    const QList<std::pair<int, QString>> typed = {{13, "500"}, {11, "16"}, {9, "7"}, {6, "2"},
                                                  {5, "0"},    {3, "102"},  {2, "10.1.1.1"}};
    const QList<std::pair<int, QString>> picked = {{15, "2"}, {14, "0"}, {12, "1"}, {10, "Inputs (I)"},
                                                   {8, "DB"}, {7, "Byte"}, {4, "S7300"}};
    Step(main->Btn_S7_Protocol_Access, editor, [&] {
        for (const auto& [col, item] : picked)
            PickInCellByKeys(grid, col, 1, item);
        for (const auto& [col, text] : typed)
            TypeInCell(grid, col, 1, text);
        platform::SaveScreenshot(editor, QStringLiteral("s7_read_typed"));
        // The second page is left active on purpose when OK is pressed; the next showing checks
        // that it is still the active one.
        editor.PageControl->SetActivePageIndex(1);
        platform::SaveScreenshot(editor, QStringLiteral("s7_write_page"));
        PressOK(editor);
    });
    EXPECT_EQ(seams->Messages(), QStringList());
    Step(main->Btn_S7_Protocol_Access, editor, [&] {
        // The page last used stays active.
        EXPECT_EQ(editor.PageControl->ActivePageIndex(), 1);
        // Each column number is printed on failure, which tells which of the fourteen cells did
        // not come back.
        for (const auto& [col, text] : typed + picked)
            EXPECT_EQ(grid->AllCells(col, 1), text) << col;
        // Column 1 is in neither list, so its "Y" was set without the test entering it.
        EXPECT_EQ(grid->AllCells(1, 1), "Y");
    });
}

TEST_F(NetworkTablesFromMain, IecVariablesTypedAreSavedAndComeBack)
{
    TFIEC61850_Variables& editor = *FIEC61850_Variables;
    TExColumnGrid* grid = editor.ACG();
    Step(main->Btn_IEC61850_Access, editor, [&] {
        PickInCellByKeys(grid, 9, 1, "None");
        PickInCellByKeys(grid, 8, 1, "None");
        // The bit type chosen here is what makes a start bit in column 7 necessary; it is left
        // empty until OK has been refused once.
        PickInCellByKeys(grid, 3, 1, "Digital (Bit)");
        TypeInCell(grid, 6, 1, "1437");
        TypeInCell(grid, 4, 1, "1");
        TypeInCell(grid, 2, 1, "Pump 7");
        // the start bit of a bit is missing: the row is refused
        seams->AnswerMessage(mrOk);
        // The answer is queued before this click because the error box is modal. The editor stays
        // open after the refusal, so the same row can be completed and OK pressed again.
        Click(editor.Btn_OK);
        EXPECT_EQ(seams->Messages().last(), "Error row 1!! Start Bit must be Selected ");
        PickInCellByKeys(grid, 7, 1, "5");
        Click(grid->viewport(), CellMiddle(grid, 0, 1));
        // Unlike in the SNMP manager table, a click on the row number selects the row here, as
        // column 5 shows.
        EXPECT_TRUE(grid->IsSelected(5, 1));
        platform::SaveScreenshot(editor, QStringLiteral("iec61850_variables_typed"));
        PressOK(editor);
    });
    // Twelve cells are compared, columns 1 to 12. The "N" cells are columns 5, 10 and 11, and
    // column 12, never filled, comes back empty.
    Step(main->Btn_IEC61850_Access, editor, [&] {
        // the boxes never clicked were written unticked, "N"
        EXPECT_EQ(RowOfCells(grid), QStringList({"Y", "Pump 7", "Digital (Bit)", "1", "N", "1437", "5", "None",
                                                 "None", "N", "N", ""}));
    });
}

TEST_F(NetworkTablesFromMain, ALanguageChangeRelabelsTheThreeEditors)
{
    // The four texts cover a window caption, two column headers and a page caption, with at least
    // one for each editor. None of the editors is open when the language changes.
    Lang_Texts.SetStrings(6100, QStringLiteral("Manager table"));
    Lang_Texts.SetStrings(6113, QStringLiteral("Object"));
    Lang_Texts.SetStrings(5915, QStringLiteral("Write page"));
    Lang_Texts.SetStrings(5043, QStringLiteral("Word swap"));
    main->Change_Language();
    EXPECT_EQ(FSNMPManagerAccess->Caption(), "Manager table");
    EXPECT_EQ(FSNMPManagerAccess->ACG_SNMP()->Columns()->Items(5)->Header(), "Object");
    EXPECT_EQ(FS7_Protocol_Set_Access->Sheets[1]->Caption(), "Write page");
    EXPECT_EQ(FIEC61850_Variables->ACG()->Columns()->Items(11)->Header(), "Word swap");
}

// Without a configuration the steps refuse and show nothing.
TEST_F(NetworkTablesFromMain, TheStepsNeedAConfiguration)
{
    // SetUp has opened a configuration, so clearing the path puts the program back into the state
    // without one.
    Path_Project.clear();
    for (TLbButton* button : {main->Btn_SNMP_Manager_Access, main->Btn_S7_Protocol_Access, main->Btn_IEC61850_Access}) {
        // One answer is queued per button, as each step is expected to show one box.
        seams->AnswerMessage(mrOk);
        main->Btn_Click(button);
    }
    // Three equal texts, one per button, show that each step refused with the same message and
    // that no other box came up.
    EXPECT_EQ(seams->Messages(), QStringList(3, Lang_Texts[18]));
}

} // namespace
