// Action: a timed change applied to one node, stepped by the ActionManager once per frame.
// FiniteTimeAction has a duration; ActionInterval maps elapsed time to a progress t in 0..1
// (clamped, and exactly 1 at the end); ActionInstant acts once. Actions are reference counted:
// the ActionManager holds the running ones; composites hold their parts. Game thread only.
#pragma once

#include <string>

#include "engine/scene/Ref.h"

namespace pd {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    /// Binds the action to `target` and (re)starts it from the beginning.
    virtual void startWithTarget(Node* target);
    /// Ends the action; it no longer touches its target.
    virtual void stop();
    /// True once the action has run to its end.
    virtual bool isDone() const = 0;
    /// Advances by `dt` seconds (0 on the first frame it runs).
    virtual void step(float dt) = 0;
    /// Applies progress `t` (0..1).
    virtual void update(float t) { (void)t; }
    /// A short name for dumps ("MoveTo", "Sequence", ...).
    virtual const char* getName() const = 0;

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    Node* target_ = nullptr;  // not owned; the ActionManager keeps it alive while stepping

private:
    int tag_ = kInvalidTag;
};

class FiniteTimeAction : public Action {
public:
    /// Duration in seconds (0 for instant actions).
    float getDuration() const { return duration_; }

protected:
    explicit FiniteTimeAction(float duration) : duration_(duration < 0.0f ? 0.0f : duration) {}
    float duration_;
};

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    /// Seconds elapsed since the start.
    double getElapsed() const { return elapsed_; }

protected:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}
    double elapsed_ = 0.0;
};

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    void step(float dt) override;
    /// Performs the action (called once; `t` is 1).
    void update(float t) override = 0;

protected:
    ActionInstant() : FiniteTimeAction(0.0f) {}
    bool done_ = false;
};

/// Hands a newly made action to the autorelease pool (null stays null).
template <class T>
T* autoreleased(T* action) {
    if (action) action->autorelease();
    return action;
}

/// Times within this many seconds of an end count as the end: frame steps of 1/60 s summed
/// in floating point land a hair either side of round durations.
constexpr double kActionTimeEpsilon = 1e-5;

}  // namespace pd
