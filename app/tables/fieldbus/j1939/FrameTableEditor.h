#pragma once

// What the J1939 and NMEA 2000 frame editors share beyond the table frame:
// one table under the root without an Enable column (every cell empty after
// the reset, an inserted row empty), a key cell that counts as filled when it
// holds a blank, and a check whose data-total fault names no row.

#include "app/tables/common/TableEditorFrame.h"
#include "app/tables/fieldbus/j1939/FrameTableChecks.h"

class TFrameTableEditor : public TableEditorFrame {
public:
    TExColumnGrid* sga() const { return Grid(0); }

protected:
    TFrameTableEditor(QWidget* parent, const TableFile& file, const TableTexts& texts, int clientWidth, int dataRows);

    // The rows the file holds, cells by real column, column 0 first.
    QList<QStringList> WrittenRows() const;
    // Shows a fault as the table names it; true when there is none.
    bool Show_Frame_Fault(const TFrameTableFault& fault) const;
};

// A row-number column header, the columns and the root: one table of "row"
// elements under the root, version 1.000, keyed by `keyColumn`.
TableFile Frame_Table_File(const QString& root, int numberHeader, int keyColumn, const QList<TableColumn>& columns);
