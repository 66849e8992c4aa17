// Operations the mouse and keyboard handling call that later parts of the grid
// fill in: the clipboard.
// Until then they copy nothing. Tests override
// them in a recording subclass to see what the mouse and the keys asked for.

#include "grid/engine/ExGridPrivate.h"

void TExStringGrid::CopySelectionToClipboard() {}
void TExStringGrid::PasteSelectionFromClipboard() {}

void TExStringGrid::CutSelectionToClipboard() {}
