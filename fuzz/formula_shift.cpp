// Formula texts of a shared formula moved to the cells that use it, as a
// save into a workbook does when it writes the cell that holds the text. The
// first four bytes are the rows and columns moved; the rest is the text. A
// moved text moved back and again must come out the same, and it reads the
// same references, those whose rows are fixed in the same rows, a table's
// columns by the same names. With every defined name standing for the text
// itself (names within names, as deep as they are followed), it reads at
// least the references it names itself. Its tables' columns renamed to
// names that need escapes, and back, it reads the same references again.

#include "fuzz/FuzzSupport.h"

#include "platform/office/workbook/formulas/FormulaShift.h"

#include <cstdlib>
#include <vector>

using platform::office::FormulaReference;
using platform::office::FormulaReferences;
using platform::office::RenameColumnReferences;
using platform::office::ShiftFormula;
using platform::office::TableColumnRenamer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const int rows = int16_t(uint16_t(data[0] | data[1] << 8));
    const int cols = int16_t(uint16_t(data[2] | data[3] << 8)) % 20000;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 4), qsizetype(size - 4));
    QString moved, back, again;
    if (!ShiftFormula(text, rows, cols, moved))
        return 0;
    if (!ShiftFormula(moved, -rows, -cols, back) || !ShiftFormula(back, rows, cols, again) || again != moved)
        std::abort();
    std::vector<FormulaReference> before, after;
    const bool readable = FormulaReferences(text, before);
    if (readable != FormulaReferences(moved, after) || before.size() != after.size())
        std::abort();
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i].Sheet != after[i].Sheet || before[i].SheetLast != after[i].SheetLast || before[i].RowsFixed != after[i].RowsFixed ||
            before[i].TableFirstColumn != after[i].TableFirstColumn || before[i].TableLastColumn != after[i].TableLastColumn ||
            (before[i].RowsFixed && (before[i].FirstRow != after[i].FirstRow || before[i].LastRow != after[i].LastRow)))
            std::abort();
    std::vector<FormulaReference> named;
    FormulaReferences(text, named, [&text](QStringView) { return &text; });
    if (named.size() < before.size())
        std::abort();
    // every table column renamed to a name that needs escapes and brackets,
    // then back: the text reads the same references, the columns renamed
    // and renamed back
    const QString odd = QStringLiteral("M '[#]");
    const TableColumnRenamer toOdd = [&odd](const QString&, const QString& Column) {
        return Column.isEmpty() ? std::nullopt : std::optional<QString>(odd + Column);
    };
    const TableColumnRenamer toOwn = [&odd](const QString&, const QString& Column) {
        return Column.startsWith(odd) ? std::optional<QString>(Column.mid(odd.size())) : std::nullopt;
    };
    QString renamed, restored;
    if (!RenameColumnReferences(text, toOdd, renamed) || !RenameColumnReferences(renamed, toOwn, restored))
        std::abort();
    std::vector<FormulaReference> reread;
    FormulaReferences(restored, reread);
    if (reread.size() != before.size())
        std::abort();
    for (size_t i = 0; i < before.size(); ++i)
        if (reread[i].TableFirstColumn != before[i].TableFirstColumn || reread[i].TableLastColumn != before[i].TableLastColumn ||
            reread[i].Sheet != before[i].Sheet || reread[i].SheetLast != before[i].SheetLast)
            std::abort();
    return 0;
}
