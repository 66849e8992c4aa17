// Transfers that went wrong between two acts each sound alone: a cut of
// marked rows in the cell format, a block repeated over a larger selection,
// a load refused after it had changed the grid, records written into a fixed
// footer row, Undo of a cut in the cell format, a CSV in UTF-8 without a
// mark, AssignCells between differently shaped grids, and the corners of the
// fixed-width and column-size files. Each case gives the values a user met.

#include "grid/engine/ExGrid.h"
#include "grid/engine/layout/ExGridColumnSize.h"
#include "grid/foundation/cellstore/BaseGrid.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "grid/foundation/objects/ExObjLists.h"
#include "platform/core/files/IniFile.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/ui/window/Clipboard.h"
#include "platform/ui/window/ModalSeams.h"
#include "tests/grid/services/ServicesTestGrid.h"
#include "tests/grid/services/files/FilesTestSupport.h"
#include "tests/support/FileBytes.h"
#include "tests/support/PythonCheck.h"
#include "tests/support/TempExeFolder.h"

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QLocale>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// A namespace of its own: these helpers share a compiled batch with other
// tests' helpers of the same names.
namespace transferfaults {

using servicestest::rowTexts;

namespace {

using Rows = std::vector<std::vector<QString>>;

// A grid of the rows given: the first a fixed header row, no fixed column,
// editing on.
void Records(TExStringGrid& grid, const Rows& rows, int fixedRows = 1)
{
    grid.SetFixedCols(0);
    grid.SetColCount(int(rows[0].size()));
    grid.SetRowCount(int(rows.size()));
    grid.SetFixedRows(fixedRows);
    grid.SetOptions(grid.Options() | goEditing);
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[size_t(r)].size()); ++c)
            grid.SetCells(c, r, rows[size_t(r)][size_t(c)]);
}

Rows AllRows(TExStringGrid& grid)
{
    Rows rows;
    for (int r = 0; r < grid.RowCount(); ++r)
        rows.push_back(rowTexts(grid, r));
    return rows;
}

std::string Show(const Rows& rows)
{
    std::string s;
    for (const auto& row : rows) {
        s += "[";
        for (size_t c = 0; c < row.size(); ++c)
            s += (c ? "|" : "") + row[c].toStdString();
        s += "]";
    }
    return s;
}

void PutText(const QString& text)
{
    platform::TClipboardWriter writer;
    writer.SetText(text);
    writer.Commit();
}

const Rows FiveRecords{{"id", "name", "qty"}, {"1", "pump", "3"}, {"2", "valve", "5"},
                       {"3", "hose", "7"},    {"4", "tank", "9"}, {"5", "pipe", "11"}};

} // namespace

// ---- a cut takes what it copies ------------------------------------------------------------

TEST(ExGridTransferFaults, CutOfMarkedRowsOrColumnsEmptiesWhatItCopies)
{
    struct Case {
        const char* name;
        bool rows;     // marked rows, else marked columns
        bool fmt;      // the cell format on
        int fixedCols; // a fixed column the row copy leaves out
        QString clip;
        Rows after;
    };
    const std::vector<Case> cases{
        // the cell format carries the selection rectangle: the current cell
        {"rows, cell format", true, true, 0, "tank", {FiveRecords[0], FiveRecords[1], FiveRecords[2], FiveRecords[3], {"4", "", "9"}, FiveRecords[5]}},
        {"columns, cell format", false, true, 0, "7", {FiveRecords[0], FiveRecords[1], FiveRecords[2], {"3", "hose", ""}, FiveRecords[4], FiveRecords[5]}},
        // text carries the marked rows: those are emptied, the header stays
        {"rows, text", true, false, 0, "2\tvalve\t5\r\n4\ttank\t9\r\n",
         {FiveRecords[0], FiveRecords[1], {"", "", ""}, FiveRecords[3], {"", "", ""}, FiveRecords[5]}},
        // a fixed column is no part of the copied rows and stays
        {"rows, text, fixed column", true, false, 1, "valve\t5\r\ntank\t9\r\n",
         {FiveRecords[0], FiveRecords[1], {"2", "", ""}, FiveRecords[3], {"4", "", ""}, FiveRecords[5]}},
        // marked columns: the data rows of them, never the header row
        // marked columns: the copy takes the save range's rows, the title
        // row too; the cut empties the data rows alone
        {"columns, text", false, false, 0, "name\tqty\r\npump\t3\r\nvalve\t5\r\nhose\t7\r\ntank\t9\r\npipe\t11\r\n",
         {FiveRecords[0], {"1", "", ""}, {"2", "", ""}, {"3", "", ""}, {"4", "", ""}, {"5", "", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TExStringGrid grid;
        Records(grid, FiveRecords);
        grid.SetFixedCols(c.fixedCols);
        TExGridUndoRedo undo;
        grid.SetUndoRedo(&undo);
        grid.Navigation()->SetAllowFmtClipboard(c.fmt);
        // the current cell first: a click there marks its row or column
        if (c.rows) {
            grid.MouseActions()->SetDisjunctRowSelect(true);
            grid.SetSelection(TGridRect{1, 4, 1, 4});
            grid.ClearRowSelect();
            grid.SetRowSelect(2, true);
            grid.SetRowSelect(4, true);
        } else {
            grid.MouseActions()->SetDisjunctColSelect(true);
            grid.SetSelection(TGridRect{2, 3, 2, 3});
            grid.ClearColSelect();
            grid.SetColSelect(1, true);
            grid.SetColSelect(2, true);
        }
        grid.CutSelectionToClipboard();
        EXPECT_EQ(platform::ClipboardText(), c.clip);
        EXPECT_EQ(AllRows(grid), c.after) << Show(AllRows(grid));
        undo.Undo();
        EXPECT_EQ(AllRows(grid), FiveRecords) << Show(AllRows(grid));
    }
}

// Marked columns before an unmarked last one: the copied lines end with
// their last cell, no TAB after it that a paste would take for one more,
// empty cell.
TEST(ExGridTransferFaults, CopiedMarkedColumnsEndWithTheirLastCell)
{
    TExStringGrid grid;
    Records(grid, FiveRecords);
    grid.SetSaveFixedCells(false);
    grid.MouseActions()->SetDisjunctColSelect(true);
    grid.SetSelection(TGridRect{0, 1, 0, 1});
    grid.ClearColSelect();
    grid.SetColSelect(0, true);
    grid.SetColSelect(1, true);
    grid.CopySelectionToClipboard();
    EXPECT_EQ(platform::ClipboardText(), "1\tpump\r\n2\tvalve\r\n3\those\r\n4\ttank\r\n5\tpipe\r\n");
}

// ---- a smart paste stays inside the selection ----------------------------------------------

TEST(ExGridTransferFaults, SmartPasteRepeatsTheBlockInsideTheSelection)
{
    struct Case {
        const char* name;
        Rows block;
        TGridRect selection;
    };
    const std::vector<Case> cases{
        {"2x2 into 4x4", {{"a", "b"}, {"c", "d"}}, TGridRect{0, 2, 3, 5}},
        {"2x2 into 3x3 (cut at the edges)", {{"a", "b"}, {"c", "d"}}, TGridRect{0, 2, 2, 4}},
        {"one row into 4x4", {{"a", "b"}}, TGridRect{0, 2, 3, 5}},
        {"one column into 4x4", {{"a"}, {"c"}}, TGridRect{0, 2, 3, 5}},
        {"3x2 into 2x4 (larger than the selection)", {{"a", "b", "e"}, {"c", "d", "f"}}, TGridRect{0, 2, 1, 5}},
        {"2x2 into one column", {{"a", "b"}, {"c", "d"}}, TGridRect{1, 1, 1, 5}},
    };
    for (const bool fmt : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (fmt ? " as cells" : " as text"));
            TExStringGrid source;
            Records(source, c.block, 0);
            source.Navigation()->SetAllowFmtClipboard(fmt);
            source.SetSelection(TGridRect{0, 0, int(c.block[0].size()) - 1, int(c.block.size()) - 1});
            source.CopySelectionToClipboard();

            TExStringGrid grid;
            Records(grid, Rows(7, std::vector<QString>(6)), 0);
            for (int r = 0; r < 7; ++r)
                for (int col = 0; col < 6; ++col)
                    grid.SetCells(col, r, QStringLiteral("keep%1%2").arg(col).arg(r));
            TExGridUndoRedo undo;
            grid.SetUndoRedo(&undo);
            grid.Navigation()->SetAllowSmartClipboard(true);
            grid.Navigation()->SetAllowFmtClipboard(fmt);
            const Rows before = AllRows(grid);
            const TGridRect s = c.selection;
            grid.SetSelection(s);
            grid.PasteSelectionFromClipboard();
            const int blockRows = int(c.block.size()), blockCols = int(c.block[0].size());
            for (int r = 0; r < 7; ++r)
                for (int col = 0; col < 6; ++col) {
                    const bool inside = col >= s.Left && col <= s.Right && r >= s.Top && r <= s.Bottom;
                    const QString expected =
                        inside ? c.block[size_t((r - s.Top) % blockRows)][size_t((col - s.Left) % blockCols)]
                               : before[size_t(r)][size_t(col)];
                    EXPECT_EQ(grid.Cells(col, r), expected) << "cell " << col << "," << r;
                }
            // the paste and its fills are one step
            undo.Undo();
            EXPECT_EQ(AllRows(grid), before);
        }
}

TEST(ExGridTransferFaults, SmartPasteOfAColumnStillContinuesItsSeries)
{
    TExStringGrid grid;
    Records(grid, Rows(6, std::vector<QString>(2)), 0);
    grid.Navigation()->SetAllowSmartClipboard(true);
    PutText(QStringLiteral("1\r\n2\r\n"));
    grid.SetSelection(TGridRect{0, 0, 0, 4});
    grid.PasteSelectionFromClipboard();
    EXPECT_EQ(servicestest::columnTexts(grid, 0), (QStringList{"1", "2", "3", "4", "5", ""}));
    // a value ended by a line break repeats as the value
    PutText(QStringLiteral("x\r\n"));
    grid.SetSelection(TGridRect{1, 0, 1, 2});
    grid.PasteSelectionFromClipboard();
    EXPECT_EQ(servicestest::columnTexts(grid, 1), (QStringList{"x", "x", "x", "", "", ""}));
}

// A series reads a text as the number its characters show in the user's
// locale: where "," groups thousands (C, en_US, ja_JP), "1,5" is no 1.5 and
// the pasted texts repeat; "1.5" goes on as decimals there.
TEST(ExGridTransferFaults, ASeriesReadsNumbersAsTheLocaleShowsThem)
{
    struct Case {
        QLocale locale;
        QString first;
        QString second;
        QStringList filled;
    };
    const std::vector<Case> cases{
        {QLocale::c(), "1,5", "2,5", {"1,5", "2,5", "1,5", "2,5", "1,5"}},
        {QLocale(QStringLiteral("en_US")), "1,5", "2,5", {"1,5", "2,5", "1,5", "2,5", "1,5"}},
        {QLocale(QStringLiteral("ja_JP")), "1,5", "2,5", {"1,5", "2,5", "1,5", "2,5", "1,5"}},
        {QLocale(QStringLiteral("en_US")), "1,5", "2.5", {"1,5", "2.5", "1,5", "2.5", "1,5"}},
        // the pasted cells keep their texts; the series goes on in two decimals
        {QLocale::c(), "1.5", "2.5", {"1.5", "2.5", "3.50", "4.50", "5.50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString() + " " + c.first.toStdString() + " " + c.second.toStdString());
        const platform::ScopedFormatSettings locale(platform::FormatSettingsFromLocale(c.locale));
        TExStringGrid grid;
        Records(grid, Rows(5, std::vector<QString>(2)), 0);
        grid.Navigation()->SetAllowSmartClipboard(true);
        PutText(c.first + QStringLiteral("\r\n") + c.second + QStringLiteral("\r\n"));
        grid.SetSelection(TGridRect{0, 0, 0, 4});
        grid.PasteSelectionFromClipboard();
        EXPECT_EQ(servicestest::columnTexts(grid, 0), c.filled);
    }
}

// ---- a refused load changes nothing --------------------------------------------------------

namespace {

// Five records, a paste of "30" as an undo step, and a record out of sight.
struct UserGrid {
    TExStringGrid grid;
    TExGridUndoRedo undo;
    explicit UserGrid(bool filter)
    {
        Records(grid, FiveRecords);
        grid.SetUndoRedo(&undo);
        int rows = 0, cols = 0;
        grid.PasteTextAt(2, 1, QStringLiteral("30"), rows, cols);
        if (filter) {
            grid.Filter()->Clear();
            grid.Filter()->ColumnFilter(1)->SetCondition(QStringLiteral("!hose"));
            grid.SetFilterActive(true);
        } else {
            grid.HideRow(4);
        }
    }
    // everything the user had: the records behind the filter too, and the
    // paste undone
    void ExpectKept()
    {
        EXPECT_EQ(grid.RowCount(), 5);
        if (grid.FilterActive())
            grid.SetFilterActive(false);
        else
            grid.UnHideRowsAll();
        Rows expected = FiveRecords;
        expected[1][2] = "30";
        EXPECT_EQ(AllRows(grid), expected) << Show(AllRows(grid));
        ASSERT_TRUE(undo.CanUndo());
        undo.Undo();
        EXPECT_EQ(AllRows(grid), FiveRecords) << Show(AllRows(grid));
    }
};

QByteArray SavedBinGrid()
{
    TExStringGrid other;
    Records(other, {{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}, {"j", "k", "l"}}, 0);
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    other.SaveToBinStream(stream);
    return stream.data();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Four lines of two fields, the one of that number (from 1) 16,385 fields
// wide: one column past the limit.
QByteArray WideCsv(int wideLine)
{
    QByteArray bytes;
    for (int line = 1; line <= 4; ++line) {
        if (line == wideLine)
            bytes += QByteArray("w,").repeated(16384) + "w";
        else
            bytes += "n" + QByteArray::number(line) + ",q" + QByteArray::number(line);
        bytes += "\r\n";
    }
    return bytes;
}

} // namespace

TEST(ExGridTransferFaults, RefusedLoadsLeaveRecordsHiddenRowsAndUndo)
{
    const QByteArray bin = SavedBinGrid();
    const QString path = filestest::Path("grid.bin");
    struct Case {
        const char* name;
        std::function<void(TExStringGrid&)> load;
        QString message;
    };
    const std::vector<Case> cases{
        {"binary file cut at 80 bytes",
         [&](TExStringGrid& g) {
             WriteBytes(path, bin.left(80));
             g.LoadFromBinFile(path);
         },
         ""},
        {"binary file cut at 90 %",
         [&](TExStringGrid& g) {
             WriteBytes(path, bin.left(bin.size() * 9 / 10));
             g.LoadFromBinFile(path);
         },
         ""},
        {"binary file cut at 60 %",
         [&](TExStringGrid& g) {
             WriteBytes(path, bin.left(bin.size() * 6 / 10));
             g.LoadFromBinFile(path);
         },
         ""},
        {"text file past the limits",
         [&](TExStringGrid& g) {
             WriteBytes(path, "99999,99999\r\n0,1,x\r\n");
             g.LoadFromFile(path);
         },
         "exceeds the limit"},
        {"stream that is no grid text",
         [&](TExStringGrid& g) {
             QBuffer stream;
             stream.setData(filestest::Utf16("x,y\r\n"));
             stream.open(QIODevice::ReadOnly);
             g.LoadFromStream(stream);
         },
         "'x' is not a valid integer value"},
        {"stream with a cell row that is no number",
         [&](TExStringGrid& g) {
             QBuffer stream;
             stream.setData(filestest::Utf16("2,2\r\n0,0,a\r\n1,z,b\r\n"));
             stream.open(QIODevice::ReadOnly);
             g.LoadFromStream(stream);
         },
         "'z' is not a valid integer value"},
        {"CSV whose first line is 16,385 fields wide",
         [&](TExStringGrid& g) {
             WriteBytes(path, WideCsv(1));
             g.SetDelimiter(u',');
             g.LoadFromCSV(path);
         },
         "Grid size 16385 x 1 exceeds the limit"},
        {"CSV whose third line is 16,385 fields wide",
         [&](TExStringGrid& g) {
             WriteBytes(path, WideCsv(3));
             g.SetDelimiter(u',');
             g.LoadFromCSV(path);
         },
         "Grid size 16385 x 3 exceeds the limit"},
        {"CSV stream with a line 16,385 fields wide, delimiter guessed",
         [&](TExStringGrid& g) {
             QBuffer stream;
             stream.setData(WideCsv(2));
             stream.open(QIODevice::ReadOnly);
             g.LoadFromCSVStream(stream);
         },
         "exceeds the limit"},
        {"XML whose last record names a field past the last column",
         [&](TExStringGrid& g) {
             WriteBytes(path, "<list>\r\n<rec><FIELD0>a</FIELD0><FIELD1>b</FIELD1></rec>\r\n"
                              "<rec><FIELD0>c</FIELD0><FIELD16400>x</FIELD16400></rec>\r\n</list>\r\n");
             g.LoadFromXML(path);
         },
         "exceeds the limit"},
        {"XML whose last record holds 16,385 fields",
         [&](TExStringGrid& g) {
             QByteArray wide = "<list>\r\n<rec><f>a</f></rec>\r\n<rec>";
             for (int i = 0; i < 16385; ++i)
                 wide += "<f" + QByteArray::number(i) + ">w</f" + QByteArray::number(i) + ">";
             WriteBytes(path, wide + "</rec>\r\n</list>\r\n");
             g.LoadFromXML(path);
         },
         "exceeds the limit"},
        {"CSV inserted with a line 16,385 fields wide",
         [&](TExStringGrid& g) {
             WriteBytes(path, WideCsv(3));
             g.SetDelimiter(u',');
             g.InsertFromCSV(path);
         },
         "Grid size 16385 x"},
    };
    for (const bool filter : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (filter ? ", filtered" : ", hidden row"));
            UserGrid user(filter);
            try {
                c.load(user.grid);
                ADD_FAILURE() << "the load was taken";
            } catch (const Exception& e) {
                EXPECT_FALSE(e.Message().isEmpty());
                EXPECT_TRUE(e.Message().contains(c.message)) << e.Message().toStdString();
            }
            user.ExpectKept();
        }
}

// A sheet as wide as a workbook holds, loaded into a grid whose fixed
// column the save leaves out: one column past the grid's limit, refused
// before the grid changes.
TEST(ExGridTransferFaults, AWorkbookWiderThanTheGridTakesIsRefusedWhole)
{
    const QString path = filestest::Path("wide.xlsx");
    {
        TExStringGrid wide;
        Records(wide, {std::vector<QString>(16384)}, 0);
        wide.SetCells(0, 0, QStringLiteral("first"));
        wide.SetCells(16383, 0, QStringLiteral("last"));
        wide.SaveToXLS(path);
    }
    for (const bool filter : {true, false}) {
        SCOPED_TRACE(filter ? "filtered" : "hidden row");
        UserGrid user(filter);
        user.grid.SetSaveFixedCells(false);
        user.grid.SetFixedCols(1);
        try {
            user.grid.LoadFromXLS(path);
            ADD_FAILURE() << "the load was taken";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("exceeds the limit"))) << e.Message().toStdString();
        }
        EXPECT_EQ(user.grid.ColCount(), 3);
        user.ExpectKept();
    }
}

// Every single changed byte of a saved grid: the load is taken whole or
// refused with the user's grid as it was.
TEST(ExGridTransferFaults, ABinaryFileWithAChangedByteIsTakenWholeOrNotAtAll)
{
    const QByteArray bin = SavedBinGrid();
    for (qsizetype i = 0; i < bin.size(); ++i)
        for (const char value : {'\0', '\x7f', '\xff'}) {
            if (bin[i] == value)
                continue;
            QByteArray changed = bin;
            changed[i] = value;
            UserGrid user(true);
            QBuffer stream;
            stream.setData(changed);
            stream.open(QIODevice::ReadOnly);
            try {
                user.grid.LoadFromBinStream(stream);
            } catch (const Exception&) {
                SCOPED_TRACE(testing::Message() << "byte " << i << " as " << int(value));
                user.ExpectKept();
            }
        }
}

// ---- the fixed footer stays a footer -------------------------------------------------------

namespace {

const Rows Totals{{"name", "qty"}, {"a", "4"}, {"b", "5"}, {"c", "6"}, {"Total", "15"}};

void FooterGrid(TExStringGrid& grid)
{
    Records(grid, Totals);
    grid.SetFixedFooters(1);
}

} // namespace

TEST(ExGridTransferFaults, RecordsGoBeforeTheFixedFooterRow)
{
    struct Case {
        const char* name;
        std::function<void(TExStringGrid&)> write;
        Rows after;
    };
    const auto pasteAtRow3 = [](const QString& text, bool fmt) {
        return [text, fmt](TExStringGrid& g) {
            if (fmt) {
                TExStringGrid source;
                const QList<QStringList> lines{QStringList{"d", "7"}, QStringList{"e", "8"}, QStringList{"f", "9"}};
                const int n = int(text.count(u'\n'));
                Rows rows;
                for (int i = 0; i < n; ++i)
                    rows.push_back({lines[i][0], lines[i][1]});
                Records(source, rows, 0);
                source.Navigation()->SetAllowFmtClipboard(true);
                source.SetSelection(TGridRect{0, 0, 1, n - 1});
                source.CopySelectionToClipboard();
                g.Navigation()->SetAllowFmtClipboard(true);
            } else {
                PutText(text);
            }
            g.SetSelection(TGridRect{0, 3, 0, 3});
            g.PasteSelectionFromClipboard();
        };
    };
    // a smart paste over a selection that reaches into the footer row fills
    // the records of the selection alone
    const auto smartInto = [](const QString& text, TGridRect selection) {
        return [text, selection](TExStringGrid& g) {
            PutText(text);
            g.Navigation()->SetAllowSmartClipboard(true);
            g.SetSelection(selection);
            g.PasteSelectionFromClipboard();
        };
    };
    const Rows two{Totals[0], Totals[1], Totals[2], {"d", "7"}, {"e", "8"}, Totals[4]};
    const Rows three{Totals[0], Totals[1], Totals[2], {"d", "7"}, {"e", "8"}, {"f", "9"}, Totals[4]};
    const std::vector<Case> cases{
        {"text pasted", pasteAtRow3("d\t7\r\ne\t8\r\n", false), two},
        {"cells pasted", pasteAtRow3("d\t7\r\ne\t8\r\n", true), two},
        {"three lines pasted", pasteAtRow3("d\t7\r\ne\t8\r\nf\t9\r\n", false), three},
        {"three rows of cells pasted", pasteAtRow3("d\t7\r\ne\t8\r\nf\t9\r\n", true), three},
        {"SetSelectionAsText",
         [](TExStringGrid& g) {
             g.SetSelection(TGridRect{0, 3, 0, 3});
             g.SetSelectionAsText(QStringLiteral("d\t7\r\ne\t8"));
         },
         two},
        {"text pasted on the footer row",
         [](TExStringGrid& g) {
             PutText(QStringLiteral("d\t7\r\n"));
             g.SetSelection(TGridRect{0, 4, 0, 4});
             g.PasteSelectionFromClipboard();
         },
         {Totals[0], Totals[1], Totals[2], Totals[3], {"d", "7"}, Totals[4]}},
        {"one value smart into a column and the footer", smartInto(QStringLiteral("9"), TGridRect{1, 3, 1, 4}),
         {Totals[0], Totals[1], Totals[2], {"c", "9"}, Totals[4]}},
        {"one value smart into two columns and the footer", smartInto(QStringLiteral("x"), TGridRect{0, 2, 1, 4}),
         {Totals[0], Totals[1], {"x", "x"}, {"x", "x"}, Totals[4]}},
        {"a block smart into a column and the footer", smartInto(QStringLiteral("x\r\ny\r\nz\r\n"), TGridRect{1, 3, 1, 4}),
         {Totals[0], Totals[1], Totals[2], {"c", "x"}, Totals[4]}},
        {"a series smart into a column and the footer", smartInto(QStringLiteral("7\r\n8\r\n"), TGridRect{1, 1, 1, 4}),
         {Totals[0], {"a", "7"}, {"b", "8"}, {"c", "9"}, Totals[4]}},
        {"InsertFromCSV",
         [](TExStringGrid& g) {
             WriteBytes(filestest::Path("more.csv"), "d,7\r\ne,8\r\n");
             g.SetDelimiter(u',');
             g.InsertFromCSV(filestest::Path("more.csv"));
         },
         {Totals[0], Totals[1], Totals[2], Totals[3], {"d", "7"}, {"e", "8"}, Totals[4]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TExStringGrid grid;
        FooterGrid(grid);
        grid.SetSaveFixedCells(false);
        c.write(grid);
        EXPECT_EQ(AllRows(grid), c.after) << Show(AllRows(grid));
        // a save leaves the footer out and keeps every record
        grid.SaveToCSV(filestest::Path("saved.csv"));
        QString expected;
        for (size_t r = 1; r + 1 < c.after.size(); ++r)
            expected += c.after[r][0] + u',' + c.after[r][1] + QStringLiteral("\r\n");
        EXPECT_EQ(filestest::FileText(filestest::Path("saved.csv")), expected);
    }
}

// Whole loads (the footer row left out of the save range) and a block loaded
// at a point (fixed cells saved or not), into a grid with a fixed footer
// row: the records go before the footer, which keeps its texts and stays
// last.
TEST(ExGridTransferFaults, LoadsPutTheirRecordsBeforeTheFixedFooterRow)
{
    const Rows four{{"d", "7"}, {"e", "8"}, {"f", "9"}, {"g", "10"}};
    const auto source = [&four](TExStringGrid& o) { Records(o, four, 0); };
    struct Case {
        const char* name;
        std::function<void(TExStringGrid&)> load;
        Rows loaded; // the records the load writes from the first row it loads
        bool atPoint = false;
    };
    const std::vector<Case> cases{
        {"LoadFromCSV",
         [](TExStringGrid& g) {
             WriteBytes(filestest::Path("four.csv"), "d,7\r\ne,8\r\nf,9\r\ng,10\r\n");
             g.LoadFromCSV(filestest::Path("four.csv"));
         },
         four},
        {"LoadFromCSV of one record",
         [](TExStringGrid& g) {
             WriteBytes(filestest::Path("one.csv"), "d,7\r\n");
             g.LoadFromCSV(filestest::Path("one.csv"));
         },
         {four[0]}},
        {"LoadFromCSVStream",
         [](TExStringGrid& g) {
             QBuffer stream;
             stream.setData("d,7\r\ne,8\r\nf,9\r\ng,10\r\n");
             stream.open(QIODevice::ReadOnly);
             g.LoadFromCSVStream(stream);
         },
         four},
        {"LoadFromXLS",
         [&](TExStringGrid& g) {
             TExStringGrid o;
             source(o);
             o.SaveToXLS(filestest::Path("four.xlsx"));
             g.LoadFromXLS(filestest::Path("four.xlsx"));
         },
         four},
        {"LoadFromXML",
         [&](TExStringGrid& g) {
             TExStringGrid o;
             source(o);
             o.SaveToXML(filestest::Path("four.xml"), QStringLiteral("list"), QStringLiteral("record"), nullptr);
             g.LoadFromXML(filestest::Path("four.xml"));
         },
         four},
        {"LoadFromFixed",
         [](TExStringGrid& g) {
             WriteBytes(filestest::Path("four.txt"), "d    7\r\ne    8\r\nf    9\r\ng    10\r\n");
             TIntList positions(-1, -1);
             for (const int at : {1, 6, 8})
                 positions.Add(at);
             g.LoadFromFixed(filestest::Path("four.txt"), positions);
         },
         four},
        {"LoadAtPointFromBinStream on row 3",
         [&](TExStringGrid& g) {
             TExStringGrid o;
             source(o);
             QBuffer stream;
             stream.open(QIODevice::ReadWrite);
             o.SaveRectToBinStream(TRect{0, 0, 1, 3}, stream);
             stream.seek(0);
             g.LoadAtPointFromBinStream(TPoint{0, 3}, stream);
         },
         {Totals[0], Totals[1], Totals[2], four[0]},
         true},
    };
    for (const bool saveFixed : {false, true})
        for (const Case& c : cases) {
            // a whole load with the fixed cells saved fills the footer row
            // from the file, which then holds it
            if (saveFixed && !c.atPoint)
                continue;
            SCOPED_TRACE(std::string(c.name) + (saveFixed ? ", fixed cells saved" : ""));
            TExStringGrid grid;
            FooterGrid(grid);
            grid.SetDelimiter(u',');
            grid.SetSaveFixedCells(saveFixed);
            c.load(grid);
            Rows expected = c.atPoint ? Rows{} : Rows{Totals[0]};
            expected.insert(expected.end(), c.loaded.begin(), c.loaded.end());
            expected.push_back(Totals[4]);
            EXPECT_EQ(AllRows(grid), expected) << Show(AllRows(grid));
            EXPECT_EQ(grid.RowCount() - grid.FixedFooters(), int(expected.size()) - 1);
        }
}

namespace {

// Puts the block on the clipboard as a copy of another grid gives it: as
// text, or in the cell format too.
void CopyBlock(const Rows& block, bool fmt)
{
    TExStringGrid source;
    Records(source, block, 0);
    source.Navigation()->SetAllowFmtClipboard(fmt);
    source.SetSelection(TGridRect{0, 0, int(block[0].size()) - 1, int(block.size()) - 1});
    source.CopySelectionToClipboard();
}

} // namespace

// A workbook save leaves the fixed footer row out as the CSV save does: a
// load of either gives the same rows.
TEST(ExGridTransferFaults, AWorkbookSaveLeavesTheFooterRowOutAsTheOtherSaves)
{
    for (const bool saveFixed : {false, true}) {
        SCOPED_TRACE(saveFixed ? "fixed cells saved" : "fixed cells left out");
        TExStringGrid grid;
        FooterGrid(grid);
        grid.SetDelimiter(u',');
        grid.SetSaveFixedCells(saveFixed);
        grid.SaveToXLS(filestest::Path("totals.xlsx"));
        grid.SaveToCSV(filestest::Path("totals.csv"));
        TExStringGrid fromSheet, fromCsv;
        fromSheet.LoadFromXLS(filestest::Path("totals.xlsx"));
        fromCsv.SetDelimiter(u',');
        fromCsv.LoadFromCSV(filestest::Path("totals.csv"));
        // the rows the files hold, in the two columns saved
        const auto saved = [](TExStringGrid& g) {
            Rows rows = AllRows(g);
            for (auto& row : rows)
                row.resize(2);
            return rows;
        };
        EXPECT_EQ(saved(fromSheet), saved(fromCsv)) << Show(saved(fromSheet)) << " / " << Show(saved(fromCsv));
        const Rows loaded = saved(fromSheet);
        const bool totals = std::ranges::any_of(loaded, [](const std::vector<QString>& row) { return row[0] == "Total"; });
        EXPECT_EQ(totals, saveFixed);
    }
}

// Rows a paste with paInsert puts in go again with Ctrl+Z and come back with
// Ctrl+Y, as text and as cells, plain and smart.
TEST(ExGridTransferFaults, UndoOfAnInsertingPasteTakesItsRowsOut)
{
    const Rows three{{"name", "qty"}, {"a", "4"}, {"b", "5"}, {"c", "6"}};
    const Rows pasted{three[0], three[1], {"d", "7"}, {"e", "8"}, three[2], three[3]};
    for (const bool fmt : {false, true})
        for (const bool smart : {false, true}) {
            SCOPED_TRACE(std::string(fmt ? "cells" : "text") + (smart ? ", smart" : ", plain"));
            TExStringGrid grid;
            Records(grid, three);
            TExGridUndoRedo undo;
            grid.SetUndoRedo(&undo);
            grid.Navigation()->SetClipboardPasteAction(paInsert);
            grid.Navigation()->SetAllowSmartClipboard(smart);
            grid.Navigation()->SetAllowFmtClipboard(fmt);
            if (fmt)
                CopyBlock({{"d", "7"}, {"e", "8"}}, true);
            else
                PutText(QStringLiteral("d\t7\ne\t8"));
            grid.SetSelection(TGridRect{0, 2, 0, 2});
            grid.PasteSelectionFromClipboard();
            EXPECT_EQ(AllRows(grid), pasted) << Show(AllRows(grid));
            ASSERT_TRUE(undo.CanUndo());
            undo.Undo();
            EXPECT_EQ(AllRows(grid), three) << Show(AllRows(grid));
            ASSERT_TRUE(undo.CanRedo());
            undo.Redo();
            EXPECT_EQ(AllRows(grid), pasted) << Show(AllRows(grid));
        }
}

// A paste with paInsert opens a row for every line of its text, an empty
// line too: no line writes over a record the user had, and the fixed
// footer row stays last however many lines the text holds.
TEST(ExGridTransferFaults, AnInsertingPasteOpensARowForEveryLine)
{
    struct Case {
        const char* name;
        QString text;
        Rows after;
    };
    const std::vector<Case> cases{
        {"an empty line between two", QStringLiteral("d\t7\r\n\r\ne\t8\r\n"),
         {Totals[0], Totals[1], Totals[2], {"d", "7"}, {"", ""}, {"e", "8"}, Totals[3], Totals[4]}},
        {"empty lines as many as the rows below", QStringLiteral("d\t7\r\n\r\n\r\ne\t8"),
         {Totals[0], Totals[1], Totals[2], {"d", "7"}, {"", ""}, {"", ""}, {"e", "8"}, Totals[3], Totals[4]}},
        {"an empty first line", QStringLiteral("\r\nd\t7\r\n"),
         {Totals[0], Totals[1], Totals[2], {"", ""}, {"d", "7"}, Totals[3], Totals[4]}},
        {"a line break alone", QStringLiteral("\r\n"), {Totals[0], Totals[1], Totals[2], {"", ""}, Totals[3], Totals[4]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TExStringGrid grid;
        FooterGrid(grid);
        TExGridUndoRedo undo;
        grid.SetUndoRedo(&undo);
        grid.Navigation()->SetClipboardPasteAction(paInsert);
        PutText(c.text);
        grid.SetSelection(TGridRect{0, 3, 0, 3});
        grid.PasteSelectionFromClipboard();
        EXPECT_EQ(AllRows(grid), c.after) << Show(AllRows(grid));
        undo.Undo();
        EXPECT_EQ(AllRows(grid), Totals) << Show(AllRows(grid));
    }
}

// A smart paste with paInsert into a selection opens as many rows as the
// selection is high at its top and fills the selection there by whole
// repetitions of the block: the user's rows move down as they were, no
// cell beside the selection gets a text, and Ctrl+Z takes the rows out. A
// fixed footer row in the selection opens no row: the block is cut to the
// records the selection holds.
TEST(ExGridTransferFaults, SmartPasteWithPaInsertFillsTheRowsItOpens)
{
    struct Case {
        const char* name;
        Rows block;
        TGridRect selection;
        std::vector<QStringList> opened; // the rows the paste opens
        bool footer = false;             // the last row a fixed footer row
    };
    const std::vector<Case> cases{
        {"2x2 into 4x4", {{"a", "b"}, {"c", "d"}}, TGridRect{0, 2, 3, 5},
         {{"a", "b", "a", "b", "", ""}, {"c", "d", "c", "d", "", ""}, {"a", "b", "a", "b", "", ""}, {"c", "d", "c", "d", "", ""}}},
        {"2x2 into 3x3 (cut at the edges)", {{"a", "b"}, {"c", "d"}}, TGridRect{1, 1, 3, 3},
         {{"", "a", "b", "a", "", ""}, {"", "c", "d", "c", "", ""}, {"", "a", "b", "a", "", ""}}},
        {"one value into 2x3", {{"x"}}, TGridRect{4, 0, 5, 2}, {{"", "", "", "", "x", "x"}, {"", "", "", "", "x", "x"}, {"", "", "", "", "x", "x"}}},
        {"a series into one column", {{"1"}, {"2"}}, TGridRect{2, 3, 2, 6},
         {{"", "", "1", "", "", ""}, {"", "", "2", "", "", ""}, {"", "", "3", "", "", ""}, {"", "", "4", "", "", ""}}},
        {"one row into 2x4", {{"a", "b"}}, TGridRect{0, 4, 3, 5}, {{"a", "b", "a", "b", "", ""}, {"a", "b", "a", "b", "", ""}}},
        // the footer row leaves the selection one record: the block is cut
        // to the one row opened, the record below it keeps its texts
        {"a column into the last record and the footer", {{"x"}, {"y"}}, TGridRect{4, 5, 4, 6},
         {{"", "", "", "", "x", ""}}, true},
        {"2x2 into the last record and the footer", {{"a", "b"}, {"c", "d"}}, TGridRect{1, 5, 2, 6},
         {{"", "a", "b", "", "", ""}}, true},
    };
    for (const bool fmt : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (fmt ? " as cells" : " as text"));
            CopyBlock(c.block, fmt);
            TExStringGrid grid;
            Records(grid, Rows(7, std::vector<QString>(6)), 0);
            for (int r = 0; r < 7; ++r)
                for (int col = 0; col < 6; ++col)
                    grid.SetCells(col, r, QStringLiteral("keep%1%2").arg(col).arg(r));
            if (c.footer) {
                grid.SetFixedFooters(1);
                grid.SetCells(0, 6, QStringLiteral("Total"));
            }
            TExGridUndoRedo undo;
            grid.SetUndoRedo(&undo);
            grid.Navigation()->SetAllowSmartClipboard(true);
            grid.Navigation()->SetAllowFmtClipboard(fmt);
            grid.Navigation()->SetClipboardPasteAction(paInsert);
            const Rows before = AllRows(grid);
            grid.SetSelection(c.selection);
            grid.PasteSelectionFromClipboard();
            Rows expected(before.begin(), before.begin() + c.selection.Top);
            for (const QStringList& row : c.opened)
                expected.emplace_back(row.begin(), row.end());
            expected.insert(expected.end(), before.begin() + c.selection.Top, before.end());
            EXPECT_EQ(AllRows(grid), expected) << Show(AllRows(grid));
            undo.Undo();
            EXPECT_EQ(AllRows(grid), before) << Show(AllRows(grid));
        }
}

// ---- Undo of a cut in the cell format ------------------------------------------------------

TEST(ExGridTransferFaults, UndoOfACutInTheCellFormatBringsBackBoxesAndRanges)
{
    TExStringGrid grid;
    Records(grid, {{"valve", ""}, {"pump", ""}, {"hose", ""}}, 0);
    grid.AddCheckBox(1, 0, true, false);
    grid.AddCheckBox(1, 1, false, false);
    grid.MergeCells(0, 2, 2, 1);
    TExGridUndoRedo undo;
    grid.SetUndoRedo(&undo);
    grid.Navigation()->SetAllowFmtClipboard(true);
    const auto expectBefore = [&] {
        EXPECT_EQ(grid.Cells(0, 0), "valve");
        EXPECT_EQ(grid.Cells(0, 1), "pump");
        EXPECT_EQ(grid.Cells(0, 2), "hose");
        bool state = false;
        EXPECT_TRUE(grid.HasCheckBox(1, 0));
        EXPECT_TRUE(grid.GetCheckBoxState(1, 0, state) && state);
        EXPECT_TRUE(grid.HasCheckBox(1, 1));
        EXPECT_TRUE(grid.GetCheckBoxState(1, 1, state) && !state);
        EXPECT_TRUE(grid.IsMergedCell(1, 2));
        EXPECT_EQ(grid.BaseCell(1, 2).X, 0);
    };
    grid.SetSelection(TGridRect{0, 0, 1, 2});
    grid.CutSelectionToClipboard();
    EXPECT_EQ(grid.Cells(0, 0), "");
    EXPECT_FALSE(grid.HasCheckBox(1, 0));
    EXPECT_FALSE(grid.IsMergedCell(1, 2));
    undo.Undo();
    expectBefore();
    undo.Redo();
    EXPECT_EQ(grid.Cells(0, 2), "");
    EXPECT_FALSE(grid.HasCheckBox(1, 1));
    EXPECT_FALSE(grid.IsMergedCell(1, 2));
    undo.Undo();
    expectBefore();
}

// ---- a quote that never closes ----------------------------------------------------------

// A CSV spoilt by a quote that never closes loses none of its text: the
// quoted field is the rest of its line, and the lines after it load as
// they are.
TEST(ExGridTransferFaults, AQuoteThatNeverClosesKeepsTheRestOfItsLine)
{
    struct Case {
        const char* name;
        QByteArray csv;
        Rows loaded;
    };
    const std::vector<Case> cases{
        {"in the middle of a line", "a,b,c\r\nd,\"e,f\r\ng,h,i\r\n", {{"a", "b", "c"}, {"d", "e,f", ""}, {"g", "h", "i"}}},
        {"at the start of a line", "a,b,c\r\n\"d,e,f\r\ng,h,i\r\n", {{"a", "b", "c"}, {"d,e,f", "", ""}, {"g", "h", "i"}}},
        {"with doubled quotes in it", "a,b,c\r\nd,\"say \"\"hi\"\",f\r\n", {{"a", "b", "c"}, {"d", "say \"hi\",f", ""}}},
        {"in the last line, unended", "a,b,c\r\nd,\"e,f", {{"a", "b", "c"}, {"d", "e,f", ""}}},
        {"in the last field", "a,b,c\r\nd,e,\"f\r\n", {{"a", "b", "c"}, {"d", "e", "f"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(filestest::Path("quote.csv"), c.csv);
        TExStringGrid grid;
        Records(grid, Rows(1, std::vector<QString>(3)), 0);
        grid.SetDelimiter(u',');
        grid.LoadFromCSV(filestest::Path("quote.csv"));
        EXPECT_EQ(AllRows(grid), c.loaded) << Show(AllRows(grid));
        // the delimiter guessed gives the same
        TExStringGrid guessed;
        Records(guessed, Rows(1, std::vector<QString>(3)), 0);
        guessed.LoadFromCSV(filestest::Path("quote.csv"));
        EXPECT_EQ(AllRows(guessed), c.loaded) << Show(AllRows(guessed));
    }
}

// A quoted field whose closing quote more text follows before the next
// delimiter keeps that text: it reads as the same text reads as the last
// field of a line, wherever it stands. Blanks alone after the closing quote
// are padding, as blanks before the opening quote are.
TEST(ExGridTransferFaults, AQuotedFieldThatRunsOnKeepsItsText)
{
    struct Case {
        const char* name;
        QByteArray csv;
        Rows loaded;
    };
    const std::vector<Case> cases{
        {"first field", "\"e\"x,f,g\r\n", {{"e\"x", "f", "g"}}},
        {"middle field", "d,\"e\"x,f\r\n", {{"d", "e\"x", "f"}}},
        {"last field, as the others", "d,f,\"e\"x\r\n", {{"d", "f", "e\"x"}}},
        {"delimiter inside the quotes", "d,\"a,b\"c,f\r\n", {{"d", "a,b\"c", "f"}}},
        {"delimiter inside, no delimiter after", "d,f,\"a,b\"c\r\n", {{"d", "f", "a,b\"c"}}},
        {"more quotes after", "\"e\"x\"y\",f,g\r\n", {{"e\"x\"y", "f", "g"}}},
        {"in a later line", "a,b,c\r\nd,\"e\"x,f\r\n", {{"a", "b", "c"}, {"d", "e\"x", "f"}}},
        {"blanks after the quote", "\"a\" ,\"b\"  ,c\r\n", {{"a", "b", "c"}}},
        {"a proper field stays as it was", "\"a\"\"b\",\"c,d\",e\r\n", {{"a\"b", "c,d", "e"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(filestest::Path("runon.csv"), c.csv);
        for (const bool guessed : {false, true}) {
            TExStringGrid grid;
            Records(grid, Rows(1, std::vector<QString>(3)), 0);
            if (!guessed)
                grid.SetDelimiter(u',');
            grid.LoadFromCSV(filestest::Path("runon.csv"));
            EXPECT_EQ(AllRows(grid), c.loaded) << (guessed ? "guessed: " : "set: ") << Show(AllRows(grid));
        }
    }
}

// ---- CSV in UTF-8 without a mark -----------------------------------------------------------

TEST(ExGridTransferFaults, ACsvIsReadAsUtf8WhenItIsUtf8)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        std::vector<QString> cells;
    };
    const std::vector<Case> cases{
        {"UTF-8 without a mark", "M\xC3\xBCller;K\xC3\xB6ln;3,5 \xE2\x82\xAC\r\n", {"Müller", "Köln", "3,5 €"}},
        {"UTF-8 with its mark", "\xEF\xBB\xBFM\xC3\xBCller;K\xC3\xB6ln;3,5 \xE2\x82\xAC\r\n", {"Müller", "Köln", "3,5 €"}},
        {"Windows-1252", "M\xFCller;K\xF6ln;3,5 \x80\r\n", {"Müller", "Köln", "3,5 €"}},
        // a byte that cannot begin UTF-8 keeps the whole file ANSI
        {"ANSI that is almost UTF-8", "\xC3\xBC;\xFC\r\n", {"Ã¼", "ü"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(filestest::Path("in.csv"), c.bytes);
        TExStringGrid grid;
        grid.SetFixedRows(0);
        grid.SetFixedCols(0);
        grid.SetDelimiter(u';');
        grid.LoadFromCSV(filestest::Path("in.csv"));
        for (size_t k = 0; k < c.cells.size(); ++k)
            EXPECT_EQ(grid.Cells(int(k), 0), c.cells[k]);
    }
    // an append written in UTF-8 loads back as written
    TExStringGrid grid;
    Records(grid, {{"Jürgen", "Straße ✓"}}, 0);
    grid.SetDelimiter(u';');
    WriteBytes(filestest::Path("appended.csv"), "name;street\r\n");
    grid.AppendToCSV(filestest::Path("appended.csv"), true);
    TExStringGrid read;
    read.SetFixedRows(0);
    read.SetFixedCols(0);
    read.SetDelimiter(u';');
    read.LoadFromCSV(filestest::Path("appended.csv"));
    EXPECT_EQ(read.Cells(0, 1), "Jürgen");
    EXPECT_EQ(read.Cells(1, 1), "Straße ✓");
}

// ---- AssignCells ---------------------------------------------------------------------------

TEST(ExGridTransferFaults, AssignCellsRefusesWithTheTargetAsItWas)
{
    for (const bool right : {false, true}) {
        SCOPED_TRACE(right ? "fixed right column" : "fixed left column");
        TExStringGrid source;
        Records(source, {{"h1", "h2", "h3"}, {"x1", "y1", "z1"}, {"x2", "y2", "z2"}});
        source.SetSaveFixedCells(false);
        if (right)
            source.SetFixedRightCols(1);
        else
            source.SetFixedCols(1);
        TExStringGrid target;
        target.SetColCount(2);
        target.SetRowCount(5);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 2; ++c)
                target.SetCells(c, r, QStringLiteral("t%1%2").arg(c).arg(r));
        const Rows before = AllRows(target);
        try {
            target.AssignCells(&source);
            // taken: the source's saved cells are in the target
            EXPECT_EQ(target.Cells(right ? 0 : 1, 1), right ? "x1" : "y1");
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains("Column index out of bounds")) << e.Message().toStdString();
            EXPECT_EQ(AllRows(target), before) << Show(AllRows(target));
            EXPECT_EQ(target.RowCount(), 5);
        }
    }
}

// ---- fixed-width and column-size files -----------------------------------------------------

TEST(ExGridTransferFaults, AFixedWidthSaveNeverCutsACell)
{
    for (const bool multi : {false, true}) {
        SCOPED_TRACE(multi);
        TExStringGrid grid;
        Records(grid, {{"l1\r\nl2", "x"}, {"a", "y"}}, 0);
        grid.SetMultilinecells(multi);
        TIntList positions(0, 0);
        grid.SaveToFixed(filestest::Path("fixed.txt"), positions);
        EXPECT_EQ(filestest::FileText(filestest::Path("fixed.txt")), "l1  l2 x \r\na      y \r\n");
    }
}

TEST(ExGridTransferFaults, SaveColSizesKeepsTheIniFilesEncodingAndLines)
{
    platform::SetUserConfigFolder(testsupport::TestFolder() + "/config");
    const QString file = platform::UserConfigFolder() + "/layout.ini";
    QDir().mkpath(platform::UserConfigFolder());
    struct Case {
        const char* name;
        QByteArray mark;
        std::function<QByteArray(const QString&)> encode;
    };
    const std::vector<Case> cases{
        {"UTF-16", "\xFF\xFE",
         [](const QString& s) { return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2); }},
        {"UTF-16 big-endian", "\xFE\xFF",
         [](const QString& s) {
             QByteArray bytes;
             for (const QChar c : s) {
                 bytes += char(c.unicode() >> 8);
                 bytes += char(c.unicode() & 0xFF);
             }
             return bytes;
         }},
        {"UTF-8 with its mark", "\xEF\xBB\xBF", [](const QString& s) { return s.toUtf8(); }},
        {"ANSI", "", [](const QString& s) { return s.toLatin1(); }},
    };
    const QString text = QStringLiteral("; the layout of the tables\r\nversion=2\r\n[Other]\r\n; kept\r\nx=1\r\n\r\n[Table]\r\nCol0=5\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(file, c.mark + c.encode(text));
        TExStringGrid grid;
        grid.SetColCount(2);
        grid.ColumnSize()->SetLocation(clIniFile);
        grid.ColumnSize()->SetKey("layout.ini");
        grid.ColumnSize()->SetSection("Table");
        grid.SetColWidths(1, 77);
        grid.SaveColSizes();
        const QByteArray bytes = testsupport::ReadFileBytes(file);
        EXPECT_TRUE(bytes.startsWith(c.mark + c.encode(QStringLiteral("; the layout"))));
        EXPECT_EQ(bytes, c.mark + c.encode(QStringLiteral("; the layout of the tables\r\nversion=2\r\n[Other]\r\n; kept\r\n"
                                                         "x=1\r\n\r\n[Table]\r\nCol0=64\r\nCol1=77\r\n")));
    }
    platform::ResetUserConfigFolder();
}

TEST(ExGridTransferFaults, AColumnSizeFileThatCannotBeMadeIsReportedNotThrownOutOfShow)
{
    // a home below a plain file: no user, root neither, can make it
    WriteBytes(testsupport::TestFolder() + "/home", "a file");
    platform::SetUserConfigFolder(testsupport::TestFolder() + "/home/config");
    platform::ModalSeams seams;
    seams.AnswerMessage(mrOk);
    {
        TExStringGrid grid;
        grid.ColumnSize()->SetLocation(clIniFile);
        grid.ColumnSize()->SetKey("layout.ini");
        grid.ColumnSize()->SetSection("Table");
        grid.ColumnSize()->SetSave(true);
        grid.SetColWidths(0, 50);
        EXPECT_NO_THROW(grid.show());
        QCoreApplication::processEvents();
        EXPECT_EQ(seams.Messages().size(), 1);
        EXPECT_EQ(grid.ColWidths(0), 50);
        grid.ColumnSize()->SetSave(false);
    }
    platform::ResetUserConfigFolder();
}

// ---- refusals that name their reason and change nothing ------------------------------------

// Texts holding characters XML cannot hold, and texts that look like the
// form they are written in, saved to XML in both encodings: the document
// holds none of those characters raw, python's XML reader takes it and reads
// the written forms, and the grid's own reader gives every text back.
TEST(ExGridTransferFaults, XmlExportWritesControlCharactersInAFormEveryReaderTakes)
{
    const struct {
        QString text;
        const char* written;
    } cases[] = {
        {QStringLiteral("a\x0B" "b"), "a_x000B_b"},
        // a NUL, as a CSV field or a paste brings it
        {QStringLiteral("ab") + QChar(u'\0') + QStringLiteral("cd"), "ab_x0000_cd"},
        {QStringLiteral("\x01\x1F"), "_x0001__x001F_"},
        {QString(QChar(0xFFFF)), "_xFFFF_"},
        {QStringLiteral("_x000B_"), "_x005F_x000B_"},
        {QStringLiteral("a_x00e9_b_x"), "a_x005F_x00e9_b_x"},
        {QStringLiteral("_x12_ _xZZZZ_ x_y"), "_x12_ _xZZZZ_ x_y"},
        {QStringLiteral("tab\tand\r\nbreak"), "tab\tand\r\nbreak"},
    };
    for (const char* encoding : {"UTF-8", "ISO-8859-1"}) {
        TExStringGrid g;
        Rows rows{{"name", "text"}};
        for (const auto& c : cases)
            rows.push_back({QStringLiteral("n"), c.text});
        Records(g, rows);
        g.SetXMLEncoding(QString::fromLatin1(encoding));
        const QString path = filestest::Path("controls.xml");
        g.SaveToXML(path, QStringLiteral("list"), QStringLiteral("record"), nullptr);
        const QByteArray bytes = testsupport::ReadFileBytes(path);
        EXPECT_FALSE(std::any_of(bytes.cbegin(), bytes.cend(), [](char b) { return b >= 0 && b < 0x20 && b != '\t' && b != '\n' && b != '\r'; }))
            << encoding;
        const QString read = testsupport::RunPython(QStringLiteral(
                                                        "import sys, json, xml.etree.ElementTree as ET\n"
                                                        "root = ET.parse(sys.argv[1]).getroot()\n"
                                                        "print(json.dumps([r[1].text or '' for r in root], ensure_ascii=True))\n"),
                                                    {path});
        // the title row is saved as the first record, with the fixed cells
        QStringList want{QStringLiteral("text")};
        for (const auto& c : cases)
            want << QString::fromUtf8(c.written);
        QStringList got;
        for (const QJsonValue v : QJsonDocument::fromJson(read.toUtf8()).array())
            got << v.toString();
        EXPECT_EQ(got, want) << encoding;
        TExStringGrid back;
        Records(back, {{"name", "text"}, {"", ""}});
        back.LoadFromXML(path, false, false);
        EXPECT_EQ(AllRows(back), rows) << encoding << Show(AllRows(back));
    }
}

// A fixed-width load without field positions and AssignCells between shapes
// that do not meet: each is refused with its reason, the grid as it was.
TEST(ExGridTransferFaults, RefusalsNameTheirReasonAndChangeNothing)
{
    const struct {
        const char* name;
        std::function<void(TExStringGrid&)> act;
        const char* reason;
    } cases[] = {
        {"LoadFromFixed with no positions",
         [](TExStringGrid& g) {
             WriteBytes(filestest::Path("refused.txt"), "d    7\r\n");
             TIntList positions(-1, -1);
             g.LoadFromFixed(filestest::Path("refused.txt"), positions);
         },
         "Fixed-width load needs at least two field positions"},
        {"LoadFromFixed with one position",
         [](TExStringGrid& g) {
             WriteBytes(filestest::Path("refused.txt"), "d    7\r\n");
             TIntList positions(-1, -1);
             positions.Add(1);
             g.LoadFromFixed(filestest::Path("refused.txt"), positions);
         },
         "Fixed-width load needs at least two field positions"},
        {"AssignCells of a grid with a fixed column, its fixed cells not saved",
         [](TExStringGrid& g) {
             TExStringGrid source;
             Records(source, {{"h1", "h2", "h3"}, {"x1", "y1", "z1"}});
             source.SetSaveFixedCells(false);
             source.SetFixedCols(1);
             g.AssignCells(&source);
         },
         "Cannot assign the cells of a grid of 3 x 2 (saved 2 x 1) to a grid of 2 x 3: Column index out of bounds (2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TExStringGrid g;
        Records(g, {{"name", "qty"}, {"a", "4"}, {"b", "5"}});
        const Rows before = AllRows(g);
        QString message;
        try {
            c.act(g);
        } catch (const Exception& e) {
            message = e.Message();
        }
        EXPECT_EQ(message, c.reason);
        EXPECT_EQ(AllRows(g), before) << Show(AllRows(g));
    }
}

// A width the user wrote with a comment after it ("Col0=80 ; wide") is the
// column's width: it is read, not taken for a wrong number and replaced.
TEST(ExGridTransferFaults, AColumnWidthWithACommentAfterItIsRead)
{
    platform::SetUserConfigFolder(testsupport::TestFolder() + "/config");
    QDir().mkpath(platform::UserConfigFolder());
    WriteBytes(platform::UserConfigFolder() + "/widths.ini", "[Table]\r\nCol0=80 ; wide\r\nCol1=30\r\n");
    TExStringGrid grid;
    grid.SetColCount(2);
    grid.ColumnSize()->SetLocation(clIniFile);
    grid.ColumnSize()->SetKey("widths.ini");
    grid.ColumnSize()->SetSection("Table");
    grid.LoadColSizes();
    EXPECT_EQ(grid.ColWidths(0), 80);
    EXPECT_EQ(grid.ColWidths(1), 30);
    platform::ResetUserConfigFolder();
}

} // namespace transferfaults
