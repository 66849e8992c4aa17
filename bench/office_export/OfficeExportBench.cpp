// Times the grid's exports into a workbook the user brought, at two sizes
// (10,000 and 100,000 rows; the arguments may say other sizes), and prints
// for each the ratio of the two times (about the ratio of the sizes when the
// export costs in proportion to its rows) and the ratio against the peer:
// the same rows written to a new workbook (SaveToXLS), which writes every
// cell once and edits nothing. A third argument runs only the exports whose
// names hold it (for a profiler).
//
// The user's workbook is the grid's own new workbook: a header row over the
// rows of mixed texts (numbers, words, decimals, dates, addresses, flags),
// loaded back into a grid outside the clock. Every time is the best of three
// runs; each run starts from a fresh copy of the workbook and a fresh load.

#include "bench/BenchSupport.h"
#include "grid/engine/ExGridDataSettings.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int Cols = 6;
constexpr int Runs = 3;
const QString SheetName = QStringLiteral("Liste");
QString Only;
QString Folder;

QString path(const QString& Name) { return QDir(Folder).filePath(Name); }

QString cellText(int c, int r) { return r == 0 ? QStringLiteral("H%1").arg(c) : bench::MixedText(c, r - 1); }

std::unique_ptr<TExStringGrid> filledGrid(int rows)
{
    auto grid = std::make_unique<TExStringGrid>();
    grid->Loaded();
    bench::FillGrid(*grid, 800, 600, rows + 1, Cols, cellText);
    grid->SetFixedRows(1);
    return grid;
}

// The user's workbook of the size: one sheet "Liste" of the grid's rows.
QString userBook(int rows)
{
    const QString book = path(QStringLiteral("user-%1.xlsx").arg(rows));
    if (QFile::exists(book))
        return book;
    filledGrid(rows)->SaveToXLSSheet(book, SheetName);
    return book;
}

struct State {
    std::unique_ptr<TExStringGrid> grid;
    QString file;
};

using Prepare = std::function<void(State&, int)>;
using Run = std::function<void(State&)>;

// A fresh copy of the user's workbook and the grid loaded from its sheet.
void loadedCopy(State& S, int rows)
{
    S.file = path(QStringLiteral("work.xlsx"));
    QFile::remove(S.file);
    QFile::copy(userBook(rows), S.file);
    S.grid = std::make_unique<TExStringGrid>();
    S.grid->Loaded();
    S.grid->SetFixedRows(1);
    S.grid->LoadFromXLSSheet(S.file, SheetName);
}

double timeOf(const Prepare& prepare, const Run& run, int rows)
{
    State state;
    return bench::BestOf(Runs, [&] { prepare(state, rows); }, [&] { run(state); });
}

struct Export {
    const char* name;
    Prepare prepare;
    Run run;
};

void report(const Export& e, int small, int large)
{
    if (!Only.isEmpty() && !QString::fromLatin1(e.name).contains(Only))
        return;
    const Prepare peerPrepare = [](State& S, int rows) {
        S.grid = filledGrid(rows);
        S.file = path(QStringLiteral("new.xlsx"));
        QFile::remove(S.file);
    };
    const Run peerRun = [](State& S) { S.grid->SaveToXLS(S.file, true); };
    const double t1 = timeOf(e.prepare, e.run, small), t2 = timeOf(e.prepare, e.run, large);
    const double p1 = timeOf(peerPrepare, peerRun, small), p2 = timeOf(peerPrepare, peerRun, large);
    std::printf("%s\n  %6d rows %9.1f ms   %6d rows %9.1f ms   growth %5.1f\n"
                "  the same rows to a new workbook: %9.1f ms (growth %5.1f)   ratio %5.2f\n",
                e.name, small, t1, large, t2, t2 / t1, p2, p2 / p1, t2 / p2);
    std::fflush(stdout);
}

const Export exports[] = {
    {"back into the loaded sheet, unchanged", loadedCopy, [](State& S) { S.grid->SaveToXLSSheet(S.file, SheetName); }},
    {"back into the loaded sheet, sorted by a column of words",
     [](State& S, int rows) {
         loadedCopy(S, rows);
         S.grid->Sort(1, sdAscending);
     },
     [](State& S) { S.grid->SaveToXLSSheet(S.file, SheetName); }},
    {"back into the loaded sheet, sorted by the running numbers descending",
     [](State& S, int rows) {
         loadedCopy(S, rows);
         S.grid->Sort(0, sdDescending);
     },
     [](State& S) { S.grid->SaveToXLSSheet(S.file, SheetName); }},
    {"back into the loaded sheet, one cell changed in the middle",
     [](State& S, int rows) {
         loadedCopy(S, rows);
         S.grid->SetCells(2, rows / 2, QStringLiteral("1234.5"));
     },
     [](State& S) { S.grid->SaveToXLSSheet(S.file, SheetName); }},
    {"back into the loaded sheet, every cell of a column changed",
     [](State& S, int rows) {
         loadedCopy(S, rows);
         for (int r = 1; r <= rows; ++r)
             S.grid->SetCells(4, r, QStringLiteral("10.0.%1.%2").arg(r % 256).arg(r / 256 % 256));
     },
     [](State& S) { S.grid->SaveToXLSSheet(S.file, SheetName); }},
    {"as a new sheet of the user's workbook", loadedCopy, [](State& S) { S.grid->SaveToXLSSheet(S.file, QStringLiteral("Export")); }},
};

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
    std::printf("exports into a workbook at %d and %d rows (growth: time at %d / time at %d; ratio: against the same rows "
                "written to a new workbook)\n\n",
                small, large, large, small);
    for (const Export& e : exports)
        report(e, small, large);
    return 0;
}
