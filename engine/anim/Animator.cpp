/*
 * Plays keyframe animation on scene objects. Starting a state resolves its track paths to objects
 * and keeps them as bindings on the layer. Each frame AnimSystem calls advance on its registered
 * animators, which moves the clock of every playing layer and has evaluate sample the bound tracks
 * and write the pose. Animators join the system's list when enabled and leave it when disabled or
 * destroyed, since the list holds bare pointers. The codecs at the top turn scene file values into
 * properties and keys.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Text.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

struct PropertyName { AnimProperty p; const char* name; };
constexpr PropertyName kPropertyNames[] = {
    {AnimProperty::LocalPosition, "localPosition"},
    {AnimProperty::LocalEulerAngles, "localEulerAngles"},
    {AnimProperty::LocalScale, "localScale"},
    {AnimProperty::Color, "color"},
};

// currentState returns a reference, so its "none" answer needs a string that outlives the call.
const std::string kNoState;

}  // namespace

void FieldCodec<AnimProperty>::read(AnimProperty& v, const Json& j, LoadContext& c, const std::string& p) {
    // A value that is not a string becomes an empty one, which matches no property name and so
    // fails the same way as a misspelt name.
    std::string s = j.is_string() ? c.string(j, p) : std::string();
    if (!parse(v, s)) c.fail(p, "\"localPosition\", \"localEulerAngles\", \"localScale\" or \"color\"");
}
std::string FieldCodec<AnimProperty>::text(const AnimProperty& v) {
    for (auto& n : kPropertyNames)
        if (n.p == v) return n.name;
    return "?";
}
// Leaves v untouched when no name matches. The comparison is exact, case included.
bool FieldCodec<AnimProperty>::parse(AnimProperty& v, std::string_view t) {
    for (auto& n : kPropertyNames)
        if (t == n.name) {
            v = n.p;
            return true;
        }
    return false;
}

void FieldCodec<AnimKey>::read(AnimKey& v, const Json& j, LoadContext& c, const std::string& p) {
    if (!j.is_object() || !j.contains("t") || !j.contains("v")) c.fail(p, "{\"t\": SECONDS, \"v\": [NUMBERS]}");
    v.time = float(c.number(j["t"], p + "/t"));
    const Json& arr = j["v"];
    size_t n = c.arraySize(arr, p + "/v");
    if (n < 1 || n > 4) c.fail(p + "/v", "1 to 4 numbers");
    // Components the file leaves out keep these defaults, so a colour of three numbers is opaque:
    // [1, 0.5, 0] becomes (1, 0.5, 0, 1).
    v.value = Vec4{0, 0, 0, 1};
    for (size_t i = 0; i < n; ++i) v.value[int(i)] = float(c.number(c.element(arr, i), p + "/v/" + std::to_string(i)));
}
std::string FieldCodec<AnimKey>::text(const AnimKey& v) {
    return "{" + toText(v.time) + ": " + FieldCodec<Vec4>::text(v.value) + "}";
}

void AnimTrack::describe(TypeInfo<AnimTrack>& t) {
    t.field("path", &AnimTrack::path).field("property", &AnimTrack::property).field("keys", &AnimTrack::keys);
}

void AnimState::describe(TypeInfo<AnimState>& t) {
    t.field("name", &AnimState::name)
        .field("length", &AnimState::length)
        .field("loop", &AnimState::loop)
        .field("speed", &AnimState::speed)
        .field("tracks", &AnimState::tracks);
}

// --- Animator

const AnimState* Animator::findState(const std::string& name) const {
    for (const auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

// Restarts the layer even when the same state already plays there. Nothing is posed here: the
// first pose is written by the next advance. Both checks come before any change, so a refused call
// leaves the layer as it was.
void Animator::play(const std::string& state, int layer, float normalizedTime) {
    const AnimState* s = findState(state);
    if (!s) {
        engine().log().error("Animator on " + object().path() + ": no state \"" + state + "\"");
        return;
    }
    if (layer < 0 || layer > 15) {
        engine().log().error("Animator on " + object().path() + ": no layer " + std::to_string(layer));
        return;
    }
    // Layers are made on demand. Those below the requested one start with stateIndex -1, which
    // advance skips.
    if (size_t(layer) >= layers_.size()) layers_.resize(size_t(layer) + 1);
    Layer& l = layers_[size_t(layer)];
    // An index rather than a pointer is kept, so it stays usable if the states vector reallocates.
    l.stateIndex = int(s - states.data());
    // For a state 2 seconds long, 0.5 starts at 1 second. Negative values start at 0, and so do
    // NaN and infinity, which would otherwise stay in the layer's time.
    l.time = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) * s->length : 0;
    l.ended = false;
    bind(l, *s);
}

// The objects keep their current pose, and currentState and normalizedTime go on reporting the
// stopped state.
void Animator::stop() {
    for (auto& l : layers_) l.ended = true;
}

// Paths are looked up here rather than every frame, so an object added or renamed later is not
// picked up until the state is played again. A track that cannot be bound is logged and left out
// while the others still play.
void Animator::bind(Layer& layer, const AnimState& state) {
    layer.bindings.clear();
    layer.bindings.reserve(state.tracks.size());
    for (size_t ti = 0; ti < state.tracks.size(); ++ti) {
        const AnimTrack& track = state.tracks[ti];
        // sample reads the first and last key, so a track without keys must not reach it.
        if (track.keys.empty()) continue;
        SceneObject* target = track.path.empty() ? &object() : object().find(track.path);
        if (!target) {
            engine().log().error("Animator on " + object().path() + ": state \"" + state.name + "\" animates \"" +
                                 track.path + "\", which is not there");
            continue;
        }
        Binding b;
        b.track = ti;
        b.target = target;
        if (track.property == AnimProperty::Color) {
            b.graphic = target->getComponent<Graphic>();
            if (!b.graphic) {
                engine().log().error("Animator on " + object().path() + ": state \"" + state.name +
                                     "\" colours " + target->path() + ", which has no interface element");
                continue;
            }
        }
        layer.bindings.push_back(std::move(b));
    }
}

const std::string& Animator::currentState(int layer) const {
    if (layer < 0 || size_t(layer) >= layers_.size() || layers_[size_t(layer)].stateIndex < 0) return kNoState;
    return states[size_t(layers_[size_t(layer)].stateIndex)].name;
}

bool Animator::isPlaying(int layer) const {
    if (layer < 0 || size_t(layer) >= layers_.size()) return false;
    const Layer& l = layers_[size_t(layer)];
    return l.stateIndex >= 0 && !l.ended;
}

float Animator::normalizedTime(int layer) const {
    if (layer < 0 || size_t(layer) >= layers_.size()) return 0;
    const Layer& l = layers_[size_t(layer)];
    if (l.stateIndex < 0) return 0;
    float len = states[size_t(l.stateIndex)].length;
    // A state without length counts as finished, which also avoids dividing by zero.
    return len > 0 ? l.time / len : 1;
}

void Animator::advance(float dt) {
    // Layers run in index order and are not blended: where two drive the same property of one
    // object, the higher layer's value stays.
    for (Layer& l : layers_) {
        if (l.stateIndex < 0 || l.ended) continue;
        // States are scene data and cannot change while one plays, except through code that
        // edits `states`; a state list that shrank ends the layer instead of reading past it.
        if (size_t(l.stateIndex) >= states.size()) {
            l.ended = true;
            continue;
        }
        const AnimState& s = states[size_t(l.stateIndex)];
        l.time += dt * speed * s.speed;
        if (!s.loop && l.time >= s.length) {
            // The time is set to exactly the length before evaluate runs, so the end pose is
            // written even when a long frame jumps past it. From the next frame on the layer is
            // skipped.
            l.time = std::max(s.length, 0.0f);
            l.ended = true;
        }
        evaluate(l);
    }
}

// Interpolates between the two keys around t and holds the first or last value outside them. With
// keys at 0, 1 and 3 seconds, t = 2 lies in the second span with u = (2 - 1) / (3 - 1) = 0.5. The
// keys must be in time order and not empty.
static Vec4 sample(const std::vector<AnimKey>& keys, float t, size_t& hint) {
    if (t <= keys.front().time) {
        hint = 0;
        return keys.front().value;
    }
    if (t >= keys.back().time) return keys.back().value;
    // The hint is only good while time moves forward. When a loop wraps or the key list got
    // shorter, the search starts over from the first key.
    if (hint >= keys.size() - 1 || keys[hint].time > t) hint = 0;
    while (hint + 1 < keys.size() - 1 && keys[hint + 1].time <= t) ++hint;
    const AnimKey& a = keys[hint];
    const AnimKey& b = keys[hint + 1];
    float span = b.time - a.time;
    float u = span > 0 ? (t - a.time) / span : 1;
    return a.value + (b.value - a.value) * u;
}

void Animator::evaluate(Layer& l) {
    const AnimState& s = states[size_t(l.stateIndex)];
    float t = l.time;
    // A looping layer's time is never wrapped in place, which lets normalizedTime count rounds:
    // with length 2 and time 5 the pose is taken at 1 second while normalizedTime gives 2.5.
    if (s.loop && s.length > 0) t = std::fmod(l.time, s.length);
    for (Binding& b : l.bindings) {
        SceneObject* target = b.target.get();
        if (!target || b.track >= s.tracks.size()) continue;  // destroyed, or the state was edited
        const AnimTrack& track = s.tracks[b.track];
        if (track.keys.empty()) continue;
        Vec4 v = sample(track.keys, t, b.lastKey);
        Transform& tr = target->transform();
        switch (track.property) {
            case AnimProperty::LocalPosition: tr.setLocalPosition(Vec3{v}); break;
            case AnimProperty::LocalEulerAngles: tr.setLocalEulerAngles(Vec3{v}); break;
            case AnimProperty::LocalScale: tr.setLocalScale(Vec3{v}); break;
            case AnimProperty::Color:
                // The graphic has its own reference because it can go away while its object
                // remains.
                if (Graphic* g = b.graphic.get()) g->color = v;
                break;
        }
    }
}

void Animator::onCreate() {
    // A state played before the creation step (an object switched on and told to play in the
    // same frame) wins over the default one.
    bool playing = !layers_.empty() && layers_[0].stateIndex >= 0;
    if (!defaultState.empty() && !playing) play(defaultState);
}

void Animator::onEnable() {
    // The system_ test keeps an animator from being listed twice. Without an AnimSystem in the
    // engine it is simply not advanced.
    if (!system_)
        if (AnimSystem* s = engine().findSystem<AnimSystem>()) s->add(*this);
}

void Animator::onDisable() {
    if (system_) system_->remove(*this);
}

void Animator::onDestroy() {
    if (system_) system_->remove(*this);
}

// Last chance to leave the list before the pointer dangles. remove clears system_, so going
// through onDisable and onDestroy first does no harm.
Animator::~Animator() {
    if (system_) system_->remove(*this);
}

void Animator::describe(TypeInfo<Animator>& t) {
    t.field("states", &Animator::states)
        .field("defaultState", &Animator::defaultState)
        .field("speed", &Animator::speed)
        .method("play", &Animator::playState)
        .method("stop", &Animator::stop);
}

// --- AnimSystem

void AnimSystem::add(Animator& a) {
    a.system_ = this;
    a.systemIndex_ = int(animators_.size());
    animators_.push_back(&a);
}

// Removes in constant time by moving the last animator into the gap: taking A out of A, B, C
// leaves C, B. The order of the list is therefore not kept.
void AnimSystem::remove(Animator& a) {
    int i = a.systemIndex_;
    if (i < 0 || size_t(i) >= animators_.size() || animators_[size_t(i)] != &a) return;
    animators_[size_t(i)] = animators_.back();
    animators_[size_t(i)]->systemIndex_ = i;
    animators_.pop_back();
    a.system_ = nullptr;
    // Has to come after the moved animator's index is set: when a is itself the last entry, that
    // line writes to a.
    a.systemIndex_ = -1;
}

void AnimSystem::frame(float dt) {
    // By index: an animator's pose may switch objects off, which removes animators from the
    // list while it is walked.
    for (size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i];
        a->advance(dt);
        if (i < animators_.size() && animators_[i] != a) --i;  // a was swapped out; redo this slot
    }
}

void registerAnimTypes(TypeRegistry& types) { types.add<Animator>("Animator"); }

// Can be called again without adding a second system.
void addAnimSystems(Engine& engine) {
    if (!engine.findSystem<AnimSystem>()) engine.addSystem<AnimSystem>();
}

}  // namespace engine
