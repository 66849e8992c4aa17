/*
 * Builds the column grids and buttons that the OPC UA windows share; the header texts are set
 * apart from the building, so that they can be given again in another language.
 */
#include "app/tables/network/opcua/UOPC_UA_Controls.h"

#include "app/shell/buttons/LbButton.h"
#include "grid/cells/columns/ExColumnGrid.h"

TExColumnGrid* Make_OPC_UA_Grid(QWidget* parent, const QString& name, const QList<TableColumn>& columns, int rowCount)
{
    auto* grid = new TExColumnGrid(parent);
    grid->SetName(name);
    grid->SetColCount(int(columns.size()));
    grid->SetRowCount(rowCount);
    grid->SetFixedCols(1);
    grid->SetFixedRows(1);
    grid->SetDefaultRowHeight(22);
    grid->SetOptions(grid->Options() | goColSizing);
    grid->Loaded();
    {
        const TGridColumnsUpdate update(*grid->Columns());
        for (int c = 0; c < columns.size(); ++c)
            Setup_Grid_Column(grid->Columns()->Items(c), columns[c]);
    }
    Setup_Grid_Fonts(grid);
    return grid;
}

void Set_OPC_UA_Headers(TExColumnGrid* grid, const QStringList& headers)
{
    const TGridColumnsUpdate update(*grid->Columns());
    // Stops at the shorter of the two, so columns without a text keep their header: eight texts on
    // a nine-column grid leave column 8 as it was.
    for (int c = 0; c < headers.size() && c < grid->Columns()->Count(); ++c)
        grid->Columns()->Items(c)->SetHeader(headers[c]);
}

TLbButton* Make_OPC_UA_Button(QWidget* parent, int left)
{
    auto* button = new TLbButton(parent);
    button->SetBounds(left, 6, 110, 28);
    button->SetShowHint(true);
    return button;
}
