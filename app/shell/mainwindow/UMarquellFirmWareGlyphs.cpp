/*
 * Paints the button pictures in code instead of loading them from files. Each public function
 * takes a blank glyph of the wanted size, draws on it with a QPainter and returns the image by
 * value, so no state is kept between calls. The step pictures share one switch, which uses small
 * helpers for the page and the plus sign. Antialiasing is not turned on, so edges do not blend
 * into the background colour that is to be seen through.
 */
#include "app/shell/mainwindow/UMarquellFirmWareGlyphs.h"

#include "app/shell/buttons/WindowButtons.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int Glyph_Size = 32;
constexpr int Step_Glyph_Size = 24;

QImage NewGlyph()
{
    return Blank_Button_Glyph(Glyph_Size);
}

} // namespace

QImage Info_Glyph()
{
    QImage image = NewGlyph();
    QPainter painter(&image);
    painter.setPen(QPen(QColor(0, 70, 150), 2));
    painter.setBrush(QColor(40, 110, 200));
    painter.drawEllipse(QRect(3, 3, 25, 25));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRect(14, 8, 4, 4));
    painter.drawRect(QRect(14, 14, 4, 10));
    return image;
}

QImage Options_Glyph()
{
    QImage image = NewGlyph();
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(90, 90, 90));
    const QPointF centre(16, 16);
    // Eight teeth, 45 degrees apart. Each is drawn pointing up from the centre, 14 to 8 pixels
    // out, and the disc of radius 10 painted afterwards covers their inner ends so that no gap
    // shows. The save and restore keep one tooth's rotation from adding to the next.
    for (int tooth = 0; tooth < 8; ++tooth) {
        const double angle = tooth * M_PI / 4;
        painter.save();
        painter.translate(centre);
        painter.rotate(angle * 180 / M_PI);
        painter.drawRect(QRectF(-3, -14, 6, 6));
        painter.restore();
    }
    painter.drawEllipse(centre, 10, 10);
    // The hole is painted in the background colour, read from the bottom left pixel. That corner
    // must stay unpainted: the teeth reach little more than 14 pixels from the centre at 16, 16,
    // so they do not touch it.
    painter.setBrush(image.pixelColor(0, Glyph_Size - 1));
    painter.drawEllipse(centre, 4, 4);
    return image;
}

QImage Close_Glyph()
{
    QImage image = NewGlyph();
    QPainter painter(&image);
    painter.setPen(QPen(QColor(190, 30, 30), 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPoint(8, 8), QPoint(24, 24));
    painter.drawLine(QPoint(24, 8), QPoint(8, 24));
    return image;
}

namespace {

void drawPage(QPainter& painter, const QRect& page)
{
    painter.setPen(QPen(QColor(70, 70, 70), 1));
    painter.setBrush(Qt::white);
    painter.drawRect(page);
    painter.setPen(QPen(QColor(150, 150, 150), 1));
    // Text lines every 3 pixels, kept clear of the border. For the page at 3, 2 of 14 by 19, top
    // is 2 and bottom is 20, which gives lines at 6, 9, 12 and 15.
    for (int y = page.top() + 4; y < page.bottom() - 2; y += 3)
        painter.drawLine(page.left() + 3, y, page.right() - 3, y);
}

void drawPlus(QPainter& painter, const QPoint& centre, const QColor& colour)
{
    painter.setPen(QPen(colour, 3));
    painter.drawLine(centre + QPoint(-5, 0), centre + QPoint(5, 0));
    painter.drawLine(centre + QPoint(0, -5), centre + QPoint(0, 5));
}

void drawStepPicture(QPainter& painter, TStepGlyph step)
{
    // There is no default branch: a new TStepGlyph value without a case here would yield a blank
    // picture.
    switch (step) {
    case TStepGlyph::New:
        drawPage(painter, QRect(3, 2, 14, 19));
        drawPlus(painter, QPoint(17, 16), QColor(20, 140, 40));
        break;
    case TStepGlyph::Open:
        painter.setPen(QPen(QColor(150, 100, 20), 1));
        painter.setBrush(QColor(240, 190, 70));
        painter.drawRect(QRect(2, 6, 20, 14));
        painter.setBrush(QColor(250, 215, 110));
        painter.drawPolygon(QPolygon({QPoint(5, 11), QPoint(23, 11), QPoint(20, 20), QPoint(2, 20)}));
        break;
    case TStepGlyph::Communication:
        painter.setPen(QPen(QColor(40, 90, 170), 2));
        painter.drawLine(3, 12, 21, 12);
        painter.setBrush(QColor(70, 130, 210));
        painter.drawRect(QRect(2, 7, 6, 10));
        painter.drawRect(QRect(16, 7, 6, 10));
        break;
    case TStepGlyph::Table:
        painter.setPen(QPen(QColor(60, 60, 60), 1));
        painter.setBrush(Qt::white);
        painter.drawRect(QRect(2, 3, 20, 17));
        // fillRect uses neither pen nor brush, so the heading bar stays inside the outline just
        // drawn, and the row lines start below it at 11, 15 and 19.
        painter.fillRect(QRect(3, 4, 19, 4), QColor(90, 140, 210));
        for (int y = 11; y < 20; y += 4)
            painter.drawLine(2, y, 22, y);
        painter.drawLine(9, 3, 9, 20);
        break;
    case TStepGlyph::Antenna:
        painter.setPen(QPen(QColor(40, 40, 40), 2));
        painter.drawLine(12, 9, 12, 22);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(30, 120, 200), 2));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: 30 to
        // 150 degrees here and 35 to 145 below, both centred on the top.
        painter.drawArc(QRect(6, 3, 12, 12), 30 * 16, 120 * 16);
        painter.drawArc(QRect(2, -1, 20, 20), 35 * 16, 110 * 16);
        break;
    case TStepGlyph::Document:
        drawPage(painter, QRect(4, 2, 15, 20));
        painter.fillRect(QRect(7, 5, 9, 3), QColor(190, 60, 40));
        break;
    case TStepGlyph::Update:
        painter.setPen(QPen(QColor(60, 60, 60), 1));
        painter.setBrush(QColor(50, 50, 50));
        painter.drawRect(QRect(5, 12, 14, 9));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(20, 140, 40));
        // An arrow pointing down, its tip at y 11 just above the dark box that starts at 12.
        painter.drawPolygon(QPolygon({QPoint(12, 11), QPoint(5, 5), QPoint(9, 5), QPoint(9, 1), QPoint(15, 1),
                                      QPoint(15, 5), QPoint(19, 5)}));
        break;
    }
}

} // namespace

QImage Step_Glyph(TStepGlyph step)
{
    QImage image = Blank_Button_Glyph(Step_Glyph_Size);
    QPainter painter(&image);
    drawStepPicture(painter, step);
    return image;
}
