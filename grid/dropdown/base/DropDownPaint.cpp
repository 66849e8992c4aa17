/*
 * Paints boxes, images, glyphs and captions onto a caller's canvas, and measures or shortens text
 * on it. Nothing is kept between calls, though the box routine leaves its pen and brush settings
 * on the canvas. Shortening relies on the plain measuring routine, and the two markup entry points
 * share one renderer so that the drawn and the measured size come from the same settings.
 */
#include "grid/dropdown/base/DropDownPaint.h"

#include "grid/foundation/markup/EsgHTMLE.h"
#include "platform/picture/Bitmap.h"
#include "platform/picture/ImageList.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/DrawText.h"

#include <QtCore/QLocale>

void DrawGradientBox(TCanvas* Canvas, const TRect& R, TColor Color, TColor ColorTo, TColor BorderColor,
                     int BorderWidth, TGradientDirection Direction)
{
    if (!Canvas)
        return;
    if (ColorTo != clNone) {
        PaintStepGradient(Canvas, Color, ColorTo, 80, R, Direction == gdHorizontal);
    } else if (Color != clNone) {
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(Color);
        Canvas->FillRect(R);
    }
    if (BorderColor != clNone && BorderWidth > 0) {
        // A clear brush makes Rectangle draw the outline alone and keeps the fill beneath it. The
        // brush stays clear on return, so a caller that fills next must set its style again.
        Canvas->Brush()->SetStyle(bsClear);
        Canvas->Pen()->SetStyle(psSolid);
        Canvas->Pen()->SetColor(BorderColor);
        Canvas->Pen()->SetWidth(BorderWidth);
        Canvas->Rectangle(R);
        Canvas->Pen()->SetWidth(1);
    }
}

void DrawImageAndText(TCanvas* Canvas, TRect R, const QString& Caption, TImageList* Images, int ImageIndex)
{
    if (!Canvas)
        return;
    unsigned align = DT_CENTER;
    if (ImageIndex >= 0 && Images) {
        Images->Draw(Canvas, R.Left + 4, R.Top + (R.Height() - Images->Height()) / 2, ImageIndex);
        // With 16 x 16 images and R from (0, 0) to (100, 24), the image lands at (4, 4) and the
        // caption starts at 24. R is a by-value copy, so the caller's rectangle is unchanged.
        R.Left += Images->Width() + 8;
        align = DT_LEFT;
    }
    if (!Caption.isEmpty())
        DrawText(Canvas, Caption, R, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | align);
}

void DrawTransparentGlyph(TCanvas* Canvas, const TBitmap* Glyph, TColor BackColor, const TRect& R)
{
    if (!Canvas || !Glyph || Glyph->Empty())
        return;
    // Transparency is set on a private copy because the caller's glyph is const.
    TBitmap glyph;
    glyph.Assign(Glyph);
    glyph.SetTransparentColor(glyph.Canvas()->Pixels(0, 0));
    glyph.SetTransparent(true);
    TBitmap back(Glyph->Width(), Glyph->Height());
    back.Canvas()->Brush()->SetColor(BackColor);
    back.Canvas()->FillRect(TRect{0, 0, Glyph->Width(), Glyph->Height()});
    back.Canvas()->Draw(0, 0, &glyph);
    Canvas->CopyRect(R, *back.Canvas(), TRect{0, 0, R.Width(), R.Height()});
}

TSize MeasureText(TCanvas* Canvas, const QString& Text)
{
    if (Text.isEmpty())
        return TSize{0, 0};
    // DT_CALCRECT draws nothing and writes the text's extent into r; as r starts at (0, 0), Right
    // and Bottom are the width and height.
    TRect r{0, 0, 1000, 500};
    DrawText(Canvas, Text, r, DT_CALCRECT | DT_SINGLELINE);
    return TSize{r.Right, r.Bottom};
}

QString FitText(TCanvas* Canvas, const QString& Text, int MaxWidth, bool Ellipsis)
{
    if (MaxWidth >= MeasureText(Canvas, Text).cx)
        return Text;
    const QString tail = Ellipsis ? QStringLiteral("...") : QString();
    // Drops one character per pass and measures again. A full text exactly MaxWidth wide is kept,
    // but a shortened one must be narrower: at 50, a candidate of 50 is refused and one of 49
    // taken. The last candidate is the tail alone.
    for (qsizetype keep = Text.size() - 1; keep >= 0; --keep) {
        const QString candidate = Text.left(keep) + tail;
        if (MeasureText(Canvas, candidate).cx < MaxWidth)
            return candidate;
    }
    return Text;
}

namespace {

TPoint renderMarkupCaption(TCanvas* Canvas, const QString& Text, const TRect& R, TImageList* Images, bool NoWrap,
                           QWidget* Window, bool MeasureOnly)
{
    if (Text.isEmpty())
        return TPoint{0, 0};
    // The renderer needs variables for all its results; only width and height are used here.
    QString anchor, plain, focusAnchor, title, controlId, controlValue, controlType;
    int width = 0, height = 0, anchors = 0, hitIndex = 0;
    TRect hitRect{}, controlRect{};
    RenderMarkupText(Canvas, Text, R, Images, 0, 0, -1, -1, 1, false, MeasureOnly, false, false, true, false, !NoWrap,
                     false, 1.0, clBlue, clNone, clNone, clGray, anchor, plain, focusAnchor, title, width, height,
                     anchors, hitIndex, hitRect, controlRect, controlId, controlValue, controlType, nullptr, nullptr,
                     Window, bdLeftToRight);
    return TPoint{width, height};
}

} // namespace

TPoint DrawMarkupCaption(TCanvas* Canvas, const QString& Text, const TRect& R, TImageList* Images, bool NoWrap,
                         QWidget* Window)
{
    return renderMarkupCaption(Canvas, Text, R, Images, NoWrap, Window, false);
}

TPoint MeasureMarkupCaption(TCanvas* Canvas, const QString& Text, const TRect& R, TImageList* Images, bool NoWrap)
{
    return renderMarkupCaption(Canvas, Text, R, Images, NoWrap, nullptr, true);
}

QString FoldCase(const QString& Text, bool CaseSensitive)
{
    // Both sides of a comparison must be folded with the same flag, or "abc" would be compared
    // with "ABC".
    return CaseSensitive ? Text : QLocale().toUpper(Text);
}
