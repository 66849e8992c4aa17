// The named watch styles and the watch colour sets of the look styles.

#include "grid/dropdown/watch/ExWatchAppearance.h"

#include "platform/ui/paint/Font.h"

#include <algorithm>
#include <optional>

using watchmath::Nearest;

namespace {

// One font setting for setFont. The name is written in each case, while a size of 0 or an empty
// optional leaves that part of the font as it stands. A style can therefore change the typeface
// without touching size, style or colour.
struct FontLook {
    const char* name;
    int size = 0;  // 0 keeps the default size
    std::optional<TFontStyles> style;
    std::optional<TColor> color;
};

// An empty style set is still a value: passing it makes setFont write it and so take bold away,
// whereas std::nullopt leaves the font's present style alone.
const TFontStyles regular{};
const TFontStyles bold{fsBold};

// Writes only the parts the look carries, so whatever the font held before the call shows through
// for the rest. The font pointer is used without a null check and must point to a live font.
void setFont(TFont* f, const FontLook& look)
{
    f->SetName(QString::fromLatin1(look.name));
    if (look.size > 0)
        f->SetSize(look.size);
    if (look.style)
        f->SetStyle(*look.style);
    if (look.color)
        f->SetColor(*look.color);
}

// Gives both hands one shadow colour. A style that wants only one of them shadowed calls the
// single setter instead, as superNova does.
void shadows(TWatchAppearance& A, TColor c)
{
    A.SetHourPointerShadow(c);
    A.SetMinutePointerShadow(c);
}

// Gives both hands one colour; sports calls the two setters itself because its hands differ.
void hands(TWatchAppearance& A, TColor c)
{
    A.SetHourPointer(c);
    A.SetMinutePointer(c);
}

// Builds the answer a style hands back through ApplyWatchStyle. Only the AM/PM and number switches
// are filled in; other members keep the struct's own initial values, so a style needing more sets
// them afterwards, as classicWatch does.
TWatchStyleSwitches switches(bool ampm, bool numbers)
{
    TWatchStyleSwitches s;
    s.ShowAMPM = ampm;
    s.ShowNumbers = numbers;
    return s;
}

// Sets only hour and minute mark lengths, the hour hand's size and colour, shadows and fonts.
// Background, border and centre point stay as ResetToDefaults left them.
TWatchStyleSwitches classicWatch(TWatchAppearance& A)
{
    setFont(A.AMPMFont(), {"MS Sans Serif", 0, regular, std::nullopt});
    setFont(A.HourFont(), {"Comic Sans MS", 10, bold, std::nullopt});
    A.SetHourMarkLength(8);
    A.SetHourPointer(0x000000);
    shadows(A, clBtnShadow);
    A.SetHourPointerSize(5);
    A.SetMinuteMarkLength(4);
    TWatchStyleSwitches s = switches(true, true);
    // Classic is the only style here that raises this switch; the other styles return it as the
    // struct initialises it.
    s.SetsAnimation = true;
    return s;
}

TWatchStyleSwitches tower(TWatchAppearance& A)
{
    setFont(A.AMPMFont(), {"MS Sans Serif", 0, regular, std::nullopt});
    A.SetAMPMFrame(apRect);
    A.SetBorderWidth(1);
    A.SetBackgroundColor(0xB1F0FE);
    A.SetBackgroundColorTo(0x5BCCE8);
    A.SetBackgroundGradient(wgDiagonalForward);
    A.SetCenterPointColor(0x002BD5);
    A.SetCenterPointSize(6);
    setFont(A.HourFont(), {"Century", 0, bold, clWindowText});
    A.SetHourPointer(0x000000);
    shadows(A, clBtnShadow);
    A.SetHourPointerSize(5);
    A.SetSecondPointer(0x002BD5);
    A.SetShape(wsRect);
    A.SetPointerStyle(psPointer);
    // Reads back the colour stored a few lines above (0xB1F0FE), so the AM/PM field matches the
    // start of the face's gradient. It has to stay after SetBackgroundColor, or it would copy the
    // colour from before this style.
    A.SetAMPMColor(A.BackgroundColor());
    A.SetTickMarks(tmHours);
    return switches(true, false);
}

TWatchStyleSwitches fluorescent(TWatchAppearance& A)
{
    setFont(A.AMPMFont(), {"MS Sans Serif", 10, regular, clWindowText});
    A.SetAMPMFrame(apRoundRect);
    A.SetBorderColor(0xFF3E3E);
    A.SetBackgroundColor(0x000000);
    // With both ends black a blend between them is one flat colour, so this style needs no
    // gradient direction of its own.
    A.SetBackgroundColorTo(0x000000);
    A.SetCenterPointColor(0xFF3E3E);
    A.SetCenterPointBorderColor(0x000000);
    A.SetCenterPointOuterBorderColor(0x000000);
    A.SetCenterPointSize(20);
    setFont(A.HourFont(), {"MS Sans Serif", 8, regular, clWindowText});
    A.SetHourColor(0xFF3E3E);
    A.SetMinuteColor(0xFF3E3E);
    A.SetHourMarkLength(10);
    A.SetHourMarkWidth(2);
    A.SetHourMarkStyle(hmsQuartDblLine);
    hands(A, 0xFF3E3E);
    shadows(A, clBtnShadow);
    A.SetHourPointerSize(2);
    A.SetMinutePointerSize(2);
    A.SetShape(wsRoundRect);
    A.SetTickMarks(tmHours);
    return switches(false, false);
}

TWatchStyleSwitches emerald(TWatchAppearance& A)
{
    setFont(A.AMPMFont(), {"MS Sans Serif", 0, regular, 0xA00000});
    A.SetAMPMFrame(apRoundRect);
    A.SetBorderColor(0x3AE800);
    A.SetBackgroundColor(0x3AE800);
    A.SetBackgroundColorTo(0x000000);
    A.SetBackgroundGradient(wgDiagonalForward);
    A.SetCenterPointBorderColor(0x40FF00);
    A.SetCenterPointColor(0x38E100);
    A.SetCenterPointSize(16);
    A.SetCenterPointOuterBorderColor(0x000000);
    // The numerals and, on the next line, the hour marks take the background colour just stored
    // (0x3AE800). Both reads must follow SetBackgroundColor; changing that one value recolours all
    // three.
    setFont(A.HourFont(), {"MS Sans Serif", 0, regular, A.BackgroundColor()});
    A.SetHourColor(A.BackgroundColor());
    A.SetHourMarkStyle(hmsQuartDblLine);
    hands(A, 0x40FF00);
    shadows(A, clBtnShadow);
    A.SetHourPointerSize(5);
    A.SetShape(wsRect);
    A.SetPointerStyle(psPointer);
    A.SetAMPMColor(clNone);
    A.SetSecondPointer(0x00FFFF);
    A.SetTickMarks(tmHours);
    return switches(false, false);
}

TWatchStyleSwitches blueStar(TWatchAppearance& A)
{
    setFont(A.AMPMFont(), {"MS Sans Serif", 10, regular, 0xA00000});
    A.SetAMPMBorderColor(clNone);
    A.SetAMPMFrame(apRoundRect);
    A.SetBorderColor(0xFFD5D5);
    A.SetBackgroundColor(0xFFD5D5);
    A.SetBackgroundColorTo(0xA00000);
    A.SetBackgroundGradient(wgRadial);
    // The numerals follow the background colour set above, 0xFFD5D5, which is also the border
    // colour, and so stand out against the 0xA00000 end of the gradient. Keep this after
    // SetBackgroundColor.
    setFont(A.HourFont(), {"MS Sans Serif", 8, regular, A.BackgroundColor()});
    hands(A, 0xA00000);
    shadows(A, clBtnShadow);
    A.SetHourPointerSize(5);
    A.SetShape(wsRoundRect);
    A.SetPointerStyle(psPointer);
    A.SetAMPMColor(clNone);
    return switches(true, true);
}

TWatchStyleSwitches fuchsia(TWatchAppearance& A)
{
    setFont(A.AMPMFont(), {"MS Sans Serif", 10, regular, clWindowText});
    A.SetAMPMFrame(apRoundRect);
    A.SetBorderColor(0xFFD0FF);
    A.SetBackgroundColor(0x000000);
    A.SetBackgroundColorTo(0x000000);
    A.SetCenterPointBorderColor(0xDD68DD);
    A.SetCenterPointSize(20);
    A.SetCenterPointOuterBorderColor(0x000000);
    setFont(A.HourFont(), {"MS Sans Serif", 8, regular, clWindowText});
    A.SetHourColor(0xFFD0FF);
    A.SetMinuteColor(0xFFD0FF);
    A.SetHourMarkLength(10);
    A.SetHourMarkWidth(2);
    A.SetHourMarkStyle(hmsQuartDblLine);
    hands(A, 0xFFD0FF);
    shadows(A, clBtnShadow);
    A.SetHourPointerSize(2);
    A.SetMinutePointerSize(2);
    A.SetShape(wsRect);
    A.SetSecondPointer(0xDD68DD);
    A.SetTickMarks(tmQuartHours);
    return switches(false, false);
}

TWatchStyleSwitches black(TWatchAppearance& A)
{
    setFont(A.AMPMFont(), {"MS Sans Serif", 0, regular, std::nullopt});
    A.SetBackgroundColor(0x202020);
    A.SetBackgroundColorTo(clNone);
    A.SetBorderColor(0x000000);
    A.SetCenterPointBorderColor(0xFFFFFF);
    A.SetCenterPointOuterBorderColor(0xFFFFFF);
    A.SetCenterPointColor(0xFFFFFF);
    A.SetHourColor(0x585858);
    A.SetMinuteColor(0x585858);
    // No style is given here, so the typeface, size and colour change while bold or regular stays
    // as the font already has it.
    setFont(A.HourFont(), {"Century Gothic", 11, std::nullopt, 0xFFFFFF});
    hands(A, 0xFFFFFF);
    shadows(A, clBtnShadow);
    A.SetHourPointerSize(5);
    A.SetMinuteMarkLength(4);
    return switches(false, true);
}

TWatchStyleSwitches blackWhite(TWatchAppearance& A)
{
    A.SetBackgroundColor(0xFFFFFF);
    A.SetBackgroundColorTo(clNone);
    A.SetBorderColor(0x000000);
    A.SetBorderWidth(8);
    A.SetCenterPointBorderColor(0x000000);
    A.SetCenterPointOuterBorderColor(0x000000);
    A.SetCenterPointColor(0x000000);
    A.SetCenterPointSize(8);
    A.SetHourColor(0x585858);
    setFont(A.HourFont(), {"Century Gothic", 14, bold, 0x000000});
    hands(A, 0x000000);
    shadows(A, clBtnShadow);
    A.SetHourPointerSize(5);
    A.SetMinuteMarkLength(4);
    A.SetSecondPointer(0x000080);
    A.SetPointerStyle(psPointer);
    A.SetTickMarks(tmQuartHours);
    return switches(false, true);
}

TWatchStyleSwitches gray(TWatchAppearance& A)
{
    setFont(A.AMPMFont(), {"MS Sans Serif", 10, std::nullopt, std::nullopt});
    A.SetBackgroundColor(0xD1D1D1);
    A.SetBackgroundColorTo(0x6C6C6C);
    A.SetBackgroundGradient(wgRadial);
    A.SetBorderColor(0x454545);
    A.SetCenterPointBorderColor(0x454545);
    A.SetCenterPointColor(0x000000);
    A.SetCenterPointOuterBorderColor(clNone);
    A.SetHourColor(0x000000);
    setFont(A.HourFont(), {"Comic Sans MS", 8, regular, std::nullopt});
    hands(A, 0x4E4E4E);
    shadows(A, clNone);
    A.SetHourPointerSize(1);
    A.SetMinutePointerSize(1);
    A.SetMinuteColor(0x808080);
    A.SetSecondPointer(0x0000FF);
    return switches(true, true);
}

// Scales its marks with the watch: side is the shorter edge in pixels, worked out by
// ApplyWatchStyle. The caller must apply the style again after a resize, since the lengths are
// computed once and stored as plain numbers.
TWatchStyleSwitches superNova(TWatchAppearance& A, int side)
{
    A.SetBackgroundColorTo(0xD1D3D3);
    A.SetBorderColor(clNone);
    A.SetCenterPointOuterBorderColor(0x000000);
    A.SetCenterPointSize(10);
    // Divides as floating point and goes through Nearest before narrowing: a side of 90 gives 90 /
    // 4.5 = 20.
    A.SetHourMarkLength(quint8(Nearest(side / 4.5)));
    hands(A, 0x000000);
    // Only the hour hand's shadow is set, so the minute hand keeps the shadow colour it had after
    // the reset.
    A.SetHourPointerShadow(clBtnShadow);
    A.SetMinuteColor(0x808080);
    // Integer division drops the remainder: a side of 90 gives 30, and 100 gives 33. The result
    // has to fit a quint8, which holds for sides up to 767 (767 / 3 = 255).
    A.SetMinuteMarkLength(quint8(side / 3));
    return switches(false, false);
}

// Like superNova it depends on the watch's shorter edge, but only for the centre disc; marks and
// hands have fixed sizes.
TWatchStyleSwitches sports(TWatchAppearance& A, int side)
{
    A.SetBackgroundColor(0x000000);
    A.SetBackgroundColorTo(clNone);
    A.SetBorderColor(0x000000);
    A.SetBorderWidth(1);
    A.SetCenterPointBorderColor(0xFF0000);
    A.SetCenterPointOuterBorderColor(0x000000);
    A.SetCenterPointColor(0x191919);
    // The centre disc grows with the watch: a side of 90 gives 90 / 3.6 = 25. As a quint8 it holds
    // at most 255, which a side of 918 reaches.
    A.SetCenterPointSize(quint8(Nearest(side / 3.6)));
    A.SetHourColor(0xABB0B1);
    setFont(A.HourFont(), {"Times New Roman", 9, std::nullopt, 0x797979});
    A.SetHourPointer(0x0000FF);
    A.SetMinutePointer(0x00FFFF);
    shadows(A, clNone);
    A.SetHourPointerSize(2);
    A.SetMinutePointerSize(2);
    A.SetMinuteColor(0x808080);
    A.SetMinuteMarkLength(1);
    A.SetSecondPointer(0x188BFE);
    A.SetTickMarks(tmQuartHours);
    return switches(false, true);
}

TWatchStyleSwitches smooth(TWatchAppearance& A)
{
    A.SetBackgroundColor(0xFFFFFF);
    A.SetBackgroundColorTo(0xABB0B1);
    A.SetBorderColor(0x585858);
    A.SetBorderWidth(1);
    A.SetCenterPointBorderColor(0x000000);
    A.SetCenterPointOuterBorderColor(0x4A4A4A);
    A.SetCenterPointColor(0xFFFFFF);
    A.SetCenterPointSize(6);
    A.SetHourColor(0xABB0B1);
    setFont(A.HourFont(), {"Times New Roman", 9, std::nullopt, 0x797979});
    hands(A, 0x4A4A4A);
    shadows(A, 0xB2B2B2);
    A.SetHourPointerSize(2);
    A.SetMinutePointerSize(2);
    A.SetMinuteColor(0x808080);
    A.SetMinuteMarkLength(1);
    A.SetSecondPointer(0x4A4A4A);
    A.SetTickMarks(tmQuartHours);
    return switches(false, true);
}

// One row of the table below: the colours a look style gives the watch. A single marksAndHands
// value serves the hour marks, the minute marks and both hands, so those cannot differ within a
// set.
struct WatchColorSet {
    TExStyle style;
    // The rows of colorSets fill these by position, and all are of one type. Reordering or
    // inserting a field shifts colours without a compile error unless every row is changed with
    // it.
    TColor ampmBorder, ampm, background, backgroundTo, border, centerBorder, center, marksAndHands, second, shadows;
};

// A short name for the table rows that take the system's button face colour instead of a fixed one
// (tsWindowsXP and tsTerminal).
constexpr TColor face = clBtnFace;

// Searched by style from the top, so row order does not matter as long as each style appears once;
// a second row for the same style would never be reached. A look style without a row gets only the
// black defaults of ApplyWatchColorSet.
const WatchColorSet colorSets[] = {
    {tsOffice2003Blue, 0x962D00, 0xD68759, 0xFFD2AF, 0xFFD2AF, 0xD68759, 0xD68759, 0xD68759, 0xD68759, 0xFFFFFF, 0xFFFFFF},
    {tsOffice2003Silver, 0x962D00, 0xBDA4A5, 0xE6D8D8, 0xE6D8D8, 0xBDA4A5, 0xBDA4A5, 0xBDA4A5, 0xBDA4A5, 0xFFFFFF, 0xFFFFFF},
    {tsOffice2003Olive, 0x962D00, 0x82C0AF, 0xB9EAE1, 0xB9EAE1, 0x82C0AF, 0x82C0AF, 0x82C0AF, 0x82C0AF, 0xFFFFFF, 0xFFFFFF},
    {tsOffice2003Classic, 0x962D00, 0x808080, 0xF2F2F2, 0xF2F2F2, 0x808080, 0x808080, 0x808080, 0x808080, 0x808080, 0xFFFFFF},
    {tsOffice2007Luna, 0xF0DED0, 0xF0DED0, 0xFFEFE3, 0xFFEFE3, 0xF0DED0, 0xFFEFE3, 0xFFEFE3, 0x723708, 0x723708, 0xFFFFFF},
    {tsOffice2007Obsidian, 0xF2F1F0, 0x5C534C, 0x5C534C, 0x5C534C, 0xF2F1F0, 0xFFEFE3, 0xFFEFE3, 0xF2F1F0, 0xF2F1F0, 0xFFFFFF},
    {tsWindowsXP, 0x000000, face, face, face, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0xFFFFFF},
    {tsWhidbey, 0x7E9898, 0xF5F9FA, 0xF5F9FA, 0xF5F9FA, 0x7E9898, 0x7E9898, 0x7E9898, 0x7E9898, 0x7E9898, 0xFFFFFF},
    {tsOffice2007Silver, 0xE8E0DB, 0xF8F4F1, 0xF8F4F1, 0xF8F4F1, 0xE8E0DB, 0xE8E0DB, 0x74706F, 0x74706F, 0x74706F, 0xFFFFFF},
    {tsWindowsVista, 0xFEDF9A, 0xFFFDF9, 0xFFFDF9, 0xFFFAF0, 0xFEDF9A, 0xFEDF9A, 0xFEDF9A, 0xFEDF9A, 0xFEDF9A, 0xFFFFFF},
    {tsWindows7, 0xFBD6B8, 0xFDFBFA, 0xFDFBFA, 0xFDF3EB, 0xFBD6B8, 0xFBD6B8, 0xFBD6B8, 0xFBD6B8, 0xFBD6B8, 0xFFFFFF},
    {tsTerminal, 0x808080, face, face, face, 0x808080, 0x808080, 0x808080, 0x808080, 0x808080, 0xFFFFFF},
    {tsOffice2010Blue, 0xC7B29F, 0xF0DAC7, 0xFDF6EF, 0xFDF6EF, 0xC7B29F, 0xC7B29F, 0xC7B29F, 0xC7B29F, 0xC7B29F, 0xFFFFFF},
    {tsOffice2010Silver, 0xD2CDC8, 0xEDE5E0, 0xFFFFFF, 0xFFFFFF, 0xD2CDC8, 0xD2CDC8, 0xD2CDC8, 0xD2CDC8, 0xD2CDC8, 0xC0C0C0},
    {tsOffice2010Black, 0x6D6D6D, 0x919191, 0xBFBFBF, 0xBFBFBF, 0x6D6D6D, 0x6D6D6D, 0x6D6D6D, 0x6D6D6D, 0x6D6D6D, 0xFFFFFF},
};

}  // namespace

// Resets the appearance, lets the function of the chosen style write its settings, and returns the
// switches for the caller to put into effect, as they are not stored in the appearance. W and H
// influence only wsSuperNova and wsSports; the other styles ignore them.
TWatchStyleSwitches ApplyWatchStyle(TWatchAppearance& A, TWatchStyle Style, int W, int H)
{
    // Each style writes only what it cares about, so the reset must come first. Without it the
    // previous style would show through: the border width of 1 from wsTower would survive a change
    // to wsClassic, which sets none.
    A.ResetToDefaults();
    // The shorter edge keeps scaled parts inside a watch that is not square: 120 by 90 gives 90.
    const int side = std::min(W, H);
    switch (Style) {
    case wsClassic: return classicWatch(A);
    case wsTower: return tower(A);
    case wsFluorescent: return fluorescent(A);
    case wsEmerald: return emerald(A);
    case wsBlueStar: return blueStar(A);
    case wsFuchsia: return fuchsia(A);
    case wsBlack: return black(A);
    case wsBlackWhite: return blackWhite(A);
    case wsGray: return gray(A);
    case wsSuperNova: return superNova(A, side);
    case wsSports: return sports(A, side);
    case wsSmooth: return smooth(A);
    }
    // Reached for a value outside the listed styles: the appearance then stays as the reset left
    // it and the switches hold their initial values.
    return {};
}

// Recolours the watch for a look style without resetting it, so shape, sizes, fonts' names and
// gradient direction from the last ApplyWatchStyle stay. Called before ApplyWatchStyle, its
// colours would be lost to that function's reset and settings.
void ApplyWatchColorSet(TWatchAppearance& A, TExStyle AStyle)
{
    // These three blacks are written before the lookup, so they also apply to a look style that
    // has no row in the table.
    A.SetCenterPointOuterBorderColor(0x000000);
    A.HourFont()->SetColor(0x000000);
    A.AMPMFont()->SetColor(0x000000);
    const auto it = std::find_if(std::begin(colorSets), std::end(colorSets),
                                 [AStyle](const WatchColorSet& s) { return s.style == AStyle; });
    // Without a row the remaining colours stay as they were; the iterator must not be read past
    // this point in that case.
    if (it == std::end(colorSets))
        return;
    // Border first, then fill, in the order of the table's first two colours; both have the same
    // type, so a swap would compile.
    A.storeAMPMColors(it->ampmBorder, it->ampm);
    A.SetBackgroundColor(it->background);
    A.SetBackgroundColorTo(it->backgroundTo);
    A.SetBorderColor(it->border);
    A.SetCenterPointBorderColor(it->centerBorder);
    A.SetCenterPointColor(it->center);
    A.SetHourColor(it->marksAndHands);
    A.SetMinuteColor(it->marksAndHands);
    // For tsOffice2007Luna, for example, 0x723708 goes to both kinds of marks and to both hands,
    // while the hands' shadows become 0xFFFFFF.
    hands(A, it->marksAndHands);
    A.SetSecondPointer(it->second);
    shadows(A, it->shadows);
    // This set has a dark face (0x5C534C) on which black text would be hard to read, so both fonts
    // take the light colour of its marks and hands. It must run after the black set at the top of
    // the function, which would otherwise overwrite it.
    if (AStyle == tsOffice2007Obsidian) {
        A.HourFont()->SetColor(0xF2F1F0);
        A.AMPMFont()->SetColor(0xF2F1F0);
    }
}
