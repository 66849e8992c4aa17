/*
 * Describes the receive and transmit PDO tables as data and leaves their editing to the base
 * class. The section builders give each column its name, text numbers and width, and
 * PDO_CANopen_File joins both sections into one file description. The constructor passes that on
 * with the limit of 30 rows, and Controllo_dati applies the row rules to grid 0 (receive) and grid
 * 1 (transmit).
 */
#include "app/tables/fieldbus/canopen/USet_PDO_Access.h"

#include "app/shell/UComon.h"
#include "app/tables/fieldbus/canopen/USet_PDO_AccessChecks.h"

TFSet_PDO_Access* FSet_PDO_Access = nullptr;

namespace {

constexpr int PDOs = 30;

// COB-ID, Dimension and the eight byte positions, which both tables begin
// with; `header` and `hint` are the texts of the COB-ID column.
QList<TableColumn> FrameColumns(int header, int hint)
{
    QList<TableColumn> columns{
        CANopen_Column("COB-ID", header, hint, 65),
        CANopen_Column("Dimension", header + 1, hint + 1, 65),
    };
    // The text numbers run on without a gap: from header 3517 the bytes take 3519 to 3526, and
    // TimeOut follows with 3527.
    for (int k = 0; k < 8; ++k)
        columns << CANopen_Column(QStringLiteral("Address_B%1").arg(k + 1), header + 2 + k, hint + 2 + k, 45);
    return columns;
}

TableSection ReceiveSection()
{
    QList<TableColumn> columns = FrameColumns(3517, 3543);
    // The time column must stay right after the eight bytes, as PDO_Row_Fault reads it from column
    // 11; Send_Time has the same place.
    columns << CANopen_Column("TimeOut", 3527, 3553, 65) << CANopen_Column("Mnemonic", 3528, 3554, 173);
    return {QStringLiteral("Receive_PDO"), QStringLiteral("sga"), 3514, 3516, 1, columns};
}

TableSection TransmitSection()
{
    QList<TableColumn> columns = FrameColumns(3530, 3555);
    columns << CANopen_Column("Send_Time", 3540, 3565, 65)
            << CANopen_Column("On_Change", 3541, 3566, 68, edDataCheckBox)
            << CANopen_Column("Mnemonic", 3542, 3567, 105);
    return {QStringLiteral("Transmit_PDO"), QStringLiteral("sgb"), 3515, 3529, 1, columns};
}

// Caption, title, buttons, button hints, delete question, row error.
constexpr TableTexts PDOTexts{3500, 3501, 3502, 3508, 3591, 3568};

} // namespace

const TableFile& PDO_CANopen_File()
{
    // Built once on the first call and kept until the program ends, so the returned reference
    // stays valid.
    static const TableFile file{QStringLiteral("PDO_CANopen"), QStringLiteral("1.000"),
                                {ReceiveSection(), TransmitSection()}};
    return file;
}

TFSet_PDO_Access::TFSet_PDO_Access(QWidget* parent)
    : TCANopenTableEditor(parent, PDO_CANopen_File(), PDOTexts, 798, PDOs,
                          {QStringLiteral("FSet_PDO_Access"), QStringLiteral("TS_Receive_PDO"),
                           QStringLiteral("TS_Transmit_PDO")})
{
}

QString TFSet_PDO_Access::FilePath() const
{
    return File_PDO_CANopen;
}

bool TFSet_PDO_Access::Controllo_dati()
{
    // The transmit grid is checked only when the receive grid has passed.
    return Check_Grid(0, [](const QStringList& cells, int last) { return PDO_Row_Fault(cells, false, last); })
        && Check_Grid(1, [](const QStringList& cells, int last) { return PDO_Row_Fault(cells, true, last); });
}
