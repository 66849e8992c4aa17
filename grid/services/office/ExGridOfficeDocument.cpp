// TExStringGrid: the grid as a table of a document, through the Word
// automation server.

#include "grid/engine/ExGrid.h"
#include "grid/services/files/ExGridFileSupport.h"
#include "grid/services/office/OfficeSession.h"

using namespace platform::office;
using grid_office::ServerSession;
using grid_office::WaitCursor;

namespace {

// Automation's paragraph alignments.
constexpr int alignCenter = 1;
// Left has no constant because fillTable writes no alignment for it, so a left-aligned cell keeps
// the one its paragraph already has.
constexpr int alignRight = 2;

// An empty or unknown bookmark is no error when appending: the call falls through to a new
// paragraph and the place the selection then reaches.
OleVariant tableRange(const OleVariant& Word, const OleVariant& Doc, const QString& Bookmark, bool Appending)
{
    if (Appending && !Bookmark.isEmpty() &&
        Doc.Get(QStringLiteral("Bookmarks")).Call(QStringLiteral("Exists"), {Bookmark}).ToBoolean())
        return Doc.Call(QStringLiteral("Goto"), {}, {{QStringLiteral("what"), -1}, {QStringLiteral("name"), Bookmark}});
    if (Appending) {
        Doc.Get(QStringLiteral("Paragraphs")).Call(QStringLiteral("Add"));
        Word.Get(QStringLiteral("Selection"))
            .Call(QStringLiteral("Goto"), {}, {{QStringLiteral("what"), 3}, {QStringLiteral("which"), -1}});
        // Start and end are the same position, so the range is empty and the table is inserted
        // there without replacing any text.
        const OleVariant end = Word.Get(QStringLiteral("Selection")).Get(QStringLiteral("End"));
        return Doc.Call(QStringLiteral("Range"), {}, {{QStringLiteral("start"), end}, {QStringLiteral("end"), end}});
    }
    return Doc.Call(QStringLiteral("Range"), {}, {{QStringLiteral("start"), 0}, {QStringLiteral("end"), 0}});
}

// Table row d and column g (from 1) hold the grid's display cell
// (Cells.Left + g - 1, Cells.Top + d - 1).
void fillTable(TExStringGrid& Grid, const TRect& Cells, const OleVariant& Table)
{
    for (int d = 1; d <= Cells.Bottom - Cells.Top + 1; ++d) {
        Grid.ExportNotification(esExportNextRow, d);
        // Both bounds are inclusive: with Top 2 and Bottom 5, d runs from 1 to 4, and d = 4 reads
        // grid row 5.
        const int r = Cells.Top + d - 1;
        for (int g = 1; g <= Cells.Right - Cells.Left + 1; ++g) {
            const int shown = Cells.Left + g - 1;
            // a merged range's text stands once, in the cell that shows it;
            // its covered cells stay empty, as the grid shows them
            if (!Grid.IsShownBaseCell(shown, r))
                continue;
            const OleVariant range =
                Table.Call(QStringLiteral("Cell"), {}, {{QStringLiteral("Row"), d}, {QStringLiteral("Column"), g}})
                    .Get(QStringLiteral("Range"));
            // The merge test above takes the shown column, while the text and alignment calls take
            // the real one. If only real column 1 is hidden, shown column 1 is real column 2.
            const int c = Grid.DisplayToRealCol(shown);
            QString text;
            Grid.GetCellSaveText(c, r, text);
            range.Call(QStringLiteral("InsertAfter"), {text});
            TAlignment horizontal = taLeftJustify;
            TVAlignment vertical = vtaTop;
            Grid.ComputeCellAlignment(c, r, horizontal, vertical);
            if (horizontal == taRightJustify)
                range.Get(QStringLiteral("ParagraphFormat")).Put(QStringLiteral("Alignment"), alignRight);
            else if (horizontal == taCenter)
                range.Get(QStringLiteral("ParagraphFormat")).Put(QStringLiteral("Alignment"), alignCenter);
        }
    }
}

// Appending wins over CreateNewDocument. An exception on the way skips the save, and also the
// esExportDone notification if the export had started.
void writeDOCFile(TExStringGrid& Grid, const QString& FileName, const QString& Bookmark, bool Appending,
                  bool CreateNewDocument)
{
    const gridfiles::NodesOpenForSave nodesOpen(Grid);
    WaitCursor wait;
    ServerSession session(QStringLiteral("word.application"), true, QStringLiteral("Word OLE server not found"));
    const OleVariant& word = session.Server();
    const OleVariant documents = word.Get(QStringLiteral("Documents"));
    OleVariant doc;
    if (Appending)
        doc = documents.Call(QStringLiteral("Open"), {FileName});
    else if (CreateNewDocument || documents.Get(QStringLiteral("Count")).ToInt() == 0)
        doc = documents.Call(QStringLiteral("Add"));
    else
        doc = word.Get(QStringLiteral("ActiveDocument"));
    doc.Put(QStringLiteral("ShowSpellingErrors"), false);
    // The title is typed wherever the selection stands. This has to come before tableRange, which
    // reads positions that typed text would shift.
    const OleVariant selection = word.Get(QStringLiteral("Selection"));
    selection.Call(QStringLiteral("TypeText"), {Grid.windowTitle()});
    selection.Call(QStringLiteral("TypeParaGraph"));
    // the cells every table export writes: without the fixed cells the
    // records alone, and no table where no record is shown (a table holds
    // a row at least)
    const TRect cells = gridfiles::TableCells(Grid);
    // An empty rectangle gives zero here: Top 1 with Bottom 0 is 0 rows. The table is then
    // skipped, but the title is still saved and both notifications are sent.
    const int rows = cells.Bottom - cells.Top + 1, cols = cells.Right - cells.Left + 1;
    Grid.ExportNotification(esExportStart, 0);
    if (rows > 0 && cols > 0) {
        const OleVariant range = tableRange(word, doc, Bookmark, Appending);
        const OleVariant table =
            doc.Get(QStringLiteral("Tables"))
                .Call(QStringLiteral("Add"), {range},
                      {{QStringLiteral("numRows"), rows}, {QStringLiteral("numColumns"), cols}});
        // The table was sized from the same rectangle, so each row and column number fillTable
        // asks for exists.
        fillTable(Grid, cells, table);
    }
    Grid.ExportNotification(esExportDone, -1);
    doc.Call(QStringLiteral("SaveAs"), {FileName});
}

} // namespace

// With CreateNewDocument false and a document open, the table goes into that active document,
// which is then saved as FileName.
void TExStringGrid::SaveToDOC(const QString& FileName, bool CreateNewDocument)
{
    writeDOCFile(*this, FileName, QString(), false, CreateNewDocument);
}

// The file is opened first and saved under the same name, with no fallback to a new document if
// opening fails.
void TExStringGrid::AppendToDoc(const QString& FileName, const QString& Bookmark)
{
    writeDOCFile(*this, FileName, Bookmark, true, false);
}
