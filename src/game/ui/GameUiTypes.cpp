#include "GameUiTypes.h"

#include "game/ui/CalendarStageChangeView.h"
#include "game/ui/ChallengeTargetBannerView.h"
#include "game/ui/CoreGameView.h"
#include "game/ui/DiagonalStageView.h"
#include "game/ui/GameLoseView.h"
#include "game/ui/GameWinView.h"
#include "game/ui/PairsGuideView.h"
#include "game/ui/PauseView.h"
#include "game/ui/RestartConfirm.h"
#include "game/ui/ScoreItem.h"
#include "game/ui/SurvivalGameOverView.h"
#include "platform/engine/ui/Canvas.h"
#include "progression/ChapRewardUI.h"

namespace Quendra::UI {

namespace {
// Also at load time, so templates read before any explicit call still find the types.
struct Registrar {
    Registrar() { RegisterGameUiTypes(); }
} gRegistrar;
}  // namespace

void RegisterGameUiTypes() {
    engine::SortingLayers::Register("PopUp");
    QuendraGame::ScoreItem::RegisterType();
    CoreGameView::RegisterType();
    ChallengeTargetBannerView::RegisterType();
    CalendarStageChangeView::RegisterType();
    GameWinView::RegisterType();
    PauseView::RegisterType();
    RestartConfirm::RegisterType();
    ChapRewardUI::RegisterType();
    // The older modes' windows: nothing in the game opens them, `open` does.
    GameLoseView::RegisterType();
    SurvivalGameOverView::RegisterType();
    DiagonalStageView::RegisterType();
    PairsGuideView::RegisterType();
}

}  // namespace Quendra::UI
