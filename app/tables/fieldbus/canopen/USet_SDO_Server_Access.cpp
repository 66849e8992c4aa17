/*
 * Describes the SDO server's read and write tables as data, leaves their editing to the base class
 * and adds a check across rows. The sections have the same columns and differ in name, grid and
 * texts. Controllo_dati first checks each row of both grids by itself, then pairsUsedOnce compares
 * the rows with each other.
 */
#include "app/tables/fieldbus/canopen/USet_SDO_Server_Access.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/tables/common/GridRowOperations.h"
#include "app/tables/fieldbus/canopen/USet_SDO_Server_AccessChecks.h"

TFSet_SDO_Server_Access* FSet_SDO_Server_Access = nullptr;

namespace {

constexpr int Objects = 500;

// `header` and `hint` are the texts of the table's Index column.
TableSection SDOServerSection(bool write, int header, int hint)
{
    QList<TableColumn> columns{
        CANopen_Column("Index", header, hint, 65),
        CANopen_Column("SubIndex", header + 1, hint + 1, 61),
        CANopen_Column("NByte", header + 2, hint + 2, 55),
    };
    // The bytes take the numbers 3 to 6 after the Index column's text and Mnemonic takes 7: from
    // header 3717 that is 3720 to 3723, then 3724.
    for (int k = 0; k < 4; ++k)
        columns << CANopen_Column(QStringLiteral("Address_B%1").arg(k + 1), header + 3 + k, hint + 3 + k, 80);
    columns << CANopen_Column("Mnemonic", header + 7, hint + 7, 170);
    return write ? TableSection{QStringLiteral("SDO_Write"), QStringLiteral("sgb"), 3715, 3725, 1, columns}
                 : TableSection{QStringLiteral("SDO_Read"), QStringLiteral("sga"), 3714, 3716, 1, columns};
}

// Caption, title, buttons, button hints, delete question, row error.
constexpr TableTexts SDOServerTexts{3700, 3701, 3702, 3708, 3765, 3750};

} // namespace

const TableFile& SDO_Server_CANopen_File()
{
    static const TableFile file{QStringLiteral("SDO_Server_CANopen"), QStringLiteral("1.000"),
                                {SDOServerSection(false, 3717, 3734), SDOServerSection(true, 3726, 3742)}};
    return file;
}

TFSet_SDO_Server_Access::TFSet_SDO_Server_Access(QWidget* parent)
    : TCANopenTableEditor(parent, SDO_Server_CANopen_File(), SDOServerTexts, 749, Objects,
                          {QStringLiteral("FSet_SDO_Server_Access"), QStringLiteral("TS_SDO_Read"),
                           QStringLiteral("TS_SDO_Write")})
{
}

QString TFSet_SDO_Server_Access::FilePath() const
{
    return File_SDO_Server_CANopen;
}

bool TFSet_SDO_Server_Access::Controllo_dati()
{
    // The order matters: the pairs are compared only after both grids have passed the row rules.
    return Check_Grid(0, [](const QStringList& cells, int last) { return SDO_Server_Row_Fault(cells, false, last); })
        && Check_Grid(1, [](const QStringList& cells, int last) { return SDO_Server_Row_Fault(cells, true, last); })
        && pairsUsedOnce();
}

bool TFSet_SDO_Server_Access::pairsUsedOnce() const
{
    // Both tables go into one call, so that a pair used in the read and in the write table can be
    // found too.
    QList<QList<QStringList>> tables(2);
    for (int g = 0; g < 2; ++g) {
        const int used = UsedRows(g);
        // Grid rows count from 1, so row r lands at position r - 1 of its list.
        for (int r = 1; r <= used; ++r)
            tables[g] << Grid_Row_Cells(Grid(g), r);
    }
    const TSDO_Pair_Fault fault = SDO_Server_Repeated_Pair(tables);
    // A negative grid number means that no pair is repeated.
    if (fault.grid < 0)
        return true;
    // The message ends with the number of the earlier row, so the user can find both places.
    RowFault(fault.row, Lang_Texts[fault.text] + QString::number(fault.earlierRow));
    return false;
}
