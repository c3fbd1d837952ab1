// The autoplay's plans as a table keyed by screen name, as the game's routes are: one row a
// screen it knows how to play. Stateless; game thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/autoplay/ScreenPlan.h"

namespace pd {

/// A fresh plan for a visit to the screen called `name`, or null for a screen it does not
/// play (the loading screens: they move on by themselves).
std::unique_ptr<ScreenPlan> makePlanFor(const std::string& name);

}  // namespace pd
