// Printer descriptions as the printer reads its landscape turn from them: any
// text gives 90 or 270, and a description naming Minus90 first gives 270.

#include "platform/print/Printer.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray ppd(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const int angle = PpdLandscapeAngle(ppd);
    if (angle != 90 && angle != 270)
        std::abort(); // a turn the grid's text rotation cannot take
    if (PpdLandscapeAngle("*LandscapeOrientation: Minus90\n" + ppd) != 270)
        std::abort(); // the first entry did not decide
    return 0;
}
