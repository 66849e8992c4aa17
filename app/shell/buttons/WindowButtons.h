#pragma once

#include "platform/ui/paint/Colors.h"

class QImage;
class QWidget;
class TForm;
class TLbButton;

// The look this program gives the push buttons of all its windows (the
// button class keeps its own defaults): a light face with gray edges that
// turns yellow under the pointer, orange and bold while pressed, one glyph
// frame, no fade and no separate hot font. The sizes stay the windows' own.
// A button that closes its window with Cancel takes Escape as the cancel
// button, in every window alike.
inline constexpr TColor Window_Button_Color = RGB(248, 247, 237);
inline constexpr TColor Window_Button_Down_Color = RGB(255, 128, 0);

void Configure_Window_Button(TLbButton* button);
// Every push button on the window, however deeply placed.
void Configure_Window_Buttons(QWidget* window);
// From now on every window gets its buttons configured right after its
// FormCreate; the program calls it before it creates its first window.
void Install_Window_Button_Configuration();

// A window without a Cancel button closes on Escape as by its close box
// (its FormClose may keep it open). An open editor inside it takes its own
// Escape first.
void Close_On_Escape(TForm* form);

// The width a button needs so that its caption is drawn whole, also in bold
// as it shows while pressed: the caption, its glyph beside it and the face's
// margins.
int Caption_Fit_Width(TLbButton& button);

// An empty square glyph of one frame to draw a picture on: magenta, the
// colour the button painter leaves out, since it takes the bottom-left pixel
// as the see-through colour.
QImage Blank_Button_Glyph(int size);
