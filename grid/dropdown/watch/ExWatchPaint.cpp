// The watch's painting: the cached background (face, marks, numbers, AM/PM
// box) and the hands drawn over a copy of it.

#include "grid/dropdown/base/DropDownPaint.h"
#include "grid/dropdown/watch/ExWatchPrivate.h"
#include "grid/foundation/styles/ExUtilPaint.h"
#include "platform/picture/Graphic.h"
#include "platform/picture/Picture.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/Font.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>
#include <numbers>

using watchmath::Nearest;

namespace {

// Radians per degree, for the std::sin and std::cos calls below.
constexpr double degree = std::numbers::pi / 180.0;

// Sets the style as well, because a pen left at psClear by a borderless box would otherwise draw
// nothing.
void setPen(TCanvas& C, TColor color, int width)
{
    C.Pen()->SetStyle(psSolid);
    C.Pen()->SetColor(color);
    C.Pen()->SetWidth(width);
}

void line(TCanvas& C, TPoint a, TPoint b)
{
    C.MoveTo(a.X, a.Y);
    C.LineTo(b.X, b.Y);
}

TPoint moved(TPoint p, int dx, int dy) { return TPoint{p.X + dx, p.Y + dy}; }

}  // namespace

// Measures "AM" whichever half of the day is shown, so the box keeps its size when the label
// changes. With a 20 x 16 text, centre (64, 64) and r = 60, w is 28, Left is 50 and Top is 64 +
// Nearest(44 / 3) = 79, giving a box from (50, 79) to (78, 95).
TRect TExWatch::AMPMRect() const
{
    if (!d->showAMPM)
        return TRect{-1, -1, -1, -1};
    TCanvas measure;
    measure.SetFont(*d->appearance.AMPMFont());
    const TSize size = measure.TextExtent(QStringLiteral("AM"));
    const watchgeo::TWatchGeometry g = Geometry();
    const int w = size.cx + 8, h = size.cy;
    TRect r;
    r.Left = g.cx - w / 2;
    r.Top = g.cy + Nearest((g.r - h) / 3.0);
    r.Right = r.Left + w;
    r.Bottom = r.Top + h;
    return r;
}

void TExWatch::paintAll()
{
    // Needed after a change to anything held in the cache, such as colours, marks, numbers or the
    // AM/PM label; update() alone would show the old background again.
    d->cacheValid = false;
    update();
}

void TExWatch::repaintHands() { update(); }

void TExWatch::paintEvent(QPaintEvent*)
{
    if (width() <= 0 || height() <= 0)
        return;
    // The size test rebuilds the cache after a resize even if nobody cleared cacheValid.
    if (!d->cacheValid || d->cache.size() != size()) {
        d->cache = QImage(size(), QImage::Format_RGB32);
        // A new QImage has undefined pixels, and this colour is what stays visible around a round
        // face.
        d->cache.fill(ToQColor(Color()));
        TCanvas C(&d->cache);
        drawBackground(C);
        drawTickMarks(C);
        drawNumbers(C);
        drawAMPM(C);
        C.Release();
        d->cacheValid = true;
    }
    // The hands go on a deep copy, so the cache never picks up old hand positions. The inner block
    // ends the canvas before the frame is drawn to the widget.
    QImage frame = d->cache.copy();
    {
        TCanvas C(&frame);
        // The sliding label covers the cached box and must come before the hands, which pass over
        // the box.
        if (d->sliding)
            drawSlideFrame(C);
        drawHands(C);
        drawCenterPoint(C);
    }
    QPainter p(this);
    p.drawImage(0, 0, frame);
}

void TExWatch::drawBackground(TCanvas& C) const
{
    const TWatchAppearance& A = d->appearance;
    const TRect client{0, 0, width(), height()};
    const TRect R = FaceRect();
    const TWatchShape shape = A.Shape();
    // Only the circle is confined to the face rectangle; the other two shapes fill the whole
    // control.
    const TRect R2 = shape == wsCircle ? R : client;
    if (shape != wsRect) {
        QPainterPath clip;
        // The clip reaches one unit past R2 at the left and top and two at the right and bottom:
        // for 0 to 100 it runs from -1 to 102.
        const QRectF box(R2.Left - 1, R2.Top - 1, R2.Width() + 3, R2.Height() + 3);
        if (shape == wsCircle)
            clip.addEllipse(box);
        else
            clip.addRoundedRect(box, 10, 10);
        C.painter()->setClipPath(clip);
    }
    // A gradient needs both colours. Without BackgroundColor nothing is filled, even if
    // BackgroundColorTo is set, and the control's colour shows through.
    if (A.BackgroundColor() != clNone && A.BackgroundColorTo() != clNone) {
        PaintStepGradient(&C, A.BackgroundColor(), A.BackgroundColorTo(), 80, R2,
                          A.BackgroundGradient() == wgRadial);
    } else if (A.BackgroundColor() != clNone) {
        C.Brush()->SetColor(A.BackgroundColor());
        C.FillRect(R2);
    }
    if (A.BorderColor() != clNone && A.BorderWidth() > 0) {
        // A clear brush keeps the border shape from painting over the fill.
        C.Brush()->SetStyle(bsClear);
        setPen(C, A.BorderColor(), A.BorderWidth());
        if (shape == wsCircle)
            C.Ellipse(R2);
        else if (shape == wsRect)
            C.Rectangle(client);
        else
            C.RoundRect(client.Left, client.Top, client.Right, client.Bottom, 20, 20);
    }
    // The picture covers the whole client rectangle, and the marks and numbers follow on the same
    // canvas, so the clip must end here. An opaque picture hides the fill and border drawn above.
    C.painter()->setClipping(false);
    const TGraphic* picture = A.Picture()->Graphic();
    if (picture && !picture->Empty())
        C.StretchDraw(client, picture);
}

void TExWatch::drawTickMarks(TCanvas& C) const
{
    const TWatchAppearance& A = d->appearance;
    const TTickMarks marks = A.TickMarks();
    if (marks == tmNone)
        return;
    const watchgeo::TWatchGeometry g = Geometry();
    const double ro = g.ro;
    // Draws from radius rho1 out to ro. Here phi counts clockwise from three o'clock, unlike
    // PointAt, which counts from twelve: phi = 90 points to six. The shift is added after
    // rounding, so a doubled mark stays exactly parallel.
    const auto mark = [&](double rho1, double phi, int dx, int dy) {
        const double c = std::cos(phi * degree), s = std::sin(phi * degree);
        C.MoveTo(Nearest(g.cx + rho1 * c) + dx, Nearest(g.cy + rho1 * s) + dy);
        C.LineTo(Nearest(g.cx + ro * c) + dx, Nearest(g.cy + ro * s) + dy);
    };
    setPen(C, A.HourColor(), A.HourMarkWidth());
    // Length 0 means a tenth of the mark radius: with ro = 80 the mark runs from 72 to 80, while a
    // length of 10 starts it at 70.
    const double hourRho = A.HourMarkLength() > 0 ? ro - A.HourMarkLength() : ro * 0.9;
    for (int phi = 0; phi < 360; phi += 90) {
        if (A.HourMarkStyle() != hmsQuartDblLine) {
            mark(hourRho, phi, 0, 0);
        } else if (phi == 0 || phi == 180) {
            mark(hourRho, phi, 0, -2);
            mark(hourRho, phi, 0, 2);
        } else {
            mark(hourRho, phi, -2, 0);
            mark(hourRho, phi, 2, 0);
        }
    }
    if (marks == tmAll || marks == tmHours) {
        // Multiples of three are the quarter marks already drawn above.
        for (int i = 1; i < 12; ++i)
            if (i % 3 != 0)
                mark(hourRho, 30.0 * i, 0, 0);
    }
    if (marks != tmAll)
        return;
    setPen(C, A.MinuteColor(), A.MinuteMarkWidth());
    const double minuteRho = A.MinuteMarkLength() > 0 ? ro - A.MinuteMarkLength() : ro * 0.95;
    // Every fifth position belongs to an hour mark, which leaves 48 minute marks.
    for (int i = 0; i < 60; ++i)
        if (i % 5 != 0)
            mark(minuteRho, 6.0 * i, 0, 0);
}

void TExWatch::drawNumbers(TCanvas& C) const
{
    const TWatchAppearance& A = d->appearance;
    const TTickMarks marks = A.TickMarks();
    if (!d->showNumbers || marks == tmNone || marks == tmHours)
        return;
    const watchgeo::TWatchGeometry g = Geometry();
    C.SetFont(*A.HourFont());
    C.Brush()->SetStyle(bsClear);
    const double ro = g.ro;
    // L is the side of the square a number is centred in. With automatic marks and ro = 80 it is 8
    // + 2 = 10, so rho0 is 80 - 20 - 2 = 58 and most numbers sit at radius 58 + 5 = 63.
    const int L = A.HourMarkLength() > 0 ? A.HourMarkLength() : Nearest(ro - ro * 0.9) + 2;
    const int rho0 = int(ro) - 2 * L - 2;
    for (int n = 1; n <= 12; ++n) {
        if (marks == tmQuartHours && n % 3 != 0)
            continue;
        const QString text = QString::number(n);
        const TSize ts = MeasureText(&C, text);
        // 10 and 11 are pulled towards the centre by a share of their text height: at height 14,
        // 10 moves in by Nearest(2.8) = 3.
        const int dn = n == 10 ? Nearest(ts.cy * 0.2) : n == 11 ? Nearest(ts.cy * 0.15) : 0;
        const int rho = rho0 - dn + L / 2;
        // The 1 added here and the 1 taken off in TextOut cancel out, so the text is centred on
        // the computed radius.
        const int px = Nearest(std::sin(30.0 * n * degree) * rho) + g.cx + 1;
        const int py = g.cy + 1 - Nearest(std::cos(30.0 * n * degree) * rho);
        const TRect B{px - L / 2, py - L / 2, px + L / 2, py + L / 2};
        C.TextOut(B.Right - (B.Right - B.Left) / 2 - ts.cx / 2 - 1, B.Bottom - (B.Bottom - B.Top) / 2 - ts.cy / 2 - 1,
                  text);
    }
}

// The label is part of the cache, so a change of d->am appears in the box only once the cache is
// rebuilt.
void TExWatch::drawAMPM(TCanvas& C) const
{
    if (!d->showAMPM)
        return;
    const TWatchAppearance& A = d->appearance;
    const TRect box = AMPMRect();
    // With both colours clNone there is no box, but the label is still written.
    if (A.AMPMColor() != clNone || A.AMPMBorderColor() != clNone) {
        if (A.AMPMColor() == clNone)
            C.Brush()->SetStyle(bsClear);
        else
            C.Brush()->SetColor(A.AMPMColor());
        if (A.AMPMBorderColor() == clNone)
            C.Pen()->SetStyle(psClear);
        else
            setPen(C, A.AMPMBorderColor(), 1);
        if (A.AMPMFrame() == apRoundRect)
            C.RoundRect(box.Left, box.Top, box.Right, box.Bottom, 5, 5);
        else
            C.Rectangle(box);
    }
    C.Brush()->SetStyle(bsClear);
    C.SetFont(*A.AMPMFont());
    const QString text = d->am ? QStringLiteral("AM") : QStringLiteral("PM");
    const TSize ts = C.TextExtent(text);
    C.TextOut(box.Left + (box.Width() - ts.cx) / 2, box.Top + (box.Height() - ts.cy) / 2, text);
}

// One frame of the AM/PM slide: a window of the two-label strip in the box.
void TExWatch::drawSlideFrame(TCanvas& C) const
{
    const TWatchAppearance& A = d->appearance;
    const TRect outer = AMPMRect();
    // One pixel is left free on each side for the border.
    const TRect B{outer.Left + 1, outer.Top + 1, outer.Right - 1, outer.Bottom - 1};
    const int w = B.Width(), h = B.Height();
    if (w <= 0 || h <= 0)
        return;
    // The strip holds AM in its upper half and PM in its lower half. slideY picks the window: 0
    // shows AM, h shows PM, and with h = 14 a slideY of 5 shows the lower 9 rows of AM above the
    // top 5 of PM.
    QImage strip(w, 2 * h, QImage::Format_RGB32);
    strip.fill(ToQColor(A.AMPMColor()));
    {
        TCanvas S(&strip);
        S.Brush()->SetStyle(bsClear);
        S.SetFont(*A.AMPMFont());
        for (int half = 0; half < 2; ++half) {
            const QString text = half == 0 ? QStringLiteral("AM") : QStringLiteral("PM");
            const TSize ts = S.TextExtent(text);
            S.TextOut((w - ts.cx) / 2, half * h + (h - ts.cy) / 2, text);
        }
    }
    C.painter()->drawImage(QPoint(B.Left, B.Top), strip, QRect(0, d->slideY, w, h));
    // The border is drawn again over the window, with a clear brush so that it does not cover the
    // labels.
    C.Brush()->SetStyle(bsClear);
    if (A.AMPMBorderColor() == clNone)
        C.Pen()->SetStyle(psClear);
    else
        setPen(C, A.AMPMBorderColor(), 1);
    if (A.AMPMFrame() == apRoundRect)
        C.RoundRect(outer.Left, outer.Top, outer.Right, outer.Bottom, 5, 5);
    else
        C.Rectangle(outer);
}

void TExWatch::drawHands(TCanvas& C) const
{
    const TWatchAppearance& A = d->appearance;
    const watchgeo::TWatchGeometry g = Geometry();
    const double r = g.r;
    int H, M, S, MS;
    watchtime::DecodeTime(CurrentTime(), H, M, S, MS);
    // The hour hand moves half a degree per minute, while the minute hand ignores the seconds. At
    // 15:40, th is 90 + 20 = 110 and tm is 240.
    const double th = 30.0 * (H % 12) + M / 12.0 * 6.0, tm = 6.0 * M, ts = 6.0 * S;
    const auto at = [&](double k, double theta) { return watchgeo::PointAt(g, k, theta); };
    const TPointerStyle style = A.PointerStyle();

    if (style == psPointer) {
        // A four-cornered hand: with r = 100 it reaches 10 behind the centre, 5 to either side and
        // 50 or 70 to the tip. The pointer sizes are not used in this style.
        const auto pointer = [&](TColor color, double theta, double tip, int dx, int dy) {
            setPen(C, color, 1);
            C.Brush()->SetColor(color);
            C.Polygon({moved(at(-0.1 * r, theta), dx, dy), moved(at(0.05 * r, theta - 90), dx, dy),
                       moved(at(tip * r, theta), dx, dy), moved(at(0.05 * r, theta + 90), dx, dy)});
        };
        if (A.HourPointerShadow() != clNone)
            pointer(A.HourPointerShadow(), th, 0.5, 1, 3);
        pointer(A.HourPointer(), th, 0.5, 0, 0);
        if (A.MinutePointerShadow() != clNone)
            pointer(A.MinutePointerShadow(), tm, 0.7, 1, 3);
        pointer(A.MinutePointer(), tm, 0.7, 0, 0);
    } else {
        // The short line has no tail behind the centre and shorter tips; the
        // arrow adds a head three pen widths long at each tip.
        const bool shortLine = style == psShortLine;
        const double tail = shortLine ? 0.0 : -0.1 * r;
        const double hourTip = (shortLine ? 0.4 : 0.5) * r, minuteTip = (shortLine ? 0.6 : 0.7) * r;
        // The shadows end a little short of their hands.
        const double hourShadowTip = (shortLine ? 0.36 : 0.46) * r, minuteShadowTip = (shortLine ? 0.55 : 0.65) * r;
        const auto hand = [&](TColor color, int width, double theta, double tip, int dx, int dy) {
            setPen(C, color, width);
            line(C, moved(at(tail, theta), dx, dy), moved(at(tip, theta), dx, dy));
            if (style != psLineArrow)
                return;
            // A width of 0 still gets a head of 3. With width 4, tip 50 and theta 90 the head is
            // 12 long, so its base corners lie at (cx + 38, cy - 6) and (cx + 38, cy + 6).
            const double head = 3.0 * std::max(1, width);
            const double a = theta * degree;
            const double bx = g.cx + (tip - head) * std::sin(a), by = g.cy - (tip - head) * std::cos(a);
            const double half = head / 2.0;
            // Back to a thin pen, or the outline would swell the head by the width of the hand.
            setPen(C, color, 1);
            C.Brush()->SetColor(color);
            C.Polygon({moved(at(tip, theta), dx, dy),
                       TPoint{Nearest(bx + half * std::cos(a)) + dx, Nearest(by + half * std::sin(a)) + dy},
                       TPoint{Nearest(bx - half * std::cos(a)) + dx, Nearest(by - half * std::sin(a)) + dy}});
        };
        // Both shadows come before both hands, so the minute shadow cannot fall across the hour
        // hand.
        if (A.HourPointerShadow() != clNone)
            hand(A.HourPointerShadow(), A.HourPointerSize(), th, hourShadowTip, -1, 3);
        if (A.MinutePointerShadow() != clNone)
            hand(A.MinutePointerShadow(), A.MinutePointerSize(), tm, minuteShadowTip, 0, 3);
        hand(A.HourPointer(), A.HourPointerSize(), th, hourTip, 0, 0);
        hand(A.MinutePointer(), A.MinutePointerSize(), tm, minuteTip, 0, 0);
    }
    // The second hand belongs to the running clock only and lies over the other two.
    if (d->settings.Auto() && d->settings.Second()) {
        setPen(C, A.SecondPointer(), A.SecondPointerSize());
        line(C, at(-0.2 * r, ts), at(0.9 * r, ts));
    }
}

void TExWatch::drawCenterPoint(TCanvas& C) const
{
    const TWatchAppearance& A = d->appearance;
    const int s = A.CenterPointSize();
    if (s <= 0)
        return;
    const watchgeo::TWatchGeometry g = Geometry();
    // With s = 10 and cx = 100 the disc spans 95 to 105.
    const int x1 = Nearest(g.cx - s / 2.0), y1 = Nearest(g.cy - s / 2.0);
    if (A.CenterPointColor() != clNone) {
        setPen(C, A.CenterPointColor(), 1);
        C.Brush()->SetColor(A.CenterPointColor());
        C.Ellipse(x1, y1, x1 + s, y1 + s);
    }
    int w = 0;
    if (A.CenterPointOuterBorderColor() != clNone) {
        w = Nearest(0.2 * s);
        setPen(C, A.CenterPointOuterBorderColor(), w);
        C.Brush()->SetStyle(bsClear);
        C.Ellipse(x1, y1, x1 + s, y1 + s);
    }
    if (A.CenterPointBorderColor() != clNone) {
        setPen(C, A.CenterPointBorderColor(), Nearest(0.1 * s));
        C.Brush()->SetStyle(bsClear);
        // The inner ring shrinks by the outer ring's width so both stay visible: for s = 10, w is
        // 2 and the ring spans 96 to 104. Without an outer ring w stays 0 and it takes the full
        // size.
        const int bx = Nearest(g.cx - (s - w) / 2.0), by = Nearest(g.cy - (s - w) / 2.0);
        C.Ellipse(bx, by, bx + s - w, by + s - w);
    }
}
