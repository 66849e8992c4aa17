#pragma once

// The start of the program: the windows of the shell, created before those of
// the other parts (the main window first, so that its start-up prepares what
// the others rely on) and registered by name.

// Has every window created from now on configure its push buttons as the
// program's windows all do (WindowButtons.h), then creates and registers the
// main window, the new and open configuration dialogs, the about box and the
// options dialog.
void Create_Shell_Windows();
// Forgets every registered window and command, deletes the shell windows and
// stops configuring the buttons of new windows (the program's end, tests).
void Destroy_Shell_Windows();
