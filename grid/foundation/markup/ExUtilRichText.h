#pragma once

// Rich text of cells. A cell holds rich text in the rich-text form (RTF, read
// and written by platform/ui/controls/richtext) or as the grid's markup: bold,
// italic, underline, strike-out, FONT face, size and colour, subscript,
// superscript and line breaks. Either opens formatted in a text document.

#include <QtCore/QString>

class QTextDocument;

// Clears the document and fills it from markup. Tags other than B, I, U, S,
// FONT, SUB, SUP and BR are passed over; "&lt;", "&gt;", "&amp;", "&quot;" and
// "&nbsp;" stand for their characters; a carriage return is a line break.
void MarkupToDocument(QTextDocument* Document, const QString& Markup);

// Loads a cell's text: RTF and markup formatted, any other text as it stands
// (CR LF as line ends). The document is left unmodified.
void LoadCellRichText(QTextDocument* Document, const QString& CellText);
