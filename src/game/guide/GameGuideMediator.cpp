/*
 * Joins the tutorial window to its controller in both directions. Incoming notifications become
 * calls on the view, while presses on the next, add-rows and skip buttons become step changes or
 * the end of the tutorial. The view is held weakly throughout, so a late notification or press
 * finds nothing to act on once the window is gone. Adding rows runs in two halves, with touch
 * locked between the press and the delayed callback that moves the step on.
 */
#include "GameGuideMediator.h"

#include <string>

#include "frame/EventManager.h"
#include "frame/GameEvents.h"
#include "frame/GameFacade.h"
#include "frame/NotiName.h"
#include "frame/ParlowConst.h"
#include "frame/QuendraAPIExtension.h"
#include "frame/ui/UIAnimationHelper.h"
#include "frame/ui/UIManager.h"
#include "game/guide/GameGuideManager.h"
#include "game/guide/GuideNumGrid.h"
#include "platform/tween/Shortcuts.h"
#include "profile/UserProxy.h"
#include "services/GameLogManager.h"

namespace Quendra::UI {

using QuendraGame::GameGuideManager;

namespace {

constexpr int kSteps = 10;

// Serves both the interest list and the match in HandleNotification, so the two agree: 3 gives
// "guide.step.3".
std::string StepNote(int i) { return "guide.step." + std::to_string(i); }

void ClearFirstRun() {
    auto* facade = GameFacade::Instance();
    if (auto* p = facade ? facade->UserProxy() : nullptr) p->SetFirstEnterGame(false);
}

}  // namespace

GameGuideMediator::GameGuideMediator(GameGuide* view) : mvc::Mediator(NAME, view), mView(view) {}

std::vector<std::string> GameGuideMediator::ListNotificationInterests() const {
    std::vector<std::string> names;
    for (int i = 0; i < kSteps; ++i) names.push_back(StepNote(i));
    for (const char* n : {NotiName::GUIDE_RELAYOUT_MATRIX, NotiName::ADD_NEW_ROW, NotiName::INIT_ROWS,
                          NotiName::CLOSE_GAME_GUIDE, NotiName::STOP_GUIDE_ANIM, NotiName::SET_GRIDS})
        names.emplace_back(n);
    return names;
}

// A step name is matched whole, and its number is handed to the view as the step just finished:
// "guide.step.4" calls PresentAfterStep(4).
void GameGuideMediator::HandleNotification(const mvc::Notification& note) {
    GameGuide* view = mView.get();
    if (!view) return;
    const std::string& name = note.GetName();
    for (int i = 0; i < kSteps; ++i)
        if (name == StepNote(i)) {
            view->PresentAfterStep(i);
            return;
        }
    std::int32_t n = 0;
    if (name == NotiName::GUIDE_RELAYOUT_MATRIX) {
        if (auto* row = mvc::BodyAs<engine::GameObject*>(note)) view->RelayoutMatrix(*row);
    } else if (name == NotiName::ADD_NEW_ROW) {
        // A row count of zero or less is dropped here, while INIT_ROWS below passes whatever
        // integer it carries.
        if (mvc::BodyAsInt(note, n) && n > 0) view->AddRows(n);
    } else if (name == NotiName::INIT_ROWS) {
        if (mvc::BodyAsInt(note, n)) view->InitRows(n);
    } else if (name == NotiName::CLOSE_GAME_GUIDE) {
        view->CloseAndDestroy();
    }
}

void GameGuideMediator::OnRegister() {
    GameGuide* view = mView.get();
    if (!view) return;
    engine::Weak<GameGuide> weak(view);
    // Actions are plain function pointers that capture nothing, so the weak view is the sole link
    // a subscription keeps to the window.
    auto bind = [&](engine::Button* button, void (*action)(GameGuide*)) {
        QuendraAPIExtension::OnPointerWithSoundClickAsObservable(button)
            .Subscribe([weak, action](const engine::PointerEventData&) {
                if (GameGuide* v = weak.get()) action(v);
            })
            .AddTo(view->gameObject());
    };
    bind(view->nextBtn, [](GameGuide* v) { v->StartStep(); });
    bind(view->addRows, &GameGuideMediator::AddRowsAction);
    bind(view->skip, &GameGuideMediator::SkipAction);
}

void GameGuideMediator::AddRowsAction(GameGuide* view) {
    GameGuideManager* mgr = GameGuideManager::Instance();
    // Once the row is on its way (or in), a press changes nothing.
    if (mgr->guideStep != 6 || view->AddRowsUsed()) return;
    // Set before the wait begins, so a second press during the 1.5 seconds returns at the check
    // above.
    view->SetAddRowsUsed(true);
    if (view->addRows) {
        auto* rt = view->addRows->transform();
        // A tween stopped midway leaves the button at an in-between size, hence the scale set back
        // to 1.
        tween::KillAll(rt);
        rt->SetLocalScale({1, 1, 1});
    }
    if (auto* ui = UIManager::Instance()) ui->LockTouch();
    for (std::int32_t r = 0; r < 2; ++r)
        if (static_cast<std::size_t>(r) < mgr->GridMatrix().size())
            UIAnimationHelper::Instance()->RollFadeAnim(mgr->GridMatrix()[static_cast<std::size_t>(r)], {}, false);
    engine::Weak<GameGuide> weak(view);
    view->Delay(ADD_ROWS_WAIT, [weak] {
        GameGuide* v = weak.get();
        if (!v) return;
        v->SendNotification(NotiName::PLAY_SOUND, std::string(ParlowConst::Res::SND_GAME_ADD));
        if (auto* ui = UIManager::Instance()) ui->ForceUnlockTouch();
        // The event goes out while guideStep is still 6; the step becomes 7 before GUIDE_STEP_6 is
        // sent.
        EventManager::Send(GameEvents::GuideAddRows{});
        if (v->addRowsText) v->addRowsText->SetText("3");
        if (v->addRows) v->addRows->SetEnabled(false);
        GameGuideManager* m = GameGuideManager::Instance();
        m->guideStep += 1;
        v->SendNotification(NotiName::GUIDE_STEP_6);
    });
}

void GameGuideMediator::SkipAction(GameGuide* view) {
    GameGuideManager* mgr = GameGuideManager::Instance();
    // Logged first, so the record carries the step the player was on when skipping.
    Parlow::Scripts::Log::GameLogManager::Instance()->SendGuideSkipClickLog(mgr->guideStep);
    auto* ui = UIManager::Instance();
    if (ui) ui->ForceUnlockTouch();
    if (QuendraGame::GuideNumGrid* across = mgr->GetGrid(1, 2)) {
        across->HideBigHintBorder();
        across->StopDiagonalArrowAnim();
    }
    view->StopAllArrowShake();
    // The view is not used past this point; the home page and the first-run flag need only the
    // managers.
    view->CloseAndDestroy();
    if (ui)
        if (UIWindowBase* home = ui->OpenUIWindow(GameGuide::HOME_PAGE, true)) home->Refresh({});
    ClearFirstRun();
}

}  // namespace Quendra::UI
