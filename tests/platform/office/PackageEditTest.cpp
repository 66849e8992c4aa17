// Saving an opened .xlsx or .docx edits the package's bytes: the exact
// bytes of the edited parts for the shapes of XML the edits meet (prefixed
// names, self-closing elements, rows and cells to put between others, a
// document that begins or ends with a table), and the old file left whole
// when a part cannot be edited.

#include "platform/office/OleAutomation.h"
#include "platform/office/package/ZipPackage.h"
#include "platform/office/workbook/formulas/CellAddress.h"
#include "tests/support/LocaleChildren.h"
#include "tests/support/PythonCheck.h"
#include "tests/support/TempExeFolder.h"

#include <QFile>
#include <QtCore/QDate>

#include <gtest/gtest.h>

using namespace platform::office;
using testsupport::RunPython;
using testsupport::TestFolder;

namespace {

// These constants feed both the input packages and the expected bytes, so a saved part must keep
// the declaration and its trailing newline exactly. plainBook further down is built from them
// while statics are initialised, which goes in order of definition: they have to stay above it.
const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const QByteArray mainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const QByteArray relNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const QByteArray pkgRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";

// Writes a small package with exactly two worksheets and returns its path. The relationships part
// fixes rId1 to sheet1.xml and rId2 to sheet2.xml, so the Workbook bytes passed in must use those
// two ids. A test that needs one sheet still has to supply a second. Calling it again with the
// same name gives the next case a fresh package at the same path.
QString book(const QString& Name, const QByteArray& Workbook, const QByteArray& Sheet1, const QByteArray& Sheet2)
{
    const QString path = TestFolder() + "/" + Name;
    WriteZip(path, {{"[Content_Types].xml", declaration + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                                                          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                                                          "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
                                                          "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/></Types>"},
                    {"_rels/.rels", declaration + "<Relationships xmlns=\"" + pkgRelNs +
                                        "\"><Relationship Id=\"rId1\" Type=\"" + relNs + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
                    {"xl/workbook.xml", Workbook},
                    {"xl/_rels/workbook.xml.rels",
                     declaration + "<Relationships xmlns=\"" + pkgRelNs + "\"><Relationship Id=\"rId1\" Type=\"" + relNs +
                         "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + relNs +
                         "/worksheet\" Target=\"worksheets/sheet2.xml\"/></Relationships>"},
                    {"xl/worksheets/sheet1.xml", Sheet1},
                    {"xl/worksheets/sheet2.xml", Sheet2}});
    return path;
}

// Assigns a whole range in one Put, each cell holding the text "n", its row and its column, both
// counted from 0 within the range. The top left cell is thus n00, and row 19, column 7 gives n197.
// The texts stay distinct while there are at most ten columns. Rows and Cols must agree with
// Address, since they are not derived from it.
void putRange(const OleVariant& Sheet, const QString& Address, int Rows, int Cols)
{
    OleArray values(Rows, Cols, 0);
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Cols; ++c)
            values.At(r, c) = QStringLiteral("n%1%2").arg(r).arg(c);
    Sheet.Get("Range", {Address}).Put("Value", OleVariant(std::move(values)));
}

// Opens the package anew for each call, so a test compares what is on disk and not what the
// automation objects hold. Call it after the save.
QByteArray part(const QString& Path, const QString& Name) { return ZipReader(Path).Read(Name); }

} // namespace

TEST(PackageEdit, WrittenCellsGoIntoPrefixedAndSelfClosingElementsInOrder)
{
    // The prefixes x and rel are deliberately not the usual ones: written elements must take the
    // prefix this document declares. The zero in single quotes checks that an attribute's value is
    // replaced in place, with its own quotes kept.
    const QByteArray workbook = declaration + "<x:workbook xmlns:x=\"" + mainNs + "\" xmlns:rel=\"" + relNs +
                                "\"><x:sheets><x:sheet name=\"One\" sheetId=\"1\" rel:id=\"rId1\"/>"
                                "<x:sheet name=\"Two\" sheetId=\"4\" rel:id=\"rId2\"/></x:sheets>"
                                "<x:calcPr calcId=\"1\" fullCalcOnLoad='0'/></x:workbook>";
    // A self-closing sheetData has no inside to insert into. The edit must open it into a start
    // and an end tag while the line breaks and indentation around it stay.
    const QByteArray one = declaration + "<x:worksheet xmlns:x=\"" + mainNs + "\">\n  <x:sheetData/>\n</x:worksheet>";
    // Row 1 holds a formula and a styled cell, row 5 is empty and styled, row 7 follows.
    const QByteArray two = declaration + "<worksheet xmlns=\"" + mainNs +
                           "\"><cols><col min=\"2\" max=\"2\" style=\"4\"/></cols><sheetData>"
                           "<row r=\"1\"><c r=\"A1\"><f>1+1</f><v>2</v></c><c r=\"C1\" s=\"3\"><v>5</v></c></row>\n"
                           "<row r=\"5\" s=\"6\" customFormat=\"1\"/>\n"
                           "<row r=\"7\"><c r=\"A7\"><v>7</v></c></row></sheetData>"
                           "<mergeCells count=\"1\"><mergeCell ref=\"A7:B7\"/></mergeCells></worksheet>";
    const QString path = book("prefixed.xlsx", workbook, one, two);
    const OleVariant app = CreateOleObject("excel.application");
    const OleVariant opened = app.Get("WorkBooks").Call("Open", {path});
    putRange(opened.Get("Sheets", {"One"}), "B2:C2", 1, 2);
    // Six rows in one column meet each row shape of the sheet: row 1 has cells on both sides of B,
    // rows 2 to 4 and 6 do not exist, row 5 is self-closing, and row 7 must remain behind them
    // all.
    putRange(opened.Get("Sheets", {"Two"}), "B1:B6", 6, 1);
    // Writing an empty text clears a cell without removing it: C1 loses its value 5 but keeps its
    // element and style 3, as the expected bytes show.
    opened.Get("Sheets", {"Two"}).Get("Range", {"C1"}).Put("Value", "");
    opened.Call("Save");
    app.Call("Quit");

    // B2 and C2 share one new row element, and each new element, down to the text, carries the x
    // prefix.
    EXPECT_EQ(part(path, "xl/worksheets/sheet1.xml"),
              declaration + "<x:worksheet xmlns:x=\"" + mainNs +
                  "\">\n  <x:sheetData><x:row r=\"2\"><x:c r=\"B2\" t=\"inlineStr\"><x:is><x:t>n00</x:t></x:is></x:c>"
                  "<x:c r=\"C2\" t=\"inlineStr\"><x:is><x:t>n01</x:t></x:is></x:c></x:row></x:sheetData>\n</x:worksheet>");
    // Builds the expected bytes of one written cell in column B. The text counts rows from 0 while
    // the sheet counts from 1, so row 5 holds n40. Style is passed with its leading space because
    // it is pasted straight after the reference.
    const auto text = [](int Row, const char* Style) {
        return QByteArray("<c r=\"B") + QByteArray::number(Row) + "\"" + Style + " t=\"inlineStr\"><is><t>n" +
               QByteArray::number(Row - 1) + "0</t></is></c>";
    };
    // A new cell takes its style from the row if the row has one, otherwise from the column: B5
    // gets the row's 6, the other cells of B get the column's 4. New rows go directly before the
    // next existing row, so the line break after row 1 stays in front of row 2, and the one after
    // row 5 in front of row 6. A1 keeps its formula with the stored 2.
    EXPECT_EQ(part(path, "xl/worksheets/sheet2.xml").toStdString(),
              (declaration + "<worksheet xmlns=\"" + mainNs +
                  "\"><cols><col min=\"2\" max=\"2\" style=\"4\"/></cols><sheetData>"
                  "<row r=\"1\"><c r=\"A1\"><f>1+1</f><v>2</v></c>" + text(1, " s=\"4\"") + "<c r=\"C1\" s=\"3\"/></row>\n"
                  "<row r=\"2\">" + text(2, " s=\"4\"") + "</row><row r=\"3\">" + text(3, " s=\"4\"") + "</row>"
                  "<row r=\"4\">" + text(4, " s=\"4\"") + "</row>"
                  "<row r=\"5\" s=\"6\" customFormat=\"1\">" + text(5, " s=\"6\"") + "</row>\n"
                  "<row r=\"6\">" + text(6, " s=\"4\"") + "</row><row r=\"7\"><c r=\"A7\"><v>7</v></c></row></sheetData>"
                  "<mergeCells count=\"1\"><mergeCell ref=\"A7:B7\"/></mergeCells></worksheet>")
                  .toStdString());
    // Only the flag changes from 0 to 1, which asks the program that opens the workbook to
    // calculate everything again. Stored results may depend on cells that were written.
    EXPECT_EQ(part(path, "xl/workbook.xml"),
              declaration + "<x:workbook xmlns:x=\"" + mainNs + "\" xmlns:rel=\"" + relNs +
                  "\"><x:sheets><x:sheet name=\"One\" sheetId=\"1\" rel:id=\"rId1\"/>"
                  "<x:sheet name=\"Two\" sheetId=\"4\" rel:id=\"rId2\"/></x:sheets>"
                  "<x:calcPr calcId=\"1\" fullCalcOnLoad='1'/></x:workbook>");
}

TEST(PackageEdit, AnAddedSheetTakesTheNextFreeNamesAndTheWorkbooksPrefixes)
{
    // The sheet ids 1 and 4 leave a gap: the new sheet must get 5, one above the highest, and not
    // 3, the number of sheets. The workbook has no calcPr, but it has an extLst, which shows where
    // a missing calcPr is put in.
    const QByteArray workbook = declaration + "<x:workbook xmlns:x=\"" + mainNs + "\" xmlns:rel=\"" + relNs +
                                "\"><x:sheets><x:sheet name=\"One\" sheetId=\"1\" rel:id=\"rId1\"/>"
                                "<x:sheet name=\"Two\" sheetId=\"4\" rel:id=\"rId2\"/></x:sheets><x:extLst/></x:workbook>";
    const QByteArray sheet = declaration + "<worksheet xmlns=\"" + mainNs + "\"><sheetData/></worksheet>";
    const QString path = book("added.xlsx", workbook, sheet, sheet);
    const OleVariant app = CreateOleObject("excel.application");
    const OleVariant opened = app.Get("WorkBooks").Call("Open", {path});
    const OleVariant added = opened.Get("WorkSheets").Call("Add");
    added.Put("Name", "Three");
    putRange(added, "A1:A1", 1, 1);
    // Saving under the path the workbook was opened from replaces the package that the edit itself
    // starts from.
    opened.Call("SaveAs", {path});
    app.Call("Quit");
    // The new sheet element uses x for its name and rel for its id attribute, as its neighbours
    // do. The schema fixes the order of a workbook's children, so calcPr goes after the sheets and
    // before extLst.
    EXPECT_EQ(part(path, "xl/workbook.xml"),
              declaration + "<x:workbook xmlns:x=\"" + mainNs + "\" xmlns:rel=\"" + relNs +
                  "\"><x:sheets><x:sheet name=\"One\" sheetId=\"1\" rel:id=\"rId1\"/>"
                  "<x:sheet name=\"Two\" sheetId=\"4\" rel:id=\"rId2\"/><x:sheet name=\"Three\" sheetId=\"5\" rel:id=\"rId3\"/>"
                  "</x:sheets><x:calcPr fullCalcOnLoad=\"1\"/><x:extLst/></x:workbook>");
    // The new sheet has to be announced in three places that agree: rId3 in the workbook, the same
    // id here with its target, and a content type for that part. If one were absent, a reader
    // could not find or identify the sheet.
    EXPECT_TRUE(part(path, "xl/_rels/workbook.xml.rels")
                    .endsWith("<Relationship Id=\"rId3\" Type=\"" + relNs + "/worksheet\" Target=\"worksheets/sheet3.xml\"/></Relationships>"));
    EXPECT_TRUE(part(path, "[Content_Types].xml").endsWith("<Override PartName=\"/xl/worksheets/sheet3.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>"));
    EXPECT_TRUE(part(path, "xl/worksheets/sheet3.xml").contains("<c r=\"A1\" t=\"inlineStr\"><is><t>n00</t></is></c>"));
}

TEST(PackageEdit, APartThatCannotBeEditedLeavesTheFileWhole)
{
    // A sheet in UTF-16 parses, but its bytes are not where the parser's offsets say.
    const QByteArray workbook = declaration + "<workbook xmlns=\"" + mainNs + "\" xmlns:r=\"" + relNs +
                                "\"><sheets><sheet name=\"One\" sheetId=\"1\" r:id=\"rId1\"/>"
                                "<sheet name=\"Two\" sheetId=\"2\" r:id=\"rId2\"/></sheets></workbook>";
    const QString utf16 = "<?xml version=\"1.0\" encoding=\"UTF-16\"?><worksheet xmlns=\"" + QString::fromUtf8(mainNs) +
                          "\"><sheetData/></worksheet>";
    // The two leading bytes are the mark of little-endian UTF-16. The text follows in the
    // machine's own byte order, two bytes for each unit, so the fixture presumes a little-endian
    // machine.
    const QByteArray wide = QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(utf16.utf16()), utf16.size() * 2);
    const QByteArray plain = declaration + "<worksheet xmlns=\"" + mainNs + "\"><sheetData/></worksheet>";
    const QString path = book("wide.xlsx", workbook, wide, plain);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The whole package is kept, not just the sheet's part, so that a rewrite of the zip with
    // unchanged parts would also be noticed.
    const QByteArray before = file.readAll();
    file.close();
    const OleVariant app = CreateOleObject("excel.application");
    const OleVariant opened = app.Get("WorkBooks").Call("Open", {path});
    // Sheets takes a position as well as a name, counted from 1, so this is sheet One with the
    // UTF-16 part.
    putRange(opened.Get("Sheets", {1}), "A1:A1", 1, 1);
    try {
        opened.Call("Save");
        ADD_FAILURE() << "saved";
    } catch (const EOleError& e) {
        // The message must name both the file and the part, so that a user can tell which workbook
        // was refused and why.
        EXPECT_TRUE(e.Message().contains("wide.xlsx")) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains("part xl/worksheets/sheet1.xml is not UTF-8")) << e.Message().toStdString();
    }
    // Quitting comes before the comparison, so the bytes are checked after both the refused save
    // and the shutdown.
    app.Call("Quit");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

namespace {

const QByteArray plainBook = declaration + "<workbook xmlns=\"" + mainNs + "\" xmlns:r=\"" + relNs +
                             "\"><sheets><sheet name=\"One\" sheetId=\"1\" r:id=\"rId1\"/>"
                             "<sheet name=\"Two\" sheetId=\"2\" r:id=\"rId2\"/></sheets></workbook>";

// Wraps row elements into a complete worksheet. With no rows it yields an open and close pair of
// sheetData, not the self-closing form used in the first test.
QByteArray sharedSheet(const QByteArray& Rows)
{
    return declaration + "<worksheet xmlns=\"" + mainNs + "\"><sheetData>" + Rows + "</sheetData></worksheet>";
}

// Writes n00 to B2 and n01 to C2 and saves. When the save fails the application is still quit, and
// the bare throw passes on the same exception, so a caller can catch it as EOleError and read its
// message.
void writeB2C2(const QString& Path)
{
    const OleVariant app = CreateOleObject("excel.application");
    const OleVariant opened = app.Get("WorkBooks").Call("Open", {Path});
    putRange(opened.Get("Sheets", {"One"}), "B2:C2", 1, 2);
    try {
        opened.Call("Save");
    } catch (...) {
        app.Call("Quit");
        throw;
    }
    app.Call("Quit");
}

} // namespace

// Shared formula 0 has its text in B2, which is written; B3, C3 and B4 use
// it and stay. Formula 1's text stays in A3; formula 2 is written whole.
TEST(PackageEdit, ASharedFormulasTextMovesFromAWrittenCellToTheFirstCellThatUsesIt)
{
    // C3 uses formula 0 through an empty element with a separate end tag, B3 through a
    // self-closing one. Both count as users of the formula, and C3 must come back in the form it
    // had.
    const QByteArray row3 = "<row r=\"3\"><c r=\"A3\"><f t=\"shared\" ref=\"A3:A4\" si=\"1\">D3+1</f><v>1</v></c>"
                            "<c r=\"B3\"><f t=\"shared\" si=\"0\"/><v>6</v></c><c r=\"C3\"><f t=\"shared\" si=\"0\"></f><v>0</v></c></row>\n";
    const QByteArray row4 = "<row r=\"4\"><c r=\"A4\"><f t=\"shared\" si=\"1\"/><v>1</v></c><c r=\"B4\"><f t=\"shared\" si=\"0\"/><v>8</v></c></row>";
    // Formula 0 mixes a relative reference, an absolute one and a quoted text that looks like a
    // reference. Moved one row down, A2 becomes A3 while $A$1 and "B2" stay. C2 also uses the
    // formula but is overwritten too, so B3 is the first user left.
    const QByteArray rows = "<row r=\"2\"><c r=\"A2\"><v>2</v></c><c r=\"B2\"><f t=\"shared\" ref=\"B2:C4\" si=\"0\">A2*2+$A$1&amp;\"B2\"</f>"
                            "<v>4</v></c><c r=\"C2\"><f t=\"shared\" si=\"0\"/><v>0</v></c>"
                            "<c r=\"E2\"><f t=\"shared\" ref=\"E2:F2\" si=\"2\">E1</f></c><c r=\"F2\"><f t=\"shared\" si=\"2\"/></c></row>\n" +
                            row3 + row4;
    const QString path = book("shared.xlsx", plainBook, sharedSheet(rows), sharedSheet(""));
    writeB2C2(path);
    // The saved row 2 has no formula left; E2 and F2 are not written, so formula 2 stays.
    const QByteArray newRow3 = "<row r=\"3\"><c r=\"A3\"><f t=\"shared\" ref=\"A3:A4\" si=\"1\">D3+1</f><v>1</v></c>"
                               "<c r=\"B3\"><f t=\"shared\" ref=\"B3:C4\" si=\"0\">A3*2+$A$1&amp;\"B2\"</f><v>6</v></c>"
                               "<c r=\"C3\"><f t=\"shared\" si=\"0\"></f><v>0</v></c></row>\n";
    // The formula's range shrinks from B2:C4 to B3:C4, since it must start at the cell that now
    // holds the text. Row 4 stays byte for byte: its cells point to the formula by index, and the
    // index is unchanged.
    EXPECT_EQ(part(path, "xl/worksheets/sheet1.xml").toStdString(),
              sharedSheet("<row r=\"2\"><c r=\"A2\"><v>2</v></c><c r=\"B2\" t=\"inlineStr\"><is><t>n00</t></is></c>"
                          "<c r=\"C2\" t=\"inlineStr\"><is><t>n01</t></is></c>"
                          "<c r=\"E2\"><f t=\"shared\" ref=\"E2:F2\" si=\"2\">E1</f></c><c r=\"F2\"><f t=\"shared\" si=\"2\"/></c></row>\n" +
                          newRow3 + row4)
                  .toStdString());
    // An independent reader expands the shared formulas, which proves that the moved text gives
    // each remaining cell the formula it had. C3 lies one column right of B3, so A3 becomes B3; B4
    // lies one row below, so A3 becomes A4. A4 and F2 check the two formulas that were not moved.
    EXPECT_EQ(RunPython("import sys, openpyxl\n"
                        "s = openpyxl.load_workbook(sys.argv[1])['One']\n"
                        "print([s[c].value for c in ('B2', 'B3', 'C3', 'B4', 'A4', 'F2')])\n",
                        {path})
                  .trimmed()
                  .toStdString(),
              "['n00', '=A3*2+$A$1&\"B2\"', '=B3*2+$A$1&\"B2\"', '=A4*2+$A$1&\"B2\"', '=D4+1', '=F1']");
}

TEST(PackageEdit, ASharedFormulaThatCannotBeMovedRefusesTheSaveAndLeavesTheFileWhole)
{
    // The text's quote is not closed: where its references end cannot be told.
    const QByteArray rows = "<row r=\"2\"><c r=\"B2\"><f t=\"shared\" ref=\"B2:B3\" si=\"0\">A2&amp;\"x</f></c></row>"
                            "<row r=\"3\"><c r=\"B3\"><f t=\"shared\" si=\"0\"/></c></row>";
    const QString path = book("unmovable.xlsx", plainBook, sharedSheet(rows), sharedSheet(""));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    try {
        // B2 holds the formula's text and is overwritten, while B3 still needs it. The save can
        // therefore neither drop the text nor leave it where it is, and has to fail before the
        // file is touched.
        writeB2C2(path);
        ADD_FAILURE() << "saved";
    } catch (const EOleError& e) {
        EXPECT_TRUE(e.Message().contains("unmovable.xlsx")) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains("the shared formula of cell B2 cannot be moved to cell B3")) << e.Message().toStdString();
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

namespace {

const QByteArray wNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// Writes a document of two parts, the root relationships and the main part. Body goes in as it
// stands, so it must bring its own w:body element along with any section properties.
QString document(const QString& Name, const QByteArray& Body)
{
    const QString path = TestFolder() + "/" + Name;
    WriteZip(path, {{"_rels/.rels", declaration + "<Relationships xmlns=\"" + pkgRelNs + "\"><Relationship Id=\"rId1\" Type=\"" +
                                        relNs + "/officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
                    {"word/document.xml", declaration + "<w:document xmlns:w=\"" + wNs + "\">" + Body + "</w:document>"}});
    return path;
}

// Types a title paragraph at the start of the document, adds a paragraph, moves the selection and
// inserts a table of one cell there, then saves over the same path. It returns the bytes of the
// saved main part. The order matters: the position for the table is read only after the title and
// the added paragraph have shifted the text.
QByteArray appendTable(const QString& Path)
{
    const OleVariant word = CreateOleObject("word.application");
    const OleVariant doc = word.Get("Documents").Call("Open", {Path});
    word.Get("Selection").Call("TypeText", {"Title"});
    word.Get("Selection").Call("TypeParagraph");
    doc.Get("Paragraphs").Call("Add");
    word.Get("Selection").Call("Goto", {}, {{"what", 3}, {"which", -1}});
    const OleVariant end = word.Get("Selection").Get("End");
    // The same position serves as start and end, which makes an empty range: the table is inserted
    // there and replaces no text.
    const OleVariant table = doc.Get("Tables").Call("Add", {doc.Call("Range", {}, {{"start", end}, {"end", end}})},
                                                    {{"numRows", 1}, {"numColumns", 1}});
    table.Call("Cell", {}, {{"Row", 1}, {"Column", 1}}).Get("Range").Call("InsertAfter", {"x"});
    doc.Call("SaveAs", {Path});
    word.Call("Quit");
    return part(Path, "word/document.xml");
}

} // namespace

TEST(PackageEdit, DocumentsThatBeginOrEndWithATableGetTheTitleAndTableBesideTheirOwnBytes)
{
    // The old run is bold and the cell has a width. The expected title has no run properties, so
    // typing in front of this paragraph must neither take over its formatting nor disturb the
    // cell's properties.
    const QByteArray cell = "<w:tc><w:tcPr><w:tcW w:w=\"10\"/></w:tcPr><w:p><w:r><w:rPr><w:b/></w:rPr><w:t>old</w:t></w:r></w:p></w:tc>";
    const QByteArray table = "<w:tbl><w:tr>" + cell + "</w:tr></w:tbl>";
    // The exact bytes of a new table with one row and one column. Border, grid and cell markup are
    // written out in full, so a change to what the writer emits for tables has to be repeated
    // here.
    const QByteArray newTable = "<w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblBorders>"
                                "<w:top w:val=\"single\" w:sz=\"4\"/><w:left w:val=\"single\" w:sz=\"4\"/><w:bottom w:val=\"single\" w:sz=\"4\"/>"
                                "<w:right w:val=\"single\" w:sz=\"4\"/><w:insideH w:val=\"single\" w:sz=\"4\"/><w:insideV w:val=\"single\" w:sz=\"4\"/>"
                                "</w:tblBorders></w:tblPr><w:tblGrid><w:gridCol/></w:tblGrid><w:tr><w:tc><w:tcPr><w:tcW w:type=\"auto\"/></w:tcPr>"
                                "<w:p><w:r><w:t>x</w:t></w:r></w:p></w:tc></w:tr></w:tbl>";
    const QByteArray title = "<w:p><w:r><w:t>Title</w:t></w:r></w:p>";
    // Begins with a table: the title is typed into its first cell, before the old paragraph.
    const QByteArray sectPr = "<w:sectPr><w:pgSz w:w=\"11906\"/></w:sectPr>";
    // The document's own empty paragraph stays between the old table and the new one; without a
    // paragraph between them, two tables in a row would be shown as one. Another paragraph follows
    // the new table, and the section properties remain the last child of the body.
    EXPECT_EQ(appendTable(document("first.docx", "<w:body>" + table + "<w:p/>" + sectPr + "</w:body>")),
              declaration + "<w:document xmlns:w=\"" + wNs + "\"><w:body><w:tbl><w:tr><w:tc><w:tcPr><w:tcW w:w=\"10\"/></w:tcPr>" +
                  title + "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>old</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>" + newTable +
                  "<w:p/>" + sectPr + "</w:body></w:document>");
    // Ends with a table and has no section properties: the reader's closing
    // paragraph is written, so that the two tables stay apart.
    EXPECT_EQ(appendTable(document("last.docx", "<w:body><w:p><w:r><w:t>text</w:t></w:r></w:p>" + table + "</w:body>")),
              declaration + "<w:document xmlns:w=\"" + wNs + "\"><w:body>" + title + "<w:p><w:r><w:t>text</w:t></w:r></w:p>" +
                  table + "<w:p/>" + newTable + "<w:p/></w:body></w:document>");
}

// An array formula over C13:D13 (its text in C13, its second result a plain
// value in D13), as office programs store one.
TEST(PackageEdit, AWriteOverPartOfAnArrayFormulaIsRefusedAndOneOverAllOfItReplacesIt)
{
    const QByteArray workbook = declaration + "<workbook xmlns=\"" + mainNs + "\" xmlns:r=\"" + relNs +
                                "\"><sheets><sheet name=\"One\" sheetId=\"1\" r:id=\"rId1\"/>"
                                "<sheet name=\"Two\" sheetId=\"2\" r:id=\"rId2\"/></sheets></workbook>";
    const QByteArray arrayCell = "<c r=\"C13\"><f t=\"array\" ref=\"C13:D13\">A13:B13*2</f><v>2</v></c>";
    // A13 and B13 hold 1 and 2, so the array's stored results are 2 in C13 and 4 in D13. D13 has
    // no formula element of its own: only the ref in C13 tells that it belongs to the array.
    const QByteArray sheet = declaration + "<worksheet xmlns=\"" + mainNs + "\"><sheetData><row r=\"13\">"
                             "<c r=\"A13\"><v>1</v></c><c r=\"B13\"><v>2</v></c>" + arrayCell +
                             "<c r=\"D13\"><v>4</v></c></row></sheetData></worksheet>";
    // The first three ranges cover one of the array's two cells and must be refused. The next two
    // cover both, exactly or with cells around them. The last covers none of the array but changes
    // what it reads.
    const struct {
        const char* range;
        const char* refusal; // empty: saved
    } cases[] = {
        {"C13", "cells C13:D13 hold one array formula, and cell C13 would be written but cell D13 not"},
        {"D13", "cells C13:D13 hold one array formula, and cell D13 would be written but cell C13 not"},
        {"D12:D14", "cells C13:D13 hold one array formula, and cell D13 would be written but cell C13 not"},
        {"C13:D13", ""},
        {"A12:E14", ""},
        {"A13:B13", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        // Each case rebuilds the package, so a write that was saved in one case cannot influence
        // the next.
        const QString path = book("array.xlsx", workbook, sheet, sheet);
        const QByteArray before = ZipReader(path).Read("xl/worksheets/sheet1.xml");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        file.close();
        const OleVariant app = CreateOleObject("excel.application");
        const OleVariant opened = app.Get("WorkBooks").Call("Open", {path});
        CellRef first, last;
        ASSERT_TRUE(ParseRangeRef(c.range, first, last));
        // The size comes from the parsed range, both ends included: D12:D14 gives 3 rows and 1
        // column. A single cell such as C13 parses with both ends equal and gives 1 by 1.
        putRange(opened.Get("Sheets", {"One"}), c.range, last.Row - first.Row + 1, last.Col - first.Col + 1);
        QString failure;
        try {
            opened.Call("Save");
        } catch (const EOleError& e) {
            failure = e.Message();
        }
        app.Call("Quit");
        const QByteArray after = part(path, "xl/worksheets/sheet1.xml");
        // A text here means the save must fail: the message starts with the path and names a
        // written and an unwritten cell of the array. The file is then compared as a whole, and
        // the checks for a saved sheet are skipped.
        if (*c.refusal) {
            EXPECT_TRUE(failure.startsWith(path + ": ") && failure.contains(c.refusal)) << failure.toStdString();
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), bytes) << "the file stays whole";
            continue;
        }
        EXPECT_EQ(failure, "");
        // Among the cases that save, only A13:B13 leaves the array standing; the other two
        // overwrite all of it.
        const bool covered = QByteArray(c.range) != "A13:B13";
        // the array reads the cells written: it stays, without its stored results
        const QByteArray keptArray = "<c r=\"C13\"><f t=\"array\" ref=\"C13:D13\">A13:B13*2</f></c><c r=\"D13\"></c>";
        // After the write A13 and B13 hold texts, so the stored 2 and 4 are out of date. Both are
        // removed, and D13 remains as an empty cell inside the array's range.
        EXPECT_EQ(after.contains(keptArray), !covered) << after.toStdString();
        EXPECT_EQ(after.contains("t=\"array\""), !covered) << "an array written whole is replaced";
        // Guards the fixture: the array was in the package before the save, so its absence
        // afterwards is the work of the write.
        EXPECT_EQ(before.contains(arrayCell), true);
    }
}

// Readers that trust a sheet's dimension read no further than it says.
TEST(PackageEdit, TheSheetsDimensionCoversTheOldRangeAndTheWrittenCells)
{
    const QByteArray workbook = declaration + "<workbook xmlns=\"" + mainNs + "\" xmlns:r=\"" + relNs +
                                "\"><sheets><sheet name=\"One\" sheetId=\"1\" r:id=\"rId1\"/>"
                                "<sheet name=\"Two\" sheetId=\"2\" r:id=\"rId2\"/></sheets></workbook>";
    // The cells B2 and E13 are the same for every dimension, so the range really in use is B2:E13.
    // The cases differ only in what the dimension claims.
    const auto sheet = [](const QByteArray& Dimension) {
        return declaration + "<worksheet xmlns=\"" + mainNs + "\">" + Dimension +
               "<sheetData><row r=\"2\"><c r=\"B2\"><v>1</v></c></row><row r=\"13\"><c r=\"E13\"><v>2</v></c></row>"
               "</sheetData></worksheet>";
    };
    // A readable dimension is widened as it stands, not recomputed: A1 with C3 written gives
    // A1:C3, although E13 holds a value. One that cannot be read is worked out from the cells: B2
    // and E13 together with A20 span columns A to E and rows 2 to 20, hence A2:E20. A sheet
    // without a dimension gets none.
    const struct {
        const char* what;
        QByteArray dimension;
        const char* written;
        QByteArray expected; // the dimension after the save
    } cases[] = {
        {"20 rows by 8 columns over A1:E13", "<dimension ref=\"A1:E13\"/>", "A1:H20", "<dimension ref=\"A1:H20\"/>"},
        {"cells beside and below the range", "<dimension ref=\"B2:E13\"/>", "G15:H16", "<dimension ref=\"B2:H16\"/>"},
        {"cells above and left of the range", "<dimension ref=\"B2:E13\"/>", "A1:A1", "<dimension ref=\"A1:E13\"/>"},
        {"cells inside the range", "<dimension ref=\"A1:E13\"/>", "C3:D4", "<dimension ref=\"A1:E13\"/>"},
        {"a single-cell dimension", "<dimension ref=\"A1\"/>", "C3:C3", "<dimension ref=\"A1:C3\"/>"},
        {"a dimension that cannot be read", "<dimension ref=\"nonsense\"/>", "A20:A20", "<dimension ref=\"A2:E20\"/>"},
        {"no dimension", "", "A20:A20", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = book("dimension.xlsx", workbook, sheet(c.dimension), sheet(""));
        const OleVariant app = CreateOleObject("excel.application");
        const OleVariant opened = app.Get("WorkBooks").Call("Open", {path});
        CellRef first, last;
        ASSERT_TRUE(ParseRangeRef(c.written, first, last));
        putRange(opened.Get("Sheets", {"One"}), c.written, last.Row - first.Row + 1, last.Col - first.Col + 1);
        opened.Call("Save");
        app.Call("Quit");
        const QByteArray saved = part(path, "xl/worksheets/sheet1.xml");
        // The characters on both sides pin the place too: the dimension must directly follow a tag
        // and directly precede sheetData. An empty expectation means that the word must not occur
        // in the sheet at all.
        EXPECT_TRUE(c.expected.isEmpty() ? !saved.contains("dimension") : saved.contains(">" + c.expected + "<sheetData>"))
            << saved.toStdString();
    }
    // openpyxl in read-only mode reads as far as the dimension says.
    const QString path = book("readonly.xlsx", workbook, sheet("<dimension ref=\"A1:E13\"/>"), sheet(""));
    const OleVariant app = CreateOleObject("excel.application");
    const OleVariant opened = app.Get("WorkBooks").Call("Open", {path});
    putRange(opened.Get("Sheets", {"One"}), "A1:H20", 20, 8);
    opened.Call("Save");
    app.Call("Quit");
    // With the old A1:E13 left in place, this reader would stop short of the written cells. The
    // last value printed is row 19, column 7 counted from 0, the far corner of A1:H20.
    EXPECT_EQ(RunPython(R"py(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1], read_only=True)["One"]
rows = list(ws.iter_rows(values_only=True))
print(ws.max_row, ws.max_column, len(rows), len(rows[0]), rows[19][7])
)py",
                        {path})
                  .trimmed(),
              "20 8 20 8 n197");
}

namespace {

// Date cells of a sheet stored as ISO text, on the days the clocks change
// in the zones the children run in (forward at 02:00 in Berlin, at
// midnight in Santiago and Cairo).
struct IsoDateCell {
    // The cell's content exactly as it stands in the sheet's XML: a date alone or with a time,
    // optionally with a fraction of a second or a closing Z.
    const char* text;
    double serial;
};

// The sheet's serial of a calendar date and wall-clock time: days since
// 30 December 1899 and the fraction of the day.
double sheetSerial(int Year, int Month, int Day, int Hour = 0, int Minute = 0, double Second = 0)
{
    // QDate counts calendar days and knows no zone, so the expected value is the same in each
    // child. 31 March 2024 at 02:30 is day 45382 plus 9000 of 86400 seconds, about 45382.10417.
    return double(QDate(1899, 12, 30).daysTo(QDate(Year, Month, Day))) + (Hour * 3600 + Minute * 60 + Second) / 86400.0;
}

// Several of these moments do not exist or occur twice in one of the zones, so a conversion
// through local time would shift them. A date alone must give a whole number. The entry ending in
// Z is expected at the 00:15 it shows, not moved into the local zone.
const IsoDateCell isoDateCells[] = {
    {"2024-03-31T02:30:00", sheetSerial(2024, 3, 31, 2, 30)},
    {"2024-10-27T02:30:00", sheetSerial(2024, 10, 27, 2, 30)},
    {"2024-09-08", sheetSerial(2024, 9, 8)},
    {"2024-04-26", sheetSerial(2024, 4, 26)},
    {"2024-09-08T00:15:00Z", sheetSerial(2024, 9, 8, 0, 15)},
    {"2023-04-28T00:30:00.250", sheetSerial(2023, 4, 28, 0, 30, 0.25)},
};

} // namespace

// A date cell stored as ISO text is the calendar date and wall-clock time
// it shows in every zone, a user's copy running in each.
TEST(PackageEdit, AnIsoDateCellIsTheMomentItShowsInEveryZone)
{
    // Children run from this same test program. A child that got past this point would start
    // children of its own.
    if (testsupport::IsLocaleChild())
        GTEST_SKIP();
    std::vector<testsupport::LocaleChildJob> jobs;
    // Each job differs only in its zone. UTC has no clock changes and serves as the plain case;
    // Lord Howe Island moves its clocks by half an hour, not a full one.
    for (const char* zone : {"UTC", "Europe/Berlin", "America/Santiago", "Africa/Cairo", "Australia/Lord_Howe"})
        jobs.push_back({QStringLiteral("en_US"), QString(), QString::fromLatin1(zone)});
    // The child test is chosen by this string, so it has to match the suite and test name below.
    // Renaming the one without the other would cut the link between them.
    const auto failed = testsupport::RunLocaleChildren(jobs, QStringLiteral("PackageEditZoneChild.IsoDateCells"));
    EXPECT_TRUE(failed.empty()) << failed.size() << " zones failed:" << testsupport::LocaleChildFailures(failed);
}

// Does the actual checking, within a process whose zone was set before it started. In an ordinary
// run it skips itself, and the test above starts it once for each zone.
TEST(PackageEditZoneChild, IsoDateCells)
{
    if (!testsupport::IsLocaleChild())
        GTEST_SKIP();
    // Each entry gets a row of its own in column A, the first in A1. The reading loop below
    // derives the address from the same index plus one, so the two loops must keep the same
    // numbering.
    QByteArray rows;
    for (size_t i = 0; i < std::size(isoDateCells); ++i)
        rows += "<row r=\"" + QByteArray::number(qsizetype(i) + 1) + "\"><c r=\"A" + QByteArray::number(qsizetype(i) + 1) +
                "\" t=\"d\"><v>" + isoDateCells[i].text + "</v></c></row>";
    const QByteArray workbook = declaration + "<workbook xmlns=\"" + mainNs + "\" xmlns:r=\"" + relNs +
                                "\"><sheets><sheet name=\"One\" sheetId=\"1\" r:id=\"rId1\"/>"
                                "<sheet name=\"Two\" sheetId=\"2\" r:id=\"rId2\"/></sheets></workbook>";
    const QByteArray one = declaration + "<worksheet xmlns=\"" + mainNs + "\"><sheetData>" + rows + "</sheetData></worksheet>";
    const QByteArray two = declaration + "<worksheet xmlns=\"" + mainNs + "\"><sheetData/></worksheet>";
    const QString path = book("isodates.xlsx", workbook, one, two);
    const OleVariant app = CreateOleObject("excel.application");
    const OleVariant opened = app.Get("WorkBooks").Call("Open", {path});
    const OleVariant sheet = opened.Get("Sheets", {"One"});
    for (size_t i = 0; i < std::size(isoDateCells); ++i) {
        const OleVariant v = sheet.Get("Range", {QStringLiteral("A%1").arg(i + 1)}).Get("Value");
        // The tolerance is a hundred-millionth of a day, just under a millisecond. That allows for
        // rounding, while a lost quarter of a second or a shift of half an hour would fail.
        EXPECT_NEAR(v.ToNumber(), isoDateCells[i].serial, 1e-8)
            << qgetenv("TZ").toStdString() << " " << isoDateCells[i].text << " read as " << v.ToText().toStdString();
    }
    app.Call("Quit");
}
