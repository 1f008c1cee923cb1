/*
 * Turns JSON scene text into a StagedScene, which goLive later hands to the engine. readObject
 * builds the tree depth first, setting each object's own properties and staging its components,
 * but only queues the component fields. readText applies those in a second pass, when every path
 * in the file can be resolved. Context checks value types and throws a Failure holding a JSON
 * pointer, which readText turns into a SceneError with the file name.
 */
#include "engine/core/SceneLoader.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/FileIO.h"

namespace engine {

// The base is initialised before the members, so the message is built from f, p and e while they
// are still whole; only then are they moved from. An empty pointer, meaning the document root, is
// shown as "/".
SceneError::SceneError(std::string f, std::string p, std::string e)
    : std::runtime_error(f + ": at " + (p.empty() ? std::string("/") : p) + ": expected " + e),
      file(std::move(f)), pointer(std::move(p)), expected(std::move(e)) {}

namespace {

// Carries a mismatch from deep inside the readers up to readText, which knows the file name to
// add. It does not derive from std::exception, so a handler for that type on the way up would not
// catch it.
struct Failure {
    std::string pointer, expected;
};

// A field's C++ type as its name reads in the code ("probe::Probe"), for error messages.
std::string readableTypeName(const char* mangled) {
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, hence the deleter that calls free. If it fails,
    // the mangled name is used as it stands.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? std::string(plain.get()) : std::string(mangled);
}

// Checks and converts JSON values for readObject and the field readers. References are looked up
// among the staged roots alone, so a file can only point at its own objects. It keeps references
// to the engine and the staged scene, and both must outlive it.
class Context final : public LoadContext {
public:
    Context(Engine& e, StagedScene& s) : engine_(e), staged_(s) {}

    [[noreturn]] void fail(const std::string& pointer, const std::string& expected) override {
        throw Failure{pointer, expected};
    }
    SceneObject* object(const Json& v, const std::string& p) override {
        if (v.is_null()) return nullptr;
        // contains has to come before v["ref"], because operator[] on a const JSON object requires
        // the key to exist.
        if (!v.is_object() || !v.contains("ref") || !v["ref"].is_string()) fail(p, "null or {\"ref\": PATH}");
        std::string path = v["ref"].get<std::string>();
        SceneObject* o = resolve(path);
        if (!o) fail(p + "/ref", "the path of an object in this scene (\"" + path + "\" names none)");
        return o;
    }
    Component* component(const Json& v, const std::string& p, const std::function<bool(Component*)>& wanted,
                         const char* what) override {
        SceneObject* o = object(v, p);
        if (!o) return nullptr;
        std::string typeName;
        if (v.contains("component")) {
            if (!v["component"].is_string()) fail(p + "/component", "a component type name");
            typeName = v["component"].get<std::string>();
        }
        // The first match in component order wins. A type name only narrows the search: wanted
        // must still accept the component, so a named one of the wrong kind is refused.
        for (auto& c : o->components())
            if ((typeName.empty() || c->typeName() == typeName) && wanted(c.get())) return c.get();
        fail(p, "an object with a " + readableTypeName(what) + " component" +
                    (typeName.empty() ? std::string() : " named " + typeName) + " (" + o->path() + " has none)");
    }
    size_t arraySize(const Json& v, const std::string& p) override {
        if (!v.is_array()) fail(p, "an array");
        return v.size();
    }
    const Json& element(const Json& v, size_t i) override { return v[i]; }
    void members(const Json& v, const std::string& p,
                 const std::function<void(const std::string&, const Json&)>& each) override {
        if (!v.is_object()) fail(p, "an object");
        for (auto& [k, value] : v.items()) each(k, value);
    }
    bool boolean(const Json& v, const std::string& p) override {
        if (!v.is_boolean()) fail(p, "true or false");
        return v.get<bool>();
    }
    long long integer(const Json& v, const std::string& p) override {
        // A literal such as 2.0 is parsed as floating point, so it is refused here although it has
        // no fraction.
        if (!v.is_number_integer()) fail(p, "a whole number");
        return v.get<long long>();
    }
    double number(const Json& v, const std::string& p) override {
        if (!v.is_number()) fail(p, "a number");
        return v.get<double>();
    }
    std::string string(const Json& v, const std::string& p) override {
        if (!v.is_string()) fail(p, "a string");
        return v.get<std::string>();
    }
    Arg argument(const Json& v, const std::string& p, ArgKind kind) override {
        switch (kind) {
            case ArgKind::None: return std::monostate{};
            case ArgKind::Bool: return boolean(v, p);
            case ArgKind::Int: return int(integer(v, p));
            case ArgKind::Float: return float(number(v, p));
            case ArgKind::String: return string(v, p);
        }
        return std::monostate{};
    }
    Engine& engine() override { return engine_; }

    // Splits the path at its first slash: for "A/B/C" the head "A" must name a root and "B/C" is
    // looked up below it. Roots may share a name. A longer path tries each such root until one has
    // the rest, while a bare name gives the first. Returns nullptr when nothing matches, which
    // object() reports as an error.
    SceneObject* resolve(const std::string& path) {
        size_t slash = path.find('/');
        std::string head = path.substr(0, slash);
        for (SceneObject* r : staged_.roots) {
            if (r->name() != head) continue;
            if (slash == std::string::npos) return r;
            if (SceneObject* o = r->find(std::string_view(path).substr(slash + 1))) return o;
        }
        return nullptr;
    }

private:
    Engine& engine_;
    StagedScene& staged_;
};

// A component whose fields are still to be read. Both pointers are borrowed: the parsed document
// must stay unchanged, and the component must stay at its address, until the second pass in
// readText is over.
struct PendingFields {
    Component* component;
    const Json* json;
    std::string pointer;
};

Vec3 readVec3(Context& c, const Json& j, const std::string& p) {
    Vec3 v;
    FieldCodec<Vec3>::read(v, j, c, p);
    return v;
}

// Builds one object under parent, or as a root when parent is null, then its children by
// recursion. A failure at any depth leaves by exception, and the objects made so far remain owned
// by staged.
SceneObject* readObject(Engine& engine, Context& ctx, StagedScene& staged, const Json& j, const std::string& p,
                        SceneObject* parent, std::vector<PendingFields>& pending) {
    // Each level costs a stack frame and a longer pointer; a runaway file must not overflow the
    // stack (game threads have small ones). Real scenes are a handful of levels deep.
    constexpr int kMaxDepth = 100;
    // Counts the ancestors: a root has 0, so objects with up to 99 ancestors pass and the 101st
    // level is refused.
    int depth = 0;
    for (SceneObject* q = parent; q; q = q->parent()) ++depth;
    if (depth >= kMaxDepth) ctx.fail(p, "at most 100 levels of children");
    if (!j.is_object()) ctx.fail(p, "an object");
    // Unknown keys are an error, so a misspelt one is reported instead of being ignored.
    for (auto& [k, v] : j.items())
        if (k != "name" && k != "active" && k != "layer" && k != "transform" && k != "components" && k != "children")
            ctx.fail(p + "/" + k, "one of name, active, layer, transform, components, children");
    std::string name = j.contains("name") ? ctx.string(j["name"], p + "/name") : std::string("Object");
    auto owned = std::make_unique<SceneObject>(engine, name);
    SceneObject* o = owned.get();
    // staged takes ownership before the remaining values are read, so a later failure cannot leak
    // the object. Moving the unique_ptr does not move the object, so o stays valid.
    staged.objects.push_back(std::move(owned));
    if (parent) o->setParent(parent, false);
    else staged.roots.push_back(o);
    if (j.contains("active")) o->setActive(ctx.boolean(j["active"], p + "/active"));
    if (j.contains("layer")) {
        long long layer = ctx.integer(j["layer"], p + "/layer");
        // Tested as a long long before the narrowing to int, so a huge number cannot wrap into the
        // valid range.
        if (layer < 0 || layer > 31) ctx.fail(p + "/layer", "a layer from 0 to 31");
        o->setLayer(int(layer));
    }
    if (j.contains("transform")) {
        const Json& t = j["transform"];
        std::string tp = p + "/transform";
        ctx.members(t, tp, [&](const std::string& k, const Json& v) {
            if (k == "position") o->transform().setLocalPosition(readVec3(ctx, v, tp + "/position"));
            else if (k == "rotation") o->transform().setLocalEulerAngles(readVec3(ctx, v, tp + "/rotation"));
            else if (k == "scale") o->transform().setLocalScale(readVec3(ctx, v, tp + "/scale"));
            else ctx.fail(tp + "/" + k, "position, rotation or scale");
        });
    }
    if (j.contains("components")) {
        std::string cp = p + "/components";
        size_t n = ctx.arraySize(j["components"], cp);
        for (size_t i = 0; i < n; ++i) {
            const Json& cj = j["components"][i];
            std::string ip = cp + "/" + std::to_string(i);
            if (!cj.is_object() || !cj.contains("type")) ctx.fail(ip, "a component with a \"type\"");
            std::string type = ctx.string(cj["type"], ip + "/type");
            const TypeDescriptor* d = engine.types().find(type);
            // A descriptor without a create function cannot be built from a file, so it is refused
            // just like an unknown name.
            if (!d || !d->create) ctx.fail(ip + "/type", "a registered component type (\"" + type + "\" is not one)");
            Component& c = engine.stageComponent(*o, *d);
            pending.push_back({&c, &cj, ip});
        }
    }
    if (j.contains("children")) {
        std::string chp = p + "/children";
        size_t n = ctx.arraySize(j["children"], chp);
        for (size_t i = 0; i < n; ++i)
            readObject(engine, ctx, staged, j["children"][i], chp + "/" + std::to_string(i), o, pending);
    }
    return o;
}

}  // namespace

StagedScene SceneLoader::readFile(const std::string& path) {
    // The qualified name picks the free function; a plain readFile would find this method instead.
    auto text = engine::readFile(path);
    if (!text) throw SceneError(path, "", "a readable scene file");
    return readText(*text, path);
}

StagedScene SceneLoader::readText(const std::string& text, const std::string& name) {
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::exception& e) {  // parse errors, and numbers too large for a double
        throw SceneError(name, "", std::string("valid JSON (") + e.what() + ")");
    }
    // Declared outside the try block so that it can be returned after it; when an error leaves the
    // function, it is destroyed together with the objects it owns.
    StagedScene staged;
    Context ctx(engine_, staged);
    try {
        const Json* list = &doc;
        // Prefix for error pointers, matching the two accepted layouts: a bare array gives
        // "/0/name", an object with a list gives "/objects/0/name".
        std::string base;
        if (doc.is_object()) {
            if (!doc.contains("objects")) ctx.fail("", "a list of objects, or {\"objects\": [...]}");
            list = &doc["objects"];
            base = "/objects";
        }
        size_t n = ctx.arraySize(*list, base);
        std::vector<PendingFields> pending;
        for (size_t i = 0; i < n; ++i)
            readObject(engine_, ctx, staged, (*list)[i], base + "/" + std::to_string(i), nullptr, pending);
        // Fields after every object exists, so references can point anywhere in the file.
        std::string fp;  // one buffer for every field's pointer: no allocation per field
        for (auto& pf : pending) {
            const TypeDescriptor& d = pf.component->type();
            for (auto& [k, v] : pf.json->items()) {
                // Already used by readObject to choose the descriptor, so it is not looked up as a
                // field.
                if (k == "type") continue;
                fp.assign(pf.pointer).append("/").append(k);
                // Handled before the descriptor lookup because it is set on the component itself,
                // so a registered field of the same name would not be reached.
                if (k == "enabled") {
                    pf.component->setEnabled(ctx.boolean(v, fp));
                    continue;
                }
                const FieldInfo* f = d.field(k);
                if (!f) ctx.fail(fp, "a field of " + d.name + " (\"" + k + "\" is not one)");
                f->read(pf.component, v, ctx, fp);
            }
        }
    } catch (const Failure& f) {
        throw SceneError(name, f.pointer, f.expected);
    } catch (const Json::exception& e) {
        // An error thrown by the JSON library carries none of our pointers, so it is reported at
        // the document root.
        throw SceneError(name, "", std::string("well-formed values (") + e.what() + ")");
    }
    return staged;
}

// The last step of a load, for a scene that readFile or readText has returned; adopt receives the
// caller's own StagedScene by reference, not a copy.
void SceneLoader::goLive(StagedScene& staged) { engine_.adopt(staged); }

}  // namespace engine
