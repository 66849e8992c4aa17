// The CANopen PDO tables: every check with its exact message, the rows a
// Dimension leaves unchecked, and the written cells.

#include "app/tables/fieldbus/canopen/USet_PDO_Access.h"
#include "app/tables/fieldbus/canopen/USet_PDO_AccessChecks.h"
#include "platform/ui/panels/Label.h"
#include "tests/app/tables/fieldbus/canopen/CANopenEditorFixture.h"

namespace {

// Rows from column 1 that pass: COB-ID, Dimension, Add B1 .. B8, then
// TimeOut and Mnemonic, or Send Time, On Change and Mnemonic.
QStringList Receive()
{
    // The last address and the TimeOut stand at their upper limits, 1499 and 65535, so every case
    // that passes also shows that these are allowed.
    return {"0x201", "8", "0", "1", "2", "3", "4", "5", "6", "1499", "65535", "rx"};
}

QStringList Transmit()
{
    // One cell longer than a receive row: Send Time and On Change take the place of TimeOut, so
    // the Mnemonic is in column 13 and not 12.
    return {"0x181", "8", "0", "1", "2", "3", "4", "5", "6", "1499", "0", "Y", "tx"};
}

// The tests fill both tables through PressOK, which takes the receive rows, the transmit rows and
// whether a fault is expected, and compare the messages it returns. Those that need more control
// work on `editor` and `seams` themselves.
class PDOAccess : public CANopenEditorTest<TFSet_PDO_Access> {
protected:
    void SetUp() override { Start(File_PDO_CANopen, "PDO_CANopen.xml"); }
};

// One row changed in some cells (data columns from 1); the row stands at
// `row`, below rows that pass.
TEST_F(PDOAccess, EveryCheckWithItsMessage)
{
    const QString rx = "Error row 1!! [Receive PDO] ";
    const QString tx = "Error row 1!! [Transmit PDO] ";
    // Columns 3 to 10 are the address bytes 1 to 8. A Dimension of 2 therefore leaves columns 5 to
    // 10 unread, while an empty column 4 is still a fault. The cases with both a wrong Dimension
    // and a "bad" address show that the Dimension is reported first. "7FF" without a prefix isn't
    // taken as hexadecimal.
    const struct Case {
        bool transmit;
        int row;
        QList<QPair<int, QString>> cells;
        QString message; // empty: the row passes
    } cases[] = {
        {false, 1, {{1, "0x7FF"}}, {}},
        {false, 1, {{1, "$7FF"}}, {}},
        {false, 1, {{1, "x7FF"}}, {}},
        {false, 1, {{1, "0"}}, {}},
        {false, 1, {{1, "7FF"}}, rx + "COB-ID must be between 0x000 and 0x7FF"},
        {false, 1, {{1, "0x800"}}, rx + "COB-ID must be between 0x000 and 0x7FF"},
        {false, 1, {{1, "-1"}}, rx + "COB-ID must be between 0x000 and 0x7FF"},
        {false, 1, {{2, "0"}, {3, "bad"}}, rx + "Dimension must be between 1 and 8"},
        {false, 1, {{2, "9"}, {3, "bad"}}, rx + "Dimension must be between 1 and 8"},
        {false, 1, {{2, "2"}, {5, ""}, {6, ""}, {7, ""}, {8, ""}, {9, ""}, {10, ""}}, {}},
        {false, 1, {{2, "2"}, {4, ""}}, rx + "Address Byte2 must be between 0 and 1499"},
        {false, 3, {{3, "1500"}}, "Error row 3!! [Receive PDO] Address Byte1 must be between 0 and 1499"},
        {false, 1, {{10, "-1"}}, rx + "Address Byte8 must be between 0 and 1499"},
        {false, 1, {{11, "0"}}, {}},
        {false, 1, {{11, "65536"}}, rx + "TimeOut must be between 0 and 65535"},
        // a blank after the number is taken as one before it
        {false, 1, {{11, "1000 "}}, {}},
        {false, 1, {{11, "1000x"}}, rx + "TimeOut must be between 0 and 65535"},
        {true, 1, {{1, "0x800"}}, tx + "COB-ID must be between 0x000 and 0x7FF"},
        {true, 1, {{2, "0"}, {3, "bad"}}, tx + "Dimension must be between 1 and 8"},
        {true, 1, {{10, "1500"}}, tx + "Address Byte8 must be between 0 and 1499"},
        {true, 2, {{4, "x"}}, "Error row 2!! [Transmit PDO] Address Byte2 must be between 0 and 1499"},
        {true, 1, {{11, "100000000"}}, {}},
        {true, 1, {{11, "100000001"}}, tx + "Send Time must be between 0 and 100000000"},
        {true, 1, {{12, ""}, {13, ""}}, {}},
    };
    for (const Case& c : cases) {
        QStringList row = c.transmit ? Transmit() : Receive();
        // Columns count from 1 and the list from 0, so column 11, the TimeOut of a receive row, is
        // row[10].
        for (const auto& [column, text] : c.cells)
            row[column - 1] = text;
        SCOPED_TRACE(row.join('|').toStdString());
        QList<QStringList> table;
        // With c.row at 3, two passing rows go in first, and the message has to name row 3.
        for (int r = 1; r < c.row; ++r)
            table << (c.transmit ? Transmit() : Receive());
        table << row;
        // The other table gets one row that passes, so a message can come only from the row under
        // test.
        const QStringList shown = c.transmit ? PressOK({Receive()}, table, !c.message.isEmpty())
                                             : PressOK(table, {Transmit()}, !c.message.isEmpty());
        // Comparing the whole list also makes sure that a fault gives one message and no second
        // one.
        EXPECT_EQ(shown, c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
}

TEST_F(PDOAccess, ReceiveFaultsComeFirstAndRowsEndAtTheFirstEmptyCobId)
{
    QStringList badRx = Receive();
    // Index 10 is the TimeOut, one above its limit of 65535. The transmit row below is faulty too,
    // but only the receive message may appear.
    badRx[10] = "65536";
    QStringList badTx = Transmit();
    badTx[0] = "0x800";
    EXPECT_EQ(PressOK({badRx}, {badTx}, true),
              QStringList{"Error row 1!! [Receive PDO] TimeOut must be between 0 and 65535"});
    // a blank COB-ID ends the table: the faulty row below it is not checked
    QStringList blank = Receive();
    // Blanks alone count as an empty COB-ID, so row 2 ends the table even though its other cells
    // are filled.
    blank[0] = "  ";
    EXPECT_EQ(Open([&] {
                  Fill(editor->sga(), 1, Receive());
                  Fill(editor->sga(), 2, blank);
                  Fill(editor->sga(), 3, badRx);
                  seams->AnswerMessage(mrYes); // the rows below are not saved
                  editor->Btn_OK->Click();
              }),
              mrOk);
    // The question names row 2, where the table ended. It is the last message, so no fault was
    // reported for row 3.
    EXPECT_EQ(seams->Messages().last(), RowsBelowQuestion(2, "COB-ID"));
    // Only row 1 is saved; the blank row and the one below it are left out of the file.
    EXPECT_EQ(Read(File_PDO_CANopen).count("<row "), 1);
}

// Texts are written as they stand; a box typed empty is written unticked, "N".
TEST_F(PDOAccess, CellsAreWrittenAsTheyStand)
{
    QStringList tx = Transmit();
    // On Change is emptied here and comes out as "N".
    tx[11] = "";
    tx[1] = "2";
    // This is address byte 3, beyond the Dimension of 2, so it passes unchecked and is still
    // written, as are the bytes after it.
    tx[4] = "anything";
    QStringList rx = Receive();
    // The leading blank is accepted by the check and has to be kept in the file.
    rx[0] = " x1F";
    EXPECT_EQ(PressOK({rx}, {tx}, false), QStringList());
    EXPECT_EQ(Read(File_PDO_CANopen).toStdString(),
              "<PDO_CANopen><Receive_PDO><row COB-ID=\" x1F\" Dimension=\"8\" Address_B1=\"0\" Address_B2=\"1\" "
              "Address_B3=\"2\" Address_B4=\"3\" Address_B5=\"4\" Address_B6=\"5\" Address_B7=\"6\" "
              "Address_B8=\"1499\" TimeOut=\"65535\" Mnemonic=\"rx\"/></Receive_PDO><Transmit_PDO><row "
              "COB-ID=\"0x181\" Dimension=\"2\" Address_B1=\"0\" Address_B2=\"1\" Address_B3=\"anything\" "
              "Address_B4=\"3\" Address_B5=\"4\" Address_B6=\"5\" Address_B7=\"6\" Address_B8=\"1499\" "
              "Send_Time=\"0\" On_Change=\"N\" Mnemonic=\"tx\"/></Transmit_PDO></PDO_CANopen>"
              "<!--SW_VERSION = 1.000-->");
}

TEST(PDOChecks, OnlyTheAddressesOfTheDimensionAreRead)
{
    for (const bool transmit : {false, true}) {
        // The leading "1" fills column 0, the row number, so an index into `cells` is the column
        // number: 2 is the Dimension and 2 + k is address byte k.
        const QStringList row = QStringList{"1"} + (transmit ? Transmit() : Receive());
        for (int dimension = 1; dimension <= 8; ++dimension) {
            SCOPED_TRACE(dimension);
            QStringList cells = row;
            cells[2] = QString::number(dimension);
            // Makes each address after the Dimension unreadable; with a Dimension of 8 there is
            // none and the loop does nothing.
            for (int k = dimension + 1; k <= 8; ++k)
                cells[2 + k] = "junk";
            EXPECT_EQ(PDO_Row_Fault(cells, transmit, 1499), TRowFault{});
            cells[2 + dimension] = "1500";
            // The text number is a base plus the number of the faulty byte: with a Dimension of 2
            // it is 3572 for a receive row and 3583 for a transmit row.
            EXPECT_EQ(PDO_Row_Fault(cells, transmit, 1499), (TRowFault{(transmit ? 3581 : 3570) + dimension, 1499}));
            // the bound is the caller's
            cells[2 + dimension] = "99";
            // 99 would pass with the 1499 used above, so the fault shows that the limit comes from
            // the argument.
            EXPECT_EQ(PDO_Row_Fault(cells, transmit, 98).bound, 98);
        }
    }
}

TEST_F(PDOAccess, WindowTablesAndTexts)
{
    EXPECT_EQ(editor->ClientWidth(), 798);
    EXPECT_EQ(editor->ClientHeight(), 337);
    EXPECT_EQ(editor->Caption(), "Set PDO Access");
    EXPECT_EQ(editor->L_SW_Desc->Caption(), "Set PDO Access");
    EXPECT_EQ(editor->Sheets[0]->Name(), "TS_Receive_PDO");
    EXPECT_EQ(editor->Sheets[1]->Caption(), "Transmit PDO");
    EXPECT_EQ(editor->sga()->Name(), "sga");
    // The row number column plus the 12 cells of a receive row; the transmit table has 13 cells
    // and so 14 columns.
    EXPECT_EQ(editor->sga()->ColCount(), 13);
    EXPECT_EQ(editor->sgb()->ColCount(), 14);
    // The header row plus 30 rows for PDOs.
    EXPECT_EQ(editor->sga()->RowCount(), 31);
    EXPECT_EQ(editor->sgb()->RowHeights(30), 21);
    EXPECT_EQ(editor->sga()->RowHeights(0), 21);
    EXPECT_EQ(editor->sgb()->Columns()->Items(12)->Header(), "On Change");
    EXPECT_EQ(editor->sgb()->Columns()->Items(12)->Editor(), edDataCheckBox);
    EXPECT_EQ(editor->sga()->Columns()->Items(12)->Width(), 173);
    EXPECT_EQ(editor->Btn_OK->Hint(), "Confirm and save the CANopen PDOs List");
    editor->PageControl->SetActivePageIndex(1);
    QString hint;
    // Column 10 is address byte 8, since byte 1 stands in column 3.
    editor->GridHint(editor->sgb(), 0, 10, hint);
    EXPECT_EQ(hint, "Insert the position of array where place in byte 8 of CANopen PDO frame");
    editor->PageControl->SetActivePageIndex(0);
    editor->GridHint(editor->sga(), 0, 11, hint);
    EXPECT_EQ(hint, "Insert the TimeOut in milliseconds of data for each CANopen PDO frames, insert 0 do disable the function");
}

} // namespace
