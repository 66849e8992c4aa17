#pragma once

// Characters a file or clipboard block cannot hold in its character set,
// written as numeric character references instead of being lost.

#include <QtCore/QString>

// Every character that Keep refuses (a pair of surrogates counting as one)
// as "&#n;" with its code point in decimal.
QString CharacterReferences(const QString& Text, bool (*Keep)(char32_t Code));
