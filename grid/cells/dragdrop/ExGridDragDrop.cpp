#include "grid/cells/dragdrop/ExGridDropSource.h"
#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/engine/ExGridPrivate.h"
#include "grid/engine/input/ExGridMoveState.h"
#include "grid/engine/hints/ExGridHintWindow.h"

#include <QtCore/QBuffer>
#include <QtGui/QCursor>

namespace {

TDragEffect effectOf(int Result, int Effect)
{
    if (Result != DRAGDROP_S_DROP)
        return deNone;
    if (Effect & DROPEFFECT_MOVE)
        return deMove;
    return (Effect & DROPEFFECT_COPY) ? deCopy : deNone;
}

} // namespace

// ---- TGridDropSource --------------------------------------------------------------------------

TGridDropSource::TGridDropSource(TExStringGrid* AGrid) : grid_(AGrid) {}

void TGridDropSource::DragEnded()
{
    TESGDropSource::DragEnded();
    if (grid_->DragDropSettings()->ShowCells()) {
        delete grid_->p->move.moveForm.data();
        grid_->p->move.moveForm.clear();
    }
}

void TGridDropSource::CurrentEffect(int Effect)
{
    if (Effect == DROPEFFECT_COPY || Effect == DROPEFFECT_MOVE)
        lastEffect_ = Effect;
}

void TGridDropSource::QueryDrag()
{
    const QPoint at = QCursor::pos();
    if (grid_->DragDropSettings()->ShowCells()) {
        if (TNoActiveForm* form = grid_->p->move.moveForm)
            form->move(at + QPoint(4, 4));
    } else if (THeaderDragButton* button = grid_->p->move.moveButton) {
        button->move(at.x(), at.y() - button->height());
    }
}

// ---- the grid's drags -------------------------------------------------------------------------

void TExStringGrid::prepareOleDragStream(const TGridRect& Cells)
{
    m_oleDragStream.clear();
    m_oleDragHasStream = Navigation()->AllowFmtClipboard();
    if (!m_oleDragHasStream)
        return;
    QBuffer buffer(&m_oleDragStream);
    buffer.open(QIODevice::WriteOnly);
    SaveRectToBinStream(TRect{std::min(Cells.Left, Cells.Right), std::min(Cells.Top, Cells.Bottom),
                              std::max(Cells.Left, Cells.Right), std::max(Cells.Top, Cells.Bottom)},
                        buffer);
}

const QByteArray* TExStringGrid::OleDragCellStream() const { return m_oleDragHasStream ? &m_oleDragStream : nullptr; }

TDragEffect TExStringGrid::defaultTextDragDrop(const QString& SelectedText, const QString& CellText)
{
    TGridDropSource source(this);
    int effect = DROPEFFECT_NONE;
    const int result = RunTextDragDrop(&source, SelectedText, CellText, OleDragCellStream(),
                                       DROPEFFECT_COPY | DROPEFFECT_MOVE, effect);
    return effectOf(result, effect);
}

TDragEffect TExStringGrid::defaultColumnDragDrop(int ACol)
{
    TGridDropSource source(this);
    int effect = DROPEFFECT_NONE;
    const int result = RunColumnDragDrop(&source, ACol, DROPEFFECT_COPY | DROPEFFECT_MOVE, effect);
    return effectOf(result, effect);
}

namespace {

// The first shown column of real columns First..Last; -1 when all are hidden.
int FirstShownColumn(const TExStringGrid& Grid, int First, int Last)
{
    for (int c = First; c <= Last; ++c)
        if (!Grid.IsHiddenColumn(c))
            return c;
    return -1;
}

// The cell stream names no hidden column, so a range of the dragged rows
// that begins or ends in one lands over its shown columns only: where the
// stream brought it (its landed cells are merged), it is merged again over
// the real columns it covered. A range reaching rows the drag left behind
// stays behind.
void CarryRangesLeftBehind(TExStringGrid& Grid, const std::vector<int>& From, const TGridRect& Landed)
{
    for (size_t i = 0; i < From.size(); ++i)
        for (int c = 0; c < Grid.TotalColCount(); ++c) {
            if (!Grid.IsMergedCell(c, From[i]) || !Grid.IsBaseCell(c, From[i]))
                continue;
            const TPoint span = Grid.CellSpan(c, From[i]);
            const size_t last = i + size_t(span.Y);
            if (last >= From.size() || From[last] != From[i] + span.Y)
                continue;
            const int row = Landed.Top + int(i);
            const int shown = FirstShownColumn(Grid, c, c + span.X);
            if (shown < 0 || !Grid.IsMergedCell(shown, row))
                continue;
            const TGridRect landed = Grid.FullCell(shown, row);
            if (landed.Left == c && landed.Right == c + span.X && landed.Top == row && landed.Bottom == row + span.Y)
                continue;
            Grid.MergeCells(c, row, span.X + 1, span.Y + 1);
            // the shown cell that stood in for a hidden base got the range's
            // text from the stream: it keeps its own, as the range's other
            // cells do
            for (int k = 0; c != shown && k <= span.Y; ++k)
                Grid.SetGridCells(shown, row + k, Grid.GridCells(shown, From[i + size_t(k)]));
        }
}

} // namespace

void CarryCellsLeftBehind(TExStringGrid& Grid, const std::vector<int>& From, const TGridRect& Landed)
{
    CarryRangesLeftBehind(Grid, From, Landed);
    const int fixedLeft = std::min(Grid.FixedCols(), std::min(Landed.Left, Landed.Right));
    for (int c = 0; c < Grid.TotalColCount(); ++c) {
        const bool fixedUnwritten = !Grid.IsHiddenColumn(c) && Grid.RealToDisplayCol(c) < fixedLeft;
        if (!Grid.IsHiddenColumn(c) && !fixedUnwritten)
            continue;
        for (size_t i = 0; i < From.size(); ++i)
            Grid.SetGridCells(c, Landed.Top + int(i), Grid.GridCells(c, From[i]));
    }
}

void TExStringGrid::OleColumnDragStart(int ACol, int AIndex, TListBox* AList)
{
    p->oleDragCol = ACol;
    m_oleDragIndex = AIndex;
    m_oleDragList = AList;
}
