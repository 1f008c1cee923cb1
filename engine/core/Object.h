#pragma once
// Identity of everything that lives in a scene: scene objects and their components.
// Every object takes a slot in one process-wide table of generations; a Ref names a slot
// and the generation it saw, so a destroyed target reads as missing instead of dangling,
// even after the engine that made it is gone (static fields outlive engines in tests).
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class Object;

// Thrown when a missing reference is used; the engine catches it around every hook call.
struct MissingReference : std::runtime_error {
    explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

// Slot table of live objects. Main thread only.
class ObjectTable {
public:
    struct Id { std::uint32_t slot = 0; std::uint32_t generation = 0; };

    static Id add(Object* object);
    static void remove(Id id);
    static Object* get(Id id) {
        auto& t = slots();
        if (id.slot >= t.size()) return nullptr;
        const Slot& s = t[id.slot];
        return s.generation == id.generation ? s.object : nullptr;
    }

private:
    struct Slot { Object* object = nullptr; std::uint32_t generation = 1; };
    static std::vector<Slot>& slots();
    static std::vector<std::uint32_t>& freeList();
};

class Object {
public:
    Object() : id_(ObjectTable::add(this)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { ObjectTable::remove(id_); }

    ObjectTable::Id objectId() const { return id_; }

private:
    ObjectTable::Id id_;
};

// A weak handle to a scene object or component of type T.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT: implicit on purpose, a Ref is taken wherever a pointer is known
        if (target) id_ = static_cast<const Object*>(target)->objectId();
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    // The target, or nullptr when it was never set or has been destroyed.
    T* get() const { return id_.generation ? static_cast<T*>(ObjectTable::get(id_)) : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    bool isSet() const { return id_.generation != 0; }

    // Use of the target; a missing one ends the calling step.
    T& operator*() const { return *require(); }
    T* operator->() const { return require(); }
    T* require() const {
        T* t = get();
        if (!t) throw MissingReference(isSet() ? "the referenced object has been destroyed"
                                               : "a reference that was never set was used");
        return t;
    }

    bool operator==(const Ref& o) const { return get() == o.get(); }

private:
    ObjectTable::Id id_{};
};

}  // namespace engine
