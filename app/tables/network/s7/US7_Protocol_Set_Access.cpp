/*
 * Describes the read and the write table of S7 data as column lists, hands them to the shared
 * table editor and checks their enabled rows. PLCColumns gives both sections the same first
 * thirteen columns, S7ReadSection and S7WriteSection append their own, and S7_Protocol_File joins
 * the two for the constructor. PrepareTables sets the position limits and fills the Position lists
 * from them. Controllo_dati empties the connection table, then runs checkTable on the read and the
 * write table in turn, so that both draw on the same entries.
 */
#include "app/tables/network/s7/US7_Protocol_Set_Access.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/tables/common/GridRowOperations.h"
#include "app/tables/common/TableCheckBox.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "grid/foundation/pagecontrol/ExPageControl.h"
#include "platform/core/text/SysUtils.h"

TFS7_Protocol_Set_Access* FS7_Protocol_Set_Access = nullptr;

namespace {

constexpr TColor PLC_Colour = 0xFEFAE0;
constexpr TColor Poll_Colour = 0xA8FFA8;
constexpr TColor S7_Position_Colour = 0xF4D6FC;
constexpr TColor S7_Swap_Colour = 0xA8FFFF;

// Enable is column 1, so the thirteen shared columns end at 13: Position is 14 in the read table
// and, behind OnChange and OnCMD, 16 in the write table. The fault lists in the checks file hold
// the same two numbers, so a column put in before Position must be followed there as well.
constexpr int Read_Position_Column = 14;
constexpr int Write_Position_Column = 16;
constexpr int S7_Positions = 1500;

// The columns both tables begin with, through Poll Time: headers and hints
// of the read table, then of the write table.
QList<TableColumn> PLCColumns(bool write)
{
    const QString Y = QStringLiteral("Y");
    const QString zero = QStringLiteral("0");
    const QStringList bits = Number_Items(8);
    // Picks the text number for the table being built: the Enable header is 5917 for the read
    // table and 5930 for the write table.
    const auto t = [write](int read, int written) { return write ? written : read; };
    return {
        {"Enable", t(5917, 5930), t(5944, 5956), 50, edDataCheckBox, Enable_Colour, Y},
        {"PLC_Address", t(5918, 5931), t(5945, 5957), 100, edNormal, PLC_Colour, {}},
        {"PLC_Port", t(5919, 5932), t(5946, 5958), 60, edNormal, PLC_Colour, {}},
        {"PLC_Type", t(5920, 5933), t(5947, 5959), 80, edComboList, PLC_Colour, {},
         {"Logo0BA8", "S7200", "S7300", "S7400", "S71200", "S71500"}},
        {"Rack", t(6013, 6015), t(6017, 6019), 45, edNormal, PLC_Colour, zero},
        {"Slot", t(6014, 6016), t(6018, 6020), 45, edNormal, PLC_Colour, zero},
        {"Data_Type", t(5921, 5934), t(5948, 5960), 70, edComboList, PLC_Colour, {},
         {"Bit", "Byte", "Char", "Word", "Int", "DWord", "DInt", "Real"}},
        {"Data_Identifier", t(5922, 5935), t(5949, 5961), 90, edComboList, PLC_Colour, {},
         {"OB", "DB", "SDB", "FC", "SFC", "FB", "SFB"}},
        {"DB_Number", t(5989, 5993), t(5997, 6001), 80, edNormal, PLC_Colour, {}},
        {"PLC_Area", t(5990, 5994), t(5998, 6002), 115, edComboList, PLC_Colour, {},
         {"Direct peripheral access (P)", "Inputs (I)", "Output (Q)", "Flags (M) (Merker)"}},
        {"PLC_Add", t(5991, 5995), t(5999, 6003), 60, edNormal, PLC_Colour, {}},
        {"PLC_Bit", t(5992, 5996), t(6000, 6004), 60, edComboList, PLC_Colour, {}, bits},
        {"PollTime", t(5923, 5936), t(5950, 5962), 64, edNormal, Poll_Colour, {}},
    };
}

TableSection S7ReadSection()
{
    QList<TableColumn> columns = PLCColumns(false);
    // Position gets no items here, as its list depends on NByte_IN; PrepareTables supplies it.
    columns << TableColumn{"Position", 5924, 5951, 60, edComboList, S7_Position_Colour, {}}
            << TableColumn{"Bit", 5925, 5952, 64, edComboList, S7_Position_Colour, {}, Number_Items(8)}
            << TableColumn{"Swap", 5926, 5953, 40, edDataCheckBox, S7_Swap_Colour, {}}
            << TableColumn{"SwapWord", 5927, 5954, 80, edDataCheckBox, S7_Swap_Colour, {}}
            << TableColumn{"Mnemonic", 5928, 5955, 204, edNormal, clWhite, {}};
    return {QStringLiteral("S7_Protocol_Read"), QStringLiteral("ACG_S7_Read"), 5914, 5916, 2, columns};
}

TableSection S7WriteSection()
{
    QList<TableColumn> columns = PLCColumns(true);
    // OnChange and OnCMD exist only in this table and push Position and Bit two columns to the
    // right, to 16 and 17.
    columns << TableColumn{"OnChange", 5937, 5963, 70, edDataCheckBox, Poll_Colour, {}}
            << TableColumn{"OnCMD", 5938, 5964, 56, edDataCheckBox, Poll_Colour, {}}
            << TableColumn{"Position", 5939, 5965, 60, edComboList, S7_Position_Colour, {}}
            << TableColumn{"Bit", 5940, 5966, 64, edComboList, S7_Position_Colour, {}, Number_Items(8)}
            << TableColumn{"Swap", 5941, 5967, 40, edDataCheckBox, S7_Swap_Colour, {}}
            << TableColumn{"SwapWord", 5942, 5968, 80, edDataCheckBox, S7_Swap_Colour, {}}
            << TableColumn{"Mnemonic", 5943, 5969, 78, edNormal, clWhite, {}};
    return {QStringLiteral("S7_Protocol_Write"), QStringLiteral("ACG_S7_Write"), 5915, 5929, 2, columns};
}

// Caption, title, buttons, button hints, delete question, row error.
constexpr TableTexts S7Texts{5900, 5901, 5902, 5908, 6275, 5970};

TableFrameOptions S7Options()
{
    TableFrameOptions o;
    o.rowCount = 513;
    return o;
}

} // namespace

const TableFile& S7_Protocol_File()
{
    // Built at the first call and then kept, so the reference stays valid after the return and
    // each caller sees the same description.
    static const TableFile file{QStringLiteral("S7_Protocol"), QStringLiteral("1.000"),
                                {S7ReadSection(), S7WriteSection()}};
    return file;
}

TFS7_Protocol_Set_Access::TFS7_Protocol_Set_Access(QWidget* parent)
    : TableEditorFrame(parent, S7_Protocol_File(), S7Texts, 1350, S7Options())
{
    setObjectName(QStringLiteral("FS7_Protocol_Set_Access"));
    PageControl->SetName(QStringLiteral("PageControl1"));
    Sheets[0]->SetName(QStringLiteral("TS_S7_Read"));
    Sheets[1]->SetName(QStringLiteral("TS_S7_Write"));
}

TFS7_Protocol_Set_Access::~TFS7_Protocol_Set_Access() = default;

QString TFS7_Protocol_Set_Access::FilePath() const
{
    return File_S7_Protocol;
}

void TFS7_Protocol_Set_Access::PrepareTables()
{
    // The limits are set before the lists are made from them. checkTable tests Position against
    // the same two members, so the cells offered and the values accepted change together.
    NByte_IN = S7_Positions;
    NByte_OUT = S7_Positions;
    Set_Column_Items(ACG_S7_Read(), Read_Position_Column, Number_Items(NByte_IN));
    Set_Column_Items(ACG_S7_Write(), Write_Position_Column, Number_Items(NByte_OUT));
}

int TFS7_Protocol_Set_Access::Check_IP_Port(quint8 IP1, quint8 IP2, quint8 IP3, quint8 IP4, int Port)
{
    // The leading :: is needed: the plain name would find this method, which hides the free
    // function that takes the table.
    return ::Check_IP_Port(array_ip_Port, IP1, IP2, IP3, IP4, Port);
}

bool TFS7_Protocol_Set_Access::checkTable(int g, int nbyte)
{
    TExColumnGrid* grid = Grid(g);
    const int used = UsedRows(g);
    for (int r = 1; r <= used; ++r) {
        // A row that is not enabled may be incomplete, and its PLC takes no connection entry.
        if (!Check_Box_Ticked(grid->AllCells(1, r)))
            continue;
        if (const int fault = S7_Row_Fault(Grid_Row_Cells(grid, r), g == 1, array_ip_Port, nbyte)) {
            // Only a Position text is completed with the last valid position: with 1500 positions
            // it ends in 1499.
            RowFault(r, Lang_Texts[fault] + (S7_Position_Fault(fault) ? QString::number(nbyte - 1) : QString()));
            return false;
        }
    }
    return true;
}

bool TFS7_Protocol_Set_Access::Controllo_dati()
{
    // Without a fresh table the connections of an earlier check would still count, even those of
    // rows changed or disabled since.
    array_ip_Port = TIPPortArray();
    // The read table goes first and the write table gets the entries left over. If the read rows
    // use eight PLCs, the write rows can bring two new ones, while a PLC already entered with the
    // same port costs nothing. A fault in the read table ends the check before the write table is
    // looked at.
    return checkTable(0, NByte_IN) && checkTable(1, NByte_OUT);
}
