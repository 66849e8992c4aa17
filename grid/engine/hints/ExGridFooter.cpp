// The floating footer: its settings' effect on the grid, the strip that paints
// it, the footer cells' calculations and the custom preview's template.
// Shown as the fixed last row, the footer hides the last row from the normal
// rows and sets FixedFooters. The column functions of the footer cells come from
// the one calculator the data services install (SetColumnCalculator); without
// one they give 0.

#include "grid/engine/hints/ExGridFooter.h"

#include "grid/engine/ExGridPrivate.h"
#include "grid/foundation/markup/EsgHTMLE.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/DrawText.h"

#include <QtGui/QHelpEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QToolTip>

#include <algorithm>
#include <exception>
#include <utility>

// ---- the template of the custom preview -------------------------------------------

QString ExpandFooterTemplate(const QString& Template, int ColumnCount, const std::function<QString(int)>& CellText)
{
    // Copies the template piece by piece; inserted cell text is not scanned for tags again. For
    // "A<#1>B", tag is 1 and close is 4, so the column number is the one character at 3, and the
    // scan goes on at 5.
    QString result;
    qsizetype from = 0;
    for (;;) {
        const qsizetype tag = Template.indexOf(QStringLiteral("<#"), from);
        if (tag < 0)
            break;
        result += Template.mid(from, tag - from);
        const qsizetype close = Template.indexOf(u'>', tag);
        // A tag without its closing bracket ends the result here: the text before it is kept, the
        // rest is dropped.
        if (close < 0)
            return result;
        bool ok = false;
        const int column = Template.mid(tag + 2, close - tag - 2).toInt(&ok);
        // A tag whose content is no number, or names a column outside the count, vanishes: <#7>
        // with 5 columns adds nothing.
        if (ok && column >= 0 && column < ColumnCount)
            result += CellText(column);
        from = close + 1;
    }
    return result + Template.mid(from);
}

// Fills the tags from the grid's current row. The leading :: is needed, since the member of the
// same name hides the free function.
QString TExStringGrid::ExpandFooterTemplate(const QString& Template)
{
    return ::ExpandFooterTemplate(Template, TotalColCount(), [this](int c) { return GetCellEx(c, Row()); });
}

// ---- the settings' effect on the grid ------------------------------------------------

void TFloatingFooter::SetVisible(bool Value)
{
    // There is no early return for an unchanged value, as TFloatingFooter::Assign needs the panel,
    // the footer rows and OnChange brought up to date after it has written the other fields.
    m_visible = Value;
    if (m_owner) {
        TFooterPanel* panel = m_owner->FooterPanel();
        // The default height of 22 gives a strip of 21 pixels; a hidden footer gets height 0.
        panel->SetPanelHeight(Value ? m_height - 1 : 0);
        panel->setVisible(Value);
        m_owner->SetFixedFooters(Value && m_footerStyle == fsFixedLastRow ? 1 : 0);
        m_owner->SetHideLastRow(Value && m_footerStyle == fsFixedLastRow);
    }
    if (OnChange)
        OnChange(this);
}

// The footer rows follow the style too: only the fixed last row is one.
void TFloatingFooter::SetFooterStyle(TFooterStyle Value)
{
    m_footerStyle = Value;
    if (m_owner) {
        m_owner->SetFixedFooters(m_visible && Value == fsFixedLastRow ? 1 : 0);
        m_owner->SetHideLastRow(m_visible && Value == fsFixedLastRow);
    }
    if (OnChange)
        OnChange(this);
    // Repaints even when no OnChange handler is set.
    Invalidate();
}

// The value is stored even while the footer is hidden, and SetVisible applies it later: 30 set on
// a hidden footer gives a strip of 29 pixels once shown.
void TFloatingFooter::SetHeight(int Value)
{
    m_height = Value;
    if (m_owner && Value > 0 && m_visible)
        m_owner->FooterPanel()->SetPanelHeight(Value - 1);
}

void TFloatingFooter::Invalidate()
{
    if (m_owner)
        m_owner->UpdateFooter();
}

// Reads the setting from the cell in the grid's last row; without an owner, a row or properties on
// that cell the answer is acNONE.
TColumnCalcType TFloatingFooter::ColumnCalc(int ACol) const
{
    if (!m_owner || ACol < 0 || m_owner->RowCount() < 1)
        return acNONE;
    const int last = m_owner->RowCount() - 1;
    if (!m_owner->HasCellProperties(ACol, last))
        return acNONE;
    return m_owner->CellProperties(ACol, last)->CalcType();
}

void TFloatingFooter::SetColumnCalc(int ACol, TColumnCalcType Value)
{
    if (!m_owner || ACol < 0 || m_owner->RowCount() < 1)
        return;
    // The setting belongs to whichever row is last at this moment. The recalculation goes through
    // CalcFooter, so it waits while calculations are held.
    m_owner->CellProperties(ACol, m_owner->RowCount() - 1)->SetCalcType(Value);
    m_owner->RecalcFooterColumn(ACol);
}

// ---- the grid's footer operations -----------------------------------------------------

TFooterPanel* TExStringGrid::FooterPanel()
{
    // Created on first use. The panel is a child widget of the viewport, which deletes it;
    // UpdateFooter tests the pointer instead of calling this, so a repaint request creates no
    // panel.
    if (!p->footer.panel)
        p->footer.panel = new TFooterPanel(this);
    return p->footer.panel;
}

void TExStringGrid::UpdateFooter()
{
    if (p->footer.panel)
        p->footer.panel->update();
}

// Calculates one column, or all of them for -1. While a TFooterCalcHeld exists the request is only
// noted, each column once, and releaseFooterCalc carries it out.
void TExStringGrid::CalcFooter(int ACol)
{
    TExGridFooterState& footer = p->footer;
    if (footer.held == 0) {
        ComputeFooterCells(ACol);
        return;
    }
    if (ACol == -1)
        footer.pendingAll = true;
    else if (std::ranges::find(footer.pendingColumns, ACol) == footer.pendingColumns.end())
        footer.pendingColumns.push_back(ACol);
}

// Holds footer calculations back for its lifetime; holds may nest. The count of exceptions in
// flight is kept so that the destructor can tell a normal end from stack unwinding.
TExStringGrid::TFooterCalcHeld::TFooterCalcHeld(TExStringGrid& grid)
    : grid_(grid), unwinding_(std::uncaught_exceptions())
{
    ++grid_.p->footer.held;
}

// Releasing may run calculations that throw, hence noexcept(false). If more exceptions are in
// flight than at construction, a second one leaving this destructor would terminate the program,
// so it is swallowed.
TExStringGrid::TFooterCalcHeld::~TFooterCalcHeld() noexcept(false)
{
    if (std::uncaught_exceptions() <= unwinding_) {
        grid_.releaseFooterCalc();
        return;
    }
    try {
        grid_.releaseFooterCalc();
    } catch (...) {
        // the exception already passing is the one the caller hears of
    }
}

void TExStringGrid::releaseFooterCalc()
{
    TExGridFooterState& footer = p->footer;
    // Only the outermost hold releases the work.
    if (--footer.held > 0)
        return;
    // The notes are taken out before anything is calculated, so a request made by a handler during
    // the pass runs at once and cannot disturb the loop below. Requests for 5, 2 and 5 run as 2,
    // then 5; a request for all columns replaces the single ones.
    const bool all = std::exchange(footer.pendingAll, false);
    std::vector<int> columns = std::exchange(footer.pendingColumns, {});
    if (all) {
        ComputeFooterCells(-1);
        return;
    }
    std::ranges::sort(columns);
    for (int column : columns)
        ComputeFooterCells(column);
}

void TExStringGrid::RecalcFooterColumn(int ACol) { CalcFooter(ACol); }

void TExStringGrid::FooterRowChanged()
{
    TBaseGrid::FooterRowChanged();
    UpdateFooter();
}

void TExStringGrid::RangesSplit()
{
    followHeaderTexts();
    CalcFooter(-1);
}

void TExStringGrid::SetColumnCalculator(TFooterColumnCalculator Calculator)
{
    p->footer.calculator = std::move(Calculator);
}

// Does nothing unless the footer is visible, in fixed-last-row style and has calculation enabled;
// a request refused here is not remembered.
void TExStringGrid::ComputeFooterCells(int ACol)
{
    const TFloatingFooter& footer = *p->floatingFooter;
    if (!footer.Visible() || footer.FooterStyle() != fsFixedLastRow || !footer.EnableCalculation())
        return;
    const int first = ACol == -1 ? 0 : ACol;
    const int last = ACol == -1 ? TotalColCount() - 1 : ACol;
    // the column functions read every row's number with the user's
    // conventions: read once for the pass
    const platform::FormatSettingsSnapshot conventions;
    for (int c = first; c <= last; ++c)
        computeFooterCell(c);
}

int TExStringGrid::footerRowStart() const
{
    return floatingFooterLastRow() && RowCount() > 0 ? RowCount() - 1 : RowCount();
}

// The end of the data rows, exclusive. The floating footer's row can be counted in fixedFooters
// too, so the smaller limit is taken instead of subtracting both: with 10 rows, a floating last
// row and 3 fixed footers, min(9, 7) gives 7.
int TExStringGrid::dataRowEnd() const
{
    return std::max(0, std::min(footerRowStart(), RowCount() - p->fixedFooters));
}

void TExStringGrid::computeFooterCell(int ACol)
{
    const int footerRow = RowCount() - 1;
    if (ACol < 0 || footerRow < 0 || !HasCellProperties(ACol, footerRow))
        return;
    const int hidden = p->floatingFooter->CalculateHiddenRows() ? NumHiddenRows() : 0;
    // the records alone: the title rows (also while every record is hidden)
    // and the footer rows of texts above this one are none
    const int fromRow = titleRows();
    // The last row, inclusive, with the hidden rows added on: a dataRowEnd of 9 and 3 hidden rows
    // give 11. Without records the range may end before fromRow.
    const int toRow = dataRowEnd() - 1 + hidden;
    // Only the low seven bits choose the function, so a value with a higher bit set is handled
    // like the one without it.
    const auto kind = TColumnCalcType(int(CellProperties(ACol, footerRow)->CalcType()) & 0x7F);
    switch (kind) {
    // These kinds leave the text already in the cell untouched.
    case acNONE:
    case acSPREAD:
        return;
    case acCOUNT:
        SetInts(ACol, footerRow, countedRowCount(fromRow, toRow));
        return;
    case acCUSTOM: {
        QString value;
        // The grid's event goes before the footer's own, and only one of them is asked. Without
        // either, the cell becomes empty. The row handed over includes the hidden rows, while the
        // result is written to footerRow.
        if (OnFooterCalc)
            OnFooterCalc(this, ACol, RowCount() - 1 + hidden, value);
        else if (p->floatingFooter->OnCalcFooter)
            p->floatingFooter->OnCalcFooter(this, ACol, RowCount() - 1 + hidden, value);
        SetCells(ACol, footerRow, value);
        return;
    }
    default: {
        const double value = p->footer.calculator ? p->footer.calculator(kind, ACol, fromRow, toRow) : 0.0;
        SetFloats(ACol, footerRow, value);
    }
    }
}

// ---- the strip ---------------------------------------------------------------------------

namespace {

constexpr TColor FrameGrey = TColor(0x808080);

// The columns the strip shows, with the left edge each has in the grid, in
// painting order: the fixed columns, then those from LeftCol on, up to Limit.
template <typename Visit>
void ForShownColumns(TExStringGrid& grid, int Limit, Visit visit)
{
    // The top row serves only to measure the columns; the strip has no row of its own in the
    // grid's geometry.
    const int row = std::max(0, grid.TopRow());
    for (int c = 0; c < grid.ColCount(); ++c) {
        // Skips the columns scrolled out behind the fixed ones: with 1 fixed column and LeftCol 4
        // the walk visits 0, 4, 5 and so on.
        if (c >= grid.FixedCols() && c < grid.LeftCol())
            continue;
        const TRect r = grid.TCustomGrid::CellRect(c, row);
        // Ends the whole walk, not just this column. A column starting exactly at Limit is still
        // visited, which ColumnAt relies on.
        if (IsRectEmpty(r) || r.Left > Limit)
            return;
        visit(c, r.Left);
    }
}

// The width of the part of the grid that shows cells: the fixed columns and
// the columns from LeftCol on.
int ShownColumnsWidth(TExStringGrid& grid)
{
    int width = 0;
    // Each visit overwrites the width, so the last column's right edge remains: left 150, width 64
    // and a line of 1 give 215. No shown column gives 0.
    ForShownColumns(grid, grid.ClientWidth(),
                    [&](int c, int left) { width = left + grid.ColWidths(c) + grid.GridLineWidth(); });
    return width;
}

// Draws one continuous path from the lower left corner: white up and across the top, then grey
// down and back along the bottom. Each LineTo starts where the last one ended, so the order
// matters.
void DrawPreviewFrame(TCanvas& canvas, const TRect& area)
{
    canvas.Pen()->SetColor(clWhite);
    canvas.MoveTo(area.Left, area.Bottom - 1);
    canvas.LineTo(area.Left, area.Top);
    canvas.LineTo(area.Right - 1, area.Top);
    canvas.Pen()->SetColor(FrameGrey);
    canvas.LineTo(area.Right - 1, area.Bottom - 1);
    canvas.LineTo(area.Left, area.Bottom - 1);
}

} // namespace

TFooterPanel::TFooterPanel(TExStringGrid* AGrid) : QWidget(AGrid->viewport()), m_grid(AGrid)
{
    // Qt does not clear the background of an opaque widget, so paintEvent has to fill the whole
    // strip itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Delivers moves without a pressed button, which mouseMoveEvent needs to drop an outdated
    // hint.
    setMouseTracking(true);
    hide();
    // The strip is not in a layout; watching the viewport's resize events is what keeps it at the
    // bottom edge.
    parentWidget()->installEventFilter(this);
    place();
}

void TFooterPanel::SetPanelHeight(int Value)
{
    m_height = std::max(0, Value);
    place();
}

void TFooterPanel::place()
{
    const QWidget* area = parentWidget();
    // In a viewport 400 pixels high, a strip of 21 starts at 379.
    setGeometry(0, area->height() - m_height, area->width(), m_height);
}

bool TFooterPanel::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == parentWidget() && e->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, e);
}

// Gives the column under X, or -1. The grid line right of a column belongs to it: left 100, width
// 64 and a line of 1 cover 100 to 164.
int TFooterPanel::ColumnAt(int X) const
{
    int found = -1;
    ForShownColumns(*m_grid, X, [&](int c, int left) {
        if (left <= X && X < left + m_grid->ColWidths(c) + m_grid->GridLineWidth())
            found = c;
    });
    return found;
}

void TFooterPanel::paintEvent(QPaintEvent*)
{
    TCanvas canvas(this);
    canvas.Font()->Assign(m_grid->Font());
    const TFloatingFooter& footer = *m_grid->FloatingFooter();
    const TRect client = Rect(0, 0, width(), height());
    int painted = ShownColumnsWidth(*m_grid);
    if (footer.FooterStyle() == fsCustomPaint)
        painted = width();
    // The grid's colour goes over the whole strip first, then the footer's colour over the
    // columns, so the space right of the last column looks like empty grid.
    canvas.Brush()->SetColor(m_grid->Color());
    canvas.FillRect(client);
    canvas.Brush()->SetColor(footer.Color());
    const TRect area = Rect(0, 0, std::min(painted, width()), height());
    canvas.FillRect(area);
    switch (footer.FooterStyle()) {
    case fsFixedLastRow:
        m_grid->paintFooterCells(canvas, area);
        break;
    case fsColumnPreview:
        DrawPreviewFrame(canvas, area);
        m_grid->paintFooterPreview(canvas, area);
        break;
    case fsCustomPreview:
        DrawPreviewFrame(canvas, area);
        m_grid->paintFooterTemplate(canvas, area);
        break;
    case fsCustomPaint:
        // Here the sender is the grid and the area is the full strip; the other styles send the
        // footer panel.
        if (m_grid->OnFooterPaint)
            m_grid->OnFooterPaint(m_grid, footer.Column(), &canvas, client);
        break;
    }
    if (footer.BorderColor() != clNone) {
        canvas.Pen()->SetColor(footer.BorderColor());
        canvas.MoveTo(0, 0);
        canvas.LineTo(painted, 0);
    }
}

// Paints column by column in layers: the event's colour, the cell's own colour, the lines, then
// the content. Fixed cells keep the strip's colour.
void TExStringGrid::paintFooterCells(TCanvas& Canvas, const TRect& Area)
{
    const int footerRow = RowCount() - 1;
    const TGridOptions options = Options();
    const bool whiteEdge = !Flat() && options.testFlag(goFixedVertLine) &&
                           (p->look == glSoft || p->look == glStudio || p->look == glXP || p->look == glVista);
    const int top = options.testFlag(goFixedHorzLine) ? 1 : 0;
    ForShownColumns(*this, Area.Right, [&](int c, int left) {
        const bool fixed = c < FixedCols();
        const int rangeRight = ShownCellRange(c, footerRow).Right;
        int right = left + ColWidths(c);
        // A cell spanning several columns is widened by each further column and its line: widths
        // 50, 60 and 70 with lines of 1 reach left + 182.
        for (int next = c + 1; next <= rangeRight && next < ColCount(); ++next)
            right += ColWidths(next) + GridLineWidth();
        const TRect cell = Rect(left, top, right, Area.Bottom);
        if (!fixed) {
            TBrush brush;
            brush.SetColor(clNone);
            TFont font;
            if (OnGetCellColor) {
                OnGetCellColor(this, footerRow, c, TGridDrawState(), &brush, &font);
                // clNone was set beforehand, so any other colour here came from the handler.
                if (brush.Color() != clNone) {
                    Canvas.Brush()->SetColor(brush.Color());
                    Canvas.FillRect(cell);
                }
            }
            // Colors is asked with the real column, so the shown index is translated first. This
            // colour covers the one from the event.
            const TColor own = Colors(DisplayToRealCol(c), footerRow);
            if (own != clNone) {
                Canvas.Brush()->SetColor(own);
                Canvas.FillRect(cell);
            }
        }
        if (whiteEdge) {
            Canvas.Pen()->SetColor(clWhite);
            Canvas.MoveTo(left, top);
            Canvas.LineTo(left, Area.Bottom);
        }
        if (options.testFlag(goFixedHorzLine)) {
            Canvas.Pen()->SetColor(GridLineColor());
            Canvas.MoveTo(left, 0);
            Canvas.LineTo(right + GridLineWidth(), 0);
        }
        if (options.testFlag(goFixedVertLine)) {
            Canvas.Pen()->SetColor(fixed || p->look == glVista ? GridLineColor() : FrameGrey);
            Canvas.MoveTo(right, 0);
            Canvas.LineTo(right, Area.Bottom);
        }
        // Leaves only this column's visit; the walk goes on. Content is drawn from the base cell
        // of a range alone.
        if (!IsShownBaseCell(c, footerRow))
            return;
        if (!fixed && OnFooterPaint)
            OnFooterPaint(p->footer.panel, c, &Canvas, cell);
        else
            RenderCellContent(&Canvas, c, footerRow, cell, fixed ? TGridDrawState(gdFixed) : TGridDrawState());
    });
}

// A handler replaces the drawing entirely; otherwise the strip shows the footer column's cell of
// the current row.
void TExStringGrid::paintFooterPreview(TCanvas& Canvas, const TRect& Area)
{
    const TFloatingFooter& footer = *p->floatingFooter;
    if (OnFooterPaint) {
        OnFooterPaint(p->footer.panel, footer.Column(), &Canvas, Area);
        return;
    }
    const TColor selectionText = SelectionTextColor();
    // Black applies to this one cell only; the former colour is put back right after it is drawn.
    p->selectionTextColor = clBlack;
    RenderCellContent(&Canvas, footer.Column(), Row(), Area, TGridDrawState());
    p->selectionTextColor = selectionText;
}

void TExStringGrid::paintFooterTemplate(TCanvas& Canvas, const TRect& Area)
{
    TRect r = Area;
    r.Top += 2;
    QString anchor, plain, focusAnchor, title, controlID, controlValue, controlType;
    int width = 0, height = 0, anchors = 0, hitIndex = 0;
    TRect hitRect, controlRect;
    // The tags are expanded before rendering, so markup inside cell texts is rendered too. The
    // locals passed along are required by the call and not read afterwards.
    RenderMarkupText(&Canvas, ExpandFooterTemplate(p->floatingFooter->CustomTemplate()), r, GridImages(), 0, 0, -1,
                     -1, 1, false, false, false, false, true, false, false, false, 1.0, p->urlColor, clNone, clNone,
                     clGray, anchor, plain, focusAnchor, title, width, height, anchors, hitIndex, hitRect,
                     controlRect, controlID, controlValue, controlType, p->imageCache.get(), nullptr, this,
                     bdLeftToRight);
}

void TFooterPanel::mouseReleaseEvent(QMouseEvent* e)
{
    QWidget::mouseReleaseEvent(e);
    if (m_grid->OnClick)
        m_grid->OnClick(m_grid);
    // OnClick has already fired for the strip as a whole; OnClickCell follows only over a column,
    // with the row before the column.
    const int column = ColumnAt(e->position().toPoint().x());
    if (column >= 0 && m_grid->OnClickCell)
        m_grid->OnClickCell(m_grid, m_grid->RowCount() - 1, column);
}

bool TFooterPanel::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(e);
        showColumnHint(help->pos(), help->globalPos());
        return true;
    }
    return QWidget::event(e);
}

// The grid's hint event is asked even when ShowHint is off. The column is remembered so that
// mouseMoveEvent can tell when the pointer has left it.
void TFooterPanel::showColumnHint(const QPoint& Pos, const QPoint& GlobalPos)
{
    const int column = ColumnAt(Pos.x());
    QString hint;
    if (column >= 0 && m_grid->OnGridHint)
        m_grid->OnGridHint(m_grid, m_grid->RowCount() - 1, column, hint);
    m_hintColumn = column;
    if (m_grid->FloatingFooter()->ShowHint() && !hint.isEmpty())
        QToolTip::showText(GlobalPos, hint, this);
    else
        QToolTip::hideText();
}

void TFooterPanel::mouseMoveEvent(QMouseEvent* e)
{
    QWidget::mouseMoveEvent(e);
    if (m_hintColumn != -1 && ColumnAt(e->position().toPoint().x()) != m_hintColumn) {
        QToolTip::hideText();
        // With -1 stored, further moves do not hide the tip again until a new hint request sets a
        // column.
        m_hintColumn = -1;
    }
}

void TFooterPanel::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    m_hintColumn = -1;
}
