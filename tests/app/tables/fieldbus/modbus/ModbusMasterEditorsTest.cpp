// The Modbus RTU and TCP master editors as windows: messages naming the
// table, the row and the limit; the Topic column hidden at every showing and
// its index written by each editor's rule; the read page first; copies that
// stay in their table; and what each editor does of its own.

#include "app/shell/buttons/LbButton.h"
#include "app/tables/fieldbus/modbus/UModbus_TCP_Master_Set_Access.h"
#include "app/tables/fieldbus/modbus/USetAccess.h"
#include "grid/foundation/pagecontrol/ExPageControl.h"
#include "tests/app/tables/common/GridTyping.h"
#include "tests/app/tables/fieldbus/FieldbusEditorFixture.h"

namespace {

// The traits of the RTU editor for the typed tests below. RTU and TCP offer the same names, so one
// test body reads either editor's file, root element, Topic column and address cells through
// TypeParam or Traits. A new member must go into both structs.
struct RTU {
    using Editor = TFSetAccess;
    // Returns the global path variable by reference, not a copy of its text, so the fixture is
    // handed the very variable of this editor.
    static QString& Path() { return File_ModbusM_SetAccess; }
    static constexpr const char* File = "ModbusM_SetAccess.xml";
    static constexpr const char* Root = "EtherNetIP_to_Modbus";
    // The attribute as the saved file must hold it: RTU writes an empty index, TCP writes -1. The
    // tests compare it as plain text, quotes included.
    static constexpr const char* SavedTopic = "Index_Topic=\"\"";
    // The real column of Topic, counted from 0 with the hidden column included. RTU: Enable 1,
    // slave 2, type 3, and so on up to Position 8, bit 9, two boxes, then Topic 12.
    static constexpr int Topic = 12;
    static QStringList Address() { return {}; }
};

// The TCP counterpart. Its rows carry an address and a port before the slave, so columns from the
// slave on lie two further right: Topic is 12 + 2 = 14.
struct TCP {
    using Editor = TFModbus_TCP_Master_Set_Access;
    static QString& Path() { return File_ModbusTCPM_SetAccess; }
    static constexpr const char* File = "ModbusTCPM_SetAccess.xml";
    static constexpr const char* Root = "PROFINET_Master_to_Modbus_TCP_Master";
    static constexpr const char* SavedTopic = "Index_Topic=\"-1\"";
    static constexpr int Topic = 14;
    // Two cells for TCP, none for RTU. Row builders splice them in after Enable, and the last test
    // uses their count as its column offset.
    static QStringList Address() { return {"192.168.1.125", "502"}; }
};

// The fixture for tests that run on both editors. Its base depends on Traits, so inherited members
// are reached through "this->" or TestFixture; a bare name would not be looked up there.
template <class Traits>
class ModbusMasterEditors : public FieldbusEditorTest<typename Traits::Editor> {
protected:
    void SetUp() override { this->Start(Traits::Path(), Traits::File); }

    // A read row from column 1: a Holding Register at Position, NPoint points.
    static QStringList ReadRow(const QString& type, const QString& position, const QString& npoint,
                            const QString& bit = "")
    {
        // Index 0 of the list is grid column 1. After the address cells come slave 1, type,
        // address 0, NPoint, poll time 1000, max error 0, Position, bit, two unticked boxes, an
        // empty Topic and the mnemonic "r": 13 cells for RTU, 15 for TCP.
        return QStringList{"Y"} + Traits::Address()
             + QStringList{"1", type, "0", npoint, "1000", "0", position, bit, "N", "N", "", "r"};
    }
    static QStringList WriteRow(const QString& type, const QString& npoint)
    {
        // The write table orders its cells differently: two boxes follow the poll time, then max
        // error, Position and bit, all 0. There is no Topic cell. A poll time of 0 passes here,
        // and Start Bit 0 lets a Coil Status row reach its NPoint limit.
        return QStringList{"Y"} + Traits::Address()
             + QStringList{"1", type, "0", npoint, "0", "N", "N", "0", "0", "0", "N", "N", "w"};
    }
};

using ModbusMasterTypes = ::testing::Types<RTU, TCP>;
// Instantiates each TYPED_TEST of this suite once with RTU and once with TCP.
TYPED_TEST_SUITE(ModbusMasterEditors, ModbusMasterTypes);

// PressOK takes the read rows, then the write rows, and gives back the messages shown. Its last
// argument is true in the calls that expect a refusal.
TYPED_TEST(ModbusMasterEditors, MessagesNameTheTableTheRowAndTheLimit)
{
    using T = TestFixture;
    const QStringList ok = T::ReadRow("Holding Register", "1490", "5");
    // A register takes two bytes: 1490 + 5 * 2 = 1500 just fills the 1500 bytes. The next call
    // asks for 6 registers, which would end at 1502.
    EXPECT_EQ(this->PressOK({{ok}, {}}, false), QStringList());
    EXPECT_EQ(this->PressOK({{T::ReadRow("Holding Register", "1490", "6")}, {}}, true),
              QStringList{"Error row 1!! [Modbus Read] Too many bytes to save starting from the Position indicate"});
    // The first row passes, so the message must count on to row 2. 125 is the limit for reading
    // registers.
    EXPECT_EQ(this->PressOK({{ok, T::ReadRow("Input Register", "0", "126")}, {}}, true),
              QStringList{"Error row 2!! [Modbus Read] NPoint must be between 1 and 125"});
    // Both sides of the coil limit for writing: 1968 in row 1 passes and 1969 in row 2 is refused.
    // The valid read row lets the check get as far as the write table.
    EXPECT_EQ(this->PressOK({{ok}, {T::WriteRow("Coil Status", "1968"), T::WriteRow("Coil Status", "1969")}}, true),
              QStringList{"Error row 2!! [Modbus Write] NPoint must be between 1 and 1968"});
    EXPECT_EQ(this->PressOK({{T::ReadRow("Holding Register", "1500", "1")}, {}}, true),
              QStringList{"Error row 1!! [Modbus Read] Position must be between 0 and 1499"});
    // the read table is checked first; a row whose Enable box is unticked is not
    QStringList disabled = T::ReadRow("Holding Register", "1500", "1");
    disabled[0] = "n";
    // Three faults, one message. The unticked row 1 is skipped but still counted, so Bit 9 is
    // reported for row 2; the write row's NPoint of 124, over its limit of 123, is not reached.
    EXPECT_EQ(this->PressOK({{disabled, T::ReadRow("Coil Status", "0", "1", "9")}, {T::WriteRow("Holding Register", "124")}}, true),
              QStringList{"Error row 2!! [Modbus Read] Bit must be between 0 and 7"});
    // a box is read by the rule of every table's boxes: "y" is ticked
    QStringList enabled = T::ReadRow("Holding Register", "1500", "1");
    // The leading blank and the small letter must not make the row count as unticked, or its bad
    // Position would slip past the check.
    enabled[0] = " y";
    EXPECT_EQ(this->PressOK({{enabled}, {}}, true),
              QStringList{"Error row 1!! [Modbus Read] Position must be between 0 and 1499"});
}

// Two showings of one editor: the first leaves the column visible and the write page in front, the
// second must undo both, load the rows and save them.
TYPED_TEST(ModbusMasterEditors, TheTopicIsHiddenLoadsEmptyAndIsWrittenByTheEditorsRule)
{
    auto& e = *this->editor;
    this->Open([&] {
        EXPECT_TRUE(e.ACG_Modbus_Read()->IsHiddenColumn(TypeParam::Topic));
        e.ACG_Modbus_Read()->UnHideColumn(TypeParam::Topic);
        e.PageControl->SetActivePageIndex(1);
    });
    // The column stays visible after the window closes, so the hiding seen in the next showing is
    // done by that showing and is not left over.
    EXPECT_FALSE(e.ACG_Modbus_Read()->IsHiddenColumn(TypeParam::Topic));
    // Enable is "N" so that OK skips the row checks; without that the missing type and numbers
    // would stop the save. The IP_Address stands in the RTU rows too.
    const QString row = QStringLiteral("<row Enable=\"N\" Slave_ID=\"1\" IP_Address=\"1.2.3.4\" Index_Topic=\"%1\"/>");
    const QString root = TypeParam::Root;
    this->ShowFile("<" + root + "><Modbus_Read>" + row.arg("3") + row.arg("x") + "</Modbus_Read><Modbus_Write/></" + root + ">", [&] {
        EXPECT_EQ(e.PageControl->ActivePageIndex(), 0);
        EXPECT_TRUE(e.ACG_Modbus_Read()->IsHiddenColumn(TypeParam::Topic));
        // Guards against hiding the wrong column: Position, four to the left (8 for RTU, 10 for
        // TCP), must stay visible.
        EXPECT_FALSE(e.ACG_Modbus_Read()->IsHiddenColumn(TypeParam::Topic - 4)); // Position
        // Neither a number (3) nor a text that is none (x) shows anything in the Topic cell.
        // AllCells takes column, then row, and reaches the hidden column by its real number.
        EXPECT_EQ(e.ACG_Modbus_Read()->AllCells(TypeParam::Topic, 1), "");
        EXPECT_EQ(e.ACG_Modbus_Read()->AllCells(TypeParam::Topic, 2), "");
        EXPECT_EQ(e.TopicColumn(), TypeParam::Topic);
        EXPECT_EQ(e.Get_Topic_From_Index(0), "");
        e.Btn_OK->Click();
    });
    const QString saved = this->Read(this->path);
    EXPECT_TRUE(saved.startsWith(QString("<") + TypeParam::Root + "><Modbus_Read><row ")) << saved.toStdString();
    // Both rows carry the editor's own text, so the 3 read from the file is not written back.
    EXPECT_EQ(saved.count(TypeParam::SavedTopic), 2) << saved.toStdString();
}

// The copied row is remembered together with its table: pasting is refused in the other one and
// works in its own.
TYPED_TEST(ModbusMasterEditors, ARowCopiedInTheReadTableDoesNotPasteIntoTheWriteTable)
{
    auto& e = *this->editor;
    this->Open([&] {
        this->Fill(e.ACG_Modbus_Read(), 1, TestFixture::ReadRow("Coil Status", "0", "1", "0"));
        e.ACG_Modbus_Read()->FocusCell(2, 1);
        e.Btn_CopyRow->Click();
        e.PageControl->SetActivePageIndex(1);
        e.ACG_Modbus_Write()->FocusCell(2, 1);
        // The answer must be waiting before the paste, because the message box opens inside that
        // click.
        this->seams->AnswerMessage(mrOk);
        e.Btn_PasteRow->Click();
        EXPECT_EQ(this->seams->Messages().last(), "Error!!! Copy a valid row before Paste it");
        EXPECT_EQ(e.ACG_Modbus_Write()->AllCells(2, 1), "");
        // in its own table the copy pastes, hidden Topic included
        e.PageControl->SetActivePageIndex(0);
        e.ACG_Modbus_Read()->FocusCell(2, 2);
        e.Btn_PasteRow->Click();
        // Cells are compared for the whole row, so a paste that dropped the hidden column or
        // shifted those after it would fail.
        EXPECT_EQ(this->Cells(0, 2), this->Cells(0, 1));
    });
}

// The first showing ends on the write page; the same editor object is shown again and must be back
// on page 0.
TYPED_TEST(ModbusMasterEditors, EveryShowingOpensOnTheReadPage)
{
    auto& e = *this->editor;
    this->Open([&] { e.PageControl->SetActivePageIndex(1); });
    this->Open([&] { EXPECT_EQ(e.PageControl->ActivePageIndex(), 0); });
}

// Both editors turn a list position into a text and back. "a" stands in the list twice, at 0 and
// 2, to show which of the two is found.
TEST(ModbusTopics, IndexesFollowThePublishTopicList)
{
    TFSetAccess rtu;
    TFModbus_TCP_Master_Set_Access tcp;
    for (TModbusMasterEditor* e : {static_cast<TModbusMasterEditor*>(&rtu), static_cast<TModbusMasterEditor*>(&tcp)})
        e->List_Publish_Topic = {"a", "b", "a"};
    EXPECT_EQ(rtu.Get_Topic_From_Index(1), "b");
    // A position past the end or below 0 gives an empty text instead of reading outside the list.
    EXPECT_EQ(rtu.Get_Topic_From_Index(3), "");
    EXPECT_EQ(rtu.Get_Topic_From_Index(-1), "");
    // The second argument is a preferred position. It wins if the list holds the text there: 2
    // holds "a". Position 1 holds "b" and 7 is outside the list, so the next two calls fall back
    // to the first match, 0.
    EXPECT_EQ(rtu.Get_Index_From_Topic("a", 2), 2);
    EXPECT_EQ(rtu.Get_Index_From_Topic("a", 1), 0);
    EXPECT_EQ(rtu.Get_Index_From_Topic("a", 7), 0);
    EXPECT_EQ(rtu.Get_Index_From_Topic("c", 0), -1);
    EXPECT_EQ(tcp.Get_Index_From_Topic("a"), 0);
    // An empty topic is in no position, so it gives -1, as an unknown one does.
    EXPECT_EQ(tcp.Get_Index_From_Topic(""), -1);
    // True means the address is wrong, which is easy to read the other way round.
    EXPECT_TRUE(tcp.Check_IP_Address("192.168..1"));
    EXPECT_FALSE(tcp.Check_IP_Address("192.168.1.125"));
}

class ModbusRTU : public FieldbusEditorTest<TFSetAccess> {
protected:
    void SetUp() override { Start(File_ModbusM_SetAccess, "ModbusM_SetAccess.xml"); }
};

// The RTU editor keeps each read row's Topic choice and writes nothing for
// it while the column is hidden.
TEST_F(ModbusRTU, ComboItemTopicHoldsTheLoadedAndTheChosenIndexes)
{
    ShowFile("<EtherNetIP_to_Modbus><Modbus_Read><row Slave_ID=\"1\" Index_Topic=\"3\"/>"
             "<row Slave_ID=\"2\" Index_Topic=\"$A\"/><row Slave_ID=\"3\"/></Modbus_Read><Modbus_Write/>"
             "</EtherNetIP_to_Modbus>",
             [&] {
                 ASSERT_EQ(editor->ComboItem_Topic.size(), 512);
                 // Entry n belongs to grid row n + 1. "3" is taken as decimal, "$A" as hexadecimal
                 // 10, and a row without the attribute, like one not in the file, holds -1.
                 EXPECT_EQ(editor->ComboItem_Topic.mid(0, 4), (QList<int>{3, 10, -1, -1}));
                 // A pick in the Topic column 12 of row 4 stores item 2 in entry 3. The next call
                 // is for column 11 of row 5 and must leave entry 4 at -1.
                 editor->ComboChange(editor->ACG_Modbus_Read(), 12, 4, 2, "t");
                 editor->ComboChange(editor->ACG_Modbus_Read(), 11, 5, 2, "N");
                 EXPECT_EQ(editor->ComboItem_Topic.mid(3, 2), (QList<int>{2, -1}));
                 EXPECT_EQ(editor->SavedRow(0, 1).value(11), "");
             });
    // every showing starts the list afresh
    QFile::remove(path);
    // With the file gone nothing is loaded, so the -1 entries can come only from the list being
    // reset, not from new rows overwriting old ones.
    Open([&] { EXPECT_EQ(editor->ComboItem_Topic.mid(0, 4), (QList<int>{-1, -1, -1, -1})); });
}

TEST_F(ModbusRTU, HintsFollowTheRealColumnWhileTheTopicIsHidden)
{
    Open([&] {
        QString hint;
        // The last displayed column. With Topic hidden, displayed numbers from 12 on are one below
        // the real ones, so GridHint has to convert before it picks a text.
        const int shown = editor->ACG_Modbus_Read()->ColCount() - 1;
        editor->GridHint(editor->ACG_Modbus_Read(), 0, shown, hint);
        EXPECT_EQ(hint, Lang_Texts[3054]);
        EXPECT_EQ(editor->Btn_CopyRow->Caption(), Lang_Texts[3006]);
    });
}

class ModbusTCPEditor : public FieldbusEditorTest<TFModbus_TCP_Master_Set_Access> {
protected:
    void SetUp() override { Start(File_ModbusTCPM_SetAccess, "ModbusTCPM_SetAccess.xml"); }
};

TEST_F(ModbusTCPEditor, OwnCaptionsHintsAndKeys)
{
    // The two texts are changed before Set_Lang, which is what carries them into the captions.
    Lang_Texts.SetStrings(3106, "Lesen");
    Lang_Texts.SetStrings(3182, "Beschreibung");
    editor->Set_Lang();
    EXPECT_EQ(editor->Sheets[0]->Caption(), "Lesen");
    // This editor's button captions are fixed, whereas the RTU editor takes its copy caption from
    // text 3006. Only the hint comes from the language texts here.
    EXPECT_EQ(editor->Btn_CopyRow->Caption(), "Copy Row");
    EXPECT_EQ(editor->Btn_PasteRow->Caption(), "Paste Row");
    EXPECT_EQ(editor->Btn_CopyRow->Hint(), Lang_Texts[3167]);
    // Only the write grid has a key handler in this editor.
    EXPECT_FALSE(editor->ACG_Modbus_Read()->OnKeyPress);
    EXPECT_TRUE(editor->ACG_Modbus_Write()->OnKeyPress);
    Open([&] {
        QString hint;
        editor->GridHint(editor->ACG_Modbus_Read(), 0, 14, hint); // Mnemonic, shown after the hidden Topic
        EXPECT_EQ(hint, "Beschreibung");
        // Displayed column 13 lies before the hidden Topic, so here displayed and real numbers
        // agree.
        editor->GridHint(editor->ACG_Modbus_Read(), 0, 13, hint);
        EXPECT_EQ(hint, Lang_Texts[3202]);
    });
}

// A value typed, or picked in a list, and left by a click on OK while its
// editor is still open is the value saved.
TYPED_TEST(ModbusMasterEditors, AValueLeftOpenByAClickOnOkIsSaved)
{
    using T = TestFixture;
    // Shifts the RTU columns of the cases: 0 for RTU, 2 for TCP, so Position is column 8 or 10.
    const int address = int(TypeParam::Address().size());
    const struct {
        const char* name;
        bool typed;
        int col;
        QString value;
    } cases[] = {
        {"Position typed", true, 8 + address, "1234"},
        {"Type picked in its list", false, 3 + address, "Input Register"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(this->path);
        this->CreateEditor();  // a window of its own for each case, shown and active as for a person
        auto& e = *this->editor;
        const TModalResult result = this->Open([&] {
            TExColumnGrid* grid = e.ACG_Modbus_Read();
            // A valid starting row whose Position and type both differ from the values the cases
            // enter, so an edit that got lost shows up as the old value.
            T::Fill(grid, 1, T::ReadRow("Holding Register", "0", "1"));
            if (c.typed)
                testsupport::TypeKeepingEditorOpen(grid, c.col, 1, c.value);
            else
                testsupport::TakeNextItemKeepingListOpen(grid, c.col, 1);
            // A mouse click on the button, unlike the plain Click() of the other tests: the cell
            // editor is still open at that moment and its value has to reach the grid before the
            // save.
            testsupport::Click(e.Btn_OK);
        });
        EXPECT_EQ(result, mrOk);
        // Shown again to read back what was saved. Cells starts at column 1, hence col - 1.
        this->Open([&] { EXPECT_EQ(this->Cells(0, 1).value(c.col - 1), c.value); });
    }
}

} // namespace
