// ScreenPlan: the autoplay's plan for one screen: given the screen as it is now, the next
// gesture a child following the hints would make (none while the screen is busy), and the key
// that shows the child getting on there. A fresh plan is made for every visit to a screen, so
// its members are what that screen's plan remembers of the visit, each with its own type. The
// table of plans by screen name is in Plans.h. Owned by the autoplay; game thread only.
#pragma once

#include <random>
#include <string>

namespace pd {

class Gesture;
class Node;

/// Seconds a child looks before the next move.
constexpr float kThinkPause = 0.4f;

/// What a plan hands its gestures to and reads the visit from.
struct PlanTools {
    Gesture& gesture;
    std::mt19937& random;  // the autoplay's own generator, for what a child chooses freely
    std::string& doing;    // what the finger is about, for the watchdog's message
    double onScreen;       // seconds since the screen started running
};

class ScreenPlan {
public:
    virtual ~ScreenPlan() = default;
    /// Queues the next gesture for `screen`, the running screen's layer, once the last has run.
    virtual void next(Node& screen, PlanTools& tools) = 0;
    /// What changes on this screen whenever the child gets on, beyond the screen and its stage
    /// (counters, choices); "" when those say it all.
    virtual std::string progress(const Node& screen) const = 0;
};

/// A plan for the screens whose layer is a Screen.
template <class Screen>
class PlanFor : public ScreenPlan {
public:
    void next(Node& screen, PlanTools& tools) final {
        if (auto* s = dynamic_cast<Screen*>(&screen)) plan(*s, tools);
    }
    std::string progress(const Node& screen) const final {
        const auto* s = dynamic_cast<const Screen*>(&screen);
        return s ? progressOf(*s) : std::string();
    }

protected:
    virtual void plan(Screen& screen, PlanTools& tools) = 0;
    virtual std::string progressOf(const Screen&) const { return ""; }
};

}  // namespace pd
