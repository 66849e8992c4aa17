/*
 * Runs the bank builder against small project files and compares the resulting bytes of both
 * images at fixed offsets. A test writes XML to the project paths set in SetUp, calls Build, which
 * compiles the banks into shared buffers, and reads them back through B1, B2, U16, U32 and Bytes.
 * The paths and both buffers are global state, so a second build in one test also shows whether
 * bytes of the first are cleared. Further tests call the text-to-code functions directly, feed in
 * files that must be refused, and check that saving writes both banks or reports the failure.
 */
#include "app/communication/USaveBincc.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempExeFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Bank1 = std::array<quint8, Bank1_Size>;

// The fixture gives a test an empty project folder and the means to write its files, build, and
// decode the images. Its helpers are static because they work on the global paths and buffers and
// keep nothing in the object.
class ImageBuilder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // a refusal names its rule in the texts of the language
        Load_Default_Texts();
        // These paths are globals the builder reads, so they are set anew for each test. None of
        // the three XML files is created here, which makes "no files at all" the starting state
        // that WithoutFilesBothBanksHoldTheirDefaults relies on.
        Path_Project = QDir::toNativeSeparators(testsupport::TestFolder() + "/PROJECTS/Plant");
        // Creates the bin folder along with its parents, since Save_Bin_Files puts bank1.bin and
        // bank2.bin there and fails when the folder is gone.
        QDir().mkpath(Path_Project + "/bin");
        File_ParGen = Path_Project + "/ParGen.xml";
        File_LoRaWAN_SetAccess = Path_Project + "/LoRaWAN_SetAccess.xml";
        File_SNMP_Trap = Path_Project + "/SNMP_Trap.xml";
    }

    // WriteOnly truncates, so writing the same path again replaces the content. The file closes
    // when the local object is destroyed, so the text is complete on disk before a build reads it.
    // The text goes out as UTF-8; tests that need other raw bytes open the file themselves.
    static void Write(const QString& path, const QString& xml)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml.toUtf8());
    }

    // The trailing comment carries the version text 1.000, which ParameterFileFillsBank1 expects
    // at 0x66C of bank 1.
    static void WriteParGen(const QString& elements)
    {
        Write(File_ParGen, "<Par_Gen>" + elements + "</Par_Gen><!-- SW_VERSION = 1.000 -->");
    }

    // A failed ASSERT leaves just this helper, not the calling test, so the byte checks after a
    // refused build still run and may fail as well. The size checks come first because the readers
    // take fixed offsets.
    static void Build()
    {
        QString error;
        ASSERT_TRUE(Compile_Bin_Banks(error)) << error.toStdString();
        ASSERT_EQ(Bank1_Buffer().size(), Bank1_Size);
        ASSERT_EQ(Bank2_Buffer().size(), Bank2_Size);
    }

    // The cast to quint8 matters because char may be signed: a stored 0xFF would otherwise compare
    // as -1.
    static quint8 B1(int offset) { return quint8(Bank1_Buffer().at(offset)); }
    static quint8 B2(int offset) { return quint8(Bank2_Buffer().at(offset)); }
    // Little-endian read: the loop starts at the highest byte and shifts it up. Bytes 32 0E 00 00
    // give 0x0E32, which is 3634.
    static quint32 U32(const QByteArray& image, int offset)
    {
        quint32 v = 0;
        for (int i = 3; i >= 0; --i)
            v = v << 8 | quint8(image.at(offset + i));
        return v;
    }
    // The shift binds tighter than the OR, so bytes 2C 01 give 0x2C | 0x100, which is 300.
    static quint16 U16(const QByteArray& image, int offset)
    {
        return quint16(quint8(image.at(offset)) | quint8(image.at(offset + 1)) << 8);
    }
    // Copies a range for whole-field comparison, so a failure prints the bytes. There is no bounds
    // check: offset plus count must stay within the array. Expected texts pass through it too, to
    // get the same type.
    static std::vector<quint8> Bytes(const QByteArray& image, int offset, int count)
    {
        return std::vector<quint8>(image.begin() + offset, image.begin() + offset + count);
    }

    // Bank 1 as the builder leaves it when the configuration has no files.
    static Bank1 DefaultBank1()
    {
        // Value initialisation zeroes the array, so an offset not set below is expected to be 0.
        // The sum at 0x7FC is left out and added by the test.
        Bank1 b{};
        // Stores the lowest byte first, matching U32: 250000 is 0x0003D090 and becomes 90 D0 03
        // 00.
        auto put32 = [&](int at, quint32 v) { for (int i = 0; i < 4; ++i) b[at + i] = quint8(v >> (8 * i)); };
        auto put16 = [&](int at, quint16 v) { b[at] = quint8(v); b[at + 1] = quint8(v >> 8); };
        put32(0x000, 250000);
        put32(0x004, 250000);
        put32(0x00C, 9600);
        // Three groups of four from 0x028: station address, subnet mask at 0x02C and gateway at
        // 0x030. A gateway of all 255 is also what a file with the gateway switched off yields.
        const quint8 ip[] = {192, 168, 2, 205, 255, 255, 255, 0, 255, 255, 255, 255};
        std::copy(std::begin(ip), std::end(ip), b.begin() + 0x028);
        put16(0x034, 10000);
        put16(0x036, 10001);
        put16(0x038, 10001);
        std::fill_n(b.begin() + 0x1B4, 8, quint8(8));
        put32(0x1E8, 0x82000);
        put32(0x5A4, 0x82000);
        // 0x82000 and 0x85000 lie exactly 0x80000 above 0x2000 and 0x5000, the offsets in bank 2
        // where SnmpTrapTables finds the read and write tables. Moving a table means changing
        // these values too.
        put32(0x5A8, 0x85000);
        put32(0x65C, 0x80000);
        return b;
    }
};

TEST_F(ImageBuilder, WithoutFilesBothBanksHoldTheirDefaults)
{
    Build();
    Bank1 expected = DefaultBank1();
    // The byte sum of the defaults above. Changing a default in DefaultBank1 changes it too: 9600
    // alone adds 0x80 + 0x25, that is 165.
    const quint8 sum[] = {0x32, 0x0E, 0x00, 0x00}; // 3634
    std::copy(std::begin(sum), std::end(sum), expected.begin() + 0x7FC);
    EXPECT_EQ(Bytes(Bank1_Buffer(), 0, Bank1_Size), std::vector<quint8>(expected.begin(), expected.end()));

    std::vector<quint8> bank2(Bank2_Size, 0);
    // The data rate is 6 without a parameter file, but 0 when the file exists and lacks the
    // element, as OtaaKeepsOnlyTheApplicationKey shows.
    bank2[3] = 6;
    bank2[66] = 1;
    bank2[68] = 1;
    // Read as little-endian words these are 0x80400 and 0x81000: 0x80000 plus the offsets 0x400
    // and 0x1000 of the uplink and downlink tables in this bank.
    const quint8 addresses[] = {0x00, 0x04, 0x08, 0x00, 0x00, 0x10, 0x08, 0x00};
    std::copy(std::begin(addresses), std::end(addresses), bank2.begin() + 72);
    EXPECT_EQ(Bytes(Bank2_Buffer(), 0, Bank2_Size), bank2);
}

TEST_F(ImageBuilder, ParameterFileFillsBank1)
{
    // The elements cover over-long names, decimal and hexadecimal numbers, a value above 255, a
    // missing address part, an empty element and a character outside Latin-1. Secondary DNS and
    // subnet mask are left out to show their fallbacks.
    WriteParGen("<Eth_Conn_Device_Name>Gateway-" + QString(30, 'x') + "</Eth_Conn_Device_Name>"
                "<Eth_Conn_DHCP_Cable>1</Eth_Conn_DHCP_Cable><Eth_Conn_DHCP_WiFi>1</Eth_Conn_DHCP_WiFi>"
                "<Eth_Conn_Enable_DNS>1</Eth_Conn_Enable_DNS>"
                "<Eth_Conn_Primary_DNS1>1</Eth_Conn_Primary_DNS1><Eth_Conn_Primary_DNS2>0x10</Eth_Conn_Primary_DNS2>"
                "<Eth_Conn_Primary_DNS3>$FF</Eth_Conn_Primary_DNS3><Eth_Conn_Primary_DNS4>300</Eth_Conn_Primary_DNS4>"
                "<SNMP_Agent_IP1>10</SNMP_Agent_IP1><SNMP_Agent_IP2>1</SNMP_Agent_IP2><SNMP_Agent_IP4>7</SNMP_Agent_IP4>"
                "<SNMP_Agent_GAT1>10</SNMP_Agent_GAT1><SNMP_Agent_GAT2>1</SNMP_Agent_GAT2>"
                "<SNMP_Agent_GAT3>0</SNMP_Agent_GAT3><SNMP_Agent_GAT4>254</SNMP_Agent_GAT4>"
                "<SNMP_Agent_EN_GAT>1</SNMP_Agent_EN_GAT>"
                "<SNMP_Agent_Name_of_Station></SNMP_Agent_Name_of_Station>"
                "<SNMP_Agent_Contact>ops\u20AC</SNMP_Agent_Contact>"
                "<SNMP_Agent_Location>A location longer than sixteen</SNMP_Agent_Location>");
    Build();
    const QByteArray& b = Bank1_Buffer();
    // The name has 38 characters and the field 32 bytes, so it is cut to 31 characters (8 + 23)
    // and the last byte stays 0 as terminator.
    EXPECT_EQ(Bytes(b, 0x514, 32), Bytes(QByteArray("Gateway-" + QByteArray(23, 'x') + '\0'), 0, 32));
    // The Wi-Fi DHCP box shows unticked at every showing: the image holds it off.
    EXPECT_EQ(U16(b, 0x4E8), 0x0001);
    // Numbers may be decimal or hexadecimal with 0x or $ in front. A value above 255 keeps its low
    // byte: 300 becomes 44.
    EXPECT_EQ(Bytes(b, 0x58C, 4), (std::vector<quint8>{1, 0x10, 0xFF, 300 & 0xFF}));
    // The file names no secondary server; with DNS enabled the field falls back to 8.8.4.4.
    EXPECT_EQ(Bytes(b, 0x53C, 4), (std::vector<quint8>{8, 8, 4, 4}));
    EXPECT_EQ(Bytes(b, 0x028, 4), (std::vector<quint8>{10, 1, 0, 7})); // missing IP3 gives 0, not 2
    EXPECT_EQ(Bytes(b, 0x02C, 4), (std::vector<quint8>{255, 255, 255, 0}));
    EXPECT_EQ(Bytes(b, 0x030, 4), (std::vector<quint8>{10, 1, 0, 254}));
    EXPECT_EQ(Bytes(b, 0x050, 16), std::vector<quint8>(16, 0)); // present but empty
    // Each character is stored as one byte, the low byte of its code: the euro sign U+20AC becomes
    // 0xAC.
    EXPECT_EQ(Bytes(b, 0x740, 5), (std::vector<quint8>{'o', 'p', 's', 0xAC, 0}));
    // Unlike the device name, this text fills its 16 bytes completely and leaves no room for a
    // terminator, so a reader must stop at the field length.
    EXPECT_EQ(Bytes(b, 0x750, 16), Bytes(QByteArray("A location longe"), 0, 16));
    EXPECT_EQ(Bytes(b, 0x760, 4), std::vector<quint8>(4, 0)); // nothing past the field
    EXPECT_EQ(Bytes(b, 0x66C, 8), (std::vector<quint8>{'1', '.', '0', '0', '0', 0, 0, 0}));
    // 00 4B is 0x4B00, or 19200, the fallback when the parameter file exists without this setting.
    // With no file at all the word is 0, as in DefaultBank1.
    EXPECT_EQ(Bytes(b, 0x1A4, 4), (std::vector<quint8>{0x00, 0x4B, 0, 0}));
    EXPECT_EQ(B1(0x1B3), 1);
    EXPECT_EQ(B1(0x1B9), 8);

    // The checksum adds the bytes 0 to 0x7FB, leaving out the word at 0x7FC that holds it. It
    // cannot overflow, as 2044 bytes of 255 add up to 521220.
    quint32 sum = 0;
    for (int i = 0; i < 0x7FC; ++i)
        sum += quint8(b.at(i));
    EXPECT_EQ(U32(b, 0x7FC), sum);
}

TEST_F(ImageBuilder, FallbacksOfAnExistingParameterFile)
{
    // The switches win over the values: DNS1 is 9 and GAT1 is 1, yet with DNS and gateway off the
    // image must hold zeros and 255s instead.
    WriteParGen("<Eth_Conn_Enable_DNS>0</Eth_Conn_Enable_DNS><Eth_Conn_Primary_DNS1>9</Eth_Conn_Primary_DNS1>"
                "<SNMP_Agent_GAT1>1</SNMP_Agent_GAT1><SNMP_Agent_EN_GAT>0</SNMP_Agent_EN_GAT>");
    Build();
    const QByteArray& b = Bank1_Buffer();
    EXPECT_EQ(Bytes(b, 0x58C, 4), std::vector<quint8>(4, 0));
    EXPECT_EQ(Bytes(b, 0x028, 4), (std::vector<quint8>{192, 168, 0, 5}));
    EXPECT_EQ(Bytes(b, 0x030, 4), std::vector<quint8>(4, 255));
    // A missing station name gives this default, while an element that is present but empty gives
    // zeros. The explicit length 12 keeps the terminator in the QByteArray, which would otherwise
    // end before it.
    EXPECT_EQ(Bytes(b, 0x050, 12), Bytes(QByteArray("devicename1\0", 12), 0, 12));
    EXPECT_EQ(U32(b, 0x5AC), 0u);
}

TEST_F(ImageBuilder, DnsOffInASecondBuildClearsTheServers)
{
    WriteParGen("<Eth_Conn_Enable_DNS>1</Eth_Conn_Enable_DNS>");
    Build();
    EXPECT_EQ(Bytes(Bank1_Buffer(), 0x58C, 4), (std::vector<quint8>{8, 8, 8, 8}));
    WriteParGen("<Eth_Conn_Enable_DNS>0</Eth_Conn_Enable_DNS>");
    Build();
    EXPECT_EQ(Bytes(Bank1_Buffer(), 0x58C, 4), std::vector<quint8>(4, 0));
    EXPECT_EQ(Bytes(Bank1_Buffer(), 0x53C, 4), std::vector<quint8>(4, 0));
}

TEST_F(ImageBuilder, SnmpVersionFlagsAndKeys)
{
    // The rows differ in versions and security level, while the loop writes the same user and keys
    // for each. A key byte in the image therefore shows that the level let it through. The third
    // row also checks that the level is matched regardless of letter case and outer blanks.
    struct Case {
        const char* elements;
        quint32 flags;
        bool authKey;
        bool privKey;
    } cases[] = {
        {"<SNMP_Agent_VERSION1>1</SNMP_Agent_VERSION1><SNMP_Agent_VERSION2>1</SNMP_Agent_VERSION2>", 0x003, false, false},
        {"<SNMP_Agent_VERSION3>1</SNMP_Agent_VERSION3><SNMP_Agent_VER3_SECURITY_LEVEL>AUTHORITY NOPRIVACY</SNMP_Agent_VER3_SECURITY_LEVEL>"
         "<SNMP_Agent_VER3_AUTHORITY_MODE>SHA</SNMP_Agent_VER3_AUTHORITY_MODE>", 0x094, true, false},
        {"<SNMP_Agent_VERSION3>1</SNMP_Agent_VERSION3><SNMP_Agent_VER3_SECURITY_LEVEL> authority privacy </SNMP_Agent_VER3_SECURITY_LEVEL>"
         "<SNMP_Agent_VER3_PRIVACY_MODE>AES</SNMP_Agent_VER3_PRIVACY_MODE>", 0x274, true, true},
        {"<SNMP_Agent_VERSION3>1</SNMP_Agent_VERSION3>", 0x004, false, false},
        {"<SNMP_Agent_VERSION3>0</SNMP_Agent_VERSION3><SNMP_Agent_VER3_SECURITY_LEVEL>AUTHORITY PRIVACY</SNMP_Agent_VER3_SECURITY_LEVEL>", 0, false, false},
    };
    // The order of the rows matters: the third build stores both keys, so the two after it also
    // prove that leftover keys are cleared from the buffer.
    for (const Case& c : cases) {
        WriteParGen(QString(c.elements) + "<SNMP_Agent_VER3_USER>admin</SNMP_Agent_VER3_USER>"
                    "<SNMP_Agent_VER3_AUTHORITY>authkey1</SNMP_Agent_VER3_AUTHORITY>"
                    "<SNMP_Agent_VER3_PRIVACY>privkey1</SNMP_Agent_VER3_PRIVACY>");
        Build();
        SCOPED_TRACE(c.elements);
        const QByteArray& b = Bank1_Buffer();
        EXPECT_EQ(U32(b, 0x5AC), c.flags);
        // The user is stored when the version 3 bit 0x004 is set, even without a security level;
        // both keys need the level as well.
        EXPECT_EQ(B1(0x5B0), (c.flags & 0x004) ? 'a' : 0);
        EXPECT_EQ(B1(0x5C4), c.authKey ? 'a' : 0);
        EXPECT_EQ(B1(0x5D4), c.privKey ? 'p' : 0);
    }
}

TEST_F(ImageBuilder, LoRaWANBlockConversions)
{
    // Texts come with odd letter case and outer blanks, and hexadecimal values shorter and longer
    // than their fields. Keys of both activation methods are given, so the build has to choose.
    WriteParGen("<LoRa_RF_Band>us915-hybrid </LoRa_RF_Band><LoRa_Network_Type> public</LoRa_Network_Type>"
                "<LoRa_Activation_Method>Activation By Personalization [ABP]</LoRa_Activation_Method>"
                "<LoRa_DataRate>3 - lora: sf7/125khz 5470 [bit/s]</LoRa_DataRate><LoRa_Device_Address>26011BDA</LoRa_Device_Address>"
                "<LoRa_JoinEUI>1</LoRa_JoinEUI><LoRa_Network_Session_Key>0102</LoRa_Network_Session_Key>"
                "<LoRa_Application_Session_Key>" + QString(40, 'F') + "</LoRa_Application_Session_Key>"
                "<LoRa_Application_Key>AABB</LoRa_Application_Key><LoRa_Adaptive_DataRate>1</LoRa_Adaptive_DataRate>"
                "<LoRa_Transmission_Type>Confirmed</LoRa_Transmission_Type><LoRa_Payload_Size>51</LoRa_Payload_Size>"
                "<LoRa_FPort>variable</LoRa_FPort><LoRa_Frequency_SubBand>2</LoRa_Frequency_SubBand>");
    Build();
    const QByteArray& b = Bank2_Buffer();
    // Band 9 is US915-HYBRID, the 0 in the third byte stands for ABP (OTAA gives 1), and 3 is the
    // number that begins the data rate text.
    EXPECT_EQ(Bytes(b, 0, 4), (std::vector<quint8>{9, 1, 0, 3}));
    EXPECT_EQ(Bytes(b, 4, 4), (std::vector<quint8>{0x26, 0x01, 0x1B, 0xDA}));
    // Short hexadecimal text is padded with zeros on the left, so "1" ends up in the last of the
    // eight bytes.
    EXPECT_EQ(Bytes(b, 8, 8), (std::vector<quint8>{0, 0, 0, 0, 0, 0, 0, 1}));
    // The same rule for a 16-byte key: "0102" becomes fourteen zero bytes followed by 01 02.
    std::vector<quint8> nwk(16, 0);
    nwk[15] = 0x02;
    nwk[14] = 0x01;
    EXPECT_EQ(Bytes(b, 16, 16), nwk);
    EXPECT_EQ(Bytes(b, 32, 16), std::vector<quint8>(16, 0xFF)); // longer text stops at the field
    EXPECT_EQ(Bytes(b, 48, 16), std::vector<quint8>(16, 0));     // key of the other method
    // The payload of US915-Hybrid data rate 3, as the form shows it, not the size stored.
    EXPECT_EQ(Bytes(b, 64, 4), (std::vector<quint8>{1, 1, 242, 1}));
    EXPECT_EQ(U32(b, 68), 1u);
    EXPECT_EQ(B2(84), 2);
}

TEST_F(ImageBuilder, OtaaKeepsOnlyTheApplicationKey)
{
    WriteParGen("<LoRa_Activation_Method>Over-The-Air Activation [OTAA]</LoRa_Activation_Method>"
                "<LoRa_Device_Address>26011BDA</LoRa_Device_Address><LoRa_Network_Session_Key>11</LoRa_Network_Session_Key>"
                "<LoRa_Application_Key>0G</LoRa_Application_Key><LoRa_FPort>Fixed</LoRa_FPort>");
    Build();
    const QByteArray& b = Bank2_Buffer();
    EXPECT_EQ(B2(2), 1);
    EXPECT_EQ(Bytes(b, 4, 4), std::vector<quint8>(4, 0));
    // The 32 bytes cover both session keys, which belong to the other activation method. The
    // device address before them is dropped for the same reason.
    EXPECT_EQ(Bytes(b, 16, 32), std::vector<quint8>(32, 0));
    EXPECT_EQ(Bytes(b, 48, 16), std::vector<quint8>(16, 0)); // "0G" is not hexadecimal
    EXPECT_EQ(B2(3), 0); // the element is missing from an existing file
    EXPECT_EQ(B2(67), 0);
    // A missing sub-band becomes 1 once a parameter file exists; with no file the byte is 0.
    EXPECT_EQ(B2(84), 1);
}

TEST(ImageBuilderCodes, TextToCodeTables)
{
    // An unknown band such as CN470 gives 0, the same code as AS923, so the code alone cannot tell
    // the two apart.
    const std::pair<const char*, int> bands[] = {{"AS923", 0}, {"AU915", 1}, {"eu868", 5}, {"KR920", 6},
                                                 {"IN865", 7}, {" US915 ", 8}, {"US915-HYBRID", 9}, {"CN470", 0}};
    for (const auto& [text, code] : bands)
        EXPECT_EQ(LoRa_Band_Code(text), code) << text;

    // Letter case is ignored but the blanks around the operator count: "FLOAT*10" matches no entry
    // and gives 0, like "None".
    const std::pair<const char*, int> conversions[] = {
        {"FLOAT", 1}, {"float * 10", 2}, {"FLOAT * 100", 3}, {"FLOAT / 10", 4}, {"FLOAT / 100", 5},
        {"FLOAT * 1000", 6}, {"FLOAT / 1000", 7}, {"INT * 1000", 8}, {"INT * 100", 9}, {"INT * 10", 10},
        {"FLOAT*10", 0}, {"None", 0}};
    for (const auto& [text, code] : conversions)
        EXPECT_EQ(SNMP_Conversion_Code(text), code) << text;

    // As the parameter form selects its item: letter case and blanks around ignored.
    EXPECT_EQ(LoRa_Confirmed_Code("Confirmed"), 1);
    EXPECT_EQ(LoRa_Confirmed_Code("confirmed"), 1);
    EXPECT_EQ(LoRa_Confirmed_Code(" Confirmed\t"), 1);
    EXPECT_EQ(LoRa_Confirmed_Code("Con firmed"), 0);
    EXPECT_EQ(LoRa_Confirmed_Code("Unconfirmed"), 0);
    EXPECT_EQ(Pad_Hex_Text("1", 4), "0001");
    // Padding only lengthens; a text longer than the width is returned whole, and the field's
    // limit has to be applied elsewhere.
    EXPECT_EQ(Pad_Hex_Text("123456", 4), "123456");
    EXPECT_EQ(Pad_Hex_Text("26 01 1B", 8), "0026011B") << "a blank is no digit";
    EXPECT_EQ(Pad_Hex_Text(" 12\t34\n", 8), "00001234");
    EXPECT_NE(Pad_Hex_Text(" 1\t2\n", 4), "0012") << "digits in groups stand for whole bytes";
}

TEST_F(ImageBuilder, UplinkAndDownlinkTables)
{
    // With the port set to variable, an uplink row's own FPort reaches the image; with it fixed,
    // the entry holds 2 whatever the row says.
    WriteParGen("<LoRa_FPort>Variable</LoRa_FPort>");
    QString up;
    for (int i = 0; i < 10; ++i)
        up += QString("<row Enable=\"%1\" StartByte=\"%2\" NumByte=\"4\" OnChange=\"y\" OnCMD=\" Y\" OnTimer=\"Y\" Time=\"60\" FPort=\"%3\"/>")
                  .arg(i == 0 ? " y" : "Y").arg(i * 4).arg(10 + i);
    // Disabled rows take no entry, so the row after them becomes entry 10, directly behind the ten
    // enabled ones.
    for (int i = 0; i < 5; ++i)
        up += "<row Enable=\"N\" StartByte=\"99\" NumByte=\"1\"/>";
    Write(File_LoRaWAN_SetAccess, "<LoRaWAN_Set_Access><LoRaWAN_Uplink>" + up + "<row StartByte=\"7\"/></LoRaWAN_Uplink>"
          "<LoRaWAN_Downlink><row Enable=\"Y\" StartByte=\"300\" NumByte=\"2\" Time=\"5\" OnChange=\"Y\"/></LoRaWAN_Downlink></LoRaWAN_Set_Access>");
    Build();
    const QByteArray& b = Bank2_Buffer();
    // Ten enabled rows plus the one without an Enable attribute make 11; the five disabled rows
    // are not counted.
    EXPECT_EQ(U16(b, 80), 11);
    EXPECT_EQ(U16(b, 82), 1);
    // First uplink entry at 0x400: StartByte 0, NumByte 4, all three triggers (" Y" is ticked as the
    // editor shows it), FPort 10, Time 60.
    EXPECT_EQ(Bytes(b, 0x400, 12), (std::vector<quint8>{0, 0, 4, 0, 0x07, 10, 0, 0, 60, 0, 0, 0}));
    // The row without Enable is taken, with the fallbacks of its missing attributes.
    EXPECT_EQ(Bytes(b, 0x400 + 10 * 12, 12), (std::vector<quint8>{7, 0, 0, 0, 0, 2, 0, 0, 30, 0, 0, 0}));
    EXPECT_EQ(Bytes(b, 0x400 + 11 * 12, 12), std::vector<quint8>(12, 0));
    // StartByte 300 is stored as 2C 01. The downlink entry holds 0 for triggers and time although
    // the row gives OnChange and Time, and its port is the fallback 2.
    EXPECT_EQ(Bytes(b, 0x1000, 12), (std::vector<quint8>{0x2C, 1, 2, 0, 0, 2, 0, 0, 0, 0, 0, 0}));
}

TEST_F(ImageBuilder, FixedFPortAndASmallerRebuild)
{
    auto rows = [](int count) {
        QString up;
        for (int i = 0; i < count; ++i)
            up += "<row Enable=\"Y\" StartByte=\"1\" NumByte=\"1\" FPort=\"9\"/>";
        return "<LoRaWAN_Set_Access><LoRaWAN_Uplink>" + up + "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>";
    };
    Write(File_LoRaWAN_SetAccess, rows(5));
    Build();
    EXPECT_EQ(B2(0x400 + 5), 2); // without a parameter file the FPort is fixed
    Write(File_LoRaWAN_SetAccess, rows(2));
    Build();
    EXPECT_EQ(U16(Bank2_Buffer(), 80), 2);
    // Entries 2 to 4 were filled by the build with five rows. They must be zero again, as the
    // buffer is shared between builds.
    EXPECT_EQ(Bytes(Bank2_Buffer(), 0x400 + 2 * 12, 3 * 12), std::vector<quint8>(36, 0));
}

TEST_F(ImageBuilder, TablesNeverGrowPastTheirEntries)
{
    QString up, traps;
    // 300 rows exceed the 256 entries a table holds; the surplus must be dropped without an error.
    for (int i = 0; i < 300; ++i) {
        up += "<row Enable=\"Y\" StartByte=\"1\" NumByte=\"1\"/>";
        traps += "<row Enable=\"Y\" Community_Name=\"public\" Position=\"1\" Type=\"INT\" NumBits=\"1\"/>";
    }
    Write(File_LoRaWAN_SetAccess, "<LoRaWAN_Set_Access><LoRaWAN_Uplink>" + up + "</LoRaWAN_Uplink><LoRaWAN_Downlink>" + up + "</LoRaWAN_Downlink></LoRaWAN_Set_Access>");
    Write(File_SNMP_Trap, "<SNMP_Trap><SNMP_Trap_Read>" + traps + "</SNMP_Trap_Read><SNMP_Trap_Write>" + traps + "</SNMP_Trap_Write></SNMP_Trap>");
    Build();
    EXPECT_EQ(U16(Bank2_Buffer(), 80), 256);
    EXPECT_EQ(U16(Bank2_Buffer(), 82), 256);
    // The downlink table ends here: 0x1000 + 256 * 12 = 0x1C00. The 1024 bytes up to the trap
    // tables at 0x2000 would show an overrun. Trap entries take 48 bytes, so 256 of them reach
    // from 0x2000 exactly to 0x5000.
    EXPECT_EQ(Bytes(Bank2_Buffer(), 0x1C00, 1024), std::vector<quint8>(1024, 0));
    EXPECT_EQ(U32(Bank1_Buffer(), 0x59C), 256u);
    EXPECT_EQ(U32(Bank1_Buffer(), 0x5A0), 256u);
}

TEST_F(ImageBuilder, SnmpTrapTables)
{
    // Of the seven read rows four become entries. A row without Enable is skipped here, whereas
    // the uplink table takes such a row.
    Write(File_SNMP_Trap,
          "<SNMP_Trap><SNMP_Trap_Read>"
          "<row Enable=\"y\" Community_Name=\"public\" Type=\"INT\" On_Change=\"Y\" On_Command=\"n\" On_Timer=\"y\""
          " Time=\"1000\" Position=\"3\" Bit=\"2\" NumBits=\"16\" Description=\"Temperature sensor 1\""
          " IP_Address=\"192.168.1.10\" Conversion=\"float * 10\"/>"
          "<row Enable=\" N\" Community_Name=\"public\" Position=\"9\"/>"
          "<row Community_Name=\"public\" Position=\"9\"/>"
          "<row Enable=\"Y\" Community_Name=\"public\" Type=\"Text\" NumBits=\"4\" IP_Address=\"10.0.x.1\"/>"
          "<row Enable=\"Y\" Community_Name=\"public\" Type=\"Text\" NumBits=\"\"/>"
          "<row Enable=\"Y\" Community_Name=\"public\" Type=\"Text\"/>"
          "<row Enable=\"Y\" Type=\"Text\"/>"
          "</SNMP_Trap_Read><SNMP_Trap_Write>"
          "<row Enable=\"Y\" Community_Name=\"private\" Type=\"Bytes\" NumBits=\"2\" Time=\"5\" On_Change=\"Y\""
          " IP_Address=\"1.2.3.4\" Conversion=\"INT * 10\"/>"
          "</SNMP_Trap_Write></SNMP_Trap>");
    Build();
    const QByteArray& b = Bank2_Buffer();
    const int read = 0x2000, write = 0x5000;
    // Position 3, bit 2 and size 16 as 16-bit words, then conversion code 2 for "float * 10", a
    // byte of flags, and the time 1000 as E8 03.
    EXPECT_EQ(Bytes(b, read, 12), (std::vector<quint8>{3, 0, 2, 0, 16, 0, 2, 0x0D, 0xE8, 0x03, 0, 0}));
    EXPECT_EQ(Bytes(b, read + 12, 7), Bytes(QByteArray("public\0", 7), 0, 7));
    EXPECT_EQ(Bytes(b, read + 28, 16), Bytes(QByteArray("Temperature sens"), 0, 16));
    EXPECT_EQ(Bytes(b, read + 44, 4), (std::vector<quint8>{0x0A, 0x01, 0xA8, 0xC0}));
    // For this type the size counts bytes and is stored in bits: 4 * 8 = 32. The entry is the
    // second one, as the two rows between were skipped.
    EXPECT_EQ(U16(b, read + 48 + 4), 32);  // text type, NumBits 4
    // A part of the address that is no number becomes 0 and the others are kept: 10.0.x.1 is
    // stored as 10.0.0.1.
    EXPECT_EQ(Bytes(b, read + 48 + 44, 4), (std::vector<quint8>{1, 0, 0, 10}));
    // Sizes that are no number (the check refuses them) build 0.
    EXPECT_EQ(U16(b, read + 96 + 4), 0);
    EXPECT_EQ(U16(b, read + 144 + 4), 0);
    // A row without a Community Name ends the table, as it ends the editor's.
    EXPECT_EQ(Bytes(b, read + 192, 48), std::vector<quint8>(48, 0));
    EXPECT_EQ(U32(Bank1_Buffer(), 0x59C), 4u);

    // Two bytes become 16 bits and "INT * 10" gives code 10. A write entry carries no flags, time
    // or address, though the row supplies them.
    EXPECT_EQ(Bytes(b, write, 12), (std::vector<quint8>{0, 0, 0, 0, 16, 0, 10, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Bytes(b, write + 44, 4), std::vector<quint8>(4, 0));
    EXPECT_EQ(U32(Bank1_Buffer(), 0x5A0), 1u);
}

TEST_F(ImageBuilder, BrokenProjectFilesStopTheBuild)
{
    // Each row breaks one file in one way: a wrong closing tag, a missing section, no XML at all,
    // a foreign root element, a repeated attribute, a null character, an undeclared entity or a
    // declared windows-1252 encoding.
    const struct {
        QString path;
        QString content;
    } cases[] = {
        {File_ParGen, "<Par_Gen><LoRa_RF_Band>EU868</Par_Gen>"},
        {File_SNMP_Trap, "<SNMP_Trap><SNMP_Trap_Read/></SNMP_Trap>"},
        {File_LoRaWAN_SetAccess, "<LoRaWAN_Set_Access><LoRaWAN_Uplink/></LoRaWAN_Set_Access>"},
        {File_LoRaWAN_SetAccess, "not xml at all"},
        {File_SNMP_Trap, "<LoRaWAN_Set_Access><SNMP_Trap_Read/><SNMP_Trap_Write/></LoRaWAN_Set_Access>"},
        {File_LoRaWAN_SetAccess, "<SNMP_Trap><LoRaWAN_Uplink/><LoRaWAN_Downlink/></SNMP_Trap>"},
        {File_ParGen, "<Conf_Settings><LoRa_RF_Band>EU868</LoRa_RF_Band></Conf_Settings>"},
        {File_SNMP_Trap, "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\" Enable=\"N\"/></SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>"},
        {File_SNMP_Trap, "<SNMP_Trap><SNMP_Trap_Read><row Description=\"ab&#0;c\"/></SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>"},
        {File_LoRaWAN_SetAccess, "<LoRaWAN_Set_Access><LoRaWAN_Uplink><row Mnemonic=\"&copy;\"/></LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>"},
        {File_ParGen, "<?xml version=\"1.0\" encoding=\"windows-1252\"?><Par_Gen><SNMP_Agent_Location>K\xFChler</SNMP_Agent_Location></Par_Gen>"},
    };
    for (const auto& c : cases) {
        // Starts from an empty project so that the file of an earlier row cannot cause the
        // refusal. The bin folder is made again, or the missing bank files could be due to the
        // missing folder.
        QDir(Path_Project).removeRecursively();
        QDir().mkpath(Path_Project + "/bin");
        Write(c.path, c.content);
        QString error;
        EXPECT_FALSE(Compile_Bin_Banks(error)) << c.content.toStdString();
        EXPECT_TRUE(error.contains(QFileInfo(c.path).fileName())) << error.toStdString();
        // Saving must refuse too after a failed build, so no image of a broken project reaches the
        // disk.
        EXPECT_FALSE(Save_Bin_Files(error));
        EXPECT_FALSE(QFile::exists(Path_Project + "/bin/bank1.bin"));
        EXPECT_FALSE(QFile::exists(Path_Project + "/bin/bank2.bin"));
    }
}

// The same files as the editors keep them, and as another tool writes them:
// with a declaration (ISO-8859-1 too) or a comment before the root, they
// build the same images; bytes not valid in the file's encoding stop it.
TEST_F(ImageBuilder, FilesWithADeclarationOrACommentBuildAsWritten)
{
    // Kept as Latin-1 bytes, with ü as the single byte 0xFC; the build lambda below converts them
    // when a case needs UTF-8. The h after the escape is no hexadecimal digit, so the escape ends
    // where intended.
    const QByteArray parGen = "<Par_Gen><Eth_Conn_Device_Name>K\xFChler</Eth_Conn_Device_Name>"
                              "<LoRa_Payload_Size>51</LoRa_Payload_Size></Par_Gen>";
    const QByteArray lora = "<LoRaWAN_Set_Access><LoRaWAN_Uplink><row Enable=\"Y\" StartByte=\"3\" NumByte=\"2\"/>"
                            "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>";
    const QByteArray traps = "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\" Community_Name=\"public\" Type=\"Int\" Position=\"3\" NumBits=\"16\" "
                             "Description=\"k\xFChler\"/></SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>";
    // Writes all three files with the same text in front, builds, and returns both images joined,
    // bank 1 first, or an empty array with the error. It uses EXPECT because ASSERT needs a
    // function returning void.
    const auto build = [&](const QByteArray& before, bool latin1) {
        const auto text = [&](const QByteArray& latin) {
            return before + (latin1 ? latin : QString::fromLatin1(latin).toUtf8());
        };
        for (const auto& [path, content] : {std::pair{File_ParGen, parGen}, {File_LoRaWAN_SetAccess, lora},
                                            {File_SNMP_Trap, traps}}) {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text(content));
        }
        QString error;
        const bool built = Compile_Bin_Banks(error);
        return std::pair{built ? Bank1_Buffer() + Bank2_Buffer() : QByteArray(), error};
    };
    const auto [asWritten, noError] = build("", false);
    ASSERT_FALSE(asWritten.isEmpty()) << noError.toStdString();
    // "ü" reaches both images as the one byte 0xFC: the device name in bank 1,
    // the first read trap's description in bank 2.
    EXPECT_EQ(asWritten.mid(0x514, 3), QByteArray("K\xFCh"));
    EXPECT_EQ(asWritten.mid(Bank1_Size + 0x2000 + 28, 3), QByteArray("k\xFCh"));
    const struct {
        const char* before;
        bool latin1;
    } readable[] = {
        {"<?xml version=\"1.0\"?>", false},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- kept by hand -->", false},
        {"<!-- a comment -->\n", false},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", true},
    };
    for (const auto& c : readable) {
        SCOPED_TRACE(c.before);
        const auto [images, error] = build(c.before, c.latin1);
        EXPECT_EQ(images, asWritten) << error.toStdString();
    }
    // Latin-1 bytes without a declaration are read as UTF-8, where 0xFC is invalid. The trap file
    // holds such a byte as well, but the message is expected to name the parameter file.
    const auto [none, error] = build("", true);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(error.contains("ParGen.xml") && error.contains("not valid in the encoding UTF-8")) << error.toStdString();
}

TEST_F(ImageBuilder, SaveWritesBothFilesOrReports)
{
    Build();
    QString error;
    ASSERT_TRUE(Save_Bin_Files(error)) << error.toStdString();
    QFile bank1(Path_Project + "/bin/bank1.bin");
    ASSERT_TRUE(bank1.open(QIODevice::ReadOnly));
    EXPECT_EQ(bank1.readAll(), Bank1_Buffer());
    EXPECT_EQ(QFileInfo(Path_Project + "/bin/bank2.bin").size(), Bank2_Size);

    // With the folder gone neither file can be created. The images in memory are still good, so
    // the failure comes from writing, and the message names the first bank.
    QDir(Path_Project + "/bin").removeRecursively();
    EXPECT_FALSE(Save_Bin_Files(error));
    EXPECT_TRUE(error.contains("bank1.bin")) << error.toStdString();
}

// A disk that fills up while the second bank is written: the message names
// that bank and the system's cause, and both banks keep their old bytes.
TEST_F(ImageBuilder, ADiskThatFillsUpNamesTheCauseAndKeepsBothBanks)
{
    Build();
    const QString bin = Path_Project + "/bin";
    // The small disk is mounted in a child process. Its result comes back as text: empty for
    // success, "skip: " when the mount is not possible, otherwise a list of problems. That is why
    // the lambda returns strings instead of using test assertions.
    const QString outcome = testsupport::RunInChild(testsupport::ChildSetup{}, [&]() -> QString {
        QString reason;
        // room for the old banks and the new first one, not for the second
        if (!testsupport::MountSmallDisk(bin, 5 * 4096 + Bank2_Size / 2, reason))
            return "skip: " + reason;
        // The old banks take 2 * 4096 bytes, which leaves 3 * 4096 plus half of bank 2 for new
        // files. If a bank size changes, this rest must still hold the new bank 1 but not both
        // banks together.
        for (const char* name : {"bank1.bin", "bank2.bin"}) {
            QFile old(bin + "/" + name);
            if (!old.open(QIODevice::WriteOnly) || old.write(QByteArray(4096, 'o')) != 4096)
                return QStringLiteral("no old bank");
        }
        QString error;
        if (Save_Bin_Files(error))
            return QStringLiteral("saved on a full disk");
        QStringList problems;
        if (!error.contains("bank2.bin: No space left on device"))
            problems << error;
        for (const char* name : {"bank1.bin", "bank2.bin"}) {
            QFile kept(bin + "/" + name);
            if (!kept.open(QIODevice::ReadOnly) || kept.readAll() != QByteArray(4096, 'o'))
                problems << QStringLiteral("%1 lost its old bytes").arg(QLatin1String(name));
        }
        // Hidden files are listed too, so a temporary file whose name starts with a dot is also
        // counted.
        if (QDir(bin).entryList(QDir::Files | QDir::Hidden).size() != 2)
            problems << QStringLiteral("a temporary file was left behind");
        return problems.join("; ");
    });
    // The skip returns from the test, so a system that forbids the mount does not reach the
    // comparison below and fail there.
    if (outcome.startsWith("skip: "))
        GTEST_SKIP() << "the system allows no small disk of a test's own: " << outcome.toStdString();
    EXPECT_EQ(outcome, "");
}

} // namespace
