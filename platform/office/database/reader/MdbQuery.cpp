#include "platform/office/database/reader/MdbQuery.h"

#include "platform/office/database/MdbAnswerFormat.h"
#include "platform/office/database/reader/MdbCondition.h"
#include "platform/office/database/reader/MdbQueryDiagnosis.h"
#include "platform/office/database/reader/MdbTextUnits.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

extern "C" {
#include <mdbsql.h>
}

namespace platform::office {

namespace {

using mdbanswer::ColumnKind;
using mdbanswer::Status;

// A failure that ends the reading with an answer of this status.
struct ReadFailure {
    Status status;
    std::string detail;
};

class AnswerWriter {
public:
    explicit AnswerWriter(Status S)
    {
        bytes_.append(mdbanswer::Magic, sizeof mdbanswer::Magic);
        byte(mdbanswer::Version);
        byte(std::uint8_t(S));
    }
    void byte(std::uint8_t B) { bytes_.push_back(char(B)); }
    void number(std::uint32_t N)
    {
        for (int i = 0; i < 4; ++i)
            byte(std::uint8_t(N >> (8 * i)));
    }
    void text(std::string_view T)
    {
        number(std::uint32_t(T.size()));
        bytes_.append(T);
    }
    void raw(const unsigned char* Bytes, size_t Size) { bytes_.append(reinterpret_cast<const char*>(Bytes), Size); }
    std::string take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

std::string failureAnswer(const ReadFailure& F)
{
    AnswerWriter answer(F.status);
    answer.text(std::string_view(F.detail).substr(0, mdbanswer::MaxDetail));
    return answer.take();
}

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

std::uint32_t propertyInt(std::string_view Block, size_t At, int Bytes)
{
    std::uint32_t value = 0;
    for (int i = Bytes - 1; i >= 0; --i)
        value = value << 8 | std::uint8_t(Block[At + size_t(i)]);
    return value;
}

// A block of property names: each a 2-byte length and the name.
bool propertyNamesAreSound(std::string_view Names, int& Count)
{
    Count = 0;
    for (size_t at = 0; at < Names.size(); ++Count) {
        if (at + 2 > Names.size())
            return false;
        at += 2 + propertyInt(Names, at, 2);
        if (at > Names.size())
            return false;
    }
    return true;
}

// A block of one object's values: a 6-byte head with the object's name, then
// records of a 2-byte length, a type, a name index, a 2-byte size and the
// value. libmdb stops at a name index or size it cannot use, and else steps
// on by the record's length.
bool propertyValuesAreSound(std::string_view Values, int NameCount)
{
    if (Values.size() < 6)
        return false;
    size_t at = 6 + propertyInt(Values, 4, 2);
    if (at > Values.size())
        return false;
    while (at < Values.size()) {
        if (at + 8 > Values.size())
            return false;
        if (int(propertyInt(Values, at + 4, 2)) >= NameCount || at + 8 + propertyInt(Values, at + 6, 2) > Values.size())
            return true;
        const size_t length = propertyInt(Values, at, 2);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

// Reads the property block of every catalog object as libmdb will when it
// reads the catalog, refusing the file if one would keep libmdb walking
// forever or reading past the block.
void checkCatalogProperties(MdbHandle* Mdb)
{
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
    std::vector<char> bound(std::max<size_t>(Mdb->bind_size, MDB_BIND_SIZE));
    int length = 0;
    char name[] = "LvProp";
    const int column = mdb_bind_column_by_name(table.get(), name, bound.data(), &length);
    if (column < 1)
        return;
    auto* properties = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, guint(column - 1)));
    mdb_rewind_table(table.get());
    while (mdb_fetch_row(table.get())) {
        if (!length)
            continue;
        size_t size = 0;
        void* block = mdb_ole_read_full(Mdb, properties, &size);
        const bool sound = !block || MdbPropertiesAreSound(std::string_view(static_cast<const char*>(block), size));
        g_free(block);
        if (!sound)
            throw ReadFailure{Status::CatalogDamaged, {}};
    }
}

// A database file is whole pages; a file cut short of its last page loses
// pages that libmdb would silently read as missing.
void checkWholePages(const char* Path, MdbHandle* Mdb)
{
    struct stat info {};
    if (::stat(Path, &info) != 0 || Mdb->fmt->pg_size <= 0 || info.st_size % Mdb->fmt->pg_size != 0)
        throw ReadFailure{Status::Damaged, {}};
}

// Every data page the queried table's usage map names must lie in the file:
// libmdb ends a table quietly at a page it cannot read.
void checkTablePages(const char* Path, MdbTableDef* Table)
{
    struct stat info {};
    MdbHandle* mdb = Table->entry->mdb;
    if (!Table->usage_map || ::stat(Path, &info) != 0)
        return;
    const auto pages = std::uint64_t(info.st_size) / std::uint64_t(mdb->fmt->pg_size);
    guint32 page = 0;
    for (std::uint64_t steps = 0; steps <= pages; ++steps) {
        const guint32 next = mdb_map_find_next(mdb, Table->usage_map, guint(Table->map_sz), page);
        if (next == guint32(-1) || next <= page)
            return;
        if (next >= pages)
            throw ReadFailure{Status::Damaged, {}};
        page = next;
    }
}

// Texts of the later formats are UTF-16: libmdb converts them as UCS-2, which
// turns every character outside the basic plane into "??". Its converters
// are replaced by UTF-16 ones, so that such a character comes whole.
void decodeWholeUtf16(MdbHandle* Mdb)
{
    if (IS_JET3(Mdb))
        return;
    const iconv_t in = iconv_open("UTF-8", "UTF-16LE");
    const iconv_t out = iconv_open("UTF-16LE", "UTF-8");
    if (in == iconv_t(-1) || out == iconv_t(-1)) {
        if (in != iconv_t(-1))
            iconv_close(in);
        if (out != iconv_t(-1))
            iconv_close(out);
        return;
    }
    iconv_close(Mdb->iconv_in);
    iconv_close(Mdb->iconv_out);
    Mdb->iconv_in = in;
    Mdb->iconv_out = out;
}

// libmdbsql's state for one query, ended on every path.
class SqlSession {
public:
    SqlSession(const char* Path, const std::function<bool()>& DamageReported) : sql_(mdb_sql_init())
    {
        std::string name(Path);
        if (!sql_ || !mdb_sql_open(sql_.get(), name.data()))
            throw ReadFailure{DamageReported() ? Status::Damaged : Status::NoDatabase, {}};
        // long memo fields come whole up to the limit; a longer one is refused, never cut
        mdb_set_bind_size(sql_->mdb, MdbFieldBufferBytes);
        decodeWholeUtf16(sql_->mdb);
        checkWholePages(Path, sql_->mdb);
        checkCatalogProperties(sql_->mdb);
    }
    MdbSQL* get() const { return sql_.get(); }

private:
    std::unique_ptr<MdbSQL, SqlDeleter> sql_;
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

ColumnKind kindOf(const MdbColumn* Col)
{
    if (!Col)
        return ColumnKind::Text;
    switch (Col->col_type) {
    case MDB_BOOL: return ColumnKind::Boolean;
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_MONEY:
    case MDB_NUMERIC: return ColumnKind::Number;
    case MDB_DATETIME: return ColumnKind::DateTime;
    default: return ColumnKind::Text;
    }
}

// A field as libmdbsql bound it; a date also carries its stored value, so
// that dates before 1900 and in year 9999 survive libmdb's text form.
void writeField(AnswerWriter& Answer, const MdbSQL* Sql, const MdbColumn* Col, const char* Bound)
{
    if (!Bound || !*Bound) {
        Answer.byte(mdbanswer::FieldEmpty);
        return;
    }
    const MdbHandle* mdb = Sql->mdb;
    const bool stored = kindOf(Col) == ColumnKind::DateTime && Col->cur_value_len == 8 && Col->cur_value_start >= 0 &&
                        size_t(Col->cur_value_start) + 8 <= sizeof(mdb->pg_buf);
    Answer.byte(stored ? mdbanswer::FieldDate : mdbanswer::FieldText);
    Answer.text(Bound);
    if (stored)
        Answer.raw(reinterpret_cast<const unsigned char*>(mdb->pg_buf) + Col->cur_value_start, 8);
}

// A bound field longer than the limit may have been cut by libmdb.
void checkFieldLength(const char* Bound, const char* Column, std::uint32_t Record)
{
    if (Bound && std::strlen(Bound) > MdbMaxFieldBytes)
        throw ReadFailure{Status::FieldTooLong, "the field " + std::string(Column) + " of record " + std::to_string(Record + 1) +
                                                     " is longer than " + std::to_string(MdbMaxFieldBytes) + " bytes"};
}

// Whether the row libmdb fetched last is selected by the condition.
bool selectsFetchedRow(const MdbRowCondition& Condition)
{
    try {
        return Condition.selectsFetchedRow();
    } catch (const MdbConditionDamage&) {
        throw ReadFailure{Status::Damaged, {}};
    } catch (const MdbConditionRefused& refused) {
        throw ReadFailure{Status::QueryFailed, "the condition \"" + refused.condition + "\" cannot be evaluated: " + refused.reason};
    }
}

void writeRecord(AnswerWriter& Answer, MdbSQL* Sql, const std::vector<MdbColumn*>& Columns, std::uint32_t Records)
{
    Answer.byte(mdbanswer::RecordTag);
    for (unsigned i = 0; i < Sql->num_columns; ++i) {
        const auto* bound = static_cast<const char*>(g_ptr_array_index(Sql->bound_values, i));
        checkFieldLength(bound, static_cast<MdbSQLColumn*>(g_ptr_array_index(Sql->columns, i))->name, Records);
        if (const MdbColumn* col = Columns[i])
            MdbCheckWholeCharacters(Sql->mdb, *col, col->cur_value_start, col->cur_value_len, bound);
        writeField(Answer, Sql, Columns[i], bound);
    }
}

void writeRecords(AnswerWriter& Answer, MdbSQL* Sql, const std::vector<MdbColumn*>& Columns, std::uint32_t& Records)
{
    MdbTableDef* table = Sql->cur_table;
    std::unique_ptr<MdbRowCondition> condition;
    try {
        condition = std::make_unique<MdbRowCondition>(table);
    } catch (const MdbConditionRefused& refused) {
        const std::string named = refused.condition.empty() ? std::string() : " \"" + refused.condition + "\"";
        throw ReadFailure{Status::QueryFailed, "the condition" + named + " cannot be evaluated: " + refused.reason};
    }
    // libmdbsql counts a TOP limit before the condition selects; it is counted here after it
    const int limit = Sql->limit;
    Sql->limit = -1;
    std::uint64_t fetched = 0;
    while ((limit < 0 || Records < std::uint32_t(limit)) && mdb_sql_fetch_row(Sql, table)) {
        ++fetched;
        try {
            if (!selectsFetchedRow(*condition))
                continue;
            writeRecord(Answer, Sql, Columns, Records);
        } catch (const MdbHalfCharacter& half) {
            throw ReadFailure{Status::FieldUndecodable, MdbHalfCharacterMessage(half, fetched)};
        }
        ++Records;
    }
}

// The names of the columns of the database's table Name, none when it has
// no such table.
std::optional<std::vector<std::string>> columnNamesOf(MdbHandle* Mdb, const std::string& Name)
{
    std::string name = Name;
    const std::unique_ptr<MdbTableDef, TableDeleter> table(Mdb ? mdb_read_table_by_name(Mdb, name.data(), MDB_TABLE) : nullptr);
    if (!table || !mdb_read_columns(table.get()))
        return std::nullopt;
    std::vector<std::string> names;
    for (guint i = 0; i < table->columns->len; ++i)
        if (const auto* col = static_cast<const MdbColumn*>(g_ptr_array_index(table->columns, i)))
            names.emplace_back(col->name);
    return names;
}

std::string runQuery(const char* Path, const char* Sql, const std::function<bool()>& DamageReported)
{
    SqlSession session(Path, DamageReported);
    MdbSQL* sql = session.get();
    const bool ran = mdb_sql_run_query(sql, Sql) && !sql->error_msg[0];
    if (DamageReported())
        throw ReadFailure{Status::Damaged, {}};
    if (!ran) {
        // libmdbsql's "Got no result for '…' command" names no reason, and
        // quotes the query as handed on (its whole numbers as decimals),
        // not as the user wrote it
        const std::string said = sql->error_msg;
        if (said.rfind("Got no result", 0) != 0)
            throw ReadFailure{Status::QueryFailed, said};
        const std::string reason = MdbUnrunQueryReason(Sql, [&](const std::string& Name) { return columnNamesOf(sql->mdb, Name); });
        throw ReadFailure{Status::QueryFailed, reason.empty() ? "the database reader does not understand it" : reason};
    }
    AnswerWriter answer(Status::Rows);
    std::vector<MdbColumn*> columns;
    answer.number(sql->num_columns);
    for (unsigned i = 0; i < sql->num_columns; ++i) {
        const auto* c = static_cast<MdbSQLColumn*>(g_ptr_array_index(sql->columns, i));
        columns.push_back(tableColumn(sql->cur_table, c->name));
        answer.byte(std::uint8_t(kindOf(columns.back())));
        answer.text(c->name);
    }
    std::uint32_t records = 0;
    if (sql->cur_table) {
        checkTablePages(Path, sql->cur_table);
        writeRecords(answer, sql, columns, records);
    }
    if (DamageReported())
        throw ReadFailure{Status::Damaged, {}};
    answer.byte(mdbanswer::EndTag);
    answer.number(records);
    return answer.take();
}

} // namespace

std::string ReadMdbDatabase(const char* Path, const char* Sql, const std::function<bool()>& DamageReported)
{
    try {
        return runQuery(Path, Sql, DamageReported);
    } catch (const ReadFailure& failure) {
        return failureAnswer(failure);
    }
}

bool MdbPropertiesAreSound(std::string_view Block)
{
    // libmdb does not walk a block of another kind
    if (Block.size() < 4 || (Block.substr(0, 4) != std::string_view("KKD", 4) && Block.substr(0, 4) != std::string_view("MR2", 4)))
        return true;
    int nameCount = -1;
    for (size_t at = 4; at < Block.size();) {
        if (at + 6 > Block.size())
            return false;
        const size_t length = propertyInt(Block, at, 4);
        if (length < 6 || length > Block.size() - at)
            return false;
        const int kind = int(propertyInt(Block, at + 4, 2));
        const std::string_view contents = Block.substr(at + 6, length - 6);
        if (kind == 0x80 && !propertyNamesAreSound(contents, nameCount))
            return false;
        if (kind <= 2 && nameCount >= 0 && !propertyValuesAreSound(contents, nameCount))
            return false;
        at += length;
    }
    return true;
}

bool MdbMessageTellsDamage(std::string_view Line)
{
    static constexpr std::array<std::string_view, 9> signs = {
        "nvalid",          "Unable to read", "Unable to seek", "Unable to find page", "reading page",
        "incorrect memo length", "doesn't match", "is not a valid", "Out of memory while reading",
    };
    return std::any_of(signs.begin(), signs.end(), [Line](std::string_view Sign) { return Line.find(Sign) != std::string_view::npos; });
}

} // namespace platform::office
