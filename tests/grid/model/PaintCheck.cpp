#include "tests/grid/model/PaintCheck.h"
#include "tests/grid/model/GridModel.h"

#include "grid/engine/ExGrid.h"
#include "grid/foundation/objects/ExObjNavigation.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <vector>

namespace gridmodel {

namespace {

// The first and the last display place of the ids `wanted` holds, found by
// their positions (`posOf`) in `places` (-1: not shown); -1 and -1 when none
// is shown. It costs the range's size, not the grid's.
template <typename PosOf, typename Set>
std::pair<int, int> shownSpan(const std::vector<int>& places, const Set& wanted, PosOf posOf)
{
    int first = -1;
    int last = -1;
    for (const int id : wanted) {
        const int pos = posOf(id);
        const int place = pos < 0 ? -1 : places[size_t(pos)];
        if (place < 0)
            continue;
        if (first < 0 || place < first)
            first = place;
        last = std::max(last, place);
    }
    return {first, last};
}

QString rangeText(const TGridRect& r)
{
    return QStringLiteral("(%1,%2)-(%3,%4)").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
}

QString rectText(const TRect& r)
{
    return QStringLiteral("[%1,%2 %3,%4]").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
}

// A Tab walk along one shown row, forward from its first stop and back from its
// last, with the grid's current cell, scroll place and options kept: it stops
// on each shown range whose first shown cell lies in the row once, there, and
// on every other cell of the row that no range from above covers and the
// edit check allows (editing on, no editor opened by the walk). `stops` are
// those display columns in order.
QString checkTabWalk(TExStringGrid& grid, int row, const std::vector<int>& stops)
{
    const TGridOptions options = grid.Options();
    if (stops.size() < 2 || options.testFlag(goRowSelect) || !options.testFlag(goEditing))
        return {};
    const int col = grid.Col();
    const int currentRow = grid.Row();
    const int topRow = grid.TopRow();
    const int leftCol = grid.LeftCol();
    const bool autoEdit = grid.Navigation()->AdvanceAutoEdit();
    grid.Navigation()->SetAdvanceAutoEdit(false);
    QString fault;
    auto walk = [&](bool backward) {
        std::vector<int> order = stops;
        if (backward)
            std::reverse(order.begin(), order.end());
        grid.SetRow(row);
        grid.SetCol(order.front());
        for (size_t k = 1; k < order.size() && fault.isEmpty(); ++k) {
            grid.MoveByTab(backward);
            if (grid.Col() != order[k] || grid.Row() != row)
                fault = QStringLiteral("%1 %2 from (%3,%4) reaches (%5,%6), model (%7,%4)")
                            .arg(backward ? QStringLiteral("Shift+Tab") : QStringLiteral("Tab"))
                            .arg(k).arg(order[k - 1]).arg(row).arg(grid.Col()).arg(grid.Row()).arg(order[k]);
        }
    };
    walk(false);
    walk(true);
    grid.Navigation()->SetAdvanceAutoEdit(autoEdit);
    grid.SetOptions(options);
    grid.SetCol(col);
    grid.SetRow(currentRow);
    grid.SetTopRow(topRow);
    grid.SetLeftCol(leftCol);
    return fault;
}

} // namespace

QString checkPaint(TExStringGrid& grid, const Model& model)
{
    FaultList fault;
    const std::vector<int> shownRecords = model.shownRecords();
    const std::vector<int> shownFields = model.shownFields();
    const auto recordId = [&](int pos) { return model.records[size_t(pos)].id; };
    const auto fieldId = [&](int pos) { return model.fields[size_t(pos)].id; };
    const std::vector<int> rowPlaces = model.shownPlaces();
    std::vector<int> colPlaces(model.fields.size(), -1);
    for (size_t j = 0; j < shownFields.size(); ++j)
        colPlaces[size_t(shownFields[j])] = int(j);
    const auto recordPos = [&](int id) { return model.recordPos(id); };
    const auto fieldPos = [&](int id) { return model.fieldPos(id); };
    // the rows in view, asked once: the grid counts them from the top row
    const int topRow = grid.TopRow();
    const int lastInView = topRow + grid.VisibleRowCount();
    // the Tab stops of each shown row that a merge touches
    std::vector<std::vector<int>> tabStops(shownRecords.size());
    std::vector<bool> merged(shownRecords.size(), false);
    for (size_t i = 0; i < shownRecords.size(); ++i)
        for (size_t j = 0; j < shownFields.size(); ++j) {
            const int col = int(j);
            const int row = int(i) + model.titleRows;
            const int record = recordId(shownRecords[i]);
            const int field = fieldId(shownFields[j]);
            TGridRect expected{col, row, col, row};
            if (const Merge* merge = model.mergeOf(record, field)) {
                const auto [top, bottom] = shownSpan(rowPlaces, merge->records, recordPos);
                const auto [left, right] = shownSpan(colPlaces, merge->fields, fieldPos);
                expected = {left, top + model.titleRows, right, bottom + model.titleRows};
                merged[i] = true;
            }
            // column 0 of a grid with node rows holds the nodes and is no
            // place for the current cell
            const bool nodeColumn = col == 0 && grid.HasNodeRows();
            if (expected.Left == col && expected.Top == row && !nodeColumn && model.mayWrite(record, field))
                tabStops[i].push_back(col);
            const TGridRect range = grid.ShownCellRange(col, row);
            if (range != expected) {
                fault(QStringLiteral("shown cell (%1,%2) of record %3 field %4 paints over %5, model %6")
                          .arg(col).arg(row).arg(record).arg(field).arg(rangeText(range), rangeText(expected)));
                continue;
            }
            // the grid lays out the cells in view only (a cell's place is
            // found from the top row: rows far below are not asked for it)
            const bool scrolledOff = (row >= grid.FixedRows() && row < topRow) || row > lastInView ||
                                     (col >= grid.FixedCols() && col < grid.LeftCol());
            if (scrolledOff)
                continue;
            const TRect own = grid.ComputeCellRect(col, row);
            if (own.Left < 0 || own.Top < 0 || own.Right > grid.ClientWidth() ||
                own.Bottom > grid.ClientHeight())
                continue;
            const TRect first = grid.ComputeCellRect(expected.Left, expected.Top);
            const TRect last = grid.ComputeCellRect(expected.Right, expected.Bottom);
            const TRect want{first.Left, first.Top, last.Right, last.Bottom};
            const TRect rect = grid.CellRect(col, row);
            if (rect != want)
                fault(QStringLiteral("shown cell (%1,%2) has the rectangle %3, its shown range %4")
                          .arg(col).arg(row).arg(rectText(rect), rectText(want)));
            // the range paints its base's content, also from a hidden column
            const int baseField = model.baseOf(record, field).second;
            const int painted = grid.BaseCell(grid.RealColIndex(expected.Left), expected.Top).X;
            if (painted != model.fieldPos(baseField))
                fault(QStringLiteral("shown cell (%1,%2) paints real column %3, model's base field %4 is at %5")
                          .arg(col).arg(row).arg(painted).arg(baseField).arg(model.fieldPos(baseField)));
            // a click at the cell's centre lands on it and goes to its range
            const TGridCoord hit = grid.MouseCoord((own.Left + own.Right) / 2, (own.Top + own.Bottom) / 2);
            const TPoint base = grid.ShownBaseCell(hit.X, hit.Y);
            if (hit.X != col || hit.Y != row || base.X != expected.Left || base.Y != expected.Top)
                fault(QStringLiteral("a click at the centre of shown cell (%1,%2) hits (%3,%4) for (%5,%6), model (%7,%8)")
                          .arg(col).arg(row).arg(hit.X).arg(hit.Y).arg(base.X).arg(base.Y)
                          .arg(expected.Left).arg(expected.Top));
        }
    // the walk moves the current cell, which would end an open edit
    for (size_t i = 0; i < shownRecords.size() && fault.isEmpty() && !model.edit.open; ++i)
        if (merged[i]) {
            const QString walk = checkTabWalk(grid, int(i) + model.titleRows, tabStops[i]);
            if (!walk.isEmpty())
                fault(walk);
        }
    return fault.text();
}

} // namespace gridmodel
