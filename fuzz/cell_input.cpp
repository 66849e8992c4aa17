// The cell input model driven by the fuzzer: the input bytes choose the acts
// (editor kind, route, text, validation, limit); a cell that holds anything
// but what the cell's rules let through from the entered text aborts. The
// process runs in a zone whose clocks change.

#include "fuzz/FuzzSupport.h"

#include "grid/dropdown/editors/GridDropDownEditors.h"
#include "tests/grid/cells/editors/CellInputDriver.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::UseZoneWithClockChanges();
    fuzz::EnsureApplication();
    // The date and time editor is one of the drop-down family, as in the program.
    static const bool registered = (RegisterGridDropDownEditors(), true);
    (void)registered;
    // One grid and window for the whole run, as a person's session has.
    static cellinput::Driver* driver = new cellinput::Driver;
    cellinput::BytesSource source(data, size);
    const QString fault = driver->PlayActs(source);
    if (!fault.isEmpty()) {
        std::fprintf(stderr, "%s\n", fault.toUtf8().constData());
        std::abort();
    }
    return 0;
}
