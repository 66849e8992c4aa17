#include "platform/office/database/MdbQueryText.h"

#include <QtCore/QStringList>

#include <cmath>

namespace platform::office {

namespace {

// Whole numbers the reader holds in 32 bits; larger ones go as decimals, up
// to the largest a double holds exactly.
constexpr double maxInt32 = 2147483647.0;
constexpr double maxExact = 9007199254740992.0;

bool isNameStart(QChar C) { return C.isLetter() || C == u'_'; }
bool isNamePart(QChar C) { return C.isLetterOrNumber() || C == u'_'; }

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
            else if (c.isDigit() || (c == u'.' && at_ + 1 < sql_.size() && sql_[at_ + 1].isDigit()))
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
        // a query that ends where a condition must follow: the reader would
        // only say it found no result
        for (const char* joining : {"WHERE", "AND", "OR", "NOT"})
            if (lastWord_ == QLatin1String(joining)) {
                const QString written = sql_.mid(conditionsAt_).trimmed();
                refuse(lastWord_ == u"WHERE" || written.isEmpty()
                           ? QStringLiteral("a condition is missing after %1").arg(lastWord_)
                           : QStringLiteral("the condition \"%1\" cannot be run: a condition is missing after %2").arg(written, lastWord_));
            }
        return out_;
    }

private:
    // A comparison after a column's name: what follows it must be a value.
    void other()
    {
        const QChar c = sql_[at_];
        if (c == u'=' || c == u'<' || c == u'>') {
            if (!lastWord_.isEmpty() && !isKeyword(lastWord_))
                comparedName_ = lastName_;
        } else if (!c.isSpace()) {
            comparedName_.clear();
        }
        if (!c.isSpace())
            lastWord_.clear();
        out_ += sql_[at_++];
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

    // A number as the user wrote it: 12, 1.5, .5 (a decimal without its
    // leading 0, which goes to the reader with it).
    void number()
    {
        const qsizetype start = at_;
        while (at_ < sql_.size() && sql_[at_].isDigit())
            ++at_;
        bool decimal = false;
        if (at_ + 1 < sql_.size() && sql_[at_] == u'.' && sql_[at_ + 1].isDigit()) {
            decimal = true;
            for (++at_; at_ < sql_.size() && sql_[at_].isDigit();)
                ++at_;
        }
        if (at_ < sql_.size() && (isNamePart(sql_[at_]) || sql_[at_] == u'.'))
            refuse(QStringLiteral("the number %1 is not understood").arg(sql_.mid(start, at_ + 1 - start)));
        const QString n = sql_.mid(start, at_ - start);
        const double value = n.toDouble();
        if (!decimal && value > maxExact)
            refuse(QStringLiteral("the number %1 has more digits than a condition compares exactly").arg(n));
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
    bool counts_ = false;
    bool conditioned_ = false;
    // where the conditions after WHERE begin in the query as written
    qsizetype conditionsAt_ = 0;
};

} // namespace

QString MdbQueryToRun(const QString& Sql) { return QueryScan(Sql).run(); }

} // namespace platform::office
