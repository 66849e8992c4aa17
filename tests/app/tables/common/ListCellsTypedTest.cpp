// Every list cell of every table editor: typing an item's text key by key,
// blanks included, picks that item; opening and closing a list chooses
// nothing; a number typed past the items never becomes another number.

#include "grid/cells/columns/ExGridColumns.h"
#include "grid/foundation/pagecontrol/ExPageControl.h"
#include "tests/app/tables/common/AllTableEditors.h"
#include "tests/app/tables/common/GridTyping.h"
#include "tests/app/tables/common/ListCellActs.h"
#include "tests/support/SteadyTyping.h"

#include <algorithm>
#include <functional>
#include <initializer_list>


namespace {

class ListCells : public AllTableEditors {
protected:
    // The items of the cell's list as it opens by F2 there; none when the cell
    // opens no list (or, unless Editable, a list that takes free text).
    static QStringList ListOf(TExColumnGrid* grid, int col, int row, bool Editable = false)
    {
        grid->ScrollInView(col, row);
        testsupport::Click(grid->viewport(), testsupport::CellMiddle(grid, col, row));
        if (grid->Col() != col || grid->Row() != row)
            return {};
        testsupport::TypeKey(*grid, Qt::Key_F2);
        TGridCombo* list = grid->EditCombo();
        if (!grid->EditMode() || !list || !list->isVisible() || (list->isEditable() && !Editable))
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

    // Every shown column of one of the kinds in the first row of every grid
    // of every table editor, each page shown in turn, by its real index; the
    // editor is cancelled, so nothing the test does is saved. Every grid is
    // reached.
    void ForEachColumnOf(std::initializer_list<TEditorType> Kinds,
                         const std::function<void(TableEditorFrame&, TExColumnGrid*, int, int)>& Act)
    {
        for (TableEditorFrame* editor : Editors()) {
            SCOPED_TRACE(editor->Caption().toStdString());
            seams->HandleModal(*editor, [&] {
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
                        for (int col = grid->FixedCols(); col < grid->Columns()->Count(); ++col) {
                            const TEditorType kind = grid->Columns()->Items(col)->Editor();
                            if (grid->IsHiddenColumn(col) || std::find(Kinds.begin(), Kinds.end(), kind) == Kinds.end())
                                continue;
                            SCOPED_TRACE(testing::Message() << grid->objectName().toStdString() << " column " << col);
                            Act(*editor, grid, col, grid->FixedRows());
                        }
                    }
                }
                for (TExColumnGrid* grid : editor->findChildren<TExColumnGrid*>())
                    EXPECT_TRUE(done.contains(grid)) << grid->objectName().toStdString() << " was never shown";
                editor->Btn_Cancel->Click();
            });
            editor->ShowModal();
        }
    }
};

TEST_F(ListCells, TypingAnItemsTextWithBlanksPicksThatItem)
{
    testsupport::SteadyTyping steady;
    QStringList tried;
    ForEachColumnOf({edComboList}, [&](TableEditorFrame& editor, TExColumnGrid* grid, int col, int row) {
        const int shown = grid->RealToDisplayCol(col);
        for (const QString& item : ListOf(grid, shown, row)) {
            if (!TypedWithBlanks(item))
                continue;
            QApplication::setActiveWindow(grid->window());
            testsupport::ClickAndType(grid, shown, row, item);
            testsupport::TypeKey(*grid, Qt::Key_Return);
            if (grid->EditMode())
                testsupport::TypeKey(*grid, Qt::Key_Escape);
            EXPECT_EQ(grid->AllCells(col, row), item) << grid->objectName().toStdString() << " column " << col;
            tried << QStringLiteral("%1 %2: %3").arg(editor.Caption(), grid->objectName(), item);
        }
    });
    // The SNMP conversions and security levels are among them.
    EXPECT_TRUE(tried.filter("Float * 10").size() >= 1) << tried.join("\n").toStdString();
    EXPECT_TRUE(tried.filter("Auth Priv").size() >= 1) << tried.join("\n").toStdString();
}

// Opening and closing a list by any means, then Enter, Tab or Esc, chooses
// nothing: the cell keeps an item, a text of no item (another program's
// file) and an empty text byte for byte. The SNMP tables play every way with
// every key; here each way meets each key once over the three texts.
TEST_F(ListCells, OpeningAndClosingAListChoosesNothing)
{
    int lists = 0;
    ForEachColumnOf({edComboList, edComboEdit}, [&](TableEditorFrame& editor, TExColumnGrid* grid, int col, int row) {
        const int shown = grid->RealToDisplayCol(col);
        const QStringList items = ListOf(grid, shown, row, true);
        if (items.isEmpty())
            return;
        ++lists;
        const QString kept = grid->AllCells(col, row);
        int first = 0;
        for (const QString& text : {items.last(), QStringLiteral(" ") + items.first(), QString()}) {
            SCOPED_TRACE(testing::Message() << '"' << text.toStdString() << '"');
            grid->SetAllCells(col, row, text);
            // Each way with each ending key over the three texts.
            testsupport::OpenAndCloseEachWay(editor, grid, shown, text, row, col, first++);
        }
        grid->SetAllCells(col, row, kept);
    });
    EXPECT_GT(lists, 0);
}

// The item the typed keys spell: the longest beginning of the keys that
// begins an item, then the item equal to it or else the first it begins; a
// key that begins none is refused. Empty when no key begins an item.
QString ItemTypedSoFar(const QStringList& Items, const QString& Keys)
{
    for (qsizetype n = Keys.size(); n > 0; --n) {
        const QString typed = Keys.left(n);
        for (const QString& item : Items)
            if (item.compare(typed, Qt::CaseInsensitive) == 0)
                return item;
        for (const QString& item : Items)
            if (item.startsWith(typed, Qt::CaseInsensitive))
                return item;
    }
    return {};
}

// A number typed quickly past the items of a list of numbers, or with a
// minus before it, never becomes another number: the list keeps the item
// typed so far, or the cell its own text.
TEST_F(ListCells, ANumberTypedPastTheItemsNeverBecomesAnotherNumber)
{
    testsupport::TestClock clock;
    QStringList tried;
    ForEachColumnOf({edComboList}, [&](TableEditorFrame& editor, TExColumnGrid* grid, int col, int row) {
        const int shown = grid->RealToDisplayCol(col);
        const QStringList items = ListOf(grid, shown, row);
        bool numbers = !items.isEmpty();
        for (const QString& item : items)
            item.toInt(&numbers);
        if (!numbers)
            return;
        const QString kept = grid->AllCells(col, row);
        for (const QString& keys : {items.last() + QStringLiteral("0"), QStringLiteral("-1"),
                                    QString::number(items.last().toInt() + 1)}) {
            SCOPED_TRACE(keys.toStdString());
            const QString before = grid->AllCells(col, row);
            QApplication::setActiveWindow(grid->window());
            testsupport::ClickAndType(grid, shown, row, keys);
            testsupport::TypeKey(*grid, Qt::Key_Return);
            if (grid->EditMode())
                testsupport::TypeKey(*grid, Qt::Key_Escape);
            const QString spelled = ItemTypedSoFar(items, keys);
            EXPECT_EQ(grid->AllCells(col, row), spelled.isEmpty() ? before : spelled);
            tried << QStringLiteral("%1 %2 %3: %4").arg(editor.Caption(), grid->objectName()).arg(col).arg(keys);
        }
        grid->SetAllCells(col, row, kept);
    });
    // The SNMP positions are among them.
    EXPECT_TRUE(tried.filter("14390").size() >= 1) << tried.join("\n").toStdString();
}

} // namespace
