// Static geometry merged into batches, models from files, culling and flickering lamps: the
// merged scene must look like the one drawn object by object, with far fewer draws.
#include "RenderFixture.h"

#include <cmath>

#include "engine/render/Frustum.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/StaticGeometry.h"

using namespace engine;

namespace {

// A room of textured boxes (tiled by world size), a tinted box and two models of the content,
// under a spot light at the camera, all within one 10 m cell; every renderer static or none.
std::string room(bool isStatic) {
    const std::string st = isStatic ? "true" : "false";
    auto box = [&](const char* name, const char* pos, const char* scale, const char* material) {
        return std::string(R"(,{"name": ")") + name + R"(", "transform": {"position": [)" + pos + R"(], "scale": [)" + scale +
               R"(]}, "components": [{"type": "MeshRenderer", "mesh": "box", "isStatic": )" + st + R"(, "material": )" +
               material + "}]}";
    };
    auto model = [&](const char* name, const char* pos, const char* yaw, const char* file) {
        return std::string(R"(,{"name": ")") + name + R"(", "transform": {"position": [)" + pos + R"(], "rotation": [0, )" + yaw +
               R"(, 0]}, "components": [{"type": "ModelRenderer", "isStatic": )" + st + R"(, "model": ")" + file + R"("}]})";
    };
    std::string s = R"([
      {"name": "Look", "components": [{"type": "RenderSettings", "ambientColor": [0.05, 0.05, 0.05],
        "fogColor": [0, 0, 0], "fogStart": 6, "fogEnd": 20}]},
      {"name": "Camera", "transform": {"position": [5, 1.6, 1], "rotation": [20, 0, 0]},
       "components": [{"type": "Camera", "fieldOfView": 70}],
       "children": [{"name": "Flashlight", "components": [{"type": "Light", "kind": "spot", "intensity": 3,
                     "range": 15, "spotAngle": 70, "innerSpotAngle": 50}]}]})";
    s += box("Floor", "5, -0.05, 6", "8, 0.1, 12", R"({"texture": "textures/floor.png", "tileSize": 1})");
    s += box("Back", "5, 1.5, 8", "8, 3, 0.2", R"({"texture": "textures/wall.png", "tileSize": 1.5, "color": [0.8, 0.9, 0.7, 1]})");
    s += box("Side", "2.5, 1.5, 5", "0.2, 3, 6", R"({"texture": "textures/wall_tile.png", "tileSize": 0.8})");
    s += box("Red", "6.5, 0.5, 5", "0.8, 1, 0.8", R"({"color": [0.9, 0.2, 0.1, 1]})");
    s += model("Table", "5, 0, 5", "30", "models/table.glb");
    s += model("Crate", "3.8, 0, 6.5", "0", "models/crate.glb");
    // A row of books on a shelf's worth of boxes: many renderers of one surface.
    for (int i = 0; i < 10; ++i) {
        const std::string name = "Book" + std::to_string(i), pos = std::to_string(3.0 + 0.4 * i) + ", 1.2, 7.7";
        s += box(name.c_str(), pos.c_str(), "0.3, 0.4, 0.2", R"({"texture": "textures/fabric.png", "color": [0.5, 0.2, 0.1, 1]})");
    }
    return s + "]";
}

struct Drawn {
    Frame frame;
    gl::RenderStats stats;
};

Drawn drawWithStats(RenderWorld& w, bool es) {
    GlContext& ctx = GlContext::get(es);
    ctx.window().makeCurrent();
    Drawn d;
    d.frame.w = ctx.window().width();
    d.frame.h = ctx.window().height();
    gl::Renderer r(*w.e);
    std::string why;
    EXPECT_TRUE(r.init(&platform::Window::procAddress, ctx.window().isEs(), &why)) << why;
    w.e->runFrame(1.0 / 60);
    r.drawFrame(d.frame.w, d.frame.h);
    d.stats = r.stats();
    d.frame.px = r.readPixels(d.frame.w, d.frame.h);
    return d;
}

double meanDifference(const Frame& a, const Frame& b) {
    double sum = 0;
    for (size_t i = 0; i < a.px.size(); ++i) sum += std::abs(int(a.px[i]) - int(b.px[i]));
    return sum / double(a.px.size());
}

}  // namespace

class StaticDrawing : public ::testing::TestWithParam<bool> {};

TEST_P(StaticDrawing, MergedSceneLooksLikeTheOneDrawnObjectByObjectInFewerDraws) {
    GlContext& ctx = GlContext::get(GetParam());
    REQUIRE_GL(ctx);
    RenderWorld one, merged;
    one.load(room(false));
    merged.load(room(true));
    Drawn a = drawWithStats(one, GetParam()), b = drawWithStats(merged, GetParam());
    EXPECT_GT(a.frame.brightness(0.3, 0.4, 0.7, 0.9), 25) << "the room is lit";
    // Texture coordinates, normals, tints and lights all survive the merging: beyond a few
    // rounding differences of the rasteriser the two frames are the same.
    EXPECT_LT(meanDifference(a.frame, b.frame), 1.5);
    // The merged faces are culled one batch at a time, so a face out of view may be left out
    // where a whole box drawn by itself keeps all of its faces.
    EXPECT_LE(b.stats.triangles, a.stats.triangles);
    EXPECT_GT(b.stats.triangles, a.stats.triangles * 9 / 10);
    EXPECT_GE(a.stats.drawCalls, 18);
    EXPECT_LE(b.stats.drawCalls, 9) << "merged by surface";
}

TEST_P(StaticDrawing, WhatIsBehindTheCameraIsNotDrawn) {
    GlContext& ctx = GlContext::get(GetParam());
    REQUIRE_GL(ctx);
    for (bool isStatic : {false, true}) {
        RenderWorld w;
        w.load(room(isStatic));
        Drawn ahead = drawWithStats(w, GetParam());
        w.e->find("Camera")->transform().setRotation(eulerToQuat(Vec3(0, 180, 0)));
        Drawn behind = drawWithStats(w, GetParam());
        EXPECT_GT(ahead.stats.triangles, 200) << isStatic;
        // Only the floor, which runs under the camera, is still in view.
        EXPECT_LE(behind.stats.triangles, 12) << isStatic;
    }
}

INSTANTIATE_TEST_SUITE_P(Contexts, StaticDrawing, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Gles3" : "Core33"; });

// Grouping without a context: by surface and by 10 m cell; what is not static, not active or
// not loadable stays out; the signature follows the set.
TEST(StaticGeometry, GroupsBySurfaceAndCellAndFollowsTheSet) {
    RenderWorld w;
    w.load(R"([
      {"name": "A", "transform": {"position": [1, 0, 1]}, "components": [{"type": "MeshRenderer", "isStatic": true,
        "material": {"texture": "textures/wall.png"}}]},
      {"name": "B", "transform": {"position": [3, 0, 2], "scale": [2, 1, 1]}, "components": [{"type": "MeshRenderer",
        "isStatic": true, "material": {"texture": "textures/wall.png", "color": [1, 0, 0, 1]}}]},
      {"name": "C", "transform": {"position": [15, 0, 1]}, "components": [{"type": "MeshRenderer", "isStatic": true,
        "material": {"texture": "textures/wall.png"}}]},
      {"name": "Moving", "components": [{"type": "MeshRenderer", "material": {"texture": "textures/wall.png"}}]},
      {"name": "Off", "active": false, "components": [{"type": "MeshRenderer", "isStatic": true}]},
      {"name": "Missing", "components": [{"type": "ModelRenderer", "isStatic": true, "model": "models/none.glb"}]},
      {"name": "Key", "transform": {"position": [2, 0, 2]}, "components": [{"type": "ModelRenderer", "isStatic": true,
        "model": "models/key.glb"}]}
    ])");
    ModelLibrary models(*w.e);
    StaticGeometry g = buildStaticGeometry(*w.e, models);
    EXPECT_EQ(g.members, 4) << "A, B, C and the key; the missing model is logged and left out";
    int wallBatches = 0, wallTriangles = 0;
    for (const StaticBatch& b : g.batches)
        if (b.texture == "textures/wall.png") {
            ++wallBatches;
            wallTriangles += int(b.indexCount / 3);
            if (b.members == 2) {
                EXPECT_FLOAT_EQ(b.boundsMin.x, 0.5f);
                EXPECT_FLOAT_EQ(b.boundsMax.x, 4.0f) << "B is 2 m wide about x = 3";
            }
        }
    EXPECT_EQ(wallBatches, 2) << "one for the cell of A and B, one for C's";
    EXPECT_EQ(wallTriangles, 3 * 12);
    // The tint rides on the vertices, so A and B share a draw.
    bool red = false;
    for (const StaticVertex& v : g.vertices) red = red || (v.color[0] == 255 && v.color[1] == 0);
    EXPECT_TRUE(red);
    // The key's brass glints; it is merged like everything else.
    bool glinting = false;
    for (const StaticBatch& b : g.batches) glinting = glinting || (b.glint > 0 && b.members == 1);
    EXPECT_TRUE(glinting);

    // Once uploaded the merged vertices go, memory and all (assigning {} keeps a vector's
    // memory); what a frame draws with stays.
    const size_t batches = g.batches.size(), pieces = g.pieces.size();
    releaseGeometry(g);
    EXPECT_EQ(g.vertices.capacity(), 0u);
    EXPECT_EQ(g.indices.capacity(), 0u);
    EXPECT_EQ(g.batches.size(), batches);
    EXPECT_EQ(g.pieces.size(), pieces);

    const std::uint64_t before = staticSignature(*w.e);
    EXPECT_EQ(staticSignature(*w.e), before);
    w.e->find("C")->setActive(false);
    EXPECT_NE(staticSignature(*w.e), before);
}

TEST(Frustum, KeepsWhatIsAheadAndDropsWhatIsBehindOrBeyond) {
    const Mat4 proj = glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 50.0f);
    const Frustum f(proj);  // a camera at the origin looking along +z
    const struct { Vec3 lo, hi; bool shown; } cases[] = {
        {{-1, -1, 4}, {1, 1, 6}, true},       // ahead
        {{-1, -1, -6}, {1, 1, -4}, false},    // behind
        {{-1, -1, 60}, {1, 1, 70}, false},    // beyond the far plane
        {{30, -1, 4}, {32, 1, 6}, false},     // far off to the side
        {{-100, -1, -5}, {100, 1, 5}, true},  // a long wall across the view
    };
    for (const auto& c : cases) EXPECT_EQ(f.mayShow(c.lo, c.hi), c.shown) << c.lo.x << " " << c.lo.z;
}

TEST(LightFlicker, WaversWithinItsDepthTheSameWayEveryRun) {
    LightFlicker a, b;
    a.depth = b.depth = 0.6f;
    float lo = 1, hi = 0;
    for (int i = 0; i < 2000; ++i) {
        const double t = i * 0.01;
        const float f = a.factorAt(t);
        EXPECT_EQ(f, b.factorAt(t));
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    EXPECT_GE(lo, 0.4f - 1e-6f);
    EXPECT_LE(hi, 1.0f + 1e-6f);
    EXPECT_LT(lo, 0.5f) << "it drops out now and then";
    EXPECT_GT(hi - lo, 0.4f);
    b.seed = 3;
    EXPECT_NE(a.factorAt(1.234), b.factorAt(1.234)) << "lamps with other seeds flicker apart";
}
