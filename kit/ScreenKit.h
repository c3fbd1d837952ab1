// ScreenKit: what every screen of the game shares, front end and activities alike: the
// creation pattern of a screen layer, design points scaled by the ratios, and the sound that
// plays only while the sound switch is on. Stateless; game thread only. A screen whose
// constructor is not public names ScreenKit its friend.
#pragma once

#include <new>
#include <string>

#include "engine/base/Vec2.h"
#include "engine/scene/Scene.h"

class ScreenKit {
public:
    ScreenKit() = delete;

    /// A screen's `create()`: allocates without throwing (the members start value-initialised),
    /// runs init(); on failure destroys the layer and returns null, else hands it to the
    /// autorelease pool.
    template <class T>
    static T* createLayer() {
        T* layer = new (std::nothrow) T();
        if (layer && layer->init()) {
            layer->autorelease();
            return layer;
        }
        delete layer;
        return nullptr;
    }
    /// A screen's `createScene()`: a new scene holding one new layer of T, or null.
    template <class T>
    static pd::Scene* createSceneWith() {
        pd::Scene* scene = pd::Scene::create();
        T* layer = scene ? T::create() : nullptr;
        if (!layer) return nullptr;  // the scene goes back with the autorelease pool
        scene->addChild(layer);
        return scene;
    }

    /// A design point times SCALE_RATIO_X and SCALE_RATIO_Y.
    static pd::Vec2 design(pd::Vec2 point);
    /// Plays `file` once at volume 1.0 while MUSIC is 1.
    static void playSound(const std::string& file);
    /// An asset name of a numbered family: `pattern` with its "%d" filled with n.
    static std::string numbered(const std::string& pattern, int n);
};
