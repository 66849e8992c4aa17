#pragma once

// What the CANopen PDO and SDO editors share beyond the table frame: two
// tables on two pages (`sga`, `sgb`), no Enable column, rows of 21 px, the
// size of the gateway's data array that bounds the address cells, and the
// check of a table row by row with one rule.

#include "app/tables/common/TableEditorFrame.h"
#include "app/tables/fieldbus/canopen/CANopenChecks.h"

#include <functional>

// A column of these tables: white, no default for a missing attribute.
TableColumn CANopen_Column(const QString& attribute, int header, int hint, int width, TEditorType editor = edNormal);

class TCANopenTableEditor : public TableEditorFrame {
public:
    TExColumnGrid* sga() const { return Grid(0); }
    TExColumnGrid* sgb() const { return Grid(1); }

    // The data array's size for the first and the second table, set at every
    // showing; the address cells lie in 0 .. size - 1.
    int PROFINET_NByte_IN = 1500;
    int PROFINET_NByte_OUT = 1500;

protected:
    // The names: the form, its page control's two sheets.
    struct Names {
        QString form;
        QString firstSheet;
        QString secondSheet;
    };
    TCANopenTableEditor(QWidget* parent, const TableFile& file, const TableTexts& texts, int clientWidth,
                        int dataRows, const Names& names);

    void PrepareTables() override;
    // Runs `rule` on every row of the grid that the file holds (cells by real
    // column, column 0 first, and the highest address); shows the first fault.
    using Rule = std::function<TRowFault(const QStringList& cells, int lastAddress)>;
    bool Check_Grid(int grid, const Rule& rule) const;
};
