// Animate: a frame animation on a sprite: shows each picture of a list for the same time.
// The pictures are loaded through the TextureCache when the action is made. Made by create()
// (autoreleased); the target must be a Sprite (other nodes are left alone). Game thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/render/Texture.h"

namespace pd {

class Animate : public ActionInterval {
public:
    /// `frames` are asset names, shown `secondsPerFrame` each, in order.
    static Animate* create(const std::vector<std::string>& frames, float secondsPerFrame);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* getName() const override { return "Animate"; }

private:
    Animate(std::vector<RefPtr<Texture>> frames, float secondsPerFrame);
    std::vector<RefPtr<Texture>> frames_;
    int shown_ = -1;
};

}  // namespace pd
