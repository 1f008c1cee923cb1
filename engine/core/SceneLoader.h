#pragma once
// Scene files (JSON): a list of root objects, each
//   {"name": "Canvas", "active": true, "layer": 5,
//    "transform": {"position": [x,y,z], "rotation": [pitch,yaw,roll], "scale": [x,y,z]},
//    "components": [{"type": "GAmeManger", "enabled": true, "persistTime": 20,
//                    "beginPanel": {"ref": "Canvas/BeginPanel"}}],
//    "children": [...]}
// or {"objects": [...]} with the same list. References name an object path from a root of
// the same file, optionally with {"component": TYPE}.
//
// A bad file is refused whole with its path, the JSON pointer of the faulty value and what
// was expected; nothing of it becomes live.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

class Engine;

struct SceneError : std::runtime_error {
    SceneError(std::string file, std::string pointer, std::string expected);
    std::string file, pointer, expected;
};

// Objects read from a file, not yet live.
struct StagedScene {
    std::vector<std::unique_ptr<SceneObject>> objects;  // every object, parents first
    std::vector<SceneObject*> roots;
};

class SceneLoader {
public:
    explicit SceneLoader(Engine& engine) : engine_(engine) {}
    // Throws SceneError.
    StagedScene readFile(const std::string& path);
    StagedScene readText(const std::string& text, const std::string& nameForErrors);
    // Makes a staged scene live in the engine.
    void goLive(StagedScene& staged);

private:
    Engine& engine_;
};

}  // namespace engine
