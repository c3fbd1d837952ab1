/*
 * Keeps timers and per-frame update targets in two vectors that update() walks by index, timers
 * first. A routine may schedule or unschedule during that walk, so removals only flag a timer or
 * null a target, and the vectors are compacted once the walk is over. Targets are raw pointers, so
 * a node must be unscheduled before it is destroyed.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/scene/Node.h"

namespace pd {

void Scheduler::schedule(Routine routine, Node* target, float interval, unsigned repeat, float delay,
                         const ScheduleKey& key) {
    if (!routine || !target) return;
    unschedule(key, target);
    Timer timer;
    timer.routine = std::move(routine);
    timer.target = target;
    timer.key = key;
    timer.interval = interval < 0.0f ? 0.0f : interval;
    timer.repeat = repeat;
    // A positive delay stands in for the first interval only: delay 2 with interval 0.5 runs at 2,
    // 2.5 and 3 seconds.
    timer.nextAt = static_cast<double>(delay > 0.0f ? delay : timer.interval);
    // A timer added before the pass skips that pass's dt, which elapsed before it existed. One
    // added during or after the pass is first visited next frame and counts that dt in full.
    timer.started = updating_ || passDoneThisFrame_;
    timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(const ScheduleKey& key, const Node* target) {
    for (Timer& t : timers_) {
        if (!t.removed && t.target == target && t.key == key) t.removed = true;
    }
    if (!updating_) compactTimers();
}

bool Scheduler::isScheduled(const ScheduleKey& key, const Node* target) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return !t.removed && t.target == target && t.key == key; });
}

void Scheduler::unscheduleAllForTarget(const Node* target) {
    for (Timer& t : timers_) {
        if (t.target == target) t.removed = true;
    }
    unscheduleUpdate(target);
    if (!updating_) compactTimers();
}

// A target is listed once, so asking twice still gives one update per frame.
void Scheduler::scheduleUpdate(Node* target) {
    if (std::find(updateTargets_.begin(), updateTargets_.end(), target) == updateTargets_.end()) {
        updateTargets_.push_back(target);
    }
}

void Scheduler::unscheduleUpdate(const Node* target) {
    // Null out rather than erase, so an update pass in progress keeps its indices.
    for (Node*& n : updateTargets_) {
        if (n == target) n = nullptr;
    }
    if (!updating_)
        updateTargets_.erase(std::remove(updateTargets_.begin(), updateTargets_.end(), nullptr), updateTargets_.end());
}

void Scheduler::update(float dt) {
    updating_ = true;
    // Timers that routines append land past this count and wait for the next frame.
    const size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        if (timers_[i].removed) continue;
        Node* target = timers_[i].target;
        if (!target->isRunning() || target->isPaused()) continue;
        RefPtr<Node> keepTarget(target);
        if (timers_[i].started) timers_[i].elapsed += static_cast<double>(dt);
        timers_[i].started = true;
        // Catch up when a long frame covers several intervals; an every-frame routine runs once.
        while (!timers_[i].removed && timers_[i].elapsed + kActionTimeEpsilon >= timers_[i].nextAt) {
            const float sinceLast = static_cast<float>(timers_[i].elapsed);
            // With repeat 2 the routine runs three times, the last when the count has reached 0.
            // The state changes before the call, so a routine can schedule its own key again.
            const bool last = timers_[i].repeat == 0;
            if (last) {
                timers_[i].removed = true;
            } else if (timers_[i].repeat != kRepeatForever) {
                --timers_[i].repeat;
            }
            // Subtracting keeps the overshoot: elapsed 0.07 against nextAt 0.05 leaves 0.02
            // towards the next run.
            timers_[i].elapsed -= timers_[i].nextAt;
            timers_[i].nextAt = static_cast<double>(timers_[i].interval);
            Routine routine = timers_[i].routine;  // the routine may reschedule or unschedule itself
            routine(sinceLast);
            // Without this break, interval 0 would meet the loop condition forever.
            if (last || timers_[i].interval <= 0.0f) break;
        }
    }
    // Counted after the timers, so a target registered by a routine is updated this frame.
    const size_t updateCount = updateTargets_.size();
    for (size_t i = 0; i < updateCount; ++i) {
        Node* target = updateTargets_[i];
        if (!target || !target->isRunning() || target->isPaused()) continue;
        RefPtr<Node> keepTarget(target);
        target->update(dt);
    }
    updating_ = false;
    passDoneThisFrame_ = true;
    compactTimers();
    updateTargets_.erase(std::remove(updateTargets_.begin(), updateTargets_.end(), nullptr), updateTargets_.end());
}

void Scheduler::removeAll() {
    timers_.clear();
    updateTargets_.clear();
}

std::vector<Scheduler::TimerInfo> Scheduler::timersOfTarget(const Node* target) const {
    std::vector<TimerInfo> out;
    for (const Timer& t : timers_) {
        // After 0.5 seconds of a 2 second delay this reports 1.5.
        if (!t.removed && t.target == target) out.push_back({t.target, t.key, t.interval, t.nextAt - t.elapsed});
    }
    return out;
}

void Scheduler::compactTimers() {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.removed; }),
                  timers_.end());
}

}  // namespace pd
