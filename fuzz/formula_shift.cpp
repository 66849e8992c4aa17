// Formula texts of a shared formula moved to the cells that use it, as a
// save into a workbook does when it writes the cell that holds the text. The
// first four bytes are the rows and columns moved; the rest is the text. A
// moved text moved back and again must come out the same.

#include "fuzz/FuzzSupport.h"

#include "platform/office/workbook/FormulaShift.h"

#include <cstdlib>

using platform::office::ShiftFormula;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const int rows = int16_t(uint16_t(data[0] | data[1] << 8));
    const int cols = int16_t(uint16_t(data[2] | data[3] << 8)) % 20000;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 4), qsizetype(size - 4));
    QString moved, back, again;
    if (!ShiftFormula(text, rows, cols, moved))
        return 0;
    if (!ShiftFormula(moved, -rows, -cols, back) || !ShiftFormula(back, rows, cols, again) || again != moved)
        std::abort();
    return 0;
}
