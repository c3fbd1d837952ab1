// SystemRandom: the system's 32-bit random source (arc4random where the platform has it),
// used where the game wants numbers no seed can predict, such as shuffles. A test or a
// host's --seed switches it to a deterministic generator for the rest of the run. Static
// functions over process-wide state; safe from any thread.
#pragma once

#include <cstdint>

namespace pd {

class SystemRandom {
public:
    SystemRandom() = delete;

    /// A uniformly distributed 32-bit number.
    static uint32_t next();
    /// A uniform number in [0, upperBound), without modulo bias; 0 when upperBound < 2.
    static uint32_t uniform(uint32_t upperBound);

    /// From now on the numbers come from a deterministic generator started from `value`, the
    /// same on every host.
    static void seed(uint32_t value);
    /// Back to the system source (tests that check it).
    static void unseed();
    static bool isSeeded();
};

}  // namespace pd
