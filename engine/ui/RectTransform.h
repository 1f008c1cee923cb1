#pragma once
// Layout rectangle of an interface object. The rectangle is anchored to the parent's
// rectangle: anchorMin/anchorMax are normalised points of the parent rect, sizeDelta is the
// size beyond the anchors' span, pivot the normalised point of this rect that sits at
// anchoredPosition from the anchors (blended by pivot when they differ).
//
// The object's Transform carries the result: its local position is the pivot's place in the
// parent's local space, so world corners follow the Transform, including a position set
// directly (that move is taken back into anchoredPosition at the next query).
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Resources.h"

namespace engine {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};  // canvas units
    Vec2 sizeDelta{100, 100};     // canvas units

    // This rect in its own local units, relative to the pivot: x, y of the lower-left corner.
    Rect rect();
    // World corners: bottom-left, top-left, top-right, bottom-right. On a canvas drawn over
    // the screen these are screen pixels.
    std::array<Vec3, 4> worldCorners();
    // Writes the layout into the Transform now (queries do it too).
    void applyLayout();

    // The object's RectTransform, added when it has none.
    static RectTransform& ensure(SceneObject& object);

    void onCreate() override;
    void onEnable() override;
    static void describe(TypeInfo<RectTransform>& t);

private:
    Rect layout();
    RectTransform* parentRect();
    bool applied_ = false;
    Vec3 appliedLocal_{0};
};

}  // namespace engine
