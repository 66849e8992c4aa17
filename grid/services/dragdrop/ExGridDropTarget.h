#pragma once

// The grid's drop target: where a drag over the grid would land (arrows and
// auto-scrolling while it moves) and what a drop does: text and rich text
// pasted at the cell, cells of a grid loaded there, columns moved, one
// dropped .csv or .xls/.xlsx file loaded. Points are in the grid's viewport.

#include "grid/cells/dragdrop/esgdd.h"
#include "grid/services/clipboard/ExGridCellBlock.h"

#include <optional>
#include <vector>

class TExStringGrid;

class TGridDropTarget : public TESGDropTarget {
public:
    explicit TGridDropTarget(TExStringGrid* AGrid);

    TExStringGrid* Grid() const { return grid_; }

    void DropText(const TPoint& pt, const QString& s) override;
    void DropStream(const TPoint& pt, const QByteArray& ms) override;
    void DropCol(const TPoint& pt, int Col) override;
    void DropRTF(const TPoint& pt, const QString& s) override;
    void DropFiles(const TPoint& pt, const QStringList& Files) override;
    void DropURL(const TPoint& pt, const QString& s) override;
    void DragMouseMove(const TPoint& pt, bool& Allow, TDropFormats DropFormats) override;
    void DragMouseLeave() override;

    // The cells the last text or cell drop wrote, shown indexes; a drag out
    // of the same grid spares them when it empties or removes what it took.
    const std::optional<TGridRect>& Landing() const { return landing_; }
    void ForgetLanding() { landing_.reset(); }

    // The grid whose running drag carries whole rows without some of their
    // values (null: none): every other grid refuses the drop, so that no
    // row lands in part while its source removes it whole.
    static void SetRowsLeavingInPart(const TExStringGrid* Source);
    // Rows the source grid moves by their text, which it could not write
    // back where a cell refuses it: its own grid refuses them while the drag
    // runs; null when none.
    static void SetRowsRefusedHome(const TExStringGrid* Source);

protected:
    // Rows leaving another grid in part.
    bool RefusesDrag() const override;
    // Rows or cells that would not land whole where they are dropped
    // (blockPlace).
    bool RefusesDrop(const QMimeData* Data, const TPoint& pt) const override;

private:
    // Whether the grid holds a record a dropped file would replace: a text
    // in a record, or a hidden record.
    bool holdsRecords() const;
    // Refuses a dropped file, naming it, while a record's cell (shown or
    // hidden) is one the user may not write: the file would replace it.
    void refuseFileOverRecords(const QString& Name);
    // The cell under pt; below the last row with OleEntireRows and
    // OleAppendRows (not for a column) the first cell of the last row, AtEnd.
    void dropCell(const TPoint& pt, bool Column, int& ACol, int& ARow, bool& AtEnd) const;
    bool autoScroll(const TPoint& pt, int ACol, int ARow);
    void showIndicators(bool Column, int ACol, int ARow, bool AtEnd);
    void hideArrows(bool Up);
    void landingCell(const TPoint& pt, int& ACol, int& ARow, bool& AtEnd) const;
    bool ontoTitleRow(int ARow, bool AtEnd) const;
    // Where a dropped block lands: its first cell, and whether it goes
    // below the last record.
    struct TPlace {
        int col = -1;
        int row = -1;
        bool atEnd = false;
    };
    // The one answer, for text and for cells of a grid alike, to where a
    // block of Cols columns and Lines rows dropped at pt lands whole; none
    // where it would write nothing or only part of itself.
    std::optional<TPlace> blockPlace(const TPoint& pt, int Cols, int Lines) const;
    // The block a drop carries, as columns and rows; none for other data.
    static std::optional<std::pair<int, int>> droppedBlock(const QMimeData* Data);
    // Whole rows dragged inside this grid and put in as rows (inserted or
    // appended) move as MoveRows moves them instead of landing as copies:
    // true when the drop was theirs (DropTookNothing where they stayed).
    bool movesOwnRows(const TPlace& Place, bool Stream);
    // True when rows were added or inserted for the block.
    bool makeRoom(int& ARow, int Lines, bool AtEnd);
    // The room a drop makes for its block before it asks the grid for every
    // value: rows inserted or appended (made), rows grown past the last
    // record, columns grown past the last column. None is in the history
    // yet; a refused block takes it out again.
    struct TRoom {
        int row = 0;
        int lines = 0;
        bool rowsMade = false;
        int grownAt = 0;
        int grown = 0;
        int colCount = 0;
        TGridRect dragged{};
        // where rows came or went, for the ranges to follow
        std::vector<int> seams() const;
    };
    // OpensRows: a paste of the grid opens rows for its lines (paInsert).
    TRoom makeRoomFor(int ACol, int& ARow, int Cols, int Lines, bool AtEnd, bool OpensRows);
    void takeRoomBack(const TRoom& Room);
    // The rows made or grown for a block that lands join the drop's step.
    void recordRoom(const TRoom& Room);
    // Whether every value of a block laid from shown column ACol and row
    // ARow lands: each cell it meets is one the user's act may write
    // (ClipboardMayWrite) or shows the value already.
    bool takesEveryValue(int ACol, int ARow, const std::vector<TCellBlockValue>& Values) const;
    // The values a dropped text brings, by their places: every field but
    // an empty last one, which ends the text and lands nowhere.
    static std::vector<TCellBlockValue> textValues(const QString& Text);
    // A dropped rich text or web address writes the one cell under pt, as
    // the user's act does: asked first, one step of the history.
    void dropIntoCell(const TPoint& pt, const QString& s, bool Url);
    int landInGroup(int ARow, TGridRect& Dragged);
    // Rows made for a drop are part of the drop's undo step: Undo takes them
    // out again with what the drop wrote into them.
    void recordNewRows(bool RowsMade, int ARow, int Lines);
    // The drop's items from index From on become one step.
    void joinDropStep(int From);
    // Where the drop's items start: a new item drops the undone ones.
    int historyLevel() const;

    TExStringGrid* grid_;
    std::optional<TGridRect> landing_;
};
