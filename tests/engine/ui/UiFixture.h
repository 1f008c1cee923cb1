/*
 * Sets up a world in steps: the constructor registers the stock types, with() adds a test's own
 * component types, start() builds the engine, and load() parses scene JSON and makes it live. Call
 * start() before load(), which uses the engine it creates.
 */
#pragma once
// An engine with the interface types and systems, reading the test assets.
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/UiTypes.h"

inline std::string testContentDir() {
    const char* c = std::getenv("GRIMBY_CONTENT");
    return std::string(c ? c : "content") + "/test-assets";
}

struct UiWorld {
    engine::TypeRegistry types;
    // Declared after types, so it is destroyed before the registry it was built from.
    std::unique_ptr<engine::Engine> e;

    UiWorld() {
        engine::registerCoreTypes(types);
        engine::registerUiTypes(types);
    }
    template <class Extra>
    UiWorld& with(const char* name) {
        types.add<Extra>(name);
        return *this;
    }
    engine::Engine& start(bool withSystems = true) {
        engine::EngineConfig cfg;
        cfg.contentDir = testContentDir();
        e = std::make_unique<engine::Engine>(types, cfg);
        if (withSystems) engine::addUiSystems(*e);
        return *e;
    }
    void load(const std::string& json) {
        engine::SceneLoader loader(*e);
        auto staged = loader.readText(json, "test scene");
        loader.goLive(staged);
    }
};
