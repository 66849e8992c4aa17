/*
 * Splits a query into tokens and checks them against the database's tables to name the first thing
 * that stops it, as a sentence for the user. Control runs from MdbUnrunQueryReason into a
 * short-lived Diagnosis, whose constructor tokenizes the query and locates FROM and WHERE;
 * reason() then checks unsupported syntax, the table, the selected columns and the condition, in
 * that order. The column list fetched for the table is shared by the later checks, so the table
 * has to be resolved before them. An empty string means that no check objected.
 */
#include "platform/office/database/reader/MdbQueryDiagnosis.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace platform::office {

// Its own namespace: the reader's units build as one.
namespace query_diagnosis {
namespace {

enum class Kind { Word, Text, Number, Operator, Other };

// For a name in square brackets, text leaves the brackets out while begin and end still cover
// them, so the gaps between tokens can be cut from the query exactly.
struct Token {
    Kind kind;
    std::string text;
    std::string upper;
    size_t begin, end; // where it stands in the query
};

// The dot counts as part of a name so that "t.Name" stays one word, which reason() can then report
// as qualified. Bytes from 0x80 up count too, which keeps UTF-8 letters inside their word.
bool isNameChar(char C) { return std::isalnum(static_cast<unsigned char>(C)) || C == '_' || C == '.' || (C & 0x80); }

std::string upper(std::string Text)
{
    std::transform(Text.begin(), Text.end(), Text.begin(), [](unsigned char C) { return char(std::toupper(C)); });
    return Text;
}

// The query in words, texts in quotes, numbers and marks; a comment ("--")
// is a mark of its own.
std::vector<Token> tokensOf(const std::string& Sql)
{
    std::vector<Token> out;
    for (size_t at = 0; at < Sql.size();) {
        const char c = Sql[at];
        size_t end = at + 1;
        Kind kind = Kind::Other;
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++at;
            continue;
        }
        if (c == '\'') {
            // A missing closing quote makes the text run to the end of the query. A doubled quote,
            // as in 'it''s', gives two texts side by side.
            end = Sql.find('\'', at + 1);
            end = end == std::string::npos ? Sql.size() : end + 1;
            kind = Kind::Text;
        } else if (c == '[') {
            // Brackets keep a name with spaces together: [Order No] becomes the one word Order No.
            end = Sql.find(']', at);
            end = end == std::string::npos ? Sql.size() : end + 1;
            kind = Kind::Word;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            while (end < Sql.size() && (std::isdigit(static_cast<unsigned char>(Sql[end])) || Sql[end] == '.'))
                ++end;
            kind = Kind::Number;
        } else if (isNameChar(c)) {
            while (end < Sql.size() && isNameChar(Sql[end]))
                ++end;
            kind = Kind::Word;
        } else if (std::string("=<>+-*/").find(c) != std::string::npos) {
            const std::string pair = Sql.substr(at, 2);
            if (pair == "<>" || pair == "<=" || pair == ">=" || pair == "--")
                ++end;
            kind = Kind::Operator;
        }
        std::string text = Sql.substr(at, end - at);
        if (kind == Kind::Word && text.front() == '[')
            text = text.substr(1, text.size() >= 2 && text.back() == ']' ? text.size() - 2 : text.size() - 1);
        out.push_back({kind, text, upper(text), at, end});
        at = end;
    }
    return out;
}

bool isKeyword(const std::string& Upper)
{
    static const char* const words[] = {"SELECT", "TOP", "FROM", "WHERE", "AND", "OR", "NOT", "LIKE", "ILIKE", "IS",
                                        "NULL", "COUNT", "TRUE", "FALSE", "YES", "NO", "ON", "OFF"};
    return std::any_of(std::begin(words), std::end(words), [&](const char* W) { return Upper == W; });
}

bool isComparison(const std::string& Op) { return Op == "=" || Op == "<>" || Op == "<" || Op == ">" || Op == "<=" || Op == ">="; }

class Diagnosis {
public:
    // from_ and where_ start at tokens_.size(), which stands for not found, and keep the first
    // match.
    Diagnosis(const MdbColumnsOf& ColumnsOf, const std::string& Sql) : columnsOf_(ColumnsOf), sql_(Sql), tokens_(tokensOf(Sql))
    {
        for (size_t i = 0; i < tokens_.size(); ++i) {
            if (tokens_[i].kind == Kind::Word && tokens_[i].upper == "FROM" && from_ == tokens_.size())
                from_ = i;
            if (tokens_[i].kind == Kind::Word && tokens_[i].upper == "WHERE" && where_ == tokens_.size())
                where_ = i;
        }
    }

    std::string reason()
    {
        for (const Token& t : tokens_) {
            if (t.kind == Kind::Operator && t.text.rfind("--", 0) == 0)
                return "a comment (--) is not understood: leave it out of the query";
            if (t.kind == Kind::Word && t.text.find('.') != std::string::npos)
                return "the qualified name \"" + t.text + "\" is not understood: name the column alone (" + t.text.substr(t.text.rfind('.') + 1) +
                       ")";
        }
        // This one test covers a query without FROM, where from_ + 1 lies past the end, and one
        // that ends with FROM.
        if (from_ + 1 >= tokens_.size() || tokens_[from_ + 1].kind != Kind::Word)
            return "the query names no table after FROM";
        const std::string tableName = tokens_[from_ + 1].text;
        const std::optional<std::vector<std::string>> columns = columnsOf_(tableName);
        if (!columns)
            return "the table \"" + tableName + "\" is not in the database";
        columns_ = *columns;
        // Starts at 1 to step over SELECT; keywords such as TOP, numbers and * pass missingColumn
        // unreported.
        for (size_t i = 1; i < from_; ++i)
            if (const std::string missing = missingColumn(i); !missing.empty())
                return missing;
        // Without WHERE, where_ + 1 is already past the last token and the loop does not run.
        for (size_t i = where_ + 1; i < tokens_.size(); ++i) {
            if (const std::string missing = missingColumn(i); !missing.empty())
                return missing;
            if (const std::string wrong = wrongPart(i); !wrong.empty())
                return wrong;
        }
        return {};
    }

private:
    const MdbColumnsOf& columnsOf_;
    const std::string& sql_;
    std::vector<Token> tokens_;
    // Declared after tokens_ because members are initialized in this order and both values need
    // its size.
    size_t from_ = tokens_.size(), where_ = tokens_.size();
    std::vector<std::string> columns_;

    bool hasColumn(const std::string& Name) const
    {
        // the database's names compare without regard to case
        return std::any_of(columns_.begin(), columns_.end(), [&](const std::string& Column) { return upper(Column) == upper(Name); });
    }

    std::string missingColumn(size_t I) const
    {
        const Token& t = tokens_[I];
        if (t.kind != Kind::Word || isKeyword(t.upper) || hasColumn(t.text))
            return {};
        return "the column \"" + t.text + "\" is not in the table \"" + tokens_[from_ + 1].text + "\"";
    }

    static bool joins(const Token& T) { return T.kind == Kind::Word && (T.upper == "AND" || T.upper == "OR" || T.upper == "NOT" || T.upper == "WHERE"); }

    // The condition token I stands in: from the WHERE, AND, OR or NOT before
    // it to the one after it.
    std::string conditionAround(size_t I) const
    {
        // For the + in "Age > 1.0 + 2.0 AND Name = 'x'" the walk goes back to Age and forward to
        // 2.0, and the result is "Age > 1 + 2".
        size_t first = I;
        while (first > where_ + 1 && !joins(tokens_[first - 1]))
            --first;
        size_t last = I;
        while (last + 1 < tokens_.size() && !joins(tokens_[last + 1]))
            ++last;
        std::string around;
        for (size_t at = first; at <= last; ++at) {
            if (at > first)
                around += sql_.substr(tokens_[at - 1].end, tokens_[at].begin - tokens_[at - 1].end);
            around += asWritten(tokens_[at]);
        }
        return around;
    }

    // The query handed to the reader carries each whole number of a
    // condition as a decimal ("1.0"); the message shows it as the user wrote it.
    static std::string asWritten(const Token& T)
    {
        const std::string added = ".0";
        // 1.0 becomes 1 and 10.0 becomes 10, while 1.50 stays as it is.
        if (T.kind == Kind::Number && T.text.size() > added.size() && T.text.ends_with(added))
            return T.text.substr(0, T.text.size() - added.size());
        return T.text;
    }

    // Tells whether the token can end a value, which makes a minus after it a subtraction: in "Age
    // - 5" the minus follows a column, in "Age > -5" it follows an operator and is a sign.
    bool operandAt(size_t I) const
    {
        return I < tokens_.size() && (tokens_[I].kind == Kind::Number || tokens_[I].kind == Kind::Text ||
                                      (tokens_[I].kind == Kind::Word && !isKeyword(tokens_[I].upper)) || tokens_[I].text == ")");
    }

    std::string wrongPart(size_t I) const
    {
        const Token& t = tokens_[I];
        // "Name = NULL" is answered with "Name IS NULL", the other comparisons with IS NOT NULL.
        // IS is no comparison here, so "Name IS NULL" passes.
        if (t.kind == Kind::Word && t.upper == "NULL" && I >= 2 && isComparison(tokens_[I - 1].text)) {
            const std::string column = tokens_[I - 2].text;
            return "the condition \"" + conditionAround(I) + "\" compares with NULL, which matches no row: write \"" + column +
                   (tokens_[I - 1].text == "=" ? " IS NULL\"" : " IS NOT NULL\"");
        }
        if (t.kind == Kind::Operator && (t.text == "+" || t.text == "*" || t.text == "/" || (t.text == "-" && I > 0 && operandAt(I - 1))))
            return "arithmetic (" + t.text + " in \"" + conditionAround(I) +
                   "\") is not evaluated: a condition compares a column with a value";
        // a column standing alone as a condition, as a Yes/No column can in the database
        if (t.kind == Kind::Word && !isKeyword(t.upper) && hasColumn(t.text)) {
            // The operator may stand on either side, so "5 = Age" counts as compared as well as
            // "Age = 5".
            const bool compared = (I + 1 < tokens_.size() && (tokens_[I + 1].kind == Kind::Operator || tokens_[I + 1].upper == "LIKE" ||
                                                               tokens_[I + 1].upper == "ILIKE" || tokens_[I + 1].upper == "IS")) ||
                                  (I > 0 && tokens_[I - 1].kind == Kind::Operator);
            if (!compared)
                return "the condition \"" + t.text + "\" compares the column with nothing: write \"" + t.text + " = True\" or another comparison";
        }
        return {};
    }
};

} // namespace
} // namespace query_diagnosis

// The Diagnosis keeps references to both arguments, so it lives just for this expression.
std::string MdbUnrunQueryReason(const std::string& Sql, const MdbColumnsOf& ColumnsOf)
{
    return query_diagnosis::Diagnosis(ColumnsOf, Sql).reason();
}

} // namespace platform::office
