#pragma once

#include "platform/grid/DrawGrid.h"

#include <vector>

class TObject;
class TStringGrid;
class TStringList;

// One row or one column of a string grid seen as a list of texts with objects;
// reads and writes go straight to the grid's cells. Its count is the grid's
// column count (for a row) or row count (for a column).
class TGridStrings {
public:
    TGridStrings(TStringGrid* grid, bool isRow, int index);

    int Count() const;
    QString Strings(int index) const;
    void SetStrings(int index, const QString& value);
    QString operator[](int index) const { return Strings(index); }
    TObject* Objects(int index) const;
    void SetObjects(int index, TObject* value);
    int IndexOf(const QString& value) const;

    // Texts and objects of the source fill the cells from the first; cells
    // beyond the source's count are emptied, source entries beyond the count
    // are left out.
    void Assign(const TStringList& source);
    void Assign(const TGridStrings& source);
    void AssignTo(TStringList& dest) const;
    void Clear();
    QString Text() const;
    void SetText(const QString& value);
    QString CommaText() const;
    void SetCommaText(const QString& value);

private:
    TStringGrid* grid_;
    bool isRow_;
    int index_;
};

// A grid that keeps a text and an object for every cell. The object slot does
// not own its object. Cells outside the current counts keep what they hold, so a
// grid that grows again shows it.
class TStringGrid : public TDrawGrid {
    Q_OBJECT

public:
    explicit TStringGrid(QWidget* parent = nullptr);
    ~TStringGrid() override;

    QString Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const QString& Value);
    TObject* Objects(int ACol, int ARow) const;
    void SetObjects(int ACol, int ARow, TObject* Value);
    TGridStrings Rows(int ARow);
    TGridStrings Cols(int ACol);
    void SetRows(int ARow, const TStringList& Value);
    void SetCols(int ACol, const TStringList& Value);
    // Exchanges the texts and objects of two rows in columns FromCol..ToCol
    // without repainting: a caller that moves many rows repaints once.
    void ExchangeRowCells(int ARow1, int ARow2, int FromCol, int ToCol);
    // Copies them from FromRow into ToRow, the objects then held by both,
    // without repainting.
    void CopyRowCells(int FromRow, int ToRow, int FromCol, int ToCol);
    // Moves them from FromRow into ToRow, FromRow left empty, without
    // repainting: for a caller that writes over or empties FromRow next, so
    // that no text is copied only to be dropped.
    void MoveRowCells(int FromRow, int ToRow, int FromCol, int ToCol);
    // Takes a cell's text out, the cell left without one, without repainting.
    QString TakeCellText(int ACol, int ARow);
    // Takes a cell's object out, the cell left without one, without
    // repainting: for an owner that frees the objects of many cells at once.
    TObject* TakeCellObject(int ACol, int ARow);
    // Stores a text and an object into a cell without repainting it or the
    // editor: for callers that move whole rows and repaint once.
    void StoreCell(int ACol, int ARow, QString Text, TObject* Object);
    // Empties the texts and objects of rows FromRow..ToRow in columns
    // FromCol..ToCol (the objects are not freed: their owner holds them
    // elsewhere), without repainting.
    void EmptyRowCells(int FromRow, int ToRow, int FromCol, int ToCol);
    // What writing each cell of rows FromRow..ToRow would have done after the
    // quiet writes above: the rows repaint, and an editor open on one of them
    // shows its cell's new text.
    void RowCellsWritten(int FromRow, int ToRow);
    // Takes ACount rows from ARow out as that many DeleteRow(ARow) would, in
    // one pass and without a row-moved notice per row: their cells go past the
    // last row in their order, and the row count shrinks once. For callers
    // that keep what the moves would tell (heights, merges) themselves.
    void DeleteRowBlock(int ARow, int ACount);
    // The same for the ascending rows named, wherever they lie: the rows kept
    // move up in one pass, the rows taken out go past the last row in order.
    void DeleteRowList(const std::vector<int>& Rows);
    // How far the kept cells reach, counts included or not: every cell that
    // ever held a text or an object lies within these many columns and rows.
    int StoredColCount() const;
    int StoredRowCount() const;

    QString AccessibleCellText(int ACol, int ARow) override;

protected:
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    QString GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const QString& Value) override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void RowMoved(int FromIndex, int ToIndex) override;
    // Code wrote the cell the open editor stands over: the editor shows the
    // new text.
    virtual void EditedCellWritten(int ACol, int ARow);
    // Whether an editor stands over the current cell: the inplace editor
    // here; a grid with editors of its own says so for them too.
    virtual bool EditorOverCurrentCell() const;

private:
    struct Private;
    std::unique_ptr<Private> d;

    void cellChanged(int ACol, int ARow);
};
