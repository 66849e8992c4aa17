// The spin, edit-with-button, unit, check box and button editors in a shown
// offscreen grid, the drop-down seam and the cell checker.

#include "grid/cells/content/ExGridCheck.h"
#include "grid/cells/editors/GridEditors.h"
#include "grid/cells/editors/controls/PickerCalendar.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/ui/window/ModalSeams.h"
#include "tests/grid/cells/GridInWindow.h"

#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Drives the grid's in-place editors as a user would: a test fills a cell, names an editor kind
// through OnGetEditorType, presses F2 and then sends keys or clicks to the widget that has the
// focus. Enter or HideInplaceEdit carries the editor's text into the cell, while Escape drops it.
// The fixture gives each test its own shown and focused grid, and these day-first settings with a
// decimal point keep the expected texts independent of the machine's locale. Since key presses
// follow the focus, an editor left open would receive input meant for the next case.
const TFormatSettings DayFirstDot{u'.', u',', u'/', u':', QStringLiteral("dd/mm/yyyy"), QStringLiteral("hh:nn:ss")};

class GridEditors : public GridInWindow {
protected:
    // As a member it is constructed before SetUp runs, so the grid is already created under these
    // settings.
    platform::ScopedFormatSettings locale{DayFirstDot};
    // Texts handed to OnCellValidate, in call order; a test that counts validations per case has
    // to clear it first.
    QStringList validated;

    void SetUp() override
    {
        MakeGrid(500, 400);
        ShowWindow();
        grid->setFocus();
        QApplication::processEvents();
        // The handler only records: it leaves both the text and the validity flag as they came, so
        // it never alters or refuses a value.
        grid->OnCellValidate = [this](TObject*, int, int, QString& v, bool&) { validated << v; };
    }
    // Opens the editor through the same route as a user, by F2 on the current cell. The handler
    // answers with one kind for whatever cell is asked about and stays installed until the next
    // call replaces it, which is why it captures kind by value. The column is a display column,
    // which differs from the one SetCells takes once columns are hidden.
    void Open(int col, int row, TEditorType kind)
    {
        grid->OnGetEditorType = [kind](TObject*, int, int, TEditorType& e) { e = kind; };
        grid->SetCol(col);
        grid->SetRow(row);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F2);
    }
    // Looked up anew at each use, because the focus moves from the grid to the editor's control on
    // opening.
    QWidget* Focused() const { return QApplication::focusWidget(); }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(Focused(), key, mods); }
};

TEST_F(GridEditors, EachKindOpensCommitsWithEnterAndWritesBack)
{
    // The unit has to be known before the cell opens, so that "12mm" splits into the value 12 and
    // the unit mm; the row then sets only the value to 13 and expects "13mm".
    grid->UnitEditBtn()->Units().Add("mm");
    const struct {
        TEditorType kind;
        const char* cell;
        // What the user does between opening and Enter. Typing "c" over "ab" gives "c" and not
        // "abc", so typing replaces the opened text; in the numeric editor "x2" over "1" gives
        // "2", as the letter is not taken.
        std::function<void()> work;
        const char* validatedText;  // nullptr: no validation
        const char* written;
    } cases[] = {
        {edSpinEdit, "5", [this] { Key(Qt::Key_Up); }, "6", "6"},
        // The validator sees the value in the grid's float format, as the cell will hold it.
        {edFloatSpinEdit, "1.5", [this] { Key(Qt::Key_Up); }, "1.60", "1.60"},
        {edTimeSpinEdit, "10:00:00",
         [this] {
             // The caret chooses the field that steps: at 0 it stands in the hours, so Down turns
             // 10:00:00 into 09:00:00.
             grid->SpinEdit()->SetSelStart(0);
             Key(Qt::Key_Down);
         },
         "09:00:00", "09:00:00"},
        {edDateSpinEdit, "31/01/2023",
         [this] {
             // Offset 4 of "31/01/2023" lies in the month. Stepping it to February would give the
             // 31st of a month with 28 days in 2023, so the day is cut back to 28.
             grid->SpinEdit()->SetSelStart(4);
             Key(Qt::Key_Up);
         },
         "28/02/2023", "28/02/2023"},
        {edEditBtn, "ab", [this] { QTest::keyClicks(Focused(), "c"); }, "c", "c"},
        {edNumericEditBtn, "1", [this] { QTest::keyClicks(Focused(), "x2"); }, "2", "2"},
        {edUnitEditBtn, "12mm", [this] { grid->UnitEditBtn()->SetText("13"); }, "13mm", "13mm"},
        {edDateEdit, "15/03/2023", [this] { Key(Qt::Key_Up); }, "16/03/2023", "16/03/2023"},
        {edTimeEdit, "10:20:30", [this] { Key(Qt::Key_Up); }, "11:20:30", "11:20:30"},
        {edCheckBox, "caption", [] {}, nullptr, "caption"},
        {edButton, "push", [] {}, nullptr, "push"},
    };
    for (const auto& c : cases) {
        grid->SetCells(2, 2, c.cell);
        // The list is shared by all rows, so it is emptied before the editor opens; otherwise the
        // size check below would count earlier rows.
        validated.clear();
        Open(2, 2, c.kind);
        // Fatal on purpose: with no editor open, the keys that follow would go to the grid and the
        // later checks would mean nothing.
        ASSERT_TRUE(grid->EditMode()) << c.kind;
        ASSERT_NE(Focused(), grid) << c.kind << " opened its own control";
        c.work();
        // In the rows without validation this makes a null QString from the null pointer; it is
        // not compared there.
        const QString typed = c.validatedText;
        QTest::keyClick(Focused(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(grid->EditMode()) << c.kind;
        if (c.validatedText) {
            // Exactly one validation per commit, and the check has to be fatal because front() on
            // an empty list is undefined.
            ASSERT_EQ(validated.size(), 1) << c.kind;
            EXPECT_EQ(validated.front(), typed) << c.kind;
            EXPECT_EQ(grid->Cells(2, 2), c.written) << c.kind;
        } else {
            EXPECT_TRUE(validated.isEmpty()) << c.kind;
            EXPECT_EQ(grid->Cells(2, 2), c.written) << c.kind << " writes nothing back";
        }
    }
}

TEST_F(GridEditors, SpinHomeAndEndSetTheRangeEndsWithOneSpinClickEach)
{
    grid->HideColumn(1);  // display column 1 shows real column 2
    // SetCells counts real columns, so this fills the cell that Open(1, 1) reaches once column 1
    // is hidden. The click events then report the display column, 1.
    grid->SetCells(2, 1, "50");
    QStringList clicks;
    grid->OnSpinClick = [&](TObject*, int c, int, int v, bool up) { clicks << QString("%1 %2 %3").arg(c).arg(v).arg(up); };
    grid->OnFloatSpinClick = [&](TObject*, int c, int, double v, bool up) {
        clicks << QString("float %1 %2 %3").arg(c).arg(v).arg(up);
    };
    Open(1, 1, edSpinEdit);
    // Home goes to the upper end of the range and End to the lower one, both reported with up as
    // false.
    Key(Qt::Key_Home);
    EXPECT_EQ(grid->SpinEdit()->Text(), "100");
    Key(Qt::Key_End);
    EXPECT_EQ(grid->SpinEdit()->Text(), "0");
    Key(Qt::Key_Up);
    EXPECT_EQ(grid->SpinEdit()->Text(), "1") << "Up spins without leaving the cell";
    EXPECT_TRUE(grid->EditMode());
    grid->SpinEdit()->UpClick(grid->SpinEdit()->Button());
    // Four actions give three entries: the Up key stepped 0 to 1 without a click event, and
    // UpClick then went on from 1 to 2 with one.
    EXPECT_EQ(clicks, QStringList({"1 100 0", "1 0 0", "1 2 1"}));
    Key(Qt::Key_Escape);

    clicks.clear();
    grid->SetCells(2, 1, "2.5");
    Open(1, 1, edFloatSpinEdit);
    // One step of the float spin is 0.1, so 2.5 becomes 2.4, and the event arrives at
    // OnFloatSpinClick and not at OnSpinClick, as the "float" prefix proves.
    grid->SpinEdit()->DownClick(grid->SpinEdit()->Button());
    EXPECT_EQ(clicks, QStringList({"float 1 2.4 0"}));
}

TEST_F(GridEditors, EscapePutsTheCellCacheBack)
{
    for (TEditorType kind : {edSpinEdit, edEditBtn}) {
        grid->SetCells(1, 1, "40");
        Open(1, 1, kind);
        // Both kinds are mask edits underneath, so one cast serves the two of them.
        auto* edit = dynamic_cast<TMaskEdit*>(Focused());
        ASSERT_NE(edit, nullptr);
        // Changes the editor's text without any key press; Escape still has to bring back "40" and
        // not store "77".
        edit->SetText("77");
        Key(Qt::Key_Escape);
        EXPECT_FALSE(grid->EditMode()) << kind;
        EXPECT_EQ(grid->Cells(1, 1), "40") << kind;
    }
}

TEST_F(GridEditors, ArrowOnTheButtonEditorMovesTheGridAndHidesTheButton)
{
    Open(2, 2, edButton);
    ASSERT_EQ(Focused(), grid->GridButton());
    // The button has no text to move a caret in, so the arrow is taken as a move of the grid: row
    // 2 becomes 3 and the column stays.
    Key(Qt::Key_Down);
    EXPECT_FALSE(grid->GridButton()->isVisible());
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), 2);
}

TEST_F(GridEditors, PastingIntoTheButtonEditDropsTheOnlyLineBreakAtTheEnd)
{
    const struct {
        const char* clip;
        const char* text;
    } cases[] = {{"12\r\n", "12"}, {"7\n", "7"}, {"12", "12"}};
    QStringList pasted;
    // Records the text on its way in and changes nothing, so the trimming seen in the editor is
    // not this handler's work.
    grid->OnClipboardBeforePasteCell = [&](TObject*, int, int, QString& v, bool&) { pasted << v; };
    for (const auto& c : cases) {
        grid->SetCells(1, 1, "");
        Open(1, 1, edEditBtn);
        // Starts from an empty editor, so the text after the paste is the pasted text alone.
        grid->EditBtn()->SetText("");
        QApplication::clipboard()->setText(c.clip);
        grid->EditBtn()->PasteFromClipboard();
        EXPECT_EQ(grid->EditBtn()->Text(), c.text) << c.clip;
        EXPECT_EQ(grid->CurrentCell(), c.text) << "the pasted text goes into the cell's edit text";
        Key(Qt::Key_Escape);
    }
    // One event per paste, also for the row whose text has no line break.
    EXPECT_EQ(pasted.size(), 3);
    EXPECT_EQ(pasted.front(), "12\r\n") << "the grid's event sees the clipboard's text";
}

// The look-up completes what a key typed; after Backspace took the completed
// tail, a key that types nothing leaves the typed part as it stands.
TEST_F(GridEditors, ButtonEditCompletesOnlyAfterAKeyThatTypes)
{
    grid->SetLookup(true);
    // The only item, so "a" and "al" complete to it while "alx" matches nothing.
    grid->LookupItems()->Add("Alpha");
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    } keys[] = {{"End", Qt::Key_End, Qt::NoModifier},          {"Left", Qt::Key_Left, Qt::NoModifier},
                {"Shift", Qt::Key_Shift, Qt::NoModifier},      {"Ctrl", Qt::Key_Control, Qt::NoModifier},
                {"Delete", Qt::Key_Delete, Qt::NoModifier},    {"F4", Qt::Key_F4, Qt::NoModifier},
                {"Alt+Down", Qt::Key_Down, Qt::AltModifier}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        grid->SetCells(1, 1, "");
        Open(1, 1, edEditBtn);
        QTest::keyClicks(Focused(), "a");
        ASSERT_EQ(grid->EditBtn()->Text(), "alpha") << "a typed letter completes";
        // The l continues the match and the x breaks it, giving "alx"; Backspace then leaves "al",
        // which would complete to "alpha" again if the look-up ran on the next key.
        QTest::keyClicks(Focused(), "lx");
        Key(Qt::Key_Backspace);
        ASSERT_EQ(grid->EditBtn()->Text(), "al");
        Key(k.key, k.mods);
        // Where the key ended the edit, the cell holds the text as it stood.
        EXPECT_EQ(grid->EditMode() ? grid->EditBtn()->Text() : grid->Cells(1, 1), "al");
        // Some of these keys may end the edit themselves, so Escape is sent only to an editor that
        // is still open; otherwise it would reach the grid.
        if (grid->EditMode())
            Key(Qt::Key_Escape);
    }
}

TEST_F(GridEditors, UnitEditorWritesValueAndUnitWithoutBlank)
{
    grid->UnitEditBtn()->Units().Add("mm");
    grid->SetCells(1, 1, "5mm");
    Open(1, 1, edUnitEditBtn);
    EXPECT_EQ(grid->UnitEditBtn()->Text(), "5");
    EXPECT_EQ(grid->UnitEditBtn()->UnitID(), "mm");
    grid->UnitEditBtn()->SetText("12");
    // Commits without Enter: closing the editor from code also joins the new value with the unit
    // that was split off, "12" and "mm".
    grid->HideInplaceEdit();
    EXPECT_EQ(grid->Cells(1, 1), "12mm");
}

// The unit menu opened and closed without a pick, or on the unit the cell
// has, chooses nothing: the cell keeps its text byte for byte, also one the
// editor splits differently or not at all.
TEST_F(GridEditors, UnitMenuWithoutAnotherUnitKeepsTheCell)
{
    platform::ModalSeams seams;
    // Leaves exactly two units in a known order, since the menu pick below is computed from the
    // position in this list.
    grid->UnitEditBtn()->Units().Clear();
    grid->UnitEditBtn()->Units().Add("mm");
    grid->UnitEditBtn()->Units().Add("cm");
    for (const char* text : {"5mm", "5 mm", "5", "", "5MM", "5mmmm"}) {
        // Pick 0 closes the menu without a choice. Pick 1 takes the entry of the editor's own
        // unit, counted from 1, so "mm" is entry 1; when the editor shows no unit it falls back to
        // 0.
        for (int pick : {0, 1}) {
            SCOPED_TRACE(testing::Message() << '"' << text << "\" pick " << pick);
            grid->SetCells(1, 1, text);
            Open(1, 1, edUnitEditBtn);
            ASSERT_TRUE(grid->EditMode());
            const QString unit = grid->UnitEditBtn()->UnitID();
            // The pick is the unit the editor shows, when it shows one.
            seams.PickMenuItem(pick == 1 && !unit.isEmpty() ? grid->UnitEditBtn()->Units().IndexOf(unit) + 1 : 0);
            // The answer is queued before this call because the menu opens within it; a queue that
            // is empty afterwards proves that the menu asked for it.
            grid->UnitEditBtn()->ButtonClick(grid->UnitEditBtn());
            EXPECT_EQ(seams.Pending(), 0) << "the menu was shown";
            Key(Qt::Key_Return);
            EXPECT_FALSE(grid->EditMode());
            EXPECT_EQ(grid->Cells(1, 1), text);
        }
    }
}

TEST_F(GridEditors, CheckBoxEditorTogglesOncePerSpaceOrPress)
{
    Open(1, 1, edCheckBox);
    TGridCheckBox* box = grid->EditCheck();
    ASSERT_EQ(Focused(), box);
    EXPECT_FALSE(box->Checked());
    Key(Qt::Key_Space);
    EXPECT_TRUE(box->Checked());
    // A press with its release counts as one toggle; two would leave the box ticked as before.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(box->Checked());
}

TEST_F(GridEditors, DatePickerMovesOnAfterAChangedDayButNotAfterTheYear)
{
    grid->SetCells(1, 1, "15/03/2023");
    // Runs as the editor opens, so the picker has its day, month, year order before the first key
    // arrives.
    grid->OnGetEditorProp = [this](TObject*, int, int, TObject*) { grid->DateTimePicker()->SetFormat("dd/mm/yyyy"); };
    Open(1, 1, edDateEdit);
    TGridDatePicker* picker = grid->DateTimePicker();
    ASSERT_EQ(Focused(), picker);
    EXPECT_EQ(picker->currentSection(), QDateTimeEdit::DaySection);
    // Two digits complete the day, which moves the selection on to the month.
    QTest::keyClicks(picker, "25");
    QApplication::processEvents();
    EXPECT_EQ(picker->currentSection(), QDateTimeEdit::MonthSection) << "one field on, not two";
    EXPECT_EQ(picker->date().day(), 25);
    // Fields count from 0 in the order of the format, so 2 is the year. It is the last one, and
    // the selection stays there after four digits.
    picker->SelectField(2);
    QTest::keyClicks(picker, "2024");
    QApplication::processEvents();
    EXPECT_EQ(picker->currentSection(), QDateTimeEdit::YearSection);
    QTest::keyClick(picker, Qt::Key_Escape);
    EXPECT_EQ(grid->Cells(1, 1), "15/03/2023") << "Esc takes the cell's date again";
}

// The date editor's check box: drawn, ticked by a click, and an unticked box
// leaves the cell empty.
TEST_F(GridEditors, DirectDateDropOpensTheCalendarWithThePickersMarks)
{
    int droppedDown = 0, closedUp = 0;
    // Adds 1 only when the sender is the grid, so an event sent in the picker's name would leave
    // the count short.
    grid->OnDatePickerDropDown = [&](TObject* s) { droppedDown += s == grid; };
    grid->OnDatePickerCloseUp = [&](TObject* s) { closedUp += s == grid; };
    grid->SetCells(1, 1, "15/03/2023");
    Open(1, 1, edDateEdit);
    ASSERT_TRUE(grid->EditMode());
    EXPECT_FALSE(grid->DateTimePicker()->DroppedDown()) << "without DirectDateDrop";
    Key(Qt::Key_Escape);
    QApplication::processEvents();

    grid->MouseActions()->SetDirectDateDrop(true);
    TGridDatePicker* picker = grid->DateTimePicker();
    picker->SetShowToday(false);
    picker->SetWeekNumbers(true);
    Open(1, 1, edDateEdit);
    ASSERT_TRUE(grid->EditMode());
    ASSERT_TRUE(picker->DroppedDown());
    EXPECT_EQ(droppedDown, 1);
    TPickerCalendar* calendar = picker->Calendar();
    EXPECT_FALSE(calendar->TodayLineShown());
    EXPECT_TRUE(calendar->TodayCircleShown());
    EXPECT_EQ(calendar->verticalHeaderFormat(), QCalendarWidget::ISOWeekNumbers);
    EXPECT_EQ(calendar->geometry(), QRect(QPoint(0, 0), calendar->minimumSizeHint() + QSize(2, 2)));

    // Set while the calendar is already open, and still obeyed when it closes.
    grid->MouseActions()->SetDirectDateClose(true);
    // Escape goes to the calendar's own window and not to the picker, so it closes the calendar
    // rather than cancelling the edit directly.
    QTest::keyClick(calendar->window(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(closedUp, 1);
    EXPECT_FALSE(grid->EditMode()) << "DirectDateClose ends the edit as the calendar closes";

    picker->SetShowToday(true);
    picker->SetShowTodayCircle(false);
    picker->SetWeekNumbers(false);
    // Focus takes effect only in an active window, so the grid's window is activated again after
    // the calendar has closed.
    QApplication::setActiveWindow(window.get());
    Open(1, 1, edDateEdit);
    ASSERT_TRUE(grid->EditMode());
    ASSERT_TRUE(picker->DroppedDown());
    EXPECT_TRUE(calendar->TodayLineShown());
    EXPECT_FALSE(calendar->TodayCircleShown());
    EXPECT_EQ(calendar->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
    // Only the start is compared, as the rest of the line changes with the current day.
    EXPECT_TRUE(calendar->TodayLineText().startsWith(QStringLiteral("Today: ")));
    EXPECT_EQ(droppedDown, 2);
}

TEST_F(GridEditors, UntickedDateEditorWritesAnEmptyCell)
{
    grid->SetCells(1, 1, "15/03/2023");
    grid->OnGetEditorProp = [this](TObject*, int, int, TObject*) { grid->DateTimePicker()->SetShowCheckbox(true); };
    Open(1, 1, edDateEdit);
    TGridDatePicker* picker = grid->DateTimePicker();
    ASSERT_TRUE(picker->isVisible());
    int changes = 0;
    // Installed after opening, so that only the change caused by the click is counted.
    grid->OnEditChange = [&](TObject*, int, int, const QString&) { ++changes; };
    const QPoint box(8, picker->height() / 2);
    // The click is sent straight to the picker's inner line edit, so the point, given in the
    // picker's coordinates, has to be mapped into that child's.
    QTest::mouseClick(picker->findChild<QLineEdit*>(), Qt::LeftButton, {}, picker->findChild<QLineEdit*>()->mapFrom(picker, box));
    EXPECT_FALSE(picker->Checked());
    EXPECT_EQ(changes, 1) << "unticking sends the change";
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->Cells(1, 1), "");
}

// A drop-down editor standing in for the drop-down family's ones.
class FakeDropDown : public QLineEdit, public IGridDropDownEditor {
public:
    // The parent is the grid, which as a Qt parent deletes the editor with itself.
    explicit FakeDropDown(QWidget* parent) : QLineEdit(parent) {}
    QWidget* Control() override { return this; }
    // The brackets mark text that went through this method: "memo" comes back from CellValue as
    // "[memo]", which proves that the cell was written from the editor.
    void ShowInCell(TEditorType, const TRect& Box, const QString& EditText) override
    {
        setGeometry(Box.Left, Box.Top, Box.Right - Box.Left, Box.Bottom - Box.Top);
        setText("[" + EditText + "]");
        show();
        setFocus();
    }
    QString CellValue(TEditorType) override { return text(); }
    // Only counts and does not hide the widget, so the test can tell that the grid hides the
    // control itself.
    void HideFromCell() override { ++hides; }
    int hides = 0;
};

TEST_F(GridEditors, RegisteredDropDownEditorOpensAndIsReadBack)
{
    EXPECT_EQ(grid->MemoDropDown(), nullptr);
    // The registration is not tied to one grid, so the test takes it back at its end by
    // registering a null factory; otherwise later grids would create this fake too.
    RegisterGridDropDownEditor(edMemoDropDown, [](TExStringGrid& g) { return new FakeDropDown(&g); });
    grid->SetCells(1, 1, "memo");
    Open(1, 1, edMemoDropDown);
    auto* fake = dynamic_cast<FakeDropDown*>(grid->MemoDropDown());
    ASSERT_NE(fake, nullptr);
    EXPECT_TRUE(fake->isVisible());
    EXPECT_EQ(grid->EditCtrl(), fake);
    grid->HideInplaceEdit();
    EXPECT_EQ(grid->Cells(1, 1), "[memo]");
    EXPECT_EQ(fake->hides, 1);
    EXPECT_FALSE(fake->isVisible());
    RegisterGridDropDownEditor(edMemoDropDown, nullptr);
}

class UpperCaseChecker : public TExStringGridCheck {
public:
    // Applies to every cell, as column and row are ignored.
    QString Correct(int, int, const QString& Value) override { return Value.toUpper(); }
};

TEST_F(GridEditors, CheckerCorrectsBeforeValidationAndItsFreeingClearsTheLink)
{
    auto* checker = new UpperCaseChecker;
    checker->AutoCorrect = true;
    grid->SetCellChecker(checker);
    Open(1, 1, edNormal);
    QTest::keyClicks(Focused(), "abc");
    QTest::keyClick(Focused(), Qt::Key_Return);
    // The validator sees "ABC" and not the typed "abc", so the correction runs first.
    EXPECT_EQ(validated, QStringList({"ABC"}));
    EXPECT_EQ(grid->Cells(1, 1), "ABC");
    // The test owns the checker; deleting it while it is still set must leave the grid with a null
    // link and no dangling pointer.
    delete checker;
    EXPECT_EQ(grid->CellChecker(), nullptr);

    TExStringGridCheck neutral;
    neutral.AutoCorrect = neutral.AutoMarkError = true;
    grid->SetCellChecker(&neutral);
    Open(2, 1, edNormal);
    QTest::keyClicks(Focused(), "Mixed");
    QTest::keyClick(Focused(), Qt::Key_Return);
    EXPECT_EQ(grid->Cells(2, 1), "Mixed") << "the neutral checker changes nothing";
    // Detached while the local checker is still alive, since the grid outlives this test body.
    grid->SetCellChecker(nullptr);
}

// Pictures are only saved and not compared; the visibility checks are what can fail here. Each
// editor is closed by Escape before the next opens, so the cells keep their texts.
TEST_F(GridEditors, ScreenshotOfTheEditorsInCells)
{
    grid->SetDefaultColWidth(110);
    grid->UnitEditBtn()->Units().Add("mm");
    grid->SetCells(1, 1, "42");
    grid->SetCells(2, 2, "12mm");
    Open(1, 1, edSpinEdit);
    EXPECT_TRUE(grid->SpinEdit()->isVisible());
    platform::SaveScreenshot(*window, "grid_spin_editor");
    Key(Qt::Key_Escape);
    Open(2, 2, edUnitEditBtn);
    EXPECT_TRUE(grid->UnitEditBtn()->isVisible());
    platform::SaveScreenshot(*window, "grid_unit_editor");
    Key(Qt::Key_Escape);
    grid->SetCells(1, 3, "15/03/2023");
    Open(1, 3, edDateEdit);
    EXPECT_TRUE(grid->DateTimePicker()->isVisible());
    platform::SaveScreenshot(*window, "grid_date_editor");
    Key(Qt::Key_Escape);
}

}  // namespace
