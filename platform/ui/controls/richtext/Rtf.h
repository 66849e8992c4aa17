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
