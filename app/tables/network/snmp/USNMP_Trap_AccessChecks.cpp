#include "app/tables/network/snmp/USNMP_Trap_AccessChecks.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/tables/common/TableCheckBox.h"
#include "app/tables/network/snmp/USNMP_Trap_Access.h"
#include "platform/core/text/SysUtils.h"

namespace {

constexpr int Text_Trap_Row_Error = 6260;
constexpr int Text_Trap_Descriptions_Differ = 6280;
constexpr int Trap_Table_Rows = 256;

// Where a table keeps its cells (real grid columns; -1: the table has no such
// column) and the texts of its faults.
struct TrapLayout {
    int type, time, position, bit, numBits, description, address, conversion;
    int nameFault, typeFault, timeFault, positionFault, bitFault, bitZeroFault, bitsFault, bytesFault,
        descriptionFault, moduleNameFault, addressFault, conversionFault, nameLengthFault, descriptionLengthFault,
        positionRangeFault;
};

const TrapLayout Trap_Read_Layout{3,    7,    8,    9,    10,   11,   12,   13,   6276, 6261, 6262, 6263,
                                  6264, 6265, 6266, 6267, 6277, 6287, 6268, 6285, 6294, 6296, 6298};
const TrapLayout Trap_Write_Layout{3,    -1,   4,    5,    6,    7,    -1,   8,    6278, 6269, 0,    6270,
                                   6271, 6272, 6273, 6274, 6279, 6288, 0,    6286, 6295, 6297, 6299};

// A Description met by the check, and where.
struct MetDescription {
    QString text;
    int section;
    int row;
};

// A row's cells by real grid column (cells start at column 1).
struct TrapRow {
    const QStringList& cells;
    QString operator[](int column) const { return cells.value(column - 1); }
    bool blank(int column) const { return Trim((*this)[column]).isEmpty(); }
};

bool TrapRowEnabled(const TrapRow& row)
{
    return Check_Box_Ticked(row[1]);
}

// The builder stores the address read part by part without trimming, so a
// blank that the split forgives would reach the gateway as a 0.
bool ValidTrapAddressText(const QString& text)
{
    QString a, b, c, d;
    quint8 b1 = 0, b2 = 0, b3 = 0, b4 = 0;
    return Split_IP_Address(text, a, b, c, d) && !IP_Address_To_Bytes(text, b1, b2, b3, b4);
}

// The text index of the row's first fault, 0 when it passes; `number`
// receives the column of the number cell that broke it, if one did.
int TrapRowFaultText(const TrapLayout& l, const TrapRow& row, QStringList& descriptions, int& number)
{
    const auto numberFault = [&number](int column, int fault) {
        number = column;
        return fault;
    };
    if (TFSNMP_Trap_Access::Check_Error_CommName_Desc(row[2], 0))
        return l.nameFault;
    if (row[2].size() > SNMP_Trap_Text_Longest)
        return l.nameLengthFault;
    if (!SNMP_Trap_Type_Known(row[l.type]))
        return l.typeFault;
    const bool isInt = SNMP_Trap_Type_Is_Int(row[l.type]);
    // On Timer stands just before Time.
    if (l.time >= 0 && Check_Box_Ticked(row[l.time - 1]) && Outside(Typed_Int(row[l.time]), 1, 1000000000))
        return numberFault(l.time, l.timeFault);
    // A position that is a number past the last one is refused naming the
    // last; one that is none is not selected.
    if (row.blank(l.position) || Typed_Int(row[l.position]) < 0)
        return numberFault(l.position, l.positionFault);
    if (Outside(Typed_Int(row[l.position]), 0, SNMP_Trap_Positions - 1))
        return numberFault(l.position, l.positionRangeFault);
    if (row.blank(l.bit))
        return l.bitFault;
    if (!isInt && Trim(row[l.bit]) != "0")
        return l.bitZeroFault;
    if (Outside(Typed_Int(row[l.bit]), 0, SNMP_Trap_Bits - 1))
        return numberFault(l.bit, l.bitFault);
    const int size = Typed_Int(row[l.numBits]);
    if (isInt && Outside(size, 1, 64))
        return numberFault(l.numBits, l.bitsFault);
    if (!isInt && Outside(size, 1, 16))
        return numberFault(l.numBits, l.bytesFault);
    const QString description = row[l.description];
    if (TFSNMP_Trap_Access::Check_Error_CommName_Desc(description, 1))
        return l.descriptionFault;
    if (description.size() > SNMP_Trap_Text_Longest)
        return l.descriptionLengthFault;
    if (TFSNMP_Trap_Access::Is_MIB_Module_Name(description))
        return l.moduleNameFault;
    descriptions << description;
    if (l.address >= 0 && !ValidTrapAddressText(row[l.address]))
        return l.addressFault;
    if (SNMP_Conversion_Index(row[l.conversion]) < 0)
        return l.conversionFault;
    return 0;
}

TableFault TrapTableFault(int section, const QList<QStringList>& rows, QList<MetDescription>& met)
{
    const TrapLayout& layout = section == 0 ? Trap_Read_Layout : Trap_Write_Layout;
    for (int i = 0; i < rows.size(); ++i) {
        const TrapRow row{rows[i]};
        if (!TrapRowEnabled(row))
            continue;
        QStringList descriptions;
        int number = -1;
        const int fault = TrapRowFaultText(layout, row, descriptions, number);
        for (const QString& description : descriptions)
            met.append({description, section, i + 1});
        if (fault)
            return Row_Fault(section, i + 1, fault, number < 0 ? Lang_Texts[fault] : Number_Rule_Text(fault, row[number]));
    }
    return {};
}

// Two Descriptions that differ at most in letter case name the same object
// for a MIB compiler; the second one met is the fault's place.
TableFault SameDescriptionFault(const QList<MetDescription>& met)
{
    for (int j = 1; j < met.size(); ++j) {
        for (int i = 0; i < j; ++i) {
            if (met[i].text.compare(met[j].text, Qt::CaseInsensitive) == 0) {
                TableFault fault = Tables_Fault(Lang_Texts[Text_Trap_Descriptions_Differ], Text_Trap_Descriptions_Differ);
                fault.section = met[j].section;
                return fault;
            }
        }
    }
    return {};
}

} // namespace

bool SNMP_Trap_Type_Known(const QString& type)
{
    const QString key = UpperCase(Trim(type));
    return key == QLatin1String("INT") || key == QLatin1String("STRING");
}

bool SNMP_Trap_Type_Is_Int(const QString& type)
{
    return UpperCase(Trim(type)) == QLatin1String("INT");
}

int SNMP_Conversion_Index(const QString& text)
{
    const QStringList& items = SNMP_Trap_Conversions();
    for (int i = 0; i < items.size(); ++i)
        if (items[i].compare(Trim(text), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TableFault SNMP_Trap_Fault(const TableRows& rows, QStringList* descriptions)
{
    QList<MetDescription> met;
    TableFault fault = TrapTableFault(0, rows.value(0), met);
    if (!fault)
        fault = TrapTableFault(1, rows.value(1), met);
    if (descriptions) {
        descriptions->clear();
        for (const MetDescription& description : met)
            *descriptions << description.text;
    }
    return fault ? fault : SameDescriptionFault(met);
}

bool Check_SNMP_Trap_File(QString& message)
{
    return Check_Table_File(
        SNMP_Trap_File(), File_SNMP_Trap, {Trap_Table_Rows, Trap_Table_Rows},
        [](const TableRows& rows) { return SNMP_Trap_Fault(rows); }, Text_Trap_Row_Error, message);
}

bool Check_SNMP_Trap_Rows_Kept(const TableRows& rows, QString& message)
{
    return Check_Rows_Kept(SNMP_Trap_File(), File_SNMP_Trap, rows, {Trap_Table_Rows, Trap_Table_Rows}, message);
}
