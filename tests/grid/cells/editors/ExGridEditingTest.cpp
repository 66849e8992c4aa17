// The in-cell editing flow and the inplace edit, driven by keys and clicks on a
// shown offscreen grid.

#include "grid/cells/editors/ExInplaceEdit.h"
#include "grid/engine/ExGrid.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/ui/window/BalloonTip.h"
#include "platform/ui/window/Beep.h"
#include "platform/ui/window/ModalSeams.h"
#include "tests/grid/cells/GridInWindow.h"
#include "tests/support/QtPrinters.h"

#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Keys go through KeyToEditorOrGrid while plain text goes straight to the editor's body, so each
// test first opens an editor, usually with Open, then types and ends the edit by Enter, Escape or
// a change of focus.
class ExGridEditing : public GridInWindow {
protected:
    // A second place for the focus, used to take it away from the grid. The window is its Qt
    // parent and deletes it.
    QLineEdit* other = nullptr;
    QStringList log;

    void SetUp() override
    {
        MakeGrid(400, 300);
        grid->SetWordWrap(false);
        // Made before the window is shown: Qt leaves a child added to a visible parent hidden, and
        // a hidden widget cannot take the focus.
        other = new QLineEdit(window.get());
        other->setGeometry(0, 220, 100, 20);
        ShowWindow();
        grid->setFocus();
        QApplication::processEvents();
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { KeyToEditorOrGrid(key, mods); }
    // Needs an open editor, because the body of Editor() is used without a check.
    void Type(const QString& text) { QTest::keyClicks(Editor()->Body(), text); }
    // Opens the editor of a cell with F2, with the given kind.
    void Open(int col, int row, TEditorType kind = edNormal)
    {
        // Replaces any handler a test has set for OnGetEditorType, which is why the event order
        // test opens its editor by hand. The kind is captured by value, since the handler outlives
        // this call.
        grid->OnGetEditorType = [kind](TObject*, int, int, TEditorType& e) { e = kind; };
        grid->SetCol(col);
        grid->SetRow(row);
        grid->setFocus();
        Key(Qt::Key_F2);
    }
};

TEST_F(ExGridEditing, OnePlainEditReportsItsEventsInOrderWithTheRealColumn)
{
    grid->HideColumn(1);  // display column 1 shows real column 2
    grid->SetCells(2, 1, "x");
    grid->OnGetEditorType = [this](TObject*, int c, int r, TEditorType&) { log << QString("type %1,%2").arg(c).arg(r); };
    grid->OnGetEditorProp = [this](TObject*, int c, int r, TObject*) { log << QString("prop %1,%2").arg(c).arg(r); };
    // Logs the cell together with the edit text, which proves that the cell already holds the new
    // text when the event arrives.
    grid->OnEditChange = [this](TObject*, int, int, const QString& v) {
        log << "change " + v + " cell " + grid->Cells(2, 1);
    };
    grid->OnCellValidate = [this](TObject*, int c, int, QString& v, bool&) { log << QString("validate %1 %2").arg(c).arg(v); };
    grid->OnEditingDone = [this](TObject*) { log << "editing done"; };
    grid->OnEditCellDone = [this](TObject*, int c, int r) { log << QString("cell done %1,%2").arg(c).arg(r); };
    grid->SetCol(1);
    grid->SetRow(1);
    Key(Qt::Key_F2);
    ASSERT_TRUE(EditorShown());
    // An editor opened with F2 starts with its text selected. End drops the selection, so "yz"
    // follows "x" instead of replacing it.
    Key(Qt::Key_End);
    Type("yz");
    Key(Qt::Key_Return);
    EXPECT_FALSE(EditorShown());
    QApplication::processEvents();
    // With column 1 hidden, OnGetEditorProp reports display column 1, while the type, validate and
    // cell done events report real column 2. Validation comes after the last change and before
    // both done events.
    EXPECT_EQ(log, (QStringList{"type 2,1", "prop 1,1", "change xy cell xy", "change xyz cell xyz", "validate 2 xyz",
                                "editing done", "cell done 2,1"}));
    EXPECT_EQ(grid->Cells(2, 1), "xyz");
}

TEST_F(ExGridEditing, ValidCharsEditsAreNotStoredWhileTyping)
{
    grid->SetValidChars("ab");
    grid->SetCells(1, 1, "");
    Open(1, 1, edValidChars);
    // The beep counter is a running total, so the check compares it with its value before typing.
    const int beeps = platform::BeepCount();
    // Only "a" and "b" are valid: "c" is dropped with one beep. Unlike a plain edit, the cell
    // receives the text only on Enter.
    Type("abc");
    EXPECT_EQ(Editor()->text(), "ab");
    EXPECT_EQ(platform::BeepCount(), beeps + 1);
    EXPECT_EQ(grid->Cells(1, 1), "");
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->Cells(1, 1), "ab");
}

TEST_F(ExGridEditing, ARefusedValueRestoresTheCellAndReopensTheEditorWithABalloon)
{
    grid->SetCells(1, 1, "old");
    grid->SetInvalidEntryTitle("Title");
    grid->SetInvalidEntryText("Not a valid value");
    grid->OnCellValidate = [](TObject*, int, int, QString&, bool& valid) { valid = false; };
    // Clears the flag after the setup, so that the later check shows the refused edit leaving the
    // grid unmodified.
    grid->SetModified(false);
    Open(1, 1);
    const int balloons = platform::LastBalloonTip().count;
    Type("new");
    EXPECT_EQ(grid->Cells(1, 1), "new");  // stored while typing
    Key(Qt::Key_Return);
    // A refusal separates the two texts: the cell goes back to "old", while the reopened editor
    // keeps "new" for the user to correct.
    EXPECT_EQ(grid->Cells(1, 1), "old");
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_FALSE(grid->Modified());
    ASSERT_TRUE(EditorShown());
    EXPECT_EQ(Editor()->text(), "new");
    EXPECT_EQ(platform::LastBalloonTip().count, balloons + 1);
    EXPECT_EQ(platform::LastBalloonTip().text, "Not a valid value");
    EXPECT_EQ(platform::LastBalloonTip().title, "Title");
    EXPECT_EQ(platform::LastBalloonTip().icon, static_cast<int>(ieWarning));

    grid->SetInvalidEntryTitle("");
    grid->SetInvalidEntryText("");
    // The handler still refuses, so Enter in the reopened editor puts "old" back a second time.
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->Cells(1, 1), "old");
    EXPECT_EQ(platform::LastBalloonTip().count, balloons + 1);
}

TEST_F(ExGridEditing, AReplacementValueOfTheHandlerGoesIntoTheCell)
{
    // The verdict is taken before the cut. "long" has 4 characters and is refused, then becomes
    // "lo"; cutting first would leave 2 characters and accept it. A replaced value is stored even
    // on refusal, though the editor stays open.
    grid->OnCellValidate = [](TObject*, int, int, QString& v, bool& valid) {
        valid = v.size() < 3;
        v = v.left(2);
    };
    Open(1, 1);
    Type("long");
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->Cells(1, 1), "lo");
    EXPECT_TRUE(EditorShown());
}

TEST_F(ExGridEditing, AnUnchangedValueIsValidatedOnlyWithAlwaysValidateAndReportsNoChange)
{
    int validations = 0;
    int changes = 0;
    grid->SetCells(1, 1, "same");
    grid->OnCellValidate = [&](TObject*, int, int, QString&, bool&) { ++validations; };
    grid->OnCellsChanged = [&](TObject*, const TRect&) { ++changes; };
    // The counters are not reset between rounds, so false has to run first: the total is 0 after
    // it and 1 after the round with true.
    for (bool always : {false, true}) {
        grid->SetAlwaysValidate(always);
        Open(1, 1);
        Key(Qt::Key_Return);
        EXPECT_EQ(validations, always ? 1 : 0);
        EXPECT_EQ(changes, 0);
    }
    Open(1, 1);
    // Five keystrokes are stored one by one, yet OnCellsChanged fires once for the whole edit.
    Type("other");
    Key(Qt::Key_Return);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(grid->Modified());
}

TEST_F(ExGridEditing, KindsThatOpenNoEditorAndKindsWithoutTheirControl)
{
    const struct {
        TEditorType kind;
        bool opens;
    } cases[] = {{edNone, false}, {edDataCheckBox, false}, {edMemoDropDown, true}, {edNormal, true}};
    // edMemoDropDown has no control of its own here and opens as a plain edit, so EditControl
    // gives edNormal. The two kinds that open nothing also leave EditMode off.
    for (const auto& c : cases) {
        Open(2, 2, c.kind);
        EXPECT_EQ(EditorShown(), c.opens) << c.kind;
        EXPECT_EQ(grid->EditMode(), c.opens) << c.kind;
        if (c.opens) {
            EXPECT_EQ(grid->EditControl(), edNormal) << c.kind;
            Key(Qt::Key_Escape);
        }
    }
}

TEST_F(ExGridEditing, TheLengthLimitDropsCharactersButNeverCutsAStoredText)
{
    grid->SetMaxEditLength(5);
    grid->SetCells(1, 1, "abcde");
    Open(1, 1);
    Key(Qt::Key_End);
    Type("f");
    EXPECT_EQ(Editor()->text(), "abcde");
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Editor()->text(), "abcd");
    // One place is free after the Backspace: "x" fills it and "y" is dropped.
    Type("xy");
    EXPECT_EQ(Editor()->text(), "abcdx");
    // A selected character counts as free room, so "Z" replaces "a" although the text is already
    // at the limit of 5.
    Editor()->setSelection(0, 1);
    Type("Z");
    EXPECT_EQ(Editor()->text(), "Zbcdx");
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->Cells(1, 1), "Zbcdx");
    Open(1, 1);
    Key(Qt::Key_End);
    Type("q");
    Key(Qt::Key_Escape);
    EXPECT_EQ(grid->Cells(1, 1), "Zbcdx");

    // Ten characters against a limit of 5: the limit holds for typing only, and a longer stored
    // text opens uncut.
    grid->SetCells(1, 2, "0123456789");
    Open(1, 2);
    EXPECT_EQ(Editor()->text(), "0123456789");
}

TEST_F(ExGridEditing, NumberKindsFilterTypedCharactersByTheLocaleSeparators)
{
    TFormatSettings settings = FormatSettings();
    settings.DecimalSeparator = QLatin1Char(',');
    settings.ThousandSeparator = QLatin1Char('.');
    // Has to stand before the edits below, which tell the decimal comma from the thousands point
    // by these settings.
    platform::ScopedFormatSettings locale(settings);
    // The beeps count the refused keys. In "1+a" both "+" and "a" fail, giving 2; in "1,2,3" the
    // first comma is the decimal separator and the second is refused, giving "1,23" and 1. The
    // letter case kinds convert in silence.
    const struct {
        TEditorType kind;
        const char* typed;
        const char* text;
        int beeps;
    } cases[] = {
        {edNumeric, "-1-2", "-12", 1},
        {edNumeric, "1+a", "1", 2},
        {edPositiveNumeric, "-3", "3", 1},
        // a key a float kind does not take beeps too, never dropped in silence
        {edFloat, "1,2,3", "1,23", 1},
        // the locale's thousands separator stays as typed (Enter refuses it)
        {edFloat, "1.5", "1.5", 0},
        {edFloat, "-2", "-2", 0},
        {edPositiveFloat, "-2,5", "2,5", 1},
        {edUpperCase, "ab", "AB", 0},
        {edLowerCase, "AB", "ab", 0},
        {edMixedCase, "big dog", "Big Dog", 0},
    };
    int row = 1;
    for (const auto& c : cases) {
        grid->SetCells(1, row, "");
        Open(1, row, c.kind);
        // Read after Open, so that only the typed keys count.
        const int beeps = platform::BeepCount();
        Type(c.typed);
        EXPECT_EQ(Editor()->text(), c.text) << c.kind << " " << c.typed;
        EXPECT_EQ(platform::BeepCount() - beeps, c.beeps) << c.kind << " " << c.typed;
        Key(Qt::Key_Escape);
        // Cycles through rows 1 to 4 and back to 1, so each case edits another cell than the one
        // before.
        row = row % 4 + 1;
    }
}

TEST_F(ExGridEditing, ACtrlCharacterInAFloatCellIsHandledOnce)
{
    grid->SetCells(1, 1, "123");
    Open(1, 1, edFloat);
    Key(Qt::Key_End);
    // Ctrl+H acts as a Backspace. Handled twice, it would leave "1" instead of "12".
    Key(Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(Editor()->text(), "12");
}

TEST_F(ExGridEditing, PastingFollowsTheKindAndDropsOneClosingLineBreak)
{
    // A paste obeys the kind as typing does: "ab" becomes "AB" in an upper case cell. The line
    // break that ends "12\r\n" is dropped.
    const struct {
        TEditorType kind;
        const char* clip;
        const char* text;
    } cases[] = {
        {edNormal, "12\r\n", "12"},
        {edNumeric, "1a", ""},
        {edNumeric, "-5", "-5"},
        {edPositiveNumeric, "-5", ""},
        {edUpperCase, "ab", "AB"},
    };
    for (const auto& c : cases) {
        grid->SetCells(1, 1, "");
        Open(1, 1, c.kind);
        QApplication::clipboard()->setText(c.clip);
        Key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Editor()->text(), c.text) << c.kind << " " << c.clip;
        Key(Qt::Key_Escape);
    }
}

TEST_F(ExGridEditing, EscapeAfterSeveralChangesRestoresTheCell)
{
    grid->SetCells(1, 1, "start");
    Open(1, 1);
    Type("ab");
    Key(Qt::Key_Backspace);
    Type("cd");
    // "ab" loses its "b" and gains "cd". Each step was stored, but Escape goes back to the text
    // from before the edit, not to the previous step.
    EXPECT_EQ(grid->Cells(1, 1), "acd");
    Key(Qt::Key_Escape);
    EXPECT_FALSE(EditorShown());
    EXPECT_EQ(grid->Cells(1, 1), "start");
}

TEST_F(ExGridEditing, PasswordWrappingAndPlacement)
{
    // Fixed sizes make the geometry exact: a cell of 64 by 24 gets an editor of 63 by 23, one
    // pixel short at the right and bottom.
    grid->SetColWidths(1, 64);
    grid->SetRowHeights(1, 24);
    grid->SetCells(1, 1, "secret");
    Open(1, 1, edPassword);
    auto* line = qobject_cast<QLineEdit*>(Editor()->Body());
    ASSERT_TRUE(line);
    // displayText gives the masked characters, one per letter of "secret"; text() would give the
    // real ones.
    EXPECT_EQ(line->displayText(), "******");
    const TRect r = grid->CellRect(1, 1);
    EXPECT_EQ(Editor()->geometry(), QRect(r.Left, r.Top, 63, 23));
    EXPECT_EQ(r.Right - r.Left, 64);
    Key(Qt::Key_Escape);

    const QString longText = "a long text that does not fit into one line of the cell";
    grid->SetCells(1, 1, longText);
    // The fixture turns wrapping off, so it is switched on here before the editor opens.
    grid->SetWordWrap(true);
    Open(1, 1);
    EXPECT_TRUE(Editor()->MultiLine());
    EXPECT_GT(Editor()->LineCount(), 1);
    // The lines come from wrapping alone: no break gets into the text itself.
    EXPECT_EQ(Editor()->text(), longText);
    Key(Qt::Key_Escape);
}

TEST_F(ExGridEditing, WithoutWordWrapTheEditScrollsOnOneLine)
{
    grid->SetCells(1, 1, "a long text that does not fit into one line of the cell");
    Open(1, 1);
    EXPECT_FALSE(Editor()->MultiLine());
    EXPECT_EQ(Editor()->LineCount(), 1);
}

TEST_F(ExGridEditing, FocusGoingToAnotherWindowOrAClickOnAnotherCellValidatesOnce)
{
    int validations = 0;
    int done = 0;
    grid->OnCellValidate = [&](TObject*, int, int, QString&, bool&) { ++validations; };
    grid->OnEditingDone = [&](TObject*) { ++done; };
    Open(1, 1);
    Type("typed");
    // Losing the focus ends the edit just as Enter does, with one validation and one done event.
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(validations, 1);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(EditorShown());
    EXPECT_FALSE(grid->EditMode());
    EXPECT_EQ(grid->Cells(1, 1), "typed");

    Open(1, 2);
    Type("x");
    // The second edit ends by a click five pixels inside cell 3,3. The counters run on, so one
    // more of each makes 2.
    const TRect target = grid->CellRect(3, 3);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(target.Left + 5, target.Top + 5));
    EXPECT_EQ(validations, 2);  // the cell's text is validated before the current cell moves
    EXPECT_EQ(done, 2);
    EXPECT_EQ(grid->Cells(1, 2), "x");
}

TEST_F(ExGridEditing, AValidationFaultOnFocusLossStillClosesTheEditWithOneErrorBox)
{
    platform::ModalSeams seams;
    // Answers the error box in advance, so that the test does not wait for a user.
    seams.AnswerMessage(mrOk);
    // Qt does not support exceptions that leave an event handler, so the grid has to turn this one
    // into a message and still close the edit.
    grid->OnCellValidate = [](TObject*, int, int, QString&, bool&) { throw std::runtime_error("validation broke"); };
    Open(1, 1);
    Type("x");
    other->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(EditorShown());
    EXPECT_FALSE(grid->EditMode());
    EXPECT_EQ(seams.Messages(), QStringList{"validation broke"});
}

TEST_F(ExGridEditing, ShowCellEditOpensAndSimulateCellClickKeepsTheMouseHandlers)
{
    int downs = 0;
    grid->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; };
    grid->SimulateCellClick(3, 2);
    // The simulated click moves the current cell without calling OnMouseDown, and the handler is
    // still assigned afterwards.
    EXPECT_EQ(downs, 0);
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->Row(), 2);
    ASSERT_TRUE(grid->OnMouseDown);
    grid->ShowCellEdit();
    EXPECT_TRUE(EditorShown());
}

}  // namespace
