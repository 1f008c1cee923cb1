#pragma once
// Animation controller: named states of keyframe tracks, played by name on layers. Each
// track drives one property of this object or of a descendant named by path: local position,
// local Euler angles (degrees), local scale, or the colour of an interface element. Keys are
// interpolated linearly; a state that does not loop holds its last pose at its end.
//
// In scene files:
//   {"type": "Animator", "states": [{"name": "Panel In", "length": 0.5, "loop": false,
//     "tracks": [{"path": "Window", "property": "localScale",
//                 "keys": [{"t": 0, "v": [0, 0, 1]}, {"t": 0.5, "v": [1, 1, 1]}]}]}]}
// property: "localPosition", "localEulerAngles", "localScale" or "color".
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class Graphic;

enum class AnimProperty { LocalPosition, LocalEulerAngles, LocalScale, Color };

struct AnimKey {
    float time = 0;  // seconds from the state's start
    Vec4 value{0};   // xyz for vectors, rgba for colours
};

struct AnimTrack {
    std::string path;  // descendant path from the animator's object; empty: the object itself
    AnimProperty property = AnimProperty::LocalPosition;
    std::vector<AnimKey> keys;  // by increasing time
    static void describe(TypeInfo<AnimTrack>& t);
};

struct AnimState {
    std::string name;
    float length = 1;   // seconds; at least the last key's time is sensible
    bool loop = false;
    float speed = 1;    // playback rate factor
    std::vector<AnimTrack> tracks;
    static void describe(TypeInfo<AnimState>& t);
};

template <>
struct FieldCodec<AnimProperty> {
    static void read(AnimProperty& v, const Json& j, LoadContext& c, const std::string& p);
    static std::string text(const AnimProperty& v);
    static bool parse(AnimProperty& v, std::string_view t);
};
template <>
struct FieldCodec<AnimKey> {  // {"t": seconds, "v": [1 to 4 numbers]}
    static void read(AnimKey& v, const Json& j, LoadContext& c, const std::string& p);
    static std::string text(const AnimKey& v);
    static bool parse(AnimKey&, std::string_view) { return false; }
};

class AnimSystem;

class Animator : public Component {
public:
    std::vector<AnimState> states;
    std::string defaultState;  // played when the animator is created; empty: none
    float speed = 1;           // playback rate factor of every layer

    // Starts a state from normalizedTime (0 start, 1 end) on a layer. An unknown state is
    // logged at error level and changes nothing.
    void play(const std::string& state, int layer = 0, float normalizedTime = 0);
    void playState(const std::string& state) { play(state); }  // bindable form
    void stop();

    // Name of the state last started on the layer; empty when none.
    const std::string& currentState(int layer = 0) const;
    // True while a state plays on the layer: a looping one always, another until its end.
    bool isPlaying(int layer = 0) const;
    // Time into the current state divided by its length (grows past 1 for loops).
    float normalizedTime(int layer = 0) const;
    const AnimState* findState(const std::string& name) const;

    // Moves every layer on by dt seconds and writes the pose (the AnimSystem calls this).
    void advance(float dt);

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    ~Animator() override;
    static void describe(TypeInfo<Animator>& t);

private:
    friend class AnimSystem;
    struct Binding {
        size_t track = 0;      // index in the state's tracks
        Ref<SceneObject> target;
        Ref<Graphic> graphic;  // for colour tracks
        size_t lastKey = 0;    // search hint: keys advance in time
    };
    struct Layer {
        int stateIndex = -1;
        float time = 0;  // seconds into the state
        bool ended = false;
        std::vector<Binding> bindings;
    };
    void bind(Layer& layer, const AnimState& state);
    void evaluate(Layer& layer);
    std::vector<Layer> layers_;
    AnimSystem* system_ = nullptr;
    int systemIndex_ = -1;
};

// Advances every enabled animator on the game clock, once a frame.
class AnimSystem : public System {
public:
    void frame(float dt) override;
    size_t count() const { return animators_.size(); }

private:
    friend class Animator;
    void add(Animator& a);
    void remove(Animator& a);
    std::vector<Animator*> animators_;
};

class TypeRegistry;
void registerAnimTypes(TypeRegistry& types);
void addAnimSystems(Engine& engine);

}  // namespace engine
