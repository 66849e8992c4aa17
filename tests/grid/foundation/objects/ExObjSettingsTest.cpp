/*
 * Tests the settings objects of a grid: navigation, mouse actions, search footer, grid
 * synchronisation, bands and focus helper. Where notification matters, a test hooks a Counter to
 * an event, calls the writers and checks the number of calls along with the stored values, because
 * an extra event is as much a change in behaviour as a lost one. Assign is checked for the
 * settings it copies, for those it leaves out and, where OnChange is hooked up, for raising
 * nothing on the target. No real grid is created; the objects are driven through their
 * constructors, writers and events alone.
 */
#include "grid/foundation/objects/ExObjGridSettings.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "grid/foundation/objects/ExObjSearchFooter.h"

#include "platform/core/text/StringList.h"
#include "platform/ui/paint/Font.h"

#include <gtest/gtest.h>

namespace {

// Counts the calls of one event. The handler it hands out points back to the counter, so the
// counter must stay in place and alive while the event can still be raised. A test that watches
// two events uses two counters to tell them apart.
struct Counter {
    int count = 0;
    std::function<void(TObject*)> handler()
    {
        return [this](TObject*) { ++count; };
    }
};

// Pointer to a const getter of T that returns bool. It lets a test list getters next to their
// expected values and call each one in a loop through (object.*get)().
template <typename T>
using BoolGetter = bool (T::*)() const;
template <typename T>
using BoolSetter = void (T::*)(bool);

// ---- TNavigation ----

TEST(Navigation, StartsWithItsDocumentedDefaults)
{
    TNavigation nav;
    const std::pair<BoolGetter<TNavigation>, bool> flags[] = {
        {&TNavigation::AllowInsertRow, false},        {&TNavigation::AdvanceOnEnter, false},
        {&TNavigation::AdvanceOnEnterLoop, true},     {&TNavigation::AdvanceAutoEdit, true},
        {&TNavigation::AdvanceSkipReadOnlyCells, true}, {&TNavigation::AllowCtrlEnter, true},
        {&TNavigation::AllowClipboardRowGrow, true},  {&TNavigation::AllowClipboardColGrow, true},
        {&TNavigation::AllowClipboardShortCuts, false}, {&TNavigation::EditSelectAll, true},
        {&TNavigation::ComboGetUpDown, true},         {&TNavigation::CursorWalkAlwaysEdit, true},
        {&TNavigation::LeftRightRowSelect, true},     {&TNavigation::CopyHTMLTagsToClipboard, true},
        {&TNavigation::SkipFixedCells, true},         {&TNavigation::SkipDisabledRows, true},
        {&TNavigation::AdvanceAuto, false},           {&TNavigation::KeepScrollOnSort, false},
        {&TNavigation::TabToNextAtEnd, false},        {&TNavigation::LineFeedOnEnter, false},
    };
    for (const auto& [get, expected] : flags)
        EXPECT_EQ((nav.*get)(), expected);
    EXPECT_EQ(nav.AdvanceDirection(), adLeftRight);
    EXPECT_EQ(nav.TabAdvanceDirection(), adLeftRight);
    EXPECT_EQ(nav.InsertPosition(), pInsertBefore);
    EXPECT_EQ(nav.ClipboardPasteAction(), paReplace);
    EXPECT_EQ(nav.CursorAdvance(), caDefault);
    EXPECT_EQ(nav.HomeEndKey(), heFirstLastColumn);
}

TEST(Navigation, OnlyAdvanceDirectionAndAdvanceInsertNotifyOnChange)
{
    TNavigation nav;
    Counter changes;
    nav.OnChange = changes.handler();
    // Both values are already set, so these writes must stay silent; the two that follow store new
    // values and bring the count to 2.
    nav.SetAdvanceDirection(adLeftRight);
    nav.SetAdvanceInsert(false);
    EXPECT_EQ(changes.count, 0);
    nav.SetAdvanceDirection(adTopBottom);
    nav.SetAdvanceInsert(true);
    EXPECT_EQ(changes.count, 2);
    // These writers store their value without raising OnChange, so the count has to stay at 2 even
    // though the settings are new.
    nav.SetAllowInsertRow(true);
    nav.SetAutoGotoWhenSorted(true);
    nav.SetAdvanceAuto(true);
    EXPECT_EQ(changes.count, 2);
}

TEST(Navigation, AdvanceAutoTurnsAdvanceOnEnterOnButNotOff)
{
    TNavigation nav;
    // The link works in one direction only. Turning AdvanceAuto on also turns AdvanceOnEnter on,
    // but turning it off again leaves AdvanceOnEnter as it is, so the earlier state does not come
    // back.
    nav.SetAdvanceAuto(true);
    EXPECT_TRUE(nav.AdvanceOnEnter());
    nav.SetAdvanceAuto(false);
    EXPECT_TRUE(nav.AdvanceOnEnter());
    EXPECT_FALSE(nav.AdvanceAuto());
}

TEST(Navigation, AssignCopiesAllButKeepScrollOnSortAndIgnoresOtherClasses)
{
    TNavigation source;
    source.SetAllowDeleteRow(true);
    source.SetHomeEndKey(heFirstLastRow);
    source.SetAdvanceDirection(adTopBottomInCol);
    // This is the one setting given a new value here that Assign must not carry over, so the
    // target keeps its default of false.
    source.SetKeepScrollOnSort(true);
    source.SetTabAdvanceDirection(adTopBottom);

    TNavigation target;
    Counter changes;
    target.OnChange = changes.handler();
    target.Assign(&source);
    EXPECT_TRUE(target.AllowDeleteRow());
    EXPECT_EQ(target.HomeEndKey(), heFirstLastRow);
    EXPECT_EQ(target.AdvanceDirection(), adTopBottomInCol);
    EXPECT_EQ(target.TabAdvanceDirection(), adTopBottom);
    EXPECT_FALSE(target.KeepScrollOnSort());
    // AdvanceDirection did change on the target, and its writer would have raised OnChange. Assign
    // must therefore copy it without that notification.
    EXPECT_EQ(changes.count, 0);

    // An object of another class and a null pointer are both accepted and ignored. EditSelectAll
    // still being true shows that the defaults were not overwritten.
    TBands other;
    TNavigation untouched;
    untouched.Assign(&other);
    untouched.Assign(nullptr);
    EXPECT_TRUE(untouched.EditSelectAll());
}

// ---- TMouseActions ----

TEST(MouseActions, StartsWithItsDocumentedDefaults)
{
    TMouseActions mouse(nullptr);
    EXPECT_TRUE(mouse.AutoSizeColOnDblClick());
    EXPECT_TRUE(mouse.PreciseNodeClick());
    EXPECT_FALSE(mouse.DirectEdit());
    EXPECT_FALSE(mouse.DisjunctRowSelect());
    EXPECT_FALSE(mouse.RowSelect());
    EXPECT_EQ(mouse.WheelIncrement(), 0);
    EXPECT_EQ(mouse.WheelAction(), waMoveSelection);
    EXPECT_EQ(mouse.FixedRowsEdit(), fceNone);
    EXPECT_EQ(mouse.FixedColsEditor(), fceEdit);
    EXPECT_EQ(mouse.FixedComboValues()->Count(), 0);
}

TEST(MouseActions, HotmailRowSelectTurnsOnDisjunctRowsAndCheckAllAndInvalidates)
{
    TMouseActions mouse(nullptr);
    Counter invalidates;
    mouse.OnInvalidate = invalidates.handler();
    mouse.SetHotmailRowSelect(true);
    EXPECT_TRUE(mouse.DisjunctRowSelect());
    EXPECT_TRUE(mouse.CheckAllCheck());
    // Switching the mode off does not undo the settings it switched on. Both writes raise
    // OnInvalidate, which gives the count of 2.
    mouse.SetHotmailRowSelect(false);
    EXPECT_TRUE(mouse.DisjunctRowSelect());
    EXPECT_EQ(invalidates.count, 2);
}

TEST(MouseActions, DisjunctModesExcludeEachOtherOnlyWhileDesigning)
{
    TMouseActions mouse(nullptr);
    // With no OnIsDesigning handler the object counts as not designing, so choosing columns leaves
    // the row mode on.
    mouse.SetDisjunctRowSelect(true);
    mouse.SetDisjunctColSelect(true);
    EXPECT_TRUE(mouse.DisjunctRowSelect());

    bool designing = true;
    // The answer goes back through the reference parameter. From here on the object takes itself
    // to be in design mode, and choosing cells clears both the row and the column mode.
    mouse.OnIsDesigning = [&designing](TObject*, bool& answer) { answer = designing; };
    mouse.SetDisjunctCellSelect(true);
    EXPECT_FALSE(mouse.DisjunctRowSelect());
    EXPECT_FALSE(mouse.DisjunctColSelect());
    EXPECT_TRUE(mouse.DisjunctCellSelect());

    // The direct variant skips the exclusion: even while designing, it leaves the cell mode on.
    mouse.SetDisjunctRowSelectDirect(true);
    EXPECT_TRUE(mouse.DisjunctCellSelect());
    EXPECT_TRUE(mouse.DisjunctRowSelectDirect());
}

TEST(MouseActions, EditOnDblClickOnlyAndWheelActionEvents)
{
    TMouseActions mouse(nullptr);
    Counter disables;
    Counter changes;
    mouse.OnDisableEdit = disables.handler();
    mouse.OnChange = changes.handler();
    // Only switching the setting on raises OnDisableEdit, so writing false and then true counts
    // once.
    mouse.SetEditOnDblClickOnly(false);
    mouse.SetEditOnDblClickOnly(true);
    EXPECT_EQ(disables.count, 1);
    // waMoveSelection is the default, so writing it is no change. Of these three writes just one
    // raises OnChange, the one that brings in waScroll.
    mouse.SetWheelAction(waMoveSelection);
    mouse.SetWheelAction(waScroll);
    mouse.SetRowSelect(true);
    EXPECT_EQ(changes.count, 1);
}

TEST(MouseActions, AssignLeavesOutFourSettingsAndCopiesNoEvent)
{
    TMouseActions source(nullptr);
    source.SetRowSelect(true);
    source.SetWheelIncrement(3);
    source.SetWheelAction(waScroll);
    source.SetEditOnDblClickOnly(true);
    // Assign copies the disjunct rows and check-all settings in their own right. The target ends
    // up with both although HotmailRowSelect itself is left out.
    source.SetHotmailRowSelect(true); // also disjunct rows and check-all
    source.SetSizeFixedRow(true);
    source.SetSizeFixedCol(true);
    source.FixedComboValues()->Add("A");

    TMouseActions target(nullptr);
    Counter changes;
    target.OnChange = changes.handler();
    target.Assign(&source);
    EXPECT_TRUE(target.RowSelect());
    EXPECT_EQ(target.WheelIncrement(), 3);
    EXPECT_EQ(target.WheelAction(), waScroll);
    EXPECT_TRUE(target.DisjunctRowSelect());
    EXPECT_TRUE(target.CheckAllCheck());
    EXPECT_TRUE(target.SizeFixedCol());
    // The four settings left out are this one, HotmailRowSelect, SizeFixedRow and the combo
    // values. SizeFixedCol is copied while SizeFixedRow is not, so the two must not be treated as
    // a pair.
    EXPECT_FALSE(target.EditOnDblClickOnly());
    EXPECT_FALSE(target.HotmailRowSelect());
    EXPECT_FALSE(target.SizeFixedRow());
    EXPECT_EQ(target.FixedComboValues()->Count(), 0);
    EXPECT_EQ(changes.count, 0);
}

TEST(MouseActions, FixedComboValuesWriterCopies)
{
    TMouseActions mouse(nullptr);
    TStringList values;
    values.Add("x");
    values.Add("y");
    mouse.SetFixedComboValues(&values);
    // Emptying the caller's list afterwards shows that the writer took a copy: the object still
    // holds both strings.
    values.Clear();
    EXPECT_EQ(mouse.FixedComboValues()->Count(), 2);
}

// ---- TSearchFooter ----

TEST(SearchFooter, StartsWithItsDefaultsAndDesignTimeTexts)
{
    // The second constructor argument selects design time. With false the captions and hints
    // checked here start empty; with true they are filled with the English texts below.
    TSearchFooter runtime(nullptr, false);
    EXPECT_TRUE(runtime.AutoSearch());
    EXPECT_EQ(runtime.Color(), clWhite);
    EXPECT_EQ(runtime.ColorTo(), clBtnFace);
    EXPECT_EQ(runtime.SearchColumn(), -1);
    EXPECT_EQ(runtime.SearchDirection(), sdTopBottom);
    EXPECT_TRUE(runtime.ShowClose());
    EXPECT_TRUE(runtime.ShowMatchCase());
    EXPECT_FALSE(runtime.Visible());
    EXPECT_TRUE(runtime.FindNextCaption().isEmpty());
    EXPECT_TRUE(runtime.HintHighlight().isEmpty());

    TSearchFooter design(nullptr, true);
    EXPECT_EQ(design.FindNextCaption(), "Find &next");
    EXPECT_EQ(design.FindPrevCaption(), "Find &previous");
    EXPECT_EQ(design.MatchCaseCaption(), "Match case");
    EXPECT_EQ(design.HighLightCaption(), "Highlight");
    EXPECT_EQ(design.HintClose(), "Close");
    EXPECT_EQ(design.HintFindNext(), "Find next occurrence");
    EXPECT_EQ(design.HintFindPrev(), "Find previous occurrence");
    EXPECT_EQ(design.HintHighlight(), "Highlight occurrences");
}

TEST(SearchFooter, LooksNotifyAlwaysShowSettingsOnlyOnChangeSearchOptionsNever)
{
    struct Case {
        const char* name;
        std::function<void(TSearchFooter&)> write;
        int changes;
    };
    // Each row names a write and the number of OnChange calls it must cause on a new footer.
    // Writers differ even for an unchanged value: SetShowClose(true) notifies although true is the
    // default, while SetShowFindNext(true) does not. A shared guard against equal values would
    // break the first of these.
    const Case cases[] = {
        {"same colour", [](TSearchFooter& f) { f.SetColor(clWhite); }, 1},
        {"caption", [](TSearchFooter& f) { f.SetFindNextCaption("x"); }, 1},
        {"hint", [](TSearchFooter& f) { f.SetHintClose("x"); }, 1},
        {"show close, same", [](TSearchFooter& f) { f.SetShowClose(true); }, 1},
        {"show find next, same", [](TSearchFooter& f) { f.SetShowFindNext(true); }, 0},
        {"show find next, new", [](TSearchFooter& f) { f.SetShowFindNext(false); }, 1},
        {"visible, same", [](TSearchFooter& f) { f.SetVisible(false); }, 0},
        {"visible, new", [](TSearchFooter& f) { f.SetVisible(true); }, 1},
        {"auto theme", [](TSearchFooter& f) { f.SetAutoThemeAdapt(false); }, 1},
        {"font", [](TSearchFooter& f) { f.SetFont(TFont()); }, 1},
        {"search column", [](TSearchFooter& f) { f.SetSearchColumn(3); }, 0},
        {"always highlight", [](TSearchFooter& f) { f.SetAlwaysHighLight(true); }, 0},
        {"last search", [](TSearchFooter& f) { f.SetLastSearch("abc"); }, 0},
    };
    for (const Case& c : cases) {
        // A new footer for each case keeps the defaults intact, on which the rows marked as same
        // depend.
        TSearchFooter footer(nullptr, false);
        Counter changes;
        footer.OnChange = changes.handler();
        c.write(footer);
        EXPECT_EQ(changes.count, c.changes) << c.name;
    }
}

TEST(SearchFooter, FontWriterCopiesTheFont)
{
    TSearchFooter footer(nullptr, false);
    TFont font;
    font.SetName("Verdana");
    font.SetSize(14);
    footer.SetFont(font);
    // Changing the caller's font after the write must not reach the footer, which keeps size 14.
    font.SetSize(8);
    EXPECT_EQ(footer.Font()->Size(), 14);
    EXPECT_EQ(footer.Font()->Name(), "Verdana");
}

TEST(SearchFooter, AssignLeavesOutSearchStateAndRaisesNothing)
{
    // The source is built with the design-time texts and the target without them, so a filled
    // caption on the target can only come from Assign.
    TSearchFooter source(nullptr, true);
    source.SetColor(clRed);
    source.SetVisible(true);
    source.SetSearchColumn(4);
    source.SetAutoSearch(false);
    source.SetSearchFixedCells(true);
    source.SetAutoThemeAdapt(true);
    source.SetLastSearch("needle");
    source.Font()->SetSize(17);

    TSearchFooter target(nullptr, false);
    Counter changes;
    target.OnChange = changes.handler();
    target.Assign(&source);
    EXPECT_EQ(target.Color(), clRed);
    EXPECT_TRUE(target.Visible());
    EXPECT_EQ(target.SearchColumn(), 4);
    EXPECT_EQ(target.FindNextCaption(), "Find &next");
    EXPECT_EQ(target.Font()->Size(), 17);
    // AutoSearch, SearchFixedCells, AutoThemeAdapt and LastSearch keep the target's own values.
    // SearchColumn, in contrast, is copied.
    EXPECT_TRUE(target.AutoSearch());
    EXPECT_FALSE(target.SearchFixedCells());
    EXPECT_FALSE(target.AutoThemeAdapt());
    EXPECT_TRUE(target.LastSearch().isEmpty());
    EXPECT_EQ(changes.count, 0);
}

// ---- TSyncGrid, TBands, TFocusHelper ----

TEST(SyncGrid, RefusesItsOwnerAndAssignsThroughTheWriter)
{
    // These addresses do not belong to any grid and serve only as distinct identities. The calls
    // tested here may store and compare them but must not dereference them.
    auto* owner = reinterpret_cast<TStringGrid*>(0x1000);
    auto* other = reinterpret_cast<TStringGrid*>(0x2000);
    TSyncGrid sync(owner);
    EXPECT_EQ(sync.Grid(), nullptr);
    sync.SetGrid(other);
    // Refusing the owner leaves the earlier grid in place instead of resetting it to null.
    sync.SetGrid(owner);
    EXPECT_EQ(sync.Grid(), other);

    // This source belongs to the other grid, so it may point at owner. The target belongs to owner
    // and refuses the same value during Assign, yet still takes over the flags.
    TSyncGrid source(other);
    source.SetGrid(owner);
    source.SetScrollVertical(true);
    source.SetMoveRow(true);
    TSyncGrid target(owner);
    target.Assign(&source);
    EXPECT_EQ(target.Grid(), nullptr); // its own owner is refused
    EXPECT_TRUE(target.ScrollVertical());
    EXPECT_TRUE(target.MoveRow());
    EXPECT_FALSE(target.SelectionRow());
}

TEST(Bands, DefaultsAndTotalLength)
{
    TBands bands;
    EXPECT_FALSE(bands.Active());
    EXPECT_EQ(bands.PrimaryColor(), clInfoBk);
    EXPECT_EQ(bands.SecondaryColor(), clWindow);
    // The total is the sum of both lengths, which start at 1 each. Setting the primary to 3 gives
    // 3 + 1 = 4, and setting the secondary to 5 gives 3 + 5 = 8.
    EXPECT_EQ(bands.TotalLength(), 2);
    bands.SetPrimaryLength(3);
    EXPECT_EQ(bands.TotalLength(), 4);
    bands.SetSecondaryLength(5);
    EXPECT_EQ(bands.TotalLength(), 8);
}

TEST(Bands, ReportChangesOnlyWhileActive)
{
    TBands bands;
    Counter changes;
    bands.OnChange = changes.handler();
    bands.SetPrimaryColor(clRed);
    bands.SetPrimaryLength(2);
    EXPECT_EQ(changes.count, 0);
    bands.SetActive(true);
    EXPECT_EQ(changes.count, 1);
    bands.SetActive(true);
    // The colour was stored while the bands were inactive, so writing it again is no change and
    // stays silent.
    bands.SetPrimaryColor(clRed);
    EXPECT_EQ(changes.count, 1);
    // These three writes raise two events between them, not one each, taking the count from 1 to
    // 3.
    bands.SetSecondaryColor(clBlue);
    bands.SetSecondaryLength(2);
    bands.SetPrint(true);
    EXPECT_EQ(changes.count, 3);
}

TEST(Bands, AssignCopiesSettingsAndRecomputesTotalWithoutEvents)
{
    TBands source;
    source.SetActive(true);
    source.SetPrimaryLength(2);
    source.SetSecondaryLength(3);
    source.SetSecondaryColor(clYellow);
    source.SetPrint(true);
    TBands target;
    Counter changes;
    target.OnChange = changes.handler();
    target.Assign(&source);
    EXPECT_TRUE(target.Active());
    // The total must follow the copied lengths, 2 + 3 = 5, and not stay at the target's initial 2.
    EXPECT_EQ(target.TotalLength(), 5);
    EXPECT_EQ(target.SecondaryColor(), clYellow);
    EXPECT_TRUE(target.Print());
    EXPECT_EQ(changes.count, 0);
}

TEST(FocusHelper, DisabledByDefaultAndCopiedOnlyFromItsOwnClass)
{
    TFocusHelper source(nullptr);
    EXPECT_FALSE(source.Enabled());
    source.SetEnabled(true);
    TFocusHelper target(nullptr);
    // A source of another class leaves the target disabled; only the second Assign, from a
    // TFocusHelper, enables it.
    TBands other;
    target.Assign(&other);
    EXPECT_FALSE(target.Enabled());
    target.Assign(&source);
    EXPECT_TRUE(target.Enabled());
}

} // namespace
