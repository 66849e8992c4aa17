// Column definitions and the column grid's answers from them on small grids.

#include "tests/grid/cells/columns/ColumnGridFixture.h"
#include "grid/cells/editors/GridEditors.h"
#include "grid/engine/paint/ExGridControlLook.h"
#include "grid/engine/layout/ExGridColumnSize.h"
#include "platform/core/text/StringList.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempExeFolder.h"
#include "platform/ui/paint/Font.h"

#include <QtTest/QTest>
#include <QtWidgets/QMenu>

namespace {

// Checks on small grids that what a column's definition says decides how the grid draws, edits,
// sizes, moves and stores that column. A test sets properties on definitions taken from Columns(),
// then asks the grid directly, for example for a cell type or an editor setup; only the popup test
// needs a shown window and real clicks. Definitions are found by column index and move with their
// columns, so tests look them up again after a move. The tests of column order start from
// namedColumns, whose names and cell texts show whether definition and content stayed together.
TEST(ColumnDefinitions, AddedDefinitionCopiesTheLooksButNotTheContentOfItsLeftNeighbour)
{
    auto grid = MakeColumnGrid(3);
    // Index 2 is the last of three columns, which makes it the left neighbour of the one added
    // below.
    TGridColumnItem* left = grid->Columns()->Items(2);
    left->SetAlignment(taCenter);
    left->SetReadOnly(true);
    left->SetColor(clYellow);
    left->SetHeader(QStringLiteral("FPort"));
    left->ComboItems()->Add(QStringLiteral("a"));
    left->Font()->SetSize(14);

    // Adding a definition also adds a grid column, so the column count goes from 3 to 4.
    TGridColumnItem* added = grid->Columns()->Add();

    EXPECT_EQ(grid->ColCount(), 4);
    EXPECT_EQ(added->Alignment(), taCenter);
    EXPECT_TRUE(added->ReadOnly());
    // Colour and font come from the grid, not from the neighbour's yellow and size 14; alignment
    // and the read-only flag are the ones copied.
    EXPECT_EQ(added->Color(), grid->Color());
    EXPECT_EQ(added->Font()->Size(), grid->Font().Size());
    EXPECT_TRUE(added->Header().isEmpty());
    EXPECT_EQ(added->ComboItems()->Count(), 0);
}

TEST(ColumnDefinitions, HeadersGoIntoRowZeroAndColumnHeadersBothWays)
{
    auto grid = MakeColumnGrid(4);
    grid->Columns()->Items(2)->SetHeader(QStringLiteral("FPort"));
    EXPECT_EQ(grid->Cells(2, 0), QStringLiteral("FPort"));
    // There is one entry for each column, empty where no header was set.
    ASSERT_EQ(grid->ColumnHeaders()->Count(), 4);
    EXPECT_EQ(grid->ColumnHeaders()->Strings(2), QStringLiteral("FPort"));
    EXPECT_TRUE(grid->ColumnHeaders()->Strings(1).isEmpty());

    // Grown first, so that each of the ten headers has a column to go to.
    grid->SetColCount(10);
    TStringList headers;
    for (int i = 0; i < 10; ++i)
        headers.Add(QStringLiteral("H%1").arg(i));
    // The other direction: a list of texts sets the headers of the definitions, checked at the
    // first, a middle and the last column.
    grid->SetColumnHeaders(headers);
    for (int i : {0, 5, 9})
        EXPECT_EQ(grid->Columns()->Items(i)->Header(), QStringLiteral("H%1").arg(i));
}

TEST(ColumnDefinitions, OnlyChangesToOrFromTheDataCheckBoxRepaint)
{
    struct Case {
        TEditorType from;
        TEditorType to;
        int repaints;
    };
    // The data check box changes how cells look outside editing, so switching to or from it
    // repaints. A change between the text box and the list, or to the same kind, leaves the cells
    // looking alike.
    const Case cases[] = {{edNormal, edComboList, 0}, {edNormal, edDataCheckBox, 1}, {edDataCheckBox, edNormal, 1},
                          {edComboList, edComboList, 0}};
    for (const Case& c : cases) {
        auto grid = MakeColumnGrid(3);
        grid->Columns()->Items(1)->SetEditor(c.from);
        // Setting up the grid and the first editor may repaint too, so counting starts here.
        grid->repaints = 0;
        grid->Columns()->Items(1)->SetEditor(c.to);
        EXPECT_EQ(grid->repaints, c.repaints) << c.from << " -> " << c.to;
    }
}

// Three unfixed columns named A, B, C, with the first order recorded.
std::unique_ptr<CountingColumnGrid> namedColumns()
{
    auto grid = std::make_unique<CountingColumnGrid>();
    grid->SetColCount(3);
    // Without fixed columns all three can be moved, index 0 included.
    grid->SetFixedCols(0);
    grid->SetRowCount(3);
    grid->Loaded();
    // Name and cell text share a letter, such as "B" over "b" in column 1, so a test can see that
    // a definition and its cells moved together.
    for (int i = 0; i < 3; ++i) {
        grid->Columns()->Items(i)->SetName(QString(QChar(u'A' + i)));
        grid->SetCells(i, 1, QString(QChar(u'a' + i)));
    }
    return grid;
}

TEST(ColumnDefinitions, ResetOrganizationRestoresTheFirstOrderAndEndsOnEqualPositions)
{
    auto grid = namedColumns();
    // C goes to the front and pushes A and B one place to the right.
    grid->MoveColumn(2, 0);
    ASSERT_EQ(DefinitionNames(*grid), (QStringList{"C", "A", "B"}));
    grid->Columns()->ResetOrganization();
    EXPECT_EQ(DefinitionNames(*grid), (QStringList{"A", "B", "C"}));
    // The joined texts show that the cells went back along with the definitions.
    EXPECT_EQ(grid->Cells(0, 1) + grid->Cells(1, 1) + grid->Cells(2, 1), QStringLiteral("abc"));

    // AssignVisuals copies the first position into added definitions
    auto equal = namedColumns();
    // With every position 0 there is no order to restore; the reset must still come to an end and
    // leave the columns as they are.
    for (int i = 0; i < 3; ++i)
        equal->Columns()->Items(i)->SetDefIdx(0);
    equal->Columns()->ResetOrganization();
    EXPECT_EQ(DefinitionNames(*equal), (QStringList{"A", "B", "C"}));
}

TEST(ColumnGrid, ColumnPositionsRoundTripThroughAnIniFileAsHomeIndexes)
{
    const QString file = testsupport::TestFilePath(QStringLiteral("columns.ini"));
    // Points a grid at the test's file and section. The saving and the loading grid need the same
    // three settings to meet in the same place.
    const auto kept = [&file](CountingColumnGrid& grid) {
        grid.ColumnSize()->SetLocation(clIniFile);
        grid.ColumnSize()->SetKey(file);
        grid.ColumnSize()->SetSection(QStringLiteral("Table"));
    };
    auto grid = namedColumns();
    kept(*grid);
    grid->MoveColumn(2, 0);
    grid->SaveColPositions();
    // CPn holds the home index of the column now standing at n. After the move C, A, B stand
    // there, with homes 2, 0 and 1.
    EXPECT_EQ(testsupport::ReadFileBytes(file),
              QByteArray("[Table]\r\nCP0=2\r\nCP1=0\r\nCP2=1\r\n\r\n"));

    // A new grid in the order A, B, C, so the order checked below can only come from the file.
    auto next = namedColumns();
    kept(*next);
    next->LoadColPositions();
    EXPECT_EQ(DefinitionNames(*next), (QStringList{"C", "A", "B"}));
    EXPECT_EQ(next->Cells(0, 1) + next->Cells(1, 1) + next->Cells(2, 1), QStringLiteral("cab"));
    // The home indexes must travel with the columns on loading. If they were renumbered to 0, 1,
    // 2, the next save would write those and lose the order.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(next->Columns()->Items(i)->DefIdx(), grid->Columns()->Items(i)->DefIdx()) << i;
    next->SaveColPositions();
    EXPECT_EQ(testsupport::ReadFileBytes(file),
              QByteArray("[Table]\r\nCP0=2\r\nCP1=0\r\nCP2=1\r\n\r\n")) << "saved again unchanged";

    // positions that miss one, name one twice or lie outside leave the order
    for (const char* stored : {"CP0=1\nCP1=0\n", "CP0=1\nCP1=1\nCP2=0\n", "CP0=0\nCP1=1\nCP2=7\n"}) {
        SCOPED_TRACE(stored);
        // Overwrites the file that kept names, so the next grid reads these positions.
        testsupport::WriteTestFile(QStringLiteral("columns.ini"), QByteArray("[Table]\n") + stored);
        auto other = namedColumns();
        kept(*other);
        other->LoadColPositions();
        // A bad set is dropped as a whole: in the first case CP0=1 and CP1=0 would swap A and B,
        // yet neither is applied.
        EXPECT_EQ(DefinitionNames(*other), (QStringList{"A", "B", "C"}));
    }
}

TEST(ColumnGrid, MoreColumnsCopyTheLooksOfTheLastDefinition)
{
    auto grid = MakeColumnGrid(10);
    grid->Columns()->Items(9)->SetAlignment(taRightJustify);
    grid->Columns()->Items(9)->SetEditor(edDataCheckBox);
    // Columns 10 and 11 are new and take after definition 9, the last one before the growth. The
    // editor kind is copied as well as the alignment.
    grid->SetColCount(12);
    ASSERT_EQ(grid->Columns()->Count(), 12);
    for (int i : {10, 11}) {
        EXPECT_EQ(grid->Columns()->Items(i)->Alignment(), taRightJustify);
        EXPECT_EQ(grid->Columns()->Items(i)->Editor(), edDataCheckBox);
    }
    // Shrinking removes the definitions of the dropped columns, keeping one for each column.
    grid->SetColCount(4);
    EXPECT_EQ(grid->Columns()->Count(), 4);
}

TEST(ColumnGrid, AMovedColumnTakesItsDefinitionAlong)
{
    for (const bool hiddenLeft : {false, true}) {
        auto grid = MakeColumnGrid(8);
        // MoveColumn counts visible columns, while definitions and the moved event count all of
        // them. With column 1 hidden, visible 2 is real 3 and visible 5 is real 6.
        const int from = hiddenLeft ? 3 : 2;
        TGridColumnItem* moving = grid->Columns()->Items(from);
        moving->SetHeader(QStringLiteral("Enable"));
        moving->SetEditor(edDataCheckBox);
        moving->SetCheckTrue(QStringLiteral("1"));
        if (hiddenLeft)
            grid->HideColumn(1);
        QList<QPair<int, int>> moves;
        grid->OnAfterColumnMoved = [&](TObject*, int f, int t) { moves << qMakePair(f, t); };

        grid->MoveColumn(2, 5);

        const QPair<int, int> expected = hiddenLeft ? qMakePair(3, 6) : qMakePair(2, 5);
        EXPECT_EQ(moves, (QList<QPair<int, int>>{expected})) << hiddenLeft;
        // Looked up by its new index instead of through the earlier pointer, since the place in
        // the collection is what the grid goes by.
        const TGridColumnItem* moved = grid->Columns()->Items(expected.second);
        EXPECT_EQ(moved->Header(), QStringLiteral("Enable"));
        EXPECT_EQ(moved->Editor(), edDataCheckBox);
        EXPECT_EQ(moved->CheckTrue(), QStringLiteral("1"));
        EXPECT_EQ(grid->Columns()->Count(), 8);
    }
}

TEST(ColumnGrid, CheckBoxColumnsLendOneVirtualCheckBoxToTheirEmptyDataCells)
{
    for (const TControlStyle style : {csTheme, csFlat}) {
        auto grid = MakeColumnGrid(4);
        grid->Columns()->Items(2)->SetEditor(edDataCheckBox);
        grid->ControlLook()->SetControlStyle(style);
        // The two types differ: the cell answers as a data check box, while the graphic lent for
        // drawing is a virtual one.
        EXPECT_EQ(grid->GetCellType(2, 1), ctDataCheckBox);
        const TCellGraphic* graphic = grid->GetCellGraphic(2, 1);
        ASSERT_NE(graphic, nullptr);
        EXPECT_EQ(graphic->CellType, ctVirtCheckBox);
        // Of the two styles tried, only the flat one makes the box transparent.
        EXPECT_EQ(graphic->CellTransparent, style == csFlat);
        EXPECT_EQ(grid->GetCellGraphic(2, 3), graphic) << "one graphic for every cell";
        // Row 0 of the check box column is a header and column 1 has no check box editor, so
        // neither gets one.
        EXPECT_EQ(grid->GetCellType(2, 0), ctEmpty);
        EXPECT_EQ(grid->GetCellType(1, 1), ctEmpty);
    }
}

TEST(ColumnGrid, DataCellsAreEditableByTheirDefinitionAloneWithoutGoEditing)
{
    auto grid = MakeColumnGrid(6);
    // With goEditing off, a positive answer can only come from the definitions.
    grid->SetOptions(grid->Options() & ~TGridOptions(goEditing));
    grid->Columns()->Items(3)->SetReadOnly(true);
    grid->Columns()->Items(4)->SetFixed(true);
    // Locks a single cell of an otherwise editable column: 5,2 is refused while 5,3 below it stays
    // editable.
    grid->CellProperties(5, 2)->SetReadOnly(true);
    struct Case {
        int col, row;
        bool editable;
    };
    const Case cases[] = {{2, 1, true}, {3, 1, false}, {4, 1, false}, {2, 0, false}, {5, 2, false}, {5, 3, true}};
    for (const Case& c : cases) {
        // Starts as true, so a refusal has to be written by the query itself.
        bool editable = true;
        grid->QueryCellEditable(c.col, c.row, editable);
        EXPECT_EQ(editable, c.editable) << c.col << "," << c.row;
    }
}

TEST(ColumnGrid, ComboEditorGetsExactlyTheColumnsItemsEveryTime)
{
    auto grid = MakeColumnGrid(4);
    TGridColumnItem* numbers = grid->Columns()->Items(2);
    numbers->SetEditor(edComboList);
    for (int i = 0; i < 8; ++i)
        numbers->ComboItems()->Add(QString::number(i));
    grid->Columns()->Items(3)->SetEditor(edComboEdit);
    grid->Columns()->Items(3)->ComboItems()->Add(QStringLiteral("other"));
    // The order has both switches and a repeat. If items were appended instead of replaced, the
    // second step would already show 1 + 8 = 9 instead of 8.
    for (const int col : {3, 2, 2, 3, 2}) {
        TEditorType editor = edNormal;
        grid->ConfigureCellEditor(col, 1, editor);
        EXPECT_EQ(editor, col == 2 ? edComboList : edComboEdit);
        const int expected = col == 2 ? 8 : 1;
        EXPECT_EQ(grid->EditCombo()->Items().Count(), expected) << col;
    }
    // Setting up the combo fills it but does not show it.
    EXPECT_TRUE(grid->EditCombo()->isHidden());
    EXPECT_TRUE(grid->QueryHasComboBox(2, 1));
    // The header cell has no combo even though its column's editor is one.
    EXPECT_FALSE(grid->QueryHasComboBox(2, 0));
}

TEST(ColumnGrid, ACustomColumnsEditLinkBecomesTheGridsLink)
{
    auto grid = MakeColumnGrid(4);
    TEditLink link;
    grid->Columns()->Items(2)->SetEditor(edCustom);
    grid->Columns()->Items(2)->SetEditLink(&link);
    // Column 3 comes after column 2 on purpose: the link set for the custom column must be taken
    // back when a column without one is configured.
    for (const int col : {2, 3}) {
        TEditorType editor = edNormal;
        grid->ConfigureCellEditor(col, 1, editor);
        EXPECT_EQ(grid->EditLink(), col == 2 ? &link : nullptr) << col;
    }
}

TEST(ColumnGrid, WidthsKeepTheColumnsBoundsAndTheEditLengthItsColumn)
{
    auto grid = MakeColumnGrid(4);
    grid->Columns()->Items(2)->SetMinSize(40);
    grid->Columns()->Items(2)->SetMaxSize(100);
    // Bounds of 40 and 100 raise 20 to 40, cut 150 to 100 and leave 70 alone.
    const std::pair<int, int> widths[] = {{20, 40}, {150, 100}, {70, 70}};
    for (auto [given, kept] : widths) {
        int width = given;
        // The width is passed by reference and corrected in place, so it is set anew before the
        // second call.
        grid->AdjustColumnSize(2, width);
        EXPECT_EQ(width, kept) << given;
        width = given;
        grid->AdjustColumnSize(3, width);
        EXPECT_EQ(width, given) << "column without bounds";
    }

    grid->Columns()->Items(2)->SetEditLength(15);
    grid->SetCol(2);
    // The limit follows the current column: 15 in column 2, and 0 in column 3, where no length was
    // set.
    EXPECT_EQ(grid->GetEditLimit(), 15);
    grid->SetCol(3);
    EXPECT_EQ(grid->GetEditLimit(), 0);
}

TEST(ColumnGrid, ColumnStreamsRoundTripAndABadStreamChangesNothing)
{
    auto grid = MakeColumnGrid(4);
    TGridColumnItem* c = grid->Columns()->Items(2);
    // The accented letter checks that text beyond ASCII survives the stream.
    c->SetHeader(QStringLiteral("Région"));
    c->SetEditor(edComboList);
    c->ComboItems()->Add(QStringLiteral("0"));
    c->ComboItems()->Add(QStringLiteral("1"));
    c->SetCheckTrue(QStringLiteral("1"));
    c->SetReadOnly(true);
    c->SetBorders(TCellBorders{cbTop, cbBottom});
    c->SetSortStyle(TSortStyle::ssNumeric);
    c->HeaderFont()->SetSize(11);
    c->SetName(QStringLiteral("Port"));
    const QByteArray saved = grid->SaveColumnsToStream();

    // Starts with two columns, so loading also has to bring the column count to the four that were
    // saved.
    auto other = MakeColumnGrid(2);
    other->LoadColumnsFromStream(saved);
    // Saving again gives a stream of the same length, a check on properties that are not compared
    // one by one below.
    EXPECT_EQ(other->SaveColumnsToStream().size(), saved.size());
    ASSERT_EQ(other->Columns()->Count(), 4);
    const TGridColumnItem* read = other->GetColumnByName(QStringLiteral("Port"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Header(), QStringLiteral("Région"));
    EXPECT_EQ(read->Editor(), edComboList);
    EXPECT_EQ(read->ComboItems()->Count(), 2);
    EXPECT_EQ(read->CheckTrue(), QStringLiteral("1"));
    EXPECT_TRUE(read->ReadOnly());
    EXPECT_EQ(read->Borders(), (TCellBorders{cbTop, cbBottom}));
    EXPECT_EQ(read->SortStyle(), TSortStyle::ssNumeric);
    EXPECT_EQ(read->HeaderFont()->Size(), 11);
    EXPECT_EQ(other->GetColumnByName(QStringLiteral("none")), nullptr);

    auto target = MakeColumnGrid(3);
    // The saved bytes serve as a snapshot of all that is streamed, so a partly applied load would
    // show up as a difference.
    const QByteArray before = target->SaveColumnsToStream();
    QByteArray wrongVersion = saved;
    // Changes one byte near the start and leaves the length and the rest intact.
    wrongVersion[6] = 9;
    // The first stream lacks only its last byte and the final one has a byte too many, so the
    // length must fit exactly. A failure this late must still leave the target's columns
    // untouched.
    const QByteArray bad[] = {saved.left(saved.size() - 1), saved.left(40), saved.left(3), QByteArray("XYZ"),
                              wrongVersion, saved + QByteArray(1, 'x')};
    for (const QByteArray& stream : bad) {
        EXPECT_THROW(target->LoadColumnsFromStream(stream), EExGridError) << stream.size();
        EXPECT_EQ(target->SaveColumnsToStream(), before);
    }
}

TEST(ColumnGrid, ColumnPopupOpensAtTheCellsBottomLeftOnTheChosenClick)
{
    QWidget window;
    window.resize(500, 300);
    auto* grid = new CountingColumnGrid(&window);
    grid->setGeometry(0, 0, 500, 300);
    grid->SetColCount(4);
    grid->SetRowCount(5);
    grid->Loaded();
    QMenu menu;
    menu.addAction(QStringLiteral("Clear"));
    grid->Columns()->Items(2)->SetColumnPopup(&menu);
    // Restricts the popup to left clicks on normal cells, which is why the header click below must
    // raise nothing.
    grid->Columns()->Items(2)->SetColumnPopupType(cpNormalCellsLClick);
    QList<QPoint> raised;
    grid->OnColumnPopup = [&](TObject*, int c, int r, QMenu* m) {
        EXPECT_EQ(m, &menu);
        // The point stores column and row, not a screen position.
        raised << QPoint(c, r);
    };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Cell rectangles are in viewport coordinates, so the clicks go to the viewport and not to the
    // grid widget.
    auto centre = [&](int c, int r) {
        const TRect R = grid->CellRect(c, r);
        return QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
    };

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre(2, 0));
    EXPECT_TRUE(raised.isEmpty()) << "a header click is no normal-cell click";
    EXPECT_FALSE(menu.isVisible());

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre(2, 2));
    EXPECT_EQ(raised, QList<QPoint>{QPoint(2, 2)});
    ASSERT_TRUE(menu.isVisible());
    const TRect R = grid->CellRect(2, 2);
    // The menu is placed in screen coordinates, so the cell's bottom left corner is mapped from
    // the viewport before comparing.
    EXPECT_EQ(menu.pos(), grid->viewport()->mapToGlobal(QPoint(R.Left, R.Bottom)));
    menu.hide();

    grid->Columns()->Items(2)->SetColumnPopup(nullptr);
    {
        // The inner scope destroys this menu while column 3 still refers to it.
        QMenu gone;
        grid->Columns()->Items(3)->SetColumnPopup(&gone);
    }
    EXPECT_EQ(grid->Columns()->Items(3)->ColumnPopup(), nullptr) << "a destroyed menu is forgotten";
}

}  // namespace
