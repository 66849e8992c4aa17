#pragma once

// The rules of a table editor's OK over rows from anywhere: the editor's own
// grids, or its file read again before the gateway's image is built from it.
// An editor states its rules once, as a function of the rows its OK writes;
// its Controllo_dati and the check before Update Device both run that
// function, so the image never takes a table the editor would refuse under
// the parameters in force.

#include "app/tables/common/TableEditorFrame.h"

#include <functional>

// The first fault a check finds: the grid row (from 1) and the rule's text, or
// a fault of the tables as a whole (row 0), shown without a row number.
// Where the check before an update names the fault it also says the section
// (index into the file's sections) and the rule's text number, when known.
struct TableFault {
    int row = -1; // -1: no fault
    QString text;
    int section = -1;
    int rule = 0;
    explicit operator bool() const { return row >= 0; }
};
inline TableFault Row_Fault(int row, const QString& text) { return {row, text}; }
inline TableFault Row_Fault(int section, int row, int rule, const QString& text) { return {row, text, section, rule}; }
// The text of a rule a number cell broke: the rule's own, or, where the cell
// holds a number written in groups, the rule's table and column and that the
// text is no whole number (its range is not what is wrong with it).
QString Number_Rule_Text(int rule, const QString& cell);
inline TableFault Tables_Fault(const QString& text, int rule = 0) { return {0, text, -1, rule}; }
// The editor's message: its row-error text, the row and the rule's text
// joined without separators; a fault of the whole tables shows its text alone.
QString Table_Fault_Message(int rowErrorText, const TableFault& fault);

// A table's rules over the rows its OK writes, section by section, cells from
// column 1 as TableEditorFrame::RowCells gives them.
using TableRules = std::function<TableFault(const TableRows& rows)>;

// Checks a table file as its editor, shown now, would check it at OK. The
// file must be readable with every section; a section may hold no more rows
// than the editor's table (`rowCapacity`, data rows per section) and no row
// from its first row with an empty key on, since the editor keeps neither;
// then its rows must pass `rules`. A missing file passes. On a fault the
// answer is false and `message` is what the editor shows for it, followed by
// the file, the section, the row and the rule's number; rows past a table
// are refused saying how many rows the table keeps now.
bool Check_Table_File(const TableFile& file, const QString& path, const QList<int>& rowCapacity,
                      const TableRules& rules, int rowErrorText, QString& message);
// The part of that check over rows read already: no section holds more rows
// than the table or a row from its first row with an empty key on; false
// with the message naming the file, the section and the first row not kept.
bool Check_Rows_Kept(const TableFile& file, const QString& path, const TableRows& rows, const QList<int>& rowCapacity,
                     QString& message);
