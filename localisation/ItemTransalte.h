#pragma once
// A per-object replacement for the other language: a text, a picture, or both. It acts once,
// on its first frame, when the interface language is not the one the scenes are written in.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Resources.h"

namespace loc {

class ItemTransalte : public engine::Component {
public:
    std::string transstr;            // the text in the other language
    engine::SpritePtr trancsprite;   // the picture in the other language

    static void describe(engine::TypeInfo<ItemTransalte>& t);
    void onFirstFrame() override;
};

}  // namespace loc
