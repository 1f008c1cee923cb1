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

    // Engine side: called once at the start of every frame.
    void beginFrame(float realDt);

    bool held(std::string_view name) const;
    bool wentDown(std::string_view name) const;
    bool wentUp(std::string_view name) const;
    float axisRaw(std::string_view name) const;
    float axis(std::string_view name) const;

private:
    struct Button { bool wanted = false, held = false, down = false, up = false; int tapFrames = 0; };
    struct Axis { float raw = 0, wanted = 0, smooth = 0; };
    std::unordered_map<std::string, Button> buttons_;
    std::unordered_map<std::string, Axis> axes_;
};

}  // namespace engine
