#pragma once
// Grimby's body: a tall, thin figure of part models (legs, body, long arms, a head with eyes
// that glow) under the camera-facing visual, and the animation states his gait picks.
#include "tools/level/JsonText.h"

namespace tools::level {

// Paths below the enemy object "Grimby".
inline constexpr const char* kGrimbyFigure = "Grimby/Visual/Figure";
inline constexpr const char* kGrimbyHead = "Grimby/Visual/Figure/Body/Head";

// The object "Visual" with its billboard and the figure inside; `camera` is the view's path.
Json grimbyVisual(const std::string& camera);

}  // namespace tools::level
