#include "platform/office/database/MdbQueryText.h"

#include "platform/core/locale/DateTimeText.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <cmath>

namespace platform::office {

namespace {

// Whole numbers the reader holds in 32 bits; larger ones go as decimals, up
// to the largest a double holds exactly.
constexpr double maxInt32 = 2147483647.0;
constexpr double maxExact = 9007199254740992.0;

bool isNameStart(QChar C) { return C.isLetter() || C == u'_'; }
bool isNamePart(QChar C) { return C.isLetterOrNumber() || C == u'_'; }

// The length of the decimal digit of any script at At (a digit beyond the
// basic plane takes two units), or 0.
qsizetype digitLength(const QString& Text, qsizetype At)
{
    if (At >= Text.size())
        return 0;
    if (Text[At].isHighSurrogate() && At + 1 < Text.size() && Text[At + 1].isLowSurrogate())
        return QChar::category(QChar::surrogateToUcs4(Text[At], Text[At + 1])) == QChar::Number_DecimalDigit ? 2 : 0;
    return Text[At].isDigit() ? 1 : 0;
}

[[noreturn]] void refuse(const QString& Reason) { throw MdbQueryRefused{Reason}; }

class QueryScan {
public:
    explicit QueryScan(const QString& Sql) : sql_(Sql) {}

    QString run()
    {
        while (at_ < sql_.size()) {
            const QChar c = sql_[at_];
            if (c == u'\'')
                text();
            else if (c == u'[')
                bracketName();
            else if (isNameStart(c))
                word();
            else if (digitLength(sql_, at_) > 0 || (c == u'.' && digitLength(sql_, at_ + 1) > 0))
                number();
            else if (c == u'(')
                parenthesis();
            else if (c == u')')
                refuse(QStringLiteral("parentheses are not understood, other than in COUNT(*)"));
            else if (c == u'!' && sql_.mid(at_, 2) == u"!=")
                refuse(QStringLiteral("!= is not understood: write <> for \"not equal\""));
            else if (c == u'"')
                refuse(QStringLiteral("the text %1 in double quotes is not understood: write it in apostrophes").arg(sql_.mid(at_, 20)));
            else if (c == u'#')
                refuse(QStringLiteral("the date %1 is not understood: write a date in quotes as 'YYYY-MM-DD'").arg(sql_.mid(at_, 20)));
            else
                other();
        }
        if (counts_ && conditioned_)
            refuse(QStringLiteral("COUNT(*) with a WHERE condition is not counted: select the rows and count them"));
        // a query that ends where a condition or a value must follow: the
        // reader would only say it found no result
        if (isJoining(lastWord_))
            refuseCondition(QStringLiteral("a condition is missing after %1").arg(lastWord_));
        refuseMissingValue();
        return out_;
    }

private:
    static bool isJoining(const QString& Upper) { return Upper == u"WHERE" || Upper == u"AND" || Upper == u"OR" || Upper == u"NOT"; }

    // The conditions after WHERE are named as the user wrote them.
    [[noreturn]] void refuseCondition(const QString& Why) const
    {
        const QString written = sql_.mid(conditionsAt_).trimmed();
        if (!conditioned_ || written.isEmpty())
            refuse(Why);
        refuse(QStringLiteral("the condition \"%1\" cannot be run: %2").arg(written, Why));
    }

    // A comparison (or LIKE) whose value has not come.
    void refuseMissingValue() const
    {
        if (!comparison_.isEmpty())
            refuseCondition(QStringLiteral("a value is missing after %1").arg(comparison_));
    }

    // AND or OR joins two conditions: one right after WHERE, AND, OR or NOT
    // has none before it.
    void refuseJoinWithoutCondition(const QString& Upper) const
    {
        if (Upper != u"AND" && Upper != u"OR")
            return;
        if (lastWord_ == u"WHERE")
            refuseCondition(QStringLiteral("a condition is missing before %1").arg(Upper));
        if (isJoining(lastWord_))
            refuseCondition(QStringLiteral("a condition is missing after %1").arg(lastWord_));
    }

    // A comma among the conditions: a number written with a decimal comma
    // or grouped ("1,5", ",5", "1,000"), which the database reads nowhere,
    // or a list of values.
    [[noreturn]] void refuseComma() const
    {
        const auto inNumber = [this](qsizetype At) { return sql_[At] == u',' || sql_[At] == u'.' || sql_[At].isDigit(); };
        qsizetype first = at_, last = at_ + 1;
        while (first > 0 && inNumber(first - 1))
            --first;
        while (last < sql_.size() && inNumber(last))
            ++last;
        const QString value = sql_.mid(first, last - first);
        if (std::any_of(value.begin(), value.end(), [](QChar c) { return c.isDigit(); }))
            refuseCondition(QStringLiteral("the value %1 is not understood: a number is written with a decimal point and without commas").arg(value));
        refuseCondition(QStringLiteral("a comma is not understood: a condition compares a column with one value"));
    }

    // A comparison after a column's name: what follows it must be a value.
    void other()
    {
        const QChar c = sql_[at_];
        if (c == u'=' || c == u'<' || c == u'>') {
            if (!lastWord_.isEmpty() && !isKeyword(lastWord_))
                comparedName_ = lastName_;
            if (conditioned_)
                comparison(c);
        } else if (!c.isSpace()) {
            comparedName_.clear();
        }
        if (conditioned_ && c == u',')
            refuseComma();
        if (!c.isSpace())
            lastWord_.clear();
        out_ += sql_[at_++];
    }

    // A comparison's sign ("<>", "<=" and ">=" in two characters): a value
    // must follow it.
    void comparison(QChar C)
    {
        const bool secondHalf = at_ > 0 && comparisonEnd_ == at_ &&
                                ((comparison_ == u"<" && (C == u'>' || C == u'=')) || (comparison_ == u">" && C == u'='));
        if (!secondHalf)
            refuseMissingValue();
        comparison_ = secondHalf ? comparison_ + C : QString(C);
        comparisonEnd_ = at_ + 1;
    }

    static bool isKeyword(const QString& Upper)
    {
        for (const char* keyword : {"SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "LIKE", "IS", "NULL", "TOP", "COUNT", "TRUE", "FALSE", "YES", "NO", "ON", "OFF"})
            if (Upper == QLatin1String(keyword))
                return true;
        return false;
    }

    // A column compared with a column: the reader compares a column with a
    // value only.
    void refuseColumnAgainstColumn(const QString& Name)
    {
        if (!conditioned_ || comparedName_.isEmpty() || isKeyword(Name.toUpper()))
            return;
        refuse(QStringLiteral("the condition %1 … %2 compares two columns: a condition compares a column with a value").arg(comparedName_, Name));
    }

    void text()
    {
        const qsizetype end = sql_.indexOf(u'\'', at_ + 1);
        if (end < 0)
            refuse(QStringLiteral("a text in quotes has no closing quote"));
        const QString inner = sql_.mid(at_ + 1, end - at_ - 1);
        if (end + 1 < sql_.size() && sql_[end + 1] == u'\'')
            refuse(QStringLiteral("a text in quotes cannot hold an apostrophe ('%1'' …)").arg(inner));
        // 'O'Brien': the apostrophe ended the text, and what follows it is no query
        if (end + 1 < sql_.size() && isNamePart(sql_[end + 1]))
            refuse(QStringLiteral("the text '%1' ends at an apostrophe followed by %2: a text in quotes cannot hold an apostrophe")
                       .arg(inner, sql_.mid(end + 1, 20)));
        if (inner.toUtf8().size() > MdbMaxConstantBytes)
            refuse(QStringLiteral("the text '%1…' is longer than the %2 bytes a condition compares").arg(inner.left(20)).arg(MdbMaxConstantBytes));
        out_ += sql_.mid(at_, end + 1 - at_);
        at_ = end + 1;
        comparedName_.clear();
        comparison_.clear();
        lastWord_.clear();
    }

    void bracketName()
    {
        const qsizetype end = sql_.indexOf(u']', at_);
        if (end < 0)
            refuse(QStringLiteral("a name in [ ] has no closing ]"));
        const QString name = sql_.mid(at_, end + 1 - at_);
        refuseColumnAgainstColumn(name);
        out_ += name;
        at_ = end + 1;
        lastWord_ = lastName_ = name;
        comparedName_.clear();
        comparison_.clear();
    }

    void word()
    {
        const qsizetype start = at_;
        while (at_ < sql_.size() && isNamePart(sql_[at_]))
            ++at_;
        const QString w = sql_.mid(start, at_ - start);
        const QString upper = w.toUpper();
        if (upper == u"N" && at_ < sql_.size() && sql_[at_] == u'\'')
            refuse(QStringLiteral("N'…' is not understood: write the text in quotes without the N before it"));
        for (const char* unknown : {"BETWEEN", "IN", "AS", "DISTINCT", "HAVING", "JOIN", "UNION"})
            if (upper == QLatin1String(unknown))
                refuse(QStringLiteral("%1 is not understood").arg(upper));
        // the reader gives the rows in the table's order, ungrouped
        for (const char* unknown : {"ORDER", "GROUP"})
            if (upper == QLatin1String(unknown))
                refuse(QStringLiteral("%1 BY is not understood: the rows come in the table's order, each by itself").arg(upper));
        if (upper == u"WHERE") {
            conditioned_ = true;
            conditionsAt_ = at_;
        }
        if (conditioned_ && upper == u"LIKE" && lastWord_ == u"NOT")
            refuse(QStringLiteral("NOT LIKE%1 is not understood: select the rows LIKE matches and leave them out").arg(sql_.mid(at_, 20)));
        if (conditioned_)
            conditionWord(upper);
        refuseColumnAgainstColumn(w);
        comparedName_.clear();
        lastWord_ = upper;
        lastName_ = w;
        // the database's own words for a Yes/No value: Yes is stored as -1
        if (conditioned_ && (upper == u"TRUE" || upper == u"YES" || upper == u"ON"))
            out_ += QStringLiteral("-1");
        else if (conditioned_ && (upper == u"FALSE" || upper == u"NO" || upper == u"OFF"))
            out_ += QStringLiteral("0");
        else
            out_ += w;
    }

    // A word among the conditions: a value, where a comparison waits for
    // one, unless it is a word of the query's own.
    void conditionWord(const QString& Upper)
    {
        refuseJoinWithoutCondition(Upper);
        const bool value = !isKeyword(Upper) || Upper == u"NULL" || Upper == u"TRUE" || Upper == u"FALSE" || Upper == u"YES" ||
                           Upper == u"NO" || Upper == u"ON" || Upper == u"OFF";
        if (!value)
            refuseMissingValue();
        comparison_ = Upper == u"LIKE" ? Upper : QString();
    }

    void skipDigits()
    {
        while (const qsizetype length = digitLength(sql_, at_))
            at_ += length;
    }

    // A number as the user wrote it: 12, 1.5, .5 (a decimal without its
    // leading 0, which goes to the reader with it), in the digits of any
    // script (which go as "0".."9").
    void number()
    {
        const qsizetype start = at_;
        skipDigits();
        bool decimal = false;
        if (at_ < sql_.size() && sql_[at_] == u'.' && digitLength(sql_, at_ + 1) > 0) {
            decimal = true;
            ++at_;
            skipDigits();
        }
        if (at_ < sql_.size() && (isNamePart(sql_[at_]) || sql_[at_] == u'.'))
            refuse(QStringLiteral("the number %1 is not understood").arg(sql_.mid(start, at_ + 1 - start)));
        comparison_.clear();
        const QString written = sql_.mid(start, at_ - start);
        const QString n = LatinDigits(written);
        const double value = n.toDouble();
        if (!decimal && value > maxExact)
            refuse(QStringLiteral("the number %1 has more digits than a condition compares exactly").arg(written));
        // libmdbsql keeps a whole number in 32 bits, and one compared with a
        // date column it takes for seconds since 1970 (0 became 25569): in a
        // condition a whole number goes as a decimal, which it keeps as written
        out_ += !decimal && (conditioned_ || value > maxInt32) ? n + QStringLiteral(".0") : n.startsWith(u'.') ? u'0' + n : n;
        lastWord_.clear();
        comparedName_.clear();
    }

    void parenthesis()
    {
        if (lastWord_ == u"COUNT" && sql_.mid(at_, 3) == u"(*)") {
            counts_ = true;
            out_ += QStringLiteral("(*)");
            at_ += 3;
            return;
        }
        refuse(QStringLiteral("parentheses are not understood, other than in COUNT(*)"));
    }

    const QString& sql_;
    qsizetype at_ = 0;
    QString out_;
    QString lastWord_;
    QString lastName_;
    // the column before a comparison, while what it is compared with is to come
    QString comparedName_;
    // the comparison (or LIKE) whose value is to come, and where its sign ends
    QString comparison_;
    qsizetype comparisonEnd_ = -1;
    bool counts_ = false;
    bool conditioned_ = false;
    // where the conditions after WHERE begin in the query as written
    qsizetype conditionsAt_ = 0;
};

} // namespace

QString MdbQueryToRun(const QString& Sql) { return QueryScan(Sql).run(); }

} // namespace platform::office
