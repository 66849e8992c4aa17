// The files the program reads and then saves again, in every form a file may
// come in (no declaration, UTF-8, ISO-8859-1, UTF-16 with and without a
// byte-order mark, US-ASCII) and with every kind of text (ASCII, Latin, past
// Latin-1): what was read comes back after the save, with what was added.
// A writer that edits the document it read keeps the file's encoding; one
// that writes its document anew writes UTF-8 without a declaration.

#include "app/mbus/network/UMeter_BusFile.h"
#include "app/mbus/network/UMeter_BusModel.h"
#include "app/mbus/scan/UMBusScanDecode.h"
#include "app/mbus/scan/UMBusScanDecodeSlaves.h"
#include "app/shell/UComon.h"
#include "app/shell/mainwindow/UMarquellFirmWareSettings.h"
#include "app/tables/network/opcua/UOPC_UA_Client_AccessFile.h"
#include "platform/core/files/ExeFolder.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempExeFolder.h"
#include "tests/support/XmlFileForms.h"


#include <gtest/gtest.h>

#include <functional>
#include <mutex>

namespace {

using testsupport::XmlEscaped;
using testsupport::XmlFileForm;

// One file the program reads and saves again.
struct SavedAgainFile {
    const char* name;
    const char* fileName;
    // The file's markup, without declaration, holding the text.
    std::function<QString(const QString& text)> markup;
    // Reads the file as the program does, adds the text, saves it again;
    // false with the reason when the program refused.
    std::function<bool(const QString& path, const QString& added, QString& error)> readAddSave;
    // The texts the program reads from the file; empty when it cannot.
    std::function<QStringList(const QString& path)> texts;
    bool keepsTheEncoding;
};

QString networkMarkup(const QString& text)
{
    return QStringLiteral("<M-Bus_Network><Nodo Descrizione=\"%1\"><Variabile Desc=\"%1\" Type=\"0\" Fun_Field=\"0\" "
                          "Dim=\"0\"/></Nodo></M-Bus_Network>")
        .arg(XmlEscaped(text));
}

QStringList networkTexts(const QString& path)
{
    TNodo_List nodes;
    QString error;
    if (!Load_MBus_Network(path, nodes, error))
        return {};
    QStringList texts;
    for (const auto& node : nodes) {
        texts << node->Description;
        for (const auto& variable : node->Var_List)
            texts << variable->Description;
    }
    return texts;
}

bool editorSave(const QString& path, const QString& added, QString& error)
{
    TNodo_List nodes;
    if (!Load_MBus_Network(path, nodes, error))
        return false;
    nodes.push_back(std::make_unique<TNodo>());
    nodes.back()->Description = added;
    return Save_MBus_Network(path, nodes, &error);
}

bool scanAppend(const QString& path, const QString& added, QString& error)
{
    std::lock_guard lock(List_Slave_MBus.Lock());
    List_Slave_MBus.Clear();
    auto* slave = new TSlave_MBus;
    slave->Primary_Addresss = 5;
    slave->Secondary_Addresss = QStringLiteral("12345678");
    slave->descManufacture = added;
    List_Slave_MBus.Add(slave);
    TSaveConfXML options;
    options.Append = 1;
    options.Node_ID_Type = 1;
    options.File_Name = path;
    TMBusScanDecode worker(false);
    const bool saved = worker.Save_XML_Conf_Wired(options, false, &error);
    List_Slave_MBus.Clear();
    return saved;
}

QString opcUaMarkup(const QString& text)
{
    return QStringLiteral("<OPC_UA_Client><OPC_UA_Server_List><OPC_UA_Server Enable=\"1\" ServerAddress=\"%1\" "
                          "Authorization=\"Anonymous\" UserName=\"\" Password=\"\" Certificate=\"\" PrivateKey=\"\" "
                          "SecurityType=\"None\" SecurityPolicy=\"None\" Mnemonic=\"%1\"><OPC_UA_Variables><OPC_UA_Read_Var/><OPC_UA_Write_Var/></OPC_UA_Variables>"
                          "</OPC_UA_Server></OPC_UA_Server_List></OPC_UA_Client>")
        .arg(XmlEscaped(text));
}

QStringList opcUaTexts(const QString& path)
{
    OPC_UA_Servers servers;
    QString fault;
    if (!Read_OPC_UA_Client_File(path, servers, fault))
        return {QStringLiteral("unreadable: ") + fault};
    QStringList texts;
    for (const auto& server : servers)
        texts << server->Mnemonic;
    return texts;
}

bool opcUaSave(const QString& path, const QString& added, QString& error)
{
    OPC_UA_Servers servers;
    if (!Read_OPC_UA_Client_File(path, servers, error))
        return false;
    servers.push_back(std::make_unique<TOPC_UA_Server>());
    servers.back()->Mnemonic = added;
    return Write_OPC_UA_Client_File(path, servers, error);
}

QString settingsMarkup(const QString& text)
{
    return QStringLiteral("<Conf_Settings><lastproj><projectname>%1</projectname></lastproj><lastipadd><ipaddress>"
                          "10.0.0.1</ipaddress></lastipadd><lastlang><language>English</language></lastlang>"
                          "</Conf_Settings>")
        .arg(XmlEscaped(text));
}

QStringList settingsTexts(const QString&)
{
    Load_Setting();
    return {Name_Project, Language_Name};
}

bool settingsSave(const QString&, const QString& added, QString& error)
{
    Load_Setting();
    Language_Name = added;
    return Save_Setting(&error);
}

const std::vector<SavedAgainFile>& SavedAgainFiles()
{
    static const std::vector<SavedAgainFile> files = {
        {"the M-Bus network editor's OK", "M_Bus.xml", networkMarkup, editorSave, networkTexts, false},
        {"the scan's Save Conf. added to the network file", "M_Bus.xml", networkMarkup, scanAppend, networkTexts, true},
        {"the OPC UA client editor's OK", "OPC_UA_Client.xml", opcUaMarkup, opcUaSave, opcUaTexts, false},
        {"the program's settings", "Marquell.xml", settingsMarkup, settingsSave, settingsTexts, false},
    };
    return files;
}

} // namespace

// One case of the table; its assertions end that case alone.
void readAddSaveRead(const SavedAgainFile& file, const XmlFileForm& form, const QString& held, const QString& added)
{
    const QString path =
        testsupport::WriteTestFile(QString::fromLatin1(file.fileName), XmlFileBytes(form, file.markup(held)));
    const QStringList before = file.texts(path);
    ASSERT_TRUE(before.contains(held)) << before.join(u'|').toStdString();
    QString error;
    ASSERT_TRUE(file.readAddSave(path, added, error)) << error.toStdString();
    const QByteArray saved = testsupport::ReadFileBytes(path);
    if (file.keepsTheEncoding) {
        EXPECT_TRUE(testsupport::IsInXmlFileForm(form, saved)) << saved.left(60).toHex(' ').toStdString();
    }
    const QStringList after = file.texts(path);
    EXPECT_TRUE(after.contains(held)) << after.join(u'|').toStdString();
    EXPECT_TRUE(after.contains(added)) << after.join(u'|').toStdString();
}

TEST(SavedAgainRoundTrip, EveryFileReadAndSavedAgainKeepsItsTexts)
{
    Path_Exe = platform::ExeFolder();
    for (const SavedAgainFile& file : SavedAgainFiles()) {
        for (const XmlFileForm& form : testsupport::XmlFileForms()) {
            for (const auto& held : testsupport::XmlUserTexts()) {
                for (const auto& added : testsupport::XmlUserTexts()) {
                    SCOPED_TRACE(std::string(file.name) + " / " + form.label + " / held " + held.label + " / added "
                                 + added.label);
                    readAddSaveRead(file, form, held.text, added.text);
                }
            }
        }
    }
}
