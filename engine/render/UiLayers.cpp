/*
 * Walks the screen interface in drawing order and uses that walk for pointer hits. forEachUiObject
 * sorts the root canvases and descends each tree; topmostUiObjectAt runs the same walk and keeps
 * the last match, so drawing and picking agree.
 */
#include "engine/render/UiLayers.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// An inactive object ends the walk for its whole subtree. Objects under a nested canvas still get
// the canvas the walk started from.
void walk(SceneObject& o, Canvas& canvas, const std::function<void(SceneObject&, Canvas&)>& fn) {
    if (!o.activeInHierarchy()) return;
    fn(o, canvas);
    for (SceneObject* c : o.children()) walk(*c, canvas, fn);
}

// Inside the quad bottom-left, top-left, top-right, bottom-right (any rotation, convex).
bool inside(const std::array<Vec3, 4>& q, Vec2 p) {
    // The point is inside when it lies on the same side of all edges. A zero cross product is
    // skipped, so points on the border count; a quad without area leaves sign at 0 and holds
    // nothing.
    float sign = 0;
    for (int i = 0; i < 4; ++i) {
        Vec2 a(q[size_t(i)]), b(q[size_t((i + 1) % 4)]);
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (cross == 0) continue;
        if (sign == 0) sign = cross;
        else if ((cross > 0) != (sign > 0)) return false;
    }
    return sign != 0;
}
}  // namespace

void forEachUiObject(Engine& engine, const std::function<void(SceneObject&, Canvas&)>& fn) {
    std::vector<Canvas*> roots;
    for (Canvas* c : engine.findAll<Canvas>())
        if (c->enabled() && c->isScreenRoot()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : roots) walk(c->object(), *c, fn);
}

SceneObject* topmostUiObjectAt(Engine& engine, Vec2 screen, const std::function<bool(SceneObject&)>& catches) {
    SceneObject* hit = nullptr;
    forEachUiObject(engine, [&](SceneObject& o, Canvas&) {
        auto* rt = o.getComponent<RectTransform>();
        if (!rt) return;
        bool catcher = false;
        if (auto* g = o.getComponent<Graphic>(); g && g->isVisible() && g->raycastTarget) catcher = true;
        if (!catcher && catches && catches(o)) catcher = true;
        if (catcher && inside(rt->worldCorners(), screen)) hit = &o;
    });
    return hit;
}

}  // namespace engine
