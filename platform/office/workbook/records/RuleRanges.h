#pragma once

// The ranges of a sheet's conditional formats and data validations over the
// records an export back moves (a sort, an insert, a removal in the grid):
// a part of a range over cells of certain records follows those records to
// their new rows, as a spreadsheet moves a rule with its row; a part over
// all the records it covers, in whatever order, stays; cells beside the
// records' columns stay where they stand. The rule's formulas, relative to
// the first cell of its range, move by as much as that cell does.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <map>
#include <optional>
#include <vector>

namespace pugi {
class xml_node;
}

namespace platform::office {

class XmlSplices;

// A conditional format or a data validation of a sheet (read from .xlsx).
struct SheetRule {
    // "the conditional format on %1", "the data validation on %1"
    QString What;
    // its range as the sheet gives it ("B3 D5:E6")
    QString Sqref;
    // its formulas, relative to the first cell of its range
    QStringList Formulas;
};

// A rule's range once its records moved, and the rows and columns its first
// cell moved by.
struct RuleRangeMove {
    QString Sqref;
    int Rows = 0, Cols = 0;
};

// The records of the sheet's rows First to First + Held.size() - 1,
// columns FirstCol to LastCol: Held[r] is the row (from 0) whose record row
// r carries after the export, -1 for a new record. Gives Rule's range after
// the move, or none with Fault saying why it cannot follow exactly (its
// records all gone, a formula that would leave the sheet).
std::optional<RuleRangeMove> RuleRangeAfterMoves(const SheetRule& Rule, int First, int FirstCol, int LastCol,
                                                 const std::vector<int>& Held, QString& Fault);

// The range of a conditional format or a data validation element: its
// "sqref" attribute, or its "sqref" element (the extension section's).
QString RuleSqref(const pugi::xml_node& Rule);

// Puts the moves (by the range as read) into the sheet's rule elements
// (Root: the worksheet element): their ranges, and their formulas moved by
// as much as their first cells.
void MoveRuleRanges(const pugi::xml_node& Root, const std::map<QString, RuleRangeMove>& Moves, XmlSplices& Edits);

} // namespace platform::office
