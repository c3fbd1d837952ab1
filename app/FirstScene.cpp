#include "app/FirstScene.h"

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {

// Shown until the splash loading screen exists: an empty screen that names itself in dumps.
class BootScreen : public pd::Layer {
public:
    static BootScreen* create() {
        auto* layer = new (std::nothrow) BootScreen();
        if (layer && layer->init()) {
            layer->autorelease();
            return layer;
        }
        delete layer;
        return nullptr;
    }
    const char* getClassName() const override { return "BootScreen"; }
};

}  // namespace

pd::Scene* createFirstScene() {
    pd::Scene* scene = pd::Scene::create();
    if (scene) {
        if (BootScreen* layer = BootScreen::create()) scene->addChild(layer);
    }
    return scene;
}
