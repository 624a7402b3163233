#include "DailyBonusManager.h"

#include "frame/ForwardCalls.h"

namespace Parlow::Scripts::Game {

bool DailyBonusManager::CheckDailyBonus() {
    Quendra::ForwardCalls::Note("DailyBonusManager.CheckDailyBonus");
    return mDue;
}

}  // namespace Parlow::Scripts::Game
