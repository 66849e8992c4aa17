// The CANopen EDS export: the whole text without tables, the PDO and
// manufacturer objects the tables give, the clock, and the files it refuses.

#include "tests/app/tables/fieldbus/canopen/EdsFixture.h"
#include "tests/support/FileBytes.h"

namespace {

using namespace edstest;

// These seven names and the 25 in Fixed_Sections are in the order the written file holds them,
// because the tests compare them with the list configparser returns. Together they make 32
// entries, which is why the one-PDO test skips that many with mid(32). A fixed section added to
// the export has to be added here and to that number.
const QStringList Header_Sections{"FileInfo",    "DeviceInfo",       "Comments",           "DummyUsage",
                                  "MandatoryObjects", "OptionalObjects", "ManufacturerObjects"};
const QStringList Fixed_Sections{"1000",     "1001",     "1005",     "1006",     "1008",     "1014",     "1016",
                                 "1016sub0", "1016sub1", "1016sub2", "1017",     "1018",     "1018sub0", "1018sub1",
                                 "1018sub2", "1018sub3", "1018sub4", "1029",     "1029sub0", "1029sub1", "1280",
                                 "1280sub0", "1280sub1", "1280sub2", "1280sub3"};

// Each test gets its project paths and a clock fixed at 15:07:42 on 7 March 2025 from
// EdsTest::SetUp. No table file exists until a test calls Put, so a table that isn't put stands
// for a project without it. Put has to come before Export, which writes `target` and hands its
// lines to Sections; OutsideReader reads that same file afterwards.
class Eds : public EdsTest {};

TEST_F(Eds, WithoutTablesTheFixedTextByteForByte)
{
    // The returned lines aren't needed here, but the call writes `target` and checks the line
    // ends.
    Export();
    const QByteArray written = testsupport::ReadFileBytes(target);
    QByteArray expected = testsupport::ReadFileBytes(QStringLiteral(CONFIGURATOR_FIXTURES "/eds/no_tables.eds"));
    ASSERT_FALSE(expected.isEmpty());
    // The stored text has to keep bare LF line ends for this to work: a CR LF already in it would
    // become CR CR LF and the comparison would fail.
    expected.replace("\n", "\r\n");
    EXPECT_EQ(written, expected);
    EXPECT_FALSE(written.startsWith("\xEF\xBB\xBF"));
    // The last key line is followed by two empty lines. Sections drops empty lines, so only a look
    // at the bytes shows them.
    EXPECT_TRUE(written.endsWith("PDOMapping=0\r\n\r\n\r\n"));
    // QStringList compares by position, so this holds the order of the sections as well as their
    // names.
    EXPECT_EQ(OutsideReader(), Header_Sections + Fixed_Sections);
}

TEST_F(Eds, OneReceivePdoGivesItsThreeObjects)
{
    Put(File_PDO_CANopen, PdoXml({PdoRow("0x201", "2")}));
    // The map is const, so asking for a section that isn't there yields an empty list and adds
    // nothing. A missing section therefore fails a contains("...") check, and the later
    // s.contains("1600sub3") isn't disturbed by earlier lookups.
    const auto s = Sections(Export());
    EXPECT_TRUE(s["DeviceInfo"].contains("NrOfRXPDO=1"));
    EXPECT_TRUE(s["DeviceInfo"].contains("NrOfTXPDO=0"));
    // The count is eight fixed optional objects plus three for the PDO: 0x1400, 0x1600 and 0x7000.
    // mid(0, 1) yields an empty list if the section is missing, where first() would need an
    // element.
    EXPECT_EQ(s["OptionalObjects"].mid(0, 1), QStringList{"SupportedObjects=11"});
    EXPECT_EQ(s["OptionalObjects"].mid(9), (QStringList{"9=0x1400", "10=0x1600", "11=0x7000"}));
    EXPECT_TRUE(s["1400sub1"].contains("DefaultValue=0x00000201"));
    EXPECT_EQ(s["1600"], (QStringList{"SubNumber=3", "ParameterName=Receive PDO Mapping Parameter", "ObjectType=0x09"}));
    // The default packs the mapped object: index 0x7000, sub-index 02, length 08 bits. A Dimension
    // of 2 gives entries 1 and 2 and, with sub 0, a SubNumber of 3.
    EXPECT_EQ(s["1600sub2"], (QStringList{"ParameterName=Mapping Entry 2", "ObjectType=0x07", "DataType=0x0007",
                                          "AccessType=ro", "DefaultValue=0x70000208", "PDOMapping=0"}));
    // The parameter name is the object's letter followed by the sub-index, so the second byte of
    // the first receive PDO is b2.
    EXPECT_EQ(s["7000sub2"], (QStringList{"ParameterName=b2", "ObjectType=0x07", "DataType=0x0005",
                                          "AccessType=rww", "DefaultValue=0x00", "PDOMapping=1"}));
    EXPECT_TRUE(s["7000sub0"].contains("AccessType=ro"));
    EXPECT_FALSE(s.contains("1600sub3"));
    EXPECT_EQ(OutsideReader().mid(32),
              (QStringList{"1400", "1400sub0", "1400sub1", "1400sub2", "1400sub3", "1600", "1600sub0", "1600sub1",
                           "1600sub2", "7000", "7000sub0", "7000sub1", "7000sub2"}));
}

TEST_F(Eds, PdoGroupsComeInTheirOrderWithTheirNames)
{
    // The ten COB-IDs are written in decimal, 513 to 522, while the transmit rows use the $ and x
    // prefixes for hexadecimal.
    QStringList receive;
    for (int n = 1; n <= 10; ++n)
        receive << PdoRow(QString::number(0x200 + n), "1");
    Put(File_PDO_CANopen, PdoXml(receive, {PdoRow("$181", "8"), PdoRow("x182", "junk")}));
    const QStringList lines = Export();
    const auto s = Sections(lines);
    // The letters don't run in step with the index: 0x7007, 0x7008 and 0x7009 have j, k and i, and
    // the transmit objects go on with l. These are expected texts, not something to put in
    // alphabetical order.
    EXPECT_TRUE(s["7007sub1"].contains("ParameterName=j1"));
    EXPECT_TRUE(s["7009sub1"].contains("ParameterName=i1"));
    EXPECT_TRUE(s["7008sub1"].contains("ParameterName=k1"));
    EXPECT_TRUE(s["1A00"].contains("ParameterName=Transmit PDO Mapping Parameter 1"));
    EXPECT_TRUE(s["1800"].contains("ParameterName=Transmit PDO Communication Parameter 1"));
    EXPECT_TRUE(s["1409"].contains("ParameterName=Receive PDO Communication Parameter 10"));
    EXPECT_TRUE(s["1800sub1"].contains("DefaultValue=0x00000181"));
    // A transmit byte is rwr where a receive byte is rww, and sub 0 of its object is rw where the
    // receive one is ro.
    EXPECT_EQ(s["7050sub1"], (QStringList{"ParameterName=l1", "ObjectType=0x07", "DataType=0x0005",
                                          "AccessType=rwr", "DefaultValue=0x00", "PDOMapping=1"}));
    EXPECT_TRUE(s["7050sub0"].contains("AccessType=rw"));
    EXPECT_TRUE(s["7051"].contains("ParameterName=TPDO2"));
    // a Dimension that is no number counts as 8
    EXPECT_TRUE(s["7051"].contains("SubNumber=9"));
    // Byte 8 of the second transmit PDO: index 0x7051, sub-index 08, length 08 bits. The entry
    // exists only because "junk" was counted as 8.
    EXPECT_TRUE(s["1A01sub8"].contains("DefaultValue=0x70510808"));
    // Eight fixed objects, three for each of the ten receive PDOs and three for each of the two
    // transmit PDOs: 8 + 30 + 6 = 44. The keys below follow from the group sizes, so 0x1600 starts
    // at 9 + 10 = 19 and 0x1800 at 29.
    EXPECT_TRUE(s["OptionalObjects"].contains("SupportedObjects=44"));
    EXPECT_TRUE(s["OptionalObjects"].contains("9=0x1400"));
    EXPECT_TRUE(s["OptionalObjects"].contains("19=0x1600"));
    EXPECT_TRUE(s["OptionalObjects"].contains("29=0x1800"));
    EXPECT_TRUE(s["OptionalObjects"].contains("31=0x1A00"));
    EXPECT_TRUE(s["OptionalObjects"].contains("33=0x7000"));
    EXPECT_TRUE(s["OptionalObjects"].contains("43=0x7050"));
    // the heads of the groups, in file order
    QStringList heads;
    for (const QString& name : OutsideReader()) {
        // Sub-sections are longer than four characters, and the fixed objects, 1280 being the
        // last, sort below "1400" as text. What remains is one name per PDO object.
        if (name.size() == 4 && name >= "1400")
            heads << name;
    }
    EXPECT_EQ(heads.first(), "1400");
    EXPECT_EQ(heads.indexOf("1600"), 10);
    EXPECT_EQ(heads.indexOf("1800"), 20);
    EXPECT_EQ(heads.indexOf("1A00"), 22);
    EXPECT_EQ(heads.indexOf("7000"), 24);
    EXPECT_EQ(heads.indexOf("7050"), 34);
    EXPECT_EQ(heads.size(), 36);
}

TEST_F(Eds, ServerRowsBecomeOneObjectPerIndex)
{
    // "0x2000" and "8192" are the same index, as are "x2100" and "$2100", so rows of both tables
    // have to be gathered by value and not by spelling.
    Put(File_SDO_Server_CANopen,
        ServerXml({ServerRow("0x2000", "1", "1"), ServerRow("x2100", "0", "2")},
                  {ServerRow("0x2000", "3", "4"), ServerRow("8192", "10", "2"), ServerRow("$2100", "2", "4")}));
    const auto s = Sections(Export());
    EXPECT_EQ(s["ManufacturerObjects"], (QStringList{"SupportedObjects=2", "1=0x2000", "2=0x2100"}));
    // SubNumber counts the three rows plus the added sub 0, not the largest sub-index. That one,
    // 10, is the default of sub 0, written 0x0A, and it names its section in hexadecimal,
    // 2000subA.
    EXPECT_EQ(s["2000"], (QStringList{"SubNumber=4", "ParameterName=App Vars", "ObjectType=0x9"}));
    EXPECT_EQ(s["2000sub0"], (QStringList{"ParameterName=Largest Sub-Index supported", "ObjectType=0x7",
                                          "DataType=0x0005", "AccessType=ro", "DefaultValue=0x0A", "PDOMapping=0"}));
    // NByte picks the type and the limits: 1 gives 0x0005 up to 0xFF, 2 gives 0x0006 up to 0xFFFF,
    // 4 gives 0x0007 up to 0xFFFFFFFF. Rows of SDO_Read are ro and rows of SDO_Write rw. The lists
    // also fix the key order, in which AccessType follows DefaultValue, unlike in the PDO objects.
    EXPECT_EQ(s["2000sub1"], (QStringList{"ParameterName=Application Variable", "ObjectType=0x7", "DataType=0x0005",
                                          "LowLimit=0x00", "HighLimit=0xFF", "DefaultValue=0x00", "AccessType=ro",
                                          "PDOMapping=0"}));
    EXPECT_EQ(s["2000sub3"], (QStringList{"ParameterName=Application Variable", "ObjectType=0x7", "DataType=0x0007",
                                          "LowLimit=0x00000000", "HighLimit=0xFFFFFFFF", "DefaultValue=0x00000000",
                                          "AccessType=rw", "PDOMapping=0"}));
    EXPECT_TRUE(s["2000subA"].contains("DataType=0x0006"));
    EXPECT_TRUE(s["2000subA"].contains("HighLimit=0xFFFF"));
    // smallest sub-index 0: no largest entry, sub 0 is a variable
    EXPECT_EQ(s["2100"], (QStringList{"SubNumber=2", "ParameterName=App Vars", "ObjectType=0x9"}));
    EXPECT_TRUE(s["2100sub0"].contains("ParameterName=Application Variable"));
    EXPECT_TRUE(s["2100sub0"].contains("AccessType=ro"));
    const QStringList order = OutsideReader();
    EXPECT_EQ(order.mid(order.indexOf("2000")),
              (QStringList{"2000", "2000sub0", "2000sub1", "2000sub3", "2000subA", "2100", "2100sub0", "2100sub2"}));
}

TEST_F(Eds, TheExampleServerRowsOfOneIndex)
{
    Put(File_SDO_Server_CANopen, ServerXml({ServerRow("0x2000", "1", "1")}, {ServerRow("0x2000", "3", "4")}));
    const auto s = Sections(Export());
    EXPECT_TRUE(s["2000"].contains("SubNumber=3"));
    EXPECT_TRUE(s["2000sub0"].contains("DefaultValue=0x03"));
    EXPECT_TRUE(s["2000sub1"].contains("DataType=0x0005"));
    EXPECT_TRUE(s["2000sub3"].contains("AccessType=rw"));
    // Called for its own check: it fails the test when the script ends with a non-zero code.
    OutsideReader();
}

TEST(EdsClock, TwelveHourTimesAndMonthFirstDates)
{
    // The cases stand on both sides of noon and midnight: hour 0 is shown as 12 AM and hour 12 as
    // 12 PM. Each time has 59 seconds, which must be dropped and not rounded up to the next
    // minute.
    const struct {
        int hour, minute;
        const char* text;
    } cases[] = {{15, 7, "03:07PM"}, {9, 5, "09:05AM"}, {0, 30, "12:30AM"}, {12, 15, "12:15PM"},
                 {23, 59, "11:59PM"}, {11, 0, "11:00AM"}, {13, 0, "01:00PM"}};
    for (const auto& c : cases)
        EXPECT_EQ(EDS_Time_Text(QTime(c.hour, c.minute, 59)), c.text);
    EXPECT_EQ(EDS_Date_Text(QDate(2025, 3, 7)), "03-07-2025");
    EXPECT_EQ(EDS_Date_Text(QDate(1999, 12, 31)), "12-31-1999");
}

TEST_F(Eds, TwoExportsDifferOnlyInTheirTimeAndDateLines)
{
    Put(File_PDO_CANopen, PdoXml({PdoRow("0x201", "2")}, {PdoRow("0x181", "4")}));
    Put(File_SDO_Server_CANopen, ServerXml({ServerRow("0x2000", "1", "1")}));
    SetClock(QDateTime(QDate(2025, 3, 7), QTime(0, 30)));
    const QStringList first = Export();
    SetClock(QDateTime(QDate(2026, 11, 20), QTime(12, 15)));
    const QStringList second = Export();
    // Has to stop the test on a mismatch, since the loop below indexes both lists by the length of
    // the first.
    ASSERT_EQ(first.size(), second.size());
    QStringList differing;
    for (int i = 0; i < first.size(); ++i) {
        if (first[i] != second[i])
            differing << first[i] + " / " + second[i];
    }
    EXPECT_EQ(differing, (QStringList{"CreationTime=12:30AM / CreationTime=12:15PM",
                                      "CreationDate=03-07-2025 / CreationDate=11-20-2026",
                                      "ModificationTime=12:30AM / ModificationTime=12:15PM",
                                      "ModificationDate=03-07-2025 / ModificationDate=11-20-2026"}));
}

TEST_F(Eds, AMissingSectionIsEmpty)
{
    // There is no Receive_PDO element here and no SDO_Read below, which must count as no rows and
    // not as a file that can't be read.
    Put(File_PDO_CANopen, "<PDO_CANopen><Transmit_PDO>" + PdoRow("1", "1") + "</Transmit_PDO></PDO_CANopen>");
    Put(File_SDO_Server_CANopen, "<SDO_Server_CANopen><SDO_Write>" + ServerRow("0x2001", "1", "1")
                                     + "</SDO_Write></SDO_Server_CANopen>");
    const auto s = Sections(Export());
    EXPECT_TRUE(s["DeviceInfo"].contains("NrOfRXPDO=0"));
    EXPECT_TRUE(s["DeviceInfo"].contains("NrOfTXPDO=1"));
    EXPECT_TRUE(s["2001sub1"].contains("AccessType=rw"));
    OutsideReader();
}

// Each file the export cannot make a sound EDS of: the reason, nothing written.
TEST_F(Eds, RefusedFilesGiveTheirReasonAndWriteNothing)
{
    QStringList tooMany;
    // 31 rows is one more than the PDO editor's table can hold, and the error names only the
    // table, without a row.
    for (int n = 0; n < 31; ++n)
        tooMany << PdoRow(QString::number(n + 1), "1");
    const QString pdo = File_PDO_CANopen;
    const QString server = File_SDO_Server_CANopen;
    // The table is built inside the test because the paths and Lang_Texts are set up by SetUp. The
    // last server case has SubIndex 257, whose low byte is 1, and it gets the same text as the
    // repeated pair before it.
    const struct {
        QString file;
        QString content;
        QString error;
        bool prefix = false; // the parser's own reason follows
    } cases[] = {
        {pdo, "not xml", Lang_Texts[3592] + "Cannot load XML file \"" + pdo + "\": ", true},
        {pdo, PdoXml(tooMany), Lang_Texts[3593] + "Receive_PDO"},
        {pdo, PdoXml({PdoRow("1", "1")}, {PdoRow("2", "0")}), Lang_Texts[3594] + "Transmit_PDO, 1"},
        {pdo, PdoXml({PdoRow("1", "8"), PdoRow("2", "9")}), Lang_Texts[3594] + "Receive_PDO, 2"},
        {server, "<SDO_Server_CANopen><SDO_Read>", Lang_Texts[3595] + "Cannot load XML file \"" + server + "\": ", true},
        {server, ServerXml({ServerRow("x", "1", "1")}),
         Lang_Texts[3596] + "SDO_Read, 1: 'x' is not a valid integer value"},
        {server, ServerXml({}, {ServerRow("0x2000", "1", "1"), ServerRow("0x2000", "1x", "1")}),
         Lang_Texts[3596] + "SDO_Write, 2: '1x' is not a valid integer value"},
        {server, ServerXml({"<row Index=\"0x2000\" NByte=\"1\"/>"}),
         Lang_Texts[3596] + "SDO_Read, 1: '' is not a valid integer value"},
        {server, ServerXml({ServerRow("0x1000", "1", "1")}), Lang_Texts[3597] + "SDO_Read, 1"},
        {server, ServerXml({ServerRow("0x7000", "1", "1")}), Lang_Texts[3597] + "SDO_Read, 1"},
        {server, ServerXml({ServerRow("0x2000", "1", "1")}, {ServerRow("0x2001", "1", "1"), ServerRow("8192", "1", "4")}),
         Lang_Texts[3598] + "SDO_Write, 2"},
        {server, ServerXml({ServerRow("0x2000", "1", "1"), ServerRow("0x2000", "257", "1")}),
         Lang_Texts[3598] + "SDO_Read, 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        // Both tables are removed first, so that a faulty file left by the previous case can't
        // supply the error.
        QFile::remove(pdo);
        QFile::remove(server);
        Put(c.file, c.content);
        // The old content shows that a refusal comes before the target is opened for writing,
        // which would have emptied it.
        Put(target, "old");
        QString error;
        EXPECT_FALSE(Write_EDS_File(target, error));
        if (c.prefix)
            EXPECT_TRUE(error.startsWith(c.error) && error.size() > c.error.size()) << error.toStdString();
        else
            EXPECT_EQ(error, c.error);
        EXPECT_EQ(testsupport::ReadFileBytes(target), QByteArray("old"));
    }
}

TEST_F(Eds, AFileThatCannotBeWrittenGivesTheReason)
{
    QString error;
    EXPECT_FALSE(Write_EDS_File(Path_Project + "/no/such/folder/gateway.eds", error));
    EXPECT_TRUE(error.startsWith(Lang_Texts[3599])) << error.toStdString();
    // The text must be followed by a reason, so the prefix alone isn't enough.
    EXPECT_GT(error.size(), Lang_Texts[3599].size());
}

} // namespace
