// The wired scan over a bus of meters the input builds: each byte is one
// choice of the model driver of the wired scan tests (the scan, the line, the
// meters and the frames they answer with); the meters found must be exactly
// the slaves that answered.

#include "fuzz/FuzzSupport.h"

#include "tests/app/mbus/scan/WiredScanActs.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    size_t next = 0;
    const mbusscan::Choose choose = [&](int n) { return next < size ? int(data[next++]) % n : -1; };
    mbusscan::Driver driver;
    const QString fault = driver.Play(choose);
    if (!fault.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(fault));
        std::abort();
    }
    return 0;
}
