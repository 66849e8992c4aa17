// What the grid shows while a column or row is moved with EnhRowColMove (the
// moved cells' picture or the header button, the drop arrows, the drag and
// no-drop cursors), the start of a drag of cells or of a column through the
// drag runner, the picture of selected cells, and the end of both at the
// release.
//
// The drag and no-drop cursors are held as the application's override cursor
// (TMoveCursor) until the release or CancelMode. A press becomes a drag once the
// mouse moves more than 3 pixels; the drag goes to the grid's drag runner
// (SetDragRunner), and an empty runner function leaves it to the toolkit's drag
// and drop. A drag that ends as a move removes the dragged rows or empties the
// dragged cells.

#include "grid/engine/hints/ExGridHintWindow.h"
#include "grid/engine/ExGridPrivate.h"
#include "grid/cells/dragdrop/ExGridDropSource.h"
#include "grid/services/dragdrop/ExGridDropTarget.h"
#include "platform/ui/paint/Canvas.h"

#include <QtCore/QScopeGuard>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <optional>

namespace {

// A press becomes a drag once the mouse has moved more than this far.
constexpr int DragThreshold = 3;
// Arrows stand this far left of (above) the edge they mark.
constexpr int ArrowOffset = 5;
constexpr int ArrowSize = 11;

}  // namespace

// ---- the move cursor ----------------------------------------------------------------

TMoveCursor::~TMoveCursor() { Release(); }

void TMoveCursor::Set(TCursor Cursor)
{
    if (!m_held)
        QGuiApplication::setOverrideCursor(QCursor(platform::CursorShape(Cursor)));
    else if (Cursor != m_cursor)
        QGuiApplication::changeOverrideCursor(QCursor(platform::CursorShape(Cursor)));
    m_held = true;
    m_cursor = Cursor;
}

void TMoveCursor::Release()
{
    if (!m_held)
        return;
    QGuiApplication::restoreOverrideCursor();
    m_held = false;
    m_cursor = crDefault;
}

TCursor TMoveCursor::Current() const { return m_held ? m_cursor : crDefault; }

// ---- hooks and the drag runner ----------------------------------------------------------

void TExStringGrid::FireStartBlockFocus()
{
    if (OnStartBlockFocus)
        OnStartBlockFocus(this);
}

void TExStringGrid::FireEndBlockFocus()
{
    if (OnEndBlockFocus)
        OnEndBlockFocus(this);
}

void TExStringGrid::SetDragRunner(const TGridDragRunner& Runner) { p->move.dragRunner = Runner; }

const TGridDragRunner& TExStringGrid::DragRunner() const { return p->move.dragRunner; }

TCursor TExStringGrid::MoveCursor() const { return p->move.cursor.Current(); }

TNoActiveForm* TExStringGrid::MoveImage() const { return p->move.moveForm; }

THeaderDragButton* TExStringGrid::HeaderDragButton()
{
    if (!p->move.moveButton)
        p->move.moveButton = new THeaderDragButton(this);
    return p->move.moveButton;
}

TArrowWindow* TExStringGrid::MoveArrow(int Dir) const
{
    return Dir >= arrUp && Dir <= arrRight ? p->arrows[Dir].data() : nullptr;
}

// ---- the picture of selected cells ------------------------------------------------------

TNoActiveForm* TExStringGrid::SelectionToForm(const TGridRect& ARect)
{
    const QImage whole = viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    TRect a = ComputeCellRect(ARect.Left, ARect.Top);
    TRect b = ComputeCellRect(ARect.Right, ARect.Bottom);
    if (b.Left < a.Left)
        std::swap(a, b);
    if (b.Bottom < a.Bottom) {
        std::swap(a.Top, b.Top);
        std::swap(a.Bottom, b.Bottom);
    }
    const int w = std::max(1, b.Right - a.Left + 1);
    const int h = std::max(1, b.Bottom - a.Top + 1);
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.drawImage(QPoint(0, 0), whole, QRect(a.Left + 1, a.Top + 1, w, h));
        painter.setPen(ToQColor(GridFixedLineColor()));
        if (ARect.Left == 0 && FixedCols() > 0 && Options().testFlag(goFixedHorzLine))
            painter.drawLine(0, 0, 0, h - 1);
        if (ARect.Top == 0 && FixedRows() > 0 && Options().testFlag(goFixedVertLine))
            painter.drawLine(0, 0, w - 1, 0);
    }
    auto* form = new TNoActiveForm(this);
    form->SetPicture(picture);
    form->SetAlphaBlendValue(192);
    return form;
}

// A picture of the moved column (row) or of the dragged cells, made once per
// move, at the mouse less the press offset in the header cell.
void TExStringGrid::showMoveImage(const TGridRect& Cells, int X, int Y)
{
    TExGridMoveState& m = p->move;
    if (!m.moveForm) {
        const bool hidden = p->selectionHidden;
        p->selectionHidden = true;
        m.moveForm = SelectionToForm(Cells);
        p->selectionHidden = hidden;
    }
    const QPoint at = viewport()->mapToGlobal(QPoint(X - p->press.moveOfsX, Y - p->press.moveOfsY));
    m.moveForm->move(at);
    m.moveForm->show();
}

TGridRect TExStringGrid::visibleColumnCells(int ACol) const
{
    return {ACol, 0, ACol, std::min(RowCount() - 1, TopRow() + VisibleRowCount())};
}

// ---- the enhanced move ----------------------------------------------------------------

void TExStringGrid::enhancedMoveFeedback(const TGridCoord& hit, int X, int Y)
{
    TExGridMoveState& m = p->move;
    const TExGridPressState& ps = p->press;
    const TGridState state = GridState();
    if (state != gsColMoving && state != gsRowMoving)
        return;
    const bool columns = state == gsColMoving;
    if (!m.moveStarted) {
        m.moveStarted = true;
        bool allow = true;
        const TIndexAllowEvent& event = columns ? OnColumnMove : OnRowMove;
        if (event)
            event(this, ps.moveCell, allow);
        if (!allow) {
            SetGridState(gsNormal);
            return;
        }
    }
    if (RowCount() <= 1 || !EnhRowColMove() || m.sizingFixed || m.sizingFixedR ||
        (X == ps.point.X && Y == ps.point.Y) || ps.moveCell < 0)
        return;
    m.moveAllowed = true;
    FireStartBlockFocus();
    const bool showCells = p->dragDropSettings->ShowCells();
    if (columns && ps.moveCell >= FixedCols()) {
        if (showCells)
            showMoveImage(visibleColumnCells(ps.moveCell), X, Y);
        placeMoveButton(Cells(DisplayToRealCol(ps.moveCell), 0), ColWidths(ps.moveCell),
                        RowHeights(std::max(0, hit.Y)), X, Y);
    } else if (!columns && ps.moveCell >= titleRows()) {
        if (showCells)
            showMoveImage({0, ps.moveCell, std::min(ColCount() - 1, LeftCol() + VisibleColCount()), ps.moveCell}, X,
                          Y);
        placeMoveButton(Cells(0, ps.moveCell), ColWidths(std::max(0, hit.X)), RowHeights(ps.moveCell), X, Y);
    }
    if (columns)
        placeColumnArrows(hit);
    else
        placeRowArrows(hit);
    autoScrollMove(columns, X, Y);
    THeaderDragButton* button = HeaderDragButton();
    if (!showCells)
        button->show();
    button->setEnabled(true);
    m.cursor.Set(m.moveAllowed ? crDrag : crNoDrop);
    m.cursorHandled = true;
}

void TExStringGrid::placeMoveButton(const QString& Caption, int Width, int Height, int X, int Y)
{
    THeaderDragButton* button = HeaderDragButton();
    button->SetCaption(Caption);
    button->resize(Width, Height);
    button->move(viewport()->mapToGlobal(QPoint(X - p->press.moveOfsX, Y - p->press.moveOfsY)));
}

void TExStringGrid::placeArrow(int Dir, int X, int Y, bool Visible)
{
    TArrowWindow* arrow = p->arrows[Dir];
    if (!arrow)
        return;
    arrow->resize(ArrowSize, ArrowSize);
    arrow->move(viewport()->mapToGlobal(QPoint(X, Y)));
    arrow->setVisible(Visible);
}

void TExStringGrid::hideMoveArrows()
{
    for (const auto& arrow : p->arrows)
        if (arrow)
            arrow->hide();
}

// Arrows above and below the header of the column the move would land on:
// at its left edge when it lies left of the moved column, else at its right.
void TExStringGrid::placeColumnArrows(const TGridCoord& hit)
{
    TExGridMoveState& m = p->move;
    const int moved = p->press.moveCell;
    if (hit.X >= 0)
        m.moveTarget = hit.X;
    const int target = m.moveTarget;
    if (target >= FixedCols() && target < ColCount()) {
        const TRect r = CellRect(target, 0);
        const TRect header = CellRect(target, std::max(0, FixedRows() - 1));
        const int x = (target < moved ? r.Left : r.Right) - ArrowOffset;
        const bool visible = target >= LeftCol() && target <= LeftCol() + VisibleColCount();
        placeArrow(arrUp, x, header.Bottom, visible);
        placeArrow(arrDown, x, r.Top - 8, visible);
    }
    bool allow = true;
    if (OnColumnMoving)
        OnColumnMoving(this, target, allow);
    m.moveAllowed = allow;
}

// Arrows left and right of the row the move would land on: at its top when
// it lies above the moved row, else at its bottom.
void TExStringGrid::placeRowArrows(const TGridCoord& hit)
{
    TExGridMoveState& m = p->move;
    const int moved = p->press.moveCell;
    if (hit.Y >= 0)
        m.moveTarget = hit.Y;
    const int target = m.moveTarget;
    const bool footerRow = target == RowCount() - 1 && floatingFooterLastRow();
    if (!footerRow && target >= titleRows() && target < RowCount()) {
        const TRect r = CellRect(0, target);
        const int y = (target < moved ? r.Top : r.Bottom) - ArrowOffset;
        const bool visible = target >= TopRow() && target <= TopRow() + VisibleRowCount();
        placeArrow(arrLeft, r.Left - 10, y, visible);
        placeArrow(arrRight, r.Right, y, visible);
    }
    bool allow = true;
    if (OnRowMoving)
        OnRowMoving(this, target, allow);
    m.moveAllowed = allow;
}

// While a column (row) is moved over the fixed cells or past the grid's
// edge, the view scrolls one column (row) per move.
void TExStringGrid::autoScrollMove(bool Columns, int X, int Y)
{
    if (Columns) {
        int fixedWidth = 0;
        for (int c = 0; c < FixedCols(); ++c)
            fixedWidth += ColWidths(c);
        if (X < fixedWidth && LeftCol() > FixedCols())
            SetLeftCol(LeftCol() - 1);
        else if (X > ClientWidth() && LeftCol() + VisibleColCount() < ColCount())
            SetLeftCol(LeftCol() + 1);
        else
            return;
    } else {
        int fixedHeight = 0;
        for (int r = 0; r < FixedRows(); ++r)
            fixedHeight += RowHeights(r);
        if (Y < fixedHeight && TopRow() > FixedRows())
            SetTopRow(TopRow() - 1);
        else if (Y > ClientHeight() && TopRow() + VisibleRowCount() < RowCount())
            SetTopRow(TopRow() + 1);
        else
            return;
    }
    viewport()->repaint();
}

// The release of an enhanced move: the feedback goes, and the column (row)
// moves only when the last target allowed it.
bool TExStringGrid::endEnhancedMove(const TGridCoord& hit)
{
    TExGridMoveState& m = p->move;
    const TGridState state = GridState();
    const TCursor cursor = m.cursor.Current();
    m.moveStarted = false;
    if ((cursor != crDrag && cursor != crNoDrop) || (state != gsColMoving && state != gsRowMoving) ||
        !EnhRowColMove())
        return false;
    if (m.moveButton) {
        m.moveButton->hide();
        m.moveButton->setEnabled(false);
    }
    delete m.moveForm.data();
    FireEndBlockFocus();
    m.cursor.Release();
    const int moved = p->press.moveCell;
    SetGridState(gsNormal);
    if (cursor == crNoDrop) {
        if (state == gsColMoving)
            RepaintRow(0);
        else
            RepaintCol(0);
    } else if (state == gsColMoving && moved >= 0 && hit.X >= FixedCols() && hit.X != moved) {
        MoveColumn(moved, hit.X);
    } else if (state == gsRowMoving && moved >= 0 && hit.Y >= titleRows() && hit.Y != moved) {
        MoveRow(moved, hit.Y);
    }
    p->press.moveEnded = true;
    return true;
}

void TExStringGrid::cancelMoveFeedback()
{
    TExGridMoveState& m = p->move;
    m.cursor.Release();
    m.moveStarted = false;
    if (m.moveButton)
        m.moveButton->hide();
    delete m.moveForm.data();
    hideMoveArrows();
    if (m.sizingFixed)
        DrawColumnSizingLine(m.sizeFixedX);
    if (m.sizingFixedR)
        DrawRowSizingLine(m.sizeFixedY);
    m.sizingFixed = m.sizingFixedR = false;
    closeSizingHint();
}

// ---- the drag of cells ------------------------------------------------------------------

bool TExStringGrid::startDragOfCells(const TGridCoord& hit, TShiftState Shift, int X, int Y, bool onGrip)
{
    TExGridMoveState& m = p->move;
    const TExGridPressState& ps = p->press;
    if (!m.oleDragPending || !InsideGrid(hit) || !Shift.testFlag(ssLeft) || !p->dragDropSettings->OleDropSource() ||
        GridState() == gsColSizing || onGrip)
        return false;
    if (std::abs(X - ps.point.X) <= DragThreshold && std::abs(Y - ps.point.Y) <= DragThreshold)
        return false;
    m.oleDragPending = false;
    const int realCol = DisplayToRealCol(hit.X);
    bool allow = !(p->dragDropSettings->OleColumnsOnly() && hit.Y >= titleRows());
    if (OnOleDrag)
        OnOleDrag(this, hit.Y, realCol, Cells(realCol, hit.Y), allow);
    if (!allow) {
        if (GridState() == gsNormal)
            SetGridState(gsSelecting);
        return false;
    }
    if (OnOleDragStart)
        OnOleDragStart(this, hit.Y, realCol);
    FireStartBlockFocus();
    const bool columnDrag = hit.Y < titleRows() && p->dragDropSettings->OleColumnDragDrop();
    if (p->dragDropSettings->ShowCells()) {
        const TGridRect s = Selection();
        const TGridRect cells =
            columnDrag ? visibleColumnCells(hit.X)
                       : TGridRect{std::max(s.Left, LeftCol()), std::max(s.Top, TopRow()),
                                   std::min(s.Right, LeftCol() + VisibleColCount()),
                                   std::min(s.Bottom, TopRow() + VisibleRowCount())};
        showMoveImage(cells, X, Y);
    }
    const TDragEffect effect = columnDrag ? runColumnDrag(hit, X, Y) : runTextDrag(hit);
    delete m.moveForm.data();
    FireEndBlockFocus();
    if (effect != deNone && OnOleDragStop)
        OnOleDragStop(this, int(effect));
    return true;
}

TDragEffect TExStringGrid::runColumnDrag(const TGridCoord& hit, int X, int Y)
{
    if (!p->dragDropSettings->ShowCells()) {
        placeMoveButton(Cells(DisplayToRealCol(hit.X), 0), ColWidths(hit.X), RowHeights(0), X, Y);
        HeaderDragButton()->show();
    }
    const TGridDragRunner& runner = p->move.dragRunner;
    TDragEffect effect = deNone;
    {
        TScopedFlag dragging(p->move.columnDragging, true);
        effect = runner.RunColumnDragDrop ? runner.RunColumnDragDrop(this, hit.X) : defaultColumnDragDrop(hit.X);
    }
    if (p->move.moveButton)
        p->move.moveButton->hide();
    for (const int dir : {arrUp, arrDown})
        if (p->arrows[dir])
            p->arrows[dir]->hide();
    return effect;
}

// A text drag carries the selected text; a move takes the dragged cells out
// of the grid: their rows with OleRemoveRows in row-select mode, else their
// texts.
TDragEffect TExStringGrid::runTextDrag(const TGridCoord& hit)
{
    // title and footer rows are no records: a drag carries the records of
    // its selection, never a footer laid over another grid's record
    const TGridRect selected = Selection();
    const int top = std::max(std::min(selected.Top, selected.Bottom), titleRows());
    const int bottom = std::min(std::max(selected.Top, selected.Bottom), dataRowEnd() - 1);
    if (top > bottom)
        return deNone;
    if (top != std::min(selected.Top, selected.Bottom) || bottom != std::max(selected.Top, selected.Bottom))
        SetSelection(TGridRect{selected.Left, top, selected.Right, bottom});
    p->press.dropSelection = Selection();
    if (m_oleTarget)
        m_oleTarget->ForgetLanding();
    const TGridDragRunner& runner = p->move.dragRunner;
    // the pressed cell's rich text travels for a drag of that cell alone: a
    // block lands as its text or cells, never as one of its cells
    const TGridRect& s = p->press.dropSelection;
    const bool oneCell = s.Left == s.Right && s.Top == s.Bottom;
    const QString cellText = oneCell ? Cells(DisplayToRealCol(hit.X), hit.Y) : QString();
    // what the drag records starts at the level: a new step drops the undone ones
    const int undoFrom = UndoRedo() ? UndoRedo()->Level() : 0;
    const bool rowMove = p->dragDropSettings->OleRemoveRows() && Options().testFlag(goRowSelect);
    if (rowMove && carriesGroupingRows())
        return deNone;
    // whole rows dropped in their own grid move as the grid's row move
    // moves them: each keeps every cell's text, check box, comment, looks
    // and editor, and its node; a grouped grid's records join and leave
    // groups by its own drop path
    const bool flat = p->groupColumn == -1 && !p->isGrouping;
    const bool ownMove = rowMove && !p->dragDropSettings->OleCopyAlways() && (nodesFollowRows() || flat);
    const auto forgetOwnMove = qScopeGuard([this] { p->move.ownRowDrag.reset(); });
    if (ownMove)
        noteOwnRowDrag();
    if (rowMove && markedDragRows().empty())
        carryContractedRows();
    prepareDraggedCells();
    const QString dragged = selectedText(rowMove);
    // other grids refuse rows that travel without some of their values
    const bool inPart = dragsRowsInPart(rowMove);
    struct InPartScope {
        explicit InPartScope(const TExStringGrid* Source) { TGridDropTarget::SetRowsLeavingInPart(Source); }
        ~InPartScope() { TGridDropTarget::SetRowsLeavingInPart(nullptr); }
    } inPartScope(inPart ? this : nullptr);
    // marked rows dropped in their own grid come back as new rows holding
    // their text: a cell the edit check refuses could not take it, so the
    // grid refuses them (other grids take them whole)
    const bool refusedHome = rowMove && !ownMove && flat && !markedDragRows().empty() &&
                             !p->dragDropSettings->OleCopyAlways() && draggedRowsHoldRefusedCells();
    struct HomeScope {
        explicit HomeScope(const TExStringGrid* Source) { TGridDropTarget::SetRowsRefusedHome(Source); }
        ~HomeScope() { TGridDropTarget::SetRowsRefusedHome(nullptr); }
    } homeScope(refusedHome ? this : nullptr);
    const TDragEffect effect = runner.RunTextDragDrop ? runner.RunTextDragDrop(this, dragged, cellText)
                                                      : defaultTextDragDrop(dragged, cellText);
    m_oleDragHasStream = false;
    m_oleDragStream.clear();
    // such rows taken by a program that is no grid were copied, not moved:
    // the values it could not take stay here with their rows
    const bool landedHere = m_oleTarget && m_oleTarget->Landing();
    const bool movedHere = p->move.ownRowDrag && p->move.ownRowDrag->moved;
    if (effect == deMove && !movedHere && !p->dragDropSettings->OleCopyAlways() && (!inPart || landedHere)) {
        if (p->dragDropSettings->OleRemoveRows() && Options().testFlag(goRowSelect))
            removeDraggedRows(p->press.dropSelection, undoFrom);
        else
            clearDraggedCells(undoFrom);
    }
    return effect;
}

// Rows moved by a drag take the rows their contracted nodes hide along:
// each such node is expanded and the dragged rows grow by the rows it
// showed, so that no row stays hidden under a node that left.
void TExStringGrid::carryContractedRows()
{
    TGridRect& dragged = p->press.dropSelection;
    const int top = std::min(dragged.Top, dragged.Bottom);
    int bottom = std::max(dragged.Top, dragged.Bottom);
    if (!expandNodesDown(top, bottom))
        return;
    dragged = TGridRect{dragged.Left, top, dragged.Right, std::min(bottom, dataRowEnd() - 1)};
    SetSelection(dragged);
}

bool TExStringGrid::draggedRowsHoldRefusedCells()
{
    std::vector<int> rows = markedDragRows();
    if (rows.empty()) {
        const TGridRect& dragged = p->press.dropSelection;
        const int bottom = std::min(std::max(dragged.Top, dragged.Bottom), dataRowEnd() - 1);
        for (int r = std::max(std::min(dragged.Top, dragged.Bottom), titleRows()); r <= bottom; ++r)
            rows.push_back(r);
    }
    for (int r : rows)
        for (int c = 0; c < TotalColCount() && isRecordRow(r); ++c)
            if (!ClipboardMayWrite(c, r))
                return true;
    return false;
}

void TExStringGrid::noteOwnRowDrag()
{
    const TGridRect& dragged = p->press.dropSelection;
    TExGridMoveState::TOwnRowDrag own;
    own.top = std::min(dragged.Top, dragged.Bottom);
    own.bottom = std::max(dragged.Top, dragged.Bottom);
    for (const int r : markedDragRows())
        own.markedReal.push_back(DisplayToRealRow(r));
    for (int r = std::max(own.top, FixedRows()); r <= own.bottom && r < RowCount() && own.markedReal.empty(); ++r)
        if (const TCellGraphic* node = nodeGraphic(r); node && node->CellBoolean)
            own.opened.push_back(node);
    p->move.ownRowDrag = std::move(own);
}

// The drop names its place among the rows the drag shows: it is kept by its
// real row while the opened nodes contract again. A place among the dragged
// rows (hidden again) leaves them where they stand, as a drop that took
// them. A node row among them takes its block along, as MoveRow takes it.
bool TExStringGrid::moveDraggedRows(int ARow, bool AtEnd, bool CarriesRanges)
{
    TExGridMoveState::TOwnRowDrag& own = *p->move.ownRowDrag;
    const int place = AtEnd ? ARow + 1 : ARow;
    if (!own.markedReal.empty()) {
        std::vector<int> marked;
        for (const int real : own.markedReal)
            if (const int r = RealToDisplayRow(real); r >= 0 && isRecordRow(r) && !IsHiddenRow(real))
                marked.push_back(r);
        if (marked.empty())
            return false;
        own.moved = true;
        return moveMarkedDraggedRows(marked, place, CarriesRanges);
    }
    const int beforeReal = place < dataRowEnd() ? DisplayToRealRow(place) : -1;
    contractAgain(own.opened);
    own.opened.clear();
    const int first = own.top;
    int last = std::min(own.bottom + 1, dataRowEnd());
    for (int r = first; r < last; ++r)
        last = std::min(std::max(last, rowUnitEnd(r)), dataRowEnd());
    if (!isRecordRow(first) || last <= first)
        return false;
    // the drop took them here: the source removes none, also where they
    // stay, which is a step of the history that moves nothing
    own.moved = true;
    // shown rows with hidden rows between them go one by one: the hidden
    // rows stay where they stand
    if (!nodesFollowRows() && DisplayToRealRow(last - 1) - DisplayToRealRow(first) + 1 != last - first) {
        std::vector<int> rows(size_t(last - first));
        std::iota(rows.begin(), rows.end(), first);
        return moveMarkedDraggedRows(rows, place, CarriesRanges);
    }
    leaveRangesOfDraggedRows(first, last, CarriesRanges);
    const bool stays = beforeReal >= 0 && IsHiddenRow(beforeReal);
    const int before = stays || beforeReal < 0 ? dataRowEnd() : RealToDisplayRow(beforeReal);
    if (stays || (before >= first && before <= last)) {
        // dropped right below themselves, they pass the hidden rows between
        // them and the row dropped on, as rows put in before it would
        TExGridUndoRedo* undo = UndoRedo();
        TUndoRowMove place = undo ? undo->RowMovePlace(first, last - first) : TUndoRowMove{};
        if (!stays && before == last) {
            place.Passed = UndoHiddenBeside(first, last - first, true);
            PassHiddenRowsForUndo(first, last - first, place.Passed, true);
        }
        place.MovesNothing = place.Passed == 0;
        if (undo)
            undo->RegisterRowMove(place);
        return true;
    }
    const int at = moveRowsRecorded(first, last - first, before);
    if (at == first)
        return false;
    const TGridRect s = Selection();
    SetSelection(TGridRect{s.Left, at, s.Right, at + last - first - 1});
    return true;
}

// Rows dropped in their own grid one by one (marked rows, or shown rows with
// hidden rows between them, which stay where they are) end together, in their
// order, where the row dropped on stands: before it, past the hidden rows
// above it; where it is one of them, the rows above it join it from above
// and the rows below it follow it right after, before the hidden rows that
// followed it. A node's row among them takes its open block along, as MoveRow
// takes it; the rows after the first land beside it, in no block of the rows
// before them. One step of the history takes them all back, each before the
// row it stood before; a drop that leaves every row where it stood is a step
// that moves nothing.
bool TExStringGrid::moveMarkedDraggedRows(const std::vector<int>& Marked, int Place, bool CarriesRanges)
{
    const bool together = Marked.back() - Marked.front() + 1 == int(Marked.size());
    if (together)
        leaveRangesOfDraggedRows(Marked.front(), Marked.back() + 1, CarriesRanges);
    else
        for (auto r = Marked.rbegin(); r != Marked.rend(); ++r)
            leaveRangesOfDraggedRows(*r, *r + 1, false);
    // the units moved: each marked row, a node's row with its open block
    struct Unit {
        int first;
        int count;
    };
    std::vector<Unit> units;
    const bool nodes = nodesFollowRows();
    for (const int r : Marked)
        if (units.empty() || r >= units.back().first + units.back().count)
            units.push_back({r, nodes ? std::max(rowUnitEnd(r), r + 1) - r : 1});
    // the display rows of the units and of the row dropped on, followed
    // through each move
    int drop = std::min(Place, dataRowEnd());
    const auto follow = [&](int From, int To, int Count) {
        const auto moved = [&](int r) {
            if (r >= From && r < From + Count)
                return r - From + To;
            if (To > From && r >= From + Count && r < To + Count)
                return r - Count;
            return To < From && r >= To && r < From ? r + Count : r;
        };
        drop = moved(drop);
        for (Unit& unit : units)
            unit.first = moved(unit.first);
    };
    const auto onto = std::ranges::find_if(units, [drop](const Unit& u) {
                          return drop >= u.first && drop < u.first + u.count;
                      }) - units.begin();
    std::vector<int> rows;
    for (const Unit& unit : units)
        for (int i = 0; i < unit.count; ++i)
            rows.push_back(unit.first + i);
    // where each row stood: before the row below it that is none of them,
    // with the hidden rows that followed it; Undo puts each back there
    TExGridUndoRedo* undo = UndoRedo();
    TUndoRowMove place = undo ? undo->PartedRowsPlace(rows) : TUndoRowMove{};
    std::vector<int> realBefore;
    for (const Unit& unit : units)
        realBefore.push_back(DisplayToRealRow(unit.first));
    const auto pass = [this](const Unit& unit, bool Down) {
        const int passed = UndoHiddenBeside(unit.first, unit.count, Down);
        if (passed > 0)
            PassHiddenRowsForUndo(unit.first, unit.count, passed, Down);
        return passed > 0;
    };
    bool moved = false;
    {
        TFooterCalcHeld footerHeld(*this);
        // the depth the first unit takes in the nodes, the others' too
        std::optional<TScopedValue<int>> depth;
        for (size_t i = 0; i < units.size(); ++i) {
            const Unit unit = units[i];
            if (int(i) < onto) {
                // before the row dropped on, past the hidden rows above it
                if (unit.first + unit.count == drop)
                    moved = (drop < dataRowEnd() && pass(unit, true)) || moved;
                else {
                    follow(unit.first, moveRowsAt(unit.first, drop, unit.count), unit.count);
                    moved = true;
                }
            } else if (int(i) > onto) {
                // right after the unit before it, before the hidden rows
                // below that one
                const Unit& after = units[i - 1];
                const int next = after.first + after.count;
                if (unit.first != next) {
                    follow(unit.first, moveRowsAt(unit.first, next, unit.count), unit.count);
                    moved = true;
                }
                moved = pass(units[i], false) || moved;
            }
            if (nodes && !depth)
                depth.emplace(p->placeDepthGiven, placeDepth(units[i].first));
        }
        CalcFooter(-1);
    }
    // one step; rows that end where they stood (each at its own real row)
    // make a step that moves nothing, whatever moves since
    bool stayed = true;
    for (size_t i = 0; i < units.size() && stayed; ++i)
        stayed = DisplayToRealRow(units[i].first) == realBefore[i];
    if (undo) {
        place.MovesNothing = stayed || !moved;
        undo->RegisterRowMove(place);
    }
    const TGridRect s = Selection();
    SetSelection(TGridRect{s.Left, units.front().first, s.Right, units.front().first});
    return true;
}

// The shown row passes the hidden rows right below it (Down) or right above
// it; false when none stand there.
bool TExStringGrid::passHiddenRows(int Row, bool Down)
{
    const int passed = UndoHiddenBeside(Row, 1, Down);
    if (passed <= 0)
        return false;
    PassHiddenRowsForUndo(Row, 1, passed, Down);
    return true;
}

// Rows a drag moves leave the ranges they share with rows that stay, as
// their text dropped in new rows would: a range keeps the rows left above
// or below them alone (when still two cells or more). The cell stream takes
// a range lying wholly in the dragged rows along.
void TExStringGrid::leaveRangesOfDraggedRows(int First, int Last, bool CarriesRanges)
{
    std::vector<TPoint> bases;
    for (int r = First; r < Last; ++r)
        for (int c = 0; c < TotalColCount(); ++c)
            if (IsMergedCell(c, r))
                if (const TPoint base = BaseCell(c, r); std::ranges::find(bases, base) == bases.end())
                    bases.push_back(base);
    bool split = false;
    for (const TPoint& base : bases) {
        const TPoint span = CellSpan(base.X, base.Y);
        const int top = base.Y;
        const int bottom = base.Y + span.Y;
        if (CarriesRanges && top >= First && bottom < Last)
            continue;
        SplitCells(base.X, base.Y);
        const int above = std::max(0, First - top);
        const int below = std::max(0, bottom - Last + 1);
        const int cols = span.X + 1;
        if (above > 0 && below == 0 && cols * above >= 2)
            MergeCells(base.X, top, cols, above);
        else if (below > 0 && above == 0 && cols * below >= 2)
            MergeCells(base.X, Last, cols, below);
        split = true;
    }
    // a cell a range covered counts in the footer again, also where the
    // rows then stay where they stood
    if (split)
        RangesSplit();
}

// A header or summary row moved away as text would land as a record and
// leave its rows under another group's header: rows moved by a drag may
// carry none.
bool TExStringGrid::carriesGroupingRows()
{
    std::vector<int> rows = markedDragRows();
    if (rows.empty()) {
        const TGridRect& dragged = p->press.dropSelection;
        for (int r = std::min(dragged.Top, dragged.Bottom); r <= std::max(dragged.Top, dragged.Bottom); ++r)
            rows.push_back(r);
    }
    return std::ranges::any_of(rows, [this](int r) { return isGroupingRow(r); });
}

// Rows moved, marked one by one or dragged whole travel as their shown
// cells: while grouped the grouped column's value stays in its header, and a
// hidden column's cells stay hidden.
bool TExStringGrid::dragsRowsInPart(bool RowMove) const
{
    const bool wholeRows = RowMove || p->mouseActions->DisjunctRowSelect() ||
                           (Options().testFlag(goRowSelect) && p->dragDropSettings->OleEntireRows());
    return wholeRows && (p->groupColumn != -1 || NumHiddenColumns() > 0);
}

// The rows a disjunct row selection marks, top to bottom; none without marks.
std::vector<int> TExStringGrid::markedDragRows()
{
    if (!p->mouseActions->DisjunctRowSelect())
        return {};
    std::vector<int> rows = rowsBySelection(true);
    std::ranges::reverse(rows);
    return rows;
}

// Marked rows travel whole, each on its own line of the text. The cell
// stream holds one block of rows, so it goes along only when the marked rows
// stand together; otherwise the text alone carries them, and no drop can
// take some of the rows and leave the others.
void TExStringGrid::prepareDraggedCells()
{
    const std::vector<int> marked = markedDragRows();
    TGridRect carried = p->press.dropSelection;
    wholeRowColumns(carried.Left, carried.Right);
    if (!marked.empty()) {
        carried.Top = marked.front();
        carried.Bottom = marked.back();
    }
    prepareOleDragStream(carried);
    if (!marked.empty() && marked.back() - marked.front() + 1 != int(marked.size())) {
        m_oleDragHasStream = false;
        m_oleDragStream.clear();
    }
}

// Disjunct rows go as the marked rows; a range as the rows it covered when
// the drag began. Either way less the rows a drop into this grid wrote. The
// rows taken out are a step of the history, one with the drop when it landed
// here.
void TExStringGrid::removeDraggedRows(const TGridRect& Dragged, int UndoFrom)
{
    const std::optional<TGridRect> landed = m_oleTarget ? m_oleTarget->Landing() : std::nullopt;
    const auto wasLanded = [&](int r) { return landed && r >= landed->Top && r <= landed->Bottom; };
    if (const std::vector<int> marked = markedDragRows(); !marked.empty()) {
        removeMarkedRows(marked, landed, UndoFrom);
        return;
    }
    const int top = std::min(Dragged.Top, Dragged.Bottom);
    const int bottom = std::max(Dragged.Top, Dragged.Bottom);
    std::vector<int> from;
    for (int r = top; r <= bottom; ++r)
        if (!wasLanded(r))
            from.push_back(r);
    // a group the drag leaves without records goes with its header and
    // summary row, as a removal takes it: Undo puts the rows back before
    // the record after them, and brings the group back around them
    const bool grouped = p->groupColumn != -1 && !p->isGrouping;
    const bool emptying = grouped && noteGroupsLeftByDrag(from);
    recordDraggedRows(
        from, [&](int r) { return wasLanded(r) || (emptying && isGroupingRow(r)); }, UndoFrom, bool(landed));
    if (landed && int(from.size()) == landed->Bottom - landed->Top + 1)
        CarryCellsLeftBehind(*this, from, *landed);
    if (grouped) {
        TUpdateBatch batch(*this);
        removeEachCoreFromBottom(from);
        return;
    }
    if (!landed) {
        RemoveRowsCore(top, bottom - top + 1);
        return;
    }
    // the rows below the landed ones first, so that the rows above keep
    // their indexes
    const int lowerTop = std::max(top, landed->Bottom + 1);
    if (lowerTop <= bottom)
        RemoveRowsCore(lowerTop, bottom - lowerTop + 1);
    const int upperBottom = std::min(bottom, landed->Top - 1);
    if (top <= upperBottom)
        RemoveRowsCore(top, upperBottom - top + 1);
}

// Each run of marked rows that stand together is a block of the same step,
// which Undo puts back before the row that stayed below it.
void TExStringGrid::removeMarkedRows(const std::vector<int>& Marked, const std::optional<TGridRect>& Landed,
                                     int UndoFrom)
{
    std::vector<int> rows;
    std::ranges::copy_if(Marked, std::back_inserter(rows),
                         [&](int r) { return !(Landed && r >= Landed->Top && r <= Landed->Bottom); });
    // a group left without records goes with its header; Undo brings it
    // back around the rows, put back before the record after them
    const bool emptying = p->groupColumn != -1 && !p->isGrouping && noteGroupsLeftByDrag(rows);
    const auto wasLanded = [&](int r) {
        return (Landed && r >= Landed->Top && r <= Landed->Bottom) || (emptying && isGroupingRow(r));
    };
    if (Landed && int(rows.size()) == Landed->Bottom - Landed->Top + 1)
        CarryCellsLeftBehind(*this, rows, *Landed);
    std::vector<std::vector<int>> runs;
    for (const int r : rows) {
        if (runs.empty() || runs.back().back() + 1 != r)
            runs.emplace_back();
        runs.back().push_back(r);
    }
    if (TExGridUndoRedo* undo = UndoRedo(); undo && !rows.empty()) {
        undo->StartSequence();
        for (const std::vector<int>& run : runs)
            undo->RegisterRows(run, rowAfterDragged(run.back(), wasLanded), false);
        undo->StopSequence();
        if (Landed)
            undo->JoinSteps(std::min(UndoFrom, undo->Items().Count() - 1));
    }
    TUpdateBatch batch(*this);
    removeEachCoreFromBottom(rows);
    ClearRowSelect();
}

// The first row below Last that stays (no landed row); -1 for the end of the
// data.
int TExStringGrid::rowAfterDragged(int Last, const std::function<bool(int)>& Landed) const
{
    int before = Last + 1;
    while (before < dataRowEnd() && Landed(before))
        ++before;
    return before < dataRowEnd() ? before : -1;
}

// The rows about to go, with the row below them that stays (no landed row)
// as the place Undo puts them back before.
void TExStringGrid::recordDraggedRows(const std::vector<int>& Rows, const std::function<bool(int)>& Landed,
                                      int UndoFrom, bool Join)
{
    TExGridUndoRedo* undo = UndoRedo();
    if (!undo || Rows.empty())
        return;
    undo->StartSequence();
    undo->RegisterRows(Rows, rowAfterDragged(Rows.back(), Landed), false);
    undo->StopSequence();
    if (Join)
        undo->JoinSteps(std::min(UndoFrom, undo->Items().Count() - 1));
}

// The rows marked one by one are what was dragged, over the columns they
// carried; otherwise the selection as it was when the drag began, since the
// drop may have moved it. Either less the cells a drop into this grid wrote,
// and one step of the history, with the drop when it landed here. The
// selection's columns are shown ones, whatever ClearRect takes.
void TExStringGrid::clearDraggedCells(int UndoFrom)
{
    TExGridUndoRedo* undo = UndoRedo();
    TGridRect drop = p->press.dropSelection;
    wholeRowColumns(drop.Left, drop.Right);
    std::vector<int> rows = markedDragRows();
    if (rows.empty())
        for (int r = std::min(drop.Top, drop.Bottom); r <= std::max(drop.Top, drop.Bottom); ++r)
            rows.push_back(r);
    const std::optional<TGridRect> landing = m_oleTarget ? m_oleTarget->Landing() : std::nullopt;
    const TGridRect landed = landing.value_or(TGridRect{});
    const auto wasWritten = [&](int c, int r) {
        return landing && c >= landed.Left && c <= landed.Right && r >= landed.Top && r <= landed.Bottom;
    };
    // emptying the dragged cells is the user's write: a cell the edit check
    // refuses keeps its text, as under a cut; the grid's editing switch is
    // not asked, since the grid let the move start
    std::vector<TPoint> emptied;
    for (const int r : rows)
        for (int c = std::min(drop.Left, drop.Right); c <= std::max(drop.Left, drop.Right); ++c)
            if (!wasWritten(c, r) && recordPassesEditCheck(DisplayToRealCol(c), r))
                emptied.push_back(TPoint{DisplayToRealCol(c), r});
    // a drop that landed here recorded its step from UndoFrom on
    const int dropStep = undo ? std::min(UndoFrom, undo->Items().Count()) : 0;
    const int before = undo ? undo->Level() : 0;
    emptyCellsForUser(emptied);
    if (undo && landing && undo->Level() > before)
        undo->JoinSteps(dropStep);
}
