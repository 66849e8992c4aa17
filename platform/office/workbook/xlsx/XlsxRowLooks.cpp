/*
 * Splits the attributes of a row element into those that travel with a record and those that stay
 * with the row, by one list of local names that reading and writing share. RowLookOf gathers the
 * first kind, RowStartTagWith writes the second kind and appends a given look, and RowCellStyle
 * draws a new cell's style from such a look.
 */
#include "platform/office/workbook/xlsx/XlsxRowLooks.h"

#include "platform/office/package/XmlParts.h"
#include "platform/office/package/XmlSplice.h"
#include "platform/office/workbook/Workbook.h"

#include <cstring>

namespace platform::office {

namespace {

// The attributes of a row element that belong to the record standing in the
// row, by local name.
bool isLookAttribute(const char* Name)
{
    // A prefix is cut off first, so "x14ac:dyDescent" matches "dyDescent" whatever prefix the part
    // binds.
    const char* colon = std::strrchr(Name, ':');
    const char* local = colon ? colon + 1 : Name;
    for (const char* look : {"ht", "customHeight", "s", "customFormat", "thickTop", "thickBot", "ph", "dyDescent"})
        if (std::strcmp(local, look) == 0)
            return true;
    return false;
}

bool isTrue(const QByteArray& Value)
{
    const QByteArray v = Value.trimmed();
    return v == "1" || v == "true";
}

} // namespace

RowLook RowLookOf(const pugi::xml_node& Row)
{
    RowLook look;
    for (pugi::xml_attribute a : Row.attributes())
        if (isLookAttribute(a.name()))
            look.Attributes.emplace_back(QByteArray(a.name()), QByteArray(a.value()));
    return look;
}

QByteArray RowLookAttributes(const RowLook& Look)
{
    QByteArray text;
    for (const auto& [name, value] : Look.Attributes)
        text += " " + name + "=\"" + AttributeEscaped(QString::fromUtf8(value)) + "\"";
    return text;
}

// The tag is left open, so the caller must close it.
QByteArray RowStartTagWith(const pugi::xml_node& Row, const RowLook& Look)
{
    QByteArray tag = "<" + QByteArray(Row.name());
    for (pugi::xml_attribute a : Row.attributes())
        if (!isLookAttribute(a.name()))
            tag += " " + QByteArray(a.name()) + "=\"" + AttributeEscaped(QString::fromUtf8(a.value())) + "\"";
    return tag + RowLookAttributes(Look);
}

// s="5" with customFormat="1" gives "5", and s="5" alone gives nothing. Both are gathered before
// deciding, as either may come first.
std::optional<QString> RowCellStyle(const RowLook& Look)
{
    QByteArray style;
    bool custom = false;
    for (const auto& [name, value] : Look.Attributes) {
        if (name == "s" || name.endsWith(":s"))
            style = value.trimmed();
        if (name == "customFormat" || name.endsWith(":customFormat"))
            custom = isTrue(value);
    }
    return custom ? std::make_optional(QString::fromUtf8(style)) : std::nullopt;
}

} // namespace platform::office
