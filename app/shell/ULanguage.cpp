/*
 * Keeps the interface texts in a list addressed by number and fills it in two layers: the built-in
 * defaults first, then the lines of a language file over them. Load_Default_Texts has to run
 * before Load_Language_File, because it sets the count that bounds the indexes a file may use. An
 * index that the file lacks keeps the text it had.
 */
#include "app/shell/ULanguage.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguageDefaults.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/core/files/Files.h"
#include "platform/core/text/SysUtils.h"
#include "platform/core/text/TextEncoding.h"

#include <QDir>

TStringList Lang_Texts;
int Lang_Texts_Count = 0;

namespace {

const QChar kPilcrow(0x00B6);

// One line of a language file: STR<index> =<text>, where "/#/" starts a
// remark and a text written between two pilcrows keeps its outer blanks.
void applyLanguageLine(const QString& rawLine)
{
    const QString line = Trim(rawLine);
    if (!line.startsWith(QLatin1String("STR")))
        return;
    const int equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return;
    // Files write a blank before the "="; the whole field is read, so a line
    // written without it still names its own index.
    const QString field = Trim(line.mid(3, equals - 3));
    int index = 0;
    if (field.isEmpty() || !TryStrToInt(field, index))
        return;
    // A file can replace texts but not add any; with a count of 0 every line is dropped.
    if (index < 0 || index >= Lang_Texts_Count)
        return;
    QString text = Trim(line.mid(equals + 1));
    if (text.isEmpty())
        return;
    const int remark = text.indexOf(QLatin1String("/#/"));
    // "STR12 = Open /#/ menu" stores "Open" at 12; a line with only a remark leaves the present
    // text.
    if (remark >= 0) {
        text = Trim(text.left(remark));
        if (text.isEmpty())
            return;
    }
    // The opening pilcrow goes first so that the search below finds the closing one. Blanks
    // between them survive, as trimming is already done.
    if (text.startsWith(kPilcrow))
        text.remove(0, 1);
    const int close = text.indexOf(kPilcrow);
    if (close >= 0)
        text.truncate(close);
    Lang_Texts.SetStrings(index, text);
}

} // namespace

void Load_Default_Texts()
{
    Lang_Texts.BeginUpdate();
    Lang_Texts.Clear();
    for (int i = 0; i < Default_Texts_Count; ++i)
        Lang_Texts.Add(Default_Text(i));
    Lang_Texts.EndUpdate();
    Lang_Texts_Count = Default_Texts_Count;
}

bool Load_Language_File(const QString& fileName)
{
    QByteArray bytes;
    // A failed read returns before any text is touched.
    if (!platform::ReadRegularFile(fileName, platform::File_Read_Limit, bytes))
        return false;
    TStringList lines;
    lines.SetText(platform::DecodeForeignText(bytes));
    Lang_Texts.BeginUpdate();
    for (int i = 0; i < lines.Count(); ++i)
        applyLanguageLine(lines[i]);
    Lang_Texts.EndUpdate();
    return true;
}

QString Language_File(const QString& name)
{
    const QString extension = QStringLiteral(".lng");
    const QString exact = Path_Language + QLatin1Char('/') + name + extension;
    if (name.isEmpty() || FileExists(exact))
        return name.isEmpty() ? QString() : exact;
    const QStringList files = QDir(Path_Language).entryList(QDir::Files | QDir::Hidden | QDir::System);
    // This finds names such as "German.LNG" where file names are case-sensitive. Equal length
    // keeps out "German2.lng"; the name itself must match in case.
    for (const QString& file : files)
        if (file.size() == name.size() + extension.size() && file.startsWith(name)
            && file.endsWith(extension, Qt::CaseInsensitive))
            return Path_Language + QLatin1Char('/') + file;
    return QString();
}

void Init_Language()
{
    Load_Default_Texts();
    const QString chosen = Language_File(Language_Name);
    if (!chosen.isEmpty()) {
        Load_Language_File(chosen);
        return;
    }
    // The setting changes along with the language, and the defaults stay if there is no English
    // file either.
    Language_Name = QStringLiteral("English");
    const QString english = Language_File(Language_Name);
    if (!english.isEmpty())
        Load_Language_File(english);
}

QString Lang_Format(int index, std::initializer_list<FormatArg> args)
{
    const QString text = Lang_Texts[index];
    // If the placeholders of a translated text do not fit the arguments, the default text is
    // tried, and at last the text is returned unformatted.
    try {
        return Format(text, args);
    } catch (const EConvertError&) {
    }
    try {
        return Format(Default_Text(index), args);
    } catch (const EConvertError&) {
    }
    return text;
}
