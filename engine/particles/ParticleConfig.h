// ParticleConfig: an emitter definition read from a particle plist: emitter type (gravity or
// radius), budget and duration, life, direction, speed and accelerations, sizes, colours and
// spins with their variances, blend functions and the texture name. Immutable once made and
// shared (std::shared_ptr<const ParticleConfig>) by the emitters built from it. Any thread.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/particles/PlistValue.h"
#include "engine/render/Renderer.h"

namespace pd {

enum class EmitterMode : uint8_t { Gravity = 0, Radius = 1 };
/// Where live particles stay when the emitter moves: Free (world space: they stay where they
/// were born), Relative (in the parent's space: they follow the parent), Grouped (they follow
/// the emitter itself).
enum class ParticlePositionType : uint8_t { Free = 0, Relative = 1, Grouped = 2 };

struct ParticleConfig;

struct ParticleConfigResult {
    std::shared_ptr<const ParticleConfig> config;
    std::string error;    // set when config is null
    std::string warning;  // a value that was out of range and was clamped
    bool ok() const { return config != nullptr; }
};

struct ParticleConfig {
    static constexpr int kMaxParticles = 5000;      // per emitter
    static constexpr float kMaxLifespan = 3600.0f;  // seconds

    std::string fileName;
    EmitterMode mode = EmitterMode::Gravity;
    ParticlePositionType positionType = ParticlePositionType::Free;
    int maxParticles = 0;
    float duration = -1.0f;  // seconds of emission; -1 for endless
    float life = 0.0f, lifeVariance = 0.0f;
    float angle = 0.0f, angleVariance = 0.0f;  // degrees, counter-clockwise from +x
    Vec2 sourcePosition, positionVariance;
    // Gravity mode.
    Vec2 gravity;
    float speed = 0.0f, speedVariance = 0.0f;
    float radialAcceleration = 0.0f, radialAccelerationVariance = 0.0f;
    float tangentialAcceleration = 0.0f, tangentialAccelerationVariance = 0.0f;
    bool rotationIsDirection = false;
    // Radius mode.
    float startRadius = 0.0f, startRadiusVariance = 0.0f;
    float endRadius = 0.0f, endRadiusVariance = 0.0f;
    float rotatePerSecond = 0.0f, rotatePerSecondVariance = 0.0f;  // degrees
    // Look.
    float startSize = 0.0f, startSizeVariance = 0.0f;
    float endSize = 0.0f, endSizeVariance = 0.0f;  // endSize -1: keep the start size
    Color4F startColor, startColorVariance{0, 0, 0, 0};
    Color4F endColor, endColorVariance{0, 0, 0, 0};
    float startSpin = 0.0f, startSpinVariance = 0.0f;  // degrees, clockwise
    float endSpin = 0.0f, endSpinVariance = 0.0f;
    BlendFunc blend = BlendFunc::alphaBlend();
    std::string textureFileName;

    /// Particles per second: the budget spread over one lifespan.
    float emissionRate() const { return life > 0.0f ? static_cast<float>(maxParticles) / life : 0.0f; }

    /// Reads the emitter dictionary at the root of a plist file.
    static ParticleConfigResult fromPlist(const PlistValue& root, const std::string& fileName);
};

}  // namespace pd
