#include "grid/foundation/util/ExUtilFilter.h"

#include "grid/foundation/util/ExUtilCase.h"
#include "grid/foundation/util/ExUtilDate.h"
#include "grid/foundation/util/ExUtilNumber.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/locale/NumberText.h"
#include "platform/core/text/SysUtils.h"
#include "platform/core/text/TextCharacters.h"

#include <QtCore/QHash>
#include <QtCore/QVarLengthArray>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

constexpr int MaxCompareLength = 255;
const QString OperatorChars = QStringLiteral("(;^&|");

// A condition's term or a cell's text as they are matched: in the locale's
// upper case unless the case counts, and composed, so that an accented
// letter typed as one character or as a letter and its combining accent is
// one character to a pattern.
QString ComparedForm(const QString& Text, bool CaseSensitive)
{
    return platform::ComposedText(CaseSensitive ? Text : AnsiUpperCase(Text));
}

// Blanks inside double quotes belong to literal text; all others go.
QString removeBlanksOutsideQuotes(QStringView s)
{
    QString result;
    bool inQuotes = false;
    for (QChar c : s) {
        if (c == u'"')
            inQuotes = !inQuotes;
        if (c == u' ' && !inQuotes)
            continue;
        result += c;
    }
    return result;
}

int findOperatorOutsideQuotes(QStringView s)
{
    bool inQuotes = false;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == u'"')
            inQuotes = !inQuotes;
        else if (!inQuotes && OperatorChars.contains(s[i]))
            return i;
    }
    return -1;
}

// Index of the ")" that closes the "(" at the start; the end of the text when
// the group is never closed.
int findGroupEnd(QStringView s)
{
    int depth = 0;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == u'(')
            ++depth;
        else if (s[i] == u')' && --depth == 0)
            return i;
    }
    return s.size();
}

bool combine(bool result, QChar pendingOperator, bool value)
{
    if (pendingOperator.isNull())
        return value;
    if (pendingOperator == u'&')
        return result && value;
    if (pendingOperator == u'(')
        return result;
    return result || value;
}

// The operand after a comparison operator: from after an optional "=" and
// blanks to the end, an "&" or "|" or a blank outside double quotes, without
// its surrounding double quotes.
QString comparisonOperand(const QString& pattern, int operatorPos, bool& equalAllowed)
{
    int i = operatorPos + 1;
    if (i < pattern.size() && pattern[i] == u'=') {
        equalAllowed = true;
        ++i;
    }
    while (i < pattern.size() && pattern[i] == u' ')
        ++i;
    QString operand;
    bool inQuotes = false;
    for (; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"')
            inQuotes = !inQuotes;
        else if (!inQuotes && (c == u'&' || c == u'|' || c == u' '))
            break;
        operand += c;
    }
    if (operand.startsWith(u'"'))
        operand.remove(0, 1);
    if (operand.endsWith(u'"'))
        operand.chop(1);
    return operand.left(MaxCompareLength);
}

bool asNumber(const QString& s, double& value)
{
    TDateTime date = 0;
    if (ParseLocaleDateNotTime(s, date))
        return false;
    return platform::TryStrToShownFloat(s, FormatSettings(), value);
}

// Whether a text holds the date separator twice, as every date does: one
// that does not is no date, found without reading the locale's formats.
bool mayBeDate(const QString& s, QChar separator)
{
    const qsizetype first = s.indexOf(separator);
    return first >= 0 && s.indexOf(separator, first + 1) >= 0;
}

// What a text reads as, found at most once per text however many
// comparisons of a condition ask, with the separators given.
class ValueFacts {
public:
    ValueFacts(const QString& value, const TFormatSettings& conventions) : value_(value), conventions_(conventions)
    {
    }

    const QString& text() const { return value_; }

    bool date(TDateTime& value)
    {
        if (!dateKnown_) {
            isDate_ = mayBeDate(value_, conventions_.DateSeparator) && ParseLocaleDateNotTime(value_, date_);
            dateKnown_ = true;
        }
        value = date_;
        return isDate_;
    }

    // A time of day ("1:00:00 AM", "오후 12:00:00"); where the locale writes
    // dates and times alike, a text that reads as both is the time.
    bool time(TDateTime& value)
    {
        if (!timeKnown_) {
            TDateTime ignored = 0;
            isTime_ = value_.contains(conventions_.TimeSeparator) && !date(ignored) && ParseLocaleTime(value_, time_);
            timeKnown_ = true;
        }
        value = time_;
        return isTime_;
    }

    // A text that reads as a date is no number.
    bool number(double& value)
    {
        if (!numberKnown_) {
            TDateTime ignored = 0;
            isNumber_ = !date(ignored) && platform::TryStrToShownFloat(value_, conventions_, number_);
            numberKnown_ = true;
        }
        value = number_;
        return isNumber_;
    }

private:
    const QString& value_;
    const TFormatSettings& conventions_;
    bool dateKnown_ = false;
    bool isDate_ = false;
    TDateTime date_ = 0;
    bool numberKnown_ = false;
    bool isNumber_ = false;
    double number_ = 0;
    bool timeKnown_ = false;
    bool isTime_ = false;
    TDateTime time_ = 0;
};

// The operand of a comparison with what it reads as, found once.
struct Operand {
    QString text;
    bool equalAllowed = false;
    bool isNumber = false;
    double number = 0;
    bool isDate = false;
    TDateTime date = 0;
    bool isTime = false;
    TDateTime time = 0;
};

Operand readOperand(const QString& pattern, int operatorPos)
{
    Operand operand;
    operand.text = comparisonOperand(pattern, operatorPos, operand.equalAllowed);
    operand.isNumber = asNumber(operand.text, operand.number);
    operand.isDate = ParseLocaleDateNotTime(operand.text, operand.date);
    operand.isTime = !operand.isDate && ParseLocaleTime(operand.text, operand.time);
    return operand;
}

// -1, 0 or 1 as value compares with operand: by number when both are numbers,
// by date-time when both are dates, by time of day when both are times, else
// by text.
int compareValue(ValueFacts& value, const Operand& operand)
{
    double v = 0;
    if (operand.isNumber && value.number(v))
        return v < operand.number ? -1 : v > operand.number ? 1 : 0;
    TDateTime dv = 0;
    if (operand.isDate && value.date(dv))
        return dv < operand.date ? -1 : dv > operand.date ? 1 : 0;
    if (operand.isTime && value.time(dv))
        return dv < operand.time ? -1 : dv > operand.time ? 1 : 0;
    const int c = QString::compare(value.text().left(MaxCompareLength), operand.text, Qt::CaseSensitive);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Walks pattern and value together. The answer for a pattern position and
// a value position never changes, so it is remembered: patterns with many
// asterisks then cost polynomial instead of exponential time.
class WildcardMatcher {
public:
    WildcardMatcher(const QString& pattern, const QString& value)
        : m_pattern(pattern), m_value(value)
    {
    }

    bool match(int pi, int vi)
    {
        const qint64 state = qint64(pi) * (m_value.size() + 1) + vi;
        const auto known = m_known.constFind(state);
        if (known != m_known.constEnd())
            return *known;
        const bool matched = walk(pi, vi);
        m_known.insert(state, matched);
        return matched;
    }

private:
    bool walk(int pi, int vi)
    {
        bool negate = false;
        bool holds = true;
        while (pi < m_pattern.size() && vi < m_value.size() && holds) {
            const QChar p = m_pattern[pi];
            if (p == u'!' || p == u'"') {
                negate = negate || p == u'!';
                ++pi;
            } else if (p == u'*') {
                holds = matchAnyRun(pi, vi);
                pi = m_pattern.size();
                vi = m_value.size();
            } else {
                holds = p == u'?' || p == m_value[vi];
                ++pi;
                ++vi;
            }
        }
        const bool matched = holds && vi == m_value.size() && onlyEmptyMatchersLeft(pi);
        return negate ? !matched : matched;
    }

    // "*" matches any run: whether the rest of the pattern matches some tail
    // of the value from vi on. The answers for one pattern position are kept
    // per tail, filled from the value's end towards vi, so that each tail is
    // tried once per pattern position: a text of n characters then costs the
    // pattern n steps per position instead of n for every asterisk and every
    // value position it is reached from.
    bool matchAnyRun(int pi, int vi)
    {
        while (pi < m_pattern.size() && m_pattern[pi] == u'*')
            ++pi;
        // Node-based, so the entry stays in place while match() below adds
        // the entries of later asterisks.
        std::vector<qint8>& tails = m_tails[pi];
        if (tails.empty()) {
            tails.assign(size_t(m_value.size()) + 2, Unknown);
            tails.back() = 0; // no tail starts past the value's end
        }
        int known = vi;
        while (tails[size_t(known)] == Unknown)
            ++known;
        for (int start = known - 1; start >= vi; --start)
            tails[size_t(start)] = tails[size_t(start) + 1] == 1 || match(pi, start) ? 1 : 0;
        return tails[size_t(vi)] == 1;
    }

    // Characters that consume no value character may stand after the value's end.
    bool onlyEmptyMatchersLeft(int pi) const
    {
        for (; pi < m_pattern.size(); ++pi)
            if (m_pattern[pi] != u'*' && m_pattern[pi] != u'"')
                return false;
        return true;
    }

    const QString& m_pattern;
    const QString& m_value;
    QHash<qint64, bool> m_known;
    static constexpr qint8 Unknown = -1;
    // Per pattern position after an asterisk: per value position whether a
    // tail from there on matches (1), does not (0), or is not known yet.
    std::unordered_map<int, std::vector<qint8>> m_tails;
};

} // namespace

namespace {

// How the pattern walk ends up for a pattern of literal characters and
// asterisks at its ends only; Walk for every other pattern.
enum class WildcardShape { Equal, Prefix, Suffix, Contains, Any, Walk };

// One term read once: its comparisons, the characters that change how they
// combine, and the shape of its pattern.
class CompiledPattern {
public:
    explicit CompiledPattern(const QString& pattern) : pattern_(pattern)
    {
        const int gtPos = pattern.indexOf(u'>');
        if (gtPos >= 0)
            gt_ = std::make_unique<Operand>(readOperand(pattern, gtPos));
        const int ltPos = pattern.indexOf(u'<');
        if (ltPos >= 0)
            lt_ = std::make_unique<Operand>(readOperand(pattern, ltPos));
        negation_ = pattern.contains(u'!');
        caret_ = pattern.contains(u'^');
        ampersand_ = pattern.contains(u'&');
        classify();
    }

    bool matches(ValueFacts& value) const
    {
        bool gtResult = true;
        bool ltResult = true;
        bool gtDone = false;
        bool ltDone = false;
        if (gt_) {
            const int c = compareValue(value, *gt_);
            gtResult = gt_->equalAllowed ? c >= 0 : c > 0;
            gtDone = true;
        }
        if (lt_) {
            const int c = compareValue(value, *lt_);
            ltResult = lt_->equalAllowed ? c <= 0 : c < 0;
            ltDone = true;
        }
        if (negation_) {
            gtDone = gtDone || !gt_;
            ltDone = ltDone || !lt_;
        }
        if (caret_ && (ltDone || gtDone))
            return ltResult || gtResult;
        if (ampersand_ && ltDone && gtDone)
            return ltResult && gtResult;
        if ((gt_ && gtResult) || (lt_ && ltResult))
            return true;
        return matchesWildcard(value.text());
    }

private:
    void classify()
    {
        if (pattern_.contains(u'!') || pattern_.contains(u'"') || pattern_.contains(u'?'))
            return;
        qsizetype from = 0;
        qsizetype to = pattern_.size();
        while (from < to && pattern_[from] == u'*')
            ++from;
        while (to > from && pattern_[to - 1] == u'*')
            --to;
        literal_ = pattern_.sliced(from, to - from);
        if (literal_.contains(u'*'))
            return;
        const bool leading = from > 0;
        const bool trailing = to < pattern_.size();
        if (literal_.isEmpty() && (leading || trailing))
            shape_ = WildcardShape::Any;
        else if (leading && trailing)
            shape_ = WildcardShape::Contains;
        else if (leading)
            shape_ = WildcardShape::Suffix;
        else if (trailing)
            shape_ = WildcardShape::Prefix;
        else
            shape_ = WildcardShape::Equal;
    }

    bool matchesWildcard(const QString& value) const
    {
        switch (shape_) {
        case WildcardShape::Equal:
            return value == literal_;
        case WildcardShape::Prefix:
            return value.startsWith(literal_);
        case WildcardShape::Suffix:
            return value.endsWith(literal_);
        case WildcardShape::Contains:
            return value.contains(literal_);
        case WildcardShape::Any:
            return true;
        case WildcardShape::Walk:
            break;
        }
        return MatchWildcardPattern(pattern_, value);
    }

    QString pattern_;
    std::unique_ptr<Operand> gt_;
    std::unique_ptr<Operand> lt_;
    bool negation_ = false;
    bool caret_ = false;
    bool ampersand_ = false;
    WildcardShape shape_ = WildcardShape::Walk;
    QString literal_;
};

} // namespace

bool MatchWildcardPattern(const QString& Pattern, const QString& Value)
{
    return WildcardMatcher(Pattern, Value).match(0, 0);
}

bool MatchFilterPattern(const QString& Pattern, const QString& Value)
{
    const TFormatSettings conventions = FormatSettings();
    ValueFacts facts(Value, conventions);
    return CompiledPattern(Pattern).matches(facts);
}

bool MatchFilterTerm(const QString& Term, const QString& Text, bool CaseSensitive)
{
    return MatchFilterPattern(ComparedForm(Term, CaseSensitive), ComparedForm(Text, CaseSensitive));
}

namespace {

// A condition or a group of it, blanks outside double quotes gone and a
// leading "=" dropped. Groups are views into their enclosing text: that text
// has no blanks left outside quotes, so a group needs a copy of its own only
// in the rare case that it still has some.
struct ConditionLevel {
    QString owned;
    QStringView rest;
    bool result = true;
    QChar pending; // null while no operator has been passed
};

QStringView trimmedView(QStringView s)
{
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && s[from] <= u' ')
        ++from;
    while (to > from && s[to - 1] <= u' ')
        --to;
    return s.sliced(from, to - from);
}

bool hasBlankOutsideQuotes(QStringView s)
{
    bool inQuotes = false;
    for (QChar c : s) {
        if (c == u'"')
            inQuotes = !inQuotes;
        else if (c == u' ' && !inQuotes)
            return true;
    }
    return false;
}

// clean: the condition is known to have no blank outside double quotes.
ConditionLevel prepareLevel(QStringView condition, bool clean)
{
    ConditionLevel level;
    level.rest = trimmedView(condition);
    if (!clean && hasBlankOutsideQuotes(level.rest)) {
        level.owned = removeBlanksOutsideQuotes(level.rest.toString());
        level.rest = level.owned;
    }
    if (level.rest.startsWith(u'='))
        level.rest = level.rest.sliced(1);
    return level;
}

// Per position of a text, whether an odd number of double quotes stands
// before it, that is whether the position lies inside quotes.
std::vector<bool> insideQuotes(QStringView s)
{
    std::vector<bool> inside(size_t(s.size()) + 1, false);
    for (qsizetype i = 0; i < s.size(); ++i)
        inside[size_t(i) + 1] = inside[size_t(i)] != (s[i] == u'"');
    return inside;
}

// The index of the ")" closing each "(" of a text, -1 for one never closed.
// Whether a "(" is closed depends only on the characters after it, so this
// holds for every part of the text as well, as long as the ")" lies in it.
std::vector<qsizetype> closingBrackets(QStringView s)
{
    std::vector<qsizetype> closing(size_t(s.size()), -1);
    std::vector<qsizetype> open;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'(') {
            open.push_back(i);
        } else if (s[i] == u')' && !open.empty()) {
            closing[size_t(open.back())] = i;
            open.pop_back();
        }
    }
    return closing;
}

// findGroupEnd of a group that starts at the beginning of part, found through
// the brackets of whole when part lies in it.
// The offset of part in whole, or -1 when part is not a part of it.
qsizetype offsetIn(QStringView part, QStringView whole)
{
    const qsizetype offset = part.data() - whole.data();
    return offset >= 0 && offset + part.size() <= whole.size() ? offset : -1;
}

int groupEnd(QStringView part, QStringView whole, const std::vector<qsizetype>& closing)
{
    const qsizetype offset = offsetIn(part, whole);
    if (offset < 0)
        return findGroupEnd(part);
    const qsizetype close = closing[size_t(offset)];
    return close >= 0 && close < offset + part.size() ? int(close - offset) : int(part.size());
}

} // namespace

namespace {

// One step of a compiled condition: a group opens a level; a term is
// matched and combined into the current level, and then either its operator
// becomes the level's pending one or, for the last term of the level, the
// level closes into the one around it.
struct ConditionStep {
    enum Kind { OpenGroup, Term, LastTerm } kind;
    int term = -1;
    QChar nextOperator;
};

struct RunningLevel {
    bool result = true;
    QChar pending; // null while no operator has been passed
};

} // namespace

struct TCompiledFilterCondition::Program {
    bool caseSensitive = false;
    // the separators texts are read with, read with the operands
    TFormatSettings conventions = FormatSettings();
    std::vector<CompiledPattern> terms;
    std::vector<ConditionStep> steps;

    int addTerm(QStringView term)
    {
        const QString text = term.toString();
        terms.emplace_back(ComparedForm(text, caseSensitive));
        return int(terms.size()) - 1;
    }
};

// Terms are combined from left to right; a group is read on a level of its
// own. The levels are kept on a list rather than the call stack, and a group
// is a view of its enclosing text, so that deeply nested groups cost neither
// stack nor a copy of the text per level, and each bracket is matched once.
TCompiledFilterCondition::TCompiledFilterCondition(const QString& Condition, bool CaseSensitive)
    : program_(std::make_unique<Program>())
{
    program_->caseSensitive = CaseSensitive;
    std::vector<ConditionLevel> levels;
    levels.push_back(prepareLevel(Condition, false));
    const QStringView whole = levels.front().rest;
    const std::vector<qsizetype> closing = closingBrackets(whole);
    const std::vector<bool> inside = insideQuotes(whole);
    while (!levels.empty()) {
        ConditionLevel& level = levels.back();
        const int pos = findOperatorOutsideQuotes(level.rest);
        if (pos >= 0 && level.rest.startsWith(u'(')) {
            const int end = groupEnd(level.rest, whole, closing);
            const QStringView group = level.rest.sliced(1, std::max(end - 1, 0));
            level.rest = level.rest.sliced(std::min<qsizetype>(end + 1, level.rest.size()));
            // A group that starts outside the quotes of the whole text reads
            // its quotes alike and so has no blank outside them either.
            const qsizetype offset = offsetIn(group, whole);
            levels.push_back(prepareLevel(group, offset >= 0 && !inside[size_t(offset)]));
            program_->steps.push_back({ConditionStep::OpenGroup, -1, QChar()});
            continue;
        }
        if (pos >= 0) {
            const int term = program_->addTerm(level.rest.left(pos));
            program_->steps.push_back({ConditionStep::Term, term, level.rest[pos]});
            level.rest = level.rest.sliced(pos + 1);
            continue;
        }
        program_->steps.push_back({ConditionStep::LastTerm, program_->addTerm(level.rest), QChar()});
        levels.pop_back();
    }
}

TCompiledFilterCondition::~TCompiledFilterCondition() = default;
TCompiledFilterCondition::TCompiledFilterCondition(TCompiledFilterCondition&&) noexcept = default;
TCompiledFilterCondition& TCompiledFilterCondition::operator=(TCompiledFilterCondition&&) noexcept = default;

bool TCompiledFilterCondition::Matches(const QString& Text) const
{
    const QString value = ComparedForm(Text, program_->caseSensitive);
    ValueFacts facts(value, program_->conventions);
    QVarLengthArray<RunningLevel, 8> levels(1);
    for (const ConditionStep& step : program_->steps) {
        if (step.kind == ConditionStep::OpenGroup) {
            levels.push_back(RunningLevel());
            continue;
        }
        RunningLevel& level = levels.back();
        const bool matched = program_->terms[size_t(step.term)].matches(facts);
        if (step.kind == ConditionStep::Term) {
            level.result = combine(level.result, level.pending, matched);
            level.pending = step.nextOperator;
            continue;
        }
        const bool closed = combine(level.result, level.pending, matched);
        levels.pop_back();
        if (levels.empty())
            return closed;
        RunningLevel& outer = levels.back();
        outer.result = combine(outer.result, outer.pending, closed);
        outer.pending = u'(';
    }
    return true; // not reached: the last step closes the outermost level
}

bool EvaluateFilterCondition(const QString& Condition, const QString& Text, bool CaseSensitive)
{
    return TCompiledFilterCondition(Condition, CaseSensitive).Matches(Text);
}
