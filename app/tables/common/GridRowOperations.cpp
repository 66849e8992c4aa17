/*
 * Shifts, empties, copies and pastes grid rows by rewriting cell contents, so the grid keeps its
 * row count and an insert pushes the last row's contents out. Two families do this: one treats
 * each cell as text, the other, ending in _Check, also carries check-box states and read-only
 * flags. Both copy into the shared Row_Clipboard, which a later paste reads. Row changes go
 * through the small copy and clear helpers, and questions about lost data come before the first
 * write.
 */
#include "app/tables/common/GridRowOperations.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/tables/common/TableCheckBox.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "platform/core/text/SysUtils.h"
#include "platform/ui/window/Dialogs.h"

namespace {

// Asked before an insert drops the used last row.
constexpr int Text_Insert_Loses_Last_Row = 1106;

void CopyRowTexts(TExColumnGrid* G, int from, int to)
{
    const int columns = Grid_All_Columns(G);
    for (int c = 1; c < columns; ++c)
        G->SetAllCells(c, to, G->AllCells(c, from));
}

// Column 1 is written twice when withEnable is set: emptied with the rest, then given "Y". The
// columns > 1 test skips this on a grid that has only the number column.
void ClearRow(TExColumnGrid* G, int R, bool withEnable)
{
    const int columns = Grid_All_Columns(G);
    for (int c = 1; c < columns; ++c)
        G->SetAllCells(c, R, QString());
    if (withEnable && columns > 1)
        G->SetAllCells(1, R, QStringLiteral("Y"));
}

// The bound check comes first so that Items(c) is not asked for a column the collection does not
// hold.
bool IsCheckBoxColumn(TExColumnGrid* G, int c)
{
    return c < G->Columns()->Count() && G->Columns()->Items(c)->Editor() == edDataCheckBox;
}

} // namespace

int Grid_All_Columns(TExStringGrid* G)
{
    return G->ColCount() + G->NumHiddenColumns();
}

// Check-box columns are left out because a "Y" or "N" there does not show that the row was filled
// in. Where Reset has no entry, value() gives an empty string, so any non-blank text counts as
// use.
bool Grid_Row_In_Use(TExColumnGrid* G, int R, const QStringList& Reset)
{
    const int columns = Grid_All_Columns(G);
    for (int c = 1; c < columns; ++c) {
        const QString cell = Trim(G->AllCells(c, R));
        if (!IsCheckBoxColumn(G, c) && !cell.isEmpty() && cell != Trim(Reset.value(c - 1)))
            return true;
    }
    return false;
}

void Grid_Delete_Row(int R, TExColumnGrid* G)
{
    const int last = G->RowCount() - 1;
    if (R < 1 || R > last)
        return;
    // Runs downwards so each row is read before it is overwritten. With RowCount 6 and R 2, rows
    // 2, 3 and 4 take rows 3, 4 and 5, then row 5 is emptied.
    for (int r = R; r < last; ++r)
        CopyRowTexts(G, r + 1, r);
    ClearRow(G, last, false);
}

bool Grid_Insert_Row(int R, TExColumnGrid* G, bool E)
{
    const int last = G->RowCount() - 1;
    if (R < 1 || R > last)
        return false;
    // The question appears only if the last row is in use, and any answer but Yes leaves the grid
    // as it was.
    if (Grid_Row_In_Use(G, last)
        && MessageDlg(Lang_Texts[Text_Insert_Loses_Last_Row], mtConfirmation, mbYes | mbNo, 0, mbNo) != mrYes)
        return false;
    // Runs upwards from the bottom; the other direction would copy row R into every row below.
    // With RowCount 6 and R 2, row 4 goes to 5, 3 to 4 and 2 to 3. If R is the last row, nothing
    // moves and it is just emptied.
    for (int r = last - 1; r >= R; --r)
        CopyRowTexts(G, r, r + 1);
    ClearRow(G, R, E);
    return true;
}

void Grid_Copy_Row(TExColumnGrid* G, int R)
{
    Row_Clipboard.Clear();
    const int columns = Grid_All_Columns(G);
    for (int c = 1; c < columns; ++c)
        Row_Clipboard.Add(G->AllCells(c, R));
}

void Grid_Paste_Row(TExColumnGrid* G, int R, bool C)
{
    if (!C) {
        MessageDlg(Lang_Texts[1102], mtError, mbOK, 0);
        return;
    }
    const int columns = Grid_All_Columns(G);
    // The clipboard lacks column 0, so a grid of 5 real columns accepts exactly 4 texts.
    if (columns != Row_Clipboard.Count() + 1) {
        MessageDlg(Lang_Texts[1101], mtError, mbOK, 0);
        return;
    }
    if (Grid_Row_In_Use(G, R) && MessageDlg(Lang_Texts[1100], mtConfirmation, mbYes | mbNo, 0, mbNo) != mrYes)
        return;
    for (int c = 1; c < columns; ++c)
        G->SetAllCells(c, R, Row_Clipboard[c - 1]);
}

void Grid_Enter_Next_Cell(TExStringGrid* G, QChar& K)
{
    if (!Enable_Jump_Field || K != QChar(13))
        return;
    // Enter is swallowed before the position is tested, so it is also lost when the current cell
    // is in a header.
    K = QChar(0);
    const int col = G->Col();
    const int row = G->Row();
    if (col < 1 || row < 1)
        return;
    if (col < G->ColCount() - 1) {
        G->FocusCell(col + 1, row);
        return;
    }
    // Past the last shown column the focus goes to column 1 of the next row, and from the last row
    // it wraps to row 1.
    G->FocusCell(1, row < G->RowCount() - 1 ? row + 1 : 1);
}

void Grid_DblClick_AutoSize(TExStringGrid* G, int R, int C)
{
    if (Enable_Auto_Size && R == 0)
        G->AutoSizeCol(C, 0);
}

QStringList Grid_Row_Cells(TExColumnGrid* G, int R)
{
    QStringList cells;
    const int columns = Grid_All_Columns(G);
    for (int c = 0; c < columns; ++c)
        cells << G->AllCells(c, R);
    return cells;
}

namespace {

bool CellReadOnly(TExStringGrid* G, int c, int r)
{
    return G->HasCellProperties(c, r) && G->CellProperties(c, r)->ReadOnly();
}

// A cell without properties already counts as editable, so clearing the flag there is skipped.
void SetCellReadOnly(TExStringGrid* G, int c, int r, bool readOnly)
{
    if (readOnly || G->HasCellProperties(c, r))
        G->CellProperties(c, r)->SetReadOnly(readOnly);
}

// Row `to` takes the boxes, texts and read-only flags of row `from`.
void MoveRowCheck(TExStringGrid* G, int from, int to)
{
    const int columns = Grid_All_Columns(G);
    for (int c = 1; c < columns; ++c) {
        bool state = false;
        if (G->GetCheckBoxState(c, from, state))
            G->SetCheckBoxState(c, to, state);
        else
            G->SetAllCells(c, to, G->AllCells(c, from));
        SetCellReadOnly(G, c, to, CellReadOnly(G, c, from));
    }
}

// Which cells hold boxes stays unchanged: a box is set to a state, never overwritten with text.
void ClearRowCheck(TExStringGrid* G, int R, bool withEnable)
{
    const int columns = Grid_All_Columns(G);
    for (int c = 1; c < columns; ++c) {
        bool state = false;
        if (G->GetCheckBoxState(c, R, state))
            G->SetCheckBoxState(c, R, withEnable && c == 1);
        else
            G->SetAllCells(c, R, QString());
        SetCellReadOnly(G, c, R, false);
    }
}

} // namespace

bool Grid_Row_In_Use_Check(TExStringGrid* G, int R)
{
    const int columns = Grid_All_Columns(G);
    for (int c = 1; c < columns; ++c) {
        bool state = false;
        if (!G->GetCheckBoxState(c, R, state) && !G->AllCells(c, R).isEmpty())
            return true;
    }
    return false;
}

void Grid_Delete_Row_Check(int R, TExStringGrid* G, bool E)
{
    const int last = G->RowCount() - 1;
    if (R < 1 || R > last)
        return;
    for (int r = R; r < last; ++r)
        MoveRowCheck(G, r + 1, r);
    // Unlike the text-only delete, this passes E on, so the emptied last row can have its column 1
    // box ticked.
    ClearRowCheck(G, last, E);
}

bool Grid_Insert_Row_Check(int R, TExStringGrid* G, bool E)
{
    const int last = G->RowCount() - 1;
    if (R < 1 || R > last)
        return false;
    if (Grid_Row_In_Use_Check(G, last)
        && MessageDlg(Lang_Texts[Text_Insert_Loses_Last_Row], mtConfirmation, mbYes | mbNo, 0, mbNo) != mrYes)
        return false;
    for (int r = last - 1; r >= R; --r)
        MoveRowCheck(G, r, r + 1);
    ClearRowCheck(G, R, E);
    return true;
}

// Both lists are cleared and filled together, so entry c - 1 in each describes column c.
void Grid_Copy_Row_Check(TExStringGrid* G, int R)
{
    Row_Clipboard.Clear();
    Row_Clipboard_Checks.clear();
    const int columns = Grid_All_Columns(G);
    for (int c = 1; c < columns; ++c) {
        bool state = false;
        const bool box = G->GetCheckBoxState(c, R, state);
        Row_Clipboard.Add(box ? (state ? QStringLiteral("Y") : QStringLiteral("N")) : G->AllCells(c, R));
        Row_Clipboard_Checks << box;
    }
}

bool Grid_Paste_Row_Check(TExStringGrid* G, int R, bool C)
{
    if (!C) {
        MessageDlg(Lang_Texts[1102], mtError, mbOK, 0);
        return false;
    }
    const int columns = Grid_All_Columns(G);
    if (columns != Row_Clipboard.Count() + 1) {
        MessageDlg(Lang_Texts[1101], mtError, mbOK, 0);
        return false;
    }
    if (Grid_Row_In_Use_Check(G, R) && MessageDlg(Lang_Texts[1100], mtConfirmation, mbYes | mbNo, 0, mbNo) != mrYes)
        return false;
    for (int c = 1; c < columns; ++c) {
        // a copy made by the plain variant marks no box
        if (Row_Clipboard_Checks.value(c - 1, false))
            G->SetCheckBoxState(c, R, Check_Box_Ticked(Row_Clipboard[c - 1]));
        else
            G->SetAllCells(c, R, Row_Clipboard[c - 1]);
    }
    return true;
}
