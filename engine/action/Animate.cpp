/*
 * Splits progress into equal slots, one per texture, and touches the sprite only when the slot
 * changes. The whole duration is the picture count times secondsPerFrame.
 */
#include "engine/action/Animate.h"

#include <algorithm>
#include <new>

#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace pd {

Animate* Animate::create(const std::vector<std::string>& frames, float secondsPerFrame) {
    std::vector<RefPtr<Texture>> textures;
    for (const std::string& name : frames) textures.emplace_back(TextureCache::instance().getTexture(name));
    Animate* action = new (std::nothrow) Animate(std::move(textures), secondsPerFrame);
    if (action) action->autorelease();
    return action;
}

// The base class is initialised first, so frames.size() is read before the vector is moved from.
Animate::Animate(std::vector<RefPtr<Texture>> frames, float secondsPerFrame)
    : ActionInterval(secondsPerFrame * static_cast<float>(frames.size())), frames_(std::move(frames)) {}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No picture has index -1, so a replay sets its first texture again.
    shown_ = -1;
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite || frames_.empty()) return;
    const int count = static_cast<int>(frames_.size());
    // With 4 pictures, t 0.5 gives index 2; t 1 gives 4, which is capped to 3.
    const int index = std::min(count - 1, static_cast<int>(t * static_cast<float>(count)));
    if (index != shown_) {
        shown_ = index;
        sprite->setTexture(frames_[static_cast<size_t>(index)].get());
    }
}

}  // namespace pd
