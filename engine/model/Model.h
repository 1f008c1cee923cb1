#pragma once
// A model as the renderer needs it: triangle meshes with their materials and the tree of nodes
// that places them. Plain data in the engine's own types, whatever file format it came from,
// so nothing outside the loader ever sees the library that read the file.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/net/DecodedImage.h"

namespace engine {

struct ModelVertex {
    Vec3 position;  // metres, in the mesh's own space
    Vec3 normal;    // unit length
    Vec2 uv;        // texture coordinates, (0, 0) the picture's top-left corner
};

// One run of triangles drawn with one material.
struct ModelPrimitive {
    std::vector<ModelVertex> vertices;
    std::vector<std::uint32_t> indices;  // three a triangle, each below vertices.size()
    int material = -1;                   // index into Model::materials; -1 the default (white)
};

struct ModelMesh {
    std::string name;
    std::vector<ModelPrimitive> primitives;
};

// A picture a material samples: either decoded from the file itself (embedded), or named by a
// path relative to the model file's folder, for the caller to load beside its other textures.
struct ModelTexture {
    std::string uri;     // relative path when not embedded; empty when embedded
    DecodedImage image;  // the embedded picture; empty when it is named by uri
};

struct ModelMaterial {
    std::string name;
    Vec4 baseColor{1, 1, 1, 1};  // multiplies the texture
    Vec3 emissive{0, 0, 0};      // light of its own, added unlit (lamp shades, moonlight)
    int texture = -1;            // index into Model::textures; -1 for none
    float metallic = 1;          // 0..1 (glTF's default 1): metal glints where a light catches it
    float alphaCutoff = 0;       // > 0: fragments whose alpha is below it are cut (masked)
    bool doubleSided = false;    // drawn from behind too (leaves, cloth); else back faces are culled
};

struct ModelNode {
    std::string name;
    int parent = -1;   // index into Model::nodes; -1 for a root
    Mat4 local{1};     // placement in the parent's space
    int mesh = -1;     // index into Model::meshes; -1 for none
};

// A mesh where it stands in the model's own space: the product of the transforms from its
// node up to the root.
struct ModelPart {
    int mesh = 0;
    int node = 0;
    Mat4 transform{1};
};

struct Model {
    std::vector<ModelNode> nodes;  // parents before their children
    std::vector<ModelMesh> meshes;
    std::vector<ModelMaterial> materials;
    std::vector<ModelTexture> textures;
    std::vector<ModelPart> parts;  // every mesh instance of the shown scene, in node order
    Vec3 boundsMin{0}, boundsMax{0};  // of every part's vertices, in the model's space

    std::size_t triangleCount() const;
};

}  // namespace engine
