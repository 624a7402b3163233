#include "RewardUiTypes.h"

#include "progression/AwardsView.h"
#include "progression/DailyBonusGetView.h"
#include "progression/WheelView.h"

namespace Quendra::UI {

void RegisterRewardUiTypes() {
    DailyBonusGetView::RegisterType();
    WheelView::RegisterType();
    AwardsView::RegisterType();
}

}  // namespace Quendra::UI
