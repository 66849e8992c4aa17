/*
 * Lays out the frame both Modbus masters stand on: grid 0 reads, grid 1 writes, and the derived
 * editor hands in its column offset and its row rule. PrepareTables sets the two data area sizes
 * and builds the Position choices from them. Controllo_dati later passes the same sizes to the
 * rule, so the choices offered and the range checked stay in step.
 */
#include "app/tables/fieldbus/modbus/ModbusMasterEditor.h"

#include "app/shell/ULanguage.h"
#include "app/tables/fieldbus/modbus/ModbusMasterChecks.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "grid/foundation/pagecontrol/ExPageControl.h"

namespace {

TableFrameOptions ModbusOptions()
{
    TableFrameOptions o;
    o.rowCount = 513;
    return o;
}

} // namespace

QStringList Modbus_Read_Types()
{
    return {"Coil Status", "Input Status", "Holding Register", "Input Register"};
}

QStringList Modbus_Write_Types()
{
    return {"Coil Status", "Holding Register"};
}

TModbusMasterEditor::TModbusMasterEditor(QWidget* parent, const TableFile& file, const TableTexts& texts,
                                         int clientWidth, int offset, Rule rule)
    : TableEditorFrame(parent, file, texts, clientWidth, ModbusOptions()), offset_(offset), rule_(rule)
{
    PageControl->SetName(QStringLiteral("PageControl1"));
    Sheets[0]->SetName(QStringLiteral("TS_Modbus_Read"));
    Sheets[1]->SetName(QStringLiteral("TS_Modbus_Write"));
    FirstPageOnShow = true;
}

// Gives 12 for RTU rows and 14 for TCP rows, whose address and port push the column two places
// right.
int TModbusMasterEditor::TopicColumn() const
{
    return modbus_columns::Read_Topic + offset_;
}

QString TModbusMasterEditor::Get_Topic_From_Index(int index) const
{
    return List_Publish_Topic.value(index);
}

// The Topic stays hidden: the topics have no source in this program yet.
void TModbusMasterEditor::PrepareTables()
{
    Sheets[1]->SetTabVisible(true);
    TExColumnGrid* read = ACG_Modbus_Read();
    if (!read->IsHiddenColumn(TopicColumn()))
        read->HideColumn(TopicColumn());
    read->UnHideColumn(modbus_columns::Read_Position + offset_);
    // The column after Position is Start Bit: 8 + 1 = 9 in an RTU row.
    read->UnHideColumn(modbus_columns::Read_Position + offset_ + 1);
    // Both sizes must be set before the Number_Items calls below, which build the Position lists
    // from them.
    NByte_IN = 1500;
    NByte_OUT = 1500;
    Set_Column_Items(read, modbus_columns::Read_Position + offset_, Number_Items(NByte_IN));
    Set_Column_Items(ACG_Modbus_Write(), modbus_columns::Write_Position + offset_, Number_Items(NByte_OUT));
}

bool TModbusMasterEditor::Controllo_dati()
{
    const bool topicShown = !ACG_Modbus_Read()->IsHiddenColumn(TopicColumn());
    for (int g = 0; g < 2; ++g) {
        const bool write = g == 1;
        const int nbyte = write ? NByte_OUT : NByte_IN;
        TFieldFault fault;
        // A row of 0 means the table has no fault. The read table goes first, so a fault there is
        // reported before the write table is looked at.
        const int row = First_Row_Fault(
            Grid(g), UsedRows(g), [&](const QStringList& cells) { return rule_(cells, write, nbyte, topicShown); },
            fault);
        if (row) {
            RowFault(row, Lang_Texts[fault.text] + fault.tail);
            return false;
        }
    }
    return true;
}
