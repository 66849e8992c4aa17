/*
 * Describes the IEC 61850 variables table to the shared TableEditorFrame and checks its rows. The
 * constructor hands the frame the table description, the text numbers and the options; the
 * overrides then supply the file path, a column colour, the position limit and the check.
 * PrepareTables sets NByte_IN, which Controllo_dati uses as the bound for positions, while the
 * rules for a single row are in IEC61850_Variable_Fault.
 */
#include "app/tables/network/iec61850/UIEC61850_Variables.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/tables/common/GridRowOperations.h"
#include "app/tables/common/TableCheckBox.h"
#include "app/tables/network/iec61850/UIEC61850_VariablesChecks.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "platform/core/text/SysUtils.h"

TFIEC61850_Variables* FIEC61850_Variables = nullptr;

namespace {

constexpr TColor Variables_Name_Colour = 0xFEFAE0;
constexpr TColor Variables_Type_Colour = 0xA8FFA8;
constexpr TColor ReadOnly_Colour = 0xA8FFFF;
constexpr TColor Variables_Position_Colour = 0xF4D6FC;
constexpr TColor Conversion_Colour = 0xFFD5D5;

// A count, not the highest position: positions run from 0 to 1437.
constexpr int Variables_Positions = 1438;

// The order of the columns is a contract: the first is grid column 1, and IEC61850_Variable_Fault
// finds its cells by these numbers (Type is 3, Position 6). It also compares the type with the
// text "Digital (Bit)", so that item must stay the same in both places.
TableFile MakeVariablesFile()
{
    const QString Y = QStringLiteral("Y");
    const QString N = QStringLiteral("N");
    TableSection rows{QString(), QStringLiteral("ACG"), 0, 5014, 2,
        {{"Enable", 5015, 5022, 50, edDataCheckBox, Enable_Colour, Y},
         {"Name", 5016, 5023, 250, edNormal, Variables_Name_Colour, {}},
         {"Type", 5017, 5024, 80, edComboList, Variables_Type_Colour, {}, {"Int", "Float", "Digital (Bit)"}},
         {"Length", 5018, 5025, 65, edNormal, Variables_Type_Colour, {}},
         {"ReadOnly", 5019, 5026, 65, edDataCheckBox, ReadOnly_Colour, N},
         {"Position", 5020, 5027, 80, edNormal, Variables_Position_Colour, {}},
         {"StartBit", 5032, 5035, 60, edComboList, Variables_Position_Colour, {}, Number_Items(8)},
         {"Conversion", 5033, 5036, 75, edComboList, Conversion_Colour, {}, {"None", "Int to Float", "Float to Int"}},
         {"MultiplicationFactor", 5034, 5037, 75, edComboEdit, Conversion_Colour, {}, {"None"}},
         {"Swap", 5042, 5044, 45, edDataCheckBox, Conversion_Colour, N},
         {"SwapWord", 5043, 5045, 80, edDataCheckBox, Conversion_Colour, N},
         {"Mnemonic", 5021, 5028, 128, edNormal, clWhite, {}}}};
    return {QStringLiteral("IEC61850_Variables"), QStringLiteral("1.000"), {rows}};
}

// Caption, title, buttons, button hints, delete question, row error.
constexpr TableTexts VariablesTexts{5000, 5001, 5002, 5008, 5031, 5029};

TableFrameOptions VariablesOptions()
{
    TableFrameOptions o;
    // The header row and 50 variables.
    o.rowCount = 51;
    return o;
}

} // namespace

const TableFile& IEC61850_Variables_File()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for the frame and other users.
    static const TableFile file = MakeVariablesFile();
    return file;
}

TFIEC61850_Variables::TFIEC61850_Variables(QWidget* parent)
    : TableEditorFrame(parent, IEC61850_Variables_File(), VariablesTexts, 1155, VariablesOptions())
{
    setObjectName(QStringLiteral("FIEC61850_Variables"));
}

void TFIEC61850_Variables::TablesBuilt()
{
    ACG()->Columns()->Items(0)->SetColor(Enable_Colour);
}

TFIEC61850_Variables::~TFIEC61850_Variables() = default;

QString TFIEC61850_Variables::FilePath() const
{
    return File_IEC61850_Variables;
}

void TFIEC61850_Variables::PrepareTables()
{
    NByte_IN = Variables_Positions;
}

// Stops at the first faulty row, reports it and returns false. Rows without the Enable tick are
// skipped, so they may stay incomplete.
bool TFIEC61850_Variables::Controllo_dati()
{
    const QChar separator = Get_Decimal_Separator();
    const int used = UsedRows(0);
    for (int r = 1; r <= used; ++r) {
        if (!Check_Box_Ticked(ACG()->AllCells(1, r)))
            continue;
        // The fault number is also the index of its message, and 0 means no fault. Only the
        // position message gets the highest allowed value added: 1437 when NByte_IN is 1438.
        if (const int fault = IEC61850_Variable_Fault(Grid_Row_Cells(ACG(), r), NByte_IN, separator)) {
            RowFault(r, Lang_Texts[fault]
                            + (fault == IEC61850_Position_Fault ? QString::number(NByte_IN - 1) : QString()));
            return false;
        }
    }
    return true;
}
