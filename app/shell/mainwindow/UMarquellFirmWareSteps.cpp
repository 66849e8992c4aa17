// The steps of the main window: one click handler for every push button.

#include "app/shell/mainwindow/UMarquellFirmWare.h"

#include "app/shell/buttons/LbButton.h"
#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/mainwindow/UMarquellFirmWareSettings.h"
#include "app/shell/dialogs/UOpenConf.h"
#include "app/shell/WindowRegistry.h"
#include "platform/core/files/Files.h"
#include "platform/core/text/SysUtils.h"
#include "platform/ui/window/Dialogs.h"
#include "platform/ui/panels/Label.h"

#include <functional>

namespace {

// One row of the click table: the button, whether a configuration must be open, and what the click
// does.
struct Step {
    TLbButton* button;
    bool needsProject;
    std::function<void()> action;
};

// Runs an entry point of another part of the program; its own failure text
// is shown when it gives one.
void RunEntryPoint(const char* name, const QString& argument = QString())
{
    // A failure without a text and any outcome other than Failed pass without a message here.
    QString error;
    if (Run_Command(QLatin1String(name), argument, error) == CommandOutcome::Failed && !error.isEmpty())
        MessageDlg(error, mtError, mbOK, 0);
}

std::function<void()> ShowWindow(const char* name)
{
    // Captures the pointer, not a copy of the text, so name must outlive the returned function;
    // the string literals passed below do. The window's result is ignored, so steps that depend on
    // it call Show_Window themselves.
    return [name] { Show_Window(QLatin1String(name)); };
}

} // namespace

// Finds the row of the button that was clicked, checks that a project is open if the row asks for
// it, and runs the action. A Sender that is in no row does nothing.
void TFMarquellFirmWare::Btn_Click(TObject* Sender)
{
    // Built anew on each click, so it uses the current button pointers, and the captured this is
    // not kept beyond the call.
    const Step steps[] = {
        {Btn_New, false, [this] { Create_New_Project(); }},
        {Btn_Open, false, [this] { Open_Project(); }},
        {Btn_Close, false, [this] { Close(); }},
        {Btn_Info, false, ShowWindow("FAbout")},
        {Btn_Opz, false,
         [this] {
             if (Show_Window(QStringLiteral("FSoftOptions")) != mrOk)
                 return;
             // The result is not looked at: the timer below follows the options in force even if
             // they could not be written to the file.
             Save_Setting_Or_Tell();
             Set_Update_Timer(Enable_Internet && Enable_Update);
         }},
        {Btn_Prm_Gen, true, ShowWindow("FParGen")},
        {Btn_LoRaWAN_Access, true, ShowWindow("FLoRa_Set_Access")},
        {Btn_BACnet_SetAccess, true, ShowWindow("FBACnetAccess")},
        {Btn_BACnet_EDE_File, true, [this] { BACnet_EDE_File(); }},
        {Btn_MBus, true, ShowWindow("FMeter_Bus")},
        {Btn_Modbus_Set_Access, true, ShowWindow("FModbus_TCP_Master_Set_Access")},
        {Btn_CAN_Rec_Frame, true, ShowWindow("FReceiveCAN")},
        {Btn_CAN_Send_Frame, true, ShowWindow("FTransmitCAN")},
        {Btn_PDO_CANopen, true, ShowWindow("FSet_PDO_Access")},
        {Btn_SDO_Client_CANopen, true, ShowWindow("FSet_SDO_Client_Access")},
        {Btn_SDO_Server_CANopen, true, ShowWindow("FSet_SDO_Server_Access")},
        {Btn_CANopen_EDS, true, [this] { Build_EDS_File(); }},
        {Btn_DNet_Net, true, ShowWindow("FDNet")},
        {Btn_DNet_Offset, true, ShowWindow("FDefOffset")},
        {Btn_DMX_Default, true, ShowWindow("FDMXDefVal")},
        {Btn_EtherNetIP_Access, true, ShowWindow("FEtherNetIP_Master_Access")},
        {Btn_KNX_Access, true, ShowWindow("FKNXAccess")},
        {Btn_PROFIBUS_GSD, true, [] { RunEntryPoint("Export_GSD_File"); }},
        {Btn_PROFINET_XML, true, [this] { PROFINET_XML(); }},
        {Btn_IEC61850_Client, true, ShowWindow("FIEC_61850_Access")},
        {Btn_TLS_List_Certificates, true, ShowWindow("FTLS_Server_Known_Cert")},
        {Btn_IEC61850_Access, true, ShowWindow("FIEC61850_Variables")},
        {Btn_MQTT_Set_Topic, true, ShowWindow("FMQTT_Set_Topic")},
        {Btn_OPC_UA_Client_Access, true, ShowWindow("FOPC_UA_Client_Access")},
        {Btn_OPC_UA_Server_Access, true, ShowWindow("FOPC_UA_Server_Access")},
        {Btn_S7_Protocol_Access, true, ShowWindow("FS7_Protocol_Set_Access")},
        {Btn_SNMP_Manager_Access, true, ShowWindow("FSNMPManagerAccess")},
        {Btn_SNMP_Trap, true, ShowWindow("FSNMP_Trap_Access")},
        {Btn_SNMP_MIB, true, [] { RunEntryPoint("Export_SNMP_MIB"); }},
        {Btn_CreateBin, true, [this] { Update_Device(); }},
        {Btn_ScanDecode, true,
         [] {
             // Asks only when an M-Bus file already exists. No is the default button, and any
             // answer but Yes leaves before the scan window is touched.
             if (FileExists(File_M_Bus) && MessageDlg(Lang_Texts[35], mtWarning, mbYesNo, 0, mbNo) != mrYes)
                 return;
             const QString scan = QStringLiteral("FScanDecode");
             // The scan window is reached by its registered name and field names, so its class
             // need not be known here. The fields are filled before it is shown, so that it opens
             // with its input in place.
             Write_Window_Field(scan, QStringLiteral("XML_Code_Dev"), Get_XML_Code_Dev());
             Write_Window_Field(scan, QStringLiteral("FileName_MBus"), File_M_Bus);
             Write_Window_Field(scan, QStringLiteral("Form_Type"), Get_Scan_Form_Type());
             Show_Window(scan);
         }},
    };
    for (const Step& step : steps) {
        // Both sides are compared as TObject pointers, because Sender arrives as one.
        if (dynamic_cast<TObject*>(step.button) != Sender)
            continue;
        // The single check for an open project, made after the row is found; actions marked true
        // can rely on Path_Project not being empty.
        if (step.needsProject && Path_Project.isEmpty()) {
            MessageDlg(Lang_Texts[18], mtError, mbOK, 0);
            return;
        }
        step.action();
        return;
    }
}

void TFMarquellFirmWare::Create_New_Project()
{
    // Any result but mrOk leaves the header as it was. Otherwise the captions show Name_Project as
    // it stands once the dialog has returned.
    if (Show_Window(QStringLiteral("FNew_Project")) != mrOk)
        return;
    L_Name_Conf->SetCaption(Lang_Texts[11]);
    L_Name_Conf_L2->SetCaption(Name_Project);
}

void TFMarquellFirmWare::Open_Project()
{
    // FOpenConf is read directly below, so a missing window must stop here as well as a cancelled
    // one.
    if (Show_Window(QStringLiteral("FOpenConf")) != mrOk || !FOpenConf)
        return;
    Name_Project = FOpenConf->Name_Conf;
    // The chosen name was listed from PROJECTS; the lookup keeps a name that
    // is no folder there from opening anything else.
    Path_Project = Find_Project_Folder(Name_Project);
    // Runs after both name and path are assigned; Set_Files follows because it builds the file
    // paths from the new Path_Project.
    showHeader();
    Set_Files();
}

void TFMarquellFirmWare::PROFINET_XML()
{
    const QString dialog = QStringLiteral("FProfinetFileName");
    if (Show_Window(dialog) != mrOk)
        return;
    // The file name is fetched from the dialog's field after it was confirmed and handed on as the
    // argument of the export.
    RunEntryPoint("Export_GSDML_File", Read_Window_Field(dialog, QStringLiteral("Name_File_XML")).toString());
}

void TFMarquellFirmWare::Build_EDS_File()
{
    SaveEDS->SetInitialDir(Path_Project);
    // Cancelling the file dialog ends the step; otherwise the chosen name goes to the writer as it
    // is.
    if (SaveEDS->Execute())
        RunEntryPoint("Write_EDS_File", SaveEDS->FileName());
}

void TFMarquellFirmWare::BACnet_EDE_File()
{
    SD1->SetInitialDir(Path_Project);
    if (!SD1->Execute())
        return;
    QString name = SD1->FileName();
    // The ending is compared in upper case, so "plan.Csv" is kept, while "plan" becomes "plan.csv"
    // and "plan.txt" becomes "plan.txt.csv".
    if (UpperCase(name.right(4)) != QLatin1String(".CSV"))
        name += QLatin1String(".csv");
    // Tested after the ending is added, so the question concerns the file that will really be
    // written. No and Cancel both stop the export.
    if (FileExists(name) && MessageDlg(Lang_Texts[1105], mtConfirmation, mbYesNoCancel, 0, mbNo) != mrYes)
        return;
    RunEntryPoint("Export_EDE_File", name);
}
