/*
 * Binds field names to the text element's members, including color and raycastTarget, which come
 * from the Graphic base.
 */
#include "engine/ui/Text.h"

namespace engine {

void Text::describe(TypeInfo<Text>& t) {
    t.field("color", &Text::color)
        .field("raycastTarget", &Text::raycastTarget)
        .field("text", &Text::text)
        .field("font", &Text::font)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment);
}

}  // namespace engine
