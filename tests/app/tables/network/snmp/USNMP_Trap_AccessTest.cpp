// The SNMP agent tables editor: its checks in their order, the numbering of
// column 0 and the file it writes.

#include "tests/app/tables/network/snmp/SnmpAccessFixture.h"

#include "platform/xml/XmlDocument.h"
#include "grid/cells/editors/GridEditors.h"
#include "tests/app/tables/common/GridTyping.h"
#include "tests/support/KeyStrokes.h"
#include "tests/support/MouseClicks.h"

#include <QtWidgets/QAbstractItemView>

namespace {

TEST_F(SnmpAccess, ChecksStopAtTheFirstFaultOfRowTwo)
{
    struct Case {
        bool read;
        QStringList row2;
        const char* fault; // empty: passes
    };
    const QString ip = "192.168.1.10";
    // For a String, column 10 counts bytes, with 16 the most allowed; for a number it counts bits,
    // up to 64. This row sits right at the limit and passes, and two cases below spoil it by one
    // cell each.
    const QStringList str = With(With(ReadRow("s"), 3, "String"), 10, "16");
    // The write table lacks the trigger and IP columns, so the same setting is in column 6 here
    // and not in column 10.
    const QStringList wstr = With(With(WriteRow("s"), 3, "String"), 6, "16");
    // The reserved names are matched by form: trapval followed by a digit, as trapval1, belongs to
    // the MIB, while trapval and trapvalx1 are free. The time is checked only when column 6 is
    // ticked, in either letter case. An address may carry outer spaces, but a part written as
    // "$C0" is refused even though it would be 192.
    const Case cases[] = {
        {true, With(str, 9, "3"), "!! [SNMP Read] Start Bit must be 0 if Type is String"},
        {true, With(ReadRow("s"), 2, "pub-lic"), "!! [SNMP Read] Community Name is not correct (allowed characters are \"a\"..\"z\", \"A\"..\"Z\" and \"0\"..\"9\")"},
        {true, With(ReadRow("s"), 3, " "), "!! [SNMP Read] Type must be selected"},
        {true, With(With(ReadRow("s"), 6, "Y"), 7, "0"), "!! [SNMP Read] Time must be between 1 and 1000000000 ms"},
        {true, With(With(ReadRow("s"), 6, "y"), 7, "x"), "!! [SNMP Read] Time must be between 1 and 1000000000 ms"},
        {true, With(With(ReadRow("s"), 6, "Y"), 7, "1000000000"), ""},
        {true, With(ReadRow("s"), 8, ""), "!! [SNMP Read] Position must be selected"},
        {true, With(ReadRow("s"), 9, ""), "!! [SNMP Read] Start Bit must be selected"},
        {true, With(ReadRow("s"), 10, "64"), ""},
        {true, With(ReadRow("s"), 10, "65"), "!! [SNMP Read] Num Bits/Bytes must be between 1 and 64 bits"},
        {true, str, ""},
        {true, With(str, 10, "17"), "!! [SNMP Read] Num Bits/Bytes must be between 1 and 16 bytes"},
        {true, ReadRow("temp1"), ""},
        {true, ReadRow("Temp"), "!! [SNMP Read] Description is not correct (allowed characters are \"a\"..\"z\", \"A\"..\"Z\" and \"0\"..\"9\"). First character must be a letter and must be lowercase"},
        {true, ReadRow("1temp"), "!! [SNMP Read] Description is not correct (allowed characters are \"a\"..\"z\", \"A\"..\"Z\" and \"0\"..\"9\"). First character must be a letter and must be lowercase"},
        {true, ReadRow("te-mp"), "!! [SNMP Read] Description is not correct (allowed characters are \"a\"..\"z\", \"A\"..\"Z\" and \"0\"..\"9\"). First character must be a letter and must be lowercase"},
        {true, ReadRow("identity"), "!! [SNMP Read] Description must not be a name of the MIB itself or of the standard MIB modules, in any letter case (as identity, data, traps, bufferinval1, trapval1, iso, internet or system)"},
        {true, ReadRow("bufferinval7"), "!! [SNMP Read] Description must not be a name of the MIB itself or of the standard MIB modules, in any letter case (as identity, data, traps, bufferinval1, trapval1, iso, internet or system)"},
        {true, ReadRow("trapval"), ""},
        {true, ReadRow("trapvalx1"), ""},
        {true, With(ReadRow("s"), 12, ip + " "), ""},
        {true, With(ReadRow("s"), 12, "$C0.168.1.10"), "!! [SNMP Read] IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
        {true, With(ReadRow("s"), 12, "192.168.1"), "!! [SNMP Read] IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
        {true, With(ReadRow("s"), 12, "192.168.1.256"), "!! [SNMP Read] IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
        {true, With(ReadRow("s"), 13, " "), "!! [SNMP Read] Conversion must be selected"},
        {false, With(WriteRow("s"), 2, "pub lic"), "!! [SNMP Write] Community Name is not correct (allowed characters are \"a\"..\"z\", \"A\"..\"Z\" and \"0\"..\"9\")"},
        {false, With(WriteRow("s"), 3, ""), "!! [SNMP Write] Type must be selected"},
        {false, With(WriteRow("s"), 4, ""), "!! [SNMP Write] Position must be selected"},
        {false, With(WriteRow("s"), 5, ""), "!! [SNMP Write] Start Bit must be selected"},
        {false, With(wstr, 5, "3"), "!! [SNMP Write] Start Bit must be 0 if Type is String"},
        {false, With(WriteRow("s"), 6, "64"), ""},
        {false, With(WriteRow("s"), 6, "65"), "!! [SNMP Write] Num Bits/Bytes must be between 1 and 64 bits"},
        {false, wstr, ""},
        {false, With(wstr, 6, "17"), "!! [SNMP Write] Num Bits/Bytes must be between 1 and 16 bytes"},
        {false, WriteRow("Temp"), "!! [SNMP Write] Descrtiption is not correct (allowed characters are \"a\"..\"z\", \"A\"..\"Z\" and \"0\"..\"9\"). First character must be a letter and must be lowercase"},
        {false, WriteRow("countin"), "!! [SNMP Write] Description must not be a name of the MIB itself or of the standard MIB modules, in any letter case (as identity, data, traps, bufferoutval1, trapval1, iso, internet or system)"},
        {false, With(WriteRow("s"), 8, ""), "!! [SNMP Write] Conversion must be selected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row2.join(',').toStdString());
        // A passing case writes its rows to the file; without this the next case would open with
        // them already loaded.
        QFile::remove(File_SNMP_Trap);
        const int before = int(seams->Messages().size());
        const TModalResult result = Open([&] {
            // Row 1 is valid and has its own Description, so it neither stops the checks nor
            // clashes with the "s" of row 2. The message must therefore name row 2.
            Fill(c.read ? Rd() : Wr(), 1, c.read ? ReadRow("first") : WriteRow("first"));
            Fill(c.read ? Rd() : Wr(), 2, c.row2);
            if (*c.fault)
                seams->AnswerMessage(mrOk);
            editor->Btn_OK->Click();
        });
        const QStringList shown = seams->Messages().mid(before);
        EXPECT_EQ(result, *c.fault ? mrCancel : mrOk);
        // The whole list is compared, so a second box after the first fault would fail the case
        // too.
        EXPECT_EQ(shown, *c.fault ? QStringList{"Error row 2" + QString(c.fault)} : QStringList());
    }
}

TEST_F(SnmpAccess, ADisabledInvalidRowIsWrittenAsTyped)
{
    // Enabled, this row would break many rules: a dash in the Community Name, no Type, Time 0 with
    // the timer ticked, 99 bits, a Description starting with a capital, a bad address and no
    // Conversion. With "N" in column 1 none of them may stop OK.
    const QStringList disabled = {"N", "pub-lic", "", "N", "N", "Y", "0", "", "", "99", "Bad-", "x", "", ""};
    EXPECT_EQ(Open([&] {
                  Fill(Rd(), 1, ReadRow("first"));
                  Fill(Rd(), 2, disabled);
                  editor->Btn_OK->Click();
              }),
              mrOk);
    // The second showing reads the row back from the file. The empty Conversion stays empty: the
    // default "None" is for a missing attribute, not for one written as "".
    Open([&] { EXPECT_EQ(RowOf(Rd(), 2, 15), disabled); });
    platform::XmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(File_SNMP_Trap));
    // Children count from 0, so value(1) is grid row 2.
    const platform::XmlElement row = doc.Root().Child("SNMP_Trap_Read").Children().value(1);
    EXPECT_EQ(row.Attribute("Community_Name"), "pub-lic");
    EXPECT_EQ(row.Attribute("Description"), "Bad-");
}

TEST_F(SnmpAccess, DescriptionsMustDifferAcrossBothTables)
{
    struct Case {
        QStringList read;  // descriptions of read rows 1, 2, ...
        QStringList write; // of write rows
        bool collide;
    };
    // An empty Description is a value like the others, so "" in both tables collides, whether in
    // row 1 or row 2. Letter case is ignored, and the samples vary the second letter because a
    // name with a capital first would already fail its row check. A longer name with the same
    // start, temp and temp2, is a different one.
    const Case cases[] = {
        {{"temp"}, {"temp"}, true},
        {{"", "x"}, {""}, true},
        {{"a", ""}, {"b", ""}, true},
        // Names that differ only in letter case are one name to a MIB compiler.
        {{"tEmp", "temp"}, {"tEMP"}, true},
        {{"tEmp"}, {"temp2"}, false},
        {{"temp", "temp"}, {}, true},
        {{"temp"}, {"temp2"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.read.join(',') + "|" + c.write.join(',')).toStdString());
        // Rows saved by the case before would be loaded and take part in the comparison.
        QFile::remove(File_SNMP_Trap);
        const int before = int(seams->Messages().size());
        const TModalResult result = Open([&] {
            for (int i = 0; i < c.read.size(); ++i)
                Fill(Rd(), i + 1, ReadRow(c.read[i]));
            for (int i = 0; i < c.write.size(); ++i)
                Fill(Wr(), i + 1, WriteRow(c.write[i]));
            if (c.collide)
                seams->AnswerMessage(mrOk);
            editor->Btn_OK->Click();
        });
        EXPECT_EQ(result, c.collide ? mrCancel : mrOk);
        // The message names no rows, so it is the same for a clash within one table and across
        // both.
        EXPECT_EQ(seams->Messages().mid(before),
                  c.collide ? QStringList{"Error!! The Descriptions must be all differents"} : QStringList());
    }
}

TEST_F(SnmpAccess, ColumnZeroNumbersTheEnabledRows)
{
    Open([&] {
        // 257 is the header row and 256 table rows.
        EXPECT_EQ(Rd()->RowCount(), 257);
        // The rows are still empty here, yet they are numbered 1 to 256: a row loses its number by
        // being unticked, not by being empty.
        EXPECT_EQ(Column0(Rd(), 256).first(), "1");
        EXPECT_EQ(Column0(Rd(), 256).last(), "256");
        EXPECT_EQ(Column0(Wr(), 256).last(), "256");
        EXPECT_EQ(Rd()->Columns()->Items(8)->ComboItems()->Count(), 1440);
        EXPECT_EQ(Wr()->Columns()->Items(4)->ComboItems()->Strings(1439), "1439");

        // Unticking Enable on row 1 renumbers at once.
        Rd()->SetAllCells(1, 1, "N");
        // SetAllCells changes the cell and nothing more; the renumbering hangs on this event. The
        // test raises it by hand with column 1, row 1 and the new state.
        Rd()->OnCheckBoxClick(Rd(), 1, 1, false);
        EXPECT_EQ(Column0(Rd(), 3), QStringList({"", "1", "2"}));
        // One of the 256 rows is unticked, so the last number drops by one.
        EXPECT_EQ(Rd()->AllCells(0, 256), "255");
        // Another check-box column does not renumber.
        Rd()->SetAllCells(1, 2, "N");
        Rd()->OnCheckBoxClick(Rd(), 4, 2, true);
        // Row 2 already holds "N" but still shows its old "1", because the click came from column
        // 4. The Enable click on the next line brings the numbers up to date, and row 3 becomes 1.
        EXPECT_EQ(Column0(Rd(), 3), QStringList({"", "1", "2"}));
        Rd()->OnCheckBoxClick(Rd(), 1, 2, false);
        EXPECT_EQ(Column0(Rd(), 3), QStringList({"", "", "1"}));
    });
}

// Column 0 shows the number each row takes in the MIB. Rows that Insert,
// Delete or Paste move would otherwise keep the numbers of their old places
// until the next Enable click, so these renumber too.
TEST_F(SnmpAccess, InsertDeleteAndPasteRenumberSoColumnZeroNeverShowsStaleMibNumbers)
{
    Open([&] {
        Rd()->SetAllCells(1, 1, "N");
        Rd()->SetAllCells(1, 2, "N");
        // One Enable click renumbers the whole column, so it covers the change to row 1 as well.
        Rd()->OnCheckBoxClick(Rd(), 1, 2, false);
        ASSERT_EQ(Column0(Rd(), 3), QStringList({"", "", "1"}));
        Rd()->FocusCell(2, 1);
        editor->Btn_InsRow->Click();
        // The inserted row takes place 1 and counts as enabled, the two unticked rows move to 2
        // and 3, and the row that was number 1 is now number 2 in row 4.
        EXPECT_EQ(Column0(Rd(), 4), QStringList({"1", "", "", "2"}));
        Rd()->FocusCell(2, 1);
        // Delete asks for confirmation, so the answer has to be waiting before the button is
        // pressed.
        seams->AnswerMessage(mrYes);
        editor->Btn_DelRow->Click();
        EXPECT_EQ(Column0(Rd(), 3), QStringList({"", "", "1"}));
        Rd()->FocusCell(2, 3);
        editor->Btn_CopyRow->Click();
        Rd()->FocusCell(2, 1);
        editor->Btn_PasteRow->Click();
        // Paste overwrites row 1 and does not insert: the unticked row there takes the enabled
        // state of row 3 and becomes number 1, row 2 stays without a number and row 3 moves from 1
        // to 2.
        EXPECT_EQ(Column0(Rd(), 3), QStringList({"1", "", "2"}));
        // The read table's buttons leave the numbers of the write table alone.
        EXPECT_EQ(Column0(Wr(), 2), QStringList({"1", "2"}));
    });
}

TEST_F(SnmpAccess, ErrorsNameTheGridRowWhateverColumnZeroShows)
{
    Open([&] {
        Fill(Rd(), 1, With(ReadRow("a"), 1, "N"));
        Fill(Rd(), 2, ReadRow("Bad"));
        // The event makes column 0 show "1" for grid row 2, so the two ways of counting rows
        // differ when OK is pressed.
        Rd()->OnCheckBoxClick(Rd(), 1, 1, false);
        EXPECT_EQ(Rd()->AllCells(0, 2), "1");
        seams->AnswerMessage(mrOk);
        editor->Btn_OK->Click();
        // The message must say row 2, the place in the grid, not the "1" shown beside it.
        // Comparing the start is enough, since the full text is covered by the test of the row
        // checks.
        EXPECT_TRUE(seams->Messages().last().startsWith("Error row 2!! [SNMP Read] Description"));
    });
}

TEST_F(SnmpAccess, FreshOkWritesRootCommentAndEmptySections)
{
    EXPECT_EQ(Open([&] { editor->Btn_OK->Click(); }), mrOk);
    // Both sections are written even when they hold no rows. The MIB export needs them: it refuses
    // a table file that lacks either one.
    EXPECT_EQ(Read(File_SNMP_Trap).toStdString(),
              "<SNMP_Trap><SNMP_Trap_Read/><SNMP_Trap_Write/></SNMP_Trap><!--SW_VERSION = 1.000-->");
}

TEST_F(SnmpAccess, OkWritesBothRowKindsInAttributeOrder)
{
    EXPECT_EQ(Open([&] {
                  Fill(Rd(), 1, ReadRow("temp"));
                  Fill(Wr(), 1, WriteRow("set"));
                  editor->Btn_OK->Click();
              }),
              mrOk);
    platform::XmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(File_SNMP_Trap));
    const platform::XmlElement read = doc.Root().Child("SNMP_Trap_Read").Children().value(0);
    const platform::XmlElement write = doc.Root().Child("SNMP_Trap_Write").Children().value(0);
    // The attributes follow the grid columns from 1 on, so the fourteenth, Mnemonic, is column 14.
    // The write row below has nine, without the three triggers, the Time and the IP_Address.
    EXPECT_EQ(read.AttributeNames(),
              QStringList({"Enable", "Community_Name", "Type", "On_Change", "On_Command", "On_Timer", "Time", "Position",
                           "Bit", "NumBits", "Description", "IP_Address", "Conversion", "Mnemonic"}));
    EXPECT_EQ(write.AttributeNames(), QStringList({"Enable", "Community_Name", "Type", "Position", "Bit", "NumBits",
                                                   "Description", "Conversion", "Mnemonic"}));
    EXPECT_EQ(read.Attribute("IP_Address"), "192.168.1.10");
    // The expected "set" shows that WriteRow uses its argument for the Mnemonic as well as for the
    // Description.
    EXPECT_EQ(write.Attribute("Mnemonic"), "set");
}

TEST_F(SnmpAccess, SaveThenShowIsExactAndMissingAttributesTakeDefaults)
{
    // The outer spaces and the capital must survive the trip through the file, so a free text is
    // neither trimmed nor folded.
    const QStringList read1 = With(ReadRow("temp"), 14, " free Text ");
    // The row is disabled, so its empty cells pass OK. They must come back empty and not as
    // defaults.
    const QStringList read2 = {"N", "x", "", "Y", "N", "Y", "", "", "", "", "", "", "", ""};
    const QStringList write1 = WriteRow("set");
    EXPECT_EQ(Open([&] {
                  Fill(Rd(), 1, read1);
                  Fill(Rd(), 2, read2);
                  Fill(Wr(), 1, write1);
                  editor->Btn_OK->Click();
              }),
              mrOk);
    Open([&] {
        // 15 and 10 count column 0 too, so 14 cells of a read row and 9 of a write row are
        // compared.
        EXPECT_EQ(RowOf(Rd(), 1, 15), read1);
        EXPECT_EQ(RowOf(Rd(), 2, 15), read2);
        EXPECT_EQ(RowOf(Wr(), 1, 10), write1);
        // The disabled row 2 has no number, and the empty row 3 after it takes 2.
        EXPECT_EQ(Column0(Rd(), 3), QStringList({"1", "", "2"}));
        platform::SaveScreenshot(*editor, "snmp_read_page");
        editor->PageControl->SetActivePageIndex(1);
        platform::SaveScreenshot(*editor, "snmp_write_page");
        // The active page is kept from one showing to the next, so the first page is restored
        // before the editor is opened again.
        editor->PageControl->SetActivePageIndex(0);
    });

    Write(File_SNMP_Trap, "<SNMP_Trap><SNMP_Trap_Read><row Community_Name=\"c\"/></SNMP_Trap_Read>"
                          "<SNMP_Trap_Write><row Enable=\"N\" Type=\"Int\"/></SNMP_Trap_Write></SNMP_Trap>");
    // A row without "Enable" is unticked, as the image builder and the MIB
    // export, which leave it out, take it.
    Open([&] {
        // The three triggers default to "N" and the Conversion to "None"; the other missing
        // attributes give empty cells.
        EXPECT_EQ(RowOf(Rd(), 1, 15), QStringList({"N", "c", "", "N", "N", "N", "", "", "", "", "", "", "None", ""}));
        // Row 1 has no number because its missing Enable counts as unticked, so the empty row 2
        // takes 1.
        EXPECT_EQ(Column0(Rd(), 2), QStringList({"", "1"}));
        EXPECT_EQ(RowOf(Wr(), 1, 10), QStringList({"N", "", "Int", "", "", "", "", "None", ""}));
        EXPECT_EQ(Column0(Wr(), 2), QStringList({"", "1"}));
    });
}

TEST_F(SnmpAccess, ReadCopyPastedIntoWriteIsRefused)
{
    Open([&] {
        Fill(Rd(), 1, ReadRow("temp"));
        Rd()->FocusCell(2, 1);
        editor->Btn_CopyRow->Click();
        editor->PageControl->SetActivePageIndex(1);
        Wr()->FocusCell(2, 1);
        // The refusal is a message box, and its answer must be queued before Paste is pressed.
        seams->AnswerMessage(mrOk);
        editor->Btn_PasteRow->Click();
        EXPECT_EQ(seams->Messages().last(), "Error!!! Copy a valid row before Paste it");
        // A read row has 14 fields and a write row 9, so the columns do not line up. The refused
        // paste must leave the target row untouched.
        EXPECT_EQ(Wr()->AllCells(2, 1), "");
    });
}

// With real keys in the shown editor, Enter jumping to the next field: a
// name typed on a filled Community Name replaces it, and one Enter in a
// dropped combo list commits the item and jumps; the next key edits the next
// field, not the list left behind.
TEST_F(SnmpAccess, TypedTextReplacesACellAndOneEnterCommitsADroppedListAndJumps)
{
    // The option is global, so it is put back when the test ends. The member saves the old value
    // before the constructor's body sets the new one, and the destructor also runs when a failed
    // ASSERT leaves the test early.
    struct JumpField {
        bool saved = Enable_Jump_Field;
        JumpField() { Enable_Jump_Field = true; }
        ~JumpField() { Enable_Jump_Field = saved; }
    } jump;
    enum Way { Typed, DroppedList };
    // For a list, the number is how many times Down is pressed: one from "12" gives "13", two from
    // "None" give "Float * 10". From "7", the last Start Bit, Down has nowhere to go, and Enter
    // must still commit and jump. "pub-lic" is accepted here because the characters are not
    // checked until OK.
    const struct {
        const char* name;
        int page;
        int col;
        QString cell;
        Way way;
        QString typed;  // typed, or the key count Down in the list
        QString expected;
    } cases[] = {
        {"write Community Name", 1, 2, "public", Typed, "pub-lic", "pub-lic"},
        {"read Community Name", 0, 2, "public", Typed, "private", "private"},
        {"write Description", 1, 7, "set", Typed, "temp2", "temp2"},
        {"write Position", 1, 4, "12", DroppedList, "1", "13"},
        {"write Start Bit, the last item", 1, 5, "7", DroppedList, "1", "7"},
        {"read Type", 0, 3, "Int", DroppedList, "1", "String"},
        {"read Conversion", 0, 13, "None", DroppedList, "2", "Float * 10"},
    };
    // The cases share one showing, so each sets its page and its cells afresh and does not rely on
    // what the case before left.
    Open([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            editor->PageControl->SetActivePageIndex(c.page);
            TExColumnGrid* grid = c.page == 0 ? Rd() : Wr();
            grid->SetAllCells(c.col, 1, c.cell);
            // The next field is emptied as well, since the jump ends there and a key is typed into
            // it.
            grid->SetAllCells(c.col + 1, 1, "");
            const TRect r = grid->CellRect(c.col, 1);
            // The middle of the cell is clicked, in the coordinates of the viewport, which is the
            // widget that receives a table's mouse events.
            testsupport::Click(grid->viewport(), QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
            // On another cell, the keys that follow would test the wrong column, so the test stops
            // here.
            ASSERT_EQ(grid->Col(), c.col);
            ASSERT_FALSE(grid->EditMode()) << "a click selects the cell";
            if (c.way == Typed) {
                testsupport::TypeText(*editor, c.typed);
            } else {
                // F2 opens the cell's editor and Alt+Down then drops its list.
                testsupport::TypeKey(*editor, Qt::Key_F2);
                testsupport::TypeKey(*editor, Qt::Key_Down, Qt::AltModifier);
                // With the list closed, the Down keys would not be moving through it, and the case
                // would no longer test what it is meant to.
                ASSERT_TRUE(grid->EditCombo()->view()->isVisible());
                for (int i = 0; i < c.typed.toInt(); ++i)
                    testsupport::TypeKey(*editor, Qt::Key_Down);
            }
            // One Return has to do both jobs, commit the value and move on; the lines below would
            // show a Return that merely closed the list.
            testsupport::TypeKey(*editor, Qt::Key_Return);
            EXPECT_FALSE(grid->EditMode());
            EXPECT_EQ(grid->AllCells(c.col, 1), c.expected);
            EXPECT_EQ(grid->Col(), c.col + 1) << "Enter jumps to the next field";
            // A key typed now must open the next field's editor. Escape then drops that edit, and
            // the field just left must still hold its value; a list that kept the keyboard would
            // have changed it.
            testsupport::TypeText(*editor, "1");
            testsupport::TypeKey(*editor, Qt::Key_Escape);
            EXPECT_EQ(grid->AllCells(c.col, 1), c.expected) << "the next key edits the next field";
        }
    });
}

TEST_F(SnmpAccess, TheLastPageStaysActiveFromOneShowingToTheNext)
{
    EXPECT_EQ(editor->PageControl->ActivePageIndex(), 0);
    // The same editor object is shown twice and no file carries the page, so the index is kept by
    // the window itself.
    Open([&] { editor->PageControl->SetActivePageIndex(1); });
    Open([&] { EXPECT_EQ(editor->PageControl->ActivePageIndex(), 1); });
}

TEST_F(SnmpAccess, TextsComeFromTheirBlock)
{
    // These texts are read without opening the editor, so they are in place once it has been
    // created.
    EXPECT_EQ(editor->Caption(), "Set SNMP Trap Access");
    EXPECT_EQ(editor->Sheets[1]->Caption(), "SNMP Write");
    EXPECT_EQ(Rd()->Columns()->Items(13)->Header(), "Conversion");
    EXPECT_EQ(Rd()->Columns()->Items(2)->EditLength(), 15);
    EXPECT_EQ(Wr()->Columns()->Items(7)->EditLength(), 15);
    EXPECT_EQ(Rd()->Columns()->Items(2)->Editor(), edComboEdit);
    EXPECT_EQ(Rd()->Columns()->Items(13)->ComboItems()->Count(), 11);
    QString hint;
    // The text comes back through the last argument; the 0 is the header row and the 13 the
    // column.
    editor->GridHint(Rd(), 0, 13, hint);
    EXPECT_EQ(hint, "Select the Data Conversion from Float to Int");
    EXPECT_FALSE(Rd()->OnClickCell);
}

// A value typed, or picked in a list, and left by a click on OK while its
// editor is still open is the value saved.
TEST_F(SnmpAccess, AValueLeftOpenByAClickOnOkIsSaved)
{
    // The two ways of entering a value use different editors: a text still being typed, and an
    // item chosen in a list that has not closed.
    const struct {
        const char* name;
        bool typed;
        int col;
        QString value;
        const char* attribute;
    } cases[] = {
        {"Description typed", true, 11, "temp7", "Description"},
        {"Type picked in its list", false, 3, "String", "Type"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CreateEditor();  // a window of its own for each case, shown and active as for a person
        const TModalResult result = Open([&] {
            // The second case opens with the file saved by the first, so row 1 is filled again
            // before the one cell is edited.
            Fill(Rd(), 1, ReadRow("s"));
            if (c.typed)
                testsupport::TypeKeepingEditorOpen(Rd(), c.col, 1, c.value);
            else
                testsupport::TakeNextItemKeepingListOpen(Rd(), c.col, 1);
            // A mouse click on the button is used here and not Btn_OK->Click() as in the other
            // tests, because the open editor has to give up its value the way it does for a
            // person.
            testsupport::Click(editor->Btn_OK);
        });
        EXPECT_EQ(result, mrOk);
        platform::XmlDocument doc;
        ASSERT_TRUE(doc.LoadFile(File_SNMP_Trap));
        const platform::XmlElement row = doc.Root().Child("SNMP_Trap_Read").Children().value(0);
        // The value is checked in the file, since a cell could look right while the save had taken
        // the older text.
        EXPECT_EQ(row.Attribute(c.attribute), c.value);
    }
}

} // namespace
