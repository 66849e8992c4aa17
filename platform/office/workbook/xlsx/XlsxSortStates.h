#pragma once

// The sort state a sheet, its autofilter or a table keeps: the sort the
// office program last applied, shown as the arrows of the sorted columns and
// applied again when the user refreshes. Once an export back reordered the
// records it covers (a sort, an insert or a removal in the grid), it claims
// an order that no longer holds, so it goes; over records left in their
// order it stays.

namespace pugi {
class xml_node;
}

namespace platform::office {

class XmlSplices;
struct WorkSheet;

// Takes out of Holder (a worksheet or a table element) its sort state and
// its autofilter's where Sheet's reordered records meet their ranges; true
// when one went.
bool DropStaleSortStates(const pugi::xml_node& Holder, const WorkSheet& Sheet, XmlSplices& Edits);

} // namespace platform::office
