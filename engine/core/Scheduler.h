// Scheduler: runs routines on nodes once after a delay, every interval, or every frame. A
// routine is identified on its node by a ScheduleKey; scheduling the same key again replaces
// the pending routine (it never runs twice). A node's routines run only while it is running and
// not paused. Owned by the Director; game thread only.
#pragma once

#include <functional>
#include <limits>
#include <vector>

#include "engine/core/ScheduleKey.h"

namespace pd {

class Node;

class Scheduler {
public:
    using Routine = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

    /// Runs `routine` on `target` after `delay` seconds (or after the first `interval` when
    /// delay is 0), then every `interval` seconds, `repeat` more times (kRepeatForever: until
    /// unscheduled). interval 0 means every frame. Replaces a routine with the same key.
    void schedule(Routine routine, Node* target, float interval, unsigned repeat, float delay, const ScheduleKey& key);
    void unschedule(const ScheduleKey& key, const Node* target);
    bool isScheduled(const ScheduleKey& key, const Node* target) const;
    void unscheduleAllForTarget(const Node* target);
    /// Calls target->update(dt) every frame.
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(const Node* target);

    /// Runs what is due: timed routines first (in the order they were scheduled), then the
    /// per-frame updates. Routines scheduled before this frame's pass start counting now;
    /// those scheduled during or after it start counting with the next frame's dt.
    void update(float dt);
    void removeAll();

    struct TimerInfo {
        const Node* target;
        ScheduleKey key;
        float interval;
        double untilNext;  // seconds until the next run
    };
    /// Pending routines (for dumps).
    std::vector<TimerInfo> timersOfTarget(const Node* target) const;

private:
    struct Timer {
        Routine routine;
        Node* target = nullptr;
        ScheduleKey key;
        float interval = 0.0f;
        unsigned repeat = 0;   // runs left after the next one
        double elapsed = 0.0;  // since the last run (or since scheduling)
        double nextAt = 0.0;   // elapsed value at which it runs next
        bool started = false;
        bool removed = false;
    };
    void compactTimers();

    std::vector<Timer> timers_;
    std::vector<Node*> updateTargets_;
    bool updating_ = false;
    bool passDoneThisFrame_ = false;
    friend class Director;
    void endFrame() { passDoneThisFrame_ = false; }
};

}  // namespace pd
