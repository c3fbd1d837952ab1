// How long reading a skeleton file of about 100 slots (and its atlas) takes, and posing it once;
// and reading the pack's own skeletons as they ship (compact JSON) beside the same documents
// indented, as they were written before.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "bench/SkeletonBenchSupport.h"
#include "engine/spine/AnimationState.h"
#include "engine/spine/Skeleton.h"
#include "engine/spine/SkeletonJsonReader.h"

namespace {

void BM_ParseAtlas(benchmark::State& state) {
    const std::string atlas = pdbench::generatedAtlas(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        pd::AtlasResult r = pd::Atlas::parse(atlas, "bench.atlas");
        benchmark::DoNotOptimize(r.atlas);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(atlas.size()));
}
BENCHMARK(BM_ParseAtlas)->Arg(100);

void BM_ParseSkeletonJson(benchmark::State& state) {
    const int slots = static_cast<int>(state.range(0));
    const auto atlas = pd::Atlas::parse(pdbench::generatedAtlas(slots), "bench.atlas").atlas;
    const std::string json = pdbench::generatedSkeleton(slots);
    for (auto _ : state) {
        pd::SkeletonDataResult r = pd::SkeletonJsonReader::parse(json, "bench.json", atlas);
        if (!r.ok()) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r.data);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(json.size()));
    state.counters["json_kB"] = static_cast<double>(json.size()) / 1024.0;
}
BENCHMARK(BM_ParseSkeletonJson)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_PoseSkeleton(benchmark::State& state) {
    const int slots = static_cast<int>(state.range(0));
    const auto atlas = pd::Atlas::parse(pdbench::generatedAtlas(slots), "bench.atlas").atlas;
    const auto data = pd::SkeletonJsonReader::parse(pdbench::generatedSkeleton(slots), "bench.json", atlas).data;
    pd::Skeleton skeleton(data);
    pd::AnimationState animation(data);
    animation.setAnimation(0, "Idle_EB", true);
    animation.setAnimation(1, "Happy_EB", true);
    float corners[8];
    for (auto _ : state) {
        animation.update(1.0f / 60.0f);
        skeleton.setBonesToSetupPose();
        animation.apply(skeleton);
        skeleton.updateWorldTransform();
        for (int i = 0; i < slots; ++i) benchmark::DoNotOptimize(skeleton.computeQuad(i, corners));
    }
}
BENCHMARK(BM_PoseSkeleton)->Arg(100)->Unit(benchmark::kMicrosecond);

std::string readAsset(const std::string& name) {
    std::ifstream in(std::string(PUPPYDAY_DEFAULT_ASSET_DIR) + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Arg 0: the skeleton's JSON as the pack ships it; 1: the same document indented by one space.
void BM_ParsePackSkeleton(benchmark::State& state, const char* name) {
    const auto atlas = pd::Atlas::parse(readAsset(std::string(name) + ".atlas"), "pack.atlas").atlas;
    std::string json = readAsset(std::string(name) + ".json");
    if (state.range(0) == 1) json = nlohmann::ordered_json::parse(json).dump(1) + "\n";  // the same order
    for (auto _ : state) {
        pd::SkeletonDataResult r = pd::SkeletonJsonReader::parse(json, std::string(name) + ".json", atlas);
        if (!r.ok()) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r.data);
    }
    state.counters["json_kB"] = static_cast<double>(json.size()) / 1024.0;
}
BENCHMARK_CAPTURE(BM_ParsePackSkeleton, Puppy, "Puppy")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParsePackSkeleton, PuppyD, "PuppyD")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
