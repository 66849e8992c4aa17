#include "platform/office/database/MdbAnswerFormat.h"
#include "platform/office/database/MdbDatabase.h"
#include "platform/office/database/reader/MdbQuery.h"
#include "tests/platform/office/OfficeTestBytes.h"
#include "tests/support/TempExeFolder.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>

#include <gtest/gtest.h>

// g++ and clang each say in their own way that the address sanitizer is on.
#if defined(__SANITIZE_ADDRESS__)
#define MDB_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MDB_TEST_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(MDB_TEST_ADDRESS_SANITIZER)
// The sanitizer's runtime counts what the program has taken from its heap.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

using namespace platform::office;

namespace {

const QString DatabaseFixture = QStringLiteral(CONFIGURATOR_FIXTURES "/office/DateTestDatabase.mdb");

using officetest::le16;
using officetest::le32;

QByteArray propertyRecord(int Kind, const QByteArray& Contents) { return le32(int(Contents.size()) + 6) + le16(Kind) + Contents; }

// One name, "KeepLocal", and one object with the text value "T" for it.
QByteArray namesRecord() { return propertyRecord(0x80, le16(18) + QByteArray("K\0e\0e\0p\0L\0o\0c\0a\0l\0", 18)); }

QByteArray valueRecord(int Length, int NameIndex) { return le16(Length) + "\x01\x0a" + le16(NameIndex) + le16(2) + QByteArray("T\0", 2); }

QByteArray valuesRecord(const QByteArray& Values) { return propertyRecord(0, le16(6) + le16(0) + le16(0) + Values); }

} // namespace

TEST(MdbDatabase, PropertyBlocksThatLibmdbCannotWalkAreRefused)
{
    const struct {
        const char* what;
        QByteArray block;
        bool sound;
    } cases[] = {
        {"a sound block", "MR2" + QByteArray(1, '\0') + namesRecord() + valuesRecord(valueRecord(10, 0)), true},
        {"a value record of length 0", "KKD" + QByteArray(1, '\0') + namesRecord() + valuesRecord(valueRecord(0, 0)), false},
        {"a value naming no known name ends the walk", "MR2" + QByteArray(1, '\0') + namesRecord() + valuesRecord(valueRecord(0, 1)),
         true},
        {"a record of length 0", "MR2" + QByteArray(1, '\0') + le32(0) + le16(0x80), false},
        {"a record longer than the block", "MR2" + QByteArray(1, '\0') + le32(400) + le16(0x80) + le16(0), false},
        {"a name longer than its record", "MR2" + QByteArray(1, '\0') + propertyRecord(0x80, le16(40) + "Ke"), false},
        {"a value head cut short", "MR2" + QByteArray(1, '\0') + namesRecord() + valuesRecord(valueRecord(10, 0).left(5)), false},
        {"a block of another kind is not walked", QByteArray("XYZ\0", 4) + le32(0), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MdbPropertiesAreSound(std::string_view(c.block.constData(), size_t(c.block.size()))), c.sound) << c.what;
}

// libmdbsql's state is made before the file is opened: a file that is no
// database must leave none of it behind (the sanitizer build's leak check).
TEST(MdbDatabase, AFileThatIsNoDatabaseIsRefusedAndLeavesNothingBehind)
{
    const QString text = testsupport::WriteTestFile(QStringLiteral("text.mdb"), QByteArray("not a database\n").repeated(300));
    for (const QString& path : {text, testsupport::TestFilePath(QStringLiteral("missing.mdb"))}) {
        try {
            CheckMdbDatabase(path);
            ADD_FAILURE() << "refused no file";
        } catch (const EOleError& e) {
            EXPECT_TRUE(e.Message().startsWith(QDir::toNativeSeparators(path))) << e.Message().toStdString();
        }
    }
}

// The fixture's catalog holds the property block of a table whose only value
// record is made to step in place: libmdb would walk it forever.
TEST(MdbDatabase, DamagedCatalogPropertiesEndTheQueryQuickly)
{
    QFile fixture(DatabaseFixture);
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    QByteArray bytes = fixture.readAll();
    const QByteArray sound = "MR2" + QByteArray(1, '\0') + namesRecord() + valuesRecord(valueRecord(10, 0));
    const qsizetype block = bytes.indexOf(sound);
    ASSERT_GE(block, 0);
    EXPECT_EQ(RunMdbQuery(DatabaseFixture, QStringLiteral("SELECT * FROM DateTest")).Names.size(), 6);

    bytes.replace(block, sound.size(), "MR2" + QByteArray(1, '\0') + namesRecord() + valuesRecord(valueRecord(0, 0)));
    const QString damaged = testsupport::WriteTestFile(QStringLiteral("damaged.mdb"), bytes);
    QElapsedTimer timer;
    timer.start();
    try {
        (void)RunMdbQuery(damaged, QStringLiteral("SELECT * FROM DateTest"));
        ADD_FAILURE() << "a damaged catalog was read";
    } catch (const EOleError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("the database's catalog is damaged"))) << e.Message().toStdString();
    }
    EXPECT_LT(timer.elapsed(), 5000);
}

namespace {

const QString Damaged = QStringLiteral("the database is damaged or not an Access database");

// An answer of the reader program, built by hand.
QByteArray answerHead(int Status) { return QByteArray("MDBA\x01", 5) + char(Status); }
QByteArray answerText(const QByteArray& Text) { return le32(uint32_t(Text.size())) + Text; }

// Three columns (text, number, date) and two records, the second all empty.
QByteArray soundAnswer()
{
    const QByteArray stored("\x00\x00\x00\x00\x00\x80\xe5\x40", 8); // 44,032 days: 2020-07-21
    return answerHead(0) + le32(3) + char(0) + answerText("Name") + char(2) + answerText("Count") + char(3) + answerText("When") +
           'R' + char(1) + answerText("K\xc3\xb6ln") + char(1) + answerText("12.5") + char(2) + answerText("07/25/20 00:00:00") +
           stored + 'R' + char(0) + char(0) + char(0) + 'E' + le32(2);
}

QString failureOf(const std::function<void()>& Call)
{
    try {
        Call();
    } catch (const EOleError& e) {
        return e.Message();
    }
    return QStringLiteral("no failure");
}

} // namespace

TEST(MdbDatabase, ASoundAnswerGivesItsRowsAndValues)
{
    const MdbResult result = ReadMdbAnswer(soundAnswer(), QStringLiteral("x.mdb"), QStringLiteral("SELECT * FROM T"));
    EXPECT_EQ(result.Names, QStringList({"Name", "Count", "When"}));
    ASSERT_EQ(result.Rows.size(), 2u);
    EXPECT_EQ(result.Rows[0][0].Value.ToText(), QStringLiteral("K\u00f6ln"));
    EXPECT_EQ(result.Rows[0][0].ActualSize, 5);
    EXPECT_EQ(result.Rows[0][1].Value.Type(), OleType::Number);
    EXPECT_EQ(result.Rows[0][1].Value.ToNumber(), 12.5);
    EXPECT_EQ(result.Rows[0][2].Value.Type(), OleType::Date);
    EXPECT_EQ(result.Rows[0][2].Value.ToNumber(), 44032.0);
    for (const MdbField& field : result.Rows[1])
        EXPECT_TRUE(field.Value.IsEmpty() && field.ActualSize == 0);
}

// Any answer the reader did not finish, or that breaks the format, is a
// damaged database: no rows come out of it.
TEST(MdbDatabase, ACutOrMalformedAnswerIsADamagedDatabase)
{
    const QByteArray sound = soundAnswer();
    const QString expected = QStringLiteral("x.mdb: ") + Damaged;
    for (qsizetype cut = 0; cut < sound.size(); ++cut)
        EXPECT_EQ(failureOf([&] { ReadMdbAnswer(sound.left(cut), "x.mdb", "q"); }), expected) << "cut at " << cut;
    const struct {
        const char* what;
        QByteArray answer;
    } cases[] = {
        {"a byte after the end", sound + 'E'},
        {"another format", QByteArray(sound).replace(0, 4, "MDBX")},
        {"another version", QByteArray(sound).replace(4, 1, "\x02")},
        {"an unknown status", answerHead(9) + answerText("")},
        {"an unknown column kind", answerHead(0) + le32(1) + char(7) + answerText("A") + 'E' + le32(0)},
        {"an unknown field tag", answerHead(0) + le32(1) + char(0) + answerText("A") + 'R' + char(5) + 'E' + le32(1)},
        {"a record count that does not match", answerHead(0) + le32(1) + char(0) + answerText("A") + 'R' + char(0) + 'E' + le32(2)},
        {"a text longer than the answer", answerHead(0) + le32(1) + char(0) + le32(0xFFFFFFF0u) + "A" + 'E' + le32(0)},
        {"too many columns", answerHead(0) + le32(mdbanswer::MaxColumns + 1) + 'E' + le32(0)},
        {"a detail too long", answerHead(3) + answerText(QByteArray(int(mdbanswer::MaxDetail) + 1, 'x'))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failureOf([&] { ReadMdbAnswer(c.answer, "x.mdb", "q"); }), expected) << c.what;
}

TEST(MdbDatabase, EachReportOfTheReaderNamesItsReason)
{
    const struct {
        int status;
        QByteArray detail;
        QString reason;
    } cases[] = {
        {1, "", QStringLiteral("not an Access database")},
        {2, "", QStringLiteral("the database's catalog is damaged")},
        {3, "Column X not found", QStringLiteral("the query \"SELECT X FROM T\" failed: Column X not found")},
        {4, "", Damaged},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failureOf([&] { ReadMdbAnswer(answerHead(c.status) + answerText(c.detail), "x.mdb", "SELECT X FROM T"); }),
                  QStringLiteral("x.mdb: ") + c.reason);
}

TEST(MdbDatabase, LibmdbMessagesOfDamageAreTold)
{
    EXPECT_TRUE(MdbMessageTellsDamage("warning: Invalid data location detected in mdb_crack_row. Table:DateTest Column:3"));
    EXPECT_TRUE(MdbMessageTellsDamage("mdb_read_table: Unable to read page 40"));
    EXPECT_TRUE(MdbMessageTellsDamage("Warning: incorrect memo length"));
    EXPECT_FALSE(MdbMessageTellsDamage("Warning: mdb_col_to_string called on unsupported data type 17."));
    EXPECT_FALSE(MdbMessageTellsDamage("Column X not found"));
}

// Stand-ins for the reader program: whatever way it ends without a whole
// answer, the load reports a damaged database and no rows.
TEST(MdbDatabase, AReaderThatFailsIsADamagedDatabase)
{
    struct Restore {
        ~Restore() { ResetMdbReaderProgram(); }
    } restore;
    // one page: the program's own checks of the file pass
    const QString database = testsupport::WriteTestFile(QStringLiteral("shop.mdb"), QByteArray(4096, '\0'));
    const struct {
        const char* what;
        QByteArray script;
    } cases[] = {
        {"crashes", "kill -SEGV $$\n"},
        {"is killed", "kill -KILL $$\n"},
        {"ends with a failure", "printf 'MDBA'\nexit 1\n"},
        {"answers garbage", "printf 'hello'\n"},
        {"answers nothing", ":\n"},
        {"runs past its time limit", "exec sleep 20\n"},
    };
    for (const auto& c : cases) {
        const QString program = testsupport::WriteTestFile(QStringLiteral("reader.sh"), "#!/bin/sh\n" + c.script);
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        SetMdbReaderProgram(program, 1500);
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(failureOf([&] { RunMdbQuery(database, "SELECT * FROM T"); }), QDir::toNativeSeparators(database) + ": " + Damaged)
            << c.what;
        EXPECT_LT(timer.elapsed(), 10000) << c.what;
    }
    SetMdbReaderProgram(testsupport::TestFilePath(QStringLiteral("missing-reader")), 1500);
    EXPECT_TRUE(failureOf([&] { RunMdbQuery(database, "SELECT * FROM T"); }).contains(QStringLiteral("cannot be started")));
}

// The file the fuzzer found: libmdb read past its page buffers on it.
TEST(MdbDatabase, TheDamagedTestDatabaseGivesAnErrorAndNoRows)
{
    const QString damaged = QStringLiteral(CONFIGURATOR_FIXTURES "/office/DamagedDateTest.mdb");
    EXPECT_EQ(failureOf([&] { RunMdbQuery(damaged, QStringLiteral("SELECT * FROM DateTest")); }),
              QDir::toNativeSeparators(damaged) + ": " + Damaged);
}

namespace {

// The bytes the program has taken from the heap.
qint64 heapInUse()
{
#if defined(MDB_TEST_ADDRESS_SANITIZER)
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    return qint64(mallinfo2().uordblks);
#endif
}

// An answer of Rows records of Columns text columns, each field Text (empty: no value).
QByteArray answerOf(quint32 Columns, quint32 Rows, const QByteArray& Text)
{
    QByteArray head = answerHead(0) + le32(Columns);
    for (quint32 c = 0; c < Columns; ++c)
        head += char(0) + answerText("C" + QByteArray::number(c));
    const QByteArray field = Text.isEmpty() ? QByteArray(1, char(mdbanswer::FieldEmpty)) : char(mdbanswer::FieldText) + answerText(Text);
    const QByteArray record = 'R' + field.repeated(Columns);
    return head + record.repeated(Rows) + 'E' + le32(Rows);
}

} // namespace

// What the reading keeps is what the caps are computed from: measured on
// answers of every shape, it stays within the cost the caps bound.
TEST(MdbDatabase, HoldingAnAnswerCostsNoMoreThanItsCapsAllow)
{
    const struct {
        const char* what;
        quint32 columns, rows;
        QByteArray text;
    } cases[] = {
        {"empty fields", 10, 20000, ""},
        {"short texts", 5, 20000, "seven!!"},
        {"long texts", 3, 2000, QByteArray(1000, 'x')},
        {"letters beyond ASCII", 2, 5000, "\xc3\xa9t\xc3\xa9"},
        {"records without columns", 0, 100000, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray answer = answerOf(c.columns, c.rows, c.text);
        const qint64 before = heapInUse();
        const MdbResult result = ReadMdbAnswer(answer, "x.mdb", "q");
        const qint64 cost = heapInUse() - before;
        ASSERT_EQ(result.Rows.size(), size_t(c.rows));
        const qint64 fields = qint64(c.rows) * std::max<quint32>(c.columns, 1);
        const qint64 texts = c.text.isEmpty() ? 0 : qint64(c.rows) * c.columns;
        const qint64 bound = MdbAnswerCost(c.rows, fields, texts + c.columns, texts * c.text.size() + 4 * c.columns);
        EXPECT_LE(cost, bound);
        // the measure sees the rows at all
        EXPECT_GE(cost, qint64(c.rows) * qint64(sizeof(std::vector<MdbField>)));
    }
}

TEST(MdbDatabase, AnAnswerPastItsCapsIsTooLarge)
{
    const QString tooLarge = QStringLiteral("x.mdb: ") + MdbTooLargeReason();
    EXPECT_TRUE(tooLarge.contains("too large")) << tooLarge.toStdString();
    // At the field cap the answer is read; one record more is refused.
    EXPECT_EQ(ReadMdbAnswer(answerOf(0, quint32(MaxAnswerFields), ""), "x.mdb", "q").Rows.size(), size_t(MaxAnswerFields));
    EXPECT_EQ(failureOf([&] { ReadMdbAnswer(answerOf(0, quint32(MaxAnswerFields) + 1, ""), "x.mdb", "q"); }), tooLarge);
    // Text past the cap, in a field or in a column's name.
    const QByteArray longText(qsizetype(MaxAnswerText) + 1, 'x');
    EXPECT_EQ(failureOf([&] { ReadMdbAnswer(answerHead(0) + le32(1) + char(0) + answerText("A") + 'R' + char(1) +
                                             answerText(longText) + 'E' + le32(1), "x.mdb", "q"); }),
              tooLarge);
    EXPECT_EQ(failureOf([&] { ReadMdbAnswer(answerHead(0) + le32(1) + char(0) + answerText(longText) + 'E' + le32(0), "x.mdb", "q"); }),
              tooLarge);

    // A reader that writes past the answer's own cap is ended and told as too large.
    struct Restore {
        ~Restore() { ResetMdbReaderProgram(); }
    } restore;
    const QString database = testsupport::WriteTestFile(QStringLiteral("shop.mdb"), QByteArray(4096, '\0'));
    const QString program = testsupport::WriteTestFile(QStringLiteral("reader.sh"), "#!/bin/sh\nexec cat /dev/zero\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // time enough to pass the cap also on a busy machine
    SetMdbReaderProgram(program, 120000);
    EXPECT_EQ(failureOf([&] { RunMdbQuery(database, "SELECT * FROM T"); }).toStdString(),
              (QDir::toNativeSeparators(database) + ": " + MdbTooLargeReason()).toStdString());
}
