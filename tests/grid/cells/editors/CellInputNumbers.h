#pragma once

// The cell input model's numbers: what a cell's text reads as, as a user of
// the locale reads it. Written from what the user expects, not from the
// grid's readers.

#include "tests/grid/cells/editors/CellInputMoments.h"

#include <optional>

namespace cellinput {

// The minus as users write it: the hyphen-minus in either width, the small
// hyphen-minus and the minus sign U+2212.
inline const QString ModelMinusSigns = QStringLiteral("-\uFF0D\uFE63\u2212");

struct ModelNumber {
    double value = 0;
    bool decimal = false;  // written with a decimal sign
    bool exponent = false; // written with an exponent
    bool negative = false; // a minus, "(12)" or "- 12", also of a zero
};

// The ASCII sign a full-width "＇", "＋", "，" or "．" stands for, as an input
// method commits it; any other character as it is.
QChar FullWidthSignAsAscii(QChar c);

// The number a whole text means (blanks around it allowed), or none:
// - digits of any script; the invisible direction marks written before a
//   sign (U+061C, U+200E, U+200F) are no part of what is read;
// - one sign first: "+" or a minus (ModelMinusSigns); any other dash makes
//   the text no number;
// - a thousands separator of the locale (any blank where that is a blank;
//   "'" and U+2019 stand for each other) separates groups of three digits,
//   the first of one to three, and of two between them where the locale
//   writes them so, as hi_IN writes 12,34,567 ("1,00,000" is no number in
//   en_US); where the text's separators group digits so, they do;
// - where the locale writes a long number's first group of four digits
//   whole (es_ES "1234.567"), a first group of four is a group too;
// - otherwise one "." or "," that is not the thousands separator is the
//   decimal point (a file written under another locale, the program's own
//   "." or ","), as is the locale's own decimal sign; a "." or "," after
//   the groups that is not their separator is the decimal point too
//   ("1'234,5" in de_CH); the thousands separator where it groups no
//   digits makes the text no number ("1.5" in de_DE): a text is never read
//   as another number than the one its characters show;
// - an exponent after "E", "e", the Cyrillic "Е", "×10^", "·10^" or "اس",
//   with a sign or none;
// - the full-width forms of the signs (FullWidthSignAsAscii) are the signs;
//   U+066B is a decimal sign and U+066C a thousands separator in every
//   locale;
// - "(12)", "( 12 )" and "- 12" are -12, with one sign in all;
// - a currency sign, a unit word, "$" or "0x" beside the digits makes a
//   text: no number.
std::optional<ModelNumber> ReadModelNumber(const QString& text, const LocaleFacts& facts);

// What a paste brings to a number kind: the decimal digits of every script
// as "0".."9", every minus (ModelMinusSigns) as "-", no direction marks.
QString PastedNumberText(const QString& text, const LocaleFacts& facts);

} // namespace cellinput
