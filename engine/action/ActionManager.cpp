/*
 * Keeps the list of running actions and steps it by index once per frame. The targeted removals
 * mark an entry and stop its action; compact() then erases it, at once outside a pass or at the
 * end of update() during one. updating_ and passDoneThisFrame_ tell addAction() whether the
 * current frame's pass has begun, and endFrame() must clear the latter before the next frame's
 * additions.
 */
#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/scene/Node.h"

namespace pd {

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    for (const Entry& e : entries_) {
        // An entry marked removed does not count, so an action removed during a pass can be added
        // again before compact() runs.
        if (e.action.get() == action && !e.removed) return;  // already running
    }
    Entry entry;
    entry.action = RefPtr<Action>(action);
    entry.target = target;
    // Run during or after this frame's pass: its first step is next frame, with that dt.
    entry.started = updating_ || passDoneThisFrame_;
    // Start values are read from the node now, at the time of adding, not at the first step.
    action->startWithTarget(target);
    entries_.push_back(std::move(entry));
}

void ActionManager::removeAction(Action* action) {
    for (Entry& e : entries_) {
        if (e.action.get() == action && !e.removed) {
            e.removed = true;
            e.action->stop();
        }
    }
    // Erasing during a pass would shift the entries that update() still has to reach by index, so
    // it is left to the end of that pass.
    if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    for (Entry& e : entries_) {
        if (e.target == target && !e.removed) {
            e.removed = true;
            e.action->stop();
        }
    }
    if (!updating_) compact();
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    for (Entry& e : entries_) {
        if (e.target == target && !e.removed && e.action->getTag() == tag) {
            e.removed = true;
            e.action->stop();
            // Tags need not be unique; the oldest match goes and later ones stay.
            break;
        }
    }
    if (!updating_) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const Entry& e : entries_) {
        if (e.target == target && !e.removed && e.action->getTag() == tag) return e.action.get();
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [target](const Entry& e) { return e.target == target && !e.removed; }));
}

std::vector<Action*> ActionManager::getActionsOfTarget(const Node* target) const {
    std::vector<Action*> out;
    for (const Entry& e : entries_) {
        if (e.target == target && !e.removed) out.push_back(e.action.get());
    }
    return out;
}

size_t ActionManager::getTotalRunningActions() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; }));
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Actions run by callbacks during this pass are appended and wait for the next frame.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].removed) continue;
        Node* target = entries_[i].target;
        // A skipped entry keeps its started flag, so an action added to a paused node before the
        // pass still gets its first step of 0 after resuming.
        if (!target->isRunning() || target->isPaused()) continue;
        RefPtr<Node> keepTarget(target);
        RefPtr<Action> action = entries_[i].action;
        // With dt 0.016, an action added before the pass steps by 0 now and 0.016 next frame; one
        // added by a callback waits, then steps by the full dt.
        const float stepDt = entries_[i].started ? dt : 0.0f;
        entries_[i].started = true;
        action->step(stepDt);
        // The step may have appended entries (reallocating) or removed this one.
        if (!entries_[i].removed && action->isDone()) {
            entries_[i].removed = true;
            action->stop();
        }
    }
    updating_ = false;
    passDoneThisFrame_ = true;
    compact();
}

void ActionManager::removeAll() {
    for (Entry& e : entries_) {
        // Marked entries were already stopped when they were removed.
        if (!e.removed) e.action->stop();
    }
    entries_.clear();
}

void ActionManager::compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
                   entries_.end());
}

}  // namespace pd
