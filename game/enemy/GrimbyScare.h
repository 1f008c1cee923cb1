#pragma once
// The last thing a caught player sees: Grimby looms a step in front of the view, which snaps to
// his face, he strikes his pose and screams. The defeat waits `seconds` for it before its panel
// comes up.
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class Animator;
class AudioSource;
class Camera;
class SceneObject;
}  // namespace engine

namespace game {

class GrimbyScare : public engine::Component {
public:
    engine::Ref<engine::SceneObject> face;   // where the view turns: his head
    engine::Ref<engine::Camera> camera;      // the player's view; the main camera when not set
    engine::Ref<engine::AudioSource> voice;  // flat source for the scream
    engine::AudioClipPtr scream;
    engine::Ref<engine::Animator> animator;  // his figure's; plays `pose` (held still, it stays)
    std::string pose = "Scare";
    float standOff = 1.1f;  // metres from the view to him, over the ground
    float seconds = 1.4f;   // game seconds from the catch to the defeat panel
    bool scaring = false;  // from Begin() to End(); the view stays on him while it is set

    // Turns the view to him and screams. Inactive (Grimby switched off) it does nothing.
    void Begin();
    // Lets the view go: the defeat calls it when its panel comes up, so that play taken up
    // again from there looks where the player turns.
    void End() { scaring = false; }

    void onAfterFrame() override;

    static void describe(engine::TypeInfo<GrimbyScare>& t);

private:
    void look();
    void loom();
};

}  // namespace game
