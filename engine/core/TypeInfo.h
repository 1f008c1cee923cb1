#pragma once
// One description per type drives scene loading, UI bindings, callback lists, delayed calls,
// host messages and the scenario runner: fields in declaration order, and bindable methods
// that take nothing or one bool, int, float or string.
//
//   void GAmeManger::describe(TypeInfo<GAmeManger>& t) {
//       t.field("persistTime", &GAmeManger::persistTime)
//        .method("Play", &GAmeManger::Play);
//   }
//
// A field's value type needs a FieldCodec: the basic ones are here, containers and
// references are generic, and modules add theirs (sprites, clips, materials) by specialising.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Arg.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

using Json = nlohmann::json;
class Component;
class SceneObject;
class LoadContext;

struct FieldInfo {
    std::string name;
    std::function<void(void* obj, const Json& value, LoadContext& ctx, const std::string& pointer)> read;
    std::function<std::string(const void* obj)> text;
    std::function<bool(void* obj, std::string_view text)> parse;  // false: unsupported or bad text
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(void* obj, const Arg& arg)> call;  // arg already of kind `arg`
};

class TypeDescriptor {
public:
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  // empty for records
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* field(std::string_view n) const;
    const MethodInfo* method(std::string_view n) const;
};

// The scene loader's side of reading a field; codecs call these, so that only the loader
// needs the whole JSON library.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    [[noreturn]] virtual void fail(const std::string& pointer, const std::string& expected) = 0;
    // null → nullptr; {"ref": PATH} → the object at PATH in the scene being loaded.
    virtual SceneObject* object(const Json& v, const std::string& pointer) = 0;
    // {"ref": PATH, "component": TYPE?} → the first component of the object that `wanted`
    // accepts (and, with TYPE, whose type has that name). null → nullptr.
    virtual Component* component(const Json& v, const std::string& pointer,
                                 const std::function<bool(Component*)>& wanted, const char* what) = 0;
    // Arrays and records.
    virtual size_t arraySize(const Json& v, const std::string& pointer) = 0;
    virtual const Json& element(const Json& v, size_t i) = 0;
    virtual void members(const Json& v, const std::string& pointer,
                         const std::function<void(const std::string& key, const Json& value)>& each) = 0;
    // Scalars.
    virtual bool boolean(const Json& v, const std::string& pointer) = 0;
    virtual long long integer(const Json& v, const std::string& pointer) = 0;
    // A JSON number is its own value (a codec may read one without asking); anything else fails.
    virtual double number(const Json& v, const std::string& pointer) = 0;
    virtual std::string string(const Json& v, const std::string& pointer) = 0;
    virtual Arg argument(const Json& v, const std::string& pointer, ArgKind kind) = 0;
    // The resource folders, for codecs of sprites, clips and the like.
    virtual class Engine& engine() = 0;
};

template <class V, class Enable = void>
struct FieldCodec;  // read(V&, const Json&, LoadContext&, pointer); text(const V&); parse(V&, text)

#define ENGINE_BASIC_CODEC(V)                                                          \
    template <>                                                                        \
    struct FieldCodec<V> {                                                             \
        static void read(V& v, const Json& j, LoadContext& c, const std::string& p);   \
        static std::string text(const V& v);                                           \
        static bool parse(V& v, std::string_view t);                                   \
    }
ENGINE_BASIC_CODEC(bool);
ENGINE_BASIC_CODEC(int);
ENGINE_BASIC_CODEC(float);
ENGINE_BASIC_CODEC(std::string);
ENGINE_BASIC_CODEC(Vec2);
ENGINE_BASIC_CODEC(Vec3);
ENGINE_BASIC_CODEC(Vec4);
ENGINE_BASIC_CODEC(Quat);  // Euler angles in degrees, [x, y, z]
ENGINE_BASIC_CODEC(LayerMask);
#undef ENGINE_BASIC_CODEC

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void read(E& v, const Json& j, LoadContext& c, const std::string& p) {
        v = static_cast<E>(c.integer(j, p));
    }
    static std::string text(const E& v) { return std::to_string(static_cast<long long>(v)); }
    static bool parse(E& v, std::string_view t) {
        int i;
        if (!FieldCodec<int>::parse(i, t)) return false;
        v = static_cast<E>(i);
        return true;
    }
};

std::string objectPathText(const SceneObject* o);  // "null" when missing

template <>
struct FieldCodec<Ref<SceneObject>> {
    static void read(Ref<SceneObject>& v, const Json& j, LoadContext& c, const std::string& p);
    static std::string text(const Ref<SceneObject>& v);
    static bool parse(Ref<SceneObject>&, std::string_view) { return false; }
};

std::string componentPathText(const Component* c);

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void read(Ref<T>& v, const Json& j, LoadContext& c, const std::string& p) {
        Component* found = c.component(
            j, p, [](Component* x) { return dynamic_cast<T*>(x) != nullptr; }, typeid(T).name());
        v = dynamic_cast<T*>(found);
    }
    static std::string text(const Ref<T>& v) { return componentPathText(v.get()); }
    static bool parse(Ref<T>&, std::string_view) { return false; }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static void read(std::vector<V>& v, const Json& j, LoadContext& c, const std::string& p) {
        size_t n = c.arraySize(j, p);
        v.clear();
        v.resize(n);
        for (size_t i = 0; i < n; ++i) FieldCodec<V>::read(v[i], c.element(j, i), c, p + "/" + std::to_string(i));
    }
    static std::string text(const std::vector<V>& v) {
        std::string s = "[";
        for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + FieldCodec<V>::text(v[i]);
        return s + "]";
    }
    static bool parse(std::vector<V>&, std::string_view) { return false; }
};

template <class T>
class TypeInfo;

// Records: plain structs with `static void describe(TypeInfo<R>&)`, read from JSON objects.
template <class R>
concept DescribedRecord = requires(TypeInfo<R>& t) { R::describe(t); } && !std::is_base_of_v<Component, R>;

template <class R>
const TypeDescriptor& recordDescriptor();

template <DescribedRecord R>
struct FieldCodec<R> {
    static void read(R& v, const Json& j, LoadContext& c, const std::string& p) {
        const TypeDescriptor& d = recordDescriptor<R>();
        c.members(j, p, [&](const std::string& key, const Json& value) {
            const FieldInfo* f = d.field(key);
            if (!f) c.fail(p + "/" + key, "a field of " + d.name);
            f->read(&v, value, c, p + "/" + key);
        });
    }
    static std::string text(const R&) { return "{...}"; }
    static bool parse(R&, std::string_view) { return false; }
};

template <class T>
class TypeInfo {
public:
    explicit TypeInfo(TypeDescriptor& d) : d_(d) {}

    template <class V, class Owner>
        requires std::is_base_of_v<Owner, T>
    TypeInfo& field(const char* name, V Owner::*member) {
        FieldInfo f;
        f.name = name;
        f.read = [member](void* o, const Json& j, LoadContext& c, const std::string& p) {
            FieldCodec<V>::read(static_cast<T*>(o)->*member, j, c, p);
        };
        f.text = [member](const void* o) { return FieldCodec<V>::text(static_cast<const T*>(o)->*member); };
        f.parse = [member](void* o, std::string_view t) {
            return FieldCodec<V>::parse(static_cast<T*>(o)->*member, t);
        };
        d_.fields.push_back(std::move(f));
        return *this;
    }

    template <class Owner>
    TypeInfo& method(const char* name, void (Owner::*fn)()) {
        return add(name, ArgKind::None, [fn](void* o, const Arg&) { (static_cast<T*>(o)->*fn)(); });
    }
    template <class Owner>
    TypeInfo& method(const char* name, void (Owner::*fn)(bool)) {
        return add(name, ArgKind::Bool, [fn](void* o, const Arg& a) { (static_cast<T*>(o)->*fn)(std::get<bool>(a)); });
    }
    template <class Owner>
    TypeInfo& method(const char* name, void (Owner::*fn)(int)) {
        return add(name, ArgKind::Int, [fn](void* o, const Arg& a) { (static_cast<T*>(o)->*fn)(std::get<int>(a)); });
    }
    template <class Owner>
    TypeInfo& method(const char* name, void (Owner::*fn)(float)) {
        return add(name, ArgKind::Float, [fn](void* o, const Arg& a) { (static_cast<T*>(o)->*fn)(std::get<float>(a)); });
    }
    template <class Owner>
    TypeInfo& method(const char* name, void (Owner::*fn)(const std::string&)) {
        return add(name, ArgKind::String,
                   [fn](void* o, const Arg& a) { (static_cast<T*>(o)->*fn)(std::get<std::string>(a)); });
    }
    template <class Owner>
    TypeInfo& method(const char* name, void (Owner::*fn)(std::string)) {
        return add(name, ArgKind::String,
                   [fn](void* o, const Arg& a) { (static_cast<T*>(o)->*fn)(std::get<std::string>(a)); });
    }

private:
    TypeInfo& add(const char* name, ArgKind k, std::function<void(void*, const Arg&)> call) {
        d_.methods.push_back({name, k, std::move(call)});
        return *this;
    }
    TypeDescriptor& d_;
};

template <class R>
const TypeDescriptor& recordDescriptor() {
    static const TypeDescriptor d = [] {
        TypeDescriptor x;
        x.name = typeid(R).name();
        x.type = typeid(R);
        TypeInfo<R> t(x);
        R::describe(t);
        return x;
    }();
    return d;
}

}  // namespace engine
