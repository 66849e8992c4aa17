/*
 * Tests saving the string grid as XML and loading XML back into it. A grid is filled either by
 * FillRows or by Load, which puts literal XML into a file and hands back the message of a fault;
 * Contents then copies out the cells for comparison with the rows expected. Tests of the written
 * form compare raw bytes, so line ends, escapes and character references count too. The fixed row
 * and column counts are set before a load, because they decide where titles and data land.
 */
#include "grid/engine/ExGrid.h"
#include "platform/core/runtime/Exceptions.h"
#include "tests/grid/services/files/FilesTestSupport.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempExeFolder.h"

#include <gtest/gtest.h>

#include <vector>


namespace {

using filestest::FillRows;
using filestest::Path;

// Fixed cells are copied like the others, so a title row appears as the first entry. Cells takes
// the column first, while the result is indexed by row first.
std::vector<std::vector<QString>> Contents(TExStringGrid& grid)
{
    std::vector<std::vector<QString>> rows;
    for (int r = 0; r < grid.RowCount(); ++r) {
        rows.emplace_back();
        for (int c = 0; c < grid.ColCount(); ++c)
            rows.back().push_back(grid.Cells(c, r));
    }
    return rows;
}

// Turns a thrown Exception into its message and returns an empty string on success, so comparing
// with QString() prints the fault when a test fails. The grid stays with the caller, which can
// check what a failed load left in it.
QString Load(TExStringGrid& grid, const QByteArray& xml, bool levelToRow = false, bool fieldDescr = false)
{
    const QString path = testsupport::WriteTestFile("in.xml", xml);
    try {
        grid.LoadFromXML(path, levelToRow, fieldDescr);
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

} // namespace

TEST(ExGridXml, TheDocumentHasOneElementPerRowAndCell)
{
    TExStringGrid grid;
    // One cell for each rule of writing: markup characters become entities, an empty cell becomes
    // a pair of quotes, U+0107 is outside ISO-8859-1 and becomes the reference &#263;, and U+00E9
    // fits as the single byte E9. Without names the elements are called FIELD and the column
    // index, from 0.
    FillRows(grid, {{"a&b", "1<2"}, {"", "\u0107\u00e9"}});
    grid.SaveToXML(Path("t.xml"), "list", "row", nullptr, true);
    EXPECT_EQ(testsupport::ReadFileBytes(Path("t.xml")), QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n"
                                                                    "<list>\r\n"
                                                                    "<row>\r\n"
                                                                    "<FIELD0>a&amp;b</FIELD0>\r\n"
                                                                    "<FIELD1>1&lt;2</FIELD1>\r\n"
                                                                    "</row>\r\n"
                                                                    "<row>\r\n"
                                                                    "<FIELD0>&quot;&quot;</FIELD0>\r\n"
                                                                    "<FIELD1>&#263;\xe9</FIELD1>\r\n"
                                                                    "</row>\r\n"
                                                                    "</list>\r\n"));
}

namespace {

// The rows saved in each encoding and loaded into a new grid come back as
// they were.
void ExpectRowsComeBack(const std::vector<std::vector<QString>>& rows)
{
    // The two encodings differ in what they can hold directly: U+0107 needs a character reference
    // in ISO-8859-1 but none in UTF-8.
    for (const char* encoding : {"ISO-8859-1", "UTF-8"}) {
        SCOPED_TRACE(encoding);
        TExStringGrid grid;
        FillRows(grid, rows);
        grid.SetXMLEncoding(QString::fromLatin1(encoding));
        grid.SaveToXML(Path("t.xml"), "list", "row", nullptr, true);
        TExStringGrid back;
        // FillRows gave the saved grid no fixed cells, so the one loaded into must have none
        // either, or the two would not line up cell for cell.
        back.SetFixedRows(0);
        back.SetFixedCols(0);
        back.LoadFromXML(Path("t.xml"));
        EXPECT_EQ(Contents(back), rows);
    }
}

} // namespace

TEST(ExGridXml, TextsComeBackUnchanged)
{
    // "&lt;" is a cell text here, so its ampersand has to be escaped or it would come back as "<".
    // XML readers turn a bare CR LF into LF, so the CR survives only if it is written in another
    // form.
    ExpectRowsComeBack({{"a&b", "1<2", "$amp;", "&lt;"}, {"", "x\r\ny", "\"q\" > 'p'", "\u0107 \u00e9 \U0001F600"}});
}

// Texts that hold a lone half of a surrogate pair, or a literal text in the
// "_xHHHH_" form, saved in each encoding and loaded back: each comes back
// as it was (a lone half neither refused by the reader nor written "?").
TEST(ExGridXml, LoneSurrogatesAndEscapeFormsComeBackUnchanged)
{
    // In this order the halves form one valid character, U+10001; swapped, as in the last cell of
    // the row, they are two lone halves. Both orders must be told apart.
    const QString high = QString(QChar(char16_t(0xD800)));
    const QString low = QString(QChar(char16_t(0xDC01)));
    ExpectRowsComeBack({{u'a' + high + u'b', low, high + low, low + high},
                        {"PUMP_x0031_", "_x005F_", "_x0001_", "\u0001_x"}});
}

// Another program's document: its texts in the "_xHHHH_" form of a
// character XML holds ("PUMP_x0031_") are its own texts; the forms of what
// XML cannot hold, and of the underscore, are read as characters.
TEST(ExGridXml, ForeignEscapeFormsOfOrdinaryCharactersStayText)
{
    // The fourth case shows that a decoded character is not read again: "_x005F_" gives "_", and
    // the "x0031_" after it stays text, so "x_x005F_x0031_" is read as "x_x0031_".
    const struct {
        const char* written;
        QString read;
    } cases[] = {
        {"PUMP_x0031_", "PUMP_x0031_"},
        {"_x0041__x0042_", "_x0041__x0042_"},
        {"a_x0001_b", QStringLiteral("a\u0001b")},
        {"x_x005F_x0031_", "x_x0031_"},
        {"_xD800_", QString(QChar(char16_t(0xD800)))},
    };
    for (const auto& c : cases) {
        TExStringGrid grid;
        grid.SetFixedRows(0);
        grid.SetFixedCols(0);
        const QString fault = Load(grid, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><list><row><FIELD0>")
                                             + c.written + "</FIELD0></row></list>");
        EXPECT_EQ(fault, QString()) << c.written;
        EXPECT_EQ(grid.Cells(0, 0), c.read) << c.written;
    }
}

TEST(ExGridXml, FieldNamesEmptyCellsAndMergedCells)
{
    TExStringGrid grid;
    FillRows(grid, {{"m", "covered", ""}});
    // The merge spans columns 0 and 1, so "covered" lies under "m". With the last argument of
    // SaveToXML false, neither the covered cell nor the empty one gets an element.
    grid.MergeCells(0, 0, 2, 1);
    const QStringList names{"first", "second"};
    grid.SaveToXML(Path("t.xml"), "list", "row", &names, false);
    EXPECT_EQ(testsupport::ReadFileBytes(Path("t.xml")), QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<list>\r\n<row>\r\n"
                                                                    "<first>m</first>\r\n</row>\r\n</list>\r\n"));
    grid.SetQuoteEmptyCells(false);
    // Only two names are given for three columns, so the third falls back to FIELD2. With quoting
    // off, its empty cell is written as an element without content.
    grid.SaveToXML(Path("t.xml"), "list", "row", &names, true);
    EXPECT_TRUE(testsupport::ReadFileBytes(Path("t.xml")).contains("<FIELD2></FIELD2>\r\n"));
}

TEST(ExGridXml, WhatCannotBeWrittenIsRefusedBeforeTheFileExists)
{
    struct Case {
        const char* encoding;
        QStringList names;
        const char* list;
    };
    // Each case breaks one thing: the encoding, the second field name (the first is valid, so
    // checking only that one would not do), and the name of the list element.
    const Case cases[] = {
        {"UTF-16", {}, "list"},
        {"ISO-8859-1", {"ok", "not a name"}, "list"},
        {"ISO-8859-1", {}, "<list>"},
    };
    for (const Case& k : cases) {
        TExStringGrid grid;
        FillRows(grid, {{"a", "b"}});
        grid.SetXMLEncoding(QString::fromLatin1(k.encoding));
        EXPECT_THROW(grid.SaveToXML(Path("refused.xml"), k.list, "row", &k.names, false), EExGridError) << k.encoding;
        EXPECT_FALSE(QFile::exists(Path("refused.xml")));
    }
}

TEST(ExGridXml, AttributeRecordsPutTheirNamesIntoTheTitleRow)
{
    TExStringGrid grid;
    grid.SetFixedCols(0);
    grid.SetFixedRows(1);
    ASSERT_EQ(Load(grid, "<list><rec a=\"1\" b=\"2\"/><rec a=\"3\" b=\"4\"/></list>", false, true), QString());
    EXPECT_EQ(Contents(grid), (std::vector<std::vector<QString>>{{"a", "b"}, {"1", "2"}, {"3", "4"}}));
}

TEST(ExGridXml, ElementNamesOfTheFirstRecordFillTheTitleRow)
{
    TExStringGrid grid;
    grid.SetFixedCols(0);
    grid.SetFixedRows(1);
    // The line breaks and blanks between elements make no cells. A text of just two quotes is read
    // as an empty cell, the reverse of how saving writes one, and the CDATA text is taken
    // literally.
    ASSERT_EQ(Load(grid,
                   "<?xml version=\"1.0\"?>\n<list>\n <rec>\n  <x>1</x>\n  <y>&quot;&quot;</y>\n </rec>\n"
                   " <rec><x>3</x><y><![CDATA[a<b]]></y></rec>\n</list>",
                   false, true),
              QString());
    EXPECT_EQ(Contents(grid), (std::vector<std::vector<QString>>{{"x", "y"}, {"1", ""}, {"3", "a<b"}}));
}

TEST(ExGridXml, NestedLevelsBecomeRows)
{
    TExStringGrid grid;
    grid.SetFixedCols(0);
    grid.SetFixedRows(0);
    // The record's row holds "A" and an empty cell in the place of items, whose own children "1"
    // and "2" make the next row.
    ASSERT_EQ(Load(grid, "<list><rec><n>A</n><items><i>1</i><i>2</i></items></rec></list>", true), QString());
    EXPECT_EQ(Contents(grid), (std::vector<std::vector<QString>>{{"A", ""}, {"1", "2"}}));

    // a record's attributes make its row; its children follow one level in
    TExStringGrid titled;
    titled.SetFixedCols(0);
    titled.SetFixedRows(1);
    ASSERT_EQ(Load(titled, "<list><g k=\"1\"><i>a</i><i>b</i></g></list>", true, true), QString());
    // The attribute takes column 0 and the child elements go on from column 1, so the title row
    // reads k, i, i, and each data row leaves the other level's columns empty.
    EXPECT_EQ(Contents(titled), (std::vector<std::vector<QString>>{{"k", "i", "i"}, {"1", "", ""}, {"", "a", "b"}}));
}

TEST(ExGridXml, FaultsAreNamedAndLeaveTheGridAlone)
{
    TExStringGrid grid;
    FillRows(grid, {{"keep", "me"}});
    // The end tag on the third line does not match its start tag. The fault comes after valid
    // elements have been read, so this also checks that nothing of them reaches the grid.
    EXPECT_EQ(Load(grid, "<list>\n<row>\n</rows>\n</list>"), QStringLiteral("XMLDOM Parsing error 14 on line 3"));
    EXPECT_EQ(Contents(grid), (std::vector<std::vector<QString>>{{"keep", "me"}}));
    try {
        grid.LoadFromXML(Path("missing.xml"));
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("XML file not found"));
    }
}

TEST(ExGridXml, DeepNestingIsReadWithoutExhaustingTheStack)
{
    // A reader that called itself once per level would need 100000 nested calls here. The rec
    // element and the outer 99999 a elements have two children each, which makes 100000 rows; the
    // innermost a holds only b and adds none.
    QByteArray xml = "<list><rec><x/>";
    for (int i = 0; i < 100000; ++i)
        xml += "<a><b/>";
    for (int i = 0; i < 100000; ++i)
        xml += "</a>";
    xml += "</rec></list>";
    TExStringGrid grid;
    grid.SetFixedCols(0);
    grid.SetFixedRows(0);
    EXPECT_EQ(Load(grid, xml, true), QString());
    EXPECT_EQ(grid.RowCount(), 100000) << "each level of two children one row";
}
