// Every list cell of every table editor: typing an item's text key by key,
// blanks included, picks that item; opening and closing a list chooses
// nothing; a number typed past the items never becomes another number.

#include "app/communication/USaveBincc.h"
#include "grid/cells/columns/ExGridColumns.h"
#include "grid/foundation/pagecontrol/ExPageControl.h"
#include "tests/app/tables/common/AllTableEditors.h"
#include "tests/app/tables/common/GridTyping.h"
#include "tests/app/tables/common/ListCellActs.h"
#include "tests/app/tables/common/ValidFirstRows.h"
#include "tests/support/SteadyTyping.h"
#include "tests/support/WheelShapes.h"

#include "platform/ui/window/Beep.h"

#include <QtGui/QWheelEvent>
#include <QtGui/QWindow>
#include <QFileInfo>
#include <QMap>

#include <algorithm>
#include <functional>
#include <initializer_list>


namespace {

class ListCells : public AllTableEditors {
protected:
    // The items of the cell's list as it opens by F2 there; none when the cell
    // opens no list (or, unless Editable, a list that takes free text).
    static QStringList ListOf(TExStringGrid* grid, int col, int row, bool Editable = false)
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

    // The kind of editor a cell opens: its column's in a column grid; in a
    // plain grid the grid's own, as the window's handler of the kind leaves it.
    static TEditorType EditorKindOf(TExStringGrid* grid, int col, int row)
    {
        if (auto* columns = dynamic_cast<TExColumnGrid*>(grid))
            return columns->Columns()->Items(col)->Editor();
        TEditorType kind = grid->DefaultEditor();
        if (grid->OnGetEditorType)
            grid->OnGetEditorType(grid, col, row, kind);
        return kind;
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
    // (column grids and plain ones) of every table editor, each page shown in
    // turn, by its real index; the editor is cancelled, so nothing the test
    // does is saved, unless Leave says how it is left. Begin runs as the
    // editor has opened. Every grid is reached.
    void ForEachColumnOf(std::initializer_list<TEditorType> Kinds,
                         const std::function<void(TableEditorFrame&, TExStringGrid*, int, int)>& Act,
                         const std::function<void(TableEditorFrame&)>& Leave = {},
                         const std::function<void(TableEditorFrame&)>& Begin = {})
    {
        for (TableEditorFrame* editor : Editors()) {
            SCOPED_TRACE(editor->Caption().toStdString());
            seams->HandleModal(*editor, [&] {
                if (Begin)
                    Begin(*editor);
                QList<TExStringGrid*> done;
                const QList<TExPageControl*> pageControls = editor->findChildren<TExPageControl*>();
                QList<std::pair<TExPageControl*, int>> pages{{nullptr, 0}};
                for (TExPageControl* control : pageControls)
                    for (int i = 0; i < control->PageCount(); ++i)
                        pages.append({control, i});
                for (const auto& [control, index] : pages) {
                    if (control)
                        control->SetActivePageIndex(index);
                    for (TExStringGrid* grid : editor->findChildren<TExStringGrid*>()) {
                        if (done.contains(grid) || !grid->isVisible() || grid->RowCount() <= grid->FixedRows())
                            continue;
                        done << grid;
                        for (int col = grid->FixedCols(); col < grid->ColCount(); ++col) {
                            const TEditorType kind = EditorKindOf(grid, col, grid->FixedRows());
                            if (grid->IsHiddenColumn(col) || std::find(Kinds.begin(), Kinds.end(), kind) == Kinds.end())
                                continue;
                            SCOPED_TRACE(testing::Message() << grid->objectName().toStdString() << " column " << col);
                            Act(*editor, grid, col, grid->FixedRows());
                        }
                    }
                }
                for (TExStringGrid* grid : editor->findChildren<TExStringGrid*>())
                    EXPECT_TRUE(done.contains(grid)) << grid->objectName().toStdString() << " was never shown";
                if (Leave)
                    Leave(*editor);
                else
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
    ForEachColumnOf({edComboList}, [&](TableEditorFrame& editor, TExStringGrid* grid, int col, int row) {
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
    ForEachColumnOf({edComboList, edComboEdit}, [&](TableEditorFrame& editor, TExStringGrid* grid, int col, int row) {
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
    ForEachColumnOf({edComboList}, [&](TableEditorFrame& editor, TExStringGrid* grid, int col, int row) {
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
            const int beeps = platform::BeepCount();
            testsupport::ClickAndType(grid, shown, row, keys);
            // A key that makes the typed text begin no item is refused with
            // a sound.
            const bool refused = std::none_of(items.cbegin(), items.cend(), [&keys](const QString& item) {
                return item.startsWith(keys, Qt::CaseInsensitive);
            });
            EXPECT_EQ(platform::BeepCount() > beeps, refused);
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

// Keys of a typed text handed over as the window system hands them, all in
// one turn of the program, before any of them is served: a scanner, a typing
// tool, a typist ahead of a busy program.
void TypeInOneTurn(QWidget& window, const QString& text)
{
    QWindow* handle = window.window()->windowHandle();
    for (const QChar c : text) {
        const Qt::KeyboardModifiers mods = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        testsupport::SendKeyEvent(handle, QEvent::KeyPress, c.toUpper().unicode(), mods, QString(c));
        testsupport::SendKeyEvent(handle, QEvent::KeyRelease, c.toUpper().unicode(), mods, QString(c));
    }
    QApplication::processEvents();
}

// How a list edit ends: Enter, Tab, or a click on the cell below.
enum class Ending { Enter, Tab, ClickAway };

void EndListEdit(TExStringGrid* grid, int shown, int row, Ending how)
{
    switch (how) {
    case Ending::Enter:
        testsupport::TypeKey(*grid, Qt::Key_Return);
        break;
    case Ending::Tab:
        testsupport::TypeKey(*grid, Qt::Key_Tab);
        break;
    case Ending::ClickAway:
        testsupport::Click(grid->viewport(), testsupport::CellMiddle(grid, shown, row + 1));
        break;
    }
    QApplication::processEvents();
    if (grid->EditMode())
        testsupport::TypeKey(*grid, Qt::Key_Escape);
}

// The item a list cell shows for its own text: the item equal to it (letter
// case ignored), -1 for none.
int ItemOf(const QStringList& items, const QString& text)
{
    for (int i = 0; i < items.size(); ++i)
        if (items[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Every list of every table editor writes what the user typed or picked:
// a typed item corrected by Backspace or by Delete within the keyboard
// interval, an item typed on the closed cell with all its keys arriving in
// one turn, a wheel step over the closed list, End in the open list; each
// ended by Enter, Tab or a click on the cell below (End by Enter or Tab). The
// acts take turns over the columns, so that each act meets every table and
// the test stays short; the SNMP table's own test holds the corrections and
// the keys arriving together against the file and bank 2.
TEST_F(ListCells, EveryListWritesWhatTheUserTypedOrPicked)
{
    testsupport::SteadyTyping steady;
    int lists = 0;
    int turn = 0;
    QStringList tried;
    ForEachColumnOf({edComboList}, [&](TableEditorFrame& editor, TExStringGrid* grid, int col, int row) {
        const int shown = grid->RealToDisplayCol(col);
        const QStringList items = ListOf(grid, shown, row);
        if (items.size() < 2 || grid->RowCount() <= row + 1)
            return;
        const QString kept = grid->AllCells(col, row);
        // The last item a keyboard types key by key.
        QString typed;
        for (qsizetype i = items.size() - 1; i >= 0 && typed.isEmpty(); --i)
            if (!items[i].startsWith(u' ') && std::all_of(items[i].cbegin(), items[i].cend(), [](QChar c) {
                    return c.unicode() >= 0x20 && c.unicode() < 0x7F;
                }))
                typed = items[i];
        const int act = typed.isEmpty() ? 3 + lists % 2 : lists % 5;
        ++lists;
        QApplication::setActiveWindow(grid->window());
        testsupport::Click(grid->viewport(), testsupport::CellMiddle(grid, shown, row));
        if (grid->EditMode())
            testsupport::TypeKey(*grid, Qt::Key_Escape);
        QString expected;
        const char* what = "";
        Ending ending = Ending(turn++ % 3);
        if (act <= 1) {
            // A key that begins no item, taken back, then the item's last key.
            what = act == 0 ? "typed with a Backspace" : "typed with a Delete";
            testsupport::TypeText(*grid, typed.chopped(1) + QStringLiteral("~"));
            testsupport::TypeKey(*grid, act == 0 ? Qt::Key_Backspace : Qt::Key_Delete);
            testsupport::TypeText(*grid, typed.right(1));
            expected = typed;
        } else if (act == 2) {
            what = "typed in one turn";
            TypeInOneTurn(*grid, typed);
            expected = typed;
        } else if (act == 3) {
            what = "a wheel step";
            testsupport::TypeKey(*grid, Qt::Key_F2);
            TGridCombo* list = grid->EditCombo();
            const QPointF at(list->width() / 2.0, list->height() / 2.0);
            QWheelEvent step(at, list->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                             Qt::NoScrollPhase, false);
            QApplication::sendEvent(list, &step);
            expected = items[std::min<int>(ItemOf(items, kept) + 1, int(items.size()) - 1)];
        } else {
            what = "End in the open list";
            testsupport::TypeKey(*grid, Qt::Key_F2);
            testsupport::TypeKey(*grid, Qt::Key_Down, Qt::AltModifier);
            testsupport::TypeKey(*grid, Qt::Key_End);
            // A click away only closes the open list.
            if (ending == Ending::ClickAway)
                ending = Ending::Enter;
            expected = items.last();
        }
        EndListEdit(grid, shown, row, ending);
        EXPECT_EQ(grid->AllCells(col, row), expected)
            << what << ", " << grid->objectName().toStdString() << " column " << col;
        tried << QStringLiteral("%1 %2 %3: %4").arg(editor.Caption(), grid->objectName()).arg(col).arg(what);
        grid->SetAllCells(col, row, kept);
    });
    EXPECT_GT(lists, 80) << tried.join("\n").toStdString();
}

// Only a vertical turn of the wheel moves a list: over the open list cell of
// every list column of every table editor, wheel events without one
// (sideways both ways, X buttons 6 and 7, a zero delta, the begin and end of
// a touchpad's scroll), two of each shape, then Enter, keep the cell's item.
TEST_F(ListCells, AWheelEventWithoutAVerticalTurnChangesNoListCell)
{
    int lists = 0;
    ForEachColumnOf({edComboList, edComboEdit}, [&](TableEditorFrame&, TExStringGrid* grid, int col, int row) {
        const int shown = grid->RealToDisplayCol(col);
        const QStringList items = ListOf(grid, shown, row, true);
        if (items.isEmpty())
            return;
        ++lists;
        const QString kept = grid->AllCells(col, row);
        // An item with neighbours on both sides, so that a step either way shows.
        const QString text = items[items.size() / 2];
        grid->SetAllCells(col, row, text);
        for (const QString& shape : testsupport::SidewaysWheelShapeNames()) {
            SCOPED_TRACE(testing::Message() << shape.toStdString() << " over \"" << text.toStdString() << '"');
            QApplication::setActiveWindow(grid->window());
            testsupport::Click(grid->viewport(), testsupport::CellMiddle(grid, shown, row));
            testsupport::TypeKey(*grid, Qt::Key_F2);
            TGridCombo* combo = grid->EditCombo();
            ASSERT_TRUE(grid->EditMode() && combo->isVisible());
            for (int i = 0; i < 2; ++i)
                testsupport::SendWheel(combo, combo->rect().center(), testsupport::WheelShapeNamed(shape));
            EXPECT_TRUE(grid->EditMode()) << "the edit goes on";
            testsupport::TypeKey(*grid, Qt::Key_Return);
            if (grid->EditMode())
                testsupport::TypeKey(*grid, Qt::Key_Escape);
            EXPECT_EQ(grid->AllCells(col, row), text) << grid->objectName().toStdString() << " column " << col;
        }
        grid->SetAllCells(col, row, kept);
    });
    EXPECT_GT(lists, 80);
}

// The project's files by name.
QMap<QString, QByteArray> ProjectFiles()
{
    QMap<QString, QByteArray> saved;
    for (const QFileInfo& info : QDir(Path_Project).entryInfoList(QDir::Files)) {
        QFile file(info.filePath());
        saved[info.fileName()] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }
    return saved;
}

// The project's files by name and bank 2 as the builder makes it from them.
QMap<QString, QByteArray> FilesAndBankTwo()
{
    QMap<QString, QByteArray> saved = ProjectFiles();
    QString error;
    EXPECT_TRUE(Compile_Bin_Banks(error)) << error.toStdString();
    saved[QStringLiteral("bank 2")] = Bank2_Buffer();
    return saved;
}

// OK as the user presses it. A box it shows (a table's rule refusing the row
// as it stands, the question about rows an empty key ends) is taken as
// unanswered and its text returned, and a window left open is cancelled: the
// same acts give the same boxes.
QStringList PressOk(TableEditorFrame& editor, platform::ModalSeams& seams)
{
    QStringList boxes;
    platform::SetModalFailureHook([&](const QString&) {});
    const qsizetype before = seams.Messages().size();
    editor.Btn_OK->Click();
    boxes = seams.Messages().mid(before);
    if (editor.IsModalShowing())
        editor.Btn_Cancel->Click();
    platform::SetModalFailureHook([](const QString& message) { ADD_FAILURE() << message.toStdString(); });
    return boxes;
}

// Puts, by code, the first row the editor's rules take into each of its
// grids that has one.
void FillValidFirstRows(TableEditorFrame& editor)
{
    for (TExStringGrid* grid : editor.findChildren<TExStringGrid*>()) {
        const QStringList cells = testsupport::ValidFirstRowOf(editor.objectName(), grid->objectName());
        for (int c = 0; c < cells.size(); ++c)
            grid->SetAllCells(c + 1, grid->FixedRows(), cells[c]);
    }
}

// Only the left button picks from a list: over the open list of every list
// column of every table editor, the first row filled as the editor's rules
// take it, a left click picks the row's own item from the cell put on
// another; then a click of every other button (middle, right, back,
// forward; pressed and released apart or in one turn, by turns across the
// columns) on a neighbouring item leaves the list open and the cell's item,
// and Esc closes the list and Esc ends the edit with the cell as it was. OK
// then saves, and writes every file of the project and bank 2 as OK writes
// them when code puts the same row in. Bank 2 is built from the SNMP trap
// table alone among these; for the others their own file is what differs.
TEST_F(ListCells, OnlyTheLeftButtonPicksAnItem)
{
    int lists = 0;
    QList<TableEditorFrame*> picked;
    const QMap<QString, QByteArray> before = FilesAndBankTwo();
    ForEachColumnOf(
        {edComboList, edComboEdit},
        [&](TableEditorFrame& editor, TExStringGrid* grid, int col, int row) {
            const int shown = grid->RealToDisplayCol(col);
            const QStringList items = ListOf(grid, shown, row, true);
            if (items.size() < 2)
                return;
            ++lists;
            const QString item = testsupport::ValidFirstRowOf(editor.objectName(), grid->objectName()).value(col - 1);
            const int at = int(items.indexOf(item));
            ASSERT_GE(at, 0) << '"' << item.toStdString() << "\" of the valid first row of "
                             << editor.objectName().toStdString() << ' ' << grid->objectName().toStdString()
                             << " is no item of column " << col;
            grid->SetAllCells(col, row, items[at == 0 ? 1 : 0]);
            // The left button is the one that picks.
            testsupport::SelectCell(grid, shown, row);
            testsupport::TypeKey(editor, Qt::Key_F2);
            testsupport::TypeKey(editor, Qt::Key_Down, Qt::AltModifier);
            QAbstractItemView* list = grid->EditCombo()->view();
            ASSERT_TRUE(testsupport::WaitFor([&] { return list->isVisible(); }, 5000));
            const QModelIndex index = list->model()->index(at, 0);
            list->scrollTo(index);
            testsupport::ClickAsPerson(list->viewport(), list->visualRect(index).center());
            if (grid->EditMode())
                testsupport::TypeKey(editor, Qt::Key_Return);
            EXPECT_EQ(grid->AllCells(col, row), item) << grid->objectName().toStdString() << " column " << col;
            // each other button once, apart or in one turn by turns
            testsupport::OtherButtonsOnAnItem(editor, grid, shown, row, col, lists);
            if (!picked.contains(&editor))
                picked << &editor;
        },
        [&](TableEditorFrame& editor) {
            if (!picked.contains(&editor)) {
                editor.Btn_Cancel->Click();
                return;
            }
            const QMap<QString, QByteArray> files = ProjectFiles();
            EXPECT_EQ(PressOk(editor, *seams).join(u'\n').toStdString(), "") << "OK saves the rows";
            EXPECT_TRUE(ProjectFiles() != files) << "OK writes the table";
        },
        FillValidFirstRows);
    EXPECT_GT(lists, 80);
    for (const testsupport::ValidFirstRow& row : testsupport::ValidFirstRows())
        EXPECT_TRUE(std::any_of(picked.cbegin(), picked.cend(), [&row](const TableEditorFrame* editor) {
            return editor->objectName() == QLatin1String(row.editor);
        })) << row.editor << " has a first row but was not compared";
    // Each editor again, its first rows put in by code, then OK.
    for (TableEditorFrame* editor : picked) {
        SCOPED_TRACE(editor->Caption().toStdString());
        const QMap<QString, QByteArray> afterClicks = FilesAndBankTwo();
        seams->HandleModal(*editor, [&] {
            FillValidFirstRows(*editor);
            EXPECT_EQ(PressOk(*editor, *seams).join(u'\n').toStdString(), "");
        });
        editor->ShowModal();
        const QMap<QString, QByteArray> fromItems = FilesAndBankTwo();
        for (auto file = fromItems.cbegin(); file != fromItems.cend(); ++file)
            EXPECT_EQ(afterClicks.value(file.key()).toStdString(), file.value().toStdString()) << file.key().toStdString();
    }
    // The trap rows reached bank 2, so that it was compared with them in.
    EXPECT_TRUE(FilesAndBankTwo().value("bank 2") != before.value("bank 2"));
}

} // namespace
