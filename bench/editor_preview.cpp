// From a change of crop or seed to the new preview picture, as the editor's
// output view redraws it: the source picture is decoded once, each step
// makes the edit on the document and the preview by the build's steps
// (the character file's row with its colour reduction). One preview per
// repetition, so the median and the 95th percentile are of single frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "archive/DataPath.h"
#include "bench/NoisyPhoto.h"
#include "editor/ArchiveCatalog.h"
#include "editor/ArchiveEntryDecoder.h"
#include "editor/EditorDocument.h"
#include "editor/RowPreview.h"
#include "tools/SampleArchive.h"

namespace {

namespace fs = std::filesystem;

// The four wanted textures at 512 x 512, decoded as the editor decodes them.
pomvella::Picture Texture512()
{
    std::random_device entropy;
    const fs::path folder = fs::temp_directory_path() / ("pomvella-bench-" + std::to_string(entropy()));
    fs::create_directories(folder);
    const fs::path index = folder / "TH2Data.000";
    pomvella::sample::SampleArchiveOptions options;
    options.textureWidth = 512;
    options.textureHeight = 512;
    pomvella::sample::WriteSampleArchive(pomvella::sample::MakeSampleArchive(options), index,
                                         pomvella::DataPathForIndex(index));
    const auto catalog = pomvella::ArchiveCatalog::Open(index);
    pomvella::ArchiveEntryDecoder decoder(*catalog);
    pomvella::Picture picture =
        *decoder.Decode(pomvella::RowSource{pomvella::SourceKind::ArchiveEntry, "C00200120.BM2"});
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return picture;
}

// The sample's texture, or a noisy photograph of the same size as a picture
// file of one's own gives it: the noise is what makes the face's colour
// reduction work hardest.
const pomvella::Picture& Source(bool photo)
{
    static const pomvella::Picture texture = Texture512();
    static const pomvella::Picture photograph = pomvella::bench::NoisyPhoto(512, 512, 7);
    return photo ? photograph : texture;
}

double Percentile95(const std::vector<double>& values)
{
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const auto at = static_cast<std::size_t>(0.95 * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[at];
}

// range(0): 0 the pose row over the whole 512 x 512 picture, 1 the character
// file's row; range(1): 0 a crop drag step, 1 a seed drag step; range(2): 0
// the archive's texture, 1 a photograph.
void BM_EditToPreview(benchmark::State& state)
{
    const bool face = state.range(0) == 1;
    const bool seed = state.range(1) == 1;
    const pomvella::Picture& source = Source(state.range(2) == 1);
    pomvella::CharacterTable table = pomvella::BuiltInCharacterTable();
    const std::size_t row = face ? 3 : 0;
    if (!face)
        table.rows[0].crop = pomvella::Rect{0, 0, 512, 512};
    pomvella::EditorDocument document(table, {});
    const pomvella::DragId drag = document.BeginDrag();
    const pomvella::Rect start = document.Row(row).crop;
    int step = 0;
    for (auto _ : state) {
        ++step;
        if (seed)
            document.MoveSeed(row, 1, pomvella::Point{40 + step % 20, 60 + step % 17}, drag);
        else
            document.SetCrop(
                row, pomvella::Rect{start.left + step % 9, start.top, start.right + step % 9, start.bottom}, drag);
        auto preview = pomvella::MakeRowPreview(source, document.Row(row));
        benchmark::DoNotOptimize(preview);
    }
}
BENCHMARK(BM_EditToPreview)
    ->ArgNames({"face", "seed", "photo"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->Iterations(1)
    ->Repetitions(200)
    ->ComputeStatistics("p95", Percentile95)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
