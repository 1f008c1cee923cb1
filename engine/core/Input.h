#pragma once
// Named buttons and axes, fed by a platform backend or a scenario script between frames.
//
// Buttons: "EKey", "Jump", "LeftShift", "LeftControl" and any other name a backend uses.
// Each frame a button reports whether it is held, went down this frame or went up this frame.
//
// Axes: "Horizontal", "Vertical", "Mouse X", "Mouse Y". The raw value is what the backend set.
// The smoothed value follows the raw one at kAxisSensitivity units per real second, and
// snaps to zero first when the raw value points the other way.
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class Input {
public:
    static constexpr float kAxisSensitivity = 3.0f;

    // Backend side: the state wanted from the next frame on.
    void setButton(std::string_view name, bool held);
    // Down in the next frame and up in the one after, even if nothing else happens.
    void tapButton(std::string_view name);
    void setAxis(std::string_view name, float value);
    // Adds to an axis for the current frame only, on top of what the backend set; for a
    // behaviour that turns its own input into an axis before the readers run (the look pad
    // feeds "Mouse X" and "Mouse Y"). The smoothed value takes it in as well.
    void addToAxisThisFrame(std::string_view name, float value);

    // Engine side: called once at the start of every frame.
    void beginFrame(float realDt);

    bool held(std::string_view name) const;
    bool wentDown(std::string_view name) const;
    bool wentUp(std::string_view name) const;
    float axisRaw(std::string_view name) const;
    float axis(std::string_view name) const;

private:
    struct Button { bool wanted = false, held = false, down = false, up = false; int tapFrames = 0; };
    struct Axis { float raw = 0, wanted = 0, smooth = 0, smoothBefore = 0; };
    static float approach(float smooth, float raw, float realDt);
    std::unordered_map<std::string, Button> buttons_;
    std::unordered_map<std::string, Axis> axes_;
    float realDt_ = 0;
};

}  // namespace engine
