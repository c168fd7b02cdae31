// ReduceColors on photo-like pictures (see NoisyPhoto.h), smooth and with
// sensor noise of sigma 18 per channel: the NAD picture's size, 1 Mpx and
// 16 Mpx. In the noisy ones the node cap acts again and again. Items are
// pixels; cap_events counts the insertions after which the cap acted.
#include <benchmark/benchmark.h>

#include "bench/NoisyPhoto.h"
#include "quantize/ColorReducer.h"
#include "quantize/ReduceColors.h"

namespace {

void BM_ReduceColors(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const auto sigma = static_cast<double>(state.range(2));
    const pomvella::Picture source = pomvella::bench::NoisyPhoto(width, height, 7, sigma);
    for (auto _ : state) {
        auto reduced = pomvella::ReduceColors(source, 256);
        benchmark::DoNotOptimize(reduced->Pixels().data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(width) * height);

    pomvella::ColorReducer reducer(256);
    for (int y = 0; y < height; ++y)
        reducer.AddRow(source.Row(y));
    state.counters["cap_events"] = static_cast<double>(reducer.CapEvents());
}

BENCHMARK(BM_ReduceColors)
    ->ArgNames({"w", "h", "sigma"})
    ->ArgsProduct({{200}, {186}, {0, 18}})
    ->Args({1024, 1024, 0})
    ->Args({1024, 1024, 18})
    ->Args({4096, 4096, 0})
    ->Args({4096, 4096, 18})
    ->Unit(benchmark::kMillisecond);

}  // namespace
