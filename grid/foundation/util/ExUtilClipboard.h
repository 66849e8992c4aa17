#pragma once

// Conversions that carry cell texts with line breaks, quotes, markup or
// characters outside the code page through the grid's text, HTML and
// clipboard formats. CR is character 13, LF character 10; positions count
// from 1.

#include "platform/ui/paint/Colors.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

// Turns an HTML fragment into the whole clipboard document of the "HTML
// Format": the header with the byte offsets of the document and the fragment
// (the document is meant to be written one byte per character), then the
// document around the fragment.
void BuildClipboardHtml(QString& Html);

// Escape form: CR as backslash and "n", LF dropped; and back (CR only).
QString LineBreaksToEscapes(const QString& Text);
QString EscapesToLineBreaks(const QString& Text);

// A text that an encoding of line breaks cannot bring back (one holding
// character 11, which the quoted forms of the delimited file and of the
// spreadsheet clipboard use for CR LF; in the tilde form, see
// NeedsLiteralTildeForm) is quoted in the literal form: a double quote, a
// CR LF that marks the form, the text with its quotes doubled and its line
// breaks as they are, a double quote. Those encodings never put a raw CR LF
// inside quotes, so a quoted field whose text begins with CR LF and whose
// rest only the literal form carries (OnlyLiteral: HoldsVerticalTab, or
// NeedsLiteralTildeForm) is in the literal form: TakeLiteralField then drops
// the mark and says so; any other field is left to the older rules.
QString QuoteLiteralField(const QString& Text);
bool HoldsVerticalTab(QStringView Text);
bool TakeLiteralField(QString& Field, bool (*OnlyLiteral)(QStringView));

// Tab- and line-separated clipboard text. A field holding a TAB, CR or LF,
// or beginning with a double quote, is written in double quotes with each
// inner quote doubled and its line breaks as they are (in the literal form
// when it holds a character 11). Reading, a line ends at CR LF, CR or LF
// outside quotes (so text from programs that end lines with LF alone reads
// line by line); a field that begins with a double quote and has its closing
// quote before a TAB, a break or the end is unquoted, and unless it is in
// the literal form or holds a CR or LF, each character 11 becomes CR LF (the
// spreadsheet form). An unquoted field keeps its characters 11. A text
// ending with a line break has an empty last line.
QString QuoteClipboardField(const QString& Text);
QList<QStringList> SplitClipboardText(const QString& Text);
// The raw text of Count lines from line First (counted as SplitClipboardText
// counts them), with the line break that ends each.
QString ClipboardTextLines(const QString& Text, int First, int Count);

// Delimited export: each CR LF becomes character 11 and the text is wrapped
// in double quotes. The decoding turns each character 11 into CR LF.
// Neither is for a text that holds a character 11 of its own: that one goes
// in the literal form.
void QuoteCellForExport(QString& Text);
void VerticalTabsToCrLf(QString& Text);

// The tilde form of the delimited file (JavaCSV): CR becomes "~" and LF is
// dropped; back, each "~" becomes CR LF and a text of just "^" (which an
// empty text is written as) becomes empty. It brings back every text but
// those NeedsLiteralTildeForm finds: a text of just "^", or one holding a
// "~" of its own or a CR or LF that is not part of a CR LF.
void CrToTilde(QString& Text);
void TildeToCrLf(QString& Text);
bool NeedsLiteralTildeForm(QStringView Text);

// One-line records: a text holding a line break gets CR as character 9, LF
// as 8 and character 0 as 1; decoding undoes that when the text holds a
// character 8. A text that form cannot bring back (a lone CR, a TAB or
// character 8 beside a break, character 27) is written escaped instead:
// characters 8 and 27, then the text with CR, LF, character 0 and character
// 27 as 27 followed by "r", "n", "0" or 27. Without MultiLine decoding keeps
// only the first line.
QString EncodeBreaksForFile(const QString& Text);
QString DecodeBreaksFromFile(const QString& Text, bool MultiLine);

// HTML: CR becomes "<br>", LF stays.
QString LineBreaksToHtml(const QString& Text);
// Every blank becomes "&nbsp;".
QString SpacesToNbsp(const QString& Text);

// The text before the first CR; it leaves Source together with the CR and a
// directly following LF. Source keeps the rest only with KeepRest. Without a
// CR the line is the whole source and the source becomes empty.
QString TakeFirstLine(QString& Source, bool KeepRest);
// 1 plus the number of CRs with MultiLine, otherwise 1.
int CountTextLines(const QString& Text, bool MultiLine);

void CrLfToLf(QString& Text);
QString RemoveCarriageReturns(const QString& Text);
QString CrToLf(const QString& Text);

// Every double quote written twice.
QString DoubleEmbeddedQuotes(const QString& Text);
// Each doubled Ch written once.
QString CollapseDoubledChar(QChar Ch, const QString& Text);

// The position of the quote that ends a quoted field (doubled quotes are part
// of the field), 0 when none; also stored in Index.
int FindClosingQuote(QChar Quote, QStringView Text, int& Index);
int CountClosingQuotes(QChar Quote, const QString& Text);

// Text-file export and import in the OEM code page. The text stands for the
// bytes of the file as the ANSI code page reads and writes them.
void AnsiToOemText(QString& Text);
void OemToAnsiText(QString& Text);

// "RRGGBB" of the stored colour value (system colours are not resolved).
QString ColorToHtmlHex(TColor Color);

// When the text holds the link prefix (given in upper case, matched in any
// case): Linked becomes the text with "<" and ">" escaped and the address
// that begins at the prefix wrapped in an anchor; false otherwise (Linked is
// then left alone).
bool WrapUrlInAnchor(const QString& Text, const QString& Prefix, QString& Linked);
