#include "grid/services/dragdrop/ExGridDropTarget.h"

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/engine/ExGridPrivate.h"
#include "grid/engine/hints/ExGridHintWindow.h"
#include "grid/engine/input/ExGridMoveState.h"
#include "grid/engine/input/ExGridPressState.h"
#include "grid/foundation/objects/ExObjArrowWindow.h"
#include "grid/foundation/objects/ExObjLists.h"
#include "grid/foundation/util/ExUtilClipboard.h"
#include "grid/services/files/ExGridFileSupport.h"
#include "grid/services/files/ExGridWholeStore.h"
#include "grid/services/clipboard/ExGridCellBlock.h"
#include "platform/ui/controls/lists/ListBox.h"
#include "platform/ui/window/Dialogs.h"

#include <QtCore/QFileInfo>

#include <algorithm>
#include <functional>

namespace {

// Left of the target cell, where the drop arrow stands.
constexpr int arrowGap = 10;

struct EnhancedMoveOn {
    TExStringGrid& grid;
    bool was;
    explicit EnhancedMoveOn(TExStringGrid& G) : grid(G), was(G.EnhRowColMove()) { grid.SetEnhRowColMove(true); }
    ~EnhancedMoveOn() { grid.SetEnhRowColMove(was); }
};

} // namespace

// ---- registration and switches ----------------------------------------------------------------

void TDragDropSettings::SetOleDropTarget(bool Value)
{
    m_oleDropTarget = Value;
    if (m_owner)
        m_owner->UpdateOleRegistration();
}

void TDragDropSettings::SetOleDropRTF(bool Value)
{
    m_oleDropRTF = Value;
    SetRtfDragDropEnabled(Value);
}

void TExStringGrid::UpdateOleRegistration()
{
    if (QueryDesignMode())
        return;
    if (DragDropSettings()->OleDropTarget()) {
        if (!m_oleTarget) {
            m_oleTarget = new TGridDropTarget(this);
            m_oleTarget->setParent(this);
        }
        if (!m_oleRegistered) {
            m_oleTarget->Register(viewport());
            m_oleRegistered = true;
            applyOleAcceptSwitches();
        }
    } else if (m_oleRegistered) {
        m_oleTarget->Revoke(viewport());
        m_oleRegistered = false;
    }
}

TGridDropTarget* TExStringGrid::OleDropTargetObject() const { return m_oleRegistered ? m_oleTarget : nullptr; }

void TExStringGrid::applyOleAcceptSwitches()
{
    if (!m_oleRegistered)
        return;
    const TDragDropSettings& s = *DragDropSettings();
    m_oleTarget->SetAcceptText(s.OleAcceptText());
    m_oleTarget->SetAcceptFiles(s.OleAcceptFiles());
    m_oleTarget->SetAcceptURLs(s.OleAcceptURLs());
    // A dragged header is taken where columns may be dropped.
    m_oleTarget->SetAcceptCols(s.OleColumnDragDrop() || s.OleColumnReorder());
}

void TExStringGrid::MeasureTextBlock(const QString& Text, int& Cols, int& Rows)
{
    Rows = int(Text.count(u'\r'));
    Cols = 0;
    for (const QStringView line : QStringView(Text).split(u'\r'))
        Cols = std::max(Cols, int(line.count(u'\t')) + 1);
}

// ---- TGridDropTarget --------------------------------------------------------------------------

TGridDropTarget::TGridDropTarget(TExStringGrid* AGrid) : grid_(AGrid) {}

namespace {

// A drop arrives from the event loop, where nothing would catch a refusal:
// it is shown as the program's message. Whether Act was refused.
bool RefusalShown(const std::function<void()>& Act)
{
    try {
        Act();
        return false;
    } catch (const std::exception& e) {
        MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK, 0);
        return true;
    }
}

// The rows a dropped text of Rows line breaks writes: a line break ending
// the text opens no row, as a paste of it grows none.
int TextBlockLines(const QString& Text, int Rows)
{
    const bool endsWithBreak = Text.endsWith(u'\r') || Text.endsWith(QLatin1String("\r\n"));
    return std::max(1, Rows + (endsWithBreak ? 0 : 1));
}

const TExStringGrid*& rowsLeavingInPart()
{
    static const TExStringGrid* source = nullptr;
    return source;
}

const TExStringGrid*& rowsRefusedHome()
{
    static const TExStringGrid* source = nullptr;
    return source;
}

} // namespace

void TGridDropTarget::SetRowsLeavingInPart(const TExStringGrid* Source) { rowsLeavingInPart() = Source; }

void TGridDropTarget::SetRowsRefusedHome(const TExStringGrid* Source) { rowsRefusedHome() = Source; }

bool TGridDropTarget::RefusesDrag() const
{
    return (rowsLeavingInPart() && rowsLeavingInPart() != grid_) || rowsRefusedHome() == grid_;
}

std::optional<std::pair<int, int>> TGridDropTarget::droppedBlock(const QMimeData* Data)
{
    const TEnumFormats formats(Data);
    if (formats.HasCol())
        return std::nullopt;
    if (const std::optional<QByteArray> stream = formats.Stream()) {
        const TCellBlockHeader header = ReadCellBlockHeader(*stream);
        return std::pair{header.cols, header.rows};
    }
    if (!formats.HasText() || (formats.HasRTF() && RtfDragDropEnabled()))
        return std::nullopt;
    int cols = 0;
    int rows = 0;
    TExStringGrid::MeasureTextBlock(formats.Text(), cols, rows);
    return std::pair{cols, TextBlockLines(formats.Text(), rows)};
}

bool TGridDropTarget::RefusesDrop(const QMimeData* Data, const TPoint& pt) const
{
    const std::optional<std::pair<int, int>> block = droppedBlock(Data);
    return block && !blockPlace(pt, block->first, block->second);
}

// Rows made for the block (below the last record, or inserted with
// OleInsertRows) take it whole; else it lands on the records there, and
// rows past the last record grow only where a paste would grow them. A
// footer row takes no rows: a block dropped there goes above the footer
// rows where rows are made or grown for it, and is refused where none are.
std::optional<TGridDropTarget::TPlace> TGridDropTarget::blockPlace(const TPoint& pt, int Cols, int Lines) const
{
    TExStringGrid& g = *grid_;
    TPlace at;
    landingCell(pt, at.col, at.row, at.atEnd);
    if (at.col < 0 || at.row < 0 || g.reachesPastShownColumns(at.col, Cols))
        return std::nullopt;
    const bool inserts = g.DragDropSettings()->OleInsertRows() && Lines > 0;
    const bool grows = g.Navigation()->AllowClipboardRowGrow();
    const int footers = g.RowCount() - g.FixedFooters();
    if (!at.atEnd && at.row >= footers) {
        if (!inserts && !grows)
            return std::nullopt;
        at.row = footers;
    }
    if (!at.atEnd && !inserts && !grows && at.row + Lines > footers)
        return std::nullopt;
    return at;
}

void TGridDropTarget::dropCell(const TPoint& pt, bool Column, int& ACol, int& ARow, bool& AtEnd) const
{
    TExStringGrid& g = *grid_;
    g.MouseToCell(pt.X, pt.Y, ACol, ARow);
    AtEnd = false;
    const TDragDropSettings& s = *g.DragDropSettings();
    // the last row is the last one above the footer row, which stays last
    const int lastRow = g.RowCount() - g.FixedFooters() - 1;
    if (ARow == -1 && !Column && s.OleEntireRows() && s.OleAppendRows() && lastRow >= 0) {
        const TRect last = g.CellRect(g.LeftCol(), lastRow);
        if (last.Bottom > last.Top && pt.Y >= last.Bottom) {
            ACol = g.FixedCols();
            ARow = lastRow;
            AtEnd = true;
        }
    }
}

// Scrolls one row up or down with the pointer on the row above or below
// the fully shown ones, a column left or right on every other tick of the
// grid's timer; true while the pointer rests where the grid can scroll on.
bool TGridDropTarget::autoScroll(const TPoint& pt, int ACol, int ARow)
{
    TExStringGrid& g = *grid_;
    const int below = g.TopRow() + g.VisibleRowCount();
    const bool up = (ARow == 0 && g.TopRow() > g.FixedRows()) || (pt.Y < 8 && g.FixedRows() == 0 && g.TopRow() > 0);
    const bool down = !up && ARow == below && below < g.RowCount();
    if (up)
        g.SetTopRow(g.TopRow() - 1);
    else if (down)
        g.SetTopRow(g.TopRow() + 1);
    const int beside = g.LeftCol() + g.VisibleColCount();
    const bool left = ACol == 0 && g.LeftCol() > g.FixedCols();
    const bool right = !left && ACol == beside && beside < g.ColCount();
    if ((left || right) && g.p->timerTicks % 2 == 0) {
        ++g.p->timerTicks;
        g.SetLeftCol(g.LeftCol() + (left ? -1 : 1));
    }
    return up || down || left || right;
}

void TGridDropTarget::showIndicators(bool Column, int ACol, int ARow, bool AtEnd)
{
    TExStringGrid& g = *grid_;
    if (Column) {
        const int col = std::min(ACol, g.ColCount() - 1);
        const TRect r = g.CellRect(col, ARow);
        const int x = ACol >= g.ColCount() ? r.Right : r.Left;
        g.placeArrow(arrDown, x, r.Top - 8, true);
        g.placeArrow(arrUp, x, r.Bottom, true);
        g.placeArrow(arrLeft, 0, 0, false);
        return;
    }
    const TDragDropSettings& s = *g.DragDropSettings();
    const int col = s.OleEntireRows() ? g.FixedCols() : ACol;
    const int row = ARow == 0 && g.FixedRowAlways() && g.RowCount() > 1 ? 1 : ARow;
    const TRect r = g.CellRect(col, row);
    g.placeArrow(arrLeft, r.Left - arrowGap, AtEnd ? r.Bottom : r.Top, true);
    g.placeArrow(arrUp, 0, 0, false);
    g.placeArrow(arrDown, 0, 0, false);
}

void TGridDropTarget::DragMouseMove(const TPoint& pt, bool& Allow, TDropFormats DropFormats)
{
    TExStringGrid& g = *grid_;
    const bool column = DropFormats.Contains(dfCol);
    int c = -1;
    int r = -1;
    bool atEnd = false;
    dropCell(pt, column, c, r, atEnd);
    Allow = c >= 0 && r >= 0;
    // the pointer resting in a scrolling zone scrolls on, as the system's
    // drag loop asks again while it rests
    if (Allow && !column && autoScroll(pt, c, r))
        RepeatDragOverSoon();
    if (!column) {
        if (ontoTitleRow(r, atEnd))
            Allow = false;
    } else if (c < 0 || r < 0) {
        c = g.ColCount();
        r = 0;
        Allow = true;
    } else {
        Allow = r < g.FixedRows() && c >= g.FixedCols();
    }
    // cells of a grid go where text goes: a column's header takes them
    if (DropFormats.Contains(dfFile) || (column && DropFormats.Contains(dfGridCells)))
        Allow = true;
    if (g.OnOleDragOver)
        g.OnOleDragOver(&g, r, c, Allow);
    Allow = Allow && ((c >= 0 && r >= 0) || DropFormats.Contains(dfFile));
    if (Allow && c >= 0 && r >= 0)
        showIndicators(column, c, r, atEnd);
    else
        g.hideMoveArrows();
}

void TGridDropTarget::DragMouseLeave() { grid_->hideMoveArrows(); }

void TGridDropTarget::hideArrows(bool Up)
{
    TExStringGrid& g = *grid_;
    for (const int dir : {int(arrLeft), int(arrDown)})
        if (TArrowWindow* arrow = g.MoveArrow(dir))
            arrow->hide();
    if (Up)
        if (TArrowWindow* arrow = g.MoveArrow(arrUp))
            arrow->hide();
    if (g.p->move.moveButton)
        g.p->move.moveButton->hide();
}

// The cell a block lands on: the cell under pt, or below the last row with
// AtEnd; with row select the row's first cell right of the fixed columns.
// Rows dragged out of a grid are its cells right of its fixed columns: a
// fixed column, whose labels are no values of the rows, is never a target.
void TGridDropTarget::landingCell(const TPoint& pt, int& ACol, int& ARow, bool& AtEnd) const
{
    TExStringGrid& g = *grid_;
    dropCell(pt, false, ACol, ARow, AtEnd);
    if (g.Options().testFlag(goRowSelect))
        ACol = g.FixedCols();
    if (ontoTitleRow(ARow, AtEnd))
        ARow = -1;
}

// A title row, also one standing alone while every record is hidden, takes
// no rows: only the place below the last row does.
bool TGridDropTarget::ontoTitleRow(int ARow, bool AtEnd) const
{
    const TExStringGrid& g = *grid_;
    return !AtEnd && ARow >= 0 && ARow < g.titleRows() && !(g.RowCount() == 1 && g.FixedRowAlways());
}

// Rows for a block of Lines rows at ARow: appended below the last row with
// AtEnd, inserted there with OleInsertRows. The dragged rectangle follows the
// rows inserted above or inside it, so that a move afterwards empties or
// removes the cells it took and never the ones that landed.
bool TGridDropTarget::makeRoom(int& ARow, int Lines, bool AtEnd)
{
    TExStringGrid& g = *grid_;
    if (ARow == 0 && g.RowCount() == 1 && g.FixedRowAlways())
        ARow = 1;
    TGridRect& dragged = g.p->press.dropSelection;
    if (dragged.Bottom < dragged.Top)
        std::swap(dragged.Top, dragged.Bottom);
    if (AtEnd) {
        // appended rows follow the last row, before the footer row, and
        // start empty in hidden columns too; in a grouped grid they end the
        // last group, before its summary row
        ++ARow;
        if (ARow - 1 >= g.FixedRows() && g.IsSummary(ARow - 1))
            ARow = landInGroup(ARow - 1, dragged);
        g.InsertRows(ARow, Lines);
        return true;
    }
    if (g.DragDropSettings()->OleInsertRows() && Lines > 0) {
        ARow = landInGroup(ARow, dragged);
        if (dragged.Top >= ARow) {
            dragged.Top += Lines;
            dragged.Bottom += Lines;
        } else if (dragged.Bottom >= ARow) {
            dragged.Bottom += Lines;
        }
        g.InsertRows(ARow, Lines);
        if (g.TopRow() > g.FixedRows())
            g.SetTopRow(std::min(g.TopRow() + 1, g.RowCount() - 1));
        return true;
    }
    return false;
}

// Rows put onto a header of a grouped grid land in the group it heads, onto
// a summary row in the group it closes (groupLandingRow): a contracted group
// opens to show them, and the dragged rows, whose display rows move as it
// opens, keep to their own rows.
int TGridDropTarget::landInGroup(int ARow, TGridRect& Dragged)
{
    TExStringGrid& g = *grid_;
    const bool follow = Dragged.Top >= g.FixedRows() && Dragged.Top <= Dragged.Bottom && Dragged.Bottom < g.RowCount();
    const int top = follow ? g.DisplayToRealRow(Dragged.Top) : -1;
    const int bottom = follow ? g.DisplayToRealRow(Dragged.Bottom) : -1;
    const int landing = g.groupLandingRow(ARow);
    if (follow) {
        Dragged.Top = g.RealToDisplayRow(top);
        Dragged.Bottom = g.RealToDisplayRow(bottom);
    }
    return landing;
}

bool TGridDropTarget::movesOwnRows(const TPlace& Place, bool Stream)
{
    TExStringGrid& g = *grid_;
    if (!g.p->move.ownRowDrag || !DropMoves() || (!Place.atEnd && !g.DragDropSettings()->OleInsertRows()))
        return false;
    if (!g.moveDraggedRows(Place.row, Place.atEnd, Stream))
        DropTookNothing();
    return true;
}

void TGridDropTarget::recordNewRows(bool RowsMade, int ARow, int Lines)
{
    TExGridUndoRedo* undo = grid_->UndoRedo();
    if (!RowsMade || !undo || Lines <= 0)
        return;
    std::vector<int> rows;
    for (int r = ARow; r < ARow + Lines && r < grid_->RowCount(); ++r)
        rows.push_back(r);
    const int after = ARow + Lines;
    undo->RegisterRows(rows, after < grid_->UndoRowEnd() ? after : -1, true);
}

void TGridDropTarget::joinDropStep(int From)
{
    if (TExGridUndoRedo* undo = grid_->UndoRedo())
        undo->JoinSteps(From);
}

int TGridDropTarget::historyLevel() const
{
    return grid_->UndoRedo() ? grid_->UndoRedo()->Level() : 0;
}

std::vector<TCellBlockValue> TGridDropTarget::textValues(const QString& Text)
{
    std::vector<TCellBlockValue> values;
    const QList<QStringList> lines = SplitClipboardText(Text);
    for (int li = 0; li < lines.size(); ++li)
        for (int fi = 0; fi < lines[li].size(); ++fi) {
            const bool endsText = li + 1 == lines.size() && fi + 1 == lines[li].size();
            if (!endsText || !lines[li][fi].isEmpty())
                values.push_back({fi, li, lines[li][fi]});
        }
    return values;
}

bool TGridDropTarget::takesEveryValue(int ACol, int ARow, const std::vector<TCellBlockValue>& Values) const
{
    TExStringGrid& g = *grid_;
    return std::ranges::all_of(Values, [&](const TCellBlockValue& v) {
        const int c = ACol + v.col;
        const int r = ARow + v.row;
        if (c >= g.ColCount() || r >= g.RowCount())
            return false;
        const int rc = g.RealColIndex(c);
        return g.ClipboardMayWrite(rc, r) || g.Cells(rc, r) == v.text;
    });
}

// Rows for the block are made (makeRoom) or grown before the footer rows as
// a paste grows them; columns past the last one are added where pastes may
// add them. Nothing of it is in the history until the block is taken.
TGridDropTarget::TRoom TGridDropTarget::makeRoomFor(int ACol, int& ARow, int Cols, int Lines, bool AtEnd,
                                                   bool OpensRows)
{
    TExStringGrid& g = *grid_;
    TRoom room;
    room.colCount = g.ColCount();
    room.dragged = g.p->press.dropSelection;
    room.lines = Lines;
    room.rowsMade = makeRoom(ARow, Lines, AtEnd);
    // a grid whose pastes open rows takes dropped text in rows of its own
    if (!room.rowsMade && OpensRows && Lines > 0) {
        g.InsertRows(ARow, Lines);
        room.rowsMade = true;
    }
    room.row = ARow;
    const int limit = g.RowCount() - g.FixedFooters();
    const int past = ARow + Lines - limit;
    if (!room.rowsMade && past > 0 && g.Navigation()->AllowClipboardRowGrow()) {
        room.grownAt = limit;
        room.grown = past;
        g.growRecordRows(past);
    }
    if (ACol + Cols > g.ColCount() && g.Navigation()->AllowClipboardColGrow()
        && ACol + Cols <= gridfiles::MaxLoadCols)
        g.SetColCount(ACol + Cols);
    return room;
}

std::vector<int> TGridDropTarget::TRoom::seams() const
{
    std::vector<int> rows;
    if (rowsMade)
        rows.insert(rows.end(), {row, row + lines - 1});
    if (grown > 0)
        rows.insert(rows.end(), {grownAt, grownAt + grown - 1});
    return rows;
}

void TGridDropTarget::takeRoomBack(const TRoom& Room)
{
    TExStringGrid& g = *grid_;
    if (Room.rowsMade)
        g.RemoveRows(Room.row, Room.lines);
    if (Room.grown > 0)
        g.RemoveRows(Room.grownAt, Room.grown);
    if (g.ColCount() > Room.colCount)
        g.SetColCount(Room.colCount);
    g.p->press.dropSelection = Room.dragged;
}

void TGridDropTarget::recordRoom(const TRoom& Room)
{
    recordNewRows(Room.rowsMade, Room.row, Room.lines);
    if (Room.grown > 0)
        grid_->registerPastedRows(Room.grownAt, Room.grown);
}

void TGridDropTarget::DropText(const TPoint& pt, const QString& s)
{
    TExStringGrid& g = *grid_;
    int cols = 0;
    int rows = 0;
    TExStringGrid::MeasureTextBlock(s, cols, rows);
    const int lines = TextBlockLines(s, rows);
    hideArrows(false);
    const std::optional<TPlace> place = blockPlace(pt, cols, lines);
    if (!place) {
        DropTookNothing();
        return;
    }
    const int c = place->col;
    int r = place->row;
    const bool atEnd = place->atEnd;
    bool allow = true;
    if (g.OnOleDrop)
        g.OnOleDrop(&g, r, c, s, allow);
    if (!allow) {
        DropTookNothing();
        return;
    }
    if (movesOwnRows(*place, false)) {
        if (g.OnOleDropped)
            g.OnOleDropped(&g, g.Selection());
        return;
    }
    const int from = historyLevel();
    std::optional<TStructureChange> deciding(std::in_place, g, std::vector<int>{r});
    const TRoom room = makeRoomFor(c, r, cols, lines, atEnd, g.pasteOpensRows());
    g.AddStructureSeams(room.seams());
    if (!takesEveryValue(c, r, textValues(s))) {
        takeRoomBack(room);
        deciding.reset();
        DropTookNothing();
        return;
    }
    deciding.reset();
    recordRoom(room);
    int pastedRows = 0;
    int pastedCols = 0;
    // the rows made for the text are the ones its paste would open
    TScopedFlag opened(g.p->pasteRowsOpen, g.p->pasteRowsOpen || room.rowsMade);
    const bool refused = RefusalShown([&] { g.PasteTextAt(c, r, s, pastedRows, pastedCols); });
    joinDropStep(from);
    if (refused) {
        DropTookNothing();
        return;
    }
    const int bottom = r + lines - 1;
    landing_ = TGridRect{c, r, c + cols - 1, bottom};
    const int left = std::max(c, g.FixedCols());
    const int right = g.Options().testFlag(goRowSelect) ? left + cols - g.FixedCols() : left + cols - 1;
    const TGridRect sel{left, r, std::clamp(right, left, g.ColCount() - 1), std::clamp(bottom, r, g.RowCount() - 1)};
    if (sel.Left < g.ColCount() && sel.Top < g.RowCount())
        g.SetSelection(sel);
    if (g.OnOleDropped)
        g.OnOleDropped(&g, g.Selection());
}

// Cells of a grid land as dropped text does: at the row's first cell with
// row select, in rows inserted for them with OleInsertRows.
void TGridDropTarget::DropStream(const TPoint& pt, const QByteArray& ms)
{
    TExStringGrid& g = *grid_;
    hideArrows(false);
    const TCellBlockHeader block = ReadCellBlockHeader(ms);
    const std::optional<TPlace> place = blockPlace(pt, block.cols, block.rows);
    if (!place) {
        DropTookNothing();
        return;
    }
    const int c = place->col;
    int r = place->row;
    if (RefusalShown([&] { CheckCellBlock(g, ms, block); })) {
        DropTookNothing();
        return;
    }
    if (movesOwnRows(*place, true)) {
        if (g.OnOleDropped)
            g.OnOleDropped(&g, g.Selection());
        return;
    }
    const int from = historyLevel();
    const bool landsOnRows = !place->atEnd && !(g.DragDropSettings()->OleInsertRows() && block.rows > 0);
    // rows made for the block take it; else it lands on the rows there
    if (landsOnRows && RefusalShown([&] {
            g.refusePasteOverGroupingRows(TRect{c, r, c + block.cols - 1, r + block.rows - 1});
        })) {
        DropTookNothing();
        return;
    }
    std::optional<TStructureChange> deciding(std::in_place, g, std::vector<int>{r});
    const TRoom room = makeRoomFor(c, r, block.cols, block.rows, place->atEnd, false);
    g.AddStructureSeams(room.seams());
    if (!takesEveryValue(c, r, CellBlockValues(g, ms, block))) {
        takeRoomBack(room);
        deciding.reset();
        DropTookNothing();
        return;
    }
    deciding.reset();
    recordRoom(room);
    LoadCellBlock(g, c, r, ms, block);
    joinDropStep(from);
    landing_ = TGridRect{c, r, c + block.cols - 1, r + block.rows - 1};
    if (g.OnOleDropped)
        g.OnOleDropped(&g, g.Selection());
}

void TGridDropTarget::DropCol(const TPoint& pt, int Col)
{
    TExStringGrid& g = *grid_;
    int c = -1;
    int r = -1;
    g.MouseToCell(pt.X, pt.Y, c, r);
    if (c < 0 || r < 0)
        c = g.ColCount();
    hideArrows(true);
    if (g.p->oleDragCol >= 0) {
        if (g.m_oleDragList && g.m_oleDragIndex >= 0 && g.m_oleDragIndex < g.m_oleDragList->count())
            g.m_oleDragList->Items().Delete(g.m_oleDragIndex);
        const TIntList* order = g.p->columnOrder.get();
        const int i = order ? order->IndexOf(g.p->oleDragCol) : -1;
        // A column the order does not know is not the one dragged: move nothing.
        if (i >= 0) {
            g.UnHideColumn(i);
            EnhancedMoveOn on(g);
            g.MoveColumn(g.DisplColIndex(i), std::min(c, g.ColCount() - 1));
        }
        g.p->oleDragCol = -1;
    } else if (g.DragDropSettings()->OleColumnReorder() && g.p->move.columnDragging) {
        // Col names a column of the grid the drag came from: only a column of
        // this grid moves here
        c = std::min(c, g.ColCount() - 1);
        if (g.DisplColIndex(Col) != c) {
            EnhancedMoveOn on(g);
            g.MoveColumn(g.DisplColIndex(Col), c);
        }
    }
    if (g.OnOleDropCol)
        g.OnOleDropCol(&g, r, c, Col);
}

void TGridDropTarget::dropIntoCell(const TPoint& pt, const QString& s, bool Url)
{
    TExStringGrid& g = *grid_;
    hideArrows(false);
    int c = -1;
    int r = -1;
    g.MouseToCell(pt.X, pt.Y, c, r);
    bool allow = true;
    if (Url && g.OnOleDropURL)
        g.OnOleDropURL(&g, r, c, s, allow);
    else if (!Url && g.OnOleDrop)
        g.OnOleDrop(&g, r, c, s, allow);
    const bool inside = c >= 0 && r >= 0 && c < g.ColCount() && r < g.RowCount();
    if (!allow || !inside) {
        DropTookNothing();
        return;
    }
    const int rc = g.RealColIndex(c);
    // the text dropped with a web address landed there already
    if (g.Cells(rc, r) == s)
        return;
    if (!g.ClipboardMayWrite(rc, r)
        || RefusalShown([&] { g.refusePasteOverGroupingRows(TRect{c, r, c, r}); })) {
        DropTookNothing();
        return;
    }
    const int from = historyLevel();
    g.PasteCellValue(c, r, s);
    joinDropStep(from);
    g.FireCellsChanged(TRect{rc, r, rc, r});
}

void TGridDropTarget::DropRTF(const TPoint& pt, const QString& s) { dropIntoCell(pt, s, false); }
void TGridDropTarget::DropURL(const TPoint& pt, const QString& s) { dropIntoCell(pt, s, true); }

void TGridDropTarget::DropFiles(const TPoint& pt, const QStringList& Files)
{
    TExStringGrid& g = *grid_;
    hideArrows(false);
    if (Files.size() != 1)
        return;
    const QString& name = Files.first();
    int c = -1;
    int r = -1;
    g.MouseToCell(pt.X, pt.Y, c, r);
    bool allow = true;
    if (g.OnOleDropFile)
        g.OnOleDropFile(&g, r, c, name, allow);
    const QString suffix = QFileInfo(name).suffix().toUpper();
    const bool csv = suffix == u"CSV";
    // every workbook kind (.xls, .xlsx, .xlsm, ...): the reader goes by the
    // content and says what it cannot read
    const bool workbook = suffix.startsWith(u"XLS");
    if (!allow || (!csv && !workbook))
        return;
    if (g.OnOleDrop)
        g.OnOleDrop(&g, -1, -1, name, allow);
    if (!allow)
        return;
    // The file replaces the records: only where the user may write every
    // one of their cells, and only once the user agreed when there are
    // records to lose. The loaders refuse a file before they change the
    // grid, and ask once they found it sound.
    if (RefusalShown([&] { refuseFileOverRecords(name); }))
        return;
    const QString asked = QStringLiteral("The file %1 replaces the records of the grid. Load it?").arg(QFileInfo(name).fileName());
    const gridfiles::WholeLoadQuestion question(g, [&] {
        return !holdsRecords() || MessageDlg(asked, mtConfirmation, mbYesNo, 0, mbNo) == mrYes;
    });
    // the file replaces the records as one Undo step
    gridfiles::KeptWholeStore::LoadAsOneStep(g, [&] {
        try {
            return !RefusalShown([&] {
                if (csv)
                    g.LoadFromCSV(name, -1);
                else
                    g.LoadFromXLS(name);
            });
        } catch (const gridfiles::WholeLoadDeclined&) {
            return false;
        }
    });
}

bool TGridDropTarget::holdsRecords() const
{
    const TExStringGrid& g = *grid_;
    if (g.NumHiddenRows() > 0)
        return true;
    for (int r = g.titleRows(); r < g.dataRowEnd(); ++r)
        for (int c = 0; c < g.AllColCount(); ++c)
            if (!g.GridCells(c, r).isEmpty())
                return true;
    return false;
}

void TGridDropTarget::refuseFileOverRecords(const QString& Name)
{
    TExStringGrid& g = *grid_;
    const auto refuse = [&Name](int ACol, int ARow) {
        throw EExGridError(QStringLiteral("The file %1 cannot replace the records: the cell [%2, %3] may not be written")
                               .arg(QFileInfo(Name).fileName())
                               .arg(ACol)
                               .arg(ARow));
    };
    for (int r = g.titleRows(); r < g.dataRowEnd(); ++r)
        for (int c = 0; c < g.AllColCount(); ++c)
            if (!g.ClipboardMayWrite(c, r))
                refuse(c, r);
    if (g.NumHiddenRows() == 0)
        return;
    for (int r = 0; r < g.AllRowCount(); ++r) {
        if (!g.IsHiddenRow(r))
            continue;
        for (int c = 0; c < g.AllColCount(); ++c)
            if (!g.clipboardSwitchOn() || !g.hiddenRecordPassesEditCheck(c, r))
                refuse(c, r);
    }
}
