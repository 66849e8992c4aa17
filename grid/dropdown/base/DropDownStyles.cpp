/*
 * Holds the colour tables of the look styles and writes them into a drop-down. A style is looked
 * up first, and a null result means that the colours stay as they are. SetComponentStyle copies
 * one row into the drop-down's own fields, its header and footer looks and its button look, the
 * last through a button state set that several rows may share. The selection colours work in two
 * steps: SetSelectionColorStyle stores the gradient pair, and DrawSelectionBackground later
 * combines that stored pair with the remaining colours of the row. Item looks have their own table
 * and are written to whatever appearance the caller passes in.
 */
#include "grid/dropdown/base/DropDownStyles.h"

#include "grid/dropdown/base/ExCustomDropDownPrivate.h"
#include "grid/dropdown/items/ItemSelector.h"
#include "grid/foundation/styles/ExUtilPaint.h"
#include "platform/ui/paint/Canvas.h"

#include <iterator>

namespace {

// --- button state sets ---------------------------------------------------------------

constexpr TButtonStateColors office{clNone,   0xEBFDFF, 0xACECFF, 0x99CEDB, 0xAAD9FF, 0x6EBBFF, 0x42AEFE,
                                    0xF2F2F2, 0xB6B6B6, 0x76AFF1, 0x4190F3, 0x45667B};
// The values are positional and follow the member order of TButtonStateColors: border, then three
// hot, three down, two disabled and three checked colours. A value put in the wrong place still
// compiles, because the colours share one type.
constexpr TButtonStateColors classic{clNone,   0xD2BDB6, 0xD2BDB6, 0x808080, 0xB59285, 0xB59285, 0x808080,
                                     0xD8D5D4, 0xD8D5D4, 0xD8D5D4, 0xD8D5D4, 0x808080};
constexpr TButtonStateColors windowsXP{clNone,   0xEFD3C6,          0xEFD3C6,          clHighlight,
                                       clInactiveCaption, clInactiveCaption, clHighlight, 0xB6B6B6,
                                       0xB6B6B6, 0xB9D8DC,          0xB9D8DC,          0};
constexpr TButtonStateColors vista{0xFCF2DA, 0xFEF9F0, 0xFFFAF0, 0xFCF2DA, 0xFEF9F0, 0xFDF0D7, 0xFEDF9A,
                                   0xFFFFFF, 0xFFFFFF, 0xFEF9F0, 0xFDF0D7, 0xFEDF9A};
constexpr TButtonStateColors windows7{0xFBD6B8, 0xFDFBFA, 0xFDF3EB, 0xFBD6B8, 0xFCEBDC, 0xFCDBC1, 0xCEA27D,
                                      0xFFFFFF, 0xFFFFFF, 0xFEF9F0, 0xFCDBC1, 0xCEA27D};
constexpr TButtonStateColors terminal{clNone,      0xC0C0C0,  0xC0C0C0,  0x808080,  clHighlight, clHighlight,
                                      0x808080,    clBtnFace, clBtnFace, clBtnFace, clBtnFace,   clHighlight};
// The border is left unset here, so applyButton takes it from the style row. Each of the three
// rows that use this set supplies one.
constexpr TButtonStateColors office2010{std::nullopt, 0x8AE3FD, clNone,   0x58CAF1, 0x6CD0FF, clNone, 0x308AC2,
                                        0xF2F2F2,     0xB6B6B6, 0x45E1FE, clNone,   0x4FA0CE};

// --- one row per style ------------------------------------------------------------------

constexpr TStripStyleColors strip(TColor Color, TColor ColorTo, TColor Font, TColor Border)
{
    return {Color, ColorTo, Font, Border};
}

// Rows are found by their Style member, so their order is free, but a style needs exactly one row
// because the first match wins. An unset drop-down border and clNone differ: tsOffice2003Blue
// keeps the border colour that was there before, while tsOffice2003Olive overwrites it with
// clNone. The last member must point to a state set, as applyButton dereferences it without a
// test.
const TDropDownStyleColors styleRows[] = {
    {tsOffice2003Blue, 0xFFFFFF, clNone, std::nullopt, strip(0xFCE1CB, 0xE0A57D, 0, 0),
     strip(0xFCE1CB, 0xE0A57D, 0, 0x962D00), 0xFCE1CB, 0xE0A57D, std::nullopt, &office},
    {tsOffice2003Silver, 0xFFFFFF, clNone, std::nullopt, strip(0xECE2E1, 0xB39698, 0, 0x947C7C),
     strip(0xECE2E1, 0xB39698, 0, 0x947C7C), 0xECE2E1, 0xB39698, std::nullopt, &office},
    {tsOffice2003Olive, 0xFFFFFF, clNone, clNone, strip(0xCFF0EA, 0x8CC0B1, 0, 0x588060),
     strip(0xCFF0EA, 0x8CC0B1, 0, 0x588060), 0xCFF0EA, 0x8CC0B1, std::nullopt, &office},
    {tsOffice2003Classic, 0xF2F2F2, 0xF2F2F2, clNone, strip(0x808080, 0x808080, 0xFFFFFF, 0x808080),
     strip(0x808080, 0x808080, 0xFFFFFF, 0x808080), 0xFFFFFF, 0xC9D1D5, std::nullopt, &classic},
    {tsOffice2007Luna, 0xF3E5DA, 0xF0DED0, clNone, strip(0xFFEFE3, 0xFFD2AF, 0x723708, 0xFFD2AF),
     strip(0xFFEFE3, 0xFFD2AF, 0x723708, 0xFFD2AF), 0xFFEFE3, 0xFFDDC4, std::nullopt, &office},
    {tsOffice2007Obsidian, 0xFFFFFF, clNone, clNone, strip(0xF2F1F0, 0xC9C2BD, 0x433C37, 0x5C534C),
     strip(0xF2F1F0, 0xC9C2BD, 0x433C37, 0x5C534C), 0xF2F1F0, 0xC9C2BD, std::nullopt, &office},
    {tsWindowsXP, 0xFFFFFF, clNone, std::nullopt, strip(0xFFFFFF, clBtnFace, 0, 0x808080),
     strip(0xFFFFFF, clBtnFace, 0, 0x808080), 0xFFFFFF, clBtnFace, std::nullopt, &windowsXP},
    {tsWhidbey, 0xF5F9FA, 0xF5F9FA, clNone, strip(0xEBEEEF, 0x7E9898, 0xFFFFFF, 0x962D00),
     strip(0xEBEEEF, 0x7E9898, 0xFFFFFF, 0x962D00), 0xFFFFFF, 0xDFEDF0, std::nullopt, &office},
    {tsOffice2007Silver, 0xF8F4F1, 0xF0E8E3, clNone, strip(0xF8F7F6, 0xE8E0DB, 0x8B4215, 0x74706F),
     strip(0xF8F7F6, 0xE8E0DB, 0x8B4215, 0x74706F), 0xF9F8F8, 0xE4E2DF, std::nullopt, &office},
    {tsWindowsVista, 0xFFFFFF, 0xFFFFFF, 0x979797, strip(0xFFFDF9, 0xFFFAF0, 0, 0xFCF2DA),
     strip(0xFFFAF0, 0xFFFDF9, 0, 0xFCF2DA), 0xFFFDF9, 0xFFFAF0, std::nullopt, &vista},
    {tsWindows7, 0xFFFFFF, 0xFFFFFF, 0x979797, strip(0xFDFBFA, 0xFDF3EB, 0, 0xFBD6B8),
     strip(0xFDFBFA, 0xFDF3EB, 0, 0xFBD6B8), 0xFDFBFA, 0xFDF3EB, std::nullopt, &windows7},
    {tsTerminal, 0xFFFFFF, 0xFFFFFF, 0x808080, strip(clBtnFace, clBtnFace, 0, clNone),
     strip(clBtnFace, clBtnFace, 0, clNone), clBtnFace, clBtnFace, std::nullopt, &terminal},
    {tsOffice2010Blue, 0xFFFFFF, 0xF1EFED, 0xEDEDEC, strip(0xFDF6EF, 0xF0DAC7, 0x5B391E, 0xC7B29F),
     strip(0xFDF6EF, 0xF0DAC7, 0x5B391E, 0xC7B29F), 0xFDF6EF, 0xF0DAC7, 0xC7B29F, &office2010},
    {tsOffice2010Silver, 0xFFFFFF, 0xF1EFED, 0xEDEDEC, strip(0xFFFFFF, 0xEDE5E0, 0x5B391E, 0xD2CDC8),
     strip(0xFFFFFF, 0xEDE5E0, 0x5B391E, 0xD2CDC8), 0xFFFFFF, 0xEDE5E0, 0xD2CDC8, &office2010},
    {tsOffice2010Black, 0xFFFFFF, 0xF1EFED, 0xEDEDEC, strip(0xBFBFBF, 0x919191, 0xD7D7D6, 0x6D6D6D),
     strip(0xBFBFBF, 0x919191, 0xD7D7D6, 0x6D6D6D), 0xBFBFBF, 0x919191, 0xD7D7D6, &office2010},
};

// These rows carry no style member. Their position is the key, so they must stay in the order of
// TSelectionColorStyle, starting at scOffice2007.
const TSelectionStyleColors selectionRows[] = {
    {0xD7FFFD, 0x58D4FC, 0xC3D9DF, 0x8DD7D3, 0xCAF8FF, 0xF4FEFF, 0xB3F1FC, 0x58D4FC},
    {0xFDF8F1, 0xFCEFD5, 0xFCEDCB, 0xFDDE99, 0xFDF5E7, 0xFDFBF6, clNone, clNone},
    {0xFCEBDC, 0xFCDBC1, 0xE0C5AE, 0xCEA27D, 0xFDEADB, 0xFDF4EB, clNone, clNone},
};

constexpr TItemStyleColors itemOffice2003{0xEBFDFF, 0xACECFF, 0x59DAFF, 0xA4E9FF, 0xAAD9FF, 0x6EBBFF, 0x42AEFE,
                                          0x7AE1FE, 0x42AEFE, clNone,   clNone,   clNone,   0};
// Differs from itemOffice2003 in three values, the top border, bottom border and edge colours,
// which are clNone there.
constexpr TItemStyleColors itemOffice2007{0xEBFDFF, 0xACECFF, 0x59DAFF, 0xA4E9FF, 0xAAD9FF, 0x6EBBFF, 0x42AEFE,
                                          0x7AE1FE, 0x42AEFE, 0xF4FEFF, 0xCAF8FF, 0xC3D9DF, 0};
constexpr TItemStyleColors itemClassic{0xD2BDB6, 0xD2BDB6, clNone, clNone, 0xB59285, 0xB59285, clNone,
                                       clNone,   0x808080, clNone, clNone, clNone,   0};
constexpr TItemStyleColors itemXP{0xEFD3C6, 0xEFD3C6, clNone, clNone, clHighlight, clNone,         clNone,
                                  clNone,   clHighlight, clNone, clNone, clNone,   clHighlightText};
constexpr TItemStyleColors itemVista{0xFFFDF9, 0xFFFAF0, clNone,   clNone,   0xFEF9F0, 0xFDF0D7, clNone,
                                     clNone,   0xFEDF9A, 0xFDFBF6, 0xFDF5E7, 0xFCEDCB, 0};
constexpr TItemStyleColors itemWindows7{0xFDFBFA, 0xFDF3EB, clNone,   clNone,   0xFCEBDC, 0xFCDBC1, clNone,
                                        clNone,   0xCEA27D, 0xFDF4EB, 0xFDEADB, 0xE0C5AE, 0};
constexpr TItemStyleColors itemTerminal{0xC0C0C0, 0xC0C0C0, clNone, clNone, clHighlight, clNone,         clNone,
                                        clNone,   0x808080, clNone, clNone, clNone,   clHighlightText};
constexpr TItemStyleColors itemOffice2010{0xD9F9FD, 0x8AE3FD, 0x8AE3FD, 0xD9F9FD, 0x7BEEFF, 0x6CD0FF, 0x6CD0FF,
                                          0x7BEEFF, 0x308AC2, clNone,   clNone,   clNone,   0};

// Writes a look's values with its change notification held back, so that an
// open pop-up shows them only at its next opening.
template <class Look>
class SilentLook {
public:
    // Setting OnChange to nullptr is needed after the move, since a moved-from function object is
    // not guaranteed to be empty and might still be called.
    explicit SilentLook(Look& L) : look_(L), saved_(std::move(L.OnChange)) { look_.OnChange = nullptr; }
    // Restoring in the destructor puts the handler back on every way out of the scope, an
    // exception included.
    ~SilentLook() { look_.OnChange = std::move(saved_); }
    SilentLook(const SilentLook&) = delete;
    SilentLook& operator=(const SilentLook&) = delete;

private:
    // Held by reference, so the look must outlive the guard.
    Look& look_;
    decltype(Look::OnChange) saved_;
};

// Works for the header and the footer look alike, as it needs just the three colour setters and a
// Font. The font's handler is held back until the function returns, which covers the one font
// change made here.
template <class Strip>
void applyStrip(Strip& Target, const TStripStyleColors& C)
{
    Target.SetColor(C.Color);
    Target.SetColorTo(C.ColorTo);
    Target.SetBorderColor(C.BorderColor);
    SilentLook<TFont> font(*Target.Font());
    Target.Font()->SetColor(C.FontColor);
}

// Writes the plain colours from the row and the state colours from the set the row points to. The
// look's notification stays off for the whole run of setters.
void applyButton(TExButtonAppearance& B, const TDropDownStyleColors& Row)
{
    SilentLook<TExButtonAppearance> silent(B);
    const TButtonStateColors& s = *Row.Buttons;
    B.SetColor(Row.ButtonColor);
    B.SetColorTo(Row.ButtonColorTo);
    // The set's border comes first and the row's second, so the row would win if both were given.
    // In the present table exactly one of them is set: for tsOffice2010Blue the set has none and
    // the row gives 0xC7B29F, while for tsWindowsVista the set gives 0xFCF2DA and the row has
    // none.
    if (s.BorderColor)
        B.SetBorderColor(*s.BorderColor);
    if (Row.ButtonBorderColor)
        B.SetBorderColor(*Row.ButtonBorderColor);
    B.SetColorHot(s.ColorHot);
    B.SetColorHotTo(s.ColorHotTo);
    B.SetBorderColorHot(s.BorderColorHot);
    B.SetColorDown(s.ColorDown);
    B.SetColorDownTo(s.ColorDownTo);
    B.SetBorderColorDown(s.BorderColorDown);
    B.SetColorDisabled(s.ColorDisabled);
    B.SetColorDisabledTo(s.ColorDisabledTo);
    B.SetCheckedColors(s.ColorChecked, s.ColorCheckedTo, s.BorderColorChecked);
}

} // namespace

// The result points into a static table, so callers may keep it and must not free it. A style
// without a row, such as tsCustom, gives nullptr.
const TDropDownStyleColors* DropDownStyleColors(TExStyle Style)
{
    for (const TDropDownStyleColors& row : styleRows)
        if (row.Style == Style)
            return &row;
    return nullptr;
}

const TSelectionStyleColors* SelectionStyleColors(TSelectionColorStyle Style)
{
    // Turns the enumerator into a row number. scCustom gives -1 and so nullptr, scOffice2007 gives
    // 0 and scWindows7 gives 2, the last row. The upper test also turns away an enumerator added
    // without a row.
    const int index = int(Style) - int(scOffice2007);
    return index >= 0 && index < int(std::size(selectionRows)) ? &selectionRows[index] : nullptr;
}

const TItemStyleColors* ItemStyleColors(TExStyle Style)
{
    // Several styles share one set, so changing a set changes all the styles listed above its
    // return. There is no default label, which lets a compiler that checks switches over enums
    // point out a style that was added but not handled.
    switch (Style) {
    case tsOffice2003Blue:
    case tsOffice2003Silver:
    case tsOffice2003Olive:
    case tsWhidbey:
        return &itemOffice2003;
    case tsOffice2007Luna:
    case tsOffice2007Obsidian:
    case tsOffice2007Silver:
        return &itemOffice2007;
    case tsOffice2003Classic:
        return &itemClassic;
    case tsWindowsXP:
        return &itemXP;
    case tsWindowsVista:
        return &itemVista;
    case tsWindows7:
        return &itemWindows7;
    case tsTerminal:
        return &itemTerminal;
    case tsOffice2010Blue:
    case tsOffice2010Silver:
    case tsOffice2010Black:
        return &itemOffice2010;
    case tsCustom:
        break;
    }
    return nullptr;
}

// --- the drop-down's style operations -------------------------------------------------------

void TExCustomDropDown::SetComponentStyle(TExStyle AStyle)
{
    // The style is stored before the lookup, so tsCustom is remembered too, although it returns
    // just below with all colours kept.
    d->exStyle = AStyle;
    const TDropDownStyleColors* row = DropDownStyleColors(AStyle);
    if (!row)
        return;
    d->dropDownColor = row->DropDownColor;
    d->dropDownColorTo = row->DropDownColorTo;
    // Without a value in the row the border keeps the colour of the previous style or setting, so
    // the result can depend on what was applied before.
    if (row->DropDownBorderColor)
        d->dropDownBorderColor = *row->DropDownBorderColor;
    applyStrip(*d->dropDownHeader, row->Header);
    applyStrip(*d->dropDownFooter, row->Footer);
    applyButton(*d->buttonAppearance, *row);
}

// The button takes its plain, hot and down fill from the background, hover and selected tones. Its
// border and the drop-down's border both follow the background tone. Without a button the tones
// are still stored and the drop-down's border still set.
void TExCustomDropDown::SetColorTones(const TColorTones& ATones)
{
    d->tones = ATones;
    if (d->button) {
        d->button->ButtonColor = ATones.Background.BrushColor;
        d->button->ButtonColorHot = ATones.Hover.BrushColor;
        d->button->ButtonColorDown = ATones.Selected.BrushColor;
        d->button->ButtonBorderColor = ATones.Background.BorderColor;
    }
    SetBorderColor(ATones.Background.BorderColor);
}

void TExCustomDropDown::SetSelectionColorStyle(TSelectionColorStyle Value)
{
    d->selectionColorStyle = Value;
    // scCustom has no row, so the pair set earlier stays in force.
    if (const TSelectionStyleColors* c = SelectionStyleColors(Value)) {
        d->selectionColor = c->SelectionColor;
        d->selectionColorTo = c->SelectionColorTo;
    }
}

void TExCustomDropDown::DrawSelectionBackground(TCanvas* ACanvas, const TRect& R, quint8 Part, TColor CornerColor)
{
    // The row decides between a flat fill and the full selection box. The gradient pair is read
    // from the drop-down and not from the row, so a pair changed after the style was chosen is
    // what gets painted.
    const TSelectionStyleColors* c = SelectionStyleColors(d->selectionColorStyle);
    if (!ACanvas)
        return;
    if (!c) {
        // Without a row the second gradient colour is not used. The canvas keeps this brush and
        // pen colour afterwards.
        ACanvas->Brush()->SetColor(d->selectionColor);
        ACanvas->Pen()->SetColor(d->selectionColor);
        ACanvas->FillRect(R);
        return;
    }
    // The six row colours are passed in the reverse of their order in TSelectionStyleColors, from
    // LowerStart back to CornerBlend. Check both orders when changing either, since swapped
    // colours compile without complaint.
    DrawSelectionBox(ACanvas, d->selectionColor, d->selectionColorTo, c->LowerStart, c->LowerEnd, c->InnerTop,
                     c->InnerBottom, c->Outer, c->CornerBlend, CornerColor, R, Part);
}

// Writes a complete item look, so nothing of an earlier style remains in the values set here. A
// null appearance or tsCustom changes nothing.
void TExCustomDropDown::ApplyItemAppearanceStyle(TItemAppearance* Appearance, TExStyle AStyle) const
{
    const TItemStyleColors* c = ItemStyleColors(AStyle);
    if (!Appearance || !c)
        return;
    TItemAppearance& a = *Appearance;
    // The hot and selected borders and the hot text colour have no entry in the row and get the
    // same value for each style. The selected text colour is set here as well but replaced at the
    // end by the row's, which is clHighlightText for tsWindowsXP and tsTerminal.
    a.SetBorderColorHot(clNone);
    a.SetBorderColorSelected(clNone);
    a.SetColorSelectedText(0);
    a.SetColorHotText(0);
    a.SetColorHot(c->ColorHot);
    a.SetColorHotTo(c->ColorHotTo);
    a.SetColorMirrorHot(c->ColorMirrorHot);
    a.SetColorMirrorHotTo(c->ColorMirrorHotTo);
    a.SetColorSelected(c->ColorSelected);
    a.SetColorSelectedTo(c->ColorSelectedTo);
    a.SetColorMirrorSelected(c->ColorMirrorSelected);
    a.SetColorMirrorSelectedTo(c->ColorMirrorSelectedTo);
    a.SetBorderColor(c->BorderColor);
    a.SetBorderColorTop(c->BorderColorTop);
    a.SetBorderColorBottom(c->BorderColorBottom);
    a.SetEdgeColor(c->EdgeColor);
    a.SetColorSelectedText(c->ColorSelectedText);
}
