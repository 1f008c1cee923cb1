#pragma once
// Picture elements: an Image shows a sprite, a RawImage a whole texture.
#include "engine/ui/Graphic.h"
#include "engine/ui/Resources.h"

namespace engine {

class Image : public Graphic {
public:
    SpritePtr sprite;

    static void describe(TypeInfo<Image>& t);
};

class RawImage : public Graphic {
public:
    TexturePtr texture;

    static void describe(TypeInfo<RawImage>& t);
};

}  // namespace engine
