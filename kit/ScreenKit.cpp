/*
 * Scales design points, fills numbered asset names and gates one-shot sounds, reading the globals
 * at each call.
 */
#include "kit/ScreenKit.h"

#include "engine/audio/AudioEngine.h"
#include "state/Globals.h"

pd::Vec2 ScreenKit::design(pd::Vec2 point) { return {point.x * SCALE_RATIO_X, point.y * SCALE_RATIO_Y}; }

std::string ScreenKit::numbered(const std::string& pattern, int n) {
    std::string name = pattern;
    const size_t at = name.find("%d");
    // Only the first "%d" is replaced: "leaf%d" with 3 gives "leaf3"; without one, the pattern
    // returns unchanged.
    if (at != std::string::npos) name.replace(at, 2, std::to_string(n));
    return name;
}

void ScreenKit::playSound(const std::string& file) {
    if (MUSIC == 1) pd::AudioEngine::instance().play2d(file, false, 1.0f);
}
