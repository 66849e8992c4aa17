// What reaches the gateway's image is what the parameter form shows: keys
// typed, pasted or hand-edited with blanks, and a transmission type written in
// another letter case, read by the form and by the image builder alike.

#include "tests/app/communication/UParGenTestFixture.h"

#include "app/communication/USaveBincc.h"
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

constexpr int DevAddr_Offset = 4;
constexpr int Confirmed_Offset = 65;

// The device address typed through the keys with blanks between its bytes:
// the blanks are refused as they are typed, the digits stay, and the image
// gets the bytes the user meant, never a zero for a blank.
TEST_F(FormAndImage, AKeyTypedWithBlanksReachesTheImageWithoutZeroBytes)
{
    OpenAndSave([&] {
        QApplication::setActiveWindow(form.get());
        testsupport::ClickAsPerson(form->E_LoRa_Device_Address);
        testsupport::TypeText(*form, QStringLiteral("26 01 1b"));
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

} // namespace
