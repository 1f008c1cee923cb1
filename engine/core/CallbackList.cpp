/*
 * Reads lists of bound calls from scene JSON and runs them in list order. read() resolves each
 * target and checks its method while loading, so that mistakes are reported with their place in
 * the file; invoke() then passes the names to the engine. SetActive without a component is special
 * in both, as it acts on the object itself.
 */
#include "engine/core/CallbackList.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

void CallbackList::invoke() const {
    for (const BoundCall& call : calls) {
        SceneObject& target = *call.target;  // a destroyed target ends the run
        if (call.component.empty() && call.method == "SetActive") {
            // An argument that is not a bool counts as false and deactivates the target.
            target.setActive(std::holds_alternative<bool>(call.arg) && std::get<bool>(call.arg));
            continue;
        }
        target.engine().callMethod(target, call.method, call.arg, call.component);
    }
}

void FieldCodec<CallbackList>::read(CallbackList& v, const Json& j, LoadContext& c, const std::string& p) {
    size_t n = c.arraySize(j, p);
    v.calls.clear();
    for (size_t i = 0; i < n; ++i) {
        const Json& e = c.element(j, i);
        std::string ep = p + "/" + std::to_string(i);
        if (!e.is_object() || !e.contains("target") || !e.contains("method"))
            c.fail(ep, "{\"target\": PATH, \"method\": NAME, \"arg\": VALUE}");
        BoundCall call;
        // The file holds a bare path, which is wrapped in the {"ref": PATH} form before being
        // handed to the context.
        Json ref = {{"ref", e["target"]}};
        call.target = c.object(ref, ep + "/target");
        if (!call.target) c.fail(ep + "/target", "an object path");
        call.method = c.string(e["method"], ep + "/method");
        if (e.contains("component")) call.component = c.string(e["component"], ep + "/component");
        // A missing "arg" is treated like null. The conditional yields a temporary, which the
        // const reference keeps alive.
        const Json& arg = e.contains("arg") ? e["arg"] : Json();
        if (call.component.empty() && call.method == "SetActive") {
            call.arg = c.argument(arg, ep + "/arg", ArgKind::Bool);
        } else {
            const MethodInfo* m = nullptr;
            for (auto& comp : call.target->components()) {
                // With a component named, others are passed over; without one, the first component
                // that has the method decides which argument kind is expected.
                if (!call.component.empty() && comp->typeName() != call.component) continue;
                if ((m = comp->type().method(call.method))) break;
            }
            if (!m) c.fail(ep + "/method", "a bindable method of " + call.target->path() + " (\"" + call.method + "\" is none)");
            // For a method that takes nothing, an "arg" in the file is ignored.
            call.arg = m->arg == ArgKind::None ? Arg{} : c.argument(arg, ep + "/arg", m->arg);
        }
        v.calls.push_back(std::move(call));
    }
}

std::string FieldCodec<CallbackList>::text(const CallbackList& v) {
    std::string s = "[";
    for (size_t i = 0; i < v.calls.size(); ++i)
        s += (i ? ", " : "") + objectPathText(v.calls[i].target.get()) + "." + v.calls[i].method;
    return s + "]";
}

}  // namespace engine
