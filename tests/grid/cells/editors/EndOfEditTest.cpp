// Every way of leaving a cell edit, by real keys and clicks on a shown grid:
// the edited value is validated once, the validator's answer (accept, refuse,
// replace) reaches the cell, the footer, the modified flag and the undo
// history alike, and a refusal keeps the editor on the cell.

#include "grid/cells/editors/GridEditors.h"
#include "grid/cells/editors/controls/EsgSpinEdit.h"
#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/foundation/cellstore/BaseGrid.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "platform/core/locale/FormatSettings.h"
#include "tests/grid/cells/GridInWindow.h"
#include "tests/support/KeyStrokes.h"
#include "tests/support/MouseClicks.h"
#include "tests/support/QtPrinters.h"

#include <QtTest/QTest>
#include <QtGui/QClipboard>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <functional>

namespace {

using testsupport::TypeKey;

const TFormatSettings dayFirst{u'.', u',', u'/', u':', QStringLiteral("dd/mm/yyyy"), QStringLiteral("hh:nn:ss")};

enum class Verdict { Accept, Refuse, Replace };

const char* verdictName(Verdict v)
{
    return v == Verdict::Accept ? "accepts" : v == Verdict::Refuse ? "refuses" : "replaces";
}

// Column 2 holds the numbers 1 to 5 in rows 1 to 5 and is summed by the
// floating footer in row 6; the edit is on cell (2, 3), holding 3.
class EndOfEdit : public GridInWindow {
public:
    QLineEdit* other = nullptr;
    TExGridUndoRedo undo;
    int validations = 0;
    Verdict verdict = Verdict::Accept;

    void SetUp() override
    {
        window->resize(500, 300);
        grid = new TExStringGrid(window.get());
        grid->setGeometry(0, 0, 480, 200);
        grid->SetColCount(5);
        grid->SetRowCount(7);
        grid->SetDefaultRowHeight(22);
        grid->SetOptions(grid->Options() | goEditing | goTabs);
        grid->SetWordWrap(false);
        for (int r = 1; r <= 5; ++r)
            grid->SetCells(2, r, QString::number(r));
        grid->FloatingFooter()->SetVisible(true);
        grid->FloatingFooter()->SetColumnCalc(2, acSUM);
        grid->CalcFooter(2);
        grid->SetUndoRedo(&undo);
        grid->SetModified(false);
        grid->OnCellValidate = [this](TObject*, int, int, QString& v, bool& valid) {
            ++validations;
            if (verdict == Verdict::Refuse)
                valid = false;
            if (verdict == Verdict::Replace)
                v = "9";
        };
        other = new QLineEdit(window.get());
        other->setGeometry(0, 250, 100, 20);
        ShowWindow();
        grid->setFocus();
        QApplication::processEvents();
    }

    QString Footer() const { return grid->Cells(2, grid->RowCount() - 1); }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) { TypeKey(*grid, key, mods); }
    void Type(const QString& text) { testsupport::TypeText(*grid, text); }
    void ClickCell(int col, int row)
    {
        const TRect r = grid->CellRect(col, row);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(r.Left + 4, r.Top + 4));
        QApplication::processEvents();
    }
    void ClickOther()
    {
        QTest::mouseClick(other, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        // The offscreen platform gives no focus on a press; a person's click does.
        if (!other->hasFocus())
            other->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }
    // Replaces the cell's text by typing, whatever the editor selected.
    void Retype(const QString& text)
    {
        Key(Qt::Key_Backspace);
        Type(text);
    }
    // Tab in a grid that leaves Tab to the window: the focus goes on to the
    // next control.
    void TabOutOfTheGrid()
    {
        grid->SetOptions(grid->Options() & ~goTabs);
        Key(Qt::Key_Tab);
        grid->SetOptions(grid->Options() | goTabs);
    }
    void HideAndShowTheWindow()
    {
        window->hide();
        QApplication::processEvents();
        ShowWindow();
    }
    void Open(TEditorType kind)
    {
        grid->OnGetEditorType = [kind](TObject*, int, int, TEditorType& e) { e = kind; };
        grid->SetCol(2);
        grid->SetRow(3);
        grid->setFocus();
        QApplication::processEvents();
        Key(Qt::Key_F2);
    }
};

struct Leaving {
    const char* name;
    std::function<void(EndOfEdit&)> leave;
};

// The ways of leaving, each from an editor whose caret stands at the end of
// the typed text.
const Leaving enter{"Enter", [](EndOfEdit& t) { t.Key(Qt::Key_Return); }};
const Leaving tab{"Tab", [](EndOfEdit& t) { t.Key(Qt::Key_Tab); }};
const Leaving backTab{"Shift+Tab", [](EndOfEdit& t) { t.Key(Qt::Key_Backtab, Qt::ShiftModifier); }};
const Leaving down{"Down", [](EndOfEdit& t) { t.Key(Qt::Key_Down); }};
const Leaving up{"Up", [](EndOfEdit& t) { t.Key(Qt::Key_Up); }};
const Leaving right{"Right at the end", [](EndOfEdit& t) { t.Key(Qt::Key_Right); }};
const Leaving left{"Left at the start", [](EndOfEdit& t) {
                       t.Key(Qt::Key_Left);
                       t.Key(Qt::Key_Left);
                   }};
const Leaving ctrlHome{"Ctrl+Home", [](EndOfEdit& t) { t.Key(Qt::Key_Home, Qt::ControlModifier); }};
const Leaving ctrlEnd{"Ctrl+End", [](EndOfEdit& t) { t.Key(Qt::Key_End, Qt::ControlModifier); }};
const Leaving pageUp{"PageUp", [](EndOfEdit& t) { t.Key(Qt::Key_PageUp); }};
const Leaving pageDown{"PageDown", [](EndOfEdit& t) { t.Key(Qt::Key_PageDown); }};
const Leaving clickCell{"a click on another cell", [](EndOfEdit& t) { t.ClickCell(3, 1); }};
const Leaving clickHeader{"a click on a column header", [](EndOfEdit& t) { t.ClickCell(3, 0); }};
const Leaving clickOther{"a click into another control", [](EndOfEdit& t) { t.ClickOther(); }};
const Leaving tabOut{"Tab out of the grid", [](EndOfEdit& t) { t.TabOutOfTheGrid(); }};
const Leaving hideWindow{"hiding the window", [](EndOfEdit& t) { t.HideAndShowTheWindow(); }};

// The ways that take the focus out of the grid: a refused edit may close on
// the cell's old text there.
bool leavesTheGrid(const Leaving& way)
{
    return way.name == clickOther.name || way.name == tabOut.name || way.name == hideWindow.name;
}

// Each kind with the ways that leave it: a spin edit spins on the arrows and
// page keys, the other editors keep the caret keys for their text.
struct KindWays {
    TEditorType kind;
    std::vector<Leaving> ways;
    QString accepted = "7";  // the cell's text once the 7 is accepted
    // Puts 7 in place of 3: typed, or the next item of a list.
    std::function<void(EndOfEdit&)> change = [](EndOfEdit& t) { t.Retype("7"); };
    QString held = "3";      // the cell's text before the edit
    QString mask = {};
    // A date or time is no number: the SUM footer does not count it.
    bool summed = true;
};

std::vector<KindWays> kindsAndWays()
{
    const std::vector<Leaving> elsewhere{clickCell, clickHeader, clickOther, tabOut, hideWindow};
    const auto with = [&](std::vector<Leaving> ways) {
        ways.insert(ways.end(), elsewhere.begin(), elsewhere.end());
        return ways;
    };
    const std::vector<Leaving> inplace =
        with({enter, tab, backTab, down, up, right, left, ctrlHome, ctrlEnd, pageUp, pageDown});
    const std::vector<Leaving> editWithButton = with({enter, tab, backTab, down, up, pageUp, pageDown});
    return {
        {edNormal, inplace},
        {edNumeric, inplace},
        {edPositiveNumeric, inplace},
        {edFloat, inplace},
        {edPositiveFloat, inplace},
        {edUpperCase, inplace},
        {edPassword, inplace},
        {edSpinEdit, with({enter, tab, backTab})},
        {edFloatSpinEdit, with({enter, tab, backTab}), "7.00"},
        {edComboList, with({enter, tab, backTab}), "7", [](EndOfEdit& t) { t.Key(Qt::Key_Down); }},
        {edComboEdit, with({enter, tab, backTab, down, up})},
        {edEditBtn, editWithButton},
        {edNumericEditBtn, editWithButton},
        {edFloatEditBtn, editWithButton},
        {edUnitEditBtn, editWithButton},
        {edNumericUnitEditBtn, editWithButton},
        {edDateEdit, with({enter, tab, backTab}), "16/03/2023", [](EndOfEdit& t) { t.Key(Qt::Key_Up); },
         "15/03/2023", {}, false},
        {edTimeEdit, with({enter, tab, backTab}), "11:20:30", [](EndOfEdit& t) { t.Key(Qt::Key_Up); }, "10:20:30",
         {}, false},
        {edMaskEditBtn, editWithButton, "07/02/2003",
         [](EndOfEdit& t) {
             t.Key(Qt::Key_Home);
             t.Type("07");
         },
         "01/02/2003", "99/99/9999", false},
    };
}

struct Outcome {
    QString cell;
    QString footer;
    bool modified;
    int undoLevel;
};

Outcome expectedFor(Verdict v)
{
    switch (v) {
    case Verdict::Accept:
        return {"7", "19.00", true, 1};
    case Verdict::Refuse:
        return {"3", "15.00", false, 0};
    case Verdict::Replace:
        return {"9", "21.00", true, 1};
    }
    return {};
}

}  // namespace

TEST_F(EndOfEdit, EveryWayOfLeavingRunsOneValidationAndItsConsequences)
{
    platform::ScopedFormatSettings locale{dayFirst};
    grid->EditCombo()->Items().Assign({"3", "7", "9"});
    for (const KindWays& kw : kindsAndWays()) {
        const TEditorType kind = kw.kind;
        grid->SetEditMask(kw.mask);
        for (const Leaving& way : kw.ways) {
            for (Verdict v : {Verdict::Accept, Verdict::Refuse, Verdict::Replace}) {
                SCOPED_TRACE(testing::Message() << "kind " << int(kind) << ", " << way.name << ", validator "
                                                << verdictName(v));
                grid->SetCells(2, 3, kw.held);
                grid->CalcFooter(2);
                grid->SetModified(false);
                undo.Reset();
                verdict = v;
                Open(kind);
                ASSERT_TRUE(grid->EditMode());
                kw.change(*this);
                validations = 0;
                way.leave(*this);
                const Outcome want = expectedFor(v);
                EXPECT_EQ(validations, 1);
                EXPECT_EQ(grid->Cells(2, 3), v == Verdict::Accept   ? kw.accepted
                                             : v == Verdict::Refuse ? kw.held
                                                                    : want.cell);
                if (kw.summed) {
                    EXPECT_EQ(Footer(), want.footer);
                }
                EXPECT_EQ(grid->Modified(), want.modified);
                EXPECT_EQ(undo.Level(), want.undoLevel);
                // Leaving for another control, the refused edit closes on the
                // cell's old text; every other way keeps it open.
                if (v == Verdict::Refuse && !leavesTheGrid(way)) {
                    EXPECT_TRUE(grid->EditMode());
                    EXPECT_EQ(grid->Col(), 2);
                    EXPECT_EQ(grid->Row(), 3);
                }
                // Whatever stayed open is left by Esc, which changes nothing more.
                verdict = Verdict::Accept;
                if (grid->EditMode())
                    Key(Qt::Key_Escape);
                grid->setFocus();
                QApplication::processEvents();
            }
        }
    }
    grid->SetEditMask({});
}

// Esc, or an edit opened and left without a key, leaves the cell's text byte
// for byte, in every kind and whatever the text: empty, unreadable for the
// kind, not fitting a mask, with a line feed.
TEST_F(EndOfEdit, EscAndAnUntouchedEditKeepTheCellTextByteForByte)
{
    struct Kind {
        const char* name;
        TEditorType kind;
        QString mask;
    };
    const Kind kinds[] = {
        {"plain", edNormal, {}},         {"numeric", edNumeric, {}},
        {"masked", edNormal, "99/99/9999"}, {"spin", edSpinEdit, {}},
        {"float spin", edFloatSpinEdit, {}}, {"date", edDateEdit, {}},
        {"time", edTimeEdit, {}},         {"combo", edComboEdit, {}},
        {"combo list", edComboList, {}},  {"edit with button", edEditBtn, {}},
        {"unit", edUnitEditBtn, {}},      {"masked edit with button", edMaskEditBtn, "99/99/9999"},
    };
    const QString texts[] = {"", "abc", "Beta", "2003-02-01", "a\nb", "12,5", "  lead"};
    struct Way {
        const char* name;
        std::function<void(EndOfEdit&)> act;
    };
    const Way ways[] = {
        {"Esc after typing",
         [](EndOfEdit& t) {
             t.Key(Qt::Key_Backspace);
             t.Type("7");
             t.Key(Qt::Key_Escape);
         }},
        {"Enter without a key", [](EndOfEdit& t) { t.Key(Qt::Key_Return); }},
        {"a click on another cell without a key", [](EndOfEdit& t) { t.ClickCell(3, 1); }},
        {"a click into another control without a key", [](EndOfEdit& t) { t.ClickOther(); }},
    };
    grid->OnCellValidate = nullptr;
    grid->EditCombo()->Items().Assign({"One", "Two"});
    for (const Kind& k : kinds) {
        grid->SetEditMask(k.mask);
        for (const QString& text : texts) {
            for (const Way& way : ways) {
                SCOPED_TRACE(testing::Message() << k.name << ", '" << text.toStdString() << "', " << way.name);
                grid->SetCells(2, 3, text);
                grid->SetModified(false);
                Open(k.kind);
                ASSERT_TRUE(grid->EditMode());
                way.act(*this);
                EXPECT_EQ(grid->Cells(2, 3), text);
                EXPECT_FALSE(grid->Modified());
                if (grid->EditMode())
                    Key(Qt::Key_Escape);
                grid->setFocus();
                QApplication::processEvents();
            }
        }
    }
}

// Text typed after an arrow that could not leave the cell belongs to the same
// edit and is validated with it.
TEST_F(EndOfEdit, TextTypedAfterABlockedArrowIsKeptAndValidated)
{
    const struct {
        const char* name;
        int row;
        int arrow;
        bool fixedLastRowFooter;
    } cases[] = {
        {"Down on the last row", 6, Qt::Key_Down, false},
        {"Up on the first row", 1, Qt::Key_Up, false},
        {"Down above a footer kept as the last row", 5, Qt::Key_Down, true},
    };
    QStringList validated;
    grid->OnCellValidate = [&](TObject*, int, int, QString& v, bool&) { validated << v; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grid->FloatingFooter()->SetFooterStyle(fsFixedLastRow);
        grid->FloatingFooter()->SetVisible(c.fixedLastRowFooter);
        grid->SetCells(2, c.row, "t5");
        validated.clear();
        grid->OnGetEditorType = nullptr;
        grid->SetCol(2);
        grid->SetRow(c.row);
        grid->setFocus();
        Key(Qt::Key_F2);
        Key(Qt::Key_End);
        Type("A");
        Key(c.arrow);
        ASSERT_TRUE(grid->EditMode());
        EXPECT_EQ(grid->Row(), c.row);
        Type("B");
        Key(Qt::Key_Return);
        EXPECT_EQ(grid->Cells(2, c.row), "t5AB");
        ASSERT_FALSE(validated.isEmpty());
        EXPECT_EQ(validated.back(), "t5AB");
    }
}

// Hiding or closing the window with an editor open ends the edit as leaving
// it does: validated, written, reported.
TEST_F(EndOfEdit, HidingOrClosingTheWindowEndsTheOpenEdit)
{
    const struct {
        const char* name;
        TEditorType kind;
        std::function<void(EndOfEdit&)> change;
        QString written;
    } kinds[] = {
        {"plain", edNormal, [](EndOfEdit& t) { t.Retype("7"); }, "7"},
        {"spin", edSpinEdit, [](EndOfEdit& t) { t.Retype("7"); }, "7"},
        {"edit with button", edEditBtn, [](EndOfEdit& t) { t.Retype("7"); }, "7"},
        {"unit", edUnitEditBtn, [](EndOfEdit& t) { t.Retype("7"); }, "7"},
        {"combo", edComboEdit, [](EndOfEdit& t) { t.Retype("7"); }, "7"},
        {"date", edDateEdit, [](EndOfEdit& t) { t.Key(Qt::Key_Up); }, "16/03/2023"},
    };
    const struct {
        const char* name;
        std::function<void(QWidget&)> away;
    } ways[] = {
        {"hide", [](QWidget& w) { w.hide(); }},
        {"close", [](QWidget& w) { w.close(); }},
    };
    int done = 0;
    grid->OnEditCellDone = [&](TObject*, int, int) { ++done; };
    for (const auto& k : kinds) {
        for (const auto& way : ways) {
            SCOPED_TRACE(testing::Message() << k.name << ", " << way.name);
            platform::ScopedFormatSettings locale{dayFirst};
            ShowWindow();
            grid->SetCells(2, 3, k.kind == edDateEdit ? "15/03/2023" : "3");
            validations = 0;
            done = 0;
            Open(k.kind);
            ASSERT_TRUE(grid->EditMode());
            k.change(*this);
            way.away(*window);
            QApplication::processEvents();
            EXPECT_FALSE(grid->EditMode());
            EXPECT_EQ(grid->Cells(2, 3), k.written);
            EXPECT_EQ(validations, 1);
            EXPECT_EQ(done, 1);
        }
    }
}

// Merged ranges are kept by real columns: with a column hidden left of a
// range, its base cell is still the one edited, however the range is reached,
// also once a sort has moved the range's row.
TEST_F(EndOfEdit, AMergeRightOfAHiddenColumnEditsItsBaseCell)
{
    grid->SetColCount(6);
    for (int c = 0; c < 6; ++c)
        grid->SetCells(c, 2, QString("c%1r2").arg(c));
    grid->MergeCells(3, 2, 2, 1);  // real columns 3 and 4
    grid->HideColumn(1);           // shown at 2 and 3
    grid->OnCellValidate = nullptr;
    int row = 2;
    const struct {
        const char* name;
        std::function<void()> reach;
    } ways[] = {
        {"the range's first shown column", [this] { grid->SetCol(2); }},
        {"the range's covered shown column", [this] { grid->SetCol(3); }},
        {"a click on the range's right part",
         [this, &row] {
             const TRect r = grid->CellRect(3, row);
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(r.Right - 4, r.Top + 4));
         }},
    };
    for (const bool sorted : {false, true}) {
        if (sorted) {
            // Only the range's row holds a text in column 0: sorted
            // descending it goes first.
            grid->SortSettings()->SetDirection(sdDescending);
            grid->SortByColumn(0);
            row = 1;
            ASSERT_EQ(grid->GridCells(0, row), "c0r2");
            ASSERT_TRUE(grid->IsMergedCell(3, row));
        }
        for (const auto& way : ways) {
            SCOPED_TRACE(testing::Message() << way.name << (sorted ? ", sorted" : ""));
            grid->SetCells(3, row, "c3r2");
            grid->SetCol(1);
            grid->SetRow(row);
            grid->setFocus();
            way.reach();
            QApplication::processEvents();
            Key(Qt::Key_F2);
            ASSERT_TRUE(grid->EditMode());
            EXPECT_EQ(Editor()->text(), "c3r2");
            Key(Qt::Key_End);
            Type("+X");
            Key(Qt::Key_Return);
            EXPECT_EQ(grid->Cells(3, row), "c3r2+X");
            EXPECT_EQ(grid->GridCells(3, row), "c3r2+X");
            EXPECT_EQ(grid->GridCells(4, row), "c4r2");
        }
    }
}

// A spin cell holds a value inside the spin range, whatever is typed.
TEST_F(EndOfEdit, TheSpinRangeHoldsForTypedValues)
{
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"150", "100"}, {"42", "42"}, {"99999999999", "100"}, {"0", "0"}};
    grid->OnCellValidate = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        grid->SetCells(2, 3, "3");
        Open(edSpinEdit);
        ASSERT_EQ(grid->SpinEdit()->MinValue(), 0);
        ASSERT_EQ(grid->SpinEdit()->MaxValue(), 100);
        Retype(c.typed);
        Key(Qt::Key_Return);
        EXPECT_EQ(grid->Cells(2, 3), c.stored);
    }
}

// A float spin cell holds a value inside its range, whatever is typed or
// pasted; a range whose ends are equal clamps nothing. A pasted text that is no
// number (scientific notation, letters) is refused and the cell keeps its value.
TEST_F(EndOfEdit, TheFloatSpinRangeHoldsForTypedAndPastedValues)
{
    const QString hundredZeros(100, u'0');
    const struct {
        double min, max;
        QString typed;
        const char* stored;
    } cases[] = {
        {-2, 10, "150", "10.00"},
        {-2, 10, "7.25", "7.25"},
        {-2, 10, "-5", "-2.00"},
        {-2, 10, "-1.5", "-1.50"},
        {-2, 10, "1e300", "10.00"},
        {-2, 10, "1" + hundredZeros, "10.00"},
        {-2, 10, "-1" + hundredZeros, "-2.00"},
        {-2, 10, "12345678901", "10.00"},
        {-2, 10, "0", "0.00"},
        {0, 1e12, "12345678901", "12345678901.00"},
        {5, 5, "12345678901", "12345678901.00"},
    };
    const struct {
        QString pasted;
        const char* stored;
    } pastes[] = {{"1e300", "3"}, {"-1e300", "3"}, {"nan", "3"}, {"inf", "3"}, {"abc", "3"},
                  {"150", "10.00"}, {"-5", "-2.00"}, {"1" + hundredZeros, "10.00"}, {"4.5", "4.50"}};
    grid->OnCellValidate = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed.left(12).toStdString() << " in " << c.min << ".." << c.max);
        grid->OnGetEditorProp = [&c, this](TObject*, int, int, TObject*) {
            grid->SpinEdit()->SetMinFloatValue(c.min);
            grid->SpinEdit()->SetMaxFloatValue(c.max);
        };
        grid->SetCells(2, 3, "3");
        Open(edFloatSpinEdit);
        ASSERT_TRUE(grid->EditMode());
        Key(Qt::Key_Right);
        for (int i = 0; i < 3; ++i)
            Key(Qt::Key_Backspace);
        Type(c.typed);
        Key(Qt::Key_Return);
        EXPECT_EQ(grid->Cells(2, 3), c.stored);
        if (grid->EditMode())
            Key(Qt::Key_Escape);
    }
    grid->OnGetEditorProp = [this](TObject*, int, int, TObject*) {
        grid->SpinEdit()->SetMinFloatValue(-2);
        grid->SpinEdit()->SetMaxFloatValue(10);
    };
    for (const auto& c : pastes) {
        SCOPED_TRACE(c.pasted.toStdString());
        grid->SetCells(2, 3, "3");
        Open(edFloatSpinEdit);
        ASSERT_TRUE(grid->EditMode());
        // The paste goes over the selected value.
        Key(Qt::Key_Right);
        Key(Qt::Key_Left, Qt::ShiftModifier);
        QApplication::clipboard()->setText(c.pasted);
        Key(Qt::Key_V, Qt::ControlModifier);
        Key(Qt::Key_Return);
        EXPECT_EQ(grid->Cells(2, 3), c.stored);
        if (grid->EditMode())
            Key(Qt::Key_Escape);
    }
    grid->OnGetEditorProp = nullptr;
}

// A spin holding no number ("-", a lone decimal point) is refused when a
// click on another cell ends the edit: the spin stays open on its cell with
// the keys, so that the user corrects the value or Esc gives the cell back
// its text, as after any refusal.
TEST_F(EndOfEdit, ASpinHoldingNoNumberLeftByAClickKeepsTheKeysForEsc)
{
    const struct {
        TEditorType kind;
        QString typed;
    } cases[] = {{edSpinEdit, "-"}, {edFloatSpinEdit, "-"}, {edFloatSpinEdit, "."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " \"" << c.typed.toStdString() << '"');
        grid->SetCells(2, 3, "3");
        Open(c.kind);
        ASSERT_TRUE(grid->EditMode());
        Key(Qt::Key_Right);
        Key(Qt::Key_Backspace);
        Type(c.typed);
        const TRect r = grid->CellRect(2, 5);
        testsupport::ClickAsPerson(grid->viewport(), QPoint(r.Left + 4, r.Top + 4));
        EXPECT_TRUE(grid->EditMode());
        EXPECT_EQ(grid->Cells(2, 3), "3");
        EXPECT_TRUE(grid->SpinEdit()->hasFocus());
        Key(Qt::Key_Escape);
        EXPECT_FALSE(grid->EditMode());
        EXPECT_EQ(grid->Cells(2, 3), "3");
        if (grid->EditMode())
            grid->HideInplaceEdit();
    }
}

// A paste leaves the caret after the pasted text with nothing selected, so
// the next key goes on after it, whether the paste went at the caret or
// replaced a selection.
TEST_F(EndOfEdit, TypingAfterAPasteGoesOnAfterThePastedText)
{
    const struct {
        const char* name;
        TEditorType kind;
        std::function<void(EndOfEdit&)> place;
        QString stored;
    } cases[] = {
        {"plain at the end", edNormal, [](EndOfEdit& t) { t.Key(Qt::Key_End); }, "ab12x"},
        {"plain at the start", edNormal, [](EndOfEdit& t) { t.Key(Qt::Key_Home); }, "12xab"},
        {"plain over a selection", edNormal,
         [](EndOfEdit& t) {
             t.Key(Qt::Key_Home);
             t.Key(Qt::Key_Right, Qt::ShiftModifier);
         },
         "12xb"},
        {"edit with button at the end", edEditBtn, [](EndOfEdit& t) { t.Key(Qt::Key_End); }, "ab12x"},
        {"edit with button over a selection", edEditBtn,
         [](EndOfEdit& t) {
             t.Key(Qt::Key_Home);
             t.Key(Qt::Key_Right, Qt::ShiftModifier);
         },
         "12xb"},
    };
    grid->OnCellValidate = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetCells(2, 3, "3");
        Open(c.kind);
        ASSERT_TRUE(grid->EditMode());
        Retype("ab");
        c.place(*this);
        QApplication::clipboard()->setText("12");
        Key(Qt::Key_V, Qt::ControlModifier);
        Type("x");
        Key(Qt::Key_Return);
        EXPECT_EQ(grid->Cells(2, 3), c.stored);
    }
}

// Insert and Delete typed into an open editor that has no use for them are no
// row commands: the rows stay as they are and the edit goes on in its row.
TEST_F(EndOfEdit, RowKeysIgnoredByAnOpenEditorLeaveTheRowsAlone)
{
    const struct {
        const char* name;
        TEditorType kind;
        bool typed;
    } kinds[] = {
        {"check box", edCheckBox, false},
        {"button", edButton, false},
        {"edit with button", edEditBtn, true},
        {"unit", edUnitEditBtn, true},
        {"spin", edSpinEdit, true},
    };
    grid->OnCellValidate = nullptr;
    grid->Navigation()->SetAllowInsertRow(true);
    grid->Navigation()->SetAllowDeleteRow(true);
    for (const auto& k : kinds) {
        for (int key : {Qt::Key_Insert, Qt::Key_Delete}) {
            SCOPED_TRACE(testing::Message() << k.name << ", " << (key == Qt::Key_Insert ? "Insert" : "Delete"));
            grid->SetCells(2, 3, "3");
            grid->SetCells(2, 4, "4");
            const int rows = grid->RowCount();
            Open(k.kind);
            ASSERT_TRUE(grid->EditMode());
            if (k.typed)
                Retype("37");
            Key(key);
            EXPECT_EQ(grid->RowCount(), rows);
            EXPECT_EQ(grid->Row(), 3);
            EXPECT_EQ(grid->Cells(2, 4), "4");
            if (grid->EditMode() && k.typed)
                Key(Qt::Key_Return);
            EXPECT_EQ(grid->Cells(2, 3), k.typed ? "37" : "3");
            if (grid->EditMode())
                Key(Qt::Key_Escape);
            grid->setFocus();
            QApplication::processEvents();
        }
    }
}

// Without an edit length limit the one-line inplace editor keeps texts of any
// length, whether the cell held them, they are typed onto them or pasted.
TEST_F(EndOfEdit, OneLineEditorsKeepTextsOfAnyLength)
{
    const QString held(40000, u'a');
    const QString pasted(40000, u'p');
    const struct {
        const char* name;
        TEditorType kind;
        QString cell;
        std::function<void(EndOfEdit&)> act;
        QString stored;
    } cases[] = {
        {"plain, typed after a long text", edNormal, held, [](EndOfEdit& t) { t.Type("b"); }, held + "b"},
        {"plain, pasted", edNormal, "x", [](EndOfEdit& t) { t.Key(Qt::Key_V, Qt::ControlModifier); }, "x" + pasted},
        {"edit with button, typed after a long text", edEditBtn, held, [](EndOfEdit& t) { t.Type("b"); }, held + "b"},
        {"edit with button, pasted", edEditBtn, "x", [](EndOfEdit& t) { t.Key(Qt::Key_V, Qt::ControlModifier); },
         "x" + pasted},
        {"unit, typed after a long text", edUnitEditBtn, held, [](EndOfEdit& t) { t.Type("b"); }, held + "b"},
        {"unit, pasted", edUnitEditBtn, "x", [](EndOfEdit& t) { t.Key(Qt::Key_V, Qt::ControlModifier); },
         "x" + pasted},
        {"combo edit part, typed after a long text", edComboEdit, held, [](EndOfEdit& t) { t.Type("b"); },
         held + "b"},
        {"combo edit part, pasted", edComboEdit, "x", [](EndOfEdit& t) { t.Key(Qt::Key_V, Qt::ControlModifier); },
         "x" + pasted},
    };
    grid->OnCellValidate = nullptr;
    grid->SetMaxEditLength(0);
    QApplication::clipboard()->setText(pasted);
    // The editors are kept between edits: each case runs on an editor fresh
    // to the cell and on one that edited a masked cell before.
    for (const bool maskedBefore : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (maskedBefore ? ", after a masked cell" : ""));
            if (maskedBefore) {
                grid->SetEditMask("99/99/9999");
                Open(c.kind == edNormal ? edNormal : edMaskEditBtn);
                ASSERT_TRUE(grid->EditMode());
                Key(Qt::Key_Escape);
                grid->SetEditMask({});
            }
            grid->SetCells(2, 3, c.cell);
            Open(c.kind);
            ASSERT_TRUE(grid->EditMode());
            Key(Qt::Key_End);
            c.act(*this);
            Key(Qt::Key_Return);
            const QString cell = grid->Cells(2, 3);
            EXPECT_EQ(cell.size(), c.stored.size());
            EXPECT_TRUE(cell == c.stored) << "ends with " << cell.right(3).toStdString();
        }
    }
}

// The number kinds take the digits the grid's number reading counts, the
// decimal digits of every script (an input method's full width, a keyboard
// layout of another script) held as "0".."9", typed or pasted; superscripts
// and letters stay out of the cell.
TEST_F(EndOfEdit, NumberKindsTakeOnlyTheDigitsTheGridCounts)
{
    const auto typeChars = [this](const QString& text) {
        for (const QChar c : text) {
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                testsupport::SendKeyEvent(window->windowHandle(), type, c.unicode(), Qt::NoModifier, QString(c));
            QApplication::processEvents();
        }
    };
    const auto paste = [this](const QString& text) {
        QApplication::clipboard()->setText(text);
        Key(Qt::Key_V, Qt::ControlModifier);
    };
    const QString arabicIndic = QStringLiteral("\u0665\u0660");
    const QString fullWidth = QStringLiteral("\uFF15\uFF10");
    const QString superscript = QStringLiteral("\u00B2");
    // one digit into a spin, whose range ends at 100
    const QString arabicZero = QStringLiteral("\u0660");
    const QString fullWidthZero = QStringLiteral("\uFF10");
    const struct {
        const char* name;
        TEditorType kind;
        bool pasted;
        QString text;
        QString stored;
    } cases[] = {
        {"numeric, Latin digits typed", edNumeric, false, "50", "550"},
        {"numeric, Arabic-Indic typed", edNumeric, false, arabicIndic, "550"},
        {"numeric, full-width typed", edNumeric, false, fullWidth, "550"},
        {"numeric, Arabic-Indic pasted", edNumeric, true, arabicIndic, "550"},
        {"numeric, superscript pasted", edNumeric, true, superscript, "5"},
        {"numeric, Latin digits pasted", edNumeric, true, "50", "550"},
        {"positive numeric, full-width typed", edPositiveNumeric, false, fullWidth, "550"},
        {"float, Arabic-Indic typed", edFloat, false, arabicIndic, "550"},
        {"float, full-width pasted", edFloat, true, fullWidth, "550"},
        {"float, superscript pasted", edFloat, true, superscript, "5"},
        {"numeric edit with button, Arabic-Indic typed", edNumericEditBtn, false, arabicIndic, "550"},
        {"numeric edit with button, Latin digits typed", edNumericEditBtn, false, "50", "550"},
        {"numeric edit with button, Arabic-Indic pasted", edNumericEditBtn, true, arabicIndic, "550"},
        {"float edit with button, full-width pasted", edFloatEditBtn, true, fullWidth, "550"},
        {"numeric unit, Arabic-Indic typed", edNumericUnitEditBtn, false, arabicIndic, "550"},
        {"numeric unit, Arabic-Indic pasted", edNumericUnitEditBtn, true, arabicIndic, "550"},
        {"numeric unit, Latin digits pasted", edNumericUnitEditBtn, true, "0", "50"},
        {"numeric edit with button, letters pasted", edNumericEditBtn, true, "ab", "5"},
        {"spin, letters pasted", edSpinEdit, true, "ab", "5"},
        {"float spin, a decimal pasted", edFloatSpinEdit, true, ".5", "5.50"},
        {"spin, Latin digits typed", edSpinEdit, false, "0", "50"},
        {"spin, Arabic-Indic typed", edSpinEdit, false, arabicZero, "50"},
        {"spin, full-width typed", edSpinEdit, false, fullWidthZero, "50"},
        {"spin, Arabic-Indic pasted", edSpinEdit, true, arabicZero, "50"},
        {"spin, full-width pasted", edSpinEdit, true, fullWidthZero, "50"},
        {"spin, superscript pasted", edSpinEdit, true, superscript, "5"},
        {"spin, Latin digits pasted", edSpinEdit, true, "0", "50"},
        {"float spin, Arabic-Indic typed", edFloatSpinEdit, false, arabicZero, "50.00"},
        {"float spin, full-width pasted", edFloatSpinEdit, true, fullWidthZero, "50.00"},
        {"float spin, Latin digits typed", edFloatSpinEdit, false, "0", "50.00"},
    };
    grid->OnCellValidate = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetCells(2, 3, "5");
        Open(c.kind);
        ASSERT_TRUE(grid->EditMode());
        // End is the spin editor's lower range end; Right ends its selection.
        Key(c.kind == edSpinEdit || c.kind == edFloatSpinEdit ? Qt::Key_Right : Qt::Key_End);
        if (c.pasted)
            paste(c.text);
        else
            typeChars(c.text);
        Key(Qt::Key_Return);
        EXPECT_EQ(grid->Cells(2, 3), c.stored);
        grid->CalcFooter(2);
        EXPECT_EQ(Footer(), QString::number(12.0 + c.stored.toDouble(), 'f', 2));
        if (grid->EditMode())
            Key(Qt::Key_Escape);
    }
}


// Without goTabs, Tab leaves the grid for the window's next control and ends
// the edit as leaving for another control does: validated, written, the
// editor gone. When the focus comes back to the grid, by Tab round the window
// or Shift+Tab, F2 and typing edit the current cell again.
TEST_F(EndOfEdit, TabOutOfTheGridEndsTheEditAndTheGridTakesKeysWhenTheFocusReturns)
{
    auto* last = new QLineEdit(window.get());
    last->setGeometry(120, 250, 100, 20);
    last->show();
    QWidget::setTabOrder(grid, other);
    QWidget::setTabOrder(other, last);
    grid->SetOptions(grid->Options() & ~goTabs);
    const struct {
        const char* name;
        std::function<void()> back;
    } returns[] = {
        {"Tab round the window",
         [this] {
             for (int i = 0; i < 4 && !grid->hasFocus(); ++i)
                 Key(Qt::Key_Tab);
         }},
        {"Shift+Tab", [this] { Key(Qt::Key_Backtab, Qt::ShiftModifier); }},
    };
    const struct {
        const char* name;
        TEditorType kind;
    } kinds[] = {{"plain", edNormal}, {"numeric", edNumeric}, {"spin", edSpinEdit},
                 {"combo", edComboEdit}, {"edit with button", edEditBtn}};
    for (const bool validator : {true, false}) {
        if (!validator)
            grid->OnCellValidate = nullptr;
        for (const auto& k : kinds) {
            for (const auto& back : returns) {
                SCOPED_TRACE(testing::Message() << k.name << ", " << back.name
                                                << (validator ? ", with a validator" : ", without a validator"));
                grid->SetCells(2, 3, "3");
                grid->SetCells(2, 4, "4");
                validations = 0;
                Open(k.kind);
                ASSERT_TRUE(grid->EditMode());
                Retype("7");
                Key(Qt::Key_Tab);
                EXPECT_EQ(QApplication::focusWidget(), other);
                EXPECT_FALSE(grid->EditMode());
                EXPECT_EQ(grid->Cells(2, 3), "7");
                EXPECT_EQ(validations, validator ? 1 : 0);
                back.back();
                ASSERT_TRUE(grid->hasFocus());
                EXPECT_FALSE(grid->EditMode());
                EXPECT_FALSE(EditorShown());
                EXPECT_EQ(grid->Row(), 3);
                Key(Qt::Key_F2);
                EXPECT_TRUE(grid->EditMode());
                Retype("8");
                Key(Qt::Key_Return);
                EXPECT_EQ(grid->Cells(2, 3), "8");
                grid->SetRow(4);
                Type("5");
                EXPECT_TRUE(grid->EditMode());
                Key(Qt::Key_Return);
                EXPECT_EQ(grid->Cells(2, 4), "5");
                if (grid->EditMode())
                    Key(Qt::Key_Escape);
                grid->setFocus();
                QApplication::processEvents();
            }
        }
    }
}

// A row command typed into an open editor. Insert and Delete are the editor's
// own keys: no row command runs, the edit goes on in its row and ends by Enter
// as any edit does. Ctrl+Up and Ctrl+Down, which the editor hands to the grid,
// end the edit through the same end of edit before the row moves: a refusal
// keeps the editor, the current cell and the rows as they are.
TEST_F(EndOfEdit, RowCommandsWithAnEditorOpenEndTheEditOrLeaveTheRowsAlone)
{
    const struct {
        const char* name;
        TEditorType kind;
        bool keepsCtrlArrows;  // the editor takes Ctrl+Up and Ctrl+Down as its own
    } kinds[] = {{"plain", edNormal, false},   {"numeric", edNumeric, false}, {"combo", edComboEdit, false},
                 {"edit with button", edEditBtn, true}, {"unit", edUnitEditBtn, false}};
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        int move;  // where the row goes once the edit ended; 0: no row command
    } commands[] = {{"Insert", Qt::Key_Insert, Qt::NoModifier, 0},
                    {"Delete", Qt::Key_Delete, Qt::NoModifier, 0},
                    {"Ctrl+Up", Qt::Key_Up, Qt::ControlModifier, -1},
                    {"Ctrl+Down", Qt::Key_Down, Qt::ControlModifier, 1}};
    grid->Navigation()->SetAllowInsertRow(true);
    grid->Navigation()->SetAllowDeleteRow(true);
    grid->Navigation()->SetCursorMoveRows(true);
    const auto rowOf = [this](const QString& label) {
        for (int r = 1; r < grid->RowCount(); ++r)
            if (grid->Cells(1, r) == label)
                return r;
        return -1;
    };
    for (const auto& k : kinds) {
        for (const auto& c : commands) {
            for (Verdict v : {Verdict::Accept, Verdict::Refuse, Verdict::Replace}) {
                SCOPED_TRACE(testing::Message() << k.name << ", " << c.name << ", validator " << verdictName(v));
                for (int r = 1; r <= 5; ++r) {
                    grid->SetCells(1, r, QString("r%1").arg(r));
                    grid->SetCells(2, r, QString::number(r));
                }
                grid->CalcFooter(2);
                grid->SetModified(false);
                undo.Reset();
                const int rows = grid->RowCount();
                verdict = v;
                Open(k.kind);
                ASSERT_TRUE(grid->EditMode());
                Retype("7");
                validations = 0;
                Key(c.key, c.mods);
                const int move = k.keepsCtrlArrows ? 0 : c.move;
                EXPECT_EQ(grid->RowCount(), rows);
                const bool ended = move != 0 && v != Verdict::Refuse;
                EXPECT_EQ(validations, move != 0 ? 1 : 0);
                EXPECT_EQ(grid->EditMode(), !ended);
                EXPECT_EQ(rowOf("r3"), ended ? 3 + move : 3);
                EXPECT_EQ(grid->Row(), rowOf("r3"));
                // A refused edit is left by Esc; an edit the key did not end
                // ends by Enter, validated as any edit.
                if (!ended)
                    Key(move != 0 ? Qt::Key_Escape : Qt::Key_Return);
                const Outcome want = expectedFor(v);
                const int row = rowOf("r3");
                EXPECT_EQ(grid->Cells(2, row), want.cell);
                EXPECT_EQ(Footer(), want.footer);
                EXPECT_EQ(grid->Modified(), want.modified);
                EXPECT_EQ(grid->EditMode(), v == Verdict::Refuse && move == 0);
                if (grid->EditMode())
                    Key(Qt::Key_Escape);
                grid->setFocus();
                QApplication::processEvents();
            }
        }
    }
    grid->Navigation()->SetCursorMoveRows(false);
}

// Editing while the grid is sorted or a filter hides rows, in every kind and
// whatever the validator answers: the value the user leaves in the cell seen
// lands in that row, the hidden rows keep their texts, the footer counts the
// new value; a refusal keeps the editor on the row shown; Esc restores.
TEST_F(EndOfEdit, EditsWhileSortedOrFilteredLandInTheRowShown)
{
    const struct {
        const char* name;
        bool sorted;
        bool filtered;
    } states[] = {{"sorted", true, false}, {"filtered", false, true}, {"sorted and filtered", true, true}};
    const struct {
        const char* name;
        TEditorType kind;
        std::function<void(EndOfEdit&)> change;
    } kinds[] = {
        {"plain", edNormal, [](EndOfEdit& t) { t.Retype("7"); }},
        {"numeric", edNumeric, [](EndOfEdit& t) { t.Retype("7"); }},
        {"spin", edSpinEdit, [](EndOfEdit& t) { t.Retype("7"); }},
        {"combo", edComboEdit, [](EndOfEdit& t) { t.Retype("7"); }},
        {"combo list", edComboList, [](EndOfEdit& t) { t.Key(Qt::Key_Down); }},
        {"edit with button", edEditBtn, [](EndOfEdit& t) { t.Retype("7"); }},
        {"unit", edUnitEditBtn, [](EndOfEdit& t) { t.Retype("7"); }},
    };
    const Leaving ways[] = {enter, tab, clickCell};
    // The filter hides the rows labelled r1 and r4; the row edited, r2 holding
    // 2, is shown at another row than its real one in every state.
    grid->OnCustomFilter = [this](TObject*, int ARow, bool& accept) {
        accept = grid->Cells(1, ARow) != "r1" && grid->Cells(1, ARow) != "r4";
    };
    grid->EditCombo()->Items().Assign({"2", "7", "9"});
    const auto shownRowOf = [this](const QString& label) {
        for (int r = 1; r < grid->RowCount(); ++r)
            if (grid->Cells(1, r) == label)
                return r;
        return -1;
    };
    for (const auto& s : states) {
        for (const auto& k : kinds) {
            for (const Leaving& way : ways) {
                for (const bool esc : {false, true}) {
                    for (Verdict v : {Verdict::Accept, Verdict::Refuse, Verdict::Replace}) {
                        if (esc && v != Verdict::Accept)
                            continue;
                        SCOPED_TRACE(testing::Message() << s.name << ", " << k.name << ", "
                                                        << (esc ? "Esc" : way.name) << ", validator "
                                                        << verdictName(v));
                        grid->SetFilterActive(false);
                        for (int r = 1; r <= 5; ++r) {
                            grid->SetCells(1, r, QString("r%1").arg(r));
                            grid->SetCells(2, r, QString::number(r));
                        }
                        if (s.sorted) {
                            grid->SortSettings()->SetDirection(sdDescending);
                            grid->SortByColumn(2);
                        }
                        if (s.filtered)
                            grid->SetFilterActive(true);
                        grid->CalcFooter(2);
                        const double footerBefore = Footer().toDouble();
                        const int shown = shownRowOf("r2");
                        ASSERT_GT(shown, 0);
                        ASSERT_NE(shown, 2);
                        verdict = v;
                        grid->OnGetEditorType = [&k](TObject*, int, int, TEditorType& e) { e = k.kind; };
                        grid->SetCol(2);
                        grid->SetRow(shown);
                        grid->setFocus();
                        QApplication::processEvents();
                        Key(Qt::Key_F2);
                        ASSERT_TRUE(grid->EditMode());
                        k.change(*this);
                        if (esc)
                            Key(Qt::Key_Escape);
                        else
                            way.leave(*this);
                        if (v == Verdict::Refuse) {
                            EXPECT_TRUE(grid->EditMode());
                            EXPECT_EQ(grid->Col(), 2);
                            EXPECT_EQ(grid->Row(), shown);
                        }
                        // Tab opens the editor again on the next cell: nothing to keep there.
                        verdict = Verdict::Accept;
                        if (grid->EditMode())
                            Key(Qt::Key_Escape);
                        const QString want = esc || v == Verdict::Refuse ? "2" : v == Verdict::Replace ? "9" : "7";
                        EXPECT_EQ(grid->Cells(2, shownRowOf("r2")), want);
                        EXPECT_EQ(Footer(), QString::number(footerBefore + want.toDouble() - 2, 'f', 2));
                        grid->SetFilterActive(false);
                        for (int r = 1; r <= 5; ++r) {
                            const int at = shownRowOf(QString("r%1").arg(r));
                            ASSERT_GT(at, 0) << "r" << r;
                            EXPECT_EQ(grid->Cells(2, at), r == 2 ? want : QString::number(r)) << "r" << r;
                        }
                    }
                }
            }
        }
    }
    grid->OnCustomFilter = nullptr;
}
