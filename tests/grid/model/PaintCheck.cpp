#include "tests/grid/model/PaintCheck.h"
#include "tests/grid/model/GridModel.h"

#include "grid/engine/ExGrid.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <vector>

namespace gridmodel {

namespace {

constexpr int paintHeaderRows = 1;

// Display positions of the ids in `shown` that `wanted` holds: the first and
// the last, or -1 and -1 when none is shown.
template <typename IdOf, typename Set>
std::pair<int, int> shownSpan(const std::vector<int>& shown, const Set& wanted, IdOf idOf)
{
    int first = -1;
    int last = -1;
    for (size_t i = 0; i < shown.size(); ++i)
        if (wanted.count(idOf(shown[i]))) {
            if (first < 0)
                first = int(i);
            last = int(i);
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

} // namespace

QString checkPaint(TExStringGrid& grid, const Model& model)
{
    QStringList faults;
    auto fault = [&](const QString& text) {
        if (faults.size() < 12)
            faults << text;
    };
    const std::vector<int> shownRecords = model.shownRecords();
    const std::vector<int> shownFields = model.shownFields();
    const auto recordId = [&](int pos) { return model.records[size_t(pos)].id; };
    const auto fieldId = [&](int pos) { return model.fields[size_t(pos)].id; };
    for (size_t i = 0; i < shownRecords.size(); ++i)
        for (size_t j = 0; j < shownFields.size(); ++j) {
            const int col = int(j);
            const int row = int(i) + paintHeaderRows;
            const int record = recordId(shownRecords[i]);
            const int field = fieldId(shownFields[j]);
            TGridRect expected{col, row, col, row};
            if (const Merge* merge = model.mergeOf(record, field)) {
                const auto [top, bottom] = shownSpan(shownRecords, merge->records, recordId);
                const auto [left, right] = shownSpan(shownFields, merge->fields, fieldId);
                expected = {left, top + paintHeaderRows, right, bottom + paintHeaderRows};
            }
            const TGridRect range = grid.ShownCellRange(col, row);
            if (rangeText(range) != rangeText(expected)) {
                fault(QStringLiteral("shown cell (%1,%2) of record %3 field %4 paints over %5, model %6")
                          .arg(col).arg(row).arg(record).arg(field).arg(rangeText(range), rangeText(expected)));
                continue;
            }
            // the grid lays out the cells in view only
            const TRect own = grid.ComputeCellRect(col, row);
            const bool scrolledOff = (row >= grid.FixedRows() && row < grid.TopRow()) ||
                                     (col >= grid.FixedCols() && col < grid.LeftCol());
            if (scrolledOff || own.Left < 0 || own.Top < 0 || own.Right > grid.ClientWidth() ||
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
    return faults.join(QLatin1Char('\n'));
}

} // namespace gridmodel
