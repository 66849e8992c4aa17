/*
 * Checks the conversion between column numbers and letters and the parsing of cell and range
 * references. Rows and columns count from 1; bad input gives -1, an empty text or false.
 */
#include "platform/office/workbook/formulas/CellAddress.h"

#include <gtest/gtest.h>

using namespace platform::office;

TEST(CellAddress, ColumnNamesGoBothWaysPastTwoLetters)
{
    // Letters act as digits from 1 to 26 with no zero, so ZZ is 26 * 26 + 26 = 702 and AAA follows
    // as 703.
    const std::pair<int, const char*> cases[] = {{1, "A"},    {26, "Z"},    {27, "AA"},   {52, "AZ"},   {53, "BA"},
                                                 {256, "IV"}, {702, "ZZ"},  {703, "AAA"}, {16384, "XFD"}};
    for (const auto& [n, name] : cases) {
        EXPECT_EQ(ExcelColumnName(n), QString::fromLatin1(name)) << n;
        EXPECT_EQ(ExcelColumnIndex(QString::fromLatin1(name)), n) << name;
    }
    EXPECT_EQ(ExcelColumnIndex("iv"), 256);
    for (const char* bad : {"", "A1", "$A", "ÄB"})
        EXPECT_EQ(ExcelColumnIndex(QString::fromUtf8(bad)), -1) << bad;
    EXPECT_TRUE(ExcelColumnName(0).isEmpty());
}

TEST(CellAddress, RangesParseInAnyCornerOrderAndRefuseNonsense)
{
    CellRef a, b;
    // The corners are sorted by row and by column, and the dollar signs are dropped.
    ASSERT_TRUE(ParseRangeRef("$C$10:A2", a, b));
    EXPECT_EQ(a.Row, 2);
    EXPECT_EQ(a.Col, 1);
    EXPECT_EQ(b.Row, 10);
    EXPECT_EQ(b.Col, 3);
    // A single cell sets both corners; AB is 26 + 2 = 28.
    ASSERT_TRUE(ParseRangeRef("AB1", a, b));
    EXPECT_EQ(b.Col, 28);
    for (const char* bad : {"", "A", "1", "A0", "A1:", "A-1", "A99999999999"})
        EXPECT_FALSE(ParseRangeRef(QString::fromLatin1(bad), a, b)) << bad;
    EXPECT_EQ(CellRefText({5, 3}, true), "$C$5");
}
