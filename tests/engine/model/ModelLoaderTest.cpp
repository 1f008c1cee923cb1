/*
 * Builds small glTF binaries in memory, loads them and checks the result, so no model files are
 * needed on disk. A two-node model serves twice: loaded as it is, it shows that the tree, the
 * materials and the change of handedness come out right, and spoiled in one way at a time, it
 * shows that bad input is refused with the fitting reason. A second model covers embedded pictures
 * and absent normals. The last test checks picture names alone, without loading anything.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/model/ModelLoader.h"
#include "tests/engine/model/GlbFixture.h"
#include "tests/engine/net/TestImages.h"

using engine::loadModel;
using engine::Vec3;
using modeltest::Glb;

namespace {

// Compares with a small tolerance, since rotations and the 8-digit quaternion in the test file
// leave rounding errors.
void near3(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

// A chair's shape: a root moved up 1 m with a child turned a quarter about y and moved 2 m
// along the root's x, which carries the triangle.
Glb twoNodeModel() {
    // The order of calls fixes the indices other code relies on: triangleMesh() appends positions,
    // texture coordinates, normals and indices as accessors 0 to 3, and the spoiling cases edit
    // accessor 0 as the positions.
    Glb g;
    g.doc["materials"] = {{{"name", "Wood"},
                           {"pbrMetallicRoughness", {{"baseColorFactor", {0.5, 0.25, 1, 1}}, {"baseColorTexture", {{"index", 0}}}}},
                           {"emissiveFactor", {0.1, 0.2, 0.3}}}};
    g.doc["images"] = {{{"uri", "../textures/wood.png"}}};
    g.doc["textures"] = {{{"source", 0}}};
    const int mesh = g.triangleMesh(0);
    // The rotation is a quaternion in x, y, z, w order: 0.7071 is both the sine and the cosine of
    // 45°, half of the 90° turn about y.
    g.doc["nodes"] = {{{"name", "Root"}, {"translation", {0, 1, 0}}, {"children", {1}}},
                      {{"name", "Seat"}, {"translation", {2, 0, 0}}, {"rotation", {0, 0.70710678, 0, 0.70710678}}, {"mesh", mesh}}};
    g.doc["scenes"] = {{{"nodes", {0}}}};
    g.doc["scene"] = 0;
    return g;
}

}  // namespace

TEST(ModelLoader, ReadsMeshesMaterialsAndTheNodeTree) {
    engine::ModelResult r = loadModel(twoNodeModel().bytes(), "chair");
    ASSERT_TRUE(r.ok()) << r.error;
    const engine::Model& m = *r.model;
    ASSERT_EQ(m.nodes.size(), 2u);
    EXPECT_EQ(m.nodes[0].name, "Root");
    EXPECT_EQ(m.nodes[1].parent, 0);
    // Two nodes but one part: only the seat carries a mesh.
    ASSERT_EQ(m.parts.size(), 1u);
    EXPECT_EQ(m.triangleCount(), 1u);

    const engine::ModelPrimitive& p = m.meshes[0].primitives[0];
    ASSERT_EQ(p.vertices.size(), 3u);
    // Stored as 16-bit values in the file, the indices come out as 32-bit ones in the same order.
    EXPECT_EQ(p.indices, (std::vector<std::uint32_t>{0, 1, 2}));
    // The file's (1, 0) is kept; a loader that flipped v would give (1, 1).
    EXPECT_EQ(p.vertices[1].uv, engine::Vec2(1, 0));
    // The file's vertex (1, 0, 0) of the seat: turned a quarter about y it points along -z,
    // then it is carried 2 m along x and 1 m up, to (2, 1, -1) in the file's right-handed
    // space; the engine's x runs the other way.
    const engine::Mat4& t = m.parts[0].transform;
    near3(Vec3(t * engine::Vec4(p.vertices[1].position, 1)), Vec3(-2, 1, -1));
    // The file's corners (0, 0, 0), (1, 0, 0) and (0, 1, 0) land at (2, 1, 0), (2, 1, -1) and (2,
    // 2, 0). With x negated, all have x = -2, while y spans 1 to 2 and z spans -1 to 0. The bounds
    // thus include the node transforms.
    near3(m.boundsMin, Vec3(-2, 1, -1));
    near3(m.boundsMax, Vec3(-2, 2, 0));

    ASSERT_EQ(m.materials.size(), 1u);
    EXPECT_EQ(m.materials[0].baseColor, engine::Vec4(0.5f, 0.25f, 1, 1));
    near3(m.materials[0].emissive, Vec3(0.1f, 0.2f, 0.3f));
    ASSERT_EQ(m.materials[0].texture, 0);
    // The loader leaves the name as the file wrote it; resolving it against the model's folder is
    // a separate step.
    EXPECT_EQ(m.textures[0].uri, "../textures/wood.png");
    EXPECT_EQ(engine::resolveModelUri("models/chair.glb", m.textures[0].uri), "textures/wood.png");
}

TEST(ModelLoader, DecodesEmbeddedPicturesAndMakesMissingNormals) {
    Glb g;
    const std::string png = nettest::makePng(4, 2);
    // Taken before accessor() appends its view, so the size is the index that view will get.
    const int view = int(g.doc["bufferViews"].size());
    g.accessor(png, 5121, "SCALAR", 1);  // only its view is used
    g.doc["images"] = {{{"bufferView", view}, {"mimeType", "image/png"}}};
    g.doc["textures"] = {{{"source", 0}}};
    g.doc["materials"] = {{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}, {"alphaMode", "MASK"}}};
    g.doc["nodes"] = {{{"mesh", g.triangleMesh(0, false)}}};
    engine::ModelResult r = loadModel(g.bytes(), "picture");
    ASSERT_TRUE(r.ok()) << r.error;
    const engine::ModelTexture& t = r.model->textures[0];
    EXPECT_TRUE(t.uri.empty());
    EXPECT_EQ(t.image.width, 4);
    EXPECT_EQ(t.image.height, 2);
    // Four bytes for each of the 4 × 2 pixels, 32 in all.
    EXPECT_EQ(t.image.rgba.size(), 4u * 2 * 4);
    EXPECT_NEAR(r.model->materials[0].alphaCutoff, 0.5f, 1e-6f);  // glTF's default cutoff
    // No scene: every parentless node is shown. The triangle winds counter-clockwise seen
    // from +z, so its made normal faces +z.
    ASSERT_EQ(r.model->parts.size(), 1u);
    const engine::ModelPrimitive& p = r.model->meshes[0].primitives[0];
    near3(p.vertices[0].normal, Vec3(0, 0, 1));
    // The engine draws faces whose corners run clockwise about their normal (left-handed):
    // the file's counter-clockwise triangle must come out that way round.
    const Vec3 a = p.vertices[p.indices[0]].position, b = p.vertices[p.indices[1]].position,
               c = p.vertices[p.indices[2]].position;
    // With x negated the corners are (0, 0, 0), (-1, 0, 0) and (0, 1, 0), whose cross product is
    // (0, 0, -1); its negation agrees with the normal and gives +1. Without the mirroring the
    // result would be -1.
    EXPECT_GT(glm::dot(-glm::cross(b - a, c - a), p.vertices[0].normal), 0);
}

// Each case spoils a good file one way; each must be refused with a reason that names it.
TEST(ModelLoader, RefusesBadFilesWithTheirReason) {
    using Spoil = std::function<std::string(Glb&)>;  // returns the bytes to load
    // Edits the document before bytes() writes it, so header and chunk lengths still fit and only
    // the edit is wrong. Cases about the container itself change the finished bytes instead. The
    // function is captured by value because the returned closure outlives this call.
    auto spoilDoc = [](std::function<void(Glb&)> f) -> Spoil {
        return [f](Glb& g) {
            f(g);
            return g.bytes();
        };
    };
    struct Case {
        const char* what;
        Spoil spoil;
        const char* reason;
        engine::ModelLimits limits = {};
    };
    // Each limit lies just below what its case needs: the triangle has 3 vertices, the seat is on
    // the second level of the tree, and the picture is 4 pixels wide.
    engine::ModelLimits few;
    few.maxVertices = 2;
    engine::ModelLimits shallow;
    shallow.maxDepth = 1;
    engine::ModelLimits smallPictures;
    smallPictures.maxTextureSide = 2;
    const std::vector<Case> cases = {
        {"not a glb", [](Glb&) { return std::string("{\"asset\":{\"version\":\"2.0\"}}....."); }, "not a glTF binary"},
        {"version 1", [](Glb& g) { std::string b = g.bytes(); b[4] = 1; return b; }, "version 1"},
        {"truncated", [](Glb& g) { std::string b = g.bytes(); return b.substr(0, b.size() - 4); }, "the header says"},
        {"broken JSON", [](Glb& g) {
             std::string b = g.bytes();
             // Byte 20 is the first of the JSON text, after the 12-byte file header and the 8-byte
             // chunk header. Replacing its brace keeps every length right, so only the parser can
             // object.
             b[20] = '[';
             return b;
         }, "model bad:"},
        {"accessor past its view", spoilDoc([](Glb& g) { g.doc["accessors"][0]["count"] = 1000; }), "runs past the end of its view"},
        {"view past its buffer", spoilDoc([](Glb& g) { g.doc["bufferViews"][0]["byteOffset"] = 4000; }), "past the end of its buffer"},
        {"index out of range", spoilDoc([](Glb& g) {
             // The new accessor is well formed; only the value 7 is wrong for a mesh of 3
             // vertices, so the index values themselves have to be checked.
             const int bad = g.indices({0, 1, 7});
             g.doc["meshes"][0]["primitives"][0]["indices"] = bad;
         }), "names vertex 7 of 3"},
        {"lines", spoilDoc([](Glb& g) { g.doc["meshes"][0]["primitives"][0]["mode"] = 1; }), "only triangles"},
        {"integer positions", spoilDoc([](Glb& g) { g.doc["accessors"][0]["componentType"] = 5125; }), "not of floats"},
        {"not a number", spoilDoc([](Glb& g) {
             const float nan = std::numeric_limits<float>::quiet_NaN();
             g.doc["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = g.floats({0, 0, 0, 1, nan, 0, 0, 1, 0}, "VEC3", 3);
         }), "not a number"},
        {"sparse", spoilDoc([](Glb& g) {
             // The accessor's ordinary view stays valid, so the sparse block is the only ground
             // for refusal.
             g.doc["accessors"][0]["sparse"] = {{"count", 1},
                                                {"indices", {{"bufferView", 0}, {"componentType", 5123}}},
                                                {"values", {{"bufferView", 0}}}};
         }), "sparse"},
        {"a cycle", spoilDoc([](Glb& g) { g.doc["nodes"][1]["children"] = {0}; }), "node 0 has a parent"},
        {"two parents", spoilDoc([](Glb& g) { g.doc["nodes"].push_back({{"children", {1}}}); }), "more than one parent"},
        {"no such child", spoilDoc([](Glb& g) { g.doc["nodes"][1]["children"] = {9}; }), "no child node 9"},
        {"no such mesh", spoilDoc([](Glb& g) { g.doc["nodes"][1]["mesh"] = 5; }), "no mesh 5"},
        {"no such material", spoilDoc([](Glb& g) { g.doc["meshes"][0]["primitives"][0]["material"] = 3; }), "no material 3"},
        {"outside buffer", spoilDoc([](Glb& g) { g.doc["buffers"] = {{{"byteLength", 8}, {"uri", "secret.bin"}}}; }), "model bad:"},
        {"too many vertices", spoilDoc([](Glb&) {}), "more than 2 vertices", few},
        {"too deep", spoilDoc([](Glb&) {}), "deeper than 1", shallow},
        {"picture too large", [](Glb& g) {
             const int view = int(g.doc["bufferViews"].size());
             g.accessor(nettest::makePng(4, 4), 5121, "SCALAR", 1);
             // Replaces the model's only image. Texture 0 already names source 0, so the material
             // now leads to this picture.
             g.doc["images"] = {{{"bufferView", view}, {"mimeType", "image/png"}}};
             return g.bytes();
         }, "picture 0", smallPictures},
    };
    for (const Case& c : cases) {
        // A new model for each case, so that one case's damage does not reach the next.
        Glb g = twoNodeModel();
        // The buffer list is written by bytes(): a case that sets its own keeps it.
        std::string b = c.spoil(g);
        engine::ModelResult r = loadModel(b, "bad", c.limits);
        EXPECT_FALSE(r.ok()) << c.what;
        // Finding the reason in the message matters as much as the refusal: a file turned down for
        // some other fault would otherwise pass. The expectations do not stop the loop, so one run
        // reports all failing cases.
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.what << ": " << r.error;
    }
}

TEST(ModelLoader, ResolvesPictureNamesInsideTheResourceRoot) {
    // Names are taken from the folder models/. One ".." reaches the root and is allowed, a second
    // would climb out and gives an empty string, as do absolute paths, names with a scheme and the
    // empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"wood.png", "models/wood.png"},
        {"./maps/wood.png", "models/maps/wood.png"},
        {"../textures/wood.png", "textures/wood.png"},
        {"../../etc/passwd", ""},
        {"/etc/passwd", ""},
        {"file:///etc/passwd", ""},
        {"data:image/png;base64,AAAA", ""},
        {"", ""},
    };
    for (auto [uri, want] : cases) EXPECT_EQ(engine::resolveModelUri("models/chair.glb", uri), want) << uri;
}
