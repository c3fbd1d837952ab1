// The timed actions on a node's properties: delay, move, jump, scale, rotate, fade and blink.
// Each is made by create(), handed to the autorelease pool, and started with Node::runAction
// (or placed inside a composite). Progress is linear in time; wrap in an Ease action to change
// that. Game thread only.
#pragma once

#include "engine/action/Action.h"
#include "engine/base/Vec2.h"

namespace pd {

/// Waits; composes timing in sequences.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float seconds);
    const char* getName() const override { return "DelayTime"; }

private:
    using ActionInterval::ActionInterval;
};

/// Moves the node's position from where it is at the start to `to`.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float seconds, Vec2 to);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* getName() const override { return "MoveTo"; }

protected:
    MoveTo(float seconds, Vec2 to) : ActionInterval(seconds), to_(to) {}
    Vec2 from_;
    Vec2 to_;
};

/// Moves the node by `delta` from where it is at the start. Relative moves add up: what
/// other actions (another MoveBy, say a jump's rise over a run) or the game move the node by
/// meanwhile is kept, so a node can run and hop at once.
class MoveBy : public MoveTo {
public:
    static MoveBy* create(float seconds, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* getName() const override { return "MoveBy"; }

private:
    MoveBy(float seconds, Vec2 delta) : MoveTo(seconds, delta), delta_(delta) {}
    Vec2 delta_;
    Vec2 lastSet_;  // where this move last put the node; any difference came from elsewhere
};

/// Hops `jumps` times of `height` (parabolic arcs) while travelling by `delta`.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float seconds, Vec2 delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* getName() const override { return "JumpBy"; }

protected:
    JumpBy(float seconds, Vec2 delta, float height, int jumps)
        : ActionInterval(seconds), delta_(delta), height_(height), jumps_(jumps < 1 ? 1 : jumps) {}
    Vec2 start_;
    Vec2 delta_;
    float height_;
    int jumps_;
};

/// Hops to `to` (the end point may equal the start: a jump on the spot).
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float seconds, Vec2 to, float height, int jumps);
    void startWithTarget(Node* target) override;
    const char* getName() const override { return "JumpTo"; }

private:
    JumpTo(float seconds, Vec2 to, float height, int jumps) : JumpBy(seconds, {}, height, jumps), to_(to) {}
    Vec2 to_;
};

/// Scales from the node's scale at the start to (sx, sy).
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float seconds, float scale);
    static ScaleTo* create(float seconds, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* getName() const override { return "ScaleTo"; }

protected:
    ScaleTo(float seconds, float sx, float sy) : ActionInterval(seconds), endX_(sx), endY_(sy) {}
    float startX_ = 1.0f, startY_ = 1.0f;
    float endX_, endY_;
};

/// Rotates to `degrees` (clockwise), taking the shorter way round.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float seconds, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* getName() const override { return "RotateTo"; }

private:
    RotateTo(float seconds, float degrees) : ActionInterval(seconds), end_(degrees) {}
    float end_;
    float start_ = 0.0f;
    float diff_ = 0.0f;
};

/// Rotates by `degrees` (clockwise) from the rotation at the start.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float seconds, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* getName() const override { return "RotateBy"; }

private:
    RotateBy(float seconds, float degrees) : ActionInterval(seconds), delta_(degrees) {}
    float delta_;
    float start_ = 0.0f;
};

/// Changes the node's opacity from its value at the start to `opacity`.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float seconds, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* getName() const override { return "FadeTo"; }

protected:
    FadeTo(float seconds, uint8_t opacity) : ActionInterval(seconds), end_(opacity) {}
    uint8_t start_ = 255;
    uint8_t end_;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float seconds);
    const char* getName() const override { return "FadeIn"; }

private:
    using FadeTo::FadeTo;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float seconds);
    const char* getName() const override { return "FadeOut"; }

private:
    using FadeTo::FadeTo;
};

/// Blinks `times` times (hidden for the first half of each blink); restores the visibility the
/// node had at the start when it ends or is stopped.
class Blink : public ActionInterval {
public:
    static Blink* create(float seconds, int times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    const char* getName() const override { return "Blink"; }

private:
    Blink(float seconds, int times) : ActionInterval(seconds), times_(times < 1 ? 1 : times) {}
    int times_;
    bool originalVisible_ = true;
};

}  // namespace pd
