/*
 * Plans that wait, tap one named node once and then stay idle, plus the waiting screen's progress
 * key.
 */
#include "platform/autoplay/FrontPlans.h"

#include "engine/scene/Node.h"
#include "platform/autoplay/Gesture.h"
#include "platform/autoplay/SceneLook.h"

namespace pd {
namespace {

// These need static lifetime, since OneTapPlan keeps a reference, not a copy.
constexpr OneTap kTitle{"play", 2.0, "play"};  // it grows in at 1.5 s
constexpr OneTap kMap{"signboard1", 1.0, "the room's sign on the map"};
constexpr OneTap kPopup{"noButton", 1.0, "no to the leave popup"};

}  // namespace

void OneTapPlan::next(Node& screen, PlanTools& tools) {
    if (tapped_ || tools.onScreen < tap_.wait) return;
    tools.doing = tap_.doing;
    tapped_ = true;
    tools.gesture.tap(SceneLook::centre(screen.getChildByName(tap_.node)));
}

TitlePlan::TitlePlan() : OneTapPlan(kTitle) {}
MapPlan::MapPlan() : OneTapPlan(kMap) {}
PopupPlan::PopupPlan() : OneTapPlan(kPopup) {}

std::string WaitingPlan::progressOf(const WaitingScreen& screen) const {
    // The cast drops fractions: 41.2 and 41.9 both read 41%, so smaller gains don't count as
    // progress.
    return " " + screen.awaited() + " " + std::to_string(static_cast<int>(screen.percentage())) + "%";
}

}  // namespace pd
