// SceneLook: what the autoplay reads off a running screen to aim a touch: where a node shows
// on the screen (design units), a layer's own points on the screen, whether a node has come to
// rest, and whether an activity's next button may be tapped. Stateless; the nodes it is given
// belong to the running scene and are only read. Game thread only.
#pragma once

#include <random>
#include <string>

#include "engine/base/Vec2.h"

class ActivityScene;

namespace pd {

class Gesture;
class Node;

class SceneLook {
public:
    SceneLook() = delete;

    /// The centre of `node`'s box on the screen, in design units.
    static Vec2 centre(const Node* node);
    /// A point of `node`'s own parent space (a layer's touch space for its children) on screen.
    static Vec2 onScreen(const Node* parent, Vec2 point);
    /// The centre of `node`'s box in the space of `layer` (an ancestor).
    static Vec2 centreIn(const Node* layer, const Node* node);
    /// True when the box of `node` on the screen is at least `minSize` design units wide.
    static bool isShown(const Node* node, float minSize = 4.0f);
    /// True when no action runs on `node`.
    static bool isSettled(const Node* node);
    /// True when the point lies on the visible screen (design units).
    static bool isOnScreen(Vec2 point);
    /// Taps the scene's next button once it has slid in (only its pulse runs). True when tapped.
    static bool tapNext(const ActivityScene& scene, Gesture& gesture);
    /// A whole number in [low, high] from the autoplay's own generator.
    static int pick(std::mt19937& random, int low, int high);
};

}  // namespace pd
