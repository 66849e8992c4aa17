/*
 * Checks how the program's settings travel between global variables and the XML file beside the
 * executable, and how project paths and folders are derived. The tests fill the globals through
 * setCurrent, call Load_Setting or Save_Setting, and compare a snapshot from current() or the
 * bytes of the file. Between steps the globals are scrambled, so a value that was not really read
 * cannot pass by accident. Where a save would overwrite content that is unreadable or was changed
 * by another program, ModalSeams supplies the user's answers, which must be queued before the call
 * that asks. The last tests cover Set_Files, Init_Folders and Find_Project_Folder.
 */
#include "app/shell/mainwindow/UMarquellFirmWareSettings.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "platform/core/files/ExeFolder.h"
#include "platform/xml/XmlDocument.h"
#include "platform/ui/window/ModalSeams.h"
#include "tests/support/OtherProgramActs.h"
#include "tests/support/TempExeFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The seven values the settings file holds.
struct Settings {
    // The order of the fields matters: current() and the expected values in the test tables fill
    // them by position, and the four flags could be swapped without a compile error.
    QString project;
    QString ipAddress;
    QString language;
    bool internet;
    bool update;
    bool jumpField;
    bool autoSize;

    // Compares all fields, so one EXPECT_EQ covers the whole set of settings.
    friend bool operator==(const Settings&, const Settings&) = default;
};

// Lets a failed comparison print readable values. The flags appear as four digits in the order of
// the fields, so the defaults end in "English, 0000}".
std::ostream& operator<<(std::ostream& out, const Settings& s)
{
    return out << "{" << s.project.toStdString() << ", " << s.ipAddress.toStdString() << ", "
               << s.language.toStdString() << ", " << s.internet << s.update << s.jumpField
               << s.autoSize << "}";
}

// Takes a copy of the globals, which stays as it was when a later load or save changes them.
Settings current()
{
    return {Name_Project,    Last_IP_Address, Language_Name,   Enable_Internet,
            Enable_Update,   Enable_Jump_Field, Enable_Auto_Size};
}

// The counterpart of current(). It changes only the globals; the file is untouched until
// Save_Setting runs.
void setCurrent(const Settings& s)
{
    Name_Project = s.project;
    Last_IP_Address = s.ipAddress;
    Language_Name = s.language;
    Enable_Internet = s.internet;
    Enable_Update = s.update;
    Enable_Jump_Field = s.jumpField;
    Enable_Auto_Size = s.autoSize;
}

// What a load must give for each value that the file does not supply.
const Settings kDefaults{"", "192.168.2.205", "English", false, false, false, false};
// Every value differs from its default, so a field which Load_Setting forgets to set shows up as
// "junk" or true.
const Settings kScrambled{"junk", "junk", "junk", true, true, true, true};

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to be set first, as the tests build the path of the settings file from Path_Exe.
        Path_Exe = platform::ExeFolder();
        setCurrent(kScrambled);
        // Scrambled as well, so that the first test can prove that loading leaves no configuration
        // open.
        Path_Project = QStringLiteral("junk");
    }

    static void writeSettings(const QByteArray& xml)
    {
        testsupport::WriteTestFile(QStringLiteral("Marquell.xml"), xml);
    }
};

// The arguments are inserted without escaping. This lets a case pass elements or a comment as a
// value, and it means plain text must already be valid XML. The options are a complete
// lastinternet element or empty.
QByteArray settingsXml(const QByteArray& project, const QByteArray& ip, const QByteArray& language,
                       const QByteArray& options)
{
    return "<Conf_Settings><lastproj><projectname>" + project + "</projectname></lastproj>"
           "<lastipadd><ipaddress>" + ip + "</ipaddress></lastipadd>"
           "<lastlang><language>" + language + "</language></lastlang>" + options + "</Conf_Settings>";
}

// Takes the flags as text rather than bool, so that spellings such as "true" or "01" can be
// written to the file.
QByteArray optionsXml(const char* internet, const char* update, const char* jump, const char* size)
{
    return QByteArray("<lastinternet><enable_internet>") + internet + "</enable_internet><enable_update>"
           + update + "</enable_update><enable_jump_field_tables>" + jump
           + "</enable_jump_field_tables><Double_Click_Auto_Size>" + size
           + "</Double_Click_Auto_Size></lastinternet>";
}

} // namespace

TEST_F(SettingsTest, NoFileGivesTheDefaultsAndNoOpenConfiguration)
{
    Load_Setting();
    EXPECT_EQ(current(), kDefaults);
    EXPECT_TRUE(Path_Project.isEmpty());
}

TEST_F(SettingsTest, ReadsEachValueByItselfWithItsOwnDefault)
{
    const QByteArray allSet = optionsXml("1", "1", "1", "1");
    // An element that is there but empty yields an empty text, while a missing element, or one
    // that holds elements, yields the default. A file that cannot be parsed gives all defaults,
    // never a mixture: without a declaration XML is read as UTF-8, where the lone byte FC is
    // invalid. The garbage case passes its length of 9, since the literal would otherwise end at
    // its first zero byte.
    const struct {
        const char* name;
        QByteArray xml;
        Settings expected;
    } cases[] = {
        {"every value", settingsXml("Plant 1", "10.0.0.7", "Italiano", allSet),
         {"Plant 1", "10.0.0.7", "Italiano", true, true, true, true}},
        {"each flag by itself", settingsXml("P", "1.2.3.4", "Deutsch", optionsXml("0", "1", "0", "1")),
         {"P", "1.2.3.4", "Deutsch", false, true, false, true}},
        {"only the exact 1 is true", settingsXml("P", "ip", "L", optionsXml("true", " 1", "1 ", "01")),
         {"P", "ip", "L", false, false, false, false}},
        {"no options", settingsXml("P", "ip", "L", ""), {"P", "ip", "L", false, false, false, false}},
        {"options partly there",
         settingsXml("P", "ip", "L", "<lastinternet><enable_update>1</enable_update></lastinternet>"),
         {"P", "ip", "L", false, true, false, false}},
        {"empty values stay empty", settingsXml("", "", "", allSet), {"", "", "", true, true, true, true}},
        {"texts are not trimmed", settingsXml(" P ", " ip ", " L ", allSet),
         {" P ", " ip ", " L ", true, true, true, true}},
        {"a value holding elements takes its default",
         settingsXml("<x>P</x>", "<a/>", "<b>c</b>", allSet),
         {"", "192.168.2.205", "English", true, true, true, true}},
        {"missing groups",
         "<Conf_Settings><lastlang><language>Espanol</language></lastlang></Conf_Settings>",
         {"", "192.168.2.205", "Espanol", false, false, false, false}},
        {"another root is another file", "<Other><lastipadd><ipaddress>9.9.9.9</ipaddress></lastipadd></Other>",
         kDefaults},
        {"empty root", "<Conf_Settings/>", kDefaults},
        {"a declaration first", "<?xml version=\"1.0\"?>" + settingsXml("P", "ip", "L", allSet),
         {"P", "ip", "L", true, true, true, true}},
        {"a comment first", "<!-- saved -->" + settingsXml("P", "ip", "L", allSet),
         {"P", "ip", "L", true, true, true, true}},
        {"Latin-1 declared", "<?xml version='1.0' encoding='ISO-8859-1'?>" + settingsXml("K\xFChler", "ip", "L", allSet),
         {"Kühler", "ip", "L", true, true, true, true}},
        {"Latin-1 without a declaration", settingsXml("K\xFChler", "ip", "L", allSet), kDefaults},
        {"not well-formed", "<Conf_Settings><lastproj><projectname>P</lastproj>", kDefaults},
        {"not XML at all", QByteArray("\x00\x01garbage", 9), kDefaults},
        {"empty file", "", kDefaults},
    };
    for (const auto& c : cases) {
        // Scrambled again for each case, or the values read by the previous case could hide one
        // that was not set.
        setCurrent(kScrambled);
        writeSettings(c.xml);
        Load_Setting();
        EXPECT_EQ(current(), c.expected) << c.name;
    }
}

TEST_F(SettingsTest, SavedSettingsReadBackTheSame)
{
    // The last case holds markup characters, quotes and outer blanks. It comes back equal only if
    // saving escapes the text and neither direction trims it.
    const Settings cases[] = {
        kDefaults,
        {"Plant 1", "10.0.0.7", "Italiano", true, false, true, false},
        {"P", "ip", "L", false, true, false, true},
        {" A & B <c> \"d\" ", " 1.2.3.4 ", "Fran\u00E7ais", true, true, true, true},
    };
    for (const auto& c : cases) {
        setCurrent(c);
        QString error;
        ASSERT_TRUE(Save_Setting(&error)) << error.toStdString();
        // Removes the saved values from memory, so the comparison can only succeed with what the
        // file holds.
        setCurrent(kScrambled);
        Load_Setting();
        EXPECT_EQ(current(), c);
    }
}

TEST_F(SettingsTest, SavedFileHasTheElementsInOrder)
{
    setCurrent({"Plant", "10.0.0.7", "English", true, false, true, false});
    ASSERT_TRUE(Save_Setting());

    QFile file(Path_Exe + QLatin1String("/Marquell.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("<Conf_Settings>")); // no declaration

    platform::XmlDocument document;
    ASSERT_TRUE(document.LoadFile(file.fileName()));
    const platform::XmlElement root = document.Root();
    EXPECT_EQ(root.Name(), QStringLiteral("Conf_Settings"));
    // The document is flattened into lines, a group by its name and a value indented by two spaces
    // as name=text. One list comparison then covers names, nesting, order and contents.
    QStringList tree;
    for (const platform::XmlElement& group : root.Children()) {
        tree << group.Name();
        for (const platform::XmlElement& value : group.Children())
            tree << QStringLiteral("  ") + value.Name() + QLatin1Char('=') + value.Text();
    }
    EXPECT_EQ(tree, QStringList({"lastproj", "  projectname=Plant", "lastipadd", "  ipaddress=10.0.0.7",
                                 "lastlang", "  language=English", "lastinternet",
                                 "  enable_internet=1", "  enable_update=0",
                                 "  enable_jump_field_tables=1", "  Double_Click_Auto_Size=0"}));
}

// A save writes the values into the file the start read: what the program
// does not show (comments, a root attribute, an element of a later version,
// the byte-order mark, line ends, indentation, the declared encoding) stays
// byte for byte, unchanged values as they were written, and values the file
// lacks are added.
TEST_F(SettingsTest, ASaveKeepsWhatTheProgramDoesNotShow)
{
    const QByteArray options = optionsXml("1", "0", "0", "1");
    // The literal with the byte FC is split before the "d", because a hexadecimal escape would
    // swallow that letter as another digit. The last case lacks a whole group and three flags: the
    // flags are added to the existing lastinternet group, the missing group goes after the last
    // one, and both take over the file's indentation and CRLF.
    const struct {
        const char* name;
        QByteArray read;
        // the file after the language is set to Deutsch, empty for the file
        // read with English replaced by Deutsch
        QByteArray written;
    } cases[] = {
        {"comments, a root attribute and an unknown element",
         "<!--mine--><Conf_Settings v=\"2\"><window x=\"5\"/><lastproj><projectname>Plant</projectname></lastproj>"
         "<lastipadd><ipaddress>10.0.0.1</ipaddress></lastipadd><lastlang><language>English</language></lastlang>"
         "<!--end-->" + options + "</Conf_Settings>",
         {}},
        {"an ISO-8859-1 declaration",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + settingsXml("Anlage S\xFC" "d", "10.0.0.1", "English", options),
         {}},
        {"a comment inside a value", settingsXml("Plant", "10.0.0.1", "<!--as set-->English", options), {}},
        {"values the file lacks, in a file of a byte-order mark, CRLF and indentation",
         "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<Conf_Settings>\r\n  <lastproj>\r\n    <projectname>Plant</projectname>\r\n"
         "  </lastproj>\r\n  <lastlang>\r\n    <language>English</language>\r\n  </lastlang>\r\n"
         "  <lastinternet>\r\n    <enable_internet>1</enable_internet>\r\n  </lastinternet>\r\n</Conf_Settings>\r\n",
         "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<Conf_Settings>\r\n  <lastproj>\r\n    <projectname>Plant</projectname>\r\n"
         "  </lastproj>\r\n  <lastlang>\r\n    <language>Deutsch</language>\r\n  </lastlang>\r\n"
         "  <lastinternet>\r\n    <enable_internet>1</enable_internet>\r\n    <enable_update>0</enable_update>\r\n"
         "    <enable_jump_field_tables>0</enable_jump_field_tables>\r\n    <Double_Click_Auto_Size>0</Double_Click_Auto_Size>\r\n"
         "  </lastinternet>\r\n  <lastipadd>\r\n    <ipaddress>192.168.2.205</ipaddress>\r\n  </lastipadd>\r\n</Conf_Settings>\r\n"},
    };
    const QString path = Path_Exe + QLatin1String("/Marquell.xml");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeSettings(c.read);
        ASSERT_TRUE(Load_Setting());
        // Remembers what was read, defaults for missing values included, to build the expected
        // result of the second load.
        const Settings read = current();
        QString error;
        ASSERT_TRUE(Save_Setting(&error)) << error.toStdString();
        // Only files that lack nothing can stay identical here. In the case with its own expected
        // text, this first save may already add the missing values.
        if (c.written.isEmpty())
            EXPECT_EQ(testsupport::ReadFileBytes(path).toStdString(), c.read.toStdString()) << "an unchanged save";
        Language_Name = QStringLiteral("Deutsch");
        ASSERT_TRUE(Save_Setting(&error)) << error.toStdString();
        QByteArray expected = c.written;
        if (expected.isEmpty())
            expected = QByteArray(c.read).replace(">English<", ">Deutsch<");
        EXPECT_EQ(testsupport::ReadFileBytes(path).toStdString(), expected.toStdString());
        setCurrent(kScrambled);
        ASSERT_TRUE(Load_Setting());
        Settings expectedRead = read;
        expectedRead.language = QStringLiteral("Deutsch");
        EXPECT_EQ(current(), expectedRead);
    }
}

// A settings file that does not read is named at the start and replaced
// only when the user agrees; No keeps it byte for byte.
TEST_F(SettingsTest, AnUnreadableFileIsNamedAndReplacedOnlyWhenTheUserAgrees)
{
    // The message texts compared below come from the language table, so it is filled before any of
    // them is formatted.
    Load_Default_Texts();
    platform::ModalSeams seams;
    const QString path = Path_Exe + QLatin1String("/Marquell.xml");
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"not well-formed", "<Conf_Settings><lastproj>"},
        {"a mistyped end tag", testsupport::MistypeLastEndTag(settingsXml("P", "1.2.3.4", "Italiano", ""))},
        {"another root", "<Other/>"},
        {"not XML at all", QByteArray("\x00\x01garbage", 9)},
    };
    for (const auto& c : cases) {
        // Both answers are played for each kind of damage. The file is written anew every time,
        // because a Yes replaces it.
        for (const TModalResult answer : {mrNo, mrYes}) {
            SCOPED_TRACE(std::string(c.name) + (answer == mrNo ? ", No" : ", Yes"));
            writeSettings(c.bytes);
            QString fault;
            // A failed load does three things at once: it returns false, fills in the reason and
            // leaves the defaults in the globals.
            EXPECT_FALSE(Load_Setting(&fault));
            EXPECT_FALSE(fault.isEmpty());
            EXPECT_EQ(current(), kDefaults);
            // The answer is queued first, since the message is shown inside the next call.
            seams.AnswerMessage(mrOk);
            Tell_Setting_Unreadable(fault);
            EXPECT_EQ(seams.Shown().back().text, Lang_Format(1048, {path}) + fault);
            // Save_Setting by itself does not ask and refuses to replace the file. Only
            // Save_Setting_Or_Tell puts the question to the user.
            EXPECT_FALSE(Save_Setting()) << "a save without the user's agreement keeps the file";
            EXPECT_EQ(testsupport::ReadFileBytes(path), c.bytes);

            // A value other than the default makes the replaced file recognisable when it is read
            // back.
            Language_Name = QStringLiteral("Deutsch");
            seams.AnswerMessage(answer);
            EXPECT_EQ(Save_Setting_Or_Tell(), answer == mrYes);
            EXPECT_EQ(seams.Shown().back().text, Lang_Format(1049, {path}));
            // No is the default button, so confirming without reading keeps the file.
            EXPECT_EQ(seams.Shown().back().defaultButton, mbNo);
            // No answer may be left over, which shows that the question was really asked.
            EXPECT_EQ(seams.Pending(), 0);
            if (answer == mrNo) {
                EXPECT_EQ(testsupport::ReadFileBytes(path), c.bytes);
                continue;
            }
            setCurrent(kScrambled);
            EXPECT_TRUE(Load_Setting());
            // Only the language differs from the defaults: nothing of the unreadable file is
            // carried over, not even the values before a mistyped tag. The extra parentheses keep
            // the commas in the braces from splitting the macro's arguments.
            EXPECT_EQ(current(), (Settings{"", "192.168.2.205", "Deutsch", false, false, false, false}));
        }
    }
}

// Between the start's reading and the save another program acts on the
// file: the settings are written over its change only when the user agrees.
TEST_F(SettingsTest, ASaveAsksBeforeItWritesOverAnotherProgramsChange)
{
    Load_Default_Texts();
    platform::ModalSeams seams;
    const QString path = Path_Exe + QLatin1String("/Marquell.xml");
    setCurrent({"Plant", "10.0.0.7", "English", true, false, true, false});
    ASSERT_TRUE(Save_Setting());
    // The bytes as the program itself wrote them are the starting point for every act of the other
    // program.
    const QByteArray original = testsupport::ReadFileBytes(path);
    // Replaces the first match in a copy. If the pattern is missing, the expectation names it and
    // the bytes come back unchanged, so an edit without effect does not go unnoticed.
    const auto replaced = [](QByteArray bytes, const QByteArray& from, const QByteArray& to) {
        const qsizetype at = bytes.indexOf(from);
        EXPECT_GE(at, 0) << from.toStdString();
        return at < 0 ? bytes : bytes.replace(at, from.size(), to);
    };
    const testsupport::WriterUnderTest writer{
        path, original, Lang_Format(1047, {path}), Lang_Format(1049, {path}),
        [&](const std::function<void()>& between) {
            // The order is the point of this test: the file is read, the other program acts on it,
            // and only then are the settings saved. The result tells whether the save went
            // through.
            Load_Setting();
            between();
            return Save_Setting_Or_Tell();
        }};
    // Three kinds of change that leave the file well-formed: another value for the language, an
    // attribute the program does not know, and a second lastproj group ahead of the existing one.
    const testsupport::FormatEdits edits{
        [&](const QByteArray& read) { return replaced(read, "<language>English", "<language>Italiano"); },
        [&](const QByteArray& read) { return replaced(read, "<Conf_Settings>", "<Conf_Settings saved=\"x\">"); },
        [&](const QByteArray& read) {
            return replaced(read, "<Conf_Settings>", "<Conf_Settings><lastproj><projectname>Other</projectname></lastproj>");
        },
    };
    EXPECT_EQ(testsupport::PlayOtherProgramActs(seams, writer, edits).toStdString(), original.toStdString());
}

TEST_F(SettingsTest, FailedSaveIsReported)
{
    // The folder does not exist, so the file cannot be created. The caller must get both false and
    // a reason.
    Path_Exe = testsupport::TestFolder() + QLatin1String("/missing");
    QString error;
    EXPECT_FALSE(Save_Setting(&error));
    EXPECT_FALSE(error.isEmpty());

    // The settings file's place is taken by a folder: nothing is replaced.
    Path_Exe = platform::ExeFolder();
    // mkpath creates a folder under the file's own name. The save must fail and leave that folder
    // in place.
    QDir().mkpath(Path_Exe + QLatin1String("/Marquell.xml"));
    EXPECT_FALSE(Save_Setting());
    EXPECT_TRUE(QFileInfo(Path_Exe + QLatin1String("/Marquell.xml")).isDir());
}

TEST(ProjectFiles, PathsFollowTheOpenConfiguration)
{
    // Each row points to a global path variable, so the loop below sees the value that the latest
    // Set_Files() gave it.
    const struct {
        QString* path;
        const char* name;
    } files[] = {
        {&File_ParGen, "ParGen.xml"},
        {&File_LoRaWAN_SetAccess, "LoRaWAN_SetAccess.xml"},
        {&File_ModbusM_SetAccess, "ModbusM_SetAccess.xml"},
        {&File_M_Bus, "M_Bus.xml"},
        {&File_ModbusTCPM_SetAccess, "ModbusTCPM_SetAccess.xml"},
        {&File_CAN_Rec_Frames, "CAN_Rec_Frames.xml"},
        {&File_CAN_Send_Frames, "CAN_Send_Frames.xml"},
        {&File_SDO_Server_CANopen, "SDO_Server_CANopen.xml"},
        {&File_SDO_Client_CANopen, "SDO_Client_CANopen.xml"},
        {&File_PDO_CANopen, "PDO_CANopen.xml"},
        {&File_DNETM_Net, "DNETM_Net.xml"},
        {&File_DNETM_DefOff, "DNETM_DefOff.xml"},
        {&File_J1939_Rec_Frames, "J1939_Rec_Frames.xml"},
        {&File_J1939_Send_Frames, "J1939_Send_Frames.xml"},
        {&File_NMEA_Rec_Frames, "NMEA_Rec_Frames.xml"},
        {&File_NMEA_Send_Frames, "NMEA_Send_Frames.xml"},
        {&File_DMX_Default_Values, "DMX_Default_Values.xml"},
        {&File_KNX_SetAccess, "KNX_SetAccess.xml"},
        {&File_BACnet_Slave_SetAccess, "BACnet_Slave_SetAccess.xml"},
        {&File_BACnet_Master_Access, "BACnet_Master_Access.xml"},
        {&File_EtherNetIP_Master_Rules, "EtherNetIP_Master_Rules.xml"},
        {&File_IEC_61850_Client, "IEC_61850_Client.xml"},
        {&File_TLS_Known_Cert, "TLS_Known_Cert.xml"},
        {&File_IEC61850_Variables, "IEC61850_Variables.xml"},
        {&File_MQTT_Set_Topic, "MQTT_Set_Topic.xml"},
        {&File_OPC_UA_Client, "OPC_UA_Client.xml"},
        {&File_OPC_UA_Server, "OPC_UA_Server.xml"},
        {&File_S7_Protocol, "S7_Protocol.xml"},
        {&File_SNMP_Manager, "SNMP_Manager.xml"},
        {&File_SNMP_Trap, "SNMP_Trap.xml"},
    };
    for (const QString& project : {QStringLiteral("/opt/conf/PROJECTS/Plant 1"), QString()}) {
        Path_Project = project;
        // The paths are plain strings derived from Path_Project, so they have to be computed again
        // after each change of the project.
        Set_Files();
        for (const auto& file : files)
            EXPECT_EQ(*file.path, project + QLatin1Char('/') + QLatin1String(file.name));
    }
    // The loop ends with the empty project, for which the separator is still put in front: "" +
    // "/" + "SNMP_Trap.xml".
    EXPECT_EQ(File_SNMP_Trap, QStringLiteral("/SNMP_Trap.xml"));
}

TEST(Folders, CreatedBesideTheExecutableWhenMissing)
{
    const QString exe = platform::ExeFolder();
    // Creates LANGUAGE in advance, so the test covers a folder that exists next to two that are
    // missing. The file in it must survive Init_Folders().
    testsupport::WriteTestFile(QStringLiteral("LANGUAGE/Italiano.lng"), "STR0 =Inizio\r\n");
    ASSERT_TRUE(Init_Folders());
    EXPECT_EQ(Path_Exe, exe);
    EXPECT_EQ(Path_Master, exe + QLatin1String("/MASTER"));
    EXPECT_EQ(Path_Projects, exe + QLatin1String("/PROJECTS"));
    EXPECT_EQ(Path_Language, exe + QLatin1String("/LANGUAGE"));
    for (const QString& folder : {Path_Master, Path_Projects, Path_Language})
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    EXPECT_TRUE(QFileInfo::exists(Path_Language + QLatin1String("/Italiano.lng")));
    EXPECT_TRUE(Init_Folders()); // a second run finds them
}

TEST(Folders, FileInTheWayIsReported)
{
    // A plain file takes the name of a needed folder, so that folder cannot be created.
    testsupport::WriteTestFile(QStringLiteral("PROJECTS"), "not a folder");
    EXPECT_FALSE(Init_Folders());
    // One failure does not end the work: the other two folders are still created, although the
    // result is false.
    EXPECT_TRUE(QFileInfo(Path_Master).isDir());
    EXPECT_TRUE(QFileInfo(Path_Language).isDir());
}

// The folder opened is the folder named: a name in another letter case is
// another folder on this file system.
TEST(Folders, AConfigurationIsFoundByItsExactName)
{
    ASSERT_TRUE(Init_Folders());
    // Two names that differ only in letter case exist side by side, so a search that ignored case
    // could return the wrong one.
    for (const char* name : {"Plant", "abc", "ABC"})
        QDir().mkpath(Path_Projects + QLatin1Char('/') + QLatin1String(name));
    testsupport::WriteTestFile(QStringLiteral("PROJECTS/file"), "");
    // The name must be that of a folder directly below PROJECTS. "PLANT" does not fall back to
    // "Plant", "." and "../PROJECTS" lead to existing folders but are not names in it, "Plant/"
    // carries a separator, and "file" is not a folder.
    const struct {
        QString name;
        QString found; // below PROJECTS, empty for none
    } cases[] = {
        {"Plant", "Plant"},  {"PLANT", ""},      {"plant", ""},      {"abc", "abc"},
        {"ABC", "ABC"},      {"Other", ""},      {"", ""},           {".", ""},
        {"..", ""},          {"../PROJECTS", ""}, {"Plant/", ""},    {"file", ""},
    };
    for (const auto& c : cases) {
        // A null QString equals an empty one, so this also stands for "nothing found". Otherwise
        // the full path is expected, not just the name.
        const QString expected =
            c.found.isEmpty() ? QString() : Path_Projects + QLatin1Char('/') + c.found;
        EXPECT_EQ(Find_Project_Folder(c.name), expected) << c.name.toStdString();
    }
}
