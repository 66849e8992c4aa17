/*
 * Checks how the parameter form and its XML file exchange values: the defaults without a file, the
 * exact layout OK writes, the way back into a new form, and the handling of odd, damaged or
 * unwritable files. Tests put content in place with WriteParGen before the form is shown, because
 * the file is read at showing, and look at the controls from a callback that runs while it is
 * open. What was saved is compared as raw bytes or parsed again with XmlDocument. The form and the
 * File_ParGen path are shared through the fixture, so a second showing in one test sees the file
 * the first one left.
 */
#include "tests/app/communication/UParGenTestFixture.h"

#include "platform/xml/XmlDocument.h"

namespace {

// Joins the four boxes in the order given, so one comparison covers a whole address and a failure
// prints it in readable form.
QString Address(TEdit* a, TEdit* b, TEdit* c, TEdit* d)
{
    return QStringList{a->Text(), b->Text(), c->Text(), d->Text()}.join(QLatin1Char('.'));
}

// The names in the order they must stand in the file. The list is compared as a whole, so a
// missing, additional or moved element fails the test.
const QStringList Element_Order = {
    "Eth_Conn_Device_Name", "Eth_Conn_DHCP_Cable", "Eth_Conn_DHCP_WiFi", "Eth_Conn_Enable_DNS",
    "Eth_Conn_Primary_DNS1", "Eth_Conn_Primary_DNS2", "Eth_Conn_Primary_DNS3", "Eth_Conn_Primary_DNS4",
    "Eth_Conn_Secondary_DNS1", "Eth_Conn_Secondary_DNS2", "Eth_Conn_Secondary_DNS3", "Eth_Conn_Secondary_DNS4",
    "LoRa_RF_Band", "LoRa_Network_Type", "LoRa_Adaptive_DataRate", "LoRa_DataRate", "LoRa_Transmission_Type",
    "LoRa_Payload_Size", "LoRa_Activation_Method", "LoRa_Device_Address", "LoRa_JoinEUI",
    "LoRa_Network_Session_Key", "LoRa_Application_Session_Key", "LoRa_Application_Key", "LoRa_FPort",
    "LoRa_Frequency_SubBand", "SNMP_Agent_IP1", "SNMP_Agent_IP2", "SNMP_Agent_IP3", "SNMP_Agent_IP4",
    "SNMP_Agent_SM1", "SNMP_Agent_SM2", "SNMP_Agent_SM3", "SNMP_Agent_SM4", "SNMP_Agent_GAT1", "SNMP_Agent_GAT2",
    "SNMP_Agent_GAT3", "SNMP_Agent_GAT4", "SNMP_Agent_EN_GAT", "SNMP_Agent_Name_of_Station", "SNMP_Agent_Contact",
    "SNMP_Agent_Location", "SNMP_Agent_VERSION1", "SNMP_Agent_VERSION2", "SNMP_Agent_VERSION3",
    "SNMP_Agent_VER3_USER", "SNMP_Agent_VER3_SECURITY_LEVEL", "SNMP_Agent_VER3_AUTHORITY",
    "SNMP_Agent_VER3_AUTHORITY_MODE", "SNMP_Agent_VER3_PRIVACY", "SNMP_Agent_VER3_PRIVACY_MODE",
};

// Wraps the given elements in the root and adds the version comment behind it, as OK writes the
// file. Elements a test leaves out are truly absent, which is not the same as empty ones.
QByteArray ParGenWith(const QByteArray& elements)
{
    return "<Par_Gen>" + elements + "</Par_Gen><!--SW_VERSION = 1.000-->";
}

} // namespace

using ParGenFile = ParGenForm;

TEST_F(ParGenFile, WithoutAFileEveryControlShowsItsDefault)
{
    Open([&] {
        const TFParGen& f = *form;
        EXPECT_EQ(f.E_EthConn_Device_Name->Text(), QString());
        EXPECT_FALSE(f.CB_EthConn_En_DHCP_Cable->Checked());
        EXPECT_FALSE(f.CB_EthConn_En_DHCP_WiFi->Checked());
        EXPECT_FALSE(f.CB_EthConn_Enable_DNS->Checked());
        EXPECT_EQ(Address(f.E_EthConn_Pri_DNS_IP1, f.E_EthConn_Pri_DNS_IP2, f.E_EthConn_Pri_DNS_IP3,
                          f.E_EthConn_Pri_DNS_IP4), QStringLiteral("8.8.8.8"));
        EXPECT_EQ(Address(f.E_EthConn_Sec_DNS_IP1, f.E_EthConn_Sec_DNS_IP2, f.E_EthConn_Sec_DNS_IP3,
                          f.E_EthConn_Sec_DNS_IP4), QStringLiteral("8.8.4.4"));
        EXPECT_EQ(f.CB_LoRa_RF_Band->Text(), QStringLiteral("AS923"));
        EXPECT_EQ(f.CB_LoRa_Network_Type->Text(), QStringLiteral("Private"));
        EXPECT_FALSE(f.CB_LoRa_Adaptive_DataRate->Checked());
        // The number of rates belongs to the band: AS923 offers eight, and the default is the one
        // numbered 6, not the first.
        EXPECT_EQ(f.CB_LoRa_DataRate->Items().Count(), 8);
        EXPECT_EQ(f.CB_LoRa_DataRate->Text(), QStringLiteral("6\t- LoRa: SF7/250kHz 11000 [bit/s]"));
        EXPECT_EQ(f.CB_LoRa_Transmission_Type->Text(), QStringLiteral("Unconfirmed"));
        // Nobody enters this value: the payload size follows from the band and data rate chosen
        // above.
        EXPECT_EQ(f.E_LoRa_Payload_Size->Text(), QStringLiteral("230"));
        EXPECT_EQ(f.CB_LoRa_Activation_Method->Text(), QStringLiteral("Activation by Personalization [ABP]"));
        for (TEdit* hex : {f.E_LoRa_Device_Address, f.E_LoRa_JoinEUI, f.E_LoRa_Network_Session_Key,
                           f.E_LoRa_Application_Session_Key, f.E_LoRa_Application_Key})
            EXPECT_EQ(hex->Text(), QString()) << hex->Name().toStdString();
        EXPECT_EQ(f.CB_LoRa_FPort->Text(), QStringLiteral("Fixed"));
        EXPECT_EQ(f.CB_LoRa_FrequencySubBand->Text(), QStringLiteral("1"));
        EXPECT_EQ(Address(f.E_SNMP_Agent_IP1, f.E_SNMP_Agent_IP2, f.E_SNMP_Agent_IP3, f.E_SNMP_Agent_IP4),
                  QStringLiteral("192.168.0.5"));
        EXPECT_EQ(Address(f.E_SNMP_Agent_SM1, f.E_SNMP_Agent_SM2, f.E_SNMP_Agent_SM3, f.E_SNMP_Agent_SM4),
                  QStringLiteral("255.255.255.0"));
        EXPECT_EQ(Address(f.E_SNMP_Agent_GAT1, f.E_SNMP_Agent_GAT2, f.E_SNMP_Agent_GAT3, f.E_SNMP_Agent_GAT4),
                  QStringLiteral("192.168.0.1"));
        EXPECT_FALSE(f.CB_SNMP_Agent_GAT->Checked());
        EXPECT_EQ(f.E_SNMP_Agent_NameStation->Text(), QStringLiteral("devicename1"));
        EXPECT_EQ(f.E_SNMP_Agent_Contact->Text(), QString());
        EXPECT_EQ(f.E_SNMP_Agent_Location->Text(), QString());
        for (TCheckBox* version : {f.CB_SNMP_Agent_Version1, f.CB_SNMP_Agent_Version2, f.CB_SNMP_Agent_Version3})
            EXPECT_FALSE(version->Checked());
        for (TEdit* edit : {f.E_SNMP_Agent_User, f.E_SNMP_Agent_Authority, f.E_SNMP_Agent_Privacy})
            EXPECT_EQ(edit->Text(), QString());
        EXPECT_EQ(f.CB_SNMP_Agent_SecurityLevel->Text(), QStringLiteral("NoAuthority NoPrivacy"));
        EXPECT_EQ(f.CB_SNMP_Agent_AuthorityMode->Text(), QStringLiteral("MD5"));
        EXPECT_EQ(f.CB_SNMP_Agent_PrivacyMode->Text(), QStringLiteral("DES"));
    });
    EXPECT_FALSE(QFile::exists(File_ParGen)) << "showing alone writes nothing";
}

// Saves the defaults untouched and checks the result twice: as bytes for the start and end of the
// file, then parsed for names, order and values.
TEST_F(ParGenFile, OkWritesTheRootWithItsParametersInOrderFollowedByTheVersionComment)
{
    OpenAndSave();
    const QByteArray written = ReadParGen();
    // The root comes first, so no XML declaration is written in front of it.
    EXPECT_TRUE(written.startsWith("<Par_Gen>")) << written.left(40).constData();
    // Trimming allows a line break at the end of the file, but nothing may stand between the root
    // and the comment.
    EXPECT_TRUE(written.trimmed().endsWith("</Par_Gen><!--SW_VERSION = 1.000-->")) << written.right(60).constData();

    platform::XmlDocument document;
    ASSERT_TRUE(document.LoadFile(File_ParGen));
    const platform::XmlElement root = document.Root();
    EXPECT_EQ(root.Name(), QStringLiteral("Par_Gen"));
    QStringList names;
    for (const platform::XmlElement& child : root.Children()) {
        names << child.Name();
        EXPECT_TRUE(child.AttributeNames().isEmpty());
    }
    EXPECT_EQ(names, Element_Order);
    EXPECT_EQ(document.Comments(), QStringList{QStringLiteral("SW_VERSION = 1.000")});
    // An unchecked box is written as 0 and not left out.
    EXPECT_EQ(root.ChildText(QStringLiteral("Eth_Conn_DHCP_Cable")), QStringLiteral("0"));
    // A data rate is stored as the whole text of its item, including the tab, and not as an index.
    EXPECT_EQ(root.ChildText(QStringLiteral("LoRa_DataRate")), QStringLiteral("6\t- LoRa: SF7/250kHz 11000 [bit/s]"));
    EXPECT_EQ(root.ChildText(QStringLiteral("LoRa_Payload_Size")), QStringLiteral("230"));
    // The fallback text tells an empty element from an absent one: "missing" would come back if
    // the element had not been written.
    EXPECT_EQ(root.ChildText(QStringLiteral("LoRa_Device_Address"), QStringLiteral("missing")), QString());
    EXPECT_EQ(root.ChildText(QStringLiteral("SNMP_Agent_VER3_PRIVACY_MODE")), QStringLiteral("DES"));
}

// Gives nearly every control a value other than its default, saves, and reads the file into a
// second form. A default on the second form would therefore reveal a value that was not written or
// not read.
TEST_F(ParGenFile, ShowingAgainRestoresWhatOkWrote)
{
    OpenAndSave([&] {
        TFParGen& f = *form;
        // The blanks at both ends must survive, so neither writing nor reading may trim the name.
        f.E_EthConn_Device_Name->SetText(QStringLiteral(" gateway-7 "));
        f.CB_EthConn_En_DHCP_Cable->SetChecked(true);
        f.CB_EthConn_Enable_DNS->SetChecked(true);
        f.E_EthConn_Pri_DNS_IP3->SetText(QStringLiteral("1"));
        f.E_EthConn_Sec_DNS_IP4->SetText(QStringLiteral("9"));
        // The band has to be picked before the data rate, since it decides which rates the list
        // holds.
        Pick(f.CB_LoRa_RF_Band, 1); // AU915
        Pick(f.CB_LoRa_Network_Type, 1);
        f.CB_LoRa_Adaptive_DataRate->SetChecked(true);
        // The index is not the rate number: in this band, item 8 is data rate 9.
        Pick(f.CB_LoRa_DataRate, 8); // data rate 9
        Pick(f.CB_LoRa_Transmission_Type, 1);
        Pick(f.CB_LoRa_Activation_Method, 1);
        f.E_LoRa_Device_Address->SetText(QStringLiteral("0A1B2C3D"));
        f.E_LoRa_JoinEUI->SetText(QStringLiteral("70B3D57ED0012345"));
        // Two digits are far fewer than a full key, but OK does not check the length, so the short
        // text is stored and shown again.
        f.E_LoRa_Network_Session_Key->SetText(QStringLiteral("11"));
        f.E_LoRa_Application_Session_Key->SetText(QStringLiteral("22"));
        f.E_LoRa_Application_Key->SetText(QStringLiteral("33"));
        Pick(f.CB_LoRa_FPort, 1);
        // The sub-bands count from 1, so index 7 is shown as 8.
        Pick(f.CB_LoRa_FrequencySubBand, 7);
        f.E_SNMP_Agent_IP4->SetText(QStringLiteral("77"));
        f.E_SNMP_Agent_SM3->SetText(QStringLiteral("128"));
        f.E_SNMP_Agent_GAT2->SetText(QStringLiteral("1"));
        f.CB_SNMP_Agent_GAT->SetChecked(true);
        f.E_SNMP_Agent_NameStation->SetText(QStringLiteral("station"));
        f.E_SNMP_Agent_Contact->SetText(QStringLiteral("ops"));
        f.E_SNMP_Agent_Location->SetText(QStringLiteral("hall 2"));
        f.CB_SNMP_Agent_Version2->SetChecked(true);
        f.CB_SNMP_Agent_Version3->SetChecked(true);
        f.E_SNMP_Agent_User->SetText(QStringLiteral("admin"));
        Pick(f.CB_SNMP_Agent_SecurityLevel, 2);
        f.E_SNMP_Agent_Authority->SetText(QStringLiteral("auth pass"));
        Pick(f.CB_SNMP_Agent_AuthorityMode, 1);
        f.E_SNMP_Agent_Privacy->SetText(QStringLiteral("priv pass"));
        Pick(f.CB_SNMP_Agent_PrivacyMode, 1);
    });
    // A new form has none of the values set above, so whatever it shows comes from the file.
    form.reset(platform::CreateForm<TFParGen>());
    Open([&] {
        const TFParGen& f = *form;
        EXPECT_EQ(f.E_EthConn_Device_Name->Text(), QStringLiteral(" gateway-7 "));
        EXPECT_TRUE(f.CB_EthConn_En_DHCP_Cable->Checked());
        EXPECT_TRUE(f.CB_EthConn_Enable_DNS->Checked());
        EXPECT_EQ(Address(f.E_EthConn_Pri_DNS_IP1, f.E_EthConn_Pri_DNS_IP2, f.E_EthConn_Pri_DNS_IP3,
                          f.E_EthConn_Pri_DNS_IP4), QStringLiteral("8.8.1.8"));
        EXPECT_EQ(Address(f.E_EthConn_Sec_DNS_IP1, f.E_EthConn_Sec_DNS_IP2, f.E_EthConn_Sec_DNS_IP3,
                          f.E_EthConn_Sec_DNS_IP4), QStringLiteral("8.8.4.9"));
        EXPECT_EQ(f.CB_LoRa_RF_Band->Text(), QStringLiteral("AU915"));
        EXPECT_EQ(f.CB_LoRa_Network_Type->Text(), QStringLiteral("Public"));
        EXPECT_TRUE(f.CB_LoRa_Adaptive_DataRate->Checked());
        EXPECT_EQ(f.CB_LoRa_DataRate->Text(), QStringLiteral("9  - LoRa: SF11/500kHz 1760 [bit/s]"));
        // Not entered above: 109 follows from AU915 with data rate 9, where the default was 230.
        EXPECT_EQ(f.E_LoRa_Payload_Size->Text(), QStringLiteral("109"));
        EXPECT_EQ(f.CB_LoRa_Transmission_Type->Text(), QStringLiteral("Confirmed"));
        EXPECT_EQ(f.CB_LoRa_Activation_Method->ItemIndex(), 1);
        EXPECT_EQ(f.E_LoRa_Device_Address->Text(), QStringLiteral("0A1B2C3D"));
        EXPECT_EQ(f.E_LoRa_JoinEUI->Text(), QStringLiteral("70B3D57ED0012345"));
        EXPECT_EQ(f.E_LoRa_Network_Session_Key->Text(), QStringLiteral("11"));
        EXPECT_EQ(f.E_LoRa_Application_Session_Key->Text(), QStringLiteral("22"));
        EXPECT_EQ(f.E_LoRa_Application_Key->Text(), QStringLiteral("33"));
        EXPECT_EQ(f.CB_LoRa_FPort->Text(), QStringLiteral("Variable"));
        EXPECT_EQ(f.CB_LoRa_FrequencySubBand->Text(), QStringLiteral("8"));
        EXPECT_EQ(Address(f.E_SNMP_Agent_IP1, f.E_SNMP_Agent_IP2, f.E_SNMP_Agent_IP3, f.E_SNMP_Agent_IP4),
                  QStringLiteral("192.168.0.77"));
        EXPECT_EQ(Address(f.E_SNMP_Agent_SM1, f.E_SNMP_Agent_SM2, f.E_SNMP_Agent_SM3, f.E_SNMP_Agent_SM4),
                  QStringLiteral("255.255.128.0"));
        EXPECT_EQ(Address(f.E_SNMP_Agent_GAT1, f.E_SNMP_Agent_GAT2, f.E_SNMP_Agent_GAT3, f.E_SNMP_Agent_GAT4),
                  QStringLiteral("192.1.0.1"));
        EXPECT_TRUE(f.CB_SNMP_Agent_GAT->Checked());
        EXPECT_EQ(f.E_SNMP_Agent_NameStation->Text(), QStringLiteral("station"));
        EXPECT_EQ(f.E_SNMP_Agent_Contact->Text(), QStringLiteral("ops"));
        EXPECT_EQ(f.E_SNMP_Agent_Location->Text(), QStringLiteral("hall 2"));
        EXPECT_FALSE(f.CB_SNMP_Agent_Version1->Checked());
        EXPECT_TRUE(f.CB_SNMP_Agent_Version2->Checked());
        EXPECT_TRUE(f.CB_SNMP_Agent_Version3->Checked());
        EXPECT_EQ(f.E_SNMP_Agent_User->Text(), QStringLiteral("admin"));
        EXPECT_EQ(f.CB_SNMP_Agent_SecurityLevel->Text(), QStringLiteral("Authority Privacy"));
        EXPECT_EQ(f.E_SNMP_Agent_Authority->Text(), QStringLiteral("auth pass"));
        EXPECT_EQ(f.CB_SNMP_Agent_AuthorityMode->Text(), QStringLiteral("SHA"));
        EXPECT_EQ(f.E_SNMP_Agent_Privacy->Text(), QStringLiteral("priv pass"));
        EXPECT_EQ(f.CB_SNMP_Agent_PrivacyMode->Text(), QStringLiteral("AES"));
    });
}

// Puts one odd value into each of several elements, because boxes, lists, edits and keys are each
// read in their own way. Lists match an item regardless of letter case and show nothing when no
// item matches; edits take an empty element as an empty text.
TEST_F(ParGenFile, ElementsAreReadByTheirOwnRules)
{
    WriteParGen(ParGenWith("<Eth_Conn_DHCP_Cable>yes</Eth_Conn_DHCP_Cable>"
                           "<Eth_Conn_DHCP_WiFi>1</Eth_Conn_DHCP_WiFi>"
                           "<Eth_Conn_Enable_DNS>1</Eth_Conn_Enable_DNS>"
                           "<Eth_Conn_Primary_DNS2/>"
                           "<LoRa_RF_Band>eu868</LoRa_RF_Band>"
                           "<LoRa_Network_Type>public</LoRa_Network_Type>"
                           "<LoRa_Transmission_Type>Sometimes</LoRa_Transmission_Type>"
                           "<LoRa_Payload_Size>5</LoRa_Payload_Size>"
                           "<LoRa_JoinEUI>XY-not hex</LoRa_JoinEUI>"
                           "<LoRa_FPort>Both</LoRa_FPort>"
                           "<SNMP_Agent_Name_of_Station></SNMP_Agent_Name_of_Station>"
                           "<SNMP_Agent_VER3_SECURITY_LEVEL> authority noprivacy </SNMP_Agent_VER3_SECURITY_LEVEL>"
                           "<SNMP_Agent_VER3_AUTHORITY_MODE>sha</SNMP_Agent_VER3_AUTHORITY_MODE>"
                           "<SNMP_Agent_VER3_PRIVACY_MODE>Blowfish</SNMP_Agent_VER3_PRIVACY_MODE>"));
    Open([&] {
        const TFParGen& f = *form;
        EXPECT_FALSE(f.CB_EthConn_En_DHCP_Cable->Checked()) << "only \"1\" checks a box";
        EXPECT_FALSE(f.CB_EthConn_En_DHCP_WiFi->Checked()) << "the Wi-Fi box is never read";
        EXPECT_TRUE(f.CB_EthConn_Enable_DNS->Checked());
        EXPECT_EQ(f.E_EthConn_Pri_DNS_IP2->Text(), QString()) << "an empty element clears its edit";
        EXPECT_EQ(f.E_EthConn_Pri_DNS_IP1->Text(), QStringLiteral("8")) << "a missing element gives the default";
        // Stored in small letters; the list shows the item in its own spelling.
        EXPECT_EQ(f.CB_LoRa_RF_Band->Text(), QStringLiteral("EU868"));
        EXPECT_EQ(f.CB_LoRa_Network_Type->Text(), QStringLiteral("Public"));
        // A text that names no item leaves the list without a selection; it does not fall back to
        // the default.
        EXPECT_EQ(f.CB_LoRa_Transmission_Type->ItemIndex(), -1);
        EXPECT_EQ(f.CB_LoRa_DataRate->Text(), QStringLiteral("0 -\tLoRa: SF12/125kHz 250 [bit/s]"))
            << "without a stored data rate the band's first is taken";
        // The stored 5 is ignored: the first data rate of EU868 allows 51.
        EXPECT_EQ(f.E_LoRa_Payload_Size->Text(), QStringLiteral("51")) << "the payload size is always recomputed";
        // From "XY-not hex" the hyphen and the blank are dropped and the rest is put in capitals;
        // X, Y and the other letters that are no digits stay.
        EXPECT_EQ(f.E_LoRa_JoinEUI->Text(), QStringLiteral("XYNOTHEX"))
            << "stored text is not filtered, only the separators people write dropped, as the image takes it";
        EXPECT_EQ(f.CB_LoRa_FPort->ItemIndex(), -1);
        EXPECT_EQ(f.E_SNMP_Agent_IP1->Text(), QStringLiteral("192")) << "a missing element gives the default";
        // The element is there but empty, so the default "devicename1" must not appear.
        EXPECT_EQ(f.E_SNMP_Agent_NameStation->Text(), QString());
        // Blanks around the text and the letter case do not matter, so this finds the second item.
        EXPECT_EQ(f.CB_SNMP_Agent_SecurityLevel->ItemIndex(), 1);
        EXPECT_EQ(f.CB_SNMP_Agent_AuthorityMode->ItemIndex(), 1);
        EXPECT_EQ(f.CB_SNMP_Agent_PrivacyMode->ItemIndex(), -1) << "a privacy mode that names no item shows none";
    });
}

// A stored data rate selects the band's item it names, letter case ignored
// and blanks for tabs; no text selects the first item; a text that names no
// rate of the band selects none (OK and Update Device refuse it).
TEST_F(ParGenFile, AStoredDataRateSelectsTheItemItNames)
{
    // The stored text, the item expected to be shown, and the payload size that follows from it.
    // With no rate selected the payload size is 0, as the rows with an empty item show.
    const struct {
        // Runs of blanks and tabs count as one blank and those at the ends as none, but the text
        // must otherwise be complete: "5" or " 4 -" alone names nothing, and neither does the text
        // of rate 3 under the number 9.
        const char* dataRate;
        const char* shown;
        const char* payload;
    } cases[] = {
        {"3\t- LoRa: SF9/125kHz 1760 [bit/s]", "3\t- LoRa: SF9/125kHz 1760 [bit/s]", "123"},
        {"3\t- lora: sf9/125khz 1760 [BIT/S]", "3\t- LoRa: SF9/125kHz 1760 [bit/s]", "123"},
        {"3 - LoRa: SF9/125kHz 1760 [bit/s]", "3\t- LoRa: SF9/125kHz 1760 [bit/s]", "123"},
        {" 4   -  LoRa: SF8/125kHz 3125 [bit/s]\t", "4\t- LoRa: SF8/125kHz 3125 [bit/s]", "230"},
        {" 4 -", "", "0"},
        {"9\t- LoRa: SF9/125kHz 1760 [bit/s]", "", "0"},
        {"LoRa: SF9/125kHz 1760 [bit/s]", "", "0"},
        {"5", "", "0"},
        {"", "0\t- LoRa: SF12/125kHz 250 [bit/s]", "59"},
        {" \t", "0\t- LoRa: SF12/125kHz 250 [bit/s]", "59"},
    };
    for (const auto& c : cases) {
        // The band is stored too, since the same text may name a rate in one band and none in
        // another.
        WriteParGen(ParGenWith(QByteArray("<LoRa_RF_Band>AS923</LoRa_RF_Band><LoRa_DataRate>") + c.dataRate
                               + "</LoRa_DataRate>"));
        Open([&] {
            EXPECT_EQ(form->CB_LoRa_DataRate->Text(), QString::fromUtf8(c.shown)) << c.dataRate;
            EXPECT_EQ(form->E_LoRa_Payload_Size->Text(), QLatin1String(c.payload)) << c.dataRate;
        });
    }
}

// The parameter file as another tool leaves it reads as written; a file that
// cannot be read whole (another root, another encoding, not well-formed) is
// reported at showing, and OK replaces it only after the question.
TEST_F(ParGenFile, TheRootIsTheDocumentElementAndADamagedFileIsReplacedOnlyAfterTheQuestion)
{
    // These two bytes are the UTF-8 form of ü. The C in \xBC still belongs to the escape, and the
    // h behind it is the first character that does not.
    const QByteArray elements = "<LoRa_RF_Band>US915</LoRa_RF_Band><SNMP_Agent_Location>K\xC3\xBChler</SNMP_Agent_Location>";
    // The same content four ways: bare, with a declaration, behind a comment, and in ISO-8859-1,
    // where ü is the single byte FC. All four must give the same band and location.
    const QByteArray readable[] = {
        ParGenWith(elements),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + ParGenWith(elements),
        "<!-- note -->" + ParGenWith(elements),
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Par_Gen><LoRa_RF_Band>US915</LoRa_RF_Band>"
        "<SNMP_Agent_Location>K\xFChler</SNMP_Agent_Location></Par_Gen>",
    };
    for (const QByteArray& content : readable) {
        SCOPED_TRACE(content.toStdString());
        WriteParGen(content);
        Open([&] {
            EXPECT_EQ(form->CB_LoRa_RF_Band->Text(), QStringLiteral("US915"));
            EXPECT_EQ(form->E_SNMP_Agent_Location->Text(), QStringLiteral("Kühler"));
        });
    }

    // In order: a different root, a byte that is not valid UTF-8 with no encoding declared, a
    // declared encoding that is not accepted, an attribute given twice, a character XML forbids,
    // and an entity XML does not define.
    const QByteArray damaged[] = {
        "<Other><LoRa_RF_Band>US915</LoRa_RF_Band></Other>",
        "<Par_Gen><SNMP_Agent_Location>K\xFChler</SNMP_Agent_Location></Par_Gen>",
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?><Par_Gen><SNMP_Agent_Location>K\xFChler</SNMP_Agent_Location></Par_Gen>",
        "<Par_Gen><SNMP_Agent_Location a=\"1\" a=\"2\">x</SNMP_Agent_Location></Par_Gen>",
        "<Par_Gen><SNMP_Agent_Location>ab&#0;cd</SNMP_Agent_Location></Par_Gen>",
        "<Par_Gen><SNMP_Agent_Location>R&uuml;</SNMP_Agent_Location></Par_Gen>",
    };
    for (const QByteArray& content : damaged) {
        SCOPED_TRACE(content.toStdString());
        WriteParGen(content);
        // Messages pile up over the loop, so each round looks only at those added after this
        // count.
        const qsizetype before = seams.Messages().size();
        // Only registers what to do once the form is showing; ShowModal below runs it. The handler
        // and both answers must be in place before that call, because it does not return until the
        // window closes.
        seams.HandleModal(*form, [&] {
            form->Btn_OK->Click();
            EXPECT_TRUE(form->IsModalShowing());
            form->Btn_Cancel->Click();
        });
        // Answers are used in the order they are queued: this one closes the report made at
        // showing, the next one says No to the question OK asks.
        seams.AnswerMessage(mrOk);
        seams.AnswerMessage(mrNo);
        // After the No the window stays open and nothing is written, so the handler has to leave
        // through Cancel.
        EXPECT_EQ(form->ShowModal(), mrCancel);
        ASSERT_EQ(seams.Messages().size(), before + 2);
        EXPECT_TRUE(seams.Messages()[before].startsWith(Lang_Texts[1111])) << seams.Messages()[before].toStdString();
        EXPECT_EQ(seams.Messages()[before].count(File_ParGen), 1) << seams.Messages()[before].toStdString();
        EXPECT_EQ(seams.Messages()[before + 1], Lang_Format(2933, {File_ParGen})) << "the parameter file is no table file";
        EXPECT_EQ(seams.Messages()[before + 1].count(File_ParGen), 1) << "the question names the file once";
        // Compared byte for byte, so even writing the same values back in another form would fail.
        EXPECT_EQ(ReadParGen(), content);
    }
    // The last damaged file is still in place, so the same report and question come again; this
    // time Yes lets OK replace it and close the window.
    seams.HandleModal(*form, [&] { form->Btn_OK->Click(); });
    seams.AnswerMessage(mrOk);
    seams.AnswerMessage(mrYes);
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_TRUE(ReadParGen().startsWith("<Par_Gen>"));
}

TEST_F(ParGenFile, AFileThatIsNotXmlIsReportedAndTheDefaultsAreShownAndSaved)
{
    // Saves two values first with the same form, so leftovers from this showing would be noticed
    // in the next one.
    OpenAndSave([&] {
        form->E_EthConn_Device_Name->SetText(QStringLiteral("first"));
        form->E_SNMP_Agent_IP4->SetText(QStringLiteral("99"));
    });
    // Neither element is closed, so the file cannot be parsed, although the name in it could be
    // picked out by eye.
    WriteParGen("<Par_Gen><Eth_Conn_Device_Name>broken");
    seams.HandleModal(*form, [&] {
        // The readable beginning is not used either: the name is empty, neither "first" from
        // before nor "broken" from the file.
        EXPECT_EQ(form->E_EthConn_Device_Name->Text(), QString()) << "nothing of the earlier showing stays";
        EXPECT_EQ(form->E_SNMP_Agent_IP4->Text(), QStringLiteral("5"));
        EXPECT_EQ(form->CB_LoRa_DataRate->ItemIndex(), 6);
        form->Btn_OK->Click();
    });
    seams.AnswerMessage(mrOk);
    seams.AnswerMessage(mrYes);
    ASSERT_EQ(form->ShowModal(), mrOk);
    // Shown also records the form itself, so the first two entries are its two showings, and the
    // report and the question follow at 2 and 3.
    ASSERT_EQ(seams.Shown().size(), 4u);
    EXPECT_EQ(seams.Shown()[2].kind, platform::ModalKind::MessageBox);
    EXPECT_EQ(seams.Shown()[2].type, mtError);
    EXPECT_TRUE(seams.Shown()[2].text.contains(File_ParGen)) << seams.Shown()[2].text.toStdString();
    EXPECT_EQ(seams.Shown()[3].text, Lang_Format(2933, {File_ParGen}));
    EXPECT_EQ(seams.Shown()[3].defaultButton, mbNo) << "Enter keeps the file";

    platform::XmlDocument document;
    ASSERT_TRUE(document.LoadFile(File_ParGen));
    // The fallback "?" would show that the element is absent; an empty result means it was written
    // without text.
    EXPECT_EQ(document.Root().ChildText(QStringLiteral("Eth_Conn_Device_Name"), QStringLiteral("?")), QString());
    EXPECT_EQ(document.Root().ChildText(QStringLiteral("SNMP_Agent_IP4")), QStringLiteral("5"));
}

// A stored band that is not in the list leaves nothing selected, and with no band there are no
// data rates and no payload size. The user has to choose a band before the form can be saved.
TEST_F(ParGenFile, ABandThatMatchesNoItemStopsOkAndLeavesTheFileAlone)
{
    const QByteArray stored = ParGenWith("<LoRa_RF_Band>EU433</LoRa_RF_Band>");
    WriteParGen(stored);
    const TModalResult result = Show([&] {
        EXPECT_EQ(form->CB_LoRa_DataRate->Items().Count(), 0);
        EXPECT_EQ(form->E_LoRa_Payload_Size->Text(), QStringLiteral("0"));
        seams.AnswerMessage(mrOk);
        form->Btn_OK->Click();
        EXPECT_TRUE(form->IsModalShowing()) << "a failed check keeps the window open";
        form->Btn_Cancel->Click();
    });
    EXPECT_EQ(result, mrCancel);
    // Data rate and payload size are without a valid value as well, but exactly one message comes,
    // the one about the band, because the check stops at its first fault.
    EXPECT_EQ(seams.Messages(), QStringList{Lang_Texts[493]});
    EXPECT_EQ(ReadParGen(), stored);
}

TEST_F(ParGenFile, AFailedWriteIsReportedAndTheWindowStaysOpen)
{
    // The folder does not exist, so the file cannot be created. At showing this is the same as
    // having no file: the defaults appear and nothing is reported.
    File_ParGen = Path_Project + QStringLiteral("/missing folder/ParGen.xml");
    const TModalResult result = Show([&] {
        seams.AnswerMessage(mrOk);
        form->Btn_OK->Click();
        EXPECT_TRUE(form->IsModalShowing());
        form->Btn_Cancel->Click();
    });
    EXPECT_EQ(result, mrCancel);
    // The form's showing and one message. The defaults pass the check, so the message is about the
    // failed write.
    ASSERT_EQ(seams.Shown().size(), 2u);
    EXPECT_EQ(seams.Shown()[1].kind, platform::ModalKind::MessageBox);
    EXPECT_EQ(seams.Shown()[1].type, mtError);
    // The wording is left open; only an empty message would be wrong.
    EXPECT_FALSE(seams.Shown()[1].text.isEmpty());
    EXPECT_FALSE(QFile::exists(File_ParGen));
}
