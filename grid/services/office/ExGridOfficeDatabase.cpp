// TExStringGrid: loading the result of a query on an Access database
// through the ADO components. The query's fields land on the shown columns;
// a hidden column keeps its texts.

#include "grid/engine/ExGrid.h"
#include "grid/services/files/ExGridFileSupport.h"
#include "platform/office/OleAutomation.h"

#include <QtCore/QRegularExpression>

using namespace platform::office;

namespace {

// A table name as it may stand in a query: plain identifiers as they are,
// anything else in brackets; a "]" could end the brackets early and is refused.
QString quotedTableName(const QString& Table)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (plain.match(Table).hasMatch())
        return Table;
    if (Table.isEmpty() || Table.contains(u']'))
        throw EExGridError(QStringLiteral("Invalid table name: ") + Table);
    return u'[' + Table + u']';
}

} // namespace

void TExStringGrid::LoadFromMDBTable(const QString& FileName, const QString& Table)
{
    LoadFromMDBSQL(FileName, QStringLiteral("SELECT * FROM ") + quotedTableName(Table));
}

void TExStringGrid::LoadFromMDBSQL(const QString& FileName, const QString& SQL)
{
    const OleVariant connection = CreateOleObject(QStringLiteral("ADODB.Connection"));
    connection.Call(QStringLiteral("Open"),
                    {QStringLiteral("Driver={Microsoft Access Driver (*.mdb)};DBQ=") + FileName});
    const OleVariant records = CreateOleObject(QStringLiteral("ADODB.RecordSet"));
    records.Put(QStringLiteral("ActiveConnection"), connection);
    records.Call(QStringLiteral("Open"), {SQL});
    forgetEditsBeforeLoad();
    const int n = records.Get(QStringLiteral("Fields")).Get(QStringLiteral("Count")).ToInt();
    gridfiles::SetLoadedColCount(*this, n + FixedCols());
    if (FixedRows() > 0)
        for (int i = 0; i < n; ++i)
            SetCells(DisplayToRealCol(FixedCols() + i), FixedRows() - 1, records.Get(QStringLiteral("Fields"), {i}).Get(QStringLiteral("Name")).ToText());
    const int count = records.Get(QStringLiteral("RecordCount")).ToInt();
    if (count > 0)
        setRowCountInPlace(FixedRows() + count);
    int r = FixedRows();
    while (!records.Get(QStringLiteral("Eof")).ToBoolean()) {
        for (int i = 0; i < n; ++i) {
            const OleVariant field = records.Get(QStringLiteral("Fields"), {i});
            const QString text = field.Get(QStringLiteral("ActualSize")).ToInt() > 0 ? field.Get(QStringLiteral("Value")).ToText() : QString();
            SetCellLoadText(DisplayToRealCol(FixedCols() + i), r, text);
        }
        records.Call(QStringLiteral("MoveNext"));
        ++r;
        if (r > RowCount())
            setRowCountInPlace(RowCount() + 1);
    }
    records.Call(QStringLiteral("Close"));
    connection.Call(QStringLiteral("Close"));
}
