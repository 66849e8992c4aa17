#include "platform/office/MdbDatabase.h"

#include "platform/office/FileError.h"
#include "platform/office/OleValueText.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QtEndian>

#include <cstring>

extern "C" {
#include <mdbsql.h>
}

namespace platform::office {

namespace {

// libmdbsql's state for one query, ended on every path.
class SqlSession {
public:
    explicit SqlSession(const QString& Path) : sql_(mdb_sql_init())
    {
        if (!QFileInfo(Path).isFile())
            ThrowFileError(Path, QStringLiteral("the database file does not exist"));
        QByteArray name = QFile::encodeName(Path);
        if (!sql_ || !mdb_sql_open(sql_, name.data()))
            ThrowFileError(Path, QStringLiteral("not an Access database"));
    }
    ~SqlSession()
    {
        if (sql_) {
            mdb_sql_reset(sql_);
            mdb_sql_exit(sql_);
        }
    }
    SqlSession(const SqlSession&) = delete;
    SqlSession& operator=(const SqlSession&) = delete;
    MdbSQL* get() const { return sql_; }

private:
    MdbSQL* sql_;
};

MdbColumn* tableColumn(MdbTableDef* Table, const char* Name)
{
    if (!Table || !Table->columns)
        return nullptr;
    for (guint i = 0; i < Table->columns->len; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(Table->columns, i));
        if (col && g_ascii_strcasecmp(col->name, Name) == 0)
            return col;
    }
    return nullptr;
}

OleVariant valueOf(const MdbSQL* Sql, const MdbColumn* Col, const char* Text)
{
    const QString text = QString::fromUtf8(Text);
    if (!Col)
        return text;
    switch (Col->col_type) {
    case MDB_BOOL: return OleVariant(text != u"0" && !text.isEmpty());
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_MONEY:
    case MDB_NUMERIC: {
        bool ok = false;
        const double v = QLocale::c().toDouble(text, &ok);
        return ok ? OleVariant(v) : OleVariant(text);
    }
    case MDB_DATETIME: {
        const MdbHandle* mdb = Sql->mdb;
        if (Col->cur_value_len == 8 && Col->cur_value_start >= 0 &&
            size_t(Col->cur_value_start) + 8 <= sizeof(mdb->pg_buf)) {
            const double days = qFromLittleEndian<double>(mdb->pg_buf + Col->cur_value_start);
            if (std::isfinite(days))
                return OleVariant::Date(days);
        }
        return text;
    }
    default: return text;
    }
}

} // namespace

void CheckMdbDatabase(const QString& Path) { SqlSession session(Path); }

MdbResult RunMdbQuery(const QString& Path, const QString& Sql)
{
    SqlSession session(Path);
    MdbSQL* sql = session.get();
    const QByteArray text = Sql.toUtf8();
    if (!mdb_sql_run_query(sql, text.constData()) || sql->error_msg[0])
        ThrowFileError(Path, QStringLiteral("the query \"%1\" failed: %2").arg(Sql, QString::fromUtf8(sql->error_msg)));
    MdbResult result;
    std::vector<MdbColumn*> columns;
    for (unsigned i = 0; i < sql->num_columns; ++i) {
        const auto* c = static_cast<MdbSQLColumn*>(g_ptr_array_index(sql->columns, i));
        result.Names << QString::fromUtf8(c->name);
        columns.push_back(tableColumn(sql->cur_table, c->name));
    }
    if (!sql->cur_table)
        return result;
    while (mdb_sql_fetch_row(sql, sql->cur_table)) {
        std::vector<MdbField> row;
        for (unsigned i = 0; i < sql->num_columns; ++i) {
            const char* bound = static_cast<const char*>(g_ptr_array_index(sql->bound_values, i));
            MdbField field;
            if (bound && *bound) {
                field.Value = valueOf(sql, columns[i], bound);
                field.ActualSize = int(std::strlen(bound));
            }
            row.push_back(std::move(field));
        }
        result.Rows.push_back(std::move(row));
    }
    return result;
}

} // namespace platform::office
