/*
 * Wraps a particle emitter in a scene node: the emitter simulates, and this code feeds it an
 * origin and turns its particles into quads. The position type decides the space of that origin,
 * so currentOrigin() and draw() must agree on it for each type. A node made without a config has
 * no emitter; it stays in the tree, but updating, drawing and the control calls do nothing.
 */
#include "engine/scene/ParticleSystem.h"

#include <cmath>
#include <new>

#include "engine/particles/ParticleConfigCache.h"
#include "engine/render/TextureCache.h"

namespace pd {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Clamps to 0..1 and rounds to nearest: 0.5 gives 127.5 + 0.5, so 128.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(v <= 0.0f ? 0 : v >= 1.0f ? 255 : static_cast<int>(v * 255.0f + 0.5f));
}

}  // namespace

ParticleSystem::~ParticleSystem() = default;

ParticleSystem* ParticleSystem::create(const std::string& fileName) {
    ParticleSystem* system = createWithConfig(ParticleConfigCache::instance().load(fileName).config);
    if (system) system->fileName_ = fileName;
    return system;
}

ParticleSystem* ParticleSystem::createWithConfig(std::shared_ptr<const ParticleConfig> config) {
    ParticleSystem* system = new (std::nothrow) ParticleSystem();
    if (!system) return nullptr;
    if (!system->init() || !system->initWithConfig(std::move(config))) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

// The config is read in full before it is moved into the emitter at the end; afterwards the local
// pointer is empty.
bool ParticleSystem::initWithConfig(std::shared_ptr<const ParticleConfig> config) {
    if (!config) return true;  // the inert node
    fileName_ = config->fileName;
    blend_ = config->blend;
    positionType_ = config->positionType;
    if (!config->textureFileName.empty())
        texture_ = RefPtr<Texture>(TextureCache::instance().getTexture(config->textureFileName));
    setPosition(config->sourcePosition);
    emitter_ = std::make_unique<ParticleEmitter>(std::move(config));
    return true;
}

void ParticleSystem::stopSystem() {
    if (emitter_) emitter_->stop();
}

void ParticleSystem::resetSystem() {
    if (emitter_) emitter_->reset();
}

void ParticleSystem::setDuration(float seconds) {
    if (emitter_) emitter_->setDuration(seconds < 0.0f ? -1.0f : seconds);
}

// Scheduling on each entry rather than at creation restores the update for a node that was removed
// with cleanup and added again.
void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// Gives the node's own origin as a world point for Free and as a point in the parent's space for
// Relative. Grouped needs no offset, because draw() applies the whole node transform.
Vec2 ParticleSystem::currentOrigin() const {
    switch (positionType_) {
        case ParticlePositionType::Free: return getNodeToWorldTransform().apply(Vec2{});
        case ParticlePositionType::Relative: return getNodeToParentTransform().apply(Vec2{});
        case ParticlePositionType::Grouped: break;
    }
    return Vec2{};
}

void ParticleSystem::update(float dt) {
    if (!emitter_ || isPaused()) return;
    emitter_->update(dt, currentOrigin());
    // Without a parent there is nothing to be removed from, so a finished system then just stays.
    if (autoRemoveOnFinish_ && emitter_->isFinished() && getParent()) {
        RefPtr<Node> keepAlive(this);  // lives until this update returns
        removeFromParent(true);
    }
}

void ParticleSystem::draw(DrawContext& context, const AffineTransform& nodeToWorld) {
    if (!emitter_ || !context.renderer || getOpacity() == 0 || emitter_->particles().empty()) return;
    // Each particle sits at its birth origin (in the space its position type names) plus its
    // own offset, which turns and scales with the node.
    AffineTransform originToWorld;  // Free: origins are already world points
    if (positionType_ == ParticlePositionType::Relative) {
        // Undoing the node's own step leaves the parent-to-world transform, so particles already
        // born follow the parent but keep their birth origin when the node itself moves.
        originToWorld = nodeToWorld * getNodeToParentTransform().inverse();
    } else if (positionType_ == ParticlePositionType::Grouped) {
        originToWorld = nodeToWorld;
    }
    // Only the linear part is taken, since the translation already comes from each particle's
    // origin.
    const float la = nodeToWorld.a, lb = nodeToWorld.b, lc = nodeToWorld.c, ld = nodeToWorld.d;
    const Color3B tint = getColor();
    const float nodeR = tint.r / 255.0f, nodeG = tint.g / 255.0f, nodeB = tint.b / 255.0f;
    const float nodeA = getOpacity() / 255.0f;

    quads_.clear();
    for (const Particle& p : emitter_->particles()) {
        if (p.size <= 0.0f) continue;
        const Color4B color{toByte(p.color.r * nodeR), toByte(p.color.g * nodeG), toByte(p.color.b * nodeB),
                            toByte(p.color.a * nodeA)};
        if (color.a == 0) continue;
        const Vec2 origin = originToWorld.apply(p.origin);
        const float half = p.size * 0.5f;
        // Spin is clockwise, like node rotation.
        const float cs = std::cos(-p.rotation * kDegToRad), sn = std::sin(-p.rotation * kDegToRad);
        // Spins the corner about the particle's centre, then applies the node's scale and
        // rotation. With size 10, no spin and position (20, 0), the first corner is (15, -5)
        // before the node's part.
        auto corner = [&](float cx, float cy, float u, float v) {
            const float x = p.position.x + cx * cs - cy * sn;
            const float y = p.position.y + cx * sn + cy * cs;
            return QuadVertex{origin.x + la * x + lc * y, origin.y + lb * x + ld * y, color, u, v};
        };
        quads_.push_back(Quad{corner(-half, -half, 0.0f, 1.0f), corner(half, -half, 1.0f, 1.0f),
                              corner(-half, half, 0.0f, 0.0f), corner(half, half, 1.0f, 0.0f)});
    }
    if (!quads_.empty()) context.renderer->submitQuads(texture_.get(), blend_, quads_.data(), quads_.size());
}

}  // namespace pd
