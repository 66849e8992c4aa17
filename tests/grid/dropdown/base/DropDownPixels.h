#pragma once

// The colour of one pixel of a screenshot, or of a widget as it draws itself
// now.

#include "platform/ui/paint/Colors.h"

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

namespace dropdowntest {

inline TColor pixel(const QImage& shot, int x, int y) { return FromQColor(QColor(shot.pixel(x, y))); }

inline TColor pixel(QWidget& w, int x, int y) { return pixel(w.grab().toImage(), x, y); }

} // namespace dropdowntest
