#pragma once
// Everything attached to a scene object: engine parts (colliders, texts, cameras) and the
// game's behaviours. A component has an enabling switch and the lifecycle hooks below; the
// engine calls each hook only for types that override it.
//
// Lifecycle: the creation step (onCreate, then onEnable) runs when the object is first
// effectively active; onEnable/onDisable follow every change of "active and enabled", in the
// order the changes were made (off and on again within one frame is onDisable, then onEnable);
// onFirstFrame runs once before the first onFrame. The hooks of changes made during a frame,
// and of a scene's load, run at the next frame's creation steps.
#include <string>

#include "engine/core/Object.h"

namespace engine {

class Engine;
class SceneObject;
class TypeDescriptor;
class Collider;
struct Collision;

enum Hook : unsigned {
    kHookFirstFrame = 1u << 0,
    kHookFrame = 1u << 1,
    kHookAfterFrame = 1u << 2,
    kHookPhysicsStep = 1u << 3,
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& object() const { return *object_; }
    Engine& engine() const;
    const TypeDescriptor& type() const { return *type_; }
    const std::string& typeName() const;
    // "Type on path/of/object", for log lines.
    std::string describeSelf() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    int executionOrder() const { return order_; }
    unsigned long long sequence() const { return seq_; }

    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onFirstFrame() {}
    virtual void onFrame() {}
    virtual void onAfterFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onCollisionBegin(const Collision& /*c*/) {}
    virtual void onCollisionPersist(const Collision& /*c*/) {}
    virtual void onCollisionEnd(const Collision& /*c*/) {}

private:
    friend class Engine;
    friend class SceneGraph;
    SceneObject* object_ = nullptr;
    const TypeDescriptor* type_ = nullptr;
    unsigned hooks_ = 0;
    int order_ = 0;            // execution order of the type; lower runs first
    unsigned long long seq_ = 0;  // creation sequence, breaks ties in execution order
    bool enabled_ = true;
    bool created_ = false;     // onCreate has run
    bool notifiedOn_ = false;  // the last of onEnable/onDisable was onEnable
    bool started_ = false;     // onFirstFrame has run
    // The state last handed to the engine's lifecycle queue: a change is queued only when it
    // differs from this, so the queue holds each transition once and in order.
    bool queuedActive_ = false;  // the object was effectively active
    bool queuedOn_ = false;      // active and enabled
    unsigned queuedCount_ = 0;   // transitions queued so far
    unsigned consumedUpTo_ = 0;  // those before the creation step: the step saw their result
    bool inStartQueue_ = false;
};

// Which hooks a type overrides, found from the type itself.
template <class T>
constexpr unsigned hookMaskOf() {
    unsigned m = 0;
    if constexpr (!std::is_same_v<decltype(&T::onFirstFrame), void (Component::*)()>) m |= kHookFirstFrame;
    if constexpr (!std::is_same_v<decltype(&T::onFrame), void (Component::*)()>) m |= kHookFrame;
    if constexpr (!std::is_same_v<decltype(&T::onAfterFrame), void (Component::*)()>) m |= kHookAfterFrame;
    if constexpr (!std::is_same_v<decltype(&T::onPhysicsStep), void (Component::*)()>) m |= kHookPhysicsStep;
    return m;
}

// A type's execution order: `static constexpr int kExecutionOrder` when it declares one, else 0.
template <class T>
constexpr int executionOrderOf() {
    if constexpr (requires { T::kExecutionOrder; }) return T::kExecutionOrder;
    else return 0;
}

}  // namespace engine
