#pragma once
#include "frame/Singleton.h"

namespace Parlow::Scripts::Game {

// forward: the daily bonus; only the question the start-up pop-up chain asks. Tests set the answer.
class DailyBonusManager : public Quendra::Singleton<DailyBonusManager> {
public:
    // A bonus is due.
    bool CheckDailyBonus();
    void SetDueForTests(bool due) { mDue = due; }

private:
    friend class Quendra::Singleton<DailyBonusManager>;
    DailyBonusManager() = default;
    bool mDue = false;
};

}  // namespace Parlow::Scripts::Game
