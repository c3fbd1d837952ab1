// EventDispatcher: delivers touches and released keys to listeners in scene-graph priority:
// the listener of the node drawn on top hears first. One touch at a time: while a finger is
// down, other fingers are ignored. Listeners added, removed or whose nodes leave during a
// dispatch are handled safely (the rest of that dispatch skips them). Owned by the Director;
// game thread only.
#pragma once

#include <vector>

#include "engine/base/Vec2.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"
#include "engine/scene/Ref.h"

namespace pd {

class Node;
class Scene;

class EventDispatcher {
public:
    /// Registers `listener` for `node`; it hears events while the node runs in the shown scene.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(const Node* node);
    void removeAll();

    /// Touch phases in design units, delivered to listeners in `scene` (the shown scene).
    void dispatchTouchBegan(Scene* scene, int id, Vec2 location);
    void dispatchTouchMoved(int id, Vec2 location);
    void dispatchTouchEnded(int id, Vec2 location);
    void dispatchTouchCancelled(int id, Vec2 location);
    void dispatchKeyReleased(Scene* scene, int keyCode);

    /// True while a finger is down (between a claimed or ignored began and its end).
    bool isTouchActive() const { return touchActive_; }
    /// The registered listeners of `node` (for dumps).
    std::vector<EventListener*> listenersOf(const Node* node) const;

private:
    std::vector<RefPtr<EventListener>> listenersInPriority(Scene* scene, EventListener::Type type) const;
    void finishTouch(int id, Vec2 location, bool cancelled);

    std::vector<RefPtr<EventListener>> listeners_;
    std::vector<RefPtr<EventListener>> claimed_;
    Touch touch_;
    bool touchActive_ = false;
};

}  // namespace pd
