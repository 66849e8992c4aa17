#include "platform/office/TypedNumber.h"

#include "platform/core/locale/DateTimeText.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/locale/NumberText.h"
#include "platform/core/text/SysUtils.h"
#include "platform/office/OleAutomation.h"
#include "platform/office/OleValueText.h"

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::office {

QString TextAsRead(const QString& Text)
{
    QString out = LatinDigits(Text);
    out.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
    return MinusSignsAsHyphen(out);
}

int SignificantDigits(const QString& NumberText)
{
    QString digits;
    for (const QChar c : NumberText) {
        if (c == u'e' || c == u'E')
            break;
        if (c.isDigit())
            digits += c;
    }
    const qsizetype first = digits.indexOf(QRegularExpression(QStringLiteral("[1-9]")));
    if (first < 0)
        return 0;
    qsizetype last = digits.size() - 1;
    while (last > first && digits[last] == u'0')
        --last;
    return int(last - first + 1);
}

namespace {

// A number as the reader writes it plainly ("-12.50E-3"): its parts.
struct PlainNumber {
    bool negative = false;
    bool point = false;
    QString whole;
    QString fraction;
    QString exponent; // its digits; empty without an exponent
};

PlainNumber plainParts(const QString& Plain)
{
    PlainNumber p;
    qsizetype i = 0;
    p.negative = Plain.startsWith(u'-');
    if (p.negative)
        ++i;
    for (; i < Plain.size() && Plain[i].isDigit(); ++i)
        p.whole += Plain[i];
    p.point = i < Plain.size() && Plain[i] == u'.';
    if (p.point)
        for (++i; i < Plain.size() && Plain[i].isDigit(); ++i)
            p.fraction += Plain[i];
    for (; i < Plain.size(); ++i)
        if (Plain[i].isDigit())
            p.exponent += Plain[i];
    // ".5" is 0.5 and "5." is 5, as a spreadsheet reads them typed
    if (p.whole.isEmpty() && !p.fraction.isEmpty())
        p.whole = QStringLiteral("0");
    return p;
}

// The most decimals a sheet's number format shows.
constexpr qsizetype maxFormatDecimals = 30;

// The zeros that show the decimals as written ("" or ".00").
QString decimalsCode(const PlainNumber& P) { return P.fraction.isEmpty() ? QString() : u'.' + QString(P.fraction.size(), u'0'); }

// The number format that shows a number as it was written, in the sheet's
// locale-free codes: its decimals kept ("1234.50" is "0.00"), and with an
// exponent its digits before the point and the exponent's digits too
// ("1e5" is "0E+0", "1.50E-3" "0.00E+0", "12.5e3" "00.0E+0"); none where
// the general format shows it so.
QString formatAsWritten(const PlainNumber& P)
{
    if (P.exponent.isEmpty() && !P.fraction.endsWith(u'0'))
        return QString();
    QString code = (P.exponent.isEmpty() ? QStringLiteral("0") : QString(P.whole.size(), u'0')) + decimalsCode(P);
    if (!P.exponent.isEmpty())
        code += QStringLiteral("E+") + QString(P.exponent.size(), u'0');
    return code;
}

struct WrittenNumber {
    double value = 0;
    PlainNumber parts;
};

// Whether every "." and "," of a number's text is the locale's decimal sign
// or its thousands separator: the reader of the grid takes another for the
// decimal point (a keypad's, another program's), but typed into a sheet of
// the locale it is no number ("1.5" in fr_FR and sv_SE as in de_DE).
bool ownSeparators(const QString& Read, const TFormatSettings& Settings)
{
    return std::none_of(Read.begin(), Read.end(), [&](QChar c) {
        return (c == u'.' || c == u',') && !IsDecimalSeparator(c, Settings) && !IsThousandSeparator(c, Settings);
    });
}

// A number the grid reads in Read (as read, without blanks around it; a
// "-" and no "+" before it; the locale's own separators and groups), where the
// number keeps what was written: no leading zeros (00123), no minus of a
// zero, digits on at least one side of the point (".5", "5." and "-.5" are
// numbers as the grid and a spreadsheet read them), no more decimals than a format
// shows, a value a sheet holds (not 1e400 nor 1e-400), at most 15
// significant digits (a sheet keeps and shows 15), and digits that the
// number's own text shows, but for the decimals' trailing zeros.
std::optional<WrittenNumber> writtenNumber(const QString& Read)
{
    if (Read.isEmpty() || Read.trimmed() != Read || Read.startsWith(u'+') || Read.startsWith(u"-+") || Read.startsWith(u"--"))
        return std::nullopt;
    const TFormatSettings settings = FormatSettings();
    if (!ownSeparators(Read, settings))
        return std::nullopt;
    const std::optional<LocaleNumber> n = ReadLocaleNumber(Read, settings);
    double number = 0;
    if (!n || !TextToNumber(n->plain, number) || !std::isfinite(number))
        return std::nullopt;
    const PlainNumber p = plainParts(n->plain);
    if (p.whole.isEmpty() || (p.whole.size() > 1 && p.whole.front() == u'0') || (p.negative && number == 0) ||
        p.fraction.size() > maxFormatDecimals)
        return std::nullopt;
    const int digits = SignificantDigits(n->plain);
    if (digits > 15)
        return std::nullopt;
    if (!p.exponent.isEmpty()) {
        if (number == 0 ? digits != 0 : std::abs(number) < std::numeric_limits<double>::min())
            return std::nullopt;
    } else {
        QString fraction = p.fraction;
        while (fraction.endsWith(u'0'))
            fraction.chop(1);
        const QString own = (p.negative ? QStringLiteral("-") : QString()) + p.whole +
                            (fraction.isEmpty() ? QString() : NumberDecimalSeparator() + fraction);
        if (NumberText(number) != own)
            return std::nullopt;
    }
    return WrittenNumber{number, p};
}

// A number after an optional sign: "+" is left out where a sign may stand
// (Signed), and no sign is taken where none may.
std::optional<WrittenNumber> signedNumber(const QString& Read, bool Signed)
{
    const bool plus = Read.startsWith(u'+');
    if (!Signed && (plus || Read.startsWith(u'-')))
        return std::nullopt;
    const QString number = plus ? Read.mid(1) : Read;
    if (plus && (number.startsWith(u'-') || number.startsWith(u'+')))
        return std::nullopt;
    return writtenNumber(number);
}

// a blank typed between a number and its sign: any space
bool spaceBetween(QChar c) { return c.category() == QChar::Separator_Space; }

// Text without Suffix at its end and one blank before it; empty when it
// does not end so.
QString withoutSuffix(const QString& Text, const QString& Suffix)
{
    if (Suffix.isEmpty() || !Text.endsWith(Suffix))
        return QString();
    QString rest = Text.chopped(Suffix.size());
    if (!rest.isEmpty() && spaceBetween(rest.back()))
        rest.chop(1);
    return rest;
}

std::optional<OleVariant> plainForm(const QString& Read, bool Signed)
{
    const std::optional<WrittenNumber> n = signedNumber(Read, Signed);
    if (!n)
        return std::nullopt;
    const QString code = formatAsWritten(n->parts);
    return code.isEmpty() ? OleVariant(n->value) : OleVariant::Number(n->value, code);
}

// Text without Prefix in front of its number (after the number's sign) and
// one blank after it, the sign kept: "%7,5" and "-%7,5" as Turkish writes a
// percentage; empty when it does not start so.
QString withoutPrefix(const QString& Text, const QString& Prefix)
{
    const bool signFirst = Text.startsWith(u'-') || Text.startsWith(u'+');
    const QString rest = signFirst ? Text.mid(1) : Text;
    if (!rest.startsWith(Prefix))
        return QString();
    QString number = rest.mid(Prefix.size());
    if (!number.isEmpty() && spaceBetween(number.front()))
        number.remove(0, 1);
    if (number.isEmpty() || number.startsWith(u'-') || number.startsWith(u'+'))
        return QString();
    return signFirst ? Text.front() + number : number;
}

std::optional<OleVariant> percentForm(const QString& Read, bool Signed)
{
    for (const QChar sign : {QChar(u'%'), QChar(0x066A), QChar(0xFF05)}) {
        QString rest = withoutSuffix(Read, QString(sign));
        if (rest.isEmpty() && FormatSettings().PercentBefore)
            rest = withoutPrefix(Read, QString(sign));
        const std::optional<WrittenNumber> n = rest.isEmpty() ? std::nullopt : signedNumber(rest, Signed);
        if (!n || !n->parts.exponent.isEmpty())
            continue;
        // the hundredth of the decimal written, rounded once
        const PlainNumber& p = n->parts;
        const QString hundredth = (p.negative ? QStringLiteral("-") : QString()) + p.whole +
                                  (p.fraction.isEmpty() ? QString() : u'.' + p.fraction) + QStringLiteral("e-2");
        return OleVariant::Number(QLocale::c().toDouble(hundredth), u'0' + decimalsCode(p) + u'%');
    }
    return std::nullopt;
}

// The locale's currency sign, and the form a reader of full-width signs
// takes for it ("¥" for "￥").
QStringList currencySigns(const TFormatSettings& Settings)
{
    const QString sign = TextAsRead(Settings.CurrencyString);
    if (sign.isEmpty() || sign.contains(u'"'))
        return {};
    const QString compatible = sign.normalized(QString::NormalizationForm_KC);
    return compatible == sign ? QStringList{sign} : QStringList{sign, compatible};
}

std::optional<OleVariant> currencyForm(const QString& Read, bool Signed)
{
    const TFormatSettings settings = FormatSettings();
    const bool before = settings.CurrencyFormat == 0 || settings.CurrencyFormat == 2;
    const QString blank = settings.CurrencyFormat >= 2 ? QStringLiteral(" ") : QString();
    const QStringList signs = currencySigns(settings);
    for (const QString& sign : signs) {
        QString amount;
        if (before) {
            // a sign before the currency sign, or after it
            const bool signFirst = Signed && (Read.startsWith(u'-') || Read.startsWith(u'+'));
            const QString rest = signFirst ? Read.mid(1) : Read;
            if (!rest.startsWith(sign))
                continue;
            amount = rest.mid(sign.size());
            if (!amount.isEmpty() && spaceBetween(amount.front()))
                amount.remove(0, 1);
            if (signFirst) {
                if (amount.startsWith(u'-') || amount.startsWith(u'+'))
                    continue;
                amount.prepend(Read.front());
            }
        } else {
            amount = withoutSuffix(Read, sign);
        }
        const std::optional<WrittenNumber> n = amount.isEmpty() ? std::nullopt : signedNumber(amount, Signed);
        if (!n || !n->parts.exponent.isEmpty())
            continue;
        // the locale's own sign, however it was typed
        const QString quoted = u'"' + (before ? signs.front() + blank : blank + signs.front()) + u'"';
        const QString number = QStringLiteral("#,##0") + decimalsCode(n->parts);
        return OleVariant::Number(n->value, before ? quoted + number : number + quoted);
    }
    return std::nullopt;
}

std::optional<OleVariant> fractionForm(const QString& Read, bool Signed)
{
    static const QRegularExpression form(QStringLiteral("^([-+]?)(0|[1-9]\\d{0,11}) ([1-9]\\d{0,2})/([1-9]\\d{0,2})$"));
    const QRegularExpressionMatch m = form.match(Read);
    if (!m.hasMatch() || (!Signed && !m.captured(1).isEmpty()))
        return std::nullopt;
    const qint64 whole = m.captured(2).toLongLong(), numerator = m.captured(3).toLongLong();
    const qint64 denominator = m.captured(4).toLongLong();
    if (numerator >= denominator)
        return std::nullopt;
    const double value = double(whole * denominator + numerator) / double(denominator);
    const QString places(m.captured(4).size(), u'?');
    return OleVariant::Number(m.captured(1) == u"-" ? -value : value, QStringLiteral("# ") + places + u'/' + places);
}

std::optional<OleVariant> unbracketed(const QString& Read, bool Signed)
{
    for (const auto form : {plainForm, percentForm, currencyForm, fractionForm})
        if (std::optional<OleVariant> n = form(Read, Signed))
            return n;
    return std::nullopt;
}

} // namespace

namespace {

std::optional<OleVariant> typedForm(const QString& Read)
{
    if (Read.isEmpty() || Read.trimmed() != Read)
        return std::nullopt;
    if (Read.size() < 3 || !Read.startsWith(u'(') || !Read.endsWith(u')'))
        return unbracketed(Read, true);
    // a negative amount as accounts write it
    const std::optional<OleVariant> n = unbracketed(Read.mid(1, Read.size() - 2), false);
    if (!n || n->ToNumber() == 0)
        return std::nullopt;
    return OleVariant::Number(-n->ToNumber(), n->NumberFormat());
}

// Whether a number as the program reads it would lose what was typed in a
// sheet: leading zeros ("00123"), the sign of a zero, more than 15
// significant digits.
bool losesWhatWasTyped(const QString& Plain)
{
    const QString digits = Plain.startsWith(u'-') ? Plain.mid(1) : Plain;
    if (digits.size() > 1 && digits[0] == u'0' && digits[1].isDigit())
        return true;
    if (Plain.startsWith(u'-') && SignificantDigits(digits) == 0)
        return true;
    return SignificantDigits(digits) > 15;
}

} // namespace

std::optional<OleVariant> ReadTypedNumber(const QString& Text)
{
    const QString read = TextAsRead(Text);
    if (std::optional<OleVariant> n = typedForm(read))
        return n;
    // Any other number a person wrote, as every reader of the program reads
    // it ("- 12", "( 12 )", "12.5" where the locale writes "12,5"), so that
    // the sheet holds the number the grid sums and sorts.
    const std::optional<LocaleNumber> n = ReadShownNumber(Text, FormatSettings());
    double value = 0;
    if (!n || losesWhatWasTyped(n->plain) || !TryStrToFloat(n->plain, value) || !std::isfinite(value))
        return std::nullopt;
    // its trailing zeros or its exponent shown as typed
    const QString code = formatAsWritten(plainParts(n->plain));
    return code.isEmpty() ? OleVariant(value) : OleVariant::Number(value, code);
}

} // namespace platform::office
