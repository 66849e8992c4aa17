// The J1939 and NMEA 2000 frame editors as a user meets them: rows without an
// Enable column, a key cell that counts as filled when it holds a blank, the
// messages of a row fault and of a data total, the values a file without an
// attribute loads, the older "T_Type" row form, and files that come back
// byte for byte.

#include "app/tables/fieldbus/j1939/UReceiveJ1939.h"
#include "app/tables/fieldbus/j1939/UTransmitJ1939.h"
#include "app/tables/fieldbus/nmea2000/UReceiveNMEA.h"
#include "app/tables/fieldbus/nmea2000/UTransmitNMEA.h"
#include "tests/app/tables/fieldbus/FieldbusEditorFixture.h"
#include "tests/support/MouseClicks.h"

namespace {

using Rows = QList<QList<QStringList>>;

// Holds what differs between the editors for the typed tests below. The four structs must offer
// the same member names, because the tests reach them through TypeParam.
struct ReceiveJ1939 {
    using Editor = TFReceiveJ1939;
    static QString& Path() { return File_J1939_Rec_Frames; }
    static constexpr const char* File = "J1939_Rec_Frames.xml";
    static constexpr const char* Empty = "<Receive_J1939/><!--SW_VERSION = 1.000-->";
    static Rows Valid()
    {
        // The lists nest as grids, rows and cells, with the cells starting at column 1. The second
        // row sits on the limits: 1685 + 100 = 1785 and source address 239. The blanks around "1"
        // and "odd" must survive saving and loading, and the & and < need escaping in XML.
        return {{{"0", "0xFEF1", "0", "N", "", "", "N", "N", "1000", "a & <b>"},
                 {" 1 ", "65535", "239", "Y", "1685", "100", "Y", "Y", "10000000", " odd "}}};
    }
};

struct TransmitJ1939 {
    using Editor = TFTransmitJ1939;
    static QString& Path() { return File_J1939_Send_Frames; }
    static constexpr const char* File = "J1939_Send_Frames.xml";
    static constexpr const char* Empty = "<Transmit_J1939/><!--SW_VERSION = 1.000-->";
    static Rows Valid()
    {
        // The byte counts 500 + 12 fill the table's 512 exactly, and priority 7, PGN 0x1FFFF and
        // address 255 are the highest that pass. The quotes in the last cell need escaping inside
        // an XML attribute.
        return {{{"7", "1", "0x1FFFF", "255", "500", "Y", "N", "Y", "65535", "\"q\""},
                 {"0", "0", "1", "0", "12", "N", "Y", "N", "", ""}}};
    }
};

struct ReceiveNMEA {
    using Editor = TFReceiveNMEA;
    static QString& Path() { return File_NMEA_Rec_Frames; }
    static constexpr const char* File = "NMEA_Rec_Frames.xml";
    static constexpr const char* Empty = "<Receive_NMEA_2000/><!--SW_VERSION = 1.000-->";
    static Rows Valid()
    {
        // Both rows end on the limit of their kind: 0 + 223 for the fast packet, 1 + 7 = 8 for the
        // single frame. One PGN is hexadecimal and one decimal, and both must come back as typed.
        return {{{"0x1F801", "0", "N", "Y", "0", "223", "N", "r"}, {"130306", "239", "N", "N", "1", "7", "Y", ""}}};
    }
};

struct TransmitNMEA {
    using Editor = TFTransmitNMEA;
    static QString& Path() { return File_NMEA_Send_Frames; }
    static constexpr const char* File = "NMEA_Send_Frames.xml";
    static constexpr const char* Empty = "<Receive_NMEA_2000/><!--SW_VERSION = 1.000-->";
    static Rows Valid()
    {
        // A row of 0 bytes and one of 512 reach the data total without passing it.
        return {{{"3", "0x1F801", "239", "Y", "0", "N", "N", "Y", "1", "t"},
                 {"0", "1", "0", "N", "512", "Y", "Y", "N", "", ""}}};
    }
};

// The base class depends on Traits, so the compiler does not look up inherited names in it
// unasked; the tests have to write this-> before them.
template <class Traits>
class FrameTableFiles : public FieldbusEditorTest<typename Traits::Editor> {
protected:
    void SetUp() override { this->Start(Traits::Path(), Traits::File); }
};

using FrameTableTypes = ::testing::Types<ReceiveJ1939, TransmitJ1939, ReceiveNMEA, TransmitNMEA>;
// The list of types goes in through an alias because the macro would split a written-out template
// list at its commas.
TYPED_TEST_SUITE(FrameTableFiles, FrameTableTypes);

// Every cell is empty after the reset: no Enable "Y" anywhere.
TYPED_TEST(FrameTableFiles, AFreshOkWritesTheRootOnly)
{
    EXPECT_EQ(this->Open([&] {
        TExColumnGrid* grid = this->editor->Grid(0);
        // AllCells takes the column first and then the row, while Cells takes the grid and then
        // the row. Cells leaves out column 0, which shows the row number, hence the ColCount() - 1
        // empty strings on the next line.
        EXPECT_EQ(grid->AllCells(0, 7), "7");
        EXPECT_EQ(this->Cells(0, 7), QStringList(grid->ColCount() - 1));
        this->editor->Btn_OK->Click();
    }),
              mrOk);
    EXPECT_EQ(this->Read(this->path).toStdString(), TypeParam::Empty);
    EXPECT_EQ(this->seams->Messages(), QStringList());
}

TYPED_TEST(FrameTableFiles, SaveShowSaveIsByteIdentical)
{
    const Rows rows = TypeParam::Valid();
    EXPECT_EQ(this->PressOK(rows, false), QStringList());
    const QByteArray saved = this->Read(this->path).toUtf8();
    // Stops the test if no row was written, as the byte comparison at the end would also hold for
    // two files of an empty table.
    ASSERT_TRUE(saved.contains("<row "));
    EXPECT_EQ(this->Open([&] {
        EXPECT_EQ(this->editor->UsedRows(0), rows[0].size());
        // The first data row is grid row 1, so list index r is compared with grid row r + 1.
        for (int r = 0; r < rows[0].size(); ++r)
            EXPECT_EQ(this->Cells(0, r + 1), rows[0][r]) << r;
        this->editor->Btn_OK->Click();
    }),
              mrOk);
    EXPECT_EQ(this->Read(this->path).toUtf8(), saved);
}

// An inserted row stays empty, as there is no Enable column to tick.
TYPED_TEST(FrameTableFiles, InsertRowLeavesTheNewRowEmpty)
{
    this->Open([&] {
        TExColumnGrid* grid = this->editor->Grid(0);
        this->Fill(grid, 1, TypeParam::Valid()[0][0]);
        // With the cursor in column 2 of row 1, the insert puts the empty row at 1 and moves the
        // filled one down to 2. The number in column 0 follows the position, not the moved cells.
        grid->FocusCell(2, 1);
        testsupport::Click(this->editor->Btn_InsRow);
        EXPECT_EQ(this->Cells(0, 1), QStringList(grid->ColCount() - 1));
        EXPECT_EQ(this->Cells(0, 2), TypeParam::Valid()[0][0]);
        EXPECT_EQ(grid->AllCells(0, 2), "2");
    });
}

class ReceiveJ1939Editor : public FieldbusEditorTest<TFReceiveJ1939> {
protected:
    void SetUp() override { Start(File_J1939_Rec_Frames, "J1939_Rec_Frames.xml"); }
};

class TransmitJ1939Editor : public FieldbusEditorTest<TFTransmitJ1939> {
protected:
    void SetUp() override { Start(File_J1939_Send_Frames, "J1939_Send_Frames.xml"); }
};

class TransmitNMEAEditor : public FieldbusEditorTest<TFTransmitNMEA> {
protected:
    void SetUp() override { Start(File_NMEA_Send_Frames, "NMEA_Send_Frames.xml"); }
};

TEST_F(ReceiveJ1939Editor, MessagesAndWhatAFileWithoutAttributesLoads)
{
    // These rows give the data page, PGN and source address but no start or count, so they count
    // as whole frames: 181 * 8 = 1448 is over the limit, and the 180 left after removeLast() fill
    // it exactly.
    QList<QStringList> whole(181, QStringList{"0", "1", "0"});
    EXPECT_EQ(PressOK({whole}, true), QStringList{"Error!! Too many bytes of data, the max number is 1440"});
    whole.removeLast();
    EXPECT_EQ(PressOK({whole}, false), QStringList());
    // a PGN of one blank is a row, not the table's end
    EXPECT_EQ(PressOK({{{"0", "1", "0"}, {"0", " ", "0"}}}, true),
              QStringList{"Error in row 2!! PGN must be between 0x0000 and 0xFFFF"});
    // The default period goes in for an absent attribute: the first row loads "1000", while the
    // empty OnReq_Time of the second stays empty. Loading does not check values either, so the
    // data page 5 is shown although OK would refuse it.
    ShowFile("<Receive_J1939><row PGN=\"5\"/><row DP=\"5\" PGN=\"6\" TP=\"Y\" OnReq_Time=\"\"/></Receive_J1939>", [&] {
        EXPECT_EQ(editor->NUM_BYTE_IN, 1440);
        EXPECT_EQ(Cells(0, 1), (QStringList{"", "5", "", "N", "", "", "N", "N", "1000", ""}));
        EXPECT_EQ(Cells(0, 2), (QStringList{"5", "6", "", "Y", "", "", "N", "N", "", ""}));
    });
}

TEST_F(TransmitJ1939Editor, AMissingOrEmptyByteCountLoadsEightAndTheOlderFormSetsOneBox)
{
    // A T_Type attribute overrides the three box attributes and is matched without regard to case.
    // The third row therefore ends with the timer box alone, though its file also ticks the other
    // two. "cyclic" matches none of the boxes and leaves all three at "N", even with
    // On_Request="Y". Rows without T_Type keep their own boxes.
    ShowFile("<Transmit_J1939>"
             "<row Priority=\"3\" On_Request=\"Y\"/>"
             "<row Priority=\"3\" TP_NByte=\"\" On_Timer=\"Y\"/>"
             "<row Priority=\"3\" TP_NByte=\"4\" T_Type=\"on timer\" On_Request=\"Y\" On_Data_Change=\"Y\"/>"
             "<row Priority=\"3\" T_Type=\"On Data Change\" On_Timer=\"Y\"/>"
             "<row Priority=\"3\" T_Type=\"cyclic\" On_Request=\"Y\"/>"
             "</Transmit_J1939>",
             [&] {
                 const struct {
                     QString bytes, request, change, timer;
                 } rows[] = {
                     {"8", "Y", "N", "N"}, {"8", "N", "N", "Y"}, {"4", "N", "N", "Y"},
                     {"8", "N", "Y", "N"}, {"8", "N", "N", "N"},
                 };
                 for (int r = 0; r < 5; ++r) {
                     // Cells starts at column 1, so index 4 is column 5, the byte count, and the
                     // three boxes follow it.
                     const QStringList cells = Cells(0, r + 1);
                     EXPECT_EQ(cells.mid(4, 4), (QStringList{rows[r].bytes, rows[r].request, rows[r].change,
                                                             rows[r].timer}))
                         << r;
                 }
             });
}

TEST_F(TransmitJ1939Editor, TheOlderFormIsWrittenAsTheThreeBoxes)
{
    // The file's On_Request="Y" must come out as "N" because T_Type decides the boxes on loading.
    // T_Type itself is not written back, so a saved file holds the newer form.
    ShowFile("<Transmit_J1939><row Priority=\"3\" DP=\"0\" PGN=\"1\" SA=\"2\" TP_NByte=\"4\" T_Type=\"ON TIMER\" "
             "On_Request=\"Y\" SendTimer=\"100\" Mnemonic=\"m\"/></Transmit_J1939>",
             [&] { editor->Btn_OK->Click(); });
    EXPECT_EQ(Read(path).toStdString(),
              "<Transmit_J1939><row Priority=\"3\" DP=\"0\" PGN=\"1\" SA=\"2\" TP_NByte=\"4\" On_Request=\"N\" "
              "On_Data_Change=\"N\" On_Timer=\"Y\" SendTimer=\"100\" Mnemonic=\"m\"/></Transmit_J1939>"
              "<!--SW_VERSION = 1.000-->");
}

TEST_F(TransmitJ1939Editor, TheChecksWalkTheRowsThatAreWritten)
{
    // The row stops after its five leading cells, up to the byte count.
    EXPECT_EQ(PressOK({{{"3", "0", "1", "0", "0"}}}, true),
              QStringList{"Error in row 1!! Num Byte must be between 0 and 512"});
    // a Priority without a PGN is checked, not saved unchecked
    EXPECT_EQ(PressOK({{{"3", "0", "1", "0", "8"}, {"3", "0", "", "0", "8"}}}, true),
              QStringList{"Error in row 2!! PGN must be between 0x00000 and 0x1FFFF"});
    EXPECT_EQ(PressOK({{{"3", "5", "1", "0", "8"}}}, true),
              QStringList{"Error in row 1!! Data Page must be 0 or 1"});
}

TEST_F(TransmitNMEAEditor, SourceAddress240IsRefused)
{
    // The limit here is 239, whereas the J1939 transmit table takes source addresses up to 255.
    EXPECT_EQ(PressOK({{{"3", "1", "240", "N", "0"}}}, true),
              QStringList{"Error in row 1!! Source Address must be between 0 and 239"});
}

} // namespace
