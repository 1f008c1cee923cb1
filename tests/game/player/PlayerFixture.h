#pragma once
// A small level for the player body: a floor, the player object (rigid body, capsule,
// Trevant, head joint with the camera below it) and the on-screen controls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Camera.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/UiTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/player/Trevant.h"
#include "kits/controls/ControlsTypes.h"
#include "kits/controls/FloatingJoystick.h"
#include "kits/controls/TouchPad.h"
#include "tests/support/ProcessStatics.h"

namespace playertest {

inline engine::TypeRegistry& playerTypes() {
    static engine::TypeRegistry types = [] {
        engine::TypeRegistry t;
        engine::registerCoreTypes(t);
        engine::registerPhysicsTypes(t);
        engine::registerUiTypes(t);
        engine::registerAudioTypes(t);
        kits::registerControlsTypes(t);
        game::registerPlayerTypes(t);
        return t;
    }();
    return types;
}

inline engine::AudioClipPtr clip(const std::string& name) { return engine::AudioClip::silence(name, 0.05); }

class World : public ::testing::Test {
protected:
    engine::Engine e{playerTypes()};
    engine::PhysicsSystem* physics = nullptr;

    void SetUp() override {
        support::resetProcessStatics();
        physics = &engine::addPhysicsSystem(e);
        engine::addUiSystems(e);
        engine::addAudioSystems(e);
    }

    engine::SceneObject& box(const std::string& name, engine::Vec3 center, engine::Vec3 size,
                             engine::Vec3 eulerDegrees = engine::Vec3(0)) {
        auto& o = e.createObject(name);
        o.transform().setPosition(center);
        o.transform().setEulerAngles(eulerDegrees);
        o.addComponent<engine::BoxCollider>().size = size;
        return o;
    }
    engine::SceneObject& floor() { return box("Floor", {0, -0.5f, 0}, {60, 1, 60}); }

    // One frame that holds exactly one physics step.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) e.runFrame(0.02);
    }
    void seconds(double s) { step(int(s / 0.02 + 0.5)); }

    // Names of the clips started on the audio device since the last call.
    std::vector<std::string> soundsPlayed() {
        auto* dev = dynamic_cast<engine::SilentAudioDevice*>(&e.system<engine::AudioSystem>().device());
        std::vector<std::string> out;
        const auto& v = dev->voices();
        for (size_t i = seenVoices_; i < v.size(); ++i) out.push_back(v[i].start.clip ? v[i].start.clip->name : "");
        seenVoices_ = v.size();
        return out;
    }

private:
    size_t seenVoices_ = 0;
};

class PlayerWorld : public World {
protected:
    engine::SceneObject* player = nullptr;
    engine::SceneObject* headObj = nullptr;
    engine::Camera* cam = nullptr;
    engine::RigidBody* rb = nullptr;
    engine::CapsuleCollider* capsule = nullptr;
    game::Trevant* t = nullptr;
    kits::FloatingJoystick* stick = nullptr;
    kits::TouchPad* pad = nullptr;

    // The player stands with its capsule bottom at y = 0 (a floor, when there is one, has its
    // top there). The first frame creates everything; settle() lets it come to rest.
    void makePlayer(engine::Vec3 at = {0, 1.0f, 0}) {
        auto& controls = e.createObject("Controls");
        stick = &e.createObject("Joystick", &controls).addComponent<kits::FloatingJoystick>();
        pad = &e.createObject("TouchPad", &controls).addComponent<kits::TouchPad>();
        player = &e.createObject("Player");
        player->transform().setPosition(at);
        rb = &player->addComponent<engine::RigidBody>();
        capsule = &player->addComponent<engine::CapsuleCollider>();
        capsule->height = 2;
        capsule->radius = 0.5f;
        t = &player->addComponent<game::Trevant>();
        headObj = &e.createObject("Head", player);
        headObj->transform().setLocalPosition({0, 0.8f, 0});
        auto& camObj = e.createObject("Camera", headObj);
        cam = &camObj.addComponent<engine::Camera>();
        t->joyStick = stick;
        t->touchPad = pad;
        t->playerCamera = cam;
        t->head = headObj;
    }
    void settle() { step(25); }

    engine::Vec3 velocity() const { return rb->velocity(); }
    float flatSpeed() const { return glm::length(engine::Vec2(rb->velocity().x, rb->velocity().z)); }

    // A contact on the lower cap of the capsule with a surface of the given slope, as the physics
    // step would report it.
    engine::Collision contactAt(float slopeDegrees, engine::Collider* other = nullptr) {
        engine::Collision c;
        c.collider = other;
        float a = slopeDegrees * engine::kDegToRad;
        engine::Vec3 n(0, std::cos(a), -std::sin(a));
        engine::Vec3 p = rb->position() - engine::Vec3(0, 0.99f, 0);
        c.contacts.push_back({p, n, 0});
        return c;
    }
};

}  // namespace playertest
