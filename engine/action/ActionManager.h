// ActionManager: steps every running action once per frame, in the order they were run. A
// target's actions advance only while it is running (in the shown scene) and not paused. The
// manager holds the actions; the target is kept alive while one of its actions steps, so a
// callback may remove or stop its own node safely. Owned by the Director; game thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/scene/Ref.h"

namespace pd {

class Action;
class Node;

class ActionManager {
public:
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(const Node* target);
    void removeActionByTag(int tag, const Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    /// The running actions of `target`, oldest first (for dumps).
    std::vector<Action*> getActionsOfTarget(const Node* target) const;
    size_t getTotalRunningActions() const;

    /// Steps every running action by `dt`. Actions run before this frame's pass first step
    /// with 0 (their start state shows this frame); actions run during or after it first step
    /// next frame with that frame's full dt, so every action takes exactly its duration.
    void update(float dt);
    void removeAll();

private:
    struct Entry {
        RefPtr<Action> action;
        Node* target = nullptr;
        bool started = false;
        bool removed = false;
    };
    void compact();

    std::vector<Entry> entries_;
    bool updating_ = false;
    bool passDoneThisFrame_ = false;
    friend class Director;
    void endFrame() { passDoneThisFrame_ = false; }
};

}  // namespace pd
