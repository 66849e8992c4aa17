/*
 * Reads the gateway's data sizes and station name from the ParGen file and writes finished
 * description lines to disk. Each public function reports a failure as false with a text in
 * `error`, so a caller tests the result before it uses what was read or saved.
 */
#include "app/tables/fieldbus/FieldbusDescriptionFiles.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/config/UParGenValues.h"
#include "app/tables/common/TableEditorFrame.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/core/files/Files.h"
#include "platform/core/text/StringList.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlElement.h"

namespace {

constexpr int Text_ParGen_Unreadable = 1111;

// The current value is also the fallback of the conversion, so text that is no number writes back
// what was there.
void ReadNumber(const TParGen_Values& parameters, const char* name, qint32& value)
{
    QString text;
    if (parameters.Stored_Text(QLatin1String(name), text))
        value = Typed_Hex_Int(text, value);
}

} // namespace

bool Read_ParGen_Sizes(TParGen_Sizes& sizes, QString& error)
{
    // An absent file counts as success: the caller's sizes then serve as the defaults.
    if (!FileExists(File_ParGen))
        return true;
    TParGen_Values parameters;
    QString reason;
    if (!Read_ParGen_Values(parameters, &reason)) {
        // The reason names the file.
        error = Lang_Texts[Text_ParGen_Unreadable] + reason;
        return false;
    }
    ReadNumber(parameters, "PROFINET_NB_IN", sizes.In);
    ReadNumber(parameters, "PROFINET_NB_OUT", sizes.Out);
    parameters.Stored_Text(QStringLiteral("PROFINET_NAME_STA"), sizes.Name);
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
