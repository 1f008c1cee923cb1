#pragma once
// The six planes of a camera's view volume, for leaving out of a frame what it cannot see.
#include "engine/core/Math.h"

namespace engine {

class Frustum {
public:
    // From a projection × view matrix (clip space -w..w on each axis, as GL's).
    explicit Frustum(const Mat4& viewProj);
    // False only when the box lies wholly outside one plane: boxes near a corner may pass.
    bool mayShow(Vec3 boxMin, Vec3 boxMax) const;

private:
    Vec4 planes_[6];  // xyz inward normal, w offset: inside where dot(n, p) + w >= 0
};

// The world-space bounds of a local box under a transform.
void transformBounds(const Mat4& m, Vec3 lo, Vec3 hi, Vec3& outLo, Vec3& outHi);

}  // namespace engine
