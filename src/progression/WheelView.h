#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame/AnimationParam.h"
#include "frame/ui/UIWindowBase.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/mvc/Mediator.h"
#include "progression/WheelItem.h"

namespace Quendra::UI {

// The lucky wheel: six segments, the day's first spin free, five more after one rewarded advertisement
// each; two segments upgrade the wheel instead of paying, and every win makes that segment's prize
// larger and its chance smaller for the rest of the day. Refreshed with nothing or "pop_event_end".
class WheelView : public UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.WheelView")

    static constexpr int ANGLE_PER_ITEM = 60;
    static constexpr const char* POP_EVENT_END = "pop_event_end";
    static constexpr const char* SPIN_RV = "spin_wheel_rv";

    engine::Button* closeBtn = nullptr;
    engine::Button* spinBtn = nullptr;
    engine::Text* spinBtnText = nullptr;
    engine::RectTransform* wheel = nullptr;
    engine::Text* spinCountText = nullptr;
    engine::GameObject* rvIcon = nullptr;
    AnimationParam wheelAnimParam;
    std::vector<WheelItem*> items;

    const std::vector<std::int32_t> mOriCountList{3, -1, 5, 6, -1, 10};
    const std::map<std::int32_t, std::int32_t> mOriWeightList{{0, 100}, {1, 10}, {2, 100}, {3, 20}, {4, 10}, {5, 20}};
    std::vector<std::int32_t> mRewardCountList = mOriCountList;
    std::map<std::int32_t, std::int32_t> mRewardWeights = mOriWeightList;
    bool mSpinning = false;
    bool mPressSpinFlag = false;
    std::int32_t mRewardItemIndex = -1;
    rx::Subscription mTimerDisp;
    bool mPopEventEnd = false;

    // Spins used today: the saved count only while the last opening of the wheel was today, so a new
    // day offers the wheel again before it is opened. The start-up chain, the home page's tip and the
    // wheel all ask this.
    static std::int32_t UsedSpinsToday();
    // No spin used today.
    static bool IsSpinDue() { return UsedSpinsToday() == 0; }

    void Awake() override;
    void OnOpen() override;
    void OnClose() override;
    void OnRefresh(const UIObjs& args) override;
    void OnBackPressed() override;
    void SkinUpdate() override;
    void Update() override;

    void SpinHandler();
    void SpinAgainHandler();
    void RewardVideoFinishHandler();
    void RandomReward();
    void ExecSpin();
    void SpinWheel();
    void DispatchReward();
    void UpdateRewardWeights();
    bool IsUseUpFreeCount();
    void SetItemData();
    // Closes (animated) unless the wheel turns or its prize is still being shown.
    void CloseHandler();

    // From the landing until the prize pop-up has closed, nothing but the prize reacts.
    bool Busy() const { return mSpinning || mPressSpinFlag || mAwaitingPrize; }
    float TurnElapsed() const { return mTurnTime; }

    static void RegisterType();

private:
    void StoreCounts();
    void AfterPrizeClosed(std::int32_t index);
    bool mAwaitingPrize = false;
    float mTurnTime = 0, mTurnStart = 0, mTurnEnd = 0;
    std::string mSpinLabel;
};

class WheelViewMediator : public mvc::Mediator {
public:
    static constexpr const char* NAME = "WheelViewMediator";
    explicit WheelViewMediator(WheelView* view);
    std::vector<std::string> ListNotificationInterests() const override;
    void HandleNotification(const mvc::Notification& note) override;
    void OnRegister() override;

private:
    engine::Weak<WheelView> mView;
};

}  // namespace Quendra::UI
