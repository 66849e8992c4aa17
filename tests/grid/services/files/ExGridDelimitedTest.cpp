#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridViewSettings.h"
#include "grid/foundation/objects/ExObjLists.h"
#include "tests/grid/services/ServicesTestGrid.h"
#include "tests/grid/services/files/FilesTestSupport.h"
#include "tests/support/TempExeFolder.h"

#include <QtCore/QBuffer>

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>

#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

using filestest::FileBytes;
using filestest::FileText;

namespace {

using filestest::FillRows;
using filestest::Path;
using servicestest::rowTexts;

} // namespace

TEST(ExGridCSV, FieldsAreQuotedAsTheirTextsNeed)
{
    struct Case {
        QString text;
        const char* field;
        bool java;
    };
    const Case cases[] = {
        {"b;c", "b;c", false},           {"\"d\"", "\"\"\"d\"\"\"", false}, {"", "\"\"", false},
        {"1,5", "\"1,5\"", false},       {"a\r\nb", "\"a\x0b" "b\"", false}, {"", "^", true},
        {"a\r\nb", "a~b", true},          {"x,\"y", "\"x,\"\"y\"", false},
    };
    for (const Case& k : cases) {
        TExStringGrid grid;
        FillRows(grid, {{"a", k.text}});
        grid.SetJavaCSV(k.java);
        grid.SaveToCSV(Path("f.csv"));
        EXPECT_EQ(FileBytes(Path("f.csv")), QByteArray("a,") + k.field + "\r\n") << k.text.toStdString();
    }
    TExStringGrid grid;
    FillRows(grid, {{"a", "b;c", "\"d\"", ""}});
    grid.SaveToCSV(Path("row.csv"));
    EXPECT_EQ(FileText(Path("row.csv")), "a,b;c,\"\"\"d\"\"\",\"\"\r\n");
}

TEST(ExGridCSV, RichTextIsSavedAsItsTextOrWithSaveWithRTFAsRtfWithoutLineBreaks)
{
    const QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                                       "\\b bold \\b0\\cf1 red\\par\r\nnext}");
    TExStringGrid grid;
    FillRows(grid, {{"a", rtf}});
    grid.SaveToCSV(Path("plain.csv"));
    EXPECT_EQ(FileBytes(Path("plain.csv")), QByteArray("a,\"bold red\x0b" "next\"\r\n"));
    grid.SetSaveWithRTF(true);
    grid.SaveToCSV(Path("rtf.csv"));
    QString joined = rtf;
    joined.replace(QLatin1String("\\par\r\n"), QLatin1String("\\par "));
    EXPECT_EQ(FileText(Path("rtf.csv")), "a," + joined + "\r\n");
}

TEST(ExGridCSV, TextsComeBackThroughSaveAndLoad)
{
    for (bool java : {false, true}) {
        TExStringGrid grid;
        // Java CSV does not quote, so a delimiter inside a text cannot travel there.
        FillRows(grid, {{"plain", java ? "1.5" : "1,5", "two\r\nlines", ""}, {"q\"uote", "caf\u00e9", " lead", "x;y"}});
        grid.SetJavaCSV(java);
        grid.SaveToCSV(Path("round.csv"), true);
        TExStringGrid target;
        target.SetFixedCols(0);
        target.SetFixedRows(0);
        target.SetColCount(1);
        target.SetJavaCSV(java);
        target.LoadFromCSV(Path("round.csv"));
        ASSERT_EQ(target.RowCount(), 2) << java;
        EXPECT_EQ(rowTexts(target, 0), rowTexts(grid, 0)) << java;
        // A leading blank of a field is dropped by the reader.
        EXPECT_EQ(rowTexts(target, 1), (std::vector<QString>{"q\"uote", "caf\u00e9", "lead", "x;y"})) << java;
    }
}

TEST(ExGridCSV, TheDelimiterIsGuessedFromTheFirstTwoLines)
{
    struct Case {
        const char* file;
        std::vector<QString> first;
    };
    const Case cases[] = {
        {"a;\"b,c\";d\r\ne;\"f,g\";h\r\n", {"a", "b,c", "d"}},
        {"a;b,c\r\n", {"a;b", "c"}},
        {"one field\r\nsecond\r\n", {"one field"}},
        {"a\tb\r\nc\td\r\n", {"a", "b"}},
    };
    for (const Case& k : cases) {
        TExStringGrid grid;
        grid.SetFixedCols(0);
        grid.SetFixedRows(0);
        grid.SetColCount(1);
        grid.LoadFromCSV(testsupport::WriteTestFile("guess.csv", k.file));
        EXPECT_EQ(rowTexts(grid, 0), k.first) << k.file;
        EXPECT_TRUE(grid.Delimiter().isNull()) << "the guess is for one load only";
    }
}

TEST(ExGridCSV, MaxRowsFirstRowAndEmptySources)
{
    const QString path = testsupport::WriteTestFile("rows.csv", "h1,h2\r\n1,2\r\n3,4\r\n5,6\r\n");
    struct Case {
        int maxRows;
        bool firstRow;
        int rows;
        QString top;
    };
    for (const Case& k : {Case{2, true, 2, "h1"}, Case{2, false, 2, "1"}, Case{0, false, 3, "1"}}) {
        TExStringGrid grid;
        grid.SetFixedCols(0);
        grid.SetFixedRows(0);
        grid.SetLoadFirstRow(k.firstRow);
        grid.LoadFromCSV(path, k.maxRows);
        EXPECT_EQ(grid.RowCount(), k.rows);
        EXPECT_EQ(grid.Cells(0, 0), k.top);
    }

    TExStringGrid grid;
    grid.SetCells(1, 1, "stay");
    grid.LoadFromCSV(testsupport::WriteTestFile("empty.csv", ""));
    EXPECT_EQ(grid.Cells(1, 1), "stay") << "an empty file loads nothing";
    try {
        grid.LoadFromCSV(testsupport::WriteTestFile("mark.csv", "\xEF\xBB\xBF"));
        FAIL() << "a mark without a line is an empty file";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "File is empty");
    }
    QBuffer stream;
    stream.open(QIODevice::ReadOnly);
    EXPECT_THROW(grid.LoadFromCSVStream(stream), Exception);
    EXPECT_EQ(grid.Cells(1, 1), "stay");
}

TEST(ExGridCSV, InsertGoesAboveAShownFloatingFooter)
{
    TExStringGrid grid;
    FillRows(grid, {{"a", "b"}, {"sum", "9"}});
    grid.FloatingFooter()->SetVisible(true);
    grid.InsertFromCSV(testsupport::WriteTestFile("more.csv", "c,d\r\ne,f\r\n"));
    ASSERT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(rowTexts(grid, 0), (std::vector<QString>{"a", "b"}));
    EXPECT_EQ(rowTexts(grid, 1), (std::vector<QString>{"c", "d"}));
    EXPECT_EQ(rowTexts(grid, 2), (std::vector<QString>{"e", "f"}));
    EXPECT_EQ(rowTexts(grid, 3), (std::vector<QString>{"sum", "9"}));
}

TEST(ExGridCSV, AppendNeedsTheFileAndOemConvertsBothWays)
{
    TExStringGrid grid;
    FillRows(grid, {{"\u00e9", "x"}});
    EXPECT_THROW(grid.AppendToCSV(Path("missing.csv")), Exception);
    grid.SetOemConvert(true);
    grid.SaveToCSV(Path("oem.csv"));
    grid.AppendToCSV(Path("oem.csv"));
    EXPECT_EQ(FileBytes(Path("oem.csv")), QByteArray("\x82,x\r\n\x82,x\r\n")) << "IBM850 puts e acute at 0x82";
    TExStringGrid target;
    target.SetFixedCols(0);
    target.SetFixedRows(0);
    target.SetOemConvert(true);
    target.LoadFromCSV(Path("oem.csv"));
    EXPECT_EQ(target.Cells(0, 1), "\u00e9");
}

TEST(ExGridFixed, WidthsAreCompletedAndFieldsPaddedOrCut)
{
    TExStringGrid grid;
    FillRows(grid, {{"ab", "longest", "z"}, {"abcd", "x\r\ny", ""}});
    TIntList positions(-1, -1);
    positions.Add(3);
    grid.SaveToFixed(Path("fixed.txt"), positions);
    EXPECT_EQ(positions.StrValue(), "3,8,2") << "longest line + 1 for the columns without a width";
    EXPECT_EQ(FileText(Path("fixed.txt")), QString("ab ") + "longest " + "z " + "\r\n" + "abc" + "x  y    " + "  " + "\r\n");
}

TEST(ExGridFixed, PositionsCutLinesIntoFields)
{
    const QString path = testsupport::WriteTestFile("in.txt", "abcdefghij\r\n 12  34 \r\nlast\r\n");
    TIntList positions(-1, -1);
    for (int p : {9, 1, 5})
        positions.Add(p);
    TExStringGrid grid;
    grid.SetFixedCols(0);
    grid.SetFixedRows(0);
    grid.SetRowCount(1);
    grid.LoadFromFixed(path, positions, true, -1);
    EXPECT_EQ(grid.ColCount(), 2);
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(rowTexts(grid, 0), (std::vector<QString>{"abcd", "efgh"}));
    EXPECT_EQ(rowTexts(grid, 1), (std::vector<QString>{"12", "34"}));
    EXPECT_EQ(rowTexts(grid, 2), (std::vector<QString>{"last", ""}));

    TExStringGrid one;
    one.SetRowCount(1);
    one.SetFixedRows(0);
    one.LoadFromFixed(path, positions, false, 0);
    EXPECT_EQ(one.Cells(0, 0), "abcd") << "MaxRows 0 still reads one line";
    EXPECT_EQ(one.RowCount(), 1);
    try {
        one.LoadFromFixed(Path("nothing.txt"), positions, true, -1);
        FAIL();
    } catch (const EExGridError& e) {
        EXPECT_EQ(e.Message(), "File " + Path("nothing.txt") + " not found");
    }
}

TEST(ExGridASCII, ColumnsAlignAndSecondLinesGoUnderTheirColumn)
{
    TExStringGrid grid;
    FillRows(grid, {{"name", "1"}, {"two\r\nlines", "12345"}});
    grid.OnGetAlignment = [](TObject*, int, int ACol, TAlignment& HAlign, TVAlignment&) {
        if (ACol == 1)
            HAlign = taRightJustify;
    };
    grid.SetMultilinecells(true);
    grid.SaveToASCII(Path("table.txt"));
    EXPECT_EQ(FileText(Path("table.txt")), "name      1 \r\ntwo   12345 \r\nlines\r\n");
    grid.AppendToASCII(Path("table.txt"));
    EXPECT_EQ(FileText(Path("table.txt")).count("name"), 2);
    grid.AppendToASCII(Path("new.txt"));
    EXPECT_TRUE(FileText(Path("new.txt")).startsWith("name")) << "appending creates a missing file";
}

TEST(ExGridASCII, TheHourglassShowsWhileTheTableIsWritten)
{
    TExStringGrid grid;
    FillRows(grid, {{"a", "1"}, {"b", "2"}});
    std::vector<bool> waiting;
    grid.OnGetAlignment = [&waiting](TObject*, int, int, TAlignment&, TVAlignment&) {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        waiting.push_back(cursor && cursor->shape() == Qt::WaitCursor);
    };
    for (const bool append : {false, true}) {
        waiting.clear();
        if (append)
            grid.AppendToASCII(Path("table.txt"));
        else
            grid.SaveToASCII(Path("table.txt"));
        ASSERT_FALSE(waiting.empty());
        EXPECT_TRUE(std::all_of(waiting.begin(), waiting.end(), [](bool w) { return w; })) << append;
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the cursor comes back";
    }
}
