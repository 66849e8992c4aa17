/*
 * Drives the grid's text formats through real files: CSV for the most part, then fixed-width
 * fields and aligned ASCII tables. A save test fills a grid, sets its switches, saves, and
 * compares the file's bytes or text. A load test writes given bytes to a file, loads them into a
 * grid and compares cell texts, and round trips join the two halves. Switches such as JavaCSV or
 * OemConvert must be set before the save or load, and on both grids of a round trip, since the
 * file does not say which form it is in.
 */
#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridViewSettings.h"
#include "grid/foundation/objects/ExObjLists.h"
#include "platform/core/locale/FormatSettings.h"
#include "tests/grid/services/ServicesTestGrid.h"
#include "tests/grid/services/files/FilesTestSupport.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempExeFolder.h"

#include <QtCore/QBuffer>
#include <QtCore/QLocale>

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>

#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

using filestest::FileText;

namespace {

using filestest::FillRows;
using filestest::Path;
using servicestest::rowTexts;

} // namespace

// Three forms carry a line break. By default CR LF becomes character 11 inside quotes, and under
// JavaCSV it becomes "~". The literal form is a quoted field opening with an extra CR LF, after
// which the text stands unchanged except for doubled quotes. It is used when the shorter form
// would read back as something else.
TEST(ExGridCSV, FieldsAreQuotedAsTheirTextsNeed)
{
    // The field is what must stand after "a," in the file; java picks the JavaCSV form for that
    // save.
    struct Case {
        QString text;
        const char* field;
        bool java;
    };
    // The same text can need both forms: "a", CR LF, "b" is a quoted field with character 11 by
    // default, but a bare a~b under JavaCSV. A text with its own character 11 stays bare while
    // nothing needs quoting. Once a comma, a break or a leading blank forces quotes, it goes
    // literal, because a quoted character 11 would load as CR LF.
    const Case cases[] = {
        {"b;c", "b;c", false},           {"\"d\"", "\"\"\"d\"\"\"", false}, {"", "\"\"", false},
        {"1,5", "\"1,5\"", false},       {"a\r\nb", "\"a\x0b" "b\"", false}, {"", "^", true},
        {"a\r\nb", "a~b", true},          {"x,\"y", "\"x,\"\"y\"", false},
        // a character 11 of the text's own: as it is, or quoted in the literal form
        {"a\x0b" "b", "a\x0b" "b", false}, {"a\x0b,\"b\"", "\"\r\na\x0b,\"\"b\"\"\"", false},
        {"a\x0b\r\nb", "\"\r\na\x0b\r\nb\"", false}, {"a\x0b\r\nb", "a\x0b~b", true},
        // JavaCSV: a text the tilde form cannot bring back goes in the literal
        // form; a delimiter of the text's own is quoted
        {"a~b", "\"\r\na~b\"", true}, {"^", "\"\r\n^\"", true}, {"x\ny", "\"\r\nx\ny\"", true},
        {"x\ry", "\"\r\nx\ry\"", true}, {"\"~\"", "\"\r\n\"\"~\"\"\"", true}, {"1,5", "\"1,5\"", true},
        {"x,\"y\r\nz", "\"x,\"\"y~z\"", true}, {"^^", "^^", true}, {"\"q\"", "\"\"\"q\"\"\"", true},
        // a text starting with a blank is quoted: the reader drops the
        // blanks before a field's opening quote only
        {" lead", "\" lead\"", false}, {"  ", "\"  \"", false}, {" a,b", "\" a,b\"", false},
        {" \"q\"", "\" \"\"q\"\"\"", false}, {" x\x0b" "y", "\"\r\n x\x0b" "y\"", false},
        {" lead", "\" lead\"", true}, {" a\r\nb", "\" a~b\"", true},
    };
    for (const Case& k : cases) {
        TExStringGrid grid;
        FillRows(grid, {{"a", k.text}});
        grid.SetJavaCSV(k.java);
        grid.SaveToCSV(Path("f.csv"));
        // Bytes are compared, not decoded text, so character 11 and the exact line end count too.
        EXPECT_EQ(testsupport::ReadFileBytes(Path("f.csv")), QByteArray("a,") + k.field + "\r\n") << k.text.toStdString();
    }
    TExStringGrid grid;
    // One row with a plain, a semicolon, a quoted and an empty text shows that each field is
    // judged alone: only the last two get quotes, since the delimiter here is the comma.
    FillRows(grid, {{"a", "b;c", "\"d\"", ""}});
    grid.SaveToCSV(Path("row.csv"));
    EXPECT_EQ(FileText(Path("row.csv")), "a,b;c,\"\"\"d\"\"\",\"\"\r\n");
}

// Files the grid wrote before (a quoted character 11 for CR LF) and files
// of other programs read as they did, except that a character 11 outside
// quotes, which no writer meant as a line break, stays itself.
TEST(ExGridCSV, ACharacter11ReadsAsCrLfOnlyInTheQuotedFormThatMeantIt)
{
    struct Case {
        const char* file;
        const char* text;
    };
    // The fifth and sixth cases differ only by a character 11. With it, the opening CR LF marks
    // the literal form and is dropped; without it, that CR LF belongs to the text and is kept. A
    // bare LF in the second case stays a bare LF.
    const Case cases[] = {
        {"a,\"x\x0by\"\r\n", "x\r\ny"},
        {"a,\"x\x0by\ny\"\r\n", "x\r\ny\ny"},
        {"a,\"x\x0b\"\"y\"\"\"\r\n", "x\r\n\"y\""},
        {"a,x\x0by\r\n", "x\x0by"},
        {"a,\"\r\nx\x0by\"\r\n", "x\x0by"},
        {"a,\"\r\nxy\"\r\n", "\r\nxy"},
        {"a,\"x\r\ny\"\r\n", "x\r\ny"},
    };
    for (const Case& k : cases) {
        TExStringGrid grid;
        grid.SetFixedCols(0);
        grid.SetFixedRows(0);
        grid.LoadFromCSV(testsupport::WriteTestFile("old.csv", k.file));
        // A break inside quotes must not start a second row.
        EXPECT_EQ(grid.RowCount(), 1) << k.file;
        EXPECT_EQ(grid.Cells(1, 0), QString::fromLatin1(k.text)) << k.file;
    }
}

// JavaCSV files the grid wrote before, where every "~" stands for CR LF and
// an unquoted "^" for an empty text, read as they did; only a quoted field
// that begins with CR LF (which that form never wrote) and holds what the
// tilde form cannot carry is taken as it stands.
TEST(ExGridCSV, AnEarlierJavaCsvFileReadsAsBefore)
{
    struct Case {
        const char* file;
        std::vector<QString> texts;
    };
    // A quoted "^" reads as empty as well, which is why a save writes the text "^" in the literal
    // form. In the last case the first field holds nothing the tilde form could not carry, so its
    // leading CR LF stays; "~x" and the bare LF could not be carried, so theirs is dropped.
    const Case cases[] = {
        {"a~b,^,~\r\n", {"a\r\nb", "", "\r\n"}},
        {"\"q\"\"~\",~~x~,\"^\"\r\n", {"q\"\r\n", "\r\n\r\nx\r\n", ""}},
        {"\"a,b~c\",\"\",^^\r\n", {"a,b\r\nc", "", "^^"}},
        {"\"\r\nx\",\"\r\n~x\",\"\r\nx\ny\"\r\n", {"\r\nx", "~x", "x\ny"}},
    };
    for (const Case& k : cases) {
        TExStringGrid grid;
        grid.SetFixedCols(0);
        grid.SetFixedRows(0);
        // The grid starts with one column, so three texts in the row also show that the load
        // widened it.
        grid.SetColCount(1);
        grid.SetJavaCSV(true);
        grid.LoadFromCSV(testsupport::WriteTestFile("java.csv", k.file));
        EXPECT_EQ(grid.RowCount(), 1) << k.file;
        EXPECT_EQ(rowTexts(grid, 0), k.texts) << k.file;
    }
}

TEST(ExGridCSV, RichTextIsSavedAsItsTextOrWithSaveWithRTFAsRtfWithoutLineBreaks)
{
    // The text holds an RTF paragraph mark followed by a raw CR LF, so the two saves treat the
    // break differently: the plain one sees a line break in the text, the RTF one only a break in
    // the markup.
    const QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                                       "\\b bold \\b0\\cf1 red\\par\r\nnext}");
    TExStringGrid grid;
    FillRows(grid, {{"a", rtf}});
    grid.SaveToCSV(Path("plain.csv"));
    EXPECT_EQ(testsupport::ReadFileBytes(Path("plain.csv")), QByteArray("a,\"bold red\x0b" "next\"\r\n"));
    grid.SetSaveWithRTF(true);
    grid.SaveToCSV(Path("rtf.csv"));
    QString joined = rtf;
    // The blank is needed to end the control word: joined without it, "\par" and "next" would read
    // as one word. With the break gone, and no comma or quote in the markup, the field needs no
    // quotes.
    joined.replace(QLatin1String("\\par\r\n"), QLatin1String("\\par "));
    EXPECT_EQ(FileText(Path("rtf.csv")), "a," + joined + "\r\n");
}

TEST(ExGridCSV, TextsComeBackThroughSaveAndLoad)
{
    for (bool java : {false, true}) {
        TExStringGrid grid;
        // The texts cover what a careless writer loses: a delimiter, a break, a quote, an empty
        // cell, and blanks that lead a text or are all of it.
        FillRows(grid, {{"plain", "1,5", "two\r\nlines", ""}, {"q\"uote", "caf\u00e9", " lead", "x;y"},
                        {"  two blanks", " ", "  ", " 7"}});
        grid.SetJavaCSV(java);
        // The second argument saves as UTF-8 with its mark, and the load recognises that by
        // itself.
        grid.SaveToCSV(Path("round.csv"), true);
        TExStringGrid target;
        target.SetFixedCols(0);
        target.SetFixedRows(0);
        target.SetColCount(1);
        target.SetJavaCSV(java);
        target.LoadFromCSV(Path("round.csv"));
        ASSERT_EQ(target.RowCount(), 3) << java;
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(rowTexts(target, r), rowTexts(grid, r)) << java << " row " << r;
    }
    // the leading blanks of an unquoted field another program wrote go
    TExStringGrid foreign;
    foreign.SetFixedCols(0);
    foreign.SetFixedRows(0);
    foreign.SetColCount(1);
    // Blanks go before b, before the opening quote and before d, but the blank inside the quotes
    // belongs to the text and stays.
    foreign.LoadFromCSV(testsupport::WriteTestFile("foreign.csv", "a,  b, \" c\",  d\r\n"));
    EXPECT_EQ(rowTexts(foreign, 0), (std::vector<QString>{"a", "b", " c", "d"}));
}

// Marks inside quotes do not count, so "b,c" leaves the semicolon as delimiter in the first case.
// Where a comma and a semicolon both stand bare on a single line, the comma wins: a;b,c gives
// "a;b" and "c".
TEST(ExGridCSV, TheDelimiterIsGuessedFromTheFirstTwoLines)
{
    // Only the first row is compared; the second line of a file is there to sway the guess.
    struct Case {
        const char* file;
        std::vector<QString> first;
    };
    const Case cases[] = {
        {"a;\"b,c\";d\r\ne;\"f,g\";h\r\n", {"a", "b,c", "d"}},
        {"a;b,c\r\n", {"a;b", "c"}},
        {"one field\r\nsecond\r\n", {"one field"}},
        {"a\tb\r\nc\td\r\n", {"a", "b"}},
        // a sign of numbers and dates cuts no field; between words it does
        {"-1234.50\r\n-7.00\r\n", {"-1234.50"}},
        {"2024-03-07\r\n2024-03-08\r\n", {"2024-03-07"}},
        {"Date\r\n2024-03-07\r\n", {"Date"}},
        {"+49 30 1234\r\n+1-555-0100\r\n", {"+49 30 1234"}},
        {"a-b\r\nc-d\r\n", {"a", "b"}},
        // a mark of one line alone is no delimiter; on one line it is
        {"a;b;c\r\nd;e\r\n", {"a", "b", "c"}},
        {"Set-point\r\n-5.00\r\n", {"Set-point"}},
        {"x@y\r\n", {"x", "y"}},
    };
    for (const Case& k : cases) {
        TExStringGrid grid;
        grid.SetFixedCols(0);
        grid.SetFixedRows(0);
        grid.SetColCount(1);
        grid.LoadFromCSV(testsupport::WriteTestFile("guess.csv", k.file));
        EXPECT_EQ(rowTexts(grid, 0), k.first) << k.file;
        // A null delimiter is the setting under which a load guesses. Storing the guess there
        // would force it on the next file.
        EXPECT_TRUE(grid.Delimiter().isNull()) << "the guess is for one load only";
    }
}

// What users met: the grid's own save of one column of dates (sv_SE,
// lt_LT, nl_NL write "2024-03-07") or of negative numbers loaded back as
// three columns, or as an empty column beside the numbers without their
// sign. A one-column save reads back as the same column in every locale.
TEST(ExGridCSV, AOneColumnSaveOfDatesOrNumbersLoadsBackWhole)
{
    struct Case {
        const char* locale;
        std::vector<QString> column;
    };
    // The heading cases are the hard ones: "Start-up date" over "2024-03-07" has a "-" on both
    // lines, once between words and then within a date, and must still not be cut.
    const Case cases[] = {
        {"sv_SE", {"2024-03-07", "2024-03-08"}},
        {"lt_LT", {"Date", "2024-03-07", "1950-01-01"}},
        {"nl_NL", {"07-03-2024", "08-03-2024"}},
        {"en_US", {"-1234.50", "-7.00"}},
        {"en_US", {"Amount", "-1234.50", "-7.00"}},
        {"de_DE", {"-1234,50", "+7,00"}},
        // a heading with a mark that the values have not, or have as signs
        {"en_US", {"Set-point", "-5.00", "-10.50"}},
        {"sv_SE", {"Start-up date", "2024-03-07", "1950-01-01"}},
        {"en_GB", {"E-mail", "a@b.com", "c@d.org"}},
        {"de_DE", {"Meter #", "12", "13"}},
        {"fr_FR", {"Q&A", "oui", "non"}},
        {"ja_JP", {"A|B", "x", "y"}},
        {"en_US", {"Temp*C", "-5.00", "3.00"}},
        {"pl_PL", {"+/- offset", "-5,00", "5,00"}},
        {"lt_LT", {"Start-up", "2024-03-07"}},
    };
    for (const Case& k : cases) {
        // The locale's format settings must hold for both the save and the load, so the object
        // lives to the end of the loop body and is replaced for the next case.
        const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(k.locale))));
        TExStringGrid grid;
        std::vector<std::vector<QString>> rows;
        for (const QString& text : k.column)
            rows.push_back({text});
        FillRows(grid, rows);
        grid.SaveToCSV(Path("column.csv"), true);
        TExStringGrid target;
        target.SetFixedCols(0);
        target.SetFixedRows(0);
        target.SetColCount(1);
        target.LoadFromCSV(Path("column.csv"));
        // A wrong guess shows up here as extra columns; the case stops before its cells are
        // compared.
        ASSERT_EQ(target.ColCount(), 1) << k.locale << " " << k.column[0].toStdString();
        ASSERT_EQ(target.RowCount(), int(k.column.size())) << k.locale;
        for (size_t r = 0; r < k.column.size(); ++r)
            EXPECT_EQ(target.Cells(0, int(r)), k.column[r]) << k.locale;
    }
}

TEST(ExGridCSV, MaxRowsFirstRowAndEmptySources)
{
    const QString path = testsupport::WriteTestFile("rows.csv", "h1,h2\r\n1,2\r\n3,4\r\n5,6\r\n");
    // The row count and the text of the top left cell expected after the load.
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
    // A known text, checked after each of the empty sources, shows that they leave the grid's
    // cells alone.
    grid.SetCells(1, 1, "stay");
    grid.LoadFromCSV(testsupport::WriteTestFile("empty.csv", ""));
    EXPECT_EQ(grid.Cells(1, 1), "stay") << "an empty file loads nothing";
    try {
        // Three bytes of UTF-8 mark make the file non-empty on disk, so unlike the file of no
        // bytes it raises the exception.
        grid.LoadFromCSV(testsupport::WriteTestFile("mark.csv", "\xEF\xBB\xBF"));
        FAIL() << "a mark without a line is an empty file";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "File is empty");
    }
    // An open stream without data raises too, where the empty file returned quietly.
    QBuffer stream;
    stream.open(QIODevice::ReadOnly);
    EXPECT_THROW(grid.LoadFromCSVStream(stream), Exception);
    EXPECT_EQ(grid.Cells(1, 1), "stay");
}

TEST(ExGridCSV, InsertGoesAboveAShownFloatingFooter)
{
    TExStringGrid grid;
    FillRows(grid, {{"a", "b"}, {"sum", "9"}});
    // While shown, the footer is the grid's last row and counts in RowCount. The two new rows
    // therefore go in at row 1, and "sum" moves from row 1 to row 3.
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
    // Appending to a CSV needs an existing file, unlike AppendToASCII, which creates one.
    EXPECT_THROW(grid.AppendToCSV(Path("missing.csv")), Exception);
    grid.SetOemConvert(true);
    grid.SaveToCSV(Path("oem.csv"));
    grid.AppendToCSV(Path("oem.csv"));
    // The same row twice shows that both the save and the append convert, and that the append
    // starts on a line of its own.
    EXPECT_EQ(testsupport::ReadFileBytes(Path("oem.csv")), QByteArray("\x82,x\r\n\x82,x\r\n")) << "IBM850 puts e acute at 0x82";
    TExStringGrid target;
    target.SetFixedCols(0);
    target.SetFixedRows(0);
    // The reader needs the switch as well: nothing in the file marks it as OEM, and byte 0x82 is
    // another character in Windows-1252.
    target.SetOemConvert(true);
    target.LoadFromCSV(Path("oem.csv"));
    EXPECT_EQ(target.Cells(0, 1), "\u00e9");
}

TEST(ExGridCSV, StoredTextsAreSavedAsSaveTextGivesThem)
{
    // Without handlers the saver copies stored texts itself; a handler that
    // changes nothing sends every cell through GetCellSaveText. Both files
    // must be the same, for quotes, delimiters, breaks, markup, rich text,
    // formulas, merged and hidden cells, code-page characters and empty cells.
    const QString rtf = QStringLiteral("{\\rtf1\\ansi \\b bold\\par\r\nnext}");
    // The last row is made of the marks of the tilde form and matters most to the JavaCSV variant.
    const std::vector<std::vector<QString>> rows = {
        {"plain", "1,5", "q\"uote", "two\r\nlines", ""},
        {"<b>bold</b>", rtf, "=1+2", "caf\u00e9 \u20ac", "a<b"},
        {"{not rtf", "x", "|\\wide", " lead", "end"},
        {"~", "^", "a~\nb", "^^", "x,~"},
    };
    // Variant 0 uses the defaults, 1 quotes always, 2 is JavaCSV saved as UTF-8, and 3 sets a
    // semicolon; the null character in the others leaves the delimiter unset.
    for (int variant = 0; variant < 4; ++variant) {
        TExStringGrid plain;
        TExStringGrid handled;
        for (TExStringGrid* grid : {&plain, &handled}) {
            FillRows(*grid, rows);
            grid->SetAlwaysQuotes(variant == 1);
            grid->SetJavaCSV(variant == 2);
            grid->SetDelimiter(variant == 3 ? u';' : QChar());
            // The merge starts at column 1 of row 2 and is two columns wide, so it covers "|\wide"
            // in column 2.
            grid->MergeCells(1, 2, 2, 1);
            grid->HideColumn(3);
        }
        // Assigning the handler is the only difference between the two grids; its empty body
        // leaves each text as it came.
        handled.OnSaveCell = [](TObject*, int, int, QString&) {};
        plain.SaveToCSV(Path("stored.csv"), variant == 2);
        handled.SaveToCSV(Path("handled.csv"), variant == 2);
        EXPECT_EQ(testsupport::ReadFileBytes(Path("stored.csv")), testsupport::ReadFileBytes(Path("handled.csv"))) << variant;
    }
    TExStringGrid grid;
    FillRows(grid, {{"caf\u00e9", "\u20ac5"}});
    grid.SaveToCSV(Path("ansi.csv"));
    // The literal is split before the 5 because a hex escape takes every hex digit that follows
    // it.
    EXPECT_EQ(testsupport::ReadFileBytes(Path("ansi.csv")), QByteArray("caf\xe9,\x80" "5\r\n")) << "Windows-1252";
    grid.SaveToCSV(Path("utf8.csv"), true);
    EXPECT_EQ(testsupport::ReadFileBytes(Path("utf8.csv")), QByteArray("\xEF\xBB\xBF" "caf\xc3\xa9,\xe2\x82\xac" "5\r\n"));
}

TEST(ExGridCSV, LoadedCellsAreTextsOfTheirOwn)
{
    // Cells read from one block of the file share its characters; each still
    // ends in a NUL and changes alone.
    const QString path = testsupport::WriteTestFile("own.csv", "ab,cd,\"e\"\"f\",gh\r\nij,,kl\nmn\r");
    TExStringGrid grid;
    grid.SetFixedCols(0);
    grid.SetFixedRows(0);
    grid.SetColCount(1);
    grid.LoadFromCSV(path);
    ASSERT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(rowTexts(grid, 0), (std::vector<QString>{"ab", "cd", "e\"f", "gh"}));
    EXPECT_EQ(grid.GridCells(0, 1), "ij");
    // A field that is present but empty loads as an empty text, not as a null one.
    EXPECT_FALSE(grid.GridCells(1, 1).isNull());
    EXPECT_TRUE(grid.GridCells(1, 1).isEmpty());
    EXPECT_EQ(grid.GridCells(2, 1), "kl");
    EXPECT_EQ(grid.GridCells(0, 2), "mn");
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            // The index is one past the last character, where the terminator must stand; this
            // includes the cells that the shorter rows never filled.
            const QString text = grid.GridCells(c, r);
            EXPECT_EQ(text.utf16()[text.size()], 0) << c << "," << r;
        }
    // The copy grows and changes in place before it goes back into its cell. If it wrote into the
    // shared block, "cd" beside it would be damaged.
    QString first = grid.GridCells(0, 0);
    first.append(QStringLiteral("xyz"));
    first[0] = u'A';
    grid.SetGridCells(0, 0, first);
    EXPECT_EQ(grid.GridCells(0, 0), "Abxyz");
    EXPECT_EQ(grid.GridCells(1, 0), "cd");
    // The reverse case: the copy is kept while its cell is cleared, and must still hold "cd" when
    // it is appended to.
    QString second = grid.GridCells(1, 0);
    grid.SetGridCells(1, 0, QString());
    second.append(QStringLiteral("!"));
    EXPECT_EQ(second, "cd!");
    EXPECT_EQ(grid.GridCells(2, 1), "kl");
    EXPECT_EQ(grid.GridCells(0, 1), "ij");
}

TEST(ExGridCSV, HandlersSeeTheCellsRowByRowAndLoadTheSame)
{
    // Over more lines than are read ahead at once, with and without handlers:
    // the same cells, OnLoadCell row after row, progress rising to 100.
    QByteArray file;
    // Rows whose number divides by 3 have two fields, the others a third one, q and a quote,
    // written as a quoted field with the quote doubled.
    for (int r = 0; r < 2500; ++r)
        file += QByteArray::number(r) + ",x" + QByteArray::number(r % 7) + (r % 3 ? ",\"q\"\"\"" : "") + "\r\n";
    const QString path = testsupport::WriteTestFile("many.csv", file);
    TExStringGrid quiet;
    quiet.SetFixedCols(0);
    quiet.SetFixedRows(0);
    quiet.SetColCount(1);
    quiet.LoadFromCSV(path);
    TExStringGrid watched;
    watched.SetFixedCols(0);
    watched.SetFixedRows(0);
    watched.SetColCount(1);
    std::vector<std::pair<int, int>> order;
    std::vector<int> percents;
    // The handler gets the column before the row. The pair is stored row first, so that sorted
    // order means row by row and, within a row, left to right.
    watched.OnLoadCell = [&](TObject*, int c, int r, QString&) { order.emplace_back(r, c); };
    watched.OnFileProgress = [&](TObject*, int p) { percents.push_back(p); };
    watched.LoadFromCSV(path);
    ASSERT_EQ(quiet.RowCount(), 2500);
    ASSERT_EQ(watched.RowCount(), 2500);
    EXPECT_EQ(quiet.ColCount(), 3);
    for (int r = 0; r < 2500; ++r)
        EXPECT_EQ(rowTexts(quiet, r), rowTexts(watched, r)) << r;
    EXPECT_EQ(quiet.GridCells(2, 1), "q\"");
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    // Of rows 0 to 2499, 834 divide by 3, which leaves 1666 with a third field. The handler is
    // thus called for fields in the file, not for the empty third cells of short rows.
    EXPECT_EQ(order.size(), size_t(2500 * 2 + 1666));
    // Reading the last entry of an empty list would be undefined, so the test stops here if no
    // progress came.
    ASSERT_FALSE(percents.empty());
    EXPECT_EQ(percents.back(), 100);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
}

TEST(ExGridCSV, FilesBeyondAsciiAreReadThroughTheirEncoding)
{
    struct Case {
        QByteArray file;
        std::vector<QString> first;
    };
    // Without a mark the bytes are read as Windows-1252; EF BB BF announces UTF-8 and FF FE
    // little-endian UTF-16. The last case gives its length of 12 because its zero bytes would
    // otherwise end the array early.
    const Case cases[] = {
        {"caf\xe9,\x80" "5\r\n", {"caf\u00e9", "\u20ac5"}},
        {"\xEF\xBB\xBF" "caf\xc3\xa9,\xe2\x82\xac" "5\r\n", {"caf\u00e9", "\u20ac5"}},
        {QByteArray("\xFF\xFE" "a\0,\0\xe9\0\r\0\n\0", 12), {"a", "\u00e9"}},
    };
    for (const Case& k : cases) {
        TExStringGrid grid;
        grid.SetFixedCols(0);
        grid.SetFixedRows(0);
        grid.SetColCount(1);
        grid.LoadFromCSV(testsupport::WriteTestFile("enc.csv", k.file));
        EXPECT_EQ(grid.RowCount(), 1);
        EXPECT_EQ(rowTexts(grid, 0), k.first) << k.file.toHex().constData();
    }
}

TEST(ExGridFixed, WidthsAreCompletedAndFieldsPaddedOrCut)
{
    TExStringGrid grid;
    FillRows(grid, {{"ab", "longest", "z"}, {"abcd", "x\r\ny", ""}});
    TIntList positions(-1, -1);
    positions.Add(3);
    grid.SaveToFixed(Path("fixed.txt"), positions);
    // The save writes the completed widths back into the caller's list. The 3 was given; "longest"
    // has 7 characters and gets 8, "z" gets 2.
    EXPECT_EQ(positions.StrValue(), "3,8,2") << "longest line + 1 for the columns without a width";
    // "abcd" is cut to its width of 3. CR and LF become one blank each, so the row stays on one
    // line: "x  y" and four blanks fill the 8.
    EXPECT_EQ(FileText(Path("fixed.txt")), QString("ab ") + "longest " + "z " + "\r\n" + "abc" + "x  y    " + "  " + "\r\n");
}

TEST(ExGridFixed, PositionsCutLinesIntoFields)
{
    const QString path = testsupport::WriteTestFile("in.txt", "abcdefghij\r\n 12  34 \r\nlast\r\n");
    TIntList positions(-1, -1);
    // Positions count from 1 and are added out of order on purpose. In order, 1, 5 and 9 give two
    // fields, characters 1 to 4 and 5 to 8; the last position only closes the second field, so
    // "ij" is not loaded.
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
    // The blanks around the numbers are trimmed from each field.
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
    // The column is the second number here, whereas OnLoadCell passes it first.
    grid.OnGetAlignment = [](TObject*, int, int ACol, TAlignment& HAlign, TVAlignment&) {
        if (ACol == 1)
            HAlign = taRightJustify;
    };
    grid.SetMultilinecells(true);
    grid.SaveToASCII(Path("table.txt"));
    // Each column is as wide as its longest single line plus a blank: "lines" makes the first one
    // 6, not the whole two-line text. The continuation line ends after its last text, without
    // padding.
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
    // The handler serves as a probe: it is called while the table is being written and notes the
    // cursor at that moment. There may be no override cursor at all, so the pointer is tested
    // before its shape.
    grid.OnGetAlignment = [&waiting](TObject*, int, int, TAlignment&, TVAlignment&) {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        waiting.push_back(cursor && cursor->shape() == Qt::WaitCursor);
    };
    // The save comes first and leaves the file that the append pass then extends.
    for (const bool append : {false, true}) {
        waiting.clear();
        if (append)
            grid.AppendToASCII(Path("table.txt"));
        else
            grid.SaveToASCII(Path("table.txt"));
        // all_of holds for an empty list too, so without this check a handler that was never
        // called would pass.
        ASSERT_FALSE(waiting.empty());
        EXPECT_TRUE(std::all_of(waiting.begin(), waiting.end(), [](bool w) { return w; })) << append;
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the cursor comes back";
    }
}
