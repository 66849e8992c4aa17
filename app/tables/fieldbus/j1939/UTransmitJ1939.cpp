/*
 * Describes the transmit table, turns rows of the older form into the present one as they load,
 * and checks the result. RowLoaded overwrites the boxes the older form decides, so Controllo_dati
 * sees a single form. The column order is shared with the enum here and the one in
 * TransmitJ1939_Fault; all three must change together.
 */
#include "app/tables/fieldbus/j1939/UTransmitJ1939.h"

#include "app/shell/UComon.h"
#include "app/tables/fieldbus/j1939/UTransmitJ1939Checks.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "platform/core/text/SysUtils.h"
#include "platform/xml/XmlElement.h"

TFTransmitJ1939* FTransmitJ1939 = nullptr;

namespace {

// Counting on from 5, On_Request is 6, On_Data_Change 7 and On_Timer 8, their places in the column
// list below.
enum { NByte_Column = 5, OnRequest_Column, OnDataChange_Column, OnTimer_Column };

TableFile MakeTransmitJ1939File()
{
    const QString N = QStringLiteral("N");
    return Frame_Table_File(QStringLiteral("Transmit_J1939"), 4414, 1,
        {{"Priority", 4415, 4425, 50, edNormal, clWhite, {}},
         {"DP", 4416, 4426, 65, edComboList, clWhite, {}, {"0", "1"}},
         {"PGN", 4417, 4427, 85, edNormal, clWhite, {}},
         {"SA", 4418, 4428, 95, edNormal, clWhite, {}},
         {"TP_NByte", 4419, 4429, 60, edNormal, clWhite, QStringLiteral("8")},
         {"On_Request", 4420, 4430, 55, edDataCheckBox, clWhite, N},
         {"On_Data_Change", 4421, 4431, 80, edDataCheckBox, clWhite, N},
         {"On_Timer", 4422, 4432, 60, edDataCheckBox, clWhite, N},
         {"SendTimer", 4423, 4433, 70, edNormal, clWhite, {}},
         {"Mnemonic", 4424, 4434, 115, edNormal, clWhite, {}}});
}

// Caption, title, buttons, button hints, delete question, row error.
constexpr TableTexts TransmitJ1939Texts{4400, 4401, 4402, 4408, 4443, 4435};

} // namespace

const TableFile& TransmitJ1939_File()
{
    static const TableFile file = MakeTransmitJ1939File();
    return file;
}

TFTransmitJ1939::TFTransmitJ1939(QWidget* parent)
    : TFrameTableEditor(parent, TransmitJ1939_File(), TransmitJ1939Texts, 800, 512)
{
    setObjectName(QStringLiteral("FTransmitJ1939"));
}

TFTransmitJ1939::~TFTransmitJ1939() = default;

QString TFTransmitJ1939::FilePath() const
{
    return File_J1939_Send_Frames;
}

void TFTransmitJ1939::PrepareTables()
{
    NUM_BYTE_OUT = 512;
}

void TFTransmitJ1939::RowLoaded(int, int row, const platform::XmlElement& element)
{
    TExColumnGrid* grid = sga();
    // The check refuses a count below 1, so one still empty after loading becomes 8.
    if (grid->AllCells(NByte_Column, row).isEmpty())
        grid->SetAllCells(NByte_Column, row, QStringLiteral("8"));
    // Without T_Type the boxes keep what they were loaded with.
    if (!element.HasAttribute(QStringLiteral("T_Type")))
        return;
    const QString type = UpperCase(element.Attribute(QStringLiteral("T_Type")));
    // The older form never sets On_Request. "On Timer" in any letter case gives N, N, Y, and a
    // value that is neither of the two compared below leaves no box set.
    grid->SetAllCells(OnRequest_Column, row, QStringLiteral("N"));
    grid->SetAllCells(OnDataChange_Column, row, type == QLatin1String("ON DATA CHANGE") ? "Y" : "N");
    grid->SetAllCells(OnTimer_Column, row, type == QLatin1String("ON TIMER") ? "Y" : "N");
}

QStringList TFTransmitJ1939::FormerAttributes(int) const
{
    // Must name the same attribute RowLoaded reads.
    return {QStringLiteral("T_Type")};
}

bool TFTransmitJ1939::Controllo_dati()
{
    return Show_Frame_Fault(TransmitJ1939_Fault(WrittenRows(), NUM_BYTE_OUT));
}
