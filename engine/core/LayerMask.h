#pragma once
// A set of the 32 layers. In scene files: a number (the bit mask) or a list of layer indices.
#include <cstdint>

namespace engine {

struct LayerMask {
    std::uint32_t bits = 0;

    static constexpr int kIgnoreRaycastLayer = 2;  // ray casts leave this layer out by default
    static LayerMask all() { return {0xffffffffu}; }
    static LayerMask defaultRaycast() { return {~(1u << kIgnoreRaycastLayer)}; }
    static LayerMask only(int layer) { return {1u << (layer & 31)}; }
    bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
};

}  // namespace engine
