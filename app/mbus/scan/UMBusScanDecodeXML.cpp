// The scan's result as M-Bus network configuration ("Nodo" and "Variabile"
// elements, with the Modbus registers the gateway will offer the values
// under) and the dumps of a scan's result.
//
// A meter or variable counts as ticked when it has no node in the window's
// result tree, or its node is checked or partly checked: a meter with some
// records unticked stays enabled.

#include "app/mbus/network/UMeter_BusFile.h"
#include "app/mbus/scan/UMBusScanDecode.h"
#include "app/mbus/scan/UMBusScanDecodeSlaves.h"
#include "app/shell/UComon.h"
#include "platform/core/files/FileReadBack.h"
#include "platform/xml/XmlDocument.h"

#include <QTreeWidgetItem>

#include <mutex>

using platform::XmlDocument;
using platform::XmlElement;

namespace {

// Element names as they appear in the network file; changing their spelling changes the file
// format.
const QString Node_Element = QStringLiteral("Nodo");
const QString Variable_Element = QStringLiteral("Variabile");

bool ticked(const QTreeWidgetItem* node)
{
    return node == nullptr || node->checkState(0) != Qt::Unchecked;
}

// The two results of sizeOf: dim is written as the Dim attribute, registers is how far a variable
// moves the Modbus register counter.
struct Size {
    int dim;
    int registers;
};

// The Dim code and register count of a data field; nbyte for variable length.
Size sizeOf(int dataField, int nbyte)
{
    // Fields 9 to 12 give the same pairs as 1 to 4, and 14 the same as 6. A Modbus register holds
    // two bytes, so the three bytes of field 3 take two registers.
    switch (dataField) {
    case 1: return {0, 1};
    case 2: return {1, 1};
    case 3: return {4, 2};
    case 4: return {2, 2};
    case 5: return {6, 2};
    case 6: return {5, 3};
    case 7: return {3, 4};
    case 9: return {0, 1};
    case 10: return {1, 1};
    case 11: return {4, 2};
    case 12: return {2, 2};
    case 13: {
        // (nbyte + 1) / 2 to the nearest whole number, a half to the even one.
        const int n = qMax(0, nbyte) + 1;
        // Worked through: 5 bytes give n = 6 and 3 registers; 4 bytes give 2.5, rounded to 2; 6
        // bytes give 3.5, rounded to 4. A negative length counts as zero.
        const int whole = n / 2;
        return {7, n % 2 == 0 ? whole : whole + (whole % 2)};
    }
    case 14: return {5, 3};
    // An unknown field takes no registers, so the variable after it is written with the same
    // ModReg.
    default: return {255, 0};
    }
}

// Unit, storage number and tariff as one label: 0, 1 and 2 give "(U0S1T2)". It ends the Desc
// attribute of the network file and is the UST attribute of the dumps.
QString ust(const TVariable_MBus& v)
{
    return QStringLiteral("(U%1S%2T%3)").arg(v.device).arg(v.storage_number).arg(v.tarif);
}

// Device codes whose meters can have registers for node state and identification number. Code 12
// is not among them; code12Node writes its attributes as fixed zeros.
bool perNodeRegisters(int code)
{
    return code == 0 || code == 1 || code == 9 || code == 13 || code == 14;
}

bool hasIdentifier(int code)
{
    return code == 2 || code == 4 || code == 5 || code == 7 || code == 8 || code == 10;
}

// Both codes are also in hasIdentifier, so their meters carry ID as well as Secondary_address.
bool hasGroup(int code)
{
    return code == 4 || code == 7;
}

// Used for creating a new file and for checking an existing one, so a file written here can be
// appended to later.
const QString Network_Root = QStringLiteral("M-Bus_Network");

// Writes one scan result into the network file.
class ConfWriter {
public:
    // The calls have an order: open first, then for each meter beginNode, nodeRegisters and its
    // variables, and save last. All of them share counter_, the next free Modbus register, so the
    // order in which meters and variables are written decides their register numbers.
    ConfWriter(const TSaveConfXML& options, bool checkBcd)
        : o_(options)
        , checkBcd_(checkBcd)
        , counter_(options.Mod_Start)
    {
    }

    bool open(QString* error)
    {
        if (o_.Append == 1) {
            QString reason;
            // The network file as the network editor reads it: its root
            // after any declaration or comment, or not at all. What another
            // program writes there before the save is not written over.
            file_.Read(o_.File_Name);
            // A file without the expected root makes the whole save fail here, before an element
            // is added or anything is written.
            if (!doc_.LoadFileWithRoot(o_.File_Name, Network_Root, &reason)) {
                if (error)
                    *error = reason;
                return false;
            }
            root_ = doc_.Root();
        } else {
            // Without Append the document starts empty, and the network already in a file of that
            // name is not read.
            root_ = doc_.CreateRoot(Network_Root);
        }
        return true;
    }

    bool save(QString* error)
    {
        // An append saves through the reading taken in open, a new file by its name alone.
        return o_.Append == 1 ? doc_.SaveFile(file_, error) : doc_.SaveFile(o_.File_Name, error);
    }

    XmlElement beginNode(int index, bool group)
    {
        // With StartModnode 1 each meter starts at its own register from SMN_Array, or at 1 when
        // the array is too short. Otherwise the counter runs on from the previous meter, beginning
        // at Mod_Start.
        if (o_.StartModnode == 1)
            counter_ = index < o_.SMN_Array.size() ? o_.SMN_Array[index] : 1;
        // The group is made with the first meter that needs it and then shared by the following
        // ones. When appending, the meters therefore get a new group and do not join one already
        // in the file.
        if (group && groupElement_.IsNull()) {
            groupElement_ = root_.AppendChild(QStringLiteral("Group"));
            groupElement_.SetAttribute(QStringLiteral("Baudrate"), MBus_Number_Text(o_.Index_Baud));
            groupElement_.SetAttribute(QStringLiteral("Parity"), MBus_Number_Text(o_.Index_Par));
        }
        return (group ? groupElement_ : root_).AppendChild(Node_Element);
    }

    // The node-state and identification-number registers of a meter.
    void nodeRegisters(XmlElement& e)
    {
        // Must run before the meter's variables, as it moves the counter they start from. Other
        // codes, and a counter running through all meters, get neither attribute.
        if (o_.StartModnode != 1 || !perNodeRegisters(o_.XML_Code_Dev))
            return;
        // The node state takes one register and the identification number two. Starting at 100
        // with both enabled, Node_State is 100, Ident_Num 101 and the first variable 103. A
        // disabled one is written as 0 and takes no register.
        e.SetAttribute(QStringLiteral("Node_State"), o_.En_NodeState ? MBus_Number_Text(counter_) : QStringLiteral("0"));
        if (o_.En_NodeState)
            counter_ += 1;
        e.SetAttribute(QStringLiteral("Ident_Num"), o_.En_IdeNum ? MBus_Number_Text(counter_) : QStringLiteral("0"));
        if (o_.En_IdeNum)
            counter_ += 2;
    }

    void code12Node(XmlElement& e, bool withType)
    {
        // Wireless meters pass false, because their MBus_Type is written by the caller for every
        // device code.
        if (withType)
            e.SetAttribute(QStringLiteral("MBus_Type"), QStringLiteral("1"));
        for (const char* name : {"Node_State", "Ident_Num", "BCDtoINT_IN", "Swap_IN", "Var_List_Type", "NS_VarType",
                                 "IN_VarType"})
            e.SetAttribute(QString::fromLatin1(name), QStringLiteral("0"));
    }

    // The flag enabled is only written out, while selected decides whether the variable takes up
    // registers. Wired meters pass the same value for both; wireless ones can differ.
    void variable(XmlElement node, const TVariable_MBus& v, int position, bool enabled, bool selected)
    {
        const int code = o_.XML_Code_Dev;
        const Size size = sizeOf(v.dimension, v.nbyte);
        XmlElement e = node.AppendChild(Variable_Element);
        e.SetAttribute(QStringLiteral("Enable"), MBus_Flag_Text(enabled));
        e.SetAttribute(QStringLiteral("Position"), MBus_Number_Text(position));
        e.SetAttribute(QStringLiteral("Desc"), v.Desc_Type_Data + QLatin1Char(' ') + ust(v));
        e.SetAttribute(QStringLiteral("Type"), MBus_Number_Text(v.type_data));
        // Plain text units exist for type 21 alone; other types get an empty attribute.
        e.SetAttribute(QStringLiteral("VIF_ASCII"), v.type_data == 21 ? v.VIF_ASCII : QString());
        const int f = v.function_fild;
        // The file numbers function fields 1 and 2 the other way round than the scan; other values
        // pass unchanged.
        e.SetAttribute(QStringLiteral("Fun_Field"), MBus_Number_Text(f == 1 ? 2 : f == 2 ? 1 : f));
        e.SetAttribute(QStringLiteral("Length"), MBus_Number_Text(v.dimension == 13 ? v.nbyte : 0));
        // The register is written before the counter moves, so it is the first one of this
        // variable.
        if (code != 12)
            e.SetAttribute(QStringLiteral("ModReg"), MBus_Number_Text(counter_));
        // With a start register per meter, an unticked variable takes no room: a two register
        // variable at 100 leaves the next one at 100 too. With a running counter the next one is
        // at 102 whether this one is ticked or not.
        if (o_.StartModnode != 1 || selected)
            counter_ += size.registers;
        e.SetAttribute(QStringLiteral("Dim"), MBus_Number_Text(size.dim));
        e.SetAttribute(QStringLiteral("Unit"), MBus_Number_Text(v.device));
        e.SetAttribute(QStringLiteral("StoNumber"), MBus_Number_Text(v.storage_number));
        e.SetAttribute(QStringLiteral("Tariff"), MBus_Number_Text(v.tarif));
        e.SetAttribute(QStringLiteral("VIFE"), MBus_Number_Text(v.Type_Data_Vife));
        // Code 12 describes the value by BACnet attributes in place of the Modbus scale, as it
        // also has no ModReg.
        if (code == 12) {
            e.SetAttribute(QStringLiteral("BACnet_EngUnits"), MBus_Number_Text(Default_Eng_Unit()));
            e.SetAttribute(QStringLiteral("BACnet_DataType"), QStringLiteral("0"));
            e.SetAttribute(QStringLiteral("Post_Operation"), QStringLiteral("0"));
        } else {
            e.SetAttribute(QStringLiteral("ModScale"), QStringLiteral("0"));
        }
        // Set only when the value is BCD and the user asked for the conversion.
        e.SetAttribute(QStringLiteral("BCDtoINT"), MBus_Flag_Text(v.Is_BCD && checkBcd_));
        e.SetAttribute(QStringLiteral("SWAP"), QStringLiteral("0"));
    }

    const TSaveConfXML& options() const { return o_; }

private:
    // A reference, not a copy: the options must outlive the writer, as they do when both live
    // within one save call.
    const TSaveConfXML& o_;
    bool checkBcd_;
    qint64 counter_;
    XmlDocument doc_;
    platform::FileReadBack file_;
    XmlElement root_;
    // Null until beginNode creates the group; that null is what tells it the group is still
    // missing.
    XmlElement groupElement_;
};

// The cast is unchecked, so the list must hold TVariable_MBus objects. The reference points into
// the list and is good only while the caller holds the lock on the slave list.
const TVariable_MBus& variableAt(const TObjectList& list, int i)
{
    return *static_cast<const TVariable_MBus*>(list.Items(i));
}

void dumpVariable(XmlElement node, const TVariable_MBus& v)
{
    XmlElement e = node.AppendChild(QStringLiteral("Variable"));
    e.SetAttribute(QStringLiteral("Value"), v.ValueStr);
    e.SetAttribute(QStringLiteral("Type"), v.Desc_Type_Data);
    e.SetAttribute(QStringLiteral("UST"), ust(v));
    // Pairs of element name and text, written in this order. The VIF is a dollar sign with at
    // least two upper case hex digits, so 6 becomes "$06". Type and Value stand here as well as in
    // the attributes above.
    const QString children[][2] = {
        {QStringLiteral("Storage_Number"), MBus_Number_Text(v.storage_number)},
        {QStringLiteral("Tariff"), MBus_Number_Text(v.tarif)},
        {QStringLiteral("Unit"), MBus_Number_Text(v.device)},
        {QStringLiteral("Data_Field"), v.DataFieldStr},
        {QStringLiteral("Function_Field"), v.FunctionFieldStr},
        {QStringLiteral("Type"), v.Desc_Type_Data},
        {QStringLiteral("Value"), v.ValueStr},
        {QStringLiteral("DIF"), v.DIF},
        {QStringLiteral("VIF"), QStringLiteral("$%1").arg(v.VIF, 2, 16, QLatin1Char('0')).toUpper()},
        {QStringLiteral("DIFE"), v.DIFE},
        {QStringLiteral("VIFE"), v.VIFE},
        {QStringLiteral("DATA"), QStringLiteral("$") + v.totdati},
    };
    for (const auto& c : children)
        e.AppendChild(c[0]).SetText(c[1]);
}

// Its result is false in every case, so a caller can store the reason and leave in one return
// statement. The error pointer may be null.
bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

// An identification number is BCD: one to eight decimal digits, as the
// network file's secondary address holds it.
bool isBcdIdentification(const QString& identification)
{
    if (identification.isEmpty() || identification.size() > 8)
        return false;
    // Compared with the plain digits 0 to 9, so "1234567A" is refused although it is valid hex.
    for (const QChar c : identification)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Meters addressed by secondary address need an identification the network
// file can hold: one whose hex digits are not all decimal, or none at all,
// would be read back as the default address 1 and address another meter.
// The reason names the first such meter; empty when every meter has one.
QString secondaryAddressFault(const TObjectList& slaves)
{
    for (int i = 0; i < slaves.Count(); ++i) {
        const auto& s = *static_cast<const TSlave_MBus*>(slaves.Items(i));
        if (isBcdIdentification(s.Secondary_Addresss))
            continue;
        const QString what = s.Secondary_Addresss.isEmpty()
            ? QStringLiteral("sent no identification number")
            : QStringLiteral("has the identification number %1, which is not a BCD number").arg(s.Secondary_Addresss);
        return QStringLiteral("The meter at primary address %1 %2: it cannot be addressed by its secondary address. "
                              "Save the meters addressed by their primary address.")
            .arg(s.Primary_Addresss)
            .arg(what);
    }
    return QString();
}

} // namespace

bool TMBusScanDecode::Save_XML_Conf_Wired(const TSaveConfXML& Options, bool Check_BCD, QString* Error)
{
    // Held until the file is saved, so meters and variables cannot be changed in the list by
    // another thread that takes this lock halfway through the save.
    std::lock_guard lock(List_Slave_MBus.Lock());
    if (List_Slave_MBus.Count() == 0)
        return fail(Error, QStringLiteral("No meter to save"));
    // Checked over the whole list before the writer opens the file: one meter without a usable
    // identification refuses the save and leaves the file untouched. With primary addressing the
    // identification is not examined.
    if (Options.Node_ID_Type == 1) {
        if (const QString fault = secondaryAddressFault(List_Slave_MBus); !fault.isEmpty())
            return fail(Error, fault);
    }
    ConfWriter w(Options, Check_BCD);
    if (!w.open(Error))
        return false;
    const int code = Options.XML_Code_Dev;
    for (int i = 0; i < List_Slave_MBus.Count(); ++i) {
        const auto& s = *static_cast<const TSlave_MBus*>(List_Slave_MBus.Items(i));
        // The list index also selects the meter's start register in SMN_Array, so unticked meters
        // count in it too.
        XmlElement e = w.beginNode(i, hasGroup(code));
        // An unticked meter is still written, marked as disabled, and so are its variables.
        e.SetAttribute(QStringLiteral("Node_Enable"), MBus_Flag_Text(ticked(s.Node)));
        if (hasIdentifier(code))
            e.SetAttribute(QStringLiteral("ID"), MBus_Number_Text(s.Primary_Addresss));
        if (hasGroup(code))
            e.SetAttribute(QStringLiteral("Secondary_address"), s.Secondary_Addresss);
        e.SetAttribute(QStringLiteral("ID_Primary"), MBus_Number_Text(s.Primary_Addresss));
        e.SetAttribute(QStringLiteral("ID_Secondary"), s.Secondary_Addresss);
        e.SetAttribute(QStringLiteral("Node_ID_Type"), MBus_Number_Text(Options.Node_ID_Type));
        e.SetAttribute(QStringLiteral("Descrizione"), s.descManufacture);
        e.SetAttribute(QStringLiteral("Send_SND_NKE"), MBus_Flag_Text(Options.SND_NKE == 1));
        e.SetAttribute(QStringLiteral("Reset_App"), MBus_Flag_Text(Options.Reset_App == 1));
        e.SetAttribute(QStringLiteral("Cut_After"), MBus_Number_Text(Options.Cut_After));
        // Codes 12, 13 and 14 all get MBus_Type 1 for a wired meter. 12 also gets its fixed zeros,
        // whereas 13 and 14 may get real registers from nodeRegisters below.
        if (code == 12)
            w.code12Node(e, true);
        else if (code == 13 || code == 14)
            e.SetAttribute(QStringLiteral("MBus_Type"), QStringLiteral("1"));
        w.nodeRegisters(e);
        for (int k = 0; k < s.List_Var.Count(); ++k) {
            const TVariable_MBus& v = variableAt(s.List_Var, k);
            // Position is the place in the meter's list counted from 1, with unticked variables
            // included.
            w.variable(e, v, k + 1, ticked(v.Node), ticked(v.Node));
        }
    }
    return w.save(Error);
}

bool TMBusScanDecode::Save_XML_Conf_Wireless(const TSaveConfXML& Options, bool Check_BCD, QString* Error)
{
    std::lock_guard lock(List_Slave_wMBus.Lock());
    if (List_Slave_wMBus.Count() == 0)
        return fail(Error, QStringLiteral("No meter to save"));
    ConfWriter w(Options, Check_BCD);
    if (!w.open(Error))
        return false;
    const int code = Options.XML_Code_Dev;
    // A wireless meter is identified by the wMBus attributes further down, so the wired address
    // attributes are filled with these constants.
    const QString one = QStringLiteral("1");
    const QString zero = QStringLiteral("0");
    for (int i = 0; i < List_Slave_wMBus.Count(); ++i) {
        const auto& s = *static_cast<const TSlave_wMBus*>(List_Slave_wMBus.Items(i));
        // Wireless meters go directly under the root, even for the codes whose wired meters are
        // grouped.
        XmlElement e = w.beginNode(i, false);
        // Taken from the meter's own flag and not from the result tree, unlike the wired save.
        e.SetAttribute(QStringLiteral("Node_Enable"), MBus_Flag_Text(s.Enable));
        if (hasIdentifier(code))
            e.SetAttribute(QStringLiteral("ID"), one);
        if (hasGroup(code))
            e.SetAttribute(QStringLiteral("Secondary_address"), one);
        e.SetAttribute(QStringLiteral("ID_Primary"), one);
        e.SetAttribute(QStringLiteral("ID_Secondary"), one);
        e.SetAttribute(QStringLiteral("Node_ID_Type"), zero);
        e.SetAttribute(QStringLiteral("Descrizione"), s.ALA_Manu_str);
        e.SetAttribute(QStringLiteral("Send_SND_NKE"), zero);
        e.SetAttribute(QStringLiteral("Reset_App"), zero);
        e.SetAttribute(QStringLiteral("Cut_After"), QStringLiteral("3"));
        if (code == 12)
            w.code12Node(e, false);
        else
            w.nodeRegisters(e);
        e.SetAttribute(QStringLiteral("MBus_Type"), zero);
        e.SetAttribute(QStringLiteral("wMBus_ManID"), MBus_Number_Text(s.ALA_Manufacturer));
        // The cast keeps an address with its top bit set from being read as negative: 0x80000000
        // is written as 2147483648.
        e.SetAttribute(QStringLiteral("wMBus_Add"), MBus_Number_Text(quint32(s.ALA_Address)));
        e.SetAttribute(QStringLiteral("wMBus_Ver"), MBus_Number_Text(s.ALA_Version));
        e.SetAttribute(QStringLiteral("wMBus_DevType"), MBus_Number_Text(s.ALA_DeviceType));
        e.SetAttribute(QStringLiteral("wMBus_En_Key"), MBus_Flag_Text(s.Enable_Key));
        // One decimal attribute per key byte, wMBus_Key_1 to wMBus_Key_16. They are written
        // whether or not wMBus_En_Key is set, so the elements have the same shape for each meter.
        for (int k = 0; k < 16; ++k)
            e.SetAttribute(QStringLiteral("wMBus_Key_%1").arg(k + 1), MBus_Number_Text(s.Key[size_t(k)]));
        for (int k = 0; k < s.List_Var.Count(); ++k) {
            const TVariable_MBus& v = variableAt(s.List_Var, k);
            // Variables that are not real wireless ones are left out and take no registers, but
            // they keep their place in the count: if the second of three is skipped, the positions
            // written are 1 and 3.
            if (v.Real_Wireless_Var)
                w.variable(e, v, k + 1, v.Enable, ticked(v.Node));
        }
    }
    return w.save(Error);
}

// Dumps the wired result with each meter and variable in the list, ticked or not, and without
// register numbers. SaveXMLFile names the target.
bool TMBusScanDecode::Save_XML_File_DLL(QString* Error)
{
    XmlDocument doc;
    XmlElement root = doc.CreateRoot(QStringLiteral("SCAN_M-Bus_Wired"));
    {
        // The lock covers the building of the document only. It is released before the file is
        // written, so a slow disk does not hold up other users of the list.
        std::lock_guard lock(List_Slave_MBus.Lock());
        for (int i = 0; i < List_Slave_MBus.Count(); ++i) {
            const auto& s = *static_cast<const TSlave_MBus*>(List_Slave_MBus.Items(i));
            XmlElement e = root.AppendChild(QStringLiteral("Node"));
            e.SetAttribute(QStringLiteral("Primary_Address"), MBus_Number_Text(s.Primary_Addresss));
            e.SetAttribute(QStringLiteral("Secondary_Address"), s.Secondary_Addresss);
            e.SetAttribute(QStringLiteral("Manufacturer"), QStringLiteral("%1 (%2)").arg(s.descManufacture).arg(s.Manufacture));
            e.SetAttribute(QStringLiteral("Version"), MBus_Number_Text(s.Version));
            e.SetAttribute(QStringLiteral("Type"), MBus_Number_Text(s.Medium));
            for (int k = 0; k < s.List_Var.Count(); ++k)
                dumpVariable(e, variableAt(s.List_Var, k));
        }
    }
    return doc.SaveFile(SaveXMLFile, Error);
}

// The wireless counterpart, called by the closing step 503 once the link is closed and the scan is
// marked as ended, provided a file name was set.
bool TMBusScanDecode::Save_Wireless_XML_File_DLL(QString* Error)
{
    XmlDocument doc;
    XmlElement root = doc.CreateRoot(QStringLiteral("SCAN_M-Bus_Wireless"));
    {
        std::lock_guard lock(List_Slave_wMBus.Lock());
        for (int i = 0; i < List_Slave_wMBus.Count(); ++i) {
            const auto& s = *static_cast<const TSlave_wMBus*>(List_Slave_wMBus.Items(i));
            XmlElement e = root.AppendChild(QStringLiteral("Node"));
            e.SetAttribute(QStringLiteral("Manufacturer"), s.ALA_Manu_str);
            // Eight upper case hex digits padded with zeros, so 0x12AB gives "000012AB". The
            // network file holds the same address in decimal.
            e.SetAttribute(QStringLiteral("Address"),
                           QStringLiteral("%1").arg(quint32(s.ALA_Address), 8, 16, QLatin1Char('0')).toUpper());
            e.SetAttribute(QStringLiteral("Version"), MBus_Number_Text(s.ALA_Version));
            e.SetAttribute(QStringLiteral("Device_Type"), MBus_Number_Text(s.ALA_DeviceType));
            e.SetAttribute(QStringLiteral("Cripted"), s.Cripted ? QStringLiteral("True") : QStringLiteral("False"));
            // No test of Real_Wireless_Var here: the dump shows also the variables that
            // Save_XML_Conf_Wireless leaves out.
            for (int k = 0; k < s.List_Var.Count(); ++k)
                dumpVariable(e, variableAt(s.List_Var, k));
        }
    }
    return doc.SaveFile(SaveXMLFile, Error);
}
