/*
 * Bakes the active static renderers into world-space triangles, so that many objects share a draw.
 * buildStaticGeometry visits mesh renderers, then model renderers; addShape and addModel transform
 * each face or primitive, form a Key from its material and floor cell, and append it to the
 * matching Group in the Builder. Builder::finish then joins the groups into one vertex and one
 * index array, each batch keeping its range. staticSignature gives a value to compare between
 * builds.
 */
#include "engine/render/StaticGeometry.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/model/ModelLoader.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/RenderComponents.h"

namespace engine {

namespace {

// Geometry shares a batch only when all of these are equal. A new property that a draw must switch
// has to enter both the fields and operator<, or surfaces that differ in it would merge under the
// first one's value.
struct Key {
    int cellX, cellZ;
    std::string texture;
    bool emissive;
    float glint, cutoff;
    bool doubleSided;
    bool operator<(const Key& o) const {
        return std::tie(cellX, cellZ, texture, emissive, glint, cutoff, doubleSided) <
               std::tie(o.cellX, o.cellZ, o.texture, o.emissive, o.glint, o.cutoff, o.doubleSided);
    }
};

struct Group {
    StaticBatch batch;
    const void* lastMember = nullptr;  // so that each renderer counts once in a batch
    std::vector<StaticVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<StaticBox> pieces;  // one per member
    bool any = false;
};

class Builder {
public:
    explicit Builder(float cell) : cell_(cell) {}

    // One triangle list of a renderer, already in world space.
    Group& group(const Key& k, Vec3 lo, Vec3 hi) {
        Group& g = groups_[k];
        if (!g.any) {
            // A '#' marks a picture embedded in a model, which is no path to load; addModel fills
            // in embedded and embeddedKey for it.
            g.batch.texture = k.texture.find('#') == std::string::npos ? k.texture : std::string();
            g.batch.emissive = k.emissive;
            g.batch.glint = k.glint;
            g.batch.cutoff = k.cutoff;
            g.batch.doubleSided = k.doubleSided;
            g.batch.boundsMin = lo;
            g.batch.boundsMax = hi;
            g.any = true;
        } else {
            g.batch.boundsMin = glm::min(g.batch.boundsMin, lo);
            g.batch.boundsMax = glm::max(g.batch.boundsMax, hi);
        }
        return g;
    }

    // Counts the renderer into the group once and grows its piece by these bounds.
    static void member(Group& g, const void* who, Vec3 lo, Vec3 hi) {
        // Comparing with the last member is enough because a renderer's triangles are all added
        // before the next renderer's. A box whose six faces share a group counts once, with one
        // piece around all six.
        if (g.lastMember != who) {
            ++g.batch.members;
            g.pieces.push_back({lo, hi});
        } else {
            g.pieces.back().lo = glm::min(g.pieces.back().lo, lo);
            g.pieces.back().hi = glm::max(g.pieces.back().hi, hi);
        }
        g.lastMember = who;
    }

    // Floor rather than a plain cast, so the cells on both sides of zero are equally wide: with a
    // 10 m cell, 3 gives 0 and -3 gives -1, where a cast would put both in 0.
    int cellOf(float v) const { return int(std::floor(v / cell_)); }

    // Each group is freed as soon as it is copied out, so the level's geometry is never held
    // twice over: on a phone the peak of this one moment is what counts.
    StaticGeometry finish() {
        StaticGeometry out;
        size_t vertices = 0, indices = 0;
        for (auto& [k, g] : groups_) vertices += g.vertices.size(), indices += g.indices.size();
        out.vertices.reserve(vertices);
        out.indices.reserve(indices);
        for (auto& [k, g] : groups_) {
            // The ranges are read before anything is appended, so they start where this group's
            // data will land. A group's indices count from its own first vertex: with 100 vertices
            // already merged, index 3 becomes 103.
            const auto base = std::uint32_t(out.vertices.size());
            g.batch.firstIndex = std::uint32_t(out.indices.size());
            g.batch.indexCount = std::uint32_t(g.indices.size());
            g.batch.firstPiece = std::uint32_t(out.pieces.size());
            g.batch.pieceCount = std::uint32_t(g.pieces.size());
            out.pieces.insert(out.pieces.end(), g.pieces.begin(), g.pieces.end());
            out.vertices.insert(out.vertices.end(), g.vertices.begin(), g.vertices.end());
            for (std::uint32_t i : g.indices) out.indices.push_back(base + i);
            out.batches.push_back(std::move(g.batch));
            // The group's copy goes as soon as it is merged (assigning {} would keep its memory).
            std::vector<StaticVertex>().swap(g.vertices);
            std::vector<std::uint32_t>().swap(g.indices);
            std::vector<StaticBox>().swap(g.pieces);
        }
        groups_.clear();
        return out;
    }

    std::map<Key, Group> groups_;

private:
    float cell_;
};

// Clamped first, so a colour above 1 is stored as 255 and does not wrap; 0.5 gives 127.5 and
// rounds to 128.
std::uint8_t unit8(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

StaticVertex vertex(Vec3 p, Vec3 n, Vec2 uv, Vec4 c) {
    return {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {unit8(c.r), unit8(c.g), unit8(c.b), unit8(c.a)}};
}

// The primitive shapes as the renderer draws them one by one: each face's u runs to the
// viewer's right and v up, seen from outside; texture repeats follow the face's world size
// when the material gives a tile size.
void addShape(Builder& b, const MeshRenderer& m, const Mat4& world, Vec3 scale) {
    const Vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
    struct Face { Vec3 n, u, v, centre; };
    // Each entry keeps u × v = -n, as -X × Y = -Z in the first, so the one index order below winds
    // every face alike as seen from its front.
    std::vector<Face> faces;
    if (m.mesh == MeshShape::Box)
        faces = {{Z, -X, Y, Z * 0.5f}, {-Z, X, Y, -Z * 0.5f}, {X, Z, Y, X * 0.5f},
                 {-X, -Z, Y, -X * 0.5f}, {Y, X, Z, Y * 0.5f}, {-Y, -X, Z, -Y * 0.5f}};
    else if (m.mesh == MeshShape::Plane)
        faces = {{Y, X, Z, Vec3(0)}};
    else
        faces = {{Z, -X, Y, Vec3(0)}};
    const Material& mat = m.material;
    const Vec3 s = glm::max(glm::abs(scale), Vec3(1e-4f));
    const glm::mat3 rot(world);
    for (const Face& f : faces) {
        // A box scaled (4, 3, 1) with a tile size of 2 gets 4 / 2 = 2 repeats across its z faces
        // and 3 / 2 = 1.5 up them.
        const Vec2 repeats = mat.tileSize > 0
                                 ? Vec2(glm::length(glm::abs(f.u) * scale), glm::length(glm::abs(f.v) * scale)) / mat.tileSize
                                 : mat.tiling;
        const Vec3 corners[4] = {f.centre - f.u * 0.5f - f.v * 0.5f, f.centre + f.u * 0.5f - f.v * 0.5f,
                                 f.centre + f.u * 0.5f + f.v * 0.5f, f.centre - f.u * 0.5f + f.v * 0.5f};
        const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        Vec3 w[4];
        Vec3 lo(1e30f), hi(-1e30f);
        for (int i = 0; i < 4; ++i) {
            w[i] = Vec3(world * Vec4(corners[i], 1));
            lo = glm::min(lo, w[i]);
            hi = glm::max(hi, w[i]);
        }
        // rot still carries the scale, so dividing by its square leaves one division by scale,
        // which keeps the normal perpendicular under uneven scaling.
        const Vec3 n = glm::normalize(rot * (f.n / (s * s)));
        const Vec3 centre = (lo + hi) * 0.5f;
        // A face goes whole into the cell of its centre. With 10 m cells, a box from x = 5 to 15
        // has its -x face in cell 0 and its +x face in cell 1, and so is a member of two batches.
        Key k{b.cellOf(centre.x), b.cellOf(centre.z), mat.texture, mat.emissive, 0.0f,
              mat.alphaCutoff > 0 ? std::clamp(mat.alphaCutoff, 0.0f, 1.0f) : 0.0f,
              // Boxes are closed; a flat square may be seen from either side.
              m.mesh != MeshShape::Box};
        Group& g = b.group(k, lo, hi);
        const auto base = std::uint32_t(g.vertices.size());
        for (int i = 0; i < 4; ++i) g.vertices.push_back(vertex(w[i], n, uv[i] * repeats, mat.color));
        for (int i : {0, 1, 2, 0, 2, 3}) g.indices.push_back(base + std::uint32_t(i));
        Builder::member(g, &m, lo, hi);
    }
}

// Adds each primitive that has indices, whole, to one group. Primitives of different materials may
// alternate between groups; member() still counts the renderer once in each, because every group
// remembers its own last member.
void addModel(Builder& b, const ModelRenderer& r, const Model& model, const Mat4& world, StaticGeometry& keep) {
    for (const ModelPart& part : model.parts) {
        const Mat4 m = world * part.transform;
        // The inverse transpose, since uneven scale in the object or the part would tilt normals
        // multiplied by m itself.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
        for (const ModelPrimitive& prim : model.meshes[size_t(part.mesh)].primitives) {
            if (prim.indices.empty()) continue;
            ModelMaterial mat;
            if (prim.material >= 0) mat = model.materials[size_t(prim.material)];
            const bool emissive = mat.emissive != Vec3(0);
            std::string texture;
            const DecodedImage* embedded = nullptr;
            if (mat.texture >= 0) {
                const ModelTexture& t = model.textures[size_t(mat.texture)];
                if (t.uri.empty()) {
                    // For example "models/chair.glb#2": the same for every renderer of this model,
                    // so their surfaces can share a batch.
                    texture = r.model + "#" + std::to_string(mat.texture);
                    embedded = &t.image;
                } else {
                    texture = resolveModelUri(r.model, t.uri);
                }
            }
            Vec3 lo(1e30f), hi(-1e30f);
            std::vector<Vec3> positions(prim.vertices.size());
            for (size_t i = 0; i < prim.vertices.size(); ++i) {
                positions[i] = Vec3(m * Vec4(prim.vertices[i].position, 1));
                lo = glm::min(lo, positions[i]);
                hi = glm::max(hi, positions[i]);
            }
            const Vec3 centre = (lo + hi) * 0.5f;
            // Emissive surfaces are drawn unlit, so their glint is set to 0 and does not split
            // batches that would look the same.
            Key k{b.cellOf(centre.x), b.cellOf(centre.z), texture, emissive, emissive ? 0.0f : mat.metallic, mat.alphaCutoff,
                  mat.doubleSided};
            Group& g = b.group(k, lo, hi);
            if (embedded) {
                g.batch.embedded = embedded;
                g.batch.embeddedKey = texture;
            }
            const Vec4 colour = emissive ? Vec4(mat.emissive, 1) : mat.baseColor * r.color;
            const auto base = std::uint32_t(g.vertices.size());
            for (size_t i = 0; i < prim.vertices.size(); ++i) {
                const ModelVertex& v = prim.vertices[i];
                Vec3 n = normalMatrix * v.normal;
                const float len = glm::length(n);
                // A normal of no length would divide by zero, so it points up instead.
                n = len > 1e-12f ? n / len : Vec3(0, 1, 0);
                // glTF's v runs down from the top of the picture while addShape's runs up, hence
                // the sign.
                g.vertices.push_back(vertex(positions[i], n, Vec2(v.uv.x, -v.uv.y), colour));
            }
            for (std::uint32_t i : prim.indices) g.indices.push_back(base + i);
            Builder::member(g, &r, lo, hi);
        }
    }
    (void)keep;
}

}  // namespace

StaticGeometry buildStaticGeometry(Engine& engine, ModelLibrary& library, float cellSize) {
    Builder b(cellSize);
    std::vector<std::shared_ptr<const Model>> keep;
    int members = 0;
    StaticGeometry scratch;
    engine.forEachComponent<MeshRenderer>([&](MeshRenderer& m) {
        // Billboards stay out even when marked static: they turn toward the viewer, which merged
        // vertices cannot do.
        if (!m.isStatic || !m.isActiveAndEnabled() || m.mesh == MeshShape::Billboard) return;
        const Transform& t = m.object().transform();
        addShape(b, m, t.worldMatrix(), t.lossyScale());
        ++members;
    });
    engine.forEachComponent<ModelRenderer>([&](ModelRenderer& r) {
        if (!r.isStatic || !r.isActiveAndEnabled()) return;
        std::shared_ptr<const Model> model = library.get(r.model);
        if (!model) return;
        // The batches hold bare pointers to pictures inside the model, so a reference to it has to
        // travel with the result.
        keep.push_back(model);
        addModel(b, r, *model, r.object().transform().worldMatrix(), scratch);
        ++members;
    });
    StaticGeometry out = b.finish();
    out.models = std::move(keep);
    out.members = members;
    return out;
}

void releaseGeometry(StaticGeometry& g) {
    std::vector<StaticVertex>().swap(g.vertices);
    std::vector<std::uint32_t>().swap(g.indices);
}

// Folds in the address of each active static renderer; multiplying after each xor makes the order
// of the visit count too. Nothing else is read, so moving or recolouring such a renderer leaves
// the value as it was.
std::uint64_t staticSignature(const Engine& engine) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* p) {
        h ^= std::uint64_t(reinterpret_cast<std::uintptr_t>(p));
        h *= 1099511628211ull;
    };
    engine.forEachComponent<MeshRenderer>([&](MeshRenderer& m) {
        if (m.isStatic && m.isActiveAndEnabled()) mix(&m);
    });
    engine.forEachComponent<ModelRenderer>([&](ModelRenderer& r) {
        if (r.isStatic && r.isActiveAndEnabled()) mix(&r);
    });
    return h;
}

}  // namespace engine
