// The checks of OK over the OPC UA client model and the automatic positions.

#include "app/tables/network/opcua/UOPC_UA_Client_AccessChecks.h"

#include "app/shell/ULanguage.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A read variable that passes every check.
std::unique_ptr<TOPC_UA_Variable> GoodRead(const QString& type = "Int32")
{
    auto v = std::make_unique<TOPC_UA_Variable>();
    v->Enable = true;
    v->DispalyName = "v";
    v->SetVarType(type);
    v->VarArray = "Variable";
    v->Start = "0";
    v->Len = "0";
    v->Time = "100";
    v->Position = "0";
    v->StartBit = "0";
    return v;
}

// Starts from the good read variable and differs only in On Timer and Time. With On Timer at "N"
// an empty Time is allowed, so the unchanged variable passes.
std::unique_ptr<TOPC_UA_Variable> GoodWrite()
{
    auto v = GoodRead();
    v->OnTimer = "N";
    v->Time = "";
    return v;
}

// Checks one variable at a time: a good variable is spoiled by a small change, and the fault text
// is compared with the language text of the expected number.
class OpcUaChecks : public ::testing::Test {
protected:
    // Both the expected texts and the faults come from the language table, so it has to be filled
    // before each test.
    void SetUp() override { Load_Default_Texts(); }

    // One server with one variable changed by `change`; the fault shown.
    static QString FaultOf(bool read, const std::function<void(TOPC_UA_Variable&)>& change)
    {
        // The list holds a single server with a single variable, so a fault names server 1 and
        // variable 1, the default numbers of Text.
        OPC_UA_Servers servers;
        servers.push_back(std::make_unique<TOPC_UA_Server>());
        auto v = read ? GoodRead() : GoodWrite();
        change(*v);
        (read ? servers[0]->Var_List_R : servers[0]->Var_List_W).push_back(std::move(v));
        return OPC_UA_Client_Fault(servers);
    }
    // The text with server, variable and the last position in its directives.
    static QString Text(int index, int s = 1, int v = 1)
    {
        QString text = Lang_Texts[index];
        // Each pass fills the first "%d" still left, so the order is server, variable, last
        // position. A text with only two directives ignores 1499, and one with none comes back
        // unchanged.
        for (int n : {s, v, 1499}) {
            const int at = text.indexOf(QStringLiteral("%d"));
            if (at >= 0)
                text.replace(at, 2, QString::number(n));
        }
        return text;
    }
};

TEST_F(OpcUaChecks, ReadChecksInTheirOrder)
{
    // Several rows break more than one rule to fix the order of the checks. A ByteString array
    // with Start "-1" gives 5522, so the ban on arrays of that type comes before the check of
    // Start. Position ends at 1499 and start bit at 7, with the next value refused. A trailing
    // blank in Length "5 " is accepted, and a disabled variable is not checked at all.
    const struct {
        std::function<void(TOPC_UA_Variable&)> change;
        int text; // 0: passes
    } cases[] = {
        {[](TOPC_UA_Variable& v) { v.VarArray = "  "; }, 5519},
        {[](TOPC_UA_Variable& v) { v.SetVarType("String"), v.VarArray = " array "; }, 5522},
        {[](TOPC_UA_Variable& v) { v.SetVarType("ByteString"), v.VarArray = "Array", v.Start = "-1"; }, 5522},
        {[](TOPC_UA_Variable& v) { v.VarArray = "Array", v.Start = "x"; }, 5523},
        {[](TOPC_UA_Variable& v) { v.VarArray = "Array", v.Len = ""; }, 5524},
        // a number type that is no array has no Start and Length to check
        {[](TOPC_UA_Variable& v) { v.Start = "-1", v.Len = "-1"; }, 0},
        {[](TOPC_UA_Variable& v) { v.SetVarType("String"), v.Start = "-2"; }, 5520},
        {[](TOPC_UA_Variable& v) { v.SetVarType("String"), v.Len = "5 "; }, 0},
        {[](TOPC_UA_Variable& v) { v.SetVarType("String"), v.Len = "x5"; }, 5521},
        {[](TOPC_UA_Variable& v) { v.Time = " "; }, 5497},
        {[](TOPC_UA_Variable& v) { v.Time = "0"; }, 5498},
        {[](TOPC_UA_Variable& v) { v.Position = ""; }, 5499},
        {[](TOPC_UA_Variable& v) { v.Position = "1499"; }, 0},
        {[](TOPC_UA_Variable& v) { v.Position = "1500"; }, 5500},
        {[](TOPC_UA_Variable& v) { v.Position = "-1"; }, 5500},
        {[](TOPC_UA_Variable& v) { v.StartBit = ""; }, 5533},
        {[](TOPC_UA_Variable& v) { v.StartBit = "7"; }, 0},
        {[](TOPC_UA_Variable& v) { v.StartBit = "8"; }, 5534},
        {[](TOPC_UA_Variable& v) { v.Enable = false, v.Time = "", v.VarArray = ""; }, 0},
    };
    // The index is added to the output because the changes are lambdas and cannot be printed.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(FaultOf(true, cases[i].change), cases[i].text ? Text(cases[i].text) : QString()) << "case " << i;
}

TEST_F(OpcUaChecks, WriteChecksInTheirOrder)
{
    // Time matters only when On Timer is "Y": empty gives 5501 and "0" gives 5502. The last row
    // shows that array kind and Start, which are checked for read variables, are not checked for
    // write variables.
    const struct {
        std::function<void(TOPC_UA_Variable&)> change;
        int text;
    } cases[] = {
        {[](TOPC_UA_Variable&) {}, 0}, // On Timer "N" with an empty Time
        {[](TOPC_UA_Variable& v) { v.OnTimer = "Y"; }, 5501},
        {[](TOPC_UA_Variable& v) { v.OnTimer = "Y", v.Time = "0"; }, 5502},
        {[](TOPC_UA_Variable& v) { v.OnTimer = "Y", v.Time = "1", v.Position = ""; }, 5503},
        {[](TOPC_UA_Variable& v) { v.Position = "1500"; }, 5504},
        {[](TOPC_UA_Variable& v) { v.StartBit = " "; }, 5535},
        {[](TOPC_UA_Variable& v) { v.StartBit = "9"; }, 5536},
        {[](TOPC_UA_Variable& v) { v.VarArray = "", v.SetVarType("String"), v.Start = "-1"; }, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(FaultOf(false, cases[i].change), cases[i].text ? Text(cases[i].text) : QString()) << "case " << i;
}

TEST_F(OpcUaChecks, MessagesNameServerAndPlaceInTheList)
{
    // The full wording is spelled out here, so a mistake shared by the helper Text and the checks
    // would still show.
    EXPECT_EQ(FaultOf(true, [](TOPC_UA_Variable& v) { v.Time.clear(); }),
              "Error in Server Number 1 in Read Variable 1!! Time cannot be empty");
    EXPECT_EQ(FaultOf(true, [](TOPC_UA_Variable& v) { v.Position = "1500"; }),
              "Error in Server Number 1 in Read Variable 1!! Position must be between 0 and 1499");

    // disabled variables are counted: the fault is the second server's third write variable
    OPC_UA_Servers servers;
    // Both servers start free of faults, with one read and three write variables each. Every fault
    // found below therefore comes from the changes that follow.
    for (int s = 0; s < 2; ++s) {
        servers.push_back(std::make_unique<TOPC_UA_Server>());
        servers[s]->Var_List_R.push_back(GoodRead());
        for (int k = 0; k < 3; ++k)
            servers[s]->Var_List_W.push_back(GoodWrite());
    }
    servers[1]->Var_List_W[1]->Enable = false;
    servers[1]->Var_List_W[1]->Position = "x";
    // Write variables 2 and 3 have the same bad position, but 2 is disabled and skipped. The
    // message says 3 because the number is the place in the list, not a count of enabled
    // variables. Text that is no number gets the range message, not the one for an empty field.
    servers[1]->Var_List_W[2]->Position = "x";
    EXPECT_EQ(OPC_UA_Client_Fault(servers),
              "Error in Server Number 2 in Write Variable 3!! Position must be between 0 and 1499");
    // the read variables of a server go before its write variables
    servers[1]->Var_List_R[0]->StartBit = "";
    EXPECT_EQ(OPC_UA_Client_Fault(servers), Text(5533, 2, 1));
    // No servers means nothing to refuse, and the empty string is the sign of no fault.
    EXPECT_EQ(OPC_UA_Client_Fault({}), QString());
}

TEST_F(OpcUaChecks, ATextWithOtherDirectivesIsShownAsItStands)
{
    // A translated text may lack the "%d" directives. The numbers are then left out and "%s" is
    // not filled.
    Lang_Texts.SetStrings(5497, QStringLiteral("Zeit fehlt in %s"));
    EXPECT_EQ(FaultOf(true, [](TOPC_UA_Variable& v) { v.Time.clear(); }), "Zeit fehlt in %s");
}

TEST(OpcUaPositions, BytesOfEachDataType)
{
    // The type name is matched without regard to case, as "boolean" shows. Strings and byte
    // strings get a fixed 20 bytes, and an unknown or empty name gives 0.
    const struct {
        const char* type;
        int bytes;
    } cases[] = {{"boolean", 1}, {"UInt8", 1}, {"Int16", 2}, {"Float", 4}, {"UInt32", 4}, {"DateTime", 8},
                 {"Double", 8},  {"Guid", 16}, {"String", 20}, {"ByteString", 20}, {"Bit", 0}, {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GetLenVarType(c.type), c.bytes) << c.type;
}

TEST(OpcUaPositions, StartPositionLooksPastEveryServerAbove)
{
    OPC_UA_Servers servers;
    for (int i = 0; i < 3; ++i)
        servers.push_back(std::make_unique<TOPC_UA_Server>());
    auto add = [](OPC_UA_Variables& list, const char* type, const char* position) {
        auto v = std::make_unique<TOPC_UA_Variable>();
        v->SetVarType(type);
        v->Position = position;
        list.push_back(std::move(v));
    };
    // The Int32 fills bytes 0 to 3 and the Double at 4 ends before 12, so the next read position
    // is 12. The Boolean's position is no number and counts as 0, so its single byte makes the
    // next write position 1.
    add(servers[0]->Var_List_R, "Int32", "0");
    add(servers[0]->Var_List_R, "Double", "4");
    add(servers[0]->Var_List_W, "Boolean", "not a number");
    for (const char* type : {"Int16", "DateTime", "String"})
        add(servers[1]->Var_List_R, type, "");
    // The start value -1 is no valid position, so the first comparison fails unless both numbers
    // were really set.
    int read = -1, write = -1;
    // Server 0 has nothing above it, and its own variables must not count, so both positions start
    // at 0.
    Start_Position(servers, 0, read, write);
    EXPECT_EQ(std::pair(read, write), std::pair(0, 0));
    Start_Position(servers, 1, read, write);
    EXPECT_EQ(std::pair(read, write), std::pair(12, 1));
    // Numbering goes on from 12: the Int16 takes 2 bytes, so the DateTime stands at 14, and its 8
    // bytes put the String at 22.
    Number_Positions(*servers[1], read, write);
    QStringList positions;
    for (const auto& v : servers[1]->Var_List_R)
        positions << v->Position;
    EXPECT_EQ(positions, QStringList({"12", "14", "22"}));
    // the third server sees past both above it; an empty server in between changes nothing
    servers[1]->Var_List_R.clear();
    // Server 1 now has no variables, so 12 and 1 can only come from server 0, two places above.
    Start_Position(servers, 2, read, write);
    EXPECT_EQ(std::pair(read, write), std::pair(12, 1));
}

} // namespace
