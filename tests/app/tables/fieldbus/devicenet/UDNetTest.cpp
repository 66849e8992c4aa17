// The DeviceNet network table: the slave rules, a table that ends only at an
// ID cell that is empty as it stands, the 64th row checked like the others,
// and a file that comes back byte for byte.

#include "app/tables/fieldbus/devicenet/UDNet.h"
#include "app/tables/fieldbus/devicenet/UDNetChecks.h"
#include "tests/app/tables/fieldbus/FieldbusEditorFixture.h"

namespace {

TEST(DNetChecks, SlaveRows)
{
    const struct {
        QStringList cells; // from column 0
        int fault;
    } cases[] = {
        {{"1", "63", "65535", "0", ""}, 0},
        {{"1", "0x3F", "$FFFF", "x0", ""}, 0},
        {{"1", "64", "1", "1", ""}, 3824},
        {{"1", " ", "1", "1", ""}, 3824},
        {{"1", "-1", "1", "1", ""}, 3824},
        {{"1", "1", "65536", "1", ""}, 3825},
        {{"1", "1", "", "1", ""}, 3825},
        {{"1", "1", "1", "65536", ""}, 3826},
        {{"1", "1", "1", "1 ", ""}, 0},
        {{"1", "1", "1", "1.5", ""}, 3826},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DNet_Row_Fault(c.cells), TFieldFault{c.fault}) << c.cells.join('|').toStdString();
}

class DNetEditor : public FieldbusEditorTest<TFDNet> {
protected:
    void SetUp() override { Start(File_DNETM_Net, "DNETM_Net.xml"); }
};

TEST_F(DNetEditor, MessagesNameTheRow)
{
    EXPECT_EQ(PressOK({{{"64", "1", "1"}}}, true), QStringList{"Error in row 1!! ID must be 0 or 63"});
    EXPECT_EQ(PressOK({{{"1", "65536", "1"}}}, true), QStringList{"Error in row 1!! Number Byte IN must be 0 or 65535"});
    EXPECT_EQ(PressOK({{{"1", "1", "65536"}}}, true),
              QStringList{"Error in row 1!! Number Byte OUT must be 0 or 65535"});
    // a blank ID is a slave row, not the table's end
    EXPECT_EQ(PressOK({{{"1", "1", "1"}, {" ", "1", "1"}, {}, {"2", "1", "1"}}}, true),
              QStringList{"Error in row 2!! ID must be 0 or 63"});
    QList<QStringList> full(63, QStringList{"1", "1", "1"});
    full << QStringList{"64", "1", "1"};
    EXPECT_EQ(PressOK({full}, true), QStringList{"Error in row 64!! ID must be 0 or 63"});
    full.last()[0] = "63";
    EXPECT_EQ(PressOK({full}, false), QStringList());
}

TEST_F(DNetEditor, AFreshOkWritesTheRootAndTheFileComesBackByteForByte)
{
    EXPECT_EQ(Open([&] {
        EXPECT_EQ(editor->ESG()->RowCount(), 65);
        EXPECT_EQ(Cells(0, 5), QStringList(4));
        editor->Btn_OK->Click();
    }),
              mrOk);
    EXPECT_EQ(Read(path).toStdString(), "<DNET_Net/><!--SW_VERSION = 1.000-->");

    const QList<QStringList> rows{{"10", "2", "2", "a & <b>"}, {"0x3F", "0", "65535", " odd "}};
    EXPECT_EQ(PressOK({rows}, false), QStringList());
    const QByteArray saved = Read(path).toUtf8();
    EXPECT_EQ(Open([&] {
        EXPECT_EQ(Cells(0, 1), rows[0]);
        EXPECT_EQ(Cells(0, 2), rows[1]);
        editor->Btn_OK->Click();
    }),
              mrOk);
    EXPECT_EQ(Read(path).toUtf8(), saved);
}

} // namespace
