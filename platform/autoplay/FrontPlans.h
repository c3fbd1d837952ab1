// The autoplay's plans for the front screens: the title, the level map and the leave popup
// each take one tap once the screen has shown a while (the title's play, the room's sign, the
// popup's no). The loading screens move on by themselves; so does the waiting screen, whose
// progress is its bar (a line so slow that nothing comes for the watchdog's while is stuck).
// Game thread only.
#pragma once

#include <string>

#include "platform/autoplay/ScreenPlan.h"
#include "scenes/front/WaitingScreen.h"

namespace pd {

/// One tap on the node called `node` once the screen has shown `wait` seconds.
struct OneTap {
    const char* node;
    double wait;
    const char* doing;
};

class OneTapPlan : public ScreenPlan {
public:
    explicit OneTapPlan(const OneTap& tap) : tap_(tap) {}
    void next(Node& screen, PlanTools& tools) override;
    std::string progress(const Node&) const override { return ""; }

private:
    const OneTap& tap_;
    bool tapped_ = false;
};

/// Play, once the title has grown in.
class TitlePlan final : public OneTapPlan {
public:
    TitlePlan();
};
/// The room comes first; every other activity follows it through the transit screens.
class MapPlan final : public OneTapPlan {
public:
    MapPlan();
};
/// A popup nobody asked for is answered no.
class PopupPlan final : public OneTapPlan {
public:
    PopupPlan();
};
/// Files on their way: nothing to tap, the bar fills by itself.
class WaitingPlan final : public PlanFor<WaitingScreen> {
protected:
    void plan(WaitingScreen&, PlanTools&) override {}
    std::string progressOf(const WaitingScreen& screen) const override;
};

}  // namespace pd
