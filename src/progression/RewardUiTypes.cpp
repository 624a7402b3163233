#include "RewardUiTypes.h"

#include "progression/DailyBonusGetView.h"
#include "progression/WheelView.h"

namespace Quendra::UI {

void RegisterRewardUiTypes() {
    DailyBonusGetView::RegisterType();
    WheelView::RegisterType();
}

}  // namespace Quendra::UI
