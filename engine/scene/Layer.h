// Layer: a full-screen node that holds a screen's content. Its content size is the visible
// size; it scales and rotates about its centre while its position is its origin, so scaling a
// layer's x by 0.8 squeezes the screen towards the middle. Owned by its scene. Game thread only.
#pragma once

#include "engine/scene/Node.h"

namespace pd {

class Layer : public Node {
public:
    static Layer* create();
    /// The layer set-up: content size = visible size, anchor at the centre, position = origin.
    bool init() override;
    const char* getClassName() const override { return "Layer"; }

protected:
    Layer() = default;
};

}  // namespace pd
