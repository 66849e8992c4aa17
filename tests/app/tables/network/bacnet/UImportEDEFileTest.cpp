// The EDE import: the reader of EDE files, the dialog's choices and address
// check, and where the chosen objects land in the client table.

#include "tests/app/tables/network/bacnet/BACnetAccessFixture.h"
#include "tests/app/tables/network/bacnet/EDEHeader.h"

#include "platform/ui/controls/Edit.h"
#include "tests/support/FileBytes.h"

#include <QStringEncoder>

namespace {

const char* const HeaderText = EDE_Header;

// An object line of all sixteen columns.
QString Object(const QString& name, int type, int instance, bool commandable)
{
    // "%1" stands three times and one arg() fills them all. Object("AO1", 1, 3, true) gives
    // "AO1_key;5;AO1;1;3;AO1 desc;0;0;100;Y;N;90;10;;62;". The tenth field is the commandable
    // flag, the fifteenth the unit, and the sixteenth, after the last ";", is empty.
    return QString("%1_key;5;%1;%2;%3;%1 desc;0;0;100;%4;N;90;10;;62;\r\n")
        .arg(name)
        .arg(type)
        .arg(instance)
        .arg(commandable ? "Y" : "N");
}

QStringList Lines(const QString& text)
{
    // The closing line break leaves one empty string, which is dropped. Empty lines in between
    // stay, because they count in the line numbers of faults.
    QStringList lines = text.split("\r\n");
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

TEST(EDEReader, FindsTheDataAndSplitsTheLines)
{
    struct Case {
        const char* name;
        QString text;
        TEDE_Read_Status status;
        QStringList names;
    };
    const QString seventhMandatory = "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n # mandatory;x;\r\n" + Object("Skipped", 0, 1, false)
                                     + Object("Taken", 0, 2, false);
    // The last mandatory line counts: "Early" stands before it and is left out although it follows
    // a complete header.
    const QString twoMandatory = QString(HeaderText) + Object("Early", 0, 1, false)
                                 + "#mandatory;\r\ntitles\r\n" + Object("Late", 0, 2, false);
    // Blank lines between objects are skipped. Types 8 and 17 are left out without a fault, while
    // 46 is taken. Six lines are too few even with a mandatory line; a long enough file without
    // one gets a status of its own.
    const Case cases[] = {
        {"export layout", QString(HeaderText) + Object("AI1", 0, 0, false) + "\r\n  \r\n" + Object("AO1", 1, 0, true),
         TEDE_Read_Status::Read, {"AI1", "AO1"}},
        {"line 7 mandatory", seventhMandatory, TEDE_Read_Status::Read, {"Taken"}},
        {"last mandatory line", twoMandatory, TEDE_Read_Status::Read, {"Late"}},
        {"other types stay out", QString(HeaderText) + Object("Device", 8, 1, false) + Object("Net", 17, 1, false)
                                     + Object("LAV", 46, 1, false), TEDE_Read_Status::Read, {"LAV"}},
        {"six lines", "# mandatory;\r\nb\r\nc\r\nd\r\ne\r\nf\r\n", TEDE_Read_Status::TooShort, {}},
        {"no mandatory line", "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n#optional\r\n" + Object("AI1", 0, 0, false),
         TEDE_Read_Status::NoMandatoryLine, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TEDE_Read_Result result = Read_EDE_Lines(Lines(c.text));
        EXPECT_EQ(result.status, c.status);
        QStringList names;
        for (const TBACnet_Var& v : result.vars)
            names << v.object_name;
        EXPECT_EQ(names, c.names);
        EXPECT_TRUE(result.faults.isEmpty());
    }
}

TEST(EDEReader, FieldsMissingAndTheVendorRest)
{
    // Blanks around a field are dropped and a small "y" counts as yes. The minimum comes from the
    // eighth field, "-5", and stays text. What follows the fifteenth ";" is the vendor's address,
    // which may itself hold a ";" and loses only the closing one.
    const TBACnet_Var full = Split_EDE_Line(" key ; 12 ; Name ;1; 7 ; Desc ;0;-5;100; y ;Y;90;10;st;62;vend;or;");
    EXPECT_EQ(full.keyname, "key");
    EXPECT_EQ(full.device_obj_instance, 12);
    EXPECT_EQ(full.object_name, "Name");
    EXPECT_EQ(full.object_type, 1);
    EXPECT_EQ(full.object_instance, 7);
    EXPECT_EQ(full.description, "Desc");
    EXPECT_EQ(full.min_present_value, "-5");
    EXPECT_TRUE(full.commandable);
    EXPECT_TRUE(full.support_COV);
    EXPECT_EQ(full.stete_text_reference, "st");
    EXPECT_EQ(full.unit_code, "62");
    EXPECT_EQ(full.vendor_specific_address, "vend;or");

    // A field counts only when a ";" follows it.
    const TBACnet_Var part = Split_EDE_Line("key;x;Name;2;9");
    EXPECT_EQ(part.device_obj_instance, -1);
    EXPECT_EQ(part.object_type, 2);
    EXPECT_EQ(part.object_instance, -1);
    EXPECT_EQ(part.description, "");
    EXPECT_FALSE(part.commandable);
    EXPECT_EQ(part.vendor_specific_address, "");
}

// Lines as a spreadsheet saves them: a field holding ";" or a quote is
// quoted, its quotes doubled; some programs quote every field.
TEST(EDEReader, LinesAsSpreadsheetsWriteThem)
{
    // The fields are joined with "|" because the values under test contain ";" themselves.
    const auto shown = [](const TBACnet_Var& v) {
        return QString("%1|%2|%3|%4|%5|%6|%7|%8|%9")
            .arg(v.keyname)
            .arg(v.device_obj_instance)
            .arg(v.object_name)
            .arg(v.object_type)
            .arg(v.object_instance)
            .arg(v.description, v.commandable ? "Y" : "N", v.unit_code, v.vendor_specific_address);
    };
    // Quotes act as quotes only when they enclose a whole field. Inside them a doubled quote means
    // one, so four in a row are a field holding a single quote. A quote that is never closed, or
    // that stands within a field, is plain text, and the ";" after it still separates. The
    // vendor's address follows the same rule: quoted as a whole it loses its quotes, but with two
    // fields in it, \"a;b\" and c, the quotes stay.
    const struct {
        const char* why;
        QString line;
        QString expected;
    } cases[] = {
        {"a quoted Y", "AO1_key;5;AO1;1;3;AO1 desc;0;0;100;\"Y\";N;90;10;;62;", "AO1_key|5|AO1|1|3|AO1 desc|Y|62|"},
        {"a ; inside a quoted description", "k;5;AO1;1;3;\"Pump; main\";0;0;100;Y;N;90;10;;62;",
         "k|5|AO1|1|3|Pump; main|Y|62|"},
        {"a ; inside a quoted name and key", "\"AO;1_key\";5;\"AO;1\";1;3;d;0;0;100;N;N;90;10;;62;",
         "AO;1_key|5|AO;1|1|3|d|N|62|"},
        {"doubled quotes in a quoted name", "k;5;\"Say \"\"hi\"\"\";2;4;\"\"\"\";0;0;100;N;N;90;10;;62;",
         "k|5|Say \"hi\"|2|4|\"|N|62|"},
        {"every field quoted, the address too",
         "\"k\";\"5\";\"N\";\"2\";\"4\";\"d\";\"0\";\"0\";\"100\";\"y\";\"N\";\"90\";\"10\";\"\";\"62\";\"vend;or\"",
         "k|5|N|2|4|d|Y|62|vend;or"},
        {"blanks around a quoted field", "k;5; \"AO 1\" ;1;3;d;0;0;100; \"Y\" ;N;90;10;;62;", "k|5|AO 1|1|3|d|Y|62|"},
        {"a quote never closed is a character", "k;5;\"Open;2;4;d;0;0;100;N;N;90;10;;62;", "k|5|\"Open|2|4|d|N|62|"},
        {"a quote inside an unquoted field", "k;5;Valve 1/2\" main;2;4;d;0;0;100;N;N;90;10;;62;",
         "k|5|Valve 1/2\" main|2|4|d|N|62|"},
        {"two address fields stay as they stand", "k;5;N;2;4;d;0;0;100;N;N;90;10;;62;\"a;b\";c;",
         "k|5|N|2|4|d|N|62|\"a;b\";c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(Split_EDE_Line(c.line)), c.expected) << c.why;

    // Through the reader: the commandable output gets its write row, and
    // the object with a ";" in its name is taken without a line fault.
    const TEDE_Read_Result result = Read_EDE_Lines(Lines(QString(HeaderText) + cases[0].line + "\r\n" + cases[2].line));
    ASSERT_EQ(result.vars.size(), 2);
    EXPECT_TRUE(result.faults.isEmpty());
    EXPECT_TRUE(result.vars[0].write);
    EXPECT_EQ(result.vars[1].object_name, "AO;1");
}

// A quoted field holding a line break, as a spreadsheet writes it, keeps
// its record whole over the lines; a header whose every text is quoted is
// the header. A bad record after one over two lines is named by its own
// first line.
TEST(EDEReader, RecordsOverSeveralLinesAndQuotedHeaders)
{
    const QString quotedHeader = "\"PROJECT_NAME\";\"Plant\";;\r\n\"VERSION_OF_REFERENCEFILE\";\"1.0\";;\r\n"
                                 "\"TIMESTAMP_OF_LAST_CHANGE\";\"x\";;\r\n\"AUTHOR_OF_LAST_CHANGE\";\"X\";;\r\n"
                                 "\"VERSION_OF_LAYOUT\";2;;\r\n\"a\";;\r\n"
                                 "\"# mandatory\";\"mandatory\";\"mandatory\";\"optional\";\r\n"
                                 "\"# keyname\";\"device obj.-instance\";\"object-name\"\r\n";
    const QString quotedLate = QString(quotedHeader).replace("\"a\";;\r\n", "");
    const struct {
        const char* why;
        QString text;
        QStringList names;
        QStringList descriptions;
        QList<int> faultLines;
    } cases[] = {
        {"a description over two lines",
         QString(HeaderText) + "AO1_key;5;AO1;1;1;\"line one\r\nline two\";0;0;100;Y;N;90;10;;62;\r\n" +
             Object("AO2", 1, 2, true),
         {"AO1", "AO2"}, {"line one\nline two", "AO2 desc"}, {}},
        {"a description over three lines with a quote and a ;",
         QString(HeaderText) + "k;5;AO1;1;1;\"one\r\n\"\"two\"\";\r\nthree\";0;0;100;Y;N;90;10;;62;\r\n" +
             "k;;Bad;x;1;\r\n" + Object("AO2", 1, 2, true),
         {"AO1", "AO2"}, {"one\n\"two\";\nthree", "AO2 desc"}, {11}},
        {"a mandatory text on a description's second line",
         QString(HeaderText) + "k;5;AO1;1;1;\"desc\r\n# mandatory inside\";0;0;100;Y;N;90;10;;62;\r\n" +
             Object("AO2", 1, 2, true),
         {"AO1", "AO2"}, {"desc\n# mandatory inside", "AO2 desc"}, {}},
        {"a quote no line closes stays a character",
         QString(HeaderText) + "k;5;\"AO1;1;1;d;0;0;100;Y;N;90;10;;62;\r\n" + Object("AO2", 1, 2, true),
         {"\"AO1", "AO2"}, {"d", "AO2 desc"}, {}},
        {"every header text quoted, mandatory on line 6", quotedLate + Object("AO1", 1, 1, true), {"AO1"}, {"AO1 desc"}, {}},
        {"every header text quoted, mandatory on line 7", quotedHeader + Object("AO1", 1, 1, true), {"AO1"}, {"AO1 desc"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const TEDE_Read_Result result = Read_EDE_Lines(Lines(c.text));
        EXPECT_EQ(result.status, TEDE_Read_Status::Read);
        QStringList names;
        QStringList descriptions;
        for (const TBACnet_Var& v : result.vars) {
            names << v.object_name;
            descriptions << v.description;
            // Each good object here is a commandable output, so losing the place of its "Y" in a
            // joined record would show up here.
            EXPECT_TRUE(v.write);
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(descriptions, c.descriptions);
        QList<int> faultLines;
        for (const TEDE_Line_Fault& f : result.faults)
            faultLines << f.line;
        EXPECT_EQ(faultLines, c.faultLines);
    }
}

TEST(EDEReader, BadNumbersAreNamedByLineAndField)
{
    const QString text = QString(HeaderText) + Object("Good", 2, 1, false) + "k;;Bad type;x;1;\r\n"
                         + "k;;No instance;2;;\r\n" + "k;;Too big;2;2147483648;\r\n" + "k;;Short;\r\n"
                         + "k;;Device;8;x;\r\n" + Object("Top", 2, 2147483647, false);
    const TEDE_Read_Result result = Read_EDE_Lines(Lines(text));
    ASSERT_EQ(result.vars.size(), 2);
    EXPECT_EQ(result.vars[1].object_instance, 2147483647);
    const std::pair<int, TEDE_Line_Fault::Field> expected[] = {{9, TEDE_Line_Fault::ObjectType},
                                                               {10, TEDE_Line_Fault::ObjectInstance},
                                                               {11, TEDE_Line_Fault::ObjectInstance},
                                                               {12, TEDE_Line_Fault::ObjectType}};
    // Must hold before the loop, which indexes four faults.
    ASSERT_EQ(result.faults.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(result.faults[i].line, expected[i].first);
        EXPECT_EQ(result.faults[i].field, expected[i].second);
    }
}

TEST(EDEReader, MappingsOfTheObjectTypes)
{
    // These are the client table's names, such as "Binary Output", where the server table says
    // "Binary Out"; only the type number links the two. The last number is the length in bytes.
    // Type 8 is not supported and gives an empty name, "Null" and 4, so the empty name is what
    // tells it apart.
    const std::tuple<int, const char*, const char*, int> cases[] = {
        {0, "Analog Input", "Real", 4},          {4, "Binary Output", "Enumerated", 1},
        {19, "Multi-State Value", "Unsigned Int", 4}, {22, "Life Safety Zone", "Enumerated", 2},
        {45, "Integer Value", "Signed Int", 4},  {46, "Large Analog Value", "Double", 8},
        {48, "Positive Integer Value", "Unsigned Int", 4}, {8, "", "Null", 4},
    };
    for (const auto& [type, object, data, bytes] : cases) {
        EXPECT_EQ(Get_ObjType_EDE(type), object) << type;
        EXPECT_EQ(Get_DataType_EDE(type), data) << type;
        EXPECT_EQ(Get_NumByte_EDE(type), bytes) << type;
    }
}

TEST_F(BACnetAccess, EncodingsOfEDEFiles)
{
    const QString text = QString(HeaderText) + Object(QString::fromUtf8("Temp\u00e9rature"), 0, 1, false);
    const QString path = testsupport::TestFolder() + "/device.csv";
    // The encoder writes no byte order mark by default, so FF FE is put in front by hand below.
    auto encoder = QStringEncoder(QStringEncoder::Utf16LE);
    // With a mark, UTF-8 without one (as the editors of this system save a
    // file), and the ANSI code page.
    const QByteArray encodings[] = {"\xEF\xBB\xBF" + text.toUtf8(), "\xFF\xFE" + QByteArray(encoder(text)),
                                    text.toUtf8(), text.toLatin1()};
    for (const QByteArray& bytes : encodings) {
        testsupport::WriteFileBytes(path, bytes);
        const TEDE_Read_Result result = Read_EDE_File(path);
        ASSERT_EQ(result.vars.size(), 1);
        EXPECT_EQ(result.vars[0].object_name, QString::fromUtf8("Temp\u00e9rature"));
    }
    // A missing file gives a status and a reason, not merely an empty list.
    const TEDE_Read_Result missing = Read_EDE_File(testsupport::TestFolder() + "/none.csv");
    EXPECT_EQ(missing.status, TEDE_Read_Status::Unreadable);
    EXPECT_FALSE(missing.error.isEmpty());
}

class EDEImport : public BACnetAccess {
protected:
    QString Ede(const QString& objects)
    {
        // One fixed path, so a second call within a test replaces the file of the first.
        const QString path = testsupport::TestFolder() + "/ede/device.csv";
        QDir().mkpath(testsupport::TestFolder() + "/ede");
        testsupport::WriteFileBytes(path, (QString(HeaderText) + objects).toLatin1());
        return path;
    }
    void Address(const QString& text) { dialog->E_ID_IP->SetText(text); }
};

TEST_F(EDEImport, CommandableObjectsGiveReadAndWriteRows)
{
    WriteType(0);
    const QString file = Ede(Object("AO1", 1, 3, true) + Object("AO2", 1, 4, false));
    Open([&] {
        Import(file, [&] {
            ASSERT_EQ(dialog->List_EDE_Var.size(), 2);
            // The first three columns are the boxes for import, read and write, and the last is
            // the commandable flag. The write box starts as Y only for the commandable AO1.
            EXPECT_EQ(RowOf(dialog->ACG, 1), (QStringList{"Y", "Y", "Y", "AO1", "1", "3", "AO1 desc", "Y"}));
            EXPECT_EQ(RowOf(dialog->ACG, 2), (QStringList{"Y", "Y", "N", "AO2", "1", "4", "AO2 desc", "N"}));
            // The Write box of a read-only object refuses.
            seams->AnswerMessage(mrOk);
            // The cell is set before the handler is called, as if the click had already ticked the
            // box. The handler must then put the cell back to "N" and leave the object's write
            // flag alone.
            dialog->ACG->SetAllCells(3, 2, "Y");
            dialog->ACG->OnCheckBoxClick(dialog->ACG, 3, 2, true);
            EXPECT_EQ(dialog->ACG->AllCells(3, 2), "N");
            EXPECT_FALSE(dialog->List_EDE_Var[1].write);
            Address("192.168.0.20");
            dialog->Btn_OK->Click();
        });
        // Columns count from 1: 4 is the instance, 6 the length and 13 the position. AO1 takes
        // bytes 0 to 3, so AO2 in the next row starts at 4.
        EXPECT_EQ(RowOf(ReadGrid(), 1),
                  (QStringList{"Y", "192.168.0.20", "Analog Output", "3", "Present Value (85)", "4", "N", "", "", "",
                               "1000", "0", "0", "0", "N", "", "AO1 - AO1 desc"}));
        EXPECT_EQ(ReadGrid()->AllCells(13, 2), "4");
        // The write page has the data type as an extra column 4, so the instance moves to column
        // 5. Row 2 stays empty because AO2 is read-only.
        EXPECT_EQ(RowOf(WriteGrid(), 1),
                  (QStringList{"Y", "192.168.0.20", "Analog Output", "Real", "3", "Present Value (85)", "0", "4", "N",
                               "", "", "", "N", "N", "1000", "0", "0", "0", "N", "", "AO1 - AO1 desc"}));
        EXPECT_EQ(WriteGrid()->AllCells(2, 2), "");
    });
    EXPECT_EQ(seams->Messages(), QStringList{"Error line 2!! The Variable is only in read"});
    // The folder of the imported file is kept, without the file name.
    EXPECT_EQ(Path_EDE_Import, testsupport::TestFolder() + "/ede");
}

TEST_F(EDEImport, NewRowsGoToFreeRowsAfterTheLastByte)
{
    WriteType(0);
    const QString file = Ede(Object("AI", 0, 1, false) + Object("BI", 3, 1, false) + Object("LAV", 46, 1, true));
    Open([&] {
        // Rows 1 and 2 cover bytes 0 to 3 and 6 to 9. The gap at 4 and 5 is not filled; new rows
        // start at 10, after the highest byte in use.
        ReadGrid()->SetAllCells(2, 1, "1.1.1.1");
        ReadGrid()->SetAllCells(13, 1, "0");
        ReadGrid()->SetAllCells(6, 1, "4");
        ReadGrid()->SetAllCells(2, 2, "1.1.1.1");
        ReadGrid()->SetAllCells(13, 2, "6");
        ReadGrid()->SetAllCells(6, 2, "4");
        ReadGrid()->SetAllCells(2, 4, "1.1.1.2"); // in use, without a position
        Import(file, [&] {
            Address("10.0.0.1");
            dialog->Btn_OK->Click();
        });
        EXPECT_EQ(ReadGrid()->AllCells(2, 4), "1.1.1.2");
        EXPECT_EQ(ReadGrid()->AllCells(3, 4), "");
        // The analog input takes row 3 and bytes 10 to 13. Row 4 has an address and so counts as
        // used even without a position. The binary input then goes to row 5 with the single byte
        // 14, and the large value to row 6 with bytes 15 to 22.
        const std::tuple<int, const char*, const char*> landed[] = {
            {3, "Analog Input", "10"}, {5, "Binary Input", "14"}, {6, "Large Analog Value", "15"}};
        for (const auto& [row, type, position] : landed) {
            EXPECT_EQ(ReadGrid()->AllCells(3, row), type);
            EXPECT_EQ(ReadGrid()->AllCells(13, row), position);
        }
        EXPECT_EQ(ReadGrid()->AllCells(6, 6), "8");
        // Only LAV is commandable, so it takes the first row of the write page, whose rows are
        // counted apart from those of the read page.
        EXPECT_EQ(RowOf(WriteGrid(), 1).mid(2, 6),
                  (QStringList{"Large Analog Value", "Double", "1", "Present Value (85)", "0", "8"}));
    });
    EXPECT_TRUE(seams->Messages().isEmpty());
}

TEST_F(EDEImport, ObjectsWithoutAFreeRowAreCountedInOneBox)
{
    WriteType(0);
    const QString file = Ede(Object("AO1", 1, 1, true) + Object("AO2", 1, 2, true));
    Open([&] {
        // Fills all 512 rows but 511. AO1 takes that one, and AO2 must not go over the last row or
        // past it.
        for (int r = 1; r <= 512; ++r) {
            if (r != 511)
                ReadGrid()->SetAllCells(2, r, "1.1.1.1");
        }
        Import(file, [&] {
            Address("10.0.0.1");
            seams->AnswerMessage(mrOk);
            dialog->Btn_OK->Click();
        });
        EXPECT_EQ(ReadGrid()->AllCells(3, 511), "Analog Output");
        EXPECT_EQ(ReadGrid()->AllCells(2, 512), "1.1.1.1");
        EXPECT_EQ(ReadGrid()->AllCells(3, 512), "");
        // AO2 found no read row but still gets its write row: the two pages are filled
        // independently.
        EXPECT_EQ(WriteGrid()->AllCells(5, 2), "2");
    });
    // The first number counts the read rows that did not fit, here AO2's, and the second the write
    // rows.
    EXPECT_EQ(seams->Messages().last(), Lang_Texts[1394] + "1" + Lang_Texts[1395] + "0");
}

TEST_F(EDEImport, UnselectAllAddsNothing)
{
    WriteType(0);
    const QString file = Ede(Object("AO1", 1, 1, true) + Object("AI1", 0, 1, false));
    Open([&] {
        Import(file, [&] {
            // Takes the import mark off each object. OK is still accepted with a proper address,
            // and neither page gets a row.
            dialog->Btn_Unselect_All->Click();
            EXPECT_EQ(dialog->ACG->AllCells(1, 2), "N");
            Address("10.0.0.1");
            dialog->Btn_OK->Click();
        });
        EXPECT_EQ(ReadGrid()->AllCells(2, 1), "");
        EXPECT_EQ(WriteGrid()->AllCells(2, 1), "");
    });
}

TEST_F(EDEImport, TheAddressIsCheckedByClientType)
{
    struct Case {
        int type;
        QString address;
        QString refusal; // empty: taken
    };
    // Type 0 needs an address of four parts. Type 1 needs a number from 0 to 254, so 255 is just
    // outside and 254 the highest taken. Type 2 accepts text of any form.
    const Case cases[] = {{0, "192.168.0", "Error!! IP Address is not correct"},
                          {1, "255", "Error!! Slave ID must be between 0 and 254"},
                          {1, "254", ""},
                          {2, "any text", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        WriteType(c.type);
        const QString file = Ede(Object("AI1", 0, 1, false));
        // Messages add up over the cases, so each case looks only at those that came after this
        // count.
        const int before = int(seams->Messages().size());
        Open([&] {
            Import(file, [&] {
                Address(c.address);
                if (!c.refusal.isEmpty())
                    seams->AnswerMessage(mrOk);
                dialog->Btn_OK->Click();
                // A refusal leaves the dialog open for another try; an accepted address closes it.
                EXPECT_EQ(dialog->IsModalShowing(), !c.refusal.isEmpty());
            });
            // Each Open has to start from an empty table again: the 254 of the third case must not
            // sit in row 1 when the fourth expects its own text there.
            EXPECT_EQ(ReadGrid()->AllCells(2, 1), c.refusal.isEmpty() ? c.address : QString());
            EXPECT_EQ(ReadGrid()->AllCells(3, 1), c.refusal.isEmpty() ? "Analog Input" : "");
        });
        EXPECT_EQ(seams->Messages().mid(before), c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal});
    }
}

TEST_F(EDEImport, FilesThatGiveNothingAreNamed)
{
    WriteType(0);
    const QString dir = testsupport::TestFolder() + "/ede";
    QDir().mkpath(dir);
    testsupport::WriteFileBytes(dir + "/short.csv", "a\r\nb\r\n");
    testsupport::WriteFileBytes(dir + "/plain.csv", "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh;;n;0;1;\r\n");
    // Two lines are too short for a header, and eight lines without a mandatory line have no start
    // of data, so each file gets its own text, followed by its path.
    const std::pair<QString, int> cases[] = {{dir + "/short.csv", 1423}, {dir + "/plain.csv", 1424}};
    for (const auto& [fileOfCase, text] : cases) {
        // Before C++20 a lambda could not capture a structured binding, so the inner lambdas use
        // this plain reference.
        const QString& file = fileOfCase;
        const int before = int(seams->Messages().size());
        Open([&] {
            Import(file, [&] {
                // The grid keeps two rows even with nothing to show, so List_EDE_Var and not the
                // row count tells whether objects were read.
                EXPECT_EQ(dialog->ACG->RowCount(), 2);
                EXPECT_TRUE(dialog->List_EDE_Var.isEmpty());
                Address("10.0.0.1");
                dialog->Btn_OK->Click();
            }, 1);
            // OK with a good address adds nothing when the list is empty.
            EXPECT_EQ(ReadGrid()->AllCells(2, 1), "");
        });
        EXPECT_EQ(seams->Messages().mid(before), QStringList{Lang_Texts[text] + file});
    }
}

TEST_F(EDEImport, BadObjectLinesAreListedInOneBox)
{
    WriteType(0);
    const QString file = Ede(Object("AI1", 0, 1, false) + "k;;Bad;x;1;\r\n" + "k;;Bad;2;-1;\r\n");
    Open([&] {
        Import(file, [&] {
            EXPECT_EQ(dialog->List_EDE_Var.size(), 1);
            // The trailing 1 is passed to Import in the tests whose file brings up one message
            // box, and left out in the others.
            dialog->Btn_Cancel->Click();
        }, 1);
    });
    EXPECT_EQ(seams->Messages().last(), Lang_Texts[1425] + file + "\nLine 9" + Lang_Texts[1427] + "\nLine 10"
                                            + Lang_Texts[1428]);
}

// Thousands of bad lines: the box lists the first twenty and counts the
// rest, so that it fits the screen with its OK.
TEST_F(EDEImport, ManyBadObjectLinesAreCountedBeyondTheFirstTwenty)
{
    WriteType(0);
    QString lines;
    // The bad lines run from 9 to 3008. The box lists 9 to 28 and gives the other 2980 as a
    // number.
    for (int i = 0; i < 3000; ++i)
        lines += "k;;Bad;x;1;\r\n";
    const QString file = Ede(Object("AI1", 0, 1, false) + lines);
    Open([&] {
        Import(file, [&] { dialog->Btn_Cancel->Click(); }, 1);
    });
    QString expected = Lang_Texts[1425] + file;
    for (int line = 9; line < 29; ++line)
        expected += "\nLine " + QString::number(line) + Lang_Texts[1427];
    expected += "\n" + Lang_Texts[1429] + "2980";
    EXPECT_EQ(seams->Messages().last(), expected);
    // Twenty listed lines and the one with the count make 21 line breaks, however many lines are
    // bad.
    EXPECT_LE(seams->Messages().last().count(QLatin1Char('\n')), 21);
}

} // namespace
