/*
 * Opens a screen at once when its files are here, and otherwise shows a progress bar until they
 * are. sceneOrWait makes that choice and hands the awaited name and factory to a layer, whose
 * timer calls look. Each look counts the files still arriving, moves the bar and, at zero, runs
 * the factory and replaces the scene.
 */
#include "scenes/front/WaitingScreen.h"

#include <algorithm>
#include <new>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/ScenePictures.h"

namespace {

struct Piece {
    const char* name;
    const char* picture;  // the splash's own: here before anything else
    pd::Vec2 position;    // design units
    pd::Vec2 scale;
};

enum PieceRow { kBackground, kBarBack, kBar };
// Indexed by PieceRow, so the rows must keep the enum's order.
constexpr Piece kPieces[] = {
    {"background", "blur_bg.png", {512.0f, 384.0f}, {1.0f, 1.5f}},
    {"barBack", "PVLoading_ProgressBack.png", {540.0f, 174.0f}, {1.0f, 1.0f}},
    {"bar", "PVLoading_Progressup.png", {540.0f, 174.0f}, {1.0f, 1.0f}},
};

}  // namespace

pd::Scene* WaitingScreen::sceneOrWait(const std::string& sceneName, const std::function<pd::Scene*()>& create) {
    if (!create) return nullptr;
    if (ScenePictures::filesArriving(sceneName) == 0) return create();
    pd::Scene* scene = pd::Scene::create();
    // The parameter `create` hides the static method of that name, hence the qualified call.
    WaitingScreen* layer = scene ? WaitingScreen::create(sceneName, create) : nullptr;
    if (!layer) return create();  // no room for the wait: the screen builds on what it has
    scene->addChild(layer);
    return scene;
}

pd::Scene* WaitingScreen::sceneForLevelOrWait(int levelNo) {
    const SceneRoute* route = findSceneRoute(levelNo);
    if (!route) return createSceneForLevel(levelNo);
    // levelNo is captured by value because the factory may run long after this call has returned.
    return sceneOrWait(route->sceneName, [levelNo] { return createSceneForLevel(levelNo); });
}

WaitingScreen* WaitingScreen::create(const std::string& sceneName, std::function<pd::Scene*()> factory) {
    WaitingScreen* layer = new (std::nothrow) WaitingScreen();
    if (!layer) return nullptr;
    // Both members are set before init, which already counts the files of sceneName_.
    layer->sceneName_ = sceneName;
    layer->factory_ = std::move(factory);
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool WaitingScreen::init() {
    if (!pd::Layer::init()) return false;
    const pd::Size visible = pd::Director::instance().getVisibleSize();
    const float ratioX = visible.width / 1024.0f;
    const float ratioY = visible.height / 768.0f;
    auto place = [&](pd::Node* node, PieceRow row) {
        if (!node) return;
        node->setName(kPieces[row].name);
        node->setPosition(kPieces[row].position.x * ratioX, kPieces[row].position.y * ratioY);
        node->setScale(kPieces[row].scale.x, kPieces[row].scale.y);
        addChild(node);
    };
    place(pd::Sprite::create(kPieces[kBackground].picture), kBackground);
    place(pd::Sprite::create(kPieces[kBarBack].picture), kBarBack);
    bar_ = pd::ProgressTimer::create(pd::Sprite::create(kPieces[kBar].picture));
    if (bar_) {
        bar_->setType(pd::ProgressTimer::Type::Bar);
        // Anchored at the left edge and changing in width only, the bar grows rightwards.
        bar_->setMidpoint({0.0f, 0.5f});
        bar_->setBarChangeRate({1.0f, 0.0f});
    }
    place(bar_, kBar);
    // At least 1, as look divides by it.
    total_ = std::max(1, static_cast<int>(ScenePictures::filesOf(sceneName_).size()));
    // Sets the bar before the first tick. The layer is not running yet, so this look cannot open
    // the screen.
    look(0.0f);
    schedule(&WaitingScreen::look, kLookEvery);
    return true;
}

float WaitingScreen::percentage() const { return bar_ ? bar_->getPercentage() : 0.0f; }

void WaitingScreen::look(float) {
    const int arriving = ScenePictures::filesArriving(sceneName_);
    // With 8 files in total and 2 arriving the bar shows 100 * 6 / 8 = 75. The min keeps it at 0
    // if more are arriving than were counted.
    if (bar_) bar_->setPercentage(100.0f * static_cast<float>(total_ - std::min(arriving, total_)) / total_);
    if (arriving > 0 || !isRunning()) return;
    // Stopped before the factory runs, so the screen is made once; after a failure there is no
    // second try.
    unschedule(&WaitingScreen::look);
    if (pd::Scene* next = factory_()) {
        pd::Director::instance().replaceScene(next);
    } else {
        pd::log(pd::LogLevel::Error, "waiting", "the screen \"%s\" could not be made: staying here",
                sceneName_.c_str());
    }
}
