// Rich-text cells: the grid's two rich edits, loading a cell's rich text (RTF
// or markup) and saving it as RTF, drawing and measuring it, and the
// edRichEdit editor over a cell.

#include "grid/cells/editors/controls/ExRichEdit.h"
#include "grid/engine/ExGridPrivate.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "grid/foundation/markup/ExUtilRichText.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "platform/ui/controls/richtext/Rtf.h"
#include "platform/ui/paint/Canvas.h"

#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QPainter>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>

#include <memory>

TExRichEdit* TExStringGrid::RichEdit()
{
    if (!p->richEdit) {
        p->richEdit = new TExRichEdit(this);
        p->richEdit->setGeometry(0, 0, 0, 0);
        p->richEdit->setFrameShape(QFrame::NoFrame);
        p->richEdit->hide();
    }
    return p->richEdit;
}

TExRichEdit* TExStringGrid::InplaceRichEdit()
{
    if (!p->inplaceRichEdit) {
        p->inplaceRichEdit = new TExRichEdit(this);
        p->inplaceRichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        p->inplaceRichEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        p->inplaceRichEdit->hide();
        p->inplaceRichEdit->OnSelectionChange = [this](TObject*) {
            if (OnRichEditSelectionChange)
                OnRichEditSelectionChange(this);
        };
    }
    return p->inplaceRichEdit;
}

bool TExStringGrid::SelectionRTFKeep() const { return p->selectionRTFKeep; }

void TExStringGrid::SetSelectionRTFKeep(bool Value)
{
    if (p->selectionRTFKeep == Value)
        return;
    p->selectionRTFKeep = Value;
    repaint();
}

void TExStringGrid::CellToRich(int ACol, int ARow, QTextEdit* ARichEdit)
{
    if (ARichEdit)
        LoadCellRichText(ARichEdit->document(), Cells(ACol, ARow));
}

QString TExStringGrid::RichToString(QTextEdit* ARichEdit)
{
    if (p->destroying || !ARichEdit)
        return QString();
    return platform::DocumentToRtf(ARichEdit->document());
}

void TExStringGrid::RichToCell(int ACol, int ARow, QTextEdit* ARichEdit)
{
    SetCells(ACol, ARow, RichToString(ARichEdit));
}

// One of the rich edits takes the cell; text without a font of its own shows
// in the grid's font.
void TExStringGrid::loadRichText(TExRichEdit* Editor, int ARealCol, int ARow)
{
    Editor->document()->setDefaultFont(Font().ToQFont());
    CellToRich(ARealCol, ARow, Editor);
}

// A range-selected cell (the focused current cell only with
// goDrawFocusSelected), or one whose row or column is in a disjunct selection.
bool TExStringGrid::richTextCellSelected(int ARealCol, int ARow)
{
    const int col = RealToDisplayCol(ARealCol);
    if (IsFixed(col, ARow))
        return false;
    const TMouseActions& actions = *MouseActions();
    if (actions.DisjunctRowSelect() && RowSelect(actions.RowSelectPersistent() ? RealRowIndex(ARow) : ARow))
        return true;
    if (actions.DisjunctColSelect() && ColSelect(col))
        return true;
    const TGridRect s = Selection();
    if (col < s.Left || col > s.Right || ARow < s.Top || ARow > s.Bottom)
        return false;
    const bool focusedCurrent = col == Col() && ARow == Row() && IsFocusInside();
    return !focusedCurrent || Options().testFlag(goDrawFocusSelected);
}

// The cell's rich text is laid out at 96 pixels per inch and scaled to the
// canvas's resolution, inset by the horizontal text offset on every side. On a
// screen a selected cell shows its text in the selection's text colour.
void TExStringGrid::DrawRichTextCell(int ACol, int ARow, const TRect& ARect, TCanvas* Canvas)
{
    if (QueryDesignMode())
        return;
    QPainter* painter = Canvas->painter();
    if (!painter)
        return;
    loadRichText(RichEdit(), ACol, ARow);
    // a copy, laid out to the cell: the editor lays its own document out to its
    // (empty) window
    const std::unique_ptr<QTextDocument> document(RichEdit()->document()->clone());
    document->setDefaultFont(RichEdit()->document()->defaultFont());
    const bool screen = Canvas->MapMode() == MM_TEXT && Canvas->LogPixelsX() == platform::ScreenPixelsPerInch;
    if (screen && !p->selectionRTFKeep && p->selectionTextColor != clNone && richTextCellSelected(ACol, ARow)) {
        QTextCursor all(document.get());
        all.select(QTextCursor::Document);
        QTextCharFormat selected;
        selected.setForeground(ToQColor(p->selectionTextColor));
        all.mergeCharFormat(selected);
    }
    const double sx = double(Canvas->LogPixelsX()) / platform::ScreenPixelsPerInch;
    const double sy = double(Canvas->LogPixelsY()) / platform::ScreenPixelsPerInch;
    const double inset = p->xyOffset.X;
    const QRectF area(ARect.Left + inset * sx, ARect.Top + inset * sy, ARect.Width() - 2 * inset * sx,
                      ARect.Height() - 2 * inset * sy);
    if (area.width() <= 0 || area.height() <= 0)
        return;
    painter->save();
    painter->setClipRect(area, Qt::IntersectClip);
    painter->translate(area.topLeft());
    painter->scale(sx, sy);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, ToQColor(clWindowText));
    document->setTextWidth(area.width() / sx);
    document->documentLayout()->draw(painter, context);
    painter->restore();
}

// The size the hidden rich edit asks for with the cell's content, wrapped to
// the rectangle when WordWrap.
TSize TExStringGrid::measureRichTextCell(int ARealCol, int ARow, const TRect& R, bool WordWrap)
{
    TExRichEdit* editor = RichEdit();
    loadRichText(editor, ARealCol, ARow);
    editor->document()->setTextWidth(WordWrap ? std::max(1, R.Right - R.Left) : -1);
    editor->document()->size();  // lays the content out, which reports its size
    return TSize{editor->ReqWidth(), editor->ReqHeight() + 4};
}

void TExStringGrid::showRichEdit(int ACol, int ARow)
{
    const int realCol = DisplayToRealCol(ACol);
    const TRect r = CellRect(ACol, ARow);
    TExRichEdit* editor = InplaceRichEdit();
    p->editMode = true;
    editor->setFrameShape(QFrame::NoFrame);
    editor->setGeometry(r.Left, r.Top, r.Right - r.Left - 1, r.Bottom - r.Top - 1);
    QueryEditorProperties(realCol, ARow, nullptr);
    editor->Lock();
    loadRichText(editor, realCol, ARow);
    if (p->navigation->EditSelectAll())
        editor->selectAll();
    editor->show();
    editor->setEnabled(true);
    editor->SetFormattingRect(TRect{2, 2, r.Right - r.Left - 2, r.Bottom - r.Top - 2});
    editor->setFocus(Qt::OtherFocusReason);
    editor->Unlock();
    p->editCtrl = editor;
}

// The editor's content as the cell's rich text; an edit that changed nothing
// leaves the cell's text as it was.
QString TExStringGrid::richEditValue()
{
    TExRichEdit* editor = InplaceRichEdit();
    return editor->document()->isModified() ? RichToString(editor) : CurrentCell();
}

// The content reached the cell through the end of the edit (validated, one
// Undo step), or Esc gave the cell its text back: closing writes nothing.
void TExStringGrid::hideRichEdit(int, int)
{
    TExRichEdit* editor = InplaceRichEdit();
    editor->setEnabled(false);
    editor->hide();
    p->editMode = false;
}
