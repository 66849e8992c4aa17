/*
 * Converts between what a sheet stores and OLE values: number formats to a kind of cell, serials
 * to dates, error texts to codes, typed text to a value. The date and error conversions come in
 * pairs, one for each direction. StoredInput first checks whether the held value can stay and
 * leaves other texts to TypedInput.
 */
#include "platform/office/workbook/SheetValues.h"

#include "platform/core/locale/FormatSettings.h"
#include "platform/office/OleAutomation.h"
#include "platform/office/OleValueText.h"

#include <cmath>
#include <utility>

namespace platform::office {

namespace {

constexpr double days1900To1904 = 1462;

const std::pair<const char*, int> sheetErrorCodes[] = {{"#NULL!", 2000}, {"#DIV/0!", 2007}, {"#VALUE!", 2015},
                                                       {"#REF!", 2023},  {"#NAME?", 2029},  {"#NUM!", 2036},
                                                       {"#N/A", 2042}};

} // namespace

bool IsDateFormatCode(const QString& Code)
{
    bool quoted = false;
    for (qsizetype i = 0; i < Code.size(); ++i) {
        const QChar c = Code[i].toLower();
        if (c == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'\\' || c == u'_' || c == u'*')
            ++i;
        else if (c == u'[') {
            // Elapsed times such as [h] or [mm] count as dates; another bracket such as [Red] is
            // passed over whole, so its "d" does not.
            const qsizetype end = Code.indexOf(u']', i);
            const QString inner = Code.mid(i + 1, end - i - 1).toLower();
            if (inner == u"h" || inner == u"hh" || inner == u"m" || inner == u"mm" || inner == u"s" || inner == u"ss")
                return true;
            i = end < 0 ? Code.size() : end;
        } else if (c == u'd' || c == u'm' || c == u'y' || c == u'h' || c == u's')
            return true;
    }
    return false;
}

bool IsDateFormatId(int Id)
{
    return (Id >= 14 && Id <= 22) || (Id >= 45 && Id <= 47) || (Id >= 27 && Id <= 36) || (Id >= 50 && Id <= 58);
}

CellFormat FormatOfCode(const QString& Code)
{
    if (Code.trimmed() == u"@")
        return CellFormat::Text;
    return IsDateFormatCode(Code) ? CellFormat::Date : CellFormat::General;
}

CellFormat FormatOfId(int Id)
{
    if (Id == 49)
        return CellFormat::Text;
    return IsDateFormatId(Id) ? CellFormat::Date : CellFormat::General;
}

double OleDateOfSerial(double Serial, bool Date1904)
{
    if (Date1904)
        return Serial + days1900To1904;
    // Sheet serials count a 29 February 1900 as day 60, which OLE dates lack, so the days before
    // it lie one apart: serial 1 becomes 2. Values below 1 stay as they are.
    return Serial >= 1 && Serial < 60 ? Serial + 1 : Serial;
}

double SerialOfOleDate(double Date, bool Date1904)
{
    if (Date1904)
        return Date - days1900To1904;
    // OLE date 60, 28 February 1900, goes back to serial 59; from 61 on both counts agree.
    return Date >= 2 && Date < 61 ? Date - 1 : Date;
}

int ErrorCodeOfText(const QString& Text)
{
    for (const auto& [text, code] : sheetErrorCodes)
        if (Text == QLatin1String(text))
            return code;
    // An unlisted text gets the code of #VALUE!.
    return 2015;
}

QString ErrorTextOfCode(int Code)
{
    for (const auto& [text, code] : sheetErrorCodes)
        if (code == Code)
            return QString::fromLatin1(text);
    return QStringLiteral("#VALUE!");
}

OleVariant TypedInput(const QString& Text, bool TextFormat)
{
    if (TextFormat)
        return Text;
    double number = 0;
    // Only a text the number would be written back as becomes one: "007" does not, since 7 gives
    // "7".
    if (TextToNumber(Text, number) && std::isfinite(number) && NumberText(number) == Text)
        return OleVariant(number);
    if (Text == OleVariant(true).ToText())
        return OleVariant(true);
    if (Text == OleVariant(false).ToText())
        return OleVariant(false);
    if (double days = 0; TextToDate(Text, days))
        return OleVariant::Date(days);
    return Text;
}

OleVariant StoredInput(const OleVariant& Value, const OleVariant& Held, bool TextFormat)
{
    if (Value.Type() != OleType::Text)
        return Value;
    const QString text = Value.ToText();
    switch (Held.Type()) {
    case OleType::Number:
    case OleType::Date:
    case OleType::Boolean:
    case OleType::Text:
        // An unchanged text keeps the held value and its type, whatever the format: a held text
        // "12" does not turn into a number.
        if (Held.ToText() == text)
            return Held;
        break;
    default: break;
    }
    return TypedInput(text, TextFormat);
}

} // namespace platform::office
