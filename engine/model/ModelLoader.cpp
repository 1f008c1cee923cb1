/*
 * Turns the bytes of a binary glTF file into the engine's Model, and works out the paths of
 * pictures that stay outside it. loadModel checks the header, lets tinygltf parse the rest while
 * decodeEmbedded decodes the pictures inside, and then runs the Converter. Its steps have a fixed
 * order, materials, meshes, nodes, bounds, because later ones check indices against the lists that
 * earlier ones filled. Bad input met during conversion is thrown as Refused and becomes the error
 * text of the result, so a half-built model never gets out.
 */
#include "engine/model/ModelLoader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>  // tinygltf's writer needs it even without a file system
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/net/ImageDecoder.h"

// tinygltf's code, compiled here alone: no file system (a model never opens another file), no
// image library of its own (pictures go through the engine's decoder, under its limits), and
// external pictures kept as names for the caller.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_FS
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

namespace engine {

namespace {

// Does not derive from std::exception, so a handler for that type would let it pass; loadModel
// catches it by its own name around the conversion.
struct Refused {
    std::string why;
};

// The noreturn mark matters to callers that go on as if the check held, such as the default case
// of a switch.
[[noreturn]] void refuse(std::string why) { throw Refused{std::move(why)}; }

// Reaches decodeEmbedded through tinygltf's untyped user pointer, so it must outlive the parse and
// have its limits set before it starts. The count runs over the whole file.
struct ImageContext {
    const ModelLimits* limits = nullptr;
    std::size_t decoded = 0;
};

// Embedded pictures (a buffer view or a data URI) are decoded by the engine's own decoder, whose
// limits are checked against the header before any pixel is allocated.
bool decodeEmbedded(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
                    const unsigned char* bytes, int size, void* user) {
    auto& ctx = *static_cast<ImageContext*>(user);
    auto fail = [&](const std::string& why) {
        if (err) *err += "picture " + std::to_string(index) + ": " + why;
        return false;
    };
    // Counted before anything else is checked, so a picture that fails to decode uses up a place
    // too. With a limit of 2, the third picture is refused.
    if (++ctx.decoded > ctx.limits->maxTextures)
        return fail("more than " + std::to_string(ctx.limits->maxTextures) + " embedded pictures");
    if (!bytes || size <= 0) return fail("no bytes");
    ImageLimits il;
    il.maxWidth = il.maxHeight = ctx.limits->maxTextureSide;
    // Widened before the multiplication: a side of 65536 gives 2^32 pixels, more than a 32-bit int
    // holds.
    il.maxPixels = std::int64_t(ctx.limits->maxTextureSide) * ctx.limits->maxTextureSide;
    il.maxBytes = ctx.limits->maxFileBytes;
    ImageResult r = decodeImage(std::string_view(reinterpret_cast<const char*>(bytes), size_t(size)), il);
    if (!r.ok()) return fail(r.reason);
    image->width = r.image.width;
    image->height = r.image.height;
    // These describe the decoder's output, four 8-bit channels a pixel, and not the form the
    // picture had in the file.
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    // Having bytes here is what later marks the picture as embedded when Converter::materials()
    // picks between pixels and a name.
    image->image = std::move(r.image.rgba);
    return true;
}

// An empty list passes, so callers test the number of elements as well.
bool finite(const std::vector<double>& v) {
    for (double d : v)
        if (!std::isfinite(d)) return false;
    return true;
}

// Reading an accessor: its whole extent is checked against its view and buffer first.
class Accessors {
public:
    // Keeps a reference, so the parsed model must outlive this object.
    explicit Accessors(const tinygltf::Model& m) : m_(m) {}

    // Elements of `components` floats each (normalised integers are not taken: positions,
    // normals and coordinates come as floats from every exporter worth using).
    std::vector<float> floats(int index, int type, const char* what) const {
        const tinygltf::Accessor& a = accessor(index, what);
        if (a.type != type) refuse(std::string(what) + ": accessor " + std::to_string(index) + " has the wrong element type");
        if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT)
            refuse(std::string(what) + ": accessor " + std::to_string(index) + " is not of floats");
        const size_t n = size_t(tinygltf::GetNumComponentsInType(uint32_t(type)));
        const unsigned char* base = nullptr;
        size_t stride = 0;
        // Comes before the allocation below on purpose: a count that passes is backed by bytes
        // really present in the buffer, so a false huge count is refused instead of being
        // allocated.
        locate(a, index, n * 4, what, base, stride);
        // The result is tightly packed whatever the stride in the file: component k of element i
        // is at i * n + k.
        std::vector<float> out(a.count * n);
        for (size_t i = 0; i < a.count; ++i) {
            // Copied rather than read through a float pointer, since the offset and stride need
            // not be aligned for one.
            std::memcpy(&out[i * n], base + i * stride, n * 4);
            for (size_t k = 0; k < n; ++k)
                if (!std::isfinite(out[i * n + k]))
                    refuse(std::string(what) + ": accessor " + std::to_string(index) + " holds a value that is not a number");
        }
        return out;
    }

    // Widens 1, 2 or 4 byte indices to 32 bits and checks each against the vertex count, so later
    // code such as smoothNormals can use them as subscripts without a test of its own. With 4
    // vertices, 3 passes and 4 is refused.
    std::vector<std::uint32_t> indices(int index, std::size_t vertexCount) const {
        const tinygltf::Accessor& a = accessor(index, "indices");
        if (a.type != TINYGLTF_TYPE_SCALAR) refuse("indices: accessor " + std::to_string(index) + " is not of scalars");
        size_t size = 0;
        switch (a.componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: size = 1; break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: size = 2; break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: size = 4; break;
            default: refuse("indices: accessor " + std::to_string(index) + " is not of unsigned integers");
        }
        const unsigned char* base = nullptr;
        size_t stride = 0;
        locate(a, index, size, "indices", base, stride);
        std::vector<std::uint32_t> out(a.count);
        for (size_t i = 0; i < a.count; ++i) {
            const unsigned char* p = base + i * stride;
            std::uint32_t v = 0;
            if (size == 1) v = p[0];
            else if (size == 2) { std::uint16_t s; std::memcpy(&s, p, 2); v = s; }
            else std::memcpy(&v, p, 4);
            if (v >= vertexCount)
                refuse("indices: accessor " + std::to_string(index) + " names vertex " + std::to_string(v) + " of " +
                       std::to_string(vertexCount));
            out[i] = v;
        }
        return out;
    }

    // Public because meshes() looks at an accessor's count, to hold it against the model's limits,
    // before any of its data is read.
    const tinygltf::Accessor& accessor(int index, const char* what) const {
        if (index < 0 || size_t(index) >= m_.accessors.size())
            refuse(std::string(what) + ": no accessor " + std::to_string(index));
        return m_.accessors[size_t(index)];
    }

private:
    // Sets `base` to the first element and `stride` to the distance between elements, after
    // proving that the last element ends inside its view and the view inside its buffer.
    void locate(const tinygltf::Accessor& a, int index, size_t elementBytes, const char* what, const unsigned char*& base,
                size_t& stride) const {
        const std::string who = std::string(what) + ": accessor " + std::to_string(index);
        if (a.sparse.isSparse) refuse(who + " is sparse, which is not read");
        if (a.bufferView < 0 || size_t(a.bufferView) >= m_.bufferViews.size()) refuse(who + " has no buffer view");
        const tinygltf::BufferView& v = m_.bufferViews[size_t(a.bufferView)];
        if (v.buffer < 0 || size_t(v.buffer) >= m_.buffers.size()) refuse(who + ": its view has no buffer");
        const std::vector<unsigned char>& data = m_.buffers[size_t(v.buffer)].data;
        // The offset is tested first and then subtracted, because the sum of offset and length
        // could wrap around and seem to fit.
        if (v.byteOffset > data.size() || v.byteLength > data.size() - v.byteOffset)
            refuse(who + ": its view runs past the end of its buffer");
        // A stride of zero means that the elements follow one another without gaps.
        stride = v.byteStride ? v.byteStride : elementBytes;
        if (stride < elementBytes || stride > 252) refuse(who + ": stride of " + std::to_string(stride) + " bytes");
        // Must return before the extent is worked out, where count - 1 would wrap around.
        if (a.count == 0) {
            base = data.data();
            return;
        }
        // Keeps the product and sum on the next line within size_t.
        if (a.count > (std::numeric_limits<size_t>::max() - elementBytes) / stride) refuse(who + " is too long");
        // The last element needs no padding after it: 3 positions of 12 bytes at a stride of 32
        // take 2 * 32 + 12 = 76 bytes, not 96.
        const size_t extent = (a.count - 1) * stride + elementBytes;
        if (a.byteOffset > v.byteLength || extent > v.byteLength - a.byteOffset)
            refuse(who + " runs past the end of its view");
        base = data.data() + v.byteOffset + a.byteOffset;
    }

    const tinygltf::Model& m_;
};

// glTF is right-handed, the engine left-handed with the same up (+y) and front (+z): the file's
// x runs the other way. Mirroring x maps one onto the other, and also turns glTF's
// counter-clockwise front faces into the engine's clockwise ones, so indices stay as they are.
Vec3 mirrored(Vec3 v) { return Vec3(-v.x, v.y, v.z); }

// Builds a node's transform in the engine's mirrored space. A matrix, when given, wins over
// translation, rotation and scale, which are then not looked at; a node with none of them gets the
// identity.
Mat4 localOf(const tinygltf::Node& n, int index) {
    const std::string who = "node " + std::to_string(index);
    if (!n.matrix.empty()) {
        if (n.matrix.size() != 16 || !finite(n.matrix)) refuse(who + ": a matrix must be 16 numbers");
        Mat4 m(1);
        // The file's 16 numbers go column by column, as glm's do, so numbers 12 to 14 land in
        // m[3], the translation.
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) m[c][r] = float(n.matrix[size_t(c * 4 + r)]);
        // Mirroring on both sides lets transforms chain: between a parent and its child the two
        // inner flips cancel, leaving one flip at each end of the whole product. A translation of
        // x = 5 becomes -5, while a scale along x keeps its sign.
        const Mat4 flip = glm::scale(Mat4(1), Vec3(-1, 1, 1));
        return flip * m * flip;
    }
    // Each part is multiplied on the right, so a vertex is scaled first, then turned, then moved.
    Mat4 m(1);
    if (!n.translation.empty()) {
        if (n.translation.size() != 3 || !finite(n.translation)) refuse(who + ": a translation must be 3 numbers");
        m = glm::translate(m, Vec3(-float(n.translation[0]), float(n.translation[1]), float(n.translation[2])));
    }
    if (!n.rotation.empty()) {
        if (n.rotation.size() != 4 || !finite(n.rotation)) refuse(who + ": a rotation must be 4 numbers");
        // Mirrored: the axis's y and z change sign with the turn's sense.
        Quat q(float(n.rotation[3]), float(n.rotation[0]), -float(n.rotation[1]), -float(n.rotation[2]));
        float len = glm::length(q);
        // Written as a negation so that a NaN length is refused too. The division below needs a
        // length well above zero.
        if (!(len > 1e-6f)) refuse(who + ": a rotation of zero length");
        m = m * glm::mat4_cast(q / len);
    }
    if (!n.scale.empty()) {
        if (n.scale.size() != 3 || !finite(n.scale)) refuse(who + ": a scale must be 3 numbers");
        // Taken unmirrored, since a flip on both sides cancels out along the diagonal.
        m = glm::scale(m, Vec3(float(n.scale[0]), float(n.scale[1]), float(n.scale[2])));
    }
    return m;
}

// A missing list gives the whole fallback, but a list of the wrong length is refused. With n = 3
// the fourth component stays the fallback's, which the emissive colour then drops.
Vec4 colorOf(const std::vector<double>& v, size_t n, Vec4 fallback, const std::string& who) {
    if (v.empty()) return fallback;
    if (v.size() != n || !finite(v)) refuse(who + " must be " + std::to_string(n) + " numbers");
    Vec4 c = fallback;
    for (size_t i = 0; i < n; ++i) c[int(i)] = float(v[i]);
    return c;
}

struct Converter {
    const tinygltf::Model& in;
    const ModelLimits& limits;
    Model out;
    // Totals over all meshes so far, so the limits bind the model as a whole and not each
    // primitive.
    std::size_t vertices = 0, indexCount = 0;

    void materials() {
        for (size_t i = 0; i < in.materials.size(); ++i) {
            const tinygltf::Material& s = in.materials[i];
            const std::string who = "material " + std::to_string(i);
            ModelMaterial m;
            m.name = s.name;
            m.baseColor = colorOf(s.pbrMetallicRoughness.baseColorFactor, 4, Vec4(1), who + ": the base colour");
            m.emissive = Vec3(colorOf(s.emissiveFactor, 3, Vec4(0), who + ": the emissive colour"));
            const double metallic = s.pbrMetallicRoughness.metallicFactor;
            // Tested first because clamp would let NaN through.
            if (!std::isfinite(metallic)) refuse(who + ": the metallic factor is not a number");
            m.metallic = float(std::clamp(metallic, 0.0, 1.0));
            int t = s.pbrMetallicRoughness.baseColorTexture.index;
            if (t >= 0) {
                // Checking against the file's textures is enough for an index into the output: the
                // loop below adds one entry for each of them, in the same order, or refuses the
                // model.
                if (size_t(t) >= in.textures.size()) refuse(who + ": no texture " + std::to_string(t));
                m.texture = t;
            }
            m.doubleSided = s.doubleSided;
            if (s.alphaMode == "MASK") {
                if (!std::isfinite(s.alphaCutoff)) refuse(who + ": the alpha cutoff is not a number");
                // Zero means "not masked" in ModelMaterial, so a masked material whose cutoff is 0
                // is raised to 0.001 to stay masked. A cutoff of 0.5 is kept.
                m.alphaCutoff = float(std::max(s.alphaCutoff, 1e-3));
            }
            out.materials.push_back(m);
        }
        for (size_t i = 0; i < in.textures.size(); ++i) {
            const tinygltf::Texture& t = in.textures[i];
            if (t.source < 0 || size_t(t.source) >= in.images.size())
                refuse("texture " + std::to_string(i) + ": no picture " + std::to_string(t.source));
            const tinygltf::Image& img = in.images[size_t(t.source)];
            ModelTexture mt;
            // The pixels are copied and not moved, because several textures may name the same
            // picture.
            if (!img.image.empty()) {
                mt.image.width = img.width;
                mt.image.height = img.height;
                mt.image.rgba = img.image;
            } else if (!img.uri.empty()) {
                mt.uri = img.uri;
            } else {
                refuse("texture " + std::to_string(i) + ": its picture is neither inside the file nor named");
            }
            out.textures.push_back(std::move(mt));
        }
    }

    void meshes() {
        Accessors acc(in);
        for (size_t i = 0; i < in.meshes.size(); ++i) {
            const tinygltf::Mesh& s = in.meshes[i];
            ModelMesh mesh;
            mesh.name = s.name;
            for (size_t k = 0; k < s.primitives.size(); ++k) {
                const tinygltf::Primitive& p = s.primitives[k];
                const std::string who = "mesh " + std::to_string(i) + " primitive " + std::to_string(k);
                // Besides triangles, -1 is let through, tinygltf's value for a mode that was not
                // set.
                if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) refuse(who + ": only triangles are drawn");
                // Compares with the converted list, so materials() must have run.
                if (p.material >= 0 && size_t(p.material) >= out.materials.size())
                    refuse(who + ": no material " + std::to_string(p.material));
                auto pos = p.attributes.find("POSITION");
                if (pos == p.attributes.end()) refuse(who + ": no positions");
                const size_t count = acc.accessor(pos->second, "POSITION").count;
                // Subtracting cannot wrap, as the total never passes the limit. With a limit of
                // 1000 and 900 used, 100 more fit and 101 are refused. The test comes before the
                // positions are read.
                if (count > limits.maxVertices - vertices)
                    refuse(who + ": more than " + std::to_string(limits.maxVertices) + " vertices in the model");
                vertices += count;
                std::vector<float> positions = acc.floats(pos->second, TINYGLTF_TYPE_VEC3, "POSITION");
                std::vector<float> normals, uvs;
                if (auto it = p.attributes.find("NORMAL"); it != p.attributes.end()) {
                    normals = acc.floats(it->second, TINYGLTF_TYPE_VEC3, "NORMAL");
                    // Both hold three floats an element, so equal sizes mean equal counts; the
                    // loop that fills the vertices indexes them together.
                    if (normals.size() != positions.size()) refuse(who + ": normals and positions differ in number");
                }
                if (auto it = p.attributes.find("TEXCOORD_0"); it != p.attributes.end()) {
                    uvs = acc.floats(it->second, TINYGLTF_TYPE_VEC2, "TEXCOORD_0");
                    if (uvs.size() / 2 != count) refuse(who + ": coordinates and positions differ in number");
                }
                ModelPrimitive prim;
                prim.material = p.material;
                if (p.indices >= 0) {
                    const size_t n = acc.accessor(p.indices, "indices").count;
                    if (n > limits.maxIndices - indexCount)
                        refuse(who + ": more than " + std::to_string(limits.maxIndices) + " indices in the model");
                    prim.indices = acc.indices(p.indices, count);
                } else {
                    // Without indices the vertices form triangles in the order they stand, so the
                    // list 0, 1, 2, ... is made up for them and counts against the same limit.
                    if (count > limits.maxIndices - indexCount)
                        refuse(who + ": more than " + std::to_string(limits.maxIndices) + " indices in the model");
                    prim.indices.resize(count);
                    for (size_t v = 0; v < count; ++v) prim.indices[v] = std::uint32_t(v);
                }
                indexCount += prim.indices.size();
                // Applies to made-up lists as well: 7 vertices without indices are refused.
                if (prim.indices.size() % 3) refuse(who + ": its indices are not whole triangles");
                prim.vertices.resize(count);
                for (size_t v = 0; v < count; ++v) {
                    ModelVertex& mv = prim.vertices[v];
                    mv.position = Vec3(positions[v * 3], positions[v * 3 + 1], positions[v * 3 + 2]);
                    if (!uvs.empty()) mv.uv = Vec2(uvs[v * 2], uvs[v * 2 + 1]);
                    if (!normals.empty()) mv.normal = Vec3(normals[v * 3], normals[v * 3 + 1], normals[v * 3 + 2]);
                }
                // Must come before the mirroring below. With x already flipped, the same indices
                // would give a cross product pointing the other way: the triangle (0,0,0),
                // (1,0,0), (0,1,0) faces +z, but with (-1,0,0) it would face -z.
                if (normals.empty()) smoothNormals(prim);
                for (ModelVertex& mv : prim.vertices) {
                    float len = glm::length(mv.normal);
                    // A normal of nearly no length, as from triangles without area or a vertex in
                    // no triangle, becomes straight up instead of being divided by zero.
                    mv.normal = mirrored(len > 1e-12f ? mv.normal / len : Vec3(0, 1, 0));
                    mv.position = mirrored(mv.position);
                }
                mesh.primitives.push_back(std::move(prim));
            }
            out.meshes.push_back(std::move(mesh));
        }
    }

    // A file without normals gets each vertex the area-weighted mean of its triangles' faces,
    // made in the file's own space before the mirroring.
    static void smoothNormals(ModelPrimitive& prim) {
        for (size_t t = 0; t + 2 < prim.indices.size(); t += 3) {
            ModelVertex& a = prim.vertices[prim.indices[t]];
            ModelVertex& b = prim.vertices[prim.indices[t + 1]];
            ModelVertex& c = prim.vertices[prim.indices[t + 2]];
            // Its length is twice the triangle's area, so adding it unnormalised does the
            // weighting. The sums are only added to, so the normals have to be zero on entry.
            Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
            a.normal += n, b.normal += n, c.normal += n;
        }
    }

    // The scene's node tree, parents first. A node under two parents, or under itself, makes
    // no tree and is refused, as is a tree deeper than the limit.
    void nodes() {
        if (in.nodes.size() > limits.maxNodes) refuse("more than " + std::to_string(limits.maxNodes) + " nodes");
        std::vector<int> parent(in.nodes.size(), -1);
        for (size_t i = 0; i < in.nodes.size(); ++i)
            for (int c : in.nodes[i].children) {
                if (c < 0 || size_t(c) >= in.nodes.size())
                    refuse("node " + std::to_string(i) + ": no child node " + std::to_string(c));
                // A child listed twice by the same node is caught here too, because the first
                // mention has already set its parent.
                if (parent[size_t(c)] != -1 || size_t(c) == i)
                    refuse("node " + std::to_string(c) + " has more than one parent");
                parent[size_t(c)] = int(i);
            }
        std::vector<int> roots;
        // The file's default scene, else its first one. With no scenes at all, every node without
        // a parent becomes a root.
        int sceneIndex = in.defaultScene >= 0 ? in.defaultScene : (in.scenes.empty() ? -1 : 0);
        if (sceneIndex >= 0) {
            if (size_t(sceneIndex) >= in.scenes.size()) refuse("no scene " + std::to_string(sceneIndex));
            for (int r : in.scenes[size_t(sceneIndex)].nodes) {
                if (r < 0 || size_t(r) >= in.nodes.size()) refuse("the scene names no node " + std::to_string(r));
                if (parent[size_t(r)] != -1) refuse("the scene's node " + std::to_string(r) + " has a parent");
                roots.push_back(r);
            }
        } else {
            for (size_t i = 0; i < in.nodes.size(); ++i)
                if (parent[i] == -1) roots.push_back(int(i));
        }
        // Every node has at most one parent by now, so what this can still catch is a root that
        // the scene lists twice.
        std::vector<char> seen(in.nodes.size(), 0);
        struct Item {
            int node, parentOut;
            size_t depth;
            Mat4 parentWorld;
        };
        // An explicit stack keeps the depth of the file's tree off the call stack.
        std::vector<Item> stack;
        // Pushed backwards so that the first root is popped first; children are pushed the same
        // way below, which gives a depth-first walk in file order. Depth starts at 1, so a limit
        // of 1 allows roots only.
        for (auto r = roots.rbegin(); r != roots.rend(); ++r) stack.push_back({*r, -1, 1, Mat4(1)});
        while (!stack.empty()) {
            Item it = stack.back();
            stack.pop_back();
            if (seen[size_t(it.node)]) refuse("node " + std::to_string(it.node) + " is reached twice");
            seen[size_t(it.node)] = 1;
            if (it.depth > limits.maxDepth) refuse("the node tree is deeper than " + std::to_string(limits.maxDepth));
            const tinygltf::Node& s = in.nodes[size_t(it.node)];
            ModelNode n;
            n.name = s.name;
            n.parent = it.parentOut;
            n.local = localOf(s, it.node);
            if (s.mesh >= 0) {
                // Compares with the converted meshes, so meshes() must have run.
                if (size_t(s.mesh) >= out.meshes.size()) refuse("node " + std::to_string(it.node) + ": no mesh " + std::to_string(s.mesh));
                n.mesh = s.mesh;
            }
            const Mat4 world = it.parentWorld * n.local;
            // Output indices follow the order of the walk and not the file: if the file's node 7
            // is the first root, it becomes node 0. A parent is added before its children are
            // popped, so its index is always the lower one. Nodes the walk does not reach are left
            // out.
            const int self = int(out.nodes.size());
            out.nodes.push_back(std::move(n));
            if (s.mesh >= 0) out.parts.push_back({s.mesh, self, world});
            for (auto c = s.children.rbegin(); c != s.children.rend(); ++c) stack.push_back({*c, self, it.depth + 1, world});
        }
    }

    // Transforms every vertex of every part, not just the corners of a mesh's own box, so the
    // result stays tight when a part is rotated.
    void bounds() {
        bool any = false;
        Vec3 lo(0), hi(0);
        for (const ModelPart& p : out.parts)
            for (const ModelPrimitive& prim : out.meshes[size_t(p.mesh)].primitives)
                for (const ModelVertex& v : prim.vertices) {
                    Vec3 w = Vec3(p.transform * Vec4(v.position, 1));
                    // The first vertex sets both corners. Starting from the zeros would pull the
                    // origin into the box: a model spanning 5 to 7 would report 0 to 7. With no
                    // vertices both corners stay zero.
                    lo = any ? glm::min(lo, w) : w;
                    hi = any ? glm::max(hi, w) : w;
                    any = true;
                }
        out.boundsMin = lo;
        out.boundsMax = hi;
    }
};

}  // namespace

ModelResult loadModel(std::string_view bytes, const std::string& name, const ModelLimits& limits) {
    ModelResult r;
    auto fail = [&](const std::string& why) {
        r.error = "model " + name + ": " + why;
        return r;
    };
    // The second test is for the parser, which takes the length as an unsigned int and would
    // otherwise get a truncated one.
    if (bytes.size() > limits.maxFileBytes || bytes.size() > size_t(UINT_MAX))
        return fail("the file has " + std::to_string(bytes.size()) + " bytes, more than " + std::to_string(limits.maxFileBytes));
    // The length test also covers the two header fields copied below, at offsets 4 and 8.
    if (bytes.size() < 20 || bytes.substr(0, 4) != "glTF") return fail("not a glTF binary file (.glb)");
    std::uint32_t version = 0, declared = 0;
    std::memcpy(&version, bytes.data() + 4, 4);
    std::memcpy(&declared, bytes.data() + 8, 4);
    if (version != 2) return fail("glTF version " + std::to_string(version) + ", only 2 is read");
    // Refuses a file that was cut short as well as one with bytes after its end.
    if (declared != bytes.size())
        return fail("the header says " + std::to_string(declared) + " bytes, the file has " + std::to_string(bytes.size()));

    tinygltf::TinyGLTF reader;
    ImageContext images;
    images.limits = &limits;
    // Has to be set before the parse, which calls it for embedded pictures.
    reader.SetImageLoader(&decodeEmbedded, &images);
    tinygltf::Model in;
    std::string err, warn;
    bool ok = false;
    try {
        ok = reader.LoadBinaryFromMemory(&in, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                                         unsigned(bytes.size()), "", tinygltf::REQUIRE_VERSION);
    } catch (const std::exception& e) {
        return fail(std::string("unreadable: ") + e.what());
    }
    if (!ok) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        // The text gathered by the parser, including what decodeEmbedded added about a picture,
        // with trailing line ends removed.
        return fail(err.empty() ? "unreadable" : err);
    }
    try {
        // Holds references to `in` and `limits`, so it must not outlive this call.
        Converter c{in, limits, {}};
        c.materials();
        c.meshes();
        c.nodes();
        c.bounds();
        // Set only after all four steps have succeeded, so a failed result carries an error and no
        // model.
        r.model = std::make_shared<Model>(std::move(c.out));
    } catch (const Refused& e) {
        return fail(e.why);
    } catch (const std::bad_alloc&) {
        return fail("out of memory");
    }
    return r;
}

// Joins a picture's relative path to the model's folder, or returns an empty string when it is
// refused. "models/lamp/lamp.glb" with "../tex/a.png" gives "models/tex/a.png", while
// "../../../a.png" climbs above the top and gives nothing. The colon test turns away schemes and
// drive letters.
std::string resolveModelUri(const std::string& modelPath, const std::string& uri) {
    if (uri.empty() || uri[0] == '/' || uri.find(':') != std::string::npos || uri.find('\\') != std::string::npos) return {};
    std::vector<std::string> parts;
    // Adds a path's pieces to `parts`, resolving dots on the way, and returns false when ".." has
    // nothing left to remove.
    auto push = [&](std::string_view path, bool dropLast) {
        size_t start = 0;
        std::vector<std::string_view> pieces;
        // Running up to and including the size yields a last, empty piece after a trailing slash,
        // so "models/" splits into "models" and "" and dropping the last piece keeps the folder.
        while (start <= path.size()) {
            size_t end = path.find('/', start);
            if (end == std::string_view::npos) end = path.size();
            pieces.push_back(path.substr(start, end - start));
            start = end + 1;
        }
        // The model's file name goes before any ".." is applied, so the first ".." of the
        // picture's path removes a folder.
        if (dropLast && !pieces.empty()) pieces.pop_back();
        for (std::string_view p : pieces) {
            if (p.empty() || p == ".") continue;
            if (p == "..") {
                if (parts.empty()) return false;
                parts.pop_back();
            } else {
                parts.emplace_back(p);
            }
        }
        return true;
    };
    // The order matters, as the second call builds on the folders left by the first. An empty
    // list, as from "models/a.glb" with "..", names no file and is refused.
    if (!push(modelPath, true) || !push(uri, false) || parts.empty()) return {};
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
    return out;
}

}  // namespace engine
