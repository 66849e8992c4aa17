// Filtering the rows of the grid by the conditions of Filter.
//
// A row passes when the conditions, joined in collection order by their
// operations, and OnCustomFilter after them, say so. ApplyFilter hides every
// failing data row in one HideRowList call, which makes it one more level of
// the hidden rows; switching FilterActive off, RemoveLastFilter and
// RemoveAllFilters take levels off again, last first, and put FixedRows back
// as it was before the level, since a level that hides every data row makes
// the grid lower its fixed rows.
//
// NarrowDown keeps one condition per typed text and a level per character:
// growing by one character filters only what the levels before left, and
// shrinking by one takes the top level off without testing a row. Its
// condition is a literal, case-blind substring (fmSubstring): what a person
// types into a search box is text to find, never operators of the condition
// language, so "a&b", "(x" and "5*" find themselves and blanks count.

#include "grid/engine/ExGridPrivate.h"
#include "grid/foundation/util/ExUtilFilter.h"
#include "grid/foundation/util/ExUtilText.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/text/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace {

// The text without its leading and trailing characters of codes up to 32;
// the text itself, not a copy, when it has none.
QString trimmedControlAndBlanks(const QString& s)
{
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && s[from].unicode() <= 32)
        ++from;
    while (to > from && s[to - 1].unicode() <= 32)
        --to;
    return from == 0 && to == s.size() ? s : s.sliced(from, to - from);
}

bool joinResult(bool running, TFilterOperation Operation, bool result)
{
    switch (Operation) {
    case foSHORT:
    case foNONE:
        return result;
    case foAND:
        return running && result;
    case foXOR:
        return running != result;
    case foOR:
        return running || result;
    }
    return result;
}

// Whether the whole-row text holds the condition, only a..z folded to upper case.
bool rowTextHolds(const QString& Condition, const QString& RowText)
{
    if (Condition.isEmpty())
        return false;
    return UpperCase(RowText).contains(UpperCase(Condition));
}

// The expression conditions of the running filter pass, each read once
// however many rows it tests. Outside a pass a condition is read per call.
class PassConditions {
public:
    PassConditions() : outer_(running) { running = this; }
    ~PassConditions() { running = outer_; }
    PassConditions(const PassConditions&) = delete;
    PassConditions& operator=(const PassConditions&) = delete;

    static bool holds(const QString& Condition, const QString& Text, bool CaseSensitive)
    {
        if (!running)
            return EvaluateFilterCondition(Condition, Text, CaseSensitive);
        return running->compiled(Condition, CaseSensitive).Matches(Text);
    }

private:
    struct Entry {
        QString condition;
        bool caseSensitive;
        TCompiledFilterCondition compiled;
    };

    const TCompiledFilterCondition& compiled(const QString& Condition, bool CaseSensitive)
    {
        for (const Entry& entry : entries_)
            if (entry.caseSensitive == CaseSensitive && sameText(entry.condition, Condition))
                return entry.compiled;
        entries_.push_back({Condition, CaseSensitive, TCompiledFilterCondition(Condition, CaseSensitive)});
        return entries_.back().compiled;
    }

    // The condition read from the same condition record shares its text.
    static bool sameText(const QString& a, const QString& b)
    {
        return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
    }

    static thread_local PassConditions* running;
    PassConditions* outer_;
    std::deque<Entry> entries_; // entries stay in place while others are added
};

thread_local PassConditions* PassConditions::running = nullptr;

bool substringHolds(const QString& Condition, const QString& Text, bool CaseSensitive)
{
    if (CaseSensitive)
        return Text.contains(Condition);
    return AnsiUpperCase(Text).contains(AnsiUpperCase(Condition));
}

} // namespace

// The text the condition is matched against, read by its Data kind: the
// cell's own text, never the grid's highlight markup around it.
QString TExStringGrid::filterText(const TFilterData& Condition, int ARow)
{
    const int column = Condition.Column();
    switch (Condition.Data()) {
    case fcVirtual:
        return textWithoutTags(Cells(column, ARow));
    case fcNormal:
        return textWithoutTags(GridCells(column, ARow));
    case fcStripHTML:
        return GetStrippedCell(column, ARow);
    case fcCalculated: {
        QString value;
        GetCellValueText(column, ARow, value);
        return textWithoutTags(value);
    }
    case fcRow: {
        QString row;
        for (int c = 0; c < ColCount(); ++c)
            row += textWithoutTags(Cells(c, ARow)) + QStringLiteral("\r\n");
        return row;
    }
    }
    return QString();
}

bool TExStringGrid::conditionHolds(const TFilterData& Condition, int ARow)
{
    QString text = trimmedControlAndBlanks(filterText(Condition, ARow));
    if (text.startsWith(QStringLiteral("|\\")))
        text = DecodeWideCellText(text);
    const QString condition = Condition.Condition();
    if (Condition.Data() == fcRow)
        return rowTextHolds(condition, text);
    const QString prefix = Condition.Prefix();
    if (!prefix.isEmpty() && text.startsWith(prefix))
        text.remove(0, prefix.size());
    const QString suffix = Condition.Suffix();
    if (!suffix.isEmpty() && text.endsWith(suffix))
        text.chop(suffix.size());
    if (condition.isEmpty())
        return true;
    switch (Condition.Method()) {
    case fmLiteral:
        return text == condition;
    case fmSubstring:
        return substringHolds(condition, text, Condition.CaseSensitive());
    case fmExpression:
        break;
    }
    return PassConditions::holds(condition, text, Condition.CaseSensitive());
}

bool TExStringGrid::RowMatchesFilter(int ARow)
{
    bool accept = true;
    const int count = p->filter->Count();
    for (int i = 0; i < count; ++i) {
        const TFilterData& condition = *p->filter->Items(i);
        bool result = false;
        try {
            result = conditionHolds(condition, ARow);
        } catch (...) {
            // a condition that cannot be evaluated on this row fails it
            result = false;
        }
        accept = joinResult(accept, condition.Operation(), result);
        if (condition.Operation() == foSHORT && !result)
            break;
    }
    if (OnCustomFilter)
        OnCustomFilter(this, ARow, accept);
    return accept;
}

void TExStringGrid::FilterRow(int ARow)
{
    if (!RowMatchesFilter(ARow))
        HideRow(DisplayToRealRow(ARow));
}

void TExStringGrid::ApplyFilter()
{
    TFooterCalcHeld footerHeld(*this);
    // the rows are tested on what the cells hold once an open edit ended
    EndEditBeforeReshape();
    // a long pass reads the user's number and date conventions once
    platform::FormatSettingsSnapshot conventions;
    PassConditions conditions;
    // the title rows are tested as no records, also while every record is
    // hidden and they stand as no fixed rows
    p->filterFixedRows = titleRows();
    const int first = titleRows();
    const int end = RowCount() - p->fixedFooters;
    const int dataRows = end - first;
    TIntList failing(-1, -1);
    int tested = 0;
    int progress = 0;
    for (int r = first; r < end; ++r) {
        if (p->filterNormalCellsOnly && (IsNode(r) || IsSummary(r)))
            continue;
        if (!std::ranges::binary_search(p->filterSparedRows, r) && !RowMatchesFilter(r))
            failing.Insert(failing.Count(), r);
        ++tested;
        if (OnFilterProgress && dataRows > 0) {
            // nearest whole percent, a half to the even neighbour
            progress = int(std::nearbyint(double(tested) / dataRows * 100));
            OnFilterProgress(this, progress);
        }
    }
    HideRowList(failing);
    if (OnFilterProgress && dataRows > 0)
        OnFilterProgress(this, progress);
}

bool TExStringGrid::FilterActive() const { return p->filterActive; }

void TExStringGrid::SetFilterActive(bool Value)
{
    TFooterCalcHeld footerHeld(*this);
    if (Value != p->filterActive) {
        p->filterActive = Value;
        if (Value) {
            if (currentCellParked())
                placeCurrentOnRecord(titleRows());
            {
                TUpdateBatch batch(*this);
                ApplyFilter();
            }
            p->selectionHidden = false;
        } else {
            UnHideRowList();
            if (p->filterLevel > 0)
                --p->filterLevel;
            // rows the user hid stay hidden: the fixed rows come back where
            // rows enough show for them
            if (p->filterFixedRows >= 0 && p->filterFixedRows < RowCount())
                SetFixedRows(p->filterFixedRows);
            // with every record still hidden by hand there is no cell to
            // come back to: the current cell stays parked
            if (p->selectionHidden && titleRows() < dataRowEnd())
                UnHideSelection();
            settleCurrentCell();
        }
        SetTopRow(FixedRows());
    }
    CalcFooter(-1);
}

bool TExStringGrid::RemoveLastFilter()
{
    if (p->filterLevel <= 0)
        return false;
    UnHideRowList();
    if (p->filterFixedRows >= 0 && p->filterFixedRows < RowCount())
        SetFixedRows(p->filterFixedRows);
    if (p->selectionHidden && titleRows() < dataRowEnd())
        UnHideSelection();
    settleCurrentCell();
    CalcFooter(-1);
    --p->filterLevel;
    return p->filterLevel > 1;
}

void TExStringGrid::RemoveAllFilters()
{
    if (p->filterLevel == 0) {
        p->filter->Clear();
        return;
    }
    while (p->filterLevel >= 1)
        RemoveLastFilter();
}

void TExStringGrid::setNarrowDownCondition(const QString& ACondition, int AColumn)
{
    p->filter->Clear();
    TFilterData* condition = p->filter->Add();
    condition->SetColumn(AColumn);
    condition->SetCondition(ACondition);
    condition->SetCaseSensitive(false);
    if (AColumn == -1) {
        condition->SetData(fcRow);
        condition->SetMethod(fmExpression);
    } else {
        condition->SetData(fcNormal);
        condition->SetMethod(fmSubstring);
    }
}

void TExStringGrid::NarrowDown(const QString& ACondition, int AColumn)
{
    const QString& last = p->lastFilter;
    SetFixedRowAlways(true);
    // The same condition again (a blank typed or taken back, which the
    // condition does not hold) leaves the rows as they are: a level added or
    // removed for it would put the levels one character off the text.
    if (ACondition == last && !last.isEmpty() && FilterLevel() > 0)
        return;
    if (ACondition.size() == last.size() + 1 && !last.isEmpty() && ACondition.startsWith(last)) {
        setNarrowDownCondition(ACondition, AColumn);
        ApplyFilter();
    } else if (!ACondition.isEmpty() && last.size() == ACondition.size() + 1 && last.startsWith(ACondition)) {
        RemoveLastFilter();
    } else {
        RemoveAllFilters();
        if (!ACondition.isEmpty()) {
            setNarrowDownCondition(ACondition, AColumn);
            ApplyFilter();
        }
    }
    p->lastFilter = ACondition;
}
