/*
 * Builds scene objects as Json values for the level generator. An object starts with its name,
 * components and children; the chainable setters then add to it in place and return the same
 * reference. Each setter rebuilds the member order afterwards, so the output doesn't depend on the
 * order of the calls.
 */
#include "tools/level/LevelParts.h"

namespace tools::level {

Json object(const std::string& name, const std::vector<Json>& components, const std::vector<Json>& children) {
    Json o;
    o["name"] = name;
    if (!components.empty()) o["components"] = Json(components);
    if (!children.empty()) o["children"] = Json(children);
    return o;
}

namespace {
// Keeps the members in the loader's documented order whatever order the setters ran in.
void reorder(Json& o) {
    // Copies only these keys, so a member missing from this list is lost at the next reorder.
    static const char* const kOrder[] = {"name", "active", "layer", "transform", "components", "children"};
    Json sorted;
    for (const char* k : kOrder)
        if (o.contains(k)) sorted[k] = o[k];
    o = std::move(sorted);
}
Json& transformOf(Json& o) {
    if (!o.contains("transform")) {
        o["transform"] = Json::object();
        reorder(o);
    }
    // Looked up again because reorder replaces the whole of o, which would leave an earlier
    // reference dangling.
    return o["transform"];
}
void setTransform(Json& o, const char* key, Json value) {
    Json& t = transformOf(o);
    t[key] = std::move(value);
    static const char* const kOrder[] = {"position", "rotation", "scale"};
    // Calling turned and then at leaves rotation before position; the rebuild puts position first.
    // A key outside kOrder would be dropped here too.
    Json sorted;
    for (const char* k : kOrder)
        if (t.contains(k)) sorted[k] = t[k];
    t = std::move(sorted);
}
}  // namespace

Json& at(Json& o, V3 p) {
    setTransform(o, "position", vec(p.x, p.y, p.z));
    return o;
}
Json& turned(Json& o, double pitch, double yaw, double roll) {
    setTransform(o, "rotation", vec(pitch, yaw, roll));
    return o;
}
Json& scaled(Json& o, V3 s) {
    setTransform(o, "scale", vec(s.x, s.y, s.z));
    return o;
}
Json& inactive(Json& o) {
    o["active"] = false;
    reorder(o);
    return o;
}
Json& onLayer(Json& o, int layer) {
    o["layer"] = layer;
    reorder(o);
    return o;
}

Json refTo(const std::string& path) { return {{"ref", path}}; }
Json refTo(const std::string& path, const std::string& component) { return {{"ref", path}, {"component", component}}; }

Json call(const std::string& target, const std::string& method, Json arg, const std::string& component) {
    Json c;
    c["target"] = target;
    if (!component.empty()) c["component"] = component;
    c["method"] = method;
    // A null arg leaves the member out, so a call cannot carry an explicit null.
    if (!arg.is_null()) c["arg"] = std::move(arg);
    return c;
}

Json box(const std::string& name, V3 centre, V3 size, const std::string& texture, double tileSize) {
    Json material;
    material["texture"] = texture;
    // Zero or a negative tileSize writes no member at all.
    if (tileSize > 0) material["tileSize"] = num(tileSize);
    Json o = object(name, {{{"type", "BoxCollider"}}, {{"type", "MeshRenderer"}, {"mesh", "box"}, {"material", material}}});
    at(o, centre);
    // The setters work on the local o; returning by value copies it out before it goes away.
    return scaled(o, size);
}

}  // namespace tools::level
