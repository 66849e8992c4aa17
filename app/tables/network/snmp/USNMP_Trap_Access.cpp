/*
 * Describes the two SNMP agent tables as data and runs their editor on top of TableEditorFrame.
 * One shared TableFile, built on first use, gives the frame its columns and the file checks their
 * layout. After loading, after row changes and after a click on Enable, the enabled rows of a grid
 * are numbered again. On a check, the rows to save go to SNMP_Trap_Fault, which calls back the two
 * static name rules defined here, so the editor and the file check apply the same ones.
 */
#include "app/tables/network/snmp/USNMP_Trap_Access.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/tables/common/TableEditorFrame.h"
#include "app/tables/network/snmp/USNMP_Trap_AccessChecks.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "grid/foundation/pagecontrol/ExPageControl.h"
#include "platform/core/text/SysUtils.h"
#include "platform/ui/window/Dialogs.h"

#include <QRegularExpression>

TFSNMP_Trap_Access* FSNMP_Trap_Access = nullptr;

namespace {

constexpr TColor Trap_Name_Colour = 0xFEFAE0;
constexpr TColor Trap_Trigger_Colour = 0xA8FFA8;
constexpr TColor Trap_Position_Colour = 0xF4D6FC;
constexpr TColor Size_Colour = 0xA8FFFF;
constexpr TColor Description_Colour = 0xFFD5D5;
constexpr TColor Trap_Address_Colour = 0xE4E4C9;

// The order matters: SNMP_Conversion_Index returns a text's place in this list, so "Float / 10" is
// 5, and inserting an item renumbers those after it. The list is filled during static
// initialization, so SNMP_Trap_File and SNMP_Trap_Conversions must not be called from another
// file's static initializer.
const QStringList Conversions = {"None",         "Float",       "Float * 10", "Float * 100",
                                 "Float * 1000", "Float / 10",  "Float / 100", "Float / 1000",
                                 "Int * 10",     "Int * 100",   "Int * 1000"};

// A column's place in its list, counted from 1, is its grid column, and TrapLayout in the checks
// holds the same numbers: Type is 3 in both tables, Position 8 for read rows and 4 for write rows.
// Moving a column means changing both, along with the column numbers used below. The Position
// lists stay empty until PrepareTables fills them.
TableFile MakeTrapFile()
{
    const QString N = QStringLiteral("N");
    const QString None = QStringLiteral("None");
    const QStringList names = {"Quarry", "Lantern"};
    const QStringList types = {"Int", "String"};
    const QStringList bits = Number_Items(SNMP_Trap_Bits);
    // A row without "Enable" is loaded unticked: the image builder and the MIB
    // export take it as not enabled, and the editor's check must not pass a
    // row they leave out. Reset and inserted rows are ticked (enableColumn).
    TableSection read{QStringLiteral("SNMP_Trap_Read"), QStringLiteral("ACG_SNMP_Read"), 6208, 6216, 2,
        {{"Enable", 6217, 6239, 50, edDataCheckBox, Enable_Colour, N},
         {"Community_Name", 6218, 6240, 130, edComboEdit, Trap_Name_Colour, {}, names, SNMP_Trap_Text_Longest},
         {"Type", 6219, 6241, 60, edComboList, Trap_Name_Colour, {}, types},
         {"On_Change", 6220, 6242, 75, edDataCheckBox, Trap_Trigger_Colour, N},
         {"On_Command", 6221, 6243, 50, edDataCheckBox, Trap_Trigger_Colour, N},
         {"On_Timer", 6222, 6244, 60, edDataCheckBox, Trap_Trigger_Colour, N},
         {"Time", 6223, 6245, 65, edNormal, Trap_Trigger_Colour, {}},
         {"Position", 6224, 6246, 60, edComboList, Trap_Position_Colour, {}},
         {"Bit", 6225, 6247, 60, edComboList, Trap_Position_Colour, {}, bits},
         {"NumBits", 6226, 6248, 95, edNormal, Size_Colour, {}},
         {"Description", 6227, 6249, 130, edNormal, Description_Colour, {}, {}, SNMP_Trap_Text_Longest},
         {"IP_Address", 6228, 6250, 120, edNormal, Trap_Address_Colour, {}},
         {"Conversion", 6281, 6283, 100, edComboList, Enable_Colour, None, Conversions},
         {"Mnemonic", 6229, 6251, 130, edNormal, clWhite, {}}}};
    TableSection write{QStringLiteral("SNMP_Trap_Write"), QStringLiteral("ACG_SNMP_Write"), 6209, 6230, 2,
        {{"Enable", 6231, 6252, 50, edDataCheckBox, Enable_Colour, N},
         {"Community_Name", 6232, 6253, 130, edComboEdit, Trap_Name_Colour, {}, names, SNMP_Trap_Text_Longest},
         {"Type", 6233, 6254, 60, edComboList, Trap_Name_Colour, {}, types},
         {"Position", 6234, 6255, 60, edComboList, Trap_Position_Colour, {}},
         {"Bit", 6235, 6256, 60, edComboList, Trap_Position_Colour, {}, bits},
         {"NumBits", 6236, 6257, 95, edNormal, Size_Colour, {}},
         {"Description", 6237, 6258, 130, edNormal, Description_Colour, {}, {}, SNMP_Trap_Text_Longest},
         {"Conversion", 6282, 6284, 100, edComboList, Enable_Colour, None, Conversions},
         {"Mnemonic", 6238, 6259, 500, edNormal, clWhite, {}}}};
    // Read comes first: Grid(0), Sheets[0] and section 0 of the checks mean the read table, index
    // 1 the write table.
    return {QStringLiteral("SNMP_Trap"), QStringLiteral("1.000"), {read, write}};
}

// Caption, title, buttons, button hints, delete question, row error.
constexpr TableTexts TrapTexts{6200, 6201, 6202, 6210, 6275, 6260};

bool TrapEnabled(TExColumnGrid* grid, int row)
{
    return Check_Box_Ticked(grid->AllCells(1, row));
}

} // namespace

const QStringList& SNMP_Trap_Conversions()
{
    return Conversions;
}

const TableFile& SNMP_Trap_File()
{
    static const TableFile file = MakeTrapFile();
    return file;
}

TFSNMP_Trap_Access::TFSNMP_Trap_Access(QWidget* parent)
    : TableEditorFrame(parent, SNMP_Trap_File(), TrapTexts, 1256)
{
    setObjectName(QStringLiteral("FSNMP_Trap_Access"));
    Sheets[0]->SetName(QStringLiteral("TS_SNMP_Read"));
    Sheets[1]->SetName(QStringLiteral("TS_SNMP_Write"));
}

void TFSNMP_Trap_Access::TablesBuilt()
{
    for (TExColumnGrid* grid : {ACG_SNMP_Read(), ACG_SNMP_Write()}) {
        grid->OnClickCell = nullptr;
        grid->OnCheckBoxClick = [this](TObject* s, int c, int r, bool state) { ACG_SNMP_ReadCheckBoxClick(s, c, r, state); };
    }
}

TFSNMP_Trap_Access::~TFSNMP_Trap_Access() = default;

QString TFSNMP_Trap_Access::FilePath() const
{
    return File_SNMP_Trap;
}

void TFSNMP_Trap_Access::FormCreate(TObject* Sender)
{
    TableEditorFrame::FormCreate(Sender);
    PageControl->SetActivePageIndex(0);
}

void TFSNMP_Trap_Access::PrepareTables()
{
    // Both counts equal the bound SNMP_Trap_Fault checks against, so the lists offer just the
    // positions it accepts.
    NByte_IN = SNMP_Trap_Positions;
    NByte_OUT = SNMP_Trap_Positions;
    Set_Column_Items(ACG_SNMP_Read(), 8, Number_Items(NByte_IN));
    Set_Column_Items(ACG_SNMP_Write(), 4, Number_Items(NByte_OUT));
}

// The window opens on the page last used, with the keys in its table.
void TFSNMP_Trap_Access::TablesLoaded()
{
    Index_Row_Build(ACG_SNMP_Read());
    Index_Row_Build(ACG_SNMP_Write());
    FocusShownGrid();
}

void TFSNMP_Trap_Access::RowsChanged(int grid)
{
    Index_Row_Build(Grid(grid));
}

void TFSNMP_Trap_Access::Index_Row_Build(TExColumnGrid* grid)
{
    // Row 0 is the header, and the count starts anew for each grid. Enable cells Y, N, Y give 1,
    // blank, 2; writing the blank also removes the number a row had before it was unticked.
    int n = 1;
    for (int r = 1; r < grid->RowCount(); ++r)
        grid->SetAllCells(0, r, TrapEnabled(grid, r) ? QString::number(n++) : QString());
}

void TFSNMP_Trap_Access::ACG_SNMP_ReadCheckBoxClick(TObject* Sender, int ACol, int, bool)
{
    // Only Enable, column 1, affects the numbers; the trigger boxes in columns 4 to 6 do not. The
    // new state passed in is ignored, as the count reads the cells, so the cell must already hold
    // the tick when this runs.
    if (ACol == 1)
        Index_Row_Build(static_cast<TExColumnGrid*>(Sender));
}

bool TFSNMP_Trap_Access::Check_Error_CommName_Desc(const QString& text, int checkType)
{
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool lower = c >= u'a' && c <= u'z';
        // The conditional covers the whole rest of the line: under check type 1 the first
        // character must be lower case, and otherwise any ASCII letter or digit will do. So
        // "pump1" passes both types, "Pump1" and "1pump" only type 0, and an accented letter or a
        // blank neither. Empty text returns false.
        const bool ok = checkType == 1 && i == 0 ? lower : lower || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (!ok)
            return true;
    }
    return false;
}

// The names the module defines itself, and those the standard modules define
// (SNMPv2-SMI, RFC1155-SMI, the MIB-II groups), which a MIB compiler takes as
// redefinitions; letter case is ignored, as compilers warn of names that
// differ only in it.
bool TFSNMP_Trap_Access::Is_MIB_Module_Name(const QString& text)
{
    static const QStringList fixed = {
        "identity",   "telvor",      "gateway",     "application", "data",       "hellostring", "countin",
        "countout",   "bufferin",    "bufferinval", "bufferout",   "bufferoutval", "traps",     "trapsval",
        "enterprises", "ccitt",      "iso",         "org",         "dod",        "internet",    "directory",
        "mgmt",       "experimental", "private",    "security",    "snmpV2",     "snmpDomains", "snmpProxys",
        "snmpModules", "zeroDotZero", "transmission", "system",    "interfaces", "at",          "ip",
        "icmp",       "tcp",         "udp",         "egp",         "snmp",
        // the types the module imports or its tools define: a name that
        // differs from one of them only in letter case is refused by them
        "DisplayString", "TimeStamp", "Integer32", "Counter32", "Gauge32", "TimeTicks", "IpAddress",
        "Opaque", "Counter64", "Unsigned32", "ObjectName", "NotificationName", "ObjectSyntax",
        "SimpleSyntax", "ApplicationSyntax", "ExtUTCTime"};
    // The digits are required and the pattern is anchored: "trapval12" matches, while "trapval"
    // and "mytrapval1" do not. The fixed list catches bufferinval and bufferoutval without a
    // number.
    static const QRegularExpression numbered(
        QStringLiteral("^(bufferinblk|bufferoutblk|bufferinval|bufferoutval|trapval)[0-9]+$"),
        QRegularExpression::CaseInsensitiveOption);
    return fixed.contains(text, Qt::CaseInsensitive) || numbered.match(text).hasMatch();
}

bool TFSNMP_Trap_Access::Controllo_dati()
{
    QStringList descriptions;
    // The check stops at the first row fault, so the list then holds just the Descriptions met up
    // to it; SL_Check_Desc is replaced on each run, pass or fail.
    const TableFault fault = SNMP_Trap_Fault(RowsToSave(), &descriptions);
    SL_Check_Desc.Clear();
    for (const QString& description : descriptions)
        SL_Check_Desc.Add(description);
    return Passes(fault);
}
