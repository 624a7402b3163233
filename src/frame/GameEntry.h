#pragma once
#include <functional>

#include "MonoSingleton.h"

namespace Quendra {

// The main-scene entry: once the loading screen ends, it starts the managers and opens the first
// screen, then runs the pop-up chain of the home page.
class GameEntry : public MonoSingleton<GameEntry> {
public:
    ENGINE_COMPONENT(GameEntry)

    // Window classes of the first screen and the chain.
    static constexpr const char* HOME_PAGE = "Quendra.UI.HomePageUI";
    static constexpr const char* DAILY_BONUS_VIEW = "Quendra.UI.DailyBonusGetView";
    static constexpr const char* WHEEL_VIEW = "Quendra.UI.WheelView";
    // A registration before this moment predates the tutorial: such a player is not sent through it again.
    static constexpr std::int64_t LEGACY_REG_TIME_STAMP = 1648133999;

    // Once per launch.
    void MainSceneLoad();
    // The chain: daily bonus, then the wheel, then the event end or start pop-up. One window opens
    // at a time; the next step runs when it closes, or at once when it cannot open.
    void PopWindow();

    // Times MainSceneLoad ran in this process (a launch runs it once).
    static int MainSceneLoads() { return mMainSceneLoads; }

    static void RegisterType();

private:
    static void PopWheelOrEvent();
    static void PopEventPair();
    static inline int mMainSceneLoads = 0;
};

}  // namespace Quendra
