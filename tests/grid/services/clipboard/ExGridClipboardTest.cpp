/*
 * Drives copy, cut, paste and series filling of string grids and checks the cells, the clipboard
 * formats, the events and the undo history that result. Most tests fill a grid, set its navigation
 * switches, select a rectangle and then call the clipboard method, in that order, because the
 * method acts on the current selection and switches. The clipboard is shared by the whole process,
 * so a test puts its own content there before it pastes. Locale-dependent tests hold a scoped
 * format setting while the grid reads and writes texts. A QGuiApplication must exist for the
 * clipboard to work.
 */
#include "grid/engine/ExGrid.h"
#include "grid/engine/paint/ExGridAppearance.h"
#include "grid/foundation/cellstore/BaseGrid.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "grid/cells/dragdrop/esgdd.h"
#include "platform/core/locale/DateTimeText.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/locale/NumberText.h"
#include "platform/ui/window/Clipboard.h"
#include "tests/grid/services/ServicesTestGrid.h"
#include "tests/grid/services/clipboard/ClipboardTestGrid.h"

#include <QtCore/QBuffer>
#include <QtCore/QLocale>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <gtest/gtest.h>

#include <set>

using namespace cliptest;
using servicestest::rowTexts;

namespace {

// Offers plain text and no other format, so that a paste after it has no cell block or rich text
// to choose instead. Nothing is handed over before Commit.
void PutText(const QString& text)
{
    platform::TClipboardWriter writer;
    writer.SetText(text);
    writer.Commit();
}

// Leaves the grid's selection on the copied rectangle, so a caller that pastes into the same grid
// must select the target afterwards. Several tests ignore the result and call this just to load
// the clipboard.
QString CopiedText(TExStringGrid& grid, const TGridRect& selection)
{
    grid.SetSelection(selection);
    grid.CopySelectionToClipboard();
    return platform::ClipboardText();
}

// Two cells copied and pasted with the smart clipboard over the five rows
// beside them: the column the series filled.
std::vector<QString> SmartSeries(const QString& first, const QString& second)
{
    TExStringGrid grid;
    // The two values stand in column 0, rows 0 and 1. Column 1 starts empty, so whatever is read
    // from it later was written by the paste.
    Fill(grid, 2, 5, {{first}, {second}});
    grid.Navigation()->SetAllowSmartClipboard(true);
    CopiedText(grid, TGridRect{0, 0, 0, 1});
    // Rectangles are given as left, top, right, bottom: this one is column 1, rows 0 to 4. Two
    // copied values meet five cells, so rows 0 and 1 take the copies and rows 2 to 4 have to be
    // continued.
    grid.SetSelection(TGridRect{1, 0, 1, 4});
    grid.PasteSelectionFromClipboard();
    return Column(grid, 1);
}

} // namespace

// ---- copy -------------------------------------------------------------------------------------

TEST(ExGridClipboardCopy, TextOfTheSelection)
{
    struct Case {
        const char* name;
        TGridRect selection;
        const char* text;
    };
    // Several rows end with a line break after the last one, a single row has none. A cell that
    // holds a line break itself is put in quotes, so that its break cannot be taken for the end of
    // a row.
    const Case cases[] = {
        {"2 x 2", {0, 0, 1, 1}, "a\tb\r\nc\td\r\n"},
        {"one row", {0, 0, 1, 0}, "a\tb"},
        {"one cell", {1, 1, 1, 1}, "d"},
        {"multi-line cell", {2, 0, 2, 0}, "\"x\r\ny\""},
    };
    // The expected text is the same with the Excel format on and off, and the same from the
    // clipboard as from GetSelectionAsText, which works on the selection CopiedText left behind.
    for (const bool excel : {false, true})
        for (const Case& k : cases) {
            TExStringGrid grid;
            Fill(grid, 3, 2, {{"a", "b", "x\r\ny"}, {"c", "d"}});
            grid.SetExcelClipboardFormat(excel);
            EXPECT_EQ(CopiedText(grid, k.selection), QString::fromLatin1(k.text)) << k.name << " excel " << excel;
            EXPECT_EQ(grid.GetSelectionAsText(), QString::fromLatin1(k.text)) << k.name;
        }
}

TEST(ExGridClipboardCopy, TheCellsBlockIsTheBinaryStreamAlone)
{
    TExStringGrid grid;
    Fill(grid, 3, 3, {{"a", "b"}, {"c", "d"}});
    grid.Navigation()->SetAllowFmtClipboard(true);
    CopiedText(grid, TGridRect{0, 0, 1, 1});
    // The reference bytes come from saving the same rectangle straight into a buffer. Comparing
    // whole arrays means that a prefix, a length or a closing zero added on the way to the
    // clipboard would fail the test.
    QBuffer expected;
    expected.open(QIODevice::WriteOnly);
    grid.SaveRectToBinStream(TRect{0, 0, 1, 1}, expected);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // An assertion that ends the test, since the next line dereferences the pointer.
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->data(GridCellsMimeType()), expected.data());
    EXPECT_EQ(platform::ClipboardText(), QStringLiteral("a\tb\r\nc\td\r\n")) << "the text goes along";
}

TEST(ExGridClipboardCopy, RichTextOfTheFirstCellGoesAlongWhenAllowed)
{
    TExStringGrid grid;
    Fill(grid, 2, 1, {{"{\\rtf1 \u00e9}", "b"}});
    // The first copy is made with the switch still off and must offer no rich text. The second
    // copies the same cells, so the switch alone makes the difference.
    CopiedText(grid, TGridRect{0, 0, 1, 0});
    EXPECT_FALSE(platform::ClipboardHasFormat(platform::CF_RichText));
    grid.Navigation()->SetAllowRTFClipboard(true);
    CopiedText(grid, TGridRect{0, 0, 1, 0});
    // The length 10 is given because the array ends in a zero byte that belongs to the expected
    // data: nine characters of markup and the terminator. The accented letter is the single
    // Latin-1 byte E9, not a two-byte UTF-8 sequence.
    EXPECT_EQ(platform::ClipboardBytes(platform::CF_RichText), QByteArray("{\\rtf1 \xe9}\0", 10));
}

TEST(ExGridClipboardCopy, ARichTextCellIsOfferedAsTextRtfBesideItsPlainText)
{
    // The font and colour tables, bold switches and a paragraph break give the conversion to plain
    // text something to drop. The words must survive as "bold red" and "next", with no control
    // word left between them.
    const QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                                       "\\b bold \\b0\\cf1 red\\par next}");
    TExStringGrid grid;
    Fill(grid, 1, 1, {{rtf}});
    grid.Navigation()->SetAllowRTFClipboard(true);
    const QString text = CopiedText(grid, TGridRect{0, 0, 0, 0});
    EXPECT_TRUE(text.contains(QLatin1String("bold red")) && text.contains(QLatin1String("next"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("rtf")));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data && data->hasFormat(QStringLiteral("text/rtf")));
    // The rich text is passed on as it stands in the cell, one byte per character, with one zero
    // byte at the end.
    EXPECT_EQ(data->data(QStringLiteral("text/rtf")), rtf.toLatin1() + '\0');
}

TEST(ExGridClipboardCopy, HtmlCarriesTheOffsetsHeaderAndLosesNoCharacter)
{
    TExStringGrid grid;
    Fill(grid, 2, 1, {{"\u00e9", "\u0107"}});
    // The two letters differ in kind: the first exists in Latin-1 and stays one byte, the second
    // does not and becomes a numeric reference. After this replacement each character of the
    // fragment is one byte, so its size can be used below as a byte count.
    const QString fragment = grid.SaveToHTMLString(QString()).replace(QStringLiteral("\u0107"), QStringLiteral("&#263;"));
    grid.CopyToClipBoardAsHTML();
    const QByteArray html = platform::ClipboardBytes(platform::CF_HTML);
    // Reads the eight digits that follow a label in the header. They are zero-padded decimals, as
    // in StartHTML:00000097, and count bytes from the very start of the data.
    const auto offset = [&](const char* label) {
        const qsizetype at = html.indexOf(label) + qsizetype(strlen(label));
        return html.mid(at, 8).toInt();
    };
    EXPECT_TRUE(html.startsWith("Version:1.0\r\nStartHTML:00000097\r\n"));
    // The header takes 97 bytes and the markup before the fragment runs up to byte 274, which
    // leaves 177 bytes for it. The 32 bytes from EndFragment to EndHTML close the document, hence
    // 274 + 32 = 306. EndHTML must also equal the full size, so nothing may follow the document.
    EXPECT_EQ(offset("StartFragment:"), 274);
    EXPECT_EQ(offset("EndFragment:"), fragment.size() + 274);
    EXPECT_EQ(offset("EndHTML:"), fragment.size() + 306);
    EXPECT_EQ(offset("EndHTML:"), html.size());
    EXPECT_EQ(html.mid(274, fragment.size()), fragment.toLatin1());
    EXPECT_TRUE(html.contains(">\xe9</td>"));
    EXPECT_TRUE(html.contains(">&#263;</td>"));
    EXPECT_EQ(platform::ClipboardText(), QString::fromLatin1(html));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // The HTML offered to other programs through Qt starts after the 97-byte header, and its
    // accented letter is written as a reference, which does not depend on the reader's character
    // set.
    EXPECT_EQ(data->html(), QString::fromLatin1(html.mid(97)).replace(QStringLiteral("\u00e9"), QStringLiteral("&#233;")));
}

// ---- cut --------------------------------------------------------------------------------------

TEST(ExGridClipboardCut, RefusedCellsKeepTheirTextAndUndoRestoresTheRest)
{
    TExStringGrid grid;
    Fill(grid, 2, 2, {{"a", "b"}, {"c", "d"}});
    TExGridUndoRedo undo;
    grid.SetUndoRedo(&undo);
    // The handler receives the row before the column. It refuses one cell, column 1 of row 0,
    // which holds "b".
    grid.OnCanEditCell = [](TObject*, int ARow, int ACol, bool& CanEdit) { CanEdit = !(ACol == 1 && ARow == 0); };
    int changed = 0;
    grid.OnCellsChanged = [&](TObject*, const TRect&) { ++changed; };
    grid.SetSelection(TGridRect{0, 0, 1, 1});
    grid.CutSelectionToClipboard();
    // The copy takes the whole selection, the refused cell included; the edit check decides just
    // what is emptied afterwards.
    EXPECT_EQ(platform::ClipboardText(), QStringLiteral("a\tb\r\nc\td\r\n"));
    EXPECT_EQ(rowTexts(grid, 0), (std::vector<QString>{"", "b"}));
    EXPECT_EQ(rowTexts(grid, 1), (std::vector<QString>{"", ""}));
    // Three cells are emptied, yet the change event comes once for the cut as a whole.
    EXPECT_EQ(changed, 1);
    // A single Undo is enough for all the emptied cells, so the cut is recorded as one step and
    // not cell by cell.
    undo.Undo();
    EXPECT_EQ(rowTexts(grid, 0), (std::vector<QString>{"a", "b"}));
    EXPECT_EQ(rowTexts(grid, 1), (std::vector<QString>{"c", "d"}));
}

TEST(ExGridClipboardCut, DisjunctRowsEmptyOnlyEditableCellsWithUndo)
{
    for (const bool always : {false, true}) {
        SCOPED_TRACE(always);
        TExStringGrid grid;
        Fill(grid, 2, 3, {{"a", "b"}, {"c", "d"}, {"e", "f"}});
        TExGridUndoRedo undo;
        grid.SetUndoRedo(&undo);
        grid.Navigation()->SetAllowClipboardAlways(always);
        grid.MouseActions()->SetDisjunctRowSelect(true);
        // Rows 0 and 2 are selected and row 1 between them is not. The clipboard text must join
        // the two rows directly, and "c" in row 1 must outlive the cut.
        grid.SetRowSelect(0, true);
        grid.SetRowSelect(2, true);
        // Column 1 is refused in every row, so the cut may empty column 0 alone, whatever the
        // always switch says.
        grid.OnCanEditCell = [](TObject*, int, int ACol, bool& CanEdit) { CanEdit = ACol != 1; };
        grid.CutSelectionToClipboard();
        EXPECT_EQ(platform::ClipboardText(), QStringLiteral("a\tb\r\ne\tf\r\n"));
        EXPECT_EQ(Column(grid, 0), (std::vector<QString>{"", "c", ""}));
        // AllowClipboardAlways does not pass the edit check
        EXPECT_EQ(Column(grid, 1), (std::vector<QString>{"b", "d", "f"}));
        undo.Undo();
        EXPECT_EQ(Column(grid, 0), (std::vector<QString>{"a", "c", "e"}));
    }
}

// A cut with the cell format empties the cell and resets its looks; the
// row hidden after, Undo gives both back to the hidden record, and Redo
// takes them again: the step does what it names, wherever the row stands.
TEST(ExGridClipboardCut, UndoAndRedoOfACutWithItsFormatReachAHiddenRow)
{
    TExStringGrid grid;
    Fill(grid, 2, 3, {{"a", "b"}, {"c", "d"}, {"e", "f"}});
    TExGridUndoRedo undo;
    grid.SetUndoRedo(&undo);
    grid.Navigation()->SetAllowFmtClipboard(true);
    // A colour set by hand gives the cell a look that the cut can take away and Undo can bring
    // back. Without it the test could see the text alone.
    grid.CellProperties(0, 1)->SetBrushColor(clRed);
    grid.SetSelection(TGridRect{0, 1, 0, 1});
    grid.CutSelectionToClipboard();
    ASSERT_EQ(Column(grid, 0), (std::vector<QString>{"a", "", "e"}));
    // With row 1 hidden, display row 1 is the former row 2. A history step that went by display
    // position would write "c" over "e" or next to it, which the column check below would show.
    grid.HideRow(1);
    ASSERT_TRUE(undo.CanUndo());
    undo.Undo();
    // The rows are shown again before the checks, so that index 1 means the same record as at the
    // start. The row is then hidden a second time to put Redo to the same test.
    grid.UnHideRowsAll();
    EXPECT_EQ(Column(grid, 0), (std::vector<QString>{"a", "c", "e"}));
    EXPECT_EQ(grid.CellProperties(0, 1)->BrushColor(), clRed);
    grid.HideRow(1);
    ASSERT_TRUE(undo.CanRedo());
    undo.Redo();
    grid.UnHideRowsAll();
    EXPECT_EQ(Column(grid, 0), (std::vector<QString>{"a", "", "e"}));
    EXPECT_NE(grid.CellProperties(0, 1)->BrushColor(), clRed);
}

// ---- paste ------------------------------------------------------------------------------------

TEST(ExGridClipboardPaste, TextIntoOneCellCountsFieldsLinesAndColumns)
{
    TExStringGrid grid;
    Fill(grid, 3, 3);
    int rows = 0, cols = 0;
    // The closing line break opens a second, empty line. That gives the fields "a", "b" and an
    // empty one, so 3, and two lines. The grid has three rows, so the extra line has room and the
    // row count stays.
    EXPECT_EQ(grid.PasteTextAt(0, 0, QStringLiteral("a\tb\r\n"), rows, cols), 3);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(cols, 1);
    EXPECT_EQ(rowTexts(grid, 0), (std::vector<QString>{"a", "b", ""}));
    EXPECT_EQ(grid.RowCount(), 3);

    // Line breaks inside the quotes belong to the cell, the blank line too, and are kept as plain
    // line feeds. The tab after the closing quote then moves on to the next column of the same
    // row.
    PutText(QStringLiteral("\"x\n\ny\"\tz"));
    grid.SetSelection(TGridRect{1, 2, 1, 2});
    grid.PasteSelectionFromClipboard();
    EXPECT_EQ(grid.Cells(1, 2), QStringLiteral("x\n\ny"));
    EXPECT_EQ(grid.Cells(2, 2), QStringLiteral("z"));
}

TEST(ExGridClipboardPaste, GrowthFollowsItsSwitches)
{
    struct Case {
        bool rows;
        bool cols;
        int colCount;
        int rowCount;
    };
    // The block of 2 x 2 starts at the last cell of a 2 x 2 grid, so it sticks out by one column
    // and one row. Each switch adds its own direction and the values without a place are dropped.
    const Case cases[] = {{true, true, 3, 3}, {false, true, 3, 2}, {true, false, 2, 3}, {false, false, 2, 2}};
    for (const Case& k : cases) {
        TExStringGrid grid;
        Fill(grid, 2, 2);
        grid.Navigation()->SetAllowClipboardRowGrow(k.rows);
        grid.Navigation()->SetAllowClipboardColGrow(k.cols);
        PutText(QStringLiteral("a\tb\r\nc\td\r\n"));
        grid.SetSelection(TGridRect{1, 1, 1, 1});
        grid.PasteSelectionFromClipboard();
        EXPECT_EQ(grid.ColCount(), k.colCount) << k.rows << k.cols;
        EXPECT_EQ(grid.RowCount(), k.rowCount) << k.rows << k.cols;
        EXPECT_EQ(grid.Cells(1, 1), QStringLiteral("a"));
        // Cell (2,2) exists just when both directions have grown.
        if (k.rows && k.cols) {
            EXPECT_EQ(grid.Cells(2, 2), QStringLiteral("d"));
        }
    }
}

// Inserted rows make the room the pasted rows need: none more is added,
// as text or as the grid's cell block, near the end of the grid too.
TEST(ExGridClipboardPaste, InsertAddsRowsAndKeepsTheRowsBelow)
{
    struct Case {
        bool cells; // the cell block, else text
        int at;
        std::vector<QString> column;
    };
    // The new rows go above the selected one: at 1 they push "below" down, at 2 they push "last"
    // down. Either way 3 rows and 2 pasted ones make exactly 5, so a paste that also grew the grid
    // would show as an extra empty entry.
    const std::vector<Case> cases{
        {false, 1, {"top", "x", "y", "below", "last"}},
        {false, 2, {"top", "below", "x", "y", "last"}},
        {true, 1, {"top", "x", "y", "below", "last"}},
        {true, 2, {"top", "below", "x", "y", "last"}},
    };
    for (const Case& k : cases) {
        TExStringGrid source;
        Fill(source, 1, 2, {{"x"}, {"y"}});
        // The switch is set alike on both grids: the source decides by it whether the cell block
        // is offered, the target whether it is taken. With it off, the same two values travel as
        // text.
        source.Navigation()->SetAllowFmtClipboard(k.cells);
        CopiedText(source, TGridRect{0, 0, 0, 1});
        TExStringGrid grid;
        Fill(grid, 1, 3, {{"top"}, {"below"}, {"last"}});
        grid.Navigation()->SetAllowFmtClipboard(k.cells);
        grid.Navigation()->SetClipboardPasteAction(paInsert);
        grid.SetSelection(TGridRect{0, k.at, 0, k.at});
        grid.PasteSelectionFromClipboard();
        EXPECT_EQ(Column(grid, 0), k.column) << "cells " << k.cells << " at " << k.at;
    }
}

// A cell the edit check refuses keeps its text, also with
// AllowClipboardAlways, which lets a paste write while editing is off.
TEST(ExGridClipboardPaste, CellsTheEditCheckRefusesAreKeptAlsoWithAlways)
{
    for (const bool always : {false, true}) {
        TExStringGrid grid;
        Fill(grid, 2, 1, {{"keep", "old"}});
        // "a" falls on the refused column 0 and is lost, while "b" still lands in column 1. A
        // refused cell uses up its value; the values after it do not move over.
        grid.OnCanEditCell = [](TObject*, int, int ACol, bool& CanEdit) { CanEdit = ACol != 0; };
        grid.Navigation()->SetAllowClipboardAlways(always);
        PutText(QStringLiteral("a\tb"));
        grid.SetSelection(TGridRect{0, 0, 0, 0});
        grid.PasteSelectionFromClipboard();
        EXPECT_EQ(rowTexts(grid, 0), (std::vector<QString>{"keep", "b"})) << always;
    }
    TExStringGrid readOnly;
    Fill(readOnly, 1, 1, {{"keep"}});
    // Here the whole grid is closed to editing, in contrast to the single cells refused by the
    // handler above. The count 0 says that no field was written.
    readOnly.SetOptions(readOnly.Options() & ~TGridOptions(goEditing));
    int rows = 0, cols = 0;
    EXPECT_EQ(readOnly.PasteTextAt(0, 0, QStringLiteral("x"), rows, cols), 0);
    EXPECT_EQ(readOnly.Cells(0, 0), QStringLiteral("keep"));
    // editing off, AllowClipboardAlways on: the cells the check allows
    readOnly.Navigation()->SetAllowClipboardAlways(true);
    readOnly.PasteTextAt(0, 0, QStringLiteral("x"), rows, cols);
    EXPECT_EQ(readOnly.Cells(0, 0), QStringLiteral("x"));
}

TEST(ExGridClipboardPaste, TheBeforeEventCanRefuseOrChangeACell)
{
    TExStringGrid grid;
    Fill(grid, 3, 1);
    QStringList after;
    // Value is a reference, so what the handler leaves in it is what gets written. For column 1 it
    // returns before the change, and that cell stays empty.
    grid.OnClipboardBeforePasteCell = [](TObject*, int ACol, int, QString& Value, bool& Allow) {
        if (ACol == 1)
            Allow = false;
        Value = Value.toUpper();
    };
    grid.OnClipboardAfterPasteCell = [&](TObject*, int ACol, int ARow, const QString& Value) {
        after << QStringLiteral("%1,%2=%3").arg(ACol).arg(ARow).arg(Value);
    };
    PutText(QStringLiteral("a\tb\tc"));
    grid.SetSelection(TGridRect{0, 0, 0, 0});
    grid.PasteSelectionFromClipboard();
    EXPECT_EQ(rowTexts(grid, 0), (std::vector<QString>{"A", "", "C"}));
    // The event after the paste comes just for cells that were written, and it carries the changed
    // value, "A" and not "a". There is no entry for the refused column.
    EXPECT_EQ(after, (QStringList{"0,0=A", "2,0=C"}));
}

TEST(ExGridClipboardPaste, APrivateBlockNamesItsSourceOnlyFromTheSameGrid)
{
    ClipGrid source;
    // The block lies at (1,1), away from the corner, so a source position reported as (0,0) or as
    // the target's position would be noticed.
    Fill(source, 4, 4, {{"", ""}, {"", "a", "b"}, {"", "c", "d"}});
    source.Navigation()->SetAllowFmtClipboard(true);
    source.SetSelection(TGridRect{1, 1, 2, 2});
    source.CopySelectionToClipboard();

    source.SetSelection(TGridRect{0, 3, 0, 3});
    source.PasteSelectionFromClipboard();
    // The mark names the source corner first and then the target rectangle. A block of 2 x 2 put
    // at column 0, row 3 covers rows 3 and 4, and row 4 did not exist before in this grid of four
    // rows.
    EXPECT_EQ(source.marks, QStringList{"(1,1) [0,3,1,4] copy"});
    EXPECT_EQ(source.Cells(1, 4), QStringLiteral("d")) << "the rows grew";

    ClipGrid other;
    Fill(other, 2, 2);
    other.Navigation()->SetAllowFmtClipboard(true);
    other.SetSelection(TGridRect{0, 0, 0, 0});
    other.PasteSelectionFromClipboard();
    // The same clipboard content pasted into another grid carries the values but no source: the
    // corner comes as (-1,-1), because a position in the first grid means nothing here.
    EXPECT_EQ(other.marks, QStringList{"(-1,-1) [0,0,1,1] copy"});
    EXPECT_EQ(rowTexts(other, 1), (std::vector<QString>{"c", "d"}));
}

TEST(ExGridClipboardPaste, ABrokenPrivateBlockIsAnErrorAndTheTextIsNotUsed)
{
    TExStringGrid grid;
    Fill(grid, 2, 2, {{"keep"}});
    grid.Navigation()->SetAllowFmtClipboard(true);
    platform::TClipboardWriter writer;
    // The text beside the damaged block would paste without trouble. An unchanged cell after the
    // exception therefore shows that the grid did not fall back on it.
    writer.SetText(QStringLiteral("x"));
    writer.SetBytes(QStringLiteral("TExStringGrid Cells"), QByteArray("TPF0\x05junk", 9));
    writer.Commit();
    grid.SetSelection(TGridRect{0, 0, 0, 0});
    EXPECT_THROW(grid.PasteSelectionFromClipboard(), Exception);
    EXPECT_EQ(grid.Cells(0, 0), QStringLiteral("keep"));
}

TEST(ExGridClipboardPaste, RichTextGoesIntoOneCell)
{
    TExStringGrid grid;
    Fill(grid, 2, 1);
    grid.Navigation()->SetAllowRTFClipboard(true);
    platform::TClipboardWriter writer;
    // The plain text holds a tab and would fill two cells. The empty second cell below shows that
    // the rich text was preferred to it.
    writer.SetText(QStringLiteral("plain\tother"));
    // The length 18 covers nine characters of markup, a zero byte and eight characters behind it.
    // Reading must stop at the zero, so "trailing" may not reach the cell.
    writer.SetBytes(platform::CF_RichText, QByteArray("{\\rtf1 \xe9}\0trailing", 18));
    writer.Commit();
    grid.SetSelection(TGridRect{0, 0, 0, 0});
    grid.PasteSelectionFromClipboard();
    EXPECT_EQ(rowTexts(grid, 0), (std::vector<QString>{"{\\rtf1 \u00e9}", ""}));
}

// ---- the smart clipboard ------------------------------------------------------------------------

TEST(ExGridSmartClipboard, OneValueFillsTheSelection)
{
    TExStringGrid grid;
    Fill(grid, 4, 3, {{"x"}});
    grid.Navigation()->SetAllowSmartClipboard(true);
    CopiedText(grid, TGridRect{0, 0, 0, 0});
    grid.SetSelection(TGridRect{1, 0, 3, 1});
    grid.PasteSelectionFromClipboard();
    for (int c = 1; c <= 3; ++c)
        for (int r = 0; r <= 1; ++r)
            EXPECT_EQ(grid.Cells(c, r), QStringLiteral("x")) << c << "," << r;
    // The row just below the selection stays empty: the value fills the selected cells and nothing
    // beyond.
    EXPECT_EQ(grid.Cells(1, 2), QString());
}

TEST(ExGridSmartClipboard, SeriesContinue)
{
    // Dates such as 01/02/2020 can be read in two ways, so the day-first order is fixed for the
    // test. The earlier settings return when this object goes out of scope.
    platform::ScopedFormatSettings locale(DayFirst());
    struct Case {
        const char* name;
        QString first;
        QString second;
        std::vector<QString> filled;
    };
    // The step is the difference of the two values: 1.5 and 2 give 0.5. Dates on the same day of
    // neighbouring months step by a month, so 01/02 leads to 01/03, while 30/12 and 01/01 step by
    // two days. Texts without a step repeat in turn. Near the limits of a 64-bit integer the cells
    // that would pass them stay empty instead of wrapping round.
    const Case cases[] = {
        {"integers", "1", "2", {"1", "2", "3", "4", "5"}},
        // the pasted cells keep their texts
        {"decimals", "1.5", "2", {"1.5", "2", "2.50", "3.00", "3.50"}},
        {"months", "01/01/2020", "01/02/2020", {"01/01/2020", "01/02/2020", "01/03/2020", "01/04/2020", "01/05/2020"}},
        {"days", "30/12/2019", "01/01/2020", {"30/12/2019", "01/01/2020", "03/01/2020", "05/01/2020", "07/01/2020"}},
        {"texts", "a", "b", {"a", "b", "a", "b", "a"}},
        // the decimals typed are kept, never rounded to the grid's format
        {"typed precision", "0.125", "0.250", {"0.125", "0.250", "0.375", "0.500", "0.625"}},
        {"typed precision downwards", "1.0625", "1.125", {"1.0625", "1.125", "1.1875", "1.2500", "1.3125"}},
        // a whole-number series ends before it would pass the largest number
        {"the largest whole numbers", "9223372036854775805", "9223372036854775806",
         {"9223372036854775805", "9223372036854775806", "9223372036854775807", "", ""}},
        {"the smallest whole numbers", "-9223372036854775806", "-9223372036854775807",
         {"-9223372036854775806", "-9223372036854775807", "-9223372036854775808", "", ""}},
        {"a step past the whole numbers", "-9223372036854775807", "9223372036854775807",
         {"-9223372036854775807", "9223372036854775807", "", "", ""}},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(SmartSeries(k.first, k.second), k.filled) << k.name;
    }
}

// The series of dates and times in the user's locale: written by the one
// writer in the locale's own form (its clock and designator, seconds where
// the pasted texts show them), each text reading back as its moment. Where the
// date and time separators are the same (fi_FI, da_DK), a text that is no
// date is the time it shows, never 30.12.1899; a date with its time keeps
// the time.
TEST(ExGridSmartClipboard, DateAndTimeSeriesInTheirLocale)
{
    struct Case {
        const char* locale;
        QString first;
        QString second;
        std::vector<QString> filled;
    };
    // Steps join days and hours: from 15/03 13:00 to 16/03 14:30 is 25.5 hours, so the next is
    // 17/03 16:00. The same day and time a month apart steps by months. Fractions of a second are
    // the case where the pasted cells change too: "13:00:01" becomes "13:00:01.000" so that the
    // column has one form. A time without a date wraps at midnight, one with a date moves to the
    // next day.
    const Case cases[] = {
        {"fi_FI", "13.00.00", "14.00.00", {"13.00.00", "14.00.00", "15.00.00", "16.00.00", "17.00.00"}},
        {"da_DK", "13.00.00", "14.00.00", {"13.00.00", "14.00.00", "15.00.00", "16.00.00", "17.00.00"}},
        {"fi_FI", "9.00.00", "9.12.00", {"9.00.00", "9.12.00", "9.24.00", "9.36.00", "9.48.00"}},
        {"fi_FI", "13.00", "13.30", {"13.00", "13.30", "14.00", "14.30", "15.00"}},
        {"en_GB", "15/03/2023 13:00:00", "16/03/2023 13:00:00",
         {"15/03/2023 13:00:00", "16/03/2023 13:00:00", "17/03/2023 13:00:00", "18/03/2023 13:00:00", "19/03/2023 13:00:00"}},
        {"en_GB", "15/01/2023 13:00", "15/02/2023 13:00",
         {"15/01/2023 13:00", "15/02/2023 13:00", "15/03/2023 13:00", "15/04/2023 13:00", "15/05/2023 13:00"}},
        {"en_GB", "15/03/2023 13:00", "16/03/2023 14:30",
         {"15/03/2023 13:00", "16/03/2023 14:30", "17/03/2023 16:00", "18/03/2023 17:30", "19/03/2023 19:00"}},
        {"en_GB", "13:00:00.5", "13:00:01",
         {"13:00:00.500", "13:00:01.000", "13:00:01.500", "13:00:02.000", "13:00:02.500"}},
        {"en_US", "3/15/2023 1:00 PM", "3/16/2023 1:00 PM",
         {"3/15/2023 1:00 PM", "3/16/2023 1:00 PM", "3/17/2023 1:00 PM", "3/18/2023 1:00 PM", "3/19/2023 1:00 PM"}},
        {"en_US", "1:00:00 PM", "2:00:00 PM", {"1:00:00 PM", "2:00:00 PM", "3:00:00 PM", "4:00:00 PM", "5:00:00 PM"}},
        {"en_US", "11:00 AM", "12:00 PM", {"11:00 AM", "12:00 PM", "1:00 PM", "2:00 PM", "3:00 PM"}},
        {"de_DE", "01.01.2020", "01.02.2020", {"01.01.2020", "01.02.2020", "01.03.2020", "01.04.2020", "01.05.2020"}},
        // times past midnight go on from 00:00, never stop at 23:59:59
        {"en_GB", "23:00", "23:30", {"23:00", "23:30", "00:00", "00:30", "01:00"}},
        {"de_DE", "22:30:00", "23:15:00", {"22:30:00", "23:15:00", "00:00:00", "00:45:00", "01:30:00"}},
        {"en_US", "11:00 PM", "11:30 PM", {"11:00 PM", "11:30 PM", "12:00 AM", "12:30 AM", "1:00 AM"}},
        {"ja_JP", "23:40", "23:50", {"23:40", "23:50", "0:00", "0:10", "0:20"}},
        {"en_GB", "15/03/2023 23:00", "15/03/2023 23:30",
         {"15/03/2023 23:00", "15/03/2023 23:30", "16/03/2023 00:00", "16/03/2023 00:30", "16/03/2023 01:00"}},
    };
    for (const Case& k : cases) {
        // The settings must be in force during both the copy and the paste, since the grid reads
        // the texts and writes the continued ones by them. Leaving the loop body restores them
        // before the next locale.
        const platform::ScopedFormatSettings locale(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(k.locale))));
        EXPECT_EQ(SmartSeries(k.first, k.second), k.filled) << k.locale << " " << k.first.toStdString();
    }
}

// What users met: a series of numbers repeated where the one reader of
// numbers reads them (the grid's own "0,10" in ar_EG, fa_IR, ps_AF; grouped
// "1.000" in de_DE, fr_FR "1.500"), or became times in locales whose time
// separator groups thousands (da_DK, id_ID "1.000" gave "01.00"). A series
// of numbers continues, each text the grid writes read back as the next.
TEST(ExGridSmartClipboard, NumberSeriesInTheirLocale)
{
    struct Case {
        const char* locale;
        QString first;
        QString second;
        std::vector<double> values;
    };
    // The same writing means different numbers: "1.000" is one thousand in da_DK, but "1.500" in
    // fr_FR is one and a half, as the point does not group there. The steps are then 1000 and
    // 0.25.
    const Case cases[] = {
        {"da_DK", "1.000", "2.000", {1000, 2000, 3000, 4000, 5000}},
        {"id_ID", "1.000", "2.000", {1000, 2000, 3000, 4000, 5000}},
        {"de_DE", "1.000", "2.000", {1000, 2000, 3000, 4000, 5000}},
        {"fr_FR", "1.500", "1.750", {1.5, 1.75, 2, 2.25, 2.5}},
        {"ar_EG", "0,10", "0,20", {0.1, 0.2, 0.3, 0.4, 0.5}},
        {"fa_IR", "0,10", "0,20", {0.1, 0.2, 0.3, 0.4, 0.5}},
        {"ps_AF", "0,10", "0,20", {0.1, 0.2, 0.3, 0.4, 0.5}},
        {"en_US", "-1", "-3", {-1, -3, -5, -7, -9}},
    };
    for (const Case& k : cases) {
        const TFormatSettings fs = platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(k.locale)));
        const platform::ScopedFormatSettings locale(fs);
        const std::vector<QString> filled = SmartSeries(k.first, k.second);
        for (size_t r = 0; r < filled.size(); ++r) {
            double read = 0;
            // The filled texts are read back as numbers instead of being compared as texts, so the
            // grid is free in how many decimals it writes. The small tolerance is for steps such
            // as 0.1, which have no exact binary form.
            EXPECT_TRUE(platform::TryStrToLocaleFloat(filled[r], fs, read)) << k.locale << " row " << r << " " << filled[r].toStdString();
            EXPECT_NEAR(read, k.values[r], 1e-9) << k.locale << " row " << r << " " << filled[r].toStdString();
        }
    }
}

// What users met: "$12" read as hexadecimal 18, whole numbers in full-width
// digits or with groups turned into decimals, a minus sign's series
// rewritten with "-" and decimals, "- 12" repeated. Whole numbers go on as
// whole numbers in the writing they were pasted in, the pasted cells keep
// their texts; a text that shows no number ("$12") is repeated.
TEST(ExGridSmartClipboard, WholeNumbersGoOnInTheirWriting)
{
    struct Case {
        const char* locale;
        QString first;
        QString second;
        std::vector<QString> filled;
    };
    // The step is taken from the values and the result is written in the digits and grouping of
    // the source: full-width 12 and 15 go on with 18, 21, 24, and "1,234" and "1,334" with
    // "1,434". Brackets mean a negative number, so (12) and (10) are -12 and -10 and rise to (8).
    // A minus set apart by a blank is understood, but the continued cells write it close to the
    // digits.
    const Case cases[] = {
        {"en_US", "$12", "$15", {"$12", "$15", "$12", "$15", "$12"}},
        {"en_US", "$100", "$200", {"$100", "$200", "$100", "$200", "$100"}},
        {"en_US", "0x10", "0x20", {"0x10", "0x20", "0x10", "0x20", "0x10"}},
        {"ja_JP", "\uFF11\uFF12", "\uFF11\uFF15",
         {"\uFF11\uFF12", "\uFF11\uFF15", "\uFF11\uFF18", "\uFF12\uFF11", "\uFF12\uFF14"}},
        {"en_US", "1,234", "1,334", {"1,234", "1,334", "1,434", "1,534", "1,634"}},
        {"de_DE", "1.234", "1.334", {"1.234", "1.334", "1.434", "1.534", "1.634"}},
        {"ar_EG", "\u0665\u0660", "\u0666\u0660", {"\u0665\u0660", "\u0666\u0660", "\u0667\u0660", "\u0668\u0660", "\u0669\u0660"}},
        {"en_US", "\u221212", "\u221210", {"\u221212", "\u221210", "\u22128", "\u22126", "\u22124"}},
        {"en_US", "- 12", "- 10", {"- 12", "- 10", "-8", "-6", "-4"}},
        {"en_US", "(12)", "(10)", {"(12)", "(10)", "(8)", "(6)", "(4)"}},
    };
    for (const Case& k : cases) {
        const platform::ScopedFormatSettings locale(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(k.locale))));
        EXPECT_EQ(SmartSeries(k.first, k.second), k.filled) << k.locale << " " << k.first.toStdString();
    }
}

// In every locale the toolkit knows, a series of the times and of the dates
// with times the program writes continues with texts that read back as the
// next moments. Locales writing dates and times alike are run once.
TEST(ExGridSmartClipboard, EveryLocaleContinuesTheSeriesItWrites)
{
    std::set<QString> seen;
    // Builds a moment in March 2023 from a day and a full hour. The date is the whole part and the
    // time the fraction of a day, so the two can simply be added.
    const auto at = [](int day, int hour) {
        TDateTime date = 0, time = 0;
        platform::TryEncodeDate(2023, 3, day, date);
        platform::TryEncodeTime(hour, 0, 0, 0, time);
        return date + time;
    };
    for (const QLocale& l : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        const TFormatSettings fs = platform::FormatSettingsFromLocale(l);
        // The insertion reports false when the same combination was met before. The parts are
        // joined with a line feed to keep them apart, since without it two different splits could
        // give the same key.
        if (!seen.insert(QStringList{fs.DateSeparator, fs.TimeSeparator, fs.ShortDateFormat, fs.LongTimeFormat, fs.TimeAMString, fs.TimePMString}.join(u'\n')).second)
            continue;
        const platform::ScopedFormatSettings locale(fs);
        // Read after the scoped settings are in place, because FormatSettings returns the ones in
        // force; taken earlier it would give the format of some other locale.
        const QString time = FormatSettings().LongTimeFormat;
        const QString both = platform::FullYearShortDateFormat() + u' ' + time;
        for (const bool dated : {false, true}) {
            const QString format = dated ? both : time;
            // Taking midnight of the same day away leaves the bare time, 13 hours as a fraction of
            // a day. The undated series steps by one hour, the dated one by a day and an hour.
            const TDateTime first = dated ? at(15, 13) : at(15, 13) - at(15, 0);
            const TDateTime second = dated ? at(16, 14) : at(15, 14) - at(15, 0);
            TExStringGrid grid;
            Fill(grid, 2, 4, {{FormatDateTimeText(format, first)}, {FormatDateTimeText(format, second)}});
            grid.Navigation()->SetAllowSmartClipboard(true);
            CopiedText(grid, TGridRect{0, 0, 0, 1});
            grid.SetSelection(TGridRect{1, 0, 1, 3});
            grid.PasteSelectionFromClipboard();
            for (int r = 0; r < 4; ++r) {
                // Rows 0 and 1 give the pasted moments themselves, rows 2 and 3 the continued
                // ones. In the dated run row 3 is 75 hours after the first, 18 March at 16:00.
                // Both sides go through the same format, so the texts must match exactly.
                const TDateTime want = first + r * (second - first);
                EXPECT_EQ(grid.Cells(1, r), FormatDateTimeText(format, want)) << l.name().toStdString() << " row " << r;
            }
        }
    }
}

TEST(ExGridSmartClipboard, ARowSeriesAndARepeatedRow)
{
    TExStringGrid grid;
    Fill(grid, 5, 3, {{"1", "3"}, {"a", "b"}});
    grid.Navigation()->SetAllowSmartClipboard(true);
    CopiedText(grid, TGridRect{0, 0, 1, 0});
    // The series runs along the row here: 1 and 3 step by 2 over five columns. The target is an
    // empty row, so all five values come from the paste.
    grid.SetSelection(TGridRect{0, 2, 4, 2});
    grid.PasteSelectionFromClipboard();
    EXPECT_EQ(rowTexts(grid, 2), (std::vector<QString>{"1", "3", "5", "7", "9"}));

    CopiedText(grid, TGridRect{0, 1, 1, 1});
    // The target is as wide as the copied row but three rows high. Nothing is left to continue
    // sideways, so the pair is repeated down the rows, also over the 5 and 7 that the first paste
    // left in row 2.
    grid.SetSelection(TGridRect{2, 0, 3, 2});
    grid.PasteSelectionFromClipboard();
    for (int r = 0; r <= 2; ++r)
        EXPECT_EQ(grid.Cells(2, r) + grid.Cells(3, r), QStringLiteral("ab")) << r;
}

// ---- text in and out ----------------------------------------------------------------------------

TEST(ExGridClipboardText, SelectionTextRoundTrips)
{
    TExStringGrid source;
    Fill(source, 2, 2, {{"a", "x\r\ny"}, {"c", ""}});
    source.SetSelection(TGridRect{0, 0, 1, 1});
    const QString text = source.GetSelectionAsText();
    TExStringGrid target;
    // The target has a single cell, so it must grow in both directions to take the 2 x 2 text. The
    // quotes put round the cell with a line break are gone again after reading, and its break does
    // not split the row.
    Fill(target, 1, 1);
    target.SetSelection(TGridRect{0, 0, 0, 0});
    target.SetSelectionAsText(text);
    EXPECT_EQ(target.ColCount(), 2);
    EXPECT_EQ(rowTexts(target, 0), (std::vector<QString>{"a", "x\r\ny"}));
    EXPECT_EQ(target.Cells(0, 1), QStringLiteral("c"));
}

TEST(ExGridClipboardText, CopyToClipboardTakesTheSaveRangeAndCutEmptiesIt)
{
    TExStringGrid grid;
    Fill(grid, 2, 2, {{"a", "b"}, {"c", "d"}});
    // No selection is set: the range taken here is the grid's save range, which covers all four
    // cells, unlike the selection methods used further up.
    grid.CopyToClipBoard();
    EXPECT_EQ(platform::ClipboardText(), QStringLiteral("a\tb\r\nc\td\r\n"));
    grid.CutToClipboard();
    EXPECT_EQ(rowTexts(grid, 1), (std::vector<QString>{"", ""}));
    // The cut has put the values on the clipboard again before emptying the cells, so pasting
    // brings the second row back.
    grid.PasteFromClipboard();
    EXPECT_EQ(rowTexts(grid, 1), (std::vector<QString>{"c", "d"}));
}

// The whole-grid cut is one step of the history, also over a contracted
// node's rows: Undo gives every cell back.
TEST(ExGridClipboardText, CutToClipboardIsOneStepOfTheHistory)
{
    for (const bool contracted : {false, true}) {
        SCOPED_TRACE(contracted ? "a contracted node" : "plain rows");
        TExStringGrid grid;
        Fill(grid, 2, 4, {{"#1", "a"}, {"#2", "b"}, {"#3", "c"}, {"#4", "d"}});
        if (contracted) {
            // The node is made and contracted before the history is attached, so the cut is the
            // one step in it. That is what allows the last check to expect an empty history after
            // a single Undo.
            grid.AddNode(1, 2);
            grid.ContractNode(1);
        }
        TExGridUndoRedo undo;
        grid.SetUndoRedo(&undo);
        grid.CutToClipboard();
        // Expanded so that the column lists all four rows again; rows folded away under the node
        // must have been emptied as well.
        grid.ExpandAll();
        EXPECT_EQ(Column(grid, 1), (std::vector<QString>{"", "", "", ""}));
        undo.Undo();
        grid.ExpandAll();
        EXPECT_EQ(Column(grid, 0), (std::vector<QString>{"#1", "#2", "#3", "#4"}));
        EXPECT_EQ(Column(grid, 1), (std::vector<QString>{"a", "b", "c", "d"}));
        EXPECT_FALSE(undo.CanUndo());
        // The history is declared after the grid and is therefore destroyed before it, so the grid
        // is made to let go of it first.
        grid.SetUndoRedo(nullptr);
    }
}

// A row of every field pasted onto a grid that shows fewer columns, grouped
// or with a column hidden, would land by shown column and grow a column for
// the last value: it is refused and nothing is written. A row of the shown
// columns is pasted as before.
TEST(ExGridClipboardPaste, ARowWiderThanAGroupedOrPartlyHiddenGridIsRefused)
{
    for (const bool formatted : {false, true})
        for (const bool grouped : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1, %2")
                             .arg(formatted ? "cell format" : "text", grouped ? "grouped" : "kind hidden")
                             .toStdString());
            TExStringGrid peer;
            // Every column has a value in row 1, so the wide copy carries five values, one more
            // than the target will show. Both grids get the same switch, which makes the two
            // formats meet the same refusal.
            Fill(peer, 5, 2, {{"id", "kind", "sub", "qty", "note"}, {"#8", "D", "s", "80", "n8"}});
            peer.Navigation()->SetAllowFmtClipboard(formatted);
            const QString wide = CopiedText(peer, TGridRect{0, 1, 4, 1});
            TExStringGrid grid;
            Fill(grid, 5, 3, {{"id", "kind", "sub", "qty", "note"}, {"#1", "A", "p", "10", "n1"}, {"#2", "B", "q", "20", "n2"}});
            grid.SetFixedRows(1);
            grid.Navigation()->SetAllowFmtClipboard(formatted);
            if (grouped)
                grid.Group(1);
            else
                grid.HideColumn(1);
            // Taken after the grouping or hiding, because group rows change the row count. The
            // last row is a data row in both cases.
            const int row = grid.RowCount() - 1;
            // Reads the row by what is shown: each display column is turned into the real column
            // that Cells expects. Reading real columns straight would run into the hidden one and
            // shift the comparison.
            const auto shownRow = [&grid, row] {
                std::vector<QString> texts;
                for (int c = 0; c < grid.ColCount(); ++c)
                    texts.push_back(grid.Cells(grid.DisplayToRealCol(c), row));
                return texts;
            };
            const std::vector<QString> before = rowTexts(grid, row);
            grid.SetSelection(TGridRect{0, row, grid.ColCount() - 1, row});
            EXPECT_THROW(grid.PasteSelectionFromClipboard(), EExGridError) << wide.toStdString();
            // Five values on four shown columns would need a fifth. The unchanged count and texts
            // show that the paste is refused before it writes or grows anything, not halfway
            // through.
            EXPECT_EQ(grid.ColCount(), 4);
            EXPECT_EQ(rowTexts(grid, row), before);

            const QString narrow = CopiedText(peer, TGridRect{0, 1, 3, 1});
            // Four values now meet four shown columns and land by position, not by heading: with
            // "kind" hidden, "D" goes into the second shown column, which is "sub".
            grid.SetSelection(TGridRect{0, row, grid.ColCount() - 1, row});
            grid.PasteSelectionFromClipboard();
            EXPECT_EQ(shownRow(), (std::vector<QString>{"#8", "D", "s", "80"})) << narrow.toStdString();
        }
}
