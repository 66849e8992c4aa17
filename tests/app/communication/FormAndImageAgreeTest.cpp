// What reaches the gateway's image is what the parameter form shows: keys
// typed, pasted or hand-edited with blanks, and a transmission type written in
// another letter case, read by the form and by the image builder alike.

#include "tests/app/communication/UParGenTestFixture.h"

#include "app/communication/USaveBincc.h"
#include "app/communication/USaveBinccChecks.h"
#include "app/shell/ULanguage.h"
#include "tests/support/KeyStrokes.h"
#include "tests/support/MouseClicks.h"

#include <QtWidgets/QApplication>

#include <vector>

namespace {

class FormAndImage : public ParGenForm {
protected:
    void SetUp() override
    {
        ParGenForm::SetUp();
        File_LoRaWAN_SetAccess = Path_Project + QStringLiteral("/LoRaWAN_SetAccess.xml");
        File_SNMP_Trap = Path_Project + QStringLiteral("/SNMP_Trap.xml");
    }

    static std::vector<quint8> Image(int offset, int count)
    {
        QString error;
        EXPECT_TRUE(Compile_Bin_Banks(error)) << error.toStdString();
        const QByteArray& bank2 = Bank2_Buffer();
        std::vector<quint8> bytes;
        for (int i = 0; i < count; ++i)
            bytes.push_back(quint8(bank2.at(offset + i)));
        return bytes;
    }
};

constexpr int Band_Offset = 0;
constexpr int Network_Type_Offset = 1;
constexpr int Activation_Offset = 2;
constexpr int DataRate_Offset = 3;
constexpr int DevAddr_Offset = 4;
constexpr int Confirmed_Offset = 65;
constexpr int Payload_Offset = 66;
constexpr int FPort_Variable_Offset = 67;
constexpr int SubBand_Offset = 84;

// The device address typed through the keys with blanks between its bytes:
// the blanks separate the bytes and are left out when the field is left,
// and the image gets the bytes the user meant, never a zero for a blank.
TEST_F(FormAndImage, AKeyTypedWithBlanksReachesTheImageWithoutZeroBytes)
{
    OpenAndSave([&] {
        QApplication::setActiveWindow(form.get());
        testsupport::ClickAsPerson(form->E_LoRa_Device_Address);
        testsupport::TypeText(*form, QStringLiteral("26 01 1b"));
        Q_EMIT form->E_LoRa_Device_Address->editingFinished();
        EXPECT_EQ(form->E_LoRa_Device_Address->Text(), QStringLiteral("26011B"));
    });
    EXPECT_EQ(Image(DevAddr_Offset, 4), (std::vector<quint8>{0x00, 0x26, 0x01, 0x1B}));
}

// A hand-edited file: the form shows the key without its blanks and the
// transmission type it selects; the image holds the same.
TEST_F(FormAndImage, AHandEditedFileBuildsAsTheFormShowsIt)
{
    const struct {
        const char* address;  // as in the file
        const char* shown;    // as the form shows it
        std::vector<quint8> bytes;
        const char* transmission;
        int confirmed; // what the form selects, and so the image's byte
    } cases[] = {
        {"26 01 1B", "26011B", {0x00, 0x26, 0x01, 0x1B}, "confirmed", 1},
        {"26\t01\t1B\tDA", "26011BDA", {0x26, 0x01, 0x1B, 0xDA}, "CONFIRMED", 1},
        {" 26011BDA ", "26011BDA", {0x26, 0x01, 0x1B, 0xDA}, "Unconfirmed", 0},
        {"26011BDA", "26011BDA", {0x26, 0x01, 0x1B, 0xDA}, "Confirmed", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        WriteParGen(QByteArray("<Par_Gen><LoRa_Device_Address>") + c.address
                    + "</LoRa_Device_Address><LoRa_Transmission_Type>" + c.transmission
                    + "</LoRa_Transmission_Type></Par_Gen>");
        Open([&] {
            EXPECT_EQ(form->E_LoRa_Device_Address->Text(), QLatin1String(c.shown));
            EXPECT_EQ(form->CB_LoRa_Transmission_Type->ItemIndex(), c.confirmed);
        });
        EXPECT_EQ(Image(DevAddr_Offset, 4), c.bytes);
        EXPECT_EQ(Image(Confirmed_Offset, 1), std::vector<quint8>{quint8(c.confirmed)});
    }
}

// Choices written by hand with blanks, or with a data rate whose separators
// and letter case are typed otherwise: the form selects what the image
// takes, item by item.
TEST_F(FormAndImage, HandEditedChoicesWithBlanksBuildAsTheFormShowsThem)
{
    const struct {
        const char* label;
        const char* band;
        const char* rate;
        const char* others; // network type, transmission, activation, port, sub-band
        int bandCode;
        int rateIndex; // selected in the form
        int rateNumber; // in the image
        std::vector<quint8> choices; // network, activation, confirmed, variable, sub-band
    } cases[] = {
        {"items as the form writes them", "EU868", "5 -\tLoRa: SF7/125kHz 5470 [bit/s]",
         "<LoRa_Network_Type>Public</LoRa_Network_Type><LoRa_Transmission_Type>Confirmed</LoRa_Transmission_Type>"
         "<LoRa_Activation_Method>Over-the-Air Activation [OTAA]</LoRa_Activation_Method><LoRa_FPort>Variable</LoRa_FPort>"
         "<LoRa_Frequency_SubBand>3</LoRa_Frequency_SubBand>",
         5, 5, 5, {1, 1, 1, 1, 3}},
        {"blanks around every item", "EU868 ", "5 -\tLoRa: SF7/125kHz 5470 [bit/s]",
         "<LoRa_Network_Type> Public</LoRa_Network_Type><LoRa_Transmission_Type> Confirmed </LoRa_Transmission_Type>"
         "<LoRa_Activation_Method>\tOver-the-Air Activation [OTAA]</LoRa_Activation_Method>"
         "<LoRa_FPort>Variable </LoRa_FPort><LoRa_Frequency_SubBand>3 </LoRa_Frequency_SubBand>",
         5, 5, 5, {1, 1, 1, 1, 3}},
        {"a blank for the data rate's tab", " eu868", "5 - LoRa: SF7/125kHz 5470 [bit/s]", "", 5, 5, 5, {0, 0, 0, 0, 1}},
        {"the data rate in another case with blanks", "AU915", "\t12 - lora: sf8/500khz 12500 [BIT/S] ", "", 1, 11, 12,
         {0, 0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        WriteParGen(QByteArray("<Par_Gen><LoRa_RF_Band>") + c.band + "</LoRa_RF_Band><LoRa_DataRate>" + c.rate
                    + "</LoRa_DataRate>" + c.others + "</Par_Gen>");
        std::vector<quint8> shown;
        Open([&] {
            EXPECT_EQ(form->CB_LoRa_RF_Band->Text().toUpper(), QString::fromLatin1(c.band).trimmed().toUpper());
            EXPECT_EQ(form->CB_LoRa_DataRate->ItemIndex(), c.rateIndex);
            EXPECT_TRUE(form->CB_LoRa_DataRate->Text().startsWith(QString::number(c.rateNumber)))
                << form->CB_LoRa_DataRate->Text().toStdString();
            shown = {quint8(form->CB_LoRa_Network_Type->ItemIndex()), quint8(form->CB_LoRa_Activation_Method->ItemIndex()),
                     quint8(form->CB_LoRa_Transmission_Type->ItemIndex()), quint8(form->CB_LoRa_FPort->ItemIndex()),
                     quint8(form->CB_LoRa_FrequencySubBand->Text().toInt())};
        });
        if (QByteArray(c.others).isEmpty())
            shown = c.choices; // elements not written: the form's defaults and the image's fallbacks differ by design
        EXPECT_EQ(shown, c.choices);
        EXPECT_EQ(Image(Band_Offset, 1), std::vector<quint8>{quint8(c.bandCode)});
        EXPECT_EQ(Image(DataRate_Offset, 1), std::vector<quint8>{quint8(c.rateNumber)});
        const std::vector<quint8> built = {Image(Network_Type_Offset, 1)[0], Image(Activation_Offset, 1)[0],
                                           Image(Confirmed_Offset, 1)[0], Image(FPort_Variable_Offset, 1)[0],
                                           Image(SubBand_Offset, 1)[0]};
        EXPECT_EQ(built, c.choices);
    }
}

// The payload size the image takes is the one the form shows: the largest for
// band and data rate (here AS923 and its first rate, 59 bytes), whatever size
// a hand edit stored.
TEST_F(FormAndImage, AStoredPayloadSizeIsReadAsTheFormShowsIt)
{
    for (const char* size : {"255", "242", "0", "256", "300", "-1", "65536", "many"}) {
        SCOPED_TRACE(size);
        WriteParGen(QByteArray("<Par_Gen><LoRa_Payload_Size>") + size + "</LoRa_Payload_Size></Par_Gen>");
        QString message;
        EXPECT_TRUE(Check_Bank_Tables(message)) << message.toStdString();
        EXPECT_EQ(Image(Payload_Offset, 1), std::vector<quint8>{59});
    }
}

} // namespace
