// SharedRandom: the engine's one shared pseudo-random generator, a 32-bit Mersenne Twister
// (the standard 19937 variant) with our own uniform draws, so a seed gives the same numbers on
// every host and standard library. Game thread only.
#pragma once

#include <cstdint>
#include <random>

namespace pd {

class SharedRandom {
public:
    static constexpr uint32_t kDefaultSeed = 5489u;  // the generator's standard default

    /// The process-wide instance that scenes, particles and voice lines draw from.
    static SharedRandom& instance();

    void seed(uint32_t value);
    /// The next raw 32-bit output.
    uint32_t next();
    /// A uniform integer in [low, high], both inclusive; low > high gives low. Unbiased
    /// (rejection sampling), so every value of the range is equally likely.
    int uniformInt(int low, int high);
    /// A uniform float in [0, 1), from the top 24 bits of one draw.
    float uniform01();
    /// A uniform float in [-1, 1), for particle variances.
    float uniformMinus1To1();

private:
    std::mt19937 engine_{kDefaultSeed};
};

}  // namespace pd
