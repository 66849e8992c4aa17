// Cell hints, the balloon tooltips of cells and their cancelling, the owner
// form's resize, and the small services on selection counts.
//
// A tooltip event over the viewport fills a THintInfo for the cell under the
// mouse: the comment of a cell decoration, an anchor's hint, the cell text with
// HintShowCells, a text too large for its cell with HintShowLargeText, and
// OnGridHint last (not on a floating footer's row). Markup hints show in the
// grid's THTMLHintWindow, the others as platform tooltips. Balloon tooltips
// stand on the platform's TBalloonToolTip and ask GetBalloonText at each
// showing; the mouse movement cancels hints and balloons.

#include "grid/engine/hints/ExGridHints.h"
#include "grid/engine/hints/ExGridHintWindow.h"

#include "grid/engine/ExGridPrivate.h"
#include "grid/foundation/markup/EsgHTMLE.h"
#include "grid/foundation/markup/EsgHTMLEUtil.h"
#include "grid/foundation/styles/ExUtilPaintLayered.h"
#include "grid/foundation/util/ExUtilText.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/window/BalloonToolTip.h"
#include "platform/ui/window/Dialogs.h"

#include <QtGui/QHelpEvent>
#include <QtWidgets/QToolTip>

// ---- the hint window choice -----------------------------------------------------------

namespace {

// What the toolkit adds to the point it is given; ShowHintRequest subtracts it in advance.
const QPoint TooltipOffset(2, 16);

// The process-wide default that each tooltip event starts from; it is the platform tooltip until
// UseHTMLHints is called.
THintWindowClass& defaultHintWindowClass()
{
    static THintWindowClass windowClass = hwcPlatformHint;
    return windowClass;
}

// Swaps a setting of the grid for a while and puts it back, also when a
// measurement fails.
class TEnhTextSizeOff {
public:
    // Reads the old value before switching the setting off, which relies on old_ being declared
    // after grid_ and initialised before the constructor body runs.
    explicit TEnhTextSizeOff(TExStringGrid& grid) : grid_(grid), old_(grid.EnhTextSize()) { grid_.SetEnhTextSize(false); }
    ~TEnhTextSizeOff() { grid_.SetEnhTextSize(old_); }
    TEnhTextSizeOff(const TEnhTextSizeOff&) = delete;
    TEnhTextSizeOff& operator=(const TEnhTextSizeOff&) = delete;

private:
    TExStringGrid& grid_;
    bool old_;
};

} // namespace

void UseHTMLHints() { defaultHintWindowClass() = hwcHTMLHint; }

THintWindowClass DefaultHintWindowClass() { return defaultHintWindowClass(); }

void ShowHintRequest(const THintInfo& Info)
{
    if (Info.HintStr.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, ToQColor(Info.HintColor));
    // The palette belongs to QToolTip as a whole, so the colour also stays for tooltips shown
    // later by others.
    QToolTip::setPalette(palette);
    // The toolkit places its tooltip 2 pixels right of and 16 below the point
    // it is given; the hint's own position is where its corner goes.
    QToolTip::showText(ToQPoint(Info.HintPos) - TooltipOffset, Info.HintStr);
}

// ---- hint settings ----------------------------------------------------------------------

bool TExStringGrid::HintShowCells() const { return p->hints.hintShowCells; }
void TExStringGrid::SetHintShowCells(bool Value) { p->hints.hintShowCells = Value; }
bool TExStringGrid::HintShowLargeText() const { return p->hints.hintShowLargeText; }
void TExStringGrid::SetHintShowLargeText(bool Value) { p->hints.hintShowLargeText = Value; }
bool TExStringGrid::HTMLHint() const { return p->hints.htmlHint; }
void TExStringGrid::SetHTMLHint(bool Value) { p->hints.htmlHint = Value; }
QString TExStringGrid::LastAnchorHint() const { return p->hints.lastAnchorHint; }
TPoint TExStringGrid::LastHintCell() const { return TPoint{p->lastHintX, p->lastHintY}; }

// ---- the cell hint -----------------------------------------------------------------------

bool TExStringGrid::viewportEvent(QEvent* e)
{
    if (e->type() != QEvent::ToolTip)
        return TBaseGrid::viewportEvent(e);
    const auto* help = static_cast<QHelpEvent*>(e);
    THintInfo info;
    info.CursorPos = FromQPoint(help->pos());
    info.HintPos = FromQPoint(help->globalPos());
    info.HintWindowClass = DefaultHintWindowClass();
    // The grid's own hint is the starting text; the cell steps replace it where they find
    // something better.
    info.HintStr = ShowHint() ? Hint() : QString();
    // The cell hint is prepared even when ShowHint is off, so the last hint cell and the hint
    // events are still updated; only the display below depends on it.
    platform::RunReportingFaults([&] { HandleHintShow(info); });
    if (ShowHint())
        showHintRequest(info);
    return true;
}

// A markup hint shows in the grid's own hint window, any other as a platform
// tooltip; an empty request hides both.
void TExStringGrid::showHintRequest(const THintInfo& Info)
{
    // May be null while no markup hint has been needed; the hiding branch checks for that, and the
    // showing branch asks GridHintWindow() instead.
    THTMLHintWindow* window = p->scroll.hintWindow;
    if (Info.HintWindowClass != hwcHTMLHint || Info.HintStr.isEmpty()) {
        // While a sizing hint is up, the window is showing that hint and must not be hidden from
        // here.
        if (window && !p->move.sizingHintShown)
            window->hide();
        ShowHintRequest(Info);
        return;
    }
    QToolTip::hideText();
    window = GridHintWindow();
    // Without a limit the text is measured in 32000 pixels, in effect unwrapped. ActivateHint then
    // takes over only the corner of this rectangle.
    TRect r = window->CalcHintRect(Info.HintMaxWidth > 0 ? Info.HintMaxWidth : 32000, Info.HintStr, this);
    OffsetRect(r, Info.HintPos.X, Info.HintPos.Y);
    window->SetColor(Info.HintColor);
    window->ActivateHint(r, Info.HintStr);
}

int TExStringGrid::HandleHintShow(THintInfo& Info)
{
    // Hint and Info.HintStr are the same string here, so each assignment to Hint further down
    // changes the request itself.
    PrepareCellHint(Info.HintStr, Info);
    return 0;
}

void TExStringGrid::PrepareCellHint(QString& Hint, THintInfo& Info)
{
    const TGridCoord cell = MouseCoord(Info.CursorPos.X, Info.CursorPos.Y);
    // A width limit of 0 or less in the settings leaves the one already in Info.
    if (p->controlLook->HintMaxWidth() > 0)
        Info.HintMaxWidth = p->controlLook->HintMaxWidth();
    SetHTMLHintFontName(Font().Name());
    // Off the cells a coordinate is negative; the hint then stays the grid's own, at the mouse
    // position in screen coordinates.
    if (cell.X >= 0 && cell.Y >= 0)
        prepareHintOfCell(cell.X, cell.Y, Hint, Info);
    Info.HintColor = p->hintColor;
}

// Builds the hint in steps of rising priority, each overwriting Hint and possibly the position:
// comment, anchor, cell text, large text, then the event. Moving a step changes which text wins.
// Positions are viewport coordinates until the last line.
void TExStringGrid::prepareHintOfCell(int c, int r, QString& Hint, THintInfo& Info)
{
    // From here on the base cell stands for the one under the mouse. CancelHintsAndBalloons maps
    // the same way, so moving between cells with one base keeps the hint.
    const TPoint base = ShownBaseCell(c, r);
    c = base.X;
    r = base.Y;
    p->lastHintX = c;
    p->lastHintY = r;
    const TRect R = CellRect(c, r);
    // c is the displayed column and rc the real one: cell contents are read with rc, rectangles
    // and fonts are looked up with c.
    const int rc = DisplayToRealCol(c);
    const QString stored = GridCells(rc, r);

    // A comment stands at the cell's top right corner. Otherwise the hint goes under the mouse, 6
    // pixels below the cell: a cell bottom of 40 gives 46.
    Info.HintPos = IsComment(rc, r, Hint) ? TPoint{R.Right, R.Top} : TPoint{Info.CursorPos.X, R.Bottom + 6};
    if (p->anchorHint && ClassifyCellText(stored, p->enableHTML) == ctMarkup)
        anchorHint(c, r, R, stored, Hint, Info);
    const int kind = ClassifyCellText(stored, true);
    // Limits cell text hints to the scrolling cells: fixed columns on either side, fixed rows and
    // footers are left out.
    if (p->hints.hintShowCells && c >= FixedCols() && c < ColCount() - FixedRightCols() && r >= FixedRows() &&
        r < RowCount() - FixedFooters()) {
        Info.HintPos.Y = R.Top;
        if (kind == ctWideEncoded)
            Hint = DecodeWideCellText(stored);
        else
            Hint = p->hints.htmlHint ? stored : GetStrippedCell(rc, r);
    }
    largeTextHint(rc, r, R, stored, Hint, Info);
    // With a visible floating footer the last row is skipped, as the footer panel asks for its own
    // hints.
    if (!(p->floatingFooter->Visible() && r == RowCount() - 1)) {
        QString wide;
        // The event receives the hint found so far; a wide text it returns takes precedence over
        // Hint.
        QueryCellHint(c, r, Hint, wide);
        if (!wide.isEmpty())
            Hint = wide;
    }
    // Classified again because the steps above may have turned a plain hint into markup or the
    // reverse.
    const int hintKind = ClassifyCellText(Hint, true);
    if ((hintKind == ctMarkup || hintKind == ctWideEncoded) && p->useInternalHintClass) {
        Info.HintWindowClass = hwcHTMLHint;
        Info.HintData = this;
    }
    // The one conversion to screen coordinates, which showHintRequest expects; a position set
    // after it would have to be in screen coordinates already.
    Info.HintPos = FromQPoint(viewport()->mapToGlobal(ToQPoint(Info.HintPos)));
}

// Finds the anchor under the mouse by running the cell's markup through the renderer with the
// cursor position, on a 1 by 1 image so that nothing shows. The same font and rectangle as the
// cell are needed for the hit to match what the user sees.
void TExStringGrid::anchorHint(int c, int r, const TRect& R, const QString& Text, QString& Hint, THintInfo& Info)
{
    QImage surface(1, 1, QImage::Format_ARGB32_Premultiplied);
    TCanvas canvas(&surface);
    canvas.Font()->Assign(*GetCellFont(c, r));
    QString anchor, plain, focusAnchor, title, controlID, controlValue, controlType;
    int width = 0, height = 0, anchors = 0, hitIndex = 0;
    TRect hitRect, controlRect;
    bool measured = false;
    // Markup that fails to render counts as having no anchor, so the remaining hint steps still
    // run.
    try {
        measured = RenderMarkupText(&canvas, Text, R, GridImages(), Info.CursorPos.X, Info.CursorPos.Y, -1, -1, 1,
                                    true, false, false, false, true, false, false, false, 1.0, p->urlColor, clNone,
                                    clNone, clGray, anchor, plain, focusAnchor, title, width, height, anchors,
                                    hitIndex, hitRect, controlRect, controlID, controlValue, controlType,
                                    p->imageCache.get(), nullptr, this, bdLeftToRight);
    } catch (const Exception&) {
        measured = false;
    }
    if (!measured || anchor.isEmpty())
        return;
    // An anchor's title is preferred, and its target is shown when there is none.
    QString text = title.isEmpty() ? anchor : title;
    // The handler gets the row first and then the real column, not the displayed one.
    if (OnAnchorHint)
        OnAnchorHint(this, r, DisplayToRealCol(c), text);
    p->hints.lastAnchorHint = text;
    Hint = text;
    // Right of and above the pointer, so the hint does not cover the link: a cursor at 100, 50
    // gives 108, 34.
    Info.HintPos = TPoint{Info.CursorPos.X + 8, Info.CursorPos.Y - 16};
}

void TExStringGrid::largeTextHint(int rc, int r, const TRect& R, const QString& Text, QString& Hint,
                                  THintInfo& Info)
{
    TSize size;
    {
        // The inner block restores the setting as soon as the size is known, before any return
        // below.
        TEnhTextSizeOff exact(*this);
        size = GetCellTextSize(rc, r, false, false);
    }
    // A text that fits exactly needs no hint. In a cell of 64 by 22, a text of 70 by 15 gets one
    // because 70 exceeds 64; one side too large is enough.
    if (!p->hints.hintShowLargeText || (size.cx <= R.Right - R.Left && size.cy <= R.Bottom - R.Top))
        return;
    // With other settings the position from the earlier steps stays.
    if (p->hintShowLargeTextPos == hpCell)
        Info.HintPos = TPoint{R.Left, R.Top};
    const int kind = ClassifyCellText(Text, true);
    Hint = kind == ctMarkup && !p->hints.htmlHint ? StripMarkupTags(Text) : Text;
}

// Compares the cell under the mouse with the cells last given a hint and a balloon, and takes down
// whichever no longer matches. The two are tracked separately, so one can go while the other
// stays.
void TExStringGrid::CancelHintsAndBalloons(int X, int Y)
{
    const TGridCoord cell = MouseCoord(X, Y);
    // Outside the cells the base becomes -1, -1, which differs from any remembered cell and so
    // cancels.
    const TPoint base = cell.X >= 0 && cell.Y >= 0 ? ShownBaseCell(cell.X, cell.Y) : TPoint{-1, -1};
    if (p->lastHintX != -1 && (base.X != p->lastHintX || base.Y != p->lastHintY)) {
        QToolTip::hideText();
        if (p->scroll.hintWindow && !p->move.sizingHintShown)
            p->scroll.hintWindow->hide();
        // Marks that no hint is pending, so further mouse moves skip this block until a new hint
        // is prepared.
        p->lastHintX = -1;
        p->lastHintY = -1;
    }
    const TPoint balloon = p->lastBalloonCell;
    if (p->balloon->Enable() && balloon.X != -1 && (base.X != balloon.X || base.Y != balloon.Y)) {
        if (p->hints.toolTip)
            p->hints.toolTip->Pop();
        p->lastBalloonCell = TPoint{-1, -1};
    }
}

// ---- balloon tooltips -----------------------------------------------------------------------

void SetWindowOpacity(QWidget* Window, TColor Key, quint8 Opacity, const TRect& R)
{
    CallSetLayeredWindowAttributes(Window, Key, Opacity, LWA_ALPHA);
    // The platform refuses this update for a window with layered attributes;
    // the constant opacity is what stays.
    const TPoint origin{R.Left, R.Top};
    const TSize size{R.Right - R.Left, R.Bottom - R.Top};
    TBlendFunction blend;
    blend.SourceConstantAlpha = 0;
    CallUpdateLayeredWindow(Window, nullptr, &origin, &size, nullptr, &origin, Key, &blend, ULW_ALPHA);
}

// Null while balloons are not set up.
platform::TBalloonToolTip* TExStringGrid::BalloonWindow() const { return p->hints.toolTip.data(); }

void TExStringGrid::BalloonInit()
{
    // Repeated calls do nothing until BalloonDone clears the flag.
    if (p->hints.balloonInitialised)
        return;
    p->hints.balloonInitialised = true;
    CreateBalloonWindow();
    // Must follow the creation, since it hooks the text callback onto the new window and does
    // nothing without one.
    AddBalloonTool(3, QStringLiteral("ToolTipText"));
    platform::TBalloonToolTip* tip = p->hints.toolTip.data();
    if (!tip)
        return;
    const TBalloonSettings& b = *p->balloon;
    // -1 means not set and leaves the tooltip's own delay; the same holds for the two delays
    // below.
    if (b.InitialDelay() != -1)
        tip->SetInitialDelay(b.InitialDelay());
    if (b.ReshowDelay() != -1)
        tip->SetReshowDelay(b.ReshowDelay());
    if (b.AutoHideDelay() != -1)
        tip->SetAutoPopDelay(b.AutoHideDelay());
    // Transparency is the reverse of opacity: 55 gives 255 - 55 = 200. At 0 the window is left
    // without layered attributes.
    if (b.Transparency() != 0)
        SetWindowOpacity(tip, 0, quint8(255 - b.Transparency()), Rect(0, 0, 100, 100));
}

void TExStringGrid::BalloonDone()
{
    if (p->hints.toolTip)
        DestroyBalloonWindow();
    // Lets a later BalloonInit build the window again.
    p->hints.balloonInitialised = false;
}

void TExStringGrid::BalloonEnableChanged()
{
    // While the grid is loading, a changed setting creates or destroys nothing.
    if (IsLoading())
        return;
    if (p->balloon->Enable())
        BalloonInit();
    else
        BalloonDone();
}

void TExStringGrid::CreateBalloonWindow() { p->hints.toolTip = new platform::TBalloonToolTip(this, viewport()); }

void TExStringGrid::DestroyBalloonWindow() { delete p->hints.toolTip.data(); }

void TExStringGrid::AddBalloonTool(int AIcon, const QString& AText)
{
    platform::TBalloonToolTip* tip = p->hints.toolTip.data();
    if (!tip)
        return;
    // The callback captures the grid, so the tooltip must not ask for text once the grid is gone.
    tip->OnNeedText = [this](platform::TBalloonText& request) { return balloonText(request); };
    tip->SetTitle(AText.left(255), AIcon);
}

// Answers the tooltip's request for a text at a point. False means there is no balloon here, and
// the tooltip is then left untouched.
bool TExStringGrid::balloonText(platform::TBalloonText& Request)
{
    QString title, text;
    int icon = 1;
    if (!GetBalloonText(Request.Point.x(), Request.Point.y(), title, text, icon))
        return false;
    const TBalloonSettings& b = *p->balloon;
    platform::TBalloonToolTip* tip = p->hints.toolTip.data();
    // Width and colours are applied at each showing, so changed balloon settings take effect with
    // the next balloon.
    tip->SetMaxTipWidth(300);
    tip->SetTipColors(b.TextColor(), b.BackgroundColor());
    Request.Title = title;
    Request.Text = text;
    Request.Icon = icon;
    return true;
}

// ---- the owner form's resize ------------------------------------------------------------------

void TExStringGrid::HandleFormResize(QWidget* AForm)
{
    if (p->destroying || QueryDesignMode())
        return;
    if (p->sizeWithForm && AForm) {
        // The grid changes by as much as the form did: a form going from 800 to 900 takes a grid
        // of 600 to 900 + 600 - 800 = 700.
        const int newWidth = AForm->width() + Width() - p->prevSizeX;
        const int newHeight = AForm->height() + Height() - p->prevSizeY;
        // If either size would drop to 0 or below, neither is applied and the remembered form size
        // stays, so the next resize is still measured from the last one that took effect.
        if (newWidth > 0 && newHeight > 0) {
            SetWidth(newWidth);
            SetHeight(newHeight);
            p->prevSizeX = AForm->width();
            p->prevSizeY = AForm->height();
        }
    }
    applyAutomaticStretch();
}

// ---- selection counts ---------------------------------------------------------------------------

namespace {

// Packs a cell into one integer, row in the upper 16 bits and column in the lower: column 3, row 2
// gives 2 * 65536 + 3 = 131075. SelectedCell unpacks it, so both must change together.
int CellKey(int ACol, int ARow) { return ARow * 65536 + (ACol & 0xFFFF); }

} // namespace

void TExStringGrid::ClearSelectedCells()
{
    // The selection shrinks to the first cell past the fixed ones instead of becoming empty.
    SetSelection(TGridRect{FixedCols(), FixedRows(), FixedCols(), FixedRows()});
    p->selectedCells.Clear();
    Invalidate();
}

void TExStringGrid::ClearModifiedRows()
{
    p->modifiedRows->Clear();
    Invalidate();
}

void TExStringGrid::InitOrigColSizes()
{
    // Cleared first so that an entry's index equals its column; the grid width stored below is the
    // one these widths belong to.
    p->originalColWidths->Clear();
    for (int c = 0; c < ColCount(); ++c)
        p->originalColWidths->Add(ColWidths(c));
    p->scaleGridWidth = Width();
}

TGridCoord TExStringGrid::SelectedCell(int Index) const
{
    // Unsigned, so that the shift brings in no sign bits. 131075 gives column 3 and row 2.
    const auto entry = quint32(p->selectedCells.GetInteger(Index));
    return TGridCoord{int(entry & 0xFFFF), int(entry >> 16)};
}

// Without disjunct selection the list is rebuilt from the current selection on each call, so
// SelectedCell should be read after this and not after a later selection change.
int TExStringGrid::SelectedCellsCount()
{
    if (p->mouseActions->DisjunctCellSelect())
        return p->selectedCells.Count();
    TIntList& cells = p->selectedCells;
    cells.Clear();
    const TGridRect s = Selection();
    if (s.Left == s.Right && s.Top == s.Bottom) {
        cells.Add(CellKey(Col(), Row()));
        return cells.Count();
    }
    // Cells are listed column by column, which sets the order that SelectedCell's index follows.
    for (int c = s.Left; c <= s.Right; ++c)
        for (int r = s.Top; r <= s.Bottom; ++r)
            if (!cells.HasValue(CellKey(c, r)))
                cells.Add(CellKey(c, r));
    return cells.Count();
}

bool TExStringGrid::SelectedCells(int ACol, int ARow) const
{
    if (p->mouseActions->DisjunctCellSelect())
        return p->selectedCells.HasValue(CellKey(ACol, ARow));
    // Reads the selection directly rather than the list, so no earlier count is needed; the
    // corners may come in either order.
    const TGridRect s = Selection();
    return ACol >= std::min(s.Left, s.Right) && ACol <= std::max(s.Left, s.Right) &&
           ARow >= std::min(s.Top, s.Bottom) && ARow <= std::max(s.Top, s.Bottom);
}

void TExStringGrid::SetSelectedCells(int ACol, int ARow, bool Value)
{
    TIntList& cells = p->selectedCells;
    const int key = CellKey(ACol, ARow);
    // An unchanged state ends here, which prevents duplicate keys and needless repaints.
    if (Value == cells.HasValue(key))
        return;
    if (Value)
        cells.Add(key);
    else
        cells.DeleteValue(key);
    RepaintCell(ACol, ARow);
}

// Counts listed rows with disjunct selection, otherwise the rows of the selection, widened where a
// cell shown over several rows reaches past its end.
int TExStringGrid::SelectedRowCount()
{
    if (p->mouseActions->DisjunctRowSelect())
        return int(listedRows().size());
    TGridRect s = Selection();
    // Footer rows do not count, even when the selection runs into them.
    s.Bottom = std::min(s.Bottom, RowCount() - FixedFooters() - 1);
    const TGridRect top = ShownCellRange(s.Left, s.Top);
    const int spanTop = top.Bottom - top.Top;
    // The selection ends inside the top cell's own range, so that range is the count. If the top
    // cell covers rows 3 to 5 and the selection is 3 to 4, spanTop is 2 and the result 3.
    if (spanTop > 0 && s.Bottom < s.Top + spanTop)
        return spanTop + 1;
    const TGridRect bottom = ShownCellRange(s.Left, s.Bottom);
    // Adds what the bottom cell covers beyond its first row: rows 2 to 4 with a last cell covering
    // 4 to 6 give 2 + 1 + 2 = 5.
    return std::abs(s.Top - s.Bottom) + 1 + bottom.Bottom - bottom.Top;
}

// The same counting as for rows, with the cells along the selection's top row deciding how far it
// reaches; no trailing fixed columns are cut off.
int TExStringGrid::SelectedColCount()
{
    if (p->mouseActions->DisjunctColSelect())
        return ColSelectCount();
    const TGridRect s = Selection();
    const TGridRect left = ShownCellRange(s.Left, s.Top);
    const int spanLeft = left.Right - left.Left;
    if (spanLeft > 0 && s.Right < s.Left + spanLeft)
        return spanLeft + 1;
    const TGridRect right = ShownCellRange(s.Right, s.Top);
    // Columns 1 to 3 with a last cell covering 3 to 4 give 2 + 1 + 1 = 4.
    return std::abs(s.Left - s.Right) + 1 + right.Right - right.Left;
}

// Index counts from 0 in the listed rows or from the upper end of the selection, and -1 answers an
// index out of range. For rows 5 to 7, index 1 gives 6 and index 3 gives -1.
int TExStringGrid::SelectedRow(int Index) const
{
    if (p->mouseActions->DisjunctRowSelect()) {
        const std::vector<int>& rows = listedRows();
        return Index >= 0 && Index < int(rows.size()) ? rows[size_t(Index)] : -1;
    }
    const TGridRect s = Selection();
    const int row = std::min(s.Top, s.Bottom) + Index;
    return Index >= 0 && row <= std::max(s.Top, s.Bottom) ? row : -1;
}
