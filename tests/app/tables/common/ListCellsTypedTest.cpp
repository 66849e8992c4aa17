// Every list cell of every table editor whose items hold blanks: typing an
// item's text key by key, blanks included, and Enter picks that item.

#include "grid/cells/columns/ExGridColumns.h"
#include "grid/foundation/pagecontrol/ExPageControl.h"
#include "tests/app/tables/common/AllTableEditors.h"
#include "tests/app/tables/common/GridTyping.h"
#include "tests/support/SteadyTyping.h"


namespace {

class ListCells : public AllTableEditors {
protected:
    // The items of the cell's list as it opens by F2 there; none when the cell
    // opens no list.
    static QStringList ListOf(TExColumnGrid* grid, int col, int row)
    {
        grid->ScrollInView(col, row);
        testsupport::Click(grid->viewport(), testsupport::CellMiddle(grid, col, row));
        if (grid->Col() != col || grid->Row() != row)
            return {};
        testsupport::TypeKey(*grid, Qt::Key_F2);
        TGridCombo* list = grid->EditCombo();
        if (!grid->EditMode() || !list || !list->isVisible() || list->isEditable())
            return {};
        const QStringList items = list->Items().ToStringList();
        testsupport::TypeKey(*list, Qt::Key_Escape);
        return items;
    }

    // Items a keyboard types key by key, with a blank in them.
    static bool TypedWithBlanks(const QString& item)
    {
        if (!item.contains(u' ') || item.startsWith(u' '))
            return false;
        for (QChar c : item)
            if (c.unicode() < 0x20 || c.unicode() >= 0x7F)
                return false;
        return true;
    }
};

TEST_F(ListCells, TypingAnItemsTextWithBlanksPicksThatItem)
{
    testsupport::SteadyTyping steady;
    QStringList tried;
    for (TableEditorFrame* editor : Editors()) {
        SCOPED_TRACE(editor->Caption().toStdString());
        seams->HandleModal(*editor, [&] {
            // The grids of every page, each page shown in turn.
            QList<TExColumnGrid*> done;
            const QList<TExPageControl*> pageControls = editor->findChildren<TExPageControl*>();
            QList<std::pair<TExPageControl*, int>> pages{{nullptr, 0}};
            for (TExPageControl* control : pageControls)
                for (int i = 0; i < control->PageCount(); ++i)
                    pages.append({control, i});
            for (const auto& [control, index] : pages) {
                if (control)
                    control->SetActivePageIndex(index);
                for (TExColumnGrid* grid : editor->findChildren<TExColumnGrid*>()) {
                    if (done.contains(grid) || !grid->isVisible() || grid->RowCount() <= grid->FixedRows())
                        continue;
                    done << grid;
                    const int row = grid->FixedRows();
                    for (int col = grid->FixedCols(); col < grid->Columns()->Count(); ++col) {
                        if (grid->Columns()->Items(col)->Editor() != edComboList)
                            continue;
                        for (const QString& item : ListOf(grid, col, row)) {
                            if (!TypedWithBlanks(item))
                                continue;
                            QApplication::setActiveWindow(grid->window());
                            testsupport::ClickAndType(grid, col, row, item);
                            testsupport::TypeKey(*grid, Qt::Key_Return);
                            if (grid->EditMode())
                                testsupport::TypeKey(*grid, Qt::Key_Escape);
                            EXPECT_EQ(grid->Cells(col, row), item) << grid->objectName().toStdString() << " column " << col;
                            tried << QStringLiteral("%1 %2: %3").arg(editor->Caption(), grid->objectName(), item);
                        }
                    }
                }
            }
            for (TExColumnGrid* grid : editor->findChildren<TExColumnGrid*>())
                EXPECT_TRUE(done.contains(grid)) << grid->objectName().toStdString() << " was never shown";
            editor->Btn_Cancel->Click();
        });
        editor->ShowModal();
    }
    // The SNMP conversions and security levels are among them.
    EXPECT_TRUE(tried.filter("Float * 10").size() >= 1) << tried.join("\n").toStdString();
    EXPECT_TRUE(tried.filter("Auth Priv").size() >= 1) << tried.join("\n").toStdString();
}

} // namespace
