// Saving a wired result from the scan window: the question when the network
// file exists, the start register and start address dialogs of the device
// codes that number registers per meter, unticked records, and the buttons
// each device code shows.

#include "tests/app/mbus/scan/ScanWindowFixture.h"

#include "app/mbus/network/UMeter_BusFile.h"
#include "app/mbus/network/UMeter_BusModel.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "platform/ui/controls/CheckBox.h"
#include "tests/app/mbus/scan/MBusTestBlocks.h"
#include "tests/platform/ui/controls/tree/TreeClicks.h"
#include "tests/support/FileBytes.h"
#include "tests/support/KeyStrokes.h"

#include <QRegularExpression>

namespace {

using mbustest::Hex;

// Builds a wired reply in the M-Bus long frame layout: four header bytes, then C at index 4, A at
// index 5, and at the end the checksum and the stop byte. RspUd gives a finished frame, so
// changing the A field makes its checksum stale and the sum has to be taken again. Each frame
// carries two data records, which is why the tests below count two variables for each meter.
QByteArray MeterFrame(const char* ident, int primary)
{
    QByteArray frame = mbustest::RspUd(Hex(ident), 0x0443, 1, 7, Hex("04 13 78563412 02 5A 3412"));
    frame[5] = char(primary); // the A field
    quint8 sum = 0;
    // The checksum covers C up to the last data byte and leaves out itself and the stop byte,
    // hence size() - 2. The cast keeps the sum modulo 256.
    for (int i = 4; i < frame.size() - 2; ++i)
        sum = quint8(sum + quint8(frame[i]));
    frame[frame.size() - 2] = char(sum);
    return frame;
}

// Returns the values in file order and as written, with XML escapes left in place. The blank in
// front of the name in the pattern matters: a search for Enable must not also match the end of
// Node_Enable.
QStringList Attributes(const QByteArray& xml, const char* name)
{
    QStringList out;
    const QRegularExpression re(QStringLiteral(" %1=\"([^\"]*)\"").arg(QLatin1String(name)));
    for (auto it = re.globalMatch(QString::fromUtf8(xml)); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

class ScanSaveTest : public mbustest::ScanWindow {
protected:
    // A wired result of `count` meters (primary 1, 2, ...) in its result state.
    void Result(int count = 1)
    {
        // The window is shown before the list is filled, so the stored meters are put into the
        // tree by the explicit Show_Slave_in_Tree call below.
        ShowWindow();
        {
            // The inner block lets go of the list's lock before the window methods run.
            std::lock_guard lock(List_Slave_MBus.Lock());
            // Three idents are the limit: a count above 3 would read past the array. The bytes go
            // low byte first, so 78563412 appears as 12345678 in the window.
            const char* idents[] = {"78563412", "99887766", "11223344"};
            for (int i = 0; i < count; ++i) {
                const QByteArray frame = MeterFrame(idents[i], i + 1);
                bool complete = true;
                Store_Wired_Slave(reinterpret_cast<const quint8*>(frame.constData()), int(frame.size()), -1, complete);
            }
        }
        W().Form_Style(3);
        W().Show_Slave_in_Tree();
        // Qt has no visible rectangle for the child of a collapsed item, so the records are
        // expanded for tests that click their check boxes.
        W().VST->expandAll();
    }
    void Save(TLbButton* button, std::initializer_list<TModalResult> answers)
    {
        // The answers are queued before the click because the messages come up while the click is
        // still being handled. They are given in the order the messages appear, and the check on
        // Pending fails when a message the test counted on never came.
        for (TModalResult a : answers)
            seams->AnswerMessage(a);
        testsupport::Click(button);
        EXPECT_EQ(seams->Pending(), 0);
    }
};

TEST_F(ScanSaveTest, ExistingFileIsKeptOverwrittenOrAddedTo)
{
    Result();
    testsupport::WriteFileBytes(File_M_Bus, "<M-Bus_Network/>");
    Save(W().Btn_SaveConf, {mrCancel});
    EXPECT_EQ(NewMessages(), QStringList{Lang_Texts[2137]});
    EXPECT_EQ(testsupport::ReadFileBytes(File_M_Bus), "<M-Bus_Network/>");

    // No replaces the content: the file then holds one node with two variables, numbered from
    // register 1.
    Save(W().Btn_SaveConf, {mrNo, mrOk});
    EXPECT_EQ(NewMessages(), (QStringList{Lang_Texts[2137], Lang_Texts[2130]}));
    EXPECT_EQ(Attributes(testsupport::ReadFileBytes(File_M_Bus), "ModReg").value(0), "1");
    TNodo_List nodes;
    QString error;
    ASSERT_TRUE(Load_MBus_Network(File_M_Bus, nodes, error)) << error.toStdString();
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0]->Var_List.size(), 2u);

    // Device code 13 brings up the start register dialog between the question and the closing
    // message, so the replies are queued in that order.
    W().XML_Code_Dev = 13;
    seams->AnswerMessage(mrYes);
    seams->HandleModal(*FScanModbusStart, [&] {
        FScanModbusStart->E_StartModAdd->setFocus();
        testsupport::TypeText(*FScanModbusStart, QStringLiteral("65535"));
        testsupport::Click(FScanModbusStart->Btn_OK);
    });
    seams->AnswerMessage(mrOk);
    // This runs before the dialog opens, since the handler above is called only during the click.
    // The typed digits therefore land in an empty edit.
    FScanModbusStart->E_StartModAdd->SetText(QString());
    testsupport::Click(W().Btn_SaveConf);
    EXPECT_EQ(NewMessages(), (QStringList{Lang_Texts[2137], Lang_Texts[2130]}));
    const QByteArray added = testsupport::ReadFileBytes(File_M_Bus);
    EXPECT_EQ(Attributes(added, "Node_Enable").size(), 2) << "added to the file";
    // Indexes 0 and 1 are the two variables of the node already in the file, so index 2 is the
    // first variable of the added node.
    EXPECT_EQ(Attributes(added, "ModReg").value(2), "65535");
}

// "Save Conf." adding to a network file another tool touched: a declared one
// is added to; a damaged one stays as it is and the user is told its name and
// what is wrong with it.
TEST_F(ScanSaveTest, AddingToADeclaredFileWorksAndADamagedOneIsReported)
{
    Result();
    const struct {
        const char* label;
        // In the last case the byte FC can't occur in UTF-8. The h after it ends the hex escape,
        // as it is no hex digit.
        QByteArray content;
        const char* reason; // empty: added to
    } cases[] = {
        {"declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- by hand --><M-Bus_Network/>", ""},
        {"not well-formed", "<M-Bus_Network><Nodo", "M_Bus.xml"},
        {"another root", "<Other/>", "\"Other\", not \"M-Bus_Network\""},
        {"Latin-1 without a declaration", "<M-Bus_Network><Nodo Descrizione=\"K\xFChler\"/></M-Bus_Network>",
         "not valid in the encoding UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case writes its own file first, so nothing added by the case before it remains.
        testsupport::WriteFileBytes(File_M_Bus, c.content);
        Save(W().Btn_SaveConf, {mrYes, mrOk});
        const QStringList shown = NewMessages();
        ASSERT_EQ(shown.size(), 2);
        EXPECT_EQ(shown[0], Lang_Texts[2137]);
        if (QByteArray(c.reason).isEmpty()) {
            EXPECT_EQ(shown[1], Lang_Texts[2130]);
            TNodo_List nodes;
            QString error;
            ASSERT_TRUE(Load_MBus_Network(File_M_Bus, nodes, error)) << error.toStdString();
            EXPECT_EQ(nodes.size(), 1u);
            continue;
        }
        EXPECT_TRUE(shown[1].contains(File_M_Bus)) << shown[1].toStdString();
        EXPECT_TRUE(shown[1].contains(QString::fromUtf8(c.reason))) << shown[1].toStdString();
        // Compared byte for byte, so a failed addition may neither shorten nor reformat the file.
        EXPECT_EQ(testsupport::ReadFileBytes(File_M_Bus), c.content);
    }
}

TEST_F(ScanSaveTest, NodeAddressesComeFromTheStartAddressDialog)
{
    Result();
    W().XML_Code_Dev = 0;
    // Grid cells are addressed by column, then row. Row 0 is the heading and row 1 the only meter,
    // which starts at address 1 until the test types 40. With the node state ticked, 40 goes to
    // the state and the first variable moves to 41.
    seams->HandleModal(*FModbusStartAdd_SD, [&] {
        TExColumnGrid& grid = *FModbusStartAdd_SD->sga;
        EXPECT_EQ(grid.RowCount(), 2);
        EXPECT_EQ(grid.Cells(0, 1), "1 - 12345678");
        EXPECT_EQ(grid.Cells(1, 1), "1");
        grid.SetCells(1, 1, QStringLiteral("40"));
        testsupport::Click(FModbusStartAdd_SD->CB_En_NodeState);
        testsupport::Click(FModbusStartAdd_SD->Btn_OK);
    });
    seams->AnswerMessage(mrOk);
    testsupport::Click(W().Btn_SaveConfManual);
    EXPECT_EQ(NewMessages(), QStringList{Lang_Texts[2130]});
    const QByteArray xml = testsupport::ReadFileBytes(File_M_Bus);
    EXPECT_EQ(Attributes(xml, "Node_State"), QStringList{"40"});
    EXPECT_EQ(Attributes(xml, "ModReg").value(0), "41") << "after the node state register";

    // Cancel in the dialog writes nothing.
    QFile::remove(File_M_Bus);
    seams->HandleModal(*FModbusStartAdd_SD, [&] { testsupport::Click(FModbusStartAdd_SD->Btn_Cancel); });
    testsupport::Click(W().Btn_SaveConfManual);
    EXPECT_FALSE(QFile::exists(File_M_Bus));
}

TEST_F(ScanSaveTest, UntickedRecordIsSavedDisabled)
{
    Result();
    // Child 1 is the second record, so the expected Enable values are 1 and then 0, while the node
    // itself is only partly checked and stays enabled.
    QTreeWidgetItem* record = W().VST->topLevelItem(0)->child(1);
    treetest::ClickCheckBox(*W().VST, record);
    EXPECT_EQ(TCheckTreeView::CheckState(W().VST->topLevelItem(0)), Qt::PartiallyChecked);
    Save(W().Btn_SaveConf, {mrOk});
    const QByteArray xml = testsupport::ReadFileBytes(File_M_Bus);
    EXPECT_EQ(Attributes(xml, "Node_Enable"), QStringList{"1"});
    // Every variable element carries Enable; the node's own flag is Node_Enable.
    EXPECT_EQ(Attributes(xml, "Enable"), (QStringList{"1", "0"}));
}

TEST_F(ScanSaveTest, StartAddressesOfAnEarlierSmallerResultLeaveTheOthersAtOne)
{
    Result(3);
    W().XML_Code_Dev = 5; // keeps the dialog's grid as it is
    // Two rows are the heading and one meter, although the result has three. Meters without a row
    // of their own must fall back to 1.
    FModbusStartAdd_SD->sga->SetRowCount(2);
    FModbusStartAdd_SD->sga->SetCells(1, 1, QStringLiteral("7"));
    Save(W().Btn_SaveConfManual, {mrOk});
    const QStringList registers = Attributes(testsupport::ReadFileBytes(File_M_Bus), "ModReg");
    // Three meters with two variables each give six registers, so indexes 0, 2 and 4 are the first
    // register of each meter.
    ASSERT_EQ(registers.size(), 6);
    EXPECT_EQ(registers[0], "7");
    EXPECT_EQ(registers[2], "1");
    EXPECT_EQ(registers[4], "1");
}

TEST_F(ScanSaveTest, SomeDeviceCodesHideTheNodeAddressSave)
{
    const struct {
        int code;
        bool wiredShows;
        bool wirelessShows;
    } cases[] = {{6, false, true}, {11, false, true}, {15, false, false}, {20, false, true}, {0, true, true},
                 {12, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        W().XML_Code_Dev = c.code;
        // Style 3 is the wired result and style 5 the wireless one. Code 6, for example, hides the
        // button in the first and shows it in the second.
        W().Form_Style(3);
        EXPECT_EQ(W().Btn_SaveConfManual->isVisibleTo(&W()), c.wiredShows);
        W().Form_Style(5);
        EXPECT_EQ(W().Btn_SaveConfManual->isVisibleTo(&W()), c.wirelessShows);
        // Save Conf. keeps its distance of 153 from New Scan whether or not the other save button
        // is shown.
        EXPECT_EQ(W().Btn_SaveConf->Left() - W().Btn_NewScan->Left(), 145 + 8);
    }
}

} // namespace
