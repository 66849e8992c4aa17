#pragma once

// The flat "metro" look the grid's date pickers share: the drop-down button
// (a coloured face with a separator and a small triangle, or the classic combo
// arrow) and the frame around the control.

#include "grid/cells/editors/controls/EditButtonColors.h"

class TCanvas;

// The frame of a disabled metro picker.
constexpr TColor MetroDisabledFrame = RGB(127, 157, 185);

// The button inside R: with ButtonColor set the face from R.Left + 2, a
// separator down R.Left and the arrow triangle; otherwise the classic combo
// arrow. Hover picks the hot face, Held (a mouse button down) the pressed face
// and arrow.
void PaintMetroDropButton(TCanvas& Canvas, const TRect& R, const TButtonColors& Colors, bool Hover, bool Held,
                          bool Enabled);

struct TMetroFrame {
    int Width = 0;
    int Height = 0;
    int ButtonWidth = 0;
    bool Enabled = true;
    TColor BorderColor = clNone;
    TColor ParentColor = clBtnFace;
    TColor Color = clWindow;
};

// A disabled picker: a one-pixel frame in MetroDisabledFrame. A border colour:
// a one-pixel frame in it. Otherwise the parent's colour outside, again one
// pixel inside up to the button, and the control's colour one further in.
void PaintMetroFrame(TCanvas& Canvas, const TMetroFrame& Frame);
