#pragma once

// The rich-text form (RTF) of the rich edit, as far as a rich editor writes
// it: font and colour tables, bold, italic, underline, strike-out, font, size
// and colour, sub- and superscript, paragraphs, line breaks and tabs, "\'hh"
// in code page 1252 and "\uN" with its stand-ins. Groups that hold no text
// (tables, pictures, "\*" destinations) are left out and an unknown control
// word is passed over, never shown.
//
// RTF comes from outside (pasted, dropped, loaded), so reading is bounded:
// nesting depth, number of groups and length of the text read. A text that
// breaks a bound or is cut off is read as far as it goes.

#include <QtCore/QString>

class QTextDocument;

namespace platform {

inline constexpr int RtfMaxDepth = 200;
inline constexpr int RtfMaxGroups = 100000;
inline constexpr int RtfMaxTextLength = 1 << 20;

// The character format property in which the reader keeps a run's size as
// the RTF gave it, in half-points, beside the whole pixels it is laid out in;
// the writer gives it back while the pixel size is still the one it gave.
inline constexpr int RtfHalfPointsProperty = 0x100000 + 0x5246;  // QTextFormat::UserProperty + 'RF'

// The whole pixels at 96 per inch that a size in half-points is laid out in.
int RtfPixelsOfHalfPoints(int HalfPoints);

// True when the text begins as RTF does ("{\rtf").
bool IsRtfText(const QString& Text);

// Clears the document and fills it from the RTF text. Text without a font or
// size of its own keeps the document's default font. False when a bound
// stopped the reading.
bool ReadRtf(QTextDocument* Document, const QString& Rtf);

// The text of the RTF: paragraphs and line breaks become CR LF.
QString RtfToPlainText(const QString& Rtf);

// The RTF without carriage returns and line feeds, read as before: a line
// break that ends a control word becomes the blank that ends it, and "\" with
// a line break (a paragraph mark) becomes "\par".
QString RtfWithoutLineBreaks(const QString& Rtf);

// The document as RTF in 7-bit characters; line ends (CR LF) follow each
// paragraph, as rich editors write them.
QString DocumentToRtf(const QTextDocument* Document);

} // namespace platform
