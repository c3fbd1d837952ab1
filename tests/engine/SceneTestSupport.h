// A clean director for scene-graph tests: 1024 × 768 design space on a surface of the same
// size, a counting renderer, and helpers that run frames on the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace pdtest {

constexpr float kFrame = 1.0f / 60.0f;

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        pd::Director& d = pd::Director::instance();
        d.reset();
        d.setSurfaceSize({1024.0f, 768.0f});
        d.setDesignResolutionSize({1024.0f, 768.0f});
        d.setRenderer(&renderer);
    }
    void TearDown() override {
        pd::Director::instance().reset();
        pd::Director::instance().setRenderer(nullptr);
    }
    /// Runs `count` frames of `dt` seconds.
    static void frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) pd::Director::instance().tick(dt);
    }
    /// A scene that runs from the next frame on, with one layer; returns the layer.
    static pd::Layer* runNewScene() {
        pd::Scene* scene = pd::Scene::create();
        pd::Layer* layer = pd::Layer::create();
        scene->addChild(layer);
        pd::Director::instance().runWithScene(scene);
        frames(1);
        return layer;
    }
    /// A bare scene (no layer) that runs at once, through a frame of no length.
    static pd::Scene* runEmptyScene() {
        pd::Scene* scene = pd::Scene::create();
        pd::Director::instance().runWithScene(scene);
        pd::Director::instance().tick(0.0f);
        return scene;
    }
    pd::NullRenderer renderer;
};

/// A node that writes its name into a shared list when it draws.
class DrawRecorder : public pd::Node {
public:
    static DrawRecorder* create(std::string label, std::vector<std::string>* sink) {
        auto* node = new DrawRecorder(std::move(label), sink);
        node->autorelease();
        return node;
    }
    void draw(pd::DrawContext&, const pd::AffineTransform&) override { sink_->push_back(label_); }

private:
    DrawRecorder(std::string label, std::vector<std::string>* sink) : label_(std::move(label)), sink_(sink) {}
    std::string label_;
    std::vector<std::string>* sink_;
};

}  // namespace pdtest
