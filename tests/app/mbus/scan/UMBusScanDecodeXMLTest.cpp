// The scan result written as M-Bus network configuration and as dumps: the
// attributes and their order, the register numbering, the ticks read from
// the result trees, appending to an editor's file and the failures.

#include "app/mbus/network/UMeter_BusFile.h"
#include "app/mbus/scan/UMBusScanDecode.h"
#include "app/mbus/scan/UMBusScanDecodeSlaves.h"
#include "app/shell/UComon.h"
#include "platform/xml/XmlDocument.h"
#include "tests/app/mbus/scan/MBusTestBlocks.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidgetItem>

#include <memory>
#include <mutex>

namespace {

using mbustest::Hex;
using platform::XmlDocument;
using platform::XmlElement;

// One data record as the tests describe it, given in braces in field order: {2, 2, 0, false} is a
// two-byte record that is not a real value. The defaults make a ticked four-byte record without a
// tree node.
struct Var {
    int field = 4;
    int nbyte = 4;
    int function = 0;
    bool real = true;
    Qt::CheckState tick = Qt::Checked; // PartiallyChecked counts as ticked
    bool node = false;
};

// Fixture for a round trip: Wired and Wireless put meters into the global result lists, Save has
// the worker write them to `file`, and Nodes and Attribute read the file back for comparison. The
// tests change `options` in between. The lists outlive a test, so they are cleared on both sides
// of it.
class ScanXmlTest : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear()
    {
        std::lock_guard a(List_Slave_MBus.Lock());
        List_Slave_MBus.Clear();
        std::lock_guard b(List_Slave_wMBus.Lock());
        List_Slave_wMBus.Clear();
    }
    TVariable_MBus* Make(const Var& v)
    {
        auto* r = new TVariable_MBus;
        r->dimension = quint8(v.field);
        r->nbyte = v.nbyte;
        r->function_fild = quint16(v.function);
        r->Real_Wireless_Var = v.real;
        r->Desc_Type_Data = QStringLiteral("Volume m3");
        // Unit, storage number and tariff differ from one another, so the text "(U1S2T3)" shows if
        // two of them are swapped.
        r->device = 1;
        r->storage_number = 2;
        r->tarif = 3;
        r->type_data = 2;
        // The record only points to its tree item, which the fixture owns. Holding the items by
        // pointer keeps their addresses valid when the vector grows.
        if (v.node) {
            nodes.push_back(std::make_unique<QTreeWidgetItem>());
            nodes.back()->setCheckState(0, v.tick);
            r->Node = nodes.back().get();
        }
        // Enable follows the tick even without a tree item, and a partly checked one counts as
        // enabled.
        r->Enable = v.tick != Qt::Unchecked;
        return r;
    }
    void Wired(const QList<Var>& vars, int primary = 5)
    {
        auto* s = new TSlave_MBus;
        s->Primary_Addresss = quint16(primary);
        s->Secondary_Addresss = QStringLiteral("12345678");
        s->descManufacture = QStringLiteral("ABC");
        for (const Var& v : vars)
            s->List_Var.Add(Make(v));
        std::lock_guard lock(List_Slave_MBus.Lock());
        List_Slave_MBus.Add(s);
    }
    // The reference is to the meter in the list, so a test can still change it after adding, but
    // only until the next Clear.
    TSlave_wMBus& Wireless(const QList<Var>& vars)
    {
        auto* s = new TSlave_wMBus;
        s->ALA_Manufacturer = 0x2D2C;
        s->ALA_Manu_str = Trova_Man(0x2D2C);
        // The top bit is set on purpose: the value is negative in the signed field, and the
        // writers must still bring it out as an unsigned number.
        s->ALA_Address = qint32(0x92345678);
        s->ALA_Version = 1;
        s->ALA_DeviceType = 7;
        for (const Var& v : vars)
            s->List_Var.Add(Make(v));
        std::lock_guard lock(List_Slave_wMBus.Lock());
        List_Slave_wMBus.Add(s);
        return *s;
    }
    bool Save(bool wireless, QString* error = nullptr)
    {
        // The path is copied at each save, so a test can redirect the output just by changing
        // `file`.
        options.File_Name = file;
        return wireless ? worker.Save_XML_Conf_Wireless(options, true, error) : worker.Save_XML_Conf_Wired(options, true, error);
    }
    // The "Nodo" elements of the written file.
    QList<XmlElement> Nodes()
    {
        // The document stays in the fixture so that it outlives the elements handed back; the next
        // call replaces it.
        doc = std::make_unique<XmlDocument>();
        EXPECT_TRUE(doc->LoadFile(file));
        return doc->Root().Children(QStringLiteral("Nodo"));
    }
    QStringList Attribute(const XmlElement& node, const char* name)
    {
        QStringList out;
        // A dash stands for an attribute that is absent, which keeps it apart from one that is
        // present but empty.
        for (const XmlElement& v : node.Children(QStringLiteral("Variabile")))
            out << v.Attribute(QString::fromLatin1(name), QStringLiteral("-"));
        return out;
    }

    QTemporaryDir dir;
    // Built from `dir`, which therefore has to be declared before it.
    QString file = dir.filePath(QStringLiteral("M_Bus.xml"));
    TSaveConfXML options;
    TMBusScanDecode worker{false};
    std::vector<std::unique_ptr<QTreeWidgetItem>> nodes;
    std::unique_ptr<XmlDocument> doc;
};

// Editors read these files, so the names and also the order of the attributes are fixed here, for
// the meter and for its records.
TEST_F(ScanXmlTest, WiredAttributesInTheirOrder)
{
    Wired({{4}, {2}});
    options.Mod_Start = 1;
    options.XML_Code_Dev = -1;
    options.Cut_After = 3;
    options.SND_NKE = 1;
    ASSERT_TRUE(Save(false));
    const auto list = Nodes();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].AttributeNames(), QStringList({"Node_Enable", "ID_Primary", "ID_Secondary", "Node_ID_Type",
                                                     "Descrizione", "Send_SND_NKE", "Reset_App", "Cut_After"}));
    EXPECT_EQ(list[0].Attribute("Send_SND_NKE"), "1");
    EXPECT_EQ(list[0].Attribute("ID_Secondary"), "12345678");
    const auto vars = list[0].Children(QStringLiteral("Variabile"));
    ASSERT_EQ(vars.size(), 2);
    EXPECT_EQ(vars[0].AttributeNames(), QStringList({"Enable", "Position", "Desc", "Type", "VIF_ASCII", "Fun_Field",
                                                     "Length", "ModReg", "Dim", "Unit", "StoNumber", "Tariff", "VIFE",
                                                     "ModScale", "BCDtoINT", "SWAP"}));
    // Numbering starts at Mod_Start, 1, and the four-byte record takes two registers, so the
    // second record begins at 3.
    EXPECT_EQ(Attribute(list[0], "ModReg"), QStringList({"1", "3"}));
    EXPECT_EQ(Attribute(list[0], "Desc"), QStringList({"Volume m3 (U1S2T3)", "Volume m3 (U1S2T3)"}));
    EXPECT_EQ(Attribute(list[0], "Dim"), QStringList({"2", "1"}));

    // Codes 4 and 7 put the meters under one "Group".
    options.XML_Code_Dev = 4;
    options.Index_Baud = 3;
    Wired({{4}}, 6);
    ASSERT_TRUE(Save(false));
    doc = std::make_unique<XmlDocument>();
    ASSERT_TRUE(doc->LoadFile(file));
    const auto groups = doc->Root().Children(QStringLiteral("Group"));
    // Two meters but one "Group", which carries the baud rate for both. Inside it the addresses
    // are called "ID" and "Secondary_address" instead of "ID_Primary" and "ID_Secondary".
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].Attribute("Baudrate"), "3");
    const auto grouped = groups[0].Children(QStringLiteral("Nodo"));
    ASSERT_EQ(grouped.size(), 2);
    EXPECT_EQ(grouped[1].Attribute("ID"), "6");
    EXPECT_EQ(grouped[1].Attribute("Secondary_address"), "12345678");
}

// With StartModnode set, register numbers start afresh for each meter instead of running on
// through the file. The wired and the wireless writer must give the same numbers, so both go
// through the same checks.
TEST_F(ScanXmlTest, PerMeterRegistersInBothWriters)
{
    options.StartModnode = 1;
    options.En_NodeState = true;
    options.En_IdeNum = true;
    options.XML_Code_Dev = 0;
    // One start number for two meters, so the second one has to fall back to the default.
    options.SMN_Array = {100};
    for (bool wireless : {false, true}) {
        Clear();
        if (wireless) {
            Wireless({{4}, {2}});
            Wireless({{2}});
        } else {
            Wired({{4}, {2}});
            Wired({{2}});
        }
        ASSERT_TRUE(Save(wireless)) << wireless;
        const auto list = Nodes();
        ASSERT_EQ(list.size(), 2);
        EXPECT_EQ(list[0].Attribute("Node_State"), "100") << wireless;
        EXPECT_EQ(list[0].Attribute("Ident_Num"), "101") << wireless;
        // The node state takes register 100 and the identification number 101 and 102. The records
        // follow at 103, and after two registers at 105.
        EXPECT_EQ(Attribute(list[0], "ModReg"), QStringList({"103", "105"})) << wireless;
        // A meter without a start number of its own starts at 1.
        EXPECT_EQ(list[1].Attribute("Node_State"), "1") << wireless;
        // Counted in the same way from 1: the state at 1, the identification at 2 and 3, the first
        // record at 4.
        EXPECT_EQ(Attribute(list[1], "ModReg"), QStringList({"4"})) << wireless;
    }
}

// The "Dim" code and the number of registers for each data field from 0 to 15. Field 13 has a
// variable length, so there the register count depends on the bytes received.
TEST_F(ScanXmlTest, DimAndRegistersOfEachDataField)
{
    const struct {
        int field, nbyte;
        const char* dim;
        int registers;
    } cases[] = {
        {1, 1, "0", 1}, {2, 2, "1", 1}, {3, 3, "4", 2}, {4, 4, "2", 2}, {5, 4, "6", 2}, {6, 6, "5", 3},
        {7, 8, "3", 4}, {9, 1, "0", 1}, {10, 2, "1", 1}, {11, 3, "4", 2}, {12, 4, "2", 2}, {14, 6, "5", 3},
        {13, 6, "7", 4}, {13, 5, "7", 3}, {13, 4, "7", 2}, {13, 2, "7", 2}, {13, 0, "7", 0}, {0, 0, "255", 0},
        {8, 0, "255", 0}, {15, 0, "255", 0},
    };
    for (const auto& c : cases) {
        Clear();
        // The second record is the probe: its number is 10 plus the registers taken by the first.
        // A six-byte field 6 takes three, so the probe must be at 13; fields 0, 8 and 15 take none
        // and leave it at 10.
        Wired({{c.field, c.nbyte}, {2}});
        options.Mod_Start = 10;
        ASSERT_TRUE(Save(false));
        const auto list = Nodes();
        ASSERT_EQ(list.size(), 1);
        EXPECT_EQ(Attribute(list[0], "Dim").value(0), c.dim) << c.field << " " << c.nbyte;
        EXPECT_EQ(Attribute(list[0], "ModReg").value(1), QString::number(10 + c.registers)) << c.field << " " << c.nbyte;
        // The length is written only for field 13; the others get 0 whatever their size.
        EXPECT_EQ(Attribute(list[0], "Length").value(0), c.field == 13 ? QString::number(c.nbyte) : "0");
    }
}

TEST_F(ScanXmlTest, Code12AndFunctionFields)
{
    Wired({{4, 4, 1}, {2, 2, 2}, {2, 2, 0}, {2, 2, 3}});
    options.XML_Code_Dev = 12;
    ASSERT_TRUE(Save(false));
    auto list = Nodes();
    ASSERT_EQ(list.size(), 1);
    // With code 12 the register and scale attributes are missing altogether, not just empty, and
    // "BACnet_EngUnits" is written in the records.
    EXPECT_EQ(Attribute(list[0], "ModReg"), QStringList({"-", "-", "-", "-"}));
    EXPECT_EQ(Attribute(list[0], "BACnet_EngUnits"), QStringList({"95", "95", "95", "95"}));
    EXPECT_EQ(Attribute(list[0], "ModScale"), QStringList({"-", "-", "-", "-"}));
    // The function values 1 and 2 change places in the file, while 0 and 3 stay as they are.
    EXPECT_EQ(Attribute(list[0], "Fun_Field"), QStringList({"2", "1", "0", "3"}));
    EXPECT_EQ(list[0].Attribute("MBus_Type"), "1");
    EXPECT_EQ(list[0].Attribute("IN_VarType"), "0");
}

TEST_F(ScanXmlTest, TicksDecideEnableAndRegisters)
{
    // Wired: the trees' ticks; a partly checked node is ticked.
    Wired({{4, 4, 0, true, Qt::Unchecked, true}, {4, 4, 0, true, Qt::PartiallyChecked, true}, {4}});
    {
        // The meter gets an unticked tree item of its own. That turns off "Node_Enable" but must
        // not touch the ticks or the numbering of its records.
        nodes.push_back(std::make_unique<QTreeWidgetItem>());
        nodes.back()->setCheckState(0, Qt::Unchecked);
        std::lock_guard lock(List_Slave_MBus.Lock());
        static_cast<TSlave_MBus*>(List_Slave_MBus.Items(0))->Node = nodes.back().get();
    }
    options.StartModnode = 1;
    options.SMN_Array = {20};
    ASSERT_TRUE(Save(false));
    auto list = Nodes();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].Attribute("Node_Enable"), "0");
    EXPECT_EQ(Attribute(list[0], "Enable"), QStringList({"0", "1", "1"}));
    // The unticked first record shows 20 without using it, so the ticked second one also gets 20
    // and, being four bytes long, moves the third to 22.
    EXPECT_EQ(Attribute(list[0], "ModReg"), QStringList({"20", "20", "22"})) << "an unticked record takes no register";

    // Wireless: only real values, "Position" counting every record.
    Clear();
    // The middle record is not a real value and is left out of the file, yet it still counts: the
    // two written records have positions 1 and 3.
    TSlave_wMBus& meter = Wireless({{4, 4, 0, true, Qt::Unchecked, true}, {2, 2, 0, false}, {2}});
    // No tree item is given to this meter, so its state has to come from the Enable field.
    meter.Enable = false;
    meter.Enable_Key = true;
    meter.Key[0] = 0xAB;
    ASSERT_TRUE(Save(true));
    list = Nodes();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(Attribute(list[0], "Position"), QStringList({"1", "3"}));
    EXPECT_EQ(Attribute(list[0], "Enable"), QStringList({"0", "1"}));
    EXPECT_EQ(Attribute(list[0], "ModReg"), QStringList({"20", "20"}));
    EXPECT_EQ(list[0].Attribute("Node_Enable"), "0");
    // 0x92345678 read as unsigned; as a signed number it would come out negative.
    EXPECT_EQ(list[0].Attribute("wMBus_Add"), "2452903544");
    EXPECT_EQ(list[0].Attribute("wMBus_ManID"), "11564");
    EXPECT_EQ(list[0].Attribute("wMBus_En_Key"), "1");
    // The key attributes count from 1, so "wMBus_Key_1" is Key[0], 0xAB or 171, and "wMBus_Key_16"
    // is Key[15].
    EXPECT_EQ(list[0].Attribute("wMBus_Key_1"), "171");
    EXPECT_EQ(list[0].Attribute("wMBus_Key_16"), "0");
    EXPECT_EQ(list[0].Attribute("Cut_After"), "3");
}

// A file made by the network editor gets a wired and then a wireless meter appended, and the
// editor's own loader must accept the result.
TEST_F(ScanXmlTest, AppendedToAnEditorFileReadsBack)
{
    TNodo_List editor;
    editor.push_back(std::make_unique<TNodo>());
    editor.back()->Description = QStringLiteral("Editor");
    ASSERT_TRUE(Save_MBus_Network(file, editor));
    Wired({{4}});
    Wireless({{2}});
    // Without this each save would replace the file, and only the last meter would be left.
    options.Append = 1;
    ASSERT_TRUE(Save(false));
    ASSERT_TRUE(Save(true));
    TNodo_List loaded;
    QString error;
    ASSERT_TRUE(Load_MBus_Network(file, loaded, error)) << error.toStdString();
    // The editor's node stays first and the two saves follow in the order they were made.
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded[0]->Description, "Editor");
    EXPECT_EQ(loaded[1]->Description, "ABC");
    EXPECT_EQ(loaded[2]->Description, Trova_Man(0x2D2C));
    EXPECT_EQ(loaded[2]->Cut_After, 3);
    EXPECT_EQ(loaded[2]->MBus_Type, 0);
    ASSERT_EQ(loaded[1]->Var_List.size(), 1u);
    EXPECT_EQ(loaded[1]->Var_List[0]->PositionData, 0);
    EXPECT_EQ(loaded[1]->Var_List[0]->Position, 1);
}

// A meter saved to be addressed by its secondary address keeps its
// identification as the editor reads it back; one whose identification is
// not BCD, or that sent none, never becomes the default address 1: the save
// is refused naming the meter, and nothing is written.
TEST_F(ScanXmlTest, SecondaryAddressesAreTheMetersIdentificationsOrTheSaveIsRefused)
{
    // "00" is in the table because its value 0 must survive and not turn into the default 1. In
    // the last case the meter is addressed by its primary address, so the unusable identification
    // doesn't stop the save and the secondary address reads back as 1.
    const struct {
        const char* identification;
        int nodeIdType;
        int secondary; // read back by the editor; -1: refused
        const char* reason;
    } cases[] = {
        {"12345678", 1, 12345678, ""},
        {"12345", 1, 12345, ""},
        {"00", 1, 0, ""},
        {"1234ABCD", 1, -1, "The meter at primary address 5 has the identification number 1234ABCD, which is not a BCD number"},
        {"", 1, -1, "The meter at primary address 5 sent no identification number"},
        {"1234ABCD", 0, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.identification) + " by " + std::to_string(c.nodeIdType));
        Clear();
        // A file left by the case before would defeat the check that a refused save writes
        // nothing.
        QFile::remove(file);
        Wired({{4}});
        {
            std::lock_guard lock(List_Slave_MBus.Lock());
            static_cast<TSlave_MBus*>(List_Slave_MBus.Items(0))->Secondary_Addresss = QString::fromLatin1(c.identification);
        }
        options.Node_ID_Type = c.nodeIdType;
        QString error;
        const bool saved = Save(false, &error);
        if (c.secondary < 0) {
            EXPECT_FALSE(saved);
            // Only the beginning is compared, as the message goes on after the reason; its later
            // part is looked for separately.
            EXPECT_TRUE(error.startsWith(QString::fromLatin1(c.reason))) << error.toStdString();
            EXPECT_TRUE(error.contains(QStringLiteral("cannot be addressed by its secondary address")));
            EXPECT_FALSE(QFile::exists(file));
            continue;
        }
        ASSERT_TRUE(saved) << error.toStdString();
        TNodo_List loaded;
        ASSERT_TRUE(Load_MBus_Network(file, loaded, error)) << error.toStdString();
        ASSERT_EQ(loaded.size(), 1u);
        EXPECT_EQ(loaded[0]->Node_ID_Type, c.nodeIdType);
        EXPECT_EQ(loaded[0]->Node_Pri, 5);
        EXPECT_EQ(loaded[0]->Node_Sec, c.secondary);
    }
}

// Goes through an empty result, a missing file, a broken file and a folder that doesn't exist.
// Each save must fail, and a file that was there must keep its content.
TEST_F(ScanXmlTest, FailuresWriteNothing)
{
    QString error;
    EXPECT_FALSE(Save(false, &error)) << "empty list";
    EXPECT_FALSE(QFile::exists(file));

    Wired({{4}});
    options.Append = 1;
    // Cleared before each further attempt, so that a message left over from the last one can't
    // satisfy the check.
    error.clear();
    EXPECT_FALSE(Save(false, &error)) << "append to a missing file";
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(file));

    {
        // The block closes the file, which puts the cut-off text on disk before Save tries to read
        // it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<M-Bus_Network><Nodo");
    }
    error.clear();
    EXPECT_FALSE(Save(false, &error)) << "append to a broken file";
    EXPECT_FALSE(error.isEmpty());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The broken file must be left byte for byte as it was, so that a failed append loses nothing
    // of it.
    EXPECT_EQ(f.readAll(), "<M-Bus_Network><Nodo");

    // Append is switched off, so this save fails over the missing folder and not over a file it
    // can't read.
    options.Append = 0;
    file = dir.filePath(QStringLiteral("missing/M_Bus.xml"));
    error.clear();
    EXPECT_FALSE(Save(false, &error)) << "unwritable";
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(ScanXmlTest, DumpsOfBothScans)
{
    // A wired answer with two records: four bytes under VIF 13 and two bytes under VIF 5A. The
    // identification 78563412 is sent low byte first and so reads 12345678.
    const QByteArray frame = mbustest::RspUd(Hex("78563412"), 0x0443, 1, 7, Hex("04 13 78563412 02 5A 3412"));
    bool complete = true;
    const auto copy = mbustest::ExactCopy(frame);
    ASSERT_EQ(Store_Wired_Slave(copy.get(), int(frame.size()), -1, complete), 0);
    worker.SaveXMLFile = file;
    ASSERT_TRUE(worker.Save_XML_File_DLL());
    doc = std::make_unique<XmlDocument>();
    ASSERT_TRUE(doc->LoadFile(file));
    XmlElement root = doc->Root();
    EXPECT_EQ(root.Name(), "SCAN_M-Bus_Wired");
    XmlElement node = root.Child("Node");
    EXPECT_EQ(node.AttributeNames(), QStringList({"Primary_Address", "Secondary_Address", "Manufacturer", "Version", "Type"}));
    // 0x0443 is 1091 and holds three letters of five bits each: 1, 2 and 3, for A, B and C.
    EXPECT_EQ(node.Attribute("Manufacturer"), "ABC (1091)");
    EXPECT_EQ(node.Attribute("Secondary_Address"), "12345678");
    const auto vars = node.Children("Variable");
    ASSERT_EQ(vars.size(), 2);
    EXPECT_EQ(vars[0].Attribute("UST"), "(U0S0T0)");
    // The data bytes are low byte first, 0x12345678 or 305419896, and VIF 13 counts volume in
    // thousandths of a cubic metre.
    EXPECT_EQ(vars[0].Attribute("Value"), "305419.896");
    QStringList names;
    for (const XmlElement& c : vars[0].Children())
        names << c.Name();
    EXPECT_EQ(names, QStringList({"Storage_Number", "Tariff", "Unit", "Data_Field", "Function_Field", "Type", "Value",
                                  "DIF", "VIF", "DIFE", "VIFE", "DATA"}));
    EXPECT_EQ(vars[0].ChildText("VIF"), "$13");
    // The raw bytes are dumped in the order received, unlike the decoded value above.
    EXPECT_EQ(vars[0].ChildText("DATA"), "$78563412");
    EXPECT_EQ(vars[1].ChildText("VIF"), "$5A");

    TSlave_wMBus& a = Wireless({{4}});
    a.Cripted = true;
    TSlave_wMBus& b = Wireless({});
    // Changed after adding, to an address with leading zeros that the dump has to keep.
    b.ALA_Address = 0x00ABCDEF;
    ASSERT_TRUE(worker.Save_Wireless_XML_File_DLL());
    doc = std::make_unique<XmlDocument>();
    ASSERT_TRUE(doc->LoadFile(file));
    EXPECT_EQ(doc->Root().Name(), "SCAN_M-Bus_Wireless");
    const auto meters = doc->Root().Children("Node");
    ASSERT_EQ(meters.size(), 2);
    // The dump gives wireless addresses as eight hexadecimal digits, where the network
    // configuration writes them in decimal.
    EXPECT_EQ(meters[0].Attribute("Address"), "92345678");
    EXPECT_EQ(meters[0].Attribute("Cripted"), "True");
    EXPECT_EQ(meters[0].Children("Variable").size(), 1);
    EXPECT_EQ(meters[1].Attribute("Address"), "00ABCDEF");
    EXPECT_EQ(meters[1].Attribute("Cripted"), "False");
    EXPECT_EQ(meters[1].Attribute("Device_Type"), "7");
}

} // namespace
