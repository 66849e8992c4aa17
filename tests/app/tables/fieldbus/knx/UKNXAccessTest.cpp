// The KNX access table: the checks in their order with their limits, the
// addresses the table takes, and what a loaded file shows.

#include "app/tables/fieldbus/knx/UKNXAccess.h"
#include "app/tables/fieldbus/knx/UKNXAccessChecks.h"
#include "platform/core/text/SysUtils.h"
#include "tests/app/tables/fieldbus/FieldbusEditorFixture.h"

namespace {

// A row from column 0 that passes: a group write of two bytes at 0.
QStringList KNXRow()
{
    // There are 19 cells, with the row number in column 0. Editor tests drop that cell with
    // mid(1), so their indexes are the column minus 1.
    return {"1", "Y", "1.1.20", "1/2/3", "Write", "Normal", "None", "", "N", "N", "N", "N", "N", "", "0", "No",
            "2", "0", "m"};
}

// Columns 0, 1, 9, 10, 11 and 18 have no name because no case changes them.
enum { Source = 2, Destination = 3, APCI = 4, Priority = 5, Format = 6, Factor = 7, Extended = 8, OnTimer = 12,
       PollTime = 13, Position = 14, BitMode = 15, Length = 16, TimeOut = 17 };

// A fault of 0 means the row passes. Without a bit mode the length is in bytes, at most 14, or 255
// when extended: 1486 + 14 = 1500 fits, 1487 + 14 does not. With a bit mode from 0 to 7 it is in
// bits, at most 112 or 2040, and the starting bit counts too: 7 + 112 = 119 bits touch 15 bytes,
// so position 1485 fits and 1486 does not. Case matters for the Priority ("normal" fails) but not
// for the APCI or the Bit Mode.
TEST(KNXChecks, EveryRuleWithItsLimits)
{
    const struct {
        QList<std::pair<int, QString>> cells;
        int fault;
        QString tail;
    } cases[] = {
        {{{Source, "0.0.0"}}, 0, ""},
        {{{Source, " 1.1.20 "}}, 0, ""},
        {{{Source, "1"}}, 0, ""},
        {{{Source, "65535"}}, 0, ""},
        {{{Source, "65536"}}, 4549, ""},
        {{{Source, "16.1.1"}}, 4549, ""},
        {{{Source, "1/1/1"}}, 4549, ""},
        {{{Source, "1.1"}}, 0, ""},
        {{{Source, "1.16"}}, 4549, ""},
        {{{Destination, "31/2047"}}, 0, ""},
        {{{Destination, "1.1.20"}}, 0, ""},
        {{{Destination, "16.1.20"}}, 4550, ""},
        {{{Destination, "0/0/0"}}, 4551, ""},
        {{{Destination, "32/0/0"}}, 4551, ""},
        {{{Destination, ""}}, 4551, ""},
        {{{APCI, "read"}}, 0, ""},
        {{{APCI, "1023"}}, 0, ""},
        {{{APCI, "1024"}}, 4552, ""},
        {{{APCI, ""}}, 4552, ""},
        {{{Priority, "normal"}}, 4553, ""},
        {{{Priority, " Low"}}, 4553, ""},
        {{{Priority, "System"}}, 0, ""},
        {{{Format, " "}}, 4554, ""},
        {{{Factor, "1,5"}}, 0, ""},
        {{{Factor, "1.5"}}, 0, ""},
        {{{Factor, "abc"}}, 4565, ""},
        {{{Factor, "   "}}, 0, ""},
        {{{OnTimer, "Y"}, {PollTime, "0"}}, 4555, ""},
        {{{OnTimer, "y"}, {PollTime, "100000001"}}, 4555, ""},
        {{{OnTimer, "N"}, {PollTime, "0"}}, 0, ""},
        {{{OnTimer, "Y"}, {PollTime, "1"}}, 0, ""},
        {{{Position, "1500"}}, 4556, "1499"},
        {{{Position, ""}}, 4556, "1499"},
        {{{BitMode, ""}}, 4557, ""},
        {{{BitMode, "8"}}, 4557, ""},
        {{{BitMode, "no"}}, 0, ""},
        {{{BitMode, "7"}, {Length, "112"}, {Position, "1485"}}, 0, ""},
        {{{BitMode, "7"}, {Length, "112"}, {Position, "1486"}}, 4559, "1500"},
        {{{BitMode, "7"}, {Length, "113"}}, 4558, "112"},
        {{{BitMode, "0"}, {Length, "2040"}, {Extended, "Y"}}, 0, ""},
        {{{BitMode, "0"}, {Length, "2041"}, {Extended, "Y"}}, 4558, "2040"},
        {{{Length, "15"}}, 4558, "14"},
        {{{Length, "0"}}, 4558, "14"},
        {{{Length, "255"}, {Extended, "y"}}, 0, ""},
        {{{Length, "256"}, {Extended, "Y"}}, 4558, "255"},
        {{{Length, "14"}, {Position, "1487"}}, 4559, "1500"},
        {{{Length, "14"}, {Position, "1486"}}, 0, ""},
        {{{TimeOut, ""}}, 4566, ""},
        {{{TimeOut, "100000001"}}, 4566, ""},
    };
    for (const auto& c : cases) {
        // Starts from a fresh passing row, so the cells of one case cannot leak into the next.
        QStringList row = KNXRow();
        for (const auto& [column, text] : c.cells)
            row[column] = text;
        SCOPED_TRACE(row.join('|').toStdString());
        EXPECT_EQ(KNX_Row_Fault(row, 1500), (TFieldFault{c.fault, c.tail}));
    }
}

// A row as a new row leaves it, with valid addresses, fails first on the
// APCI; with APCI, Priority and Format chosen, on the Position, then the Bit Mode.
TEST(KNXChecks, ANewRowFailsInTheChecksOrder)
{
    // Four given cells and 15 empty ones make up the 19 columns. The blank Factor and poll time
    // raise no fault, the latter because its timer box is not ticked, so the check gets from the
    // Format straight to the Position.
    QStringList row = QStringList{"1", "Y", "1.1.20", "1/2/3"} + QStringList(15);
    EXPECT_EQ(KNX_Row_Fault(row, 1500).text, 4552);
    row[APCI] = "Read";
    row[Priority] = "Urgent";
    row[Format] = "Swap32";
    // Compares the text number alone; the limit that comes with a Position fault is covered by the
    // cases above.
    EXPECT_EQ(KNX_Row_Fault(row, 1500).text, 4556);
    row[Position] = "0";
    EXPECT_EQ(KNX_Row_Fault(row, 1500).text, 4557);
}

class KNXAccess : public FieldbusEditorTest<TFKNXAccess> {
protected:
    void SetUp() override { Start(File_KNX_SetAccess, "KNX_SetAccess.xml"); }
};

TEST_F(KNXAccess, MessagesNameTheRowAndTheLimit)
{
    // The bit row is refused because 1486 plus the 15 bytes it touches gives 1501. A valid row
    // stands before it, so the message has to name row 2.
    QStringList bits = KNXRow().mid(1);
    bits[BitMode - 1] = "7";
    bits[Length - 1] = "112";
    bits[Position - 1] = "1486";
    EXPECT_EQ(PressOK({{KNXRow().mid(1), bits}}, true),
              QStringList{"Error row 2!! [KNX in Write] Position plus Length must be minor or equal to 1500"});
    QStringList longer = KNXRow().mid(1);
    longer[Length - 1] = "15";
    EXPECT_EQ(PressOK({{longer}}, true), QStringList{"Error row 1!! [KNX in Write] Length must be between 1 and 14"});
}

TEST_F(KNXAccess, ALoadedFileShowsItsCellsWithAKnownPriority)
{
    // "urgent" in lower case is not a known priority and is shown as "Normal", while "Low" is
    // kept.
    ShowFile("<BACnet_to_KNX><KNX_in_Write><row Enable=\"Y\" Source_Address=\"1.1.1\" Priority=\"urgent\"/>"
             "<row Source_Address=\"1.1.2\" Priority=\"Low\"/></KNX_in_Write></BACnet_to_KNX>",
             [&] {
                 EXPECT_EQ(editor->Max_Num_Byte, 1500);
                 // Row 0 is not a data row, as the first loaded row is read at 1, which leaves
                 // 1024 rows for data.
                 EXPECT_EQ(editor->ACG_KNX_in_Write()->RowCount(), 1025);
                 EXPECT_EQ(editor->PageControl, nullptr);
                 // an absent attribute is an empty cell, an absent box an unticked one
                 const QStringList boxes = {"N", "N", "N", "N", "N"};
                 EXPECT_EQ(Cells(0, 1), QStringList({"Y", "1.1.1", "", "", "Normal", "", ""}) + boxes + QStringList(6));
                 EXPECT_EQ(Cells(0, 2), QStringList({"N", "1.1.2", "", "", "Low", "", ""}) + boxes + QStringList(6));
                 // Column 14 is the Position; 1500 entries match the range 0 to 1499 that the
                 // check allows.
                 EXPECT_EQ(editor->ACG_KNX_in_Write()->Columns()->Items(14)->ComboItems()->Count(), 1500);
                 EXPECT_EQ(editor->ACG_KNX_in_Write()->ColWidths(17), 96);
             });
    // a row without TimeOut fails once enabled and complete
    QStringList row = KNXRow().mid(1);
    // A file without the attribute leaves this cell empty, and the check does not read an empty
    // TimeOut as 0.
    row[TimeOut - 1] = "";
    EXPECT_EQ(PressOK({{row}}, true),
              QStringList{"Error row 1!! [KNX in Write] TimeOut must be between 0 and 100000000 milliseconds"});
}

} // namespace
