/*
 * Shows the end of a normal game and clears that game away. OnOpen counts the win, paints the
 * window, resets the board with its undo and saved data, then starts the light, offers a pop-up
 * and writes the score. The player leaves through OnNewGameClick, which asks for another game, or
 * through ReturnHomePage, which the home button calls at once and the back press reaches through a
 * closing animation. The user profile carries counts and flags from one showing to the next, and
 * its steps are skipped when there is none.
 */
#include "GameWinView.h"

#include <string>

#include "frame/CommonUtils.h"
#include "frame/EventManager.h"
#include "frame/GameEvents.h"
#include "frame/GameFacade.h"
#include "frame/NotiName.h"
#include "frame/ParlowConst.h"
#include "frame/QuendraAPIExtension.h"
#include "frame/ui/UIAnimationHelper.h"
#include "frame/ui/UIHelper.h"
#include "frame/ui/UIManager.h"
#include "frame/ui/UIWindowFields.h"
#include "frame/ui/UIWindowRegistry.h"
#include "game/GameManager.h"
#include "game/SaveManager.h"
#include "game/StatisticManager.h"
#include "game/UndoManager.h"
#include "game/ui/CoreGameView.h"
#include "services/GameAdsManager.h"
#include "services/GameLogManager.h"
#include "services/NativeManager.h"
#include "services/RateController.h"
#include "platform/rx/Timers.h"
#include "platform/tween/Shortcuts.h"
#include "profile/UserProxy.h"
#include "services/AdsManager.h"

namespace Quendra::UI {

using QuendraGame::GameManager;
using QuendraGame::GameMode;
using QuendraGame::GameType;

namespace {

// Null when there is no facade, so callers test the result before they touch the profile.
Quendra::UserProxy* Profile() {
    auto* facade = GameFacade::Instance();
    return facade ? facade->UserProxy() : nullptr;
}

// Scales 0 to 255 channels to the engine's 0 to 1: Rgb(142, 47, 247) gives about (0.56, 0.18,
// 0.97). The alpha of 1 is never drawn here, as Tint puts the graphic's own in its place.
constexpr engine::Color Rgb(float r, float g, float b) { return {r / 255, g / 255, b / 255, 1}; }

// The colour's hue from the table, the template's alpha kept (the layers are glows).
void Tint(engine::Graphic* g, engine::Color c) {
    if (g) g->SetColor(c.WithAlpha(g->color().a));
}

void SetShown(engine::Component* c, bool on) {
    if (c && c->gameObject()) c->gameObject()->SetActive(on);
}

}  // namespace

void GameWinView::Awake() {
    // Gathered once, so images added under the window later are not in the list.
    if (gameObject()) allImages = gameObject()->GetComponentsInChildren<engine::Image>(true);
}

void GameWinView::SkinUpdate() {
    // The base pass goes first so that ApplyContent writes last; the other way round, the base
    // could paint over its colours.
    UIWindowBase::SkinUpdate();
    ApplyContent();
}

// Chooses the look from two flags, record broken and dark mode. Both OnOpen and SkinUpdate run it,
// so it sets each layer on or off outright and does not lean on what an earlier run left.
void GameWinView::ApplyContent() {
    const bool isBreak = GameManager::Instance()->SingleUseData().isBreak;
    const bool dark = UIHelper::IsDarkMode();
    SetShown(darkModeLayerImage1, true);
    SetShown(darkModeLayerImage3, true);
    SetShown(leftHoloLight, true);
    SetShown(darkModeLayerImage2, false);
    SetShown(darkModeLayerImage4, false);
    SetShown(trophy, isBreak);
    if (breakRecordNode) breakRecordNode->SetActive(isBreak);
    if (breakRecordTitleFlag) breakRecordTitleFlag->SetActive(isBreak);
    if (isBreak) {
        // The dark shade is given in 0 to 1 fractions, the light one in 0 to 255 through Rgb. With
        // a record only the background follows dark mode; the two layers below keep one colour in
        // both.
        Tint(bg, dark ? engine::Color(0.34f, 0.05f, 0.77f) : Rgb(142, 47, 247));
        Tint(darkModeLayerImage1, Rgb(15, 101, 145));
        Tint(darkModeLayerImage3, Rgb(76, 193, 232));
    } else {
        Tint(bg, dark ? engine::Color(0.13f, 0.07f, 0.28f) : Rgb(97, 37, 185));
        Tint(darkModeLayerImage1, dark ? engine::Color(0.6f, 0.1f, 0.89f) : Rgb(110, 12, 35));
        Tint(darkModeLayerImage3, dark ? engine::Color(0.42f, 0.07f, 0.62f) : Rgb(194, 24, 1));
    }
}

void GameWinView::StartLight() {
    // Ends an earlier turn first, so that two tweens never rotate the same transform.
    StopLight();
    if (!lightTrans) return;
    // The turn is relative, so without this it would begin at the angle where the last showing
    // stopped.
    lightTrans->SetLocalEulerZ(0);
    // A full turn in 20 seconds is 18 degrees a second. Linear easing keeps that speed even where
    // one loop meets the next, and Incremental starts each loop from the end of the one before.
    // Loops of -1 never finish, so OnClose has to stop it.
    mLightSeq = tween::DOLocalRotateZ(lightTrans, 360, 20)
                    .SetRelative(true)
                    .SetEase(tween::Ease::Linear)
                    .SetLoops(-1, tween::LoopType::Incremental);
}

void GameWinView::StopLight() {
    if (mLightSeq.IsActive()) mLightSeq.Kill();
    mLightSeq = {};
}

void GameWinView::OnOpen() {
    UIWindowBase::OnOpen();
    auto* gm = GameManager::Instance();
    auto* p = Profile();
    // Only a normal game counts as a viewed win. The count goes up before the log is sent, so a
    // log that reads it includes this win.
    if (gm->GameType() == GameType::Normal && p) {
        p->SetViewNormalWinCount(p->ViewNormalWinCount() + 1);
        Parlow::Scripts::Log::GameLogManager::Instance()->SendViewWinLog();
    }
    if (p && p->PassStageNum() >= 2) p->SetGuideSessionEnd(true);

    // Comes before the reset below because it reads isBreak from the game manager; this first
    // painting then cannot depend on what ResetGridMatrix leaves there.
    ApplyContent();

    // The finished game is gone: board, undo steps and the saved game.
    gm->ResetGridMatrix();
    QuendraGame::UndoManager::Instance()->ClearSave();
    QuendraGame::SaveManager::Instance()->ClearLocalByMode(GameMode::Diagonal);

    StartLight();

    // At most one pop-up: the rating prompt when it is due, else the interstitial.
    if (Parlow::Scripts::Rate::RateController::Instance()->CheckRateOpen(nullptr)) {
        if (auto* ui = UIManager::Instance()) ui->OpenUIWindow(RATE_US_VIEW, true);
    } else if (AdsManager::Instance()->IsInterstitialAdReady()) {
        // Blocks taps during the two-second wait for the ad. Locks are counted, so the callback
        // has to give this one back; if the timer were tied to the window, leaving early could
        // keep touch locked.
        if (auto* ui = UIManager::Instance()) ui->LockTouch();
        // Not tied to the window: it fires even when the player has already left.
        rx::Timer(2).Subscribe([] {
            Parlow::Scripts::Ads::GameAdsManager::Instance()->ShowInterAds("normal_win");
            if (auto* ui = UIManager::Instance()) ui->UnlockTouch();
        });
    }

    Parlow::Scripts::Log::GameLogManager::Instance()->SendPopupLog("ShowWinGame");
    // Read after ResetGridMatrix, so the number shown relies on that call leaving the score alone.
    if (score) score->SetText(UIAnimationHelper::FormatN0(gm->Score()));
    if (auto* facade = GameFacade::Instance())
        facade->SendNotification(NotiName::PLAY_SOUND, std::string(ParlowConst::Res::SND_GAME_WIN));
    if (homeText) homeText->SetText(CommonUtils::NoBreakSpaces(homeText->text));
    if (p) {
        p->SetCanAdsShow(true);
        // Asks from the third passed stage on. PopNoti is set before the request, so the next
        // opening does not ask again, whatever the answer was.
        if (p->PassStageNum() >= 3 && !p->PopNoti()) {
            p->SetPopNoti(true);
            Parlow::Scripts::Native::NativeManager::Instance()->RequestNotificationPermissionOnAndroid13();
        }
    }
}

void GameWinView::OnClose() {
    UIWindowBase::OnClose();
    StopLight();
}

void GameWinView::OnNewGameClick() {
    if (auto* ui = UIManager::Instance()) ui->CloseUIWindow(this, false);
    if (auto* p = Profile()) {
        // Has to come before the reset to 0 on the next line, or the statistics would be handed 0
        // in place of the pending best score.
        QuendraGame::StatisticManager::Instance()->UpdateMaxScoreByMode(GameMode::Diagonal, p->TempMaxScore());
        p->SetTempMaxScore(0);
    }
    EventManager::Send(GameEvents::GameAgain{static_cast<int>(GameType::Normal)});
    if (auto* facade = GameFacade::Instance()) facade->SendNotification(NotiName::REFRESH_GAME_UI_WHEN_RESTART);
}

void GameWinView::ReturnHomePage() {
    if (auto* ui = UIManager::Instance()) {
        // The game screen and this window both close without animation before home opens, so home
        // does not come up over the finished game.
        ui->CloseUIWindow(CoreGameView::kFullClassName, false);
        ui->CloseUIWindow(this, false);
        if (UIWindowBase* homePage = ui->OpenUIWindow(HOME_PAGE, true)) homePage->Refresh({});
    }
    // Stands outside the UI check, so the game is reset and the ad requested even when there is no
    // window manager.
    GameManager::Instance()->Reset();
    Parlow::Scripts::Ads::GameAdsManager::Instance()->ShowInterAds("game_win_back_to_home");
}

void GameWinView::OnBackPressed() {
    // The window may be destroyed before the callback runs; the weak reference then turns it into
    // a no-op.
    engine::Weak<GameWinView> weak(this);
    if (auto* ui = UIManager::Instance())
        ui->CloseUIWindow(this, true, [weak](UIWindowBase*, const UIObjs&) {
            if (GameWinView* self = weak.get()) self->ReturnHomePage();
        });
}

void GameWinView::RegisterType() {
    // Lists the header's pointer fields under their own names; a new one needs a line here to be
    // registered.
    RegisterWindowType<GameWinView>()
        .Field("newGame", &GameWinView::newGame)
        .Field("home", &GameWinView::home)
        .Field("score", &GameWinView::score)
        .Field("bg", &GameWinView::bg)
        .Field("homeText", &GameWinView::homeText)
        .Field("darkModeLayerImage1", &GameWinView::darkModeLayerImage1)
        .Field("darkModeLayerImage2", &GameWinView::darkModeLayerImage2)
        .Field("darkModeLayerImage3", &GameWinView::darkModeLayerImage3)
        .Field("darkModeLayerImage4", &GameWinView::darkModeLayerImage4)
        .Field("leftHoloLight", &GameWinView::leftHoloLight)
        .Field("trophy", &GameWinView::trophy)
        .Field("breakRecordNode", &GameWinView::breakRecordNode)
        .Field("lightTrans", &GameWinView::lightTrans)
        .Field("breakRecordTitleFlag", &GameWinView::breakRecordTitleFlag);
    UIWindowRegistry::RegisterMediator<GameWinView, GameWinViewMediator>();
}

GameWinViewMediator::GameWinViewMediator(GameWinView* view) : mvc::Mediator(NAME, view), mView(view) {}

void GameWinViewMediator::OnRegister() {
    GameWinView* view = mView.get();
    if (!view) return;
    engine::Weak<GameWinView> weak(view);
    // AddTo ends the subscription with the window's game object, and the weak reference covers a
    // click that arrives once the view is gone.
    QuendraAPIExtension::OnPointerWithSoundClickAsObservable(view->newGame)
        .Subscribe([weak](const engine::PointerEventData&) {
            if (GameWinView* v = weak.get()) v->OnNewGameClick();
        })
        .AddTo(view->gameObject());
    // Goes home directly, without the exit animation that OnBackPressed asks for.
    QuendraAPIExtension::OnPointerWithSoundClickAsObservable(view->home)
        .Subscribe([weak](const engine::PointerEventData&) {
            if (GameWinView* v = weak.get()) v->ReturnHomePage();
        })
        .AddTo(view->gameObject());
}

}  // namespace Quendra::UI
