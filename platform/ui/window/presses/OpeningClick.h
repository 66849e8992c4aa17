#pragma once

namespace platform {

// The double-click interval presses are judged by: the desktop's own, the
// user's setting (the toolkit's, which follows what the desktop's settings
// manager publishes, XSettings.h; the toolkit's default where none is
// published). A press after it acts where it lands.
int OpeningGestureMs();

// A press acts only in the window and the control it was aimed at. Installed
// once for the application by every form and message box, so that every
// window, message box and dropped list follows the same rules:
//
// - The second press of a double click (a press at the place of the press
//   before it, within the double-click interval of that press) acts only
//   where the first press acted. When the first press opened, closed or
//   uncovered a window (a dialog, a message box, a dropped list that it
//   picked from), the second press lands where the user never aimed: it and
//   its release are dropped. So is a press of the double click that lands on
//   another control than the first (one that holds neither the other).
//   A dropped press that lands on a field a click only focuses (a text
//   field, an address box, a memo) still gives it the focus, so that the
//   keys typed next go where the user clicked; nothing else of it acts.
// - On a real display, a press the window system delivered before a window
//   was shown (mapped and painted) never acts in that window, however long
//   the showing took: the user could not see what he clicked.
//
// Only presses the window system delivered are judged: they reach a window
// first, with the time of the user's act. Events the program or a test hands
// straight to a control, and events without a time, are never dropped.
void GuardOpeningClicks();

}  // namespace platform
