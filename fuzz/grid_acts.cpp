// The grid's acts chosen by the input bytes and played against the record
// model: a broken invariant (a cell showing another record's text, a lost or
// moved text, a wrong hidden mark) or an exception the model did not allow
// ends the run.

#include "fuzz/FuzzSupport.h"

#include "tests/grid/model/GridActs.h"
#include "tests/grid/model/RowMoveActs.h"
#include "tests/grid/model/TransferActs.h"
#include "tests/grid/model/UserWriteActs.h"

#include <cstdio>
#include <cstdlib>

namespace {

gridmodel::PlayResult playFewActs(gridmodel::ByteSource& source, gridmodel::ModelGrid& grid, gridmodel::Model& model)
{
    constexpr int maxActs = 8;
    gridmodel::PlayResult result;
    for (int i = 0; i < maxActs && !source.empty(); ++i)
        if (!result.step(gridmodel::drawAct(source, model), grid, model))
            break;
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    // an input that starts with 0xFF plays on a grid of thousands of rows,
    // so that an act costing more than its rows times out; such a grid
    // takes a few acts only, as the model checks every row after each act:
    // 45 acts on 1,000 rows took 3 to 4 s with the sanitizers, two thirds of
    // it in the checks, while no act took more than a third of a second
    const bool large = size > 1 && data[0] == 0xFF;
    const int rows = large ? 1000 + 16 * data[1] : 6;
    // an input that starts with 0xFE plays pastes with paInsert every other act
    const bool pastes = size > 0 && data[0] == 0xFE;
    // one that starts with 0xFD whole grids copied and pasted whole
    const bool wholePastes = size > 0 && data[0] == 0xFD;
    // one that starts with 0xFA drops onto another grid that takes only
    // part of them, every other act
    const bool refusingDrops = size > 0 && data[0] == 0xFA;
    // one that starts with 0xF9 files dropped, cells cleared and check boxes
    // pressed, every other act
    const bool userWrites = size > 0 && data[0] == 0xF9;
    // one that starts with 0xFC a grid with a second title row
    const int titleRows = size > 0 && data[0] == 0xFC ? 2 : 1;
    // one that starts with 0xFB rows moved within the grid, their looks
    // compared (the row move alphabet alone)
    const bool rowMoves = size > 0 && data[0] == 0xFB;
    gridmodel::BufferSource source(data, size);
    gridmodel::ModelGrid grid;
    gridmodel::Model model;
    if (rowMoves) {
        gridmodel::setUpRowMoves(grid, model, source, 7, 1);
        const gridmodel::PlayResult moved = gridmodel::playRowMoves(source, grid, model);
        if (!moved.failure.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(moved.describe()));
            std::abort();
        }
        return 0;
    }
    gridmodel::setUp(grid, model, source, rows, 5, true, titleRows);
    if (!large)
        gridmodel::drawStartState(source, grid, model);
    const gridmodel::PlayResult result =
        pastes        ? gridmodel::playAlternating(source, grid, model, gridmodel::drawPasteAct)
        : wholePastes ? gridmodel::playAlternating(source, grid, model, gridmodel::drawWholePasteAct)
        : refusingDrops ? gridmodel::playAlternating(source, grid, model, gridmodel::drawRefusingDropAct)
        : userWrites  ? gridmodel::playAlternating(source, grid, model, gridmodel::drawUserWriteAct)
        : large       ? playFewActs(source, grid, model)
                      : gridmodel::playActs(source, grid, model);
    if (!result.failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(result.describe()));
        std::abort();
    }
    return 0;
}
