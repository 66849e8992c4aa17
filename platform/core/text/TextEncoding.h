#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// How a text is written to a file.
enum class TEncoding {
    ANSI,      // Windows-1252, no byte-order mark
    UTF8,      // UTF-8 with the mark EF BB BF
    UTF8NoBOM, // UTF-8 without a mark
    Unicode,   // UTF-16 little-endian with the mark FF FE
};

namespace platform {

// UTF-8 bytes as text with every character kept. A leading U+FEFF is a
// character of the value here: only a file's own start can hold a byte-order
// mark (DecodeText drops it there), whereas the toolkit's fromUtf8 drops it
// from any value and so loses it on the next save.
QString StringFromUtf8(QByteArrayView bytes);

// Decodes file content: a byte-order mark selects UTF-8, UTF-16 LE or
// UTF-16 BE (the mark is dropped); without one the bytes are ANSI.
QString DecodeText(const QByteArray& bytes);

// Decodes a file another program wrote and this one only reads (a language
// file, a device description): a mark selects its encoding; without one,
// bytes valid as UTF-8 past ASCII are UTF-8, as the editors of this system
// save them, and anything else is ANSI. Files the program writes itself keep
// DecodeText, so that what it wrote as ANSI reads back the same.
QString DecodeForeignText(const QByteArray& bytes);

// Encodes a text for a file, the mark included where the encoding has one.
// An ASCII text given over as ANSI becomes its bytes in its own buffer.
QByteArray EncodeText(QString text, TEncoding encoding);

// The form of a text file's bytes, which a write keeps: the encoding its
// byte-order mark names, else UTF-8 (without a mark) when the bytes are
// valid UTF-8 past ASCII, as editors on this system write, else the ANSI
// code page. Bytes of ASCII alone are Ansi: every 8-bit form reads them alike.
enum class TextForm { Ansi, Utf8, Utf8Mark, Utf16LE, Utf16BE };

// Whether the bytes are valid UTF-8.
bool IsUtf8(QByteArrayView bytes);
TextForm FormOfBytes(QByteArrayView bytes);
// The text of bytes of that form, its mark dropped.
QString DecodeInForm(const QByteArray& bytes, TextForm form);
// The text's bytes in the form, preceded by the form's mark when WithMark;
// false when the ANSI code page has no place for one of its characters.
bool EncodeInForm(const QString& text, TextForm form, bool withMark, QByteArray& out);

} // namespace platform
