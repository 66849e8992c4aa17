// An editor the user left open while code acts on the grid: code run from
// the edit's own handlers (the validator, the change report, a change
// notifier, a timer while the validator's message is up), code moving the
// current cell or changing the counts, loads and clears. The user's rules:
// - what the user typed lands in the record they typed it into, wherever
//   code moved that record meanwhile, and in no other record;
// - a refused value is nowhere in the grid afterwards, Esc included;
// - once code ended the edit, Esc has nothing to give back and changes no
//   cell;
// - a text code writes into the edited cell is the cell's text from then on:
//   the editor shows it and Esc keeps it;
// - a load replaces what the grid shows, the open edit included: neither Esc
//   nor Enter afterwards brings the old texts back into the loaded ones, and
//   Undo has no step of the old texts to write into them;
// - a clear ends the edit first: Esc brings no cleared text back.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/foundation/cellstore/BaseGrid.h"
#include "platform/core/text/StringList.h"
#include "tests/grid/cells/GridInWindow.h"
#include "platform/core/locale/DateTimeText.h"
#include "tests/support/KeyPresses.h"
#include "tests/support/LocaleChildren.h"
#include "tests/support/MouseClicks.h"

#include <QtCore/QBuffer>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The records d, b, e, a, c with the fields name, value and id in columns 1
// to 3 of rows 1 to 5.
const char* const startRecords = "d|vd|ID-d|; b|vb|ID-b|; e|ve|ID-e|; a|va|ID-a|; c|vc|ID-c|";
const char* const sortedRecords = "a|va|ID-a|; b|vb|ID-b|; c|vc|ID-c|; d|vd|ID-d|; e|ve|ID-e|";

class OpenEditUnderCode : public GridInWindow {
protected:
    TExGridUndoRedo undo;
    bool notified = false;

    void SetUp() override
    {
        window->resize(600, 400);
        grid = new TExStringGrid(window.get());
        grid->setGeometry(0, 0, 560, 300);
        grid->SetColCount(5);
        grid->SetRowCount(6);
        grid->SetDefaultRowHeight(22);
        grid->SetOptions(grid->Options() | goEditing);
        const char* names[] = {"d", "b", "e", "a", "c"};
        for (int r = 1; r <= 5; ++r) {
            const QString n = QString::fromLatin1(names[r - 1]);
            grid->SetCells(1, r, n);
            grid->SetCells(2, r, "v" + n);
            grid->SetCells(3, r, "ID-" + n);
        }
        grid->SetUndoRedo(&undo);
        ShowWindow();
        grid->setFocus();
        QApplication::processEvents();
    }
    QString Dump() const
    {
        QStringList rows;
        for (int r = 1; r < grid->RowCount(); ++r) {
            QStringList fields;
            for (int c = 1; c < grid->ColCount(); ++c)
                fields << grid->Cells(c, r);
            rows << fields.join('|');
        }
        return rows.join("; ");
    }
    void Key(int key) { testsupport::TypeKey(*window, key); }
    void Type(const QString& t) { testsupport::TypeText(*window, t); }
    // F2 on the cell, the editor of the kind opening on it.
    void Open(int col, int row, TEditorType kind = edNormal)
    {
        grid->OnGetEditorType = [kind](TObject*, int, int, TEditorType& e) { e = kind; };
        grid->SetCol(col);
        grid->SetRow(row);
        grid->setFocus();
        QApplication::processEvents();
        Key(Qt::Key_F2);
        ASSERT_TRUE(grid->EditMode());
    }
    // A fresh grid in a fresh window, as SetUp leaves it.
    void Restart()
    {
        grid->SetUndoRedo(nullptr);
        TearDown();
        window = std::make_unique<QWidget>();
        undo.Reset();
        notified = false;
        SetUp();
    }
    void UndoAll()
    {
        while (undo.CanUndo())
            undo.Undo();
    }
    // A validator's message: code set off by a timer acts while it is up.
    void MessageWhileCodeActs(const std::function<void()>& act)
    {
        QDialog box(window.get());
        QTimer::singleShot(0, act);
        QTimer::singleShot(20, &box, &QDialog::reject);
        box.exec();
    }
};

// Q typed into a record's value and Enter pressed, with a handler that has
// code reshape the rows while the edit ends.
TEST_F(OpenEditUnderCode, CodeReshapingFromTheEditsOwnHandlersLeavesTheValueInTheEditedRecord)
{
    struct Case {
        const char* name;
        int row; // the edited record's row: 1 d, 3 e
        std::function<void()> install;
        const char* afterEnter;
        const char* afterUndo; // every step undone
    };
    const Case cases[] = {
        {"a sort in OnCellsChanged", 1,
         [this] {
             grid->OnCellsChanged = [this](TObject*, const TRect&) { grid->Sort(1, sdAscending); };
         },
         "a|va|ID-a|; b|vb|ID-b|; c|vc|ID-c|; d|Q|ID-d|; e|ve|ID-e|", sortedRecords},
        {"a sort in OnCellValidate", 1,
         [this] {
             grid->OnCellValidate = [this](TObject*, int, int, QString&, bool&) { grid->Sort(1, sdAscending); };
         },
         "a|va|ID-a|; b|vb|ID-b|; c|vc|ID-c|; d|Q|ID-d|; e|ve|ID-e|", sortedRecords},
        {"the row above removed in OnCellValidate", 3,
         [this] {
             grid->OnCellValidate = [this](TObject*, int, int, QString&, bool&) { grid->RemoveRows(1, 1); };
         },
         "b|vb|ID-b|; e|Q|ID-e|; a|va|ID-a|; c|vc|ID-c|", "b|vb|ID-b|; e|ve|ID-e|; a|va|ID-a|; c|vc|ID-c|"},
        {"a row inserted above by a change notifier", 3,
         [this] {
             grid->RegisterChangeNotifier([this](TObject*, const TRect&) {
                 if (!std::exchange(notified, true))
                     grid->InsertRows(1, 1);
             });
         },
         "|||; d|vd|ID-d|; b|vb|ID-b|; e|Q|ID-e|; a|va|ID-a|; c|vc|ID-c|",
         "|||; d|vd|ID-d|; b|vb|ID-b|; e|ve|ID-e|; a|va|ID-a|; c|vc|ID-c|"},
        {"a timer's sort while an accepting validator's message is up", 1,
         [this] {
             grid->OnCellValidate = [this](TObject*, int, int, QString&, bool&) {
                 MessageWhileCodeActs([this] { grid->Sort(1, sdAscending); });
             };
         },
         "a|va|ID-a|; b|vb|ID-b|; c|vc|ID-c|; d|Q|ID-d|; e|ve|ID-e|", sortedRecords},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        c.install();
        Open(2, c.row);
        Type("Q");
        Key(Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(Dump(), c.afterEnter);
        grid->OnCellsChanged = nullptr;
        grid->OnCellValidate = nullptr;
        // the edit ended: Esc has nothing to give back
        Key(Qt::Key_Escape);
        EXPECT_FALSE(grid->EditMode());
        EXPECT_EQ(Dump(), c.afterEnter);
        UndoAll();
        EXPECT_EQ(Dump(), c.afterUndo);
    }
}

// A refusing validator shows its message; a timer has code move the rows
// while it is up. The edit stays open on its record for correction, Esc
// then ends it: the record has its old value and no cell the refused one.
TEST_F(OpenEditUnderCode, ARefusalWhileCodeMovesTheRowsLeavesNoRefusedTextAnywhere)
{
    struct Case {
        const char* name;
        int row;
        std::function<void(TExStringGrid&)> act;
        const char* afterEsc;
    };
    const Case cases[] = {
        {"a sort, d edited", 1, [](TExStringGrid& g) { g.Sort(1, sdAscending); }, sortedRecords},
        {"a row inserted above, e edited", 3, [](TExStringGrid& g) { g.InsertRows(1, 1); },
         "|||; d|vd|ID-d|; b|vb|ID-b|; e|ve|ID-e|; a|va|ID-a|; c|vc|ID-c|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        bool once = true;
        grid->OnCellValidate = [&](TObject*, int, int, QString&, bool& valid) {
            valid = false;
            if (std::exchange(once, false))
                MessageWhileCodeActs([&] { c.act(*grid); });
        };
        Open(2, c.row);
        Type("Q");
        Key(Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(grid->EditMode());
        EXPECT_FALSE(Dump().contains("|Q|")) << qPrintable(Dump());
        grid->OnCellValidate = nullptr;
        Key(Qt::Key_Escape);
        EXPECT_FALSE(grid->EditMode());
        EXPECT_EQ(Dump(), c.afterEsc);
    }
}

// Code moves the current cell or changes the counts while the user edits
// d's value: the edit ends into d, and the Esc the user presses afterwards
// changes no cell.
TEST_F(OpenEditUnderCode, EscAfterCodeEndedTheEditChangesNoCell)
{
    struct Case {
        const char* name;
        int col, row;
        TEditorType kind;
        std::function<void(TExStringGrid&)> act;
        const char* afterEsc;
    };
    const char* const dTyped = "d|7|ID-d|; b|vb|ID-b|; e|ve|ID-e|; a|va|ID-a|; c|vc|ID-c|";
    const Case cases[] = {
        {"FocusCell", 2, 1, edNormal, [](TExStringGrid& g) { g.FocusCell(3, 4); }, dTyped},
        {"SelectRows", 2, 1, edNormal, [](TExStringGrid& g) { g.SelectRows(4, 1); }, dTyped},
        {"SelectCells", 2, 1, edNormal, [](TExStringGrid& g) { g.SelectCells(1, 3, 3, 5); }, dTyped},
        {"SelectRange", 2, 1, edNormal, [](TExStringGrid& g) { g.SelectRange(1, 3, 3, 5); }, dTyped},
        {"FocusCell, editable list", 2, 1, edComboEdit, [](TExStringGrid& g) { g.FocusCell(3, 4); }, dTyped},
        {"FocusCell, spin", 2, 1, edSpinEdit, [](TExStringGrid& g) { g.FocusCell(3, 4); }, dTyped},
        {"FocusCell, edit with button", 2, 1, edEditBtn, [](TExStringGrid& g) { g.FocusCell(3, 4); }, dTyped},
        {"FocusCell, numbers", 2, 1, edNumeric, [](TExStringGrid& g) { g.FocusCell(3, 4); }, dTyped},
        {"SetRowCount below the edited row", 2, 5, edNormal, [](TExStringGrid& g) { g.SetRowCount(3); },
         "d|5|ID-d|; b|vb|ID-b|"},
        {"SetColCount left of the edited column", 3, 2, edNormal, [](TExStringGrid& g) { g.SetColCount(3); },
         "d|5; b|vb; e|ve; a|va; c|vc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        grid->EditCombo()->Items().Assign(QStringList{"vd", "P1"});
        grid->SetCells(2, 1, "5");
        Open(c.col, c.row, c.kind);
        Type("7");
        c.act(*grid);
        QApplication::processEvents();
        EXPECT_FALSE(grid->EditMode());
        const QString afterAct = Dump();
        Key(Qt::Key_Escape);
        EXPECT_EQ(Dump(), afterAct);
        EXPECT_EQ(Dump(), c.afterEsc);
    }
}

// Code writes the cell the user is editing: the editor shows the new text,
// Esc keeps it, and Enter without typing on registers no step of the user's.
TEST_F(OpenEditUnderCode, ACodeWriteIntoTheEditedCellStaysThroughEscAndEnter)
{
    for (const int key : {Qt::Key_Escape, Qt::Key_Return}) {
        SCOPED_TRACE(key == Qt::Key_Escape ? "Esc" : "Enter");
        grid->SetCells(2, 2, "vb");
        undo.Reset();
        Open(2, 2);
        Type("Q");
        grid->SetCells(2, 2, "CODE");
        ASSERT_TRUE(EditorShown());
        EXPECT_EQ(Editor()->text(), "CODE");
        Key(key);
        EXPECT_FALSE(grid->EditMode());
        EXPECT_EQ(grid->Cells(2, 2), "CODE");
        EXPECT_FALSE(undo.CanUndo());
    }
}

// Code writes the cell an open spin edits: the spin shows the new value at
// once, and every way out keeps it, as with the other editors.
TEST_F(OpenEditUnderCode, ACodeWriteIntoTheCellOfAnOpenSpinIsWhatItShowsAndKeeps)
{
    const struct {
        TEditorType kind;
        QString before, written;
    } cases[] = {
        {edSpinEdit, "5", "42"},
        {edTimeSpinEdit, "09:05:00", "13:45:30"},
    };
    for (const auto& c : cases) {
        for (const int key : {Qt::Key_Escape, Qt::Key_Return}) {
            SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << (key == Qt::Key_Escape ? " Esc" : " Enter"));
            grid->SetCells(2, 2, c.before);
            Open(2, 2, c.kind);
            grid->SetCells(2, 2, c.written);
            auto* spin = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(spin, nullptr);
            EXPECT_EQ(spin->text(), c.written);
            Key(key);
            EXPECT_FALSE(grid->EditMode());
            EXPECT_EQ(grid->Cells(2, 2), c.written);
        }
    }
}

// A load while the user edits b's value replaces the open edit too; a clear
// ends it first.
TEST_F(OpenEditUnderCode, LoadsAndClearsEndTheOpenEditFirst)
{
    const char* const loaded = "2|ID-y|ID-d|; 3|ID-z|ID-b|; 4|ID-w|ID-e|; 5|ID-u|ID-a|; 6|ID-t|ID-c|";
    const auto load = [](TExStringGrid& g) {
        QByteArray csv("x,1,ID-x\ny,2,ID-y\nz,3,ID-z\nw,4,ID-w\nu,5,ID-u\nt,6,ID-t\n");
        QBuffer buffer(&csv);
        buffer.open(QIODevice::ReadOnly);
        g.LoadFromCSVStream(buffer);
    };
    struct Case {
        const char* name;
        std::function<void(TExStringGrid&)> act;
        int key;
        const char* after;
    };
    const Case cases[] = {
        {"a CSV load, then Esc", load, Qt::Key_Escape, loaded},
        {"a CSV load, then Enter", load, Qt::Key_Return, loaded},
        {"ClearNormalCells, then Esc", [](TExStringGrid& g) { g.ClearNormalCells(); }, Qt::Key_Escape,
         "|||; |||; |||; |||; |||"},
        {"ClearNormalRows of the edited row, then Esc", [](TExStringGrid& g) { g.ClearNormalRows(2, 1); },
         Qt::Key_Escape, "d|vd|ID-d|; |||; e|ve|ID-e|; a|va|ID-a|; c|vc|ID-c|"},
        {"ClearRows of the edited row, then Enter", [](TExStringGrid& g) { g.ClearRows(2, 1); }, Qt::Key_Return,
         "d|vd|ID-d|; |||; e|ve|ID-e|; a|va|ID-a|; c|vc|ID-c|"},
        {"ClearNormalRows of another row, then Esc", [](TExStringGrid& g) { g.ClearNormalRows(4, 1); },
         Qt::Key_Escape, "d|vd|ID-d|; b|Q|ID-b|; e|ve|ID-e|; |||; c|vc|ID-c|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // an edit of the old texts, ended before the load
        Open(2, 5);
        Type("vc2");
        Key(Qt::Key_Return);
        Open(2, 2);
        Type("Q");
        c.act(*grid);
        EXPECT_FALSE(grid->EditMode());
        Key(c.key);
        // Enter on a grid without an editor opens one on the current cell
        if (grid->EditMode())
            Key(Qt::Key_Escape);
        const QString after = QString(c.after).replace("|vc|", "|vc2|");
        EXPECT_EQ(Dump(), after);
    }
}

// Undo after a load has no step of the texts the load replaced.
TEST_F(OpenEditUnderCode, ALoadLeavesNoUndoStepOfTheTextsItReplaced)
{
    grid->SetCells(2, 2, "vb2");
    undo.RegisterChange(2, 2, "vb", "vb2");
    QByteArray csv("x,1,ID-x\ny,2,ID-y\nz,3,ID-z\nw,4,ID-w\nu,5,ID-u\nt,6,ID-t\n");
    QBuffer buffer(&csv);
    buffer.open(QIODevice::ReadOnly);
    grid->LoadFromCSVStream(buffer);
    const QString loaded = Dump();
    EXPECT_FALSE(undo.CanUndo());
    undo.Undo();
    EXPECT_EQ(Dump(), loaded);
}

// The editors over their own control (spins, edits with a button, unit
// edits, date and time pickers): code writes the edited cell after the user
// left the editor untouched or changed it ("3" typed, or one Up on a date or
// time). Every way out, Esc included, leaves the code's text in the cell.
// Run in the user's locale, as a user's copy runs it.
class OpenEditUnderCodeInLocale : public OpenEditUnderCode {
protected:
    void SetUp() override
    {
        if (!testsupport::IsLocaleChild())
            GTEST_SKIP();
        OpenEditUnderCode::SetUp();
    }
    // The moment 18 December 2026 08:37:58, a day later with Days 1, as
    // the program writes it in the user's locale.
    static QString Moment(int Days)
    {
        TDateTime date = 0, time = 0;
        EXPECT_TRUE(platform::TryEncodeDate(2026, 12, 18 + Days, date));
        EXPECT_TRUE(platform::TryEncodeTime(8, 37, 58, 0, time));
        return DateAndTimeText(date + time);
    }
};

enum class WayOut { Enter, Tab, ClickAway, Esc };

TEST_F(OpenEditUnderCodeInLocale, EveryEditorKindKeepsACodeWriteOnEveryWayOut)
{
    const struct {
        TEditorType kind;
        bool moment; // a date or time kind: the cell holds a moment
    } kinds[] = {
        {edSpinEdit, false},        {edEditBtn, false},          {edDateEdit, true},
        {edDateEditUpDown, true},   {edTimeEdit, true},          {edUnitEditBtn, false},
        {edFloatSpinEdit, false},   {edTimeSpinEdit, true},      {edDateSpinEdit, true},
        {edNumericEditBtn, false},  {edFloatEditBtn, false},     {edNumericUnitEditBtn, false},
        {edFloatUnitEditBtn, false}, {edMaskEditBtn, false},
    };
    const WayOut ways[] = {WayOut::Enter, WayOut::Tab, WayOut::ClickAway, WayOut::Esc};
    const char* const wayNames[] = {"Enter", "Tab", "a click away", "Esc"};
    if (qEnvironmentVariable("LC_ALL") == QLatin1String("de_DE")) {
        EXPECT_EQ(Moment(1), "19.12.2026 08:37:58");
    }
    const TRect cell = grid->CellRect(3, 4);
    const QPoint away((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
    for (const auto& k : kinds) {
        const QString before = k.moment ? Moment(0) : QStringLiteral("5");
        const QString written = k.moment ? Moment(1) : QStringLiteral("9");
        for (const bool changed : {false, true}) {
            for (const WayOut way : ways) {
                SCOPED_TRACE(testing::Message() << "kind " << int(k.kind) << (changed ? ", changed" : ", untouched")
                                                << ", " << wayNames[int(way)]);
                grid->SetCells(2, 2, before);
                Open(2, 2, k.kind);
                if (changed && k.moment)
                    Key(Qt::Key_Up);
                else if (changed)
                    Type("3");
                grid->SetCells(2, 2, written);
                if (way == WayOut::Enter)
                    Key(Qt::Key_Return);
                else if (way == WayOut::Tab)
                    Key(Qt::Key_Tab);
                else if (way == WayOut::Esc)
                    Key(Qt::Key_Escape);
                else
                    testsupport::ClickAsPerson(grid->viewport(), away);
                QApplication::processEvents();
                EXPECT_EQ(grid->Cells(2, 2), written);
                // an edit Tab or the click opened on the next cell goes
                if (grid->EditMode())
                    Key(Qt::Key_Escape);
                ASSERT_FALSE(grid->EditMode());
            }
        }
    }
}

// The table above in C, de_DE and fi_FI, and once where the clocks are
// Helsinki's.
TEST(OpenEditUnderCodeLocales, EveryEditorKindKeepsACodeWriteInTheUsersLocale)
{
    if (testsupport::IsLocaleChild())
        GTEST_SKIP();
    const std::vector<testsupport::LocaleChildJob> jobs = {
        {QStringLiteral("C"), QString()},
        {QStringLiteral("de_DE"), QString()},
        {QStringLiteral("fi_FI"), QString()},
        {QStringLiteral("fi_FI"), QString(), QStringLiteral("Europe/Helsinki")},
    };
    const auto failed =
        testsupport::RunLocaleChildren(jobs, QStringLiteral("OpenEditUnderCodeInLocale.EveryEditorKindKeepsACodeWriteOnEveryWayOut"));
    for (const auto& f : failed)
        ADD_FAILURE() << f.locale.toStdString() << ":\n" << f.output.right(3000).toStdString();
}

} // namespace
