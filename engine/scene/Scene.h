// Scene: the root of one screen's node tree, run by the Director. Like a layer it covers the
// visible area with its position as its origin. The Director owns running and stacked scenes.
// Game thread only.
#pragma once

#include "engine/scene/Node.h"

namespace pd {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    const char* getClassName() const override { return "Scene"; }

protected:
    Scene() = default;
};

}  // namespace pd
