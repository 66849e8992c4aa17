/*
 * Decides whether a read or write row of the BACnet client access table is valid, and which text
 * describes its fault. Cell texts are first turned into small codes for object type and property,
 * and the later rules for data type and byte count build on those. BACnet_Row_Fault runs the rules
 * in a fixed order, taking column numbers and text indexes from one layout per direction. Nothing
 * is kept between calls, but the fault texts come from Lang_Texts.
 */
#include "app/tables/network/bacnet/UBACnetAccessChecks.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/tables/common/TableEditorFrame.h"
#include "platform/core/text/SysUtils.h"

#include <functional>
#include <initializer_list>

namespace {

// Check_Property returns these two codes in the same int as real byte counts, which here are 1, 2,
// 4 or 5. A new byte count must stay below 50, the limit BACnet_Read_Hint uses to recognise one.
constexpr int Present_Value = 100;
constexpr int Proprietary_Property = 200;
constexpr int No_Data_Type_Rule = 1000;

bool Is(int code, std::initializer_list<int> codes)
{
    for (int c : codes) {
        if (c == code)
            return true;
    }
    return false;
}

// Both ends are included. The range lies clear of the codes 1 to 15 given to named types, so one
// int can carry either kind.
bool Proprietary(int code)
{
    return code >= 128 && code <= 1023;
}

// Where a row's cells stand and which texts tell its faults.
struct RowLayout {
    // Both layouts are filled by position, so a field added or moved here needs the same change in
    // both initialisers. The first two lines are real column indexes, with -1 for a column that
    // read rows do not have; the rest are indexes into Lang_Texts.
    int objectType, dataType, instance, property, priority, nbyte;
    int enDest, dNet, dLen, dAdd, timer, pollTime, maxErr;
    int ipFault, slaveFault, objectFault, instanceFault, propertyFault, nbyteFault, pollFault, maxErrFault;
    int dNetFault, dLenFault, dAdd1Fault, dAdd2Fault, dAdd6Fault, dLenListFault;
    int byteRangeFault, tooManyFault, tooFewFault;
};

constexpr RowLayout Read_Layout{3, -1, 4, 5, -1, 6, 7, 8, 9, 10, -1, 11, 12,
                                1338, 1339, 1340, 1341, 1342, 1343, 1344, 1345,
                                1370, 1371, 1372, 1373, 1374, 1386, 1382, 1384, 1388};
constexpr RowLayout Write_Layout{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16,
                                 1347, 1348, 1349, 1350, 1351, 1354, 1355, 1356,
                                 1375, 1376, 1377, 1378, 1379, 1387, 1383, 1385, 1389};

const RowLayout& Layout(TBACnetDirection direction)
{
    return direction == TBACnetDirection::Read ? Read_Layout : Write_Layout;
}

// Expects trimmed upper-case text. The result is the byte count, or -1 when the property is
// unknown or does not fit the object type: "SCALE (187)" gives 1 for code 1 (accumulator) and -1
// for code 4 (analog input).
int ReadPropertyBytes(const QString& p, int objectType)
{
    if (p == "OBJECT IDENTIFIER (75)" || p == "EVENT STATE (36)")
        return 4;
    if (p == "UNITS (117)")
        return Is(objectType, {2, 3, 6, 7, 11, 13}) ? -1 : 4;
    if (p == "SCALE (187)")
        return objectType == 1 ? 1 : -1;
    if (p == "PRESCALE (185)")
        return objectType == 1 ? 5 : -1;
    if (p == "POLARITY (84)")
        return Is(objectType, {6, 7, 13}) ? 1 : -1;
    if (p == "STATUS FLAGS (111)")
        return 1;
    if (p == "OBJECT TYPE (79)")
        return 2;
    if (p == "NUMBER OF STATES (74)")
        return Is(objectType, {2, 3, 11}) ? 4 : -1;
    return -1;
}

// The destination columns, checked only when En Dest is "Y".
int DestinationFault(const QStringList& cells, const RowLayout& l, TBACnetDirection direction)
{
    if (!WholeIn(cells.value(l.dNet), 1, 65535))
        return l.dNetFault;
    const QString address = cells.value(l.dAdd);
    int length = 0;
    // A whole number picks a fixed address form. Another number, such as 3, gets the length fault,
    // while text that is no number goes on to the M1 to M8 test and has a fault text of its own.
    if (Typed_Whole(cells.value(l.dLen), length)) {
        switch (length) {
        case 1:
            return WholeIn(address, 0, 255) ? 0 : l.dAdd1Fault;
        case 2:
            return WholeIn(address, 1, 65535) ? 0 : l.dAdd2Fault;
        case 6: {
            quint8 a, b, c, d;
            quint16 port;
            // True means the text could be split, so 0 is returned for no fault. Length 6 stands
            // for four address bytes and a two-byte port.
            return Split_IP_Address_Port(Trim(address), a, b, c, d, port) ? 0 : l.dAdd6Fault;
        }
        default:
            return l.dLenFault;
        }
    }
    const QString form = Trim(UpperCase(cells.value(l.dLen)));
    // The size is tested first, so the two characters exist when they are read. The text is
    // already in upper case, so "m3" passes as well and asks for 3 bytes.
    if (form.size() != 2 || form[0] != u'M' || form[1] < u'1' || form[1] > u'8')
        return l.dLenListFault;
    return Dest_Add_Fault(address, form[1].unicode() - u'0', direction);
}

} // namespace

int Check_Object_Type(const QString& text, TBACnetDirection direction)
{
    // The position in this list plus one is the code: "Analog Value" is at index 11 and gets 12.
    // The number lists in this file rely on these codes, so new names belong at the end, with the
    // loop limit of 15 raised to match.
    static const char* const names[] = {"ACCUMULATOR", "MULTI-STATE INPUT", "MULTI-STATE OUTPUT", "ANALOG INPUT",
                                        "ANALOG OUTPUT", "BINARY INPUT", "BINARY OUTPUT", "INTEGER VALUE",
                                        "LARGE ANALOG VALUE", "POSITIVE INTEGER VALUE", "MULTI-STATE VALUE",
                                        "ANALOG VALUE", "BINARY VALUE", "LIFE SAFETY POINT", "LIFE SAFETY ZONE"};
    const QString t = UpperCase(Trim(text));
    int code = -1;
    for (int i = 0; i < 15 && code < 0; ++i) {
        if (t == QLatin1String(names[i]))
            code = i + 1;
    }
    int number = 0;
    // A number is tried only when no name matched, and it must lie in the proprietary range; "50"
    // stays refused.
    if (code < 0 && Typed_Whole(t, number) && Proprietary(number))
        code = number;
    // Codes 1, 2, 4 and 6 are the accumulator and the three input types.
    if (direction == TBACnetDirection::Write && Is(code, {1, 2, 4, 6}))
        return -1;
    return code;
}

int Check_Property(const QString& text, TBACnetDirection direction, int objectType)
{
    const QString p = UpperCase(Trim(text));
    if (p == "PRESENT VALUE (85)")
        return Present_Value;
    int number = 0;
    // The upper limit is 2^22 - 1, the largest 22-bit number. A bare "85" falls below the range
    // and is refused; the present value has to be given by its full list text.
    if (Typed_Whole(p, number) && number >= 512 && number <= 4194303)
        return Proprietary_Property;
    return direction == TBACnetDirection::Read ? ReadPropertyBytes(p, objectType) : -1;
}

// The property is tested before the object type, so a proprietary property leaves the data type
// free. For the present value, a proprietary type accepts what is entered, while a named type
// needs its expected text: code 12 accepts "real" and refuses "Double". Codes 14 and 15 have no
// expected type and are refused.
int Check_Data_Type(const QString& text, int objectType, int property)
{
    if (property != Present_Value)
        return No_Data_Type_Rule;
    if (Proprietary(objectType))
        return 0;
    const QString expected = Aspected_Data_Type_Value(objectType, property);
    return !expected.isEmpty() && UpperCase(Trim(text)) == UpperCase(expected) ? 0 : -1;
}

QString Aspected_Data_Type_Value(int objectType, int property)
{
    if (property != Present_Value)
        return {};
    if (Is(objectType, {3, 10, 11}))
        return QStringLiteral("Unsigned Int");
    if (Is(objectType, {5, 12}))
        return QStringLiteral("Real");
    if (Is(objectType, {7, 13}))
        return QStringLiteral("Enumerated");
    if (objectType == 8)
        return QStringLiteral("Signed Int");
    if (objectType == 9)
        return QStringLiteral("Double");
    return {};
}

int Check_Num_Byte_Max(const QString& dataType)
{
    const QString t = UpperCase(Trim(dataType));
    if (t == "NULL")
        return 0;
    if (t == "BOOLEAN")
        return 1;
    if (t == "UNSIGNED INT" || t == "SIGNED INT" || t == "REAL" || t == "ENUMERATED" || t == "DATE" || t == "TIME"
        || t == "OBJECT ID")
        return 4;
    if (t == "DOUBLE")
        return 8;
    if (t == "BIT STRING")
        return 120;
    // Octet and character strings end here, and so does text that matches none of the names above.
    return 255;
}

// Cuts off one part at a time and stops at the first fault. With "10, 20, 30", n = 3 passes, n = 2
// fails on the third part and n = 4 is too few.
int Dest_Add_Fault(const QString& address, int n, TBACnetDirection direction)
{
    const RowLayout& l = Layout(direction);
    QString rest = Trim(address);
    int count = 0;
    while (!rest.isEmpty()) {
        const int comma = rest.indexOf(u',');
        const QString part = Trim(comma < 0 ? rest : rest.left(comma));
        rest = comma < 0 ? QString() : Trim(rest.mid(comma + 1));
        // The range is tested before the count, so "1,2,300" with n = 2 reports the value 300 and
        // not the extra part.
        if (!WholeIn(part, 0, 255))
            return l.byteRangeFault;
        if (++count > n)
            return l.tooManyFault;
    }
    return count < n ? l.tooFewFault : 0;
}

// An empty text means the step passed, so the texts behind the fault indexes must not be empty.
// Object type and property are worked out before the steps because several of them use the codes.
QString BACnet_Row_Fault(const QStringList& cells, TBACnetDirection direction, int bacnetType)
{
    const RowLayout& l = Layout(direction);
    const bool write = direction == TBACnetDirection::Write;
    const int objectType = Check_Object_Type(cells.value(l.objectType), direction);
    const int property = Check_Property(cells.value(l.property), direction, objectType);
    auto index = [](int fault) { return fault ? Lang_Texts[fault] : QString(); };

    // The checks in their order; the first fault ends the row.
    const std::function<QString()> steps[] = {
        [&] {
            quint8 a, b, c, d;
            // This function returns non-zero on failure, the reverse of Split_IP_Address_Port
            // above. Types other than 0 and 1 have no address rule.
            if (bacnetType == 0 && IP_Address_To_Bytes(Trim(cells.value(2)), a, b, c, d))
                return Lang_Texts[l.ipFault];
            if (bacnetType == 1 && !WholeIn(cells.value(2), 0, 254))
                return Lang_Texts[l.slaveFault];
            return QString();
        },
        [&] { return objectType == -1 ? Lang_Texts[l.objectFault] : QString(); },
        [&] {
            // The upper limit does not fit a 32-bit int, so the value is handled as 64-bit.
            return Outside(Typed_Int64(cells.value(l.instance), -1), 0, 4294967295LL) ? Lang_Texts[l.instanceFault]
                                                                                       : QString();
        },
        [&] { return property == -1 ? Lang_Texts[l.propertyFault] : QString(); },
        [&] {
            if (!write || Check_Data_Type(cells.value(l.dataType), objectType, property) != -1)
                return QString();
            const QString expected = Aspected_Data_Type_Value(objectType, property);
            // When a data type is expected, the message ends with its name; otherwise a general
            // text is shown.
            return expected.isEmpty() ? Lang_Texts[1352] : Lang_Texts[1358] + expected;
        },
        [&] { return write && !WholeIn(cells.value(l.priority), 0, 16) ? Lang_Texts[1353] : QString(); },
        [&] {
            if (!write)
                return WholeIn(cells.value(l.nbyte), 0, 255) ? QString() : Lang_Texts[l.nbyteFault];
            // The limit for a write row follows its data type and is added to the message: "Real"
            // allows 0 to 4 bytes, "Null" allows 0 alone.
            const int most = Check_Num_Byte_Max(cells.value(l.dataType));
            return WholeIn(cells.value(l.nbyte), 0, most) ? QString() : Lang_Texts[l.nbyteFault] + QString::number(most);
        },
        [&] {
            const bool enabled = Check_Box_Ticked(cells.value(l.enDest));
            return enabled ? index(DestinationFault(cells, l, direction)) : QString();
        },
        [&] {
            // Read rows need a valid poll time in any case, write rows only when OnTimer is
            // ticked.
            const bool timed = !write || Check_Box_Ticked(cells.value(l.timer));
            return timed && !WholeIn(cells.value(l.pollTime), 0, 100000000) ? Lang_Texts[l.pollFault] : QString();
        },
        [&] { return WholeIn(cells.value(l.maxErr), 0, 65535) ? QString() : Lang_Texts[l.maxErrFault]; },
    };
    for (const auto& step : steps) {
        const QString fault = step();
        if (!fault.isEmpty())
            return fault;
    }
    return {};
}

QString BACnet_Read_Hint(const QString& objectType, const QString& property)
{
    if (Trim(objectType).isEmpty() || Trim(property).isEmpty())
        return {};
    const int code = Check_Object_Type(objectType, TBACnetDirection::Read);
    const int bytes = Check_Property(property, TBACnetDirection::Read, code);
    // A result from 1 to 49 is a byte count and is shown as it is. Of the rest, only the present
    // value goes on, and its size follows from the object type: "Analog Input" has code 4 and
    // shows "4".
    if (bytes >= 1 && bytes <= 49)
        return QString::number(bytes);
    if (bytes != Present_Value)
        return {};
    if (Is(code, {1, 2, 3, 4, 5, 8, 10}))
        return QStringLiteral("4");
    if (Is(code, {6, 7}))
        return QStringLiteral("1");
    if (code == 9)
        return QStringLiteral("8");
    return {};
}
