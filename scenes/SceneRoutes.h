// SceneRoutes: the one table that turns a LevelNo into the scene it names (0 title screen,
// 1 level map, 2..7 the six activities) and the fade the transit loading screen uses into it,
// beside the few screens reached only by name.
// Stateless apart from the test stand-ins; game thread only.
#pragma once

#include <string>

namespace pd {
class Node;
class Scene;
}  // namespace pd

using SceneFactory = pd::Scene* (*)();

/// One destination of LevelNo.
struct SceneRoute {
    int levelNo;
    const char* sceneName;
    SceneFactory create;
    float transitFade;  // seconds of fade from the transit loading screen
};

/// The route of `levelNo`, or null for a value that names no scene (outside 0..7).
const SceneRoute* findSceneRoute(int levelNo);
/// True when `levelNo` names a scene (0..7).
bool hasSceneForLevel(int levelNo);
/// A new scene for `levelNo`, or null (logged once per value) when it names none.
pd::Scene* createSceneForLevel(int levelNo);

/// A screen that no LevelNo names: another screen's button opens it directly (the towel
/// drying after the bath). Listed so it can be reached by name too.
struct NamedScreen {
    const char* sceneName;
    SceneFactory create;
};

/// A new scene of the screen called `name`: a route's scene or one of the named screens;
/// null for a name neither knows.
pd::Scene* createSceneNamed(const std::string& name);

/// The layer that makes a scene a screen: its first child of a class of its own (not a plain
/// Node or Layer); null when it has none.
pd::Node* screenLayer(const pd::Scene* scene);
/// The name a screen goes by, the one createSceneNamed takes: its screen layer's class, else
/// the scene's own name or class; "" for null.
std::string screenName(const pd::Scene* scene);

/// Tests: makes `levelNo` open the scene of `factory` instead of its table entry until it is
/// set back with null. Values outside the table are ignored.
void setSceneRouteStandIn(int levelNo, SceneFactory factory);
