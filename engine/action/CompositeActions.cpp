/*
 * Drives child actions from a parent's clock: each composite turns its own time into a 0..1
 * progress for the parts due and calls their startWithTarget, update and stop directly, not step.
 * A part that ends gets update(1) before its stop. That update may run a callback that stops the
 * composite itself, so stopped_ and target_ are tested again straight after it. startWithTarget
 * resets the running state, which lets one composite be replayed inside another.
 */
#include "engine/action/CompositeActions.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace pd {
namespace {

// Nulls are dropped here so that the constructors and update loops can dereference every part
// unchecked.
std::vector<RefPtr<FiniteTimeAction>> collect(const FiniteTimeAction* const* begin,
                                              const FiniteTimeAction* const* end) {
    std::vector<RefPtr<FiniteTimeAction>> parts;
    for (auto it = begin; it != end; ++it) {
        if (*it) parts.emplace_back(const_cast<FiniteTimeAction*>(*it));
    }
    return parts;
}

// A zero duration counts as complete, which also avoids the division. The clamp matters because a
// part can be entered up to kActionTimeEpsilon early, making its local time slightly negative.
float progressOf(double time, double duration) {
    if (duration <= 0.0) return 1.0f;
    return static_cast<float>(std::min(1.0, std::max(0.0, time / duration)));
}

}  // namespace

// --- Sequence ------------------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto parts = collect(actions.data(), actions.data() + actions.size());
    float duration = 0.0f;
    for (const auto& part : parts) duration += part->getDuration();
    return autoreleased(new (std::nothrow) Sequence(std::move(parts), duration));
}

// ends_ holds running totals: parts of 0.5 s, 0 s and 1 s give 0.5, 0.5 and 1.5.
Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> actions, float duration)
    : ActionInterval(duration), actions_(std::move(actions)) {
    double end = 0.0;
    for (const auto& part : actions_) {
        end += static_cast<double>(part->getDuration());
        ends_.push_back(end);
    }
}

// No part is started here; current_ = -1 makes the first update do it.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = -1;
    stopped_ = false;
}

// Finishes each part whose end has been reached, then gives the time left to the part in progress.
// With parts of 0.5 s and 1 s, t = 0.5 means 0.75 s: the first finishes and the second gets 0.25.
void Sequence::update(float t) {
    const bool finishing = t >= 1.0f;
    const double time = static_cast<double>(t) * static_cast<double>(duration_);
    const int count = static_cast<int>(actions_.size());
    while (!stopped_ && target_) {
        if (current_ < 0) {
            if (count == 0) return;
            current_ = 0;
            actions_[0]->startWithTarget(target_);
        }
        if (current_ >= count) return;
        FiniteTimeAction* part = actions_[static_cast<size_t>(current_)].get();
        const double begin = current_ == 0 ? 0.0 : ends_[static_cast<size_t>(current_ - 1)];
        const double end = ends_[static_cast<size_t>(current_)];
        // At t = 1 the remaining parts all finish whatever the sums say, since duration_ is added
        // up in float and ends_ in double.
        if (finishing || time + kActionTimeEpsilon >= end) {
            part->update(1.0f);
            if (stopped_ || !target_) return;  // the part stopped us (a callback stopped the node)
            part->stop();
            ++current_;
            // Started only now, so the next part begins from the state the previous one left.
            if (current_ < count) actions_[static_cast<size_t>(current_)]->startWithTarget(target_);
            continue;
        }
        part->update(progressOf(time - begin, end - begin));
        return;
    }
}

void Sequence::stop() {
    stopped_ = true;
    if (current_ >= 0 && current_ < static_cast<int>(actions_.size())) actions_[static_cast<size_t>(current_)]->stop();
    ActionInterval::stop();
}

// --- Spawn ---------------------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    auto parts = collect(actions.begin(), actions.end());
    float duration = 0.0f;
    for (const auto& part : parts) duration = std::max(duration, part->getDuration());
    return autoreleased(new (std::nothrow) Spawn(std::move(parts), duration));
}

// finished_ is sized from the member actions_, which is declared and so initialised before it; the
// parameter has already been moved from.
Spawn::Spawn(std::vector<RefPtr<FiniteTimeAction>> actions, float duration)
    : ActionInterval(duration), actions_(std::move(actions)), finished_(actions_.size(), false) {}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    stopped_ = false;
    std::fill(finished_.begin(), finished_.end(), false);
    for (auto& part : actions_) part->startWithTarget(target);
}

void Spawn::update(float t) {
    const double time = static_cast<double>(t) * static_cast<double>(duration_);
    for (size_t i = 0; i < actions_.size() && !stopped_ && target_; ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* part = actions_[i].get();
        const double d = static_cast<double>(part->getDuration());
        if (t >= 1.0f || time + kActionTimeEpsilon >= d) {
            finished_[i] = true;
            part->update(1.0f);
            if (stopped_ || !target_) return;
            part->stop();
        } else {
            part->update(progressOf(time, d));
        }
    }
}

void Spawn::stop() {
    stopped_ = true;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i]) actions_[i]->stop();
    }
    ActionInterval::stop();
}

// --- Repeat --------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) return nullptr;
    return autoreleased(new (std::nothrow) Repeat(action, times));
}

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(action->getDuration() * static_cast<float>(times)), inner_(action), times_(times) {}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    stopped_ = false;
    // With times 0 the inner action is never started, and stop() leaves it alone too.
    if (times_ > 0) inner_->startWithTarget(target);
}

// Works out how many cycles should have ended and runs the missing ones to their end. With a 0.5 s
// action run 4 times, t = 0.6 means 1.2 s: two cycles are due, and the third gets 0.2 / 0.5 = 0.4.
void Repeat::update(float t) {
    if (times_ == 0 || completed_ >= times_) return;
    const double innerDuration = static_cast<double>(inner_->getDuration());
    const double total = static_cast<double>(t) * static_cast<double>(duration_);
    unsigned due = times_;  // cycles that have ended by now
    if (innerDuration > 0.0 && t < 1.0f) {
        due = static_cast<unsigned>(std::min<double>(times_, std::floor((total + kActionTimeEpsilon) / innerDuration)));
    }
    while (completed_ < due) {
        inner_->update(1.0f);
        if (stopped_ || !target_) return;
        inner_->stop();
        ++completed_;
        if (completed_ < times_) inner_->startWithTarget(target_);
    }
    if (completed_ < times_) {
        inner_->update(progressOf(total - static_cast<double>(completed_) * innerDuration, innerDuration));
    }
}

void Repeat::stop() {
    stopped_ = true;
    // completed_ goes up only after a cycle's own stop, so a callback that stops the node during
    // the last cycle still reaches the inner action.
    if (completed_ < times_) inner_->stop();
    ActionInterval::stop();
}

// --- RepeatForever -------------------------------------------------------------------------

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) return nullptr;
    return autoreleased(new (std::nothrow) RepeatForever(action));
}

RepeatForever::RepeatForever(FiniteTimeAction* action) : inner_(action) {}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    stopped_ = false;
    inner_->startWithTarget(target);
}

// Overrides step rather than update because there is no total duration to measure progress
// against; elapsed_ is the time within the current cycle.
void RepeatForever::step(float dt) {
    if (!target_) return;
    const double d = static_cast<double>(inner_->getDuration());
    elapsed_ += static_cast<double>(dt);
    if (d <= 0.0) {
        // An instant cycle runs once a frame rather than forever within one frame.
        inner_->update(1.0f);
        if (stopped_ || !target_) return;
        inner_->stop();
        inner_->startWithTarget(target_);
        return;
    }
    while (elapsed_ + kActionTimeEpsilon >= d) {
        inner_->update(1.0f);
        if (stopped_ || !target_) return;
        inner_->stop();
        inner_->startWithTarget(target_);
        // The remainder carries into the next cycle, so long frames lose no time; the clamp covers
        // a cycle ended slightly early by the tolerance.
        elapsed_ = std::max(0.0, elapsed_ - d);
    }
    inner_->update(progressOf(elapsed_, d));
}

void RepeatForever::stop() {
    stopped_ = true;
    inner_->stop();
    Action::stop();
}

}  // namespace pd
