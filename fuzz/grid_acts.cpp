// The grid's acts chosen by the input bytes and played against the record
// model: a broken invariant (a cell showing another record's text, a lost or
// moved text, a wrong hidden mark) or an exception the model did not allow
// ends the run.

#include "fuzz/FuzzSupport.h"

#include "tests/grid/model/GridActs.h"
#include "tests/grid/model/TransferActs.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    // an input that starts with 0xFF plays on a grid of thousands of rows,
    // so that an act costing more than its rows times out
    const int rows = size > 1 && data[0] == 0xFF ? 1000 + 16 * data[1] : 6;
    // an input that starts with 0xFE plays pastes with paInsert every other act
    const bool pastes = size > 0 && data[0] == 0xFE;
    gridmodel::BufferSource source(data, size);
    gridmodel::ModelGrid grid;
    gridmodel::Model model;
    gridmodel::setUp(grid, model, source, rows, 5, true);
    const gridmodel::PlayResult result = pastes ? gridmodel::playAlternating(source, grid, model, gridmodel::drawPasteAct)
                                                : gridmodel::playActs(source, grid, model);
    if (!result.failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(result.describe()));
        std::abort();
    }
    return 0;
}
