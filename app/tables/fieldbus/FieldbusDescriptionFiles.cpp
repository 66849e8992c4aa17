#include "app/tables/fieldbus/FieldbusDescriptionFiles.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/tables/common/TableEditorFrame.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Files.h"
#include "platform/core/StringList.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlElement.h"

namespace {

constexpr int Text_ParGen_Unreadable = 1111;

void ReadNumber(const platform::XmlElement& root, const char* name, qint32& value)
{
    const platform::XmlElement element = root.Child(QLatin1String(name));
    if (!element.IsNull())
        value = Typed_Int(element.Text(), value);
}

} // namespace

bool Read_ParGen_Sizes(TParGen_Sizes& sizes, QString& error)
{
    if (!FileExists(File_ParGen))
        return true;
    platform::XmlDocument document;
    QString reason;
    if (!Load_ParGen(document, &reason)) {
        // The reason names the file.
        error = Lang_Texts[Text_ParGen_Unreadable] + reason;
        return false;
    }
    const platform::XmlElement root = document.Root();
    if (root.IsNull())
        return true;
    ReadNumber(root, "PROFINET_NB_IN", sizes.In);
    ReadNumber(root, "PROFINET_NB_OUT", sizes.Out);
    const platform::XmlElement name = root.Child(QStringLiteral("PROFINET_NAME_STA"));
    if (!name.IsNull())
        sizes.Name = name.Text();
    return true;
}

bool Save_Description_Lines(const QStringList& lines, const QString& path, bool utf8, QString& error)
{
    TStringList list;
    for (const QString& line : lines)
        list.Add(line);
    try {
        list.SaveToFile(path, utf8 ? TEncoding::UTF8 : TEncoding::ANSI);
    } catch (const Exception& e) {
        error = e.Message();
        return false;
    }
    return true;
}
