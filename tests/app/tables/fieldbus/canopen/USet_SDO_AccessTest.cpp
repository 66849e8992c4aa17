// The CANopen SDO client and server tables: every check with its exact
// message, the addresses the N Byte asks for, and the server's refusal of
// an Index and SubIndex used twice.

#include "app/tables/fieldbus/canopen/USet_SDO_Client_Access.h"
#include "app/tables/fieldbus/canopen/USet_SDO_Server_Access.h"
#include "app/tables/fieldbus/canopen/USet_SDO_Server_AccessChecks.h"
#include "tests/app/tables/fieldbus/canopen/CANopenEditorFixture.h"

namespace {

// Rows from column 1 that pass. Client: ID Device, Index, SubIndex, N Byte,
// Poll Time, (write: On Change,) Add Byte1 .. 4, Mnemonic.
QStringList ClientRead()
{
    // Poll Time is at 1, the lowest a read row allows, and N Byte is 4, so all four addresses are
    // checked.
    return {"5", "0x6000", "1", "4", "1", "0", "1", "2", "1499", "r"};
}

QStringList ClientWrite()
{
    // The first three cells are at their upper limits, and Poll Time is 0, which a write row
    // allows and a read row doesn't. On Change sits in column 6 and moves each address one column
    // to the right of its place in a read row.
    return {"127", "0xFFFF", "255", "4", "0", "Y", "0", "1", "2", "1499", "w"};
}

// Server: Index, SubIndex, N Byte, Add Byte1 .. 4, Mnemonic.
QStringList Server(const QString& index = "0x2000", const QString& sub = "1")
{
    // N Byte is 4 so that all four addresses are checked; the last one is at its limit, 1499.
    return {index, sub, "4", "0", "1", "2", "1499", "s"};
}

// One changed row for RunCases: `write` picks the table it goes into, and the cells are laid over
// the passing row of that table.
struct SDOCase {
    bool write;
    QList<QPair<int, QString>> cells; // data column (from 1), text
    QString message;                  // empty: the row passes
};

// Runs the cases for both the client and the server editor. `row` supplies a passing row for the
// read table (false) or the write table (true), so the column layout stays with the caller.
template <class Editor>
void RunCases(CANopenEditorTest<Editor>& test, const QList<SDOCase>& cases, const std::function<QStringList(bool)>& row)
{
    for (const SDOCase& c : cases) {
        QStringList cells = row(c.write);
        // Columns count from 1 as in the table, the list from 0.
        for (const auto& [column, text] : c.cells)
            cells[column - 1] = text;
        SCOPED_TRACE(cells.join('|').toStdString());
        const bool fault = !c.message.isEmpty();
        // The changed row goes into its own table and an unchanged one into the other, so a
        // message can only come from the change.
        const QStringList shown =
            c.write ? test.PressOKFor({row(false)}, {cells}, fault) : test.PressOKFor({cells}, {row(true)}, fault);
        EXPECT_EQ(shown, fault ? QStringList{c.message} : QStringList());
    }
}

class SDOClient : public CANopenEditorTest<TFSet_SDO_Client_Access> {
protected:
    void SetUp() override { Start(File_SDO_Client_CANopen, "SDO_Client_CANopen.xml"); }
};

TEST_F(SDOClient, EveryCheckWithItsMessage)
{
    const QString rd = "Error row 1!! [SDO Read] ";
    const QString wr = "Error row 1!! [SDO Write] ";
    // The same column means different things in the two tables: column 6 is Add Byte1 in a read
    // row and On Change in a write row. With N Byte 2, the read case with 1500 in column 7 and
    // nothing in column 8 must report byte 2, while the empty byte 3 isn't looked at.
    const QList<SDOCase> cases{
        {false, {{1, "0"}}, rd + "Device ID must be between 1 and 127"},
        {false, {{1, "128"}}, rd + "Device ID must be between 1 and 127"},
        {true, {{1, "0"}}, wr + "Device ID must be between 1 and 127"},
        {false, {{1, "1"}}, {}},
        {false, {{2, "0x0FFF"}}, rd + "Index must be between 0x1000 and 0xFFFF"},
        {false, {{2, "0x1000"}}, {}},
        {true, {{2, "0x10000"}}, wr + "Index must be between 0x1000 and 0xFFFF"},
        {false, {{3, "256"}}, rd + "SubIndex must be between 0x00 and 0xFF"},
        {true, {{3, "-1"}}, wr + "SubIndex must be between 0x00 and 0xFF"},
        {false, {{4, "3"}}, rd + "N Byte must be 1 or 2 or 4"},
        {true, {{4, "3"}}, wr + "N Byte must be 1 or 2 or 4"},
        {false, {{5, "0"}}, rd + "Poll Time must be between 1 and 100000000"},
        {true, {{5, "0"}}, {}},
        {true, {{5, "100000001"}}, wr + "Poll Time must be between 0 and 100000000"},
        {false, {{5, "100000000"}}, {}},
        {false, {{4, "2"}, {8, ""}, {9, ""}}, {}},
        {false, {{4, "2"}, {7, "1500"}, {8, ""}}, rd + "Address Byte2 must be between 0 and 1499"},
        {false, {{4, "1"}, {7, ""}, {8, ""}, {9, ""}}, {}},
        {false, {{6, "1500"}}, rd + "Address Byte1 must be between 0 and 1499"},
        {false, {{9, "1500"}}, rd + "Address Byte4 must be between 0 and 1499"},
        {true, {{10, "1500"}}, wr + "Address Byte4 must be between 0 and 1499"},
        {true, {{4, "2"}, {9, ""}, {10, ""}}, {}},
        {true, {{7, "-1"}}, wr + "Address Byte1 must be between 0 and 1499"},
        {true, {{6, ""}}, {}}, // On Change is not checked
    };
    RunCases(*this, cases, [](bool write) { return write ? ClientWrite() : ClientRead(); });
}

class SDOServer : public CANopenEditorTest<TFSet_SDO_Server_Access> {
protected:
    void SetUp() override { Start(File_SDO_Server_CANopen, "SDO_Server_CANopen.xml"); }
};

TEST_F(SDOServer, EveryCheckWithItsMessage)
{
    const QString rd = "Error row 1!! [SDO in Read] ";
    const QString wr = "Error row 1!! [SDO in Write] ";
    // "2000" without a prefix is decimal and lies below 0x2000, which is 8192, so it is refused
    // while "8192" passes.
    const QList<SDOCase> cases{
        {false, {{1, "2000"}}, rd + "Index must be between 0x2000 and 0x5FFF"},
        {true, {{1, "0x6000"}}, wr + "Index must be between 0x2000 and 0x5FFF"},
        {false, {{1, "0x2000"}}, {}},
        {false, {{1, "8192"}}, {}},
        {false, {{1, "x5FFF"}}, {}},
        {false, {{2, "256"}}, rd + "SubIndex must be between 0x00 and 0xFF"},
        {true, {{2, ""}}, wr + "SubIndex must be between 0x00 and 0xFF"},
        {false, {{3, "0"}}, rd + "N Byte must be 1 or 2 or 4"},
        {true, {{3, "8"}}, wr + "N Byte must be 1 or 2 or 4"},
        {false, {{7, "1500"}}, rd + "Address Byte4 must be between 0 and 1499"},
        {true, {{7, "1500"}}, wr + "Address Byte4 must be between 0 and 1499"},
        {false, {{3, "2"}, {6, ""}, {7, ""}}, {}},
        {true, {{3, "2"}, {5, "1500"}}, wr + "Address Byte2 must be between 0 and 1499"},
    };
    // The read and the write row need different SubIndexes. With the same pair in both, the rows
    // meant to pass would be refused as used twice.
    RunCases(*this, cases, [](bool write) { return Server("0x2000", write ? "2" : "1"); });
}

// The EDS holds one section per Index and SubIndex: a pair used again is
// refused after both tables passed their row checks, naming the first row.
TEST_F(SDOServer, APairUsedTwiceIsRefusedNamingItsFirstRow)
{
    // The fault is reported at the later row, write row 2, and the message points back to read row
    // 1. The same SubIndex under another Index doesn't count as a repeat.
    EXPECT_EQ(PressOK({Server("0x2000", "1")}, {Server("0x2001", "0"), Server("0x2000", "1")}, true),
              QStringList{"Error row 2!! [SDO in Write] Index and SubIndex already used in [SDO in Read] row 1"});
    // The repeat is found by value: "8192" with "x1" is the same pair as "0x2000" with "1".
    EXPECT_EQ(PressOK({Server("0x2000", "1"), Server("0x2001"), Server("8192", "x1")}, {}, true),
              QStringList{"Error row 3!! [SDO in Read] Index and SubIndex already used in [SDO in Read] row 1"});
    EXPECT_EQ(PressOK({}, {Server("0x2000", "1"), Server("0x3000"), Server("$3000", "1")}, true),
              QStringList{"Error row 3!! [SDO in Write] Index and SubIndex already used in [SDO in Write] row 2"});
    // a row fault of the write table comes before a repeated pair of the read table
    QStringList bad = Server();
    // Index 2 is N Byte, and 3 isn't one of the sizes allowed.
    bad[2] = "3";
    EXPECT_EQ(PressOK({Server(), Server()}, {bad}, true),
              QStringList{"Error row 1!! [SDO in Write] N Byte must be 1 or 2 or 4"});
    // Sharing only the Index, or only the SubIndex, is allowed.
    EXPECT_EQ(PressOK({Server("0x2000", "1"), Server("0x2000", "2")}, {Server("0x2001", "1")}, false), QStringList());
}

TEST(SDOServerChecks, RepeatedPairsAreFoundInTableOrder)
{
    // Puts a cell for the row number column in front, because the check reads whole table rows, in
    // which the Index is column 1.
    const auto cells = [](const QString& index, const QString& sub) { return QStringList{"0"} + Server(index, sub); };
    // A grid of -1 means that no pair is repeated.
    EXPECT_EQ(SDO_Server_Repeated_Pair({{cells("0x2000", "1")}, {cells("0x2000", "2")}}).grid, -1);
    const TSDO_Pair_Fault fault = SDO_Server_Repeated_Pair(
        {{cells("0x2000", "1"), cells("0x2001", "1")}, {cells("0x2002", "1"), cells("0x2001", "$1")}});
    // Grids count from 0, read before write, and rows from 1. The second write row, 0x2001 with
    // "$1", repeats the second read row, so both row numbers are 2.
    EXPECT_EQ(fault.grid, 1);
    EXPECT_EQ(fault.row, 2);
    EXPECT_EQ(fault.earlierGrid, 0);
    EXPECT_EQ(fault.earlierRow, 2);
    EXPECT_EQ(fault.text, 3767);
}

TEST_F(SDOServer, WindowTablesAndTexts)
{
    EXPECT_EQ(editor->ClientWidth(), 749);
    EXPECT_EQ(editor->Caption(), "Set SDO Server Access");
    EXPECT_EQ(editor->Sheets[1]->Caption(), "SDO in Write");
    // The header row plus 500 rows.
    EXPECT_EQ(editor->sga()->RowCount(), 501);
    // The row number column plus the eight cells of a server row.
    EXPECT_EQ(editor->sga()->ColCount(), 9);
    EXPECT_EQ(editor->sgb()->Columns()->Items(8)->Width(), 170);
    editor->PageControl->SetActivePageIndex(1);
    QString hint;
    // Column 4 is Add Byte1, after Index, SubIndex and N Byte.
    editor->GridHint(editor->sgb(), 0, 4, hint);
    EXPECT_EQ(hint, "Insert the position of array where write the byte 1 of CANopen SDO Request");
}

TEST_F(SDOClient, WindowTablesAndTexts)
{
    EXPECT_EQ(editor->ClientWidth(), 798);
    EXPECT_EQ(editor->Caption(), "Set SDO Client Access");
    // The header row plus 256 rows.
    EXPECT_EQ(editor->sga()->RowCount(), 257);
    EXPECT_EQ(editor->sga()->ColCount(), 11);
    // One column more than the read table, for On Change in column 6, which puts Add Byte1 in
    // column 7 and the Mnemonic in column 11.
    EXPECT_EQ(editor->sgb()->ColCount(), 12);
    EXPECT_EQ(editor->sgb()->Columns()->Items(6)->Editor(), edDataCheckBox);
    EXPECT_EQ(editor->sgb()->Columns()->Items(11)->Width(), 95);
    EXPECT_EQ(editor->sga()->Columns()->Items(10)->Width(), 163);
    EXPECT_EQ(editor->sgb()->Columns()->Items(7)->Header(), "Add Byte1");
    QString hint;
    // In the client table column 4 is N Byte, as the ID Device comes before the Index.
    editor->GridHint(editor->sga(), 0, 4, hint);
    EXPECT_EQ(hint, "Insert the Number of Bytes of SDO Request, 1 or 2 or 4 bytes");
}

} // namespace
