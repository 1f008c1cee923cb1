/*
 * Shows the offer button only while today's reward is open, and grants the reward when the game
 * centre answers. open hands rewardStep to the bridge, which keeps it until the host reports
 * success; rewardStep then hides both buttons and stores today's date, which onFirstFrame compares
 * at the next start.
 */
#include "sdk/LumoScript.h"

#include <ctime>

#include "engine/core/Engine.h"
#include "engine/core/Text.h"
#include "sdk/ADManager.h"

namespace sdk {

void LumoScript::describe(engine::TypeInfo<LumoScript>& t) {
    t.field("gamecenterLayer", &LumoScript::gamecenterLayer)
        .field("btn1", &LumoScript::btn1)
        .field("btn2", &LumoScript::btn2)
        .method("clickbtn", &LumoScript::clickbtn)
        .method("open", &LumoScript::open);
}

LocalDate LumoScript::systemToday() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0: 124, 2, 5 becomes 2024, 3, 5, whose number() is
    // 20240305.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void LumoScript::onFirstFrame() {
    const LocalDate now = today();
    engine::KeyValueStore& store = engine().store();
    // The default 0 is no day of a month, so a fresh install never counts as taken.
    const int recorded = store.getOr(kDayKey, 0);
    engine().log().info("=======recourdday:" + engine::toText(recorded));
    // The day of the month alone would hide the offer on that day of every later month; the
    // full date decides wherever a reward has been stored with it.
    const std::optional<int> date = store.get(kDateKey);
    const bool taken = date ? *date == now.number() : recorded == now.day;
    btn1->setActive(!taken);
}

void LumoScript::clickbtn() { gamecenterLayer->setActive(true); }

void LumoScript::open() {
    engine::Ref<LumoScript> self(this);
    ADManager::_instance->enterLumoGameCenter([self] { self->rewardStep(); });
}

void LumoScript::rewardStep() {
    engine().log().info(" == enter==");
    btn1->setActive(false);
    btn2->setActive(false);
    ADManager::_instance->androidToast(kRewardToast);
    const LocalDate now = today();
    engine().store().set(kDayKey, now.day);
    engine().store().set(kDateKey, now.number());
}

}  // namespace sdk
