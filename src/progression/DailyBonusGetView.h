/*
 * Declares the bonus window together with the mediator that connects its buttons and the doubling
 * notification to it. The view holds the pending item and the state of the current opening, while
 * the mediator keeps just a weak link and forwards events.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frame/ui/UIWindowBase.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/mvc/Mediator.h"
#include "progression/ItemType.h"

namespace Quendra::UI {

// The daily bonus: today's drawn item, claimed once, doubled once after a rewarded advertisement.
// Refreshed with [0] an action run after the window has closed.
class DailyBonusGetView : public UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.DailyBonusGetView")

    using CloseCallback = std::function<void()>;
    // The placement name that DoubleClickHandler passes to ShowRvAds.
    static constexpr const char* DOUBLE_RV = "daily_bonus_double";

    engine::Button* claim = nullptr;
    engine::Button* doubleClaim = nullptr;
    engine::Image* itemImage = nullptr;
    engine::Text* num = nullptr;
    engine::Text* title = nullptr;
    engine::Text* desc = nullptr;

    CloseCallback mCloseCallback;
    // The amount a claim will grant: the drawn count at first, twice that after GetDoubleReward.
    std::uint16_t mItemNum = 0;
    Parlow::Scripts::Game::ItemType mItemType = Parlow::Scripts::Game::ItemType::None;

    void Awake() override;
    void OnOpen() override;
    void OnRefresh(const UIObjs& args) override;
    // The back key is ignored, so it cannot dismiss the bonus unclaimed.
    void OnBackPressed() override {}
    void SkinUpdate() override;
    void ExitAnim(UIAnimCallBack animComplete, UICallBack callBack, UIObjs objs) override;

    // Both act once per opening; doubling only while its button shows.
    void ClaimHandler();
    void DoubleClickHandler();
    void GetDoubleReward();

    // True from the claim until the next OnOpen, so also while the window is closing.
    bool Claimed() const { return mClaimed; }

    static void RegisterType();

private:
    bool mClaimed = false;
    bool mDoubled = false;
};

class DailyBonusGetViewMediator : public mvc::Mediator {
public:
    static constexpr const char* NAME = "DailyBonusGetViewMediator";
    explicit DailyBonusGetViewMediator(DailyBonusGetView* view);
    std::vector<std::string> ListNotificationInterests() const override;
    void HandleNotification(const mvc::Notification& note) override;
    void OnRegister() override;

private:
    engine::Weak<DailyBonusGetView> mView;
};

}  // namespace Quendra::UI
