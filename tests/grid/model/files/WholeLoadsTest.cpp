// Whole-grid loads into grids that hold nodes, merges, hidden rows and
// hidden columns, in every format and in files of other programs; appends
// to files in every encoding; XML field names and encodings; files dropped
// on a shown grid. Each case is one the files model found or the issue
// named, kept as a table over the formats.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/foundation/cellstore/BaseGrid.h"
#include "grid/foundation/objects/ExObjLists.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/ui/paint/Colors.h"
#include "platform/ui/window/ModalSeams.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempExeFolder.h"

#include <QtCore/QBuffer>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QDropEvent>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using testsupport::TestFilePath;

// A whole-grid format: its save and its load, through a file or a stream.
struct WholeFormat {
    const char* name;
    std::function<void(TExStringGrid&, QByteArray&)> save;
    std::function<void(TExStringGrid&, QByteArray&)> load;
};

std::vector<WholeFormat> wholeFormats()
{
    const auto file = [](const char* name) { return TestFilePath(QString::fromLatin1(name)); };
    return {
        {"Csv", [=](TExStringGrid& g, QByteArray&) { g.SaveToCSV(file("g.csv"), false); },
         [=](TExStringGrid& g, QByteArray&) { g.LoadFromCSV(file("g.csv"), 0); }},
        {"TextFile", [=](TExStringGrid& g, QByteArray&) { g.SaveToFile(file("g.txt"), false); },
         [=](TExStringGrid& g, QByteArray&) { g.LoadFromFile(file("g.txt")); }},
        {"TextStream",
         [](TExStringGrid& g, QByteArray& s) {
             QBuffer b(&s);
             b.open(QIODevice::WriteOnly);
             g.SaveToStream(b);
         },
         [](TExStringGrid& g, QByteArray& s) {
             QBuffer b(&s);
             b.open(QIODevice::ReadOnly);
             g.LoadFromStream(b);
         }},
        {"Xml",
         [=](TExStringGrid& g, QByteArray&) { g.SaveToXML(file("g.xml"), "list", "row", nullptr, false); },
         [=](TExStringGrid& g, QByteArray&) { g.LoadFromXML(file("g.xml"), false, false); }},
        {"XmlWithEmpties",
         [=](TExStringGrid& g, QByteArray&) { g.SaveToXML(file("g.xml"), "list", "row", nullptr, true); },
         [=](TExStringGrid& g, QByteArray&) { g.LoadFromXML(file("g.xml"), false, false); }},
        {"BinFile", [=](TExStringGrid& g, QByteArray&) { g.SaveToBinFile(file("g.bin")); },
         [=](TExStringGrid& g, QByteArray&) { g.LoadFromBinFile(file("g.bin")); }},
        {"Workbook", [=](TExStringGrid& g, QByteArray&) { g.SaveToXLS(file("g.xlsx"), true); },
         [=](TExStringGrid& g, QByteArray&) { g.LoadFromXLS(file("g.xlsx")); }},
    };
}

// Records [name k | id k | qty k] under a header row, k = 0..5.
std::unique_ptr<TExStringGrid> recordGrid(int records = 6)
{
    auto g = std::make_unique<TExStringGrid>();
    g->Loaded();
    g->SetFixedCols(0);
    g->SetFixedRows(1);
    g->SetColCount(3);
    g->SetRowCount(records + 1);
    g->SetCells(0, 0, "name");
    g->SetCells(1, 0, "id");
    g->SetCells(2, 0, "qty");
    for (int k = 0; k < records; ++k) {
        g->SetCells(0, k + 1, QStringLiteral("name%1").arg(k));
        g->SetCells(1, k + 1, QStringLiteral("id%1").arg(k));
        g->SetCells(2, k + 1, QStringLiteral("qty%1").arg(k));
    }
    return g;
}

// Every row of every real column, hidden ones marked "~".
std::string records(TExStringGrid& g)
{
    QStringList rows;
    for (int r = g.FixedRows(); r < g.RowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < g.TotalColCount(); ++c)
            row << (g.IsHiddenColumn(c) ? u'~' + g.Cells(c, r) : g.Cells(c, r));
        rows << u'[' + row.join(u'|') + u']';
    }
    return rows.join(QString()).toStdString();
}

// A grid without fixed cells holding text(column, row) in every cell.
std::unique_ptr<TExStringGrid> bareGrid(int cols, int rows, const std::function<QString(int, int)>& text)
{
    auto g = std::make_unique<TExStringGrid>();
    g->Loaded();
    g->SetFixedCols(0);
    g->SetFixedRows(0);
    g->SetColCount(cols);
    g->SetRowCount(rows);
    for (int r = 0; r < rows; ++r)
        for (int col = 0; col < cols; ++col)
            g->SetCells(col, r, text(col, r));
    return g;
}

// A node contracted over records 1..3 and the id column hidden: the save
// writes every record, and the load into the grid itself gives each record
// its own hidden text, colour and check box back.
TEST(WholeLoads, ContractedNodeAndHiddenColumnIntoItself)
{
    for (const WholeFormat& format : wholeFormats())
        for (const bool saveHidden : {false, true}) {
            auto g = recordGrid();
            g->SetSaveHiddenCells(saveHidden);
            g->SetColors(2, 5, clRed);
            g->AddCheckBox(2, 6, true, false);
            const std::string want = records(*g);
            g->HideColumn(1);
            const std::string wantHidden = records(*g);
            g->AddNode(2, 3);
            g->ContractNode(2);
            QByteArray stream;
            format.save(*g, stream);
            format.load(*g, stream);
            g->ExpandAll();
            const std::string at = std::string(format.name) + (saveHidden ? " with the hidden cells" : "");
            EXPECT_EQ(records(*g), wantHidden) << at;
            EXPECT_EQ(g->RowCount(), 7) << at;
            EXPECT_EQ(g->Colors(2, 5), clRed) << at;
            EXPECT_NE(g->Colors(2, 3), clRed) << at;
            EXPECT_TRUE(g->HasCheckBox(2, 6)) << at;
            EXPECT_FALSE(g->HasCheckBox(2, 4)) << at;
            g->UnHideColumn(1);
            EXPECT_EQ(records(*g), want) << at;
        }
}

// A nested pair of contracted nodes, loaded into the grid itself: the rows
// come back in their order, whatever the format does with the nodes.
TEST(WholeLoads, NestedContractedNodesIntoItself)
{
    for (const WholeFormat& format : wholeFormats()) {
        auto g = recordGrid();
        const std::string want = records(*g);
        g->AddNode(1, 5);
        g->AddNode(2, 2);
        g->ContractNode(2);
        g->ContractNode(1);
        QByteArray stream;
        format.save(*g, stream);
        format.load(*g, stream);
        g->ExpandAll();
        EXPECT_EQ(records(*g), want) << format.name;
    }
}

// A 3 x 3 file loaded over a grid with a merged range: the range is split
// where the file writes, and the next save writes the file's cells.
TEST(WholeLoads, FileOverAMergedRange)
{
    for (const WholeFormat& format : wholeFormats()) {
        TExStringGrid source;
        source.Loaded();
        source.SetFixedCols(0);
        source.SetFixedRows(0);
        source.SetColCount(3);
        source.SetRowCount(3);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                source.SetCells(c, r, QStringLiteral("v%1%2").arg(c).arg(r));
        QByteArray stream;
        format.save(source, stream);
        const std::string want = records(source);

        TExStringGrid target;
        target.Loaded();
        target.SetFixedCols(0);
        target.SetFixedRows(0);
        target.SetColCount(3);
        target.SetRowCount(3);
        target.MergeCells(1, 1, 2, 2);
        QByteArray copy = stream;
        format.load(target, copy);
        EXPECT_EQ(records(target), want) << format.name;
        EXPECT_FALSE(target.IsMergedCell(2, 2)) << format.name;
        QByteArray again;
        format.save(target, again);
        TExStringGrid reread;
        reread.Loaded();
        reread.SetFixedCols(0);
        reread.SetFixedRows(0);
        reread.SetColCount(1);
        reread.SetRowCount(1);
        format.load(reread, again);
        EXPECT_EQ(records(reread), want) << format.name;
    }
}

// A 3-row file loaded into rows a..f that hold a contracted node or a hidden
// row: the file's rows alone, every loader alike, and no node mark left.
TEST(WholeLoads, FileIntoRowsWithAContractedNodeOrAHiddenRow)
{
    for (const WholeFormat& format : wholeFormats())
        for (const bool node : {true, false}) {
            QByteArray stream;
            format.save(*bareGrid(1, 3, [](int, int r) { return QStringLiteral("n%1").arg(r); }), stream);
            auto shaped = bareGrid(1, 6, [](int, int r) { return QString(QChar(u'a' + r)); });
            TExStringGrid& target = *shaped;
            if (node) {
                target.AddNode(1, 3);
                target.ContractNode(1);
            } else {
                target.HideRow(2);
            }
            format.load(target, stream);
            target.ExpandAll();
            target.UnHideRowsAll();
            const std::string at = std::string(format.name) + (node ? " over a node" : " over a hidden row");
            EXPECT_EQ(records(target), "[n0][n1][n2]") << at;
            EXPECT_FALSE(target.IsNode(1)) << at;
        }
}

// [a|4] [b|5] [c|6] over one footer row [Total|15] or two ([Total|15]
// [Mean|5]); another grid's x,1 / y,2 loaded whole, with the fixed cells
// saved or left out, in every kind: the records are the file's, the footer
// rows keep their texts and stay last, also for the grid's own file loaded
// back under a filter (which, saved with the fixed cells, holds the footer
// rows itself: they come back once).
TEST(WholeLoads, FooterRowsKeepTheirTextsAndPlaces)
{
    const char* footers[][2] = {{"Total", "15"}, {"Mean", "5"}};
    const auto footerGrid = [&footers](int Footers, bool SaveFixed) {
        auto g = bareGrid(2, 3 + Footers, [&footers](int c, int r) {
            const char* rows[][2] = {{"a", "4"}, {"b", "5"}, {"c", "6"}};
            return QString::fromLatin1(r < 3 ? rows[r][c] : footers[r - 3][c]);
        });
        g->SetFixedFooters(Footers);
        g->SetSaveFixedCells(SaveFixed);
        return g;
    };
    for (const WholeFormat& format : wholeFormats())
        for (const int count : {1, 2})
            for (const bool saveFixed : {false, true}) {
                const std::string at = std::string(format.name) + ", footer rows: " + std::to_string(count)
                                       + (saveFixed ? ", fixed cells saved" : "");
                std::string footerRows;
                for (int f = 0; f < count; ++f)
                    footerRows += std::string("[") + footers[f][0] + "|" + footers[f][1] + "]";
                QByteArray stream;
                auto other = bareGrid(2, 2, [](int c, int r) { return QString::fromLatin1(c ? (r ? "2" : "1") : (r ? "y" : "x")); });
                other->SetSaveFixedCells(saveFixed);
                format.save(*other, stream);
                auto target = footerGrid(count, saveFixed);
                format.load(*target, stream);
                EXPECT_EQ(records(*target), "[x|1][y|2]" + footerRows) << at;
                EXPECT_EQ(target->FixedFooters(), count) << at;
                // the grid's own file, loaded back while a filter hides a record
                QByteArray own;
                auto self = footerGrid(count, saveFixed);
                format.save(*self, own);
                self->Filter()->ColumnFilter(0)->SetCondition(QStringLiteral("!b"));
                self->SetFilterActive(true);
                format.load(*self, own);
                self->SetFilterActive(false);
                EXPECT_EQ(records(*self), "[a|4][b|5][c|6]" + footerRows) << at << ", its own file under a filter";
            }
}

// The grid's own file, saved with its fixed cells and a footer row the grid
// calculates, loaded back after a record changed: the file's footer row is
// known by the cells the grid does not calculate, so the total the file holds
// never comes back as a record; the footer follows the records read.
TEST(WholeLoads, AnOwnFileLoadedAfterAnEditKnowsItsCalculatedFooter)
{
    const struct {
        const char* edit;
        std::function<void(TExStringGrid&)> act;
    } edits[] = {
        {"a record's qty changed", [](TExStringGrid& g) { g.SetCells(1, 2, "7"); }},
        {"a record added", [](TExStringGrid& g) {
             g.InsertRows(2, 1);
             g.SetCells(0, 2, "d");
             g.SetCells(1, 2, "9");
         }},
        {"nothing changed", [](TExStringGrid&) {}},
    };
    for (const WholeFormat& format : wholeFormats())
        for (const auto& e : edits) {
            const std::string at = std::string(format.name) + ", " + e.edit;
            auto g = bareGrid(2, 4, [](int c, int r) {
                const char* rows[][2] = {{"a", "4"}, {"b", "5"}, {"c", "6"}, {"Total", ""}};
                return QString::fromLatin1(rows[r][c]);
            });
            g->SetFixedFooters(1);
            g->FloatingFooter()->SetVisible(true);
            g->FloatingFooter()->SetColumnCalc(1, acSUM);
            g->CalcFooter(-1);
            const std::string saved = records(*g);
            ASSERT_EQ(saved.substr(0, 24), "[a|4][b|5][c|6][Total|15") << at;
            QByteArray own;
            format.save(*g, own);
            e.act(*g);
            g->CalcFooter(-1);
            format.load(*g, own);
            EXPECT_EQ(records(*g), saved) << at;
            EXPECT_EQ(g->FixedFooters(), 1) << at;
        }
}

// The grid's own kinds of file: they say which of their rows were footer
// rows. A workbook cannot say it yet: loaded back, it finds its footer rows
// by their texts alone (FooterRowsKeepTheirTextsAndPlaces), as a delimited
// file does.
std::vector<WholeFormat> footerSavingFormats()
{
    std::vector<WholeFormat> own;
    for (WholeFormat& f : wholeFormats())
        if (std::string(f.name) != "Csv" && std::string(f.name) != "Workbook")
            own.push_back(std::move(f));
    const auto file = [](const char* name) { return TestFilePath(QString::fromLatin1(name)); };
    own.push_back({"TextFileUnicode", [=](TExStringGrid& g, QByteArray&) { g.SaveToFile(file("g.txt"), true); },
                   [=](TExStringGrid& g, QByteArray&) { g.LoadFromFile(file("g.txt")); }});
    own.push_back({"BinStream",
                   [](TExStringGrid& g, QByteArray& s) {
                       QBuffer b(&s);
                       b.open(QIODevice::WriteOnly);
                       g.SaveToBinStream(b);
                   },
                   [](TExStringGrid& g, QByteArray& s) {
                       QBuffer b(&s);
                       b.open(QIODevice::ReadOnly);
                       g.LoadFromBinStream(b);
                   }});
    return own;
}

// [a|4] [b|5] [c|6] over its footer rows, saved with its fixed cells in each
// of the grid's own kinds and loaded back twice: the footer rows the file
// holds take the footer's place (with the texts the file gave them), never a
// record's, whatever happened to their texts in between: a footer text
// changed after the save, a footer text of two lines (kept whole or cut at
// its line break as the grid loads every text), a footer row of texts above
// the footer row the grid calculates (which the file leaves out). Each load
// gives the same grid: no record is added.
TEST(WholeLoads, AnOwnFileGivesItsFooterRowsBackAsFooterRows)
{
    const struct {
        const char* name;
        int footers;
        bool calculated;
        bool multiline;
        const char* footer;
        std::function<void(TExStringGrid&)> between;
        const char* want;
    } cases[] = {
        {"the footer text changed", 1, false, false, "Total", [](TExStringGrid& g) { g.SetCells(0, 3, "Sum"); },
         "[a|4][b|5][c|6][Total|15]"},
        {"two footer rows, both changed", 2, false, false, "Total",
         [](TExStringGrid& g) {
             g.SetCells(0, 3, "Sum");
             g.SetCells(1, 4, "");
         },
         "[a|4][b|5][c|6][Total|15][Mean|5]"},
        {"a footer text of two lines, multi-line cells", 1, false, true, "Total\r\nkg", [](TExStringGrid&) {},
         "[a|4][b|5][c|6][Total\r\nkg|15]"},
        // cut at its line break by the kinds that cut every text there
        {"a footer text of two lines", 1, false, false, "Total\r\nkg", [](TExStringGrid&) {}, nullptr},
        {"a footer row of texts above the calculated one", 2, true, false, "Total", [](TExStringGrid&) {},
         "[a|4][b|5][c|6][Total|15][Sum|15.00]"},
        {"a footer row of texts changed above the calculated one", 2, true, false, "Total",
         [](TExStringGrid& g) { g.SetCells(0, 3, "Net"); }, "[a|4][b|5][c|6][Total|15][Sum|15.00]"},
    };
    for (const WholeFormat& format : footerSavingFormats())
        for (const auto& c : cases) {
            const std::string at = std::string(format.name) + ", " + c.name;
            const char* rows[][2] = {{"a", "4"}, {"b", "5"}, {"c", "6"}, {c.footer, "15"}, {c.calculated ? "Sum" : "Mean", "5"}};
            auto g = bareGrid(2, 3 + c.footers, [&rows](int col, int r) { return QString::fromUtf8(rows[r][col]); });
            g->SetMultilinecells(c.multiline);
            if (c.calculated) {
                g->FloatingFooter()->SetVisible(true);
                g->FloatingFooter()->SetColumnCalc(1, acSUM);
            }
            g->SetFixedFooters(c.footers);
            if (c.calculated)
                g->CalcFooter(-1);
            ASSERT_EQ(g->FixedFooters(), c.footers) << at;
            if (c.calculated)
                ASSERT_EQ(records(*g), c.want) << at;
            QByteArray own;
            format.save(*g, own);
            c.between(*g);
            for (int round = 1; round <= 2; ++round) {
                QByteArray copy = own;
                format.load(*g, copy);
                if (c.want)
                    EXPECT_EQ(records(*g), c.want) << at << ", load " << round;
                else
                    EXPECT_EQ(records(*g).substr(0, 21), "[a|4][b|5][c|6][Total") << at << ", load " << round;
                EXPECT_EQ(g->RowCount(), 3 + c.footers) << at << ", load " << round;
                EXPECT_EQ(g->FixedFooters(), c.footers) << at << ", load " << round;
                if (round == 1) {
                    own.clear();
                    format.save(*g, own);
                }
            }
            // into a new grid of one cell: the file's footer rows become its footer rows
            if (c.calculated)
                continue;
            auto fresh = bareGrid(1, 1, [](int, int) { return QString(); });
            fresh->SetMultilinecells(c.multiline);
            QByteArray copy = own;
            format.load(*fresh, copy);
            EXPECT_EQ(records(*fresh), records(*g)) << at << ", into a new grid";
            EXPECT_EQ(fresh->FixedFooters(), c.footers) << at << ", into a new grid";
        }
}

// Another grid's file (no footer rows) whose last record reads as this
// grid's footer row, loaded into the grid over [Total|15], in each of the
// grid's own kinds: the file says it holds no footer rows, so both of its
// records come back and the footer stays.
TEST(WholeLoads, ARecordLikeTheFooterStaysARecord)
{
    for (const WholeFormat& format : footerSavingFormats()) {
        QByteArray file;
        auto other = bareGrid(2, 2, [](int c, int r) { return QString::fromLatin1(r ? (c ? "15" : "Total") : (c ? "1" : "x")); });
        format.save(*other, file);
        auto g = bareGrid(2, 4, [](int c, int r) {
            const char* rows[][2] = {{"a", "4"}, {"b", "5"}, {"c", "6"}, {"Total", "15"}};
            return QString::fromLatin1(rows[r][c]);
        });
        g->SetFixedFooters(1);
        format.load(*g, file);
        EXPECT_EQ(records(*g), "[x|1][Total|15][Total|15]") << format.name;
        EXPECT_EQ(g->FixedFooters(), 1) << format.name;
    }
}

// A fixed-width file of two lines over [a|1] .. [e|5]: the lines lay over
// the first two records and the others stay, whichever records were hidden
// by hand or by a filter before: hidden ones come back shown, none is lost.
TEST(WholeLoads, AFixedWidthFileKeepsTheRecordsItDoesNotReach)
{
    const struct {
        const char* name;
        std::function<void(TExStringGrid&)> hide;
    } states[] = {
        {"nothing hidden", [](TExStringGrid&) {}},
        {"a record hidden", [](TExStringGrid& g) { g.HideRow(1); }},
        {"the last records hidden", [](TExStringGrid& g) { g.HideRows(3, 4); }},
        {"every record hidden", [](TExStringGrid& g) { g.HideRows(0, 4); }},
        {"a filter that hides a record", [](TExStringGrid& g) {
             g.Filter()->ColumnFilter(0)->SetCondition(QStringLiteral("!c"));
             g.SetFilterActive(true);
         }},
    };
    testsupport::WriteFileBytes(TestFilePath("two.fix"), "x 1\r\ny 2\r\n");
    for (const auto& state : states) {
        auto g = bareGrid(2, 5, [](int c, int r) { return c ? QString::number(r + 1) : QString(QChar(u'a' + r)); });
        state.hide(*g);
        TIntList starts(0, 0);
        for (int at : {1, 3, 5})
            starts.Add(at);
        g->LoadFromFixed(TestFilePath("two.fix"), starts, true, -1);
        EXPECT_EQ(g->NumHiddenRows(), 0) << state.name;
        EXPECT_EQ(records(*g), "[x|1][y|2][c|3][d|4][e|5]") << state.name;
    }
}

// Texts s<column>.<row> in 3 columns and 8 rows, a range merged over the
// first two columns of rows 5 and 6, a node contracted over rows 2..4, row 1
// and column 2 hidden by the user.
std::unique_ptr<TExStringGrid> shapedGrid()
{
    auto g = bareGrid(3, 8, [](int col, int r) { return QStringLiteral("s%1.%2").arg(col).arg(r); });
    g->MergeCells(0, 5, 2, 2);
    g->AddNode(2, 3);
    g->ContractNode(2);
    g->HideRow(1);
    g->HideColumn(2);
    return g;
}

// The shaped grid after a whole-grid load: the file's rows alone, the hidden
// column's texts on the rows that stay, no node, hidden row or merge left.
void expectOnlyTheFile(TExStringGrid& g, const char* rows, const char* file)
{
    EXPECT_EQ(records(g), rows) << file;
    EXPECT_FALSE(g.HasNodeRows()) << file;
    EXPECT_EQ(g.NumHiddenRows(), 0) << file;
    EXPECT_FALSE(g.IsMergedCell(0, 0) || g.IsMergedCell(1, 1)) << file;
}

// Files written by other programs (a spreadsheet's CSV with its mark and
// semicolons, a script's XML of attributes or of named fields, an editor's
// UTF-16 CSV) loaded into a grid holding a contracted node, a merged range,
// a hidden row and a hidden column: the file's rows alone, the hidden
// column's texts on the rows that stay.
TEST(WholeLoads, OtherProgramsFilesIntoAShapedGrid)
{
    const struct {
        const char* file;
        QByteArray bytes;
        const char* rows;
    } cases[] = {
        {"sheet.csv", "\xEF\xBB\xBFname;qty\r\n\"a;b\";2\r\n", "[name|qty|~s2.0][a;b|2|~s2.2]"},
        {"editor.csv", QByteArray("\xFF\xFE" "a\0,\0b\0\r\0\n\0", 12), "[a|b|~s2.0]"},
        {"attributes.xml", "<list><row a=\"1\" b=\"2\"/><row a=\"3\" b=\"4\"/></list>", "[1|2|~s2.0][3|4|~s2.2]"},
        {"named.xml", "<list><item><n>x</n><q>1</q></item><item><q>2</q></item></list>", "[x|1|~s2.0][s0.2|2|~s2.2]"},
    };
    for (const auto& c : cases) {
        auto g = shapedGrid();
        const QString path = testsupport::WriteTestFile(QString::fromLatin1(c.file), c.bytes);
        if (QByteArray(c.file).endsWith(".csv"))
            g->LoadFromCSV(path, 0);
        else
            g->LoadFromXML(path, false, false);
        expectOnlyTheFile(*g, c.rows, c.file);
    }
}

// Workbooks written by spreadsheet programs (LibreOffice's .xlsx, an Excel
// 97 .xls) load into the shaped grid as into a new one: the same rows in the
// shown columns, the hidden column's texts on the rows that stay, and no
// node, hidden row or merge left.
TEST(WholeLoads, SpreadsheetWorkbooksIntoAShapedGridAsIntoANewOne)
{
    for (const char* name : {"LibreOfficeBook.xlsx", "Biff8Book.xls"}) {
        const QString path = QStringLiteral(CONFIGURATOR_FIXTURES "/office/") + QLatin1String(name);
        TExStringGrid fresh;
        fresh.Loaded();
        fresh.SetFixedCols(0);
        fresh.SetFixedRows(0);
        fresh.LoadFromXLS(path);
        auto g = shapedGrid();
        g->LoadFromXLS(path);
        ASSERT_EQ(g->RowCount(), fresh.RowCount()) << name;
        ASSERT_EQ(g->ColCount(), fresh.ColCount()) << name;
        for (int r = 0; r < fresh.RowCount(); ++r) {
            for (int c = 0; c < fresh.ColCount(); ++c)
                EXPECT_EQ(g->Cells(g->DisplayToRealCol(c), r).toStdString(), fresh.Cells(c, r).toStdString())
                    << name << " " << c << "," << r;
            // the rows of the shaped grid once its node is open and its hidden row gone
            const int before = r < 1 ? r : r + 1;
            const QString kept = before < 8 ? QStringLiteral("s2.%1").arg(before) : QString();
            EXPECT_EQ(g->Cells(2, r).toStdString(), kept.toStdString()) << name << " row " << r;
        }
        EXPECT_FALSE(g->HasNodeRows()) << name;
        EXPECT_EQ(g->NumHiddenRows(), 0) << name;
        for (int r = 0; r < g->RowCount(); ++r)
            EXPECT_FALSE(g->IsMergedCell(0, r) || g->IsMergedCell(1, r)) << name << " row " << r;
    }
}

// Appending keeps the bytes already in the file and writes the new rows in
// its encoding, or refuses naming the file when they cannot be written in it.
// The UTF-16 little-endian units of an ASCII text.
QByteArray gridTextUtf16(const QByteArray& ascii)
{
    QByteArray out;
    for (char ch : ascii)
        out.append(ch).append('\0');
    return out;
}

TEST(WholeLoads, AppendsKeepTheFilesBytes)
{
    const QString wide = QString::fromUtf8("温度");
    const struct {
        const char* name;
        QByteArray existing;
        bool unicode;
        QString row;
        QByteArray added; // the new row's first field in the file's encoding
    } cases[] = {
        {"Utf8WithMark", "\xEF\xBB\xBF\xE6\xB8\xA9\xE5\xBA\xA6,x\r\n", false, wide, "\xE6\xB8\xA9\xE5\xBA\xA6"},
        {"Utf8WithMarkAsked", "\xEF\xBB\xBF\xE6\xB8\xA9\xE5\xBA\xA6,x\r\n", true, wide, "\xE6\xB8\xA9\xE5\xBA\xA6"},
        {"Utf8WithoutMark", "caf\xC3\xA9,x\r\n", true, QString::fromUtf8("café"), "caf\xC3\xA9"},
        {"Utf8WithoutMarkAnsiAsked", "caf\xC3\xA9,x", false, QString::fromUtf8("café"), "caf\xC3\xA9"},
        {"Ansi", "caf\xE9,x\r\n", true, QString::fromUtf8("café"), "caf\xE9"},
        {"AnsiAsked", "caf\xE9,x\r\n", false, QString::fromUtf8("café"), "caf\xE9"},
        {"Utf16", QByteArray("\xFF\xFE\x29\x6E\xA6\x5E,\0x\0\r\0\n\0", 14), false, wide, QByteArray("\x29\x6E\xA6\x5E", 4)},
        {"Utf16UnicodeAsked", QByteArray("\xFF\xFE\x29\x6E\xA6\x5E,\0x\0\r\0\n\0", 14), true, wide, QByteArray("\x29\x6E\xA6\x5E", 4)},
        {"Utf16BigEndian", QByteArray("\xFE\xFF\x6E\x29\x5E\xA6\0,\0x\0\r\0\n", 14), true, wide, QByteArray("\x6E\x29\x5E\xA6", 4)},
        {"Utf16BigEndianAnsiAsked", QByteArray("\xFE\xFF\x6E\x29\x5E\xA6\0,\0x", 10), false, wide, QByteArray("\x6E\x29\x5E\xA6", 4)},
        {"AsciiAnsiAsked", "abc,x\r\n", false, "abc", "abc"},
        {"AsciiUnicodeAsked", "abc,x\r\n", true, wide, "\xE6\xB8\xA9\xE5\xBA\xA6"},
    };
    using Append = std::function<void(TExStringGrid&, const QString&, bool)>;
    const std::pair<const char*, Append> appends[] = {
        {"AppendToCSV", [](TExStringGrid& g, const QString& f, bool u) { g.AppendToCSV(f, u); }},
        {"AppendToASCII", [](TExStringGrid& g, const QString& f, bool u) { g.AppendToASCII(f, u); }},
        {"AppendToHTML", [](TExStringGrid& g, const QString& f, bool u) { g.AppendToHTML(f, false, u); }},
    };
    for (const auto& [appendName, append] : appends)
        for (const auto& c : cases) {
            TExStringGrid g;
            g.Loaded();
            g.SetFixedCols(0);
            g.SetFixedRows(0);
            g.SetColCount(2);
            g.SetRowCount(1);
            g.SetCells(0, 0, c.row);
            g.SetCells(1, 0, "y");
            const QString path = testsupport::WriteTestFile(QStringLiteral("append.txt"), c.existing);
            const std::string at = std::string(appendName) + " " + c.name;
            append(g, path, c.unicode);
            const QByteArray bytes = testsupport::ReadFileBytes(path);
            // A file of ASCII alone given rows past ASCII by a Unicode
            // append is read by its mark afterwards: it gets the mark of
            // the append's Unicode form (UTF-8 for CSV, UTF-16 for the
            // others), its text unchanged.
            const bool csv = QByteArray(appendName) == "AppendToCSV";
            const bool marked = QByteArray(c.name) == "AsciiUnicodeAsked";
            const QByteArray existing = !marked ? c.existing
                                        : csv   ? "\xEF\xBB\xBF" + c.existing
                                                : QByteArray("\xFF\xFE") + gridTextUtf16(c.existing);
            const QByteArray wanted = marked && !csv ? QByteArray("\x29\x6E\xA6\x5E", 4) : c.added;
            EXPECT_TRUE(bytes.startsWith(existing)) << at;
            // HTML without Unicode writes characters past ASCII as references
            const bool html = QByteArray(appendName) == "AppendToHTML";
            const QByteArray added = bytes.mid(existing.size());
            EXPECT_TRUE(html || !added.contains("?")) << at;
            EXPECT_TRUE((html && !c.unicode) || added.contains(wanted)) << at << "\n" << bytes.toHex(' ').toStdString();
        }
    // new rows the file's code page cannot hold are refused, the file kept
    for (const auto& [appendName, append] : appends) {
        if (QByteArray(appendName) == "AppendToHTML")
            continue;
        TExStringGrid g;
        g.Loaded();
        g.SetCells(1, 1, wide);
        const QByteArray ansi("caf\xE9,x\r\n");
        const QString path = testsupport::WriteTestFile(QStringLiteral("ansi.csv"), ansi);
        try {
            append(g, path, true);
            ADD_FAILURE() << appendName << " wrote rows its file cannot hold";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(path)) << e.Message().toStdString();
        }
        EXPECT_EQ(testsupport::ReadFileBytes(path), ansi) << appendName;
    }
}

// Fields saved with the caller's names come back in their own columns, after
// an empty cell or a merge, with and without LoadFieldDescr.
TEST(WholeLoads, XmlCallersFieldNamesKeepTheirColumns)
{
    for (const bool fieldDescr : {false, true}) {
        TExStringGrid g;
        g.Loaded();
        g.SetFixedCols(0);
        g.SetFixedRows(1);
        g.SetColCount(3);
        g.SetRowCount(3);
        g.SetCells(0, 1, "pump");
        g.SetCells(2, 1, "kg");
        g.SetCells(0, 2, "valve");
        g.SetCells(1, 2, "3");
        const QStringList names{"name", "qty", "unit"};
        const QString path = TestFilePath("names.xml");
        // the names are the titles: the file holds the records alone
        g.SetSaveFixedCells(!fieldDescr);
        g.SaveToXML(path, "list", "row", &names, false);
        TExStringGrid back;
        back.Loaded();
        back.SetFixedCols(0);
        back.SetFixedRows(1);
        back.LoadFromXML(path, false, fieldDescr);
        EXPECT_EQ(records(back), "[pump||kg][valve|3|]") << fieldDescr;
        const QStringList titles{back.Cells(0, 0), back.Cells(1, 0), back.Cells(2, 0)};
        EXPECT_EQ(titles, fieldDescr ? names : QStringList({"", "", ""}));
    }
    TExStringGrid g;
    g.Loaded();
    g.SetFixedCols(0);
    g.SetFixedRows(0);
    g.SetColCount(4);
    g.SetRowCount(1);
    for (int c = 0; c < 4; ++c)
        g.SetCells(c, 0, QStringLiteral("%1%2").arg(QChar(u'a' + c)).arg(1));
    g.MergeCells(1, 0, 2, 1);
    const QStringList names{"w", "x", "y", "z"};
    const QString path = TestFilePath("merge.xml");
    g.SaveToXML(path, "list", "row", &names, false);
    TExStringGrid back;
    back.Loaded();
    back.SetFixedCols(0);
    back.SetFixedRows(0);
    back.LoadFromXML(path, false, false);
    EXPECT_EQ(records(back), "[a1|b1||d1]");
}

// XML whose bytes are not in its encoding is refused with the file's name
// and line, never read with U+FFFD; an encoding not read here is named.
TEST(WholeLoads, XmlInAnotherEncodingIsRefused)
{
    const struct {
        const char* name;
        QByteArray xml;
        int line;
        const char* says;
    } cases[] = {
        {"Latin1WithoutDeclaration", "<list>\n<row><FIELD0>St\xFC" "ck</FIELD0></row>\n</list>", 2, "UTF-8"},
        {"Windows1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<list><row><FIELD0>\x80</FIELD0></row></list>", 1,
         "windows-1252"},
        {"Utf8Declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<list>\n\n<row><FIELD0>\xE9</FIELD0></row></list>", 4,
         "UTF-8"},
    };
    for (const auto& c : cases) {
        TExStringGrid g;
        g.Loaded();
        g.SetCells(1, 1, "kept");
        const QString path = testsupport::WriteTestFile(QStringLiteral("enc.xml"), c.xml);
        try {
            g.LoadFromXML(path, false, false);
            ADD_FAILURE() << c.name << " loaded: " << g.Cells(0, 1).toStdString();
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(path)) << c.name << " " << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QStringLiteral("line %1").arg(c.line))) << c.name << " " << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.says))) << c.name << " " << e.Message().toStdString();
        }
        EXPECT_EQ(g.Cells(1, 1), "kept") << c.name;
    }
    // the declared Latin-1 is read as it is
    const QString path = testsupport::WriteTestFile(
        QStringLiteral("latin1.xml"), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n<list><row><FIELD0>St\xFC" "ck</FIELD0></row></list>");
    TExStringGrid g;
    g.Loaded();
    g.SetFixedRows(0);
    g.SetFixedCols(0);
    g.LoadFromXML(path, false, false);
    EXPECT_EQ(g.Cells(0, 0), QString::fromUtf8("Stück"));
}

// Shows the grid as a drop target for files and drops the file on it, the
// events delivered by the event loop as a window system delivers them.
void dropFile(TExStringGrid& g, const QString& path)
{
    g.DragDropSettings()->SetOleDropTarget(true);
    g.DragDropSettings()->SetOleAcceptFiles(true);
    g.setGeometry(0, 0, 300, 200);
    g.show();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at(60, 40);
    const Qt::DropActions actions = Qt::CopyAction;
    QApplication::postEvent(g.viewport(), new QDragEnterEvent(at, actions, &data, Qt::LeftButton, Qt::NoModifier));
    QApplication::postEvent(g.viewport(), new QDragMoveEvent(at, actions, &data, Qt::LeftButton, Qt::NoModifier));
    QApplication::postEvent(g.viewport(), new QDropEvent(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier));
    QApplication::processEvents();
}

// A file its loader refuses, dropped on a shown grid and delivered by the
// event loop: the loader's message is shown, the program runs on and the
// grid keeps its cells. A file of no byte at all loads nothing, silently.
TEST(WholeLoads, ARefusedDropIsShownAndChangesNothing)
{
    const struct {
        const char* file;
        QByteArray bytes;
        const char* says; // none: no message
    } cases[] = {
        {"bom.csv", "\xEF\xBB\xBF", "File is empty"},
        {"broken.xlsx", "PK\x03\x04 not a workbook", ""},
        {"broken.xls", "\xD0\xCF\x11\xE0 not a compound file", ""},
        // a workbook with macros is refused as clearly as any other, naming it
        {"broken.xlsm", "PK\x03\x04 not a workbook", "broken.xlsm"},
        {"empty.csv", "", nullptr},
    };
    for (const auto& c : cases) {
        auto g = recordGrid();
        // a grid the user may write: a file it refuses is refused before any question
        g->SetOptions(g->Options() | goEditing);
        const std::string before = records(*g);
        const QString path = testsupport::WriteTestFile(QString::fromLatin1(c.file), c.bytes);
        platform::ModalSeams seams;
        if (c.says)
            seams.AnswerMessage(mrOk);
        dropFile(*g, path);
        EXPECT_EQ(records(*g), before) << c.file;
        if (!c.says) {
            EXPECT_TRUE(seams.Shown().empty()) << c.file;
            continue;
        }
        ASSERT_EQ(seams.Shown().size(), 1u) << c.file;
        EXPECT_EQ(seams.Shown()[0].type, mtError) << c.file;
        EXPECT_TRUE(seams.Shown()[0].text.contains(QLatin1String(c.says))) << seams.Shown()[0].text.toStdString();
    }
}

// A spreadsheet's CSV and a workbook dropped on a shown grid holding a
// contracted node, a merged range, a hidden row and a hidden column load as
// the loaders load them there, once the user agreed to replace the records:
// the file's rows alone, no other message.
TEST(WholeLoads, AFileDroppedOnAShapedGridLoadsItsRowsAlone)
{
    bareGrid(2, 2, [](int col, int r) { return QStringLiteral("w%1").arg(2 * r + col); })
        ->SaveToXLS(TestFilePath("dropped.xlsx"), true);
    const struct {
        QString path;
        const char* rows;
    } cases[] = {
        {testsupport::WriteTestFile("dropped.csv", "\xEF\xBB\xBFname;qty\r\n\"a;b\";2\r\n"), "[name|qty|~s2.0][a;b|2|~s2.2]"},
        {TestFilePath("dropped.xlsx"), "[w0|w1|~s2.0][w2|w3|~s2.2]"},
    };
    for (const auto& c : cases) {
        auto g = shapedGrid();
        g->SetOptions(g->Options() | goEditing);
        platform::ModalSeams seams;
        seams.AnswerMessage(mrYes);
        dropFile(*g, c.path);
        const std::string file = c.path.toStdString();
        ASSERT_EQ(seams.Shown().size(), 1u) << file;
        EXPECT_EQ(seams.Shown()[0].type, mtConfirmation) << file << " " << seams.Shown()[0].text.toStdString();
        expectOnlyTheFile(*g, c.rows, file.c_str());
    }
}

// A CSV file and a workbook dropped on a shown grid of records [name k|id
// k|qty k], the grid in each state a user meets: the file replaces the
// records only where the user may write every record's cell (a ReadOnly
// cell, a column the edit check refuses, editing off or a hidden record's
// ReadOnly cell refuse it whole, named, before any question), and only once
// the user agreed to lose the records (No, the default, keeps them; a grid
// of empty records asks nothing). A refused or declined drop keeps the grid
// and its history.
TEST(WholeLoads, ADroppedFileAsksAndReplacesOnlyWhatTheUserMayWrite)
{
    bareGrid(2, 2, [](int col, int r) { return QStringLiteral("w%1").arg(2 * r + col); })
        ->SaveToXLS(TestFilePath("asked.xlsx"), true);
    const QString files[] = {testsupport::WriteTestFile("asked.csv", "w0;w1\r\nw2;w3\r\n"), TestFilePath("asked.xlsx")};
    const struct {
        const char* state;
        std::function<void(TExStringGrid&)> set;
        TModalResult answer; // mrNone: no question
        const char* refusal; // the refusal shown, or none
        bool loads;
    } cases[] = {
        {"records, Yes", [](TExStringGrid&) {}, mrYes, nullptr, true},
        {"records, No", [](TExStringGrid&) {}, mrNo, nullptr, false},
        {"empty records", [](TExStringGrid& g) { g.ClearNormalCells(); }, mrNone, nullptr, true},
        {"a ReadOnly cell", [](TExStringGrid& g) { g.SetReadOnly(1, 3, true); }, mrNone, "[1, 3]", false},
        {"a column the edit check refuses",
         [](TExStringGrid& g) { g.OnCanEditCell = [](TObject*, int, int ACol, bool& CanEdit) { CanEdit = ACol != 2; }; },
         mrNone, "[2, 1]", false},
        {"editing off", [](TExStringGrid& g) { g.SetOptions(g.Options() & ~TGridOptions(goEditing)); }, mrNone, "[0, 1]",
         false},
        {"a hidden record's ReadOnly cell",
         [](TExStringGrid& g) {
             g.SetReadOnly(0, 5, true);
             g.HideRow(5);
         },
         mrNone, "[0, 5]", false},
    };
    for (const QString& file : files)
        for (const auto& c : cases) {
            const std::string at = QFileInfo(file).fileName().toStdString() + ", " + c.state;
            auto g = recordGrid();
            g->SetOptions(g->Options() | goEditing);
            TExGridUndoRedo history;
            g->SetUndoRedo(&history);
            g->SetCells(0, 1, "edited");
            history.RegisterChange(0, 1, "name0", "edited");
            const std::string before = records(*g);
            c.set(*g);
            platform::ModalSeams seams;
            if (c.answer != mrNone)
                seams.AnswerMessage(c.answer);
            if (c.refusal)
                seams.AnswerMessage(mrOk);
            dropFile(*g, file);
            g->UnHideRowsAll();
            if (c.loads) {
                auto loaded = recordGrid();
                c.set(*loaded);
                if (file.endsWith(QLatin1String(".csv")))
                    loaded->LoadFromCSV(file, -1);
                else
                    loaded->LoadFromXLS(file);
                EXPECT_EQ(records(*g), records(*loaded)) << at;
            } else
                EXPECT_EQ(records(*g), before) << at;
            ASSERT_EQ(seams.Shown().size(), c.answer != mrNone || c.refusal ? 1u : 0u) << at;
            if (c.answer != mrNone) {
                EXPECT_EQ(seams.Shown()[0].type, mtConfirmation) << at;
                EXPECT_EQ(seams.Shown()[0].defaultButton, mbNo) << at;
            }
            if (c.refusal) {
                EXPECT_EQ(seams.Shown()[0].type, mtError) << at;
                EXPECT_TRUE(seams.Shown()[0].text.contains(QLatin1String(c.refusal))) << seams.Shown()[0].text.toStdString();
            }
            if (!c.loads)
                EXPECT_TRUE(history.CanUndo()) << at << ": the history stays";
            g->SetUndoRedo(nullptr);
        }
}

// A layout saved with fewer columns than the grid has, restored: no column
// goes, and every column keeps its texts.
TEST(WholeLoads, LayoutOfFewerColumnsKeepsTheOthers)
{
    TExStringGrid g;
    g.Loaded();
    g.SetFixedCols(0);
    g.SetFixedRows(1);
    g.SetColCount(5);
    g.SetRowCount(2);
    for (int c = 0; c < 5; ++c) {
        g.SetCells(c, 0, QStringLiteral("h%1").arg(c));
        g.SetCells(c, 1, QStringLiteral("d%1").arg(c));
    }
    g.StringToColumnStates("3#64,64,64#2,0,1#1,0,1");
    ASSERT_EQ(g.TotalColCount(), 5);
    QStringList kept;
    for (int c = 0; c < g.TotalColCount(); ++c) {
        EXPECT_EQ(g.Cells(c, 1).mid(1), g.Cells(c, 0).mid(1)) << c;
        kept << g.Cells(c, 0);
    }
    kept.sort();
    EXPECT_EQ(kept, QStringList({"h0", "h1", "h2", "h3", "h4"}));
}

} // namespace

namespace {

// The whole-load kinds with the grid's own binary stream and the
// fixed-width file beside those of wholeFormats.
std::vector<WholeFormat> everyWholeLoad()
{
    std::vector<WholeFormat> kinds = wholeFormats();
    kinds.push_back({"BinStream",
                     [](TExStringGrid& g, QByteArray& s) {
                         QBuffer b(&s);
                         b.open(QIODevice::WriteOnly);
                         g.SaveToBinStream(b);
                     },
                     [](TExStringGrid& g, QByteArray& s) {
                         QBuffer b(&s);
                         b.open(QIODevice::ReadOnly);
                         g.LoadFromBinStream(b);
                     }});
    kinds.push_back({"Fixed",
                     [](TExStringGrid& g, QByteArray&) {
                         TIntList widths(0, 0);
                         widths.Add(6);
                         widths.Add(6);
                         g.SaveToFixed(TestFilePath("g.fix"), widths);
                     },
                     [](TExStringGrid& g, QByteArray&) {
                         TIntList starts(0, 0);
                         for (int at : {1, 7, 13})
                             starts.Add(at);
                         g.LoadFromFixed(TestFilePath("g.fix"), starts, true, -1);
                     }});
    return kinds;
}

// Every row of a grid as "[a|b] ...".
std::string rowTexts(TExStringGrid& g)
{
    std::string rows;
    for (int r = 0; r < g.RowCount(); ++r) {
        rows += r ? " [" : "[";
        for (int c = 0; c < g.ColCount(); ++c)
            rows += (c ? "|" : "") + g.Cells(c, r).toStdString();
        rows += "]";
    }
    return rows;
}

} // namespace

// [id|qty] over [a|4] [b|5] [c|6] (and the footer row [Total|15]), every
// record shown, hidden by hand or filtered out by a filter that matches
// none; another grid's [ID|QTY] over [x|] [|2] loaded whole in every kind,
// with the fixed cells saved or left out. A load keeps what the file leaves
// empty where it keeps it with the records shown (the grid text file and
// stream, the XML document that lists only the cells holding a text), so
// hidden records give the same grid, shown again, as shown ones: never
// their texts lost.
TEST(WholeLoads, EveryRecordHiddenLoadsAsEveryRecordShown)
{
    const std::pair<const char*, std::function<void(TExStringGrid&)>> states[] = {
        {"every record hidden by hand", [](TExStringGrid& g) { g.HideRows(1, 3); }},
        {"every record filtered out",
         [](TExStringGrid& g) {
             g.Filter()->ColumnFilter(1)->SetCondition(QStringLiteral("0"));
             g.SetFilterActive(true);
         }},
    };
    for (const WholeFormat& format : everyWholeLoad())
        for (const int footers : {0, 1})
            for (const bool saveFixed : {true, false}) {
                const std::string at = std::string(format.name) + ", footer rows: " + std::to_string(footers)
                                       + (saveFixed ? ", fixed cells saved" : ", fixed cells left out");
                auto source = bareGrid(2, 3, [](int c, int r) {
                    const char* rows[][2] = {{"ID", "QTY"}, {"x", ""}, {"", "2"}};
                    return QString::fromLatin1(rows[r][c]);
                });
                source->SetFixedRows(1);
                source->SetSaveFixedCells(saveFixed);
                QByteArray file;
                format.save(*source, file);
                const auto target = [&] {
                    auto g = bareGrid(2, 4 + footers, [](int c, int r) {
                        const char* rows[][2] = {{"id", "qty"}, {"a", "4"}, {"b", "5"}, {"c", "6"}, {"Total", "15"}};
                        return QString::fromLatin1(rows[r][c]);
                    });
                    g->SetFixedRows(1);
                    g->SetFixedFooters(footers);
                    g->SetSaveFixedCells(saveFixed);
                    return g;
                };
                auto shown = target();
                format.load(*shown, file);
                const std::string want = rowTexts(*shown);
                // the text file and stream keep the old texts where the
                // file has none (the file's own title lands with the
                // fixed cells saved)
                if (format.name == std::string("TextFile") || format.name == std::string("TextStream")) {
                    EXPECT_EQ(want, std::string(saveFixed ? "[ID|QTY]" : "[id|qty]") + " [x|4] [b|2]"
                                        + (footers ? " [Total|15]" : ""))
                        << at;
                }
                for (const auto& [name, hide] : states) {
                    auto hidden = target();
                    hide(*hidden);
                    format.load(*hidden, file);
                    hidden->UnHideRowsAll();
                    hidden->SetFilterActive(false);
                    EXPECT_EQ(rowTexts(*hidden), want) << at << ", " << name;
                    EXPECT_EQ(hidden->FixedRows(), 1) << at << ", " << name;
                    EXPECT_EQ(hidden->FixedFooters(), footers) << at << ", " << name;
                }
            }
}
