// The SNMP MIB export: the module byte for byte, the rows it takes from
// "SNMP_Trap.xml", the files it refuses, and the checker's verdict.

#include "tests/app/tables/network/snmp/SnmpAccessFixture.h"
#include "tests/app/tables/network/snmp/Smilint.h"

#include "app/shell/ULanguage.h"
#include "app/tables/network/snmp/USNMP_MIB.h"

namespace {

class SnmpMib : public SnmpAccess {
protected:
    // A failed export is reported with EXPECT, since an ASSERT cannot be used in a function that
    // returns a value. Export_SNMP_MIB asks before it replaces a file, and no answer is queued
    // here, so the file must not exist when this is called.
    QString Export()
    {
        QString error;
        EXPECT_TRUE(Export_SNMP_MIB(mib, error)) << error.toStdString();
        return Read(mib);
    }
    // The text ends with a line break, so the split gives one empty item after "END": a module of
    // 56 lines comes back as 57 items.
    static QStringList Lines(const QString& text) { return text.split("\r\n"); }

    void SetUp() override
    {
        SnmpAccess::SetUp();
        mib = Path_Project + "/gateway.mib";
    }

    QString mib;
};

// Rows Update Device takes: the MIB describes no other.
#define MIB_ROW_CELLS R"( Position="3" Bit="0" NumBits="4" IP_Address="192.168.1.10" Conversion="None")"
// Two of the three read rows are enabled, since "y" counts like "Y". The lower-case "int" and the
// empty Description are there on purpose: the first must still give an INTEGER, the second an
// object named after its number.
const char* const Rows = R"(<SNMP_Trap><SNMP_Trap_Read>)"
                         R"(<row Enable="Y" Community_Name="public" Type="int" Description="temp")" MIB_ROW_CELLS "/>"
                         R"(<row Enable="N" Community_Name="public" Type="Int" Description="off"/>)"
                         R"(<row Enable="y" Community_Name="public" Type="String" Description="")" MIB_ROW_CELLS "/>"
                         R"(</SNMP_Trap_Read><SNMP_Trap_Write>)"
                         R"(<row Enable="Y" Community_Name="public" Type="String" Description="set")" MIB_ROW_CELLS "/>"
                         R"(</SNMP_Trap_Write></SNMP_Trap>)";
#undef MIB_ROW_CELLS

TEST_F(SnmpMib, WithoutTheTableFileTheSkeletonHas56Lines)
{
    const QString text = Export();
    EXPECT_EQ(text.count("\r\n"), 56);
    // Both counts being 56 shows that no line ends in a lone line feed.
    EXPECT_EQ(text.count('\n'), 56);
    EXPECT_TRUE(text.endsWith("END\r\n"));
    const QStringList lines = Lines(text);
    EXPECT_EQ(lines[2], "       MODULE-IDENTITY,OBJECT-TYPE,NOTIFICATION-TYPE");
    EXPECT_EQ(lines[10], "    LAST-UPDATED \"201701310000Z\"");
    EXPECT_EQ(lines[11], "    ORGANIZATION \"www.example.com\"");
    EXPECT_EQ(lines[13], "\t \"1 Example Street");
    EXPECT_EQ(lines[16], "    email:    example.com\"");
    EXPECT_EQ(lines[26], "telvor          OBJECT IDENTIFIER ::= { enterprises 32473 }");
    EXPECT_EQ(lines[30], "hellostring OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only  STATUS current  DESCRIPTION \"\" ::= { data 1}");
    EXPECT_EQ(lines[41], "bufferinblk8 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current DESCRIPTION \"data block n.8\" ::= { bufferin 8 }");
    EXPECT_EQ(lines[42], " bufferinval OBJECT IDENTIFIER::= { bufferin 9 }");
    // With no rows, bufferout follows bufferinval at once. Index 43 is where the read objects go
    // when there are some, as the next test shows.
    EXPECT_EQ(lines[43], "bufferout OBJECT IDENTIFIER::= { data 5 }");
    EXPECT_EQ(lines[52], " bufferoutval OBJECT IDENTIFIER::= { bufferout 9 }");
    EXPECT_EQ(lines[54], " trapsval OBJECT IDENTIFIER::= { traps 1 }");
}

TEST_F(SnmpMib, EnabledRowsGiveObjectsAndNotifications)
{
    Write(File_SNMP_Trap, Rows);
    const QStringList lines = Lines(Export());
    // The 56 lines of the skeleton grow by two read objects, one write object and two
    // notifications to 61, and the split adds its empty last item.
    EXPECT_EQ(lines.size(), 62);
    EXPECT_EQ(lines[43], "temp OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-only STATUS current DESCRIPTION \"temp\" ::= { bufferinval 1 }");
    // The disabled row takes no number, so the third row of the file becomes object 2. Its empty
    // Description gives the made-up name bufferinval2 and leaves the DESCRIPTION clause empty.
    EXPECT_EQ(lines[44], "bufferinval2 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current DESCRIPTION \"\" ::= { bufferinval 2 }");
    // bufferoutval stood at index 52 in the skeleton; the two read objects push it to 54, and its
    // first object follows at 55. Write rows are read-write, read rows read-only.
    EXPECT_EQ(lines[55], "set OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-write STATUS current DESCRIPTION \"set\" ::= { bufferoutval 1 }");
    // Read rows alone give notifications, one each with the same number as its object. The set
    // object from the write table has none.
    EXPECT_EQ(lines[58], "trapval1 NOTIFICATION-TYPE OBJECTS { temp } STATUS current DESCRIPTION \"temp\" ::= { trapsval 1 }");
    EXPECT_EQ(lines[59], "trapval2 NOTIFICATION-TYPE OBJECTS { bufferinval2 } STATUS current DESCRIPTION \"\" ::= { trapsval 2 }");
    EXPECT_EQ(lines[60], "END");
    EXPECT_EQ(MIB_Read_Desc.Count(), 2);
    // The export leaves its lists in global variables. The flags run parallel to the names, one
    // for each exported row, true where the type is Int: temp is, the String row is not.
    EXPECT_EQ(MIB_Int_Flags.read, QList<bool>({true, false}));
    EXPECT_EQ(MIB_Int_Flags.write, QList<bool>({false}));
}

TEST_F(SnmpMib, AnExistingFileIsReplacedOnlyAfterYes)
{
    Write(mib, "old");
    seams->AnswerMessage(mrNo);
    QString error;
    // Answering No is no error: the export returns true and leaves the old text in place. A caller
    // cannot tell from the result alone that nothing was written.
    EXPECT_TRUE(Export_SNMP_MIB(mib, error));
    EXPECT_EQ(Read(mib), "old");
    EXPECT_EQ(seams->Messages(), QStringList({"File already exists. Do you want to overwrite?"}));
    seams->AnswerMessage(mrYes);
    EXPECT_TRUE(Export_SNMP_MIB(mib, error));
    EXPECT_TRUE(Read(mib).startsWith("GATEWAY DEFINITIONS ::= BEGIN\r\n"));
}

TEST_F(SnmpMib, ATableFileTheMibCannotHoldWritesNothing)
{
    struct Case {
        const char* file;
        // This is the start of the message, not the whole, because the reason for an unreadable
        // file varies in its ending.
        QString error; // empty: exported
    };
    const QString bad = "Error!! The SNMP MIB is not written: the SNMP table file holds a Description that cannot be a MIB object name: ";
    const QString twice = "Error!! The SNMP MIB is not written: the SNMP table file holds the same Description twice: ";
    const QString lacks = "Error!! The SNMP MIB is not written: the SNMP table file lacks the section ";
    // The names fail in three ways: countin is a name of the module itself, Temp starts with a
    // capital, and trapval12 has the form of a notification's name. Two equal names clash even
    // when one is a read row and the other a write row. The last case passes with countin because
    // a disabled row is not exported.
    const Case cases[] = {
        {"<SNMP_Trap><SNMP_Trap_Read>", "Error!! The SNMP MIB is not written: the SNMP table file cannot be read: "},
        {"<SNMP_Trap><SNMP_Trap_Read/></SNMP_Trap>", lacks + "SNMP_Trap_Write"},
        {"<SNMP_Trap><SNMP_Trap_Write/></SNMP_Trap>", lacks + "SNMP_Trap_Read"},
        {R"(<SNMP_Trap><SNMP_Trap_Read><row Enable="Y" Community_Name="public" Description="countin"/></SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>)", bad + "countin"},
        {R"(<SNMP_Trap><SNMP_Trap_Read/><SNMP_Trap_Write><row Enable="Y" Community_Name="public" Description="Temp"/></SNMP_Trap_Write></SNMP_Trap>)", bad + "Temp"},
        {R"(<SNMP_Trap><SNMP_Trap_Read><row Enable="Y" Community_Name="public" Description="trapval12"/></SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>)", bad + "trapval12"},
        {R"(<SNMP_Trap><SNMP_Trap_Read><row Enable="Y" Community_Name="public" Description="temp"/></SNMP_Trap_Read><SNMP_Trap_Write><row Enable="Y" Community_Name="public" Description="temp"/></SNMP_Trap_Write></SNMP_Trap>)", twice + "temp"},
        // Rows without a Community Name are rows the table does not keep:
        // the MIB would describe objects the gateway never has.
        {R"(<SNMP_Trap><SNMP_Trap_Read><row Enable="N" Description="countin"/><row Enable="Y"/><row Enable="Y"/></SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>)",
         Lang_Texts[1112]},
        {R"(<SNMP_Trap><SNMP_Trap_Read><row Enable="N" Community_Name="public" Description="countin"/></SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A file left by an earlier case would bring up the overwrite question and would also
        // spoil the check that a refused export writes nothing.
        QFile::remove(mib);
        Write(File_SNMP_Trap, c.file);
        QString error;
        EXPECT_EQ(Export_SNMP_MIB(mib, error), c.error.isEmpty());
        // A successful export must leave the error text empty, not just return true.
        EXPECT_TRUE(c.error.isEmpty() ? error.isEmpty() : error.startsWith(c.error)) << error.toStdString();
        EXPECT_LE(error.count(File_SNMP_Trap), 1) << "the table file is named once: " << error.toStdString();
        EXPECT_EQ(QFile::exists(mib), c.error.isEmpty());
    }
}

TEST_F(SnmpMib, AFailedSaveGivesItsReason)
{
    QString error;
    // The folder "missing" is not there, so the save itself fails, after the checks of the table
    // have passed.
    EXPECT_FALSE(Export_SNMP_MIB(Path_Project + "/missing/gateway.mib", error));
    EXPECT_TRUE(error.startsWith("Error!! The SNMP MIB file cannot be written: ")) << error.toStdString();
    // The fixed start of the message is 45 characters long, so more than 50 means that a reason
    // follows it.
    EXPECT_GT(error.size(), 50);
}

TEST_F(SnmpMib, TheExportPassesTheChecker)
{
    SKIP_WITHOUT_SMILINT();
    // The checks below take an empty report as success. This line proves that the helper does not
    // also return an empty report when there was nothing to check.
    EXPECT_NE(testsupport::SmilintReport(mib + "-none"), "") << "a missing file is reported";
    Export();
    EXPECT_EQ(testsupport::SmilintReport(mib), "");
    Write(File_SNMP_Trap, Rows);
    // The first export left its file, and writing over it would raise a question that has no
    // answer queued.
    QFile::remove(mib);
    Export();
    EXPECT_EQ(testsupport::SmilintReport(mib), "");
}

TEST_F(SnmpMib, TheCheckerFindsWhatTheExportAvoids)
{
    SKIP_WITHOUT_SMILINT();
    // A name of the module written past the editor's checks.
    MIB_Read_Desc.Clear();
    MIB_Read_Desc.Add("countin");
    MIB_Write_Desc.Clear();
    // The flags must match the lists in length: one read name, no write names. They stay in force
    // for the two cases below, which also use one read name.
    MIB_Int_Flags = {{true}, {}};
    QString error;
    ASSERT_TRUE(Write_MIB_File(mib, error));
    EXPECT_TRUE(testsupport::SmilintReport(mib).contains("redefinition of identifier `countin'"));

    // A notification with the clauses of an object.
    MIB_Read_Desc.Clear();
    MIB_Read_Desc.Add("temp");
    QStringList lines = MIB_Lines();
    // "END" is the last item, so the one before it is the last notification, and with a single
    // read row that is trapval1.
    const int notification = int(lines.size()) - 2;
    // The line is about to be overwritten by position, so the test stops if the position holds
    // something else.
    ASSERT_TRUE(lines[notification].startsWith("trapval1 NOTIFICATION-TYPE OBJECTS"));
    lines[notification] = "trapval1 NOTIFICATION-TYPE SYNTAX INTEGER MAX-ACCESS read-only STATUS current DESCRIPTION "
                          "\"temp\" ::= { trapsval 1 }";
    // The join puts breaks between the lines but none after "END", so the last one is added by
    // hand.
    Write(mib, lines.join("\r\n") + "\r\n");
    EXPECT_TRUE(testsupport::SmilintReport(mib).contains("syntax error")) << testsupport::SmilintReport(mib).toStdString();

    // Without the import of NOTIFICATION-TYPE.
    lines = MIB_Lines();
    lines[2] = "       MODULE-IDENTITY,OBJECT-TYPE";
    Write(mib, lines.join("\r\n") + "\r\n");
    EXPECT_TRUE(testsupport::SmilintReport(mib).contains("has not been imported"));
}

} // namespace
