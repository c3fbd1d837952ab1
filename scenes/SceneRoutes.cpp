#include "scenes/SceneRoutes.h"

#include <iterator>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "scenes/activities/TowelView.h"
#include "scenes/activities/View1.h"
#include "scenes/activities/View2.h"
#include "scenes/activities/View3.h"
#include "scenes/activities/View4.h"
#include "scenes/activities/View5.h"
#include "scenes/activities/View6.h"
#include "scenes/front/HelloWorld.h"
#include "scenes/front/LevelScreen.h"
#include "scenes/front/LoadingScreen.h"

namespace {

// In LevelNo order. An activity joins the game by naming its createScene() here.
constexpr SceneRoute kRoutes[] = {
    {0, "HelloWorld", &HelloWorld::createScene, 1.0f},    // title screen
    {1, "LevelScreen", &LevelScreen::createScene, 1.0f},  // level map
    {2, "View1", &View1::createScene, 0.0f},              // room tidying
    {3, "View2", &View2::createScene, 0.0f},              // feeding
    {4, "View3", &View3::createScene, 0.0f},              // bath and grooming
    {5, "View4", &View4::createScene, 0.0f},              // dress-up
    {6, "View5", &View5::createScene, 0.0f},              // photo studio
    {7, "View6", &View6::createScene, 0.0f},              // race
};
constexpr int kRouteCount = static_cast<int>(std::size(kRoutes));

// Screens outside the LevelNo order: opened by another screen's button, never by the transit
// loading screen.
constexpr NamedScreen kNamedScreens[] = {
    {"TowelView", &TowelView::createScene},          // towel drying, after the bath
    {"LoadingScreen", &LoadingScreen::createScene},  // the transit screen, after an activity
};

// Indexed by LevelNo like kRoutes; a null slot means the table's own factory applies.
SceneFactory standIns[kRouteCount] = {};

// The range is tested first, so -1 or 8 never indexes the eight rows. A row whose levelNo differs
// from its index counts as absent, so a misplaced row opens nothing instead of the wrong scene.
bool inTable(int levelNo) { return levelNo >= 0 && levelNo < kRouteCount && kRoutes[levelNo].levelNo == levelNo; }

SceneFactory factoryFor(int levelNo) {
    if (!inTable(levelNo)) return nullptr;
    return standIns[levelNo] ? standIns[levelNo] : kRoutes[levelNo].create;
}

}  // namespace

const SceneRoute* findSceneRoute(int levelNo) { return inTable(levelNo) ? &kRoutes[levelNo] : nullptr; }

bool hasSceneForLevel(int levelNo) { return factoryFor(levelNo) != nullptr; }

pd::Scene* createSceneForLevel(int levelNo) {
    const SceneFactory factory = factoryFor(levelNo);
    if (!factory) {
        pd::logOnce("route:" + std::to_string(levelNo), pd::LogLevel::Warning, "routes",
                    "LevelNo %d names no scene: staying", levelNo);
        return nullptr;
    }
    return factory();
}

pd::Scene* createSceneNamed(const std::string& name) {
    for (int levelNo = 0; levelNo < kRouteCount; ++levelNo) {
        if (name == kRoutes[levelNo].sceneName) return createSceneForLevel(levelNo);
    }
    for (const NamedScreen& screen : kNamedScreens) {
        if (name == screen.sceneName) return screen.create();
    }
    return nullptr;
}

void setSceneRouteStandIn(int levelNo, SceneFactory factory) {
    if (inTable(levelNo)) standIns[levelNo] = factory;
}

pd::Node* screenLayer(const pd::Scene* scene) {
    if (!scene) return nullptr;
    for (const auto& child : scene->getChildren()) {
        const std::string name = child->getClassName();
        // Children are tried in order and plain containers skipped, so a helper of another class
        // placed before the screen's layer would be taken for it.
        if (name != "Node" && name != "Layer") return child.get();
    }
    return nullptr;
}

std::string screenName(const pd::Scene* scene) {
    if (!scene) return "";
    if (const pd::Node* layer = screenLayer(scene)) return layer->getClassName();
    // Reached when the scene has no children, or only plain nodes and layers.
    return scene->getName().empty() ? scene->getClassName() : scene->getName();
}
