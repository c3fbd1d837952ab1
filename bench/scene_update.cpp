// One frame of the engine's update for a scene of 1,000 sprites, each running a sequence of
// moves, scales and fades forever, plus a scheduled routine on every tenth: the cost of the
// scheduler and action passes per frame, without drawing.
#include <benchmark/benchmark.h>

#include "engine/action/ActionManager.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

void BM_UpdateFrameOf1000AnimatedNodes(benchmark::State& state) {
    pd::Director& director = pd::Director::instance();
    director.reset();
    director.setRenderer(nullptr);  // update cost only
    director.setDesignResolutionSize({1024.0f, 768.0f});
    pd::Scene* scene = pd::Scene::create();
    pd::Layer* layer = pd::Layer::create();
    scene->addChild(layer);
    int routineRuns = 0;
    for (int i = 0; i < 1000; ++i) {
        pd::Sprite* sprite = pd::Sprite::create();
        sprite->setPosition(static_cast<float>(i % 40) * 25.0f, static_cast<float>(i / 40) * 30.0f);
        layer->addChild(sprite, i % 7);
        sprite->runAction(pd::RepeatForever::create(
            pd::Sequence::create({pd::MoveBy::create(0.5f, {20.0f, 0.0f}),
                                  pd::Spawn::create({pd::ScaleTo::create(0.3f, 1.2f), pd::FadeTo::create(0.3f, 128)}),
                                  pd::MoveBy::create(0.5f, {-20.0f, 0.0f}), pd::ScaleTo::create(0.2f, 1.0f)})));
        if (i % 10 == 0) sprite->schedule([&routineRuns](float) { ++routineRuns; }, 0.1f, "routine");
    }
    director.runWithScene(scene);
    director.tick(1.0f / 60.0f);
    for (auto _ : state) {
        director.tick(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(routineRuns);
    state.counters["nodes"] = 1000;
    state.counters["actions"] = static_cast<double>(director.getActionManager().getTotalRunningActions());
    director.reset();
}

BENCHMARK(BM_UpdateFrameOf1000AnimatedNodes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
