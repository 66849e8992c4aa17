// The CAN receive and transmit tables: the identifier by its format, the
// Dimension before any byte, the bytes the Dimension covers, the transmit
// Time on the timer, and the values a file without an attribute loads.

#include "app/shell/ULanguage.h"
#include "app/tables/fieldbus/can/UReceiveCAN.h"
#include "app/tables/fieldbus/can/UReceiveCANChecks.h"
#include "app/tables/fieldbus/can/UTransmitCAN.h"
#include "app/tables/fieldbus/can/UTransmitCANChecks.h"
#include "tests/app/tables/fieldbus/FieldbusEditorFixture.h"

namespace {

// Rows from column 0 that pass: an 11-bit frame of one byte.
QStringList ReceiveRow()
{
    // Index 0 is the row number, as the row checks expect it. PressOK fills from column 1, so the
    // editor tests drop that cell with mid(1).
    return {"1", "Y", "100", "2.0A (11 bits)", "1", "0", "0", "", "", "", "", "", "", "", "r"};
}

QStringList TransmitRow()
{
    return {"1", "Y", "100", "2.0A (11 bits)", "1", "Y", "N", "N", "", "0", "", "", "", "", "", "", "", "t"};
}

// Columns of both rows, and the first Byte column of each.
enum { CobID = 2, FrameType = 3, Dim = 4, RTimeOut = 5, RByte1 = 6, TSendOnTimer = 7, TTime = 8, TByte1 = 9 };

// One change to a passing row and the fault expected from it: `cells` are pairs of column and new
// text, `fault` is the number of the message text, 0 when the row passes, and `tail` is what
// follows that text in the message.
struct Case {
    bool transmit;
    QList<std::pair<int, QString>> cells;
    int fault;
    QString tail;
};

// Calls the row checks directly, without a window. A row gives one fault, the first found: a
// Dimension of 0 with a first byte of 5000 reports 3347, the Dimension, and not the byte.
TEST(CANFrameChecks, RowsOfBothTables)
{
    const QString none = Lang_Texts[3350];
    // Limits are tried on both sides: 2047 is the highest 11-bit identifier and 2048 fails. Byte1
    // has its own text just before the shared ending, and a later byte n has 3349 + n when
    // receiving, so Byte8 gives 3357, and 3452 + n when transmitting, so Byte4 gives 3456. Blanks
    // around a cell are ignored; "none" fails because None is matched by case, while " y " does
    // switch the timer on.
    const Case cases[] = {
        {false, {{CobID, "2048"}}, 3345, ""},
        {true, {{CobID, "2048"}}, 3448, ""},
        {false, {{CobID, "2048"}, {FrameType, "2.0B (29 bits)"}}, 0, ""},
        {false, {{CobID, "0x7FF"}}, 0, ""},
        {true, {{CobID, "0x20000000"}, {FrameType, "2.0B (29 bits)"}}, 3449, ""},
        {false, {{CobID, "0x1FFFFFFF"}, {FrameType, ""}}, 0, ""}, // an empty Type counts as 29 bits
        {false, {{CobID, "0x20000000"}, {FrameType, " 2.0B "}}, 3346, ""},
        {false, {{CobID, "2047"}, {FrameType, " 2.0A (11 bits) "}}, 0, ""},
        {false, {{CobID, ""}}, 3345, ""},
        {false, {{Dim, "0"}, {RByte1, "5000"}}, 3347, ""},
        {true, {{Dim, "9"}, {TByte1, "5000"}}, 3450, ""},
        {false, {{Dim, "3"}, {RByte1 + 3, "5000"}}, 0, ""},
        {false, {{RByte1, "2000"}}, 3349, "1999" + none},
        {false, {{RByte1, "None"}}, 0, ""},
        {false, {{RByte1, " None "}}, 0, ""},
        {false, {{RByte1, "none"}}, 3349, "1999" + none},
        {false, {{RByte1, "1999"}}, 0, ""},
        {false, {{Dim, "8"}, {RByte1 + 7, "2000"}}, 3357, "1999" + none},
        {false, {{Dim, "2"}, {RByte1 + 1, "-1"}}, 3351, "1999" + none},
        {true, {{TByte1, "3399"}}, 0, ""},
        {true, {{TByte1, "3400"}}, 3452, "3399" + Lang_Texts[3453]},
        {true, {{Dim, "4"}, {TByte1 + 3, "x"}}, 3456, "3399" + Lang_Texts[3453]},
        {false, {{RTimeOut, "100000001"}}, 3348, ""},
        {false, {{RTimeOut, ""}}, 3348, ""},
        {true, {{TSendOnTimer, "Y"}, {TTime, ""}}, 3451, ""},
        {true, {{TSendOnTimer, " y "}, {TTime, "100000001"}}, 3451, ""},
        {true, {{TSendOnTimer, "N"}, {TTime, ""}}, 0, ""},
        {true, {{TSendOnTimer, "Y"}, {TTime, "0"}}, 0, ""},
    };
    for (const Case& c : cases) {
        QStringList row = c.transmit ? TransmitRow() : ReceiveRow();
        for (const auto& [column, text] : c.cells)
            row[column] = text;
        // Set after the changes, so that a failure prints the row as it was checked.
        SCOPED_TRACE(row.join('|').toStdString());
        // The last argument is the first value too high: 2000 allows 0 to 1999, and 3400 allows 0
        // to 3399.
        const TFieldFault fault = c.transmit ? TransmitCAN_Row_Fault(row, 3400) : ReceiveCAN_Row_Fault(row, 2000);
        EXPECT_EQ(fault, (TFieldFault{c.fault, c.tail}));
    }
}

class ReceiveCANEditor : public FieldbusEditorTest<TFReceiveCAN> {
protected:
    void SetUp() override { Start(File_CAN_Rec_Frames, "CAN_Rec_Frames.xml"); }
};

class TransmitCANEditor : public FieldbusEditorTest<TFTransmitCAN> {
protected:
    void SetUp() override { Start(File_CAN_Send_Frames, "CAN_Send_Frames.xml"); }
};

TEST_F(ReceiveCANEditor, MessagesAndWhatAFileWithoutAttributesLoads)
{
    // an Enable of " y " counts as enabled here
    EXPECT_EQ(PressOK({{ReceiveRow().mid(1), {" y ", "1", "", "1", "0", "2000"}}}, true),
              QStringList{"Error row 2!! Byte1 must be between 0 and 1999 or None"});
    // The same Byte1 of 2000 is saved here because the row is disabled and so is not checked.
    EXPECT_EQ(PressOK({{{"N", "1", "", "1", "0", "2000"}}}, false), QStringList());
    ShowFile("<Receive_Frames><row COBID=\"5\"/></Receive_Frames>", [&] {
        EXPECT_EQ(editor->MAX_Byte, 2000);
        // Missing attributes load as empty cells, except Enable, which becomes Y, and the timeout,
        // which becomes 0.
        EXPECT_EQ(Cells(0, 1), (QStringList{"Y", "5", "", "", "0", "", "", "", "", "", "", "", "", ""}));
        // The list holds None and the values 0 to 1999, which makes 2001 items. None comes first,
        // so a value n is at index n + 1, and 1999 is at 2000.
        EXPECT_EQ(editor->ACG_CAN_Receive()->Columns()->Items(6)->ComboItems()->Count(), 2001);
        EXPECT_EQ(editor->ACG_CAN_Receive()->Columns()->Items(13)->ComboItems()->Strings(2000), "1999");
        EXPECT_FALSE(editor->ACG_CAN_Receive()->OnClickCell);
        EXPECT_TRUE(editor->ACG_CAN_Receive()->OnKeyPress);
    });
}

TEST_F(TransmitCANEditor, MessagesAndWhatAFileWithoutAttributesLoads)
{
    QStringList timed = TransmitRow().mid(1);
    // Without the row number, index 6 is column 7, the timer box. Time stays empty, which is a
    // fault only once the timer is on.
    timed[6] = "Y";
    EXPECT_EQ(PressOK({{timed}}, true),
              QStringList{"Error row 1!! Time must be between 0 and 100000000 milliseconds"});
    timed = TransmitRow().mid(1);
    // Index 8 is column 9, the first byte, and 3400 is the first value too high. The row is built
    // anew so that the timer fault is gone.
    timed[8] = "3400";
    EXPECT_EQ(PressOK({{timed}}, true), QStringList{"Error row 1!! Byte1 must be between 0 and 3399 or None"});
    // A missing attribute and an empty one differ: without CAN_Type the row loads as 2.0A, with an
    // empty one it stays empty. A missing Time becomes 0 only if the timer is on, as in row 2; in
    // row 1 it stays empty.
    ShowFile("<Transmit_Frames><row COBID=\"5\"/><row COBID=\"6\" OnTimer=\"Y\"/><row COBID=\"7\" OnTimer=\"Y\" "
             "Time=\"\" OnChange=\"N\" CAN_Type=\"\"/></Transmit_Frames>",
             [&] {
                 EXPECT_EQ(editor->MAX_Byte, 3400);
                 // Nine empty cells: the eight bytes and the comment.
                 const QStringList rest(9);
                 EXPECT_EQ(Cells(0, 1), QStringList({"Y", "5", "2.0A (11 bits)", "", "Y", "N", "N", ""}) + rest);
                 EXPECT_EQ(Cells(0, 2), QStringList({"Y", "6", "2.0A (11 bits)", "", "Y", "N", "Y", "0"}) + rest);
                 EXPECT_EQ(Cells(0, 3), QStringList({"Y", "7", "", "", "N", "N", "Y", ""}) + rest);
             });
}

} // namespace
