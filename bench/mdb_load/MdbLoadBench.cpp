// The cost of reading a database in a process of its own: the query of
// LoadFromMDBTable on the test database through the reader program (started
// beside this program) against the same query run by mdbtools in this
// process, its answer read by the same code, so that the difference is the
// start of the reader and the pipe.

#include "bench/BenchSupport.h"
#include "platform/office/database/MdbDatabase.h"
#include "platform/office/database/reader/MdbQuery.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString file = QStringLiteral(CONFIGURATOR_FIXTURES "/office/DateTestDatabase.mdb");
    const QString sql = QStringLiteral("SELECT * FROM DateTest");
    constexpr int Runs = 50;

    size_t separate = 0;
    const double separateMs = bench::BestOf(Runs, [] {}, [&] { separate = platform::office::RunMdbQuery(file, sql).Rows.size(); });
    size_t inProcess = 0;
    const double inProcessMs = bench::BestOf(Runs, [] {}, [&] {
        const std::string answer = platform::office::ReadMdbDatabase(QFile::encodeName(file).constData(), sql.toUtf8().constData(), [] { return false; });
        inProcess = platform::office::ReadMdbAnswer(QByteArrayView(answer.data(), qsizetype(answer.size())), file, sql).Rows.size();
    });

    std::printf("mdb_load: SELECT * FROM DateTest on DateTestDatabase.mdb, best of %d\n", Runs);
    std::printf("  through the reader program          %8.2f ms (%zu records)\n", separateMs, separate);
    std::printf("  mdbtools in this process            %8.2f ms (%zu records)\n", inProcessMs, inProcess);
    std::printf("  ratio reader program / in process: %.2f\n", separateMs / inProcessMs);
    return 0;
}
