// Model files through the loader the game reads its furniture with, under its default limits.
// Anything is refused with a reason, or gives a model whose every index names a vertex of its
// primitive, whose parts name its meshes and whose sizes keep within the limits.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/model/ModelLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const engine::ModelLimits limits;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const engine::ModelResult r = engine::loadModel(bytes, "fuzz", limits);
    if (!r.ok()) {
        FUZZ_CHECK(!r.error.empty());
        return 0;
    }
    const engine::Model& m = *r.model;
    FUZZ_CHECK(m.nodes.size() <= limits.maxNodes);
    std::size_t vertices = 0;
    for (const engine::ModelMesh& mesh : m.meshes)
        for (const engine::ModelPrimitive& p : mesh.primitives) {
            vertices += p.vertices.size();
            FUZZ_CHECK(p.indices.size() % 3 == 0);
            FUZZ_CHECK(p.material < int(m.materials.size()));
            for (std::uint32_t i : p.indices) FUZZ_CHECK(i < p.vertices.size());
        }
    FUZZ_CHECK(vertices <= limits.maxVertices);
    for (const engine::ModelPart& part : m.parts) FUZZ_CHECK(part.mesh >= 0 && std::size_t(part.mesh) < m.meshes.size());
    for (const engine::ModelNode& n : m.nodes) FUZZ_CHECK(n.parent < int(&n - m.nodes.data()));
    for (const engine::ModelMaterial& mat : m.materials) FUZZ_CHECK(mat.texture < int(m.textures.size()));
    for (const engine::ModelTexture& t : m.textures)
        FUZZ_CHECK(t.image.rgba.size() == std::size_t(t.image.width) * std::size_t(t.image.height) * 4);
    return 0;
}
