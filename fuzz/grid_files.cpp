// The grid model's files step driven by the fuzzer: the input picks the
// model's acts and, after each, a format to save in and a grid to load into;
// the records that come back must be the model's. A broken invariant aborts
// with the acts and steps that led to it.

#include "fuzz/FuzzSupport.h"

#include "tests/grid/model/files/GridFiles.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    // an input that starts with 0xFF plays on a grid of thousands of rows,
    // so that a save or load costing more than its rows times out; such a
    // grid takes one act and one step only, as every step checks every row
    // and a long linear input times out as well: 17 steps on 5,080 rows took
    // 13 s with the sanitizers, and a refused binary load then a workbook
    // step on 1,000 rows 8 to 10 s on a loaded machine, where the optimised
    // build takes 0.2 s and grows with the rows alone (1.7 s for 10,000)
    const bool large = size > 1 && data[0] == 0xFF;
    const int rows = large ? 1000 + 2 * data[1] : 6;
    gridmodel::BufferSource source(data, size);
    const gridmodel::FilesResult result =
        gridmodel::playFiles(source, rows, large ? 1 : std::numeric_limits<int>::max());
    if (!result.failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", result.describe().toLocal8Bit().constData());
        std::abort();
    }
    return 0;
}
