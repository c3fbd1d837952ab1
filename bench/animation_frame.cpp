// CPU time of one frame that poses and draws three skeletons (about 100 slots each, two tracks)
// and five active particle systems, through the director into a renderer that only counts.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/SkeletonBenchSupport.h"
#include "engine/core/Director.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SkeletonNode.h"
#include "engine/spine/SkeletonDataCache.h"
#include "tests/support/TestPictures.h"

namespace {

std::vector<uint8_t> whitePng(int size) { return pdtest::solidPng(size, size, 255, 255, 255, 255); }

// Sets the scene up and warms it outside the timed loop, then undoes its changes to the shared
// singletons. Google Benchmark may call this several times while it settles the iteration count,
// so each call must start afresh.
void BM_FrameThreeSkeletonsFiveParticleSystems(benchmark::State& state) {
    auto fs = std::make_unique<pdbench::MemoryFileSystem>();
    fs->assets["Bench.json"] = pdbench::bytesOf(pdbench::generatedSkeleton(100));
    fs->assets["Bench.atlas"] = pdbench::bytesOf(pdbench::generatedAtlas(100));
    fs->assets["Bench.plist"] = pdbench::bytesOf(pdbench::generatedPlist());
    fs->assets["bench.png"] = whitePng(64);
    // The files must be in place before any node is created by file name. The earlier file system
    // is kept for the end.
    auto previous = pd::FileSystem::setInstance(std::move(fs));

    pd::NullRenderer renderer;
    pd::Director& director = pd::Director::instance();
    director.reset();
    director.setRenderer(&renderer);
    director.setSurfaceSize(pd::Size{1024, 768});
    director.setDesignResolutionSize(pd::Size{1024, 768});
    pd::Scene* scene = pd::Scene::create();
    const char* tracks[] = {"Idle_EB", "Run", "Happy_EB"};
    for (int i = 0; i < 3; ++i) {
        pd::SkeletonNode* puppy = pd::SkeletonNode::createWithFiles("Bench.json", "Bench.atlas", 1.0f);
        puppy->setPosition(pd::Vec2{200.0f + 300.0f * static_cast<float>(i), 200.0f});
        puppy->setScale(0.5f);
        // Track names must be among those generatedSkeleton writes. Both tracks loop and key the
        // same bones, so neither runs out however many frames are timed.
        puppy->setAnimation(0, tracks[i], true);
        puppy->setAnimation(1, "Boom", true);
        puppy->setTimeScale(0.7f);
        scene->addChild(puppy);
    }
    for (int i = 0; i < 5; ++i) {
        pd::ParticleSystem* sparkle = pd::ParticleSystem::create("Bench.plist");
        sparkle->setPosition(pd::Vec2{100.0f + 200.0f * static_cast<float>(i), 400.0f});
        scene->addChild(sparkle, 15);
    }
    director.runWithScene(scene);
    // 180 ticks make 3 seconds, beyond the longest particle life of 1.8 (1.5 plus 0.3).
    for (int i = 0; i < 180; ++i) director.tick(1.0f / 60.0f);  // particles reach their steady count

    // One iteration is one frame, and the fixed step keeps its work independent of the machine's
    // speed.
    for (auto _ : state) director.tick(1.0f / 60.0f);
    const pd::RenderStats stats = renderer.lastFrameStats();
    state.counters["quads"] = static_cast<double>(stats.quads);
    state.counters["draw_calls"] = static_cast<double>(stats.drawCalls);

    director.reset();
    // The renderer is a local, so the director must drop its pointer before this function returns.
    // The caches are emptied so that nothing loaded from this run's files carries over.
    director.setRenderer(nullptr);
    pd::SkeletonDataCache::instance().clear();
    pd::TextureCache::instance().releaseAll();
    pd::FileSystem::setInstance(std::move(previous));
}
BENCHMARK(BM_FrameThreeSkeletonsFiveParticleSystems)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
