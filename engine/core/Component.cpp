/*
 * Reaches the engine, the type name and the path through pointers that Engine::attach sets.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

Engine& Component::engine() const { return object_->engine(); }

const std::string& Component::typeName() const { return type_->name; }

std::string Component::describeSelf() const {
    return (type_ ? type_->name : std::string("component")) + " on " + (object_ ? object_->path() : "?");
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Before the object is live only the flag changes; goLive later queues the state that results.
    if (object_ && object_->live_) engine().noteActivity(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

}  // namespace engine
