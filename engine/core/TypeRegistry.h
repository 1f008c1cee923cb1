/*
 * Builds one TypeDescriptor for each registered component type and answers later lookups by name
 * or by std::type_index. add fills four maps together: the name map owns the descriptors, the type
 * map points into them, and the other two keep the hook mask and execution order under the same
 * type key.
 */
#pragma once
// The types a scene file may name, each with its description.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class TypeRegistry {
public:
    // T: a Component with `static void describe(TypeInfo<T>&)`. A name or a type registered
    // twice is our own fault (two modules claiming one name): refused with std::logic_error.
    template <class T>
    const TypeDescriptor& add(const std::string& name) {
        if (byName_.count(name))
            throw std::logic_error("type \"" + name + "\" is registered twice");
        if (auto it = byType_.find(typeid(T)); it != byType_.end())
            throw std::logic_error("type \"" + name + "\" is registered already as \"" + it->second->name + "\"");
        auto d = std::make_unique<TypeDescriptor>();
        d->name = name;
        d->type = typeid(T);
        d->create = [] { return std::unique_ptr<Component>(new T()); };
        // Nothing is stored until describe returns, so a describe that throws leaves the registry
        // as it was.
        TypeInfo<T> info(*d);
        T::describe(info);
        hookMasks_[typeid(T)] = hookMaskOf<T>();
        orders_[typeid(T)] = executionOrderOf<T>();
        // Taken before the move below empties d. The descriptor itself stays where it is on the
        // heap, so this reference and the pointer in byType_ remain valid.
        const TypeDescriptor& ref = *d;
        byType_[typeid(T)] = d.get();
        byName_[name] = std::move(d);
        return ref;
    }

    const TypeDescriptor* find(const std::string& name) const {
        auto it = byName_.find(name);
        return it == byName_.end() ? nullptr : it->second.get();
    }
    const TypeDescriptor* find(std::type_index t) const {
        auto it = byType_.find(t);
        return it == byType_.end() ? nullptr : it->second;
    }
    // Throws std::out_of_range for an unregistered type, where find returns null.
    unsigned hookMask(std::type_index t) const { return hookMasks_.at(t); }
    int executionOrder(std::type_index t) const { return orders_.at(t); }
    const std::map<std::string, std::unique_ptr<TypeDescriptor>>& all() const { return byName_; }

private:
    std::map<std::string, std::unique_ptr<TypeDescriptor>> byName_;
    std::unordered_map<std::type_index, const TypeDescriptor*> byType_;
    std::unordered_map<std::type_index, unsigned> hookMasks_;
    std::unordered_map<std::type_index, int> orders_;
};

}  // namespace engine
