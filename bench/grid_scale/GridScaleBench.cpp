// Times the grid's acts on grids that hold hidden rows, nodes, groups or a
// footer, at two sizes (10,000 and 100,000 rows; the arguments may say other
// sizes), and prints for each act the ratio of the two times, which is about
// the ratio of the sizes when the act costs in proportion to its rows, and
// the ratio against a named act of the plain grid of the larger size, which
// moves or reads as many rows; the peer's own growth shows what the plain
// grid's work grows by (a sort grows by more than the rows). A third argument
// runs only the acts whose names hold it, or one of its parts between "|"
// (for a profiler, or the slow acts of the larger grid alone).
//
// Each act builds its grid outside the clock: a header row over the rows of
// mixed texts, with a column of n/10 values and one of 100 values, each value
// ten or n/100 times, scattered over the rows: a sort by either column moves
// rows, as grouping by it does (a column already in order would leave the
// sort that is a group's peer nothing to move).
// Every time is the best of three runs (nine on the smaller grid, see
// SmallRuns): the first run of a size also pays for
// the memory the process takes from the system, several times the act itself
// on a grid of 100,000 rows, so a single run compares how much memory the
// process held before more than the acts.
// InsertRows(1, n/2) outgrows the cell store's spare places on 100,000 rows,
// not on 10,000 (16,384 places): when the machine is busy the page faults of
// that fresh memory alone lift its growth from about 12 to 80 and more.

#include "bench/BenchSupport.h"
#include "grid/cells/dragdrop/esgdd.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/engine/ExGridEvents.h"
#include "grid/engine/ExGridViewSettings.h"
#include "grid/foundation/cellstore/BaseGrid.h"
#include "grid/foundation/objects/ExObjLists.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "platform/grid/InplaceEdit.h"
#include "platform/ui/window/Clipboard.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Cols = 6;
constexpr int Runs = 3;
// An act on the smaller grid takes about a millisecond, no more than the
// jitter of a loaded machine: its best of three scattered the growth of one
// act from 6 to 29 between runs of the bench. The best of nine holds it.
constexpr int SmallRuns = 9;
constexpr int ManyValuesColumn = 1;
constexpr int HundredValuesColumn = 2;
constexpr int NumberColumn = 3;
QString Only;
QString Folder;
// The data rows of the grid being built.
int Rows = 1;

// The row's place in a scattered order of the rows: a step that shares no
// factor with the counts of rows the bench takes (multiples of 10) visits
// each place once.
int ScatteredPlace(int r) { return static_cast<int>(static_cast<long long>(r) * 7919 % Rows); }

QString CellText(int c, int r)
{
    if (r == 0)
        return QStringLiteral("H%1").arg(c);
    --r;
    switch (c) {
    case ManyValuesColumn: return QStringLiteral("v%1").arg(ScatteredPlace(r) / 10, 6, 10, QLatin1Char('0'));
    case HundredValuesColumn: return QStringLiteral("g%1").arg(r % 100, 3, 10, QLatin1Char('0'));
    case NumberColumn: return QString::number(r % 1000);
    default: return bench::MixedText(c, r);
    }
}

// A grid the bench can press and drag on, as the user's mouse would.
class TDragGrid : public TExStringGrid {
public:
    void Press(int Col, int Row) { WMLButtonDown(TShiftState(ssLeft), centre(Col, Row).x(), centre(Col, Row).y()); }
    void MoveBy(int Col, int Row, int Dx)
    {
        MouseMove(TShiftState(ssLeft), centre(Col, Row).x() + Dx, centre(Col, Row).y());
    }

    // A key pressed and let go, in the cell editor while it is open.
    void Key(int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = this;
        if (NormalEdit() && NormalEdit()->isVisible())
            target = NormalEdit()->Body();
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(target, &release);
    }

private:
    QPoint centre(int Col, int Row)
    {
        const TRect rect = CellRect(Col, Row);
        return QPoint((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2);
    }
};

// The history of the grid being built, for the acts that undo or redo.
std::unique_ptr<TExGridUndoRedo> History;

std::unique_ptr<TExStringGrid> PlainGrid(int rows)
{
    auto grid = std::make_unique<TDragGrid>();
    Rows = rows;
    bench::FillGrid(*grid, 800, 600, rows + 1, Cols, CellText);
    grid->SetFixedRows(1);
    return grid;
}

void HideHalf(TExStringGrid& grid, int rows) { grid.HideRows(1, rows / 2); }

void HideEveryTenth(TExStringGrid& grid, int rows)
{
    TIntList tenth(-1, -1);
    for (int r = 10; r <= rows; r += 10)
        tenth.Add(r);
    grid.HideRowList(tenth);
}

void ShowFooter(TExStringGrid& grid)
{
    grid.SetRowCount(grid.RowCount() + 1);
    grid.FloatingFooter()->SetVisible(true);
    grid.FloatingFooter()->SetColumnCalc(NumberColumn, acSUM);
}

void FilterHalf(TExStringGrid& grid)
{
    grid.Filter()->Clear();
    grid.Filter()->ColumnFilter(NumberColumn)->SetCondition(QStringLiteral("<500"));
}

// Nodes of rows / Count rows each, all contracted.
void ContractedNodes(TExStringGrid& grid, int rows, int Count)
{
    const int span = rows / Count;
    for (int r = 1; r + span - 1 <= rows; r += span)
        grid.AddNode(r, span);
    grid.ContractAll();
}

TFindParams HiddenRowsToo()
{
    TFindParams params;
    params.Include(fnIncludeHiddenRows);
    return params;
}

QString CsvFile() { return QDir(Folder).filePath(QStringLiteral("rows.csv")); }

QString BinFile() { return QDir(Folder).filePath(QStringLiteral("rows.bin")); }

// Lines of the clipboard to paste: one per tenth of the rows.
QString PastedLines(int rows)
{
    QStringList lines;
    for (int i = 0; i < rows / 10; ++i)
        lines << QStringLiteral("p%1\tq%1").arg(i);
    return lines.join(QLatin1Char('\n'));
}

using Step = std::function<void(TExStringGrid&, int)>;

// Every other data row flagged in the disjunct row selection.
void SelectEveryOther(TExStringGrid& grid, int rows)
{
    grid.MouseActions()->SetDisjunctRowSelect(true);
    for (int r = 1; r <= rows; r += 2)
        grid.SetRowSelect(r, true);
}

void RemoveHalf(TExStringGrid& grid, int rows) { grid.RemoveRows(1, rows / 2); }

struct Act {
    const char* name;
    Step state;
    Step run;
    const char* peerName;
    Step peerState;
    Step peerRun;
};

double Time(const Step& state, const Step& run, int rows, int runs)
{
    std::unique_ptr<TExStringGrid> grid;
    const double best = bench::BestOf(
        runs,
        [&] {
            grid.reset();
            History.reset();
            grid = PlainGrid(rows);
            if (state)
                state(*grid, rows);
        },
        [&] { run(*grid, rows); });
    grid.reset();
    History.reset();
    return best;
}

void WithHistory(TExStringGrid& grid)
{
    History = std::make_unique<TExGridUndoRedo>();
    grid.SetUndoRedo(History.get());
}

// The selected rows dragged out of the grid by the row pressed, and moved
// (the drop took them elsewhere).
void DragOut(TExStringGrid& grid, int PressRow)
{
    TGridDragRunner runner;
    runner.RunTextDragDrop = [](TExStringGrid*, const QString&, const QString&) { return deMove; };
    grid.SetDragRunner(runner);
    auto& dragGrid = static_cast<TDragGrid&>(grid);
    dragGrid.Press(2, PressRow);
    dragGrid.MoveBy(2, PressRow, 12);
}

// The selected rows dragged by the row pressed and dropped onto data row
// Onto of this grid, scrolled into view, as a move that puts them in as
// rows.
void DragWithin(TExStringGrid& grid, int PressRow, int Onto)
{
    grid.DragDropSettings()->SetOleDropTarget(true);
    grid.DragDropSettings()->SetOleInsertRows(true);
    TGridDragRunner runner;
    runner.RunTextDragDrop = [Onto](TExStringGrid* from, const QString& text, const QString&) {
        from->SetTopRow(Onto);
        const TRect cell = from->CellRect(2, Onto);
        const QPoint at((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
        TSourceDataObject data(text, QString(), -1, nullptr);
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(from->viewport(), &enter);
        QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(from->viewport(), &move);
        QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(from->viewport(), &drop);
        // a refused drop would time nothing
        if (!drop.isAccepted())
            std::fprintf(stderr, "the drop within the grid was refused\n");
        return drop.isAccepted() ? deMove : deNone;
    };
    grid.SetDragRunner(runner);
    auto& dragGrid = static_cast<TDragGrid&>(grid);
    dragGrid.Press(2, PressRow);
    dragGrid.MoveBy(2, PressRow, 12);
}

void DraggableRows(TExStringGrid& grid)
{
    grid.show();
    grid.SetOptions(grid.Options() | goRowSelect);
    grid.DragDropSettings()->SetOleDropSource(true);
    grid.DragDropSettings()->SetOleRemoveRows(true);
}

// Every other data row listed and hidden.
void HideOddRows(TExStringGrid& grid, int rows)
{
    TIntList odd(-1, -1);
    for (int r = 1; r <= rows; r += 2)
        odd.Add(r);
    grid.HideRowList(odd);
}

// Nodes of the shown data rows, none contracted.
void OpenNodes(TExStringGrid& grid, int Count)
{
    const int shown = grid.RowCount() - 1 - (grid.FloatingFooter()->Visible() ? 1 : 0);
    const int span = shown / Count;
    for (int r = 1; r + span - 1 <= shown; r += span)
        grid.AddNode(r, span);
}

void Report(const Act& act, int small, int large)
{
    const QString name = QString::fromLatin1(act.name);
    if (!Only.isEmpty() && std::ranges::none_of(Only.split(QLatin1Char('|')), [&name](const QString& part) {
            return name.contains(part);
        }))
        return;
    const double t1 = Time(act.state, act.run, small, SmallRuns);
    const double t2 = Time(act.state, act.run, large, Runs);
    const double peer1 = Time(act.peerState, act.peerRun, small, SmallRuns);
    const double peer2 = Time(act.peerState, act.peerRun, large, Runs);
    std::printf("%s\n  %6d rows %9.1f ms   %6d rows %9.1f ms   growth %5.1f\n"
                "  plain grid, %s: %9.1f ms (growth %5.1f)   ratio %5.2f\n",
                act.name, small, t1, large, t2, t2 / t1, act.peerName, peer2, peer2 / peer1, t2 / peer2);
    std::fflush(stdout);
}

void SortByHundred(TExStringGrid& grid, int) { grid.Sort(HundredValuesColumn, sdAscending); }

// Two cells merged in every other data row.
void MergeEveryOtherRow(TExStringGrid& grid, int rows)
{
    for (int r = 1; r <= rows; r += 2)
        grid.MergeCells(0, r, 2, 1);
}

// Each act that moves, removes or inserts rows next to a few rows, on a grid
// of a merged range in every other row and on the plain grid.
void RowActsOnMergedRows(std::vector<Act>& acts)
{
    const std::vector<std::pair<const char*, Step>> rowActs = {
        {"SwapRows(2, n-2)", [](TExStringGrid& grid, int rows) { grid.SwapRows(2, rows - 2); }},
        {"MoveRow(2, n-2)", [](TExStringGrid& grid, int rows) { grid.MoveRow(2, rows - 2); }},
        {"RemoveRows(2, 1)", [](TExStringGrid& grid, int) { grid.RemoveRows(2, 1); }},
        {"InsertRows(2, 1)", [](TExStringGrid& grid, int) { grid.InsertRows(2, 1); }},
        {"RemoveSelectedCols (columns 1 and 2)",
         [](TExStringGrid& grid, int) {
             grid.SetSelection(TGridRect{1, 1, 2, grid.RowCount() - 1});
             grid.RemoveSelectedCols();
         }},
    };
    // the acts keep pointers to their names
    static std::deque<std::string> names;
    for (const auto& [name, run] : rowActs) {
        names.push_back(std::string(name) + ", every other row merged");
        acts.push_back({names.back().c_str(), MergeEveryOtherRow, run, name, nullptr, run});
    }
}

// A footer summing a column shown: a typed cell and rows inserted or
// removed, against the same acts without a footer.
void FooterActs(std::vector<Act>& acts)
{
    const Step typeCell = [](TExStringGrid& grid, int) {
        auto& typing = static_cast<TDragGrid&>(grid);
        typing.Key(Qt::Key_7, QStringLiteral("7"));
        typing.Key(Qt::Key_Return, QStringLiteral("\r"));
    };
    const Step editable = [](TExStringGrid& grid, int) {
        grid.SetOptions(grid.Options() | goEditing);
        grid.show();
        QApplication::setActiveWindow(&grid);
        grid.setFocus();
        grid.MoveToCell(NumberColumn, 3);
    };
    acts.push_back({"a typed cell (7, Enter), footer shown",
                    [editable](TExStringGrid& grid, int rows) {
                        ShowFooter(grid);
                        editable(grid, rows);
                    },
                    typeCell, "a typed cell, no footer", editable, typeCell});
    const Step insertRow = [](TExStringGrid& grid, int) { grid.InsertRows(2, 1); };
    const Step removeRow = [](TExStringGrid& grid, int) { grid.RemoveRows(2, 1); };
    const Step footer = [](TExStringGrid& grid, int) { ShowFooter(grid); };
    acts.push_back({"InsertRows(2, 1), footer shown", footer, insertRow, "InsertRows(2, 1)", nullptr, insertRow});
    acts.push_back({"RemoveRows(2, 1), footer shown", footer, removeRow, "RemoveRows(2, 1)", nullptr, removeRow});
}

// The grid on the screen: each cell an act writes asks for a repaint of its
// place in view. Each act that writes a cell in every row, against the same
// act on the grid out of view, which asks for none: the ratio is what the
// repaints cost.
void ShownGridActs(std::vector<Act>& acts)
{
    const Step shown = [](TExStringGrid& grid, int) {
        grid.show();
        QApplication::processEvents();
    };
    const Step mergeCols = [](TExStringGrid& grid, int) { grid.MergeCols(3, 4, QStringLiteral(" ")); };
    acts.push_back({"MergeCols(3, 4), grid shown", shown, mergeCols, "the same, out of view", nullptr, mergeCols});
    const Step group = [](TExStringGrid& grid, int) { grid.Group(HundredValuesColumn); };
    acts.push_back({"Group by a column of 100 values, grid shown", shown, group, "the same, out of view", nullptr,
                    group});
    // "1" stands in most rows of the number column and in some mixed texts
    const Step highlight = [](TExStringGrid& grid, int) { grid.HilightInGrid(false, false, QStringLiteral("1")); };
    acts.push_back({"HilightInGrid of \"1\", grid shown", shown, highlight, "the same, out of view", nullptr,
                    highlight});
}

// The sub-header rows of the grid being built, top to bottom.
std::vector<int> SubHeaderRows;

// Grouped by the column of 100 values and sub-grouped by that of n/10 values
// (a sub-group per record), a footer summing the sub-grouped column.
void SubGroupedWithFooter(TExStringGrid& grid, int)
{
    grid.SetRowCount(grid.RowCount() + 1);
    grid.FloatingFooter()->SetVisible(true);
    grid.Group(HundredValuesColumn);
    grid.SubGroup(ManyValuesColumn);
    grid.FloatingFooter()->SetColumnCalc(ManyValuesColumn, acSUM);
    SubHeaderRows.clear();
    for (int r = grid.FixedRows(); r < grid.RowCount() - 1; ++r)
        if (grid.IsNode(r) && grid.GetNodeLevel(r) == 2)
            SubHeaderRows.push_back(r);
}

// The second level of groups made and taken away where rows are hidden or a
// footer is shown, and a footer counting distinct values: each against the
// same act on the grid with nothing hidden and no footer (or a sum).
void SubGroupActs(std::vector<Act>& acts)
{
    const Step grouped = [](TExStringGrid& grid, int) { grid.Group(HundredValuesColumn); };
    const Step subGroup = [](TExStringGrid& grid, int) { grid.SubGroup(ManyValuesColumn); };
    const char* const plainSubGroup = "SubGroup by n/10 values after Group";
    const Step groupMany = [](TExStringGrid& grid, int) { grid.Group(ManyValuesColumn); };
    acts.push_back({"Group by n/10 values, odd rows hidden by a list", HideOddRows, groupMany, "Group by n/10 values",
                    nullptr, groupMany});
    acts.push_back({"SubGroup by n/10 values after Group (100 groups), odd rows hidden by a list before",
                    [](TExStringGrid& grid, int rows) {
                        HideOddRows(grid, rows);
                        grid.Group(HundredValuesColumn);
                    },
                    subGroup, plainSubGroup, grouped, subGroup});
    acts.push_back({"SubGroup by n/10 values after Group (100 groups), filter on",
                    [](TExStringGrid& grid, int) {
                        grid.Group(HundredValuesColumn);
                        FilterHalf(grid);
                        grid.SetFilterActive(true);
                    },
                    subGroup, plainSubGroup, grouped, subGroup});
    acts.push_back({"SubGroup by n/10 values after Group (100 groups), every other row marked",
                    [grouped](TExStringGrid& grid, int rows) {
                        SelectEveryOther(grid, rows);
                        grouped(grid, rows);
                    },
                    subGroup, plainSubGroup, grouped, subGroup});
    acts.push_back({"SubGroup by n/10 values after Group (100 groups), footer shown",
                    [](TExStringGrid& grid, int) {
                        ShowFooter(grid);
                        grid.Group(HundredValuesColumn);
                    },
                    subGroup, plainSubGroup, grouped, subGroup});
    const Step subGrouped = [](TExStringGrid& grid, int) {
        grid.Group(HundredValuesColumn);
        grid.SubGroup(ManyValuesColumn);
    };
    const Step ungroup = [](TExStringGrid& grid, int) { grid.UnGroup(); };
    acts.push_back({"UnGroup after SubGroup by n/10 values (100 groups), ContractAll",
                    [subGrouped](TExStringGrid& grid, int rows) {
                        subGrouped(grid, rows);
                        grid.ContractAll();
                    },
                    ungroup, "the same UnGroup, every group open", subGrouped, ungroup});
    const Step calcFooter = [](TExStringGrid& grid, int) { grid.CalcFooter(-1); };
    const auto footerOf = [](int Column, TColumnCalcType Calc) {
        return Step([Column, Calc](TExStringGrid& grid, int) {
            grid.SetRowCount(grid.RowCount() + 1);
            grid.FloatingFooter()->SetVisible(true);
            grid.FloatingFooter()->SetColumnCalc(Column, Calc);
        });
    };
    // Code writes a new text into every sub-header in one update batch: the
    // records count their sub-header's value in the footer of the
    // sub-grouped column, which follows once, not once per sub-header. The
    // peer writes as many record cells of the same grid.
    const auto writeEach = [](int Col, int Below) {
        return Step([Col, Below](TExStringGrid& grid, int) {
            grid.BeginUpdate();
            for (size_t i = 0; i < SubHeaderRows.size(); ++i)
                grid.SetCells(Col, SubHeaderRows[i] + Below, QString::number(i % 1000));
            grid.EndUpdate();
        });
    };
    acts.push_back({"a text written by code into every sub-header (one batch), footer SUM of the sub-grouped column",
                    SubGroupedWithFooter, writeEach(ManyValuesColumn + 1, 0),
                    "as many record cells written, the same grid", SubGroupedWithFooter, writeEach(0, 1)});
    acts.push_back({"CalcFooter, DISTINCT of the column of n/10 values", footerOf(ManyValuesColumn, acDISTINCT),
                    calcFooter, "CalcFooter, SUM of the column", footerOf(ManyValuesColumn, acSUM), calcFooter});
    acts.push_back({"CalcFooter, DISTINCT of a column of mixed texts", footerOf(0, acDISTINCT), calcFooter,
                    "CalcFooter, SUM of the column", footerOf(0, acSUM), calcFooter});
}

// Group by the column of 100 values, every group contracted.
void GroupedContracted(TExStringGrid& grid, int)
{
    grid.Group(HundredValuesColumn);
    grid.ContractAll();
}

// The peer of an act that shows the rows of contracted nodes: as many rows
// of the plain grid hidden, and all shown again.
void HideAllButOne(TExStringGrid& grid, int rows) { grid.HideRows(2, rows); }

void UnHideAll(TExStringGrid& grid, int) { grid.UnHideRowsAll(); }

void FilterOn(TExStringGrid& grid, int)
{
    FilterHalf(grid);
    grid.SetFilterActive(true);
}

void FilterOff(TExStringGrid& grid, int) { grid.SetFilterActive(false); }

// A filter switched off and every hidden row shown on a grid whose groups are
// all contracted: the rows a filter or the user hid come back (into their
// groups, which stay contracted), the rows of the contracted groups stay
// hidden. Each against the same act on the plain grid, which shows as many
// rows or more. Rows hidden before the grouping was made come back into the
// groups of their values, which sorts the rows by the grouped column again:
// the peer of those acts sorts the rows it showed by that column too.
void ShowingOverContractedGroups(std::vector<Act>& acts)
{
    acts.push_back({"filter off, the filter on before grouping (100 groups), ContractAll",
                    [](TExStringGrid& grid, int rows) {
                        FilterOn(grid, rows);
                        GroupedContracted(grid, rows);
                    },
                    FilterOff, "the same filter off, not grouped, then sort by the grouped column", FilterOn,
                    [](TExStringGrid& grid, int rows) {
                        FilterOff(grid, rows);
                        SortByHundred(grid, rows);
                    }});
    acts.push_back({"filter off, the filter on before grouping by n/10 values, ContractAll",
                    [](TExStringGrid& grid, int rows) {
                        FilterOn(grid, rows);
                        grid.Group(ManyValuesColumn);
                        grid.ContractAll();
                    },
                    FilterOff, "the same filter off, not grouped, then sort by the grouped column", FilterOn,
                    [](TExStringGrid& grid, int rows) {
                        FilterOff(grid, rows);
                        grid.Sort(ManyValuesColumn, sdAscending);
                    }});
    acts.push_back({"filter off, grouped (100 groups), the filter on, ContractAll",
                    [](TExStringGrid& grid, int rows) {
                        grid.Group(HundredValuesColumn);
                        FilterOn(grid, rows);
                        grid.ContractAll();
                    },
                    FilterOff, "the same filter off, not grouped", FilterOn, FilterOff});
    acts.push_back({"UnHideRowsAll, grouped (100 groups), ContractAll", GroupedContracted, UnHideAll,
                    "UnHideRowsAll of as many rows", HideAllButOne, UnHideAll});
    acts.push_back({"UnHideRowsAll, odd rows hidden by a list before grouping (100 groups), ContractAll",
                    [](TExStringGrid& grid, int rows) {
                        HideOddRows(grid, rows);
                        GroupedContracted(grid, rows);
                    },
                    UnHideAll, "UnHideRowsAll of as many rows, then sort by the grouped column", HideAllButOne,
                    [](TExStringGrid& grid, int rows) {
                        UnHideAll(grid, rows);
                        SortByHundred(grid, rows);
                    }});
    acts.push_back({"UnHideRowsAll, grouped (100 groups), the filter on, ContractAll",
                    [](TExStringGrid& grid, int rows) {
                        grid.Group(HundredValuesColumn);
                        FilterOn(grid, rows);
                        grid.ContractAll();
                    },
                    UnHideAll, "UnHideRowsAll of as many rows", HideAllButOne, UnHideAll});
}

// Removals by value and splits over rows that contracted nodes or groups and
// a filter hide, each against the same act on the plain grid: the rows they
// need opened or walked once, not once per node, group or range. A removal
// that takes contracted nodes shows their rows (nearly all the rows) first:
// its peer shows as many hidden rows of the plain grid.
void RemovalsOverHiddenRows(std::vector<Act>& acts)
{
    const Step split = [](TExStringGrid& grid, int) { grid.SplitAllCells(); };
    acts.push_back({"SplitAllCells, every other row merged, a filter on",
                    [](TExStringGrid& grid, int rows) {
                        MergeEveryOtherRow(grid, rows);
                        FilterHalf(grid);
                        grid.SetFilterActive(true);
                    },
                    split, "SplitAllCells, every other row merged", MergeEveryOtherRow, split});
    acts.push_back({"SplitAllCells, every other row merged, half the rows hidden",
                    [](TExStringGrid& grid, int rows) {
                        MergeEveryOtherRow(grid, rows);
                        HideHalf(grid, rows);
                    },
                    split, "SplitAllCells, every other row merged", MergeEveryOtherRow, split});
    acts.push_back({"SplitAllCells, every other row merged, every tenth row hidden",
                    [](TExStringGrid& grid, int rows) {
                        MergeEveryOtherRow(grid, rows);
                        HideEveryTenth(grid, rows);
                    },
                    split, "SplitAllCells, every other row merged", MergeEveryOtherRow, split});
    acts.push_back({"SplitAllCells, every other row merged, 1,000 contracted nodes",
                    [](TExStringGrid& grid, int rows) {
                        MergeEveryOtherRow(grid, rows);
                        ContractedNodes(grid, rows, 1000);
                    },
                    split, "SplitAllCells, every other row merged", MergeEveryOtherRow, split});
    const Step duplicates = [](TExStringGrid& grid, int) { grid.RemoveDuplicates(ManyValuesColumn, true); };
    acts.push_back({"RemoveDuplicates in a column of n/10 values, 1,000 contracted nodes",
                    [](TExStringGrid& grid, int rows) { ContractedNodes(grid, rows, 1000); }, duplicates,
                    "RemoveDuplicates in a column of n/10 values", nullptr, duplicates});
    // The same act against the plain grid doing its row work: every row but
    // one hidden by hand is shown again and the duplicates go. The contracted
    // rows are records outside the grid's cells (as rows hidden by hand are):
    // the act brings each back or frees it, which the plain RemoveDuplicates
    // above never does.
    const Step shownThenDuplicates = [](TExStringGrid& grid, int rows) {
        UnHideAll(grid, rows);
        grid.RemoveDuplicates(ManyValuesColumn, true);
    };
    acts.push_back({"RemoveDuplicates in a column of n/10 values, 1,000 contracted nodes",
                    [](TExStringGrid& grid, int rows) { ContractedNodes(grid, rows, 1000); }, duplicates,
                    "UnHideRowsAll of as many rows, then RemoveDuplicates", HideAllButOne, shownThenDuplicates});
    acts.push_back({"RemoveDuplicates in a column of n/10 values, grouped (100 groups), ContractAll", GroupedContracted,
                    duplicates, "sorted by the grouped column, UnHideRowsAll of as many rows, then RemoveDuplicates",
                    [](TExStringGrid& grid, int rows) {
                        SortByHundred(grid, rows);
                        HideAllButOne(grid, rows);
                    },
                    shownThenDuplicates});
    // the nodes' rows repeat the column's ten values ten times over: all but
    // ten of the contracted nodes go, each showing its rows
    const Step hundredDuplicates = [](TExStringGrid& grid, int) { grid.RemoveDuplicates(HundredValuesColumn, true); };
    acts.push_back({"RemoveDuplicates in the column of 100 values, 1,000 contracted nodes",
                    [](TExStringGrid& grid, int rows) { ContractedNodes(grid, rows, 1000); }, hundredDuplicates,
                    "UnHideRowsAll of as many rows", HideAllButOne, UnHideAll});
    acts.push_back({"RemoveDuplicates in a column of n/10 values, grouped (100 groups), ContractAll", GroupedContracted,
                    duplicates, "the same, not grouped, sorted by the grouped column", SortByHundred, duplicates});
    // the boxes in the last column, every other row checked: the header
    // rows of the grouped grid among them
    const Step boxes = [](TExStringGrid& grid, int) {
        const int col = grid.ColCount() - 1;
        for (int r = 1; r < grid.RowCount(); ++r)
            grid.AddCheckBox(col, r, r % 2 == 1, false);
    };
    const Step removeChecked = [](TExStringGrid& grid, int) { grid.RemoveCheckedRows(grid.ColCount() - 1, true); };
    acts.push_back({"RemoveCheckedRows, every other row checked, grouped (100 groups), header rows checked",
                    [boxes](TExStringGrid& grid, int rows) {
                        grid.Group(HundredValuesColumn);
                        boxes(grid, rows);
                    },
                    removeChecked, "RemoveCheckedRows, every other row checked, sorted by the grouped column",
                    [boxes](TExStringGrid& grid, int rows) {
                        SortByHundred(grid, rows);
                        boxes(grid, rows);
                    },
                    removeChecked});
    acts.push_back({"RemoveCheckedRows, every other row checked, 1,000 contracted nodes",
                    [boxes](TExStringGrid& grid, int rows) {
                        boxes(grid, rows);
                        ContractedNodes(grid, rows, 1000);
                    },
                    removeChecked, "UnHideRowsAll of as many rows", HideAllButOne, UnHideAll});
    // the rows from the second header to the last but one: 98 contracted
    // headers; those named with the row after them (all but the last) go
    // with their groups' records
    acts.push_back({"RemoveRows over 98 contracted headers, grouped (100 groups), ContractAll", GroupedContracted,
                    [](TExStringGrid& grid, int) { grid.RemoveRows(2, grid.RowCount() - 3); },
                    "UnHideRowsAll of as many rows", HideAllButOne, UnHideAll});
    ShowingOverContractedGroups(acts);
}

// Loads, saves, the footer and column acts on a grid grouped by the column
// of 100 values (contracted where the name says so), each against the same
// act on the plain grid.
void GroupedGridActs(std::vector<Act>& acts)
{
    const Step saveCsv = [](TExStringGrid& grid, int) { grid.SaveToCSV(CsvFile()); };
    const Step loadCsv = [](TExStringGrid& grid, int) { grid.LoadFromCSV(CsvFile()); };
    acts.push_back({"LoadFromCSV into a grid grouped (100 groups), ContractAll",
                    [saveCsv](TExStringGrid& grid, int rows) {
                        saveCsv(grid, rows);
                        GroupedContracted(grid, rows);
                    },
                    loadCsv, "LoadFromCSV", saveCsv, loadCsv});
    // Grouping takes the column of 100 values away: the number column is
    // the one before it then.
    const auto footerOf = [](TColumnCalcType Calc, bool Grouped) {
        return Step([Calc, Grouped](TExStringGrid& grid, int rows) {
            grid.SetRowCount(grid.RowCount() + 1);
            grid.FloatingFooter()->SetVisible(true);
            if (Grouped)
                GroupedContracted(grid, rows);
            grid.FloatingFooter()->SetColumnCalc(Grouped ? NumberColumn - 1 : NumberColumn, Calc);
        });
    };
    const Step calcFooter = [](TExStringGrid& grid, int) { grid.CalcFooter(-1); };
    for (const auto& [calc, name] : {std::pair{acMIN, "MIN"}, std::pair{acMAX, "MAX"}, std::pair{acSTDDEV, "STDDEV"}}) {
        static std::deque<std::string> names;
        names.push_back(std::string("CalcFooter, ") + name + " of the number column, grouped (100 groups), ContractAll");
        names.push_back(std::string("CalcFooter, ") + name + " of the column");
        acts.push_back({names[names.size() - 2].c_str(), footerOf(calc, true), calcFooter, names.back().c_str(),
                        footerOf(calc, false), calcFooter});
    }
    acts.push_back({"SaveToCSV, grouped (100 groups), ContractAll", GroupedContracted, saveCsv, "SaveToCSV", nullptr,
                    saveCsv});
    const Step saveText = [](TExStringGrid& grid, int) { grid.SaveToFile(QDir(Folder).filePath(QStringLiteral("rows.txt"))); };
    const Step loadText = [](TExStringGrid& grid, int) { grid.LoadFromFile(QDir(Folder).filePath(QStringLiteral("rows.txt"))); };
    acts.push_back({"LoadFromFile into a grid grouped (100 groups), ContractAll",
                    [saveText](TExStringGrid& grid, int rows) {
                        saveText(grid, rows);
                        GroupedContracted(grid, rows);
                    },
                    loadText, "LoadFromFile", saveText, loadText});
    const Step saveXml = [](TExStringGrid& grid, int) {
        grid.SaveToXML(QDir(Folder).filePath(QStringLiteral("rows.xml")), QStringLiteral("rows"),
                       QStringLiteral("row"), nullptr);
    };
    const Step loadXml = [](TExStringGrid& grid, int) { grid.LoadFromXML(QDir(Folder).filePath(QStringLiteral("rows.xml"))); };
    acts.push_back({"LoadFromXML into a grid grouped (100 groups)",
                    [saveXml](TExStringGrid& grid, int rows) {
                        saveXml(grid, rows);
                        grid.Group(HundredValuesColumn);
                    },
                    loadXml, "LoadFromXML", saveXml, loadXml});
    const Step grouped = [](TExStringGrid& grid, int) { grid.Group(HundredValuesColumn); };
    // Column 1 holds the headers' texts once grouped.
    for (const auto& [removedCol, name] : {std::pair{1, "RemoveCols(1, 1)"}, std::pair{3, "RemoveCols(3, 1)"}}) {
        const Step remove = [col = removedCol](TExStringGrid& grid, int) { grid.RemoveCols(col, 1); };
        static std::deque<std::string> names;
        names.push_back(std::string(name) + ", grouped (100 groups)");
        acts.push_back({names.back().c_str(), grouped, remove, name, nullptr, remove});
    }
    const Step mergeCols = [](TExStringGrid& grid, int) { grid.MergeCols(3, 4, QStringLiteral(" ")); };
    acts.push_back({"MergeCols(3, 4), grouped (100 groups)", grouped, mergeCols, "MergeCols(3, 4)", nullptr, mergeCols});
    // Grouping sorts the rows: the texts of the rows then lie scattered over
    // the memory, which costs every later pass over them on 100,000 rows
    // (not on 10,000, which the caches hold). The same acts against the
    // plain grid sorted by the grouped column tell that part from the rest.
    const std::vector<std::pair<const char*, std::pair<Step, Step>>> againstSorted = {
        {"LoadFromCSV", {[saveCsv](TExStringGrid& grid, int rows) {
                             saveCsv(grid, rows);
                             GroupedContracted(grid, rows);
                         },
                         loadCsv}},
        {"CalcFooter, MIN of the number column", {footerOf(acMIN, true), calcFooter}},
        {"RemoveCols(3, 1)", {grouped, [](TExStringGrid& grid, int) { grid.RemoveCols(3, 1); }}},
    };
    const std::map<std::string, Step> sortedPeerStates = {
        {"LoadFromCSV",
         [saveCsv](TExStringGrid& grid, int rows) {
             saveCsv(grid, rows);
             SortByHundred(grid, rows);
         }},
        {"CalcFooter, MIN of the number column",
         [footerOf](TExStringGrid& grid, int rows) {
             footerOf(acMIN, false)(grid, rows);
             SortByHundred(grid, rows);
         }},
        {"RemoveCols(3, 1)", SortByHundred},
    };
    static std::deque<std::string> sortedNames;
    for (const auto& [name, steps] : againstSorted) {
        sortedNames.push_back(std::string(name) + ", grouped (100 groups), against the sorted grid");
        const char* actName = sortedNames.back().c_str();
        sortedNames.push_back(std::string(name) + ", sorted by the column of 100 values");
        acts.push_back({actName, steps.first, steps.second, sortedNames.back().c_str(), sortedPeerStates.at(name),
                        steps.second});
    }
}

// Every data cell selected and cut by the user's Ctrl+X.
void CutAllByKey(TExStringGrid& grid)
{
    grid.SetOptions(grid.Options() | goEditing);
    grid.Navigation()->SetAllowClipboardShortCuts(true);
    grid.show();
    QApplication::setActiveWindow(&grid);
    grid.setFocus();
    grid.SetSelection(TGridRect{0, 1, Cols - 1, grid.RowCount() - 1});
    static_cast<TDragGrid&>(grid).Key(Qt::Key_X, {}, Qt::ControlModifier);
}

std::vector<Act> Acts()
{
    std::vector<Act> acts;
    acts.push_back({"HideRows(1, n/2), every 10th row hidden already",
                    HideEveryTenth, HideHalf, "HideRows(1, n/2)", nullptr, HideHalf});
    acts.push_back({"find with fnIncludeHiddenRows, half hidden (a miss)", HideHalf,
                    [](TExStringGrid& grid, int) { grid.FindFirst(QStringLiteral("zzz"), HiddenRowsToo()); },
                    "the same find", nullptr,
                    [](TExStringGrid& grid, int) { grid.FindFirst(QStringLiteral("zzz"), HiddenRowsToo()); }});
    acts.push_back({"UnHideRowsAll, half hidden", HideHalf, [](TExStringGrid& grid, int) { grid.UnHideRowsAll(); },
                    "InsertRows(1, n/2)", nullptr,
                    [](TExStringGrid& grid, int rows) { grid.InsertRows(1, rows / 2); }});
    acts.push_back({"UnHideRowsAll, every other row hidden by a filter",
                    [](TExStringGrid& grid, int) {
                        grid.Filter()->Clear();
                        grid.Filter()->ColumnFilter(0)->SetCondition(QStringLiteral("*1|*3|*5|*7|*9"));
                        grid.SetFilterActive(true);
                    },
                    [](TExStringGrid& grid, int) { grid.UnHideRowsAll(); }, "InsertRows(1, n/2)", nullptr,
                    [](TExStringGrid& grid, int rows) { grid.InsertRows(1, rows / 2); }});
    acts.push_back({"sort, half hidden", HideHalf, SortByHundred, "the same sort", nullptr, SortByHundred});
    acts.push_back({"Group by a column of n/10 values", nullptr,
                    [](TExStringGrid& grid, int) { grid.Group(ManyValuesColumn); }, "sort by it", nullptr,
                    [](TExStringGrid& grid, int) { grid.Sort(ManyValuesColumn, sdAscending); }});
    acts.push_back({"Group by a column of 100 values", nullptr,
                    [](TExStringGrid& grid, int) { grid.Group(HundredValuesColumn); }, "sort by it", nullptr,
                    SortByHundred});
    acts.push_back({"Group by a column of 100 values, footer shown",
                    [](TExStringGrid& grid, int) { ShowFooter(grid); },
                    [](TExStringGrid& grid, int) { grid.Group(HundredValuesColumn); }, "sort by it, footer shown",
                    [](TExStringGrid& grid, int) { ShowFooter(grid); }, SortByHundred});
    acts.push_back({"ExpandAll after Group (100 groups) and ContractAll",
                    [](TExStringGrid& grid, int) {
                        grid.Group(HundredValuesColumn);
                        grid.ContractAll();
                    },
                    [](TExStringGrid& grid, int) { grid.ExpandAll(); }, "sort by the column", nullptr,
                    SortByHundred});
    // summary rows and cell controls move along with every row opened: the
    // header and summary rows open in one pass all the same
    const Step groupMany = [](TExStringGrid& grid, int) { grid.Group(ManyValuesColumn); };
    acts.push_back({"Group by a column of n/10 values, summary rows",
                    [](TExStringGrid& grid, int) { grid.Grouping()->SetSummary(true); }, groupMany,
                    "the same Group, no summary rows", nullptr, groupMany});
    acts.push_back({"Group by a column of n/10 values, a cell control in every 100th row",
                    [](TExStringGrid& grid, int rows) {
                        for (int r = 1; r <= rows; r += 100)
                            grid.SetCellControls(NumberColumn, r, new QWidget);
                    },
                    groupMany, "the same Group, no controls", nullptr, groupMany});
    acts.push_back({"Group by a column of 100 values, every other row marked", SelectEveryOther,
                    [](TExStringGrid& grid, int) { grid.Group(HundredValuesColumn); }, "the same Group, no marks",
                    nullptr, [](TExStringGrid& grid, int) { grid.Group(HundredValuesColumn); }});
    acts.push_back({"ContractAll after Group (100 groups)",
                    [](TExStringGrid& grid, int) { grid.Group(HundredValuesColumn); },
                    [](TExStringGrid& grid, int) { grid.ContractAll(); }, "sort by the column", nullptr,
                    SortByHundred});
    acts.push_back({"filter on, footer shown",
                    [](TExStringGrid& grid, int) {
                        ShowFooter(grid);
                        FilterHalf(grid);
                    },
                    [](TExStringGrid& grid, int) { grid.SetFilterActive(true); }, "the same filter, no footer",
                    [](TExStringGrid& grid, int) { FilterHalf(grid); },
                    [](TExStringGrid& grid, int) { grid.SetFilterActive(true); }});
    acts.push_back({"CalcFooter, filter on",
                    [](TExStringGrid& grid, int) {
                        ShowFooter(grid);
                        FilterHalf(grid);
                        grid.SetFilterActive(true);
                    },
                    [](TExStringGrid& grid, int) { grid.CalcFooter(-1); }, "CalcFooter, no filter",
                    [](TExStringGrid& grid, int) { ShowFooter(grid); },
                    [](TExStringGrid& grid, int) { grid.CalcFooter(-1); }});
    const Step nodes = [](TExStringGrid& grid, int rows) { ContractedNodes(grid, rows, 1000); };
    acts.push_back({"ContractAll, 1,000 nodes", [](TExStringGrid& grid, int rows) {
                        const int span = rows / 1000;
                        for (int r = 1; r + span - 1 <= rows; r += span)
                            grid.AddNode(r, span);
                    },
                    [](TExStringGrid& grid, int) { grid.ContractAll(); }, "HideRows(2, n), as many rows", nullptr,
                    [](TExStringGrid& grid, int rows) { grid.HideRows(2, rows); }});
    acts.push_back({"ExpandAll, 1,000 contracted nodes", nodes, [](TExStringGrid& grid, int) { grid.ExpandAll(); },
                    "UnHideRowsAll of as many rows", [](TExStringGrid& grid, int rows) { grid.HideRows(2, rows); },
                    [](TExStringGrid& grid, int) { grid.UnHideRowsAll(); }});
    acts.push_back({"SubGroup by n/10 values after Group (100 groups; a sub-group per row)",
                    [](TExStringGrid& grid, int) { grid.Group(HundredValuesColumn); },
                    [](TExStringGrid& grid, int) { grid.SubGroup(ManyValuesColumn); }, "Group by n/10 values",
                    nullptr, [](TExStringGrid& grid, int) { grid.Group(ManyValuesColumn); }});
    // the act shows every row of the nodes again, then takes the node rows
    acts.push_back({"RemoveRows(1, n), 1,000 contracted nodes", nodes,
                    [](TExStringGrid& grid, int) { grid.RemoveRows(1, grid.RowCount() - 1); },
                    "UnHideRowsAll of as many rows", [](TExStringGrid& grid, int rows) { grid.HideRows(2, rows); },
                    [](TExStringGrid& grid, int) { grid.UnHideRowsAll(); }});
    acts.push_back({"RemoveSelectedRows, every other row selected", SelectEveryOther,
                    [](TExStringGrid& grid, int) { grid.RemoveSelectedRows(); }, "RemoveRows(1, n/2)", nullptr,
                    RemoveHalf});
    acts.push_back({"RemoveUnSelectedRows, every other row selected", SelectEveryOther,
                    [](TExStringGrid& grid, int) { grid.RemoveUnSelectedRows(); }, "RemoveRows(1, n/2)", nullptr,
                    RemoveHalf});
    const Step checkBoxes = [](TExStringGrid& grid, int rows) {
        for (int r = 1; r <= rows; ++r)
            grid.AddCheckBox(0, r, r % 2 == 1, false);
    };
    acts.push_back({"RemoveCheckedRows, every other row checked", checkBoxes,
                    [](TExStringGrid& grid, int) { grid.RemoveCheckedRows(0, true); },
                    "RemoveRows(1, n/2), a check box in every row", checkBoxes, RemoveHalf});
    acts.push_back({"RemoveDuplicates in a column of n/10 values", nullptr,
                    [](TExStringGrid& grid, int) { grid.RemoveDuplicates(ManyValuesColumn, true); },
                    "RemoveRows(1, 9n/10)", nullptr,
                    [](TExStringGrid& grid, int rows) { grid.RemoveRows(1, rows / 10 * 9); }});
    acts.push_back({"HideSelectedRows, every other row selected", SelectEveryOther,
                    [](TExStringGrid& grid, int) { grid.HideSelectedRows(); }, "HideRows(1, n/2)", nullptr, HideHalf});
    acts.push_back({"MergeCells of two columns in every row", nullptr,
                    [](TExStringGrid& grid, int rows) {
                        for (int r = 1; r <= rows; ++r)
                            grid.MergeCells(0, r, 2, 1);
                    },
                    "a cell colour set in every row", nullptr,
                    [](TExStringGrid& grid, int rows) {
                        for (int r = 1; r <= rows; ++r)
                            grid.CellProperties(0, r)->SetBrushColor(clRed);
                    }});
    const Step saveCsv = [](TExStringGrid& grid, int) { grid.SaveToCSV(CsvFile()); };
    acts.push_back({"SaveToCSV, 1,000 contracted nodes", nodes, saveCsv, "SaveToCSV", nullptr, saveCsv});
    const Step saveXml = [](TExStringGrid& grid, int) {
        grid.SaveToXML(QDir(Folder).filePath(QStringLiteral("rows.xml")), QStringLiteral("rows"),
                       QStringLiteral("row"), nullptr);
    };
    acts.push_back({"SaveToXML, 1,000 contracted nodes", nodes, saveXml, "SaveToXML", nullptr, saveXml});
    const Step saveText = [](TExStringGrid& grid, int) { grid.SaveToFile(QDir(Folder).filePath(QStringLiteral("rows.txt"))); };
    acts.push_back({"SaveToFile, 1,000 contracted nodes", nodes, saveText, "SaveToFile", nullptr, saveText});
    // The binary stream numbers rows in 16 bits: its acts take half the rows.
    const Step halfRows = [](TExStringGrid& grid, int rows) { grid.SetRowCount(rows / 2 + 1); };
    const Step saveBin = [](TExStringGrid& grid, int) {
        QBuffer buffer;
        if (buffer.open(QIODevice::WriteOnly))
            grid.SaveToBinStream(buffer);
    };
    // The stream writes the node level of every row in a node: the peer
    // writes the same grid with its nodes expanded.
    acts.push_back({"SaveToBinStream of n/2 rows, 1,000 contracted nodes",
                    [halfRows](TExStringGrid& grid, int rows) {
                        halfRows(grid, rows);
                        ContractedNodes(grid, rows / 2, 1000);
                    },
                    saveBin, "SaveToBinStream, the nodes expanded",
                    [halfRows](TExStringGrid& grid, int rows) {
                        halfRows(grid, rows);
                        ContractedNodes(grid, rows / 2, 1000);
                        grid.ExpandAll();
                    },
                    saveBin});
    acts.push_back({"LoadFromBinStream of n/2 rows",
                    [halfRows](TExStringGrid& grid, int rows) {
                        halfRows(grid, rows);
                        QFile file(BinFile());
                        if (file.open(QIODevice::WriteOnly))
                            grid.SaveToBinStream(file);
                    },
                    [](TExStringGrid& grid, int) {
                        QFile file(BinFile());
                        if (file.open(QIODevice::ReadOnly))
                            grid.LoadFromBinStream(file);
                    },
                    "LoadFromCSV of as many rows",
                    [halfRows](TExStringGrid& grid, int rows) {
                        halfRows(grid, rows);
                        grid.SaveToCSV(CsvFile());
                    },
                    [](TExStringGrid& grid, int) { grid.LoadFromCSV(CsvFile()); }});
    const Step loadCsv = [](TExStringGrid& grid, int) { grid.LoadFromCSV(CsvFile()); };
    acts.push_back({"LoadFromCSV into a grid of 1,000 contracted nodes",
                    [nodes](TExStringGrid& grid, int rows) {
                        grid.SaveToCSV(CsvFile());
                        nodes(grid, rows);
                    },
                    loadCsv, "LoadFromCSV", [](TExStringGrid& grid, int) { grid.SaveToCSV(CsvFile()); }, loadCsv});
    acts.push_back({"undo of n/2 rows brought in (as by a drop)",
                    [](TExStringGrid& grid, int rows) {
                        WithHistory(grid);
                        std::vector<int> brought;
                        for (int r = 1; r <= rows / 2; ++r)
                            brought.push_back(r);
                        History->RegisterRows(brought, -1, true);
                    },
                    [](TExStringGrid&, int) { History->Undo(); }, "RemoveRows(1, n/2)", nullptr, RemoveHalf});
    acts.push_back({"redo of a drag out of rows 1..n/2",
                    [](TExStringGrid& grid, int rows) {
                        DraggableRows(grid);
                        WithHistory(grid);
                        grid.SetSelection(TGridRect{0, 1, Cols - 1, rows / 2});
                        DragOut(grid, 1);
                        History->Undo();
                    },
                    [](TExStringGrid&, int) { History->Redo(); }, "RemoveRows(1, n/2)", nullptr, RemoveHalf});
    acts.push_back({"undo of a drag out of rows 1..n/2",
                    [](TExStringGrid& grid, int rows) {
                        DraggableRows(grid);
                        WithHistory(grid);
                        grid.SetSelection(TGridRect{0, 1, Cols - 1, rows / 2});
                        DragOut(grid, 1);
                    },
                    [](TExStringGrid&, int) { History->Undo(); }, "InsertRows(1, n/2)", nullptr,
                    [](TExStringGrid& grid, int rows) { grid.InsertRows(1, rows / 2); }});
    acts.push_back({"drag out of every other row marked",
                    [](TExStringGrid& grid, int rows) {
                        DraggableRows(grid);
                        SelectEveryOther(grid, rows);
                    },
                    [](TExStringGrid& grid, int) { DragOut(grid, 1); }, "drag out of rows 1..n/2",
                    [](TExStringGrid& grid, int rows) {
                        DraggableRows(grid);
                        grid.SetSelection(TGridRect{0, 1, Cols - 1, rows / 2});
                    },
                    [](TExStringGrid& grid, int) { DragOut(grid, 1); }});
    const Step hiddenNodes = [](TExStringGrid& grid, int rows) {
        HideOddRows(grid, rows);
        OpenNodes(grid, 1000);
    };
    const Step contractAll = [](TExStringGrid& grid, int) { grid.ContractAll(); };
    const Step plainNodes = [](TExStringGrid& grid, int) { OpenNodes(grid, 1000); };
    acts.push_back({"ContractAll, 1,000 nodes over the shown rows, odd rows hidden by a list", hiddenNodes,
                    contractAll, "ContractAll, 1,000 nodes", plainNodes, contractAll});
    acts.push_back({"ContractAll, 1,000 nodes over the shown rows, odd rows hidden by a list, footer shown",
                    [hiddenNodes](TExStringGrid& grid, int rows) {
                        ShowFooter(grid);
                        hiddenNodes(grid, rows);
                    },
                    contractAll, "ContractAll, 1,000 nodes", plainNodes, contractAll});
    const Step subGrouped = [](TExStringGrid& grid, int) {
        grid.Group(HundredValuesColumn);
        grid.SubGroup(ManyValuesColumn);
    };
    const Step grouped = [](TExStringGrid& grid, int) { grid.Group(HundredValuesColumn); };
    const Step ungroup = [](TExStringGrid& grid, int) { grid.UnGroup(); };
    acts.push_back({"SubUnGroup after SubGroup by n/10 values (100 groups)", subGrouped,
                    [](TExStringGrid& grid, int) { grid.SubUnGroup(ManyValuesColumn); }, "UnGroup of 100 groups",
                    grouped, ungroup});
    acts.push_back({"UnGroup after SubGroup by n/10 values (100 groups)", subGrouped, ungroup,
                    "UnGroup of 100 groups", grouped, ungroup});
    SubGroupActs(acts);
    GroupedGridActs(acts);
    acts.push_back({"drag out of all rows, 1,000 contracted nodes",
                    [](TExStringGrid& grid, int rows) {
                        ContractedNodes(grid, rows, 1000);
                        DraggableRows(grid);
                        grid.SetSelection(TGridRect{0, 1, Cols - 1, grid.RowCount() - 1});
                    },
                    [](TExStringGrid& grid, int) { DragOut(grid, 1); }, "drag out of all rows",
                    [](TExStringGrid& grid, int) {
                        DraggableRows(grid);
                        grid.SetSelection(TGridRect{0, 1, Cols - 1, grid.RowCount() - 1});
                    },
                    [](TExStringGrid& grid, int) { DragOut(grid, 1); }});
    // A node's row dragged within the grid moves with its block (n/1,000
    // rows) to the middle of the grid, as one step of the history; the peer
    // moves as many rows of the plain grid as far.
    for (const bool contract : {false, true}) {
        const Step nodeDragged = [contract](TExStringGrid& grid, int rows) {
            WithHistory(grid);
            DraggableRows(grid);
            OpenNodes(grid, 1000);
            if (contract)
                grid.ContractNode(1);
            grid.SetSelection(TGridRect{0, 1, Cols - 1, 1});
            static_cast<void>(rows);
        };
        acts.push_back({contract ? "drag of a contracted node's row to row n/2, 1,000 nodes"
                                 : "drag of an open node's row to row n/2, 1,000 nodes",
                        nodeDragged, [](TExStringGrid& grid, int rows) { DragWithin(grid, 1, rows / 2); },
                        "MoveRows(1, n/2, n/1,000)", nullptr,
                        [](TExStringGrid& grid, int rows) { grid.MoveRows(1, rows / 2, rows / 1000); }});
    }
    // A node of n/10 rows dragged to the middle of the grid, the node taken
    // away, then a row of the grid moved by code in among its rows: Undo
    // takes the rows back as they now stand, parted; the peer moves as many
    // rows of the plain grid as far.
    acts.push_back({"undo of a node's drag to row n/2 whose rows were parted since, n/10 rows",
                    [](TExStringGrid& grid, int rows) {
                        WithHistory(grid);
                        DraggableRows(grid);
                        grid.AddNode(1, rows / 10);
                        grid.SetSelection(TGridRect{0, 1, Cols - 1, 1});
                        DragWithin(grid, 1, rows / 2);
                        grid.RemoveAllNodes();
                        grid.MoveRow(grid.RowCount() - 1, rows / 2 - rows / 20);
                    },
                    [](TExStringGrid&, int) { History->Undo(); }, "MoveRows(n/2, 1, n/10)", nullptr,
                    [](TExStringGrid& grid, int rows) { grid.MoveRows(rows / 2, 1, rows / 10); }});
    acts.push_back({"RemoveSelectedRows, every other row selected, grouped (100 groups)",
                    [](TExStringGrid& grid, int rows) {
                        grid.Group(HundredValuesColumn);
                        SelectEveryOther(grid, rows);
                    },
                    [](TExStringGrid& grid, int) { grid.RemoveSelectedRows(); },
                    "RemoveSelectedRows, every other row selected", SelectEveryOther,
                    [](TExStringGrid& grid, int) { grid.RemoveSelectedRows(); }});
    // Grouping sorts the rows by their group: the peer's rows stand in that
    // order too (the texts a sort scatters over the memory cost a removal
    // more than those of rows never moved, grouped or not).
    acts.push_back({"RemoveDuplicates in a column of n/10 values, grouped (100 groups)",
                    [](TExStringGrid& grid, int) { grid.Group(HundredValuesColumn); },
                    [](TExStringGrid& grid, int) { grid.RemoveDuplicates(ManyValuesColumn, true); },
                    "the same, not grouped, sorted by the grouped column", SortByHundred,
                    [](TExStringGrid& grid, int) { grid.RemoveDuplicates(ManyValuesColumn, true); }});
    // Each summary row shows an empty text in the column: all but the first
    // repeat one above them, and a summary row holding records stays.
    acts.push_back({"RemoveDuplicates in a column of n/10 values, grouped (100 groups), summary rows",
                    [](TExStringGrid& grid, int) {
                        grid.Grouping()->SetSummary(true);
                        grid.Group(HundredValuesColumn);
                    },
                    [](TExStringGrid& grid, int) { grid.RemoveDuplicates(ManyValuesColumn, true); },
                    "the same, not grouped, sorted by the grouped column", SortByHundred,
                    [](TExStringGrid& grid, int) { grid.RemoveDuplicates(ManyValuesColumn, true); }});
    const Step paste = [](TExStringGrid& grid, int) {
        grid.SetRow(1);
        grid.SetCol(0);
        grid.PasteFromClipboard();
    };
    const Step pasteInsert = [](TExStringGrid& grid, int rows) {
        grid.SetOptions(grid.Options() | goEditing);
        grid.Navigation()->SetClipboardPasteAction(paInsert);
        platform::TClipboardWriter writer;
        writer.SetText(PastedLines(rows));
        writer.Commit();
    };
    acts.push_back({"paste n/10 lines with paInsert", pasteInsert,
                    paste, "InsertRows(1, n/10)", nullptr,
                    [](TExStringGrid& grid, int rows) { grid.InsertRows(1, rows / 10); }});
    acts.push_back({"paste n/10 lines with paInsert, 1,000 contracted nodes",
                    [pasteInsert](TExStringGrid& grid, int rows) {
                        ContractedNodes(grid, rows, 1000);
                        pasteInsert(grid, rows);
                    },
                    paste, "the same paste, no nodes", pasteInsert, paste});
    acts.push_back({"RemoveSelectedRows, every other shown row selected, odd rows hidden by a list, 1,000 contracted "
                    "nodes, footer shown",
                    [hiddenNodes](TExStringGrid& grid, int rows) {
                        ShowFooter(grid);
                        hiddenNodes(grid, rows);
                        grid.ContractAll();
                        SelectEveryOther(grid, grid.RowCount() - 2);
                    },
                    [](TExStringGrid& grid, int) { grid.RemoveSelectedRows(); },
                    "RemoveSelectedRows, every other row selected", SelectEveryOther,
                    [](TExStringGrid& grid, int) { grid.RemoveSelectedRows(); }});
    acts.push_back({"HideSelectedRows, every other row selected, grouped (100 groups)",
                    [](TExStringGrid& grid, int rows) {
                        grid.Group(HundredValuesColumn);
                        SelectEveryOther(grid, rows);
                    },
                    [](TExStringGrid& grid, int) { grid.HideSelectedRows(); },
                    "HideSelectedRows, every other row selected", SelectEveryOther,
                    [](TExStringGrid& grid, int) { grid.HideSelectedRows(); }});
    acts.push_back({"LoadFromCSV into a grid of odd rows hidden by a list, footer shown, filter on",
                    [](TExStringGrid& grid, int rows) {
                        grid.SaveToCSV(CsvFile());
                        ShowFooter(grid);
                        HideOddRows(grid, rows);
                        FilterHalf(grid);
                        grid.SetFilterActive(true);
                    },
                    loadCsv, "LoadFromCSV", [](TExStringGrid& grid, int) { grid.SaveToCSV(CsvFile()); }, loadCsv});
    const Step moveRows = [](TExStringGrid& grid, int rows) { grid.MoveRows(1, rows / 8, rows / 8); };
    acts.push_back({"MoveRows(1, n/8, n/8), footer shown, filter on",
                    [](TExStringGrid& grid, int) {
                        ShowFooter(grid);
                        FilterHalf(grid);
                        grid.SetFilterActive(true);
                    },
                    moveRows, "the same MoveRows", nullptr, moveRows});
    // A disabled last row makes the list of disabled rows as long as the grid.
    const Step insertHalf = [](TExStringGrid& grid, int rows) { grid.InsertRows(1, rows / 2); };
    acts.push_back({"InsertRows(1, n/2), the last row disabled",
                    [](TExStringGrid& grid, int rows) { grid.SetRowEnabled(rows, false); }, insertHalf,
                    "InsertRows(1, n/2)", nullptr, insertHalf});
    acts.push_back({"1,000 x UnHideRow, odd rows hidden by a list", HideOddRows,
                    [](TExStringGrid& grid, int) {
                        for (int i = 1; i <= 1000; ++i)
                            grid.UnHideRow(2 * i - 1);
                    },
                    "1,000 x InsertRows(r, 1)", nullptr,
                    [](TExStringGrid& grid, int) {
                        for (int i = 1; i <= 1000; ++i)
                            grid.InsertRows(2 * i - 1, 1);
                    }});
    RowActsOnMergedRows(acts);
    RemovalsOverHiddenRows(acts);
    acts.push_back({"InsertCols(1, 1), 1,000 contracted nodes", nodes,
                    [](TExStringGrid& grid, int) { grid.InsertCols(1, 1); }, "InsertCols(1, 1)", nullptr,
                    [](TExStringGrid& grid, int) { grid.InsertCols(1, 1); }});
    FooterActs(acts);
    ShownGridActs(acts);
    acts.push_back({"Ctrl+X of all cells, then Undo (history on)", [](TExStringGrid& grid, int) { WithHistory(grid); },
                    [](TExStringGrid& grid, int) {
                        CutAllByKey(grid);
                        History->Undo();
                    },
                    "Ctrl+X of all cells, no history", nullptr, [](TExStringGrid& grid, int) { CutAllByKey(grid); }});
    acts.push_back({"Undo of a Ctrl+X of all cells",
                    [](TExStringGrid& grid, int) {
                        WithHistory(grid);
                        CutAllByKey(grid);
                    },
                    [](TExStringGrid&, int) { History->Undo(); }, "Ctrl+X of all cells, no history", nullptr,
                    [](TExStringGrid& grid, int) { CutAllByKey(grid); }});
    return acts;
}

} // namespace

int main(int argc, char** argv)
{
    bench::StartLikeTheProgram();
    QApplication app(argc, argv);
    const int small = bench::RowsFromArguments(argc, argv, 10000);
    const int large = bench::LargerRowsFromArguments(argc, argv, small);
    if (argc > 3)
        Only = QString::fromLocal8Bit(argv[3]);
    QTemporaryDir folder;
    Folder = folder.path();
    std::printf("grid acts at %d and %d rows (growth: time at %d / time at %d; ratio: against the plain grid)\n\n",
                small, large, large, small);
    for (const Act& act : Acts())
        Report(act, small, large);
    return 0;
}
