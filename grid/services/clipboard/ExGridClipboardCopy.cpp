// Copying and cutting cells through the system clipboard: tab- and
// line-separated text for every program, the rich text of one cell, the
// grid's own binary cell stream ("TExStringGrid Cells", the stream alone) and
// the whole grid as "HTML Format". A cut empties only the cells that may be
// edited (or all with AllowClipboardAlways) and records undo, whatever the
// shape of the selection.

#include "grid/engine/ExGridPrivate.h"
#include "grid/engine/paint/ExGridAppearance.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "grid/foundation/util/ExUtilCharRefs.h"
#include "grid/foundation/util/ExUtilClipboard.h"
#include "grid/foundation/util/ExUtilText.h"
#include "grid/services/files/ExGridFileSupport.h"
#include "platform/core/text/CodePages.h"
#include "platform/ui/controls/richtext/Rtf.h"
#include "platform/ui/window/Clipboard.h"

#include <QtCore/QBuffer>

#include <algorithm>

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

QString TExStringGrid::RectToClipboardText(const TRect& Rect, bool Filter)
{
    const TMouseActions& actions = *MouseActions();
    p->clipTopLeft = TPoint{Rect.Left, Rect.Top};
    ExportNotification(esExportStart, -1);
    QString text;
    for (int r = Rect.Top; r <= Rect.Bottom; ++r) {
        ExportNotification(esExportNewRow, r);
        if (Filter && actions.DisjunctRowSelect() && !actions.DisjunctColSelect()
            && !RowSelect(actions.RowSelectPersistent() ? RealRowIndex(r) : r))
            continue;
        for (int c = Rect.Left; c <= Rect.Right; ++c) {
            if (Filter && actions.DisjunctColSelect() && !ColSelect(c))
                continue;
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
            if (c != Rect.Right)
                text += u'\t';
        }
        if (Rect.Bottom > Rect.Top)
            text += QLatin1String("\r\n");
    }
    ExportNotification(esExportDone, -1);
    return text;
}

void TExStringGrid::CopyRectToClipboard(const TRect& Rect, bool Filter)
{
    platform::TClipboardWriter writer;
    writer.SetText(RectToClipboardText(Rect, Filter));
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

void TExStringGrid::CopySelectionToClipboard()
{
    ExpandSelectionToMergedCells();
    const TMouseActions& actions = *MouseActions();
    const bool fmt = Navigation()->AllowFmtClipboard();
    if (actions.DisjunctRowSelect() && !fmt) {
        CopyRectToClipboard(TRect{FixedCols(), SaveStartRow(), ColCount() - FixedRightCols() - 1, SaveEndRow()}, true);
        return;
    }
    if (actions.DisjunctColSelect() && !fmt) {
        CopyRectToClipboard(TRect{SaveStartCol(), SaveStartRow(), SaveEndCol(), SaveEndRow()}, true);
        return;
    }
    const TGridRect s = Selection();
    CopyRectToClipboard(TRect{s.Left, s.Top, s.Right, s.Bottom}, false);
    p->clipLastOp = coCopy;
}

// Empties the editable cells of the display columns and rows given (all with
// AllowClipboardAlways), recording each change when the grid has undo.
void TExStringGrid::cutCells(const std::vector<int>& Cols, const std::vector<int>& Rows, bool Undo)
{
    const bool always = Navigation()->AllowClipboardAlways();
    TExGridUndoRedo* undo = Undo ? UndoRedo() : nullptr;
    // the view paints once when the cells are empty, not a place found per cell
    TUpdateBatch batch(*this);
    if (undo)
        undo->StartSequence();
    for (int c : Cols) {
        const int rc = RealColIndex(c);
        for (int r : Rows) {
            if (!always && !IsEditable(rc, r))
                continue;
            if (undo)
                undo->RegisterChange(rc, r, Cells(rc, r), QString());
            SetCells(rc, r, QString());
        }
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
    const TMouseActions& actions = *MouseActions();
    if (actions.DisjunctRowSelect()) {
        std::vector<int> rows;
        for (int r = FixedRows(); r < RowCount(); ++r)
            if (RowSelect(actions.RowSelectPersistent() ? RealRowIndex(r) : r))
                rows.push_back(r);
        cutCells(Range(0, ColCount() - 1), rows, true);
    } else if (actions.DisjunctColSelect()) {
        std::vector<int> cols;
        for (int c = FixedCols(); c < ColCount(); ++c)
            if (ColSelect(c))
                cols.push_back(c);
        cutCells(cols, Range(0, RowCount() - 1), true);
    } else {
        const TGridRect s = Selection();
        cutCells(Range(s.Left, s.Right), Range(s.Top, s.Bottom), true);
        // column by column: the hidden columns between keep their objects;
        // each cell keeps its identity, which the cut's undo step finds it by
        if (Navigation()->AllowFmtClipboard())
            for (int c = s.Left; c <= s.Right; ++c) {
                const int rc = RealColIndex(c);
                for (int r = s.Top; r <= s.Bottom; ++r)
                    // a contracted node stays, as a clear leaves it
                    if (!(rc == 0 && GetNodeState(r)))
                        ResetCellProperties(rc, r);
            }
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
    cutCells(Range(SaveStartCol(), SaveEndCol()), Range(SaveStartRow(), SaveEndRow()), false);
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
