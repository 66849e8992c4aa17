// Text entered into the SNMP tables by every route reaches bank 2 as the
// cells' rules let it through: a conversion typed with its blanks, a
// description kept to its 15 characters however it comes in, and every
// dropped list committed by one Enter.

#include "tests/app/tables/network/snmp/SnmpAccessFixture.h"

#include "app/communication/USaveBincc.h"
#include "app/tables/network/snmp/USNMPManagerAccess.h"
#include "platform/xml/XmlDocument.h"
#include "grid/cells/editors/GridEditors.h"
#include "platform/grid/InplaceEdit.h"
#include "platform/ui/controls/MaskEdit.h"
#include "tests/app/tables/common/GridTyping.h"
#include "tests/support/KeyStrokes.h"
#include "tests/support/MouseClicks.h"
#include "tests/support/SteadyTyping.h"

#include <QtCore/QMimeData>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QInputMethodEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMenu>

namespace {

// Enter jumps to the next field while a test runs.
struct JumpToNextField {
    // The initialiser runs before the constructor body, so this holds the setting as it was before
    // the jump was turned on. Moving the read into the body after the assignment would lose it.
    bool saved = Enable_Jump_Field;
    JumpToNextField() { Enable_Jump_Field = true; }
    // Runs however the test leaves its scope, a failed ASSERT included, so the global setting does
    // not leak into later tests.
    ~JumpToNextField() { Enable_Jump_Field = saved; }
};

// Builds the banks anew and cuts out the 48 bytes at 0x2000, the entry of the first read row in
// these tests. Callers use it after Open has returned mrOk, so the build sees the saved row.
// Offsets the tests rely on: 6 conversion code, 12 to 27 community name, 28 to 43 description.
QByteArray TrapEntryOfBankTwo()
{
    QString error;
    // A failed build is recorded but does not stop the helper: it still returns what the buffer
    // holds, so a byte mismatch reported after this message may be just its consequence.
    EXPECT_TRUE(Compile_Bin_Banks(error)) << error.toStdString();
    return Bank2_Buffer().mid(0x2000, 48);
}

// Serves the trap grids and the manager's grid alike. The ASSERT at its end returns from this
// helper alone; the caller's steps go on after a failed selection.
void SelectTrapCell(TExStringGrid* grid, int col, int row)
{
    // Each showing of the editor is the active window, as the user sees it.
    QApplication::setActiveWindow(grid->window());
    // Has to come before the click, because the click point is computed from where the cell stands
    // in the viewport.
    grid->ScrollInView(col, row);
    testsupport::Click(grid->viewport(), testsupport::CellMiddle(grid, col, row));
    ASSERT_EQ(grid->Col(), col);
}

// The conversion typed into its list cell, blanks included, is the one whose
// code bank 2 gets.
TEST_F(SnmpAccess, ATypedConversionReachesBankTwoWithItsCode)
{
    testsupport::SteadyTyping steady;
    const struct {
        QString typed;
        int code;
    } cases[] = {{"Float * 10", 2}, {"Float / 1000", 7}, {"Int * 100", 9}, {"Float", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ASSERT_EQ(Open([&] {
                      // The row is filled again for each case, so the conversion left by the case
                      // before cannot pass for the one typed now.
                      Fill(Rd(), 1, ReadRow("temp"));
                      SelectTrapCell(Rd(), 13, 1);
                      testsupport::TypeText(*editor, c.typed);
                      testsupport::TypeKey(*editor, Qt::Key_Return);
                      // Looking at the cell before OK tells a typing fault from a fault in saving
                      // or building: "Float / 1000" must stand here first, and then give 7 in byte
                      // 6.
                      EXPECT_EQ(Rd()->AllCells(13, 1), c.typed);
                      editor->Btn_OK->Click();
                  }),
                  mrOk);
        EXPECT_EQ(quint8(TrapEntryOfBankTwo()[6]), c.code);
    }
}

// The description and the community name hold at most 15 characters by
// every route: typed text stops at the limit, a longer paste or drop is
// refused whole; their 16-byte fields in bank 2 always end with their
// terminator. The community name is an editable combo.
TEST_F(SnmpAccess, TheTextFieldsKeepTheirLimitByEveryRouteIntoBankTwo)
{
    // Twenty letters, a to t, five more than a field holds; the expected cut is the first fifteen,
    // a to o.
    const QString longText = QStringLiteral("abcdefghijklmnopqrst");
    const QByteArray cut = "abcdefghijklmno";
    enum Route { Typed, OneKey, InputMethod, ShiftInsert, Menu, Drop };
    const struct {
        const char* name;
        int col;
        // The two fields adjoin: the name takes bytes 12 to 27 and the description starts at 28,
        // so a name written past its 16 bytes would run into the description.
        int bankOffset;
        QByteArray kept;
    } fields[] = {{"description", 11, 28, "ab"}, {"community name", 2, 12, "public"}};
    const struct {
        const char* name;
        Route route;
        // True where the first 15 characters are to be stored, false where the whole text is to be
        // refused and the cell keeps its starting text.
        bool takesPart;
    } routes[] = {
        {"typed", Typed, true},         {"one key event", OneKey, true}, {"input method", InputMethod, true},
        {"Shift+Insert", ShiftInsert, false}, {"context menu", Menu, false}, {"drop", Drop, false},
    };
    for (const auto& f : fields) {
        for (const auto& c : routes) {
            SCOPED_TRACE(testing::Message() << f.name << ", " << c.name);
            // The accepted routes replace the old text and do not add to it: the description
            // becomes "abcdefghijklmno", not "ababcdefghijklm".
            const QByteArray field = c.takesPart ? cut : f.kept;
            QApplication::clipboard()->setText(longText);
            ASSERT_EQ(Open([&] {
                          // One row serves both fields: the description starts as "ab" and column
                          // 2 as "public", the two texts a refused route must leave.
                          Fill(Rd(), 1, With(ReadRow("ab"), 2, "public"));
                          SelectTrapCell(Rd(), f.col, 1);
                          // Typing starts on the closed cell, so its first character also has to
                          // open the edit. The other routes need an editor widget to send their
                          // event to, hence F2 first.
                          if (c.route == Typed) {
                              testsupport::TypeText(*editor, longText);
                          } else {
                              testsupport::TypeKey(*editor, Qt::Key_F2);
                              ASSERT_TRUE(Rd()->EditMode());
                              // Taken from the focus because the editor differs by column. Key and
                              // input method events go to this widget, mouse and drop events to
                              // the target worked out below.
                              QWidget* body = QApplication::focusWidget();
                              ASSERT_TRUE(body);
                              // Mouse acts land on the text part of an editor.
                              QWidget* target = body;
                              if (auto* area = qobject_cast<QAbstractScrollArea*>(body))
                                  target = area->viewport();
                              if (auto* combo = qobject_cast<QComboBox*>(body); combo && combo->lineEdit())
                                  target = combo->lineEdit();
                              if (c.route == OneKey) {
                                  // A single press carrying all 20 characters: a limit that
                                  // counted key presses would let it through, so the length of the
                                  // text itself has to be checked.
                                  QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, longText);
                                  QApplication::sendEvent(body, &key);
                              } else if (c.route == InputMethod) {
                                  // Committed text arrives without any key press, so a limit kept
                                  // in key handling alone would miss it.
                                  QInputMethodEvent commit;
                                  commit.setCommitString(longText);
                                  QApplication::sendEvent(body, &commit);
                              } else if (c.route == ShiftInsert) {
                                  testsupport::TypeKey(*editor, Qt::Key_Insert, Qt::ShiftModifier);
                              } else if (c.route == Menu) {
                                  QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(3, 3),
                                                              target->mapToGlobal(QPoint(3, 3)));
                                  QApplication::sendEvent(target, &menuEvent);
                                  // Found right after sendEvent returns, so this works as long as
                                  // the editor shows its menu without blocking until it closes.
                                  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                                  ASSERT_TRUE(menu);
                                  for (QAction* a : menu->actions())
                                      if (platform::StandardMenuClipboardEntry(*a) == 2)
                                          a->trigger();
                                  EXPECT_TRUE(Rd()->EditMode()) << "the menu is part of the edit";
                                  // The popup must be gone before Enter is typed, since an open
                                  // popup takes the keyboard in Qt.
                                  menu->close();
                                  QApplication::processEvents();
                              } else {
                                  QMimeData mime;
                                  mime.setText(longText);
                                  const QPoint at(target->width() - 2, 3);
                                  QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
                                  QApplication::sendEvent(target, &enter);
                                  // Sent whether or not the enter event was accepted, so the drop
                                  // handler itself must refuse the long text.
                                  QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
                                  QApplication::sendEvent(target, &drop);
                              }
                          }
                          testsupport::TypeKey(*editor, Qt::Key_Return);
                          EXPECT_EQ(Rd()->AllCells(f.col, 1), QString::fromLatin1(field));
                          editor->Btn_OK->Click();
                      }),
                      mrOk);
            const QByteArray entry = TrapEntryOfBankTwo();
            // Compares all 16 bytes: "ab" must be followed by 14 zeros and the 15 letters by one.
            // Remains of a longer text behind the terminator would fail too.
            EXPECT_EQ(entry.mid(f.bankOffset, 16), field + QByteArray(16 - field.size(), '\0'));
        }
    }
}

// Pasted from the editor's context menu, the text is the cell's: the right
// click that opens the menu does not end the edit.
TEST_F(SnmpAccess, ThePasteOfTheContextMenuIsStored)
{
    // Two characters added to "ab" stay well under the limit of 15, so this paste is accepted
    // where the long one is refused.
    QApplication::clipboard()->setText(QStringLiteral("xy"));
    ASSERT_EQ(Open([&] {
                  Fill(Rd(), 1, ReadRow("ab"));
                  SelectTrapCell(Rd(), 11, 1);
                  testsupport::TypeKey(*editor, Qt::Key_F2);
                  QWidget* body = QApplication::focusWidget();
                  ASSERT_TRUE(body);
                  // Puts the caret behind "ab" with nothing selected, so the paste appends. A
                  // paste over selected text would give "xy" instead of "abxy".
                  testsupport::TypeKey(*editor, Qt::Key_End);
                  QWidget* target = body;
                  if (auto* area = qobject_cast<QAbstractScrollArea*>(body))
                      target = area->viewport();
                  QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(3, 3), target->mapToGlobal(QPoint(3, 3)));
                  QApplication::sendEvent(target, &menuEvent);
                  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                  ASSERT_TRUE(menu);
                  // Checked while the menu is still open, before the paste: the focus moving to
                  // the popup must not have committed the cell.
                  EXPECT_TRUE(Rd()->EditMode());
                  for (QAction* a : menu->actions())
                      if (platform::StandardMenuClipboardEntry(*a) == 2)
                          a->trigger();
                  menu->close();
                  QApplication::processEvents();
                  testsupport::TypeKey(*editor, Qt::Key_Return);
                  EXPECT_EQ(Rd()->AllCells(11, 1), "abxy");
                  editor->Btn_OK->Click();
              }),
              mrOk);
    // The length 5 is given explicitly because a QByteArray made from the bare literal would end
    // at the zero, leaving the terminator unchecked.
    EXPECT_EQ(TrapEntryOfBankTwo().mid(28, 5), QByteArray("abxy\0", 5));
}

// Every dropped list of both trap tables: Alt+Down, Down, Enter picks the
// highlighted item, closes, commits and moves on in one Enter; the text typed
// next goes into the next cell.
TEST_F(SnmpAccess, EveryDroppedListCommitsOnOneEnter)
{
    JumpToNextField jump;
    const struct {
        int page;
        int col;
    } cells[] = {{0, 2}, {0, 3}, {0, 8}, {0, 9}, {0, 13}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 8}};
    // No OK is clicked in these steps, so the checks end at the grid's cells and do not reach the
    // file or bank 2.
    Open([&] {
        for (const auto& c : cells) {
            SCOPED_TRACE(testing::Message() << "page " << c.page << " column " << c.col);
            editor->PageControl->SetActivePageIndex(c.page);
            TExColumnGrid* grid = c.page == 0 ? Rd() : Wr();
            Fill(grid, 1, c.page == 0 ? ReadRow("temp") : WriteRow("temp"));
            SelectTrapCell(grid, c.col, 1);
            testsupport::TypeKey(*editor, Qt::Key_F2);
            testsupport::TypeKey(*editor, Qt::Key_Down, Qt::AltModifier);
            // Used again after Enter to see that its list has closed, so the test counts on the
            // grid keeping the combo object when an edit ends.
            TGridCombo* combo = grid->EditCombo();
            ASSERT_TRUE(combo->view()->isVisible());
            testsupport::TypeKey(*editor, Qt::Key_Down);
            // Read before Enter, while the list still has its highlight. Taking the item's own
            // text lets one loop serve lists with different items.
            const QString picked = combo->view()->currentIndex().data().toString();
            testsupport::TypeKey(*editor, Qt::Key_Return);
            EXPECT_FALSE(combo->view()->isVisible());
            EXPECT_EQ(grid->AllCells(c.col, 1), picked);
            EXPECT_EQ(grid->Col(), c.col + 1) << "one Enter commits and moves on";
            // Noted before the "7" is typed, so that the last check can show that Esc took the
            // digit back.
            const QString next = grid->AllCells(c.col + 1, 1);
            testsupport::TypeText(*editor, "7");
            EXPECT_EQ(grid->Col(), c.col + 1) << "the next key edits the next cell";
            testsupport::TypeKey(*editor, Qt::Key_Escape);
            EXPECT_EQ(grid->AllCells(c.col, 1), picked) << "nothing more reaches the list left";
            EXPECT_EQ(grid->AllCells(c.col + 1, 1), next);
        }
    });
}

class SnmpManagerInput : public SnmpManager {};

// The security level typed with its blank is the level saved, never a
// weaker one; every list of the table commits on one Enter.
TEST_F(SnmpManagerInput, TypedLevelsAndOneEnterInEveryDroppedList)
{
    testsupport::SteadyTyping steady;
    JumpToNextField jump;
    ASSERT_EQ(Open([&] {
                  // Filled once, outside the loop: the picks pile up in the same row, which is why
                  // the level is typed again after the loop.
                  Fill(Grid(), 1, Row());
                  for (int col : {3, 4, 6, 7, 12, 14, 19, 20, 21}) {
                      SCOPED_TRACE(testing::Message() << "column " << col);
                      SelectTrapCell(Grid(), col, 1);
                      testsupport::TypeKey(*editor, Qt::Key_F2);
                      testsupport::TypeKey(*editor, Qt::Key_Down, Qt::AltModifier);
                      TGridCombo* combo = Grid()->EditCombo();
                      ASSERT_TRUE(combo->view()->isVisible());
                      testsupport::TypeKey(*editor, Qt::Key_Down);
                      const QString picked = combo->view()->currentIndex().data().toString();
                      testsupport::TypeKey(*editor, Qt::Key_Return);
                      EXPECT_EQ(Grid()->AllCells(col, 1), picked);
                      EXPECT_EQ(Grid()->Col(), col + 1) << "one Enter commits and moves on";
                      // The jump moves the selection without opening the next cell, even where
                      // that is a list too, as from column 3 to 4.
                      EXPECT_FALSE(Grid()->EditMode());
                  }
                  SelectTrapCell(Grid(), 19, 1);
                  // The blank matters: "Auth NoPriv" and "Auth Priv" share their first five
                  // characters, so the key after the blank decides between them.
                  testsupport::TypeText(*editor, "Auth Priv");
                  testsupport::TypeKey(*editor, Qt::Key_Return);
                  EXPECT_EQ(Grid()->AllCells(19, 1), "Auth Priv");
                  // Columns 16 to 18 take the user and both passwords that go with this level,
                  // written straight into the cells without an edit.
                  Grid()->SetAllCells(16, 1, "user");
                  Grid()->SetAllCells(17, 1, "authpass1");
                  Grid()->SetAllCells(18, 1, "privpass1");
                  editor->Btn_OK->Click();
              }),
              mrOk);
    platform::XmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(File_SNMP_Manager));
    // In this file the rows hang directly under the root, unlike the trap file, whose rows sit
    // inside a read and a write section.
    const QList<platform::XmlElement> rows = doc.Root().Children();
    // Has to stop the test here, as indexing an empty list below would be out of range.
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows[0].Attribute("Security_Level"), "Auth Priv");
}

} // namespace
