/*
 * Timed changes to a node's position, scale, rotation, opacity and visibility. The shared pattern
 * is that startWithTarget runs the base class first, then records the node's current value, and
 * update(t) works out the new value from that record and the fraction t. Starting must therefore
 * come before updating, and starting again measures from wherever the node is by then. Apart from
 * MoveBy, which shifts its own start as it runs, updates don't build on earlier ones, so skipped
 * frames leave no error behind.
 */
#include "engine/action/IntervalActions.h"

#include <cmath>
#include <new>

#include "engine/scene/Node.h"

namespace pd {
namespace {}  // namespace

DelayTime* DelayTime::create(float seconds) { return autoreleased(new (std::nothrow) DelayTime(seconds)); }

MoveTo* MoveTo::create(float seconds, Vec2 to) { return autoreleased(new (std::nothrow) MoveTo(seconds, to)); }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getPosition();
}

void MoveTo::update(float t) {
    // At exactly 1 the stored end point is used directly, so rounding in the interpolation cannot
    // leave the node slightly off.
    if (target_) target_->setPosition(t == 1.0f ? to_ : from_.lerp(to_, t));  // eased t may overshoot 1
}

MoveBy* MoveBy::create(float seconds, Vec2 delta) { return autoreleased(new (std::nothrow) MoveBy(seconds, delta)); }

void MoveBy::startWithTarget(Node* target) {
    // Must run first: it fills from_, which the next two lines read. Until then to_ only holds the
    // delta passed up by the constructor.
    MoveTo::startWithTarget(target);
    to_ = from_ + delta_;
    lastSet_ = from_;
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Carry the start along by whatever moved the node since this move's last step; alone on
    // a node that difference is exactly zero, so the path is the same as a MoveTo's.
    const Vec2 elsewhere = target_->getPosition() - lastSet_;
    // With delta (100, 0) from the origin, t = 0.25 puts the node at x = 25. If something else
    // pushes it to 30, the step at t = 0.5 finds 5 elsewhere, moves from_ to 5 and sets x = 55.
    from_ = from_ + elsewhere;
    const Vec2 at = from_ + delta_ * t;
    target_->setPosition(at);
    lastSet_ = at;
}

JumpBy* JumpBy::create(float seconds, Vec2 delta, float height, int jumps) {
    return autoreleased(new (std::nothrow) JumpBy(seconds, delta, height, jumps));
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    if (t == 1.0f) {
        target_->setPosition(start_ + delta_);
        return;
    }
    // Each hop is a parabola 0 → height → 0 over 1/jumps of the time.
    const float hop = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    // The factor 4 makes the peak equal height_, since hop * (1 - hop) is at most 0.25. With 2
    // jumps of height 40, t = 0.125 gives hop 0.25 and lift 30; t = 0.25 gives the full 40.
    const float lift = height_ * 4.0f * hop * (1.0f - hop);
    target_->setPosition(start_ + Vec2{delta_.x * t, delta_.y * t + lift});
}

JumpTo* JumpTo::create(float seconds, Vec2 to, float height, int jumps) {
    return autoreleased(new (std::nothrow) JumpTo(seconds, to, height, jumps));
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // The offset depends on start_, which the base call has just set; the constructor leaves
    // delta_ at zero.
    delta_ = to_ - start_;
}

ScaleTo* ScaleTo::create(float seconds, float scale) {
    return autoreleased(new (std::nothrow) ScaleTo(seconds, scale, scale));
}

ScaleTo* ScaleTo::create(float seconds, float scaleX, float scaleY) {
    return autoreleased(new (std::nothrow) ScaleTo(seconds, scaleX, scaleY));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    if (t == 1.0f) {
        target_->setScale(endX_, endY_);
    } else {
        target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
    }
}

RotateTo* RotateTo::create(float seconds, float degrees) {
    return autoreleased(new (std::nothrow) RotateTo(seconds, degrees));
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = std::fmod(target->getRotation(), 360.0f);
    diff_ = end_ - start_;
    // From 350 to 10 degrees the difference is -340, which becomes +20, so the node ends at 370,
    // the same heading as 10. One correction is enough for an end_ within -180..180, because fmod
    // keeps start_ inside one turn either way.
    if (diff_ > 180.0f) diff_ -= 360.0f;
    if (diff_ < -180.0f) diff_ += 360.0f;
}

void RotateTo::update(float t) {
    if (!target_) return;
    target_->setRotation(t == 1.0f ? start_ + diff_ : start_ + diff_ * t);
}

RotateBy* RotateBy::create(float seconds, float degrees) {
    return autoreleased(new (std::nothrow) RotateBy(seconds, degrees));
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Not reduced to one turn, unlike RotateTo: a delta of 720 really spins twice.
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

FadeTo* FadeTo::create(float seconds, uint8_t opacity) {
    return autoreleased(new (std::nothrow) FadeTo(seconds, opacity));
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    const float value = static_cast<float>(start_) + (static_cast<float>(end_) - static_cast<float>(start_)) * t;
    // Rounds to nearest instead of truncating: halfway from 255 to 0 is 127.5, stored as 128.
    target_->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

// Only the end value is fixed. The fade begins at the node's current opacity, so a node already at
// 255 shows no change.
FadeIn* FadeIn::create(float seconds) { return autoreleased(new (std::nothrow) FadeIn(seconds, uint8_t{255})); }

FadeOut* FadeOut::create(float seconds) { return autoreleased(new (std::nothrow) FadeOut(seconds, uint8_t{0})); }

Blink* Blink::create(float seconds, int times) { return autoreleased(new (std::nothrow) Blink(seconds, times)); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_) return;
    // Without this case the last step could land at the start of a slice, which is a hidden phase.
    if (t >= 1.0f) {
        target_->setVisible(originalVisible_);
        return;
    }
    const float slice = 1.0f / static_cast<float>(times_);
    // With 2 blinks a slice is 0.5: t = 0.1 falls in the hidden first half, t = 0.3 in the visible
    // second half.
    target_->setVisible(std::fmod(t, slice) >= slice * 0.5f);
}

void Blink::stop() {
    // A stop during a hidden phase would otherwise leave the node invisible.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

}  // namespace pd
