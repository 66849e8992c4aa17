// The column grid as a person meets it in a window: clicks and keys in the
// order a person makes them, through the grid's own input paths.

#include "grid/cells/columns/ExColumnGrid.h"
#include "grid/cells/editors/GridEditors.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/foundation/cellstore/BaseGrid.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "platform/core/text/StringList.h"
#include "platform/grid/InplaceEdit.h"
#include "platform/ui/window/Form.h"
#include "platform/ui/window/ModalSeams.h"
#include "tests/support/QtPrinters.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

enum Column { colName = 1, colKind, colNote, colUnit, colActive };

// A window with a column grid without goEditing, but Tab moving inside it:
// a name of at most 15 characters, a kind from a list, a read-only note, a
// unit typed or taken from a list and an active box; a line edit after it.
class ColumnGridInAWindow : public ::testing::Test {
protected:
    std::unique_ptr<TForm> form = std::make_unique<TForm>();
    TExColumnGrid* grid = nullptr;
    QLineEdit* after = nullptr;
    QStringList events;

    void SetUp() override
    {
        form->SetBounds(0, 0, 620, 300);
        grid = new TExColumnGrid(form.get());
        grid->setGeometry(0, 0, 600, 200);
        grid->SetColCount(6);
        grid->SetRowCount(4);
        grid->SetOptions((grid->Options() & ~TGridOptions(goEditing)) | goTabs);
        grid->Loaded();
        TGridColumnCollection& columns = *grid->Columns();
        columns.Items(colName)->SetEditLength(15);
        columns.Items(colKind)->SetEditor(edComboList);
        for (const char* item : {"Alpha", "Beta", "Gamma"})
            columns.Items(colKind)->ComboItems()->Add(item);
        columns.Items(colNote)->SetReadOnly(true);
        columns.Items(colUnit)->SetEditor(edComboEdit);
        for (const char* item : {"V", "A"})
            columns.Items(colUnit)->ComboItems()->Add(item);
        columns.Items(colActive)->SetEditor(edDataCheckBox);
        columns.Items(colActive)->SetCheckTrue("Y");
        columns.Items(colActive)->SetCheckFalse("N");
        grid->SetCells(colNote, 1, "fixed note");
        grid->SetCells(colActive, 1, "N");
        grid->OnComboChange = [this](TObject*, int c, int r, int i, const QString& s) {
            events << QString("combo %1,%2 %3 %4").arg(c).arg(r).arg(i).arg(s);
        };
        grid->OnCheckBoxClick = [this](TObject*, int c, int r, bool s) {
            events << QString("check %1,%2 %3").arg(c).arg(r).arg(s);
        };
        after = new QLineEdit(form.get());
        after->setGeometry(0, 220, 100, 20);
        form->Show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    TInplaceEdit* Editor() const { return grid->NormalEdit(); }
    bool EditorShown() const { return Editor() && Editor()->isVisible(); }
    TGridCombo* Combo() const { return grid->EditCombo(); }
    // The widget that has the keyboard focus takes the key, as it does for a person.
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), key, mods);
        QApplication::processEvents();
    }
    void Type(const QString& text)
    {
        for (const QChar c : text) {
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            QApplication::processEvents();
        }
    }
    // Replaces what the open editor selected by typing.
    void Retype(const QString& text)
    {
        Key(Qt::Key_Backspace);
        Type(text);
    }
    void Click(int col, int row)
    {
        const TRect r = grid->CellRect(col, row);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
        QApplication::processEvents();
    }
    TGridCoord Current() const { return {grid->Col(), grid->Row()}; }
};

TEST_F(ColumnGridInAWindow, APersonFillsInARow)
{
    // A name typed into the cell, cut at 15 characters, committed by Enter.
    Click(colName, 1);
    EXPECT_TRUE(grid->Options().testFlag(goEditing)) << "an editable cell switches editing on";
    Type("temperature_sensor");
    ASSERT_TRUE(EditorShown());
    Key(Qt::Key_Return);
    EXPECT_FALSE(EditorShown());
    EXPECT_EQ(grid->Cells(colName, 1), "temperature_sen");

    // An edit given up by Escape leaves the cell as it was.
    Key(Qt::Key_F2);
    ASSERT_TRUE(EditorShown());
    Type("xyz");
    Key(Qt::Key_Escape);
    EXPECT_FALSE(EditorShown());
    EXPECT_EQ(grid->Cells(colName, 1), "temperature_sen");

    // Tab opens the list of kinds on the empty cell, with no kind of its
    // own; Down takes the first kind, reported once.
    Key(Qt::Key_Tab);
    EXPECT_EQ(Current(), (TGridCoord{colKind, 1}));
    ASSERT_TRUE(Combo()->isVisible()) << "the list opens on the Tab stop";
    events.clear();
    Key(Qt::Key_Down);
    EXPECT_EQ(events, QStringList{"combo 2,1 0 Alpha"});
    platform::SaveScreenshot(*form, "column_grid_list_open");

    // Tab passes the read-only note and opens the unit; a typed unit is kept.
    Key(Qt::Key_Tab);
    EXPECT_EQ(grid->Cells(colKind, 1), "Alpha");
    EXPECT_EQ(Current(), (TGridCoord{colUnit, 1})) << "the read-only column is no Tab stop";
    ASSERT_TRUE(Combo()->isVisible());
    Combo()->lineEdit()->selectAll();
    Type("mA");
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->Cells(colUnit, 1), "mA");
    EXPECT_EQ(grid->Cells(colNote, 1), "fixed note");

    // The box toggles by Space and by a click.
    grid->setFocus();
    Key(Qt::Key_Right);
    EXPECT_EQ(Current(), (TGridCoord{colActive, 1}));
    events.clear();
    Key(Qt::Key_Space);
    EXPECT_EQ(grid->Cells(colActive, 1), "Y");
    Click(colActive, 1);
    EXPECT_EQ(grid->Cells(colActive, 1), "N");
    EXPECT_EQ(events, (QStringList{"check 5,1 1", "check 5,1 0"}));

    // Past the last Tab stop of the row the walk goes on in the next row.
    Key(Qt::Key_Tab);
    EXPECT_EQ(Current(), (TGridCoord{colName, 2}));
}

// A column's own filter entries: the picked one's condition, with the
// column's case rule, filters the rows, and its name becomes the header.
TEST_F(ColumnGridInAWindow, APickInAColumnsOwnFilterListFiltersAndNamesTheHeader)
{
    grid->SetRowCount(5);
    const QStringList kinds = {"Alpha", "Beta", "alpine", "Gamma"};
    for (int r = 1; r <= 4; ++r)
        grid->SetCells(colKind, r, kinds[r - 1]);
    TGridColumnItem* kind = grid->Columns()->Items(colKind);
    kind->Filter()->Add("Beta");
    kind->Filter()->Add("Starts with A=A*");
    kind->SetFilterCaseSensitive(false);
    grid->SetAutoFilterDisplay(true);
    int done = 0;
    grid->OnFilterDone = [&](TObject*) { ++done; };

    const TRect R = grid->CellRect(colKind, 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(R.Right - 8, R.Top + 8));
    QApplication::processEvents();
    auto* list = qobject_cast<QListWidget*>(QApplication::focusWidget());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), "Starts with A");
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);

    EXPECT_EQ(kind->Header(), "Starts with A");
    const TFilterData* condition = grid->Filter()->ColumnFilter(colKind);
    EXPECT_EQ(condition->Condition(), "A*");
    EXPECT_FALSE(condition->CaseSensitive());
    QStringList shown;
    for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
        shown << grid->Cells(colKind, r);
    EXPECT_EQ(shown, (QStringList{"Alpha", "alpine"}));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(grid->Row(), 1);
}

// A spin column's range and step reach its editor: four steps up or down
// from 5 end at the column's bounds.
TEST_F(ColumnGridInAWindow, ASpinColumnsRangeAndStepReachItsEditor)
{
    TGridColumnItem* column = grid->Columns()->Items(colName);
    column->SetEditor(edSpinEdit);
    column->SetSpinMin(2);
    column->SetSpinMax(10);
    column->SetSpinStep(5);
    const struct {
        Qt::Key key;
        const char* text;
    } cases[] = {{Qt::Key_Up, "10"}, {Qt::Key_Down, "2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        grid->SetCells(colName, 1, "5");
        Click(colName, 1);
        Key(Qt::Key_F2);
        ASSERT_TRUE(grid->SpinEdit()->isVisible());
        for (int i = 0; i < 4; ++i)
            Key(c.key);
        Key(Qt::Key_Return);
        EXPECT_FALSE(grid->SpinEdit()->isVisible());
        EXPECT_EQ(grid->Cells(colName, 1), c.text);
    }
}

// Every per-column editor kind leaves through the grid's one end of edit: by
// every way of leaving, the validator runs once and its answer (accept,
// refuse, replace) is what the cell, the modified flag and the undo history
// get.
TEST_F(ColumnGridInAWindow, EveryColumnEditorLeavesThroughOneValidatedEndOfEdit)
{
    const struct {
        const char* name;
        int col;
        TEditorType kind;  // edNone: the column's own
        QString start;
        std::function<void()> change;
        QString changed;
        QString replacement;
    } kinds[] = {
        {"plain", colName, edNormal, "3", [this] { Retype("7"); }, "7", "9"},
        {"numeric", colName, edNumeric, "3", [this] { Retype("7"); }, "7", "9"},
        {"spin", colName, edSpinEdit, "3", [this] { Retype("7"); }, "7", "9"},
        {"edit with button", colName, edEditBtn, "3", [this] { Retype("7"); }, "7", "9"},
        {"list", colKind, edNone, "Alpha", [this] { Key(Qt::Key_Down); }, "Beta", "Gamma"},
        {"combo", colUnit, edNone, "V", [this] {
             Combo()->lineEdit()->selectAll();
             Type("mA");
         }, "mA", "A"},
    };
    const struct {
        const char* name;
        std::function<void(int col)> leave;
        bool leavesTheGrid;
    } ways[] = {
        {"Enter", [this](int) { Key(Qt::Key_Return); }, false},
        {"Tab", [this](int) { Key(Qt::Key_Tab); }, false},
        {"a click on another cell", [this](int col) { Click(col, 2); }, false},
        {"a click into the next control",
         [this](int) {
             QTest::mouseClick(after, Qt::LeftButton, {}, QPoint(5, 5));
             // The offscreen platform gives no focus on a press; a person's click does.
             if (!after->hasFocus())
                 after->setFocus(Qt::MouseFocusReason);
             QApplication::processEvents();
         },
         true},
        {"Tab out of the grid",
         [this](int) {
             grid->SetOptions(grid->Options() & ~TGridOptions(goTabs));
             Key(Qt::Key_Tab);
             grid->SetOptions(grid->Options() | goTabs);
         },
         true},
    };
    enum Verdict { Accept, Refuse, Replace };
    TExGridUndoRedo undo;
    grid->SetUndoRedo(&undo);
    int validations = 0;
    Verdict verdict = Accept;
    QString replacement;
    grid->OnCellValidate = [&](TObject*, int, int, QString& v, bool& valid) {
        ++validations;
        if (verdict == Refuse)
            valid = false;
        if (verdict == Replace)
            v = replacement;
    };
    for (const auto& k : kinds) {
        if (k.kind != edNone)
            grid->Columns()->Items(k.col)->SetEditor(k.kind);
        for (const auto& way : ways) {
            for (const Verdict v : {Accept, Refuse, Replace}) {
                SCOPED_TRACE(testing::Message() << k.name << ", " << way.name << ", validator "
                                                << (v == Accept ? "accepts" : v == Refuse ? "refuses" : "replaces"));
                grid->SetCells(k.col, 1, k.start);
                grid->SetModified(false);
                undo.Reset();
                verdict = v;
                replacement = k.replacement;
                Click(k.col, 1);
                Key(Qt::Key_F2);
                ASSERT_TRUE(grid->EditMode());
                k.change();
                validations = 0;
                way.leave(k.col);
                EXPECT_EQ(validations, 1);
                const QString want = v == Accept ? k.changed : v == Refuse ? k.start : k.replacement;
                EXPECT_EQ(grid->Cells(k.col, 1), want);
                EXPECT_EQ(grid->Modified(), v != Refuse);
                EXPECT_EQ(undo.Level(), v == Refuse ? 0 : 1);
                if (v == Refuse && !way.leavesTheGrid) {
                    EXPECT_TRUE(grid->EditMode()) << "a refusal keeps the editor on the cell";
                    EXPECT_EQ(Current(), (TGridCoord{k.col, 1}));
                }
                verdict = Accept;
                if (grid->EditMode())
                    Key(Qt::Key_Escape);
                grid->setFocus();
                QApplication::processEvents();
            }
        }
    }
}

}  // namespace
