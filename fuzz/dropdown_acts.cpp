// The drop-down cells under acts the input chooses, one byte per decision:
// the kind, the way its list is filled, the cells and their texts, and every
// key and click of each edit. After every edit the cell holds exactly the
// user's choice, or its own text when there was none, and the selection
// events fired once per choice; a difference aborts with the acts played.

#include "fuzz/FuzzSupport.h"

#include "grid/dropdown/editors/GridDropDownEditors.h"
#include "tests/grid/dropdown/acts/DropDownActs.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    static const bool registered = [] {
        RegisterGridDropDownEditors();
        return true;
    }();
    (void)registered;
    dropdownacts::BytesSource source(data, size);
    const QString failure = dropdownacts::PlayActs(source);
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        std::abort();
    }
    return 0;
}
