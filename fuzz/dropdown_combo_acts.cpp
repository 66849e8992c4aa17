// The grid's own combo editor (the editable combo and the list) under acts
// the input chooses, one byte per decision: the list, the cells and their
// texts, every key and click of each edit and the time between typed keys.
// After every act the editor agrees with the model, after every edit the
// cell holds exactly the user's choice, or its own text when there was none;
// a difference aborts with the acts played.

#include "fuzz/FuzzSupport.h"

#include "tests/grid/dropdown/acts/DropDownActs.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    dropdownacts::BytesSource source(data, size);
    const QString failure = dropdownacts::PlayComboActs(source);
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        std::abort();
    }
    return 0;
}
