#include "app/tables/network/bacnet/UImportEDEFileRead.h"

#include "platform/core/runtime/Exceptions.h"
#include "platform/core/text/StringList.h"
#include "platform/core/text/SysUtils.h"

namespace {

constexpr int Fields = 15;

struct EDEType {
    int number;
    const char* objectType;
    const char* dataType;
    int bytes;
};

constexpr EDEType EDE_Types[] = {
    {0, "Analog Input", "Real", 4},
    {1, "Analog Output", "Real", 4},
    {2, "Analog Value", "Real", 4},
    {3, "Binary Input", "Enumerated", 1},
    {4, "Binary Output", "Enumerated", 1},
    {5, "Binary Value", "Enumerated", 1},
    {13, "Multi-State Input", "Unsigned Int", 4},
    {14, "Multi-State Output", "Unsigned Int", 4},
    {19, "Multi-State Value", "Unsigned Int", 4},
    {21, "Life Safety Point", "Enumerated", 2},
    {22, "Life Safety Zone", "Enumerated", 2},
    {23, "Accumulator", "Unsigned Int", 4},
    {45, "Integer Value", "Signed Int", 4},
    {46, "Large Analog Value", "Double", 8},
    {48, "Positive Integer Value", "Unsigned Int", 4},
};

const EDEType* FindEDEType(int number)
{
    for (const EDEType& type : EDE_Types) {
        if (type.number == number)
            return &type;
    }
    return nullptr;
}

// A whole decimal number from 0 to 2147483647, or -1.
int FieldNumber(const QString& field)
{
    if (field.isEmpty() || field.size() > 10)
        return -1;
    for (QChar c : field) {
        if (c < u'0' || c > u'9')
            return -1;
    }
    const qint64 value = field.toLongLong();
    return value <= 2147483647 ? int(value) : -1;
}

bool FieldFlag(const QString& field)
{
    return UpperCase(field) == "Y";
}

} // namespace

namespace {

// The end of the quoted field that opens at `from` (its closing quote), -1
// when the line ends inside it. A doubled quote is a quote of the value.
int QuotedFieldEnd(const QString& line, int from)
{
    for (int i = from + 1; i < line.size(); ++i) {
        if (line[i] != u'"')
            continue;
        if (i + 1 < line.size() && line[i + 1] == u'"')
            ++i;
        else
            return i;
    }
    return -1;
}

// The field that starts at `from`, as a spreadsheet writes it: a field that
// opens with a quote runs to its closing quote, its ";" included, and its
// value is the text between the quotes with doubled quotes made single;
// `end` is the place of the ";" after the field, -1 when none follows. A
// quote the line never closes is an ordinary character.
QString NextField(const QString& line, int from, int& end)
{
    const QString tail = line.mid(from);
    const int at = from + int(tail.size() - TrimLeft(tail).size());
    const int close = at < line.size() && line[at] == u'"' ? QuotedFieldEnd(line, at) : -1;
    end = line.indexOf(u';', close < 0 ? from : close);
    if (close < 0)
        return Trim(line.mid(from, end < 0 ? -1 : end - from));
    QString value = line.mid(at + 1, close - at - 1);
    value.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    // Text between the closing quote and the ";" belongs to the field.
    return Trim(value + line.mid(close + 1, end < 0 ? -1 : end - close - 1));
}

// Its first field, split as every line is, reads "#", then after blanks
// "mandatory".
bool IsMandatoryLine(const QString& line)
{
    int end = -1;
    const QString first = NextField(line, 0, end);
    return first.startsWith(u'#') && Trim(first.mid(1)).startsWith(QLatin1String("mandatory"));
}

// Where a line leaves the record it belongs to: inside a quoted field, the
// record goes on with the next line, as a spreadsheet writes a field that
// holds a line break.
enum class FieldState { Start, Plain, Quoted };

FieldState StateAfter(const QString& line, FieldState state)
{
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        switch (state) {
        case FieldState::Start:
            if (c == u'"')
                state = FieldState::Quoted;
            else if (c == u';')
                state = FieldState::Start;
            else if (!c.isSpace())
                state = FieldState::Plain;
            break;
        case FieldState::Plain:
            if (c == u';')
                state = FieldState::Start;
            break;
        case FieldState::Quoted:
            if (c == u'"') {
                if (i + 1 < line.size() && line[i + 1] == u'"')
                    ++i;
                else
                    state = FieldState::Plain;
            }
            break;
        }
    }
    return state;
}

} // namespace

QList<TEDE_Record> EDE_Records(const QStringList& lines)
{
    QList<TEDE_Record> records;
    for (int i = 0; i < lines.size(); ++i) {
        FieldState state = StateAfter(lines[i], FieldState::Start);
        int last = i;
        while (state == FieldState::Quoted && last + 1 < lines.size())
            state = StateAfter(lines[++last], state);
        // A quote no later line closes is an ordinary character.
        if (state == FieldState::Quoted)
            last = i;
        records.append({lines.mid(i, last - i + 1).join(u'\n'), i + 1});
        i = last;
    }
    return records;
}

TBACnet_Var Split_EDE_Line(const QString& line)
{
    QStringList field;
    int from = 0;
    while (field.size() < Fields) {
        int end = -1;
        const QString value = NextField(line, from, end);
        if (end < 0)
            break;
        field << value;
        from = end + 1;
    }
    QString rest;
    if (field.size() == Fields) {
        // One quoted field is the address without its quotes; more fields
        // after field 15 stay as they stand, less one trailing ";".
        int end = -1;
        const QString one = NextField(line, from, end);
        const bool quoted = Trim(line.mid(from)).startsWith(u'"');
        if (quoted && (end < 0 || Trim(line.mid(end + 1)).isEmpty())) {
            rest = one;
        } else {
            rest = line.mid(from);
            if (rest.endsWith(u';'))
                rest.chop(1);
        }
    }
    TBACnet_Var v;
    v.keyname = field.value(0);
    v.device_obj_instance = FieldNumber(field.value(1));
    v.object_name = field.value(2);
    v.object_type = FieldNumber(field.value(3));
    v.object_instance = FieldNumber(field.value(4));
    v.description = field.value(5);
    v.present_value_default = field.value(6);
    v.min_present_value = field.value(7);
    v.max_present_value = field.value(8);
    v.commandable = FieldFlag(field.value(9));
    v.support_COV = FieldFlag(field.value(10));
    v.hi_limit = field.value(11);
    v.low_limit = field.value(12);
    v.stete_text_reference = field.value(13);
    v.unit_code = field.value(14);
    v.vendor_specific_address = rest;
    return v;
}

int EDE_Data_Start(const QList<TEDE_Record>& records)
{
    if (records.size() >= 7 && IsMandatoryLine(records[6].text))
        return 8;
    int start = -1;
    for (int i = 0; i < records.size(); ++i) {
        if (IsMandatoryLine(records[i].text))
            start = i + 2;
    }
    return start;
}

TEDE_Read_Result Read_EDE_Lines(const QStringList& lines)
{
    TEDE_Read_Result result;
    const QList<TEDE_Record> records = EDE_Records(lines);
    if (records.size() < 7) {
        result.status = TEDE_Read_Status::TooShort;
        return result;
    }
    const int start = EDE_Data_Start(records);
    if (start < 0) {
        result.status = TEDE_Read_Status::NoMandatoryLine;
        return result;
    }
    for (int r = start; r < records.size(); ++r) {
        const TEDE_Record& record = records[r];
        if (Trim(record.text).isEmpty())
            continue;
        TBACnet_Var v = Split_EDE_Line(record.text);
        const int i = record.line - 1;
        if (v.object_type < 0) {
            result.faults.append({i + 1, TEDE_Line_Fault::ObjectType});
            continue;
        }
        if (!FindEDEType(v.object_type))
            continue;
        if (v.object_instance < 0) {
            result.faults.append({i + 1, TEDE_Line_Fault::ObjectInstance});
            continue;
        }
        v.import = true;
        v.read = true;
        v.write = v.commandable;
        result.vars.append(v);
    }
    return result;
}

TEDE_Read_Result Read_EDE_File(const QString& fileName)
{
    TStringList lines;
    try {
        lines.LoadFromForeignFile(fileName);
    } catch (const EFOpenError& e) {
        TEDE_Read_Result result;
        result.status = TEDE_Read_Status::Unreadable;
        result.error = e.Message();
        return result;
    }
    QStringList all;
    for (int i = 0; i < lines.Count(); ++i)
        all << lines[i];
    return Read_EDE_Lines(all);
}

QString Get_ObjType_EDE(int objectType)
{
    const EDEType* type = FindEDEType(objectType);
    return type ? QString::fromLatin1(type->objectType) : QString();
}

QString Get_DataType_EDE(int objectType)
{
    const EDEType* type = FindEDEType(objectType);
    return type ? QString::fromLatin1(type->dataType) : QStringLiteral("Null");
}

int Get_NumByte_EDE(int objectType)
{
    const EDEType* type = FindEDEType(objectType);
    return type ? type->bytes : 4;
}
