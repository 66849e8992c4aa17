#include "tests/grid/model/TransferActs.h"
#include "tests/grid/model/StateActs.h"

#include "grid/cells/dragdrop/esgdd.h"
#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/engine/hints/ExGridFooter.h"
#include "grid/foundation/cellstore/BaseGrid.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "grid/foundation/util/ExUtilClipboard.h"
#include "platform/core/text/CodePages.h"
#include "platform/ui/window/Clipboard.h"
#include "tests/support/MouseClicks.h"

#include <QtCore/QScopeGuard>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtGui/QDragEnterEvent>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace gridmodel {

namespace {

// the other grids' one title row, and the identity field (GridActs.h)
constexpr int peerTitleRows = 1;
constexpr int identityId = 0;
// no more records than the driver's other acts make
constexpr int recordCap = 14;
// the other grid a block is dragged into
constexpr int peerBlockCols = 4;
constexpr int peerBlockRows = 4;

const char* kindName(TransferKind kind)
{
    switch (kind) {
    case TransferKind::DragRows: return "DragRows";
    case TransferKind::DragBlock: return "DragBlock";
    case TransferKind::Highlight: return "Highlight";
    case TransferKind::CopyPaste: return "CopyPaste";
    case TransferKind::Replace: return "Replace";
    case TransferKind::DragRowsOut: return "DragRowsOut";
    case TransferKind::DragRowsIn: return "DragRowsIn";
    case TransferKind::DragMarked: return "DragMarked";
    case TransferKind::DropAppend: return "DropAppend";
    case TransferKind::NodeRow: return "NodeRow";
    case TransferKind::DragBetween: return "DragBetween";
    case TransferKind::DragBlockOut: return "DragBlockOut";
    case TransferKind::CutMarked: return "CutMarked";
    case TransferKind::SmartPaste: return "SmartPaste";
    case TransferKind::InsertPaste: return "InsertPaste";
    case TransferKind::WholePaste: return "WholePaste";
    case TransferKind::RefusingDrop: return "RefusingDrop";
    case TransferKind::Count: break;
    }
    return "?";
}

// Searched texts that never meet an identity ("#<id>"): words of the cells,
// and letters of the entities and tags that highlighting writes, which a
// search never finds in a cell whose own text lacks them.
const QStringList& searchTexts()
{
    static const QStringList texts = {QStringLiteral("pump"), QStringLiteral("valve"), QStringLiteral("bold"),
                                      QStringLiteral("r1"),   QStringLiteral("w"),     QStringLiteral("amp"),
                                      QStringLiteral("hi")};
    return texts;
}

const QStringList& replacements()
{
    static const QStringList texts = {QStringLiteral("PUMP"), QStringLiteral("x"), QString(),
                                      QStringLiteral("valve")};
    return texts;
}

TransferKind kindOf(const Act& act) { return TransferKind(act.transfer); }

int shownRecordId(const Model& model, int row)
{
    return model.records[size_t(model.shownRecords()[size_t(row)])].id;
}

int shownFieldId(const Model& model, int col) { return model.fields[size_t(model.shownFields()[size_t(col)])].id; }

// A block of shown cells: its records and fields in the shown order.
struct Block {
    std::vector<int> records;
    std::vector<int> fields;
};

bool blockInside(const Model& model, int col, int row, int cols, int rows)
{
    const int shown = int(model.shownRecords().size());
    const int shownCols = int(model.shownFields().size());
    return col >= 0 && row >= 0 && cols > 0 && rows > 0 && col + cols <= shownCols && row + rows <= shown;
}

Block shownBlock(const Model& model, int col, int row, int cols, int rows)
{
    Block block;
    for (int i = 0; i < rows; ++i)
        block.records.push_back(shownRecordId(model, row + i));
    for (int j = 0; j < cols; ++j)
        block.fields.push_back(shownFieldId(model, col + j));
    return block;
}

bool holdsIdentity(const Block& block)
{
    return std::count(block.fields.begin(), block.fields.end(), identityId) > 0;
}

bool mergeFree(const Model& model, const Block& block)
{
    for (int r : block.records)
        for (int f : block.fields)
            if (model.mergeOf(r, f))
                return false;
    return true;
}

// Whether every range with a cell in the block has all its records shown
// and in the block, and all its shown fields in the block.
bool rangesWithin(const Model& model, const Block& block)
{
    const auto inBlock = [](const std::vector<int>& ids, int id) { return std::ranges::count(ids, id) > 0; };
    for (const Merge& merge : model.merges) {
        const bool touches = std::ranges::any_of(block.records, [&](int r) { return merge.records.count(r) > 0; }) &&
                             std::ranges::any_of(block.fields, [&](int f) { return merge.fields.count(f) > 0; });
        if (!touches)
            continue;
        for (int r : merge.records)
            if (model.record(r).hidden || !inBlock(block.records, r))
                return false;
        for (int f : merge.fields)
            if (!model.fields[size_t(model.fieldPos(f))].hidden && !inBlock(block.fields, f))
                return false;
    }
    return true;
}

// The shown index of a record or field, -1 when hidden or gone.
int shownRowOf(const Model& model, int record)
{
    const std::vector<int> shown = model.shownRecords();
    const auto it = std::find(shown.begin(), shown.end(), model.recordPos(record));
    return it == shown.end() ? -1 : int(it - shown.begin());
}

int shownColOf(const Model& model, int field)
{
    const std::vector<int> shown = model.shownFields();
    const auto it = std::find(shown.begin(), shown.end(), model.fieldPos(field));
    return it == shown.end() ? -1 : int(it - shown.begin());
}

// A paste onto a cell of a merged range lands at the range's top left
// cell, as the user's selection there is the whole range.
void pasteCorner(const Model& model, int& col, int& row);

// A copy takes whole merged ranges: a range at the block's first cell moves
// its top left corner to the range's, a range at its last cell its bottom
// right corner to the range's.
void expandToMerges(const Model& model, int& col, int& row, int& cols, int& rows)
{
    const auto extent = [&](const Merge& merge, bool last, bool rowsOf) {
        int result = last ? -1 : 1 << 20;
        if (rowsOf) {
            for (int id : merge.records)
                if (const int r = shownRowOf(model, id); r >= 0)
                    result = last ? std::max(result, r) : std::min(result, r);
        } else {
            for (int id : merge.fields)
                if (const int c = shownColOf(model, id); c >= 0)
                    result = last ? std::max(result, c) : std::min(result, c);
        }
        return result;
    };
    int right = col + cols - 1;
    int bottom = row + rows - 1;
    if (const Merge* m = model.mergeOf(shownRecordId(model, row), shownFieldId(model, col))) {
        col = std::min(col, extent(*m, false, false));
        row = std::min(row, extent(*m, false, true));
    }
    if (const Merge* m = model.mergeOf(shownRecordId(model, bottom), shownFieldId(model, right))) {
        right = std::max(right, extent(*m, true, false));
        bottom = std::max(bottom, extent(*m, true, true));
    }
    cols = right - col + 1;
    rows = bottom - row + 1;
}

void pasteCorner(const Model& model, int& col, int& row)
{
    int cols = 1;
    int rows = 1;
    expandToMerges(model, col, row, cols, rows);
}

// What the block's cells show, row by row.
std::vector<std::vector<QString>> shownTexts(const Model& model, const Block& block)
{
    std::vector<std::vector<QString>> texts;
    for (int r : block.records) {
        texts.emplace_back();
        for (int f : block.fields)
            texts.back().push_back(model.shownText(r, f));
    }
    return texts;
}

// A drag of empty cells as text offers nothing to drop.
bool allEmpty(const std::vector<std::vector<QString>>& texts)
{
    return std::all_of(texts.begin(), texts.end(), [](const std::vector<QString>& row) {
        return std::all_of(row.begin(), row.end(), [](const QString& text) { return text.isEmpty(); });
    });
}

// What a user's paste leaves in a new record's cell of the field: a field
// the edit check refuses stays empty.
QString landedText(const Model& model, int field, const QString& text)
{
    return model.fieldReadOnly(field) ? QString() : text;
}

// Rows of another grid land whole or not at all: a value for a field the
// edit check refuses cannot land in the new record, and refuses the drop.
bool refusedOnArrival(const Model& model, const std::vector<Record>& arriving)
{
    return std::ranges::any_of(arriving, [&](const Record& record) {
        return std::ranges::any_of(model.fields, [&](const Field& field) {
            return model.fieldReadOnly(field.id) && !record.text(field.id).isEmpty();
        });
    });
}

// A refused drop changes neither grid.
QString refusedWhole(bool dropped, bool peerKept)
{
    if (dropped)
        return QStringLiteral("rows holding a value the edit check refuses were dropped in");
    return peerKept ? QString() : QStringLiteral("the other grid changed although the drop was refused");
}

// Writes the texts over the block the way a paste does: cell by cell, row by
// row; the step Undo takes back. skipEmptyLast: text that ends without a line
// break (pasteWritesCell).
// Every pasted value lands in its own cell, as the user lined the values up
// with the columns and rows: a value pasted into a covered cell of a merged
// range never overwrites the range's shown text. When it differs from what
// the range shows, the range is split so that the user sees each value in
// its own place; a value the range shows already is kept in the covered cell
// under it (seen there once the range is split).
std::vector<Change> pasteInto(Model& model, const Block& block, const std::vector<std::vector<QString>>& texts,
                              bool skipEmptyLast)
{
    std::vector<Change> step;
    for (size_t i = 0; i < block.records.size(); ++i)
        for (size_t j = 0; j < block.fields.size(); ++j) {
            const bool last = i + 1 == block.records.size() && j + 1 == block.fields.size();
            if (!pasteWritesCell(texts[i][j], last, skipEmptyLast))
                continue;
            const int r = block.records[i];
            const int f = block.fields[j];
            // a cell the edit check refuses keeps its text
            if (!model.mayWrite(r, f))
                continue;
            if (model.baseOf(r, f) != std::pair(r, f) && model.shownText(r, f) != texts[i][j])
                std::erase_if(model.merges, [&](const Merge& m) { return m.records.count(r) && m.fields.count(f); });
            step.push_back({r, f, model.record(r).text(f), texts[i][j]});
            model.record(r).setText(f, texts[i][j]);
        }
    return step;
}

// Block sizes as DragBlock and CopyPaste pack them.
int blockCols(int c) { return c % 2 + 1; }
int blockRows(int c) { return c / 2 % 2 + 1; }

// ---- the grid's side ----------------------------------------------------------------------------

// Drags need the grid on a screen with room for every cell.
void showGrid(TExStringGrid& grid)
{
    if (grid.isVisible())
        return;
    grid.setGeometry(0, 0, 600, 420);
    grid.show();
    QApplication::processEvents();
}

// A point inside the cell's own row and column: a merged cell's rectangle
// is its whole range, so the point is found by the header's column and a
// walk down the rows.
QPoint centre(TExStringGrid& grid, int col, int row)
{
    // a row out of view is scrolled to first, as a user scrolls a long grid
    // (also while dragging) before pressing or dropping on a row
    if (row >= grid.FixedRows() && (row < grid.TopRow() || row >= grid.TopRow() + grid.VisibleRowCount()))
        grid.SetTopRow(row);
    if (!grid.IsMergedCell(grid.RealColIndex(col), row)) {
        const TRect r = grid.CellRect(col, row);
        return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    const TRect header = grid.CellRect(col, 0);
    const int x = (header.Left + header.Right) / 2;
    int first = -1;
    int last = -1;
    for (int y = 0; y < grid.viewport()->height(); ++y) {
        int c = -1;
        int r = -1;
        grid.MouseToCell(x, y, c, r);
        if (r == row) {
            if (first < 0)
                first = y;
            last = y;
        }
    }
    return QPoint(x, (first + last) / 2);
}

// The events a drop sends to the viewport: enter, a move, and when the move
// was accepted the drop.
bool dropAt(TExStringGrid& grid, QMimeData* data, QPoint at)
{
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &enter);
    QDragMoveEvent move(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &move);
    if (!move.isAccepted())
        return false;
    // a grid may still refuse the drop itself, as a desktop drag learns
    QDropEvent drop(QPointF(at), actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &drop);
    return drop.isAccepted();
}

// The switches a drag of cells needs, set for one act and put back after.
class DragSetup {
public:
    DragSetup(TExStringGrid& grid, bool rows, bool stream)
        : grid_(grid), options_(grid.Options()), fmt_(grid.Navigation()->AllowFmtClipboard()),
          always_(grid.Navigation()->AllowClipboardAlways())
    {
        TGridOptions options = (options_ & ~TGridOptions(goEditing)) | goRangeSelect;
        options = rows ? options | goRowSelect : options & ~TGridOptions(goRowSelect);
        grid.SetOptions(options);
        TDragDropSettings& s = *grid.DragDropSettings();
        s.SetShowCells(false);
        s.SetOleDropSource(true);
        s.SetOleDropTarget(true);
        s.SetOleInsertRows(rows);
        s.SetOleRemoveRows(rows);
        grid.Navigation()->SetAllowFmtClipboard(stream);
        grid.Navigation()->SetAllowClipboardAlways(true);
    }
    ~DragSetup()
    {
        grid_.SetDragRunner({});
        // goEditing follows the current cell: taken off on a cell the edit
        // check refused, given back on one it allows. Put back as saved, a
        // switch the drag's moves gave back would turn editing off for good.
        grid_.SetOptions(options_ | (grid_.Options() & TGridOptions(goEditing)));
        grid_.Navigation()->SetAllowFmtClipboard(fmt_);
        grid_.Navigation()->SetAllowClipboardAlways(always_);
    }
    DragSetup(const DragSetup&) = delete;
    DragSetup& operator=(const DragSetup&) = delete;

private:
    TExStringGrid& grid_;
    TGridOptions options_;
    bool fmt_;
    bool always_;
};

// Presses on the first cell of the selection and moves the mouse until the
// drag starts; the drag drops at the given cell of the target as a move.
// False when the drop was refused.
bool dragSelectionToPoint(TExStringGrid& grid, int pressCol, int pressRow, TExStringGrid& target,
                          const std::function<QPoint()>& dropPoint)
{
    bool dropped = false;
    TGridDragRunner runner;
    runner.RunTextDragDrop = [&](TExStringGrid* from, const QString& text, const QString&) {
        TSourceDataObject data(text, QString(), -1, from->OleDragCellStream());
        dropped = dropAt(target, &data, dropPoint());
        return dropped ? deMove : deNone;
    };
    grid.SetDragRunner(runner);
    const QPoint at = centre(grid, pressCol, pressRow);
    testsupport::SendMouse(grid.viewport(), at, {QEvent::MouseButtonPress});
    testsupport::SendMouse(grid.viewport(), at + QPoint(6, 0), {QEvent::MouseMove});
    testsupport::SendMouse(grid.viewport(), at + QPoint(6, 0), {QEvent::MouseButtonRelease});
    return dropped;
}

bool dragSelectionTo(TExStringGrid& grid, int pressCol, int pressRow, TExStringGrid& target, int dropCol,
                     int dropRow)
{
    return dragSelectionToPoint(grid, pressCol, pressRow, target,
                                [&] { return centre(target, dropCol, dropRow); });
}

bool dragSelectionTo(TExStringGrid& grid, int pressCol, int pressRow, int dropCol, int dropRow)
{
    return dragSelectionTo(grid, pressCol, pressRow, grid, dropCol, dropRow);
}

// A second grid beside the model's, with its own undo history, a header
// row and `rows` rows of `cols` columns, for drags between grids; with
// `fixed`, a fixed column of row labels ("L" and the row) before them.
std::unique_ptr<ModelGrid> peerGrid(int cols, int rows, int fixed = 0)
{
    auto peer = std::make_unique<ModelGrid>();
    TExStringGrid& grid = *peer->grid;
    grid.SetColCount(cols + fixed);
    grid.SetRowCount(rows + peerTitleRows);
    grid.SetFixedRows(peerTitleRows);
    grid.SetFixedCols(fixed);
    for (int r = peerTitleRows; r < rows + peerTitleRows && fixed > 0; ++r)
        grid.SetCells(0, r, QStringLiteral("L%1").arg(r));
    grid.setGeometry(620, 0, 600, 420);
    grid.show();
    QApplication::processEvents();
    return peer;
}

// Every cell of the grid, row by row.
std::vector<QStringList> allCells(TExStringGrid& grid)
{
    std::vector<QStringList> rows;
    for (int r = 0; r < grid.RowCount(); ++r) {
        rows.emplace_back();
        for (int c = 0; c < grid.TotalColCount(); ++c)
            rows.back() << grid.GridCells(c, r);
    }
    return rows;
}

QString cellsText(const std::vector<QStringList>& rows)
{
    QStringList lines;
    for (const QStringList& row : rows)
        lines << row.join(QLatin1Char('|'));
    return lines.join(QLatin1String(" / "));
}

// Undo gives back the cells; the columns a drop added to hold them are no
// cells of the history and stay, empty.
std::vector<QStringList> withoutAddedColumns(std::vector<QStringList> rows, const std::vector<QStringList>& before)
{
    const qsizetype width = before.empty() ? 0 : before.front().size();
    for (QStringList& row : rows)
        while (row.size() > width && row.back().isEmpty())
            row.removeLast();
    return rows;
}

// A drag is one step in the other grid too: Undo there gives back its cells
// as they were before the drop, Redo those after it. `mode`: 1 Undo, 2 Undo
// and Redo.
// Rows moved as whole rows carry the cells they show: a hidden column's
// cells, or while grouped the grouped column's value, cannot go along. Such
// rows stay in this grid, whole: another grid refuses them, and nothing
// changes in either grid.
bool rowsLeaveInPart(const Model& model)
{
    return model.grouping.active || std::ranges::any_of(model.fields, [](const Field& f) { return f.hidden; });
}

QString refusedInPart(bool dropped, TExStringGrid& peer, const std::vector<QStringList>& peerBefore)
{
    if (dropped)
        return QStringLiteral("rows without their hidden or grouped column's values were taken by another grid");
    return allCells(peer) == peerBefore ? QString()
                                        : QStringLiteral("the other grid changed although it took no rows");
}

QString undoInPeer(ModelGrid& peer, int mode, const std::vector<QStringList>& before)
{
    if (mode == 0)
        return {};
    const std::vector<QStringList> after = allCells(*peer.grid);
    // the footer follows Undo and Redo by itself, as in this grid
    peer.undo->Undo();
    if (const auto undone = withoutAddedColumns(allCells(*peer.grid), before); undone != before)
        return QStringLiteral("Undo in the other grid left [%1], before the drop [%2]")
            .arg(cellsText(undone), cellsText(before));
    if (mode == 1)
        return {};
    peer.undo->Redo();
    if (const auto redone = allCells(*peer.grid); redone != after)
        return QStringLiteral("Redo in the other grid left [%1], after the drop [%2]")
            .arg(cellsText(redone), cellsText(after));
    return {};
}

// ---- the acts -----------------------------------------------------------------------------------

// Rows that leave their places leave their ranges: the rest of a range
// stays over the rows it keeps. The cell stream carries the ranges that lie
// wholly in the rows it carries.
bool rangeWithin(const Merge& merge, const std::vector<int>& ids)
{
    return std::ranges::all_of(merge.records, [&](int id) { return std::ranges::count(ids, id) > 0; });
}

void leaveRanges(Model& model, const std::vector<int>& ids, bool stream)
{
    for (Merge& merge : model.merges)
        if (!stream || !rangeWithin(merge, ids))
            for (int id : ids)
                merge.records.erase(id);
    std::erase_if(model.merges, [](const Merge& merge) { return merge.records.empty(); });
}

void moveBefore(Model& model, const std::vector<int>& ids, int to, bool stream);

// Rows dragged to another row of the same grid move there whole: the drop
// inserts them before the row dropped on, the drag then removes them where
// they were. The cell stream, when the drag carries it, lands the same way.
QString dragRows(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    showGrid(grid);
    std::vector<int> ids;
    const std::vector<int> shown = model.shownRecords();
    for (int i = 0; i < act.b; ++i)
        ids.push_back(model.records[size_t(shown[size_t(act.a + i)])].id);
    const int follower = model.followerOf(ids);
    bool dropped = false;
    {
        DragSetup setup(grid, true, act.d & 1);
        // the rows are taken by their identity cells, which no range covers:
        // a cell of a range over more rows takes the range's rows
        const std::vector<int> shownFields = model.shownFields();
        const int press = int(std::ranges::find(shownFields, model.fieldPos(identityId)) - shownFields.begin());
        grid.SetSelection({0, act.a + model.titleRows, grid.ColCount() - 1, act.a + act.b - 1 + model.titleRows});
        dropped = dragSelectionTo(grid, press, act.a + model.titleRows, press, act.c + model.titleRows);
    }
    if (!dropped)
        return QStringLiteral("the drop of the rows was refused");
    // the move is one step of the history; the rows move whole, as a move
    // of rows by code moves them: they carry their own texts, a covered
    // cell's too, every cell's marks, check boxes and comments, and leave
    // their ranges behind; they are the same rows in their new place, so a
    // step on them before stays playable.
    model.recordMove(ids, follower);
    model.rowSteps.back()->keepsRows = true;
    moveBefore(model, ids, act.c, act.d & 1);
    return {};
}

// The records `ids` move to stand before shown row `to` (past the last: after
// the last record), in their order. The rows inserted for the drop split a
// range they land inside; the moved rows leave theirs, save those the cell
// stream carries whole. Such a range stays with its rows also when they are
// dropped inside it (onto one of their own rows): the stream lays it over
// them again where they land.
void moveBefore(Model& model, const std::vector<int>& ids, int to, bool stream)
{
    const std::vector<int> shown = model.shownRecords();
    if (to > 0 && to < int(shown.size())) {
        const int above = model.records[size_t(shown[size_t(to - 1)])].id;
        const int below = model.records[size_t(shown[size_t(to)])].id;
        std::erase_if(model.merges, [&](const Merge& m) {
            return m.records.count(above) && m.records.count(below) && !(stream && rangeWithin(m, ids));
        });
    }
    leaveRanges(model, ids, stream);
    std::vector<Record> moved;
    for (int id : ids)
        moved.push_back(model.record(id));
    const size_t at = to < int(shown.size()) ? size_t(shown[size_t(to)]) : model.records.size();
    std::vector<Record> order;
    for (size_t i = 0; i < model.records.size(); ++i) {
        if (i == at)
            order.insert(order.end(), moved.begin(), moved.end());
        if (!std::count(ids.begin(), ids.end(), model.records[i].id))
            order.push_back(model.records[i]);
    }
    if (at == model.records.size())
        order.insert(order.end(), moved.begin(), moved.end());
    // rows moved whole (a node's, or rows holding a cell the edit check
    // refuses) that land where they stood are a step that moves nothing:
    // its Undo and Redo leave the records as they then stand. Rows put in
    // anew and taken out stay a step of rows in and out.
    const bool same = std::ranges::equal(order, model.records, {}, &Record::id, &Record::id);
    if (same && !model.rowSteps.empty() && model.rowSteps.back() && model.rowSteps.back()->keepsRows)
        model.rowSteps.back()->movesNothing = true;
    model.records = std::move(order);
}

// Rows dragged into another grid leave this one; the other grid holds what
// they showed.
QString dragRowsOut(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    showGrid(grid);
    const std::vector<int> shownFields = model.shownFields();
    std::vector<int> ids;
    for (int i = 0; i < act.b; ++i)
        ids.push_back(shownRecordId(model, act.a + i));
    // a fixed column of the other grid is no target: the rows land in the
    // columns after it, and its labels stay with their rows
    const int fixed = act.d >> 1 & 1;
    std::unique_ptr<ModelGrid> peerHolder = peerGrid(int(shownFields.size()), 2, fixed);
    TExStringGrid* peer = peerHolder->grid.get();
    const std::vector<QStringList> peerBefore = allCells(*peer);
    bool dropped = false;
    {
        DragSetup setup(grid, true, act.d & 1);
        DragSetup peerSetup(*peer, true, act.d & 1);
        grid.SetSelection({0, act.a + model.titleRows, grid.ColCount() - 1, act.a + act.b - 1 + model.titleRows});
        dropped = dragSelectionTo(grid, 0, act.a + model.titleRows, *peer, fixed, peerTitleRows);
    }
    if (rowsLeaveInPart(model))
        return refusedInPart(dropped, *peer, peerBefore);
    if (!dropped) {
        std::vector<std::vector<QString>> texts;
        for (int id : ids) {
            texts.emplace_back();
            for (int pos : shownFields)
                texts.back().push_back(model.shownText(id, model.fields[size_t(pos)].id));
        }
        return allEmpty(texts) && !(act.d & 1) ? QString()
                                               : QStringLiteral("the drop of the rows into the other grid was refused");
    }
    QStringList faults;
    for (size_t i = 0; i < ids.size(); ++i)
        for (size_t j = 0; j < shownFields.size(); ++j) {
            const QString expected = model.shownText(ids[i], model.fields[size_t(shownFields[j])].id);
            const QString landed = peer->Cells(int(j) + fixed, int(i) + peerTitleRows);
            if (landed != expected)
                faults << QStringLiteral("the other grid's cell (%1,%2) holds \"%3\", dragged \"%4\"")
                              .arg(int(j) + fixed).arg(i + peerTitleRows).arg(landed, expected);
        }
    for (int r = 0; r < peer->RowCount() && fixed > 0; ++r) {
        const int old = r - int(ids.size());
        const QString label = old >= peerTitleRows ? peerBefore[size_t(old)].value(0) : QString();
        if (r >= peerTitleRows && peer->Cells(0, r) != label)
            faults << QStringLiteral("the other grid's fixed cell (0,%1) holds \"%2\", not \"%3\"")
                          .arg(r)
                          .arg(peer->Cells(0, r), label);
    }
    // the rows taken out are one step of this grid's history, the rows put
    // in one of the other grid's
    model.recordRemoval(ids);
    for (int id : ids)
        model.records.erase(model.records.begin() + model.recordPos(id));
    faults << undoInPeer(*peerHolder, act.c, peerBefore);
    faults.removeAll(QString());
    return faults.join(QLatin1Char('\n'));
}

// Rows of another grid dropped here are new records before the row dropped
// on, their texts in the shown fields.
QString dragRowsIn(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    showGrid(grid);
    const std::vector<int> shownFields = model.shownFields();
    // rows of a grid with a fixed column of labels bring their data
    // columns: the labels are no field of theirs
    const int fixed = act.d >> 1 & 1;
    std::unique_ptr<ModelGrid> peerHolder = peerGrid(int(shownFields.size()), act.a, fixed);
    TExStringGrid* peer = peerHolder->grid.get();
    std::vector<Record> arriving;
    for (int i = 0; i < act.a; ++i) {
        Record record{model.newRecordId(), {}, false, false};
        for (size_t j = 0; j < shownFields.size(); ++j) {
            const int field = model.fields[size_t(shownFields[j])].id;
            const QString text = field == identityId ? QStringLiteral("#%1").arg(record.id)
                                                     : QStringLiteral("in%1f%2").arg(record.id).arg(field);
            record.setText(field, text);
            peer->SetCells(int(j) + fixed, i + peerTitleRows, text);
        }
        arriving.push_back(std::move(record));
    }
    const std::vector<QStringList> peerBefore = allCells(*peer);
    bool dropped = false;
    {
        DragSetup setup(grid, true, act.d & 1);
        DragSetup peerSetup(*peer, true, act.d & 1);
        peer->SetSelection({fixed, peerTitleRows, peer->ColCount() - 1, act.a - 1 + peerTitleRows});
        dropped = dragSelectionTo(*peer, fixed, peerTitleRows, grid, 0, act.b + model.titleRows);
    }
    if (refusedOnArrival(model, arriving))
        return refusedWhole(dropped, allCells(*peer) == peerBefore);
    if (!dropped)
        return QStringLiteral("the drop of the other grid's rows was refused");
    // the rows put in are one step of this grid's history
    std::vector<int> ids;
    for (size_t i = 0; i < arriving.size(); ++i) {
        ids.push_back(arriving[i].id);
        placeRecord(model, std::move(arriving[i]), act.b + int(i));
    }
    model.recordInsertion(ids);
    return undoInPeer(*peerHolder, act.c, peerBefore);
}

// Rows marked one by one (a disjunct row selection) are switched on for
// one act and off again after it.
class MarkedRows {
public:
    MarkedRows(TExStringGrid& grid, const std::vector<int>& rows) : grid_(grid)
    {
        grid.MouseActions()->SetDisjunctRowSelect(true);
        grid.SetSelection({grid.FixedCols(), rows.front(), grid.ColCount() - 1, rows.front()});
        grid.ClearRowSelect();
        for (int row : rows)
            grid.SetRowSelect(row, true);
    }
    ~MarkedRows()
    {
        grid_.ClearRowSelect();
        grid_.MouseActions()->SetDisjunctRowSelect(false);
    }
    MarkedRows(const MarkedRows&) = delete;
    MarkedRows& operator=(const MarkedRows&) = delete;

private:
    TExStringGrid& grid_;
};

// DragMarked's switches: a marked row is hidden before the drag; the first
// marked row heads a node.
constexpr int MarkedHidden = 4;
constexpr int MarkedNode = 8;

// With MarkedNode, the first marked row is made an open node over itself and
// the b - 1 rows below it (itself alone when b is 0 or 1), so that the second
// marked row follows its block right away (b = 0) or past a row left between
// them. The node's rows, as many as its span.
int markedNodeSpan(const Act& act) { return (act.d & MarkedNode) ? std::max(act.b, 1) : 0; }

// With MarkedHidden, the shown row after the first marked one (after the
// second when they stand together) is marked as well and then hidden, as a
// user hides a marked row before the drag: the hidden row is no longer
// marked, nor dragged, and stays where it is; Undo puts the dragged rows
// back around it as they stood. The shown row hidden, -1 for none.
int markedToHide(const Act& act, const Model& model)
{
    const int hide = act.b > 0 ? act.a + 1 : act.a + 2;
    return (act.d & MarkedHidden) && !model.grouping.active && hide < int(model.shownRecords().size()) ? hide : -1;
}

// A node's row dragged stays the node of its block, contracted or open as it
// was.
QString nodeKeptAfterDrag(TExStringGrid& grid, const Model& model, int id, bool contracted, int span)
{
    const std::vector<int> now = model.shownRecords();
    const int row = int(std::ranges::find(now, model.recordPos(id)) - now.begin()) + model.titleRows;
    const bool kept = grid.IsNode(row) && grid.GetNodeState(row) == contracted && grid.GetNodeSpan(row) == span;
    return kept ? QString() : QStringLiteral("the dragged node's row is no longer the node of its block");
}

// Rows marked one by one and dragged move exactly as a block of rows does:
// each whole, in their order, before the row dropped on, or into the first
// rows of another grid; the rows between them stay. Undo in this grid puts
// each back where it was, in one step; a drag that could not carry every
// marked row whole would be refused before anything was taken.
QString dragMarked(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    showGrid(grid);
    const int hidden = markedToHide(act, model);
    // the rows marked, the hidden one among them, before it is hidden
    std::vector<int> marks{act.a + model.titleRows, act.a + 1 + act.b + model.titleRows};
    if (hidden >= 0) {
        marks.insert(marks.begin() + 1, hidden + model.titleRows);
        std::ranges::sort(marks);
        model.records[size_t(model.recordPos(shownRecordId(model, hidden)))].hidden = true;
    }
    const int second = act.a + 1 + act.b - (hidden >= 0 && hidden <= act.a + act.b ? 1 : 0);
    const int to = hidden < 0 ? act.c : std::min(act.c > hidden ? act.c - 1 : act.c, int(model.shownRecords().size()) - 1);
    // a node's row takes its block along, as a move of the row by code does
    const int span = markedNodeSpan(act);
    std::vector<int> ids{shownRecordId(model, act.a)};
    for (int i = 1; i < span; ++i)
        ids.push_back(shownRecordId(model, act.a + i));
    ids.push_back(shownRecordId(model, second));
    if (span > 0)
        grid.AddNode(grid.RealRowIndex(act.a + model.titleRows), span);
    const bool out = act.d & 2;
    const std::vector<int> shownFields = model.shownFields();
    std::unique_ptr<ModelGrid> peerHolder = out ? peerGrid(int(shownFields.size()), 2) : nullptr;
    TExStringGrid& target = out ? *peerHolder->grid : grid;
    const std::vector<QStringList> peerBefore = out ? allCells(target) : std::vector<QStringList>();
    const int press = int(std::ranges::find(shownFields, model.fieldPos(identityId)) - shownFields.begin());
    bool dropped = false;
    {
        DragSetup setup(grid, true, act.d & 1);
        std::optional<DragSetup> peerSetup;
        if (out)
            peerSetup.emplace(target, true, act.d & 1);
        MarkedRows marked(grid, marks);
        if (hidden >= 0)
            grid.HideRow(grid.RealRowIndex(hidden + model.titleRows));
        dropped = dragSelectionTo(grid, press, act.a + model.titleRows, target, out ? 0 : press,
                                  out ? peerTitleRows : to + model.titleRows);
    }
    if (out && rowsLeaveInPart(model))
        return refusedInPart(dropped, target, peerBefore);
    if (!dropped)
        return QStringLiteral("the drop of the marked rows was refused");
    // in their own grid the marked rows move as a block of rows moves: each
    // is the same row in its new place, with everything it holds, read-only
    // cells too
    if (!out) {
        model.recordMove(ids, model.followerOf(ids));
        model.rowSteps.back()->keepsRows = true;
        moveBefore(model, ids, to, (act.d & 1) && second == act.a + 1);
        if (span == 0)
            return {};
        // the node goes again, as after a node's row dragged alone
        const QString failure = nodeKeptAfterDrag(grid, model, ids.front(), false, span);
        grid.RemoveAllNodes();
        return failure;
    }
    QStringList faults;
    for (size_t i = 0; i < ids.size(); ++i)
        for (size_t j = 0; j < shownFields.size(); ++j) {
            const QString expected = model.shownText(ids[i], model.fields[size_t(shownFields[j])].id);
            const QString landed = target.Cells(int(j), int(i) + peerTitleRows);
            if (landed != expected)
                faults << QStringLiteral("the other grid's cell (%1,%2) holds \"%3\", dragged \"%4\"")
                              .arg(j).arg(i + peerTitleRows).arg(landed, expected);
        }
    model.recordRemoval(ids);
    for (int id : ids)
        model.records.erase(model.records.begin() + model.recordPos(id));
    faults << undoInPeer(*peerHolder, act.c, peerBefore);
    faults.removeAll(QString());
    return faults.join(QLatin1Char('\n'));
}

// Whole rows of another grid dropped below the last row are appended: new
// records after the last one, hidden ones too; the footer row stays the
// grid's last and goes on calculating over the records.
QString dropAppend(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    showGrid(grid);
    const std::vector<int> shownFields = model.shownFields();
    std::unique_ptr<ModelGrid> peerHolder = peerGrid(int(shownFields.size()), act.a);
    TExStringGrid* peer = peerHolder->grid.get();
    std::vector<Record> arriving;
    for (int i = 0; i < act.a; ++i) {
        Record record{model.newRecordId(), {}, false, false};
        for (size_t j = 0; j < shownFields.size(); ++j) {
            const int field = model.fields[size_t(shownFields[j])].id;
            const QString text = field == identityId ? QStringLiteral("#%1").arg(record.id) : QString::number(record.id * 10 + field);
            record.setText(field, text);
            peer->SetCells(int(j), i + peerTitleRows, text);
        }
        arriving.push_back(std::move(record));
    }
    const std::vector<QStringList> peerBefore = allCells(*peer);
    // below the grid's last row: the footer row when one is shown
    const int lastRow = model.footerRowCount() > 0 ? grid.RowCount() - 1 : model.titleRows + int(model.shownRecords().size()) - 1;
    bool dropped = false;
    {
        DragSetup setup(grid, true, act.d & 1);
        DragSetup peerSetup(*peer, true, act.d & 1);
        TDragDropSettings& s = *grid.DragDropSettings();
        s.SetOleEntireRows(true);
        s.SetOleAppendRows(true);
        // the drop appends whether or not it may also insert rows
        s.SetOleInsertRows(!(act.d & 2));
        peer->SetSelection({0, peerTitleRows, peer->ColCount() - 1, act.a - 1 + peerTitleRows});
        dropped = dragSelectionToPoint(*peer, 0, peerTitleRows, grid, [&] {
            const TRect last = grid.CellRect(0, lastRow);
            return QPoint((last.Left + last.Right) / 2, last.Bottom + 4);
        });
        s.SetOleEntireRows(false);
        s.SetOleAppendRows(false);
    }
    if (refusedOnArrival(model, arriving))
        return refusedWhole(dropped, allCells(*peer) == peerBefore);
    if (!dropped)
        return QStringLiteral("the rows dropped below the last row were refused");
    std::vector<int> ids;
    for (Record& record : arriving) {
        ids.push_back(record.id);
        model.records.push_back(std::move(record));
    }
    model.recordInsertion(ids);
    return undoInPeer(*peerHolder, act.c, peerBefore);
}

// ---- whole rows between two grids ---------------------------------------------------------------
//
// What a user who drags whole rows from one grid into another expects,
// whatever the switches:
// - each record travels whole and in order: its texts in the columns it
//   showed, never a fixed column's labels, which are no record's values;
// - in the target the rows land in the columns after its fixed column (a
//   fixed column is never a target), starting at the row dropped on (rows
//   inserted there, or written over without OleInsertRows), or, dropped
//   below the last row with OleEntireRows and OleAppendRows, after the last
//   record and before the footer row; a target with too few columns grows
//   as a paste does, so no value is lost;
// - the source loses exactly the rows it gave (OleRemoveRows), or has their
//   cells emptied without it; its labels go with the rows it removes;
// - a footer goes on summing its own grid's records, in both grids;
// - a press on a dragged row's fixed label drags the rows as a press on
//   their cells does;
// - the drag is one step of each grid's history.

// The other grid: `fixed` label columns, then `dataCols` columns; each row's
// first data cell "p<row>", its last a number; with `footer` a footer row
// summing the last column. `rows` holds the data rows as expected, every
// cell of each.
bool rowsFreeOfMerges(const Model& model, const Block& rows);

struct BetweenPeer {
    std::unique_ptr<ModelGrid> holder;
    int fixed = 0;
    int width = 0;
    int sumCol = 0;
    bool footer = false;
    std::vector<QStringList> rows;
    TExStringGrid& grid() const { return *holder->grid; }
};

BetweenPeer betweenPeer(int dataCols, const std::vector<QStringList>& data, int fixed, bool footer)
{
    BetweenPeer peer;
    peer.fixed = fixed;
    peer.width = fixed + dataCols;
    peer.sumCol = peer.width - 1;
    peer.footer = footer;
    peer.holder = peerGrid(dataCols, int(data.size()), fixed);
    TExStringGrid& grid = peer.grid();
    if (footer) {
        grid.SetRowCount(grid.RowCount() + 1);
        grid.FloatingFooter()->SetVisible(true);
        grid.FloatingFooter()->SetColumnCalc(peer.sumCol, acSUM);
    }
    for (size_t r = 0; r < data.size(); ++r) {
        QStringList row;
        for (int c = 0; c < peer.width; ++c) {
            const QString text = c < fixed ? grid.Cells(c, int(r) + peerTitleRows) : data[r].value(c - fixed);
            grid.SetCells(c, int(r) + peerTitleRows, text);
            row << text;
        }
        peer.rows.push_back(row);
    }
    if (footer)
        grid.CalcFooter(-1);
    return peer;
}

// Every cell of the other grid against the rows expected there; its footer
// row last, summing the last column of the rows above.
QString checkPeer(const BetweenPeer& peer)
{
    TExStringGrid& grid = peer.grid();
    QStringList faults;
    const int expectedRows = peerTitleRows + int(peer.rows.size()) + (peer.footer ? 1 : 0);
    if (grid.RowCount() != expectedRows || grid.ColCount() != peer.width)
        faults << QStringLiteral("the other grid has %1 rows and %2 columns, expected %3 and %4")
                      .arg(grid.RowCount()).arg(grid.ColCount()).arg(expectedRows).arg(peer.width);
    for (size_t r = 0; r < peer.rows.size() && int(r) + peerTitleRows < grid.RowCount(); ++r)
        for (int c = 0; c < peer.width && c < grid.ColCount(); ++c)
            if (grid.Cells(c, int(r) + peerTitleRows) != peer.rows[r].value(c))
                faults << QStringLiteral("the other grid's cell (%1,%2) holds \"%3\", expected \"%4\"")
                              .arg(c).arg(int(r) + peerTitleRows).arg(grid.Cells(c, int(r) + peerTitleRows), peer.rows[r].value(c));
    if (peer.footer && faults.isEmpty()) {
        double sum = 0;
        for (const QStringList& row : peer.rows)
            sum += numberOf(row.value(peer.sumCol)).value_or(0);
        const int last = grid.RowCount() - 1;
        bool ok = false;
        const double shown = grid.Cells(peer.sumCol, last).toDouble(&ok);
        if (!ok || std::abs(shown - sum) > 0.006)
            faults << QStringLiteral("the other grid's footer sums \"%1\", its rows %2").arg(grid.Cells(peer.sumCol, last)).arg(sum);
        for (int c = 0; c < grid.ColCount(); ++c)
            if (c != peer.sumCol && !grid.Cells(c, last).isEmpty())
                faults << QStringLiteral("the other grid's footer row holds \"%1\" in column %2").arg(grid.Cells(c, last)).arg(c);
    }
    return faults.join(QLatin1Char('\n'));
}

// The rows landing in the other grid: written into its data columns from
// `at` (inserted there unless `overwrite`), labels of new rows empty; a
// text drop leaves a cell alone for an empty last field of its text.
void landInPeer(BetweenPeer& peer, const std::vector<QStringList>& texts, int at, bool overwrite, bool stream)
{
    for (size_t i = 0; i < texts.size(); ++i) {
        const int row = at + int(i);
        if (!overwrite)
            peer.rows.insert(peer.rows.begin() + row, QStringList());
        for (int j = 0; j < int(texts[i].size()); ++j) {
            const bool last = i + 1 == texts.size() && j + 1 == int(texts[i].size());
            if (!stream && !pasteWritesCell(texts[i][j], last, true))
                continue;
            const int col = peer.fixed + j;
            peer.width = std::max(peer.width, col + 1);
            QStringList& cells = peer.rows[size_t(row)];
            while (cells.size() <= col)
                cells << QString();
            cells[col] = texts[i][j];
        }
    }
    for (QStringList& cells : peer.rows)
        while (cells.size() < peer.width)
            cells << QString();
}

// The point a drop is made at: below the grid's last row (the footer row
// when one is shown), or the middle of a shown row's first data cell.
QPoint betweenDropPoint(TExStringGrid& grid, bool append, int col, int row)
{
    if (!append)
        return centre(grid, col, row);
    const TRect last = grid.CellRect(col, grid.RowCount() - 1);
    return QPoint((last.Left + last.Right) / 2, last.Bottom + 4);
}

void setBetweenSwitches(TExStringGrid& grid, int d, bool target)
{
    TDragDropSettings& s = *grid.DragDropSettings();
    s.SetOleEntireRows(d & BetweenEntireRows);
    s.SetOleAppendRows(d & BetweenAppend);
    s.SetOleInsertRows(!(target && (d & BetweenNoInsert)));
    s.SetOleRemoveRows(!(!target && (d & BetweenNoRemove)));
}

void clearBetweenSwitches(TExStringGrid& grid)
{
    TDragDropSettings& s = *grid.DragDropSettings();
    s.SetOleEntireRows(false);
    s.SetOleAppendRows(false);
}

// The grouping a DragBetween act asks for: this grid grouped by its second
// column, and sub-grouped by the one after it, for the drag alone.
Act betweenGroupAct() { return Act{ActKind::Group, 1, 0, 0, 0, QString()}; }

QString groupForBetween(int d, ModelGrid& mg, Model& model)
{
    if (!(d & (BetweenGrouped | BetweenSubGrouped)))
        return {};
    const QString failure = applyAct(betweenGroupAct(), mg, model);
    if (failure.isEmpty() && (d & BetweenSubGrouped))
        mg.grid->SubGroup(1);
    return failure;
}

// UnGroup gives every record its values back; the records stand in the
// order the groups gave them.
QString unGroupAfterBetween(ModelGrid& mg, Model& model, const QString& failure)
{
    if (!model.grouping.active)
        return failure;
    const QString unGrouped = applyAct(Act{ActKind::UnGroup, 0, 0, 0, 0, QString()}, mg, model);
    return failure.isEmpty() ? unGrouped : failure;
}

// The grid row of the shown record `shown`: header rows lie between them
// while grouped.
int betweenRow(TExStringGrid& grid, const Model& model, int shown)
{
    return model.grouping.active ? groupedRowOf(grid, model, shownRecordId(model, shown)) : shown + model.titleRows;
}

QString dragBetweenOutHere(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    showGrid(grid);
    const int d = act.d;
    const bool marked = d & BetweenMarked;
    const std::vector<int> shownFields = model.shownFields();
    std::vector<int> ids;
    for (int i = 0; i < (marked ? 2 : act.b); ++i)
        ids.push_back(shownRecordId(model, act.a + (marked ? 2 * i : i)));
    std::vector<QStringList> texts;
    for (int id : ids) {
        texts.emplace_back();
        for (int pos : shownFields)
            texts.back() << model.shownText(id, model.fields[size_t(pos)].id);
    }
    const int fixed = d & BetweenFixed ? 1 : 0;
    const int dataCols = int(shownFields.size()) - (d & BetweenNarrow ? 1 : 0);
    std::vector<QStringList> data;
    for (int r = 1; r <= 2; ++r) {
        data.emplace_back();
        for (int c = 0; c < dataCols; ++c)
            data.back() << (c + 1 == dataCols ? QString::number(7 * r) : QStringLiteral("p%1c%2").arg(r).arg(c));
    }
    BetweenPeer peer = betweenPeer(dataCols, data, fixed, d & BetweenFooter);
    TExStringGrid& target = peer.grid();
    const std::vector<QStringList> peerBefore = allCells(target);
    const bool append = d & BetweenAppend;
    const int first = betweenRow(grid, model, act.a);
    bool dropped = false;
    {
        DragSetup setup(grid, true, d & BetweenStream);
        DragSetup peerSetup(target, true, d & BetweenStream);
        setBetweenSwitches(grid, d, false);
        setBetweenSwitches(target, d, true);
        std::optional<MarkedRows> marks;
        if (marked)
            marks.emplace(grid, std::vector<int>{first, betweenRow(grid, model, act.a + 2)});
        else
            grid.SetSelection({0, first, grid.ColCount() - 1, first + act.b - 1});
        dropped = dragSelectionToPoint(grid, 0, first, target,
                                       [&] { return betweenDropPoint(target, append, fixed, peerTitleRows); });
        clearBetweenSwitches(grid);
        clearBetweenSwitches(target);
    }
    if (rowsLeaveInPart(model))
        return refusedInPart(dropped, target, peerBefore);
    if (!dropped)
        return QStringLiteral("the drop of the rows into the other grid was refused");
    const bool overwrite = !append && (d & BetweenNoInsert);
    landInPeer(peer, texts, append ? int(peer.rows.size()) : 0, overwrite, d & BetweenStream);
    QStringList faults{checkPeer(peer)};
    model.recordRemoval(ids);
    for (int id : ids)
        model.records.erase(model.records.begin() + model.recordPos(id));
    faults << undoInPeer(*peer.holder, act.c, peerBefore);
    faults.removeAll(QString());
    return faults.join(QLatin1Char('\n'));
}

QString dragBetweenOut(const Act& act, ModelGrid& mg, Model& model)
{
    const QString grouped = groupForBetween(act.d, mg, model);
    return unGroupAfterBetween(mg, model, grouped.isEmpty() ? dragBetweenOutHere(act, mg, model) : grouped);
}

// Whole rows of another grid with a value for every column of this grid
// land only where each value finds its own column: a grid grouped or with
// a column hidden shows fewer columns than the rows hold values and refuses
// them; nothing changes in either grid.
QString dragBetweenInHere(const Act& act, ModelGrid& mg, Model& model, const std::vector<int>& fields)
{
    TExStringGrid& grid = *mg.grid;
    showGrid(grid);
    const int d = act.d;
    std::vector<Record> arriving;
    std::vector<QStringList> data;
    for (int i = 0; i < act.a; ++i) {
        Record record{model.newRecordId(), {}, false, false};
        data.emplace_back();
        for (int field : fields) {
            const QString text = field == identityId ? QStringLiteral("#%1").arg(record.id)
                                                     : QString::number(record.id * 10 + field);
            record.setText(field, text);
            data.back() << text;
        }
        arriving.push_back(std::move(record));
    }
    // marked rows leave the row between them where it was
    const bool marked = d & BetweenMarked;
    if (marked) {
        QStringList stays;
        for (size_t j = 0; j < fields.size(); ++j)
            stays << (j + 1 == fields.size() ? QStringLiteral("5") : QStringLiteral("s%1").arg(j));
        data.insert(data.begin() + 1, stays);
    }
    const std::vector<int> carried = marked ? std::vector<int>{0, 2} : std::vector<int>{0, 1};
    const int fixed = d & BetweenFixed ? 1 : 0;
    BetweenPeer peer = betweenPeer(int(fields.size()), data, fixed, d & BetweenFooter);
    TExStringGrid& source = peer.grid();
    const std::vector<QStringList> peerBefore = allCells(source);
    const bool append = d & BetweenAppend;
    const int onto = append ? 0 : betweenRow(grid, model, act.b);
    bool dropped = false;
    {
        DragSetup setup(grid, true, d & BetweenStream);
        DragSetup peerSetup(source, true, d & BetweenStream);
        setBetweenSwitches(grid, d, true);
        setBetweenSwitches(source, d, false);
        // a user's press selects the rows' cells right of the labels
        std::optional<MarkedRows> marks;
        if (marked)
            marks.emplace(source, std::vector<int>{peerTitleRows, peerTitleRows + 2});
        else
            source.SetSelection({fixed, peerTitleRows, source.ColCount() - 1, act.a - 1 + peerTitleRows});
        dropped = dragSelectionToPoint(source, d & BetweenOnLabel ? 0 : fixed, peerTitleRows, grid,
                                       [&] { return betweenDropPoint(grid, append, 0, onto); });
        clearBetweenSwitches(grid);
        clearBetweenSwitches(source);
    }
    if (int(fields.size()) > int(model.shownFields().size()))
        return dropped ? QStringLiteral("rows with more values than the grid shows columns were dropped in")
                       : checkPeer(peer);
    if (refusedOnArrival(model, arriving))
        return dropped ? refusedWhole(true, true) : checkPeer(peer);
    if (!dropped)
        return QStringLiteral("the drop of the other grid's rows was refused");
    for (int i = int(arriving.size()) - 1; i >= 0; --i) {
        QStringList& row = peer.rows[size_t(carried[size_t(i)])];
        if (!(d & BetweenNoRemove))
            peer.rows.erase(peer.rows.begin() + carried[size_t(i)]);
        else
            for (int c = fixed; c < int(row.size()); ++c)
                row[c].clear();
    }
    std::vector<int> ids;
    for (size_t i = 0; i < arriving.size(); ++i) {
        ids.push_back(arriving[i].id);
        if (append)
            model.records.push_back(std::move(arriving[i]));
        else
            placeRecord(model, std::move(arriving[i]), act.b + int(i));
    }
    model.recordInsertion(ids);
    QStringList faults{checkPeer(peer)};
    faults << undoInPeer(*peer.holder, act.c, peerBefore);
    faults.removeAll(QString());
    return faults.join(QLatin1Char('\n'));
}

QString dragBetweenIn(const Act& act, ModelGrid& mg, Model& model)
{
    // the fields the other grid's rows bring: the shown ones, or with
    // BetweenWhole every one, in this grid's real order before grouping
    std::vector<int> fields;
    for (const Field& field : model.fields)
        if ((act.d & BetweenWhole) || !field.hidden)
            fields.push_back(field.id);
    const QString grouped = groupForBetween(act.d, mg, model);
    return unGroupAfterBetween(mg, model, grouped.isEmpty() ? dragBetweenInHere(act, mg, model, fields) : grouped);
}

QString dragBetween(const Act& act, ModelGrid& mg, Model& model)
{
    return act.d & BetweenIn ? dragBetweenIn(act, mg, model) : dragBetweenOut(act, mg, model);
}

bool dragBetweenFits(const Act& act, const Model& model)
{
    const int d = act.d;
    const int shown = int(model.shownRecords().size());
    const bool in = d & BetweenIn;
    if (d < 0 || d >= BetweenSwitches || act.c < 0 || act.c > 2 ||
        model.fields[size_t(model.fieldPos(identityId))].hidden)
        return false;
    // appending is a switch of whole rows; a label to press on needs a
    // fixed column in the grid the rows leave; a column taken by the fixed
    // one is of the grid they go to
    if (((d & BetweenAppend) && !(d & BetweenEntireRows)) || ((d & BetweenOnLabel) && !(in && (d & BetweenFixed))) ||
        ((d & BetweenNarrow) && (in || !(d & BetweenFixed) || model.shownFields().size() < 2)) ||
        ((d & (BetweenNoRemove)) && !in) || ((d & BetweenMarked) && in && act.a != 2))
        return false;
    // a grouping for the drag alone, of a grid that may be grouped; rows
    // of another grid dropped on it bring every field (what it refuses),
    // rows of fewer would take the group's value they land in
    const bool grouping = d & (BetweenGrouped | BetweenSubGrouped);
    if (grouping && (!fits(betweenGroupAct(), model) || model.fields.size() < 4 || (in && !(d & BetweenWhole))))
        return false;
    if (((d & BetweenWhole) && !in) || ((d & BetweenSubGrouped) && !(d & BetweenGrouped)))
        return false;
    if (in)
        // new records written over others are not followed here: rows
        // dropped in are inserted or appended
        return act.a >= 1 && act.a <= 2 && int(model.records.size()) + act.a <= recordCap &&
               (!(d & BetweenNoInsert) || (d & BetweenAppend)) && ((d & BetweenAppend) || (act.b >= 0 && act.b < shown));
    if (d & BetweenMarked)
        return act.a >= 0 && act.a + 2 < shown && shown >= 3 &&
               rowsFreeOfMerges(model, shownBlock(model, 0, act.a, 1, 1)) &&
               rowsFreeOfMerges(model, shownBlock(model, 0, act.a + 2, 1, 1));
    return act.b >= 1 && act.b <= 2 && act.b < shown && blockInside(model, 0, act.a, 1, act.b) &&
           rowsFreeOfMerges(model, shownBlock(model, 0, act.a, 1, act.b));
}

// A node's row heads its rows, contracted (hiding them) or open: a user who
// removes the contracted row by code sees the rows it hid again where they
// were; one who drags the node's row moves it with its rows, in their order,
// as a move of the row by code moves it, and it stays the node of its block,
// contracted or open as it was. Undo of the drag puts them all back where
// they were. Nothing stays hidden once no node holds it.
QString nodeRow(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    showGrid(grid);
    const std::vector<int> shown = model.shownRecords();
    // a removal takes a contracted node; a drag either kind
    const bool contracted = act.c % 3 == 0 || act.d % 2 == 0;
    grid.AddNode(grid.RealRowIndex(act.a + model.titleRows), act.b + 1);
    if (contracted)
        grid.ContractNode(grid.RealRowIndex(act.a + model.titleRows));
    QString failure;
    if (act.c % 3 == 0) {
        failure = applyAct(Act{ActKind::RemoveRows, act.a, 1, 0, 0, QString()}, mg, model);
    } else {
        std::vector<int> ids;
        for (int i = 0; i <= act.b; ++i)
            ids.push_back(model.records[size_t(shown[size_t(act.a + i)])].id);
        const bool stream = act.c % 3 == 2;
        // the drag shows the node's rows as it starts: the drop lands on the
        // rows as they then stand
        const int dropRow = act.d;
        bool dropped = false;
        {
            DragSetup setup(grid, true, stream);
            const std::vector<int> shownFields = model.shownFields();
            const int press = int(std::ranges::find(shownFields, model.fieldPos(identityId)) - shownFields.begin());
            grid.SetSelection({0, act.a + model.titleRows, grid.ColCount() - 1, act.a + model.titleRows});
            dropped = dragSelectionTo(grid, press, act.a + model.titleRows, press, dropRow + model.titleRows);
        }
        if (!dropped)
            failure = QStringLiteral("the drop of the node's row was refused");
        // the rows keep what they are: a step on them before stays playable
        model.recordMove(ids, model.followerOf(ids));
        model.rowSteps.back()->keepsRows = true;
        moveBefore(model, ids, act.d, stream);
        if (failure.isEmpty())
            failure = nodeKeptAfterDrag(grid, model, ids.front(), contracted, act.b + 1);
    }
    if (failure.isEmpty() && act.c >= 3)
        failure = applyAct(Act{ActKind::Undo, 0, 0, 0, 0, QString()}, mg, model);
    grid.RemoveAllNodes();
    return failure;
}

// A block dragged within its grid: the dropped cells hold the block, the
// dragged cells the drop did not cover are emptied.
QString dragBlock(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    showGrid(grid);
    const int cols = blockCols(act.c);
    const int rows = blockRows(act.c);
    const int toCol = act.a + act.d % 5 - 2;
    const int toRow = act.b + act.d / 5 % 5 - 2;
    const Block from = shownBlock(model, act.a, act.b, cols, rows);
    const Block to = shownBlock(model, toCol, toRow, cols, rows);
    const bool stream = act.c & 4;
    bool dropped = false;
    {
        DragSetup setup(grid, false, stream);
        grid.SetSelection({act.a, act.b + model.titleRows, act.a + cols - 1, act.b + rows - 1 + model.titleRows});
        dropped = dragSelectionTo(grid, act.a, act.b + model.titleRows, toCol, toRow + model.titleRows);
    }
    const auto texts = shownTexts(model, from);
    if (!dropped)
        return allEmpty(texts) && !stream ? QString() : QStringLiteral("the drop of the block was refused");
    // one undo step takes the whole move back: the paste and the emptying
    // of the dragged cells it did not cover
    std::vector<Change> step = pasteInto(model, to, texts, !stream);
    for (int r : from.records)
        for (int f : from.fields)
            if ((!std::count(to.records.begin(), to.records.end(), r) ||
                 !std::count(to.fields.begin(), to.fields.end(), f)) &&
                !model.record(r).text(f).isEmpty() && model.mayWrite(r, f)) {
                step.push_back({r, f, model.record(r).text(f), QString()});
                model.record(r).setText(f, QString());
            }
    model.recordStep(std::move(step));
    return {};
}

// A block dragged into another grid: it lands there, its cells here are
// emptied, one step in each grid.
QString dragBlockOut(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    showGrid(grid);
    const int cols = blockCols(act.c);
    const int rows = blockRows(act.c);
    const bool stream = act.c & 4;
    const Block from = shownBlock(model, act.a, act.b, cols, rows);
    const auto texts = shownTexts(model, from);
    std::unique_ptr<ModelGrid> peerHolder = peerGrid(peerBlockCols, peerBlockRows);
    TExStringGrid& peer = *peerHolder->grid;
    for (int r = 0; r < peerBlockRows; ++r)
        for (int c = 0; c < peerBlockCols; ++c)
            peer.SetCells(c, r + peerTitleRows, QStringLiteral("p%1%2").arg(r).arg(c));
    const std::vector<QStringList> peerBefore = allCells(peer);
    const int toCol = act.d % 3;
    const int toRow = act.d / 3 + peerTitleRows;
    bool dropped = false;
    {
        DragSetup setup(grid, false, stream);
        DragSetup peerSetup(peer, false, stream);
        grid.SetSelection({act.a, act.b + model.titleRows, act.a + cols - 1, act.b + rows - 1 + model.titleRows});
        dropped = dragSelectionTo(grid, act.a, act.b + model.titleRows, peer, toCol, toRow);
    }
    if (!dropped)
        return allEmpty(texts) && !stream ? QString()
                                          : QStringLiteral("the drop of the block into the other grid was refused");
    QStringList faults;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            const QString landed = peer.Cells(toCol + j, toRow + i);
            const QString& dragged = texts[size_t(i)][size_t(j)];
            if (!dragged.isEmpty() && landed != dragged)
                faults << QStringLiteral("the other grid's cell (%1,%2) holds \"%3\", dragged \"%4\"")
                              .arg(toCol + j).arg(toRow + i).arg(landed, dragged);
        }
    std::vector<Change> step;
    for (int r : from.records)
        for (int f : from.fields)
            if (!model.record(r).text(f).isEmpty() && model.mayWrite(r, f)) {
                step.push_back({r, f, model.record(r).text(f), QString()});
                model.record(r).setText(f, QString());
            }
    if (!step.empty())
        model.recordStep(std::move(step));
    faults << undoInPeer(*peerHolder, act.c / 8, peerBefore);
    faults.removeAll(QString());
    return faults.join(QLatin1Char('\n'));
}

// ---- drops onto a grid that takes only part of them ---------------------------------------------

// What the other grid refuses of a RefusingDrop.
enum class PeerRefusal { None, Column, ReadOnlyCell, EditingOff, NoRoom, DropHandler, Count };
// How the drop comes: this grid's block dragged as text, in the cell
// format, with rich text in drags; a web address or rich text another
// program drops.
enum class DropWay { Text, Stream, RichDrag, Url, RichOutside, Count };

constexpr int refusingPeerRefusedCol = 1;
constexpr int refusingPeerReadOnlyRow = peerTitleRows + 1;

DropWay dropWayOf(const Act& act) { return DropWay(act.c / 4); }
PeerRefusal refusalOf(const Act& act) { return PeerRefusal(act.d / 16); }

void refusePart(TExStringGrid& peer, PeerRefusal refusal)
{
    switch (refusal) {
    case PeerRefusal::Column:
        peer.OnCanEditCell = [](TObject*, int, int ACol, bool& CanEdit) {
            if (ACol == refusingPeerRefusedCol)
                CanEdit = false;
        };
        break;
    case PeerRefusal::ReadOnlyCell: peer.SetReadOnly(refusingPeerRefusedCol, refusingPeerReadOnlyRow, true); break;
    case PeerRefusal::EditingOff: peer.Navigation()->SetAllowClipboardAlways(false); break;
    case PeerRefusal::NoRoom:
        peer.Navigation()->SetAllowClipboardColGrow(false);
        peer.Navigation()->SetAllowClipboardRowGrow(false);
        break;
    case PeerRefusal::DropHandler:
        peer.OnOleDrop = [](TObject*, int, int, const QString&, bool& Allow) { Allow = false; };
        peer.OnOleDropURL = [](TObject*, int, int, const QString&, bool& Allow) { Allow = false; };
        break;
    case PeerRefusal::None:
    case PeerRefusal::Count: break;
    }
}

// A value the drop writes into the other grid's cell (col, row).
struct DroppedValue {
    int col;
    int row;
    QString text;
};

// Whether the other grid takes the value: a user's act writes a record's
// cell the edit check, its ReadOnly marks and the editing switch allow,
// into rows and columns it may grow for it; a cell showing the value
// already has it.
bool peerTakes(const DroppedValue& value, PeerRefusal refusal, DropWay way, const std::vector<QStringList>& before)
{
    // the program's drop handler is asked about text, rich text and web
    // addresses, never about a grid's cells
    if (refusal == PeerRefusal::DropHandler && way != DropWay::Stream)
        return false;
    const bool pastCols = value.col >= peerBlockCols;
    const bool pastRows = value.row >= peerTitleRows + peerBlockRows;
    if ((pastCols || pastRows) && refusal == PeerRefusal::NoRoom)
        return false;
    const QString there = pastCols || pastRows ? QString() : before[size_t(value.row)][value.col];
    if (there == value.text)
        return true;
    switch (refusal) {
    case PeerRefusal::Column: return value.col != refusingPeerRefusedCol;
    case PeerRefusal::ReadOnlyCell:
        return value.col != refusingPeerRefusedCol || value.row != refusingPeerReadOnlyRow;
    case PeerRefusal::EditingOff: return false;
    default: return true;
    }
}

// The drag of this grid's selection to the other grid's cell as a move,
// offering the rich text it gives.
bool dragWithRichText(TExStringGrid& grid, int pressCol, int pressRow, TExStringGrid& target, QPoint at)
{
    bool dropped = false;
    TGridDragRunner runner;
    runner.RunTextDragDrop = [&](TExStringGrid* from, const QString& text, const QString& rtf) {
        TSourceDataObject data(text, rtf, -1, from->OleDragCellStream());
        dropped = dropAt(target, &data, at);
        return dropped ? deMove : deNone;
    };
    grid.SetDragRunner(runner);
    const QPoint press = centre(grid, pressCol, pressRow);
    testsupport::SendMouse(grid.viewport(), press, {QEvent::MouseButtonPress});
    testsupport::SendMouse(grid.viewport(), press + QPoint(6, 0), {QEvent::MouseMove});
    testsupport::SendMouse(grid.viewport(), press + QPoint(6, 0), {QEvent::MouseButtonRelease});
    return dropped;
}

// Rich text in drags is one switch of every grid: on for the act only.
struct RichTextOn {
    explicit RichTextOn(bool On) { SetRtfDragDropEnabled(On); }
    ~RichTextOn() { SetRtfDragDropEnabled(false); }
};

// A block of this grid dragged, or a value of another program dropped, onto
// a grid that may refuse part of it: every value lands or none does; when
// none does the other grid is unchanged and this grid keeps the block;
// when all do, one Undo in the other grid gives it back as it was.
QString refusingDrop(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    showGrid(grid);
    const DropWay way = dropWayOf(act);
    const PeerRefusal refusal = refusalOf(act);
    const bool outside = way == DropWay::Url || way == DropWay::RichOutside;
    const int cols = blockCols(act.c);
    const int rows = blockRows(act.c);
    const bool stream = way == DropWay::Stream;
    std::unique_ptr<ModelGrid> peerHolder = peerGrid(peerBlockCols, peerBlockRows);
    TExStringGrid& peer = *peerHolder->grid;
    for (int r = 0; r < peerBlockRows; ++r)
        for (int c = 0; c < peerBlockCols; ++c)
            peer.SetCells(c, r + peerTitleRows, QStringLiteral("p%1%2").arg(r).arg(c));
    const std::vector<QStringList> peerBefore = allCells(peer);
    const int toCol = act.d % 4;
    const int toRow = act.d / 4 % 4 + peerTitleRows;
    std::vector<DroppedValue> values;
    Block from;
    bool dropped = false;
    {
        RichTextOn rich(way == DropWay::RichDrag || way == DropWay::RichOutside);
        DragSetup setup(grid, false, stream);
        DragSetup peerSetup(peer, false, stream);
        refusePart(peer, refusal);
        const QPoint at = centre(peer, toCol, toRow);
        if (outside) {
            const QString url = QStringLiteral("https://example.org/p");
            const QString rtf = QStringLiteral("{\\rtf1 pump}");
            values.push_back({toCol, toRow, way == DropWay::Url ? url : rtf});
            std::unique_ptr<QMimeData> data;
            if (way == DropWay::Url) {
                data = std::make_unique<QMimeData>();
                data->setUrls({QUrl(url)});
            } else {
                data = std::make_unique<TSourceDataObject>(QStringLiteral("pump"), rtf, -1, nullptr);
            }
            dropped = dropAt(peer, data.get(), at);
        } else {
            from = shownBlock(model, act.a, act.b, cols, rows);
            const auto texts = shownTexts(model, from);
            const bool oneCell = cols == 1 && rows == 1;
            for (int i = 0; i < rows; ++i)
                for (int j = 0; j < cols; ++j) {
                    const QString& text = texts[size_t(i)][size_t(j)];
                    const bool last = i + 1 == rows && j + 1 == cols;
                    // the one cell dragged with rich text lands as its rich
                    // text, read back in the code page rich text travels in
                    if (way == DropWay::RichDrag && oneCell)
                        values.push_back({toCol, toRow, StringFromAnsi(AnsiFromString(text))});
                    else if (stream || pasteWritesCell(text, last, true))
                        values.push_back({toCol + j, toRow + i, text});
                }
            // one empty cell dragged as text offers nothing to drop
            if (!stream && oneCell && texts[0][0].isEmpty())
                values.clear();
            grid.SetSelection({act.a, act.b + model.titleRows, act.a + cols - 1, act.b + rows - 1 + model.titleRows});
            dropped = dragWithRichText(grid, act.a, act.b + model.titleRows, peer, at);
        }
    }
    const bool lands = !values.empty() && std::ranges::all_of(values, [&](const DroppedValue& v) {
        return peerTakes(v, refusal, way, peerBefore);
    });
    if (!lands) {
        if (dropped)
            return QStringLiteral("a drop the other grid could not take whole was taken");
        return allCells(peer) == peerBefore ? QString()
                                            : QStringLiteral("the other grid changed although it refused the drop: [%1]")
                                                  .arg(cellsText(allCells(peer)));
    }
    if (!dropped)
        return QStringLiteral("a drop the other grid could take whole was refused");
    QStringList faults;
    for (const DroppedValue& v : values)
        if (peer.Cells(v.col, v.row) != v.text)
            faults << QStringLiteral("the other grid's cell (%1,%2) holds \"%3\", dropped \"%4\"")
                          .arg(v.col).arg(v.row).arg(peer.Cells(v.col, v.row), v.text);
    if (!outside) {
        std::vector<Change> step;
        for (int r : from.records)
            for (int f : from.fields)
                if (!model.record(r).text(f).isEmpty() && model.mayWrite(r, f)) {
                    step.push_back({r, f, model.record(r).text(f), QString()});
                    model.record(r).setText(f, QString());
                }
        if (!step.empty())
            model.recordStep(std::move(step));
    }
    faults << undoInPeer(*peerHolder, 1, peerBefore);
    faults.removeAll(QString());
    return faults.join(QLatin1Char('\n'));
}

QString highlight(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    Act between;
    const int shown = int(model.shownRecords().size());
    const int fields = int(model.fields.size());
    switch (HighlightBetween(act.c)) {
    case HighlightBetween::HideRow:
        between.kind = ActKind::HideRow;
        between.a = shown > 0 ? model.shownRecords()[size_t(act.d % shown)] : 0;
        break;
    case HighlightBetween::FilterOn:
        between.kind = ActKind::FilterOn;
        between.a = shown > 0 ? act.d % shown : 0;
        break;
    case HighlightBetween::UnHideRowsAll:
        between.kind = ActKind::UnHideRowsAll;
        break;
    case HighlightBetween::FilterOff:
        between.kind = ActKind::FilterOff;
        break;
    case HighlightBetween::Sort:
        between.kind = ActKind::Sort;
        between.a = act.d % fields;
        break;
    case HighlightBetween::SetCell:
        between.kind = ActKind::SetCell;
        between.a = act.d % fields;
        between.b = shown > 0 ? act.d / 8 % shown : 0;
        between.text = QStringLiteral("pump w");
        break;
    case HighlightBetween::Count:
        break;
    }
    grid.HilightInGrid(false, act.b != 0, searchTexts()[act.a]);
    QString failure;
    if (fits(between, model))
        failure = applyAct(between, mg, model);
    grid.UnHilightInGrid(false);
    if (!failure.isEmpty())
        return QStringLiteral("while highlighted, %1: %2").arg(between.describe(), failure);
    return {};
}

// A block copied in the cell format brings what each cell shows, and a range
// it holds whole is merged again over the same shown cells where it lands,
// showing the range's text even where that stands in a hidden column (the
// range begins there): its first shown cell takes that text, its other cells
// keep their own texts under the range.
int firstIn(const std::vector<int>& order, const std::set<int>& ids)
{
    const auto found = std::ranges::find_if(order, [&](int id) { return ids.count(id) > 0; });
    return found == order.end() ? -1 : *found;
}

std::vector<std::vector<QString>> cellFormatTexts(const Model& model, const Block& block)
{
    std::vector<std::vector<QString>> texts;
    for (int r : block.records) {
        texts.emplace_back();
        for (int f : block.fields) {
            const Merge* merge = model.mergeOf(r, f);
            const bool first =
                !merge || (firstIn(block.records, merge->records) == r && firstIn(block.fields, merge->fields) == f);
            texts.back().push_back(first ? model.shownText(r, f) : model.record(r).text(f));
        }
    }
    return texts;
}

std::vector<Merge> carriedRanges(const Model& model, const Block& from, const Block& to)
{
    std::vector<Merge> carried;
    for (const Merge& merge : model.merges) {
        Merge moved;
        for (size_t i = 0; i < from.records.size(); ++i)
            if (merge.records.count(from.records[i]))
                moved.records.insert(to.records[i]);
        for (size_t j = 0; j < from.fields.size(); ++j)
            if (merge.fields.count(from.fields[j]))
                moved.fields.insert(to.fields[j]);
        if (!moved.records.empty() && !moved.fields.empty() && moved.records.size() * moved.fields.size() > 1)
            carried.push_back(moved);
    }
    return carried;
}

QString copyPaste(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    int cols = blockCols(act.c);
    int rows = blockRows(act.c);
    const bool cut = act.c & 8;
    int toCol = act.d % 8;
    int toRow = act.d / 8;
    pasteCorner(model, toCol, toRow);
    int col = act.a;
    int row = act.b;
    expandToMerges(model, col, row, cols, rows);
    const Block from = shownBlock(model, col, row, cols, rows);
    const Block to = shownBlock(model, toCol, toRow, cols, rows);
    const bool cellFormat = act.c & 4;
    const auto texts = cellFormat ? cellFormatTexts(model, from) : shownTexts(model, from);
    const std::vector<Merge> carried = cellFormat ? carriedRanges(model, from, to) : std::vector<Merge>{};
    const bool fmt = grid.Navigation()->AllowFmtClipboard();
    grid.Navigation()->SetAllowFmtClipboard(cellFormat);
    // the block as the user marks it: the copy widens it to whole ranges
    grid.SetSelection({act.a, act.b + model.titleRows, act.a + blockCols(act.c) - 1, act.b + blockRows(act.c) - 1 + model.titleRows});
    if (cut)
        grid.CutSelectionToClipboard();
    else
        grid.CopySelectionToClipboard();
    // the cell the user clicks: the paste widens it to its range
    grid.SetSelection({act.d % 8, act.d / 8 + model.titleRows, act.d % 8, act.d / 8 + model.titleRows});
    grid.PasteSelectionFromClipboard();
    grid.Navigation()->SetAllowFmtClipboard(fmt);
    if (cut) {
        std::vector<Change> step;
        for (int r : from.records)
            for (int f : from.fields) {
                if (!model.mayWrite(r, f))
                    continue;
                step.push_back({r, f, model.record(r).text(f), QString()});
                model.record(r).setText(f, QString());
            }
        model.recordStep(std::move(step));
    }
    // cells in the cell format bring their own properties: the ranges they
    // land on are split first
    if (cellFormat)
        for (int r : to.records)
            for (int f : to.fields)
                std::erase_if(model.merges, [&](const Merge& m) { return m.records.count(r) && m.fields.count(f); });
    model.recordStep(pasteInto(model, to, texts, !cellFormat && rows == 1));
    model.merges.insert(model.merges.end(), carried.begin(), carried.end());
    return {};
}

// A whole grid copied (its title rows, records and footer rows) and pasted
// whole here, or this grid's own whole copy pasted back. The user expects
// the copy's records alone to land, on the records from the first one, and
// this grid's title row and footer to keep their texts: the copy's title
// and footer lines are no records, however many it has. The other grid
// holds the identities of the records its rows land on, and its own texts
// in the other columns.
QString wholePaste(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    const bool cellFormat = act.d & 1;
    const int cols = int(model.shownFields().size());
    const int records = act.c == 0 ? int(model.shownRecords().size()) : act.c;
    const Block to = shownBlock(model, 0, 0, cols, records);
    std::vector<std::vector<QString>> texts;
    TExStringGrid peer;
    TExStringGrid* copied = &grid;
    if (act.c == 0) {
        texts = shownTexts(model, to);
    } else {
        const int titles = 1 + act.a % 2;
        const int footers = act.a / 2 % 3;
        peer.SetColCount(cols);
        peer.SetRowCount(titles + records + footers);
        peer.SetFixedCols(0);
        peer.SetFixedRows(titles);
        peer.SetFixedFooters(footers);
        for (int c = 0; c < cols; ++c) {
            for (int k = 0; k < titles; ++k)
                peer.SetCells(c, k, QStringLiteral("T%1.%2").arg(k).arg(c));
            for (int k = 0; k < footers; ++k)
                peer.SetCells(c, titles + records + k, QStringLiteral("F%1.%2").arg(k).arg(c));
        }
        for (int i = 0; i < records; ++i) {
            texts.emplace_back();
            for (int c = 0; c < cols; ++c) {
                const int field = to.fields[size_t(c)];
                texts.back().push_back(field == identityId ? model.shownText(to.records[size_t(i)], field)
                                                           : QStringLiteral("w%1.%2").arg(i).arg(c));
                peer.SetCells(c, titles + i, texts.back().back());
            }
        }
        copied = &peer;
    }
    const bool fmt = grid.Navigation()->AllowFmtClipboard();
    const bool smart = grid.Navigation()->AllowSmartClipboard();
    copied->Navigation()->SetAllowFmtClipboard(cellFormat);
    copied->CopyToClipBoard();
    grid.Navigation()->SetAllowFmtClipboard(cellFormat);
    grid.Navigation()->SetAllowSmartClipboard(act.b == 2);
    if (act.b == 0) {
        grid.PasteFromClipboard();
    } else {
        grid.SetSelection({0, model.titleRows, 0, model.titleRows});
        grid.PasteSelectionFromClipboard();
    }
    grid.Navigation()->SetAllowFmtClipboard(fmt);
    grid.Navigation()->SetAllowSmartClipboard(smart);
    model.recordStep(pasteInto(model, to, texts, false));
    return {};
}

// Every shown cell holding the text has it replaced, in any case; a merged
// range once, in its base.
QString replace(const Act& act, ModelGrid& mg, Model& model)
{
    const QString& from = searchTexts()[act.a];
    const QString& to = replacements()[act.b];
    // the options: matching case, and the title and footer rows walked too,
    // which are no records and keep their texts
    TFindParams params;
    if (act.c & 1)
        params.Include(fnMatchCase);
    if (act.c & 2)
        params.Include(fnIncludeFixed);
    const Qt::CaseSensitivity cs = act.c & 1 ? Qt::CaseSensitive : Qt::CaseInsensitive;
    mg.grid->Replace(from, to, params);
    // Replace writes its cells as code does, so the footer is the caller's.
    mg.grid->CalcFooter(-1);
    std::set<std::pair<int, int>> done;
    std::vector<Change> step;
    for (int pos : model.shownRecords())
        for (int f : model.shownFields()) {
            const auto base = model.baseOf(model.records[size_t(pos)].id, model.fields[size_t(f)].id);
            if (!done.insert(base).second || !model.mayWrite(base.first, base.second))
                continue;
            Record& record = model.record(base.first);
            const QString before = record.text(base.second);
            const QString after = QString(before).replace(from, to, cs);
            if (after == before)
                continue;
            step.push_back({base.first, base.second, before, after});
            record.setText(base.second, after);
        }
    // the cells it writes are one step of the history
    if (!step.empty())
        model.recordStep(std::move(step));
    return {};
}

// Whether no cell of the block's records lies in a merged range.
bool rowsFreeOfMerges(const Model& model, const Block& rows)
{
    for (int r : rows.records)
        for (const Field& field : model.fields)
            if (model.mergeOf(r, field.id))
                return false;
    return true;
}

// Marked rows or columns cut with Ctrl+X. The user expects the cut to take
// exactly what it puts on the clipboard: as text, every shown cell of the
// marked rows (or every record's cell of the marked columns, never the
// header); in the cell format, which carries one rectangle, the selection
// alone (the current cell). Every other cell keeps its text, and Undo gives
// the cut cells back in one step.
QString cutMarked(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    const bool cellFormat = act.c & 1;
    const bool columns = act.c & 2;
    const int second = act.a + 1 + act.b;
    std::vector<std::pair<int, int>> emptied; // record, field
    const std::vector<int> shownRecords = model.shownRecords();
    const std::vector<int> shownFields = model.shownFields();
    const int currentCol = columns ? act.a : act.d;
    const int currentRow = columns ? act.d : act.a;
    if (cellFormat) {
        emptied.emplace_back(shownRecordId(model, currentRow), shownFieldId(model, currentCol));
    } else if (columns) {
        for (size_t r = 0; r < shownRecords.size(); ++r)
            for (int c : {act.a, second})
                emptied.emplace_back(shownRecordId(model, int(r)), shownFieldId(model, c));
    } else {
        for (int r : {act.a, second})
            for (size_t c = 0; c < shownFields.size(); ++c)
                emptied.emplace_back(shownRecordId(model, r), shownFieldId(model, int(c)));
    }
    const bool fmt = grid.Navigation()->AllowFmtClipboard();
    grid.Navigation()->SetAllowFmtClipboard(cellFormat);
    if (columns) {
        grid.MouseActions()->SetDisjunctColSelect(true);
        grid.SetSelection({currentCol, currentRow + model.titleRows, currentCol, currentRow + model.titleRows});
        grid.ClearColSelect();
        grid.SetColSelect(act.a, true);
        grid.SetColSelect(second, true);
        grid.CutSelectionToClipboard();
        grid.ClearColSelect();
        grid.MouseActions()->SetDisjunctColSelect(false);
    } else {
        MarkedRows marked(grid, {act.a + model.titleRows, second + model.titleRows});
        grid.SetSelection({currentCol, currentRow + model.titleRows, currentCol, currentRow + model.titleRows});
        grid.CutSelectionToClipboard();
    }
    grid.Navigation()->SetAllowFmtClipboard(fmt);
    // the clipboard holds every cell the cut emptied; marked columns are
    // copied over the rows a save writes, the title row and the footer rows
    // of texts too when the grid saves its fixed cells, which the cut leaves
    const int titles =
        columns && !cellFormat && grid.SaveFixedCells() ? (model.titleRows + int(model.footerTitles.size())) * 2 : 0;
    QList<QStringList> lines = SplitClipboardText(platform::ClipboardText());
    if (lines.size() > 1 && lines.last() == QStringList{QString()})
        lines.removeLast();
    qsizetype copied = 0;
    for (const QStringList& line : lines)
        copied += line.size();
    if (copied != qsizetype(emptied.size()) + titles)
        return QStringLiteral("the clipboard holds %1 cells, the cut emptied %2").arg(copied).arg(emptied.size());
    std::vector<Change> step;
    for (const auto& [r, f] : emptied) {
        if (!model.mayWrite(r, f))
            continue;
        step.push_back({r, f, model.record(r).text(f), QString()});
        model.record(r).setText(f, QString());
    }
    model.recordStep(std::move(step));
    return {};
}

// The smart paste's selections, each with the identity column open to
// edits or refused by the edit check.
constexpr int smartSelections = 8 * 16 * 9;
bool smartOverReadOnly(const Act& act) { return act.d >= smartSelections; }

// A block copied and pasted with the smart clipboard into a selection of
// several rows and columns. The user expects the selection filled by whole
// repetitions of the block, cut at the selection's edges, and nothing
// outside it changed; a copied text ending with a line break has no further
// line. Copied as text, a block of one row ends without a line break, so
// its empty last field is written nowhere. A cell the edit check refuses
// keeps its text, in either format. Undo takes the paste back in one step.
QString smartPaste(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    const bool readOnly = smartOverReadOnly(act);
    const int identityCol = model.fieldPos(identityId);
    const auto check = std::exchange(grid.OnCanEditCell, readOnly ? TCanEditCellEvent([identityCol, own = grid.OnCanEditCell](TObject* Sender, int ARow, int ACol, bool& CanEdit) {
        if (own)
            own(Sender, ARow, ACol, CanEdit);
        CanEdit = CanEdit && ACol != identityCol;
    }) : grid.OnCanEditCell);
    const auto restore = qScopeGuard([&grid, &check] { grid.OnCanEditCell = check; });
    const int cols = blockCols(act.c);
    const int rows = blockRows(act.c);
    const bool cellFormat = act.c & 4;
    const Block from = shownBlock(model, act.a, act.b, cols, rows);
    const int selCol = act.d % 8, selRow = act.d / 8 % 16;
    const int selCols = 2 + act.d / 128 % 3, selRows = 2 + act.d / 384 % 3;
    const Block to = shownBlock(model, selCol, selRow, selCols, selRows);
    const auto texts = cellFormat ? cellFormatTexts(model, from) : shownTexts(model, from);
    const bool fmt = grid.Navigation()->AllowFmtClipboard();
    grid.Navigation()->SetAllowFmtClipboard(cellFormat);
    grid.Navigation()->SetAllowSmartClipboard(true);
    grid.SetSelection({act.a, act.b + model.titleRows, act.a + cols - 1, act.b + rows - 1 + model.titleRows});
    grid.CopySelectionToClipboard();
    grid.SetSelection({selCol, selRow + model.titleRows, selCol + selCols - 1, selRow + selRows - 1 + model.titleRows});
    grid.PasteSelectionFromClipboard();
    grid.Navigation()->SetAllowSmartClipboard(false);
    grid.Navigation()->SetAllowFmtClipboard(fmt);
    std::vector<Change> step;
    for (int i = 0; i < selRows; ++i)
        for (int j = 0; j < selCols; ++j) {
            const QString& text = texts[size_t(i % rows)][size_t(j % cols)];
            if (!cellFormat && rows == 1 && j % cols == cols - 1 && text.isEmpty())
                continue;
            const int r = to.records[size_t(i)];
            const int f = to.fields[size_t(j)];
            if ((readOnly && f == identityId) || !model.mayWrite(r, f))
                continue;
            step.push_back({r, f, model.record(r).text(f), text});
            model.record(r).setText(f, text);
        }
    model.recordStep(std::move(step));
    return {};
}

// The selection an InsertPaste pastes into: the one cell, or when smart a
// block of cells.
struct PasteSelection {
    int col, row, cols, rows;
};
PasteSelection insertPasteSelection(const Act& act)
{
    const bool smart = act.c & 8;
    return {act.d % 8, act.d / 8 % 16, smart ? 2 + act.d / 128 % 3 : 1, smart ? 2 + act.d / 384 % 3 : 1};
}

// The selection as the paste takes it: grown first by the merged ranges at
// its corners (expandToMerges), so that the rows open before a range's
// first row, never inside it, and a smart paste opens and fills as many
// rows and columns as the grown selection covers.
PasteSelection grownPasteSelection(const Model& model, const Act& act)
{
    PasteSelection sel = insertPasteSelection(act);
    expandToMerges(model, sel.col, sel.row, sel.cols, sel.rows);
    return sel;
}

// A block copied from the grid and pasted with paInsert. The user expects
// the paste to open new rows at the selection's top record, before it, and
// every record there to move down as it was. A plain paste opens one row per
// line of the block, the block's texts in the selected column and those to
// its right, the other fields of the new rows empty. A smart paste into a
// selection of several cells opens as many rows as the selection is high and
// fills the selection's columns of them by whole repetitions of the block,
// cut at the selection's edges; no other cell gets a text. A selection
// whose corner lies in a merged range takes in the whole range first, as
// every paste does: its rows open before the range and, when smart, as many
// as the grown selection is high. The new rows with
// their texts are one step: Undo takes them out, Redo brings them back. The
// caller then names each new record in its identity column (by code, no
// step of the history).
QString insertPaste(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    const int cols = blockCols(act.c), rows = blockRows(act.c);
    const bool cellFormat = act.c & 4, smart = act.c & 8;
    const PasteSelection chosen = insertPasteSelection(act);
    const PasteSelection sel = grownPasteSelection(model, act);
    const Block from = shownBlock(model, act.a, act.b, cols, rows);
    const auto texts = cellFormat ? cellFormatTexts(model, from) : shownTexts(model, from);
    const int opened = smart ? sel.rows : rows;
    const std::vector<int> fields = shownBlock(model, sel.col, sel.row, smart ? sel.cols : cols, 1).fields;
    TNavigation& nav = *grid.Navigation();
    const bool fmt = nav.AllowFmtClipboard();
    nav.SetAllowFmtClipboard(cellFormat);
    nav.SetAllowSmartClipboard(smart);
    nav.SetClipboardPasteAction(paInsert);
    grid.SetSelection({act.a, act.b + model.titleRows, act.a + cols - 1, act.b + rows - 1 + model.titleRows});
    grid.CopySelectionToClipboard();
    grid.SetSelection({chosen.col, chosen.row + model.titleRows, chosen.col + chosen.cols - 1,
                       chosen.row + chosen.rows - 1 + model.titleRows});
    grid.PasteSelectionFromClipboard();
    nav.SetClipboardPasteAction(paReplace);
    nav.SetAllowSmartClipboard(false);
    nav.SetAllowFmtClipboard(fmt);
    std::vector<int> ids;
    for (int i = 0; i < opened; ++i) {
        Record record{model.newRecordId(), {}, false, false};
        for (size_t j = 0; j < fields.size(); ++j)
            record.setText(fields[j], landedText(model, fields[j], texts[size_t(i % rows)][j % size_t(cols)]));
        ids.push_back(record.id);
        placeRecord(model, std::move(record), sel.row + i);
    }
    model.recordInsertion(ids);
    for (const int id : ids) {
        const int row = shownRowOf(model, id);
        if (row < 0)
            return QStringLiteral("a record the paste opened is not shown");
        grid.SetCells(model.fieldPos(identityId), row + model.titleRows, QStringLiteral("#%1").arg(id));
        model.record(id).setText(identityId, QStringLiteral("#%1").arg(id));
    }
    grid.CalcFooter(-1);
    return {};
}

bool insertPasteFits(const Act& act, const Model& model)
{
    const int cols = blockCols(act.c), rows = blockRows(act.c);
    const bool smart = act.c & 8;
    if (act.c < 0 || act.c >= 16 || act.d < 0 || act.d >= 8 * 16 * 9 || model.grouping.active ||
        !blockInside(model, act.a, act.b, cols, rows))
        return false;
    if (const PasteSelection chosen = insertPasteSelection(act);
        !blockInside(model, chosen.col, chosen.row, chosen.cols, chosen.rows))
        return false;
    const PasteSelection sel = grownPasteSelection(model, act);
    const int width = smart ? sel.cols : cols;
    // the selection, and a plain paste's columns, inside the grid: a paste
    // reaching past the last column would add columns
    if (!blockInside(model, sel.col, sel.row, width, sel.rows) ||
        int(model.records.size()) + (smart ? sel.rows : rows) > recordCap)
        return false;
    const Block from = shownBlock(model, act.a, act.b, cols, rows);
    return !holdsIdentity(from) && !holdsIdentity(shownBlock(model, sel.col, sel.row, width, 1)) && mergeFree(model, from);
}

} // namespace

bool pasteWritesCell(const QString& text, bool lastOfText, bool endsWithoutBreak)
{
    return !(endsWithoutBreak && lastOfText && text.isEmpty());
}

bool dragWholeRows(TExStringGrid& grid, int press, int first, int rows, int to, bool stream)
{
    showGrid(grid);
    DragSetup setup(grid, true, stream);
    grid.SetSelection({0, first, grid.ColCount() - 1, first + rows - 1});
    return dragSelectionTo(grid, press, first, press, to);
}

void dragHeader(TExStringGrid& grid, int from, int to)
{
    showGrid(grid);
    const TGridOptions options = grid.Options();
    grid.SetOptions(options | goColMoving);
    const QPoint pressed = centre(grid, from, 0);
    const QPoint dropped = centre(grid, to, 0);
    testsupport::SendMouse(grid.viewport(), pressed, {QEvent::MouseButtonPress});
    testsupport::SendMouse(grid.viewport(), dropped, {QEvent::MouseMove});
    testsupport::SendMouse(grid.viewport(), dropped, {QEvent::MouseButtonRelease});
    QApplication::processEvents();
    grid.SetOptions(options);
}

bool dragMarkedRows(TExStringGrid& grid, int press, const std::vector<int>& marked, int to, bool stream)
{
    showGrid(grid);
    DragSetup setup(grid, true, stream);
    MarkedRows marks(grid, marked);
    return dragSelectionTo(grid, press, marked.front(), press, to);
}

Act transferAct(TransferKind kind, int a, int b, int c, int d)
{
    Act act{ActKind::Transfer, a, b, c, d, QString()};
    act.transfer = int(kind);
    return act;
}

QString describeTransfer(const Act& act)
{
    return QStringLiteral("%1(%2,%3,%4,%5)")
        .arg(QLatin1String(kindName(kindOf(act))))
        .arg(act.a)
        .arg(act.b)
        .arg(act.c)
        .arg(act.d);
}

bool drawTransferAct(Act& act, ByteSource& source, const Model& model)
{
    const int shown = int(model.shownRecords().size());
    const int shownCols = int(model.shownFields().size());
    act.kind = ActKind::Transfer;
    // the kinds before DragBetween, which drawBetweenAct draws: the inputs
    // kept for the fuzz target go on playing the acts they were found with
    act.transfer = source.pick(int(TransferKind::DragBetween));
    switch (kindOf(act)) {
    case TransferKind::DragRows:
        act.a = source.pick(shown);
        act.b = source.between(1, 2);
        act.c = source.pick(shown);
        act.d = source.pick(2);
        break;
    case TransferKind::DragBlock:
        act.a = source.pick(shownCols);
        act.b = source.pick(shown);
        act.c = source.pick(8);
        act.d = source.pick(25);
        break;
    case TransferKind::Highlight:
        act.a = source.pick(int(searchTexts().size()));
        act.b = source.pick(2);
        act.c = source.pick(int(HighlightBetween::Count));
        act.d = source.pick(64);
        break;
    case TransferKind::CopyPaste:
        act.a = source.pick(shownCols);
        act.b = source.pick(shown);
        act.c = source.pick(16);
        act.d = source.pick(shownCols) + 8 * source.pick(shown);
        break;
    case TransferKind::Replace:
        act.a = source.pick(int(searchTexts().size()));
        act.b = source.pick(int(replacements().size()));
        act.c = source.pick(4);
        break;
    case TransferKind::DragRowsOut:
        act.a = source.pick(shown);
        act.b = source.between(1, 2);
        act.c = source.pick(3);
        act.d = source.pick(4);
        break;
    case TransferKind::DragRowsIn:
        act.a = source.between(1, 2);
        act.b = source.pick(shown);
        act.c = source.pick(3);
        act.d = source.pick(4);
        break;
    case TransferKind::DragBlockOut:
        act.a = source.pick(shownCols);
        act.b = source.pick(shown);
        act.c = source.pick(24);
        act.d = source.pick(9);
        break;
    case TransferKind::DragMarked:
        act.a = source.pick(shown);
        act.b = source.pick(3);
        act.d = source.pick(8);
        act.c = source.pick(act.d & 2 ? 3 : shown);
        break;
    case TransferKind::NodeRow:
        act.a = source.pick(shown);
        act.b = source.between(1, 2);
        act.c = source.pick(6);
        act.d = source.pick(shown);
        break;
    case TransferKind::DropAppend:
        act.a = source.between(1, 2);
        act.c = source.pick(3);
        act.d = source.pick(4);
        break;
    case TransferKind::CutMarked:
        act.c = source.pick(4);
        act.a = source.pick(act.c & 2 ? shownCols : shown);
        act.b = source.pick(3);
        act.d = source.pick(act.c & 2 ? shown : shownCols);
        break;
    case TransferKind::SmartPaste:
        act.a = source.pick(shownCols);
        act.b = source.pick(shown);
        act.c = source.pick(8);
        act.d = source.pick(2 * smartSelections);
        break;
    case TransferKind::DragBetween:
        return drawBetweenAct(act, source, model);
    case TransferKind::InsertPaste:
        return drawPasteAct(act, source, model);
    case TransferKind::WholePaste:
        return drawWholePasteAct(act, source, model);
    case TransferKind::RefusingDrop:
        return drawRefusingDropAct(act, source, model);
    case TransferKind::Count:
        return false;
    }
    return transferActFits(act, model);
}

bool drawBetweenAct(Act& act, ByteSource& source, const Model& model)
{
    const int shown = int(model.shownRecords().size());
    act.kind = ActKind::Transfer;
    act.transfer = int(TransferKind::DragBetween);
    act.d = source.pick(BetweenSwitches);
    act.a = act.d & BetweenIn ? source.between(1, 2) : source.pick(shown);
    act.b = act.d & BetweenIn ? source.pick(shown) : source.between(1, 2);
    act.c = source.pick(3);
    return transferActFits(act, model);
}

bool drawPasteAct(Act& act, ByteSource& source, const Model& model)
{
    act.kind = ActKind::Transfer;
    act.transfer = int(TransferKind::InsertPaste);
    act.a = source.pick(int(model.shownFields().size()));
    act.b = source.pick(int(model.shownRecords().size()));
    act.c = source.pick(16);
    act.d = source.pick(8 * 16 * 9);
    return transferActFits(act, model);
}

bool drawWholePasteAct(Act& act, ByteSource& source, const Model& model)
{
    act.kind = ActKind::Transfer;
    act.transfer = int(TransferKind::WholePaste);
    act.a = source.pick(6);
    act.b = source.pick(3);
    act.c = source.pick(std::min(int(model.shownRecords().size()), 3) + 1);
    act.d = source.pick(2);
    return transferActFits(act, model);
}

bool drawRefusingDropAct(Act& act, ByteSource& source, const Model& model)
{
    act.kind = ActKind::Transfer;
    act.transfer = int(TransferKind::RefusingDrop);
    act.a = source.pick(std::max(int(model.shownFields().size()), 1));
    act.b = source.pick(std::max(int(model.shownRecords().size()), 1));
    act.c = source.pick(4 * int(DropWay::Count));
    act.d = source.pick(16 * int(PeerRefusal::Count));
    return transferActFits(act, model);
}

bool transferActFits(const Act& act, const Model& model)
{
    const int shown = int(model.shownRecords().size());
    const auto in = [](int v, int count) { return v >= 0 && v < count; };
    switch (kindOf(act)) {
    case TransferKind::DragRows: {
        // whole rows carry the identities along, and their covered cells'
        // own texts; the cell stream carries ranges, of which only whole
        // ones are dragged here
        if (act.b < 1 || act.b > 2 || !blockInside(model, 0, act.a, 1, act.b) || !in(act.c, shown) ||
            act.b >= shown || model.fields[size_t(model.fieldPos(identityId))].hidden)
            return false;
        const Block dragged = shownBlock(model, 0, act.a, 1, act.b);
        return !(act.d & 1) || std::ranges::all_of(model.merges, [&](const Merge& merge) {
                   return rangeWithin(merge, dragged.records) ||
                          std::ranges::none_of(dragged.records, [&](int id) { return merge.records.count(id) > 0; });
               });
    }
    case TransferKind::DragBlock:
    case TransferKind::CopyPaste: {
        const bool drag = kindOf(act) == TransferKind::DragBlock;
        int cols = blockCols(act.c);
        int rows = blockRows(act.c);
        int toCol = drag ? act.a + act.d % 5 - 2 : act.d % 8;
        int toRow = drag ? act.b + act.d / 5 % 5 - 2 : act.d / 8;
        if (!drag && blockInside(model, toCol, toRow, 1, 1))
            pasteCorner(model, toCol, toRow);
        if (act.c < 0 || act.c >= (drag ? 8 : 16) || act.d < 0 || (drag && act.d >= 25) ||
            (drag && toCol == act.a && toRow == act.b) || !blockInside(model, act.a, act.b, cols, rows))
            return false;
        int col = act.a;
        int row = act.b;
        if (!drag)
            expandToMerges(model, col, row, cols, rows);
        if (!blockInside(model, toCol, toRow, cols, rows))
            return false;
        const Block from = shownBlock(model, col, row, cols, rows);
        const Block to = shownBlock(model, toCol, toRow, cols, rows);
        if (holdsIdentity(from) || holdsIdentity(to))
            return false;
        // a drag or a cut empties its cells, which a range would keep; a
        // copy in the cell format carries the ranges it holds whole
        const bool carriesRanges = !drag && (act.c & 12) == 4 && rangesWithin(model, from);
        if ((drag || (act.c & 12)) && !carriesRanges && !mergeFree(model, from))
            return false;
        return !drag || mergeFree(model, to);
    }
    case TransferKind::Highlight:
        return in(act.a, int(searchTexts().size())) && in(act.c, int(HighlightBetween::Count)) && act.d >= 0;
    case TransferKind::Replace:
        return in(act.a, int(searchTexts().size())) && in(act.b, int(replacements().size())) && in(act.c, 4);
    case TransferKind::DragBlockOut: {
        // a move empties its cells, which a range would keep
        if (act.c < 0 || act.c >= 24 || act.d < 0 || act.d >= 9 ||
            !blockInside(model, act.a, act.b, blockCols(act.c), blockRows(act.c)))
            return false;
        const Block from = shownBlock(model, act.a, act.b, blockCols(act.c), blockRows(act.c));
        return !holdsIdentity(from) && mergeFree(model, from);
    }
    case TransferKind::DragRowsOut: {
        if (act.b < 1 || act.b > 2 || !blockInside(model, 0, act.a, 1, act.b) || act.b >= shown || act.c < 0 ||
            act.c > 2)
            return false;
        return rowsFreeOfMerges(model, shownBlock(model, 0, act.a, 1, act.b));
    }
    case TransferKind::DragMarked:
        // a second grid takes rows free of ranges, as DragRowsOut
        if (act.a < 0 || act.b < 0 || act.a + 1 + act.b >= shown || shown < 3 || act.d < 0 || act.d > 15 ||
            model.fields[size_t(model.fieldPos(identityId))].hidden)
            return false;
        if (act.d & MarkedNode) {
            // a node of this grid's own, open, over records standing together
            // and free of ranges; dropped on none of its rows below its own
            const int span = markedNodeSpan(act);
            const std::vector<int> rows = model.shownRecords();
            if ((act.d & (2 | MarkedHidden)) || model.grouping.active || (act.c > act.a && act.c < act.a + span) ||
                (span == 2 && rows[size_t(act.a + 1)] != rows[size_t(act.a)] + 1) ||
                !rowsFreeOfMerges(model, shownBlock(model, 0, act.a, 1, span)))
                return false;
        }
        if (act.d & 2)
            return act.c >= 0 && act.c <= 2 &&
                   rowsFreeOfMerges(model, shownBlock(model, 0, act.a, 1, 1)) &&
                   rowsFreeOfMerges(model, shownBlock(model, 0, act.a + 1 + act.b, 1, 1));
        return in(act.c, shown);
    case TransferKind::NodeRow: {
        // the node's rows free of ranges and of hidden records between them,
        // which a caller's node would take in as well
        if (act.b < 1 || act.b > 2 || act.a < 0 || act.a + act.b >= shown || act.c < 0 || act.c > 5 ||
            !in(act.d, shown) || (act.d > act.a && act.d <= act.a + act.b) ||
            model.fields[size_t(model.fieldPos(identityId))].hidden)
            return false;
        const std::vector<int> rows = model.shownRecords();
        for (int i = 0; i < act.b; ++i)
            if (rows[size_t(act.a + i + 1)] != rows[size_t(act.a + i)] + 1)
                return false;
        return rowsFreeOfMerges(model, shownBlock(model, 0, act.a, 1, act.b + 1));
    }
    case TransferKind::DropAppend:
        return act.a >= 1 && act.a <= 2 && int(model.records.size()) + act.a <= recordCap &&
               !model.fields[size_t(model.fieldPos(identityId))].hidden && act.c >= 0 && act.c <= 2;
    case TransferKind::CutMarked: {
        // the identity is never cut; ranges, which a cut would keep, stay
        // out of the cut cells
        if (act.c < 0 || act.c > 3 || act.a < 0 || act.b < 0 || model.grouping.active)
            return false;
        const bool columns = act.c & 2;
        const int second = act.a + 1 + act.b;
        const int shownCols = int(model.shownFields().size());
        if (second >= (columns ? shownCols : shown) || !in(act.d, columns ? shown : shownCols))
            return false;
        const Block current = columns ? shownBlock(model, act.a, act.d, 1, 1) : shownBlock(model, act.d, act.a, 1, 1);
        if (act.c & 1)
            return !holdsIdentity(current) && mergeFree(model, current);
        if (columns) {
            const Block marked{shownBlock(model, act.a, 0, 1, shown).records,
                               {shownFieldId(model, act.a), shownFieldId(model, second)}};
            return !holdsIdentity(marked) && mergeFree(model, marked);
        }
        const Block marked{{shownRecordId(model, act.a), shownRecordId(model, second)},
                           shownBlock(model, 0, 0, shownCols, 1).fields};
        return !holdsIdentity(marked) && mergeFree(model, marked);
    }
    case TransferKind::SmartPaste: {
        if (act.c < 0 || act.c >= 8 || act.d < 0 || act.d >= 2 * smartSelections || model.grouping.active ||
            !blockInside(model, act.a, act.b, blockCols(act.c), blockRows(act.c)))
            return false;
        const int selCol = act.d % 8, selRow = act.d / 8 % 16;
        const int selCols = 2 + act.d / 128 % 3, selRows = 2 + act.d / 384 % 3;
        if (!blockInside(model, selCol, selRow, selCols, selRows))
            return false;
        const Block from = shownBlock(model, act.a, act.b, blockCols(act.c), blockRows(act.c));
        const Block to = shownBlock(model, selCol, selRow, selCols, selRows);
        return !holdsIdentity(from) && (smartOverReadOnly(act) || !holdsIdentity(to)) && mergeFree(model, from) &&
               mergeFree(model, to);
    }
    case TransferKind::DragBetween:
        return dragBetweenFits(act, model);
    case TransferKind::InsertPaste:
        return insertPasteFits(act, model);
    case TransferKind::WholePaste:
        // the records it lays are shown ones, free of ranges, outside a
        // grouping (whose header rows a block of records may not meet)
        return in(act.a, 6) && in(act.b, 3) && act.c >= 0 && act.c <= std::min(shown, 3) && in(act.d, 2) &&
               shown > 0 && model.merges.empty() && !model.grouping.active;
    case TransferKind::DragRowsIn:
        // the new records need their identities shown; a drop inside a range
        // splits it as inserted rows do
        return act.a >= 1 && act.a <= 2 && int(model.records.size()) + act.a <= recordCap && in(act.b, shown) &&
               !model.fields[size_t(model.fieldPos(identityId))].hidden && act.c >= 0 && act.c <= 2;
    case TransferKind::RefusingDrop: {
        if (!in(act.c, 4 * int(DropWay::Count)) || !in(act.d, 16 * int(PeerRefusal::Count)))
            return false;
        if (dropWayOf(act) == DropWay::Url || dropWayOf(act) == DropWay::RichOutside)
            return true;
        // a move empties its cells, which a range would keep
        if (!blockInside(model, act.a, act.b, blockCols(act.c), blockRows(act.c)))
            return false;
        const Block from = shownBlock(model, act.a, act.b, blockCols(act.c), blockRows(act.c));
        return !holdsIdentity(from) && mergeFree(model, from);
    }
    case TransferKind::Count:
        break;
    }
    return false;
}

QString applyTransferAct(const Act& act, ModelGrid& grid, Model& model)
{
    switch (kindOf(act)) {
    case TransferKind::DragRows: return dragRows(act, grid, model);
    case TransferKind::DragBlock: return dragBlock(act, grid, model);
    case TransferKind::Highlight: return highlight(act, grid, model);
    case TransferKind::CopyPaste: return copyPaste(act, grid, model);
    case TransferKind::Replace: return replace(act, grid, model);
    case TransferKind::DragRowsOut: return dragRowsOut(act, grid, model);
    case TransferKind::DragRowsIn: return dragRowsIn(act, grid, model);
    case TransferKind::DragBlockOut: return dragBlockOut(act, grid, model);
    case TransferKind::DragMarked: return dragMarked(act, grid, model);
    case TransferKind::DropAppend: return dropAppend(act, grid, model);
    case TransferKind::NodeRow: return nodeRow(act, grid, model);
    case TransferKind::DragBetween: return dragBetween(act, grid, model);
    case TransferKind::CutMarked: return cutMarked(act, grid, model);
    case TransferKind::SmartPaste: return smartPaste(act, grid, model);
    case TransferKind::InsertPaste: return insertPaste(act, grid, model);
    case TransferKind::WholePaste: return wholePaste(act, grid, model);
    case TransferKind::RefusingDrop: return refusingDrop(act, grid, model);
    case TransferKind::Count: break;
    }
    return {};
}

} // namespace gridmodel
