#pragma once

#include <QImage>

// The pictures of the main window's Info, Options and Close buttons: one
// 32 x 32 frame each, drawn on a see-through background colour.
QImage Info_Glyph();
QImage Options_Glyph();
QImage Close_Glyph();

// The pictures of the step buttons: one 24 x 24 frame each, on the same
// see-through colour.
enum class TStepGlyph { New, Open, Communication, Table, Antenna, Document, Update };
QImage Step_Glyph(TStepGlyph step);
