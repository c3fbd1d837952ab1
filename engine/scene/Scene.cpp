#include "engine/scene/Scene.h"

#include <new>

#include "engine/core/Director.h"

namespace pd {

Scene* Scene::create() {
    Scene* scene = new (std::nothrow) Scene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool Scene::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2{0.5f, 0.5f});
    setContentSize(Director::instance().getVisibleSize());
    return true;
}

}  // namespace pd
