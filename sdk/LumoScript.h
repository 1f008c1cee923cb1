#pragma once
// The once-a-day game-centre reward panel: the offer button shows until the reward of the day
// has been taken through the device vendor's game centre.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine { class SceneObject; }

namespace sdk {

// A day of the local calendar.
struct LocalDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int number() const { return year * 10000 + month * 100 + day; }  // yyyymmdd
};

class LumoScript : public engine::Component {
public:
    static void describe(engine::TypeInfo<LumoScript>& t);

    // Day of the month of the last reward; kept as it always was, older installs have only this.
    static constexpr const char* kDayKey = "lumo_gamecenter_day";
    // The full date (yyyymmdd) of the last reward, so that the same day of a later month counts
    // as a new day.
    static constexpr const char* kDateKey = "lumo_gamecenter_date";
    static constexpr const char* kRewardToast = "恭喜获得奖励";

    engine::Ref<engine::SceneObject> gamecenterLayer;  // the game-centre dialog
    engine::Ref<engine::SceneObject> btn1;             // the offer, while today's reward is open
    engine::Ref<engine::SceneObject> btn2;             // hidden with btn1 once taken

    // Today's local date; empty: the system's local clock.
    std::function<LocalDate()> localClock;

    void onFirstFrame() override;
    void clickbtn();
    void open();

    static LocalDate systemToday();

private:
    void rewardStep();
    LocalDate today() const { return localClock ? localClock() : systemToday(); }
};

}  // namespace sdk
