/*
 * Holds the rules for one publish row and one subscribe row; each check returns the text index of
 * the first broken rule, or 0 when the row passes. Most rules run only if the caller reports their
 * column as shown, while the publish time rule depends on the OnTimer tick instead. Nothing is
 * stored between calls, so the order of the rules alone decides which fault is named.
 */
#include "app/tables/network/mqtt/UMQTT_Set_TopicChecks.h"

#include "app/shell/UComon.h"
#include "app/tables/common/TableEditorFrame.h"
#include "platform/core/text/SysUtils.h"

namespace {

// The columns of a data type, a dimension and a position, alike in both tables.
constexpr int Topic_Type_Column = 4;
constexpr int Topic_Dimension_Column = 5;
constexpr int Topic_Position_Column = 6;
// Column numbers index the cell list directly, without subtracting 1.
constexpr int Topic_IP_Column = 7;

// The fault texts of one table, in the order of its rules.
struct TypeTexts {
    int noType, intSize, floatSize, size;
};

// The type is compared trimmed and in capitals, so " int " counts as INT. INT takes 1, 2, 4 or 8
// bytes and FLOAT 4 or 8, so Float with 2 gives floatSize. Other types, such as String and Base64,
// need a dimension of at least 1.
int TypeFault(const QStringList& cells, const TypeTexts& texts)
{
    const QString type = UpperCase(Trim(cells.value(Topic_Type_Column)));
    const int dimension = Typed_Int(cells.value(Topic_Dimension_Column));
    if (type.isEmpty())
        return texts.noType;
    if (type == QLatin1String("INT"))
        return dimension == 1 || dimension == 2 || dimension == 4 || dimension == 8 ? 0 : texts.intSize;
    if (type == QLatin1String("FLOAT"))
        return dimension == 4 || dimension == 8 ? 0 : texts.floatSize;
    return dimension < 1 ? texts.size : 0;
}

bool BadTopicAddress(const QString& text)
{
    QString a, b, c, d;
    return !Split_IP_Address(Trim(text), a, b, c, d);
}

bool BadTemplate(const QString& text)
{
    return Error_In_Topic_Template(Trim(text));
}

} // namespace

bool Error_In_Topic_Template(const QString& text)
{
    // Keywords stand between two dollar signs, so an odd count means one is left open: "$VALUE$"
    // passes, "$VALUE" fails, and an empty text passes.
    return text.count(QLatin1Char('$')) % 2 != 0;
}

int MQTT_Publish_Fault(const QStringList& cells, const MQTT_Column_Shown& shown, int Byte_IN)
{
    if (shown(Topic_Type_Column)) {
        if (const int fault = TypeFault(cells, {5252, 5253, 5254, 5255}))
            return fault;
    }
    if (shown(Topic_Position_Column) && Outside(Typed_Int(cells.value(Topic_Position_Column)), 0, Byte_IN - 1))
        return MQTT_Publish_Position_Fault;
    if (shown(Topic_IP_Column) && BadTopicAddress(cells.value(Topic_IP_Column)))
        return 5274;
    if (shown(8) && BadTemplate(cells.value(8)))
        return 5277;
    if (shown(9) && BadTemplate(cells.value(9)))
        return 5278;
    // the time text names 1000000000 as allowed, so it is
    if (Check_Box_Ticked(cells.value(12)) && Outside(Typed_Int(cells.value(13)), 1, 1000000000))
        return 5289;
    return 0;
}

int MQTT_Subscribe_Fault(const QStringList& cells, const MQTT_Column_Shown& shown, int Byte_OUT)
{
    if (shown(Topic_Type_Column)) {
        if (const int fault = TypeFault(cells, {5257, 5258, 5259, 5260}))
            return fault;
    }
    if (shown(Topic_Position_Column) && Outside(Typed_Int(cells.value(Topic_Position_Column)), 0, Byte_OUT - 1))
        return MQTT_Subscribe_Position_Fault;
    if (shown(Topic_IP_Column) && BadTopicAddress(cells.value(Topic_IP_Column)))
        return 5275;
    // Column 8 is the port here but the input template in the publish table, so the two checks
    // part ways after the address.
    if (shown(8) && Outside(Typed_Int(cells.value(8)), 0, 65535))
        return 5276;
    if (shown(10) && BadTemplate(cells.value(10)))
        return 5279;
    if (shown(11) && BadTemplate(cells.value(11)))
        return 5280;
    return 0;
}
