#include "app/tables/network/snmp/USNMP_Trap_AccessChecks.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/tables/network/snmp/USNMP_Trap_Access.h"
#include "platform/core/SysUtils.h"

namespace {

constexpr int Text_Trap_Row_Error = 6260;
constexpr int Text_Trap_Descriptions_Differ = 6280;
constexpr int Trap_Table_Rows = 256;

// Where a table keeps its cells (real grid columns; -1: the table has no such
// column) and the texts of its faults.
struct TrapLayout {
    int type, time, position, bit, numBits, description, address, conversion;
    int nameFault, typeFault, timeFault, positionFault, bitFault, bitZeroFault, bitsFault, bytesFault,
        descriptionFault, moduleNameFault, addressFault, conversionFault;
};

const TrapLayout Trap_Read_Layout{3, 7, 8, 9, 10, 11, 12, 13,
                         6276, 6261, 6262, 6263, 6264, 6265, 6266, 6267, 6277, 6287, 6268, 6285};
const TrapLayout Trap_Write_Layout{3, -1, 4, 5, 6, 7, -1, 8,
                          6278, 6269, 0, 6270, 6271, 6272, 6273, 6274, 6279, 6288, 0, 6286};

// A row's cells by real grid column (cells start at column 1).
struct TrapRow {
    const QStringList& cells;
    QString operator[](int column) const { return cells.value(column - 1); }
    bool blank(int column) const { return Trim((*this)[column]).isEmpty(); }
};

bool TrapRowEnabled(const TrapRow& row)
{
    return UpperCase(row[1]) == "Y";
}

// The builder stores the address read part by part without trimming, so a
// blank that the split forgives would reach the gateway as a 0.
bool ValidTrapAddressText(const QString& text)
{
    QString a, b, c, d;
    quint8 b1 = 0, b2 = 0, b3 = 0, b4 = 0;
    return Split_IP_Address(text, a, b, c, d) && !IP_Address_To_Bytes(text, b1, b2, b3, b4);
}

// The text index of the row's first fault, 0 when it passes.
int TrapRowFaultText(const TrapLayout& l, const TrapRow& row, QStringList& descriptions)
{
    if (TFSNMP_Trap_Access::Check_Error_CommName_Desc(row[2], 0))
        return l.nameFault;
    if (row.blank(l.type))
        return l.typeFault;
    const bool isInt = UpperCase(row[l.type]) == "INT";
    // On Timer stands just before Time.
    if (l.time >= 0 && UpperCase(row[l.time - 1]) == "Y" && Outside(Typed_Int(row[l.time]), 1, 1000000000))
        return l.timeFault;
    if (row.blank(l.position) || Outside(Typed_Int(row[l.position]), 0, SNMP_Trap_Positions - 1))
        return l.positionFault;
    if (row.blank(l.bit))
        return l.bitFault;
    if (!isInt && Trim(row[l.bit]) != "0")
        return l.bitZeroFault;
    if (Outside(Typed_Int(row[l.bit]), 0, SNMP_Trap_Bits - 1))
        return l.bitFault;
    const int size = Typed_Int(row[l.numBits]);
    if (isInt && Outside(size, 1, 64))
        return l.bitsFault;
    if (!isInt && Outside(size, 1, 16))
        return l.bytesFault;
    const QString description = row[l.description];
    if (TFSNMP_Trap_Access::Check_Error_CommName_Desc(description, 1))
        return l.descriptionFault;
    if (TFSNMP_Trap_Access::Is_MIB_Module_Name(description))
        return l.moduleNameFault;
    descriptions << description;
    if (l.address >= 0 && !ValidTrapAddressText(row[l.address]))
        return l.addressFault;
    if (row.blank(l.conversion))
        return l.conversionFault;
    return 0;
}

TableFault TrapTableFault(const TrapLayout& layout, const QList<QStringList>& rows, QStringList& descriptions)
{
    for (int i = 0; i < rows.size(); ++i) {
        const TrapRow row{rows[i]};
        if (!TrapRowEnabled(row))
            continue;
        if (const int fault = TrapRowFaultText(layout, row, descriptions))
            return Row_Fault(i + 1, Lang_Texts[fault]);
    }
    return {};
}

} // namespace

TableFault SNMP_Trap_Fault(const TableRows& rows, QStringList* descriptions)
{
    QStringList met;
    TableFault fault = TrapTableFault(Trap_Read_Layout, rows.value(0), met);
    if (!fault)
        fault = TrapTableFault(Trap_Write_Layout, rows.value(1), met);
    if (descriptions)
        *descriptions = met;
    if (fault)
        return fault;
    for (int i = 0; i < met.size(); ++i) {
        for (int j = i + 1; j < met.size(); ++j) {
            if (met[i] == met[j])
                return Tables_Fault(Lang_Texts[Text_Trap_Descriptions_Differ]);
        }
    }
    return {};
}

bool Check_SNMP_Trap_File(QString& message)
{
    return Check_Table_File(
        SNMP_Trap_File(), File_SNMP_Trap, {Trap_Table_Rows, Trap_Table_Rows},
        [](const TableRows& rows) { return SNMP_Trap_Fault(rows); }, Text_Trap_Row_Error, message);
}
