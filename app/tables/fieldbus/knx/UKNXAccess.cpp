/*
 * Describes the KNX table, repairs a loaded Priority and runs the row rules over the used rows.
 * KNX_Priorities supplies the column's list, the repair and the check, so the three agree.
 * Max_Num_Byte is read at each check, but the Position list is built from it in PrepareTables, so
 * a size changed afterwards reaches only the check.
 */
#include "app/tables/fieldbus/knx/UKNXAccess.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/tables/fieldbus/knx/UKNXAccessChecks.h"
#include "grid/cells/columns/ExColumnGrid.h"

TFKNXAccess* FKNXAccess = nullptr;

namespace {

// Places in the column list of MakeKNXFile, where Enable is column 1; a column inserted before
// them shifts both, and the enum in UKNXAccessChecks.cpp as well.
constexpr int Priority_Column = 5;
constexpr int Position_Column = 14;

// Every attribute a row lacks loads as an empty cell.
TableFile MakeKNXFile()
{
    // Position gets no items here because they depend on Max_Num_Byte; PrepareTables fills them
    // in.
    TableSection rows{QStringLiteral("KNX_in_Write"), QStringLiteral("ACG_KNX_in_Write"), 0, 4514, 2,
        {{"Enable", 4515, 4531, 50, edDataCheckBox, clWhite, {}},
         {"Source_Address", 4516, 4532, 70, edNormal, clWhite, {}},
         {"Destination_Address", 4517, 4533, 80, edNormal, clWhite, {}},
         {"APCI", 4518, 4534, 60, edComboEdit, clWhite, {}, {"Read", "Write"}},
         {"Priority", 4519, 4535, 75, edComboList, clWhite, {}, KNX_Priorities()},
         {"Format", 4520, 4536, 110, edComboList, clWhite, {},
          {"None", "Swap16", "Swap32", "Swap All", "Int to Float", "Float to Int", "Float16 to Float32",
           "Float16 to Int"}},
         {"MultiplicationFactor", 4561, 4563, 85, edNormal, clWhite, {}},
         {"Extended", 4521, 4537, 68, edDataCheckBox, clWhite, {}},
         {"ReTest", 4522, 4538, 50, edDataCheckBox, clWhite, {}},
         {"On_Command", 4523, 4540, 52, edDataCheckBox, clWhite, {}},
         {"On_Change", 4524, 4541, 71, edDataCheckBox, clWhite, {}},
         {"On_Timer", 4525, 4542, 62, edDataCheckBox, clWhite, {}},
         {"Poll_Time", 4526, 4543, 67, edNormal, clWhite, {}},
         {"Position", 4527, 4544, 55, edComboList, clWhite, {}},
         {"Bit_Mode", 4528, 4545, 55, edComboList, clWhite, {}, QStringList{"No"} + Number_Items(8)},
         {"Length", 4529, 4546, 55, edNormal, clWhite, {}},
         {"TimeOut", 4562, 4564, 96, edNormal, clWhite, {}},
         {"Mnemonic", 4530, 4547, 96, edNormal, clWhite, {}}}};
    return {QStringLiteral("BACnet_to_KNX"), QStringLiteral("1.002"), {rows}};
}

// Caption, title, buttons, button hints, delete question, row error.
constexpr TableTexts KNXTexts{4500, 4501, 4502, 4508, 4560, 4548};

TableFrameOptions KNXOptions()
{
    TableFrameOptions o;
    // The header row and 1024 data rows.
    o.rowCount = 1025;
    return o;
}

} // namespace

const TableFile& KNXAccess_File()
{
    static const TableFile file = MakeKNXFile();
    return file;
}

TFKNXAccess::TFKNXAccess(QWidget* parent) : TableEditorFrame(parent, KNXAccess_File(), KNXTexts, 1250, KNXOptions())
{
    setObjectName(QStringLiteral("FKNXAccess"));
}

TFKNXAccess::~TFKNXAccess() = default;

QString TFKNXAccess::FilePath() const
{
    return File_KNX_SetAccess;
}

void TFKNXAccess::PrepareTables()
{
    // Has to come first, as the next line builds the list from it.
    Max_Num_Byte = 1500;
    Set_Column_Items(ACG_KNX_in_Write(), Position_Column, Number_Items(Max_Num_Byte));
}

void TFKNXAccess::RowLoaded(int, int row, const platform::XmlElement&)
{
    // The match is exact, so "normal" or the empty cell of a missing attribute also becomes
    // "Normal"; left alone, such a row would fail the check with text 4553.
    if (!KNX_Priorities().contains(ACG_KNX_in_Write()->AllCells(Priority_Column, row)))
        ACG_KNX_in_Write()->SetAllCells(Priority_Column, row, QStringLiteral("Normal"));
}

bool TFKNXAccess::Controllo_dati()
{
    TFieldFault fault;
    // The result is the grid row at fault, 0 for none; `fault` is read only when a row is named.
    const int row = First_Row_Fault(
        ACG_KNX_in_Write(), UsedRows(0),
        [this](const QStringList& cells) { return KNX_Row_Fault(cells, Max_Num_Byte); }, fault);
    if (row)
        RowFault(row, Lang_Texts[fault.text] + fault.tail);
    return row == 0;
}
