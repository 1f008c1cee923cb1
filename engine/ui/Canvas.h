#pragma once
// The root of a piece of interface. A canvas drawn over the screen is placed by the engine:
// its rectangle covers the screen, and its world units are screen pixels (x to the right,
// y up, origin at the lower-left corner), whatever its parent.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/core/TypeInfo.h"

namespace engine {

enum class CanvasRenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    bool pixelPerfect = false;
    int sortingOrder = 0;  // higher draws on top

    // Screen pixels per canvas unit: the CanvasScaler's on this object, else 1.
    float scaleFactor() const;
    // True for a canvas drawn over the screen with no canvas above it: the engine places it.
    bool isScreenRoot() const;

    void onCreate() override;
    static void describe(TypeInfo<Canvas>& t);
};

enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class CanvasScaler : public Component {
public:
    CanvasScaleMode uiScaleMode = CanvasScaleMode::ConstantPixelSize;
    float scaleFactor = 1;                 // ConstantPixelSize: screen pixels per unit
    Vec2 referenceResolution{800, 600};    // ScaleWithScreenSize: the layout's design size, pixels
    float matchWidthOrHeight = 0;          // 0 follows the width, 1 the height, between blends

    // Screen pixels per canvas unit for a screen of that size.
    float factorFor(Vec2 screen) const;
    static void describe(TypeInfo<CanvasScaler>& t);
};

// The screen the interface is laid out on. The platform sets it; headless it stays 1280 × 720.
class UiSystem : public System {
public:
    Vec2 screenSize{1280, 720};  // pixels
};

// The screen size of that engine (the default when it has no UiSystem).
class Engine;
Vec2 screenSizeOf(const Engine& engine);

}  // namespace engine
