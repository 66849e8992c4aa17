// Bank 2, first 8192 bytes: the LoRaWAN block and the uplink and downlink
// tables, from "ParGen.xml" and "LoRaWAN_SetAccess.xml".

#include "app/communication/USaveBincc.h"
#include "app/communication/USaveBinccState.h"
#include "app/shell/config/UParGenLoRaTables.h"
#include "app/shell/config/UParGenValues.h"

#include "app/shell/UComon.h"
#include "app/tables/common/TableEditorFrame.h"
#include "app/tables/network/lorawan/ULoRa_Set_Access.h"
#include "platform/core/files/Files.h"
#include "platform/core/text/SysUtils.h"

#include <algorithm>

using namespace savebin;

namespace {

// The block and the gap make 88 + 936 = 1024 bytes, so the uplink table starts at 0x400. Its 256
// entries of 12 bytes take 0xC00, which puts the downlink table at 0x1000.
// Read_LoRa_Access_For_Bank announces these same two offsets, so a change of any size here must be
// made there too.
constexpr int LoRa_Block_Size = 88;
constexpr int LoRa_Block_Gap = 936;
constexpr int Access_Entry_Size = 12;
constexpr int LoRa_Part_Size = 8192;

// The value of one or two hexadecimal digits; anything else gives 0.
quint8 HexPair(const QString& pair)
{
    uint value = 0;
    for (const QChar c : pair) {
        const int digit = QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper());
        // One wrong character voids the whole pair, not just its half: "1G" gives 0, not 16.
        if (digit < 0 || c.unicode() > 0x7F)
            return 0;
        value = value * 16 + uint(digit);
    }
    return quint8(value);
}

template <std::size_t N>
void HexToField(const QString& text, std::array<quint8, N>& field)
{
    // Pairs fill the field from its first byte, and digits beyond the field are ignored. A text
    // that is too short leaves the remaining bytes unchanged, which is why callers pad it first.
    for (std::size_t i = 0; i < N && int(2 * i) < text.size(); ++i)
        field[i] = HexPair(text.mid(int(2 * i), 2));
}

// Cells of a row from column 1, as the table's one reading gives them.
enum : int { Access_Cell_Enable, Access_Cell_StartByte, Access_Cell_NumByte, Access_Cell_OnChange, Access_Cell_OnCMD, Access_Cell_OnTimer, Access_Cell_Time };
// An uplink row has its FPort after the time; a downlink row has no triggers or time, so its FPort
// follows NumByte directly.
constexpr int Access_Uplink_FPort = 7;
constexpr int Access_Downlink_FPort = 3;

qint64 AccessCellNumber(const QStringList& cells, int cell, qint64 fallback)
{
    // A row with too few cells yields an empty text here instead of an access past its end.
    return Typed_Int64(cells.value(cell), fallback);
}

// Values that the check before the update accepts are built as the editor
// shows them; a time the row does not use keeps the editor's least one.
TLoRaWAN_Access_Entry AccessEntry(const QStringList& cells, bool uplink, bool variableFPort)
{
    TLoRaWAN_Access_Entry entry;
    entry.StartByte = quint16(AccessCellNumber(cells, Access_Cell_StartByte, 0));
    entry.NumByte = quint16(AccessCellNumber(cells, Access_Cell_NumByte, 0));
    if (uplink) {
        // The triggers are independent bits, so a row sent on change and on timer gets 0x01 + 0x04
        // = 0x05. A downlink row keeps the entry's initial flags and time.
        entry.Flags = (Check_Box_Ticked(cells.value(Access_Cell_OnChange)) ? 0x01 : 0)
            | (Check_Box_Ticked(cells.value(Access_Cell_OnCMD)) ? 0x02 : 0)
            | (Check_Box_Ticked(cells.value(Access_Cell_OnTimer)) ? 0x04 : 0);
        entry.Time = quint32(AccessCellNumber(cells, Access_Cell_Time, 30));
    }
    const int fportCell = uplink ? Access_Uplink_FPort : Access_Downlink_FPort;
    // With a fixed FPort the column is ignored and each entry gets port 2, which is also the
    // fallback for a variable one.
    entry.FPort = variableFPort ? quint8(AccessCellNumber(cells, fportCell, 2)) : 2;
    return entry;
}

// Fills the table from the enabled rows the editor keeps (up to its first
// row without a Start Byte); at most its 256 entries.
quint16 ReadAccessTable(const QList<QStringList>& rows, bool uplink,
                        std::array<TLoRaWAN_Access_Entry, LoRa_Table_Entries>& table)
{
    // The mode comes from the shared block, so ReadLoRaParameters must have run before this.
    const bool variableFPort = State().loRa.FPort_Variable == 1;
    quint16 count = 0;
    for (const QStringList& cells : rows) {
        // This test comes before the tick is looked at, so even a disabled row without a Start
        // Byte ends the table.
        if (Cell_Blank(cells, Access_Cell_StartByte))
            break;
        if (!Check_Box_Ticked(cells.value(Access_Cell_Enable)) || count >= LoRa_Table_Entries)
            continue;
        // Enabled rows close up: if only rows 1 and 3 are ticked, they become entries 0 and 1 and
        // the count is 2.
        table[count++] = AccessEntry(cells, uplink, variableFPort);
    }
    return count;
}

quint8* PutBytes(quint8* at, const quint8* bytes, int count)
{
    return std::copy_n(bytes, count, at);
}

// The fields are placed one by one, so the layout does not depend on how the compiler arranges the
// structure. Keys and addresses of the device are copied in their stored byte order, while the
// numbers go through Put16 and Put32 as little-endian.
void WriteBlock(quint8* at)
{
    const TLoRaWAN_Block& b = State().loRa;
    at[0] = b.Band;
    at[1] = b.Network_Type;
    at[2] = b.Activation;
    at[3] = b.DataRate;
    PutBytes(at + 4, b.DevAddr.data(), 4);
    PutBytes(at + 8, b.JoinEUI.data(), 8);
    PutBytes(at + 16, b.NwkSKey.data(), 16);
    PutBytes(at + 32, b.AppSKey.data(), 16);
    PutBytes(at + 48, b.AppKey.data(), 16);
    at[64] = b.Adaptive_DataRate;
    at[65] = b.Confirmed;
    at[66] = b.Payload_Size;
    at[67] = b.FPort_Variable;
    Put32(at + 68, b.Transmit_Interval);
    Put32(at + 72, b.Uplink_Address);
    Put32(at + 76, b.Downlink_Address);
    Put16(at + 80, b.Uplink_Count);
    Put16(at + 82, b.Downlink_Count);
    at[84] = b.Frequency_SubBand;
    // Zeros in bytes 85 to 87 complete the 88 bytes of the block.
    std::fill_n(at + 85, 3, quint8(0));
}

void WriteAccessEntry(quint8* at, const TLoRaWAN_Access_Entry& entry)
{
    Put16(at, entry.StartByte);
    Put16(at + 2, entry.NumByte);
    at[4] = entry.Flags;
    at[5] = entry.FPort;
    // Two zero bytes keep the time at offset 8 and the entry at 12 bytes.
    at[6] = at[7] = 0;
    Put32(at + 8, entry.Time);
}

} // namespace

namespace savebin {

// The LoRaWAN elements of "ParGen.xml" as the form shows them: the band's
// item, the rate it selects, the largest payload of both, the keys of the
// chosen activation method without their separators.
void ReadLoRaParameters(const TParGen_Values& v)
{
    TLoRaWAN_Block& b = State().loRa;
    const QString band = v.Text("LoRa_RF_Band");
    b.Band = quint8(LoRa_Band_Code(band));
    b.Network_Type = quint8(v.Item_Index("LoRa_Network_Type") == 1 ? 1 : 0);
    b.Adaptive_DataRate = v.Checked("LoRa_Adaptive_DataRate") ? 1 : 0;
    b.DataRate = quint8(LoRa_DataRate_Number(v.Text("LoRa_DataRate")));
    b.Confirmed = quint8(v.Item_Index("LoRa_Transmission_Type") == 1 ? 1 : 0);
    b.Payload_Size = quint8(v.Number("LoRa_Payload_Size"));
    Hex_To_JoinEUI(Pad_Hex_Text(v.Text("LoRa_JoinEUI"), 16), b);
    // Without an interval in the values the block keeps the one it had.
    if (!v.Transmit_Interval.isNull())
        b.Transmit_Interval = quint32(v.Interval(1));

    b.Activation = quint8(v.Item_Index("LoRa_Activation_Method") == 1 ? 1 : 0);
    // Only the keys of the chosen method are stored; those of the other keep the block's initial
    // values.
    if (b.Activation == 1) {
        Hex_To_AppKey(Pad_Hex_Text(v.Text("LoRa_Application_Key"), 32), b);
    } else {
        Hex_To_DevAddr(Pad_Hex_Text(v.Text("LoRa_Device_Address"), 8), b);
        Hex_To_NwkSKey(Pad_Hex_Text(v.Text("LoRa_Network_Session_Key"), 32), b);
        Hex_To_AppSKey(Pad_Hex_Text(v.Text("LoRa_Application_Session_Key"), 32), b);
    }

    b.FPort_Variable = v.Item_Index("LoRa_FPort") == 1 ? 1 : 0;
    const int subBand = v.Item_Index("LoRa_Frequency_SubBand");
    // The list index counts from 0 and the stored sub-band from 1: index 0 gives 1 and index 7
    // gives 8. No selection, a negative index, also gives 1.
    b.Frequency_SubBand = quint8(subBand >= 0 ? subBand + 1 : 1);
}

} // namespace savebin

// The whole name must match after trimming and upper-casing, so " us915 " gives 8 and
// "US915-HYBRID" gives 9. An unknown or empty text gives 0, the same code as AS923.
int LoRa_Band_Code(const QString& text)
{
    static const struct {
        const char* name;
        int code;
    } bands[] = {{"AS923", 0}, {"AU915", 1}, {"EU868", 5}, {"KR920", 6},
                 {"IN865", 7}, {"US915", 8}, {"US915-HYBRID", 9}};
    const QString key = UpperCase(Trim(text));
    for (const auto& band : bands) {
        if (key == QLatin1String(band.name))
            return band.code;
    }
    return 0;
}

int LoRa_Network_Type_Code(const QString& text)
{
    return UpperCase(Trim(text)) == "PUBLIC" ? 1 : 0;
}

// The text must match in full, brackets included; anything else counts as the other method, 0.
int LoRa_Activation_Code(const QString& text)
{
    return UpperCase(Trim(text)) == "OVER-THE-AIR ACTIVATION [OTAA]" ? 1 : 0;
}

// Read as the parameter form selects its item: trimmed, letter case ignored.
int LoRa_Confirmed_Code(const QString& text)
{
    return Trim(text).compare(QLatin1String("Confirmed"), Qt::CaseInsensitive) == 0 ? 1 : 0;
}

// The separators people write are dropped first, as the form shows the key,
// so "26:01:1B" stands for the bytes 26 01 1B and no separator becomes a zero.
QString Pad_Hex_Text(const QString& text, int length)
{
    const QString digits = LoRa_Hex_Text(text);
    // A longer text is returned uncut; HexToField then takes only the digits its field has room
    // for.
    if (digits.size() >= length)
        return digits;
    // Zeros go to the left so that short input keeps its numeric value: "1B" padded to 8 becomes
    // "0000001B", the bytes 00 00 00 1B. Unpadded, 1B would land in the first byte.
    return QString(length - digits.size(), '0') + digits;
}

void Hex_To_DevAddr(const QString& text, TLoRaWAN_Block& block)
{
    HexToField(text, block.DevAddr);
}

void Hex_To_JoinEUI(const QString& text, TLoRaWAN_Block& block)
{
    HexToField(text, block.JoinEUI);
}

void Hex_To_NwkSKey(const QString& text, TLoRaWAN_Block& block)
{
    HexToField(text, block.NwkSKey);
}

void Hex_To_AppSKey(const QString& text, TLoRaWAN_Block& block)
{
    HexToField(text, block.AppSKey);
}

void Hex_To_AppKey(const QString& text, TLoRaWAN_Block& block)
{
    HexToField(text, block.AppKey);
}

// This replaces the whole block, so it must run before ReadLoRaParameters. Clearing the tables
// also matters because Write_LoRa_Block writes all entries, not just the counted ones.
void Init_LoRa_Defaults()
{
    BuilderState& state = State();
    state.loRa = TLoRaWAN_Block();
    state.uplink.fill(TLoRaWAN_Access_Entry());
    state.downlink.fill(TLoRaWAN_Access_Entry());
}

bool Read_LoRa_Access_For_Bank(quint32 bank2Address, QString& error)
{
    TLoRaWAN_Block& b = State().loRa;
    // Addresses and zero counts are set before the file is looked for, so a missing file still
    // gives a complete block with two empty tables.
    b.Uplink_Address = bank2Address + 0x400;
    b.Downlink_Address = bank2Address + 0x1000;
    b.Uplink_Count = 0;
    b.Downlink_Count = 0;
    if (!FileExists(File_LoRaWAN_SetAccess))
        return true;

    TableRows rows;
    if (!Read_Project_Table(LoRa_Access_File(), File_LoRaWAN_SetAccess, rows, error))
        return false;
    // Section 0 holds the uplink rows and section 1 the downlink rows; a section that is absent
    // reads as an empty list and gives a count of 0.
    b.Uplink_Count = ReadAccessTable(rows.value(0), true, State().uplink);
    b.Downlink_Count = ReadAccessTable(rows.value(1), false, State().downlink);
    return true;
}

int Write_LoRa_Block(int pos, QByteArray& out)
{
    if (out.size() < pos + LoRa_Part_Size)
        out.resize(pos + LoRa_Part_Size);
    quint8* at = reinterpret_cast<quint8*>(out.data()) + pos;
    // The gap after the block and the 1024 bytes after the downlink table are written by no later
    // step, so this fill is what makes them zero.
    std::fill_n(at, LoRa_Part_Size, quint8(0));
    WriteBlock(at);
    quint8* entry = at + LoRa_Block_Size + LoRa_Block_Gap;
    // Uplink must come first to match the addresses stored in the block.
    for (const auto* table : {&State().uplink, &State().downlink}) {
        for (const TLoRaWAN_Access_Entry& e : *table) {
            WriteAccessEntry(entry, e);
            entry += Access_Entry_Size;
        }
    }
    return pos + LoRa_Part_Size;
}
