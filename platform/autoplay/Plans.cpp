/*
 * Turns a screen's name into a newly made plan by searching a constant table of names and factory
 * functions, so teaching the autoplay another screen takes a row and its headers, with no change
 * to the lookup.
 */
#include "platform/autoplay/Plans.h"

#include "platform/autoplay/BathPlan.h"
#include "platform/autoplay/DressUpPlan.h"
#include "platform/autoplay/FrontPlans.h"
#include "platform/autoplay/KitchenPlan.h"
#include "platform/autoplay/RacePlan.h"
#include "platform/autoplay/RoomPlan.h"
#include "platform/autoplay/StudioPlan.h"
#include "platform/autoplay/TowelPlan.h"
// The screens whole: a plan's checks of its screen's class are made where it is made.
#include "scenes/activities/TowelView.h"
#include "scenes/activities/View1.h"
#include "scenes/activities/View2.h"
#include "scenes/activities/View3.h"
#include "scenes/activities/View4.h"
#include "scenes/activities/View5.h"
#include "scenes/activities/View6.h"

namespace pd {
namespace {

// Returns the base pointer whatever the plan class, so each instance has the one signature
// PlanRow's function pointer accepts. A plan therefore needs a default constructor.
template <class Plan>
std::unique_ptr<ScreenPlan> make() {
    return std::make_unique<Plan>();
}

struct PlanRow {
    const char* screen;
    std::unique_ptr<ScreenPlan> (*make)();
};

// In the order a loop plays them.
constexpr PlanRow kPlans[] = {
    {"HelloWorld", &make<TitlePlan>},
    {"LevelScreen", &make<MapPlan>},
    {"View1", &make<RoomPlan>},
    {"View2", &make<KitchenPlan>},
    {"View3", &make<BathPlan>},
    {"TowelView", &make<TowelPlan>},
    {"View4", &make<DressUpPlan>},
    {"View5", &make<StudioPlan>},
    {"View6", &make<RacePlan>},
    {"Ad_Popup", &make<PopupPlan>},
    {"WaitingScreen", &make<WaitingPlan>},
};

}  // namespace

std::unique_ptr<ScreenPlan> makePlanFor(const std::string& name) {
    for (const PlanRow& row : kPlans) {
        // The name must match the row exactly, case included. A new object per call keeps one
        // visit's memory out of the next.
        if (name == row.screen) return row.make();
    }
    return nullptr;
}

}  // namespace pd
