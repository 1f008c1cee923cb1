#include "game/enemy/GrimbyScare.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"

namespace game {

void GrimbyScare::Begin() {
    if (!isActiveAndEnabled()) return;
    if (!camera) camera = engine::Camera::main(engine());
    scaring = true;
    loom();
    look();
    if (engine::Animator* a = animator.get(); a && a->findState(pose)) a->play(pose);
    if (engine::AudioSource* v = voice.get(); v && scream) v->playOneShot(scream);
}

// After every frame, so the controller's look and head motion of that frame cannot turn the
// view away again.
void GrimbyScare::onAfterFrame() {
    if (scaring) look();
}

// Caught, he may stand anywhere from a step away to inside the player's body; he is put at
// arm's length along the line between them, so his face fills the view without clipping it.
void GrimbyScare::loom() {
    engine::Camera* cam = camera.get();
    if (!cam) return;
    const engine::Vec3 eye = cam->object().transform().position();
    engine::Vec3 here = object().transform().position();
    engine::Vec3 away(here.x - eye.x, 0, here.z - eye.z);
    const float len = glm::length(away);
    away = len > 1e-3f ? away / len : engine::Vec3(cam->object().transform().forward().x, 0, cam->object().transform().forward().z);
    if (glm::length(away) < 1e-3f) return;
    away = glm::normalize(away);
    const engine::Vec3 to(eye.x + away.x * standOff, here.y, eye.z + away.z * standOff);
    if (engine::NavAgent* agent = object().getComponent<engine::NavAgent>(); agent && agent->isOnNavMesh()) agent->warp(to);
    else object().transform().setPosition(to);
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
        .field("animator", &GrimbyScare::animator)
        .field("pose", &GrimbyScare::pose)
        .field("standOff", &GrimbyScare::standOff)
        .field("seconds", &GrimbyScare::seconds)
        .field("scaring", &GrimbyScare::scaring)
        .method("Begin", &GrimbyScare::Begin)
        .method("End", &GrimbyScare::End);
}

}  // namespace game
