// The files step of the grid model: fixed seeds of generated acts, each
// followed by a save in one format and a load into a new, a smaller, a
// larger grid or the grid itself, and the act lists that once failed.

#include "tests/grid/model/files/GridFiles.h"

#include <gtest/gtest.h>

namespace {

using namespace gridmodel;

TEST(GridFiles, SeededSequencesGiveBackTheModelsRecords)
{
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SeededSource source(seed, 160);
        const FilesResult result = playFiles(source);
        ASSERT_TRUE(result.failure.isEmpty()) << "seed " << seed << "\n" << result.describe().toStdString();
    }
}

// Every format into every target, on the grid as set up and after a column
// is hidden, with and without SaveHiddenCells.
TEST(GridFiles, EveryFormatIntoEveryTarget)
{
    for (int f = 0; f < FileFormatCount; ++f)
        for (int t = 0; t < FileTargetCount; ++t)
            for (const bool hidden : {false, true}) {
                const FileStep step{FileFormat(f), FileTarget(t), hidden};
                std::vector<Act> acts;
                if (hidden) {
                    Act hide;
                    hide.kind = ActKind::HideColumn;
                    hide.a = 2;
                    acts.push_back(hide);
                }
                const FilesResult result = playFileList(7, acts, {step});
                EXPECT_TRUE(result.failure.isEmpty()) << result.describe().toStdString();
            }
}

} // namespace
