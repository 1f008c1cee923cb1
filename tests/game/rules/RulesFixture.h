/*
 * Builds an engine with a recording host, a log capture and an empty data folder for each test,
 * and offers makers that add parts of a level on request. The makers leave their results in shared
 * pointers that later makers and the tests read, so the holders must come before the game
 * controller, and the controller before the key collector. Time moves only when a test calls
 * frames() or run(), and what happened is read back from the log. Process-wide state is reset
 * before and after each test.
 */
#pragma once
// A level in miniature, built in code: the ad bridge on a recording host, the player's
// controller and flashlight as switchable holders, the enemy with its agent, the game
// controller's panels and controls, and physics and navigation when a test wants them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Camera.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/RecordingHost.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "game/enemy/GrimbyChasePlayer.h"
#include "game/enemy/GrimbyPatrolling.h"
#include "game/flow/GAmeManger.h"
#include "game/flow/PauseManager.h"
#include "game/interaction/PlayerInteractions.h"
#include "game/player/FlashLight.h"
#include "game/player/Trevant.h"
#include "game/progress/SaveSystem.h"
#include "game/progress/StaticNameController.h"
#include "kits/menu/MenuTypes.h"
#include "sdk/ADManager.h"
#include "sdk/SdkTypes.h"
#include "tests/support/ProcessStatics.h"

namespace rulestest {

// Fills the registry it is given and returns it, so the call can stand in the initialiser list and
// the engine is built from a registry that is already complete.
inline engine::TypeRegistry& allTypes(engine::TypeRegistry& t) {
    engine::registerCoreTypes(t);
    engine::registerPhysicsTypes(t);
    engine::registerNavTypes(t);
    engine::registerUiTypes(t);
    engine::registerAnimTypes(t);
    engine::registerAudioTypes(t);
    kits::registerMenuTypes(t);
    game::registerGameTypes(t);
    sdk::registerSdkTypes(t);
    return t;
}

class RulesTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, not as listed here: types, then the
    // engine, then the host and the log. That is why the host is handed over in the body, once it
    // exists.
    RulesTest() : e(allTypes(types), config()), log(e.log()) {
        e.setHost(&host);
        // Static counters and outcome flags outlive an engine, so a win in one test would
        // otherwise show up in the next.
        support::resetProcessStatics();
    }
    ~RulesTest() override {
        support::resetProcessStatics();
        std::error_code ec;
        // The error_code form reports a failure without throwing, which matters in a destructor,
        // where an exception would end the program.
        std::filesystem::remove_all(dataDir(), ec);
    }

    // The process id and the test's full name keep test runs in parallel processes apart. It needs
    // a current test, so it works only while a fixture is being built, used or destroyed.
    static std::string dataDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return (std::filesystem::temp_directory_path() /
                ("grimby-rules-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name()))
            .string();
    }
    // Static because it runs while the engine member is still being built. Emptying the folder
    // first means a level starts without a save, even if an earlier run left one behind.
    static engine::EngineConfig config() {
        std::error_code ec;
        std::filesystem::remove_all(dataDir(), ec);
        std::filesystem::create_directories(dataDir(), ec);
        engine::EngineConfig c;
        c.dataDir = dataDir();
        return c;
    }

    void withPhysics() { engine::addPhysicsSystem(e); }
    void withNavigation() { engine::addNavSystem(e); }
    void withAudio() { engine::addAudioSystems(e); }

    // The bridge object as the start-up scene has it.
    sdk::ADManager& makeBridge(bool hasMore = false, int channel = 2) {
        // Set before the component goes on, so the answer is ready however early the bridge asks.
        host.answer("getGGtype", channel);
        engine::SceneObject& root = e.createObject("ADManager");
        engine::SceneObject& canvas = e.createObject("Canvas_AD", &root);
        e.createObject("Image", &canvas).setActive(false);
        engine::SceneObject& test = e.createObject("ADTest", &canvas);
        for (const char* name : {"native", "nativeImg", "InsertTest", "bannerTest", "videoTest", "InsertVideo",
                                 "gameCenterDialog"})
            e.createObject(name, &test);
        test.find("bannerTest")->addComponent<engine::RectTransform>();
        // Goes on after the child objects, so they exist by the time it starts.
        sdk::ADManager& ad = root.addComponent<sdk::ADManager>();
        // Must be set before the next frame, since the level-start interstitial depends on it.
        ad.hasMore = hasMore;
        return ad;
    }

    // Holders whose hooks never run: only their switches and the two controller fields matter.
    void makeHolders() {
        engine::SceneObject& rig = e.createObject("Rig");
        // Switched off before the components go on, which is what keeps their hooks from running.
        // Their enabled switches can still be set and read.
        rig.setActive(false);
        trevant = &rig.addComponent<game::Trevant>();
        flashLight = &rig.addComponent<game::FlashLightScript>();
        sway = &rig.addComponent<game::FlashLightSway>();
    }

    // The enemy, switched off as a level starts it, with its agent.
    void makeEnemy(engine::Vec3 at = {0, 0, 0}, bool active = false) {
        enemy = &e.createObject("Grimby");
        enemy->transform().setPosition(at);
        // Set before the components as well: with active false the agent and both scripts are only
        // switches to check, with true they run.
        enemy->setActive(active);
        agent = &enemy->addComponent<engine::NavAgent>();
        patrol = &enemy->addComponent<game::GrimbyPatrolling>();
        chase = &enemy->addComponent<game::GrimbyChasePlayer>();
    }

    engine::SceneObject& panel(const std::string& name, bool active) {
        engine::SceneObject& o = e.createObject(name);
        o.setActive(active);
        return o;
    }

    // The game controller with its panels and two control objects.
    game::GAmeManger& makeGameManager() {
        engine::SceneObject& o = e.createObject("GameManager");
        auto& gm = o.addComponent<game::GAmeManger>();
        gm.beginPanel = &panel("BeginPanel", true);
        gm.continuePanel = &panel("ContinuePanel", false);
        gm.TimeOutPanel = &panel("TimeOutPanel", false);
        gm.GotKeyBox = &panel("GotKeyBox", false);
        // Both start visible, so that a test can tell that the start sequence hid them.
        gm.ObjectOff = {&panel("Joystick", true), &panel("TouchPad", true)};
        // Copies the pointer as it stands: without makeHolders() first, the controller gets null.
        gm.trevant = trevant;
        return gm;
    }

    // The key collector with its label, sound, panel and button (keys through the ray need physics).
    game::PlayerInteractions& makeInteractions() {
        engine::SceneObject& o = e.createObject("Interactions");
        auto& pi = o.addComponent<game::PlayerInteractions>();
        engine::SceneObject& label = e.createObject("KeyText");
        pi.keyText = &label.addComponent<engine::Text>();
        engine::SceneObject& sound = e.createObject("KeySound");
        auto& src = sound.addComponent<engine::AudioSource>();
        // Keeps the source quiet until a pickup plays it.
        src.playOnAwake = false;
        src.clip = engine::AudioClip::silence("pickup", 1.0);
        pi._keyPickupSound = &src;
        // Shares the game controller's panel if there is one, so both act on the same dialog.
        // Called before makeGameManager(), it would leave two objects of that name.
        pi.GotKeyBox = e.findPath("GotKeyBox") ? e.findPath("GotKeyBox") : &panel("GotKeyBox", false);
        pi.KeyButton = &panel("KeyButton", false);
        return pi;
    }

    engine::Camera& makeCamera(engine::Vec3 at = {0, 1.6f, 0}, engine::Vec3 euler = {0, 0, 0}) {
        engine::SceneObject& o = e.createObject("Main Camera");
        o.transform().setPosition(at);
        o.transform().setEulerAngles(euler);
        return o.addComponent<engine::Camera>();
    }

    // The position is the box's centre and the size its full extent: a floor 1 m high at y -0.5
    // has its top at 0.
    engine::BoxCollider& box(const std::string& name, engine::Vec3 at, engine::Vec3 size, int layer = 0) {
        engine::SceneObject& o = e.createObject(name);
        o.transform().setPosition(at);
        o.setLayer(layer);
        auto& b = o.addComponent<engine::BoxCollider>();
        b.size = size;
        return b;
    }

    void frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) e.runFrame(dt);
    }
    // Rounds to the nearest whole frame: 1.9 s at 0.02 s is 95 frames. Plain truncation would lose
    // one whenever the division came out just below a whole number.
    void run(double seconds, double dt = 0.02) { frames(int(std::lround(seconds / dt)), dt); }

    // Tags of the interstitials armed so far, from the bridge's log lines.
    std::vector<int> tags() const {
        std::vector<int> out;
        // The number after the prefix is the tag, so a line ending in 1 gives 1. Since the tags
        // come from the log, clearing the log also restarts this list.
        const std::string prefix = "这是插屏: ";
        for (auto& l : log.lines())
            if (l.text.rfind(prefix, 0) == 0) out.push_back(std::stoi(l.text.substr(prefix.size())));
        return out;
    }
    // Keeps the order of the log, so tests can check which of two events came first.
    std::vector<std::string> infoLines() const {
        std::vector<std::string> out;
        for (auto& l : log.lines())
            if (l.level == engine::LogLevel::Info) out.push_back(l.text);
        return out;
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (auto& l : log.lines())
            if (l.level == engine::LogLevel::Error) out.push_back(l.text);
        return out;
    }

    engine::TypeRegistry types;
    // Declared after types and before log, because it is built from the one and the other listens
    // to its log.
    engine::Engine e;
    engine::RecordingHost host;
    engine::LogCapture log;
    // These stay null until the matching maker has run. The engine owns the objects, so nothing
    // here deletes them.
    game::Trevant* trevant = nullptr;
    game::FlashLightScript* flashLight = nullptr;
    game::FlashLightSway* sway = nullptr;
    engine::SceneObject* enemy = nullptr;
    engine::NavAgent* agent = nullptr;
    game::GrimbyPatrolling* patrol = nullptr;
    game::GrimbyChasePlayer* chase = nullptr;
};

}  // namespace rulestest
