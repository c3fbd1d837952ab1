/*
 * Creates scenes that already cover the visible area when create() returns them, because init()
 * sizes them after Node::init().
 */
#include "engine/scene/Scene.h"

#include <new>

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
    coverVisibleArea();
    return true;
}

}  // namespace pd
