// Bank 1: the gateway's general parameters, built from "ParGen.xml" as the
// Set Communication form shows it (one reading, app/shell/config).

#include "app/communication/USaveBincc.h"
#include "app/communication/USaveBinccState.h"

#include "app/shell/UComon.h"
#include "platform/core/files/Files.h"
#include "app/shell/config/UParGenValues.h"


#include <algorithm>

using namespace savebin;

namespace {

// Offsets of the fields this variant sets.
enum : int {
    Off_Agent_IP = 0x028,
    Off_Agent_Mask = 0x02C,
    Off_Agent_Gateway = 0x030,
    Off_Station_Name = 0x050,
    Off_Line6_Baud = 0x1A4,
    Off_Line6_Parity = 0x1AD,
    Off_Line6_StopBits = 0x1B3,
    Off_Line6_DataBits = 0x1B9,
    Off_DHCP_Flags = 0x4E8,
    Off_Device_Name = 0x514,
    Off_Secondary_DNS = 0x53C,
    Off_Primary_DNS = 0x58C,
    Off_SNMP_Flags = 0x5AC,
    Off_V3_User = 0x5B0,
    Off_V3_Auth_Key = 0x5C4,
    Off_V3_Priv_Key = 0x5D4,
    Off_Version = 0x66C,
    Off_Contact = 0x740,
    Off_Location = 0x750,
    Off_Byte_Sum = 0x7FC,
};

// The bits combine into one word: version 3 alone with the highest security level, SHA and AES
// gives 0x004 + 0x010 + 0x020 + 0x080 + 0x200 = 0x2B4.
enum : quint32 {
    Flag_V1 = 0x001,
    Flag_V2 = 0x002,
    Flag_V3 = 0x004,
    Flag_Auth = 0x010,
    Flag_Priv = 0x020,
    Flag_Auth_MD5 = 0x040,
    Flag_Auth_SHA = 0x080,
    Flag_Priv_DES = 0x100,
    Flag_Priv_AES = 0x200,
};

quint8* At(int offset)
{
    return &State().bank1[offset];
}

void StoreTextAt(int offset, int size, const QString& text)
{
    StoreText(At(offset), size, text);
}

// An address as the form shows it; the check before the update refuses a
// byte outside 0 to 255, so every byte built is the one typed.
void StoreAddress(const TParGen_Values& v, const QString& prefix, int offset)
{
    // The four elements are numbered from 1 and their bytes follow reading order: "SNMP_Agent_IP1"
    // goes to 0x028 and "SNMP_Agent_IP4" to 0x02B.
    for (int i = 0; i < 4; ++i)
        Put8(At(offset + i), quint8(v.Number(prefix + QString::number(i + 1))));
}

void ReadEthernet(const TParGen_Values& v)
{
    // Cutting at 31 characters keeps the last of the 32 bytes zero, so the name always ends inside
    // its field.
    StoreTextAt(Off_Device_Name, 32, v.Text("Eth_Conn_Device_Name").left(31));

    quint16 dhcp = 0;
    if (v.Checked("Eth_Conn_DHCP_Cable"))
        dhcp |= 0x0001;
    if (v.Checked("Eth_Conn_DHCP_WiFi"))
        dhcp |= 0x0002;
    Put16(At(Off_DHCP_Flags), dhcp);

    // Without the tick both addresses keep what the image already holds, which is zeros after
    // Init_Bank1_Defaults.
    if (v.Checked("Eth_Conn_Enable_DNS")) {
        StoreAddress(v, "Eth_Conn_Primary_DNS", Off_Primary_DNS);
        StoreAddress(v, "Eth_Conn_Secondary_DNS", Off_Secondary_DNS);
    }
}

// These settings are fixed and take nothing from the form. The data bits at 0x1B9 are the sixth of
// the eight bytes that Init_Bank1_Defaults fills from 0x1B4.
void SetSerialLine6()
{
    Put32(At(Off_Line6_Baud), 19200);
    Put8(At(Off_Line6_Parity), 0);
    Put8(At(Off_Line6_StopBits), 1);
    Put8(At(Off_Line6_DataBits), 8);
}

void ReadAgentAddress(const TParGen_Values& v)
{
    StoreAddress(v, "SNMP_Agent_IP", Off_Agent_IP);
    StoreAddress(v, "SNMP_Agent_SM", Off_Agent_Mask);
    StoreAddress(v, "SNMP_Agent_GAT", Off_Agent_Gateway);
    if (!v.Checked("SNMP_Agent_EN_GAT"))
        std::fill_n(At(Off_Agent_Gateway), 4, quint8(255));

    // Unlike the device name, these texts may use their whole field, so one of 16 characters has
    // no zero after it. Contact ends at 0x74F, directly before Location.
    StoreTextAt(Off_Station_Name, 16, v.Text("SNMP_Agent_Name_of_Station"));
    StoreTextAt(Off_Contact, 16, v.Text("SNMP_Agent_Contact"));
    StoreTextAt(Off_Location, 16, v.Text("SNMP_Agent_Location"));
}

void ReadAgentVersions(const TParGen_Values& v)
{
    quint32 flags = 0;
    if (v.Checked("SNMP_Agent_VERSION1"))
        flags |= Flag_V1;
    if (v.Checked("SNMP_Agent_VERSION2"))
        flags |= Flag_V2;
    if (v.Checked("SNMP_Agent_VERSION3"))
        flags |= Flag_V3;

    // Each level opens the next: the user needs version 3, the authentication key needs level 1 or
    // 2, and the privacy key needs level 2. A key typed for a level that is not chosen is not
    // stored, and its field stays as it was.
    if (flags & Flag_V3) {
        StoreTextAt(Off_V3_User, 20, v.Text("SNMP_Agent_VER3_USER"));
        const int level = v.Item_Index("SNMP_Agent_VER3_SECURITY_LEVEL");
        if (level >= 1)
            flags |= Flag_Auth;
        if (level == 2)
            flags |= Flag_Priv;
    }
    if (flags & Flag_Auth) {
        StoreTextAt(Off_V3_Auth_Key, 16, v.Text("SNMP_Agent_VER3_AUTHORITY"));
        // Only item 1 selects SHA; any other index, including no selection, gives MD5. The privacy
        // mode below falls back to DES in the same way.
        flags |= v.Item_Index("SNMP_Agent_VER3_AUTHORITY_MODE") == 1 ? Flag_Auth_SHA : Flag_Auth_MD5;
    }
    if (flags & Flag_Priv) {
        StoreTextAt(Off_V3_Priv_Key, 16, v.Text("SNMP_Agent_VER3_PRIVACY"));
        flags |= v.Item_Index("SNMP_Agent_VER3_PRIVACY_MODE") == 1 ? Flag_Priv_AES : Flag_Priv_DES;
    }
    Put32(At(Off_SNMP_Flags), flags);
}

} // namespace

namespace savebin {
void ReadLoRaParameters(const TParGen_Values& values);
}

// The fill must come first, because the later steps write only their own fields and rely on zeros
// everywhere else. Run this before any step that writes to bank 1, or their values are lost.
void Init_Bank1_Defaults()
{
    auto& image = State().bank1;
    image.fill(0);
    Put32(&image[0x000], 250000);
    Put32(&image[0x004], 250000);
    Put32(&image[0x00C], 9600);
    const quint8 agentIp[] = {192, 168, 2, 205};
    const quint8 agentMask[] = {255, 255, 255, 0};
    std::copy_n(agentIp, 4, &image[Off_Agent_IP]);
    std::copy_n(agentMask, 4, &image[Off_Agent_Mask]);
    std::fill_n(&image[Off_Agent_Gateway], 4, quint8(255));
    Put16(&image[0x034], 10000);
    Put16(&image[0x036], 10001);
    Put16(&image[0x038], 10001);
    std::fill_n(&image[0x1B4], 8, quint8(8)); // data bits of serial lines 1 to 6 and the two after
}

void Set_Bank1_Version()
{
    StoreTextAt(Off_Version, 8, "1.000");
}

bool Read_ParGen_For_Bank(QString& error)
{
    // A missing file counts as success: none of the steps below runs and the image stays as it
    // stands.
    if (!FileExists(File_ParGen))
        return true;
    TParGen_Values values;
    QString reason;
    if (!Read_ParGen_Values(values, &reason)) {
        error = File_Fault(File_ParGen, reason);
        return false;
    }
    // A data rate the band does not offer is not built as the band's first.
    if (const ParGen_Fault fault = ParGen_First_Fault(values); fault && fault.element == QLatin1String("LoRa_DataRate")) {
        error = ParGen_Fault_Report(fault);
        return false;
    }
    // Writing starts only after both refusals above, so a failed read leaves the state unchanged.
    // ReadLoRaParameters fills the LoRaWAN block, not this image, and must run before the access
    // tables are read because they depend on its FPort mode.
    Set_Bank1_Version();
    ReadEthernet(values);
    ReadLoRaParameters(values);
    SetSerialLine6();
    ReadAgentAddress(values);
    ReadAgentVersions(values);
    return true;
}

int Write_Bank1(int pos, QByteArray& out)
{
    auto& image = State().bank1;
    // The sum covers the 2044 bytes before its own field, at most 2044 * 255 = 521220, so it
    // cannot overflow. Everything that writes to bank 1 must be done by now, including
    // Read_SNMP_Trap_For_Bank, which puts its counts and addresses here.
    quint32 sum = 0;
    for (int i = 0; i < Off_Byte_Sum; ++i)
        sum += image[i];
    Put32(&image[Off_Byte_Sum], sum);

    if (out.size() < pos + Bank1_Size)
        out.resize(pos + Bank1_Size);
    std::copy(image.begin(), image.end(), reinterpret_cast<quint8*>(out.data()) + pos);
    return pos + Bank1_Size;
}
