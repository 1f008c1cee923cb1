#pragma once
// Markers for pieces of interface that appear in the other language: TranslateObject
// translates its subtree on its first frame, TranslateObject_enable each time it is enabled
// (for panels that are shown and hidden and may get new texts meanwhile).
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace loc {

class TranslateObject : public engine::Component {
public:
    static void describe(engine::TypeInfo<TranslateObject>&) {}
    void onFirstFrame() override;
};

class TranslateObject_enable : public engine::Component {
public:
    static void describe(engine::TypeInfo<TranslateObject_enable>&) {}
    void onEnable() override;
};

}  // namespace loc
