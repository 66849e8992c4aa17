// The PROFINET GSDML export: the file's form (mark, lines, line ends), that
// an outside XML checker accepts it for any station name, the sizes and their
// defaults, where the file goes, and the name dialog's composed names.

#include "app/tables/fieldbus/profinet/UProfinetFileName.h"
#include "app/tables/fieldbus/profinet/UProfinetXML.h"
#include "app/shell/buttons/LbButton.h"
#include "platform/core/runtime/Clock.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/panels/Label.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlElement.h"
#include "tests/app/tables/fieldbus/profibus/DescriptionFileFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/KeyStrokes.h"
#include "tests/support/MouseClicks.h"

#include <QDateTime>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Export runs the dialog route and returns the bytes on disk; Text and Attribute read them back,
// so the tests can check values by their place in the XML instead of by line.
class GSDMLExport : public DescriptionFileTest {
protected:
    QByteArray Export(const QString& name = QStringLiteral("GSDML-V2.25-Telvor--20240307.xml"))
    {
        // Tests export the same name repeatedly. A file left from the last run would raise the
        // overwrite question, for which no answer is queued.
        QFile::remove(Path_Project + "/" + name);
        seams->ChooseFile(name);
        QString error;
        EXPECT_TRUE(Export_GSDML_File(name, error)) << error.toStdString();
        return testsupport::ReadFileBytes(Path_Project + "/" + name);
    }
    // Drops the three bytes of the UTF-8 mark in front of the text.
    static QString Text(const QByteArray& bytes) { return QString::fromUtf8(bytes.mid(3)); }
    // The path starts below the root element, one child name per step, and the value comes back
    // unescaped by the XML reader.
    static QString Attribute(const QByteArray& bytes, const QString& path, const QString& attribute)
    {
        platform::XmlDocument document;
        EXPECT_TRUE(document.LoadString(Text(bytes)));
        platform::XmlElement element = document.DocumentElement();
        for (const QString& step : path.split('/'))
            element = element.Child(step);
        return element.Attribute(attribute);
    }
};

// Gives an empty text if xmllint accepts the file, otherwise what it reported, so that a failing
// comparison prints the reason.
QString Xmllint(const QString& path)
{
    QProcess lint;
    // xmllint reports faults on its error channel; merged, they are part of what readAll returns.
    lint.setProcessChannelMode(QProcess::MergedChannels);
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
    // Also false if the program could not be started, not only after the 30 seconds.
    if (!lint.waitForFinished(30000))
        return QStringLiteral("xmllint did not finish");
    // The added words keep the result from being empty when xmllint fails without printing
    // anything, which would look like acceptance.
    return lint.exitCode() == 0 ? QString() : QString::fromLocal8Bit(lint.readAll()) + " (exit code)";
}

TEST_F(GSDMLExport, AWellFormedFileOfItsLines)
{
    const QByteArray bytes = Export();
    // ASSERT, because the lines below cut off three bytes on the strength of this mark.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QList<QByteArray> lines = bytes.mid(3).split('\n');
    // Splitting at the line feeds leaves one empty piece after the last line's end: 167 + 1 = 168.
    EXPECT_EQ(lines.size(), 168) << "167 lines, the last one ended too";
    EXPECT_TRUE(lines.last().isEmpty());
    // Stops before that empty last piece, which has no carriage return.
    for (int i = 0; i + 1 < lines.size(); ++i)
        EXPECT_TRUE(lines[i].endsWith('\r')) << "line " << i + 1;
    EXPECT_EQ(lines[0], "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r");
    // Placed after the checks that need no outside program, so they have run even where the test
    // is then skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    EXPECT_EQ(Xmllint(Path_Project + "/GSDML-V2.25-Telvor--20240307.xml"), QString());
}

// The whole file, fixed text and all, for input 100, output 20 and station
// name "gw-1": every line as the golden file has it.
TEST_F(GSDMLExport, WritesTheWholeFileByteForByte)
{
    WriteParGen(Sizes(100, 20) + "<PROFINET_NAME_STA>gw-1</PROFINET_NAME_STA>");
    const QByteArray written = Export(QStringLiteral("GSDML-V2.25-Telvor-_gw-20240307.xml"));
    const QByteArray golden =
        testsupport::ReadFileBytes(QStringLiteral(CONFIGURATOR_FIXTURES "/fieldbus/GSDML-V2.25-Telvor-_gw-20240307.xml"));
    const QList<QByteArray> got = written.split('\n');
    const QList<QByteArray> want = golden.split('\n');
    // Stops at the first differing line and names it; the comparison of all bytes below covers a
    // difference in length.
    for (int i = 0; i < std::min(got.size(), want.size()); ++i)
        ASSERT_EQ(got[i].toStdString(), want[i].toStdString()) << "line " << i + 1;
    EXPECT_EQ(written, golden);
}

TEST_F(GSDMLExport, TheStationNameIsEscaped)
{
    // The name is escaped once here for the parameter file, is plain text after loading, and has
    // to be escaped again for the attribute. A raw ampersand, quote or "<" there would make the
    // file malformed.
    WriteParGen("<PROFINET_NAME_STA>A&amp;B \"x\" &lt;y&gt; 'z'</PROFINET_NAME_STA>");
    const QByteArray bytes = Export();
    EXPECT_EQ(Attribute(bytes, "ProfileBody/ApplicationProcess/DeviceAccessPointList/DeviceAccessPointItem",
                        "DNS_CompatibleName"),
              "A&B \"x\" <y> 'z'");
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    EXPECT_EQ(Xmllint(Path_Project + "/GSDML-V2.25-Telvor--20240307.xml"), QString());
}

// PROFINET_NB_IN becomes the length of the Output item and PROFINET_NB_OUT that of the Input item:
// 100 and 20 come out as Output 100 and Input 20. A missing or unreadable size becomes 1438, and a
// missing or blank name SERIAL, while a real name keeps its leading blank.
TEST_F(GSDMLExport, SizesChangeSidesAndHaveDefaults)
{
    const QString item = "ProfileBody/ApplicationProcess/ModuleList/ModuleItem/VirtualSubmoduleList/"
                         "VirtualSubmoduleItem/IOData/";
    const QString dap = "ProfileBody/ApplicationProcess/DeviceAccessPointList/DeviceAccessPointItem";
    const struct {
        QString parGen; // empty: no file
        QString input, output, name;
    } cases[] = {
        {Sizes(100, 20), "20", "100", "SERIAL"},
        {"", "1438", "1438", "SERIAL"},
        {"<PROFINET_NB_IN>x</PROFINET_NB_IN><PROFINET_NAME_STA>   </PROFINET_NAME_STA>", "1438", "1438", "SERIAL"},
        {"<PROFINET_NAME_STA> gw 1</PROFINET_NAME_STA>", "1438", "1438", " gw 1"},
    };
    for (const auto& c : cases) {
        // Removed for each case, so the one with an empty text runs with no parameter file rather
        // than with the one before.
        QFile::remove(File_ParGen);
        if (!c.parGen.isEmpty())
            WriteParGen(c.parGen);
        const QByteArray bytes = Export();
        EXPECT_EQ(Attribute(bytes, item + "Input/DataItem", "Length"), c.input) << c.parGen.toStdString();
        EXPECT_EQ(Attribute(bytes, item + "Output/DataItem", "Length"), c.output) << c.parGen.toStdString();
        EXPECT_EQ(Attribute(bytes, dap, "ImplementationType"), c.name) << c.parGen.toStdString();
        // The limits stay the same in each case, whatever the sizes: 1440 each way, and 1440 +
        // 1440 = 2880 together.
        EXPECT_EQ(Attribute(bytes, dap + "/IOConfigData", "MaxInputLength"), "1440");
        EXPECT_EQ(Attribute(bytes, dap + "/IOConfigData", "MaxOutputLength"), "1440");
        EXPECT_EQ(Attribute(bytes, dap + "/IOConfigData", "MaxDataLength"), "2880");
    }
}

TEST_F(GSDMLExport, TheLastThreeTextsNameTheirValueFirst)
{
    const QStringList lines = Text(Export()).split("\r\n");
    const QStringList texts = lines.filter("<Text ");
    ASSERT_EQ(texts.size(), 40);
    // Both sides are booleans: the first 37 texts must not begin with Value, and the last three,
    // 37 to 39, must.
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(texts[i].trimmed().startsWith("<Text Value="), i >= 37) << texts[i].toStdString();
    EXPECT_TRUE(texts[20].contains("Value=\"ZAZEDEZIVAV Device \""));
}

TEST_F(GSDMLExport, TheComposedNameGoesIntoTheChosenFolder)
{
    const QString other = testsupport::TestFolder() + "/elsewhere";
    QDir().mkpath(other);
    const QString name = "GSDML-V2.25-Telvor-_ABC-20240307.xml";
    // The user picks a folder and another file name. Only the folder is taken; the file keeps the
    // composed name.
    seams->ChooseFile(other + "/other.xml");
    QString error;
    ASSERT_TRUE(Export_GSDML_File(name, error));
    EXPECT_TRUE(QFile::exists(other + "/" + name));
    EXPECT_FALSE(QFile::exists(other + "/other.xml"));
    // The filter's pattern is the composed name itself, not a general *.xml.
    EXPECT_EQ(seams->Shown().front().filter, "PROFINET XML (*.xml)|" + name);
    EXPECT_EQ(seams->Shown().front().fileName, name);
    EXPECT_EQ(seams->Shown().front().initialDir, Path_Project);

    // Overwrites the file just exported. No other.xml exists, so the question that follows can
    // only be about the composed name.
    testsupport::WriteFileBytes(other + "/" + name, "old");
    seams->ChooseFile(other + "/other.xml");
    seams->AnswerMessage(mrNo);
    ASSERT_TRUE(Export_GSDML_File(name, error));
    EXPECT_EQ(testsupport::ReadFileBytes(other + "/" + name), "old");
    EXPECT_EQ(seams->Messages(), QStringList{"File already exists! Do you want to overwrite the file?"});
}

TEST_F(GSDMLExport, AParameterFileThatIsNoXmlWritesNothing)
{
    testsupport::WriteFileBytes(File_ParGen, "not xml <");
    QString error;
    EXPECT_FALSE(Export_GSDML_File("n.xml", error));
    EXPECT_TRUE(error.startsWith("Error! The communication parameter file cannot be read: ")) << error.toStdString();
    EXPECT_TRUE(seams->Shown().empty()) << "no dialog";
    // The writer that takes a path directly must refuse as well, not only the route with the
    // dialog.
    EXPECT_FALSE(Write_GSDML_File(Path_Project + "/n.xml", error));
    EXPECT_FALSE(QFile::exists(Path_Project + "/n.xml"));
}

// Drives one dialog under a set clock. The dialog lives through the whole test, so names and texts
// from one call of Type are still there in the next.
class GSDMLNameDialog : public DescriptionFileTest {
protected:
    void SetUp() override
    {
        DescriptionFileTest::SetUp();
        // Set before the form is created, since the dialog takes its date then. The function reads
        // the member on each call, so a test can move the time later.
        platform::SetNowForTesting([this] { return now; });
        dialog.reset(platform::CreateForm<TFProfinetFileName>());
    }
    // The clock function captures this fixture and must not outlive it.
    void TearDown() override { platform::ResetClock(); }

    // Types the user part into the dialog and presses OK: the result.
    TModalResult Type(const QString& user, bool refused = false)
    {
        // Only stored here: the steps run once ShowModal below has the dialog on screen.
        seams->HandleModal(*dialog, [&] {
            dialog->activateWindow();
            testsupport::Click(dialog->E_XML_User);
            dialog->E_XML_User->setFocus();
            QApplication::processEvents();
            // Select all and delete clear the user part of the previous call, to which the new
            // text would otherwise be added.
            testsupport::TypeKey(*dialog->E_XML_User, Qt::Key_A, Qt::ControlModifier);
            testsupport::TypeKey(*dialog->E_XML_User, Qt::Key_Delete);
            testsupport::TypeText(*dialog->E_XML_User, user);
            testsupport::Click(dialog->Btn_OK);
            // A refused name must leave the dialog open after OK. It is then cancelled, or
            // ShowModal would not return.
            EXPECT_EQ(dialog->IsModalShowing(), refused) << user.toStdString();
            if (dialog->IsModalShowing())
                testsupport::Click(dialog->Btn_Cancel);
        });
        // Has to be ready before ShowModal, because the refusal's box opens while the dialog is
        // running.
        if (refused)
            seams->AnswerMessage(mrOk);
        return dialog->ShowModal();
    }

    QDateTime now{QDate(2024, 3, 7), QTime(23, 59)};
    std::unique_ptr<TFProfinetFileName> dialog;
};

TEST_F(GSDMLNameDialog, ComposesTheNameFromItsThreeParts)
{
    // An underscore is put before the user part unless it has one already. Blanks alone count as
    // no user part, leaving two hyphens in a row, but a blank before other characters is kept: "
    // ABC" becomes "_ ABC".
    const struct {
        QString user;
        QString name;
    } cases[] = {
        {"", "GSDML-V2.25-Telvor--20240307.xml"},
        {"   ", "GSDML-V2.25-Telvor--20240307.xml"},
        {"ABC", "GSDML-V2.25-Telvor-_ABC-20240307.xml"},
        {"_ABC", "GSDML-V2.25-Telvor-_ABC-20240307.xml"},
        {" ABC", "GSDML-V2.25-Telvor-_ ABC-20240307.xml"},
    };
    // Moves the clock to 8 March, yet the expected names keep 20240307.
    now = now.addDays(1); // the date of the dialog's creation stays
    for (const auto& c : cases) {
        EXPECT_EQ(Type(c.user), mrOk);
        EXPECT_EQ(dialog->Name_File_XML, c.name) << c.user.toStdString();
    }
    EXPECT_EQ(dialog->L_XML_Fix1->Caption(), "GSDML-V2.25-Telvor-");
    EXPECT_EQ(dialog->ClientWidth(), 540);
    EXPECT_EQ(dialog->ClientHeight(), 205);
}

TEST_F(GSDMLNameDialog, RefusesCharactersNoFileNameHolds)
{
    // A good name first, so there is a last name that the refusals could wrongly overwrite.
    EXPECT_EQ(Type("ok"), mrOk);
    for (const QString& user : {QString("a/b"), QString("a\\b"), QString("a:b"), QString("a*b"), QString("a?b"),
                                QString("a\"b"), QString("a<b"), QString("a>b"), QString("a|b")}) {
        EXPECT_EQ(Type(user, true), mrCancel);
        EXPECT_EQ(seams->Messages().last(),
                  "Error! The User Part must not hold \\ / : * ? \" < > | or control characters");
        EXPECT_EQ(dialog->Name_File_XML, "GSDML-V2.25-Telvor-_ok-20240307.xml") << "the last name stays";
    }
    QString name;
    // Character 9, a tab, stands for the control characters and is put to the composing function
    // directly, without the dialog.
    EXPECT_FALSE(Compose_GSDML_Name(QString("a") + QChar(9) + "b", "-20240307.xml", name));
}

} // namespace
