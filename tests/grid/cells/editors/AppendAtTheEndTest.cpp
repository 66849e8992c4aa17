// A row appended at the end of the grid by the keys of an edit (Enter with
// AdvanceInsert, Tab at the last stop, Down with AppendOnArrowDown) and the
// keys that go to the last row (End, Ctrl+End, the row after Delete), on a
// shown grid with every kind of footer: only a shown footer kept as the last
// row, or fixed footer rows, own the bottom rows; with the preview styles and
// a hidden footer every row is a data row. No data row is cleared, the footer
// keeps its place and its totals, the new row is the current one.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/engine/ExGridViewSettings.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "platform/grid/InplaceEdit.h"
#include "tests/support/KeyStrokes.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::TypeKey;

enum class Footer { None, FixedLastRow, ColumnPreview, CustomPreview, CustomPaint, Hidden, FixedFooterRow };

const Footer allFooters[] = {Footer::None,        Footer::FixedLastRow, Footer::ColumnPreview, Footer::CustomPreview,
                             Footer::CustomPaint, Footer::Hidden,       Footer::FixedFooterRow};

const char* footerName(Footer f)
{
    switch (f) {
    case Footer::None:
        return "no footer";
    case Footer::FixedLastRow:
        return "footer kept as the last row";
    case Footer::ColumnPreview:
        return "column preview footer";
    case Footer::CustomPreview:
        return "custom preview footer";
    case Footer::CustomPaint:
        return "custom paint footer";
    case Footer::Hidden:
        return "hidden footer kept as the last row";
    default:
        return "one fixed footer row";
    }
}

// Whether the footer owns the grid's last row.
bool ownsLastRow(Footer f) { return f == Footer::FixedLastRow || f == Footer::FixedFooterRow; }

// A header row and the data rows r1..rN: the name in the fixed column 0, the
// number in column 1 (summed by the footer), a note nI in column 2 (counted by
// the footer). A footer row holds "15.00" and the count in its columns.
struct Scene {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    TExStringGrid* grid = nullptr;
    Footer footer;

    Scene(Footer f, int dataRows) : footer(f)
    {
        window->resize(420, 320);
        grid = new TExStringGrid(window.get());
        grid->setGeometry(0, 0, 400, 300);
        grid->SetDefaultRowHeight(20);
        grid->SetColCount(3);
        // a grid of its header row only keeps it fixed
        grid->SetFixedRowAlways(true);
        grid->SetRowCount(1 + dataRows + (ownsLastRow(f) ? 1 : 0));
        grid->SetFixedRows(1);
        grid->SetFixedCols(1);
        grid->SetWordWrap(false);
        grid->SetOptions(grid->Options() | goEditing | goTabs);
        grid->SetCells(0, 0, "name");
        for (int r = 1; r <= dataRows; ++r) {
            grid->SetCells(0, r, QStringLiteral("r%1").arg(r));
            grid->SetCells(1, r, QString::number(r));
            grid->SetCells(2, r, QStringLiteral("n%1").arg(r));
        }
        TFloatingFooter& floating = *grid->FloatingFooter();
        floating.SetCalculateHiddenRows(false);
        switch (f) {
        case Footer::FixedLastRow:
            floating.SetFooterStyle(fsFixedLastRow);
            floating.SetVisible(true);
            floating.SetColumnCalc(1, acSUM);
            floating.SetColumnCalc(2, acCOUNT);
            grid->CalcFooter(-1);
            break;
        case Footer::ColumnPreview:
        case Footer::CustomPreview:
        case Footer::CustomPaint:
            floating.SetFooterStyle(f == Footer::ColumnPreview   ? fsColumnPreview
                                    : f == Footer::CustomPreview ? fsCustomPreview
                                                                 : fsCustomPaint);
            floating.SetVisible(true);
            break;
        case Footer::Hidden:
            floating.SetFooterStyle(fsFixedLastRow);
            floating.SetVisible(false);
            break;
        case Footer::FixedFooterRow:
            grid->SetFixedFooters(1);
            grid->SetCells(1, grid->RowCount() - 1, "15.00");
            grid->SetCells(2, grid->RowCount() - 1, "total");
            break;
        default:
            break;
        }
        window->show();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        grid->setFocus();
        QApplication::processEvents();
    }

    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) { TypeKey(*grid, key, mods); }
    void At(int col, int row)
    {
        grid->FocusCell(col, row);
        grid->setFocus();
        QApplication::processEvents();
    }
    // The last row above the rows the footer owns.
    int LastDataRow() const { return grid->RowCount() - (ownsLastRow(footer) ? 2 : 1); }
    QStringList Row(int r) const { return {grid->Cells(0, r), grid->Cells(1, r), grid->Cells(2, r)}; }
    // The footer row's texts, where the footer owns a row.
    QStringList FooterRow() const { return ownsLastRow(footer) ? Row(grid->RowCount() - 1) : QStringList(); }
};

QStringList dataRow(int r, const QString& noteTail = QString())
{
    return {QStringLiteral("r%1").arg(r), QString::number(r), QStringLiteral("n%1").arg(r) + noteTail};
}

const QStringList blankRow{"", "", ""};

struct Append {
    const char* name;
    int col;  // the column the edit is on
    void (*prepare)(TNavigation&);
    int key;
    int newCol;  // the current column in the new row
};

const Append appends[] = {
    {"Enter with AdvanceInsert", 2,
     [](TNavigation& n) {
         n.SetAdvanceOnEnter(true);
         n.SetAdvanceInsert(true);
     },
     Qt::Key_Return, 1},
    {"Tab at the last stop", 2, [](TNavigation& n) { n.SetAdvanceInsert(true); }, Qt::Key_Tab, 1},
    {"Down with AppendOnArrowDown", 2, [](TNavigation& n) { n.SetAppendOnArrowDown(true); }, Qt::Key_Down, 2},
};

// The footer row after one row more: the sum of the numbers and the count of
// the data rows; a fixed footer row keeps what it held.
QStringList footerAfterAppend(Footer f, int dataRows, int sum)
{
    if (f == Footer::FixedLastRow)
        return {"", QString::number(sum) + ".00", QString::number(dataRows)};
    if (f == Footer::FixedFooterRow)
        return {"", "15.00", "total"};
    return {};
}

}  // namespace

// Typed into the last cell of the last data row, in the inplace editor or in
// an edit with a button, then the key that appends: the edit lands, one blank
// row opens above the footer's rows (at the very end otherwise), every data
// row keeps its texts, the footer its place and its recalculated totals, and
// the new row is current and reported.
TEST(AppendAtTheEnd, AppendingKeysOpenOneBlankRowAboveTheFooterRows)
{
    for (TEditorType editor : {edNormal, edEditBtn}) {
        for (const Append& a : appends) {
            for (Footer f : allFooters) {
                SCOPED_TRACE(std::string(a.name) + ", " + footerName(f) +
                             (editor == edNormal ? "" : ", edit with button"));
                Scene s(f, 5);
                a.prepare(*s.grid->Navigation());
                s.grid->OnGetEditorType = [editor](TObject*, int, int, TEditorType& e) { e = editor; };
                QList<int> reported;
                s.grid->OnAutoAddRow = [&](TObject*, int ARow) { reported << ARow; };
                const int rows = s.grid->RowCount();
                s.At(a.col, s.LastDataRow());
                ASSERT_EQ(s.grid->Row(), 5);
                s.Key(Qt::Key_F2);
                s.Key(Qt::Key_End);
                testsupport::TypeText(*s.grid, "x");
                s.Key(a.key);
                EXPECT_EQ(s.grid->RowCount(), rows + 1);
                for (int r = 1; r <= 4; ++r)
                    EXPECT_EQ(s.Row(r), dataRow(r)) << "row " << r;
                EXPECT_EQ(s.Row(5), dataRow(5, "x"));
                EXPECT_EQ(s.Row(6), blankRow) << "the new row";
                EXPECT_EQ(s.LastDataRow(), 6);
                EXPECT_EQ(s.FooterRow(), footerAfterAppend(f, 6, 15));
                EXPECT_EQ(s.grid->Row(), 6) << "the new row is current";
                EXPECT_EQ(s.grid->Col(), a.newCol);
                EXPECT_EQ(reported, QList<int>{6});
            }
        }
    }
}

// OnCanAddRow refusing: no row, no text and no footer total changes; Tab
// goes on to the first data row, Enter and Down stay in the row (a Down that
// cannot leave keeps the edit open, and Enter then ends it).
TEST(AppendAtTheEnd, ARefusedAppendLeavesRowsAndFooterAlone)
{
    for (const Append& a : appends) {
        for (Footer f : {Footer::FixedLastRow, Footer::ColumnPreview, Footer::FixedFooterRow}) {
            SCOPED_TRACE(std::string(a.name) + ", " + footerName(f));
            Scene s(f, 5);
            a.prepare(*s.grid->Navigation());
            s.grid->OnCanAddRow = [](TObject*, bool& CanAdd) { CanAdd = false; };
            const int rows = s.grid->RowCount();
            const QStringList footer = s.FooterRow();
            s.At(a.col, 5);
            s.Key(Qt::Key_F2);
            s.Key(Qt::Key_End);
            testsupport::TypeText(*s.grid, "x");
            s.Key(a.key);
            EXPECT_EQ(s.grid->Row(), a.key == Qt::Key_Tab ? 1 : 5);
            if (s.grid->EditMode())
                s.Key(a.key == Qt::Key_Down ? Qt::Key_Return : Qt::Key_Escape);
            EXPECT_EQ(s.grid->RowCount(), rows);
            for (int r = 1; r <= 4; ++r)
                EXPECT_EQ(s.Row(r), dataRow(r)) << "row " << r;
            EXPECT_EQ(s.Row(5), dataRow(5, "x"));
            EXPECT_EQ(s.FooterRow(), footer);
        }
    }
}

// The same keys with no data row the grid shows: a grid of its header row
// only, and a grid whose only data row is hidden. The new row is shown and
// current, a hidden row keeps its texts and stays hidden.
TEST(AppendAtTheEnd, AppendingToAGridWithoutShownDataRows)
{
    for (bool hiddenRow : {false, true}) {
        for (Footer f : allFooters) {
            SCOPED_TRACE(std::string(hiddenRow ? "only data row hidden" : "header row only") + ", " +
                         footerName(f));
            Scene s(f, hiddenRow ? 1 : 0);
            if (hiddenRow)
                s.grid->HideRow(1);
            s.grid->Navigation()->SetAppendOnArrowDown(true);
            const int rows = s.grid->RowCount();
            s.Key(Qt::Key_Down);
            EXPECT_EQ(s.grid->RowCount(), rows + 1);
            EXPECT_EQ(s.Row(1), blankRow) << "the new row is shown";
            EXPECT_EQ(s.grid->Row(), 1);
            EXPECT_EQ(s.FooterRow(), footerAfterAppend(f, 1, 0));
            if (hiddenRow) {
                EXPECT_TRUE(s.grid->IsHiddenRow(1));
                s.grid->UnHideRowsAll();
                EXPECT_EQ(s.Row(1), dataRow(1));
                EXPECT_EQ(s.Row(2), blankRow);
            }
        }
    }
}

// While sorted the new row goes to the end, not into the sort order; while a
// filter hides rows, the new row is shown and no hidden row is cleared or
// shown in its place.
TEST(AppendAtTheEnd, AppendingWhileSortedOrFiltered)
{
    for (const Append& a : appends) {
        for (Footer f : {Footer::None, Footer::FixedLastRow, Footer::ColumnPreview, Footer::FixedFooterRow}) {
            SCOPED_TRACE(std::string(a.name) + ", " + footerName(f));
            {
                SCOPED_TRACE("sorted descending");
                Scene s(f, 5);
                a.prepare(*s.grid->Navigation());
                s.grid->SortSettings()->SetDirection(sdDescending);
                s.grid->SortByColumn(1);
                ASSERT_EQ(s.Row(1), dataRow(5));
                s.At(a.col, 5);
                s.Key(Qt::Key_F2);
                s.Key(Qt::Key_End);
                testsupport::TypeText(*s.grid, "x");
                s.Key(a.key);
                for (int r = 1; r <= 4; ++r)
                    EXPECT_EQ(s.Row(r), dataRow(6 - r));
                EXPECT_EQ(s.Row(5), dataRow(1, "x"));
                EXPECT_EQ(s.Row(6), blankRow);
                EXPECT_EQ(s.grid->Row(), 6);
                EXPECT_EQ(s.FooterRow(), footerAfterAppend(f, 6, 15));
            }
            for (const char* condition : {"<5", "!3"}) {
                SCOPED_TRACE(std::string("filtered ") + condition);
                Scene s(f, 5);
                a.prepare(*s.grid->Navigation());
                s.grid->Filter()->ColumnFilter(1)->SetCondition(QString::fromLatin1(condition));
                s.grid->SetFilterActive(true);
                ASSERT_EQ(s.LastDataRow(), 4);
                const QStringList last = s.Row(4);
                s.At(a.col, 4);
                s.Key(Qt::Key_F2);
                s.Key(Qt::Key_End);
                testsupport::TypeText(*s.grid, "x");
                s.Key(a.key);
                EXPECT_EQ(s.Row(4), (QStringList{last[0], last[1], last[2] + "x"}));
                EXPECT_EQ(s.Row(5), blankRow) << "the new row is shown";
                EXPECT_EQ(s.grid->Row(), 5);
                EXPECT_EQ(s.LastDataRow(), 5);
                const int sum = QString(condition) == "<5" ? 10 : 12;
                EXPECT_EQ(s.FooterRow(), footerAfterAppend(f, 5, sum));
                s.grid->SetFilterActive(false);
                QStringList names;
                for (int r = 1; r <= s.LastDataRow(); ++r)
                    names << s.grid->Cells(0, r);
                EXPECT_EQ(names.size(), 6);
                for (int r = 1; r <= 5; ++r)
                    EXPECT_TRUE(names.contains(QStringLiteral("r%1").arg(r))) << "r" << r << " kept";
                EXPECT_TRUE(names.contains("")) << "the new row";
            }
        }
    }
}

// End (by row and by cell), Ctrl+End and Delete of the last row go to the
// last data row: the grid's last row with the preview styles or a hidden
// footer, the row above the footer's rows otherwise.
TEST(AppendAtTheEnd, LastRowKeysFollowTheFooterRule)
{
    for (Footer f : allFooters) {
        SCOPED_TRACE(footerName(f));
        {
            Scene s(f, 5);
            s.grid->Navigation()->SetHomeEndKey(heFirstLastRow);
            s.At(1, 2);
            s.Key(Qt::Key_End);
            EXPECT_EQ(s.grid->Row(), 5) << "End";
            s.grid->Navigation()->SetHomeEndKey(heFirstLastCell);
            s.At(1, 2);
            s.Key(Qt::Key_End);
            EXPECT_EQ(s.grid->Row(), 5) << "End to the last cell";
            EXPECT_EQ(s.grid->Col(), 2) << "End to the last cell";
            s.grid->Navigation()->SetHomeEndKey(heFirstLastColumn);
            s.At(1, 2);
            s.Key(Qt::Key_End, Qt::ControlModifier);
            EXPECT_EQ(s.grid->Row(), 5) << "Ctrl+End";
            EXPECT_EQ(s.grid->Col(), 2) << "Ctrl+End";
        }
        {
            Scene s(f, 5);
            s.grid->Navigation()->SetAllowDeleteRow(true);
            s.At(1, 5);
            s.Key(Qt::Key_Delete);
            EXPECT_EQ(s.LastDataRow(), 4);
            EXPECT_EQ(s.Row(4), dataRow(4));
            EXPECT_EQ(s.grid->Row(), 4) << "Delete of the last data row";
            s.At(1, 2);
            s.Key(Qt::Key_Delete);
            EXPECT_EQ(s.grid->Row(), 2) << "Delete of a row above";
            EXPECT_EQ(s.Row(2), dataRow(3));
            EXPECT_EQ(s.Row(3), dataRow(4));
            if (f == Footer::FixedLastRow) {
                EXPECT_EQ(s.FooterRow(), (QStringList{"", "8.00", "3"}));
            }
        }
    }
}

// The walks from an open editor that wrap at the end of the data without
// appending: they turn at the last data row, never at or onto a footer's row.
TEST(AppendAtTheEnd, WalksWrapAtTheLastDataRow)
{
    const struct {
        const char* name;
        void (*prepare)(TNavigation&);
        TGridCoord from;
        int key;
        Qt::KeyboardModifiers mods;
        TGridCoord to;
    } walks[] = {
        {"Enter looping", [](TNavigation& n) { n.SetAdvanceOnEnter(true); }, {2, 5}, Qt::Key_Return, {}, {1, 1}},
        {"Enter top to bottom",
         [](TNavigation& n) {
             n.SetAdvanceOnEnter(true);
             n.SetAdvanceDirection(adTopBottom);
         },
         {1, 5}, Qt::Key_Return, {}, {2, 1}},
        {"Enter top to bottom, next row", [](TNavigation& n) {
             n.SetAdvanceOnEnter(true);
             n.SetAdvanceDirection(adTopBottom);
         },
         {1, 4}, Qt::Key_Return, {}, {1, 5}},
        {"Tab at the last stop", [](TNavigation&) {}, {2, 5}, Qt::Key_Tab, {}, {1, 1}},
        {"Shift+Tab at the first stop", [](TNavigation&) {}, {1, 1}, Qt::Key_Backtab, Qt::ShiftModifier, {2, 5}},
    };
    for (const auto& w : walks) {
        for (Footer f : allFooters) {
            SCOPED_TRACE(std::string(w.name) + ", " + footerName(f));
            Scene s(f, 5);
            w.prepare(*s.grid->Navigation());
            const int rows = s.grid->RowCount();
            s.At(w.from.X, w.from.Y);
            s.Key(Qt::Key_F2);
            s.Key(w.key, w.mods);
            EXPECT_EQ(s.grid->Col(), w.to.X);
            EXPECT_EQ(s.grid->Row(), w.to.Y);
            EXPECT_EQ(s.grid->RowCount(), rows);
            EXPECT_EQ(s.FooterRow(), footerAfterAppend(f, 5, 15));
        }
    }
}

// With the note column hidden the new row is empty in it too, and the last
// data row keeps its hidden note.
TEST(AppendAtTheEnd, AppendingBesideAHiddenColumn)
{
    for (const Append& a : appends) {
        for (Footer f : {Footer::None, Footer::FixedLastRow, Footer::ColumnPreview, Footer::FixedFooterRow}) {
            SCOPED_TRACE(std::string(a.name) + ", " + footerName(f));
            Scene s(f, 5);
            a.prepare(*s.grid->Navigation());
            s.grid->HideColumn(2);
            s.At(1, 5);
            s.Key(Qt::Key_F2);
            s.Key(Qt::Key_End);
            testsupport::TypeText(*s.grid, "0");
            s.Key(a.key);
            EXPECT_EQ(s.grid->Row(), 6);
            s.grid->UnHideColumn(2);
            EXPECT_EQ(s.Row(5), (QStringList{"r5", "50", "n5"}));
            EXPECT_EQ(s.Row(6), blankRow);
            if (f == Footer::FixedLastRow) {
                EXPECT_EQ(s.FooterRow(), (QStringList{"", "60.00", "6"}));
            }
        }
    }
}
