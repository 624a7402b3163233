/*
 * Declares the pause window and the mediator that connects its buttons and the reward notification
 * to it. The view owns the offer tables and the current offer key; the mediator keeps no state
 * beyond a weak reference to the view. The button handlers are public because the mediator binds
 * them by method pointer.
 */
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "frame/ui/UIWindowBase.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/mvc/Mediator.h"
#include "progression/ItemType.h"

namespace Quendra::UI {

// The pause window over the game: continue, restart, home, and a rewarded offer of items.
class PauseView : public UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.PauseView")

    using RewardList = std::vector<std::pair<Parlow::Scripts::Game::ItemType, std::uint16_t>>;
    using RewardTable = std::map<std::string, RewardList>;

    // Targets are opened by registered name, so this window needs no include of their classes.
    // Each string must match the name its window is registered under.
    static constexpr const char* HOME_PAGE = "Quendra.UI.HomePageUI";
    static constexpr const char* CALENDAR_VIEW = "Quendra.UI.CalendarChallengeView";
    static constexpr const char* LEVEL_VIEW = "Quendra.UI.LevelView";
    static constexpr const char* REWARD_POPUP = "Quendra.UI.ChapRewardUI";
    // Must be a key of both reward tables, or the reward of a watched advertisement finds no offer
    // and opens no pop-up.
    static constexpr const char* DEFAULT_SHOW_KEY = "Undo_Hint";

    engine::Button* continuePlay = nullptr;
    engine::Button* home = nullptr;
    engine::Button* again = nullptr;
    engine::Button* watchRv = nullptr;
    engine::Button* close = nullptr;
    engine::Image* bottomBarBg = nullptr;
    engine::Image* leftBarBg = nullptr;
    engine::Text* title = nullptr;
    engine::Text* desc = nullptr;

    PauseView();

    void Awake() override;
    void OnOpen() override;
    void SkinUpdate() override;

    void OnContinueClick();
    void OnAgainClick();
    void OnWatchRvClick();
    void OnHomeClick();
    // "pause.rv.item.reward": opens the reward pop-up with the offer's items.
    void OnRvItemReward();

    const std::string& NeedShowKey() const { return mNeedShowKey; }
    const RewardTable& RewardDict() const { return mRewardDict; }

    static void RegisterType();

private:
    // Closes the game screen and then this window; saveEvent first stores the progress of a
    // running event.
    void LeaveGame(bool saveEvent);
    RewardTable mRewardDict;
    // Used in place of mRewardDict while TimeTool counts the player as new.
    RewardTable mNewUserRewardDict;
    std::string mNeedShowKey;
};

class PauseViewMediator : public mvc::Mediator {
public:
    static constexpr const char* NAME = "PauseViewMediator";
    explicit PauseViewMediator(PauseView* view);
    std::vector<std::string> ListNotificationInterests() const override;
    void HandleNotification(const mvc::Notification& note) override;
    void OnRegister() override;

private:
    // Weak, so a notification that arrives after the window is destroyed is dropped instead of
    // reaching a dead view.
    engine::Weak<PauseView> mView;
};

}  // namespace Quendra::UI
