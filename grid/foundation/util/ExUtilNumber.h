#pragma once

// Judging and converting numbers in cell texts. The locale's thousand and
// decimal separators are read at every call.

#include <QtCore/QString>

struct TFormatSettings;

// What kind of number a text is: 0 integer, 1 real number, 2 not a number,
// 5 scientific notation; as the one reader of numbers reads the text
// (platform::ReadLocaleNumber), a lone "-" being an integer typed.
enum : int { nkInteger = 0, nkFloat = 1, nkNoNumber = 2, nkScientific = 5 };
int DetectNumberKind(const QString& Text);
// The same with the separators given, for long runs of texts.
int DetectNumberKind(const QString& Text, const TFormatSettings& Settings);

// A displayed number as plain numeric text: trimmed, leading characters that
// cannot start a number dropped (a dropped "-" or surrounding parentheses make
// it negative), then the number at its start as the user's locale writes it
// (platform::ReadLocaleNumberStart: thousands separators only where they
// group digits, the decimal sign written as "."), and the number characters
// right after it ("1-2" stays so); empty when there is no number, or when
// more digits follow after a blank or mark the reader did not take
// ("1 234,5" in en_US: no number, never 1).
QString ExtractNumericText(const QString& Text);

// A number written with "." as its decimal point, blanks around allowed, as
// QString::toDouble reads it. Plain digit texts take a short way that skips
// the general reader's checks for words such as "inf", which sorting many
// rows would otherwise spend most of its time on.
bool ParseDecimalNumber(QStringView Text, double& Value);

// Thousand separators removed and decimal separators written as ".".
QString NormalizeNumberText(const QString& Text);
// The same with the separators given, for long runs of texts: the text itself
// (not a copy) when it holds neither separator.
QString NormalizeNumberText(const QString& Text, const TFormatSettings& Settings);

int MaxOfTwo(int A, int B);
int MinOfTwo(int A, int B);

// Value held within the limits; a limit of 0 or less is no limit, and equal
// limits leave the value alone.
int ClampToLimits(int Value, int Minimum, int Maximum);
