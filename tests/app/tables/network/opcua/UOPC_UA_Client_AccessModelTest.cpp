// The text forms of an OPC UA variable's node identifier and data type.

#include "app/tables/network/opcua/UOPC_UA_Client_AccessModel.h"
#include "platform/core/locale/FormatSettings.h"

#include <QtCore/QLocale>

#include <gtest/gtest.h>

#include <cstring>

namespace {

TOPC_UA_Variable Node(const QString& type, const QString& id)
{
    TOPC_UA_Variable v;
    v.SetNodeType(type);
    v.SetNodeID(id);
    return v;
}

TEST(OpcUaVariable, GuidTextsReadBackInUpperCaseWithTheirSixteenBytes)
{
    const TOPC_UA_Variable v = Node("guid", "6ba7b810-9dad-11d1-80b4-00c04fd430c8");
    EXPECT_EQ(v.NodeType(), "Guid");
    EXPECT_EQ(v.NodeID(), "6BA7B810-9DAD-11D1-80B4-00C04FD430C8");
    EXPECT_EQ(v.guide1, 0x6BA7B810u);
    EXPECT_EQ(v.guide2, 0x9DAD);
    EXPECT_EQ(v.guide3, 0x11D1);
    const uint8_t last[8] = {0x80, 0xB4, 0x00, 0xC0, 0x4F, 0xD4, 0x30, 0xC8};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(v.guide4[i], last[i]) << i;
    // what the read form writes gives the same fields back
    const TOPC_UA_Variable again = Node("Guid", v.NodeID());
    EXPECT_EQ(again.NodeID(), v.NodeID());
    EXPECT_EQ(0, std::memcmp(again.guide4, v.guide4, 8));
}

TEST(OpcUaVariable, BrokenGuidTextsGiveZerosWhereTheyFail)
{
    const struct {
        const char* text;
        const char* read;
    } cases[] = {
        {"  0000000A-000B-000C-0102-030405060708  ", "0000000A-000B-000C-0102-030405060708"},
        {"zz-1-2-0304-05", "00000000-0001-0002-0304-050000000000"}, // "zz" is no number
        {"123456789-1-1", "00000000-0001-0001-0000-000000000000"},  // nine digits overflow
        {"", "00000000-0000-0000-0000-000000000000"},
        {"1", "00000001-0000-0000-0000-000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Node("Guid", c.text).NodeID(), c.read) << c.text;
}

TEST(OpcUaVariable, NodeIdentifiersByType)
{
    const struct {
        const char* type;
        const char* id;
        const char* readType;
        const char* read;
    } cases[] = {
        {"Numeric", "4294967295", "Numeric", "4294967295"},
        {"Numeric", "4294967296", "Numeric", "0"},
        {"Numeric", "-1", "Numeric", "0"},
        {"Numeric", "12a", "Numeric", "0"},
        {"STRING", " Tank.Level ", "String", " Tank.Level "},
        {"ByteString", "AQID", "ByteString", "AQID"},
        {"Opaque", "77", "Numeric", "77"}, // an unknown type is Numeric
    };
    for (const auto& c : cases) {
        const TOPC_UA_Variable v = Node(c.type, c.id);
        EXPECT_EQ(v.NodeType(), c.readType) << c.type;
        EXPECT_EQ(v.NodeID(), c.read) << c.type << " " << c.id;
    }
    // a type the texts do not name reads empty both ways
    TOPC_UA_Variable other;
    other.identifierType = 1;
    other.SetNodeID("5");
    EXPECT_EQ(other.NodeType(), "");
    EXPECT_EQ(other.NodeID(), "");
    EXPECT_EQ(other.numeric, 0u);
}

TEST(OpcUaVariable, DataTypesAndNamespaceIndexes)
{
    TOPC_UA_Variable v;
    const struct {
        const char* text;
        int code;
    } types[] = {{"double", 10}, {"BYTESTRING", 14}, {"Int8", 1}, {"x", 0}, {"", 0}};
    for (const auto& t : types) {
        v.dataType = 5;
        v.SetVarType(t.text);
        EXPECT_EQ(v.dataType, t.code) << t.text;
    }
    for (int code : {15, -1, 0}) {
        v.dataType = code;
        EXPECT_EQ(v.VarType(), "Boolean") << code;
    }
    v.dataType = 12;
    EXPECT_EQ(v.VarType(), "DateTime");
    EXPECT_EQ(Name_Space_Index("65537"), 1);
    EXPECT_EQ(Name_Space_Index("3"), 3);
    EXPECT_EQ(Name_Space_Index("three"), 0);
}

// What users of the client table met: a numeric node identifier or a
// namespace index typed "$10" or "0x10" was stored as 16, "12 " as 0 where
// " 12" was 12, and one in full-width or Arabic-Indic digits as 0. Both are
// decimal numbers as a person writes them: no hexadecimal prefix, a blank at
// either end taken, every script's digits, the locale's groups.
TEST(OpcUaVariable, NumericIdentifiersAndNamespacesReadAsAPersonWritesThem)
{
    const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(QLocale(QStringLiteral("en_US"))));
    const struct {
        const char* text;
        const char* id;      // the numeric identifier the row stores
        uint16_t nameSpace;  // the namespace index
    } cases[] = {
        {"12", "12", 12},
        {" 12", "12", 12},
        {"12 ", "12", 12},
        {"12\u00a0", "12", 12},
        {"$10", "0", 0},
        {"0x10", "0", 0},
        {"x10", "0", 0},
        {"\uff11\uff12", "12", 12},
        {"\u0661\u0662", "12", 12},
        {"1,234", "1234", 1234},
        {"12.0", "0", 0},
        {"12a", "0", 0},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(Node("Numeric", text).NodeID(), QString::fromLatin1(c.id)) << c.text;
        EXPECT_EQ(Name_Space_Index(text), c.nameSpace) << c.text;
    }
}

TEST(OpcUaVariable, ANewVariableIsANumericBooleanAtZero)
{
    const TOPC_UA_Variable v;
    EXPECT_FALSE(v.Enable);
    EXPECT_EQ(v.NodeType(), "Numeric");
    EXPECT_EQ(v.NodeID(), "0");
    EXPECT_EQ(v.VarType(), "Boolean");
    EXPECT_EQ(v.StartBit, "0");
    EXPECT_TRUE(v.Time.isEmpty() && v.Position.isEmpty() && v.VarArray.isEmpty());
}

} // namespace
