#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/ui/UIWindowBase.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/mvc/Mediator.h"
#include "platform/tween/Tween.h"
#include "progression/RewardDataWrapper.h"

namespace Quendra::UI {

// The reward pop-up: grants a bundle the moment it is shown, can double it after a rewarded
// advertisement, and flies the items away when the player collects them.
// Refreshed with (RewardDataWrapper, string position[, std::function<void()> called after closing]).
class ChapRewardUI : public UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.ChapRewardUI")

    using CloseCallback = std::function<void()>;
    static constexpr const char* LEVEL_BOX = "level_box";

    engine::Button* doubleGetButton = nullptr;
    engine::Button* normalGetButton = nullptr;
    engine::Button* normalMidGetButton = nullptr;
    engine::RectTransform* twiceRewardTips = nullptr;
    engine::SpritePtr swapSprite;
    engine::SpritePtr bombSprite;
    engine::RectTransform* left = nullptr;
    engine::RectTransform* middle = nullptr;
    engine::RectTransform* right = nullptr;
    engine::Image* leftLight = nullptr;
    engine::Image* middleLight = nullptr;
    engine::Image* rightLight = nullptr;
    engine::Image* leftImage = nullptr;
    engine::Image* middleImage = nullptr;
    engine::Image* rightImage = nullptr;
    engine::Text* leftText = nullptr;
    engine::Text* middleText = nullptr;
    engine::Text* rightText = nullptr;
    engine::RectTransform* itemFlyEndTrans = nullptr;

    engine::Vector3 mLeftOriginalPos, mRightOriginalPos, mMiddleOriginalPos;
    engine::Vector3 mRotateVec{0, 0, 360};
    std::string rewardPos;
    bool showDoubleButton = false;
    std::optional<Parlow::Scripts::Game::RewardDataWrapper> mData;
    CloseCallback mCloseCallback;
    bool mTwiceAnim = false;
    std::vector<engine::Weak<engine::GameObject>> mCoinVFXList;

    static constexpr float SLOT_SPREAD = 130;
    static constexpr float LIGHT_TURN_SECONDS = 20;

    void Awake() override;
    void OnOpen() override;
    void OnClose() override;
    void OnRefresh(const UIObjs& args) override;
    void OnBackPressed() override {}
    void EnterAnim(UIAnimCallBack animComplete, UICallBack callBack, UIObjs objs) override;
    void ExitAnim(UIAnimCallBack animComplete, UICallBack callBack, UIObjs objs) override;

    // The next refresh shows its bundle without granting it: the opener has paid it already (the lucky
    // wheel pays at its landing, so a prize is never lost to the pop-up's delay).
    static void ShowNextWithoutGrant(bool on = true) { sShowWithoutGrant = on; }

    // "just.receove.by.chap.reward": grants the bundle again and shows it doubled.
    void ReceiveTwiceRewardHandler();
    void ShowRewardInfo();
    // The collect flight; runs onClosing once, 1.2 s in, when the window starts to close.
    void PlayCollectFlight(std::function<void()> onClosing);

    // Endless loops now running (lights, floats, the tips' shake), for checks that reopening never stacks them.
    int RunningLoops() const;

    static void RegisterType();

private:
    void SetButtons();
    void Grant();
    void ShowSlot(engine::Image* image, engine::Text* text, const Parlow::Scripts::Game::RewardDataWrapper::Reward& pair);
    void KillLoops();
    void StartFloats();
    std::vector<tween::Tween> mLoops;
    static inline bool sShowWithoutGrant = false;
};

class ChapRewardUIMediator : public mvc::Mediator {
public:
    static constexpr const char* NAME = "ChapRewardUIMediator";
    explicit ChapRewardUIMediator(ChapRewardUI* view);
    std::vector<std::string> ListNotificationInterests() const override;
    void HandleNotification(const mvc::Notification& note) override;
    void OnRegister() override;

    // Ignored while a collection is under way.
    void CollectionNormalReward();
    bool mGotItButtonClick = false;

private:
    engine::Weak<ChapRewardUI> mView;
    // Cleared with the mediator, so a late flight callback does not reach it.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

}  // namespace Quendra::UI
