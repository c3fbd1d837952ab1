// The instant actions: place, show, hide, remove self and call back. Each acts once, on the
// frame it is reached. Made by create() (autoreleased); game thread only.
#pragma once

#include <functional>

#include "engine/action/Action.h"
#include "engine/base/Vec2.h"

namespace pd {

/// Sets the position at once.
class Place : public ActionInstant {
public:
    static Place* create(Vec2 position);
    void update(float t) override;
    const char* getName() const override { return "Place"; }

private:
    explicit Place(Vec2 position) : position_(position) {}
    Vec2 position_;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
    const char* getName() const override { return "Show"; }

private:
    Show() = default;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
    const char* getName() const override { return "Hide"; }

private:
    Hide() = default;
};

/// Removes the node from its parent (with clean-up: its actions and schedules end). The node
/// stays alive until the action pass that removed it has finished.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;
    const char* getName() const override { return "RemoveSelf"; }

private:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
    bool cleanup_;
};

/// Calls a function (which may capture the scene that made it; the scene outlives its actions).
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    void update(float t) override;
    const char* getName() const override { return "CallFunc"; }

private:
    explicit CallFunc(std::function<void()> function) : function_(std::move(function)) {}
    std::function<void()> function_;
};

}  // namespace pd
