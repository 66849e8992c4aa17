#pragma once

// What the screen shows of the records: for every shown cell, the rectangle
// the grid paints it in and hit-tests it by, and the cell a click in it lands
// on, against the model's merges and hidden marks.

#include <QtCore/QString>

class TExStringGrid;

namespace gridmodel {

class Model;

// Every shown cell's painted range covers exactly the shown records and fields
// of its merge (the cell alone when it has none), in display order; it paints
// its merge's base content, also from a hidden base column; and a click at the
// centre of the cell lands on the cell, which stands for its range's first
// shown cell; a Tab walk along a row with a merge stops on each shown range
// once and on each shown cell beside it, forward and back. One line per broken
// rule; empty when the grid agrees.
QString checkPaint(TExStringGrid& grid, const Model& model);

} // namespace gridmodel
