// Easing: wraps an interval action and reshapes its progress (back-in, back-out, back-in-out,
// bounce-out). The eased action keeps the inner action's duration and ends exactly at its end
// value. Made by create() (autoreleased); game thread only.
#pragma once

#include "engine/action/Action.h"

namespace pd {

class EaseAction : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    explicit EaseAction(ActionInterval* inner);
    virtual float ease(float t) const = 0;
    RefPtr<ActionInterval> inner_;
};

/// Pulls back a little before moving (overshoot 1.70158).
class EaseBackIn : public EaseAction {
public:
    static EaseBackIn* create(ActionInterval* inner);
    const char* getName() const override { return "EaseBackIn"; }
    static float curve(float t);

protected:
    float ease(float t) const override { return curve(t); }

private:
    using EaseAction::EaseAction;
};

/// Overshoots the end a little and settles back.
class EaseBackOut : public EaseAction {
public:
    static EaseBackOut* create(ActionInterval* inner);
    const char* getName() const override { return "EaseBackOut"; }
    static float curve(float t);

protected:
    float ease(float t) const override { return curve(t); }

private:
    using EaseAction::EaseAction;
};

/// Back-in for the first half, back-out for the second.
class EaseBackInOut : public EaseAction {
public:
    static EaseBackInOut* create(ActionInterval* inner);
    const char* getName() const override { return "EaseBackInOut"; }
    static float curve(float t);

protected:
    float ease(float t) const override { return curve(t); }

private:
    using EaseAction::EaseAction;
};

/// Lands and bounces three times, smaller each time.
class EaseBounceOut : public EaseAction {
public:
    static EaseBounceOut* create(ActionInterval* inner);
    const char* getName() const override { return "EaseBounceOut"; }
    static float curve(float t);

protected:
    float ease(float t) const override { return curve(t); }

private:
    using EaseAction::EaseAction;
};

}  // namespace pd
