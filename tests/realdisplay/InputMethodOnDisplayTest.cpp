// Text committed by an input method (here the compose key) on a cell with no
// open editor starts the cell's edit as typed characters do and reaches the
// file through the cell's rules.

#include "tests/realdisplay/RoadOnDisplay.h"

#include "app/shell/buttons/LbButton.h"
#include "app/tables/network/lorawan/ULoRa_Set_Access.h"
#include "app/tables/network/snmp/USNMP_Trap_Access.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "tests/app/tables/common/GridTyping.h"

#include <QtCore/QFile>

#include <X11/keysym.h>

#include <memory>

namespace {

class InputMethodOnDisplay : public RoadOnDisplay {
protected:
    void SetUp() override
    {
        RoadOnDisplay::SetUp();
        File_LoRaWAN_SetAccess = Path_Project + "/LoRaWAN_SetAccess.xml";
        File_SNMP_Trap = Path_Project + "/SNMP_Trap.xml";
        QFile parameters(File_ParGen);
        ASSERT_TRUE(parameters.open(QIODevice::WriteOnly));
        parameters.write("<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size></Par_Gen>");
    }

    // Fills row 1 of `grid`, clicks the cell, commits `sequence`'s text by
    // the compose key on it, Enter, OK; answers the box OK showed, if any.
    QString CommitOnCell(TableEditorFrame& editor, TExColumnGrid* grid, const QStringList& row, int col,
                         const QString& sequence)
    {
        QString message;
        const TModalResult result = ShowWithPerson(editor, [&](testsupport::Person& p) {
            p.Do([&] {
                for (int i = 0; i < row.size(); ++i)
                    grid->SetAllCells(i + 1, 1, row[i]);
            });
            p.ClickAt([&] { return grid->viewport()->mapToGlobal(testsupport::CellMiddle(grid, col, 1)); });
            p.Compose(sequence);
            p.Key(XK_Return);
            p.Do([&] { Snap(editor.objectName() + QStringLiteral("-input-method-committed")); });
            p.Click([&] { return static_cast<QWidget*>(editor.Btn_OK); });
            p.Look([&] {
                message = ShownMessage();
                return true;
            });
        });
        EXPECT_EQ(result, mrOk) << "a box said: " << message.toStdString();
        return message;
    }
};

TEST_F(InputMethodOnDisplay, ACommitOnAClosedSnmpCellIsTyped)
{
    std::unique_ptr<TFSNMP_Trap_Access> editor(platform::CreateForm<TFSNMP_Trap_Access>());
    CommitOnCell(*editor, editor->ACG_SNMP_Read(),
                 {"Y", "public", "Int", "N", "N", "N", "", "10", "0", "16", "da", "192.168.1.10", "None", "m"}, 11,
                 "ab");
    platform::XmlDocument doc;
    EXPECT_EQ(FirstRow(doc, File_SNMP_Trap, "SNMP_Trap_Read").Attribute("Description"), "abc");
}

TEST_F(InputMethodOnDisplay, ACommitOnAClosedLoRaWanCellIsTyped)
{
    std::unique_ptr<TFLoRa_Set_Access> editor(platform::CreateForm<TFLoRa_Set_Access>());
    CommitOnCell(*editor, editor->ACG_LoRa_Uplink(), {"Y", "4", "1", "N", "N", "N", "", "1", "m"}, 2, "34");
    platform::XmlDocument doc;
    EXPECT_EQ(FirstRow(doc, File_LoRaWAN_SetAccess, "LoRaWAN_Uplink").Attribute("StartByte"), "34");
}

} // namespace
