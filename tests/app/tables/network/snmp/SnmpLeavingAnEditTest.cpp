// A list edit of the trap table ends on every way the user leaves it, as a
// left click on another cell ends it: a press of any button on the grid's
// scroll bars, a header, another cell or another control of the window. The
// cell then holds the item the user chose, and OK, Enter or Esc afterwards
// save or drop it with the window's other edits, never losing one of them.

#include "tests/app/tables/network/snmp/SnmpAccessFixture.h"

#include "app/communication/USaveBincc.h"
#include "app/shell/UComon.h"
#include "app/shell/buttons/WindowButtons.h"
#include "platform/ui/panels/Panel.h"
#include "grid/cells/editors/GridEditors.h"
#include "grid/foundation/pagecontrol/ExPageControl.h"
#include "platform/xml/XmlDocument.h"
#include "tests/app/tables/common/GridTyping.h"
#include "tests/support/KeyStrokes.h"
#include "tests/support/KeyPresses.h"
#include "tests/support/MouseClicks.h"
#include "tests/support/WheelShapes.h"

#include <QtWidgets/QApplication>
#include <QtCore/QPointer>

#include <functional>

namespace {

constexpr int Position_Col = 8;
constexpr int Description_Col = 11;

QByteArray BankTwo()
{
    QString error;
    EXPECT_TRUE(Compile_Bin_Banks(error)) << error.toStdString();
    return Bank2_Buffer();
}

// The Position and Description of every saved read row, in file order.
QStringList SavedReadRows(const QString& path)
{
    platform::XmlDocument doc;
    if (!doc.LoadFile(path))
        return {QStringLiteral("(no file)")};
    QStringList rows;
    for (const platform::XmlElement& section : doc.Root().Children())
        if (section.Name() == "SNMP_Trap_Read")
            for (const platform::XmlElement& row : section.Children())
                rows << row.Attribute("Position") + "/" + row.Attribute("Description");
    return rows;
}

QString FocusName()
{
    QWidget* focus = QApplication::focusWidget();
    return focus ? QString::fromLatin1(focus->metaObject()->className()) + " " + focus->objectName()
                 : QStringLiteral("nothing");
}

// Every widget a press of the key is handed to while it lives.
class KeyReceivers : public QObject {
public:
    explicit KeyReceivers(int key) : key_(key) { qApp->installEventFilter(this); }
    ~KeyReceivers() override { qApp->removeEventFilter(this); }
    bool Reached(const QWidget* widget) const
    {
        for (const QPointer<QWidget>& to : receivers_)
            if (to && (to == widget || widget->isAncestorOf(to)))
                return true;
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == key_)
            if (auto* widget = qobject_cast<QWidget*>(watched))
                receivers_ << widget;
        return false;
    }

private:
    int key_;
    QList<QPointer<QWidget>> receivers_;
};

enum class Ending { OkClicked, EnterThenOk, EscThenOk, Cancel };

struct EndingCase {
    const char* name;
    Ending ending;
};

constexpr EndingCase Endings[] = {{"OK clicked", Ending::OkClicked},
                                  {"Enter, then OK", Ending::EnterThenOk},
                                  {"Esc, then OK while the window stays", Ending::EscThenOk},
                                  {"Cancel clicked", Ending::Cancel}};

class SnmpLeavingAnEdit : public SnmpAccess {
protected:
    // The window's buttons as the program sets them up: Cancel takes Escape.
    void SetUp() override
    {
        SnmpAccess::SetUp();
        Configure_Window_Buttons(editor.get());
        ASSERT_TRUE(editor->Btn_Cancel->Cancel());
    }
    // The key typed where the keyboard focus is, else to the window.
    void KeyToFocus(Qt::Key key)
    {
        QWidget* focus = QApplication::focusWidget();
        testsupport::TypeKey(focus ? *focus : static_cast<QWidget&>(*editor), key);
    }
    // Rows 1 .. rows with Position "10" and a description of their own.
    void FillRows(int rows)
    {
        for (int r = 1; r <= rows; ++r)
            Fill(Rd(), r, ReadRow(QStringLiteral("row%1").arg(r)));
    }
    testsupport::OutsideTargets Targets(int row) const
    {
        const int other = row == 1 ? 2 : 1;
        return {Rd(), testsupport::CellMiddle(Rd(), Description_Col, 0),
                testsupport::CellMiddle(Rd(), Description_Col, std::max(other, Rd()->TopRow())), editor->P_Title};
    }
    // Row's Position taken to the next item with the list's keys (F2, Down).
    void TakeElevenIn(int row)
    {
        Rd()->SetTopRow(std::max(1, row - 1));
        // The user's click on the cell brings the window and the keys back to
        // the grid, wherever a menu of the press before left them.
        QApplication::setActiveWindow(editor.get());
        Rd()->setFocus(Qt::MouseFocusReason);
        testsupport::TakeNextItemKeepingListOpen(Rd(), Position_Col, row);
        ASSERT_EQ(Rd()->EditCombo()->Text(), "11");
    }
};

// Every press outside the open list, one row each, then each ending: the
// press ends the edit into its own row at once; OK and Enter save every
// choice and the description typed before, Esc (no edit open any more) and
// Cancel close the window keeping the file as it was.
TEST_F(SnmpLeavingAnEdit, APressOutsideTheListEndsItsEditWithTheChosenItem)
{
    const std::vector<testsupport::PressOutside>& presses = testsupport::PressesOutsideEditor();
    const int rows = int(presses.size());
    ASSERT_EQ(Open([&] {
                  FillRows(rows);
                  editor->Btn_OK->Click();
              }),
              mrOk);
    const QStringList before = SavedReadRows(File_SNMP_Trap);
    const QByteArray bankBefore = BankTwo();
    QStringList chosen = before;
    for (QString& row : chosen)
        row.replace(QStringLiteral("10/"), QStringLiteral("11/"));
    chosen[0] = QStringLiteral("11/pump");
    ASSERT_EQ(Open([&] {
                  QStringList all = ReadRow("pump");
                  for (int r = 1; r <= rows; ++r) {
                      all[Description_Col - 1] = r == 1 ? "pump" : QStringLiteral("row%1").arg(r);
                      all[Position_Col - 1] = "11";
                      Fill(Rd(), r, all);
                  }
                  editor->Btn_OK->Click();
              }),
              mrOk);
    ASSERT_EQ(SavedReadRows(File_SNMP_Trap), chosen);
    const QByteArray bankChosen = BankTwo();

    for (const EndingCase& ending : Endings) {
        SCOPED_TRACE(ending.name);
        ASSERT_EQ(Open([&] { FillRows(rows); editor->Btn_OK->Click(); }), mrOk);
        const TModalResult result = Open([&] {
            QApplication::setActiveWindow(editor.get());
            Rd()->setFocus(Qt::MouseFocusReason);
            Rd()->SetTopRow(1);
            testsupport::TypeInCell(Rd(), Description_Col, 1, "pump");
            ASSERT_EQ(Rd()->Cells(Description_Col, 1), "pump");
            for (int r = 1; r <= rows; ++r) {
                const testsupport::PressOutside& press = presses[r - 1];
                SCOPED_TRACE(testsupport::PressName(press) + ", row " + std::to_string(r));
                TakeElevenIn(r);
                if (!testsupport::PressOutsideEditor(Targets(r), press)) {
                    // A scroll bar the grid does not show: the next row's
                    // click ends the edit as a click on another cell.
                    Rd()->SetTopRow(std::max(1, r - 1));
                    testsupport::ClickAsPerson(Rd()->viewport(), testsupport::CellMiddle(Rd(), Description_Col, r));
                }
                EXPECT_FALSE(Rd()->EditMode());
                EXPECT_EQ(Rd()->Cells(Position_Col, r), "11");
                ASSERT_TRUE(editor->IsModalShowing());
            }
            QApplication::setActiveWindow(editor.get());
            switch (ending.ending) {
            case Ending::OkClicked:
                testsupport::ClickAsPerson(editor->Btn_OK);
                break;
            case Ending::EnterThenOk:
                KeyToFocus(Qt::Key_Return);
                break;
            case Ending::EscThenOk:
                // The keys in the grid, where the user works.
                Rd()->setFocus(Qt::MouseFocusReason);
                QApplication::processEvents();
                // An edit open at Esc (one the grid opened as it took the
                // focus back) is ended by the first Esc only; the next
                // closes the window.
                if (Rd()->EditMode()) {
                    KeyToFocus(Qt::Key_Escape);
                    ASSERT_TRUE(editor->IsModalShowing()) << "Esc with an edit open closed the window";
                }
                KeyToFocus(Qt::Key_Escape);
                break;
            case Ending::Cancel:
                testsupport::ClickAsPerson(editor->Btn_Cancel);
                break;
            }
            if (editor->IsModalShowing())
                editor->Btn_OK->Click();
        });
        const bool saved = ending.ending == Ending::OkClicked || ending.ending == Ending::EnterThenOk;
        EXPECT_EQ(result, saved ? mrOk : mrCancel);
        EXPECT_EQ(SavedReadRows(File_SNMP_Trap), saved ? chosen : before);
        EXPECT_EQ(BankTwo().toHex(' '), (saved ? bankChosen : bankBefore).toHex(' '));
    }
}

// Esc with the list open takes back its edit only: the window stays open, and
// OK then saves the description typed before with the Position as it was;
// a second Esc closes the window.
TEST_F(SnmpLeavingAnEdit, EscWithTheListOpenTakesBackThatEditOnly)
{
    ASSERT_EQ(Open([&] {
                  FillRows(2);
                  editor->Btn_OK->Click();
              }),
              mrOk);
    for (const bool secondEsc : {false, true}) {
        SCOPED_TRACE(secondEsc ? "a second Esc" : "OK");
        const TModalResult result = Open([&] {
            QApplication::setActiveWindow(editor.get());
            Rd()->setFocus(Qt::MouseFocusReason);
            Rd()->SetTopRow(1);
            testsupport::TypeInCell(Rd(), Description_Col, 2, secondEsc ? "valve" : "pump");
            TakeElevenIn(1);
            KeyToFocus(Qt::Key_Escape);
            ASSERT_TRUE(editor->IsModalShowing());
            EXPECT_FALSE(Rd()->EditMode());
            EXPECT_EQ(Rd()->Cells(Position_Col, 1), "10");
            if (secondEsc) {
                KeyToFocus(Qt::Key_Escape);
                EXPECT_FALSE(editor->IsModalShowing()) << "the second Esc closes the window";
            } else {
                testsupport::ClickAsPerson(editor->Btn_OK);
            }
        });
        EXPECT_EQ(result, secondEsc ? mrCancel : mrOk);
        EXPECT_EQ(SavedReadRows(File_SNMP_Trap), QStringList({"10/row1", "10/pump"}));
    }
}

// A wheel turn or a thumb button over a part of the window that takes no
// focus (the title band, the page tabs) ends an open edit as a click on
// another cell does: the keys stay with the grid. Enter or Space then never
// reach the window's OK button, and a typed digit goes to the grid.
TEST_F(SnmpLeavingAnEdit, LeavingOverAPlaceWithoutFocusKeepsTheKeysInTheGrid)
{
    using Leave = std::function<bool(TFSNMP_Trap_Access&)>;
    const auto wheel = [](QWidget* over) {
        testsupport::SendWheel(over, over->rect().center(), testsupport::WheelShapeNamed("wheel notch away"));
    };
    const auto button = [](QWidget* on, QPoint at, const char* delivery) {
        testsupport::DeliverClick(on, at, testsupport::ClickDeliveryNamed(delivery));
    };
    const std::pair<const char*, Leave> leavings[] = {
        {"wheel notch over the title band", [&](TFSNMP_Trap_Access& w) { wheel(w.P_Title); return true; }},
        {"X button 8 on the title band",
         [&](TFSNMP_Trap_Access& w) { button(w.P_Title, w.P_Title->rect().center(), "back click, apart"); return true; }},
        {"X button 9 on the title band's corner",
         [&](TFSNMP_Trap_Access& w) { button(w.P_Title, QPoint(1, 1), "forward click, in one turn"); return true; }},
        {"wheel notch over the page tabs", [&](TFSNMP_Trap_Access& w) {
             if (!w.PageControl || !w.PageControl->isVisible())
                 return false;
             const TRect tab = w.PageControl->PageTabRect(1);
             testsupport::SendWheel(w.PageControl, QPoint((tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2),
                                    testsupport::WheelShapeNamed("wheel notch away"));
             return true;
         }}};
    const std::pair<const char*, int> keys[] = {{"Enter", Qt::Key_Return}, {"Space", Qt::Key_Space}, {"5", Qt::Key_5}};
    const auto focusInGrid = [&] {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == Rd() || Rd()->isAncestorOf(focus));
    };
    for (const auto& leaving : leavings)
        for (const auto& [keyName, key] : keys) {
            SCOPED_TRACE(std::string(leaving.first) + ", then " + keyName);
            const Leave& leave = leaving.second;
            const int typed = key;
            const TModalResult result = Open([&] {
                FillRows(1);
                TakeElevenIn(1);
                if (!leave(*editor)) {
                    ADD_FAILURE() << "the place is not shown";
                    editor->Btn_Cancel->Click();
                    return;
                }
                EXPECT_FALSE(Rd()->EditMode());
                EXPECT_EQ(Rd()->Cells(Position_Col, 1), "11");
                EXPECT_TRUE(focusInGrid()) << "focus on " << FocusName().toStdString();
                KeyReceivers receivers(typed);
                testsupport::TypeKey(*editor, typed);
                ASSERT_TRUE(editor->IsModalShowing()) << "the key closed the window";
                EXPECT_TRUE(receivers.Reached(Rd())) << "the key reached no part of the grid";
                EXPECT_TRUE(focusInGrid()) << "focus on " << FocusName().toStdString();
                editor->Btn_Cancel->Click();
            });
            EXPECT_EQ(result, mrCancel);
        }
    // A text edit ended the same way: Enter stays in the grid as well.
    const TModalResult result = Open([&] {
        FillRows(1);
        QApplication::setActiveWindow(editor.get());
        Rd()->setFocus(Qt::MouseFocusReason);
        testsupport::TypeKeepingEditorOpen(Rd(), Description_Col, 1, "pump");
        wheel(editor->P_Title);
        EXPECT_FALSE(Rd()->EditMode());
        EXPECT_EQ(Rd()->Cells(Description_Col, 1), "pump");
        testsupport::TypeKey(*editor, Qt::Key_Return);
        ASSERT_TRUE(editor->IsModalShowing()) << "Enter closed the window";
        EXPECT_TRUE(focusInGrid());
        editor->Btn_Cancel->Click();
    });
    EXPECT_EQ(result, mrCancel);
}

}  // namespace
