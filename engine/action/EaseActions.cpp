/*
 * Reshapes progress on its way to a wrapped action. The wrapper keeps the time: its step() works
 * out t, and update() passes the eased value straight to the inner action's update(), so the inner
 * step() and elapsed time are not used. Each ease() calls a static curve(), which can also be used
 * without an action.
 */
#include "engine/action/EaseActions.h"

#include <new>

namespace pd {
namespace {

// Sets how far the back curves swing out: with this value EaseBackIn dips to about -0.1 near t
// 0.42.
constexpr float kOvershoot = 1.70158f;

}  // namespace

// Reads the inner duration, so each create() returns null for a null inner action instead of
// constructing.
EaseAction::EaseAction(ActionInterval* inner) : ActionInterval(inner->getDuration()), inner_(inner) {}

void EaseAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseAction::update(float t) {
    // The curves end at 1 only up to rounding; the end value must be exact.
    inner_->update(t >= 1.0f ? 1.0f : ease(t));
}

void EaseAction::stop() {
    inner_->stop();
    ActionInterval::stop();
}

EaseBackIn* EaseBackIn::create(ActionInterval* inner) {
    return inner ? autoreleased(new (std::nothrow) EaseBackIn(inner)) : nullptr;
}
float EaseBackIn::curve(float t) {
    if (t >= 1.0f) return 1.0f;
    // At t 0.5 this is 0.25 * (1.35079 - 1.70158), about -0.088. Inner actions must therefore
    // accept progress below 0, and above 1 from EaseBackOut.
    return t * t * ((kOvershoot + 1.0f) * t - kOvershoot);
}

EaseBackOut* EaseBackOut::create(ActionInterval* inner) {
    return inner ? autoreleased(new (std::nothrow) EaseBackOut(inner)) : nullptr;
}
float EaseBackOut::curve(float t) {
    if (t >= 1.0f) return 1.0f;
    // Shifting t to -1..0 gives the back-in curve turned round: t 0.5 yields about 1.088.
    const float u = t - 1.0f;
    return u * u * ((kOvershoot + 1.0f) * u + kOvershoot) + 1.0f;
}

EaseBackInOut* EaseBackInOut::create(ActionInterval* inner) {
    return inner ? autoreleased(new (std::nothrow) EaseBackInOut(inner)) : nullptr;
}
float EaseBackInOut::curve(float t) {
    if (t >= 1.0f) return 1.0f;
    // Each half is drawn at half height, so the swing is enlarged to stay noticeable. The halves
    // meet at 0.5 when t is 0.5.
    const float s = kOvershoot * 1.525f;
    float u = t * 2.0f;
    if (u < 1.0f) return (u * u * ((s + 1.0f) * u - s)) / 2.0f;
    u -= 2.0f;
    return (u * u * ((s + 1.0f) * u + s)) / 2.0f + 1.0f;
}

EaseBounceOut* EaseBounceOut::create(ActionInterval* inner) {
    return inner ? autoreleased(new (std::nothrow) EaseBounceOut(inner)) : nullptr;
}
float EaseBounceOut::curve(float t) {
    if (t >= 1.0f) return 1.0f;
    // 7.5625 is 2.75 squared, so this parabola reaches 1 at t = 1/2.75. The later pieces are the
    // same parabola centred on 1.5, 2.25 and 2.625 over 2.75, with lows of 0.75, 0.9375 and
    // 0.984375, and they join at 1.
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

}  // namespace pd
