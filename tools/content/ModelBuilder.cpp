/*
 * Turns simple solids into textured triangles and packs them into one binary glTF. Materials and
 * nodes come first, because the shape methods take the indices these return and look them up at
 * once. Shapes end in quad() or triangleFan(), which append to the lists kept for one node and
 * material pair and widen the bounds. Vertices stay in their node's own space; only the bounds are
 * carried through the parent chain. glb() leaves the builder unchanged and mirrors x as it writes,
 * so boundsMin() and boundsMax() are in engine axes, not the file's.
 */
#include "tools/content/ModelBuilder.h"

#include "tools/content/Determinism.h"

#include <nlohmann/json.hpp>

#include <cstring>

namespace tools {

namespace {

// Positive degrees carry +x towards -z: (1, 0, 0) turned by 90 becomes (0, 0, -1). cylinder() lays
// out its points in the same sense.
P3 rotY(P3 p, double degrees) {
    const double a = degrees * kPi / 180.0, c = dcos(a), s = dsin(a);
    return {p.x * c + p.z * s, p.y, -p.x * s + p.z * c};
}
P3 rotX(P3 p, double degrees) {
    const double a = degrees * kPi / 180.0, c = dcos(a), s = dsin(a);
    return {p.x, p.y * c - p.z * s, p.y * s + p.z * c};
}
double len(P3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

}  // namespace

// The index returned is also the glTF material index, because glb() writes materials_ in this
// order.
int ModelBuilder::material(const ModelMaterialSettings& settings) {
    materials_.push_back(settings);
    return int(materials_.size()) - 1;
}

// The parent must be -1 or a node already returned from here: toModel() climbs these links until
// it meets a negative index, so they must not form a loop.
int ModelBuilder::node(const std::string& name, int parent, P3 offset, double yawDegrees) {
    nodes_.push_back({name, parent, offset, yawDegrees});
    return int(nodes_.size()) - 1;
}

// Shapes that share a node and a material end up in one glTF primitive. The reference points into
// primitives_ and lasts only until the next push_back there, so fetch it anew for each shape.
ModelBuilder::Primitive& ModelBuilder::primitive(int node, int material) {
    for (Primitive& p : primitives_)
        if (p.node == node && p.material == material) return p;
    primitives_.push_back({node, material, {}, {}});
    return primitives_.back();
}

P3 ModelBuilder::toModel(int node, P3 p) const {
    // Each step turns by the node's yaw, then adds its offset, which gives the parent's space.
    // With yaw 90 and offset (1, 0, 0), the point (1, 0, 0) turns to (0, 0, -1) and lands at (1,
    // 0, -1).
    for (int n = node; n >= 0; n = nodes_[size_t(n)].parent) p = rotY(p, nodes_[size_t(n)].yaw) + nodes_[size_t(n)].offset;
    return p;
}

void ModelBuilder::quad(Primitive& pr, int node, P3 a, P3 b, P3 c, P3 d, P3 n, double repeat) {
    // The face's size in texture repeats, measured along the two edges at a, so it must be a
    // parallelogram. A face 1 m wide and 0.5 m high at 0.5 m per repeat gets w = 2 and h = 1.
    const double w = len(b - a) / repeat, h = len(d - a) / repeat;
    // Faces share no vertices, since each needs its own normal and texture coordinates. Indices
    // are 16 bits wide, so one node and material pair has room for 65536 vertices; a box takes 24.
    const auto base = std::uint16_t(pr.vertices.size());
    const P3 corners[4] = {a, b, c, d};
    const double uv[4][2] = {{0, h}, {w, h}, {w, 0}, {0, 0}};  // glTF: v runs down the picture
    for (int i = 0; i < 4; ++i) {
        const P3 p = corners[i];
        pr.vertices.push_back({{float(p.x), float(p.y), float(p.z)}, {float(n.x), float(n.y), float(n.z)},
                               {float(uv[i][0]), float(uv[i][1])}});
        const P3 m = toModel(node, p);
        lo_ = {std::min(lo_.x, m.x), std::min(lo_.y, m.y), std::min(lo_.z, m.z)};
        hi_ = {std::max(hi_.x, m.x), std::max(hi_.y, m.y), std::max(hi_.z, m.z)};
    }
    // The engine's space is left-handed: a face is front-facing where its corners run clockwise
    // about its outward normal in right-handed terms.
    for (int i : {0, 2, 1, 0, 3, 2}) pr.indices.push_back(std::uint16_t(base + i));
}

// The ring must be convex, because its triangles all share the first point.
void ModelBuilder::triangleFan(Primitive& pr, int node, const std::vector<P3>& ring, P3 n, double repeat) {
    const auto base = std::uint16_t(pr.vertices.size());
    for (const P3& p : ring) {
        pr.vertices.push_back({{float(p.x), float(p.y), float(p.z)}, {float(n.x), float(n.y), float(n.z)},
                               {float(p.x / repeat), float(p.z / repeat)}});
        const P3 m = toModel(node, p);
        lo_ = {std::min(lo_.x, m.x), std::min(lo_.y, m.y), std::min(lo_.z, m.z)};
        hi_ = {std::max(hi_.x, m.x), std::max(hi_.y, m.y), std::max(hi_.z, m.z)};
    }
    // Ten points give 8 triangles. Adding to i, not subtracting from size(), keeps the unsigned
    // sum from wrapping on an empty ring.
    for (size_t i = 1; i + 1 < ring.size(); ++i) {
        pr.indices.push_back(base);
        pr.indices.push_back(std::uint16_t(base + i + 1));
        pr.indices.push_back(std::uint16_t(base + i));
    }
}

void ModelBuilder::box(int node, int material, P3 centre, P3 size) { turnedBox(node, material, centre, size, 0, 0); }

void ModelBuilder::turnedBox(int node, int material, P3 centre, P3 size, double yaw, double pitch) {
    Primitive& pr = primitive(node, material);
    const double rep = materials_[size_t(material)].metresPerRepeat;
    // The signs pick a corner. Pitch comes before yaw so that the box leans about its own x axis,
    // and the centre is added last so that it turns in place.
    auto at = [&](double sx, double sy, double sz) {
        return rotY(rotX({sx * size.x / 2, sy * size.y / 2, sz * size.z / 2}, pitch), yaw) + centre;
    };
    auto dir = [&](P3 n) { return rotY(rotX(n, pitch), yaw); };
    // Each face counter-clockwise seen from outside.
    quad(pr, node, at(-1, -1, 1), at(1, -1, 1), at(1, 1, 1), at(-1, 1, 1), dir({0, 0, 1}), rep);
    quad(pr, node, at(1, -1, -1), at(-1, -1, -1), at(-1, 1, -1), at(1, 1, -1), dir({0, 0, -1}), rep);
    quad(pr, node, at(1, -1, 1), at(1, -1, -1), at(1, 1, -1), at(1, 1, 1), dir({1, 0, 0}), rep);
    quad(pr, node, at(-1, -1, -1), at(-1, -1, 1), at(-1, 1, 1), at(-1, 1, -1), dir({-1, 0, 0}), rep);
    quad(pr, node, at(-1, 1, 1), at(1, 1, 1), at(1, 1, -1), at(-1, 1, -1), dir({0, 1, 0}), rep);
    quad(pr, node, at(-1, -1, -1), at(1, -1, -1), at(1, -1, 1), at(-1, -1, 1), dir({0, -1, 0}), rep);
}

void ModelBuilder::cylinder(int node, int material, P3 base, double radius, double height, int segments) {
    Primitive& pr = primitive(node, material);
    const double rep = materials_[size_t(material)].metresPerRepeat;
    std::vector<P3> top, bottom;
    for (int i = 0; i < segments; ++i) {
        // a1 uses the same expression as the next side's a0, so neighbouring sides meet on
        // identical points. am is the middle of the side, 18 degrees for the first of 10, which
        // gives flat facets.
        const double a0 = kTwoPi * i / segments, a1 = kTwoPi * (i + 1) / segments, am = (a0 + a1) / 2;
        const P3 p0{dcos(a0) * radius, 0, -dsin(a0) * radius}, p1{dcos(a1) * radius, 0, -dsin(a1) * radius};
        const P3 n{dcos(am), 0, -dsin(am)};
        quad(pr, node, base + p0, base + p1, base + p1 + P3{0, height, 0}, base + p0 + P3{0, height, 0}, n, rep);
        top.push_back(base + p0 + P3{0, height, 0});
        // Inserting at the front reverses the order, because this cap is seen from below.
        bottom.insert(bottom.begin(), base + p0);
    }
    triangleFan(pr, node, top, {0, 1, 0}, rep);
    triangleFan(pr, node, bottom, {0, -1, 0}, rep);
}

void ModelBuilder::cylinderX(int node, int material, P3 centre, double radius, double length, int segments) {
    Primitive& pr = primitive(node, material);
    const double rep = materials_[size_t(material)].metresPerRepeat;
    const P3 half{length / 2, 0, 0};
    std::vector<P3> right, left;
    for (int i = 0; i < segments; ++i) {
        const double a0 = kTwoPi * i / segments, a1 = kTwoPi * (i + 1) / segments, am = (a0 + a1) / 2;
        const P3 p0{0, dcos(a0) * radius, dsin(a0) * radius}, p1{0, dcos(a1) * radius, dsin(a1) * radius};
        const P3 n{0, dcos(am), dsin(am)};
        quad(pr, node, centre - half + p0, centre - half + p1, centre + half + p1, centre + half + p0, n, rep);
        right.insert(right.begin(), centre + half + p0);
        left.push_back(centre - half + p0);
    }
    // Fans take their coordinates from x and z; the caps of a lying cylinder are small enough
    // for that not to show.
    triangleFan(pr, node, right, {1, 0, 0}, rep);
    triangleFan(pr, node, left, {-1, 0, 0}, rep);
}

void ModelBuilder::ring(int node, int material, P3 centre, double inner, double outer, double thickness, int segments) {
    const double mid = (inner + outer) / 2, width = outer - inner;
    for (int i = 0; i < segments; ++i) {
        const double a = 360.0 * i / segments;
        // The chord between neighbouring box centres, plus half the ring's width so that the boxes
        // overlap and cover the wedges on the outer side. With inner 1, outer 2 and 12 segments it
        // is 2 * 1.5 * 0.2588 + 0.5, about 1.28.
        const double chord = 2 * mid * dsin(kPi / segments) + width * 0.5;
        const P3 at = centre + rotY({mid, 0, 0}, a);
        turnedBox(node, material, at, {width, thickness, chord}, a, 0);
    }
}

std::size_t ModelBuilder::triangles() const {
    std::size_t n = 0;
    for (const Primitive& p : primitives_) n += p.indices.size() / 3;
    return n;
}

std::vector<std::uint8_t> ModelBuilder::glb() const {
    using nlohmann::json;
    std::string bin;
    json views = json::array(), accessors = json::array(), meshes = json::array(), nodes = json::array();
    // Each view starts on a multiple of four: three triangles of 16-bit indices take 18 bytes, so
    // two zero bytes go in before the next view.
    auto align = [&] {
        while (bin.size() % 4) bin.push_back('\0');
    };
    auto view = [&](const void* data, size_t bytes, int target) {
        align();
        // The offset must be read after align() and before append(), or it would not name this
        // view's first byte.
        views.push_back({{"buffer", 0}, {"byteOffset", bin.size()}, {"byteLength", bytes}, {"target", target}});
        bin.append(static_cast<const char*>(data), bytes);
        return int(views.size()) - 1;
    };
    std::vector<json> nodeMeshes(nodes_.size(), json::array());
    for (const Primitive& p : primitives_) {
        std::vector<float> pos, nrm, uv;
        // glTF requires min and max on positions, so they are taken from the mirrored floats
        // actually stored. They are in node space, unlike lo_ and hi_.
        float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
        // glTF is right-handed (its x runs the other way): every x is mirrored on the way out,
        // which also turns the engine's clockwise faces into glTF's counter-clockwise ones.
        for (const Vertex& v : p.vertices) {
            for (int k = 0; k < 3; ++k) {
                const float sign = k == 0 ? -1.0f : 1.0f;
                pos.push_back(sign * v.p[k]);
                nrm.push_back(sign * v.n[k]);
                lo[k] = std::min(lo[k], sign * v.p[k]);
                hi[k] = std::max(hi[k], sign * v.p[k]);
            }
            uv.push_back(v.uv[0]);
            uv.push_back(v.uv[1]);
        }
        const size_t count = p.vertices.size();
        // Four accessors follow in a fixed order, and the mesh entry below finds them as base to
        // base + 3. The second primitive therefore starts at 4.
        const int base = int(accessors.size());
        accessors.push_back({{"bufferView", view(pos.data(), pos.size() * 4, 34962)}, {"componentType", 5126},
                             {"count", count}, {"type", "VEC3"}, {"min", {lo[0], lo[1], lo[2]}}, {"max", {hi[0], hi[1], hi[2]}}});
        accessors.push_back({{"bufferView", view(nrm.data(), nrm.size() * 4, 34962)}, {"componentType", 5126},
                             {"count", count}, {"type", "VEC3"}});
        accessors.push_back({{"bufferView", view(uv.data(), uv.size() * 4, 34962)}, {"componentType", 5126},
                             {"count", count}, {"type", "VEC2"}});
        accessors.push_back({{"bufferView", view(p.indices.data(), p.indices.size() * 2, 34963)}, {"componentType", 5123},
                             {"count", p.indices.size()}, {"type", "SCALAR"}});
        nodeMeshes[size_t(p.node)].push_back({{"attributes", {{"POSITION", base}, {"NORMAL", base + 1}, {"TEXCOORD_0", base + 2}}},
                                              {"indices", base + 3},
                                              {"material", p.material},
                                              {"mode", 4}});
    }
    json roots = json::array();
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        json o = {{"name", n.name}};
        if (n.offset.x != 0 || n.offset.y != 0 || n.offset.z != 0) o["translation"] = {-n.offset.x, n.offset.y, n.offset.z};
        if (n.yaw != 0) {
            // A quaternion holds half the angle, hence 360 and not 180. A yaw of 90 gives pi / 4
            // and is written as about (0, -0.707, 0, 0.707), w last.
            const double half = n.yaw * kPi / 360.0;
            o["rotation"] = {0.0, -dsin(half), 0.0, dcos(half)};  // mirrored: the turn runs the other way
        }
        // A node used only for grouping gets no mesh, since a glTF mesh needs at least one
        // primitive.
        if (!nodeMeshes[i].empty()) {
            o["mesh"] = meshes.size();
            meshes.push_back({{"name", n.name}, {"primitives", nodeMeshes[i]}});
        }
        json children = json::array();
        // Nodes know only their parent, so children are found by scanning. c is already the glTF
        // index because nodes are written in nodes_ order.
        for (size_t c = 0; c < nodes_.size(); ++c)
            if (nodes_[c].parent == int(i)) children.push_back(c);
        if (!children.empty()) o["children"] = children;
        nodes.push_back(o);
        if (n.parent < 0) roots.push_back(i);
    }
    json materials = json::array(), images = json::array(), textures = json::array();
    for (const ModelMaterialSettings& m : materials_) {
        json pbr = {{"baseColorFactor", {m.r, m.g, m.b, 1.0}}, {"metallicFactor", m.metallic}, {"roughnessFactor", m.metallic > 0 ? 0.3 : 0.9}};
        if (!m.texture.empty()) {
            // Materials naming the same picture share one image and one texture. The two lists
            // grow together, so one index serves both.
            int index = -1;
            for (size_t i = 0; i < images.size(); ++i)
                if (images[i]["uri"] == m.texture) index = int(i);
            if (index < 0) {
                images.push_back({{"uri", m.texture}});
                textures.push_back({{"source", images.size() - 1}});
                index = int(images.size()) - 1;
            }
            pbr["baseColorTexture"] = {{"index", index}};
        }
        json o = {{"name", m.name}, {"pbrMetallicRoughness", pbr}};
        if (m.er > 0 || m.eg > 0 || m.eb > 0) o["emissiveFactor"] = {m.er, m.eg, m.eb};
        materials.push_back(o);
    }
    // The binary chunk's length must be a multiple of four too, and the padding has to be in place
    // before bin.size() enters the document.
    align();
    json doc = {{"asset", {{"version", "2.0"}, {"generator", "grimby gen_content"}}},
                {"scene", 0},
                {"scenes", {{{"nodes", roots}}}},
                {"nodes", nodes},
                {"meshes", meshes},
                {"materials", materials},
                {"accessors", accessors},
                {"bufferViews", views},
                {"buffers", {{{"byteLength", bin.size()}}}}};
    if (!images.empty()) {
        doc["images"] = images;
        doc["textures"] = textures;
    }
    // Padding comes before the length is written, and uses spaces because JSON allows them after
    // the document.
    std::string text = doc.dump();
    while (text.size() % 4) text.push_back(' ');
    std::vector<std::uint8_t> out;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
    };
    u32(0x46546C67);  // "glTF"
    u32(2);
    // Whole file: a 12-byte header plus 8 bytes ahead of each chunk. With 400 bytes of text and 96
    // of binary that makes 524.
    u32(std::uint32_t(12 + 8 + text.size() + 8 + bin.size()));
    u32(std::uint32_t(text.size()));
    u32(0x4E4F534A);  // "JSON"
    out.insert(out.end(), text.begin(), text.end());
    u32(std::uint32_t(bin.size()));
    u32(0x004E4942);  // "BIN"
    out.insert(out.end(), bin.begin(), bin.end());
    return out;
}

} // namespace tools
