/*
 * Shows the connections of one EDS file in a read-only grid and lets the user take one with OK.
 * The caller sets EDS_FileName first; every showing then clears List_Conn, reads the file into it
 * and refills the grid. Connections that do not fit the table are named in a label instead, and
 * when no row remains a short timer reports an error and ends the window with Cancel. The import
 * reads the chosen row back from the cell texts, so their order and wording matter outside this
 * window.
 */
#include "app/tables/fieldbus/ethernetip/UEtherNetIP_EDS.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/buttons/LbButton.h"
#include "app/shell/mainwindow/UMarquellFirmWareDialogBands.h"
#include "app/tables/common/TableEditorFrame.h"
#include "app/tables/fieldbus/ethernetip/UEtherNetIP_Master_AccessChecks.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/core/files/Files.h"
#include "platform/core/text/StringList.h"
#include "platform/ui/panels/Label.h"
#include "platform/ui/panels/Panel.h"
#include "platform/ui/window/Dialogs.h"
#include "platform/ui/window/Timer.h"

TFEtherNEtIP_EDS* FEtherNEtIP_EDS = nullptr;

namespace {

// Has to agree with the widths, the texts of RowTexts and the headers, which take Lang_Texts 4206
// to 4214; a tenth column would take 4215, the text of the error message, as its header.
constexpr int Columns = 9;
constexpr int Column_Widths[Columns] = {100, 200, 100, 110, 120, 110, 120, 125, 125};

TLbButton* MakeButton(TPanel* band, int left, TModalResult result)
{
    auto* button = new TLbButton(band);
    button->SetBounds(left, 6, 110, 28);
    button->SetModalResult(result);
    return button;
}

// The import copies columns 3 to 8 by number, so their order is fixed. "Default" stands for a
// different format in each direction, 4 for O > T and 0 for T > O, the values a new TConnData
// starts with; a 0 for O > T is shown as "0".
QStringList RowTexts(const TConnData& data)
{
    return {QStringLiteral("Connection") + QString::number(data.ConnIndex),
            data.ConnName,
            data.HelpStr,
            QString::number(data.InstanceOT),
            QString::number(data.ConnPointOT),
            QString::number(data.InstanceTO),
            QString::number(data.ConnPointTO),
            data.DimHeaderOT == 4 ? QStringLiteral("Default") : QString::number(data.DimHeaderOT),
            data.DimHeaderTO == 0 ? QStringLiteral("Default") : QString::number(data.DimHeaderTO)};
}

// The line that names the connections the table cannot take; empty when
// there are none.
QString LeftOutLine(const QList<TConnData>& leftOut)
{
    if (leftOut.isEmpty())
        return QString();
    QStringList names;
    // ConnIndex numbers the decoded connections, not the grid rows: of three with the second too
    // large, the grid holds Connection1 and Connection3 in rows 1 and 2, and this line names
    // Connection2.
    for (const TConnData& data : leftOut)
        names << QStringLiteral("Connection") + QString::number(data.ConnIndex);
    return names.join(QStringLiteral(", "))
        + QStringLiteral(" not listed: an instance or connection point above %1 does not fit the table")
              .arg(EtherNetIP_Path_Value_Max);
}

} // namespace

TFEtherNEtIP_EDS::TFEtherNEtIP_EDS(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("FEtherNEtIP_EDS"));
    SetPosition(poScreenCenter);
    Setup_Table_Window(this, 1150, 337);
    Build_Title_Band(this, P_Title, L_SW_Code, L_SW_Desc);
    P_Button = Make_Band_Panel(this, 40, alBottom);
    // The buttons close the window by their results alone.
    Btn_OK = MakeButton(P_Button, 16, mrOk);
    Btn_Cancel = MakeButton(P_Button, 134, mrCancel);
    TClose = new TTimer(this);
    TClose->SetEnabled(false);
    TClose->SetInterval(10);
    TClose->OnTimer = [this](TObject* s) { TCloseTimer(s); };
    L_Left_Out = Make_Auto_Label(P_Button, 260, 13);
    buildGrid();
}

TFEtherNEtIP_EDS::~TFEtherNEtIP_EDS() = default;

void TFEtherNEtIP_EDS::buildGrid()
{
    ACG = new TExColumnGrid(this);
    ACG->SetName(QStringLiteral("ACG"));
    ACG->SetAlign(alClient);
    ACG->SetColCount(Columns);
    ACG->SetRowCount(2);
    ACG->SetFixedCols(0);
    ACG->SetFixedRows(1);
    ACG->SetDefaultRowHeight(22);
    ACG->Loaded();
    // A connection is taken as a whole row and its texts go to the import as they stand, hence row
    // selection without editing.
    ACG->SetOptions((ACG->Options() | goRowSelect) & ~TGridOptions(goEditing));
    const TGridColumnsUpdate update(*ACG->Columns());
    for (int c = 0; c < Columns; ++c) {
        TGridColumnItem* item = ACG->Columns()->Items(c);
        item->SetWidth(Column_Widths[c]);
        item->SetReadOnly(true);
    }
    Setup_Grid_Fonts(ACG);
}

void TFEtherNEtIP_EDS::FormCreate(TObject* Sender)
{
    TForm::FormCreate(Sender);
    L_SW_Code->SetCaption(SW_Code);
    Setup_Table_Window(this, 1150, 337);
    List_Conn.clear();
    Set_Lang();
}

void TFEtherNEtIP_EDS::Set_Lang()
{
    SetCaption(Lang_Texts[4200]);
    L_SW_Desc->SetCaption(Lang_Texts[4201]);
    Btn_OK->SetCaption(Lang_Texts[4202]);
    Btn_Cancel->SetCaption(Lang_Texts[4203]);
    Btn_OK->SetHint(Lang_Texts[4204]);
    Btn_Cancel->SetHint(Lang_Texts[4205]);
    const TGridColumnsUpdate update(*ACG->Columns());
    for (int c = 0; c < Columns; ++c)
        ACG->Columns()->Items(c)->SetHeader(Lang_Texts[4206 + c]);
}

void TFEtherNEtIP_EDS::FormShow(TObject* Sender)
{
    TForm::FormShow(Sender);
    // Without this a missing or unloadable file would show the connections of the previous
    // showing, since readFile then returns without touching the list.
    List_Conn.clear();
    readFile();
    ShowDatainGrid();
}

// An unreadable file reads as one without connections.
void TFEtherNEtIP_EDS::readFile()
{
    if (!FileExists(EDS_FileName))
        return;
    TStringList lines;
    try {
        lines.LoadFromForeignFile(EDS_FileName);
    } catch (const Exception&) {
        return;
    }
    QStringList texts;
    for (int i = 0; i < lines.Count(); ++i)
        texts << lines[i];
    List_Conn = Read_EDS_Connections(texts);
}

QString TFEtherNEtIP_EDS::DecodeConnStr(const QString& ConnStr)
{
    TConnData data;
    // No parameter defaults are passed here, so an entry whose path holds a [ParamN] piece does
    // not decode and adds nothing.
    if (Decode_Connection_Entry(ConnStr, data)) {
        data.ConnIndex = qint32(List_Conn.size() + 1);
        List_Conn << data;
    }
    return QString();
}

// Only the connections the table can take are listed, so that the import
// never makes a row that the table's check refuses; the others are named
// below the grid.
void TFEtherNEtIP_EDS::ShowDatainGrid()
{
    ACG->SetRowCount(2);
    for (int c = 0; c < Columns; ++c)
        ACG->SetAllCells(c, 1, QString());
    QList<TConnData> listed, leftOut;
    for (const TConnData& data : List_Conn)
        (Connection_Fits_Table(data) ? listed : leftOut) << data;
    L_Left_Out->SetCaption(LeftOutLine(leftOut));
    // Also the case when the file has connections but none of them fits. This runs from FormShow,
    // so the message and the closing are left to the timer.
    if (listed.isEmpty()) {
        TClose->SetEnabled(true);
        return;
    }
    ACG->SetRowCount(int(listed.size()) + 1);
    for (int i = 0; i < listed.size(); ++i) {
        const QStringList texts = RowTexts(listed[i]);
        for (int c = 0; c < Columns; ++c)
            ACG->SetAllCells(c, i + 1, texts[c]);
    }
    ACG->SelectRows(1, 1);
}

void TFEtherNEtIP_EDS::TCloseTimer(TObject*)
{
    // Stopped first, so that the 10 ms timer cannot fire again while the message waits for its
    // answer.
    TClose->SetEnabled(false);
    MessageDlg(Lang_Texts[4215], mtError, mbOK, 0);
    SetModalResult(mrCancel);
}
