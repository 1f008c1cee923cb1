#pragma once
// The scene's static meshes merged into a few large ones: every active MeshRenderer and
// ModelRenderer marked isStatic, transformed into world space once, grouped by what a draw
// needs to change (texture, emissive, glint, alpha cut) and by a square cell of the floor plan,
// so one draw covers a room's worth of one surface and a cell out of view costs nothing.
// Pure data: the GL renderer uploads it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/model/Model.h"

namespace engine {

class Engine;
class ModelLibrary;

struct StaticVertex {
    float position[3];  // world metres
    float normal[3];    // world, unit length
    float uv[2];        // in the scene shader's convention (it samples v upside down)
    std::uint8_t color[4];  // the material's colour (its emissive colour for glowing surfaces), 0..255
};

struct StaticBox {
    Vec3 lo{0}, hi{0};
};

struct StaticBatch {
    std::string texture;                    // resource path; empty for an embedded picture or none
    const DecodedImage* embedded = nullptr; // a model's own picture, kept alive by StaticGeometry::models
    std::string embeddedKey;                // names that picture for the texture cache
    bool emissive = false;                  // drawn unlit at its vertex colour
    float glint = 0;                        // 0..1, the metal's highlight where a light catches it
    float cutoff = 0;                       // alpha below which fragments are cut
    bool doubleSided = false;               // drawn from behind too; else back faces are culled
    Vec3 boundsMin{0}, boundsMax{0};        // world box around its triangles
    std::uint32_t firstIndex = 0, indexCount = 0;
    std::uint32_t firstPiece = 0, pieceCount = 0;  // in StaticGeometry::pieces: a box per member
    int members = 0;                        // renderers that put triangles into it
};

struct StaticGeometry {
    std::vector<StaticVertex> vertices;
    std::vector<std::uint32_t> indices;  // into vertices, three a triangle
    std::vector<StaticBatch> batches;
    // The world box of each member's triangles in a batch, batch by batch: what a light must
    // reach to light any of the batch (its own box may span a whole room).
    std::vector<StaticBox> pieces;
    std::vector<std::shared_ptr<const Model>> models;  // what the batches' pictures live in
    int members = 0;                                    // static renderers merged
};

// Metres on a side of the cells batches are split by: a room of the level.
constexpr float kStaticCellSize = 10;

StaticGeometry buildStaticGeometry(Engine& engine, ModelLibrary& models, float cellSize = kStaticCellSize);
// Frees the merged vertices and indices (once they are in GPU buffers, only a new build needs
// them); the batches, runs, pieces and models a frame draws with stay.
void releaseGeometry(StaticGeometry& g);
// Changes whenever a static renderer comes, goes, or is switched on or off; cheap enough to ask
// every frame, and allocates nothing.
std::uint64_t staticSignature(const Engine& engine);

}  // namespace engine
