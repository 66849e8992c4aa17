/*
 * Checks a table file without opening its editor. Check_Table_File collects the rows by section,
 * has Check_Rows_Kept refuse those the editor would not keep, and only then runs the editor's
 * rules. The first failure ends the check, and its message is put together from language texts and
 * the place in the file.
 */
#include "app/tables/common/TableFileCheck.h"

#include "app/shell/ULanguage.h"
#include "platform/core/text/SysUtils.h"

#include <QDir>

namespace {

// Indexes into Lang_Texts: 1108 and 1112 are openings that the reason or path is appended to,
// while 1113 is a format filled with name, capacity and row count.
constexpr int Text_Checked_File_Unreadable = 1108;
constexpr int Text_Checked_Rows_Not_Kept = 1112;
constexpr int Text_Checked_Rows_Past_Table = 1113;

// The rows before the first one whose key cell is empty after trimming.
qsizetype CheckedKeyedRows(const QList<QStringList>& rows, int keyColumn)
{
    if (keyColumn == No_Key_Column)
        return rows.size();
    // Cell lists start at column 1, so key column 2 is passed as 1. With keys A, B, blank, D the
    // result is 2: the row after the gap is not counted.
    qsizetype used = 0;
    while (used < rows.size() && !Cell_Blank(rows[used], keyColumn - 1))
        ++used;
    return used;
}

QString SectionName(const TableFile& file, int section)
{
    // A section of -1 gives a default entry with an empty name, so the place simply leaves the
    // section out.
    const QString name = file.sections.value(section).name;
    return name.isEmpty() ? QString() : QStringLiteral(", \"") + name + QStringLiteral("\"");
}

// The file, section, row and rule of a fault found in a table file.
QString FaultPlace(const TableFile& file, const QString& path, const TableFault& fault)
{
    QString place = QStringLiteral(" (") + QDir::toNativeSeparators(path) + SectionName(file, fault.section);
    // Row 0 and rule 0 mean there is no number to name; a fault with row 3 and rule 0 ends in ",
    // row 3)".
    if (fault.row > 0)
        place += QStringLiteral(", row ") + QString::number(fault.row);
    if (fault.rule > 0)
        place += QStringLiteral(", rule ") + QString::number(fault.rule);
    return place + QStringLiteral(")");
}

} // namespace

QString Table_Fault_Message(int rowErrorText, const TableFault& fault)
{
    // Callers test the fault first, since a row of -1 would be printed as a number below.
    if (fault.row == 0)
        return fault.text;
    return Lang_Texts[rowErrorText] + QString::number(fault.row) + fault.text;
}

bool Check_Table_File(const TableFile& file, const QString& path, const QList<int>& rowCapacity,
                      const TableRules& rules, int rowErrorText, QString& message)
{
    // Sized beforehand because the visitor indexes by section; a section without rows keeps its
    // empty list and its position.
    TableRows rows(file.sections.size());
    QString error;
    const auto keep = [&rows](int g, int, const QStringList& cells, const platform::XmlElement&) { rows[g] << cells; };
    if (!Visit_Table_File(file, path, keep, error, Sections::Required)) {
        message = Lang_Texts[Text_Checked_File_Unreadable] + File_Fault(path, error);
        return false;
    }
    // Has to precede the rules, which expect only rows that an OK would write.
    if (!Check_Rows_Kept(file, path, rows, rowCapacity, message))
        return false;
    const TableFault fault = rules(rows);
    if (!fault)
        return true;
    message = Table_Fault_Message(rowErrorText, fault) + FaultPlace(file, path, fault);
    return false;
}

bool Check_Rows_Kept(const TableFile& file, const QString& path, const TableRows& rows, const QList<int>& rowCapacity,
                     QString& message)
{
    for (int g = 0; g < rows.size(); ++g) {
        // A section without a capacity entry counts as 0, so a single row there is refused. With
        // capacity 256, 257 rows fail and the message gives both numbers.
        if (rows[g].size() > rowCapacity.value(g)) {
            const QString& section = file.sections[g].name;
            message = Lang_Format(Text_Checked_Rows_Past_Table,
                                  {section.isEmpty() ? file.root : section, rowCapacity.value(g), int(rows[g].size())})
                + QDir::toNativeSeparators(path);
            return false;
        }
        // Rows count from 1: if four rows have keys and the fifth has none, kept is 4 and row 5 is
        // named, even when it is the last.
        if (const qsizetype kept = CheckedKeyedRows(rows[g], file.sections[g].keyColumn); kept < rows[g].size()) {
            const QString& section = file.sections[g].name;
            message = Lang_Texts[Text_Checked_Rows_Not_Kept] + QDir::toNativeSeparators(path)
                + (section.isEmpty() ? QString() : QStringLiteral(": \"") + section + QStringLiteral("\""))
                + QStringLiteral(", row ") + QString::number(kept + 1);
            return false;
        }
    }
    return true;
}

QString Number_Rule_Text(int rule, const QString& cell)
{
    if (!Grouped_Number(cell))
        return Lang_Texts[rule];
    // The rule's text names its table and column before what it asks ("!!
    // [SNMP Read] Time must be between ..."): that place, without the range.
    const QString text = Lang_Texts[rule];
    // A text without " must " past its start stays whole; otherwise "[SNMP Read] Time must be ..."
    // is cut to "[SNMP Read] Time" before the cell's fault is added.
    const qsizetype ask = text.indexOf(QLatin1String(" must "));
    return (ask > 0 ? text.left(ask) : text) + QStringLiteral(": ") + Not_A_Whole_Number(cell);
}
