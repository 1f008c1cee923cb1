#include "game/enemy/GrimbyScare.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace game {

void GrimbyScare::Begin() {
    if (!isActiveAndEnabled()) return;
    if (!camera) camera = engine::Camera::main(engine());
    scaring = true;
    look();
    if (engine::AudioSource* v = voice.get(); v && scream) v->playOneShot(scream);
}

// After every frame, so the controller's look and head motion of that frame cannot turn the
// view away again.
void GrimbyScare::onAfterFrame() {
    if (scaring) look();
}

void GrimbyScare::look() {
    engine::Camera* cam = camera.get();
    engine::SceneObject* f = face.get();
    if (!cam || !f) return;
    engine::Transform& t = cam->object().transform();
    t.lookAt(f->transform().position(), engine::kUp);
}

void GrimbyScare::describe(engine::TypeInfo<GrimbyScare>& t) {
    t.field("face", &GrimbyScare::face)
        .field("camera", &GrimbyScare::camera)
        .field("voice", &GrimbyScare::voice)
        .field("scream", &GrimbyScare::scream)
        .field("seconds", &GrimbyScare::seconds)
        .field("scaring", &GrimbyScare::scaring)
        .method("Begin", &GrimbyScare::Begin);
}

}  // namespace game
