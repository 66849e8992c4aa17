// The BACnet server table window: its grids, its checks with their messages,
// the unit chooser on the Eng. Unit cells, the Length default of the write
// types, the row buttons and its file.

#include "tests/app/tables/common/ListCellActs.h"
#include "tests/app/tables/common/TableEditorFixture.h"

#include "app/tables/network/bacnet/UBACnetSlaveSetAccess.h"
#include "app/tables/network/bacnet/UBACnet_Eng_Unit.h"
#include "grid/cells/editors/GridEditors.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/panels/Label.h"
#include "platform/xml/XmlDocument.h"

#include <QtTest/QTest>

namespace {

// Gives each test a fresh project, the table window and a unit chooser. Tests fill the read and
// write grids, press OK inside Open and then look at the boxes shown, the result and the saved
// file. The chooser is reached through a global pointer, so the fixture has to set it before a
// double click and clear it afterwards.
class BACnetServer : public TableEditorTest<TFBACnetSlaveSetAccess> {
protected:
    void SetUp() override
    {
        // Must come first: the path of the table file is built from the project folder it sets up.
        StartProject();
        File_BACnet_Slave_SetAccess = Path_Project + "/BACnet_Slave_SetAccess.xml";
        CreateEditor();
        chooser.reset(platform::CreateForm<TFBACnet_Eng_Unit>());
        FBACnet_Eng_Unit = chooser.get();
    }
    // The chooser is destroyed with the fixture, after TearDown, so the global is cleared here and
    // never points to a deleted form.
    void TearDown() override { FBACnet_Eng_Unit = nullptr; }

    TExColumnGrid* ReadGrid() const { return editor->ACG_BACnet_in_Read(); }
    TExColumnGrid* WriteGrid() const { return editor->ACG_BACnet_in_Write(); }
    // The 8 counts the row number column as well, so the list holds the seven cells of columns 1
    // to 7.
    static QStringList RowOf(TExColumnGrid* grid, int row) { return TableEditorTest::RowOf(grid, row, 8); }
    // Sets the option that halves the table from 2000 to 1000 requests. It acts on the next
    // opening, and the file stays for the rest of the test.
    static void WriteLimit()
    {
        Write(File_ParGen, "<Par_Gen><BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit></Par_Gen>");
    }
    // A valid row of a type that takes any Length.
    static void FillRows(TExColumnGrid* grid, int count)
    {
        // All rows share Position 0; overlapping positions are accepted, so any number of rows can
        // be made this way.
        for (int r = 1; r <= count; ++r)
            Fill(grid, r, {"Integer Value", "95", "0", "", "1", "N", "v"});
    }
    // Picks an item of a list box as a click on it does.
    static void Pick(TComboBox* box, const QString& item)
    {
        const int index = box->Items().IndexOf(item);
        // A failed ASSERT leaves only this function, not the calling test; it still keeps an index
        // of -1 from being selected.
        ASSERT_GE(index, 0) << item.toStdString();
        box->SetItemIndex(index);
        // Setting the index from code does not send Qt's activated signal, which a user's choice
        // does, so it is sent by hand.
        Q_EMIT box->activated(index);
    }
    // OK with a fault box answered when one is expected; the boxes shown.
    QStringList PressOK(bool fault)
    {
        // Earlier boxes stay in the list; the count separates them from those of this click.
        const int before = int(seams->Messages().size());
        if (fault)
            seams->AnswerMessage(mrOk);
        editor->Btn_OK->Click();
        return seams->Messages().mid(before);
    }

    // Owns the form; FBACnet_Eng_Unit only borrows it.
    std::unique_ptr<TFBACnet_Eng_Unit> chooser;
};

TEST_F(BACnetServer, CreatedWithTwoPagesOfEightColumns)
{
    EXPECT_EQ(editor->ClientWidth(), 764);
    EXPECT_EQ(editor->ClientHeight(), 337);
    EXPECT_EQ(editor->Caption(), "BACnet Set Access");
    EXPECT_EQ(editor->Sheets[0]->Caption(), "BACnet in Read");
    EXPECT_EQ(editor->Sheets[1]->Caption(), "BACnet in Write");
    EXPECT_FALSE(editor->Btn_OK->ShowHint());
    EXPECT_FALSE(editor->Btn_InsRow->ShowHint());
    EXPECT_TRUE(editor->Btn_CopyRow->ShowHint());
    EXPECT_EQ(editor->Btn_PasteRow->Hint(), Lang_Texts[1515]);
    for (TExColumnGrid* grid : {ReadGrid(), WriteGrid()}) {
        // ColCount leaves out hidden columns, so the hidden Swap is added back to reach the row
        // number and seven data columns.
        EXPECT_EQ(grid->ColCount() + grid->NumHiddenColumns(), 8);
        EXPECT_TRUE(grid->IsHiddenColumn(6)) << "Swap";
        EXPECT_EQ(grid->Columns()->Items(2)->Header(), "Eng. Unit");
        EXPECT_EQ(grid->Columns()->Items(7)->Header(), "Mnemonic");
        EXPECT_EQ(grid->Columns()->Items(4)->ComboItems()->Count(), 8);
    }
    // The two pages have type lists of their own, and a type may be named differently on each:
    // "Analog Input" for reading, "Analog Out" for writing.
    EXPECT_EQ(ReadGrid()->Columns()->Items(1)->ComboItems()->Count(), 13);
    EXPECT_EQ(WriteGrid()->Columns()->Items(1)->ComboItems()->Count(), 10);
    EXPECT_EQ((*WriteGrid()->Columns()->Items(1)->ComboItems())[0], "Analog Out");

    Open([&] {
        EXPECT_EQ(editor->PageControl->ActivePageIndex(), 0);
        for (TExColumnGrid* grid : {ReadGrid(), WriteGrid()}) {
            // The header plus 2000 rows on each page, although the 2000 requests are shared by
            // both pages when OK is pressed.
            EXPECT_EQ(grid->RowCount(), 2001);
            EXPECT_EQ(grid->AllCells(0, 2000), "2000");
            EXPECT_EQ(RowOf(grid, 2000), QStringList(7, QString())) << "no Enable column";
            // Positions 0 to 1499, matching the range that the Position check names.
            EXPECT_EQ(grid->Columns()->Items(3)->ComboItems()->Count(), 1500);
        }
    });
    EXPECT_EQ(seams->Messages(), QStringList());
}

TEST_F(BACnetServer, ChecksReportTheFirstFaultOfTheirPageAndRow)
{
    // The end of the data is Position plus Length and may reach 1500: 1496 + 4 and 1492 + 8 pass,
    // 1497 + 4 = 1501 does not. Binary Input needs a Start Bit, and with one its Length is not
    // looked at, so "x" passes. Integer Value takes 0, 9 or an empty Length for reading, but 5
    // fails for writing.
    const struct {
        bool read;
        QStringList row; // Data Type, Eng. Unit, Position, Start Bit, Length, Swap, Mnemonic
        QString message; // empty: passes
    } cases[] = {
        {true, {"Analog Input", "62", "1496", "", "4", "N", "t"}, ""},
        {true, {"Analog Input", "62", "1497", "", "4", "N", "t"},
         "Error row 1!! [BACnet in Read] Too many bytes to save starting from the Position indicate"},
        {true, {"Binary Input", "62", "3", "", "1", "N", "t"}, "Error row 1" + Lang_Texts[1545]},
        {true, {"Binary Input", "62", "3", "", "x", "N", "t"}, "Error row 1" + Lang_Texts[1545]},
        {true, {"Binary Input", "62", "1499", "7", "x", "N", "t"}, ""},
        {true, {"Integer Value", "62", "3", "", "0", "N", "t"}, ""},
        {true, {"Integer Value", "62", "3", "", "", "N", "t"}, ""},
        {true, {"Integer Value", "62", "3", "", "9", "N", "t"}, ""},
        {true, {"Analog Input", "", "0", "", "4", "N", "t"}, "Error row 1" + Lang_Texts[1533]},
        {false, {"Analog Out", "", "0", "", "4", "N", "t"}, "Error row 1" + Lang_Texts[1547]},
        {true, {"Analog Input", "65536", "0", "", "4", "N", "t"}, "Error row 1" + Lang_Texts[1533]},
        {true, {"Access Door", "62", "0", "", "2", "N", "t"},
         "Error row 1!! [BACnet in Read] Length with variable \"Access Door\" must be equal to 1"},
        {false, {"Access Door", "62", "0", "", "2", "N", "t"}, "Error row 1" + Lang_Texts[1556]},
        {true, {"Analog Input", "62", "1500", "", "4", "N", "t"},
         "Error row 1!! [BACnet in Read] Position must be between 0 and 1499"},
        {false, {"Integer Value", "62", "0", "", "5", "N", "t"}, "Error row 1" + Lang_Texts[1553]},
        {false, {"Large Analog Value", "0", "1492", "", "8", "N", "t"}, ""},
        {false, {"Binary Out", "62", "0", "", "", "N", "t"}, "Error row 1" + Lang_Texts[1557]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.row.join(',') + " " + c.message).toStdString());
        // Removes what a passing case saved, so each case starts with an empty table and a file
        // found afterwards was written by this case.
        QFile::remove(File_BACnet_Slave_SetAccess);
        const TModalResult result = Open([&] {
            Fill(c.read ? ReadGrid() : WriteGrid(), 1, c.row);
            const QStringList boxes = PressOK(!c.message.isEmpty());
            EXPECT_EQ(boxes, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        });
        EXPECT_EQ(result, c.message.isEmpty() ? mrOk : mrCancel);
        // A refused table must leave no file behind.
        EXPECT_EQ(QFile::exists(File_BACnet_Slave_SetAccess), c.message.isEmpty());
    }

    // The read page is checked first; the row number counts within its page.
    Open([&] {
        Fill(ReadGrid(), 1, {"Analog Input", "62", "0", "", "4", "N", "t"});
        // Length 9 is wrong for Analog Input. This is the second row of its page, so the message
        // says row 2.
        Fill(ReadGrid(), 2, {"Analog Input", "62", "4", "", "9", "N", "t"});
        // Faulty too, through its missing unit, but not reported: checking stops at the first
        // fault.
        Fill(WriteGrid(), 1, {"Analog Out", "", "0", "", "4", "N", "t"});
        EXPECT_EQ(PressOK(true), QStringList{"Error row 2" + Lang_Texts[1535]});
    });
}

TEST_F(BACnetServer, RequestsAreLimitedOverBothPages)
{
    // Each page fits its grid alone; only the sum decides. 1200 + 900 = 2100 is refused, 1200 +
    // 800 = 2000 is just allowed, and with the option set 600 + 500 = 1100 exceeds 1000. The
    // limited case must stay last, because its settings file is not removed.
    const struct {
        bool limit;
        int read, write;
        QString message;
    } cases[] = {
        {false, 1200, 900, "Error!! Too many Requests. Max requests 2000"},
        {false, 1200, 800, ""},
        {true, 600, 500, "Error!! Too many Requests. Max requests 1000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        QFile::remove(File_BACnet_Slave_SetAccess);
        // Has to be written before the window opens, since the grids get their row count then.
        if (c.limit)
            WriteLimit();
        Open([&] {
            for (TExColumnGrid* grid : {ReadGrid(), WriteGrid()})
                EXPECT_EQ(grid->RowCount(), c.limit ? 1001 : 2001);
            FillRows(ReadGrid(), c.read);
            FillRows(WriteGrid(), c.write);
            const QStringList boxes = PressOK(!c.message.isEmpty());
            EXPECT_EQ(boxes, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        });
    }
}

TEST_F(BACnetServer, MoreSavedRowsThanTheLimitedGridHoldsAreReported)
{
    Open([&] {
        // Saved while 2000 rows are allowed, so the file holds 200 rows more than the grid can
        // show after the option is set.
        FillRows(ReadGrid(), 1200);
        EXPECT_TRUE(PressOK(false).isEmpty());
    });
    WriteLimit();
    Open([&] {
        EXPECT_EQ(ReadGrid()->RowCount(), 1001);
        // The rows that fit are still loaded up to the last one; the surplus brings one message
        // rather than an empty table.
        EXPECT_EQ(ReadGrid()->AllCells(1, 1000), "Integer Value");
    }, 1);
    EXPECT_EQ(seams->Messages(), QStringList{Lang_Texts[1256]});
}

// Longer than any double click the press filter follows.
constexpr int Click_Apart_Ms = 5000;

TEST_F(BACnetServer, ChoosingAWriteTypeSetsItsLength)
{
    // On the write page the choice sets the Length of the type. The read page must leave it alone,
    // so its row keeps the "3" set beforehand.
    const struct {
        int page;
        QString type;
        QString length;
    } cases[] = {
        {1, "Large Analog Value", "8"},
        {1, "Binary Out", "1"},
        {1, "Multi State Output", "4"},
        {1, "Analog Value", "4"},
        {0, "Large Analog Value", "3"},
    };
    Open([&] {
        editor->activateWindow();
        // Key presses and focus need an active window; without it the cell editor might not get
        // them.
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        for (int i = 0; i < int(std::size(cases)); ++i) {
            SCOPED_TRACE(cases[i].type.toStdString());
            editor->PageControl->SetActivePageIndex(cases[i].page);
            TExColumnGrid* grid = editor->Grid(cases[i].page);
            // Each case uses a row of its own, so a Length set by an earlier case cannot pass for
            // this one's.
            const int row = i + 1;
            // None of the write types here sets 3, so the change is visible.
            grid->SetAllCells(5, row, "3");
            const TRect cell = grid->CellRect(1, row);
            // QtTest's clock runs through the whole binary: the click is
            // made well after any press an earlier test made, so that it is
            // a click of its own and not the second of a double click.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                              QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2), Click_Apart_Ms);
            QTest::keyClick(grid, Qt::Key_F2);
            ASSERT_TRUE(grid->EditCombo() && grid->EditCombo()->isVisible());
            Pick(grid->EditCombo(), cases[i].type);
            // Read straight after the choice, with no further key: the Length must not wait for
            // the cell to be left.
            EXPECT_EQ(grid->AllCells(5, row), cases[i].length);
            EXPECT_FALSE(grid->EditMode()) << "a click on an item ends the edit";
            EXPECT_EQ(grid->AllCells(1, row), cases[i].type);
        }
    });
}

// Esc after browsing the types puts back the type and the Length the
// browsing wrote, also a Length the user had set against the type's own.
TEST_F(BACnetServer, EscAfterBrowsingTheTypesKeepsTheLength)
{
    // "Down, Up" ends on the type it started from, yet the browsing has already replaced the
    // Length. Esc must therefore put back the stored value; comparing the types would not be
    // enough.
    const struct {
        const char* name;
        QList<int> keys;
    } cases[] = {
        {"Down", {Qt::Key_Down}},
        {"B", {Qt::Key_B}},
        {"Down, Up", {Qt::Key_Down, Qt::Key_Up}},
    };
    Open([&] {
        editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        editor->PageControl->SetActivePageIndex(1);
        TExColumnGrid* grid = editor->Grid(1);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // Filled again for each case, with a Length of 2 that is not the type's own, so a
            // restored value can be told from a newly set one.
            Fill(grid, 1, {"Analog Out", "", "0", "", "2", "N", "t"});
            const TRect cell = grid->CellRect(1, 1);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                              QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
            QTest::keyClick(grid, Qt::Key_F2);
            ASSERT_TRUE(grid->EditCombo() && grid->EditCombo()->isVisible());
            // The keys go to whatever has the focus, as the open list or its combo box takes them
            // instead of the grid.
            for (const int key : c.keys)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            EXPECT_NE(grid->AllCells(5, 1), "2") << "the browsing wrote the type's Length";
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            // The first Esc may close only the list and leave the cell in edit, so a second one is
            // sent if needed.
            if (grid->EditMode())
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            EXPECT_FALSE(grid->EditMode());
            EXPECT_EQ(grid->AllCells(1, 1), "Analog Out");
            EXPECT_EQ(grid->AllCells(5, 1), "2");
        }
    });
}

// The Length a write type sets is set at its choice, before the next key:
// a Length typed after walking to it is the row's, one left alone is the
// type's, however the keys arrive (one by one, in one turn, or with the
// program busy after the first).
TEST_F(BACnetServer, TheLengthAfterAWriteTypeIsKeptHoweverTheKeysArrive)
{
    testsupport::TestClock clock;
    // The empty row shows the Length being set from nothing, the other one that an existing 2 is
    // replaced.
    const struct {
        const char* name;
        QStringList cells;
    } rows[] = {{"empty row", {"", "", "", "", "", "", ""}},
                {"Analog Out row", {"Analog Out", "95", "0", "", "2", "N", "t"}}};
    // The first letters pick the type, and four tabs lead from column 1 to Length in column 5.
    // "Lar" sets 8, which the typed 3 then replaces; "Bin" walks to the same cell but types
    // nothing, so the 1 stays.
    const struct {
        QString keys;
        QString type, length;
    } lines[] = {{"Lar\t\t\t\t3\n", "Large Analog Value", "3"}, {"Bin\t\t\t\t", "Binary Out", "1"},
                 {"Mul\n", "Multi State Output", "4"}};
    for (const auto& row : rows)
        for (const auto& line : lines)
            for (const auto& d : testsupport::lineDeliveries) {
                SCOPED_TRACE(testing::Message() << row.name << ", " << line.type.toStdString() << ", " << d.name);
                // Moves the test clock on by a second, so the keys of one case do not follow
                // closely on those of the last.
                clock.ms += 1000;
                Open([&] {
                    editor->activateWindow();
                    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
                    editor->PageControl->SetActivePageIndex(1);
                    TExColumnGrid* grid = WriteGrid();
                    Fill(grid, 1, row.cells);
                    testsupport::SelectCell(grid, 1, 1);
                    testsupport::TypeLine(*editor, line.keys, d.delivery, clock);
                    // The edit must be over however the line ended, with Enter or with a tab;
                    // otherwise the cells below could still change.
                    EXPECT_FALSE(grid->EditMode());
                    EXPECT_EQ(grid->AllCells(1, 1), line.type);
                    EXPECT_EQ(grid->AllCells(5, 1), line.length);
                });
            }
}

TEST_F(BACnetServer, ARowCopiedOnOnePageIsNotPastedOnTheOther)
{
    Open([&] {
        Fill(ReadGrid(), 1, {"Analog Input", "62", "0", "", "4", "N", "t"});
        ReadGrid()->FocusCell(1, 1);
        editor->Btn_CopyRow->Click();
        editor->PageControl->SetActivePageIndex(1);
        // Pasting on the other page is refused with a box, which needs its answer before the
        // click.
        seams->AnswerMessage(mrOk);
        editor->Btn_PasteRow->Click();
        EXPECT_EQ(RowOf(WriteGrid(), 1), QStringList(7, QString()));

        editor->PageControl->SetActivePageIndex(0);
        ReadGrid()->FocusCell(1, 3);
        // The refused paste did not discard the copied row: back on its own page it still goes in,
        // and without a message.
        editor->Btn_PasteRow->Click();
        EXPECT_EQ(RowOf(ReadGrid(), 3), RowOf(ReadGrid(), 1));

        // Insert Row sets no cell of the new row.
        ReadGrid()->FocusCell(1, 1);
        // Inserts above the focused row, so the old row 1 moves to row 2 and the new one is left
        // empty.
        editor->Btn_InsRow->Click();
        EXPECT_EQ(RowOf(ReadGrid(), 1), QStringList(7, QString()));
        EXPECT_EQ(ReadGrid()->AllCells(1, 2), "Analog Input");
    });
    EXPECT_EQ(seams->Messages(), QStringList{Lang_Texts[1102]});
}

TEST_F(BACnetServer, SavesAndShowsTheTableExactly)
{
    // The Mnemonic has blanks at both ends and a semicolon, which must survive saving unchanged.
    const QStringList read1{"Analog Input", "62", "0", "", "4", "N", " Boiler; flow "};
    // A bit type with a Start Bit and no Length is valid and has to keep its empty cells.
    const QStringList read2{"Binary Value", "95", "4", "7", "", "Y", ""};
    // One byte at Position 1499 is the last one that fits.
    const QStringList write1{"Access Door", "0", "1499", "", "1", "N", "Door"};
    Open([&] {
        Fill(ReadGrid(), 1, read1);
        Fill(ReadGrid(), 2, read2);
        Fill(WriteGrid(), 1, write1);
        EXPECT_TRUE(PressOK(false).isEmpty());
    });

    platform::XmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(File_BACnet_Slave_SetAccess));
    EXPECT_EQ(doc.Root().Name(), "BACnet_to_Modbus");
    EXPECT_EQ(doc.Comments(), QStringList{"SW_VERSION = 1.000"});
    const QList<platform::XmlElement> rows = doc.Root().Child("BACnet_in_Read").Children();
    // Stops the test here if rows are missing, as the next check reads the first one.
    ASSERT_EQ(rows.size(), 2);
    // Pins the order too. Swap is saved in this table although its column is hidden, unlike in the
    // client table.
    EXPECT_EQ(rows[0].AttributeNames(),
              (QStringList{"Data_Type", "Eng_Unit", "Position", "Bit", "Length", "Swap", "Mnemonic"}));
    EXPECT_EQ(doc.Root().Child("BACnet_in_Write").Children().size(), 1);

    Open([&] {
        EXPECT_EQ(RowOf(ReadGrid(), 1), read1);
        EXPECT_EQ(RowOf(ReadGrid(), 2), read2);
        EXPECT_EQ(RowOf(ReadGrid(), 3), QStringList(7, QString()));
        EXPECT_EQ(RowOf(WriteGrid(), 1), write1);
    });

    // Swap is the one column with a default: a row without it shows "N".
    Write(File_BACnet_Slave_SetAccess, "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" "
                                       "Eng_Unit=\"1\" Position=\"0\" Bit=\"\" Length=\"4\" Mnemonic=\"m\"/>"
                                       "</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>");
    Open([&] { EXPECT_EQ(RowOf(ReadGrid(), 1), (QStringList{"Analog Input", "1", "0", "", "4", "N", "m"})); });
}

TEST_F(BACnetServer, ADoubleClickOnAnEngUnitDataCellOpensTheChooser)
{
    Open([&] {
        TExColumnGrid* grid = ReadGrid();
        grid->SetAllCells(2, 1, "62");
        // OK takes the unit chosen by category and name.
        seams->HandleModal(*chooser, [&] {
            EXPECT_EQ(chooser->Label5->Caption(), "-> degrees-Celsius");
            // The category comes first, then the unit is looked up by name in the second list.
            Pick(chooser->CB_Select_Type, "Temperature");
            Pick(chooser->CB_Select_Unit, "degrees-Fahrenheit");
            // Takes the chosen unit over into the chooser; the cell changes only when OK follows.
            chooser->Btn_Select_Eng_Unit->Click();
            chooser->Btn_OK->Click();
        });
        // The arguments after the sender are row and column, the reverse of AllCells: row 1,
        // column 2 here.
        grid->OnDblClickCell(grid, 1, 2);
        EXPECT_EQ(grid->AllCells(2, 1), "64");

        // Cancel keeps the cell, even after a unit was selected.
        seams->HandleModal(*chooser, [&] {
            // The same form is used again, so it must start from the empty cell and not from the
            // 64 chosen before.
            EXPECT_EQ(chooser->E_Selected_EU->Text(), "");
            EXPECT_EQ(chooser->Label5->Caption(), "-> unknown");
            chooser->Btn_Select_Eng_Unit->Click();
            chooser->Btn_Cancel->Click();
        });
        WriteGrid()->OnDblClickCell(WriteGrid(), 4, 2);
        EXPECT_EQ(WriteGrid()->AllCells(2, 4), "");

        // The header and the other columns open nothing.
        const QString header = grid->AllCells(2, 0);
        // Row 0 is the header and column 3 is Position. No handler is set for these clicks, and
        // the count of shown windows at the end confirms that neither opened the chooser.
        grid->OnDblClickCell(grid, 0, 2);
        grid->OnDblClickCell(grid, 1, 3);
        EXPECT_EQ(grid->AllCells(2, 0), header);
    });
    EXPECT_EQ(seams->Shown().size(), 3u) << "the table and the chooser twice";
}

} // namespace
