#pragma once

// The act driver of the drop-down cells: rounds of edits over two or three
// cells in a row of one drop-down kind, its list filled one of the ways the
// grid allows, each edit opened, worked and ended with real keys and clicks on
// a shown grid. After every edit the cell and the grid's "-ed" events are
// held against the edit's model (EditModel). The test binary plays it from
// fixed seeds and kept scripts, the fuzz target from its input. The drop-down
// editors must be registered (RegisterGridDropDownEditors) before.

#include "tests/grid/dropdown/acts/ActSource.h"

#include <QtCore/QString>

namespace dropdownacts {

// Plays rounds until the source runs dry. Returns an empty text when the grid
// agreed with the model after every edit, else what differed and the
// decisions played so far.
QString PlayActs(ActSource& Source);
// The same for rounds of the grid's own combo editor (ComboActs).
QString PlayComboActs(ActSource& Source);

}  // namespace dropdownacts
