#pragma once
// The root of a piece of interface. A canvas drawn over the screen is placed by the engine:
// its rectangle covers the screen, and its world units are screen pixels (x to the right,
// y up, origin at the lower-left corner), whatever its parent.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Resources.h"  // Rect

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

// The screen the interface is laid out on. The platform sets its size; headless it stays
// 1280 × 720. The host may cover a strip along the bottom edge (a banner ad): screen canvases
// then lay out in the area above it, and pointers on the strip belong to the host.
class UiSystem : public System {
public:
    Vec2 screenSize{1280, 720};  // pixels
    float coveredBottom = 0;     // pixels along the bottom edge that the host covers
};

// The screen size of that engine (the default when it has no UiSystem).
class Engine;
Vec2 screenSizeOf(const Engine& engine);
// The part of the screen the interface lays out on: all of it less the covered strip
// (pixels, origin at the lower-left corner, y up).
Rect interfaceAreaOf(const Engine& engine);
// True for a screen point (pixels, y up) on the strip the host covers.
bool coveredByHost(const Engine& engine, Vec2 point);

}  // namespace engine
