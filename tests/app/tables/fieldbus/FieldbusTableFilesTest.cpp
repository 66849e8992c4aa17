// What the Modbus, CAN and KNX editors share with every table file: a fresh
// OK writes the root with the editor's version, a file saved, shown and
// saved again is byte-identical, and a disabled row is written as typed.

#include "app/tables/fieldbus/can/UReceiveCAN.h"
#include "app/tables/fieldbus/can/UTransmitCAN.h"
#include "app/tables/fieldbus/knx/UKNXAccess.h"
#include "app/tables/fieldbus/modbus/UModbus_TCP_Master_Set_Access.h"
#include "app/tables/fieldbus/modbus/USetAccess.h"
#include "tests/app/tables/fieldbus/FieldbusEditorFixture.h"

namespace {

using Rows = QList<QList<QStringList>>;

// Traits for the typed tests below: Path() returns the path global itself, by reference, so that
// Start can point it into the test's project; Empty is the whole file that OK writes for untouched
// grids; Valid() gives the rows for each grid, in grid order, with cells from column 1 on.
struct ModbusRTUFile {
    using Editor = TFSetAccess;
    static QString& Path() { return File_ModbusM_SetAccess; }
    static constexpr const char* File = "ModbusM_SetAccess.xml";
    static constexpr const char* Empty =
        "<EtherNetIP_to_Modbus><Modbus_Read/><Modbus_Write/></EtherNetIP_to_Modbus><!--SW_VERSION = 1.001-->";
    static Rows Valid()
    {
        // The comment cell "a & <b>" needs XML escaping and " odd " has outer blanks, so the round
        // trip also shows that both come back unchanged.
        return {{{"Y", "1", "Coil Status", "0", "16", "1000", "0", "0", "3", "N", "N", "", "a & <b>"},
                 {"N", "248", "", "x", "", "0", "", "1500", "9", "Y", "Y", "", " odd "}},
                {{"Y", "2", "Holding Register", "10", "2", "0", "Y", "N", "3", "4", "", "Y", "N", "w"}}};
    }
};

struct ModbusTCP {
    using Editor = TFModbus_TCP_Master_Set_Access;
    static QString& Path() { return File_ModbusTCPM_SetAccess; }
    static constexpr const char* File = "ModbusTCPM_SetAccess.xml";
    static constexpr const char* Empty = "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read/><Modbus_Write/>"
                                         "</PROFINET_Master_to_Modbus_TCP_Master><!--SW_VERSION = 1.005-->";
    static Rows Valid()
    {
        // The cell "q" carries its own double quotes, which must survive inside an XML attribute.
        // The disabled row has a three-part address and 70000 where the row above has 502, and
        // must still be kept as typed.
        return {{{"Y", "192.168.1.125", "502", "1", "Input Register", "0", "125", "1", "0", "0", "", "N", "N", "",
                  "\"q\""},
                 {"N", "10.0.0", "70000", "", "", "", "", "", "", "", "", "N", "N", "", ""}},
                {{"Y", "10.0.0.2", "0", "247", "Coil Status", "65535", "1968", "0", "N", "Y", "0", "1", "7", "N",
                  "N", "m"}}};
    }
};

struct ReceiveCAN {
    using Editor = TFReceiveCAN;
    static QString& Path() { return File_CAN_Rec_Frames; }
    static constexpr const char* File = "CAN_Rec_Frames.xml";
    static constexpr const char* Empty = "<Receive_Frames/><!--SW_VERSION = 1.000-->";
    static Rows Valid()
    {
        // The Dimension of 3 covers None, 1999 and an empty byte; the 5000 after them is the
        // fourth byte, so it passes unchecked and is still written.
        return {{{"Y", "0x7FF", "2.0A (11 bits)", "3", "0", "None", "1999", "", "5000", "", "", "", "", "r"},
                 {"N", "x", "", "9", "-1", "", "", "", "", "", "", "", "", ""}}};
    }
};

struct TransmitCAN {
    using Editor = TFTransmitCAN;
    static QString& Path() { return File_CAN_Send_Frames; }
    static constexpr const char* File = "CAN_Send_Frames.xml";
    static constexpr const char* Empty = "<Transmit_Frames/><!--SW_VERSION = 1.000-->";
    static Rows Valid()
    {
        // Both rows are enabled, so OK checks both. The first takes the highest 29-bit identifier,
        // in the $ spelling of hexadecimal, and the highest byte choice, 3399; the second may
        // leave Time empty because its timer box is N.
        return {{{"Y", "$1FFFFFFF", "2.0B (29 bits)", "8", "N", "Y", "Y", "100", "0", "1", "2", "3", "4", "5", "6",
                  "3399", "t"},
                 {"Y", "1", "2.0A (11 bits)", "1", "Y", "N", "N", "", "None", "", "", "", "", "", "", "", ""}}};
    }
};

struct KNX {
    using Editor = TFKNXAccess;
    static QString& Path() { return File_KNX_SetAccess; }
    static constexpr const char* File = "KNX_SetAccess.xml";
    static constexpr const char* Empty = "<BACnet_to_KNX><KNX_in_Write/></BACnet_to_KNX><!--SW_VERSION = 1.002-->";
    static Rows Valid()
    {
        return {{{"Y", "1.1.20", "1/2/3", "Write", "Low", "Swap16", "1,5", "N", "N", "Y", "N", "Y", "1000", "0",
                  "No", "14", "0", "k"},
                 // boxes are written "Y" or "N", also those left empty
                 {"N", "16.1.1", "0/0/0", "", "Normal", "", "", "N", "N", "N", "N", "N", "", "", "", "", "", ""}}};
    }
};

template <class Traits>
class FieldbusTableFiles : public FieldbusEditorTest<typename Traits::Editor> {
protected:
    // Start has to run before each test: it fills the path global and only then creates the
    // editor. The base depends on a template parameter, hence the this-> here and in the tests.
    void SetUp() override { this->Start(Traits::Path(), Traits::File); }
};

using TableFileTypes = ::testing::Types<ModbusRTUFile, ModbusTCP, ReceiveCAN, TransmitCAN, KNX>;
// Each test below runs once per traits struct, so two tests over five types make ten runs.
TYPED_TEST_SUITE(FieldbusTableFiles, TableFileTypes);

TYPED_TEST(FieldbusTableFiles, AFreshOkWritesTheRootWithItsVersion)
{
    // Open returns the modal result once the window closes, so mrOk shows that the click inside
    // really ended the editor.
    EXPECT_EQ(this->Open([&] {
        // Valid() only tells the number of grids here; none of its rows is filled in.
        for (int g = 0; g < TypeParam::Valid().size(); ++g) {
            EXPECT_EQ(this->editor->Grid(g)->AllCells(0, 7), "7");
            EXPECT_EQ(this->editor->Grid(g)->AllCells(1, 7), "Y");
        }
        this->editor->Btn_OK->Click();
    }),
              mrOk);
    // The whole text is compared, so an additional line break or attribute would fail too.
    EXPECT_EQ(this->Read(this->path).toStdString(), TypeParam::Empty);
    EXPECT_EQ(this->seams->Messages(), QStringList());
}

// The second row of the first table is disabled and would fail every check.
TYPED_TEST(FieldbusTableFiles, SaveShowSaveIsByteIdenticalAndDisabledRowsAreWrittenAsTyped)
{
    const Rows rows = TypeParam::Valid();
    EXPECT_EQ(this->PressOK(rows, false), QStringList());
    const QByteArray saved = this->Read(this->path).toUtf8();
    // Without this, two files holding no rows at all would compare equal and the test would prove
    // nothing.
    ASSERT_TRUE(saved.contains("<row "));
    // The second showing reads the file just saved. Its cells are compared with what was typed
    // before OK writes them again, so a value lost on loading is reported by grid and row, not
    // just as a difference in the bytes.
    EXPECT_EQ(this->Open([&] {
        for (int g = 0; g < rows.size(); ++g) {
            EXPECT_EQ(this->editor->UsedRows(g), rows[g].size());
            for (int r = 0; r < rows[g].size(); ++r)
                EXPECT_EQ(this->Cells(g, r + 1), rows[g][r]) << g << " " << r;
        }
        this->editor->Btn_OK->Click();
    }),
              mrOk);
    EXPECT_EQ(this->Read(this->path).toUtf8(), saved);
}

} // namespace
