#pragma once
// A scene object: a name, an own active flag and the effective activity it gives with its
// parents, a layer (0–31), a transform, components and children.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Engine;

class SceneObject : public Object {
public:
    SceneObject(Engine& engine, std::string name);
    ~SceneObject() override;

    Engine& engine() const { return engine_; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    int layer() const { return layer_; }
    void setLayer(int layer);  // 0-31 (the low five bits are kept)

    // Own flag, and whether this object and all its parents are active.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    // Keeps the world placement when keepWorld, else keeps the local values.
    void setParent(SceneObject* parent, bool keepWorld = true);
    // A descendant by a "/"-separated path of names; nullptr when there is none.
    SceneObject* find(std::string_view path) const;
    // "Root/Child/Leaf".
    std::string path() const;
    SceneObject* root();

    // Marks this object (made a root if needed) to survive scene loads.
    void surviveLoads();
    bool survivesLoads() const { return survive_; }
    bool isDestroyPending() const { return destroyPending_; }
    int sceneIndex() const { return sceneIndex_; }
    bool isLive() const { return live_; }

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object or the first descendant (depth first, inactive included) with a T.
    template <class T>
    T* getComponentInChildren() const {
        if (auto* t = getComponent<T>()) return t;
        for (auto* c : children_)
            if (auto* t = c->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* componentByTypeName(std::string_view typeName) const;

    // Adds a component of a registered type from code.
    template <class T>
    T& addComponent();

private:
    friend class Engine;
    friend class SceneGraph;
    friend class Component;
    void refreshActivity(bool parentActive);

    Engine& engine_;
    std::string name_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set once the object is live
    bool live_ = false;               // part of the engine's scene graph
    bool survive_ = false;
    bool destroyPending_ = false;
    int sceneIndex_ = -1;
    Transform transform_{*this};
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
