// The one place that names the scene a launch starts with.
#pragma once

namespace pd {
class Scene;
}

/// A new scene for the start of a launch (the splash loading screen).
pd::Scene* createFirstScene();
