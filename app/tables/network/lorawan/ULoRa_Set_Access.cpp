/*
 * Describes the LoRaWAN access table once, as one file with an uplink and a downlink section, and
 * runs the editor window over that description. The same description serves the file check in
 * ULoRa_Set_AccessChecks.cpp, so both work on the same columns. PrepareTables takes the payload
 * size and the FPort mode from the communication parameters and shapes both grids by them.
 * Controllo_dati later judges the rows with these two stored values, so it relies on PrepareTables
 * having run.
 */
#include "app/tables/network/lorawan/ULoRa_Set_Access.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/tables/common/TableEditorFrame.h"
#include "app/tables/network/lorawan/ULoRa_Set_AccessChecks.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "grid/foundation/pagecontrol/ExPageControl.h"
#include "platform/core/files/Files.h"
#include "platform/core/text/SysUtils.h"
#include "platform/ui/window/Dialogs.h"
#include "platform/xml/XmlDocument.h"

TFLoRa_Set_Access* FLoRa_Set_Access = nullptr;

namespace {

constexpr TColor LoRa_Address_Colour = 0xFEFAE0;
constexpr TColor LoRa_Trigger_Colour = 0xA8FFA8;
constexpr TColor FPort_Colour = 0xF4D6FC;

// Places of FPort in the column lists below, counted from 1. Moving a column there means changing
// these two and the cell indexes of the checks, which count from 0 and so say 7 and 3.
constexpr int Uplink_FPort_Column = 8;
constexpr int Downlink_FPort_Column = 4;
constexpr int Text_Parameter_File_Unreadable = 1111;

TableFile MakeLoRaFile()
{
    const QString Y = QStringLiteral("Y");
    const QString N = QStringLiteral("N");
    TableSection uplink{QStringLiteral("LoRaWAN_Uplink"), QStringLiteral("ACG_LoRa_Uplink"), 1214, 1216, 2,
        {{"Enable", 1217, 1225, 50, edDataCheckBox, Enable_Colour, Y},
         {"StartByte", 1218, 1226, 80, edNormal, LoRa_Address_Colour, {}},
         {"NumByte", 1219, 1227, 80, edNormal, LoRa_Address_Colour, {}},
         {"OnChange", 1220, 1228, 70, edDataCheckBox, LoRa_Trigger_Colour, N},
         {"OnCMD", 1221, 1229, 55, edDataCheckBox, LoRa_Trigger_Colour, N},
         {"OnTimer", 1222, 1230, 65, edDataCheckBox, LoRa_Trigger_Colour, N},
         {"Time", 1223, 1231, 80, edNormal, LoRa_Trigger_Colour, {}},
         {"FPort", 1250, 1251, 60, edNormal, FPort_Colour, {}},
         {"Mnemonic", 1224, 1232, 280, edNormal, clWhite, {}}}};
    TableSection downlink{QStringLiteral("LoRaWAN_Downlink"), QStringLiteral("ACG_LoRa_Downlink"), 1215, 1233, 2,
        {{"Enable", 1234, 1238, 50, edDataCheckBox, Enable_Colour, Y},
         {"StartByte", 1235, 1239, 80, edNormal, LoRa_Address_Colour, {}},
         {"NumByte", 1236, 1240, 80, edNormal, LoRa_Address_Colour, {}},
         {"FPort", 1252, 1253, 60, edNormal, FPort_Colour, {}},
         {"Mnemonic", 1237, 1241, 550, edNormal, clWhite, {}}}};
    return {QStringLiteral("LoRaWAN_Set_Access"), QStringLiteral("1.000"), {uplink, downlink}};
}

TableTexts LoRaTexts()
{
    TableTexts t;
    t.caption = 1200;
    t.description = 1201;
    t.firstButton = 1202;
    t.firstButtonHint = 1208;
    t.deleteQuestion = 1249;
    t.rowError = 1243;
    return t;
}

} // namespace

// Built at the first call and then kept, so callers share one object and may hold the reference.
const TableFile& LoRa_Access_File()
{
    static const TableFile file = MakeLoRaFile();
    return file;
}

TFLoRa_Set_Access::TFLoRa_Set_Access(QWidget* parent)
    : TableEditorFrame(parent, LoRa_Access_File(), LoRaTexts(), 900)
{
    setObjectName(QStringLiteral("FLoRa_Set_Access"));
    Sheets[0]->SetName(QStringLiteral("TS_LoRa_Uplink"));
    Sheets[1]->SetName(QStringLiteral("TS_LoRa_Downlink"));
    FirstPageOnShow = true;
}

TFLoRa_Set_Access::~TFLoRa_Set_Access() = default;

QString TFLoRa_Set_Access::FilePath() const
{
    return File_LoRaWAN_SetAccess;
}

// Entries count from 0: grid row 1 shows 0, and row 256 shows 255.
QString TFLoRa_Set_Access::RowNumberText(int row) const
{
    return QString::number(row - 1);
}

void TFLoRa_Set_Access::PrepareTables()
{
    QString unreadable;
    const LoRa_Parameters parameters = Read_LoRa_Parameters(&unreadable);
    MaxPayloadSize = parameters.MaxPayloadSize;
    FPortFixed = parameters.FPortFixed;
    // One row more than there are entries, for the header: 257 with a fixed FPort, 224 with a
    // variable one.
    const int rows = LoRa_Table_Entries_For(parameters) + 1;
    ACG_LoRa_Uplink()->SetRowCount(rows);
    ACG_LoRa_Downlink()->SetRowCount(rows);
    // The uplink grid answers for both, since the two FPort columns are hidden and shown together
    // here. Asking first keeps a repeated call in the same mode from hiding or showing them twice.
    const bool hidden = ACG_LoRa_Uplink()->IsHiddenColumn(Uplink_FPort_Column);
    if (FPortFixed && !hidden) {
        ACG_LoRa_Uplink()->HideColumn(Uplink_FPort_Column);
        ACG_LoRa_Downlink()->HideColumn(Downlink_FPort_Column);
    } else if (!FPortFixed && hidden) {
        ACG_LoRa_Uplink()->UnHideColumn(Uplink_FPort_Column);
        ACG_LoRa_Downlink()->UnHideColumn(Downlink_FPort_Column);
    }
    // A parameter file that cannot be read is named as such: its payload
    // size is not missing, it could not be read.
    if (!unreadable.isEmpty())
        MessageDlg(Lang_Texts[Text_Parameter_File_Unreadable] + unreadable, mtError, mbOK, 0);
    else if (MaxPayloadSize == 0)
        MessageDlg(Lang_Texts[1242], mtWarning, mbOK, 0);
}

// The window opens on the uplink page with the keys in its table.
void TFLoRa_Set_Access::TablesLoaded()
{
    FocusShownGrid();
}

bool TFLoRa_Set_Access::Controllo_dati()
{
    // Judges by the parameters PrepareTables stored; a change made to the parameter file since
    // then does not count here.
    return Passes(LoRa_Access_Fault(RowsToSave(), {MaxPayloadSize, FPortFixed}));
}
