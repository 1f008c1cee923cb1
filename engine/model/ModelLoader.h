#pragma once
// Reads glTF 2.0 binary files (.glb), the format artists export: meshes of triangles with
// positions, normals and texture coordinates, materials (base colour and its texture,
// emissive colour, masked alpha), and the node tree of the file's scene.
//
// A model file is untrusted input: anything malformed, out of range or beyond the limits is
// refused with a reason naming what is wrong, never a crash, and the memory spent on a file is
// bounded by the limits before it is spent. A model is one self-contained file: buffers must be
// inside it; pictures are either inside it or named by a plain relative path.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/model/Model.h"

namespace engine {

struct ModelLimits {
    std::size_t maxFileBytes = 16u << 20;  // bytes of the whole file
    std::size_t maxVertices = 1u << 18;    // over all primitives
    std::size_t maxIndices = 3u << 19;     // over all primitives (a million triangles is no prop)
    std::size_t maxNodes = 4096;
    std::size_t maxDepth = 64;             // levels of the node tree
    int maxTextureSide = 2048;             // pixels, embedded pictures
    std::size_t maxTextures = 64;          // embedded pictures
};

struct ModelResult {
    std::shared_ptr<const Model> model;  // null on failure
    std::string error;                   // why the file was refused

    bool ok() const { return model != nullptr; }
};

// `name` only labels the messages.
ModelResult loadModel(std::string_view bytes, const std::string& name, const ModelLimits& limits = {});

// The resource path of a picture a model names, resolved against the model's own resource path
// ("models/chair.glb" + "../textures/wood.png" gives "textures/wood.png"); empty when the
// name is absolute, a URI with a scheme, or leaves the resource root.
std::string resolveModelUri(const std::string& modelPath, const std::string& uri);

}  // namespace engine
