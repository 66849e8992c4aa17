#pragma once

// Key tests the in-cell editors share.

#include "platform/ui/controls/InputTypes.h"

#include <algorithm>
#include <initializer_list>

namespace editorkeys {

// Whether the virtual key is one of the given keys.
inline bool isOneOf(Word Key, std::initializer_list<Word> Keys)
{
    return std::find(Keys.begin(), Keys.end(), Key) != Keys.end();
}

} // namespace editorkeys
