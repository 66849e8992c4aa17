#pragma once

// A document as the Word server holds it: paragraphs (text, alignment, the
// bookmarks that start in them) and tables of cells, each holding its
// paragraphs as the lines of one text. Read from and written to .docx through
// libzip and pugixml; other content of an opened file is not kept.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

namespace platform::office {

// Paragraph alignment as automation numbers it.
enum WordAlignment { waLeft = 0, waCenter = 1, waRight = 2, waJustify = 3 };

struct WordParagraph {
    QString Text;
    int Alignment = waLeft;
    QStringList Bookmarks;
};

struct WordTable {
    int Rows = 0;
    int Cols = 0;
    std::vector<WordParagraph> Cells; // row by row
    WordParagraph& Cell(int Row, int Col) { return Cells[size_t(Row) * size_t(Cols) + size_t(Col)]; }
};

struct WordBlock {
    bool IsTable = false;
    WordParagraph Paragraph;
    WordTable Table;
};

struct WordDocument {
    // Never empty: a document ends with a paragraph.
    std::vector<WordBlock> Blocks{WordBlock{}};
};

WordDocument ReadDocx(const QString& Path);
void WriteDocx(const WordDocument& Doc, const QString& Path);

} // namespace platform::office
