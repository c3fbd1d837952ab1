// SceneRoutes: the one table that turns a LevelNo into the scene it names (0 title screen,
// 1 level map, 2..7 the six activities) and the fade the transit loading screen uses into it.
// Stateless apart from the test stand-ins; game thread only.
#pragma once

namespace pd {
class Scene;
}

using SceneFactory = pd::Scene* (*)();

/// One destination of LevelNo.
struct SceneRoute {
    int levelNo;
    const char* sceneName;
    SceneFactory create;   // null while the scene is not part of the game yet
    float transitFade;     // seconds of fade from the transit loading screen
};

/// The route of `levelNo`, or null for a value that names no scene (outside 0..7).
const SceneRoute* findSceneRoute(int levelNo);
/// True when `levelNo` names a scene that can be made.
bool hasSceneForLevel(int levelNo);
/// A new scene for `levelNo`, or null (logged once per value) when it names none.
pd::Scene* createSceneForLevel(int levelNo);

/// Tests: makes `levelNo` open the scene of `factory` instead of its table entry until it is
/// set back with null. Values outside the table are ignored.
void setSceneRouteStandIn(int levelNo, SceneFactory factory);
