// Queries with a condition, checked against mdb-export: the reader's answer
// is the rows the condition selects, or an error that names the condition.

#include "platform/office/OleAutomation.h"
#include "platform/office/database/MdbDatabase.h"
#include "platform/office/database/MdbQueryText.h"
#include "platform/office/database/reader/MdbLike.h"
#include "platform/office/database/reader/MdbTextUnits.h"
#include "tests/support/TempExeFolder.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace platform::office;

namespace {

const QString SampleDatabase = QStringLiteral(CONFIGURATOR_FIXTURES "/office/DateTestDatabase.mdb");

QString refusalOf(const std::function<void()>& Act)
{
    try {
        Act();
    } catch (const EOleError& e) {
        return e.Message();
    }
    return {};
}

// The databases with NULL fields, a currency column and long memos, made
// from the sample database by the fixture script.
QString madeDatabase(const QString& Name)
{
    const QString folder = testsupport::TestFolder();
    const QString path = folder + u'/' + Name;
    if (!QFile::exists(path)) {
        QProcess script;
        script.start(QStringLiteral("python3"), {QStringLiteral(CONFIGURATOR_FIXTURES "/office/MakeMdbFixtures.py"), folder});
        EXPECT_TRUE(script.waitForFinished(60000) && script.exitCode() == 0) << script.readAllStandardError().toStdString();
    }
    return path;
}

// One record as mdb-export writes it: a field is NULL (nullopt) or its text.
using ExportRecord = std::vector<std::optional<QString>>;

// mdb-export's CSV, NULL written as "~"; quoted fields may hold line breaks.
std::vector<ExportRecord> exportedRecords(const QString& Database)
{
    QProcess exporter;
    exporter.start(QStringLiteral("mdb-export"), {QStringLiteral("-H"), QStringLiteral("-0"), QStringLiteral("~"), Database, QStringLiteral("DateTest")});
    EXPECT_TRUE(exporter.waitForFinished(60000));
    const QString csv = QString::fromUtf8(exporter.readAllStandardOutput());
    std::vector<ExportRecord> records(1);
    QString field;
    bool quoted = false, wasQuoted = false;
    auto endField = [&] {
        records.back().push_back(!wasQuoted && field == u"~" ? std::nullopt : std::optional<QString>(field));
        field.clear();
        wasQuoted = false;
    };
    for (qsizetype i = 0; i < csv.size(); ++i) {
        const QChar c = csv[i];
        if (quoted) {
            if (c == u'"' && i + 1 < csv.size() && csv[i + 1] == u'"')
                field += csv[++i];
            else if (c == u'"')
                quoted = false;
            else
                field += c;
        } else if (c == u'"') {
            quoted = wasQuoted = true;
        } else if (c == u',') {
            endField();
        } else if (c == u'\n') {
            endField();
            records.emplace_back();
        } else {
            field += c;
        }
    }
    records.pop_back();
    return records;
}

enum class Op { Equal, Less, Greater, IsNull, IsNotNull };

struct ConditionCase {
    QString column;
    Op op;
    QString constant; // as written in the query
};

QString conditionSql(const ConditionCase& C)
{
    switch (C.op) {
    case Op::Equal: return C.column + QStringLiteral(" = ") + C.constant;
    case Op::Less: return C.column + QStringLiteral(" < ") + C.constant;
    case Op::Greater: return C.column + QStringLiteral(" > ") + C.constant;
    case Op::IsNull: return C.column + QStringLiteral(" IS NULL");
    case Op::IsNotNull: return C.column + QStringLiteral(" IS NOT NULL");
    }
    return {};
}

template <typename T> bool holds(Op O, const T& Field, const T& Constant)
{
    return O == Op::Equal ? Field == Constant : O == Op::Less ? Field < Constant : Field > Constant;
}

// How the database orders texts: without regard to case, and a letter with
// an accent beside the same letter without it (Ö with O, before P); texts
// equal in their letters are ordered by their accents.
int databaseOrder(const QString& A, const QString& B)
{
    const auto key = [](const QString& Text, bool Accents) {
        QString k;
        for (const QChar c : Text.toCaseFolded().normalized(QString::NormalizationForm_D))
            if (Accents || !c.isMark())
                k += c;
        return k;
    };
    if (const int letters = key(A, false).compare(key(B, false)); letters != 0)
        return letters;
    return key(A, true).compare(key(B, true));
}

bool holdsText(Op O, const QString& Field, const QString& Constant) { return holds(O, databaseOrder(Field, Constant), 0); }

// A Yes/No column holds -1 for Yes and 0 for No (never NULL); True and Yes
// in a condition are -1, False and No 0, as the database reads them.
double yesNoConstant(const QString& Constant)
{
    for (const char* yes : {"True", "Yes"})
        if (Constant.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0)
            return -1;
    for (const char* no : {"False", "No"})
        if (Constant.compare(QLatin1String(no), Qt::CaseInsensitive) == 0)
            return 0;
    return Constant.toDouble();
}

constexpr int IdColumn = 0;
constexpr int DateColumn = 2;

// The ids of the records the condition selects, computed here from the
// exported records. mdb-export writes no date before 1900 or in year 9999
// and a zero-length text as NULL: dates are taken from the stored values
// the unconditioned query gives, and the records whose text is empty (not
// NULL) are named by the caller.
QStringList expectedIds(const std::vector<ExportRecord>& Records, const MdbResult& All, const ConditionCase& C, int Column,
                        const QStringList& EmptyTexts)
{
    QStringList ids;
    for (size_t r = 0; r < Records.size(); ++r) {
        const ExportRecord& record = Records[r];
        const QString id = *record[IdColumn];
        const bool isNull = !record[size_t(Column)] && !EmptyTexts.contains(id);
        bool selected = false;
        if (C.op == Op::IsNull || C.op == Op::IsNotNull)
            selected = isNull == (C.op == Op::IsNull);
        else if (isNull)
            selected = false;
        else if (Column == DateColumn)
            selected = holds(C.op, All.Rows[r][size_t(Column)].Value.ToNumber(),
                             double(QDate(1899, 12, 30).daysTo(QDate::fromString(C.constant.mid(1, 10), Qt::ISODate))));
        else if (All.Rows[r][size_t(Column)].Value.Type() == OleType::Boolean)
            selected = holds(C.op, *record[size_t(Column)] == u"1" ? -1.0 : 0.0, yesNoConstant(C.constant));
        else if (C.constant.startsWith(u'\''))
            selected = holdsText(C.op, record[size_t(Column)].value_or(QString()), C.constant.mid(1, C.constant.size() - 2));
        else
            selected = holds(C.op, record[size_t(Column)]->toDouble(), C.constant.toDouble());
        if (selected)
            ids << id;
    }
    return ids;
}

QStringList answeredIds(const QString& Database, const QString& Condition)
{
    QStringList ids;
    for (const auto& row : RunMdbQuery(Database, QStringLiteral("SELECT * FROM DateTest WHERE ") + Condition).Rows)
        ids << row[IdColumn].Value.ToText();
    return ids;
}

void checkConditions(const QString& Database, const std::vector<std::pair<QString, QStringList>>& Columns, const QStringList& EmptyTexts)
{
    const std::vector<ExportRecord> records = exportedRecords(Database);
    const MdbResult all = RunMdbQuery(Database, QStringLiteral("SELECT * FROM DateTest"));
    ASSERT_EQ(records.size(), all.Rows.size());
    ASSERT_FALSE(records.empty());
    for (const auto& [column, constants] : Columns) {
        const int index = int(all.Names.indexOf(column));
        ASSERT_GE(index, 0) << column.toStdString();
        std::vector<ConditionCase> cases{{column, Op::IsNull, {}}, {column, Op::IsNotNull, {}}};
        for (const QString& constant : constants)
            for (const Op op : {Op::Equal, Op::Less, Op::Greater})
                cases.push_back({column, op, constant});
        // a Yes/No column may refuse to be ordered, naming the condition
        const bool yesNo = all.Rows.front()[size_t(index)].Value.Type() == OleType::Boolean;
        for (const ConditionCase& c : cases) {
            const QString condition = conditionSql(c);
            QStringList answered;
            const QString refusal = refusalOf([&] { answered = answeredIds(Database, condition); });
            if (!refusal.isEmpty()) {
                EXPECT_TRUE(yesNo && (c.op == Op::Less || c.op == Op::Greater) && refusal.contains(QStringLiteral("the condition \"") + column) &&
                            refusal.contains(QStringLiteral("cannot be evaluated")))
                    << condition.toStdString() << ": " << refusal.toStdString();
                continue;
            }
            EXPECT_EQ(answered, expectedIds(records, all, c, index, EmptyTexts)) << condition.toStdString() << " on " << Database.toStdString();
        }
    }
}

} // namespace

TEST(MdbCondition, TheSampleDatabaseAnswersTheRowsEachConditionSelects)
{
    checkConditions(SampleDatabase,
                    {{QStringLiteral("IDCol"), {QStringLiteral("3"), QStringLiteral("2.5"), QStringLiteral("3000000000"), QStringLiteral("2147483648")}},
                     {QStringLiteral("DateCol"), {QStringLiteral("'2021-12-02'"), QStringLiteral("'1900-01-01'"), QStringLiteral("'2021-12-03'")}},
                     {QStringLiteral("ShortTextCol"), {QStringLiteral("'Hello'"), QStringLiteral("'hello'"), QStringLiteral("'No new line'"),
                                                       QStringLiteral("'a'")}},
                     {QStringLiteral("LongTextCol"), {QStringLiteral("'Hello'"), QStringLiteral("'year 9999'"), QStringLiteral("'o'")}}},
                    {});
}

TEST(MdbCondition, NullFieldsCurrencyAndLongMemosAnswerTheRowsEachConditionSelects)
{
    const QString database = madeDatabase(QStringLiteral("MemoNullDatabase.mdb"));
    checkConditions(database,
                    {{QStringLiteral("Amounts"), {QStringLiteral("14"), QStringLiteral("100.5"), QStringLiteral("0.1"), QStringLiteral("-3.25"),
                                                  QStringLiteral("4294967297"), QStringLiteral("2147483648")}},
                     {QStringLiteral("IDCol"), {QStringLiteral("4")}},
                     {QStringLiteral("DateCol"), {QStringLiteral("'2021-12-02'"), QStringLiteral("'1900-01-01'")}},
                     {QStringLiteral("ShortTextCol"), {QStringLiteral("'Hello'"), QStringLiteral("'Pre-1000 years'")}},
                     {QStringLiteral("LongTextCol"), {QStringLiteral("'Year 9999'")}}},
                    {QStringLiteral("5")});
}

TEST(MdbCondition, AYesNoColumnAnswersTheRowsEachConditionSelects)
{
    const QString database = madeDatabase(QStringLiteral("YesNoDatabase.mdb"));
    const MdbResult all = RunMdbQuery(database, QStringLiteral("SELECT YesNoColumn FROM DateTest"));
    ASSERT_FALSE(all.Rows.empty());
    EXPECT_EQ(all.Rows[0][0].Value.Type(), OleType::Boolean) << "a Yes/No field loads as a Boolean";
    checkConditions(database,
                    {{QStringLiteral("YesNoColumn"), {QStringLiteral("True"), QStringLiteral("false"), QStringLiteral("Yes"), QStringLiteral("No"),
                                                      QStringLiteral("-1"), QStringLiteral("0"), QStringLiteral("1")}}},
                    {});
}

TEST(MdbCondition, ConditionsCombineAndATopLimitCountsSelectedRows)
{
    const QString database = madeDatabase(QStringLiteral("MemoNullDatabase.mdb"));
    const struct {
        QString condition;
        QStringList ids;
    } cases[] = {
        // record 5's ShortTextCol is the empty text, which is no NULL
        {QStringLiteral("Amounts > 100 AND ShortTextCol IS NOT NULL"), {"2", "5"}},
        {QStringLiteral("Amounts > 100 AND ShortTextCol <> ''"), {"2"}},
        {QStringLiteral("Amounts > 100 OR DateCol IS NULL"), {"2", "4", "5"}},
        // a NULL compares as unknown, and NOT unknown is unknown
        {QStringLiteral("NOT Amounts > 100"), {"1", "3", "6"}},
        {QStringLiteral("ShortTextCol LIKE 'Pre%'"), {"4"}},
        {QStringLiteral("LongTextCol LIKE 'Memo text%'"), {"1"}},
        {QStringLiteral("1 = 1"), {"1", "2", "3", "4", "5", "6"}},
        // digits of other scripts (full-width, Arabic-Indic, beyond the
        // basic plane) are the digits they stand for
        {QStringLiteral("IDCol = \uFF12"), {"2"}},
        {QStringLiteral("IDCol > \u0661 AND Amounts > \U0001D7CF\U0001D7CE\U0001D7CE.\uFF14"), {"2", "5"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(answeredIds(database, c.condition), c.ids) << c.condition.toStdString();
    // a decimal written without its leading 0 is the same number
    for (const QString& op : {QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<")}) {
        const QString bare = QStringLiteral("Amounts %1 .5").arg(op), full = QStringLiteral("Amounts %1 0.5").arg(op);
        QStringList answered;
        EXPECT_EQ(refusalOf([&] { answered = answeredIds(database, bare); }), QString()) << bare.toStdString();
        EXPECT_EQ(answered, answeredIds(database, full)) << bare.toStdString();
    }
    QStringList top;
    for (const auto& row : RunMdbQuery(database, QStringLiteral("SELECT TOP 2 IDCol FROM DateTest WHERE Amounts < 200")).Rows)
        top << row[0].Value.ToText();
    EXPECT_EQ(top, QStringList({"1", "2"}));
    top.clear();
    for (const auto& row : RunMdbQuery(database, QStringLiteral("SELECT TOP 2 IDCol FROM DateTest WHERE Amounts > 50")).Rows)
        top << row[0].Value.ToText();
    EXPECT_EQ(top, QStringList({"2", "5"}));
}

TEST(MdbCondition, AConditionTheReaderCannotEvaluateIsRefusedByName)
{
    const QString database = madeDatabase(QStringLiteral("MemoNullDatabase.mdb"));
    const struct {
        QString condition;
        QString named;
    } cases[] = {
        {QStringLiteral("DateCol > '02.12.2021'"), QStringLiteral("DateCol > '02.12.2021'")},
        {QStringLiteral("DateCol = '2021-02-30'"), QStringLiteral("DateCol = '2021-02-30'")},
        {QStringLiteral("Amounts > 'much'"), QStringLiteral("Amounts > 'much'")},
        {QStringLiteral("ShortTextCol = 5"), QStringLiteral("ShortTextCol = 5")},
        {QStringLiteral("IDCol LIKE '1%'"), QStringLiteral("IDCol LIKE '1%'")},
        // the database refuses a text compared with a number column (a type mismatch)
        {QStringLiteral("Amounts = '14'"), QStringLiteral("Amounts = '14'")},
        {QStringLiteral("IDCol <> '1'"), QStringLiteral("IDCol <> '1'")},
        // a name the table has no column of is no constant: it selects no row and not every row
        {QStringLiteral("NoSuchCol = 1"), QStringLiteral("NoSuchCol = 1")},
        {QStringLiteral("NoSuchCol = 'x'"), QStringLiteral("NoSuchCol = 'x'")},
        {QStringLiteral("NoSuchCol = 0"), QStringLiteral("NoSuchCol = 0")},
        {QStringLiteral("IDCol = 1 OR Typo = 5"), QStringLiteral("Typo = 5")},
        {QStringLiteral("IDCol = 1 AND Typo < 5"), QStringLiteral("Typo < 5")},
        // a number compared with a date column is named as the user wrote it
        // (libmdbsql read 0 as seconds since 1970: "DateCol < 25569")
        {QStringLiteral("DateCol < 0"), QStringLiteral("DateCol < 0")},
        {QStringLiteral("DateCol = 44532"), QStringLiteral("DateCol = 44532")},
        {QStringLiteral("DateCol < -1"), QStringLiteral("DateCol < -1")},
        {QStringLiteral("DateCol >= 0.1"), QStringLiteral("DateCol >= 0.1")},
        {QStringLiteral("IDCol = 1 OR DateCol <> 86400"), QStringLiteral("DateCol <> 86400")},
    };
    for (const auto& c : cases) {
        const QString failure = refusalOf([&] { RunMdbQuery(database, QStringLiteral("SELECT IDCol FROM DateTest WHERE ") + c.condition); });
        EXPECT_TRUE(failure.contains(QStringLiteral("the condition \"") + c.named + QStringLiteral("\" cannot be evaluated: "))) << failure.toStdString();
    }
}

// Conditions the reader has no words for are refused saying what is wrong
// and where, never with the reader's bare "no result".
TEST(MdbCondition, ConditionsTheReaderHasNoWordsForAreRefusedSayingWhatAndWhere)
{
    const QString database = madeDatabase(QStringLiteral("MemoNullDatabase.mdb"));
    const struct {
        QString condition;
        QString said;
    } cases[] = {
        {QStringLiteral("LongTextCol = ShortTextCol"), QStringLiteral("the condition LongTextCol … ShortTextCol compares two columns")},
        {QStringLiteral("LongTextCol <> [ShortTextCol]"), QStringLiteral("the condition LongTextCol … [ShortTextCol] compares two columns")},
        {QStringLiteral("ShortTextCol = \"hello\""), QStringLiteral("the text \"hello\" in double quotes is not understood: write it in apostrophes")},
        {QStringLiteral("ShortTextCol NOT LIKE 'H%'"), QStringLiteral("NOT LIKE 'H%' is not understood")},
        {QStringLiteral("DateCol <> #2021-12-02#"), QStringLiteral("the date #2021-12-02# is not understood")},
        {QStringLiteral("IDCol > 1 ORDER BY IDCol"), QStringLiteral("ORDER BY is not understood")},
        {QStringLiteral("IDCol BETWEEN 1 AND 3"), QStringLiteral("BETWEEN is not understood")},
        {QStringLiteral("IDCol IN (1, 2)"), QStringLiteral("IN is not understood")},
        {QStringLiteral("NOT (IDCol = 1)"), QStringLiteral("parentheses are not understood")},
        {QStringLiteral("IDCol > 1 GROUP BY IDCol"), QStringLiteral("GROUP BY is not understood")},
    };
    for (const auto& c : cases) {
        const QString failure = refusalOf([&] { RunMdbQuery(database, QStringLiteral("SELECT IDCol FROM DateTest WHERE ") + c.condition); });
        EXPECT_TRUE(failure.contains(c.said)) << c.condition.toStdString() << ": " << failure.toStdString();
    }
    // a column compared with a value, or a value with a column, still runs
    EXPECT_EQ(answeredIds(database, QStringLiteral("'hello' = ShortTextCol OR IDCol = True")), QStringList({"1"}));
}

// What the database reader itself finds no result for is refused naming the
// table, the column or the part of the query that stops it; a number
// compared with a text column is called what it is.
TEST(MdbCondition, QueriesTheReaderRunsNoResultForAreRefusedNamingWhatStopsThem)
{
    const QString database = madeDatabase(QStringLiteral("MemoNullDatabase.mdb"));
    const struct {
        QString sql;
        QString said;
    } cases[] = {
        {QStringLiteral("SELECT IDCol FROM DateTest WHERE DateTest.ShortTextCol = 'Hello'"),
         QStringLiteral("the qualified name \"DateTest.ShortTextCol\" is not understood: name the column alone (ShortTextCol)")},
        {QStringLiteral("SELECT NoSuchCol FROM DateTest"), QStringLiteral("the column \"NoSuchCol\" is not in the table \"DateTest\"")},
        {QStringLiteral("SELECT IDCol FROM NoSuchTable"), QStringLiteral("the table \"NoSuchTable\" is not in the database")},
        {QStringLiteral("SELECT IDCol FROM DateTest WHERE ShortTextCol = NULL"),
         QStringLiteral("the condition \"ShortTextCol = NULL\" compares with NULL, which matches no row: write \"ShortTextCol IS NULL\"")},
        {QStringLiteral("SELECT IDCol FROM DateTest WHERE IDCol + 1 = 2"),
         QStringLiteral("arithmetic (+ in \"IDCol + 1 = 2\") is not evaluated: a condition compares a column with a value")},
        {QStringLiteral("SELECT IDCol FROM DateTest WHERE IDCol = -1 * -1"), QStringLiteral("arithmetic (* in \"IDCol = -1 * -1\")")},
        {QStringLiteral("SELECT IDCol FROM DateTest WHERE IDCol = 1 -- comment"),
         QStringLiteral("a comment (--) is not understood: leave it out of the query")},
        {QStringLiteral("SELECT IDCol FROM DateTest WHERE ShortTextCol = 5"),
         QStringLiteral("the condition \"ShortTextCol = 5\" cannot be evaluated: the column holds texts and the value is no text in quotes")},
        // a dangling joining word is named with the conditions as written
        {QStringLiteral("SELECT IDCol FROM DateTest WHERE IDCol = 1 AND"),
         QStringLiteral("the condition \"IDCol = 1 AND\" cannot be run: a condition is missing after AND")},
        {QStringLiteral("SELECT IDCol FROM DateTest WHERE IDCol = 1 OR NOT "),
         QStringLiteral("the condition \"IDCol = 1 OR NOT\" cannot be run: a condition is missing after NOT")},
        {QStringLiteral("SELECT IDCol FROM DateTest WHERE"), QStringLiteral("a condition is missing after WHERE")},
        // a joining word with no condition on one side of it
        {QStringLiteral("SELECT IDCol FROM DateTest WHERE IDCol = 1 AND AND IDCol = 2"),
         QStringLiteral("the condition \"IDCol = 1 AND AND IDCol = 2\" cannot be run: a condition is missing after AND")},
        {QStringLiteral("SELECT IDCol FROM DateTest WHERE IDCol = 1 OR and IDCol = 2"),
         QStringLiteral("the condition \"IDCol = 1 OR and IDCol = 2\" cannot be run: a condition is missing after OR")},
        {QStringLiteral("SELECT IDCol FROM DateTest WHERE AND IDCol = 1"),
         QStringLiteral("the condition \"AND IDCol = 1\" cannot be run: a condition is missing before AND")},
        // a comparison without its value
        {QStringLiteral("SELECT IDCol FROM DateTest WHERE IDCol ="),
         QStringLiteral("the condition \"IDCol =\" cannot be run: a value is missing after =")},
        {QStringLiteral("SELECT IDCol FROM DateTest WHERE IDCol <> AND IDCol = 2"),
         QStringLiteral("the condition \"IDCol <> AND IDCol = 2\" cannot be run: a value is missing after <>")},
        {QStringLiteral("SELECT IDCol FROM DateTest WHERE IDCol >= = 2"), QStringLiteral("a value is missing after >=")},
        {QStringLiteral("SELECT IDCol FROM DateTest WHERE ShortTextCol LIKE"), QStringLiteral("a value is missing after LIKE")},
        // a comma is no decimal sign in a query, in any locale
        {QStringLiteral("SELECT IDCol FROM DateTest WHERE IDCol = 1,5"),
         QStringLiteral("the condition \"IDCol = 1,5\" cannot be run: the value 1,5 is not understood: a number is written with a decimal "
                        "point and without commas")},
        {QStringLiteral("SELECT IDCol FROM DateTest WHERE IDCol = ,5"), QStringLiteral("the value ,5 is not understood")},
        {QStringLiteral("SELECT IDCol FROM DateTest WHERE Amounts > 1,000.5 OR IDCol = 1"), QStringLiteral("the value 1,000.5 is not understood")},
        {QStringLiteral("SELECT IDCol FROM DateTest WHERE ShortTextCol = 'a', 'b'"),
         QStringLiteral("the condition \"ShortTextCol = 'a', 'b'\" cannot be run: a comma is not understood")},
    };
    for (const auto& c : cases) {
        const QString failure = refusalOf([&] { RunMdbQuery(database, c.sql); });
        EXPECT_TRUE(failure.contains(c.said)) << c.sql.toStdString() << ": " << failure.toStdString();
        EXPECT_FALSE(failure.contains(QStringLiteral("Got no result"))) << failure.toStdString();
        // never the text handed to the reader, with its whole numbers as decimals
        EXPECT_FALSE(failure.contains(QStringLiteral(".0"))) << failure.toStdString();
    }
    // a Yes/No column standing alone is a condition in the database, not in the reader
    const QString yesNo = madeDatabase(QStringLiteral("YesNoDatabase.mdb"));
    for (const QString& condition : {QStringLiteral("YesNoColumn"), QStringLiteral("NOT YesNoColumn")})
        EXPECT_TRUE(refusalOf([&] { RunMdbQuery(yesNo, QStringLiteral("SELECT IDCol FROM DateTest WHERE ") + condition); })
                        .contains(QStringLiteral("the condition \"YesNoColumn\" compares the column with nothing: write \"YesNoColumn = True\"")))
            << condition.toStdString();
    // On and Off are the database's Yes and No too, never a column
    EXPECT_FALSE(answeredIds(yesNo, QStringLiteral("YesNoColumn = True")).isEmpty());
    EXPECT_EQ(answeredIds(yesNo, QStringLiteral("YesNoColumn = On")), answeredIds(yesNo, QStringLiteral("YesNoColumn = True")));
    EXPECT_EQ(answeredIds(yesNo, QStringLiteral("YesNoColumn = Off")), answeredIds(yesNo, QStringLiteral("YesNoColumn = False")));
    // a date between # marks is refused saying how a date is written
    EXPECT_TRUE(refusalOf([&] { RunMdbQuery(database, QStringLiteral("SELECT IDCol FROM DateTest WHERE DateCol = #12/02/2021#")); })
                    .contains(QStringLiteral("the date #12/02/2021# is not understood: write a date in quotes as 'YYYY-MM-DD'")));
}

TEST(MdbCondition, ALongMemoComesWholeAndOnePastTheLimitIsRefused)
{
    QString memo;
    while (memo.size() < 21310)
        memo += QStringLiteral("Memo text é€");
    memo.truncate(21310);
    const QString database = madeDatabase(QStringLiteral("MemoNullDatabase.mdb"));
    const MdbResult result = RunMdbQuery(database, QStringLiteral("SELECT LongTextCol FROM DateTest WHERE IDCol = 1"));
    ASSERT_EQ(result.Rows.size(), 1u);
    EXPECT_EQ(result.Rows[0][0].Value.ToText(), memo);

    const QString huge = madeDatabase(QStringLiteral("HugeMemoDatabase.mdb"));
    EXPECT_EQ(refusalOf([&] { RunMdbQuery(huge, QStringLiteral("SELECT * FROM DateTest")); }),
              QDir::toNativeSeparators(huge) + QStringLiteral(": the field LongTextCol of record 2 is longer than 1048576 bytes, more than the database reader takes"));
    EXPECT_TRUE(refusalOf([&] { RunMdbQuery(huge, QStringLiteral("SELECT IDCol FROM DateTest WHERE LongTextCol = 'x'")); })
                    .contains(QStringLiteral("the condition \"LongTextCol = 'x'\" cannot be evaluated: a field of the column is longer than the reader takes")));
    EXPECT_EQ(RunMdbQuery(huge, QStringLiteral("SELECT IDCol FROM DateTest")).Rows.size(), 6u);
}

// LIKE matches characters: _ takes one character, also one of several bytes
// or outside the basic plane, and never one past the text's end.
TEST(MdbCondition, LikeMatchesCharacters)
{
    const struct {
        const char* text;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"Österreich", "_sterreich", true}, {"Österreich", "__sterreich", false}, {"Hello", "Hello_", false},
        {"Hello", "Hello%", true},          {"Hello", "H_l%o", true},             {"😀 Smile", "_ Smile", true},
        {"Memo text é€", "%_€", true},     {"", "%", true},                      {"", "_", false},
        {"abc", "a%%c", true},              {"abc", "%b", false},                 {"a%c", "a%c", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MdbLikeMatches(c.text, c.pattern, false), c.matches) << c.text << " LIKE " << c.pattern;
    EXPECT_TRUE(MdbLikeMatches("ÖSTERREICH", "_sterreich", true));
}

// Conditions past what the last stage evaluated: whole numbers past 32 bits
// are compared exactly (the rows are the table above's), LIKE takes
// characters, and what the reader cannot evaluate is refused by name.
TEST(MdbCondition, WideNumbersTextsAndPatternsAreRightOrRefused)
{
    const QString database = madeDatabase(QStringLiteral("WideMemoDatabase.mdb"));
    const struct {
        QString condition;
        QStringList ids;
    } cases[] = {
        {QStringLiteral("IDCol < 3000000000"), {"1", "2", "3", "4", "5", "6"}},
        {QStringLiteral("IDCol > -3000000000 AND IDCol < 3"), {"1", "2"}},
        {QStringLiteral("Amounts > 4294967297"), {}},
        {QStringLiteral("LongTextCol LIKE '_sterreich'"), {"3"}},
        {QStringLiteral("LongTextCol = '\U0001F600 Smile'"), {"2"}},
        {QStringLiteral("LongTextCol LIKE '_ Smile'"), {"2"}},
        {QStringLiteral("ShortTextCol LIKE 'Hello_'"), {}},
        {QStringLiteral("ShortTextCol LIKE 'Hell_'"), {"1"}},
        // texts compare as the database compares them: case-blind, accented letters beside their letters
        {QStringLiteral("ShortTextCol = 'hello'"), {"1"}},
        {QStringLiteral("ShortTextCol LIKE 'h%'"), {"1"}},
        {QStringLiteral("LongTextCol LIKE 'ö%'"), {"3"}},
        {QStringLiteral("LongTextCol < 'P' AND LongTextCol > 'N'"), {"3"}},
        {QStringLiteral("LongTextCol = 'osterreich'"), {}},
        {QStringLiteral("LongTextCol = 'ÖSTERREICH'"), {"3"}},
        {QStringLiteral("ShortTextCol <> '") + QString(250, u'A') + QStringLiteral("'"), {"1", "2", "4", "5", "6"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(answeredIds(database, c.condition), c.ids) << c.condition.toStdString();
    const MdbResult memos = RunMdbQuery(database, QStringLiteral("SELECT LongTextCol FROM DateTest WHERE IDCol = 2"));
    ASSERT_EQ(memos.Rows.size(), 1u);
    EXPECT_EQ(memos.Rows[0][0].Value.ToText(), QStringLiteral("\U0001F600 Smile"));

    const struct {
        QString sql;
        QString reason;
    } refused[] = {
        {QStringLiteral("SELECT * FROM DateTest WHERE ShortTextCol <> '") + QString(255, u'A') + QStringLiteral("X1'"),
         QStringLiteral("is longer than the 254 bytes a condition compares")},
        {QStringLiteral("SELECT COUNT(*) FROM DateTest WHERE IDCol > 2"), QStringLiteral("COUNT(*) with a WHERE condition is not counted")},
        {QStringLiteral("SELECT * FROM DateTest WHERE ShortTextCol = 'O''Brien'"), QStringLiteral("a text in quotes cannot hold an apostrophe ('O'' …)")},
        {QStringLiteral("SELECT * FROM DateTest WHERE ShortTextCol = 'O'Brien'"),
         QStringLiteral("the text 'O' ends at an apostrophe followed by Brien': a text in quotes cannot hold an apostrophe")},
        {QStringLiteral("SELECT * FROM DateTest WHERE ShortTextCol = N'Hello'"), QStringLiteral("N'…' is not understood")},
        {QStringLiteral("SELECT * FROM DateTest WHERE (IDCol = 1)"), QStringLiteral("parentheses are not understood")},
        {QStringLiteral("SELECT * FROM DateTest WHERE IDCol BETWEEN 1 AND 3"), QStringLiteral("BETWEEN is not understood")},
        {QStringLiteral("SELECT * FROM DateTest WHERE IDCol IN (1, 2)"), QStringLiteral("IN is not understood")},
        {QStringLiteral("SELECT * FROM DateTest WHERE IDCol != 1"), QStringLiteral("!= is not understood: write <>")},
        {QStringLiteral("SELECT IDCol AS Id FROM DateTest"), QStringLiteral("AS is not understood")},
        {QStringLiteral("SELECT * FROM DateTest WHERE IDCol < 90071992547409930"), QStringLiteral("more digits than a condition compares exactly")},
    };
    for (const auto& c : refused) {
        const QString failure = refusalOf([&] { RunMdbQuery(database, c.sql); });
        EXPECT_TRUE(failure.contains(QStringLiteral("the query \"") + c.sql + QStringLiteral("\" cannot be run: ")) && failure.contains(c.reason))
            << failure.toStdString();
    }
    // a LIKE class is refused by the reader too, naming the condition
    EXPECT_TRUE(refusalOf([&] { RunMdbQuery(database, QStringLiteral("SELECT * FROM DateTest WHERE ShortTextCol = 'x' OR ShortTextCol LIKE '[%]'")); })
                    .contains(QStringLiteral("the condition \"ShortTextCol LIKE '[%]'\" cannot be evaluated: a LIKE pattern matches with % and _ only, not with classes in [ ]")));
    EXPECT_EQ(RunMdbQuery(database, QStringLiteral("SELECT COUNT(*) FROM DateTest")).Rows.size(), 1u);
}

// A memo holding half of a UTF-16 pair without its other half is refused,
// naming field and record, whether the query shows it or its condition reads
// it; records before it and queries that do not read it answer as before.
TEST(MdbCondition, AFieldWithHalfACharacterIsRefusedNamingFieldAndRecord)
{
    const QString database = madeDatabase(QStringLiteral("HalfMemoDatabase.mdb"));
    const QString named = QStringLiteral("the field LongTextCol of record 2 holds U+D83D, half of a UTF-16 character without its other half");
    for (const QString& sql : {QStringLiteral("SELECT LongTextCol FROM DateTest"), QStringLiteral("SELECT * FROM DateTest WHERE IDCol = 2"),
                               QStringLiteral("SELECT IDCol FROM DateTest WHERE LongTextCol = 'Half ? here'"),
                               QStringLiteral("SELECT IDCol FROM DateTest WHERE LongTextCol LIKE 'Half%'")}) {
        const QString failure = refusalOf([&] { RunMdbQuery(database, sql); });
        EXPECT_TRUE(failure.contains(QDir::toNativeSeparators(database)) && failure.contains(named)) << sql.toStdString() << ": " << failure.toStdString();
    }
    EXPECT_EQ(RunMdbQuery(database, QStringLiteral("SELECT IDCol FROM DateTest")).Rows.size(), 6u);
    EXPECT_EQ(RunMdbQuery(database, QStringLiteral("SELECT LongTextCol FROM DateTest WHERE IDCol = 1")).Rows.size(), 1u);
    // a question mark the user wrote is no half
    const MdbResult asked = RunMdbQuery(database, QStringLiteral("SELECT LongTextCol FROM DateTest WHERE IDCol = 3"));
    ASSERT_EQ(asked.Rows.size(), 1u);
    EXPECT_EQ(asked.Rows[0][0].Value.ToText(), QStringLiteral("Who? \U0001F600"));
}

// The stored units: plain UTF-16LE and the compressed form (FF FE, runs of
// one-byte characters and of whole units switched by a 0 byte).
TEST(MdbCondition, ALoneHalfIsFoundInPlainAndCompressedTexts)
{
    const auto units = [](std::initializer_list<int> Bytes) {
        std::string s;
        for (const int b : Bytes)
            s.push_back(char(b));
        return s;
    };
    const struct {
        const char* what;
        std::string stored;
        char16_t half;
    } cases[] = {
        {"a pair", units({0x3d, 0xd8, 0x00, 0xde, 'A', 0}), 0},
        {"a high half at the end", units({'A', 0, 0x3d, 0xd8}), 0xd83d},
        {"a low half first", units({0x00, 0xde, 'A', 0}), 0xde00},
        {"two high halves", units({0x3d, 0xd8, 0x3d, 0xd8, 0x00, 0xde}), 0xd83d},
        {"an odd last byte", units({'A', 0, 0x3d}), 0},
        {"compressed ASCII", units({0xff, 0xfe, 'H', 'i'}), 0},
        {"compressed, then a pair", units({0xff, 0xfe, 'H', 0, 0x3d, 0xd8, 0x3d, 0xde}), 0},
        {"compressed, then a lone half", units({0xff, 0xfe, 'H', 0, 0x3d, 0xd8, 0, 'i'}), 0xd83d},
        {"compressed bytes are never halves", units({0xff, 0xfe, 0xd8, 0xdc}), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(int(MdbLoneHalf(c.stored)), int(c.half)) << c.what;
}

// A Yes/No column holds -1 for Yes: True, Yes, False and No in a condition
// are read as the numbers the database stores; a name in brackets and a
// text in quotes stay as written.
TEST(MdbCondition, TrueAndFalseAreReadAsTheDatabaseStoresThem)
{
    EXPECT_EQ(MdbQueryToRun(QStringLiteral("SELECT * FROM T WHERE Flag = True AND Other <> false OR Third = Yes")),
              QStringLiteral("SELECT * FROM T WHERE Flag = -1 AND Other <> 0 OR Third = -1"));
    EXPECT_EQ(MdbQueryToRun(QStringLiteral("SELECT [True] FROM T WHERE Name = 'True'")), QStringLiteral("SELECT [True] FROM T WHERE Name = 'True'"));
}
