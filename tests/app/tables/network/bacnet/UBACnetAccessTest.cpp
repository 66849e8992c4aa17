// The BACnet client table window: what it shows for each client type, its
// checks with their messages, its hints and its file.

#include "tests/app/tables/network/bacnet/BACnetAccessFixture.h"

#include "grid/foundation/pagecontrol/ExPageControl.h"
#include "platform/xml/XmlDocument.h"
#include "tests/support/FileBytes.h"

#include <map>

namespace {

// Both rows start at column 1, Enable, without the row number, so a cell's index is its grid
// column less one. They pass every check as they stand; the tests copy them, change single cells
// and put them in the grids with Fill.
const QStringList Read_Row{"Y", "192.168.0.10", "Analog Input", "1", "Present Value (85)", "4", "N", "", "", "",
                           "1000", "0", "0", "0", "", "", "Temperature"};
// Position is "4" here and "0" in the read row, so a mix-up of the two grids shows in the saved
// file.
const QStringList Write_Row{"Y", "192.168.0.10", "Analog Output", "Real", "1", "Present Value (85)", "0", "4", "N",
                            "", "", "", "N", "Y", "1000", "0", "4", "0", "", "", "Set point"};

// The window is opened once per client type, with the setting written before each opening, because
// the type is taken up when the window opens. Column 2 follows it: "IP Address" for 0, "Slave ID"
// for 1 and hidden for 2.
TEST_F(BACnetAccess, ShowsTheAddressColumnOfTheClientType)
{
    // No "ParGen.xml": one box, IP addresses.
    Open([&] {
        EXPECT_EQ(editor->App_BACnet_Type, 0);
        EXPECT_EQ(ReadGrid()->Columns()->Items(2)->Header(), "IP Address");
        EXPECT_EQ(WriteGrid()->Columns()->Items(2)->Header(), "IP Address");
        for (TExColumnGrid* grid : {ReadGrid(), WriteGrid()}) {
            // Row 0 is the header, so 513 rows hold 512 entries, and column 0 numbers them up to
            // "512".
            EXPECT_EQ(grid->RowCount(), 513);
            EXPECT_EQ(grid->AllCells(0, 512), "512");
            // Even an untouched row shows "Y", so Enable alone cannot tell whether a row is in
            // use.
            EXPECT_EQ(grid->AllCells(1, 512), "Y");
            EXPECT_EQ(grid->NumHiddenColumns(), 2); // Swap and Convertion
        }
        // One entry for each start position from 0 to 1439.
        EXPECT_EQ(ReadGrid()->Columns()->Items(13)->ComboItems()->Count(), 1440);
        EXPECT_EQ(WriteGrid()->Columns()->Items(17)->ComboItems()->Count(), 1440);
        EXPECT_EQ((*WriteGrid()->Columns()->Items(17)->ComboItems())[1439], "1439");
        EXPECT_EQ(editor->ClientWidth(), 1000);
        EXPECT_EQ(editor->ClientHeight(), 337);
        // The pointer stays null in this window, whereas the server table has the button; code
        // that serves both must allow for it.
        EXPECT_EQ(editor->Btn_CopyRow, nullptr);
    }, 1);
    // Opening without the settings file shows this one box and goes on with type 0. The count at
    // the end of the test proves that the later openings, with the file present, add none.
    EXPECT_EQ(seams->Messages(), QStringList{Lang_Texts[1357]});

    WriteType(1);
    Open([&] {
        EXPECT_EQ(ReadGrid()->Columns()->Items(2)->Header(), "Slave ID");
        EXPECT_EQ(WriteGrid()->Columns()->Items(2)->Header(), "Slave ID");
    });
    WriteType(2);
    Open([&] {
        EXPECT_TRUE(ReadGrid()->IsHiddenColumn(2));
        EXPECT_TRUE(WriteGrid()->IsHiddenColumn(2));
    });
    WriteType(0);
    // Going back from type 2 must show the column again.
    Open([&] { EXPECT_FALSE(ReadGrid()->IsHiddenColumn(2)); });
    EXPECT_EQ(seams->Messages().size(), 1);
}

TEST_F(BACnetAccess, ChecksReportTheFirstFaultWithGridAndRow)
{
    WriteType(0);
    // One altered row in one grid, and the whole message that OK must show for it.
    struct Case {
        bool read;
        int row;
        // Keys are grid columns from 1, so they are lowered by one when applied to the row.
        std::map<int, QString> cells;
        QString message; // empty: passes
    };
    // The two passing cases stand last. Only they write the table file, so the cases before them
    // open an empty table, and the final check of the file sees the row of the very last case.
    const Case cases[] = {
        {false, 1, {{4, "Double"}}, "Error in Write, row 1!! Data Type is not correct. Aspected Data Type is Real"},
        {true, 3, {{2, "10.0.0"}}, "Error in Read, row 3!! IP Address is not correct"},
        {false, 2, {{4, "Boolean"}, {3, "128"}, {8, "2"}}, "Error in Write, row 2!! NByte must be between 0 and 1"},
        {true, 1, {{7, "Y"}, {8, "1"}, {9, "M3"}, {10, ""}}, "Error in Read, row 1!! Destination Address has too few bytes"},
        // Enable is read by the rule of every table's boxes: "y" and " Y" rows
        // are checked, "N" and "n" rows are not.
        {true, 1, {{1, "y"}, {4, "x"}}, "Error in Read, row 1!! Instance must be between 0 and 4294967295"},
        {false, 1, {{1, " Y"}, {4, "x"}},
         "Error in Write, row 1!! Data Type is not correct. Aspected Data Type is Real"},
        {false, 1, {{1, "n"}, {4, "x"}}, ""},
        {false, 1, {{1, "N"}, {4, "x"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // The message list grows over the whole test, so each case looks only at what was added
        // after this count.
        const int before = int(seams->Messages().size());
        const TModalResult result = Open([&] {
            TExColumnGrid* grid = c.read ? ReadGrid() : WriteGrid();
            QStringList row = c.read ? Read_Row : Write_Row;
            for (const auto& [col, text] : c.cells)
                row[col - 1] = text;
            // The rows above the faulty one are filled with valid ones. A gap there would bring up
            // the question about rows below an empty key instead of the fault.
            for (int r = 1; r <= c.row; ++r)
                Fill(grid, r, r == c.row ? row : (c.read ? Read_Row : Write_Row));
            // The other grid gets a valid row, so both are checked and the message must name the
            // right one.
            Fill(c.read ? WriteGrid() : ReadGrid(), 1, c.read ? Write_Row : Read_Row);
            // The answer has to be waiting before the click, as the box opens inside it; a passing
            // case queues none.
            if (!c.message.isEmpty())
                seams->AnswerMessage(mrOk);
            editor->Btn_OK->Click();
        });
        // After a fault OK does not close the window with mrOk, so the table counts as cancelled.
        EXPECT_EQ(result, c.message.isEmpty() ? mrOk : mrCancel);
        EXPECT_EQ(seams->Messages().mid(before), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
    // The unchecked row was saved as typed.
    platform::XmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(File_BACnet_Master_Access));
    EXPECT_EQ(doc.Root().Child("BACnet_Write").Children().value(0).Attribute("Data_Type"), "x");
}

TEST_F(BACnetAccess, SaveAndShowRoundTripIsExact)
{
    WriteType(0);
    // A disabled row with a filled destination: its blanks in " 1 ,2" must come back as typed,
    // neither trimmed nor checked away.
    QStringList read2 = Read_Row;
    read2[0] = "N";
    read2[6] = "Y";
    read2[7] = "5";
    read2[8] = "M2";
    read2[9] = " 1 ,2";
    Open([&] {
        Fill(ReadGrid(), 1, Read_Row);
        Fill(ReadGrid(), 2, read2);
        Fill(WriteGrid(), 1, Write_Row);
        ReadGrid()->SetAllCells(15, 1, "Y"); // Swap is never saved
        editor->Btn_OK->Click();
    });
    const QString text = FileText(File_BACnet_Master_Access);
    // Pins the attribute names, their order and that Swap is left out although the cell was set to
    // "Y".
    EXPECT_TRUE(text.startsWith("<BACnet_Master_Access><BACnet_Read><row Enable=\"Y\" IP_Address_Slave_ID="
                                "\"192.168.0.10\" Object_Type=\"Analog Input\" Instance=\"1\" Property=\"Present "
                                "Value (85)\" NumByte=\"4\" Enable_Destination=\"N\" Destination_Network=\"\" "
                                "Destination_Length=\"\" Destination_Address=\"\" PollTime=\"1000\" MaxError=\"0\" "
                                "Position=\"0\" StartBit=\"0\" Mnemonic=\"Temperature\"/>"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("<BACnet_Write><row Enable=\"Y\" IP_Address_Slave_ID=\"192.168.0.10\" Object_Type="
                              "\"Analog Output\" Data_Type=\"Real\" Instance=\"1\" Property=\"Present Value (85)\" "
                              "Priority=\"0\" NumByte=\"4\" Enable_Destination=\"N\" Destination_Network=\"\" "
                              "Destination_Length=\"\" Destination_Address=\"\" OnChange=\"N\" OnTimer=\"Y\" "
                              "PollTime=\"1000\" MaxError=\"0\" Position=\"4\" StartBit=\"0\" Mnemonic=\"Set point\"/>"))
        << text.toStdString();
    // The version comment follows the closing root tag directly, with no line break between them.
    EXPECT_TRUE(text.contains("</BACnet_Master_Access><!--SW_VERSION = 1.002-->")) << text.toStdString();

    Open([&] {
        QStringList expected = Read_Row;
        EXPECT_EQ(RowOf(ReadGrid(), 1), expected);
        EXPECT_EQ(RowOf(ReadGrid(), 2), read2);
        EXPECT_EQ(RowOf(WriteGrid(), 1), Write_Row);
        EXPECT_EQ(ReadGrid()->AllCells(2, 3), "");
        editor->Btn_OK->Click();
    });
    // Saving the loaded table without an edit gives the same text, so loading neither loses nor
    // adds anything.
    EXPECT_EQ(FileText(File_BACnet_Master_Access), text);
}

TEST_F(BACnetAccess, MissingAttributesTakeTheirDefaults)
{
    WriteType(0);
    // Both rows carry only their address, which keeps them in use; everything else must come from
    // the defaults. The two addresses differ to show that each grid reads its own section.
    testsupport::WriteFileBytes(File_BACnet_Master_Access,
                                "<BACnet_Master_Access><BACnet_Read><row IP_Address_Slave_ID=\"1.2.3.4\"/></BACnet_Read>"
                                "<BACnet_Write><row IP_Address_Slave_ID=\"1.2.3.5\"/></BACnet_Write></BACnet_Master_Access>");
    Open([&] {
        EXPECT_EQ(ReadGrid()->AllCells(1, 1), "Y");
        EXPECT_EQ(ReadGrid()->AllCells(7, 1), "N");
        // A missing object type stays empty; of the cells looked at here, only the Y/N columns get
        // a default.
        EXPECT_EQ(ReadGrid()->AllCells(3, 1), "");
        EXPECT_EQ(WriteGrid()->AllCells(9, 1), "N");
        EXPECT_EQ(WriteGrid()->AllCells(13, 1), "N");
        EXPECT_EQ(WriteGrid()->AllCells(14, 1), "N");
        EXPECT_EQ(WriteGrid()->AllCells(2, 1), "1.2.3.5");
    });
}

TEST_F(BACnetAccess, TypeTwoKeysOnObjectType)
{
    WriteType(2);
    QStringList row = Read_Row;
    // With type 2 the address column is hidden, so a row without an address has to count as used
    // through its object type.
    row[1] = "";
    Open([&] {
        Fill(ReadGrid(), 1, row);
        Fill(ReadGrid(), 2, row);
        ReadGrid()->SetAllCells(3, 2, "Analog Value"); // an address-less row 2 stays in use
        editor->Btn_OK->Click();
    });
    platform::XmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(File_BACnet_Master_Access));
    // Were the address still the key, neither row would be saved.
    EXPECT_EQ(doc.Root().Child("BACnet_Read").Children().size(), 2);
    // The write grid was never filled. Its preset "Y" cells must not turn its rows into entries.
    EXPECT_EQ(doc.Root().Child("BACnet_Write").Children().size(), 0);
}

TEST_F(BACnetAccess, RowsBelowTheFirstEmptyKeyAreNotDroppedUnasked)
{
    WriteType(0);
    const TModalResult result = Open([&] {
        Fill(ReadGrid(), 1, Read_Row);
        // Row 2 stays empty between two filled rows. Saving stops at the first empty key, so row 3
        // would be lost and the user is asked first.
        Fill(ReadGrid(), 3, Read_Row);
        seams->AnswerMessage(mrNo);
        editor->Btn_OK->Click();
    });
    EXPECT_EQ(result, mrCancel);
    // The question names row 2, the first empty one, and the column that is the key for type 0.
    // After "No" the window has not been accepted and no file exists.
    EXPECT_EQ(seams->Messages(), QStringList{RowsBelowQuestion(2, "IP Address")});
    EXPECT_FALSE(QFile::exists(File_BACnet_Master_Access));
}

TEST_F(BACnetAccess, HintOfTheReadPropertyCell)
{
    WriteType(0);
    Open([&] {
        struct Case {
            const char* type;
            const char* property;
            const char* hint;
        };
        const Case cases[] = {{"Binary Input", "Present Value (85)", "1"},
                              {"Analog Value", "Present Value (85)", ""},
                              {"Accumulator", "PreScale (185)", "5"}};
        for (const Case& c : cases) {
            ReadGrid()->SetAllCells(3, 1, c.type);
            ReadGrid()->SetAllCells(5, 1, c.property);
            WriteGrid()->SetAllCells(3, 1, c.type);
            WriteGrid()->SetAllCells(5, 1, c.property);
            // Starts with a leftover text, so a handler that returns without setting the hint is
            // noticed.
            QString hint = "old";
            ReadGrid()->OnGridHint(ReadGrid(), 1, 5, hint);
            EXPECT_EQ(hint, c.hint) << c.type;
            // Column 5 of the write grid is the instance, not the property. The hint still holds
            // the read result, "1" for Binary Input, and must be cleared.
            WriteGrid()->OnGridHint(WriteGrid(), 1, 5, hint);
            EXPECT_EQ(hint, "");
        }
        QString hint = "old";
        // Row 0 is the header; it gets no hint although the row below it is filled.
        ReadGrid()->OnGridHint(ReadGrid(), 0, 5, hint);
        EXPECT_EQ(hint, "");
    });
}

TEST_F(BACnetAccess, DestinationAddressCheckShowsItsFault)
{
    seams->AnswerMessage(mrOk);
    // True means a fault was found and shown, not that the address is good. Two bytes against the
    // three required give the message for row 4 of the read grid; the second call has three valid
    // bytes, returns false and shows nothing.
    EXPECT_TRUE(editor->Check_Dest_Add(" 1, 2", 3, true, 4));
    EXPECT_FALSE(editor->Check_Dest_Add("1,2,255", 3, false, 5));
    EXPECT_EQ(seams->Messages(), QStringList{"Error in Read, row 4!! Destination Address has too few bytes"});
}

} // namespace
