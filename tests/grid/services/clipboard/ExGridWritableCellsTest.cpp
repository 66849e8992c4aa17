// Which cells a user's act may write, asked the same by every act: typing,
// a paste in each format, the smart fills, a cut. A fixed cell (a fixed
// column on the left or on the right) is not editable and keeps its text;
// AllowClipboardAlways lets a paste or cut write the cells that are not
// editable and write while the grid's editing is off, never past the edit
// check (a read-only cell keeps its text).

#include "grid/engine/ExGrid.h"
#include "grid/foundation/objects/ExObjLists.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "platform/ui/window/Clipboard.h"
#include "tests/support/KeyPresses.h"
#include "tests/grid/services/ServicesTestGrid.h"

#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace writablecells {

namespace {

using Rows = std::vector<std::vector<QString>>;

// `titles` title rows "T<row><col>", the records given, `footers` footer
// rows "F<k><col>"; editing on.
void Build(TExStringGrid& grid, int titles, const Rows& records, int footers)
{
    const int cols = int(records[0].size());
    grid.SetColCount(cols);
    grid.SetRowCount(titles + int(records.size()) + footers);
    grid.SetFixedRows(titles);
    grid.SetFixedCols(0);
    grid.SetFixedFooters(footers);
    grid.SetOptions(grid.Options() | goEditing);
    for (int r = 0; r < titles; ++r)
        for (int c = 0; c < cols; ++c)
            grid.SetCells(c, r, QStringLiteral("T%1%2").arg(r).arg(c));
    for (int i = 0; i < int(records.size()); ++i)
        for (int c = 0; c < cols; ++c)
            grid.SetCells(c, titles + i, records[size_t(i)][size_t(c)]);
    for (int k = 0; k < footers; ++k)
        for (int c = 0; c < cols; ++c)
            grid.SetCells(c, titles + int(records.size()) + k, QStringLiteral("F%1%2").arg(k).arg(c));
}

const Rows threeRecords{{"r0", "1", "k0"}, {"r1", "2", "k1"}, {"r2", "3", "k0"}};
const Rows pumps{{"1", "pump", "a"}, {"2", "valve", "b"}, {"3", "fan", "c"}};

void PutText(const QString& text)
{
    platform::TClipboardWriter writer;
    writer.SetText(text);
    writer.Commit();
}

std::string Show(TExStringGrid& grid)
{
    std::string s;
    for (int r = 0; r < grid.RowCount(); ++r) {
        s += "[";
        for (int c = 0; c < grid.ColCount(); ++c)
            s += (c ? "|" : "") + grid.Cells(c, r).toStdString();
        s += "]";
    }
    return s;
}

// The block a user copies from another grid, in the plain or the cell format.
void CopyFromAnotherGrid(const Rows& block, bool fmt)
{
    TExStringGrid source;
    Build(source, 1, block, 0);
    source.Navigation()->SetAllowFmtClipboard(fmt);
    source.SetSelection(TGridRect{0, 1, int(block[0].size()) - 1, int(block.size())});
    source.CopySelectionToClipboard();
}

} // namespace

// Every cell of every row state answers the one question alike: a cell of
// a record in no fixed column is editable while editing is on; a paste or
// cut writes it then, and writes every cell of a record, fixed too, with
// AllowClipboardAlways; a title or footer row never. Also while one or every record is hidden,
// by hand or by a filter matching none.
TEST(ExGridWritableCells, OnlyARecordsCellOutsideTheFixedColumnsIsWritten)
{
    enum Hidden { None, OneByHand, AllByHand, AllByFilter };
    for (int titles : {1, 2, 3})
        for (int footers : {0, 1, 2})
            for (Hidden hidden : {None, OneByHand, AllByHand, AllByFilter})
                for (bool editing : {false, true})
                    for (bool always : {false, true}) {
                        TExStringGrid grid;
                        Build(grid, titles, threeRecords, footers);
                        grid.SetFixedCols(1);
                        grid.SetFixedRightCols(1);
                        if (!editing)
                            grid.SetOptions(grid.Options() & ~TGridOptions(goEditing));
                        grid.Navigation()->SetAllowClipboardAlways(always);
                        int shown = 3;
                        if (hidden == OneByHand) {
                            grid.HideRow(titles + 1);
                            shown = 2;
                        } else if (hidden == AllByHand) {
                            grid.HideRows(titles, titles + 2);
                            shown = 0;
                        } else if (hidden == AllByFilter) {
                            TFilterData* f = grid.Filter()->Add();
                            f->SetColumn(0);
                            f->SetCondition(QStringLiteral("none"));
                            grid.SetFilterActive(true);
                            shown = 0;
                        }
                        const std::string state = "titles " + std::to_string(titles) + " footers "
                                                  + std::to_string(footers) + " hidden " + std::to_string(hidden)
                                                  + " editing " + std::to_string(editing) + " always "
                                                  + std::to_string(always);
                        ASSERT_EQ(grid.RowCount(), titles + shown + footers) << state;
                        for (int r = 0; r < grid.RowCount(); ++r)
                            for (int c = 0; c < 3; ++c) {
                                const bool record = r >= titles && r < titles + shown;
                                const bool inner = c == 1;
                                EXPECT_EQ(grid.IsEditable(c, r), record && inner && editing) << state << " at " << c << "," << r;
                                EXPECT_EQ(grid.ClipboardMayWrite(c, r), record && ((inner && editing) || always))
                                    << state << " at " << c << "," << r;
                            }
                    }
}

// The acts a user met writing a fixed column: one title row, three
// records, one footer row. Each act runs on a fresh grid; the fixed column
// keeps its texts under typing and under a paste or cut without
// AllowClipboardAlways, and the cells beside it take what the act brings.
TEST(ExGridWritableCells, FixedColumnsKeepTheirTextsUnderEveryAct)
{
    struct Act {
        const char* name;
        std::function<void(TExStringGrid&)> run;
    };
    const auto paste = [](QString text, TGridRect at) {
        return [text, at](TExStringGrid& grid) {
            PutText(text);
            grid.SetSelection(at);
            grid.PasteSelectionFromClipboard();
        };
    };
    const auto cut = [](TGridRect at) {
        return [at](TExStringGrid& grid) {
            grid.SetSelection(at);
            grid.CutSelectionToClipboard();
        };
    };
    // keys typed with the cursor on (col, row) and the selection given
    const auto keys = [](int col, int row, TGridRect at, int k, Qt::KeyboardModifiers m, const char* typed) {
        return [=](TExStringGrid& grid) {
            servicestest::focusCell(grid, col, row);
            grid.SetSelection(at);
            // a keyboard gives Ctrl with a letter as its control character
            const QString text = m == Qt::ControlModifier ? QString(QChar(k - Qt::Key_A + 1)) : QString();
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                testsupport::SendKeyEvent(grid.window()->windowHandle(), type, k, m, text);
            QApplication::processEvents();
            testsupport::TypeText(grid, QString::fromLatin1(typed));
            if (*typed)
                testsupport::TypeKey(grid, Qt::Key_Return);
            QApplication::processEvents();
        };
    };
    struct Case {
        int fixedCols;
        int fixedRightCols;
        bool editing;
        bool always;
        bool fmt;
        Act act;
        const char* expected;
    };
    const Case cases[] = {
        // a fixed column on the right
        {0, 1, true, false, false, {"paste a<TAB>b at (1,1)", paste("a\tb", {1, 1, 1, 1})}, "[T00|T01|T02][r0|a|k0][r1|2|k1][r2|3|k0][F00|F01|F02]"},
        {0, 1, true, false, true, {"paste a<TAB>b at (1,1)", paste("a\tb", {1, 1, 1, 1})}, "[T00|T01|T02][r0|a|k0][r1|2|k1][r2|3|k0][F00|F01|F02]"},
        {0, 1, true, true, false, {"paste a<TAB>b at (1,1)", paste("a\tb", {1, 1, 1, 1})}, "[T00|T01|T02][r0|a|b][r1|2|k1][r2|3|k0][F00|F01|F02]"},
        {0, 1, true, false, false, {"Ctrl+V a<TAB>b at (1,1)", [&](TExStringGrid& g) { PutText("a\tb"); keys(1, 1, {1, 1, 1, 1}, Qt::Key_V, Qt::ControlModifier, "")(g); }}, "[T00|T01|T02][r0|a|k0][r1|2|k1][r2|3|k0][F00|F01|F02]"},
        {0, 1, true, false, false, {"cut (1,2)-(2,2)", cut({1, 2, 2, 2})}, "[T00|T01|T02][r0|1|k0][r1||k1][r2|3|k0][F00|F01|F02]"},
        {0, 1, false, true, false, {"cut (1,2)-(2,2)", cut({1, 2, 2, 2})}, "[T00|T01|T02][r0|1|k0][r1||][r2|3|k0][F00|F01|F02]"},
        {0, 1, true, false, false, {"Ctrl+X (1,2)-(2,2)", keys(2, 2, {1, 2, 2, 2}, Qt::Key_X, Qt::ControlModifier, "")}, "[T00|T01|T02][r0|1|k0][r1||k1][r2|3|k0][F00|F01|F02]"},
        {0, 1, true, false, false, {"type V at (2,2)", keys(2, 2, {2, 2, 2, 2}, Qt::Key_F2, Qt::NoModifier, "V")}, "[T00|T01|T02][r0|1|k0][r1|2|k1][r2|3|k0][F00|F01|F02]"},
        {0, 1, true, false, false, {"type W at (1,2)", keys(1, 2, {1, 2, 1, 2}, Qt::Key_F2, Qt::NoModifier, "W")}, "[T00|T01|T02][r0|1|k0][r1|W|k1][r2|3|k0][F00|F01|F02]"},
        // a fixed column on the left, with and without AllowClipboardAlways
        {1, 0, true, false, false, {"paste P at (0,1)", paste("P", {0, 1, 0, 1})}, "[T00|T01|T02][r0|1|k0][r1|2|k1][r2|3|k0][F00|F01|F02]"},
        {1, 0, false, true, false, {"paste P at (0,1)", paste("P", {0, 1, 0, 1})}, "[T00|T01|T02][P|1|k0][r1|2|k1][r2|3|k0][F00|F01|F02]"},
        {1, 0, false, true, true, {"paste P<TAB>Q at (0,1)", paste("P\tQ", {0, 1, 0, 1})}, "[T00|T01|T02][P|Q|k0][r1|2|k1][r2|3|k0][F00|F01|F02]"},
        {1, 0, true, false, false, {"cut (0,2)-(1,2)", cut({0, 2, 1, 2})}, "[T00|T01|T02][r0|1|k0][r1||k1][r2|3|k0][F00|F01|F02]"},
        {1, 0, false, true, false, {"cut (0,2)-(1,2)", cut({0, 2, 1, 2})}, "[T00|T01|T02][r0|1|k0][||k1][r2|3|k0][F00|F01|F02]"},
        {1, 0, false, false, false, {"cut (0,2)-(1,2)", cut({0, 2, 1, 2})}, "[T00|T01|T02][r0|1|k0][r1|2|k1][r2|3|k0][F00|F01|F02]"},
        // the smart fill of one value over both fixed columns
        {1, 1, true, false, false, {"smart new over (0,1)-(2,3)", paste("new", {0, 1, 2, 3})}, "[T00|T01|T02][r0|new|k0][r1|new|k1][r2|new|k0][F00|F01|F02]"},
        {1, 1, false, true, true, {"smart new over (0,1)-(2,3)", paste("new", {0, 1, 2, 3})}, "[T00|T01|T02][new|new|new][new|new|new][new|new|new][F00|F01|F02]"},
        // Replace writes no fixed cell either
        {1, 1, true, false, false, {"Replace k->K, r->R", [](TExStringGrid& g) { g.Replace("k", "K", TFindParams{}); g.Replace("r", "R", TFindParams{}); }}, "[T00|T01|T02][r0|1|k0][r1|2|k1][r2|3|k0][F00|F01|F02]"},
    };
    for (const Case& k : cases) {
        TExStringGrid grid;
        Build(grid, 1, threeRecords, 1);
        grid.SetFixedCols(k.fixedCols);
        grid.SetFixedRightCols(k.fixedRightCols);
        if (!k.editing)
            grid.SetOptions(grid.Options() & ~TGridOptions(goEditing));
        grid.Navigation()->SetAllowClipboardAlways(k.always);
        grid.Navigation()->SetAllowClipboardShortCuts(true);
        grid.Navigation()->SetAllowFmtClipboard(k.fmt);
        grid.Navigation()->SetAllowSmartClipboard(true);
        k.act.run(grid);
        EXPECT_EQ(Show(grid), k.expected) << k.act.name << " fixed " << k.fixedCols << "/" << k.fixedRightCols
                                          << " editing " << k.editing << " always " << k.always << " fmt " << k.fmt;
    }
}

// A paste over read-only cells writes the cells beside them alike in the
// plain and in the cell format, with and without the smart fills: column 0
// read-only by its cells' flag or by OnCanEditCell. The grid is shown and
// its cursor stands on a read-only cell, which takes goEditing away for the
// moment: the paste still writes every cell the edit check allows.
TEST(ExGridWritableCells, PlainAndCellFormatPastesSkipTheSameReadOnlyCells)
{
    for (bool byEvent : {false, true})
        for (bool fmt : {false, true})
            for (bool smart : {false, true}) {
                const auto setUp = [&](TExStringGrid& grid, int readOnlyCol) {
                    Build(grid, 1, pumps, 1);
                    grid.Navigation()->SetAllowFmtClipboard(fmt);
                    grid.Navigation()->SetAllowSmartClipboard(smart);
                    if (byEvent)
                        grid.OnCanEditCell = [readOnlyCol](TObject*, int, int ACol, bool& CanEdit) {
                            if (ACol == readOnlyCol)
                                CanEdit = false;
                        };
                    else
                        for (int r = 1; r <= 3; ++r)
                            grid.SetReadOnly(readOnlyCol, r, true);
                };
                const std::string state = std::string(byEvent ? "OnCanEditCell" : "ReadOnly") + " fmt "
                                          + std::to_string(fmt) + " smart " + std::to_string(smart);
                {
                    CopyFromAnotherGrid({{"n1", "x1"}, {"n2", "x2"}}, fmt);
                    TExStringGrid grid;
                    setUp(grid, 0);
                    servicestest::focusCell(grid, 0, 1);
                    grid.SelectCells(0, 1, 0, 1);
                    grid.PasteSelectionFromClipboard();
                    EXPECT_EQ(Show(grid), "[T00|T01|T02][1|x1|a][2|x2|b][3|fan|c][F00|F01|F02]") << state;
                }
                if (!smart)
                    continue;
                // one value over 3 x 3, each column read-only in turn
                const char* filled[] = {"[T00|T01|T02][1|new|new][2|new|new][3|new|new][F00|F01|F02]",
                                        "[T00|T01|T02][new|pump|new][new|valve|new][new|fan|new][F00|F01|F02]",
                                        "[T00|T01|T02][new|new|a][new|new|b][new|new|c][F00|F01|F02]"};
                for (int readOnlyCol : {0, 1, 2}) {
                    CopyFromAnotherGrid({{"new"}}, fmt);
                    TExStringGrid grid;
                    setUp(grid, readOnlyCol);
                    servicestest::focusCell(grid, 0, 1);
                    grid.SelectCells(0, 1, 2, 3);
                    grid.PasteSelectionFromClipboard();
                    EXPECT_EQ(Show(grid), filled[readOnlyCol]) << state << " read-only column " << readOnlyCol;
                }
            }
}

} // namespace writablecells

namespace writablecells {

namespace {

// The cursor on a read-only cell takes goEditing away; code then puts the
// columns so that a cell the edit check allows stands at the cursor, which
// did not move. F2 and typed text edit that cell; the read-only cells keep
// their texts.
TEST(ExGridWritableCells, KeysEditTheWritableCellCodeBroughtUnderTheCursor)
{
    struct Reshape {
        const char* name;
        std::function<void(TExStringGrid&)> run;
        const char* before; // the cell's text at the cursor once reshaped
    };
    const Reshape reshapes[] = {
        {"a column put in", [](TExStringGrid& grid) { grid.InsertCols(1, 1); }, ""},
        {"its column taken out", [](TExStringGrid& grid) { grid.RemoveCols(1, 1); }, "a"},
        {"its column swapped", [](TExStringGrid& grid) { grid.SwapColumns(1, 2); }, "a"},
    };
    for (const Reshape& reshape : reshapes)
        for (bool byF2 : {true, false}) {
            TExStringGrid grid;
            Build(grid, 1, pumps, 1);
            for (int r = 1; r <= 3; ++r)
                grid.SetReadOnly(1, r, true);
            servicestest::focusCell(grid, 1, 1);
            ASSERT_FALSE(grid.Options().testFlag(goEditing)) << reshape.name;
            reshape.run(grid);
            if (byF2) {
                testsupport::TypeKey(grid, Qt::Key_F2);
                testsupport::TypeKey(grid, Qt::Key_End);
            }
            testsupport::TypeText(grid, QStringLiteral("x"));
            testsupport::TypeKey(grid, Qt::Key_Return);
            QApplication::processEvents();
            const QString expected = (byF2 ? QString::fromLatin1(reshape.before) : QString()) + QStringLiteral("x");
            EXPECT_EQ(grid.Cells(1, 1), expected) << reshape.name << (byF2 ? " F2" : " typed");
            for (int c = 0; c < grid.ColCount(); ++c) {
                if (c != 1) {
                    EXPECT_FALSE(grid.Cells(c, 1).contains(QLatin1Char('x'))) << reshape.name << " column " << c;
                }
                for (int r = 1; r <= 3; ++r) {
                    if (grid.ReadOnly(c, r)) {
                        EXPECT_EQ(grid.Cells(c, r), pumps[size_t(r - 1)][1]) << reshape.name << " read-only " << c;
                    }
                }
            }
        }
}

} // namespace

} // namespace writablecells
