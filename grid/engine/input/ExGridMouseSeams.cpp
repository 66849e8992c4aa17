// Operations the mouse and keyboard handling call that later parts of the grid
// fill in: the search panel (a height of 0: no panel shown).
// Until then they show nothing. Tests override
// them in a recording subclass to see what the mouse and the keys asked for.

#include "grid/engine/ExGridPrivate.h"

int TExStringGrid::SearchPanelHeight() const { return 0; }
void TExStringGrid::FocusSearchEdit() {}
