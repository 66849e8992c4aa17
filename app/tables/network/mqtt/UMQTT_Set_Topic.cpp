/*
 * Edits the MQTT publish and subscribe topics in two grids built from one table description.
 * PrepareTables sets the working mode, the byte limits and the shown columns before the rows are
 * loaded, and TablesLoaded then fills the swap cells the file does not hold. Controllo_dati puts
 * the used rows through the rules of UMQTT_Set_TopicChecks.cpp, which ask back which columns are
 * shown. A double click on a Template cell goes through ACG_MQTT_DblClickCell to Show_Form_Topic,
 * which lends the cell's text to the dialog and takes it back on OK.
 */
#include "app/tables/network/mqtt/UMQTT_Set_Topic.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/tables/common/GridRowOperations.h"
#include "app/tables/network/mqtt/UMQTT_Set_TopicChecks.h"
#include "app/tables/network/mqtt/UTopicTemplate.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "platform/core/text/SysUtils.h"
#include "platform/ui/controls/RichEdit.h"

TFMQTT_Set_Topic* FMQTT_Set_Topic = nullptr;

namespace {

// Swap and Swap Word, stored nowhere.
constexpr int Pub_Swap_Columns[] = {15, 16};
constexpr int Sub_Swap_Columns[] = {12, 13};

// An entry's place in its list, counted from 1, is the column number used by the checks, the swap
// lists, MQTT_Hidden_Columns and the template constants, so inserting a column means renumbering
// all of them. The entries with an empty name are the columns that are not stored, such as 11, 14,
// 15 and 16 of the publish table.
TableFile MakeTopicFile()
{
    const QString N = QStringLiteral("N");
    const QStringList qos{"0", "1", "2"};
    const QStringList types{"Int", "Float", "String", "Base64"};
    const QStringList keyword{"$VALUE$"};
    QStringList channels = Number_Items(64);
    channels << QStringLiteral("All");
    TableSection publish{QStringLiteral("MQTT_Publish"), QStringLiteral("ACG_Pub"), 5233, 5214, 1,
        {{"Topic", 5215, 5219, 300, edNormal, clWhite, {}},
         {"Retained", 5216, 5220, 60, edDataCheckBox, clWhite, {}},
         {"QoS", 5217, 5221, 80, edComboList, clWhite, {}, qos},
         {"DataType", 5237, 5240, 80, edComboList, clWhite, {}, types},
         {"Dimension", 5238, 5241, 80, edNormal, clWhite, {}},
         {"Position", 5239, 5242, 80, edNormal, clWhite, {}},
         {"IPAddress", 5262, 5264, 100, edNormal, clWhite, {}},
         {"InputTemplate", 5263, 5265, 120, edNormal, clWhite, {}},
         {"Template", 5235, 5236, 130, edComboEdit, clWhite, {}, keyword},
         {"OnChange", 5281, 5282, 75, edDataCheckBox, clWhite, N},
         {{}, 5283, 5286, 55, edDataCheckBox, clWhite, {}},
         {"OnTimer", 5284, 5287, 64, edDataCheckBox, clWhite, N},
         {"Time", 5285, 5288, 70, edNormal, clWhite, {}},
         {{}, 5290, 5291, 60, edComboList, clWhite, {}, channels},
         {{}, 5293, 5295, 40, edDataCheckBox, clWhite, {}},
         {{}, 5294, 5296, 80, edDataCheckBox, clWhite, {}},
         {"Mnemonic", 5218, 5222, 170, edNormal, clWhite, {}}}};
    TableSection subscribe{QStringLiteral("MQTT_Subscribe"), QStringLiteral("ACG_Sub"), 5234, 5224, 1,
        {{"Topic", 5225, 5229, 300, edNormal, clWhite, {}},
         {"Retained", 5226, 5230, 60, edDataCheckBox, clWhite, {}},
         {"QoS", 5227, 5231, 80, edComboList, clWhite, {}, qos},
         {"DataType", 5243, 5247, 80, edComboList, clWhite, {}, types},
         {"Dimension", 5244, 5248, 80, edNormal, clWhite, {}},
         {"Position", 5245, 5249, 80, edNormal, clWhite, {}},
         {"IPAddress", 5266, 5270, 100, edNormal, clWhite, {}},
         {"Port", 5267, 5271, 50, edNormal, clWhite, {}},
         {"EthType", 5268, 5272, 64, edComboList, clWhite, {}, {"TCP", "UDP"}},
         {"InputTemplate", 5269, 5273, 130, edNormal, clWhite, {}},
         {"Template", 5246, 5250, 130, edComboEdit, clWhite, {}, keyword},
         {{}, 5293, 5297, 40, edDataCheckBox, clWhite, {}},
         {{}, 5294, 5298, 80, edDataCheckBox, clWhite, {}},
         {"Mnemonic", 5228, 5232, 220, edNormal, clWhite, {}}}};
    return {QStringLiteral("MQTT_Set_Topic"), QStringLiteral("1.001"), {publish, subscribe}};
}

// Caption, title, buttons, button hints, delete question, row error.
constexpr TableTexts TopicTexts{5200, 5201, 5202, 5208, 5223, 5251};

// The row count is the header and 1024 topics. PrepareTables sets the same number again, so the
// two must change together.
TableFrameOptions TopicOptions()
{
    TableFrameOptions o;
    o.rowCount = 1025;
    o.enableColumn = false;
    return o;
}

// Hides or shows a column only when it is not so already.
void ShowColumn(TExColumnGrid* grid, int column, bool shown)
{
    if (shown && grid->IsHiddenColumn(column))
        grid->UnHideColumn(column);
    else if (!shown && !grid->IsHiddenColumn(column))
        grid->HideColumn(column);
}

} // namespace

const TableFile& MQTT_Set_Topic_File()
{
    static const TableFile file = MakeTopicFile();
    return file;
}

// Hiding a column also switches off the rules that ask whether it is shown: with 7 hidden in both
// grids, no IP address is checked. An index other than 0 gets the subscribe list.
QList<int> MQTT_Hidden_Columns(int grid)
{
    return grid == 0 ? QList<int>{7, 8, 11, 14, 15, 16} : QList<int>{2, 7, 8, 9, 10, 12, 13};
}

TFMQTT_Set_Topic::TFMQTT_Set_Topic(QWidget* parent)
    : TableEditorFrame(parent, MQTT_Set_Topic_File(), TopicTexts, 1100, TopicOptions())
{
    setObjectName(QStringLiteral("FMQTT_Set_Topic"));
    FirstPageOnShow = true;
}

void TFMQTT_Set_Topic::TablesBuilt()
{
    for (TExColumnGrid* grid : {ACG_Pub(), ACG_Sub()}) {
        // This handler replaces the one the grid had, so it calls the frame's DblClickCell itself
        // to keep the sizing of columns.
        grid->OnDblClickCell = [this](TObject* s, int r, int c) { ACG_MQTT_DblClickCell(s, r, c); };
        grid->OnClickCell = nullptr; // a click on the number selects no row here
    }
}

TFMQTT_Set_Topic::~TFMQTT_Set_Topic()
{
    // Cleared only while it still points to this window, so that destroying another instance
    // leaves the global alone.
    if (FMQTT_Set_Topic == this)
        FMQTT_Set_Topic = nullptr;
}

QString TFMQTT_Set_Topic::FilePath() const
{
    return File_MQTT_Set_Topic;
}

// The layout of working mode 1, set before the rows are reset.
void TFMQTT_Set_Topic::PrepareTables()
{
    // Mode and sizes are set anew at each call, which discards values assigned from outside before
    // it. With 1500 bytes the checks accept positions 0 to 1499.
    Working_Mode = 1;
    Byte_IN = 1500;
    Byte_OUT = 1500;
    for (int g = 0; g < 2; ++g) {
        TExColumnGrid* grid = Grid(g);
        const QList<int> hidden = MQTT_Hidden_Columns(g);
        const int columns = int(Description().sections[g].columns.size());
        // Goes over all columns and not just the hidden ones, so that a column hidden under
        // another layout comes back.
        for (int c = 1; c <= columns; ++c)
            ShowColumn(grid, c, !hidden.contains(c));
        grid->SetRowCount(1025);
    }
}

// Swap and Swap Word are not in the file: every loaded row has them off.
void TFMQTT_Set_Topic::TablesLoaded()
{
    for (int g = 0; g < 2; ++g) {
        // The file may hold more rows than the grid takes. The grid's last row is RowCount() - 1,
        // as row 0 is the header, so the loop ends at 1024 at the latest; rows below the loaded
        // ones are not touched.
        const int rows = qMin(LoadedRows(g), Grid(g)->RowCount() - 1);
        const int* swaps = g == 0 ? Pub_Swap_Columns : Sub_Swap_Columns;
        for (int r = 1; r <= rows; ++r) {
            for (int i = 0; i < 2; ++i)
                Grid(g)->SetAllCells(swaps[i], r, QStringLiteral("N"));
        }
    }
}

bool TFMQTT_Set_Topic::Controllo_dati()
{
    for (int g = 0; g < 2; ++g) {
        TExColumnGrid* grid = Grid(g);
        // Lets the rules ask about a column by its real number without knowing the grid.
        const MQTT_Column_Shown shown = [grid](int c) { return !grid->IsHiddenColumn(c); };
        const int used = UsedRows(g);
        for (int r = 1; r <= used; ++r) {
            // The rules index this list by column number, so cell 1 has to be the topic and hidden
            // columns must keep their places.
            const QStringList cells = Grid_Row_Cells(grid, r);
            const int fault = g == 0 ? MQTT_Publish_Fault(cells, shown, Byte_IN)
                                     : MQTT_Subscribe_Fault(cells, shown, Byte_OUT);
            if (!fault)
                continue;
            QString text = Lang_Texts[fault];
            // The two position texts end with the highest position allowed, 1499 for a size of
            // 1500; the others are complete as they stand.
            if (fault == MQTT_Publish_Position_Fault)
                text += QString::number(Byte_IN - 1);
            else if (fault == MQTT_Subscribe_Position_Fault)
                text += QString::number(Byte_OUT - 1);
            RowFault(r, text);
            return false;
        }
    }
    return true;
}

// A header double click only sizes its column; a Template data cell opens
// the template dialog.
void TFMQTT_Set_Topic::ACG_MQTT_DblClickCell(TObject* Sender, int ARow, int ACol)
{
    auto* grid = dynamic_cast<TExColumnGrid*>(Sender);
    if (!grid)
        return;
    DblClickCell(Sender, ARow, ACol);
    // The template constants count hidden columns too, and the publish grid hides 7 and 8 in front
    // of its Template column 9. The clicked column is therefore turned into a real one before it
    // is compared and passed on.
    const int real = grid->RealColIndex(ACol);
    const int templateColumn = grid == ACG_Pub() ? MQTT_Pub_Template_Column : MQTT_Sub_Template_Column;
    if (ARow >= 1 && real == templateColumn)
        Show_Form_Topic(grid, ARow, real);
}

void TFMQTT_Set_Topic::Show_Form_Topic(TExColumnGrid* Grid, int ARow, int ACol)
{
    // Without the dialog the request is dropped silently. Both grids share this one dialog, so its
    // mode, side and text are set again before each opening; otherwise those of the last cell
    // would remain.
    if (!FTopicTemplate)
        return;
    const int templateColumn = Grid == ACG_Pub() ? MQTT_Pub_Template_Column : MQTT_Sub_Template_Column;
    // The double click passes only the Template column and so gives 1; 0 is for a caller that
    // names another column.
    FTopicTemplate->TopicTemplate = ACol == templateColumn ? 1 : 0;
    FTopicTemplate->Working_Mode = Working_Mode;
    FTopicTemplate->Pub_Sub = Grid == ACG_Pub() ? 0 : 1;
    FTopicTemplate->RE_TopicTemplate->SetText(Grid->AllCells(ACol, ARow));
    // Any result other than OK leaves the cell as it was. ACol must be a real column number here,
    // as in the other AllCells calls.
    if (FTopicTemplate->ShowModal() == mrOk)
        Grid->SetAllCells(ACol, ARow, FTopicTemplate->RE_TopicTemplate->Text());
}
