// The list cells of the IEC 61850 server variables whose items hold blanks:
// an item's text typed on the cell, blanks included, is the item the cell
// takes.

#include "app/tables/network/iec61850/UIEC61850_Variables.h"
#include "tests/app/tables/common/GridTyping.h"
#include "tests/app/tables/common/ListCellActs.h"
#include "tests/app/tables/common/TableEditorFixture.h"
#include "tests/support/KeyStrokes.h"

#include <QtWidgets/QApplication>

namespace {

class IecVariablesTypedLists : public TableEditorTest<TFIEC61850_Variables> {
protected:
    void SetUp() override
    {
        StartProject();
        File_IEC61850_Variables = Path_Project + "/IEC61850_Variables.xml";
        CreateEditor();
    }
};

TEST_F(IecVariablesTypedLists, AnItemTypedWithItsBlanksIsTheItemTaken)
{
    const struct {
        int col;
        QString typed;
    } cases[] = {{3, "Digital (Bit)"}, {8, "Float to Int"}, {8, "Int to Float"}};
    Open([&] {
        TExColumnGrid* grid = editor->ACG();
        Fill(grid, 1, {"Y", "Temp", "Int", "4", "N", "0", "", "None", "None", "N", "N", "t"});
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed.toStdString());
            QApplication::setActiveWindow(editor.get());
            grid->ScrollInView(c.col, 1);
            testsupport::TypeInCell(grid, c.col, 1, c.typed);
            EXPECT_EQ(grid->AllCells(c.col, 1), c.typed);
        }
    });
}

// Opening and closing a list of the table by any means chooses nothing: the
// type, start bit and conversion lists and the editable factor keep their
// text, an item's or not, or empty.
TEST_F(IecVariablesTypedLists, OpeningAndClosingAListCellChoosesNothing)
{
    const struct {
        int col;
        QStringList texts;
    } cells[] = {{3, {"Float", "float", ""}}, {7, {"3", " 3", ""}}, {8, {"Int to Float", "int to float", ""}},
                 {9, {"None", "10", ""}}};
    Open([&] {
        TExColumnGrid* grid = editor->ACG();
        for (const auto& c : cells) {
            for (const QString& text : c.texts) {
                SCOPED_TRACE(testing::Message() << "column " << c.col << " \"" << text.toStdString() << '"');
                QStringList row{"Y", "Temp", "Int", "4", "N", "0", "", "None", "None", "N", "N", "t"};
                row[c.col - 1] = text;
                Fill(grid, 1, row);
                testsupport::OpenAndCloseEveryWay(*editor, grid, c.col, text);
            }
        }
    });
}

} // namespace
