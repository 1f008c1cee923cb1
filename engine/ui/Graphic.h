#pragma once
// What the interface draws: texts, images and raw images share a colour and a rectangle.
// An element is visible when its object is active in the hierarchy and the element enabled.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    bool isVisible() const { return isActiveAndEnabled(); }
    // Makes sure the object has a RectTransform (scene files may leave it out).
    void onCreate() override;
};

}  // namespace engine
