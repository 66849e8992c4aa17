// The list cells of the SNMP trap tables and of the manager write only what
// the user picked or typed: opening and closing a list by any means, then
// Enter, Tab or Esc, leaves the cell's text byte for byte, whether it is an
// item, a text of no item (a file of another program) or empty; typed
// slowly or quickly, a list takes the item the keys spell and never another.
// What the cells hold is what the saved file and bank 2 hold, or the check
// refuses naming the row.

#include "tests/app/tables/network/snmp/SnmpAccessFixture.h"

#include "app/communication/USaveBincc.h"
#include "app/shell/UComon.h"
#include "grid/cells/editors/GridEditors.h"
#include "platform/xml/XmlDocument.h"
#include "tests/app/tables/common/ListCellActs.h"
#include "tests/support/FileBytes.h"
#include "tests/support/KeyPresses.h"
#include "tests/support/WheelShapes.h"

#include <QtGui/QWheelEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>

namespace {

struct ListCell {
    const char* name;
    int page;   // the trap tables' page; the manager has one
    int col;
    QString item;
    QString noItem;
    // The check's text when the cell is empty; none when an empty cell passes.
    QString emptyRefusal;
};

QByteArray BankTwoEntries()
{
    QString error;
    EXPECT_TRUE(Compile_Bin_Banks(error)) << error.toStdString();
    return Bank2_Buffer().mid(0x2000, 2 * 48);
}

QString SavedAttribute(const QString& path, const QString& section, const QString& attribute)
{
    platform::XmlDocument doc;
    if (!doc.LoadFile(path))
        return QStringLiteral("(no file)");
    platform::XmlElement parent = doc.Root();
    if (!section.isEmpty()) {
        for (const platform::XmlElement& child : parent.Children())
            if (child.Name() == section)
                parent = child;
    }
    const QList<platform::XmlElement> rows = parent.Children();
    return rows.isEmpty() ? QStringLiteral("(no row)") : rows.first().Attribute(attribute);
}

const char* const trapAttributes[2][10] = {
    {"", "", "Community_Name", "Type", "", "", "", "", "Position", "Bit"},
    {"", "", "Community_Name", "Type", "Position", "Bit", "", "", "Conversion", ""}};

QString TrapAttribute(int page, int col)
{
    if (page == 0 && col == 13)
        return QStringLiteral("Conversion");
    return QString::fromLatin1(trapAttributes[page][col]);
}

// Both trap tables: every list column with a text of an item, of no item and
// empty. The saved file holds the text, bank 2 holds what the same file
// written by hand gives, or the check refuses naming the row.
TEST_F(SnmpAccess, OpeningAndClosingAListCellChoosesNothing)
{
    const ListCell cells[] = {
        {"read community name", 0, 2, "Lantern", "public", ""},
        {"read type", 0, 3, "Int", "INT", "Error row 1!! [SNMP Read] Type must be selected"},
        {"read position", 0, 8, "12", "012", "Error row 1!! [SNMP Read] Position must be selected"},
        {"read start bit", 0, 9, "3", " 3", "Error row 1!! [SNMP Read] Start Bit must be selected"},
        {"read conversion", 0, 13, "Float * 10", "float * 10", "Error row 1!! [SNMP Read] Conversion must be selected"},
        {"write community name", 1, 2, "Lantern", "public", ""},
        {"write type", 1, 3, "Int", "INT", "Error row 1!! [SNMP Write] Type must be selected"},
        {"write position", 1, 4, "12", "012", "Error row 1!! [SNMP Write] Position must be selected"},
        {"write start bit", 1, 5, "3", " 3", "Error row 1!! [SNMP Write] Start Bit must be selected"},
        {"write conversion", 1, 8, "Int * 1000", "int * 1000", "Error row 1!! [SNMP Write] Conversion must be selected"},
    };
    for (const ListCell& cell : cells) {
        for (const QString& text : {cell.item, cell.noItem, QString()}) {
            SCOPED_TRACE(testing::Message() << cell.name << " \"" << text.toStdString() << '"');
            // A row without community name is not saved, which the editor
            // asks about first.
            const auto answerKeylessRows = [&] {
                if (cell.col == 2 && text.isEmpty())
                    seams->AnswerMessage(mrYes);
            };
            const auto fillRow = [&](TExColumnGrid* grid) {
                QStringList row = cell.page == 0 ? ReadRow("temp") : WriteRow("tw");
                row[cell.col - 1] = text;
                Fill(grid, 1, row);
            };
            // The same row saved without an edit: what the file written by
            // hand gives the builder.
            const int before = int(seams->Messages().size());
            if (!text.isEmpty() || cell.emptyRefusal.isEmpty()) {
                ASSERT_EQ(Open([&] {
                              fillRow(cell.page == 0 ? Rd() : Wr());
                              answerKeylessRows();
                              editor->Btn_OK->Click();
                          }),
                          mrOk);
            }
            const QByteArray unedited = text.isEmpty() && !cell.emptyRefusal.isEmpty() ? QByteArray() : BankTwoEntries();
            const TModalResult result = Open([&] {
                editor->PageControl->SetActivePageIndex(cell.page);
                TExColumnGrid* grid = cell.page == 0 ? Rd() : Wr();
                fillRow(grid);
                testsupport::OpenAndCloseEveryWay(*editor, grid, cell.col, text);
                if (!cell.emptyRefusal.isEmpty() && text.isEmpty())
                    seams->AnswerMessage(mrOk);
                answerKeylessRows();
                editor->Btn_OK->Click();
            });
            if (text.isEmpty() && !cell.emptyRefusal.isEmpty()) {
                EXPECT_NE(result, mrOk);
                ASSERT_GT(seams->Messages().size(), before);
                EXPECT_EQ(seams->Messages().last(), cell.emptyRefusal);
                continue;
            }
            ASSERT_EQ(result, mrOk);
            const QString section = cell.page == 0 ? QStringLiteral("SNMP_Trap_Read") : QStringLiteral("SNMP_Trap_Write");
            if (cell.col == 2 && text.isEmpty())
                EXPECT_EQ(SavedAttribute(File_SNMP_Trap, section, "Community_Name"), "(no row)");
            else
                EXPECT_EQ(SavedAttribute(File_SNMP_Trap, section, TrapAttribute(cell.page, cell.col)), text);
            EXPECT_EQ(BankTwoEntries().toHex(' '), unedited.toHex(' '));
        }
    }
}

// A click of the middle, right, back and forward button on another item of
// the open conversion list, then Esc, Esc and OK: the file and bank 2 hold
// "Float / 1000" (code 07) as before.
TEST_F(SnmpAccess, OtherButtonsOnAConversionItemKeepTheFileAndBankTwo)
{
    const QString kept = QStringLiteral("Float / 1000");
    ASSERT_EQ(Open([&] {
                  Fill(Rd(), 1, With(ReadRow("temp"), 13, kept));
                  editor->Btn_OK->Click();
              }),
              mrOk);
    const QByteArray unedited = BankTwoEntries();
    ASSERT_EQ(Open([&] {
                  testsupport::OtherButtonsOnAnItem(*editor, Rd(), 13, 1, 13);
                  editor->Btn_OK->Click();
              }),
              mrOk);
    EXPECT_EQ(SavedAttribute(File_SNMP_Trap, "SNMP_Trap_Read", "Conversion"), kept);
    EXPECT_EQ(BankTwoEntries().toHex(' '), unedited.toHex(' '));
    EXPECT_EQ(quint8(BankTwoEntries()[6]), 7) << "the conversion's code in bank 2";
}

class SnmpManagerLists : public SnmpManager {};

// The same over the manager's lists: security level "Auth Priv" (the user
// and both passwords given), Auth Mode SHA, Mode Set.
TEST_F(SnmpManagerLists, OtherButtonsOnAnItemKeepTheFile)
{
    const struct {
        int col;
        const char* attribute;
        QString kept;
    } cells[] = {{19, "Security_Level", "Auth Priv"}, {20, "Auth_Mode", "SHA"}, {7, "Mode", "Set"}};
    for (const auto& cell : cells) {
        SCOPED_TRACE(cell.attribute);
        QStringList row = Row();
        row[15] = "user";
        row[16] = "authpass1";
        row[17] = "privpass1";
        row[18] = "Auth Priv";
        row[19] = "MD5";
        row[20] = "DES";
        row[cell.col - 1] = cell.kept;
        ASSERT_EQ(Open([&] {
                      Fill(Grid(), 1, row);
                      testsupport::OtherButtonsOnAnItem(*editor, Grid(), cell.col, 1, cell.col);
                      editor->Btn_OK->Click();
                  }),
                  mrOk);
        EXPECT_EQ(SavedAttribute(File_SNMP_Manager, QString(), cell.attribute), cell.kept);
    }
}

// Every list column of the manager; the file has no other reader.
TEST_F(SnmpManagerLists, OpeningAndClosingAListCellChoosesNothing)
{
    const struct {
        int col;
        const char* attribute;
        QString item;
        QString noItem;
        QString emptyRefusal;
    } cells[] = {
        {3, "Version", "2", "02", ""},
        {4, "Community_String", "Lantern", "public", ""},
        {6, "Type", "Int", "INT", ""},
        {7, "Mode", "Get", "get", ""},
        {12, "Position", "12", "012", ""},
        {14, "ConvertFrom", "Float * 10", "float * 10", "Error row 1!! Conversion not selected"},
        {19, "Security_Level", "Auth Priv", "auth priv", ""},
        {20, "Auth_Mode", "MD5", "md5", ""},
        {21, "Priv_Mode", "AES", "aes", ""},
    };
    for (const auto& cell : cells) {
        for (const QString& text : {cell.item, cell.noItem, QString()}) {
            SCOPED_TRACE(testing::Message() << cell.attribute << " \"" << text.toStdString() << '"');
            const bool refused = text.isEmpty() && !cell.emptyRefusal.isEmpty();
            const TModalResult result = Open([&] {
                QStringList row = Row();
                row[cell.col - 1] = text;
                Fill(Grid(), 1, row);
                testsupport::OpenAndCloseEveryWay(*editor, Grid(), cell.col, text);
                if (refused)
                    seams->AnswerMessage(mrOk);
                editor->Btn_OK->Click();
            });
            if (refused) {
                EXPECT_NE(result, mrOk);
                EXPECT_EQ(seams->Messages().last(), cell.emptyRefusal);
                continue;
            }
            ASSERT_EQ(result, mrOk);
            EXPECT_EQ(SavedAttribute(File_SNMP_Manager, QString(), cell.attribute), text);
        }
    }
}

// What the user types into a list cell, slowly or quickly: the item the keys
// spell, the item typed so far when a key spells none (the key is refused),
// never an item the keys do not begin; a pause before a key that goes on
// with an item's text goes on with it.
struct Typed {
    int col;  // of the read table
    QString keys;
    int pauseBefore;  // the key (from 1) a pause of 0.6 s comes before; 0 none, -1 before every key
    QString saved;
    int bankOffset;
    int bankValue;  // of one byte
};

TEST_F(SnmpAccess, ATypedListCellTakesTheItemTheKeysSpell)
{
    testsupport::TestClock clock;
    const Typed cases[] = {
        {8, "1440", 0, "144", 0, 144},
        {8, "2000", 0, "200", 0, 200},
        {8, "14400", 0, "144", 0, 144},
        {8, "14399", 0, "1439", 1, 0x05},  // 1439 = 0x059F
        {8, "-1", 0, "10", 0, 10},         // refused from the first key: the cell keeps 10
        {8, "1439", -1, "1439", 1, 0x05},
        {8, "12", 2, "12", 0, 12},
        {9, "17", 0, "1", 2, 1},
        {9, "8", 0, "0", 2, 0},
        {9, "7", -1, "7", 2, 7},
        {13, "Float / 1000", 6, "Float / 1000", 6, 7},
        {13, "Float / 1000", -1, "Float / 1000", 6, 7},
        {13, "Int * 1000", 6, "Int * 1000", 6, 8},
        {13, "Int * 1000", 0, "Int * 1000", 6, 8},
        {13, "Float * 10", 0, "Float * 10", 6, 2},
        {13, "x", 0, "None", 6, 0},
        // Backspace (<) and Delete (>) take back the last typed key; the
        // search goes on from the shorter text.
        {8, "144<5", 0, "145", 0, 145},
        {8, "1440<5", 0, "144", 0, 144},  // 1445 begins no item: the 5 is refused
        {8, "144>5", 0, "145", 0, 145},
        {8, "23<5", 0, "25", 0, 25},
        {13, "Float *</ 1000", 0, "Float / 1000", 6, 7},
        {13, "Int *<* 1000", 0, "Int * 1000", 6, 8},
    };
    for (const Typed& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.col << " \"" << c.keys.toStdString() << "\" pause "
                                        << c.pauseBefore);
        ASSERT_EQ(Open([&] {
                      Fill(Rd(), 1, ReadRow("temp"));
                      testsupport::SelectCell(Rd(), c.col, 1);
                      testsupport::TypeKey(*editor, Qt::Key_F2);
                      for (int i = 0; i < c.keys.size(); ++i) {
                          clock.ms += c.pauseBefore == -1 || c.pauseBefore == i + 1 ? 600 : 150;
                          if (c.keys[i] == u'<' || c.keys[i] == u'>')
                              testsupport::TypeKey(*editor, c.keys[i] == u'<' ? Qt::Key_Backspace : Qt::Key_Delete);
                          else
                              testsupport::TypeText(*editor, c.keys.mid(i, 1));
                      }
                      testsupport::TypeKey(*editor, Qt::Key_Return);
                      EXPECT_EQ(Rd()->AllCells(c.col, 1), c.saved);
                      editor->Btn_OK->Click();
                  }),
                  mrOk);
        EXPECT_EQ(SavedAttribute(File_SNMP_Trap, "SNMP_Trap_Read", TrapAttribute(0, c.col)), c.saved);
        EXPECT_EQ(quint8(BankTwoEntries()[c.bankOffset]), c.bankValue);
    }
}

// A wheel notch over the grid with the pointer away from the list cell being
// edited (F2 on Type or Conversion) ends the edit as a click elsewhere does
// and moves the grid; the keys stay with the grid: Enter then neither
// presses OK nor is lost, and OK writes the rows as they were.
TEST_F(SnmpAccess, AWheelNotchOverTheGridDuringAListEditKeepsTheKeysInTheGrid)
{
    QString rows;
    for (int r = 1; r <= 12; ++r)
        rows += QStringLiteral("<row Enable=\"Y\" Community_Name=\"public\" Type=\"Int\" On_Change=\"N\" On_Timer=\"N\" "
                               "On_Command=\"N\" Time=\"\" Position=\"%1\" Bit=\"0\" NumBits=\"16\" Description=\"t%1\" "
                               "IP_Address=\"192.168.1.10\" Conversion=\"None\" Mnemonic=\"m%1\"/>")
                    .arg(r * 2);
    for (const int col : {3, 13}) {
        SCOPED_TRACE(testing::Message() << "column " << col);
        testsupport::WriteFileBytes(File_SNMP_Trap,
                                    ("<SNMP_Trap><SNMP_Trap_Read>" + rows + "</SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>").toUtf8());
        ASSERT_EQ(Open([&] {
                      testsupport::SelectCell(Rd(), col, 2);
                      testsupport::TypeKey(*editor, Qt::Key_F2);
                      ASSERT_TRUE(Rd()->EditCombo() && Rd()->EditCombo()->hasFocus());
                      const int row = Rd()->Row();
                      const QPoint elsewhere = testsupport::CellMiddle(Rd(), 11, 4);
                      QWheelEvent notch(elsewhere, Rd()->viewport()->mapToGlobal(elsewhere), QPoint(), QPoint(0, -120),
                                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                      QApplication::sendEvent(Rd()->viewport(), &notch);
                      QApplication::processEvents();
                      EXPECT_FALSE(Rd()->EditMode()) << "the list edit ended";
                      QWidget* focus = QApplication::focusWidget();
                      EXPECT_TRUE(focus && (focus == Rd() || Rd()->isAncestorOf(focus)))
                          << "the keys went to " << (focus ? focus->objectName().toStdString() : "nothing");
                      EXPECT_GT(Rd()->Row() + Rd()->TopRow(), row + 1) << "the notch moved the grid";
                      testsupport::TypeKey(*editor, Qt::Key_Return);
                      testsupport::TypeKey(*editor, Qt::Key_Return);
                      EXPECT_TRUE(editor->isVisible()) << "Enter pressed OK";
                      editor->Btn_OK->Click();
                  }),
                  mrOk);
        EXPECT_EQ(SavedAttribute(File_SNMP_Trap, "SNMP_Trap_Read", "Type"), "Int");
        EXPECT_EQ(SavedAttribute(File_SNMP_Trap, "SNMP_Trap_Read", "Conversion"), "None");
    }
}

// Keys that arrive together on a closed list cell (a scanner, a typing tool,
// a typist ahead of a busy program) reach it in the order typed: the key that
// opens the list first. With "Jump into next field" each Enter moves on.
TEST_F(SnmpAccess, KeysArrivingTogetherOnAClosedListCellKeepTheirOrder)
{
    testsupport::TestClock clock;
    const struct {
        int col;
        QStringList keys;  // each group arrives in one turn, Enter after it
        QStringList saved; // from the column on
        QList<int> bank;   // bytes 0 to 2 of the entry: position, bit
    } cases[] = {
        {8, {"12"}, {"12"}, {12, 0, 0}},
        {8, {"1439"}, {"1439"}, {0x9F, 0x05, 0}},
        {9, {"35"}, {"3"}, {10, 0, 3}},
        {8, {"12", "3"}, {"12", "3"}, {12, 0, 3}},
    };
    const bool jump = Enable_Jump_Field;
    Enable_Jump_Field = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.col << " " << c.keys.join(", ").toStdString());
        ASSERT_EQ(Open([&] {
                      Fill(Rd(), 1, ReadRow("temp"));
                      testsupport::SelectCell(Rd(), c.col, 1);
                      for (const QString& group : c.keys) {
                          QWindow* window = editor->windowHandle();
                          for (const QChar k : group) {
                              testsupport::SendKeyEvent(window, QEvent::KeyPress, k.unicode(), Qt::NoModifier, QString(k));
                              testsupport::SendKeyEvent(window, QEvent::KeyRelease, k.unicode(), Qt::NoModifier, QString(k));
                          }
                          QApplication::processEvents();
                          testsupport::TypeKey(*editor, Qt::Key_Return);
                      }
                      for (int i = 0; i < c.saved.size(); ++i)
                          EXPECT_EQ(Rd()->AllCells(c.col + i, 1), c.saved[i]);
                      editor->Btn_OK->Click();
                  }),
                  mrOk);
        for (int i = 0; i < c.saved.size(); ++i)
            EXPECT_EQ(SavedAttribute(File_SNMP_Trap, "SNMP_Trap_Read", TrapAttribute(0, c.col + i)), c.saved[i]);
        const QByteArray bank = BankTwoEntries();
        for (int i = 0; i < c.bank.size(); ++i)
            EXPECT_EQ(quint8(bank[i]), c.bank[i]) << "byte " << i;
    }
    Enable_Jump_Field = jump;
}

// The manager's security level typed with a pause keeps the level spelled:
// privacy stays on.
TEST_F(SnmpManagerLists, ATypedSecurityLevelKeepsTheLevelSpelled)
{
    testsupport::TestClock clock;
    const struct {
        QString keys;
        int pauseBefore;
        QString saved;
    } cases[] = {{"Auth Priv", 6, "Auth Priv"}, {"Auth Priv", 0, "Auth Priv"}, {"Auth Priv", -1, "Auth Priv"},
                 {"Auth NoPriv", 6, "Auth NoPriv"}, {"NoAuth", 0, "NoAuth NoPriv"}, {"Priv", 0, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.keys.toStdString() << "\" pause " << c.pauseBefore);
        ASSERT_EQ(Open([&] {
                      Fill(Grid(), 1, Row());
                      testsupport::SelectCell(Grid(), 19, 1);
                      testsupport::TypeKey(*editor, Qt::Key_F2);
                      for (int i = 0; i < c.keys.size(); ++i) {
                          clock.ms += c.pauseBefore == -1 || c.pauseBefore == i + 1 ? 600 : 150;
                          testsupport::TypeText(*editor, c.keys.mid(i, 1));
                      }
                      testsupport::TypeKey(*editor, Qt::Key_Return);
                      editor->Btn_OK->Click();
                  }),
                  mrOk);
        EXPECT_EQ(SavedAttribute(File_SNMP_Manager, QString(), "Security_Level"), c.saved);
    }
}

// The security level typed, the list opened by its arrow, one wheel event
// over the list with the pointer on the highlighted item, then a left click
// on that item without moving the pointer: the item is taken and the edit
// ends, and OK saves it.
TEST_F(SnmpManagerLists, ALeftClickOnTheItemUnderThePointerAfterAWheelTurnTakesIt)
{
    testsupport::TestClock clock;
    const struct {
        QString start;
        QString keys;
        QString taken;
    } cases[] = {{"Auth Priv", "Auth ", "Auth NoPriv"},
                 {"Auth Priv", "N", "NoAuth NoPriv"},
                 {"NoAuth NoPriv", "Auth Priv", "Auth Priv"}};
    for (const auto& c : cases) {
        for (const char* shape : {"wheel notch away", "fine wheel step away", "wheel notch towards"}) {
            SCOPED_TRACE(testing::Message() << '"' << c.keys.toStdString() << "\", " << shape);
            ASSERT_EQ(Open([&] {
                          QStringList row = Row();
                          row[15] = "user";
                          row[16] = "authpass1";
                          row[17] = "privpass1";
                          row[18] = c.start;
                          Fill(Grid(), 1, row);
                          testsupport::SelectCell(Grid(), 19, 1);
                          testsupport::TypeKey(*editor, Qt::Key_F2);
                          for (const QChar k : c.keys) {
                              clock.ms += 150;
                              testsupport::TypeText(*editor, QString(k));
                          }
                          TGridCombo* combo = Grid()->EditCombo();
                          ASSERT_EQ(combo->Text(), c.taken);
                          // The person's click, quick enough on any machine
                          // for the list to take its release as the opening.
                          const int interval = QApplication::doubleClickInterval();
                          QApplication::setDoubleClickInterval(5000);
                          testsupport::ClickAsPerson(combo, QPoint(combo->width() - 6, combo->height() / 2));
                          QApplication::setDoubleClickInterval(interval);
                          QAbstractItemView* list = combo->view();
                          ASSERT_TRUE(testsupport::WaitFor([&] { return list->isVisible(); }, 5000));
                          ASSERT_EQ(list->currentIndex().data().toString(), c.taken);
                          const QPoint onItem = list->visualRect(list->currentIndex()).center();
                          testsupport::SendWheel(list->viewport(), onItem, testsupport::WheelShapeNamed(shape));
                          testsupport::ClickAsPerson(list->viewport(), onItem);
                          EXPECT_FALSE(list->isVisible()) << "the list stayed open";
                          EXPECT_FALSE(Grid()->EditMode()) << "the edit stayed open";
                          EXPECT_EQ(Grid()->AllCells(19, 1), c.taken);
                          editor->Btn_OK->Click();
                      }),
                      mrOk);
            EXPECT_EQ(SavedAttribute(File_SNMP_Manager, QString(), "Security_Level"), c.taken);
        }
    }
}

// Two wheel events of one shape over the open list cell, the pointer on it:
// the shapes that turn nothing vertically (sideways both ways, X buttons 6
// and 7, a zero delta, the begin and end of a touchpad's scroll).
void WheelSidewaysOver(TExStringGrid* grid, const QString& shape)
{
    TGridCombo* combo = grid->EditCombo();
    ASSERT_TRUE(combo->isVisible());
    for (int i = 0; i < 2; ++i)
        testsupport::SendWheel(combo, combo->rect().center(), testsupport::WheelShapeNamed(shape));
}

// Only a vertical turn moves a list: a wheel event without one over an open
// list cell, then Enter and OK, keep the cell, the file and bank 2.
TEST_F(SnmpAccess, AWheelEventWithoutAVerticalTurnKeepsTheListCell)
{
    const struct {
        int col;
        QString text;
        int bankOffset;
        int bankValue;
    } cases[] = {
        {13, "Float / 1000", 6, 7},  // not "Float / 10" (04): a factor of 100 on the device
        {8, "10", 0, 10},            // not position 9
        {9, "3", 2, 3},
    };
    for (const auto& c : cases) {
        for (const QString& shape : testsupport::SidewaysWheelShapeNames()) {
            SCOPED_TRACE(testing::Message() << "column " << c.col << ", " << shape.toStdString());
            ASSERT_EQ(Open([&] {
                          Fill(Rd(), 1, With(ReadRow("temp"), c.col, c.text));
                          testsupport::SelectCell(Rd(), c.col, 1);
                          testsupport::TypeKey(*editor, Qt::Key_F2);
                          WheelSidewaysOver(Rd(), shape);
                          testsupport::TypeKey(*editor, Qt::Key_Return);
                          EXPECT_EQ(Rd()->AllCells(c.col, 1), c.text);
                          editor->Btn_OK->Click();
                      }),
                      mrOk);
            EXPECT_EQ(SavedAttribute(File_SNMP_Trap, "SNMP_Trap_Read", TrapAttribute(0, c.col)), c.text);
            EXPECT_EQ(quint8(BankTwoEntries()[c.bankOffset]), c.bankValue);
        }
    }
}

TEST_F(SnmpManagerLists, AWheelEventWithoutAVerticalTurnKeepsTheSecurityLevel)
{
    for (const QString& shape : testsupport::SidewaysWheelShapeNames()) {
        SCOPED_TRACE(shape.toStdString());
        ASSERT_EQ(Open([&] {
                      QStringList row = Row();
                      row[18] = QStringLiteral("Auth Priv");
                      Fill(Grid(), 1, row);
                      testsupport::SelectCell(Grid(), 19, 1);
                      testsupport::TypeKey(*editor, Qt::Key_F2);
                      WheelSidewaysOver(Grid(), shape);
                      testsupport::TypeKey(*editor, Qt::Key_Return);
                      editor->Btn_OK->Click();
                  }),
                  mrOk);
        EXPECT_EQ(SavedAttribute(File_SNMP_Manager, QString(), "Security_Level"), "Auth Priv");
    }
}

// The manager's grid is wider than its window. A wheel turning sideways over
// the open Security Level cell scrolls the grid's columns exactly as over a
// cell that is not being edited, one per notch, and chooses nothing: Enter
// and OK save the level the row held. Each shape comes three times (a whole
// notch of the small steps), the pointer staying where it is.
TEST_F(SnmpManagerLists, ASidewaysWheelOverTheOpenListCellScrollsTheGridAsOverAnyCell)
{
    for (const QString& shape : testsupport::SidewaysWheelShapeNames()) {
        SCOPED_TRACE(shape.toStdString());
        const testsupport::WheelShape& wheel = testsupport::WheelShapeNamed(shape);
        const auto turn = [&](QWidget* over, QPoint at) {
            for (int i = 0; i < 3; ++i)
                testsupport::SendWheel(over, at, wheel);
        };
        ASSERT_EQ(Open([&] {
                      QStringList row = Row();
                      row[18] = QStringLiteral("Auth Priv");
                      Fill(Grid(), 1, row);
                      testsupport::SelectCell(Grid(), 19, 1);
                      // A start from which the grid can scroll either way.
                      const int start = Grid()->LeftCol() - 1;
                      ASSERT_GT(start, Grid()->FixedCols());
                      Grid()->SetLeftCol(start);
                      const TRect cell = Grid()->CellRect(Grid()->Col(), 1);
                      turn(Grid()->viewport(), QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
                      const int overACell = Grid()->LeftCol();
                      if (wheel.angle.x() > 0)
                          EXPECT_LT(overACell, start) << "a turn to the left shows the columns on the left";
                      else if (wheel.angle.x() < 0)
                          EXPECT_GT(overACell, start) << "a turn to the right shows the columns on the right";
                      else
                          EXPECT_EQ(overACell, start) << "no turn, no scroll";
                      Grid()->SetLeftCol(start);
                      testsupport::TypeKey(*editor, Qt::Key_F2);
                      TGridCombo* combo = Grid()->EditCombo();
                      ASSERT_TRUE(Grid()->EditMode() && combo->isVisible());
                      turn(combo, combo->rect().center());
                      EXPECT_EQ(Grid()->LeftCol(), overACell) << "over the open cell as over any other";
                      EXPECT_EQ(combo->Text(), QStringLiteral("Auth Priv"));
                      testsupport::TypeKey(*editor, Qt::Key_Return);
                      EXPECT_FALSE(Grid()->EditMode());
                      EXPECT_EQ(Grid()->AllCells(19, 1), QStringLiteral("Auth Priv"));
                      editor->Btn_OK->Click();
                  }),
                  mrOk);
        EXPECT_EQ(SavedAttribute(File_SNMP_Manager, QString(), "Security_Level"), "Auth Priv");
    }
}

// A wheel notch over another cell of the grid while a list cell is being
// edited ends the edit as a click elsewhere does (the item chosen is
// written) and moves the grid; the keyboard focus stays in the grid, so the
// keys typed next reach it and Enter does not press OK.
TEST_F(SnmpAccess, AWheelNotchOverTheGridEndsTheListEditAndKeepsTheFocus)
{
    for (const int col : {3, 13}) {
        SCOPED_TRACE(testing::Message() << "column " << col);
        ASSERT_EQ(Open([&] {
                      for (int r = 1; r <= 6; ++r)
                          Fill(Rd(), r, ReadRow(QStringLiteral("t%1").arg(r)));
                      testsupport::SelectCell(Rd(), col, 1);
                      testsupport::TypeKey(*editor, Qt::Key_F2);
                      ASSERT_TRUE(Rd()->EditMode());
                      const QString before = Rd()->AllCells(col, 1);
                      testsupport::TypeKey(*editor, Qt::Key_Down);
                      const QString chosen = Rd()->EditCombo()->Text();
                      EXPECT_NE(chosen, before);
                      testsupport::SendWheel(Rd()->viewport(), testsupport::CellMiddle(Rd(), 2, 2),
                                             testsupport::WheelShapeNamed(QStringLiteral("wheel notch towards")));
                      EXPECT_FALSE(Rd()->EditMode());
                      EXPECT_EQ(Rd()->AllCells(col, 1), chosen);
                      QWidget* focus = QApplication::focusWidget();
                      EXPECT_TRUE(focus == Rd() || Rd()->isAncestorOf(focus))
                          << "the focus is on " << (focus ? focus->objectName().toStdString() : "nothing");
                      EXPECT_GT(Rd()->Row(), 1) << "the grid moved with the wheel";
                      // Enter reaches the grid, not OK: the window stays open.
                      testsupport::TypeKey(*editor, Qt::Key_Return);
                      if (Rd()->EditMode())
                          testsupport::TypeKey(*editor, Qt::Key_Escape);
                      EXPECT_TRUE(editor->isVisible());
                      editor->Btn_OK->Click();
                  }),
                  mrOk);
    }
}

} // namespace
