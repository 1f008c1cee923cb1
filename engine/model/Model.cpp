/*
 * Counts triangles over placed parts, so a mesh used by two parts counts twice.
 */
#include "engine/model/Model.h"

namespace engine {

std::size_t Model::triangleCount() const {
    std::size_t n = 0;
    for (const ModelPart& p : parts)
        for (const ModelPrimitive& prim : meshes[size_t(p.mesh)].primitives) n += prim.indices.size() / 3;
    return n;
}

}  // namespace engine
