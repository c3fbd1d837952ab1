// Reading a picture: the gate every file passes first (PNG only, each chunk's checksum), beside
// the whole read it is part of (the gate, then decoding to RGBA). The files are the game's own:
// the largest atlas page, a mid-sized one and a small single picture. Compare a file's
// `PictureGate` time with its `PictureDecode` time (the `gate_share` counter of the decode
// case divides them within one run). Run from the build folder: `bench/bench_pictures`.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/FileSystem.h"
#include "engine/render/PngCheck.h"
#include "engine/render/TextureCache.h"

namespace {

constexpr const char* kFiles[] = {"Page_dressup_0.png", "Page_race_0.png", "V5BGBtn_1.png"};

std::vector<uint8_t> asset(benchmark::State& state) {
    const char* name = kFiles[state.range(0)];
    state.SetLabel(name);
    std::optional<std::vector<uint8_t>> bytes = pd::FileSystem::instance().readAsset(name);
    if (!bytes) state.SkipWithError((std::string("cannot read ") + name).c_str());
    return bytes.value_or(std::vector<uint8_t>());
}

double secondsOf(const std::vector<uint8_t>& bytes, int times) {
    std::vector<uint8_t> cleaned;
    std::string problem;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i) benchmark::DoNotOptimize(pd::PngCheck::check(bytes, cleaned, problem));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / times;
}

void PictureGate(benchmark::State& state) {
    const std::vector<uint8_t> bytes = asset(state);
    std::vector<uint8_t> cleaned;
    std::string problem;
    for (auto _ : state) {
        if (!pd::PngCheck::check(bytes, cleaned, problem)) state.SkipWithError(problem.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(PictureGate)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void PictureDecode(benchmark::State& state) {
    const std::vector<uint8_t> bytes = asset(state);
    int width = 0, height = 0;
    std::string error;
    double decodeSeconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::optional<std::vector<uint8_t>> pixels = pd::TextureCache::decode(bytes, width, height, error);
        decodeSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!pixels) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(pixels);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    if (state.iterations() > 0) {
        const double perDecode = decodeSeconds / static_cast<double>(state.iterations());
        state.counters["gate_share"] = secondsOf(bytes, 20) / perDecode;
        state.counters["pixels"] = static_cast<double>(width) * height;
    }
}
BENCHMARK(PictureDecode)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
