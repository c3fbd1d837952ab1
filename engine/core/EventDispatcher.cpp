/*
 * Picks the listeners for an event by numbering the scene's nodes in draw order, then calls them
 * from the topmost down. A touch passes through steps that share touch_, claimed_ and
 * touchActive_: began records which listeners accepted it, moved goes to those alone without
 * ranking the scene again, and ended or cancelled empties the list and frees the dispatcher for
 * the next finger. Handlers may change registrations while they run, so each dispatch walks a list
 * of its own and rechecks registered_ before a call.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>
#include <new>
#include <unordered_map>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace pd {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new (std::nothrow) EventListenerTouchOneByOne();
    if (listener) listener->autorelease();
    return listener;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new (std::nothrow) EventListenerKeyboard();
    if (listener) listener->autorelease();
    return listener;
}

namespace {

// Numbers the nodes of `root` in draw order (the same walk as drawing, hidden nodes included).
void numberInDrawOrder(const Node* node, std::unordered_map<const Node*, size_t>& order) {
    const std::vector<Node*>& children = node->getChildrenInDrawOrder();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) numberInDrawOrder(children[i], order);
    // A node is numbered after its children with negative z and before the others. A root with
    // children at z -1 and z 2 gives the first child 0, the root 1 and the second child 2, so a
    // higher number means drawn later.
    order.emplace(node, order.size());
    for (; i < children.size(); ++i) numberInDrawOrder(children[i], order);
}

}  // namespace

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A listener that is already registered is ignored, even for another node; it must be removed
    // before it can be bound elsewhere.
    if (!listener || !node || listener->registered_) return;
    listener->node_ = node;
    listener->registered_ = true;
    listeners_.emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    // Cleared before the erase, because a dispatch in progress may hold its own reference and
    // tests this flag to skip the listener.
    listener->registered_ = false;
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [listener](const RefPtr<EventListener>& l) { return l.get() == listener; }),
                     listeners_.end());
}

void EventDispatcher::removeEventListenersForTarget(const Node* node) {
    for (RefPtr<EventListener>& l : listeners_) {
        if (l->node_ == node) {
            l->registered_ = false;
            l->node_ = nullptr;
        }
    }
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const RefPtr<EventListener>& l) { return !l->registered_; }),
                     listeners_.end());
    // A listener removed earlier during a touch is no longer in listeners_ but may still be held
    // in claimed_. Its raw node pointer is cleared here too, so it cannot outlive the node.
    for (RefPtr<EventListener>& l : claimed_) {
        if (!l->registered_) l->node_ = nullptr;
    }
}

void EventDispatcher::removeAll() {
    for (RefPtr<EventListener>& l : listeners_) l->registered_ = false;
    listeners_.clear();
    claimed_.clear();
    // With no active touch, later moves and the end of a finger still down are dropped, and the
    // next began is accepted.
    touchActive_ = false;
}

std::vector<EventListener*> EventDispatcher::listenersOf(const Node* node) const {
    std::vector<EventListener*> out;
    for (const RefPtr<EventListener>& l : listeners_) {
        if (l->node_ == node) out.push_back(l.get());
    }
    return out;
}

std::vector<RefPtr<EventListener>> EventDispatcher::listenersInPriority(Scene* scene, EventListener::Type type) const {
    std::vector<RefPtr<EventListener>> out;
    if (!scene) return out;
    std::unordered_map<const Node*, size_t> order;
    numberInDrawOrder(scene, order);
    std::vector<std::pair<size_t, RefPtr<EventListener>>> ranked;
    for (const RefPtr<EventListener>& l : listeners_) {
        if (l->getType() != type || !l->isEnabled() || !l->node_) continue;
        const Node* node = l->node_;
        // Checked at dispatch time, so a paused node's listeners stay registered and hear events
        // again after it resumes.
        if (!node->isRunning() || node->isPaused()) continue;
        auto it = order.find(node);
        if (it == order.end()) continue;  // not in the shown scene (a scene coming in or suspended)
        ranked.emplace_back(it->second, l);
    }
    // Topmost first; listeners of one node keep the order they were added in.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // The result holds references, which keep a listener alive even if a handler unregisters it
    // before its turn.
    for (auto& entry : ranked) out.push_back(std::move(entry.second));
    return out;
}

void EventDispatcher::dispatchTouchBegan(Scene* scene, int id, Vec2 location) {
    if (touchActive_) return;  // one finger at a time
    // Set even if no listener claims the touch: a second finger stays ignored until the first one
    // ends or is cancelled.
    touchActive_ = true;
    touch_.begin(id, location);
    claimed_.clear();
    for (RefPtr<EventListener>& base : listenersInPriority(scene, EventListener::Type::TouchOneByOne)) {
        if (!base->isRegistered()) continue;
        auto* listener = static_cast<EventListenerTouchOneByOne*>(base.get());
        // The listener's node pointer is not counted, so this reference keeps the node alive if
        // the handler removes it from the scene.
        RefPtr<Node> keepNode(listener->getNode());
        if (!listener->onTouchBegan) continue;
        if (listener->onTouchBegan(&touch_)) {
            claimed_.push_back(base);
            // Swallowing counts only together with a claim; a swallowing listener that returns
            // false lets the touch go on to the listeners below.
            if (listener->isSwallowTouches()) break;
        }
    }
}

void EventDispatcher::dispatchTouchMoved(int id, Vec2 location) {
    if (!touchActive_ || id != touch_.getId()) return;
    touch_.moveTo(location);
    // Walks a copy because a handler can reach removeAll(), which clears claimed_.
    std::vector<RefPtr<EventListener>> claimed = claimed_;
    for (RefPtr<EventListener>& base : claimed) {
        if (!base->isRegistered() || !base->getNode()) continue;
        auto* listener = static_cast<EventListenerTouchOneByOne*>(base.get());
        RefPtr<Node> keepNode(listener->getNode());
        if (listener->onTouchMoved) listener->onTouchMoved(&touch_);
    }
}

void EventDispatcher::finishTouch(int id, Vec2 location, bool cancelled) {
    if (!touchActive_ || id != touch_.getId()) return;
    touch_.moveTo(location);
    std::vector<RefPtr<EventListener>> claimed;
    // The touch is closed before any handler runs: the claims move to a local list and
    // touchActive_ drops, so a began dispatched from a handler starts with its own claims.
    claimed.swap(claimed_);
    touchActive_ = false;
    for (RefPtr<EventListener>& base : claimed) {
        if (!base->isRegistered() || !base->getNode()) continue;
        auto* listener = static_cast<EventListenerTouchOneByOne*>(base.get());
        RefPtr<Node> keepNode(listener->getNode());
        auto& handler = cancelled ? listener->onTouchCancelled : listener->onTouchEnded;
        if (handler) handler(&touch_);
    }
}

void EventDispatcher::dispatchTouchEnded(int id, Vec2 location) { finishTouch(id, location, false); }

void EventDispatcher::dispatchTouchCancelled(int id, Vec2 location) { finishTouch(id, location, true); }

void EventDispatcher::dispatchKeyReleased(Scene* scene, int keyCode) {
    // Keys have no claim or swallow step, so one listener's handling does not stop those below it
    // from hearing the key.
    for (RefPtr<EventListener>& base : listenersInPriority(scene, EventListener::Type::Keyboard)) {
        if (!base->isRegistered()) continue;
        auto* listener = static_cast<EventListenerKeyboard*>(base.get());
        RefPtr<Node> keepNode(listener->getNode());
        if (listener->onKeyReleased) listener->onKeyReleased(keyCode);
    }
}

}  // namespace pd
