// The one reader of a number a person wrote, driven by the fuzzer's bytes
// through the driver the platform's tests play under fixed seeds
// (tests/support/ShownNumberRules.h): the bytes pick the locale, the script,
// the blank, the dash and the pieces of the text.

#include "fuzz/FuzzSupport.h"

#include "tests/support/ShownNumberRules.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size_t at = 0;
    // a pick among up to 256 choices reads one byte, among more two; the
    // input's end gives 0
    const testsupport::NumberPick pick = [&](int n) {
        int value = 0;
        for (int reach = 1; reach < n; reach *= 256)
            value = value * 256 + (at < size ? data[at++] : 0);
        return n > 0 ? value % n : 0;
    };
    QString played;
    const QString fault = testsupport::PlayShownNumber(pick, &played);
    if (!fault.isEmpty()) {
        std::fprintf(stderr, "%s\n", fault.toUtf8().constData());
        std::abort();
    }
    return 0;
}
