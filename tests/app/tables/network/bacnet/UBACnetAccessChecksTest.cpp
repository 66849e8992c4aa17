// The rules of the BACnet client table, row by row, as tables of cases.

#include "app/shell/ULanguage.h"
#include "app/tables/network/bacnet/UBACnetAccessChecks.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

namespace {

using D = TBACnetDirection;

// Each test works on the rule functions alone, with no window: a table of inputs goes in and the
// returned code or text is compared. The fault texts are expected through Lang_Texts, the table
// the window reports from as well, so SetUp fills it with the default language before any row is
// checked. A case then names only an index and stays valid when the wording changes.
class BACnetRules : public ::testing::Test {
protected:
    void SetUp() override { Load_Default_Texts(); }
};

// Valid rows, cells by real column from column 0.
QStringList BACnetReadRow()
{
    // The row number sits at index 0, so an index here is the real grid column: 4 is the instance,
    // 5 the property, 6 NByte, 7 to 10 the destination and 11 the poll time. The cases rely on
    // these positions.
    return {"1", "Y", "192.168.0.10", "Analog Input", "1", "Present Value (85)", "4", "N", "", "", "",
            "1000", "0", "0", "0", "", "", "Mnemonic"};
}

QStringList BACnetWriteRow()
{
    // The data type at 4 and the priority at 7 shift the later cells against a read row: the
    // instance is 5, the property 6, NByte 8, the destination 9 to 12 and the poll time 15.
    // OnTimer at 14 is "Y", so the poll time is checked unless a case changes it.
    return {"1", "Y", "192.168.0.10", "Analog Output", "Real", "1", "Present Value (85)", "0", "4", "N", "", "", "",
            "N", "Y", "1000", "0", "0", "0", "", "", "Mnemonic"};
}

// A case holds only what differs from a valid row, so the expected fault can come from nothing but
// the changed cells.
struct RowCase {
    D direction;
    // Keys are real columns and depend on the direction: key 4 is the instance in a read row but
    // the data type in a write row.
    std::map<int, QString> cells; // changes to the valid row
    int fault;                    // text index; 0: passes
    // Carries the part of the message that depends on the row, such as the expected data type
    // "Real" or the byte limit "120".
    QString tail = {};            // appended to the fault text
    // Client type: 0 checks an IP address, 1 a number up to 254, and with 2 an empty address
    // passes.
    int type = 0;
};

TEST_F(BACnetRules, RowFaultsInTheirOrder)
{
    // Limits are tested from both sides: property 511 fails while 512 passes, and 4194303 passes
    // while 4194304 fails. For a destination length "M3" the address needs exactly three bytes, so
    // "1, 2 ,3" passes, "1,2" gives 1388 (too few) and "1,2,3,4" gives 1384. Length "6" takes an
    // IP address with its port instead.
    const RowCase cases[] = {
        {D::Read, {}, 0},
        {D::Write, {}, 0},
        // Instance read as a 64-bit number.
        {D::Read, {{4, "4294967295"}}, 0},
        {D::Read, {{4, "4294967296"}}, 1341},
        {D::Read, {{4, "-1"}}, 1341},
        {D::Read, {{4, ""}}, 1341},
        {D::Write, {{5, "4294967296"}}, 1350},
        {D::Write, {{5, ""}}, 1350},
        // Properties by object type, proprietary numbers.
        {D::Read, {{3, "Binary Input"}, {5, "Units (117)"}}, 1342},
        {D::Read, {{3, "Analog Input"}, {5, "units (117)"}}, 0},
        {D::Read, {{5, " present value (85) "}}, 0},
        {D::Read, {{5, "Scale (187)"}}, 1342},
        {D::Read, {{3, "Accumulator"}, {5, "Scale (187)"}}, 0},
        {D::Read, {{5, "512"}}, 0},
        {D::Read, {{5, "4194303"}}, 0},
        {D::Read, {{5, "511"}}, 1342},
        {D::Read, {{5, "4194304"}}, 1342},
        {D::Write, {{6, "Units (117)"}}, 1351},
        // Proprietary object types in both grids; input types cannot be written.
        {D::Read, {{3, "128"}}, 0},
        {D::Read, {{3, "1023"}}, 0},
        {D::Read, {{3, "127"}}, 1340},
        {D::Read, {{3, "1024"}}, 1340},
        {D::Write, {{3, "128"}, {4, "Octet String"}}, 0},
        {D::Write, {{3, "1023"}}, 0},
        {D::Write, {{3, "127"}}, 1349},
        {D::Write, {{3, "1024"}}, 1349},
        {D::Write, {{3, "Analog Input"}}, 1349},
        // Data types.
        {D::Write, {{4, "Double"}}, 1358, "Real"},
        {D::Write, {{3, "Positive Integer Value"}, {4, "Real"}}, 1358, "Unsigned Int"},
        {D::Write, {{3, "Life Safety Point"}, {4, "Enumerated"}}, 1352},
        {D::Write, {{3, "Large Analog Value"}, {4, "double"}, {8, "8"}}, 0},
        // NByte against the data type.
        {D::Read, {{6, "256"}}, 1343},
        {D::Write, {{3, "128"}, {4, "Boolean"}, {8, "2"}}, 1354, "1"},
        {D::Write, {{3, "128"}, {4, "Bit String"}, {8, "120"}}, 0},
        {D::Write, {{3, "128"}, {4, "Bit String"}, {8, "121"}}, 1354, "120"},
        {D::Write, {{7, "17"}}, 1353},
        // Addresses by client type.
        {D::Read, {{2, "192.168.0"}}, 1338},
        {D::Read, {{2, " 192.168.0.1 "}}, 0},
        {D::Write, {{2, "192.168.0.256"}}, 1347},
        {D::Read, {{2, "254"}}, 0, {}, 1},
        {D::Read, {{2, "255"}}, 1339, {}, 1},
        {D::Write, {{2, "x"}}, 1348, {}, 1},
        {D::Read, {{2, ""}}, 0, {}, 2},
        // Destinations.
        {D::Read, {{7, "Y"}, {8, "1"}, {9, "M3"}, {10, "1, 2 ,3"}}, 0},
        {D::Read, {{7, "Y"}, {8, "1"}, {9, "M3"}, {10, "1,2"}}, 1388},
        {D::Read, {{7, "Y"}, {8, "1"}, {9, "M3"}, {10, "1,2,3,4"}}, 1384},
        {D::Read, {{7, "Y"}, {8, "1"}, {9, "M3"}, {10, "1,300,3"}}, 1382},
        {D::Read, {{7, "Y"}, {8, "1"}, {9, "M3"}, {10, " "}}, 1388},
        {D::Write, {{9, "Y"}, {10, "1"}, {11, "m8"}, {12, ""}}, 1389},
        {D::Write, {{9, "Y"}, {10, "1"}, {11, "M2"}, {12, "1,2,3"}}, 1385},
        {D::Write, {{9, "Y"}, {10, "1"}, {11, "M1"}, {12, "-1"}}, 1383},
        {D::Read, {{7, "Y"}, {8, "1"}, {9, "6"}, {10, "192.168.0.15:47808"}}, 0},
        {D::Read, {{7, "Y"}, {8, "1"}, {9, "6"}, {10, "192.168.0.15"}}, 1374},
        {D::Write, {{9, "y"}, {10, "1"}, {11, "6"}, {12, "192.168.0.15"}}, 1379},
        {D::Read, {{7, "Y"}, {8, "0"}, {9, "1"}, {10, "1"}}, 1370},
        {D::Read, {{7, "Y"}, {8, "1"}, {9, "3"}, {10, "1"}}, 1371},
        {D::Read, {{7, "Y"}, {8, "1"}, {9, "M9"}, {10, "1"}}, 1386},
        {D::Read, {{7, "Y"}, {8, "1"}, {9, ""}, {10, "1"}}, 1386},
        {D::Read, {{7, "Y"}, {8, "1"}, {9, "1"}, {10, "256"}}, 1372},
        {D::Write, {{9, "Y"}, {10, "65535"}, {11, "2"}, {12, "0"}}, 1378},
        {D::Read, {{7, "N"}, {8, "0"}, {9, "x"}}, 0},
        // Poll time: always read, written only on a timer.
        {D::Read, {{11, ""}}, 1344},
        {D::Write, {{14, "N"}, {15, ""}}, 0},
        {D::Write, {{14, "Y"}, {15, "100000001"}}, 1355},
        {D::Read, {{12, "65536"}}, 1345},
        {D::Write, {{16, ""}}, 1356},
        // The first fault wins.
        {D::Read, {{3, "x"}, {4, "x"}}, 1340},
    };
    for (const RowCase& c : cases) {
        // Built anew for each case, so a changed cell never reaches the next one.
        QStringList row = c.direction == D::Read ? BACnetReadRow() : BACnetWriteRow();
        QString trace;
        for (const auto& [col, text] : c.cells) {
            // The column must exist in the row, as the index is not checked here.
            row[col] = text;
            trace += QString::number(col) + "=" + text + " ";
        }
        SCOPED_TRACE(trace.toStdString());
        // Index 0 stands for a pass and expects an empty text. The case with "121" bytes for a Bit
        // String expects text 1354 followed by "120".
        const QString expected = c.fault ? Lang_Texts[c.fault] + c.tail : QString();
        EXPECT_EQ(BACnet_Row_Fault(row, c.direction, c.type), expected);
    }
}

TEST_F(BACnetRules, ObjectTypeCodesAndByteLimits)
{
    // Blanks around the name and its case do not matter. The code depends on the direction too:
    // Accumulator is 1 for reading but -1, not allowed, for writing.
    EXPECT_EQ(Check_Object_Type(" analog value ", D::Read), 12);
    EXPECT_EQ(Check_Object_Type("Accumulator", D::Read), 1);
    EXPECT_EQ(Check_Object_Type("Accumulator", D::Write), -1);
    EXPECT_EQ(Check_Object_Type("Life Safety Zone", D::Write), 15);
    EXPECT_EQ(Check_Object_Type("Device", D::Read), -1);
    // A name the function does not know gets 255, the same limit as Octet String, so an unknown
    // type is not refused at this point.
    const std::pair<const char*, int> limits[] = {{"Null", 0}, {" boolean ", 1}, {"Object ID", 4}, {"Double", 8},
                                                  {"Bit String", 120}, {"Octet String", 255}, {"other", 255}};
    for (const auto& [type, most] : limits)
        EXPECT_EQ(Check_Num_Byte_Max(type), most) << type;
    EXPECT_EQ(Check_Data_Type("anything", 5, 4), 1000);
    EXPECT_EQ(Aspected_Data_Type_Value(5, 200), "");
}

TEST_F(BACnetRules, ReadHints)
{
    // The hint needs both texts: Present Value gives "1" for Binary Input, "8" for Large Analog
    // Value and nothing for Analog Value. A bare property number, an empty type or a blank
    // property gives no hint.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Binary Input", "Present Value (85)", "1"}, {"Analog Value", "Present Value (85)", ""},
        {"Accumulator", "PreScale (185)", "5"},      {"Large Analog Value", "Present Value (85)", "8"},
        {"Analog Input", "Object Type (79)", "2"},   {"Analog Input", "600", ""},
        {"", "Present Value (85)", ""},              {"Binary Input", " ", ""},
    };
    for (const auto& [type, property, hint] : cases)
        EXPECT_EQ(BACnet_Read_Hint(type, property), hint) << type << " / " << property;
}

} // namespace
