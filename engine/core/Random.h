#pragma once
// Seedable random numbers, the same sequence on every platform for a given seed (PCG32).
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { setSeed(seed); }
    void setSeed(std::uint64_t seed);

    // A whole number in [low, high); low when the range is empty.
    int range(int low, int high);
    // A real number in [low, high], both ends included.
    float range(float low, float high);
    std::uint32_t next();

private:
    std::uint64_t state_ = 0, inc_ = 0;
};

}  // namespace engine
