#pragma once

// The look styles of the drop-down family, as data: for each TExStyle the
// colours a drop-down, its pop-up header and footer and its button look take
// (with one of seven button state sets), the selection colour styles of the
// selected item, and the item looks of the item-picking drop-downs. The
// drop-down's SetComponentStyle, SetSelectionColorStyle and
// ApplyItemAppearanceStyle write these rows.

#include "grid/foundation/styles/ExStyleIF.h"
#include "platform/ui/paint/Colors.h"

#include <optional>

enum TSelectionColorStyle { scCustom, scOffice2007, scWindowsVista, scWindows7 };

struct TStripStyleColors {
    TColor Color;
    TColor ColorTo;
    TColor FontColor;
    TColor BorderColor;
};

// A button look's state colours; BorderColor is left to the style row when unset.
struct TButtonStateColors {
    std::optional<TColor> BorderColor;
    TColor ColorHot, ColorHotTo, BorderColorHot;
    TColor ColorDown, ColorDownTo, BorderColorDown;
    TColor ColorDisabled, ColorDisabledTo;
    TColor ColorChecked, ColorCheckedTo, BorderColorChecked;
};

// Unset optionals leave the value as it was.
struct TDropDownStyleColors {
    TExStyle Style;
    TColor DropDownColor, DropDownColorTo;
    std::optional<TColor> DropDownBorderColor;
    TStripStyleColors Header, Footer;
    TColor ButtonColor, ButtonColorTo;
    std::optional<TColor> ButtonBorderColor;
    const TButtonStateColors* Buttons;
};

// The six colours after the gradient pair, in the order the selection box
// names them.
struct TSelectionStyleColors {
    TColor SelectionColor, SelectionColorTo;
    TColor CornerBlend, Outer, InnerBottom, InnerTop, LowerEnd, LowerStart;
};

struct TItemStyleColors {
    TColor ColorHot, ColorHotTo, ColorMirrorHot, ColorMirrorHotTo;
    TColor ColorSelected, ColorSelectedTo, ColorMirrorSelected, ColorMirrorSelectedTo;
    TColor BorderColor, BorderColorTop, BorderColorBottom, EdgeColor;
    TColor ColorSelectedText;
};

// nullptr for tsCustom (and for scCustom): such a style changes no colour.
const TDropDownStyleColors* DropDownStyleColors(TExStyle Style);
const TSelectionStyleColors* SelectionStyleColors(TSelectionColorStyle Style);
const TItemStyleColors* ItemStyleColors(TExStyle Style);
