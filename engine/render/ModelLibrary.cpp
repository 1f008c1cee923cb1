/*
 * Turns a resource path into a parsed model by way of its file on disk, and remembers the result
 * under that path.
 */
#include "engine/render/ModelLibrary.h"

#include "engine/core/Engine.h"
#include "engine/core/FileIO.h"
#include "engine/model/ModelLoader.h"
#include "engine/ui/Resources.h"

namespace engine {

std::shared_ptr<const Model> ModelLibrary::get(const std::string& resourcePath) {
    // Testing the iterator rather than the pointer lets a stored null count as a hit.
    if (auto it = models_.find(resourcePath); it != models_.end()) return it->second;
    std::shared_ptr<const Model> model;
    const std::string file = Resources::with(engine_, [&](Resources& r) { return r.filePath(resourcePath); });
    if (!file.empty()) {
        if (auto bytes = readFile(file)) {
            ModelResult r = loadModel(*bytes, resourcePath);
            if (r.ok()) model = r.model;
            else engine_.log().error("renderer: " + r.error + "; it is not drawn");
        } else {
            engine_.log().error("renderer: model " + resourcePath + " is missing; it is not drawn");
        }
    }
    // Failures are stored too, which stops a bad file from being read and logged every frame.
    models_[resourcePath] = model;
    return model;
}

}  // namespace engine
