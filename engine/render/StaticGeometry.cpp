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

constexpr int kFacings = int(StaticFacing::Any) + 1;

// The triangles of one facing in a group, with a box per member for them.
struct Run {
    const void* lastMember = nullptr;
    std::vector<std::uint32_t> indices;
    std::vector<StaticBox> pieces;
};

struct Group {
    StaticBatch batch;
    const void* lastMember = nullptr;  // so that each renderer counts once in a batch
    std::vector<StaticVertex> vertices;
    Run runs[kFacings];
    bool any = false;
};

// The facing of a triangle whose three corners have the same normal along one of the axes,
// flat across it; else Any. Only then is its every pixel's normal that axis.
StaticFacing facingOf(const StaticVertex& a, const StaticVertex& b, const StaticVertex& c) {
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            bool flat = true;
            for (const StaticVertex* v : {&a, &b, &c}) {
                const float along = v->normal[axis] * sign;
                const float off = std::fabs(v->normal[(axis + 1) % 3]) + std::fabs(v->normal[(axis + 2) % 3]);
                flat = flat && along > 0.99999f && off < 1e-5f;
            }
            if (flat && std::fabs(a.position[axis] - b.position[axis]) < 1e-4f &&
                std::fabs(a.position[axis] - c.position[axis]) < 1e-4f)
                return StaticFacing(axis * 2 + (sign > 0 ? 0 : 1));
        }
    return StaticFacing::Any;
}

class Builder {
public:
    explicit Builder(float cell) : cell_(cell) {}

    // One triangle list of a renderer, already in world space.
    Group& group(const Key& k, Vec3 lo, Vec3 hi) {
        Group& g = groups_[k];
        if (!g.any) {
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

    // Counts the renderer into the group once.
    static void member(Group& g, const void* who) {
        if (g.lastMember != who) ++g.batch.members;
        g.lastMember = who;
    }

    // Adds a triangle of `who` (indices into the group's vertices) to the run of its facing,
    // growing that member's box in the run. Two-sided and glinting surfaces keep every
    // triangle in the Any run: a lamp behind them still lights their back, or their glint.
    static void triangle(Group& g, const void* who, std::uint32_t i0, std::uint32_t i1, std::uint32_t i2) {
        const StaticVertex* v[3] = {&g.vertices[i0], &g.vertices[i1], &g.vertices[i2]};
        const StaticFacing f = g.batch.doubleSided || g.batch.glint > 0 ? StaticFacing::Any : facingOf(*v[0], *v[1], *v[2]);
        Run& r = g.runs[int(f)];
        r.indices.insert(r.indices.end(), {i0, i1, i2});
        Vec3 lo(1e30f), hi(-1e30f);
        for (const StaticVertex* p : v) {
            const Vec3 q(p->position[0], p->position[1], p->position[2]);
            lo = glm::min(lo, q);
            hi = glm::max(hi, q);
        }
        if (r.lastMember != who) {
            r.pieces.push_back({lo, hi});
        } else {
            r.pieces.back().lo = glm::min(r.pieces.back().lo, lo);
            r.pieces.back().hi = glm::max(r.pieces.back().hi, hi);
        }
        r.lastMember = who;
    }

    int cellOf(float v) const { return int(std::floor(v / cell_)); }

    // Each group is freed as soon as it is copied out, so the level's geometry is never held
    // twice over: on a phone the peak of this one moment is what counts.
    StaticGeometry finish() {
        StaticGeometry out;
        size_t vertices = 0, indices = 0;
        for (auto& [k, g] : groups_) {
            vertices += g.vertices.size();
            for (const Run& r : g.runs) indices += r.indices.size();
        }
        out.vertices.reserve(vertices);
        out.indices.reserve(indices);
        for (auto& [k, g] : groups_) {
            const auto base = std::uint32_t(out.vertices.size());
            g.batch.firstIndex = std::uint32_t(out.indices.size());
            g.batch.firstPiece = std::uint32_t(out.pieces.size());
            g.batch.firstRun = std::uint32_t(out.runs.size());
            for (int f = 0; f < kFacings; ++f) {
                Run& r = g.runs[f];
                if (r.indices.empty()) continue;
                out.runs.push_back({StaticFacing(f), std::uint32_t(out.indices.size()), std::uint32_t(r.indices.size()),
                                    std::uint32_t(out.pieces.size()), std::uint32_t(r.pieces.size())});
                out.pieces.insert(out.pieces.end(), r.pieces.begin(), r.pieces.end());
                for (std::uint32_t i : r.indices) out.indices.push_back(base + i);
                r = {};
            }
            g.batch.indexCount = std::uint32_t(out.indices.size()) - g.batch.firstIndex;
            g.batch.pieceCount = std::uint32_t(out.pieces.size()) - g.batch.firstPiece;
            g.batch.runCount = std::uint32_t(out.runs.size()) - g.batch.firstRun;
            out.vertices.insert(out.vertices.end(), g.vertices.begin(), g.vertices.end());
            out.batches.push_back(std::move(g.batch));
            // The group's copy goes as soon as it is merged (assigning {} would keep its memory).
            std::vector<StaticVertex>().swap(g.vertices);
        }
        groups_.clear();
        return out;
    }

    std::map<Key, Group> groups_;

private:
    float cell_;
};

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
        const Vec3 n = glm::normalize(rot * (f.n / (s * s)));
        const Vec3 centre = (lo + hi) * 0.5f;
        Key k{b.cellOf(centre.x), b.cellOf(centre.z), mat.texture, mat.emissive, 0.0f,
              mat.alphaCutoff > 0 ? std::clamp(mat.alphaCutoff, 0.0f, 1.0f) : 0.0f,
              // Boxes are closed; a flat square may be seen from either side.
              m.mesh != MeshShape::Box};
        Group& g = b.group(k, lo, hi);
        const auto base = std::uint32_t(g.vertices.size());
        for (int i = 0; i < 4; ++i) g.vertices.push_back(vertex(w[i], n, uv[i] * repeats, mat.color));
        Builder::triangle(g, &m, base, base + 1, base + 2);
        Builder::triangle(g, &m, base, base + 2, base + 3);
        Builder::member(g, &m);
    }
}

void addModel(Builder& b, const ModelRenderer& r, const Model& model, const Mat4& world, StaticGeometry& keep) {
    for (const ModelPart& part : model.parts) {
        const Mat4 m = world * part.transform;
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
                n = len > 1e-12f ? n / len : Vec3(0, 1, 0);
                g.vertices.push_back(vertex(positions[i], n, Vec2(v.uv.x, -v.uv.y), colour));
            }
            for (size_t i = 0; i + 2 < prim.indices.size(); i += 3)
                Builder::triangle(g, &r, base + prim.indices[i], base + prim.indices[i + 1], base + prim.indices[i + 2]);
            Builder::member(g, &r);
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
        if (!m.isStatic || !m.isActiveAndEnabled() || m.mesh == MeshShape::Billboard) return;
        const Transform& t = m.object().transform();
        addShape(b, m, t.worldMatrix(), t.lossyScale());
        ++members;
    });
    engine.forEachComponent<ModelRenderer>([&](ModelRenderer& r) {
        if (!r.isStatic || !r.isActiveAndEnabled()) return;
        std::shared_ptr<const Model> model = library.get(r.model);
        if (!model) return;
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
