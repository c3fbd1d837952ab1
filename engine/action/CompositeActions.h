// The actions that compose others: Sequence (one after another), Spawn (all at once),
// Repeat (n times) and RepeatForever. They own their parts. Time is split exactly: a part that
// ends inside a frame hands the rest of that frame to the next part, and instant parts run
// once, in order, on the frame they are reached. Game thread only.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/action/Action.h"

namespace pd {

class Sequence : public ActionInterval {
public:
    /// Null entries are skipped. An empty list gives an action that is done at once.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    const char* getName() const override { return "Sequence"; }

private:
    explicit Sequence(std::vector<RefPtr<FiniteTimeAction>> actions, float duration);
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> ends_;  // end time of each part, seconds from the start
    int current_ = -1;          // the part in progress; earlier parts have finished
    bool stopped_ = false;
};

class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    const char* getName() const override { return "Spawn"; }

private:
    explicit Spawn(std::vector<RefPtr<FiniteTimeAction>> actions, float duration);
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<bool> finished_;
    bool stopped_ = false;
};

class Repeat : public ActionInterval {
public:
    /// Runs `action` `times` times in a row (times 0 does nothing).
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    const char* getName() const override { return "Repeat"; }

private:
    Repeat(FiniteTimeAction* action, unsigned times);
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned completed_ = 0;
    bool stopped_ = false;
};

class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override { return false; }
    const char* getName() const override { return "RepeatForever"; }

private:
    explicit RepeatForever(FiniteTimeAction* action);
    RefPtr<FiniteTimeAction> inner_;
    double elapsed_ = 0.0;
    bool stopped_ = false;
};

}  // namespace pd
