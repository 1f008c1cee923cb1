/*
 * Links objects into a tree by raw pointers in both directions and passes activity down it from
 * parent to child. Activity changes reach the engine only once an object is live. Reparenting
 * takes the world placement first, moves the links, then works out local values that restore it.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

SceneObject::SceneObject(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

void SceneObject::setLayer(int layer) {
    // Wraps instead of refusing: 37 becomes 5 and -1 becomes 31.
    layer &= 31;
    if (layer == layer_) return;
    layer_ = layer;
    ++engine_.layerChanges_;
}

SceneObject::~SceneObject() = default;

void SceneObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    if (live_) engine_.activityChanged(*this);
}

// Components are noted only when the effective flag flips, so an own flag set under an inactive
// parent reports nothing.
void SceneObject::refreshActivity(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        if (live_)
            for (auto& c : components_) engine_.noteActivity(*c);
    }
    for (auto* child : children_) child->refreshActivity(now);
}

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    // Meeting this object on the way up means a cycle, on which path() and root() would never end.
    // The throw comes before any link has changed.
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) throw std::logic_error("cannot parent " + path() + " below itself");
    // These are composed through the old parent, so they must be read before the links move.
    Vec3 pos = transform_.position();
    Quat rot = transform_.rotation();
    Vec3 scale = transform_.lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    else if (live_) std::erase(engine_.roots_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    else if (live_) engine_.roots_.push_back(this);
    transform_.worldChanged();
    if (keepWorld) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        Vec3 ps = parent_ ? parent_->transform_.lossyScale() : Vec3(1);
        // World scale 6 under a parent of 2 gives local 3; the floor avoids division by zero.
        transform_.setLocalScale(scale / glm::max(ps, Vec3(1e-6f)));
    }
    if (live_) refreshActivity(parent_ ? parent_->activeInHierarchy_ : true);
}

SceneObject* SceneObject::find(std::string_view path) const {
    const SceneObject* at = this;
    // "A/B" takes child A, then B below it. The first unmarked match is final, with no
    // backtracking to a namesake, and an empty path gives this object.
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto* c : at->children_)
            if (c->name_ == part && !c->destroyPending_) {  // marked objects are gone for finds
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

std::string SceneObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void SceneObject::surviveLoads() {
    if (parent_) setParent(nullptr, true);
    survive_ = true;
}

Component* SceneObject::componentByTypeName(std::string_view typeName) const {
    for (auto& c : components_)
        if (c->typeName() == typeName) return c.get();
    return nullptr;
}

}  // namespace engine
