#pragma once

// Characters a file or clipboard block cannot hold in its character set,
// written as numeric character references instead of being lost.

#include <QtCore/QString>

// Every character that Keep refuses (a pair of surrogates counting as one)
// as "&#n;" with its code point in decimal.
QString CharacterReferences(const QString& Text, bool (*Keep)(char32_t Code));

// The Keep rule of 7-bit text, which reads the same in every character set
// built on ASCII: code points below 128.
bool IsSevenBit(char32_t Code);

// The characters XML cannot hold at all, not even as a reference (the C0
// controls but tab, line feed and carriage return; U+FFFE and U+FFFF; a half
// of a surrogate pair standing alone), as "_xHHHH_", the form spreadsheet
// programs write them in; an "_" that would begin such a form in the text
// itself is written "_x005F_". Any XML reader takes the document, and
// DecodeXmlEscapes gives the text back whole. It reads only the forms
// written here: another program's "PUMP_x0031_" stays its text.
QString XmlEscapes(const QString& Text);
QString DecodeXmlEscapes(const QString& Text);
