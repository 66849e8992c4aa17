#pragma once

// What the pop-ups of the item drop-downs share: the room of the scroll bar
// and the test whether an item's own picture shows.

#include "platform/picture/Graphic.h"
#include "platform/picture/Picture.h"

namespace itempopups {

// The platform's vertical scroll bar width.
inline constexpr int kScrollBarWidth = 17;

// The picture is there and holds a graphic that is not empty.
inline bool hasGraphic(const TPicture* P)
{
    return P && P->Graphic() && !P->Graphic()->Empty();
}

} // namespace itempopups
