// Scene files: any text is either refused whole with a SceneError, leaving nothing live, or
// read, made live, run for a frame and destroyed again without a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "engine/core/CallbackList.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"

namespace {

enum class Mood { Calm, Alert, Chase };

struct Spot {
    std::string label;
    engine::Vec3 at{};
    int weight = 0;
    static void describe(engine::TypeInfo<Spot>& t) {
        t.field("label", &Spot::label).field("at", &Spot::at).field("weight", &Spot::weight);
    }
};

// One field of every kind a scene file can carry.
struct Everything : engine::Component {
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string text;
    engine::Vec2 v2{};
    engine::Vec3 v3{};
    engine::Vec4 v4{};
    engine::Quat turn{1, 0, 0, 0};
    engine::LayerMask mask{};
    Mood mood = Mood::Calm;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<Everything> peer;
    std::vector<int> numbers;
    std::vector<engine::Ref<engine::SceneObject>> targets;
    std::vector<Spot> spots;
    engine::CallbackList onPoke;

    static void describe(engine::TypeInfo<Everything>& t) {
        t.field("flag", &Everything::flag)
            .field("count", &Everything::count)
            .field("speed", &Everything::speed)
            .field("text", &Everything::text)
            .field("v2", &Everything::v2)
            .field("v3", &Everything::v3)
            .field("v4", &Everything::v4)
            .field("turn", &Everything::turn)
            .field("mask", &Everything::mask)
            .field("mood", &Everything::mood)
            .field("target", &Everything::target)
            .field("peer", &Everything::peer)
            .field("numbers", &Everything::numbers)
            .field("targets", &Everything::targets)
            .field("spots", &Everything::spots)
            .field("onPoke", &Everything::onPoke)
            .method("Poke", &Everything::Poke)
            .method("Add", &Everything::Add)
            .method("Say", &Everything::Say);
    }
    // The bound calls run once, on the first frame; they may name anything, this included.
    void onFirstFrame() override {
        if (!poked_) {
            poked_ = true;
            onPoke.invoke();
        }
    }
    void Poke() {}
    void Add(int n) { count += n; }
    void Say(const std::string& s) { text = s; }

private:
    bool poked_ = false;
};

std::size_t liveObjects(engine::Engine& e) {
    std::size_t n = 0;
    e.forEachObject([&](engine::SceneObject&) { ++n; });
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::TypeRegistry types = [] {
        engine::TypeRegistry t;
        engine::registerCoreTypes(t);
        t.add<Everything>("Everything");
        return t;
    }();
    // Never destroyed: the object table it uses is a function static that may go first at exit.
    static engine::Engine& e = *new engine::Engine(types);

    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::size_t before = liveObjects(e);
    engine::StagedScene staged;
    try {
        staged = engine::SceneLoader(e).readText(text, "fuzz.json");
    } catch (const engine::SceneError&) {
        FUZZ_CHECK(liveObjects(e) == before);
        return 0;
    }
    engine::SceneLoader(e).goLive(staged);
    e.runFrame(1.0 / 60);
    e.runFrame(1.0 / 60);
    for (engine::SceneObject* root : std::vector<engine::SceneObject*>(e.roots())) e.destroy(*root);
    e.runFrame(1.0 / 60);
    FUZZ_CHECK(liveObjects(e) == 0);
    return 0;
}
