// The user's ticks on wireless meters' records through the telegrams the
// meters send, the tree and the saved network file: the model driver of
// the wireless tests, one decision per input byte.

#include "fuzz/FuzzSupport.h"

#include "tests/app/mbus/scan/WirelessTickActs.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    size_t next = 0;
    const wmbusticks::Choose choose = [&](int n) { return next < size ? int(data[next++]) % n : -1; };
    wmbusticks::Driver driver(fuzz::ScratchFolder() + QStringLiteral("/M_Bus.xml"));
    if (!driver.Play(choose).isEmpty())
        std::abort();
    return 0;
}
