// Sorts a 100,000 x 8 string grid of mixed texts (or as many rows as the
// argument says) in place, and the same texts in a QStandardItemModel behind a
// QSortFilterProxyModel and as a plain list with std::stable_sort, best of
// five runs each, and prints the times and the ratios. Then filters a grid of
// the same texts under a header row: FilterActive with a wildcard on a text
// column and a comparison on a number column, and NarrowDown typing two
// letters, against the proxy's wildcard filter and two filterAcceptsRow
// proxies: one that reads the number the model keeps beside each text, and a
// fair one that reads the text as the grid does (QString::toDouble). Each task
// checks that the grid and every peer show the same rows. A second argument
// runs only the tasks whose names hold it (for a profiler).
//
// Each measurement is a Task: a preparation outside the clock (back to the
// unsorted order), the grid's run, and the peers it is compared with. More
// measurements join by adding tasks to the list in main.

#include "bench/BenchSupport.h"
#include "grid/engine/ExGridDataSettings.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QSortFilterProxyModel>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {

int Rows = 100000;
// The second argument, when given: only the tasks whose names hold it run, so
// that a profiler sees one task.
QString Only;
constexpr int Cols = 8;
constexpr int Runs = 5;
constexpr int NumberColumn = 2;
constexpr int TextColumn = 6;
constexpr int NumberRole = Qt::UserRole + 1;

// Numbers, words, dates, addresses and longer phrases, varying by row.
QString CellText(int c, int r)
{
    if (c <= 5)
        return bench::MixedText(c, r);
    switch (c) {
    case 6: return QStringLiteral("%1 %2 %3").arg(bench::MixedWord(r * 7), bench::MixedWord(r / 10)).arg(r * 13 % 1000);
    default: return QString(r % 40 + 1, QLatin1Char(char('a' + r % 26)));
    }
}

struct Peer {
    const char* name;
    std::function<void()> prepare;
    std::function<void()> run;
};

struct Task {
    const char* name;
    std::function<void()> prepare;
    std::function<void()> run;
    std::vector<Peer> peers;
    // What the grid did in its last run (counts), printed under its time.
    std::function<QString()> detail;
};

bool Chosen(const char* name) { return Only.isEmpty() || QString::fromLatin1(name).contains(Only); }

void Report(const Task& task)
{
    if (!Chosen(task.name))
        return;
    const double ours = bench::BestOf(Runs, task.prepare, task.run);
    std::printf("%s\n", task.name);
    std::printf("  %-40s %9.1f ms\n", "TExStringGrid", ours);
    if (task.detail)
        std::printf("    %s\n", qPrintable(task.detail()));
    for (const Peer& peer : task.peers) {
        const double theirs = bench::BestOf(Runs, peer.prepare, peer.run);
        std::printf("  %-40s %9.1f ms   ratio grid / peer %.2f\n", peer.name, theirs, ours / theirs);
    }
}

// The model behind the proxy: display texts, and in the number column the
// value as a double in the role the proxy sorts by.
void FillModel(QStandardItemModel& model)
{
    model.setRowCount(Rows);
    model.setColumnCount(Cols);
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < Cols; ++c) {
            auto* item = new QStandardItem(CellText(c, r));
            if (c == NumberColumn)
                item->setData(CellText(c, r).toDouble(), NumberRole);
            model.setItem(r, c, item);
        }
    }
}

std::vector<QString> ColumnTexts(int c)
{
    std::vector<QString> texts;
    texts.reserve(size_t(Rows));
    for (int r = 0; r < Rows; ++r)
        texts.push_back(CellText(c, r));
    return texts;
}

// Sorting one column: the grid's QSort (back to the start with QUnSort), the
// proxy's sort (back with sort(-1)), and std::stable_sort of the column's texts.
Task SortTask(const char* name, TExStringGrid& grid, QSortFilterProxyModel& proxy, int column,
              std::vector<QString>& work, const std::vector<QString>& texts,
              const std::function<bool(const QString&, const QString&)>& less)
{
    Task task;
    task.name = name;
    task.prepare = [&grid] { grid.QUnSort(); };
    auto counts = std::make_shared<std::pair<int, int>>();
    task.run = [&grid, column, counts] {
        const int compares = grid.Compares();
        const int swaps = grid.Swaps();
        grid.Sort(column, sdAscending);
        *counts = {grid.Compares() - compares, grid.Swaps() - swaps};
    };
    task.detail = [counts] {
        return QStringLiteral("%1 comparisons, %2 row swaps").arg(counts->first).arg(counts->second);
    };
    task.peers.push_back({"QSortFilterProxyModel::sort",
                          [&proxy, column] {
                              proxy.sort(-1);
                              proxy.setSortRole(column == NumberColumn ? NumberRole : Qt::DisplayRole);
                          },
                          [&proxy, column] { proxy.sort(column, Qt::AscendingOrder); }});
    task.peers.push_back({"std::stable_sort of the texts", [&work, &texts] { work = texts; },
                          [&work, less] { std::stable_sort(work.begin(), work.end(), less); }});
    return task;
}

// ---- the filter half ------------------------------------------------------------------

constexpr int FilterTextColumn = 6;

// The sorting texts, with a word in the text column that holds "ab" in half
// of the rows, so that the wildcard keeps some rows and drops others.
QString FilterCellText(int c, int r)
{
    static const char* const words[] = {"label", "cable", "baker", "habit", "orbit", "amber"};
    if (c == FilterTextColumn)
        return CellText(c, r) + QLatin1Char(' ') + QLatin1String(words[r % 6]);
    return CellText(c, r);
}

// A proxy that keeps the rows whose number column is above a bound. It reads
// the value the model keeps beside the text or, as the fair peer of the
// grid's number filter, each row's text and the number in it
// (QString::toDouble), as the grid does.
class NumberAboveProxy : public QSortFilterProxyModel {
public:
    explicit NumberAboveProxy(bool readsText)
        : readsText_(readsText)
    {
    }

    void setBound(double value)
    {
        bound_ = value;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override
    {
        const QModelIndex cell = sourceModel()->index(sourceRow, NumberColumn, sourceParent);
        if (!readsText_)
            return cell.data(NumberRole).toDouble() > bound_;
        bool read = false;
        const double value = cell.data(Qt::DisplayRole).toString().toDouble(&read);
        return read && value > bound_;
    }

private:
    bool readsText_;
    double bound_ = std::numeric_limits<double>::lowest();
};

// The grid to filter: a header row over the rows, as a filtered table has.
void FillFilterGrid(TExStringGrid& grid)
{
    bench::FillGrid(grid, 900, 600, Rows + 1, Cols,
                    [](int c, int r) { return r == 0 ? QStringLiteral("H%1").arg(c) : FilterCellText(c, r - 1); });
    grid.SetFixedRows(1);
}

void FillFilterModel(QStandardItemModel& model)
{
    model.setRowCount(Rows);
    model.setColumnCount(Cols);
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < Cols; ++c) {
            auto* item = new QStandardItem(FilterCellText(c, r));
            if (c == NumberColumn)
                item->setData(FilterCellText(c, r).toDouble(), NumberRole);
            model.setItem(r, c, item);
        }
    }
}

// Prints whether the grid and the peer showed the same number of rows and
// keeps the answer for the exit code.
bool& allSame()
{
    static bool same = true;
    return same;
}

void CompareShownRows(const char* name, int grid, int peer)
{
    std::printf("    %s: grid shows %d rows, peer %d%s\n", name, grid, peer, grid == peer ? "" : "  MISMATCH");
    allSame() = allSame() && grid == peer;
}

int ShownDataRows(const TExStringGrid& grid) { return grid.RowCount() - grid.FixedRows(); }

// A peer of a filter task with the rows it shows after its run.
struct FilterPeer {
    Peer peer;
    std::function<int()> rows;
};

// FilterActive with one condition (switched off again before each run)
// against peers that apply the same filter.
Task FilterTask(const char* name, TExStringGrid& grid, int column, const QString& condition,
                std::vector<FilterPeer> peers)
{
    Task task;
    task.name = name;
    task.prepare = [&grid, column, condition] {
        grid.SetFilterActive(false);
        grid.Filter()->Clear();
        grid.Filter()->ColumnFilter(column)->SetCondition(condition);
    };
    task.run = [&grid] { grid.SetFilterActive(true); };
    // the grid has just run; each peer runs once more to be compared, and
    // showing the hidden rows again is timed against hiding them
    task.detail = [&grid, name, peers] {
        for (const FilterPeer& peer : peers) {
            peer.peer.prepare();
            peer.peer.run();
            CompareShownRows(name, ShownDataRows(grid), peer.rows());
        }
        const int shown = ShownDataRows(grid);
        const double showing = bench::BestOf(
            Runs, [&grid] { grid.SetFilterActive(true); }, [&grid] { grid.SetFilterActive(false); });
        return QStringLiteral("%1 rows left of %2; switching the filter off again takes %3 ms")
            .arg(shown)
            .arg(Rows)
            .arg(showing, 0, 'f', 1);
    };
    for (FilterPeer& peer : peers)
        task.peers.push_back(std::move(peer.peer));
    return task;
}

// A proxy that filters by a bound, set to the lowest value before each run.
template <class Proxy>
FilterPeer BoundPeer(const char* name, Proxy& proxy, double bound)
{
    return {Peer{name,
                 [&proxy] {
                     proxy.setBound(std::numeric_limits<double>::lowest());
                     proxy.rowCount();
                 },
                 [&proxy, bound] {
                     proxy.setBound(bound);
                     proxy.rowCount();
                 }},
            [&proxy] { return proxy.rowCount(); }};
}

std::vector<Task> FilterTasks(TExStringGrid& grid, QSortFilterProxyModel& wildcard, NumberAboveProxy& numbers,
                              NumberAboveProxy& textNumbers)
{
    auto wildcardPeer = [&wildcard](const char* pattern, Qt::CaseSensitivity cs) {
        return FilterPeer{Peer{"QSortFilterProxyModel wildcard",
                               [&wildcard, cs] {
                                   wildcard.setFilterCaseSensitivity(cs);
                                   wildcard.setFilterWildcard(QString());
                                   wildcard.rowCount();
                               },
                               [&wildcard, pattern] {
                                   wildcard.setFilterWildcard(QString::fromLatin1(pattern));
                                   wildcard.rowCount();
                               }},
                          [&wildcard] { return wildcard.rowCount(); }};
    };
    std::vector<Task> tasks;
    tasks.push_back(FilterTask("filter a text column by *ab*", grid, FilterTextColumn, QStringLiteral("*ab*"),
                               {wildcardPeer("*ab*", Qt::CaseSensitive)}));
    tasks.push_back(FilterTask("filter a number column by >50000", grid, NumberColumn, QStringLiteral(">50000"),
                               {BoundPeer("filterAcceptsRow number filter", numbers, 50000),
                                BoundPeer("filterAcceptsRow reading the texts", textNumbers, 50000)}));

    Task narrow;
    narrow.name = "NarrowDown a, then ab, in a text column";
    narrow.prepare = [&grid] {
        grid.SetFilterActive(false);
        grid.NarrowDown(QString(), FilterTextColumn);
    };
    narrow.run = [&grid] {
        grid.NarrowDown(QStringLiteral("a"), FilterTextColumn);
        grid.NarrowDown(QStringLiteral("ab"), FilterTextColumn);
    };
    narrow.peers.push_back({"QSortFilterProxyModel wildcard *a*, *ab*",
                            [&wildcard] {
                                wildcard.setFilterCaseSensitivity(Qt::CaseInsensitive);
                                wildcard.setFilterWildcard(QString());
                                wildcard.rowCount();
                            },
                            [&wildcard] {
                                wildcard.setFilterWildcard(QStringLiteral("*a*"));
                                wildcard.rowCount();
                                wildcard.setFilterWildcard(QStringLiteral("*ab*"));
                                wildcard.rowCount();
                            }});
    narrow.detail = [&grid, &wildcard, peer = narrow.peers.front()] {
        peer.prepare();
        peer.run();
        CompareShownRows("NarrowDown", ShownDataRows(grid), wildcard.rowCount());
        return QStringLiteral("%1 rows left of %2").arg(ShownDataRows(grid)).arg(Rows);
    };
    tasks.push_back(std::move(narrow));
    return tasks;
}

// The filter half: its own grid and model, so that the sorting above and the
// filtering here leave each other's rows alone.
void RunFilterHalf()
{
    TExStringGrid grid;
    FillFilterGrid(grid);
    QStandardItemModel model;
    FillFilterModel(model);
    QSortFilterProxyModel wildcard;
    wildcard.setDynamicSortFilter(false);
    wildcard.setSourceModel(&model);
    wildcard.setFilterKeyColumn(FilterTextColumn);
    NumberAboveProxy numbers(false);
    numbers.setDynamicSortFilter(false);
    numbers.setSourceModel(&model);
    NumberAboveProxy textNumbers(true);
    textNumbers.setDynamicSortFilter(false);
    textNumbers.setSourceModel(&model);
    std::printf("filtering: %d rows under a header row, best of %d\n", Rows, Runs);
    for (const Task& task : FilterTasks(grid, wildcard, numbers, textNumbers))
        Report(task);
}

} // namespace

int main(int argc, char** argv)
{
    Rows = bench::RowsFromArguments(argc, argv, Rows);
    if (argc > 2)
        Only = QString::fromLocal8Bit(argv[2]);
    bench::StartLikeTheProgram();
    QApplication app(argc, argv);

    TExStringGrid grid;
    bench::FillGrid(grid, 900, 600, Rows, Cols, CellText);
    grid.show();

    QStandardItemModel model;
    FillModel(model);
    QSortFilterProxyModel proxy;
    proxy.setDynamicSortFilter(false);
    proxy.setSourceModel(&model);
    QApplication::processEvents();

    const std::vector<QString> numbers = ColumnTexts(NumberColumn);
    const std::vector<QString> phrases = ColumnTexts(TextColumn);
    std::vector<QString> work;

    std::printf("sort_filter: %d x %d cells, best of %d\n", Rows, Cols, Runs);
    const std::vector<Task> tasks = {
        SortTask("sort by a number column", grid, proxy, NumberColumn, work, numbers,
                 [](const QString& a, const QString& b) { return a.toDouble() < b.toDouble(); }),
        SortTask("sort by a text column", grid, proxy, TextColumn, work, phrases,
                 [](const QString& a, const QString& b) { return a < b; }),
    };
    for (const Task& task : tasks)
        Report(task);
    if (std::any_of(tasks.begin(), tasks.end(), [](const Task& task) { return Chosen(task.name); }))
        std::printf("  (the grid breaks ties on the next columns: SortSettings.Full is on)\n");
    RunFilterHalf();
    return allSame() ? 0 : 1;
}
