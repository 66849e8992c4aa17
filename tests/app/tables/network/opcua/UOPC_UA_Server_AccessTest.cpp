// The OPC UA server variables: the Length cell that follows the type, the
// position rule, the file with its section, and the row buttons on the
// plain string grid.

#include "app/tables/network/opcua/UOPC_UA_Server_Access.h"
#include "grid/cells/editors/GridEditors.h"
#include "grid/engine/ExGrid.h"
#include "tests/app/tables/common/ListCellActs.h"
#include "tests/app/tables/common/TableEditorFixture.h"
#include "tests/support/KeyPresses.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>

namespace {

// Most tests show the editor through `Open`, act on its grid inside the callback and then check
// cells, messages or the saved file. Column 1 holds the tick, and from column 2 on come Type,
// Position, Length, Name and R/W. The Type decides the Length and whether the Length cell is
// locked, and the lock lives in the cell's properties, apart from its text. So a row set up with
// `SetRow` has texts but no lock of its own, while `Pick` goes through the combo list and sets off
// what a choice by the user does.
class OpcUaServer : public TableEditorTest<TFOPC_UA_Server_Access> {
protected:
    void SetUp() override
    {
        // Only the file's name is set here; a test that wants content writes it before `Open`, and
        // the others start from an empty grid.
        StartProject();
        File_OPC_UA_Server = Path_Project + "/OPC_UA_Server.xml";
        CreateEditor();
    }

    TExStringGrid* Grid() const { return editor->ESG(); }
    bool Locked(int row) const
    {
        // A cell that was never given properties counts as unlocked.
        return Grid()->HasCellProperties(4, row) && Grid()->CellProperties(4, row)->ReadOnly();
    }
    // The texts go into the columns from 2 on, and a short list leaves the rest alone: {"Int16",
    // "0"} fills Type and Position and does not touch Length.
    void SetRow(int row, bool enabled, const QStringList& cells)
    {
        Grid()->SetCheckBoxState(1, row, enabled);
        for (int c = 0; c < cells.size(); ++c)
            Grid()->SetAllCells(c + 2, row, cells[c]);
    }
    // Opens the cell's combo list with F2 and picks the item in the dropped
    // list as the list takes a pick.
    void Pick(int col, int row, const QString& item)
    {
        // The keys below go to widgets that need the focus, and Qt gives focus only inside the
        // active window.
        QApplication::setActiveWindow(editor.get());
        Grid()->FocusCell(col, row);
        Grid()->setFocus();
        QTest::keyClick(Grid(), Qt::Key_F2);
        TGridCombo* combo = Grid()->EditCombo();
        ASSERT_TRUE(combo->isVisible());
        // Looked up by text, so a test does not depend on the order of the list; an item that is
        // not there fails here, before the list is dropped.
        const int index = combo->Items().IndexOf(item);
        ASSERT_GE(index, 0) << item.toStdString();
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        list->setCurrentIndex(list->model()->index(index, 0));
        QTest::keyClick(list, Qt::Key_Return);
        QApplication::processEvents();
        // The first Return took the item in the dropped list; this one goes to the combo itself
        // and finishes the edit of the cell.
        QTest::keyClick(combo, Qt::Key_Return);
        QApplication::processEvents();
    }
};

TEST_F(OpcUaServer, WithoutAFileOkWritesRootCommentAndAnEmptySection)
{
    EXPECT_EQ(editor->ClientWidth(), 1200);
    EXPECT_EQ(editor->Btn_OK->Hint(), "Confirm and save the OPC UA Server Variables List");
    EXPECT_EQ(Open([&] {
                  // 250 variable rows and the heading.
                  EXPECT_EQ(Grid()->RowCount(), 251);
                  EXPECT_EQ(Grid()->Cells(6, 0), "R/W");
                  // Starts false, so the tick found on the last row must come from the grid.
                  bool state = false;
                  EXPECT_TRUE(Grid()->GetCheckBoxState(1, 250, state));
                  EXPECT_TRUE(state);
                  editor->Btn_OK->Click();
              }),
              mrOk);
    // All rows are ticked by default, yet none is written: a row without a Type does not reach the
    // file.
    EXPECT_EQ(Read(File_OPC_UA_Server).toStdString(),
              "<OPC_UA_Server><OPC_UA_Server_Variables/></OPC_UA_Server><!--SW_VERSION = 1.000-->");
}

TEST_F(OpcUaServer, APickedTypeSetsItsLengthAndLockAndTheReadWriteDefault)
{
    Open([&] {
        editor->activateWindow();
        // The R/W cell is still empty here, so the choice fills it as well; after "Read Only" is
        // picked below, the next Type must leave it alone.
        Pick(2, 1, "Double");
        EXPECT_EQ(Grid()->Cells(2, 1), "Double");
        EXPECT_EQ(Grid()->Cells(4, 1), "8");
        EXPECT_TRUE(Locked(1));
        EXPECT_EQ(Grid()->Cells(6, 1), "Read/Write");
        Pick(6, 1, "Read Only");
        EXPECT_EQ(Grid()->Cells(6, 1), "Read Only");
        // From a locked type to a free one: the 8 gives way to the String default of 10 and the
        // cell opens for typing.
        Pick(2, 1, "String");
        EXPECT_EQ(Grid()->Cells(4, 1), "10");
        EXPECT_FALSE(Locked(1));
        EXPECT_EQ(Grid()->Cells(6, 1), "Read Only") << "a chosen access stays";
    });
}

// The list opened on an empty row shows its first type; Esc chooses none,
// so neither the Length nor the R/W cell may change.
TEST_F(OpcUaServer, LeavingTheTypeListWithEscChangesNothing)
{
    Open([&] {
        QApplication::setActiveWindow(editor.get());
        Grid()->FocusCell(2, 3);
        Grid()->setFocus();
        QTest::keyClick(Grid(), Qt::Key_F2);
        TGridCombo* combo = Grid()->EditCombo();
        ASSERT_TRUE(combo->isVisible());
        // Alt+Down drops the list. It then takes two Escapes: the first goes to the dropped list,
        // the second to the combo and ends the edit.
        QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
        QApplication::processEvents();
        QTest::keyClick(combo->view(), Qt::Key_Escape);
        QApplication::processEvents();
        QTest::keyClick(combo, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(combo->isVisible());
        for (int c = 2; c <= 7; ++c)
            EXPECT_EQ(Grid()->Cells(c, 3), "") << c;
        EXPECT_FALSE(Locked(3));
        // A type chosen afterwards still sets both.
        Pick(2, 3, "Int32");
        EXPECT_EQ(Grid()->Cells(4, 3), "4");
        EXPECT_EQ(Grid()->Cells(6, 3), "Read/Write");
    });
}

// Esc after browsing the types keeps the row's type and the Length the user
// gave it, also where the browsing came back to the row's own type.
TEST_F(OpcUaServer, EscAfterBrowsingTheTypesKeepsTheLength)
{
    // The row starts as String with a Length of 32, not the default of 10. In "Down, Up" the
    // browsing ends on String again, so comparing types alone would not show a Length that had
    // been reset to 10 on the way.
    const struct {
        const char* name;
        QList<int> keys;
    } cases[] = {
        {"Down, Up", {Qt::Key_Down, Qt::Key_Up}},
        {"Down", {Qt::Key_Down}},
        {"B", {Qt::Key_B}},
    };
    Open([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // All cases share one showing, so the row is put back before each.
            SetRow(1, true, {"String", "0", "32", "v"});
            QApplication::setActiveWindow(editor.get());
            Grid()->FocusCell(2, 1);
            Grid()->setFocus();
            QTest::keyClick(Grid(), Qt::Key_F2);
            TGridCombo* combo = Grid()->EditCombo();
            ASSERT_TRUE(combo->isVisible());
            for (const int key : c.keys)
                QTest::keyClick(combo, Qt::Key(key));
            // The list was never dropped, so a single Escape ends the edit.
            QTest::keyClick(combo, Qt::Key_Escape);
            QApplication::processEvents();
            EXPECT_FALSE(combo->isVisible());
            EXPECT_EQ(Grid()->Cells(2, 1), "String");
            EXPECT_EQ(Grid()->Cells(4, 1), "32");
        }
    });
}

// What a type chosen in the list sets in its row (the Length and its lock)
// is set at the choice, before the next key: the Length typed right after
// the type is the row's, however the keys arrive.
TEST_F(OpcUaServer, TheLengthTypedAfterTheTypeIsKeptHoweverTheKeysArrive)
{
    // The deliveries are timed by this clock, which the test moves on by itself, so the outcome
    // does not hang on the speed of the machine.
    testsupport::TestClock clock;
    const struct {
        const char* name;
        QStringList cells;  // Type, Position, Length, Name
    } rows[] = {{"empty row", {"", "", "", ""}},
                 {"Int32 row", {"Int32", "0", "4", "v"}},
                 {"String row", {"String", "0", "20", "v"}}};
    // "Str", Tab, "12", Tab, "32", Enter must leave 32 in the row, not the 10 that String brings.
    // In the second line the locked Length keeps the 8 of Double, and the line types nothing for
    // it.
    const struct {
        QString keys;
        QString type, position, length;
        bool locked;
    } lines[] = {{"Str\t12\t32\n", "String", "12", "32", false}, {"Dou\t5\n", "Double", "5", "8", true}};
    for (const auto& row : rows)
        for (const auto& line : lines)
            for (const auto& d : testsupport::lineDeliveries) {
                SCOPED_TRACE(testing::Message() << row.name << ", " << line.type.toStdString() << ", " << d.name);
                // The person pauses between two tries.
                clock.ms += 1000;
                ASSERT_EQ(Open([&] {
                              SetRow(1, true, row.cells);
                              // `SetRow` writes texts only, so the lock that belongs to the
                              // starting type is added here. The Int32 row thus starts locked, and
                              // choosing String has to open the cell before the typed 32 arrives.
                              if (!row.cells[0].isEmpty())
                                  Grid()->CellProperties(4, 1)->SetReadOnly(!OPC_UA_Server_Type_Length(row.cells[0]).editable);
                              QApplication::setActiveWindow(editor.get());
                              Grid()->FocusCell(2, 1);
                              Grid()->setFocus();
                              QApplication::processEvents();
                              testsupport::TypeLine(*editor, line.keys, d.delivery, clock);
                              EXPECT_EQ(Grid()->Cells(2, 1), line.type);
                              EXPECT_EQ(Grid()->Cells(3, 1), line.position);
                              EXPECT_EQ(Grid()->Cells(4, 1), line.length);
                              EXPECT_EQ(Locked(1), line.locked);
                              editor->Btn_OK->Click();
                          }),
                          mrOk);
                // The file is checked besides the cells, since a late reaction to the choice could
                // still change the row between the last key and the save. Positions 12 and 5 lie
                // within the limits, so OK goes through.
                const QString saved = Read(File_OPC_UA_Server);
                EXPECT_TRUE(saved.contains(QStringLiteral("Type=\"%1\"").arg(line.type))) << saved.toStdString();
                EXPECT_TRUE(saved.contains(QStringLiteral("Length=\"%1\"").arg(line.length))) << saved.toStdString();
            }
}

// Esc after a type was chosen puts back the row's Length and its lock.
TEST_F(OpcUaServer, EscAfterAChoiceGivesTheRowItsLengthAndLockBack)
{
    Open([&] {
        // Both keys change the type without dropping the list: Up steps to a neighbour, and D goes
        // to Double.
        for (const int key : {int(Qt::Key_Up), int(Qt::Key_D)}) {
            SCOPED_TRACE(key);
            SetRow(1, true, {"Int32", "0", "4", "v"});
            // The lock an Int32 row has; without it the last check could not tell a lock given
            // back from one that was never there.
            Grid()->CellProperties(4, 1)->SetReadOnly(true);
            QApplication::setActiveWindow(editor.get());
            Grid()->FocusCell(2, 1);
            Grid()->setFocus();
            QTest::keyClick(Grid(), Qt::Key_F2);
            TGridCombo* combo = Grid()->EditCombo();
            ASSERT_TRUE(combo->isVisible());
            QTest::keyClick(combo, Qt::Key(key));
            // Only "not 4" is asked, because the two keys end on different types; D, for one,
            // gives 8.
            EXPECT_NE(Grid()->Cells(4, 1), "4") << "the choice sets the Length at once";
            QTest::keyClick(combo, Qt::Key_Escape);
            QApplication::processEvents();
            // Type, Length and lock have to come back together, as the choice had already changed
            // the row before Escape.
            EXPECT_EQ(Grid()->Cells(2, 1), "Int32");
            EXPECT_EQ(Grid()->Cells(4, 1), "4");
            EXPECT_TRUE(Locked(1));
        }
    });
}

TEST_F(OpcUaServer, VarSetLengthFollowsTheTypeTable)
{
    // The last two cases are no known types: names are matched with their case, so "double" is not
    // Double. For these the Length of 7 and the lock stay as they were, while an empty R/W cell is
    // still filled.
    const struct {
        const char* type;
        const char* length;
        bool locked;
    } cases[] = {{"Boolean", "1", true}, {"Signed Byte", "1", true}, {"Byte", "1", true},  {"Int16", "2", true},
                 {"UInt16", "2", true},  {"Int32", "4", true},       {"UInt32", "4", true}, {"Float", "4", true},
                 {"Int64", "8", true},   {"UInt64", "8", true},      {"Double", "8", true}, {"String", "10", false},
                 {"ByteString", "10", false}, {"double", "7", true}, {"", "7", true}};
    for (const auto& c : cases) {
        // 7 is the length of no type, so a cell that was not written shows up. The lock is set
        // beforehand, so String and ByteString have to clear it.
        Grid()->SetAllCells(4, 1, "7");
        Grid()->SetAllCells(6, 1, "");
        Grid()->CellProperties(4, 1)->SetReadOnly(true);
        editor->VarSetLength(c.type, 1);
        EXPECT_EQ(Grid()->Cells(4, 1), c.length) << c.type;
        EXPECT_EQ(Locked(1), c.locked) << c.type;
        EXPECT_EQ(Grid()->Cells(6, 1), "Read/Write") << c.type;
    }
}

TEST_F(OpcUaServer, LoadedRowsKeepTheirLengthAndTakeTheLock)
{
    // The Double row carries a Length of 5, where picking Double would write 8. Loading takes the
    // number from the file and derives only the lock from the type.
    Write(File_OPC_UA_Server, "<OPC_UA_Server><OPC_UA_Server_Variables>"
                              "<row Enable=\"Y\" Type=\"String\" Position=\"0\" Length=\"32\" Name=\"a\"/>"
                              "<row Type=\"Double\" Position=\"1\" Length=\"5\" ReadWrite=\"Read Only\"/>"
                              "</OPC_UA_Server_Variables></OPC_UA_Server>");
    Open([&] {
        EXPECT_EQ(Grid()->Cells(4, 1), "32");
        EXPECT_FALSE(Locked(1));
        EXPECT_EQ(Grid()->Cells(6, 1), "") << "a missing ReadWrite loads empty";
        EXPECT_EQ(Grid()->Cells(4, 2), "5");
        EXPECT_TRUE(Locked(2));
        EXPECT_EQ(Grid()->Cells(6, 2), "Read Only");
        bool state = false;
        Grid()->GetCheckBoxState(1, 2, state);
        EXPECT_TRUE(state) << "a missing Enable is ticked";
        // Row 3 lies below the loaded rows and has no type, so nothing locks it.
        EXPECT_FALSE(Locked(3));
    });
}

TEST_F(OpcUaServer, OnlyThePositionOfEnabledTypedRowsIsChecked)
{
    // The limits are tried from both sides: 0 and 1999 pass, -1 and 2000 do not. Blanks around a
    // number are accepted, but "x10" and "$10" are not read as numbers. A Type of one blank counts
    // as empty, so its 5000 raises the question about the row and no position error.
    const struct {
        bool enabled;
        QStringList cells;
        QString fault;
    } cases[] = {
        {true, {"Int16", "0"}, ""},
        {true, {"Int16", "1999"}, ""},
        {true, {"Int16", "2000"}, "Error row 1!! Position Must be Between 0 and 1999"},
        {true, {"Int16", "-1"}, "Error row 1!! Position Must be Between 0 and 1999"},
        {true, {"Int16", ""}, "Error row 1!! Position Must be Between 0 and 1999"},
        {true, {"Int16", "x10"}, "Error row 1!! Position Must be Between 0 and 1999"},
        {true, {"Int16", "$10"}, "Error row 1!! Position Must be Between 0 and 1999"},
        {true, {"Int16", " 10 "}, ""},
        {false, {"Int16", "5000"}, ""},
        // not checked, and not written: OK asks before it is lost
        {true, {" ", "5000"}, RowsBelowQuestion(1, "Type")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cells.join(',').toStdString());
        // The case before may have saved its row; without the file each case starts from an empty
        // grid.
        QFile::remove(File_OPC_UA_Server);
        // The messages pile up over the cases, so only those from this index on belong to the
        // current one.
        const int before = int(seams->Messages().size());
        // The closing question mark tells the two kinds of message apart: a question is answered
        // Yes and the save goes on, an error is only acknowledged.
        const bool question = c.fault.endsWith('?');
        const TModalResult result = Open([&] {
            SetRow(1, c.enabled, c.cells);
            if (!c.fault.isEmpty())
                seams->AnswerMessage(question ? mrYes : mrOk);
            editor->Btn_OK->Click();
        });
        // After an error the window stays open instead of closing with OK, and `Open` then comes
        // back with mrCancel.
        EXPECT_EQ(result, !c.fault.isEmpty() && !question ? mrCancel : mrOk);
        EXPECT_EQ(seams->Messages().mid(before), !c.fault.isEmpty() ? QStringList{c.fault} : QStringList{});
    }
}

TEST_F(OpcUaServer, TheCheckGoesOnBelowAnEmptyType)
{
    Open([&] {
        SetRow(1, true, {"Int16", "0"});
        // Row 2 stays without a type. A check that stopped at the first such row would let the
        // 2000 below it through.
        SetRow(3, true, {"Int16", "2000"});
        seams->AnswerMessage(mrOk);
        editor->Btn_OK->Click();
        // Looked at after the click, while still inside the showing: the refused OK has not closed
        // the window.
        EXPECT_TRUE(editor->IsModalShowing());
    });
    EXPECT_EQ(seams->Messages(), QStringList{"Error row 3!! Position Must be Between 0 and 1999"});
}

TEST_F(OpcUaServer, AFixtureIsWrittenBackByteForByte)
{
    const QString fixture = Read(CONFIGURATOR_FIXTURES "/tables/OPC_UA_Server.xml");
    // Without this a fixture that could not be read would show up only as a puzzling difference at
    // the end.
    ASSERT_FALSE(fixture.isEmpty());
    Write(File_OPC_UA_Server, fixture);
    EXPECT_EQ(Open([&] {
                  // Shows that the rows were loaded before OK writes them; the comparison below
                  // then also covers each Length, which has to be saved as read.
                  EXPECT_EQ(Grid()->Cells(4, 2), "5");
                  editor->Btn_OK->Click();
              }),
              mrOk);
    EXPECT_EQ(Read(File_OPC_UA_Server).toStdString(), fixture.toStdString());
}

TEST_F(OpcUaServer, PasteKeepsTheLengthAndRelocksDeleteAsksTheFormattedQuestion)
{
    Open([&] {
        // A Double with a Length of 5 and an empty R/W cell. The pasted row must keep the 5, where
        // a fresh choice would give 8, but gains the lock and the Read/Write default.
        SetRow(1, true, {"Double", "0", "5", "a", ""});
        Grid()->FocusCell(2, 1);
        editor->Btn_CopyRow->Click();
        Grid()->FocusCell(2, 3);
        editor->Btn_PasteRow->Click();
        EXPECT_EQ(Grid()->Cells(4, 3), "5");
        EXPECT_TRUE(Locked(3));
        EXPECT_EQ(Grid()->Cells(6, 3), "Read/Write");
        Grid()->FocusCell(2, 1);
        seams->AnswerMessage(mrYes);
        editor->Btn_DelRow->Click();
        EXPECT_EQ(seams->Messages().last(), "Are you sure to delete the Row number 1");
        // Row 2 was empty, and after row 1 is deleted the copy from row 3 stands there. Its lock
        // must come along, and row 3 must be left without one.
        EXPECT_EQ(Grid()->Cells(2, 2), "Double");
        EXPECT_TRUE(Locked(2)) << "the lock moved up with its row";
        EXPECT_FALSE(Locked(3));
        Grid()->FocusCell(2, 3);
        // The number in the question follows the focused row, also when the answer is No.
        seams->AnswerMessage(mrNo);
        editor->Btn_DelRow->Click();
        EXPECT_EQ(seams->Messages().last(), "Are you sure to delete the Row number 3");
    });
}

TEST_F(OpcUaServer, ALockLeftFromTheLastShowingIsGone)
{
    Open([&] {
        SetRow(1, true, {"Double", "0"});
        // Sets the lock as a choice in the list would, since `SetRow` does not. The showing ends
        // without OK, so no row is saved, but the same editor and its grid serve the next showing,
        // which has to clear the lock itself.
        editor->VarSetLength("Double", 1);
    });
    Open([&] { EXPECT_FALSE(Locked(1)); });
}

} // namespace
