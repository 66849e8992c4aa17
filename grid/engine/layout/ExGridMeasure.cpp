// Measuring a cell's text as the cell draws it: in the cell's visual font,
// several lines with Multilinecells, the wrapped height through DrawText, and
// markup through the markup renderer in measure-only mode.

#include "grid/engine/ExGridPrivate.h"
#include "grid/engine/layout/ExGridMeasureCanvas.h"
#include "grid/foundation/markup/EsgHTMLE.h"
#include "grid/foundation/util/ExUtilText.h"
#include "platform/grid/InplaceEdit.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/DrawText.h"

#include <algorithm>
#include <cmath>

// Works out the size a cell's text needs, choosing one of four ways by the kind of text and by
// WordWrap. The visual font is set up first on a leased canvas, since every later measure except
// rich text's is given that canvas. Unwrapped text that is neither markup nor live rich text then
// leaves early through measurePlainLines; the rest starts from the cell's rectangle. The plain and
// wrapped results pass through rotatedIfAsked, while markup and rich text return their sizes
// without that step.
TSize TExStringGrid::GetCellTextSize(int ACol, int ARow, bool WordWrap, bool ReserveButton)
{
    return MeasureCellText(ACol, RealToDisplayCol(ACol), ARow, WordWrap, ReserveButton);
}

TSize TExStringGrid::MeasureCellText(int ARealCol, int ADisplCol, int ARow, bool WordWrap, bool ReserveButton)
{
    QString text = GetFormattedCell(ARealCol, ARow);
    // The kind is taken from the formatted text before a formula is replaced by its value, and is
    // not taken again: a value that looks like markup is still measured as plain text.
    const int kind = ClassifyCellText(text, p->enableHTML);

    // The lease lasts to the end of the method, so handlers called meanwhile that measure another
    // cell get their own canvas and leave this font alone.
    TMeasureCanvas::Lease lease(p->measureCanvas);
    TCanvas& canvas = *lease;
    TGridDrawState state;
    TColor colorTo = clNone, mirror = clNone, mirrorTo = clNone;
    TAlignment ha = taLeftJustify;
    TVAlignment va = vtaTop;
    bool ww = false;
    TCellGradientDirection gd = GradientVertical;
    GetVisualProperties(ADisplCol, ARow, state, false, false, true, canvas.Brush(), colorTo, mirror, mirrorTo,
                        canvas.Font(), ha, va, ww, gd);
    const bool fixedArea = ADisplCol < FixedCols() || ARow < titleRows();
    if (fixedArea && p->activeCellShow && p->activeCellFont->Style().testFlag(fsBold))
        canvas.Font()->SetStyle(canvas.Font()->Style() | fsBold);
    // The zoom is added after GetVisualProperties has filled in the font; done earlier, it would
    // be lost.
    canvas.Font()->SetSize(canvas.Font()->Size() + p->zoomFactor);
    if (kind == ctFormula)
        GetCellValueText(ARealCol, ARow, text);

    // A single line of plain text measures without its cell's rectangle.
    const bool plainLines = kind != ctMarkup && !(kind == ctRichText && !QueryDesignMode()) && !WordWrap;
    // ReserveButton has no effect on this path, because no rectangle limits the width.
    if (plainLines)
        return measurePlainLines(canvas, ARealCol, ARow, text);

    TRect r = CellRect(ADisplCol, ARow);
    r.Left += p->xyOffset.X;
    r.Top += p->xyOffset.Y;
    if (!XYOffsetTopLeftOnly()) {
        r.Right -= p->xyOffset.X;
        r.Bottom -= p->xyOffset.Y;
    }
    if (ReserveButton)
        r.Right -= 17;

    if (kind == ctMarkup) {
        // Without wrapping, the right edge is moved far out so that the cell's width does not
        // break the lines; the bottom is moved out in either case.
        if (!WordWrap)
            r.Right = 65535;
        r.Bottom = 65535;
        QString anchor, plain, focusAnchor, title, controlID, controlValue, controlType;
        int width = 0, height = 0, anchors = 0, hitIndex = 0;
        TRect hitRect, controlRect;
        RenderMarkupText(&canvas, text, r, nullptr, 0, 0, -1, -1, 1, false, true, false, false, true, false,
                         WordWrap, false, 1.0, clBlue, clNone, clNone, clGray, anchor, plain, focusAnchor, title,
                         width, height, anchors, hitIndex, hitRect, controlRect, controlID, controlValue,
                         controlType, p->imageCache.get(), nullptr, this, bdLeftToRight);
        return TSize{width + 2, height + 2};
    }

    if (kind == ctRichText && !QueryDesignMode())
        return measureRichTextCell(ARealCol, ARow, r, WordWrap);

    // Only wrapped text gets this far: the branches above have returned for everything else.
    r.Left += 2;
    r.Top += 2;
    r.Right -= 2;
    r.Bottom -= 2;
    // a line break just typed opens a new line that counts
    const bool editing = EditorMode() && ADisplCol == Col() && ARow == Row();
    if (editing && text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('w');
    // DT_CALCRECT writes its result into the rectangle it is given, so a copy goes in and r keeps
    // the available width.
    TRect calc = r;
    const unsigned lines = GetCellType(ARealCol, ARow) == ctRotated ? DT_SINGLELINE : DT_WORDBREAK;
    DrawText(canvas, text, calc, DT_CALCRECT | lines | DT_EXPANDTABS | DT_NOPREFIX);
    // The width answered is the room the text wrapped in, not its widest line; only the height
    // comes from DrawText.
    return rotatedIfAsked(ARealCol, ARow, TSize{r.Right - r.Left, calc.Bottom - calc.Top});
}

// The widest of the text's lines, each line a font height; all lines with
// multi-line cells, else the first.
TSize TExStringGrid::measurePlainLines(const TCanvas& Canvas, int ARealCol, int ARow, const QString& Text)
{
    const auto lineWidth = [&](QString line) {
        // Splitting at the carriage return leaves the line feed of a CR LF pair at the start of
        // the next line, where it would be measured too.
        line.remove(QLatin1Char('\n'));
        if (URLShow() && !URLFull())
            StripUrlScheme(line);
        return Canvas.TextWidth(line);
    };
    const qsizetype firstBreak = Text.indexOf(QLatin1Char('\r'));
    int width = 0;
    int count = 1;
    if (firstBreak < 0 || !Multilinecells()) {
        width = lineWidth(firstBreak < 0 ? Text : Text.left(firstBreak));
    } else {
        const QStringList lines = Text.split(QLatin1Char('\r'));
        for (const QString& line : lines)
            width = std::max(width, lineWidth(line));
        // Empty pieces count as lines, so a text ending in a carriage return is one line higher.
        count = static_cast<int>(lines.size());
    }
    return rotatedIfAsked(ARealCol, ARow, TSize{width, Canvas.TextHeight(QStringLiteral("gh")) * count});
}

TSize TExStringGrid::rotatedIfAsked(int ARealCol, int ARow, TSize Size)
{
    int angle = 0;
    return IsRotated(ARealCol, ARow, angle) ? RotatedTextSize(Size, angle) : Size;
}

TSize TExStringGrid::RotatedTextSize(TSize Size, int Angle)
{
    const double a = Angle * M_PI / 180.0;
    const double s = std::sin(a);
    const double c = std::cos(a);
    // whole pixels, rounded as the platform rounds (halves to even), made positive
    const auto whole = [](double x) { return std::abs(static_cast<int>(std::nearbyint(x))); };
    // For example, 100 by 20 at 90 degrees gives |20 - 0| + 12 = 32 wide and |0 - 100| + 12 = 112
    // high.
    return TSize{std::abs(whole(Size.cy * s) - whole(Size.cx * c)) + 12,
                 std::abs(whole(Size.cy * c) - whole(Size.cx * s)) + 12};
}
