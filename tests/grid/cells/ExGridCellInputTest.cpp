// Cell content reached through the grid's own input paths: Space and clicks
// on radio groups, radio buttons, expand buttons and ratings, with their
// events in order.

#include "tests/grid/cells/GridInWindow.h"
#include "grid/engine/paint/ExGridCellGraphic.h"
#include "platform/core/text/StringList.h"
#include "platform/picture/Bitmap.h"
#include "platform/ui/window/ModalSeams.h"

namespace {

// Sends real key and mouse events to a grid in a window and checks what the cells and the event
// log hold afterwards. SetUp installs handlers that append to one shared list, so the order
// between different kinds of event can be compared too. Tests place their cell kinds, show the
// window, act through Press, Space or direct QTest calls, and then compare. The node tests also
// follow rows that change their numbers as blocks close and open, and the last test checks the
// kind reported for many cells.
class CellInput : public GridInWindow {
protected:
    QStringList events;

    void SetUp() override
    {
        MakeGrid(400, 400);
        grid->SetDefaultRowHeight(20);
        grid->OnRadioClick = [this](TObject*, int c, int r, int i) { events << QStringLiteral("radio %1,%2,%3").arg(c).arg(r).arg(i); };
        grid->OnRadioButtonClick = [this](TObject*, int c, int r) { events << QStringLiteral("button %1,%2").arg(c).arg(r); };
        grid->OnExpandClick = [this](TObject*, int c, int r, bool e) { events << QStringLiteral("expand %1,%2,%3").arg(c).arg(r).arg(e); };
        // This event passes the row before the column, unlike the three above. The text swaps
        // them, so these four kinds of entry read column, row.
        grid->OnClickCell = [this](TObject*, int r, int c) { events << QStringLiteral("click %1,%2").arg(c).arg(r); };
    }
    // The offsets count from the cell's top left corner. CellRect is asked at the moment of the
    // click, so changed widths and hidden rows are taken into account.
    void Press(int ACol, int ARow, int dx, int dy)
    {
        const TRect R = grid->CellRect(ACol, ARow);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(R.Left + dx, R.Top + dy));
    }
    void Space(int ACol, int ARow)
    {
        // Space acts on the current cell, so the cell is chosen before the key is sent.
        grid->MoveToCell(ACol, ARow);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Space);
    }
};

TEST_F(CellInput, SpaceStepsARadioGroupAndSelectsARadioButton)
{
    TStringList options;
    options.Add(QStringLiteral("a"));
    options.Add(QStringLiteral("b"));
    grid->AddRadio(1, 1, 1, 1, &options);
    grid->AddRadioButtonColumn(2);
    // Row 1 is selected beforehand, so Space on row 3 has to move the choice and not merely set a
    // first one.
    grid->SetRadioButtonState(2, 1, true);
    ShowWindow();
    Space(1, 1);
    Space(2, 3);
    // The cell was empty, so no option was chosen and the first Space lands on index 0, "a".
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("a"));
    EXPECT_EQ(grid->GetRadioButtonColumnIndex(2), 3);
    // The keyboard leaves no "click" entries in the log.
    EXPECT_EQ(events, (QStringList{"radio 1,1,0", "button 2,3"}));
}

TEST_F(CellInput, AClickOnARadioButtonSelectsItAndClearsTheColumn)
{
    grid->AddRadioButtonColumn(2);
    grid->SetRadioButtonState(2, 1, true);
    ShowWindow();
    Press(2, 2, 5, 5);
    EXPECT_FALSE(grid->IsRadioButtonChecked(2, 1));
    EXPECT_TRUE(grid->IsRadioButtonChecked(2, 2));
    // A radio button reports through its own event alone; no "click 2,2" comes with it, unlike the
    // expand button below.
    EXPECT_EQ(events, QStringList{"button 2,2"});
}

TEST_F(CellInput, AClickOnTheExpandButtonTogglesTheRowHeight)
{
    grid->AddExpand(1, 2, 60);
    ShowWindow();
    const TRect box = grid->GetExpandButtonRect(1, 2);
    const TRect cell = grid->CellRect(1, 2);
    // Press wants offsets from the cell, so the button's corner is converted, and 3 pixels are
    // added to land inside the button.
    Press(1, 2, box.Left - cell.Left + 3, box.Top - cell.Top + 3);
    EXPECT_EQ(grid->RowHeights(2), 60);
    // The cell click comes first and the expansion after it. The last 1 is the expanded state,
    // matching the row's growth from 20 to 60.
    EXPECT_EQ(events, (QStringList{"click 1,2", "expand 1,2,1"}));
}

TEST_F(CellInput, ARatingClickWritesTheHalfStarsUnlessRefused)
{
    grid->SetColWidths(1, 120);
    grid->AddRating(1, 1, 5, clYellow, clGray);
    grid->AddRating(1, 3, 5, clYellow, clGray);
    // Both rows get the same click, so the refusal for row 3 is all that separates them.
    grid->OnRatingChange = [](TObject*, int, int ARow, int&, bool& allow) { allow = ARow != 3; };
    ShowWindow();
    Press(1, 1, 40, 5);
    Press(1, 3, 40, 5);
    EXPECT_DOUBLE_EQ(grid->Floats(1, 1), 2.0);
    // A refused rating leaves the text empty; it does not write a zero.
    EXPECT_TRUE(grid->Cells(1, 3).isEmpty());
}

TEST_F(CellInput, AClickOnANodeGlyphContractsAndExpandsWithItsEvents)
{
    for (int r = 0; r < 5; ++r)
        grid->SetCells(1, r, QString::number(r));
    // The node covers rows 1 to 3. Closing it hides two of them, which takes the grid from five
    // rows to three.
    grid->AddNode(1, 3);
    grid->OnBeforeContractNode = [this](TObject*, int r, int real, bool&) { events << QStringLiteral("before contract %1,%2").arg(r).arg(real); };
    grid->OnContractNode = [this](TObject*, int r, int real) { events << QStringLiteral("contract %1,%2").arg(r).arg(real); };
    int expandAsks = 0;
    grid->OnBeforeExpandNode = [this, &expandAsks](TObject*, int r, int real, bool& allow) {
        events << QStringLiteral("before expand %1,%2").arg(r).arg(real);
        // The first question counts to 1 and is refused, the second counts to 2 and is allowed.
        allow = ++expandAsks > 1;
    };
    grid->OnExpandNode = [this](TObject*, int r, int real) { events << QStringLiteral("expand %1,%2").arg(r).arg(real); };
    ShowWindow();
    Press(0, 1, 5, 5);
    EXPECT_EQ(grid->RowCount(), 3);
    Press(0, 1, 6, 6);
    EXPECT_EQ(grid->RowCount(), 3) << "a refused expansion keeps the block closed";
    Press(0, 1, 5, 5);
    EXPECT_EQ(grid->RowCount(), 5);
    // The refused attempt leaves "click" and "before expand" without an "expand" after them.
    EXPECT_EQ(events, (QStringList{"click 0,1", "before contract 1,1", "contract 1,1", "click 0,1",
                                   "before expand 1,1", "click 0,1", "before expand 1,1", "expand 1,1"}));
}

// An edit left open when a node's glyph is clicked, once or twice, ends as a
// click on another cell ends it: the value stays in the edited record and
// one Undo step takes it back there, whichever rows the node moved.
TEST_F(CellInput, AnEditEndedByAClickOnANodeGlyphIsOneUndoStepOfItsOwnCell)
{
    struct Case {
        const char* name;
        const char* header; // the group whose glyph is clicked
        bool twice;
    } cases[] = {
        {"a group above, once", "A", false},
        {"a group above, twice", "A", true},
        {"its own group, once", "B", false},
        {"its own group, twice", "B", true},
        {"a group below, twice", "C", true},
    };
    // The window and grid serve all the cases, so each pass sets its own sizes and texts and
    // removes its grouping at the end.
    ShowWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TExGridUndoRedo undo;
        grid->SetUndoRedo(&undo);
        grid->SetRowCount(7);
        grid->SetColCount(3);
        const char* records[][3] = {{"#1", "A", "10"}, {"#2", "B", "20"}, {"#3", "A", "30"},
                                    {"#4", "C", "40"}, {"#5", "B", "50"}, {"#6", "A", "60"}};
        for (int r = 0; r < 6; ++r)
            for (int col = 0; col < 3; ++col)
                grid->SetCells(col, r + 1, QString::fromLatin1(records[r][col]));
        grid->Group(1);
        // Grouping and closing nodes change row numbers, so records are found by text. The result
        // is -1 when the text is in no row now shown.
        const auto rowOf = [&](int col, const QString& text) {
            for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
                if (grid->Cells(col, r) == text)
                    return r;
            return -1;
        };
        // the grouped column goes: qty stands in column 1, beside the headers' texts
        grid->MoveToCell(1, rowOf(0, QStringLiteral("#5")));
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F2);
        // End puts the caret behind "50", so typing 9 makes "509".
        KeyToEditorOrGrid(Qt::Key_End, {});
        QTest::keyClick(Editor()->Body(), Qt::Key_9);
        // The header's row is looked up while the edit is still open, since the click itself may
        // move rows.
        const TRect glyph = grid->CellRect(0, rowOf(1, QString::fromLatin1(c.header)));
        const QPoint at(glyph.Left + 6, (glyph.Top + glyph.Bottom) / 2);
        if (c.twice)
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        // The click may have closed the group that holds "#5". Without opening everything, rowOf
        // could return -1 for it.
        grid->ExpandAll();
        EXPECT_EQ(grid->Cells(1, rowOf(0, QStringLiteral("#5"))), QStringLiteral("509"));
        ASSERT_TRUE(undo.CanUndo());
        undo.Undo();
        grid->ExpandAll();
        EXPECT_EQ(grid->Cells(1, rowOf(0, QStringLiteral("#5"))), QStringLiteral("50"));
        // The neighbouring record must keep its 40: an Undo aimed at an old row number could land
        // there.
        EXPECT_EQ(grid->Cells(1, rowOf(0, QStringLiteral("#4"))), QStringLiteral("40"));
        // Header texts share column 1 with the quantities, so a value written to a wrong row could
        // replace one of them.
        for (const char* header : {"A", "B", "C"})
            EXPECT_GE(rowOf(1, QString::fromLatin1(header)), 0) << header << " keeps its text";
        grid->UnGroup();
        // The undo object ends with this pass while the grid lives on, so it is detached first.
        grid->SetUndoRedo(nullptr);
    }
}

// Every kind in one grid beside a node tree, saved for a look by eye (the
// cell drawing paints them).
TEST_F(CellInput, EveryKindAndANodeTreeScreenshot)
{
    window->resize(640, 420);
    grid->setGeometry(0, 0, 640, 420);
    grid->SetColCount(5);
    grid->SetRowCount(14);
    grid->SetColWidths(1, 150);
    grid->SetColWidths(2, 150);
    TStringList options;
    options.Add(QStringLiteral("one"));
    options.Add(QStringLiteral("two"));
    for (int r = 1; r < 14; ++r)
        grid->SetCells(1, r, QStringLiteral("row %1").arg(r));
    grid->AddNode(1, 6);
    // This node lies inside the one above, which covers rows 1 to 6, so the tree has two levels.
    grid->AddNode(3, 3);
    grid->AddNode(8, 3);
    // Closing the node at row 8 hides rows 9 and 10. The cells filled below stand in rows 1 to 8,
    // so their numbers do not shift.
    grid->ContractNode(8);
    grid->AddCheckBox(2, 1, true, false);
    grid->AddCheckBox(2, 2, cbGrayed);
    grid->AddCheckBox(2, 3, false, true);
    grid->AddRadio(2, 4, 1, 1, &options);
    grid->AddRadioButton(2, 5, true);
    grid->AddButton(2, 6, 40, 18, QStringLiteral("Go"), haRight, vaTop);
    grid->AddProgress(2, 7, clBlue, clWhite);
    // The bar's figure is set as cell text, while the pie below gets its 60 as an argument.
    grid->SetCells(2, 7, QStringLiteral("40"));
    grid->AddComment(2, 8, QStringLiteral("a comment"));
    grid->AddShape(3, 1, csCircle, clRed, clBlack, haLeft, vaTop);
    grid->AddRating(3, 2, 5, clYellow, clGray);
    grid->SetCells(3, 2, QStringLiteral("3.5"));
    grid->AddProgressPie(3, 3, clGreen, 60);
    grid->AddRangeIndicator(3, 4, 100, clRed, clGreen, true);
    grid->SetCells(3, 4, QStringLiteral("-30"));
    grid->AddExpand(3, 5, 60);
    grid->AddRotated(3, 6, 90, QStringLiteral("up"));
    grid->AddScrollBar(3, 7, false);
    grid->AddExProgress(3, 8, 0, 100);
    grid->SetCells(3, 8, QStringLiteral("70"));
    grid->CreateBitmap(4, 1, false, haLeft, vaTop)->SetSize(12, 12);
    ShowWindow();
    // Entries are column, row and expected kind. The last two check that nodes are reported in
    // column 0, for an open and a closed one.
    const std::tuple<int, int, TCellType> kinds[] = {
        {2, 1, ctCheckBox},   {2, 2, ctTriStateCheckBox}, {2, 3, ctDataCheckBox}, {2, 4, ctRadio},
        {2, 5, ctRadioButton}, {2, 6, ctButton},          {2, 7, ctProgress},     {2, 8, ctComment},
        {3, 1, ctShape},      {3, 2, ctRating},           {3, 3, ctProgressPie},  {3, 4, ctRangeIndicator},
        {3, 5, ctExpand},     {3, 6, ctRotated},          {3, 7, ctScrollbar},    {3, 8, ctXPProgress},
        {4, 1, ctBitmap},     {0, 1, ctNode},             {0, 8, ctNode}};
    for (auto [c, r, kind] : kinds)
        EXPECT_EQ(grid->GetCellType(c, r), kind) << c << "," << r;
    EXPECT_EQ(grid->RowCount(), 12) << "the contracted node hides two rows";
    platform::SaveScreenshot(*window, QStringLiteral("grid_cell_kinds"));
}

}  // namespace
