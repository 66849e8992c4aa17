// One reading of each configuration file: generated hand edits read by every
// reader agree (seeded plays of the agreement driver), and the hand edits
// that once reached the gateway silently are named cases here.

#include "tests/app/communication/ConfigurationAgreement.h"
#include "tests/app/communication/RefusedConfigurations.h"

#include "app/communication/USaveBincc.h"
#include "app/communication/USaveBinccChecks.h"
#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/tables/network/lorawan/ULoRa_Set_Access.h"
#include "app/tables/network/snmp/USNMP_MIB.h"
#include "app/tables/network/snmp/USNMP_Trap_Access.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "platform/ui/window/Form.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempExeFolder.h"

#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

namespace {

class ConfigurationAgreement : public ::testing::Test {
protected:
    void SetUp() override { agreement::Prepare(testsupport::TestFolder()); }
    void TearDown() override { agreement::Finish(); }
};

TEST_F(ConfigurationAgreement, GeneratedHandEditsAgreeInEveryReader)
{
    QMap<QString, int> outcomes;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        gridmodel::SeededSource source(seed, 100000);
        QStringList log;
        const QString fault = agreement::Play(source, log);
        ASSERT_TRUE(fault.isEmpty()) << "seed " << seed << ": " << fault.toStdString() << "\nedits: "
                                     << log.join("; ").toStdString() << "\n"
                                     << agreement::Files_Played().toStdString();
        for (const QString& entry : log)
            if (entry.startsWith(QLatin1String("outcome: ")))
                ++outcomes[entry];
    }
    // Every way through the readers is taken by some seed.
    for (const char* outcome : {"parameters refused", "LoRaWAN table refused", "SNMP table refused", "built"})
        EXPECT_GE(outcomes.value(QStringLiteral("outcome: ") + outcome), 5)
            << outcome << " among " << QStringList(outcomes.keys()).join(", ").toStdString();
}

using configfiles::LoRaTable;
using configfiles::Parameters;
using configfiles::TrapRow;
using configfiles::TrapTable;

QString Refusal()
{
    QString message;
    EXPECT_FALSE(Check_Bank_Tables(message));
    return message;
}

QByteArray Built(int bank)
{
    QString error;
    QString message;
    EXPECT_TRUE(Check_Bank_Tables(message)) << message.toStdString();
    EXPECT_TRUE(Compile_Bin_Banks(error)) << error.toStdString();
    return bank == 1 ? Bank1_Buffer() : Bank2_Buffer();
}

// Values the form's OK refuses are refused before the build, naming the
// element and the form's own text; none reaches the image by a fallback.
TEST_F(ConfigurationAgreement, ValuesTheFormRefusesAreRefusedNamingTheElement)
{
    QFile::remove(File_LoRaWAN_SetAccess);
    QFile::remove(File_SNMP_Trap);
    for (const configfiles::RefusedParameter& c : configfiles::Refused_Parameters()) {
        SCOPED_TRACE(c.element.toStdString() + " = " + c.text.toStdString());
        testsupport::WriteFileBytes(File_ParGen, Parameters(c.element, c.text));
        const QString message = Refusal();
        EXPECT_TRUE(message.contains("ParGen.xml")) << message.toStdString();
        EXPECT_TRUE(message.contains("\"" + QString::fromLatin1(c.element) + "\"")) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("[%1]").arg(c.rule))) << message.toStdString();
    }
}

// What Set Communication shows is what the images hold: the payload of the
// band and data rate, the ticked box, the lower-case station name, the key
// without its separators.
TEST_F(ConfigurationAgreement, TheImagesHoldWhatTheFormShows)
{
    QFile::remove(File_LoRaWAN_SetAccess);
    QFile::remove(File_SNMP_Trap);
    const struct {
        QByteArray element, text;
        bool remove;
        int bank, offset;
        QByteArray bytes;
    } cases[] = {
        // The payload comes from band and data rate, never from the file.
        {"LoRa_DataRate", "0 - LoRa: SF12/125kHz 250 [bit/s]", false, 2, 66, QByteArray::fromHex("33")},
        {"LoRa_DataRate", "", false, 2, 66, QByteArray::fromHex("33")},
        {"LoRa_DataRate", "", false, 2, 3, QByteArray::fromHex("00")},
        {"LoRa_RF_Band", "", true, 2, 0, QByteArray::fromHex("00")},
        // An unticked box builds 0, whatever the element holds.
        {"LoRa_Adaptive_DataRate", " 1", false, 2, 64, QByteArray::fromHex("00")},
        {"LoRa_Adaptive_DataRate", "01", false, 2, 64, QByteArray::fromHex("00")},
        {"LoRa_Adaptive_DataRate", "2", false, 2, 64, QByteArray::fromHex("00")},
        {"LoRa_Transmission_Type", " confirmed", false, 2, 65, QByteArray::fromHex("01")},
        {"SNMP_Agent_Name_of_Station", "NORTH-GW", false, 1, 0x50, QByteArray("north-gw\0\0\0\0\0\0\0\0", 16)},
        {"LoRa_Device_Address", "26:01:1B:DA", false, 2, 4, QByteArray::fromHex("26011bda")},
        {"LoRa_Device_Address", "26-01-1B-DA", false, 2, 4, QByteArray::fromHex("26011bda")},
        {"LoRa_Device_Address", "0x26011BDA", false, 2, 4, QByteArray::fromHex("26011bda")},
        {"LoRa_JoinEUI", "70-B3-D5-7E-D0-00-00-01", false, 2, 8, QByteArray::fromHex("70b3d57ed0000001")},
        {"SNMP_Agent_IP1", " 10", false, 1, 0x28, QByteArray::fromHex("0a")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element.toStdString() + " = " + c.text.toStdString());
        testsupport::WriteFileBytes(File_ParGen, Parameters(c.element, c.text, c.remove));
        EXPECT_EQ(Built(c.bank).mid(c.offset, c.bytes.size()).toHex(), c.bytes.toHex());
    }
    // The band removed: AS923, whose rate 5 is named as EU868's; US915 with its
    // first rate: its payload, 11 bytes.
    testsupport::WriteFileBytes(File_ParGen, Parameters("LoRa_RF_Band", "", true));
    QByteArray bank2 = Built(2);
    ASSERT_GT(bank2.size(), 66);
    EXPECT_EQ(quint8(bank2[0]), 0);
    EXPECT_EQ(quint8(bank2[3]), 5);
    EXPECT_EQ(quint8(bank2[66]), 230);
    testsupport::WriteFileBytes(File_ParGen, Parameters("LoRa_RF_Band", "US915").replace("5 -\tLoRa: SF7/125kHz 5470 [bit/s]", ""));
    bank2 = Built(2);
    ASSERT_GT(bank2.size(), 66);
    EXPECT_EQ(quint8(bank2[0]), 8);
    EXPECT_EQ(quint8(bank2[66]), 11);
}

struct LoRaEditor : TFLoRa_Set_Access {
    using TFLoRa_Set_Access::FormShow;
};
struct TrapEditor : TFSNMP_Trap_Access {
    using TFSNMP_Trap_Access::FormShow;
};

// Rows and triggers written "y", " Y" or "Y " are ticked in the editor, taken
// by the check, built with their flags and named in the MIB.
TEST_F(ConfigurationAgreement, BoxesWrittenInAnyCaseOrWithBlanksAreTickedEverywhere)
{
    testsupport::WriteFileBytes(File_ParGen, Parameters());
    testsupport::WriteFileBytes(File_LoRaWAN_SetAccess,
                                LoRaTable(R"(<row Enable="y" StartByte="0" NumByte="10" OnChange="y" OnCMD="N" OnTimer="N" Time="" FPort=""/>)"
                                          R"(<row Enable=" Y" StartByte="10" NumByte="10" OnChange=" Y" OnCMD="Y " OnTimer="n" Time="" FPort=""/>)",
                                          R"(<row Enable="y" StartByte="5" NumByte="2" FPort=""/>)"));
    testsupport::WriteFileBytes(File_SNMP_Trap, TrapTable(TrapRow("y", "public", "temp") + TrapRow(" Y", "public", "press")));

    const QByteArray bank2 = Built(2);
    EXPECT_EQ(bank2.mid(80, 4).toHex(), QByteArray("02000100"));
    EXPECT_EQ(quint8(bank2[0x400 + 4]), 0x01);
    EXPECT_EQ(quint8(bank2[0x400 + 12 + 4]), 0x03);
    EXPECT_EQ(quint8(bank2[0x2000 + 7]), 0x08);
    EXPECT_EQ(quint8(Bank1_Buffer()[0x59C]), 2);

    std::unique_ptr<LoRaEditor> lora(platform::CreateForm<LoRaEditor>());
    lora->FormShow(nullptr);
    EXPECT_EQ(lora->ACG_LoRa_Uplink()->AllCells(1, 1), "Y");
    EXPECT_EQ(lora->ACG_LoRa_Uplink()->AllCells(4, 1), "Y");
    EXPECT_EQ(lora->ACG_LoRa_Uplink()->AllCells(4, 2), "Y");
    EXPECT_EQ(lora->ACG_LoRa_Uplink()->AllCells(5, 2), "Y");
    EXPECT_EQ(lora->ACG_LoRa_Uplink()->AllCells(6, 2), "N");
    EXPECT_EQ(lora->ACG_LoRa_Downlink()->AllCells(1, 1), "Y");

    std::unique_ptr<TrapEditor> trap(platform::CreateForm<TrapEditor>());
    trap->FormShow(nullptr);
    EXPECT_EQ(trap->ACG_SNMP_Read()->AllCells(1, 2), "Y");
    EXPECT_EQ(trap->ACG_SNMP_Read()->AllCells(0, 2), "2");

    QString error;
    ASSERT_TRUE(Read_MIB_Trap_Rows(error)) << error.toStdString();
    EXPECT_EQ(MIB_Read_Desc.Count(), 2);
}

// SNMP texts the fields cannot hold, names that differ only in letter case
// and names the standard modules define are refused, naming file, table, row
// and rule.
TEST_F(ConfigurationAgreement, SnmpTextsTheImageOrTheMibCannotHoldAreRefused)
{
    testsupport::WriteFileBytes(File_ParGen, Parameters());
    QFile::remove(File_LoRaWAN_SetAccess);
    for (const configfiles::RefusedTrapTable& c : configfiles::Refused_Trap_Tables()) {
        SCOPED_TRACE(c.place);
        testsupport::WriteFileBytes(File_SNMP_Trap, TrapTable(c.read, c.write));
        const QString message = Refusal();
        EXPECT_TRUE(message.contains("SNMP_Trap.xml")) << message.toStdString();
        EXPECT_TRUE(message.contains(QLatin1String(c.place))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("rule %1").arg(c.rule))) << message.toStdString();
        // The MIB export refuses every table Update Device refuses.
        QString error;
        EXPECT_FALSE(Read_MIB_Trap_Rows(error));
    }
}

// Update Device's first check holds the enabled uplink rows against the
// payload Set Communication shows (band EU868, data rate 5: 222 bytes), not
// against the size the file keeps.
TEST_F(ConfigurationAgreement, ThePayloadCheckUsesThePayloadTheFormShows)
{
    QFile::remove(File_SNMP_Trap);
    const struct {
        bool parameters;
        QByteArray rows; // empty: no table file
        bool fits;
    } cases[] = {
        {true, R"(<row Enable="Y" StartByte="0" NumByte="220"/>)", true},
        {true, R"(<row Enable="Y" StartByte="0" NumByte="221"/>)", false},
        {true, R"(<row Enable=" y " StartByte="0" NumByte="221"/>)", false},
        {true, R"(<row StartByte="0" NumByte="221"/>)", false},
        {true, R"(<row Enable="N" StartByte="0" NumByte="500"/><row Enable="" StartByte="1" NumByte="x"/>)", true},
        {true, R"(<row Enable="Y" StartByte="0" NumByte="many"/>)", false},
        {false, R"(<row Enable="Y" StartByte="0" NumByte="0"/>)", false},
        {false, "", true},
        {true, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows.toStdString());
        QFile::remove(File_ParGen);
        QFile::remove(File_LoRaWAN_SetAccess);
        if (c.parameters)
            testsupport::WriteFileBytes(File_ParGen, Parameters("LoRa_Payload_Size", "51"));
        if (!c.rows.isEmpty())
            testsupport::WriteFileBytes(File_LoRaWAN_SetAccess, LoRaTable(c.rows));
        QString error;
        EXPECT_EQ(Check_Config_LoraWAN(error), c.fits);
        // A row that does not fit is refused naming the file and its row.
        EXPECT_EQ(error.isEmpty(), c.fits) << error.toStdString();
        EXPECT_TRUE(c.fits || (error.contains("LoRaWAN_SetAccess.xml") && error.contains("row 1")))
            << error.toStdString();
    }
    testsupport::WriteFileBytes(File_ParGen, "<Par_Gen><LoRa_Payload_Size>51</Par");
    QString error;
    EXPECT_FALSE(Check_Config_LoraWAN(error));
    EXPECT_TRUE(error.contains("ParGen.xml")) << error.toStdString();
}

// More rows than the table keeps now: the check says how many it keeps.
TEST_F(ConfigurationAgreement, RowsPastATableSayHowManyItKeeps)
{
    testsupport::WriteFileBytes(File_ParGen, Parameters("LoRa_FPort", "Variable"));
    QFile::remove(File_SNMP_Trap);
    testsupport::WriteFileBytes(File_LoRaWAN_SetAccess, configfiles::Uplink_Rows_Past_Variable_FPort());
    const QString message = Refusal();
    EXPECT_TRUE(message.contains(Lang_Format(1113, {QStringLiteral("LoRaWAN_Uplink"), 223, 256})))
        << message.toStdString();
}

} // namespace
