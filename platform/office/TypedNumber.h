#pragma once

// The forms in which a number is typed into a spreadsheet cell, read as a
// spreadsheet reads typed input in the user's locale: the number, and the
// number format that shows it as it was typed. A text that is not exactly
// one of these forms is no number here: nothing is guessed.

#include <QtCore/QString>

#include <optional>

namespace platform::office {

class OleVariant;

// A text as it reads: digits of any script as "0".."9", the invisible marks
// of direction some locales write around a sign left out, every minus sign
// (IsMinusSign) as "-".
QString TextAsRead(const QString& Text);

// The significant digits of a number's text (1.50 has 2, 0.001 has 1).
int SignificantDigits(const QString& NumberText);

// The number a text typed in the user's locale (FormatSettings) stands
// for, with the number format code that shows it as typed (none where the
// general format does), as a Number OleVariant; none for any other text.
// The forms, in the locale's digits, its own decimal sign and thousands
// separator, and its groups, without blanks around them:
// - a plain number (the grid's reader of numbers: ".5", "5." and "-.5" too,
//   in de_DE ",5", "5," and "-,5"), also after a "+": its
//   decimals' trailing zeros or its exponent bring the format that shows
//   them ("1234.50" is 1234.5 shown "0.00", "+1e5" 100000 shown "0E+0");
// - a percentage, a number followed by "%" (the Arabic "٪" and the
//   full-width "％" too), with or without a blank before it: a hundredth of
//   the number, shown with its decimals as typed ("30%" is 0.3 shown "0%",
//   "1,5 %" in de_DE 0.015 shown "0.0%");
// - an amount of money, the locale's currency sign on the side the locale
//   writes it, with or without a blank between, a sign before the amount or
//   (where the currency sign comes first) after the currency sign: the
//   amount, shown with its decimals as typed, grouped, and the currency sign
//   where the locale writes it ("$5.00" is 5 shown "$"#,##0.00 in en_US,
//   "5,00 €" 5 shown #,##0.00" €" in de_DE);
// - a whole number and a proper fraction, one blank between them: the sum,
//   shown as a fraction with the denominator's digits ("1 1/2" is 1.5 shown
//   "# ?/?", "-2 3/16" -2.1875 shown "# ??/??"); a fraction alone ("1/2")
//   is a date to some spreadsheets and stays a text here;
// - any of these in parentheses, without a sign of its own: its negative
//   ("(5)" is -5, "($5.00)" -5 shown as "$5.00" is).
// A form stays a text where the number would lose what was typed: leading
// zeros (00123), the sign of a zero (-0, (0)), more than 15 significant
// digits, a value a sheet cannot hold; an exponent with a percent or
// currency sign; more than one sign.
// Any other text that the program's one reader of numbers reads as a
// number (ReadShownNumber: "- 12", "( 12 )", "1.5" where "." groups no
// thousands, blanks around it) is that number in the general format, so
// that the sheet holds what the grid sums and sorts.
std::optional<OleVariant> ReadTypedNumber(const QString& Text);

} // namespace platform::office
