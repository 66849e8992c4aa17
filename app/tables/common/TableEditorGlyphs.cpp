/*
 * Paints the button pictures in code instead of loading them. Table_Button_Glyph takes a blank
 * image, and drawTablePicture picks the strokes by button index, sharing one row shape and one
 * sheet shape. Later shapes cover earlier ones, so the drawing order is part of each picture.
 */
#include "app/tables/common/TableEditorGlyphs.h"

#include "app/shell/buttons/WindowButtons.h"

#include <QPainter>

namespace {

constexpr int Table_Glyph_Size = 16;
const QColor Glyph_Green(20, 140, 40);
const QColor Glyph_Red(200, 30, 30);
const QColor Glyph_Outline(70, 70, 70);

// A table row: a white bar with its outline.
void drawRow(QPainter& painter, int top)
{
    painter.setPen(Glyph_Outline);
    painter.setBrush(Qt::white);
    painter.drawRect(QRect(1, top, 11, 4));
}

void drawSheet(QPainter& painter, const QRect& sheet)
{
    painter.setPen(Glyph_Outline);
    painter.setBrush(Qt::white);
    painter.drawRect(sheet);
    painter.setPen(QColor(150, 150, 150));
    // The text lines stay clear of the outline: a sheet at top 1 with height 10 has bottom 10,
    // giving lines at 4, 6 and 8.
    for (int y = sheet.top() + 3; y < sheet.bottom() - 1; y += 2)
        painter.drawLine(sheet.left() + 2, y, sheet.right() - 2, y);
}

void drawTablePicture(QPainter& painter, int button)
{
    switch (button) {
    case 0: // OK: a tick
        painter.setPen(QPen(Glyph_Green, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygon({QPoint(2, 8), QPoint(6, 12), QPoint(13, 3)}));
        break;
    case 1: // Cancel: a cross
        painter.setPen(QPen(Glyph_Red, 3, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(3, 3, 12, 12);
        painter.drawLine(12, 3, 3, 12);
        break;
    case 2: // Delete Row: a row and a minus
        drawRow(painter, 2);
        drawRow(painter, 7);
        painter.fillRect(QRect(7, 12, 8, 3), Glyph_Red);
        break;
    case 3: // Insert Row: a row and a plus
        drawRow(painter, 2);
        drawRow(painter, 7);
        painter.fillRect(QRect(8, 11, 7, 3), Glyph_Green);
        // Both bars centre on (11, 12); they overlap the lower row, so they come after it.
        painter.fillRect(QRect(10, 9, 3, 7), Glyph_Green);
        break;
    case 4: // Copy Row: two sheets
        drawSheet(painter, QRect(1, 1, 8, 10));
        drawSheet(painter, QRect(6, 4, 8, 10));
        break;
    // Any index outside 0 to 4 also ends here.
    default: // Paste Row: a clipboard with a sheet
        painter.setPen(QColor(120, 80, 30));
        painter.setBrush(QColor(200, 150, 80));
        painter.drawRect(QRect(1, 2, 10, 12));
        painter.fillRect(QRect(4, 1, 4, 3), QColor(90, 90, 90));
        drawSheet(painter, QRect(6, 6, 8, 9));
        break;
    }
}

} // namespace

QImage Table_Button_Glyph(int button)
{
    QImage image = Blank_Button_Glyph(Table_Glyph_Size);
    QPainter painter(&image);
    drawTablePicture(painter, button);
    return image;
}
