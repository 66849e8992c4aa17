// The files step of the grid model: fixed seeds of generated acts, each
// followed by a save in one format and a load into a new, a smaller, a
// larger grid or the grid itself, and the act lists that once failed.

#include "tests/grid/model/files/GridFiles.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using namespace gridmodel;

TEST(GridFiles, SeededSequencesGiveBackTheModelsRecords)
{
    size_t steps = 0;
    int endedByAnAct = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SeededSource source(seed, 400);
        const FilesResult result = playFiles(source);
        ASSERT_TRUE(result.failure.isEmpty()) << "seed " << seed << "\n" << result.describe().toStdString();
        steps += result.steps.size();
        endedByAnAct += result.actFailure.isEmpty() ? 0 : 1;
    }
    // the sequences run long enough to combine acts and steps
    EXPECT_GT(steps, size_t(60 * 4));
    std::printf("%zu steps, %d sequences ended by an act the record model refused\n", steps, endedByAnAct);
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

// A contracted node before the save: its rows are in every file, and the
// binary file brings the node back contracted.
TEST(GridFiles, ContractedNodeInEveryFormat)
{
    for (int f = 0; f < FileFormatCount; ++f)
        for (int t = 0; t < FileTargetCount; ++t) {
            const FileFormat format = FileFormat(f);
            const FileTarget target = FileTarget(t);
            if (format == FileFormat::Html || format == FileFormat::ClipboardText || format == FileFormat::ClipboardCells)
                continue;
            if (target == FileTarget::Itself && format != FileFormat::BinFile && format != FileFormat::BinStream)
                continue;
            FileStep step{format, target, false};
            step.nodeAt = 1;
            step.nodeSpan = 3;
            const FilesResult result = playFileList(7, {}, {step});
            EXPECT_TRUE(result.failure.isEmpty()) << result.describe().toStdString();
        }
}

} // namespace
