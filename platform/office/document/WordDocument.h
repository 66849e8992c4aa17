#pragma once

// A document as the Word server holds it: paragraphs (text, alignment, the
// bookmarks that start in them) and tables of cells, each holding its
// paragraphs as the lines of one text. Read from and written to .docx through
// libzip and pugixml. A document read from .docx is saved by editing its
// package: the blocks added since are put into the body's bytes, and every
// block as it was read keeps its bytes (runs, formats, pictures, fields).

#include "platform/core/files/FileReplacement.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <utility>
#include <vector>

namespace platform::office {

// Paragraph alignment as automation numbers it.
enum WordAlignment { waLeft = 0, waCenter = 1, waRight = 2, waJustify = 3 };

struct WordParagraph {
    QString Text;
    int Alignment = waLeft;
    QStringList Bookmarks;
    // Those of Bookmarks that stand after some of the text (at the end of
    // the paragraph, as a bookmark placed after a caption is kept): a table
    // added at one goes after the paragraph, at any other before it.
    QStringList BookmarksAfterText;
};

struct WordTable {
    int Rows = 0;
    int Cols = 0;
    std::vector<WordParagraph> Cells; // row by row
    WordParagraph& Cell(int Row, int Col) { return Cells[size_t(Row) * size_t(Cols) + size_t(Col)]; }
};

// Where a block came from: the index of its element among the body's
// elements, or one of these.
inline constexpr int NewBlock = -1;
// The empty paragraph the reader adds after a body that ends with a table.
inline constexpr int ClosingParagraph = -2;

struct WordBlock {
    bool IsTable = false;
    int Source = NewBlock;
    // Bookmarks that stand in the body itself just before the block (as a
    // bookmark placed before a table is kept); they mark the place before
    // it. They stay where the body has them: no block writes them.
    QStringList BodyBookmarks;
    WordParagraph Paragraph;
    WordTable Table;
};

// A bookmark that stands inside a table (in a cell's paragraph, also of a
// table nested in a cell), and a table added there: it goes into that cell,
// before the bookmark's paragraph, or after it when the bookmark stands
// after some of the paragraph's text.
struct TableBookmark {
    QString Name;
    bool AfterText = false;
};
struct AnchoredTable {
    TableBookmark At;
    WordTable Table;
};

struct WordDocument {
    // Never empty: a document ends with a paragraph.
    std::vector<WordBlock> Blocks{WordBlock{}};
    // The bookmarks that stand inside the document's tables.
    std::vector<TableBookmark> TableBookmarks;
    // The bookmarks that stand where no table goes (in a text box, a header,
    // a footer, a note or a comment), each with that place ("a header").
    std::vector<std::pair<QString, QString>> BookmarksElsewhere;
    // The tables added at them since the document was read or saved.
    std::vector<AnchoredTable> Anchored;
    // The .docx file the document was read from (or last saved as).
    QString Package;
    // What that file was then: a save over it checks that no other program
    // wrote it since.
    FileStamp Loaded;
    // The editing an enforced protection of the read document still allows,
    // in words ("it may only be read"); empty when it is open to changes.
    QString Protection;
};

WordDocument ReadDocx(const QString& Path);
// With Expected, the file must still be the one of that stamp.
void WriteDocx(const WordDocument& Doc, const QString& Path, const FileStamp* Expected = nullptr);
// Whether the file at Path is a document WriteDocx wrote (and EditDocx added
// to): replacing it whole loses nothing the user made elsewhere.
bool IsOwnDocument(const QString& Path);
// Saves a document read from .docx as Path by editing the package it was
// read from: new blocks go into document.xml before the block that follows
// them (at the end: before the body's closing section properties), lines
// typed before a cell's text become paragraphs before the cell's first one;
// a block changed otherwise is written anew from its text; a table added
// at a bookmark inside a table goes beside the bookmark's paragraph. Every
// other node and part keeps its bytes. Doc then refers to Path.
void EditDocx(WordDocument& Doc, const QString& Path);

} // namespace platform::office
