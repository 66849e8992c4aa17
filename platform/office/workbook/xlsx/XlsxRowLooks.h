#pragma once

// The looks of a sheet's rows (RowLook) in the row elements of its part:
// read from a row's attributes, and written into a row's start tag when a
// moved record brought another look to the row.

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

namespace pugi {
class xml_node;
}

namespace platform::office {

struct RowLook;

// The look the row element gives its row (none of its attributes may be
// there).
RowLook RowLookOf(const pugi::xml_node& Row);
// The row element's start tag, up to its closing "/>" or ">", with Look in
// place of the look it gives (its number, place in an outline, hidden flag
// and every other attribute as written).
QByteArray RowStartTagWith(const pugi::xml_node& Row, const RowLook& Look);
// The attributes of Look as a start tag writes them (" ht=\"30\" ...").
QByteArray RowLookAttributes(const RowLook& Look);
// The style a cell new in the row takes from its row: the row's style (none
// for the first) when its look sets one for its cells (customFormat), else
// nothing.
std::optional<QString> RowCellStyle(const RowLook& Look);

} // namespace platform::office
