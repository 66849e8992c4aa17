// An edit link over a line edit as the editor of edCustom cells: keys it keeps
// or hands back to the grid, Escape, the pop-up's place, and a link without a
// control.

#include "grid/cells/editors/EditLink.h"
#include "grid/engine/ExGrid.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "tests/grid/cells/GridInWindow.h"
#include "tests/support/QtPrinters.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

namespace {

// The smallest link with a control. It makes its line edit at the first opening and keeps it for
// later ones; the parent widget owns the edit, so the link does not delete it.
class LineEditLink : public TEditLink {
public:
    QLineEdit* edit = nullptr;

    void CreateEditor(QWidget* AParent) override
    {
        // The parent can change between openings, as when the edit moves into a pop-up form, and
        // the kept edit has to follow it there.
        if (!edit)
            edit = new QLineEdit(AParent);
        else if (edit->parentWidget() != AParent)
            edit->setParent(AParent);
    }
    QWidget* GetEditControl() override { return edit; }
    QString GetEditorValue() override { return edit ? edit->text() : QString(); }
    void SetEditorValue(const QString& Value) override
    {
        if (edit)
            edit->setText(Value);
    }
};

class EditLink : public GridInWindow {
protected:
    LineEditLink link;

    void SetUp() override
    {
        MakeGrid(400, 300);
        // Makes every cell ask for the custom editor, which is what brings the link into play.
        grid->OnGetEditorType = [](TObject*, int, int, TEditorType& e) { e = edCustom; };
        grid->SetEditLink(&link);
        ShowWindow();
    }
    void Open(int col, int row)
    {
        grid->SetCol(col);
        grid->SetRow(row);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F2);
    }
    // The edit does not exist before the first opening, so the pointer is tested first.
    bool LinkOpen() const { return link.edit && link.edit->isVisible(); }
};

TEST_F(EditLink, UpAndDownStayInTheEditorOnlyWhenItWantsThem)
{
    for (const bool want : {true, false}) {
        link.SetWantKeyUpDown(want);
        grid->SetCells(1, 1, "a");
        Open(1, 1);
        ASSERT_TRUE(LinkOpen());
        EXPECT_EQ(link.edit->text(), "a");
        QTest::keyClicks(link.edit, "b");
        QTest::keyClick(link.edit, Qt::Key_Down);
        if (want) {
            EXPECT_TRUE(LinkOpen());
            EXPECT_EQ(grid->Row(), 1);
            // Down did not end this edit, so the test ends it; the check after the branches then
            // expects "ab" from both ways of closing.
            grid->HideInplaceEdit();
        } else {
            EXPECT_FALSE(LinkOpen());
            EXPECT_EQ(grid->Row(), 2);
            EXPECT_TRUE(grid->hasFocus());
        }
        EXPECT_EQ(grid->Cells(1, 1), "ab");
    }
}

TEST_F(EditLink, EscapeWritesBackTheTextTheEditStartedWith)
{
    grid->SetCells(1, 1, "start");
    Open(1, 1);
    ASSERT_TRUE(LinkOpen());
    QTest::keyClicks(link.edit, "xyz");
    QTest::keyClick(link.edit, Qt::Key_Escape);
    EXPECT_FALSE(LinkOpen());
    EXPECT_EQ(grid->Cells(1, 1), "start");
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(EditLink, EnterClosesTheEditAndAdvancesEachTimeTheEditorOpens)
{
    grid->Navigation()->SetAdvanceOnEnter(true);
    grid->Navigation()->SetAdvanceDirection(adTopBottom);
    // The second row runs on the line edit kept from the first, so keys must still reach the grid
    // when an existing editor is opened again.
    for (const int row : {1, 2}) {
        grid->SetCells(1, row, "");
        Open(1, row);
        ASSERT_TRUE(LinkOpen());
        QTest::keyClicks(link.edit, "v");
        QTest::keyClick(link.edit, Qt::Key_Return);
        EXPECT_EQ(grid->Cells(1, row), "v");
        EXPECT_EQ(grid->Row(), row + 1);
        grid->HideInplaceEdit();
    }
}

TEST_F(EditLink, APopupOpensAtTheCellOrWhereTheLinkSays)
{
    link.SetEditStyle(esPopup);
    link.SetPopupWidth(120);
    link.SetPopupHeight(40);
    Open(2, 2);
    ASSERT_TRUE(link.HasPopupForm());
    QWidget* form = link.PopupForm();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->objectName(), "gridform");
    const TRect cell = grid->CellRect(2, 2);
    // The form is a window placed in screen coordinates, so the corner of the cell has to be
    // mapped from the grid before the two can be compared.
    EXPECT_EQ(form->pos(), grid->mapToGlobal(QPoint(cell.Left, cell.Top)));
    EXPECT_EQ(form->size(), QSize(120, 40));
    EXPECT_EQ(link.edit->parentWidget(), form);
    grid->HideInplaceEdit();

    link.SetPopupLeft(300);
    link.SetPopupTop(200);
    // A different cell is opened on purpose: the place set on the link wins over the cell's own.
    // The form pointer from the first opening is still used, as the link keeps its form.
    Open(1, 1);
    EXPECT_EQ(form->pos(), QPoint(300, 200));
}

TEST_F(EditLink, ALinkWithoutAControlOpensNothingAndTheGridKeepsTheFocus)
{
    TEditLink bare;
    grid->SetEditLink(&bare);
    grid->SetCells(1, 1, "kept");
    Open(1, 1);
    // Called without an open editor: with no control behind the link, neither call may take the
    // focus from the grid or start an edit.
    bare.SetRect(TRect{0, 0, 10, 10});
    bare.SetFocus(true);
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_FALSE(grid->EditMode());
    grid->HideInplaceEdit();
    EXPECT_EQ(grid->Cells(1, 1), "kept");
    // The link lives on the stack of this test, so the grid must let go of it before it is
    // destroyed.
    grid->SetEditLink(nullptr);
}

}  // namespace
