#include "engine/platform/SystemRandom.h"

#include <cstdlib>
#include <mutex>
#include <random>

namespace pd {
namespace {

// PCG32 (XSH RR, 64-bit state): small, fast and fully specified, so a seed gives the same
// numbers with every compiler and standard library.
class Pcg32 {
public:
    void seed(uint64_t initState, uint64_t sequence) {
        state_ = 0;
        increment_ = (sequence << 1u) | 1u;
        next();
        state_ += initState;
        next();
    }
    uint32_t next() {
        const uint64_t old = state_;
        state_ = old * 6364136223846793005ull + increment_;
        const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rotation = static_cast<uint32_t>(old >> 59u);
        return (xorShifted >> rotation) | (xorShifted << ((0u - rotation) & 31u));
    }

private:
    uint64_t state_ = 0;
    uint64_t increment_ = 1;
};

constexpr uint64_t kSequence = 54;  // the generator's stream; any odd-making constant will do

struct State {
    std::mutex mutex;
    bool seeded = false;
    Pcg32 seededGenerator;
#ifndef PUPPYDAY_HAVE_ARC4RANDOM
    bool systemReady = false;
    Pcg32 systemGenerator;  // started once from std::random_device
#endif
};

State& state() {
    static State s;
    return s;
}

uint32_t draw(State& s) {
    if (s.seeded) return s.seededGenerator.next();
#ifdef PUPPYDAY_HAVE_ARC4RANDOM
    return ::arc4random();
#else
    if (!s.systemReady) {
        std::random_device device;
        const uint64_t high = device();
        s.systemGenerator.seed((high << 32u) | device(), device());
        s.systemReady = true;
    }
    return s.systemGenerator.next();
#endif
}

}  // namespace

uint32_t SystemRandom::next() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return draw(s);
}

uint32_t SystemRandom::uniform(uint32_t upperBound) {
    if (upperBound < 2) return 0;
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
#ifdef PUPPYDAY_HAVE_ARC4RANDOM
    if (!s.seeded) return ::arc4random_uniform(upperBound);
#endif
    // Reject the lowest 2^32 mod upperBound outputs, so what remains is a whole number of
    // copies of [0, upperBound).
    const uint32_t threshold = (0u - upperBound) % upperBound;
    for (;;) {
        const uint32_t r = draw(s);
        if (r >= threshold) return r % upperBound;
    }
}

void SystemRandom::seed(uint32_t value) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.seededGenerator.seed(value, kSequence);
    s.seeded = true;
}

void SystemRandom::unseed() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.seeded = false;
}

bool SystemRandom::isSeeded() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.seeded;
}

}  // namespace pd
