// ParticleEmitter: the simulation of one particle system, free of the scene graph: it emits
// from a ParticleConfig at the configured rate, moves particles in gravity or radius mode and
// ages them. The owner (a ParticleSystem node) says where the emitter stands each step and
// turns particles into quads. Random numbers come from SharedRandom, so a seed repeats a
// burst. Owned by value; keeps its config alive. Game thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/particles/ParticleConfig.h"

namespace pd {

struct Particle {
    Vec2 position;              // offset from `origin`, in the emitter's own units
    Vec2 origin;                // where the emitter stood at birth, in the owner's reference space
    Color4F color, deltaColor;  // deltas per second
    float size = 0.0f, deltaSize = 0.0f;
    float rotation = 0.0f, deltaRotation = 0.0f;  // degrees, clockwise
    float timeToLive = 0.0f;
    // Gravity mode.
    Vec2 direction;  // velocity, units per second
    float radialAcceleration = 0.0f, tangentialAcceleration = 0.0f;
    // Radius mode: the particle circles `center` (its position variance).
    Vec2 center;
    float angle = 0.0f, degreesPerSecond = 0.0f, radius = 0.0f, deltaRadius = 0.0f;  // radians
};

class ParticleEmitter {
public:
    /// Longest step simulated at once; longer updates are split so motion stays stable.
    static constexpr float kMaxStep = 1.0f / 30.0f;

    explicit ParticleEmitter(std::shared_ptr<const ParticleConfig> config);

    const ParticleConfig& config() const { return *config_; }
    /// Advances `dt` seconds; new particles are born at `origin` (the owner's reference space).
    void update(float dt, Vec2 origin);
    /// No new particles; the live ones finish their lives.
    void stop();
    /// Starts emitting again from the beginning, dropping the live particles.
    void reset();
    /// Seconds of emission before the emitter stops by itself; -1 for endless.
    void setDuration(float seconds) { duration_ = seconds; }
    float getDuration() const { return duration_; }

    bool isActive() const { return active_; }
    /// True when emission has ended and the last particle has died.
    bool isFinished() const { return !active_ && particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    size_t getParticleCount() const { return particles_.size(); }

private:
    void step(float dt, Vec2 origin);
    void emitOne(Vec2 origin);

    std::shared_ptr<const ParticleConfig> config_;
    std::vector<Particle> particles_;
    float duration_ = -1.0f;
    float elapsed_ = 0.0f;
    float emitCounter_ = 0.0f;
    bool active_ = true;
};

}  // namespace pd
