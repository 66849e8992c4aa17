#pragma once

// Which lines of a copy the grid made head and close it, and which fields
// of each line are labels. A copy of the save range brings the grid's title
// rows first and its footer rows last, and with the fixed cells saved its
// label columns at both ends of each line; a paste lays only the records
// between them on records, and only their fields between the labels, so
// that no title or footer line of the copy becomes a record of the grid it
// lands in (which keeps its own title and footer rows) and every value
// lands in its own column. The count rides beside the text in
// a format of the grid's own; other programs read the text as it is, and
// text from anywhere else carries no count and lands line for line.

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <algorithm>
#include <optional>

extern const QString CopiedRowsClipboardFormat;

struct TCopiedRows {
    int titles = 0;
    int footers = 0;
    // the copy's lines, title and footer lines among them
    int lines = 0;
    // the length of the text the count was written beside, so that it never
    // speaks for another text
    qsizetype textLength = 0;
    // the fields of each line from the fixed columns left and right
    int labels = 0;
    int rightLabels = 0;

    int records() const { return std::max(lines - titles - footers, 0); }
    // the fields of a line of Fields that are no labels
    int values(int Fields) const { return std::max(Fields - labels - rightLabels, 0); }
};

QByteArray CopiedRowsBytes(const TCopiedRows& Rows);
// The count beside the clipboard's text; none when the text is not the one
// the grid wrote it with.
std::optional<TCopiedRows> ClipboardCopiedRows();
// The record lines of the grid's copy, each with its line break, without
// their label fields.
QString CopiedRecordLines(const QString& Text, const TCopiedRows& Rows);
// The clipboard's text; of the grid's own copy its record lines only.
QString ClipboardRecordText();
