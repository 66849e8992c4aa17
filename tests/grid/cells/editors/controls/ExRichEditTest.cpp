// The grid's rich edits: sub- and superscript of the selection, rich-text
// cells opened and closed in the inplace rich edit, and rows growing while
// typing.

#include "grid/cells/editors/controls/ExRichEdit.h"
#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridCellSettings.h"
#include "platform/ui/controls/richtext/Rtf.h"
#include "platform/ui/window/ModalSeams.h"
#include "tests/grid/cells/GridInWindow.h"
#include "tests/support/QtPrinters.h"

#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace {

// The first colour table entry is left empty, so \cf1 picks red. Nothing switches the colour back,
// so "next" is red too. In the plain text "bold " takes offsets 0 to 4 and "red" starts at 5, the
// offsets the tests probe.
const QString TwoLineRtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                                          "\\b bold \\b0\\cf1 red\\par next}");

// A QTextCursor reports the format of the character before it, so the cursor goes one past the
// character asked for: position 5 puts it at 6 and answers for the "r" of "red". The position must
// be that of an existing character.
QTextCharFormat CharFormatAt(QTextDocument* document, int position)
{
    QTextCursor cursor(document);
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

// The handler answers edRichEdit whatever the cell, so a test picks its case by the cell's text
// alone. Word wrap is off, so lines come from the breaks in the text and not from the column
// width.
class ExRichEdit : public GridInWindow {
protected:
    void SetUp() override
    {
        MakeGrid(400, 300);
        grid->SetWordWrap(false);
        grid->OnGetEditorType = [](TObject*, int, int, TEditorType& e) { e = edRichEdit; };
        ShowWindow();
    }
    TExRichEdit* Editor() { return grid->InplaceRichEdit(); }
    // F2 acts on the current cell, so column and row are set before the key is sent. Nothing here
    // checks that the edit opened; callers assert that the editor is visible before they use it.
    void Open(int col, int row)
    {
        grid->SetCol(col);
        grid->SetRow(row);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F2);
    }
    // Positions lie between characters: 1 to 2 in "H2O" takes just the "2". textCursor() hands out
    // a copy, so the selection takes effect only once it is set back.
    void Select(int from, int to)
    {
        QTextCursor cursor = Editor()->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        Editor()->setTextCursor(cursor);
    }
};

TEST_F(ExRichEdit, TheSelectionsVerticalAlignmentIsSetAndAnsweredForTheWholeSelection)
{
    TExRichEdit* editor = Editor();
    // Each row pairs a setter with the three answers expected after it, exactly one of them true,
    // so an alignment that leaves an earlier one standing shows up as well.
    const struct {
        void (TExRichEdit::*set)();
        bool normal, sub, super;
    } cases[] = {
        {&TExRichEdit::SelSubscript, false, true, false},
        {&TExRichEdit::SelSuperscript, false, false, true},
        {&TExRichEdit::SelNormal, true, false, false},
    };
    for (const auto& c : cases) {
        editor->setPlainText("H2O");
        Select(1, 2);
        (editor->*c.set)();
        EXPECT_EQ(editor->IsSelNormal(), c.normal);
        EXPECT_EQ(editor->IsSelSubscript(), c.sub);
        EXPECT_EQ(editor->IsSelSuperscript(), c.super);
    }
    editor->setPlainText("H2O");
    Select(1, 2);
    editor->SelSubscript();
    Select(0, 3);  // a mixed selection has none of the alignments
    EXPECT_FALSE(editor->IsSelNormal());
    EXPECT_FALSE(editor->IsSelSubscript());
    EXPECT_FALSE(editor->IsSelSuperscript());
}

TEST_F(ExRichEdit, AMarkupCellOpensFormattedAndAnUnchangedCloseLeavesItAsItWas)
{
    // Without its tags this reads "bold red H2O": the "b" is at 0, the "r" at 5 and the subscript
    // "2" at 10, which are the offsets checked below.
    const QString markup = QStringLiteral("<B>bold</B> <FONT COLOR=\"#FF0000\">red</FONT> H<SUB>2</SUB>O");
    grid->SetColWidths(1, 160);
    grid->SetColWidths(2, 160);
    grid->SetCells(1, 1, markup);
    Open(1, 1);
    ASSERT_TRUE(Editor()->isVisible());
    EXPECT_EQ(Editor()->toPlainText(), "bold red H2O");
    EXPECT_EQ(CharFormatAt(Editor()->document(), 0).fontWeight(), QFont::Bold);
    EXPECT_EQ(CharFormatAt(Editor()->document(), 5).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(CharFormatAt(Editor()->document(), 10).verticalAlignment(), QTextCharFormat::AlignSubScript);
    // The same markup in a cell that is not opened puts the drawn text and the open editor into
    // one screenshot.
    grid->SetCells(2, 2, markup);
    platform::SaveScreenshot(*window, "rich_edit_open");
    grid->HideInplaceEdit();
    EXPECT_FALSE(Editor()->isVisible());
    // The comparison is with the exact source string, so markup written anew from the document
    // would fail even if it looked the same.
    EXPECT_EQ(grid->Cells(1, 1), markup);
}

TEST_F(ExRichEdit, AnRtfCellEditedAndLeftByAClickOnAnotherCellStaysRtf)
{
    grid->SetColWidths(1, 160);
    grid->SetRowHeights(1, 60);
    grid->SetCells(1, 1, TwoLineRtf);
    Open(1, 1);
    ASSERT_TRUE(Editor()->isVisible());
    EXPECT_EQ(Editor()->toPlainText(), "bold red\nnext");
    EXPECT_EQ(CharFormatAt(Editor()->document(), 0).fontWeight(), QFont::Bold);
    EXPECT_EQ(CharFormatAt(Editor()->document(), 5).foreground().color(), QColor(255, 0, 0));
    platform::SaveScreenshot(*window, "rich_edit_rtf_open");

    // With the caret at the end, Enter and "more" make a third line and leave the loaded text and
    // its formats untouched.
    Editor()->moveCursor(QTextCursor::End);
    QTest::keyClick(Editor(), Qt::Key_Return);  // Enter is the editor's own key
    ASSERT_TRUE(Editor()->isVisible());
    EXPECT_EQ(grid->Row(), 1);
    QTest::keyClicks(Editor(), "more");
    const TRect other = grid->CellRect(3, 3);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(other.Left + 5, other.Top + 5));
    EXPECT_FALSE(Editor()->isVisible());
    // The click has to do two things: close the editor and move the grid to the clicked cell.
    EXPECT_EQ(grid->Row(), 3);

    const QString saved = grid->Cells(1, 1);
    EXPECT_TRUE(saved.startsWith(QLatin1String("{\\rtf1"))) << saved.toStdString();
    // RtfToPlainText parts lines with \r\n, whereas the editor's toPlainText gave a bare \n above.
    EXPECT_EQ(platform::RtfToPlainText(saved), "bold red\r\nnext\r\nmore");
    // The saved text is read into a fresh document so that its formats are compared and not its
    // RTF wording, which may differ from the source.
    QTextDocument reread;
    platform::ReadRtf(&reread, saved);
    EXPECT_EQ(CharFormatAt(&reread, 0).fontWeight(), QFont::Bold);
    // Bold must also end where it did: a save that lost \b0 would pass the check at 0 and fail
    // here.
    EXPECT_NE(CharFormatAt(&reread, 5).fontWeight(), QFont::Bold);
    EXPECT_EQ(CharFormatAt(&reread, 5).foreground().color(), QColor(255, 0, 0));
}

TEST_F(ExRichEdit, TypingGrowsTheRowWhileLoadingDoesNot)
{
    grid->SizeWhileTyping()->SetHeight(true);
    QList<int> sized;
    grid->OnEndRowSize = [&](TObject*, int row) { sized << row; };
    // Taken before the text is set, so that neither storing three lines nor opening them in the
    // editor may change the height.
    const int before = grid->RowHeights(1);
    grid->SetCells(1, 1, "a\r\nb\r\nc");
    Open(1, 1);
    ASSERT_TRUE(Editor()->isVisible());
    EXPECT_EQ(grid->RowHeights(1), before);
    EXPECT_TRUE(sized.isEmpty());

    Editor()->moveCursor(QTextCursor::End);
    QTest::keyClick(Editor(), Qt::Key_Return);
    QTest::keyClicks(Editor(), "d");
    const int h = Editor()->RequestedHeight();
    // The row is ten pixels higher than the text asks for and the editor nine, so the editor stays
    // one pixel short of the row: a request of 60 gives 70 and 69.
    EXPECT_EQ(grid->RowHeights(1), h + 10);
    EXPECT_EQ(Editor()->height(), h + 9);
    // last() needs a non-empty list, so the test stops here if no resize was reported. How many
    // reports came is left open.
    ASSERT_FALSE(sized.isEmpty());
    EXPECT_EQ(sized.last(), 1);
}

TEST_F(ExRichEdit, RichTextCellsAreMeasuredAndDrawnThroughTheHiddenRichEdit)
{
    grid->SetCells(1, 1, "{\\rtf1 first line\\par second}");
    // Despite its name, this is the size of two paragraphs; the next text adds a third.
    const TSize one = grid->GetCellTextSize(1, 1, false, false);
    grid->SetCells(1, 1, "{\\rtf1 first line\\par second\\par third}");
    const TSize three = grid->GetCellTextSize(1, 1, false, false);
    EXPECT_GT(three.cy, one.cy);
    // The hidden edit's height must still be that of the last measured cell, so no other cell may
    // be measured between GetCellTextSize and this line.
    EXPECT_EQ(three.cy, grid->RichEdit()->ReqHeight() + 4);
    EXPECT_FALSE(grid->RichEdit()->isVisible());
    grid->SetColWidths(1, 150);
    grid->SetRowHeights(1, 50);
    grid->SetCells(1, 1, "{\\rtf1 rich \\par text}");
    grid->repaint();
    platform::SaveScreenshot(*window, "rich_text_cell");
}

// The ink of a cell: the black text and the red text of its first line, and
// the red text below the black.
struct RichCellInk {
    QRect dark;
    QRect redBeside;
    QRect redBelow;
    int darkPixels = 0;
    int blue = 0;
};

// Two passes are needed, since red is sorted by the bottom of the dark ink, known only after the
// first. With no dark ink that bottom is -1, the value of an empty QRect, and all red counts as
// below.
RichCellInk InkOf(const QImage& image, const TRect& cell)
{
    RichCellInk ink;
    const auto pixels = [&](auto&& visit) {
        // Two pixels are left off at each side to keep lines along the cell's edge out of the
        // count.
        for (int y = cell.Top + 2; y < cell.Bottom - 2; ++y)
            for (int x = cell.Left + 2; x < cell.Right - 2; ++x)
                visit(x, y, QColor(image.pixel(x, y)));
    };
    // The limits admit somewhat blended edge pixels but not pale ones: (255, 80, 80) counts as
    // red, (255, 128, 128) does not.
    const auto red = [](QColor c) { return c.red() > 160 && c.green() < 100 && c.blue() < 100; };
    pixels([&](int x, int y, QColor c) {
        if (c.red() < 110 && c.green() < 110 && c.blue() < 110) {
            ink.dark |= QRect(x, y, 1, 1);
            ++ink.darkPixels;
        }
        if (c.blue() > 160 && c.red() < 100 && c.green() < 100)
            ++ink.blue;
    });
    pixels([&](int x, int y, QColor c) {
        if (!red(c))
            return;
        if (y > ink.dark.bottom())
            ink.redBelow |= QRect(x, y, 1, 1);
        else
            ink.redBeside |= QRect(x, y, 1, 1);
    });
    return ink;
}

TEST_F(ExRichEdit, AnRtfCellPaintsItsBoldAndItsColourOnItsLines)
{
    // Same words and colour without the bold, so a difference in dark pixels comes from the weight
    // alone.
    QString notBold = TwoLineRtf;
    notBold.replace(QLatin1String("\\b bold \\b0"), QLatin1String("bold "));
    grid->SetColWidths(1, 160);
    grid->SetRowHeights(1, 50);
    grid->SetRowHeights(2, 50);
    grid->SetCells(1, 1, TwoLineRtf);
    grid->SetCells(1, 2, notBold);
    // The current cell is moved away so that neither of the two compared cells is drawn as
    // current.
    grid->SetCol(2);
    grid->SetRow(3);
    QApplication::processEvents();
    platform::SaveScreenshot(*window, "rich_text_two_lines");
    // InkOf uses cell rectangles as image coordinates, which fits a grab of the viewport at a
    // device pixel ratio of 1.
    QImage image = grid->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const RichCellInk bold = InkOf(image, grid->CellRect(1, 1));
    const RichCellInk plain = InkOf(image, grid->CellRect(1, 2));
    ASSERT_FALSE(bold.dark.isEmpty());
    ASSERT_FALSE(bold.redBeside.isEmpty());
    EXPECT_GT(bold.redBeside.left(), bold.dark.right()) << "red after bold on the first line";
    EXPECT_FALSE(bold.redBelow.isEmpty()) << "the second line (still red: \\par keeps the colour)";
    // The lines may overlap by a little: with the first line's red ending at 20, the second's may
    // start at 18 but not at 17.
    EXPECT_GT(bold.redBelow.top(), bold.redBeside.bottom() - 3);
    // Bold needs over a fifth more ink: against 100 plain pixels, at least 121.
    EXPECT_GT(bold.darkPixels, plain.darkPixels * 6 / 5) << "bold ink against the same word unbolded";
    const TRect cell = grid->CellRect(1, 1);
    EXPECT_GE(bold.dark.left(), cell.Left + grid->XYOffset().X) << "inset by the text offset";

    // a selected cell shows its text in the selection's text colour, unless
    // the cell keeps its own colours
    grid->SetOptions(grid->Options() | goRangeSelect);
    grid->SetSelectionTextColor(clBlue);
    // Column 1, rows 1 to 2: a range of more than one cell, hence goRangeSelect above.
    grid->SetSelection(TGridRect{1, 1, 1, 2});
    QApplication::processEvents();
    platform::SaveScreenshot(*window, "rich_text_selected");
    image = grid->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // (1, 2) is the focused current cell, drawn with its own colours
    const RichCellInk selected = InkOf(image, grid->CellRect(1, 1));
    EXPECT_FALSE(InkOf(image, grid->CellRect(1, 2)).redBeside.isEmpty());
    EXPECT_TRUE(selected.redBeside.isEmpty() && selected.redBelow.isEmpty());
    EXPECT_GT(selected.blue, 20);
    // The selection stays as it is, so the red coming back in (1, 1) is due to this setting alone.
    grid->SetSelectionRTFKeep(true);
    QApplication::processEvents();
    image = grid->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(InkOf(image, grid->CellRect(1, 1)).redBeside.isEmpty());
}

}  // namespace
