#pragma once

// The cell store under every grid: cell texts and per-cell properties by column
// and row, merged ranges of cells, and the recorder of cell text changes for
// undo and redo.

#include "grid/foundation/cellstore/BaseGridTypes.h"
#include "grid/foundation/objects/ExObj.h"
#include "platform/grid/StringGrid.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/Font.h"
#include "platform/ui/paint/Geometry.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class TBaseGrid;
class TExGridUndoRedo;
class QWidget;

// The record a grid keeps for a cell that needs more than its text: the cell's
// place in a merged range, its looks, its editing settings, its node level and
// footer calculation, and references to an object, a cell graphic and an
// embedded control. The grid owns the record; the record owns its cell graphic.
// A row the history names by its cells' identities; HiddenByHand: hidden
// by the user or a filter, not by a contracted node.
struct TUndoUnitRow {
    std::vector<int> Tags;
    bool HiddenByHand = false;
};

class TCellProperties : public TObject {
public:
    TCellProperties(TBaseGrid* AOwner, int ACol, int ARow);
    ~TCellProperties() override;
    TCellProperties(const TCellProperties&) = delete;
    TCellProperties& operator=(const TCellProperties&) = delete;

    // Copies the plain fields, the gradient colour and direction included; the
    // owner grid, the cell graphic, the calculation and the paint number stay.
    void Assign(const TCellProperties& Source);
    // Copies the cell's own marks: its looks, editor and ReadOnly mark. The
    // cell's place (merged range, node level), its object, graphic, control,
    // calculation and identities stay, so that a copy held apart from any
    // cell points at nothing a cell may free.
    void AssignMarks(const TCellProperties& Source);

    // The base cell of (c, r) as this record describes it.
    TPoint GetBaseCell(int c, int r) const;
    TPoint BaseCell(int c, int r) const { return GetBaseCell(c, r); }

    TBaseGrid* OwnerGrid() const;
    int OwnerCol() const;
    void SetOwnerCol(int value);
    int OwnerRow() const;
    void SetOwnerRow(int value);

    // The merged range the cell belongs to, by identity: the cell keeps it
    // wherever rows and columns take it, so the range can be found again
    // after them (0: none).
    int MergeId() const;
    void SetMergeId(int value);
    // The cell's identity in the undo history (0: none yet).
    int UndoTag() const;
    void SetUndoTag(int value);

    bool IsBaseCell() const;
    void SetIsBaseCell(bool value);
    int CellSpanX() const;
    void SetCellSpanX(int value);
    int CellSpanY() const;
    void SetCellSpanY(int value);

    TObject* CellObject() const;
    void SetCellObject(TObject* value);
    // The cell graphic; the record frees the one it holds when it is freed.
    // Setting another one does not free the previous one.
    TObject* GraphicObject() const;
    void SetGraphicObject(TObject* value);

    TBrushStyle BrushStyle() const;
    void SetBrushStyle(TBrushStyle value);
    TColor BrushColor() const;
    void SetBrushColor(TColor value);
    TColor BrushColorTo() const;
    void SetBrushColorTo(TColor value);
    TCellGradientDirection GradientDirection() const;
    void SetGradientDirection(TCellGradientDirection value);

    int FontSize() const;
    void SetFontSize(int value);
    TColor FontColor() const;
    void SetFontColor(TColor value);
    TFontStyles FontStyle() const;
    void SetFontStyle(TFontStyles value);
    QString FontName() const;
    void SetFontName(const QString& value);

    int BorderWidth() const;
    void SetBorderWidth(int value);
    TColor BorderColor() const;
    void SetBorderColor(TColor value);
    TAlignment Alignment() const;
    void SetAlignment(TAlignment value);
    TVAlignment VAlignment() const;
    void SetVAlignment(TVAlignment value);
    bool WordWrap() const;
    void SetWordWrap(bool value);

    TColumnCalcType CalcType() const;
    void SetCalcType(TColumnCalcType value);
    TObject* CalcObject() const;
    void SetCalcObject(TObject* value);
    int NodeLevel() const;
    void SetNodeLevel(int value);
    TEditorType Editor() const;
    void SetEditor(TEditorType value);
    bool ReadOnly() const;
    void SetReadOnly(bool value);
    QWidget* Control() const;
    void SetControl(QWidget* value);

    // Number of the grid paint in which this cell's range was last painted.
    int PaintID() const;
    void SetPaintID(int value);

    // While held, the setters of the looks leave the cell unpainted: a new
    // record takes all of its looks before the cell is painted once.
    void HoldRepaints(bool Held);

private:
    void repaintOwnerCell();
    struct Data;
    std::unique_ptr<Data> d;
};

// The cell store: a string grid whose cells may carry a TCellProperties,
// created on first use, through which cells are merged into ranges. Every read
// and write of a merged cell goes to the range's base (top-left) cell. The
// virtual operations below are where the full grid plugs in its own behaviour;
// their base answers are neutral.
//
// It paints every cell itself, the platform grid's default drawing kept off:
// the background (flat, gradient or mirrored), the hover and active row colours,
// the selection box of the Vista, Windows 7 and Office 2007 styles and the grid
// lines; the content rectangle then goes to RenderCellContent. A merged range is
// painted once per paint, found by the paint number stamped on its base cell,
// and a range scrolled under the fixed columns or rows is clipped at their edge.
class TBaseGrid : public TStringGrid {
    Q_OBJECT

public:
    explicit TBaseGrid(QWidget* parent = nullptr);
    ~TBaseGrid() override;

    // Cell texts: Cells goes through merge redirection and the display hooks,
    // GridCells is the raw slot.
    QString Cells(int c, int r);
    void SetCells(int c, int r, const QString& Value);
    QString GetCellEx(int c, int r) { return Cells(c, r); }
    void SetCellEx(int c, int r, const QString& Value) { SetCells(c, r, Value); }
    QString GridCells(int c, int r) const;
    void SetGridCells(int c, int r, const QString& Value);
    // Makes room in column c's slots for rows 0 to Rows - 1 at once, so that
    // a bulk load storing row after row does not regrow the column step by
    // step. Texts and objects stay as they are, and an editor open on the
    // column's last cell is left alone (the room then grows as cells come).
    void ReserveGridRows(int c, int Rows);

    // Objects is the object kept in the cell's properties; GridObjects the raw
    // slot, which holds the properties themselves.
    TObject* Objects(int c, int r) const;
    void SetObjects(int c, int r, TObject* Value);
    TObject* GridObjects(int c, int r) const;
    void SetGridObjects(int c, int r, TObject* Value);
    TObject* GraphicObjects(int c, int r) const;
    void SetGraphicObjects(int c, int r, TObject* Value);
    static TObject* GraphicObjectOf(const TCellProperties* props);

    // The cell's properties, created with the cell's default looks when it has
    // none. Negative coordinates raise "Grid index out of range".
    TCellProperties* CellProperties(int c, int r);
    TCellProperties* GetCellProperties(int c, int r) { return CellProperties(c, r); }
    // Frees the cell's properties and stores Value (nullptr removes them).
    void SetCellProperties(int c, int r, TCellProperties* Value);
    bool HasCellProperties(int c, int r) const;

    // Resets clear the object slot without freeing what it held (the caller
    // keeps it elsewhere); frees free the properties and their cell graphic.
    void ResetColumnCells(int ACol);
    void ResetRowCells(int ARow);
    void ResetCell(int ACol, int ARow);
    void FreeCellProperties(int ACol, int ARow);
    // Frees a cell's properties but leaves the cell its identity (the undo
    // history, row marks and kept group values know the cell by it).
    void ResetCellProperties(int ACol, int ARow);
    // Gives the cell Props (null: none) as its properties and hands back the
    // ones it had, which the caller then owns.
    TCellProperties* SwapCellProperties(int ACol, int ARow, TCellProperties* Props);
    void FreeCellPropertiesInRect(int ACol1, int ARow1, int ACol2, int ARow2);
    // Frees the properties of every cell ever stored, also beyond the counts.
    void FreeAllCellProperties();

    // Cell painting. PaintCell paints a cell whole (a merged range over its
    // full rectangle) with its content; PaintCellExt paints only its background
    // and lines into ARect, on any canvas, selected cells in the active-row
    // colours.
    void PaintCell(TCanvas* ACanvas, int ACol, int ARow, const TRect& ARect, TGridDrawState AState);
    void PaintCellExt(TCanvas* ACanvas, int ACol, int ARow, const TRect& ARect, TGridDrawState AState);

    // Geometry and repaint. Geometry takes display columns: the cell store's
    // columns are real ones, hidden columns included (RealColIndex maps).
    // A merged range is laid out over its shown columns only: ShownCellRange
    // of a shown cell is its range in display columns (the cell itself when
    // unmerged), whose top left cell stands for the range on the screen and
    // on paper, also when the range's base column is hidden.
    TGridRect ShownCellRange(int c, int r) const;
    TPoint ShownBaseCell(int c, int r) const;
    bool IsShownBaseCell(int c, int r) const;
    TRect CellRect(int c, int r) const;
    TRect ComputeCellRect(int c, int r) const;
    TPoint CellSize(int c, int r) const;
    void RepaintCell(int c, int r);
    int FixedColsWidth() const;
    int FixedRowsHeight() const;

    // Merged ranges
    bool IsMergedCell(int c, int r) const;
    bool IsMergedNonBaseCell(int c, int r) const;
    bool IsXMergedCell(int c, int r) const;
    bool IsYMergedCell(int c, int r) const;
    bool IsBaseCell(int c, int r) const;
    TPoint BaseCell(int c, int r) const;
    bool ResolveBaseCell(int c, int r, int& bc, int& br) const;
    TPoint CellSpan(int c, int r) const;
    TPoint CellExt(int c, int r) const;
    TGridRect FullCell(int c, int r) const;
    int MinRowSpan(int ARow) const;
    int MaxRowSpan(int ARow) const;
    bool RowSpanIdentical(int ARow1, int ARow2) const;
    bool ColSpanIdentical(int ACol1, int ACol2) const;
    // Merges spanx columns by spany rows with (c, r) as base cell; the range is
    // clipped to the grid and a base cell outside it merges nothing.
    virtual void MergeCells(int c, int r, int spanx, int spany);
    // Splits the range that (c, r) belongs to.
    virtual void SplitCells(int c, int r);
    // Runs Splits (calls of SplitCells) and splits the ranges' cells in
    // hidden rows in one pass at the end, instead of one pass per range.
    void SplitCellsTogether(const std::function<void()>& Splits);
    void SnapToBaseCell();
    int MergeCount() const;
    // Rows or columns moved, came or went: every merged range is found again
    // by the identity its cells carry. A range whose shown cells still form a
    // whole rectangle of two cells or more is merged there, with its top left
    // cell as base; any other range is split, its cells kept outside the
    // store (hidden rows) included, so that no cell shows another's text.
    void FollowMergedCells();
    // Brackets an operation that moves, inserts, removes, hides or shows rows
    // or columns in steps: the ranges are followed once, when the outermost
    // operation ends (TStructureChange).
    void BeginStructureChange();
    // An operation that moves, inserts or removes whole rows and nothing
    // else: only the ranges around the rows named (where rows come to stand
    // next to rows that were not their neighbours, counted as the rows stand
    // after it) can change, so only those are followed when it is the
    // outermost operation.
    void BeginRowStructureChange(const std::vector<int>& Seams);
    // Rows of an open row structure change also stand next to rows that were
    // not their neighbours at these rows (rows made once it was open).
    void AddStructureSeams(const std::vector<int>& Seams);
    void EndStructureChange();
    // Code is about to reshape the grid (rows or columns moved, hidden, shown,
    // removed or inserted, cells merged or split, the history undone or
    // redone): the full grid ends an open edit first, into the cell it edits,
    // so that nothing typed lands in the row or column that comes to stand
    // where the editor was.
    virtual void EndEditBeforeReshape();
    // The outermost reshaping operation begins, or has ended and its ranges
    // are followed: a full grid keeps what it marks on rows with those rows.
    virtual void ReshapeBegins();
    virtual void ReshapeEnded();
    // Splits every range over more than one row, before rows are reordered
    // one by one.
    void SplitRowSpanningMerges();
    // The identity of cell (c, r) in the undo history, given on first use;
    // 0 outside the stored cells.
    int UndoCellTag(int c, int r);
    // The identity cell (c, r) holds, 0 for none; gives none.
    int HeldUndoTag(int c, int r) const;
    // The identity of the properties of a cell anywhere (a hidden row's
    // too), given on first use.
    int GiveUndoTag(TCellProperties& Props);
    // Shown row ARow's cells by their identities: those the history gave
    // them, 0 for the others, and the first cell named when none is.
    std::vector<int> UndoRowTags(int ARow);
    // Where each identity of the undo history stands among the shown cells,
    // indexed by identity ({-1, -1}: none there): one walk over the cells,
    // creating no properties.
    std::vector<TPoint> UndoTagPlaces() const;
    // Row structure for the undo history (a drag's rows put in or taken out
    // again): Count empty rows inserted before shown row Row, and the
    // ascending shown rows removed, as each on its own from the bottom up
    // would. A full grid does it its own way: HiddenAfter gives, for each
    // row put in, the hidden rows that stood right after it, which it takes
    // from the hidden rows standing right before Row.
    virtual void InsertRowsForUndo(int Row, int Count, const std::vector<int>& HiddenAfter);
    virtual void RemoveRowsForUndo(const std::vector<int>& Rows);
    // The hidden rows standing between shown row Row and shown row Next
    // (UndoRowEnd: the end of the data); none in a grid that hides no rows.
    virtual int UndoHiddenRowsBetween(int Row, int Next) const;
    // The first row past the data rows, where rows put back at the end go:
    // the row count, or the first footer row of a full grid.
    virtual int UndoRowEnd() const;
    // The rows put back hold their texts again: what is calculated from the
    // cells (a full grid's footer) is taken anew.
    virtual void UndoRowsWritten();
    // Plays a step of the history whose changes name the cells Tags: a full
    // grid first brings back the cells an outline took out of its rows (a
    // grouped column's), and shapes the outline again by the texts played.
    virtual void PlayUndoStep(const std::vector<int>& Tags, const std::function<void()>& Play);
    // Plays a step of the history that puts rows back (Undo) or in again
    // (Redo), RowTags naming each row's cells: a full grid brings back the
    // groups a drag of those rows left empty.
    virtual void PlayRowsStep(const std::vector<int>& RowTags, bool Undo, const std::function<void()>& Play);
    // The text the history keeps of a stored text: what the user put there,
    // which a full grid's view of it (highlighting) may differ from.
    virtual QString UndoText(const QString& Stored) const;
    // Rows the history moves back (or again) by the grid's own row move:
    // Count shown rows from First go before shown row Before (UndoRowEnd:
    // the end of the data), at nesting depth Depth among a full grid's
    // nodes; a plain store moves them one by one.
    virtual void MoveRowsForUndo(int First, int Count, int Before, int Depth);
    // The nesting depth among a full grid's nodes of the place of the rows
    // from shown row First (0 in a plain store).
    virtual int UndoPlaceDepth(int First);
    // The rows of the grid that Count shown rows from First carry when they
    // move (a full grid: the rows hidden among them and under a contracted
    // node at their end too), and the shown rows from First that carry Rows
    // such rows now (code may have shown or hidden some since).
    virtual int UndoUnitRows(int First, int Count);
    virtual int UndoShownRows(int First, int Rows);
    // Each of Rows rows of the grid from shown row First on, top to bottom,
    // the hidden rows among them included (a plain store: the shown rows),
    // named by one cell at least.
    virtual std::vector<TUndoUnitRow> UndoUnitTags(int First, int Rows);
    // Whether shown row Row moves by the grid's row move on its own, carrying
    // no other row (a full grid: a node row carries its block, a contracted
    // one its hidden rows).
    virtual bool UndoRowMovesAlone(int Row);
    // The hidden rows standing right below (Down) or right above the rows
    // of Count shown rows from First, and a swap of those rows with Passed
    // of them: the shown rows keep their display places (a plain store has
    // no hidden rows).
    virtual int UndoHiddenBeside(int First, int Count, bool Down);
    virtual void PassHiddenRowsForUndo(int First, int Count, int Passed, bool Down);
    // The values a row has outside its stored texts, by level: a full
    // grid's grouped column (0) and sub-grouped column (1), which the
    // outline took out of the row or emptied. A step taking the row out
    // keeps them, so that the row goes back with its own values; none in a
    // grid that is not grouped.
    virtual std::vector<std::optional<QString>> UndoOutlineValues(int Row);

    // Settings
    bool DefaultDrawing() const;
    void SetDefaultDrawing(bool value);
    int GridLineWidth() const;
    void SetGridLineWidth(int value);
    TColor GridLineColor() const;
    void SetGridLineColor(TColor value);
    TColor GridFixedLineColor() const;
    void SetGridFixedLineColor(TColor value);
    TGridSelectionStyle SelectionStyle() const;
    void SetSelectionStyle(TGridSelectionStyle value);
    bool ActiveRowShow() const;
    void SetActiveRowShow(bool value);
    TColor ActiveRowColor() const;
    void SetActiveRowColor(TColor value);
    TColor ActiveRowColorTo() const;
    void SetActiveRowColorTo(TColor value);
    TColor ActiveRowMirrorColor() const;
    void SetActiveRowMirrorColor(TColor value);
    TColor ActiveRowMirrorColorTo() const;
    void SetActiveRowMirrorColorTo(TColor value);
    bool HoverRow() const;
    void SetHoverRow(bool value);
    TColor HoverRowColor() const;
    void SetHoverRowColor(TColor value);
    TColor HoverRowColorTo() const;
    void SetHoverRowColorTo(TColor value);
    THoverRowCells HoverRowCells() const;
    void SetHoverRowCells(THoverRowCells value);
    bool WordWrap() const;
    void SetWordWrap(bool value);
    int PaintID() const;
    bool HasCellProps() const;

    // The linked recorder; linking sets its Grid. Either side forgets the other
    // when it is freed.
    TExGridUndoRedo* UndoRedo() const;
    void SetUndoRedo(TExGridUndoRedo* value);

    TGetDisplTextEvent OnGetDisplText;
    TGetDisplWideTextEvent OnGetDisplWideText;

    // Operations the full grid overrides.
    virtual bool IsFixed(int ACol, int ARow);
    virtual int RowNodeIndent(int ARow);
    virtual bool HasNodeRows();
    virtual void RenderCellContent(TCanvas* Canvas, int ACol, int ARow, const TRect& ARect, TGridDrawState AState);
    virtual void FooterRowChanged();
    // Called when a structure change split ranges that it cut, moved a
    // range's base or moved a range reaching into outside rows: what the
    // cells count as may have changed with no text written.
    virtual void RangesSplit();
    virtual void QueryDisplayText(int ACol, int ARow, QString& Value);
    virtual void QueryDisplayWideText(int ACol, int ARow, QString& Value);
    virtual void QueryDefaultCellProperties(int ACol, int ARow, TFont* AFont, TBrush* ABrush, TColor& AColorTo,
                                            TColor& AMirrorColor, TColor& AMirrorColorTo, TAlignment& HA,
                                            TVAlignment& VA, bool& WW, TCellGradientDirection& GD);
    virtual void CellContentChanged(int ACol, int ARow);
    // A cell's text was written by code, a replace or the user's typing
    // (not by a column or row act moving texts about).
    virtual void CellTextWritten(int ACol, int ARow, const QString& Value);
    virtual bool HasCellBorderEvent();
    virtual bool QueryUseStyles();
    virtual void GetVisualProperties(int ACol, int ARow, TGridDrawState& AState, bool Print, bool Select,
                                     bool Remap, TBrush* ABrush, TColor& AColorTo, TColor& AMirrorColor,
                                     TColor& AMirrorColorTo, TFont* AFont, TAlignment& HA, TVAlignment& VA,
                                     bool& WW, TCellGradientDirection& GD);
    // Real column to display column and back; without hidden columns the two
    // are the same.
    virtual int DisplColIndex(int ACol) const;
    virtual int RealColIndex(int ACol) const;
    virtual int TotalColCount() const;

protected:
    // Fields the full grid keeps up to date.
    int NormalRowCount() const;
    void SetNormalRowCount(int value);
    bool HideLastRow() const;
    void SetHideLastRow(bool value);
    bool ShowSel() const;
    void SetShowSel(bool value);
    int HoverRowIdx() const;
    void SetHoverRowIdx(int value);
    // Cleared once a clearing has freed every cell's properties, so that later
    // frees can be skipped.
    void SetHasCellProps(bool value);

    void Paint() override;
    // The grid paints every cell itself through PaintCellArea.
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    void PaintCellArea(TCanvas* ACanvas, int ACol, int ARow, const TRect& ARect, TGridDrawState AState,
                       bool UseGridRect);
    bool SelectCell(int ACol, int ARow) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    bool DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) override;
    void TopLeftChanged() override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void RowMoved(int FromIndex, int ToIndex) override;
    // A cell kept outside the store for a while (a cell of a hidden row):
    // its column, the outside row it belongs to, and its properties.
    struct TOutsideCell {
        int col = 0;
        int row = 0;
        TCellProperties* props = nullptr;
    };
    // The cells kept outside the store; merged ranges may reach into them.
    virtual std::vector<TOutsideCell> OutsideCells() const;
    // Undo and Redo write a cell of a hidden row where it is kept: the
    // record keeps its place and stays hidden. The event of the direction
    // gets the cell's real row (no shown row holds it).
    virtual QString OutsideCellText(const TOutsideCell& Cell) const;
    virtual void WriteOutsideCell(const TOutsideCell& Cell, const QString& Text);
    // Puts Props in the hidden cell's place (its format, as a cut reset it
    // or Undo brings it back) and returns the properties it held.
    virtual TCellProperties* SwapOutsideCellProperties(const TOutsideCell& Cell, TCellProperties* Props);
    virtual int OutsideCellRow(const TOutsideCell& Cell) const;
    // The state a cell control keeps beside the cell text (a check box's
    // mark, a radio button's or radio group's choice), none for a cell
    // without one; the history keeps it before a user's toggle and gives it
    // back.
    virtual QVariant UndoControlState(const TCellProperties& Props) const;
    virtual void SetUndoControlState(TCellProperties& Props, const QVariant& State);
    // Undo or Redo wrote cells of hidden rows: what is calculated from the
    // cells (a full grid's footer) is taken anew, once per step.
    virtual void OutsideCellsWritten();

private:
    friend class TCellProperties;
    friend class TExGridUndoRedo;
    struct Private;
    std::unique_ptr<Private> p;

    TCellProperties* propertiesAt(int c, int r) const;
    TCellProperties* createCellProperties(int c, int r);
    struct FoundRanges;
    void followRangesNear(const std::vector<int>& Seams);
    bool settleRanges(const FoundRanges& Ranges, FoundRanges& Split);
    void forgetUndoRedo(TExGridUndoRedo* component);
    QString displayText(int c, int r, QString text);
    void stepOutOfRange(Word key);
    void repaintMergedFixedCols();
    void repaintMergedFixedRows();
    struct CellLook;
    bool paintedInThisPaint(int bc, int br);
    void paintBackground(TCanvas* ACanvas, int ACol, const TRect& rect, TGridDrawState state,
                         const CellLook& look);
    void paintLines(TCanvas* ACanvas, int ACol, int ARow, const TRect& rect, bool fixed);
};

// Brackets a structure operation of a grid for its lifetime.
class TStructureChange {
public:
    explicit TStructureChange(TBaseGrid& grid) : grid_(grid) { grid_.BeginStructureChange(); }
    // Whole rows only move, come or go, next to the rows named
    // (TBaseGrid::BeginRowStructureChange).
    TStructureChange(TBaseGrid& grid, const std::vector<int>& Seams) : grid_(grid)
    {
        grid_.BeginRowStructureChange(Seams);
    }
    ~TStructureChange() { grid_.EndStructureChange(); }
    TStructureChange(const TStructureChange&) = delete;
    TStructureChange& operator=(const TStructureChange&) = delete;

private:
    TBaseGrid& grid_;
};

// Rows a step put into its grid or took out of it (a drag's rows): each row's
// cells by their identities (0 for a cell the history never named; one cell
// of each row named at least) and, while the rows are out, their texts and
// their cells' marks; the columns by the identities of their cells in row 0;
// and the row the block stands before, by the identities of its cells (none:
// the end of the data).
struct TUndoRowBlock {
    // The step put the rows in; false: it took them out.
    bool Inserted = false;
    std::vector<int> Anchor;
    std::vector<int> ColumnTags;
    struct Row {
        std::vector<int> Tags;
        QStringList Texts;
        // The hidden rows that stood right after the row (before the next
        // row of the block, or the anchor): put back, the row stands before
        // them again, not after them.
        int HiddenAfter = 0;
        // The row's values outside its texts when it was taken out
        // (TBaseGrid::UndoOutlineValues), which ColumnBack gives back; none
        // while the row stands in the grid.
        std::vector<std::optional<QString>> OutlineValues;
        // While the row is out: the row it goes back before, where that is
        // not the block's Anchor (rows code moved apart after the step put
        // them in each go back to their own place); empty: the end.
        std::optional<std::vector<int>> Anchor;
        // While the row is out: copies of its cells' marks
        // (TCellProperties::AssignMarks), by the block's columns as Texts;
        // none for a cell that had no properties.
        std::vector<std::shared_ptr<const TCellProperties>> Marks;
    };
    std::vector<Row> Rows;
    // The row's place to go back before: its own, or the block's.
    const std::vector<int>& AnchorOf(const Row& row) const { return row.Anchor ? *row.Anchor : Anchor; }
};

// Rows a step moved within the grid by its one row move (a drag of whole
// rows): the first of them by its cells' identities, how many rows moved
// (TBaseGrid::UndoUnitRows: a contracted node's hidden rows count), and the place the
// step takes them to when played: before the row named by Anchor (none: the
// end of the data), at the nesting depth Depth. Each play moves them and
// keeps the place they left for the other direction, so that the nodes, the
// hidden rows, the merges and the cell identities travel with their rows
// both ways. The columns are named by their cells in row 0, as a row
// block's are: a step over columns that went is no longer played, nor one
// whose rows code took apart since (Last: the last shown row).
struct TUndoRowMove {
    std::vector<int> First;
    std::vector<int> Last;
    int Rows = 0;
    std::vector<int> Anchor;
    int Depth = 0;
    std::vector<int> ColumnTags;
    // Each row of the step, top to bottom, by its cells, the rows a
    // contracted node hides included: the step moves these rows, wherever
    // they stand. Standing together from First's row (in any order: a sort
    // inside a node's rows reorders them), they move as one, as the grid's
    // row move carries them; parted since (rows moved apart, the node they
    // stood under gone), they go back one by one, in this order.
    std::vector<TUndoUnitRow> UnitRows;
    // The hidden rows that stood right after the rows where they were
    // taken from: played, the rows go back before as many of them as still
    // stand hidden right before the place.
    int HiddenAfter = 0;
    // Rows dropped right below themselves passed that many hidden rows
    // (PassedDown: they stand below them now), their shown rows staying
    // where they were shown.
    int Passed = 0;
    bool PassedDown = true;
    // Rows dropped onto themselves: the step moves nothing either way, also
    // where the rows stand apart by then.
    bool MovesNothing = false;
    // Beside each of UnitRows, the row it stood before, none of the step's
    // (empty: the end of the data), and the hidden rows that stood right
    // after it, for rows that stood parted (marked rows dragged, rows moved
    // apart since): played, each goes back before its own row, so that they
    // stand where they stood. Empty for rows that stood together.
    std::vector<std::vector<int>> RowAnchors;
    std::vector<int> RowHiddenAfter;
};

// A cell's properties a step took away (a cut in the cell format frees
// them): the history owns them, and Undo and Redo each swap them with the
// properties the cell has then.
struct TUndoCellProperties {
    TCellProperties* Kept = nullptr;
    // The step left the cell's graphic as it was (a paste of a cell without
    // one): the graphic stays in the cell when the properties change places.
    bool GraphicStays = false;
    TUndoCellProperties() = default;
    TUndoCellProperties(const TUndoCellProperties&) = delete;
    TUndoCellProperties& operator=(const TUndoCellProperties&) = delete;
    ~TUndoCellProperties();
};

// One recorded change of a cell text, rows put in or taken out (RowBlock), a
// cell's properties taken away (Properties), or
// a marker that opens or closes a sequence of changes undone in one step (Col
// and Row -1).
// The whole store of a grid as a step found it, kept by the step that
// replaced it whole (a file a user's act loads): Undo and Redo each swap it
// with the store the grid holds then.
class TUndoWholeStore {
public:
    virtual ~TUndoWholeStore() = default;
    virtual void SwapWithGrid() = 0;
};

struct TUndoRedoItem {
    int Row = -1;
    int Col = -1;
    QString Value;
    QString OrigValue;
    bool SequenceStart = false;
    bool SequenceStop = false;
    // The changed cell's identity in its grid (TBaseGrid::UndoCellTag), which
    // finds the cell wherever rows and columns took it; 0: Col and Row.
    int Tag = 0;
    std::shared_ptr<TUndoRowBlock> RowBlock;
    std::shared_ptr<TUndoCellProperties> Properties;
    // A cell control's state the step changed (TBaseGrid::UndoControlState):
    // Undo and Redo each swap it with the state the control has then.
    std::shared_ptr<QVariant> Control;
    std::shared_ptr<TUndoRowMove> RowMove;
    std::shared_ptr<TUndoWholeStore> Whole;
};

class TUndoRedoCollection {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    const TUndoRedoItem& Items(int index) const { return items_.at(static_cast<size_t>(index)); }
    TUndoRedoItem& Add();
    void Delete(int index);
    // Removes every item from index on.
    void Truncate(int index);
    void Clear() { items_.clear(); }
    std::vector<TUndoRedoItem>& all() { return items_; }

private:
    std::vector<TUndoRedoItem> items_;
};

// Records changes of cell texts in its grid and undoes and redoes them. Level
// items are done; those from Level on are undone and can be redone until a new
// change is recorded.
class TExGridUndoRedo : public TObject {
public:
    TExGridUndoRedo();
    ~TExGridUndoRedo() override;
    TExGridUndoRedo(const TExGridUndoRedo&) = delete;
    TExGridUndoRedo& operator=(const TExGridUndoRedo&) = delete;

    virtual void RegisterChange(int ACol, int ARow, const QString& OldValue, const QString& NewValue);
    // The change of a cell's own stored text, also of a covered cell of a
    // range (whose change RegisterChange counts as its base cell's).
    void RegisterOwnTextChange(int ACol, int ARow, const QString& OldValue, const QString& NewValue);
    // The change of a cell of a hidden record (real column and row), which
    // the step finds by its identity Tag wherever the record stands then.
    void RegisterHiddenChange(int ACol, int ARealRow, int Tag, const QString& OldValue, const QString& NewValue);
    virtual void StartSequence();
    virtual void StopSequence();
    // Frees the cell's properties (its looks, check box or picture, its
    // place in a merged range) keeping them for Undo; the cell keeps its
    // identity.
    void RegisterPropertiesReset(int ACol, int ARow);
    // Keeps the cell's properties as they are for Undo before a user's act
    // writes them (a paste in the cell format): the cell goes on with a copy
    // of them, without their graphic unless GraphicStays (the act leaves
    // the graphic), so that one Undo gives back the cell's marks, looks,
    // check box and comment with its text.
    void RegisterPropertiesChange(int ACol, int ARow, bool GraphicStays);
    // Keeps the state of the cell's control (TBaseGrid::UndoControlState)
    // before a user's toggle changes it.
    void RegisterControlState(int ACol, int ARow);
    // The grid's store was replaced whole by a user's act (Kept: the store
    // as it stood): one step, which the steps before it stay behind.
    void RegisterWholeStore(std::shared_ptr<TUndoWholeStore> Kept);

    void Undo();
    void Redo();
    // Deletes the whole history.
    void Reset();
    // Makes the items from index From on one step, which Undo and Redo take
    // whole (a drag's paste and the emptying of what it took); changes of
    // cells in rows the step put in are left out, as those rows come and go
    // whole.
    void JoinSteps(int From);
    // Records the shown rows (top to bottom) as put in by the step being
    // recorded (Inserted), or as about to be taken out; Before is the row
    // the block stands before, -1 for the end of the data.
    void RegisterRows(const std::vector<int>& Rows, int Before, bool Inserted);
    // The place of Count shown rows from First, taken before the grid's
    // row move moves them; RegisterRowMove records the move once done.
    TUndoRowMove RowMovePlace(int First, int Count) const;
    // The place of shown rows standing apart (display rows, top to bottom),
    // taken before the grid's row moves bring them together: played, each
    // goes back before the row that followed it, none of them, with the
    // hidden rows that stood right after it.
    TUndoRowMove PartedRowsPlace(const std::vector<int>& Rows) const;
    void RegisterRowMove(const TUndoRowMove& Place);
    // A column the grid puts back while ungrouping (the grouped column,
    // Level 0, or the sub-grouped one's values, Level 1) gives the rows of
    // the history their value: a row kept out of the grid its own value of
    // the level, noted when it was taken out; a row kept out whose cells
    // Kept knows (by their identities) the value Kept gives; a row in the
    // grid the value written into it; any other row kept out the value of
    // the place it goes back to (ValueAt of that row, or of the end of the
    // data). A block that holds the column already takes the value where its
    // text is empty. Names pair a cell of a row (its identity) with the
    // identity its cell of the column had outside the grid: a row kept out
    // takes that identity back, so that the steps on that cell find it when
    // the row comes back.
    void ColumnBack(int Column, int Level, const std::function<QString(int)>& ValueAt,
                    const std::function<std::optional<QString>(const std::vector<int>&)>& Kept = {},
                    const std::vector<std::pair<int, int>>& Names = {});
    // Rows the grid is about to delete that hold no record (the headers of
    // a grouping that goes): a block that stands before one of them stands
    // before the next row that stays instead, passing its own step's rows,
    // and still before the hidden rows among those passed.
    void AnchorsOffRows(const std::function<bool(int)>& Going);
    // Columns the grid is about to delete: a row of the history named only
    // by cells among them is named by a cell of its own that stays, so that
    // it is found again.
    void ColumnsGoing(int First, int Count);
    // Drops the steps Undo would take in turn while the cells they name are
    // gone (the steps before them stay), and the step Redo would take, with
    // every step after it, where the cells it names are gone: a step that
    // can no longer be played is not offered.
    void DropUnplayableSteps();
    // Drops the steps that name a cell of the real Columns (a sequence
    // whole), and every step to redo from the first such one on: code is
    // about to write those cells anew, which no such step could undo without
    // losing what the code wrote. The steps on other cells stay.
    void DropStepsOnColumns(const std::vector<int>& Columns);
    // Rows left the grid for good (no step took them out to bring back):
    // each step naming one of their cells (Tags, their identities) goes, a
    // sequence whole, with the steps before it on rows that only it would
    // bring back; a step still to be redone goes with every one after it.
    // The steps on other cells stay, each undoing its own cells. Companions
    // pair a cell of a going row (its identity) with a cell of that row kept
    // outside the grid: the outside cell goes when its row goes for good, and
    // stays when a step keeps the row to bring back.
    void DropStepsOnRowsGone(const std::vector<int>& Tags,
                             const std::vector<std::pair<int, int>>& Companions = {});
    bool CanUndo() const;
    bool CanRedo() const;

    const TUndoRedoCollection& Items() const;
    TBaseGrid* Grid() const;
    void SetGrid(TBaseGrid* value);
    int Level() const;
    int MaxLevel() const;
    void SetMaxLevel(int value);

    TExGridUndoRedoEvent OnUndo;
    TExGridUndoRedoEvent OnRedo;

private:
    friend class TBaseGrid;
    void appendMarker(bool start);
    void addChange(int ACol, int ARow, const QString& OldValue, const QString& NewValue, bool OwnText);
    TUndoRedoItem& addItem(int ACol, int ARow, const QString& OldValue, const QString& NewValue);
    // A step that keeps the cell's properties, which leaves the cell with
    // fresh ones of the same identity.
    TUndoRedoItem& keepProperties(int ACol, int ARow);
    void discardUndone();
    // Writes the item's text of the direction (or swaps its properties)
    // into the cell at Place, or into the hidden row's cell Outside when no
    // shown cell holds it.
    void apply(const TUndoRedoItem& item, bool undo, TPoint Place, TBaseGrid::TOutsideCell* Outside);
    // The current cell a run of played cells leaves (display column, row;
    // -1: not moved).
    struct TCurrentCellAfter {
        int Col = -1;
        int Row = -1;
    };
    void followCell(TCurrentCellAfter& Current, TPoint Place) const;
    void moveCurrentCell(const TCurrentCellAfter& Current);
    // Plays items [from, to) in the direction's order (undo: backwards); false,
    // with the history dropped and nothing written, when a cell or row of
    // them has left the grid's shown cells.
    bool replay(int from, int to, bool undo);
    bool replayCells(int from, int to, bool undo);
    // Places: where each identity stands (TBaseGrid::UndoTagPlaces), taken
    // once per step and again only after rows moved.
    // Outside: the identities kept in hidden rows, which a change of a
    // cell's text or properties is played into where no shown cell holds them.
    bool canReplay(int from, int to, bool undo, const std::vector<TPoint>& Places,
                   const std::unordered_map<int, TBaseGrid::TOutsideCell>& Outside) const;
    // The cells of hidden rows by their identities, when a change of the
    // items [from, to) names one that no shown cell holds; empty otherwise.
    std::unordered_map<int, TBaseGrid::TOutsideCell> outsideOf(int from, int to,
                                                               const std::vector<TPoint>& Places) const;
    // Puts the block's rows in or takes them out, as the direction asks;
    // Skip: the blocks of the step being played, which a row taken out does
    // not stand before.
    void applyRows(TUndoRowBlock& block, bool undo, const std::vector<TUndoRowBlock*>& Skip,
                   const std::vector<TPoint>& Places);
    void bringRowsIn(TUndoRowBlock& block, const std::vector<TUndoRowBlock*>& Skip, const std::vector<TPoint>& Places);
    // The rows Run of the block (by index), put back before row Anchor.
    void bringRunIn(TUndoRowBlock& block, const std::vector<size_t>& Run, int Anchor, const std::vector<int>& Cols,
                    const std::vector<TUndoRowBlock*>& Skip, const std::vector<TPoint>& Places);
    // Each row's hidden rows after it, up to the next row of the block or the
    // row it goes back before (FollowerOf); a row whose follower is not the
    // block's (Follower) keeps its own anchor.
    void noteOwnAnchors(TUndoRowBlock& block, const std::vector<int>& Rows, const std::function<int(int)>& FollowerOf,
                        int Follower) const;
    // Each row's hidden rows after it, up to the next row or Anchor (the
    // row the block stands before; UndoRowEnd for the end).
    void noteHiddenAfter(TUndoRowBlock& block, const std::vector<int>& Rows, int Anchor) const;
    // Moves the step's rows to the place it keeps, keeping the place they
    // leave instead.
    void applyRowMove(TUndoRowMove& Move, const std::vector<TPoint>& Places);
    // The rows of the step are no longer together: each goes before the
    // anchor on its own, in the step's order.
    void gatherRowMove(TUndoRowMove& Move, const std::vector<TPoint>& Places);
    // Whether the step's rows, parted, can each be moved back alone.
    bool canGatherRowMove(const TUndoRowMove& Move, const std::vector<TPoint>& Places) const;
    // The step's rows, which stood parted, go back each before its own row
    // (RowAnchors).
    void partRowMove(TUndoRowMove& Move, const std::vector<TPoint>& Places);
    // The place the step's rows leave for the other direction while they
    // stand parted at the display rows Rows (in the step's order).
    TUndoRowMove partedPlace(const TUndoRowMove& Move, const std::vector<int>& Rows) const;
    // The Count shown rows from First, just put back before one row, take
    // back from the hidden rows right above them as many as stood right
    // after each (Counts), from the last one up; the rest stay above.
    void spreadHiddenAfter(int First, int Count, const std::vector<int>& Counts);
    // Whether the grid's rows the step carries from shown row First are the
    // step's rows.
    bool rowMoveStandsAt(const TUndoRowMove& Move, int First) const;
    // Whether they stand there in the step's order too.
    bool rowMoveInOrderAt(const TUndoRowMove& Move, int First) const;
    void passBesideAnchor(const TUndoRowMove& Move, int First, int Shown);
    void keepRowCells(TUndoRowBlock::Row& Row, int R) const;
    void takeRowsOut(TUndoRowBlock& block, const std::vector<TUndoRowBlock*>& Skip, const std::vector<TPoint>& Places);
    // A step that moved rows within the grid (rows put in and as many taken
    // out): the texts written by code into the rows about to go since the
    // step go back with the rows they were moved from.
    void carryLaterTexts(const std::vector<TUndoRowBlock*>& Blocks, bool undo, const std::vector<TPoint>& Places);
    void dropHistory();
    void forgetGrid(TBaseGrid* grid);

    TUndoRedoCollection items_;
    TBaseGrid* grid_ = nullptr;
    int level_ = 0;
    int maxLevel_ = 0;
    // A step is being played: the grid's reshapes on its way keep the history.
    bool playing_ = false;
};
