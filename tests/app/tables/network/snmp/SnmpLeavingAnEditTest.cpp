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
#include "platform/xml/XmlDocument.h"
#include "tests/app/tables/common/GridTyping.h"
#include "tests/support/KeyStrokes.h"
#include "tests/support/MouseClicks.h"

#include <QtWidgets/QApplication>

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

}  // namespace
