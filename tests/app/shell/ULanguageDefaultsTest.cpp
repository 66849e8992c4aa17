#include "app/shell/ULanguageDefaults.h"

#include <gtest/gtest.h>

#include <iterator>

// Messages this program adds in free entries of its windows' text blocks;
// every other entry outside the built-in English table is a filler.
constexpr int Added_Texts[] = {1038, 1039, 1040, 1041, 1042, 1043, 1044, 1045, 1046, 1106, 1107, 1108, 1109, 1256, 1394, 1395, 1422, 1423,
                               1424, 1425, 1426, 1427, 1428, 1561, 1562, 3592, 3593, 3594, 3595, 3596, 3597, 3598, 3599,
                               3766, 3767, 3768, 4968, 4969, 4970, 6287, 6288, 6289, 6290,
                               6291, 6292, 6293,
                               // the OPC UA client's headers, hints and messages
                               5505, 5506, 5507, 5508, 5509, 5510, 5511, 5512, 5513, 5514, 5515, 5516, 5517,
                               5518, 5519, 5520, 5521, 5522, 5523, 5524, 5525, 5526, 5527, 5528, 5529, 5530,
                               5531, 5532, 5533, 5534, 5535, 5536, 5537, 5538, 5539, 5730, 5731,
                               // the fieldbus description files and the GSDML name dialog
                               1110, 1111, 4809,
                               // the parameter form's question before it replaces an unreadable file
                               2933,
                               // the DeviceNet offsets outside the data area, the DMX channel count
                               3926, 3927, 3928, 4013,
                               // the check of the tables before Update Device, the EDE import's
                               // count of further bad lines, data set members kept without a catalog member
                               1112, 1429, 4971,
                               // the one reading of the configuration files: refusals of the parameters,
                               // rows past a table, SNMP names and descriptions longer than their fields
                               1113, 1114, 1115, 2934, 2935, 2936, 2937, 2938, 2939, 2940, 6294, 6295, 6296, 6297,
                               // rows nested or misplaced in a table file, a position past the last one,
                               // bank files kept as a pair
                               1116, 1117, 2941, 6298, 6299,
                               // a C array of decimal-looking items, which names two keys; a
                               // character a text field does not show, refused where it is pasted
                               2942, 2943,
                               // an element among a table's rows or a form element in another letter
                               // case; why a key paste or a key in the file is refused
                               1118, 1119, 2944, 2945,
                               // a row attribute written nearly as the table's, an element of another
                               // name carrying a row's attributes
                               1120, 1121,
                               // a file another program changed since a window read it; the
                               // settings file that cannot be read
                               1047, 1048, 1049};

TEST(DefaultTexts, HoldsEveryIndexWithFillersAndOneEmptyText)
{
    for (int index : Added_Texts)
        EXPECT_NE(Default_Text(index), QLatin1String(" ")) << "index " << index;
    const int added = int(std::size(Added_Texts));
    int fillers = 0;
    int texts = 0;
    int empty = 0;
    for (int i = 0; i < Default_Texts_Count; ++i) {
        const QString text = Default_Text(i);
        if (text == QLatin1String(" "))
            ++fillers;
        else if (text.isEmpty())
            ++empty;
        else
            ++texts;
    }
    EXPECT_EQ(Default_Texts_Count, 6300);
    EXPECT_EQ(fillers, 2813 - added);
    EXPECT_EQ(texts, 3486 + added);
    EXPECT_EQ(empty, 1);
    EXPECT_TRUE(Default_Text(2592).isEmpty());
}

TEST(DefaultTexts, KeepsTheTextsExactly)
{
    const struct {
        int index;
        const char16_t* text;
    } cases[] = {
        {0, u"Begin"},
        {9, u"None Configuration Opened "},
        {11, u"Opened Configuration of the Converter : "},
        {12, u"Information"},
        {18, u"Error! Project not Valid"},
        {33, u"Scan && Decode"},
        {306, u" / "},
        {497, u"Error LoRa!! Payload Size must be between 1 and %d"},
        {1242, u"Warning!! Max Payload Size not Set Up. Set it in \"Set Communication\" section"},
        {5326, u"Description for the M-Bus meter (defined in the section \u201CM-Bus\u201D)"},
        {6144, u"!! OID string cannot contains number major of $FFFFFFFF between two \".\""},
        {6286, u"!! [SNMP Write] Conversion must be selected"},
        // fillers at the end of a block, between blocks and in unused blocks
        {86, u" "},
        {99, u" "},
        {5540, u" "},
        {5505, u"Swap"},
        {5519, u"Error in Server Number %d in Read Variable %d!! Var/Array cannot be empty"},
        {6199, u" "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Default_Text(c.index), QString::fromUtf16(c.text)) << "index " << c.index;
}

TEST(DefaultTexts, OutsideTheTableIsEmpty)
{
    EXPECT_TRUE(Default_Text(-1).isEmpty());
    EXPECT_TRUE(Default_Text(6300).isEmpty());
}
