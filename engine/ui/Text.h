/*
 * Declares a string to draw together with its font, size and alignment.
 */
#pragma once
// A text element.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Resources.h"

namespace engine {

// Row by row: value / 3 is the row and value % 3 the column, so MiddleRight is 5.
enum class TextAlignment {
    UpperLeft = 0, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
public:
    std::string text;
    FontPtr font;
    int fontSize = 14;  // canvas units
    TextAlignment alignment = TextAlignment::UpperLeft;

    static void describe(TypeInfo<Text>& t);
};

}  // namespace engine
