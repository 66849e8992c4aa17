/*
 * Checks the enabled rows one by one, then the byte totals of the rows walked.
 * EtherNetIP_Table_Fault adds a row's counts only once EtherNetIP_Row_Fault finds no fault in it,
 * so a row fault is reported ahead of a total over its limit. The last two functions stand apart
 * from that walk: one judges the text of a data path, the other a connection read from an EDS
 * file.
 */
#include "app/tables/fieldbus/ethernetip/UEtherNetIP_Master_AccessChecks.h"

#include "app/shell/UComon.h"
#include "app/tables/fieldbus/ethernetip/EdsConnections.h"
#include "app/tables/common/TableEditorFrame.h"
#include "platform/core/text/SysUtils.h"

namespace {

enum EtherNetIPColumn {
    Enable = 1,
    IP = 2,
    NumInput = 4,
    NumOutput = 6,
    TimePoll = 7,
    DimHeaderTO = 12,
    DimHeaderOT = 13,
};

// Columns 3 to 11 in order, each with its range and the text of its fault.
struct RangeRule {
    int column;
    int low;
    int high;
    int text;
};
constexpr int PathMax = EtherNetIP_Path_Value_Max;
// The order decides which fault is reported when several cells are wrong; the text numbers do not
// follow the columns.
constexpr RangeRule Range_Rules[] = {
    {3, 0, 65535, 4133},       {4, 0, 65535, 4134},    {5, 0, 65535, 4135},    {6, 0, 65535, 4136},
    {7, 1, 100000000, 4137},   {8, 0, PathMax, 4145},  {9, 0, PathMax, 4151},  {10, 0, PathMax, 4146},
    {11, 0, PathMax, 4152},
};

bool HeaderOutside(const QStringList& cells, int column)
{
    // DEFAULT in any letter case passes without being read as a number.
    return Trim(UpperCase(cells.value(column))) != QLatin1String("DEFAULT") && Field_Outside(cells, column, 0, 7);
}

} // namespace

TFieldFault EtherNetIP_Row_Fault(const QStringList& cells)
{
    QString a, b, c, d;
    if (!Split_IP_Address(cells.value(IP), a, b, c, d))
        return {4132};
    for (const RangeRule& rule : Range_Rules) {
        if (Field_Outside(cells, rule.column, rule.low, rule.high))
            return {rule.text};
    }
    if (HeaderOutside(cells, DimHeaderTO))
        return {4157};
    if (HeaderOutside(cells, DimHeaderOT))
        return {4158};
    return {};
}

TFieldFault EtherNetIP_Table_Fault(const QList<QStringList>& rows, int Num_Byte_In, int Num_Byte_Out, int& row)
{
    qint64 sumIn = 0;
    qint64 sumOut = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList& cells = rows[i];
        if (!Check_Box_Ticked(cells.value(Enable)))
            continue;
        if (Trim(cells.value(IP)).isEmpty())
            break;
        if (const TFieldFault fault = EtherNetIP_Row_Fault(cells)) {
            row = i + 1;
            return fault;
        }
        sumIn += Typed_Hex_Int(cells.value(NumInput));
        sumOut += Typed_Hex_Int(cells.value(NumOutput));
    }
    row = 0;
    if (Num_Byte_In < sumIn)
        return {4138, QString::number(Num_Byte_In)};
    if (Num_Byte_Out < sumOut)
        return {4139, QString::number(Num_Byte_Out)};
    return {};
}

int Err_Check_Data_Path(const QString& Data_Path, int Num_DP)
{
    // Splitting an empty string would give one empty piece, so an empty path is turned into no
    // pieces and returns 2 for any positive Num_DP.
    const QStringList pieces = Data_Path.isEmpty() ? QStringList() : Data_Path.split(u',');
    for (const QString& piece : pieces) {
        // The prefix makes a bare piece hexadecimal: "10" is read as 16, and "1FF" as 511, which
        // returns 1.
        if (Outside(Typed_Hex_Int(QStringLiteral("0x") + Trim(piece)), 0, 255))
            return 1;
    }
    // Pieces beyond Num_DP are accepted.
    return pieces.size() < Num_DP ? 2 : 0;
}

bool Connection_Fits_Table(const TConnData& data)
{
    for (const quint32 value : {data.InstanceTO, data.ConnPointTO, data.InstanceOT, data.ConnPointOT}) {
        if (value > quint32(EtherNetIP_Path_Value_Max))
            return false;
    }
    return true;
}
