// The EtherNet/IP scanner table: the row and total checks with their texts,
// the data path rule, what a loaded file shows and writes back, and the EDS
// import through its chooser.

#include "app/tables/fieldbus/ethernetip/UEtherNetIP_EDS.h"
#include "app/tables/fieldbus/ethernetip/UEtherNetIP_Master_Access.h"
#include "app/tables/fieldbus/ethernetip/UEtherNetIP_Master_AccessChecks.h"
#include "tests/app/tables/fieldbus/FieldbusEditorFixture.h"
#include "tests/app/tables/common/GridTyping.h"

#include <QElapsedTimer>

namespace {

using testsupport::Click;

// A passing row from column 0.
QStringList Row(const QString& ip = QStringLiteral("192.168.1.10"))
{
    // The first cell is the row number, so the column numbers below index this list directly. The
    // editor's helpers work without that cell: there the tests pass mid(1) and use the column
    // number minus one.
    return {"1", "Y", ip, "0", "10", "0", "10", "100", "1", "100", "1", "101", "Default", "Default", "slave"};
}

// Grid columns after the row number in column 0. T > O stands before O > T for instances, points
// and headers alike; the mnemonic in column 14 has no name here because no test addresses it
// alone.
enum { Enable = 1, IP = 2, StartIn = 3, NumIn = 4, StartOut = 5, NumOut = 6, TimePoll = 7, InstTO = 8,
       PointTO = 9, InstOT = 10, PointOT = 11, HeadTO = 12, HeadOT = 13 };

TEST(EtherNetIPChecks, EveryRuleWithItsLimits)
{
    // Fault 0 means the row passes. Byte starts and counts, instances and points go from 0 to
    // 65535, the poll time from 1 to 100000000. A header is 0 to 7 or the word default in any
    // case, with blanks around it allowed.
    const struct {
        int column;
        QString text;
        int fault;
    } cases[] = {
        {IP, "192.168.1.256", 4132}, {IP, "192.168.1", 4132}, {IP, " 10.0.0.1 ", 0},
        {StartIn, "-1", 4133},       {StartIn, "65535", 0},   {NumIn, "65536", 4134},
        {StartOut, "x", 4135},       {NumOut, "", 4136},      {TimePoll, "0", 4137},
        {TimePoll, "100000000", 0},  {TimePoll, "100000001", 4137},
        {InstTO, "65536", 4145},     {PointTO, "-1", 4151},   {InstOT, "65536", 4146},
        {PointOT, "", 4152},         {PointOT, "0x65", 0},
        {HeadTO, "default", 0},      {HeadTO, " Default ", 0}, {HeadTO, "DEFAULT", 0},
        {HeadTO, "7", 0},            {HeadTO, "8", 4157},     {HeadTO, "-1", 4157},
        {HeadTO, "", 4157},          {HeadOT, "8", 4158},     {HeadOT, "", 4158},
        {HeadOT, "0", 0},
    };
    for (const auto& c : cases) {
        // Starting each case from a passing row leaves the changed cell as the one possible cause
        // of a fault.
        QStringList row = Row();
        row[c.column] = c.text;
        EXPECT_EQ(EtherNetIP_Row_Fault(row).text, c.fault) << "column " << c.column << " '" << c.text.toStdString()
                                                            << "'";
    }
}

TEST(EtherNetIPChecks, WalkSkipsDisabledRowsAndSumsTheCheckedOnes)
{
    // Inputs and outputs come first because nearly all cases vary the sums; the row is enabled
    // with a good address unless a case says otherwise.
    const auto bytes = [](const QString& in, const QString& out, const QString& enable = "Y",
                          const QString& ip = "10.0.0.1") {
        QStringList row = Row(ip);
        row[NumIn] = in;
        row[NumOut] = out;
        row[Enable] = enable;
        return row;
    };
    // The walk passes over disabled rows, even without an address, and ends at the first enabled
    // row whose address is blank; what follows is not looked at. A fault in a row carries its
    // number from 1. A fault in a total carries row 0 and the limit as its tail: 1000 + 439 = 1439
    // is one above 1438.
    const struct {
        QList<QStringList> rows;
        int fault;
        QString tail;
        int row;
        const char* why;
    } cases[] = {
        {{bytes("1000", "0"), bytes("438", "0")}, 0, "", 0, "inputs of 1438 pass"},
        {{bytes("1000", "0"), bytes("439", "0")}, 4138, "1438", 0, "inputs of 1439 fail without a row"},
        {{bytes("0", "1439")}, 4139, "1438", 0, "outputs of 1439"},
        {{bytes("1000", "0"), bytes("60000", "0", "N", "192.168.1.256")}, 0, "", 0,
         "a disabled bad row is not checked nor summed"},
        {{bytes("1", "1", "N", ""), bytes("1", "1", "Y", "300.1.1.1")}, 4132, "", 2,
         "a disabled row without IP does not end the walk"},
        {{bytes("1", "1", "y"), bytes("1", "1", "Y", " "), bytes("1", "1", "Y", "bad")}, 0, "", 0,
         "the first enabled row without IP ends it; lower-case y is enabled"},
        {{bytes("1", "1", "Y", "bad")}, 4132, "", 1, "the row of a fault is the grid row"},
    };
    for (const auto& c : cases) {
        // The start value -1 is expected by no case, so the function has to set the row even when
        // it finds no fault.
        int row = -1;
        const TFieldFault fault = EtherNetIP_Table_Fault(c.rows, 1438, 1438, row);
        EXPECT_EQ(fault.text, c.fault) << c.why;
        EXPECT_EQ(fault.tail, c.tail) << c.why;
        EXPECT_EQ(row, c.row) << c.why;
    }
}

TEST(EtherNetIPChecks, DataPathOfHexadecimalBytes)
{
    // Result 0 is a good path, 1 a piece that is no byte, 2 too few pieces. More pieces than asked
    // for are accepted: four pieces pass for a count of 3 and fail for 5. 100 is read as
    // hexadecimal, 256, and so is no byte.
    const struct {
        QString path;
        int count;
        int result;
    } cases[] = {
        {"20,04,24,01", 4, 0}, {"20,04,24,01", 5, 2}, {"20,04,24,01", 3, 0}, {"20,1G", 2, 1},
        {"", 1, 2},            {"", 0, 0},            {" ff , 0 ", 2, 0},    {"100", 1, 1},
        {"20,,01", 3, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Err_Check_Data_Path(c.path, c.count), c.result) << c.path.toStdString() << " / " << c.count;
}

// Adds the EDS chooser to the common editor fixture, since the editor's import button opens that
// window through its global pointer.
class EtherNetIPEditor : public FieldbusEditorTest<TFEtherNetIP_Master_Access> {
protected:
    void SetUp() override
    {
        Start(File_EtherNetIP_Master_Rules, QStringLiteral("EtherNetIP_Master_Rules.xml"));
        FEtherNEtIP_EDS = platform::CreateForm<TFEtherNEtIP_EDS>();
    }
    void TearDown() override
    {
        // The fixture owns the chooser. The global is cleared after the delete so that it does not
        // keep pointing at a destroyed form.
        delete FEtherNEtIP_EDS;
        FEtherNEtIP_EDS = nullptr;
    }

    QString WriteEds(const QStringList& lines)
    {
        // The name is the same at each call, so a second file written within one test replaces the
        // first.
        const QString eds = Path_Project + "/adapter.eds";
        Write(eds, lines.join("\r\n"));
        return eds;
    }
    // Runs the import while the editor is open; `inChooser` runs while the
    // chooser is shown.
    // `boxes` message boxes shown while the chooser is open are answered OK.
    void Import(const QString& eds, const std::function<void(TFEtherNEtIP_EDS&)>& inChooser, int boxes = 0)
    {
        // All answers are queued before the click, because the import runs through file choice,
        // chooser and message boxes before the click returns.
        seams->ChooseFile(eds);
        seams->HandleModal(*FEtherNEtIP_EDS, [&] { inChooser(*FEtherNEtIP_EDS); });
        for (int i = 0; i < boxes; ++i)
            seams->AnswerMessage(mrOk);
        Click(editor->Btn_Import_EDS);
    }
};

// Connection1 takes two lines, entries 4 and 5 of this list, which a later test reuses by index.
// Its header formats 2 and 3 differ from the defaults, while those of Connection2 are the
// defaults, so imports show both numbers and the word Default.
const QStringList EdsLines{
    "[Device]", "ProdName = \"Adapter\";", "[Connection Manager]",
    "Object_Name = \"Connection Manager Object\";",
    "Connection1 = 0x04010002, 0x44643205, 1, 32, A1, 1, 32, A2, , , , , \"Owner\", \"\",",
    "  \"20 04 24 05 2C 64 2C 65\";",
    "Connection2 = 0x04010002, 0x44640405, 1, 32, A1, 1, 32, A2, , , , , \"Listen\", \"help\", \"20 04 24 02 2C 70 2C 71\";"};

TEST_F(EtherNetIPEditor, AFileWithoutAttributesLoadsTheDefaults)
{
    ShowFile("<EtherNetIP_Master_Access><row IP_Address=\"1.2.3.4\"/></EtherNetIP_Master_Access>", [&] {
        // A missing Enable in a row of the file reads as N, while an untouched row of the table
        // starts with Y. Missing numbers stay empty instead of turning into 0.
        EXPECT_EQ(Cells(0, 1), (QStringList{"N", "1.2.3.4", "", "", "", "", "", "", "", "", "", "Default", "Default", ""}));
        EXPECT_EQ(Cells(0, 2).mid(0, 2), (QStringList{"Y", ""})) << "rows beyond the file are reset";
        // One heading row and ten rows for connections.
        EXPECT_EQ(editor->ACG()->RowCount(), 11);
        EXPECT_EQ(editor->Num_Byte_In, 1438);
    });
}

TEST_F(EtherNetIPEditor, TheTableFileRoundTripsByteForByte)
{
    // The address is invalid on purpose: a disabled row skips the checks but must still be saved
    // and shown again.
    QStringList disabled = Row("192.168.1.256").mid(1);
    disabled[0] = "N";
    const QStringList shown = PressOK({{Row().mid(1), disabled, Row("10.0.0.2").mid(1)}}, false);
    ASSERT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();
    const QString first = Read(path);
    EXPECT_TRUE(first.contains("IP_Address=\"192.168.1.256\"")) << "a disabled row is written";
    EXPECT_TRUE(first.contains("SW_VERSION = 1.000"));
    Open([&] {
        EXPECT_EQ(Cells(0, 2), disabled);
        // With the file gone while the editor is open, the second save can take its content just
        // from the cells. Equal bytes then show that loading lost nothing.
        QFile::remove(path);
        editor->Btn_OK->Click();
    });
    EXPECT_EQ(Read(path), first);
}

TEST_F(EtherNetIPEditor, FaultsShowTheirTexts)
{
    QStringList big = Row().mid(1);
    // The single row exceeds the total of 1438 by one. Its own count is within the range of a
    // cell, so the message names the total and no row.
    big[NumIn - 1] = "1439";
    EXPECT_EQ(PressOK({{big}}, true),
              QStringList{"Error!! The Total Number of Input Bytes must be between 0 and 1438"});
    EXPECT_EQ(PressOK({{Row().mid(1), Row("1.2.3").mid(1)}}, true),
              QStringList{"Error row 2!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"});
}

TEST_F(EtherNetIPEditor, ImportCopiesTheChosenConnectionIntoTheFirstFreeRow)
{
    const QString eds = WriteEds(EdsLines);
    Open([&] {
        // Row 1 is full and row 2 has a single cell set, which is enough to count as taken. The
        // first import therefore lands in row 3, the next in row 4.
        Fill(editor->ACG(), 1, Row().mid(1));
        editor->ACG()->SetAllCells(InstTO, 2, "9"); // not free: its Instance T > O is set
        Import(eds, [&](TFEtherNEtIP_EDS& chooser) {
            ASSERT_EQ(chooser.ACG->RowCount(), 3);
            EXPECT_EQ(chooser.ACG->AllCells(0, 1), "Connection1");
            EXPECT_EQ(chooser.ACG->AllCells(1, 2), "\"Listen\"");
            // Selects the second connection, so that OK does not take the first.
            Click(chooser.ACG->viewport(), testsupport::CellMiddle(chooser.ACG, 1, 2));
            Click(chooser.Btn_OK);
        });
        // From the path of Connection2: instance 2, O > T point 0x70 = 112, T > O point 0x71 =
        // 113, with T > O shown first. Address, byte ranges and poll time stay empty for the user
        // to fill.
        EXPECT_EQ(Cells(0, 3), (QStringList{"Y", "", "", "", "", "", "", "2", "113", "2", "112", "Default",
                                           "Default", ""}));
        // Without a click in the grid, OK takes the first connection.
        Import(eds, [&](TFEtherNEtIP_EDS& chooser) { Click(chooser.Btn_OK); });
        EXPECT_EQ(Cells(0, 4).mid(7, 6), (QStringList{"5", "101", "5", "100", "3", "2"}))
            << "row 1 of the chooser; header formats other than the defaults show their values";
        Import(eds, [&](TFEtherNEtIP_EDS& chooser) { Click(chooser.Btn_Cancel); });
        EXPECT_EQ(Cells(0, 5)[InstTO - 1], "") << "Cancel copies nothing";
    });
}

QString ConnectionWithPath(int number, const QString& path)
{
    // The number goes into the keyword and the name, so each entry can be told apart in the
    // chooser.
    return QStringLiteral("Connection%1 = 0x04010002, 0x44640405, 1, 32, A1, 1, 32, A2, , , , , \"C%1\", \"\", "
                          "\"%2\";")
        .arg(number)
        .arg(path);
}

// Whatever form a path takes, the row it gives passes the table's own check.
TEST_F(EtherNetIPEditor, ImportedPathsMakeRowsTheTableTakes)
{
    // Besides the common forms, the cases hold the highest value the table takes, 65535 from FF
    // FF, and points whose bytes equal segment bytes, such as 2C = 44. The values are in grid
    // order: 24 05 2C 64 24 07 2C 65 gives 7 and 101 for T > O, then 5 and 100 for O > T.
    const struct {
        QString path;
        QStringList values; // Instance T > O, Point T > O, Instance O > T, Point O > T
    } cases[] = {
        {"20 04 24 01 2C 64 2C 65", {"1", "101", "1", "100"}},
        {"20 04 25 00 96 00 2C 64 2C 65", {"150", "101", "150", "100"}},
        {"20 04 24 05 2C 64 24 07 2C 65", {"7", "101", "5", "100"}},
        {"20 04 24 97 24 64", {"151", "100", "151", "100"}},
        {"20 04 25 00 97 00 25 00 64 00 25 00 65 00", {"151", "101", "151", "100"}},
        {"20 04 26 00 FF FF 00 00 2E 00 64 00 00 00 2D 00 FF FF", {"65535", "65535", "65535", "100"}},
        {"20 04 24 97 24 2C 24 2D", {"151", "45", "151", "44"}},
        {"20 04 24 97 24 2E 24 2C", {"151", "44", "151", "46"}},
        {"20 04 24 97 25 00 2C 01 25 00 2C 02", {"151", "556", "151", "300"}},
        {"20 04 24 2C 2D 00 2C 2C 2C 2D", {"44", "45", "44", "11308"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QString eds = WriteEds({"[Connection Manager]", ConnectionWithPath(1, c.path)});
        // OK saves the table, so without this the next case would find row 1 taken by the previous
        // import.
        QFile::remove(path);
        const TModalResult result = Open([&] {
            Import(eds, [&](TFEtherNEtIP_EDS& chooser) {
                EXPECT_EQ(chooser.ACG->RowCount(), 2);
                EXPECT_EQ(chooser.L_Left_Out->Caption(), "");
                Click(chooser.Btn_OK);
            });
            EXPECT_EQ(Cells(0, 1).mid(InstTO - 1, 4), c.values);
            // The import leaves these cells empty, and an enabled row without an address would end
            // the walk before its instances and points are checked.
            for (int col : {IP, StartIn, NumIn, StartOut, NumOut, TimePoll})
                editor->ACG()->SetAllCells(col, 1, Row()[col]);
            editor->Btn_OK->Click();
        });
        // mrOk means the table's own checks accepted the imported values.
        EXPECT_EQ(result, mrOk);
    }
}

TEST_F(EtherNetIPEditor, ConnectionsAboveTheTableRangeAreNamedNotListed)
{
    // Bytes 70 11 01 00 are 0x00011170 = 70000. Connection3 exceeds the range in its T > O point
    // instead: 00 00 01 00 is 65536, one above the limit.
    const QString big = "20 04 26 00 70 11 01 00 2C 64 2C 65"; // instance 70000
    const QString eds = WriteEds({"[Connection Manager]", ConnectionWithPath(1, big),
                                  ConnectionWithPath(2, "20 04 24 01 2C 64 2C 65"),
                                  ConnectionWithPath(3, "20 04 24 01 24 64 26 00 00 00 01 00")});
    Open([&] {
        Import(eds, [&](TFEtherNEtIP_EDS& chooser) {
            // A heading and one connection. Connection2 keeps its own number although it is the
            // first one listed.
            ASSERT_EQ(chooser.ACG->RowCount(), 2);
            EXPECT_EQ(chooser.ACG->AllCells(0, 1), "Connection2");
            EXPECT_EQ(chooser.L_Left_Out->Caption(),
                      "Connection1, Connection3 not listed: an instance or connection point above 65535 does not "
                      "fit the table");
            platform::SaveScreenshot(chooser, "ethernetip_eds_left_out");
            Click(chooser.Btn_OK);
        });
        EXPECT_EQ(Cells(0, 1).mid(InstTO - 1, 4), (QStringList{"1", "101", "1", "100"}));
    });
    const QString onlyBig = WriteEds({"[Connection Manager]", ConnectionWithPath(1, big)});
    Open([&] {
        // The list of messages grows over the whole test, so its length beforehand marks where
        // those of this import begin.
        const int before = int(seams->Messages().size());
        Import(onlyBig, [&](TFEtherNEtIP_EDS& chooser) {
            QElapsedTimer waited;
            waited.start();
            // With nothing to list, the chooser shows its message and closes by itself. The
            // handler just keeps events running, for two seconds at most, so a chooser that stays
            // open cannot hang the test.
            while (chooser.IsModalShowing() && waited.elapsed() < 2000)
                QApplication::processEvents(QEventLoop::AllEvents, 20);
        }, 1);
        EXPECT_EQ(seams->Messages().mid(before), QStringList{"Error!! No Valid Connection found"});
        EXPECT_EQ(Cells(0, 1)[InstTO - 1], "") << "nothing imported";
    });
}

// A valve island's EDS as its maker writes it: a help string with an escaped
// quote, a comment after the entry, and a keyword whose "=" stands on the
// next line. Both connections are listed and the chosen one is imported.
TEST_F(EtherNetIPEditor, EscapedQuotesAndSplitKeywordsImport)
{
    // In the file the help reads 1/2\" with the quote escaped. If that quote ended the string, the
    // commas and the $ after it would be split wrongly and the path lost.
    const QString eds = WriteEds(
        {"[Connection Manager]",
         "Connection1 = 0x04010002, 0x44640405, 1, 32, A1, 1, 32, A2, , , , , \"Valve island\", "
         "\"Valve 1/2\\\" main\", \"20 04 25 00 96 00 2C 64 2C 65\"; $ exclusive owner, 1/2\\\"",
         "Connection2", "= 0x04010002, 0x44640405, 1, 32, A1, 1, 32, A2, , , , , \"Listen \\\"only\\\"\", \"\",",
         "\"20 04 24 02 2C 70 2C 71\";"});
    Open([&] {
        Import(eds, [&](TFEtherNEtIP_EDS& chooser) {
            ASSERT_EQ(chooser.ACG->RowCount(), 3);
            EXPECT_EQ(chooser.ACG->AllCells(2, 1), "\"Valve 1/2\\\" main\"");
            EXPECT_EQ(chooser.ACG->AllCells(1, 2), "\"Listen \\\"only\\\"\"");
            Click(chooser.Btn_OK);
        });
        // Instance T > O, Point T > O, Instance O > T, Point O > T.
        EXPECT_EQ(Cells(0, 1).mid(InstTO - 1, 4), (QStringList{"150", "101", "150", "100"}));
    });
}

TEST_F(EtherNetIPEditor, AFullTableTakesNothing)
{
    const QString eds = WriteEds(EdsLines);
    Open([&] {
        // Ten filled rows leave none free for the import.
        for (int r = 1; r <= 10; ++r)
            Fill(editor->ACG(), r, Row(QStringLiteral("10.0.0.%1").arg(r)).mid(1));
        // A copy of the shown cells, taken after filling, so the comparison does not depend on how
        // the grid writes the values.
        QList<QStringList> before;
        for (int r = 1; r <= 10; ++r)
            before << Cells(0, r);
        Import(eds, [&](TFEtherNEtIP_EDS& chooser) { Click(chooser.Btn_OK); });
        for (int r = 1; r <= 10; ++r)
            EXPECT_EQ(Cells(0, r), before[r - 1]) << "row " << r;
    });
}

TEST_F(EtherNetIPEditor, AFileWithoutConnectionsSaysSoAndCancels)
{
    const struct {
        QString file;
        const char* why;
    } cases[] = {
        {WriteEds({"[Device]", EdsLines[4] + EdsLines[5]}), "no section"},
        {Path_Project + "/missing.eds", "no file"},
    };
    for (const auto& c : cases) {
        Open([&] {
            const int before = int(seams->Messages().size());
            // The result is read when the wait ends: mrCancel if the chooser closed itself. It is
            // kept in a variable outside the handler so that it can be checked after the import
            // has returned.
            TModalResult result = mrNone;
            Import(c.file, [&](TFEtherNEtIP_EDS& chooser) {
                QElapsedTimer waited;
                waited.start();
                while (chooser.IsModalShowing() && waited.elapsed() < 2000)
                    QApplication::processEvents(QEventLoop::AllEvents, 20);
                result = chooser.ModalResult();
            }, 1);
            EXPECT_EQ(result, mrCancel) << c.why;
            EXPECT_EQ(seams->Messages().mid(before), QStringList{"Error!! No Valid Connection found"}) << c.why;
            EXPECT_EQ(Cells(0, 1)[InstTO - 1], "") << c.why;
        });
    }
}

} // namespace
