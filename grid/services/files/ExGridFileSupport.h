#pragma once

// What the grid's file formats share: the progress reporter, the limits a
// loaded header must keep, the column mapping of the save range and reading
// a file whole.

#include "grid/engine/ExGrid.h"
#include "platform/core/text/TextEncoding.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <algorithm>
#include <functional>
#include <vector>

namespace gridfiles {

// The line break the text formats write.
inline const QString CrLf = QStringLiteral("\r\n");

// The names of the font styles in the order of their bits, fsBold first.
inline const QStringList FontStyleNames = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};

// The largest grid a file or stream may ask for; a header above either is
// refused before the grid changes, so that no input makes a load allocate
// far past its own size.
inline constexpr int MaxLoadRows = 1048576;
inline constexpr int MaxLoadCols = 16384;
// The most cells a grid text file, stream or workbook may load: a few bytes
// of header must not make a grid of hundreds of millions of cells.
inline constexpr qint64 MaxLoadCells = qint64(1) << 24;
// Raises EExGridError when a loaded header asks for more.
void CheckLoadSize(int Cols, int Rows);
// CheckLoadSize, and the same error when the header's cells exceed MaxLoadCells.
void CheckLoadCells(int Cols, int Rows);

// Fires OnFileProgress with a percentage, only when it changed.
class Progress {
public:
    explicit Progress(TExStringGrid& Grid) : m_grid(Grid) {}
    // Step of Steps, rounded half to even.
    void Report(double Step, double Steps);

private:
    TExStringGrid& m_grid;
    int m_last = -1;
};

// The hidden columns an export adds to its range (SaveHiddenCells), and the
// cell-store column of a column of the widened range.
int HiddenWidening(const TExStringGrid& Grid);
int SavedRealCol(const TExStringGrid& Grid, int ACol);
// Sets the shown column count a load asks for (1 at least), but never so few
// that a hidden column would lie beyond the grid's real columns: the hidden
// columns a file leaves out keep their places and texts.
void SetLoadedColCount(TExStringGrid& Grid, int Shown);
// The shown column count SetLoadedColCount gives.
int LoadedColCount(const TExStringGrid& Grid, int Shown);

// The rows below the save range (the footer rows it leaves out), which a
// load keeps below the rows it reads.
inline int RowsBelowSaveRange(const TExStringGrid& Grid) { return Grid.RowCount() - 1 - Grid.SaveEndRow(); }
// The fixed footer rows of a grid a load writes records into: their texts
// and objects are taken out (the rows left empty) before the first record is
// written and put back as the last rows once the records are in, so that the
// records go before them and the footer keeps its texts. A whole load holds
// every footer row (WholeLoadFooters), also where its save range holds them:
// a file of another grid, saved with its fixed cells, ends with records, not
// with this grid's footer. The grid's own kinds of file say how many of their
// last rows were footer rows (SavedFooterRows at the save): those take the
// footer's place with the texts the file gives them, top row first, whatever
// their texts, and are never records. A file that cannot say (a delimited
// file) is taken to end with this grid's footer rows only where it ends with
// their texts themselves.
class HeldFooterRows {
public:
    // Holds the last Count rows (at most those below the fixed rows);
    // records appended to the grid's own are never its footer's copy.
    // While held, the row counts the load sets leave every row in its place.
    HeldFooterRows(TExStringGrid& Grid, int Count, bool Appending = false);
    ~HeldFooterRows();
    HeldFooterRows(const HeldFooterRows&) = delete;
    HeldFooterRows& operator=(const HeldFooterRows&) = delete;
    int Count() const { return int(m_rows.size()); }
    // The footer rows a save of Grid writes as the last rows of its file:
    // those of its save range (none without the fixed rows saved; never the
    // row the grid calculates, which no save holds).
    static int SavedFooterRows(const TExStringGrid& Grid);
    // The file read says that its last Rows rows were footer rows.
    void FileFooterRows(int Rows) { m_fileFooters = std::max(Rows, 0); }
    // Puts the rows held back as the last rows of the grid, the file's
    // footer rows in their place.
    void Restore();

private:
    struct Row {
        std::vector<QString> texts;
        std::vector<TObject*> objects;
    };
    // Whether the rows just above the held ones hold the held rows' texts.
    bool fileEndsWithFooter() const;
    // Whether the file read a column of the grid.
    bool readsColumn(int RealCol) const;
    TExStringGrid& m_grid;
    std::vector<Row> m_rows;
    // whether the save range holds the footer rows, so that a file may too
    bool m_savedWithFile = false;
    // the footer rows the file says it holds; -1 for a file that cannot say
    int m_fileFooters = -1;
};

// A whole load made for a user's act (a file dropped on the grid) asks the
// user once the file is found sound, right before the grid changes: while a
// question is set for the grid, its whole-load preparation asks it (once),
// and a load the user declines ends with WholeLoadDeclined, the grid, its
// hidden records and its history as they were. A file that loads nothing
// asks nothing.
struct WholeLoadDeclined {};
class WholeLoadQuestion {
public:
    WholeLoadQuestion(const TExStringGrid& Grid, std::function<bool()> Agreed);
    ~WholeLoadQuestion();
    WholeLoadQuestion(const WholeLoadQuestion&) = delete;
    WholeLoadQuestion& operator=(const WholeLoadQuestion&) = delete;
    // Asks the question set for Grid, if any; WholeLoadDeclined when declined.
    static void Ask(const TExStringGrid& Grid);

private:
    const TExStringGrid* m_grid;
    std::function<bool()> m_agreed;
    WholeLoadQuestion* m_outer;
};

// The display cells of the table exports (the aligned text, HTML and
// document tables), Right and Bottom included: from the save range's first
// column and row to the last column (the fixed right columns too) and, with
// the fixed rows saved, the grid's last row (its footer rows and computed
// totals with them); without them the save range's last record, as every
// save writes the records alone (no row at all while none is shown).
inline TRect TableCells(const TExStringGrid& Grid)
{
    const int lastRow = Grid.SaveFixedCells() || Grid.SaveFixedRows() ? Grid.RowCount() - 1 : Grid.SaveEndRow();
    return TRect{Grid.SaveStartCol(), Grid.SaveStartRow(), Grid.ColCount() - 1, lastRow};
}

// The footer rows a whole load keeps below the records it reads: every one.
inline int WholeLoadFooters(const TExStringGrid& Grid)
{
    return std::clamp(Grid.FixedFooters(), 0, std::max(Grid.RowCount() - Grid.FixedRows(), 0));
}
// The rows a whole load keeps below the rows it reads: those its save range
// leaves out, and the footer rows at least.
inline int RowsKeptBelowLoad(const TExStringGrid& Grid)
{
    return std::max(RowsBelowSaveRange(Grid), WholeLoadFooters(Grid));
}
// The shown columns right of the save range (the fixed right columns it
// leaves out), which a load keeps right of the columns it reads.
inline int ColsRightOfSaveRange(const TExStringGrid& Grid) { return Grid.ColCount() - 1 - Grid.SaveEndCol(); }

// Shows the rows of every contracted node while an export writes the grid
// and contracts those nodes again at its end: the save range counts shown
// rows, and the rows a contracted node keeps are the user's as much as the
// others. The current cell and the top row are put back too.
class NodesOpenForSave {
public:
    explicit NodesOpenForSave(TExStringGrid& Grid);
    ~NodesOpenForSave();
    NodesOpenForSave(const NodesOpenForSave&) = delete;
    NodesOpenForSave& operator=(const NodesOpenForSave&) = delete;
    // Whether the node of a display row was contracted before the export.
    bool WasContracted(int ARow) const;

private:
    TExStringGrid& m_grid;
    std::vector<int> m_nodes;  // real rows of the contracted nodes, top down
    TExStringGrid::TNodesOpened m_opened;
    int m_topRow = 0;
    int m_row = 0;
    int m_col = 0;
};

// Whether a covered cell of a merged range whose base column is hidden
// stands for the range: it is the range's first shown column, in the base
// row. A format that writes a range once writes it there, with the base's
// text, so that the range is not lost with its hidden base.
bool IsShownAnchorOfHiddenBase(const TExStringGrid& Grid, int RealCol, int ARow);

// The saved text of the cell of a display column of the save range.
QString SaveText(TExStringGrid& Grid, int ACol, int ARow);

// Appends Added to a file the user keeps, leaving its bytes as they are:
// the new text is written in the file's own encoding (by its byte-order
// mark; UTF-8 without one when its bytes are UTF-8 past ASCII; else the ANSI
// code page, or Fresh's form for a file of ASCII alone, its mark put first
// when Added goes past ASCII), after a line
// break when its last line has none. Added that the file's encoding cannot
// hold is refused with EExGridError naming the file, which stays as it was.
// A missing or empty file is written in Fresh; a missing one fails with the
// file error first when MustExist. A file Grid loaded is written as
// WriteGridFile writes it.
void AppendToTextFile(TExStringGrid& Grid, const QString& FileName, const QString& Added, TEncoding Fresh, bool MustExist);

// Every save and append of the grid writes its file here: Bytes become the
// whole file, replacing it as the platform replaces a user's file. A file
// the grid loaded that another program changed since is refused with
// EExGridError naming it (LoadedFiles); false with the reason when the file
// cannot be written. Either way the old file stays as it was.
bool WriteGridFile(TExStringGrid& Grid, const QString& FileName, const QByteArray& Bytes, QString& Reason);
// WriteGridFile, raising EExGridError "Cannot Create file" with the name and
// the reason when it is refused (a file without a write bit is, whoever runs
// the program) or fails.
void WriteFileWhole(TExStringGrid& Grid, const QString& FileName, const QByteArray& Bytes);
// WriteGridFile of Text in Encoding, raising EFCreateError with the reason
// when the file cannot be written (as a string list's save does).
void WriteTextFile(TExStringGrid& Grid, const QString& FileName, QString Text, TEncoding Encoding);

// The characters a user sees in a text (a letter with its accents, an emoji
// of two UTF-16 units, each counts one), which fixed-width files and the
// aligned text table count and cut by.
class SeenText {
public:
    explicit SeenText(QStringView Text);
    int Length() const { return int(m_starts.size()) - 1; }
    // Count characters from the 0-based character Start (fewer at the end).
    QString Mid(int Start, int Count) const;

private:
    QStringView m_text;
    std::vector<qsizetype> m_starts; // where each character starts, then the end
};
inline int SeenLength(QStringView Text) { return SeenText(Text).Length(); }
inline QString SeenMid(QStringView Text, int Start, int Count) { return SeenText(Text).Mid(Start, Count); }

// A text file of the user's: by its byte-order mark (UTF-8, UTF-16), as
// UTF-8 when it is valid UTF-8 past ASCII, else in the ANSI code page.
QString DecodeUserText(const QByteArray& Bytes);
// The encoding a text file saved in ANSI is written in: the ANSI code page
// when it holds every character of Text, else UTF-8 with its mark, which
// the loaders read back (the code page would write "?").
TEncoding AnsiOrUtf8(const QString& Text);

// A whole file; EFOpenError when it cannot be read.
QByteArray ReadFile(const QString& FileName);
// The UTF-16 units a string holds as little-endian bytes, and back.
QByteArray Utf16Bytes(const QString& Text);

} // namespace gridfiles
