/*
 * Creation goes through RectTransform::ensure, which keeps a rectangle already there.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::onCreate() { RectTransform::ensure(object()); }

}  // namespace engine
