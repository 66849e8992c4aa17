// The PROFIBUS GSD export: the whole file against one written from the
// description of its lines, the modules that sizes give, the file names,
// the overwrite question and the refusals that write nothing.

#include "app/tables/fieldbus/profibus/UProfibus_GSD.h"
#include "tests/app/tables/fieldbus/profibus/DescriptionFileFixture.h"
#include "tests/support/FileBytes.h"

namespace {

// Gives the tests two ways in: Export goes through the parameter file, the save dialog and the
// disk, while Lines asks the line builder directly and needs none of these.
class GSDExport : public DescriptionFileTest {
protected:
    // Runs the export with the name chosen in its save dialog.
    bool Export(const QString& chosen, QString& error)
    {
        // Queued first, because the save dialog opens inside Export_GSD_File and takes its answer
        // from the seams.
        seams->ChooseFile(chosen);
        return Export_GSD_File(error);
    }
    static QStringList Lines(qint32 in, qint32 out)
    {
        QStringList lines;
        // EXPECT, not ASSERT: the ASSERT macros return without a value and do not compile in a
        // function that returns one.
        EXPECT_TRUE(GSD_Lines(in, out, lines));
        return lines;
    }
};

TEST_F(GSDExport, WritesTheWholeFileByteForByte)
{
    // 1438 = 22 * 64 + 30, so each direction needs 23 modules, the last one only partly filled.
    WriteParGen(Sizes(1438, 1438));
    QString error;
    ASSERT_TRUE(Export("gateway", error)) << error.toStdString();
    // The dialog answered with a bare "gateway"; the export has to add both the project folder and
    // the extension.
    const QByteArray written = testsupport::ReadFileBytes(Path_Project + "/gateway.gsd");
    const QByteArray fixture = testsupport::ReadFileBytes(QStringLiteral(CONFIGURATOR_FIXTURES "/fieldbus/gateway_1438_1438.gsd"));
    const QList<QByteArray> got = written.split('\n');
    const QList<QByteArray> want = fixture.split('\n');
    // Compared line by line first, so that a failure names the line. The shorter length bounds the
    // loop; missing or extra lines are caught by the whole comparison after it.
    for (int i = 0; i < std::min(got.size(), want.size()); ++i)
        ASSERT_EQ(got[i].toStdString(), want[i].toStdString()) << "line " << i + 1;
    EXPECT_EQ(written, fixture);
    // The file must start without the UTF-8 byte order mark.
    EXPECT_FALSE(written.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(seams->Shown().front().initialDir, Path_Project);
    EXPECT_EQ(seams->Shown().front().filter, "Generic Station Description (*.gsd)|*.gsd");
}

TEST_F(GSDExport, ModulesFollowTheSizes)
{
    // The sizes swap sides: "in" gives the DO modules and Max_Output_Len, "out" the DI modules and
    // Max_Input_Len. A module's second byte is its size less one and its last byte its number: 100
    // bytes are 64 (0x3F) and 36 (0x23). For 2000 and -5, 2000 / 64 rounds up to 32 modules, the
    // negative size adds none, and the total is 1995.
    const struct {
        qint32 in, out;
        QStringList present;
        QStringList absent;
        const char* why;
    } cases[] = {
        {0, 64, {"Module=\"DI  (PORT1)    \" 0x42,0x3F,0x00,0x01", "Max_Module=1", "Slot(1) = \"Slot 1\" 1 1"},
         {"Module=\"DI  (PORT2)"}, "64 bytes are one module"},
        {0, 65, {"Module=\"DI  (PORT1)    \" 0x42,0x3F,0x00,0x01", "Module=\"DI  (PORT2)    \" 0x42,0x00,0x00,0x02"},
         {}, "65 bytes are two, the second of one byte"},
        {100, 0, {"Module=\"DO  (PORT1)    \" 0x82,0x3F,0x00,0x01", "Module=\"DO  (PORT2)    \" 0x82,0x23,0x00,0x02",
                  "Max_Input_Len=0", "Max_Output_Len=100"},
         {"Module=\"DI"}, "outputs of 0 give no DI modules"},
        {0, 640, {"Module=\"DI  (PORT10)    \" 0x42,0x3F,0x00,0x0A", "10", "Slot(10) = \"Slot 10\" 10 10"}, {},
         "module 10 in hexadecimal and decimal"},
        {2000, -5, {"Max_Output_Len=2000", "Max_Input_Len=-5", "Max_Module=32", "Max_Data_Len=1995"},
         {"Module=\"DI"}, "sizes are written as they stand"},
    };
    for (const auto& c : cases) {
        const QStringList lines = Lines(c.in, c.out);
        // These texts must each match a whole line, blanks included.
        for (const QString& line : c.present)
            EXPECT_TRUE(lines.contains(line)) << c.why << ": " << line.toStdString();
        // These are only line beginnings, so "Module=\"DI" rules out a DI module of whatever
        // number.
        for (const QString& start : c.absent) {
            for (const QString& line : lines)
                EXPECT_FALSE(line.startsWith(start)) << c.why << ": " << line.toStdString();
        }
    }
}

// The extension counts only at the very end of the name and in either case, and is then left as
// typed. A folder called "a.gsd", a ".gsd" before another extension, or a bare "gsd" without its
// dot does not count.
TEST_F(GSDExport, FileNamesGetTheirExtension)
{
    const struct {
        QString chosen;
        QString written;
    } cases[] = {
        {"/a/x.GSD", "/a/x.GSD"},
        {"/a/x", "/a/x.gsd"},
        {"/a/x.gsd.txt", "/a/x.gsd.txt.gsd"},
        {"/a/x.gsd", "/a/x.gsd"},
        {"/a.gsd/x", "/a.gsd/x.gsd"},
        // names whose whole lower-cased copy is longer than they are
        {QString::fromUtf8("/\u0130zmir/gw.gsd"), QString::fromUtf8("/\u0130zmir/gw.gsd")},
        {QString::fromUtf8("/\u0130\u0130/gw.GSD"), QString::fromUtf8("/\u0130\u0130/gw.GSD")},
        {QString::fromUtf8("/\u0130zmir/gw"), QString::fromUtf8("/\u0130zmir/gw.gsd")},
        {QString::fromUtf8("/\u0130zmir/gw.gsd.txt"), QString::fromUtf8("/\u0130zmir/gw.gsd.txt.gsd")},
        {"gsd", "gsd.gsd"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GSD_File_Name(c.chosen), c.written) << c.chosen.toStdString();
}

TEST_F(GSDExport, AnExistingFileIsReplacedOnlyOnYes)
{
    // Ten bytes each way make one module per direction, the Max_Module=2 looked for at the end.
    WriteParGen(Sizes(10, 10));
    const QString file = Path_Project + "/x.gsd";
    testsupport::WriteFileBytes(file, "old");
    QString error;
    seams->ChooseFile(file);
    seams->AnswerMessage(mrNo);
    // Answering No is a success for the caller: the result is true and the old bytes remain.
    ASSERT_TRUE(Export_GSD_File(error));
    EXPECT_EQ(testsupport::ReadFileBytes(file), "old");
    EXPECT_EQ(seams->Messages(), QStringList{"File already exists! Do you want to overwrite the file?"});
    seams->ChooseFile(file);
    seams->AnswerMessage(mrYes);
    ASSERT_TRUE(Export_GSD_File(error));
    EXPECT_TRUE(testsupport::ReadFileBytes(file).contains("Max_Module=2\r\n"));
}

// Three refusals in a row on one project folder: no parameter file, too many modules, and a
// parameter file that breaks off.
TEST_F(GSDExport, RefusalsWriteNothing)
{
    QString error;
    seams->AnswerMessage(mrOk);
    // The missing file is reported in a box by the export itself, so the result is true and the
    // caller has no error to show.
    EXPECT_TRUE(Export_GSD_File(error)) << "no parameter file: its box, no dialog";
    EXPECT_EQ(seams->Messages(),
              QStringList{"Error! Please set the Set Communication Parameter before to create the GSD file"});
    // The one entry is the message box. The same count after the later refusals proves that no
    // save dialog was opened.
    EXPECT_EQ(seams->Shown().size(), 1u);

    // Each size takes 128 modules, as 127 * 64 = 8128 is less than either: 256 together, one too
    // many.
    WriteParGen(Sizes(8160, 8161));
    EXPECT_FALSE(Export_GSD_File(error)) << "256 modules";
    EXPECT_EQ(error, "Error! The PROFIBUS sizes need more than 255 modules: the GSD file is not written");
    QStringList lines;
    // The exact edge: 8128 bytes fill 127 modules and 8160 need 128, 255 in all. One byte more,
    // 8129, starts another module and is refused.
    EXPECT_TRUE(GSD_Lines(8128, 8160, lines)) << "255 modules fit";
    EXPECT_FALSE(GSD_Lines(8129, 8160, lines));

    testsupport::WriteFileBytes(File_ParGen, "<Par_Gen><PROFINET_NB_IN>");
    // Emptied so that the text checked next cannot be the one from the refusal before.
    error.clear();
    EXPECT_FALSE(Export_GSD_File(error));
    EXPECT_TRUE(error.startsWith("Error! The communication parameter file cannot be read: ")) << error.toStdString();
    EXPECT_EQ(error.count(File_ParGen), 1) << "the file is named once: " << error.toStdString();
    EXPECT_EQ(seams->Shown().size(), 1u) << "no dialog after a refusal";
    EXPECT_TRUE(QDir(Path_Project).entryList({"*.gsd"}).isEmpty());
}

// A size that is no number and one that is absent both become 0, and the file is still written,
// with no modules and an empty slot list.
TEST_F(GSDExport, MissingOrWrongSizesCountAsZero)
{
    WriteParGen("<PROFINET_NB_IN>abc</PROFINET_NB_IN>");
    QString error;
    ASSERT_TRUE(Export("z", error));
    const QByteArray written = testsupport::ReadFileBytes(Path_Project + "/z.gsd");
    EXPECT_TRUE(written.contains("Max_Module=0\r\nModul_Offset=1\r\nMax_Input_Len=0\r\nMax_Output_Len=0\r\n"));
    EXPECT_TRUE(written.contains("SlotDefinition\r\nEndSlotDefinition\r\n"));
}

} // namespace
