/*
 * Draws a picker's drop-down button and its surrounding frame straight onto a canvas. Both
 * functions keep no state: the caller passes in the colours and mouse flags each time. Each tests
 * its simpler look first and returns early, so the layered drawing below runs only when that look
 * does not apply.
 */
#include "grid/cells/editors/controls/MetroPickerPaint.h"

#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/FrameControls.h"

void PaintMetroDropButton(TCanvas& Canvas, const TRect& R, const TButtonColors& Colors, bool Hover, bool Held,
                          bool Enabled)
{
    // Hover and Held have no effect on this path, and Enabled has none on the coloured one.
    if (!Colors.Coloured()) {
        const platform::FrameStates states =
            Enabled ? platform::FrameStates(platform::fsFlat) : platform::FrameStates(platform::fsInactive);
        platform::DrawFrameControl(&Canvas, R, platform::FrameKind::ComboArrow, states);
        return;
    }
    Canvas.Brush()->SetStyle(bsSolid);
    // The pressed face needs the mouse over the button as well as held, while the arrow below
    // changes on Held alone.
    Canvas.Brush()->SetColor(Colors.FaceColor(Hover && Held, Hover));
    Canvas.FillRect(TRect{R.Left + 2, R.Top, R.Right, R.Bottom});
    if (Colors.BorderColor != clNone) {
        Canvas.Pen()->SetColor(Colors.BorderColor);
        Canvas.MoveTo(R.Left, R.Top);
        Canvas.LineTo(R.Left, R.Bottom);
    }
    TColor arrow = Held && Colors.TextColorDown != clNone ? Colors.TextColorDown : Colors.TextColor;
    if (arrow == clNone)
        arrow = clBlack;
    Canvas.Brush()->SetColor(arrow);
    Canvas.Pen()->SetColor(arrow);
    // The offsets are fixed, not centred: with R.Left 100 and R.Top 0 the corners are (105,7),
    // (111,7) and (108,10).
    Canvas.Polygon({{R.Left + 5, R.Top + 7}, {R.Left + 11, R.Top + 7}, {R.Left + 8, R.Top + 10}});
}

void PaintMetroFrame(TCanvas& Canvas, const TMetroFrame& Frame)
{
    const TRect r{0, 0, Frame.Width, Frame.Height};
    Canvas.Brush()->SetStyle(bsSolid);
    // Being disabled wins over a border colour.
    if (!Frame.Enabled || Frame.BorderColor != clNone) {
        Canvas.Brush()->SetColor(Frame.Enabled ? Frame.BorderColor : MetroDisabledFrame);
        Canvas.FrameRect(r);
        return;
    }
    Canvas.Brush()->SetColor(Frame.ParentColor);
    Canvas.FrameRect(r);
    // Both inner frames stop short of the button: Width 100 and ButtonWidth 17 put their right
    // edge at 83.
    Canvas.FrameRect(TRect{1, 1, Frame.Width - Frame.ButtonWidth, Frame.Height - 1});
    Canvas.Brush()->SetColor(Frame.Color);
    Canvas.FrameRect(TRect{2, 2, Frame.Width - Frame.ButtonWidth, Frame.Height - 2});
}
