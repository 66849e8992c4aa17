// Copying and cutting cells through the system clipboard: tab- and
// line-separated text for every program, the rich text of one cell, the
// grid's own binary cell stream ("TExStringGrid Cells", the stream alone) and
// the whole grid as "HTML Format". A cut empties only cells its copy put on
// the clipboard (of marked rows or columns the normal cells, never the fixed
// ones the save range adds), of them those that may be edited (or all with
// AllowClipboardAlways), and records undo, whatever the shape of the
// selection: the cell format carries a rectangle only, so with it a disjunct
// selection is copied and cut as its selection rectangle.

#include "grid/engine/ExGridPrivate.h"
#include "grid/engine/paint/ExGridAppearance.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "grid/foundation/util/ExUtilCharRefs.h"
#include "grid/foundation/util/ExUtilClipboard.h"
#include "grid/foundation/util/ExUtilText.h"
#include "grid/services/clipboard/ExGridCopiedRows.h"
#include "grid/services/files/ExGridFileSupport.h"
#include "platform/core/text/CodePages.h"
#include "platform/ui/controls/richtext/Rtf.h"
#include "platform/ui/window/Clipboard.h"

#include <QtCore/QBuffer>

#include <algorithm>
#include <utility>

namespace {

// The ANSI code page (one byte per character) and 7-bit text.
bool IsAnsi(char32_t Code)
{
    if (Code < 128)
        return true;
    if (Code > 0xFFFF)
        return false;
    const QString c{QChar(char16_t(Code))};
    return StringFromAnsi(AnsiFromString(c)) == c;
}

constexpr int ClipboardHtmlHeaderLength = 97;

} // namespace

void TExStringGrid::ExpandSelectionToMergedCells()
{
    TGridRect s = Selection();
    const TGridRect before = s;
    // a corner cell covered by a range answers the range's base cell: the
    // copy takes the whole range, never the covered cells' shown texts
    // apart from it; a cell of no range answers itself and changes nothing
    int bc = 0, br = 0;
    ResolveBaseCell(DisplayToRealCol(s.Left), s.Top, bc, br);
    s.Left = std::min(s.Left, RealToDisplayCol(bc));
    s.Top = std::min(s.Top, br);
    ResolveBaseCell(DisplayToRealCol(s.Right), s.Bottom, bc, br);
    const TPoint span = CellSpan(bc, br);
    // the range's last shown column: the one before the first column after
    // it, as hidden columns of the range take no shown place
    s.Right = std::max(s.Right, RealToDisplayCol(bc + span.X + 1) - 1);
    s.Bottom = std::max(s.Bottom, br + span.Y);
    if (s.Left != before.Left || s.Top != before.Top || s.Right != before.Right || s.Bottom != before.Bottom)
        SetSelection(s);
}

bool TExStringGrid::copiesRow(int ARow, bool Filter)
{
    const TMouseActions& actions = *MouseActions();
    return !Filter || !actions.DisjunctRowSelect() || actions.DisjunctColSelect()
           || RowSelect(actions.RowSelectPersistent() ? RealRowIndex(ARow) : ARow);
}

bool TExStringGrid::copiesCol(int ACol, bool Filter)
{
    return !Filter || !MouseActions()->DisjunctColSelect() || ColSelect(ACol);
}

QString TExStringGrid::RectToClipboardText(const TRect& Rect, bool Filter)
{
    p->clipTopLeft = TPoint{Rect.Left, Rect.Top};
    ExportNotification(esExportStart, -1);
    QString text;
    for (int r = Rect.Top; r <= Rect.Bottom; ++r) {
        ExportNotification(esExportNewRow, r);
        if (!copiesRow(r, Filter))
            continue;
        // a TAB between the cells taken: a column left out at the end
        // leaves no empty field that a paste would write
        bool firstCell = true;
        for (int c = Rect.Left; c <= Rect.Right; ++c) {
            if (!copiesCol(c, Filter))
                continue;
            if (!std::exchange(firstCell, false))
                text += u'\t';
            const int rc = DisplayToRealCol(c);
            QString t;
            GetCellSaveText(rc, r, t);
            if (t.startsWith(QLatin1String("|\\")))
                t = DecodeWideCellText(t);
            if (!Navigation()->CopyHTMLTagsToClipboard() && t.contains(QLatin1String("</")))
                t = GetStrippedCell(rc, r);
            else if (t.contains(QLatin1String("{\\")))
                t = platform::RtfToPlainText(t);
            // quoted with its breaks as they are (a spreadsheet's CR LF as
            // character 11, unless the text holds one of its own), so that a
            // paste puts every line of it back into this one cell
            if (CountTextLines(t, Multilinecells()) > 1 && ExcelClipboardFormat() && !t.contains(QChar(11)))
                text += u'"' + DoubleEmbeddedQuotes(t.replace(QLatin1String("\r\n"), QString(QChar(11)))) + u'"';
            else
                text += QuoteClipboardField(t);
        }
        if (Rect.Bottom > Rect.Top)
            text += QLatin1String("\r\n");
    }
    ExportNotification(esExportDone, -1);
    return text;
}

TCopiedRows TExStringGrid::copiedRows(const TRect& Rect, bool Filter)
{
    TCopiedRows rows;
    const int titles = titleRows(), records = dataRowEnd();
    for (int r = Rect.Top; r <= Rect.Bottom; ++r) {
        if (!copiesRow(r, Filter))
            continue;
        ++rows.lines;
        rows.titles += r < titles ? 1 : 0;
        rows.footers += r >= records ? 1 : 0;
    }
    for (int c = Rect.Left; c <= Rect.Right; ++c) {
        if (!copiesCol(c, Filter))
            continue;
        rows.labels += c < FixedCols() ? 1 : 0;
        rows.rightLabels += c >= ColCount() - FixedRightCols() ? 1 : 0;
    }
    return rows;
}

void TExStringGrid::CopyRectToClipboard(const TRect& Rect, bool Filter)
{
    platform::TClipboardWriter writer;
    const QString text = RectToClipboardText(Rect, Filter);
    writer.SetText(text);
    TCopiedRows rows = copiedRows(Rect, Filter);
    rows.textLength = text.size();
    writer.SetBytes(CopiedRowsClipboardFormat, CopiedRowsBytes(rows));
    if (Navigation()->AllowRTFClipboard()) {
        const QString cell = Cells(Rect.Left, Rect.Top);
        if (cell.contains(QLatin1String("{\\")))
            writer.SetBytes(platform::CF_RichText, AnsiFromString(cell) + QByteArray(1, '\0'));
    }
    if (Navigation()->AllowFmtClipboard()) {
        QBuffer stream;
        stream.open(QIODevice::WriteOnly);
        SaveRectToBinStream(Rect, stream);
        writer.SetBytes(GridCellsClipboardFormat, stream.data());
    }
    writer.Commit();
}

TRect TExStringGrid::copiedRect(bool& Filter)
{
    const TMouseActions& actions = *MouseActions();
    const bool fmt = Navigation()->AllowFmtClipboard();
    Filter = !fmt && (actions.DisjunctRowSelect() || actions.DisjunctColSelect());
    if (actions.DisjunctRowSelect() && !fmt)
        return TRect{FixedCols(), SaveStartRow(), ColCount() - FixedRightCols() - 1, SaveEndRow()};
    if (actions.DisjunctColSelect() && !fmt)
        return TRect{SaveStartCol(), SaveStartRow(), SaveEndCol(), SaveEndRow()};
    const TGridRect s = Selection();
    return TRect{s.Left, s.Top, s.Right, s.Bottom};
}

void TExStringGrid::CopySelectionToClipboard()
{
    ExpandSelectionToMergedCells();
    bool filter = false;
    const TRect copied = copiedRect(filter);
    CopyRectToClipboard(copied, filter);
    p->clipLastOp = coCopy;
}

// Empties the editable cells of the display columns and rows given (all with
// AllowClipboardAlways), recording each change when the grid has undo.
void TExStringGrid::cutCells(const std::vector<int>& Cols, const std::vector<int>& Rows, bool Undo, bool FreeProperties)
{
    TExGridUndoRedo* undo = Undo ? UndoRedo() : nullptr;
    // the view paints once when the cells are empty, not a place found per cell
    TUpdateBatch batch(*this);
    if (undo)
        undo->StartSequence();
    // a cell the user may not write keeps its text, its marks and its looks
    std::vector<TPoint> cut;
    for (int c : Cols) {
        const int rc = RealColIndex(c);
        for (int r : Rows)
            if (ClipboardMayWrite(rc, r))
                cut.push_back(TPoint{rc, r});
    }
    for (const TPoint& cell : cut) {
        if (undo)
            undo->RegisterChange(cell.X, cell.Y, undoCellText(cell.X, cell.Y), QString());
        SetCells(cell.X, cell.Y, QString());
    }
    // column by column: the hidden columns between keep their objects;
    // each cell keeps its identity, which the cut's undo step finds it by,
    // and Undo gives back its looks, check box and range with its text
    for (const TPoint& cell : cut) {
        // a contracted node stays, as a clear leaves it
        if (!FreeProperties || (cell.X == 0 && GetNodeState(cell.Y)) || !HasCellProperties(cell.X, cell.Y))
            continue;
        if (undo)
            writePropertiesForUser(cell.X, cell.Y, TPropertiesWrite::Free);
        else
            ResetCellProperties(cell.X, cell.Y);
    }
    if (undo)
        undo->StopSequence();
    if (ShowModified()->Enabled())
        for (int r : Rows)
            SetRowModified(r, true);
}

namespace {

std::vector<int> Range(int First, int Last)
{
    std::vector<int> v;
    for (int i = First; i <= Last; ++i)
        v.push_back(i);
    return v;
}

} // namespace

void TExStringGrid::CutSelectionToClipboard()
{
    const TGridRect before = Selection();
    CopySelectionToClipboard();
    bool filter = false;
    const TRect copied = copiedRect(filter);
    if (filter) {
        // the marked rows or columns, over the columns and rows the copy
        // wrote; of them the normal cells: the fixed cells a copy takes
        // with the save range (titles, labels, footer rows) stay
        std::vector<int> rows, cols;
        for (int r = std::max(copied.Top, FixedRows()); r <= std::min(copied.Bottom, RowCount() - FixedFooters() - 1); ++r)
            if (copiesRow(r, true))
                rows.push_back(r);
        for (int c = std::max(copied.Left, FixedCols()); c <= std::min(copied.Right, ColCount() - FixedRightCols() - 1); ++c)
            if (copiesCol(c, true))
                cols.push_back(c);
        cutCells(cols, rows, true);
    } else {
        const TGridRect s = Selection();
        cutCells(Range(s.Left, s.Right), Range(s.Top, s.Bottom), true, Navigation()->AllowFmtClipboard());
    }
    p->clipLastOp = coCut;
    FireCellsChanged(TRect{before.Left, before.Top, before.Right, before.Bottom});
    if (NumHiddenColumns() > 0)
        Invalidate();
}

// The whole grid carries the rows of contracted nodes, as every file export
// does.
void TExStringGrid::CopyToClipBoard()
{
    const gridfiles::NodesOpenForSave nodesOpen(*this);
    CopyRectToClipboard(TRect{SaveStartCol(), SaveStartRow(), SaveEndCol(), SaveEndRow()}, false);
    p->clipLastOp = coCopy;
}

void TExStringGrid::CutToClipboard()
{
    const gridfiles::NodesOpenForSave nodesOpen(*this);
    CopyToClipBoard();
    // one step of the history, as every cut is
    cutCells(Range(SaveStartCol(), SaveEndCol()), Range(SaveStartRow(), SaveEndRow()), true);
    p->clipLastOp = coCut;
}

void TExStringGrid::CopyToClipBoardAsHTML()
{
    QString html = CharacterReferences(SaveToHTMLString(QString()), IsAnsi);
    BuildClipboardHtml(html);
    const QByteArray bytes = AnsiFromString(html);
    platform::TClipboardWriter writer;
    writer.SetBytes(platform::CF_HTML, bytes);
    writer.SetText(StringFromAnsi(bytes));
    // other programs read the document, without the offsets header, as
    // text/html; 7-bit text reads the same as UTF-8 and as the charset the
    // document names
    const QString document = StringFromAnsi(bytes).mid(ClipboardHtmlHeaderLength);
    writer.SetBytes(QStringLiteral("text/html"), CharacterReferences(document, IsSevenBit).toUtf8());
    writer.Commit();
}

QString TExStringGrid::GetSelectionAsText()
{
    const TGridRect s = Selection();
    return RectToClipboardText(TRect{s.Left, s.Top, s.Right, s.Bottom}, false);
}
