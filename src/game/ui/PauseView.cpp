/*
 * Runs the pause window: it dresses it in the current skin, routes its buttons and decides where
 * the player goes on leaving a game. The mediator binds each button to a view method through a
 * weak reference and passes the reward notification on to the view. An offer takes two separate
 * steps: a click asks for the advertisement, and the later notification opens the reward pop-up
 * for the key chosen in OnOpen. Going home saves what the game type needs, closes the game screen
 * and this window, then resets the game manager.
 */
#include "PauseView.h"

#include "events/CalendarChallengeManager.h"
#include "events/EventActivityManager.h"
#include "frame/ConstDefine.h"
#include "frame/NotiName.h"
#include "frame/QuendraAPIExtension.h"
#include "frame/TimeTool.h"
#include "frame/ui/UIHelper.h"
#include "frame/ui/UIManager.h"
#include "frame/ui/UIWindowFields.h"
#include "frame/ui/UIWindowRegistry.h"
#include "game/GameManager.h"
#include "game/SaveManager.h"
#include "game/ui/CoreGameView.h"
#include "game/ui/RestartConfirm.h"
#include "services/GameAdsManager.h"
#include "services/GameLogManager.h"
#include "services/NativeManager.h"
#include "progression/RewardDataWrapper.h"
#include "services/GameAdsManager.h"

namespace Quendra::UI {

using Parlow::Scripts::Game::ItemType;
using Parlow::Scripts::Game::RewardDataWrapper;
using QuendraGame::GameManager;
using QuendraGame::GameType;

// Both keys hold the same offer of two Undo and two Hint, so the order of the names in the key
// makes no difference to what is granted. New users get a copy of the table, which can be changed
// without touching the other one.
PauseView::PauseView() {
    const RewardList offer{{ItemType::Undo, 2}, {ItemType::Hint, 2}};
    mRewardDict = {{"Undo_Hint", offer}, {"Hint_Undo", offer}};
    mNewUserRewardDict = mRewardDict;
}

// The images are collected once, so one added to the window after this point is not swapped by
// SkinUpdate.
void PauseView::Awake() {
    if (gameObject()) allImages = gameObject()->GetComponentsInChildren<engine::Image>(true);
}

void PauseView::OnOpen() {
    UIWindowBase::OnOpen();
    Parlow::Scripts::Log::GameLogManager::Instance()->SendPopupLog("ShowPaused");
    // Set again at each opening, because OnRvItemReward looks the offer up by this key when the
    // reward arrives.
    mNeedShowKey = DEFAULT_SHOW_KEY;
}

void PauseView::SkinUpdate() {
    UIWindowBase::SkinUpdate();
    const bool dark = UIHelper::IsDarkMode();
    // Fields are filled by name through RegisterType, so each one is checked before use and a
    // layout without a bar or a text still takes the skin.
    if (bottomBarBg) bottomBarBg->SetColor(dark ? engine::Color(0.29f, 0.23f, 0.42f) : engine::Color::White());
    if (leftBarBg) leftBarBg->SetColor(dark ? engine::Color(0.2f, 0.14f, 0.35f) : engine::Color(0.31f, 0.48f, 0.97f));
    if (title) title->SetColor(dark ? ConstDefine::DARK_TITLE_COLOR : ConstDefine::LIGHT_TITLE_COLOR);
    if (desc) desc->SetColor(dark ? ConstDefine::DARK_DESC_COLOR : ConstDefine::LIGHT_DESC_COLOR);
    UIHelper::ChangeImages(allImages);
}

void PauseView::OnContinueClick() {
    if (auto* ui = UIManager::Instance()) ui->CloseUIWindow(this, true);
}

void PauseView::OnAgainClick() {
    if (auto* ui = UIManager::Instance()) {
        // The question is opened before this window closes. Nothing restarts here: that waits for
        // the player's yes in RestartConfirm.
        ui->OpenUIWindow(RestartConfirm::kFullClassName, true);
        ui->CloseUIWindow(this, true);
    }
}

// Only asks for the advertisement. The items are handled in OnRvItemReward, once the mediator
// receives PAUSE_RV_ITEM_REWARD, so nothing may be granted here.
void PauseView::OnWatchRvClick() { Parlow::Scripts::Ads::GameAdsManager::Instance()->ShowRvAds("pause_rv"); }

void PauseView::OnRvItemReward() {
    // The table is chosen when the reward arrives, not when the window opened. With the default
    // key "Undo_Hint" the lookup yields {Undo, 2} and {Hint, 2}, which go to the pop-up together
    // with the source "pause_rv_reward".
    const RewardTable& table = TimeTool::IsNewUser() ? mNewUserRewardDict : mRewardDict;
    auto it = table.find(mNeedShowKey);
    if (it == table.end()) return;  // an unknown key grants nothing
    RewardDataWrapper wrapper(it->second, true);
    if (auto* ui = UIManager::Instance())
        if (UIWindowBase* popup = ui->OpenUIWindow(REWARD_POPUP, true)) popup->Refresh({wrapper, std::string("pause_rv_reward")});
}

void PauseView::LeaveGame(bool saveEvent) {
    auto* ui = UIManager::Instance();
    // Event progress is written before the check for the UI manager, so it is kept even when there
    // are no windows to close.
    if (saveEvent) QuendraGame::EventActivityManager::Instance()->SaveEventProgData(false);
    if (!ui) return;
    ui->CloseUIWindow(CoreGameView::kFullClassName, false);
    ui->CloseUIWindow(this, true);
}

// Each case saves first and closes the game afterwards. The steps after the switch are shared by
// all game types.
void PauseView::OnHomeClick() {
    auto* gm = GameManager::Instance();
    auto* ui = UIManager::Instance();
    auto goHome = [ui] {
        if (!ui) return;
        if (UIWindowBase* page = ui->OpenUIWindow(HOME_PAGE, true)) page->Refresh({});
    };
    switch (gm->GameType()) {
        case GameType::Normal:
            QuendraGame::SaveManager::Instance()->SaveGame();
            LeaveGame(false);
            goHome();
            break;
        case GameType::Challenge: {
            QuendraGame::CalendarChallengeManager::Instance()->Save(false);
            if (!ui) break;
            engine::Weak<PauseView> weak(this);
            // The callback holds the window weakly, since the window may be gone by the time it
            // runs; then there is nothing left to close.
            UIWindowBase* calendar = ui->OpenUIWindow(CALENDAR_VIEW, true, [weak](UIWindowBase*, const UIObjs&) {
                if (PauseView* self = weak.get()) self->LeaveGame(false);
            });
            if (calendar) calendar->Refresh({});
            else LeaveGame(false);  // no calendar to go to: still leave the game
            break;
        }
        case GameType::Event: {
            const auto& param = QuendraGame::EventActivityManager::Instance()->CurEventParam();
            // Only an event known to be over sends the player home, and its progress is not saved.
            // Missing event parameters count as still running, so progress is saved and the level
            // map opens.
            if (param && TimeTool::IsOutEventEnd(param->endTimestamp)) {
                LeaveGame(false);
                goHome();
            } else {
                LeaveGame(true);
                if (ui)
                    if (UIWindowBase* map = ui->OpenUIWindow(LEVEL_VIEW, true)) map->Refresh({});
            }
            break;
        }
        default:
            break;
    }
    // The reset has to follow the saves above, which need the session as it was played.
    gm->Reset();
    Parlow::Scripts::Ads::GameAdsManager::Instance()->ShowInterAds("pause_back_to_home");
}

void PauseView::RegisterType() {
    RegisterWindowType<PauseView>()
        .Field("continuePlay", &PauseView::continuePlay)
        .Field("home", &PauseView::home)
        .Field("again", &PauseView::again)
        .Field("watchRv", &PauseView::watchRv)
        .Field("close", &PauseView::close)
        .Field("bottomBarBg", &PauseView::bottomBarBg)
        .Field("leftBarBg", &PauseView::leftBarBg)
        .Field("title", &PauseView::title)
        .Field("desc", &PauseView::desc);
    UIWindowRegistry::RegisterMediator<PauseView, PauseViewMediator>();
}

PauseViewMediator::PauseViewMediator(PauseView* view) : mvc::Mediator(NAME, view), mView(view) {}

std::vector<std::string> PauseViewMediator::ListNotificationInterests() const { return {NotiName::PAUSE_RV_ITEM_REWARD}; }

void PauseViewMediator::HandleNotification(const mvc::Notification& note) {
    if (note.GetName() != NotiName::PAUSE_RV_ITEM_REWARD) return;
    if (PauseView* v = mView.get()) v->OnRvItemReward();
}

void PauseViewMediator::OnRegister() {
    PauseView* view = mView.get();
    if (!view) return;
    engine::Weak<PauseView> weak(view);
    // The inner lambda copies the weak reference and the method pointer, because it outlives this
    // function and the local variables that bind refers to. AddTo ties the subscription to the
    // window's object.
    auto bind = [&](engine::Button* button, void (PauseView::*action)()) {
        QuendraAPIExtension::OnPointerWithSoundClickAsObservable(button)
            .Subscribe([weak, action](const engine::PointerEventData&) {
                if (PauseView* v = weak.get()) (v->*action)();
            })
            .AddTo(view->gameObject());
    };
    bind(view->continuePlay, &PauseView::OnContinueClick);
    // Close and continue share one action: both only close the window, and the game goes on.
    bind(view->close, &PauseView::OnContinueClick);
    bind(view->again, &PauseView::OnAgainClick);
    bind(view->watchRv, &PauseView::OnWatchRvClick);
    bind(view->home, &PauseView::OnHomeClick);
}

}  // namespace Quendra::UI
