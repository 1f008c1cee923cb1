#pragma once
// Shows its object only in the Chinese interface; with a `loading` object, shows that too, but
// only the first time in the process.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine { class SceneObject; }

namespace sdk {

class guoneishow : public engine::Component {
public:
    static void describe(engine::TypeInfo<guoneishow>& t);

    // The loading object has been shown in this process; never reset.
    static bool hasshow;
    engine::Ref<engine::SceneObject> loading;  // optional

    void onFirstFrame() override;
};

}  // namespace sdk
