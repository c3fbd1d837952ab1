/*
 * Each gesture is broken into one step per frame, queued at the back and taken off the front by
 * next(). Touch steps go through push(), which also records the finger's planned position, so a
 * later moveTo() starts where the queue will end, not where playback has got to.
 */
#include "platform/autoplay/Gesture.h"

#include <algorithm>
#include <cmath>

namespace pd {

Gesture::Step Gesture::next() {
    Step step = steps_.front();
    steps_.pop_front();
    return step;
}

void Gesture::push(TouchPhase phase, Vec2 point) {
    steps_.push_back(Step{true, phase, point});
    finger_ = point;
}

void Gesture::press(Vec2 point) {
    push(TouchPhase::Began, point);
    down_ = true;
}

void Gesture::moveOnce(Vec2 point) { push(TouchPhase::Moved, point); }

void Gesture::moveTo(Vec2 point, float step) {
    const Vec2 from = finger_;
    const float distance = std::hypot(point.x - from.x, point.y - from.y);
    // Rounding up keeps each move within the step: 40 units at 18 give 3 moves of about 13.3.
    const int moves = std::max(1, static_cast<int>(std::ceil(distance / std::max(step, 1.0f))));
    for (int i = 1; i <= moves; ++i) moveOnce(from.lerp(point, static_cast<float>(i) / static_cast<float>(moves)));
}

void Gesture::release() {
    push(TouchPhase::Ended, finger_);
    down_ = false;
}

void Gesture::cancel() {
    push(TouchPhase::Cancelled, finger_);
    down_ = false;
}

void Gesture::tap(Vec2 point) {
    press(point);
    release();
}

void Gesture::drag(Vec2 from, Vec2 to, float step) {
    press(from);
    moveTo(to, step);
    release();
}

void Gesture::pause(float seconds) {
    const int frames = std::max(1, static_cast<int>(std::lround(seconds * 60.0f)));
    for (int i = 0; i < frames; ++i) steps_.push_back(Step{});
}

}  // namespace pd
