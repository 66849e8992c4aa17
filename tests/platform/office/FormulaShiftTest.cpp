// Formula texts moved by a number of rows and columns, as the cells that
// share a formula compute it.

#include "platform/office/workbook/FormulaShift.h"

#include <gtest/gtest.h>

using platform::office::ShiftFormula;

namespace {

struct Shift {
    const char* formula;
    int rows, cols;
    const char* expected; // nullptr: refused
};

} // namespace

TEST(FormulaShift, RelativePartsMoveAndEverythingElseStays)
{
    const Shift cases[] = {
        {"A2*2", 1, 0, "A3*2"},
        {"A2*2", 0, 2, "C2*2"},
        {"$A$1+$A1+A$1+A1", 2, 3, "$A$1+$A3+D$1+D3"},
        {"SUM(A1:B2)", 1, 1, "SUM(B2:C3)"},
        {"SUM($A$1:B2)", 1, 1, "SUM($A$1:C3)"},
        {"Sheet1!A1+'My Sheet'!B$2+'It''s'!$C3", 1, 1, "Sheet1!B2+'My Sheet'!C$2+'It''s'!$C4"},
        {"SUM(Sheet1!A1:B2)", 3, 0, "SUM(Sheet1!A4:B5)"},
        {"'Sheet 1:Sheet 3'!A1", 1, 0, "'Sheet 1:Sheet 3'!A2"},
        {"A1&\"A1\"&\"say \"\"B2\"\"\"", 1, 0, "A2&\"A1\"&\"say \"\"B2\"\"\""},
        {"LOG10(A1)+ATAN2(B1,C1)+_xlfn.XLOOKUP(D1,E:E,F:F)", 1, 1, "LOG10(B2)+ATAN2(C2,D2)+_xlfn.XLOOKUP(E2,F:F,G:G)"},
        {"SUM(A:A)+SUM($B:C)+SUM(1:1)+SUM($2:3)", 2, 1, "SUM(B:B)+SUM($B:D)+SUM(3:3)+SUM($2:5)"},
        {"Sheet1!A:B+Sheet1!2:2", 1, 1, "Sheet1!B:C+Sheet1!3:3"},
        {"Total*Rate_2+TRUE+A1", 1, 0, "Total*Rate_2+TRUE+A2"},
        {"TAX2023+XFE1+A1.B2", 1, 0, "TAX2024+XFE1+A1.B2"},
        {"1.5E+3+2E1+A1%", 1, 0, "1.5E+3+2E1+A2%"},
        {"IF(ISERROR(A1),#N/A,#DIV/0!)+#REF!", 1, 0, "IF(ISERROR(A2),#N/A,#DIV/0!)+#REF!"},
        {"Table1[[#This Row],[A1]]+[1]Sheet1!A1+A1#", 1, 0, "Table1[[#This Row],[A1]]+[1]Sheet1!A2+A2#"},
        {"Table1['[x']]+A1", 1, 0, "Table1['[x']]+A2"},
        {"{1,\"A1\";2,3}+A1", 1, 0, "{1,\"A1\";2,3}+A2"},
        {"a1+b$2", 1, 1, "B2+C$2"},
        {"Données!A1+\"é\"&A1", 0, 1, "Données!B1+\"é\"&B1"},
        {"C3-B2", -1, -1, "B2-A1"},
        // Moved out of the sheet, or not readable as a whole.
        {"A1", -1, 0, nullptr},
        {"A1:B2", 0, -1, nullptr},
        {"XFD1", 0, 1, nullptr},
        {"A1048576", 1, 0, nullptr},
        {"A:A", 0, -1, nullptr},
        {"A1&\"open", 1, 0, nullptr},
        {"'Sheet 1!A1", 1, 0, nullptr},
        {"'Sheet 1'A1", 1, 0, nullptr},
        {"Table1[[Col]+A1", 1, 0, nullptr},
        {"A1]", 1, 0, nullptr},
    };
    for (const Shift& c : cases) {
        QString out;
        const bool ok = ShiftFormula(QString::fromUtf8(c.formula), c.rows, c.cols, out);
        if (c.expected) {
            EXPECT_TRUE(ok) << c.formula;
            EXPECT_EQ(out.toStdString(), c.expected) << c.formula;
        } else {
            EXPECT_FALSE(ok) << c.formula << " -> " << out.toStdString();
        }
    }
}
