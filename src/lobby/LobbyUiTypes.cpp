#include "LobbyUiTypes.h"

#include "ConfirmExit.h"
#include "HomePageUI.h"
#include "SettingViewUI.h"
#include "lobby/EventUiTypes.h"
#include "progression/ShopRVItem.h"
#include "progression/ShopView.h"

namespace Quendra::UI {

namespace {
// Also at load time, so templates read before any explicit call still find the types.
struct Registrar {
    Registrar() { RegisterLobbyUiTypes(); }
} gRegistrar;
}  // namespace

void RegisterLobbyUiTypes() {
    HomePageUI::RegisterType();
    SettingViewUI::RegisterType();
    ConfirmExit::RegisterType();
    ShopRVItem::RegisterType();
    ShopView::RegisterType();
    // The event entry leads to the card map, and the event pop-ups open over the home page.
    RegisterEventUiTypes();
}

}  // namespace Quendra::UI
