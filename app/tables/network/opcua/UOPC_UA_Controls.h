#pragma once

// What the OPC UA client windows build their grids and buttons from: a
// column grid from a TableColumn list (column 0 first) and a push button of
// the table windows' size.

#include "app/tables/common/TableEditorFrame.h"

#include <QList>
#include <QString>

class QWidget;
class TExColumnGrid;
class TLbButton;

// A column grid of `rowCount` rows (the header row included) with one fixed
// row and column, the table windows' fonts and row height.
TExColumnGrid* Make_OPC_UA_Grid(QWidget* parent, const QString& name, const QList<TableColumn>& columns, int rowCount);
// Sets the header texts of the grid's columns, column 0 first.
void Set_OPC_UA_Headers(TExColumnGrid* grid, const QStringList& headers);
TLbButton* Make_OPC_UA_Button(QWidget* parent, int left);
