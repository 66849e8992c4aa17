/*
 * Supplies the frame editors with their table layout, their rows as cell lists and the display of
 * a fault. WrittenRows starts at grid row 1, so list index i is grid row i + 1, the number
 * First_Frame_Fault puts in a fault and Show_Frame_Fault hands to RowFault.
 */
#include "app/tables/fieldbus/j1939/FrameTableEditor.h"

#include "app/shell/ULanguage.h"
#include "app/tables/common/GridRowOperations.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "platform/ui/window/Dialogs.h"

namespace {

TableFrameOptions FrameTableOptions(int dataRows)
{
    TableFrameOptions o;
    // Grid row 0 is the header, so 512 data rows need 513.
    o.rowCount = dataRows + 1;
    o.enableColumn = false;
    o.trimmedKey = false;
    return o;
}

} // namespace

TableFile Frame_Table_File(const QString& root, int numberHeader, int keyColumn, const QList<TableColumn>& columns)
{
    // The empty section name puts the rows directly under the root.
    return {root, QStringLiteral("1.000"), {{QString(), QStringLiteral("sga"), 0, numberHeader, keyColumn, columns}}};
}

TFrameTableEditor::TFrameTableEditor(QWidget* parent, const TableFile& file, const TableTexts& texts,
                                     int clientWidth, int dataRows)
    : TableEditorFrame(parent, file, texts, clientWidth, FrameTableOptions(dataRows))
{
}

QList<QStringList> TFrameTableEditor::WrittenRows() const
{
    QList<QStringList> rows;
    for (int r = 1; r <= UsedRows(0); ++r)
        rows << Grid_Row_Cells(sga(), r);
    return rows;
}

bool TFrameTableEditor::Show_Frame_Fault(const TFrameTableFault& fault) const
{
    if (!fault)
        return true;
    const QString text = Lang_Texts[fault.fault.text] + fault.fault.tail;
    if (fault.row)
        RowFault(fault.row, text);
    else
        MessageDlg(text, mtError, mbOK, 0);
    return false;
}
