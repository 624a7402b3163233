#include "GameUiTypes.h"

#include "game/ui/CalendarStageChangeView.h"
#include "game/ui/ChallengeTargetBannerView.h"
#include "game/ui/CoreGameView.h"
#include "game/ui/GameWinView.h"
#include "game/ui/PauseView.h"
#include "game/ui/RestartConfirm.h"
#include "game/ui/ScoreItem.h"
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
}

}  // namespace Quendra::UI
