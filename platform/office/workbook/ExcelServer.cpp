// "excel.application": workbooks held in memory, opened from .xlsx or .xls
// files and saved as .xlsx (a workbook opened from .xlsx by editing that
// file's package).

#include "platform/office/workbook/formulas/CellAddress.h"
#include "platform/office/DispatchTable.h"
#include "platform/office/FileError.h"
#include "platform/office/OfficeServers.h"
#include "platform/office/package/ReplaceGuard.h"
#include "platform/office/workbook/formulas/FormulaReaders.h"
#include "platform/office/workbook/formulas/FormulaResults.h"
#include "platform/office/workbook/formulas/FormulaShift.h"
#include "platform/office/workbook/records/RecordRows.h"
#include "platform/office/workbook/records/SheetValues.h"
#include "platform/office/workbook/Workbook.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace platform::office {

namespace {

// A range read whole is refused beyond this many cells.
constexpr qint64 maxRangeCells = qint64(1) << 24;

struct BookState {
    Workbook book;
    QString path;
    bool saved = true;
};
using Book = std::shared_ptr<BookState>;

class ExcelApplication;

OleObject makeRange(const Book& B, int Sheet, CellRef First, CellRef Last);
OleObject makeSheet(const Book& B, int Sheet);

WorkSheet& sheetOf(const Book& B, int Sheet)
{
    if (Sheet < 0 || Sheet >= int(B->book.Sheets.size()))
        throw EOleError(QStringLiteral("Subscript out of range"));
    return B->book.Sheets[size_t(Sheet)];
}

// What a map of the sheet's cells holds at a cell, none where nothing.
template <typename CellMap>
auto heldAt(const CellMap& Map, std::pair<int, int> At)
{
    const auto it = Map.find(At);
    return it == Map.end() ? std::nullopt : std::make_optional(it->second);
}

class RangeObject : public DispatchTable {
public:
    RangeObject(Book B, int Sheet, CellRef First, CellRef Last) : b_(std::move(B)), sheet_(Sheet), first_(First), last_(Last)
    {
        Member("Address", [this](const OleArgs&, const OleNamedArgs&) { return OleVariant(address()); });
        Member("Row", [this](const OleArgs&, const OleNamedArgs&) { return OleVariant(first_.Row); });
        Member("Column", [this](const OleArgs&, const OleNamedArgs&) { return OleVariant(first_.Col); });
        Property("Value", [this](const OleArgs&, const OleNamedArgs&) { return value(); },
                 [this](const OleVariant& V, const OleArgs& Args) { setValue(V, Args); });
        Member("Formula", [this](const OleArgs&, const OleNamedArgs&) { return formula(); });
        Member("ClearContents", [this](const OleArgs&, const OleNamedArgs&) {
            clearContents();
            return OleVariant();
        });
        Member("Reader", [this](const OleArgs& Args, const OleNamedArgs&) { return OleVariant(reader(Args)); });
        Member("TakeColumns", [this](const OleArgs& Args, const OleNamedArgs&) {
            takeColumns(Required(Args, 0, "TakeColumns"));
            return OleVariant();
        });
    }

private:
    QString address() const
    {
        const QString first = CellRefText(first_, true);
        return first_.Row == last_.Row && first_.Col == last_.Col ? first : first + u':' + CellRefText(last_, true);
    }

    // The first formula of the workbook (of a cell, a conditional format,
    // a data validation or a defined name) that reads cells of the range by
    // address, with the cells it reads there; empty when none does. Given
    // the move of columns the range is part of (the sheet columns whose
    // cells the columns from the second argument on take, as TakeColumns
    // names them), a table's columns read by their names read the same
    // cells when the names follow their columns (see followsItsColumns).
    QString reader(const OleArgs& Args) const
    {
        const Workbook& book = b_->book;
        std::vector<std::vector<int>> orders;
        const bool moveKnown = Args.size() >= 2 && tableColumnsFault(columnsMoved(Args[0]), Args[1].ToInt(), orders).isEmpty();
        // a read is named whole (a span of a table's columns with the ones
        // that keep their cells), as far as the sheet holds cells
        int usedFirst = first_.Col, usedLast = last_.Col;
        for (const auto& [at, value] : sheetOf(b_, sheet_).Cells) {
            usedFirst = std::min(usedFirst, at.second);
            usedLast = std::max(usedLast, at.second);
        }
        for (const FormulaPlace& place : WorkbookFormulas(book))
            for (const SheetCellsRead& read : CellsReadBy(book, place)) {
                if ((read.Sheet != sheet_ && read.Sheet != -1) || (moveKnown && followsItsColumns(read, orders)))
                    continue;
                // a print area over all the columns that change prints
                // them still, in their new order
                if (place.Of == FormulaPlace::Print && read.FirstCol <= first_.Col && read.LastCol >= last_.Col)
                    continue;
                if (std::max(read.FirstRow, first_.Row) > std::min(read.LastRow, last_.Row) ||
                    std::max(read.FirstCol, first_.Col) > std::min(read.LastCol, last_.Col))
                    continue;
                const CellRef from{std::max(read.FirstRow, first_.Row), std::max(read.FirstCol, usedFirst)};
                const CellRef to{std::min(read.LastRow, last_.Row), std::min(read.LastCol, usedLast)};
                const QString cells = from.Row == to.Row && from.Col == to.Col ? CellRefText(from, false)
                                                                               : CellRefText(from, false) + u':' + CellRefText(to, false);
                return QStringLiteral("%1, %2 %3 of the sheet \"%4\"")
                    .arg(FormulaPlaceText(book, place), FormulaPlaceReads(place, read), cells, sheetOf(b_, sheet_).Name);
            }
        return QString();
    }

    // Whether Read, of a table's columns by their names, reads the same
    // cells once the sheet's tables take the column orders Orders gives
    // (empty for a table whose columns stay): a name follows its column, so
    // a span of names reads the same columns when it spans the same ones,
    // in the same order unless it is read as a whole, alone in its call.
    // The table's rows stay, for a move over part of them is refused.
    bool followsItsColumns(const SheetCellsRead& Read, const std::vector<std::vector<int>>& Orders) const
    {
        if (Read.Table < 0 || Read.Sheet != sheet_ || size_t(Read.Table) >= Orders.size())
            return false;
        const SheetTable& table = sheetOf(b_, sheet_).Tables[size_t(Read.Table)];
        const std::vector<int>& next = Orders[size_t(Read.Table)].empty() ? table.ColumnOrder : Orders[size_t(Read.Table)];
        const auto spanned = [&](const std::vector<int>& Order) {
            std::vector<int> parts;
            const auto [first, last] = TableColumnSpan(table, Order, Read.FirstColumn, Read.LastColumn);
            for (int p = first; p >= 0 && p <= last; ++p)
                parts.push_back(p < int(Order.size()) ? Order[size_t(p)] : p);
            if (Read.Read == ReferenceRead::Whole && !Read.Paired)
                std::sort(parts.begin(), parts.end());
            return parts;
        };
        const std::vector<int> before = spanned(table.ColumnOrder);
        return !before.empty() && before == spanned(next);
    }

    // The sheet columns From names, one for each column of the range (0
    // for none), as TakeColumns takes them.
    std::vector<int> columnsFrom(const OleVariant& From) const
    {
        const std::vector<int> from = columnsMoved(From);
        if (int(from.size()) != last_.Col - first_.Col + 1)
            throw EOleError(QStringLiteral("Type mismatch"));
        return from;
    }

    // The sheet columns a row of From names (0 for none).
    static std::vector<int> columnsMoved(const OleVariant& From)
    {
        if (From.Type() != OleType::Array || From.Array().Rows != 1)
            throw EOleError(QStringLiteral("Type mismatch"));
        std::vector<int> from;
        for (int c = 0; c < From.Array().Cols; ++c) {
            from.push_back(From.Array().At(From.Array().LowRow, From.Array().LowCol + c).ToInt());
            if (from.back() < 0 || from.back() > 16384)
                throw EOleError(QStringLiteral("Subscript out of range"));
        }
        return from;
    }

    // The columns of the range take the cells of the sheet's columns From
    // names (one number per column of the range, 0 for none: a column the
    // user inserted), as a spreadsheet moves a column with its cells: the
    // values with their kinds, exact serials and rich texts, and the cells'
    // styles (their number formats, fonts, fills). A formula, a hyperlink,
    // a comment or a merged range of the columns cannot move so, nor can
    // cells leave or enter the range of a conditional format, a data
    // validation or the column a filter filters or sorts by (it stays where
    // it stands and would then apply to other values): each is refused
    // before anything changes.
    void takeColumns(const OleVariant& From)
    {
        const int cols = last_.Col - first_.Col + 1;
        const std::vector<int> from = columnsFrom(From);
        WorkSheet& sheet = sheetOf(b_, sheet_);
        // a column whose cells go elsewhere or take another's
        const auto moves = [&](int Col) {
            for (int c = 0; c < cols; ++c)
                if ((first_.Col + c == Col) != (from[size_t(c)] == Col))
                    return true;
            return false;
        };
        const auto refuse = [&](const QString& What, int Row, int Col) {
            throw EOleError(QStringLiteral("the sheet \"%1\" holds %2 at %3, which cannot move with its column; save to a new file "
                                           "instead")
                                .arg(sheet.Name, What, CellRefText({Row, Col}, false)));
        };
        const auto inRows = [&](int Row) { return Row >= first_.Row && Row <= last_.Row; };
        // one that reads the same cells from any column (TRUE(), as an
        // office program keeps a Boolean) goes with its column as a value
        for (const auto& [at, f] : sheet.Formulas)
            if (inRows(at.first) && moves(at.second) && (f.WholeRange || !FormulaStaysMoved(f.Text, 0, 1)))
                refuse(QStringLiteral("a formula"), at.first, at.second);
        for (const auto& [at, what] : sheet.Notes)
            if (inRows(at.first) && moves(at.second))
                refuse(what, at.first, at.second);
        for (const auto& [a, b] : sheet.Merged)
            if (a.first <= last_.Row && b.first >= first_.Row)
                for (int col = a.second; col <= b.second; ++col)
                    if (moves(col))
                        refuse(QStringLiteral("a merged range"), a.first, a.second);
        // a conditional format's, a data validation's or a filter's range
        // keeps its cells while the columns that move stay within it
        for (const SheetColumnArea& area : sheet.ColumnAreas) {
            if (area.FirstRow > last_.Row || area.LastRow < first_.Row)
                continue;
            const auto within = [&](int Col) { return Col >= area.FirstCol && Col <= area.LastCol; };
            for (int c = 0; c < cols; ++c) {
                const int col = first_.Col + c, source = from[size_t(c)];
                if (source != col && within(col) != (source > 0 && within(source)))
                    refuse(area.Place, std::max(area.FirstRow, first_.Row), within(col) ? col : source);
            }
        }
        const std::vector<std::vector<int>> tableOrders = tableColumnOrders(from);
        // what every column takes, read before any is written
        struct Taken {
            std::optional<OleVariant> value;
            std::optional<SheetFormula> formula;
            std::optional<int> style;
            std::optional<StoredSerial> serial;
            std::optional<RichCell> rich;
            std::optional<bool> text;
        };
        std::vector<std::pair<std::pair<int, int>, Taken>> cells;
        for (int c = 0; c < cols; ++c) {
            const int col = first_.Col + c, source = from[size_t(c)];
            if (source == col)
                continue;
            for (int row = first_.Row; row <= last_.Row; ++row) {
                // a cell of an inserted column is plain; a moved one shows
                // text as it did where it stood, by its row's or column's
                // style too
                Taken t{{}, {}, {}, {}, {}, false};
                if (source > 0) {
                    const std::pair<int, int> at{row, source};
                    t = {heldAt(sheet.Cells, at),   heldAt(sheet.Formulas, at),  heldAt(sheet.Styles, at),
                         heldAt(sheet.Serials, at), heldAt(sheet.RichTexts, at), sheet.Formats.IsText(row, source)};
                }
                cells.push_back({{row, col}, std::move(t)});
            }
        }
        const auto set = [](auto& Map, std::pair<int, int> At, const auto& Value) {
            if (Value)
                Map[At] = *Value;
            else
                Map.erase(At);
        };
        std::vector<bool> changed(static_cast<size_t>(last_.Row - first_.Row + 1));
        for (const auto& [at, t] : cells) {
            changed[size_t(at.first - first_.Row)] = true;
            set(sheet.Cells, at, t.value);
            set(sheet.Formulas, at, t.formula);
            set(sheet.Styles, at, t.style);
            set(sheet.Serials, at, t.serial);
            set(sheet.RichTexts, at, t.rich);
            set(sheet.Formats.Styled, at, t.text);
            sheet.Written.insert(at);
            if (t.value)
                sheet.Moved.insert(at);
            else
                sheet.Moved.erase(at);
        }
        for (size_t t = 0; t < tableOrders.size(); ++t)
            if (!tableOrders[t].empty())
                sheet.Tables[t].ColumnOrder = tableOrders[t];
        if (!cells.empty()) {
            dropResultsOver(first_.Row, last_.Row, changed);
            b_->saved = false;
        }
    }

    // A table keeps each column's settings (its name, totals function or
    // label, calculated formula, formats) in its own part by the column's
    // place: columns that move among the table's own columns, over all its
    // rows, take them along (for each table, the new order of its columns,
    // empty where none moves). A column that would enter or leave a table,
    // or a move over part of its rows, is refused naming the table.
    std::vector<std::vector<int>> tableColumnOrders(const std::vector<int>& From) const
    {
        std::vector<std::vector<int>> orders;
        if (const QString fault = tableColumnsFault(From, first_.Col, orders); !fault.isEmpty())
            throw EOleError(fault);
        return orders;
    }

    // What a table of the sheet says against the move of the range's rows
    // that gives the columns from FromCol on the cells of the columns From
    // names (see tableColumnOrders), empty when nothing; each table's new
    // order of its columns in Orders.
    QString tableColumnsFault(const std::vector<int>& From, int FromCol, std::vector<std::vector<int>>& Orders) const
    {
        const WorkSheet& sheet = sheetOf(b_, sheet_);
        const int lastCol = FromCol + int(From.size()) - 1;
        const auto written = [&](int Col) { return Col >= FromCol && Col <= lastCol; };
        const auto sourceOf = [&](int Col) { return written(Col) ? From[size_t(Col - FromCol)] : Col; };
        Orders.clear();
        for (const SheetTable& table : sheet.Tables) {
            Orders.emplace_back();
            if (table.LastRow < first_.Row || table.FirstRow > last_.Row)
                continue;
            const auto refuse = [&](int Col, const QString& Why) {
                return QStringLiteral("the sheet \"%1\" holds the table %2 (%3:%4), whose column %5 %6; a table keeps its columns' "
                                      "names, totals and formats by their place in it; save to a new file instead")
                    .arg(sheet.Name, table.Name, CellRefText({table.FirstRow, table.FirstCol}, false),
                         CellRefText({table.LastRow, table.LastCol}, false), ExcelColumnName(Col), Why);
            };
            const auto inside = [&](int Col) { return Col >= table.FirstCol && Col <= table.LastCol; };
            const int width = table.LastCol - table.FirstCol + 1;
            std::vector<int> order = table.ColumnOrder;
            if (int(order.size()) != width) {
                order.resize(size_t(width));
                for (int p = 0; p < width; ++p)
                    order[size_t(p)] = p;
            }
            std::vector<int> next = order;
            bool moved = false;
            for (int p = 0; p < width; ++p) {
                const int col = table.FirstCol + p, source = sourceOf(col);
                if (source == col)
                    continue;
                moved = true;
                if (!inside(source))
                    return refuse(col, source > 0 ? QStringLiteral("would take the cells of column %1 from outside it").arg(ExcelColumnName(source))
                                                  : QStringLiteral("would be left empty (a column inserted or removed in the grid)"));
                next[size_t(p)] = order[size_t(source - table.FirstCol)];
            }
            for (int c = FromCol; c <= lastCol; ++c)
                if (const int source = sourceOf(c); !inside(c) && inside(source))
                    return refuse(source, QStringLiteral("would move to column %1, out of it").arg(ExcelColumnName(c)));
            // a column of the table right of the written ones (removed in
            // the grid) is emptied while its cells move left
            for (int p = 0; p < width && moved; ++p)
                if (const int col = table.FirstCol + p; sourceOf(col) == col && !written(col))
                    for (int c = FromCol; c <= lastCol; ++c)
                        if (sourceOf(c) == col)
                            return refuse(col, QStringLiteral("would be emptied, its cells moved to column %1 (a column removed in the grid)")
                                                   .arg(ExcelColumnName(c)));
            if (moved && (table.FirstRow < first_.Row || table.LastRow > last_.Row))
                return refuse(table.FirstCol, QStringLiteral("would move over rows %1 to %2 only").arg(first_.Row).arg(last_.Row));
            if (moved)
                Orders.back() = std::move(next);
        }
        return QString();
    }

    OleVariant cell(int Row, int Col) const
    {
        const WorkSheet& s = sheetOf(b_, sheet_);
        const auto it = s.Cells.find({Row, Col});
        return it == s.Cells.end() ? OleVariant() : it->second;
    }

    OleVariant value() const
    {
        const int rows = last_.Row - first_.Row + 1;
        const int cols = last_.Col - first_.Col + 1;
        if (rows == 1 && cols == 1)
            return cell(first_.Row, first_.Col);
        if (qint64(rows) * cols > maxRangeCells)
            throw EOleError(QStringLiteral("Not enough memory for the range ") + address());
        OleArray a(rows, cols, 1);
        for (const auto& [at, v] : sheetOf(b_, sheet_).Cells)
            if (at.first >= first_.Row && at.first <= last_.Row && at.second >= first_.Col && at.second <= last_.Col)
                a.At(at.first - first_.Row + 1, at.second - first_.Col + 1) = v;
        return OleVariant(std::move(a));
    }

    // A formula cell gives its formula, with "=", any other its value.
    OleVariant formula() const
    {
        OleVariant values = value();
        const auto formulaText = [](const SheetFormula& F) { return OleVariant(QStringLiteral("=") + F.Text); };
        if (values.Type() != OleType::Array) {
            const SheetFormula* f = formulaAt(first_.Row, first_.Col);
            return f ? formulaText(*f) : values;
        }
        OleArray a = values.Array();
        for (const auto& [at, f] : sheetOf(b_, sheet_).Formulas)
            if (at.first >= first_.Row && at.first <= last_.Row && at.second >= first_.Col && at.second <= last_.Col)
                a.At(at.first - first_.Row + 1, at.second - first_.Col + 1) = formulaText(f);
        return OleVariant(std::move(a));
    }

    // Kept names the value that V, a text, was read as: the value stays.
    void put(int Row, int Col, const OleVariant& V, const OleVariant* Kept = nullptr)
    {
        WorkSheet& sheet = sheetOf(b_, sheet_);
        const OleVariant& value = Kept ? *Kept : V;
        if (value.IsEmpty() || (value.Type() == OleType::Text && value.ToText().isEmpty()))
            sheet.Cells.erase({Row, Col});
        else if (V.IsObject() || V.Type() == OleType::Array)
            throw EOleError(QStringLiteral("Type mismatch"));
        else {
            OleVariant& cell = sheet.Cells[{Row, Col}];
            cell = Kept ? *Kept : StoredInput(V, heldKind(cell, Col), sheet.Formats.IsText(Row, Col));
        }
        sheet.Formulas.erase({Row, Col});
        sheet.Written.insert({Row, Col});
        sheet.Moved.erase({Row, Col});
    }

    // A cell whose formula stays takes the result Value of a moved record's
    // same formula.
    void recache(int Row, int Col, const OleVariant& Value)
    {
        WorkSheet& sheet = sheetOf(b_, sheet_);
        if (Value.IsEmpty())
            sheet.Cells.erase({Row, Col});
        else
            sheet.Cells[{Row, Col}] = Value;
        sheet.Written.insert({Row, Col});
    }

    // A formula that computes the same in any row moves to Row with the
    // record's result.
    void carry(int Row, int Col, const SheetFormula& Formula, const OleVariant& Value)
    {
        sheetOf(b_, sheet_).Formulas[{Row, Col}] = Formula;
        recache(Row, Col, Value);
    }

    // A value of the sheet whose text form a written text can equal.
    static bool holdsValue(const OleVariant& V)
    {
        return V.Type() == OleType::Number || V.Type() == OleType::Date || V.Type() == OleType::Duration ||
               V.Type() == OleType::Boolean || V.Type() == OleType::Text;
    }

    // The text a read of the cell gives its reader: an empty cell, a formula
    // without a result and an error give none (the reader keeps its own text
    // for an error).
    static QString readText(const OleVariant& Held) { return holdsValue(Held) ? Held.ToText() : QString(); }

    // Whether a written text is what a read of the held cell gave: a grid
    // writes its texts without carriage returns (a line break in a cell is
    // a line feed), so a held text with them reads as one without.
    static bool readsAs(const QString& Written, const OleVariant& Held)
    {
        const QString held = readText(Held);
        return Written == held || (held.contains(u'\r') && Written == QString(held).remove(u'\r'));
    }

    // A written element that is what a read of the held cell gave: the cell
    // is left as the sheet holds it (its formula, its error, its rich text,
    // its exact serial), and nothing is written where nothing is held.
    static bool leavesAsHeld(const OleVariant& Written, const OleVariant& Held)
    {
        if (Written.Type() != OleType::Text && !Written.IsEmpty())
            return false;
        const QString text = Written.IsEmpty() ? QString() : Written.ToText();
        if (Held.Type() == OleType::Error)
            return text.isEmpty() || text == ErrorTextOfCode(Held.ErrorCode());
        return (Held.IsEmpty() || holdsValue(Held)) && readsAs(text, Held);
    }

    // What W, typed into the cell at column C of the record a written row
    // carries, is stored as: read against that record's own cell, which
    // moves with it (its held row's, whose value Kept was read before any
    // write), wherever the row lands. A new record's cells are those of
    // row R where it keeps its looks (keepsItsLooks: a row that held no
    // record, or the removed one typed back), read as the user's typing
    // over them; else fresh ones, with
    // their column's look only, in a row whose record moved away with its
    // cells or went with them (the user removed it).
    OleVariant typedInRecord(const RecordRow& Record, int R, int C, const OleVariant& W, const OleVariant& Kept) const
    {
        if (Record.Held < 0 && keepsLooks_[size_t(R)])
            return StoredInput(W, heldKind(cell(first_.Row + R, first_.Col + C), first_.Col + C),
                               sheetOf(b_, sheet_).Formats.IsText(first_.Row + R, first_.Col + C));
        if (Record.Held < 0)
            return StoredInput(W, heldKind(OleVariant(), first_.Col + C), sheetOf(b_, sheet_).Formats.FreshIsText(first_.Col + C));
        return StoredInput(W, heldKind(Kept, first_.Col + C), sheetOf(b_, sheet_).Formats.IsText(first_.Row + Record.Held, first_.Col + C));
    }

    // What a text written over Held is read against: where the sheet holds
    // no cell in a column of durations (DurationColumn), a duration of the
    // column's unit, so that a text of that writing is one.
    OleVariant heldKind(const OleVariant& Held, int Col) const
    {
        const auto unit = durationColumns_.find(Col);
        return Held.IsEmpty() && unit != durationColumns_.end() ? OleVariant::Duration(0, unit->second) : Held;
    }

    // The duration columns of the range's columns, as the sheet holds them
    // before a write. They matter only where the range meets a cell the
    // sheet does not hold, so a write over held cells (an export back) does
    // not pay a pass over the whole sheet.
    void findDurationColumns()
    {
        durationColumns_.clear();
        if (!rangeMeetsEmptyCell())
            return;
        std::map<int, DurationColumn> columns;
        for (const auto& [at, value] : sheetOf(b_, sheet_).Cells)
            if (at.second >= first_.Col && at.second <= last_.Col)
                columns[at.second].Add(value);
        for (const auto& [col, column] : columns)
            if (const QChar unit = column.Unit(); !unit.isNull())
                durationColumns_[col] = unit;
    }

    bool rangeMeetsEmptyCell() const
    {
        const auto& cells = sheetOf(b_, sheet_).Cells;
        const qint64 rangeCells = qint64(last_.Row - first_.Row + 1) * (last_.Col - first_.Col + 1);
        if (rangeCells > qint64(cells.size()))
            return true;
        for (int r = first_.Row; r <= last_.Row; ++r)
            for (int c = first_.Col; c <= last_.Col; ++c)
                if (!cells.contains({r, c}))
                    return true;
        return false;
    }

    static bool sameValue(const OleVariant& A, const OleVariant& B)
    {
        if (A.Type() != B.Type())
            return false;
        if (A.Type() == OleType::Number || A.Type() == OleType::Date || A.Type() == OleType::Duration)
            return A.ToNumber() == B.ToNumber();
        return A.ToText() == B.ToText();
    }

    const SheetFormula* formulaAt(int Row, int Col) const
    {
        const auto& formulas = sheetOf(b_, sheet_).Formulas;
        const auto it = formulas.find({Row, Col});
        return it == formulas.end() ? nullptr : &it->second;
    }

    // Whether the formula a record held at From stands at To already, as a
    // spreadsheet moves a formula with its row: its relative references
    // moved by the rows between. One that reads its own place computes
    // another result in another row, whatever its text.
    bool formulaStandsAt(const SheetFormula& From, int FromRow, const SheetFormula& To, int ToRow) const
    {
        QString moved;
        return !From.WholeRange && !To.WholeRange && (ToRow == FromRow || !FormulaReadsItsPlace(From.Text)) &&
               ShiftFormula(From.Text, ToRow - FromRow, 0, moved) && moved == To.Text;
    }

    // A formula that computes the same in any row (TRUE(), NA(), $A$1*2):
    // it moves with its record as a value does.
    static bool rowFree(const SheetFormula& F) { return !F.WholeRange && FormulaStaysMoved(F.Text, 1, 0); }

    bool rowHasText(int Row) const
    {
        for (int c = first_.Col; c <= last_.Col; ++c)
            if (!readText(cell(Row, c)).isEmpty())
                return true;
        return false;
    }

    [[noreturn]] void refuseFormula(int Row, int Col, const QString& Why) const
    {
        throw EOleError(QStringLiteral("the sheet \"%1\" holds a formula at %2 in rows the grid has reordered: %3; "
                                       "save to a new file instead")
                            .arg(sheetOf(b_, sheet_).Name, CellRefText({Row, Col}, false), Why));
    }

    // What a written cell does to the sheet's cell, from the record its row
    // carries. A cell the grid did not change stays as the sheet holds it:
    // in its record's own row nothing is written; a moved record takes its
    // values with their kinds (its constant errors too) to its new row, a
    // formula that computes the same in any row goes with it, and one that
    // refers to its row stays only where the record's own formula, moved
    // with its row, is the one that stands there. A changed cell is written.
    // Anything else would put a formula beside another record or lose a
    // record's formula, and is refused before anything is written.
    enum class Step { Leave, Write, Take, Fallback, Recache, Carry };
    // Unfilled: the row holds no value at all (not even empty texts), a row
    // the grid no longer fills.
    Step stepOf(const RecordRow& Record, int R, int C, const OleVariant& W, bool Unfilled) const
    {
        const int row = first_.Row + R, col = first_.Col + C;
        const OleVariant own = cell(row, col);
        const SheetFormula* here = formulaAt(row, col);
        // a row the grid no longer fills: when its record, one with texts,
        // went from the grid, its formulas go with it
        if (Unfilled && here && Record.Held == R && rowHasText(row))
            return Step::Write;
        if (Record.Held == R)
            return leavesAsHeld(W, own) ? Step::Leave : Step::Fallback;
        const int from = first_.Row + Record.Held;
        const OleVariant kept = Record.Held < 0 ? OleVariant() : cell(from, col);
        // the cell holds what the record's own cell takes for W already: the
        // same text of the same kind
        const auto holdsTyped = [&] {
            return leavesAsHeld(W, own) && (!holdsValue(own) || typedInRecord(Record, R, C, W, kept).Type() == own.Type());
        };
        if (Record.Held < 0) {
            // a new record: an empty cell clears a formula whose record went
            // elsewhere; a value beside it would take it over
            if (here && !rowFree(*here) && !(W.IsEmpty() || (W.Type() == OleType::Text && W.ToText().isEmpty())))
                refuseFormula(row, col, QStringLiteral("a record the sheet did not hold would stand beside it"));
            return here ? Step::Write : holdsTyped() ? Step::Leave : Step::Fallback;
        }
        // a number the grid shows as the user typed it (1.50, where the
        // sheet's own text of it is 1,50) is still the record's own value
        const bool retyped = W.Type() == OleType::Text && kept.Type() == OleType::Number &&
                             sameValue(TypedInput(W.ToText(), false), kept);
        const bool unchanged = Record.Exact || (W.Type() == OleType::Text && readsAs(W.ToText(), kept)) ||
                               (W.IsEmpty() && readText(kept).isEmpty()) || retyped;
        if (!unchanged)
            return here ? Step::Write : holdsTyped() ? Step::Leave : Step::Fallback;
        const SheetFormula* carried = formulaAt(from, col);
        // the record's own formula: it keeps the record's result, so that the
        // cell reads as the grid shows it
        if (here && carried && formulaStandsAt(*carried, from, *here, row))
            return readText(kept) == readText(own) && kept.Type() == own.Type() ? Step::Leave : Step::Recache;
        if (carried && rowFree(*carried))
            return Step::Carry;
        if (here && !rowFree(*here))
            refuseFormula(row, col, QStringLiteral("the record from row %1 would stand beside it").arg(from));
        if (carried)
            refuseFormula(from, col, QStringLiteral("its record would move to row %1 without it").arg(row));
        if (here)
            return holdsValue(kept) || kept.Type() == OleType::Error ? Step::Take : Step::Write;
        if (kept.Type() == OleType::Error)
            return own.Type() == OleType::Error && own.ErrorCode() == kept.ErrorCode() ? Step::Leave : Step::Take;
        if (leavesAsHeld(W, own) && (!holdsValue(kept) || sameValue(kept, own)))
            return Step::Leave;
        return holdsValue(kept) ? Step::Take : Step::Write;
    }

    // A merged range of the sheet shows its first cell only: it stays with
    // its own record in its rows, and a value written into a covered cell
    // would be hidden.
    template <typename WrittenAt>
    void refuseHiddenInMerges(const std::vector<RecordRow>& Records, const std::vector<std::vector<Step>>& Steps,
                              const WrittenAt& Written, int Rows, int Cols) const
    {
        for (const auto& [from, to] : sheetOf(b_, sheet_).Merged) {
            const int r0 = std::max(from.first, first_.Row) - first_.Row, r1 = std::min(to.first, first_.Row + Rows - 1) - first_.Row;
            const int c0 = std::max(from.second, first_.Col) - first_.Col, c1 = std::min(to.second, first_.Col + Cols - 1) - first_.Col;
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c) {
                    const OleVariant& w = Written(r, c);
                    const bool empty = w.IsEmpty() || (w.Type() == OleType::Text && w.ToText().isEmpty());
                    const bool covered = first_.Row + r != from.first || first_.Col + c != from.second;
                    if (Records[size_t(r)].Held == r && (!covered || empty || Steps[size_t(r)][size_t(c)] == Step::Leave))
                        continue;
                    throw EOleError(QStringLiteral("the sheet \"%1\" merges %2: cells of the grid written into it would be hidden "
                                                   "or stand beside another record; save to a new file instead")
                                        .arg(sheetOf(b_, sheet_).Name,
                                             CellRefText({from.first, from.second}, false) + u':' + CellRefText({to.first, to.second}, false)));
                }
        }
    }

    // Which rows of Rows, from the first, the rows First to Last (of the
    // sheet) would take records from outside them, or give their records
    // away, or lose them (the user removed them): the first such row, or 0.
    int rowGivenToOtherRecords(const std::vector<RecordRow>& Records, const std::vector<int>& Now, int First, int Last) const
    {
        for (int row = First; row <= Last; ++row) {
            const int held = Records[size_t(row - first_.Row)].Held, now = Now[size_t(row - first_.Row)];
            if ((held >= 0 && (first_.Row + held < First || first_.Row + held > Last)) ||
                (now >= 0 && (first_.Row + now < First || first_.Row + now > Last)))
                return row;
        }
        return 0;
    }

    // Per held row of the range: the written row that carries its record,
    // goneRecord for a record no row carries (the user removed it), -1 for
    // a row that held none.
    static constexpr int goneRecord = -2;
    std::vector<int> rowsNow(const std::vector<RecordRow>& Records, int Rows) const
    {
        std::vector<int> now(static_cast<size_t>(Rows), -1);
        for (int r = 0; r < Rows; ++r)
            if (Records[size_t(r)].Held >= 0)
                now[size_t(Records[size_t(r)].Held)] = r;
        for (int r = 0; r < Rows; ++r)
            if (now[size_t(r)] < 0 && gone_[size_t(r)])
                now[size_t(r)] = goneRecord;
        return now;
    }

    // A formula reads the same cells after the export as before, wherever
    // it stands: one of the workbook (on another sheet, outside the range,
    // a total inside it, a defined name, a conditional format or a data
    // validation) that reads by address cells of the range where other
    // records would stand is refused, naming its sheet, cell and text. A
    // record's own formula reading its own row moves with it. A range that
    // keeps its records, in whatever order, gives the same result only to a
    // function that reads it as a whole (SUM, COUNT, AVERAGE, MIN, MAX, a
    // lookup by a key that stands in it once): any other reads its cells by
    // position (INDEX, MATCH, OFFSET, a range beside an array constant) and
    // would read another record's.
    void refuseReadersOfMovedRecords(const std::vector<RecordRow>& Records, const std::vector<std::vector<Step>>& Steps,
                                     const std::vector<QStringList>& Written, int Rows, int Cols) const
    {
        const std::vector<int> now = rowsNow(Records, Rows);
        bool moved = false;
        for (int r = 0; r < Rows; ++r)
            moved = moved || Records[size_t(r)].Held != r;
        if (!moved)
            return;
        // rows of the range before each row that take another row's record
        // or give theirs to another (a record new where none stood is the
        // user's entry, not a move)
        std::vector<int> changedBefore{0};
        for (const bool changed : RowsOfMovedRecords(Records, gone_))
            changedBefore.push_back(changedBefore.back() + (changed ? 1 : 0));
        const Workbook& book = b_->book;
        const QString& name = sheetOf(b_, sheet_).Name;
        const int lastRow = first_.Row + Rows - 1, lastCol = first_.Col + Cols - 1;
        std::map<std::pair<int, int>, int> given;
        const auto recordsLeave = [&](int A, int B) {
            const auto known = given.find({A, B});
            return (known != given.end() ? known->second : given[{A, B}] = rowGivenToOtherRecords(Records, now, A, B)) != 0;
        };
        const auto reorders = [&](int A, int B) {
            return changedBefore[size_t(B - first_.Row + 1)] - changedBefore[size_t(A - first_.Row)] > 0;
        };
        // the rows of the range a read takes where other records would
        // stand: (first, last), or (0, 0)
        const auto readsMoved = [&](const SheetCellsRead& Read, bool ByPosition) -> std::pair<int, int> {
            if ((Read.Sheet != sheet_ && Read.Sheet != -1) || Read.LastCol < first_.Col || Read.FirstCol > lastCol)
                return {0, 0};
            const int a = std::max(Read.FirstRow, first_.Row), b = std::min(Read.LastRow, lastRow);
            if (a > b)
                return {0, 0};
            const bool moved = ByPosition ? reorders(a, b) : recordsLeave(a, b);
            return moved ? std::pair(a, b) : std::pair(0, 0);
        };
        // a range read as a whole pairs its cells with those of the other
        // ranges of its call row by row: only when all of them take the
        // same rows within the written columns do the pairs stay; a range
        // elsewhere (weights on another sheet) keeps its cells while the
        // records move, so its pairs change
        const auto byPosition = [&](const std::vector<SheetCellsRead>& Reads, const SheetCellsRead& Read) {
            if (Read.Read == ReferenceRead::ByPosition)
                return true;
            for (const SheetCellsRead& other : Reads) {
                if (other.Call != Read.Call || other.FirstRow == other.LastRow)
                    continue;
                const bool onRange = (other.Sheet == sheet_ || other.Sheet == -1) && other.FirstRow <= lastRow && other.LastRow >= first_.Row;
                if (!onRange && !Read.Paired)
                    continue;
                if (other.FirstRow != Read.FirstRow || other.LastRow != Read.LastRow || other.Sheet != Read.Sheet ||
                    other.FirstCol < first_.Col || other.LastCol > lastCol)
                    return true;
            }
            return Read.Read == ReferenceRead::ByKey &&
                   keyRepeats(Read.FirstCol, std::max(Read.FirstRow, first_.Row), std::min(Read.LastRow, lastRow), Written);
        };
        const auto rowsText = [](std::pair<int, int> Rows) {
            return Rows.first == Rows.second ? QStringLiteral("row %1").arg(Rows.first)
                                             : QStringLiteral("rows %1 to %2").arg(Rows.first).arg(Rows.second);
        };
        const auto refuseReader = [&](const FormulaPlace& Place, const std::vector<SheetCellsRead>& Reads, int StandsAt) {
            for (const SheetCellsRead& read : Reads) {
                if (readFollowsRecord(Place, read, StandsAt, Rows, Cols))
                    continue;
                if (const auto rows = readsMoved(read, byPosition(Reads, read)); rows.first > 0)
                    throw EOleError(QStringLiteral("%1, %2 %3 of the sheet \"%4\", where other records would stand after the export; "
                                                   "save to a new file instead")
                                        .arg(FormulaPlaceText(book, Place), FormulaPlaceReads(Place, read),
                                             rowsText(rows), name));
            }
        };
        for (const FormulaPlace& place : WorkbookFormulas(book)) {
            const bool inRange = place.Of == FormulaPlace::Cell && place.Sheet == sheet_ && place.Row >= first_.Row &&
                                 place.Row <= lastRow && place.Col >= first_.Col && place.Col <= lastCol;
            if (inRange) {
                const Step step = Steps[size_t(place.Row - first_.Row)][size_t(place.Col - first_.Col)];
                // the formula goes (the record's value, or one it takes
                // along, stands there)
                if (step == Step::Write || step == Step::Take || step == Step::Fallback || step == Step::Carry)
                    continue;
            }
            // a rule stays where it stands whatever moves, and reads at each
            // cell of its range
            if (place.Of == FormulaPlace::Rule) {
                forEachRuleCell(place, lastRow, lastCol, [&](const FormulaPlace& At) { refuseReader(At, CellsReadBy(book, At), At.Row); });
                continue;
            }
            std::vector<SheetCellsRead> reads = CellsReadBy(book, place);
            // a name's relative references are read where it is used: they
            // pair with nothing where it is defined
            if (place.Of == FormulaPlace::Name)
                std::erase_if(reads, [&](const SheetCellsRead& Read) { return readFollowsRecord(place, Read, 0, Rows, Cols); });
            refuseReader(place, reads, place.Row);
        }
        // the formulas records take along, read from their new rows (named
        // where the sheet holds them)
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Cols; ++c)
                if (Steps[size_t(r)][size_t(c)] == Step::Carry) {
                    const int from = first_.Row + Records[size_t(r)].Held, col = first_.Col + c;
                    if (const SheetFormula* carried = formulaAt(from, col)) {
                        const FormulaPlace place{FormulaPlace::Cell, sheet_, from, col, carried->Text,
                                                 QStringLiteral("a formula at %1").arg(CellRefText({from, col}, false)), {}, false};
                        refuseReader(place, CellsReadBy(book, place, carried->Text, first_.Row + r), first_.Row + r);
                    }
                }
    }

    // Whether Read, a reference of the reader at Place that stands at row
    // StandsAt after the export, reads its own record wherever the export
    // puts it: a relative reference to no row of the range but its own, from
    // a cell of the range (the record's formula goes with its record) or
    // from a rule or validation on the records' sheet (which reads at each
    // row whichever record stands there). The same reference from another
    // sheet, or from a cell beside the range, stays while the records move.
    // A name's relative references are read at each cell that uses it, not
    // where the name is defined.
    bool readFollowsRecord(const FormulaPlace& Place, const SheetCellsRead& Read, int StandsAt, int Rows, int Cols) const
    {
        if (Read.RowsFixed)
            return false;
        if (Place.Of == FormulaPlace::Name)
            return true;
        const int lastRow = first_.Row + Rows - 1;
        const bool onRecords = Place.Sheet == sheet_ && Read.Sheet == sheet_;
        const bool ownRowOnly = std::max(Read.FirstRow, first_.Row) == StandsAt && std::min(Read.LastRow, lastRow) == StandsAt;
        if (!onRecords || !ownRowOnly)
            return false;
        if (Place.Of == FormulaPlace::Rule)
            return true;
        return Place.Of == FormulaPlace::Cell && Place.Row >= first_.Row && Place.Row <= lastRow && Place.Col >= first_.Col &&
               Place.Col <= first_.Col + Cols - 1;
    }

    // Calls Check with the rule as it stands at each cell of its range where
    // it may read the range's rows First to LastRow, columns first_.Col to
    // LastCol: its relative references moved by as much as the cell lies
    // from the first of the range. A cell where they would leave the sheet
    // reads nothing.
    template <typename Checker>
    void forEachRuleCell(const FormulaPlace& Rule, int LastRow, int LastCol, const Checker& Check) const
    {
        const Workbook& book = b_->book;
        // the shifts at which a read may touch the range
        int downFrom = 0, downTo = 0, rightFrom = 0, rightTo = 0;
        bool moves = false;
        for (const SheetCellsRead& read : CellsReadBy(book, Rule)) {
            const int a = first_.Row - read.LastRow, b = LastRow - read.FirstRow;
            const int c = first_.Col - read.LastCol, d = LastCol - read.FirstCol;
            downFrom = moves ? std::min(downFrom, a) : a;
            downTo = moves ? std::max(downTo, b) : b;
            rightFrom = moves ? std::min(rightFrom, c) : c;
            rightTo = moves ? std::max(rightTo, d) : d;
            moves = true;
        }
        Check(Rule);
        if (!moves)
            return;
        std::set<std::pair<int, int>> seen{{Rule.Row, Rule.Col}};
        for (const QString& part : Rule.Range.split(u' ', Qt::SkipEmptyParts)) {
            CellRef from, to;
            if (!ParseRangeRef(part, from, to))
                continue;
            // the part's first row and column read as every other of them
            // where the rule's references are fixed
            const int rowFrom = std::max(from.Row, Rule.Row + downFrom), rowTo = std::min(to.Row, Rule.Row + downTo);
            const int colFrom = std::max(from.Col, Rule.Col + rightFrom), colTo = std::min(to.Col, Rule.Col + rightTo);
            const auto rows = [&](int Row) { return Row == from.Row || (Row >= rowFrom && Row <= rowTo); };
            const auto cols = [&](int Col) { return Col == from.Col || (Col >= colFrom && Col <= colTo); };
            for (int row = from.Row; row <= to.Row; row = row < rowFrom && rowFrom > from.Row ? rowFrom : row + 1) {
                if (!rows(row))
                    break;
                for (int col = from.Col; col <= to.Col; col = col < colFrom && colFrom > from.Col ? colFrom : col + 1) {
                    if (!cols(col))
                        break;
                    if (!seen.insert({row, col}).second)
                        continue;
                    FormulaPlace at = Rule;
                    at.Row = row;
                    at.Col = col;
                    at.What = QStringLiteral("%1 (at %2)").arg(Rule.What, CellRefText({row, col}, false));
                    if (ShiftFormula(Rule.Text, row - Rule.Row, col - Rule.Col, at.Text))
                        Check(at);
                }
            }
        }
    }

    // Whether a text stands twice in column Col, rows First to Last (as a
    // lookup compares keys: without regard to case), as the sheet holds the
    // keys or as the export writes them (Written, by row and column of the
    // range; a value written that is no text is left out): the lookup then
    // finds whichever of the two records comes first.
    bool keyRepeats(int Col, int First, int Last, const std::vector<QStringList>& Written) const
    {
        std::set<QString> held, written;
        const int c = Col - first_.Col;
        for (int row = First; row <= Last; ++row) {
            if (const QString key = readText(cell(row, Col)).toCaseFolded(); !key.isEmpty() && !held.insert(key).second)
                return true;
            const size_t r = size_t(row - first_.Row);
            if (c < 0 || r >= Written.size() || c >= Written[r].size())
                continue;
            if (const QString key = Written[r][c].toCaseFolded(); !key.isEmpty() && key != u"\x1e" && !written.insert(key).second)
                return true;
        }
        return false;
    }

    // A table's header and totals rows stay where they stand, and its
    // records stay among its records: a sort that puts a record into a
    // header or totals row, or a record into the table from outside it, or
    // one of its records out of it, would rename its columns or compute its
    // totals from other rows. The export is refused naming the table and
    // the row. A header or totals row the grid no longer holds (a row
    // removed there) would be written empty while the table keeps it.
    void refuseRecordsOutOfTables(const std::vector<RecordRow>& Records, const std::vector<QStringList>& Written,
                                  const std::vector<QStringList>& Held, int Rows, int Cols) const
    {
        const WorkSheet& sheet = sheetOf(b_, sheet_);
        const int lastRow = first_.Row + Rows - 1, lastCol = first_.Col + Cols - 1;
        const std::vector<int> now = rowsNow(Records, Rows);
        for (const SheetTable& table : sheet.Tables) {
            if (table.LastCol < first_.Col || table.FirstCol > lastCol || table.LastRow < first_.Row || table.FirstRow > lastRow)
                continue;
            const int dataFirst = table.FirstRow + table.HeaderRows, dataLast = table.LastRow - table.TotalsRows;
            const auto refuse = [&](int Row, const QString& Why) {
                throw EOleError(QStringLiteral("the sheet \"%1\" holds the table %2 (%3:%4), and the grid's records would not line up "
                                               "with it: row %5 %6; save to a new file instead")
                                    .arg(sheet.Name, table.Name, CellRefText({table.FirstRow, table.FirstCol}, false),
                                         CellRefText({table.LastRow, table.LastCol}, false))
                                    .arg(Row)
                                    .arg(Why));
            };
            const int from = std::max(table.FirstRow, first_.Row), to = std::min(table.LastRow, lastRow);
            // its header and totals rows first: they name what goes wrong
            for (int row = from; row <= to; ++row) {
                const int r = row - first_.Row, held = Records[size_t(r)].Held;
                const bool header = row < dataFirst, totals = row > dataLast;
                if (header || totals) {
                    const QString what = header ? QStringLiteral("is its header row") : QStringLiteral("is its totals row");
                    const auto empty = [](const QStringList& Texts) {
                        return std::all_of(Texts.begin(), Texts.end(), [](const QString& t) { return t.isEmpty(); });
                    };
                    if (empty(Written[size_t(r)]) && !empty(Held[size_t(r)]))
                        refuse(row, what + QStringLiteral(" and would be emptied (the grid no longer holds it)"));
                    if (held != r)
                        refuse(row, what + (held >= 0 ? QStringLiteral(" and would take the record of row %1").arg(first_.Row + held)
                                                      : QStringLiteral(" and would take a new record")));
                    if (now[size_t(r)] != r && now[size_t(r)] >= 0)
                        refuse(row, what + QStringLiteral(" and would move to row %1").arg(first_.Row + now[size_t(r)]));
                }
            }
            for (int row = std::max(from, dataFirst); row <= std::min(to, dataLast); ++row) {
                const int r = row - first_.Row, held = Records[size_t(r)].Held;
                if (held >= 0 && (first_.Row + held < dataFirst || first_.Row + held > dataLast))
                    refuse(row, QStringLiteral("holds one of its records and would take row %1 from outside its records").arg(first_.Row + held));
                if (const int movedTo = now[size_t(r)]; movedTo >= 0 && (first_.Row + movedTo < dataFirst || first_.Row + movedTo > dataLast))
                    refuse(row, QStringLiteral("holds one of its records, which would move to row %1, out of the table").arg(first_.Row + movedTo));
            }
        }
    }

    // Where the rows of the range take their cells from after the write,
    // and the formulas that moved with their records, for the results that
    // the write leaves.
    WrittenRange writtenRange(const std::vector<RecordRow>& Records, const std::vector<std::vector<Step>>& Steps,
                              const std::map<std::pair<int, int>, SheetFormula>& Carried,
                              const std::map<std::pair<int, int>, QString>& HeldFormulas, int Rows, int Cols) const
    {
        WrittenRange range{sheet_, first_.Row, first_.Row + Rows - 1, first_.Col, first_.Col + Cols - 1, {}, {}};
        for (int r = 0; r < Rows; ++r) {
            const RecordRow& record = Records[size_t(r)];
            const std::vector<Step>& steps = Steps[size_t(r)];
            const bool inPlace = record.Held == r && std::all_of(steps.begin(), steps.end(), [](Step s) { return s == Step::Leave; });
            const bool movedWhole = record.Held >= 0 && record.Held != r && record.Exact &&
                                    std::none_of(steps.begin(), steps.end(), [](Step s) { return s == Step::Write || s == Step::Fallback; });
            range.Origin.push_back(inPlace ? first_.Row + r : movedWhole ? first_.Row + record.Held : 0);
            if (record.Held < 0 || record.Held == r)
                continue;
            for (int c = 0; c < Cols; ++c) {
                const Step step = steps[size_t(c)];
                const auto at = std::pair(record.Held, c);
                if (step == Step::Carry)
                    range.MovedFormulas[{first_.Row + r, first_.Col + c}] = {first_.Row + record.Held, Carried.at({r, c}).Text};
                else if ((step == Step::Leave || step == Step::Recache) && HeldFormulas.count(at))
                    range.MovedFormulas[{first_.Row + r, first_.Col + c}] = {first_.Row + record.Held, HeldFormulas.at(at)};
            }
        }
        return range;
    }

    // A hyperlink or a comment stays at its cell: a record that leaves its
    // row, or another that comes into it, would part from it.
    void refuseMovedNotes(const std::vector<RecordRow>& Records, int Rows, int Cols) const
    {
        const WorkSheet& sheet = sheetOf(b_, sheet_);
        for (auto it = sheet.Notes.lower_bound({first_.Row, first_.Col}); it != sheet.Notes.end() && it->first.first < first_.Row + Rows; ++it) {
            const auto [row, col] = it->first;
            if (col < first_.Col || col >= first_.Col + Cols || Records[size_t(row - first_.Row)].Held == row - first_.Row)
                continue;
            throw EOleError(QStringLiteral("the sheet \"%1\" holds %2 at %3, which cannot move with its record; "
                                           "save to a new file instead")
                                .arg(sheet.Name, it->second, CellRefText({row, col}, false)));
        }
    }

    // A conditional format or a data validation over cells of certain
    // records follows them to their rows (one over all the records it
    // covers stays), so that it formats and checks the records it did; one
    // that cannot follow exactly is refused, naming it and its range.
    std::map<QString, RuleRangeMove> rulesFollowingRecords(const std::vector<RecordRow>& Records, int Cols) const
    {
        const WorkSheet& sheet = sheetOf(b_, sheet_);
        std::vector<int> held;
        for (const RecordRow& record : Records)
            held.push_back(record.Held);
        std::map<QString, RuleRangeMove> moves;
        for (const SheetRule& rule : sheet.Rules) {
            QString fault;
            const std::optional<RuleRangeMove> move = RuleRangeAfterMoves(rule, first_.Row, first_.Col, first_.Col + Cols - 1, held, fault);
            if (!move)
                throw EOleError(QStringLiteral("the sheet \"%1\" holds %2, which cannot follow its records: %3; save to a new file instead")
                                    .arg(sheet.Name, rule.What.arg(rule.Sqref.simplified()), fault));
            if (move->Sqref != rule.Sqref)
                moves[rule.Sqref] = *move;
        }
        return moves;
    }

    // A shape, picture or chart drawn over the sheet's cells is anchored to
    // one (its top left corner's): a spreadsheet's own sort moves it with
    // its row, which the export back cannot do. One drawn over records
    // alone (rows each of which a record leaves or another comes into) is
    // refused naming the shape and its cell; one that reaches a row no
    // record moves from or to (the heading, below the records: it stands
    // beside the list, as a chart does) stays where it is.
    void refuseMovedShapes(const std::vector<RecordRow>& Records) const
    {
        const WorkSheet& sheet = sheetOf(b_, sheet_);
        const std::vector<bool> moved = RowsOfMovedRecords(Records, gone_);
        const auto movedRow = [&](int Row) {
            const int r = Row - first_.Row;
            return r >= 0 && size_t(r) < moved.size() && moved[size_t(r)];
        };
        for (const SheetShape& shape : sheet.Shapes) {
            bool tied = true;
            for (int row = shape.Row; row <= shape.LastRow && tied; ++row)
                tied = movedRow(row);
            if (!tied)
                continue;
            throw EOleError(QStringLiteral("the sheet \"%1\" holds %2 anchored at %3, which cannot move with its record; "
                                           "save to a new file instead")
                                .arg(sheet.Name, shape.What, CellRefText({shape.Row, shape.Col}, false)));
        }
    }

    // Rows the sheet hides (a filter's, or hidden by hand) keep their
    // records: one sorted into or out of them would vanish from the user's
    // view or show in another's place.
    void refuseHiddenRowsMoved(const std::vector<RecordRow>& Records, int Rows) const
    {
        const WorkSheet& sheet = sheetOf(b_, sheet_);
        QStringList hidden;
        bool moved = false;
        for (int r = 0; r < Rows; ++r) {
            const int held = Records[size_t(r)].Held;
            if (sheet.HiddenRows.count(first_.Row + r))
                hidden << QString::number(first_.Row + r);
            moved = moved || (held != r && (sheet.HiddenRows.count(first_.Row + r) || (held >= 0 && sheet.HiddenRows.count(first_.Row + held))));
        }
        if (!moved)
            return;
        const QString rows = (hidden.size() == 1 ? QStringLiteral("row ") : QStringLiteral("rows ")) +
                             (hidden.size() <= 10 ? hidden : hidden.mid(0, 10) << QStringLiteral("…")).join(QStringLiteral(", "));
        throw EOleError(QStringLiteral("the sheet \"%1\" hides %2 (a filter or hidden rows), and the grid's records would move "
                                       "into or out of them; show every row of the sheet first or save to a new file instead")
                            .arg(sheet.Name, rows));
    }

    // A group of rows in the sheet's outline keeps its rows: records that
    // move among the group's own rows leave it as it was, and a record that
    // would move into or out of a group (a sort across it, a record
    // inserted or removed above its end) would be grouped with records
    // that were not, or leave its group; that is refused naming the rows.
    void refuseOutlineGroupsLeft(const std::vector<RecordRow>& Records, int Rows) const
    {
        const WorkSheet& sheet = sheetOf(b_, sheet_);
        const int lastRow = first_.Row + Rows - 1;
        const std::vector<int> now = rowsNow(Records, Rows);
        // the groups of each level as runs of rows at that level or deeper,
        // each checked where it meets the range
        std::map<int, int> openSince; // level -> first row of its open group
        int previousRow = 0;
        const auto close = [&](int Level, int Last) {
            const int first = openSince[Level], a = std::max(first, first_.Row), b = std::min(Last, lastRow);
            if (a <= b && rowGivenToOtherRecords(Records, now, a, b) != 0)
                throw EOleError(QStringLiteral("the sheet \"%1\" groups rows %2 to %3 in its outline (level %4), and the grid's "
                                               "records would move into or out of the group; save to a new file instead")
                                    .arg(sheet.Name)
                                    .arg(first)
                                    .arg(Last)
                                    .arg(Level));
            openSince.erase(Level);
        };
        for (const auto& [row, level] : sheet.OutlineLevels) {
            // a row between groups ends every open one
            for (auto it = openSince.rbegin(); it != openSince.rend();) {
                const int open = it->first;
                if (open <= level && row == previousRow + 1)
                    break;
                close(open, previousRow);
                it = openSince.rbegin();
            }
            for (int l = 1; l <= level; ++l)
                openSince.emplace(l, row);
            previousRow = row;
        }
        while (!openSince.empty())
            close(openSince.rbegin()->first, previousRow);
    }

    // A pivot table summarizes the rows of its source range as its records:
    // records that move among them leave its sums as they were, but one
    // that would move into or out of the range, or into its heading row,
    // would change what a refresh shows (or which field a heading names);
    // that is refused naming the pivot table.
    void refusePivotSourcesLeft(const std::vector<RecordRow>& Records, int Rows, int Cols) const
    {
        const int lastRow = first_.Row + Rows - 1, lastCol = first_.Col + Cols - 1;
        const std::vector<int> now = rowsNow(Records, Rows);
        for (const PivotSource& pivot : b_->book.Pivots) {
            if (pivot.Sheet != sheet_ || pivot.LastCol < first_.Col || pivot.FirstCol > lastCol)
                continue;
            int row = 0;
            if (const int h = pivot.FirstRow - first_.Row; h >= 0 && h < Rows && (Records[size_t(h)].Held != h || now[size_t(h)] != h))
                row = pivot.FirstRow;
            const int a = std::max(pivot.FirstRow + 1, first_.Row), b = std::min(pivot.LastRow, lastRow);
            if (row == 0 && a <= b)
                row = rowGivenToOtherRecords(Records, now, a, b);
            if (row != 0)
                throw EOleError(QStringLiteral("%1 summarizes %2:%3 of the sheet \"%4\", and the grid's records would move into or out "
                                               "of it (row %5); save to a new file instead")
                                    .arg(pivot.What, CellRefText({pivot.FirstRow, pivot.FirstCol}, false),
                                         CellRefText({pivot.LastRow, pivot.LastCol}, false), sheetOf(b_, sheet_).Name)
                                    .arg(row));
        }
    }

    // A moved record takes its row's look (its height, its style, its thick
    // borders) to its new row, as a spreadsheet's sort moves a row whole; a
    // row that a new record (or none) takes has the plain look of a fresh
    // row. A row whose style formats its cells as text goes along too.
    // Whether row R keeps its looks through a write: its own record stays,
    // or the row held none and no record moves into it: a new record typed
    // there, or none, takes the row's cells as they are (Now: rowsNow). A
    // record the user removed takes its looks along, as a spreadsheet
    // deletes a row whole: a new record typed where it stood is not given
    // them, unless it is that record typed back in its place, every text
    // as the row held it (PutBack).
    static bool keepsItsLooks(const std::vector<RecordRow>& Records, const std::vector<int>& Now, int R, bool PutBack)
    {
        const int held = Records[size_t(R)].Held;
        return held == R || (held < 0 && (Now[size_t(R)] == -1 || (Now[size_t(R)] == goneRecord && PutBack)));
    }

    void moveRowLooks(const std::vector<RecordRow>& Records, int Rows, int Cols)
    {
        WorkSheet& sheet = sheetOf(b_, sheet_);
        const auto lookAt = [&sheet](int Row) {
            const auto it = sheet.RowLooks.find(Row);
            return it == sheet.RowLooks.end() ? std::nullopt : std::make_optional(it->second);
        };
        std::vector<std::pair<int, std::pair<std::optional<RowLook>, bool>>> moved;
        for (int r = 0; r < Rows; ++r) {
            const int held = Records[size_t(r)].Held, row = first_.Row + r;
            if (keepsLooks_[size_t(r)])
                continue;
            const std::optional<RowLook> look = held < 0 ? std::nullopt : lookAt(first_.Row + held);
            const bool text = held >= 0 && sheet.Formats.TextRows.count(first_.Row + held);
            if (look != lookAt(row) || text != (sheet.Formats.TextRows.count(row) > 0))
                moved.push_back({row, {look, text}});
        }
        for (const auto& [row, look] : moved) {
            if (look.first)
                sheet.RowLooks[row] = *look.first;
            else
                sheet.RowLooks.erase(row);
            if (look.second)
                sheet.Formats.TextRows.insert(row);
            else
                sheet.Formats.TextRows.erase(row);
            sheet.RowsRestyled.insert(row);
        }
        // runs of rows whose records moved: a sort state over them goes
        const std::vector<bool> reordered = RowsOfMovedRecords(Records, gone_);
        for (int r = 0; r < Rows; ++r) {
            if (!reordered[size_t(r)])
                continue;
            const int lastCol = first_.Col + Cols - 1;
            if (!sheet.Reordered.empty() && sheet.Reordered.back().LastRow == first_.Row + r - 1 &&
                sheet.Reordered.back().FirstCol == first_.Col && sheet.Reordered.back().LastCol == lastCol)
                sheet.Reordered.back().LastRow = first_.Row + r;
            else
                sheet.Reordered.push_back({first_.Row + r, first_.Row + r, first_.Col, lastCol});
        }
    }

    // A moved record takes its cells' styles (their number formats, fonts,
    // fills) to its new row, as a spreadsheet moves a row with its cells:
    // a date stays shown as a date, and a number beside it as a number; a
    // text format goes along too, so that what the record's cells show as
    // text is text wherever they stand. A row whose record moved away and
    // that a new record (or none: the user removed a record above it)
    // takes keeps none of its styles, nor does a row whose record the user
    // removed: its cells are fresh ones with their column's look, as a
    // spreadsheet takes a row's formats along when it moves or deletes it.
    // A new record in a row that held none takes that row's cells, as
    // does a removed record typed back in its place.
    void moveStyles(const std::vector<RecordRow>& Records, int Rows, int Cols)
    {
        WorkSheet& sheet = sheetOf(b_, sheet_);
        struct Look {
            std::optional<int> style;
            bool text = false;
        };
        std::vector<std::pair<std::pair<int, int>, Look>> moved;
        for (int r = 0; r < Rows; ++r) {
            const int held = Records[size_t(r)].Held;
            if (keepsLooks_[size_t(r)])
                continue;
            for (int c = 0; c < Cols; ++c) {
                const std::pair<int, int> at{first_.Row + r, first_.Col + c};
                const Look look = held < 0 ? Look{std::nullopt, sheet.Formats.FreshIsText(at.second)}
                                           : Look{heldAt(sheet.Styles, {first_.Row + held, at.second}),
                                                              sheet.Formats.IsText(first_.Row + held, at.second)};
                if (look.style != heldAt(sheet.Styles, at) || look.text != sheet.Formats.IsText(at.first, at.second))
                    moved.push_back({at, look});
            }
        }
        for (const auto& [at, look] : moved) {
            if (look.style)
                sheet.Styles[at] = *look.style;
            else
                sheet.Styles.erase(at);
            sheet.Formats.Styled[at] = look.text;
            sheet.Written.insert(at);
        }
    }

    // An array written back after the rows were sorted, inserted or
    // removed: HeldRows names, per row, the row of the range whose record
    // it carries (two records that print alike, 1950 and 2050 as
    // "01.01.50", keep their own values). A cell that no record's value
    // accounts for (changed, or in a row of a new record) takes a value of
    // the same text that moved in its column, else the written text.
    void putArray(const OleArray& A, int Rows, int Cols, const std::vector<int>& HeldRows)
    {
        findDurationColumns();
        const auto written = [&](int R, int C) -> const OleVariant& { return A.At(A.LowRow + R, A.LowCol + C); };
        std::vector<QStringList> writtenTexts(static_cast<size_t>(Rows)), heldTexts(static_cast<size_t>(Rows));
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Cols; ++c) {
                const OleVariant& w = written(r, c);
                writtenTexts[size_t(r)] << (w.IsEmpty() ? QString() : w.Type() == OleType::Text ? w.ToText() : QStringLiteral("\x1e"));
                heldTexts[size_t(r)] << readText(cell(first_.Row + r, first_.Col + c));
            }
        std::vector<RecordRow> records = RecordsOfRows(HeldRows, writtenTexts, heldTexts);
        // a row the sheet held nothing in (no value, no formula) carries no
        // record a reader could miss: the row it lands in is written as new
        for (RecordRow& record : records)
            if (record.Held >= 0 && rowHoldsNothing(first_.Row + record.Held, Cols))
                record = RecordRow{};
        findGoneRecords(records, heldTexts, Rows, Cols);
        const std::vector<int> now = rowsNow(records, Rows);
        keepsLooks_.assign(static_cast<size_t>(Rows), false);
        for (int r = 0; r < Rows; ++r)
            keepsLooks_[size_t(r)] = keepsItsLooks(records, now, r, writtenTexts[size_t(r)] == heldTexts[size_t(r)]);
        refuseRecordsOutOfTables(records, writtenTexts, heldTexts, Rows, Cols);
        std::vector<std::vector<Step>> steps(static_cast<size_t>(Rows));
        std::vector<bool> recordStays(static_cast<size_t>(Rows));
        for (int r = 0; r < Rows; ++r) {
            bool unfilled = true;
            for (int c = 0; c < Cols && unfilled; ++c)
                unfilled = written(r, c).IsEmpty();
            for (int c = 0; c < Cols; ++c)
                steps[size_t(r)].push_back(stepOf(records[size_t(r)], r, c, written(r, c), unfilled));
        }
        for (const RecordRow& record : records)
            if (record.Held >= 0 && record.Exact)
                recordStays[size_t(record.Held)] = true;
        refuseHiddenInMerges(records, steps, written, Rows, Cols);
        refuseReadersOfMovedRecords(records, steps, writtenTexts, Rows, Cols);
        // the formulas as the sheet held them, by row and column of the range
        std::map<std::pair<int, int>, QString> heldFormulas;
        for (const auto& [at, f] : sheetOf(b_, sheet_).Formulas)
            if (at.first >= first_.Row && at.first < first_.Row + Rows && at.second >= first_.Col && at.second < first_.Col + Cols)
                heldFormulas[{at.first - first_.Row, at.second - first_.Col}] = f.Text;
        refuseMovedNotes(records, Rows, Cols);
        refuseMovedShapes(records);
        refuseHiddenRowsMoved(records, Rows);
        refuseOutlineGroupsLeft(records, Rows);
        refusePivotSourcesLeft(records, Rows, Cols);
        const std::map<QString, RuleRangeMove> rules = rulesFollowingRecords(records, Cols);
        // the values of the rows whose record no row carries whole, by
        // column and text; a record that stays in its row, the user's edits
        // and all, moved none of its values (what the user typed over them
        // is typed input, whatever another record held)
        std::map<std::pair<int, QString>, std::deque<OleVariant>> moved;
        for (int r = 0; r < Rows; ++r)
            if (!recordStays[size_t(r)] && records[size_t(r)].Held != r)
                for (int c = 0; c < Cols; ++c)
                    if (const OleVariant held = cell(first_.Row + r, first_.Col + c); holdsValue(held))
                        moved[{c, held.ToText()}].push_back(held);
        // the serials the range's dates and durations were read with, by
        // column and value, for the records that take them elsewhere
        std::map<std::tuple<int, OleType, double>, double> serials;
        for (auto it = sheetOf(b_, sheet_).Serials.lower_bound({first_.Row, 0});
             it != sheetOf(b_, sheet_).Serials.end() && it->first.first < first_.Row + Rows; ++it)
            if (it->first.second >= first_.Col && it->first.second < first_.Col + Cols)
                serials.emplace(std::tuple(it->first.second, it->second.Type, it->second.Value), it->second.Serial);
        // the rich texts of the range, by the row and column they stood at
        std::map<std::pair<int, int>, RichCell> richTexts;
        for (auto it = sheetOf(b_, sheet_).RichTexts.lower_bound({first_.Row, 0});
             it != sheetOf(b_, sheet_).RichTexts.end() && it->first.first < first_.Row + Rows; ++it)
            if (it->first.second >= first_.Col && it->first.second < first_.Col + Cols)
                richTexts.emplace(it->first, it->second);
        std::vector<std::vector<OleVariant>> kept(static_cast<size_t>(Rows));
        // what the moved records carry, as the sheet held it before any write
        std::map<std::pair<int, int>, SheetFormula> carried;
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Cols; ++c) {
                const int from = first_.Row + records[size_t(r)].Held;
                kept[size_t(r)].push_back(records[size_t(r)].Held >= 0 ? cell(from, first_.Col + c) : OleVariant());
                if (steps[size_t(r)][size_t(c)] == Step::Carry)
                    carried[{r, c}] = *formulaAt(from, first_.Col + c);
            }
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Cols; ++c) {
                const OleVariant& w = written(r, c);
                const int row = first_.Row + r, col = first_.Col + c;
                const OleVariant& held = kept[size_t(r)][size_t(c)];
                switch (steps[size_t(r)][size_t(c)]) {
                case Step::Leave:
                    // a cell of a moved record standing as it stood: its
                    // format came along with it
                    if (records[size_t(r)].Held >= 0 && records[size_t(r)].Held != r)
                        sheetOf(b_, sheet_).Moved.insert({row, col});
                    break;
                case Step::Write: {
                    const OleVariant typed = typedInRecord(records[size_t(r)], r, c, w, held);
                    put(row, col, w, &typed);
                    break;
                }
                case Step::Take:
                    put(row, col, w, &held);
                    sheetOf(b_, sheet_).Moved.insert({row, col});
                    break;
                case Step::Recache: recache(row, col, held); break;
                case Step::Carry: carry(row, col, carried.at({r, c}), held); break;
                case Step::Fallback: {
                    // a value of the text that moved in the column, of the
                    // kind the record's own cell takes the text as
                    const OleVariant typed = typedInRecord(records[size_t(r)], r, c, w, held);
                    const auto pool = w.Type() == OleType::Text ? moved.find({c, w.ToText()}) : moved.end();
                    if (pool == moved.end() || pool->second.empty() || pool->second.front().Type() != typed.Type()) {
                        put(row, col, w, &typed);
                        break;
                    }
                    const OleVariant value = pool->second.front();
                    pool->second.pop_front();
                    put(row, col, w, &value);
                }
                }
            }
        keepSerials(serials, Rows, Cols);
        keepRichTexts(records, richTexts, Rows, Cols);
        moveStyles(records, Rows, Cols);
        moveRowLooks(records, Rows, Cols);
        for (const auto& [sqref, move] : rules)
            sheetOf(b_, sheet_).MovedRules[sqref] = move;
        DropStaleResults(b_->book, writtenRange(records, steps, carried, heldFormulas, Rows, Cols));
    }

    // A date or duration of the range that a record took elsewhere (or kept)
    // goes with the serial it was read with, so that it is written back to
    // its last bit; a changed one has none.
    void keepSerials(const std::map<std::tuple<int, OleType, double>, double>& Serials, int Rows, int Cols)
    {
        WorkSheet& sheet = sheetOf(b_, sheet_);
        for (int row = first_.Row; row < first_.Row + Rows; ++row)
            for (int col = first_.Col; col < first_.Col + Cols; ++col) {
                const OleVariant value = cell(row, col);
                const bool dated = value.Type() == OleType::Date || value.Type() == OleType::Duration;
                const auto held = dated ? Serials.find({col, value.Type(), value.ToNumber()}) : Serials.end();
                if (held != Serials.end())
                    sheet.Serials[{row, col}] = {held->second, value.ToNumber(), value.Type()};
                else
                    sheet.Serials.erase({row, col});
            }
    }

    // A text of the range in runs of its own fonts keeps them wherever its
    // record takes it; a changed text, and a text of a new record or of
    // another record that reads the same, is plain.
    void keepRichTexts(const std::vector<RecordRow>& Records, const std::map<std::pair<int, int>, RichCell>& Held, int Rows, int Cols)
    {
        WorkSheet& sheet = sheetOf(b_, sheet_);
        for (int r = 0; r < Rows; ++r)
            for (int col = first_.Col; col < first_.Col + Cols; ++col) {
                const int row = first_.Row + r, from = Records[size_t(r)].Held;
                const OleVariant value = cell(row, col);
                const auto held = value.Type() == OleType::Text && from >= 0 ? Held.find({first_.Row + from, col}) : Held.end();
                const bool rich = held != Held.end() && held->second.Text == value.ToText();
                // a cell whose runs change is written again, whatever else
                // of it stays
                const auto was = Held.find({row, col});
                const bool same = rich ? was != Held.end() && was->second.Text == held->second.Text &&
                                             was->second.Shared == held->second.Shared && was->second.Inline == held->second.Inline
                                       : was == Held.end();
                if (!same)
                    sheet.Written.insert({row, col});
                if (rich)
                    sheet.RichTexts[{row, col}] = held->second;
                else
                    sheet.RichTexts.erase({row, col});
            }
    }

    // Cells First to Last (of the range) may have changed: the results that
    // read them go.
    void dropResultsOver(int First, int Last, const std::vector<bool>& Changed)
    {
        WrittenRange range{sheet_, First, Last, first_.Col, last_.Col, {}, {}};
        for (int row = First; row <= Last; ++row)
            range.Origin.push_back(Changed[size_t(row - First)] ? 0 : row);
        DropStaleResults(b_->book, range);
    }

    // Every cell of the range is emptied, a formula without a stored result
    // (which reads as empty) and an error too.
    void clearContents()
    {
        if ((qint64(last_.Row) - first_.Row + 1) * (qint64(last_.Col) - first_.Col + 1) > maxRangeCells)
            throw EOleError(QStringLiteral("Not enough memory for the range ") + address());
        std::vector<bool> changed(static_cast<size_t>(last_.Row - first_.Row + 1));
        for (int r = first_.Row; r <= last_.Row; ++r)
            for (int c = first_.Col; c <= last_.Col; ++c) {
                changed[size_t(r - first_.Row)] = changed[size_t(r - first_.Row)] || !cell(r, c).IsEmpty() || formulaAt(r, c);
                put(r, c, OleVariant());
            }
        dropResultsOver(first_.Row, last_.Row, changed);
        b_->saved = false;
    }

    // The rows of the range whose records the rows of an array written
    // over it carry, as the writer names them (its first argument: per row
    // the sheet row its record was read from, 0 for a new one); each row
    // its own record when it names none.
    std::vector<int> heldRowsNamed(const OleArgs& Args, int Rows) const
    {
        if (Args.empty() || Args.front().Type() != OleType::Array)
            return RowsInPlace(Rows);
        const OleArray& named = Args.front().Array();
        std::vector<int> held(static_cast<size_t>(Rows), -1);
        for (int r = 0; r < Rows && r < named.Cols; ++r)
            if (const int row = named.At(named.LowRow, named.LowCol + r).ToInt(); row > 0)
                held[size_t(r)] = row - first_.Row;
        return held;
    }

    bool rowHoldsNothing(int Row, int Cols) const
    {
        const WorkSheet& sheet = sheetOf(b_, sheet_);
        for (int c = first_.Col; c < first_.Col + Cols; ++c)
            if (sheet.Cells.count({Row, c}) || sheet.Formulas.count({Row, c}))
                return false;
        return true;
    }

    // The held rows whose record no written row carries: a row that held
    // a text or a formula lost it to the user's removal.
    void findGoneRecords(const std::vector<RecordRow>& Records, const std::vector<QStringList>& HeldTexts, int Rows, int Cols)
    {
        gone_.assign(static_cast<size_t>(Rows), false);
        std::vector<bool> carried(static_cast<size_t>(Rows));
        for (const RecordRow& record : Records)
            if (record.Held >= 0)
                carried[size_t(record.Held)] = true;
        for (int r = 0; r < Rows; ++r) {
            if (carried[size_t(r)])
                continue;
            bool held = std::any_of(HeldTexts[size_t(r)].begin(), HeldTexts[size_t(r)].end(), [](const QString& t) { return !t.isEmpty(); });
            for (int c = 0; c < Cols && !held; ++c)
                held = formulaAt(first_.Row + r, first_.Col + c) != nullptr;
            gone_[size_t(r)] = held;
        }
    }

    void setValue(const OleVariant& V, const OleArgs& Args)
    {
        findDurationColumns();
        const int rows = last_.Row - first_.Row + 1;
        const int cols = last_.Col - first_.Col + 1;
        if (V.Type() == OleType::Array) {
            const int written = std::min(rows, V.Array().Rows);
            putArray(V.Array(), written, std::min(cols, V.Array().Cols), heldRowsNamed(Args, written));
        } else {
            if (qint64(rows) * cols > maxRangeCells)
                throw EOleError(QStringLiteral("Not enough memory for the range ") + address());
            std::vector<bool> changed(static_cast<size_t>(rows));
            for (int r = first_.Row; r <= last_.Row; ++r)
                for (int c = first_.Col; c <= last_.Col; ++c)
                    if (!leavesAsHeld(V, cell(r, c))) {
                        put(r, c, V);
                        changed[size_t(r - first_.Row)] = true;
                    }
            dropResultsOver(first_.Row, last_.Row, changed);
        }
        b_->saved = false;
    }

    Book b_;
    int sheet_;
    CellRef first_;
    CellRef last_;
    std::map<int, QChar> durationColumns_;
    // per row of an array written: its record went (findGoneRecords)
    std::vector<bool> gone_;
    // per row of an array written: it keeps its looks (keepsItsLooks)
    std::vector<bool> keepsLooks_;
};

OleObject makeRange(const Book& B, int Sheet, CellRef First, CellRef Last)
{
    return std::make_shared<RangeObject>(B, Sheet, First, Last);
}

CellRef cellArgs(const OleArgs& Args, const char* Member)
{
    const CellRef ref{Required(Args, 0, Member).ToInt(), Required(Args, 1, Member).ToInt()};
    if (ref.Row < 1 || ref.Col < 1 || ref.Row > 1048576 || ref.Col > 16384)
        throw EOleError(QStringLiteral("Subscript out of range"));
    return ref;
}

class RowsObject : public DispatchTable {
public:
    RowsObject(const Book& B, int Sheet)
    {
        Member("Cells", [B, Sheet](const OleArgs& Args, const OleNamedArgs&) {
            const CellRef ref = cellArgs(Args, "Cells");
            return OleVariant(makeRange(B, Sheet, ref, ref));
        });
    }
};

// The rule of sheet names that Name breaks; empty when it breaks none.
QString sheetNameFault(const QString& Name)
{
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    if (Name.isEmpty())
        return QStringLiteral("a sheet name cannot be empty");
    if (Name.size() > 31)
        return QStringLiteral("a sheet name has at most 31 characters");
    if (std::any_of(Name.begin(), Name.end(), [](QChar c) { return forbidden.contains(c); }))
        return QStringLiteral("a sheet name cannot hold any of the characters %1").arg(forbidden);
    if (Name.startsWith(u'\'') || Name.endsWith(u'\''))
        return QStringLiteral("a sheet name cannot begin or end with an apostrophe");
    // spreadsheet programs keep this name for a sheet of their own (the
    // history of a shared workbook) and refuse a sheet so named
    if (Name.compare(u"History", Qt::CaseInsensitive) == 0)
        return QStringLiteral("spreadsheet programs keep the name History for a sheet of their own");
    return QString();
}

// The name of the sheet that is no worksheet and is named Name, as sheet
// names compare (without regard to case); empty when there is none.
QString otherSheetNamed(const Workbook& W, const QString& Name)
{
    const auto it = std::find_if(W.OtherSheets.begin(), W.OtherSheets.end(),
                                 [&](const QString& s) { return s.compare(Name, Qt::CaseInsensitive) == 0; });
    return it == W.OtherSheets.end() ? QString() : *it;
}

class SheetObject : public DispatchTable {
public:
    SheetObject(Book B, int Sheet) : b_(std::move(B)), sheet_(Sheet)
    {
        Property("Name", [this](const OleArgs&, const OleNamedArgs&) { return OleVariant(sheetOf(b_, sheet_).Name); },
                 [this](const OleVariant& V, const OleArgs&) { rename(V.ToText()); });
        Member("UsedRange", [this](const OleArgs&, const OleNamedArgs&) { return usedRange(); });
        Member("Range", [this](const OleArgs& Args, const OleNamedArgs&) {
            CellRef first, last;
            const QString text = Required(Args, 0, "Range").ToText();
            if (!ParseRangeRef(text, first, last))
                throw EOleError(QStringLiteral("Method Range failed: ") + text);
            return OleVariant(makeRange(b_, sheet_, first, last));
        });
        Member("Rows", [this](const OleArgs&, const OleNamedArgs&) {
            return OleVariant(OleObject(std::make_shared<RowsObject>(b_, sheet_)));
        });
        Member("Cells", [this](const OleArgs& Args, const OleNamedArgs&) {
            const CellRef ref = cellArgs(Args, "Cells");
            return OleVariant(makeRange(b_, sheet_, ref, ref));
        });
        Member("Activate", [this](const OleArgs&, const OleNamedArgs&) {
            b_->book.ActiveSheet = sheet_;
            return OleVariant();
        });
        Member("Fingerprint", [this](const OleArgs&, const OleNamedArgs&) { return OleVariant(fingerprint()); });
    }

private:
    void rename(const QString& Name)
    {
        const auto& sheets = b_->book.Sheets;
        const bool taken = std::any_of(sheets.begin(), sheets.end(), [&](const WorkSheet& s) {
            return &s != &sheets[size_t(sheet_)] && s.Name.compare(Name, Qt::CaseInsensitive) == 0;
        });
        if (const QString other = otherSheetNamed(b_->book, Name); !other.isEmpty())
            throw EOleError(QStringLiteral("Cannot name a sheet \"%1\": the workbook's sheet \"%2\" is not a worksheet")
                                .arg(Name, other));
        if (const QString fault = sheetNameFault(Name); !fault.isEmpty())
            throw EOleError(QStringLiteral("Cannot name a sheet \"%1\": %2").arg(Name, fault));
        if (taken)
            throw EOleError(QStringLiteral("Cannot name a sheet \"%1\": the workbook has a sheet of that name").arg(Name));
        sheetOf(b_, sheet_).Name = Name;
        b_->saved = false;
    }

    static QString valueText(const OleVariant& Value)
    {
        return Value.Type() == OleType::Error                                      ? QString::number(Value.ErrorCode())
               : Value.Type() == OleType::Text || Value.Type() == OleType::Boolean ? Value.ToText()
                                                                                   : QString::number(Value.ToNumber(), 'g', 17);
    }

    // What the sheet holds (each cell's place, kind, value and formula) as
    // a hash: a grid that loaded the sheet tells by it whether another
    // program changed the sheet's cells since, before it writes back. A
    // formula's stored result is left out: an office program that computes
    // it again changes no record and no formula.
    QString fingerprint() const
    {
        const WorkSheet& s = sheetOf(b_, sheet_);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        const auto add = [&](const std::pair<int, int>& At, char Kind, const QString& Text) {
            const QByteArray text = Text.toUtf8();
            hash.addData(QByteArray::number(At.first) + ',' + QByteArray::number(At.second) + Kind + QByteArray::number(text.size()) + ':');
            hash.addData(text);
        };
        for (const auto& [at, value] : s.Cells)
            if (!s.Formulas.count(at))
                add(at, char('a' + int(value.Type())), valueText(value));
        for (const auto& [at, formula] : s.Formulas)
            add(at, '=', formula.Text);
        return QString::fromLatin1(hash.result().toHex());
    }

    OleVariant usedRange() const
    {
        // A formula without a shown result (a script wrote the file) is still
        // the user's cell: the range takes it in, so an export never writes
        // a record over a total row or beside a formula column.
        const WorkSheet& s = sheetOf(b_, sheet_);
        std::optional<CellRef> first, last;
        const auto take = [&](const std::pair<int, int>& At) {
            if (!first) {
                first = CellRef{At.first, At.second};
                last = first;
                return;
            }
            first->Row = std::min(first->Row, At.first);
            first->Col = std::min(first->Col, At.second);
            last->Row = std::max(last->Row, At.first);
            last->Col = std::max(last->Col, At.second);
        };
        for (const auto& cell : s.Cells)
            take(cell.first);
        for (const auto& formula : s.Formulas)
            take(formula.first);
        if (!first)
            return OleVariant(makeRange(b_, sheet_, {1, 1}, {1, 1}));
        return OleVariant(makeRange(b_, sheet_, *first, *last));
    }

    Book b_;
    int sheet_;
};

OleObject makeSheet(const Book& B, int Sheet) { return std::make_shared<SheetObject>(B, Sheet); }

int sheetIndex(const Book& B, const OleVariant& Which)
{
    const auto& sheets = B->book.Sheets;
    if (Which.Type() == OleType::Text) {
        for (size_t i = 0; i < sheets.size(); ++i)
            if (sheets[i].Name.compare(Which.ToText(), Qt::CaseInsensitive) == 0)
                return int(i);
        if (const QString other = otherSheetNamed(B->book, Which.ToText()); !other.isEmpty())
            throw EOleError(QStringLiteral("The sheet \"%1\" is not a worksheet").arg(other));
        throw EOleError(QStringLiteral("Subscript out of range"));
    }
    const int i = Which.ToInt();
    if (i < 1 || i > int(sheets.size()))
        throw EOleError(QStringLiteral("Subscript out of range"));
    return i - 1;
}

QString newSheetName(const Workbook& W)
{
    for (int n = int(W.Sheets.size()) + 1;; ++n) {
        const QString name = QStringLiteral("Sheet%1").arg(n);
        if (std::none_of(W.Sheets.begin(), W.Sheets.end(),
                         [&](const WorkSheet& s) { return s.Name.compare(name, Qt::CaseInsensitive) == 0; }) &&
            otherSheetNamed(W, name).isEmpty())
            return name;
    }
}

class SheetsObject : public DispatchTable {
public:
    explicit SheetsObject(const Book& B)
    {
        Member("Count", [B](const OleArgs&, const OleNamedArgs&) { return OleVariant(int(B->book.Sheets.size())); });
        const Getter item = [B](const OleArgs& Args, const OleNamedArgs&) {
            return OleVariant(makeSheet(B, sheetIndex(B, Required(Args, 0, "Item"))));
        };
        Member("Item", item);
        Member("Add", [B](const OleArgs&, const OleNamedArgs&) {
            WorkSheet sheet;
            sheet.Name = newSheetName(B->book);
            B->book.Sheets.push_back(std::move(sheet));
            B->book.ActiveSheet = int(B->book.Sheets.size()) - 1;
            B->saved = false;
            return OleVariant(makeSheet(B, B->book.ActiveSheet));
        });
    }
};

void saveBook(const Book& B, const QString& Path)
{
    if (Path.isEmpty())
        throw EOleError(QStringLiteral("The workbook has no file name"));
    // A file that holds more than a one-sheet workbook this program wrote
    // (another format, several sheets, formulas or formats of the user's) is
    // never replaced by another workbook; the file judged so is the one
    // replaced, or the save is refused.
    const FileStamp judged = StampOf(Path);
    RefuseReplacingOthersFile(Path, {!B->book.Package.isEmpty() ? B->book.Package : B->path, IsOwnSingleSheetWorkbook,
                                     QStringLiteral("a workbook"), QStringLiteral("into one of its sheets")});
    // A workbook read from .xlsx is edited, so that what the server does not
    // hold (formulas, formats, charts, other parts) stays as the file has it.
    if (!B->book.Package.isEmpty())
        EditXlsx(B->book, Path);
    else
        WriteXlsx(B->book, Path, &judged);
    B->path = QFileInfo(Path).absoluteFilePath();
    B->book.ReadOnlyFormat = false;
    B->saved = true;
}

class ExcelApplication : public DispatchTable, public std::enable_shared_from_this<ExcelApplication> {
public:
    ExcelApplication();

    std::vector<Book> books;
    int active = -1;

    Book activeBook() const
    {
        if (active < 0 || active >= int(books.size()))
            throw EOleError(QStringLiteral("No workbook is open"));
        return books[size_t(active)];
    }
    OleVariant add(Book B)
    {
        books.push_back(std::move(B));
        active = int(books.size()) - 1;
        return bookObject(books.back());
    }
    void close(const Book& B)
    {
        const auto it = std::find(books.begin(), books.end(), B);
        if (it == books.end())
            return;
        books.erase(it);
        active = int(books.size()) - 1;
    }
    OleVariant bookObject(const Book& B);
};

class WorkbookObject : public DispatchTable {
public:
    WorkbookObject(std::weak_ptr<ExcelApplication> App, const Book& B)
    {
        const Getter sheets = [B](const OleArgs& Args, const OleNamedArgs&) {
            if (Args.empty())
                return OleVariant(OleObject(std::make_shared<SheetsObject>(B)));
            return OleVariant(makeSheet(B, sheetIndex(B, Args[0])));
        };
        Member("WorkSheets", sheets);
        Member("Sheets", sheets);
        Member("ActiveSheet", [B](const OleArgs&, const OleNamedArgs&) { return OleVariant(makeSheet(B, B->book.ActiveSheet)); });
        Member("Name", [B](const OleArgs&, const OleNamedArgs&) { return OleVariant(QFileInfo(B->path).fileName()); });
        Member("FullName", [B](const OleArgs&, const OleNamedArgs&) { return OleVariant(B->path); });
        Property("Saved", [B](const OleArgs&, const OleNamedArgs&) { return OleVariant(B->saved); },
                 [B](const OleVariant& V, const OleArgs&) { B->saved = V.ToBoolean(); });
        Member("Save", [B](const OleArgs&, const OleNamedArgs&) {
            if (B->book.ReadOnlyFormat)
                ThrowFileError(B->path, QStringLiteral("an .xls workbook cannot be saved in place (workbooks are written as .xlsx only)"));
            saveBook(B, B->path);
            return OleVariant();
        });
        Member("SaveAs", [B](const OleArgs& Args, const OleNamedArgs& Named) {
            saveBook(B, ArgumentOf(Args, Named, 0, QStringLiteral("Filename")).ToText());
            return OleVariant();
        });
        Member("Close", [App, B](const OleArgs& Args, const OleNamedArgs& Named) {
            if (ArgumentOf(Args, Named, 0, QStringLiteral("SaveChanges")).ToBoolean() && !B->saved)
                saveBook(B, B->path);
            if (const auto app = App.lock())
                app->close(B);
            return OleVariant();
        });
    }
};

OleVariant ExcelApplication::bookObject(const Book& B)
{
    return OleVariant(OleObject(std::make_shared<WorkbookObject>(weak_from_this(), B)));
}

class WorkbooksObject : public DispatchTable {
public:
    explicit WorkbooksObject(const std::shared_ptr<ExcelApplication>& App)
    {
        std::weak_ptr<ExcelApplication> weak = App;
        const auto app = [weak] {
            const auto a = weak.lock();
            if (!a)
                throw EOleError(QStringLiteral("The server has ended"));
            return a;
        };
        Member("Count", [app](const OleArgs&, const OleNamedArgs&) { return OleVariant(int(app()->books.size())); });
        Member("Open", [app](const OleArgs& Args, const OleNamedArgs& Named) {
            const QString path = ArgumentOf(Args, Named, 0, QStringLiteral("Filename")).ToText();
            auto b = std::make_shared<BookState>();
            b->book = ReadWorkbook(path);
            b->path = QFileInfo(path).absoluteFilePath();
            return app()->add(b);
        });
        Member("Add", [app](const OleArgs&, const OleNamedArgs&) {
            auto b = std::make_shared<BookState>();
            WorkSheet sheet;
            sheet.Name = QStringLiteral("Sheet1");
            b->book.Sheets.push_back(sheet);
            return app()->add(b);
        });
        Member("Item", [app](const OleArgs& Args, const OleNamedArgs&) {
            const auto a = app();
            const int i = Required(Args, 0, "Item").ToInt();
            if (i < 1 || i > int(a->books.size()))
                throw EOleError(QStringLiteral("Subscript out of range"));
            return a->bookObject(a->books[size_t(i - 1)]);
        });
    }
};

ExcelApplication::ExcelApplication()
{
    Member("WorkBooks", [this](const OleArgs&, const OleNamedArgs&) {
        return OleVariant(OleObject(std::make_shared<WorkbooksObject>(shared_from_this())));
    });
    Member("ActiveWorkBook", [this](const OleArgs&, const OleNamedArgs&) { return bookObject(activeBook()); });
    Member("ActiveSheet", [this](const OleArgs&, const OleNamedArgs&) {
        const Book b = activeBook();
        return OleVariant(makeSheet(b, b->book.ActiveSheet));
    });
    Member("ActiveCell", [this](const OleArgs&, const OleNamedArgs&) {
        const Book b = activeBook();
        const WorkSheet& s = sheetOf(b, b->book.ActiveSheet);
        const CellRef at{s.ActiveRow, s.ActiveCol};
        return OleVariant(makeRange(b, b->book.ActiveSheet, at, at));
    });
    Property("Visible", [](const OleArgs&, const OleNamedArgs&) { return OleVariant(false); },
             [](const OleVariant&, const OleArgs&) {});
    Property("DisplayAlerts", [](const OleArgs&, const OleNamedArgs&) { return OleVariant(false); },
             [](const OleVariant&, const OleArgs&) {});
    Member("Quit", [this](const OleArgs&, const OleNamedArgs&) {
        books.clear();
        active = -1;
        QuitOleServer(this);
        return OleVariant();
    });
}

} // namespace

OleObject CreateExcelApplication() { return std::make_shared<ExcelApplication>(); }

} // namespace platform::office
