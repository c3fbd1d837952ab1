// Drawing a frame of 2,000 sprites: CPU time to visit the tree and submit the quads, and the
// draw calls that batching leaves, on the counting renderer and (when this machine has EGL)
// on the OpenGL ES renderer.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Director.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#ifdef PUPPYDAY_HAS_GL
#include "engine/render/gl/HeadlessDrawing.h"
#endif

namespace {

constexpr int kSprites = 2000;

void addPicture(const std::string& name, int w, int h) {
    pd::TextureCache::instance().addTexture(
        name, pd::Texture::createWithPixels(name, w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 4), 200)));
}

// A scene of kSprites sprites; `textures` pictures used in turn (1: all from one texture).
pd::Scene* buildScene(int textures) {
    addPicture("a.png", 64, 64);
    addPicture("b.png", 64, 64);
    pd::Scene* scene = pd::Scene::create();
    for (int i = 0; i < kSprites; ++i) {
        pd::Sprite* s = pd::Sprite::create(textures == 1 || i % 2 == 0 ? "a.png" : "b.png");
        s->setPosition(static_cast<float>((i * 37) % 1024), static_cast<float>((i * 91) % 768));
        s->setRotation(static_cast<float>(i % 360));
        scene->addChild(s);
    }
    return scene;
}

// args: textures (1 or 2), moving (0: a still frame, 1: every sprite moves each frame).
void runFrames(benchmark::State& state, pd::Renderer& renderer) {
    pd::Director& director = pd::Director::instance();
    director.reset();
    director.setSurfaceSize({1024, 768});
    director.setDesignResolutionSize({1024, 768});
    director.setRenderer(&renderer);
    pd::Scene* scene = buildScene(static_cast<int>(state.range(0)));
    director.runWithScene(scene);
    director.tick(1.0f / 60.0f);
    const bool moving = state.range(1) != 0;
    float angle = 0.0f;
    for (auto _ : state) {
        if (moving) {
            angle += 1.0f;
            for (const auto& child : scene->getChildren()) child->setRotation(angle);
        }
        director.tick(1.0f / 60.0f);
    }
    const pd::RenderStats stats = renderer.lastFrameStats();
    state.counters["draw_calls"] = static_cast<double>(stats.drawCalls);
    state.counters["quads"] = static_cast<double>(stats.quads);
    state.SetLabel(renderer.describe());
    director.reset();
    director.setRenderer(nullptr);
    pd::TextureCache::instance().releaseAll();
    pd::AutoreleasePool::instance().drain();
}

void BM_Frame2000Sprites_Null(benchmark::State& state) {
    pd::NullRenderer renderer;
    runFrames(state, renderer);
}
BENCHMARK(BM_Frame2000Sprites_Null)
    ->ArgNames({"textures", "moving"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Unit(benchmark::kMicrosecond);

// A fixed number of frames of 2,000 moving sprites on the counting renderer, so an instruction
// counter sees a known number of frames: the engine's own cost per sprite is what
//   valgrind --tool=callgrind --toggle-collect='pd::Director::tick(float)'
//   bench/bench_render --benchmark_filter=SpriteCost
// (one command line) counts, divided by (kCountedFrames + 1) × 2,000 (the +1 is the frame
// that starts the scene).
constexpr int kCountedFrames = 30;
void BM_SpriteCost(benchmark::State& state) {
    pd::NullRenderer renderer;
    runFrames(state, renderer);
    state.counters["sprites"] = kSprites;
    state.counters["countedFrames"] = kCountedFrames + 1;
}
BENCHMARK(BM_SpriteCost)
    ->ArgNames({"textures", "moving"})
    ->Args({1, 1})
    ->Iterations(kCountedFrames)
    ->Unit(benchmark::kMicrosecond);

#ifdef PUPPYDAY_HAS_GL
void BM_Frame2000Sprites_Gles(benchmark::State& state) {
    static std::unique_ptr<pd::HeadlessDrawing> drawing = pd::HeadlessDrawing::create(true);
    if (!drawing || !drawing->hasPixels()) {
        state.SkipWithError("no OpenGL ES on this machine");
        return;
    }
    drawing->makeCurrent();
    runFrames(state, drawing->renderer());
}
BENCHMARK(BM_Frame2000Sprites_Gles)
    ->ArgNames({"textures", "moving"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
