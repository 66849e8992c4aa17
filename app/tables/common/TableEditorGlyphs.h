#pragma once

#include <QImage>

// The pictures beside the captions of a table editor's buttons, in the
// frame's order: OK, Cancel, Delete Row, Insert Row, Copy Row, Paste Row. One
// 16 x 16 frame each, on the see-through colour of the button painter.
QImage Table_Button_Glyph(int button);
