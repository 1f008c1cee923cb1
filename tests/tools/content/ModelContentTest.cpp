// The generated models as the game reads them: each committed file loads with the engine's
// loader, names only pictures that exist, and its colliders fit inside it.
#include "tools/content/Furniture.h"
#include "tools/content/GrimbyModels.h"

#include "engine/core/FileIO.h"
#include "engine/model/ModelLoader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

fs::path assetsDir() {
    const char* env = std::getenv("GRIMBY_CONTENT");
    return fs::path(env && *env ? env : GRIMBY_CONTENT_FALLBACK) / "assets";
}

TEST(GeneratedModels, LoadAsTheGameReadsThemAndNameOnlyPicturesThatExist) {
    ASSERT_GE(tools::houseModels().size(), 20u);
    for (const tools::HouseModel& m : tools::houseModels()) {
        const std::string path = "models/" + m.name + ".glb";
        const auto bytes = engine::readFile((assetsDir() / path).string());
        ASSERT_TRUE(bytes) << path << " is missing";
        engine::ModelResult r = engine::loadModel(*bytes, path);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.model->triangleCount(), m.model.triangles()) << path;
        for (const engine::ModelTexture& t : r.model->textures) {
            const std::string resolved = engine::resolveModelUri(path, t.uri);
            ASSERT_FALSE(resolved.empty()) << path << " names " << t.uri;
            EXPECT_TRUE(fs::exists(assetsDir() / resolved)) << path << " names " << resolved;
        }
        // The file's bounds are the builder's, so the level's colliders fit the drawn model.
        const tools::P3 lo = m.model.boundsMin(), hi = m.model.boundsMax();
        EXPECT_NEAR(r.model->boundsMin.x, lo.x, 1e-4) << path;
        EXPECT_NEAR(r.model->boundsMax.y, hi.y, 1e-4) << path;
        for (const tools::ColliderBox& c : m.colliders) {
            const tools::P3 cl = c.centre - c.size * 0.5, ch = c.centre + c.size * 0.5;
            EXPECT_TRUE(cl.x >= lo.x - 1e-6 && cl.y >= lo.y - 1e-6 && cl.z >= lo.z - 1e-6 && ch.x <= hi.x + 1e-6 &&
                        ch.y <= hi.y + 1e-6 && ch.z <= hi.z + 1e-6)
                << path << ": a collider reaches beyond the model";
        }
    }
}

}  // namespace

// Grimby's parts load as the game reads them, each hanging from (or rising above) its joint at
// the origin, so the level's joints turn them about the right place.
TEST(GeneratedModels, GrimbysPartsLoadAndTurnAboutTheirJoints) {
    struct Case {
        const char* name;
        double lowY, highY;  // metres from the joint
    };
    const Case cases[] = {
        {"grimby_head", 0, 0.42}, {"grimby_torso", -0.03, 0.98}, {"grimby_arm", -1.32, 0}, {"grimby_leg", -1.0, 0},
    };
    ASSERT_EQ(tools::grimbyParts().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("models/") + c.name + ".glb";
        const auto bytes = engine::readFile((assetsDir() / path).string());
        ASSERT_TRUE(bytes) << path << " is missing";
        engine::ModelResult r = engine::loadModel(*bytes, path);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_GT(r.model->triangleCount(), 0u);
        EXPECT_NEAR(r.model->boundsMin.y, c.lowY, 0.01);
        EXPECT_NEAR(r.model->boundsMax.y, c.highY, 0.01);
        EXPECT_LE(r.model->boundsMax.x, 0.26) << "thin";
    }
}
