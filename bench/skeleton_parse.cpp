// How long loading a skeleton file takes (the JSON read into skeleton data against its atlas,
// the whole of what a node waits for), beside the JSON library's parse alone of the same text,
// and one frame of posing it: on the game's own files (as written, and minified), and on
// generated rigs of 100, 500 and 2,000 slots (one also pretty-printed as artists' tools write).
// The loading goal: the whole load takes less time than the JSON library's parse alone.
//   bench/bench_skeleton_parse --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/SkeletonBenchSupport.h"
#include "engine/spine/AnimationState.h"
#include "engine/spine/Skeleton.h"
#include "engine/spine/SkeletonJsonReader.h"

namespace {

struct SkeletonFile {
    std::string name;
    std::string json;
    std::shared_ptr<const pd::Atlas> atlas;
};

std::string readAsset(const std::string& name) {
    std::ifstream in(std::string(PUPPYDAY_DEFAULT_ASSET_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<SkeletonFile> skeletonFiles() {
    std::vector<SkeletonFile> files;
    for (const char* stem : {"Loading", "Side_puppy_1", "PuppyD", "Puppy"}) {
        const std::string json = readAsset(std::string(stem) + ".json");
        const auto atlas =
            pd::Atlas::parse(readAsset(std::string(stem) + ".atlas"), std::string(stem) + ".atlas").atlas;
        if (json.empty() || !atlas) continue;
        files.push_back({stem, json, atlas});
        if (std::string(stem) == "Puppy")
            files.push_back({"Puppy_minified", nlohmann::json::parse(json).dump(), atlas});
    }
    for (const int slots : {100, 500, 2000}) {
        const auto atlas = pd::Atlas::parse(pdbench::generatedAtlas(slots), "bench.atlas").atlas;
        const std::string json = pdbench::generatedSkeleton(slots);
        files.push_back({"rig" + std::to_string(slots), json, atlas});
        if (slots == 500) files.push_back({"rig500_pretty", nlohmann::json::parse(json).dump(1, '\t'), atlas});
    }
    return files;
}

void countBytes(benchmark::State& state, const SkeletonFile& file) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.json.size()));
    state.counters["json_kB"] = static_cast<double>(file.json.size()) / 1024.0;
}

void loadSkeleton(benchmark::State& state, const SkeletonFile& file) {
    for (auto _ : state) {
        pd::SkeletonDataResult r = pd::SkeletonJsonReader::parse(file.json, file.name + ".json", file.atlas);
        if (!r.ok()) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r.data);
    }
    countBytes(state, file);
}

void jsonLibraryParseAlone(benchmark::State& state, const SkeletonFile& file) {
    for (auto _ : state) {
        nlohmann::json tree = nlohmann::json::parse(file.json);
        benchmark::DoNotOptimize(tree);
    }
    countBytes(state, file);
}

/// One frame of two tracks: advance, pose from the setup pose, world transforms, every quad.
void poseSkeleton(benchmark::State& state, const SkeletonFile& file) {
    const auto data = pd::SkeletonJsonReader::parse(file.json, file.name + ".json", file.atlas).data;
    if (!data || data->animations().empty()) {
        state.SkipWithError("no animation");
        return;
    }
    pd::Skeleton skeleton(data);
    pd::AnimationState animation(data);
    const auto& animations = data->animations();
    animation.setAnimation(0, animations.front().getName(), true);
    animation.setAnimation(1, animations[animations.size() / 2].getName(), true);
    float corners[8];
    const int slots = static_cast<int>(data->slots().size());
    for (auto _ : state) {
        animation.update(1.0f / 60.0f);
        skeleton.setBonesToSetupPose();
        animation.apply(skeleton);
        skeleton.updateWorldTransform();
        for (int i = 0; i < slots; ++i) benchmark::DoNotOptimize(skeleton.computeQuad(i, corners));
    }
    state.counters["slots"] = slots;
}

void BM_ParseAtlas(benchmark::State& state) {
    // The text is generated once, ahead of the timed loop, so the measured time covers parsing
    // alone.
    const std::string atlas = pdbench::generatedAtlas(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        pd::AtlasResult r = pd::Atlas::parse(atlas, "bench.atlas");
        benchmark::DoNotOptimize(r.atlas);
    }
    // Iterations times the text's size is the total parsed, from which the library reports bytes
    // per second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(atlas.size()));
}
BENCHMARK(BM_ParseAtlas)->Arg(100);

}  // namespace

int main(int argc, char** argv) {
    static const std::vector<SkeletonFile> files = skeletonFiles();
    for (const SkeletonFile& file : files) {
        benchmark::RegisterBenchmark(("LoadSkeleton/" + file.name).c_str(), loadSkeleton, file)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("JsonLibraryParseAlone/" + file.name).c_str(), jsonLibraryParseAlone, file)
            ->Unit(benchmark::kMicrosecond);
    }
    for (const SkeletonFile& file : files) {
        benchmark::RegisterBenchmark(("PoseSkeleton/" + file.name).c_str(), poseSkeleton, file)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
