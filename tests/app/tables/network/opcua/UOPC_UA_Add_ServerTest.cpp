// The server dialog: its layouts by authorization, the policy tied to the
// mode, and what it refuses.

#include "tests/app/tables/network/opcua/OpcUaFixture.h"

#include "app/shell/buttons/LbButton.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/RichEdit.h"

namespace {

// Tests the server dialog on its own and, in the last test, from inside the client editor. Show
// sets the form type, runs the test's work while the dialog is open and cancels if the work left
// it open, so a refused OK shows up as mrCancel. Pick changes a combo box and calls its change
// handler, which is how the tests reach the layout and the link between mode and policy.
class OpcUaServerDialog : public opcuatest::OpcUaWindows {
protected:
    TFOPC_UA_Add_Server& D() { return *FOPC_UA_Add_Server; }
    // Shows the dialog; `work` runs while it is open.
    TModalResult Show(int formType, const std::function<void()>& work)
    {
        // The form type has to be set before ShowModal. Type 1 opens the dialog for adding and
        // type 2 for modifying, as the captions checked below show.
        D().FormType = formType;
        seams->HandleModal(D(), [&] {
            work();
            if (D().IsModalShowing())
                D().Btn_Cancel->Click();
        });
        return D().ShowModal();
    }
    // Picks an item as the user does: the change event follows.
    static void Pick(TComboBox* combo, int index)
    {
        // The tests depend on what the change handler does, so it is called here explicitly after
        // the index is set. A combo without a handler is only moved.
        combo->setCurrentIndex(index);
        if (combo->OnChange)
            combo->OnChange(combo);
    }
};

TEST_F(OpcUaServerDialog, AddModeStartsAnonymousWithoutSecurity)
{
    // Text put in before the showing must be gone once the dialog opens in add mode.
    D().E_Server_Add->SetText("left over");
    Show(1, [&] {
        EXPECT_EQ(D().Caption(), Lang_Texts[5600]);
        EXPECT_TRUE(D().CB_OPC_UA_Server_Enable->Checked());
        EXPECT_EQ(D().E_Server_Add->Text(), "");
        EXPECT_EQ(D().CB_Auth->ItemIndex(), 0);
        EXPECT_EQ(D().CB_Sec_Type->ItemIndex(), 0);
        EXPECT_EQ(D().CB_Sec_Policy->ItemIndex(), 0);
        EXPECT_FALSE(D().CB_Sec_Policy->Enabled());
        EXPECT_EQ(D().ClientHeight(), 308);
    });
}

TEST_F(OpcUaServerDialog, LayoutsByAuthorization)
{
    // Type, policy and mnemonic move down together, 32 apart: for authorization 1 they stand at
    // 232, 264 and 296. The row for 0 comes last, so it proves that the taller layouts shrink back
    // and hide their fields again.
    const struct {
        int auth;
        int height;
        bool user, certificate;
        int secType, mnemonic;
    } cases[] = {{1, 372, true, false, 232, 296}, {2, 508, false, true, 368, 432}, {0, 308, false, false, 168, 232}};
    Show(1, [&] {
        for (const auto& c : cases) {
            Pick(D().CB_Auth, c.auth);
            EXPECT_EQ(D().ClientHeight(), c.height) << c.auth;
            EXPECT_EQ(D().E_User->Visible(), c.user) << c.auth;
            EXPECT_EQ(D().E_Pass->Visible(), c.user) << c.auth;
            EXPECT_EQ(D().RE_Certificate->Visible(), c.certificate) << c.auth;
            EXPECT_EQ(D().RE_Priv_Key->Visible(), c.certificate) << c.auth;
            EXPECT_EQ(D().CB_Sec_Type->Top(), c.secType) << c.auth;
            EXPECT_EQ(D().CB_Sec_Policy->Top(), c.secType + 32) << c.auth;
            EXPECT_EQ(D().E_Mnemonic->Top(), c.mnemonic) << c.auth;
            platform::SaveScreenshot(D(), QStringLiteral("opcua_server_dialog_%1").arg(c.auth));
        }
    });
}

TEST_F(OpcUaServerDialog, ThePolicyFollowsTheMode)
{
    Show(1, [&] {
        Pick(D().CB_Sec_Policy, 3);
        Pick(D().CB_Sec_Type, 1);
        EXPECT_TRUE(D().CB_Sec_Policy->Enabled());
        Pick(D().CB_Sec_Policy, 4);
        // Going from one secured mode to another keeps the chosen policy 4. Only the return to
        // mode 0 resets it to 0 and disables the box.
        Pick(D().CB_Sec_Type, 2);
        EXPECT_EQ(D().CB_Sec_Policy->ItemIndex(), 4);
        Pick(D().CB_Sec_Type, 0);
        EXPECT_EQ(D().CB_Sec_Policy->ItemIndex(), 0);
        EXPECT_FALSE(D().CB_Sec_Policy->Enabled());
    });
    // modify mode of a server without security shows the policy "None", whatever was put in
    D().CB_Sec_Type->SetItemIndex(0);
    D().CB_Sec_Policy->SetItemIndex(5);
    Show(2, [&] {
        EXPECT_EQ(D().Caption(), Lang_Texts[5602]);
        EXPECT_EQ(D().CB_Sec_Policy->ItemIndex(), 0);
    });
}

TEST_F(OpcUaServerDialog, RefusesWhatTheAuthorizationNeeds)
{
    // Blank counts as empty: spaces and a tab for the address, spaces for user and password, line
    // breaks for certificate and key. Each refused row leaves one needed field blank, so the text
    // number tells which check answered.
    const struct {
        int auth;
        const char *address, *user, *password, *certificate, *key;
        int text; // 0: accepted
    } cases[] = {
        {0, " \t", "", "", "", "", 5628},
        {0, "opc.tcp://h", "", "", "", "", 0},
        {1, "opc.tcp://h", " ", "p", "", "", 5629},
        {1, "opc.tcp://h", "u", "  ", "", "", 5630},
        {1, "opc.tcp://h", "u", "p", "", "", 0},
        {2, "opc.tcp://h", "", "", " \n\r\n ", "k", 5631},
        {2, "opc.tcp://h", "", "", "cert", "\n", 5632},
        {2, "opc.tcp://h", "", "", "cert", "key", 0},
    };
    for (const auto& c : cases) {
        const TModalResult result = Show(1, [&] {
            // An answer is queued only for rows that expect a message box, and before OK is
            // pressed, since the box opens during that click.
            if (c.text)
                seams->AnswerMessage(mrOk);
            Pick(D().CB_Auth, c.auth);
            D().E_Server_Add->SetText(c.address);
            D().E_User->SetText(c.user);
            D().E_Pass->SetText(c.password);
            D().RE_Certificate->SetText(c.certificate);
            D().RE_Priv_Key->SetText(c.key);
            D().Btn_OK->Click();
            // A refusal keeps the dialog open so the user can correct the entry. Show then presses
            // Cancel, which is why the result below is mrCancel for those rows.
            EXPECT_EQ(D().IsModalShowing(), c.text != 0) << c.auth << c.address;
        });
        EXPECT_EQ(result, c.text ? mrCancel : mrOk);
        if (c.text) {
            EXPECT_EQ(seams->Messages().last(), Lang_Texts[c.text]);
        }
    }
}

TEST_F(OpcUaServerDialog, HiddenCertificateTextsAreKeptAndTakenOver)
{
    Open([&] {
        // The dialog is opened by the editor's Add_Server while the editor itself is showing, so
        // this handler is queued inside the editor's own.
        seams->HandleModal(D(), [&] {
            D().E_Server_Add->SetText("opc.tcp://h");
            Pick(D().CB_Auth, 2);
            D().RE_Certificate->SetText("CERT");
            D().RE_Priv_Key->SetText("KEY");
            Pick(D().CB_Auth, 0);
            EXPECT_FALSE(D().RE_Certificate->Visible());
            D().Btn_OK->Click();
        });
        FOPC_UA_Client_Access->Add_Server();
        const TOPC_UA_Server& s = *FOPC_UA_Client_Access->OPC_UA_Server_List.at(0);
        // The authorization picked last decides the stored name, yet the certificate and key typed
        // earlier are stored too, though their fields were hidden when OK was pressed.
        EXPECT_EQ(s.Authorization, "Anonymous");
        EXPECT_EQ(s.Certificate, "CERT");
        EXPECT_EQ(s.PrivateKey, "KEY");
        EXPECT_EQ(s.SecurityPolicy, "None");
    });
}

} // namespace
