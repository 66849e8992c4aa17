#pragma once

// The one reading of a number in the user's locale, shared by every route a
// number reaches the program by: a cell's number, a typed or pasted text, a
// filter's value, a spin, the calculator, a sort by number.

#include <QString>
#include <QStringView>

#include <optional>

struct TFormatSettings;

namespace platform {

// A number read from a text, written plainly: an optional "-", ASCII
// digits, "." for the decimal sign, "E" and the exponent.
struct LocaleNumber {
    QString plain;
    bool decimal = false;
    bool exponent = false;
    // What follows the number in the text (ReadLocaleNumberStart), its
    // digits as "0".."9".
    QString rest;
};

// A minus before a number: the hyphen-minus in either width ("-", "－"),
// the small hyphen-minus "﹣" and the minus sign U+2212, as input methods,
// keyboards, locales and documents write it. Every reader of numbers asks
// this one set.
bool IsMinusSign(QChar c);
// Any other character Unicode counts as a dash ("‐", "–", "—", U+2010 to
// U+2015, the superscript and subscript minus, the swung dash and the
// dashes of other scripts, beyond the basic plane too) or names a minus
// ("➖", "˗"): pasted from a document before a number, it makes the text no
// number, never a positive one.
bool IsNumberDash(char32_t c);
// Whether a typed or pasted character is a decimal sign as the reader below
// takes it: the locale's own or the one the program writes (with their
// full-width forms and U+066B), or a "." or "," that does not separate the
// locale's thousands (a numeric keypad's key).
bool IsWrittenDecimalSign(QChar c, const TFormatSettings& settings);

// The text with every minus sign written as "-".
QString MinusSignsAsHyphen(QString text);

// The number at the start of a text (blanks before it skipped); the rest of
// the text after it is not looked at, unless the number's own signs run on
// into it ("1.234.5"), which makes it no number. The rules, as the user's
// locale writes numbers and as other programs hand them over:
// - digits of any script; the full-width forms of the signs below, as an
//   input method commits them ("１２．５"); the direction marks some locales write around a
//   sign (U+061C, U+200E, U+200F) are invisible and skipped;
// - a sign "+" or a minus sign (IsMinusSign); a dash (IsNumberDash) is
//   none, and a text it stands before is no number;
// - the locale's thousands separator (any blank where that is a blank, "'"
//   and U+2019 for each other) only where it groups digits: one to three
//   digits before the first, not after a leading zero, three after each
//   (groups of two before them where the locale writes them so, as hi_IN
//   writes 12,34,567; "1,00,000" is no number in en_US);
// - the locale's decimal sign, or the "," the program writes in its place
//   where the locale's is neither "," nor "." (IsDecimalSeparator);
// - any other "." or "," is the decimal point, as a numeric keypad's key,
//   the program's own numbers and other programs' files write it; the
//   locale's thousands separator where it groups no digits makes the text
//   no number ("1.5" and "0.125" in de_DE, "1,5" in en_US): a text is never
//   read as another number than the one its characters show; one that comes
//   after the groups it separated is not ("1.234.5" is no number);
// - an exponent after "E", "e", the Cyrillic "Е" (uk_UA), "×10^" (sv_SE,
//   fa_IR), "·10^" (se_FI) or "اس" (Arabic).
std::optional<LocaleNumber> ReadLocaleNumberStart(QStringView text, const TFormatSettings& settings);

// The whole text one number by the same rules (blanks around it allowed).
std::optional<LocaleNumber> ReadLocaleNumber(QStringView text, const TFormatSettings& settings);

// A number as a person writes it, in a cell, a key, a paste or an editor's
// text: the one reading every place asks. One number by those rules,
// or one wrapped in parentheses (its negative, "(12)"), or one after a sign
// and blanks ("- 12", "− 12"), as a shown number's extraction reads them;
// blanks and line breaks at either end are no part of it ("12\n");
// more than one sign ("--12", "+-12", "(-12)") is no number. A currency
// sign, a unit word or any other word around the number makes it no number
// ("$12", "12 kg", "EUR 12"), so a dash before one too ("–$12"); "$" and
// "0x" are no prefix of a hexadecimal number here. The editors, the spin,
// the calculator, the track bar, the typed drop-downs, Ints, Floats, the
// sum, the sort, the filter, the cell format, the series and the workbook
// export ask this.
std::optional<LocaleNumber> ReadShownNumber(QStringView text, const TFormatSettings& settings);

// The value of a text that is one number by those rules.
bool TryStrToLocaleFloat(QStringView text, const TFormatSettings& settings, double& value);

// The value of a cell's number as ReadShownNumber reads it.
bool TryStrToShownFloat(QStringView text, const TFormatSettings& settings, double& value);

// The value of a cell's whole number as ReadShownNumber reads it: a text
// with a decimal sign or an exponent is none ("12.0", "1E3"), never rounded
// or cut; within 64 bits, or within int.
bool TryStrToShownWhole(QStringView text, const TFormatSettings& settings, qint64& value);
bool TryStrToShownInt(QStringView text, const TFormatSettings& settings, int& value);

// The value of a text that is one whole number by those rules (its groups
// as the locale writes them, "1.234" in de_DE), without a decimal sign or an
// exponent, within 64 bits.
bool TryStrToLocaleWhole(QStringView text, const TFormatSettings& settings, qint64& value);

} // namespace platform
