/*
 * Compares the last claim with the current time and draws a random bonus; neither step writes to
 * the profile, so the claimer must store the claim time itself.
 */
#include "DailyBonusManager.h"

#include "frame/GameFacade.h"
#include "frame/QuendraAPIExtension.h"
#include "frame/TimeTool.h"
#include "profile/UserProxy.h"

namespace Parlow::Scripts::Game {

bool DailyBonusManager::CheckDailyBonus() const {
    auto* facade = Quendra::GameFacade::Instance();
    auto* user = facade ? facade->UserProxy() : nullptr;
    // Without a profile no bonus is due.
    if (!user) return false;
    return Quendra::TimeTool::SpanADay(user->LastGetDailyBonusTime(), Quendra::TimeTool::GetCurTimeStamp());
}

DailyBonusManager::Bonus DailyBonusManager::GetTodayDailyBonus() const {
    return Quendra::QuendraAPIExtension::GetRandom(Quendra::TimeTool::IsNewUser() ? mNewBonusPool : mBonusPool);
}

}  // namespace Parlow::Scripts::Game
