/*
 * Describes the SDO client's read and write tables as data and leaves their editing to the base
 * class. One builder makes both sections, since the write table differs only by an additional
 * On_Change column, its texts and a narrower Mnemonic. The constructor passes the joined file
 * description on with the limit of 256 rows, and Controllo_dati checks grid 0 as reads and grid 1
 * as writes.
 */
#include "app/tables/fieldbus/canopen/USet_SDO_Client_Access.h"

#include "app/shell/UComon.h"
#include "app/tables/fieldbus/canopen/USet_SDO_Client_AccessChecks.h"

TFSet_SDO_Client_Access* FSet_SDO_Client_Access = nullptr;

namespace {

constexpr int Requests = 256;

// `header` and `hint` are the texts of the table's ID Device column.
TableSection SDOClientSection(bool write, int header, int hint)
{
    QList<TableColumn> columns{
        CANopen_Column("Device_ID", header, hint, 60),
        CANopen_Column("Index", header + 1, hint + 1, 55),
        CANopen_Column("SubIndex", header + 2, hint + 2, 60),
        CANopen_Column("NByte", header + 3, hint + 3, 45),
        CANopen_Column("Poll_Time", header + 4, hint + 4, 60),
    };
    // Offset of the next column from both `header` and `hint`. For reads the addresses take 3622
    // to 3625 and Mnemonic 3626; for writes On_Change takes 3633 and moves the addresses to 3634
    // to 3637.
    int next = 5;
    if (write) {
        // This column moves Address_B1 from column 6 to 7, which SDO_Client_Row_Fault has to match
        // in its `addressColumn`.
        columns << CANopen_Column("On_Change", header + next, hint + next, 68, edDataCheckBox);
        ++next;
    }
    for (int k = 0; k < 4; ++k, ++next)
        columns << CANopen_Column(QStringLiteral("Address_B%1").arg(k + 1), header + next, hint + next, 70);
    columns << CANopen_Column("Mnemonic", header + next, hint + next, write ? 95 : 163);
    return write ? TableSection{QStringLiteral("SDO_Write"), QStringLiteral("sgb"), 3615, 3627, 1, columns}
                 : TableSection{QStringLiteral("SDO_Read"), QStringLiteral("sga"), 3614, 3616, 1, columns};
}

// Caption, title, buttons, button hints, delete question, row error.
constexpr TableTexts SDOClientTexts{3600, 3601, 3602, 3608, 3679, 3660};

} // namespace

const TableFile& SDO_Client_CANopen_File()
{
    static const TableFile file{QStringLiteral("SDO_Client_CANopen"), QStringLiteral("1.000"),
                                {SDOClientSection(false, 3617, 3639), SDOClientSection(true, 3628, 3649)}};
    return file;
}

TFSet_SDO_Client_Access::TFSet_SDO_Client_Access(QWidget* parent)
    : TCANopenTableEditor(parent, SDO_Client_CANopen_File(), SDOClientTexts, 798, Requests,
                          {QStringLiteral("FSet_SDO_Client_Access"), QStringLiteral("TS_SDO_Read"),
                           QStringLiteral("TS_SDO_Write")})
{
}

QString TFSet_SDO_Client_Access::FilePath() const
{
    return File_SDO_Client_CANopen;
}

bool TFSet_SDO_Client_Access::Controllo_dati()
{
    // A fault in the read grid ends the check before the write grid is looked at.
    return Check_Grid(0, [](const QStringList& cells, int last) { return SDO_Client_Row_Fault(cells, false, last); })
        && Check_Grid(1, [](const QStringList& cells, int last) { return SDO_Client_Row_Fault(cells, true, last); });
}
