// Bank 2 from offset 8192: the SNMP trap read and write tables, from
// "SNMP_Trap.xml".

#include "app/communication/USaveBincc.h"
#include "app/communication/USaveBinccState.h"

#include "app/shell/UComon.h"
#include "app/tables/common/TableEditorFrame.h"
#include "app/tables/network/snmp/USNMP_Trap_Access.h"
#include "app/tables/network/snmp/USNMP_Trap_AccessChecks.h"
#include "platform/core/files/Files.h"
#include "platform/core/text/SysUtils.h"

#include <algorithm>

using namespace savebin;

namespace {

constexpr int Trap_Entry_Size = 48;
// Two tables of 256 entries at 48 bytes each make 24576 bytes.
constexpr int Trap_Part_Size = 2 * SNMP_Trap_Table_Entries * Trap_Entry_Size;

enum : quint8 { Flag_On_Change = 0x01, Flag_On_Command = 0x02, Flag_On_Timer = 0x04, Flag_Int = 0x08 };

// Cells of a read row from column 1; a write row has no triggers, time or
// address, so its later cells stand four places earlier, its Conversion five.
enum : int {
    Trap_Cell_Enable,
    Trap_Cell_Community_Name,
    Trap_Cell_Type,
    Trap_Cell_On_Change,
    Trap_Cell_On_Command,
    Trap_Cell_On_Timer,
    Trap_Cell_Time,
    Trap_Cell_Position,
    Trap_Cell_Bit,
    Trap_Cell_NumBits,
    Trap_Cell_Description,
    Trap_Cell_IP_Address,
    Trap_Cell_Conversion,
};
// The four cells are the three triggers and the time. Position thus moves from 7 to 3 in a write
// row and Description from 10 to 6; Conversion moves from 12 to 7, as the missing address takes
// one more.
constexpr int Write_Shift = 4;

quint32 AddressNumber(const QString& text)
{
    quint8 a = 0, b = 0, c = 0, d = 0;
    IP_Address_To_Bytes(text, a, b, c, d);
    return quint32(a) << 24 | quint32(b) << 16 | quint32(c) << 8 | d;
}

// A row as the editor shows it; the check before the update refuses what
// the entry could not hold as shown.
TSNMP_Trap_Entry TrapEntry(const QStringList& cells, bool readTable)
{
    // Callers name cells by their place in a read row and this finds them in either kind. The
    // first three cells stand at the same place in both.
    const auto cell = [&cells, readTable](int read) {
        if (readTable || read <= Trap_Cell_Type)
            return cells.value(read);
        return cells.value(read - Write_Shift - (read == Trap_Cell_Conversion ? 1 : 0));
    };
    TSNMP_Trap_Entry entry;
    StoreText(entry.Community_Name.data(), 16, cell(Trap_Cell_Community_Name));
    const bool isInt = SNMP_Trap_Type_Is_Int(cell(Trap_Cell_Type));
    if (isInt)
        entry.Flags |= Flag_Int;
    // These cells must be asked for only in a read row: in a write row the time would map to cell
    // 6 - 4 = 2, which is the type. A write entry can therefore carry no flag but Flag_Int.
    if (readTable) {
        entry.Flags |= (Check_Box_Ticked(cell(Trap_Cell_On_Change)) ? Flag_On_Change : 0)
            | (Check_Box_Ticked(cell(Trap_Cell_On_Command)) ? Flag_On_Command : 0)
            | (Check_Box_Ticked(cell(Trap_Cell_On_Timer)) ? Flag_On_Timer : 0);
        entry.Time = quint32(Typed_Int64(cell(Trap_Cell_Time), 0));
        entry.IP_Address = AddressNumber(cell(Trap_Cell_IP_Address));
    }
    entry.Position = quint16(Typed_Int64(cell(Trap_Cell_Position), 0));
    entry.Bit = quint16(Typed_Int64(cell(Trap_Cell_Bit), 0));
    const qint64 size = Typed_Int64(cell(Trap_Cell_NumBits), 0);
    // An integer row gives its size in bits already; for other types the number counts bytes, so 4
    // is stored as 32.
    entry.Size_Bits = isInt ? quint16(size) : quint16(size * 8);
    StoreText(entry.Description.data(), 16, cell(Trap_Cell_Description));
    entry.Conversion = quint8(SNMP_Conversion_Code(cell(Trap_Cell_Conversion)));
    return entry;
}

// Fills the table from the enabled rows the editor keeps (up to its first
// row without a Community Name); at most its 256 entries.
quint32 ReadTrapTable(const QList<QStringList>& rows, bool readTable,
                      std::array<TSNMP_Trap_Entry, SNMP_Trap_Table_Entries>& table)
{
    quint32 count = 0;
    for (const QStringList& cells : rows) {
        // A blank name ends the table even when its row is disabled, and rows after it are not
        // read.
        if (Cell_Blank(cells, Trap_Cell_Community_Name))
            break;
        if (!Check_Box_Ticked(cells.value(Trap_Cell_Enable)) || count >= SNMP_Trap_Table_Entries)
            continue;
        // Disabled rows leave no hole, so the filled entries run from 0 to the count less one.
        table[count++] = TrapEntry(cells, readTable);
    }
    return count;
}

// The two texts take 16 bytes each, from 12 to 27 and from 28 to 43, and the address ends the
// entry at byte 47. Each of the 48 bytes is written.
void WriteTrapEntry(quint8* at, const TSNMP_Trap_Entry& e)
{
    Put16(at, e.Position);
    Put16(at + 2, e.Bit);
    Put16(at + 4, e.Size_Bits);
    at[6] = e.Conversion;
    at[7] = e.Flags;
    Put32(at + 8, e.Time);
    std::copy(e.Community_Name.begin(), e.Community_Name.end(), at + 12);
    std::copy(e.Description.begin(), e.Description.end(), at + 28);
    Put32(at + 44, e.IP_Address);
}

} // namespace

// The code is the place in the list counted from 1, so "FLOAT" gives 1 and "INT * 10" gives 10;
// reordering the list would change the stored codes. The blanks around the sign count: "FLOAT*10"
// is not found and gives 0.
int SNMP_Conversion_Code(const QString& text)
{
    static const char* const codes[] = {"FLOAT",        "FLOAT * 10",   "FLOAT * 100", "FLOAT / 10",
                                        "FLOAT / 100",  "FLOAT * 1000", "FLOAT / 1000", "INT * 1000",
                                        "INT * 100",    "INT * 10"};
    const QString key = UpperCase(Trim(text));
    for (int i = 0; i < int(std::size(codes)); ++i) {
        if (key == QLatin1String(codes[i]))
            return i + 1;
    }
    return 0;
}

// Write_SNMP_Trap_Tables writes all entries whatever the counts say, so rows of an earlier build
// would reach the image if they were not cleared here.
void Init_SNMP_Trap_Tables()
{
    BuilderState& state = State();
    state.trapRead.fill(TSNMP_Trap_Entry());
    state.trapWrite.fill(TSNMP_Trap_Entry());
    state.trapReadCount = state.trapWriteCount = 0;
}

// This also writes into bank 1, so it belongs after Init_Bank1_Defaults, which would erase its
// fields, and before Write_Bank1, which sums them.
bool Read_SNMP_Trap_For_Bank(QString& error)
{
    BuilderState& state = State();
    state.trapReadCount = state.trapWriteCount = 0;
    // Zero counts and both table addresses are in place before the file is looked for, so a
    // missing or refused file leaves two empty tables described.
    Put32(&state.bank1[0x59C], 0);
    Put32(&state.bank1[0x5A0], 0);
    Put32(&state.bank1[0x5A4], SNMP_Trap_Read_Device_Address);
    Put32(&state.bank1[0x5A8], SNMP_Trap_Write_Device_Address);
    if (!FileExists(File_SNMP_Trap))
        return true;

    TableRows rows;
    if (!Read_Project_Table(SNMP_Trap_File(), File_SNMP_Trap, rows, error))
        return false;
    state.trapReadCount = ReadTrapTable(rows.value(0), true, state.trapRead);
    state.trapWriteCount = ReadTrapTable(rows.value(1), false, state.trapWrite);
    Put32(&state.bank1[0x59C], state.trapReadCount);
    Put32(&state.bank1[0x5A0], state.trapWriteCount);
    return true;
}

int Write_SNMP_Trap_Tables(int pos, QByteArray& out)
{
    if (out.size() < pos + Trap_Part_Size)
        out.resize(pos + Trap_Part_Size);
    quint8* at = reinterpret_cast<quint8*>(out.data()) + pos;
    // The read table comes first. No clearing is needed beforehand, as the entries cover the whole
    // part without gaps.
    for (const auto* table : {&State().trapRead, &State().trapWrite}) {
        for (const TSNMP_Trap_Entry& e : *table) {
            WriteTrapEntry(at, e);
            at += Trap_Entry_Size;
        }
    }
    return pos + Trap_Part_Size;
}
