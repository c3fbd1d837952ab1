// The one place that names the scene a launch starts with.
#pragma once

namespace pd {
class Scene;
}

/// A new scene for the start of a launch (the splash loading screen).
pd::Scene* createFirstScene();
/// Has the pictures of that scene decoded ahead on a worker, so that the host's context and
/// window, which take the driver tens of milliseconds, are made meanwhile.
void preloadFirstScene();
