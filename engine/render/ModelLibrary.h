#pragma once
// The model files a scene draws, read once per path and shared. A file that is missing or
// refused is logged once with its reason and reads as null from then on.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/model/Model.h"

namespace engine {

class Engine;

class ModelLibrary {
public:
    explicit ModelLibrary(Engine& engine) : engine_(engine) {}
    std::shared_ptr<const Model> get(const std::string& resourcePath);

private:
    Engine& engine_;
    std::unordered_map<std::string, std::shared_ptr<const Model>> models_;
};

}  // namespace engine
