/*
 * Steps a 64-bit PCG32 state and maps its 32-bit outputs to ranges, so results depend on the seed
 * and the order of calls.
 */
#include "engine/core/Random.h"

namespace engine {

void Random::setSeed(std::uint64_t seed) {
    state_ = 0;
    // The increment must be odd for the generator to reach its full period.
    inc_ = (seed << 1u) | 1u;
    next();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    next();
}

std::uint32_t Random::next() {
    std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined when rot is 0, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::range(int low, int high) {
    if (high <= low) return low;
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(high) - low);
    // For span 10 the limit is 4294967290, so the 6 highest values are drawn again and each
    // remainder is equally likely.
    std::uint32_t limit = UINT32_MAX - UINT32_MAX % span;  // reject the uneven tail
    std::uint32_t r;
    do r = next(); while (r >= limit);
    return static_cast<int>(low + static_cast<std::int64_t>(r % span));
}

float Random::range(float low, float high) {
    // 24 bits over (2^24 - 1) reaches both ends exactly.
    float unit = static_cast<float>(next() >> 8) / 16777215.0f;
    return low + (high - low) * unit;
}

}  // namespace engine
