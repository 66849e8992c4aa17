/*
 * Checks the HTML a grid writes as a string, as a new file, appended to a file and as XHTML. Each
 * test fills a two by two grid through Uniform, whose header and body look alike, so a style class
 * beyond c0 comes from something the test changed. Lines and TableLines cut the result into
 * entries that the tests compare by position. The image tests save to a real file, then decode the
 * JPEG beside it and look at its size and a pixel. OpenRecorder stands in for the opening of
 * documents while it lives.
 */
#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/engine/paint/ExGridCellGraphic.h"
#include "grid/foundation/objects/ExObjLists.h"
#include "platform/picture/Bitmap.h"
#include "platform/picture/JPEGImage.h"
#include "platform/process/OpenDocument.h"
#include "platform/ui/paint/Canvas.h"
#include "tests/grid/services/files/FilesTestSupport.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempExeFolder.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include <pugixml.hpp>


namespace {

using filestest::Path;

// Two columns, one fixed row, no fixed column, every cell looking alike.
void Uniform(TExStringGrid& grid, const QStringList& texts)
{
    // Takes at most four texts, given row by row: texts[2] goes to column 0, row 1. The fixed row
    // gets the body's colour and font as they are now, so a test that changes the grid's font or
    // colour later must set the fixed ones too, or the header gets a class of its own.
    grid.SetColCount(2);
    grid.SetRowCount(2);
    grid.SetFixedCols(0);
    grid.SetFixedRows(1);
    grid.SetFixedColor(grid.Color());
    grid.FixedFont()->Assign(grid.Font());
    for (int i = 0; i < texts.size(); ++i)
        grid.SetCells(i % 2, i / 2, texts[i]);
}

// Splits on CR LF only, so a bare line feed inside a cell stays within its entry: "x<br>\ny" is
// one line here.
QStringList Lines(const QString& html) { return html.split(QStringLiteral("\r\n")); }

// The table lines, from "<TABLE" to "</TABLE>".
QStringList TableLines(const QString& html)
{
    // In a plain two by two grid, entry 0 is the TABLE tag, 1 to 4 are the header row with its TR
    // tags, and 5 to 8 the body row, so the first body cell is entry 6. The tests index by these
    // positions.
    const QStringList all = Lines(html);
    qsizetype start = 0;
    while (start < all.size() && !all[start].startsWith(QLatin1String("<TABLE")))
        ++start;
    // The opening tag is matched by its start because attributes follow it, the closing tag as a
    // whole line. The + 1 keeps the closing line in the result.
    return all.mid(start, all.indexOf(QStringLiteral("</TABLE>")) - start + 1);
}

// An object of an interface cell that draws itself blue on its 10 by 4 pixels.
class BlueCellObject : public TObject, public IGridCell {
public:
    void Draw(TCanvas* Canvas, const TRect& R, int, int, bool, TExStringGrid*) override
    {
        // FillRect paints with the brush, so the colour has to be set first.
        Canvas->Brush()->SetColor(clBlue);
        Canvas->FillRect(R);
    }
    // The two extents give the size of the exported image, which the test reads back as 10 by 4.
    int GetExtentX() override { return 10; }
    int GetExtentY() override { return 4; }
};

// Collects the paths handed to the open-document handler instead of letting a document open. The
// handler is process-wide, so one recorder at a time can listen.
class OpenRecorder {
public:
    OpenRecorder()
    {
        // The handler holds this object's address, so the recorder must stay where it was built
        // until the destructor takes the handler out.
        platform::SetOpenDocumentHandler([this](const QString& path) {
            opened << path;
            return true;
        });
    }
    ~OpenRecorder() { platform::SetOpenDocumentHandler(nullptr); }
    QStringList opened;
};

} // namespace

TEST(ExGridHtml, AUniformGridIsOneClassAHeaderAndABodyRow)
{
    TExStringGrid grid;
    Uniform(grid, {"A", "B", "", "x\r\ny"});
    const QString html = grid.SaveToHTMLString(testsupport::TestFolder() + "/");
    const QStringList lines = Lines(html);
    // Stops the test here if the output is too short, since the next checks index into the list.
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("<style>"));
    EXPECT_TRUE(lines[1].startsWith(QLatin1String(".c0 {"))) << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("</style>"));
    // An empty cell is written as &nbsp;, and a line break in the text becomes <br> and a bare
    // line feed.
    EXPECT_EQ(TableLines(html),
              (QStringList{"<TABLE BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"0\"  WIDTH=\"100%\">", "<TR>",
                           "<TD class=\"c0\">A</td>", "<TD class=\"c0\">B</td>", "</TR>", "<TR>",
                           "<TD class=\"c0\">&nbsp;</td>", "<TD class=\"c0\">x<br>\ny</td>", "</TR>",
                           "</TABLE>"}));
}

TEST(ExGridHtml, StylesCarryColoursFontsAndAlignment)
{
    TExStringGrid grid;
    Uniform(grid, {"A", "B", "1", "2"});
    grid.Font().SetName(QStringLiteral("Tahoma"));
    grid.Font().SetSize(8);
    // TColor keeps red in the lowest byte and blue in the highest, the reverse of the HTML order:
    // 0x0000FF is written as #FF0000, and the fixed colour 0xFF0000 below as #0000FF.
    grid.Font().SetColor(TColor(0x0000FF));
    grid.SetColor(TColor(0x00FF00));
    grid.SetFixedColor(TColor(0xFF0000));
    grid.FixedFont()->Assign(grid.Font());
    const QStringList lines = Lines(grid.SaveToHTMLString(QString()));
    // Classes are numbered as cells first need them, so the header row, written first, holds c0
    // and the body c1.
    EXPECT_EQ(lines[1], QStringLiteral(
                            ".c0 {background-color: #0000FF;color: #FF0000;font-size:8pt;font-family: Tahoma;vertical-align: top}"));
    EXPECT_EQ(lines[2], QStringLiteral(
                            ".c1 {background-color: #00FF00;color: #FF0000;font-size:8pt;font-family: Tahoma;vertical-align: top}"));
    // Without colours both the background and the text colour leave the style, and font and
    // alignment remain.
    grid.HTMLSettings()->SetSaveColor(false);
    EXPECT_EQ(Lines(grid.SaveToHTMLString(QString()))[1],
              QStringLiteral(".c0 {font-size:8pt;font-family: Tahoma;vertical-align: top}"));
}

// Cells that look different to the grid but write the same style text share
// one class: a colour not saved, a colour that is no colour, an underline the
// style leaves out. A cell that looks different again gets the next class.
TEST(ExGridHtml, CellsThatWriteOneStyleShareOneClass)
{
    struct Case {
        const char* what;
        std::function<void(TExStringGrid&)> set;
    };
    // Each case makes the cell at column 1, row 1 differ from its neighbours in a way that must
    // not reach the style text.
    const std::vector<Case> cases{
        {"colours not saved",
         [](TExStringGrid& g) {
             g.HTMLSettings()->SetSaveColor(false);
             g.SetColors(1, 1, TColor(0x123456));
         }},
        {"a font colour that is no colour",
         [](TExStringGrid& g) {
             // Both fonts change together so that header and body still share c0, and the handler
             // below alters the one cell.
             g.Font().SetColor(clNone);
             g.FixedFont()->SetColor(clNone);
             // The handler gets row before column, while SetCells and SetFontStyles take column
             // before row.
             g.OnGetCellColor = [](TObject*, int ARow, int ACol, TGridDrawState, TBrush*, TFont* AFont) {
                 if (ARow == 1 && ACol == 1)
                     AFont->SetColor(TColor(0x7FFFFFFF));
             };
         }},
        {"an underline", [](TExStringGrid& g) { g.SetFontStyles(1, 1, TFontStyles(fsUnderline)); }},
    };
    for (const Case& k : cases) {
        TExStringGrid grid;
        Uniform(grid, {"A", "B", "1", "2"});
        // The third row supplies a cell that really differs: bold must get c1. This shows that
        // classes are merged by their text and not simply all put into one.
        grid.SetRowCount(3);
        grid.SetCells(0, 2, QStringLiteral("bold"));
        grid.SetFontStyles(0, 2, TFontStyles(fsBold));
        k.set(grid);
        const QString html = grid.SaveToHTMLString(QString());
        // Counts the style rules themselves, so a class that is written but used by no cell would
        // fail here too.
        EXPECT_EQ(Lines(html).filter(QRegularExpression(QStringLiteral("^\\.c\\d+ \\{"))).size(), 2) << k.what;
        // Skips the TABLE tag and the four header lines, then takes two body rows of four lines
        // each.
        EXPECT_EQ(TableLines(html).mid(5, 8),
                  (QStringList{"<TR>", "<TD class=\"c0\">1</td>", "<TD class=\"c0\">2</td>", "</TR>", "<TR>",
                               "<TD class=\"c1\">bold</td>", "<TD class=\"c0\">&nbsp;</td>", "</TR>"}))
            << k.what;
    }
}

TEST(ExGridHtml, AMergedCellSpansAndTheCoveredCellHasNoLine)
{
    TExStringGrid grid;
    Uniform(grid, {"A", "B", "m", "covered"});
    // Starts at column 0, row 1 and is two columns wide and one row high, so it covers the cell to
    // the right.
    grid.MergeCells(0, 1, 2, 1);
    const QStringList table = TableLines(grid.SaveToHTMLString(QString()));
    EXPECT_EQ(table.mid(5, 3), (QStringList{"<TR>", "<TD class=\"c0\" COLSPAN=\"2\">m</td>", "</TR>"}));
}

TEST(ExGridHtml, LinksAreQuotedAndShortenedUnlessFull)
{
    struct Case {
        const char* text;
        bool full;
        const char* cell;
    };
    const Case cases[] = {
        {"http://x.org/p", false, "<a href=\"http://x.org/p\">x.org/p</a>"},
        {"http://x.org/p", true, "<a href=\"http://x.org/p\">http://x.org/p</a>"},
        {"http://x.org/?a=1&b=\"2\"", false, "<a href=\"http://x.org/?a=1&amp;b=&quot;2&quot;\">x.org/?a=1&b=\"2\"</a>"},
        {"mailto:me@x.org", false, "<a href=\"mailto:me@x.org\">me@x.org</a>"},
        {"plain", false, "plain"},
    };
    for (const Case& k : cases) {
        TExStringGrid grid;
        Uniform(grid, {"A", "B", k.text, "z"});
        grid.SetURLShow(true);
        grid.SetURLFull(k.full);
        const QStringList table = TableLines(grid.SaveToHTMLString(QString()));
        EXPECT_EQ(table[6], QStringLiteral("<TD class=\"c0\">") + k.cell + "</td>") << k.text;
    }
}

TEST(ExGridHtml, ABitmapCellWritesAJpegIntoTheImagesFolder)
{
    for (const bool exportImages : {true, false}) {
        SCOPED_TRACE(exportImages);
        // Clears images of an earlier pass or test, which could otherwise pass for output of this
        // save.
        QDir(Path("images")).removeRecursively();
        TExStringGrid grid;
        Uniform(grid, {"A", "B", "pic", "z"});
        TBitmap bitmap(8, 6);
        bitmap.image().fill(Qt::red);
        grid.AddBitmap(0, 1, &bitmap, false, haLeft, vaTop);
        grid.HTMLSettings()->SetExportImages(exportImages);
        grid.SaveToHTML(Path("t.html"));
        const QString html = QString::fromLatin1(testsupport::ReadFileBytes(Path("t.html")));
        const QString image = Path("images/img0.jpg");
        if (!exportImages) {
            EXPECT_FALSE(QDir(Path("images")).exists());
            EXPECT_FALSE(html.contains(QLatin1String("<img")));
            continue;
        }
        EXPECT_TRUE(html.contains(QStringLiteral("<TD class=\"c0\">pic<img src= \"file://") + image + "\"></td>"))
            << html.toStdString();
        const QImage decoded = platform::decodeJpeg(testsupport::ReadFileBytes(image), false);
        EXPECT_EQ(decoded.size(), QSize(8, 6));
        // JPEG is lossy, so a pixel from the middle is held to a threshold and not to exact red.
        EXPECT_GT(qRed(decoded.pixel(4, 3)), 200);
        grid.RemoveBitmap(0, 1);
    }
}

TEST(ExGridHtml, AnInterfaceCellWritesItsTextThenTheImageItDraws)
{
    QDir(Path("images")).removeRecursively();
    TExStringGrid grid;
    Uniform(grid, {"A", "B", "drawn", "z"});
    BlueCellObject object;
    grid.AddInterfacedCell(0, 1, &object);
    // A null object is accepted and leaves the cell an ordinary text cell, with no image number
    // used for it.
    grid.AddInterfacedCell(1, 1, nullptr);
    grid.SaveToHTML(Path("t.html"));
    const QString html = QString::fromLatin1(testsupport::ReadFileBytes(Path("t.html")));
    const QString image = Path("images/img0.jpg");
    EXPECT_TRUE(html.contains(QStringLiteral("<TD class=\"c0\">drawn<img src= \"file://") + image + "\"></td>"))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<TD class=\"c0\">z</td>"))) << "no object, the plain cell";
    EXPECT_FALSE(QFile::exists(Path("images/img1.jpg")));
    const QImage decoded = platform::decodeJpeg(testsupport::ReadFileBytes(image), false);
    EXPECT_EQ(decoded.size(), QSize(10, 4));
    EXPECT_GT(qBlue(decoded.pixel(5, 2)), 200);
    // White also has a high blue part, so low red is what tells the drawn fill from an unpainted
    // background.
    EXPECT_LT(qRed(decoded.pixel(5, 2)), 60);
}

TEST(ExGridHtml, HeaderAndFooterFilesSurroundTheTableAndShowOpensTheFileOnce)
{
    TExStringGrid grid;
    Uniform(grid, {"A", "B", "\u00e9", "z"});
    grid.HTMLSettings()->SetHeaderFile(testsupport::WriteTestFile("head.txt", "<html><body>\r\n"));
    grid.HTMLSettings()->SetFooterFile(testsupport::WriteTestFile("foot.txt", "</body></html>\r\n"));
    // Must exist before the save, because the save with true as its second argument opens the
    // file.
    OpenRecorder recorder;
    grid.SaveToHTML(Path("t.html"), true);
    const QByteArray bytes = testsupport::ReadFileBytes(Path("t.html"));
    EXPECT_TRUE(bytes.startsWith("<html><body>\r\n<style>\r\n"));
    EXPECT_TRUE(bytes.endsWith("</TABLE>\r\n</body></html>\r\n"));
    // U+00E9 is 233 in decimal, hence the numeric reference.
    EXPECT_TRUE(bytes.contains(">&#233;</td>")) << "no character becomes \"?\" in the 7-bit file";
    // The cast matters where char is signed: byte 0xE9 would read as -23 and slip under 128.
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char b) { return static_cast<unsigned char>(b) < 128; }))
        << "7-bit";
    EXPECT_EQ(recorder.opened, QStringList{Path("t.html")});

    // The header file is still readable, so an empty result shows that the footer's failure also
    // kept the header from being written.
    grid.HTMLSettings()->SetFooterFile(Path("missing.txt"));
    EXPECT_ANY_THROW(grid.SaveToHTML(Path("u.html")));
    EXPECT_TRUE(testsupport::ReadFileBytes(Path("u.html")).isEmpty()) << "nothing written when the footer cannot be read";
}

TEST(ExGridHtml, AppendKeepsTheFileAndUnicodeWritesUtf16)
{
    TExStringGrid grid;
    Uniform(grid, {"A", "B", "\u20ac", "z"});
    testsupport::WriteTestFile("t.html", "before\r\n");
    grid.AppendToHTML(Path("t.html"));
    EXPECT_TRUE(testsupport::ReadFileBytes(Path("t.html")).startsWith("before\r\n<style>"));
    // U+20AC is 8364 in decimal.
    EXPECT_TRUE(testsupport::ReadFileBytes(Path("t.html")).contains(">&#8364;</td>"));

    // The second argument leaves the file unopened, the third asks for UTF-16.
    grid.SaveToHTML(Path("w.html"), false, true);
    const QByteArray wide = testsupport::ReadFileBytes(Path("w.html"));
    // FF FE is the little-endian byte order mark. The next line skips these two bytes and halves
    // the rest to count 16-bit units, so it relies on the mark being there.
    ASSERT_TRUE(wide.startsWith("\xFF\xFE"));
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(wide.constData() + 2), (wide.size() - 2) / 2);
    EXPECT_TRUE(text.contains(QStringLiteral(">\u20ac</td>")));
}

TEST(ExGridHtml, XhtmlIsWellFormedAndNamesTheFilesEncoding)
{
    for (const bool unicode : {false, true}) {
        SCOPED_TRACE(unicode);
        TExStringGrid grid;
        Uniform(grid, {"A", "B", "x\r\ny", "\u00e9 & <"});
        grid.HTMLSettings()->SetXHTML(true);
        grid.HTMLSettings()->SetConvertSpecialChars(true);
        // Together with the line break, the special characters and the bitmap, the width covers
        // what plain HTML may write loosely and XML rejects: an unclosed br or img, a bare & or <,
        // an unquoted attribute.
        grid.HTMLSettings()->ColWidths()->Add(40);
        TBitmap bitmap(4, 4);
        grid.AddBitmap(1, 0, &bitmap, false, haLeft, vaTop);
        grid.SaveToHTML(Path("x.html"), false, unicode);
        const QByteArray bytes = testsupport::ReadFileBytes(Path("x.html"));
        pugi::xml_document doc;
        // pugixml drops the XML declaration by default. Without parse_declaration the first child
        // would be the HTML element and the encoding could not be checked.
        const pugi::xml_parse_result result
            = doc.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default | pugi::parse_declaration);
        EXPECT_TRUE(result) << result.description() << " at " << result.offset;
        EXPECT_STREQ(doc.document_element().name(), "HTML");
        const pugi::xml_node declaration = doc.first_child();
        EXPECT_STREQ(declaration.attribute("encoding").value(), unicode ? "utf-16" : "utf-8");
        grid.RemoveBitmap(1, 0);
    }
    TExStringGrid plain;
    Uniform(plain, {"A", "B", "x\r\ny", "z"});
    const QString html = plain.SaveToHTMLString(QString());
    EXPECT_TRUE(html.contains(QLatin1String("x<br>\ny</td>"))) << "without XHTML the text stays as it was";
}

TEST(ExGridHtml, ColumnWidthsGoToTheHeaderOrTheFirstBodyRow)
{
    TExStringGrid grid;
    Uniform(grid, {"A", "B", "1", "2"});
    // One width for two columns: only column 0 is given a WIDTH.
    grid.HTMLSettings()->ColWidths()->Add(40);
    QStringList table = TableLines(grid.SaveToHTMLString(QString()));
    EXPECT_EQ(table[2], QStringLiteral("<TD class=\"c0\" WIDTH=40>A</td>"));
    // The header row already carries the width, so the body row does not repeat it.
    EXPECT_EQ(table[6], QStringLiteral("<TD class=\"c0\">1</td>"));
    // With the fixed row left out, the first body row moves up to entry 2 and takes over the
    // width.
    grid.SetSaveFixedCells(false);
    // Turning word wrap off for the cells is what adds nowrap to the tag.
    grid.OnGetWordWrap = [](TObject*, int, int, bool& WordWrap) { WordWrap = false; };
    table = TableLines(grid.SaveToHTMLString(QString()));
    EXPECT_EQ(table[2], QStringLiteral("<TD class=\"c0\" nowrap width=40>1</td>"));
}
