/*
 * Checks the colours a drop-down takes from component styles, selection colour styles, colour
 * tones and item appearance styles, and at some points the pixels painted with them. The style
 * tests are mainly table driven: a row names a style and the values expected, the style is
 * applied, and the getters are compared with the row's columns. Marks planted before a style is
 * applied tell a colour the style wrote from one it left alone. Pixel checks either draw into an
 * image through a canvas or open the popup and grab its header, which needs the pending events
 * processed first.
 */
#include "grid/dropdown/base/DropDownStyles.h"

#include "grid/dropdown/base/ExCustomDropDown.h"
#include "grid/dropdown/items/ItemSelector.h"
#include "grid/engine/ExGrid.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/Font.h"
#include "tests/grid/dropdown/base/DropDownFixture.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace {

// Works as a mark only while no table below uses this number as a real colour; otherwise an
// untouched column would look the same as a written one.
constexpr TColor keep = 0x12345678; // "left as it was"

// Expected colours of a header or footer, in the order the rows list them. The font member is the
// colour of the strip's font.
struct Strip {
    TColor color, colorTo, font, border;
};

// Button colours that several styles can share. The normal start and end colours are missing here
// because they differ from row to row and sit in StyleRow.
struct ButtonColors {
    TColor border, hot, hotTo, borderHot, down, downTo, borderDown, disabled, disabledTo, checked, checkedTo,
        borderChecked;
};

// Shared by the Office 2003 blue, silver and olive rows, the three Office 2007 rows and Whidbey,
// so a change here alters the expectation for all seven.
constexpr ButtonColors O{clNone,   0xEBFDFF, 0xACECFF, 0x99CEDB, 0xAAD9FF, 0x6EBBFF,
                         0x42AEFE, 0xF2F2F2, 0xB6B6B6, 0x76AFF1, 0x4190F3, 0x45667B};
constexpr ButtonColors Classic{clNone,   0xD2BDB6, 0xD2BDB6, 0x808080, 0xB59285, 0xB59285,
                               0x808080, 0xD8D5D4, 0xD8D5D4, 0xD8D5D4, 0xD8D5D4, 0x808080};
// The cl entries are expected back as the symbolic constants themselves, not as the screen colours
// they resolve to.
constexpr ButtonColors XP{clNone,      0xEFD3C6, 0xEFD3C6, clHighlight, clInactiveCaption, clInactiveCaption,
                          clHighlight, 0xB6B6B6, 0xB6B6B6, 0xB9D8DC,    0xB9D8DC,          0};
constexpr ButtonColors Vista{0xFCF2DA, 0xFEF9F0, 0xFFFAF0, 0xFCF2DA, 0xFEF9F0, 0xFDF0D7,
                             0xFEDF9A, 0xFFFFFF, 0xFFFFFF, 0xFEF9F0, 0xFDF0D7, 0xFEDF9A};
constexpr ButtonColors Win7{0xFBD6B8, 0xFDFBFA, 0xFDF3EB, 0xFBD6B8, 0xFCEBDC, 0xFCDBC1,
                            0xCEA27D, 0xFFFFFF, 0xFFFFFF, 0xFEF9F0, 0xFCDBC1, 0xCEA27D};
constexpr ButtonColors Terminal{clNone,   0xC0C0C0,  0xC0C0C0,  0x808080,  clHighlight, clHighlight,
                                0x808080, clBtnFace, clBtnFace, clBtnFace, clBtnFace,   clHighlight};
// The border is keep because each row using this set names its own border in buttonBorder, which
// the test prefers over this column.
constexpr ButtonColors O2010{keep,     0x8AE3FD, clNone,   0x58CAF1, 0x6CD0FF, clNone,
                             0x308AC2, 0xF2F2F2, 0xB6B6B6, 0x45E1FE, clNone,   0x4FA0CE};

// The mark keep has two meanings in a row. In ddBorder it means the planted colour must survive
// the style; in buttonBorder it means the expected border is taken from the shared set instead.
struct StyleRow {
    TExStyle style;
    TColor dd, ddTo, ddBorder;
    Strip header, footer;
    TColor button, buttonTo, buttonBorder;
    const ButtonColors* set;
};

// A style without a row here is not covered by the column test; tsCustom has a test of its own
// because it writes nothing. For tsOffice2003Blue the planted popup border must survive, while
// tsOffice2003Olive must overwrite it with clNone. Header and footer are listed separately because
// they can differ: under Vista the header runs from 0xFFFDF9 to 0xFFFAF0 and the footer the other
// way round.
const StyleRow rows[] = {
    {tsOffice2003Blue, 0xFFFFFF, clNone, keep, {0xFCE1CB, 0xE0A57D, 0, 0}, {0xFCE1CB, 0xE0A57D, 0, 0x962D00},
     0xFCE1CB, 0xE0A57D, keep, &O},
    {tsOffice2003Silver, 0xFFFFFF, clNone, keep, {0xECE2E1, 0xB39698, 0, 0x947C7C},
     {0xECE2E1, 0xB39698, 0, 0x947C7C}, 0xECE2E1, 0xB39698, keep, &O},
    {tsOffice2003Olive, 0xFFFFFF, clNone, clNone, {0xCFF0EA, 0x8CC0B1, 0, 0x588060},
     {0xCFF0EA, 0x8CC0B1, 0, 0x588060}, 0xCFF0EA, 0x8CC0B1, keep, &O},
    {tsOffice2003Classic, 0xF2F2F2, 0xF2F2F2, clNone, {0x808080, 0x808080, 0xFFFFFF, 0x808080},
     {0x808080, 0x808080, 0xFFFFFF, 0x808080}, 0xFFFFFF, 0xC9D1D5, keep, &Classic},
    {tsOffice2007Luna, 0xF3E5DA, 0xF0DED0, clNone, {0xFFEFE3, 0xFFD2AF, 0x723708, 0xFFD2AF},
     {0xFFEFE3, 0xFFD2AF, 0x723708, 0xFFD2AF}, 0xFFEFE3, 0xFFDDC4, keep, &O},
    {tsOffice2007Obsidian, 0xFFFFFF, clNone, clNone, {0xF2F1F0, 0xC9C2BD, 0x433C37, 0x5C534C},
     {0xF2F1F0, 0xC9C2BD, 0x433C37, 0x5C534C}, 0xF2F1F0, 0xC9C2BD, keep, &O},
    {tsWindowsXP, 0xFFFFFF, clNone, keep, {0xFFFFFF, clBtnFace, 0, 0x808080}, {0xFFFFFF, clBtnFace, 0, 0x808080},
     0xFFFFFF, clBtnFace, keep, &XP},
    {tsWhidbey, 0xF5F9FA, 0xF5F9FA, clNone, {0xEBEEEF, 0x7E9898, 0xFFFFFF, 0x962D00},
     {0xEBEEEF, 0x7E9898, 0xFFFFFF, 0x962D00}, 0xFFFFFF, 0xDFEDF0, keep, &O},
    {tsOffice2007Silver, 0xF8F4F1, 0xF0E8E3, clNone, {0xF8F7F6, 0xE8E0DB, 0x8B4215, 0x74706F},
     {0xF8F7F6, 0xE8E0DB, 0x8B4215, 0x74706F}, 0xF9F8F8, 0xE4E2DF, keep, &O},
    {tsWindowsVista, 0xFFFFFF, 0xFFFFFF, 0x979797, {0xFFFDF9, 0xFFFAF0, 0, 0xFCF2DA},
     {0xFFFAF0, 0xFFFDF9, 0, 0xFCF2DA}, 0xFFFDF9, 0xFFFAF0, keep, &Vista},
    {tsWindows7, 0xFFFFFF, 0xFFFFFF, 0x979797, {0xFDFBFA, 0xFDF3EB, 0, 0xFBD6B8}, {0xFDFBFA, 0xFDF3EB, 0, 0xFBD6B8},
     0xFDFBFA, 0xFDF3EB, keep, &Win7},
    {tsTerminal, 0xFFFFFF, 0xFFFFFF, 0x808080, {clBtnFace, clBtnFace, 0, clNone}, {clBtnFace, clBtnFace, 0, clNone},
     clBtnFace, clBtnFace, keep, &Terminal},
    {tsOffice2010Blue, 0xFFFFFF, 0xF1EFED, 0xEDEDEC, {0xFDF6EF, 0xF0DAC7, 0x5B391E, 0xC7B29F},
     {0xFDF6EF, 0xF0DAC7, 0x5B391E, 0xC7B29F}, 0xFDF6EF, 0xF0DAC7, 0xC7B29F, &O2010},
    {tsOffice2010Silver, 0xFFFFFF, 0xF1EFED, 0xEDEDEC, {0xFFFFFF, 0xEDE5E0, 0x5B391E, 0xD2CDC8},
     {0xFFFFFF, 0xEDE5E0, 0x5B391E, 0xD2CDC8}, 0xFFFFFF, 0xEDE5E0, 0xD2CDC8, &O2010},
    {tsOffice2010Black, 0xFFFFFF, 0xF1EFED, 0xEDEDEC, {0xBFBFBF, 0x919191, 0xD7D7D6, 0x6D6D6D},
     {0xBFBFBF, 0x919191, 0xD7D7D6, 0x6D6D6D}, 0xBFBFBF, 0x919191, 0xD7D7D6, &O2010},
};

// A template, so header and footer can be passed without naming their type. The checks are not
// fatal, so one run reports each wrong colour of the strip together with the style it belongs to.
template <class Look>
void expectStrip(const Look& L, const Strip& S, const char* what, TExStyle style)
{
    EXPECT_EQ(L.Color(), S.color) << what << " " << style;
    EXPECT_EQ(L.ColorTo(), S.colorTo) << what << " " << style;
    EXPECT_EQ(L.Font()->Color(), S.font) << what << " " << style;
    EXPECT_EQ(L.BorderColor(), S.border) << what << " " << style;
}

TEST(DropDownStyles, EveryStyleWritesItsColumns)
{
    for (const StyleRow& row : rows) {
        // A new drop-down for each row, so a colour left behind by the previous style cannot pass
        // for one written by this style.
        TExCustomDropDown dd;
        // Marks for the columns a style leaves alone.
        dd.SetDropDownBorderColor(keep);
        // No row expects this mark back: the button border resolves to the row's own value or to
        // the border of its set, so a style that forgets to write it fails.
        dd.ButtonAppearance()->SetBorderColor(keep);
        int notified = 0;
        // Hooked up after the mark is written, so the count covers only what SetComponentStyle
        // does.
        dd.ButtonAppearance()->OnChange = [&](TObject*) { ++notified; };
        dd.SetComponentStyle(row.style);
        EXPECT_EQ(dd.GetComponentStyle(), row.style);
        EXPECT_EQ(dd.DropDownColor(), row.dd) << row.style;
        EXPECT_EQ(dd.DropDownColorTo(), row.ddTo) << row.style;
        EXPECT_EQ(dd.DropDownBorderColor(), row.ddBorder) << row.style;
        expectStrip(*dd.DropDownHeader(), row.header, "header", row.style);
        expectStrip(*dd.DropDownFooter(), row.footer, "footer", row.style);
        const TExButtonAppearance& b = *dd.ButtonAppearance();
        const ButtonColors& s = *row.set;
        EXPECT_EQ(b.Color(), row.button) << row.style;
        EXPECT_EQ(b.ColorTo(), row.buttonTo) << row.style;
        // For tsWindows7 buttonBorder is keep, so 0xFBD6B8 from the Win7 set is expected; for
        // tsOffice2010Blue the row's own 0xC7B29F wins.
        EXPECT_EQ(b.BorderColor(), row.buttonBorder != keep ? row.buttonBorder : s.border) << row.style;
        // This array and the next pair up by position, so a reordering in one has to be repeated
        // in the other. The index printed on failure counts from zero: button column 5 is
        // BorderColorDown.
        const TColor got[] = {b.ColorHot(),      b.ColorHotTo(),      b.BorderColorHot(), b.ColorDown(),
                              b.ColorDownTo(),   b.BorderColorDown(), b.ColorDisabled(),  b.ColorDisabledTo(),
                              b.ColorChecked(),  b.ColorCheckedTo(),  b.BorderColorChecked()};
        const TColor want[] = {s.hot,      s.hotTo,      s.borderHot, s.down,    s.downTo,       s.borderDown,
                               s.disabled, s.disabledTo, s.checked,   s.checkedTo, s.borderChecked};
        for (size_t i = 0; i < std::size(want); ++i)
            EXPECT_EQ(got[i], want[i]) << row.style << " button column " << i;
        EXPECT_EQ(notified, 0) << "styles are written without notifications";
    }
}

// Windows 7 goes first so that there are known colours to preserve. One value each is sampled from
// the popup border, the header and the button, and all three come from the tsWindows7 row and the
// Win7 set above.
TEST(DropDownStyles, CustomChangesNothing)
{
    TExCustomDropDown dd;
    dd.SetComponentStyle(tsWindows7);
    dd.SetComponentStyle(tsCustom);
    EXPECT_EQ(dd.GetComponentStyle(), tsCustom);
    EXPECT_EQ(dd.DropDownBorderColor(), 0x979797u);
    EXPECT_EQ(dd.DropDownHeader()->ColorTo(), 0xFDF3EBu);
    EXPECT_EQ(dd.ButtonAppearance()->ColorDown(), 0xFCEBDCu);
}

class NewDropDown : public dropdowntest::DropDownFixture {};

// No style is set here, so the values show what a drop-down starts with; they equal the
// tsOffice2007Luna row.
TEST_F(NewDropDown, StartsInLunaAndPaintsTheHeaderInIt)
{
    EXPECT_EQ(dropDown->GetComponentStyle(), tsOffice2007Luna);
    EXPECT_EQ(dropDown->DropDownColor(), 0xF3E5DAu);
    EXPECT_EQ(dropDown->DropDownColorTo(), 0xF0DED0u);
    EXPECT_EQ(dropDown->DropDownHeader()->Color(), 0xFFEFE3u);
    EXPECT_EQ(dropDown->DropDownHeader()->ColorTo(), 0xFFD2AFu);
    EXPECT_EQ(dropDown->DropDownHeader()->Font()->Color(), 0x723708u);
    dropDown->ShowDropDown();
    // Lets the events queued by opening the popup run before its state is read and its header is
    // grabbed.
    QApplication::processEvents();
    ASSERT_TRUE(dropDown->DroppedDown());
    QWidget* header = form().Header();
    const QImage image = header->grab().toImage();
    // The gradient runs from the header colour to its end colour inside the frame.
    const auto near = [](QColor c, TColor want, int tolerance) {
        // Converted first, so that both sides are compared channel by channel in the same form.
        const QColor w = ToQColor(want);
        return std::abs(c.red() - w.red()) <= tolerance && std::abs(c.green() - w.green()) <= tolerance &&
               std::abs(c.blue() - w.blue()) <= tolerance;
    };
    bool start = false;
    bool end = false;
    // The scan leaves out the outermost pixels on all sides. The Luna frame has the same colour as
    // the gradient's end, 0xFFD2AF, so a frame pixel would satisfy the end check even if no
    // gradient were painted.
    for (int y = 1; y < image.height() - 1; ++y)
        for (int x = 1; x < image.width() - 1; ++x) {
            // One matching pixel anywhere is enough. The tolerance of 8 per channel allows for a
            // gradient that comes close to its end colours without hitting them exactly.
            start |= near(QColor(image.pixel(x, y)), 0xFFEFE3, 8);
            end |= near(QColor(image.pixel(x, y)), 0xFFD2AF, 8);
        }
    EXPECT_TRUE(start);
    EXPECT_TRUE(end);
    // The frame is a plain colour, so here the middle pixel of the last row must match exactly.
    EXPECT_TRUE(near(QColor(image.pixel(image.width() / 2, image.height() - 1)), 0xFFD2AF, 0)) << "the frame";
    dropDown->HideDropDown(true);
}

TEST(DropDownStyles, SelectionColourStyles)
{
    TExCustomDropDown dd;
    const struct {
        TSelectionColorStyle style;
        TColor color, colorTo;
    } cases[] = {{scOffice2007, 0xD7FFFD, 0x58D4FC}, {scWindowsVista, 0xFDF8F1, 0xFCEFD5},
                 {scWindows7, 0xFCEBDC, 0xFCDBC1}};
    for (const auto& c : cases) {
        dd.SetSelectionColorStyle(c.style);
        EXPECT_EQ(dd.SelectionColorStyle(), c.style);
        EXPECT_EQ(dd.SelectionColor(), c.color);
        EXPECT_EQ(dd.SelectionColorTo(), c.colorTo);
    }
    // Red belongs to none of the three styles above, so finding it after scCustom shows the
    // colours were kept and not reset to one of them.
    dd.SetSelectionColor(clRed);
    dd.SetSelectionColorStyle(scCustom);
    EXPECT_EQ(dd.SelectionColor(), clRed) << "scCustom keeps the colours";
}

// Paints only the selection background into a 40 by 20 image, so the tests can read single pixels
// without showing a window.
QImage selectionPicture(TExCustomDropDown& dd)
{
    QImage image(40, 20, QImage::Format_RGB32);
    // A new QImage has undefined content; without the fill, pixels the drawing leaves out would
    // hold random values.
    image.fill(Qt::white);
    TCanvas canvas(&image);
    dd.DrawSelectionBackground(&canvas, TRect{0, 0, 40, 20}, 0, clWhite);
    // Ends the drawing before the image is returned and its pixels are read.
    canvas.Release();
    return image;
}

TEST(DropDownStyles, SelectionBackgroundPixels)
{
    TExCustomDropDown dd;
    // scCustom comes before the colour, so what is painted is the colour set by hand. Two opposite
    // corners and a point in the middle must all have it, which rules out a frame or a shade in
    // this mode.
    dd.SetSelectionColorStyle(scCustom);
    dd.SetSelectionColor(0x3366CC);
    const QImage flat = selectionPicture(dd);
    for (const QPoint p : {QPoint(0, 0), QPoint(39, 19), QPoint(20, 10)})
        EXPECT_EQ(QColor(flat.pixel(p)), ToQColor(0x3366CC)) << p.x() << "," << p.y();

    dd.SetSelectionColorStyle(scOffice2007);
    const QImage office = selectionPicture(dd);
    // The lower half starts in its own colour, not where the upper half ended.
    bool foundLowerStart = false;
    // The image is 20 high, so the halves meet around row 10. The band from 8 to 12 leaves the
    // exact row open, but the colour itself must match without tolerance.
    for (int y = 8; y <= 12; ++y)
        foundLowerStart |= QColor(office.pixel(20, y)) == ToQColor(0x58D4FC);
    EXPECT_TRUE(foundLowerStart);
    // Row 17 lies below the searched band. Finding the start colour there would mean a lower half
    // filled flat instead of shaded.
    EXPECT_NE(QColor(office.pixel(20, 17)), ToQColor(0x58D4FC)) << "it runs on towards 0xB3F1FC";

    dd.SetSelectionColorStyle(scWindows7);
    const QImage seven = selectionPicture(dd);
    // One gradient: each channel moves one way from top to bottom.
    int previousRed = 256;
    // Rows 0 to 2 and 17 to 19 are skipped because the edge lines have colours of their own, as
    // the check on row 0 shows. The starting value of 256 is above any channel value, so the first
    // comparison always holds.
    for (int y = 3; y < 17; ++y) {
        const int red = QColor(seven.pixel(20, y)).red();
        EXPECT_LE(red, previousRed) << y;
        previousRed = red;
    }
    EXPECT_EQ(QColor(seven.pixel(20, 0)), ToQColor(0xCEA27D)) << "outer line";
}

// Each tone gets a different number, so a mix-up between them would show. The first Background
// value becomes the button colour and the second becomes the border of both the button and the
// drop-down; the first values of Hover and Selected become the hot and down colours.
TEST(DropDownStyles, ColorTonesSetTheButtonAndBorder)
{
    TExCustomDropDown dd;
    TColorTones tones;
    tones.Background = {0x111111, 0x222222, 0};
    tones.Hover = {0x333333, 0, 0};
    tones.Selected = {0x444444, 0, 0};
    dd.SetColorTones(tones);
    EXPECT_EQ(dd.Button()->ButtonColor, 0x111111u);
    EXPECT_EQ(dd.Button()->ButtonColorHot, 0x333333u);
    EXPECT_EQ(dd.Button()->ButtonColorDown, 0x444444u);
    EXPECT_EQ(dd.Button()->ButtonBorderColor, 0x222222u);
    EXPECT_EQ(dd.BorderColor(), 0x222222u);
}

TEST(DropDownStyles, ItemAppearanceByStyle)
{
    TExCustomDropDown dd;
    const struct {
        TExStyle style;
        TColor hot, selectedTo, mirrorSelected, border, top, edge, selectedText;
    } cases[] = {
        {tsOffice2003Blue, 0xEBFDFF, 0x6EBBFF, 0x42AEFE, 0x42AEFE, clNone, clNone, 0},
        {tsOffice2007Luna, 0xEBFDFF, 0x6EBBFF, 0x42AEFE, 0x42AEFE, 0xF4FEFF, 0xC3D9DF, 0},
        {tsOffice2003Classic, 0xD2BDB6, 0xB59285, clNone, 0x808080, clNone, clNone, 0},
        {tsWindowsXP, 0xEFD3C6, clNone, clNone, clHighlight, clNone, clNone, clHighlightText},
        {tsWindowsVista, 0xFFFDF9, 0xFDF0D7, clNone, 0xFEDF9A, 0xFDFBF6, 0xFCEDCB, 0},
        {tsWindows7, 0xFDFBFA, 0xFCDBC1, clNone, 0xCEA27D, 0xFDF4EB, 0xE0C5AE, 0},
        {tsTerminal, 0xC0C0C0, clNone, clNone, 0x808080, clNone, clNone, clHighlightText},
        {tsOffice2010Black, 0xD9F9FD, 0x6CD0FF, 0x6CD0FF, 0x308AC2, clNone, clNone, 0},
    };
    for (const auto& c : cases) {
        TItemAppearance look;
        // These two are planted because each listed style has to reset them, to clNone and to 0.
        // Without them a style that skipped the two columns could go unnoticed.
        look.SetBorderColorHot(clRed);
        look.SetColorHotText(clBlue);
        dd.ApplyItemAppearanceStyle(&look, c.style);
        EXPECT_EQ(look.ColorHot(), c.hot) << c.style;
        EXPECT_EQ(look.ColorSelectedTo(), c.selectedTo) << c.style;
        EXPECT_EQ(look.ColorMirrorSelected(), c.mirrorSelected) << c.style;
        EXPECT_EQ(look.BorderColor(), c.border) << c.style;
        EXPECT_EQ(look.BorderColorTop(), c.top) << c.style;
        EXPECT_EQ(look.EdgeColor(), c.edge) << c.style;
        EXPECT_EQ(look.ColorSelectedText(), c.selectedText) << c.style;
        EXPECT_EQ(look.BorderColorHot(), clNone) << c.style;
        EXPECT_EQ(look.ColorHotText(), 0u) << c.style;
    }
    // With tsCustom the planted red survives, and 0xD7FFFD is the hot colour a new TItemAppearance
    // starts with, since nothing has set it here.
    TItemAppearance custom;
    custom.SetBorderColorHot(clRed);
    dd.ApplyItemAppearanceStyle(&custom, tsCustom);
    EXPECT_EQ(custom.BorderColorHot(), clRed) << "tsCustom changes nothing";
    EXPECT_EQ(custom.ColorHot(), 0xD7FFFDu);
    // A null appearance has to be accepted without effect; the test fails here only by crashing.
    dd.ApplyItemAppearanceStyle(nullptr, tsWindows7);
}

// The style and the tones are set on the grid alone, so the values read from dd can only have come
// through its registration as an editor.
TEST(DropDownStyles, GridPassesItsStyleAndTonesToARegisteredEditor)
{
    TExStringGrid grid;
    grid.Loaded();
    TExCustomDropDown dd;
    grid.AddDropDownEditor(&dd, &dd);
    grid.SetComponentStyle(tsWindowsVista);
    EXPECT_EQ(dd.DropDownBorderColor(), 0x979797u);
    // 0xFFFAF0 is the footer's start colour under Vista while the header starts at 0xFFFDF9, so
    // this also catches the two strips being swapped.
    EXPECT_EQ(dd.DropDownFooter()->Color(), 0xFFFAF0u);
    TColorTones tones;
    tones.Background = {0xABCDEF, 0x123456, 0};
    tones.Hover = {0x654321, 0, 0};
    grid.SetColorTones(tones);
    EXPECT_EQ(dd.Button()->ButtonColor, 0xABCDEFu);
    EXPECT_EQ(dd.Button()->ButtonColorHot, 0x654321u);
    EXPECT_EQ(dd.BorderColor(), 0x123456u);
    // dd is declared after the grid and so destroyed before it. Removing it here keeps the grid
    // from being left with a destroyed editor.
    grid.RemoveDropDownEditor(&dd, &dd);
}

} // namespace

#include "platform/ui/window/ModalSeams.h"

namespace {

// A drop-down showing an item selector, as the pickers do.
class SelectorDropDown : public TExCustomDropDown {
public:
    explicit SelectorDropDown(QWidget* parent) : TExCustomDropDown(parent)
    {
        selector = new TExCustomItemSelector();
        selector->SetSelectorType(stColor);
        const std::pair<const char*, TColor> colours[] = {{"Red", clRed}, {"<b>Green</b>", clGreen}, {"Blue", clBlue}};
        for (const auto& [caption, colour] : colours) {
            TSelectorItem* item = selector->Items()->Add();
            item->SetCaption(QString::fromUtf8(caption));
            item->SetColor(colour);
        }
        // The order matters: the panel is updated once the items are in, its size is read after
        // that, and SetControl receives a control that already has its final size.
        selector->UpdateSelectorPanel();
        const TSize size = selector->GetPanelSize();
        selector->resize(size.cx, size.cy);
        SetControl(selector);
    }
    TExCustomItemSelector* selector = nullptr;
};

class StyledPopup : public dropdowntest::DropDownFixture {};

TEST_F(StyledPopup, ScreenshotsOfThreeStyles)
{
    // The window is the parent and deletes the picker, so the test does not.
    auto* picker = new SelectorDropDown(&window);
    picker->move(300, 50);
    picker->show();
    picker->DropDownHeader()->SetCaption(QStringLiteral("Pick a <b>colour</b>"));
    picker->DropDownFooter()->SetCaption(QStringLiteral("Footer"));
    const struct {
        TExStyle style;
        const char* name;
    } styles[] = {{tsOffice2007Luna, "dropdown_style_luna"},
                  {tsWindows7, "dropdown_style_windows7"},
                  {tsOffice2010Black, "dropdown_style_office2010black"}};
    for (const auto& s : styles) {
        picker->SetComponentStyle(s.style);
        // The selector's items have a look of their own and take the style through a separate
        // call. Both calls come before the popup opens, so it is first shown in the new style.
        picker->ApplyItemAppearanceStyle(picker->selector->ItemAppearance(), s.style);
        picker->ShowDropDown();
        QApplication::processEvents();
        ASSERT_TRUE(picker->DroppedDown()) << s.name;
        // Selecting item 1 and making item 0 hot leaves item 2 plain, so one picture shows all
        // three states.
        picker->selector->SetItemIndex(1);
        picker->selector->ItemSelectorPanel()->SetItemHot(0);
        QApplication::processEvents();
        TDropDownForm& popup = *picker->DropDownForm();
        const QImage header = popup.Header()->grab().toImage();
        // Compared with the header's own border colour instead of a constant, so the same check
        // serves each style. The middle of the last row lies on the frame.
        EXPECT_EQ(QColor(header.pixel(header.width() / 2, header.height() - 1)),
                  ToQColor(picker->DropDownHeader()->BorderColor()))
            << s.name;
        // The picture is only saved; nothing in this test compares it.
        platform::SaveScreenshot(popup, QString::fromUtf8(s.name));
        // Closed inside the loop, so the next style starts from a closed drop-down.
        picker->HideDropDown(true);
        QApplication::processEvents();
    }
}

} // namespace
