// Fuzz target: the property-list reader, emitter definitions and a few simulation steps.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/particles/PlistReader.h"

// Each stage runs only on what the stage before it accepted; a rejected text or definition ends
// the run normally with 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const pd::PlistResult plist = pd::PlistReader::parse(text, "fuzz.plist");
    if (!plist.ok()) return 0;
    const pd::ParticleConfigResult config = pd::ParticleConfig::fromPlist(*plist.root, "fuzz.plist");
    if (!config.ok()) return 0;
    pd::ParticleEmitter emitter(config.config);
    // Eight steps of 0.25 s add up to two simulated seconds, in strides far longer than a 60 Hz
    // frame.
    for (int i = 0; i < 8; ++i) emitter.update(0.25f, pd::Vec2{1.0f, 2.0f});
    return 0;
}
