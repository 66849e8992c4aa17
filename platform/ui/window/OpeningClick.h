#pragma once

namespace platform {

// The span after the click that opened a window in which that window takes
// no mouse press: a person's double click reaches 480 ms, past the toolkit's
// double-click time.
inline constexpr int Opening_Gesture_Ms = 500;

// A window opened by a mouse click takes no press that belongs to that
// click's gesture: the second click of a double click on a button that opens
// a dialog would otherwise act in the dialog (tick a box, press a button),
// where the user never aimed. Installed once for the application by every
// form and message box; a dialog shown within the gesture drops presses (and
// their releases) that the user made less than the span after the opening
// click or, on a real display, before the dialog was shown. Popups are not
// guarded: a list opened by a click is picked from by the next one.
void GuardOpeningClicks();

}  // namespace platform
