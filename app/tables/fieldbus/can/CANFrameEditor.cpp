/*
 * Gives the CAN receive and transmit editors their common behaviour on top of the table frame. The
 * derived class supplies the file, the data-area size, the first byte column and a row rule; the
 * size becomes MAX_Byte, which sets both the choices offered and the limit checked.
 */
#include "app/tables/fieldbus/can/CANFrameEditor.h"

#include "app/shell/ULanguage.h"
#include "grid/cells/columns/ExColumnGrid.h"

namespace {

TableFrameOptions CANFrameOptions()
{
    TableFrameOptions o;
    // The header row and 512 rows for frames.
    o.rowCount = 513;
    return o;
}

} // namespace

TableColumn CAN_Byte_Column(int k, int header, int hint)
{
    return {QStringLiteral("Byte") + QString::number(k), header, hint, 48, edComboList, clWhite, {}};
}

TCANFrameEditor::TCANFrameEditor(QWidget* parent, const TableFile& file, const TableTexts& texts, int clientWidth,
                                 int dataBytes, int byteColumn, Rule rule)
    : TableEditorFrame(parent, file, texts, clientWidth, CANFrameOptions()),
      dataBytes_(dataBytes),
      byteColumn_(byteColumn),
      rule_(rule)
{
}

void TCANFrameEditor::TablesBuilt()
{
    Grid(0)->OnClickCell = nullptr;
}

void TCANFrameEditor::PrepareTables()
{
    MAX_Byte = dataBytes_;
    const QStringList items = QStringList{QStringLiteral("None")} + Number_Items(MAX_Byte);
    for (int k = 0; k < 8; ++k)
        Set_Column_Items(Grid(0), byteColumn_ + k, items);
}

void TCANFrameEditor::TablesLoaded()
{
    FocusShownGrid();
}

bool TCANFrameEditor::Controllo_dati()
{
    TFieldFault fault;
    // The rule also wants the data-area size, which the row walk does not know, so the lambda adds
    // it.
    const int row = First_Row_Fault(
        Grid(0), UsedRows(0), [this](const QStringList& cells) { return rule_(cells, MAX_Byte); }, fault);
    if (row)
        RowFault(row, Lang_Texts[fault.text] + fault.tail);
    return row == 0;
}
