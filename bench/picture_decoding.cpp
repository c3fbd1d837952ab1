// Picture decoding on the pack's own files: every page and every picture that stays a file of
// its own, decoded by the engine's path (the chunk checks, then the fast path where the build
// has it) and by the general decoder alone, so the two can be compared file by file. Counters:
// the picture's pixels and MB/s of RGBA written. Run from the build folder:
// `bench/bench_picture_decoding` (--benchmark_filter=Page_ for the pages only).
#include <benchmark/benchmark.h>

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stb_image.h>

#include "engine/render/PictureTable.h"
#include "engine/render/TextureCache.h"

namespace {

const std::string kAssets = PUPPYDAY_DEFAULT_ASSET_DIR;

std::vector<uint8_t> readAsset(const std::string& name) {
    std::ifstream in(kAssets + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The files a scene decodes: pages, and the pictures no page holds (large backgrounds, the
// skeletons' pages); the small pictures that pages hold are never read alone.
std::vector<std::string> decodedFiles() {
    const std::vector<uint8_t> tableBytes = readAsset(pd::PictureTable::kFileName);
    std::vector<std::string> problems;
    const pd::PictureTable table = pd::PictureTable::parse(std::string(tableBytes.begin(), tableBytes.end()), problems);
    std::vector<std::string> names;
    if (DIR* d = opendir(kAssets.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0 && !table.find(name))
                names.push_back(name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

void setCounters(benchmark::State& state, int width, int height) {
    const double bytes = static_cast<double>(width) * height * 4.0;
    state.counters["pixels"] = static_cast<double>(width) * height;
    state.counters["MBps"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_EngineDecode(benchmark::State& state, const std::string& name) {
    const std::vector<uint8_t> bytes = readAsset(name);
    int width = 0, height = 0;
    for (auto _ : state) {
        std::string error;
        auto pixels = pd::TextureCache::decode(bytes, width, height, error);
        if (!pixels) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(pixels->data());
    }
    setCounters(state, width, height);
}

void BM_GeneralDecode(benchmark::State& state, const std::string& name) {
    const std::vector<uint8_t> bytes = readAsset(name);
    int width = 0, height = 0, channels = 0;
    for (auto _ : state) {
        stbi_uc* data =
            stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
        if (!data) {
            state.SkipWithError("the general decoder refused it");
            return;
        }
        // What the engine did with it: its own buffer.
        std::vector<uint8_t> pixels(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4u);
        stbi_image_free(data);
        benchmark::DoNotOptimize(pixels.data());
    }
    setCounters(state, width, height);
}

const bool kRegistered = [] {
    for (const std::string& name : decodedFiles()) {
        benchmark::RegisterBenchmark(("PictureDecode/engine/" + name).c_str(), BM_EngineDecode, name)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("PictureDecode/general/" + name).c_str(), BM_GeneralDecode, name)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
