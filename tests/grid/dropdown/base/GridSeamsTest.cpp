/*
 * Checks where the grid meets its drop-down editors: the header and footer looks held by the
 * grid's control look, and the passing on of style and colour tones to a registered editor. Looks
 * are copied by value between grids and into a drop-down. The editor comes from a factory that is
 * registered before the grid asks for it.
 */
#include "grid/cells/editors/GridEditors.h"
#include "grid/dropdown/base/ExCustomDropDown.h"
#include "grid/dropdown/editors/GridDropDownEditors.h"
#include "grid/engine/ExGrid.h"
#include "grid/engine/paint/ExGridControlLook.h"

#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace {

TEST(GridSeams, ControlLookOwnsHeaderAndFooterLooksAndCopiesThem)
{
    TExStringGrid grid;
    TExStringGrid other;
    THeaderAppearance* header = grid.ControlLook()->DropDownHeader();
    TFooterAppearance* footer = grid.ControlLook()->DropDownFooter();
    ASSERT_NE(header, nullptr);
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(header->Owner(), &grid);
    EXPECT_EQ(footer->Owner(), &grid);
    EXPECT_EQ(header->Height(), 22);
    other.ControlLook()->DropDownHeader()->SetCaption(QStringLiteral("Pick"));
    other.ControlLook()->DropDownFooter()->SetSizeGrip(false);
    other.ControlLook()->DropDownFooter()->Buttons()->Add()->SetModalResult(1);
    grid.ControlLook()->Assign(other.ControlLook());
    // header and footer were fetched before Assign, so these checks also prove that it writes into
    // the existing objects and does not replace them.
    EXPECT_EQ(header->Caption(), QStringLiteral("Pick"));
    EXPECT_FALSE(footer->SizeGrip());
    ASSERT_EQ(footer->Buttons()->Count(), 1);
    EXPECT_EQ(footer->Buttons()->GetItem(0)->ModalResult(), 1);
    TExCustomDropDown dropDown;
    dropDown.SetDropDownHeader(grid.ControlLook()->DropDownHeader());
    EXPECT_EQ(dropDown.DropDownHeader()->Caption(), QStringLiteral("Pick"));
}

// Smallest editor that is both a drop-down and a grid cell editor. The cell text goes in through
// ShowInCell and comes back unchanged in type through CellValue.
class CellDropDown : public TExCustomDropDown, public IGridDropDownEditor {
public:
    using TExCustomDropDown::TExCustomDropDown;
    QWidget* Control() override { return this; }
    void ShowInCell(TEditorType, const TRect&, const QString& EditText) override { SetTextUnformatted(EditText); }
    QString CellValue(TEditorType) override { return Text(); }
    void HideFromCell() override {}
};

TEST(GridSeams, RegisteredDropDownFollowsTheGridsStyleAndTones)
{
    // Registration takes no grid, so it outlasts this one; the call at the end of the test
    // registers the regular editors again.
    RegisterGridDropDownEditor(edMemoDropDown, [](TExStringGrid& g) { return new CellDropDown(&g); });
    TExStringGrid grid;
    auto* dropDown = dynamic_cast<CellDropDown*>(grid.MemoDropDown());
    ASSERT_NE(dropDown, nullptr);
    grid.SetComponentStyle(tsWindows7);
    EXPECT_EQ(dropDown->GetComponentStyle(), tsWindows7);
    TColorTones tones;
    tones.Background.BrushColor = 0x112233;
    grid.SetColorTones(tones);
    EXPECT_EQ(dropDown->ColorTones().Background.BrushColor, TColor(0x112233));
    RegisterGridDropDownEditors();
}

}  // namespace
