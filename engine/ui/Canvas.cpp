/*
 * Works out how many screen pixels a canvas unit takes and which part of the screen the interface
 * may use. Both start from UiSystem: its screen size less the covered bottom strip gives the
 * interface area. Canvas::scaleFactor passes that area, not the whole screen, to
 * CanvasScaler::factorFor, so a covered strip can shrink a scaled layout as well as move it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float CanvasScaler::factorFor(Vec2 screen) const {
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    // A zero side would make the divisions and logarithms below infinite or undefined.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // Blend in log space so that a screen twice as wide and half as high is a factor of 1
    // at a match of 0.5.
    float w = std::log2(screen.x / referenceResolution.x);
    float h = std::log2(screen.y / referenceResolution.y);
    // With an 800 x 600 reference, a 1600 x 600 screen and a match of 0.5, the logs are 1 and 0,
    // the blend is 0.5 and the factor about 1.41.
    return std::exp2(lerp(w, h, clamp01(matchWidthOrHeight)));
}

void CanvasScaler::describe(TypeInfo<CanvasScaler>& t) {
    t.field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .field("scaleFactor", &CanvasScaler::scaleFactor)
        .field("referenceResolution", &CanvasScaler::referenceResolution)
        .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

float Canvas::scaleFactor() const {
    const CanvasScaler* s = object().getComponent<CanvasScaler>();
    const Rect area = interfaceAreaOf(engine());
    return s ? s->factorFor({area.width, area.height}) : 1.0f;
}

bool Canvas::isScreenRoot() const {
    if (renderMode != CanvasRenderMode::ScreenSpaceOverlay) return false;
    // A canvas anywhere above counts, whatever its own render mode.
    for (SceneObject* p = object().parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return false;
    return true;
}

void Canvas::onCreate() { RectTransform::ensure(object()); }

void Canvas::describe(TypeInfo<Canvas>& t) {
    t.field("renderMode", &Canvas::renderMode)
        .field("pixelPerfect", &Canvas::pixelPerfect)
        .field("sortingOrder", &Canvas::sortingOrder);
}

Vec2 screenSizeOf(const Engine& engine) {
    const UiSystem* ui = engine.findSystem<UiSystem>();
    return ui ? ui->screenSize : UiSystem{}.screenSize;
}

namespace {
// Never so much that nothing is left to lay out on.
float coveredOf(const Engine& engine, float screenHeight) {
    const UiSystem* ui = engine.findSystem<UiSystem>();
    const float covered = ui ? ui->coveredBottom : 0;
    // On a screen 720 high, 800 covered counts as 360 and a negative value as 0. NaN would pass
    // through the clamp, so it is tested first.
    return std::isfinite(covered) ? std::clamp(covered, 0.0f, screenHeight * 0.5f) : 0;
}
}  // namespace

Rect interfaceAreaOf(const Engine& engine) {
    const Vec2 screen = screenSizeOf(engine);
    const float covered = coveredOf(engine, screen.y);
    // With 100 of 1280 x 720 covered this is {0, 100, 1280, 620}: y runs up, so the area starts
    // where the strip ends.
    return {0, covered, screen.x, screen.y - covered};
}

bool coveredByHost(const Engine& engine, Vec2 point) {
    // A point exactly on the strip's upper edge belongs to the interface.
    return point.y < coveredOf(engine, screenSizeOf(engine).y);
}

}  // namespace engine
