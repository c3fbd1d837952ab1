/*
 * Simulates the particles of one emitter in steps of at most kMaxStep. update() cuts the elapsed
 * time into steps; each step() emits what is due through emitOne(), counts emission time, then
 * ages and moves the live particles, newborn ones included. emitOne() draws random start and end
 * values and stores the differences as rates per second, so step() only has to add rate times dt.
 */
#include "engine/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/base/SharedRandom.h"

namespace pd {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr int kMaxSubsteps = 120;  // an update longer than 4 s skips ahead rather than spin

float clamp01(float v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; }

}  // namespace

ParticleEmitter::ParticleEmitter(std::shared_ptr<const ParticleConfig> config) : config_(std::move(config)) {
    // Copied so that setDuration() can change this emitter without touching the shared config.
    duration_ = config_->duration;
    particles_.reserve(static_cast<size_t>(std::min(config_->maxParticles, 256)));
}

void ParticleEmitter::stop() {
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0.0f;
}

void ParticleEmitter::reset() {
    // duration_ is left alone, so a value given to setDuration() survives a restart.
    active_ = true;
    elapsed_ = 0.0f;
    emitCounter_ = 0.0f;
    particles_.clear();
}

void ParticleEmitter::update(float dt, Vec2 origin) {
    // Written as a negated comparison so that NaN is refused along with zero and negative times.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    // A dt of 0.05 gives one step of 0.0333 and one of 0.0167. Time left after the last permitted
    // step is dropped.
    for (int i = 0; i < kMaxSubsteps && dt > 0.0f; ++i) {
        const float h = std::min(dt, kMaxStep);
        step(h, origin);
        dt -= h;
    }
}

void ParticleEmitter::emitOne(Vec2 origin) {
    const ParticleConfig& c = *config_;
    SharedRandom& random = SharedRandom::instance();
    // A life of 2 with variance 0.5 gives 1.5 to 2.5. Each call uses up a random number, so
    // adding, removing or reordering calls changes the burst that a given seed produces.
    auto vary = [&random](float base, float variance) { return base + variance * random.uniformMinus1To1(); };

    Particle p;
    p.timeToLive = std::max(0.0f, vary(c.life, c.lifeVariance));
    p.position = Vec2(vary(0.0f, c.positionVariance.x), vary(0.0f, c.positionVariance.y));
    p.origin = origin;
    // Zero for a particle born with no life avoids a division by zero; the ageing loop of the same
    // step removes it.
    const float inverseLife = p.timeToLive > 0.0f ? 1.0f / p.timeToLive : 0.0f;

    const Color4F start{
        clamp01(vary(c.startColor.r, c.startColorVariance.r)), clamp01(vary(c.startColor.g, c.startColorVariance.g)),
        clamp01(vary(c.startColor.b, c.startColorVariance.b)), clamp01(vary(c.startColor.a, c.startColorVariance.a))};
    const Color4F end{
        clamp01(vary(c.endColor.r, c.endColorVariance.r)), clamp01(vary(c.endColor.g, c.endColorVariance.g)),
        clamp01(vary(c.endColor.b, c.endColorVariance.b)), clamp01(vary(c.endColor.a, c.endColorVariance.a))};
    p.color = start;
    // Alpha going from 1 to 0 over a life of 2 s gives -0.5 per second.
    p.deltaColor = Color4F{(end.r - start.r) * inverseLife, (end.g - start.g) * inverseLife,
                           (end.b - start.b) * inverseLife, (end.a - start.a) * inverseLife};

    p.size = std::max(0.0f, vary(c.startSize, c.startSizeVariance));
    if (c.endSize != -1.0f) {
        const float endSize = std::max(0.0f, vary(c.endSize, c.endSizeVariance));
        p.deltaSize = (endSize - p.size) * inverseLife;
    }
    p.rotation = vary(c.startSpin, c.startSpinVariance);
    const float endSpin = vary(c.endSpin, c.endSpinVariance);
    p.deltaRotation = (endSpin - p.rotation) * inverseLife;

    const float angle = vary(c.angle, c.angleVariance) * kDegToRad;
    if (c.mode == EmitterMode::Gravity) {
        const float speed = vary(c.speed, c.speedVariance);
        p.direction = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAcceleration = vary(c.radialAcceleration, c.radialAccelerationVariance);
        p.tangentialAcceleration = vary(c.tangentialAcceleration, c.tangentialAccelerationVariance);
        // The angle runs counter-clockwise and the rotation clockwise, hence the minus sign:
        // flying straight up is 90 degrees and becomes a rotation of -90.
        if (c.rotationIsDirection) p.rotation = -std::atan2(p.direction.y, p.direction.x) / kDegToRad;
    } else {
        const float startRadius = vary(c.startRadius, c.startRadiusVariance);
        // An end radius of -1 keeps the start radius, so deltaRadius becomes 0 and the particle
        // stays on its circle.
        const float endRadius = c.endRadius == -1.0f ? startRadius : vary(c.endRadius, c.endRadiusVariance);
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) * inverseLife;
        p.angle = angle;
        p.degreesPerSecond = vary(c.rotatePerSecond, c.rotatePerSecondVariance) * kDegToRad;
        p.center = p.position;
        // Both signs are negative, so angle 0 puts the particle to the left of its center. step()
        // uses the same formula and the two must stay alike.
        p.position = p.center + Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
    }
    particles_.push_back(p);
}

void ParticleEmitter::step(float dt, Vec2 origin) {
    const ParticleConfig& c = *config_;
    const size_t budget = static_cast<size_t>(c.maxParticles);
    const float rate = c.emissionRate();
    if (active_ && rate > 0.0f) {
        const float interval = 1.0f / rate;
        // Time is saved only while there is room, so a full emitter does not build up a debt that
        // would burst out later.
        if (particles_.size() < budget) emitCounter_ += dt;
        // With 100 particles over a life of 2 s the interval is 0.02. A step of 0.0333 emits one
        // and keeps 0.0133; the next reaches 0.0467, emits two and keeps 0.0067.
        while (particles_.size() < budget && emitCounter_ > interval) {
            emitOne(origin);
            emitCounter_ -= interval;
        }
        if (particles_.size() >= budget) emitCounter_ = std::min(emitCounter_, interval);
    }
    if (active_) {
        // Counted after emission, so the step that passes the duration has still emitted.
        elapsed_ += dt;
        if (duration_ != -1.0f && elapsed_ > duration_) stop();
    }

    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.0f) {
            // Order among particles does not matter, so the dead one is swapped out.
            p = particles_.back();
            particles_.pop_back();
            // `i` is not advanced, because this slot now holds a particle that has not been
            // processed yet.
            continue;
        }
        if (c.mode == EmitterMode::Gravity) {
            Vec2 radial;
            const float length = p.position.length();
            // A particle exactly at the origin has no outward direction, and dividing by its
            // length would be a division by zero.
            if (length > 0.0f) radial = p.position / length;
            // The radial direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
            const Vec2 tangential(-radial.y, radial.x);
            const Vec2 acceleration = radial * p.radialAcceleration + tangential * p.tangentialAcceleration + c.gravity;
            // The velocity is updated first and the position then uses the new velocity; swapping
            // the lines would change the paths.
            p.direction += acceleration * dt;
            p.position += p.direction * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.position = p.center + Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
}

}  // namespace pd
