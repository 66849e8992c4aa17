#pragma once

// What the M-Bus tests of every folder share: byte blocks written as hex
// texts and the program's language texts by index.

#include "app/shell/ULanguage.h"

#include <QByteArray>
#include <QString>

namespace mbustest {

// The bytes of a hex text; blanks only group the digits.
inline QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The language text of the index, as the windows show it.
inline QString T(int index)
{
    return Lang_Texts[index];
}

} // namespace mbustest
