// The cost of reading a database in a process of its own: LoadFromMDBTable
// on the test database (the reader program started beside this program)
// against the same query run by mdbtools in this process, its answer read by
// the same code, so that the difference is the start of the reader.

#include "bench/BenchSupport.h"
#include "platform/office/MdbDatabase.h"
#include "platform/office/reader/MdbQuery.h"

#include <QtWidgets/QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    bench::UseOffscreenUnlessChosen();
    QApplication app(argc, argv);
    const QString file = QStringLiteral(CONFIGURATOR_FIXTURES "/office/DateTestDatabase.mdb");
    const QString sql = QStringLiteral("SELECT * FROM DateTest");
    constexpr int Runs = 20;

    int rows = 0;
    const double separate = bench::BestOf(Runs, [] {}, [&] {
        TExStringGrid grid;
        grid.LoadFromMDBTable(file, QStringLiteral("DateTest"));
        rows = grid.RowCount();
    });
    size_t records = 0;
    const double inProcess = bench::BestOf(Runs, [] {}, [&] {
        const std::string answer = platform::office::ReadMdbDatabase(file.toLocal8Bit().constData(), sql.toUtf8().constData(), [] { return false; });
        records = platform::office::ReadMdbAnswer(QByteArrayView(answer.data(), qsizetype(answer.size())), file, sql).Rows.size();
    });

    std::printf("mdb_load: DateTestDatabase.mdb, table DateTest, best of %d\n", Runs);
    std::printf("  LoadFromMDBTable through the reader program %8.2f ms (%d grid rows)\n", separate, rows);
    std::printf("  the query by mdbtools in this process        %8.2f ms (%zu records)\n", inProcess, records);
    std::printf("  ratio reader program / in process: %.2f\n", separate / inProcess);
    return 0;
}
