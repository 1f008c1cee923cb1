/*
 * Turns scene text into render components and checks the values that arrive, without a window or
 * GL context. World registers the types, makes an engine from them and takes a scene through the
 * loader's two steps, staging and going live, before running one frame. The refusal test stops
 * after staging, where a bad scene throws and must leave the engine without objects. The console
 * test goes below the loader and uses a field's descriptor on a bare component.
 */
#include <gtest/gtest.h>

#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderTypes.h"

using namespace engine;

namespace {

struct World {
    // Declared before the engine, so it is destroyed after it.
    TypeRegistry types;
    std::unique_ptr<Engine> e;
    World() {
        registerCoreTypes(types);
        registerRenderTypes(types);
        e = std::make_unique<Engine>(types);
    }
    // An error in the text throws out of readText, before goLive is reached, so a bad fixture
    // fails its test at once.
    void load(const std::string& text) {
        SceneLoader loader(*e);
        StagedScene s = loader.readText(text, "fixture");
        loader.goLive(s);
        e->runFrame(1.0 / 60);
    }
};

}  // namespace

TEST(RenderComponents, SceneFilesSetEveryField) {
    World w;
    w.load(R"([
      {"name": "Wall", "components": [{"type": "MeshRenderer", "mesh": "box",
        "material": {"texture": "textures/wall.png", "color": [0.5, 0.6, 0.7, 1], "tiling": [3, 2],
                     "tileSize": 1.5, "emissive": true, "alphaCutoff": 0.25}}]},
      {"name": "Grimby", "components": [{"type": "MeshRenderer", "mesh": "billboard"}]},
      {"name": "Torch", "components": [{"type": "Light", "kind": "spot"}]},
      {"name": "Lamp", "components": [{"type": "Light", "kind": "point", "color": [1, 0.5, 0], "intensity": 2,
        "range": 6, "spotAngle": 50, "innerSpotAngle": 10}]},
      {"name": "Look", "components": [{"type": "RenderSettings", "ambientColor": [0.1, 0.1, 0.1],
        "fogColor": [0.2, 0, 0], "fogStart": 2, "fogEnd": 9, "fullBright": true, "clearColor": [0, 0, 1]}]},
      {"name": "fullbrightenabler", "active": false, "components": [{"type": "FullBright"}]},
      {"name": "Chase", "components": [{"type": "PostProcessVolume", "vignette": 0.9, "grain": 0.1, "tint": [1, 0, 0]}]}
    ])");
    auto* wall = w.e->findPath("Wall")->getComponent<MeshRenderer>();
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->mesh, MeshShape::Box);
    EXPECT_EQ(wall->material.texture, "textures/wall.png");
    // The channels all differ, so a swapped pair would fail. Exact comparison works here because
    // both sides are the float nearest to the same decimal.
    EXPECT_EQ(wall->material.color, Vec4(0.5f, 0.6f, 0.7f, 1));
    EXPECT_EQ(wall->material.tiling, Vec2(3, 2));
    EXPECT_FLOAT_EQ(wall->material.tileSize, 1.5f);
    EXPECT_TRUE(wall->material.emissive);
    EXPECT_FLOAT_EQ(wall->material.alphaCutoff, 0.25f);
    EXPECT_EQ(w.e->findPath("Grimby")->getComponent<MeshRenderer>()->mesh, MeshShape::Billboard);

    auto* lamp = w.e->findPath("Lamp")->getComponent<Light>();
    EXPECT_EQ(lamp->kind, LightType::Point);
    EXPECT_EQ(lamp->color, Vec3(1, 0.5f, 0));
    EXPECT_FLOAT_EQ(lamp->intensity, 2);
    EXPECT_FLOAT_EQ(lamp->range, 6);
    EXPECT_FLOAT_EQ(lamp->spotAngle, 50);
    EXPECT_FLOAT_EQ(lamp->innerSpotAngle, 10);

    // Found from the engine alone, without naming the object "Look" that carries it.
    RenderSettings* s = RenderSettings::current(*w.e);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->fogColor, Vec3(0.2f, 0, 0));
    EXPECT_FLOAT_EQ(s->fogStart, 2);
    EXPECT_FLOAT_EQ(s->fogEnd, 9);
    EXPECT_TRUE(s->fullBright);
    EXPECT_EQ(s->clearColor, Vec3(0, 0, 1));

    // The full-bright object is found while switched off, so the settings can turn it on.
    EXPECT_TRUE(w.e->findPath("fullbrightenabler")->getComponent<FullBright>());
    auto* chase = w.e->findPath("Chase")->getComponent<PostProcessVolume>();
    EXPECT_FLOAT_EQ(chase->vignette, 0.9f);
    EXPECT_EQ(chase->tint, Vec3(1, 0, 0));
}

TEST(RenderComponents, BadWordsAreRefusedWithTheirPlace) {
    struct Case { const char* scene; const char* pointer; };
    // Four ways to be wrong: an unknown word, a number where a word belongs, an unknown word in
    // another component, and an unknown key inside the nested material.
    const Case cases[] = {
        {R"([{"name": "A", "components": [{"type": "MeshRenderer", "mesh": "sphere"}]}])", "mesh"},
        {R"([{"name": "A", "components": [{"type": "MeshRenderer", "mesh": 1}]}])", "mesh"},
        {R"([{"name": "A", "components": [{"type": "Light", "kind": "area"}]}])", "kind"},
        {R"([{"name": "A", "components": [{"type": "MeshRenderer", "material": {"shininess": 2}}]}])", "shininess"},
    };
    for (const Case& c : cases) {
        // A new engine for each case, so that the check for empty roots cannot be upset by the
        // case before.
        World w;
        SceneLoader loader(*w.e);
        try {
            loader.readText(c.scene, "fixture");
            // Reached only if nothing was thrown. It records the failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.scene;
        } catch (const SceneError& err) {
            // Matched as a part of the place, so a case names just the field at fault and not the
            // whole path to it.
            EXPECT_NE(err.pointer.find(c.pointer), std::string::npos) << err.what();
        }
        EXPECT_TRUE(w.e->roots().empty());
    }
}

TEST(RenderComponents, ConsoleTextRoundTripsTheWords) {
    const TypeDescriptor* d = nullptr;
    // No engine is needed: parse and text work on the component they are given a pointer to.
    TypeRegistry types;
    registerRenderTypes(types);
    d = types.find("MeshRenderer");
    MeshRenderer m;
    ASSERT_TRUE(d->field("mesh")->parse(&m, "plane"));
    EXPECT_EQ(m.mesh, MeshShape::Plane);
    // The two forms differ: parse is given the bare word, while text gives it back in quotes, as
    // it would stand in a scene file.
    EXPECT_EQ(d->field("mesh")->text(&m), "\"plane\"");
    EXPECT_FALSE(d->field("mesh")->parse(&m, "cone"));
    // Still the plane set above: a refused word leaves the old value in place.
    EXPECT_EQ(m.mesh, MeshShape::Plane);
}
