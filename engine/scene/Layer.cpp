#include "engine/scene/Layer.h"

#include <new>

#include "engine/core/Director.h"

namespace pd {

Layer* Layer::create() {
    Layer* layer = new (std::nothrow) Layer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool Layer::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2{0.5f, 0.5f});
    setContentSize(Director::instance().getVisibleSize());
    return true;
}

}  // namespace pd
