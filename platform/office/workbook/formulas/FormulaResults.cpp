#include "platform/office/workbook/formulas/FormulaResults.h"

#include "platform/office/workbook/formulas/FormulaReaders.h"
#include "platform/office/workbook/formulas/FormulaShift.h"
#include "platform/office/workbook/Workbook.h"

#include <algorithm>
#include <set>

namespace platform::office {

namespace {

using Cell = std::pair<int, int>;

// Beyond this many rows a moved reference's rows are not compared one by
// one: its result is dropped.
constexpr int comparedRowsLimit = 4096;
// Rounds of following formulas that read formulas; past them every formula
// that reads a sheet with a dropped result loses its own.
constexpr int followRoundsLimit = 64;

struct FormulaAt {
    int sheet;
    Cell at;
    std::vector<FormulaReference> now, before;
    bool readable;
};

class StaleResults {
public:
    StaleResults(Workbook& Book, const WrittenRange& Range) : book_(Book), range_(Range), affected_(Book.Sheets.size())
    {
        unchangedBefore_.push_back(0);
        for (size_t i = 0; i < range_.Origin.size(); ++i)
            unchangedBefore_.push_back(unchangedBefore_.back() + (range_.Origin[i] == range_.FirstRow + int(i) ? 1 : 0));
    }

    void run()
    {
        if (range_.MovedFormulas.empty() && unchangedBefore_.back() == int(range_.Origin.size()))
            return;
        collect();
        std::vector<bool> hit(formulas_.size());
        for (size_t i = 0; i < formulas_.size(); ++i)
            if (!readsWhatGaveIt(formulas_[i]))
                hit[i] = mark(formulas_[i]);
        follow(hit);
        for (size_t i = 0; i < formulas_.size(); ++i)
            if (hit[i])
                drop(formulas_[i]);
    }

private:
    void collect()
    {
        for (size_t s = 0; s < book_.Sheets.size(); ++s)
            for (const auto& [at, f] : book_.Sheets[s].Formulas) {
                // a defined name reads the cells it names, from where it is used
                std::deque<QString> shifted;
                FormulaAt formula{int(s), at, {}, {}, false};
                formula.readable = FormulaReferences(f.Text, formula.now, DefinedNamesAt(book_, int(s), at.first, at.second, shifted));
                const auto moved = int(s) == range_.Sheet ? range_.MovedFormulas.find(at) : range_.MovedFormulas.end();
                if (moved != range_.MovedFormulas.end()) {
                    formula.readable = formula.readable && FormulaReferences(moved->second.second, formula.before,
                                                                             DefinedNamesAt(book_, int(s), moved->second.first, at.second, shifted));
                } else {
                    formula.before = formula.now;
                }
                formulas_.push_back(std::move(formula));
            }
    }

    // A formula whose result may have changed: true, so that it is dropped.
    bool mark(const FormulaAt& F)
    {
        affected_[size_t(F.sheet)].insert(F.at);
        return true;
    }

    // The sheet a reference names: its formula's own, another, or none the
    // workbook has (-1).
    int sheetNamed(int Own, const QString& Name) const
    {
        return Name.isEmpty() ? Own : WorksheetNamed(book_, Name);
    }

    // The sheets a reference reads: its own sheet, or every sheet from the
    // first of a span to its last in the workbook's order (either end may
    // be named first); none for a sheet the workbook lacks.
    std::vector<int> sheetsRead(int Own, const FormulaReference& Ref) const
    {
        const int first = sheetNamed(Own, Ref.Sheet);
        if (first < 0)
            return {};
        if (Ref.SheetLast.isEmpty())
            return {first};
        const int last = WorksheetNamed(book_, Ref.SheetLast);
        if (last < 0)
            return {};
        std::vector<int> sheets;
        for (int s = std::min(first, last); s <= std::max(first, last); ++s)
            sheets.push_back(s);
        return sheets;
    }

    bool readsWhatGaveIt(const FormulaAt& F) const
    {
        if (!F.readable || F.now.size() != F.before.size())
            return false;
        for (size_t i = 0; i < F.now.size(); ++i) {
            const std::vector<int> sheets = sheetsRead(F.sheet, F.now[i]);
            // a span over the written sheet reads it as the written sheet
            const bool spansWritten = std::find(sheets.begin(), sheets.end(), range_.Sheet) != sheets.end();
            if (!sameCells(spansWritten ? range_.Sheet : sheets.empty() ? -1 : sheets.front(), F.now[i], F.before[i]))
                return false;
        }
        return true;
    }

    // Whether the cells Now names on Sheet hold what those Before named held
    // before the write.
    bool sameCells(int Sheet, const FormulaReference& Now, const FormulaReference& Before) const
    {
        const int delta = Now.FirstRow - Before.FirstRow;
        if (Now.LastRow - Now.FirstRow != Before.LastRow - Before.FirstRow || Now.FirstCol != Before.FirstCol ||
            Now.LastCol != Before.LastCol)
            return false;
        if (Sheet != range_.Sheet || Now.LastCol < range_.FirstCol || Now.FirstCol > range_.LastCol)
            return delta == 0;
        const bool outsideCols = Now.FirstCol < range_.FirstCol || Now.LastCol > range_.LastCol;
        const bool outsideRows = Now.FirstRow < range_.FirstRow || Now.LastRow > range_.LastRow;
        if ((outsideCols || outsideRows) && delta != 0)
            return false;
        const int first = std::max(Now.FirstRow, range_.FirstRow), last = std::min(Now.LastRow, range_.LastRow);
        if (first > last)
            return true;
        const int i0 = first - range_.FirstRow, i1 = last - range_.FirstRow;
        if (delta == 0)
            return unchangedBefore_[size_t(i1 + 1)] - unchangedBefore_[size_t(i0)] == i1 - i0 + 1;
        if (i1 - i0 >= comparedRowsLimit)
            return false;
        for (int i = i0; i <= i1; ++i)
            if (range_.Origin[size_t(i)] != range_.FirstRow + i - delta)
                return false;
        return true;
    }

    // Whether a reference reads a formula whose result may have changed.
    bool readsAffected(int Own, const FormulaReference& Ref) const
    {
        const std::vector<int> sheets = sheetsRead(Own, Ref);
        return std::any_of(sheets.begin(), sheets.end(), [&](int Sheet) { return readsAffectedOn(Sheet, Ref); });
    }

    bool readsAffectedOn(int Sheet, const FormulaReference& Ref) const
    {
        const std::set<Cell>& cells = affected_[size_t(Sheet)];
        auto it = cells.lower_bound({Ref.FirstRow, Ref.FirstCol});
        while (it != cells.end() && it->first <= Ref.LastRow) {
            if (it->second < Ref.FirstCol)
                it = cells.lower_bound({it->first, Ref.FirstCol});
            else if (it->second > Ref.LastCol)
                it = cells.lower_bound({it->first + 1, Ref.FirstCol});
            else
                return true;
        }
        return false;
    }

    // Formulas that read formulas whose results may have changed may
    // change too.
    void follow(std::vector<bool>& Hit)
    {
        for (int round = 0; round < followRoundsLimit; ++round) {
            bool more = false;
            for (size_t i = 0; i < formulas_.size(); ++i)
                if (!Hit[i] && std::any_of(formulas_[i].now.begin(), formulas_[i].now.end(),
                                           [&](const FormulaReference& r) { return readsAffected(formulas_[i].sheet, r); }))
                    more = Hit[i] = mark(formulas_[i]);
            if (!more)
                return;
        }
        for (size_t i = 0; i < formulas_.size(); ++i)
            if (!Hit[i] && std::any_of(formulas_[i].now.begin(), formulas_[i].now.end(), [&](const FormulaReference& r) {
                    const std::vector<int> sheets = sheetsRead(formulas_[i].sheet, r);
                    return std::any_of(sheets.begin(), sheets.end(), [&](int Sheet) { return !affected_[size_t(Sheet)].empty(); });
                }))
                Hit[i] = true;
    }

    void drop(const FormulaAt& F)
    {
        WorkSheet& sheet = book_.Sheets[size_t(F.sheet)];
        const auto result = sheet.Cells.find(F.at);
        if (result == sheet.Cells.end())
            return;
        sheet.Cells.erase(result);
        if (!sheet.Written.count(F.at))
            sheet.Stale.insert(F.at);
    }

    Workbook& book_;
    const WrittenRange& range_;
    // per row of the range from its first: how many rows before it hold
    // their own cells unchanged
    std::vector<int> unchangedBefore_;
    std::vector<FormulaAt> formulas_;
    // per sheet: the formula cells whose results may have changed
    std::vector<std::set<Cell>> affected_;
};

} // namespace

void DropStaleResults(Workbook& Book, const WrittenRange& Range)
{
    StaleResults(Book, Range).run();
}

} // namespace platform::office
