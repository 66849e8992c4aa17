/*
 * Keeps the folders, project file paths and user settings of the shell in the shared globals.
 * Init_Folders has to run first, since the settings path and the configuration lookups are built
 * from the paths it sets. Load_Setting fills the globals from the XML file and keeps both the
 * parsed document and a reading of the file; Save_Setting writes the globals back into that
 * document and compares the file with that reading before replacing it. Save_Setting_Or_Tell wraps
 * the save with the questions and error box for the user.
 */
#include "app/shell/mainwindow/UMarquellFirmWareSettings.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/WriteBack.h"
#include "platform/core/files/ExeFolder.h"
#include "platform/core/files/FileReadBack.h"
#include "platform/core/files/Files.h"
#include "platform/ui/window/Dialogs.h"
#include "platform/xml/XmlDocument.h"

#include <QDir>


namespace {

const QString kDefaultIPAddress = QStringLiteral("192.168.2.205");
const QString kDefaultLanguage = QStringLiteral("English");

const QString kRootName = QStringLiteral("Conf_Settings");

QString settingsFile()
{
    return Path_Exe + QLatin1String("/Marquell.xml");
}

// The settings file as the start read it.
platform::FileReadBack& settingsRead()
{
    // A local static gives loading and saving the same object, built at the first call.
    static platform::FileReadBack file;
    return file;
}

// The settings file as the start read it, empty when there was none or it
// did not read: a save writes the values into it, so that what the program
// does not show (comments, attributes, other elements, the layout and
// encoding of the file) stays as it was.
platform::XmlDocument& settingsDocument()
{
    static platform::XmlDocument document;
    return document;
}

// Passed to the file comparison as the test of whether the file can be parsed. It loads into a
// document of its own, so the one kept from the start is not disturbed.
bool settingsReads(const QString& path)
{
    platform::XmlDocument document;
    return document.LoadFileWithRoot(path, kRootName);
}

// The result is what exists afterwards, not what CreateDir reports, so a folder that something
// else created in the meantime counts as success.
bool ensureFolder(const QString& path)
{
    if (!DirectoryExists(path))
        CreateDir(path);
    return DirectoryExists(path);
}

// Ties a global path variable to its file name, so that Set_Files can assign them all in one loop.
// A new project file needs a row in the table below.
struct ProjectFile {
    QString* path;
    const char* name;
};

const ProjectFile kProjectFiles[] = {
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

void setDefaults()
{
    Name_Project.clear();
    Path_Project.clear();
    Last_IP_Address = kDefaultIPAddress;
    Language_Name = kDefaultLanguage;
    Enable_Internet = false;
    Enable_Update = false;
    Enable_Jump_Field = false;
    Enable_Auto_Size = false;
}

// Only the exact text "1" sets a flag.
bool flagOf(const platform::XmlElement& parent, const char* name)
{
    return parent.ChildText(QLatin1String(name)) == QLatin1String("1");
}

// Writes the two texts that flagOf tells apart, so a saved flag reads back the same.
QString flagText(bool flag)
{
    return flag ? QStringLiteral("1") : QStringLiteral("0");
}

// Only the value's own text changes: comments inside it stay. A value that
// holds elements (read as empty) gets the text alone, so that it reads back.
void setValue(platform::XmlElement parent, const char* name, const QString& value)
{
    platform::XmlElement element = parent.ChildOrNew(QLatin1String(name));
    if (element.HasElementChildren())
        element.SetText(value);
    else
        element.SetOwnText(value);
}

} // namespace

bool Init_Folders()
{
    Path_Exe = platform::ExeFolder();
    Path_Master = Path_Exe + QLatin1String("/MASTER");
    Path_Projects = Path_Exe + QLatin1String("/PROJECTS");
    Path_Language = Path_Exe + QLatin1String("/LANGUAGE");
    bool ok = true;
    // ensureFolder stands before the && so that the remaining folders are still created after one
    // has failed; the other way round, the first failure would skip them.
    for (const QString& folder : {Path_Master, Path_Projects, Path_Language})
        ok = ensureFolder(folder) && ok;
    return ok;
}

void Set_Files()
{
    // The paths are plain strings worked out at this moment, so this must run again whenever
    // Path_Project changes. A Path_Project ending in PROJECTS/Demo gives PROJECTS/Demo/ParGen.xml
    // for the first row.
    for (const ProjectFile& file : kProjectFiles)
        *file.path = Path_Project + QLatin1Char('/') + QLatin1String(file.name);
}

QStringList List_Configurations()
{
    QStringList names;
    // An empty path would make QDir list the current directory, whose folders would then pass for
    // configurations.
    if (Path_Projects.isEmpty())
        return names;
    const QDir projects(Path_Projects);
    // QDir::Hidden also lets in folders that merely carry a hidden attribute; the name test below
    // then drops those starting with a dot.
    const QFileInfoList entries =
        projects.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& entry : entries)
        if (!entry.fileName().startsWith(QLatin1Char('.')))
            names.append(entry.fileName());
    return names;
}

QString Find_Project_Folder(const QString& name)
{
    // Comparing with the listed names, rather than testing the joined path, means that a name such
    // as ".." or one with a separator in it finds nothing and cannot lead out of Path_Projects.
    if (name.isEmpty() || !List_Configurations().contains(name))
        return QString();
    return Path_Projects + QLatin1Char('/') + name;
}

bool Project_Name_Taken(const QString& name)
{
    // Deliberately wider than List_Configurations: dot folders count too, and "demo" is taken when
    // "Demo" exists, since some file systems treat the two as one.
    const QStringList entries =
        QDir(Path_Projects).entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool Load_Setting(QString* fault)
{
    // Defaults go in first, so the early returns below leave every setting with a usable value.
    setDefaults();
    // The reading is taken before the parse, so a change that falls between the two is held
    // against the earlier state.
    settingsRead().Read(settingsFile());
    platform::XmlDocument& document = settingsDocument();
    // Drops what an earlier load left; otherwise a missing file would let the next save write into
    // the old document.
    document.Clear();
    // No file is the normal state of a first start, not a failure.
    if (!FileExists(settingsFile()))
        return true;
    QString error;
    if (!document.LoadFileWithRoot(settingsFile(), kRootName, &error)) {
        // Marks the reading so that a later save does not silently replace a file whose content
        // was never understood.
        settingsRead().SetUnreadable(true);
        if (fault)
            *fault = error;
        return false;
    }
    const platform::XmlElement root = document.Root();
    // The project name has no default: without one it stays empty, while address and language fall
    // back to the constants above.
    Name_Project = root.Child(QStringLiteral("lastproj")).ChildText(QStringLiteral("projectname"));
    Last_IP_Address = root.Child(QStringLiteral("lastipadd"))
                          .ChildText(QStringLiteral("ipaddress"), kDefaultIPAddress);
    Language_Name = root.Child(QStringLiteral("lastlang"))
                        .ChildText(QStringLiteral("language"), kDefaultLanguage);
    const platform::XmlElement options = root.Child(QStringLiteral("lastinternet"));
    Enable_Internet = flagOf(options, "enable_internet");
    Enable_Update = flagOf(options, "enable_update");
    Enable_Jump_Field = flagOf(options, "enable_jump_field_tables");
    Enable_Auto_Size = flagOf(options, "Double_Click_Auto_Size");
    return true;
}

void Tell_Setting_Unreadable(const QString& fault)
{
    constexpr int Text_Settings_Unreadable = 1048;
    MessageDlg(Lang_Format(Text_Settings_Unreadable, {settingsFile()}) + fault, mtWarning, mbOK, 0);
}

bool Save_Setting(QString* error)
{
    platform::FileReadBack& file = settingsRead();
    // Settings of a start that read another folder's file (none at all in
    // some tests) have no reading to hold the file against.
    const bool readHere = file.Path() == settingsFile();
    platform::XmlDocument fresh;
    // The kept document is used when it came from this same file and holds something. After a
    // missing or unreadable file it is empty, and a fresh one gets its root on the next line.
    platform::XmlDocument& document = readHere && !settingsDocument().IsEmpty() ? settingsDocument() : fresh;
    platform::XmlElement root = document.IsEmpty() ? document.CreateRoot(kRootName) : document.Root();
    setValue(root.ChildOrNew(QStringLiteral("lastproj")), "projectname", Name_Project);
    setValue(root.ChildOrNew(QStringLiteral("lastipadd")), "ipaddress", Last_IP_Address);
    setValue(root.ChildOrNew(QStringLiteral("lastlang")), "language", Language_Name);
    const platform::XmlElement options = root.ChildOrNew(QStringLiteral("lastinternet"));
    setValue(options, "enable_internet", flagText(Enable_Internet));
    setValue(options, "enable_update", flagText(Enable_Update));
    setValue(options, "enable_jump_field_tables", flagText(Enable_Jump_Field));
    setValue(options, "Double_Click_Auto_Size", flagText(Enable_Auto_Size));
    // With no reading of this file there is nothing to compare, so it is written directly.
    if (!readHere)
        return document.SaveFile(settingsFile(), error);
    // Checked last, just before writing. The document already holds the new values even if the
    // save is refused here; that does no harm, because each save sets them again from the globals.
    if (file.Since(settingsReads) != platform::FileReadBack::State::Unchanged) {
        if (error)
            *error = QStringLiteral("\"%1\" changed or could not be read since the start; it is not replaced")
                         .arg(settingsFile());
        return false;
    }
    return document.SaveFile(file, error);
}

bool Save_Setting_Or_Tell()
{
    constexpr int Text_Settings_Not_Written = 1042;
    constexpr int Text_Replace_Settings = 1049;
    platform::FileReadBack& file = settingsRead();
    // The question comes before Save_Setting, which makes its own check and would otherwise refuse
    // a changed file with an error. When the reading belongs to another path, nothing is asked.
    if (file.Path() == settingsFile()
        && !Write_Back_Agreed(file, settingsReads, Lang_Format(Text_Replace_Settings, {settingsFile()})))
        return false;
    QString error;
    if (Save_Setting(&error))
        return true;
    MessageDlg(Lang_Texts[Text_Settings_Not_Written] + error, mtError, mbOK, 0);
    return false;
}
