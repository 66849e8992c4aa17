// The grid's drop-down cell editors in a shown offscreen grid: opening, the
// value in and out per kind, the grid keys and the grid events.

#include "grid/dropdown/editors/GridDropDownEditors.h"
#include "grid/dropdown/base/DropDownForm.h"
#include "grid/dropdown/items/ItemSelector.h"
#include "grid/dropdown/watch/ExWatch.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "grid/foundation/util/ExUtilText.h"
#include "grid/foundation/styles/DropDownAppearance.h"
#include "platform/core/runtime/Clock.h"
#include "platform/core/locale/DateTimeText.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/text/StringList.h"
#include "platform/picture/ImageList.h"
#include "platform/ui/controls/Memo.h"
#include "platform/ui/controls/TrackBar.h"
#include "platform/ui/window/ModalSeams.h"
#include "platform/ui/window/Timer.h"
#include "tests/grid/cells/GridInWindow.h"
#include "tests/grid/dropdown/base/DropDownFixture.h"
#include "tests/grid/dropdown/items/PickerFixture.h"
#include "tests/grid/foundation/util/ExUtilTestLocale.h"
#include "tests/support/KeyPresses.h"
#include "tests/support/MouseClicks.h"
#include "tests/support/WheelShapes.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Fixture for the tests below. The cell at column editCol, row 1 gets the editor named by kind,
// and the other cells keep their default. A test sets kind, writes the cell and presses F2, mostly
// through Open, then acts through the widget that holds the focus and reads the cell back. The
// screen and the clock are replaced for the time of a test, so pop-up placement and timing do not
// depend on the machine.
class DropDownEditors : public GridInWindow {
protected:
    platform::ScopedFormatSettings locale{gridtest::EnglishDayFirst()};
    TEditorType kind = edNormal;
    int editCol = 1;
    // The replaced clock returns this value. No test changes it, so the time seen through that
    // clock stands still.
    qint64 now = 100000;

    void SetUp() override
    {
        // The screen and the clock are put in before MakeGrid, so the grid and its editors meet
        // the one 1000 by 800 screen and the stopped clock from the start.
        platform::SetScreenFactsForTesting(
            std::make_shared<dropdowntest::FakeScreens>(std::vector<TRect>{{0, 0, 1000, 800}}));
        platform::SetClockForTesting([this] { return now; });
        MakeGrid(600, 560);
        grid->SetDefaultColWidth(110);
        // The handler reads kind and editCol each time it is raised, so a test can switch to
        // another editor by setting kind before the next F2, without a new handler. Leaving
        // AEditor alone gives a cell its default editor.
        grid->OnGetEditorType = [this](TObject*, int ACol, int ARow, TEditorType& AEditor) {
            if (ACol == editCol && ARow == 1)
                AEditor = kind;
        };
    }
    // The handlers hold the test's locals; the closing window may still raise them.
    void TearDown() override
    {
        grid->OnDateTimeChange = nullptr;
        grid->OnDatePickerCloseUp = nullptr;
        grid->OnCellValidate = nullptr;
        grid->OnEditChange = nullptr;
        grid->OnKeyPress = nullptr;
        grid->OnDropDownHeaderButtonClick = nullptr;
        grid->OnDropDownFooterButtonClick = nullptr;
        // The window closes here while the replaced screen and clock are still in force. Putting
        // the real ones back first would let a closing pop-up see another screen or a jump in
        // time.
        GridInWindow::TearDown();
        platform::SetScreenFactsForTesting(nullptr);
        platform::SetClockForTesting(nullptr);
    }
    void Show()
    {
        // ShowWindow comes first because the grid can take the keyboard focus only in a shown
        // window. The events are run afterwards so that the move to cell (1,1) has settled before
        // a key follows.
        ShowWindow();
        grid->setFocus();
        grid->SetCol(1);
        grid->SetRow(1);
        QCoreApplication::processEvents();
    }
    // A key as a person presses it, to the window that holds the focus.
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The focus is looked up at each press, since it may be in the grid, in an editor, in a
        // part of it such as the time picker, or in an open pop-up. With no focus the assertion
        // records a failure and returns from Key alone; the calling test runs on.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        dropdowntest::TypeKey(*focus, key, mods);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    void Type(const QString& text)
    {
        for (const QChar c : text) {
            // The focus is asked for again at each character, because a character can open an
            // editor or move to another field, and the next one must go where a person's next key
            // would go. Unlike Key, this does not check for a missing focus widget.
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClicks(focus, QString(c));
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    void Open(TEditorType Kind, const QString& Text)
    {
        // The order matters: kind is set before the grid asks for an editor, and the text is in
        // the cell before F2, so the edit starts from it. An earlier edit of the cell must have
        // ended. With an editor still open, SetCells would count as a write by code into the
        // running edit, which other tests check on purpose.
        kind = Kind;
        grid->SetCells(1, 1, Text);
        Show();
        Key(Qt::Key_F2);
    }
    // Ends the open edit by Enter (0), Tab (1) or a click on another cell (2).
    void Leave(int how)
    {
        if (how == 0)
            Key(Qt::Key_Return);
        else if (how == 1)
            Key(Qt::Key_Tab);
        else {
            // Cell (3,4) lies outside row 1, so it gets no drop-down editor from the handler. The
            // point 5 pixels inside its corner keeps the click off the cell's edges.
            const TRect r = grid->CellRect(3, 4);
            testsupport::ClickAsPerson(grid->viewport(), QPoint(r.Left + 5, r.Top + 5));
        }
        QCoreApplication::processEvents();
    }
    // The settings of the named locale; none: the fixture's own again.
    static void UseLocale(const char* Name)
    {
        // The override stays in force after the call. Each test that names a locale calls this
        // with a null name at its end, which puts the English day-first settings back for what
        // follows.
        platform::SetFormatSettingsOverride(Name ? platform::FormatSettingsFromLocale(QLocale(QLatin1String(Name)))
                                                 : gridtest::EnglishDayFirst());
    }
    // The result is null when kind has no drop-down editor. The editor exists apart from any edit:
    // setups call this to fill a list before a cell is opened, and tests still use it after the
    // edit has ended and the editor is hidden.
    QWidget* Editor() { return grid->DropDownEditor(kind) ? grid->DropDownEditor(kind)->Control() : nullptr; }
    // The captions (Alpha, Beta and Bravo unless given) into the detail,
    // multi-column or grid drop-down of Kind.
    void AddItems(TEditorType Kind, const QStringList& captions = {QStringLiteral("Alpha"), QStringLiteral("Beta"),
                                                                  QStringLiteral("Bravo")})
    {
        // The branch is chosen by the class of the control, not by Kind, so for a kind without
        // items the call does nothing and reports nothing. Items are appended: a second call for
        // the same kind adds to the first set and, for the two column lists, adds another column.
        IGridDropDownEditor* editor = grid->DropDownEditor(Kind);
        QWidget* control = editor ? editor->Control() : nullptr;
        if (auto* detail = dynamic_cast<TGridDetailPickerDropDown*>(control)) {
            for (const QString& caption : captions)
                detail->Items()->Add()->SetCaption(caption);
        } else if (auto* multi = dynamic_cast<TGridGridDropDown*>(control)) {
            multi->Columns()->Add();
            for (const QString& caption : captions)
                multi->Items()->Add()->Text << caption;
        } else if (auto* exGrid = dynamic_cast<TGridExGridDropDown*>(control)) {
            exGrid->Columns()->Add();
            for (const QString& caption : captions)
                exGrid->Items()->Add()->Text << caption;
        }
    }
    template <typename T>
    T* As()
    {
        // The result is null when the editor of the current kind has another class. Helpers that
        // serve several kinds use it as their type test, so kind has to be set before the call.
        return dynamic_cast<T*>(Editor());
    }
    // The ways a user leaves a cell whose list is open.
    struct WayOut {
        const char* name;
        std::function<void()> leave;
    };
    std::vector<WayOut> WaysOutOfAnOpenList()
    {
        // The window owns the line edit. Call this before the window is shown: a child made
        // earlier appears together with its parent, while one made later stays hidden until it is
        // shown itself and could not be clicked. Each call adds one more line edit at the same
        // place, so a test calls it once and reuses the ways.
        auto* other = new QLineEdit(window.get());
        other->move(0, 250);
        return {
            {"Enter", [this] { Key(Qt::Key_Return); }},
            {"Esc", [this] { Key(Qt::Key_Escape); }},
            {"a click on a free cell",
             [this] {
                 const TRect r = grid->CellRect(3, 4);
                 testsupport::ClickAsPerson(grid->viewport(), QPoint(r.Left + 5, r.Top + 5));
             }},
            {"the focus going elsewhere", [other] { testsupport::ClickAsPerson(other, QPoint(5, 5)); }},
        };
    }
    // Takes the way out; a way that only closed the list ends the edit the
    // second time, and Esc ends what is still open after that.
    void LeaveOpenList(const WayOut& way)
    {
        way.leave();
        QCoreApplication::processEvents();
        // With a list open, Enter may do no more than take the item and close the list, which
        // leaves the edit running. The same act is then repeated on the closed editor. A way that
        // ended the edit at once is not repeated, since a second Enter would reach the grid
        // itself.
        if (grid->EditMode())
            way.leave();
        QCoreApplication::processEvents();
        if (grid->EditMode())
            Key(Qt::Key_Escape);
    }
};

// ---- every kind --------------------------------------------------------------------------------

struct KindCase {
    const char* name;
    TEditorType kind;
};

class EveryKind : public DropDownEditors, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EveryKind, OpensOnF2OverTheCellInItsColour)
{
    grid->SetColors(1, 1, 0xCCEEDD);
    Open(GetParam().kind, QString());
    QWidget* editor = Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(grid->EditMode());
    const TRect r = grid->CellRect(1, 1);
    EXPECT_EQ(editor->pos(), QPoint(r.Left, r.Top));
    // The editor starts at the cell's corner and is one pixel narrower than the cell's rectangle.
    // A change of the default column width does not touch this check, as both sides come from the
    // same CellRect.
    EXPECT_EQ(editor->width(), r.Right - r.Left - 1);
    auto* control = dynamic_cast<platform::TControl*>(editor);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Color(), TColor(0xCCEEDD));
    // Both sides are truth values: the grid must record the editor as its EditCtrl for each kind
    // but edDateTimeEdit, and for that one must not.
    EXPECT_EQ(grid->EditCtrl() == editor, GetParam().kind != edDateTimeEdit) << "kind 28 records no control";
    // The date-and-time editor is no TExCustomDropDown, so the cast gives null for it and its
    // border is read through TExDateTimePicker.
    if (auto* dropDown = dynamic_cast<TExCustomDropDown*>(editor))
        EXPECT_EQ(dropDown->BorderStyle(), bsEditNone);
    else
        EXPECT_EQ(As<TExDateTimePicker>()->BorderStyle(), bsEditNone);
    // This part runs when the SCREENSHOT_DIR variable is set. It stands after the checks because
    // it opens the pop-up, which would change the state they look at. The date-and-time kind gets
    // the window picture alone.
    if (std::getenv("SCREENSHOT_DIR")) {
        if (auto* dropDown = dynamic_cast<TExCustomDropDown*>(editor)) {
            dropDown->ShowDropDown();
            QCoreApplication::processEvents();
        }
        platform::SaveScreenshot(*window, QStringLiteral("cell_editor_%1").arg(GetParam().name));
        if (auto* dropDown = dynamic_cast<TExCustomDropDown*>(editor); dropDown && dropDown->DroppedDown())
            platform::SaveScreenshot(*dropDown->DropDownForm(), QStringLiteral("cell_editor_%1_popup").arg(GetParam().name));
    }
}

TEST_P(EveryKind, FocusLeavingEndsTheEdit)
{
    auto* other = new QLineEdit(window.get());
    other->move(0, 250);
    Open(GetParam().kind, QString());
    ASSERT_TRUE(Editor()->isVisible());
    // The focus is moved by code and not by a click, so the edit has to end from the loss of focus
    // itself, with no mouse event to help. The editor is then hidden but not deleted, which is why
    // Editor() can still be asked.
    other->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Editor()->isVisible());
    EXPECT_FALSE(grid->EditMode());
}

// A wheel turn or a thumb button over a part of the window that takes no
// focus ends the edit of every list and drop-down kind as a click on another
// cell does: the keys stay with the grid, and Enter or Space never reach the
// window's next control (its OK).
TEST_F(DropDownEditors, LeavingOverAPlaceWithoutFocusKeepsTheKeysInTheGrid)
{
    // A QLabel takes no focus by default, so a wheel turn or button press over it gives the
    // keyboard focus no new owner. The OK button can take it, and is the place where keys would
    // land if the closing editor passed its focus on to the next control.
    auto* title = new QLabel(QStringLiteral("Title"), window.get());
    title->setGeometry(0, 210, 300, 30);
    auto* ok = new QPushButton(QStringLiteral("OK"), window.get());
    ok->setGeometry(320, 250, 75, 24);
    int okClicks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&okClicks] { ++okClicks; });
    const TEditorType kinds[] = {edComboList,         edComboEdit,         edDateTimeEdit,       edTrackbarDropDown,
                                 edMemoDropDown,      edCalculatorDropDown, edTimePickerDropDown, edDetailDropDown,
                                 edGridDropDown,      edColorPickerDropDown, edImagePickerDropDown, edExGridDropDown};
    const std::pair<const char*, std::function<void()>> leavings[] = {
        {"wheel notch over the title",
         [title] { testsupport::SendWheel(title, title->rect().center(), testsupport::WheelShapeNamed("wheel notch away")); }},
        {"X button 8 on the title",
         [title] {
             testsupport::DeliverClick(title, title->rect().center(), testsupport::ClickDeliveryNamed("back click, apart"));
         }},
        {"X button 9 on the title's corner",
         [title] { testsupport::DeliverClick(title, QPoint(1, 1), testsupport::ClickDeliveryNamed("forward click, in one turn")); }}};
    // Twelve kinds, three ways of leaving and two keys make 72 rounds in one window, so each round
    // has to hand over a grid that is not editing.
    for (const TEditorType editorKind : kinds)
        for (const auto& [leaving, leave] : leavings)
            for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
                SCOPED_TRACE(std::string(leaving) + ", kind " + std::to_string(int(editorKind)) +
                             (key == Qt::Key_Return ? ", Enter" : ", Space"));
                Open(editorKind, QString());
                ASSERT_TRUE(grid->EditMode());
                leave();
                EXPECT_FALSE(grid->EditMode());
                QWidget* focus = QApplication::focusWidget();
                // The focus may be on the grid or on a child of it such as its viewport. A null
                // focus fails as well, because the keys would then be lost.
                EXPECT_TRUE(focus && (focus == grid || grid->isAncestorOf(focus)))
                    << "the focus went to " << (focus ? focus->metaObject()->className() : "nothing");
                // The key is handed to the window and not to a widget the test picked, so it ends
                // up wherever the window's focus really is. A focus that had slipped to the button
                // would show as a click counted in okClicks.
                testsupport::TypeKey(*window, key);
                EXPECT_EQ(okClicks, 0) << "the key pressed the window's OK";
                // The count is cleared so that one wrong press is reported for its own round and
                // does not fail the rounds after it. Enter or Space may have opened the cell's
                // editor again, and Esc closes that before the next Open.
                okClicks = 0;
                if (grid->EditMode())
                    Key(Qt::Key_Escape);
            }
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryKind,
                         ::testing::Values(KindCase{"DateTime", edDateTimeEdit}, KindCase{"Trackbar", edTrackbarDropDown},
                                           KindCase{"Memo", edMemoDropDown}, KindCase{"Calculator", edCalculatorDropDown},
                                           KindCase{"TimePicker", edTimePickerDropDown}, KindCase{"Detail", edDetailDropDown},
                                           KindCase{"MultiColumn", edGridDropDown}, KindCase{"Color", edColorPickerDropDown},
                                           KindCase{"Image", edImagePickerDropDown}, KindCase{"ExGrid", edExGridDropDown}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- values per kind -----------------------------------------------------------------------------

TEST_F(DropDownEditors, DateTimeTakesTheTypedMinuteOnEnterAndEscLeavesTheCell)
{
    Open(edDateTimeEdit, QStringLiteral("31/12/2023 10:30"));
    auto* picker = As<TGridDateTimePicker>();
    ASSERT_NE(picker, nullptr);
    ASSERT_NE(picker->TimePicker(), nullptr);
    picker->TimePicker()->setFocus(Qt::MouseFocusReason);
    // Field 0 of the time picker is the hour and field 1 the minute. Typing 45 there turns 10:30
    // into 10:45, while the date, held by the outer picker, stays as it was.
    picker->TimePicker()->SelectField(1);
    Type(QStringLiteral("45"));
    EXPECT_TRUE(grid->EditMode());
    Key(Qt::Key_Return);
    EXPECT_FALSE(grid->EditMode()) << "Enter in the time picker ends the edit";
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("31/12/2023 10:45"));

    // Esc after an edited time: the cell stays as it was.
    Key(Qt::Key_F2);
    picker->TimePicker()->setFocus(Qt::MouseFocusReason);
    picker->TimePicker()->SelectField(0);
    Type(QStringLiteral("08"));
    Key(Qt::Key_Escape);
    EXPECT_FALSE(grid->EditMode());
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("31/12/2023 10:45"));
    // After Esc the focus must be back on the grid. Left on the hidden time picker, it would keep
    // the next arrow key or F2 from the grid.
    EXPECT_TRUE(grid->hasFocus());
}

// Both date editors drop their calendar on F4 and on Alt+Down, and the
// dropped calendar takes the user's keys: Right then Enter picks the next day.
TEST_F(DropDownEditors, F4AndAltDownDropTheCalendarWhichTakesArrowsAndEnter)
{
    // The dates are chosen so that one day forward crosses a border: 31/12/2023 goes into the next
    // year, 28/02/2024 to the 29th of a leap year, and 28/02/2023 straight to 1 March. In the two
    // date-and-time rows the time of day must come through the pick unchanged.
    const struct {
        TEditorType kind;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QString text;
        QString expected;
    } cases[] = {
        {edDateEdit, Qt::Key_F4, Qt::NoModifier, "31/12/2023", "01/01/2024"},
        {edDateEdit, Qt::Key_Down, Qt::AltModifier, "28/02/2024", "29/02/2024"},
        {edDateTimeEdit, Qt::Key_F4, Qt::NoModifier, "31/12/2023 10:30", "01/01/2024 10:30"},
        {edDateTimeEdit, Qt::Key_Down, Qt::AltModifier, "28/02/2023 23:59", "01/03/2023 23:59"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " key " << c.key);
        Open(c.kind, c.text);
        ASSERT_TRUE(grid->EditMode());
        Key(c.key, c.mods);
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr) << "the calendar drops";
        auto* calendar = popup->findChild<QCalendarWidget*>();
        ASSERT_NE(calendar, nullptr);
        EXPECT_TRUE(calendar->isAncestorOf(QApplication::focusWidget())) << "the calendar takes the keys";
        Key(Qt::Key_Right);
        Key(Qt::Key_Return);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        // Picking a day closes the calendar but may leave the cell in edit. One more Enter then
        // commits, so the check of the text holds for both editors.
        if (grid->EditMode())
            Key(Qt::Key_Return);
        EXPECT_FALSE(grid->EditMode());
        EXPECT_EQ(grid->Cells(1, 1), c.expected);
    }
}

// Code that ends the edit (a sort, a row put in) while the calendar is
// dropped down closes the calendar with its editor: nothing is left over the
// grid to pick a date for a cell no longer edited.
TEST_F(DropDownEditors, TheDroppedCalendarClosesWithTheEditCodeEnds)
{
    const struct {
        const char* name;
        // A plain function pointer is enough, since the lambdas capture nothing; the grid is
        // passed in.
        void (*act)(TExStringGrid&);
    } acts[] = {
        {"Sort", [](TExStringGrid& g) { g.Sort(1, sdAscending); }},
        {"InsertRows", [](TExStringGrid& g) { g.InsertRows(1, 1); }},
    };
    for (const auto& a : acts) {
        SCOPED_TRACE(a.name);
        // InsertRows makes the grid longer, so the row count is set again at the start of each
        // round.
        grid->SetRowCount(5);
        Open(edDateTimeEdit, QStringLiteral("31/12/2023 10:30"));
        ASSERT_TRUE(grid->EditMode());
        Key(Qt::Key_F4);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the calendar drops";
        a.act(*grid);
        QCoreApplication::processEvents();
        EXPECT_FALSE(grid->EditMode());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        // If the check above failed, the calendar would still be open and would take the events of
        // the next round. Hiding it keeps one failure from causing others.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->hide();
    }
}

// Picking the date the calendar shows is a pick: an empty cell gets today.
TEST_F(DropDownEditors, DateTimePickingTheShownDateOfAnEmptyCellEntersToday)
{
    for (const bool byMouse : {false, true}) {
        SCOPED_TRACE(byMouse ? "click" : "Enter");
        Open(edDateTimeEdit, QString());
        auto* picker = As<TGridDateTimePicker>();
        ASSERT_NE(picker, nullptr);
        Key(Qt::Key_F4);
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        auto* calendar = popup->findChild<QCalendarWidget*>();
        ASSERT_NE(calendar, nullptr);
        const QDate today = QDate::currentDate();
        // An empty cell gives the calendar no date, so it must stand on today before the pick.
        // Picking it changes no selection, which is the point: the pick has to count although the
        // shown date stays the same.
        ASSERT_EQ(calendar->selectedDate(), today);
        if (byMouse) {
            auto* days = calendar->findChild<QAbstractItemView*>();
            ASSERT_NE(days, nullptr);
            QModelIndex cell;
            // The search finds the selected day in the calendar's table. The outer loop stops once
            // a row has given a valid index. The index gives the rectangle in viewport
            // coordinates, so the click below goes to the viewport and not to the view.
            for (int r = 0; r < days->model()->rowCount() && !cell.isValid(); ++r)
                for (int col = 0; col < days->model()->columnCount(); ++col)
                    if (days->selectionModel()->isSelected(days->model()->index(r, col)))
                        cell = days->model()->index(r, col);
            ASSERT_TRUE(cell.isValid());
            testsupport::Click(days->viewport(), days->visualRect(cell).center());
        } else {
            Key(Qt::Key_Return);
        }
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        if (grid->EditMode())
            Key(Qt::Key_Return);
        EXPECT_FALSE(grid->EditMode());
        // The text is compared up to the blank after the date, so any time of day may follow. The
        // blank matters: it shows that a whole date and time was written and not the date alone.
        EXPECT_TRUE(grid->Cells(1, 1).startsWith(today.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ')))
            << grid->Cells(1, 1).toStdString();
        grid->SetCells(1, 1, QString());
    }
}

TEST_F(DropDownEditors, DateTimeEscOnAnEmptyCellLeavesItEmptyAndUntickedWritesNothing)
{
    grid->OnGetEditorProp = [](TObject*, int, int, TObject*) {};
    Open(edDateTimeEdit, QString());
    Key(Qt::Key_Escape);
    EXPECT_EQ(grid->Cells(1, 1), QString());

    auto* picker = As<TGridDateTimePicker>();
    // The grid keeps one date-and-time editor and uses it again for the second F2, so the check
    // box set here is there when the cell opens. For the same reason it is switched off again at
    // the end.
    picker->SetShowCheckbox(true);
    grid->SetCells(1, 1, QStringLiteral("31/12/2023 10:30"));
    Key(Qt::Key_F2);
    testsupport::Click(picker, QPoint(8, picker->height() / 2));
    EXPECT_FALSE(picker->Checked());
    Key(Qt::Key_Return);
    // An unticked picker stands for no date, so Enter replaces 31/12/2023 10:30 with an empty text
    // instead of leaving the old one.
    EXPECT_EQ(grid->Cells(1, 1), QString());
    picker->SetShowCheckbox(false);
}

TEST_F(DropDownEditors, DateTimeTabWithGoTabsWritesTheWholeValueAndMovesOn)
{
    grid->SetOptions(grid->Options() | goTabs);
    Open(edDateTimeEdit, QStringLiteral("31/12/2023 10:30"));
    auto* picker = As<TGridDateTimePicker>();
    picker->TimePicker()->setFocus(Qt::MouseFocusReason);
    picker->TimePicker()->SelectField(0);
    // Up on field 0 moves the hour from 10 to 11. The focus is in the inner time picker when Tab
    // comes, so Tab has to leave the whole editor and not step from the time to the date.
    Key(Qt::Key_Up);
    Key(Qt::Key_Tab);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("31/12/2023 11:30")) << "the date and the time, not the date field alone";
}

TEST_F(DropDownEditors, DateTimeReportsChangesAndDirectDateCloseEndsAfterTheCloseUpEvent)
{
    std::vector<std::tuple<int, int, double>> changes;
    // The handler receives the whole date and time as one number, though the key was pressed in
    // the time picker: the step from 10:30 to 11:30 is reported once, as 31/12/2023 11:30 for
    // column 1, row 1.
    grid->OnDateTimeChange = [&](TObject*, int ACol, int ARow, double V) { changes.emplace_back(ACol, ARow, V); };
    QStringList order;
    // The handler notes whether the grid is still editing at the moment it is raised. The expected
    // closeup-editing shows that the user's event comes first and that DirectDateClose ends the
    // edit and writes the cell after it.
    grid->OnDatePickerCloseUp = [&](TObject*) { order << (grid->EditMode() ? "closeup-editing" : "closeup-closed"); };
    grid->MouseActions()->SetDirectDateClose(true);
    Open(edDateTimeEdit, QStringLiteral("31/12/2023 10:30"));
    auto* picker = As<TGridDateTimePicker>();
    picker->TimePicker()->setFocus(Qt::MouseFocusReason);
    picker->TimePicker()->SelectField(0);
    Key(Qt::Key_Up);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(std::get<0>(changes[0]), 1);
    EXPECT_EQ(std::get<1>(changes[0]), 1);
    EXPECT_EQ(platform::DateTimeFromValue(std::get<2>(changes[0])), QDateTime(QDate(2023, 12, 31), QTime(11, 30)));
    // The calendar's closing, as the picker reports it.
    picker->OnCloseUp(picker);
    EXPECT_EQ(order, QStringList{"closeup-editing"});
    EXPECT_FALSE(grid->EditMode());
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("31/12/2023 11:30"));
}

// The picker shows the date in the order the cell is written in, also when
// the user's settings changed since the editor was made: a first field that
// is the day in one locale and the month in another would step the other.
TEST_F(DropDownEditors, DateTimeShowsTheDateInTheUsersOrderAfterTheSettingsChanged)
{
    // The grid's date-and-time editor is made once and serves all three rounds, so from the second
    // round on it has to take over settings that changed after it was made. With the day-first
    // order kept, 3/15/2023 would be shown in the wrong order. The time stands in the time picker,
    // so text() holds the date alone.
    const struct {
        const char* locale;
        QString text;
        QString shown;
    } cases[] = {
        {"en_AU", "15/3/2023 1:45 pm", "15/3/2023"},
        {"en_US", "3/15/2023 1:45 PM", "3/15/2023"},
        {"de_DE", "15.03.2023 13:45", "15.03.2023"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        UseLocale(c.locale);
        Open(edDateTimeEdit, c.text);
        auto* picker = As<TGridDateTimePicker>();
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->text().toStdString(), c.shown.toStdString());
        Key(Qt::Key_Escape);
        EXPECT_EQ(grid->Cells(1, 1), c.text);
    }
    UseLocale(nullptr);
}

// The user turns to another window in the middle of the edit and back: the
// cell then holds the stepped value, or its own text after a step that moved
// nothing, as by Enter.
TEST_F(DropDownEditors, DateTimeStepKeptWhenTheUserTurnsToAnotherWindow)
{
    UseLocale("en_AU");
    QLineEdit otherWindow;
    otherWindow.show();
    const QString text = QStringLiteral("31/1/2023 12:30 am");
    // Up starts on day 31, the largest there is, so nothing moves and the cell must keep its text.
    // Down gives the 30th. The text has the lower-case am of its locale, so a needless rewrite in
    // another form would show.
    for (const auto& [key, written] : {std::pair{Qt::Key_Up, text}, std::pair{Qt::Key_Down, QStringLiteral("30/1/2023 12:30 am")}}) {
        SCOPED_TRACE(key == Qt::Key_Up ? "Up" : "Down");
        QApplication::setActiveWindow(window.get());
        Open(edDateTimeEdit, text);
        ASSERT_TRUE(grid->EditMode());
        Key(key);
        QApplication::setActiveWindow(&otherWindow);
        otherWindow.setFocus(Qt::ActiveWindowFocusReason);
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(window.get());
        QCoreApplication::processEvents();
        // The edit may have ended when the window lost the focus, or may still be open on the
        // return. Either is accepted; what counts is the text after it is over.
        if (grid->EditMode())
            Key(Qt::Key_Return);
        EXPECT_FALSE(grid->EditMode());
        EXPECT_EQ(grid->Cells(1, 1).toStdString(), written.toStdString());
    }
    UseLocale(nullptr);
}

TEST_F(DropDownEditors, TrackbarPositionComesFromTheTextAndGoesBack)
{
    Open(edTrackbarDropDown, QStringLiteral("7"));
    auto* bar = As<TGridTrackbarDropDown>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Position(), 7);
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(bar->DroppedDown());
    Key(Qt::Key_Right);
    // Each Right is one step: 7 becomes 9 after two. The single Enter that follows closes the
    // pop-up and ends the edit, with no second Enter needed.
    Key(Qt::Key_Right);
    EXPECT_EQ(bar->Position(), 9);
    Key(Qt::Key_Return);
    EXPECT_FALSE(grid->EditMode()) << "Enter on the open track bar commits";
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("9"));
}

TEST_F(DropDownEditors, MemoLinesReachTheCellAtEachChange)
{
    Open(edMemoDropDown, QString());
    auto* memo = As<TGridMemoDropDown>();
    ASSERT_NE(memo, nullptr);
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(memo->DroppedDown());
    Type(QStringLiteral("ab"));
    // The cell is read while the edit is still running, because the memo passes each change on at
    // once. The trimmed text lets a line break at the end pass. Enter inside the open memo adds a
    // line, so the cell grows to ab, a line break and c.
    EXPECT_EQ(grid->Cells(1, 1).trimmed(), QStringLiteral("ab"));
    Key(Qt::Key_Return);
    Type(QStringLiteral("c"));
    EXPECT_EQ(grid->Cells(1, 1).trimmed(), QStringLiteral("ab\r\nc"));
}

TEST_F(DropDownEditors, CalculatorComputesThePendingResultOnEnter)
{
    Open(edCalculatorDropDown, QStringLiteral("12"));
    // The 12 from the cell is the first operand, and the typed *3 is still pending when Enter
    // comes. Enter has to work it out first, and the cell gets 36.00, with two decimals, rather
    // than 12 or 3.
    Type(QStringLiteral("*3"));
    Key(Qt::Key_Return);
    EXPECT_FALSE(grid->EditMode());
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("36.00"));
}

// In ar_EG a user types the locale's own digits: the calculator takes them
// as its digits, and the cell reads the result; superscripts are no digits.
TEST_F(DropDownEditors, CalculatorTakesTheLocalesOwnDigits)
{
    UseLocale("ar_EG");
    Open(edCalculatorDropDown, QString());
    // The keys are 1, 2, a superscript two, * and 2 in the locale's digits. The superscript must
    // be dropped, which gives 12 * 2 = 24; taken as a digit it would give 122 * 2 = 244. The
    // events are built by hand with key code 0, so the calculator has nothing but their text to go
    // by.
    for (const QChar c : QStringLiteral("\u0661\u0662\u00B2*\u0662")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(QApplication::focusWidget(), &release);
        QCoreApplication::processEvents();
    }
    Key(Qt::Key_Return);
    EXPECT_FALSE(grid->EditMode());
    EXPECT_EQ(grid->Floats(1, 1), 24.0) << grid->Cells(1, 1).toStdString();
    UseLocale(nullptr);
}

// The calculator writes into an empty cell only a number the user entered:
// keys it ignores and an operation alone leave the cell empty, and a cell
// with a number keeps its text byte for byte after an ignored key. An input
// method's full-width keys and the locale's own digits, of every plane and
// committed one by one or at once, are digits.
TEST_F(DropDownEditors, CalculatorWritesOnlyANumberTheUserEntered)
{
    // Each string is sent as one key press, whatever its length. Two digits in one string are
    // therefore an input method's commit at once, and two strings of one digit are two commits.
    const auto typeKeys = [](const QStringList& keys) {
        for (const QString& text : keys) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
            QApplication::sendEvent(QApplication::focusWidget(), &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
            QApplication::sendEvent(QApplication::focusWidget(), &release);
            QCoreApplication::processEvents();
        }
    };
    // A row gives the locale, the cell's text, the keys and the outcome. For example, a cell of 12
    // with the minus sign U+2212 and 3 gives 9.00, while the dash U+2013 in the same place leaves
    // 12 as it was. After an operator a minus is a sign: 5, *, minus, 2 gives -10.00.
    const struct {
        const char* locale; // none: the fixture's own
        QString cell;
        QStringList keys;
        QString written; // a number, as the cell reads; else the cell's text
        double value;
    } cases[] = {
        {nullptr, "", {"a"}, "", 0},
        {nullptr, "", {"+"}, "", 0},
        {nullptr, "", {"a", "-"}, "", 0},
        {nullptr, "12", {"a"}, "12", 0},
        {nullptr, "", {"\uFF11", "\uFF12", "\uFF0E", "\uFF15"}, "12.50", 12.5},
        {nullptr, "", {"\uFF11\uFF12\uFF0E\uFF15"}, "12.50", 12.5},
        {nullptr, "", {"\uFF13", "\uFF0A", "\uFF14"}, "12.00", 12},
        {nullptr, "12", {"\u2212", "3"}, "9.00", 9},
        {nullptr, "12", {"\uFE63", "3"}, "9.00", 9},
        {nullptr, "12", {"\u2013", "3"}, "12", 0},
        // every minus of the one set is the minus; a dash makes no value
        {nullptr, "", {"5", "-", "2"}, "3.00", 3},
        {nullptr, "", {"5", "\u2212", "2"}, "3.00", 3},
        {nullptr, "", {"5", "\uFF0D", "2"}, "3.00", 3},
        {nullptr, "", {"5", "\uFE63", "2"}, "3.00", 3},
        {nullptr, "", {"\u2212", "5"}, "-5.00", -5},
        {nullptr, "", {"\uFF0D", "5"}, "-5.00", -5},
        {nullptr, "", {"5", "*", "\u2212", "2"}, "-10.00", -10},
        {nullptr, "", {"\u2013", "5"}, "", 0},
        {nullptr, "", {"5", "\u2014", "2"}, "", 0},
        {"ja_JP", "", {"\uFF15", "\uFF0D", "\uFF12"}, "3.00", 3},
        {"en_US", "", {"\uFF11\uFF12\uFF0E\uFF15"}, "12.50", 12.5},
        {"ff_Adlm_GN", "", {QString::fromUcs4(U"\U0001E951\U0001E952")}, "", 12},
        {"ccp_BD", "", {QString::fromUcs4(U"\U00011137\U00011138")}, "", 12},
        {"hi_IN", "", {"\u0967\u0968"}, "", 12},
        {"hi_IN", "", {"\u0967", "\u0968"}, "", 12},
        {"ccp", "", {QString::fromUcs4(U"\U00011137\U00011138")}, "", 12},
        {"ccp", "", {QString::fromUcs4(U"\U00011137"), QString::fromUcs4(U"\U0001113B")}, "", 15},
        {"ff_Adlm_SN", "", {QString::fromUcs4(U"\U0001E952"), "*", QString::fromUcs4(U"\U0001E953")}, "", 6},
        {"ff_Adlm_SN", "", {"x"}, "", 0},
        // a negative the cell shows in parentheses or after a sign and a
        // blank is the calculator's operand as it is the sum's
        {nullptr, "(12)", {"+", "1", "="}, "-11.00", -11},
        {nullptr, "- 12", {"+", "1", "="}, "-11.00", -11},
        {"de_DE", "(12)", {"+", "1", "="}, "", -11},
        {"de_DE", "- 12", {"+", "1", "="}, "", -11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.locale ? c.locale : "fixture") << " cell \"" << c.cell.toStdString()
                                        << "\" keys " << c.keys.join(u'|').toStdString());
        UseLocale(c.locale);
        Open(edCalculatorDropDown, c.cell);
        typeKeys(c.keys);
        Key(Qt::Key_Return);
        EXPECT_FALSE(grid->EditMode());
        // A value of 0 means that the number is not compared; the rows with 0 are the ones that
        // must leave the cell's text alone.
        if (c.value != 0) {
            EXPECT_EQ(grid->Floats(1, 1), c.value) << grid->Cells(1, 1).toStdString();
        }
        // An empty written text beside a value other than 0 means that the text is not compared,
        // because its form belongs to the locale. With a value of 0 the empty text is meant
        // literally: the cell must be empty.
        if (!c.written.isEmpty() || c.value == 0) {
            EXPECT_EQ(grid->Cells(1, 1), c.written);
        }
    }
    UseLocale(nullptr);
}

// A number pasted into the calculator of an empty cell is entered: every
// way out writes it, as typing its digits would.
TEST_F(DropDownEditors, CalculatorOfAnEmptyCellWritesAPastedNumber)
{
    for (const int leave : {0, 1, 2}) {
        SCOPED_TRACE(leave);
        Open(edCalculatorDropDown, QString());
        QGuiApplication::clipboard()->setText(QStringLiteral("12.5"));
        Key(Qt::Key_V, Qt::ControlModifier);
        // The calculator must show the pasted number before the edit ends. The beginning is
        // compared, so decimals added behind it do not matter here; the cell itself must read
        // exactly 12.50.
        ASSERT_TRUE(As<TGridCalculatorDropDown>()->Text().startsWith(QStringLiteral("12.5")))
            << As<TGridCalculatorDropDown>()->Text().toStdString() << ": the calculator shows the value";
        Leave(leave);
        EXPECT_FALSE(grid->EditMode());
        EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("12.50"));
        grid->SetCells(1, 1, QString());
    }
}

// A key the calculator ignores leaves an empty cell empty however the edit
// ends: Enter, Tab, or a click on another cell.
TEST_F(DropDownEditors, CalculatorLeftAfterAnIgnoredKeyWritesNothing)
{
    // The codes are those of Leave: 0 is Enter, 1 is Tab and 2 is a click on another cell. The key
    // x is sent as a full press and release, and since it enters no number, no 0.00 may appear in
    // the empty cell.
    for (const int leave : {0, 1, 2}) {
        SCOPED_TRACE(leave);
        Open(edCalculatorDropDown, QString());
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(QApplication::focusWidget(), &release);
        QCoreApplication::processEvents();
        Leave(leave);
        EXPECT_FALSE(grid->EditMode());
        EXPECT_EQ(grid->Cells(1, 1), QString());
    }
}

TEST_F(DropDownEditors, TimePickerTakesTheWatchsHour)
{
    Open(edTimePickerDropDown, QStringLiteral("09:30:00"));
    auto* picker = As<TGridTimepickerDropDown>();
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(picker->FocusDraw());
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(picker->DroppedDown());
    TExWatch* watch = picker->Watch();
    const watchgeo::TWatchGeometry g = watch->Geometry();
    // Three quarters of the radius to the right of the centre is the place of 3 on the dial, so
    // 09:30:00 becomes 03:30:00 with the minutes and seconds kept.
    testsupport::Click(watch, QPoint(g.cx + g.r * 3 / 4, g.cy));
    // The watch moves to the new hour by an animation. The test raises its timer by hand until it
    // stops itself, so no real time has to pass, and the bound of 50 keeps a timer that never
    // stops from hanging the test.
    for (int i = 0; i < 50 && watch->AnimationTimer()->Enabled(); ++i)
        watch->AnimationTimer()->OnTimer(watch->AnimationTimer());
    // With the pop-up open, the first Enter closes it and the edit goes on; the second ends the
    // edit and writes the cell.
    Key(Qt::Key_Return);
    EXPECT_FALSE(picker->DroppedDown());
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("03:30:00"));
}

TEST_F(DropDownEditors, DetailPickerSelectsTheItemOfTheText)
{
    kind = edDetailDropDown;
    // The items have to be in the list before the cell is opened, as the editor looks the cell's
    // text up at opening: Beta is found at index 1.
    auto* detail = dynamic_cast<TGridDetailPickerDropDown*>(grid->DetailPickerDropDown()->Control());
    ASSERT_NE(detail, nullptr);
    for (const char* caption : {"Alpha", "Beta", "Gamma"})
        detail->Items()->Add()->SetCaption(QString::fromLatin1(caption));
    Open(edDetailDropDown, QStringLiteral("Beta"));
    EXPECT_EQ(detail->ItemIndex(), 1);
    EXPECT_EQ(detail->Text(), QStringLiteral("Beta"));
}

class MultiColumnCell : public DropDownEditors {
protected:
    TGridGridDropDown* list = nullptr;
    void SetUp() override
    {
        DropDownEditors::SetUp();
        kind = edGridDropDown;
        // The control belongs to the grid and is the same one Editor() returns for this kind. It
        // is filled here, before any cell is opened, so the first F2 already finds the items. It
        // has one column, which holds the text that goes to the cell.
        list = dynamic_cast<TGridGridDropDown*>(grid->GridDropDown()->Control());
        ASSERT_NE(list, nullptr);
        list->Columns()->Add();
        for (const char* text : {"Alpha", "Beta", "Bravo"})
            list->Items()->Add()->Text << QString::fromLatin1(text);
    }
};

TEST_F(MultiColumnCell, TextFindsItsItemAndAClickedItemIsCommitted)
{
    Open(edGridDropDown, QStringLiteral("Beta"));
    EXPECT_EQ(list->ItemIndex(), 1);
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(list->DroppedDown());
    multicolumn::TExColGrid& rows = *list->ExColGrid();
    // Row 0 of the pop-up is its heading, so item i stands on row i + 1: row 3 is item 2, Bravo.
    testsupport::Click(rows.viewport(), QPoint(20, rows.CellRect(0, 3).Top + 5));
    EXPECT_FALSE(list->DroppedDown());
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("Bravo"));
}

TEST_F(MultiColumnCell, EmptyTextTakesTheFirstItemAndATypedCharacterCompletes)
{
    Open(edGridDropDown, QString());
    // The editor stands on the first item for an empty cell, though the user has chosen nothing.
    // Esc must leave the cell empty and not write Alpha.
    EXPECT_EQ(list->ItemIndex(), 0);
    Key(Qt::Key_Escape);
    EXPECT_EQ(grid->Cells(1, 1), QString());
    Key(Qt::Key_B, Qt::ShiftModifier);
    ASSERT_TRUE(list->isVisible()) << "a typed character opens the editor";
    // Beta and Bravo both begin with B, and the first in the list wins. The added part, eta, is
    // selected so that the next typed character replaces it.
    EXPECT_EQ(list->Text(), QStringLiteral("Beta"));
    EXPECT_EQ(list->selectedText(), QStringLiteral("eta"));
}

class ColorCell : public DropDownEditors {
protected:
    TGridColorDropDown* picker = nullptr;
    void SetUp() override
    {
        DropDownEditors::SetUp();
        kind = edColorPickerDropDown;
        picker = dynamic_cast<TGridColorDropDown*>(grid->ColorPickerDropDown()->Control());
        ASSERT_NE(picker, nullptr);
    }
    int IndexOf(const QString& caption)
    {
        // The search goes by caption, so the tests do not depend on where a colour stands in the
        // palette. With no such caption the result is -1, which is no valid item to click.
        for (int i = 0; i < picker->Colors()->Count(); ++i)
            if (picker->Colors()->GetItem(i)->Caption() == caption)
                return i;
        return -1;
    }
    void PickBlue()
    {
        Key(Qt::Key_Down, Qt::AltModifier);
        // A failed assertion returns from PickBlue and not from the test. The closing one checks
        // that the click landed on an item and ended the list; the edit itself is still open, and
        // the test decides whether Enter or Esc follows.
        ASSERT_TRUE(picker->DroppedDown());
        TCustomItemSelector& panel = *picker->ItemSelector()->ItemSelectorPanel();
        const TRect r = panel.GetItemRect(IndexOf(QStringLiteral("Blue")));
        testsupport::Click(&panel, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
        ASSERT_FALSE(picker->DroppedDown());
    }
};

TEST_F(ColorCell, BackgroundColourInAndThePickedColourOut)
{
    // Colours are written with red in the lowest byte, so 0x0000FF is red and 0xFF0000 is blue.
    // The cell's text is empty, so the Red the picker opens at can come from the background alone.
    grid->SetColors(1, 1, 0x0000FF);
    Open(edColorPickerDropDown, QString());
    EXPECT_EQ(picker->SelectedColorText(), QStringLiteral("Red"));
    PickBlue();
    Key(Qt::Key_Return);
    EXPECT_FALSE(grid->EditMode());
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("Blue"));
    EXPECT_EQ(grid->Colors(1, 1), TColor(0xFF0000));
}

TEST_F(ColorCell, EscAfterAPickLeavesTextAndColour)
{
    grid->SetColors(1, 1, 0x0000FF);
    grid->SetCells(1, 1, QStringLiteral("mine"));
    Open(edColorPickerDropDown, QStringLiteral("mine"));
    PickBlue();
    // The pick changes the editor but not yet the cell. Esc therefore has nothing to undo: both
    // the text mine and the red background must be as they were.
    Key(Qt::Key_Escape);
    EXPECT_FALSE(grid->EditMode());
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("mine"));
    EXPECT_EQ(grid->Colors(1, 1), TColor(0x0000FF));
}

TEST_F(ColorCell, ShapeCellTakesTheShapeColourAndTheEventWins)
{
    // With a shape in the cell the picker works on the shape's colour, 0x00FFFF, and not on the
    // red background. The commit also goes to the shape, so the two colours are checked apart.
    grid->AddShape(1, 1, csRectangle, 0x00FFFF, clBlack, haCenter, vaCenter);
    grid->SetColors(1, 1, 0x0000FF);
    Open(edColorPickerDropDown, QString());
    EXPECT_EQ(picker->SelectedColor(), TColor(0x00FFFF));
    // The handler takes both values by reference and replaces them. Blue was picked, yet the cell
    // must end with Lime and the shape with 0x00FF00, so the event has to run before anything is
    // written.
    grid->OnColorSelected = [](TObject*, int, int, TColor& Color, QString& Value) {
        Color = 0x00FF00;
        Value = QStringLiteral("Lime");
    };
    PickBlue();
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("Lime"));
    EXPECT_EQ(grid->GetShapeColor(1, 1), TColor(0x00FF00));
    EXPECT_EQ(grid->Colors(1, 1), TColor(0x0000FF)) << "the background stays";
}

// Up and Down finish without the commit of Enter; the colour's text that
// lands is validated once all the same, as on every way out.
TEST_F(ColorCell, UpAndDownFinishWithoutCommitAndWithoutEditorOnlyEnterAndEscReachIt)
{
    QStringList validations;
    // The handler marks its answer with R: in front, which makes a wrong number of calls visible
    // twice: a second validation would add an entry to the list and turn the text into R:R: and
    // the name.
    grid->OnCellValidate = [&](TObject*, int, int, QString& Value, bool&) {
        validations << Value;
        Value = QStringLiteral("R:") + Value;
    };
    grid->SetColors(1, 1, 0x0000FF);
    Open(edColorPickerDropDown, QString());
    ASSERT_FALSE(picker->EditorEnabled());
    // This Down steps the picker from Red to the next colour and the edit goes on. Once the text
    // is editable, the same key ends the edit and moves the grid to row 2.
    Key(Qt::Key_Down);
    EXPECT_TRUE(grid->EditMode()) << "with the text not editable Down never reaches the editor's hook";
    picker->SetEditorEnabled(true);
    Key(Qt::Key_Down);
    EXPECT_FALSE(grid->EditMode());
    EXPECT_EQ(grid->Row(), 2) << "Down moved the current cell";
    // the first Down stepped the closed picker to the next colour
    EXPECT_EQ(validations, QStringList{picker->SelectedColorText()});
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("R:") + picker->SelectedColorText()) << "the validator's answer lands";
    picker->SetEditorEnabled(false);
}

class ImageCell : public DropDownEditors {
protected:
    std::unique_ptr<TImageList> images = std::make_unique<TImageList>();
    TGridImageDropDown* picker = nullptr;
    void SetUp() override
    {
        DropDownEditors::SetUp();
        // The five images get the indexes 0 to 4, which the tests use as the cells' texts and as
        // the items to pick.
        for (const TColor color : {clRed, clGreen, clBlue, clYellow, clFuchsia})
            images->Add(pickertest::SolidBitmap(16, color).get());
        grid->SetGridImages(images.get());
        kind = edImagePickerDropDown;
        picker = dynamic_cast<TGridImageDropDown*>(grid->ImagePickerDropDown()->Control());
        ASSERT_NE(picker, nullptr);
    }
    void Pick(int index)
    {
        Key(Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(picker->DroppedDown());
        TCustomItemSelector& panel = *picker->ItemSelector()->ItemSelectorPanel();
        const TRect r = panel.GetItemRect(index);
        testsupport::Click(&panel, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
        ASSERT_FALSE(picker->DroppedDown());
        // The click on the image closes the list but leaves the edit open. Pick ends it with
        // Enter, so after the call the cell already holds the result.
        Key(Qt::Key_Return);
    }
};

TEST_F(ImageCell, DataImageCellTakesTheIndexAsText)
{
    // In a data image cell the text is the index of the image. The text 2 opens the picker at
    // image 2, and picking image 4 writes the text 4.
    grid->AddDataImage(1, 1, 0, haCenter, vaCenter);
    Open(edImagePickerDropDown, QStringLiteral("2"));
    EXPECT_EQ(picker->ImageIndex(), 2);
    Pick(4);
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("4"));
}

// The picker opens at the cell's integer as the grid reads it (Ints, the
// painter of the image): the one reader of a number a person wrote. What
// users met: "３" and "\u0662" opened at the first image the painter does
// not show, as did a text that is no number.
TEST_F(ImageCell, DataImageCellOpensAtTheIntegerTheGridReads)
{
    grid->AddDataImage(1, 1, 0, haCenter, vaCenter);
    // An index of -1 means that no image is selected. Blanks around a number and digits of other
    // scripts are read, so the full-width 3 gives 3, while x, $1 and 1.5 are no integers for the
    // grid and must not fall back to image 0.
    const struct {
        const char* text;
        int index;
    } cases[] = {{"3", 3}, {" 2 ", 2}, {"\uff13", 3}, {"\u0662", 2}, {"x", -1}, {"$1", -1}, {"1.5", -1}};
    for (const auto& c : cases) {
        Open(edImagePickerDropDown, QString::fromUtf8(c.text));
        EXPECT_EQ(picker->ImageIndex(), c.index) << c.text;
        Key(Qt::Key_Escape);
    }
}

TEST_F(ImageCell, ImageListCellTakesTheIndexAndKeepsItsText)
{
    // Here the index is kept with the cell's graphic and not in its text, so a pick changes 1 to 3
    // there and the text note stays. The index is reset to -1 before it is read back, so an old
    // value cannot pass for the answer.
    grid->AddImageIdx(1, 1, 1, haCenter, vaCenter);
    Open(edImagePickerDropDown, QStringLiteral("note"));
    EXPECT_EQ(picker->ImageIndex(), 1);
    Pick(3);
    int index = -1;
    ASSERT_TRUE(grid->GetImageIdx(1, 1, index));
    EXPECT_EQ(index, 3);
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("note"));
}

TEST_F(ImageCell, PlainCellGetsNothing)
{
    // The cell has no graphic that could take an index. The pick must then be dropped and not
    // written over the text as 2.
    Open(edImagePickerDropDown, QStringLiteral("plain"));
    Pick(2);
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("plain"));
}

class ExGridCell : public DropDownEditors {
protected:
    TGridExGridDropDown* list = nullptr;
    void SetUp() override
    {
        DropDownEditors::SetUp();
        kind = edExGridDropDown;
        list = dynamic_cast<TGridExGridDropDown*>(grid->ExGridDropDown()->Control());
        ASSERT_NE(list, nullptr);
        // The list is told to show its own items. They are added between BeginUpdate and
        // EndUpdate, so the changes are handled as one and the list is complete before a test
        // opens it.
        list->SetUseItems(true);
        list->Columns()->Add();
        list->BeginUpdate();
        for (const char* text : {"Berlin", "Bern", "Paris"})
            list->Items()->Add()->Text << QString::fromLatin1(text);
        list->EndUpdate();
    }
};

TEST_F(ExGridCell, TextFindsItsItemAndAClickedRowIsCommitted)
{
    Open(edExGridDropDown, QStringLiteral("Berlin"));
    EXPECT_EQ(list->ItemIndex(), 0);
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(list->DroppedDown());
    TExStringGrid* inner = list->PopupGrid();
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(inner->FixedRowAlways());
    // The list itself is asked for the row of an item, so the test needs no rule of its own for
    // heading rows. Item 1 is Bern; the cell started at Berlin, so both the lookup and the pick
    // must tell apart two captions that begin alike.
    const int row = list->RowOfItem(1) ;
    const TRect r = inner->CellRect(0, row);
    testsupport::Click(inner->viewport(), QPoint(r.Left + 5, r.Top + 4));
    EXPECT_FALSE(list->DroppedDown());
    Key(Qt::Key_Return);
    EXPECT_FALSE(grid->EditMode());
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("Bern"));
}

// ---- the item kinds leave a text they were not given a choice for ---------------------------------

struct ItemKindCase {
    const char* name;
    TEditorType kind;
    bool clickAway;
};

// The detail, multi-column and grid drop-downs over the captions Alpha, Beta
// and Bravo.
class ItemKinds : public DropDownEditors, public ::testing::WithParamInterface<ItemKindCase> {
protected:
    void SetUp() override
    {
        DropDownEditors::SetUp();
        kind = GetParam().kind;
        AddItems(kind);
        Show();
    }
    // F2 on the cell, then Enter, or a click on another cell.
    void OpenAndLeave(const QString& text)
    {
        // The text is written while no edit is open, so it counts as the cell's own text and not
        // as a write into an edit. ItemKinds calls this in a loop, and the last assertion makes
        // sure that each round hands over a closed editor.
        grid->SetCells(1, 1, text);
        grid->setFocus();
        grid->SetCol(1);
        grid->SetRow(1);
        QCoreApplication::processEvents();
        Key(Qt::Key_F2);
        ASSERT_TRUE(Editor()->isVisible());
        if (GetParam().clickAway) {
            const TRect r = grid->CellRect(3, 4);
            testsupport::Click(grid->viewport(), QPoint(r.Left + 5, r.Top + 5));
        } else {
            Key(Qt::Key_Return);
        }
        QCoreApplication::processEvents();
        ASSERT_FALSE(grid->EditMode());
    }
    // Opens the list with its arrow and clicks Bravo.
    void PickBravo()
    {
        auto* dropDown = dynamic_cast<TExCustomDropDown*>(Editor());
        // The arrow is a real button inside the drop-down, so the click goes through the same path
        // as a person's. Bravo is item 2: the detail panel is asked for item 2, the multi-column
        // list for row 3 below its heading, and the grid list for the row of item 2.
        testsupport::Click(dropDown->Button()->Button(), QPoint(5, 5));
        ASSERT_TRUE(dropDown->DroppedDown());
        if (auto* detail = As<TGridDetailPickerDropDown>()) {
            TCustomItemSelector& panel = *detail->ItemSelector()->ItemSelectorPanel();
            const TRect r = panel.GetItemRect(2);
            testsupport::Click(&panel, QPoint(r.Left + 8, (r.Top + r.Bottom) / 2));
        } else if (auto* multi = As<TGridGridDropDown>()) {
            multicolumn::TExColGrid& rows = *multi->ExColGrid();
            testsupport::Click(rows.viewport(), QPoint(20, rows.CellRect(0, 3).Top + 5));
        } else if (auto* exGrid = As<TGridExGridDropDown>()) {
            TExStringGrid* inner = exGrid->PopupGrid();
            const TRect r = inner->CellRect(0, exGrid->RowOfItem(2));
            testsupport::Click(inner->viewport(), QPoint(r.Left + 5, r.Top + 4));
        }
        ASSERT_FALSE(dropDown->DroppedDown());
    }
};

TEST_P(ItemKinds, APickIsCommittedAndTextsWithoutAChoiceStayAsTheyWere)
{
    grid->SetCells(1, 1, QStringLiteral("Alpha"));
    grid->SetCol(1);
    grid->SetRow(1);
    Key(Qt::Key_F2);
    PickBravo();
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("Bravo")) << "the picked item";
    // A prefix of a caption, a caption in another case, a free text after
    // the pick, and an empty cell.
    for (const QString& text : {QStringLiteral("Be"), QStringLiteral("al"), QStringLiteral("beta"),
                                QStringLiteral("free text"), QString()}) {
        OpenAndLeave(text);
        EXPECT_EQ(grid->Cells(1, 1), text);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ItemKinds,
                         ::testing::Values(ItemKindCase{"DetailEnter", edDetailDropDown, false},
                                           ItemKindCase{"DetailClickAway", edDetailDropDown, true},
                                           ItemKindCase{"MultiColumnEnter", edGridDropDown, false},
                                           ItemKindCase{"MultiColumnClickAway", edGridDropDown, true},
                                           ItemKindCase{"ExGridEnter", edExGridDropDown, false},
                                           ItemKindCase{"ExGridClickAway", edExGridDropDown, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- no kind writes a value the user did not choose ---------------------------------------------

enum class Leaving { Enter, Tab, ClickAway, FocusLoss };

struct LeavingCase {
    const char* name;
    Leaving way;
};

// A cell as the editor finds it: its kind, text, background (clNone: the
// grid's own) and whether it is a data image over three images.
struct UntouchedCell {
    TEditorType kind;
    QString text;
    TColor background = clNone;
    bool dataImage = false;
};

class UntouchedCells : public DropDownEditors, public ::testing::WithParamInterface<LeavingCase> {
protected:
    std::unique_ptr<TImageList> images = std::make_unique<TImageList>();
    QLineEdit* other = nullptr;

    void SetUp() override
    {
        DropDownEditors::SetUp();
        for (const TColor color : {clRed, clGreen, clBlue})
            images->Add(pickertest::SolidBitmap(16, color).get());
        grid->SetGridImages(images.get());
        // The three list kinds share the grid but have an editor each, so they are filled one by
        // one before any test opens them. The other kinds need no items.
        for (const TEditorType itemKind : {edDetailDropDown, edGridDropDown, edExGridDropDown})
            AddItems(itemKind);
        other = new QLineEdit(window.get());
        other->move(0, 250);
        // Tab leaves the cell for the next one when goTabs is set. The other ways of leaving run
        // without it.
        if (GetParam().way == Leaving::Tab)
            grid->SetOptions(grid->Options() | goTabs);
        Show();
    }
    // F2 on the cell, then away from it the case's way without touching the
    // editor, or after Act.
    void OpenAndLeave(const UntouchedCell& cell, const std::function<void()>& Act = nullptr)
    {
        // Only the kind of the cell is read here. The caller has to put text, colour and graphic
        // into the grid first, because F2 opens the editor on what the grid holds.
        kind = cell.kind;
        grid->setFocus();
        grid->SetCol(1);
        grid->SetRow(1);
        QCoreApplication::processEvents();
        Key(Qt::Key_F2);
        ASSERT_TRUE(grid->EditMode());
        if (Act)
            Act();
        switch (GetParam().way) {
        case Leaving::Enter: Key(Qt::Key_Return); break;
        case Leaving::Tab: Key(Qt::Key_Tab); break;
        case Leaving::ClickAway: {
            const TRect r = grid->CellRect(3, 4);
            testsupport::Click(grid->viewport(), QPoint(r.Left + 5, r.Top + 5));
            break;
        }
        case Leaving::FocusLoss: other->setFocus(Qt::MouseFocusReason); break;
        }
        QCoreApplication::processEvents();
        if (GetParam().way == Leaving::Tab) {
            // The grid walks on by Tab and edits the next cell: Esc ends that.
            // The pickers whose text is not typed end their edit by Tab too.
            EXPECT_EQ(grid->Col(), 2);
            Key(Qt::Key_Escape);
        }
        ASSERT_FALSE(grid->EditMode());
    }
};

TEST_P(UntouchedCells, EveryKindLeavesTheCellByteForByte)
{
    const TColor red = 0x0000FF;
    // Many of these texts are ones their editor cannot read or would write in another form: abc is
    // no number, a committed calculator value would turn 12 into 12.00, and a memo could change
    // the kind of line break. Each must come back unchanged, for the editor may not write until
    // the user has acted.
    const UntouchedCell cells[] = {
        {edNormal, QStringLiteral(" plain  text ")},
        {edDateTimeEdit, QString()},
        {edDateTimeEdit, QStringLiteral("hello")},
        {edDateTimeEdit, QStringLiteral("31/12/2023 10:30:45")},
        {edTrackbarDropDown, QStringLiteral("many")},
        {edTrackbarDropDown, QStringLiteral(" 7")},
        {edMemoDropDown, QStringLiteral("a\nb")},
        {edMemoDropDown, QStringLiteral("abc\r\n")},
        {edCalculatorDropDown, QStringLiteral("12")},
        {edCalculatorDropDown, QString()},
        {edCalculatorDropDown, QStringLiteral("abc")},
        {edCalculatorDropDown, QStringLiteral("1,5")},
        {edTimePickerDropDown, QString()},
        {edTimePickerDropDown, QStringLiteral("abc")},
        {edTimePickerDropDown, QStringLiteral("9:30")},
        {edDetailDropDown, QStringLiteral("Be")},
        {edGridDropDown, QStringLiteral("al")},
        {edColorPickerDropDown, QStringLiteral("abc")},
        {edColorPickerDropDown, QStringLiteral("Red")},
        {edColorPickerDropDown, QStringLiteral("abc"), red},
        {edImagePickerDropDown, QString(), clNone, true},
        {edImagePickerDropDown, QStringLiteral("abc"), clNone, true},
        {edImagePickerDropDown, QStringLiteral("7"), clNone, true},
        {edExGridDropDown, QStringLiteral("beta")},
    };
    const TColor ownColour = grid->Colors(1, 1);
    for (const UntouchedCell& cell : cells) {
        SCOPED_TRACE(testing::Message() << "kind " << int(cell.kind) << " text \"" << cell.text.toStdString() << '"');
        // The cells are all tried in (1,1), so a background left from the round before has to be
        // replaced. clNone stands for the colour the cell had at the start, saved in ownColour.
        grid->SetColors(1, 1, cell.background == clNone ? ownColour : cell.background);
        if (cell.dataImage)
            grid->AddDataImage(1, 1, 0, haCenter, vaCenter);
        grid->SetCells(1, 1, cell.text);
        const TColor colour = grid->Colors(1, 1);
        OpenAndLeave(cell);
        EXPECT_EQ(grid->Cells(1, 1), cell.text);
        EXPECT_EQ(grid->Colors(1, 1), colour);
        // The data image is taken away again, or the next kind would be opened on an image cell.
        grid->RemoveCellGraphic(1, 1);
    }
}

// A step of a field at its end (the 31st and December upwards, the 1st and
// midnight's hour downwards, 23 o'clock upwards) moves nothing: the user chose
// nothing, and the cell keeps its text byte for byte (its own marker case, its
// seconds, its two-digit year), whichever way the edit is left. A step that
// moves writes the stepped value, its seconds kept, the same by every way out.
TEST_P(UntouchedCells, DateTimeStepThatMovesNothingWritesNothingAndOneThatMovesWritesTheStep)
{
    // The steps marked with an empty text stand at the end of their field. In 01.03.23 the day 1
    // cannot go down, so the two-digit year stays. Up moves to the 2nd, and the text is written
    // anew as 02.03.2023 with the full year. In the en_US rows the first field is the month, where
    // 12 cannot go up.
    const struct {
        const char* locale;
        QString text;
        bool hour;        // the time picker's hour, else the first date field
        Qt::Key key;
        QString written;  // empty: the cell keeps its text
    } steps[] = {
        {"en_AU", "31/1/2023 12:30 am", false, Qt::Key_Up, ""},
        {"en_AU", "31/1/2023 12:30 am", false, Qt::Key_Down, "30/1/2023 12:30 am"},
        {"en_GB", "31/12/2023 10:30:45", false, Qt::Key_Up, ""},
        {"en_GB", "31/12/2023 10:30:45", true, Qt::Key_Up, "31/12/2023 11:30:45"},
        {"en_US", "12/15/2023 11:59 PM", false, Qt::Key_Up, ""},
        {"en_US", "12/15/2023 11:59 PM", true, Qt::Key_Up, ""},
        {"en_US", "12/15/2023 11:59 PM", true, Qt::Key_Down, "12/15/2023 10:59 PM"},
        {"de_DE", "01.03.23 00:30", false, Qt::Key_Down, ""},
        {"de_DE", "01.03.23 00:30", true, Qt::Key_Down, ""},
        {"de_DE", "01.03.23 00:30", false, Qt::Key_Up, "02.03.2023 00:30"},
        {"de_DE", "01.03.23 00:30", true, Qt::Key_Up, "01.03.2023 01:30"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << step.locale << " \"" << step.text.toStdString() << "\" "
                                        << (step.hour ? "hour " : "date ") << (step.key == Qt::Key_Up ? "Up" : "Down"));
        UseLocale(step.locale);
        grid->SetCells(1, 1, step.text);
        OpenAndLeave({edDateTimeEdit, step.text}, [&] {
            // After F2 the keys go to the first field of the date. For the hour the focus has to
            // be moved to the inner time picker and its field 0 selected; otherwise the step would
            // change the date.
            if (step.hour) {
                auto* picker = As<TGridDateTimePicker>();
                picker->TimePicker()->setFocus(Qt::MouseFocusReason);
                picker->TimePicker()->SelectField(0);
            }
            Key(step.key);
        });
        EXPECT_EQ(grid->Cells(1, 1).toStdString(), (step.written.isEmpty() ? step.text : step.written).toStdString());
    }
    UseLocale(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ways, UntouchedCells,
                         ::testing::Values(LeavingCase{"Enter", Leaving::Enter}, LeavingCase{"Tab", Leaving::Tab},
                                           LeavingCase{"ClickAway", Leaving::ClickAway},
                                           LeavingCase{"FocusLoss", Leaving::FocusLoss}),
                         [](const auto& info) { return std::string(info.param.name); });

// A choice of the user's, typed or keyed, still reaches the cell.
TEST_F(DropDownEditors, ATypedOrKeyedChoiceIsCommitted)
{
    const struct {
        TEditorType kind;
        QString text;
        QString typed;
        QString expected;
    } choices[] = {
        {edTrackbarDropDown, QString(), QStringLiteral("4"), QStringLiteral("4")},
        {edTrackbarDropDown, QStringLiteral("many"), QStringLiteral("5"), QStringLiteral("5")},
        {edCalculatorDropDown, QStringLiteral("12"), QStringLiteral("*3"), QStringLiteral("36.00")},
        {edCalculatorDropDown, QString(), QStringLiteral("7"), QStringLiteral("7.00")},
        {edMemoDropDown, QStringLiteral("a\nb"), QStringLiteral("c"), QStringLiteral("c")},
    };
    for (const auto& choice : choices) {
        SCOPED_TRACE(testing::Message() << "kind " << int(choice.kind) << " typed " << choice.typed.toStdString());
        Open(choice.kind, choice.text);
        auto* dropDown = dynamic_cast<TExCustomDropDown*>(Editor());
        ASSERT_NE(dropDown, nullptr);
        // All the text is selected so that typing replaces it: many becomes 5, and two memo lines
        // become c. The calculator is different, as an operator works on the value shown, so 12
        // with *3 gives 36.00.
        dropDown->SelectAll();
        Type(choice.typed);
        Key(Qt::Key_Return);
        EXPECT_FALSE(grid->EditMode());
        EXPECT_EQ(grid->Cells(1, 1), choice.expected);
    }
}

// Items that differ only in letter case are two choices: the one typed
// exactly is written; case is ignored only where none is typed exactly.
TEST_F(DropDownEditors, TheItemTypedExactlyWinsOverOneInAnotherCase)
{
    const QStringList twins{QStringLiteral("ab"), QStringLiteral("AB"), QStringLiteral("Abc")};
    // The list holds ab, AB and Abc in that order. Typing AB must pass over ab, which stands first
    // and matches when case is ignored. ABC has no exact match, so the item Abc is taken in its
    // own writing.
    const struct {
        QString typed;
        QString expected;
    } typings[] = {{"AB", "AB"}, {"ab", "ab"}, {"ABC", "Abc"}};
    grid->SetOptions(grid->Options() | goTabs);
    for (const TEditorType listKind : {edGridDropDown, edExGridDropDown}) {
        // The items are added once for each kind, outside the inner loops, since AddItems appends
        // and a second call would make doubles.
        AddItems(listKind, twins);
        for (const auto& typing : typings) {
            for (const Qt::Key way : {Qt::Key_Return, Qt::Key_Tab}) {
                SCOPED_TRACE(testing::Message() << "kind " << int(listKind) << " typed " << typing.typed.toStdString()
                                                << (way == Qt::Key_Tab ? ", Tab" : ", Enter"));
                Open(listKind, QStringLiteral("Abc"));
                auto* dropDown = dynamic_cast<TExCustomDropDown*>(Editor());
                ASSERT_NE(dropDown, nullptr);
                dropDown->SelectAll();
                Type(typing.typed);
                EXPECT_EQ(dropDown->Text(), typing.expected) << "the editor shows the item";
                Key(way);
                // Tab walks on and edits the next cell: Esc ends that.
                if (way == Qt::Key_Tab && grid->Col() == 2)
                    Key(Qt::Key_Escape);
                EXPECT_FALSE(grid->EditMode());
                EXPECT_EQ(grid->Cells(1, 1), typing.expected);
            }
        }
    }
}

// Code writes the cell whose list is open: the list stands on the write,
// and every way out keeps it, the ones that close the list cancelling too.
TEST_F(DropDownEditors, ACodeWriteIntoACellWithItsListOpenIsWhatEveryWayOutKeeps)
{
    const QStringList fruit{QStringLiteral("Apple"), QStringLiteral("Banana"), QStringLiteral("Romeo")};
    // The ways are made before the first Open, so the line edit they click on is shown together
    // with the window.
    const std::vector<WayOut> ways = WaysOutOfAnOpenList();
    for (const TEditorType listKind : {edDetailDropDown, edGridDropDown, edExGridDropDown}) {
        AddItems(listKind, fruit);
        // Romeo is an item of the list and free text is not. The first lets the list move to the
        // written item, the second leaves it without one; in both cases Banana, where the edit
        // began, must not come back.
        for (const QString& written : {QStringLiteral("Romeo"), QStringLiteral("free text")}) {
            for (const auto& way : ways) {
                SCOPED_TRACE(testing::Message() << "kind " << int(listKind) << ", code writes " << written.toStdString()
                                                << ", " << way.name);
                Open(listKind, QStringLiteral("Banana"));
                auto* dropDown = dynamic_cast<TExCustomDropDown*>(Editor());
                ASSERT_NE(dropDown, nullptr);
                Key(Qt::Key_Down, Qt::AltModifier);
                ASSERT_TRUE(dropDown->DroppedDown());
                // The write comes while the list is open, and the editor has to follow it at once.
                // Esc must then restore the written text too, because that is now the cell's own
                // text and Banana is no longer.
                grid->SetCells(1, 1, written);
                QCoreApplication::processEvents();
                EXPECT_EQ(dropDown->Text(), written) << "the editor shows the write";
                LeaveOpenList(way);
                EXPECT_FALSE(grid->EditMode());
                EXPECT_EQ(grid->Cells(1, 1), written);
            }
        }
    }
}

// Code writes the date-and-time cell while its editor is open: the editor
// shows the write, and Enter, Tab, a click away, the focus leaving and Esc
// all keep it, in the locales' own writings.
TEST_F(DropDownEditors, ACodeWriteIntoTheDateAndTimeCellIsWhatEveryWayOutKeeps)
{
    grid->SetOptions(grid->Options() | goTabs);
    auto* other = new QLineEdit(window.get());
    other->move(0, 250);
    const struct {
        const char* name;
        std::function<void()> leave;
    } ways[] = {
        {"Enter", [this] { Key(Qt::Key_Return); }},
        // on to the next cell, whose edit then opens
        {"Tab", [this] {
             Key(Qt::Key_Tab);
             EXPECT_EQ(grid->Col(), 2);
             // Tab opens the edit of cell (2,1), which has no part in this test. It is closed by
             // Esc if the grid really moved on.
             if (grid->EditMode() && grid->Col() == 2)
                 Key(Qt::Key_Escape);
         }},
        {"Esc", [this] { Key(Qt::Key_Escape); }},
        {"a click on a free cell",
         [this] {
             const TRect r = grid->CellRect(3, 4);
             testsupport::ClickAsPerson(grid->viewport(), QPoint(r.Left + 5, r.Top + 5));
         }},
        {"the focus going elsewhere", [other] { testsupport::ClickAsPerson(other, QPoint(5, 5)); }},
    };
    // The two values are one day apart and have the same time with seconds. A way out that wrote
    // the old date would differ in the day, and one that dropped the seconds would differ at the
    // end.
    const QDateTime before(QDate(2026, 12, 18), QTime(8, 37, 58)), written(QDate(2026, 12, 19), QTime(8, 37, 58));
    for (const char* locale : {"C", "de_DE", "fi_FI"}) {
        UseLocale(locale);
        // the locale's writing of a date and time, as the cell's editor writes it
        const QString format = platform::FullYearShortDateFormat() + QLatin1Char(' ') + LocaleLongTimeFormat();
        for (const auto& way : ways) {
            SCOPED_TRACE(testing::Message() << locale << ", " << way.name);
            const QString beforeText = FormatDateTimeText(format, platform::ValueFromDateTime(before));
            const QString writtenText = FormatDateTimeText(format, platform::ValueFromDateTime(written));
            Open(edDateTimeEdit, beforeText);
            auto* picker = As<TGridDateTimePicker>();
            ASSERT_NE(picker, nullptr);
            ASSERT_TRUE(grid->EditMode());
            grid->SetCells(1, 1, writtenText);
            QCoreApplication::processEvents();
            // Date() is the day without a time. QDateTime takes a null QTime as midnight, so the
            // expected value is the written day at 0 hours.
            EXPECT_EQ(picker->Date(), platform::ValueFromDateTime(QDateTime(written.date(), QTime()))) << "the editor shows the write";
            way.leave();
            QCoreApplication::processEvents();
            EXPECT_FALSE(grid->EditMode());
            EXPECT_EQ(grid->Cells(1, 1).toStdString(), writtenText.toStdString());
        }
    }
    UseLocale(nullptr);
}

// The image picker over a data image cell: code writes another index while
// its list is open, perhaps after the user moved the list's hot item with the
// wheel. The list stands on the written image, and every way out keeps it.
TEST_F(ImageCell, ACodeWriteWithTheListOpenIsWhatEveryWayOutKeeps)
{
    const std::vector<WayOut> ways = WaysOutOfAnOpenList();
    for (const bool wheeled : {false, true}) {
        for (const auto& way : ways) {
            SCOPED_TRACE(testing::Message() << way.name << (wheeled ? ", the hot item moved by the wheel first" : ""));
            // Each round starts with a fresh data image, as the rounds share one cell and a commit
            // before may have changed it.
            grid->RemoveCellGraphic(1, 1);
            grid->AddDataImage(1, 1, 0, haCenter, vaCenter);
            Open(edImagePickerDropDown, QStringLiteral("1"));
            Key(Qt::Key_Down, Qt::AltModifier);
            ASSERT_TRUE(picker->DroppedDown());
            if (wheeled) {
                QWidget* form = picker->DropDownForm();
                // The turn goes to the pop-up itself and moves its hot item. That is no choice
                // yet, so it must not win over the index 4 written by code just after.
                testsupport::SendWheel(form, form->rect().center(), testsupport::WheelShapeNamed(QStringLiteral("wheel notch towards")));
            }
            grid->SetCells(1, 1, QStringLiteral("4"));
            QCoreApplication::processEvents();
            EXPECT_EQ(picker->ImageIndex(), 4) << "the editor shows the write";
            LeaveOpenList(way);
            EXPECT_FALSE(grid->EditMode());
            EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("4"));
        }
    }
}

// The wheel turned over another cell of the grid while a list is open: the
// window system hands the event to the open pop-up, but the user turned it
// over the grid. The list closes as a click elsewhere closes it, no item
// moves, the edit ends and the grid scrolls; Enter then writes nothing.
TEST_F(DropDownEditors, AWheelOverAnotherCellClosesAnOpenListAndScrollsTheGrid)
{
    // Forty rows do not fit into the window, which gives the wheel something to scroll.
    grid->SetRowCount(40);
    const QStringList fruit{QStringLiteral("Apple"), QStringLiteral("Banana"), QStringLiteral("Romeo")};
    const struct {
        const char* name;
        TEditorType kind;
        QString text;
    } lists[] = {
        {"detail", edDetailDropDown, QStringLiteral("Banana")},
        {"multi-column", edGridDropDown, QStringLiteral("Banana")},
        {"grid list", edExGridDropDown, QStringLiteral("Banana")},
        {"image of a data image cell", edImagePickerDropDown, QStringLiteral("2")},
        {"colour", edColorPickerDropDown, QStringLiteral("Red")},
    };
    std::unique_ptr<TImageList> images = std::make_unique<TImageList>();
    for (const TColor color : {clRed, clGreen, clBlue, clYellow, clFuchsia})
        images->Add(pickertest::SolidBitmap(16, color).get());
    grid->SetGridImages(images.get());
    for (const TEditorType listKind : {edDetailDropDown, edGridDropDown, edExGridDropDown})
        AddItems(listKind, fruit);
    for (const auto& list : lists) {
        for (const char* shape : {"wheel notch towards", "wheel notch away", "fine wheel step towards",
                                  "fine wheel step away", "touchpad scroll towards"}) {
            SCOPED_TRACE(testing::Message() << list.name << ", " << shape);
            grid->RemoveCellGraphic(1, 1);
            if (list.kind == edImagePickerDropDown)
                grid->AddDataImage(1, 1, 0, haCenter, vaCenter);
            grid->SetColors(1, 1, clRed);
            grid->SetTopRow(1);
            Open(list.kind, list.text);
            auto* dropDown = dynamic_cast<TExCustomDropDown*>(Editor());
            ASSERT_NE(dropDown, nullptr);
            Key(Qt::Key_Down, Qt::AltModifier);
            ASSERT_TRUE(dropDown->DroppedDown());
            const TRect away = grid->CellRect(4, 3);
            const QPoint at((away.Left + away.Right) / 2, (away.Top + away.Bottom) / 2);
            // The chosen cell has to be clear of the open pop-up. If the pop-up covered it, the
            // turn would belong to the list and the round would test something else.
            ASSERT_FALSE(dropDown->DropDownForm()->frameGeometry().contains(grid->viewport()->mapToGlobal(at)));
            testsupport::SendWheel(grid->viewport(), at, testsupport::WheelShapeNamed(QString::fromLatin1(shape)));
            QCoreApplication::processEvents();
            EXPECT_FALSE(dropDown->DroppedDown()) << "the list closed";
            EXPECT_FALSE(grid->EditMode()) << "the edit ended";
            // The grid stands at its top row, so a turn away from the user has nowhere to scroll.
            // The movement is therefore checked for the turns towards the user, and may show as a
            // new top row or a new current row.
            if (QByteArray(shape).contains("towards")) {
                EXPECT_TRUE(grid->TopRow() > 1 || grid->Row() > 1) << "the grid took the turn";
            }
            EXPECT_EQ(grid->Cells(1, 1), list.text);
            EXPECT_EQ(grid->Colors(1, 1), clRed);
            if (grid->EditMode())
                Key(Qt::Key_Escape);
            grid->SetTopRow(1);
            grid->SetCol(1);
            grid->SetRow(1);
            // Enter on the cell may open its editor again. Esc is sent up to twice, since the
            // first may close just a part of it, such as an open list, and the edit has to be over
            // before the text is compared.
            Key(Qt::Key_Return);
            if (grid->EditMode())
                Key(Qt::Key_Escape);
            if (grid->EditMode())
                Key(Qt::Key_Escape);
            EXPECT_EQ(grid->Cells(1, 1), list.text) << "Enter after the wheel writes nothing";
            EXPECT_EQ(grid->Colors(1, 1), clRed);
        }
    }
    // This image list is a local of the test and is deleted before the window. The grid must let
    // go of it here, so that it does not draw from a list that is gone.
    grid->SetGridImages(nullptr);
}

// ---- a choice is an act of the user's, even when it ends where it began ---------------------------

// How the user acts in an open editor.
enum class Act { ClickItem, EnterOnOpenList, Type, TrackBarStepAndBack };

// The item, colour and image kinds over the captions Alpha, Beta and Bravo and
// five images; the grid's selection events counted.
class Acts : public DropDownEditors {
protected:
    std::unique_ptr<TImageList> images = std::make_unique<TImageList>();
    int colourEvents = 0;
    int imageEvents = 0;

    void SetUp() override
    {
        DropDownEditors::SetUp();
        for (const TColor color : {clRed, clGreen, clBlue, clYellow, clFuchsia})
            images->Add(pickertest::SolidBitmap(16, color).get());
        grid->SetGridImages(images.get());
        for (const TEditorType itemKind : {edDetailDropDown, edGridDropDown, edExGridDropDown})
            AddItems(itemKind);
        // The handlers count and change nothing, so the colour and text the editor proposes go to
        // the cell as they are. They are cleared in TearDown before the window closes, which may
        // still end an edit.
        grid->OnColorSelected = [this](TObject*, int, int, TColor&, QString&) { ++colourEvents; };
        grid->OnImageSelected = [this](TObject*, int, int, int&) { ++imageEvents; };
        Show();
    }
    void TearDown() override
    {
        grid->OnColorSelected = nullptr;
        grid->OnImageSelected = nullptr;
        DropDownEditors::TearDown();
    }
    TExCustomDropDown* DropDown() { return dynamic_cast<TExCustomDropDown*>(Editor()); }
    // Opens the pop-up by its arrow, as a person clicks it.
    void ClickArrow()
    {
        testsupport::Click(DropDown()->Button()->Button(), QPoint(5, 5));
        ASSERT_TRUE(DropDown()->DroppedDown());
    }
    static constexpr TColor red = 0x0000FF;
    // Cell (1,1) holding `text` on red (with data image 0 where asked), its
    // editor of `editor` opened by F2 and no event counted yet.
    void OpenRedCell(TEditorType editor, const QString& text, bool dataImage)
    {
        // The counters are set back before the cell is prepared, so that the events of the round
        // before do not count. Taking the old graphic away first keeps a data image from the cell
        // of a kind that has none.
        colourEvents = imageEvents = 0;
        grid->RemoveCellGraphic(1, 1);
        grid->SetColors(1, 1, red);
        if (dataImage)
            grid->AddDataImage(1, 1, 0, haCenter, vaCenter);
        kind = editor;
        grid->SetCells(1, 1, text);
        grid->setFocus();
        grid->SetCol(1);
        grid->SetRow(1);
        Key(Qt::Key_F2);
    }
    // Item -1 clicks the colour the picker shows.
    void Perform(Act act, int item, const QString& typed)
    {
        switch (act) {
        case Act::ClickItem: {
            ClickArrow();
            auto* colour = As<TGridColorDropDown>();
            // An item of 0 or more is clicked as given. With -1 the colour picker is asked for the
            // item it shows, so picking the colour already in the cell needs no index in the
            // table.
            ClickItem(item >= 0 || !colour ? item : colour->ItemIndex());
            break;
        }
        case Act::EnterOnOpenList:
            Key(Qt::Key_Down, Qt::AltModifier);
            ASSERT_TRUE(DropDown()->DroppedDown());
            // This Enter takes the current item and closes the list, and the edit stays open. The
            // caller sends the Enter or Esc that ends it.
            Key(Qt::Key_Return);
            ASSERT_FALSE(DropDown()->DroppedDown());
            break;
        case Act::Type:
            DropDown()->SelectAll();
            Type(typed);
            break;
        case Act::TrackBarStepAndBack:
            Key(Qt::Key_Down, Qt::AltModifier);
            ASSERT_TRUE(DropDown()->DroppedDown());
            // Right and Left bring the bar from 7 to 8 and back to 7. The position is the one it
            // began with, but the user has acted, so Enter writes 7 over the cell's text with the
            // blank in front.
            Key(Qt::Key_Right);
            Key(Qt::Key_Left);
            Key(Qt::Key_Return);
            break;
        }
    }
    // A click on item Index of the open pop-up of the editor of kind.
    void ClickItem(int Index)
    {
        if (auto* colour = As<TGridColorDropDown>()) {
            TCustomItemSelector& panel = *colour->ItemSelector()->ItemSelectorPanel();
            const TRect r = panel.GetItemRect(Index);
            testsupport::Click(&panel, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
        } else if (auto* image = As<TGridImageDropDown>()) {
            TCustomItemSelector& panel = *image->ItemSelector()->ItemSelectorPanel();
            const TRect r = panel.GetItemRect(Index);
            testsupport::Click(&panel, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
        } else if (auto* detail = As<TGridDetailPickerDropDown>()) {
            TCustomItemSelector& panel = *detail->ItemSelector()->ItemSelectorPanel();
            const TRect r = panel.GetItemRect(Index);
            testsupport::Click(&panel, QPoint(r.Left + 8, (r.Top + r.Bottom) / 2));
        } else if (auto* multi = As<TGridGridDropDown>()) {
            multicolumn::TExColGrid& rows = *multi->ExColGrid();
            // Index counts the items from 0. The multi-column pop-up has a heading in row 0, hence
            // Index + 1, while the grid list is asked for the row itself.
            testsupport::Click(rows.viewport(), QPoint(20, rows.CellRect(0, Index + 1).Top + 5));
        } else if (auto* exGrid = As<TGridExGridDropDown>()) {
            TExStringGrid* inner = exGrid->PopupGrid();
            const TRect r = inner->CellRect(0, exGrid->RowOfItem(Index));
            testsupport::Click(inner->viewport(), QPoint(r.Left + 5, r.Top + 4));
        }
        ASSERT_FALSE(DropDown()->DroppedDown());
    }
};

TEST_F(Acts, EveryActWritesItsResultAndRaisesItsEventAlsoWhenItEqualsTheCell)
{
    const struct {
        const char* name;
        TEditorType kind;
        QString text;
        bool dataImage;
        Act act;
        // The number is used by clicks alone; rows with another act give 0 there. In the same way
        // typed is empty unless the act is typing.
        int item;  // the item clicked
        QString typed;
        QString expected;
        int colourEvents;
        int imageEvents;
    } cases[] = {
        {"image 0 clicked on an empty data image", edImagePickerDropDown, "", true, Act::ClickItem, 0, "", "0", 0, 1},
        {"image 0 clicked on abc", edImagePickerDropDown, "abc", true, Act::ClickItem, 0, "", "0", 0, 1},
        {"image 0 by Enter on the open list", edImagePickerDropDown, "", true, Act::EnterOnOpenList, 0, "", "0", 0, 1},
        {"the last image clicked", edImagePickerDropDown, "1", true, Act::ClickItem, 4, "", "4", 0, 1},
        {"the shown image by Enter", edImagePickerDropDown, "4", true, Act::EnterOnOpenList, 0, "", "4", 0, 1},
        {"red picked on Red", edColorPickerDropDown, "Red", false, Act::ClickItem, -1, "", "Red", 1, 0},
        {"red by Enter on Red", edColorPickerDropDown, "Red", false, Act::EnterOnOpenList, 0, "", "Red", 1, 0},
        {"red picked on a red abc", edColorPickerDropDown, "abc", false, Act::ClickItem, -1, "", "Red", 1, 0},
        {"the first colour", edColorPickerDropDown, "Red", false, Act::ClickItem, 0, "", "Black", 1, 0},
        {"Alpha picked on alpha", edDetailDropDown, "alpha", false, Act::ClickItem, 0, "", "Alpha", 0, 0},
        {"the last detail", edDetailDropDown, "alpha", false, Act::ClickItem, 2, "", "Bravo", 0, 0},
        {"Beta by Enter on Beta", edDetailDropDown, "Beta", false, Act::EnterOnOpenList, 0, "", "Beta", 0, 0},
        {"Enter on a list where no item is", edDetailDropDown, "alpha", false, Act::EnterOnOpenList, 0, "", "alpha", 0, 0},
        {"Beta picked on beta", edGridDropDown, "beta", false, Act::ClickItem, 1, "", "Beta", 0, 0},
        {"the first row", edGridDropDown, "beta", false, Act::ClickItem, 0, "", "Alpha", 0, 0},
        {"Beta picked on be", edExGridDropDown, "be", false, Act::ClickItem, 1, "", "Beta", 0, 0},
        {"the last grid row", edExGridDropDown, "be", false, Act::ClickItem, 2, "", "Bravo", 0, 0},
        {"a track bar step and back", edTrackbarDropDown, " 7", false, Act::TrackBarStepAndBack, 0, "", "7", 0, 0},
        {"a typed 7 on 7", edTrackbarDropDown, "7", false, Act::Type, 0, "7", "7", 0, 0},
        {"times one on 5", edCalculatorDropDown, "5", false, Act::Type, 0, "*1", "5.00", 0, 0},
        {"times five on 5.00", edCalculatorDropDown, "5.00", false, Act::Type, 0, "*5", "25.00", 0, 0},
        {"a typed line", edMemoDropDown, "a", false, Act::Type, 0, "b", "b", 0, 0},
        {"a typed time", edTimePickerDropDown, "9:30", false, Act::Type, 0, "10:15:00", "10:15:00", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenRedCell(c.kind, c.text, c.dataImage);
        ASSERT_TRUE(grid->EditMode());
        Perform(c.act, c.item, c.typed);
        // The track bar act has already ended the edit with its Enter, and a further one would act
        // on the grid. For the other acts this Enter is the commit.
        if (grid->EditMode())
            Key(Qt::Key_Return);
        EXPECT_FALSE(grid->EditMode());
        EXPECT_EQ(grid->Cells(1, 1), c.expected);
        // The counts must be exact. A colour or image pick raises its event once even when it
        // equals what the cell holds, and no other kind raises either event.
        EXPECT_EQ(colourEvents, c.colourEvents);
        EXPECT_EQ(imageEvents, c.imageEvents);
    }
}

// Esc after an act leaves the cell as it was and raises no selection event.
TEST_F(Acts, EscAfterAnActLeavesTheCell)
{
    const struct {
        const char* name;
        TEditorType kind;
        QString text;
        bool dataImage;
        Act act;
        int item;
        QString typed;
    } cases[] = {
        {"image 0 clicked on an empty data image", edImagePickerDropDown, "", true, Act::ClickItem, 0, ""},
        {"the last image clicked on abc", edImagePickerDropDown, "abc", true, Act::ClickItem, 4, ""},
        {"red picked on Red", edColorPickerDropDown, "Red", false, Act::ClickItem, -1, ""},
        {"Alpha picked on alpha", edDetailDropDown, "alpha", false, Act::ClickItem, 0, ""},
        {"Beta picked on be", edExGridDropDown, "be", false, Act::ClickItem, 1, ""},
        {"times five on 5", edCalculatorDropDown, "5", false, Act::Type, 0, "*5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenRedCell(c.kind, c.text, c.dataImage);
        ASSERT_TRUE(grid->EditMode());
        Perform(c.act, c.item, c.typed);
        // Unlike the test above, no Enter comes between the act and Esc, so the picked item is
        // still in the editor alone. The sum of both counters being 0 shows that the events belong
        // to the commit and not to the pick.
        Key(Qt::Key_Escape);
        EXPECT_FALSE(grid->EditMode());
        EXPECT_EQ(grid->Cells(1, 1), c.text);
        EXPECT_EQ(grid->Colors(1, 1), red);
        EXPECT_EQ(colourEvents + imageEvents, 0);
    }
}

// Every edit starts with a clean calculator: no pending operation outlives
// the edit that keyed it, however it ended, in the same cell or another.
TEST_F(DropDownEditors, TheCalculatorsPendingOperationNeverReachesTheNextEdit)
{
    const struct {
        const char* name;
        QString first;
        QString typed;
        Qt::Key ending;
        int secondCol;
    } cases[] = {
        {"after Enter, same cell", "5.00", "*5", Qt::Key_Return, 1},
        {"after Enter, another cell", "5.00", "*5", Qt::Key_Return, 2},
        {"after Esc, same cell", "5.00", "*5", Qt::Key_Escape, 1},
        {"after Esc, another cell", "3", "+", Qt::Key_Escape, 2},
        {"an operation left pending, then Enter", "3", "*", Qt::Key_Return, 2},
    };
    // This handler replaces the fixture's and gives the calculator to the whole of row 1, so the
    // second edit can be in column 1 or in column 2. Both columns use the same calculator, which
    // is how a pending operation could pass from one to the other.
    grid->OnGetEditorType = [](TObject*, int, int ARow, TEditorType& AEditor) {
        if (ARow == 1)
            AEditor = edCalculatorDropDown;
    };
    Show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetCells(1, 1, c.first);
        grid->SetCells(2, 1, QString());
        grid->setFocus();
        grid->SetCol(1);
        grid->SetRow(1);
        Key(Qt::Key_F2);
        Type(c.typed);
        Key(c.ending);
        ASSERT_FALSE(grid->EditMode());
        grid->SetCol(c.secondCol);
        // The second cell is emptied before its edit, so the new sum starts from nothing. In the
        // rounds that stay in column 1 this also removes the result of the first edit.
        grid->SetCells(c.secondCol, 1, QString());
        Key(Qt::Key_F2);
        // A clean calculator gives 2+2 = 4.00. With 3* still pending, the first 2 would be
        // multiplied, and 3*2+2 would give 8.
        Type(QStringLiteral("2+2"));
        Key(Qt::Key_Return);
        EXPECT_EQ(grid->Cells(c.secondCol, 1), QStringLiteral("4.00"));
    }
}

TEST_F(DropDownEditors, MemoOpenedAndClosedLeavesItsLinesAsTheyWere)
{
    for (const QString& text : {QStringLiteral("a\nb"), QStringLiteral("abc\r\n"), QStringLiteral("x\r\n\r\ny")}) {
        SCOPED_TRACE(text.toStdString());
        Open(edMemoDropDown, text);
        auto* memo = As<TGridMemoDropDown>();
        Key(Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(memo->DroppedDown());
        // Alt+Up closes the memo again with no change made. A memo that handed its lines back on
        // closing could turn a bare line feed into another line break or drop the last one, so the
        // texts have both kinds and an empty line.
        Key(Qt::Key_Up, Qt::AltModifier);
        ASSERT_FALSE(memo->DroppedDown());
        Key(Qt::Key_Return);
        EXPECT_FALSE(grid->EditMode());
        EXPECT_EQ(grid->Cells(1, 1), text);
    }
}

TEST_F(DropDownEditors, TrackbarTextIsTypedAndTabWithGoTabsMovesOn)
{
    grid->SetOptions(grid->Options() | goTabs);
    Open(edTrackbarDropDown, QStringLiteral("7"));
    auto* bar = As<TGridTrackbarDropDown>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->EditorEnabled());
    EXPECT_EQ(bar->Position(), 7);
    Key(Qt::Key_Tab);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(grid->Col(), 2) << "Tab moves to the next cell";
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("7"));

    // Tab has opened the next cell's edit. It is ended here before the grid goes back to column 1,
    // so that F2 opens the track bar again and the text there can be replaced.
    Key(Qt::Key_Escape);
    grid->SetCol(1);
    Key(Qt::Key_F2);
    ASSERT_TRUE(bar->isVisible());
    bar->SelectAll();
    Type(QStringLiteral("8"));
    EXPECT_EQ(bar->Position(), 8) << "the typed number moves the track bar";
    Key(Qt::Key_Tab);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("8"));
}

// ---- the list fills its pop-up between header and footer -------------------------------------------

struct PopupKindCase {
    const char* name;
    TEditorType kind;
};

class ListPopups : public DropDownEditors, public ::testing::WithParamInterface<PopupKindCase> {
protected:
    void SetUp() override
    {
        DropDownEditors::SetUp();
        // The header, the footer and its grip are switched on in the grid's look before a pop-up
        // is opened, since the editors take their look from the grid.
        grid->ControlLook()->DropDownHeader()->SetVisible(true);
        grid->ControlLook()->DropDownFooter()->SetVisible(true);
        grid->ControlLook()->DropDownFooter()->SetSizeGrip(true);
        kind = GetParam().kind;
        // At most one of the two casts gives a control. For the detail, image and time kinds both
        // are null; the loop then fills the detail list, the images come from the list below, and
        // the time picker needs nothing.
        auto* multi = As<TGridGridDropDown>();
        auto* exGrid = As<TGridExGridDropDown>();
        if (multi)
            multi->Columns()->Add();
        if (exGrid)
            exGrid->Columns()->Add();
        for (int i = 0; i < 12; ++i) {
            const QString text = QStringLiteral("Item %1").arg(i);
            if (auto* detail = As<TGridDetailPickerDropDown>())
                detail->Items()->Add()->SetCaption(text);
            else if (multi)
                multi->Items()->Add()->Text << text;
            else if (exGrid)
                exGrid->Items()->Add()->Text << text;
        }
        images = std::make_unique<TImageList>();
        for (const TColor color : {clRed, clGreen, clBlue, clYellow, clFuchsia, clAqua, clNavy, clOlive})
            images->Add(pickertest::SolidBitmap(16, color).get());
        grid->SetGridImages(images.get());
    }
    void ExpectControlBetweenHeaderAndFooter(const char* when)
    {
        auto* dropDown = dynamic_cast<TExCustomDropDown*>(Editor());
        ASSERT_TRUE(dropDown->DroppedDown()) << when;
        TDropDownForm* form = dropDown->DropDownForm();
        ASSERT_NE(form->Header(), nullptr);
        ASSERT_NE(form->Footer(), nullptr);
        const QRect control = dropDown->Control()->geometry();
        // QRect::bottom() is top + height - 1, the last row inside the rectangle. A header at 0
        // that is 24 high has its bottom at 23, and the control has to start at 24: no gap and no
        // overlap. The same holds at the footer. In width the control fills the form less the
        // border on both sides.
        EXPECT_EQ(control.top(), form->Header()->geometry().bottom() + 1) << when;
        EXPECT_EQ(control.bottom() + 1, form->Footer()->geometry().top()) << when;
        EXPECT_EQ(control.width(), form->width() - 2 * dropDown->DropDownBorderWidth()) << when;
    }
    std::unique_ptr<TImageList> images;
};

TEST_P(ListPopups, ControlFillsTheSpaceAtOpeningAndAfterAGripResizeAndReopening)
{
    auto* dropDown = dynamic_cast<TExCustomDropDown*>(Editor());
    ASSERT_NE(dropDown, nullptr);
    dropDown->SetDropDownSizeable(true);
    Open(kind, QString());
    const auto clickArrow = [dropDown] { testsupport::Click(dropDown->Button()->Button(), QPoint(5, 5)); };
    clickArrow();
    ExpectControlBetweenHeaderAndFooter("first opening");
    TDropDownForm* form = dropDown->DropDownForm();
    ASSERT_TRUE(form->Footer()->SizeGripVisible());
    // The grip's step is called directly with the size it would reach: a form of 150 by 200 would
    // go to 190 by 260. The list has to grow with it and must not leave a strip above the footer.
    const QSize before = form->size();
    // The step the footer's grip takes while the user drags it.
    form->SizeStep(before.width() + 40, before.height() + 60);
    ASSERT_EQ(form->size(), before + QSize(40, 60));
    ExpectControlBetweenHeaderAndFooter("resized");
    dropDown->HideDropDown(false);
    ASSERT_FALSE(dropDown->DroppedDown());
    clickArrow();
    // The user added 60 to the height, and the check asks for at least 40 more than before. That
    // leaves 20 for rounding to what the list can show, and still fails if the pop-up goes back to
    // its first size.
    EXPECT_GE(dropDown->DropDownForm()->height(), before.height() + 40) << "the size the user left";
    ExpectControlBetweenHeaderAndFooter("reopened");
}

INSTANTIATE_TEST_SUITE_P(Kinds, ListPopups,
                         ::testing::Values(PopupKindCase{"Detail", edDetailDropDown},
                                           PopupKindCase{"MultiColumn", edGridDropDown},
                                           PopupKindCase{"Image", edImagePickerDropDown},
                                           PopupKindCase{"TimePicker", edTimePickerDropDown},
                                           PopupKindCase{"ExGrid", edExGridDropDown}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- keys and events ------------------------------------------------------------------------------

TEST_F(DropDownEditors, EscRestoresTheCellAndEnterUpDownCommit)
{
    Open(edCalculatorDropDown, QStringLiteral("12"));
    Type(QStringLiteral("5"));
    Key(Qt::Key_Escape);
    EXPECT_FALSE(grid->EditMode());
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("12"));
    grid->SetRow(1);
    Key(Qt::Key_F2);
    // The cell below is emptied while the edit of (1,1) is open. A write into another cell must
    // not disturb that edit; Down then ends it and moves to row 2.
    grid->SetCells(1, 2, QString());
    Key(Qt::Key_Down);
    EXPECT_FALSE(grid->EditMode());
    EXPECT_EQ(grid->Row(), 2);
}

TEST_F(DropDownEditors, RefusedValidationKeepsTheEditorWithTheRefusedTextSelected)
{
    grid->Navigation()->SetAdvanceOnEnter(true);
    // The handler refuses and also changes the text to 0. The refused edit has to stay open with
    // that text in it, all selected, so that the next typed character replaces it. AdvanceOnEnter
    // is on so that a wrongly accepted Enter could be seen as a move.
    grid->OnCellValidate = [](TObject*, int, int, QString& Value, bool& Valid) {
        Valid = false;
        Value = QStringLiteral("0");
    };
    Open(edMemoDropDown, QStringLiteral("12"));
    auto* memo = As<TGridMemoDropDown>();
    Type(QStringLiteral("3"));
    Key(Qt::Key_Return);
    EXPECT_TRUE(memo->isVisible());
    EXPECT_TRUE(grid->EditMode());
    EXPECT_EQ(memo->Text(), QStringLiteral("0"));
    EXPECT_EQ(memo->selectedText(), QStringLiteral("0"));
    EXPECT_EQ(grid->Row(), 1) << "no advance";
}

TEST_F(DropDownEditors, TabWithGoTabsMovesOnAndEndReachesTheClosedControl)
{
    grid->SetOptions(grid->Options() | goTabs);
    Open(edMemoDropDown, QStringLiteral("abc"));
    auto* memo = As<TGridMemoDropDown>();
    memo->SetSelStart(0);
    // End with the pop-up closed belongs to the text and not to the grid: the caret goes from 0 to
    // 3, behind abc, and the edit stays open.
    Key(Qt::Key_End);
    EXPECT_TRUE(grid->EditMode());
    EXPECT_EQ(memo->cursorPosition(), 3);
    Key(Qt::Key_Tab);
    EXPECT_FALSE(memo->isVisible());
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("abc"));
}

TEST_F(DropDownEditors, KeyPressHasTheEditorAsSenderAndEditChangeTheDisplayColumn)
{
    // Column 1 is hidden, so real column 2 stands in display column 1. The editor type and
    // SetCells go by the real column 2, whereas SetCol and the column given to OnEditChange go by
    // the display column 1.
    editCol = 2;
    grid->HideColumn(1);
    QObject* sender = nullptr;
    // Sender comes as a TObject. The cast goes across to the QObject part of the same control, so
    // the address can be compared with the widget that Editor() returns.
    grid->OnKeyPress = [&](TObject* Sender, QChar&) { sender = dynamic_cast<QObject*>(Sender); };
    std::vector<int> columns;
    grid->OnEditChange = [&](TObject*, int ACol, int, const QString&) { columns.push_back(ACol); };
    kind = edCalculatorDropDown;
    grid->SetCells(2, 1, QStringLiteral("1"));
    Show();
    grid->SetCol(1);
    Key(Qt::Key_F2);
    ASSERT_TRUE(Editor()->isVisible());
    Type(QStringLiteral("2"));
    EXPECT_EQ(sender, Editor());
    ASSERT_FALSE(columns.empty());
    EXPECT_EQ(columns.back(), 1) << "the display column";
}

TEST_F(DropDownEditors, HeaderAndFooterButtonsRaiseTheGridEvents)
{
    grid->ControlLook()->DropDownHeader()->Buttons()->Add();
    grid->ControlLook()->DropDownFooter()->Buttons()->Add();
    grid->ControlLook()->DropDownFooter()->Buttons()->Add();
    std::vector<std::tuple<QString, int, int, int>> clicks;
    grid->OnDropDownHeaderButtonClick = [&](TObject*, int c, int r, int i) { clicks.emplace_back("header", c, r, i); };
    grid->OnDropDownFooterButtonClick = [&](TObject*, int c, int r, int i) { clicks.emplace_back("footer", c, r, i); };
    Open(edMemoDropDown, QString());
    auto* memo = As<TGridMemoDropDown>();
    // The two footer buttons were added to the grid's look, and are counted here on the memo,
    // which shows that the editor took them over.
    EXPECT_EQ(memo->DropDownFooter()->Buttons()->Count(), 2) << "the grid's looks are copied in";
    // The memo's own events are raised by hand with the index of the button. The grid has to add
    // the cell being edited, so index 1 of the footer arrives as column 1, row 1, button 1.
    memo->OnDropDownHeaderButtonClick(memo, 0);
    memo->OnDropDownFooterButtonClick(memo, 1);
    using C = std::tuple<QString, int, int, int>;
    EXPECT_EQ(clicks, (std::vector<C>{C{"header", 1, 1, 0}, C{"footer", 1, 1, 1}}));
}

TEST_F(DropDownEditors, DirectComboDropOpensThePopupAtOnce)
{
    grid->MouseActions()->SetDirectComboDrop(true);
    Open(edMemoDropDown, QString());
    // F2 alone has to open both the editor and its pop-up here; no arrow click or Alt+Down
    // follows.
    EXPECT_TRUE(As<TGridMemoDropDown>()->DroppedDown());
}

}  // namespace
