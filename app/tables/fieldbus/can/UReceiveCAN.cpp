/*
 * Describes the CAN receive table, from its columns to its texts and file path, and hands this to
 * the shared CAN frame editor, which does the loading and checking. The row rule finds cells by
 * column number, so the column order here and the constants of the checks must change together.
 */
#include "app/tables/fieldbus/can/UReceiveCAN.h"

#include "app/shell/UComon.h"
#include "app/tables/fieldbus/can/CANFrameChecks.h"
#include "app/tables/fieldbus/can/UReceiveCANChecks.h"

TFReceiveCAN* FReceiveCAN = nullptr;

namespace {

constexpr int ReceiveCAN_Data_Bytes = 2000;

TableFile MakeReceiveCANFile()
{
    QList<TableColumn> columns{
        {"Enable", 3309, 3329, 50, edDataCheckBox, clWhite, QStringLiteral("Y")},
        {"COBID", 3310, 3330, 90, edNormal, clWhite, {}},
        {"CAN_Type", 3311, 3331, 90, edComboList, clWhite, {}, {CAN_Standard_Type(), "2.0B (29 bits)"}},
        {"Dim", 3312, 3332, 70, edNormal, clWhite, {}},
        {"TimeOut", 3313, 3334, 75, edNormal, clWhite, QStringLiteral("0")},
    };
    // Bytes 1 to 8 take header texts 3314 to 3321 and hints 3335 to 3342. They follow five
    // columns, so Byte1 is real column 6, as ReceiveCAN_Byte1_Column says.
    for (int k = 1; k <= 8; ++k)
        columns << CAN_Byte_Column(k, 3313 + k, 3334 + k);
    columns << TableColumn{"Mnemonic", 3322, 3343, 185, edNormal, clWhite, {}};
    return {QStringLiteral("Receive_Frames"), QStringLiteral("1.000"),
            {{QString(), QStringLiteral("ACG_CAN_Receive"), 0, 3308, 2, columns}}};
}

// Caption, title, buttons, button hints, delete question, row error.
constexpr TableTexts ReceiveCANTexts{3300, 3301, 3302, 3323, 3358, 3344};

} // namespace

const TableFile& ReceiveCAN_File()
{
    static const TableFile file = MakeReceiveCANFile();
    return file;
}

TFReceiveCAN::TFReceiveCAN(QWidget* parent)
    : TCANFrameEditor(parent, ReceiveCAN_File(), ReceiveCANTexts, 1010, ReceiveCAN_Data_Bytes, ReceiveCAN_Byte1_Column,
                      ReceiveCAN_Row_Fault)
{
    setObjectName(QStringLiteral("FReceiveCAN"));
}

TFReceiveCAN::~TFReceiveCAN() = default;

QString TFReceiveCAN::FilePath() const
{
    return File_CAN_Rec_Frames;
}
