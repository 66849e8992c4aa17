/*
 * Decides for the row libmdb fetched last whether it meets the query's condition, doing the
 * comparing here instead of in libmdb. The constructor compiles libmdbsql's parsed tree into
 * nodes, converting constants once and throwing MdbConditionRefused for what cannot be compared,
 * then takes the tree off the table; the destructor puts it back. After each fetch,
 * selectsFetchedRow cracks the row again and walks the nodes in three-valued logic. Fields are
 * read straight from libmdb's page buffer, so the answer must be taken before the next fetch, and
 * a field that does not fit raises MdbConditionDamage.
 */
#include "platform/office/database/reader/MdbCondition.h"
#include "platform/office/database/reader/MdbLike.h"
#include "platform/office/database/reader/MdbTextUnits.h"

#include <charconv>
#include <system_error>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::office {

namespace {

// The logic of SQL with NULL: comparing a NULL field gives Unknown, and NOT leaves Unknown as it
// is. So neither a = 1 nor NOT a = 1 selects a row whose a is NULL.
enum class Truth { False, True, Unknown };

Truth truthOf(bool Value) { return Value ? Truth::True : Truth::False; }

// libmdb's row offsets carry flags in their top bits.
constexpr int RowOffsetMask = 0x1fff;

// How a column's fields are compared.
enum class Domain { Number, Date, Text, Boolean, Other };

// A type not listed falls to Other, whose fields can still be tested with IS NULL and IS NOT NULL
// but not compared with a value.
Domain domainOf(int ColumnType)
{
    switch (ColumnType) {
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_MONEY:
    case MDB_NUMERIC: return Domain::Number;
    case MDB_DATETIME: return Domain::Date;
    case MDB_TEXT:
    case MDB_MEMO: return Domain::Text;
    case MDB_BOOL: return Domain::Boolean;
    default: return Domain::Other;
    }
}

std::string operatorText(int Op)
{
    switch (Op) {
    case MDB_EQUAL: return "=";
    case MDB_GT: return ">";
    case MDB_LT: return "<";
    case MDB_GTEQ: return ">=";
    case MDB_LTEQ: return "<=";
    case MDB_NEQ: return "<>";
    case MDB_LIKE: return "LIKE";
    case MDB_ILIKE: return "ILIKE";
    case MDB_ISNULL: return "IS NULL";
    case MDB_NOTNULL: return "IS NOT NULL";
    default: return "?";
    }
}

// The constant as it appears in a refusal's message. val_type says which member of the node's
// value is set, so it must be looked at before any of them is read.
std::string constantText(const MdbSargNode& Node)
{
    switch (Node.val_type) {
    case MDB_INT: return std::to_string(Node.value.i);
    case MDB_DOUBLE: {
        // the shortest text of the number, as the user wrote it (0.1, 0 for 0.0)
        char text[512];
        // Fixed notation writes no exponent; the largest double takes 309 digits, so the buffer
        // has room for it.
        const auto written = std::to_chars(text, text + sizeof text, Node.value.d, std::chars_format::fixed);
        if (written.ec == std::errc())
            return std::string(text, written.ptr);
        std::snprintf(text, sizeof text, "%.17g", Node.value.d);
        return text;
    }
    // strnlen stops at the array's end even if the text fills it without a terminator.
    default: return "'" + std::string(Node.value.s, strnlen(Node.value.s, sizeof Node.value.s)) + "'";
    }
}

// The column a comparison names: libmdbsql keeps the name as written until
// it finds the table's column of that name.
std::string columnText(const MdbSargNode& Node)
{
    if (Node.col)
        return Node.col->name;
    return Node.parent ? static_cast<const char*>(Node.parent) : "?";
}

std::string conditionText(const MdbSargNode& Node)
{
    const std::string column = columnText(Node);
    // The NULL tests carry no constant, so constantText must not be asked for one.
    if (Node.op == MDB_ISNULL || Node.op == MDB_NOTNULL)
        return column + " " + operatorText(Node.op);
    return column + " " + operatorText(Node.op) + " " + constantText(Node);
}

// Days from 1970-01-01 of a date of the proleptic Gregorian calendar.
long long civilDays(long long Year, unsigned Month, unsigned Day)
{
    // January and February count as the last months of the year before, so that a leap day falls
    // at the end of a year and shifts no later month.
    Year -= Month <= 2;
    // Division truncates toward zero; taking off 399 first makes it round down for negative years,
    // which keeps yearOfEra within 0 to 399.
    const long long era = (Year >= 0 ? Year : Year - 399) / 400;
    const auto yearOfEra = unsigned(Year - era * 400);
    // From March on, months run in groups of five with 153 days. For 1899-12-30 December is month
    // 9: (153 * 9 + 2) / 5 + 29 = 304. With era 4 and year 299 of it, the result is -25569.
    const unsigned dayOfYear = (153 * (Month + (Month > 2 ? -3 : 9)) + 2) / 5 + Day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + (long long)dayOfEra - 719468;
}

// A stored date (days from 1899-12-30, the time as the fraction's size even
// before that day) as days on one straight line.
double linearDays(double Stored)
{
    // Stored -1.25 is 06:00 on 1899-12-29 and -1.75 is 18:00 that day, so the raw numbers sort
    // backwards. Here they become -0.75 and -0.25, in the order of time.
    const double whole = std::trunc(Stored);
    return whole + std::fabs(Stored - whole);
}

// A date written "YYYY-MM-DD", optionally followed by " HH:MM" or
// " HH:MM:SS" (or "T" for the space), as linear days from 1899-12-30.
std::optional<double> dateConstant(const char* Text)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, used = 0;
    // The widths in the format are maxima, so the count of characters used is checked too:
    // 2024-1-5 uses 8 instead of 10 and is refused.
    if (std::sscanf(Text, "%4d-%2d-%2d%n", &year, &month, &day, &used) != 3 || used != 10)
        return std::nullopt;
    const char* rest = Text + used;
    if (*rest == ' ' || *rest == 'T') {
        int more = 0;
        // Hours and minutes need their two digits each: 9:30 uses 4 characters instead of 5 and is
        // refused.
        if (std::sscanf(rest + 1, "%2d:%2d%n", &hour, &minute, &more) != 2 || more != 5)
            return std::nullopt;
        rest += 1 + more;
        if (*rest == ':') {
            if (std::sscanf(rest + 1, "%2d%n", &second, &more) != 1 || more != 2)
                return std::nullopt;
            rest += 1 + more;
        }
    }
    // Anything left over after the last part read refuses the whole text, so a date is never taken
    // from the front of a longer text.
    if (*rest || month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    static constexpr int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The table gives February 29 days, so the 29th needs the leap year test as well: 1900-02-29
    // is refused, 2000-02-29 is taken.
    if (day > monthDays[month - 1] || (month == 2 && day == 29 && !leap))
        return std::nullopt;
    // The time is added even before 1899-12-30, which gives the same scale as linearDays.
    // '1900-01-01 12:00' is -25567 + 25569 + 0.5 = 2.5, and '1899-12-29 06:00' is -0.75.
    const long long days = civilDays(year, unsigned(month), unsigned(day)) - civilDays(1899, 12, 30);
    return double(days) + (hour * 3600 + minute * 60 + second) / 86400.0;
}

std::optional<double> numberConstant(const MdbSargNode& Node)
{
    if (Node.val_type == MDB_INT)
        return double(Node.value.i);
    if (Node.val_type == MDB_DOUBLE)
        return Node.value.d;
    const char* text = Node.value.s;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // The number must take up the whole text: an empty text leaves end at its start and "12a"
    // leaves a rest. Infinity and NaN are turned away too.
    if (end == text || *end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool isComparison(int Op)
{
    return Op == MDB_EQUAL || Op == MDB_GT || Op == MDB_LT || Op == MDB_GTEQ || Op == MDB_LTEQ || Op == MDB_NEQ;
}

// Serves numbers and texts alike: textTest passes the outcome of its key comparison as Field and 0
// as Constant. An operator outside these six gives false, so callers must have dealt with LIKE and
// the NULL tests before.
template <typename T> bool compare(int Op, const T& Field, const T& Constant)
{
    switch (Op) {
    case MDB_EQUAL: return Field == Constant;
    case MDB_GT: return Field > Constant;
    case MDB_LT: return Field < Constant;
    case MDB_GTEQ: return Field >= Constant;
    case MDB_LTEQ: return Field <= Constant;
    case MDB_NEQ: return Field != Constant;
    default: return false;
    }
}

// GLib's strings must go back through g_free, which the default deleter of unique_ptr would not
// call.
struct GFreed {
    void operator()(char* Text) const { g_free(Text); }
};

// A text as the database sorts it: letters without regard to case, and a
// letter with an accent beside the letter without (Ö with O, before P). The
// first key holds the letters alone, the second the accents too, so that
// texts equal in their letters are ordered, and equal only when their
// accents are.
struct SortKey {
    std::u32string letters;
    std::u32string accented;
};

// Case folding comes first, then NFD splits an accented letter into the letter and its marks. "Ö"
// becomes o and U+0308: letters holds just the o, accented holds both.
SortKey sortKeyOf(const char* Utf8)
{
    const std::unique_ptr<char, GFreed> folded(g_utf8_casefold(Utf8, -1));
    const std::unique_ptr<char, GFreed> decomposed(g_utf8_normalize(folded.get(), -1, G_NORMALIZE_NFD));
    SortKey key;
    // g_utf8_normalize gives null for text that is not valid UTF-8; the key then stays empty.
    for (const char* at = decomposed.get(); at && *at; at = g_utf8_next_char(at)) {
        const gunichar c = g_utf8_get_char(at);
        key.accented.push_back(char32_t(c));
        const GUnicodeType kind = g_unichar_type(c);
        if (kind != G_UNICODE_NON_SPACING_MARK && kind != G_UNICODE_SPACING_MARK && kind != G_UNICODE_ENCLOSING_MARK)
            key.letters.push_back(char32_t(c));
    }
    return key;
}

// Negative, zero or positive, like strcmp. "Öl" and "ol" have equal letters, so the accents decide
// and "Öl" comes after "ol", while both stay before "P".
int compareAsDatabase(const char* Field, const char* Constant)
{
    const SortKey a = sortKeyOf(Field);
    const SortKey b = sortKeyOf(Constant);
    if (const int letters = a.letters.compare(b.letters); letters != 0)
        return letters;
    return a.accented.compare(b.accented);
}

} // namespace

// One step of the compiled condition; op tells which members count. AND and OR use both children,
// NOT just left. A leaf uses column and domain, with the constant in text for a text column and in
// number for the others.
struct MdbRowCondition::Node {
    int op = 0;
    int column = -1; // index in the table's columns
    Domain domain = Domain::Other;
    // A number as it is, a date as linear days, Yes/No as -1 or 0, or for a constant node its
    // outcome as 1 or 0.
    double number = 0;
    std::string text;
    bool constant = false; // a condition without a column, decided when parsed
    std::unique_ptr<Node> left;
    std::unique_ptr<Node> right;
};

namespace {

using Node = MdbRowCondition::Node;

// Finds the column by its address, not its name. The index is later matched against the colnum of
// the cracked fields.
int columnIndex(MdbTableDef* Table, const MdbColumn* Col)
{
    for (guint i = 0; Table->columns && i < Table->columns->len; ++i)
        if (g_ptr_array_index(Table->columns, i) == Col)
            return int(i);
    return -1;
}

[[noreturn]] void refuse(const MdbSargNode& Parsed, std::string Reason) { throw MdbConditionRefused{conditionText(Parsed), std::move(Reason)}; }

// Checks operator and constant against the column's domain, which must be set already, and stores
// the constant converted. It returns with the constant in place or throws, so a type mismatch is
// reported before the first row is tested.
void compileComparison(const MdbSargNode& Parsed, Node& Out)
{
    switch (Out.domain) {
    case Domain::Number: {
        if (!isComparison(Parsed.op))
            refuse(Parsed, "a number column is compared with =, <>, <, >, <= or >=");
        // the database refuses a text compared with a number (a type mismatch)
        const std::optional<double> value = Parsed.val_type == MDB_TEXT ? std::nullopt : numberConstant(Parsed);
        if (!value)
            refuse(Parsed, Parsed.val_type == MDB_TEXT ? "the column holds numbers and the value is a text in quotes (a type mismatch)"
                                                       : "the column holds numbers and the value is no number");
        Out.number = *value;
        return;
    }
    case Domain::Date: {
        if (!isComparison(Parsed.op))
            refuse(Parsed, "a date column is compared with =, <>, <, >, <= or >=");
        // A date column takes its constant from a quoted text alone; a bare number is refused, not
        // read as a count of days.
        const std::optional<double> value = Parsed.val_type == MDB_TEXT ? dateConstant(Parsed.value.s) : std::nullopt;
        if (!value)
            refuse(Parsed, "a date is written in quotes as 'YYYY-MM-DD' or 'YYYY-MM-DD HH:MM:SS'");
        Out.number = *value;
        return;
    }
    case Domain::Text:
        if (Parsed.val_type != MDB_TEXT)
            refuse(Parsed, "the column holds texts and the value is no text in quotes (a type mismatch): write it in quotes");
        if (!isComparison(Parsed.op) && Parsed.op != MDB_LIKE && Parsed.op != MDB_ILIKE)
            refuse(Parsed, "unknown comparison");
        Out.text.assign(Parsed.value.s, strnlen(Parsed.value.s, sizeof Parsed.value.s));
        // A text that fills the array up to its terminator cannot be told from one cut to fit, so
        // it is refused rather than compared.
        if (Out.text.size() >= sizeof Parsed.value.s - 1)
            refuse(Parsed, "a text in quotes of " + std::to_string(sizeof Parsed.value.s - 1) + " bytes or more is not compared");
        if ((Parsed.op == MDB_LIKE || Parsed.op == MDB_ILIKE) && Out.text.find('[') != std::string::npos)
            refuse(Parsed, "a LIKE pattern matches with % and _ only, not with classes in [ ]");
        // sortKeyOf steps through the text with GLib functions that need valid UTF-8; the constant
        // is checked once here, not per row.
        if (!g_utf8_validate(Out.text.data(), gssize(Out.text.size()), nullptr))
            refuse(Parsed, "the text is no UTF-8");
        return;
    case Domain::Boolean:
        // With texts refused here, numberConstant has a number to give. The constant is compared
        // as written: a field is -1 or 0, so = 1 matches neither.
        if ((Parsed.op != MDB_EQUAL && Parsed.op != MDB_NEQ) || Parsed.val_type == MDB_TEXT)
            refuse(Parsed, "a Yes/No column is compared with = or <> and True, False or a number (-1 for Yes, 0 for No)");
        // the database stores Yes as -1: a Yes/No field equals -1 or 0
        Out.number = *numberConstant(Parsed);
        return;
    case Domain::Other: break;
    }
    refuse(Parsed, "the reader cannot compare fields of this column's type");
}

// Recurses through the parsed tree and throws for a missing operand. The depth limit bounds this
// recursion and also evaluate, which goes down the same nodes for each row.
std::unique_ptr<Node> compile(MdbTableDef* Table, const MdbSargNode* Parsed, int Depth)
{
    // libmdbsql builds a tree as deep as the condition is long
    if (!Parsed || Depth > 200)
        throw MdbConditionRefused{"", "the condition is not complete or too deeply nested"};
    auto out = std::make_unique<Node>();
    out->op = Parsed->op;
    if (Parsed->op == MDB_AND || Parsed->op == MDB_OR) {
        out->left = compile(Table, Parsed->left, Depth + 1);
        out->right = compile(Table, Parsed->right, Depth + 1);
        return out;
    }
    if (Parsed->op == MDB_NOT) {
        // NOT has a single operand, taken from whichever side of the parsed node holds it, and
        // kept on the left, where evaluate looks.
        out->left = compile(Table, Parsed->left ? Parsed->left : Parsed->right, Depth + 1);
        return out;
    }
    // A name still in parent with no column set means the table has no column so called; this must
    // come before the test below, which takes a missing column for a constant.
    if (!Parsed->col && Parsed->parent)
        refuse(*Parsed, "the table has no column " + columnText(*Parsed));
    if (!Parsed->col) {
        // a comparison of two constants, which libmdbsql decides while parsing
        if (Parsed->op != MDB_EQUAL)
            throw MdbConditionRefused{operatorText(Parsed->op), "the comparison names no column"};
        out->constant = true;
        out->number = Parsed->value.i != 0;
        return out;
    }
    out->column = columnIndex(Table, Parsed->col);
    if (out->column < 0)
        refuse(*Parsed, "the column is not in the table");
    out->domain = domainOf(Parsed->col->col_type);
    // The NULL tests have no constant to convert and work for columns of any type, so they return
    // before compileComparison could refuse the type.
    if (Parsed->op == MDB_ISNULL || Parsed->op == MDB_NOTNULL)
        return out;
    compileComparison(*Parsed, *out);
    return out;
}

// The fields of the row libmdb fetched last, as libmdb cracked them.
class FetchedRow {
public:
    // Finds and cracks the current row anew. mdb_crack_row is given no array size, so the array
    // has room for MDB_MAX_COLS fields, or for the table's columns if they are more.
    explicit FetchedRow(MdbTableDef* Table) : table_(Table), fields_(std::max<size_t>(Table->num_cols, MDB_MAX_COLS))
    {
        MdbHandle* mdb = Table->entry->mdb;
        int start = 0;
        size_t size = 0;
        // cur_row already stands one past the row just fetched, hence the - 1; a value below 1
        // means that no row has been fetched.
        if (Table->cur_row < 1 || mdb_find_row(mdb, int(Table->cur_row) - 1, &start, &size) != 0)
            throw MdbConditionDamage();
        count_ = mdb_crack_row(Table, start & RowOffsetMask, size, fields_.data());
    }

    // Looks a field up by its colnum, not by its position among the cracked fields. Null means the
    // row has no such field, which leafTest reports as damage.
    const MdbField* field(int Column) const
    {
        for (int i = 0; i < count_; ++i)
            if (fields_[size_t(i)].colnum == Column)
                return &fields_[size_t(i)];
        return nullptr;
    }

    // The bytes of a fixed-size field, checked to lie in the page.
    const unsigned char* bytes(const MdbField& Field, int Size) const
    {
        // Start and size come from the file, so both are checked before anything is read: the
        // field must hold at least Size bytes and end within the page buffer.
        if (Field.start < 0 || Field.siz < Size || Field.start + Size > int(sizeof(table_->entry->mdb->pg_buf)))
            throw MdbConditionDamage();
        return table_->entry->mdb->pg_buf + Field.start;
    }

    MdbColumn* column(int Column) const { return static_cast<MdbColumn*>(g_ptr_array_index(table_->columns, guint(Column))); }
    MdbHandle* mdb() const { return table_->entry->mdb; }

private:
    MdbTableDef* table_;
    std::vector<MdbField> fields_;
    int count_ = 0;
};

// Copies the bytes because a field may start at an address not aligned for T. They are taken in
// the order they lie, so the machine must be little-endian too.
template <typename T> T littleEndian(const unsigned char* Bytes)
{
    T value;
    std::memcpy(&value, Bytes, sizeof value);
    return value;
}

double numberOf(const FetchedRow& Row, const MdbColumn& Col, const MdbField& Field)
{
    switch (Col.col_type) {
    case MDB_BYTE: return *Row.bytes(Field, 1);
    case MDB_INT: return littleEndian<std::int16_t>(Row.bytes(Field, 2));
    case MDB_LONGINT: return littleEndian<std::int32_t>(Row.bytes(Field, 4));
    case MDB_FLOAT: return littleEndian<float>(Row.bytes(Field, 4));
    case MDB_DOUBLE: return littleEndian<double>(Row.bytes(Field, 8));
    // Money is a whole number of ten-thousandths: 125000 stored is 12.5.
    case MDB_MONEY: return double(littleEndian<std::int64_t>(Row.bytes(Field, 8))) / 10000.0;
    // Brought to the same straight line as dateConstant, without which dates before 1899-12-30
    // would compare wrongly.
    case MDB_DATETIME: return linearDays(littleEndian<double>(Row.bytes(Field, 8)));
    default: break;
    }
    // a scaled decimal of 17 bytes: its text, read back
    Row.bytes(Field, 17);
    const std::unique_ptr<char, GFreed> text(mdb_numeric_to_string(Row.mdb(), Field.start, Col.col_scale, Col.col_prec));
    return text ? std::strtod(text.get(), nullptr) : 0.0;
}

Truth textTest(const FetchedRow& Row, const Node& Test, const MdbColumn& Col, const MdbField& Field)
{
    if (Field.start < 0 || Field.siz < 0 || Field.start + Field.siz > int(sizeof(Row.mdb()->pg_buf)))
        throw MdbConditionDamage();
    // An empty field is not handed to libmdb; its text is an allocated empty string, so that
    // g_free fits both cases.
    const std::unique_ptr<char, GFreed> text(Field.siz ? mdb_col_to_string(Row.mdb(), Row.mdb()->pg_buf, Field.start, Col.col_type, Field.siz)
                                                       : g_strdup(""));
    if (!text)
        throw MdbConditionDamage();
    MdbCheckWholeCharacters(Row.mdb(), Col, Field.start, Field.siz, text.get());
    // Field lengths are known only while reading, so this refusal can come after earlier rows have
    // been selected.
    if (std::strlen(text.get()) > MdbMaxFieldBytes)
        throw MdbConditionRefused{std::string(Col.name) + " " + operatorText(Test.op) + " '" + Test.text + "'",
                                  "a field of the column is longer than the reader takes"};
    // the database's LIKE does not regard case either
    if (Test.op == MDB_LIKE || Test.op == MDB_ILIKE)
        return truthOf(MdbLikeMatches(text.get(), Test.text, true));
    return truthOf(compare(Test.op, compareAsDatabase(text.get(), Test.text.c_str()), 0));
}

Truth leafTest(const FetchedRow& Row, const Node& Test)
{
    const MdbField* field = Row.field(Test.column);
    if (!field)
        throw MdbConditionDamage();
    const MdbColumn& col = *Row.column(Test.column);
    // a Yes/No value is its row's null bit, and is never NULL
    const bool isNull = col.col_type != MDB_BOOL && field->is_null;
    // Both NULL tests must come before the check for NULL below, which would turn their answer
    // into Unknown.
    if (Test.op == MDB_ISNULL)
        return truthOf(isNull);
    if (Test.op == MDB_NOTNULL)
        return truthOf(!isNull);
    if (isNull)
        return Truth::Unknown;
    switch (Test.domain) {
    case Domain::Number:
    case Domain::Date: return truthOf(compare(Test.op, numberOf(Row, col, *field), Test.number));
    // For a Yes/No column the null bit is the value: set means No (0), clear means Yes (-1). So <>
    // 0 selects the Yes rows.
    case Domain::Boolean: return truthOf(compare(Test.op, field->is_null ? 0.0 : -1.0, Test.number));
    case Domain::Text: return textTest(Row, Test, col, *field);
    case Domain::Other: break;
    }
    return Truth::Unknown;
}

// Walks the compiled tree for one row. AND stops at a False left side and OR at a True one, so the
// right side's fields are then not read, nor can they raise an error.
Truth evaluate(const FetchedRow& Row, const Node& Test)
{
    switch (Test.op) {
    case MDB_AND: {
        const Truth a = evaluate(Row, *Test.left);
        if (a == Truth::False)
            return a;
        const Truth b = evaluate(Row, *Test.right);
        // False wins over Unknown: with a NULL and b 3, a = 1 AND b = 2 is False, and NOT of it
        // selects the row. Unknown with True stays Unknown.
        return b == Truth::False ? b : (a == Truth::True && b == Truth::True ? Truth::True : Truth::Unknown);
    }
    case MDB_OR: {
        const Truth a = evaluate(Row, *Test.left);
        if (a == Truth::True)
            return a;
        const Truth b = evaluate(Row, *Test.right);
        // The mirror image of AND: True wins over Unknown, and False needs both sides False.
        return b == Truth::True ? b : (a == Truth::False && b == Truth::False ? Truth::False : Truth::Unknown);
    }
    case MDB_NOT: {
        const Truth a = evaluate(Row, *Test.left);
        return a == Truth::Unknown ? a : truthOf(a == Truth::False);
    }
    default: break;
    }
    if (Test.constant)
        return truthOf(Test.number != 0);
    return leafTest(Row, Test);
}

} // namespace

// Without a condition root_ stays empty and each row is selected. Compiling comes before the table
// is changed: if it throws, no destructor runs to put the tree back, and none is needed.
MdbRowCondition::MdbRowCondition(MdbTableDef* Table) : table_(Table), parsed_(Table ? Table->sarg_tree : nullptr)
{
    if (!parsed_)
        return;
    if (Table->is_temp_table)
        throw MdbConditionRefused{"", "this query takes no condition"};
    root_ = compile(Table, parsed_, 0);
    // libmdb now passes every row of a whole-table scan, and the rows are selected here
    Table->sarg_tree = nullptr;
    // A scan of the whole table, so that no index narrows the rows by the condition taken away;
    // the rewind makes reading start at the first row again.
    Table->strategy = MDB_TABLE_SCAN;
    mdb_rewind_table(Table);
}

// Hangs the parsed tree back on the table, which must therefore outlive this object.
MdbRowCondition::~MdbRowCondition()
{
    if (parsed_)
        table_->sarg_tree = parsed_;
}

bool MdbRowCondition::selectsFetchedRow() const
{
    if (!root_)
        return true;
    const FetchedRow row(table_);
    // Unknown does not select a row, just as False does not.
    return evaluate(row, *root_) == Truth::True;
}

} // namespace platform::office
