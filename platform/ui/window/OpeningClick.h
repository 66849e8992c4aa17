#pragma once

namespace platform {

// The double-click interval of the platform the windows were made for: a
// person's double click reaches 480 ms, past the toolkit's own 400 ms.
inline constexpr int Opening_Gesture_Ms = 500;

// A press acts only in the window and the control it was aimed at. Installed
// once for the application by every form and message box, so that every
// window, message box and dropped list follows the same rules:
//
// - The second press of a double click (a press less than the interval after
//   the click before it was released) acts only where the first press acted. When the
//   first press opened, closed or uncovered a window (a dialog, a message
//   box, a dropped list that it picked from), the second press lands where
//   the user never aimed: it and its release are dropped. A press on another
//   control than the first one's is dropped as well.
// - On a real display, a press the window system delivered before a window
//   was shown (mapped and painted) never acts in that window, however long
//   the showing took: the user could not see what he clicked.
//
// Events without the window system's time (made by the program or by a
// test) are never dropped.
void GuardOpeningClicks();

}  // namespace platform
