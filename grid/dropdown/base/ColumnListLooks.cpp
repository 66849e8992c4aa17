/*
 * Maps a grid style to the fixed set of colours for a column list, and a selection style to its
 * pair of line colours. The looks sit in a constant table that FindColumnListLook searches in
 * order. Callers must be ready for both functions to supply nothing: a null pointer from the
 * lookup, or colours left as they were from SelectionStyleLineColors.
 */
#include "grid/dropdown/base/ColumnListLooks.h"

namespace {

constexpr TColor Keep = TColumnListLook::Keep;

// Rows are filled by position, so their values must follow the field order of TColumnListLook. Row
// order is free while each style appears once, since the first match wins.
constexpr TColumnListLook Looks[] = {
    {tsOffice2003Blue, 0xd68759, 0x933803, scOffice2007, 0xffffff, 0, Keep, 0x962d00, 0x962d00},
    {tsOffice2003Silver, 0xbda4a5, 0x957475, scOffice2007, Keep, 0, Keep, 0x947c7c, 0x947c7c},
    {tsOffice2003Olive, 0x82c0af, 0x447a63, scOffice2007, Keep, 0, Keep, 0x588060, 0x588060},
    {tsOffice2003Classic, 0x808080, 0x808080, scOffice2007, Keep, 0, Keep, 0x808080, 0x808080},
    {tsOffice2007Luna, 0xffefe3, 0xffd2af, scOffice2007, 0x723708, 0, Keep, 0xffd2af, 0xffd2af},
    {tsOffice2007Obsidian, 0xf2f1f0, 0xc9c2bd, scOffice2007, 0x433c37, 0, Keep, 0x5c534c, 0x5c534c},
    {tsWindowsXP, clBtnFace, clBtnFace, scCustom, 0, clHighlightText, clHighlight, 0xc0c0c0, 0},
    {tsWhidbey, 0xebeeef, 0x7e9898, scOffice2007, 0xffffff, 0, Keep, 0x962d00, 0x962d00},
    {tsOffice2007Silver, 0xf8f7f6, 0xe8e0db, scOffice2007, 0x8b4215, 0, Keep, 0x74706f, 0x74706f},
    {tsWindowsVista, 0xfffdf9, 0xfffaf0, scWindowsVista, 0, 0, Keep, 0xfcf2da, 0xfcf2da},
    {tsWindows7, 0xfdfbfa, 0xfdf3eb, scWindows7, 0, 0, Keep, 0xfbd6b8, 0xfbd6b8},
    {tsTerminal, clBtnFace, clBtnFace, scCustom, 0, clHighlightText, clHighlight, 0x808080, 0x808080},
    {tsOffice2010Blue, 0xeddbcd, clNone, scCustom, 0x5b391e, 0, 0x6cd0ff, 0xeeddcf, 0xeeddcf},
    {tsOffice2010Silver, 0xede9e5, clNone, scCustom, 0x5b391e, 0, 0x6cd0ff, 0xeeddcf, 0xeeddcf},
    {tsOffice2010Black, 0x828282, clNone, scCustom, 0xd7d7d6, 0, 0x6cd0ff, 0xeeddcf, 0xeeddcf},
};

// A further style meant to depend on WithOffice2010 must be added here too, or its row is returned
// whatever the flag says.
bool isOffice2010(TExStyle s) { return s == tsOffice2010Blue || s == tsOffice2010Silver || s == tsOffice2010Black; }

}  // namespace

// The result points into the constant table, so it stays valid for the whole run and must not be
// freed. With the flag false, tsOffice2010Blue gives null although it has a row.
const TColumnListLook* FindColumnListLook(TExStyle AStyle, bool WithOffice2010)
{
    if (isOffice2010(AStyle) && !WithOffice2010)
        return nullptr;
    for (const TColumnListLook& look : Looks)
        if (look.Style == AStyle)
            return &look;
    return nullptr;
}

void SelectionStyleLineColors(TSelectionColorStyle Style, TColor& LineColor, TColor& FixedLineColor)
{
    switch (Style) {
    case scOffice2007:
        LineColor = 0xF1EDEB;
        FixedLineColor = 0xD1BBA4;
        break;
    case scWindowsVista:
    case scWindows7:
        LineColor = 0xECECF0;
        FixedLineColor = 0xD4D2D1;
        break;
    // Both references stay untouched, so the caller must set them beforehand.
    case scCustom:
        break;
    }
}
