#pragma once

#include "platform/ui/paint/Geometry.h"

#include <QtCore/QFlags>

class TCanvas;

namespace platform {

// The classic frame controls (push button, check box, radio button and the arrow
// buttons of combo boxes and scroll bars), drawn by our own code in the system
// colours, since this platform has no visual styles.
enum class FrameKind { PushButton, CheckBox, RadioButton, ComboArrow, ScrollUp, ScrollDown, ScrollLeft, ScrollRight };

enum FrameStateFlag : unsigned { fsFlat = 0x01, fsInactive = 0x02, fsPushed = 0x04, fsChecked = 0x08, fsHot = 0x10 };
Q_DECLARE_FLAGS(FrameStates, FrameStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(FrameStates)

// Draws the control into r. Buttons and arrows fill r with a raised edge (sunken
// when pushed, one shadow-coloured line when flat); check and radio boxes are the
// largest square centred in r. Inactive glyphs are grey and embossed; hot looks as
// normal in the classic look. The canvas pen, brush and clipping stay as they are.
void DrawFrameControl(TCanvas* canvas, const TRect& r, FrameKind kind, FrameStates states = {});

}  // namespace platform

namespace platform {

// Edge lines of DrawEdge: outer and inner line, raised or sunken.
inline constexpr unsigned BDR_RAISEDOUTER = 0x1;
inline constexpr unsigned BDR_SUNKENOUTER = 0x2;
inline constexpr unsigned BDR_RAISEDINNER = 0x4;
inline constexpr unsigned BDR_SUNKENINNER = 0x8;
inline constexpr unsigned EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
inline constexpr unsigned EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
inline constexpr unsigned EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
inline constexpr unsigned EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
inline constexpr unsigned BF_RECT = 0x000F;
inline constexpr unsigned BF_ADJUST = 0x2000;
inline constexpr unsigned BF_FLAT = 0x4000;

// The classic 3-D edge around the whole of r in the system colours: each line
// is light at the top and left and dark at the bottom and right, or the other
// way round when sunken. Flat draws the outer line in the shadow colour and the
// inner one in the face colour. BF_ADJUST moves r inside the lines drawn. Only
// whole rectangles are drawn; the side bits are not looked at.
void DrawEdge(TCanvas* canvas, TRect& r, unsigned edge, unsigned flags);

}  // namespace platform
