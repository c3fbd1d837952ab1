/*
 * Turns raw 32-bit generator outputs into integer and float draws that share one engine state, so
 * a seed repeats its results only for the same order of calls.
 */
#include "engine/base/SharedRandom.h"

namespace pd {

SharedRandom& SharedRandom::instance() {
    static SharedRandom shared;
    return shared;
}

void SharedRandom::seed(uint32_t value) { engine_.seed(value); }

uint32_t SharedRandom::next() { return static_cast<uint32_t>(engine_()); }

int SharedRandom::uniformInt(int low, int high) {
    if (low >= high) return low;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - low) + 1u;
    // The full int range has 2^32 values, exactly what one raw output covers.
    if (span > 0xFFFFFFFFull) return static_cast<int>(static_cast<int64_t>(low) + next());
    // Reject the top sliver of outputs that would make low values more likely.
    const uint64_t limit = (0x100000000ull / span) * span;
    // For a span of 6 the limit is 4294967292, so the four highest outputs are drawn again.
    uint64_t draw = next();
    while (draw >= limit) draw = next();
    return static_cast<int>(static_cast<int64_t>(low) + static_cast<int64_t>(draw % span));
}

float SharedRandom::uniform01() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }

float SharedRandom::uniformMinus1To1() { return uniform01() * 2.0f - 1.0f; }

}  // namespace pd
