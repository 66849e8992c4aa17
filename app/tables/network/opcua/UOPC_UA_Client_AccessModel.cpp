#include "app/tables/network/opcua/UOPC_UA_Client_AccessModel.h"

#include "app/shell/UComon.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/locale/NumberText.h"
#include "platform/core/text/SysUtils.h"

namespace {

// The data type texts by code; VarType reads any other code as the first.
const char* const Data_Types[] = {"Boolean", "Int8",  "UInt8",  "Int16",  "UInt16",   "Int32", "UInt32",    "Int64",
                                  "UInt64",  "Float", "Double", "String", "DateTime", "Guid",  "ByteString"};

QString Hex(uint64_t value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper().right(digits);
}

// A Guid group read as hexadecimal the lenient way: "0x" in front of it, 0
// when it is not a number; more than eight digits are not one.
uint32_t GuidGroup(const QString& group)
{
    return uint32_t(StrToIntDef(QStringLiteral("0x") + group, 0));
}

// A whole decimal number as a person writes it in the table (the one reader
// of numbers: no hexadecimal prefix, blanks at either end, every script's
// digits), 0 when the text is none.
qint64 decimalOrZero(const QString& text)
{
    qint64 value = 0;
    return platform::TryStrToShownWhole(text, FormatSettings(), value) ? value : 0;
}

} // namespace

QString TOPC_UA_Variable::NodeType() const
{
    return OPC_UA_Node_Type_Text(identifierType);
}

void TOPC_UA_Variable::SetNodeType(const QString& text)
{
    identifierType = uint16_t(OPC_UA_Node_Type_Code(text));
}

QString TOPC_UA_Variable::NodeID() const
{
    switch (identifierType) {
    case 0:
        return QString::number(numeric);
    case 3:
        return stringname;
    case 4: {
        QString text = Hex(guide1, 8) + QLatin1Char('-') + Hex(guide2, 4) + QLatin1Char('-') + Hex(guide3, 4)
                       + QLatin1Char('-') + Hex(guide4[0], 2) + Hex(guide4[1], 2) + QLatin1Char('-');
        for (int i = 2; i < 8; ++i)
            text += Hex(guide4[i], 2);
        return text;
    }
    case 5:
        return byteString;
    default:
        return QString();
    }
}

void TOPC_UA_Variable::SetNodeID(const QString& text)
{
    switch (identifierType) {
    case 0: {
        const qint64 value = decimalOrZero(text);
        numeric = value < 0 || value > 4294967295LL ? 0 : uint32_t(value);
        return;
    }
    case 3:
        stringname = text;
        return;
    case 5:
        byteString = text;
        return;
    case 4:
        break;
    default:
        return;
    }
    QString rest = text.trimmed();
    auto nextGroup = [&rest] {
        const int dash = rest.indexOf(QLatin1Char('-'));
        const QString group = dash < 0 ? rest : rest.left(dash);
        rest = dash < 0 ? QString() : rest.mid(dash + 1);
        return GuidGroup(group);
    };
    guide1 = uint32_t(nextGroup());
    guide2 = uint16_t(nextGroup());
    guide3 = uint16_t(nextGroup());
    for (int i = 0; i < 8; ++i) {
        if (rest.size() < 3) {
            guide4[i] = uint8_t(GuidGroup(rest));
            rest.clear();
        } else {
            guide4[i] = uint8_t(GuidGroup(rest.left(2)));
            rest = rest.mid(i == 1 ? 3 : 2);
        }
    }
}

QString TOPC_UA_Variable::VarType() const
{
    return QString::fromLatin1(Data_Types[dataType >= 1 && dataType <= 14 ? dataType : 0]);
}

void TOPC_UA_Variable::SetVarType(const QString& text)
{
    const QString upper = text.toUpper();
    dataType = 0;
    for (int code = 0; code < 15; ++code) {
        if (upper == QString::fromLatin1(Data_Types[code]).toUpper())
            dataType = code;
    }
}

uint16_t Name_Space_Index(const QString& text)
{
    return uint16_t(decimalOrZero(text));
}
