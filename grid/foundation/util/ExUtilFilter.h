#pragma once

// The filter condition language of the grid: terms joined by "&" (and), ";",
// "^" or "|" (or) from left to right without precedence, groups in "(" ")",
// comparisons ">", ">=", "<", "<=" by number, date or text, and patterns with
// "*", "?", "!" (negation) and double quotes around literal text.

#include <QtCore/QString>

#include <memory>

// Whether Text satisfies Condition. Blanks outside double quotes are ignored
// and a leading "=" is dropped. Never fails: a "(" without its ")" groups the
// rest of the condition.
bool EvaluateFilterCondition(const QString& Condition, const QString& Text, bool CaseSensitive);

// One term of a condition; without CaseSensitive both sides are compared in
// the locale's upper case.
bool MatchFilterTerm(const QString& Term, const QString& Text, bool CaseSensitive);

// One term against a value, exactly as written.
bool MatchFilterPattern(const QString& Pattern, const QString& Value);

// The pattern walk alone: "*" any run, "?" any character, "!" negates and
// double quotes are skipped; no comparisons and no shortcuts.
bool MatchWildcardPattern(const QString& Pattern, const QString& Value);

// A condition read once and then matched against the texts of many rows:
// the split into terms and groups, the upper-cased terms and the operands
// of comparisons do not depend on the text. The locale's separators are read
// once too, when the condition is made. Matches gives what
// EvaluateFilterCondition gives for the same condition and case rule.
class TCompiledFilterCondition {
public:
    TCompiledFilterCondition(const QString& Condition, bool CaseSensitive);
    ~TCompiledFilterCondition();
    TCompiledFilterCondition(TCompiledFilterCondition&&) noexcept;
    TCompiledFilterCondition& operator=(TCompiledFilterCondition&&) noexcept;

    bool Matches(const QString& Text) const;

private:
    struct Program;
    std::unique_ptr<Program> program_;
};
