/*
 * Implements the tree node: ownership of children, the local transform, the enter and exit calls,
 * and drawing. children_ holds the owning references in insertion order, while parent_ and the
 * draw list are bare pointers that must be kept in step with it. Transform setters and child edits
 * only mark cached state as stale, and the next read recomputes it. Actions and schedules live in
 * managers reached through the Director and are registered under the node's address, so cleanup()
 * and the destructor take them out. The lifecycle walks use copies of children_, because callbacks
 * may edit the tree.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"

namespace pd {
namespace {

// The counter is shared by all parents, which is enough because only the order among siblings is
// compared. Two insertions never get the same number, so the draw sort has no ties left.
uint64_t nextOrderOfArrival() {
    static uint64_t counter = 0;
    return ++counter;
}

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;

}  // namespace

Node* Node::create() {
    Node* node = new (std::nothrow) Node();
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

size_t Node::liveCount_ = 0;

Node::Node() { ++liveCount_; }

// A child referenced elsewhere outlives this node, so its parent_ is nulled first; otherwise its
// getNodeToWorldTransform() would walk into freed memory. Routines made by bindRoutine() capture a
// bare pointer to the node, so they must leave the scheduler here. No exit callbacks run for the
// children.
Node::~Node() {
    --liveCount_;
    // Children go first (they may still point at us), then everything keyed by this node.
    for (RefPtr<Node>& child : children_) child->parent_ = nullptr;
    children_.clear();
    drawOrder_.clear();
    Director& director = Director::instance();
    director.getActionManager().removeAllActionsFromTarget(this);
    director.getScheduler().unscheduleAllForTarget(this);
    director.getEventDispatcher().removeEventListenersForTarget(this);
}

bool Node::init() { return true; }

void Node::markTransformDirty() { transformDirty_ = true; }

void Node::coverVisibleArea() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2{0.5f, 0.5f});
    setContentSize(Director::instance().getVisibleSize());
}

void Node::setPosition(Vec2 position) {
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(Vec2 anchor) {
    anchor_ = anchor;
    markTransformDirty();
}

// The size feeds the transform through the anchor: at anchor x 0.5, growing the width from 100 to
// 200 moves the anchor from 50 to 100 units, so the cached matrix is stale.
void Node::setContentSize(Size size) {
    contentSize_ = size;
    markTransformDirty();
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) { setScale(scaleX, scaleY_); }
void Node::setScaleY(float scaleY) { setScale(scaleX_, scaleY); }

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorForPosition_ = ignore;
    markTransformDirty();
}

// --- Children ------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, 0); }

// A refused child leaves the tree unchanged. On a running parent both enter callbacks fire here,
// because the parent's own enter walk has already taken its copy of the children and would miss
// the newcomer.
void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        log(LogLevel::Error, "node", "addChild: null child");
        return;
    }
    if (child->parent_ || child == this) {
        log(LogLevel::Error, "node", "addChild: the child already has a parent");
        return;
    }
    insertChild(child, localZOrder);
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// The tag is set before adding, so the child's onEnter() can already read it.
void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child) child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->setName(name);
    addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival();
    children_.push_back(RefPtr<Node>(child));
    drawOrderDirty_ = true;
}

// The exit callbacks and cleanup run while parent_ still points here, so they can reach the
// parent; the link is cut afterwards. The index must be below children_.size() and serves only the
// first lookup.
void Node::detachChild(size_t index, bool cleanup) {
    // Keep the child alive through its exit callbacks even if it is the last reference.
    RefPtr<Node> child = children_[index];
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    // The exit callbacks may have edited our children: find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    drawOrderDirty_ = true;
}

void Node::removeChild(Node* child, bool cleanup) {
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    // Untagged nodes carry kInvalidTag, so without this test the first untagged child would be
    // removed.
    if (tag == kInvalidTag) return;
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i]->tag_ == tag) {
            detachChild(i, cleanup);
            return;
        }
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i]->name_ == name) {
            detachChild(i, cleanup);
            return;
        }
    }
}

// Taking the last child each time shifts no elements, and the size is read again on each pass
// because exit callbacks may edit the list.
void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

// The parent may hold the last reference, so this node can be destroyed before the call returns; a
// caller that needs it afterwards must hold its own reference.
void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// The fresh arrival number puts the child on top even if its z is unchanged: with A, B and C all
// at 0, reordering A to 0 gives B, C, A. children_ itself keeps its order.
void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival();
    drawOrderDirty_ = true;
}

void Node::setLocalZOrder(int localZOrder) {
    if (parent_) {
        parent_->reorderChild(this, localZOrder);
    } else {
        localZOrder_ = localZOrder;
    }
}

Node* Node::getChildByTag(int tag) const {
    if (tag == kInvalidTag) return nullptr;
    for (const RefPtr<Node>& child : children_) {
        if (child->tag_ == tag) return child.get();
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (const RefPtr<Node>& child : children_) {
        if (child->name_ == name) return child.get();
    }
    return nullptr;
}

// The list is rebuilt only after an edit has set the flag, so unchanged frames skip the sort. It
// holds bare pointers and returns a reference to the cache, so a caller must not keep it across
// changes to the children. std::sort is not stable, hence the explicit comparison by arrival.
const std::vector<Node*>& Node::getChildrenInDrawOrder() const {
    if (drawOrderDirty_) {
        drawOrder_.clear();
        drawOrder_.reserve(children_.size());
        for (const RefPtr<Node>& child : children_) drawOrder_.push_back(child.get());
        std::sort(drawOrder_.begin(), drawOrder_.end(), [](const Node* a, const Node* b) {
            if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
            return a->orderOfArrival_ < b->orderOfArrival_;
        });
        drawOrderDirty_ = false;
    }
    return drawOrder_;
}

// --- Actions -------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    Director::instance().getActionManager().addAction(action, this);
    return action;
}

void Node::stopAllActions() { Director::instance().getActionManager().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { Director::instance().getActionManager().removeAction(action); }

void Node::stopActionByTag(int tag) { Director::instance().getActionManager().removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const {
    return Director::instance().getActionManager().getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::instance().getActionManager().getNumberOfRunningActionsInTarget(this);
}

// --- Scheduling ----------------------------------------------------------------------------

void Node::schedule(Routine routine, float interval, const ScheduleKey& key) {
    Director::instance().getScheduler().schedule(std::move(routine), this, interval, Scheduler::kRepeatForever, 0.0f,
                                                 key);
}

void Node::schedule(Routine routine, float interval, unsigned repeat, float delay, const ScheduleKey& key) {
    Director::instance().getScheduler().schedule(std::move(routine), this, interval, repeat, delay, key);
}

void Node::scheduleOnce(Routine routine, float delay, const ScheduleKey& key) {
    Director::instance().getScheduler().schedule(std::move(routine), this, 0.0f, 0, delay, key);
}

void Node::unschedule(const ScheduleKey& key) { Director::instance().getScheduler().unschedule(key, this); }

bool Node::isScheduled(const ScheduleKey& key) const {
    return Director::instance().getScheduler().isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() { Director::instance().getScheduler().unscheduleAllForTarget(this); }

void Node::scheduleUpdate() { Director::instance().getScheduler().scheduleUpdate(this); }

void Node::unscheduleUpdate() { Director::instance().getScheduler().unscheduleUpdate(this); }

// This only sets a flag; the code that steps the node has to ask isPaused(), as
// ParticleSystem::update() does.
void Node::pause() { paused_ = true; }

void Node::resume() { paused_ = false; }

// --- Spaces --------------------------------------------------------------------------------

const AffineTransform& Node::getNodeToParentTransform() const {
    if (transformDirty_) {
        const Vec2 anchorInPoints = getAnchorPointInPoints();
        // Scale and rotation turn about the anchor; the position places either the anchor
        // (sprites, plain nodes) or the origin (layers, scenes) in the parent.
        const Vec2 placed = ignoreAnchorForPosition_ ? position_ + anchorInPoints : position_;
        // translate(placed) · rotate(-rotation) · scale · translate(-anchor), multiplied out.
        float cs = 1.0f, sn = 0.0f;
        // The angle is negated because positive rotation is clockwise while y points up. At 90
        // degrees cs is 0 and sn is -1, so the node's x axis maps to (0, -1), straight down. An
        // unrotated node skips the trigonometry.
        if (rotation_ != 0.0f) {
            const float radians = -rotation_ * kDegreesToRadians;
            cs = std::cos(radians);
            sn = std::sin(radians);
        }
        AffineTransform t;
        t.a = cs * scaleX_;
        t.b = sn * scaleX_;
        t.c = -sn * scaleY_;
        t.d = cs * scaleY_;
        // Chosen so that the anchor lands exactly on placed. For a 100 by 40 node at (200, 100)
        // with a centre anchor and scale 2, the anchor is (50, 20), so tx is 200 - 100 = 100 and
        // ty is 100 - 40 = 60. With the anchor ignored, placed becomes (250, 120) and the result
        // is (150, 80).
        t.tx = placed.x - (t.a * anchorInPoints.x + t.c * anchorInPoints.y);
        t.ty = placed.y - (t.b * anchorInPoints.x + t.d * anchorInPoints.y);
        nodeToParent_ = t;
        transformDirty_ = false;
    }
    return nodeToParent_;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each parent multiplies from the left, so a point passes through the node's own transform
    // first and the root's last. The result is not cached; each call walks the whole chain.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Rect Node::getBoundingBox() const {
    const Rect content{0.0f, 0.0f, contentSize_.width, contentSize_.height};
    const Rect box = getNodeToParentTransform().apply(content);
    // A zero scale collapses the box; keep it empty rather than a line that could be hit.
    if (contentSize_.isEmpty() || scaleX_ == 0.0f || scaleY_ == 0.0f) return Rect{box.origin, Size{}};
    return box;
}

// --- Lifecycle -----------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the walk, so a child added by a callback is entered by addChild() itself. The
    // running_ test below then stops a child that was removed and added again from entering twice.
    running_ = true;
    // Children may be added or removed by their own onEnter: walk a snapshot.
    std::vector<RefPtr<Node>> snapshot = children_;
    for (RefPtr<Node>& child : snapshot) {
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    std::vector<RefPtr<Node>> snapshot = children_;
    for (RefPtr<Node>& child : snapshot) {
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<RefPtr<Node>> snapshot = children_;
    for (RefPtr<Node>& child : snapshot) {
        if (child->parent_ == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    std::vector<RefPtr<Node>> snapshot = children_;
    for (RefPtr<Node>& child : snapshot) {
        if (child->parent_ == this && child->running_) child->onExit();
    }
    // Cleared after the children have left, so during their onExit() the parent still reports
    // itself as running.
    running_ = false;
}

// Leaves the tree and running_ alone. A child removed with cleanup set to false skips this call
// and so keeps its actions and schedules for a later addChild().
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<RefPtr<Node>> snapshot = children_;
    for (RefPtr<Node>& child : snapshot) child->cleanup();
}

// --- Drawing -------------------------------------------------------------------------------

void Node::visit(DrawContext& context, const AffineTransform& parentToWorld) {
    if (!visible_) return;
    const AffineTransform nodeToWorld = parentToWorld * getNodeToParentTransform();
    if (children_.empty()) {  // most nodes are leaves: no order to look at
        draw(context, nodeToWorld);
        return;
    }
    // Drawing calls no game code, so the tree cannot change under this loop.
    const std::vector<Node*>& ordered = getChildrenInDrawOrder();
    size_t i = 0;
    // The list is sorted by z, so one index splits it around the node's own draw. With children at
    // -1, 0 and 2, the first loop draws -1, then the node draws itself, then the second loop draws
    // 0 and 2.
    for (; i < ordered.size() && ordered[i]->localZOrder_ < 0; ++i) ordered[i]->visit(context, nodeToWorld);
    draw(context, nodeToWorld);
    for (; i < ordered.size(); ++i) ordered[i]->visit(context, nodeToWorld);
}

void Node::draw(DrawContext& context, const AffineTransform& nodeToWorld) {
    (void)context;
    (void)nodeToWorld;
}

}  // namespace pd
