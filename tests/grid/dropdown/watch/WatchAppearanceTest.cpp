/*
 * Pins down the numbers behind a watch's look: its defaults, how it is reset, copied and reported,
 * and what the named styles and colour sets write into it. The appearance object is tested alone
 * first, with a counter hooked to OnChange after the preparation, so that only the step under test
 * is counted. The style and colour set tables then go mostly through a TExWatch, because selecting
 * a style also writes switches that belong to the watch itself. Colours carry red in the low byte,
 * so 0x0000FF is red.
 */
#include "grid/dropdown/watch/ExWatch.h"
#include "grid/dropdown/watch/ExWatchAppearance.h"

#include "platform/picture/Bitmap.h"
#include "platform/picture/Picture.h"
#include "platform/ui/paint/Font.h"

#include <gtest/gtest.h>

namespace {

TEST(WatchAppearance, NewLookHoldsTheDefaults)
{
    const TWatchAppearance a;
    // Both numbers are 64 bits wide so that colours, enum values and plain sizes fit in one table
    // without a sign or range problem.
    struct Case {
        // Printed on failure; without it a mismatch inside the loop would not tell which value was
        // wrong.
        const char* name;
        qint64 value, expected;
    };
    const Case cases[] = {
        {"AMPMBorderColor", a.AMPMBorderColor(), 0x000000},
        {"AMPMColor", a.AMPMColor(), 0xFFFFFF},
        {"AMPMFrame", a.AMPMFrame(), apRect},
        {"BorderColor", a.BorderColor(), 0x000000},
        {"BorderWidth", a.BorderWidth(), 4},
        {"BackgroundColor", a.BackgroundColor(), 0xFFFFFF},
        {"BackgroundColorTo", a.BackgroundColorTo(), clNone},
        {"BackgroundGradient", a.BackgroundGradient(), wgVertical},
        {"CenterPointBorderColor", a.CenterPointBorderColor(), clNone},
        {"CenterPointOuterBorderColor", a.CenterPointOuterBorderColor(), clNone},
        {"CenterPointColor", a.CenterPointColor(), 0x000000},
        {"CenterPointSize", a.CenterPointSize(), 4},
        {"HourColor", a.HourColor(), 0x000000},
        {"HourMarkLength", a.HourMarkLength(), 0},
        {"HourMarkWidth", a.HourMarkWidth(), 1},
        {"HourMarkStyle", a.HourMarkStyle(), hmsLine},
        {"HourPointer", a.HourPointer(), 0x000000},
        {"HourPointerShadow", a.HourPointerShadow(), clBtnShadow},
        {"HourPointerSize", a.HourPointerSize(), 4},
        {"MinuteColor", a.MinuteColor(), 0x808080},
        {"MinutePointer", a.MinutePointer(), 0x000000},
        {"MinutePointerShadow", a.MinutePointerShadow(), clBtnShadow},
        {"MinutePointerSize", a.MinutePointerSize(), 3},
        {"MinuteMarkLength", a.MinuteMarkLength(), 0},
        {"MinuteMarkWidth", a.MinuteMarkWidth(), 1},
        {"PointerStyle", a.PointerStyle(), psLine},
        {"SecondPointer", a.SecondPointer(), 0x0000FF},
        {"SecondPointerSize", a.SecondPointerSize(), 1},
        {"Shape", a.Shape(), wsCircle},
        {"Size", a.Size(), 0},
        {"TickMarks", a.TickMarks(), tmAll},
        {"AMPMFont size", a.AMPMFont()->Size(), 10},
        {"HourFont size", a.HourFont()->Size(), 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, c.expected) << c.name;
    // Font names and the picture pointer are not numbers, so they are checked outside the table.
    EXPECT_EQ(a.AMPMFont()->Name(), "Tahoma");
    EXPECT_EQ(a.HourFont()->Name(), "Tahoma");
    EXPECT_EQ(a.Picture()->Graphic(), nullptr);
}

// Values() does not take in the fonts, so the reset has to be checked on the look and on the font
// separately.
TEST(WatchAppearance, ResetToDefaultsRestoresQuietly)
{
    TWatchAppearance a;
    // Moves the look well away from the defaults first, for example the hour pointer size from 4
    // to 2 and the shape from circle to rounded rectangle; a reset of an untouched object would
    // prove nothing.
    ApplyWatchStyle(a, wsFluorescent, 180, 180);
    a.HourFont()->SetSize(20);
    int changes = 0;
    // Hooked up only after the style and the font size are written, so the counter sees nothing
    // but the reset.
    a.OnChange = [&](TObject*) { ++changes; };
    a.ResetToDefaults();
    EXPECT_EQ(a.Values(), TWatchLook{});
    EXPECT_EQ(a.HourFont()->Size(), 8);
    EXPECT_EQ(a.HourFont()->Name(), "Tahoma");
    EXPECT_EQ(changes, 0);
}

// The source differs from a new look in its plain values, its fonts and its picture, so a part
// that Assign skipped would show up as a difference.
TEST(WatchAppearance, AssignCopiesEveryValueAndKeepsTheTargetsNotification)
{
    TWatchAppearance source;
    ApplyWatchStyle(source, wsFluorescent, 180, 180);
    source.SetSize(150);
    // The Fluorescent style leaves the pointer style at psLine, which is also the default;
    // psLineArrow makes the copy of this value visible.
    source.SetPointerStyle(psLineArrow);
    TBitmap bitmap;
    bitmap.SetSize(4, 3);
    source.Picture()->SetGraphic(&bitmap);
    int sourceChanges = 0;
    source.OnChange = [&](TObject*) { ++sourceChanges; };

    TWatchAppearance target;
    int targetChanges = 0;
    target.OnChange = [&](TObject*) { ++targetChanges; };
    target.Assign(&source);

    EXPECT_EQ(target.Values(), source.Values());
    EXPECT_TRUE(target.HourFont()->SameAs(*source.HourFont()));
    EXPECT_TRUE(target.AMPMFont()->SameAs(*source.AMPMFont()));
    // An assertion rather than an expectation, because the following lines look into the copied
    // picture.
    ASSERT_NE(target.Picture()->Graphic(), nullptr);
    EXPECT_EQ(target.Picture()->Width(), 4);
    EXPECT_NE(target.Picture()->Graphic(), source.Picture()->Graphic()) << "copied, not shared";
    // Only that a notification arrives is fixed here, not how many Assign raises.
    EXPECT_GT(targetChanges, 0) << "the target's own notification still runs";
    EXPECT_EQ(sourceChanges, 0);
    // Writes to the target after the copy; the source must still hold the 4 that Fluorescent gave
    // it.
    target.SetBorderWidth(9);
    EXPECT_EQ(source.BorderWidth(), 4) << "no value is shared";
}

// Plain writers compare with the current value before they notify, while the font writer does not
// compare.
TEST(WatchAppearance, WritersNotifyOnlyNewValues)
{
    TWatchAppearance a;
    int changes = 0;
    a.OnChange = [&](TObject*) { ++changes; };
    // 4 and tmAll are what a new look already holds, so neither call may count.
    a.SetBorderWidth(4);
    a.SetTickMarks(tmAll);
    EXPECT_EQ(changes, 0);
    // Two writes of new values give two notifications; they are not gathered into one.
    a.SetBorderWidth(5);
    a.SetTickMarks(tmNone);
    EXPECT_EQ(changes, 2);
    TFont f;
    a.SetHourFont(&f);
    EXPECT_EQ(changes, 3) << "a font writer always notifies";
}

// Copying settings is quieter than copying an appearance: Second and TimeOffset arrive without a
// notification, and the one that is counted comes from Auto. A handler that depends on the other
// two values can't rely on hearing about them separately.
TEST(WatchSettings, AssignAndNotification)
{
    TWatchSettings source;
    source.SetSecond(false);
    source.SetTimeOffset(90);
    source.SetAuto(true);
    TWatchSettings target;
    int changes = 0;
    target.OnChange = [&](TObject*) { ++changes; };
    target.Assign(&source);
    EXPECT_FALSE(target.Second());
    EXPECT_EQ(target.TimeOffset(), 90);
    EXPECT_TRUE(target.Auto());
    EXPECT_EQ(changes, 1) << "only Auto goes through its writer";
}

// --- named styles ------------------------------------------------------------

TEST(WatchStyles, SizeDependentValuesOfA180Watch)
{
    TExWatch watch;
    // The lengths and sizes below hold for these dimensions only, so the test stops here if a new
    // watch starts with others.
    ASSERT_EQ(watch.size(), QSize(180, 180));
    watch.SetStyle(wsSuperNova);
    EXPECT_EQ(watch.Appearance()->HourMarkLength(), 40);
    EXPECT_EQ(watch.Appearance()->MinuteMarkLength(), 60);
    watch.SetStyle(wsSports);
    EXPECT_EQ(watch.Appearance()->CenterPointSize(), 50);
    // SuperNova left 40 here and Sports sets no length of its own, so 0 shows that the look is
    // reset before a style writes its values.
    EXPECT_EQ(watch.Appearance()->HourMarkLength(), 0) << "each style starts from the defaults";
}

// SetStyle compares with the stored style and does nothing when they are equal. Code that wants a
// style applied again, for example after a change of single values, has to select another one in
// between.
TEST(WatchStyles, TheStoredStyleAppliesOnce)
{
    TExWatch watch;
    watch.SetStyle(wsClassic);
    // Classic sets this size to 5; the 4 still seen here is the plain default.
    EXPECT_EQ(watch.Appearance()->HourPointerSize(), 4) << "a new watch stores classic without applying it";
    watch.SetStyle(wsSports);
    // 7 is neither the default 4 nor the 50 of Sports, so the later check can tell an untouched
    // value from both a reset and a fresh application.
    watch.Appearance()->SetCenterPointSize(7);
    watch.SetStyle(wsSports);
    EXPECT_EQ(watch.Appearance()->CenterPointSize(), 7) << "selecting the stored style restores nothing";
    // Now Sports is the stored style, so Classic counts as new and is really applied.
    watch.SetStyle(wsClassic);
    EXPECT_EQ(watch.Appearance()->HourPointerSize(), 5);
    EXPECT_EQ(watch.Appearance()->CenterPointSize(), 4);
}

TEST(WatchStyles, EveryStyleSetsItsValuesAndSwitches)
{
    // One row per style: the look values that tell the styles apart, then the two switches that a
    // style sets on the watch.
    struct Case {
        TWatchStyle style;
        TPointerStyle pointer;
        TWatchShape shape;
        TTickMarks marks;
        TColor background, backgroundTo, hourPointer, secondPointer;
        int hourPointerSize, borderWidth, centerSize;
        const char* hourFont;
        bool ampm, numbers;
    };
    const Case cases[] = {
        {wsTower, psPointer, wsRect, tmHours, 0xB1F0FE, 0x5BCCE8, 0x000000, 0x002BD5, 5, 1, 6, "Century", true, false},
        {wsFluorescent, psLine, wsRoundRect, tmHours, 0x000000, 0x000000, 0xFF3E3E, 0x0000FF, 2, 4, 20,
         "MS Sans Serif", false, false},
        {wsEmerald, psPointer, wsRect, tmHours, 0x3AE800, 0x000000, 0x40FF00, 0x00FFFF, 5, 4, 16, "MS Sans Serif",
         false, false},
        {wsBlueStar, psPointer, wsRoundRect, tmAll, 0xFFD5D5, 0xA00000, 0xA00000, 0x0000FF, 5, 4, 4, "MS Sans Serif",
         true, true},
        {wsFuchsia, psLine, wsRect, tmQuartHours, 0x000000, 0x000000, 0xFFD0FF, 0xDD68DD, 2, 4, 20, "MS Sans Serif",
         false, false},
        {wsBlack, psLine, wsCircle, tmAll, 0x202020, clNone, 0xFFFFFF, 0x0000FF, 5, 4, 4, "Century Gothic", false,
         true},
        {wsBlackWhite, psPointer, wsCircle, tmQuartHours, 0xFFFFFF, clNone, 0x000000, 0x000080, 5, 8, 8,
         "Century Gothic", false, true},
        {wsGray, psLine, wsCircle, tmAll, 0xD1D1D1, 0x6C6C6C, 0x4E4E4E, 0x0000FF, 1, 4, 4, "Comic Sans MS", true, true},
        {wsSuperNova, psLine, wsCircle, tmAll, 0xFFFFFF, 0xD1D3D3, 0x000000, 0x0000FF, 4, 4, 10, "Tahoma", false,
         false},
        {wsSports, psLine, wsCircle, tmQuartHours, 0x000000, clNone, 0x0000FF, 0x188BFE, 2, 1, 50, "Times New Roman",
         false, true},
        {wsSmooth, psLine, wsCircle, tmQuartHours, 0xFFFFFF, 0xABB0B1, 0x4A4A4A, 0x4A4A4A, 2, 1, 6, "Times New Roman",
         false, true},
        {wsClassic, psLine, wsCircle, tmAll, 0xFFFFFF, clNone, 0x000000, 0x0000FF, 5, 4, 4, "Comic Sans MS", true,
         true},
    };
    for (const Case& c : cases) {
        // A fresh watch for each row, so that no value of the previous style can satisfy a check.
        TExWatch watch;
        watch.SetStyle(c.style == wsClassic ? wsTower : wsClassic);  // so that the style is new
        // Both switches are turned to the opposite of what the row expects, so a style that left
        // them alone would fail. This has to come after the preparing style above, which writes
        // them too.
        watch.SetShowAMPM(!c.ampm);
        watch.SetShowNumbers(!c.numbers);
        watch.SetStyle(c.style);
        const TWatchAppearance& a = *watch.Appearance();
        // The style prints as its enum number, which need not be its position in the table.
        EXPECT_EQ(a.PointerStyle(), c.pointer) << c.style;
        EXPECT_EQ(a.Shape(), c.shape) << c.style;
        EXPECT_EQ(a.TickMarks(), c.marks) << c.style;
        EXPECT_EQ(a.BackgroundColor(), c.background) << c.style;
        EXPECT_EQ(a.BackgroundColorTo(), c.backgroundTo) << c.style;
        EXPECT_EQ(a.HourPointer(), c.hourPointer) << c.style;
        EXPECT_EQ(a.SecondPointer(), c.secondPointer) << c.style;
        EXPECT_EQ(a.HourPointerSize(), c.hourPointerSize) << c.style;
        EXPECT_EQ(a.BorderWidth(), c.borderWidth) << c.style;
        EXPECT_EQ(a.CenterPointSize(), c.centerSize) << c.style;
        EXPECT_EQ(a.HourFont()->Name(), c.hourFont) << c.style;
        EXPECT_EQ(watch.ShowAMPM(), c.ampm) << c.style;
        EXPECT_EQ(watch.ShowNumbers(), c.numbers) << c.style;
    }
}

// Covers colours that a style uses in more than one place, and its effects beyond the look.
TEST(WatchStyles, StylesThatTakeColoursFromOthers)
{
    TExWatch watch;
    watch.SetStyle(wsTower);
    EXPECT_EQ(watch.Appearance()->AMPMColor(), 0xB1F0FEu) << "the box takes the background";
    EXPECT_EQ(watch.Appearance()->HourFont()->Color(), clWindowText);
    // Style() is a set of bits, so bold is tested by masking and other bits may be set as well.
    EXPECT_TRUE(watch.Appearance()->HourFont()->Style() & fsBold);
    watch.SetStyle(wsEmerald);
    // The same 0x3AE800 that Emerald uses as its background.
    EXPECT_EQ(watch.Appearance()->HourFont()->Color(), 0x3AE800u);
    EXPECT_EQ(watch.Appearance()->HourColor(), 0x3AE800u);
    EXPECT_EQ(watch.Appearance()->AMPMFont()->Color(), 0xA00000u);
    watch.SetStyle(wsGray);
    EXPECT_EQ(watch.Appearance()->HourPointerShadow(), clNone);
    EXPECT_EQ(watch.Appearance()->AMPMFont()->Size(), 10);
    // Both are moved off the values expected below while Gray is selected; otherwise the checks
    // after Classic would pass without it writing anything.
    watch.SetAnimation(false);
    watch.SetAnimationFactor(3);
    watch.SetStyle(wsClassic);
    EXPECT_TRUE(watch.Animation()) << "the classic style switches the animation on";
    EXPECT_EQ(watch.AnimationFactor(), 10);
}

// --- colour sets -------------------------------------------------------------

TEST(WatchColorSets, CustomSetsOnlyTheOuterBorderAndFontColours)
{
    TWatchAppearance a;
    // The font colours start at odd values so that their change to black can be seen.
    a.HourFont()->SetColor(0x123456);
    a.AMPMFont()->SetColor(0x654321);
    // Taken after the font colours are written and then altered in one field only; comparing the
    // whole look proves that the custom set touches no other value in it.
    TWatchLook expected = a.Values();
    expected.CenterPointOuterBorderColor = 0x000000;
    ApplyWatchColorSet(a, tsCustom);
    EXPECT_EQ(a.Values(), expected);
    EXPECT_EQ(a.HourFont()->Color(), 0x000000u);
    EXPECT_EQ(a.AMPMFont()->Color(), 0x000000u);
}

// The two AM/PM box colours are written without a notification, so whoever applies a colour set
// can't count on OnChange to announce them.
TEST(WatchColorSets, TheBoxColoursRaiseNoChange)
{
    TWatchAppearance a;
    // The first application brings the other values to those of the set. After the two writes
    // below, only the box colours differ, so the second application has nothing else to report.
    ApplyWatchColorSet(a, tsOffice2007Luna);
    a.SetAMPMColor(0x000001);
    a.SetAMPMBorderColor(0x000002);
    int changes = 0;
    a.OnChange = [&](TObject*) { ++changes; };
    ApplyWatchColorSet(a, tsOffice2007Luna);
    EXPECT_EQ(a.AMPMColor(), 0xF0DED0u);
    EXPECT_EQ(a.AMPMBorderColor(), 0xF0DED0u);
    EXPECT_EQ(changes, 0);
}

TEST(WatchColorSets, EverySetGivesItsColours)
{
    // The column marks stands for four values, the hour and minute colours and both pointers, and
    // shadows for both pointer shadows; the sets never tell these apart.
    struct Case {
        TExStyle style;
        TColor ampmBorder, ampm, background, backgroundTo, border, centerBorder, center, marks, second, shadows;
    };
    const Case cases[] = {
        {tsOffice2003Blue, 0x962D00, 0xD68759, 0xFFD2AF, 0xFFD2AF, 0xD68759, 0xD68759, 0xD68759, 0xD68759, 0xFFFFFF, 0xFFFFFF},
        {tsOffice2003Silver, 0x962D00, 0xBDA4A5, 0xE6D8D8, 0xE6D8D8, 0xBDA4A5, 0xBDA4A5, 0xBDA4A5, 0xBDA4A5, 0xFFFFFF, 0xFFFFFF},
        {tsOffice2003Olive, 0x962D00, 0x82C0AF, 0xB9EAE1, 0xB9EAE1, 0x82C0AF, 0x82C0AF, 0x82C0AF, 0x82C0AF, 0xFFFFFF, 0xFFFFFF},
        {tsOffice2003Classic, 0x962D00, 0x808080, 0xF2F2F2, 0xF2F2F2, 0x808080, 0x808080, 0x808080, 0x808080, 0x808080, 0xFFFFFF},
        {tsOffice2007Luna, 0xF0DED0, 0xF0DED0, 0xFFEFE3, 0xFFEFE3, 0xF0DED0, 0xFFEFE3, 0xFFEFE3, 0x723708, 0x723708, 0xFFFFFF},
        {tsOffice2007Obsidian, 0xF2F1F0, 0x5C534C, 0x5C534C, 0x5C534C, 0xF2F1F0, 0xFFEFE3, 0xFFEFE3, 0xF2F1F0, 0xF2F1F0, 0xFFFFFF},
        {tsWindowsXP, 0x000000, clBtnFace, clBtnFace, clBtnFace, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0xFFFFFF},
        {tsWhidbey, 0x7E9898, 0xF5F9FA, 0xF5F9FA, 0xF5F9FA, 0x7E9898, 0x7E9898, 0x7E9898, 0x7E9898, 0x7E9898, 0xFFFFFF},
        {tsOffice2007Silver, 0xE8E0DB, 0xF8F4F1, 0xF8F4F1, 0xF8F4F1, 0xE8E0DB, 0xE8E0DB, 0x74706F, 0x74706F, 0x74706F, 0xFFFFFF},
        {tsWindowsVista, 0xFEDF9A, 0xFFFDF9, 0xFFFDF9, 0xFFFAF0, 0xFEDF9A, 0xFEDF9A, 0xFEDF9A, 0xFEDF9A, 0xFEDF9A, 0xFFFFFF},
        {tsWindows7, 0xFBD6B8, 0xFDFBFA, 0xFDFBFA, 0xFDF3EB, 0xFBD6B8, 0xFBD6B8, 0xFBD6B8, 0xFBD6B8, 0xFBD6B8, 0xFFFFFF},
        {tsTerminal, 0x808080, clBtnFace, clBtnFace, clBtnFace, 0x808080, 0x808080, 0x808080, 0x808080, 0x808080, 0xFFFFFF},
        {tsOffice2010Blue, 0xC7B29F, 0xF0DAC7, 0xFDF6EF, 0xFDF6EF, 0xC7B29F, 0xC7B29F, 0xC7B29F, 0xC7B29F, 0xC7B29F, 0xFFFFFF},
        {tsOffice2010Silver, 0xD2CDC8, 0xEDE5E0, 0xFFFFFF, 0xFFFFFF, 0xD2CDC8, 0xD2CDC8, 0xD2CDC8, 0xD2CDC8, 0xD2CDC8, 0xC0C0C0},
        {tsOffice2010Black, 0x6D6D6D, 0x919191, 0xBFBFBF, 0xBFBFBF, 0x6D6D6D, 0x6D6D6D, 0x6D6D6D, 0x6D6D6D, 0x6D6D6D, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        TExWatch watch;
        watch.SetComponentStyle(c.style);
        const TWatchAppearance& a = *watch.Appearance();
        // The two arrays are compared by index and must keep the same order. The index is printed
        // on failure: 0 is the box border, 7 to 10 are the four that share marks, and 11 is the
        // second pointer.
        const TColor got[] = {a.AMPMBorderColor(), a.AMPMColor(), a.BackgroundColor(), a.BackgroundColorTo(),
                              a.BorderColor(), a.CenterPointBorderColor(), a.CenterPointColor(), a.HourColor(),
                              a.MinuteColor(), a.HourPointer(), a.MinutePointer(), a.SecondPointer(),
                              a.HourPointerShadow(), a.MinutePointerShadow()};
        const TColor want[] = {c.ampmBorder, c.ampm, c.background, c.backgroundTo, c.border, c.centerBorder, c.center,
                               c.marks, c.marks, c.marks, c.marks, c.second, c.shadows, c.shadows};
        for (size_t i = 0; i < std::size(want); ++i)
            EXPECT_EQ(got[i], want[i]) << "style " << c.style << " value " << i;
        // Obsidian has a dark background, 0x5C534C, and is the one set with light font colours;
        // the others use black.
        const TColor fonts = c.style == tsOffice2007Obsidian ? 0xF2F1F0 : 0x000000;
        EXPECT_EQ(a.HourFont()->Color(), fonts) << c.style;
        EXPECT_EQ(a.AMPMFont()->Color(), fonts) << c.style;
        EXPECT_EQ(a.CenterPointOuterBorderColor(), 0x000000u) << c.style;
    }
}

}  // namespace
