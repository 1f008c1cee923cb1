#include "engine/ui/RectTransform.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform& RectTransform::ensure(SceneObject& object) {
    if (auto* r = object.getComponent<RectTransform>()) return *r;
    return object.addComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() {
    SceneObject* p = object().parent();
    if (!p) return nullptr;
    if (auto* r = p->getComponent<RectTransform>()) return r;
    // A canvas made from code a moment ago has not had its creation step yet; its rectangle
    // is needed now.
    return p->getComponent<Canvas>() ? &ensure(*p) : nullptr;
}

static const Canvas* screenCanvasOn(const SceneObject& o) {
    const Canvas* c = o.getComponent<Canvas>();
    return c && c->isScreenRoot() ? c : nullptr;
}

Rect RectTransform::rect() { return layout(); }
void RectTransform::applyLayout() { (void)layout(); }

Rect RectTransform::layout() {
    Transform& t = object().transform();
    if (const Canvas* c = screenCanvasOn(object())) {
        // Placed over the screen whatever the parent: centre of the interface's area (the
        // screen less what the host covers), unrotated, one world unit per screen pixel.
        const Rect area = interfaceAreaOf(engine());
        const Vec2 screen{area.width, area.height};
        float f = c->scaleFactor();
        t.setPosition({area.x + screen.x * 0.5f, area.y + screen.y * 0.5f, 0});
        t.setRotation(Quat{1, 0, 0, 0});
        Vec3 parentScale = object().parent() ? object().parent()->transform().lossyScale() : Vec3{1};
        auto safe = [](float v) { return v == 0 ? 1.0f : v; };
        t.setLocalScale({f / safe(parentScale.x), f / safe(parentScale.y), f / safe(parentScale.z)});
        pivot = {0.5f, 0.5f};
        sizeDelta = screen / f;
        applied_ = true;
        appliedLocal_ = t.localPosition();
        return {-0.5f * sizeDelta.x, -0.5f * sizeDelta.y, sizeDelta.x, sizeDelta.y};
    }
    Vec2 refMin{0}, refMax{0};
    if (RectTransform* p = parentRect()) {
        Rect pr = p->layout();
        Vec2 origin{pr.x, pr.y}, ps{pr.width, pr.height};
        refMin = origin + anchorMin * ps;
        refMax = origin + anchorMax * ps;
    }
    Vec2 ref = refMin + (refMax - refMin) * pivot;
    Vec3 local = t.localPosition();
    // A move of the Transform since our last write came from code that placed the object
    // directly; keep it by taking it into the anchored position.
    if (applied_ && (local.x != appliedLocal_.x || local.y != appliedLocal_.y)) anchoredPosition = Vec2{local} - ref;
    Vec3 want{ref + anchoredPosition, local.z};
    t.setLocalPosition(want);
    applied_ = true;
    appliedLocal_ = want;
    Vec2 s = (refMax - refMin) + sizeDelta;
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

std::array<Vec3, 4> RectTransform::worldCorners() {
    Rect r = rect();
    const Transform& t = object().transform();
    return {t.transformPoint({r.x, r.y, 0}), t.transformPoint({r.x, r.y + r.height, 0}),
            t.transformPoint({r.x + r.width, r.y + r.height, 0}), t.transformPoint({r.x + r.width, r.y, 0})};
}

void RectTransform::onCreate() { applyLayout(); }
void RectTransform::onEnable() { applyLayout(); }

void RectTransform::describe(TypeInfo<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .method("applyLayout", &RectTransform::applyLayout);
}

}  // namespace engine
