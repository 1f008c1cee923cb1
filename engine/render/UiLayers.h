#pragma once
// The interface in the order it is drawn: screen canvases by sorting order (equal orders in
// scene order), and within a canvas each object before its children, children in order. What
// is drawn later is on top, so the same order answers which element a pointer is over.
#include <functional>

#include "engine/core/Math.h"

namespace engine {

class Engine;
class SceneObject;
class Canvas;

// Calls fn for every active object of every screen canvas (the canvas objects included), in
// drawing order. fn gets the object and the screen canvas it belongs to.
void forEachUiObject(Engine& engine, const std::function<void(SceneObject&, Canvas&)>& fn);

// The topmost object under a screen point (pixels, origin at the lower-left, y up) that
// catches pointers: a visible graphic with raycastTarget, or an object with an enabled
// component that `catches` accepts (buttons of any kind). Null when the point is over none.
// Objects without a RectTransform are skipped.
SceneObject* topmostUiObjectAt(Engine& engine, Vec2 screen,
                               const std::function<bool(SceneObject&)>& catches = {});

}  // namespace engine
