/*
 * Builds a fresh engine with a physics system for each test and gives the tests short ways to
 * place objects, boxes and a floor and to advance time. Tests set up a scene, call steps, then
 * query the physics system or read a Listener, which keeps what its object was told in order of
 * arrival. Changes to shapes and positions reach the physics world when a step runs.
 */
#pragma once
// A small world: an engine with the physics system and helpers that place shapes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"

namespace physics_test {

using engine::Vec3;

// Writes down every trigger and collision notification its object hears.
struct Listener : engine::Component {
    struct Heard {
        std::string kind;
        std::string other;
        std::vector<engine::ContactPoint> contacts;
    };
    std::vector<Heard> heard;
    static void describe(engine::TypeInfo<Listener>&) {}
    void onTriggerEnter(engine::Collider& other) override { heard.push_back({"trigger", other.object().name(), {}}); }
    void onCollisionBegin(const engine::Collision& c) override { add("begin", c); }
    void onCollisionPersist(const engine::Collision& c) override { add("persist", c); }
    void onCollisionEnd(const engine::Collision& c) override { add("end", c); }
    // Stores copies of the name and the contacts, so a record can be read long after the
    // notification has returned.
    void add(const char* k, const engine::Collision& c) { heard.push_back({k, c.object()->name(), c.contacts}); }
    // An empty name matches every object, so count("trigger") covers all entries and
    // count("trigger", "Mover") those of one.
    int count(const std::string& kind, const std::string& other = "") const {
        int n = 0;
        for (auto& h : heard) n += h.kind == kind && (other.empty() || h.other == other);
        return n;
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    // The types are registered before the engine is built from the registry.
    PhysicsFixture() {
        engine::registerCoreTypes(types);
        engine::registerPhysicsTypes(types);
        types.add<Listener>("Listener");
        eng = std::make_unique<engine::Engine>(types);
        phys = &engine::addPhysicsSystem(*eng);
    }

    engine::SceneObject& object(const std::string& name, Vec3 pos, int layer = 0) {
        auto& o = eng->createObject(name);
        o.transform().setPosition(pos);
        o.setLayer(layer);
        return o;
    }
    engine::BoxCollider& box(const std::string& name, Vec3 pos, Vec3 size, int layer = 0, bool trigger = false) {
        auto& b = object(name, pos, layer).addComponent<engine::BoxCollider>();
        b.size = size;
        b.isTrigger = trigger;
        return b;
    }
    // A floor whose top is at y = 0.
    engine::BoxCollider& floor(float size = 40) { return box("Floor", {0, -0.5f, 0}, {size, 1, size}); }
    // Physics steps of 0.02 s, one per frame.
    void steps(int n) {
        for (int i = 0; i < n; ++i) eng->runFrame(engine::Clock::kPhysicsStep);
    }

    // Declared before the engine: members are destroyed in reverse order, so the registry outlives
    // it.
    engine::TypeRegistry types;
    std::unique_ptr<engine::Engine> eng;
    engine::PhysicsSystem* phys = nullptr;
};

}  // namespace physics_test
