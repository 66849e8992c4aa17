/*
 * Runs SQL against an Access file through libmdbsql and copies the outcome into Qt strings and
 * OleVariants. Each call opens a session of its own, which frees the library's state on return or
 * when an exception leaves. Opening also walks the catalog's property blocks; this has to come
 * before a query, because libmdb follows the lengths in those blocks when it reads the catalog.
 * Rows are then fetched one at a time and converted while the fetched page is still in the
 * handle's buffer, since dates are read from there.
 */
#include "platform/office/MdbDatabase.h"

#include "platform/office/FileError.h"
#include "platform/office/OleValueText.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QtEndian>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

extern "C" {
#include <mdbsql.h>
}

namespace platform::office {

namespace {

// unique_ptr skips its deleter for a null pointer, so a failed mdb_sql_init needs no case here.
struct SqlDeleter {
    void operator()(MdbSQL* Sql) const
    {
        mdb_sql_reset(Sql);
        mdb_sql_exit(Sql);
    }
};

struct TableDeleter {
    void operator()(MdbTableDef* Table) const { mdb_free_tabledef(Table); }
};

// Reads 2 bytes when Bytes is 2 and 4 otherwise, low byte first: 34 12 gives 0x1234. The caller
// must have checked the bounds.
quint32 propertyInt(QByteArrayView Block, qsizetype At, int Bytes)
{
    return Bytes == 2 ? qFromLittleEndian<quint16>(Block.data() + At) : qFromLittleEndian<quint32>(Block.data() + At);
}

// A block of property names: each a 2-byte length and the name.
bool propertyNamesAreSound(QByteArrayView Names, int& Count)
{
    Count = 0;
    for (qsizetype at = 0; at < Names.size(); ++Count) {
        if (at + 2 > Names.size())
            return false;
        // The step is at least 2 even for an empty name, so the loop ends. Names of 2 and 1 bytes
        // move at from 0 to 4 to 7, giving a Count of 2.
        at += 2 + qsizetype(propertyInt(Names, at, 2));
        if (at > Names.size())
            return false;
    }
    return true;
}

// A block of one object's values: a 6-byte head with the object's name, then
// records of a 2-byte length, a type, a name index, a 2-byte size and the
// value. libmdb stops at a name index or size it cannot use, and else steps
// on by the record's length.
bool propertyValuesAreSound(QByteArrayView Values, int NameCount)
{
    if (Values.size() < 6)
        return false;
    // The name's length stands at offset 4 and the name at 6, so a 5-byte name puts the first
    // record at 11.
    qsizetype at = 6 + qsizetype(propertyInt(Values, 4, 2));
    if (at > Values.size())
        return false;
    while (at < Values.size()) {
        if (at + 8 > Values.size())
            return false;
        if (int(propertyInt(Values, at + 4, 2)) >= NameCount ||
            at + 8 + qsizetype(propertyInt(Values, at + 6, 2)) > Values.size())
            return true;
        const qsizetype length = propertyInt(Values, at, 2);
        // A zero length would leave at in place and repeat this record forever.
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

// Reads the property block of every catalog object as libmdb will when it
// reads the catalog, refusing the file if one would keep libmdb walking
// forever or reading past the block.
void checkCatalogProperties(const QString& Path, MdbHandle* Mdb)
{
    // The catalog has not been read yet, so the entry for its own table is filled in by hand; its
    // definition is on page 2.
    MdbCatalogEntry objects{};
    objects.mdb = Mdb;
    objects.object_type = MDB_TABLE;
    objects.table_pg = 2;
    std::strcpy(objects.object_name, "MSysObjects");
    const std::unique_ptr<MdbTableDef, TableDeleter> table(mdb_read_table(&objects));
    // a catalog libmdb cannot read is reported when the query reads it
    if (!table)
        return;
    mdb_read_columns(table.get());
    // Each fetch writes to this buffer and to length, so both must outlive the loop.
    std::vector<char> bound(std::max<size_t>(Mdb->bind_size, MDB_BIND_SIZE));
    int length = 0;
    char name[] = "LvProp";
    const int column = mdb_bind_column_by_name(table.get(), name, bound.data(), &length);
    if (column < 1)
        return;
    // The bind call numbers columns from 1, the array from 0.
    auto* properties = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, guint(column - 1)));
    mdb_rewind_table(table.get());
    while (mdb_fetch_row(table.get())) {
        if (!length)
            continue;
        size_t size = 0;
        void* block = mdb_ole_read_full(Mdb, properties, &size);
        const bool sound = !block || MdbPropertiesAreSound(QByteArrayView(static_cast<const char*>(block), qsizetype(size)));
        // Freed before the throw below, which would otherwise leak the block.
        g_free(block);
        if (!sound)
            ThrowFileError(Path, QStringLiteral("the database's catalog is damaged"));
    }
}

// libmdbsql's state for one query, ended on every path.
class SqlSession {
public:
    // sql_ is built first, so a throw from a later step still frees it. The catalog check comes
    // last because it needs the open handle.
    explicit SqlSession(const QString& Path) : sql_(mdb_sql_init())
    {
        if (!QFileInfo(Path).isFile())
            ThrowFileError(Path, QStringLiteral("the database file does not exist"));
        QByteArray name = QFile::encodeName(Path);
        if (!sql_ || !mdb_sql_open(sql_.get(), name.data()))
            ThrowFileError(Path, QStringLiteral("not an Access database"));
        checkCatalogProperties(Path, sql_->mdb);
    }
    MdbSQL* get() const { return sql_.get(); }

private:
    std::unique_ptr<MdbSQL, SqlDeleter> sql_;
};

// The first case-blind match wins. Null, for a missing table or an unmatched name, makes valueOf
// return plain text.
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

// Must run before the next fetch: a date is read from the page buffer, not from Text.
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
        // Parsed with "." whatever the user's locale; what does not parse is kept as text.
        const double v = QLocale::c().toDouble(text, &ok);
        return ok ? OleVariant(v) : OleVariant(text);
    }
    case MDB_DATETIME: {
        const MdbHandle* mdb = Sql->mdb;
        // The stored value is an 8-byte double counting days, so 1.5 is noon on 1899-12-31. A
        // value of another size, outside the page or not finite falls back to libmdb's text.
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

bool MdbPropertiesAreSound(QByteArrayView Block)
{
    // libmdb does not walk a block of another kind
    if (Block.size() < 4 || (std::memcmp(Block.data(), "KKD", 4) != 0 && std::memcmp(Block.data(), "MR2", 4) != 0))
        return true;
    // -1 means no name list has been met yet; value records before one are stepped over, as there
    // is no count to check their indexes against.
    int nameCount = -1;
    for (qsizetype at = 4; at < Block.size();) {
        if (at + 6 > Block.size())
            return false;
        const qsizetype length = propertyInt(Block, at, 4);
        // The length includes the record's own 6-byte head: 13 leaves 7 bytes of contents. Below 6
        // the contents would have a negative size, and 0 would not move on.
        if (length < 6 || length > Block.size() - at)
            return false;
        const int kind = int(propertyInt(Block, at + 4, 2));
        const QByteArrayView contents = Block.sliced(at + 6, length - 6);
        if (kind == 0x80 && !propertyNamesAreSound(contents, nameCount))
            return false;
        if (kind <= 2 && nameCount >= 0 && !propertyValuesAreSound(contents, nameCount))
            return false;
        at += length;
    }
    return true;
}

void CheckMdbDatabase(const QString& Path) { SqlSession session(Path); }

MdbResult RunMdbQuery(const QString& Path, const QString& Sql)
{
    SqlSession session(Path);
    MdbSQL* sql = session.get();
    const QByteArray text = Sql.toUtf8();
    // An error message counts as failure even when the call itself returns a result.
    if (!mdb_sql_run_query(sql, text.constData()) || sql->error_msg[0])
        ThrowFileError(Path, QStringLiteral("the query \"%1\" failed: %2").arg(Sql, QString::fromUtf8(sql->error_msg)));
    MdbResult result;
    std::vector<MdbColumn*> columns;
    for (unsigned i = 0; i < sql->num_columns; ++i) {
        const auto* c = static_cast<MdbSQLColumn*>(g_ptr_array_index(sql->columns, i));
        result.Names << QString::fromUtf8(c->name);
        // Kept in step with Names, so index i means the same column in both. The pointers belong
        // to the session's table and must not leave this function.
        columns.push_back(tableColumn(sql->cur_table, c->name));
    }
    if (!sql->cur_table)
        return result;
    while (mdb_sql_fetch_row(sql, sql->cur_table)) {
        std::vector<MdbField> row;
        for (unsigned i = 0; i < sql->num_columns; ++i) {
            const char* bound = static_cast<const char*>(g_ptr_array_index(sql->bound_values, i));
            MdbField field;
            // A null or empty text leaves the field empty with size 0, so an empty string reads
            // the same as NULL.
            if (bound && *bound) {
                field.Value = valueOf(sql, columns[i], bound);
                // Counts the bytes of libmdb's UTF-8 text, not characters: "é" is 2.
                field.ActualSize = int(std::strlen(bound));
            }
            row.push_back(std::move(field));
        }
        result.Rows.push_back(std::move(row));
    }
    return result;
}

} // namespace platform::office
