// FloatMotion: the endless motion of a thing floating on water, as the bath's toy moves in the
// tub: a drift to one side and back, and beside it a rock of a few degrees one way, a rest and
// the same back. Stateless; the actions it starts belong to the node. Game thread only.
#pragma once

#include "engine/base/Vec2.h"

namespace pd {
class Node;
}

class FloatMotion {
public:
    FloatMotion() = delete;

    /// Runs on `node`, forever: a move by `drift` (layer units) in `driftSeconds` and back in
    /// as long; beside it a turn by `rockDegrees`, a rest and a turn by −`rockDegrees`,
    /// `rockSeconds` each. Nothing for null.
    static void start(pd::Node* node, pd::Vec2 drift, float driftSeconds, float rockDegrees, float rockSeconds);
};
