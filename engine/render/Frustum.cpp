/*
 * Derives the view planes from a matrix, tests boxes against them, and carries box bounds through
 * a transform.
 */
#include "engine/render/Frustum.h"

namespace engine {

Frustum::Frustum(const Mat4& m) {
    // glm indexes m[column][row], so these gather rows. Clip rule -w <= x becomes dot(r3 + r0, p)
    // >= 0; only the sign matters, so the planes stay unnormalised.
    const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]),
        r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes_[0] = r3 + r0;
    planes_[1] = r3 - r0;
    planes_[2] = r3 + r1;
    planes_[3] = r3 - r1;
    planes_[4] = r3 + r2;
    planes_[5] = r3 - r2;
}

bool Frustum::mayShow(Vec3 lo, Vec3 hi) const {
    for (const Vec4& p : planes_) {
        // The box corner farthest along the plane's normal.
        const Vec3 far(p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z);
        if (glm::dot(Vec3(p), far) + p.w < 0) return false;
    }
    return true;
}

void transformBounds(const Mat4& m, Vec3 lo, Vec3 hi, Vec3& outLo, Vec3& outHi) {
    const Vec3 c = (lo + hi) * 0.5f, e = (hi - lo) * 0.5f;
    const Vec3 wc(m * Vec4(c, 1));
    // Absolute values keep extents positive: half-size (2, 1, 1) turned 90 degrees about z gives
    // (1, 2, 1).
    const Vec3 we = glm::abs(Vec3(m[0])) * e.x + glm::abs(Vec3(m[1])) * e.y + glm::abs(Vec3(m[2])) * e.z;
    outLo = wc - we;
    outHi = wc + we;
}

}  // namespace engine
