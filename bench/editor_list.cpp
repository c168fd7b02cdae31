// The editor's archive list: opening an index of 65,535 records, listing and
// filtering it, marking the table's entries; and one record's thumbnail.
// The archive is POMVELLA_BENCH_INDEX when set (bench/editor_list.sh writes
// one with pomvella-sample-archive and measures the peak resident set size),
// else a sample archive of 65,535 small textures written to a temporary folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "archive/DataPath.h"
#include "base/InputFile.h"
#include "editor/ArchiveCatalog.h"
#include "editor/ArchiveEntryDecoder.h"
#include "tools/SampleArchive.h"

namespace {

namespace fs = std::filesystem;

class BenchArchive {
public:
    BenchArchive()
    {
        if (const char* given = std::getenv("POMVELLA_BENCH_INDEX")) {
            index_ = given;
            return;
        }
        std::random_device entropy;
        folder_ = fs::temp_directory_path() / ("pomvella-bench-" + std::to_string(entropy()));
        fs::create_directories(folder_);
        index_ = folder_ / "TH2Data.000";
        pomvella::sample::SampleArchiveOptions options;
        options.recordCount = 65535;
        options.smallTextures = true;
        pomvella::sample::WriteSampleArchive(pomvella::sample::MakeSampleArchive(options), index_,
                                             pomvella::DataPathForIndex(index_));
    }
    ~BenchArchive()
    {
        if (!folder_.empty()) {
            std::error_code ignored;
            fs::remove_all(folder_, ignored);
        }
    }
    const fs::path& Index() const { return index_; }

private:
    fs::path folder_;
    fs::path index_;
};

const BenchArchive& Archive()
{
    static const BenchArchive archive;
    return archive;
}

void BM_OpenListFilter(benchmark::State& state)
{
    const fs::path& index = Archive().Index();
    std::size_t shown = 0;
    for (auto _ : state) {
        const auto catalog = pomvella::ArchiveCatalog::Open(index);
        shown = catalog->Filter("").size();
        shown += catalog->Filter("c002").size();
        shown += catalog->Filter(".bm2").size();
        std::vector<bool> used = catalog->UsedBy(pomvella::BuiltInCharacterTable());
        benchmark::DoNotOptimize(used);
    }
    state.counters["listed"] = static_cast<double>(shown);
}
BENCHMARK(BM_OpenListFilter)->Unit(benchmark::kMillisecond)->UseRealTime();

// Typing into the filter box: one more letter over a list already open.
void BM_Filter(benchmark::State& state)
{
    const auto catalog = pomvella::ArchiveCatalog::Open(Archive().Index());
    for (auto _ : state) {
        std::vector<std::size_t> shown = catalog->Filter("A123");
        benchmark::DoNotOptimize(shown.data());
    }
}
BENCHMARK(BM_Filter)->Unit(benchmark::kMillisecond)->UseRealTime();

// One thumbnail, as a window's worker thread makes them while the list scrolls.
void BM_RecordThumbnail(benchmark::State& state)
{
    const auto catalog = pomvella::ArchiveCatalog::Open(Archive().Index());
    pomvella::InputFile data(catalog->DataPath());
    const auto& records = catalog->Records();
    std::size_t next = 0;
    for (auto _ : state) {
        auto thumbnail = pomvella::MakeRecordThumbnail(data, records[next], 64);
        benchmark::DoNotOptimize(thumbnail);
        next = (next + 997) % records.size();
    }
}
BENCHMARK(BM_RecordThumbnail)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
