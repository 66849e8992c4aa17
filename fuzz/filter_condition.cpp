// The grid's filter conditions. Parts are cut at zero bytes: a typed
// condition, a cell text, a prefix, a suffix, and option bytes (method, text
// kind, case and operation). The condition is matched alone, then through
// RowMatchesFilter on a small grid; the cell text, typed one character at a
// time and deleted again, drives NarrowDown; and the lines of the cell text
// become a column's values, whose filter list is built and each entry picked.
// A pick of a value must show exactly the rows holding that value. The
// condition is also the search text of finds and replacements over a grid
// holding the cell text and the prefix, with option bytes 5 to 10 choosing the
// find options, the start cell and the preset column and row.

#include "fuzz/FuzzSupport.h"

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/foundation/util/ExUtilFilter.h"
#include "grid/services/filter/ExGridFilterDropDown.h"
#include "platform/core/text/StringList.h"
#include "platform/core/text/SysUtils.h"

#include <QtCore/QStringList>

#include <cstdlib>

namespace {

// Typing is bounded so that one input stays quick.
constexpr int MaxTyped = 48;
constexpr int MaxValues = 24;

// Opens the list of a column as a click on its button does, so that a pick
// can follow.
class PickingGrid : public TExStringGrid {
public:
    void openList(int ACol)
    {
        // a release on a data cell closes a list still open, as the check list stays
        const TRect cell = CellRect(ACol, 1);
        HandleMouseUp(mbLeft, TShiftState(), cell.Left + 2, cell.Top + 2);
        const TRect R = CellRect(ACol, 0);
        HandleMouseUp(mbLeft, TShiftState(), R.Right - 8, R.Top + 8);
    }
};

uint8_t option(const QByteArray& options, int index)
{
    return index < options.size() ? uint8_t(options[index]) : 0;
}

void matchInGrid(const QString& condition, const QString& text, const QString& prefix, const QString& suffix,
                 const QByteArray& options)
{
    TExStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(4);
    grid.SetCells(1, 1, text);
    grid.SetCells(1, 2, prefix + text + suffix);
    grid.SetCells(2, 3, condition);
    TFilterData* data = grid.Filter()->Add();
    data->SetColumn(1 + option(options, 0) % 2);
    data->SetCondition(condition);
    data->SetMethod(TFilterMethod(option(options, 1) % 3));
    data->SetData(TFilterCells(option(options, 2) % 5));
    data->SetCaseSensitive(option(options, 3) % 2);
    data->SetOperation(TFilterOperation(option(options, 4) % 5));
    data->SetPrefix(prefix);
    data->SetSuffix(suffix);
    for (int r = 1; r < grid.RowCount(); ++r)
        (void)grid.RowMatchesFilter(r);
    grid.SetFilterActive(true);
    grid.SetFilterActive(false);
    if (grid.RowCount() != 4 || grid.Cells(2, 3) != condition)
        std::abort();
}

void narrowDown(const QString& text)
{
    TExStringGrid grid;
    grid.SetColCount(3);
    const QStringList lines = text.split(u'\n');
    grid.SetRowCount(int(lines.size()) + 1);
    for (int i = 0; i < lines.size(); ++i)
        grid.SetCells(1, i + 1, lines[i]);
    const QString typed = text.left(MaxTyped);
    for (const int column : {1, -1}) {
        for (int n = 1; n <= typed.size(); ++n)
            grid.NarrowDown(typed.left(n), column);
        for (int n = typed.size() - 1; n >= 0; --n)
            grid.NarrowDown(typed.left(n), column);
        if (grid.FilterLevel() != 0 || grid.RowCount() != lines.size() + 1)
            std::abort();
    }
}

int rowsHolding(const QStringList& values, const QString& value)
{
    int n = 0;
    for (const QString& v : values)
        n += Trim(v) == value;
    return n;
}

// Every entry of the column's list, picked from the plain list or checked
// alone in the check list.
void pickEveryEntry(const QString& text, bool checkList)
{
    PickingGrid grid;
    grid.resize(400, 300);
    grid.SetColCount(3);
    grid.SetDefaultColWidth(100);
    grid.SetFilterDropDownAuto(true);
    grid.SetFilterDropDownCheck(checkList);
    const QStringList values = text.split(u'\n').mid(0, MaxValues);
    grid.SetRowCount(int(values.size()) + 1);
    for (int i = 0; i < values.size(); ++i)
        grid.SetCells(1, i + 1, values[i]);
    TDropList* plain = nullptr;
    TDropCheckList* checks = nullptr;
    // the lists have no meta-object of their own: told apart by their types
    for (QListWidget* list : grid.findChildren<QListWidget*>(Qt::FindDirectChildrenOnly)) {
        plain = plain ? plain : dynamic_cast<TDropList*>(list);
        checks = checks ? checks : dynamic_cast<TDropCheckList*>(list);
    }
    for (int i = 1;; ++i) {
        grid.openList(1);
        TListBox* list = checkList ? static_cast<TListBox*>(checks) : plain;
        if (i >= list->count())
            break;
        // an automatic entry shows its value; a wide-encoded cell is matched
        // decoded, so its raw text stands for no value of its own
        const QString value = list->Items().Strings(i);
        if (checkList) {
            for (int k = 0; k < checks->count(); ++k)
                checks->SetChecked(k, k == i);
            grid.ApplyFilterCheckList(checks, -1);
        } else {
            grid.ApplyFilterDropDownSelection(plain, i);
        }
        if (value.isEmpty() || value.startsWith(QStringLiteral("|\\")))
            continue;
        if (grid.RowCount() - grid.FixedRows() != rowsHolding(values, value))
            std::abort();
    }
}

// Find, FindNext and Replace over a small grid with a hidden row and column:
// the options (condition matching among them), the start cell and the texts
// come from the input. A hit lies inside the grid, and the grid keeps its shape.
void findAndReplace(const QString& sought, const QString& text, const QString& other, const QByteArray& options)
{
    TExStringGrid grid;
    grid.SetColCount(5);
    grid.SetRowCount(5);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            grid.SetCells(c, r, (r + c) % 3 == 0 ? text : (r + c) % 3 == 1 ? other : QString());
    grid.HideColumn(2);
    grid.HideRow(3);
    grid.SetFindCol(option(options, 9) % 7 - 1);
    grid.SetFindRow(option(options, 10) % 7 - 1);
    const TFindParams params = TFindParams::FromBits(option(options, 5) | (option(options, 6) << 8));
    const TPoint start{option(options, 7) % 8 - 2, option(options, 8) % 8 - 2};
    const auto inside = [](TPoint p) { return (p.X == -1 && p.Y == -1) || (p.X >= 0 && p.X < 5 && p.Y >= 0 && p.Y < 5); };
    if (!inside(grid.Find(start, sought, params)) || !inside(grid.FindWide(start, sought, params)))
        std::abort();
    grid.SetSearchCell(start);
    for (int i = 0; i < 3; ++i)
        if (!inside(grid.FindNext()))
            std::abort();
    const int replaced = grid.Replace(sought, other, params);
    if (replaced < 0 || replaced > 25 || grid.ColCount() != 4 || grid.RowCount() != 4 || grid.NumHiddenColumns() != 1 ||
        grid.NumHiddenRows() != 1)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    const std::vector<QByteArray> parts = fuzz::SplitParts(fuzz::Bytes(data, size), 5);
    auto part = [&parts](size_t i) { return i < parts.size() ? QString::fromUtf8(parts[i]) : QString(); };
    const QString condition = part(0);
    const QString text = part(1);
    for (const bool caseSensitive : {false, true}) {
        (void)EvaluateFilterCondition(condition, text, caseSensitive);
        (void)MatchFilterTerm(condition, text, caseSensitive);
    }
    // shortcuts of plain patterns must agree with the pattern walk; a pattern
    // with a comparison, or with "!" beside "^" or "&" (its comparisons then
    // count as done), is decided before the walk
    const bool decidedBeforeWalk = condition.contains(u'<') || condition.contains(u'>') ||
                                   (condition.contains(u'!') && (condition.contains(u'^') || condition.contains(u'&')));
    if (!decidedBeforeWalk && MatchFilterPattern(condition, text) != MatchWildcardPattern(condition, text))
        std::abort();
    matchInGrid(condition, text, part(2), part(3), parts.size() > 4 ? parts[4] : QByteArray());
    narrowDown(text);
    findAndReplace(condition, text, part(2), parts.size() > 4 ? parts[4] : QByteArray());
    pickEveryEntry(text, false);
    pickEveryEntry(text, true);
    return 0;
}
