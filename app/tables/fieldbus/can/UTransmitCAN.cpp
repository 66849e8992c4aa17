/*
 * Describes the CAN transmit table and passes it to the shared CAN frame editor, adding one step
 * when a row is loaded: a timer row stored without a time gets one. Column numbers in the checks
 * and in RowLoaded rest on the column order given here.
 */
#include "app/tables/fieldbus/can/UTransmitCAN.h"

#include "app/shell/UComon.h"
#include "app/tables/common/TableCheckBox.h"
#include "app/tables/fieldbus/can/CANFrameChecks.h"
#include "app/tables/fieldbus/can/UTransmitCANChecks.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "platform/xml/XmlElement.h"

TFTransmitCAN* FTransmitCAN = nullptr;

namespace {

constexpr int TransmitCAN_Data_Bytes = 3400;

TableFile MakeTransmitCANFile()
{
    const QString Y = QStringLiteral("Y");
    const QString N = QStringLiteral("N");
    // CAN_Type has a default here, so a row stored without that attribute counts as an 11-bit
    // frame and its COBID may not exceed 2047.
    QList<TableColumn> columns{
        {"Enable", 3409, 3431, 50, edDataCheckBox, clWhite, Y},
        {"COBID", 3410, 3432, 90, edNormal, clWhite, {}},
        {"CAN_Type", 3411, 3433, 90, edComboList, clWhite, CAN_Standard_Type(), {CAN_Standard_Type(), "2.0B (29 bits)"}},
        {"Dim", 3412, 3434, 70, edNormal, clWhite, {}},
        {"OnChange", 3413, 3435, 65, edDataCheckBox, clWhite, Y},
        {"OnCMD", 3462, 3463, 50, edDataCheckBox, clWhite, N},
        {"OnTimer", 3414, 3436, 55, edDataCheckBox, clWhite, N},
        {"Time", 3415, 3437, 70, edNormal, clWhite, {}},
    };
    // Eight columns come before, so Byte1 is real column 9 and Byte8 column 16; OnTimer and Time
    // are columns 7 and 8. A column inserted ahead of them shifts the constants in the checks.
    for (int k = 1; k <= 8; ++k)
        columns << CAN_Byte_Column(k, 3415 + k, 3437 + k);
    columns << TableColumn{"Mnemonic", 3424, 3446, 110, edNormal, clWhite, {}};
    return {QStringLiteral("Transmit_Frames"), QStringLiteral("1.000"),
            {{QString(), QStringLiteral("ACG_CAN_Transmit"), 0, 3408, 2, columns}}};
}

// Caption, title, buttons, button hints, delete question, row error.
constexpr TableTexts TransmitCANTexts{3400, 3401, 3402, 3425, 3461, 3447};

} // namespace

const TableFile& TransmitCAN_File()
{
    static const TableFile file = MakeTransmitCANFile();
    return file;
}

TFTransmitCAN::TFTransmitCAN(QWidget* parent)
    : TCANFrameEditor(parent, TransmitCAN_File(), TransmitCANTexts, 1100, TransmitCAN_Data_Bytes, TransmitCAN_Byte1_Column,
                      TransmitCAN_Row_Fault)
{
    setObjectName(QStringLiteral("FTransmitCAN"));
}

TFTransmitCAN::~TFTransmitCAN() = default;

QString TFTransmitCAN::FilePath() const
{
    return File_CAN_Send_Frames;
}

void TFTransmitCAN::RowLoaded(int, int row, const platform::XmlElement& element)
{
    // The test is on the attribute, not on the cell: a Time that is stored but empty stays empty,
    // and the row check then refuses it for a timer row.
    if (!element.HasAttribute(QStringLiteral("Time"))
        && Check_Box_Ticked(ACG_CAN_Transmit()->AllCells(TransmitCAN_OnTimer_Column, row)))
        ACG_CAN_Transmit()->SetAllCells(TransmitCAN_Time_Column, row, QStringLiteral("0"));
}
