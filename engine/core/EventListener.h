// Event listeners: a one-by-one touch listener (began claims the touch by returning true; a
// swallowing listener then keeps it from the listeners below) and a keyboard listener. A
// listener is bound to a node and hears events only while that node is in the shown scene and
// running. Reference counted; the EventDispatcher holds registered listeners. Game thread only.
#pragma once

#include <functional>

#include "engine/scene/Ref.h"

namespace pd {

class Node;
class Touch;

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard };
    Type getType() const { return type_; }
    Node* getNode() const { return node_; }
    bool isRegistered() const { return registered_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

protected:
    explicit EventListener(Type type) : type_(type) {}

private:
    friend class EventDispatcher;
    Type type_;
    Node* node_ = nullptr;
    bool registered_ = false;
    bool enabled_ = true;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    /// Return true to claim the touch and hear its moves and end.
    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

private:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    bool swallow_ = false;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(int keyCode)> onKeyPressed;
    /// The engine dispatches released keys; the back key is code 6.
    std::function<void(int keyCode)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

}  // namespace pd
