/*
 * Sets up the two-page frame of the CANopen editors and checks either table with a rule the
 * derived class supplies. The data-array sizes set before showing become the highest address
 * handed to that rule. The file description must hold two sections, since both sheets are named
 * here.
 */
#include "app/tables/fieldbus/canopen/CANopenTableEditor.h"

#include "app/shell/ULanguage.h"
#include "app/tables/common/GridRowOperations.h"
#include "grid/foundation/pagecontrol/ExPageControl.h"

namespace {

constexpr int Data_Array_Size = 1500;

TableFrameOptions CANopenOptions(int dataRows)
{
    TableFrameOptions o;
    // One row more than the data needs, for the header in row 0.
    o.rowCount = dataRows + 1;
    o.rowHeight = 21;
    o.enableColumn = false;
    return o;
}

} // namespace

TableColumn CANopen_Column(const QString& attribute, int header, int hint, int width, TEditorType editor)
{
    return {attribute, header, hint, width, editor, clWhite, QString()};
}

TCANopenTableEditor::TCANopenTableEditor(QWidget* parent, const TableFile& file, const TableTexts& texts,
                                         int clientWidth, int dataRows, const Names& names)
    : TableEditorFrame(parent, file, texts, clientWidth, CANopenOptions(dataRows))
{
    setObjectName(names.form);
    PageControl->SetName(QStringLiteral("PageControl1"));
    Sheets[0]->SetName(names.firstSheet);
    Sheets[1]->SetName(names.secondSheet);
    FirstPageOnShow = true;
}

void TCANopenTableEditor::PrepareTables()
{
    PROFINET_NByte_IN = Data_Array_Size;
    PROFINET_NByte_OUT = Data_Array_Size;
}

bool TCANopenTableEditor::Check_Grid(int grid, const Rule& rule) const
{
    // Table 0 is bounded by the IN size, the other by the OUT size; a size of 1500 gives 1499 as
    // the last address.
    const int last = (grid == 0 ? PROFINET_NByte_IN : PROFINET_NByte_OUT) - 1;
    const int used = UsedRows(grid);
    for (int r = 1; r <= used; ++r) {
        const TRowFault fault = rule(Grid_Row_Cells(Grid(grid), r), last);
        if (fault) {
            // A bound of 0 is still joined to the text; only a negative one is left out.
            RowFault(r, Lang_Texts[fault.text] + (fault.bound >= 0 ? QString::number(fault.bound) : QString()));
            return false;
        }
    }
    return true;
}
