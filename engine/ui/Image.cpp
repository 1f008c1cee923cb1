/*
 * Registers the fields of both picture elements; each lists the inherited color and raycastTarget
 * itself, because Graphic has no describe of its own.
 */
#include "engine/ui/Image.h"

namespace engine {

void Image::describe(TypeInfo<Image>& t) {
    t.field("color", &Image::color).field("raycastTarget", &Image::raycastTarget).field("sprite", &Image::sprite);
}

void RawImage::describe(TypeInfo<RawImage>& t) {
    t.field("color", &RawImage::color).field("raycastTarget", &RawImage::raycastTarget).field("texture", &RawImage::texture);
}

}  // namespace engine
