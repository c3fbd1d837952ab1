// Fuzz target: the MP3 frame-header reader. What it accepts is one consistent stream.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/audio/Mp3Info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto info = pd::Mp3Info::parse(data, size);
    if (!info) return 0;
    const bool sane = info->frameCount > 0 && info->sampleRate > 0 && (info->channels == 1 || info->channels == 2) &&
                      info->audioEnd <= size && std::isfinite(info->durationSeconds) && info->durationSeconds >= 0.0 &&
                      (info->audioEnd != size || !info->cutShort);
    if (!sane) std::abort();
    return 0;
}
