#pragma once

// The row operations every table editor shares: delete, insert, copy and paste
// of rows (through the shared Row_Clipboard), Enter to the next cell and the
// tests of rows in use. "Columns" are the real columns 1 to the last, hidden
// ones included: the row number in column 0 is never touched, so numbers stay
// with their grid rows.

#include <QChar>
#include <QStringList>

class TExColumnGrid;
class TExStringGrid;

// Rows R .. RowCount-2 take the row below; the last row is emptied.
void Grid_Delete_Row(int R, TExColumnGrid* G);
// Moves rows R .. RowCount-2 one down and empties row R ("Y" in column 1 when
// E is set). When the last row is in use its texts would be lost, so the user
// is asked first; false (nothing changed) on No.
bool Grid_Insert_Row(int R, TExColumnGrid* G, bool E);
void Grid_Copy_Row(TExColumnGrid* G, int R);
void Grid_Paste_Row(TExColumnGrid* G, int R, bool C);
// With the jump option on, Enter moves to the next data cell and is swallowed.
void Grid_Enter_Next_Cell(TExStringGrid* G, QChar& K);
void Grid_DblClick_AutoSize(TExStringGrid* G, int R, int C);

// A row is in use when a column that is not a data check box holds a text
// that is not empty after trimming and, where `Reset` names one, not the
// column's reset text (Reset[c-1] for column c).
bool Grid_Row_In_Use(TExColumnGrid* G, int R, const QStringList& Reset = {});
// The real column count, hidden columns included.
int Grid_All_Columns(TExStringGrid* G);
// The texts of a row's real columns, column 0 first, hidden ones included.
QStringList Grid_Row_Cells(TExColumnGrid* G, int R);

// The same operations on a plain string grid whose boxes are real cell check
// boxes: a box travels as its state ("Y"/"N" in Row_Clipboard, marked in
// Row_Clipboard_Checks), and delete and insert move each cell's read-only flag
// with its row. The row they empty is editable, its boxes cleared but column
// 1's, which is ticked when E is set.
// A row is in use when a cell without a box holds a text, blanks included.
bool Grid_Row_In_Use_Check(TExStringGrid* G, int R);
void Grid_Delete_Row_Check(int R, TExStringGrid* G, bool E);
// Asks before the used last row is lost, as Grid_Insert_Row does; false on No.
bool Grid_Insert_Row_Check(int R, TExStringGrid* G, bool E);
void Grid_Copy_Row_Check(TExStringGrid* G, int R);
// False when nothing was pasted (no copy, another layout, or No).
bool Grid_Paste_Row_Check(TExStringGrid* G, int R, bool C);
