#include "tools/level/LevelGrimby.h"

#include "tools/level/LevelParts.h"

namespace tools::level {

namespace {

// One of his part models (tools/content/GrimbyModels.cpp), placed at its joint.
Json part(const std::string& name, const std::string& model) {
    return object(name, {{{"type", "ModelRenderer"}, {"model", "models/" + model + ".glb"}}});
}

// A joint: an empty object at `position` whose children hang from it. The figure faces -z, so
// a positive pitch swings a hanging limb forward and tips an upright part (body, head) back.
Json joint(const std::string& name, V3 position, std::vector<Json> children) {
    Json o = object(name, {}, children);
    return at(o, position);
}

// Keys of one track: pairs of time and value.
struct Key {
    double t;
    V3 v;
};
Json track(const std::string& path, const char* property, std::vector<Key> keys) {
    Json k = Json::array();
    for (const Key& key : keys) k.push_back({{"t", num(key.t)}, {"v", vec(key.v.x, key.v.y, key.v.z)}});
    return {{"path", path}, {"property", property}, {"keys", k}};
}
Json angles(const std::string& path, std::vector<Key> keys) { return track(path, "localEulerAngles", std::move(keys)); }

// A looping stride of `length` seconds: legs swing by `leg` degrees, arms by `arm` around
// `reach` (forward is positive), the body leans `lean` degrees forward, sways `sway` degrees to
// each side and bobs `bob` metres.
Json stride(const std::string& name, double length, double leg, double arm, double reach, double lean, double sway,
            double bob) {
    const double h = length / 2, q = length / 4;
    Json tracks = Json::array({
        angles("HipL", {{0, {leg, 0, 0}}, {h, {-leg, 0, 0}}, {length, {leg, 0, 0}}}),
        angles("HipR", {{0, {-leg, 0, 0}}, {h, {leg, 0, 0}}, {length, {-leg, 0, 0}}}),
        angles("Body/ShoulderL", {{0, {reach - arm, 0, 4}}, {h, {reach + arm, 0, 4}}, {length, {reach - arm, 0, 4}}}),
        angles("Body/ShoulderR", {{0, {reach + arm, 0, -4}}, {h, {reach - arm, 0, -4}}, {length, {reach + arm, 0, -4}}}),
        // Seen from the front (he always faces the viewer), the stride shows as a sway.
        angles("Body", {{0, {-lean, 0, sway}}, {h, {-lean, 0, -sway}}, {length, {-lean, 0, sway}}}),
        track("Body", "localPosition",
              {{0, {0, 1.0, 0}}, {q, {0, 1.0 + bob, 0}}, {h, {0, 1.0, 0}}, {h + q, {0, 1.0 + bob, 0}}, {length, {0, 1.0, 0}}}),
    });
    return {{"name", name}, {"length", num(length)}, {"loop", true}, {"tracks", tracks}};
}

Json idle() {
    Json tracks = Json::array({
        angles("HipL", {{0, {0, 0, 0}}, {3, {0, 0, 0}}}),
        angles("HipR", {{0, {0, 0, 0}}, {3, {0, 0, 0}}}),
        angles("Body/ShoulderL", {{0, {4, 0, 5}}, {1.5, {8, 0, 7}}, {3, {4, 0, 5}}}),
        angles("Body/ShoulderR", {{0, {4, 0, -5}}, {1.5, {8, 0, -7}}, {3, {4, 0, -5}}}),
        angles("Body", {{0, {-6, 0, 0}}, {1.5, {-9, 0, 0}}, {3, {-6, 0, 0}}}),
        angles("Body/Head", {{0, {-10, 0, 0}}, {1.5, {-10, 0, 9}}, {3, {-10, 0, 0}}}),
        angles("Body/Head", {{0, {10, 0, 0}}, {1.5, {10, 0, 9}}, {3, {10, 0, 0}}}),
    });
    return {{"name", "Idle"}, {"length", 3}, {"loop", true}, {"tracks", tracks}};
}

// Caught: he rears up over the player, arms raised high, head down at them.
Json scare() {
    Json tracks = Json::array({
        angles("HipL", {{0, {0, 0, 4}}}),
        angles("HipR", {{0, {0, 0, -4}}}),
        angles("Body", {{0, {-12, 0, 0}}}),
        track("Body", "localPosition", {{0, {0, 1.0, 0}}}),
        angles("Body/ShoulderL", {{0, {150, 0, 28}}}),
        angles("Body/ShoulderR", {{0, {150, 0, -28}}}),
        angles("Body/Head", {{0, {-30, 0, 0}}}),
    });
    return {{"name", "Scare"}, {"length", num(0.1)}, {"loop", false}, {"tracks", tracks}};
}

}  // namespace

Json grimbyVisual(const std::string& camera) {
    // The figure faces its -z. The billboard pitches the visual a quarter turn and turns its
    // yaw toward the viewer; the figure takes the pitch back, so it stands upright and only
    // ever turns about the vertical to face whoever looks at him.
    Json head = joint("Head", {0, 1.0, 0}, {part("Skull", "grimby_head")});
    // Arms hang to below his knees.
    Json armL = joint("ShoulderL", {-0.27, 0.84, 0}, {part("Arm", "grimby_arm")});
    Json armR = joint("ShoulderR", {0.27, 0.84, 0}, {part("Arm", "grimby_arm")});
    Json body = joint("Body", {0, 1.0, 0}, {part("Torso", "grimby_torso"), armL, armR, head});
    Json legL = joint("HipL", {-0.12, 1.0, 0}, {part("Leg", "grimby_leg")});
    Json legR = joint("HipR", {0.12, 1.0, 0}, {part("Leg", "grimby_leg")});
    Json figure = object("Figure",
                         {{{"type", "Animator"},
                           {"states", Json::array({idle(), stride("Walk", 1.1, 24, 16, 6, 8, 4, 0.03),
                                                   stride("Chase", 0.6, 40, 18, 70, 22, 7, 0.06), scare()})},
                           {"defaultState", "Idle"}}},
                         {legL, legR, body});
    turned(figure, -90, 0, 0);
    return object("Visual", {{{"type", "GrimbyBillboarding"}, {"theCam", refTo(camera)}, {"useStaticBillboard", false}}},
                  {figure});
}

}  // namespace tools::level
