#include "grid/engine/ExGrid.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/office/OleAutomation.h"
#include "tests/grid/services/office/RecordingServer.h"
#include "tests/support/TempExeFolder.h"

#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>

#include <gtest/gtest.h>

using namespace officetest;

namespace {

std::unique_ptr<TExStringGrid> dbGrid(int rows)
{
    auto grid = std::make_unique<TExStringGrid>();
    grid->SetColCount(2);
    grid->SetRowCount(rows);
    grid->Loaded();
    return grid;
}

const QString fixture = QStringLiteral(CONFIGURATOR_FIXTURES "/office/DateTestDatabase.mdb");

// A record set of the test's own: one field "Name", records as texts
// (ActualSize 0 for an empty one), RecordCount as given.
class ScriptedRecords : public IOleDispatch, public std::enable_shared_from_this<ScriptedRecords> {
public:
    ScriptedRecords(int Count, QStringList Values) : count_(Count), values_(std::move(Values)) {}
    OleVariant Invoke(OleInvoke, const QString& M, const OleArgs& A, const OleNamedArgs&) override
    {
        if (SameMember(M, "RecordCount"))
            return count_;
        if (SameMember(M, "Eof"))
            return at_ >= values_.size();
        if (SameMember(M, "MoveNext"))
            ++at_;
        if (SameMember(M, "Fields"))
            return OleVariant(OleObject(shared_from_this()));
        if (SameMember(M, "Count"))
            return 1;
        if (SameMember(M, "Name"))
            return "Name";
        if (SameMember(M, "ActualSize"))
            return int(values_.value(at_).size());
        if (SameMember(M, "Value"))
            return values_.value(at_).isEmpty() ? OleVariant("stale") : OleVariant(values_.value(at_));
        (void)A;
        return {};
    }

private:
    int count_;
    QStringList values_;
    qsizetype at_ = 0;
};

} // namespace

TEST(ExGridOfficeDatabase, RecordingAdoSeesTheConnectionAndQuery)
{
    RecordingServer connection("ADODB.Connection", false);
    RecordingServer records("ADODB.RecordSet", false);
    records.rec->answers["Fields.Count"] = 1;
    records.rec->answers["Fields(0).Name"] = "Name";
    records.rec->answers["RecordCount"] = 0;
    records.rec->answers["Eof"] = true;
    auto grid = dbGrid(3);
    grid->LoadFromMDBTable("shop.mdb", "Orders");
    EXPECT_EQ(connection.rec->calls.first(), "Call Open(Driver={Microsoft Access Driver (*.mdb)};DBQ=shop.mdb)");
    EXPECT_TRUE(records.rec->calls.contains("Call Open(SELECT * FROM Orders)"));
    EXPECT_EQ(grid->Cells(1, 0), "Name");
    EXPECT_EQ(grid->ColCount(), 2);
    EXPECT_EQ(records.rec->calls.last(), "Call Close");
    EXPECT_EQ(connection.rec->calls.last(), "Call Close");
}

TEST(ExGridOfficeDatabase, TableNamesNeverMakeASecondStatement)
{
    RecordingServer connection("ADODB.Connection", false);
    RecordingServer records("ADODB.RecordSet", false);
    records.rec->answers["Fields.Count"] = 0;
    records.rec->answers["RecordCount"] = 0;
    records.rec->answers["Eof"] = true;
    auto grid = dbGrid(2);
    grid->LoadFromMDBTable("x.mdb", "Order Lines; DROP TABLE x");
    EXPECT_TRUE(records.rec->calls.contains("Call Open(SELECT * FROM [Order Lines; DROP TABLE x])"));
    EXPECT_THROW(grid->LoadFromMDBTable("x.mdb", "a] ; DELETE FROM b; [c"), EExGridError);
}

TEST(ExGridOfficeDatabase, RowsGrowPerRecordOrTakeTheKnownCount)
{
    struct Case {
        int fixedRows;
        int startRows;
        int recordCount;
        int expectRows;
    };
    const QStringList values = {"a", "", "c"};
    for (const Case c : {Case{1, 2, 3, 4}, Case{1, 9, 3, 4}, Case{1, 2, -1, 4}, Case{1, 9, -1, 9}, Case{0, 2, 3, 3}}) {
        RecordingServer connection("ADODB.Connection", false);
        RegisterOleServer("ADODB.RecordSet", [values, c] { return std::make_shared<ScriptedRecords>(c.recordCount, values); });
        auto grid = dbGrid(c.startRows);
        grid->SetFixedRows(c.fixedRows);
        grid->SetCells(1, c.fixedRows + 1, "old");
        grid->SetCells(1, 8, "below");
        grid->LoadFromMDBSQL("x.mdb", "SELECT Name FROM T");
        const QString where = QStringLiteral("case %1/%2/%3").arg(c.fixedRows).arg(c.startRows).arg(c.recordCount);
        EXPECT_EQ(grid->RowCount(), c.expectRows) << where.toStdString();
        EXPECT_EQ(grid->Cells(1, 0), c.fixedRows ? "Name" : "a") << where.toStdString();
        EXPECT_EQ(grid->Cells(1, c.fixedRows + 1), "") << where.toStdString();
        EXPECT_EQ(grid->Cells(1, c.fixedRows + 2), "c") << where.toStdString();
        if (c.startRows == 9) {
            EXPECT_EQ(grid->Cells(1, 8), "below") << where.toStdString();
        }
    }
}

TEST(ExGridOfficeDatabase, FixtureLoadsWithNamesAndTheTextsMdbExportShows)
{
    platform::ScopedFormatSettings locale({u'.', u',', u'/', u':', "mm/dd/yyyy", "hh:nn:ss"});
    auto grid = dbGrid(2);
    grid->LoadFromMDBTable(fixture, "DateTest");
    QStringList names;
    for (int c = 1; c < grid->ColCount(); ++c)
        names << grid->Cells(c, 0);
    EXPECT_EQ(names, QStringList({"IDCol", "DateTimeCol", "DateCol", "TimeCol", "LongTextCol", "ShortTextCol"}));
    EXPECT_EQ(grid->Cells(5, 1), "Hello");
    EXPECT_EQ(grid->Cells(5, 6), "New line\r\nin field");
    EXPECT_EQ(grid->Cells(6, 5), "Escaped new line \\r\\n in field");
    EXPECT_EQ(grid->Cells(2, 1), "12/02/2021");
    EXPECT_EQ(grid->Cells(2, 2).right(4), "9999");
}

// What users met: a database's time of day (TimeCol holding 0.75, or
// -0.75 as Access may store 18:00, no date) showed as "1899-12-30
// 18:00:00". A time of day shows as the locale's time alone, midnight too;
// a value with a day keeps its date.
TEST(ExGridOfficeDatabase, ATimeOfDayShowsAsATime)
{
    const QString folder = testsupport::TestFolder();
    QProcess script;
    script.start(QStringLiteral("python3"), {QStringLiteral(CONFIGURATOR_FIXTURES "/office/MakeMdbFixtures.py"), folder});
    ASSERT_TRUE(script.waitForFinished(60000) && script.exitCode() == 0) << script.readAllStandardError().toStdString();
    const struct {
        TFormatSettings locale;
        QStringList shown; // TimeCol of records 1 to 6
    } cases[] = {
        {{u'.', u',', u'-', u':', "yyyy-mm-dd", "hh:nn:ss"},
         {"18:00:00", "18:00:00", "13:45:40", "00:00:00", "1899-12-31 12:00:00", "2021-12-02 06:00:00"}},
        {platform::FormatSettingsFromLocale(QLocale(QStringLiteral("en_US"))),
         {"6:00:00 PM", "6:00:00 PM", "1:45:40 PM", "12:00:00 AM", "12/31/1899 12:00:00 PM", "12/2/2021 6:00:00 AM"}},
    };
    for (const auto& c : cases) {
        platform::ScopedFormatSettings locale(c.locale);
        auto grid = dbGrid(2);
        grid->LoadFromMDBSQL(folder + "/TimeOfDayDatabase.mdb", "SELECT IDCol, TimeCol FROM DateTest");
        QStringList shown;
        for (int r = 1; r < grid->RowCount(); ++r)
            shown << grid->Cells(2, r);
        EXPECT_EQ(shown, c.shown);
    }
}

namespace {

// Every count and text of the grid, to show that a failed load left it as it was.
QStringList gridState(TExStringGrid& Grid)
{
    QStringList state{QStringLiteral("%1x%2").arg(Grid.ColCount()).arg(Grid.RowCount())};
    for (int r = 0; r < Grid.RowCount(); ++r)
        for (int c = 0; c < Grid.ColCount(); ++c)
            state << Grid.Cells(c, r);
    return state;
}

struct DamagedCase {
    QString what;
    QByteArray bytes;
    bool mustFail;
};

// The damaged file the fuzzer found (also padded to whole pages, so that
// mdbtools reads it), the test database cut at 1,000 places
// and 200 copies with one byte changed (seeded, so that a failure repeats).
std::vector<DamagedCase> damagedDatabases()
{
    QFile sound(fixture);
    EXPECT_TRUE(sound.open(QIODevice::ReadOnly));
    const QByteArray bytes = sound.readAll();
    QFile found(QStringLiteral(CONFIGURATOR_FIXTURES "/office/DamagedDateTest.mdb"));
    EXPECT_TRUE(found.open(QIODevice::ReadOnly));
    const QByteArray damaged = found.readAll();
    // padded to whole pages, the damaged file reaches mdbtools
    const QByteArray padded = damaged + QByteArray(4096 - damaged.size() % 4096, '\0');
    std::vector<DamagedCase> cases{{"DamagedDateTest.mdb", damaged, true}, {"DamagedDateTest.mdb padded", padded, true}};
    QRandomGenerator random(102);
    for (int i = 0; i < 1000; ++i) {
        const qsizetype cut = random.bounded(qsizetype(1), bytes.size());
        // a file cut at a page's end may still hold every page the query reads
        cases.push_back({QStringLiteral("cut at %1").arg(cut), bytes.left(cut), cut % 4096 != 0});
    }
    for (int i = 0; i < 200; ++i) {
        QByteArray flipped = bytes;
        const qsizetype at = random.bounded(flipped.size());
        flipped[at] = char(flipped[at] ^ char(1 + random.bounded(255)));
        cases.push_back({QStringLiteral("byte %1 changed").arg(at), flipped, false});
    }
    return cases;
}

} // namespace

// A database that mdbtools cannot read is read by the reader program alone:
// the load gives the file's name and the reason, or the rows the file holds,
// and a failed load leaves every count and text of the grid as it was.
TEST(ExGridOfficeDatabase, DamagedDatabasesGiveAnErrorAndLeaveTheGridAsItWas)
{
    auto grid = dbGrid(3);
    grid->SetCells(1, 1, "kept");
    int index = 0;
    for (const DamagedCase& c : damagedDatabases()) {
        const QString path = testsupport::WriteTestFile(QStringLiteral("damaged.mdb"), c.bytes);
        const QStringList before = gridState(*grid);
        const bool byTable = index++ % 2 == 0;
        try {
            if (byTable)
                grid->LoadFromMDBTable(path, "DateTest");
            else
                grid->LoadFromMDBSQL(path, "SELECT * FROM DateTest");
            EXPECT_FALSE(c.mustFail) << c.what.toStdString() << " loaded";
            grid = dbGrid(3);
            grid->SetCells(1, 1, "kept");
        } catch (const EOleError& e) {
            EXPECT_TRUE(e.Message().startsWith(QDir::toNativeSeparators(path) + ": ")) << e.Message().toStdString();
            EXPECT_EQ(gridState(*grid), before) << c.what.toStdString();
        }
    }
}
