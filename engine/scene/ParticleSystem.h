// ParticleSystem: a scene node that emits and draws particles from a particle plist (gravity
// or radius emitters, finite or endless). It can be placed, scaled, rotated and added under any
// node; stopSystem() ends emission, and a finite system removes itself from its parent once its
// last particle has died (unless auto-remove is switched off). It advances on its per-frame
// update and holds still while paused. A file that cannot be read gives an inert node that
// draws nothing and stays where it was put. Owned by its parent; shares its definition through
// ParticleConfigCache and its picture through TextureCache. Game thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/particles/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace pd {

class ParticleSystem : public Node {
public:
    /// A system from the plist `fileName` (a bare asset name), placed at the file's source
    /// position. Never null for a bad file: that is logged once and the node is inert.
    static ParticleSystem* create(const std::string& fileName);
    /// A system from an already loaded definition (null: an inert node).
    static ParticleSystem* createWithConfig(std::shared_ptr<const ParticleConfig> config);

    const char* getClassName() const override { return "ParticleSystem"; }
    bool isLoaded() const { return emitter_ != nullptr; }
    /// The plist it was made from ("" when made from a config without a name).
    const std::string& getFileName() const { return fileName_; }

    /// No new particles; the live ones finish their lives (then a finite system removes itself).
    void stopSystem();
    /// Emits again from the beginning, dropping live particles.
    void resetSystem();
    bool isActive() const { return emitter_ && emitter_->isActive(); }
    size_t getParticleCount() const { return emitter_ ? emitter_->getParticleCount() : 0; }
    /// Seconds of emission; -1 for endless.
    void setDuration(float seconds);
    float getDuration() const { return emitter_ ? emitter_->getDuration() : 0.0f; }

    /// Removal from the parent when emission has ended and no particle is left (on by default).
    void setAutoRemoveOnFinish(bool enabled) { autoRemoveOnFinish_ = enabled; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    /// Free (default): particles stay in world space where they were born; Relative: they
    /// move with the parent; Grouped: they move with this node.
    void setPositionType(ParticlePositionType type) { positionType_ = type; }
    ParticlePositionType getPositionType() const { return positionType_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc getBlendFunc() const { return blend_; }
    Texture* getTexture() const { return texture_.get(); }

    const ParticleEmitter* getEmitter() const { return emitter_.get(); }

    void onEnter() override;
    void update(float dt) override;
    void draw(DrawContext& context, const AffineTransform& nodeToWorld) override;

protected:
    ParticleSystem() = default;
    ~ParticleSystem() override;

private:
    bool initWithConfig(std::shared_ptr<const ParticleConfig> config);
    /// Where a particle born now starts, in the space its position type refers to.
    Vec2 currentOrigin() const;

    std::unique_ptr<ParticleEmitter> emitter_;
    std::string fileName_;
    RefPtr<Texture> texture_;
    BlendFunc blend_ = BlendFunc::alphaBlend();
    ParticlePositionType positionType_ = ParticlePositionType::Free;
    bool autoRemoveOnFinish_ = true;
    std::vector<Quad> quads_;  // reused while drawing
};

}  // namespace pd
