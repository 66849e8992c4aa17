// The M-Bus network editor's window: the tree mirroring the network, the
// node and variable pages filled from and into the records by keys and
// clicks, and the page layouts that follow the choices.

#include "tests/app/mbus/editor/MBusEditorFixture.h"

#include "grid/foundation/pagecontrol/ExPageControl.h"
#include "platform/ui/panels/GroupBox.h"
#include "platform/ui/panels/Label.h"
#include "platform/ui/panels/Panel.h"
#include "tests/app/mbus/network/MBusNetworkSample.h"

#include <QtWidgets/QAbstractItemView>

namespace {

using mbustest::MBusEditor;
using testsupport::Click;

// The two pages wear the editor's look: tabs on the left in the .NET style,
// the active one sky blue on the window's light colour.
TEST_F(MBusEditor, ThePagesHaveTheirTabLookAndTheActiveTabIsSkyBlue)
{
    TExPageControl* pages = E().ExPageControl1;
    EXPECT_EQ(pages->TabPosition(), tpLeft);
    EXPECT_EQ(pages->TabStyle(), ExPageControl::tsDotNet);
    EXPECT_TRUE(pages->MultiLine());
    EXPECT_EQ(pages->ActiveColor(), clSkyBlue);
    EXPECT_EQ(pages->DefaultTabColor(), RGB(248, 247, 237));
    EXPECT_EQ(pages->TabBackGroundColor(), RGB(248, 247, 237));
    EXPECT_EQ(pages->TabMargin().TopMargin(), 10);
    EXPECT_EQ(pages->TabMargin().RightMargin(), 20);
    EXPECT_EQ(pages->TabMargin().LeftMargin(), 0);
    EXPECT_EQ(pages->TabOverlap(), 0);
    EXPECT_EQ(pages->LowerActive(), 0);
    EXPECT_EQ(pages->Font().Height(), -13);
    EXPECT_EQ(pages->ActiveFont().Height(), -13);

    Open([&] {
        const QImage shown = pages->grab().toImage();
        // Counts the pixels of one colour inside a page's tab and returns that count with the
        // tab's whole area, so callers can judge by share. Right and Bottom are exclusive, which
        // makes Width times Height match the pixels visited. The mask drops the top byte, leaving
        // only the three colour bytes to compare. The tab's rectangle is used directly as picture
        // coordinates, which holds while the grabbed picture has one pixel per widget unit.
        auto tabPixels = [&](int page, TColor colour) {
            const TRect tab = pages->PageTabRect(page);
            int count = 0;
            for (int y = tab.Top; y < tab.Bottom; ++y)
                for (int x = tab.Left; x < tab.Right; ++x)
                    count += (FromQColor(shown.pixelColor(x, y)) & 0xFFFFFF) == colour;
            return std::pair(count, tab.Width() * tab.Height());
        };
        // Shares are tested, not exact counts, because the caption and edges also take pixels
        // within the tab: in a tab of 2000 pixels, more than 1000 must be sky blue.
        const auto [activeBlue, activeArea] = tabPixels(pages->ActivePageIndex(), clSkyBlue);
        EXPECT_GT(activeBlue, activeArea / 2) << "the active tab is filled sky blue";
        // With exactly two pages, 1 minus the active index gives the other one: 0 gives 1 and 1
        // gives 0. A third page would break this.
        const int other = 1 - pages->ActivePageIndex();
        const auto [otherBlue, otherArea] = tabPixels(other, clSkyBlue);
        EXPECT_LT(otherBlue, otherArea / 10);
        EXPECT_GT(tabPixels(other, RGB(248, 247, 237)).first, otherArea / 2) << "the other tab is light";
    });
}

TEST_F(MBusEditor, WithoutAFileTheTreeHoldsOnlyTheRootAndTheButtonsAdd)
{
    Open([&] {
        EXPECT_EQ(E().ClientWidth(), 834);
        EXPECT_EQ(E().ClientHeight(), 700);
        EXPECT_EQ(E().Caption(), "M-Bus Network");
        ASSERT_EQ(E().TW->topLevelItemCount(), 1);
        EXPECT_EQ(E().NODE_ORIG()->text(0), "M-Bus Network");
        EXPECT_EQ(E().NODE_ORIG()->childCount(), 0);
        EXPECT_EQ(E().btn_Add_Node->Caption(), "ADD NODE");
        EXPECT_EQ(E().btn_Add_Var->Caption(), "ADD VARIABLE");
        EXPECT_EQ(E().CB_MBus_Type->Text(), "M-Bus on wires");
        // An index of -1 means that no node is selected, so the node button adds a record and does
        // not change one.
        EXPECT_EQ(E().IND_NODO(), -1);
        EXPECT_EQ(E().Btn_ImportNet->Width(), 141);
    });
}

TEST_F(MBusEditor, TheSampleNetworkShownAndSavedWithOkGivesTheSameBytesAndEmptyLists)
{
    // The file has to be in place before the editor opens, as the tree is filled from it on
    // opening.
    WriteNetwork(mbustest::FullNetwork);
    const TModalResult result = Open([&] {
        // The number after ID follows the node's Node_ID_Type: the first node has primary 12 and
        // secondary 87654321, and type 1 shows the secondary. The second node has MBus_Type 0 and
        // shows its wireless address. The escaped characters of the file appear here as plain
        // ones.
        EXPECT_EQ(Captions(E().NODE_ORIG()), QStringList({"ID 87654321 - Pump & <hall> \"A\" 20°C",
                                                          "wM-Bus Node - Address 12345678 - Meter"}));
        EXPECT_EQ(Captions(Entry(0)), QStringList({"VAR - Flow & <x> \"q\" °C", "VAR - Second"}));
        // Selecting a variable fills the pages from the records before OK saves. Merely showing
        // values such as $FF or -104 must not rewrite them in another form, or the byte comparison
        // below fails.
        ClickEntry(Entry(0, 0));
        Click(E().Btn_OK);
    });
    EXPECT_EQ(result, mrOk);
    // The comparison covers the whole file: attribute order, escaping, the spelling of numbers and
    // the version comment at the end.
    EXPECT_EQ(ReadNetwork().toStdString(), std::string(mbustest::FullNetwork));
    // The editor object outlives its window, so its node list can still be examined after closing,
    // when it must be empty.
    EXPECT_TRUE(E().Nodi_List().empty());
    EXPECT_TRUE(seams->Messages().isEmpty());
}

// A file the editor could not read opens as an empty network with the
// reason; OK replaces it only when the user agrees, as the table editors do.
TEST_F(MBusEditor, AFileThatCouldNotBeReadIsReplacedOnlyWhenTheUserAgrees)
{
    // The text stops in the middle of a tag, so it cannot be parsed. The two escaped bytes are one
    // UTF-8 letter, which shows that refusing to replace the file leaves even its non-ASCII bytes
    // alone.
    const QByteArray broken = "<M-Bus_Network><Nodo Descrizione=\"W\xC3\xA4rme\"";
    WriteNetwork(broken);
    // ShowModal does not return until the window closes, so the steps to take inside it are
    // registered first and run later, during the call.
    seams->HandleModal(E(), [&] {
        EXPECT_EQ(E().NODE_ORIG()->childCount(), 0);
        // This answer is for the question that OK raises. It is given only here, inside the
        // handler, after the message shown on opening has used up the mrOk set before ShowModal.
        seams->AnswerMessage(mrNo);
        Click(E().Btn_OK);
        EXPECT_TRUE(E().IsModalShowing()) << "the user did not agree: the editor stays open";
        Click(E().Btn_Cancel);
    });
    seams->AnswerMessage(mrOk); // the reason the file could not be read
    EXPECT_EQ(E().ShowModal(), mrCancel);
    EXPECT_EQ(ReadNetwork(), broken);
    const QStringList shown = seams->Messages();
    // Two messages are expected in this order: the reason on opening, then the question on OK.
    // Cancel adds none, since nothing was edited.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].contains(File_M_Bus)) << shown[0].toStdString();
    EXPECT_EQ(shown[1], Lang_Format(1109, {File_M_Bus}));

    // The refused OK left the broken file on disk, so this second opening reports the reason again
    // and needs its own mrOk. Only the answer to the question differs.
    seams->HandleModal(E(), [&] {
        seams->AnswerMessage(mrYes);
        Click(E().Btn_OK);
    });
    seams->AnswerMessage(mrOk);
    EXPECT_EQ(E().ShowModal(), mrOk);
    // Once the user agrees, the empty network is written as a self-closing root followed by the
    // version comment, and nothing of the broken text remains.
    EXPECT_EQ(ReadNetwork(), "<M-Bus_Network/><!--SW_VERSION = 1.002-->");
}

TEST_F(MBusEditor, ANodeTypedAndAddedComesLastAndIsRenamedInPlace)
{
    Open([&] {
        Type(E().E_New_Node_Desc, QStringLiteral("Boiler"));
        Type(E().E_New_Node_ID_Pri, QStringLiteral("3"));
        Click(E().btn_Add_Node);
        Type(E().E_New_Node_Desc, QStringLiteral("Pump"));
        Type(E().E_New_Node_ID_Pri, QStringLiteral("5"));
        Click(E().btn_Add_Node);
        EXPECT_EQ(Captions(E().NODE_ORIG()), QStringList({"ID 3 - Boiler", "ID 5 - Pump"}));
        ASSERT_EQ(E().Nodi_List().size(), 2u);
        const TNodo& pump = *E().Nodi_List()[1];
        EXPECT_EQ(pump.Node_Pri, 5);
        EXPECT_EQ(pump.Description, "Pump");
        // The type was not chosen here: 1 comes from the list's initial entry, M-Bus on wires.
        EXPECT_EQ(pump.MBus_Type, 1);
        EXPECT_EQ(pump.Enable_RSSI, 0);

        // Selecting the entry switches the node button from adding to modifying. The click further
        // down therefore changes record 1 in place, and the list keeps its two nodes.
        ClickEntry(Entry(1));
        EXPECT_EQ(E().IND_NODO(), 1);
        EXPECT_EQ(E().ExPageControl1->ActivePage(), E().ExTabSheet1);
        EXPECT_EQ(E().btn_Add_Node->Caption(), "MODIFY NODE");
        EXPECT_EQ(E().E_New_Node_ID_Pri->Text(), "5");
        Type(E().E_New_Node_Desc, QStringLiteral("Main Pump"));
        Click(E().btn_Add_Node);
        EXPECT_EQ(Captions(E().NODE_ORIG()), QStringList({"ID 3 - Boiler", "ID 5 - Main Pump"}));
        EXPECT_EQ(E().Nodi_List().size(), 2u);
        EXPECT_EQ(E().Nodi_List()[1]->Description, "Main Pump");
        EXPECT_TRUE(E().Is_Change());
    });
    // The additions left the change flag set, so closing without saving raises this question. The
    // check stands after Open because the message appears while the window closes.
    EXPECT_TRUE(seams->Messages().contains(Lang_Texts[1896])) << "Cancel asks before the changes are lost";
    // The loop checks the default button wherever the question was shown. It would pass without
    // checking anything had the question not appeared, which is why the expectation above comes
    // first.
    for (const auto& shown : seams->Shown()) {
        if (shown.text == Lang_Texts[1896]) {
            EXPECT_EQ(shown.defaultButton, mbNo) << "Enter keeps the changes";
        }
    }
}

TEST_F(MBusEditor, AVariableWithTheHighestStorageNumberIsAddedAndShownBack)
{
    Open([&] {
        Type(E().E_New_Node_Desc, QStringLiteral("Pump"));
        Click(E().btn_Add_Node);
        // The node has to be selected before the variable is added, since the new variable goes
        // into the selected node's list.
        ClickEntry(Entry(0));
        ShowPage(E().ExTabSheet2);
        Type(E().E_New_Var_Desc, QStringLiteral("Flow"));
        Type(E().E_Var_MR, QStringLiteral("10"));
        // This is the largest unsigned 32-bit value, 2 to the power 32 minus 1. A conversion
        // through a signed 32-bit integer anywhere between field, record and field would lose it.
        Type(E().E_Sto_Num, QStringLiteral("4294967295"));
        Click(E().btn_Add_Var);
        EXPECT_EQ(Captions(Entry(0)), QStringList({"VAR - Flow"}));
        ASSERT_EQ(E().Nodi_List()[0]->Var_List.size(), 1u);
        const TVariabile& flow = *E().Nodi_List()[0]->Var_List[0];
        EXPECT_EQ(flow.Storage_Number, 4294967295u);
        EXPECT_EQ(flow.PositionData, 10);
        EXPECT_TRUE(flow.Enable);

        // Going back to the node first resets the variable fields, so the number seen after the
        // next click must come from the record and cannot be left over from typing.
        ClickEntry(Entry(0));
        EXPECT_EQ(E().E_Sto_Num->Text(), "0") << "a node selected shows a new variable";
        ClickEntry(Entry(0, 0));
        EXPECT_EQ(E().ExPageControl1->ActivePage(), E().ExTabSheet2);
        EXPECT_EQ(E().btn_Add_Var->Caption(), "MODIFY VARIABLE");
        EXPECT_EQ(E().btn_Add_Node->Caption(), "ADD NODE");
        EXPECT_EQ(E().E_Sto_Num->Text(), "4294967295");
        EXPECT_EQ(E().IND_VAR(), 0);
    });
    EXPECT_TRUE(seams->Messages().contains(Lang_Texts[1896]));
}

TEST_F(MBusEditor, AVariableOfAWirelessNodeShowsTheNodesSixteenKeyBytes)
{
    WriteNetwork(mbustest::Meter_Network);
    Open([&] {
        // Only a variable is clicked, yet the node page must be filled as well, from the node that
        // owns it.
        ClickEntry(Entry(1, 0));
        // The keys are compared as text because they keep the form in which they were entered: the
        // last one stays 0xFF and does not become 255.
        QStringList keys;
        for (TEdit* key : E().E_wMBus_K)
            keys << key->Text();
        EXPECT_EQ(keys, QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14",
                                     "15", "0xFF"}));
        EXPECT_EQ(E().CB_MBus_Type->Text(), "wM-Bus");
        EXPECT_TRUE(E().P_wMBus_Node->Visible());
        EXPECT_TRUE(E().CB_wMBus_EnKey->Checked());
        EXPECT_EQ(E().E_wMBus_NodeState->Text(), "900");
        EXPECT_EQ(E().E_New_Var_Desc->Text(), "Heat");
    });
}

TEST_F(MBusEditor, TheMBusTypePlacesTheWirelessPanelAndTheNodeButton)
{
    Open([&] {
        // Index 0 is the wireless type and index 1 the wired one, the same numbers that the
        // records hold in MBus_Type.
        Choose(E().CB_MBus_Type, 0);
        EXPECT_TRUE(E().P_wMBus_Node->isVisible());
        EXPECT_EQ(E().P_wMBus_Node->pos(), QPoint(0, 77));
        EXPECT_EQ(E().btn_Add_Node->Top(), 537);
        EXPECT_FALSE(E().RB_ID_Primary->isVisible());
        EXPECT_FALSE(E().E_Access_Number->isVisible());
        EXPECT_TRUE(E().E_Manu_Spec_Data->isVisible());
        // A top edge greater than the panel's last pixel row means that the field starts at or
        // below the panel's end, so the two do not overlap.
        EXPECT_GT(E().E_Manu_Spec_Data->Top(), E().P_wMBus_Node->Top() + E().P_wMBus_Node->Height() - 1);
        // Switching back must undo the whole wireless layout: the button returns from 537 to 415,
        // and the wired fields reappear.
        Choose(E().CB_MBus_Type, 1);
        EXPECT_FALSE(E().P_wMBus_Node->isVisible());
        EXPECT_EQ(E().btn_Add_Node->Top(), 415);
        EXPECT_TRUE(E().RB_ID_Primary->isVisible());
        EXPECT_TRUE(E().E_Access_Number->isVisible());
        platform::SaveScreenshot(E(), QStringLiteral("mbus_node_page_wired"));
        Choose(E().CB_MBus_Type, 0);
        platform::SaveScreenshot(E(), QStringLiteral("mbus_node_page_wireless"));
    });
}

// The "Cut after" list holds 250 frame counts; clicked open, it drops a list of
// a drop-down's usual height below the box, not one as high as the screen.
TEST_F(MBusEditor, TheCutAfterListDropsAUsualHeight)
{
    Open([&] {
        Choose(E().CB_MBus_Type, 1);
        TComboBox* box = E().CB_Cut_After;
        ASSERT_EQ(box->Items().Count(), 250);
        testsupport::ClickAsPerson(box);
        const QRect dropped = box->DroppedRect();
        ASSERT_TRUE(dropped.isValid()) << "the click opens the list";
        platform::SaveScreenshot(*box->view()->window(), QStringLiteral("mbus_cut_after_list"));
        // Both sides are screen coordinates. The list may overlap the lower border of the box by
        // one pixel, but must not cover the box.
        EXPECT_GE(dropped.top(), box->mapToGlobal(QPoint(0, box->height())).y() - 1);
        // The integer division counts whole rows and ignores a remainder smaller than a row: with
        // rows 16 high, a view of 128 to 143 pixels gives 8.
        EXPECT_EQ(box->view()->viewport()->height() / box->view()->sizeHintForRow(0), box->DropDownCount());
        EXPECT_EQ(box->DropDownCount(), 8);
        box->hidePopup();
    });
}

TEST_F(MBusEditor, VariableLengthEnablesLengthAndClearsAndDisablesConvertInFloat)
{
    Open([&] {
        ShowPage(E().ExTabSheet2);
        // The box is ticked first so that finding it clear afterwards proves that choosing the
        // variable length cleared it.
        Tick(E().CB_Float, true);
        Choose(E().CB_Var_Dim, 7);
        EXPECT_TRUE(E().E_Length->isEnabled());
        EXPECT_FALSE(E().CB_Float->Checked());
        EXPECT_FALSE(E().CB_Float->isEnabled());
        Choose(E().CB_Var_Dim, 2);
        EXPECT_FALSE(E().E_Length->isEnabled());
        EXPECT_TRUE(E().CB_Float->isEnabled());
    });
}

TEST_F(MBusEditor, TheYearRegisterShowsTheFiveFollowingRegisters)
{
    Open([&] {
        ShowPage(E().ExTabSheet2);
        const auto shown = [&] {
            return QStringList({E().ST_TP_Month->Caption(), E().ST_TP_Day->Caption(), E().ST_TP_Hour->Caption(),
                                E().ST_TP_Min->Caption(), E().ST_TP_Sec->Caption()});
        };
        // The typed year register is followed by the month, day, hour, minute and second
        // registers, so 10 gives 11 to 15. A leading x marks hexadecimal: x10 is 16 and gives 17
        // to 21. Empty or negative input shows zeros, not numbers counted on from 0 or -3.
        const struct {
            const char* typed;
            QStringList fields;
        } cases[] = {
            {"10", {"11", "12", "13", "14", "15"}},
            {"x10", {"17", "18", "19", "20", "21"}},
            {"", {"0", "0", "0", "0", "0"}},
            {"-3", {"0", "0", "0", "0", "0"}},
        };
        for (const auto& c : cases) {
            Type(E().E_TP_Year, QString::fromLatin1(c.typed));
            EXPECT_EQ(shown(), c.fields) << c.typed;
        }
    });
}

TEST_F(MBusEditor, TimePointAndVifTextFollowTheTypeOfDataAndTheNodesVariableList)
{
    WriteNetwork(mbustest::Meter_Network);
    Open([&] {
        ClickEntry(Entry(0));
        ShowPage(E().ExTabSheet2);
        // Entry 21 opens the VIF text and closes the time point group, and entry 20 does the
        // reverse. Trying both in turn shows that each choice also withdraws what the other
        // enabled.
        Choose(E().CB_Var_ToD, 21);
        EXPECT_TRUE(E().E_VIF_ASCII->isEnabled());
        EXPECT_FALSE(E().GroupBox4->isEnabled());
        Choose(E().CB_Var_ToD, 20);
        EXPECT_FALSE(E().E_VIF_ASCII->isEnabled());
        EXPECT_TRUE(E().GroupBox4->isEnabled());
        platform::SaveScreenshot(E(), QStringLiteral("mbus_variable_page"));
    });
}

TEST_F(MBusEditor, ByPositionShowsPositionVarInPlaceOfTheTypeFields)
{
    // Var_List_Type 1 makes this a node read by position. The VIFE of 255 stands for no selection,
    // and Position 7 is the value that must reach the field.
    WriteNetwork(R"(<M-Bus_Network><Nodo Descrizione="Meter" Var_List_Type="1">)"
                 R"(<Variabile Desc="Flow" Type="0" Fun_Field="0" Dim="2" VIFE="255" Position="7"/></Nodo>)"
                 R"(</M-Bus_Network>)");
    Open([&] {
        ClickEntry(Entry(0, 0));
        EXPECT_EQ(E().CB_VIFE->Text(), "Not Selected");
        EXPECT_EQ(E().E_Position->Text(), "7");
        // The list's type is spelled out so that combo boxes and edits can be walked through one
        // common QWidget pointer.
        for (QWidget* typeField : std::initializer_list<QWidget*>{E().CB_Var_ToD, E().E_VIF_ASCII, E().CB_Var_FF,
                                                                 E().CB_Var_Unit, E().E_Sto_Num, E().E_Tariff,
                                                                 E().CB_VIFE})
            EXPECT_FALSE(typeField->isVisible());
        EXPECT_TRUE(E().E_Position->isVisible());
        EXPECT_TRUE(E().GroupBox4->isEnabled());
        // The button's lower edge must stay inside the page, so that it can still be reached in
        // this layout.
        EXPECT_LT(E().btn_Add_Var->Top() + E().btn_Add_Var->Height(), E().ExTabSheet2->height());
    });
}

TEST_F(MBusEditor, LongListsDropWiderThanTheirBoxesAndRightAligned)
{
    // The widths are checked without opening the editor, so they must already be set once the form
    // exists.
    for (TComboBox* list : {E().CB_Var_ToD, E().CB_VIFE}) {
        EXPECT_GT(list->DropDownWidth(), list->Width());
        EXPECT_TRUE(list->DropDownRightAligned());
    }
    EXPECT_GT(E().CB_VIFE->DropDownWidth(), E().CB_Var_ToD->DropDownWidth());
    EXPECT_EQ(E().CB_Var_FF->DropDownWidth(), E().CB_Var_FF->Width());
}

TEST_F(MBusEditor, ALanguageGivingAddAndModifyOneWordingStillModifies)
{
    WriteNetwork(mbustest::Meter_Network);
    // The texts must be replaced before Set_Lang, which puts them on the controls. With both
    // wordings equal, the caption no longer tells adding from modifying, so the editor has to
    // decide by its selection.
    Lang_Texts.SetStrings(1723, QStringLiteral("SAVE NODE"));
    Lang_Texts.SetStrings(1724, QStringLiteral("SAVE NODE"));
    E().Set_Lang();
    Open([&] {
        ClickEntry(Entry(0));
        Type(E().E_New_Node_Desc, QStringLiteral("Meter 2"));
        Click(E().btn_Add_Node);
        // The network starts with two nodes. A count of 3 would mean that the click had added a
        // node instead of changing the selected one.
        EXPECT_EQ(E().Nodi_List().size(), 2u);
        EXPECT_EQ(E().Nodi_List()[0]->Description, "Meter 2");
        EXPECT_EQ(Entry(0)->text(0), "ID 5 - Meter 2");
    });
}

} // namespace
