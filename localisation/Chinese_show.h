#pragma once
// Shows its object only in the Chinese interface, or only in the English one; checked on the
// first frame and again at every enabling.
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace loc {

enum class chinaShow : int { chinese_show = 0, english_show = 1 };

class Chinese_show : public engine::Component {
public:
    chinaShow showType = chinaShow::chinese_show;

    static void describe(engine::TypeInfo<Chinese_show>& t);
    void onFirstFrame() override;
    void onEnable() override;

private:
    void apply();
};

}  // namespace loc
