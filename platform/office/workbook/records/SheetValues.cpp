#include "platform/office/workbook/records/SheetValues.h"

#include "platform/core/locale/DateTimeText.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/office/OleAutomation.h"
#include "platform/office/OleValueText.h"
#include "platform/office/TypedNumber.h"

#include <QtCore/QRegularExpression>

#include <cmath>
#include <optional>
#include <utility>

namespace platform::office {

namespace {

constexpr double days1900To1904 = 1462;

const std::pair<const char*, int> sheetErrorCodes[] = {{"#NULL!", 2000}, {"#DIV/0!", 2007}, {"#VALUE!", 2015},
                                                       {"#REF!", 2023},  {"#NAME?", 2029},  {"#NUM!", 2036},
                                                       {"#N/A", 2042}};

// Whether a bracketed part of a number format counts elapsed time: [h],
// [hh], [m], [mm], [s], [ss].
bool isElapsedPart(const QString& Inner)
{
    return Inner == u"h" || Inner == u"hh" || Inner == u"m" || Inner == u"mm" || Inner == u"s" || Inner == u"ss";
}

// Calls Visit(character, bracketed part) for each character of a number
// format code outside quotes, escapes and fills; a bracketed part comes
// whole, lowered. Stops when Visit returns true and gives that.
template <typename Visit>
bool anyFormatPart(const QString& Code, Visit&& visit)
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
            const qsizetype end = Code.indexOf(u']', i);
            if (visit(QChar(), Code.mid(i + 1, end - i - 1).toLower()))
                return true;
            i = end < 0 ? Code.size() : end;
        } else if (visit(c, QString()))
            return true;
    }
    return false;
}

// The duration a code shows, by the unit of its first elapsed part; General
// for a code that shows none.
CellFormat durationOfCode(const QString& Code)
{
    CellFormat format = CellFormat::General;
    anyFormatPart(Code, [&](QChar, const QString& Inner) {
        if (!isElapsedPart(Inner))
            return false;
        format = Inner.startsWith(u'h') ? CellFormat::DurationHours : Inner.startsWith(u'm') ? CellFormat::DurationMinutes
                                                                                            : CellFormat::DurationSeconds;
        return true;
    });
    return format;
}

} // namespace

bool IsDateFormatCode(const QString& Code)
{
    return anyFormatPart(Code, [](QChar c, const QString& Inner) {
        return isElapsedPart(Inner) || c == u'd' || c == u'm' || c == u'y' || c == u'h' || c == u's';
    });
}

bool IsDateFormatId(int Id)
{
    return (Id >= 14 && Id <= 22) || (Id >= 45 && Id <= 47) || (Id >= 27 && Id <= 36) || (Id >= 50 && Id <= 58);
}

MomentParts MomentPartsOfCode(const QString& Code)
{
    bool day = false, month = false, time = false;
    anyFormatPart(Code, [&](QChar c, const QString& Inner) {
        day = day || c == u'd' || c == u'y';
        month = month || c == u'm';
        time = time || c == u'h' || c == u's' || isElapsedPart(Inner);
        return false;
    });
    return {day || (month && !time), time};
}

MomentParts MomentPartsOfId(int Id)
{
    // m/d/yyyy, d-mmm-yy, d-mmm, mmm-yy
    if (Id >= 14 && Id <= 17)
        return {true, false};
    // h:mm AM/PM, h:mm:ss AM/PM, h:mm, h:mm:ss; mm:ss, [h]:mm:ss, mmss.0
    if ((Id >= 18 && Id <= 21) || (Id >= 45 && Id <= 47))
        return {false, true};
    return {true, true};
}

bool ShowsMoment(MomentParts Parts, double Days)
{
    if (Days >= 0 && Days < 1)
        return Parts.Time;
    return Parts.Day || (Parts.Time && Days != std::floor(Days));
}

CellFormat FormatOfCode(const QString& Code)
{
    if (Code.trimmed() == u"@")
        return CellFormat::Text;
    if (const CellFormat duration = durationOfCode(Code); duration != CellFormat::General)
        return duration;
    if (!IsDateFormatCode(Code))
        return CellFormat::General;
    const bool day = anyFormatPart(Code, [](QChar c, const QString&) { return c == u'd' || c == u'y'; });
    return day ? CellFormat::DayDate : CellFormat::Date;
}

NumberForm FormOfCode(const QString& Code)
{
    bool percent = false, fraction = false, amount = Code.contains(u'"');
    anyFormatPart(Code, [&](QChar c, const QString& Inner) {
        percent = percent || c == u'%';
        fraction = fraction || c == u'/';
        amount = amount || Inner.startsWith(u'$') || (c.category() == QChar::Symbol_Currency);
        return false;
    });
    return percent ? NumberForm::Percent : fraction ? NumberForm::Fraction : amount ? NumberForm::Amount : NumberForm::Plain;
}

NumberForm FormOfId(int Id)
{
    // 0%, 0.00%; # ?/?, # ??/??; the currency formats
    if (Id == 9 || Id == 10)
        return NumberForm::Percent;
    if (Id == 12 || Id == 13)
        return NumberForm::Fraction;
    return (Id >= 5 && Id <= 8) || (Id >= 41 && Id <= 44) ? NumberForm::Amount : NumberForm::Plain;
}

CellFormat FormatOfId(int Id)
{
    if (Id == 49)
        return CellFormat::Text;
    // the built-in [h]:mm:ss
    if (Id == 46)
        return CellFormat::DurationHours;
    // m/d/yyyy, d-mmm-yy, d-mmm, mmm-yy and m/d/yy h:mm show days
    if ((Id >= 14 && Id <= 17) || Id == 22)
        return CellFormat::DayDate;
    return IsDateFormatId(Id) ? CellFormat::Date : CellFormat::General;
}

namespace {

// Automation dates before 1899-12-30 count their day back from it and their
// time of day forward within that day (-1.25 is 1899-12-29 06:00); a line of
// days counts both forward, so that a day and its time add up.
double lineOfOleDate(double Date)
{
    if (Date >= 0)
        return Date;
    const double day = std::trunc(Date);
    return day + std::abs(Date - day);
}

double oleDateOfLine(double Line)
{
    if (Line >= 0)
        return Line;
    const double day = std::floor(Line);
    return day - (Line - day);
}

// A serial of the 1904 system's first day is a time of day alone (a time
// cell shows it so), as automation holds a time alone on its day 0: taken
// over as it is, it keeps every bit, and a typed time stays a time.
bool isTimeAlone(double Line) { return Line >= 0 && Line < 1; }

} // namespace

bool SerialIsDate(double Serial, bool Date1904) { return Date1904 || Serial < 60 || Serial >= 61; }

double OleDateOfSerial(double Serial, bool Date1904, bool Days)
{
    if (Date1904)
        return isTimeAlone(Serial) && !Days ? Serial : oleDateOfLine(Serial + days1900To1904);
    // serials before 1 count back from 1899-12-30 as the readers of the
    // sheets do
    return oleDateOfLine(Serial >= 1 && Serial < 60 ? Serial + 1 : Serial);
}

bool OleDateHasSerial(double Date, bool Date1904)
{
    const double line = lineOfOleDate(Date);
    return Date1904 || line < 1 || line >= 2;
}

double SerialOfOleDate(double Date, bool Date1904)
{
    const double line = lineOfOleDate(Date);
    if (Date1904)
        return isTimeAlone(line) ? line : line - days1900To1904;
    return line >= 2 && line < 61 ? line - 1 : line;
}

OleVariant NumberCellValue(double Number, CellFormat Format, bool Date1904)
{
    if (Format == CellFormat::DurationHours)
        return OleVariant::Duration(Number, u'h');
    if (Format == CellFormat::DurationMinutes)
        return OleVariant::Duration(Number, u'm');
    if (Format == CellFormat::DurationSeconds)
        return OleVariant::Duration(Number, u's');
    return ShowsDates(Format) ? SerialCellValue(Number, Date1904, Format == CellFormat::DayDate) : OleVariant(Number);
}

OleVariant SerialCellValue(double Serial, bool Date1904, bool Days)
{
    return SerialIsDate(Serial, Date1904) ? OleVariant::Date(OleDateOfSerial(Serial, Date1904, Days)) : OleVariant(Serial);
}

void DurationColumn::Add(const OleVariant& Value)
{
    if (Value.Type() == OleType::Duration) {
        mixed_ = mixed_ || (!unit_.isNull() && unit_ != Value.DurationUnit());
        unit_ = Value.DurationUnit();
    } else {
        mixed_ = mixed_ || Value.Type() == OleType::Number || Value.Type() == OleType::Date;
    }
}

int ErrorCodeOfText(const QString& Text)
{
    for (const auto& [text, code] : sheetErrorCodes)
        if (Text == QLatin1String(text))
            return code;
    return 2015;
}

QString ErrorTextOfCode(int Code)
{
    for (const auto& [text, code] : sheetErrorCodes)
        if (code == Code)
            return QString::fromLatin1(text);
    return QStringLiteral("#VALUE!");
}

namespace {

// A time of day the grid reads, written as a clock writes it: hours of one
// or two digits, minutes and seconds of two, a fraction of the seconds, the
// locale's designator ("13:45:30" or "1:45:30 PM" in en_US alike, never a
// ratio such as "3:1").
bool timeWriting(const QString& Text, double& Days)
{
    TDateTime time = 0;
    if (!ParseLocaleTime(Text, time) || time < 0 || time >= 1)
        return false;
    const QString sep = QRegularExpression::escape(QString(FormatSettings().TimeSeparator));
    const QRegularExpression clock(QStringLiteral("^\\D*\\d{1,2}%1\\d\\d(?:%1\\d\\d(?:[.,]\\d{1,3})?)?\\D*$").arg(sep));
    if (!clock.match(TextAsRead(Text)).hasMatch())
        return false;
    Days = time;
    return true;
}

// A date typed in the locale's short date, with or without a time of day,
// as the grid's date reader takes it (the locale's order, separators and
// digits; a year of one or two digits by the typed-year rule), without
// blanks around it; where the locale writes times with its date separator,
// a clock's writing is a time, not a date.
bool typedDate(const QString& Text, double& Days)
{
    TDateTime date = 0;
    return Text.trimmed() == Text && ParseLocaleDateNotTime(Text, date) && ReadDateText(Text, Days);
}

// A date as ISO 8601 writes it ("2024-04-15"), alone or with a time of day
// after a blank ("2024-04-15 10:45", "2024-04-15 10:45:30.250"): a
// spreadsheet takes this writing as that date in every locale, whatever the
// locale's own short date. Nothing else of the writing is taken (a one-digit
// month, a "T" before the time, a zone): such a text stays a text.
bool isoDate(const QString& Text, double& Days)
{
    static const QRegularExpression iso(QStringLiteral(
        "^([0-9]{4})-([0-9]{2})-([0-9]{2})(?: ([0-9]{2}):([0-9]{2})(?::([0-9]{2})(?:\\.([0-9]{1,3}))?)?)?$"));
    const QRegularExpressionMatch m = iso.match(LatinDigits(Text));
    if (!m.hasMatch())
        return false;
    const auto field = [&m](int N) { return m.captured(N).toInt(); };
    const QString fraction = m.captured(7);
    const int ms = fraction.isEmpty() ? 0 : (fraction + QStringLiteral("00")).left(3).toInt();
    TDateTime date = 0, time = 0;
    if (!TryEncodeDate(field(1), field(2), field(3), date) || !TryEncodeTime(field(4), field(5), field(6), ms, time))
        return false;
    Days = DateSerial(field(1), field(2), field(3), field(4), field(5), field(6) + ms / 1000.0);
    return true;
}

// Elapsed time typed as a spreadsheet takes it: hours, then minutes and
// optionally seconds of two digits each, with the locale's time separator,
// reaching a day or more ("36:30", "24:00:00"); below a day the same
// writing is a time of day.
bool typedDuration(const QString& Text, double& Days)
{
    const QString sep = QRegularExpression::escape(QString(FormatSettings().TimeSeparator));
    const QRegularExpression pattern(QStringLiteral("^(\\d{1,9})%1([0-5]\\d)(?:%1([0-5]\\d))?$").arg(sep));
    const QRegularExpressionMatch m = pattern.match(LatinDigits(Text));
    if (!m.hasMatch() || m.captured(1).toLongLong() < 24)
        return false;
    const double seconds = m.captured(1).toDouble() * 3600 + m.captured(2).toDouble() * 60 + m.captured(3).toDouble();
    Days = seconds / 86400;
    return true;
}

} // namespace

OleVariant TypedInput(const QString& Text, bool TextFormat)
{
    if (TextFormat)
        return Text;
    if (std::optional<OleVariant> number = ReadTypedNumber(Text))
        return *number;
    if (Text == OleVariant(true).ToText())
        return OleVariant(true);
    if (Text == OleVariant(false).ToText())
        return OleVariant(false);
    if (double days = 0; isoDate(Text, days) || typedDate(Text, days) || timeWriting(Text, days))
        return OleVariant::Date(days);
    if (double days = 0; typedDuration(Text, days))
        return OleVariant::Duration(days, u'h');
    return Text;
}

OleVariant StoredInput(const OleVariant& Value, const OleVariant& Held, bool TextFormat)
{
    if (Value.Type() != OleType::Text)
        return Value;
    const QString text = Value.ToText();
    switch (Held.Type()) {
    case OleType::Number:
    case OleType::Text:
        if (Held.ToText() == text)
            return Held;
        break;
    case OleType::Date:
        if (Held.ToText() == text)
            return Held;
        // a date the user changed stays a date, typed with or without its
        // time; a time-of-day cell takes a time alone
        if (double days = 0; ReadDateText(text, days))
            return OleVariant::Date(days);
        else if (TDateTime time = 0; Held.ToNumber() >= 0 && Held.ToNumber() < 1 && ParseLocaleTime(text, time))
            return OleVariant::Date(time);
        break;
    case OleType::Boolean:
        if (Held.ToText() == text)
            return Held;
        // a Boolean the user changed stays one in any case (TRUE, false)
        if (text.compare(OleVariant(true).ToText(), Qt::CaseInsensitive) == 0)
            return OleVariant(true);
        if (text.compare(OleVariant(false).ToText(), Qt::CaseInsensitive) == 0)
            return OleVariant(false);
        break;
    case OleType::Duration:
        // a duration the user changed stays a duration
        if (double days = 0; Held.ToText() == text)
            return Held;
        else if (TextToDuration(text, Held.DurationUnit(), days))
            return OleVariant::Duration(days, Held.DurationUnit());
        break;
    default: break;
    }
    return TypedInput(text, TextFormat);
}

} // namespace platform::office
