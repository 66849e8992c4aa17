/*
 * Removes a sort state once records it covers have been reordered. DropStaleSortStates looks in
 * the holder and in its autofilter, stale gathers the ranges of each state found, and meets
 * compares them with the sheet's reordered blocks. The removals are only noted in the caller's
 * splices, so the caller has to write out their result.
 */
#include "platform/office/workbook/xlsx/XlsxSortStates.h"

#include "platform/office/package/XmlParts.h"
#include "platform/office/package/XmlSplice.h"
#include "platform/office/workbook/formulas/CellAddress.h"
#include "platform/office/workbook/Workbook.h"

#include <algorithm>

namespace platform::office {

namespace {

// Bounds are inclusive on both axes: rows 2 to 10 and rows 10 to 20 meet in row 10, provided the
// columns overlap too.
bool meets(const ReorderedRecords& Records, CellRef First, CellRef Last)
{
    return std::max(Records.FirstRow, First.Row) <= std::min(Records.LastRow, Last.Row) &&
           std::max(Records.FirstCol, First.Col) <= std::min(Records.LastCol, Last.Col);
}

// Whether the sort state covers reordered records: by its range, else (a
// range it does not give) by those of its conditions.
bool stale(const pugi::xml_node& SortState, const WorkSheet& Sheet)
{
    std::vector<std::pair<CellRef, CellRef>> ranges;
    CellRef first, last;
    // Without a readable range here or in a condition the list stays empty, and the sort state is
    // kept.
    if (ParseRangeRef(AttrText(SortState, "ref"), first, last))
        ranges.push_back({first, last});
    else
        for (pugi::xml_node condition : SortState.children())
            if (IsElement(condition, "sortCondition") && ParseRangeRef(AttrText(condition, "ref"), first, last))
                ranges.push_back({first, last});
    return std::any_of(ranges.begin(), ranges.end(), [&](const auto& Range) {
        return std::any_of(Sheet.Reordered.begin(), Sheet.Reordered.end(),
                           [&](const ReorderedRecords& R) { return meets(R, Range.first, Range.second); });
    });
}

} // namespace

bool DropStaleSortStates(const pugi::xml_node& Holder, const WorkSheet& Sheet, XmlSplices& Edits)
{
    if (Sheet.Reordered.empty())
        return false;
    bool dropped = false;
    for (const pugi::xml_node sortState : {ChildOf(Holder, "sortState"), ChildOf(ChildOf(Holder, "autoFilter"), "sortState")})
        if (sortState && stale(sortState, Sheet)) {
            // Replacing the whole span with nothing takes the element out with its conditions.
            const XmlSpan span = Edits.SpanOf(sortState);
            Edits.Replace(span.Begin, span.End, {});
            dropped = true;
        }
    return dropped;
}

} // namespace platform::office
