#pragma once

// The first table of an HTML file as a browser lays it out: one list of
// texts per table row, as many texts as the table has columns; a cell that
// spans columns or rows has its text at every place it covers, a place no
// cell fills is empty. A cell's text is what a reader sees: tags inside it
// left out, a line break as "\r\n", character references as their
// characters, each run of white space one blank and none at either end, a
// non-breaking blank a blank, and a cell of blanks alone empty.

#include <QtCore/QByteArray>
#include <QtCore/QStringList>

#include <vector>

namespace gridmodel {

// Read by the toolkit's rich-text document: the reference reader, whose
// cost per row is too high for a grid of thousands of rows.
std::vector<QStringList> htmlTableByDocument(const QByteArray& html);

// Read by a walk of the tags, costing the file's length.
std::vector<QStringList> htmlTableByTags(const QByteArray& html);

} // namespace gridmodel
