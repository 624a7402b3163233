/*
 * Holds what the windows built on ModesPanelWindow share. The base class gathers its images in
 * Awake and repaints through SkinPanel on each SkinUpdate, and the free functions fill in score
 * and time, leave for the home page or resume the lost game. They keep no state and work on the
 * shared managers.
 */
#include "ModesShared.h"

#include <cstdint>

#include "frame/ConstDefine.h"
#include "frame/GameFacade.h"
#include "frame/TimeTool.h"
#include "frame/ui/UIAnimationHelper.h"
#include "frame/ui/UIHelper.h"
#include "frame/ui/UIManager.h"
#include "game/GameManager.h"
#include "game/ui/CoreGameView.h"
#include "profile/UserProxy.h"
#include "services/GameAdsManager.h"

namespace Quendra::UI {

void ModesPanelWindow::Awake() {
    if (gameObject()) allImages = gameObject()->GetComponentsInChildren<engine::Image>(true);
}

void ModesPanelWindow::SkinUpdate() {
    UIWindowBase::SkinUpdate();
    ModesShared::SkinPanel(gameObject(), allImages);
}

}  // namespace Quendra::UI

namespace Quendra::UI::ModesShared {

namespace {
constexpr const char* HOME_PAGE = "Quendra.UI.HomePageUI";
}

void SkinPanel(engine::GameObject* root, const std::vector<engine::Image*>& images) {
    if (!root) return;
    const bool dark = UIHelper::IsDarkMode();
    // Objects are matched by name, so renaming a Panel, Title, Value or Caption in a template
    // takes it out of the theme colours.
    for (engine::Image* image : root->GetComponentsInChildren<engine::Image>(true))
        if (image->gameObject()->name() == "Panel")
            image->SetColor(dark ? ConstDefine::DARK_BG_COLOR : ConstDefine::LIGHT_BG_COLOR);
    for (engine::Text* t : root->GetComponentsInChildren<engine::Text>(true)) {
        const std::string& name = t->gameObject()->name();
        if (name == "Title" || name == "Value") t->SetColor(dark ? ConstDefine::DARK_TITLE_COLOR : ConstDefine::LIGHT_TITLE_COLOR);
        if (name == "Caption") t->SetColor(dark ? ConstDefine::DARK_DESC_COLOR : ConstDefine::LIGHT_DESC_COLOR);
    }
    // Uses the list the caller gathered, whereas the loops above search the tree afresh.
    UIHelper::ChangeImages(images);
}

void ShowScoreAndTime(engine::Text* score, engine::Text* time) {
    auto* gm = QuendraGame::GameManager::Instance();
    if (score) score->SetText(UIAnimationHelper::FormatN0(gm->Score()));
    // The time is turned from seconds into milliseconds, so 75 is passed as 75000. The cast comes
    // before the multiplication so that the product is worked out in 64 bits.
    if (time) time->SetText(TimeTool::FormatMS2HMS(static_cast<std::int64_t>(gm->GameTime()) * 1000));
}

void LeaveToHome(UIWindowBase* window, bool animClose, const char* placement) {
    QuendraGame::GameManager::Instance()->GameLoseDataUpdate();
    if (auto* ui = UIManager::Instance()) {
        ui->CloseUIWindow(CoreGameView::kFullClassName, false);
        // animClose affects this window only; the game screen above closes without animation in
        // either case.
        if (window) ui->CloseUIWindow(window, animClose);
        if (UIWindowBase* home = ui->OpenUIWindow(HOME_PAGE, true)) home->Refresh({});
    }
    if (auto* facade = GameFacade::Instance())
        if (auto* p = facade->UserProxy()) p->SetCanAdsShow(true);
    Parlow::Scripts::Ads::GameAdsManager::Instance()->ShowInterAds(placement);
}

void PlayOn() {
    auto* gm = QuendraGame::GameManager::Instance();
    // The running state is restored before the pair search and the lose handler, so both work on a
    // resumed game.
    gm->ResetGameRunningStateFromLose();
    gm->FindClearableGrids();
    gm->GameLoseHandler();
}

}  // namespace Quendra::UI::ModesShared
