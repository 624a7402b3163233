/*
 * Runs the lucky wheel from the draw to the payout. A click reaches SpinHandler through the
 * mediator; RandomReward draws the segment before anything moves, ExecSpin raises a flag, and
 * Update starts the turn, advances it and calls DispatchReward at the landing. The result is thus
 * fixed at the draw and the animation only leads to it. The user profile keeps the day's state;
 * OnOpen copies weights and prize counts from it, so a change to these copies must be written back
 * to last beyond the window.
 */
#include "WheelView.h"

#include <algorithm>
#include <cstdio>

#include "frame/ConstDefine.h"
#include "frame/GameFacade.h"
#include "frame/I18N.h"
#include "frame/I18NText.h"
#include "frame/LogManager.h"
#include "frame/NotiName.h"
#include "frame/ParlowConst.h"
#include "frame/QuendraAPIExtension.h"
#include "frame/TimeTool.h"
#include "frame/ui/ClickBinding.h"
#include "frame/ui/UIHelper.h"
#include "frame/ui/UIManager.h"
#include "frame/ui/UIWindowFields.h"
#include "frame/ui/UIWindowRegistry.h"
#include "events/EventActivityManager.h"
#include "platform/engine/Engine.h"
#include "profile/UserProxy.h"
#include "progression/ChapRewardUI.h"
#include "progression/ItemManager.h"
#include "progression/RewardDataWrapper.h"
#include "services/GameAdsManager.h"
#include "services/GameLogManager.h"
#include "frame/ui/PopupHelpers.h"

namespace Quendra::UI {

using Parlow::Scripts::Game::ItemManager;
using Parlow::Scripts::Game::ItemType;
using Parlow::Scripts::Game::RewardDataWrapper;

namespace {

using popup::PlaySound;

UserProxy* User() { return popup::Profile(); }

}  // namespace

// Uses the same day test as OnOpen but writes nothing: four spins used yesterday count as 0 here,
// while the saved number stays until the wheel is opened.
std::int32_t WheelView::UsedSpinsToday() {
    UserProxy* user = User();
    if (!user) return 0;
    const std::int64_t last = user->LastOpenWheelTime();
    if (last <= 0 || TimeTool::SpanADay(last, TimeTool::GetCurTimeStamp())) return 0;
    return user->UsedWheelCount();
}

void WheelView::Awake() {
    if (gameObject()) allImages = gameObject()->GetComponentsInChildren<engine::Image>(true);
    // Kept to restore the button when its text has no translation code, since the countdown
    // overwrites the label.
    if (spinBtnText) mSpinLabel = spinBtnText->text;
}

void WheelView::OnOpen() {
    UIWindowBase::OnOpen();
    mAwaitingPrize = false;
    UserProxy* user = User();
    const std::int64_t now = TimeTool::GetCurTimeStamp();
    // The first opening of a day resets the profile before the lines below read it. The time is
    // written only in this branch, and later openings on the same day keep the weights and counts
    // already changed.
    if (user && (user->LastOpenWheelTime() <= 0 || TimeTool::SpanADay(user->LastOpenWheelTime(), now))) {
        user->SetFreeWheelCount(ConstDefine::FREE_WHEEL_COUNT);
        user->SetUsedWheelCount(0);
        user->SetLastOpenWheelTime(now);
        user->SetWheelWeights(mOriWeightList);
        user->SetWheelRewardCount(mOriCountList);
        user->SetIsUpgradeWheel(false);
        if (wheel) wheel->SetLocalEulerZ(0);
    }
    if (user && !user->WheelWeights().empty()) mRewardWeights = user->WheelWeights();
    // A saved list of another length is ignored and the window keeps the counts it has, because
    // the counts are indexed by segment.
    if (user && user->WheelRewardCount().size() == mOriCountList.size()) mRewardCountList = user->WheelRewardCount();
    IsUseUpFreeCount();
    SetItemData();
}

void WheelView::OnClose() {
    UIWindowBase::OnClose();
    mTimerDisp.Dispose();
    if (!mPopEventEnd) return;
    // Cleared before the event views open, so one request is served once. The start view is tried
    // only when PopEventEndView returns false.
    mPopEventEnd = false;
    auto* events = QuendraGame::EventActivityManager::Instance();
    if (!events->PopEventEndView()) events->PopEventStartView();
}

void WheelView::OnRefresh(const UIObjs& args) {
    UIWindowBase::OnRefresh(args);
    mPopEventEnd = false;
    if (args.empty()) return;
    // std::any keeps a std::string and a string literal as different types, so both are tried; a
    // null pointer is ruled out before it is read.
    if (const auto* s = std::any_cast<std::string>(&args[0])) mPopEventEnd = *s == POP_EVENT_END;
    else if (const auto* c = std::any_cast<const char*>(&args[0]); c && *c) mPopEventEnd = std::string(*c) == POP_EVENT_END;
}

void WheelView::OnBackPressed() { CloseHandler(); }

void WheelView::CloseHandler() {
    if (Busy()) return;
    if (auto* ui = UIManager::Instance()) ui->CloseUIWindow(this, true);
}

void WheelView::SkinUpdate() {
    UIWindowBase::SkinUpdate();
    UIHelper::ChangeImages(allImages);
}

// Returns true once the day's spins are used up, and sets the button to match. The old timer goes
// first so that two countdowns do not run at once. With 0 spins used there is no advertisement
// icon; from 1 on it shows, unless an upgrade has just given a free spin. When all are used, the
// button is disabled and its label becomes a countdown rewritten every second.
bool WheelView::IsUseUpFreeCount() {
    UserProxy* user = User();
    const std::int32_t used = user ? user->UsedWheelCount() : 0;
    const bool upgraded = user && user->IsUpgradeWheel();
    mTimerDisp.Dispose();
    if (used < ConstDefine::FREE_WHEEL_COUNT) {
        if (spinBtn) {
            spinBtn->gameObject()->SetActive(true);
            spinBtn->SetEnabled(true);
            spinBtn->interactable = true;
        }
        if (spinBtnText) {
            auto* code = spinBtnText->GetComponent<I18NText>();
            spinBtnText->SetText(code && !code->i18nCode.empty() ? I18N::T(code->i18nCode) : mSpinLabel);
        }
        if (rvIcon) rvIcon->SetActive(used > 0 && !upgraded);
        if (spinCountText) {
            spinCountText->gameObject()->SetActive(true);
            spinCountText->SetText(std::to_string(used) + "/" + std::to_string(ConstDefine::FREE_WHEEL_COUNT));
        }
        return false;
    }
    if (rvIcon) rvIcon->SetActive(false);
    if (spinBtn) {
        spinBtn->SetEnabled(false);
        spinBtn->interactable = false;
    }
    if (spinCountText) spinCountText->gameObject()->SetActive(false);
    if (spinBtnText) {
        spinBtnText->SetText(TimeTool::GetTimerFromTodayEnd());
        engine::Weak<engine::Text> text(spinBtnText);
        mTimerDisp = Interval(1.0, [text] {
            if (engine::Text* t = text.get()) t->SetText(TimeTool::GetTimerFromTodayEnd());
        });
    }
    return true;
}

void WheelView::SetItemData() {
    for (std::size_t i = 0; i < items.size() && i < mRewardCountList.size(); ++i) {
        if (!items[i]) continue;
        // An upgrade segment has no prize count to show.
        const bool upgrade = i == 1 || i == 4;
        if (items[i]->countText && items[i]->countText->gameObject()->parent())
            items[i]->countText->gameObject()->parent()->SetActive(!upgrade);
        // Segments 1 and 4 start with a count of -1, which would otherwise be written as "x-1".
        if (!upgrade) items[i]->SetCount(mRewardCountList[i]);
    }
}

void WheelView::SpinHandler() {
    UserProxy* user = User();
    if (Busy() || !user || user->UsedWheelCount() >= ConstDefine::FREE_WHEEL_COUNT) return;
    // With 0 used the spin is free, with 1 used an advertisement comes first, and with 1 used and
    // the upgrade flag set it is free again.
    if (user->UsedWheelCount() > 0 && !user->IsUpgradeWheel()) {
        SpinAgainHandler();
        return;
    }
    RandomReward();
}

void WheelView::SpinAgainHandler() {
    if (Busy()) return;
    Parlow::Scripts::Ads::GameAdsManager::Instance()->ShowRvAds(SPIN_RV);
}

// Repeats the checks because the advertisement ends later: by then the window may be hidden, a
// spin may be running or the last one may be spent.
void WheelView::RewardVideoFinishHandler() {
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    UserProxy* user = User();
    if (Busy() || !user || user->UsedWheelCount() >= ConstDefine::FREE_WHEEL_COUNT) return;
    RandomReward();
}

void WheelView::RandomReward() {
    // The draw gives a position in the weight list, not a segment number, so the pairs are kept in
    // the same order to map it back to its key.
    std::vector<std::pair<std::int32_t, int>> weights(mRewardWeights.begin(), mRewardWeights.end());
    std::vector<int> w;
    for (auto& kv : weights) w.push_back(kv.second);
    const int i = QuendraAPIExtension::GetRandomWithWeight(w);
    if (i < 0) {
        std::fprintf(stderr, "WheelView: no segment can be drawn (every weight is 0)\n");
        return;
    }
    mRewardItemIndex = weights[static_cast<std::size_t>(i)].first;
    LogManager::Log("转盘抽中: ", mRewardItemIndex);
    ExecSpin();
}

// Only requests the turn; Update starts it. The upgrade flag is spent here, so DispatchReward
// finds it set only if this landing sets it again. The touch lock taken here is released there.
void WheelView::ExecSpin() {
    mPressSpinFlag = true;
    if (UserProxy* user = User(); user && user->IsUpgradeWheel()) user->SetIsUpgradeWheel(false);
    if (auto* ui = UIManager::Instance()) ui->LockTouch();
}

void WheelView::Update() {
    UIWindowBase::Update();
    // The flag alone starts the turn, the flag together with mSpinning advances it, and the
    // landing clears both before the prize is handled.
    if (mPressSpinFlag && !mSpinning) {
        PlaySound(ParlowConst::Res::SND_WHEEL_ROLL);
        SpinWheel();
        return;
    }
    if (!mSpinning || !wheel) return;
    const float T = wheelAnimParam.Duration;
    mTurnTime += static_cast<float>(engine::Engine::Current().time().deltaTime);
    if (T <= 0 || mTurnTime >= T) {
        // Sets the exact end angle, so a long frame cannot overshoot. A Duration of 0 or less
        // lands here on the first frame after the start.
        wheel->SetLocalEulerZ(mTurnEnd);
        mSpinning = false;
        mPressSpinFlag = false;
        DispatchReward();
        return;
    }
    wheel->SetLocalEulerZ(mTurnStart + (mTurnEnd - mTurnStart) * wheelAnimParam.Evaluate(mTurnTime / T));
}

void WheelView::SpinWheel() {
    const float T = wheelAnimParam.Duration;
    mSpinning = true;
    mTurnTime = 0;
    mTurnStart = wheel ? wheel->localEulerZ() : 0;
    // For segment 2 and a Duration of 4 the end is 120 - 1440 = -1320, four full turns short of
    // 120, so the wheel rests at 120. The turns come out whole only when Duration is a whole
    // number; the start angle does not affect the landing.
    mTurnEnd = static_cast<float>(mRewardItemIndex * ANGLE_PER_ITEM) - 360.0f * T;
}

void WheelView::StoreCounts() {
    if (UserProxy* user = User()) user->SetWheelRewardCount(mRewardCountList);
}

// Settles a landing. An upgrade segment raises the prize counts and sets the flag; any other
// segment pays. Then touch is released, the segment's weight is lowered, and a spin is counted
// unless the flag is set. The button is refreshed last because it reads both the used count and
// the flag. With no item at the index nothing is paid or counted.
void WheelView::DispatchReward() {
    auto* ui = UIManager::Instance();
    const std::int32_t index = mRewardItemIndex;
    WheelItem* item = index >= 0 && index < static_cast<std::int32_t>(items.size()) ? items[static_cast<std::size_t>(index)] : nullptr;
    if (!item) {
        if (ui) ui->UnlockTouch();
        return;
    }
    UserProxy* user = User();
    if (item->itemType == ItemType::None) {
        PlaySound(ParlowConst::Res::SND_WHEEL_GET_REWARD);
        for (WheelItem* it : items)
            if (it) it->MoveFanImage();
        // The -1 of the upgrade segments is skipped: 3, -1, 5, 6, -1, 10 becomes 4, -1, 6, 7, -1,
        // 11. Each shown count rises by one, which is what makes SetCount pop the labels.
        for (auto& c : mRewardCountList)
            if (c > 0) ++c;
        SetItemData();
        StoreCounts();
        if (user) user->SetIsUpgradeWheel(true);
    } else {
        // The prize is paid now, at the landing; the pop-up that follows only shows it.
        const auto count = static_cast<std::uint16_t>(std::max(0, mRewardCountList[static_cast<std::size_t>(index)]));
        const ItemType kind = item->itemType;
        ItemManager::Instance()->AddItem(kind, count);
        Parlow::Scripts::Log::GameLogManager::Instance()->SendGetToolsLog(static_cast<int>(kind), count, "wheel_reward");
        mAwaitingPrize = true;
        engine::Weak<WheelView> weak(this);
        Delay(2.0, [weak, kind, count, index] {
            WheelView* self = weak.get();
            if (!self) return;
            auto* mgr = UIManager::Instance();
            // The items were added at the landing, so the pop-up is told not to grant them again.
            // If it cannot be opened, that is taken back and AfterPrizeClosed runs directly;
            // otherwise mAwaitingPrize would keep the wheel busy.
            ChapRewardUI::ShowNextWithoutGrant();
            ChapRewardUI::CloseCallback after = [weak, index] {
                if (WheelView* v = weak.get()) v->AfterPrizeClosed(index);
            };
            UIWindowBase* popup = mgr ? mgr->OpenUIWindow(ChapRewardUI::kFullClassName, true) : nullptr;
            if (popup) {
                popup->Refresh({RewardDataWrapper(kind, count), std::string("wheel_reward"), after});
            } else {
                ChapRewardUI::ShowNextWithoutGrant(false);
                self->AfterPrizeClosed(index);
            }
        });
    }
    if (ui) ui->UnlockTouch();
    UpdateRewardWeights();
    if (user && !user->IsUpgradeWheel()) {
        user->SetUsedWheelCount(user->UsedWheelCount() + 1);
        if (auto* facade = GameFacade::Instance()) facade->SendNotification(NotiName::REFRESH_WHEEL_RED_TIP);
    }
    IsUseUpFreeCount();
}

// Frees the wheel at once and raises the won segment's count a second later, after the payment: a
// first win on segment 0 pays 3 and leaves 4 for the next.
void WheelView::AfterPrizeClosed(std::int32_t index) {
    mAwaitingPrize = false;
    engine::Weak<WheelView> weak(this);
    Delay(1.0, [weak, index] {
        WheelView* self = weak.get();
        if (!self || index < 0 || index >= static_cast<std::int32_t>(self->items.size())) return;
        PlaySound(ParlowConst::Res::SND_WHEEL_GET_REWARD);
        WheelItem* item = self->items[static_cast<std::size_t>(index)];
        if (item) item->MoveFanImage();
        auto& count = self->mRewardCountList[static_cast<std::size_t>(index)];
        ++count;
        self->StoreCounts();
        if (item) item->SetCount(item->Count() + 1);
    });
}

// Segments 0 and 2 lose 10 per landing and the others 5, never going below 0: segment 0 goes from
// 100 to 90, segment 3 from 20 to 15. The upgrade segments are lowered too, so two landings bring
// one from 10 to 0.
void WheelView::UpdateRewardWeights() {
    auto it = mRewardWeights.find(mRewardItemIndex);
    if (it == mRewardWeights.end()) return;
    const std::int32_t d = mRewardItemIndex == 0 || mRewardItemIndex == 2 ? 10 : 5;
    it->second = std::max(0, it->second - d);
    if (UserProxy* user = User()) user->SetWheelWeights(mRewardWeights);
}

void WheelView::RegisterType() {
    WheelItem::RegisterType();
    RegisterWindowType<WheelView>()
        .Field("closeBtn", &WheelView::closeBtn)
        .Field("spinBtn", &WheelView::spinBtn)
        .Field("spinBtnText", &WheelView::spinBtnText)
        .Field("wheel", &WheelView::wheel)
        .Field("spinCountText", &WheelView::spinCountText)
        .Field("rvIcon", &WheelView::rvIcon)
        .Field("items", &WheelView::items)
        .Setter("wheelAnimParam", [](WheelView& w, const nlohmann::json& v, engine::FieldContext& ctx) {
            // A curve that cannot be parsed is reported as a field error with the parser's reason.
            std::string why;
            if (!AnimationParam::FromJson(v, w.wheelAnimParam, &why)) ctx.Error("field 'wheelAnimParam': " + why);
        });
    UIWindowRegistry::RegisterMediator<WheelView, WheelViewMediator>();
}

WheelViewMediator::WheelViewMediator(WheelView* view) : mvc::Mediator(NAME, view), mView(view) {}

std::vector<std::string> WheelViewMediator::ListNotificationInterests() const { return {NotiName::FREE_SPIN_RV}; }

// The finished advertisement reaches the window as this notification, not as a callback from the
// call that showed it.
void WheelViewMediator::HandleNotification(const mvc::Notification& note) {
    if (note.GetName() != NotiName::FREE_SPIN_RV) return;
    if (WheelView* v = mView.get()) v->RewardVideoFinishHandler();
}

void WheelViewMediator::OnRegister() {
    WheelView* view = mView.get();
    if (!view) return;
    BindClick(view, view->closeBtn, &WheelView::CloseHandler);
    BindClick(view, view->spinBtn, &WheelView::SpinHandler);
}

}  // namespace Quendra::UI
