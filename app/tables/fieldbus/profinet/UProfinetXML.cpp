/*
 * Builds the XML text of a PROFINET device description and saves it under a name composed
 * beforehand. Data passes through three file-level variables: Read_PROFINET_Sizes fills them from
 * the gateway's parameters, and the builders called by GSDML_Lines take the lengths and the
 * station name from there. The builders append to one list and depend on their order, since the
 * first opens elements that the last one closes. They are also tied together by ids, so an id
 * renamed in one builder has to be renamed in the others. Export_GSDML_File puts the folder choice
 * and the overwrite question in front of the writing.
 */
#include "app/tables/fieldbus/profinet/UProfinetXML.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/tables/fieldbus/FieldbusDescriptionFiles.h"
#include "platform/core/files/Files.h"
#include "platform/core/text/SysUtils.h"
#include "platform/ui/window/Dialogs.h"

#include <QFileInfo>

// In and Out are seen from the gateway; Module swaps them for the description. Each call of
// Read_PROFINET_Sizes replaces all three values, so a value set by hand does not survive
// Write_GSDML_File.
qint32 GSDML_Size_In = 1438;
qint32 GSDML_Size_Out = 1438;
QString GSDML_Station_Name;

namespace {

constexpr int Text_GSDML_Overwrite = 4808;
constexpr int Default_Size = 1438;

// Goes into the root element twice, as the default namespace and as the first half of the
// schemaLocation pair. The two have to be the same text for a validator to match the schema to the
// elements, hence the single constant.
const char* const Namespace = "http://www.profibus.com/GSDML/2003/11/DeviceProfile";

// Makes a text fit for a quoted XML attribute. The apostrophe is replaced last: done earlier, the
// ampersand of its entity would itself be escaped. A&B's becomes A&amp;B&apos;s.
QString Escaped(const QString& text)
{
    QString out = text.toHtmlEscaped(); // & < > "
    return out.replace(u'\'', QStringLiteral("&apos;"));
}

// Writes at least four hexadecimal digits, so 42 gives 0x002A. toUpper binds to the digits alone,
// which keeps the x of the prefix in lower case. Four is a minimum width: a value above 0xFFFF
// comes out longer and is not cut.
QString Hex4(int value)
{
    return QStringLiteral("0x") + QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

// Leaves ISO15745Profile, ProfileBody and ApplicationProcess open on purpose. AccessPoint, Module
// and Lists write inside them, and the last lines of GsdmlTexts close them.
void GsdmlHeader(QStringList& l)
{
    // Each arg call belongs only to the literal directly before it, because a member call binds
    // tighter than the stream operator. In the root element one arg fills both places marked %1.
    l << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")
      << QStringLiteral("<!-- A fieldbus integration example. -->")
      << QStringLiteral("<ISO15745Profile xmlns=\"%1\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                        "xsi:schemaLocation=\"%1 ..\\xsd\\GSDML-DeviceProfile-v2.31.xsd\">")
             .arg(QLatin1String(Namespace))
      << QStringLiteral("\t<ProfileHeader>")
      << QStringLiteral("\t\t<ProfileIdentification>PROFINET Device Profile</ProfileIdentification>")
      << QStringLiteral("\t\t<ProfileRevision>1.00</ProfileRevision>")
      << QStringLiteral("\t\t<ProfileName>Device Profile for PROFINET Devices</ProfileName>")
      << QStringLiteral("\t\t<ProfileSource>PROFIBUS Nutzerorganisation e. V. (PNO)</ProfileSource>")
      << QStringLiteral("\t\t<ProfileClassID>Device</ProfileClassID>") << QStringLiteral("\t\t<ISO15745Reference>")
      << QStringLiteral("\t\t\t<ISO15745Part>4</ISO15745Part>")
      << QStringLiteral("\t\t\t<ISO15745Edition>1</ISO15745Edition>")
      << QStringLiteral("\t\t\t<ProfileTechnology>GSDML</ProfileTechnology>")
      << QStringLiteral("\t\t</ISO15745Reference>") << QStringLiteral("\t</ProfileHeader>")
      << QStringLiteral("\t<ProfileBody>")
      << QStringLiteral("\t\t<DeviceIdentity VendorID=\"%1\" DeviceID=\"%2\">")
             .arg(Hex4(fieldbus_identity::PROFINET_VendorID), Hex4(fieldbus_identity::PROFINET_DeviceID))
      << QStringLiteral("\t\t\t<InfoText TextId=\"IDT_INFO_Device\"/>")
      << QStringLiteral("\t\t\t<VendorName Value=\"Telvor\"/>") << QStringLiteral("\t\t</DeviceIdentity>")
      << QStringLiteral("\t\t<DeviceFunction>")
      << QStringLiteral("\t\t\t<Family MainFamily=\"Gateway\" ProductFamily=\"GVX83\"/>")
      << QStringLiteral("\t\t</DeviceFunction>") << QStringLiteral("\t\t<ApplicationProcess>");
}

// Writes the access point with its subslots, its interface and its two ports. The module it allows
// is named only by the id IDM_1 and fixed in slot 1; the module itself is written by Module, so
// the id has to be the same in both.
void AccessPoint(QStringList& l)
{
    // Escaped once and used for two attributes. Fill it in with a single arg call as below: a
    // further chained arg would also search the inserted name, and a station name holding a
    // percent sign and a digit could then be altered.
    const QString name = Escaped(GSDML_Station_Name);
    l << QStringLiteral("\t\t\t<DeviceAccessPointList>")
      << QStringLiteral("\t\t\t\t<DeviceAccessPointItem PNIO_Version=\"V2.3\" RequiredSchemaVersion=\"V2.25\" "
                        "ID=\"IDD_1\" PhysicalSlots=\"0..4\" ModuleIdentNumber=\"0x00000001\" "
                        "MinDeviceInterval=\"64\" ImplementationType=\"%1\" DNS_CompatibleName=\"%1\" "
                        "FixedInSlots=\"0\" ObjectUUID_LocalIndex=\"1\" MultipleWriteSupported=\"true\" "
                        "MaxSupportedRecordSize=\"8192\" ParameterizationSpeedupSupported=\"true\" "
                        "PowerOnToCommReady=\"350\" DeviceAccessSupported=\"true\" SharedDeviceSupported=\"true\" "
                        "CheckDeviceID_Allowed=\"false\" NameOfStationNotTransferable=\"true\">")
             .arg(name)
      << QStringLiteral("\t\t\t\t\t<ModuleInfo>") << QStringLiteral("\t\t\t\t\t\t<Name TextId=\"IDT_NAME_DAP1\"/>")
      << QStringLiteral("\t\t\t\t\t\t<InfoText TextId=\"IDT_INFO_DAP1\"/>")
      << QStringLiteral("\t\t\t\t\t\t<VendorName Value=\"Telvor\"/>")
      << QStringLiteral("\t\t\t\t\t\t<OrderNumber Value=\"GVX83\"/>") << QStringLiteral("\t\t\t\t\t</ModuleInfo>")
      << QStringLiteral("\t\t\t\t\t<SubslotList>");
    // The numbers from 32768 on are repeated further down, in the interface item and the port
    // items. A change here has to be made there too, or the list names subslots that no submodule
    // occupies.
    const char* subslots[][2] = {{"0", "IDT_SUBSLOT_1"},
                                 {"32768", "IDT_SUBSLOT_Interface"},
                                 {"32769", "IDT_SUBSLOT_Port1"},
                                 {"32770", "IDT_SUBSLOT_Port2"}};
    for (const auto& s : subslots)
        l << QStringLiteral("\t\t\t\t\t\t<SubslotItem SubslotNumber=\"%1\" TextId=\"%2\"/>")
                 .arg(QLatin1String(s[0]), QLatin1String(s[1]));
    l << QStringLiteral("\t\t\t\t\t</SubslotList>")
      << QStringLiteral(
             "\t\t\t\t\t<IOConfigData MaxInputLength=\"1440\" MaxOutputLength=\"1440\" MaxDataLength=\"2880\"/>")
      << QStringLiteral("\t\t\t\t\t<UseableModules>")
      << QStringLiteral("\t\t\t\t\t\t<ModuleItemRef ModuleItemTarget=\"IDM_1\" FixedInSlots=\"1\"/>")
      << QStringLiteral("\t\t\t\t\t</UseableModules>") << QStringLiteral("\t\t\t\t\t<VirtualSubmoduleList>")
      << QStringLiteral("\t\t\t\t\t\t<VirtualSubmoduleItem ID=\"IDS_V1\" SubmoduleIdentNumber=\"0x00000000\">")
      << QStringLiteral("\t\t\t\t\t\t\t<IOData IOPS_Length=\"1\" IOCS_Length=\"1\"/>")
      << QStringLiteral("\t\t\t\t\t\t\t<ModuleInfo>")
      << QStringLiteral("\t\t\t\t\t\t\t\t<Name TextId=\"IDT_NAME_VS1\"/>")
      << QStringLiteral("\t\t\t\t\t\t\t\t<InfoText TextId=\"IDT_INFO_VS1\"/>")
      << QStringLiteral("\t\t\t\t\t\t\t</ModuleInfo>") << QStringLiteral("\t\t\t\t\t\t</VirtualSubmoduleItem>")
      << QStringLiteral("\t\t\t\t\t</VirtualSubmoduleList>") << QStringLiteral("\t\t\t\t\t<SystemDefinedSubmoduleList>")
      << QStringLiteral("\t\t\t\t\t\t<InterfaceSubmoduleItem ID=\"IDS_I\" SubmoduleIdentNumber=\"0x00000001\" "
                        "SubslotNumber=\"32768\" TextId=\"IDT_NAME_IS\" SupportedRT_Classes=\"RT_CLASS_1\" "
                        "SupportedProtocols=\"SNMP;LLDP\" SupportedMibs=\"MIB2\">")
      << QStringLiteral("\t\t\t\t\t\t\t<ApplicationRelations>")
      << QStringLiteral("\t\t\t\t\t\t\t\t<TimingProperties SendClock=\"32\" "
                        "ReductionRatio=\"1 2 4 8 16 32 64 128 256 512\"/>")
      << QStringLiteral("\t\t\t\t\t\t\t</ApplicationRelations>") << QStringLiteral("\t\t\t\t\t\t</InterfaceSubmoduleItem>");
    // The first arg fills both places marked %1 and the second fills %2. Port 1 becomes IDS_P1 in
    // subslot 32769 with the text IDT_NAME_PS1, and port 2 becomes IDS_P2 in subslot 32770. A
    // third port would need its own text in GsdmlTexts and its own entry in the subslot list
    // above.
    for (int p = 1; p <= 2; ++p)
        l << QStringLiteral("\t\t\t\t\t\t<PortSubmoduleItem ID=\"IDS_P%1\" SubmoduleIdentNumber=\"0x00000002\" "
                            "SubslotNumber=\"%2\" TextId=\"IDT_NAME_PS%1\" MaxPortRxDelay=\"350\" "
                            "MaxPortTxDelay=\"160\"/>")
                 .arg(p)
                 .arg(32768 + p);
    l << QStringLiteral("\t\t\t\t\t</SystemDefinedSubmoduleList>")
      << QStringLiteral("\t\t\t\t\t<!-- This element tells the engineering tool that the DAP supports fieldbus "
                        "integration (slot clusters). -->")
      << QStringLiteral("\t\t\t\t\t<!-- FieldbusIntegrationSlots MaxSupported=\"127\" Range=\"100..9999\"/-->")
      << QStringLiteral("\t\t\t\t</DeviceAccessPointItem>") << QStringLiteral("\t\t\t</DeviceAccessPointList>");
}

// Writes the one module, whose data lengths are the only part that varies. The lengths are crossed
// because the description is seen from the controller: what the gateway sends out is input there.
// With GSDML_Size_In 100 and GSDML_Size_Out 200, the Input item gets length 200 and the Output
// item length 100.
void Module(QStringList& l)
{
    const QString t6 = QStringLiteral("\t\t\t\t\t\t");
    // The parameter record is two bytes, both zero in the Const line, with the reaction to a CPU
    // stop laid over bits 0 and 1. Two bits could hold 0 to 3, but AllowedValues ends at 2,
    // matching the three assignments of Lists. The menus form a chain by id: the first refers to
    // IDT_NAME_M1_Base_Parameters, which refers to the parameter. A broken id would cut the
    // parameter off from its menu.
    l << QStringLiteral("\t\t\t<ModuleList>") << QStringLiteral("\t\t\t\t<!-- The \"normal\" module carrying the FAP. -->")
      << QStringLiteral("\t\t\t\t<ModuleItem ID=\"IDM_1\" ModuleIdentNumber=\"0x00000001\">")
      << QStringLiteral("\t\t\t\t\t<ModuleInfo>") << QStringLiteral("\t\t\t\t\t\t<Name TextId=\"IDT_NAME_M1\"/>")
      << QStringLiteral("\t\t\t\t\t\t<InfoText TextId=\"IDT_INFO_M1\"/>")
      << QStringLiteral("\t\t\t\t\t\t<OrderNumber Value=\"12345-0040-M\"/>") << QStringLiteral("\t\t\t\t\t</ModuleInfo>")
      << QStringLiteral("\t\t\t\t\t<VirtualSubmoduleList>")
      << t6 + QStringLiteral("<VirtualSubmoduleItem ID=\"IDM_1\" SubmoduleIdentNumber=\"0x00000001\">")
      << t6 + QStringLiteral("\t<IOData IOPS_Length=\"1\" IOCS_Length=\"1\">")
      << t6 + QStringLiteral("\t\t<Input><DataItem DataType=\"OctetString\" Length=\"%1\" TextId=\"IDT_Input_1\"/>"
                             "</Input>")
                  .arg(GSDML_Size_Out)
      << t6 + QStringLiteral("\t\t<Output><DataItem DataType=\"OctetString\" Length=\"%1\" TextId=\"IDT_Output_1\"/>"
                             "</Output>")
                  .arg(GSDML_Size_In)
      << t6 + QStringLiteral("\t</IOData>") << t6 + QStringLiteral("\t<RecordDataList>")
      << t6 + QStringLiteral("\t\t<ParameterRecordDataItem Index=\"128\" Length=\"2\">")
      << t6 + QStringLiteral("\t\t\t<Name TextId=\"IDT_NAME_M1_IDT_REF_channel\"/>")
      << t6 + QStringLiteral("\t\t\t<Const ByteOffset=\"0\" Data=\"0x00,0x00\"/>")
      << t6 + QStringLiteral("\t\t\t<Ref TextId=\"IDT_REF_reaction_to_cpu_stop\" Visible=\"true\" "
                             "DataType=\"BitArea\" ByteOffset=\"0\" BitOffset=\"0\" BitLength=\"2\" "
                             "DefaultValue=\"2\" AllowedValues=\"0..2\" ValueItemTarget=\"IDV_reaction_to_cpu_stop\" "
                             "ID=\"IDT_REF_reaction_to_cpu_stop\"/>")
      << t6 + QStringLiteral("\t\t\t<MenuList>")
      << t6 + QStringLiteral("\t\t\t\t<MenuItem ID=\"IDT_NAME_M1_IDT_REF_channel\">")
      << t6 + QStringLiteral("\t\t\t\t\t<Name TextId=\"IDT_NAME_M1_IDT_REF_channel\"/>")
      << t6 + QStringLiteral("\t\t\t\t\t<MenuRef MenuTarget=\"IDT_NAME_M1_Base_Parameters\"/>")
      << t6 + QStringLiteral("\t\t\t\t</MenuItem>")
      << t6 + QStringLiteral("\t\t\t\t<MenuItem ID=\"IDT_NAME_M1_Base_Parameters\">")
      << t6 + QStringLiteral("\t\t\t\t\t<Name TextId=\"IDT_NAME_M1_Base_Parameters\"/>")
      << t6 + QStringLiteral("\t\t\t\t\t<ParameterRef ParameterTarget=\"IDT_REF_reaction_to_cpu_stop\"/>")
      << t6 + QStringLiteral("\t\t\t\t</MenuItem>") << t6 + QStringLiteral("\t\t\t</MenuList>")
      << t6 + QStringLiteral("\t\t</ParameterRecordDataItem>") << t6 + QStringLiteral("\t</RecordDataList>")
      << t6 + QStringLiteral("\t<ModuleInfo>") << t6 + QStringLiteral("\t\t<Name TextId=\"IDT_NAME_M1\"/>")
      << t6 + QStringLiteral("\t\t<InfoText TextId=\"IDT_INFO_M1\"/>") << t6 + QStringLiteral("\t</ModuleInfo>")
      << t6 + QStringLiteral("</VirtualSubmoduleItem>") << QStringLiteral("\t\t\t\t\t</VirtualSubmoduleList>")
      << QStringLiteral("\t\t\t\t</ModuleItem>") << QStringLiteral("\t\t\t</ModuleList>");
}

// Writes the choices for the module's parameter and then the two categories. The ValueItem id is
// the one the parameter in Module names as its ValueItemTarget.
void Lists(QStringList& l)
{
    l << QStringLiteral("\t\t\t<ValueList>") << QStringLiteral("\t\t\t\t<ValueItem ID=\"IDV_reaction_to_cpu_stop\">")
      << QStringLiteral("\t\t\t\t\t<Assignments>");
    // The position in this array is the value stored in the parameter: 0 outputs substitute
    // values, 1 holds the last ones, 2 continues. Reordering it would change what a stored setting
    // means, and also what the default of 2 in Module selects.
    const char* assigns[] = {"IDT_ASSIGN_do_set_substitude_values", "IDT_ASSIGN_do_values_will_hold",
                             "IDT_ASSIGN_do_continue_counting"};
    for (int i = 0; i < 3; ++i)
        l << QStringLiteral("\t\t\t\t\t\t<Assign TextId=\"%1\" Content=\"%2\"/>").arg(QLatin1String(assigns[i])).arg(i);
    l << QStringLiteral("\t\t\t\t\t</Assignments>") << QStringLiteral("\t\t\t\t</ValueItem>")
      << QStringLiteral("\t\t\t</ValueList>") << QStringLiteral("\t\t\t<CategoryList>");
    // Each kind is used to form three ids, for example IDC_DI, IDT_CATEGORY_DI and IDT_INFO_DI. A
    // new kind therefore needs its two IDT texts in the table of GsdmlTexts.
    for (const char* kind : {"DI", "DO"})
        l << QStringLiteral("\t\t\t\t<CategoryItem ID=\"IDC_%1\" TextId=\"IDT_CATEGORY_%1\">").arg(QLatin1String(kind))
          << QStringLiteral("\t\t\t\t\t<InfoText TextId=\"IDT_INFO_%1\"/>").arg(QLatin1String(kind))
          << QStringLiteral("\t\t\t\t</CategoryItem>");
    l << QStringLiteral("\t\t\t</CategoryList>");
}

// Resolves the TextIds used by the other builders; each id they write has its entry in this table.
// It also ends the document, so it has to run last.
void GsdmlTexts(QStringList& l)
{
    // The texts reach the file without passing through Escaped, so an ampersand, a quote or an
    // angle bracket has to be entered here as its entity. The three assignment texts have to stay
    // at the end, because the loop below recognises them by position.
    static const char* const texts[][2] = {
        {"IDT_INFO_Device", "Telvor Gateways"},
        {"IDT_NAME_DAP1", "ZAZEDEZIVAVDevice"},
        {"IDT_INFO_DAP1", "Profinet LoRaWAN Adapter"},
        {"IDT_SUBSLOT_1", "Subslot 1"},
        {"IDT_SUBSLOT_Interface", "Interface"},
        {"IDT_SUBSLOT_Port1", "Port 1"},
        {"IDT_SUBSLOT_Port2", "Port 2"},
        {"IDT_RECORD_NAME_Head", "Parameters of head module"},
        {"IDT_REF_Power", "Percent power"},
        {"IDT_NAME_VS1", "Submodule V1"},
        {"IDT_INFO_VS1", "Description of submodule V1"},
        {"IDT_NAME_IS", "I"},
        {"IDT_NAME_PS1", "P1"},
        {"IDT_NAME_PS2", "P2"},
        {"IDT_NAME_M1", "Module"},
        {"IDT_INFO_M1", "device ZAZEDEZIVAV"},
        {"IDT_NAME_FAP", "FAP for ZAZEDEZIVAV"},
        {"IDT_INFO_FAP", "Description of FAP for ZAZEDEZIVAV"},
        {"IDT_RECORD_NAME_SlotCluster", "Parameters of the FAP"},
        {"IDT_REF_SlotClusterBegin", "Beginning of slot cluster"},
        {"IDT_NAME_M_PB1", "ZAZEDEZIVAV Device "},
        {"IDT_INFO_M_PB1", "Description of ZAZEDEZIVAV"},
        {"IDT_NAME_S_PB1", "Module of a ZAZEDEZIVAV"},
        {"IDT_INFO_S_PB1", "Description of module of a ZAZEDEZIVAV"},
        {"IDT_PB_Input", "Digital input ZAZEDEZIVAV"},
        {"IDT_PB_InputBit0", "Digital input bit ZAZEDEZIVAV"},
        {"IDT_NAME_S1", "Submodule 1"},
        {"IDT_INFO_S1", "Description of submodule 1"},
        {"IDT_Input_1", "Input byte"},
        {"IDT_Output_1", "Output word"},
        {"IDT_CATEGORY_DI", "Digital Input"},
        {"IDT_INFO_DI", "Description of digital input"},
        {"IDT_CATEGORY_DO", "Digital output"},
        {"IDT_INFO_DO", "Description of digital output"},
        {"IDT_NAME_M1_IDT_REF_channel", "Canale x"},
        {"IDT_REF_reaction_to_cpu_stop", "Reaction to CPU STOP"},
        {"IDT_NAME_M1_Base_Parameters", "Base Parameters"},
        {"IDT_ASSIGN_do_set_substitude_values", "Output substitute value"},
        {"IDT_ASSIGN_do_values_will_hold", "Keep last value"},
        {"IDT_ASSIGN_do_continue_counting", "Continue operation"},
    };
    // Taken from the table, so entries added before the last three need no other change. With the
    // present 40 entries, indexes 37 to 39 get the swapped attribute order.
    constexpr int count = int(std::size(texts));
    l << QStringLiteral("\t\t\t<ExternalTextList>") << QStringLiteral("\t\t\t\t<PrimaryLanguage>");
    for (int i = 0; i < count; ++i) {
        const QLatin1String id(texts[i][0]);
        // Read as Latin-1, one character per byte, so a letter beyond ASCII typed into the table
        // as UTF-8 would come out as two or more wrong characters.
        const QLatin1String value(texts[i][1]);
        // The texts of the three assignments name their value first.
        if (i >= count - 3)
            l << QStringLiteral("\t\t\t\t\t<Text Value=\"%1\" TextId=\"%2\"/>").arg(value, id);
        else
            l << QStringLiteral("\t\t\t\t\t<Text TextId=\"%1\" Value=\"%2\"/>").arg(id, value);
    }
    // These close, from the inside out, the elements GsdmlHeader left open.
    l << QStringLiteral("\t\t\t\t</PrimaryLanguage>") << QStringLiteral("\t\t\t</ExternalTextList>")
      << QStringLiteral("\t\t</ApplicationProcess>") << QStringLiteral("\t</ProfileBody>")
      << QStringLiteral("</ISO15745Profile>");
}

} // namespace

// Fills the three variables the builders read. They are assigned even when the reading fails, so a
// caller has to check the result before using GSDML_Lines.
bool Read_PROFINET_Sizes(QString& error)
{
    // Both sizes start at 1438 and the name starts empty, so a value that Read_ParGen_Sizes leaves
    // untouched keeps that start.
    TParGen_Sizes sizes{Default_Size, Default_Size, QString()};
    const bool read = Read_ParGen_Sizes(sizes, error);
    GSDML_Size_In = sizes.In;
    GSDML_Size_Out = sizes.Out;
    // A name that is empty or only blanks is replaced by SERIAL, so the two name attributes of the
    // access point are not left blank. Any other name is kept as read, including blanks around it.
    GSDML_Station_Name = Trim(sizes.Name).isEmpty() ? QStringLiteral("SERIAL") : sizes.Name;
    return read;
}

// Reads nothing itself: the result depends only on the three variables, so Read_PROFINET_Sizes
// comes first. The order of the calls is the order of the elements in the document.
QStringList GSDML_Lines()
{
    QStringList lines;
    GsdmlHeader(lines);
    AccessPoint(lines);
    Module(lines);
    Lists(lines);
    GsdmlTexts(lines);
    return lines;
}

// Reads the parameters again even when Export_GSDML_File has just done so. The saved file thus
// follows their state at the moment of writing, not the state before the dialog was shown.
bool Write_GSDML_File(const QString& FileName, QString& error)
{
    if (!Read_PROFINET_Sizes(error))
        return false;
    return Save_Description_Lines(GSDML_Lines(), FileName, true, error);
}

bool Export_GSDML_File(const QString& Name_File_XML, QString& error)
{
    // A "ParGen.xml" that cannot be read stops the export before any choice.
    if (!Read_PROFINET_Sizes(error))
        return false;
    TSaveDialog dialog;
    dialog.SetInitialDir(Path_Project);
    dialog.SetFilter(QStringLiteral("PROFINET XML (*.xml)|") + Name_File_XML);
    dialog.SetFileName(Name_File_XML);
    // Cancelling is not a failure, and false would make the caller show an error text. True
    // therefore does not prove that a file was written.
    if (!dialog.Execute())
        return true;
    // Only the folder of the choice counts, and a file name typed in the dialog is dropped.
    // Choosing D:/cfg/other.xml for the composed name X.xml gives D:/cfg/X.xml.
    QString folder = QFileInfo(dialog.FileName()).absolutePath();
    // absolutePath ends with a slash only for a root such as D:/, so the test avoids a doubled one
    // there.
    if (!folder.endsWith(u'/'))
        folder += u'/';
    const QString target = folder + Name_File_XML;
    // Asked here about the final target, which may differ from the file picked in the dialog. No
    // is the preset button, and any answer but Yes leaves the existing file as it is and counts as
    // a cancel.
    if (FileExists(target) && MessageDlg(Lang_Texts[Text_GSDML_Overwrite], mtConfirmation, mbYesNo, 0, mbNo) != mrYes)
        return true;
    return Write_GSDML_File(target, error);
}
