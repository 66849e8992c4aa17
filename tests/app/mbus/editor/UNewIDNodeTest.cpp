// The new identifier dialog: its three layouts and its OK check against the
// network the editor shows.

#include "tests/app/mbus/MBusTestHelpers.h"
#include "tests/app/mbus/editor/MBusEditorFixture.h"

#include "grid/cells/columns/ExColumnGrid.h"
#include "platform/ui/panels/Label.h"
#include "platform/ui/panels/Panel.h"
#include "tests/app/tables/common/GridTyping.h"

namespace {

using mbustest::MBusEditor;
using testsupport::Click;

using mbustest::T;

// Fills the groups of the grid: register, second register, time point.
void Groups(TFNewIDNode& dialog, const QList<QStringList>& groups)
{
    TExColumnGrid* grid = dialog.ESG_MR_Var;
    // Row 0 is the heading and each group takes three rows, so two groups need 3 * 2 + 1 = 7 rows.
    // An empty list leaves 2 rows, where the formula would give only the heading.
    grid->SetRowCount(groups.isEmpty() ? 2 : 3 * int(groups.size()) + 1);
    // Group k starts at row 3k + 1, so the second group fills rows 4 to 6. Column 1 takes the
    // values, and column 0 keeps the labels.
    for (int k = 0; k < groups.size(); ++k)
        for (int i = 0; i < 3; ++i)
            grid->SetCells(1, 3 * k + 1 + i, groups[k][i]);
}

// One attempt to close the dialog with OK. The fill step runs on a fresh dialog that already holds
// one acceptable group, so a case changes only what it is about. The messages are compared in full
// and in order, and their number also sets how many answers are prepared.
struct DialogCase {
    const char* name;
    // 1 is a wired node, 2 a variable and 3 a wireless node.
    int formType;
    std::function<void(TFNewIDNode&)> fill;
    QStringList messages;
    bool closes;
};

TEST_F(MBusEditor, TheDialogsOkChecksRangesIdentifiersAndEveryGroup)
{
    WriteNetwork(mbustest::Meter_Network);
    // Limits are tried at their edges: 0xFFFFFFFF is 4294967295 and passes as an address, while
    // one more is refused. In the colliding pair, 50 meets Flow and the second register 60 meets
    // Heat, and both are reported, so a collision does not end the check. A range fault does:
    // after the x, the third group's 60 goes unreported.
    const DialogCase cases[] = {
        {"primary 256", 1, [](TFNewIDNode& d) { d.E_New_Node_ID_Pri->SetText(QStringLiteral("256")); }, {T(2013)},
         false},
        {"secondary 100000000", 1,
         [](TFNewIDNode& d) {
             // The secondary choice has to be made first, as OK checks the identifier of the
             // chosen kind.
             d.RB_ID_Secondary->SetChecked(true);
             d.E_New_Node_ID_Sec->SetText(QStringLiteral("100000000"));
         },
         {T(2014)}, false},
        {"secondary 5 is free", 1,
         [](TFNewIDNode& d) {
             // The network already has a node with primary 5, but primary and secondary
             // identifiers are compared separately, so a secondary 5 is free. The next case shows
             // the same number refused as a primary.
             d.RB_ID_Secondary->SetChecked(true);
             d.E_New_Node_ID_Sec->SetText(QStringLiteral("5"));
         },
         {}, true},
        {"primary 5 is Meter's", 1, [](TFNewIDNode& d) { d.E_New_Node_ID_Pri->SetText(QStringLiteral("5")); },
         {T(1890)}, false},
        {"wireless 0xFFFFFFFF", 3, [](TFNewIDNode& d) { d.E_wMBus_Add->SetText(QStringLiteral("0xFFFFFFFF")); }, {},
         true},
        {"wireless 4294967296", 3, [](TFNewIDNode& d) { d.E_wMBus_Add->SetText(QStringLiteral("4294967296")); },
         {T(2015)}, false},
        {"an empty second register", 2, [](TFNewIDNode& d) { Groups(d, {{"70", "", "0"}}); }, {T(2017)}, false},
        {"a second register of 0", 2, [](TFNewIDNode& d) { Groups(d, {{"70", "0", "0"}}); }, {}, true},
        {"register 0", 2, [](TFNewIDNode& d) { Groups(d, {{"0", "0", "0"}}); }, {T(2016)}, false},
        {"year 59996", 2, [](TFNewIDNode& d) { Groups(d, {{"70", "0", "59996"}}); }, {T(2018)}, false},
        {"year 0 tests no block", 2, [](TFNewIDNode& d) { Groups(d, {{"700", "0", "0"}}); }, {}, true},
        {"two colliding groups", 2, [](TFNewIDNode& d) { Groups(d, {{"50", "0", "0"}, {"70", "60", "0"}}); },
         {T(1805) + "Meter" + T(1806) + "Flow" + T(1807), T(1814) + "Radio" + T(1815) + "Heat" + T(1816)}, false},
        {"a range fault stops the later groups", 2,
         [](TFNewIDNode& d) { Groups(d, {{"50", "0", "0"}, {"70", "x", "0"}, {"60", "0", "0"}}); },
         {T(1805) + "Meter" + T(1806) + "Flow" + T(1807), T(2017)}, false},
        {"a node without variables checks none", 3,
         [](TFNewIDNode& d) {
             d.E_wMBus_Add->SetText(QStringLiteral("1"));
             // This removes the group put in beforehand, as a copied node without variables brings
             // none.
             Groups(d, {});
         },
         {}, true},
    };
    Open([&] {
        for (const DialogCase& c : cases) {
            SCOPED_TRACE(c.name);
            // A new form for each case keeps the texts and choices of the previous one from
            // leaking in. A reference obtained from Dialog() before this point must not be used
            // afterwards, as its form is gone.
            delete FNewIDNode;
            FNewIDNode = platform::CreateForm<TFNewIDNode>();
            Dialog().Form_Type = c.formType;
            // Register 700 is free in this network, so the grid passes unless the case itself puts
            // something else there. This has to come before the fill step, which may overwrite it.
            Groups(Dialog(), {{"700", "0", "0"}});
            c.fill(Dialog());
            // The messages collected so far are taken and dropped here, so the later call returns
            // only those of this case.
            NewMessages();
            // It starts as true so that a handler that did not run counts as a dialog that stayed
            // open.
            bool open = true;
            seams->HandleModal(Dialog(), [&] {
                // The answers must be ready before the click, because the messages appear while OK
                // is being handled.
                Ok(int(c.messages.size()));
                Click(Dialog().Btn_OK);
                // A refused OK leaves the dialog open, and it then has to be cancelled or
                // ShowModal would not return. The state is read before that, as afterwards both
                // outcomes look closed.
                open = Dialog().IsModalShowing();
                if (open)
                    Click(Dialog().Btn_Cancel);
            });
            const TModalResult result = Dialog().ShowModal();
            EXPECT_EQ(NewMessages(), c.messages);
            EXPECT_EQ(!open, c.closes);
            EXPECT_EQ(result, c.closes ? mrOk : mrCancel);
        }
    });
}

TEST_F(MBusEditor, TheDialogLaysOutItsNodePartByWhatIsPasted)
{
    // For a variable the node panel shrinks to 8 pixels, yet the radio buttons still count as
    // visible: isVisible tells whether a widget is hidden, not whether its parent clips it.
    const struct {
        int formType;
        const char* caption;
        int panelHeight;
        bool radios;
        bool wireless;
    } cases[] = {
        {1, "New Node ID", 161, true, false},
        {2, "New Variable", 8, true, false},
        {3, "New Node ID", 132, false, true},
    };
    // The same dialog goes through all three layouts, so each must also set back what the one
    // before it moved or hid.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formType);
        // The type has to be set before ShowModal, since the layout is checked as soon as the
        // dialog is shown.
        Dialog().Form_Type = c.formType;
        seams->HandleModal(Dialog(), [&] {
            EXPECT_EQ(Dialog().Caption(), c.caption);
            EXPECT_EQ(Dialog().Panel1->Height(), c.panelHeight);
            EXPECT_EQ(Dialog().RB_ID_Primary->isVisible(), c.radios);
            EXPECT_EQ(Dialog().E_wMBus_RSSI->isVisible(), c.wireless);
            EXPECT_EQ(Dialog().L_wMBus_Add->isVisible(), c.wireless);
            if (c.wireless) {
                EXPECT_EQ(Dialog().L_wMBus_Add->pos(), QPoint(24, 16));
                EXPECT_EQ(Dialog().E_wMBus_Add->pos(), QPoint(176, 13));
                EXPECT_EQ(Dialog().E_MR_NodeState->Top(), 61);
                EXPECT_EQ(Dialog().E_wMBus_RSSI->Top(), 109);
            } else {
                EXPECT_EQ(Dialog().E_MR_NodeState->Top(), 77);
                EXPECT_EQ(Dialog().E_MR_IdentNum->Top(), 101);
            }
            // The window keeps one size in all three layouts, although the node panel's height
            // differs.
            EXPECT_EQ(Dialog().ClientWidth(), 432);
            EXPECT_EQ(Dialog().ClientHeight(), 536);
            Click(Dialog().Btn_Cancel);
        });
        EXPECT_EQ(Dialog().ShowModal(), mrCancel);
    }
}

TEST_F(MBusEditor, AWirelessNodePastedAfterAVariablePasteShowsNewNodeIdAndTakesTheTypedAddress)
{
    WriteNetwork(mbustest::Meter_Network);
    Open([&] {
        ClickEntry(Entry(1, 0));
        Menu(1); // Copy Variable
        // The paste opens the dialog modally, so the steps to take in it are handed over together
        // with the menu item. This cancelled paste leaves the dialog in its variable layout, which
        // the node paste below must replace.
        Menu(2, [&] { // Paste Variable, cancelled
            seams->HandleModal(Dialog(), [&] {
                EXPECT_EQ(Dialog().Caption(), "New Variable");
                Click(Dialog().Btn_Cancel);
            });
        });
        EXPECT_EQ(E().Nodi_List()[1]->Var_List.size(), 1u);

        // The variable is still the selected entry, so this copies the node that owns it.
        Menu(4); // Copy Node
        Menu(5, [&] { seams->HandleModal(Dialog(), [&] { // Paste Node
            EXPECT_EQ(Dialog().Caption(), "New Node ID");
            EXPECT_EQ(Dialog().Form_Type, 3);
            EXPECT_EQ(Dialog().E_wMBus_Add->Text(), "12345678");
            // One copied variable gives the heading and three rows.
            EXPECT_EQ(Dialog().ESG_MR_Var->RowCount(), 4);
            Type(Dialog().E_wMBus_Add, QStringLiteral("0xABCDEF"));
            // Radio's own node-state and identification registers are taken.
            Type(Dialog().E_MR_NodeState, QStringLiteral("910"));
            Type(Dialog().E_MR_IdentNum, QStringLiteral("911"));
            // Register 61 replaces the copied variable's own, which is still in use by the
            // original. A second register of 0 is accepted as none.
            testsupport::TypeInCell(Dialog().ESG_MR_Var, 1, 1, QStringLiteral("61"));
            testsupport::TypeInCell(Dialog().ESG_MR_Var, 1, 2, QStringLiteral("0"));
            Click(Dialog().Btn_OK);
        }); });
        ASSERT_EQ(E().Nodi_List().size(), 3u);
        const TNodo& pasted = *E().Nodi_List()[2];
        // The address is stored as typed, in hexadecimal, and the tree caption below shows the
        // same text. The keys and the description come over from the copied node unchanged.
        EXPECT_EQ(pasted.wMBus_Add, "0xABCDEF");
        EXPECT_EQ(pasted.MBus_Type, 0);
        EXPECT_EQ(pasted.wMBus_Key[15], "0xFF");
        EXPECT_EQ(pasted.Var_List[0]->PositionData, 61);
        EXPECT_EQ(pasted.Node_State, 910);
        EXPECT_EQ(pasted.Ident_Num, 911);
        EXPECT_EQ(E().NODE_ORIG()->child(2)->text(0), "wM-Bus Node - Address 0xABCDEF - Radio");
    });
}

// The register labels of the grid ("Modbus Register", "Modbus Re Scale", "Time
// Point Register") show whole on one line in both dialogs the editor's pastes
// open, and the grid's columns still fit its width.
TEST_F(MBusEditor, TheRegisterLabelsOfBothPasteDialogsShowWhole)
{
    WriteNetwork(mbustest::Meter_Network);
    const struct {
        const char* name;
        int copyNode;
        int copyVariable; // -1: the node is copied
        int copyMenu;
        int pasteMenu;
    } cases[] = {
        {"New Variable", 0, 0, 1, 2},
        {"New Node ID, wired", 0, -1, 4, 5},
        {"New Node ID, wireless", 1, -1, 4, 5},
    };
    Open([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // The -1 selects the node itself, so one call serves for both kinds of entry.
            ClickEntry(Entry(c.copyNode, c.copyVariable));
            Menu(c.copyMenu);
            Menu(c.pasteMenu, [&] { seams->HandleModal(Dialog(), [&] {
                TExColumnGrid* grid = Dialog().ESG_MR_Var;
                ASSERT_GE(grid->RowCount(), 4);
                const int room = grid->HorizontalCellMargin() + 2 * (grid->GridLineWidth() + 1);
                for (int r = 1; r <= 3; ++r) {
                    // Rows 1 to 3 carry the texts 1902 to 1904.
                    EXPECT_EQ(grid->Cells(0, r), T(1901 + r));
                    EXPECT_LE(grid->GetCellTextSize(0, r, false, false).cx + room, grid->ColWidths(0))
                        << grid->Cells(0, r).toStdString();
                }
                EXPECT_LE(grid->ColWidths(0) + grid->ColWidths(1) + grid->ColWidths(2), grid->ClientWidth());
                // The form type differs in the three cases, so the pictures do not overwrite one
                // another.
                platform::SaveScreenshot(Dialog(), QStringLiteral("paste_dialog_") + QString::number(Dialog().Form_Type));
                Click(Dialog().Btn_Cancel);
            }); });
        }
    });
}

} // namespace

namespace {

// A variable whose time point is on is a "Time Point": on these "By Type"
// nodes only that type owns its block.
QString CopiedVariableXml(const char* desc, int reg, int timePoint, int year)
{
    // Each arg call fills the lowest-numbered marker still left, so the calls follow the numbers
    // and not the order in the text: Type stands third but is %5 and is filled last. A description
    // must not contain such a marker itself.
    return QStringLiteral(R"(<Variabile Enable="1" Desc="%1" Type="%5" Fun_Field="0" Dim="2" PositionData="%2" )"
                          R"(TP_Mod_Regs="%3" TP_Mod_Year="%4" Position="1"/>)")
        .arg(QString::fromLatin1(desc))
        .arg(reg)
        .arg(timePoint)
        .arg(year)
        .arg(timePoint ? 20 : 0);
}

QString CopiedNodeXml(int id, const char* desc, const QString& variables)
{
    // The variables are appended after the markers are filled, so nothing in them can be taken for
    // a marker. The attributes make a wired node known by its primary identifier, which is why a
    // paste of it asks for a new primary.
    return QStringLiteral(R"(<Nodo Node_Enable="1" ID_Primary="%1" Descrizione="%2" Node_ID_Type="0" MBus_Type="1">)")
               .arg(id)
               .arg(QString::fromLatin1(desc)) +
           variables + QStringLiteral("</Nodo>");
}

// A paste: the copied node (or its first variable, pasted into the second
// node), the groups typed in the dialog, what the user is told, and the
// register that must be in the saved network afterwards (or must not).
struct TimePointPasteCase {
    const char* name;
    QString copiedVariables;
    bool node;
    QList<QStringList> groups;
    QStringList messages;
    // This is searched for as plain text in the saved file. The closing quote belongs to it, so
    // that register 3 is not found in 300.
    QString pastedRegister;
    bool pasted;
};

} // namespace

// A variable made on the page keeps year 1 with its time point off: it owns
// no time-point registers, so pasting it (alone or in its node) reserves no
// block and its register may sit anywhere from 1 to 1536. A variable whose
// time point is on needs a year register of 1 to 59995 outside its own
// block, as the variable page asks.
TEST_F(MBusEditor, APasteReservesTimePointRegistersOnlyForVariablesWhoseTimePointIsOn)
{
    // Both variables keep year 1. If blocks were reserved for them, each would claim registers 1
    // to 6 and they would collide, so the first case passes only when none is reserved. The second
    // case puts a register at 3, inside that same range.
    const QString plain = CopiedVariableXml("X", 10, 0, 1) + CopiedVariableXml("Y", 20, 0, 1);
    // With the time point on, year 200 owns registers 200 to 205. Pasted with year 298 the block
    // would be 298 to 303, which contains the variable's own register 300, while 400 to 405 is
    // free.
    const QString timePoint = CopiedVariableXml("X", 10, 1, 200);
    const TimePointPasteCase cases[] = {
        {"a node of two plain variables keeping year 1", plain, true, {{"110", "0", "1"}, {"120", "0", "1"}}, {},
         QStringLiteral(R"(PositionData="120")"), true},
        {"a plain variable at register 3 keeping year 1", plain, false, {{"3", "0", "1"}}, {},
         QStringLiteral(R"(PositionData="3")"), true},
        {"a time-point variable with year 0", timePoint, false, {{"300", "0", "0"}}, {T(1841)},
         QStringLiteral(R"(PositionData="300")"), false},
        {"a time-point variable in its own block", timePoint, false, {{"300", "0", "298"}}, {T(1842)},
         QStringLiteral(R"(PositionData="300")"), false},
        {"a node with a time-point variable of year 0", timePoint, true, {{"300", "0", "0"}}, {T(1841)},
         QStringLiteral(R"(PositionData="300")"), false},
        {"a time-point variable with a free block", timePoint, false, {{"300", "0", "400"}}, {},
         QStringLiteral(R"(PositionData="300")"), true},
    };
    for (const TimePointPasteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is written anew for each case, because the previous case saved its result over
        // it. Boiler is the target for a single variable, and its own register 100 stays clear of
        // the registers pasted.
        WriteNetwork((QStringLiteral("<M-Bus_Network>") + CopiedNodeXml(5, "Pump", c.copiedVariables) +
                      CopiedNodeXml(6, "Boiler", CopiedVariableXml("Z", 100, 0, 1)) +
                      QStringLiteral("</M-Bus_Network><!--SW_VERSION = 1.002-->"))
                         .toUtf8());
        QStringList messages;
        Open([&] {
            NewMessages();
            ClickEntry(c.node ? Entry(0) : Entry(0, 0));
            Menu(c.node ? 4 : 1); // Copy
            // A variable goes into the selected node, so the selection moves to the second node
            // between copy and paste.
            if (!c.node)
                ClickEntry(Entry(1));
            Menu(c.node ? 5 : 2, [&] {
                seams->HandleModal(Dialog(), [&] {
                    // The identifiers 5 and 6 are in use, so a pasted node needs another one, or
                    // its refusal would hide the result of the register checks.
                    Dialog().E_New_Node_ID_Pri->SetText(QStringLiteral("9"));
                    // Only the cells are set here, not the row count: the dialog must have made
                    // three rows for each copied variable by itself.
                    for (int k = 0; k < c.groups.size(); ++k)
                        for (int i = 0; i < 3; ++i)
                            Dialog().ESG_MR_Var->SetCells(1, 3 * k + 1 + i, c.groups[k][i]);
                    Ok(int(c.messages.size()));
                    Click(Dialog().Btn_OK);
                    // After a refusal the dialog is still open and has to be cancelled, which
                    // leaves the network without the paste.
                    if (Dialog().IsModalShowing())
                        Click(Dialog().Btn_Cancel);
                });
            });
            // The messages are taken before the editor's OK, so that only those of the paste are
            // compared.
            messages = NewMessages();
            // The network is saved after a refused paste too, so the file then proves that nothing
            // of it got in.
            Click(E().Btn_OK);
        });
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(QString::fromUtf8(ReadNetwork()).contains(c.pastedRegister), c.pasted);
    }
}
