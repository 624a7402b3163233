#include "EventUiTypes.h"

#include "lobby/CardItem.h"
#include "lobby/CardMask.h"
#include "lobby/EventPopups.h"
#include "lobby/LevelView.h"
#include "lobby/PageView.h"
#include "progression/CompleteCardRewardView.h"

namespace Quendra::UI {

namespace {
// Also at load time, so templates read before any explicit call still find the types.
struct Registrar {
    Registrar() { RegisterEventUiTypes(); }
} gRegistrar;
}  // namespace

void RegisterEventUiTypes() {
    CardMask::RegisterType();
    CardItem::RegisterType();
    PageView::RegisterType();
    LevelView::RegisterType();
    CompleteCardRewardView::RegisterType();
    RegisterEventPopupTypes();
}

}  // namespace Quendra::UI
