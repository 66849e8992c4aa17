#pragma once

// Every character Unicode counts as a dash or that names a minus, as the
// toolkit's character data tells them (the punctuation dashes of every
// plane), with those it classes otherwise: the minus sign, the superscript
// and subscript minus, the swung dash, the heavy minus and the modifier
// minus. The number readers' tests, models and fuzz targets draw from the
// whole class, never a few remembered examples.

#include <QtCore/QChar>
#include <QtCore/QString>

#include <vector>

namespace testsupport {

inline const std::vector<char32_t>& DashesAndMinuses()
{
    static const std::vector<char32_t> all = [] {
        std::vector<char32_t> v{0x2212, 0x2053, 0x207B, 0x208B, 0x2796, 0x02D7};
        for (char32_t c = 0; c <= 0x10FFFF; ++c)
            if (QChar::category(c) == QChar::Punctuation_Dash)
                v.push_back(c);
        return v;
    }();
    return all;
}

// The character as a text (two units beyond the basic plane).
inline QString CharText(char32_t c) { return QString::fromUcs4(&c, 1); }

} // namespace testsupport
