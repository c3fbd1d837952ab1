/*
 * Turns a parsed plist dictionary into a checked ParticleConfig. fromPlist() passes numbers,
 * colours and blend factors through one Reader, which writes straight into a fresh config, leaves
 * the default where a key is absent and keeps the first failure as the error text. Values that
 * become an enum, an int or a flag wait in float locals until they have been checked. The config
 * is handed to the result only after the last check, so a caller gets either a complete config or
 * an error without one.
 */
#include "engine/particles/ParticleConfig.h"

#include <cmath>

namespace pd {
namespace {

/// GL blend factor numbers as particle files store them.
bool blendFactorFromGL(double number, BlendFactor& out) {
    struct Row {
        int gl;
        BlendFactor factor;
    };
    static constexpr Row kRows[] = {
        {0, BlendFactor::Zero},          {1, BlendFactor::One},
        {0x0300, BlendFactor::SrcColor}, {0x0301, BlendFactor::OneMinusSrcColor},
        {0x0302, BlendFactor::SrcAlpha}, {0x0303, BlendFactor::OneMinusSrcAlpha},
        {0x0304, BlendFactor::DstAlpha}, {0x0305, BlendFactor::OneMinusDstAlpha},
        {0x0306, BlendFactor::DstColor}, {0x0307, BlendFactor::OneMinusDstColor},
    };
    // The comparison is made in double, so 770.5 matches no row and fails instead of being cut to
    // 770 (0x0302). Without a match `out` keeps its value.
    for (const Row& row : kRows) {
        if (number == static_cast<double>(row.gl)) {
            out = row.factor;
            return true;
        }
    }
    return false;
}

// Looks up members of one dictionary and remembers the first thing that went wrong. It holds
// references to the dictionary and the file name, so both must outlive it.
class Reader {
public:
    Reader(const PlistValue& root, const std::string& file) : root_(root), file_(file) {}

    // Returns false in every case, so callers can record the message and return in one statement.
    // Later messages are dropped in favour of the first.
    bool fail(const std::string& key, const std::string& what) {
        if (error_.empty()) error_ = file_ + ": key '" + key + "': " + what;
        return false;
    }

    /// A number member: absent keeps `out`; present must be a real or integer.
    bool number(const char* key, float& out) {
        const PlistValue* v = root_.find(key);
        if (!v) return true;
        if (!v->isNumber()) return fail(key, "not a number");
        const double d = v->asNumber();
        // The limit keeps the narrowing to float and the later integer casts within range. NaN has
        // to be stopped here because it would pass a test such as `maxParticles < 0`.
        if (!std::isfinite(d) || std::fabs(d) > 1e9) return fail(key, "out of range");
        out = static_cast<float>(d);
        return true;
    }

    // The prefix "startColor" reads startColorRed, startColorGreen and so on. A bad component
    // leaves the earlier ones already written, which does no harm because fromPlist() drops the
    // config on failure.
    bool color(const char* prefix, Color4F& out) {
        const std::string p(prefix);
        return number((p + "Red").c_str(), out.r) && number((p + "Green").c_str(), out.g) &&
               number((p + "Blue").c_str(), out.b) && number((p + "Alpha").c_str(), out.a);
    }

    // Source and destination are read separately, so a file that names just one of them keeps the
    // default for the other.
    bool blend(const char* key, BlendFactor& out) {
        const PlistValue* v = root_.find(key);
        if (!v) return true;
        if (!v->isNumber() || !blendFactorFromGL(v->asNumber(), out)) return fail(key, "not a known blend factor");
        return true;
    }

    std::string error_;
    std::string warning_;

private:
    const PlistValue& root_;
    const std::string& file_;
};

}  // namespace

ParticleConfigResult ParticleConfig::fromPlist(const PlistValue& root, const std::string& fileName) {
    ParticleConfigResult result;
    if (root.type() != PlistValue::Type::Dict) {
        result.error = fileName + ": the top value is not a dictionary";
        return result;
    }
    auto c = std::make_shared<ParticleConfig>();
    c->fileName = fileName;
    Reader r(root, fileName);
    // number() writes floats only, so these are converted further down. Zero is also what an
    // absent key means: gravity mode, no particles, Free position.
    float type = 0.0f, maxParticles = 0.0f, positionType = 0.0f, rotationIsDir = 0.0f;
    // The chain stops at the first failure, so the error names the first bad key in this order,
    // not in file order. maxRadius is the start and minRadius the end of a particle's path in
    // radius mode.
    bool ok =
        r.number("emitterType", type) && r.number("maxParticles", maxParticles) && r.number("duration", c->duration) &&
        r.number("particleLifespan", c->life) && r.number("particleLifespanVariance", c->lifeVariance) &&
        r.number("angle", c->angle) && r.number("angleVariance", c->angleVariance) &&
        r.number("sourcePositionx", c->sourcePosition.x) && r.number("sourcePositiony", c->sourcePosition.y) &&
        r.number("sourcePositionVariancex", c->positionVariance.x) &&
        r.number("sourcePositionVariancey", c->positionVariance.y) && r.number("gravityx", c->gravity.x) &&
        r.number("gravityy", c->gravity.y) && r.number("speed", c->speed) &&
        r.number("speedVariance", c->speedVariance) && r.number("radialAcceleration", c->radialAcceleration) &&
        r.number("radialAccelVariance", c->radialAccelerationVariance) &&
        r.number("tangentialAcceleration", c->tangentialAcceleration) &&
        r.number("tangentialAccelVariance", c->tangentialAccelerationVariance) &&
        r.number("maxRadius", c->startRadius) && r.number("maxRadiusVariance", c->startRadiusVariance) &&
        r.number("minRadius", c->endRadius) && r.number("minRadiusVariance", c->endRadiusVariance) &&
        r.number("rotatePerSecond", c->rotatePerSecond) &&
        r.number("rotatePerSecondVariance", c->rotatePerSecondVariance) &&
        r.number("startParticleSize", c->startSize) && r.number("startParticleSizeVariance", c->startSizeVariance) &&
        r.number("finishParticleSize", c->endSize) && r.number("finishParticleSizeVariance", c->endSizeVariance) &&
        r.number("rotationStart", c->startSpin) && r.number("rotationStartVariance", c->startSpinVariance) &&
        r.number("rotationEnd", c->endSpin) && r.number("rotationEndVariance", c->endSpinVariance) &&
        r.color("startColor", c->startColor) && r.color("startColorVariance", c->startColorVariance) &&
        r.color("finishColor", c->endColor) && r.color("finishColorVariance", c->endColorVariance) &&
        r.blend("blendFuncSource", c->blend.src) && r.blend("blendFuncDestination", c->blend.dst) &&
        r.number("positionType", positionType);
    if (ok) {
        // The flag may be a plist boolean or a number. For a boolean the float local stays 0, so
        // the test below cannot turn a stored false into true.
        const PlistValue* dir = root.find("rotationIsDir");
        if (dir && dir->type() == PlistValue::Type::Boolean)
            c->rotationIsDirection = dir->asBool();
        else
            ok = r.number("rotationIsDir", rotationIsDir);
        if (rotationIsDir != 0.0f) c->rotationIsDirection = true;
    }
    if (ok) {
        const PlistValue* texture = root.find("textureFileName");
        if (texture && texture->type() != PlistValue::Type::String)
            ok = r.fail("textureFileName", "not a string");
        else if (texture)
            c->textureFileName = texture->asString();
    }
    // Exact comparison works because small whole numbers are exact in float. A value such as 0.5
    // is refused instead of being truncated to a mode.
    if (ok && type != 0.0f && type != 1.0f) ok = r.fail("emitterType", "neither 0 (gravity) nor 1 (radius)");
    if (ok && positionType != 0.0f && positionType != 1.0f && positionType != 2.0f)
        ok = r.fail("positionType", "not 0, 1 or 2");
    if (ok && maxParticles < 0.0f) ok = r.fail("maxParticles", "negative");
    if (ok && c->life < 0.0f) ok = r.fail("particleLifespan", "negative");
    // ParticleEmitter::step() compares with exactly -1 for endless; any other negative duration
    // would end emission in the first step.
    if (ok && c->duration < 0.0f && c->duration != -1.0f)
        ok = r.fail("duration", "negative (only -1, endless, is allowed)");
    if (!ok) {
        result.error = r.error_;
        return result;
    }
    c->mode = type == 1.0f ? EmitterMode::Radius : EmitterMode::Gravity;
    // The check above leaves just 0, 1 or 2, which are the enumerator values, so the cast cannot
    // produce an unnamed one.
    c->positionType = static_cast<ParticlePositionType>(static_cast<int>(positionType));
    // Too large a budget is lowered with a warning, not refused. The rate drops with it: 8000
    // particles over a life of 2 s would be 4000 per second, and after the cap it is 2500.
    if (maxParticles > static_cast<float>(kMaxParticles)) {
        result.warning = fileName + ": maxParticles " + std::to_string(static_cast<long long>(maxParticles)) +
                         " capped at " + std::to_string(kMaxParticles);
        maxParticles = static_cast<float>(kMaxParticles);
    }
    c->maxParticles = static_cast<int>(maxParticles);
    // From here life lies between 0 and the cap. Zero is accepted and makes emissionRate() return
    // 0, so such an emitter gives out nothing.
    if (c->life > kMaxLifespan) c->life = kMaxLifespan;
    // Straight-alpha textures: "one, one minus source alpha" is how files written for
    // premultiplied pictures say plain alpha blending.
    if (c->blend.src == BlendFactor::One && c->blend.dst == BlendFactor::OneMinusSrcAlpha) {
        c->blend = BlendFunc::alphaBlend();
    }
    // The move turns the pointer into one to const, so those who share the config cannot change it
    // through the result.
    result.config = std::move(c);
    return result;
}

}  // namespace pd
