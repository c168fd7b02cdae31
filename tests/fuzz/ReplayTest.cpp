/*
 * Replays every committed fuzz input through its harness as an ordinary test, so a crash or failed
 * property that a fuzzing run once found stays covered. Each HarnessCase names a harness entry
 * point and a folder; InputsOf gathers that folder's files from both the corpus and regressions
 * trees under POMVELLA_FUZZ_DIR, and the parameterised test feeds each file's bytes to the harness
 * in sorted order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "base/InputFile.h"
#include "fuzz/harness/Harness.h"

namespace pomvella::fuzz {
namespace {

// Two cases may share one inputs folder, as build_at_game_sizes runs the build inputs through a
// second harness; name alone must differ between cases.
struct HarnessCase {
    const char* name;    // the test's name
    const char* inputs;  // the folder name under fuzz/corpus and fuzz/regressions
    void (*run)(ByteSpan);
};

// gtest prints a parameter through this overload; printing only the name keeps failure output
// short.
void PrintTo(const HarnessCase& harness, std::ostream* out) { *out << harness.name; }

std::vector<std::filesystem::path> InputsOf(const std::string& harness)
{
    std::vector<std::filesystem::path> inputs;
    // A folder that does not exist is skipped, so a harness may have a corpus only, regressions
    // only, or both.
    for (const char* kind : {"corpus", "regressions"}) {
        const std::filesystem::path folder = std::filesystem::path(POMVELLA_FUZZ_DIR) / kind / harness;
        if (!std::filesystem::is_directory(folder))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.is_regular_file())
                inputs.push_back(entry.path());
    }
    // directory_iterator gives no set order, so sorting makes every run replay the inputs in the
    // same order.
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

class FuzzReplayTest : public ::testing::TestWithParam<HarnessCase> { };

// A broken property or a sanitizer report aborts the program; the input's
// name is printed first so the output says which one it was.
TEST_P(FuzzReplayTest, CommittedInputsPass)
{
    const std::vector<std::filesystem::path> inputs = InputsOf(GetParam().inputs);
    // An empty list fails the case instead of letting it pass without running anything.
    ASSERT_FALSE(inputs.empty()) << "no seed corpus for " << GetParam().inputs;
    for (const std::filesystem::path& input : inputs) {
        std::cerr << "replaying " << input.filename().string() << std::endl;
        // The Bytes temporary lives until the end of this full expression, so the span the harness
        // gets stays valid for the whole call.
        GetParam().run(ReadWholeFile(input));
    }
}

INSTANTIATE_TEST_SUITE_P(Harnesses, FuzzReplayTest,
                         ::testing::Values(HarnessCase{"archive", "archive", &FuzzArchive},
                                           HarnessCase{"bmp_reader", "bmp_reader", &FuzzBmpReader},
                                           HarnessCase{"picture_file", "picture_file", &FuzzPictureFile},
                                           HarnessCase{"scaler", "scaler", &FuzzScaler},
                                           HarnessCase{"octree", "octree", &FuzzOctree},
                                           HarnessCase{"build", "build", &FuzzBuild},
                                           HarnessCase{"build_at_game_sizes", "build", &FuzzBuildAtGameSizes},
                                           HarnessCase{"table", "table", &FuzzTableFile}),
                         [](const ::testing::TestParamInfo<HarnessCase>& param) {
                             // gtest builds test names from this string, so each name must be
                             // unique and use only letters, digits and underscores.
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace pomvella::fuzz
