// Node: the base of the scene graph. A node has a transform (position of its anchor point in
// the parent's space, anchor, content size, x/y scale, clockwise rotation in degrees), z-order,
// tag, name, opacity, colour and visibility, owns its children through reference counting, and
// runs actions and scheduled routines. Parents own children; removing a node with clean-up
// stops its actions and schedules. Nodes never draw directly: draw() hands quads to a Renderer.
// Game thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/core/ScheduleKey.h"
#include "engine/scene/Ref.h"

namespace pd {

class Action;
class Renderer;
class Scheduler;
class ActionManager;

/// Frame-local state handed down the tree while drawing.
struct DrawContext {
    Renderer* renderer = nullptr;
    /// Surface pixels per world unit along the axis that has fewer (0 when unknown): how many
    /// texels of a picture one pixel reads, and so which mipmap level a draw reads.
    float pixelsPerUnit = 0.0f;
};

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    /// A new empty node, handed to the autorelease pool. Null only when memory runs out.
    static Node* create();
    /// Nodes alive in the process now (made and not yet destroyed): how a soak sees a leak.
    static size_t getLiveCount() { return liveCount_; }
    /// Set-up after construction; subclasses extend it. Returns false when set-up fails.
    virtual bool init();

    // --- Transform -------------------------------------------------------------------------
    /// Where the anchor point lies in the parent's space (for layers and scenes: the origin).
    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    /// Normalised anchor: (0, 0) bottom-left, (0.5, 0.5) centre, (1, 1) top-right.
    void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return anchor_; }
    /// The anchor in the node's own units: anchor × content size.
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }

    /// The node's own unscaled size; sprites take it from their picture.
    virtual void setContentSize(Size size);
    Size getContentSize() const { return contentSize_; }

    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    /// The x scale (the uniform scale when x and y agree).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    /// Clockwise rotation in degrees.
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    /// Layers and scenes: the position is the node's origin while scaling and rotation still
    /// turn about the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

    // --- Appearance ------------------------------------------------------------------------
    /// Hides the node and its children from drawing only; actions and schedules go on.
    void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    /// 0..255; does not cascade to children.
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(Color3B color) { color_ = color; }
    Color3B getColor() const { return color_; }

    // --- Identity --------------------------------------------------------------------------
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& getName() const { return name_; }
    /// The engine class name, for dumps ("Node", "Sprite", "Layer", ...).
    virtual const char* getClassName() const { return "Node"; }

    // --- Children --------------------------------------------------------------------------
    /// Adds `child` (which must have no parent) at `localZOrder`; later arrivals of the same z
    /// draw on top. A child added to a running node enters at once.
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    /// Removes `child`; with `cleanup` its actions and schedules (and its subtree's) end.
    void removeChild(Node* child, bool cleanup = true);
    /// Removes the first child found with `tag`; nothing when there is none.
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    /// Gives `child` a new z; it also becomes the latest arrival among its new z.
    void reorderChild(Node* child, int localZOrder);
    /// Sets this node's z (in its parent: as reorderChild).
    void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return localZOrder_; }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<RefPtr<Node>>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    /// The children in draw order: by z, ties in order of arrival. Valid until the next edit.
    const std::vector<Node*>& getChildrenInDrawOrder() const;

    // --- Actions ---------------------------------------------------------------------------
    /// Starts `action` on this node; it first steps in the frame it was run. Returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- Scheduling ------------------------------------------------------------------------
    using Routine = std::function<void(float dt)>;
    /// Runs `routine` every `interval` seconds (0: every frame). The same key replaces a
    /// routine that is already scheduled.
    void schedule(Routine routine, float interval, const ScheduleKey& key);
    /// Runs `routine` every interval, `repeat` more times after the first, after `delay`.
    void schedule(Routine routine, float interval, unsigned repeat, float delay, const ScheduleKey& key);
    /// Runs `routine` once after `delay` seconds; the same key replaces a pending one.
    void scheduleOnce(Routine routine, float delay, const ScheduleKey& key);
    void unschedule(const ScheduleKey& key);
    bool isScheduled(const ScheduleKey& key) const;
    void unscheduleAllCallbacks();
    /// Member-routine forms: node->scheduleOnce(&View1::AllTouchSet, 1.5f). The member pointer
    /// is the key, so scheduling the same routine again replaces the pending one.
    template <class T>
    void schedule(void (T::*routine)(float), float interval) {
        schedule(bindRoutine(routine), interval, ScheduleKey::of(routine));
    }
    template <class T>
    void scheduleOnce(void (T::*routine)(float), float delay) {
        scheduleOnce(bindRoutine(routine), delay, ScheduleKey::of(routine));
    }
    template <class T>
    void unschedule(void (T::*routine)(float)) {
        unschedule(ScheduleKey::of(routine));
    }
    /// Calls update(dt) every frame from now on.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }

    /// Pauses this node's actions, schedules and (for skeletons) animation; its children are
    /// not affected.
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return paused_; }

    // --- Spaces ----------------------------------------------------------------------------
    /// Maps the node's own space into its parent's.
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    /// The content rectangle through the node-to-parent transform, axis-aligned; empty at scale 0.
    virtual Rect getBoundingBox() const;

    // --- Lifecycle -------------------------------------------------------------------------
    /// True between onEnter and onExit (the node is in the running scene's tree).
    bool isRunning() const { return running_; }
    /// Called when the node enters a running tree: parent first, then children.
    virtual void onEnter();
    /// Called when a scene transition that brought this node in has finished.
    virtual void onEnterTransitionDidFinish();
    /// Called when a transition that takes this node out starts.
    virtual void onExitTransitionDidStart();
    /// Called when the node leaves the running tree: children first, then the parent.
    virtual void onExit();
    /// Ends this node's and its subtree's actions and schedules.
    virtual void cleanup();

    // --- Drawing ---------------------------------------------------------------------------
    /// Draws the subtree: children with z < 0, then this node, then the rest. Skipped when hidden.
    virtual void visit(DrawContext& context, const AffineTransform& parentToWorld);
    /// Hands this node's own quads to the renderer; `nodeToWorld` maps its content space.
    virtual void draw(DrawContext& context, const AffineTransform& nodeToWorld);

    /// The order of arrival among siblings (draw-order tie break).
    uint64_t getOrderOfArrival() const { return orderOfArrival_; }

protected:
    Node();
    ~Node() override;

private:
    static size_t liveCount_;  // game thread only, as every node is

protected:
    template <class T>
    Routine bindRoutine(void (T::*routine)(float)) {
        T* self = static_cast<T*>(this);
        return [self, routine](float dt) { (self->*routine)(dt); };
    }
    void markTransformDirty();
    /// Layers and scenes: cover the visible area, position as origin, scaling about the centre.
    void coverVisibleArea();

private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(size_t index, bool cleanup);

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    bool ignoreAnchorForPosition_ = false;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    int tag_ = kInvalidTag;
    std::string name_;
    int localZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;
    Node* parent_ = nullptr;
    std::vector<RefPtr<Node>> children_;
    bool running_ = false;
    bool paused_ = false;

    mutable std::vector<Node*> drawOrder_;
    mutable bool drawOrderDirty_ = true;
    mutable AffineTransform nodeToParent_;
    mutable bool transformDirty_ = true;
};

}  // namespace pd
