/*
 * Makes layers in two steps, construction then init(), and the base set-up must succeed before the
 * visible size is applied.
 */
#include "engine/scene/Layer.h"

#include <new>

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
    coverVisibleArea();
    return true;
}

}  // namespace pd
