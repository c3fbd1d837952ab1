/*
 * Turns frame time into calls of update(): an interval action adds up dt and passes progress,
 * while an instant action passes 1 on its first step and ignores later ones until restarted.
 */
#include "engine/action/Action.h"

#include <algorithm>

namespace pd {

void Action::startWithTarget(Node* target) { target_ = target; }

void Action::stop() { target_ = nullptr; }

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
}

bool ActionInterval::isDone() const { return elapsed_ + kActionTimeEpsilon >= static_cast<double>(duration_); }

void ActionInterval::step(float dt) {
    elapsed_ += static_cast<double>(dt);
    float t = 1.0f;
    // Skipping the division within the epsilon of the end gives exactly 1.
    if (duration_ > 0.0f && !isDone()) {
        t = static_cast<float>(std::min(1.0, std::max(0.0, elapsed_ / static_cast<double>(duration_))));
    }
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float dt) {
    (void)dt;
    if (done_) return;
    done_ = true;
    update(1.0f);
}

}  // namespace pd
